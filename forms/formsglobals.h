// The process-wide values the entity forms read beyond the model's and the foundation's, and the status
// line they write: declared and defined here so that the forms never reach up into the program that sets
// them.  The shell's appglobals.h includes this header; the shell sets the values at start-up and shows
// the status text on its status bar (ShowStatusTextHook).
#pragma once

#include "modelglobals.h"

extern int FIELD_HELP; // 1: status-line help for buttons and fields, and the help-button class
extern char HelpFileName[MAX_PATH_TEXT];
extern int HelpContext; // the help topic F1 and the help button open; 101

// Switches from the model options (USE_FOR_UPDATE_CLAUSE is the foundation's).
extern int ODBC_LOGIN;                // 0: no login, so no per-table rights on the forms
extern int DISABLE_RESET_AFTER_STORE; // 0: the per-entity option "RESET:<entity>" applies
extern char ModelFolder[MAX_PATH_TEXT]; // the model's folder: help documents are found from it

// Preferences: [Preferences] of the model's INI file, overridden by the user's stored preferences.
extern int Auto_Close;                   // 0 never close after store/delete, 1 unless opened from the main window, 2 always
extern int Warn_On_Find;                 // 0; 1 warn when no field is filled, 2 also when none is indexed
extern int If_Keys_Are_Changed;          // 2: 0 insert, 1 update, 2 ask (insert first), 3 ask (update first)
extern int Auto_Find;                    // 0: read the record by its typed key when the keys are left
extern int Auto_Recalc;                  // 0: recalculate when a field used in calculations is left
extern int Allow_Cascaded_Updates;       // 0: offer to carry a key change into related rows
extern int Prompt_Before_Update;         // 0
extern int Prompt_Before_Delete;         // 0
extern int Skip_List_Box_If_Single_Find; // 0
extern int Skip_List_Box_If_Single_View; // 0
extern int Mandatory_Fields_Coloring;    // 1
extern unsigned Special_Fields_Color;    // 0xFF0000 (red in the low byte)
extern unsigned Error_Messages_Color;    // 0xFF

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
