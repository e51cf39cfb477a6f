/*
 * Replaces the program's message box, shell open, clock and fatal exit with fixed answers,
 * installed together on the first call.
 */
#include "fuzz_seams.h"

#include "seams.h"

namespace {

int QuietMessageBox(void*, const char*, const char*, unsigned) {
    return 1; // IDOK
}

intptr_t NoShellOpen(void*, const char*) {
    return 2;
}

// A leap day, and a Thursday: 4 counting from Sunday as 0.
void FixedTime(TAppTime* now) {
    *now = TAppTime{2024, 2, 29, 13, 45, 30, 250, 4};
}

// Unwinds the stack to the harness's catch; in a target without one the exception ends the
// process.
void LeaveInput(int exitCode) {
    throw FuzzFatalExit{exitCode};
}

} // namespace

void InstallFuzzSeams() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    SetAppMessageBox(QuietMessageBox);
    SetAppShellOpen(NoShellOpen);
    SetAppLocalTime(FixedTime);
    SetAppFatalExit(LeaveInput);
}
