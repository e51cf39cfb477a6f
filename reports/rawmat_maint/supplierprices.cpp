// Supplier raw material prices by supplier, material and date (newest first), optionally only the
// latest prices.  The listing keeps the window alive and stops when the user closes the progress window.
#include <string>

#include "asciitext.h"
#include "htmltext.h"
#include "rawpage.h"
#include "rptutil.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

namespace {

// Builds one SQL query from the dialog's answers and writes its rows to an HTML page and a CSV
// file. The names given to the fields here are the keys by which the report reads the answers
// back, so the two must change together. The report opens its page, asks, writes the page head,
// and then either ends with the sample headings or runs the query. Its loop holds the previous
// row's key, which decides both the gap between suppliers and which prices count as latest, so it
// relies on the query's sort order.
const TParamField Fields[] = {
    {FieldStatic, 10, 10, 180, 10, "Select Supplier (blank is all)", "", ""},
    {FieldCombo, 15, 20, 165, 60, "", "Supplier",
     "select distinct Supplier_Name from Supplier_Raw_Material order by Supplier_Name"},
    {FieldStatic, 10, 40, 180, 10, "and or Select Raw Material (blank is all)", "", ""},
    {FieldCombo, 15, 50, 165, 60, "", "RawMaterial",
     "select distinct Raw_Material_Name from Supplier_Raw_Material order by Raw_Material_Name"},
    {FieldCheck, 20, 70, 140, 10, "Most Recent Prices", "MostRecent", ""},
    {FieldCheck, 10, 90, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 40, 120, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 120, 60, 14, "&Cancel", "Cancel", ""},
};

// Same order as the nine cells written for each row in the loop; the spacer row's colspan also
// counts on nine.
const char* const Headings[] = {"Supplier Name",  "Price Date",       "Raw Name",
                                "Purchase Price", "Purchase Size",    "Units",
                                "Price Per Unit", "Ingredient Units", "Ingredient Price"};
const char* const SampleHeadings[] = {
    "Supplier Name", "Price Date",     "Raw Name", "Purchase Price",   "Purchase Size",
    "Units",         "Price Per Unit", "Archive",  "Ingredient Units", "Ingredient Price"};

// Closes the heading row but doesn't open it: for the first heading, the caller writes the table
// and TR tags beforehand.
void RepeatedHeading(TRawPage& page) {
    page.HeadingCells(Headings);
    page.Html("</TR>\n");
    page.CsvLineEnd();
}

// What the latest-prices filter compares with the row before.
struct TPriceKey {
    // The loop fills this by position, and a swap among these three strings would still compile.
    std::string Supplier, Date, Material;
    double Size = 0;
};

} // namespace

void Supplier_Raw_MaterialReport(HWND parent) {
    TRawPage page(parent, "Supplier Raw Material Price Report", "Supplier Raw Material Price Report");
    if (!page.Open("suprawprice", 'A'))
        return;
    LoadReportingCompany(page.Context, parent);
    if (!page.Ask(nullptr, 200, 140, Fields))
        return;

    std::string supplier = page.Text("Supplier"), material = page.Text("RawMaterial");
    bool mostRecent = page.Check("MostRecent") != 0;
    // Names are escaped because they are placed inside markup.
    std::string cell1 = supplier.empty() ? "<b> ALL Suppliers </b>"
                                         : "<b> Supplier : </b><br> " + HtmlEscaped(supplier.c_str());
    std::string cell2 = material.empty() ? "<b> ALL Raw Materials </b>"
                                         : "<b> Raw Material : </b><br> " + HtmlEscaped(material.c_str());
    page.Context.WriteHtmlHead(0, cell1.c_str(), cell2.c_str(), "",
                               "<b> Version No :</b><br> 3.01 22/05/2006");

    // The sample finishes the page here, before any query is run.
    if (page.Check("Sample")) {
        page.Html("<p align=center><font size=4 color=red><b>SAMPLE REPORT COLUMNS</b></font></p>\n");
        page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
        page.HeadingCells(SampleHeadings);
        page.Html("</TR>\n");
        page.CsvLineEnd();
        page.Finish();
        return;
    }
    page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    RepeatedHeading(page);

    TStatementPair prices;
    TSQLStatement& rows = *prices.Statement;
    // The date condition is always present, so each optional filter can simply be added with AND.
    TTextBuffer sql("SELECT Supplier_Name,Price_Date,Raw_Material_Name,Purchase_Price,Purchase_Size,Units,"
                    "Price_Per_Unit,Archive,Ingred_Price_Unit,Ingred_Units FROM Supplier_Raw_Material WHERE "
                    "Price_Date IS NOT NULL");
    if (!supplier.empty()) {
        sql += " AND Supplier_Name=";
        AppendSqlLiteral(sql, supplier.c_str());
    }
    if (!material.empty()) {
        sql += " AND Raw_Material_name=";
        AppendSqlLiteral(sql, material.c_str());
    }
    // The loop needs this order: suppliers together for the gap, and each material's newest date
    // first for the latest-prices filter.
    sql += " ORDER BY Supplier_Name,Raw_Material_Name,Price_Date DESC";
    RunLogged(parent, rows, sql.GetText());
    page.Context.Output(parent, "Processing data please stand by...");

    auto text = [&rows](const char* name) { return ColumnString(rows, name); };
    TPriceKey previous;
    // A failed query skips the loop, yet the closing tags are still written and the page finished.
    while (rows.Succeeded() && IsFetchedRow(rows.Fetch()) && page.Context.IsOutputWindowOpen()) {
        // Lets the user's click on the progress window be handled, so that the loop condition can
        // notice it closed.
        DispatchWaitingMessages();
        TPriceKey row{text("Supplier_Name"), text("Price_Date"), text("Raw_Material_Name"),
                      rows.GetDouble(rows.ColumnIndex("Purchase_Size"))};
        // The key starts out empty, so no gap precedes the first supplier.
        if (!previous.Supplier.empty() && !SameNoCase(previous.Supplier.c_str(), row.Supplier.c_str())) {
            page.Html("<tr bgcolor='#FFFFFF'>\n<td colspan=9></td>\n</tr>\n");
            page.CsvLineEnd();
        }
        // With the filter on, a row is kept when it starts a new supplier, material or size, or
        // shares the date of the row before. For one supplier, material and size dated 10 May, 10
        // May and 3 March, the first two are written and the third is dropped.
        bool written = !mostRecent || SameNoCase(row.Date.c_str(), previous.Date.c_str()) ||
                       !SameNoCase(row.Supplier.c_str(), previous.Supplier.c_str()) ||
                       !SameNoCase(row.Material.c_str(), previous.Material.c_str()) ||
                       row.Size != previous.Size;
        if (written) {
            TReportContext& out = page.Context;
            page.Html("<tr bgcolor='#EEEEEE'>\n");
            out.WriteFirstCell(row.Supplier.c_str(), "left");
            out.WriteNextCell(IsoToDisplayDate(row.Date.c_str()), "center");
            out.WriteNextCell(row.Material.c_str(), "left");
            out.WriteNextCell(FormatNumber(rows.GetDouble(rows.ColumnIndex("Purchase_Price")), "2"), "right");
            out.WriteNextCell(FormatNumber(row.Size, "2"), "right");
            out.WriteNextCell(text("Units").c_str(), "center");
            out.WriteNextCell(FormatNumber(rows.GetDouble(rows.ColumnIndex("Price_Per_Unit")), "4"), "right");
            out.WriteNextCell(text("Ingred_Units").c_str(), "center");
            out.WriteNextCell(FormatNumber(rows.GetDouble(rows.ColumnIndex("Ingred_Price_Unit")), "4"),
                              "right");
            page.Html("</tr>\n");
            page.CsvLineEnd();
            page.BreakIfFull(RepeatedHeading);
        }
        // Every row fetched counts towards the page, written or not.
        page.AddRow();
        // Set for dropped rows too, so the comparison is with the row last fetched, not the row
        // last written.
        previous = row;
    }
    rows.CloseCursor();
    page.Html("</table>\n</body>\n</html>\n");
    page.Finish();
}

} // namespace report
