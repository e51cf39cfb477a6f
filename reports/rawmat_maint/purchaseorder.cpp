// The purchase order form: the order the user has open in the order form (from the field-values file),
// with the ordering company's and the supplier's details, as a one-page HTML form of its own style.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "heapstr.h"
#include "htmltext.h"
#include "rawpage.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

namespace report {

namespace {

// The column arrays, Labels and the value arrays run in parallel: index i means the same detail in
// each, and index 0 is the name, which the order table prints again. A detail moved in one array
// must move in the others.
const char* const CompanyColumns[] = {"name",  "ADDRESS", "SUBURB", "STATE",    "POSTCODE",
                                      "PHONE", "FAX",     "EMAIL",  "WEB_SITE", "ABN"};
// The empty first entry marks a value that is not read from the query: the supplier query selects
// no name, and the caller fills that slot from the order form.
const char* const SupplierColumns[] = {"",      "ADDRESS", "SUBURB", "STATE",    "POSTCODE",
                                       "PHONE", "FAX",     "EMAIL",  "WEB_SITE", "ABN_NO"};
const char* const Labels[] = {"Name",  "Address", "Suburb", "State",   "Postcode",
                              "Phone", "Fax",     "Email",  "Website", "ABN"};
// ReadDetails takes its arrays by reference to exactly this size, so a column array of another
// length does not compile. Labels is never passed to it and has no such check.
constexpr int DetailCount = 10;

// The first row of a details query, column by column as `columns` names them; empty when none.
void ReadDetails(HWND parent, TSQLStatement& statement, const char* sql,
                 const char* const (&columns)[DetailCount], std::string (&values)[DetailCount]) {
    // Just one row is fetched. When the query fails or finds nothing, `values` keeps what the
    // caller put there, so unread details stay empty and their rows drop out of the form.
    if (RunLogged(parent, statement, sql) && IsFetchedRow(statement.Fetch()))
        for (int i = 0; i < DetailCount; ++i) {
            if (!*columns[i])
                continue;
            int length = 0;
            // Looking the column up by name frees the select list from the array order: both
            // queries select WEB_SITE last, while the arrays end with the ABN column.
            const char* text = statement.ColumnText(statement.ColumnIndex(columns[i]), &length);
            // A std::string must not be assigned a null pointer, so a null text becomes an empty
            // value.
            values[i] = text ? text : "";
        }
    // Closed on the failure path too, because the caller runs its next query on the same
    // statement.
    statement.CloseCursor();
}

// Writes the row even for an empty value; leaving empty rows out is up to WriteLabelValueRow.
void WriteRowText(TReportContext& context, const char* label, const char* value) {
    std::string row = "<tr class='blank'><td class='blank'>" + HtmlEscaped(label) +
                      ":</td><td class='blank'><b><font size=2>" + HtmlEscaped(value) +
                      "</font></b></td></tr>\n";
    BufFPutS(row.c_str(), context.HtmlFile);
}

// The form writes quantities and money with thousands separators ("1,234.50"); the separators are
// dropped before the number is read.
double FormNumber(const char* text) {
    // strtod stops at the first character it cannot use, so "1,234.50" would read as 1; without
    // the comma it reads as 1234.5. An empty text gives 0.
    std::string digits;
    for (const char* c = text; *c; ++c)
        if (*c != ',')
            digits += *c;
    return std::strtod(digits.c_str(), nullptr);
}

} // namespace

// A label and value row of the address and order tables; an empty value writes nothing.
void WriteLabelValueRow(TReportContext& context, const char* value, const char* label) {
    if (value && *value)
        WriteRowText(context, label, value);
}

// The order is read through `reader` and the page is written through `form`. The work sits in a
// lambda so that each early return still reaches the clean-up at the end.
void PrintPurchaseOrderWizard(HWND parent) {
    TStatementPair query;
    TReportContext reader("Print Purchase Order Wizard", "Print Purchase Order Wizard");
    TReportContext form("Print Purchase Order Wizard", "Print Purchase Order Wizard");
    char* path = nullptr;
    TakeTempString(&path);
    reader.SetOutputName(path, "wzPurOrder");
    form.SetOutputName(path, "PurOrder");

    auto run = [&]() {
        // Only the record of the window that started the wizard: a file another form left behind is not
        // this order.
        if (!reader.ReadFieldValues("Raw_Material_Order", parent))
            return;
        // Both fields are checked before the form file is opened, so an incomplete order ends with
        // a message and no half-written page.
        std::string orderNo = reader.GetValue("Order_No"), orderDate = reader.GetValue("Order_Date");
        if (orderNo.empty()) {
            AppMessageBox(parent, "Purchase Order No not filled in.", "No Purchase Order No",
                          AppBoxIconError);
            return;
        }
        if (orderDate.empty()) {
            AppMessageBox(parent, "Order Date is not filled in.", "No Order Date", AppBoxIconError);
            return;
        }
        reader.Output(parent, "Processing Order Information...");
        form.ClaimOutputPaths(path);
        form.HtmlFile = BufFOpen(path, "w");
        if (!form.HtmlFile) {
            std::string text = std::string("Could not open the temporary output file ") + path + ".";
            AppMessageBox(parent, text.c_str(), "Report: File creation error", AppBoxIconError);
            return;
        }
        auto html = [&form](const char* markup) { BufFPutS(markup, form.HtmlFile); };
        html("<html>\n<head>\n<title>Purchase Order Form</title>\n<style>\n"
             "body{font-family:verdana;font-size:10;}\n"
             "tr{font-family:verdana;font-size:10;background-color:#eeeeee;}\n"
             "td{font-family:verdana;font-size:10;background-color:#eeeeee;}\n"
             ".heading{background-color:#A6CAF0;}\n.blank{background-color:#FFFFFF;}\n.red{color:red;}\n"
             ".balance{background-color:#F1F1F1;}\n.yellowrow{background-color:#FFFF00;}\n"
             "</style>\n</head>\n<body>\n");

        std::string supplierName = reader.GetValue("Supplier_Name");
        std::string supplier[DetailCount], company[DetailCount];
        // Set before the query, so the supplier's name is printed even when SUPPLIER has no row
        // for it.
        supplier[0] = supplierName;
        TTextBuffer sql("select ADDRESS,SUBURB,STATE,POSTCODE,PHONE,FAX,EMAIL,ABN_NO,WEB_SITE from SUPPLIER "
                        "where Supplier_Name=");
        AppendSqlLiteral(sql, supplierName.c_str());
        ReadDetails(parent, *query.Statement, sql.GetText(), SupplierColumns, supplier);
        // Without an ORDER BY, the database decides which company is used if several have
        // Report_By 'Yes'. If none has, the company rows and the Name row of the order details are
        // left out.
        ReadDetails(
            parent, *query.Statement,
            "SELECT name,ADDRESS,SUBURB,STATE,POSTCODE,PHONE,FAX,EMAIL, ABN,WEB_SITE FROM COMPANY WHERE "
            "Report_By = 'Yes'",
            CompanyColumns, company);

        // An outer table of one row sets the two address tables side by side. The ordering company
        // is the customer here, since it buys from the supplier.
        html("<TABLE width='100%'>\n<tr class='blank'><td class='blank' align='left' valign='top'>\n<TABLE>\n"
             "<tr class='blank'><td class='blank' colspan='2'><b>Customer Details</b></td></tr>\n");
        for (int i = 0; i < DetailCount; ++i)
            WriteLabelValueRow(form, company[i].c_str(), Labels[i]);
        html("</table></td><td class='blank' align='right' valign='top'>\n<TABLE>\n"
             "<tr class='blank'><td class='blank' colspan='2'><b>Supplier Details</b></td></tr>\n");
        for (int i = 0; i < DetailCount; ++i)
            WriteLabelValueRow(form, supplier[i].c_str(), Labels[i]);
        html("</table></td></tr>\n</table>\n");
        html("<hr/>\n<p align=center><font face=verdana size=3><b>PURCHASE ORDER</b></font></p>\n<hr/>\n");

        html("<TABLE>\n<tr class='blank'><td class='blank' colspan='2'><b>Order Details</b></td></tr>\n");
        WriteLabelValueRow(form, company[0].c_str(), "Name");
        WriteLabelValueRow(form, orderNo.c_str(), "Order Number");
        // Written directly, as the date was already found to be filled in.
        WriteRowText(form, "Order Date", IsoToDisplayDate(orderDate.c_str()));
        WriteLabelValueRow(form, supplierName.c_str(), "Supplier");
        WriteLabelValueRow(form, reader.GetValue("Freight_Address"), "Delivery Details");
        WriteLabelValueRow(form, reader.GetValue("Carrier_Name"), "Carrier Name to use");
        html("</table>\n");

        // The heading cells stand as the form has always printed them.
        html("<br/><br/><table width='100%'>\n");
        html("<tr><td class='heading' align='center'><b>Back Order</b></td><td class='heading' "
             "align='center'><b>Expected Delivery</b></td><td class='heading' align='center'><b>Date "
             "Stock</b></td>");
        html("<td class='heading' align='center'><b>Name Qty</b></td><td class='heading' "
             "align='center'><b>Ordered Cost Price</b></td></tr>");
        html("<tr bgcolor='#EEEEEE'>\n");
        // Kept as the form's text, separators included, for the cells; the totals below parse the
        // same strings.
        std::string quantity = reader.GetValue("Qty_Ordered"), cost = reader.GetValue("Cost");
        form.WriteCell(IsoToDisplayDate(reader.GetValue("On_BackOrder_Date")), "center");
        form.WriteCell(IsoToDisplayDate(reader.GetValue("Expected_Date")), "center");
        form.WriteCell(reader.GetValue("Raw_Material_Name"), "left");
        form.WriteCell(quantity.c_str(), "right");
        form.WriteCell(cost.c_str(), "right");
        html("</tr>\n");

        // The order has a single material line, so the totals repeat its figures: a quantity of
        // "1,234.50" is totalled as 1234.50. The cost is carried over as entered, not multiplied
        // by the quantity.
        double totalQuantity = FormNumber(quantity.c_str()), totalCost = FormNumber(cost.c_str());
        // The markup takes a little under 200 characters, which leaves ample room for ordinary
        // figures; snprintf cuts off anything beyond the buffer. The colSpan of 3 puts the totals
        // under the quantity and cost cells.
        char totals[400];
        std::snprintf(
            totals, sizeof totals,
            "<tr class='yellowrow'>\n<td  class='yellowrow' align=right colSpan=3><b>Totals</b></td>\n"
            "<td class='yellowrow' align=right><b>%.2f</b></td>"
            "<td class='yellowrow' align=right><b>%.2f</b></td></tr>\n",
            totalQuantity, totalCost);
        html(totals);
        html("</table>\n</body>\n</html>\n");
        // Closed before the page is opened for the user, so that the viewer finds it complete; the
        // null then keeps the clean-up from closing it a second time.
        BufFClose(form.HtmlFile);
        form.HtmlFile = nullptr;
        ShellOpenOrTell(parent, path);
    };
    run();
    // Still open only if `run` returned after opening the file but before its own close.
    if (form.HtmlFile)
        BufFClose(form.HtmlFile);
    form.HtmlFile = nullptr;
    // Released last, because the lambda uses `path` up to its final call.
    ReleaseTempString(&path);
}

} // namespace report
