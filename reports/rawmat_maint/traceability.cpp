// Raw materials traceability: every production run that used a raw material, with the product, the
// quantity and batch codes used, the customer order and the dockets that delivered it; then the
// constituent and quality-control specifications of the material.
#include <string>

#include "traceability.h"

#include "asciitext.h"
#include "htmltext.h"
#include "numbers.h"
#include "rawpage.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"

namespace report {

namespace {

// Material, ProdYear, InternalBatchCode and Sample are the keys by which RMAgainstProd and
// YearIsANumber read the answers back, so a name changed here must change there too.
const TParamField Fields[] = {
    {FieldStatic, 20, 10, 150, 10, "Select a Raw Material (blank for all):", "", ""},
    {FieldCombo, 20, 20, 260, 80, "", "Material",
     "select distinct raw_material_name from Raw_Material_Expenses order by raw_material_name"},
    {FieldStatic, 20, 40, 160, 10, "Select a Production Year (blank for all):", "", ""},
    {FieldCombo, 20, 50, 80, 80, "", "ProdYear",
     "select distinct year(prod_date) from Master_Product_Production order by year(prod_date) desc"},
    {FieldStatic, 15, 70, 180, 10, "or Select Internal Batch Code (blank is all)", "", ""},
    {FieldCombo, 15, 80, 160, 60, "", "InternalBatchCode",
     "select distinct Internal_Batch_Code from Raw_Material_Expenses order by Internal_Batch_Code"},
    {FieldCheck, 20, 100, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 20, 120, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 100, 120, 60, 14, "&Cancel", "Cancel", ""},
};

// Used only by the sample branch. It has fourteen columns, one more than the full report, because
// it lists the raw material name among them.
const char* const SampleHeadings[] = {
    "Run Number",          "Date Used",          "Customer",     "Order No",
    "Product Name",        "Product Size",       "Product Code", "Product Batch Code",
    "Version No",          "Raw Material Name",  "Qty Used",     "Units of Measure",
    "Internal Batch Code", "Supplier Batch Code"};
// Thirteen columns, in the order in which RMAgainstProd writes the cells of a run. A column added
// or moved here needs the same change in that row and in the filler cells of the grand total.
const char* const Headings[] = {
    "Run Number",       "Date Used",           "Customer",           "Order No",   "Product Name",
    "Product Size",     "Product Code",        "Product Batch Code", "Version No", "Qty Used",
    "Units of Measure", "Internal Batch Code", "Supplier Batch Code"};
// Eleven columns, matched cell for cell by SpecRow and spanned by the colspan=11 that SpecTable
// writes.
const char* const SpecHeadings[] = {"Spec Date",         "Spec Time",
                                    "Raw Material Name", "Constituent",
                                    "Min Value",         "Min Action to be taken",
                                    "Max Value",         "Max Action to be taken",
                                    "Target Value",      "Tolerence %",
                                    "Units of Measure"};
// Nine columns, matched cell for cell by QcRow.
const char* const QcHeadings[] = {
    "Raw Material Name", "Quality Control Description", "Min Value",    "Min Action to be taken",
    "Max Value",         "Max Action to be taken",      "Target Value", "Tolerence +-",
    "Quality Comment"};

const int BoldLarge = 0x202BC;

// Called directly for the first heading and also handed to CountRow, which is why it takes only
// the page and ends its own CSV line. The other two heading functions keep the same form so that
// SpecTable can take either.
void HeadingRow(TRawPage& page) {
    page.Html("<tr class='heading'>\n");
    page.HeadingCells(Headings);
    page.Html("</tr>\n");
    page.CsvLineEnd();
}

void SpecHeadingRow(TRawPage& page) {
    page.Html("<TR class='heading'>\n");
    page.HeadingCells(SpecHeadings);
    page.Html("</TR>\n");
    page.CsvLineEnd();
}

void QcHeadingRow(TRawPage& page) {
    page.Html("<TR class='heading'>\n");
    page.HeadingCells(QcHeadings);
    page.Html("</TR>\n");
    page.CsvLineEnd();
}

// The check given to the dialog. ParseProductionYear refuses blank text as well as bad text, so
// blank, which means all years, has to be let through before the parse is tried.
bool YearIsANumber(TRawPage& page) {
    long year = 0;
    const char* text = page.Text("ProdYear");
    if (!*text || ParseProductionYear(text, year))
        return true;
    AppMessageBox(page.Parent, "The production year must be a whole number, such as 2024.",
                  page.Context.Heading, AppBoxIconWarning);
    return false;
}

// The joiner brings its own spaces and decides the clause: " where " for the first condition of a
// statement, " and " for later ones. With " and ", "Order_No" and 12 it appends " and Order_No="
// and then the literal. Only the value goes through AppendSqlLiteral; the column name is copied as
// it stands, so it must be a constant.
void Equals(TTextBuffer& sql, const char* joiner, const char* column, const std::string& value) {
    sql += joiner;
    sql += column;
    sql += "=";
    AppendSqlLiteral(sql, value.c_str());
}

// One specification table: its title row, heading row and the rows of the query, a separator row
// where the material changes.
void SpecTable(TRawPage& page, TSQLStatement& statement, const char* title, void (*heading)(TRawPage&),
               const char* select, const std::string& material, const char* order,
               void (*row)(TRawPage&, TSQLStatement&, const std::string& material)) {
    // The table opened here is left open on return; the caller writes the closing tag.
    page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    page.Context.WriteFirstCell(title, "left", BoldLarge, " colspan=11");
    page.Html("</TR>\n");
    page.CsvLineEnd();
    heading(page);
    TTextBuffer sql(select);
    // The select passed in must already hold a where clause, since this condition is joined with "
    // and ". An empty material adds nothing, and the table then covers all materials.
    if (!material.empty())
        Equals(sql, " and ", "Raw_Material_Name", material);
    sql += order;
    // The count carried on from the rows written before must not run into this table.
    page.RestartCount();
    std::string previous;
    bool first = true;
    // The result is not tested here because the loop asks Succeeded itself: a failed query leaves
    // the title and headings with no rows below.
    RunLogged(page.Parent, statement, sql.GetText());
    while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
        std::string name = ColumnString(statement, "Raw_Material_Name");
        // Letter case is ignored, so "Salt" followed by "SALT" stays one group. The grouping
        // relies on the order clause sorting by material first, and the first flag keeps a
        // separator from appearing directly under the headings.
        if (!first && !SameNoCase(name.c_str(), previous.c_str())) {
            page.Html("<tr bgcolor='#EEEEEE'>\n");
            page.Context.WriteFirstCell("", "center", 0, " colspan=11");
            page.Html("</tr>\n");
            page.CsvLineEnd();
        }
        page.Html("<tr bgcolor='#EEEEEE'>\n");
        row(page, statement, name);
        page.Html("</tr>\n");
        page.CsvLineEnd();
        page.CountRow(heading);
        previous = name;
        first = false;
    }
    // The caller runs both specification tables on one statement, so the cursor must be closed
    // before the next query.
    statement.CloseCursor();
}

// Writes the eleven cells in the order of SpecHeadings. The material arrives as an argument
// because SpecTable has already read it to compare it with the row before.
void SpecRow(TRawPage& page, TSQLStatement& s, const std::string& material) {
    TReportContext& out = page.Context;
    out.WriteFirstCell(IsoToDisplayDate(ColumnString(s, "Spec_Date").c_str()), "center");
    out.WriteNextCell(ColumnString(s, "Spec_Time").c_str(), "center");
    out.WriteNextCell(material.c_str(), "center");
    out.WriteNextCell(ColumnString(s, "Constituent").c_str(), "center");
    out.WriteNextCell(FormatNumber(s.GetDouble(s.ColumnIndex("Min_Value")), "2"), "right");
    out.WriteNextCell(ColumnString(s, "Min_Action").c_str(), "center");
    out.WriteNextCell(FormatNumber(s.GetDouble(s.ColumnIndex("Max_Value")), "2"), "right");
    out.WriteNextCell(ColumnString(s, "Max_Action").c_str(), "center");
    out.WriteNextCell(FormatNumber(s.GetDouble(s.ColumnIndex("Target_Value")), "2"), "right");
    out.WriteNextCell(FormatNumber(s.GetDouble(s.ColumnIndex("Tolerence")), "2"), "right");
    out.WriteNextCell(ColumnString(s, "Units").c_str(), "center");
}

// Writes the nine cells in the order of QcHeadings, with the material first because this table has
// no date columns.
void QcRow(TRawPage& page, TSQLStatement& s, const std::string& material) {
    TReportContext& out = page.Context;
    out.WriteFirstCell(material.c_str(), "center");
    out.WriteNextCell(ColumnString(s, "Item_Name").c_str(), "center");
    out.WriteNextCell(FormatNumber(s.GetDouble(s.ColumnIndex("Min_Value")), "2"), "right");
    out.WriteNextCell(ColumnString(s, "Min_Action").c_str(), "center");
    out.WriteNextCell(FormatNumber(s.GetDouble(s.ColumnIndex("Max_Value")), "2"), "right");
    out.WriteNextCell(ColumnString(s, "Max_Action").c_str(), "center");
    out.WriteNextCell(FormatNumber(s.GetDouble(s.ColumnIndex("Target_Value")), "2"), "right");
    out.WriteNextCell(FormatNumber(s.GetDouble(s.ColumnIndex("Tolerence")), "2"), "right");
    out.WriteNextCell(ColumnString(s, "Comment").c_str(), "center");
}

} // namespace

// On false the caller's year is left untouched. "2024" gives 2024, while "0" and "10000" are whole
// numbers but fall outside the range and are refused.
bool ParseProductionYear(const char* text, long& year) {
    long typed = 0;
    if (!korvel::TypedWholeNumber(text, typed) || typed < 1 || typed > 9999)
        return false;
    year = typed;
    return true;
}

// One statement walks the raw material draws while a second, run again for each draw, finds the
// production record and then the dockets. Quantities are added up on the way for the grand total,
// and the second statement finally serves both specification tables.
void RMAgainstProd(HWND parent) {
    TRawPage page(parent, "Raw Material Traceability Report", "Raw Materials Traceability Report");
    if (!page.Open("rmprod", 'S'))
        return;
    LoadReportingCompany(page.Context, parent);
    if (!page.Ask("Version No :3.09 11/12/2006", 300, 160, Fields, YearIsANumber))
        return;

    std::string material = page.Text("Material"), batch = page.Text("InternalBatchCode");
    long year = 0;
    // A blank year makes this false, and the query then carries no year condition.
    bool byYear = ParseProductionYear(page.Text("ProdYear"), year);
    // The choices are escaped because they are put into markup built by hand. A blank choice
    // leaves the label with nothing after it.
    std::string cell1 = "<b>Raw Material:</b><br>" + HtmlEscaped(material.c_str());
    std::string cell3 = "<b>Internal Batch Code : </b><br>" + HtmlEscaped(batch.c_str());
    page.Context.WriteHtmlHead(0, cell1.c_str(), "<b>Run No:</b><br>All", cell3.c_str(),
                               "<b> Version No :</b><br>3.09 11/12/2006");
    // The sample shows the column headings alone and returns before a statement is opened or a
    // query run.
    if (page.Check("Sample")) {
        page.Html("<p align=center><font size=4 color=red><b>SAMPLE REPORT COLUMNS</b></font></p>\n");
        page.Html("<table width='100%'>\n<tr class='heading'>\n");
        page.HeadingCells(SampleHeadings);
        page.Html("</tr>\n");
        page.CsvLineEnd();
        page.Html("</body>\n</html>\n");
        page.Finish();
        return;
    }
    page.Html("<table width='100%'>\n");
    HeadingRow(page);

    // Two pairs are needed because the cursor on the draws stays open for the whole loop while the
    // other statement is run and closed up to twice for each draw.
    TStatementPair expenses, details;
    TSQLStatement& rows = *expenses.Statement;
    TSQLStatement& detail = *details.Statement;
    page.Context.Output(parent, "Processing Report Data...");
    // Draws without a production run are left out, as there is nothing to trace them to. This
    // condition also gives the later ones a where clause to join.
    TTextBuffer sql("select Raw_Material_Name,prod_run_no, prod_date, family_name, product_size, recipe_no, "
                    "family_type,qty_used,qty_units,Supplier_Batch_Code,Internal_Batch_Code  from "
                    "Raw_Material_Expenses where prod_run_no is not null");
    if (!material.empty())
        Equals(sql, " and ", "raw_material_name", material);
    // A batch's code is typed by hand on receipts and written in capitals by a container count: the
    // batch chosen is traced in whatever letters each draw carries it.
    if (!batch.empty())
        AppendMatchAnyCase(sql, "Internal_Batch_Code", batch.c_str());
    if (byYear) {
        sql += " and year(prod_date)=";
        sql += SqlNumber(static_cast<double>(year));
    }
    sql += " order by prod_run_no";

    double totalUsed = 0;
    // Starts as the chosen material and then follows each row fetched. With no material chosen,
    // the specification tables therefore cover the material of the last row; if no row came
    // either, it stays empty and they cover all materials.
    std::string lastMaterial = material;
    RunLogged(parent, rows, sql.GetText());
    TReportContext& out = page.Context;
    while (rows.Succeeded() && IsFetchedRow(rows.Fetch())) {
        std::string name = ColumnString(rows, "Raw_Material_Name"), run = ColumnString(rows, "prod_run_no");
        std::string prodDate = ColumnString(rows, "prod_date"), family = ColumnString(rows, "family_name");
        std::string size = ColumnString(rows, "product_size"), familyType = ColumnString(rows, "family_type");
        long recipe = rows.GetLong(rows.ColumnIndex("recipe_no"));
        double used = rows.GetDouble(rows.ColumnIndex("qty_used"));
        std::string units = ColumnString(rows, "qty_units"),
                    supplierBatch = ColumnString(rows, "Supplier_Batch_Code");
        std::string internalBatch = ColumnString(rows, "Internal_Batch_Code");
        totalUsed += used;
        lastMaterial = name;

        // Declared inside the loop so that a draw with no production record prints blank cells and
        // version 0, not the details of the draw before.
        std::string customer, custNo, orderDate, orderNo, productBatch;
        long version = 0;
        // The run number is not taken as a key by itself: product, recipe, size, type and date
        // must agree too. The date is passed as it was read, since the display form is made only
        // for the page.
        TTextBuffer production("select name,version_no,Cust_No,Order_Date,Order_No,Product_Batch_Code from "
                               "Master_Product_Production");
        Equals(production, " where ", "prod_run_no", run);
        Equals(production, " and ", "Family_Name", family);
        production += " and Recipe_No=";
        production += SqlNumber(static_cast<double>(recipe));
        Equals(production, " and ", "Product_Size", size);
        Equals(production, " and ", "Family_Type", familyType);
        Equals(production, " and ", "prod_date", prodDate);
        // Only the first matching record is used, and nothing is fetched if the query failed.
        if (RunLogged(parent, detail, production.GetText()) && IsFetchedRow(detail.Fetch())) {
            customer = ColumnString(detail, "name");
            version = detail.GetLong(detail.ColumnIndex("version_no"));
            custNo = ColumnString(detail, "Cust_No");
            orderDate = ColumnString(detail, "Order_Date");
            orderNo = ColumnString(detail, "Order_No");
            productBatch = ColumnString(detail, "Product_Batch_Code");
        }
        // Closed whether or not a record was found, because the docket query runs on this same
        // statement.
        detail.CloseCursor();

        page.Html("<tr>\n");
        out.WriteFirstCell(run.c_str(), "center", 0x2000);
        out.WriteNextCell(IsoToDisplayDate(prodDate.c_str()), "center");
        out.WriteNextCell(customer.c_str(), "left");
        out.WriteNextCell(orderNo.c_str(), "center");
        out.WriteNextCell(family.c_str(), "left");
        out.WriteNextCell(size.c_str(), "center");
        out.WriteNextCell(std::to_string(recipe).c_str(), "center");
        out.WriteNextCell(productBatch.c_str(), "center", 0x2400);
        out.WriteNextCell(std::to_string(version).c_str(), "center");
        out.WriteNextCell(FormatNumber(used, "3"), "right");
        out.WriteNextCell(units.c_str(), "center");
        out.WriteNextCell(internalBatch.c_str(), "center");
        out.WriteNextCell(supplierBatch.c_str(), "center");
        page.Html("</tr>\n");
        page.CsvLineEnd();
        // Only the rows of draws are counted; docket lines are not.
        page.CountRow(HeadingRow);

        // Dockets are looked up by the customer's order, so without its number, date and customer
        // number neither the docket headings nor the query is wanted. This also covers a draw
        // whose production record was not found.
        if (custNo.empty() || orderNo.empty() || orderDate.empty())
            continue;
        page.Html("<tr>\n");
        out.WriteFirstCell("Docket No", "center", 0x22BC);
        out.WriteNextCell("Delivered Date", "center", 0x22BC);
        out.WriteNextCell("Qty Delivered", "center", 0x22BC);
        page.Html("</TR>\n");
        page.CsvLineEnd();
        // The match is on product and order, not on run or batch. Two runs of the same product
        // made for one order each list the same dockets.
        TTextBuffer dockets("select Qty_Delivered,Delivered_Date,Invoice_No from Delivery_Docket");
        Equals(dockets, " where ", "Family_Name", family);
        dockets += " and Recipe_No=";
        dockets += SqlNumber(static_cast<double>(recipe));
        Equals(dockets, " and ", "Product_Size", size);
        Equals(dockets, " and ", "Family_Type", familyType);
        Equals(dockets, " and ", "Cust_No", custNo);
        Equals(dockets, " and ", "Name", customer);
        Equals(dockets, " and ", "Order_No", orderNo);
        Equals(dockets, " and ", "Order_Date", orderDate);
        dockets += " ORDER BY Delivered_Date";
        RunLogged(parent, detail, dockets.GetText());
        const int white = 0x1000000;
        // An order with no dockets yet shows the three docket headings with no lines under them.
        while (detail.Succeeded() && IsFetchedRow(detail.Fetch())) {
            page.Html("<tr>\n");
            out.WriteFirstCell(ColumnString(detail, "Invoice_No").c_str(), "center", white);
            out.WriteNextCell(IsoToDisplayDate(ColumnString(detail, "Delivered_Date").c_str()), "center",
                              white);
            out.WriteNextCell(FormatNumber(detail.GetDouble(detail.ColumnIndex("Qty_Delivered")), "2"),
                              "right", white);
            page.Html("</tr>\n");
            page.CsvLineEnd();
        }
        detail.CloseCursor();
    }
    rows.CloseCursor();

    page.Html("<tr bgcolor='#EEEEEE'>\n");
    out.WriteFirstCell("Grand Total", "left", BoldLarge);
    // One label, eight blanks, the total and three blanks make the thirteen columns, which puts
    // the total in the tenth, under Qty Used.
    for (int i = 0; i < 8; ++i)
        out.WriteNextCell("", "left", BoldLarge);
    out.WriteNextCell(FormatNumber(totalUsed, "3"), "right", BoldLarge);
    for (int i = 0; i < 3; ++i)
        out.WriteNextCell("", "left", BoldLarge);
    page.Html("</tr>\n");
    page.CsvLineEnd();
    page.Html("</table><br>");

    // The second statement is free again here, as each pass of the loop closed its cursor. Within
    // a material the newest specification date comes first.
    SpecTable(
        page, detail, "Constituent Specifications", SpecHeadingRow,
        "SELECT Spec_Date,Spec_Time,Raw_Material_Name,Constituent,Min_Value,Min_Action,Max_Value,Max_Action,"
        "Target_Value,Tolerence,Units FROM Raw_Mat_Spec_Item WHERE Raw_Material_Name IS NOT NULL",
        lastMaterial, " order by raw_material_name,Spec_Date DESC", SpecRow);
    // Closes the table that SpecTable left open, before the next one begins.
    page.Html("</table><br>");
    SpecTable(page, detail, "Quality Control Specifications", QcHeadingRow,
              "SELECT Raw_Material_Name,Item_Name,Min_Value,Min_Action,Max_Value,Max_Action,Target_Value,"
              "Tolerence,Comment FROM Raw_Mat_QC_Spec WHERE Raw_Material_Name IS NOT NULL",
              lastMaterial, " order by raw_material_name,Item_Name", QcRow);
    page.Html("</table></body></html>");
    page.Finish();
}

} // namespace report
