// Every parameter dialog the report table can open fits a 1024 x 768 desktop (its work area less a task
// bar): each row of the table is run on the demo plant's tables and each dialog it shows is checked
// inside the work area, centred, its controls inside it and every static text shown whole.  The first
// dialogs of a row are answered with their default button, so that the later pages of a wizard are shown
// and checked too; then the dialog is closed.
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

// How many dialogs of one row are answered with their default button before the next is closed.
constexpr int PAGES_WALKED = 4;

struct TSeen {
    std::string Row, Caption;
    RECT Place;
    std::vector<std::string> Faults;
};
std::vector<TSeen>* seen = nullptr;
std::string currentRow;
int rowDialogs = 0;

// The static texts of the dialog that do not show whole in their control.
std::vector<std::string> CutTexts(HWND window) {
    std::vector<std::string> cut;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[16] = "";
        GetClassNameA(child, cls, sizeof cls);
        LONG style = GetWindowLongA(child, GWL_STYLE);
        if (lstrcmpiA(cls, "Static") != 0 || !(style & WS_VISIBLE) || (style & SS_TYPEMASK) > SS_RIGHT ||
            GetWindowTextLengthA(child) == 0)
            continue;
        bool fits = false;
        std::string shown = StaticTextAsShown(child, &fits);
        if (!fits)
            cut.push_back("the text \"" + shown + "\" does not show whole");
    }
    return cut;
}

void CheckAndClose(TFieldDialog&, HWND window) {
    TSeen entry{currentRow, "", {}, DialogLayoutFaults(window)};
    for (const std::string& fault : CutTexts(window))
        entry.Faults.push_back(fault);
    char caption[128] = "";
    GetWindowTextA(window, caption, sizeof caption);
    entry.Caption = caption;
    GetWindowRect(window, &entry.Place);
    if (seen->empty() || seen->back().Row != currentRow)
        SaveWindowPng(window, ScreenshotPath("fit-1024x768-" + currentRow + ".png"));
    else
        SaveWindowPng(
            window, ScreenshotPath("fit-1024x768-" + currentRow + "-" + std::to_string(rowDialogs) + ".png"));
    seen->push_back(entry);
    // The default button leads to the wizard's next page; the close box cancels every report or wizard of
    // the library.
    if (++rowDialogs < PAGES_WALKED)
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    else
        PostMessageA(window, WM_CLOSE, 0, 0);
}

// Whether the window lies centred on the work area, or against its edges where it could not be.
bool CentredOnWork(const RECT& place) {
    const RECT& work = SMALL_DESKTOP_WORK;
    auto centred = [](LONG low, LONG high, LONG workLow, LONG workHigh) {
        LONG offset = (low + high) / 2 - (workLow + workHigh) / 2;
        return (offset >= -1 && offset <= 1) || low == workLow || high == workHigh;
    };
    return centred(place.left, place.right, work.left, work.right) &&
           centred(place.top, place.bottom, work.top, work.bottom);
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
        rowDialogs = 0;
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
        EXPECT_TRUE(CentredOnWork(s.Place))
            << s.Place.left << "," << s.Place.top << " - " << s.Place.right << "," << s.Place.bottom;
        for (const std::string& fault : s.Faults)
            if (fault.find("outside") != std::string::npos || fault.find("show whole") != std::string::npos)
                ADD_FAILURE() << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Db, DialogFitTest, ::testing::Values(TestDbKind::Sqlite), KorvelDatabaseName);

} // namespace
