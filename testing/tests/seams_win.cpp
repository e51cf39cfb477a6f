// The seams answer from tests, and the dialog driver fills and closes real modal dialogs.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "capture.h"
#include "dialog_driver.h"
#include "seam_recorders.h"
#include "test_env.h"

namespace {

// The first box takes the queued IDYES; the second finds the queue empty and gets the
// constructor's IDCANCEL.
TEST(Seams, MessageBoxIsAnsweredFromTheScriptAndRecorded) {
    ScriptedMessageBoxes boxes(IDCANCEL);
    boxes.Answer(IDYES);
    EXPECT_EQ(AppMessageBox(nullptr, "Store changes?", "Orders", MB_YESNO), IDYES);
    EXPECT_EQ(AppMessageBox(nullptr, "Second", "Orders", MB_OKCANCEL), IDCANCEL);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Store changes?");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Orders");
    EXPECT_EQ(boxes.Shown()[0].Type, static_cast<unsigned>(MB_YESNO));
}

// Each replacement lives in a block of its own, so the two FatalExitRecorder objects never exist
// together.
TEST(Seams, ShellOpenClockAndFatalExitAreReplaceable) {
    {
        ShellOpenRecorder shell;
        EXPECT_TRUE(AppShellOpen(nullptr, "C:\\reports\\stock.html"));
        ASSERT_EQ(shell.Opened().size(), 1u);
        EXPECT_EQ(shell.Opened()[0], "C:\\reports\\stock.html");
    }
    {
        FixedClock clock(2011, 12, 23, 14, 5, 9);
        TAppTime now{};
        AppLocalTime(&now);
        EXPECT_EQ(now.Year, 2011);
        EXPECT_EQ(now.Day, 23);
        EXPECT_EQ(now.Second, 9);
        // The weekday is not passed to FixedClock, so it has to follow from the date; Sunday
        // counts as 0.
        EXPECT_EQ(now.DayOfWeek, 5);  // a Friday
    }
    {
        FatalExitRecorder fatal(false);
        AppFatalExit(1);
        EXPECT_EQ(fatal.Count(), 1);
        EXPECT_EQ(fatal.LastCode(), 1);
    }
    {
        // With true the recorder throws instead of returning, so code after a fatal exit does not
        // run on.
        FatalExitRecorder fatal(true);
        bool caught = false;
        try {
            AppFatalExit(3);
        } catch (const FatalExitCaught& e) {
            caught = e.ExitCode == 3;
        }
        EXPECT_TRUE(caught);
    }
}

// A small in-memory dialog: an edit (id 100), OK and Cancel.
std::vector<WORD> BuildTemplate() {
    std::vector<WORD> t;
    auto dword = [&](DWORD v) {
        // The low word goes first, as a DWORD lies in memory on Windows.
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    auto text = [&](const char* s) {
        // Going through unsigned char prevents sign extension: 0xFC stays 0x00FC instead of
        // becoming 0xFFFC.
        for (; *s; ++s) t.push_back(static_cast<WORD>(static_cast<unsigned char>(*s)));
        t.push_back(0);
    };
    dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    dword(0);
    // Must equal the number of entries in items below.
    t.push_back(3);  // items
    t.insert(t.end(), {10, 10, 180, 60});
    t.push_back(0);  // menu
    t.push_back(0);  // class
    text("Driven");
    // Point size and face are part of the header only because the style has DS_SETFONT.
    t.push_back(8);
    text("MS Shell Dlg");
    struct Item {
        DWORD style;
        short x, y, cx, cy;
        WORD id;
        WORD cls;
        const char* title;
    } items[] = {{WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 5, 5, 170, 12, 100, 0x0081, ""},
                 {WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 40, 30, 50, 14, IDOK, 0x0080, "OK"},
                 {WS_CHILD | WS_VISIBLE, 100, 30, 50, 14, IDCANCEL, 0x0080, "Cancel"}};
    // The header fills 32 words, so the first item needs no padding. That item takes 13 and ends
    // at 45, so one zero word moves the next to 46.
    for (const Item& it : items) {
        while (t.size() % 2) t.push_back(0);  // items start on a DWORD boundary
        dword(it.style);
        dword(0);
        // 0xFFFF says that the class follows as an ordinal: 0x0080 is a button, 0x0081 an edit.
        t.insert(t.end(), {static_cast<WORD>(it.x), static_cast<WORD>(it.y), static_cast<WORD>(it.cx),
                           static_cast<WORD>(it.cy), it.id, 0xFFFF, it.cls});
        text(it.title);
        // A zero count: the item has no creation data.
        t.push_back(0);
    }
    return t;
}

struct DialogResult {
    std::string typed;
};

INT_PTR CALLBACK DrivenProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        // Keeps the caller's DialogResult with the window for the later WM_COMMAND; it must
        // outlive the dialog.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        return TRUE;
    }
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        auto* result = reinterpret_cast<DialogResult*>(GetWindowLongPtrA(dlg, DWLP_USER));
        char buf[100] = {};
        // The text is read before EndDialog, while the edit still exists, and for Cancel as well
        // as OK.
        GetDlgItemTextA(dlg, 100, buf, sizeof(buf));
        result->typed = buf;
        EndDialog(dlg, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

TEST(DialogDriver, FillsAndClosesAModalDialogBuiltInMemory) {
    std::vector<WORD> tpl = BuildTemplate();
    DialogResult result;
    DialogDriver driver;
    std::string shot = MakeTestDir("driver") + "\\dialog.png";
    bool saved = false;
    // Queued before the dialog opens, because the modal call below returns only once the dialog
    // has ended. The click comes last, since it closes the window that the picture is taken from.
    driver.Then([&](HWND dlg) {
        DialogDriver::SetText(dlg, 100, "Gr\xfcn");
        saved = SaveWindowPng(dlg, shot);
        DialogDriver::Click(dlg, IDOK);
    });
    INT_PTR rc = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(tpl.data()),
                                         nullptr, DrivenProc, reinterpret_cast<LPARAM>(&result));
    EXPECT_EQ(rc, IDOK);
    EXPECT_EQ(result.typed, "Gr\xfcn");
    EXPECT_EQ(driver.Handled(), 1);
    EXPECT_TRUE(saved);
    // Checks only that a file of some size was written, not what the picture shows.
    EXPECT_GT(std::filesystem::file_size(shot), 100u);
}

// Calls MessageBoxA itself rather than AppMessageBox, so a real window must be found and its No
// button clicked before the call returns.
TEST(DialogDriver, AnswersARealMessageBox) {
    DialogDriver driver;
    driver.Then([](HWND box) { DialogDriver::Click(box, IDNO); });
    EXPECT_EQ(MessageBoxA(nullptr, "Really?", "Question", MB_YESNO), IDNO);
}

}  // namespace
