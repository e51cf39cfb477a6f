// Windows made at run time kept on the screen: a dialog larger than the work area (the desktop less the
// task bar) is laid out to fit and every such dialog is centred on its owner, wholly inside the work area.
#pragma once

#include <windows.h>

namespace korvel {

// The work area of the monitor that shows the window (the primary one without a window).  A test replaces
// the source to try a smaller desktop; null restores the system's.
using WorkAreaFn = RECT (*)(HWND window);
WorkAreaFn SetWorkAreaSource(WorkAreaFn source);
RECT WorkAreaOf(HWND window);

// Narrows and shortens the dialog's layout when it is larger than the work area (positions and widths
// scaled, list views' columns narrowed, tall controls shortened; one-line controls keep their height),
// then centres it on its owner (or on the work area without one), inside the work area.
void FitToWorkArea(HWND dialog, HWND owner);

} // namespace korvel
using namespace korvel;
