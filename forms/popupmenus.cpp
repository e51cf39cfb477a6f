/*
 * Holds the tables of popup buttons and their items as global arrays with counts, and frees them.
 */
#include "popupmenus.h"

#include "heapstr.h"

TPopupButton* PopupButtons = nullptr;
int PopupButtonCount = 0;
TPopupItem* PopupItems = nullptr;
int PopupItemCount = 0;

void FreePopupButtonsAndItems() {
    for (int i = 0; i < PopupItemCount; ++i) {
        FreeString(&PopupItems[i].text);
        FreeString(&PopupItems[i].command);
    }
    for (int i = 0; i < PopupButtonCount; ++i) {
        FreeString(&PopupButtons[i].name);
        FreeString(&PopupButtons[i].bitmap);
    }
    delete[] PopupItems;
    delete[] PopupButtons;
    // Cleared pointers and counts make a second call harmless: the loops find nothing and delete[]
    // gets null.
    PopupItems = nullptr;
    PopupButtons = nullptr;
    PopupItemCount = PopupButtonCount = 0;
}
