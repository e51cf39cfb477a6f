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

// Lays the dialog out to read whole on its work area, then centres it on its owner (or on the work area
// without one), inside the work area: a left-aligned static text, check box or radio button laid out into
// another control is cut back to its text's end, and controls set edge to edge that overlap by a pixel or
// two of rounding are set edge to edge again; a dialog wider than the work area only by room its controls
// leave empty is narrowed to them, one that is larger still is narrowed and shortened (positions and widths
// scaled, list views' columns narrowed, tall controls shortened; one-line controls keep their height); then
// every static text and button caption shows whole (widened to its text, up to the next control on its line
// or the dialog's margin, the dialog growing within the work area; a static text wrapped where that is not
// enough and nothing lies below).
void FitToWorkArea(HWND dialog, HWND owner);
// Centres the window on its owner (on the work area without a visible owner), wholly inside the work area.
void CentreOnOwner(HWND window, HWND owner);
// Moves the window, at its size, as little as needed to lie wholly inside its work area.
void KeepOnWorkArea(HWND window);

} // namespace korvel
using namespace korvel;
