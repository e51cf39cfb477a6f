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

namespace {
// The height of a line of the window's font, Verdana of 8 points.
int VerdanaLineHeight(HWND window) {
    HDC dc = GetDC(window);
    HFONT font = CreateFontA(-(GetDeviceCaps(dc, LOGPIXELSY) * 8 / 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0,
                             0, 0, "Verdana");
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(window, dc);
    return metrics.tmHeight;
}
} // namespace

TEST(ProgressWindow, TheNewestLinesFillTheWindowOldestAtTheTop) {
    EnsureReportClasses();
    // 100 lines, one of them written: where it shows tells which lines the window shows.
    int fits = 0, height = 0;
    RECT client{};
    for (int marked : {100, 0, -1}) {
        TReportContext context("T", "T");
        context.Output(nullptr, "%s", "");
        HWND window = static_cast<HWND>(context.OutputWindow);
        ASSERT_TRUE(window);
        GetClientRect(window, &client);
        height = VerdanaLineHeight(window);
        ASSERT_GT(height, 0);
        fits = client.bottom / height;
        ASSERT_GT(fits, 2);
        ASSERT_LT(fits, 100);
        // marked 0: the oldest line that still shows; -1: the newest line that no longer does.
        const int line = marked > 0 ? marked : 100 - fits + 1 + marked;
        for (int i = 2; i <= 100; ++i)
            context.Output(nullptr, "%s", i == line ? "WWWWWWWWWW" : "");
        const int slot = line - 1 - (100 - fits);
        for (int s = 0; s < fits; ++s) {
            const RECT row{0, s * height, client.right, (s + 1) * height};
            EXPECT_EQ(DarkClientPixels(window, row) > 0, s == slot) << "line " << line << " slot " << s;
        }
        EXPECT_EQ(DarkClientPixels(window, client) > 0, slot >= 0) << "line " << line;
    }
}
