// The view window's page set: page windows made as their tabs are first shown, hidden when left, and the
// page-control operations that reach a control through its tab.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "document.h"
#include "viewerclasses.h"
#include "viewerpages.h"

namespace {

// Counts the TCM_SETCURSEL messages that reach the tab control; SetUp sets it back to zero so that
// one test's selections do not leak into the next.
int selections = 0;
WNDPROC tabProcedure = nullptr;

// Stands in front of the tab control's own procedure and forwards each message to it, so the
// control behaves as usual while selections made by code are counted.
LRESULT CALLBACK CountingTabProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TCM_SETCURSEL)
        ++selections;
    return CallWindowProcA(tabProcedure, window, message, wParam, lParam);
}

class ViewerPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RegisterViewerClasses(GetModuleHandleA(nullptr)), 1);
        view = CreateWindowExA(0, "STATIC", "Report", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        // The plain STATIC plays the view window: OnViewerTabChange reads a TDocItem* from its
        // user data. The cast to the base comes first because an integer carries no type, so the
        // stored address must already be that of the TDocItem.
        SetWindowLongPtrA(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<TDocItem*>(&doc)));
        tabs = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 0, 0, 480, 360, view, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        for (int i = 0; i < 3; ++i) {
            char label[16];
            wsprintfA(label, "Page %d", i + 1);
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = label;
            SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        }
        tabProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(tabs, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingTabProc)));
        // The owner and display set below must be in place before the first EnsurePageWindow,
        // which takes the parent and size of a new page window from them.
        doc.viewerPages = new TViewerPages(tabs, 3);
        pages = doc.viewerPages;
        pages->owner = view;
        pages->display = RECT{4, 30, 470, 350};
        selections = 0;
    }
    // Destroying the view takes the tab control and the page windows with it as its children,
    // while the document is still alive: members of a fixture go after TearDown.
    void TearDown() override { DestroyWindow(view); }

    TReportDocument doc{"Pages"};
    TViewerPages* pages = nullptr;
    HWND view = nullptr;
    HWND tabs = nullptr;
};

// Walks tabs 0, 2 and 0 again; tab 1 is never chosen, so its slot must stay null throughout.
TEST_F(ViewerPagesTest, PageWindowsAreMadeWhenTheirTabIsFirstShown) {
    OnViewerTabChange(view, TRUE);
    HWND first = pages->pageWindows[0];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pages->pageWindows[1], nullptr);
    EXPECT_EQ(pages->pageWindows[2], nullptr);
    EXPECT_EQ(pages->currentPage, first);
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_EQ(GetParent(first), view);

    // TCM_SETCURSEL sends no TCN_SELCHANGE to the parent, so the test has to call
    // OnViewerTabChange itself after moving the selection.
    SendMessageA(tabs, TCM_SETCURSEL, 2, 0);
    OnViewerTabChange(view, FALSE);
    ASSERT_NE(pages->pageWindows[2], nullptr);
    EXPECT_EQ(pages->pageWindows[1], nullptr);
    EXPECT_FALSE(IsWindowVisible(first));
    // A page that is left is disabled as well as hidden, so that it cannot keep taking keyboard
    // input.
    EXPECT_FALSE(IsWindowEnabled(first));
    EXPECT_TRUE(IsWindowVisible(pages->pageWindows[2]));

    SendMessageA(tabs, TCM_SETCURSEL, 0, 0);
    OnViewerTabChange(view, FALSE);
    EXPECT_EQ(pages->pageWindows[0], first) << "the first window is reused";
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_FALSE(IsWindowVisible(pages->pageWindows[2]));
}

TEST_F(ViewerPagesTest, SelectPageFocusesAControlAndSelectsTheTabOnlyWhenItChanges) {
    HWND page = pages->EnsurePageWindow(1);
    ASSERT_NE(page, nullptr);
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, page,
                                reinterpret_cast<HMENU>(100), GetModuleHandleA(nullptr), nullptr);
    HWND check = CreateWindowExA(0, "BUTTON", "Sample", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 30, 100,
                                 20, page, reinterpret_cast<HMENU>(101), GetModuleHandleA(nullptr), nullptr);
    // Gives the focus a known holder, which SelectPage must then report as the previous one.
    SetFocus(view);
    EXPECT_EQ(pages->SelectPage(1, 100), view);
    EXPECT_EQ(GetFocus(), edit);
    // Tab 0 was selected, so asking for 1 sends exactly one TCM_SETCURSEL; the second call finds 1
    // selected already and only moves the focus.
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(pages->currentPage, page);
    pages->SelectPage(1, 101);
    EXPECT_EQ(selections, 1) << "the tab was already selected";
    EXPECT_EQ(GetFocus(), check);

    // The page-control operations reach the controls through the tab index.
    EXPECT_EQ(pages->GetPageItem(1, 100), edit);
    EXPECT_TRUE(pages->SetPageItemText(1, 100, "Barley"));
    char text[32] = {};
    EXPECT_EQ(pages->GetPageItemText(1, 100, text, sizeof text), 6u);
    EXPECT_STREQ(text, "Barley");
    pages->CheckPageButton(1, 101, TRUE);
    EXPECT_EQ(pages->IsPageButtonChecked(1, 101), static_cast<UINT>(BST_CHECKED));
    pages->EnablePageItem(1, 100, FALSE);
    EXPECT_FALSE(IsWindowEnabled(edit));
    // A disabled control still answers messages sent by code; 6 is the length of "Barley" without
    // its terminator.
    EXPECT_EQ(pages->SendPageItemMessage(1, 100, WM_GETTEXTLENGTH, 0, 0), 6);
    // A page that did not exist is made on the way; an index beyond the set reaches no window.
    EXPECT_EQ(pages->GetPageItem(2, 100), nullptr);
    EXPECT_NE(pages->pageWindows[2], nullptr);
    // The limit is MaxPages, not the three tabs of this set: 19 would be the last index accepted
    // and 20 is the first refused.
    EXPECT_EQ(pages->EnsurePageWindow(20), nullptr);
    EXPECT_EQ(pages->GetPageItem(-1, 100), nullptr);
    EXPECT_EQ(LoadDialogTemplate("NO SUCH DIALOG"), nullptr);
}

} // namespace
