// Support for the tests of the viewer's windows: a printer of the test's own (no printer exists where the
// tests run), documents that tell when they are deleted, and a document with the shapes the windows show.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "doctable.h"
#include "document.h"

// While it lives, the printer set-up gets a memory DC of the screen as its printer, or an enhanced
// metafile recorder with `metafile`.
class TTestPrinter {
public:
    explicit TTestPrinter(bool metafile = false);
    ~TTestPrinter();

private:
    ViewerPrintDialogFn previous_;
};

// A document that sets *deleted when it is deleted.
class TTrackedDocument : public TReportDocument {
public:
    TTrackedDocument(const char* title, bool* deleted) : TReportDocument(title), deleted_(deleted) {
        *deleted_ = false;
    }
    ~TTrackedDocument() override { *deleted_ = true; }

private:
    bool* deleted_;
};

// A row of cells holding the texts.
TDocRow* DocRow(std::initializer_list<const char*> cells);

// Pages of a stock report: "Summary" (a header table of seven cells, a text and a table with a heading
// row and three body rows), "Notes" (two texts) and "Locations" (two tables, one cell spanning three
// columns).
void FillStockDocument(TReportDocument& doc);

// The top-level windows of this thread with the class.
HWND ThreadWindow(const char* className);
// Items, columns and the text of one cell of a report-style list view.
int ListItems(HWND list);
int ListColumns(HWND list);
std::string ListText(HWND list, int item, int subItem);
