// The page window of a view window's tab: the page's tables as one report-style list view (cells as plain
// text), or, for a page without tables, an element window that paints its text elements.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "doctable.h"
#include "document.h"
#include "viewerpages.h"
#include "viewerwindows.h"

namespace {

// Fills the page window with a single child chosen from the page's body. On creation the window
// finds the document through its parent's user data, takes the tabs' display area as its place and
// reads the selected tab to pick the page. If the body holds a table, a list view gets its columns
// first and then the body rows of all the page's tables; otherwise an element window is created
// for the page. The parent must therefore have stored its document and page set before this window
// is created. Later size messages stretch the child over the whole client area.
TReportDocument* DocumentOfWindow(HWND window) {
    return window ? DocumentOf(reinterpret_cast<TDocItem*>(GetWindowLongPtrA(window, GWLP_USERDATA)))
                  : nullptr;
}

// Columns a row covers, spans counted.
int SpannedWidth(const TDocRow* row) {
    int width = 0;
    // A null cell counts as one column, just as InsertRows places it, so count and placement
    // agree: spans 2, null and 3 give 6.
    row->Cells().Each([&](TDocCell* cell) { width += cell ? cell->Span() : 1; });
    return width;
}

// The list's columns: as many as the widest table needs (spans counted, so no cell's text falls outside
// the list), at least one.
int ListColumnCount(TDocPage* page) {
    int count = 1;
    page->body.Each([&](TDocItem* item) {
        if (!item || item->Kind() != DocKindTable)
            return;
        auto* table = static_cast<TDocTable*>(item);
        // Both measures are needed because a row's spans can exceed the table's own count:
        // ColumnCount 3 with a row spanning 2+1+2 gives 5.
        if (table->ColumnCount() > count)
            count = table->ColumnCount();
        for (const TDocList<TDocRow*>* rows : {&table->HeadingRows(), &table->BodyRows()})
            rows->Each([&](TDocRow* row) {
                if (row && SpannedWidth(row) > count)
                    count = SpannedWidth(row);
            });
    });
    return count;
}

// One meaning of the style's alignment codes everywhere in the viewer: 2 centre, 3 right, else left.
int ColumnFormat(const TDocCell* cell) {
    // The const_cast is only there to call GetStyle; a cell without a style falls through to left.
    TDocStyle* style = const_cast<TDocCell*>(cell)->GetStyle();
    if (style && style->alignment == DocAlignCentre)
        return LVCFMT_CENTER;
    if (style && style->alignment == DocAlignRight)
        return LVCFMT_RIGHT;
    return LVCFMT_LEFT;
}

// Titles, widths and alignment come from the first heading row of the first table alone; columns
// it has no cell for are still inserted, untitled and 80 wide.
void InsertColumns(HWND window, HWND list, TReportDocument* doc, TDocPage* page, TDocTable* firstTable) {
    const int columns = ListColumnCount(page);
    TDocRow* heading = firstTable->HeadingRows().Head() ? firstTable->HeadingRows().Head()->Value() : nullptr;

    // The cells are measured on the window's own DC; the printer DC is the document's reference again after.
    HDC dc = GetDC(window);
    HDC previousDrawing = doc->drawingDC;
    doc->drawingDC = dc;
    // Declared outside the loop, so a column without a heading cell keeps the alignment of the
    // column before it.
    int format = LVCFMT_LEFT;
    for (int i = 0; i < columns; ++i) {
        TDocCell* cell = heading ? heading->GetCell(i) : nullptr;
        std::string text;
        // A heading's column is its cell's measure plus 15 pixels of padding; without a heading, 80.
        int width = 80;
        if (cell) {
            cell->GetText(text, true);
            width = cell->GetWidth(dc, 100, TRUE) + 15;
            // Exactly 15 means GetWidth gave 0, so the list's own measure of the title is added: a
            // 60 pixel title gives 75.
            if (width == 15)
                width += static_cast<int>(
                    SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
            format = ColumnFormat(cell);
        }
        LVCOLUMNA column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = format;
        column.cx = width;
        column.pszText = const_cast<char*>(text.c_str());
        column.iSubItem = i;
        SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    doc->fontCache.Refresh();
    // Must come before ReleaseDC, or the document would keep pointing at a released DC.
    doc->drawingDC = previousDrawing;
    ReleaseDC(window, dc);
}

// The row travels in wParam, so the entry needs just the sub-item and the text; sub-item 0 is the
// row's own label.
void SetSubItem(HWND list, int item, int subItem, const char* text) {
    LVITEMA entry{};
    entry.iSubItem = subItem;
    entry.pszText = const_cast<char*>(text);
    SendMessageA(list, LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&entry));
}

// Every body row of every table, in body order; heading rows are the columns' titles only.
void InsertRows(HWND list, TDocPage* page) {
    // Runs on across tables and skips null rows: after a table with 3 body rows, the next table's
    // first row gets index 3.
    int index = 0;
    page->body.Each([&](TDocItem* item) {
        if (!item || item->Kind() != DocKindTable)
            return;
        static_cast<TDocTable*>(item)->BodyRows().Each([&](TDocRow* row) {
            if (!row)
                return;
            LVITEMA entry{};
            entry.mask = LVIF_TEXT;
            entry.iItem = index;
            entry.pszText = const_cast<char*>("");
            const int at =
                static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&entry)));
            int column = 0;
            row->Cells().Each([&](TDocCell* cell) {
                std::string text;
                if (cell)
                    cell->GetText(text, true);
                SetSubItem(list, at, column, text.c_str());
                const int span = cell ? cell->Span() : 1;
                // Blanks the columns a span covers: a cell of span 3 at column 1 puts its text in
                // 1, empties 2 and 3, and the next cell starts at 4.
                for (int extra = 1; extra < span; ++extra)
                    SetSubItem(list, at, column + extra, "");
                column += span;
            });
            ++index;
        });
    });
}

// Every path returns 1, since only -1 from WM_CREATE would cancel the window; without a page set,
// page or child it simply stays empty. The move comes before GetClientRect so that the child is
// created at the final size.
LRESULT OnCreate(HWND window) {
    HWND view = GetParent(window);
    TReportDocument* doc = DocumentOfWindow(view);
    TViewerPages* pages = doc ? doc->viewerPages : nullptr;
    if (pages) {
        const RECT& d = pages->display;
        MoveWindow(window, d.left, d.top, d.right - d.left, d.bottom - d.top, FALSE);
    }
    // Stored as a TDocItem pointer because DocumentOfWindow reads it back as one. The document is
    // borrowed: this window never deletes it.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<TDocItem*>(doc)));
    if (!pages)
        return 1;
    RECT client;
    GetClientRect(window, &client);
    TDocPage* page = doc->PageAt(static_cast<int>(SendMessageA(pages->tabControl, TCM_GETCURSEL, 0, 0)));
    if (!page || page->body.IsEmpty())
        return 1;

    TDocTable* firstTable = nullptr;
    page->body.Each([&](TDocItem* item) {
        if (!firstTable && item && item->Kind() == DocKindTable)
            firstTable = static_cast<TDocTable*>(item);
    });
    // Both kinds of child get the same id, so WM_SIZE can find whichever one exists.
    const HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(PageChildId));
    if (!firstTable) {
        CreateWindowExA(0, "RL_ReportElement", "", 0x50800000, 0, 0, client.right, client.bottom, window, id,
                        ViewerInstance(), static_cast<TDocItem*>(page));
        return 1;
    }
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", 0x50000001, 0, 0, client.right, client.bottom, window,
                                id, ViewerInstance(), nullptr);
    if (!list)
        return 1;
    // A zero mask makes the control replace all its extended styles with these two.
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    InsertColumns(window, list, doc, page, firstTable);
    InsertRows(list, page);
    return 1;
}

} // namespace

LRESULT CALLBACK ReportSubWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreate(window);
    case WM_SIZE:
        // The move in OnCreate can send this message before there is a child, hence the test.
        if (HWND child = GetDlgItem(window, PageChildId))
            MoveWindow(child, 0, 0, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
                       TRUE);
        break;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        // White also covers the client area when no child was created; returning 1 tells Windows
        // that the background is done.
        FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return 1;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
