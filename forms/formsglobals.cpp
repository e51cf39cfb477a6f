#include "formsglobals.h"

#include <cstdarg>
#include <cstdio>

namespace {
char statusText[200];
} // namespace

int FIELD_HELP = 1;
char HelpFileName[MAX_PATH_TEXT];
int HelpContext = 101;

void (*ShowStatusTextHook)(const char* text) = nullptr;

void SetStatusText(const char* format, ...) {
    if (!format) {
        statusText[0] = '\0';
    } else {
        va_list args;
        va_start(args, format);
        std::vsnprintf(statusText, sizeof(statusText), format, args);
        va_end(args);
    }
    if (ShowStatusTextHook)
        ShowStatusTextHook(statusText);
}

const char* GetStatusText() {
    return statusText;
}
