// Effects that tests must observe or control go through these few functions: message boxes, the
// shell's "open" and "print", the local clock, the monotonic clock, the fatal exit and the beep.  Each has a
// default that does the real thing and can be replaced process-wide; the setter returns the previous function
// so a test can restore it.
#pragma once

#include <cstdint>

// Local wall-clock time, as the program shows and stores it.
struct TAppTime {
    int Year;
    int Month;  // 1-12
    int Day;    // 1-31
    int Hour;
    int Minute;
    int Second;
    int Millisecond;
    int DayOfWeek;  // 0 = Sunday
};

using AppMessageBoxFn = int (*)(void* owner, const char* text, const char* caption, unsigned type);
// The shell's own result: above 32 when it accepted the file, else its small error number.
using AppShellOpenFn = intptr_t (*)(void* owner, const char* file);
using AppShellPrintFn = bool (*)(void* owner, const char* file);
using AppLocalTimeFn = void (*)(TAppTime* now);
using AppMonotonicClockFn = uint64_t (*)();
using AppFatalExitFn = void (*)(int exitCode);
using AppPauseFn = void (*)(unsigned milliseconds);
using AppBeepFn = void (*)(unsigned type);

// The Win32 MB_* flags that portable code passes to AppMessageBox (windows.h is not included here).
constexpr unsigned AppBoxOk = 0x0;
constexpr unsigned AppBoxIconError = 0x10;     // MB_ICONERROR, MB_ICONHAND, MB_ICONSTOP
constexpr unsigned AppBoxIconWarning = 0x30;   // MB_ICONWARNING, MB_ICONEXCLAMATION
constexpr unsigned AppBoxIconInformation = 0x40;  // MB_ICONINFORMATION, MB_ICONASTERISK
constexpr unsigned AppBoxSystemModal = 0x1000;

namespace korvel {
// MessageBox with the Win32 MB_* type flags; returns IDOK, IDYES, IDNO, IDCANCEL ...
int AppMessageBox(void* owner, const char* text, const char* caption, unsigned type);
// How many boxes AppMessageBox has shown so far: an operation that is run again after it lost to another
// program must not have shown the user anything.
unsigned long AppMessageBoxesShown();
// The shell's "open" verb on a file or address; true when the shell accepted it.
bool AppShellOpen(void* owner, const char* file);
// The same, with the shell's own result (above 32 when it accepted the file).
intptr_t AppShellOpenResult(void* owner, const char* file);
// The shell's "open" of a file the program wrote for the user (a report page, an export); when the shell
// cannot open it, a box (through AppMessageBox) names the file, so the user can open it another way.
bool ShellOpenOrTell(void* owner, const char* file);
// The shell's "print" verb on a file (no window shown); true when the shell accepted it.
bool AppShellPrint(void* owner, const char* file);
void AppLocalTime(TAppTime* now);
// Milliseconds on a clock that only moves forward, from an arbitrary start: for lengths of time (the
// session's idle time), which the wall clock gets wrong when it is set back or moved for summer time.
uint64_t AppMonotonicMilliseconds();
// Ends the process.  A replacement may return: callers then leave the failing operation as best they can.
void AppFatalExit(int exitCode);
// Waits that long (a back-off before an operation is tried again); tests replace it so that they never
// wait.
void AppPause(unsigned milliseconds);
// The system's sound of the MB_* type (MessageBeep): a key a field refuses is said, never dropped unheard.
void AppBeep(unsigned type);

AppMessageBoxFn SetAppMessageBox(AppMessageBoxFn fn);
AppShellOpenFn SetAppShellOpen(AppShellOpenFn fn);
AppShellPrintFn SetAppShellPrint(AppShellPrintFn fn);
AppLocalTimeFn SetAppLocalTime(AppLocalTimeFn fn);
AppMonotonicClockFn SetAppMonotonicClock(AppMonotonicClockFn fn);
AppFatalExitFn SetAppFatalExit(AppFatalExitFn fn);
AppPauseFn SetAppPause(AppPauseFn fn);
AppBeepFn SetAppBeep(AppBeepFn fn);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
