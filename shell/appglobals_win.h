// The shell's process-wide window handles, brushes and registered messages.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "appglobals.h"
#include "foundationglobals_win.h"

extern HWND StatusBarWindow;  // part 1 shows SetStatusText
extern PRINTDLGA PrintSettings;
extern COLORREF WindowTextColour;  // COLOR_WINDOWTEXT, read at start-up
extern UINT PRAXEL_RUN;
extern UINT PRAXEL_ISBUSY;
extern UINT PRAXEL_ACK;

// The popup-menu buttons of the menu file and their items; empty until the menus are loaded (both tables
// are freed and read again at every load).  "MENU " in a RUN-button command list shows the items of the
// button of that name.
struct TPopupButton {
    char* Name;        // heap copy
    char* BitmapName;  // heap copy
    int X, Y;          // 0, 0
    int Width, Height; // 32, 32
    HWND Window;       // the button; command id 4000 + its index
};
struct TPopupItem {
    char* Text;           // heap copy; a text beginning with "-" is a separator
    char* Command;        // heap copy; empty for a heading
    TPopupButton* Button; // the button whose menu lists the item; null: listed by none
};
extern TPopupButton* PopupButtons;  // null
extern int PopupButtonCount;        // 0
extern TPopupItem* PopupItems;      // null
extern int PopupItemCount;          // 0
