// The popup-menu buttons of the main window and their items, from the menu file.  The shell fills them at
// start-up and at every login; the entity forms read them for the "MENU " command of their RUN buttons,
// which shows the items of the button of that name.  Texts are heap copies (the shared empty text when
// empty); the button's window is a Win32 handle kept as void* so that portable code can read the tables.
#pragma once

#include <cstdint>

struct TPopupButton {
    char* name;
    char* bitmap;
    int32_t x, y, width, height;
    void* window; // command id 4000 + index
};

struct TPopupItem {
    char* text;           // beginning with "-": a separator
    char* command;        // empty: a heading
    TPopupButton* button; // none: listed by no button
};

extern TPopupButton* PopupButtons;
extern int PopupButtonCount;
extern TPopupItem* PopupItems;
extern int PopupItemCount;

// Frees the texts and arrays of both tables and leaves them empty (the windows are not destroyed).
void FreePopupButtonsAndItems();
