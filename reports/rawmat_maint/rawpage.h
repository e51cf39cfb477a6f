// What the raw material reports share beyond the standard run: each writes its page in its own order
// (per-material figure queries, blocks per order, total rows of its own), so each keeps an entry of its
// own and builds it from these pieces: the page and CSV file, the parameter dialog, heading cells with
// the page-break rule, and the small queries that read one figure.
#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <string>

#include "paramdialog.h"
#include "reportctx.h"
#include "standardrun.h"
#include "statementpair.h"
#include "textbuffer.h"

class TSQLConnection;
class TSQLStatement;

namespace report {

class TReportUnit;

class TRawPage {
public:
    TRawPage(HWND parent, const char* title, const char* heading);
    // Closes whatever is still open; the dialog goes with the page.
    ~TRawPage();
    TRawPage(const TRawPage&) = delete;
    TRawPage& operator=(const TRawPage&) = delete;

    // The page and its CSV file under the output code; the message set as the standard run knows it.
    bool Open(const char* outputCode, char messageSet);
    // Runs the dialog until it is cancelled (false) or accepted; `acceptable` may refuse an answer (it
    // shows why) and the dialog is shown again with the values kept.
    bool Ask(const char* statusText, int width, int height, std::span<const TParamField> fields,
             bool (*acceptable)(TRawPage& page) = nullptr);
    const char* Text(const char* field);
    int Check(const char* field);
    // The column-th tab-separated part of the chosen row of a list.
    const char* Cell(const char* field, int column);

    // Markup written as it stands to the page; a line end to the CSV file.
    void Html(const char* markup);
    void CsvLineEnd();
    // Heading cells: centred, bold, class heading, to the page and the CSV file.
    void HeadingCells(std::span<const char* const> headings);
    // After a counted row: past the limit, the break row and `heading` again, and the count starts over.
    void CountRow(void (*heading)(TRawPage& page)) {
        BreakIfFull(heading);
        AddRow();
    }
    // The two halves, for a report that counts rows it does not write.
    void BreakIfFull(void (*heading)(TRawPage& page));
    void AddRow() { ++rowCounter_; }
    void RestartCount() { rowCounter_ = 0; }
    // Closes both files and opens the page with the shell.
    void Finish();

    HWND Parent;
    TReportContext Context;
    char* PagePath = nullptr;

private:
    std::unique_ptr<TParamDialog> dialog_;
    int rowCounter_ = 0;
};

// "hh:mi AM" of the local clock, for the head's report-time cell.
const char* RawReportTime();

// Runs a statement; a failure other than no data is logged with the statement text.  True when a
// result (possibly empty) is there to fetch.
bool RunLogged(HWND parent, TSQLStatement& statement, const char* sql);
// The first column of the first row as a number; 0 when there is no row or the statement failed.
double QueryFigure(HWND parent, TSQLStatement& statement, const char* sql);
// The first column of the first row as text into `value`; empty when there is none.
void QueryText(HWND parent, TSQLStatement& statement, const char* sql, TTextBuffer& value);

// Whether the plant keeps a raw material's stock: Raw.No_Stock_Control is "Yes" in any case, as the
// database this system was made for compares it.  The estimator costs by this test and the stock reports
// list by the SQL form below, so a material marked "YES" is either in both or in neither.
bool IsStockKeptFlag(const std::string& flag);
// The same test as an SQL condition on `column` (with its table's alias, "r.No_Stock_Control").
std::string StockKeptCondition(const char* column);

// A receipt of a delivery, as the purchase figures count it: none of the ledger's pseudo suppliers
// (production's draws "PRODUCT ...", later stock takes "STOCKTAKE", "SYSTEM ..." adjustments; the
// opening "INITIAL STOCKTAKE" stands as a delivery against its own pseudo order).  A receipt stored
// without a supplier is a delivery too: NOT LIKE is never true of a null, and such a receipt would drop
// out of the received report and the delivered figures while the stock on hand counts it.  An SQL
// condition on `column` (with its table's alias where there is one).
std::string DeliveryCondition(const char* column);
// An order the plant placed, as the ordered figures count it: not the pseudo order of a later stock take
// ("STOCKTAKE"), which corrects the ledger and is never delivered.  The opening stock take's pseudo order
// stands beside its receipt, which counts as delivered, so it leaves nothing outstanding; an order
// without a supplier is a purchase.  An SQL condition on the order's supplier `column`.
std::string PurchaseOrderCondition(const char* column);

// A stock take's row of the ledger (and its pseudo order): the first pass on a plant writes its rows as
// "INITIAL STOCKTAKE", every later pass as "STOCKTAKE".  An SQL condition on `column` (with its table's
// alias where there is one).
std::string StockTakeCondition(const char* column);
// Any other row: no supplier, or one that is no stock take.
std::string NotStockTakeCondition(const char* column);

// Goods in transit, as an SQL condition on Raw_Mat_In_Transit: the Status "In Transit" as the clerk typed
// it, in any letters, or none at all.
std::string InTransitCondition();

// The ledger's rows that make up a material's stock, as a table "(SELECT ...) held" with the columns of
// Raw_Material_Received, to sum from in place of that table.  A plant that counts by container (its
// default family type is not "FEED") writes a count, its first pass's "INITIAL STOCKTAKE" rows too, as
// what the container held, not as a difference: the container's rows up to its newest count (its receipt,
// older counts, the draws the count saw) are in that count, and the count with what came after it is the
// container's stock, as the stock take reads it.  Summed whole, the ledger would hold the container twice.
// A feed plant's counts are differences and every row counts.  With `held` false, the opposite: the rows
// a later count of their container stands for.
std::string HeldLedger(const std::string& material, bool held = true);

// What one location holds of a material: its receipts there (stock takes and production's draws
// included, a container's rows before its count left out as above) less its deliveries out of there.  A
// sum that fails is logged and counts 0.
double HeldAtLocation(HWND parent, TSQLStatement& statement, const std::string& material,
                      const std::string& location);

// After a wizard's write to the ledger, which the record layer never sees, the stored figures the forms
// show follow it as the model's derived values follow a receipt stored through a form: the location's
// Qty_On_Hand becomes what it holds by the rule above (0 for a material marked No_Stock_Control 'No', as
// the model says it), and the material's Raw.Total_Qty the sum over its locations.  Inside the caller's
// unit, so the figures stand or fall with the ledger row; false when a statement failed (the unit failed
// with it).
bool KeepStockFiguresInStep(TReportUnit& unit, const std::string& material, const std::string& location);

} // namespace report
