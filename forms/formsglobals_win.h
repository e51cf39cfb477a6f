// The process-wide window values the entity forms read beyond the foundation's: the popup-menu buttons of
// the menu file, the external report runner's registered messages, the shared print settings, and the few
// replaceable ways out (starting a program, tracking a popup menu, the print dialog) that tests replace.
// The shell's appglobals_win.h includes this header and fills the values in at start-up.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <cstdint>

#include "formsglobals.h"
#include "foundationglobals_win.h"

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
extern TPopupButton* PopupButtons; // null
extern int PopupButtonCount;       // 0
extern TPopupItem* PopupItems;     // null
extern int PopupItemCount;         // 0

// The external report runner's messages, registered at start-up.
extern UINT PRAXEL_RUN;
extern UINT PRAXEL_ISBUSY;
extern UINT PRAXEL_ACK;

// The application's print dialog record, shared with Print Setup.
extern PRINTDLGA PrintSettings;

// Starts a program by command line with a show state (StartConfiguredCommand: never from the current
// folder, and through the command interpreter only a line it cannot misread); below 32 when it did not
// start, COMMAND_REFUSED when the interpreter rule refused it and said so in its own box.
extern intptr_t (*StartProgramHook)(const char* commandLine, int show);
// Tracks a popup menu at a screen point with the main window as owner; the chosen id, 0 for none.
extern int (*PopupMenuHook)(HMENU menu, int x, int y);
// Runs the print dialog on the settings (PrintDlg); nonzero when the user chose to print.
extern BOOL (*PrintDialogHook)(PRINTDLGA* settings);

// Prints the record's fields on one page of the device context (the entity form's Print button).
class TDBRecord;
void PrintRecordPage(HDC dc, TDBRecord* record);
