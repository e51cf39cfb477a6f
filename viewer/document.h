// The root of a report in the viewer: its pages, the texts that headers and footers show through fields,
// the geometry of the printed page taken from a printer, and the state the paged layout keeps while it
// walks the pages.
//
// Units: every rectangle, offset and box is in document units (printer pixels).  A renderer given a scale
// percentage draws at document units x scale / 100 device units, truncated toward zero.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>

#include "docfont.h"
#include "docitem.h"
#include "doclist.h"
#include "docstyle.h"

class TViewerPages;

class TReportDocument : public TDocItem {
public:
    explicit TReportDocument(const char* title = "");
    // Cleans up and deletes the pages with their elements.
    ~TReportDocument() override;

    void Init(const char* title);
    // Deletes the printer DC and frees the viewer page set.
    void Cleanup();

    // Makes the document the page's parent, appends it and returns it.
    virtual TDocPage* AddPage(TDocPage* page);
    // Opens the view window for the document on the default printer's page geometry and returns it once
    // it is visible (null, after telling the user, when no printer or no window could be had).  The
    // window owns the document from then on: however it goes, it deletes the document.
    virtual HWND Show(HWND owner);
    virtual int PageCount() const { return pages.Count(); }
    // The page at a 0-based index; a negative index gives the first page, one past the end null.
    virtual TDocPage* PageAt(int index) const;

    // The paged layout (document_paging_win.cpp).
    virtual void DrawHeader(HDC dc, TDocPage* page, const RECT* clip, BOOL measureOnly, int scale);
    virtual void DrawFooter(HDC dc, TDocPage* page, const RECT* clip, BOOL measureOnly, int scale);
    // Lays the whole document out from box.top; only the sheet `pageToDraw` is drawn.
    virtual void Render(HDC dc, const RECT* clip, BOOL measureOnly, RECT* box, int scale);
    // Prints on the chosen (or default) printer, or opens the print preview.
    virtual void PrintOrPreview(HWND owner, BOOL useDefaultPrinter, BOOL preview);
    // Ends the current sheet (its footer; EndPage when printing) and starts the next (StartPage; header).
    virtual void PageBreak(HDC dc, int scale, BOOL measureOnly);
    // The text of a field reference: "page" (any case), "date" or "date:<picture>" (any case), "name",
    // "title", "version" (exact).  Any other field gives the empty text.
    virtual std::string& ExpandField(const char* field, std::string& out);
    // Appends a printf-style line (cut at 8191 characters) to the log lines and shows every line in the
    // document's "Report Output Window", made when it does not exist.  Returns the characters formatted,
    // negative when formatting failed (nothing is logged then).
    virtual int LogLine(HWND owner, const char* format, ...);
    // Dispatches every waiting message of the thread; true while the log window still exists.
    virtual bool PumpMessages();

    // The printer set-up: asks for (or takes the default) printer, sets the orientation from the first
    // page and takes the printer's DC; false, after telling the user, when no printer could be had.
    bool SetUpPrinter(HWND owner, BOOL useDefaultPrinter);
    // Prints every sheet on the printer DC held (measuring first), then deletes that DC, unless the print
    // preview shows the document: that keeps the DC, and the sheet it shows.
    void PrintOnPrinter();
    // Takes the DC as the document's printer and drawing DC (deleting the one held before, when it is
    // another) and reads the page geometry from it.
    void SetPrinterDC(HDC dc);
    // The paper, body and header-and-footer rectangles of a printer of that resolution (pixels per inch)
    // and printable area (pixels).
    void SetPageGeometry(int dpiX, int dpiY, int horzRes, int vertRes);
    // Device units per point of the printer (LOGPIXELSY / 72, truncated), and a capability of the DC
    // that text is measured on: the printer DC, else `fallback`.
    int PixelsPerPoint(HDC fallback) const;
    int ReferenceCaps(HDC fallback, int index) const;
    // How far a sheet's tops are moved: on screen by the preview's toolbar and scrolling, on paper not at
    // all (a print made while a preview is open, or from a scrolled one, lays its sheets out as any other).
    int SheetShift() const { return screen ? topOffset + verticalScroll : 0; }

    TDocFontCache fontCache;
    TDocStyleTable styleTable;
    std::string name;
    std::string title;
    std::string version;
    TViewerPages* viewerPages = nullptr; // the open view window's tabs; owned, freed by Cleanup
    int resolutionX = 0, resolutionY = 0;
    RECT paper{};
    RECT body{};
    RECT headerFooter{};
    int topOffset = 0;        // screen only: added to every top
    int verticalScroll = 0;   // screen only: added to every top; zero or negative
    int horizontalScroll = 0; // screen only: added to every left and right; zero or negative
    int laidOutPage = 0;      // sheet (from 0) the layout is on; field "page" shows it plus 1
    int pageToDraw = 0;       // the sheet that is really drawn; every other sheet is only measured
    int pageIndex = 0;        // index of the TDocPage being laid out
    int screen = 0;           // 1: output to a window (no printer pages, offsets apply)
    int inBody = 0;           // 1 while a body is laid out: only then do elements break sheets
    HDC drawingDC = nullptr;
    HDC printerDC = nullptr; // owned
    TDocList<TDocItem*> pages;
    TDocList<std::string> logLines;
    HWND logWindow = nullptr;

protected:
    TDocStyleTable* StyleTable() override { return &styleTable; }

private:
    TDocList<TDocItem*>* FallbackList(TDocPage* page, bool header) const;
    void LayOutList(HDC dc, TDocList<TDocItem*>& list, const RECT* clip, BOOL measureOnly, RECT* box,
                    int scale);
};

// The document an item belongs to, or null when its root is not a document.
TReportDocument* DocumentOf(TDocItem* item);

// The one print preview window of the library (null when none is open).
HWND PreviewWindow();
void SetPreviewWindow(HWND window);
// The module the viewer is linked into (report.dll, or a test program).
HINSTANCE ViewerInstance();

namespace korvel {
// The print dialog the printer set-up runs (PrintDlgA); tests hand in a printer of their own, as no
// printer exists where they run.  Returns the previous function; null restores PrintDlgA.
using ViewerPrintDialogFn = BOOL(WINAPI*)(PRINTDLGA* record);
ViewerPrintDialogFn SetViewerPrintDialog(ViewerPrintDialogFn fn);
} // namespace korvel
using namespace korvel;
