// The finished product stock on hand report: every run of Master_Product_Runs still holding stock, one
// row per run with its balance under a column per package size, a totals row per product and grand
// totals; narrowed by family, time of day, production dates, runs on hold and a warehouse, with costs
// on request.  Waiting production is posted first.
#include <memory>
#include <string>
#include <vector>

#include "dates.h"
#include "heapstr.h"
#include "htmltext.h"
#include "productionposting.h"
#include "rptutil.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "stockrun.h"
#include "stocktotals.h"

namespace report {

namespace {

const TParamField Fields[] = {
    {FieldStatic, 20, 10, 160, 10, "Family Name (leave blank for all):", "", ""},
    {FieldCombo, 20, 20, 160, 150, "", "FamilyName",
     "select family_name from master_product_runs group by family_name order by family_name"},
    {FieldGroup, 20, 40, 160, 80, "Time (Optional)", "", ""},
    {FieldStatic, 30, 50, 100, 10, "Start Time:", "", ""},
    {FieldTime, 30, 60, 160, 150, "", "StartTime", ""},
    {FieldStatic, 30, 80, 100, 10, "End Time:", "", ""},
    {FieldTime, 30, 90, 160, 150, "", "EndTime", ""},
    {FieldGroup, 20, 130, 160, 90, "Date Range (Optional)", "", ""},
    {FieldStatic, 30, 140, 80, 10, "Date From (dd/mm/yyyy)", "", ""},
    {FieldDate, 30, 155, 40, 12, "", "DateFrom", ""},
    {FieldStatic, 30, 175, 80, 10, "Date To (dd/mm/yyyy)", "", ""},
    {FieldDate, 30, 190, 40, 12, "", "DateTo", ""},
    {FieldCheck, 20, 220, 100, 10, "Products on Hold Only", "ProductsOnHold", ""},
    {FieldStatic, 20, 240, 160, 10, "Warehouse Name (leave blank for all):", "", ""},
    {FieldCombo, 20, 250, 160, 150, "", "WareHouse",
     "select Warehouse_Name from Master_Product_Transfer group by Warehouse_Name order by Warehouse_Name"},
    {FieldCheck, 20, 270, 160, 12, "Include Costs", "Costs", ""},
    {FieldCheck, 20, 290, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 20, 310, 70, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 310, 70, 14, "&Cancel", "Cancel", ""},
};

const char* const TimePicture = "hh:mi AM";

// A time or date of the dialog for the head: its display form, or "All".
std::string TimeOrAll(const char* iso) {
    if (!*iso)
        return "All";
    TSystemTime time{};
    IsoToSystemTime(iso, &time);
    return report::FormatSystemTime(&time, TimePicture);
}

std::string DateOrAll(const char* iso) {
    return *iso ? IsoToDisplayDate(iso) : "All";
}

// One run as the main query gives it.
struct TRunRow {
    std::string ProdDate, ProductSize, FamilyName, FamilyType, RunNo, TimeProduced, PackageText;
    int PackageSize = 0;
    double RecipeNo = 0;
};

class TStockOnHand {
public:
    explicit TStockOnHand(TEntryRun& entry) : entry_(entry), page_(entry.Page()) {}

    void ReadChoices();
    void HeadCells(TTextBuffer (&cells)[3]);
    void ReadDefaultFamilyType(TSQLStatement& statement);
    // The heading texts with a column per package size (also filling the list of sizes).
    void ReadPackageSizes(TSQLStatement& statement);
    void WriteHeadings();
    void WriteSample();
    void ReadWarehouseDefault(TSQLStatement& statement);
    std::string MainQuery() const;
    void Rows(TSQLStatement& runs, TLookup& lookup);
    void Finish();

private:
    bool FeedForm() const { return SameText(defaultFamilyType_.c_str(), "FEED"); }
    bool WarehouseForm() const { return !warehouse_.empty(); }
    void AppendDateRange(std::string& sql, const char* column) const;
    std::string ListedRuns(const std::string& alias) const;
    void AppendSixValues(TTextBuffer& sql, const TRunRow& row) const;
    void WriteRow(const TRunRow& row, const std::string& runWarehouse, bool firstOfRun, TLookup& lookup);
    void WriteTotals(const TStockTotals& totals, const char* label, const char* cssClass, int flags);

    TEntryRun& entry_;
    TReportContext& page_;
    std::string family_, startTime_, endTime_, dateFrom_, dateTo_, warehouse_;
    bool onHoldOnly_ = false, costs_ = false;
    std::string defaultFamilyType_, warehouseDefault_, previousProduct_;
    std::vector<std::string> packageHeadings_;
    TItemList packageSizes_;
    TStockTotals row_, group_, grand_;
};

void TStockOnHand::ReadChoices() {
    family_ = entry_.Text("FamilyName");
    startTime_ = entry_.Text("StartTime");
    endTime_ = entry_.Text("EndTime");
    dateFrom_ = entry_.Text("DateFrom");
    dateTo_ = entry_.Text("DateTo");
    warehouse_ = entry_.Text("WareHouse");
    onHoldOnly_ = entry_.Check("ProductsOnHold") != 0;
    costs_ = entry_.Check("Costs") != 0;
}

void TStockOnHand::HeadCells(TTextBuffer (&cells)[3]) {
    AppendSummary(cells[0], "<b> Report by Family Name : </b> ", family_.c_str());
    AppendSummary(cells[0], "<br><b> And Warehouse : </b> ", warehouse_.c_str());
    if (onHoldOnly_)
        cells[0] += "<br><b> Products on Hold Only </b> ";
    cells[1] = "<b>Date From:</b>&nbsp;";
    cells[1] += HtmlEscaped(DateOrAll(dateFrom_.c_str()).c_str()).c_str();
    cells[1] += "<br><b>Start Time:</b>&nbsp;";
    cells[1] += HtmlEscaped(TimeOrAll(startTime_.c_str()).c_str()).c_str();
    cells[1] += "<br><b>Date To:</b>&nbsp;";
    cells[1] += HtmlEscaped(DateOrAll(dateTo_.c_str()).c_str()).c_str();
    cells[1] += "<br><b>End Time:</b>&nbsp;";
    cells[1] += HtmlEscaped(TimeOrAll(endTime_.c_str()).c_str()).c_str();
    TSystemTime now = LocalTimeNow();
    cells[2] = "<b>Report Time</b><br>";
    cells[2] += report::FormatSystemTime(&now, TimePicture);
}

void TStockOnHand::ReadDefaultFamilyType(TSQLStatement& statement) {
    const char* sql = "SELECT Family_Type FROM Family_Type where is_default='Yes'";
    int rc = statement.ExecDirect(sql);
    if (!statement.Succeeded() && rc != 100)
        LogSqlError(entry_.Run.Parent, &statement, sql);
    int length = 0;
    while (statement.Succeeded() && IsFetchedRow(statement.Fetch()))
        defaultFamilyType_ = statement.ColumnText(0, &length);
    statement.CloseCursor();
}

void TStockOnHand::ReadPackageSizes(TSQLStatement& statement) {
    statement.ExecDirect(
        "select package_size from master_product_runs group by package_size order by package_size desc");
    int length = 0;
    while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
        std::string size = statement.ColumnText(0, &length);
        packageHeadings_.push_back("Package <BR> Size <BR>" + HtmlEscaped(size.c_str()));
        packageSizes_.Append(static_cast<int>(LeadingNumber(size.c_str())));
    }
    statement.CloseCursor();
    for (TStockTotals* totals : {&row_, &group_, &grand_})
        totals->SetColumnCount(packageSizes_.Count());
}

// The headings hold line breaks on purpose; a package size from the database is escaped.
void WriteHeadingMarkup(TReportContext& page, const std::vector<std::string>& headings) {
    bool first = true;
    for (const std::string& heading : headings) {
        if (first)
            page.WriteFirstCell(THtml(heading.c_str()), "center", CellHeading);
        else
            page.WriteNextCell(THtml(heading.c_str()), "center", CellHeading);
        first = false;
    }
}

void TStockOnHand::WriteHeadings() {
    std::vector<std::string> headings = {"Produced Date", "Product <BR> Size", "Product Name"};
    if (FeedForm())
        headings.push_back("Colour");
    for (const std::string& heading : packageHeadings_)
        headings.push_back(heading);
    for (const char* heading : {"Allocated <BR> to Customers", "On Hold", "Total", "Warehouse", "Run No",
                                "Product Batch Code "})
        headings.push_back(heading);
    if (costs_)
        for (const char* heading : {"Production Cost", "Raw Material Cost", "Total Cost"})
            headings.push_back(heading);
    BufFPutS("<TABLE WIDTH='100%'>\n<TR class='heading'>\n", page_.HtmlFile);
    WriteHeadingMarkup(page_, headings);
    BufFPutS("</TR>\n", page_.HtmlFile);
    BufFPutS("\n", page_.CsvFile);
}

void TStockOnHand::WriteSample() {
    entry_.WriteSampleLine();
    std::vector<std::string> headings = {"Produced Date", "Product <BR> Size", "Product Name", "Colour",
                                         "Allocated <BR> to Customers", "On Hold", "Total", "Warehouse",
                                         "Run No", "Product Batch Code "};
    if (costs_)
        for (const char* heading : {"Production Expense Cost", "Raw Material Cost", "Total Cost"})
            headings.push_back(heading);
    BufFPutS("<TABLE WIDTH='100%'>\n<TR class='heading'>\n", page_.HtmlFile);
    WriteHeadingMarkup(page_, headings);
    BufFPutS("</TR></TABLE>\n", page_.HtmlFile);
    BufFPutS("\n", page_.CsvFile);
    entry_.Finish("</body>\n</html>\n");
}

void TStockOnHand::ReadWarehouseDefault(TSQLStatement& statement) {
    if (WarehouseForm())
        warehouseDefault_ = report::ReadWarehouseDefault(statement, warehouse_);
}

void TStockOnHand::AppendDateRange(std::string& sql, const char* column) const {
    if (!dateFrom_.empty())
        sql += std::string(" and ") + column + ">=" + SqlLiteral(dateFrom_);
    if (!dateTo_.empty())
        sql += std::string(" and ") + column + "<=" + SqlLiteral(dateTo_);
}

namespace {
// A subquery of the select list over the row's run's transfers (alias t of Master_Product_Transfer, the
// run's row m), with `also` added to its condition.
std::string RunTransfers(const char* what, const std::string& also = "") {
    return std::string("(select ") + what + " from Master_Product_Transfer t where 1=1" + SameRun("t", "m") +
           also + ")";
}
} // namespace

std::string TStockOnHand::MainQuery() const {
    std::string sql =
        "select m.prod_date,m.product_size,m.family_name,m.family_type,m.package_size,m.recipe_no,"
        "m.qty_produced,m.prod_run_no,m.qty_on_hold,m.Time_Produced,";
    // A run's stock is what was put into a warehouse, which a stock take corrects; the production stands
    // only for a run that has no transfer yet.
    sql += RunTransfers("COALESCE(sum(t.qty_transfered),0)") + " as qty_transferred," +
           RunTransfers("count(*)") + " as transfers,";
    // A run made on several days counts its transfers, allocations, returns, adjustments and re-use on
    // the first of its rows the choices let through.
    sql += FirstOfRunColumn(ListedRuns("o"));
    sql += ","
           "(select COALESCE(sum(r.qty_transfered),0) from Master_Product_Return r where 1=1" +
           SameRun("r", "m");
    AppendDateRange(sql, "r.transfer_date");
    const std::string ofThisRun = " where a.prod_run_no=m.prod_run_no" +
                                  AllocatedFromProduct("a", "m.recipe_no", "m.family_name", "m.family_type",
                                                       "m.product_size", "m.package_size");
    sql += ") as qty_returned,"
           "(select COALESCE(sum(a.qty_to_allocate),0) from Master_Order_Qty_Allocated a" +
           ofThisRun;
    AppendDateRange(sql, "a.date_allocated");
    // In the warehouse form an allocation is the chosen warehouse's when it was taken from there; one
    // entered without a warehouse is counted apart, for the warehouse that holds its run.
    if (WarehouseForm())
        sql += " and a.Warehouse_Name=" + SqlLiteral(warehouse_);
    sql += ") as qty_allocated,";
    if (WarehouseForm()) {
        sql += "(select COALESCE(sum(a.qty_to_allocate),0) from Master_Order_Qty_Allocated a" + ofThisRun +
               " and (a.Warehouse_Name is null or a.Warehouse_Name='')";
        AppendDateRange(sql, "a.date_allocated");
        // What of the run was put into the chosen warehouse; into the default one also what was put
        // into none.
        const std::string here =
            InWarehouse("t.Warehouse_Name", warehouse_, IsDefaultWarehouse(warehouseDefault_));
        sql += ") as qty_allocated_unplaced," + RunTransfers("COALESCE(sum(t.qty_transfered),0)", here) +
               " as qty_put_here," + RunTransfers("count(*)", here) + " as transfers_here,";
    }
    sql += "(select COALESCE(sum(j.Adjust_Qty),0) from Finished_Product_Run_Adjust j where 1=1" +
           SameRun("j", "m");
    AppendDateRange(sql, "j.adjust_date");
    sql += ") as Adjust_Qty from master_product_runs m where 1=1" + ListedRuns("m");
    // Runs of one product made on one day follow their run numbers, so that every database gives one page.
    sql += " order by m.family_name,m.family_type,m.product_size,m.prod_date,m.prod_run_no";
    return sql;
}

// The rows of master_product_runs (under the alias) that the choices let through.
std::string TStockOnHand::ListedRuns(const std::string& alias) const {
    const std::string a = alias + ".";
    std::string sql = " and " + a + "prod_date is not null";
    if (!family_.empty())
        sql += " and " + a + "family_name=" + SqlLiteral(family_) + " and " + a + "Archive='No'";
    if (!startTime_.empty())
        sql += " and " + a + "Time_Produced>=" + SqlLiteral(startTime_);
    if (!endTime_.empty())
        sql += " and " + a + "Time_Produced<=" + SqlLiteral(endTime_);
    AppendDateRange(sql, (a + "prod_date").c_str());
    if (onHoldOnly_)
        sql += " and " + a + "qty_on_hold>0";
    return sql;
}

void TStockOnHand::AppendSixValues(TTextBuffer& sql, const TRunRow& row) const {
    AppendNumberMatch(sql, "Recipe_No", row.RecipeNo);
    AppendTextMatch(sql, "Family_Name", row.FamilyName.c_str());
    AppendTextMatch(sql, "Family_Type", row.FamilyType.c_str());
    AppendTextMatch(sql, "Product_Size", row.ProductSize.c_str());
    AppendNumberMatch(sql, "Package_Size", row.PackageSize);
    AppendTextMatch(sql, "Prod_Run_No", row.RunNo.c_str());
}

void TStockOnHand::Rows(TSQLStatement& runs, TLookup& lookup) {
    TReportRun& run = entry_.Run;
    TTextBuffer sql(TEMP_STRING_SIZE);
    while (runs.Succeeded() && page_.IsOutputWindowOpen() && IsFetchedRow(runs.Fetch())) {
        TRunRow row;
        row.ProdDate = run.Column(runs, "prod_date");
        row.ProductSize = run.Column(runs, "product_size");
        row.FamilyName = run.Column(runs, "family_name");
        row.FamilyType = run.Column(runs, "family_type");
        row.RunNo = run.Column(runs, "prod_run_no");
        row.TimeProduced = run.Column(runs, "Time_Produced");
        row.PackageText = run.Column(runs, "package_size");
        row.PackageSize = static_cast<int>(LeadingNumber(row.PackageText.c_str()));
        row.RecipeNo = run.Number(runs, "recipe_no");
        const bool transferred = run.Number(runs, "transfers") > 0;
        const bool firstOfRun = run.Number(runs, "first_of_run") != 0;
        // A later production day of a run adds its own production only until the run is put to stock;
        // after that the run's transfers, counted on its first row, hold every day's.
        row_.Produced = !transferred ? run.Number(runs, "qty_produced")
                        : firstOfRun ? run.Number(runs, "qty_transferred")
                                     : 0;
        row_.OnHold = run.Number(runs, "qty_on_hold");
        if (firstOfRun) {
            row_.Allocated = run.Number(runs, "qty_allocated");
            row_.Returned = run.Number(runs, "qty_returned");
            row_.Adjusted = run.Number(runs, "Adjust_Qty");
            sql = "select COALESCE(sum(qty_used),0) from Reuse_Production_Run where 1=1";
            AppendTextMatch(sql, "Prod_Run_No", row.RunNo.c_str());
            AppendReuseOfProduct(sql, row.FamilyName, row.FamilyType, row.ProductSize, row.PackageSize);
            row_.Reused = lookup.Number(sql.GetText());
        }

        // The run's warehouse is the one its latest transfer went to.
        sql = "select Warehouse_Name from Master_Product_Transfer where 1=1";
        AppendSixValues(sql, row);
        sql += " order by ";
        sql += LatestTransferFirst;
        std::string runWarehouse = lookup.QuietText(sql.GetText());
        bool candidate = true;
        if (WarehouseForm()) {
            if (IsDefaultWarehouse(warehouseDefault_) && runWarehouse.empty())
                runWarehouse = warehouse_;
            // A run shows in each warehouse it was put into, with what was put there, as the stock
            // take counts that warehouse and the stock location lists it.  What carries no warehouse
            // (returns, adjustments, re-use, allocations entered without one) is the run's once, where
            // it is held: the warehouse of its latest transfer.
            bool heldHere = runWarehouse == warehouse_;
            candidate = heldHere || run.Number(runs, "transfers_here") > 0;
            if (transferred)
                row_.Produced = firstOfRun ? run.Number(runs, "qty_put_here") : 0;
            if (heldHere) {
                if (firstOfRun)
                    row_.Allocated += run.Number(runs, "qty_allocated_unplaced");
            } else {
                row_.Returned = 0;
                row_.Adjusted = 0;
                row_.Reused = 0;
                runWarehouse = warehouse_;
            }
        }
        if (candidate) {
            if (row_.Balance() != 0) {
                std::string product = row.FamilyName + " " + row.FamilyType;
                if (product != previousProduct_) {
                    if (!previousProduct_.empty())
                        WriteTotals(group_, "Totals:", "balance", 0x2000);
                    previousProduct_ = product;
                    group_.Clear();
                }
                WriteRow(row, runWarehouse, firstOfRun, lookup);
                group_.Add(row_);
                grand_.Add(row_);
            }
            row_.Clear();
            DispatchWaitingMessages();
        }
        row_.Clear();
    }
}

void TStockOnHand::WriteRow(const TRunRow& row, const std::string& runWarehouse, bool firstOfRun,
                            TLookup& lookup) {
    // The produced date with the time and, in the warehouse form, the expiry: lines of one cell.
    std::string html = HtmlEscaped(IsoToDisplayDate(row.ProdDate.c_str()));
    std::string csv = IsoToDisplayDate(row.ProdDate.c_str());
    if (!row.TimeProduced.empty()) {
        std::string time = TimeOrAll(row.TimeProduced.c_str());
        html += "<br>" + HtmlEscaped(time.c_str());
        csv += " " + time;
    }
    if (WarehouseForm()) {
        TTextBuffer sql("select Expire_Months from Master_Product where 1=1");
        AppendTextMatch(sql, "Family_Name", row.FamilyName.c_str());
        AppendTextMatch(sql, "Family_Type", row.FamilyType.c_str());
        AppendTextMatch(sql, "Product_Size", row.ProductSize.c_str());
        int months = static_cast<int>(lookup.Number(sql.GetText()));
        if (months > 0) {
            std::string expires = IsoToDisplayDate(AddToIsoDate(row.ProdDate.c_str(), 0, months, 0));
            html += "<br> Expires in : " + HtmlEscaped(expires.c_str());
            csv += " Expires in : " + expires;
        }
    }
    BufFPutS("<tr>\n", page_.HtmlFile);
    page_.WriteCsvFirst(csv.c_str());
    page_.WriteCell(THtml(html.c_str()), "center");
    page_.WriteNextCell(row.ProductSize.c_str(), "center");
    page_.WriteNextCell((row.FamilyName + " " + row.FamilyType).c_str(), "center");
    if (FeedForm())
        page_.WriteNextCell("", "center");
    int column = PackageColumn(packageSizes_, row.PackageSize);
    for (int i = 0; i < packageSizes_.Count(); ++i) {
        if (i == column) {
            double value = PackageQuantity(row_.Balance(), row.PackageSize, FeedForm());
            page_.WriteNextCell(FormatNumber(value, "0"), "right");
            row_.Columns[i] += value;
        } else {
            page_.WriteNextCell("0", "right");
        }
    }
    page_.WriteNextCell(FormatNumber(row_.Allocated, "2"), "right");
    page_.WriteNextCell(FormatNumber(row_.OnHold, "2"), "right");
    page_.WriteNextCell(FormatNumber(row_.Balance(), "2"), "right");
    page_.WriteNextCell(runWarehouse.c_str(), "center");
    page_.WriteNextCell(row.RunNo.c_str(), "center");
    TTextBuffer sql("select Product_Batch_Code from Master_Product_Production where 1=1");
    AppendSixValues(sql, row);
    page_.WriteNextCell(lookup.Text(sql.GetText()).c_str(), "center", WarehouseForm() ? 0x400 : 0);
    if (costs_) {
        // The expenses are matched on the run, whatever their production day: like its transfers and
        // allocations, a run made on several days carries them on its first row, and its later rows
        // show none, so that the totals count them once.
        if (firstOfRun) {
            sql = "select COALESCE(sum(Expense_Cost),0) from Production_Expenses where 1=1";
            AppendSixValues(sql, row);
            row_.ProductionCost = lookup.QuietNumber(sql.GetText());
            sql = "select COALESCE(sum(Cost),0) from Raw_Material_Expenses where 1=1";
            AppendSixValues(sql, row);
            row_.RawMaterialCost = lookup.QuietNumber(sql.GetText());
        }
        page_.WriteNextCell(FormatNumber(row_.ProductionCost, "2"), "right");
        page_.WriteNextCell(FormatNumber(row_.RawMaterialCost, "2"), "right");
        page_.WriteNextCell(FormatNumber(row_.ProductionCost + row_.RawMaterialCost, "2"), "right");
    }
    BufFPutS("</tr>\n", page_.HtmlFile);
    BufFPutS("\n", page_.CsvFile);
}

void TStockOnHand::WriteTotals(const TStockTotals& totals, const char* label, const char* cssClass, int flags) {
    const int span = FeedForm() ? 4 : 3;
    BufFPutS("<TR>\n", page_.HtmlFile);
    // The label stands in the CSV column just before the package sizes, as it does on the page.
    page_.WriteCsvFirst("");
    for (int i = 2; i < span; ++i)
        page_.WriteCsvNext("");
    page_.WriteCsvNext(label);
    std::string cell = std::string("<TD class='") + HtmlEscaped(cssClass) + "' align='right' colspan='" +
                       std::to_string(span) + "'><b>" + HtmlEscaped(label) + "</b></TD>\n";
    BufFPutS(cell.c_str(), page_.HtmlFile);
    const int cellFlags = flags | 0x2BC;
    for (int i = 0; i < totals.ColumnCount; ++i)
        page_.WriteNextCell(FormatNumber(totals.Columns[i], "0"), "right", cellFlags);
    page_.WriteNextCell(FormatNumber(totals.Allocated, "2"), "right", cellFlags);
    page_.WriteNextCell(FormatNumber(totals.OnHold, "2"), "right", cellFlags);
    page_.WriteNextCell(FormatNumber(totals.Balance(), "2"), "right", cellFlags);
    // One page cell under Warehouse, Run No and Product Batch Code; three CSV fields, so that the costs
    // stay under their headings.
    page_.WriteNextCell("", "left", cellFlags, "colspan=3");
    page_.WriteCsvNext("");
    page_.WriteCsvNext("");
    if (costs_) {
        page_.WriteNextCell(FormatNumber(totals.ProductionCost, "2"), "right", cellFlags);
        page_.WriteNextCell(FormatNumber(totals.RawMaterialCost, "2"), "right", cellFlags);
        page_.WriteNextCell(FormatNumber(totals.ProductionCost + totals.RawMaterialCost, "2"), "right", cellFlags);
    }
    BufFPutS("</TR>\n", page_.HtmlFile);
    BufFPutS("\n", page_.CsvFile);
}

void TStockOnHand::Finish() {
    if (!previousProduct_.empty())
        WriteTotals(group_, "Totals:", "balance", 0x2000);
    WriteTotals(grand_, "Grand Totals:", "balancelarge", 0x20000);
    entry_.Finish();
}

}  // namespace

extern const TReportDescription StockOnHandReport = {
    "MasterProductStockReport", "MPSTOCK", "Finished Product Stock on Hand Report", "3.14 30/11/2006", 'F', 0,
    200, 340, Fields, {}, "Processing...", nullptr, nullptr, nullptr};

}  // namespace report

void MasterProductStockReport(HWND parent) {
    using namespace report;
    TEntryRun entry(StockOnHandReport, parent);
    if (!entry.OpenFiles())
        return;
    entry.LoadCompany();
    if (!entry.Ask())
        return;
    TStockOnHand report(entry);
    report.ReadChoices();
    TTextBuffer cells[3];
    report.HeadCells(cells);
    TReportContext& page = entry.Page();
    page.WriteHtmlHead(0, cells[0].GetText(), cells[1].GetText(), cells[2].GetText(), entry.VersionCell.c_str());

    TReportConnection first(OpenReportConnection());
    TLookup lookup(parent);
    TReportConnection third(OpenReportConnection());
    TSQLStatement statement(first.get());
    report.ReadDefaultFamilyType(statement);
    report.ReadPackageSizes(statement);
    report.WriteHeadings();
    if (entry.Check("Sample")) {
        report.WriteSample();
        return;
    }
    // The posting's warning does not stop this report.
    TransferProductionToStock(parent, page);
    {
        TSQLStatement check(third.get());
        report.ReadWarehouseDefault(check);
    }
    std::string sql = report.MainQuery();
    int rc = statement.ExecDirect(sql.c_str());
    if (!statement.Succeeded() && rc != 100)
        LogSqlError(parent, &statement, sql.c_str());
    page.Output(parent, "%s", "Processing...");
    report.Rows(statement, lookup);
    statement.CloseCursor();
    report.Finish();
}
