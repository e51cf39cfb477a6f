// The table dialog "DumpDatabaseTables" of the DUMP and LOAD commands: one check box and one file-name
// edit per entity of the model; OK dumps or loads the checked tables, Cancel closes.
#pragma once

#include <windows.h>

// Dialog procedures run modally on the resource "DumpDatabaseTables"; the dialog ends with 1 after OK
// and 0 after Cancel.
INT_PTR CALLBACK DumpTablesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK LoadTablesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace korvel {
// Runs the dump (load 0) or load (1) form of the dialog owned by the window; the dialog's result.
INT_PTR RunTablesDialog(HWND owner, int load);
} // namespace korvel

using namespace korvel;
