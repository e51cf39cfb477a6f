/*
 * Builds and releases the report document, expands its field references and keeps the printer DC
 * together with the page rectangles derived from it. SetUpPrinter runs the print dialog and hands
 * the resulting DC to SetPrinterDC, which drops the one held before and has SetPageGeometry work
 * out the rectangles. Wherever a printer DC is deleted, the font cache is refreshed first. The
 * layout counters are reset here in Init, and ExpandField reads the current sheet from them.
 */
#include "document.h"

#include <commdlg.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "fielddialog.h"
#include "rptutil.h"
#include "viewerpages.h"

// The kind is checked before the cast, so an item in a tree not yet added to a document gives null
// instead of a wrongly typed pointer.
TReportDocument* DocumentOf(TDocItem* item) {
    TDocItem* root = item ? item->GetRoot() : nullptr;
    return root && root->Kind() == DocKindDocument ? static_cast<TReportDocument*>(root) : nullptr;
}

HINSTANCE ViewerInstance() {
    HMODULE module = nullptr;
    // The function's own address identifies the module, so code linked into a DLL gets the DLL's
    // handle and not the program's. The reference count is left unchanged, so there is nothing to
    // free.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ViewerInstance), &module);
    return module;
}

TReportDocument::TReportDocument(const char* newTitle) {
    Init(newTitle);
}

TReportDocument::~TReportDocument() {
    // The log window points at the document: it goes first.
    if (logWindow && IsWindow(logWindow))
        DestroyWindow(logWindow);
    Cleanup();
    pages.Each([](TDocItem*& page) {
        delete page;
        page = nullptr;
    });
}

// Overwrites the DCs, the viewer pages and the log window handle without releasing them, so a
// document that holds any of these needs Cleanup first. The pages and log lines already in the
// lists stay.
void TReportDocument::Init(const char* newTitle) {
    kind_ = DocKindDocument;
    styleTable.Init("default");
    title = newTitle ? newTitle : "";
    name.clear();
    version.clear();
    resolutionX = resolutionY = 0;
    paper = body = headerFooter = RECT{0, 0, 0, 0};
    topOffset = verticalScroll = horizontalScroll = 0;
    laidOutPage = pageToDraw = pageIndex = 0;
    screen = inBody = 0;
    drawingDC = printerDC = nullptr;
    viewerPages = nullptr;
    logWindow = nullptr;
}

void TReportDocument::Cleanup() {
    // Fonts made for the printer go with it.
    fontCache.Refresh();
    if (printerDC)
        DeleteDC(printerDC);
    // The drawing DC is often the same handle as the printer DC and must not outlive it. The
    // comparison therefore comes before printerDC is cleared.
    if (drawingDC == printerDC)
        drawingDC = nullptr;
    printerDC = nullptr;
    delete viewerPages;
    viewerPages = nullptr;
}

TDocPage* TReportDocument::AddPage(TDocPage* page) {
    // A null page gets no parent but still takes a place in the list, so callers of PageAt have to
    // check for null.
    if (page)
        page->SetParent(this);
    pages.PushBack(page);
    return static_cast<TDocPage*>(pages.Tail()->Value());
}

TDocPage* TReportDocument::PageAt(int index) const {
    if (index < 0)
        index = 0;
    // Walks the list from its head on each call. With two pages, index 1 gives the second and
    // index 2 runs off the end and gives null.
    auto* node = pages.Head();
    for (; node && index > 0; --index)
        node = node->GetNext();
    return node ? static_cast<TDocPage*>(node->Value()) : nullptr;
}

namespace {
// Stops early where both texts end. A count that takes in the terminator asks for the whole word:
// "page" with 5 rejects "pages", because 's' differs from the zero byte. "date" with 4 accepts
// whatever follows.
bool SameIgnoringCase(const char* a, const char* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
        if (!a[i])
            return true;
    }
    return true;
}
} // namespace

std::string& TReportDocument::ExpandField(const char* field, std::string& out) {
    out.clear();
    if (!field)
        return out;
    if (SameIgnoringCase(field, "page", 5)) {
        out = std::to_string(laidOutPage + 1);
    } else if (SameIgnoringCase(field, "date", 4)) {
        // "date" or "dates" alone: the standard picture; "date:MM" (any fifth character) the rest.
        // The report library's pictures: "MM" is the month in any case, minutes are "MI".
        const char* picture = std::strlen(field) < 6 ? "DD-MM-YYYY" : field + 5;
        TSystemTime today = LocalTimeNow();
        // A picture that asks for hours or minutes shows zeros: the field is a date without a
        // time.
        today.wHour = today.wMinute = today.wSecond = today.wMilliseconds = 0;
        out = report::FormatSystemTime(&today, picture);
    } else if (std::strcmp(field, "name") == 0) {
        out = name;
    } else if (std::strcmp(field, "title") == 0) {
        out = title;
    } else if (std::strcmp(field, "version") == 0) {
        out = version;
    }
    return out;
}

// At 600 dpi with 4800 x 6600 printable pixels, the paper is (0, 0, 4800, 6300), the body (300,
// 600, 4500, 6000) and the header-and-footer area (300, 150, 4500, 6150). The latter encloses the
// body, leaving 450 pixels above it and 150 below.
void TReportDocument::SetPageGeometry(int dpiX, int dpiY, int horzRes, int vertRes) {
    resolutionX = dpiX;
    resolutionY = dpiY;
    const double inchX = dpiX, inchY = dpiY;
    paper = RECT{0, 0, horzRes, static_cast<LONG>(vertRes - inchY * 0.5)};
    body =
        RECT{static_cast<LONG>(inchX * 0.5), dpiY, static_cast<LONG>(horzRes - inchX * 0.5), vertRes - dpiY};
    headerFooter = RECT{static_cast<LONG>(inchX * 0.5), static_cast<LONG>(inchY * 0.25),
                        static_cast<LONG>(horzRes - inchX * 0.5), static_cast<LONG>(vertRes - inchY * 0.75)};
}

void TReportDocument::SetPrinterDC(HDC dc) {
    // Passing the DC already held deletes nothing and only reads the geometry again.
    if (printerDC && printerDC != dc) {
        fontCache.Refresh();
        DeleteDC(printerDC);
    }
    printerDC = dc;
    drawingDC = dc;
    // Without a DC the last geometry stays in place.
    if (dc)
        SetPageGeometry(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY),
                        GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
}

int TReportDocument::ReferenceCaps(HDC fallback, int index) const {
    HDC reference = printerDC ? printerDC : drawingDC ? drawingDC : fallback;
    return reference ? GetDeviceCaps(reference, index) : 0;
}

int TReportDocument::PixelsPerPoint(HDC fallback) const {
    // 600 dpi gives 8, not 8.33. A resolution below 72, or no DC at all, gives 0.
    return ReferenceCaps(fallback, LOGPIXELSY) / 72;
}

namespace {

ViewerPrintDialogFn printDialog = PrintDlgA;

} // namespace

ViewerPrintDialogFn korvel::SetViewerPrintDialog(ViewerPrintDialogFn fn) {
    ViewerPrintDialogFn previous = printDialog;
    printDialog = fn ? fn : PrintDlgA;
    return previous;
}

bool TReportDocument::SetUpPrinter(HWND owner, BOOL useDefaultPrinter) {
    PRINTDLGA record;
    report::InitPrintDialog(owner, &record, useDefaultPrinter);
    // PrintDlgA returns FALSE for a cancelled dialog as well as for an error; either way the
    // printer held before stays.
    if (!printDialog(&record)) {
        report::ShowCommDlgError(owner);
        return false;
    }
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (record.hDevMode) {
        if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(record.hDevMode))) {
            TDocPage* first = PageAt(0);
            // The first page decides the orientation of the whole print job, over whatever was
            // picked in the dialog; a document without pages prints portrait.
            mode->dmOrientation = first && first->landscape == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            mode->dmFields |= DM_ORIENTATION;
            // The DC was made before the orientation changed. It has to be reset before
            // SetPrinterDC reads its size, or a landscape document would be laid out on portrait
            // dimensions.
            if (record.hDC)
                ResetDCA(record.hDC, mode);
            GlobalUnlock(record.hDevMode);
        }
        GlobalFree(record.hDevMode);
    }
    if (record.hDevNames)
        GlobalFree(record.hDevNames);
    // The document owns the DC from here on. A null one still replaces the previous printer, and
    // the method then returns false.
    SetPrinterDC(record.hDC);
    SetCursor(previous);
    return record.hDC != nullptr;
}
