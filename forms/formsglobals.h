// The process-wide values the entity forms read beyond the model's and the foundation's, and the status
// line they write: declared and defined here so that the forms never reach up into the program that sets
// them.  The shell's appglobals.h includes this header; the shell sets the values at start-up and shows
// the status text on its status bar (ShowStatusTextHook).
#pragma once

#include "modelglobals.h"

extern int FIELD_HELP; // 1: status-line help for buttons and fields, and the help-button class
extern char HelpFileName[MAX_PATH_TEXT];
extern int HelpContext; // the help topic F1 and the help button open; 101

// Formats a message (printf style, cut to 199 characters) into the status text and shows it in part 1
// of the main window's status bar.  Texts from the model are passed as arguments, never as the format.
void SetStatusText(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// The status text last set.
const char* GetStatusText();
// Shows the status text on screen; the shell's Windows build sets it, a native build has no status bar.
extern void (*ShowStatusTextHook)(const char* text);
