// The sections of the production report that follow a run or the run table: a run's raw materials and
// production expenses, its quality control records and pallets, and the totals of all printed runs.
#include <algorithm>
#include <string>
#include <vector>

#include "asciitext.h"
#include "buffile.h"
#include "planning/plansql.h"
#include "planning/productionreport.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

namespace {

// Writes the parts of the production report that stand below a run or below the run table. A
// section ends the table before it, opens its own, writes a title, then turns the rows of a query
// into cells and, except for quality control, closes with a Grand Total row. The sections share
// one sheet: the queries of a run go through Inner, because the run table's cursor is still open
// on Outer, while the closing lists walk Outer and fetch sums through Inner. Inner holds one query
// at a time, so its cursor is closed before the next query runs.
const char* const RowOpen = "<tr bgcolor='#EEEEEE'>\n";
const char* const PageBreakRow = "<tr><td STYLE='page-break-after:always;'></td></tr>\n";
// Starts by closing a table, so it relies on one being open. This is what lets a section leave its
// last table open for the next section to end.
const char* const NewTable = "</TABLE><BR><TABLE WIDTH='100%'>\n";

// Writes to the HTML file only, so markup passed here never reaches the CSV file.
void Put(TProductionSheet& sheet, const char* html) {
    BufFPutS(html, sheet.Page->HtmlFile);
}

// Ends the row in both outputs. Without the line break in the CSV file, the next row's cells would
// run on in the same CSV line.
void EndRow(TProductionSheet& sheet) {
    Put(sheet, "</tr>\n");
    BufFPutS("\n", sheet.Page->CsvFile);
}

void TitleRow(TProductionSheet& sheet, const char* title, int flags, const char* attributes) {
    Put(sheet, "<TR class='heading'>\n");
    sheet.Page->WriteFirstCell(title, "center", flags, attributes);
    Put(sheet, "</TR>\n");
    BufFPutS("\n", sheet.Page->CsvFile);
}

// The first cell goes through WriteFirstCell and the others through WriteNextCell, the same split
// the data rows use. The order of the headings must therefore match the order in which the caller
// writes its cells.
void HeadingRow(TProductionSheet& sheet, const std::vector<const char*>& headings, int flags = CellBalance) {
    Put(sheet, "<TR class='heading'>\n");
    bool first = true;
    for (const char* heading : headings) {
        if (first)
            sheet.Page->WriteFirstCell(heading, "center", flags);
        else
            sheet.Page->WriteNextCell(heading, "center", flags);
        first = false;
    }
    Put(sheet, "</TR>\n");
    BufFPutS("\n", sheet.Page->CsvFile);
}

// A list that breaks its page after every 36 rows, repeating its column headings.
class TBreakingList {
public:
    // Writes the headings at once, so the object has to be created after the section's title row
    // and before its first data row. It keeps a reference to the sheet and the heading pointers,
    // not copies of the texts; the callers pass string literals, which outlive it.
    TBreakingList(TProductionSheet& sheet, std::vector<const char*> headings)
        : sheet_(sheet), headings_(std::move(headings)) {
        HeadingRow(sheet_, headings_);
    }
    // To be called once after each finished row, so that a break falls between rows. The break and
    // the repeated headings are written at once, even if that row turns out to be the last; the
    // Grand Total then stands under fresh headings.
    void RowWritten() {
        if (counter_ > RowsBeforeBreak) {
            Put(sheet_, PageBreakRow);
            HeadingRow(sheet_, headings_);
            counter_ = 0;
        }
        ++counter_;
    }

private:
    TProductionSheet& sheet_;
    std::vector<const char*> headings_;
    int counter_ = 0;
};

// The next row of a list that watches the progress window: false when there is none or the window was
// closed.
bool NextWatchedRow(TProductionSheet& sheet, TSQLStatement& statement, bool ran) {
    // The order of the tests matters: a query that did not run is never fetched from. The window
    // is checked after the fetch, so a row fetched once the window is closed is dropped, and the
    // caller's totals cover just the rows already written.
    if (!ran || !statement.Succeeded() || !IsFetchedRow(statement.Fetch()) ||
        !sheet.Page->IsOutputWindowOpen())
        return false;
    // Keeps the program's windows responding during a long list. A close request handled here
    // takes effect at the next call, after the current row has been written.
    DispatchWaitingMessages();
    return true;
}

std::string Text(TSQLStatement& statement, const char* column) {
    return ColumnString(statement, column);
}

// Used for quantities and test results as well as for money; all of them get the same number
// format and right alignment.
void Money(TProductionSheet& sheet, double value, int flags = 0) {
    sheet.Page->WriteNextCell(FormatNumber(value, "2"), "right", flags);
}

// Lists expenses from a query that must supply Expense_Description, Expense_Cost, Units and
// Total_Units. The caller chooses the statement: Inner for a single run, Outer for the closing
// list. An empty query text is allowed and gives the headings and a Grand Total of zero.
void WriteExpenseList(TProductionSheet& sheet, TSQLStatement& statement, const std::string& sql,
                      bool breaks) {
    std::vector<const char*> headings = {"Expense Description"};
    // The cost column is optional, and the same test is repeated for the data rows and the total
    // row. All three must agree or the cells shift under the wrong headings.
    if (sheet.Costs)
        headings.push_back("Expense Cost");
    headings.push_back("Units");
    headings.push_back("Total Units");
    TBreakingList list(sheet, headings);
    double costTotal = 0, unitsTotal = 0;
    bool ran = !sql.empty() && RunLogged(sheet.Parent, statement, sql.c_str());
    while (NextWatchedRow(sheet, statement, ran)) {
        double cost = statement.GetDoubleByName("Expense_Cost");
        double units = statement.GetDoubleByName("Total_Units");
        Put(sheet, RowOpen);
        sheet.Page->WriteFirstCell(Text(statement, "Expense_Description").c_str(), "center");
        if (sheet.Costs)
            Money(sheet, cost);
        sheet.Page->WriteNextCell(Text(statement, "Units").c_str(), "center");
        Money(sheet, units);
        EndRow(sheet);
        // Costs are added up even when the column is hidden; only the output depends on the Costs
        // choice.
        costTotal += cost;
        unitsTotal += units;
        if (breaks)
            list.RowWritten();
    }
    statement.CloseCursor();
    Put(sheet, RowOpen);
    sheet.Page->WriteFirstCell("Grand Total", "left", CellBalanceLarge);
    if (sheet.Costs)
        Money(sheet, costTotal, CellBalanceLarge);
    // Holds the place of the Units column, so that the units total lands under "Total Units".
    sheet.Page->WriteNextCell("", "left", CellBalanceLarge);
    Money(sheet, unitsTotal, CellBalanceLarge);
    EndRow(sheet);
}

// The printed runs' raw materials of a table by name, each with its sums over those runs.
void WriteRawTotals(TProductionSheet& sheet, const char* table, const std::string& runList,
                    const char* quantity, const char* cost) {
    std::vector<const char*> headings = {"Raw Material Name", "Raw Material No", "Units of Measure",
                                         quantity};
    if (sheet.Costs)
        headings.push_back(cost);
    HeadingRow(sheet, headings);
    double qtyTotal = 0, costTotal = 0;
    // With no printed runs there is no filter, and the query would otherwise take in the whole
    // table. The sums below also need the filter's "where", since they add their own condition
    // with "and".
    if (!runList.empty()) {
        std::string sql = std::string("SELECT distinct Raw_Material_Name,Qty_Units from ") + table + " " +
                          runList + " ORDER BY Raw_Material_Name,Qty_Units";
        TSQLStatement& outer = *sheet.Outer;
        bool ran = RunLogged(sheet.Parent, outer, sql.c_str());
        // The units of the current material already listed: a unit stored in other letters by another
        // run ("KG" beside "kg") is the same unit, and its row would show the material's sums again.
        std::string listedName;
        std::vector<std::string> listedUnits;
        while (NextWatchedRow(sheet, outer, ran)) {
            std::string name = Text(outer, "Raw_Material_Name");
            std::string units = Text(outer, "Qty_Units");
            // The query sorts by name, so the rows of one material follow each other and the list
            // of units can start afresh when the name changes.
            if (name != listedName) {
                listedName = name;
                listedUnits.clear();
            }
            // The sums are selected by name alone. For a material stored with "KG" and "kg", the
            // first row shows the sum over both spellings; a second row would repeat that amount
            // and add it to the Grand Total again.
            if (std::any_of(listedUnits.begin(), listedUnits.end(),
                            [&](const std::string& seen) { return SameNoCase(seen, units); }))
                continue;
            listedUnits.push_back(units);
            Put(sheet, RowOpen);
            sheet.Page->WriteFirstCell(name.c_str(), "left");
            sheet.Page->WriteNextCell(FormatNumber(GetRawMaterialNo(name.c_str()), ""), "center");
            sheet.Page->WriteNextCell(units.c_str(), "center");
            // Adds the name condition behind the run filter. The filter's brackets make the
            // condition apply to all listed runs; without them an "or" between runs would tie it
            // to the last run alone.
            std::string sums = std::string("SELECT sum(Qty_Used) as Qty_Used,sum(Cost) as Cost FROM ") +
                               table + " " + runList + " and Raw_Material_Name=" + SqlText(name);
            // Set anew for each material, so a sum that cannot be read prints as zero and not as
            // the previous material's amount.
            double qty = 0, money = 0;
            // The sums need their own statement, because the outer cursor is still in the middle
            // of the list of materials.
            TSQLStatement& inner = *sheet.Inner;
            if (RunLogged(sheet.Parent, inner, sums.c_str()) && IsFetchedRow(inner.Fetch())) {
                qty = inner.GetDoubleByName("Qty_Used");
                money = inner.GetDoubleByName("Cost");
            }
            inner.CloseCursor();
            Money(sheet, qty);
            if (sheet.Costs)
                Money(sheet, money);
            EndRow(sheet);
            qtyTotal += qty;
            costTotal += money;
        }
        outer.CloseCursor();
    }
    Put(sheet, RowOpen);
    sheet.Page->WriteFirstCell("Grand Total", "left", CellBalanceLarge);
    sheet.Page->WriteNextCell("", "left", CellBalanceLarge);
    sheet.Page->WriteNextCell("", "left", CellBalanceLarge);
    Money(sheet, qtyTotal, CellBalanceLarge);
    if (sheet.Costs)
        Money(sheet, costTotal, CellBalanceLarge);
    EndRow(sheet);
}

// Gives 0 when the query fails as well as when nothing matches, so callers treat both as no
// records. It uses Inner and closes it, and so must not be called while another list is reading
// from Inner.
long CountOf(TProductionSheet& sheet, const std::string& sql) {
    TSQLStatement& statement = *sheet.Inner;
    long count = 0;
    if (RunLogged(sheet.Parent, statement, sql.c_str()) && IsFetchedRow(statement.Fetch()))
        count = statement.GetLong(0);
    statement.CloseCursor();
    return count;
}

// " where q.Family_Name='..' ... " with a table's alias before every column.
std::string AliasedRunFilter(const TProductionRun& run, const char* alias) {
    // The alias includes its dot: "q." gives " where q.Family_Name=..." and an empty alias gives
    // plain column names. The text begins with a space because callers append it directly to a
    // table name, and WritePallets relies on it starting with exactly " where ".
    std::string a = alias;
    return " where " + a + "Family_Name=" + SqlText(run.FamilyName) + " and " + a +
           "Family_Type=" + SqlText(run.FamilyType) + " and " + a +
           "Product_Size=" + SqlText(run.ProductSize) + " and " + a + "Recipe_No=" + SqlNumber(run.RecipeNo) +
           " and " + a + "Created_Date=" + SqlDate(run.CreatedDate) + " and " + a +
           "Created_Time=" + SqlText(run.CreatedTime) + " and " + a +
           "Prod_Run_No=" + SqlText(run.ProdRunNo) + " and " + a + "Prod_Date=" + SqlDate(run.ProdDate) + " ";
}

// Writes nothing, not even headings, when the run has no quality records. The headings wait for
// the first joined row, because a record whose item is missing from Quality_Control_Item drops out
// of the join and may leave no rows.
void WriteQualityItems(TProductionSheet& sheet, const TProductionRun& run) {
    if (CountOf(sheet, "select count(*) from Production_QC" + RunFilter(run)) <= 0)
        return;
    // A record keyed in other letters than the QC item list spells its item ('Fines' for FINES) is that
    // item's record, as the plant's own database joined them.
    std::string sql =
        "select q.Item_Name, q.Result_Value, q.Quality_Status, q.Comment, q.Person_Name, c.Units "
        "from Production_QC as q join Quality_Control_Item as c on UPPER(c.item_name) = UPPER(q.item_name)" +
        AliasedRunFilter(run, "q.") + " order by q.Item_Name";
    TSQLStatement& statement = *sheet.Inner;
    bool ran = RunLogged(sheet.Parent, statement, sql.c_str());
    bool first = true;
    // The items of one run are few: this list neither pumps messages nor watches the window.
    while (ran && statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
        if (first)
            HeadingRow(sheet, {"Quality Control Name", "Units of Measure", "Result Value", "Quality Status",
                               "Comment", "Entered By"});
        first = false;
        std::string status = Text(statement, "Quality_Status");
        Put(sheet, RowOpen);
        sheet.Page->WriteFirstCell(Text(statement, "Item_Name").c_str(), "left");
        sheet.Page->WriteNextCell(Text(statement, "Units").c_str(), "center");
        Money(sheet, statement.GetDoubleByName("Result_Value"));
        // Only the two known status values are printed as stored, compared without regard to
        // letter case. Any other value, an empty one included, is replaced by the fixed notice.
        if (SameNoCase(status.c_str(), "FROC"))
            sheet.Page->WriteNextCell(status.c_str(), "center", CellRed);
        else if (SameNoCase(status.c_str(), "PASSED"))
            sheet.Page->WriteNextCell(status.c_str(), "center", CellGreen);
        else
            sheet.Page->WriteNextCell("* QC Spec Not Found", "center", CellYellowRow);
        sheet.Page->WriteNextCell(Text(statement, "Comment").c_str(), "left");
        sheet.Page->WriteNextCell(Text(statement, "Person_Name").c_str(), "left");
        EndRow(sheet);
    }
    statement.CloseCursor();
}

// The order here is the order of the cells and must match the headings in WritePallets: 4
// descriptive columns and 17 results, 21 in all. A new column also has to be added to the query,
// the headings and the loop limit there.
const char* const PalletColumns[] = {
    "Pallet_No", "Quality_Status", "Reason",   "Comments", "Protein",  "Fat",      "Moisture", "PDI",
    "Cracks",    "Soft_Pellets",   "Floating", "Fines",    "BulkDen",  "Oil_Loss", "PCT",      "RVA",
    "Dim_Min",   "Diam_Max",       "Len_Min",  "Len_Max",  "Water_Act"};

void WritePallets(TProductionSheet& sheet, const TProductionRun& run) {
    // The query already has a "WHERE", so the first 7 characters of the run filter, " where ", are
    // exchanged for " and ". " where Family_Name='A' and ..." thus becomes " and Family_Name='A'
    // and ...".
    std::string sql =
        "SELECT Pallet_No,Quality_Status,Reason,Comments,Protein,Fat,Moisture,PDI,Cracks,Soft_Pellets,"
        "Floating,Fines,BulkDen,Oil_Loss,PCT,RVA,Dim_Min,Diam_Max,Len_Min,Len_Max,Water_Act"
        " FROM Master_Product_Packing WHERE Prod_Run_No IS NOT NULL" +
        AliasedRunFilter(run, "").replace(0, 7, " and ") + " order by order_list";
    TSQLStatement& statement = *sheet.Inner;
    bool ran = RunLogged(sheet.Parent, statement, sql.c_str());
    bool first = true;
    while (NextWatchedRow(sheet, statement, ran)) {
        if (first) {
            Put(sheet, "<TR class='heading'>\n");
            const char* balance[] = {"Pallet No", "Quality Status", "Reason for Fail", "Comments"};
            const char* results[] = {
                "Protein",  "Fat",      "Moisture",     "PDI",        "Cracks",        "Soft Pellets",
                "Float",    "Fines",    "Bulk Density", "Oil Loss",   "PCT",           "RVA",
                "Diam Min", "Diam Max", "Length Min",   "Length Max", "Water Activity"};
            sheet.Page->WriteFirstCell(balance[0], "center", CellBalance);
            for (int i = 1; i < 4; ++i)
                sheet.Page->WriteNextCell(balance[i], "center", CellBalance);
            for (const char* heading : results)
                sheet.Page->WriteNextCell(heading, "center", CellHeading);
            Put(sheet, "</TR>\n");
            BufFPutS("\n", sheet.Page->CsvFile);
        }
        first = false;
        Put(sheet, RowOpen);
        for (int i = 0; i < 21; ++i) {
            std::string value = Text(statement, PalletColumns[i]);
            // Columns 2 and 3, Reason and Comments, are free text and read better from the left;
            // the others are centred.
            const char* align = i == 2 || i == 3 ? "left" : "center";
            if (i == 0)
                sheet.Page->WriteFirstCell(value.c_str(), align);
            else
                sheet.Page->WriteNextCell(value.c_str(), align);
        }
        EndRow(sheet);
    }
    statement.CloseCursor();
}

} // namespace

std::string RunFilter(const TProductionRun& run) {
    return AliasedRunFilter(run, "");
}

// Begins with the bare run number, so the caller has to put the column and the equals sign before
// it. Unlike RunFilter it leaves out Created_Date and Created_Time, so entries that differ only in
// those give the same part.
std::string RunListPart(const TProductionRun& run) {
    return SqlText(run.ProdRunNo) + " and Prod_Date=" + SqlDate(run.ProdDate) +
           " and Recipe_No=" + SqlNumber(run.RecipeNo) + " and Family_Name=" + SqlText(run.FamilyName) +
           " and Family_Type=" + SqlText(run.FamilyType) + " and Product_Size=" + SqlText(run.ProductSize);
}

// Leaves its table open after the Grand Total. The section that follows has to close it, as
// WriteRunExpenses does through NewTable.
void WriteRunRawMaterials(TProductionSheet& sheet, const TProductionRun& run) {
    Put(sheet, NewTable);
    TitleRow(sheet, "Raw Material List", CellBalance, " colspan=6");
    std::vector<const char*> headings = {"Raw Material Name", "Internal Batch Code", "Qty Used",
                                         "Units of Measure"};
    if (sheet.Costs)
        headings.push_back("Cost");
    headings.push_back("Supplier Batch Code (Ref No)");
    TBreakingList list(sheet, headings);
    std::string sql =
        "SELECT Raw_Material_Name,Internal_Batch_Code,Qty_Used,Qty_Units,Cost,Supplier_Batch_Code "
        "FROM Raw_Material_Expenses" +
        RunFilter(run) + " ORDER BY Raw_Material_Name,Internal_Batch_Code,Qty_Used";
    TSQLStatement& statement = *sheet.Inner;
    double qtyTotal = 0, costTotal = 0;
    bool ran = RunLogged(sheet.Parent, statement, sql.c_str());
    while (NextWatchedRow(sheet, statement, ran)) {
        double qty = statement.GetDoubleByName("Qty_Used");
        double cost = statement.GetDoubleByName("Cost");
        Put(sheet, RowOpen);
        sheet.Page->WriteFirstCell(Text(statement, "Raw_Material_Name").c_str(), "center");
        sheet.Page->WriteNextCell(Text(statement, "Internal_Batch_Code").c_str(), "center");
        Money(sheet, qty);
        sheet.Page->WriteNextCell(Text(statement, "Qty_Units").c_str(), "center");
        if (sheet.Costs)
            Money(sheet, cost);
        sheet.Page->WriteNextCell(Text(statement, "Supplier_Batch_Code").c_str(), "center");
        EndRow(sheet);
        qtyTotal += qty;
        costTotal += cost;
        list.RowWritten();
    }
    statement.CloseCursor();
    Put(sheet, RowOpen);
    // The blank cells stand for the batch code, unit and supplier columns and keep the totals
    // under "Qty Used" and "Cost".
    sheet.Page->WriteFirstCell("Grand Total", "left", CellBalanceLarge);
    sheet.Page->WriteNextCell("", "left", CellBalanceLarge);
    Money(sheet, qtyTotal, CellBalanceLarge);
    sheet.Page->WriteNextCell("", "left", CellBalanceLarge);
    if (sheet.Costs)
        Money(sheet, costTotal, CellBalanceLarge);
    sheet.Page->WriteNextCell("", "left", CellBalanceLarge);
    EndRow(sheet);
}

// Closes its own table and opens no new one, so whatever comes next must start a table itself.
void WriteRunExpenses(TProductionSheet& sheet, const TProductionRun& run) {
    Put(sheet, NewTable);
    TitleRow(sheet, "Production Expenses", CellBalance, " colspan=4");
    WriteExpenseList(sheet, *sheet.Inner,
                     "SELECT Expense_Description,Expense_Cost,Units,Total_Units FROM Production_Expenses " +
                         RunFilter(run) + " ORDER BY Expense_Description,Expense_Cost,Total_Units",
                     true);
    Put(sheet, "</table><br>\n");
}

void WriteRunQualityControl(TProductionSheet& sheet, const TProductionRun& run) {
    long count = CountOf(sheet, "select count(*) from Production_QC" + RunFilter(run));
    // Packed pallets are looked up only when the run has no quality records; either kind is enough
    // to raise the question.
    if (count == 0)
        count = CountOf(sheet, "select count(*) from Master_Product_Packing" + RunFilter(run));
    if (count > 0 && !sheet.QualityControl) {
        std::string question = "Quality Control Records have been found for Run No : " + run.ProdRunNo +
                               " do you want to see these in the report ?";
        // The answer stays in the sheet and is replaced only when the question is asked again.
        // After a Yes for one run, a later run without records is not asked about and still gets
        // the section's title; a No at a later run turns the section off from there.
        sheet.QualityAnswer = AppMessageBox(sheet.Parent, question.c_str(), "Information Message",
                                            MB_YESNO | AppBoxIconInformation) == IDYES;
    }
    if (!sheet.QualityControl && !sheet.QualityAnswer)
        return;
    Put(sheet, NewTable);
    TitleRow(sheet, "Production Quality Control", CellOrange, " colspan=6");
    WriteQualityItems(sheet, run);
    WritePallets(sheet, run);
    Put(sheet, "</table><br>\n");
    Put(sheet, "<TABLE WIDTH='100%'>\n");
    // The section ended the run table, so a new one is opened and its heading row repeated for the
    // runs still to come. RunHeadingRow starts as null in the sheet and must be set before this is
    // called.
    sheet.RunHeadingRow(sheet);
}

// Leaves its table open, and WriteEstimatedRawMaterials begins by closing one. The page break row
// goes in before the title so that the totals start on a new page when printed.
void WriteActualRawTotals(TProductionSheet& sheet, const std::string& runList) {
    Put(sheet, NewTable);
    Put(sheet, PageBreakRow);
    TitleRow(sheet, "Actual Total Raw Material List used in Production", CellBalance, " colspan=5");
    WriteRawTotals(sheet, "Raw_Material_Expenses", runList, "Total Qty Used", "Cost");
}

void WriteEstimatedRawMaterials(TProductionSheet& sheet, const std::string& runList) {
    Put(sheet, "</table></br><table width='100%'>\n");
    TitleRow(sheet, "Estimated Raw Material List", CellOrange, "colspan=11");
    WriteRawTotals(sheet, "Raw_Mat_Prod_Estimate", runList, "Total Qty Estimated", "Estimated Cost");
}

// Closes the table left by the section before it and leaves its own open for the caller to end.
void WriteEstimatedExpenses(TProductionSheet& sheet, const std::string& runList) {
    Put(sheet, NewTable);
    TitleRow(sheet, "Estimated Production Expenses List", CellBalance, " colspan=4");
    // Without a filter the query would list the expenses of every run in the table, so an empty
    // query is passed, which yields headings and zero totals.
    if (runList.empty()) {
        WriteExpenseList(sheet, *sheet.Outer, "", true);
        return;
    }
    WriteExpenseList(sheet, *sheet.Outer,
                     "SELECT Expense_Description,Expense_Cost,Units,Total_Units FROM Prod_Est_Expense  " +
                         runList + " ORDER BY Expense_Description,Expense_Cost,Total_Units",
                     true);
}

} // namespace report
