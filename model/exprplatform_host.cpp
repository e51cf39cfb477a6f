// Stand-ins for a build without windows: there is no sound, no window to repaint and no program to
// start in the Windows way (the mail sender has its own, in mail.cpp).
#ifndef _WIN32

#include <string>

#include "exprplatform.h"
#include "extcommand.h"
#include "seams.h"

void korvel::ExprMessageBeep(int) {}

void korvel::ExprBackgroundColourChanged(const char*) {}

int RunExternalCommand(const char* program, const char* a1, const char* a2, const char* a3, const char* a4,
                       const char* a5) {
    const char* const arguments[EXTERNAL_COMMAND_ARGUMENTS] = {a1, a2, a3, a4, a5};
    std::string text =
        "Could not run the external command " + BuildExternalCommand(program, arguments).Text + ".";
    AppMessageBox(nullptr, text.c_str(), "Execute error!", 0x10 /* MB_ICONERROR */);
    return 0;
}

#endif
