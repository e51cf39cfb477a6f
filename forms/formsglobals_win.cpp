/*
 * Defines the shared Windows state of the forms and three hooks. These start out with working
 * functions, so replacing them is optional.
 */
#include "formsglobals_win.h"

#include "extcommand.h"

TPopupButton* PopupButtons = nullptr;
int PopupButtonCount = 0;
TPopupItem* PopupItems = nullptr;
int PopupItemCount = 0;
UINT PRAXEL_RUN = 0;
UINT PRAXEL_ISBUSY = 0;
UINT PRAXEL_ACK = 0;
PRINTDLGA PrintSettings = {};

namespace {
// TPM_RETURNCMD makes the call return the chosen item's id, or 0 when the menu is dismissed.
int TrackPopup(HMENU menu, int x, int y) {
    return static_cast<int>(TrackPopupMenu(
        menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, MainWindow, nullptr));
}
BOOL RunPrintDialog(PRINTDLGA* settings) {
    return PrintDlgA(settings);
}
} // namespace

intptr_t (*StartProgramHook)(const char* commandLine, int show) = StartConfiguredCommand;
int (*PopupMenuHook)(HMENU menu, int x, int y) = TrackPopup;
BOOL (*PrintDialogHook)(PRINTDLGA* settings) = RunPrintDialog;
