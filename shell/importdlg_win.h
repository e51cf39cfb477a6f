// The import's processing dialog "ImportWizard": made modeless when the wizard ends with Finish, it runs
// the current template's import once it is shown, lists what happens, and ends with the counts.  Its
// button reads "&Cancel" while lines are processed and stops the run after the current line; "&Close"
// (or the close box) then closes it.
#pragma once

#include <windows.h>

INT_PTR CALLBACK ImportProcessDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace korvel {
// Makes the dialog modeless, owned by the window; its window, or null.
HWND CreateImportProcessDialog(HWND owner);
} // namespace korvel

using namespace korvel;
