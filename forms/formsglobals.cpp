/*
 * Defines the settings the forms read, with the defaults that hold until other code sets them, and
 * keeps the status line in one static buffer. SetStatusText overwrites that buffer, so a pointer
 * from GetStatusText shows the newest text.
 */
#include "formsglobals.h"

#include <cstdarg>
#include <cstdio>

namespace {
char statusText[200];
} // namespace

int FIELD_HELP = 1;
char HelpFileName[MAX_PATH_TEXT];
int HelpContext = 101;
int ODBC_LOGIN = 0;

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

int DISABLE_RESET_AFTER_STORE = 0;
char ModelFolder[MAX_PATH_TEXT];

void (*RunImportWizardHook)(void* window, TEntity* entity) = nullptr;

void (*ShowStatusTextHook)(const char* text) = nullptr;

void SetStatusText(const char* format, ...) {
    if (!format) {
        statusText[0] = '\0';
    } else {
        va_list args;
        va_start(args, format);
        // vsnprintf cuts a long message and still ends it with a null character.
        std::vsnprintf(statusText, sizeof(statusText), format, args);
        va_end(args);
    }
    if (ShowStatusTextHook)
        ShowStatusTextHook(statusText);
}

const char* GetStatusText() {
    return statusText;
}
