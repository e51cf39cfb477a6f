// The viewer's window classes, element windows and the document's log window, as real windows.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "dialog_layout.h"
#include "test_env.h"
#include "docfixture_win.h"
#include "doctable.h"
#include "doctext.h"
#include "programicon_win.h"
#include "viewerclasses.h"
#include "viewerwindows.h"

namespace {

// The running test program itself, so classes registered here are looked up under the same
// instance.
HINSTANCE Module() {
    return GetModuleHandleA(nullptr);
}

class ViewerWindowsTest : public ::testing::Test {
protected:
    // Runs before each test; only the first call in the process registers anything, the later ones
    // return 1 at once.
    void SetUp() override { ASSERT_EQ(RegisterViewerClasses(Module()), 1); }
};

TEST_F(ViewerWindowsTest, SixClassesAreRegisteredOnceWithTheirProcedures) {
    EXPECT_EQ(RegisterViewerClasses(Module()), 1) << "a later notification finds them registered";
    WNDCLASSA info{};
    for (const char* name : {"RL_ReportViewWindow", "RL_ReportSubWindow", "RL_PrintPreview",
                             "RL_ReportHeader", "RL_ReportElement", "DocOutputWindow"})
        EXPECT_TRUE(GetClassInfoA(Module(), name, &info)) << name;
    EXPECT_FALSE(GetClassInfoA(Module(), "ReportLib", &info));

    WNDCLASSA staticClass{};
    // A null instance asks for the system's own STATIC class, the source from which the
    // superclasses copy their style and cursor.
    ASSERT_TRUE(GetClassInfoA(nullptr, "STATIC", &staticClass));
    ASSERT_TRUE(GetClassInfoA(Module(), "RL_ReportElement", &info));
    EXPECT_EQ(info.lpfnWndProc, ReportElementWndProc);
    EXPECT_EQ(info.style, staticClass.style);
    ASSERT_TRUE(GetClassInfoA(Module(), "RL_ReportHeader", &info));
    EXPECT_EQ(info.lpfnWndProc, ReportHeaderWndProc);
    ASSERT_TRUE(GetClassInfoA(Module(), "DocOutputWindow", &info));
    EXPECT_EQ(info.lpfnWndProc, DocOutputWndProc);
    // The log window keeps the cursor copied from STATIC, while the view window's class is given
    // the arrow explicitly.
    EXPECT_EQ(info.hCursor, staticClass.hCursor);
    ASSERT_TRUE(GetClassInfoA(Module(), "RL_ReportViewWindow", &info));
    EXPECT_EQ(info.hCursor, LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(info.lpfnWndProc, ReportViewWndProc);
    ASSERT_TRUE(GetClassInfoA(Module(), "RL_ReportSubWindow", &info));
    EXPECT_EQ(info.lpfnWndProc, ReportSubWndProc);
    ASSERT_TRUE(GetClassInfoA(Module(), "RL_PrintPreview", &info));
    EXPECT_EQ(info.lpfnWndProc, PrintPreviewWndProc);
}

// The viewer's top-level windows (view window, print preview, log window) carry the program's icon.
TEST_F(ViewerWindowsTest, TheTopLevelWindowsCarryTheProgramsIcon) {
    ASSERT_NE(ProgramIcon(false), nullptr) << "the module has no APPICON";
    WNDCLASSA info{};
    for (const char* name : {"RL_ReportViewWindow", "RL_PrintPreview", "DocOutputWindow"}) {
        ASSERT_TRUE(GetClassInfoA(Module(), name, &info)) << name;
        // Handles are compared, not pictures, so this also needs ProgramIcon to give the same
        // handle on each call.
        EXPECT_EQ(info.hIcon, ProgramIcon(false)) << name;
    }
    TReportDocument doc("Logging");
    // Logging the first line makes the log window; the class icon is then read through a real
    // window rather than from the class description.
    doc.LogLine(nullptr, "%s", "A line");
    ASSERT_TRUE(IsWindow(doc.logWindow));
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrA(doc.logWindow, GCLP_HICON)), ProgramIcon(false));
}

// Nothing here calls RegisterViewerClasses: finding the classes under the library's own handle
// shows that loading alone registered them.
TEST(ReportDllViewerClasses, LoadingTheLibraryRegistersTheViewersClasses) {
    if (EnvValue("KORVEL_BUILD_DIR").empty())
        GTEST_SKIP() << "KORVEL_BUILD_DIR is not set (run through ./korvel test)";
    HMODULE dll =
        LoadLibraryA((UnixToWindowsPath(EnvValue("KORVEL_BUILD_DIR")) + "\\reportlib\\report.dll").c_str());
    ASSERT_NE(dll, nullptr) << "error " << GetLastError();
    WNDCLASSA info{};
    for (const char* name : {"RL_ReportViewWindow", "RL_ReportSubWindow", "RL_PrintPreview",
                             "RL_ReportHeader", "RL_ReportElement", "DocOutputWindow"}) {
        EXPECT_TRUE(GetClassInfoA(dll, name, &info)) << name;
        EXPECT_NE(info.lpfnWndProc, nullptr) << name;
    }
    EXPECT_FALSE(GetClassInfoA(dll, "ReportLib", &info));
    // The library's pictures and the output dialog are its own resources.
    for (int bitmap = 107; bitmap <= 111; ++bitmap)
        EXPECT_NE(FindResourceA(dll, MAKEINTRESOURCEA(bitmap), reinterpret_cast<LPCSTR>(RT_BITMAP)), nullptr)
            << bitmap;
    EXPECT_NE(FindResourceA(dll, "OUTPUTRECORDS", reinterpret_cast<LPCSTR>(RT_DIALOG)), nullptr);
    // Its windows carry the program's icon also where the program holding the library has none.
    EXPECT_NE(FindResourceA(dll, "APPICON", reinterpret_cast<LPCSTR>(RT_GROUP_ICON)), nullptr);
    ASSERT_TRUE(GetClassInfoA(dll, "RL_ReportViewWindow", &info));
    EXPECT_NE(info.hIcon, nullptr);
    FreeLibrary(dll);
    // Classes a library registered outlive its unloading: loading it again must still succeed.
    HMODULE again =
        LoadLibraryA((UnixToWindowsPath(EnvValue("KORVEL_BUILD_DIR")) + "\\reportlib\\report.dll").c_str());
    // The reloaded library starts with its `registered` flag false. If it comes back at the same
    // handle, RegisterClassA meets the old class and fails with ERROR_CLASS_ALREADY_EXISTS, and
    // Register must then replace that class for the load to succeed.
    EXPECT_NE(again, nullptr) << "error " << GetLastError();
    if (again)
        FreeLibrary(again);
}

// Dark pixels of the window's client area after a synchronous repaint.
int DarkPixels(HWND window) {
    // RDW_UPDATENOW has the erase and paint done before the call returns, so the copy below does
    // not catch an older picture.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client;
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height of the
    // canvas.
    TBitmapCanvas canvas(client.right, client.bottom);
    HDC dc = GetDC(window);
    BitBlt(canvas.dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    return canvas.DarkPixels(client);
}

// Two pages hold the same two texts, one with a table between them. Equal pixel counts show that
// the table is neither drawn nor has its cell's text painted.
TEST_F(ViewerWindowsTest, AnElementWindowPaintsThePagesTextsOnly) {
    TReportDocument doc("Elements");
    SetUpLetterDocument(doc);
    TDocPage* textOnly = doc.AddPage(new TDocPage("Text"));
    textOnly->AddBody(new TDocText("<b>Stock on hand</b>"));
    textOnly->AddBody(new TDocText("Barley, wheat and oats"));
    TDocPage* withTable = doc.AddPage(new TDocPage("Table"));
    withTable->AddBody(new TDocText("<b>Stock on hand</b>"));
    auto* table = new TDocTable(0, 1);
    auto* row = new TDocRow;
    row->AddCell(new TDocCell("A cell that must not show"));
    table->AddRow(row);
    withTable->AddBody(table);
    withTable->AddBody(new TDocText("Barley, wheat and oats"));

    HWND frame = CreateWindowExA(0, "STATIC", "Elements", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 200,
                                 nullptr, nullptr, Module(), nullptr);
    ASSERT_NE(frame, nullptr);
    // The page passed as the creation parameter is stored in the window's user data during
    // WM_CREATE, where painting later finds it.
    HWND first = CreateWindowExA(0, "RL_ReportElement", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 80, frame,
                                 nullptr, Module(), textOnly);
    HWND second = CreateWindowExA(0, "RL_ReportElement", "", WS_CHILD | WS_VISIBLE, 0, 90, 400, 80, frame,
                                  nullptr, Module(), withTable);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<TDocPage*>(GetWindowLongPtrA(first, GWLP_USERDATA)), textOnly);
    const int withoutTable = DarkPixels(first);
    // Without this lower bound two blank windows would also count as equal.
    EXPECT_GT(withoutTable, 50);
    EXPECT_EQ(DarkPixels(second), withoutTable);
    EXPECT_TRUE(SaveWindowPng(frame, ScreenshotFolder() + "viewer_element_windows.png"));

    // Without an item the window paints nothing but its white background.
    HWND empty = CreateWindowExA(0, "RL_ReportElement", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, frame,
                                 nullptr, Module(), nullptr);
    EXPECT_EQ(DarkPixels(empty), 0);
    // The element windows hold plain pointers to the pages, so they are destroyed before the
    // document leaves scope.
    DestroyWindow(frame);
}

TEST_F(ViewerWindowsTest, TheLogWindowShowsTheNewestLinesThatFitOldestAtTheTop) {
    // 100 lines, one of them written: where it shows tells which lines the window shows.
    for (int marked : {100, 0, -1}) {
        // A new document for each round starts the log from no lines, so line numbers and slots
        // can be worked out afresh.
        TReportDocument doc("Logging");
        doc.LogLine(nullptr, "%s", "");
        ASSERT_TRUE(IsWindow(doc.logWindow));
        RECT client;
        GetClientRect(doc.logWindow, &client);
        HDC dc = GetDC(doc.logWindow);
        // The log's rows are measured with 8 point Verdana: at 96 pixels per inch 96 * 8 / 72
        // gives 10, negated to ask for character height. If the window drew in another font, the
        // strips below would not line up with its lines.
        HFONT font = CreateFontA(-(GetDeviceCaps(dc, LOGPIXELSY) * 8 / 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0,
                                 0, 0, 0, "Verdana");
        HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        // A font must not be deleted while it is selected into a device context, so the previous
        // one goes back first.
        SelectObject(dc, previous);
        DeleteObject(font);
        ReleaseDC(doc.logWindow, dc);
        // Counts whole lines only: a client height of 300 with lines of 14 gives 21, and the 6
        // pixels left over belong to no slot.
        const int height = metrics.tmHeight, fits = height > 0 ? client.bottom / height : 0;
        ASSERT_GT(fits, 2);
        // With room for all 100 lines none would be pushed out, and the case of a line that no
        // longer shows could not be tested.
        ASSERT_LT(fits, 100);
        // marked 0: the oldest line that still shows; -1: the newest line that no longer does.
        const int line = marked > 0 ? marked : 100 - fits + 1 + marked;
        for (int i = 2; i <= 100; ++i)
            doc.LogLine(nullptr, "%s", i == line ? "WWWWWWWWWW" : "");
        const int slot = line - 1 - (100 - fits);
        for (int s = 0; s < fits; ++s) {
            const RECT row{0, s * height, client.right, (s + 1) * height};
            // Checks both ways: the marked row must have dark pixels and the other rows must have
            // none.
            EXPECT_EQ(DarkClientPixels(doc.logWindow, row) > 0, s == slot)
                << "line " << line << " slot " << s;
        }
        // The whole client area also covers the strip below the last full row, where a misplaced
        // line would escape the check by slots.
        EXPECT_EQ(DarkClientPixels(doc.logWindow, client) > 0, slot >= 0) << "line " << line;
    }
}

TEST_F(ViewerWindowsTest, TheLogWindowShowsEveryLineAndComesBackAfterItWasClosed) {
    TReportDocument doc("Logging");
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(doc.LogLine(nullptr, "Line %d of the run", i),
                  static_cast<int>(std::string("Line  of the run").size() + std::to_string(i).size()));
    ASSERT_TRUE(IsWindow(doc.logWindow));
    char caption[64];
    GetWindowTextA(doc.logWindow, caption, sizeof caption);
    EXPECT_STREQ(caption, "Report Output Window");
    EXPECT_EQ(doc.logLines.Count(), 30);
    EXPECT_TRUE(doc.PumpMessages());
    EXPECT_TRUE(SaveWindowPng(doc.logWindow, ScreenshotFolder() + "viewer_log_window.png"));

    // The close is only posted, so it takes effect inside PumpMessages, whose false result reports
    // that the log window is gone.
    PostMessageA(doc.logWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(doc.PumpMessages());
    HWND closed = doc.logWindow;
    EXPECT_FALSE(IsWindow(closed));

    const std::string longLine(9000, 'x');
    EXPECT_EQ(doc.LogLine(nullptr, "%s", longLine.c_str()), 9000);
    // The stored line is cut at 8191 characters, although the returned length is that of the full
    // text, 9000.
    EXPECT_EQ(doc.logLines.Tail()->Value().size(), 8191u);
    EXPECT_TRUE(IsWindow(doc.logWindow));
    // The 30 lines from before the close are kept, and the new one makes 31; logging it also made
    // a new window.
    EXPECT_EQ(doc.logLines.Count(), 31);
    EXPECT_TRUE(doc.PumpMessages());
}

} // namespace

namespace {
// The library's own dialog resources: nothing clipped or covered; pictures as dialog-<name>.png.
TEST(ViewerDialogResources, NoControlIsCoveredOrOutsideItsDialog) {
    int checked = 0;
    EXPECT_EQ(CheckDialogResources(GetModuleHandleA(nullptr), "dialog-", &checked), "");
    // A module linked without dialogs would also give an empty string; at least one must really
    // have been examined.
    EXPECT_GE(checked, 1);
}
} // namespace
