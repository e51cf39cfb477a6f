// Raw material location: what each stock-controlled material has on hand at each place that holds it,
// with a total for a material kept in more than one place.
#include <string>

#include "htmltext.h"
#include "rawpage.h"
#include "rptutil.h"
#include "sqlstatement.h"

namespace report {

namespace {

// Writes an HTML page and a CSV file of stock quantities, one row for each material and place. An
// outer query lists the materials, a second one lists the places of the current material, and a
// third statement fetches the units and the quantity of the row being written. The three
// statements are separate because the outer two cursors stay open while the inner work runs. Row
// quantities add up into a total that WriteLocationTotalRow may write after the material's last
// place. The page is opened before the dialog is asked, and Finish ends both the sample and the
// full report.
const TParamField Fields[] = {
    {FieldStatic, 20, 10, 140, 10, "Select a Raw Material (Leave blank for all)", "", ""},
    {FieldCombo, 20, 20, 260, 60, "", "RawMaterial",
     "select distinct raw_material_name from Raw_Material_Location order by raw_material_name"},
    {FieldStatic, 20, 40, 140, 10, "Select a Location (Leave blank for all)", "", ""},
    {FieldCombo, 20, 50, 140, 60, "", "Location",
     "select distinct Location_Name from Raw_Material_Location order by Location_Name"},
    {FieldCheck, 20, 70, 140, 10, "Include Archive", "IncludeArchive", ""},
    {FieldCheck, 20, 100, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 20, 120, 60, 12, "&View", "View", ""},
    {FieldCancelButton, 100, 120, 60, 12, "&Cancel", "Cancel", ""},
};

// The order matches the five cells written in the row loop, and the total row spans the first four
// of them, so a new column has to be added in all three places.
const char* const Headings[] = {"Raw Material Name", "Raw Material No", "Location Name",
                                "Units of Measure in Store", "Qty On Hand"};

// Closes the heading row but does not open it: the first use below writes the opening TR tag
// itself. It is also the callback handed to CountRow.
void RepeatedHeading(TRawPage& page) {
    page.HeadingCells(Headings);
    page.Html("</TR>\n");
    page.CsvLineEnd();
}

} // namespace

// The total row of one material: its name across four columns and the total.
void WriteLocationTotalRow(TReportContext& context, const char* material, double total) {
    const int totals = 0x202BC;
    BufFPutS("<tr>\n", context.HtmlFile);
    std::string label = std::string("Total (") + material + ")";
    // Spanning four columns puts the total under the fifth heading, Qty On Hand.
    context.WriteFirstCell(label.c_str(), "left", totals, " colspan=4");
    context.WriteNextCell(FormatNumber(total, "2"), "right", totals);
    BufFPutS("</tr>\n", context.HtmlFile);
    BufFPutS("\n", context.CsvFile);
}

void RawMaterialLocation(HWND parent) {
    TRawPage page(parent, "Raw Material Location Report", "Raw Material Location Report");
    if (!page.Open("RAWMATLC", 'B'))
        return;
    LoadReportingCompany(page.Context, parent);
    if (!page.Ask(nullptr, 300, 140, Fields))
        return;

    // An empty choice means no restriction: the head then says All and the matching condition is
    // left out of the SQL.
    std::string material = page.Text("RawMaterial");
    std::string location = page.Text("Location");
    bool includeArchive = page.Check("IncludeArchive") != 0;
    std::string cell1 =
        "<b>Raw Material:</b><br>" + (material.empty() ? std::string("All") : HtmlEscaped(material.c_str()));
    std::string cell2 =
        "<b>Location:</b><br>" + (location.empty() ? std::string("All") : HtmlEscaped(location.c_str())) +
        (includeArchive ? "<br>Archive Records Included" : "<br>Archive Records Not Included");
    std::string cell3 = std::string("<b>Report Time</b><br>") + RawReportTime();
    page.Context.WriteHtmlHead(0, cell1.c_str(), cell2.c_str(), cell3.c_str(),
                               "<b> Version No :</b><br>3.10 27/04/2006");
    page.Html("<TABLE WIDTH='100%'>\n");

    // The sample ends here, before the stock queries run, so it has to close the table and finish
    // the page itself.
    if (page.Check("Sample")) {
        page.Html("<p align=center><font size=4 color=red><b>SAMPLE REPORT COLUMNS</b></font></p>\n");
        page.Html("<TR class='heading'>\n");
        page.HeadingCells(Headings);
        page.Html("</TR>\n");
        page.CsvLineEnd();
        page.Html("</TABLE>\n</body>\n</html>\n");
        page.Finish();
        return;
    }
    page.Html("<TR class='heading'>\n");
    RepeatedHeading(page);

    TStatementPair materials, locations, figures;
    page.Context.Output(parent, "Processing report data...");
    // The not-null test gives the statement its where, so each condition added below can simply
    // start with "and".
    TTextBuffer sql("select Raw_Material_Name from Raw where Raw_Material_Name is not null");
    if (!material.empty()) {
        sql += " and Raw_Material_Name=";
        AppendSqlLiteral(sql, material.c_str());
    }
    // A material whose Archive is NULL counts as not archived and stays in the list.
    if (!includeArchive)
        sql += " and (Archive='No' or Archive IS NULL)";
    sql += (" and " + StockKeptCondition("No_Stock_Control") + " order by Raw_Material_Name").c_str();

    TSQLStatement& list = *materials.Statement;
    TSQLStatement& places = *locations.Statement;
    TSQLStatement& figure = *figures.Statement;
    RunLogged(parent, list, sql.GetText());
    while (list.Succeeded() && IsFetchedRow(list.Fetch())) {
        int length = 0;
        std::string name = list.ColumnText(0, &length);
        long number = GetRawMaterialNo(name.c_str());
        // The total and the row count start again for each material.
        double materialTotal = 0;
        int rowsWritten = 0;

        TTextBuffer where("select Location_Name from Raw_Material_Location where Raw_Material_Name=");
        AppendSqlLiteral(where, name.c_str());
        // The outer query does not know the chosen location, so a material not held there still
        // comes through the loop but gets no row and no total.
        if (!location.empty()) {
            where += " and Location_Name=";
            AppendSqlLiteral(where, location.c_str());
        }
        where += " ORDER BY Location_Name";
        RunLogged(parent, places, where.GetText());
        while (places.Succeeded() && IsFetchedRow(places.Fetch())) {
            std::string place = places.ColumnText(0, &length);
            TTextBuffer unitsSql("select Units from raw where Raw_Material_Name=");
            AppendSqlLiteral(unitsSql, name.c_str());
            TTextBuffer units;
            // The units query and HeldAtLocation share one statement, so they have to run one
            // after the other.
            QueryText(parent, figure, unitsSql.GetText(), units);
            double onHand = HeldAtLocation(parent, figure, name, place);
            materialTotal += onHand;

            TReportContext& out = page.Context;
            page.Html("<tr bgcolor='#EEEEEE'>\n");
            out.WriteFirstCell(name.c_str(), "left");
            out.WriteNextCell(FormatNumber(static_cast<double>(number), ""), "center");
            out.WriteNextCell(place.c_str(), "left");
            out.WriteNextCell(units.GetText(), "center");
            out.WriteNextCell(FormatNumber(onHand, "2"), "right");
            page.Html("</tr>\n");
            page.CsvLineEnd();
            ++rowsWritten;
            // Counted after the row is closed, so that a repeated heading falls between two rows
            // and not inside one.
            page.CountRow(RepeatedHeading);
        }
        // The same statement runs again for the next material, so its cursor is closed first.
        places.CloseCursor();
        // Quantities of 5 and 7.5 in two places give a total of 12.5. A single place gets no total
        // row, and neither does a sum of zero or less.
        if (materialTotal > 0 && rowsWritten > 1)
            WriteLocationTotalRow(page.Context, name.c_str(), materialTotal);
    }
    list.CloseCursor();
    page.Html("</table>\n</body>\n</html>\n");
    page.Finish();
}

} // namespace report
