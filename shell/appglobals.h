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

// Switches from the model options (USE_FOR_UPDATE_CLAUSE is the foundation's).
extern int ODBC_LOGIN;                 // 0
extern int DISABLE_RESET_AFTER_STORE;  // 0

extern char ModelFolder[MAX_PATH_TEXT];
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

// Preferences: [Preferences] of the model's INI file, overridden by the user's stored preferences.
extern int Auto_Close;                    // 0
extern int Warn_On_Find;                  // 0
extern int If_Keys_Are_Changed;           // 2
extern int Auto_Find;                     // 0
extern int Auto_Recalc;                   // 0
extern int Allow_Cascaded_Updates;        // 0
extern int Allow_Cascaded_Deletes;        // 0
extern int Prompt_Before_Update;          // 0
extern int Prompt_Before_Delete;          // 0
extern int Skip_List_Box_If_Single_Find;  // 0
extern int Skip_List_Box_If_Single_View;  // 0
extern int Window_Background;             // 2: 0 system window colour, 1 white, other light grey
extern int Mandatory_Fields_Coloring;     // 1
extern unsigned Special_Fields_Color;     // 0xFF0000 (red in the low byte)
extern unsigned Error_Messages_Color;     // 0xFF
extern unsigned Info_Messages_Color;      // 0xFF00FF

