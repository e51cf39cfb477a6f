// What the entity forms use of the application shell: process-wide values the shell sets at start-up and
// its status line.  Declared here, in the layer that reads them, and defined by the shell, the layer on top
// (the same declarations stand in the shell's own header, which can include this one to check they agree).
#pragma once

#include <windows.h>

extern HWND MainWindow;       // every modeless managed dialog is a window of the main window
extern HINSTANCE AppInstance; // dialogs and dialog resources are created and loaded with it
extern HBRUSH ReadOnlyBrush;  // solid 0x80FFFF: background of read-only values
extern int FIELD_HELP;        // 1: status-line help for buttons and fields, "S" dialog names
extern char HelpFileName[260];
extern int HelpContext; // the help topic F1 and the help button open

// Formats a message into the status line (part 1 of the main window's status bar).  Texts from the model
// are passed as arguments, never as the format.
void SetStatusText(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
