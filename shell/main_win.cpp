// Program entry.  A scripted run (SCRIPTED_RUN_SWITCH on the command line, which only the tests and the run
// command's headless start pass) takes the test hooks its environment names: KORVEL_SCREENSHOT (a picture
// file, for a start without a display) makes the start headless: its boxes are printed and only its own
// start-up question is answered (headlessboxes_win.h), a picture of the main window is saved once it is up,
// and the program closes; KORVEL_CLOCK_FILE reads the clock from that file (foundation/clockfile.h).
// report.dll asks KorvelScriptedRun before it takes its own.  Without the switch the variables do nothing.
#include <windows.h>

#include <cstdlib>

#include "capture.h"
#include "clockfile.h"
#include "headlessboxes_win.h"
#include "launchers.h"
#include "scriptedrun.h"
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

} // namespace

// report.dll's question, asked when it is loaded: whether this program is a scripted run.
extern "C" __declspec(dllexport) int __cdecl KorvelScriptedRun() {
    return ScriptedRun ? 1 : 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    ScriptedRun = HasScriptedRunSwitch(GetCommandLineA());
    // A scenario run walks the clock through a day from outside (report.dll reads the same file).
    UseClockFileFromEnvironment();
    const char* shot = std::getenv("KORVEL_SCREENSHOT");
    if (ScriptedRun && shot && *shot) {
        SetAppMessageBox(AnswerHeadlessBox);
        MessageLoopStartingHook = ScheduleScreenshot;
    }
    InstallProgramLaunchers();
    return KorvelMain(instance, show);
}
