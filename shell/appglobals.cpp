#include "appglobals.h"

char ConnectUser[32];
char ConnectPassword[32];

int ODBC_LOGIN = 0;
int DISABLE_RESET_AFTER_STORE = 0;

char ModelFolder[MAX_PATH_TEXT];
char ModelFileName[MAX_PATH_TEXT] = "korvel.dmd";

TPraxelSettings PraxelSettings = {"PRAXELW.EXE", "", "32", 1, 1};

int Auto_Close = 0;
int Warn_On_Find = 0;
int If_Keys_Are_Changed = 2;
int Auto_Find = 0;
int Auto_Recalc = 0;
int Allow_Cascaded_Updates = 0;
int Allow_Cascaded_Deletes = 0;
int Prompt_Before_Update = 0;
int Prompt_Before_Delete = 0;
int Skip_List_Box_If_Single_Find = 0;
int Skip_List_Box_If_Single_View = 0;
int Window_Background = 2;
int Mandatory_Fields_Coloring = 1;
unsigned Special_Fields_Color = 0xFF0000;
unsigned Error_Messages_Color = 0xFF;
unsigned Info_Messages_Color = 0xFF00FF;
