// The process-wide values the data-model layer reads beyond the foundation's: declared and defined here so
// that records and expressions never reach up into the program that sets them.  The shell's appglobals.h
// includes this header and fills the values in at start-up and at login.
#pragma once

#include <string>

#include "foundationglobals.h"

extern int RecListCacheSize;  // rows a record list's shared cache keeps; 1024

// The logged-in user; every text starts as the shared empty text.
struct TCurrentUser {
    char* User_Id;
    char* Staff_Name;
    char* Start_Up_File;
    char* User_Status;
    char* INI_File;
    char* on_exit_run;
};
extern TCurrentUser CurrentUser;

// A value that a record writes to a column of the table in another form than as typed: the shell gives
// the login's password its stored form, a hash (a clear password in UserIds would log its user in for
// whoever reads the table).  True with *stored when the value is to be written so.  Null: every value as
// typed.
using TStoredValueForm = bool (*)(const char* table, const char* column, const char* value,
                                  std::string* stored);
extern TStoredValueForm StoredValueForm;
