/*
 * Keeps one child window per tab and swaps them as the selection moves. Both ways of switching,
 * SelectPage for code and OnViewerTabChange for a tab already chosen, go through EnsurePageWindow,
 * which makes a missing page, and record the shown one in currentPage so that the next switch can
 * hide it. The page-control operations use the same function, so addressing a control can create
 * its page without selecting the tab. The owner and display must be set before any of these calls.
 */
#include "viewerpages.h"

#include "document.h"

namespace {
// A page window lies over the tab control that frames it: above it among their siblings.
void BringPageForward(HWND page) {
    // The zero position and size are ignored because of the NOMOVE and NOSIZE flags; only the
    // order among siblings changes, and NOACTIVATE leaves activation alone.
    SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
} // namespace

TViewerPages::TViewerPages(HWND tabs, int count) : tabControl(tabs), pageCount(count) {}

HWND TViewerPages::EnsurePageWindow(int index) {
    // Guards the array, whose size is MaxPages; pageCount plays no part here.
    if (index < 0 || index >= MaxPages)
        return nullptr;
    // A failed creation leaves the slot null, so the next call for the tab tries again.
    if (!pageWindows[index])
        pageWindows[index] =
            CreateWindowExA(0, "RL_ReportSubWindow", "", 0x50000000, CW_USEDEFAULT, CW_USEDEFAULT,
                            display.right, display.bottom, owner, nullptr, ViewerInstance(), nullptr);
    return pageWindows[index];
}

HWND TViewerPages::SelectPage(int index, int id) {
    const int selected = static_cast<int>(SendMessageA(tabControl, TCM_GETCURSEL, 0, 0));
    HWND page = EnsurePageWindow(index);
    // Selecting the page already shown skips the hiding, so it does not flicker.
    if (currentPage && currentPage != page) {
        ShowWindow(currentPage, SW_HIDE);
        EnableWindow(currentPage, FALSE);
    }
    // TCM_SETCURSEL does not notify the parent, so the pages are switched here and not through
    // OnViewerTabChange.
    if (index != selected)
        SendMessageA(tabControl, TCM_SETCURSEL, index, 0);
    currentPage = page;
    if (page) {
        BringPageForward(page);
        ShowWindow(page, SW_SHOW);
        EnableWindow(page, TRUE);
        UpdateWindow(page);
    }
    // Comes after EnableWindow, since a control inside a disabled page cannot take the focus. With
    // no page or no such control SetFocus gets null, which leaves no window with the keyboard
    // focus.
    return SetFocus(page ? GetDlgItem(page, id) : nullptr);
}

// Null means either an index out of range or a page without that control; in the second case the
// page now exists.
HWND TViewerPages::GetPageItem(int index, int id) {
    HWND page = EnsurePageWindow(index);
    return page ? GetDlgItem(page, id) : nullptr;
}

BOOL TViewerPages::SetPageItemText(int index, int id, const char* text) {
    HWND page = EnsurePageWindow(index);
    return page ? SetDlgItemTextA(page, id, text) : FALSE;
}

// Returns the characters copied without the terminator; 0 stands for an empty text as well as for
// a missing page.
UINT TViewerPages::GetPageItemText(int index, int id, char* buffer, int size) {
    HWND page = EnsurePageWindow(index);
    return page ? GetDlgItemTextA(page, id, buffer, size) : 0;
}

// The result is EnableWindow's: non-zero when the control was disabled before, not when the call
// succeeded.
BOOL TViewerPages::EnablePageItem(int index, int id, BOOL enable) {
    return EnableWindow(GetPageItem(index, id), enable);
}

LRESULT TViewerPages::SendPageItemMessage(int index, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND page = EnsurePageWindow(index);
    return page ? SendDlgItemMessageA(page, id, message, wParam, lParam) : 0;
}

UINT TViewerPages::IsPageButtonChecked(int index, int id) {
    HWND page = EnsurePageWindow(index);
    return page ? IsDlgButtonChecked(page, id) : 0;
}

BOOL TViewerPages::CheckPageRadioButton(int index, int firstId, int lastId, int checkedId) {
    HWND page = EnsurePageWindow(index);
    return page ? CheckRadioButton(page, firstId, lastId, checkedId) : FALSE;
}

BOOL TViewerPages::CheckPageButton(int index, int id, BOOL checked) {
    HWND page = EnsurePageWindow(index);
    return page ? CheckDlgButton(page, id, checked ? BST_CHECKED : BST_UNCHECKED) : FALSE;
}

// The caller's item names the row and the fields wanted, and the list view fills it in place.
BOOL TViewerPages::GetPageListItem(int index, int id, LVITEMA* item) {
    return static_cast<BOOL>(SendPageItemMessage(index, id, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(item)));
}

// Returns the list that was set before, so null is normal the first time.
HIMAGELIST TViewerPages::SetPageListImages(int index, int id, int kind, HIMAGELIST images) {
    return reinterpret_cast<HIMAGELIST>(
        SendPageItemMessage(index, id, LVM_SETIMAGELIST, kind, reinterpret_cast<LPARAM>(images)));
}

BOOL TViewerPages::SetPageListBkColor(int index, int id, COLORREF colour) {
    return static_cast<BOOL>(SendPageItemMessage(index, id, LVM_SETBKCOLOR, 0, colour));
}

void OnViewerTabChange(HWND viewWindow, BOOL setFocus) {
    TReportDocument* doc =
        DocumentOf(reinterpret_cast<TDocItem*>(GetWindowLongPtrA(viewWindow, GWLP_USERDATA)));
    TViewerPages* pages = doc ? doc->viewerPages : nullptr;
    if (!pages)
        return;
    // Gives -1 when no tab is selected; EnsurePageWindow refuses that, and no page is shown.
    const int index = static_cast<int>(SendMessageA(pages->tabControl, TCM_GETCURSEL, 0, 0));
    if (pages->currentPage) {
        ShowWindow(pages->currentPage, SW_HIDE);
        EnableWindow(pages->currentPage, FALSE);
        UpdateWindow(pages->currentPage);
    }
    HWND page = pages->EnsurePageWindow(index);
    if (!page)
        return;
    BringPageForward(page);
    ShowWindow(page, SW_SHOW);
    pages->currentPage = page;
    EnableWindow(page, TRUE);
    UpdateWindow(page);
    if (setFocus)
        SetFocus(page);
}

// The template lies in the module's own memory: it needs no freeing and is valid only while the
// module stays loaded.
const DLGTEMPLATE* LoadDialogTemplate(const char* name) {
    HRSRC resource = FindResourceA(ViewerInstance(), name, reinterpret_cast<LPCSTR>(RT_DIALOG));
    HGLOBAL loaded = resource ? LoadResource(ViewerInstance(), resource) : nullptr;
    return loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}
