// The real message box behind the AppMessageBox seam, shown under the test desktop and answered from a
// thread timer that runs inside its modal loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "seams.h"

namespace {

HWND Popup(HWND owner) {
    return CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 120, 60, owner, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// What the timer saw while the box waited: whether each watched window took input.
struct TWhileWaiting {
    std::vector<HWND> Watched;
    std::vector<bool> Enabled;
    bool BoxSeen = false;
};
TWhileWaiting* waiting = nullptr;

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
    char cls[16] = "";
    GetClassNameA(window, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK LookAndAnswer(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (!box || !waiting || waiting->BoxSeen)
        return;
    KillTimer(nullptr, timer);
    waiting->BoxSeen = true;
    for (HWND window : waiting->Watched)
        waiting->Enabled.push_back(IsWindowEnabled(window) != FALSE);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

} // namespace

// A box a report asks from the main window must not go behind one of the main window's forms when the form
// is clicked, nor let the form work while the box waits: the forms, and what they own, take no input until
// it is answered; afterwards each is as it was before.
TEST(MessageBoxes, ABoxIsModalToTheWindowThatAskedAndToEveryWindowThatWindowOwns) {
    AppMessageBoxFn previous = SetAppMessageBox(nullptr); // the real box
    HWND main = Popup(nullptr);
    HWND form = Popup(main);
    HWND page = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, form, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    HWND formsList = Popup(form);
    HWND greyed = Popup(main);
    EnableWindow(greyed, FALSE);
    HWND elsewhere = Popup(nullptr);
    HWND otherForm = Popup(elsewhere);
    struct TRow {
        const char* What;
        HWND Asking;
        HWND Window;
        bool WhileWaiting;
        bool Afterwards;
    };
    const TRow rows[] = {
        {"the main window that asked", main, main, false, true},
        {"a form of the main window", main, form, false, true},
        {"a window a form owns", main, formsList, false, true},
        {"a form greyed before the box", main, greyed, false, false},
        {"a window the main window does not own", main, otherForm, true, true},
        {"a form that asked from one of its pages", page, form, false, true},
        {"a window the form owns, asked from its page", page, formsList, false, true},
        {"the main window when a form asked", page, main, true, true},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.What);
        TWhileWaiting seen;
        seen.Watched = {row.Window};
        waiting = &seen;
        UINT_PTR timer = SetTimer(nullptr, 0, 20, LookAndAnswer);
        int answer = AppMessageBox(row.Asking, "These Raw Materials are now below their Reorder Level:",
                                   "Information Message", AppBoxOk | AppBoxIconInformation);
        KillTimer(nullptr, timer);
        waiting = nullptr;
        ASSERT_TRUE(seen.BoxSeen);
        EXPECT_EQ(answer, IDOK);
        EXPECT_EQ(seen.Enabled[0], row.WhileWaiting);
        EXPECT_EQ(IsWindowEnabled(row.Window) != FALSE, row.Afterwards);
    }
    for (HWND window : {otherForm, elsewhere, greyed, formsList, form, main})
        DestroyWindow(window);
    SetAppMessageBox(previous);
}
