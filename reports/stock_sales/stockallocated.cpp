// The stock allocated report: the allocations of finished-product runs to customer orders, each with
// the deliveries made against it, a subtotal per allocation and grand totals.  Its files are opened only
// once the dialog was accepted, and it watches its progress window between allocations.
#include <memory>
#include <string>

#include "dates.h"
#include "heapstr.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "stockrun.h"

namespace report {

namespace {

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

const char* const Headings[] = {"Run No",      "Family Name", "Family Type",   "Product Size",
                                "Customer No", "Order No",    "Qty Allocated", "Is FROC ?"};

void EndRow(TReportContext& page) {
    BufFPutS("</tr>\n", page.HtmlFile);
    BufFPutS("\n", page.CsvFile);
}

void WriteAllocatedHeadings(TReportContext& page) {
    BufFPutS("<tr class='heading'>\n", page.HtmlFile);
    WriteHeadingCells(page, Headings);
    EndRow(page);
}

void WriteAllocatedTotals(TReportContext& page, double delivered, double returned, double allocated,
                          const char* label, const char* cssClass, int flags) {
    BufFPutS("<tr>\n", page.HtmlFile);
    std::string cell = std::string("<td class='") + HtmlEscaped(cssClass) + "' align='right' colspan='3'>\n<b>" +
                       HtmlEscaped(label) + "</b></td>\n";
    BufFPutS(cell.c_str(), page.HtmlFile);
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

// One allocation as the allocation statement gives it.
struct TAllocation {
    std::string RunNo, FamilyName, FamilyType, ProductSize, CustNo, OrderNo, OrderDate, Froc;
    double Quantity = 0;
    short SeqNumber = 0;
};

class TStockAllocated {
public:
    TStockAllocated(TEntryRun& entry, TLookup& deliveries) : entry_(entry), page_(entry.Page()), deliveries_(deliveries) {}
    void Rows(TSQLStatement& statement);
    void WriteGrandTotals() {
        WriteAllocatedTotals(page_, delivered_, returned_, allocated_, "Grand Totals:", "balancelarge", 0x202BC);
    }

private:
    void Deliveries(const TAllocation& allocation, double& delivered, double& returned);
    TEntryRun& entry_;
    TReportContext& page_;
    TLookup& deliveries_;
    long deliveryCount_ = 0;  // kept from one allocation to the next when a count cannot be taken
    double delivered_ = 0, returned_ = 0, allocated_ = 0;
};

void TStockAllocated::Deliveries(const TAllocation& allocation, double& delivered, double& returned) {
    TTextBuffer match(" where 1=1");
    AppendTextMatch(match, "cust_no", allocation.CustNo.c_str());
    AppendTextMatch(match, "order_no", allocation.OrderNo.c_str());
    AppendTextMatch(match, "order_date", allocation.OrderDate.c_str());
    AppendNumberMatch(match, "seq_number", allocation.SeqNumber);
    AppendTextMatch(match, "family_name", allocation.FamilyName.c_str());
    AppendTextMatch(match, "family_type", allocation.FamilyType.c_str());
    AppendTextMatch(match, "product_size", allocation.ProductSize.c_str());
    if (page_.IsOutputWindowOpen()) {
        TTextBuffer sql("select count(*) from delivery_docket");
        sql += match;
        TSQLStatement& statement = deliveries_.Statement();
        int rc = statement.ExecDirect(sql.GetText());
        if (!statement.Succeeded() && rc != 100)
            LogSqlError(entry_.Run.Parent, &statement, sql.GetText());
        else if (IsFetchedRow(statement.Fetch()))
            deliveryCount_ = statement.GetLong(0);
        statement.CloseCursor();
    }
    if (deliveryCount_ <= 0)
        return;
    BufFPutS("<tr>\n", page_.HtmlFile);
    page_.WriteFirstCell("", "left");
    for (const char* heading : {"Delivered Date", "Docket No", "Qty Delivered", "Qty Returned"})
        page_.WriteNextCell(heading, "left", CellHeading);
    EndRow(page_);

    TTextBuffer sql("select qty_delivered,invoice_no,delivered_date,qty_returned from delivery_docket");
    sql += match;
    sql += " order by delivered_date,invoice_no";
    TSQLStatement& statement = deliveries_.Statement();
    int rc = statement.ExecDirect(sql.GetText());
    if (!statement.Succeeded() && rc != 100)
        LogSqlError(entry_.Run.Parent, &statement, sql.GetText());
    double open = allocation.Quantity;
    TReportRun& run = entry_.Run;
    while (statement.Succeeded() && page_.IsOutputWindowOpen() && IsFetchedRow(statement.Fetch())) {
        double quantity = run.Number(statement, "qty_delivered");
        double back = run.Number(statement, "qty_returned");
        std::string docket = run.Column(statement, "invoice_no");
        std::string date = run.Column(statement, "delivered_date");
        open -= quantity;
        if (!((open >= 0 && quantity > 0) || back > 0))
            continue;
        BufFPutS("<tr>\n", page_.HtmlFile);
        page_.WriteFirstCell("", "left");
        page_.WriteNextCell(IsoToDisplayDate(date.c_str()), "center");
        page_.WriteNextCell(docket.c_str(), "center");
        page_.WriteNextCell(FormatNumber(quantity, "2"), "right");
        page_.WriteNextCell(FormatNumber(back, "2"), "right");
        EndRow(page_);
        delivered += quantity;
        returned += back;
    }
    statement.CloseCursor();
}

void TStockAllocated::Rows(TSQLStatement& statement) {
    TReportRun& run = entry_.Run;
    while (statement.Succeeded() && IsFetchedRow(statement.Fetch()) && page_.IsOutputWindowOpen()) {
        TAllocation allocation;
        allocation.RunNo = run.Column(statement, "prod_run_no");
        allocation.FamilyName = run.Column(statement, "family_name");
        allocation.FamilyType = run.Column(statement, "family_type");
        allocation.ProductSize = run.Column(statement, "product_size");
        allocation.CustNo = run.Column(statement, "cust_no");
        allocation.OrderNo = run.Column(statement, "order_no");
        allocation.OrderDate = run.Column(statement, "order_date");
        allocation.Froc = run.Column(statement, "FROC");
        allocation.Quantity = run.Number(statement, "qty_to_allocate");
        allocation.SeqNumber = static_cast<short>(run.Number(statement, "seq_number"));

        BufFPutS("<tr>\n", page_.HtmlFile);
        page_.WriteFirstCell(allocation.RunNo.c_str(), "center");
        page_.WriteNextCell(allocation.FamilyName.c_str(), "center");
        page_.WriteNextCell(allocation.FamilyType.c_str(), "center");
        page_.WriteNextCell(allocation.ProductSize.c_str(), "center");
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
        DispatchWaitingMessages();
    }
}

}  // namespace

extern const TReportDescription StockAllocatedReport = {
    "FinishedProductStockAllocated", "finpsalloc", "Finished Product Stock Allocated", "3.06 20/03/2006", 'A',
    RunFilesAfterDialog | RunNoStatusLine, 200, 230, Fields, Headings, "Processing...", nullptr, nullptr, nullptr};

}  // namespace report

void FinishedProductStockAllocated(HWND parent) {
    using namespace report;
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
        if (!entry.OpenFiles())
            continue;
        std::string runNo = entry.Text("RunNo"), custNo = entry.Text("CustNo"), family = entry.Text("FamilyName");
        std::string from = entry.Text("DateFrom"), to = entry.Text("DateTo");
        summary = "<b>Reporting on </b><br>";
        dateCell = "";
        sql = "select prod_run_no,family_name,family_type,product_size,cust_no,order_no,qty_to_allocate,order_date,"
              "seq_number,FROC from master_order_qty_allocated where ";
        std::string parts;
        auto choose = [&](const char* label, const char* column, const std::string& value) {
            if (value.empty())
                return;
            AppendCondition(sql, column, "=", value.c_str());
            parts += parts.empty() ? "" : ", ";
            parts += std::string(label) + value;
        };
        if (runNo.empty())
            sql += "prod_run_no is not null";
        else
            sql += "1=1";
        choose("Run No: ", "prod_run_no", runNo);
        choose("Customer No: ", "cust_no", custNo);
        choose("Family Name: ", "family_name", family);
        summary += HtmlEscaped(parts.empty() ? "all" : parts.c_str()).c_str();
        if (!from.empty() && !to.empty()) {
            AppendCondition(sql, "order_date", ">=", from.c_str());
            AppendCondition(sql, "order_date", "<=", to.c_str());
            AppendDateRange(dateCell, from.c_str(), to.c_str());
        } else if (!from.empty() || !to.empty()) {
            AppMessageBox(parent, "Only 1 field in the Date Range is selected. Please select both fields",
                          "Warning Message", AppBoxIconError);
            CloseReportFiles(page);
            continue;
        }
        sql += " order by prod_run_no,date_allocated,time_allocated";
        break;
    }
    page.WriteHtmlHead(0, summary.GetText(), "", dateCell.GetText(), entry.VersionCell.c_str());
    BufFPutS("<table border=0 width=100%>\n", page.HtmlFile);
    WriteAllocatedHeadings(page);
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
        if (!statement.Succeeded() && rc != 100)
            LogSqlError(parent, &statement, sql.GetText());
        report.Rows(statement);
        statement.CloseCursor();
    }
    report.WriteGrandTotals();
    entry.Finish();
}
