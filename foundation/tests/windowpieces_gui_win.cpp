// The shared window pieces as real windows under the test desktop, driven by messages.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <cderr.h>
#include <dlgs.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "capture.h"
#include "dialog_driver.h"
#include "seam_recorders.h"
#include "test_env.h"
#include "window_setup_win.h"
#include "windowpieces.h"

namespace {

class WindowPieces : public ::testing::Test {
protected:
    void SetUp() override { SetUpWindowPieces(); }
};

// ---------------------------------------------------------------------------------------------------------
// Numeric edits

struct CharRow {
    const char* Class;
    char Character;
    const char* Expected; // the text after the character was sent to an edit holding "12", caret at the end
};

TEST_F(WindowPieces, NumericEditsLetThroughOnlyDigitsMinusControlKeysAndTheDecimalPoint) {
    const CharRow rows[] = {
        {"IntegerEdit", 'a', "12"},  {"IntegerEdit", ',', "12"},    {"IntegerEdit", '.', "12"},
        {"IntegerEdit", ' ', "12"},  {"IntegerEdit", '\xe9', "12"}, {"IntegerEdit", '-', "12-"},
        {"IntegerEdit", '7', "127"}, {"IntegerEdit", '\b', "1"},    {"RealEdit", '.', "12."},
        {"RealEdit", '-', "12-"},    {"RealEdit", '0', "120"},      {"RealEdit", 'e', "12"},
        {"RealEdit", ',', "12"},     {"RealEdit", '\b', "1"},
    };
    TRecordingParent parent;
    for (const CharRow& row : rows) {
        SCOPED_TRACE(std::string(row.Class) + " char " +
                     std::to_string(static_cast<unsigned char>(row.Character)));
        HWND edit = parent.Child(row.Class, "12", WS_BORDER | ES_AUTOHSCROLL, 200);
        ASSERT_NE(edit, nullptr);
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 2, 2);
        BeepRecorder beeps;
        LRESULT result = SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(row.Character), 1);
        EXPECT_EQ(WindowText(edit), row.Expected);
        // A refused key is said with the system's beep, never dropped unheard; a key let through is not.
        const bool refused = std::strcmp(row.Expected, "12") == 0;
        EXPECT_EQ(beeps.Count(), refused ? 1 : 0);
        if (refused) {
            EXPECT_EQ(result, 0);
        }
        DestroyWindow(edit);
    }
}

void PutOnClipboard(HWND owner, const char* text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    size_t size = std::strlen(text) + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(memory), text, size);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

enum class PasteBy { Message, CtrlV, ShiftInsert };

void Paste(HWND edit, PasteBy how) {
    switch (how) {
    case PasteBy::Message:
        SendMessageA(edit, WM_PASTE, 0, 0);
        break;
    case PasteBy::CtrlV:
        SendMessageA(edit, WM_CHAR, 0x16, 1);
        break;
    case PasteBy::ShiftInsert: {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        SendMessageA(edit, WM_KEYDOWN, VK_INSERT, 1);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        break;
    }
    }
}

TEST_F(WindowPieces, PastedTextPassesTheSameFilterAsTyping) {
    struct Row {
        const char* Class;
        const char* Clipboard;
        const char* Expected; // after pasting over the selected "99" of "1993"
        int Beeps;            // one for a paste that dropped characters
    } rows[] = {
        {"IntegerEdit", "4a5-6.7\r\n", "145-673", 1},
        {"RealEdit", "4a5-6.7\r\n", "145-6.73", 1},
        {"IntegerEdit", "abc", "1993", 1}, // nothing to paste: the selection stays
        {"RealEdit", "-0.25", "1-0.253", 0},
    };
    TRecordingParent parent;
    for (PasteBy how : {PasteBy::Message, PasteBy::CtrlV, PasteBy::ShiftInsert}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.Class) + " pasting " + row.Clipboard + " by way " +
                         std::to_string(static_cast<int>(how)));
            HWND edit = parent.Child(row.Class, "1993", WS_BORDER | ES_AUTOHSCROLL, 201);
            SetFocus(edit);
            PutOnClipboard(parent.Window, row.Clipboard);
            SendMessageA(edit, EM_SETSEL, 1, 3);
            BeepRecorder beeps;
            Paste(edit, how);
            EXPECT_EQ(WindowText(edit), row.Expected);
            EXPECT_EQ(beeps.Count(), row.Beeps);
            DestroyWindow(edit);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Field-help button

// A modeless dialog built in memory with two "QRNButton" buttons (ids 301, 302) and a plain button (303).
std::vector<WORD> ButtonDialogTemplate() {
    std::vector<WORD> t;
    auto dword = [&](DWORD v) {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    auto text = [&](const char* s) {
        for (; *s; ++s)
            t.push_back(static_cast<WORD>(static_cast<unsigned char>(*s)));
        t.push_back(0);
    };
    dword(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT);
    dword(0);
    t.push_back(3);
    t.insert(t.end(), {10, 10, 200, 60});
    t.push_back(0);
    t.push_back(0);
    text("Buttons");
    t.push_back(8);
    text("MS Sans Serif");
    struct Item {
        short x;
        WORD id;
        const char* cls;
    } items[] = {{5, 301, "QRNButton"}, {65, 302, "QRNButton"}, {125, 303, "Button"}};
    for (const Item& it : items) {
        while (t.size() % 2)
            t.push_back(0);
        dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
        dword(0);
        t.insert(t.end(), {static_cast<WORD>(it.x), 10, 50, 14, it.id});
        text(it.cls);
        text("Press");
        t.push_back(0);
    }
    return t;
}

std::vector<std::pair<WPARAM, LPARAM>> ButtonCommands;

INT_PTR CALLBACK RecordingDlgProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        return FALSE; // the test places the focus
    if (message == WM_COMMAND)
        ButtonCommands.emplace_back(wParam, lParam);
    return FALSE;
}

bool Reported(WPARAM command, HWND from) {
    for (auto& c : ButtonCommands)
        if (c.first == command && reinterpret_cast<HWND>(c.second) == from)
            return true;
    return false;
}

// Lets activation and focus messages settle; other test programs share the desktop and its foreground.
void Settle() {
    DialogDriver::PumpUntil([] { return false; }, 150);
}

TEST_F(WindowPieces, FieldHelpButtonReportsItsFocusToTheParentWithCode15) {
    std::vector<WORD> tpl = ButtonDialogTemplate();
    HWND dialog =
        CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(tpl.data()),
                                   nullptr, RecordingDlgProc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND first = GetDlgItem(dialog, 301), second = GetDlgItem(dialog, 302), plain = GetDlgItem(dialog, 303);

    // The focus message itself: a field-help button reports, a plain one does not.
    ButtonCommands.clear();
    SendMessageA(second, WM_SETFOCUS, reinterpret_cast<WPARAM>(first), 0);
    SendMessageA(plain, WM_SETFOCUS, reinterpret_cast<WPARAM>(second), 0);
    PumpWaiting();
    EXPECT_TRUE(Reported(MAKEWPARAM(302, FIELD_HELP_FOCUS), second));
    for (auto& c : ButtonCommands)
        EXPECT_NE(c.first, MAKEWPARAM(303, FIELD_HELP_FOCUS));

    // A real move of the focus by the dialog manager, as Tab makes it.  Test programs running in parallel
    // share the desktop and may take the activation (and with it this thread's focus) at any moment, so the
    // move is tried again when the focus was taken away meanwhile.
    bool moved = false;
    for (int attempt = 0; attempt < 10 && !moved; ++attempt) {
        SetForegroundWindow(dialog);
        SetFocus(first);
        Settle();
        if (GetFocus() != first)
            continue;
        ButtonCommands.clear();
        SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);
        PumpWaiting();
        moved = GetFocus() == second && Reported(MAKEWPARAM(302, FIELD_HELP_FOCUS), second);
    }
    EXPECT_TRUE(moved);

    // The button still behaves as a button: a click reaches the parent as BN_CLICKED.
    ButtonCommands.clear();
    SendMessageA(first, BM_CLICK, 0, 0);
    PumpWaiting();
    EXPECT_TRUE(Reported(MAKEWPARAM(301, BN_CLICKED), first));
    DestroyWindow(dialog);
}

// ---------------------------------------------------------------------------------------------------------
// Processing dialog

HWND OpenProcessing(const char* title) {
    return CreateDialogParamA(AppInstance, "PROCESSING", nullptr, ProcessingDlgProc,
                              reinterpret_cast<LPARAM>(title));
}

TEST_F(WindowPieces, ProcessingDialogShowsItsTitleInBoldNavyAndTheOwnersProgress) {
    HWND dialog = OpenProcessing("Creating Database Tables...");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(dialog), "Processing...");
    EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_PROCESSING_TITLE)), "Creating Database Tables...");
    EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_PROCESSING_STATUS)), "");
    char cls[64] = {};
    GetClassNameA(GetDlgItem(dialog, IDC_PROCESSING_BAR), cls, sizeof(cls));
    EXPECT_STREQ(cls, "msctls_progress32");

    // Both text lines carry the bold 10-point "Helv" font.
    HFONT font = reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, IDC_PROCESSING_TITLE, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, IDC_PROCESSING_STATUS, WM_GETFONT, 0, 0)),
              font);
    LOGFONTA lf{};
    ASSERT_TRUE(GetObjectA(font, sizeof(lf), &lf));
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_STREQ(lf.lfFaceName, "Helv");
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(lf.lfHeight, -(GetDeviceCaps(screen, LOGPIXELSY) * 10 / 72));
    ReleaseDC(nullptr, screen);

    // The two lines are painted navy on the button face, transparently.
    HDC dc = CreateCompatibleDC(nullptr);
    for (int id : {IDC_PROCESSING_TITLE, IDC_PROCESSING_STATUS}) {
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkMode(dc, OPAQUE);
        INT_PTR brush = SendMessageA(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
        EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(COLOR_BTNFACE));
        EXPECT_EQ(GetTextColor(dc), TITLE_TEXT_COLOUR);
        EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    }
    DeleteDC(dc);

    // The owner writes the status line and moves the bar; a person can look at the result.
    SetDlgItemTextA(dialog, IDC_PROCESSING_STATUS, "CREATE TABLE Customer (");
    SendDlgItemMessageA(dialog, IDC_PROCESSING_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendDlgItemMessageA(dialog, IDC_PROCESSING_BAR, PBM_SETPOS, 40, 0);
    std::string shot = MakeTestDir("processing") + "\\processing.png";
    ASSERT_TRUE(SaveWindowPng(dialog, shot));
    EXPECT_GT(std::filesystem::file_size(shot), 500u);
    DestroyWindow(dialog);
    // The font went with the dialog.
    EXPECT_EQ(GetObjectType(font), 0u);
}

TEST_F(WindowPieces, ProcessingCancelLeavesTheWindowToItsOwnerWhichLearnsOfItAndClosesIt) {
    enum Way { Button, Escape, CloseBox };
    for (Way way : {Button, Escape, CloseBox}) {
        SCOPED_TRACE("way " + std::to_string(way));
        HWND dialog = OpenProcessing(nullptr);
        HWND other = OpenProcessing("Other");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_PROCESSING_TITLE)), "");
        EXPECT_FALSE(ProcessingCancelled(dialog));
        if (way == Button) {
            SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
        } else if (way == Escape) {
            MSG escape{GetDlgItem(dialog, IDCANCEL), WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
            IsDialogMessageA(dialog, &escape);
        } else {
            SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        PumpWaiting();
        // Gone from the screen at once, yet still the owner's window to write to and to close.
        EXPECT_TRUE(ProcessingCancelled(dialog));
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_FALSE(IsWindowVisible(dialog));
        EXPECT_TRUE(SetDlgItemTextA(dialog, IDC_PROCESSING_STATUS, "after the cancel"));
        EXPECT_FALSE(ProcessingCancelled(other)); // each dialog keeps its own mark
        DestroyWindow(dialog);
        DestroyWindow(other);
        EXPECT_TRUE(ProcessingCancelled(dialog)); // a dialog that is gone counts as cancelled
    }
    TRecordingParent notADialog;
    EXPECT_TRUE(ProcessingCancelled(notADialog.Window));
}

// ---------------------------------------------------------------------------------------------------------
// Splash window

TEST_F(WindowPieces, SplashShowsTheBitmapCentredAndClosesItselfAfterTwoSeconds) {
    SplashBitmap = LoadBitmapA(AppInstance, "AppBitmap"); // as the shell loads it: no transparent colour
    ASSERT_NE(SplashBitmap, nullptr);
    BITMAP bitmap{};
    GetObjectA(SplashBitmap, sizeof(bitmap), &bitmap);
    // The main window sits in a corner, away from the splash, so only the splash's own farewell repaints it.
    TRecordingParent main;
    MoveWindow(main.Window, 0, 0, 80, 60, TRUE);
    MainWindow = main.Window;
    UpdateWindow(main.Window);
    PumpWaiting();

    auto started = std::chrono::steady_clock::now();
    SplashWindow = CreateWindowExA(WS_EX_TOPMOST, "LoadingWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                   nullptr, nullptr, AppInstance, nullptr);
    HWND splash = SplashWindow;
    ASSERT_NE(splash, nullptr);
    RECT desktop{}, placed{};
    GetClientRect(GetDesktopWindow(), &desktop);
    GetWindowRect(splash, &placed);
    EXPECT_EQ(placed.left, (desktop.right - bitmap.bmWidth) / 2);
    EXPECT_EQ(placed.top, (desktop.bottom - bitmap.bmHeight) / 2);
    EXPECT_EQ(placed.right - placed.left, bitmap.bmWidth);
    EXPECT_EQ(placed.bottom - placed.top, bitmap.bmHeight);

    // The bitmap is painted at the client origin at its own size.
    RedrawWindow(splash, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC windowDc = GetDC(splash);
    HDC memory = CreateCompatibleDC(windowDc);
    HGDIOBJ previous = SelectObject(memory, SplashBitmap);
    for (POINT p :
         {POINT{3, 3}, POINT{bitmap.bmWidth / 2, bitmap.bmHeight / 2}, POINT{bitmap.bmWidth - 2, 140}})
        EXPECT_EQ(GetPixel(windowDc, p.x, p.y), GetPixel(memory, p.x, p.y)) << p.x << "," << p.y;
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(splash, windowDc);
    std::string shot = MakeTestDir("splash") + "\\splash.png";
    EXPECT_TRUE(SaveWindowPng(splash, shot));
    ValidateRect(main.Window, nullptr);

    // Nobody clicks: the window goes by itself, one message at a time so the farewell repaint can be seen.
    MSG msg;
    auto deadline = started + std::chrono::seconds(6);
    while (SplashWindow && std::chrono::steady_clock::now() < deadline) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
    }
    auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    EXPECT_EQ(SplashWindow, nullptr);
    EXPECT_FALSE(IsWindow(splash));
    EXPECT_GE(elapsed, 1900);
    EXPECT_LT(elapsed, 4000);
    EXPECT_TRUE(GetUpdateRect(main.Window, nullptr, FALSE));
    MainWindow = nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Control colours and fonts

TEST_F(WindowPieces, DialogCtlColorFollowsItsTableInOrder) {
    const COLORREF untouched = RGB(1, 2, 3);
    struct Row {
        const char* Class;
        DWORD Style;
        int Id;
        enum { None, ButtonFace, ReadOnly } Brush;
        COLORREF Text;
    } rows[] = {
        {"Static", 0, 140, Row::ButtonFace, MESSAGE_LINE_COLOUR},
        {"Edit", ES_READONLY, 140, Row::ButtonFace, MESSAGE_LINE_COLOUR}, // the id comes first
        {"Static", 0, 2201, Row::ButtonFace, TITLE_TEXT_COLOUR},
        {"Static", 0, 2209, Row::ButtonFace, TITLE_TEXT_COLOUR},
        {"Static", 0, 2210, Row::None, untouched},
        {"Static", 0, 2211, Row::ButtonFace, GREEN_TEXT_COLOUR},
        {"Static", 0, 2219, Row::ButtonFace, GREEN_TEXT_COLOUR},
        {"Static", 0, 2220, Row::None, untouched},
        {"Edit", ES_READONLY, 300, Row::ReadOnly, untouched},
        {"RealEdit", ES_READONLY, 301, Row::ReadOnly, untouched},
        {"Edit", 0, 302, Row::None, untouched},
        {"Static", ES_READONLY, 303, Row::ReadOnly, untouched}, // a read-only value static of a form
    };
    TRecordingParent parent;
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Class) + " id " + std::to_string(row.Id));
        HWND control = parent.Child(row.Class, "", row.Style, row.Id);
        ASSERT_NE(control, nullptr);
        SetTextColor(dc, untouched);
        SetBkColor(dc, untouched);
        SetBkMode(dc, OPAQUE);
        HBRUSH brush = DialogCtlColor(dc, control);
        EXPECT_EQ(GetTextColor(dc), row.Text);
        switch (row.Brush) {
        case Row::None:
            EXPECT_EQ(brush, nullptr);
            EXPECT_EQ(GetBkMode(dc), OPAQUE);
            break;
        case Row::ButtonFace:
            EXPECT_EQ(brush, GetSysColorBrush(COLOR_BTNFACE));
            EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
            break;
        case Row::ReadOnly:
            EXPECT_EQ(brush, ReadOnlyBrush);
            EXPECT_EQ(GetBkColor(dc), READ_ONLY_COLOUR);
            EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
            break;
        }
        DestroyWindow(control);
    }
    DeleteDC(dc);
}

TEST_F(WindowPieces, SetFontProcGivesEveryChildTheFont) {
    TRecordingParent parent;
    HWND children[] = {parent.Child("Static", "a", 0, 1), parent.Child("Edit", "b", 0, 2),
                       parent.Child("QRNButton", "c", 0, 3)};
    HFONT font = CreateProcessingFont(parent.Window);
    ASSERT_NE(font, nullptr);
    EnumChildWindows(parent.Window, SetFontProc, reinterpret_cast<LPARAM>(font));
    for (HWND child : children)
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)), font);
    DestroyWindow(parent.Window);
    parent.Window = nullptr;
    DeleteObject(font);
}

// ---------------------------------------------------------------------------------------------------------
// Open-file record

// The filter list as the file dialog reads it: texts up to the empty one.
std::vector<std::string> FilterParts(const char* list) {
    std::vector<std::string> parts;
    for (const char* p = list; *p; p += std::strlen(p) + 1)
        parts.emplace_back(p);
    return parts;
}

TEST_F(WindowPieces, NewOpenFileNameTellsTheTrueBufferSizeAndEndsTheFilterWithTwoNulls) {
    char name[40] = "start.txt";
    OPENFILENAMEA* record =
        NewOpenFileName(reinterpret_cast<HWND>(0x1234), "All Files(*.*)|*.*||",
                        OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, name, sizeof(name), "Select a file");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->lStructSize, sizeof(OPENFILENAMEA));
    EXPECT_EQ(record->hwndOwner, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(record->nFilterIndex, 1u);
    EXPECT_EQ(record->lpstrFile, name);
    EXPECT_EQ(record->nMaxFile, sizeof(name));
    EXPECT_EQ(record->lpstrInitialDir, nullptr);
    EXPECT_STREQ(record->lpstrTitle, "Select a file");
    EXPECT_EQ(record->Flags, static_cast<DWORD>(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR));
    EXPECT_EQ(record->lpstrCustomFilter, nullptr);
    EXPECT_EQ(FilterParts(record->lpstrFilter), (std::vector<std::string>{"All Files(*.*)", "*.*"}));
    delete record;
    // A larger buffer is offered as the 1024 characters the dialog always had.
    std::vector<char> large(4096);
    record = NewOpenFileName(nullptr, "All Files(*.*)|*.*||", 0, large.data(),
                             static_cast<DWORD>(large.size()), "");
    EXPECT_EQ(record->nMaxFile, 1024u);
    delete record;

    // A long filter first, so that a later short one would show any leftovers of it.
    std::string longFilter;
    for (int i = 0; i < 300; ++i)
        longFilter += "Kind " + std::to_string(i) + "|*.k" + std::to_string(i) + "|";
    struct Row {
        std::string Filter;
        std::vector<std::string> Parts;
    } rows[] = {
        {longFilter, {}},
        {"Text|*.txt", {"Text", "*.txt"}}, // no closing "||": still ends properly
        {"Text Files(*.txt;*.csv)|*.txt;*.csv|HTML Files(*.htm)|*.htm|All Files(*.*)|*.*||",
         {"Text Files(*.txt;*.csv)", "*.txt;*.csv", "HTML Files(*.htm)", "*.htm", "All Files(*.*)", "*.*"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Filter.substr(0, 40));
        record = NewOpenFileName(nullptr, row.Filter.c_str(), 0, name, sizeof(name), "");
        std::vector<std::string> parts = FilterParts(record->lpstrFilter);
        if (row.Parts.empty()) {
            // Cut to whole description/pattern pairs that fit, in order.
            ASSERT_GT(parts.size(), 10u);
            EXPECT_EQ(parts.size() % 2, 0u);
            EXPECT_EQ(parts[parts.size() - 2], "Kind " + std::to_string(parts.size() / 2 - 1));
            EXPECT_EQ(parts.back(), "*.k" + std::to_string(parts.size() / 2 - 1));
            // Up to 255 characters of the filter, so nearly that many in whole pairs.
            size_t kept = 0;
            for (const std::string& part : parts)
                kept += part.size() + 1;
            EXPECT_LE(kept, 255u);
            EXPECT_GT(kept, 255u - 16);
        } else {
            EXPECT_EQ(parts, row.Parts);
        }
        delete record;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Status bar

TEST_F(WindowPieces, StatusBarIsAHiddenChildWithTwoPartsTheFirstEndingAt200) {
    TRecordingParent parent;
    HWND bar = CreateStatusBar(parent.Window, 4711);
    ASSERT_NE(bar, nullptr);
    char cls[64] = {};
    GetClassNameA(bar, cls, sizeof(cls));
    EXPECT_STREQ(cls, "msctls_statusbar32");
    EXPECT_EQ(GetParent(bar), parent.Window);
    EXPECT_EQ(GetDlgCtrlID(bar), 4711);
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_TRUE(GetWindowLongA(bar, GWL_STYLE) & SBARS_SIZEGRIP);
    int parts[4] = {};
    ASSERT_EQ(SendMessageA(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(parts)), 2);
    EXPECT_EQ(parts[0], 200);
    EXPECT_EQ(parts[1], -1);
}

// The first field holds its text whole where the bar leaves room: at least 200 pixels, at most two thirds of
// the bar.
TEST_F(WindowPieces, TheStatusBarsFirstFieldWidensToItsTextUpToTwoThirdsOfTheBar) {
    TRecordingParent parent;
    MoveWindow(parent.Window, 0, 0, 1000, 300, TRUE);
    HWND bar = CreateStatusBar(parent.Window, 4711);
    ASSERT_NE(bar, nullptr);
    ShowWindow(bar, SW_SHOW);
    SendMessageA(bar, WM_SIZE, 0, 0);
    RECT client;
    GetClientRect(bar, &client);
    const int most = client.right * 2 / 3;
    const std::string path = "Z:\\plant\\data\\korvel\\databases\\production.db";
    const struct {
        std::string Text;
        bool Whole; // drawn whole inside the first field
    } rows[] = {{"Connected to: (local)-korvel", true},
                {"Connected to: (local)-" + path, true},
                {"Connected to: (local)-" + path + path + path + path, false},
                {"", true}};
    for (const auto& row : rows) {
        SetStatusBarPart(bar, 0, row.Text.c_str());
        int parts[4] = {};
        ASSERT_EQ(SendMessageA(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(parts)), 2);
        EXPECT_GE(parts[0], 200) << row.Text;
        EXPECT_LE(parts[0], std::max(200, most)) << row.Text;
        EXPECT_EQ(parts[1], -1);
        RECT part;
        SendMessageA(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
        // The field's text starts a few pixels in from its border.
        const int room = part.right - part.left - 2 * (GetSystemMetrics(SM_CXEDGE) + 3);
        EXPECT_EQ(TextWidthInWindowFont(bar, row.Text.c_str()) <= room, row.Whole) << row.Text;
        char shown[256] = "";
        SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(shown));
        EXPECT_EQ(shown, row.Text);
    }
    SetStatusBarPart(nullptr, 0, "nowhere"); // no bar (the start-up failed to make one): nothing happens
}

// ---------------------------------------------------------------------------------------------------------
// Bitmaps by name

// Writes an 8-bit bitmap file of the given size; every pixel has colour `fill`.
void WriteBitmapFile(const std::filesystem::path& path, int width, int height, COLORREF fill) {
    int stride = (width + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 8;
    info.biClrUsed = 2;
    RGBQUAD palette[2] = {{GetBValue(fill), GetGValue(fill), GetRValue(fill), 0}, {255, 255, 255, 0}};
    std::vector<char> pixels(static_cast<size_t>(stride) * height, 0);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info) + sizeof(palette);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    std::filesystem::create_directories(path.parent_path());
    FILE* out = _wfopen(path.wstring().c_str(), L"wb");
    ASSERT_NE(out, nullptr);
    fwrite(&file, sizeof(file), 1, out);
    fwrite(&info, sizeof(info), 1, out);
    fwrite(palette, sizeof(palette), 1, out);
    fwrite(pixels.data(), 1, pixels.size(), out);
    fclose(out);
}

struct LoadedBitmap {
    int Width = 0;
    COLORREF FirstPixel = CLR_INVALID;
};

LoadedBitmap Describe(HBITMAP bitmap) {
    LoadedBitmap d;
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof(info), &info))
        return d;
    d.Width = info.bmWidth;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    d.FirstPixel = GetPixel(dc, 0, 0);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return d;
}

TEST_F(WindowPieces, LoadBitmapByNameTriesTheResourceThenTheFileThenTheImagesFolder) {
    std::string dir = MakeTestDir("bitmaps");
    const COLORREF red = RGB(200, 0, 0);
    WriteBitmapFile(std::filesystem::path(dir) / "toolbar1.bmp", 4, 4, red);
    WriteBitmapFile(std::filesystem::path(dir) / "images" / "toolbar1.bmp", 6, 6, red);
    WriteBitmapFile(std::filesystem::path(dir) / "images" / "only.bmp", 7, 7, red);
    WriteBitmapFile(std::filesystem::path(dir) / "images" / "pic.dib", 8, 8, red);
    WriteBitmapFile(std::filesystem::path(dir) / "absolute.bmp", 9, 9, red);
    char previousDir[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previousDir);
    ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));

    const COLORREF window = GetSysColor(COLOR_WINDOW);
    struct Row {
        std::string Name;
        int Width;        // 0: nothing loads
        bool Transparent; // first pixel's colour shown as the window colour
    } rows[] = {
        {"AppBitmap", 288, false},         // the program's resource
        {"toolbar1", 4, true},             // toolbar1.bmp here, before images\toolbar1.bmp
        {"only", 7, false},                // images\only.bmp, loaded as it is
        {"pic.dib", 8, false},             // a name with "." gets no ".bmp"
        {dir + "\\absolute.bmp", 9, true}, // a full path is used as it is
        {"missing", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        LoadedBitmap loaded = Describe(LoadBitmapByName(row.Name.c_str()));
        EXPECT_EQ(loaded.Width, row.Width);
        if (row.Width > 0 && row.Name != "AppBitmap") {
            EXPECT_EQ(loaded.FirstPixel, row.Transparent ? window : red);
        }
    }
    SetCurrentDirectoryA(previousDir);
}

} // namespace

namespace {

// The real save dialog with a record from NewOpenFileName and a small name buffer: a long chosen name is
// refused as too long instead of being written past the buffer.
TEST_F(WindowPieces, FileDialogNeverWritesPastTheGivenBuffer) {
    struct Guarded {
        char Name[16];
        char Guard[64];
    } buffer{};
    std::strcpy(buffer.Name, "a.txt");
    std::memset(buffer.Guard, 'G', sizeof(buffer.Guard));
    std::string dir = MakeTestDir("filedialog");
    std::string chosen = dir + "\\a-name-much-longer-than-sixteen-characters.txt";
    OPENFILENAMEA* record = NewOpenFileName(nullptr, "Text Files(*.txt)|*.txt|All Files(*.*)|*.*||",
                                            OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, buffer.Name,
                                            sizeof(buffer.Name), "Save the list");
    DialogDriver driver;
    std::string caption;
    driver.Then([&](HWND dialog) {
        caption = WindowText(dialog);
        // The name box: an edit in the old-style dialog, a combo box in the explorer-style one.
        HWND box = GetDlgItem(dialog, edt1);
        if (!box)
            box = GetDlgItem(dialog, cmb13);
        SetWindowTextA(box, chosen.c_str());
        DialogDriver::Click(dialog, IDOK);
    });
    BOOL saved = GetSaveFileNameA(record);
    DWORD error = CommDlgExtendedError();
    EXPECT_EQ(driver.Handled(), 1);
    EXPECT_EQ(caption, "Save the list");
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    EXPECT_EQ(std::string(buffer.Guard, sizeof(buffer.Guard)), std::string(sizeof(buffer.Guard), 'G'));
    delete record;
}

// Whether two paths name the same file or folder, letter case and a closing backslash aside.
bool SamePath(const char* a, const char* b) {
    char fullA[MAX_PATH] = "", fullB[MAX_PATH] = "";
    GetFullPathNameA(a, MAX_PATH, fullA, nullptr);
    GetFullPathNameA(b, MAX_PATH, fullB, nullptr);
    for (char* full : {fullA, fullB}) {
        size_t length = std::strlen(full);
        if (length > 3 && full[length - 1] == '\\')
            full[length - 1] = '\0';
    }
    return lstrcmpiA(fullA, fullB) == 0;
}

// The program finds its dump files and other working files in the current folder, the model's: a file
// chosen in another folder, through an open dialog (an upload's Select File) or a save dialog (a list's
// export), leaves the current folder where it was.
TEST_F(WindowPieces, AFileChosenElsewhereLeavesTheWorkingFolder) {
    std::string working = MakeTestDir("workfolder");
    std::string elsewhere = MakeTestDir("elsewhere");
    std::string chosen = elsewhere + "\\data.csv";
    {
        std::FILE* file = std::fopen(chosen.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("1,2\n", file);
        std::fclose(file);
    }
    char previous[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, previous);
    struct Row {
        const char* Kind;
        BOOL(WINAPI* Show)(OPENFILENAMEA*);
        DWORD Flags;
    } rows[] = {
        {"open", GetOpenFileNameA, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY},
        {"save", GetSaveFileNameA, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Kind);
        ASSERT_TRUE(SetCurrentDirectoryA(working.c_str()));
        char name[1024] = "";
        OPENFILENAMEA* record =
            NewOpenFileName(nullptr, "All Files(*.*)|*.*||", row.Flags, name, sizeof(name), "Select a file");
        DialogDriver driver;
        driver.Then([&](HWND dialog) {
            HWND box = GetDlgItem(dialog, edt1);
            if (!box)
                box = GetDlgItem(dialog, cmb13);
            // The user goes to the other folder first (a folder's name and OK open it), then picks the file.
            SetWindowTextA(box, elsewhere.c_str());
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            SetWindowTextA(box, "data.csv");
            DialogDriver::Click(dialog, IDOK);
        });
        // A save dialog asks before it overwrites only when told to, so the file may stay.
        BOOL done = row.Show(record);
        delete record;
        EXPECT_EQ(driver.Handled(), 1);
        ASSERT_TRUE(done) << "error " << CommDlgExtendedError();
        EXPECT_TRUE(SamePath(name, chosen.c_str())) << name;
        char now[MAX_PATH] = "";
        GetCurrentDirectoryA(MAX_PATH, now);
        EXPECT_TRUE(SamePath(now, working.c_str())) << now;
    }
    SetCurrentDirectoryA(previous);
}

} // namespace

namespace {

// The program itself carries the dialogs, the splash bitmap and the icon, not only this test program.
TEST(WindowPieceResources, TheProgramCarriesTheDialogsBitmapAndIcon) {
    std::string build = EnvValue("KORVEL_BUILD_DIR");
    if (build.empty())
        GTEST_SKIP() << "KORVEL_BUILD_DIR is not set (run through ./korvel test)";
    std::string program = UnixToWindowsPath(build) + "\\shell\\korvel.exe";
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << "error " << GetLastError();
    EXPECT_NE(FindResourceA(module, "PROCESSING", reinterpret_cast<LPCSTR>(RT_DIALOG)), nullptr);
    EXPECT_NE(FindResourceA(module, "EnterPin", reinterpret_cast<LPCSTR>(RT_DIALOG)), nullptr);
    EXPECT_NE(FindResourceA(module, "AppBitmap", reinterpret_cast<LPCSTR>(RT_BITMAP)), nullptr);
    EXPECT_NE(FindResourceA(module, "APPICON", reinterpret_cast<LPCSTR>(RT_GROUP_ICON)), nullptr);
    FreeLibrary(module);
}

} // namespace
