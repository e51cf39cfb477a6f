// The shell's process-wide window handles and brushes; the popup-menu tables, the runner's registered
// messages and the print settings are the forms' (formsglobals_win.h).
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "appglobals.h"
#include "formsglobals_win.h"
#include "foundationglobals_win.h"

extern HWND StatusBarWindow;  // part 1 shows SetStatusText
extern COLORREF WindowTextColour;  // COLOR_WINDOWTEXT, read at start-up
