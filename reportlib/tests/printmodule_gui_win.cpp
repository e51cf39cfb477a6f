// The print module, printing into an enhanced metafile in place of a printer: the fonts and positions of
// the drawn text at two printer resolutions, pages, a refused page, the printing box's Cancel, the
// module's own refusals, and the view mode's output window.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "capture.h"
#include "metafile_printer.h"
#include "printmodule.h"
#include "report_fixture.h"
#include "scriptedrun.h"
#include "seam_recorders.h"
#include "test_env.h"

using namespace report;

namespace {

// Prints into a metafile for one test, for an owner window of its own.
class PrintModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureReportClasses();
        owner_ = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override { DestroyWindow(owner_); }
    TMetafilePrinter printer_;
    HWND owner_ = nullptr;
};

TEST_F(PrintModuleTest, TextIsSizedInPointsForThePrinterAndPlacedLineByLine) {
    std::vector<TDrawnText> texts[2];
    const int dpis[2] = {300, 600};
    for (int i = 0; i < 2; ++i) {
        printer_.Dpi = dpis[i];
        printer_.PagesEnded = 0;
        printer_.Ended = false;
        ASSERT_EQ(OpenPrintJob(owner_, "Docket", 0, 0), -1);
        EXPECT_FALSE(IsWindowEnabled(owner_));  // the owner waits while the document prints
        PrintSetFontSize(owner_, 16);
        PrintText(owner_, "DOCKET 1", 1);
        PrintText(owner_, "AB", 0);
        PrintText(owner_, "CD", 1);
        EXPECT_EQ(FindPrintJob(owner_)->X, 0);
        EXPECT_EQ(PrintNewPage(owner_), -1);
        EXPECT_EQ(FindPrintJob(owner_)->Y, 0);
        EXPECT_EQ(FindPrintJob(owner_)->PageCount, 1);
        PrintSetTextStyle(owner_, 1);
        PrintText(owner_, "P2", 1);
        EXPECT_EQ(ClosePrintJob(owner_), -1);
        EXPECT_TRUE(IsWindowEnabled(owner_));
        EXPECT_EQ(printer_.PagesEnded, 2);
        EXPECT_TRUE(printer_.Ended);
        texts[i] = DrawnTexts(printer_.Drawn);
        ASSERT_EQ(texts[i].size(), 4u) << dpis[i];
        const TDrawnText &docket = texts[i][0], &ab = texts[i][1], &cd = texts[i][2], &p2 = texts[i][3];
        // 16 points: a cell 16 points high and 8 wide, in the printer's dots.
        EXPECT_EQ(docket.Font.lfHeight, MulDiv(16, dpis[i], 72));
        EXPECT_EQ(docket.Font.lfWidth, MulDiv(16, dpis[i], 144));
        EXPECT_EQ(std::wstring(docket.Font.lfFaceName), L"Courier New");
        EXPECT_EQ(docket.Font.lfWeight, 0);
        EXPECT_EQ(docket.Text, "DOCKET 1");
        EXPECT_EQ(docket.X, 0);
        EXPECT_EQ(docket.Y, 0);
        EXPECT_EQ(ab.X, 0);
        EXPECT_GT(ab.Y, 0);  // the next line
        EXPECT_GT(cd.X, 0);  // beside "AB" on the same line
        EXPECT_EQ(cd.Y, ab.Y);
        EXPECT_EQ(p2.X, 0);  // a new page starts at the top
        EXPECT_EQ(p2.Y, 0);
        // Style bit 0: bold, italic and underlined at once.
        EXPECT_EQ(p2.Font.lfWeight, 700);
        EXPECT_TRUE(p2.Font.lfItalic);
        EXPECT_TRUE(p2.Font.lfUnderline);
    }
    // The same docket on both printers: twice the dots at twice the resolution (up to rounding).
    EXPECT_NEAR(texts[1][0].Font.lfHeight, 2 * texts[0][0].Font.lfHeight, 1);
}

TEST_F(PrintModuleTest, ARefusedPageEndsTheJobAndCloseReportsIt) {
    printer_.RefusePage = 1;
    ASSERT_EQ(OpenPrintJob(owner_, "Docket", 0, 0), -1);
    PrintText(owner_, "first", 1);
    EXPECT_EQ(PrintNewPage(owner_), 0);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_TRUE(printer_.Aborted);
    PrintText(owner_, "never drawn", 1);
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(ClosePrintJob(owner_), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Print task has already been ended!");
    for (const TDrawnText& text : DrawnTexts(printer_.Drawn))
        EXPECT_NE(text.Text, "never drawn");
}

TEST_F(PrintModuleTest, ThePrintingBoxCancelStopsTheJob) {
    ASSERT_EQ(OpenPrintJob(owner_, "Docket", 0, 0), -1);
    HWND box = FindPrintJob(owner_)->PrintingBox;
    ASSERT_NE(box, nullptr);
    char title[64] = "", page[64] = "";
    GetWindowTextA(box, title, sizeof title);
    GetDlgItemTextA(box, 101, page, sizeof page);
    EXPECT_STREQ(title, "Printing...");
    EXPECT_STREQ(page, "Page 1");
    SaveWindowPng(box, ScreenshotPath("printing-box.png"));
    PrintText(owner_, "before", 1);
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_FALSE(IsWindow(box));
    PrintText(owner_, "after", 1);
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(ClosePrintJob(owner_), 0);  // not printed: the caller must not count it
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(printer_.Aborted);
    std::vector<TDrawnText> texts = DrawnTexts(printer_.Drawn);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "before");
}

TEST_F(PrintModuleTest, OpeningTwiceOrClosingNothingIsRefused) {
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(ClosePrintJob(owner_), 0);
    ASSERT_EQ(OpenPrintJob(owner_, "Docket", 0, 0), -1);
    // A second owner of the same instance shares the job.
    HWND second = CreateWindowExA(0, "STATIC", "second", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(OpenPrintJob(second, "Other", 0, 0), 0);
    DestroyWindow(second);
    PrintText(owner_, "still printing", 1);
    EXPECT_EQ(ClosePrintJob(owner_), -1);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Print task has already been ended!");
    EXPECT_EQ(boxes.Shown()[1].Text, "Print task has already been started!");
    EXPECT_EQ(boxes.Shown()[1].Caption, "Print and View Library");
    EXPECT_EQ(DrawnTexts(printer_.Drawn).size(), 1u);
}

TEST(PrintModule, DefaultPrinterEntryGivesDeviceDriverAndPort) {
    const struct {
        const char* Entry;
        const char* Device;
        const char* Driver;
        const char* Port;
    } cases[] = {
        {"Laser 5, winspool, LPT1:", "Laser 5", "winspool", "LPT1:"},
        {"Docket,winspool,Ne00:", "Docket", "winspool", "Ne00:"},
        {"", "", "", ""},
        {"Only", "Only", "", ""},
    };
    for (const auto& c : cases) {
        char device[64], driver[64], port[64];
        ParsePrinterEntry(c.Entry, device, driver, port, sizeof device);
        EXPECT_STREQ(device, c.Device) << c.Entry;
        EXPECT_STREQ(driver, c.Driver) << c.Entry;
        EXPECT_STREQ(port, c.Port) << c.Entry;
    }
}

TEST(PrintModule, APrintMetafileFromTheEnvironmentKeepsEachJobAsDrawn) {
    EnsureReportClasses();
    HWND owner = CreateWindowExA(0, "STATIC", "file owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    const std::string path = MakeTestDir("printfile") + "\\printed.emf";
    _putenv("KORVEL_PRINT_METAFILE=");
    ScriptedRun = true;
    EXPECT_FALSE(UsePrintMetafileFromEnvironment());  // unset: the real printer stays
    _putenv(("KORVEL_PRINT_METAFILE=" + path).c_str());
    // A clerk's environment alone prints nothing into a file (a docket so "printed" is stamped printed).
    ScriptedRun = false;
    EXPECT_FALSE(UsePrintMetafileFromEnvironment());
    ScriptedRun = true;
    ASSERT_TRUE(UsePrintMetafileFromEnvironment());
    const std::vector<std::vector<std::string>> jobs = {
        {"Docket 1001", "Layer Mash   40", "<page>", "signed"}, {"Docket 1002"}};
    for (const auto& lines : jobs) {
        ASSERT_EQ(OpenPrintJob(owner, "Printing Delivery Docket Details", 0, 0), -1);
        PrintSetFontSize(owner, 16);
        for (const std::string& line : lines)
            if (line == "<page>")
                EXPECT_EQ(PrintNewPage(owner), -1);
            else
                PrintText(owner, line.c_str(), 1);
        EXPECT_EQ(ClosePrintJob(owner), -1);
        // The file holds this job's pages as drawn, in points of the screen: a later job replaces it.
        HENHMETAFILE file = GetEnhMetaFileA(path.c_str());
        ASSERT_NE(file, nullptr) << path;
        EXPECT_EQ(PrintedLines(file), lines);
        std::vector<TDrawnText> texts = DrawnTexts(file);
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(texts[0].Font.lfHeight, MulDiv(16, GetDeviceCaps(screen, LOGPIXELSY), 72));
        ReleaseDC(nullptr, screen);
        DeleteEnhMetaFile(file);
    }
    // A file that cannot be made is a printer that cannot be reached: the job is refused.
    UsePrintMetafile((MakeTestDir("printfile") + "\\no such folder\\printed.emf").c_str());
    EXPECT_EQ(OpenPrintJob(owner, "Printing Delivery Docket Details", 0, 0), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    _putenv("KORVEL_PRINT_METAFILE=");
    ScriptedRun = false;
    SetPrinterCalls(nullptr);
    DestroyWindow(owner);
}

TEST(PrintModule, ViewModeKeepsPagesInItsOutputWindow) {
    EnsureReportClasses();
    HWND owner = CreateWindowExA(0, "STATIC", "viewer owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_EQ(OpenPrintJob(owner, "Preview", 1, 0), -1);
    TPrintJob* job = FindPrintJob(owner);
    ASSERT_NE(job->ViewWindow, nullptr);
    char title[64] = "";
    GetWindowTextA(job->ViewWindow, title, sizeof title);
    EXPECT_STREQ(title, "Report Output");
    PrintSetFontSize(owner, 16);
    PrintText(owner, "Delivery Docket 1001", 1);
    PrintText(owner, "Layer Mash   40 x 25kg", 1);
    PrintNewPage(owner);
    PrintText(owner, "Page two", 1);
    EXPECT_EQ(ClosePrintJob(owner), -1);
    EXPECT_EQ(job->PageCount, 2);
    ASSERT_NE(job->Pages[0], nullptr);
    std::vector<TDrawnText> first = DrawnTexts(job->Pages[0]);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].Font.lfHeight, 16);  // screen scale: 16 high, 8 wide
    EXPECT_EQ(first[0].Font.lfWidth, 8);
    UpdateWindow(job->ViewWindow);
    SaveWindowPng(job->ViewWindow, ScreenshotPath("print-view.png"));
    HWND window = job->ViewWindow;
    DestroyWindow(window);  // the user closes it: its pages go with it
    EXPECT_EQ(job->Pages[0], nullptr);
    DestroyWindow(owner);
}

}  // namespace
