// The estimator's two pages: the estimate page "mpprodest" (the planned run, its ingredients with cost and
// stock, the production expenses, cost per unit and sell prices, the supplier price records) and the raw
// material list "rawprodlist", whose CSV file the user marks and uploads again.  The values come from the
// state that the estimator and its costing filled; nothing here reads the database.
#include <cmath>
#include <string>

#include "asciitext.h"
#include "buffile.h"
#include "dates.h"
#include "planning/estimatorstate.h"
#include "reportctx.h"
#include "rptutil.h"

namespace report {

namespace {

// Cell flags of the two pages.
constexpr int Green = 0x200000;
// The Bold variants are a plain flag with the Bold bits 0x2BC added: BoldYellowRow is YellowRow
// 0x80000 plus 0x2BC, BoldRed is Red 0x40000 plus 0x2BC. A change to a plain flag has to be
// repeated in its Bold partner, since nothing derives one from the other.
constexpr int BoldYellowRow = 0x802BC;
constexpr int BoldRed = 0x402BC;
constexpr int Red = 0x40000;
constexpr int BoldOrange = 0x8002BC;
constexpr int BoldWhite = 0x10002BC;
constexpr int BoldBalanceLarge = 0x202BC;
constexpr int BoldBalance = 0x22BC;
constexpr int BalanceLarge = 0x20000;
constexpr int HeadingPlain = 0x800;
constexpr int YellowRow = 0x80000;
constexpr int Bold = 0x2BC;

// Whether a percentage printed with `decimals` decimals reads below 100.  The percentages of a recipe
// that adds up come to 99.99999999999999 or 100.00000000000001 in floating point: compared exactly, the
// page would warn "100.0000 is not = 100".  Halves round away from zero, as the printed figure does.
bool BelowHundredAsPrinted(double percentage, int decimals) {
    // Compares whole steps of the last printed decimal. With 2 decimals, 99.99999999999999 scales
    // and rounds to 10000, which is not below 10000, so it counts as 100; 99.994 gives 9999 and
    // reads as below.
    double scale = std::pow(10.0, decimals);
    return std::round(percentage * scale) < 100 * scale;
}

// The order must match the cells of WriteRawListRow, which fills the first 20 columns. The last
// heading has no cell there, because the user types the mark into that column. WriteRawListHeading
// counts to 21 by a literal, so adding a heading means changing that loop too.
const char* const RawListHeadings[] = {
    "Run No",     "Product Batch Code", "Family Name",       "Product Size",  "Create Date",
    "Created Time", "Package Size",     "Family Type",       "Recipe No",     "Version No",
    "Raw Material Name", "Supplier",    "Order No",          "Internal Batch Code", "Supplier Batch Code",
    "Container No", "Qty On Hand",      "Qty Required",      "Cost",          "Qty Units",
    "Enter a y to Use"};

// Eight headings for the eight cells of an expense row. The heading repeated after a page break
// addresses them by index, 0, 1 to 4 and 5 to 7, and the title row spans them with colspan=8, so
// all of these change together.
const char* const ExpenseHeadings[] = {"Expense Description", "Base on Units to Make", "Expense Cost",
                                       "Units of Measure",    "Total Units",           "Use Scale Factor",
                                       "Scale Factor Calculated", "Total Estimate Cost"};

// A page break after this many expense rows since the last one (and the first).
constexpr int ExpenseRowsPerPage = 35;

// Writes table rows into the context's HTML and CSV files in step. A row is Row, then the Cell or
// Number calls, then RowEnd; the object remembers only whether the next cell opens the row. Markup
// sent through Html never reaches the CSV file, and Html and CsvLineEnd skip a file that is not
// open. The context is held by reference and must outlive the writer.
class TPageWriter {
public:
    explicit TPageWriter(TReportContext& context) : context_(context) {}

    void Html(const char* text) {
        if (context_.HtmlFile)
            BufFPutS(text, context_.HtmlFile);
    }
    void CsvLineEnd() {
        if (context_.CsvFile)
            BufFPutS("\n", context_.CsvFile);
    }
    // Closes the HTML row and the CSV line together. A row finished with Html alone would let the
    // next row run on in the same CSV line, so such places call CsvLineEnd themselves.
    void RowEnd(const char* html = "</TR>\n") {
        Html(html);
        CsvLineEnd();
    }
    // The first cell of a row, then the next ones.
    void Cell(const char* text, const char* align = "left", int flags = 0, const char* attributes = nullptr) {
        // The context has separate calls for the first and the following cells of a row, so the
        // choice hangs on first_, which Row sets. Without attributes the shorter call is made,
        // leaving that argument to the context's own default.
        if (first_) {
            if (attributes)
                context_.WriteFirstCell(text, align, flags, attributes);
            else
                context_.WriteFirstCell(text, align, flags);
        } else {
            if (attributes)
                context_.WriteNextCell(text, align, flags, attributes);
            else
                context_.WriteNextCell(text, align, flags);
        }
        first_ = false;
    }
    // Takes no attributes, so a caller with a std::string that needs a colspan passes c_str() to
    // the overload above.
    void Cell(const std::string& text, const char* align = "left", int flags = 0) { Cell(text.c_str(), align, flags); }
    void Number(double value, const char* spec, const char* align, int flags = 0) {
        Cell(FormatNumber(value, spec), align, flags);
    }
    // Must come before the cells of every row, even when there is no tag to write: without it
    // first_ stays false after the previous row and the new row's first cell is written as a
    // following one.
    void Row(const char* opening) {
        Html(opening);
        first_ = true;
    }

private:
    TReportContext& context_;
    bool first_ = true;
};

bool Is(const std::string& text, const char* value) { return SameNoCase(text.c_str(), value); }
// A target of 0 or less gives 0 rather than a division by zero, so a run without a quantity prints
// 0.00 per unit.
double PerUnit(double value, double target) { return target > 0 ? value / target : 0; }

// Any one of the three fields is enough, so an order item without an order number but with a
// customer still gets its row.
bool OrderItemsChosen(const TEstimatorState& state) {
    return !state.Order_No.empty() || !state.Cust_No.empty() || !state.Name.empty();
}

// Asked once for the headings and once for the values of the product table; both must use this
// same test or the columns after it would shift.
bool Combined(const TEstimatorState& state) { return !state.PrevRunNo.empty() && !state.QtyCombined.empty(); }

// The list needs both files: with one missing, neither the heading nor the rows are written, so
// the page and the CSV cannot differ in content.
bool ListOpen(const TReportContext& list) { return list.HtmlFile && list.CsvFile; }

// Each item gives one row of eleven cells, matching the headings, the colspan of the title and
// category rows, and the totals row. Amounts in grams are shown in kilograms, decided per item for
// the rows but by the recipe's total unit for the heading and the total.
void WriteIngredientTable(TPageWriter& page, const TEstimatorState& state) {
    const TEstimateCosting& costing = state.Costing;
    bool recipeInGrams = Is(state.Recipe_Units_Total, "gm");
    page.Html("<table width='100%'>\n");
    page.Row("<TR class='heading'>\n");
    page.Cell("Ingredient List", "center", BoldOrange, "colspan=11");
    page.RowEnd();
    // Kept in a named string because the headings array stores only its c_str() pointer, which
    // must stay valid until the loop below has written it.
    std::string quantityHeading =
        recipeInGrams ? std::string("Qty Required in kg") : "Qty Required in " + state.Recipe_Units_Total;
    const char* headings[] = {"Stock Name",          "Qty %",     quantityHeading.c_str(),
                              "Qty Units (Non Ingred)", "Units of Measure", " (*) Cost per Unit",
                              "Total Cost",          "Internal Batch Codes to Use", "Qty On Hand",
                              "Units of Measure",    "Difference"};
    page.Row("<TR class='heading'>\n");
    for (const char* heading : headings)
        page.Cell(heading, "center", BoldOrange);
    page.RowEnd();

    const StockItem* previous = nullptr;
    for (const StockItem& item : costing.StockList) {
        // A category row is written when the category differs from the item just before, ignoring
        // case. The list is in the order the materials were first met, not sorted here, so a
        // category that returns later gets its row again: A, A, B, A gives three rows. After an
        // item with an empty category, the next item starts a new category row whatever its own
        // category is.
        if (!previous || previous->Category.empty() || !Is(item.Category, previous->Category.c_str())) {
            page.Row("<TR class='heading'>\n");
            page.Cell(item.Category.c_str(), "left", BoldWhite, " colspan=11");
            page.RowEnd();
        }
        previous = &item;
        bool grams = Is(item.QtyUnits, "gm");
        bool units = Is(item.QtyUnits, "units");
        page.Row("<TR>\n");
        page.Cell(item.Name);
        page.Number(item.Percentage, "3", "right");
        // 2500 gm is printed as 2.5000, with the unit cell below reading kg. A zero turns red
        // except for gm and units; an ingredient in units has its amount in the next column.
        page.Number(grams ? item.Quantity / 1000 : item.Quantity, "4", "right",
                    item.Quantity == 0 && !grams && !units ? Red : 0);
        if (units)
            page.Number(item.UnitsQuantity, "2", "right");
        else
            page.Cell("", "center");
        page.Cell(grams ? "kg" : item.QtyUnits.c_str(), "center");
        // Cost, price and stock have meaning only for materials whose stock is kept; the others
        // show N/A in these columns, and their cost is not part of the material total.
        if (IsStockKept(item)) {
            // A price of 0 means no usable price was found, so both cost cells turn red. The first
            // then shows the zero price itself instead of the cost divided by the target.
            bool noPrice = item.PriceWithSurcharge == 0;
            if (noPrice)
                page.Number(item.PriceWithSurcharge, "4", "right", Red);
            else
                page.Number(PerUnit(item.Cost, state.TargetQty), "4", "right");
            page.Number(item.Cost, "2", "right", noPrice ? Red : 0);
        } else {
            page.Cell("N/A", "right");
            page.Cell("N/A", "right");
        }
        page.Cell(item.InternalBatchCode, "center");
        if (IsStockKept(item))
            page.Number(item.OnHand, "2", "right");
        else
            page.Cell("N/A", "right");
        page.Cell(item.StockUnits, "center");
        // Negative means the run needs more than is on hand. Materials whose stock is not kept
        // have 0 here and so never turn red.
        page.Number(item.Difference, "2", "right", item.Difference < 0 ? Red : 0);
        page.RowEnd();
    }

    page.Row("<TR>\n");
    page.Cell("Totals", "left", BoldBalanceLarge);
    // Tested with the same 2 decimals as printed, so a total that reads 100.00 is not red.
    page.Number(costing.TotalPercentage, "2", "right",
                BelowHundredAsPrinted(costing.TotalPercentage, 2) ? BoldRed : BoldBalanceLarge);
    // Follows the recipe's unit like the column heading: 1250000 gm is shown as 1250.00 under the
    // kg heading.
    page.Number(recipeInGrams ? costing.TotalQty / 1000 : costing.TotalQty, "2", "right", BoldBalanceLarge);
    page.Number(costing.TotalUnitsQty, "2", "right", BoldBalanceLarge);
    page.Cell("", "right", BoldBalanceLarge);
    page.Number(PerUnit(costing.TotalMaterialCost, state.TargetQty), "2", "right", BoldBalanceLarge);
    page.Number(costing.TotalMaterialCost, "2", "right", BoldBalanceLarge);
    for (int i = 0; i < 4; ++i)
        page.Cell("", "right", BoldBalanceLarge);
    page.RowEnd();
    page.Html("</table><br>\n");
}

// Repeats the material cost per unit of the totals row, worked out from the same two values, and
// adds a warning when the percentages fall short of 100.
void WriteSurchargeTable(TPageWriter& page, const TEstimatorState& state) {
    const TEstimateCosting& costing = state.Costing;
    page.Html("<table>\n");
    page.Row("<TR>\n");
    page.Cell(" (*) Includes a Raw Material Surcharge of %", "left", BalanceLarge);
    page.Number(state.RawMaterialSurcharge, "2", "right", BoldBalanceLarge);
    page.Cell(" Raw Material Cost per Unit", "right", BalanceLarge);
    page.Number(PerUnit(costing.TotalMaterialCost, state.TargetQty), "2", "right", BoldBalanceLarge);
    page.RowEnd();
    // Uses 4 decimals because the warning prints 4. A total of 99.996 therefore warns with 99.9960
    // here, although the totals row above rounds it to 100.00 and leaves it unmarked.
    if (BelowHundredAsPrinted(costing.TotalPercentage, 4)) {
        std::string warning = " Warning the Total Qty %: ";
        warning += FormatNumber(costing.TotalPercentage, "4");
        warning += " is not = 100 please check the Version Control Record.";
        page.Row("<TR>\n");
        page.Cell(warning.c_str(), "left", Bold, " colspan=4");
        page.RowEnd();
    }
    page.Html("</table><br>\n");
}

// The break row goes through Html and so stays out of the CSV file, while the repeated heading is
// an ordinary row with its own CSV line. It is written inside the open expense table, which simply
// continues on the new page.
void WriteExpenseHeadingAfterBreak(TPageWriter& page) {
    page.Html("<tr><td STYLE='page-break-after:always;'></td></tr>\n");
    page.Row("<TR class='heading'>\n");
    page.Cell(ExpenseHeadings[0], "left", CellHeading);
    for (int i = 1; i < 5; ++i)
        page.Cell(ExpenseHeadings[i], "center", CellHeading);
    for (int i = 5; i < 8; ++i)
        page.Cell(ExpenseHeadings[i], "center", BoldRed);
    page.RowEnd();
}

// Writes the methodology in a small table of its own, then the expense table. The total and price
// rows below the expenses pad with empty cells to eight columns, so the figures stay under their
// headings.
void WriteExpenses(TPageWriter& page, const TEstimatorState& state) {
    const TEstimateCosting& costing = state.Costing;
    page.Html("<table>\n");
    page.Row("<TR>\n");
    page.Cell("Methodology", "left", HeadingPlain);
    // Ends one row and opens the next in a single piece of markup, so the CSV line has to be ended
    // separately.
    page.Html("</TR><TR>\n");
    page.CsvLineEnd();
    // The row tag is already written above; this call is needed only to make the next cell the
    // first of its row again.
    page.Row("");
    page.Cell(state.Methodology, "left", YellowRow);
    page.Html("</TR></table><br>\n");
    page.CsvLineEnd();

    page.Html("<table width='100%'>\n");
    page.Row("<TR class='heading'>\n");
    page.Cell("Production Expenses", "center", BoldBalance, "colspan=8");
    page.RowEnd();
    page.Row("<TR class='heading'>\n");
    for (const char* heading : ExpenseHeadings)
        page.Cell(heading, "center", BoldBalance);
    page.RowEnd();

    int rows = 0;
    for (const ProdExpense& expense : costing.ExpenseList) {
        page.Row("<tr bgcolor='#EEEEEE'>\n");
        page.Cell(expense.ExpenseDescription);
        page.Number(expense.BaseUnits, "0", "center");
        page.Number(expense.ExpenseCost, "2", "right");
        page.Cell(expense.Units, "center");
        page.Number(expense.TotalUnits, "2", "right");
        page.Cell(expense.ApplyScaleFactor, "center");
        // The factor belongs to the run, not to the expense, so the same figure appears in each
        // row marked Yes (in any case); other rows leave the cell empty.
        if (Is(expense.ApplyScaleFactor, "Yes"))
            page.Number(costing.ScaleFactor, "2", "center");
        else
            page.Cell("", "center");
        page.Number(expense.EstimateCost, "2", "right");
        page.RowEnd("</tr>\n");
        if (rows > ExpenseRowsPerPage) {
            WriteExpenseHeadingAfterBreak(page);
            rows = 0;
        }
        ++rows;
    }

    // The cost total stands in the third column and the estimate total in the eighth, under
    // Expense Cost and Total Estimate Cost.
    page.Row("<TR class='heading'>\n");
    page.Cell("Production Expense Total", "right", BoldBalanceLarge);
    page.Cell("", "center", BoldBalanceLarge);
    page.Number(costing.TotalExpenseCost, "2", "right", BoldBalanceLarge);
    for (int i = 0; i < 4; ++i)
        page.Cell("", "center", BoldBalanceLarge);
    page.Number(costing.TotalEstimateCost, "2", "right", BoldBalanceLarge);
    page.RowEnd();

    page.Row("<TR class='heading'>\n");
    page.Cell("Production Expense + Materials Total", "right", BoldBalanceLarge);
    for (int i = 0; i < 6; ++i)
        page.Cell("", "center", BoldBalanceLarge);
    // Adds the materials to the expenses here on the page; the material total holds kept raw
    // materials only.
    page.Number(costing.TotalEstimateCost + costing.TotalMaterialCost, "2", "right", BoldBalanceLarge);
    page.RowEnd();

    page.Row("<TR class='heading'>\n");
    page.Cell("", "right", BoldBalanceLarge);
    page.Cell("", "center", BoldBalanceLarge);
    page.Cell("", "right", BoldBalanceLarge);
    for (int i = 0; i < 3; ++i)
        page.Cell("", "center", BoldBalanceLarge);
    page.Cell("Cost Per Unit to Make", "center", BoldBalanceLarge);
    page.Number(costing.CostPerUnitToMake, "2", "right", BoldBalanceLarge);
    page.RowEnd();

    // One row per step of the price ladder: the label comes from one array and the factor from the
    // other at the same index, so the two must keep the same order and length. A cost per unit of
    // 2.00 with a factor of 1.5 would print 3.00.
    for (int i = 0; i < SellPriceCount; ++i) {
        page.Row("<TR class='heading'>\n");
        page.Cell("", "right", BoldBalance);
        page.Cell("", "center", BoldBalance);
        page.Cell("", "right", BoldBalance);
        for (int j = 0; j < 3; ++j)
            page.Cell("", "center", BoldBalance);
        page.Cell(SellPriceLabels[i], "center", BoldBalance);
        page.Number(costing.CostPerUnitToMake * SellPriceFactors[i], "2", "right", BoldBalanceLarge);
        page.RowEnd();
    }
    page.Html("</TABLE>\n");
    // The last row has already ended its CSV line, so this leaves an empty line between the
    // expenses and the supplier prices.
    page.CsvLineEnd();
}

void WriteSupplierPrices(TPageWriter& page, const TEstimatorState& state) {
    page.Html("<br>");
    page.Html("<table width='100%'>\n");
    page.Row("<TR class='heading'>\n");
    page.Cell("Supplier Price Records", "center", CellHeading, "colspan=6");
    page.RowEnd();
    page.Row("<tr>\n");
    for (const char* heading : {"Supplier Name", "Raw Material Name", "Purchase Size", "Purchase Price",
                                "Ingredient Price", "Ingredient Unit of Measure"})
        page.Cell(heading, "center", CellHeading);
    page.RowEnd("</tr>\n");
    // One row per distinct material, with the price record chosen during costing. Materials whose
    // stock is not kept are left out, as they carry no cost on this page.
    for (const StockItem& item : state.Costing.StockList) {
        if (!IsStockKept(item))
            continue;
        page.Row("<TR>\n");
        page.Cell(item.SupplierName);
        page.Cell(item.Name);
        page.Cell(item.PurchaseSize, "center");
        page.Number(item.PurchasePrice, "2", "center");
        page.Number(item.IngredientPrice, "4", "center");
        page.Cell(item.IngredientUnits, "center");
        page.RowEnd("</tr>\n");
    }
}

} // namespace

// Headings and values are written by two separate runs of calls, so a new column has to be added
// at the same place in both. This table shows the target as it was asked for; the per-unit figures
// of the costing page divide by the target after it was raised to the batched quantity.
void WriteEstimateProductTable(TReportContext& context, const TEstimatorState& state) {
    TPageWriter page(context);
    page.Html("<TABLE WIDTH='100%'>\n");
    page.Row("<TR class='heading'>\n");
    for (const char* heading : {"Expected Run No", "Product Batch Code", "Print Batch Code", "Family Name",
                                "Product Size", "Product Code", "Version No", "Ticket Colour", "Target Qty",
                                "Batch Qty", "Min Order Qty", "Expire Date"})
        page.Cell(heading, "center", CellHeading);
    if (Combined(state)) {
        page.Cell("Combined with Previous Run No", "center", CellHeading);
        page.Cell("Combined Qty", "center", CellHeading);
    }
    page.Cell("Loss Amount", "center", CellHeading);
    page.RowEnd();

    page.Row("<TR>\n");
    page.Number(state.RunNo, "", "center", Green);
    page.Cell(state.ProductBatchCode, "center", Green);
    page.Cell(state.PrintBatchCode, "center", Green);
    page.Cell(state.Family_Name, "left");
    page.Cell(state.Product_Size, "center");
    page.Cell(state.Recipe_No, "center");
    page.Cell(state.Version_No, "center");
    page.Cell(state.Ticket_colour, "center");
    // Yellow when the target reaches the minimum order quantity, red when it is below: with a
    // minimum of 2000, a target of 2000 is yellow and 1999 is red.
    page.Number(state.TargetQty, "0", "center",
                static_cast<double>(state.Min_Order_Qty) <= state.TargetQty ? BoldYellowRow : BoldRed);
    page.Number(state.BatchedQty, "0", "center", BoldYellowRow);
    page.Number(static_cast<double>(state.Min_Order_Qty), "0", "center");
    // The cells follow the headings: the expire date before the combined run.
    page.Cell(IsoToDisplayDate(state.ExpireDate.c_str()), "center");
    if (Combined(state)) {
        page.Cell(state.PrevRunNo, "center");
        page.Cell(state.QtyCombined, "center");
    }
    page.Number(state.LossAmount, "0", "center");
    page.RowEnd();

    // The order heading and its row stay in the same table, so they line up under the product
    // columns; the customer name spans three of them.
    if (OrderItemsChosen(state)) {
        page.Row("<TR class='heading'>\n");
        page.Cell("Order No", "center", CellHeading);
        page.Cell("Order Date", "center", CellHeading);
        page.Cell("Customer Name", "center", CellHeading, "colspan=3");
        page.RowEnd();
        page.Row("<TR>\n");
        page.Cell(state.Order_No, "center");
        page.Cell(IsoToDisplayDate(state.Order_Date.c_str()), "center");
        page.Cell(state.Name.c_str(), "center", 0, "colspan=3");
        page.RowEnd();
    }
    page.Html("</table>\n");
}

// Leaves both files untouched unless both are open, the same test as for the rows, so rows cannot
// appear without their heading.
void WriteRawListHeading(TReportContext& list) {
    if (!ListOpen(list))
        return;
    TPageWriter page(list);
    page.Row("<TR class='heading'>\n");
    for (int i = 0; i < 21; ++i)
        page.Cell(RawListHeadings[i], "center", i < 2 ? Green : CellHeading);
    page.RowEnd();
}

// Fills 20 cells in the order of RawListHeadings and leaves the last column for the user. The
// run's own values are repeated in each row, so a line of the CSV file can be read by itself. The
// local writer is enough, since its state does not reach beyond one row.
void WriteRawListRow(TReportContext& list, const TEstimatorState& state, const TRawListRow& row) {
    if (!ListOpen(list))
        return;
    TPageWriter page(list);
    page.Row("<TR class='heading'>\n");
    page.Number(state.RunNo, "", "left", Green);
    page.Cell(state.ProdDate, "left", Green);
    page.Cell(state.Family_Name);
    page.Cell(state.Product_Size);
    page.Cell(state.Created_Date);
    page.Cell(state.Created_Time);
    page.Cell(state.Package_Size);
    page.Cell(state.Family_Type);
    page.Cell(state.Recipe_No);
    page.Cell(state.Version_No);
    // As it is: the CSV writer quotes the field, and the upload stores what it reads.
    page.Cell(row.RawMaterialName);
    page.Cell(row.Supplier);
    page.Cell(row.ReferenceNumber);
    page.Cell(row.InternalBatchCode);
    page.Cell(row.SupplierBatchCode);
    page.Cell(row.ContainerNo);
    page.Number(row.QtyOnHand, "2", "left");
    page.Number(row.QtyRequired, "2", "left");
    page.Number(row.Cost, "2", "left");
    page.Cell(row.QtyUnits);
    page.RowEnd();
}

void WriteRawListPage(TReportContext& list, const TEstimatorState& state) {
    WriteRawListHeading(list);
    for (const TRawListRow& row : state.Costing.RawList)
        WriteRawListRow(list, state, row);
}

// Comes after WriteEstimateProductTable and needs the finished costing. It ends the HTML document,
// so nothing may be written to the page afterwards.
void WriteEstimateCostingPage(TReportContext& context, const TEstimatorState& state) {
    TPageWriter page(context);
    WriteIngredientTable(page, state);
    WriteSurchargeTable(page, state);
    // Depends on the costing's flag rather than on the list; without expenses the methodology, the
    // cost per unit and the sell prices are left out too, as they are all written by
    // WriteExpenses.
    if (state.Costing.HasExpenses)
        WriteExpenses(page, state);
    else
        page.Html("<br><b>No Production Expense Records Found</b><br>\n");
    WriteSupplierPrices(page, state);
    page.Html("</table>\n");
    page.Html("</body>\n");
    page.Html("</html>\n");
}

} // namespace report
