// The report view window and its page windows as real windows: a document opens with one tab per page,
// header boxes and its four buttons; a page shows as a list of its tables or as its texts; the window
// deletes the document however it goes.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "capture.h"
#include "docfixture_win.h"
#include "doctable.h"
#include "doctext.h"
#include "report_fixture.h"
#include "seam_recorders.h"
#include "viewerclasses.h"
#include "viewerfixture_win.h"
#include "viewerpages.h"
#include "viewerwindows.h"

namespace {

HINSTANCE Module() {
    return GetModuleHandleA(nullptr);
}

std::string Text(HWND window) {
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

HWND PageChild(TReportDocument& doc, int index) {
    HWND page = doc.viewerPages ? doc.viewerPages->pageWindows[index] : nullptr;
    return page ? GetDlgItem(page, PageChildId) : nullptr;
}

void SelectTab(HWND view, TReportDocument& doc, int index) {
    HWND tabs = doc.viewerPages->tabControl;
    SendMessageA(tabs, TCM_SETCURSEL, index, 0);
    NMHDR header{tabs, 0, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(view, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

void Click(HWND window, int id) {
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

class ReportViewTest : public ReportDbTest {
protected:
    void SetUp() override {
        ReportDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(RegisterViewerClasses(Module()), 1);
        AddCompany({{"NAME", "Northern Feeds Pty Ltd"},
                    {"ADDRESS", "12 Mill Road, Dalby"},
                    {"PHONE", "07 4662 0000"},
                    {"FAX", "07 4662 0001"},
                    {"EMAIL", "office@northernfeeds.example"}});
    }
    TTestPrinter printer;
};

TEST_P(ReportViewTest, ADocumentOpensWithATabPerPageHeaderBoxesAndItsButtons) {
    ScriptedMessageBoxes boxes;
    bool deleted = false;
    auto* doc = new TTrackedDocument("Raw Material Stock", &deleted);
    FillStockDocument(*doc);
    doc->LogLine(nullptr, "Building the stock pages");
    ASSERT_TRUE(IsWindow(doc->logWindow));
    HWND logWindow = doc->logWindow;

    HWND view = doc->Show(nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_TRUE(IsWindowVisible(view));
    EXPECT_EQ(Text(view), "Raw Material Stock");
    EXPECT_FALSE(IsWindow(logWindow)) << "the log window closes once the document is shown";

    const struct {
        int id;
        const char* text;
    } buttons[] = {{ViewPrintButton, "Print"},
                   {ViewPreviewButton, "Print Preview"},
                   {ViewOutputButton, "Output"},
                   {ViewCloseButton, "Close"}};
    for (const auto& button : buttons)
        EXPECT_EQ(Text(GetDlgItem(view, button.id)), button.text);
    // The header table's first row has seven cells: five boxes, showing the first five.
    for (int i = 0; i < ViewHeaderBoxes; ++i) {
        HWND box = GetDlgItem(view, ViewFirstHeaderBox + i);
        ASSERT_NE(box, nullptr) << i;
        EXPECT_EQ(GetWindowLongA(box, GWL_STYLE) & 0x800, 0x800);
    }
    EXPECT_EQ(GetDlgItem(view, ViewFirstHeaderBox + 5), nullptr);

    HWND tabs = doc->viewerPages->tabControl;
    ASSERT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    char title[32];
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = title;
    item.cchTextMax = sizeof title;
    SendMessageA(tabs, TCM_GETITEMA, 2, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(title, "Locations");
    // Only the first page window exists until another tab is chosen.
    EXPECT_NE(doc->viewerPages->pageWindows[0], nullptr);
    EXPECT_EQ(doc->viewerPages->pageWindows[1], nullptr);
    EXPECT_TRUE(SaveWindowPng(view, ScreenshotFolder() + "viewer_view_window.png"));

    // The window keeps its size: no sizing frame, and its limits are 800 x 600.
    EXPECT_EQ(GetWindowLongA(view, GWL_STYLE) & WS_THICKFRAME, 0);
    SetWindowPos(view, nullptr, 0, 0, 1000, 900, SWP_NOMOVE | SWP_NOZORDER);
    RECT size;
    GetWindowRect(view, &size);
    EXPECT_LE(size.right - size.left, 800);
    EXPECT_LE(size.bottom - size.top, 600);

    SelectTab(view, *doc, 1);
    HWND notes = doc->viewerPages->pageWindows[1];
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(IsWindowVisible(notes));
    EXPECT_FALSE(IsWindowVisible(doc->viewerPages->pageWindows[0]));
    EXPECT_TRUE(SaveWindowPng(view, ScreenshotFolder() + "viewer_page_window_texts.png"));
    SelectTab(view, *doc, 2);
    EXPECT_TRUE(SaveWindowPng(view, ScreenshotFolder() + "viewer_page_window_tables.png"));

    Click(view, ViewCloseButton);
    EXPECT_FALSE(IsWindow(view));
    EXPECT_TRUE(deleted);
}

INSTANTIATE_TEST_SUITE_P(Db, ReportViewTest, KorvelDatabases(), KorvelDatabaseName);

// The tests below need no database: the company's absence is told once, when the window opens.
class ViewWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(RegisterViewerClasses(Module()), 1); }
    TTestPrinter printer;
    ScriptedMessageBoxes boxes;
};

TEST_F(ViewWindowTest, TheDocumentIsDeletedHoweverTheWindowGoes) {
    const struct {
        const char* how;
        void (*close)(HWND view, HWND owner);
    } ways[] = {
        {"Close button", [](HWND view, HWND) { Click(view, ViewCloseButton); }},
        {"WM_CLOSE", [](HWND view, HWND) { SendMessageA(view, WM_CLOSE, 0, 0); }},
        {"DestroyWindow", [](HWND view, HWND) { DestroyWindow(view); }},
        {"its owner destroyed", [](HWND, HWND owner) { DestroyWindow(owner); }},
    };
    for (const auto& way : ways) {
        HWND owner = CreateWindowExA(0, "STATIC", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                     nullptr, Module(), nullptr);
        bool deleted = false;
        auto* doc = new TTrackedDocument("Closing", &deleted);
        FillStockDocument(*doc);
        HWND view = doc->Show(owner);
        ASSERT_NE(view, nullptr) << way.how;
        // A preview open over the view goes with it, never painting a deleted document.
        Click(view, ViewPreviewButton);
        HWND preview = PreviewWindow();
        ASSERT_TRUE(IsWindow(preview)) << way.how;
        way.close(view, owner);
        EXPECT_FALSE(IsWindow(view)) << way.how;
        EXPECT_FALSE(IsWindow(preview)) << way.how;
        EXPECT_TRUE(deleted) << way.how;
        if (IsWindow(owner))
            DestroyWindow(owner);
    }
}

TEST_F(ViewWindowTest, WithoutAPrinterNoWindowOpensAndTheDocumentStaysTheCallers) {
    SetViewerPrintDialog(nullptr);
    bool deleted = false;
    auto* doc = new TTrackedDocument("No printer", &deleted);
    FillStockDocument(*doc);
    EXPECT_EQ(doc->Show(nullptr), nullptr);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown()[0].Caption, "Common Dialog Error!");
    EXPECT_EQ(ThreadWindow("RL_ReportViewWindow"), nullptr);
    EXPECT_FALSE(deleted);
    delete doc;
}

TEST_F(ViewWindowTest, ADocumentOfMorePagesThanThePageSetHoldsOpensItsFirstTwenty) {
    auto* doc = new TReportDocument("Long");
    for (int i = 0; i < 25; ++i) {
        TDocPage* page = doc->AddPage(new TDocPage(("Sheet " + std::to_string(i + 1)).c_str()));
        page->AddBody(new TDocText("Page %d", i + 1));
    }
    HWND view = doc->Show(nullptr);
    ASSERT_NE(view, nullptr);
    HWND tabs = doc->viewerPages->tabControl;
    EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), TViewerPages::MaxPages);
    SelectTab(view, *doc, 19);
    EXPECT_NE(doc->viewerPages->pageWindows[19], nullptr);
    // An index past the set reaches no window and writes nothing.
    SelectTab(view, *doc, 24);
    EXPECT_EQ(doc->viewerPages->EnsurePageWindow(24), nullptr);
    SendMessageA(view, WM_SIZE, 0, MAKELPARAM(780, 540));
    DestroyWindow(view);
}

TEST_F(ViewWindowTest, ATablePageShowsAsOneListAndATextPageAsItsElements) {
    auto* doc = new TReportDocument("Pages");
    FillStockDocument(*doc);
    HWND view = doc->Show(nullptr);
    ASSERT_NE(view, nullptr);

    // Summary: the text before the table is not shown; the table is a list with its heading row as titles.
    HWND summary = PageChild(*doc, 0);
    ASSERT_NE(summary, nullptr);
    char className[32];
    GetClassNameA(summary, className, sizeof className);
    EXPECT_STREQ(className, "SysListView32");
    EXPECT_EQ(ListColumns(summary), 3);
    EXPECT_EQ(ListItems(summary), 3);
    EXPECT_EQ(ListText(summary, 1, 0), "Wheat \"AH\"");
    EXPECT_EQ(ListText(summary, 2, 1), "Shed 3") << "cells show as plain text";
    LVCOLUMNA column{};
    char heading[32];
    column.mask = LVCF_TEXT;
    column.pszText = heading;
    column.cchTextMax = sizeof heading;
    SendMessageA(summary, LVM_GETCOLUMNA, 2, reinterpret_cast<LPARAM>(&column));
    EXPECT_STREQ(heading, "Quantity");

    SelectTab(view, *doc, 1);
    HWND notes = PageChild(*doc, 1);
    ASSERT_NE(notes, nullptr);
    GetClassNameA(notes, className, sizeof className);
    EXPECT_STREQ(className, "RL_ReportElement");

    // Locations: two tables in one list under the first table's headings; the spanning cell leaves two
    // empty columns and the next cell lands in the fourth.
    SelectTab(view, *doc, 2);
    HWND locations = PageChild(*doc, 2);
    ASSERT_NE(locations, nullptr);
    EXPECT_EQ(ListColumns(locations), 4);
    EXPECT_EQ(ListItems(locations), 3);
    EXPECT_EQ(ListText(locations, 0, 0), "Silo 4 (out of service)");
    EXPECT_EQ(ListText(locations, 0, 1), "");
    EXPECT_EQ(ListText(locations, 0, 2), "");
    EXPECT_EQ(ListText(locations, 0, 3), "yes");
    EXPECT_EQ(ListText(locations, 2, 0), "Shed A");
    EXPECT_EQ(ListText(locations, 2, 1), "Bagged");
    DestroyWindow(view);
}

// The alignment codes mean the same in a list's columns as in the text layout: 2 centre, 3 right.
TEST_F(ViewWindowTest, HeadingAlignmentGivesTheColumnsAlignment) {
    auto* doc = new TReportDocument("Aligned");
    const struct {
        const char* style;
        int alignment;
        int format;
    } cases[] = {{"left", 0, LVCFMT_LEFT},
                 {"centre", DocAlignCentre, LVCFMT_CENTER},
                 {"right", DocAlignRight, LVCFMT_RIGHT},
                 {"other", 7, LVCFMT_LEFT}};
    TDocPage* page = doc->AddPage(new TDocPage("Aligned"));
    auto* table = new TDocTable(0, 1);
    auto* heading = new TDocRow;
    heading->AddCell(new TDocCell("first"));
    for (const auto& c : cases) {
        TDocStyle style(c.style);
        style.alignment = c.alignment;
        doc->styleTable.Add(style);
        TDocCell* cell = heading->AddCell(new TDocCell("%s", c.style));
        cell->SetName(c.style);
    }
    table->AddHeadingRow(heading);
    auto* row = new TDocRow;
    row->AddCell(new TDocCell("x"));
    table->AddRow(row);
    page->AddBody(table);
    HWND view = doc->Show(nullptr);
    ASSERT_NE(view, nullptr);
    HWND list = PageChild(*doc, 0);
    ASSERT_NE(list, nullptr);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_FMT | LVCF_WIDTH;
        SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(i + 1), reinterpret_cast<LPARAM>(&column));
        EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, cases[i].format) << cases[i].style;
        EXPECT_GT(column.cx, 15) << "a heading with text is wider than the padding alone";
    }
    DestroyWindow(view);
}

// A column is as wide as its heading cell measures plus 15 pixels; a cell without a measure takes the
// list's own measure of its text; a column without a heading cell is 80 pixels wide.
TEST_F(ViewWindowTest, ColumnsAreTheirHeadingCellsWidthAndFifteenPixels) {
    auto* doc = new TReportDocument("Widths");
    TDocPage* page = doc->AddPage(new TDocPage("Widths"));
    auto* table = new TDocTable(0, 1);
    auto* heading = new TDocRow;
    TDocCell* cells[] = {heading->AddCell(new TDocCell("Qty")),
                         heading->AddCell(new TDocCell("Raw material description")),
                         heading->AddCell(new TDocCell(""))};
    table->AddHeadingRow(heading);
    auto* row = new TDocRow;
    for (const char* text : {"12", "Barley, feed grade, from the northern silos", "", "extra"})
        row->AddCell(new TDocCell("%s", text));
    table->AddRow(row);
    page->AddBody(table);
    HWND view = doc->Show(nullptr);
    ASSERT_NE(view, nullptr);
    HWND list = PageChild(*doc, 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(ListColumns(list), 4);

    // The same measure on the page window's DC, as the window took it.
    HWND window = GetParent(list);
    HDC dc = GetDC(window);
    HDC previous = doc->drawingDC;
    doc->drawingDC = dc;
    int expected[4];
    for (int i = 0; i < 3; ++i)
        expected[i] = cells[i]->GetWidth(dc, 100, TRUE) + 15;
    doc->fontCache.Refresh();
    doc->drawingDC = previous;
    ReleaseDC(window, dc);
    expected[3] = 80;
    EXPECT_GT(expected[1], expected[0] + 40) << "the longer heading measures wider";
    EXPECT_EQ(expected[2], 15) << "an empty heading has no measure";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0), expected[i]) << "column " << i;
    DestroyWindow(view);
}

} // namespace
