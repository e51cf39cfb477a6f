// The process-wide values the data-model layer reads beyond the foundation's: declared and defined here so
// that records and expressions never reach up into the program that sets them.  The shell's appglobals.h
// includes this header and fills the values in at start-up and at login.
#pragma once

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
