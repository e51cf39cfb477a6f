// The SQL script dialog "RUNSCRIPT" of the command FUNCTION RunScript: choose a file of SQL statements,
// look at it, run it with the program's script runner and read the runner's log "rds.log" (working
// folder).  The last script run is remembered as [Korvel] Last Script of the Windows profile.
#pragma once

#include <windows.h>

constexpr const char* SCRIPT_LOG_NAME = "rds.log";

INT_PTR CALLBACK RunScriptDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace korvel {
// Runs the dialog modally, owned by the window; 1.
int RunScriptDialog(void* window);
} // namespace korvel

using namespace korvel;
