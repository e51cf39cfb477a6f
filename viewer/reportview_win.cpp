// The report view window: the document's pages as tabs under a banner with the reporting company and five
// boxes showing the cells of the first page's header table; Print, Print Preview, Output and Close below.
// The window owns the document: it deletes it when it goes, however it is destroyed.
#include <windows.h>
#include <commctrl.h>

#include "doctable.h"
#include "document.h"
#include "reportctx.h"
#include "reportwin.h"
#include "seams.h"
#include "viewer_res.h"
#include "viewerpages.h"
#include "workarea_win.h"
#include "viewerwindows.h"

namespace {

constexpr DWORD ButtonStyle = 0x54008000;    // child, visible, clip siblings, flat
constexpr DWORD HeaderBoxStyle = 0x54800800; // child, visible, clip siblings, border, header-box mark
constexpr DWORD HeaderBoxMark = 0x800;
constexpr int ButtonBarHeight = 32;
constexpr int HeaderBandHeight = 56; // the header boxes between the banner and the tabs
const char* const FontProperty = "KorvelViewFont";
const char* const CompanyProperty = "KorvelViewCompany";

TReportDocument* DocumentOfWindow(HWND window) {
    return DocumentOf(reinterpret_cast<TDocItem*>(GetWindowLongPtrA(window, GWLP_USERDATA)));
}

// The banner picture and its size (a shared image of the library: never deleted).
HBITMAP Banner(SIZE* size) {
    auto banner = static_cast<HBITMAP>(
        LoadImageA(ViewerInstance(), MAKEINTRESOURCEA(IDB_VIEW_BANNER), IMAGE_BITMAP, 0, 0, LR_SHARED));
    BITMAP info{};
    if (banner && GetObjectA(banner, sizeof info, &info)) {
        *size = SIZE{info.bmWidth, info.bmHeight};
    } else {
        *size = SIZE{0, 0};
    }
    return banner;
}

int BannerHeight() {
    SIZE size;
    Banner(&size);
    return size.cy;
}

struct TButton {
    const char* text;
    int x;
    int id;
};
constexpr TButton Buttons[] = {{"Print", 5, ViewPrintButton},
                               {"Print Preview", 110, ViewPreviewButton},
                               {"Output", 215, ViewOutputButton},
                               {"Close", 320, ViewCloseButton}};

struct TBoxPlace {
    int x;
    int width;
};
constexpr TBoxPlace HeaderBoxPlaces[ViewHeaderBoxes] = {
    {4, 160}, {168, 160}, {332, 200}, {532, 124}, {664, 124}};

// The first table of the first page's header list, its first body row's first five cells as boxes.
void CreateHeaderBoxes(HWND window, TReportDocument* doc, int top) {
    TDocPage* first = doc->PageCount() > 0 ? doc->PageAt(0) : nullptr;
    if (!first)
        return;
    TDocTable* table = nullptr;
    first->header.Each([&](TDocItem* item) {
        if (!table && item && item->Kind() == DocKindTable)
            table = static_cast<TDocTable*>(item);
    });
    if (!table || !table->BodyRows().Head())
        return;
    TDocRow* row = table->BodyRows().Head()->Value();
    for (int i = 0; row && i < ViewHeaderBoxes; ++i) {
        TDocCell* cell = row->GetCell(i);
        if (!cell)
            break;
        CreateWindowExA(0, "RL_ReportHeader", "", HeaderBoxStyle, HeaderBoxPlaces[i].x, top,
                        HeaderBoxPlaces[i].width, 52, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ViewFirstHeaderBox + i)),
                        ViewerInstance(), cell);
    }
}

HFONT MakeViewFont(HWND window) {
    HDC dc = GetDC(window);
    LOGFONTA description{};
    description.lfHeight = -(GetDeviceCaps(dc, LOGPIXELSY) * 8 / 72);
    description.lfWeight = 700;
    lstrcpynA(description.lfFaceName, "Verdana", LF_FACESIZE);
    ReleaseDC(window, dc);
    return CreateFontIndirectA(&description);
}

// The tabs fill the room between the header boxes and the buttons; the page windows take the tabs'
// display area and the buttons sit under it.
void LayOut(HWND window, int width, int height) {
    TReportDocument* doc = DocumentOfWindow(window);
    TViewerPages* pages = doc ? doc->viewerPages : nullptr;
    if (!pages || !pages->tabControl)
        return;
    const int top = BannerHeight() + HeaderBandHeight;
    RECT tabs{0, top, width, height - ButtonBarHeight};
    RECT display = tabs;
    SendMessageA(pages->tabControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));

    int count = 1 + static_cast<int>(sizeof Buttons / sizeof Buttons[0]);
    for (HWND page : pages->pageWindows)
        count += page != nullptr;
    HDWP positions = BeginDeferWindowPos(count);
    if (positions)
        positions = DeferWindowPos(positions, pages->tabControl, nullptr, tabs.left, tabs.top,
                                   tabs.right - tabs.left, tabs.bottom - tabs.top, SWP_NOZORDER);
    for (HWND page : pages->pageWindows)
        if (page && positions)
            positions =
                DeferWindowPos(positions, page, nullptr, display.left, display.top,
                               display.right - display.left, display.bottom - display.top, SWP_NOZORDER);
    for (const TButton& button : Buttons)
        if (HWND control = GetDlgItem(window, button.id); control && positions)
            positions = DeferWindowPos(positions, control, nullptr, display.left + button.x, tabs.bottom + 4,
                                       0, 0, SWP_NOZORDER | SWP_NOSIZE);
    if (positions)
        EndDeferWindowPos(positions);
    pages->display = display;
}

LRESULT OnCreate(HWND window, const CREATESTRUCTA* create) {
    auto* doc = static_cast<TReportDocument*>(create->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<TDocItem*>(doc)));
    if (!doc)
        return 1;
    SetWindowTextA(window, doc->title.c_str());
    const int bannerHeight = BannerHeight();
    RECT client;
    GetClientRect(window, &client);

    HWND controls[5] = {};
    int made = 0;
    for (const TButton& button : Buttons)
        controls[made++] = CreateWindowExA(
            0, "BUTTON", button.text, ButtonStyle, button.x, client.bottom - 28, 100, 24, window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(button.id)), ViewerInstance(), nullptr);
    CreateHeaderBoxes(window, doc, bannerHeight + 4);
    HWND tabs =
        CreateWindowExA(0, WC_TABCONTROLA, "", 0x54000000, 0, bannerHeight + HeaderBandHeight, client.right,
                        client.bottom - ButtonBarHeight - bannerHeight - HeaderBandHeight, window, nullptr,
                        ViewerInstance(), nullptr);
    controls[made++] = tabs;

    if (HFONT font = MakeViewFont(window)) {
        SetPropA(window, FontProperty, font);
        for (HWND control : controls)
            if (control)
                SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }

    // A document shown again gets a new page set for its new window.
    delete doc->viewerPages;
    doc->viewerPages = new TViewerPages(tabs, doc->PageCount());
    doc->viewerPages->owner = window;
    // The page set has room for MaxPages page windows: later pages get no tab (the export still has them).
    const int tabCount =
        doc->PageCount() < TViewerPages::MaxPages ? doc->PageCount() : TViewerPages::MaxPages;
    for (int i = 0; i < tabCount; ++i) {
        TDocPage* page = doc->PageAt(i);
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = const_cast<char*>(page && !page->title.empty() ? page->title.c_str() : "");
        item.iImage = -1;
        SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    LayOut(window, client.right, client.bottom);
    OnViewerTabChange(window, FALSE);

    // The company is drawn over the banner at every paint; whether there is one is asked once, so that a
    // missing company is told once and not at every repaint.
    report::TReportContext company;
    if (report::LoadReportingCompany(company, window))
        SetPropA(window, CompanyProperty, reinterpret_cast<HANDLE>(1));
    return 1;
}

void OnPaint(HWND window) {
    RECT update;
    if (GetUpdateRect(window, &update, FALSE)) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (GetPropA(window, CompanyProperty)) {
            POINT position{0, 0};
            report::PrintCompanyHeader(dc, &position);
        }
        EndPaint(window, &paint);
    }
}

LRESULT OnEraseBackground(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    SIZE size;
    HBITMAP banner = Banner(&size);
    RECT strip{client.left, client.top, client.right, client.top + size.cy};
    FillRect(dc, &strip, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT rest{client.left, strip.bottom, client.right, client.bottom};
    FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
    if (banner) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, banner);
        BitBlt(dc, 0, 0, size.cx, size.cy, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    return 1;
}

void OnButton(HWND window, int id) {
    TReportDocument* doc = DocumentOfWindow(window);
    switch (id) {
    case ViewPrintButton:
        if (doc)
            doc->PrintOrPreview(window, TRUE, FALSE);
        break;
    case ViewPreviewButton:
        if (doc)
            doc->PrintOrPreview(window, TRUE, TRUE);
        break;
    case ViewOutputButton:
        if (doc)
            DialogBoxParamA(ViewerInstance(), "OUTPUTRECORDS", window, OutputRecordsDlgProc,
                            reinterpret_cast<LPARAM>(doc));
        break;
    case ViewCloseButton:
        SendMessageA(window, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

// The last message the window gets, after its children and owned windows are gone: the document goes.
void OnFinalDestroy(HWND window) {
    TReportDocument* doc = DocumentOfWindow(window);
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    RemovePropA(window, CompanyProperty);
    if (!doc)
        return;
    // A preview of the document still open elsewhere would paint a deleted document.
    HWND preview = PreviewWindow();
    if (preview && IsWindow(preview) &&
        reinterpret_cast<TDocItem*>(GetWindowLongPtrA(preview, GWLP_USERDATA)) == doc)
        DestroyWindow(preview);
    delete doc;
}

} // namespace

LRESULT CALLBACK ReportViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreate(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
    case WM_DESTROY:
        if (auto font = static_cast<HFONT>(RemovePropA(window, FontProperty)))
            DeleteObject(font);
        break;
    case WM_NCDESTROY:
        OnFinalDestroy(window);
        break;
    case WM_SIZE:
        LayOut(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        break;
    case WM_PAINT:
        OnPaint(window);
        break;
    case WM_ERASEBKGND:
        return OnEraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMaxSize = limits->ptMinTrackSize = limits->ptMaxTrackSize = POINT{800, 600};
        return 0;
    }
    case WM_NOTIFY:
        if (reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(TCN_SELCHANGE))
            OnViewerTabChange(window, FALSE);
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            OnButton(window, LOWORD(wParam));
        break;
    case WM_CTLCOLORSTATIC: {
        auto control = reinterpret_cast<HWND>(lParam);
        if (GetWindowLongA(control, GWL_STYLE) & HeaderBoxMark) {
            SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        }
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND TReportDocument::Show(HWND owner) {
    HWND window = nullptr;
    if (SetUpPrinter(owner, TRUE)) {
        window = CreateWindowExA(WS_EX_DLGMODALFRAME, "RL_ReportViewWindow", "Report Output Window",
                                 0x00CA0000, CW_USEDEFAULT, CW_USEDEFAULT, 800, 580, owner, nullptr,
                                 ViewerInstance(), static_cast<TDocItem*>(this));
        if (!window) {
            char* text = nullptr;
            FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, GetLastError(), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                           reinterpret_cast<char*>(&text), 0, nullptr);
            AppMessageBox(nullptr, text ? text : "", "Error", 0x40 /* MB_ICONINFORMATION */);
            LocalFree(text);
        } else {
            CentreOnOwner(window, owner); // over the window that asked, not in the screen's corner
            InvalidateRect(window, nullptr, TRUE);
            ShowWindow(window, SW_SHOW);
            UpdateWindow(window);
        }
    }
    // The view window may be closed while the waiting messages are handled, and the document goes with it
    // (its log window too): the document is not touched after the pump unless the window still stands.
    const bool owned = window != nullptr;
    MSG waiting;
    while (PeekMessageA(&waiting, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&waiting);
        DispatchMessageA(&waiting);
    }
    if (owned && !IsWindow(window))
        return nullptr;
    if (logWindow && IsWindow(logWindow))
        DestroyWindow(logWindow);
    return window;
}
