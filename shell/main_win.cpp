// Program entry.  Without a display (KORVEL_SCREENSHOT names a picture file) the program answers its own
// message boxes with their first button, saves a picture of the main window once it is up, and closes.
// With KORVEL_CLOCK_FILE its clock is read from that file (foundation/clockfile.h).
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "capture.h"
#include "clockfile.h"
#include "launchers.h"
#include "seams.h"
#include "startup.h"

namespace {

const UINT_PTR ScreenshotTimer = 1;
const UINT ScreenshotDelay = 2500; // the splash window closes after 2 s

void CALLBACK TakeScreenshot(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    const char* path = std::getenv("KORVEL_SCREENSHOT");
    if (path && *path)
        SaveWindowPng(window, path);
    PostMessageA(window, WM_CLOSE, 0, 0);
}

void ScheduleScreenshot(HWND mainWindow) {
    SetTimer(mainWindow, ScreenshotTimer, ScreenshotDelay, TakeScreenshot);
}

// No one can answer a box in a headless run: it is printed and answered with its first button.
int AnswerBox(void*, const char* text, const char* caption, unsigned type) {
    std::printf("[%s] %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stdout);
    unsigned buttons = type & 0xF;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    // A scenario run walks the clock through a day from outside (report.dll reads the same file).
    UseClockFileFromEnvironment();
    const char* shot = std::getenv("KORVEL_SCREENSHOT");
    if (shot && *shot) {
        SetAppMessageBox(AnswerBox);
        MessageLoopStartingHook = ScheduleScreenshot;
    }
    InstallProgramLaunchers();
    return KorvelMain(instance, show);
}
