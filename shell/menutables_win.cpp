/*
 * Holds the menu and tool button tables, and releases these and the popup tables. Each function
 * frees the texts of the counted entries, then the arrays, and resets pointers and counts, so a
 * second call finds nothing to free and a loader can start afresh.
 */
#include "menutables.h"

#include "heapstr.h"

TMenuTitle* MenuTitles = nullptr;
int MenuTitleCount = 0;
TMenuItem* MenuItems = nullptr;
int MenuItemCount = 0;
TToolButton* ToolButtons = nullptr;
int ToolButtonCount = 0;

// Items point into MenuTitles, so both arrays go together; an item that outlived the titles would
// hold a dangling pointer.
void FreeMenuTitlesAndItems() {
    for (int i = 0; i < MenuItemCount; ++i) {
        FreeString(&MenuItems[i].text);
        FreeString(&MenuItems[i].command);
    }
    for (int i = 0; i < MenuTitleCount; ++i)
        FreeString(&MenuTitles[i].title);
    delete[] MenuItems;
    delete[] MenuTitles;
    MenuItems = nullptr;
    MenuTitles = nullptr;
    MenuItemCount = MenuTitleCount = 0;
}

void FreeToolButtons() {
    for (int i = 0; i < ToolButtonCount; ++i) {
        FreeString(&ToolButtons[i].caption);
        FreeString(&ToolButtons[i].bitmap);
        FreeString(&ToolButtons[i].command);
    }
    delete[] ToolButtons;
    ToolButtons = nullptr;
    ToolButtonCount = 0;
}

void FreePopupButtonsAndItems() {
    for (int i = 0; i < PopupItemCount; ++i) {
        FreeString(&PopupItems[i].Text);
        FreeString(&PopupItems[i].Command);
    }
    for (int i = 0; i < PopupButtonCount; ++i) {
        FreeString(&PopupButtons[i].Name);
        FreeString(&PopupButtons[i].BitmapName);
    }
    delete[] PopupItems;
    delete[] PopupButtons;
    PopupItems = nullptr;
    PopupButtons = nullptr;
    PopupItemCount = PopupButtonCount = 0;
}
