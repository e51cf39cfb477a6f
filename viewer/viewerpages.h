// The view window's tabs and their page windows: one page window per tab, made when its tab is first
// shown, hidden when another tab is chosen.  The page-control operations address a control inside a page
// window by tab index and control id, making the page window first when needed.
#pragma once

#include <windows.h>
#include <commctrl.h>

class TViewerPages {
public:
    static constexpr int MaxPages = 20;

    TViewerPages(HWND tabControl, int pageCount);

    // Makes the page window of a tab when it does not exist yet; null for an index outside 0..19.
    HWND EnsurePageWindow(int index);
    // Selects the tab, shows its page and focuses the control `id` in it; returns the window that had the
    // focus before.
    HWND SelectPage(int index, int id);

    HWND GetPageItem(int index, int id);
    BOOL SetPageItemText(int index, int id, const char* text);
    UINT GetPageItemText(int index, int id, char* buffer, int size);
    BOOL EnablePageItem(int index, int id, BOOL enable);
    LRESULT SendPageItemMessage(int index, int id, UINT message, WPARAM wParam, LPARAM lParam);
    UINT IsPageButtonChecked(int index, int id);
    BOOL CheckPageRadioButton(int index, int firstId, int lastId, int checkedId);
    BOOL CheckPageButton(int index, int id, BOOL checked);
    BOOL GetPageListItem(int index, int id, LVITEMA* item);
    HIMAGELIST SetPageListImages(int index, int id, int kind, HIMAGELIST images);
    BOOL SetPageListBkColor(int index, int id, COLORREF colour);

    HWND tabControl = nullptr;
    HWND currentPage = nullptr;
    HWND pageWindows[MaxPages] = {};
    HWND owner = nullptr;
    RECT display{};
    int pageCount = 0;
};

// Shows the page of the tab selected now in the view window (whose user data is the document); focuses it
// when setFocus is non-zero.
void OnViewerTabChange(HWND viewWindow, BOOL setFocus);
// The dialog template of that name among the library's resources, or null.
const DLGTEMPLATE* LoadDialogTemplate(const char* name);
