// Process-wide values that the application shell owns and sets up at start-up.  The values the lower
// layers read are declared and defined in their own layers (foundationglobals.h, modelglobals.h,
// formsglobals.h) and reach the shell through this header; the shell sets them all.  Start values are those a program has
// before the model and the INI file are applied.  This header stays free of windows.h so portable code
// can use it; the window handles and brushes are in appglobals_win.h.
#pragma once

#include "foundationglobals.h"
#include "formsglobals.h"
#include "modelglobals.h"

// The user name (ConnectUser), the model folder and file and the [PRAXEL] settings are the forms'.
extern char ConnectPassword[32];

