/*
 * Runs the pages of a multi-page form. CreateFormPages builds the container, inserts the tabs,
 * locks the page templates and works out the page rectangle; the page windows follow on demand,
 * through EnsurePage when a control is addressed or a page selected by code, and directly through
 * CreatePageWindow when the user changes tabs. PlacePageWindow finds the container in the parent's
 * user data, so the form must carry it before a page is made. TabPagesOf accepts such user data
 * only if it is in the set of live containers, and the painting code uses the same lookup.
 */
#include "tabpages.h"

#include <commctrl.h>

#include <algorithm>
#include <set>
#include <string>

#include "datamodel.h"
#include "formgen.h"
#include "foundationglobals_win.h"
#include "pagecaption.h"
#include "formsglobals.h"
#include "windowmanager.h"

namespace {

// Window user data is free for any window to use: only the containers listed here are taken as one.
std::set<const TTabPages*>& LiveContainers() {
    // Holds plain pointers and owns nothing: the constructor adds a container and the destructor
    // takes it out.
    static std::set<const TTabPages*> live;
    return live;
}

// A hidden page is disabled as well, so its controls stay out of keyboard input.
void Show(HWND page, bool show) {
    ShowWindow(page, show ? SW_SHOW : SW_HIDE);
    EnableWindow(page, show ? TRUE : FALSE);
    UpdateWindow(page);
}

} // namespace

// The count is clamped so that an index below pageCount fits the fixed arrays.
TTabPages::TTabPages(HWND tab, int count)
    : tabControl(tab), pageCount(std::clamp(count, 0, static_cast<int>(MAX_FORM_PAGES))) {
    LiveContainers().insert(this);
}

TTabPages::~TTabPages() {
    LiveContainers().erase(this);
    if (bodyBrush)
        DeleteObject(bodyBrush);
    if (bodyPicture)
        DeleteObject(bodyPicture);
    // Gives back the lock CreateFormPages took on each template. The memory itself is not freed
    // here, and neither are the page windows destroyed.
    for (HGLOBAL page : pageTemplates)
        if (page)
            GlobalUnlock(page);
}

TTabPages* TabPagesOf(HWND window) {
    if (!window)
        return nullptr;
    auto* pages = reinterpret_cast<TTabPages*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // The pointer is only compared with the set, not followed, so a value some other code stored
    // there, or one left from a deleted container, yields null.
    return pages && LiveContainers().count(pages) ? pages : nullptr;
}

void AttachTabPages(HWND window, TTabPages* pages) {
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pages));
}

HWND TTabPages::CreatePageWindow(int page) {
    if (page < 0 || page >= pageCount || !pageTemplates[page] || !pageProcs[page])
        return nullptr;
    // The template is already locked for the form's life; this second lock just fetches the
    // address, and its unlock leaves the first one in place.
    auto* locked = static_cast<const DLGTEMPLATE*>(GlobalLock(pageTemplates[page]));
    // WM_INITDIALOG runs inside this call, so the page procedure sees pageWindows[page] still
    // null.
    HWND window = CreateDialogIndirectParamA(AppInstance, locked, formWindow, pageProcs[page], 0);
    GlobalUnlock(pageTemplates[page]);
    pageWindows[page] = window;
    return window;
}

void TTabPages::EnsurePage(int page) {
    if (page < 0 || page >= pageCount || pageWindows[page])
        return;
    // The entry is reserved only to honour the table's limit: a page never registers, so the
    // reservation is given back once the window exists.
    int slot = WindowManager.Reserve(formWindow, 0, page, pageObjects[page]);
    if (slot < 0)
        return;
    CreatePageWindow(page);
    WindowManager.ReleaseReservation(slot);
}

HWND TTabPages::PageWindow(int page) {
    EnsurePage(page);
    // The range is tested again because EnsurePage returns silently for a page out of range.
    return page >= 0 && page < pageCount ? pageWindows[page] : nullptr;
}

HWND TTabPages::GetPageControl(int page, int id) {
    HWND window = PageWindow(page);
    return window ? GetDlgItem(window, id) : nullptr;
}

void TTabPages::SetPageControlText(int page, int id, const char* text) {
    if (HWND control = GetPageControl(page, id))
        SetWindowTextA(control, text);
}

void TTabPages::GetPageControlText(int page, int id, char* buffer, int size) {
    if (size <= 0)
        return;
    // Ended first, so a missing page or control gives an empty string.
    buffer[0] = '\0';
    if (HWND control = GetPageControl(page, id))
        GetWindowTextA(control, buffer, size);
}

void TTabPages::EnablePageControl(int page, int id, int enable) {
    if (HWND control = GetPageControl(page, id))
        EnableWindow(control, enable ? TRUE : FALSE);
}

LRESULT TTabPages::SendPageControlMessage(int page, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetPageControl(page, id);
    return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

int TTabPages::IsPageButtonChecked(int page, int id) {
    HWND window = PageWindow(page);
    return window ? static_cast<int>(IsDlgButtonChecked(window, id)) : 0;
}

void TTabPages::CheckPageRadioButton(int page, int firstId, int lastId, int checkId) {
    if (HWND window = PageWindow(page))
        CheckRadioButton(window, firstId, lastId, checkId);
}

void TTabPages::CheckPageButton(int page, int id, int flag) {
    if (HWND window = PageWindow(page))
        CheckDlgButton(window, id, flag ? BST_CHECKED : BST_UNCHECKED);
}

void TTabPages::SetPickerFormat(int page, int id, const char* format) {
    SendPageControlMessage(page, id, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(format));
}

void TTabPages::SetPickerTime(int page, int id, DWORD validity, const SYSTEMTIME* time) {
    SendPageControlMessage(page, id, DTM_SETSYSTEMTIME, validity, reinterpret_cast<LPARAM>(time));
}

DWORD TTabPages::GetPickerTime(int page, int id, SYSTEMTIME* time) {
    // Asked first because SendPageControlMessage returns 0 for a missing control, and 0 is
    // GDT_VALID: the caller would take an unfilled time as a real one.
    if (!GetPageControl(page, id))
        return GDT_ERROR;
    return static_cast<DWORD>(
        SendPageControlMessage(page, id, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
}

void TTabPages::SelectPage(int page, int id) {
    int selected = TabCtrl_GetCurSel(tabControl);
    EnsurePage(page);
    HWND window = page >= 0 && page < pageCount ? pageWindows[page] : nullptr;
    if (!window)
        return;
    if (currentPage && currentPage != window) {
        ShowWindow(currentPage, SW_HIDE);
        EnableWindow(currentPage, FALSE);
    }
    // Setting the selection by message sends no selection-change notification, so the old page is
    // hidden and the new one shown right here.
    if (page != selected)
        TabCtrl_SetCurSel(tabControl, page);
    currentPage = window;
    Show(window, true);
    // Comes after Show, since a disabled window can't take the focus.
    SetFocus(GetDlgItem(window, id));
}

void ShowSelectedPage(TBaseDlg*, HWND formWindow, int focus) {
    TTabPages* pages = TabPagesOf(formWindow);
    if (!pages)
        return;
    int n = TabCtrl_GetCurSel(pages->tabControl);
    if (n < 0 || n >= pages->pageCount)
        return;
    if (pages->currentPage)
        Show(pages->currentPage, false);
    // Makes the page without going through EnsurePage, so a full window-manager table does not
    // stop the user from changing tabs.
    HWND window = pages->pageWindows[n] ? pages->pageWindows[n] : pages->CreatePageWindow(n);
    if (!window)
        return;
    pages->currentPage = window;
    Show(window, true);
    if (focus)
        SetFocus(window);
}

TTabPages* CreateFormPages(HWND formWindow, const TEntity* entity, DLGPROC pageProc) {
    HWND tab = GetDlgItem(formWindow, IDC_TAB_CONTROL);
    if (!tab)
        return nullptr;
    // Pages count from 0: a highest page of 2 makes three pages.
    auto* pages = new TTabPages(tab, entity->highestpage + 1);
    pages->formWindow = formWindow;
    // The pages lie on the tab control's display area, above it (PlacePageWindow): clipped by them, the tab
    // control's own painting after a switch leaves the shown page's controls standing.
    SetWindowLongPtrA(tab, GWL_STYLE, GetWindowLongPtrA(tab, GWL_STYLE) | WS_CLIPSIBLINGS);
    AttachTabPages(formWindow, pages);
    AttachTabPages(tab, pages);
    int width = 0, height = 0;
    for (int n = 0; n < pages->pageCount; n++) {
        std::string caption = PageCaption(entity, n);
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = caption.data();
        item.iImage = -1;
        SendMessageA(tab, TCM_INSERTITEMA, n, reinterpret_cast<LPARAM>(&item));
        std::string name = std::string("Edit_") + entity->name + "__" + std::to_string(n);
        if (HGLOBAL page = FindFormTemplate(name.c_str())) {
            const auto* header = static_cast<const DLGTEMPLATE*>(GlobalLock(page));
            // Width and height are maximised separately: pages of 200 x 100 and 150 x 140 units
            // give 200 x 140.
            width = std::max(width, static_cast<int>(header->cx));
            height = std::max(height, static_cast<int>(header->cy));
            pages->pageTemplates[n] = page;
        }
        pages->pageProcs[n] = pageProc;
    }
    RECT area{0, 0, width, height};
    MapDialogRect(formWindow, &area);
    // TRUE grows the display area to the window around it, which pushes left and top below zero.
    TabCtrl_AdjustRect(tab, TRUE, &area);
    RECT unit{0, 0, 1, 1};
    MapDialogRect(formWindow, &unit);
    // Moves the corner to one dialog unit: with left at -4 and a unit 2 pixels wide, the shift is
    // 2 + 4 = 6 and left ends at 2.
    OffsetRect(&area, unit.right - area.left, unit.bottom - area.top);
    RECT display = area;
    TabCtrl_AdjustRect(tab, FALSE, &display);
    pages->pageRect = display;
    SetWindowPos(tab, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return pages;
}

void PlacePageWindow(HWND page) {
    TTabPages* pages = TabPagesOf(GetParent(page));
    if (!pages)
        return;
    // A new child window goes below its siblings; the page belongs above the tab control it lies on.
    SetWindowPos(page, HWND_TOP, pages->pageRect.left, pages->pageRect.top, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
    AttachTabPages(page, pages);
}

namespace {

// The tab control draws its body into a bitmap (WM_PRINTCLIENT, with the theme's pane where a theme is on):
// what lies under the page rectangle becomes a pattern brush whose origin is the page's top-left corner.
void MakeBodyBrush(TTabPages* pages) {
    const RECT& place = pages->pageRect;
    const int width = place.right - place.left, height = place.bottom - place.top;
    if (width <= 0 || height <= 0)
        return;
    RECT tab;
    GetClientRect(pages->tabControl, &tab);
    POINT corner{0, 0};
    // The page rectangle is in form coordinates and the drawing in tab coordinates. With the page
    // at (10, 30) and the tab at (4, 4), the copy below starts at (6, 26).
    MapWindowPoints(pages->tabControl, pages->formWindow, &corner, 1);
    HDC screen = GetDC(pages->tabControl);
    HDC whole = CreateCompatibleDC(screen);
    // Made from the window's DC: a fresh memory DC holds a monochrome bitmap, and a bitmap
    // compatible with it would have no colours.
    HBITMAP drawn = CreateCompatibleBitmap(screen, std::max(1L, tab.right), std::max(1L, tab.bottom));
    HDC part = CreateCompatibleDC(screen);
    HBITMAP body = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(pages->tabControl, screen);
    if (drawn && body) {
        HGDIOBJ oldWhole = SelectObject(whole, drawn);
        FillRect(whole, &tab, GetSysColorBrush(COLOR_BTNFACE));
        SendMessageA(pages->tabControl, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(whole),
                     PRF_CLIENT | PRF_ERASEBKGND);
        HGDIOBJ oldPart = SelectObject(part, body);
        BitBlt(part, 0, 0, width, height, whole, place.left - corner.x, place.top - corner.y, SRCCOPY);
        // The old bitmaps go back first, because a bitmap still selected into a DC can't be
        // deleted.
        SelectObject(part, oldPart);
        SelectObject(whole, oldWhole);
        pages->bodyPicture = body;
        pages->bodyBrush = CreatePatternBrush(body);
        // The container owns the bitmap now; null keeps the cleanup below from deleting it.
        body = nullptr;
    }
    if (body)
        DeleteObject(body);
    if (drawn)
        DeleteObject(drawn);
    DeleteDC(part);
    DeleteDC(whole);
}

} // namespace

HBRUSH TabBodyBrush(HWND window, HDC dc) {
    HWND page = window;
    TTabPages* pages = TabPagesOf(page);
    // The window may be a page itself or a control on one, so the parent is tried next. The form
    // and the tab control carry the container too, but are not pages.
    if (!pages || page == pages->formWindow || page == pages->tabControl) {
        page = GetParent(window);
        pages = TabPagesOf(page);
    }
    if (!pages || page == pages->formWindow || page == pages->tabControl)
        return nullptr;
    if (!pages->bodyBrush)
        MakeBodyBrush(pages);
    if (!pages->bodyBrush)
        return nullptr;
    // The pattern starts at the page's corner: a control further in starts that much into it.
    POINT at{0, 0};
    MapWindowPoints(window, page, &at, 1);
    // A control at (12, 30) on the page gets the origin (-12, -30), so its first pixel shows the
    // pattern's pixel (12, 30).
    SetBrushOrgEx(dc, -at.x, -at.y, nullptr);
    return pages->bodyBrush;
}

const DLGTEMPLATE* LoadDialogResource(const char* name) {
    // RT_DIALOG is a number in pointer form, so the cast suits either character width.
    HRSRC resource = FindResourceA(AppInstance, name, reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (!resource)
        return nullptr;
    HGLOBAL loaded = LoadResource(AppInstance, resource);
    return loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}
