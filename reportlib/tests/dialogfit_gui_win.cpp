// Every parameter dialog the report table can open reads whole on a 1024 x 768 desktop (its work area less
// a task bar): each row of the table is run on the demo plant's tables and each dialog it shows is checked
// at the size it is shown there: inside the work area, centred, its controls inside it and none over
// another, every static text and button caption shown whole.  The first dialogs of a row are answered
// with their default button, so that the later pages of a wizard are shown and checked too; then the
// dialog is closed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "capture.h"
#include "demo_report_fixture.h"
#include "dispatch.h"
#include "fielddialog.h"
#include "report_fixture.h"
#include "seam_recorders.h"

using namespace report;

namespace {

// How many dialogs of one row are answered with their default button before the next is closed.
constexpr int PAGES_WALKED = 4;

struct TSeen {
    std::string Row, Caption;
    std::vector<std::string> Faults;
};
std::vector<TSeen>* seen = nullptr;
std::string currentRow;
int rowDialogs = 0;

void CheckAndClose(TFieldDialog&, HWND window) {
    TSeen entry{currentRow, "", SmallDesktopFaults(window)};
    char caption[128] = "";
    GetWindowTextA(window, caption, sizeof caption);
    entry.Caption = caption;
    SaveWindowPng(window, ScreenshotPath("fit-1024x768-" + currentRow +
                                         (rowDialogs ? "-" + std::to_string(rowDialogs) : "") + ".png"));
    seen->push_back(entry);
    // The default button leads to the wizard's next page; the close box cancels every report or wizard of
    // the library.
    if (++rowDialogs < PAGES_WALKED)
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    else
        PostMessageA(window, WM_CLOSE, 0, 0);
}

class DialogFitTest : public DemoReportTest {};

TEST_P(DialogFitTest, EveryReportDialogFitsA1024By768Desktop) {
    ASSERT_NO_FATAL_FAILURE(CreateDemoTables());
    ASSERT_NO_FATAL_FAILURE(AddDemoCompany());
    SmallDesktop desktop;
    std::vector<TSeen> shown;
    seen = &shown;
    FieldDialogShownHook hook = SetFieldDialogShownHook(CheckAndClose);
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ProgressWindowCloser closer;
    size_t rows = 0;
    for (const TReportKey& row : ReportTable()) {
        if (!row.Entry && !row.Standard)
            continue;
        currentRow = row.Key;
        rowDialogs = 0;
        ++rows;
        RunReportRow(row, nullptr);
    }
    SetFieldDialogShownHook(hook);
    seen = nullptr;
    EXPECT_GT(rows, 50u);
    EXPECT_GT(shown.size(), rows / 2);
    for (const TSeen& s : shown)
        for (const std::string& fault : s.Faults)
            ADD_FAILURE() << s.Row << " \"" << s.Caption << "\": " << fault;
}

INSTANTIATE_TEST_SUITE_P(Db, DialogFitTest, ::testing::Values(TestDbKind::Sqlite), KorvelDatabaseName);

} // namespace
