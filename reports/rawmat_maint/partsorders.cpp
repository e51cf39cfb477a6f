// Parts on order: the orders for maintenance spare parts, newest first, each followed by a table of the
// parts on it.  The listing keeps the window alive and stops when the user closes the progress window.
#include <string>

#include "rawpage.h"
#include "rptutil.h"
#include "sqlstatement.h"

namespace report {

namespace {

const char* const Title = "Parts on Order Report";

// Both dates are optional, and the names DateFrom, DateTo and Sample are the keys the report looks
// up after the dialog.
const TParamField Fields[] = {
    {FieldGroup, 15, 10, 160, 80, "Date Range is not Mandatory", "", ""},
    {FieldStatic, 25, 20, 70, 10, "Date From:", "", ""},
    {FieldDate, 25, 30, 160, 12, "", "DateFrom", ""},
    {FieldStatic, 25, 50, 70, 10, "Date To:", "", ""},
    {FieldDate, 25, 60, 160, 12, "", "DateTo", ""},
    {FieldCheck, 15, 100, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 40, 120, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 120, 60, 14, "&Cancel", "Cancel", ""},
};

const char* const OrderHeadings[] = {"Order No",      "Ordered By",    "Order Date",
                                     "Supplier Name", "Received Date", "Recevied No"};
const char* const ItemHeadings[] = {"Part No", "Part Name", "Qty Ordered"};

constexpr int ItemHeadingFlags = 0x22BC; // class balance, bold

// Expects the heading row to be open already and closes it. It serves the first heading, the
// sample and, as a callback, CountRow.
void RepeatedHeading(TRawPage& page) {
    page.HeadingCells(OrderHeadings);
    page.Html("</TR>\n");
    page.CsvLineEnd();
}

// Writes the order's own row from the row the statement currently stands on, so it must run after
// a successful fetch and before the next one. The order number is passed in because the caller
// also needs it for the parts query.
void OrderRow(TRawPage& page, TSQLStatement& s, const std::string& orderNo) {
    TReportContext& out = page.Context;
    page.Html("<tr bgcolor='#EEEEEE'>\n");
    out.WriteFirstCell(orderNo.c_str(), "center");
    out.WriteNextCell(ColumnString(s, "Person_Name").c_str(), "center");
    out.WriteNextCell(IsoToDisplayDate(ColumnString(s, "Order_Date").c_str()), "center");
    out.WriteNextCell(ColumnString(s, "Supplier_Name").c_str(), "center");
    out.WriteNextCell(IsoToDisplayDate(ColumnString(s, "Received_Date").c_str()), "center");
    // The spelling is that of the column in the select list of Parts_OrdersReport; the two have to
    // stay the same for the lookup to find it.
    out.WriteNextCell(ColumnString(s, "Recevied_No").c_str(), "center");
    page.Html("</tr>\n");
    page.CsvLineEnd();
}

// The order's parts as a table inside one row of the orders table.
void ItemsBlock(TRawPage& page, TSQLStatement& items, const std::string& orderNo) {
    TReportContext& out = page.Context;
    // The cell spans six columns to match the six order headings. This line leaves the outer row,
    // its cell and the inner table open, to be closed after the last part.
    page.Html("<tr bgcolor='#EEEEEE'>\n<td colspan=6><TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    bool first = true;
    for (const char* heading : ItemHeadings) {
        if (first)
            out.WriteFirstCell(heading, "center", ItemHeadingFlags);
        else
            out.WriteNextCell(heading, "center", ItemHeadingFlags);
        first = false;
    }
    page.Html("</TR>\n");
    page.CsvLineEnd();
    TTextBuffer sql("select Part_No, Part_Name, Qty_Ordered from Parts_Order_Items where Order_No=");
    AppendSqlLiteral(sql, orderNo.c_str());
    RunLogged(page.Parent, items, sql.GetText());
    // The window is checked before each fetch, so closing it stops the parts list early, while the
    // inner table is still closed properly below.
    while (items.Succeeded() && out.IsOutputWindowOpen() && IsFetchedRow(items.Fetch())) {
        // Handling waiting messages here lets a click on the progress window take effect during
        // the loop; without it the window check above might not see the closing.
        DispatchWaitingMessages();
        page.Html("<tr bgcolor='#EEEEEE'>\n");
        out.WriteFirstCell(ColumnString(items, "Part_No").c_str(), "center");
        out.WriteNextCell(ColumnString(items, "Part_Name").c_str(), "center");
        out.WriteNextCell(FormatNumber(items.GetDouble(items.ColumnIndex("Qty_Ordered")), "0"), "right");
        page.Html("</TR>\n");
        page.CsvLineEnd();
    }
    // One statement serves the parts of every order in turn, so its cursor is closed before the
    // next order uses it.
    items.CloseCursor();
    // The parts' table ends inside its cell, so the next order is a row of the orders table again.
    page.Html("</TABLE></td></tr>\n");
    page.CsvLineEnd();
}

} // namespace

// Lists the orders and calls ItemsBlock for each while the order listing is still open. Each order
// costs one further query for its parts.
void Parts_OrdersReport(HWND parent) {
    TRawPage page(parent, Title, Title);
    if (!page.Open("PORDERS", 'A'))
        return;
    LoadReportingCompany(page.Context, parent);
    if (!page.Ask(nullptr, 200, 140, Fields))
        return;

    std::string from = page.Text("DateFrom"), to = page.Text("DateTo");
    // The query is limited only when both dates are given; a single date leaves it unrestricted.
    bool byRange = !from.empty() && !to.empty();
    TTextBuffer cell1;
    AppendDateRange(cell1, from.c_str(), to.c_str());
    page.Context.WriteHtmlHead(0, cell1.GetText(), "", "", "<b> Version No :</b><br> 3.00 03/06/2006");
    page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    RepeatedHeading(page);

    // The sample finishes the page before any statement exists, so no order is read.
    if (page.Check("Sample")) {
        page.Html("<p align=center><font size=4 color=red><b>SAMPLE REPORT COLUMNS</b></font></p>\n");
        page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
        RepeatedHeading(page);
        page.Html("</table>\n</body>\n</html>\n");
        page.Finish();
        return;
    }

    TTextBuffer sql(
        "select Order_No, Person_Name, Order_Date, Supplier_Name, Received_Date, Recevied_No from "
        "Parts_Orders where Order_Date is not null");
    if (byRange) {
        sql += " and Order_Date >= ";
        AppendSqlLiteral(sql, from.c_str());
        sql += " and Order_Date <= ";
        AppendSqlLiteral(sql, to.c_str());
    }
    // Orders of one day keep one order on every database: the higher number first.
    sql += " order by Order_Date desc, Order_No desc";
    {
        // The orders and their parts need separate statements because the two loops are nested.
        // The enclosing block ends the life of both before the page is finished.
        TStatementPair orderPair, itemPair;
        TSQLStatement& orders = *orderPair.Statement;
        RunLogged(parent, orders, sql.GetText());
        page.Context.Output(parent, "Processing data please stand by...");
        // The tests run left to right, so after a failed query or a closed window no further row
        // is fetched.
        while (orders.Succeeded() && page.Context.IsOutputWindowOpen() && IsFetchedRow(orders.Fetch())) {
            DispatchWaitingMessages();
            std::string orderNo = ColumnString(orders, "Order_No");
            OrderRow(page, orders, orderNo);
            ItemsBlock(page, *itemPair.Statement, orderNo);
            // Counted once per order and after its parts, so a repeated heading cannot come
            // between an order and the table belonging to it.
            page.CountRow(RepeatedHeading);
        }
        orders.CloseCursor();
    }
    // Also reached when the user has closed the progress window, so a listing cut short still ends
    // with its closing tags.
    page.Html("</table>\n</body>\n</html>\n");
    page.Finish();
}

} // namespace report
