// Raw materials owing against orders: per purchase order its row, the receipts booked against it and
// what the supplier still owes.
#include <string>

#include "htmltext.h"
#include "rawpage.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"

namespace report {

namespace {

// Material and OrderNo are alternatives, which OneChoiceOnly enforces, and leaving both blank
// selects every order that has a material name. The names are the keys used by page.Text and
// page.Check in this report.
const TParamField Fields[] = {
    {FieldStatic, 20, 10, 150, 10, "Select a Raw Material:", "", ""},
    {FieldCombo, 20, 20, 265, 80, "", "Material",
     "select distinct raw_material_name from Raw_Material_Order order by raw_material_name"},
    {FieldStatic, 20, 40, 150, 10, "or Select an Order No:", "", ""},
    {FieldCombo, 20, 50, 140, 80, "", "OrderNo", "select order_no from Raw_Material_Order order by order_no"},
    {FieldStatic, 20, 80, 150, 10, "Leaving everything blank will show all records", "", ""},
    {FieldCheck, 20, 100, 160, 12, "Current Only", "CurrentOnly", ""},
    {FieldCheck, 20, 120, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 20, 140, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 100, 140, 60, 14, "&Cancel", "Cancel", ""},
};

// The empty sixth heading keeps order rows as wide as the six receipt columns, since both kinds of
// row share one table; the order row writes an empty last cell to match.
const char* const OrderHeadings[] = {"Raw Material Name", "Order No",         "Order Date",
                                     "Qty Ordered",       "Units of Measure", ""};
const char* const ReceiptHeadings[] = {"Qty Received", "Received Date",       "GRN No",
                                       "Container No", "Supplier Batch Code", "Internal Batch Code"};

// Handed to Ask as the check on the dialog's choices. A blank field is an empty string, so testing
// the first character is enough, and only both fields filled at once gives a message and false.
bool OneChoiceOnly(TRawPage& page) {
    if (*page.Text("Material") && *page.Text("OrderNo")) {
        AppMessageBox(page.Parent, "Only select one of Raw Material or Order No, not both.",
                      "Specify Report Type", AppBoxIconError);
        return false;
    }
    return true;
}

// Opens and closes its own table row, so it can be called between any two complete rows. Taking a
// span lets the order and receipt headings share it, each array bringing its own length.
void HeadingRow(TRawPage& page, std::span<const char* const> headings) {
    page.Html("<tr class='heading'>\n");
    page.HeadingCells(headings);
    page.Html("</tr>\n");
    page.CsvLineEnd();
}

} // namespace

// Prints one block per order: headings, the order row, receipt headings, its receipts, the total
// owing and a blank row. It only reads the database; the balance is worked out afresh from the
// receipts on each run.
void TotalRMSOwing(HWND parent) {
    TRawPage page(parent, "Raw Materials Owing Against Orders", "Raw Materials Owing Against Orders");
    if (!page.Open("RMOWING", 'S'))
        return;
    LoadReportingCompany(page.Context, parent);
    if (!page.Ask(nullptr, 300, 180, Fields, OneChoiceOnly))
        return;

    std::string material = page.Text("Material"), orderNo = page.Text("OrderNo");
    // Material is tested before order number, in the same sequence as the filters of the query
    // below, so the header names the filter that is really applied.
    std::string cell1 = !material.empty()  ? "<b>Raw Material:</b><br>" + HtmlEscaped(material.c_str())
                        : !orderNo.empty() ? "<b>Order No:</b><br>" + HtmlEscaped(orderNo.c_str())
                                           : std::string("<b>All Raw Materials and Order Numbers</b>");
    std::string cell3 = std::string("<b>Report Time</b><br>") + RawReportTime();
    page.Context.WriteHtmlHead(0, cell1.c_str(), "", cell3.c_str(),
                               "<b> Version No :</b><br>3.09 27/04/2006");
    page.Html("<table width='100%'>\n");

    TStatementPair orders, receipts;
    // Orders without a material name are left out, and this condition also gives the later filters
    // something to follow with an and.
    TTextBuffer sql("select Raw_Material_Name, Order_No, Order_Date, Qty_Ordered, Supplier_Name, Units from "
                    "Raw_Material_Order where Raw_Material_Name IS NOT NULL");
    if (!material.empty()) {
        sql += " and Raw_Material_Name=";
        AppendSqlLiteral(sql, material.c_str());
    } else if (!orderNo.empty()) {
        sql += " and Order_No=";
        AppendSqlLiteral(sql, orderNo.c_str());
    }
    // Current here means Active or Pending; orders with another status are dropped by the query
    // itself.
    if (page.Check("CurrentOnly"))
        sql += " and (status = 'Active' or status = 'Pending')";
    sql += " order by Raw_Material_Name, Order_No";
    TSQLStatement& list = *orders.Statement;
    // Receipts are read through a second statement because the order listing stays open around
    // them.
    TSQLStatement& booked = *receipts.Statement;
    RunLogged(parent, list, sql.GetText());
    page.Context.Output(parent, "Processing data please wait...");

    const bool sample = page.Check("Sample") != 0;
    const int bold = 0x202BC;
    auto text = [](TSQLStatement& statement, const char* name) { return ColumnString(statement, name); };
    while (list.Succeeded() && IsFetchedRow(list.Fetch())) {
        std::string name = text(list, "Raw_Material_Name"), order = text(list, "Order_No");
        std::string orderDate = text(list, "Order_Date"), supplier = text(list, "Supplier_Name");
        std::string units = text(list, "Units");
        // This starts as the ordered quantity and becomes the running balance. It has to be
        // printed as Qty Ordered before the receipt loop, which subtracts from it. An order of 500
        // with receipts of 200 and 150 prints 500.00 in its own row and 150.00 as Total Owing.
        double owing = list.GetDouble(list.ColumnIndex("Qty_Ordered"));
        HeadingRow(page, OrderHeadings);
        if (sample) {
            // The sample shows the shape of one block and ends there.
            HeadingRow(page, ReceiptHeadings);
            page.Html("<p align=center><font size=4 color=red><b>SAMPLE REPORT COLUMNS</b></font></p>\n");
            page.Html("</body>\n</html>\n");
            // This path leaves from inside the loop, so it must close the listing and finish the
            // page itself.
            list.CloseCursor();
            page.Finish();
            return;
        }
        TReportContext& out = page.Context;
        page.Html("<tr>\n");
        out.WriteFirstCell(name.c_str(), "left");
        out.WriteNextCell(order.c_str(), "center");
        out.WriteNextCell(IsoToDisplayDate(orderDate.c_str()), "center");
        out.WriteNextCell(FormatNumber(owing, "2"), "right");
        out.WriteNextCell(units.c_str(), "center");
        out.WriteNextCell("", "center");
        page.Html("</tr>\n");
        page.CsvLineEnd();
        // The receipt headings are printed even when nothing has been received; the block then
        // goes straight to the total, which equals the ordered quantity.
        HeadingRow(page, ReceiptHeadings);

        // A receipt's supplier and order number are typed by hand: they are the order's in whatever letters.
        TTextBuffer receiptSql("select Qty_Received, Received_Date, Receive_Number, Container_No, "
                               "Supplier_Batch_Code, Internal_Batch_Code from Raw_Material_Received where");
        // An order stored without a supplier reads as empty: its receipts are those stored without one too,
        // which a comparison with the empty text never finds.
        if (supplier.empty())
            receiptSql += " (supplier IS NULL OR supplier='')";
        else
            AppendSameAnyCase(receiptSql, "supplier", supplier.c_str());
        // No and is written before this call, unlike the material condition after it: the function
        // joins itself to the supplier condition already in place.
        AppendMatchAnyCase(receiptSql, "Reference_Number", order.c_str());
        // The order's other materials were received under the same number: only this line's count here.
        receiptSql += " and Raw_Material_Name=";
        AppendSqlLiteral(receiptSql, name.c_str());
        RunLogged(parent, booked, receiptSql.GetText());
        // A failed receipt query skips this loop, and the total then shows the full ordered
        // quantity.
        while (booked.Succeeded() && IsFetchedRow(booked.Fetch())) {
            double quantity = booked.GetDouble(booked.ColumnIndex("Qty_Received"));
            page.Html("<tr>\n");
            out.WriteFirstCell(FormatNumber(quantity, "2"), "center");
            out.WriteNextCell(IsoToDisplayDate(text(booked, "Received_Date").c_str()), "center");
            out.WriteNextCell(text(booked, "Receive_Number").c_str(), "center");
            out.WriteNextCell(text(booked, "Container_No").c_str(), "center");
            out.WriteNextCell(text(booked, "Supplier_Batch_Code").c_str(), "center");
            out.WriteNextCell(text(booked, "Internal_Batch_Code").c_str(), "center");
            page.Html("</tr>\n");
            page.CsvLineEnd();
            // Nothing stops the balance at zero, so receipts above the ordered quantity give a
            // negative total: 100 ordered and 110 received shows -10.00.
            owing -= quantity;
        }
        // The next order runs its own receipt query on this statement, so the cursor is closed
        // first.
        booked.CloseCursor();

        page.Html("<tr>\n");
        out.WriteFirstCell("Total Owing", "left", bold);
        out.WriteNextCell(FormatNumber(owing, "2"), "right", bold);
        // Four empty cells after the label and the figure fill the total row to the table's six
        // columns.
        for (int i = 0; i < 4; ++i)
            out.WriteNextCell("", "left", bold);
        page.Html("</tr>\n");
        page.CsvLineEnd();
        page.Html("<tr>\n");
        // A row of empty cells sets this order's block apart from the next, on the page and in the
        // CSV output. The first cell of a row has its own call, hence the test on the index.
        for (int i = 0; i < 4; ++i) {
            if (i == 0)
                out.WriteFirstCell("", "left");
            else
                out.WriteNextCell("", "left");
        }
        page.Html("</tr>\n");
        page.CsvLineEnd();
    }
    // Reached when the listing is exhausted or its query failed; either way the table is closed
    // and the page finished.
    list.CloseCursor();
    page.Html("</table></body></html>");
    page.Finish();
}

} // namespace report
