// The process-wide values the entity forms read beyond the model's and the foundation's, and the status
// line they write: declared and defined here so that the forms never reach up into the program that sets
// them.  The shell's appglobals.h includes this header; the shell sets the values at start-up and shows
// the status text on its status bar (ShowStatusTextHook).
#pragma once

#include "modelglobals.h"

extern int FIELD_HELP; // 1: status-line help for buttons and fields, and the help-button class
extern char HelpFileName[MAX_PATH_TEXT];
extern int HelpContext; // the help topic F1 and the help button open; 101
// The model option ODBC_LOGIN: the program runs with a database login, and the forms and list dialogs
// enable their buttons by the user's rights.
extern int ODBC_LOGIN; // 0

// Preferences: [Preferences] of the model's INI file, overridden by the user's stored preferences; the
// forms read them at the moment of use.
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

// The model option DISABLE_RESET_AFTER_STORE: the per-entity option "RESET:<entity>" does not apply.
extern int DISABLE_RESET_AFTER_STORE; // 0
extern char ModelFolder[MAX_PATH_TEXT]; // the model's folder: help documents are found from it

struct TEntity;
// The import wizard for an entity's table; the shell sets it (a form's Import button does nothing without).
extern void (*RunImportWizardHook)(void* window, TEntity* entity);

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
