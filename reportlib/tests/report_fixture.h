// Test support for the report frame: the library connected to a test database as InitLibrary would
// connect it, report pages written to a folder of the test's own, and a parameter dialog answered from a
// script.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundationglobals.h"
#include "odbc_direct.h"
#include "fielddialog.h"
#include "paramdialog.h"
#include "reportctx.h"
#include "sqlconnection.h"
#include "test_db.h"
#include "test_env.h"

// Report pages of the test go to this folder (a Windows path); "" restores the default source.
void UseReportFolder(const std::string& folder);
std::string ReadFileBytes(const std::string& windowsPath);
void WriteFileBytes(const std::string& windowsPath, const std::string& bytes);
bool FileExists(const std::string& windowsPath);
// Registers the library's window classes with the test program (report.dll does it in DllMain).
void EnsureReportClasses();
// A picture's path in the build's screenshot folder (made when missing).
std::string ScreenshotPath(const std::string& name);

// Answers of a scripted dialog: values by field name, and the button pressed (by field name).
//   edit, file name: the text;  check box, radio button: "1" ticks or chooses it, anything else clears a
//   check box;  combo box: the item of that text, else the text typed into its edit part;  list: the row
//   whose first cell is the value's first tab-separated part (several rows, one per line, for a
//   multi-selection list);  date: "yyyy-mm-dd", time: "hh:mm:ss", "" for none.
// A value for a field the dialog does not have, or one its list has no row for, fails the test.
struct TDialogScript {
    std::map<std::string, std::string> Values;
    std::string Press = "View";  // "" closes the dialog with its close box
    std::string Screenshot = {}; // when set: the filled dialog saved as this PNG in the screenshot folder
    // When set: run once the dialog is filled, just before the press reaches it (a test arms the SQL
    // fault seam here to meet only what the press sets going).
    std::function<void()> AsPressed = {};
};

// A 1024 x 768 desktop for the dialogs the library shows while the object lives: its work area (the screen
// less a task bar) stands for the system's.
extern const RECT SMALL_DESKTOP_WORK;
class SmallDesktop {
public:
    SmallDesktop();
    ~SmallDesktop();
    SmallDesktop(const SmallDesktop&) = delete;
    SmallDesktop& operator=(const SmallDesktop&) = delete;

private:
    RECT (*previous_)(HWND);
};
// What keeps a shown dialog from reading whole on that desktop, one line each: the dialog outside the work
// area or not centred on it, a control outside the dialog, two controls over each other, a static text or
// button caption that does not show whole.
std::vector<std::string> SmallDesktopFaults(HWND dialog);

// The access PIN keypad pressed digit by digit, then Ok.
std::vector<TDialogScript> PinPresses(const std::string& digits);
// The scripts of `first`, then those of `more`.
std::vector<TDialogScript> Then(std::vector<TDialogScript> first, const std::vector<TDialogScript>& more);

// While a ScriptedDialogs object lives, every parameter dialog of the library (the standard run's and a
// wizard's own TFieldDialog alike) is shown for real and answered from the scripts: each time a dialog is
// shown, or stays open after a press (a change handler kept it open), it takes the next script (the last
// one again when they are used up), fills its controls as a user would (change handlers run) and presses
// the button.  Each dialog object is recorded once with its caption, status line, fields and runs.
class ScriptedDialogs {
public:
    explicit ScriptedDialogs(std::vector<TDialogScript> scripts = {TDialogScript{}});
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;
    struct TShown {
        std::string Caption, Status;
        std::vector<report::TParamField> Fields; // as first shown
        int Runs = 0;
        std::shared_ptr<std::deque<std::string>> Texts; // what the fields' texts point into
    };
    const std::vector<TShown>& Shown() const { return shown_; }
    // Called with each dialog as it is shown, before it is filled and answered (a layout check).
    void InspectEachShown(std::function<void(report::TFieldDialog&, HWND)> inspect) {
        inspect_ = std::move(inspect);
    }

private:
    static void OnShown(report::TFieldDialog& dialog, HWND window);
    void Answer(report::TFieldDialog& dialog, HWND window);
    report::FieldDialogShownHook previous_;
    std::function<void(report::TFieldDialog&, HWND)> inspect_;
    std::vector<TDialogScript> scripts_;
    std::vector<TShown> shown_;
    std::vector<int> serials_; // the dialog object of each entry of shown_
    size_t next_ = 0;
    HWND window_ = nullptr; // the window answered last, and how often it was pressed
    int presses_ = 0;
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

// A database of the test run with the report library connected to it, Company and report_options made,
// and a report folder of the test's own.
class ReportDbTest : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    bool Exec(const std::string& sql) { return direct_.Exec(sql); }
    // The reporting company row (REPORT_BY 'Yes') with the given columns; the others stay NULL.
    void AddCompany(const std::map<std::string, std::string>& values);
    void SetOptions(const char* addTitle, const char* companyDetails, const char* zeros);
    std::string Folder() const { return folder_; }
    std::string InFolder(const std::string& name) const { return folder_ + "\\" + name; }
    TestOdbc direct_;
    std::string folder_;
};
