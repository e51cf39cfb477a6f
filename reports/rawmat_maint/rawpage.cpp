#include "rawpage.h"

#include <string>

#include "asciitext.h"
#include "heapstr.h"
#include "reportunit.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

TRawPage::TRawPage(HWND parent, const char* title, const char* heading)
    : Parent(parent), Context(title, heading) {
    TakeTempString(&PagePath);
}

TRawPage::~TRawPage() {
    dialog_.reset();
    CloseReportFiles(Context);
    ReleaseTempString(&PagePath);
}

bool TRawPage::Open(const char* outputCode, char messageSet) {
    return OpenReportFiles(Context, Parent, outputCode, messageSet, PagePath);
}

bool TRawPage::Ask(const char* statusText, int width, int height, std::span<const TParamField> fields,
                   bool (*acceptable)(TRawPage& page)) {
    dialog_.reset(MakeParamDialog(Context.Heading, statusText));
    if (!dialog_)
        return false;
    dialog_->SetSize(width, height);
    for (const TParamField& field : fields)
        dialog_->AddField(field);
    for (;;) {
        int result = dialog_->Run(Parent);
        if (result == 0 || result == dialog_->GetId("Cancel"))
            return false;
        if (!acceptable || acceptable(*this))
            return true;
    }
}

const char* TRawPage::Text(const char* field) {
    return dialog_ ? dialog_->GetText(field) : "";
}

int TRawPage::Check(const char* field) {
    return dialog_ ? dialog_->GetCheck(field) : 0;
}

const char* TRawPage::Cell(const char* field, int column) {
    return dialog_ ? dialog_->GetCell(field, column) : "";
}

void TRawPage::Html(const char* markup) {
    BufFPutS(markup, Context.HtmlFile);
}

void TRawPage::CsvLineEnd() {
    BufFPutS("\n", Context.CsvFile);
}

void TRawPage::HeadingCells(std::span<const char* const> headings) {
    WriteHeadingCells(Context, headings);
}

void TRawPage::BreakIfFull(void (*heading)(TRawPage& page)) {
    if (rowCounter_ > RowsBeforeBreak) {
        Html("<tr><td STYLE='page-break-after:always;'></td></tr>\n");
        heading(*this);
        rowCounter_ = 0;
    }
}

void TRawPage::Finish() {
    CloseReportFiles(Context);
    ShellOpenOrTell(Parent, PagePath);
}

const char* RawReportTime() {
    TSystemTime now = LocalTimeNow();
    return report::FormatSystemTime(&now, "hh:mi AM");
}

bool RunLogged(HWND parent, TSQLStatement& statement, const char* sql) {
    int rc = statement.ExecDirect(sql);
    if (!statement.Succeeded() && rc != 100)
        LogSqlError(parent, &statement, sql);
    return statement.Succeeded();
}

double QueryFigure(HWND parent, TSQLStatement& statement, const char* sql) {
    double value = 0;
    if (RunLogged(parent, statement, sql) && IsFetchedRow(statement.Fetch()))
        value = statement.GetDouble(0);
    statement.CloseCursor();
    return value;
}

void QueryText(HWND parent, TSQLStatement& statement, const char* sql, TTextBuffer& value) {
    value = "";
    if (RunLogged(parent, statement, sql) && IsFetchedRow(statement.Fetch())) {
        int length = 0;
        const char* text = statement.ColumnText(0, &length);
        value = text ? text : "";
    }
    statement.CloseCursor();
}

bool IsStockKeptFlag(const std::string& flag) {
    return SameNoCase(flag.c_str(), "Yes");
}

// Folded to capitals on both databases: PostgreSQL compares texts with their case, and SQLite's '=' does
// too without a NOCASE collation.
std::string StockKeptCondition(const char* column) {
    return std::string("upper(") + column + ")='YES'";
}

std::string DeliveryCondition(const char* column) {
    const std::string c = column;
    return "(" + c + " IS NULL OR (" + c + " NOT LIKE 'PRODUCT%' AND " + c + " NOT LIKE 'STOCK%' AND " + c +
           " NOT LIKE 'SYSTEM%'))";
}

std::string PurchaseOrderCondition(const char* column) {
    const std::string c = column;
    return "(" + c + " IS NULL OR " + c + " <> 'STOCKTAKE')";
}

std::string StockTakeCondition(const char* column) {
    const std::string c = column;
    return "(" + c + " = 'STOCKTAKE' OR " + c + " = 'INITIAL STOCKTAKE')";
}

std::string NotStockTakeCondition(const char* column) {
    const std::string c = column;
    return "(" + c + " IS NULL OR (" + c + " <> 'STOCKTAKE' AND " + c + " <> 'INITIAL STOCKTAKE'))";
}

std::string InTransitCondition() {
    return "(UPPER(Status) = 'IN TRANSIT' OR Status IS NULL)";
}

std::string HeldLedger(const std::string& material, bool held) {
    const std::string m = SqlLiteral(material);
    // Each container's newest count: its latest date, then its latest time on that date.  A container or
    // batch code that was never keyed is written by a count as an empty text; the batch code in capitals.
    // None in a feed plant, whose counts are differences.
    const std::string newest =
        "SELECT d.Container_Key, d.Batch_Key, d.Count_Date, MAX(t.Received_Time) AS Count_Time FROM (SELECT "
        "COALESCE(Container_No, '') AS Container_Key, UPPER(COALESCE(Internal_Batch_Code, '')) AS Batch_Key, "
        "MAX(Received_Date) AS Count_Date FROM Raw_Material_Received WHERE Raw_Material_Name = " +
        m + " AND " + StockTakeCondition("Supplier") +
        " AND NOT EXISTS (SELECT 1 FROM Family_Type WHERE is_default = 'Yes' AND UPPER(Family_Type) = "
        "'FEED') "
        "GROUP BY COALESCE(Container_No, ''), UPPER(COALESCE(Internal_Batch_Code, ''))) d JOIN "
        "Raw_Material_Received t ON t.Raw_Material_Name = " +
        m + " AND " + StockTakeCondition("t.Supplier") +
        " AND COALESCE(t.Container_No, '') = d.Container_Key AND UPPER(COALESCE(t.Internal_Batch_Code, '')) "
        "= "
        "d.Batch_Key AND t.Received_Date = d.Count_Date GROUP BY d.Container_Key, d.Batch_Key, d.Count_Date";
    // A row stands when its container was never counted, or it came after the newest count; a draw at the
    // count's own moment was in the count, as the stock take reads it (it takes off the draws after the
    // count only).
    const std::string stands =
        "(k.Count_Date IS NULL OR r.Received_Date > k.Count_Date OR (r.Received_Date = k.Count_Date AND "
        "(r.Received_Time > k.Count_Time OR (r.Received_Time = k.Count_Time AND " +
        StockTakeCondition("r.Supplier") + "))))";
    return "(SELECT r.* FROM Raw_Material_Received r LEFT JOIN (" + newest +
           ") k ON k.Container_Key = COALESCE(r.Container_No, '') AND k.Batch_Key = "
           "UPPER(COALESCE(r.Internal_Batch_Code, '')) WHERE r.Raw_Material_Name = " +
           m + (held ? " AND " : " AND NOT ") + stands + ") held";
}

namespace {

// " where Raw_Material_Name=<material>".
std::string OfMaterial(const std::string& material) {
    TTextBuffer sql(" where Raw_Material_Name=");
    AppendSqlLiteral(sql, material.c_str());
    return sql.GetText();
}

// The same and " and Location_Name=<location>", an empty location included.
std::string MaterialAt(const std::string& material, const std::string& location) {
    TTextBuffer sql(OfMaterial(material).c_str());
    sql += " and Location_Name=";
    AppendSqlLiteral(sql, location.c_str());
    return sql.GetText();
}

} // namespace

double HeldAtLocation(HWND parent, TSQLStatement& statement, const std::string& material,
                      const std::string& location) {
    const std::string at = MaterialAt(material, location);
    return QueryFigure(parent, statement,
                       ("select sum(Qty_Received) from " + HeldLedger(material) + at).c_str()) -
           QueryFigure(parent, statement,
                       ("select sum(Qty_Delivered) from Raw_Material_Invoice" + at).c_str());
}

bool KeepStockFiguresInStep(TReportUnit& unit, const std::string& material, const std::string& location) {
    const std::string at = MaterialAt(material, location);
    const std::string of = OfMaterial(material);
    // The location's row is locked before the ledger is summed: a receipt another desk stores meanwhile
    // waits for this unit, or this unit for it, and the sum then counts it either way.
    if (!unit.Exec(("update Raw_Material_Location set Qty_On_Hand=Qty_On_Hand" + at).c_str()))
        return false;
    std::string flag;
    double received = 0, delivered = 0;
    if (!unit.Text(("select No_Stock_Control from Raw" + of).c_str(), flag) ||
        !unit.Number(("select sum(Qty_Received) from " + HeldLedger(material) + at).c_str(), received) ||
        !unit.Number(("select sum(Qty_Delivered) from Raw_Material_Invoice" + at).c_str(), delivered))
        return false;
    // The model's own rule compares the flag as it is written.
    const double held = flag == "No" ? 0 : received - delivered;
    if (!unit.Exec(
            (std::string("update Raw_Material_Location set Qty_On_Hand=") + SqlNumber(held, 2) + at).c_str()))
        return false;
    double total = 0;
    return unit.Number(("select sum(Qty_On_Hand) from Raw_Material_Location" + of).c_str(), total) &&
           unit.Exec((std::string("update Raw set Total_Qty=") + SqlNumber(total, 2) + of).c_str());
}

} // namespace report
