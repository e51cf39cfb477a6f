// The process-wide window values the foundation's window pieces read; the shell sets them at start-up
// (appglobals_win.h includes this header).
#pragma once

#include <windows.h>

#include "foundationglobals.h"

extern HINSTANCE AppInstance;
extern HWND MainWindow;
extern HBRUSH ReadOnlyBrush;  // solid 0x80FFFF, made at start-up
