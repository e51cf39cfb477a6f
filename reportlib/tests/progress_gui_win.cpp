// The progress window: it shows the run's lines, and a user's close is seen by the report.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "capture.h"
#include "report_fixture.h"
#include "reportctx.h"

using namespace report;

TEST(ProgressWindow, ProgressWindowShowsLinesAndClosingIsSeen) {
    EnsureReportClasses();
    TReportContext context("T", "T");
    EXPECT_FALSE(context.IsOutputWindowOpen());
    for (int i = 1; i <= 100; ++i)
        context.Output(nullptr, "line %d", i);
    ASSERT_TRUE(context.IsOutputWindowOpen());
    HWND window = static_cast<HWND>(context.OutputWindow);
    char caption[64];
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "Report Output Window");
    int lines = 0;
    for (TListLink* line = context.OutputLines; line; line = line->Next)
        ++lines;
    EXPECT_EQ(lines, 100);
    SaveWindowPng(window, ScreenshotPath("report-progress-window.png"));
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(context.IsOutputWindowOpen());
    context.Output(nullptr, "again");
    EXPECT_TRUE(context.IsOutputWindowOpen());  // a new window with every line
}

