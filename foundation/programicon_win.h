// The program's icon ("APPICON") on the top-level windows of korvel and report.dll, so that no window
// shows the system's default icon in its caption or the task bar.
#pragma once

#include <windows.h>

namespace korvel {

// The icon at the system's large or small icon size: from the program's own module, else from the module
// that holds this code (report.dll carries a copy); null when neither has one.
HICON ProgramIcon(bool small);
// Gives a top-level window without an icon of its own the program's icon (big and small).  Child
// windows and windows that already carry an icon are left alone.
void GiveProgramIcon(HWND window);

} // namespace korvel
using namespace korvel;
