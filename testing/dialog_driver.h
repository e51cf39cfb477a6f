// Drives dialogs that a test's own code opens modally (DialogBox..., MessageBox, common dialogs): each
// queued script runs once on the next new dialog window (class "#32770") of the test's thread.  A thread
// timer finds them from inside the modal loop; windows are looked up per thread, never by the active
// window, so parallel GUI tests on one desktop do not meet.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

class DialogDriver {
public:
    using Script = std::function<void(HWND dialog)>;

    DialogDriver();
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // Queues a script for the next dialog that appears.
    void Then(Script script);
    // Number of dialogs a script was run on so far.
    int Handled() const { return handled_; }
    bool Done() const { return scripts_.empty(); }

    // Helpers for scripts.  Clicks are posted so that a script never blocks inside a nested modal loop.
    static void SetText(HWND dialog, int id, const std::string& text);
    static std::string GetText(HWND dialog, int id);
    static void Click(HWND dialog, int id);
    // Pumps this thread's messages until `done` is true or `timeoutMs` passed; true when done.
    static bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Poll();

    UINT_PTR timer_ = 0;
    std::deque<Script> scripts_;
    std::set<HWND> seen_;
    int handled_ = 0;
    bool running_ = false;
};

// The visible top-level windows of the calling thread with the given class ("#32770" for dialogs).
std::vector<HWND> ThreadWindowsOfClass(const char* className);
