// The deliveries report: finished-product delivery lines with the customer, the production run and batch
// code that made each line and, under a line with goods returned, the return; then the total delivered.
#include <cstdlib>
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

// The names in the second text column ("Customer", "DateFrom", "DateTo", "Return", "Sample") are
// the keys by which MasterDeliveries reads the answers through Text and Check. Renaming one here
// means renaming it there too, since nothing links them at compile time.
const TParamField Fields[] = {
    {FieldStatic, 20, 10, 150, 10, "Select a Customer (or leave blank for all):", "", ""},
    {FieldList, 20, 20, 240, 80, "", "Customer", "select cust_no, name from customer order by cust_no"},
    {FieldCheck, 20, 110, 160, 12, "Return Qty Only", "Return", ""},
    {FieldGroup, 20, 130, 160, 90, "Date Range (Optional)", "", ""},
    {FieldStatic, 30, 140, 80, 10, "Date From (dd/mm/yyyy)", "", ""},
    {FieldDate, 30, 155, 40, 12, "", "DateFrom", ""},
    {FieldStatic, 30, 175, 80, 10, "Date To (dd/mm/yyyy)", "", ""},
    {FieldDate, 30, 190, 40, 12, "", "DateTo", ""},
    {FieldCheck, 20, 240, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 70, 260, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 150, 260, 60, 14, "&Cancel", "Cancel", ""},
};

// Thirteen headings, in the order in which the cells of a delivery line are written below. The
// return rows (three cells and one spanning ten) and the total row (one spanning eleven and two
// more) also add up to thirteen, so a column added here changes all of those spans.
const char* const Headings[] = {"Customer Name", "Order No",     "Run No",       "Product Batch Code", "Product Code",
                                "Family Name",   "Family Type",  "Product Size", "Package Size",       "Carrier Name",
                                "Docket No",     "Qty Delivered", "Delivered Date"};

// Used for the heading cell alone: the query takes the ISO text itself, so the comparison does not
// depend on how a date is displayed.
std::string DateOrAll(const std::string& iso) {
    return iso.empty() ? "All" : IsoToDisplayDate(iso.c_str());
}

}  // namespace

// A const object at namespace scope is private to its source file by default; extern makes this
// one visible to the rest of the program.
extern const TReportDescription DeliveriesReport = {
    "MasterDeliveries", "MPDELIVERY", "Finished Product Deliveries Report", "3.08 19/05/2006", 'D',
    RunNoStatusLine | RunSampleOption, 280, 290, Fields, Headings, "Processing...", nullptr, nullptr, nullptr};

}  // namespace report

void MasterDeliveries(HWND parent) {
    using namespace report;
    TEntryRun entry(DeliveriesReport, parent);
    entry.VersionCell = "<b> Version No :</b><br>3.08 19/05/2006";
    if (!entry.OpenFiles())
        return;
    entry.LoadCompany();
    if (!entry.Ask())
        return;
    // The dates are read once and used for both the heading cell and the query, so the range
    // stated on the page is the range the rows were chosen by.
    std::string customer = ChosenCustomerNumber(entry), from = entry.Text("DateFrom"), to = entry.Text("DateTo");
    TTextBuffer cells[3];
    AppendCustomerCell(entry, cells[0]);
    cells[1] = "<b>Date From:</b>&nbsp;";
    // The string made by DateOrAll is a temporary that lives to the end of the statement, so the
    // pointer taken from it stays valid while the text is escaped and appended.
    cells[1] += HtmlEscaped(DateOrAll(from).c_str()).c_str();
    cells[1] += "<br><b>Date To:</b>&nbsp;";
    cells[1] += HtmlEscaped(DateOrAll(to).c_str()).c_str();
    AppendReportTime(cells[2]);
    entry.WriteHeadAndHeadings(cells);
    // A sample shows the headings alone and leaves before any connection is opened.
    if (entry.Check("Sample")) {
        FinishHeadingsSample(entry);
        return;
    }
    TReportContext& page = entry.Page();
    TTextBuffer sql(TEMP_STRING_SIZE);
    sql = "select cust.name,dd.family_name,dd.family_type,dd.product_size,dd.package_size,dd.carrier_name,"
          "dd.invoice_no,dd.no_bags,dd.qty_delivered,dd.delivered_date,dd.qty_returned,dd.recipe_no,dd.cust_no,"
          "dd.order_no,dd.order_date,dd.Reason,dd.Return_Date,dd.Return_Docket_No";
    // This text has to follow the column list directly: the aliases cust and dd used above and in
    // the conditions below come from it.
    sql += DocketsWithCustomers;
    // Besides leaving out lines without a customer number, this gives the statement its "where",
    // so each later condition can simply begin with "and".
    sql += " where dd.cust_no is not null";
    AppendCondition(sql, "cust.cust_no", "=", customer.c_str());
    // Both ends of the range are included: a line delivered on the first or on the last date given
    // is listed.
    AppendCondition(sql, "dd.delivered_date", ">=", from.c_str());
    AppendCondition(sql, "dd.delivered_date", "<=", to.c_str());
    if (entry.Check("Return"))
        sql += " and dd.qty_returned>0";
    // Lines of one day follow their dockets, so that every database gives one page.
    sql += " order by dd.delivered_date desc,dd.invoice_no,dd.inv_seq";
    // Declared outside the block below because the total row is written after the connection has
    // gone.
    double total = 0;
    {
        // The block sets the lifetimes: at its end the statement is destroyed first, then the
        // lookup, then the connection they were working beside. The total row needs none of them.
        TReportConnection connection(OpenReportConnection());
        TLookup lookup(parent);
        TSQLStatement statement(connection.get());
        page.Output(parent, "%s", "Processing...");
        int rc = statement.ExecDirect(sql.GetText());
        // A return of 100 is not logged as an error. After any other failure the statement is
        // logged, the loop is not entered, and the page still ends normally with a total of zero.
        if (!statement.Succeeded() && rc != 100)
            LogSqlError(parent, &statement, sql.GetText());
        TReportRun& run = entry.Run;
        int counter = 0;
        TTextBuffer lookupSql(TEMP_STRING_SIZE);
        while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
            std::string name = run.Column(statement, "name"), family = run.Column(statement, "family_name");
            std::string type = run.Column(statement, "family_type"), size = run.Column(statement, "product_size");
            std::string carrier = run.Column(statement, "carrier_name"), docket = run.Column(statement, "invoice_no");
            std::string delivered = run.Column(statement, "delivered_date");
            std::string recipe = run.Column(statement, "recipe_no"), custNo = run.Column(statement, "cust_no");
            std::string order = run.Column(statement, "order_no"), orderDate = run.Column(statement, "order_date");
            std::string reason = run.Column(statement, "Reason"), returnDate = run.Column(statement, "Return_Date");
            std::string returnDocket = run.Column(statement, "Return_Docket_No");
            // Kept as text as well as a number: strtod turns an empty text into 0, so only the
            // text can tell a missing package size from a real one in the test before the lookup.
            std::string packageText = run.Column(statement, "package_size");
            // Read once: a column's value cannot be fetched a second time on every driver.
            double package = std::strtod(packageText.c_str(), nullptr);
            double quantity = run.Number(statement, "qty_delivered");
            double returned = run.Number(statement, "qty_returned");
            // Only the delivered quantity is added. A line with 500 delivered and 20 returned adds
            // 500; the return shows in its own rows and does not lower the total.
            total += quantity;

            // The run that made the line; a line without a product code or package size has none.
            std::string runNo, batch;
            if (!recipe.empty() && !packageText.empty()) {
                // The run was made for the line's product, customer and order however either of them
                // keyed the texts, as the plant's own database compared them; the recipe number, package
                // size and order date stay plain comparisons, which an index on them still serves.
                lookupSql = "select Prod_Run_No,Product_Batch_Code from Master_Product_Production where 1=1";
                AppendMatchAnyCase(lookupSql, "Family_Name", family.c_str());
                AppendMatchAnyCase(lookupSql, "Family_Type", type.c_str());
                AppendMatchAnyCase(lookupSql, "Product_Size", size.c_str());
                AppendNumberMatch(lookupSql, "Recipe_No", std::strtod(recipe.c_str(), nullptr));
                AppendNumberMatch(lookupSql, "Package_Size", package);
                AppendMatchAnyCase(lookupSql, "Cust_No", custNo.c_str());
                AppendMatchAnyCase(lookupSql, "Order_No", order.c_str());
                AppendTextMatch(lookupSql, "Order_Date", orderDate.c_str());
                // The lookup works on its own statement because the outer one still has its cursor
                // open on the delivery lines.
                TSQLStatement& found = lookup.Statement();
                int lookupRc = found.ExecDirect(lookupSql.GetText());
                // A failed lookup is logged but does not stop the report: the delivery line is
                // still written, with its run number and batch code empty.
                if (!found.Succeeded() && lookupRc != 100) {
                    LogSqlError(parent, &found, lookupSql.GetText());
                } else if (IsFetchedRow(found.Fetch())) {
                    int length = 0;
                    // Only the first matching run is read. The columns are taken by position, so 0
                    // and 1 must stay in step with the select list above.
                    runNo = found.ColumnText(0, &length);
                    batch = found.ColumnText(1, &length);
                }
                // Placed after both branches so that the cursor is closed on an error, on no match
                // and on a match alike, before the next line uses the lookup again.
                found.CloseCursor();
            }
            BufFPutS("<tr bgcolor='#EEEEEE'>\n", page.HtmlFile);
            page.WriteFirstCell(name.c_str(), "center");
            page.WriteNextCell(order.c_str(), "center");
            page.WriteNextCell(runNo.c_str(), "center");
            page.WriteNextCell(batch.c_str(), "center");
            page.WriteNextCell(recipe.c_str(), "center");
            page.WriteNextCell(family.c_str(), "left");
            page.WriteNextCell(type.c_str(), "center");
            page.WriteNextCell(size.c_str(), "center");
            page.WriteNextCell(FormatNumber(package, "0"), "center");
            page.WriteNextCell(carrier.c_str(), "center");
            page.WriteNextCell(docket.c_str(), "center");
            page.WriteNextCell(FormatNumber(quantity, "0"), "right");
            page.WriteNextCell(IsoToDisplayDate(delivered.c_str()), "center");
            EndRow(page, "</TR>\n");
            // A return adds two rows under its line, small headings and then the values, each made
            // of three cells and one spanning the other ten columns.
            if (returned > 0) {
                BufFPutS("<tr bgcolor='#EEEEEE'>\n", page.HtmlFile);
                page.WriteFirstCell("Qty Returned", "center", 0x22BC);
                page.WriteNextCell("Return Docket No", "center", 0x22BC);
                page.WriteNextCell("Return Date", "center", 0x22BC);
                page.WriteNextCell("Reason", "left", 0x22BC, "colspan=10");
                EndRow(page, "</TR>\n");
                BufFPutS("<tr bgcolor='#EEEEEE'>\n", page.HtmlFile);
                page.WriteFirstCell(FormatNumber(returned, "0"), "right", 0x2000);
                page.WriteNextCell(returnDocket.c_str(), "left", 0x2000);
                page.WriteNextCell(IsoToDisplayDate(returnDate.c_str()), "center", 0x2000);
                page.WriteNextCell(reason.c_str(), "left", 0x2000, "colspan=10");
                EndRow(page, "</TR>\n");
            }
            // The test comes before the count goes up, and only delivery lines count, not return
            // rows. With a limit of 20, the first break follows the 22nd line; the counter then
            // restarts at 1, so later breaks come every 21 lines.
            if (counter > RowsBeforeBreak) {
                entry.PageBreak();
                counter = 0;
            }
            ++counter;
        }
        statement.CloseCursor();
    }
    BufFPutS("<tr bgcolor='#EEEEEE'>\n", page.HtmlFile);
    // Spanning the eleven columns up to the docket number puts the total under the delivered
    // quantities, with an empty cell left under the dates.
    page.WriteFirstCell("Grand Total", "left", 0x202BC, "colspan=11");
    page.WriteNextCell(FormatNumber(total, "2"), "right", 0x202BC);
    page.WriteNextCell("", "left", 0x202BC);
    EndRow(page);
    entry.Finish();
}
