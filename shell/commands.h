// The command language of menu items, tool and popup-menu buttons and the login and exit commands:
// "EDIT <entity>", "VIEW <entity> [parameters] <where>", "PRAXEL <template>" (also any other text that
// names a ".TPT" or ".TPL" file), "RUN <command line>", "SHELL <file>", "DUMP", "LOAD" and
// "FUNCTION <name>".
//
// Keywords are recognised in any letter case; the rest of a command (entity names, where texts, file
// names, command lines, report names) reaches its target exactly as written, and the caller's text is
// never changed.  What a command starts (forms, lists, programs, the report library, dumps) is reached
// through CommandLaunchers, so that each target can be replaced, and the ones built later plugged in.
#pragma once

#include <cstdint>
#include <string>

struct TEntity;

struct TCommandLaunchers {
    // EDIT: a new empty entity form of the entity, modeless and owned by the window (after the PIN keypad
    // when the entity is PIN-protected); 1 when it opened.
    int (*OpenEntityForm)(void* window, TEntity* entity);
    // VIEW: a view dialog listing the entity's records selected by `clause` (a where text, or the
    // entity's ORDER BY phrase for all records); the dialog owns the list.  1 when it opened.  The
    // interpreter has asked the PIN first when the entity's form asks it (tablepin.h).
    int (*OpenViewList)(void* window, TEntity* entity, const char* clause);
    // VIEW with a parameter block ("[...]"): asks the parameters and writes the where text with the
    // entered values in place into `where`; 0 when the user cancelled.
    int (*PromptParameters)(void* window, const char* block, const char* where, std::string* result);
    // RUN and PRAXEL: starts a program by command line with a show code (StartConfiguredCommand); below
    // 32: it did not start, COMMAND_REFUSED: refused by the interpreter rule, which showed its own box.
    intptr_t (*StartProgram)(const char* commandLine, int show);
    // DUMP and LOAD: the table dialog, every table, or one table (the number of records, or -1 when the
    // table could not be dumped or loaded); `note` may receive a text the command's box adds (where the
    // skipped rows are listed).
    int (*TablesDialog)(void* window, int load);
    int (*AllTables)(void* window, int load);
    long (*OneTable)(void* window, TEntity* entity, int load, std::string* note);
    // FUNCTION RunScript: the modal SQL script dialog; 1 when it ran.
    int (*RunScriptDialog)(void* window);
    // FUNCTION <report>: the report library's RunReport, looked up at every call; 0 when the library or
    // its entry is missing.
    int (*RunReport)(void* window, const char* name);
};
// The program's launchers; an entry that is not there (null) makes its command fail (result 0).
extern TCommandLaunchers CommandLaunchers;

// Interprets one command; `window` (may be none) owns the boxes and forms it opens.  0 when the text is no
// command or its action failed: the caller then shows the text in a box "Cannot run command".  Programs
// started return the platform's start result.
intptr_t RunCommand(void* window, const char* command);
// FUNCTION's target, also called by the forms' RUN buttons: "RunScript" (any case) opens the SQL script
// dialog, any other name goes to the report library.  1 when handled, 0 when the library or its
// RunReport is missing.
int RunCustomFunction(void* window, const char* name);
// The PRAXEL command line is the forms' PraxelCommandLine (formcommands.h).
