// The print preview as a real window: sheets forward and back with the toolbar's buttons enabled only
// where there is somewhere to go, printing from the preview, the zoom for the printer's resolution and
// scrolling that stops at the sheet's ends.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <vector>

#include "capture.h"
#include "docfixture_win.h"
#include "doctext.h"
#include "seam_recorders.h"
#include "viewerclasses.h"
#include "viewerfixture_win.h"
#include "viewerwindows.h"

namespace {

bool Enabled(int command) {
    return SendMessageA(PreviewToolbar(), TB_ISBUTTONENABLED, command, 0) != 0;
}

void Repaint(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// One text per page; every page after the first starts a sheet of its own.
std::unique_ptr<TReportDocument> SheetsDocument(int sheets) {
    auto doc = std::make_unique<TReportDocument>("Preview");
    for (int i = 0; i < sheets; ++i) {
        TDocPage* page = doc->AddPage(new TDocPage("Sheet"));
        page->breakBefore = i > 0;
        page->AddHeader(new TDocText("<b>Raw material stock</b>"));
        page->AddBody(new TDocText("Text of sheet %d", i + 1));
        page->AddFooter(new TDocText("Page <@page>"));
    }
    return doc;
}

class PrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(RegisterViewerClasses(GetModuleHandleA(nullptr)), 1); }
    void TearDown() override {
        if (IsWindow(PreviewWindow()))
            DestroyWindow(PreviewWindow());
    }
    HWND Open(TReportDocument& doc) {
        doc.PrintOrPreview(nullptr, TRUE, TRUE);
        HWND preview = PreviewWindow();
        if (preview)
            Repaint(preview);
        return preview;
    }
    ScriptedMessageBoxes boxes;
};

TEST_F(PrintPreviewTest, TheButtonsGoForwardAndBackThroughTheSheets) {
    TTestPrinter printer;
    auto doc = SheetsDocument(3);
    HWND preview = Open(*doc);
    ASSERT_NE(preview, nullptr);
    char caption[32];
    GetWindowTextA(preview, caption, sizeof caption);
    EXPECT_STREQ(caption, "Preview");
    ASSERT_NE(PreviewToolbar(), nullptr);
    EXPECT_EQ(SendMessageA(PreviewToolbar(), TB_BUTTONCOUNT, 0, 0), 3);
    EXPECT_EQ(doc->laidOutPage, 2) << "three sheets";
    EXPECT_TRUE(Enabled(PreviewPrintCommand));
    EXPECT_FALSE(Enabled(PreviewPreviousCommand));
    EXPECT_TRUE(Enabled(PreviewNextCommand));
    EXPECT_TRUE(SaveWindowPng(preview, ScreenshotFolder() + "viewer_print_preview.png"));
    // The pictures stand on the buttons' face, the disabled Previous one greyed but with its shape (the
    // toolbar's own greying of a picture is a blank square).
    HWND tools = PreviewToolbar();
    auto disabled = reinterpret_cast<HIMAGELIST>(SendMessageA(tools, TB_GETDISABLEDIMAGELIST, 0, 0));
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(disabled), 3);
    const DWORD padding = static_cast<DWORD>(SendMessageA(tools, TB_GETPADDING, 0, 0));
    for (int command : {PreviewPreviousCommand, PreviewNextCommand}) {
        RECT button{};
        SendMessageA(tools, TB_GETRECT, command, reinterpret_cast<LPARAM>(&button));
        MapWindowPoints(tools, preview, reinterpret_cast<POINT*>(&button), 2);
        const int left = button.left + (button.right - button.left - 32) / 2;
        const int top = button.top + HIWORD(padding) / 2;
        const std::vector<COLORREF> seen = ClientColours(
            preview, {{button.left + 2, button.top + 2}, {left + 2, top + 2}, {left + 16, top + 16}});
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[1], seen[0]) << command << ": the picture's corner is the button's face";
        EXPECT_NE(seen[2], seen[0]) << command << ": the arrow shows";
    }
    // The sheet is paper on the workspace: white below the toolbar, a margin of the workspace to its left.
    RECT bar;
    GetWindowRect(PreviewRebar(), &bar);
    const int below = bar.bottom - bar.top;
    const std::vector<COLORREF> sheet = ClientColours(preview, {{4, below + 40}, {20, below + 40}});
    ASSERT_EQ(sheet.size(), 2u);
    EXPECT_EQ(sheet[0], GetSysColor(COLOR_APPWORKSPACE));
    EXPECT_EQ(sheet[1], GetSysColor(COLOR_WINDOW));
    // Scrolled half a sheet right and down, its lower right corner shows: a row and a column across it meet
    // the paper, the paper's shadow and the workspace.
    for (int step = 0; step < 5; ++step) {
        SendMessageA(preview, WM_VSCROLL, SB_PAGEDOWN, 0);
        SendMessageA(preview, WM_HSCROLL, SB_PAGEDOWN, 0);
    }
    EXPECT_TRUE(SaveWindowPng(preview, ScreenshotFolder() + "viewer_print_preview_corner.png"));
    RECT client;
    GetClientRect(preview, &client);
    std::vector<POINT> row, column;
    for (int x = 0; x < client.right; ++x)
        row.push_back({x, below + 20});
    for (int y = below; y < client.bottom; ++y)
        column.push_back({20, y});
    const std::vector<COLORREF> paper = {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_3DDKSHADOW),
                                         GetSysColor(COLOR_APPWORKSPACE)};
    for (const auto& line : {row, column}) {
        size_t found = 0; // of `paper`, in order along the line (the sheet's thin edge between them)
        for (COLORREF colour : ClientColours(preview, line))
            if (found < paper.size() && colour == paper[found])
                ++found;
        EXPECT_EQ(found, paper.size()) << (line.size() == row.size() ? "row" : "column");
    }

    const struct {
        int command;
        int sheet;
        bool previous, next;
    } steps[] = {{PreviewNextCommand, 1, true, true},      {PreviewNextCommand, 2, true, false},
                 {PreviewNextCommand, 2, true, false},     {PreviewPreviousCommand, 1, true, true},
                 {PreviewPreviousCommand, 0, false, true}, {PreviewPreviousCommand, 0, false, true}};
    for (const auto& step : steps) {
        SendMessageA(preview, WM_COMMAND, step.command, 0);
        Repaint(preview);
        EXPECT_EQ(doc->pageToDraw, step.sheet);
        EXPECT_EQ(Enabled(PreviewPreviousCommand), step.previous) << step.sheet;
        EXPECT_EQ(Enabled(PreviewNextCommand), step.next) << step.sheet;
    }

    // A one-sheet document has nowhere to go; opening it closes the preview before.
    auto single = SheetsDocument(1);
    HWND second = Open(*single);
    EXPECT_FALSE(IsWindow(preview));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(Enabled(PreviewPreviousCommand));
    EXPECT_FALSE(Enabled(PreviewNextCommand));
    DestroyWindow(second);
    EXPECT_EQ(PreviewWindow(), nullptr);
}

// No printer exists where the tests run, and wine refuses StartDoc on memory and metafile DCs: the print
// button meets a refused job, prints nothing and the preview comes back to the sheet it showed.
TEST_F(PrintPreviewTest, PrintingFromThePreviewComesBackToTheSheetShown) {
    TTestPrinter printer(true);
    auto doc = SheetsDocument(3);
    HWND preview = Open(*doc);
    ASSERT_NE(preview, nullptr);
    SendMessageA(preview, WM_COMMAND, PreviewNextCommand, 0);
    SendMessageA(preview, WM_COMMAND, PreviewPrintCommand, 0);
    EXPECT_EQ(doc->pageToDraw, 1);
    EXPECT_EQ(doc->screen, 1);
    EXPECT_NE(doc->printerDC, nullptr) << "the preview keeps its printer for measuring";
    Repaint(preview);
    EXPECT_EQ(doc->pageToDraw, 1);
    EXPECT_TRUE(Enabled(PreviewPreviousCommand));
    EXPECT_TRUE(Enabled(PreviewNextCommand));
}

// The view window's Print while the document's preview is open: the preview keeps a printer to measure on
// and to print on with its own button; once no preview shows the document a print gives its printer up.
TEST_F(PrintPreviewTest, APrintFromTheViewWindowLeavesTheOpenPreviewItsPrinter) {
    TTestPrinter printer;
    auto doc = SheetsDocument(3);
    HWND preview = Open(*doc);
    ASSERT_NE(preview, nullptr);
    doc->PrintOrPreview(nullptr, TRUE, FALSE);
    EXPECT_NE(doc->printerDC, nullptr) << "the open preview lost its printer";
    EXPECT_EQ(doc->drawingDC, doc->printerDC);
    SendMessageA(preview, WM_COMMAND, PreviewNextCommand, 0);
    Repaint(preview);
    EXPECT_EQ(doc->laidOutPage, 2) << "three sheets still";
    EXPECT_EQ(doc->pageToDraw, 1);

    DestroyWindow(preview);
    doc->PrintOrPreview(nullptr, TRUE, FALSE);
    EXPECT_EQ(doc->printerDC, nullptr);
}

TEST(PreviewZoom, ScreenPixelsPerInchOverThePrinters) {
    const struct {
        int screen, printer, zoom;
    } cases[] = {{96, 600, 16}, {96, 96, 100}, {120, 96, 125}, {96, 0, 100}, {96, 300, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(PreviewZoom(c.screen, c.printer), c.zoom) << c.screen << "/" << c.printer;
    // A sheet of 6600 printer pixels at 600 per inch shows 1056 screen pixels high.
    EXPECT_EQ(6600 * PreviewZoom(96, 600) / 100, 1056);
}

TEST_F(PrintPreviewTest, ScrollingStopsAtTheSheetsEnds) {
    TTestPrinter printer;
    auto doc = SheetsDocument(1);
    HWND preview = Open(*doc);
    ASSERT_NE(preview, nullptr);
    const int height = doc->paper.bottom - doc->paper.top;
    const int step = height / 10;
    ASSERT_GT(step, 0);
    int lines = 0;
    for (int previous = 1; previous != doc->verticalScroll && lines < 30; ++lines) {
        previous = doc->verticalScroll;
        SendMessageA(preview, WM_VSCROLL, SB_LINEDOWN, 0);
    }
    EXPECT_LT(lines, 30) << "line down stops";
    EXPECT_EQ(doc->verticalScroll, -height) << "the sheet's bottom has reached the top; no further";
    EXPECT_EQ(GetScrollPos(preview, SB_VERT), -doc->verticalScroll);
    for (int i = 0; i < 30; ++i)
        SendMessageA(preview, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_LE(doc->verticalScroll, 0);
    EXPECT_GE(doc->paper.top + doc->verticalScroll + doc->topOffset, 0);
    SendMessageA(preview, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(doc->horizontalScroll, -(doc->paper.right - doc->paper.left) / 10);
    SendMessageA(preview, WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(doc->horizontalScroll, 0);
}

TEST_F(PrintPreviewTest, AWindowWithoutADocumentPaintsTheWorkspaceAndIgnoresItsButtons) {
    HWND empty = CreateWindowExA(0, "RL_PrintPreview", "Empty", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(empty, nullptr);
    SendMessageA(empty, WM_COMMAND, PreviewNextCommand, 0);
    SendMessageA(empty, WM_VSCROLL, SB_LINEDOWN, 0);
    Repaint(empty);
    DestroyWindow(empty);
}

} // namespace
