#include "appglobals.h"

char ConnectUser[32];
char ConnectPassword[32];

int DISABLE_RESET_AFTER_STORE = 0;

char ModelFolder[MAX_PATH_TEXT];
char ModelFileName[MAX_PATH_TEXT] = "korvel.dmd";

TPraxelSettings PraxelSettings = {"PRAXELW.EXE", "", "32", 1, 1};
