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
