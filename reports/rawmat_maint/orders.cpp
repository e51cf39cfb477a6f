// Raw material purchase orders: ordered, in transit, delivered and still to come per order.  An order
// whose deliveries match what was ordered is marked 'Completed' as it is listed.
#include <cmath>
#include <string>

#include "htmltext.h"
#include "rawpage.h"
#include "rptutil.h"
#include "sqlstatement.h"

namespace report {

namespace {

// The name in each entry is the key that RawMaterialOrders later passes to page.Text or
// page.Check, so renaming a control here means changing the matching lookup there. Each combo
// takes its choices from a select on Raw_Material_Order, the table the report itself filters, so a
// picked value is one that was stored in the compared column.
const TParamField Fields[] = {
    {FieldStatic, 20, 10, 160, 10, "Select a Supplier Name (Leave blank for all):", "", ""},
    {FieldCombo, 20, 20, 160, 60, "", "Supplier",
     "select distinct Supplier_Name from Raw_Material_Order order by Supplier_Name"},
    {FieldStatic, 20, 40, 170, 10, "or Select a Raw Material Name (Leave blank for all):", "", ""},
    {FieldCombo, 20, 50, 160, 60, "", "RawMaterial",
     "select distinct raw_material_name from Raw_Material_Order order by raw_material_name"},
    {FieldStatic, 20, 70, 160, 10, "or Select a Order No (Leave blank for all):", "", ""},
    {FieldCombo, 20, 80, 90, 60, "", "OrderNo",
     "select Order_No from Raw_Material_Order order by order_date desc"},
    {FieldStatic, 20, 100, 180, 10, "or Select a Expect Delivery Date (Leave blank for all):", "", ""},
    {FieldCombo, 20, 110, 70, 60, "", "Expected_Date",
     "select Expected_Date from Raw_Material_Order order by Expected_Date desc"},
    {FieldGroup, 150, 110, 160, 80, "Date Range (Non Mandatory)", "", ""},
    {FieldStatic, 165, 120, 70, 10, "Date From:", "", ""},
    {FieldDate, 165, 130, 160, 12, "", "DateFrom", ""},
    {FieldStatic, 165, 150, 70, 10, "Date To:", "", ""},
    {FieldDate, 165, 160, 160, 12, "", "DateTo", ""},
    {FieldCheck, 20, 130, 120, 12, "Active (Outstanding) Orders Only", "Active", ""},
    {FieldCheck, 20, 150, 120, 12, "On Back Order Orders Only", "BackOrder", ""},
    {FieldCheck, 20, 170, 120, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 20, 200, 70, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 200, 70, 14, "&Cancel", "Cancel", ""},
};

// The order of these twelve headings is the order in which RawMaterialOrders writes the cells of a
// row; a column added or moved here needs the same change there.
const char* const Headings[] = {"Supplier Name", "Raw Material Name", "Order No",      "Order Date",
                                "Status",        "Back Order Date",   "Expected Date", "Units Ordered",
                                "Qty Ordered",   "Qty In Transit",    "Qty Delivered", "Qty Un-Delivered"};

// Writes the heading cells and closes their row without opening it: for the first heading the
// caller has already written the opening tag. It is also handed to CountRow as a callback, so it
// takes the page as its only argument.
void RepeatedHeading(TRawPage& page) {
    page.HeadingCells(Headings);
    page.Html("</TR>\n");
    page.CsvLineEnd();
}

// Adds one equality filter, or nothing when the choice was left blank, which is how a blank field
// comes to mean all. The text begins with an and, so the statement must already hold a where
// clause with a condition in it. For column Order_No and value A17 it appends an and, the column
// name, an equals sign and A17 as a literal.
void Condition(TTextBuffer& sql, const char* column, const std::string& value) {
    if (value.empty())
        return;
    sql += " and ";
    sql += column;
    sql += "=";
    // The value goes in through AppendSqlLiteral rather than by plain joining, because a supplier
    // or material name may itself contain a quote.
    AppendSqlLiteral(sql, value.c_str());
}

} // namespace

// Runs the report from dialog to finished page: the choices become both the header cells and the
// filters of one listing query, and each listed order then gets two sum queries of its own. The
// run is not read-only, since an order found fully delivered is updated in Raw_Material_Order on
// the way.
void RawMaterialOrders(HWND parent) {
    TRawPage page(parent, "Raw Material Purchase Orders Report", "Raw Material Purchase Orders Report");
    // A false return from Open or Ask leaves before the listing query is built, so backing out of
    // the dialog changes no order.
    if (!page.Open("RAWMTORD", 'B'))
        return;
    LoadReportingCompany(page.Context, parent);
    if (!page.Ask("Version No :3.11 09/01/2007", 320, 240, Fields))
        return;

    std::string supplier = page.Text("Supplier"), material = page.Text("RawMaterial");
    std::string orderNo = page.Text("OrderNo"), expected = page.Text("Expected_Date");
    std::string from = page.Text("DateFrom"), to = page.Text("DateTo");
    bool active = page.Check("Active") != 0, backOrder = page.Check("BackOrder") != 0;
    // The range applies only when both dates are given. With a single date the filter and the
    // header text are both left out, so the header never shows a range that the query did not use.
    bool dated = !from.empty() && !to.empty();

    // The choices are escaped because they are placed inside markup; a name with an ampersand or
    // angle bracket would otherwise disturb the header.
    std::string cell1 =
        "<b>Supplier:</b><br>" + (supplier.empty() ? std::string("All") : HtmlEscaped(supplier.c_str()));
    std::string cell2 = "<b>Other Report Options:</b><br>";
    if (!material.empty())
        cell2 += "<b>Raw Material:</b><br>" + HtmlEscaped(material.c_str());
    if (!expected.empty())
        cell2 += "<b>Expected Delivery Date:</b><br>" + HtmlEscaped(expected.c_str());
    if (active)
        cell2 += "<br><b>Order Status:</b><br> Active";
    if (backOrder)
        cell2 += "<br><b>Order Status:</b><br> On Back Order";
    if (dated) {
        cell2 += "<b> Date Range From : </b><br> " + HtmlEscaped(IsoToDisplayDate(from.c_str()));
        cell2 += "<b> To : </b>" + HtmlEscaped(IsoToDisplayDate(to.c_str()));
    }
    std::string cell3 = "<b>Purchase Order No:</b><br>" +
                        (orderNo.empty() ? std::string("All") : HtmlEscaped(orderNo.c_str()));
    page.Context.WriteHtmlHead(0, cell1.c_str(), cell2.c_str(), cell3.c_str(),
                               "<b> Version No :</b><br>3.12 09/01/2007");
    page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    RepeatedHeading(page);

    // The sample stops before any statement is created, so it shows the columns without listing or
    // completing an order.
    if (page.Check("Sample")) {
        page.Html("<p align=center><font size=4 color=red><b>SAMPLE REPORT COLUMNS</b></font></p>\n");
        page.HeadingCells(Headings);
        page.Html("</body>\n</html>\n");
        page.Finish();
        return;
    }

    // Two statements are needed because the listing is still being fetched while the sums and the
    // update run; reusing one for both would lose the place in the listing.
    TStatementPair orders, figures;
    page.Context.Output(parent, "Processing data ...");
    // The condition on Order_Date leaves undated orders out and also gives the where clause its
    // first term, so every filter below can simply begin with an and.
    TTextBuffer sql("select Supplier_Name,Raw_Material_Name,Order_No,Order_Date,Qty_Ordered,Status,Units,"
                    "On_BackOrder_Date,Expected_Date from Raw_Material_Order where Order_Date is not null");
    // Exported orders count as outstanding here along with Active ones.
    if (active)
        sql += " and (Status='Active' or Status='Exported')";
    if (backOrder)
        sql += " and On_BackOrder_Date is not null";
    Condition(sql, "Supplier_Name", supplier);
    Condition(sql, "Raw_Material_Name", material);
    Condition(sql, "Order_No", orderNo);
    Condition(sql, "Expected_Date", expected);
    // Both ends are inclusive comparisons, on the dates as the dialog returned them;
    // IsoToDisplayDate is applied only to text meant for the page.
    if (dated) {
        sql += " and Order_Date >= ";
        AppendSqlLiteral(sql, from.c_str());
        sql += " and Order_Date <= ";
        AppendSqlLiteral(sql, to.c_str());
    }
    sql += " order by Supplier_Name, Raw_Material_Name";

    TSQLStatement& list = *orders.Statement;
    TSQLStatement& figure = *figures.Statement;
    RunLogged(parent, list, sql.GetText());
    auto column = [&list](const char* name) { return ColumnString(list, name); };
    // If the listing query fails the loop is skipped, and the table and page are still closed
    // below.
    while (list.Succeeded() && IsFetchedRow(list.Fetch())) {
        std::string supplierName = column("Supplier_Name"), name = column("Raw_Material_Name");
        std::string order = column("Order_No"), orderDate = column("Order_Date"), status = column("Status");
        std::string units = column("Units"), backOrderDate = column("On_BackOrder_Date");
        std::string expectedDate = column("Expected_Date");
        double ordered = list.GetDouble(list.ColumnIndex("Qty_Ordered"));

        // Goods in transit are typed by hand: they are the order's in whatever letters its number was.
        TTextBuffer transitSql("select sum(Qty_In_Transit) from raw_mat_in_transit where");
        AppendSameAnyCase(transitSql, "order_no", order.c_str());
        // An order number covers every material of the order: each line counts its own material's goods.
        transitSql += " and Raw_Material_Name=";
        AppendSqlLiteral(transitSql, name.c_str());
        // The joined string is a temporary that lives until the end of this statement, long enough
        // for its text to be appended.
        transitSql += (" and " + InTransitCondition()).c_str();
        double inTransit = QueryFigure(parent, figure, transitSql.GetText());
        // A receipt's order number is typed by hand: it delivers the order in whatever letters.
        TTextBuffer deliveredSql("select sum(Qty_Received) from raw_material_received where");
        AppendSameAnyCase(deliveredSql, "reference_number", order.c_str());
        deliveredSql += " and Raw_Material_Name=";
        AppendSqlLiteral(deliveredSql, name.c_str());
        double delivered = QueryFigure(parent, figure, deliveredSql.GetText());
        // Both sides are sums of two-decimal quantities; compared in cents, so that a floating sum such as
        // 600.6 + 400.4 still completes an order of 1001.
        bool complete = std::llround(delivered * 100) == std::llround(ordered * 100);

        if (complete) {
            // An order number alone can cover several materials, so date, supplier and material
            // are added to narrow the update to the line just compared. Dropping one of them could
            // complete a line that is still waiting for goods.
            TTextBuffer update("update Raw_Material_Order set status='Completed' where order_no=");
            AppendSqlLiteral(update, order.c_str());
            update += " and order_date=";
            AppendSqlLiteral(update, orderDate.c_str());
            // An order stored without a supplier reads as empty: it is still the row just listed.
            if (supplierName.empty()) {
                update += " and (Supplier_Name IS NULL OR Supplier_Name='')";
            } else {
                update += " and Supplier_Name=";
                AppendSqlLiteral(update, supplierName.c_str());
            }
            update += " and Raw_Material_Name=";
            AppendSqlLiteral(update, name.c_str());
            RunLogged(parent, figure, update.GetText());
            // The same statement runs the sums for the next order, so its cursor is closed before
            // the loop goes on.
            figure.CloseCursor();
        }
        // The Active filter worked on the stored status, which may only now have become Completed.
        // With the box ticked, an order of 250 with 250 delivered is therefore updated but not
        // printed; without it, the row is printed too.
        if (!(active && complete)) {
            TReportContext& out = page.Context;
            page.Html("<tr bgcolor='#EEEEEE'>\n");
            out.WriteFirstCell(supplierName.c_str(), "left");
            out.WriteNextCell(name.c_str(), "left");
            out.WriteNextCell(order.c_str(), "center");
            out.WriteNextCell(IsoToDisplayDate(orderDate.c_str()), "center");
            out.WriteNextCell(status.c_str(), "center");
            out.WriteNextCell(IsoToDisplayDate(backOrderDate.c_str()), "center");
            out.WriteNextCell(IsoToDisplayDate(expectedDate.c_str()), "center");
            out.WriteNextCell(units.c_str(), "center");
            out.WriteNextCell(FormatNumber(ordered, "2"), "right");
            out.WriteNextCell(FormatNumber(inTransit, "2"), "right");
            out.WriteNextCell(FormatNumber(delivered, "2"), "right");
            // Goods in transit are not taken off: with 500 ordered, 120 in transit and 300
            // delivered, this cell shows 200.00.
            out.WriteNextCell(FormatNumber(ordered - delivered, "2"), "right");
            page.Html("</tr>\n");
            page.CsvLineEnd();
        }
        page.CountRow(RepeatedHeading);
    }
    list.CloseCursor();
    page.Html("</table>\n</body>\n</html>\n");
    page.Finish();
}

} // namespace report
