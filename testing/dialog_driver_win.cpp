/*
 * Runs queued scripts against dialogs that open on the test's own thread. A thread timer,
 * dispatched by whichever message loop is running, a modal dialog's included, calls Poll, which
 * hands the first dialog not yet in seen_ to the oldest queued script. So Then must be called
 * before the modal call that blocks the test.
 */
#include "dialog_driver.h"

#include <vector>

namespace {
thread_local DialogDriver* activeDriver = nullptr;

struct Collect {
    const char* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectByClass(HWND window, LPARAM param) {
    auto* c = reinterpret_cast<Collect*>(param);
    char name[64];
    if (IsWindowVisible(window) && GetClassNameA(window, name, sizeof(name)) && lstrcmpiA(name, c->className) == 0)
        c->found.push_back(window);
    return TRUE;
}
}  // namespace

std::vector<HWND> ThreadWindowsOfClass(const char* className) {
    Collect c{className, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectByClass, reinterpret_cast<LPARAM>(&c));
    return c.found;
}

DialogDriver::DialogDriver() {
    activeDriver = this;
    // Windows that exist before the driver starts are not the test's new dialogs.
    for (HWND w : ThreadWindowsOfClass("#32770")) seen_.insert(w);
    timer_ = SetTimer(nullptr, 0, 15, &DialogDriver::OnTimer);
}

DialogDriver::~DialogDriver() {
    if (timer_) KillTimer(nullptr, timer_);
    if (activeDriver == this) activeDriver = nullptr;
}

void DialogDriver::Then(Script script) { scripts_.push_back(std::move(script)); }

void CALLBACK DialogDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (activeDriver) activeDriver->Poll();
}


void DialogDriver::Poll() {
    if (running_ || scripts_.empty()) return;
    // Windows reuses handle values, so dead handles are dropped here; otherwise a new dialog with
    // a recycled handle would pass for an old one.
    for (auto it = seen_.begin(); it != seen_.end();) it = IsWindow(*it) ? std::next(it) : seen_.erase(it);
    for (HWND w : ThreadWindowsOfClass("#32770")) {
        if (seen_.count(w)) continue;
        seen_.insert(w);
        Script script = std::move(scripts_.front());
        scripts_.pop_front();
        // A script that pumps messages re-enters Poll through the timer; the flag keeps the next
        // script waiting until this one returns.
        running_ = true;
        script(w);
        running_ = false;
        ++handled_;
        return;
    }
}

void DialogDriver::SetText(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, text.c_str()); }

std::string DialogDriver::GetText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    int n = item ? GetWindowTextLengthA(item) : 0;
    std::string out(static_cast<size_t>(n) + 1, '\0');
    if (item) GetWindowTextA(item, out.data(), n + 1);
    out.resize(static_cast<size_t>(n));
    return out;
}

void DialogDriver::Click(HWND dialog, int id) {
    // Posted, not sent: the script returns before the dialog acts, so a command that opens another
    // modal dialog does not hold running_ set.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool DialogDriver::PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32
        // ms.
        if (static_cast<int>(GetTickCount() - start) > timeoutMs) return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}
