// Every parameter dialog the report table can open fits a 1024 x 768 desktop (its work area less a task
// bar): each row of the table is run on the demo plant's tables and each dialog it shows is checked
// inside the work area, centred on its owner where it fits, its controls inside it; then it is closed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "capture.h"
#include "demo_report_fixture.h"
#include "dialog_layout.h"
#include "dispatch.h"
#include "fielddialog.h"
#include "report_fixture.h"
#include "seam_recorders.h"
#include "workarea_win.h"

using namespace report;

namespace {

const RECT SMALL_DESKTOP_WORK{0, 0, 1024, 738};

RECT SmallDesktop(HWND) {
    return SMALL_DESKTOP_WORK;
}

struct TSeen {
    std::string Row, Caption;
    RECT Place;
    std::vector<std::string> Faults;
};
std::vector<TSeen>* seen = nullptr;
std::string currentRow;

void CheckAndClose(TFieldDialog&, HWND window) {
    TSeen entry{currentRow, "", {}, DialogLayoutFaults(window)};
    char caption[128] = "";
    GetWindowTextA(window, caption, sizeof caption);
    entry.Caption = caption;
    GetWindowRect(window, &entry.Place);
    if (seen->empty() || seen->back().Row != currentRow)
        SaveWindowPng(window, ScreenshotPath("fit-1024x768-" + currentRow + ".png"));
    seen->push_back(entry);
    // The close box: every dialog of the library cancels its report or wizard by it.
    PostMessageA(window, WM_CLOSE, 0, 0);
}

class DialogFitTest : public DemoReportTest {};

TEST_P(DialogFitTest, EveryReportDialogFitsA1024By768Desktop) {
    ASSERT_NO_FATAL_FAILURE(CreateDemoTables());
    ASSERT_NO_FATAL_FAILURE(AddDemoCompany());
    WorkAreaFn previous = SetWorkAreaSource(SmallDesktop);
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
        ++rows;
        RunReportRow(row, nullptr);
    }
    SetFieldDialogShownHook(hook);
    SetWorkAreaSource(previous);
    seen = nullptr;
    EXPECT_GT(rows, 50u);
    EXPECT_GT(shown.size(), rows / 2);
    for (const TSeen& s : shown) {
        SCOPED_TRACE(s.Row + " \"" + s.Caption + "\"");
        EXPECT_GE(s.Place.left, SMALL_DESKTOP_WORK.left);
        EXPECT_GE(s.Place.top, SMALL_DESKTOP_WORK.top);
        EXPECT_LE(s.Place.right, SMALL_DESKTOP_WORK.right);
        EXPECT_LE(s.Place.bottom, SMALL_DESKTOP_WORK.bottom);
        for (const std::string& fault : s.Faults)
            if (fault.find("outside") != std::string::npos)
                ADD_FAILURE() << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Db, DialogFitTest, ::testing::Values(TestDbKind::Sqlite), KorvelDatabaseName);

} // namespace
