#include "viewerclasses.h"

#include <commctrl.h>

#include "doctable.h"
#include "programicon_win.h"
#include "doctext.h"
#include "document.h"
#include "viewerwindows.h"

namespace {

WNDPROC staticProcedure = nullptr;
bool registered = false;

LRESULT ForwardToStatic(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return staticProcedure ? CallWindowProcA(staticProcedure, window, message, wParam, lParam)
                           : DefWindowProcA(window, message, wParam, lParam);
}

// Paints the text elements of `items` into the client area, measuring first; the element window stacks
// them, the header window lays them all out in the same box.
void PaintItems(HWND window, TReportDocument* doc, TDocList<TDocItem*>* items, bool stack) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (doc && items) {
        doc->fontCache.Refresh();
        doc->screen = 1;
        doc->pageToDraw = 0;
        doc->laidOutPage = 0;
        doc->drawingDC = doc->printerDC;
        const int savedTop = doc->topOffset, savedScroll = doc->verticalScroll;
        doc->topOffset = doc->verticalScroll = 0;
        RECT client;
        GetClientRect(window, &client);
        for (BOOL measure : {TRUE, FALSE}) {
            RECT box{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
            const int right = box.right;
            items->Each([&](TDocItem* item) {
                if (!item || item->Kind() != DocKindText)
                    return;
                RECT use = box;
                use.right = right;
                static_cast<TDocText*>(item)->Render(dc, nullptr, measure, &use, 100);
                if (stack)
                    box.top = use.bottom;
            });
        }
        doc->topOffset = savedTop;
        doc->verticalScroll = savedScroll;
        // The fonts were made for this paint DC, which goes with EndPaint.
        doc->fontCache.Refresh();
    }
    EndPaint(window, &paint);
}

LRESULT ItemWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool header) {
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return ForwardToStatic(window, message, wParam, lParam);
    }
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return 1;
    }
    case WM_PAINT: {
        RECT update;
        if (!GetUpdateRect(window, &update, FALSE))
            return 0;
        auto* item = reinterpret_cast<TDocItem*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        TReportDocument* doc = nullptr;
        TDocList<TDocItem*>* items = nullptr;
        if (header) {
            // A header window shows a cell; its document is the one of the view window that holds it.
            HWND parent = GetParent(window);
            auto* parentItem =
                parent ? reinterpret_cast<TDocItem*>(GetWindowLongPtrA(parent, GWLP_USERDATA)) : nullptr;
            doc = DocumentOf(parentItem);
            if (item && item->Kind() == DocKindCell)
                items = const_cast<TDocList<TDocItem*>*>(&static_cast<TDocCell*>(item)->Contents());
        } else {
            doc = DocumentOf(item);
            if (item && item->Kind() == DocKindPage)
                items = &static_cast<TDocPage*>(item)->body;
        }
        PaintItems(window, doc, items, !header);
        return 0;
    }
    default:
        return ForwardToStatic(window, message, wParam, lParam);
    }
}

// A class left behind by an earlier load of the library (classes of a DLL outlive its unloading) points
// at code that is gone: it is replaced, not taken as registered.
bool Register(const WNDCLASSA& given) {
    // The viewer's windows carry the program's icon, not the system's default.
    WNDCLASSA description = given;
    if (!description.hIcon)
        description.hIcon = ProgramIcon(false);
    if (RegisterClassA(&description))
        return true;
    if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    UnregisterClassA(description.lpszClassName, description.hInstance);
    return RegisterClassA(&description) != 0;
}

} // namespace

LRESULT CALLBACK ReportElementWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ItemWindow(window, message, wParam, lParam, false);
}

LRESULT CALLBACK ReportHeaderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ItemWindow(window, message, wParam, lParam, true);
}

extern "C" int RegisterViewerClasses(HINSTANCE module) {
    INITCOMMONCONTROLSEX controls{8, 0x5FF};
    InitCommonControlsEx(&controls);
    // Once registered the classes stay for the process; later notifications find them and succeed.
    if (registered)
        return 1;

    WNDCLASSA plain{};
    plain.hInstance = module;
    plain.hCursor = LoadCursor(nullptr, IDC_ARROW);
    plain.lpszMenuName = "";
    const struct {
        const char* name;
        WNDPROC procedure;
    } windows[] = {{"RL_ReportViewWindow", ReportViewWndProc},
                   {"RL_ReportSubWindow", ReportSubWndProc},
                   {"RL_PrintPreview", PrintPreviewWndProc}};
    for (const auto& entry : windows) {
        plain.lpszClassName = entry.name;
        plain.lpfnWndProc = entry.procedure;
        if (!Register(plain))
            return 0;
    }

    WNDCLASSA superclass{};
    if (!GetClassInfoA(nullptr, "STATIC", &superclass))
        return 0;
    staticProcedure = superclass.lpfnWndProc;
    superclass.hInstance = module;
    const struct {
        const char* name;
        WNDPROC procedure;
    } superclasses[] = {{"RL_ReportHeader", ReportHeaderWndProc},
                        {"RL_ReportElement", ReportElementWndProc},
                        {"DocOutputWindow", DocOutputWndProc}};
    for (const auto& entry : superclasses) {
        superclass.lpszClassName = entry.name;
        superclass.lpfnWndProc = entry.procedure;
        if (entry.procedure == DocOutputWndProc)
            superclass.lpszMenuName = "";
        if (!Register(superclass))
            return 0;
    }
    registered = true;
    return 1;
}
