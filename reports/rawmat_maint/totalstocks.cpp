// Raw material stock on hand: every stock-controlled material with what was ordered, received, used by
// production, sold and adjusted by stock takes, what is on hand, and its value at the latest price.
#include <string>

#include "htmltext.h"
#include "rawpage.h"
#include "rptutil.h"
#include "sqlstatement.h"

namespace report {

namespace {

// The names in the sixth position are the keys that page.Text and page.Check use after the dialog
// closes, so renaming RawMaterial, IncludeArchive, ShowBatchCodes or Sample here means changing
// the matching lookup below. The combo's list comes from its own select on raw, without the
// archive and stock-control filters that the report applies later.
const TParamField Fields[] = {
    {FieldStatic, 10, 10, 180, 10, "Select Raw Material (Leave blank for ALL Raw Materials)", "", ""},
    {FieldCombo, 15, 20, 240, 60, "", "RawMaterial",
     "select raw_material_name from raw order by raw_material_name"},
    {FieldCheck, 20, 45, 140, 10, "Include Archive", "IncludeArchive", ""},
    {FieldCheck, 20, 55, 190, 10, "Show Internal Batch Codes of still in stock", "ShowBatchCodes", ""},
    {FieldCheck, 10, 100, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 40, 120, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 120, 60, 14, "&Cancel", "Cancel", ""},
};

// The order here is the column order: the cells written for each material and for the totals row
// must follow it one for one, ten in all.
const char* const Headings[] = {"Raw Material",     "Units of Measure in all Columns",
                                "Qty Ordered ",     "Qty Received ",
                                "Qty Outstanding ", "Qty Used ",
                                "Qty Sold ",        "Qty Stock take Adjustments",
                                "Qty On Hand ",     "Total Price"};

// Shared by the sample page and the real table, and also handed to CountRow as a function, so its
// signature has to stay as it is.
void HeadingRow(TRawPage& page) {
    page.Html("<tr class='heading'>\n");
    page.HeadingCells(Headings);
    page.Html("</tr>\n");
    page.CsvLineEnd();
}

// One figure of the material: the statement's pieces around the material's name.
double Figure(TRawPage& page, TSQLStatement& statement, const char* before, const char* name,
              const char* after) {
    // The name is joined in as a literal straight after before, so before must end where a value
    // is expected, and after must be empty or begin with a space. Both are copied into sql during
    // the call, which is why callers can pass c_str() of a temporary string.
    TTextBuffer sql(before);
    AppendSqlLiteral(sql, name);
    sql += after;
    return QueryFigure(page.Parent, statement, sql.GetText());
}

} // namespace

void RawMaterialTotalStocks(HWND parent) {
    TRawPage page(parent, "Raw Material Stock On Hand Report", "Raw Material Stock On Hand Report");
    // Nothing has been queried or written yet, so a failed Open, like an abandoned Ask below, can
    // simply return without Finish.
    if (!page.Open("TOTSTOCK", 'A'))
        return;
    // Two statements are needed because the material list stays open as a cursor while the figures
    // for its current row are queried. Running those on the same statement would lose the place in
    // the list.
    TStatementPair materials, figures;
    LoadReportingCompany(page.Context, parent);
    if (!page.Ask("Version No :3.13 28/02/2007", 260, 160, Fields))
        return;

    std::string material = page.Text("RawMaterial");
    bool includeArchive = page.Check("IncludeArchive") != 0;
    bool batchCodes = page.Check("ShowBatchCodes") != 0;
    // The material name is escaped because it is joined to markup.
    std::string cell1 = material.empty() ? "<b> ALL Raw Materials </b>"
                                         : "<b> Raw Material : </b><br> " + HtmlEscaped(material.c_str());
    const char* cell2 = includeArchive ? "<b> Archive : </b><br> Includes Archive Records"
                                       : "<b> Archive : </b><br> Excludes Archive Records";
    std::string cell3 = std::string("<b>Report Time</b><br>") + RawReportTime();
    page.Context.Output(parent, "Processing query...");
    page.Context.WriteHtmlHead(0, cell1.c_str(), cell2, cell3.c_str(), "<b> Version No :3.13 28/02/2007");

    // A sample stops after the headings, before any material is read. The page head is already
    // written by now, so this path has to call Finish itself.
    if (page.Check("Sample")) {
        page.Html("<p align=center><font size=4 color=red><b>SAMPLE REPORT COLUMNS</b></font></p>\n");
        page.Html("<table border=0 width='100%'>\n");
        HeadingRow(page);
        page.Html("</body>\n</html>\n");
        page.Finish();
        return;
    }
    page.Html("<table border=0 width='100%'>\n");
    HeadingRow(page);

    // The IS NOT NULL test also gives the statement a WHERE that is present whatever was chosen,
    // so each optional filter can start with AND.
    TTextBuffer sql("select Raw_Material_Name,Units from raw WHERE Raw_Material_Name IS NOT NULL");
    if (!material.empty()) {
        sql += " AND Raw_Material_Name=";
        AppendSqlLiteral(sql, material.c_str());
    }
    // The brackets matter: AND binds tighter than OR, so without them a material with a null
    // Archive would get past the name filter.
    if (!includeArchive)
        sql += " AND (Archive='No' or Archive IS NULL)";
    sql += (" and " + StockKeptCondition("No_Stock_Control") + " order by raw_material_name").c_str();

    double totalOnHand = 0, totalPrice = 0;
    TSQLStatement& list = *materials.Statement;
    TSQLStatement& figure = *figures.Statement;
    RunLogged(parent, list, sql.GetText());
    // If the list query fails the loop is skipped, and the totals row below is still printed with
    // zeros.
    while (list.Succeeded() && IsFetchedRow(list.Fetch())) {
        int length = 0;
        // Copied into a string because n points into it and is used by every query and cell of
        // this pass.
        std::string name = list.ColumnText(list.ColumnIndex("Raw_Material_Name"), &length);
        std::string units = list.ColumnText(list.ColumnIndex("Units"), &length);
        const char* n = name.c_str();
        double ordered = Figure(page, figure,
                                "select sum(qty_ordered) from raw_material_order where raw_material_name=", n,
                                (" AND " + PurchaseOrderCondition("Supplier_Name")).c_str());
        const char* received =
            "SELECT sum(Qty_Received) FROM Raw_Material_Received WHERE Raw_Material_Name = ";
        // The ledger holds receipts, draws and counts; a sale is its docket line, taken off on hand here
        // as every other stock figure takes it.
        const std::string held =
            "SELECT sum(Qty_Received) FROM " + HeldLedger(name) + " WHERE Raw_Material_Name = ";
        double ledger = Figure(page, figure, held.c_str(), n, "");
        // What the counts changed: a container's count less what its rows before the count held.
        const std::string countedBefore =
            "SELECT sum(Qty_Received) FROM " + HeldLedger(name, false) + " WHERE Raw_Material_Name = ";
        // Counts adding up to 47 against earlier rows adding up to 50 give -3. This is for display
        // only and does not enter the on hand figure.
        double adjusted =
            Figure(page, figure, held.c_str(), n, (" AND " + StockTakeCondition("Supplier")).c_str()) -
            Figure(page, figure, countedBefore.c_str(), n,
                   (" AND " + NotStockTakeCondition("Supplier")).c_str());
        // The pattern also takes supplier texts that continue after PRODUCT ESTIMATOR. The sum is
        // printed with the sign the rows carry.
        double used = Figure(page, figure, received, n, " AND SUPPLIER LIKE 'PRODUCT ESTIMATOR%'");
        // What came in against the orders: the ledger's deliveries, as every purchase total counts them.
        double purchased =
            Figure(page, figure, received, n, (" AND " + DeliveryCondition("Supplier")).c_str());
        double sold =
            Figure(page, figure,
                   "SELECT sum(Qty_Delivered) FROM Raw_Material_Invoice WHERE Raw_Material_Name = ", n, "");
        // Declared inside the loop so that one material's batch code cannot carry over to the
        // next.
        TTextBuffer batch;
        if (batchCodes) {
            TTextBuffer batchSql(
                "select TOP 1 Internal_Batch_Code from Raw_Material_Received WHERE Raw_Material_name=");
            AppendSqlLiteral(batchSql, n);
            // A receipt stored without a supplier is a delivery, as every stock figure counts it: '<>' is
            // never true of a null, and its batch would give way to an older one.
            batchSql +=
                " AND (Supplier IS NULL OR (Supplier <> 'PRODUCT ESTIMATOR' AND Supplier <> 'STOCKTAKE' "
                "AND Supplier <> 'INITIAL STOCKTAKE')) ORDER BY Received_Date DESC";
            QueryText(parent, figure, batchSql.GetText(), batch);
        }
        double price =
            Figure(page, figure,
                   "select TOP 1 Price_Per_Unit from Supplier_Raw_Material WHERE Raw_Material_Name = ", n,
                   " order by Price_Date DESC");
        // Counts and draws are already in the ledger sum, so subtracting used or adding adjusted
        // here would count them twice. With a ledger of 120, 30 sold and a price of 2.50, on hand
        // is 90 and the total is 225.
        double onHand = ledger - sold;
        double total = price * onHand;

        TReportContext& out = page.Context;
        page.Html("<tr>\n");
        out.WriteFirstCell(n, "left");
        out.WriteNextCell(units.c_str(), "center");
        out.WriteNextCell(FormatNumber(ordered, "2"), "right");
        if (batchCodes) {
            // Passed as THtml because the cell carries its own markup, so the batch code, being
            // data, is escaped first.
            std::string cell = std::string(FormatNumber(ledger, "2")) +
                               "<br><font color=blue> Last Internal Batch Code:<br>" +
                               HtmlEscaped(batch.GetText()) + "</font>";
            out.WriteNextCell(THtml(cell.c_str()), "right");
        } else {
            out.WriteNextCell(FormatNumber(ledger, "2"), "right");
        }
        // Outstanding is measured against purchased, not the ledger sum in the column before,
        // which also moves with draws and counts. Ordered 100 with 60 delivered shows 40, and an
        // over-delivery shows a negative. With nothing ordered the cell is blank.
        out.WriteNextCell(ordered > 0 ? FormatNumber(ordered - purchased, "2") : "", "right");
        out.WriteNextCell(FormatNumber(used, "2"), "right");
        out.WriteNextCell(FormatNumber(sold, "2"), "right");
        out.WriteNextCell(FormatNumber(adjusted, "2"), "right");
        out.WriteNextCell(FormatNumber(onHand, "2"), "right");
        out.WriteNextCell(FormatNumber(total, "2"), "right");
        page.Html("</tr>\n");
        page.CsvLineEnd();
        // The unrounded values are added, so a grand total can differ slightly from the sum of the
        // printed figures.
        totalOnHand += onHand;
        totalPrice += total;
        page.CountRow(HeadingRow);
    }
    list.CloseCursor();

    const int totals = 0x202BC;
    page.Html("<tr>\n");
    page.Context.WriteFirstCell("Grand Totals", "left", totals);
    // Seven blanks after the label put the two totals under Qty On Hand and Total Price: 1 + 7 + 2
    // makes the ten columns. A column added to Headings changes this count.
    for (int i = 0; i < 7; ++i)
        page.Context.WriteNextCell("", "left", totals);
    page.Context.WriteNextCell(FormatNumber(totalOnHand, "2"), "right", totals);
    page.Context.WriteNextCell(FormatNumber(totalPrice, "2"), "right", totals);
    page.Html("</tr>\n");
    page.Html("</table>\n<br>\n<table>\n"
              "<tr><td><b>Notes:</b> 1. Total Price column is calculated based on the latest Supplier Price "
              "Records</td></tr>\n</table>\n</body>\n</html>\n");
    page.Finish();
}

} // namespace report
