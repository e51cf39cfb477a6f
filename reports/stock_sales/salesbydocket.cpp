// The sales by docket number report: every finished-product delivery line, newest first, then the total
// delivered, returned and sold.
#include <memory>
#include <string>
#include <vector>

#include "dates.h"
#include "heapstr.h"
#include "rptutil.h"
#include "salesrun.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

namespace report {

namespace {

// The names given here are the keys used by entry.Text and entry.Check below, and must stay the
// same in both places.
const TParamField Fields[] = {
    {FieldStatic, 20, 10, 150, 10, "Select a Customer (or leave blank for all):", "", ""},
    {FieldList, 20, 20, 240, 80, "", "Customer", "select cust_no, name from customer order by cust_no"},
    {FieldGroup, 70, 120, 140, 90, "With Optional Date Range", "", ""},
    {FieldStatic, 100, 130, 80, 10, "Date From (dd/mm/yyyy)", "", ""},
    {FieldDate, 105, 145, 40, 12, "", "DateFrom", ""},
    {FieldStatic, 100, 165, 80, 10, "Date To (dd/mm/yyyy)", "", ""},
    {FieldDate, 105, 180, 40, 12, "", "DateTo", ""},
    {FieldCheck, 25, 215, 160, 12, "Sales Summary Only", "SaleSummaryOnly", ""},
    {FieldCheck, 20, 230, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 70, 250, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 150, 250, 60, 14, "&Cancel", "Cancel", ""},
};

const char* const Headings[] = {"Customer Name", "Location",     "Docket No",      "Order No",
                                "Order Date",    "Family Name",  "Family Type",    "Product Size",
                                "Delivered Date", "Qty Delivered", "Qty Returned"};
// The same columns as Headings with Package Size put in between Product Size and Delivered Date.
// The row loop adds its extra cell at that same place, so the two must be moved together.
const char* const PackageHeadings[] = {"Customer Name", "Location",     "Docket No",      "Order No",
                                       "Order Date",    "Family Name",  "Family Type",    "Product Size",
                                       "Package Size",  "Delivered Date", "Qty Delivered", "Qty Returned"};

}  // namespace

// The description can hold one set of headings, while this report chooses between two.
// MasterSalesByDocketNo therefore writes the page head and heading row itself instead of calling
// WriteHeadAndHeadings.
extern const TReportDescription SalesByDocketReport = {
    "MasterSalesByDocketNo", "MPSALESDOC", "Finished Product Sales By Docket No", "3.09 23/12/2004", 'C',
    RunNoStatusLine | RunDateRangeCheck | RunSampleOption, 280, 280, Fields, Headings, "Processing...", nullptr,
    nullptr, nullptr};

}  // namespace report

void MasterSalesByDocketNo(HWND parent) {
    using namespace report;
    TEntryRun entry(SalesByDocketReport, parent);
    // Must be set before WriteHtmlHead below, which is handed this text for the page head.
    entry.VersionCell = "<b> Version No :</b><br>3.09 23/12/2004";
    if (!entry.OpenFiles())
        return;
    entry.LoadCompany();
    if (!entry.Ask())
        return;
    // An empty customer number means all customers, and no customer condition is then added to the
    // query.
    std::string customer = ChosenCustomerNumber(entry), from = entry.Text("DateFrom"), to = entry.Text("DateTo");
    // Despite the field's name, the tick does not shorten the report: it adds the Package Size
    // column, while the query, the rows and the totals stay the same.
    const bool packages = entry.Check("SaleSummaryOnly") != 0;
    TTextBuffer cells[3];
    AppendCustomerCell(entry, cells[0]);
    AppendBothDates(cells[1], from, to);
    AppendReportTime(cells[2]);
    TReportContext& page = entry.Page();
    page.WriteHtmlHead(0, cells[0].GetText(), cells[1].GetText(), cells[2].GetText(), entry.VersionCell.c_str());
    BufFPutS("<TABLE WIDTH='100%'>\n<TR class='heading'>\n", page.HtmlFile);
    if (packages)
        WriteHeadingCells(page, PackageHeadings);
    else
        WriteHeadingCells(page, Headings);
    EndRow(page, "</TR>\n");
    // A sample stops after the heading row, before any connection is opened for the report's
    // query.
    if (entry.Check("Sample")) {
        FinishShortSample(entry);
        return;
    }
    TTextBuffer sql(TEMP_STRING_SIZE);
    // The package size is selected whether or not it is shown, so one query serves both layouts.
    // Cells fetch their columns by name, so this order need not follow the headings.
    sql = "select cust.name,dd.invoice_no,dd.order_no,dd.order_date,dd.family_name,dd.family_type,dd.product_size,"
          "dd.delivered_date,dd.qty_delivered,dd.qty_returned,dd.package_size,dd.Location_name";
    // This shared text has to supply the from clause and the aliases cust and dd, on which the
    // select list, the conditions and the sort all rely.
    sql += DocketsWithCustomers;
    sql += " where 1=1";
    // The chosen customer takes its lines keyed in any letter case, as the join gives them its name.
    if (!customer.empty())
        AppendMatchAnyCase(sql, "dd.cust_no", customer.c_str());
    // The dates count as a pair: if just one is filled in when control gets here, no date
    // condition is added. Both end days are named inclusively.
    if (!from.empty() && !to.empty()) {
        AppendCondition(sql, "dd.delivered_date", ">=", from.c_str());
        AppendCondition(sql, "dd.delivered_date", "<=", to.c_str());
    }
    // Lines of one day follow their dockets, so that every database gives one page.
    sql += " order by dd.Delivered_Date desc,dd.invoice_no,dd.inv_seq";
    // Declared outside the block below because they are written after the statement and connection
    // have been destroyed at its end.
    double delivered = 0, returned = 0, sold = 0;
    {
        TReportConnection connection(OpenReportConnection());
        TSQLStatement statement(connection.get());
        page.Output(parent, "%s", "Processing...");
        // After a failure the row loop is skipped but the page is still completed, with totals of
        // 0; the logged error is what tells this from a period without deliveries.
        int rc = statement.ExecDirect(sql.GetText());
        if (!statement.Succeeded() && rc != 100)
            LogSqlError(parent, &statement, sql.GetText());
        TReportRun& run = entry.Run;
        while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
            double quantity = run.Number(statement, "qty_delivered"), back = run.Number(statement, "qty_returned");
            delivered += quantity;
            returned += back;
            // Lines of 100 delivered with 5 returned and 40 delivered with none returned give 140,
            // 5 and 135, so sold equals delivered less returned.
            sold += quantity - back;
            BufFPutS("<tr bgcolor='#EEEEEE'>\n", page.HtmlFile);
            page.WriteFirstCell(run.Column(statement, "name"), "center");
            page.WriteNextCell(run.Column(statement, "location_name"), "center");
            page.WriteNextCell(run.Column(statement, "invoice_no"), "center");
            page.WriteNextCell(run.Column(statement, "order_no"), "center");
            // The date is converted for display alone; the sort is done by the database on the
            // stored column, so the display form has no effect on the order.
            page.WriteNextCell(IsoToDisplayDate(run.Column(statement, "order_date")), "center");
            for (const char* column : {"family_name", "family_type", "product_size"})
                page.WriteNextCell(run.Column(statement, column), "center");
            // This test must match the choice of headings above, or the cells after Product Size
            // would stand under the wrong headings.
            if (packages)
                page.WriteNextCell(run.Column(statement, "package_size"), "center");
            page.WriteNextCell(IsoToDisplayDate(run.Column(statement, "delivered_date")), "center");
            page.WriteNextCell(FormatNumber(quantity, "0"), "right");
            page.WriteNextCell(FormatNumber(back, "0"), "right");
            EndRow(page, "</TR>\n");
        }
        statement.CloseCursor();
    }
    // Ends the table of lines and starts a separate one for the totals, whose three columns do not
    // fit the wider layout. These headings go straight to the HTML file, so the CSV file needs its
    // own copy, written next.
    BufFPutS("</table>\n<br/><br/><TABLE>\n<TR class='heading'>\n"
             "<td class='heading'><b>Total Delivered</b></td><td class='heading'><b>Total Returned</b></td>\n"
             "<td class='heading'><b>Total Sold</b></td></tr>\n",
             page.HtmlFile);
    page.WriteCsvFirst("Total Delivered");
    page.WriteCsvNext("Total Returned");
    page.WriteCsvNext("Total Sold");
    // Ends the CSV heading line, so that the three figures start on a new one.
    BufFPutS("\n", page.CsvFile);
    // The totals get a row of their own.
    BufFPutS("<tr>\n", page.HtmlFile);
    page.WriteFirstCell(FormatNumber(delivered, "0"), "right");
    page.WriteNextCell(FormatNumber(returned, "0"), "right");
    page.WriteNextCell(FormatNumber(sold, "0"), "right");
    EndRow(page, "</TR>\n");
    // The closing text is passed in because the totals table is still open here and has to be
    // closed before the body.
    entry.Finish("</table>\n</body>\n</html>\n");
}
