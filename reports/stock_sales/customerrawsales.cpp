// The customer raw material sales report: the raw-material order lines of customers, grouped by
// customer with a blank row between customers.
#include <memory>
#include <string>

#include "dates.h"
#include "heapstr.h"
#include "rptutil.h"
#include "salesrun.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

namespace report {

namespace {

const TParamField Fields[] = {
    {FieldStatic, 20, 10, 150, 10, "Select a Customer (or leave blank for all):", "", ""},
    {FieldList, 20, 20, 240, 80, "", "Customer", "select cust_no, name from customer order by cust_no"},
    {FieldGroup, 70, 120, 140, 90, "With Optional Date Range", "", ""},
    {FieldStatic, 100, 130, 80, 10, "Date From (dd/mm/yyyy)", "", ""},
    {FieldDate, 105, 145, 40, 12, "", "DateFrom", ""},
    {FieldStatic, 100, 165, 80, 10, "Date To (dd/mm/yyyy)", "", ""},
    {FieldDate, 105, 180, 40, 12, "", "DateTo", ""},
    {FieldCheck, 20, 230, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 70, 250, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 150, 250, 60, 14, "&Cancel", "Cancel", ""},
};

const char* const Headings[] = {"Order No",      "Customer No", "Order Date",  "Raw Material Name",
                                "Location Name", "Qty Ordered", "Units of Measure", "Total Del",
                                "Total Undel",   "Status",      "Archive"};
constexpr int ColumnCount = sizeof Headings / sizeof Headings[0];

}  // namespace

extern const TReportDescription CustomerRawSalesReport = {
    "CustRawOrderItemReport", "CUSTRAWO", "Customer Raw Material Sales Report", "3.02 20/11/2006", 'A',
    RunDateRangeCheck | RunSampleOption, 280, 300, Fields, Headings, "Processing data...", nullptr, nullptr, nullptr};

}  // namespace report

void CustRawOrderItemReport(HWND parent) {
    using namespace report;
    TEntryRun entry(CustomerRawSalesReport, parent);
    if (!entry.OpenFiles())
        return;
    entry.LoadCompany();
    if (!entry.Ask())
        return;
    std::string customer = ChosenCustomerNumber(entry), from = entry.Text("DateFrom"), to = entry.Text("DateTo");
    TTextBuffer cells[3];
    AppendCustomerCell(entry, cells[0]);
    AppendBothDates(cells[1], from, to);
    entry.WriteHeadAndHeadings(cells);
    if (entry.Check("Sample")) {
        FinishShortSample(entry);
        return;
    }
    TReportContext& page = entry.Page();
    TTextBuffer sql(TEMP_STRING_SIZE);
    sql = "select Order_No,Cust_no,Order_Date,Raw_Material_Name,Location_Name,Qty_Ordered,Total_Delivered,"
          "Total_Undelivered,Status,Archive,Qty_Units from Cust_Raw_Order_Item where Cust_No is not null";
    // A customer number in any letter case is that customer's, as the plant's own database compares it and as
    // the rows below group it: the chosen customer takes its lines keyed "c1", and the order keeps the two
    // spellings together, where their character codes would put other customers between them.
    if (!customer.empty())
        AppendMatchAnyCase(sql, "cust_no", customer.c_str());
    if (!from.empty() && !to.empty()) {
        AppendCondition(sql, "order_date", ">=", from.c_str());
        AppendCondition(sql, "order_date", "<=", to.c_str());
    }
    // Lines of one material follow their orders, so that every database gives one page.
    sql += " order by UPPER(Cust_no),Cust_no,Raw_Material_Name,Order_No";
    {
        TReportConnection connection(OpenReportConnection());
        TSQLStatement statement(connection.get());
        int rc = statement.ExecDirect(sql.GetText());
        if (!statement.Succeeded() && rc != 100)
            LogSqlError(parent, &statement, sql.GetText());
        page.Output(parent, "%s", "Processing data...");
        TReportRun& run = entry.Run;
        std::string previous;
        int counter = 0;
        while (statement.Succeeded() && page.IsOutputWindowOpen()) {
            DispatchWaitingMessages();
            if (!page.IsOutputWindowOpen() || !IsFetchedRow(statement.Fetch()))
                break;
            std::string customerNo = run.Column(statement, "Cust_no");
            if (!previous.empty() && !SameText(previous.c_str(), customerNo.c_str()))
                WriteBlankRow(page, ColumnCount);
            BufFPutS("<tr bgcolor='#EEEEEE'>\n", page.HtmlFile);
            page.WriteFirstCell(run.Column(statement, "Order_No"), "center");
            page.WriteNextCell(customerNo.c_str(), "center");
            page.WriteNextCell(IsoToDisplayDate(run.Column(statement, "Order_Date")), "center");
            page.WriteNextCell(run.Column(statement, "Raw_Material_Name"), "center");
            page.WriteNextCell(run.Column(statement, "Location_Name"), "center");
            page.WriteNextCell(FormatNumber(run.Number(statement, "Qty_Ordered"), "2"), "right");
            page.WriteNextCell(run.Column(statement, "Qty_Units"), "center");
            page.WriteNextCell(FormatNumber(run.Number(statement, "Total_Delivered"), "2"), "right");
            page.WriteNextCell(FormatNumber(run.Number(statement, "Total_Undelivered"), "2"), "right");
            page.WriteNextCell(run.Column(statement, "Status"), "center");
            page.WriteNextCell(run.Column(statement, "Archive"), "center");
            EndRow(page);
            // The counter advances twice per row: the first break follows the 19th row.
            if (++counter > RowsBeforeBreak) {
                entry.PageBreak();
                counter = 0;
            }
            ++counter;
            previous = customerNo;
        }
        statement.CloseCursor();
    }
    entry.Finish();
}
