// The process-wide values the foundation reads.  They are declared and defined here, in the lowest layer, so
// that the foundation (and report.dll, which links it) never reaches up into the program that sets them: the
// shell's appglobals.h includes this header and fills the values in at start-up.  Start values are those a
// program has before the model and the INI file are applied.  Free of windows.h so portable code can use
// it; the window handles and the brush are in foundationglobals_win.h.
#pragma once

class TSQLEnvironment;

constexpr int MAX_PATH_TEXT = 260;

// Pictures of attributes without a picture of their own; the shell replaces them from the model
// options and the INI file (heap copies).
extern char* DefaultDatePicture;       // "DD/MM/YY"
extern char* DefaultTimePicture;       // "HH24:MI:SS"
extern char* DefaultTimestampPicture;  // "DD/MM/YY:HH24:MI:SS"

extern TSQLEnvironment* SqlEnvironment;  // made at start-up, one per process
extern char DatabaseName[64];            // "USE %s" target; empty: the data source's default database
extern int SqlSpyOn;                     // statement spy switch, off at start
extern int USE_FOR_UPDATE_CLAUSE;        // model option: lock rows with FOR UPDATE OF; 0

extern char ModelIniPath[MAX_PATH_TEXT];  // the model's INI file
