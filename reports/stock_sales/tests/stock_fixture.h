// The stock reports' tests on rows of their own: the demo plant's tables without its data, a reporting
// company, and message boxes answered by a script.
#pragma once

#include <windows.h>

#include <string>

#include "demo_report_fixture.h"
#include "seam_recorders.h"

class StockFixtureTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ASSERT_TRUE(Exec("INSERT INTO Company (REPORT_BY, NAME) VALUES ('Yes', 'Norvane Feeds')")) << direct_.LastError();
    }
    void Insert(const std::string& sql) { ASSERT_TRUE(Exec(sql)) << direct_.LastError() << "\n" << sql; }
    ScriptedMessageBoxes boxes_;
};

// Closes the report's progress window as soon as it is made, as a user would close it during the run:
// the report's loop sees it gone at its first test after it dispatches the waiting messages.
class ProgressWindowCloser {
public:
    ProgressWindowCloser() { hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId()); }
    ~ProgressWindowCloser() { UnhookWindowsHookEx(hook_); }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            const char* name = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->lpszClass;
            if (!IS_INTRESOURCE(name) && std::string(name) == "OutputWindow")
                PostMessageA(reinterpret_cast<HWND>(wParam), WM_CLOSE, 0, 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook_;
};
