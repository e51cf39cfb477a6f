/*
 * Defines the process-wide window handles and brush, null until set.
 */
#include "foundationglobals_win.h"

HINSTANCE AppInstance = nullptr;
HWND MainWindow = nullptr;
HBRUSH ReadOnlyBrush = nullptr;
