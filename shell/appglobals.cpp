/*
 * Defines the shell's globals with their start values; the login starts empty.
 */
#include "appglobals.h"

char ConnectUser[32];
char ConnectPassword[32];

char ModelFileName[MAX_PATH_TEXT] = "korvel.dmd";

TPraxelSettings PraxelSettings = {"PRAXELW.EXE", "", "32", 1, 1};
