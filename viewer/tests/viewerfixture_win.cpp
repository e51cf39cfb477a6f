/*
 * Replaces the viewer's print dialog with one that supplies a device context without a printer,
 * builds a three-page stock report, and reads windows and list views back through messages.
 * TTestPrinter stores the kind of context in a file-wide flag and installs the replacement, which
 * reads the flag at each call; the destructor reinstalls the previous dialog.
 */
#include "viewerfixture_win.h"

#include <commctrl.h>

#include "dialog_driver.h"
#include "doctable.h"
#include "doctext.h"

namespace {
// Kept outside TTestPrinter because the dialog function receives only the PRINTDLGA record, with
// no pointer to the fixture.
bool useMetafile = false;

BOOL WINAPI TestPrintDialog(PRINTDLGA* record) {
    record->hDC =
        useMetafile ? CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr) : CreateCompatibleDC(nullptr);
    record->hDevMode = nullptr;
    record->hDevNames = nullptr;
    // FALSE reports that no printer was obtained, here only when creating the context failed.
    return record->hDC != nullptr;
}
} // namespace

TTestPrinter::TTestPrinter(bool metafile) {
    useMetafile = metafile;
    previous_ = SetViewerPrintDialog(TestPrintDialog);
}

TTestPrinter::~TTestPrinter() {
    SetViewerPrintDialog(previous_);
}

TDocRow* DocRow(std::initializer_list<const char*> cells) {
    auto* row = new TDocRow;
    // The cell takes a format string, so "%s" keeps a percent sign in the text literal.
    for (const char* text : cells)
        row->AddCell(new TDocCell("%s", text));
    return row;
}

void FillStockDocument(TReportDocument& doc) {
    TDocPage* summary = doc.AddPage(new TDocPage("Summary"));
    auto* header = new TDocTable(0, 0);
    // Two cells more than the view's five header boxes, so tests can check that the extra ones get
    // no box.
    header->AddRow(DocRow({"<b>Northern Feeds</b>", "Stock on hand", "All raw materials", "Sheet <@page>",
                           "<@date>", "sixth", "seventh"}));
    summary->AddHeader(header);
    summary->AddBody(new TDocText("<b>Raw material stock</b> at the mill"));
    auto* stock = new TDocTable(0, 1);
    stock->AddHeadingRow(DocRow({"Material", "Location", "Quantity"}));
    stock->AddRow(DocRow({"Barley", "Silo 1", "12,400"}));
    stock->AddRow(DocRow({"Wheat \"AH\"", "Silo 2", "8,150"}));
    stock->AddRow(DocRow({"Oats & lupins", "Shed <b>3</b>", "2,075"}));
    summary->AddBody(stock);

    TDocPage* notes = doc.AddPage(new TDocPage("Notes"));
    notes->AddBody(new TDocText("Counted by the night shift."));
    notes->AddBody(new TDocText("<i>Silo 3 was empty for cleaning.</i>"));

    TDocPage* locations = doc.AddPage(new TDocPage("Locations"));
    auto* first = new TDocTable(0, 1);
    first->AddHeadingRow(DocRow({"Silo", "Material", "Tonnes", "Checked"}));
    TDocRow* spanning = DocRow({"Silo 4 (out of service)", "yes"});
    // Columns 0 to 2 belong to this cell, so "yes", the row's second cell, lands in column 3 under
    // "Checked".
    spanning->GetCell(0)->SetSpan(3);
    first->AddRow(spanning);
    first->AddRow(DocRow({"Silo 5", "Maize", "40", "no"}));
    locations->AddBody(first);
    auto* second = new TDocTable(0, 1);
    second->AddHeadingRow(DocRow({"Shed"}));
    second->AddRow(DocRow({"Shed A", "Bagged"}));
    locations->AddBody(second);
}

HWND ThreadWindow(const char* className) {
    const std::vector<HWND> windows = ThreadWindowsOfClass(className);
    return windows.empty() ? nullptr : windows.front();
}

int ListItems(HWND list) {
    return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
}

int ListColumns(HWND list) {
    // List views have no message for the column count, so the header control's items are counted.
    return static_cast<int>(SendMessageA(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)),
                                         HDM_GETITEMCOUNT, 0, 0));
}

std::string ListText(HWND list, int item, int subItem) {
    // Starts empty, so a cell that yields nothing reads as ""; longer texts are cut to 255
    // characters.
    char text[256] = "";
    LVITEMA entry{};
    entry.iSubItem = subItem;
    entry.pszText = text;
    entry.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&entry));
    return text;
}
