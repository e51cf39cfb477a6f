// The master product report: everything recorded about one master product on one page.  Its master
// row, the ingredient list of its latest recipe version grouped by ingredient category, its product and
// QC specifications, its expense list and its production history, each section a table of its own.
// Raw materials without an ingredient category are given "UNKNOWN" first, so that none of the product's
// ingredients falls outside a category row.
#include <windows.h>

#include <string>

#include "dates.h"
#include "planning/plansql.h"
#include "rawmat_maint/rawpage.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"

namespace report {

namespace {

// The user picks a product in a dialog, and its four key parts drive a page object that writes the
// sections one after another into the same HTML and CSV output. The master row is read first,
// because it fills the key that the ingredient, specification, QC and expense queries use; the
// history uses the picked values directly. Two statements are shared by the sections: one holds an
// outer cursor while the other runs lookups inside its loop, so a section must close its cursors
// before the next begins. A row counter also runs on from the ingredients into the expenses, where
// it decides the page breaks.
const char* const Title = "Master Product Report";
// CellBoldOrange and CellBalanceLarge each hold the bits of CellBold (0x2BC) plus one higher bit,
// while CellBalance shares none of them.
constexpr int CellBold = 0x2BC;
constexpr int CellBoldOrange = 0x8002BC;
constexpr int CellBalance = 0x2000;
constexpr int CellBalanceLarge = 0x202BC;

// The column order of the list's query matters: MasterProductReport reads the recipe number,
// family type and product size back as cells 1, 2 and 3 of the chosen row, with Family_Name as the
// field's own text. A column added or moved here must be followed there.
const TParamField Fields[] = {
    {FieldStatic, 20, 10, 150, 10, "Select a Master Product:", "", ""},
    {FieldList, 20, 20, 330, 120, "", "Family_Name",
     "select Family_Name,Recipe_No,Family_Type,Product_Size from Master_Product "
     "order by Family_Name,Recipe_No,Family_Type,Product_Size"},
    {FieldDefaultButton, 20, 160, 70, 14, "&View", "View", ""},
    {FieldCancelButton, 100, 160, 70, 14, "&Cancel", "Cancel", ""},
};

// The headings carry no link to the data, so their order must match the order in which MasterRows
// writes its cells. "Product Code" stands over Recipe_No, and "Product Units" over the units
// looked up in Product_Size.
const char* const ProductHeadings[] = {"Product Code",  "Family Name", "Family Type", "Product Size",
                                       "Product Units", "Comment",     "Archive"};
const char* const SpecHeadings[] = {"Constituent",  "Min Value", "Max Value",
                                    "Target Value", "Tolerance", "Units"};
// The target comes before the minimum and maximum here, and QcSpecification writes its cells in
// that order although its SELECT names them differently.
const char* const QcHeadings[] = {"Item Name", "Target Value", "Min Value", "Max Value", "Comment"};
const char* const ExpenseHeadings[] = {"Expense Description", "Base on Units to Make", "Expense Cost",
                                       "Units of Measure", "Total Units"};
const char* const HistoryHeadings[] = {"Product Batch Code", "Production Date", "Production Run No",
                                       "Qty Produced",       "Qty Units",       "Customer No",
                                       "Customer Name",      "Order No",        "Order Date"};

// Passed to the dialog as its check: an empty Family_Name shows the warning and gives false.
bool ProductChosen(TRawPage& page) {
    if (*page.Text("Family_Name"))
        return true;
    AppMessageBox(page.Parent, "Please select a Family Name", "Warning Message", AppBoxIconError);
    return false;
}

// The product's key as the master row gave it, for the sections that follow the ingredient list.
struct TProductKey {
    std::string FamilyName, FamilyType, ProductSize;
    // Kept as a number and turned back into SQL text by SqlNumber wherever a query needs it.
    double RecipeNo = 0;
};

// " and Family_Name = ... and Recipe_No = ..." in the order every section's query names them.
std::string KeyConditions(const TProductKey& key) {
    // The text opens with " where", so a caller puts it straight after the table name and may add
    // only further conditions or an ORDER BY behind it.
    return " where Family_Name = " + SqlText(key.FamilyName) +
           " and Family_Type = " + SqlText(key.FamilyType) +
           " and Product_Size = " + SqlText(key.ProductSize) + " and Recipe_No = " + SqlNumber(key.RecipeNo);
}

// Writes the body of one report. The totals, the previous category and the row counter start empty
// with the object and Write does not reset them, so each report needs a new object.
class TMasterProductPage {
public:
    // Only references to the page and its context are kept, so the page must outlive this object.
    explicit TMasterProductPage(TRawPage& page) : page_(page), out_(page.Context) {}
    void Write(const std::string& familyName, const std::string& recipeNo, const std::string& familyType,
               const std::string& productSize);

private:
    // Ends the HTML row and the CSV line together. A row closed with Html alone would run into the
    // next one in the CSV output.
    void RowEnd(const char* close = "</TR>\n") {
        page_.Html(close);
        page_.CsvLineEnd();
    }
    void Headings(std::span<const char* const> headings) {
        page_.Html("<TR class='heading'>\n");
        page_.HeadingCells(headings);
        RowEnd();
    }
    // A section's title row: one cell over the given span.
    void SectionTitle(const char* tableOpen, const char* title, const char* span) {
        // The table opened here is left open for the section's headings and rows; the calling
        // section writes the closing tag.
        page_.Html(tableOpen);
        page_.Html("<tr bgcolor='#EEEEEE'>\n");
        out_.WriteFirstCell(title, "center", CellBalanceLarge, span);
        RowEnd("</tr>\n");
    }
    void MasterRows(const std::string& familyName, const std::string& recipeNo, const std::string& familyType,
                    const std::string& productSize);
    void Ingredients();
    void Specification();
    void QcSpecification();
    void Expenses();
    void History(const std::string& familyName, const std::string& recipeNo, const std::string& familyType,
                 const std::string& productSize);

    TRawPage& page_;
    TReportContext& out_;
    // MasterRows and Expenses keep first_ open across their loops and use second_ for what runs
    // inside them. Specification and QcSpecification use second_ alone, History first_ alone.
    TStatementPair first_, second_;
    TProductKey key_;
    std::string units_, previousCategory_;
    // The totals and the version belong to the ingredient list. The version stays 0 when the
    // product has no ingredient rows.
    double totalPer_ = 0, totalRequired_ = 0, version_ = 0;
    // Raised by each ingredient row and each expense row, but tested against RowsBeforeBreak only
    // in Expenses.
    int rowCounter_ = 0;
};

void TMasterProductPage::Write(const std::string& familyName, const std::string& recipeNo,
                               const std::string& familyType, const std::string& productSize) {
    // This must come first, since it sets key_, which the next three sections search by. Its rows
    // go into the table MasterProductReport has already opened, and the tag after it closes that
    // table.
    MasterRows(familyName, recipeNo, familyType, productSize);
    page_.Html("</table>\n");
    Specification();
    QcSpecification();
    Expenses();
    History(familyName, recipeNo, familyType, productSize);
}

void TMasterProductPage::MasterRows(const std::string& familyName, const std::string& recipeNo,
                                    const std::string& familyType, const std::string& productSize) {
    std::string sql =
        "SELECT Recipe_No,Family_Name,Family_Type,Product_Size,Comment,Archive FROM Master_Product "
        "WHERE Recipe_No IS NOT NULL AND Family_Name = " +
        SqlText(familyName) + " AND Recipe_No = " + SqlNumberText(recipeNo) +
        " AND Family_Type = " + SqlText(familyType) + " AND Product_Size = " + SqlText(productSize);
    // This cursor is still open while Ingredients runs at the end of the loop body, which is why
    // Ingredients works on second_ and must not touch first_.
    TSQLStatement& master = *first_.Statement;
    RunLogged(page_.Parent, master, sql.c_str());
    out_.Output(page_.Parent, "Processing data please stand by...");
    while (master.Succeeded() && IsFetchedRow(master.Fetch()) && out_.IsOutputWindowOpen()) {
        DispatchWaitingMessages();
        // The key is taken from the row as stored, not from the dialog's text, so the later
        // sections compare with the database's own values.
        key_.RecipeNo = master.GetDoubleByName("Recipe_No");
        key_.FamilyName = ColumnString(master, "Family_Name");
        key_.FamilyType = ColumnString(master, "Family_Type");
        key_.ProductSize = ColumnString(master, "Product_Size");
        std::string comment = ColumnString(master, "Comment");
        std::string archive = ColumnString(master, "Archive");

        TSQLStatement& lookup = *second_.Statement;
        std::string unitsSql =
            "SELECT Units FROM Product_Size where Product_Size = " + SqlText(key_.ProductSize);
        // Without a matching Product_Size row units_ keeps what it held, which for the first
        // master row is an empty text, and the cell is written blank.
        if (RunLogged(page_.Parent, lookup, unitsSql.c_str()) && IsFetchedRow(lookup.Fetch()))
            units_ = ColumnString(lookup, "Units");
        // Closed before Ingredients is called, as that reuses the same statement.
        lookup.CloseCursor();

        page_.Html("<tr bgcolor='#EEEEEE'>\n");
        out_.WriteFirstCell(FormatNumber(key_.RecipeNo, ""), "center");
        // Looping over pointers avoids copying the strings. Their order, after the recipe number,
        // is that of ProductHeadings.
        for (const std::string* text :
             {&key_.FamilyName, &key_.FamilyType, &key_.ProductSize, &units_, &comment, &archive})
            out_.WriteNextCell(text->c_str(), "center");
        RowEnd("</tr>\n");

        page_.Html("<TR class='heading'>\n");
        // An empty spacer row; its span of 7 equals the number of product headings, as the
        // ingredient list shares the table with the master row.
        out_.WriteFirstCell("", "center", 0, "colspan=7");
        RowEnd();
        page_.Html("<TR class='heading'>\n");
        out_.WriteFirstCell("Ingredient List", "center", CellBoldOrange, "colspan=7");
        RowEnd();
        page_.Html("<TR class='heading'>\n");
        // The ingredient list has five columns in a table of seven: the name spans three, so 1 + 3
        // + 1 + 1 + 1 = 7. The ingredient rows and the Grand Total row repeat this split, and a
        // change to one needs the same change in the others.
        out_.WriteFirstCell("Version No", "center", CellHeading);
        out_.WriteNextCell("Raw Material Name", "center", CellHeading, "colspan=3");
        for (const char* heading : {"Qty Percentage %", "Qty Required", "Qty Units"})
            out_.WriteNextCell(heading, "center", CellHeading);
        RowEnd();

        Ingredients();
    }
    master.CloseCursor();
}

// Runs three steps on one statement, closing it between them: find the latest version, give
// uncategorised materials a category, then list that version's ingredients. The second step is a
// lasting write to the Raw table and covers each material whose category is NULL, not only this
// product's. It has to precede the listing, which reads the category from that table.
void TMasterProductPage::Ingredients() {
    TSQLStatement& statement = *second_.Statement;
    // Sorting downwards and taking the top row gives the highest version: of versions 1, 2 and 3
    // the list shows 3.
    std::string latest = "SELECT top 1 Version_No FROM Master_Product_Ingredient" + KeyConditions(key_) +
                         " ORDER BY Version_No DESC";
    if (RunLogged(page_.Parent, statement, latest.c_str()) && IsFetchedRow(statement.Fetch()))
        version_ = statement.GetDoubleByName("Version_No");
    statement.CloseCursor();

    // Its result is not looked at: a failed fill leaves the uncategorised materials out of the list.
    statement.ExecDirect("UPDATE Raw SET Category_Name = 'UNKNOWN' WHERE Category_Name IS NULL");
    statement.CloseCursor();

    const std::string recipeNo = SqlNumber(key_.RecipeNo);
    const std::string versionNo = SqlNumber(version_);
    // The inner join to raw drops an ingredient whose name has no raw material row. The left outer
    // join keeps one whose category is absent from Ingredient_Category; it merely has no display
    // order. The loop below starts a heading at each change of category, so it relies on this
    // sorting to bring a category's rows together, which needs a display order of its own for each
    // category.
    std::string sql =
        "SELECT "
        "mpi.Raw_Material_Name,mpi.Version_No,mpi.Qty_Required,mpi.Qty_Units,mpi.Qty_Per,r.category_name "
        "FROM Master_Product_Ingredient as mpi join raw as r on r.raw_material_name = mpi.raw_material_name "
        "left outer join Ingredient_Category as ic on ic.category_name = r.category_name where "
        "mpi.Family_Name = " +
        SqlText(key_.FamilyName) + " and mpi.Family_Type = " + SqlText(key_.FamilyType) +
        " and mpi.Product_Size = " + SqlText(key_.ProductSize) + " and mpi.Recipe_No = " + recipeNo +
        " and mpi.Version_No = " + versionNo + " order by ic.display_order, mpi.Raw_Material_Name";
    RunLogged(page_.Parent, statement, sql.c_str());
    while (statement.Succeeded() && IsFetchedRow(statement.Fetch()) && out_.IsOutputWindowOpen()) {
        DispatchWaitingMessages();
        std::string name = ColumnString(statement, "Raw_Material_Name");
        double version = statement.GetDoubleByName("Version_No");
        double required = statement.GetDoubleByName("Qty_Required");
        std::string units = ColumnString(statement, "Qty_Units");
        double per = statement.GetDoubleByName("Qty_Per");
        std::string category = ColumnString(statement, "category_name");
        // Summed as the rows are read and printed in the Grand Total row after the loop. Only
        // listed ingredients count, so the totals agree with the rows above them.
        totalRequired_ += required;
        totalPer_ += per;
        // The first row gets a heading because the previous category is still empty; after that
        // only a change does, ignoring case. Rows in "Dairy", "dairy" and "Flour" give two
        // headings, one before the first row and one before the third.
        if (previousCategory_.empty() || _stricmp(previousCategory_.c_str(), category.c_str()) != 0) {
            page_.Html("<TR class='heading'>\n");
            out_.WriteFirstCell(category.c_str(), "left", CellBold, " colspan=7");
            RowEnd();
        }
        page_.Html("<TR class='heading'>\n");
        out_.WriteFirstCell(FormatNumber(version, ""), "center", CellBalance);
        out_.WriteNextCell(name.c_str(), "left", CellBalance, " colspan=3");
        out_.WriteNextCell(FormatNumber(per, "3"), "right", CellBalance);
        out_.WriteNextCell(FormatNumber(required, "3"), "right", CellBalance);
        out_.WriteNextCell(units.c_str(), "center", CellBalance);
        RowEnd();
        ++rowCounter_;
        // Remembered only after the comparison above; set any earlier, no change of category would
        // be noticed.
        previousCategory_ = category;
    }
    statement.CloseCursor();

    // Written even when no ingredient was found, with both totals at 0.
    page_.Html("<TR class='heading'>\n");
    out_.WriteFirstCell("", "center", CellBalanceLarge);
    out_.WriteNextCell("Grand Total", "right", CellBalanceLarge, " colspan=3");
    out_.WriteNextCell(FormatNumber(totalPer_, "3"), "right", CellBalanceLarge);
    out_.WriteNextCell(FormatNumber(totalRequired_, "3"), "right", CellBalanceLarge);
    out_.WriteNextCell("", "center", CellBalanceLarge);
    RowEnd();
}

void TMasterProductPage::Specification() {
    SectionTitle("<BR><table align=center width='80%'>\n", "Product Specification", " colspan=6");
    Headings(SpecHeadings);
    // The column name Tolerence is spelled the same way where the value is read below; the two
    // must stay alike, whatever the printed heading says.
    std::string sql = "SELECT Version_No,Constituent,Min_Value,Max_Value,Target_Value,Tolerence,Units FROM "
                      "Master_Product_Spec" +
                      KeyConditions(key_) + " order by Version_No desc, Constituent";
    TSQLStatement& statement = *second_.Statement;
    RunLogged(page_.Parent, statement, sql.c_str());
    // Zero means that no row has been written yet, so the first row passes the test below whatever
    // its version. As the highest version sorts first, versions 3, 3, 2 give two rows, and the
    // loop ends on reading the 2.
    double previous = 0;
    while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
        double version = statement.GetDoubleByName("Version_No");
        // Only the rows of the highest version.
        if (previous > 0 && previous != version)
            break;
        page_.Html("<tr bgcolor='#EEEEEE'>\n");
        out_.WriteFirstCell(ColumnString(statement, "Constituent").c_str(), "center");
        out_.WriteNextCell(FormatNumber(statement.GetDoubleByName("Min_Value"), "2"), "center");
        out_.WriteNextCell(FormatNumber(statement.GetDoubleByName("Max_Value"), "2"), "center");
        out_.WriteNextCell(FormatNumber(statement.GetDoubleByName("Target_Value"), "2"), "center",
                           CellBalance);
        out_.WriteNextCell(FormatNumber(statement.GetDoubleByName("Tolerence"), "2"), "center");
        out_.WriteNextCell(ColumnString(statement, "Units").c_str(), "center");
        RowEnd("</tr>\n");
        previous = version;
    }
    statement.CloseCursor();
    page_.Html("</table>\n");
}

void TMasterProductPage::QcSpecification() {
    SectionTitle("<BR><table align=center width='100%'>\n", "QC Specification", " colspan=10");
    Headings(QcHeadings);
    std::string sql = "SELECT Item_Name,Min_Value,Max_Value,Target_Value,Comment FROM Product_QC_Spec" +
                      KeyConditions(key_) + " order by Item_Name";
    TSQLStatement& statement = *second_.Statement;
    // A failure leaves the section empty without a word, as the specification is optional here.
    statement.ExecDirect(sql.c_str());
    if (statement.Succeeded()) {
        while (IsFetchedRow(statement.Fetch())) {
            page_.Html("<tr bgcolor='#EEEEEE'>\n");
            out_.WriteFirstCell(ColumnString(statement, "Item_Name").c_str(), "center");
            // Values are fetched by column name, so this list alone fixes the printed order, and
            // it has to follow QcHeadings.
            for (const char* column : {"Target_Value", "Min_Value", "Max_Value"})
                out_.WriteNextCell(FormatNumber(statement.GetDoubleByName(column), "2"), "center");
            out_.WriteNextCell(ColumnString(statement, "Comment").c_str(), "center");
            RowEnd("</tr>\n");
        }
    }
    statement.CloseCursor();
    page_.Html("</table>\n");
}

void TMasterProductPage::Expenses() {
    SectionTitle("<BR><table align=center width='100%'>\n", "Expense List", " colspan=10");
    page_.Html("<TABLE WIDTH='100%'>\n");
    Headings(ExpenseHeadings);
    std::string sql =
        "SELECT Expense_Description,Expense_Cost,Units,Total_Units,Base_Units FROM Expense_List " +
        KeyConditions(key_) + " ORDER BY Base_Units,Expense_Description";
    // first_ is free again because MasterRows closed it. It holds the expense rows while second_
    // looks up each one's units inside the loop.
    TSQLStatement& expenses = *first_.Statement;
    TSQLStatement& lookup = *second_.Statement;
    RunLogged(page_.Parent, expenses, sql.c_str());
    double total = 0;
    while (expenses.Succeeded() && IsFetchedRow(expenses.Fetch())) {
        std::string description = ColumnString(expenses, "Expense_Description");
        double cost = expenses.GetDoubleByName("Expense_Cost");
        std::string units = ColumnString(expenses, "Units");
        double totalUnits = expenses.GetDoubleByName("Total_Units");
        // Read as a whole number and held as a double only for FormatNumber.
        double baseUnits = expenses.GetLong(expenses.ColumnIndex("Base_Units"));
        std::string itemSql =
            "select units from Expense_Item where Expense_Description = " + SqlText(description);
        // The units recorded for the expense item replace those of the product's own row, which
        // remain only when the item is not found or the lookup fails.
        if (RunLogged(page_.Parent, lookup, itemSql.c_str()) && IsFetchedRow(lookup.Fetch()))
            units = ColumnString(lookup, "units");
        lookup.CloseCursor();
        page_.Html("<tr bgcolor='#EEEEEE'>\n");
        out_.WriteFirstCell(description.c_str(), "center");
        out_.WriteNextCell(FormatNumber(baseUnits, "0"), "right");
        out_.WriteNextCell(FormatNumber(cost, "2"), "right");
        out_.WriteNextCell(units.c_str(), "center");
        out_.WriteNextCell(FormatNumber(totalUnits, "2"), "right");
        RowEnd("</tr>\n");
        // Adds the cost column as printed, without multiplying by Total_Units: a cost of 10 with 2
        // units and a cost of 5 with 1 unit total 15.
        total += cost;
        // The count includes the ingredient rows already on the page. If the limit were 40 and
        // there were 30 ingredients, the counter would be 41 at the twelfth expense row and the
        // break would follow it. The headings are then repeated and the count starts again, so the
        // next break would come after 41 more rows.
        if (rowCounter_ > RowsBeforeBreak) {
            page_.Html("<tr><td STYLE='page-break-after:always;'></td></tr>\n");
            Headings(ExpenseHeadings);
            rowCounter_ = 0;
        }
        ++rowCounter_;
    }
    expenses.CloseCursor();
    // Five cells, one under each expense heading, with the sum in the third, beneath Expense Cost.
    page_.Html("<TR class='heading'>\n");
    out_.WriteFirstCell("Grand Total", "right", CellBalanceLarge);
    out_.WriteNextCell("", "center", CellBalanceLarge);
    out_.WriteNextCell(FormatNumber(total, "2"), "right", CellBalanceLarge);
    out_.WriteNextCell("", "center", CellBalanceLarge);
    out_.WriteNextCell("", "center", CellBalanceLarge);
    RowEnd();
    page_.Html("</table>\n");
}

void TMasterProductPage::History(const std::string& familyName, const std::string& recipeNo,
                                 const std::string& familyType, const std::string& productSize) {
    SectionTitle("<BR><table align=center width='100%' STYLE='page-break-after:always;'>\n",
                 "Production History", " colspan=10");
    page_.Html("<TABLE WIDTH='100%'>\n");
    Headings(HistoryHeadings);
    // Searches by the values picked in the dialog, not by key_, and sorts the newest run numbers
    // first.
    std::string sql =
        "SELECT Product_Batch_Code,Prod_Date,Prod_Run_No,Actual_Produced,Order_No,Order_Date,Cust_No,"
        "Name,Qty_Units FROM Master_Product_Production WHERE Family_Name = " +
        SqlText(familyName) + " AND Recipe_No = " + SqlNumberText(recipeNo) +
        " AND Family_Type = " + SqlText(familyType) + " AND Product_Size = " + SqlText(productSize) +
        " ORDER BY Prod_Run_No DESC";
    TSQLStatement& statement = *first_.Statement;
    RunLogged(page_.Parent, statement, sql.c_str());
    while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
        page_.Html("<tr bgcolor='#EEEEEE'>\n");
        // The cells follow HistoryHeadings, not the SELECT's order: the quantity's units come
        // right after the quantity, and the customer before the order.
        out_.WriteFirstCell(ColumnString(statement, "Product_Batch_Code").c_str(), "center");
        out_.WriteNextCell(IsoToDisplayDate(ColumnString(statement, "Prod_Date").c_str()), "center");
        out_.WriteNextCell(ColumnString(statement, "Prod_Run_No").c_str(), "center");
        out_.WriteNextCell(FormatNumber(statement.GetDoubleByName("Actual_Produced"), "0"), "center");
        out_.WriteNextCell(ColumnString(statement, "Qty_Units").c_str(), "center");
        out_.WriteNextCell(ColumnString(statement, "Cust_No").c_str(), "center");
        out_.WriteNextCell(ColumnString(statement, "Name").c_str(), "left");
        out_.WriteNextCell(ColumnString(statement, "Order_No").c_str(), "center");
        out_.WriteNextCell(IsoToDisplayDate(ColumnString(statement, "Order_Date").c_str()), "center");
        RowEnd();
    }
    statement.CloseCursor();
    page_.Html("</table></p>\n");
}

} // namespace

} // namespace report

// Runs the report from dialog to finished page. A page that cannot be opened or a dialog that does
// not return true ends it before any section is written.
void MasterProductReport(HWND parent) {
    using namespace report;
    TRawPage page(parent, Title, Title);
    if (!page.Open("MASTPROD", 'A'))
        return;
    LoadReportingCompany(page.Context, parent);
    if (!page.Ask("Version No : 3.03 11/12/2006", 380, 200, Fields, ProductChosen))
        return;
    std::string familyName = page.Text("Family_Name");
    // Cells 1 to 3 are the columns behind Family_Name in the list's query. Together with the name
    // they single out the product, since one family name may occur with several recipes, types and
    // sizes.
    std::string recipeNo = page.Cell("Family_Name", 1);
    std::string familyType = page.Cell("Family_Name", 2);
    std::string productSize = page.Cell("Family_Name", 3);

    // The key parts are stored text, so they are escaped before going into the markup; a name such
    // as "A & B" would otherwise be read as HTML. The queries receive the unescaped values.
    std::string head = "<b> Family Name : </b> " + HtmlEscaped(familyName.c_str()) +
                       "<b> Recipe No : </b><br> " + HtmlEscaped(recipeNo.c_str()) +
                       "<b> Family Type : </b> " + HtmlEscaped(familyType.c_str()) +
                       "<b> Product Size : </b> " + HtmlEscaped(productSize.c_str());
    page.Context.WriteHtmlHead(0, head.c_str(), "", "", "<b> Version No :</b><br> 3.03 11/12/2006");
    // This table stays open here: MasterRows adds the product row and the ingredient list to it,
    // and Write closes it.
    page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    page.HeadingCells(ProductHeadings);
    page.Html("</TR>\n");
    page.CsvLineEnd();

    {
        // The inner block ends the object's life, and that of its two statement pairs, before the
        // page is finished.
        TMasterProductPage sections(page);
        sections.Write(familyName, recipeNo, familyType, productSize);
    }
    page.Html("</body>\n</html>\n");
    page.Finish();
}
