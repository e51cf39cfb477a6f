#include "appglobals.h"

char ConnectUser[32];
char ConnectPassword[32];

char ModelFileName[MAX_PATH_TEXT] = "korvel.dmd";

TPraxelSettings PraxelSettings = {"PRAXELW.EXE", "", "32", 1, 1};

int Allow_Cascaded_Deletes = 0;
int Window_Background = 2;
unsigned Info_Messages_Color = 0xFF00FF;
