// The menu file's tables: drop-down titles, menu items and tool buttons here, the popup-menu buttons and
// their items beside the other globals the forms read (appglobals_win.h).  The shell fills them from the menu
// file at start-up and at every login (menus_win.cpp).  Texts are heap copies (the shared empty text when
// empty); windows and menus are Win32 handles kept as void* so that portable code can read the tables.
#pragma once

#include <cstdint>

#include "appglobals_win.h"

struct TMenuTitle {
    char* title; // may hold "&" before the access key
    void* menu;  // the drop-down, once the menu bar is built
};

struct TMenuItem {
    char* text;
    char* command;     // empty: a separator
    TMenuTitle* title; // none: the item is not shown
    int32_t id;        // the command id (menus_win.cpp: MenuCommandId), -1 for the built-in separators
};

struct TToolButton {
    char* caption;
    char* bitmap; // empty: a push button with the caption, else an owner-drawn picture button
    char* command;
    int32_t x, y, width, height;
    void* window; // command id 3000 + index
};

extern TMenuTitle* MenuTitles;
extern int MenuTitleCount;
extern TMenuItem* MenuItems;
extern int MenuItemCount;
extern TToolButton* ToolButtons;
extern int ToolButtonCount;

constexpr int TOOL_BUTTON_ID = 3000;
constexpr int POPUP_BUTTON_ID = 4000;

// Frees the tables' texts and arrays and leaves them empty (windows and menus are not destroyed).
void FreeMenuTitlesAndItems();
void FreeToolButtons();
void FreePopupButtonsAndItems();
