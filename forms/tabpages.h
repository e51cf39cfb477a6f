// The page container of a multi-page entity form: an outer dialog with the tab control 21000 and one child
// dialog per page, each from its own generated template.  Page windows are made when first needed (the
// user selects the tab, or the form reads or writes a control on the page), so the form addresses every
// value control by (page, control id) whether or not its page has been shown.
#pragma once

#include <windows.h>

#include <cstdint>

#include "formoptions.h"

class TBaseDlg;
struct TEntity;

struct TTabPages {
    HWND tabControl = nullptr;
    HWND currentPage = nullptr; // the page shown now
    HWND pageWindows[MAX_FORM_PAGES] = {};
    HWND formWindow = nullptr;
    RECT pageRect = {}; // pixels in the form's client area: where page windows are placed
    HGLOBAL pageTemplates[MAX_FORM_PAGES] = {}; // locked for the life of the form
    DLGPROC pageProcs[MAX_FORM_PAGES] = {};
    TBaseDlg* pageObjects[MAX_FORM_PAGES] = {};
    int32_t pageCount = 0;
    // The tab control's body as it draws itself under the page rectangle, and a brush of it: the pages and
    // their controls are painted with it, so a page smaller than the body is no patch on it, whatever the
    // theme draws there.  Made when first asked for (BodyBrushFor).
    HBITMAP bodyPicture = nullptr;
    HBRUSH bodyBrush = nullptr;

    // All fields empty but the tab control and the page count (at most MAX_FORM_PAGES).  The container
    // knows itself live until it is destroyed (TabPagesOf).
    TTabPages(HWND tabControl, int pageCount);
    ~TTabPages();
    TTabPages(const TTabPages&) = delete;
    TTabPages& operator=(const TTabPages&) = delete;

    // Makes page n's window when it has none (hidden and disabled, as its template says).  No free
    // window-manager entry: the box, and the page stays missing.  A page out of range is never made.
    void EnsurePage(int page);
    // Each acts on the control of that id in the page's window (made first); a missing page or control
    // reads as empty / 0 and ignores writes.
    HWND GetPageControl(int page, int id);
    void SetPageControlText(int page, int id, const char* text);
    void GetPageControlText(int page, int id, char* buffer, int size);
    void EnablePageControl(int page, int id, int enable);
    LRESULT SendPageControlMessage(int page, int id, UINT message, WPARAM wParam, LPARAM lParam);
    int IsPageButtonChecked(int page, int id);
    void CheckPageRadioButton(int page, int firstId, int lastId, int checkId);
    void CheckPageButton(int page, int id, int flag);
    void SetPickerFormat(int page, int id, const char* format);
    // GDT_VALID with the time, or GDT_NONE for no value; pass a time record with GDT_NONE too (wine's picker
    // ignores GDT_NONE without one).
    void SetPickerTime(int page, int id, DWORD validity, const SYSTEMTIME* time);
    DWORD GetPickerTime(int page, int id, SYSTEMTIME* time);
    // Shows page n as the selected one and gives the focus to its control `id`.
    void SelectPage(int page, int id);

    // Makes the window of page n from its template and procedure, without a window-manager entry.
    HWND CreatePageWindow(int page);

private:
    HWND PageWindow(int page);
};

// The brush that paints a page window, or a control on one, as the tab's body under it (its origin set on
// `dc` to match where the window lies); null when the window is not on a page of a live container.
HBRUSH TabBodyBrush(HWND window, HDC dc);

// The container a window belongs to: the window's user data when it holds a live container (the form
// window, its tab control and its pages carry it), else null.
TTabPages* TabPagesOf(HWND window);
// Gives the window the container as its user data.
void AttachTabPages(HWND window, TTabPages* pages);

// Sets up the pages of a multi-page entity's form window: a container over the tab control 21000 with one
// tab per page (its caption from the model's "PAGE:" option), the page templates "Edit_<entity>__<n>" locked
// for the form's life, every page served by `pageProc`, and the page rectangle: the largest page, widened to
// the tab control's window size at one dialog unit from the corner (the tab control is sized to it) and
// narrowed again to the display area.  The container becomes the user data of the form and of its tab
// control.  Returns null when the form has no tab control.  The form deletes it when its window goes.
TTabPages* CreateFormPages(HWND formWindow, const TEntity* entity, DLGPROC pageProc);
// What a page procedure does on WM_INITDIALOG: places the page at the container's page rectangle (size
// unchanged) and gives it the container as user data.
void PlacePageWindow(HWND page);

// The tab control's selection-change handler: hides the current page, shows the selected one (made when
// needed), and with `focus` gives it the focus.
void ShowSelectedPage(TBaseDlg* form, HWND formWindow, int focus);

// The program's dialog resource of that name, loaded and locked, or null.
const DLGTEMPLATE* LoadDialogResource(const char* name);
