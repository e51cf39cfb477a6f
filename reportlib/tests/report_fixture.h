// Test support for the report frame: the library connected to a test database as InitLibrary would
// connect it, report pages written to a folder of the test's own, and a parameter dialog answered from a
// script.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundationglobals.h"
#include "odbc_direct.h"
#include "fielddialog.h"
#include "standardrun.h"
#include "paramdialog.h"
#include "reportctx.h"
#include "seam_recorders.h"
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
//   check box;  combo box: the item of that text;  list: the row whose first cell is the value's first
//   tab-separated part (several rows, one per line, for a multi-selection list);  date: "yyyy-mm-dd",
//   time: "hh:mm:ss", "" for none.
// A value for a field the dialog does not have, or one its list has no row or item for, fails the test.
struct TDialogScript {
    std::map<std::string, std::string> Values;
    std::string Press = "View";  // "" closes the dialog with its close box
    std::string Screenshot = {}; // when set: the filled dialog saved as this PNG in the screenshot folder
};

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
        std::vector<report::TParamField> Fields;  // as first shown
        int Runs = 0;
        std::shared_ptr<std::deque<std::string>> Texts;  // what the fields' texts point into
    };
    const std::vector<TShown>& Shown() const { return shown_; }

private:
    static void OnShown(report::TFieldDialog& dialog, HWND window);
    void Answer(report::TFieldDialog& dialog, HWND window);
    report::FieldDialogShownHook previous_;
    std::vector<TDialogScript> scripts_;
    std::vector<TShown> shown_;
    std::vector<int> serials_;     // the dialog object of each entry of shown_
    size_t next_ = 0;
    HWND window_ = nullptr;  // the window answered last, and how often it was pressed
    int presses_ = 0;
};

// Runs a report or wizard by name through the library's table, as korvel's RunReport does, with its
// dialogs answered from the scripts and its message boxes recorded (answered from `boxAnswers`, then OK).
// This is how a report's test runs it.
struct TReportRunResult {
    std::vector<ScriptedDialogs::TShown> Dialogs;
    std::vector<TRecordedMessageBox> Boxes;
    std::vector<std::string> Opened;  // what the run gave the shell to open
    std::string Html, Csv;            // the page it opened last and its CSV file ("" when none)
};
TReportRunResult RunReportByName(const char* name, std::vector<TDialogScript> answers,
                                 std::vector<int> boxAnswers = {});

// A reviewed page: a report run by name with dialog answers on the demo plant's database (scale 1, the
// clock at 14/12/2026 09:30), its page and CSV file compared with golden/<Name>.htm and .csv beside the
// test file that registered the case.
struct TGoldenCase {
    std::string Name;
    std::string Report;  // the name RunReport is called with
    std::vector<TDialogScript> Answers;
    // The frame's own tests run a description that is no row of the library's table.
    const report::TReportDescription* Description = nullptr;
};
using GoldenCaseList = std::vector<TGoldenCase> (*)();
// Registers a test file's cases (use KORVEL_GOLDEN_CASES); returns true.
bool RegisterGoldenCases(const char* testFile, GoldenCaseList cases);
struct TGoldenArea {
    std::string Folder;  // Windows path of the golden files
    GoldenCaseList Cases;
};
const std::vector<TGoldenArea>& GoldenAreas();
// Runs the case's report as RunReportByName does.
TReportRunResult RunGoldenCase(const TGoldenCase& c);

// Each area's golden test file lists its own cases, with no central list to edit:
//     KORVEL_GOLDEN_CASES(StockSalesGoldenCases) {
//         return {{"stock_on_hand_all", "MasterProductStockReport", {TDialogScript{}}}};
//     }
#define KORVEL_GOLDEN_CASES(function)                                                  \
    std::vector<TGoldenCase> function();                                              \
    static const bool function##Registered = RegisterGoldenCases(__FILE__, function); \
    std::vector<TGoldenCase> function()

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

// The demo plant's database (scale 1) built on a database of the test run, the report library connected
// to it, and a report folder of the test's own.
class DemoReportTest : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Folder() const { return folder_; }
    std::string InFolder(const std::string& name) const { return folder_ + "\\" + name; }
    TestOdbc direct_;
    std::string folder_;
};
