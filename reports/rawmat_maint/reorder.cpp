// Raw material reorder: stock on hand against the reorder level with what is ordered, in transit,
// delivered and undelivered, and under each material what each of its locations holds.
#include <string>

#include "htmltext.h"
#include "rawpage.h"
#include "rptutil.h"
#include "sqlstatement.h"

namespace report {

namespace {

// Reports the stock position of each raw material whose stock is kept, to the page and the CSV
// file. An outer query yields the materials with their reorder level and quantity ordered; for
// each one, single-figure queries fetch what was received, drawn, sold, delivered and is in
// transit, and on hand and undelivered are worked out from them. A second cursor then walks the
// material's locations. Three statements are needed because the outer cursor stays open while the
// location cursor runs, and figures are read under both.
const TParamField Fields[] = {
    {FieldStatic, 20, 10, 160, 10, "Select a Raw Material Name (Leave blank for all):", "", ""},
    {FieldCombo, 20, 20, 260, 60, "", "RawMaterial",
     "select raw_material_name from raw order by raw_material_name"},
    {FieldCheck, 20, 50, 140, 10, "Include Archive", "IncludeArchive", ""},
    {FieldCheck, 20, 80, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 20, 100, 70, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 100, 70, 14, "&Cancel", "Cancel", ""},
};

const char* const Headings[] = {"Raw Material Name", "Location",      "Qty On Hand",     "Total Qty Ordered",
                                "Qty In Transit",    "Qty Delivered", "Qty Undelivered", "Reorder"};

// Closes the heading row without opening it, so the caller must have written the opening TR.
// CountRow takes this function too, to write the headings again after a page break.
void RepeatedHeading(TRawPage& page) {
    page.HeadingCells(Headings);
    page.Html("</TR>\n");
    page.CsvLineEnd();
}

// The three pieces are joined as they stand: `before` has to end at the comparison with the name,
// and `after` starts with a space or is empty. A failed query comes back as 0, so it shows as a
// zero figure and the run goes on.
double MaterialFigure(TRawPage& page, TSQLStatement& statement, const char* before, const char* name,
                      const char* after) {
    TTextBuffer sql(before);
    AppendSqlLiteral(sql, name);
    sql += after;
    return QueryFigure(page.Parent, statement, sql.GetText());
}

} // namespace

// An early return leaves open files to the page's destructor. Once the dialog is accepted, both
// ways out end in Finish, which closes the files and shows the page.
void RawMaterialReorder(HWND parent) {
    TRawPage page(parent, "Raw Material Reorder Report", "Raw Material Reorder Report");
    if (!page.Open("RAWREORD", 'B'))
        return;
    LoadReportingCompany(page.Context, parent);
    if (!page.Ask(nullptr, 300, 130, Fields))
        return;

    std::string material = page.Text("RawMaterial");
    bool includeArchive = page.Check("IncludeArchive") != 0;
    std::string cell1 =
        "<b>Raw Material:</b><br>" + (material.empty() ? std::string("All") : HtmlEscaped(material.c_str()));
    const char* cell2 = includeArchive ? "<b> Archive : </b><br> Includes Archive Records"
                                       : "<b> Archive : </b><br> Excludes Archive Records";
    std::string cell3 = std::string("<b>Report Time</b><br>") + RawReportTime();
    page.Context.WriteHtmlHead(0, cell1.c_str(), cell2, cell3.c_str(),
                               "<b> Version No :</b><br>3.08 24/02/2006");
    page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    RepeatedHeading(page);

    // A sample ends before the materials query is run, but still needs Finish for the page to
    // open.
    if (page.Check("Sample")) {
        page.Html("<p align=center><font size=4 color=red><b>SAMPLE REPORT COLUMNS</b></font></p>\n");
        page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
        page.HeadingCells(Headings);
        page.Html("</TR></table>\n</body>\n</html>\n");
        page.Finish();
        return;
    }

    TStatementPair materials, figures, locations;
    // What was ordered counts the purchase orders only, as the stock on hand report counts them: a stock
    // take's pseudo order is no order the undelivered quantity could wait for.
    TTextBuffer sql(
        "select r.Raw_Material_Name, r.Reorder_Level, (select isnull(isnull(sum(rmo.Qty_Ordered),0),0) "
        "from Raw_Material_Order as rmo where rmo.Raw_Material_Name=r.Raw_Material_Name and ");
    // The condition belongs inside the subquery, hence the rmo alias. A material without purchase
    // orders sums to null there, which isnull turns into 0.
    sql += PurchaseOrderCondition("rmo.Supplier_Name").c_str();
    sql += ") as Total_Qty_Ordered from Raw as r where r.Raw_Material_Name is not null";
    if (!material.empty()) {
        sql += " and r.Raw_Material_Name=";
        AppendSqlLiteral(sql, material.c_str());
    }
    // A null Archive counts as not archived; a test for 'No' alone would drop those materials,
    // since a comparison with null is never true.
    if (!includeArchive)
        sql += " and (r.Archive='No' or r.Archive IS NULL)";
    sql += (" and " + StockKeptCondition("r.No_Stock_Control") + " order by r.Raw_Material_Name").c_str();
    TSQLStatement& list = *materials.Statement;
    TSQLStatement& figure = *figures.Statement;
    TSQLStatement& places = *locations.Statement;
    // The result is not tested here because the loop asks Succeeded itself; after a failure the
    // page is finished with headings and no rows.
    RunLogged(parent, list, sql.GetText());
    page.Context.Output(parent, "Processing data ...");

    const int bold = 0x202BC;
    while (list.Succeeded() && IsFetchedRow(list.Fetch())) {
        int length = 0;
        // The query's "is not null" condition matters here: the text goes straight into a
        // std::string, which must not be built from a null pointer.
        std::string name = list.ColumnText(list.ColumnIndex("Raw_Material_Name"), &length);
        const char* n = name.c_str();
        double reorderLevel = list.GetDouble(list.ColumnIndex("Reorder_Level"));
        double ordered = list.GetDouble(list.ColumnIndex("Total_Qty_Ordered"));
        // Every receipt but production's (its draws come in below); one without a supplier too.  A
        // container's rows before its count are in the count.
        const std::string held =
            "select sum(Qty_Received) from " + HeldLedger(name) + " where Raw_Material_Name=";
        double received = MaterialFigure(page, figure, held.c_str(), n,
                                         " AND (Supplier IS NULL OR Supplier NOT LIKE 'PRODUCT%')");
        double inTransit = MaterialFigure(
            page, figure, "select sum(Qty_In_Transit) from Raw_Mat_In_Transit where Raw_Material_Name=", n,
            (" and " + InTransitCondition()).c_str());
        // Deliveries count only into the plant's receiving store, against a purchase order.
        const std::string deliveries = " AND Location_Name = 'KESTRAVON' AND " +
                                       DeliveryCondition("Supplier") + " AND Reference_Number <> ''";
        // Summed from the whole ledger, not from HeldLedger: a delivery stays delivered even when
        // a later count of its container stands for its stock.
        double delivered = MaterialFigure(
            page, figure, "select sum(Qty_Received) from Raw_Material_Received where Raw_Material_Name=", n,
            deliveries.c_str());
        // `received` leaves out every supplier beginning with PRODUCT, and this takes back the
        // estimator's rows alone, so no row is counted twice.
        double estimator =
            MaterialFigure(page, figure, held.c_str(), n, " AND SUPPLIER LIKE 'PRODUCT ESTIMATOR%'");
        // A sale is its docket line, not a ledger row: on hand is what the ledger holds less what was sold.
        double sold = MaterialFigure(
            page, figure, "SELECT sum(Qty_Delivered) FROM Raw_Material_Invoice WHERE Raw_Material_Name = ", n,
            "");
        // The estimator's sum is added, so a draw lowers the stock only as a negative quantity:
        // 500 received, -120 drawn and 30 sold give 350.
        double onHand = received + estimator - sold;

        TReportContext& out = page.Context;
        page.Html("<tr>\n");
        out.WriteFirstCell(n, "left");
        out.WriteNextCell("All", "left");
        out.WriteNextCell(FormatNumber(onHand, "2"), "right");
        out.WriteNextCell(FormatNumber(ordered, "2"), "right");
        out.WriteNextCell(FormatNumber(inTransit, "2"), "right");
        out.WriteNextCell(FormatNumber(delivered, "2"), "right");
        // With 1000 ordered and 640 delivered this is 360. It is not held at zero: 1100 delivered
        // against 1000 gives -100.
        out.WriteNextCell(FormatNumber(ordered - delivered, "2"), "right");
        out.WriteNextCell(FormatNumber(reorderLevel, "2"), "right");
        page.Html("</tr>\n");
        page.CsvLineEnd();

        // Archived locations are left out, so the location lines need not add up to the material's
        // "All" line.
        TTextBuffer where("select Location_Name from Raw_Material_Location where Raw_Material_Name=");
        AppendSqlLiteral(where, n);
        where += " and (Archive='No' or Archive IS NULL)";
        RunLogged(parent, places, where.GetText());
        while (places.Succeeded() && IsFetchedRow(places.Fetch())) {
            std::string place = places.ColumnText(0, &length);
            // `figure` is free again once the material's own figures are read; `places` cannot be
            // used, as its cursor is still open.
            double atPlace = HeldAtLocation(parent, figure, name, place);
            page.Html("<tr>\n");
            out.WriteFirstCell("", "left", bold);
            out.WriteNextCell(place.c_str(), "left", bold);
            out.WriteNextCell(FormatNumber(atPlace, "2"), "right", bold);
            // Five blanks after the empty name, the place and its quantity fill the row to the
            // eight heading columns.
            for (int i = 0; i < 5; ++i)
                out.WriteNextCell("", "left", bold);
            page.Html("</tr>\n");
            page.CsvLineEnd();
        }
        // Closed here because the next material runs a new query on the same statement.
        places.CloseCursor();
        // Counts once per material, after its location rows, so a page break falls between
        // materials and never separates a material from its locations.
        page.CountRow(RepeatedHeading);
    }
    list.CloseCursor();
    page.Html("</table>\n</body>\n</html>\n");
    page.Finish();
}

} // namespace report
