// Process-wide values that the application shell owns and sets up at start-up.  The values the lower
// layers read are declared and defined in their own layers (foundationglobals.h, modelglobals.h,
// formsglobals.h) and reach the shell through this header; the shell sets them all.  Start values are those a program has
// before the model and the INI file are applied.  This header stays free of windows.h so portable code
// can use it; the window handles and brushes are in appglobals_win.h.
#pragma once

#include "foundationglobals.h"
#include "formsglobals.h"
#include "modelglobals.h"

extern char ConnectUser[32];
extern char ConnectPassword[32];

extern char ModelFileName[MAX_PATH_TEXT];  // "korvel.dmd"

// [PRAXEL] of the model's INI file, and [Run] Show.
struct TPraxelSettings {
    char Filename[MAX_PATH_TEXT];  // "PRAXELW.EXE"
    char Options[MAX_PATH_TEXT];   // ""
    char Version[16];              // "32"
    int Show;                      // 1
    int RunShow;                   // 1: show state of programs started by "RUN "
};
extern TPraxelSettings PraxelSettings;
