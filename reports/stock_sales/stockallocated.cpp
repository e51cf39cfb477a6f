// The stock allocated report: the allocations of finished-product runs to customer orders, each with
// the deliveries made against it, a subtotal per allocation and grand totals.  Its files are opened only
// once the dialog was accepted, and it watches its progress window between allocations.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dates.h"
#include "docketallocations.h"
#include "heapstr.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "stockrun.h"

namespace report {

namespace {

// Asks for a run, customer, family and date range, then writes each matching allocation with its
// deliveries and subtotals to the page and the CSV file side by side. The entry function builds
// the main statement and Rows reads it. For each row, Deliveries reads the whole order item again
// through a second statement, has SetAgainstAllocations share the docket lines out among the
// item's allocations, and prints the ones that fall to this row. The item is read whole because
// the sharing depends on allocations and lines that the dialog's choices may have left out.
// Quantities of shown lines add up from Deliveries through Rows to the grand totals.
const TParamField Fields[] = {
    {FieldStatic, 20, 10, 160, 10, "Run No. (leave blank for all):", "", ""},
    {FieldCombo, 20, 20, 160, 150, "", "RunNo", "SELECT DISTINCT prod_run_no FROM master_order_qty_allocated"},
    {FieldStatic, 20, 40, 160, 10, "or Customer No. (Leave blank for all):", "", ""},
    {FieldCombo, 20, 50, 160, 150, "", "CustNo", "SELECT DISTINCT cust_no FROM master_order_qty_allocated"},
    {FieldStatic, 20, 70, 160, 10, "or Family Name (Leave blank for all):", "", ""},
    {FieldCombo, 20, 80, 160, 150, "", "FamilyName", "SELECT DISTINCT family_name FROM master_order_qty_allocated"},
    {FieldGroup, 20, 100, 160, 80, "Date Range (Optional):", "", ""},
    {FieldStatic, 30, 110, 70, 10, "Date From:", "", ""},
    {FieldDate, 30, 120, 160, 12, "", "DateFrom", ""},
    {FieldStatic, 30, 140, 70, 10, "Date To:", "", ""},
    {FieldDate, 30, 150, 160, 12, "", "DateTo", ""},
    {FieldCheck, 20, 190, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 40, 210, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 210, 60, 14, "&Cancel", "Cancel", ""},
};

// Eight columns; the totals rows fill the same eight, so a column added here needs a cell in
// WriteAllocatedTotals too.
const char* const Headings[] = {"Run No",      "Family Name", "Family Type",   "Product Size",
                                "Customer No", "Order No",    "Qty Allocated", "Is FROC ?"};

// Ends the row in both files at once, which keeps one CSV line to each page row.
void EndRow(TReportContext& page) {
    BufFPutS("</tr>\n", page.HtmlFile);
    BufFPutS("\n", page.CsvFile);
}

void WriteAllocatedHeadings(TReportContext& page) {
    BufFPutS("<tr class='heading'>\n", page.HtmlFile);
    WriteHeadingCells(page, Headings);
    EndRow(page);
}

// The label takes three columns, then come delivered, returned, a blank, allocated and a blank: 3
// + 5 = 8. This puts delivered and returned in columns four and five, under the headings of the
// delivery lines, and allocated in column seven, under "Qty Allocated".
void WriteAllocatedTotals(TReportContext& page, double delivered, double returned, double allocated,
                          const char* label, const char* cssClass, int flags) {
    BufFPutS("<tr>\n", page.HtmlFile);
    std::string cell = std::string("<td class='") + HtmlEscaped(cssClass) + "' align='right' colspan='3'>\n<b>" +
                       HtmlEscaped(label) + "</b></td>\n";
    BufFPutS(cell.c_str(), page.HtmlFile);
    // The CSV file has no spanning cell, so two empty cells stand before the label to keep the
    // quantities in their columns.
    page.WriteCsvFirst("");
    page.WriteCsvNext("");
    page.WriteCsvNext(label);
    page.WriteNextCell(FormatNumber(delivered, "2"), "right", flags);
    page.WriteNextCell(FormatNumber(returned, "2"), "right", flags);
    page.WriteNextCell("", "left", flags);
    page.WriteNextCell(FormatNumber(allocated, "2"), "right", flags);
    page.WriteNextCell("", "left", flags);
    EndRow(page);
}

// The product of an allocation or a docket line: a line is set against the allocations of its own product.
struct TProduct {
    std::string FamilyName, FamilyType, ProductSize;
    double PackageSize = 0, RecipeNo = 0;

    // Leaves out package size and recipe; SetAgainstAllocations falls back on this looser match
    // when no allocation has the line's exact product.
    bool SameKind(const TProduct& other) const {
        return FamilyName == other.FamilyName && FamilyType == other.FamilyType &&
               ProductSize == other.ProductSize;
    }
    // Compares text by exact letters and numbers without tolerance, so the same product spelled in
    // another letter case counts as a different one.
    bool operator==(const TProduct& other) const {
        return SameKind(other) && PackageSize == other.PackageSize && RecipeNo == other.RecipeNo;
    }
};

// One allocation as the allocation statement gives it.
struct TAllocation {
    std::string RunNo, CustNo, OrderNo, OrderDate, Froc, DateAllocated, TimeAllocated;
    TProduct Product;
    double Quantity = 0;
    short SeqNumber = 0;

    // Customer, order, order date and sequence number are not compared because ReadItem leaves
    // them unset in its rows: its statement has already narrowed them to one item. Two separate
    // allocations can be equal here, which is why Deliveries also counts repeats.
    bool operator==(const TAllocation& other) const {
        return RunNo == other.RunNo && Product == other.Product && Quantity == other.Quantity &&
               DateAllocated == other.DateAllocated && TimeAllocated == other.TimeAllocated;
    }
};

// One docket line of an order item.
struct TDelivery {
    std::string Docket, Date;
    TProduct Product;
    double Delivered = 0, Returned = 0, LineNo = 0;
    int Allocation = -1; // the item's allocation it is shown under; -1: none
    // A line that is not shown still belongs to its allocation, but stays out of the printed lines
    // and of every total.
    bool Shown = false;
};

// Sets each docket line of an order item against one of the item's allocations (in the order they were
// made), the one where the delivery docket begins printing it: a docket covers a line's allocations with
// what the item's lines before it delivered and returned, with what the lines its docket printed before
// it delivered, and with all its docket's lines returned.  A line the docket sets against none (a return,
// or a delivery past what the allocations cover) goes with the line of its product before it, else with
// its product's first allocation, so that each line counts once.  A line is shown while the item's
// allocations of its product still cover it: the quantity still open is theirs together, less what their
// lines delivered up to this one.
void SetAgainstAllocations(const std::vector<TAllocation>& allocations, std::vector<TDelivery>& deliveries) {
    // For each docket line, the indices of the allocations it may go with. Equal lists mean that
    // two lines draw on the same allocations, which is how lines are matched below. Lists are
    // filled in line order, so line d may look only at lines up to itself.
    std::vector<std::vector<int>> candidates(deliveries.size());
    for (size_t d = 0; d < deliveries.size(); ++d) {
        TDelivery& line = deliveries[d];
        std::vector<int>& own = candidates[d];
        // The docket's own allocations of the line's product; a line whose package or recipe no
        // allocation has falls back on the allocations of its kind.
        for (size_t a = 0; a < allocations.size(); ++a)
            if (allocations[a].Product == line.Product)
                own.push_back(static_cast<int>(a));
        if (own.empty())
            for (size_t a = 0; a < allocations.size(); ++a)
                if (allocations[a].Product.SameKind(line.Product))
                    own.push_back(static_cast<int>(a));
        // No allocation of this kind: the line keeps -1 and stays hidden. Its quantities still
        // count in the sum before later lines, as that sum does not look at the product.
        if (own.empty())
            continue;
        // The lines of its docket, in the order the docket printed them.
        std::vector<size_t> docket;
        // Earlier lines of other dockets add what they delivered and returned, whatever their
        // product. Lines of the same docket are gathered instead, later ones included. Testing e
        // == d first keeps a line without a docket number in a list of its own, rather than
        // joining it to every other line without one.
        double before = 0;
        for (size_t e = 0; e < deliveries.size(); ++e) {
            if (e == d || (!line.Docket.empty() && deliveries[e].Docket == line.Docket))
                docket.push_back(e);
            else if (e < d)
                before += deliveries[e].Delivered + deliveries[e].Returned;
        }
        // A stable sort leaves lines with equal numbers in the order the statement gave them, so
        // the result does not change from run to run.
        std::stable_sort(docket.begin(), docket.end(), [&deliveries](size_t a, size_t b) {
            return deliveries[a].LineNo < deliveries[b].LineNo;
        });
        std::vector<double> delivered;
        size_t at = 0;
        // Returns of the whole docket go into the sum, while deliveries are listed line by line.
        // Here `at` becomes this line's place in that list: with lines numbered 1 (10 delivered)
        // and 2 (this one, 5 delivered), the list is {10, 5} and the place is 1.
        for (size_t e : docket) {
            before += deliveries[e].Returned;
            at = e == d ? delivered.size() : at;
            delivered.push_back(deliveries[e].Delivered);
        }
        const double covered = CoveredOnDocket(before, delivered)[at];
        int first = -1;
        // A line that only returns goods covers no allocation, so it skips the search and takes
        // the fallback below.
        if (!(line.Delivered == 0 && line.Returned > 0)) {
            std::vector<double> quantities;
            for (int a : own)
                quantities.push_back(allocations[a].Quantity);
            // The result is an index into the quantities, and so into `own`, not into the
            // allocations; `own[first]` translates it. A negative result means that no allocation
            // was found.
            first = FirstAllocationSetAgainst(quantities, covered, line.Delivered);
        }
        if (first >= 0) {
            line.Allocation = own[first];
        } else {
            // The first allocation stands unless an earlier line with the same candidates is
            // found. The search runs backwards from d - 1 so that the nearest one wins, and that
            // line's allocation is already settled because lines are handled in order.
            line.Allocation = own[0];
            for (size_t e = d; e-- > 0;)
                if (candidates[e] == own) {
                    line.Allocation = deliveries[e].Allocation;
                    break;
                }
        }
        // Allocations of 60 and 40 with deliveries of 70, 30 and 5 leave 30, 0 and -5 open: the
        // first two lines are shown and the third is not. Returns do not raise the open quantity,
        // but a line with a return is shown whatever is left.
        double open = 0;
        for (int a : own)
            open += allocations[a].Quantity;
        for (size_t e = 0; e <= d; ++e)
            if (candidates[e] == own)
                open -= deliveries[e].Delivered;
        line.Shown = (open >= 0 && line.Delivered > 0) || line.Returned > 0;
    }
}

// One object serves the whole report, since the grand totals and the count of repeated rows run
// across all allocations. It holds references only, so the entry run and the lookup must outlive
// it.
class TStockAllocated {
public:
    TStockAllocated(TEntryRun& entry, TLookup& deliveries) : entry_(entry), page_(entry.Page()), deliveries_(deliveries) {}
    void Rows(TSQLStatement& statement);
    void WriteGrandTotals() {
        WriteAllocatedTotals(page_, delivered_, returned_, allocated_, "Grand Totals:", "balancelarge", 0x202BC);
    }

private:
    bool Query(const char* sql);
    bool ReadItem(const TAllocation& allocation, std::vector<TAllocation>& allocations,
                  std::vector<TDelivery>& deliveries);
    void Deliveries(const TAllocation& allocation, double& delivered, double& returned);
    TEntryRun& entry_;
    TReportContext& page_;
    TLookup& deliveries_;
    long deliveryCount_ = 0;  // kept from one allocation to the next when a count cannot be taken
    double delivered_ = 0, returned_ = 0, allocated_ = 0;
    // How many blocks each allocation's values had so far: rows alike in every value are the item's
    // allocations one after the other.
    std::map<std::string, int> seen_;
};

// Runs one query on the lookup's statement. A return of 100 passes as success even when
// Succeeded() is false. After a failure the error is logged and the cursor closed, leaving the
// statement free for the next allocation; after a success the caller closes it.
bool TStockAllocated::Query(const char* sql) {
    TSQLStatement& statement = deliveries_.Statement();
    int rc = statement.ExecDirect(sql);
    if (statement.Succeeded() || rc == 100)
        return true;
    LogSqlError(entry_.Run.Parent, &statement, sql);
    statement.CloseCursor();
    return false;
}

// The allocations and the docket lines of the allocation's order item, in the orders the docket and the
// page take them.
bool TStockAllocated::ReadItem(const TAllocation& allocation, std::vector<TAllocation>& allocations,
                               std::vector<TDelivery>& deliveries) {
    // One condition serves both queries, so the allocation and docket tables must share these four
    // column names. The opening 1=1 gives the matches a condition to follow.
    TTextBuffer item(" where 1=1");
    AppendTextMatch(item, "cust_no", allocation.CustNo.c_str());
    AppendTextMatch(item, "order_no", allocation.OrderNo.c_str());
    AppendTextMatch(item, "order_date", allocation.OrderDate.c_str());
    AppendNumberMatch(item, "seq_number", allocation.SeqNumber);
    TSQLStatement& statement = deliveries_.Statement();
    // Both selects must begin with these five columns in TProduct's order. Braces evaluate from
    // left to right, so the columns are read in rising order.
    auto product = [&statement](int first) {
        return TProduct{ColumnString(statement, first), ColumnString(statement, first + 1),
                        ColumnString(statement, first + 2), statement.GetDouble(first + 3),
                        statement.GetDouble(first + 4)};
    };
    TTextBuffer sql("select family_name,family_type,product_size,package_size,recipe_no,prod_run_no,"
                    "qty_to_allocate,date_allocated,time_allocated from master_order_qty_allocated");
    sql += item;
    sql += " order by date_allocated,time_allocated";
    if (!Query(sql.GetText()))
        return false;
    while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
        TAllocation& row = allocations.emplace_back();
        row.Product = product(0);
        row.RunNo = ColumnString(statement, 5);
        row.Quantity = statement.GetDouble(6);
        row.DateAllocated = ColumnString(statement, 7);
        row.TimeAllocated = ColumnString(statement, 8);
    }
    // The docket query runs on the same statement, so this cursor has to be closed first.
    statement.CloseCursor();
    sql = "select family_name,family_type,product_size,package_size,recipe_no,qty_delivered,qty_returned,"
          "invoice_no,delivered_date,inv_seq from delivery_docket";
    sql += item;
    sql += " order by delivered_date,invoice_no,inv_seq";
    if (!Query(sql.GetText()))
        return false;
    while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
        TDelivery& row = deliveries.emplace_back();
        row.Product = product(0);
        row.Delivered = statement.GetDouble(5);
        row.Returned = statement.GetDouble(6);
        row.Docket = ColumnString(statement, 7);
        row.Date = ColumnString(statement, 8);
        row.LineNo = statement.GetDouble(9);
    }
    statement.CloseCursor();
    return true;
}

// Adds to the two sums rather than setting them, so the caller starts them at zero. With the
// window closed, the first test spares both queries.
void TStockAllocated::Deliveries(const TAllocation& allocation, double& delivered, double& returned) {
    std::vector<TAllocation> allocations;
    std::vector<TDelivery> lines;
    int own = -1;
    if (page_.IsOutputWindowOpen() && ReadItem(allocation, allocations, lines)) {
        SetAgainstAllocations(allocations, lines);
        const TProduct& product = allocation.Product;
        // The newline after each value keeps neighbours apart: "1" and "23" give another key than
        // "12" and "3".
        std::string key;
        for (const std::string& value :
             {allocation.CustNo, allocation.OrderNo, allocation.OrderDate, std::to_string(allocation.SeqNumber),
              allocation.RunNo, allocation.DateAllocated, allocation.TimeAllocated, product.FamilyName,
              product.FamilyType, product.ProductSize, std::to_string(product.PackageSize),
              std::to_string(product.RecipeNo), std::to_string(allocation.Quantity)})
            key += value + '\n';
        // The number of equal rows printed before this one. For the second of two equal rows skip
        // is 1: the first match lowers it to 0 and the second match is taken. Only equal rows
        // lower it, because the comparison comes first.
        int skip = seen_[key]++;
        for (size_t a = 0; a < allocations.size() && own < 0; ++a)
            if (allocations[a] == allocation && skip-- == 0)
                own = static_cast<int>(a);
        // Counts hidden lines as well as shown ones. The test on `own` keeps lines without an
        // allocation, which also carry -1, from being counted when this row was not found among
        // the item's allocations.
        deliveryCount_ = 0;
        for (const TDelivery& line : lines)
            deliveryCount_ += line.Allocation == own && own >= 0;
    }
    if (deliveryCount_ <= 0)
        return;
    BufFPutS("<tr>\n", page_.HtmlFile);
    page_.WriteFirstCell("", "left");
    for (const char* heading : {"Delivered Date", "Docket No", "Qty Delivered", "Qty Returned"})
        page_.WriteNextCell(heading, "left", CellHeading);
    EndRow(page_);

    for (const TDelivery& line : lines) {
        if (!page_.IsOutputWindowOpen())
            break;
        if (line.Allocation != own || !line.Shown)
            continue;
        BufFPutS("<tr>\n", page_.HtmlFile);
        page_.WriteFirstCell("", "left");
        page_.WriteNextCell(IsoToDisplayDate(line.Date.c_str()), "center");
        page_.WriteNextCell(line.Docket.c_str(), "center");
        page_.WriteNextCell(FormatNumber(line.Delivered, "2"), "right");
        page_.WriteNextCell(FormatNumber(line.Returned, "2"), "right");
        EndRow(page_);
        // Summed only for printed lines, so a subtotal always agrees with the lines above it.
        delivered += line.Delivered;
        returned += line.Returned;
    }
}

// Stops at the end of the rows or once the progress window is closed. Each allocation gives its
// own row, its deliveries, a subtotal, an empty row and the headings again for whatever follows.
void TStockAllocated::Rows(TSQLStatement& statement) {
    TReportRun& run = entry_.Run;
    while (statement.Succeeded() && IsFetchedRow(statement.Fetch()) && page_.IsOutputWindowOpen()) {
        TAllocation allocation;
        allocation.RunNo = run.Column(statement, "prod_run_no");
        allocation.Product.FamilyName = run.Column(statement, "family_name");
        allocation.Product.FamilyType = run.Column(statement, "family_type");
        allocation.Product.ProductSize = run.Column(statement, "product_size");
        allocation.Product.PackageSize = run.Number(statement, "package_size");
        allocation.Product.RecipeNo = run.Number(statement, "recipe_no");
        allocation.DateAllocated = run.Column(statement, "date_allocated");
        allocation.TimeAllocated = run.Column(statement, "time_allocated");
        allocation.CustNo = run.Column(statement, "cust_no");
        allocation.OrderNo = run.Column(statement, "order_no");
        allocation.OrderDate = run.Column(statement, "order_date");
        allocation.Froc = run.Column(statement, "FROC");
        allocation.Quantity = run.Number(statement, "qty_to_allocate");
        allocation.SeqNumber = static_cast<short>(run.Number(statement, "seq_number"));

        BufFPutS("<tr>\n", page_.HtmlFile);
        page_.WriteFirstCell(allocation.RunNo.c_str(), "center");
        page_.WriteNextCell(allocation.Product.FamilyName.c_str(), "center");
        page_.WriteNextCell(allocation.Product.FamilyType.c_str(), "center");
        page_.WriteNextCell(allocation.Product.ProductSize.c_str(), "center");
        page_.WriteNextCell(allocation.CustNo.c_str(), "center");
        page_.WriteNextCell(allocation.OrderNo.c_str(), "center");
        page_.WriteNextCell(FormatNumber(allocation.Quantity, "2"), "right");
        page_.WriteNextCell(allocation.Froc.c_str(), "center");
        EndRow(page_);

        double delivered = 0, returned = 0;
        Deliveries(allocation, delivered, returned);
        WriteAllocatedTotals(page_, delivered, returned, allocation.Quantity, "Sub Totals:", "balance", 0x22BC);
        BufFPutS("<tr>\n", page_.HtmlFile);
        EndRow(page_);
        WriteAllocatedHeadings(page_);
        delivered_ += delivered;
        returned_ += returned;
        allocated_ += allocation.Quantity;
        // Lets waiting window messages through, so that the loop's next check can notice a closed
        // progress window.
        DispatchWaitingMessages();
    }
}

}  // namespace

// The three null entries are the heading, query and row steps that a standard report supplies;
// this one does those itself in the function below. Without `extern` a const object would be
// visible in this source file only.
extern const TReportDescription StockAllocatedReport = {
    "FinishedProductStockAllocated", "finpsalloc", "Finished Product Stock Allocated", "3.06 20/03/2006", 'A',
    RunFilesAfterDialog | RunNoStatusLine, 200, 230, Fields, Headings, "Processing...", nullptr, nullptr, nullptr};

}  // namespace report

void FinishedProductStockAllocated(HWND parent) {
    using namespace report;
    // Declared first and so destroyed last, after everything below that may still use it.
    TReportConnection connection(OpenReportConnection());
    TLookup deliveries(parent);
    TEntryRun entry(StockAllocatedReport, parent);
    entry.VersionCell = "<b> Version No :</b> <br> 3.06 20/03/2006";
    entry.LoadCompany();
    TReportContext& page = entry.Page();
    TTextBuffer sql(TEMP_STRING_SIZE), summary, dateCell;
    // The files are opened for each accepted answer; a one-sided date range closes them and asks again.
    for (;;) {
        if (!entry.Ask("R29. Finished Product Stock Allocated"))
            return;
        // If the files cannot be opened, the dialog comes back instead of the report ending.
        if (!entry.OpenFiles())
            continue;
        std::string runNo = entry.Text("RunNo"), custNo = entry.Text("CustNo"), family = entry.Text("FamilyName");
        std::string from = entry.Text("DateFrom"), to = entry.Text("DateTo");
        // Summary, date cell and statement outlive a round of the loop, so each round sets them
        // afresh; otherwise a second answer would be added to the first.
        summary = "<b>Reporting on </b><br>";
        dateCell = "";
        sql = "select prod_run_no,family_name,family_type,product_size,cust_no,order_no,qty_to_allocate,"
              "order_date,seq_number,FROC,package_size,recipe_no,date_allocated,time_allocated "
              "from master_order_qty_allocated where ";
        std::string parts;
        // Adds the condition and its wording together, so the page's summary names exactly the
        // choices that narrow the statement. Run 12 with customer C1 gives "Run No: 12, Customer
        // No: C1". Fields filled together narrow the report together.
        auto choose = [&](const char* label, const char* column, const std::string& value) {
            if (value.empty())
                return;
            AppendCondition(sql, column, "=", value.c_str());
            parts += parts.empty() ? "" : ", ";
            parts += std::string(label) + value;
        };
        // Without a chosen run, allocations that have none are left out. Either branch gives the
        // where clause a first condition for the others to follow.
        if (runNo.empty())
            sql += "prod_run_no is not null";
        else
            sql += "1=1";
        choose("Run No: ", "prod_run_no", runNo);
        choose("Customer No: ", "cust_no", custNo);
        choose("Family Name: ", "family_name", family);
        summary += HtmlEscaped(parts.empty() ? "all" : parts.c_str()).c_str();
        // The range applies to the order date, not the date of allocation, and includes both end
        // dates.
        if (!from.empty() && !to.empty()) {
            AppendCondition(sql, "order_date", ">=", from.c_str());
            AppendCondition(sql, "order_date", "<=", to.c_str());
            AppendDateRange(dateCell, from.c_str(), to.c_str());
        } else if (!from.empty() || !to.empty()) {
            AppMessageBox(parent, "Only 1 field in the Date Range is selected. Please select both fields",
                          "Warning Message", AppBoxIconError);
            // The files were opened in this round, and the next accepted answer opens them again.
            CloseReportFiles(page);
            continue;
        }
        sql += " order by prod_run_no,date_allocated,time_allocated";
        break;
    }
    page.WriteHtmlHead(0, summary.GetText(), "", dateCell.GetText(), entry.VersionCell.c_str());
    BufFPutS("<table border=0 width=100%>\n", page.HtmlFile);
    WriteAllocatedHeadings(page);
    // The sample ends before the main statement is run, so it shows headings only and reads no
    // allocations.
    if (entry.Check("Sample")) {
        entry.WriteSampleLine();
        BufFPutS("<table><tr>\n", page.HtmlFile);
        page.WriteFirstCell("", "left");
        for (const char* heading : {"Delivered Date", "Docket No", "Qty Delivered", "Qty Returned", "Is FROC ?"})
            page.WriteNextCell(heading, "center", CellHeading);
        BufFPutS("</tr></table>\n", page.HtmlFile);
        BufFPutS("\n", page.CsvFile);
        entry.Finish("</body>\n</html>\n");
        return;
    }
    page.Output(parent, "%s", "Processing...");
    TStockAllocated report(entry, deliveries);
    {
        TSQLStatement statement(connection.get());
        int rc = statement.ExecDirect(sql.GetText());
        // A failure is logged but does not end the report: Rows reads nothing unless the statement
        // succeeded, and the page is finished with grand totals of zero.
        if (!statement.Succeeded() && rc != 100)
            LogSqlError(parent, &statement, sql.GetText());
        report.Rows(statement);
        statement.CloseCursor();
    }
    // Also written when the window was closed early; the totals then cover just the allocations
    // printed so far.
    report.WriteGrandTotals();
    entry.Finish();
}
