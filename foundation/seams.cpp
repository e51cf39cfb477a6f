#include "seams.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "workarea_win.h"
#endif

namespace {

#ifdef _WIN32
// When the program last had the shell open a file (a report page), on the monotonic clock; 0 before the
// first.  The page's window (the browser's) comes seconds after the open, above whatever is in front then.
uint64_t lastShellOpen = 0;
// How long after an open its window may still come: the first box that loses the activation to another
// program within it comes to the front again, above the page that came meanwhile.
constexpr uint64_t PAGE_WINDOW_COMING_MS = 60000;
// Posted to a box to bring it to the front again.
constexpr UINT WM_BOX_TO_FRONT = WM_APP + 0x3B0;

// The box being shown on this thread.  The system places it by its own rule (on a display without a window
// manager, wherever the pointer is); it opens centred on its owner instead, inside the work area.  It is
// modal to its owner and to the windows the owner owns (a main window's forms): none of them takes input or
// comes above it while the box waits.
struct TBoxPlacing {
    HHOOK Hook = nullptr;
    HWND Owner = nullptr;
    WNDPROC BoxProc = nullptr;
    bool Placed = false;
    bool CameBack = false;
};
thread_local TBoxPlacing* placing = nullptr;

bool PageWindowMayBeComing() {
    return lastShellOpen && GetTickCount64() - lastShellOpen < PAGE_WINDOW_COMING_MS;
}

// The box a watched window is (a box asked from within another box's wait is watched as well).
const char BOX_PROPERTY[] = "korvel.box";

// The box's own procedure, watched: a page's window that takes the activation from the box while the box
// waits on the user hides it, so the box comes to the front again, once.
LRESULT CALLBACK WatchedBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* box = static_cast<TBoxPlacing*>(GetPropA(window, BOX_PROPERTY));
    if (!box)
        return DefWindowProcA(window, message, wParam, lParam);
    WNDPROC proc = box->BoxProc;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
        RemovePropA(window, BOX_PROPERTY);
        return CallWindowProcA(proc, window, message, wParam, lParam);
    }
    if (message == WM_ACTIVATEAPP && !wParam && !box->CameBack && PageWindowMayBeComing()) {
        box->CameBack = true;
        PostMessageA(window, WM_BOX_TO_FRONT, 0, 0);
    } else if (message == WM_BOX_TO_FRONT) {
        // A window already at the top of the program's order is not raised on the display again: the box
        // goes to the bottom first, so that coming to the top moves it above the page's window.
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(window);
        return 0;
    }
    return CallWindowProcA(proc, window, message, wParam, lParam);
}

LRESULT CALLBACK PlaceBoxHook(int code, WPARAM wParam, LPARAM lParam) {
    TBoxPlacing* box = placing;
    if (box && code == HCBT_ACTIVATE && !box->Placed) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char cls[16] = "";
        GetClassNameA(window, cls, sizeof cls);
        if (lstrcmpA(cls, "#32770") == 0) {
            box->Placed = true;
            korvel::CentreOnOwner(window, box->Owner);
            box->BoxProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
            if (box->BoxProc && SetPropA(window, BOX_PROPERTY, box))
                SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchedBoxProc));
        }
    }
    return CallNextHookEx(box ? box->Hook : nullptr, code, wParam, lParam);
}

// The top-level windows of this thread that `owner` owns, directly or through another, enabled and shown:
// disabled while a box of the owner waits, as the owner itself is.
std::vector<HWND> DisableOwnedWindows(HWND owner) {
    std::vector<HWND> disabled;
    if (!owner)
        return disabled;
    DWORD thread = GetCurrentThreadId();
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        if (GetWindowThreadProcessId(window, nullptr) != thread || !IsWindowVisible(window) ||
            !IsWindowEnabled(window))
            continue;
        HWND up = GetWindow(window, GW_OWNER);
        while (up && up != owner)
            up = GetWindow(up, GW_OWNER);
        if (up)
            disabled.push_back(window);
    }
    for (HWND window : disabled)
        EnableWindow(window, FALSE);
    return disabled;
}
#endif

int DefaultMessageBox(void* owner, const char* text, const char* caption, unsigned type) {
#ifdef _WIN32
    TBoxPlacing box;
    box.Owner = owner ? static_cast<HWND>(owner) : GetActiveWindow();
    // The box belongs to the top-level window of the one that asked (a form's page asks for its form).
    HWND asking = owner ? GetAncestor(static_cast<HWND>(owner), GA_ROOT) : nullptr;
    std::vector<HWND> disabled = DisableOwnedWindows(asking);
    TBoxPlacing* outer = placing;
    placing = &box;
    box.Hook = SetWindowsHookExA(WH_CBT, PlaceBoxHook, nullptr, GetCurrentThreadId());
    int answer = MessageBoxA(static_cast<HWND>(owner), text, caption, type);
    if (box.Hook)
        UnhookWindowsHookEx(box.Hook);
    placing = outer;
    for (HWND window : disabled)
        if (IsWindow(window))
            EnableWindow(window, TRUE);
    return answer;
#else
    (void)owner;
    (void)type;
    std::fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
    return 1; // IDOK
#endif
}

intptr_t ShellVerb(void* owner, const char* verb, const char* file, int show) {
#ifdef _WIN32
    HINSTANCE result = ShellExecuteA(static_cast<HWND>(owner), verb, file, nullptr, nullptr, show);
    return reinterpret_cast<intptr_t>(result);
#else
    (void)owner;
    (void)verb;
    (void)file;
    (void)show;
    return 2; // SE_ERR_FNF
#endif
}

intptr_t DefaultShellOpen(void* owner, const char* file) {
#ifdef _WIN32
    lastShellOpen = GetTickCount64();
#endif
    return ShellVerb(owner, "open", file, 1 /* SW_SHOWNORMAL */);
}
bool DefaultShellPrint(void* owner, const char* file) {
    return ShellVerb(owner, "print", file, 0 /* SW_HIDE */) > 32;
}

void DefaultLocalTime(TAppTime* now) {
#ifdef _WIN32
    SYSTEMTIME st;
    GetLocalTime(&st);
    *now = TAppTime{st.wYear,   st.wMonth,  st.wDay,          st.wHour,
                    st.wMinute, st.wSecond, st.wMilliseconds, st.wDayOfWeek};
#else
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    *now = TAppTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                    tm.tm_min,         tm.tm_sec,     0,          tm.tm_wday};
#endif
}

uint64_t DefaultMonotonicMilliseconds() {
#ifdef _WIN32
    return GetTickCount64();
#else
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
#endif
}

// The normal exit path, so that registered clean-up still runs.
void DefaultFatalExit(int exitCode) {
    std::exit(exitCode);
}

void DefaultPause(unsigned milliseconds) {
#ifdef _WIN32
    Sleep(milliseconds);
#else
    timespec wait{static_cast<time_t>(milliseconds / 1000u),
                  static_cast<long>(milliseconds % 1000u) * 1000000L};
    nanosleep(&wait, nullptr);
#endif
}

void DefaultBeep(unsigned type) {
#ifdef _WIN32
    MessageBeep(type);
#else
    (void)type;
#endif
}

AppMessageBoxFn messageBoxFn = DefaultMessageBox;
AppShellOpenFn shellOpenFn = DefaultShellOpen;
AppShellPrintFn shellPrintFn = DefaultShellPrint;
AppLocalTimeFn localTimeFn = DefaultLocalTime;
AppMonotonicClockFn monotonicFn = DefaultMonotonicMilliseconds;
AppFatalExitFn fatalExitFn = DefaultFatalExit;
AppPauseFn pauseFn = DefaultPause;
AppBeepFn beepFn = DefaultBeep;
unsigned long boxesShown = 0;

template <typename F> F Swap(F& slot, F fn, F fallback) {
    F previous = slot;
    slot = fn ? fn : fallback;
    return previous;
}

} // namespace

int korvel::AppMessageBox(void* owner, const char* text, const char* caption, unsigned type) {
    ++boxesShown;
    return messageBoxFn(owner, text, caption, type);
}
unsigned long korvel::AppMessageBoxesShown() {
    return boxesShown;
}
bool korvel::AppShellOpen(void* owner, const char* file) {
    return shellOpenFn(owner, file) > 32;
}
intptr_t korvel::AppShellOpenResult(void* owner, const char* file) {
    return shellOpenFn(owner, file);
}
bool korvel::AppShellPrint(void* owner, const char* file) {
    return shellPrintFn(owner, file);
}

bool korvel::ShellOpenOrTell(void* owner, const char* file) {
    if (AppShellOpen(owner, file))
        return true;
    std::string text =
        std::string("Could not open the file\n") + (file ? file : "") +
        "\n\nNo program to show it is set up (for a page: a web browser).  The file is kept there.";
    AppMessageBox(owner, text.c_str(), "Open", AppBoxOk | AppBoxIconWarning);
    return false;
}
void korvel::AppLocalTime(TAppTime* now) {
    localTimeFn(now);
}
uint64_t korvel::AppMonotonicMilliseconds() {
    return monotonicFn();
}
void korvel::AppFatalExit(int exitCode) {
    fatalExitFn(exitCode);
}
void korvel::AppPause(unsigned milliseconds) {
    pauseFn(milliseconds);
}
void korvel::AppBeep(unsigned type) {
    beepFn(type);
}

AppMessageBoxFn korvel::SetAppMessageBox(AppMessageBoxFn fn) {
    return Swap(messageBoxFn, fn, DefaultMessageBox);
}
AppShellOpenFn korvel::SetAppShellOpen(AppShellOpenFn fn) {
    return Swap(shellOpenFn, fn, DefaultShellOpen);
}
AppShellPrintFn korvel::SetAppShellPrint(AppShellPrintFn fn) {
    return Swap(shellPrintFn, fn, DefaultShellPrint);
}
AppLocalTimeFn korvel::SetAppLocalTime(AppLocalTimeFn fn) {
    return Swap(localTimeFn, fn, DefaultLocalTime);
}
AppMonotonicClockFn korvel::SetAppMonotonicClock(AppMonotonicClockFn fn) {
    return Swap(monotonicFn, fn, DefaultMonotonicMilliseconds);
}
AppFatalExitFn korvel::SetAppFatalExit(AppFatalExitFn fn) {
    return Swap(fatalExitFn, fn, DefaultFatalExit);
}
AppPauseFn korvel::SetAppPause(AppPauseFn fn) {
    return Swap(pauseFn, fn, DefaultPause);
}
AppBeepFn korvel::SetAppBeep(AppBeepFn fn) {
    return Swap(beepFn, fn, DefaultBeep);
}
