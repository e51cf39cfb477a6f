// The paged layout: the document's pages turned into sheets, for printing, the preview and the element
// windows alike.  The whole document is always laid out; only the sheet `pageToDraw` is drawn.
#include "doctable.h"
#include "doctext.h"
#include "document.h"

namespace {
HWND previewWindow = nullptr;

// An element's extent starts empty: a line or a chart without a height then takes only its own room,
// never everything down to where the box happened to end before.
void RenderElement(TDocItem* item, HDC dc, const RECT* clip, BOOL measureOnly, BOOL drawFlag, RECT* box,
                   int scale) {
    box->bottom = box->top;
    if (item->Kind() == DocKindText)
        static_cast<TDocText*>(item)->Render(dc, clip, drawFlag, box, scale);
    else
        static_cast<TDocTable*>(item)->Render(dc, clip, measureOnly, box, scale);
}

// The next element after `node` that the layout lays out (a text or a table), or null.
TDocListNode<TDocItem*>* NextElement(TDocListNode<TDocItem*>* node) {
    for (node = node->GetNext(); node; node = node->GetNext()) {
        const TDocItem* item = node->Value();
        if (item && (item->Kind() == DocKindText || item->Kind() == DocKindTable))
            return node;
    }
    return nullptr;
}

// A heading: a rich text of one or two lines, which a reader looks for on the sheet of what follows it.
bool IsHeading(const TDocItem* item) {
    if (item->Kind() != DocKindText)
        return false;
    const auto* text = static_cast<const TDocText*>(item);
    return text->ElementType() == DocTextRich && text->LaidOutLines() > 0 && text->LaidOutLines() <= 2;
}

// The room a sheet must have left below where the element of `node` starts for it to begin there, from
// the sizes the last layout found: a text is moved to the next sheet whole, a table once its first body
// row does not fit, and a heading goes with the beginning of what follows it.
int NeededHeight(TDocListNode<TDocItem*>* node, HDC dc, int scale) {
    TDocItem* item = node->Value();
    if (item->Kind() == DocKindTable)
        return static_cast<TDocTable*>(item)->LeadHeight(dc, scale);
    const int height = static_cast<TDocText*>(item)->GetHeight();
    TDocListNode<TDocItem*>* next = IsHeading(item) ? NextElement(node) : nullptr;
    return next ? height + NeededHeight(next, dc, scale) : height;
}
} // namespace

HWND PreviewWindow() {
    return previewWindow;
}

void SetPreviewWindow(HWND window) {
    previewWindow = window;
}

TDocList<TDocItem*>* TReportDocument::FallbackList(TDocPage* page, bool header) const {
    auto listOf = [header](TDocPage* p) { return header ? &p->header : &p->footer; };
    if (!page)
        return nullptr;
    auto* node = pages.Head();
    while (node && node->Value() && static_cast<TDocPage*>(node->Value())->Differs(page))
        node = node->GetNext();
    if (!node)
        return listOf(page)->IsEmpty() ? nullptr : listOf(page);
    for (; node; node = node->GetPrevious()) {
        auto* candidate = static_cast<TDocPage*>(node->Value());
        if (candidate && !listOf(candidate)->IsEmpty())
            return listOf(candidate);
    }
    return nullptr;
}

void TReportDocument::LayOutList(HDC dc, TDocList<TDocItem*>& list, const RECT* clip, BOOL measureOnly,
                                 RECT* box, int scale) {
    const BOOL drawFlag = measureOnly || laidOutPage != pageToDraw;
    for (auto* node = list.Head(); node; node = node->GetNext()) {
        TDocItem* item = node->Value();
        if (!item || (item->Kind() != DocKindText && item->Kind() != DocKindTable))
            continue;
        box->right = headerFooter.right + (screen ? horizontalScroll : 0);
        RenderElement(item, dc, clip, measureOnly, drawFlag, box, scale);
        box->top = box->bottom;
    }
}

void TReportDocument::DrawHeader(HDC dc, TDocPage* page, const RECT* clip, BOOL measureOnly, int scale) {
    inBody = 0;
    RECT box = headerFooter;
    if (screen) {
        box.top += topOffset + verticalScroll;
        box.left += horizontalScroll;
        box.right += horizontalScroll;
    }
    if (TDocList<TDocItem*>* list = FallbackList(page, true))
        LayOutList(dc, *list, clip, measureOnly, &box, scale);
}

void TReportDocument::DrawFooter(HDC dc, TDocPage* page, const RECT* clip, BOOL measureOnly, int scale) {
    inBody = 0;
    RECT box = headerFooter;
    box.top = headerFooter.bottom;
    box.bottom = paper.bottom;
    if (screen) {
        box.top += topOffset + verticalScroll;
        box.left += horizontalScroll;
        box.right += horizontalScroll;
    }
    if (TDocList<TDocItem*>* list = FallbackList(page, false))
        LayOutList(dc, *list, clip, measureOnly, &box, scale);
}

void TReportDocument::PageBreak(HDC dc, int scale, BOOL measureOnly) {
    // The header and footer are laid out outside the body; the element that asked for the break goes
    // on laying out a body on the new sheet.
    const int wasInBody = inBody;
    DrawFooter(dc, PageAt(pageIndex), nullptr, measureOnly || laidOutPage != pageToDraw, scale);
    const bool printing = !screen && !measureOnly;
    if (printing) {
        EndPage(dc);
        ++pageToDraw;
    }
    ++laidOutPage;
    if (printing)
        StartPage(dc);
    DrawHeader(dc, PageAt(pageIndex), nullptr, measureOnly || laidOutPage != pageToDraw, scale);
    inBody = wasInBody;
}

void TReportDocument::Render(HDC dc, const RECT* clip, BOOL measureOnly, RECT* box, int scale) {
    if (!box || scale <= 0)
        return;
    if (screen) {
        box->top += topOffset + verticalScroll;
        box->left += horizontalScroll;
        box->right += horizontalScroll;
    }
    laidOutPage = 0;
    pageIndex = 0;
    const int sheetTop = body.top + SheetShift();
    const int sheetBottom = body.bottom + SheetShift();
    for (auto* node = pages.Head(); node; node = node->GetNext()) {
        auto* page = static_cast<TDocPage*>(node->Value());
        if (!page)
            continue;
        // The first page opens the first sheet with its header; a later page that asks for it starts a
        // sheet of its own, even while the layout is still on the first sheet.
        if (pageIndex == 0) {
            DrawHeader(dc, page, clip, measureOnly, scale);
        } else if (page->breakBefore) {
            PageBreak(dc, scale, measureOnly);
            box->top = sheetTop;
        }
        inBody = 1;
        for (auto* element = page->body.Head(); element; element = element->GetNext()) {
            TDocItem* item = element->Value();
            if (!item || (item->Kind() != DocKindText && item->Kind() != DocKindTable))
                continue;
            box->right = body.right + (screen ? horizontalScroll : 0);
            if (item->Kind() == DocKindText) {
                // A text that will not fit below what is on the sheet starts the next one; at the top of
                // a sheet it is drawn from there, however tall.  A heading whose next element would begin
                // the next sheet goes there with it, rather than stand alone at the foot of this one, when
                // the two fit on a sheet together.
                const int height = static_cast<TDocText*>(item)->GetHeight();
                const int kept = NeededHeight(element, dc, scale);
                const bool keepWithNext =
                    kept > height && sheetBottom < box->top + kept && sheetTop + kept <= sheetBottom;
                if ((sheetBottom < box->top + height || keepWithNext) && box->top > sheetTop) {
                    PageBreak(dc, scale, measureOnly);
                    box->top = sheetTop;
                }
            }
            // Body elements get the caller's flag and draw what falls on the sheet to draw themselves: a
            // text or table that starts on one sheet and ends on the next is drawn on both.
            RenderElement(item, dc, clip, measureOnly, measureOnly, box, scale);
            box->top = box->bottom;
        }
        if (page->footerAfter || !node->GetNext())
            DrawFooter(dc, page, clip, measureOnly, scale);
        ++pageIndex;
    }
}

namespace {
// The open print preview, when it shows `doc`.
bool PreviewShows(const TReportDocument* doc) {
    return previewWindow && IsWindow(previewWindow) &&
           reinterpret_cast<TDocItem*>(GetWindowLongPtrA(previewWindow, GWLP_USERDATA)) == doc;
}
} // namespace

void TReportDocument::PrintOnPrinter() {
    HDC dc = printerDC;
    if (!dc)
        return;
    // A preview of the document open meanwhile comes back to the sheet it shows.
    const int shownSheet = pageToDraw, shownOnScreen = screen;
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "report";
    if (StartDocA(dc, &info) != SP_ERROR) {
        fontCache.Refresh();
        StartPage(dc);
        RECT box = body;
        screen = 0;
        pageToDraw = 0;
        drawingDC = dc;
        Render(dc, nullptr, TRUE, &box, 100);
        box = body;
        pageToDraw = 0;
        Render(dc, nullptr, FALSE, &box, 100);
        EndPage(dc);
        fontCache.Refresh();
        EndDoc(dc);
    }
    fontCache.Refresh();
    if (PreviewShows(this)) {
        // The preview measures on this printer and prints with its own button: it keeps it.
        pageToDraw = shownSheet;
        screen = shownOnScreen;
        drawingDC = dc;
        return;
    }
    DeleteDC(dc);
    printerDC = nullptr;
    drawingDC = nullptr;
}

void TReportDocument::PrintOrPreview(HWND owner, BOOL useDefaultPrinter, BOOL preview) {
    if (!SetUpPrinter(owner, useDefaultPrinter))
        return;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (preview) {
        if (previewWindow && IsWindow(previewWindow))
            SendMessageA(previewWindow, WM_CLOSE, 0, 0);
        previewWindow =
            CreateWindowExA(0, "RL_PrintPreview", title.c_str(), 0x10FF0000, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, ViewerInstance(), this);
        if (previewWindow) {
            ShowWindow(previewWindow, SW_SHOW);
            UpdateWindow(previewWindow);
        }
    } else {
        PrintOnPrinter();
    }
    SetCursor(previous);
}
