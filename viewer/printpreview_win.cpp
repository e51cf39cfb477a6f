// The print preview: one printed sheet at a time at the screen's size for the printer's resolution, under a
// rebar with a toolbar to print the document and to go to the previous or next sheet.  The whole document
// is laid out at every paint and only the sheet shown is drawn.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "document.h"
#include "viewer_res.h"
#include "viewerwindows.h"

namespace {

HWND rebar = nullptr;
HWND toolbar = nullptr;
// The light grey around the toolbar's pictures (res/make_bitmaps.py), left out where they are drawn.
constexpr COLORREF PICTURE_BACKGROUND = RGB(192, 192, 192);

TReportDocument* DocumentOfWindow(HWND window) {
    return DocumentOf(reinterpret_cast<TDocItem*>(GetWindowLongPtrA(window, GWLP_USERDATA)));
}

int ZoomOn(HDC dc, const TReportDocument* doc) {
    return PreviewZoom(GetDeviceCaps(dc, LOGPIXELSX), doc->resolutionX);
}

int ZoomOf(HWND window, const TReportDocument* doc) {
    HDC dc = GetDC(window);
    const int zoom = ZoomOn(dc, doc);
    ReleaseDC(window, dc);
    return zoom;
}

// The sheet lies this far in from the window's left edge and below the toolbar, on the workspace colour,
// and casts a shadow of SHADOW pixels to the right and below: it reads as paper, its text clear of the
// window's edge.
constexpr int SHEET_MARGIN = 12;
constexpr int SHADOW = 4;

// The rebar's height: the area above the sheet (0 without a toolbar).
int BarHeight(HWND window) {
    if (!rebar || GetParent(rebar) != window)
        return 0;
    RECT r;
    GetWindowRect(rebar, &r);
    return r.bottom - r.top;
}

void SetButton(int command, bool enabled) {
    if (toolbar)
        SendMessageA(toolbar, TB_SETSTATE, command, enabled ? TBSTATE_ENABLED : 0);
}

void Invalidate(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
}

void OnSize(HWND window, int width, int height) {
    if (TReportDocument* doc = DocumentOfWindow(window)) {
        const int paperHeight = doc->paper.bottom - doc->paper.top;
        if (paperHeight * ZoomOf(window, doc) / 100 < height - BarHeight(window)) {
            SetScrollRange(window, SB_VERT, 0, 0, TRUE);
        } else {
            SetScrollPos(window, SB_VERT, doc->paper.top, FALSE);
            SetScrollRange(window, SB_VERT, 0, paperHeight, TRUE);
        }
    }
    if (rebar && GetParent(rebar) == window) {
        MoveWindow(rebar, 0, 0, width, BarHeight(window), FALSE);
        SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
    }
}

// The sheet shown, in client pixels: where the paper lies at the zoom, scrolled, below the toolbar.
RECT SheetOnScreen(const TReportDocument* doc, int zoom, int barHeight) {
    return RECT{SHEET_MARGIN + (doc->paper.left + doc->horizontalScroll) * zoom / 100,
                barHeight + SHEET_MARGIN + (doc->paper.top + doc->verticalScroll) * zoom / 100,
                SHEET_MARGIN + (doc->paper.right + doc->horizontalScroll) * zoom / 100,
                barHeight + SHEET_MARGIN + (doc->paper.bottom + doc->verticalScroll) * zoom / 100};
}

void OnPaint(HWND window) {
    RECT update;
    if (IsIconic(window) || !GetUpdateRect(window, &update, FALSE)) {
        ValidateRect(window, nullptr);
        return;
    }
    SetButton(PreviewPreviousCommand, false);
    SetButton(PreviewNextCommand, false);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (TReportDocument* doc = DocumentOfWindow(window)) {
        doc->fontCache.Refresh();
        const int zoom = ZoomOn(dc, doc);
        doc->topOffset = BarHeight(window) * 100 / zoom;
        doc->screen = 1;
        doc->drawingDC = doc->printerDC;
        // The document draws from the window's corner: moved in by the margin, as the sheet is.
        const int saved = SaveDC(dc);
        SetViewportOrgEx(dc, SHEET_MARGIN, SHEET_MARGIN, nullptr);
        RECT clip = paint.rcPaint;
        OffsetRect(&clip, -SHEET_MARGIN, -SHEET_MARGIN);
        RECT box = doc->body;
        doc->Render(dc, &clip, TRUE, &box, zoom);
        box = doc->body;
        doc->Render(dc, &clip, FALSE, &box, zoom);
        RestoreDC(dc, saved);
        SetButton(PreviewPreviousCommand, doc->pageToDraw > 0);
        SetButton(PreviewNextCommand, doc->pageToDraw < doc->laidOutPage);
    }
    EndPaint(window, &paint);
}

void Fill(HDC dc, int left, int top, int right, int bottom, int colour) {
    if (left >= right || top >= bottom)
        return;
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, GetSysColorBrush(colour));
}

LRESULT OnEraseBackground(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    TReportDocument* doc = DocumentOfWindow(window);
    if (!doc) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_APPWORKSPACE));
        return 1;
    }
    const int h = BarHeight(window);
    const RECT sheet = SheetOnScreen(doc, ZoomOn(dc, doc), h);
    // The workspace around the sheet, then its shadow, then the paper itself with a thin edge.
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, sheet.left, sheet.top, sheet.right, sheet.bottom);
    Fill(dc, client.left, h, client.right, client.bottom, COLOR_APPWORKSPACE);
    Fill(dc, sheet.left + SHADOW, sheet.bottom, sheet.right + SHADOW, sheet.bottom + SHADOW,
         COLOR_3DDKSHADOW);
    Fill(dc, sheet.right, sheet.top + SHADOW, sheet.right + SHADOW, sheet.bottom, COLOR_3DDKSHADOW);
    RestoreDC(dc, saved);
    Fill(dc, sheet.left, std::max(sheet.top, static_cast<LONG>(h)), sheet.right, sheet.bottom, COLOR_WINDOW);
    const RECT edge{sheet.left - 1, sheet.top - 1, sheet.right + 1, sheet.bottom + 1};
    const int clipped = SaveDC(dc);
    ExcludeClipRect(dc, client.left, client.top, client.right, h);
    FrameRect(dc, &edge, GetSysColorBrush(COLOR_3DSHADOW));
    RestoreDC(dc, clipped);
    return 1;
}

// Prints the whole document on the printer DC held and comes back to the sheet that was shown.
void PrintFromPreview(HWND window, TReportDocument* doc) {
    const int shown = doc->pageToDraw;
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "report";
    if (doc->printerDC && StartDocA(doc->printerDC, &info) > 0) {
        doc->fontCache.Refresh();
        StartPage(doc->printerDC);
        RECT box = doc->body;
        doc->screen = 0;
        doc->pageToDraw = 0;
        doc->drawingDC = doc->printerDC;
        doc->topOffset = 0;
        doc->Render(doc->printerDC, nullptr, FALSE, &box, 100);
        EndPage(doc->printerDC);
        doc->fontCache.Refresh();
        EndDoc(doc->printerDC);
    }
    doc->screen = 1;
    doc->pageToDraw = shown;
    Invalidate(window);
}

void OnCommand(HWND window, WPARAM command) {
    TReportDocument* doc = DocumentOfWindow(window);
    if (!doc)
        return;
    if (command == PreviewPrintCommand) {
        PrintFromPreview(window, doc);
    } else if (command == PreviewPreviousCommand && doc->pageToDraw > 0) {
        --doc->pageToDraw;
        Invalidate(window);
    } else if (command == PreviewNextCommand && doc->pageToDraw < doc->laidOutPage) {
        ++doc->pageToDraw;
        Invalidate(window);
    }
}

// Line and page steps of a tenth of the sheet; the scroll value stays between minus the sheet's size and 0
// (printer pixels), and the scroll bar shows minus that value.
void OnScroll(HWND window, int bar, int code) {
    TReportDocument* doc = DocumentOfWindow(window);
    if (!doc)
        return;
    const bool vertical = bar == SB_VERT;
    const int start = vertical ? doc->paper.top : doc->paper.left;
    const int end = vertical ? doc->paper.bottom : doc->paper.right;
    const int offset = vertical ? doc->topOffset : 0;
    int& scroll = vertical ? doc->verticalScroll : doc->horizontalScroll;
    const int size = end - start;
    const int step = size / 10;
    int moved = 0;
    switch (code) {
    case SB_LINEUP: // also SB_LINELEFT
    case SB_PAGEUP:
        if (start + scroll + offset < 0)
            moved = scroll + step > 0 ? -scroll : step;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        if (end + scroll + offset > 0)
            moved = scroll - step < -size ? -size - scroll : -step;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(window, bar, &info);
        int target = -info.nTrackPos;
        target = target > 0 ? 0 : target < -size ? -size : target;
        moved = target - scroll;
        break;
    }
    default:
        return;
    }
    if (moved == 0)
        return;
    scroll += moved;
    const int pixels = moved * ZoomOf(window, doc) / 100;
    RECT area;
    GetClientRect(window, &area);
    area.top = BarHeight(window);
    ScrollWindowEx(window, vertical ? 0 : pixels, vertical ? pixels : 0, &area, &area, nullptr, nullptr,
                   SW_INVALIDATE | SW_ERASE);
    SetScrollPos(window, bar, -scroll, FALSE);
    SetScrollRange(window, bar, 0, size, TRUE);
}

} // namespace

HWND korvel::PreviewRebar() {
    return rebar && IsWindow(rebar) ? rebar : nullptr;
}

HWND korvel::PreviewToolbar() {
    return toolbar && IsWindow(toolbar) ? toolbar : nullptr;
}

int korvel::PreviewZoom(int screenPixelsPerInch, int printerPixelsPerInch) {
    if (printerPixelsPerInch <= 0 || screenPixelsPerInch <= 0)
        return 100;
    const unsigned zoom =
        static_cast<unsigned>(screenPixelsPerInch) * 100u / static_cast<unsigned>(printerPixelsPerInch);
    return zoom > 0 ? static_cast<int>(zoom) : 1;
}

void CreatePreviewToolbar(HWND window) {
    rebar = toolbar = nullptr;
    auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    HWND bar = CreateWindowExA(WS_EX_TOOLWINDOW, REBARCLASSNAMEA, "", 0x56000240, 0, 0, 0, 0, window, nullptr,
                               instance, nullptr);
    if (!bar)
        return;
    REBARINFO barInfo{};
    barInfo.cbSize = sizeof barInfo;
    if (!SendMessageA(bar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&barInfo))) {
        DestroyWindow(bar);
        return;
    }
    SendMessageA(bar, RB_SETTEXTCOLOR, 0, RGB(255, 255, 255));
    HBITMAP background = LoadBitmapA(ViewerInstance(), MAKEINTRESOURCEA(IDB_PREVIEW_BACKGROUND));

    HWND tools =
        CreateWindowExA(0, TOOLBARCLASSNAMEA, "", 0x40000920, 0, 0, 0, 0, bar,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(PreviewToolbarId)), instance, nullptr);
    if (!tools) {
        DestroyWindow(bar);
        return;
    }
    SendMessageA(tools, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(tools, TB_SETBITMAPSIZE, 0, MAKELONG(32, 32));
    SendMessageA(tools, TB_SETMAXTEXTROWS, 1, 0);

    const struct {
        int command;
        const char* text; // label and tooltip, ending in two zero bytes
        int bitmap, disabledBitmap;
        BYTE state;
    } buttons[] = {{PreviewPrintCommand, "Print the current document\0", IDB_PREVIEW_PRINT,
                    IDB_PREVIEW_PRINT_DISABLED, TBSTATE_ENABLED},
                   {PreviewPreviousCommand, "Show Previous Page\0", IDB_PREVIEW_PREVIOUS,
                    IDB_PREVIEW_PREVIOUS_DISABLED, 0},
                   {PreviewNextCommand, "Show Next Page\0", IDB_PREVIEW_NEXT, IDB_PREVIEW_NEXT_DISABLED, 0}};
    // A disabled button shows its picture greyed from this list, at the picture's own index: the
    // toolbar's greying of a picture is a blank square.
    HIMAGELIST disabled = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, 3, 0);
    TBBUTTON made[3] = {};
    for (int i = 0; i < 3; ++i) {
        TBADDBITMAP picture{ViewerInstance(), static_cast<UINT_PTR>(buttons[i].bitmap)};
        made[i].iBitmap =
            static_cast<int>(SendMessageA(tools, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&picture)));
        if (HBITMAP greyed = LoadBitmapA(ViewerInstance(), MAKEINTRESOURCEA(buttons[i].disabledBitmap))) {
            if (disabled)
                ImageList_AddMasked(disabled, greyed, PICTURE_BACKGROUND);
            DeleteObject(greyed);
        }
        made[i].iString = SendMessageA(tools, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(buttons[i].text));
        made[i].idCommand = buttons[i].command;
        made[i].fsState = buttons[i].state;
        made[i].fsStyle = BTNS_BUTTON;
    }
    if (disabled && ImageList_GetImageCount(disabled) == 3 && made[2].iBitmap == 2)
        SendMessageA(tools, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled));
    else if (disabled)
        ImageList_Destroy(disabled);
    SendMessageA(tools, TB_ADDBUTTONSA, 3, reinterpret_cast<LPARAM>(made));
    SendMessageA(tools, TB_AUTOSIZE, 0, 0);
    const int buttonHeight = HIWORD(SendMessageA(tools, TB_GETBUTTONSIZE, 0, 0));

    REBARBANDINFOA band{};
    band.cbSize = REBARBANDINFOA_V6_SIZE;
    band.fMask = RBBIM_TEXT | RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_BACKGROUND;
    band.fStyle = RBBS_FIXEDSIZE | RBBS_CHILDEDGE | RBBS_FIXEDBMP;
    band.lpText = const_cast<char*>("Tool Bar");
    band.hwndChild = tools;
    band.cxMinChild = 0;
    band.cyMinChild = band.cyMaxChild = band.cyIntegral = static_cast<UINT>(buttonHeight);
    band.cyChild = static_cast<UINT>(buttonHeight);
    band.cx = 320;
    band.hbmBack = background;
    SendMessageA(bar, RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
    rebar = bar;
    toolbar = tools;
}

LRESULT CALLBACK PrintPreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        auto* doc = static_cast<TReportDocument*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        if (doc) {
            doc->pageToDraw = doc->laidOutPage = 0;
            doc->verticalScroll = doc->horizontalScroll = 0;
        }
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<TDocItem*>(doc)));
        CreatePreviewToolbar(window);
        return 0;
    }
    case WM_DESTROY:
        // A later preview must not take a handle the system gave to another window for this one.
        if (PreviewWindow() == window)
            SetPreviewWindow(nullptr);
        if (rebar && GetParent(rebar) == window) {
            // The band's background picture was loaded for this rebar.
            REBARBANDINFOA band{};
            band.cbSize = REBARBANDINFOA_V6_SIZE;
            band.fMask = RBBIM_BACKGROUND;
            if (SendMessageA(rebar, RB_GETBANDINFOA, 0, reinterpret_cast<LPARAM>(&band)) && band.hbmBack)
                DeleteObject(band.hbmBack);
            if (auto disabled =
                    reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETDISABLEDIMAGELIST, 0, 0)))
                ImageList_Destroy(disabled);
            rebar = toolbar = nullptr;
        }
        return 0;
    case WM_SIZE:
        OnSize(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_COMMAND:
        OnCommand(window, wParam);
        return 0;
    case WM_VSCROLL:
        OnScroll(window, SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        OnScroll(window, SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
