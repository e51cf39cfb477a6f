// The production to stock report: every finished-product run (stock-take runs left out) with what was
// produced, held, allocated, combined and adjusted, and grand totals; narrowed to one location, only the
// runs that went there, each followed by the transfers that brought it.  Waiting production is posted
// first; a run that cannot be posted for want of a produced amount stops the report without a page.
#include <memory>
#include <string>

#include "dates.h"
#include "heapstr.h"
#include "productionposting.h"
#include "rptutil.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "stockrun.h"

namespace report {

namespace {

// A finished-product listing is built here from one main query, with smaller lookups for each run
// read. The entry point asks for the filters, writes the page head, has the waiting production
// posted, reads the chosen warehouse's default flag and then hands the open query to Rows. Rows
// decides whether a run is shown, writes its row and adds its figures to the running totals, which
// WriteGrandTotals prints last. The posting has to come before the main query, or runs put to
// stock by this call would be absent from the page.
const TParamField Fields[] = {
    {FieldStatic, 10, 10, 150, 10, "Select a Location (or leave blank for all):", "", ""},
    {FieldList, 10, 20, 180, 80, "", "Location",
     "select distinct warehouse_name from Master_Product_Transfer order by warehouse_name"},
    {FieldGroup, 10, 110, 180, 90, "Date Range defaults to ALL", "", ""},
    {FieldStatic, 20, 120, 80, 10, "Date From (dd/mm/yyyy)", "", ""},
    {FieldDate, 25, 135, 40, 12, "", "DateFrom", ""},
    {FieldStatic, 20, 155, 80, 10, "Date To (dd/mm/yyyy)", "", ""},
    {FieldDate, 25, 170, 40, 12, "", "DateTo", ""},
    {FieldCheck, 10, 210, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 30, 230, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 230, 60, 14, "&Cancel", "Cancel", ""},
};

// Seventeen columns, and each kind of row must fill them all: nine cells that identify the run,
// six quantities, then the transferred quantity and its date. A column added here needs a cell in
// the run row, the transfer row and the grand totals row.
const char* const Headings[] = {"Run No",        "Product Batch Code",
                                "Product Code",  "Family Name",
                                "Family Type",   "Product Size",
                                "Package Size",  "Produce Date",
                                "Time Produced", "Qty Produced ",
                                "Qty On Hold ",  "Qty Allocated / Sold",
                                "Qty UnAllocated ", "Qty Combined to Other Run Nos ",
                                "Qty Adjust ",   "Qty Transfered ",
                                "Transfer Date"};

const char* const RowOpen = "<tr bgcolor='#EEEEEE'>\n";

// One run of Master_Product_Runs as the report reads it.
struct TStockRun {
    // PackageSize stays text for display and goes through LeadingNumber wherever a statement
    // compares it. ProdDate is kept as read and turned into a display date when its cell is
    // written.
    std::string RunNo, FamilyName, FamilyType, ProductSize, PackageSize, ProdDate, TimeProduced;
    double RecipeNo = 0, OnHold = 0, Produced = 0;
    // False on the further production days of a run, whose rows then leave out the amounts that
    // belong to the run as a whole.
    bool FirstOfRun = true;
};

std::string TextOf(TReportRun& run, TSQLStatement& statement, const char* column) {
    return run.Column(statement, column);
}

// " and" the run's five identifying values of the stock tables.
void AppendFiveValues(TTextBuffer& sql, const TStockRun& stock) {
    // Recipe_No is not among the five, so a caller whose table also needs it adds it separately,
    // as AppendTransferMatch does. Each piece opens with " and", which is why the statements built
    // here start from "where 1=1".
    AppendTextMatch(sql, "Prod_Run_No", stock.RunNo.c_str());
    AppendTextMatch(sql, "Family_Name", stock.FamilyName.c_str());
    AppendTextMatch(sql, "Family_Type", stock.FamilyType.c_str());
    AppendTextMatch(sql, "Product_Size", stock.ProductSize.c_str());
    AppendNumberMatch(sql, "Package_Size", LeadingNumber(stock.PackageSize.c_str()));
}

// Holds the filters and running totals of one report. The filters must be set before Rows is
// called, and the totals start at zero and are never reset, so each report needs an object of its
// own.
class TProductionToStock {
public:
    TProductionToStock(TEntryRun& entry) : entry_(entry), page_(entry.Page()) {}
    void Rows(TSQLStatement& runs, TLookup& lookup);
    void WriteGrandTotals();

    // LocationDefault is the is_default value of the chosen warehouse. It stays empty when no
    // location was chosen or its row was not found, and Rows then treats it like "No".
    std::string Location, LocationDefault, DateFrom, DateTo;

private:
    // A range needs both ends: with one date blank, the transfers are not limited by date.
    bool HasDates() const { return !DateFrom.empty() && !DateTo.empty(); }
    void AppendTransferMatch(TTextBuffer& sql, const TStockRun& stock);
    void WriteRunCells(const TStockRun& stock, const std::string& batch);
    void WriteQuantity(double value) { page_.WriteNextCell(FormatNumber(value, "2"), "right"); }

    // Both are references, so the entry run must outlive this object. page_ is the entry's own
    // page, which the entry point also writes to.
    TEntryRun& entry_;
    TReportContext& page_;
    // Sums over the rows shown, not over the runs read: a run passed over for its location adds
    // nothing.
    double produced_ = 0, onHold_ = 0, allocated_ = 0, unallocated_ = 0, combined_ = 0, adjusted_ = 0;
};

// Shared by the count that decides whether a run is shown and by the query that lists its
// transfers, so the two agree on what went to the location. Both dates are included in the range,
// and they are compared with the transfer's date, not the production date.
void TProductionToStock::AppendTransferMatch(TTextBuffer& sql, const TStockRun& stock) {
    AppendFiveValues(sql, stock);
    AppendTextMatch(sql, "Warehouse_Name", Location.c_str());
    AppendNumberMatch(sql, "Recipe_No", stock.RecipeNo);
    if (HasDates()) {
        AppendCondition(sql, "Transfer_Date", ">=", DateFrom.c_str());
        AppendCondition(sql, "Transfer_Date", "<=", DateTo.c_str());
    }
}

// Writes the first nine columns and leaves the row open. Run rows and transfer rows both start
// with it, so a transfer repeats the identity of its run. The caller opens the row before and
// fills the remaining eight cells after.
void TProductionToStock::WriteRunCells(const TStockRun& stock, const std::string& batch) {
    page_.WriteFirstCell(stock.RunNo.c_str(), "center");
    page_.WriteNextCell(batch.c_str(), "center", 0x400);
    page_.WriteNextCell(FormatNumber(stock.RecipeNo, "0"), "center");
    page_.WriteNextCell(stock.FamilyName.c_str(), "center");
    page_.WriteNextCell(stock.FamilyType.c_str(), "center");
    page_.WriteNextCell(stock.ProductSize.c_str(), "center");
    page_.WriteNextCell(stock.PackageSize.c_str(), "center");
    page_.WriteNextCell(IsoToDisplayDate(stock.ProdDate.c_str()), "center");
    page_.WriteNextCell(stock.TimeProduced.c_str(), "center");
}

// Walks the main query once, in its order, while the per-run queries go through lookup and leave
// the open cursor alone. When the main query failed, the loop does not start and the totals stay
// at zero.
void TProductionToStock::Rows(TSQLStatement& runs, TLookup& lookup) {
    TReportRun& run = entry_.Run;
    TTextBuffer sql(TEMP_STRING_SIZE);
    int rowCounter = 0;
    const bool locationForm = !Location.empty();
    while (runs.Succeeded() && IsFetchedRow(runs.Fetch())) {
        TStockRun stock;
        stock.RunNo = TextOf(run, runs, "Prod_Run_No");
        stock.FamilyName = TextOf(run, runs, "Family_Name");
        stock.FamilyType = TextOf(run, runs, "Family_Type");
        stock.ProductSize = TextOf(run, runs, "Product_Size");
        stock.PackageSize = TextOf(run, runs, "Package_Size");
        stock.ProdDate = TextOf(run, runs, "Prod_Date");
        stock.TimeProduced = TextOf(run, runs, "Time_Produced");
        stock.RecipeNo = run.Number(runs, "Recipe_No");
        stock.OnHold = run.Number(runs, "Qty_On_Hold");
        stock.Produced = run.Number(runs, "Qty_Produced");
        // Comes from the column that FirstOfRunColumn adds to the main query; any value but 0
        // marks the day that carries the run's own amounts.
        stock.FirstOfRun = run.Number(runs, "first_of_run") != 0;

        bool shown = true;
        if (locationForm) {
            sql = "select count(*) from Master_Product_Transfer where 1=1";
            AppendTransferMatch(sql, stock);
            // A default warehouse shows the run even without a matching transfer. With a count of
            // 0, "Yes" still shows it, while "No" or an empty flag passes it over.
            shown = lookup.Number(sql.GetText()) > 0 || SameText(LocationDefault.c_str(), "Yes");
        }
        if (shown) {
            // Produced and held quantities belong to the production day, so each shown day adds
            // its own, unlike the run's amounts below.
            produced_ += stock.Produced;
            onHold_ += stock.OnHold;
            // The production date is not part of this match, so the rows of a run's several days
            // ask for the same batch code. The result is kept for the transfer rows as well.
            sql = "select Product_Batch_Code from Master_Product_Production where 1=1";
            AppendTextMatch(sql, "Prod_Run_No", stock.RunNo.c_str());
            AppendTextMatch(sql, "Family_Name", stock.FamilyName.c_str());
            AppendTextMatch(sql, "Family_Type", stock.FamilyType.c_str());
            AppendTextMatch(sql, "Product_Size", stock.ProductSize.c_str());
            AppendNumberMatch(sql, "Recipe_No", stock.RecipeNo);
            AppendNumberMatch(sql, "Package_Size", LeadingNumber(stock.PackageSize.c_str()));
            std::string batch = lookup.Text(sql.GetText());

            // A later production day of a run shows its own production; what was allocated, combined,
            // adjusted and transferred is the run's and shows on its first day, as on the stock screen.
            double allocated = 0, combined = 0, adjusted = 0;
            if (stock.FirstOfRun) {
                // An allocation is the run's when it names the run's product in its RN_ columns, as the
                // stock screen and the stock take count it.
                sql = "select COALESCE(sum(Qty_to_Allocate),0) from Master_Order_Qty_Allocated where 1=1";
                AppendTextMatch(sql, "Prod_Run_No", stock.RunNo.c_str());
                sql += AllocatedFromProduct(stock.RecipeNo, stock.FamilyName, stock.FamilyType,
                                            stock.ProductSize, LeadingNumber(stock.PackageSize.c_str()))
                           .c_str();
                // The sum over no rows is null in SQL; COALESCE turns it into 0, so a run without
                // allocations reads as nothing allocated.
                allocated = lookup.Number(sql.GetText());
                sql = "select COALESCE(sum(qty_used),0) from Reuse_Production_Run where 1=1";
                AppendFiveValues(sql, stock);
                combined = lookup.Number(sql.GetText());
                sql = "select COALESCE(sum(Adjust_Qty),0) from Finished_Product_Run_Adjust where 1=1";
                AppendFiveValues(sql, stock);
                adjusted = lookup.Number(sql.GetText());
            }
            // The whole run's allocation is set against its first day alone, so that day can go
            // below zero while the total stays right. Days of 100 and 80 with 150 allocated give
            // -50 on the first day and 80 on the other, together 30, which is 180 less 150.
            double unallocated = stock.Produced - allocated;

            BufFPutS(RowOpen, page_.HtmlFile);
            WriteRunCells(stock, batch);
            WriteQuantity(stock.Produced);
            WriteQuantity(stock.OnHold);
            WriteQuantity(allocated);
            WriteQuantity(unallocated);
            WriteQuantity(combined);
            WriteQuantity(adjusted);
            // The last two columns belong to transfer rows; the dashes keep the run row at
            // seventeen cells.
            page_.WriteNextCell("-", "center");
            page_.WriteNextCell("-", "center");
            BufFPutS("</tr>\n", page_.HtmlFile);
            // Ends the CSV line together with the HTML row, so that both files keep the same rows.
            BufFPutS("\n", page_.CsvFile);
            // On later days allocated, combined and adjusted are still 0, so a run's amounts enter
            // the totals once however many days it has.
            allocated_ += allocated;
            unallocated_ += unallocated;
            combined_ += combined;
            adjusted_ += adjusted;

            // Transfers are listed for a chosen warehouse that is not the default. The match holds
            // no production date, so without the first-day test each day of a run would list the
            // same transfers again.
            if (locationForm && stock.FirstOfRun &&
                (SameText(LocationDefault.c_str(), "No") || LocationDefault.empty())) {
                sql = "select Qty_Transfered,Transfer_Date from Master_Product_Transfer where 1=1";
                AppendTransferMatch(sql, stock);
                // The statement is borrowed from lookup, and no other lookup is made until its
                // cursor is closed. That is why the batch code was fetched beforehand.
                TSQLStatement& transfers = lookup.Statement();
                int rc = transfers.ExecDirect(sql.GetText());
                if (!transfers.Succeeded() && rc != 100)
                    LogSqlError(run.Parent, &transfers, sql.GetText());
                while (transfers.Succeeded() && IsFetchedRow(transfers.Fetch())) {
                    double quantity = transfers.GetDouble(0);
                    int length = 0;
                    std::string date = transfers.ColumnText(1, &length);
                    BufFPutS(RowOpen, page_.HtmlFile);
                    WriteRunCells(stock, batch);
                    // Dashes for the six quantity columns put the transferred quantity and its
                    // date in columns 16 and 17.
                    for (int i = 0; i < 6; ++i)
                        page_.WriteNextCell("-", "center");
                    page_.WriteNextCell(FormatNumber(quantity, "2"), "center");
                    page_.WriteNextCell(IsoToDisplayDate(date.c_str()), "center");
                    BufFPutS("</tr>\n", page_.HtmlFile);
                    BufFPutS("\n", page_.CsvFile);
                }
                transfers.CloseCursor();
            }
        }
        // Every run read counts for the page break, shown or not; transfer rows do not.
        if (rowCounter > RowsBeforeBreak) {
            entry_.PageBreak();
            // The count restarts at 0 and is raised to 1 straight away for the run just handled,
            // so the first page takes one run more than the later ones. With a limit of 10, breaks
            // would follow runs 12, 23 and 34.
            rowCounter = 0;
        }
        ++rowCounter;
    }
}

// Eight blank cells and the label cover the nine identifying columns, so the six totals stand
// under their quantities and two blanks close the row. It must follow Rows, which gathers the
// totals; with no run shown, it prints zeros.
void TProductionToStock::WriteGrandTotals() {
    constexpr int flags = 0x202BC;
    BufFPutS(RowOpen, page_.HtmlFile);
    page_.WriteFirstCell("", "left", flags);
    for (int i = 1; i < 8; ++i)
        page_.WriteNextCell("", "left", flags);
    page_.WriteNextCell("Grand Totals", "right", flags);
    for (double total : {produced_, onHold_, allocated_, unallocated_, combined_, adjusted_})
        page_.WriteNextCell(FormatNumber(total, "2"), "right", flags);
    page_.WriteNextCell("", "left", flags);
    page_.WriteNextCell("", "left", flags);
    BufFPutS("</tr>\n", page_.HtmlFile);
    BufFPutS("\n", page_.CsvFile);
}

}  // namespace

// A const at namespace scope is private to its source file by default; extern gives it external
// linkage so that other sources can refer to it.
extern const TReportDescription ProductionToStockReport = {
    "Master_Product_RunsReport", "MPRUNS", "Finished Product Production to Stock Report", "3.12 30/11/2006", 'A',
    RunDateRangeCheck | RunSampleOption, 200, 260, Fields, Headings, "Processing...", nullptr, nullptr, nullptr};

}  // namespace report

// The order matters: files first, then the dialog, and the answers are read only once Ask has
// succeeded. A refusal at either step ends the report before any stock is posted.
void Master_Product_RunsReport(HWND parent) {
    using namespace report;
    TEntryRun entry(ProductionToStockReport, parent);
    if (!entry.OpenFiles())
        return;
    entry.LoadCompany();
    if (!entry.Ask())
        return;
    TProductionToStock report(entry);
    report.Location = entry.Text("Location");
    report.DateFrom = entry.Text("DateFrom");
    report.DateTo = entry.Text("DateTo");

    // The date cell is filled under the same condition as HasDates, so the head names a range only
    // when both ends are given. The third cell stays blank.
    TTextBuffer cells[3];
    if (!report.DateFrom.empty() && !report.DateTo.empty())
        AppendDateRange(cells[0], report.DateFrom.c_str(), report.DateTo.c_str());
    if (report.Location.empty())
        cells[1] = "<b> By Location : </b><br>All Locations ";
    else
        AppendSummary(cells[1], "<b> By Location : </b><br> ", report.Location.c_str());
    entry.WriteHeadAndHeadings(cells);
    TReportContext& page = entry.Page();

    // The sample is finished before the posting, so asking for one puts no production to stock.
    if (entry.Check("Sample")) {
        entry.WriteSampleLine();
        BufFPutS("<TABLE WIDTH='100%'>\n<TR class='heading'>\n", page.HtmlFile);
        WriteHeadingCells(entry.Run);
        BufFPutS("</TR>\n", page.HtmlFile);
        BufFPutS("\n", page.CsvFile);
        entry.Finish("</body>\n</html>\n");
        return;
    }

    TReportConnection connection(OpenReportConnection());
    TLookup lookup(parent);
    // A run with expenses and no quantity stops here, after the posting's warning: the page is not
    // opened, and the user records the run's amount and runs the report again.
    if (TransferProductionToStock(parent, page))
        return;
    {
        TSQLStatement statement(connection.get());
        if (!report.Location.empty()) {
            // Must be read before Rows, which uses the flag both to decide which runs appear and
            // to decide whether transfers are listed. The cursor is closed afterwards because the
            // same statement then runs the main query.
            TTextBuffer sql("select is_default from Warehouse where Name=");
            AppendSqlLiteral(sql, report.Location.c_str());
            int rc = statement.ExecDirect(sql.GetText());
            if (!statement.Succeeded() && rc != 100)
                LogSqlError(parent, &statement, sql.GetText());
            else if (IsFetchedRow(statement.Fetch())) {
                int length = 0;
                report.LocationDefault = statement.ColumnText(0, &length);
            }
            statement.CloseCursor();
        }
        // Two runs of a product on one day are listed the later first, as the days are: left to the
        // server, PostgreSQL and SQLite list them in different orders.
        std::string query =
            "SELECT Recipe_No,Family_Name,Family_Type,Product_Size,Package_Size,Prod_Run_No,Prod_Date,"
            "Qty_On_Hold,Qty_Produced,Next_Seq_No,Archive,Time_Produced,";
        // The select list above ends in a comma, so this column has to follow directly; Rows reads
        // it as first_of_run.
        query += FirstOfRunColumn();
        query += " FROM Master_Product_Runs m where prod_run_no <> 'S_TAKE' order by Family_Name,Product_Size,"
                 "Prod_Date DESC,Time_Produced DESC,Prod_Run_No DESC";
        // A return code of 100 means no rows and is not logged; the page then goes on to its
        // totals.
        int rc = statement.ExecDirect(query.c_str());
        if (!statement.Succeeded() && rc != 100)
            LogSqlError(parent, &statement, query.c_str());
        page.Output(parent, "%s", "Processing...");
        report.Rows(statement, lookup);
        statement.CloseCursor();
    }
    report.WriteGrandTotals();
    entry.Finish();
}
