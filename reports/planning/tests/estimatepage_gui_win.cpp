// The estimate page and the raw material list written from a settled run: the reviewed pages of a run
// with every kind of row, the page without expenses, the expense page break, and a picture of the page.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "buffile.h"
#include "chromium.h"
#include "estimator_fixture.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seam_recorders.h"

using namespace report;

namespace {

// Checks the estimate page and the raw material list as text, starting from a run whose costing is
// filled in by hand rather than worked out. SettledRun builds that state from MakeItem and
// MakeExpense, and WritePages takes it through the page writers into HTML and CSV files, then
// reads them back into strings the tests search or compare with golden files. The figures must
// agree with each other, because the costing step is not run here to correct them. The tests vary
// one part of the state at a time, such as the number of expenses or the total percentage, and
// look at what changes on the page.
StockItem MakeItem(const char* name, const char* category, const char* qtyUnits, const char* stockUnits,
                   const char* kept, double quantity, double percentage, double cost, double onHand,
                   double difference) {
    StockItem item;
    item.Name = name;
    item.Category = category;
    item.QtyUnits = qtyUnits;
    item.StockUnits = stockUnits;
    item.StockKept = kept;
    item.Quantity = quantity;
    item.Percentage = percentage;
    item.Cost = cost;
    // One fixed price serves every item that has a cost. It fits WHEAT, where 7200 * 0.306 =
    // 2203.2; an item without cost gets 0.
    item.PriceWithSurcharge = cost > 0 ? 0.306 : 0;
    item.OnHand = onHand;
    item.Difference = difference;
    return item;
}

// The estimate is passed in and not derived from the cost, units and scale, so a caller has to
// keep them consistent, for example 50 an hour with "Yes" at scale factor 1.2 gives 60.
ProdExpense MakeExpense(const char* description, double cost, const char* units, double totalUnits,
                        double baseUnits, const char* scale, double estimate) {
    ProdExpense expense;
    expense.ExpenseDescription = description;
    expense.ExpenseCost = cost;
    expense.Units = units;
    expense.TotalUnits = totalUnits;
    expense.BaseUnits = baseUnits;
    expense.ApplyScaleFactor = scale;
    expense.EstimateCost = estimate;
    return expense;
}

// A run of TEST MASH for 10000 from an order item, combined with run 57 and batched to 12000.
TEstimatorState SettledRun() {
    TEstimatorState state = EstimatorTest::TestMashRun();
    state.TargetQty = 10000;
    state.QtyToProduce = 10000;
    // Above TargetQty, so WritePages raises the target from 10000 to 12000. The costing below is
    // already figured for 12000: WHEAT's 60% is 7200.
    state.BatchedQty = 12000;
    state.Batches = 6;
    state.LossAmount = 500;
    state.Min_Order_Qty = 15000;
    state.ProductBatchCode = "2 - 901 - 2026-12-21";
    state.PrintBatchCode = "2 - 901";
    state.Ticket_colour = "Red";
    state.ExpireDate = "2027-06-21";
    state.PrevRunNo = "57";
    state.PrevRunDate = "2026-12-01";
    state.QtyCombined = "250";
    state.Order_No = "SO-77";
    state.Order_Date = "2026-12-01";
    state.Cust_No = "C014";
    state.Name = "Tarrow Farms";
    state.Methodology = "Mix dry 3 min, add oil, mix 5 min";

    TEstimateCosting& costing = state.Costing;
    StockItem wheat = MakeItem("WHEAT", "GRAIN", "kg", "kg", "Yes", 7200, 60, 2203.2, 8000, 800);
    wheat.InternalBatchCode = "IB-W2";
    wheat.SupplierName = "DOWNS GRAIN";
    wheat.PurchaseSize = "1000.00";
    wheat.PurchasePrice = 300;
    wheat.IngredientPrice = 0.3;
    wheat.IngredientUnits = "kg";
    costing.StockList.push_back(wheat);
    // The recipe is in grams and the stock in kilograms: 3000 gm are 3 kg, so 1300 on hand leaves
    // 1297. The cost of 0 covers a material without a price.
    StockItem premix = MakeItem("FARMER'S MIX", "PREMIX", "gm", "kg", "Yes", 3000, 25, 0, 1300, 1297);
    premix.SupplierName = "PROAGRI";
    costing.StockList.push_back(premix);
    // The cost follows the units count and not Quantity: 24000 * 0.5 = 12000.
    StockItem vitamins = MakeItem("VITAMIN PACK", "premix", "units", "units", "Yes", 600, 4.5, 12000, 30000, -6000);
    vitamins.UnitsQuantity = 24000;
    vitamins.InternalBatchCode = "IB-V1";
    vitamins.IngredientPrice = 0.5;
    costing.StockList.push_back(vitamins);
    // WATER and SALT are materials whose stock is not kept; SALT also has a zero quantity and
    // percentage, so the page meets a row with no figures at all.
    costing.StockList.push_back(MakeItem("WATER", "", "kg", "kg", "No", 1200, 10, 0, 0, 0));
    costing.StockList.push_back(MakeItem("SALT", "", "kg", "kg", "No", 0, 0, 0, 0, 0));
    costing.TotalQty = 12000;
    // The sum of the items, 60 + 25 + 4.5 + 10 + 0. Being short of 100, it brings out the warning
    // row and the red total.
    costing.TotalPercentage = 99.5;
    costing.TotalUnitsQty = 24000;
    costing.TotalMaterialCost = 14203.2;

    TRawListRow container;
    container.RawMaterialName = "FARMER'S MIX";
    container.Supplier = "STOCKTAKE";
    container.ReferenceNumber = "ST-1";
    container.InternalBatchCode = "IB-F1";
    container.SupplierBatchCode = "NM-1";
    container.ContainerNo = "C-101";
    container.QtyOnHand = 600;
    container.QtyRequired = 3;
    container.Cost = 0;
    container.QtyUnits = "gm";
    costing.RawList.push_back(container);
    // The same variable is changed and pushed again, so the second row keeps the first one's
    // supplier STOCKTAKE and reference ST-1. A field added to the first row carries over too
    // unless it is set again here.
    container.RawMaterialName = "VITAMIN PACK";
    container.InternalBatchCode = "IB-V1";
    // The double quotes inside the code exercise the escaping in the CSV file.
    container.SupplierBatchCode = "BS-\"1\"";
    container.ContainerNo = "C-201";
    container.QtyOnHand = 30000;
    container.QtyRequired = 600;
    container.Cost = 12000;
    container.QtyUnits = "units";
    costing.RawList.push_back(container);
    costing.ManyContainers = true;
    costing.Shortage = true;

    costing.HasExpenses = true;
    costing.ScaleFactor = 1.2;
    costing.ExpenseList.push_back(MakeExpense("LABOUR", 100, "Hour", 4, 1, "No", 100));
    costing.ExpenseList.push_back(MakeExpense("MIXING", 50, "Hour", 0, 1, "Yes", 60));
    // A percentage expense is taken from the material cost: 10% of 14203.2 is 1420.32.
    costing.ExpenseList.push_back(MakeExpense("OVERHEAD", 10, "%", 0, 2, "", 1420.32));
    // LABOUR and MIXING only, 100 + 60. The percentage expense is left out here and counted in
    // TotalEstimateCost, 160 + 1420.32 = 1580.32.
    costing.TotalExpenseCost = 160;
    costing.TotalEstimateCost = 1580.32;
    costing.TotalTotalUnits = 4;
    // Expenses and materials together over the 12000 made, about 1.315 a unit; the materials alone
    // come to about 1.184.
    costing.CostPerUnitToMake = (1580.32 + 14203.2) / 12000;
    costing.RawMaterialCostPerUnit = 14203.2 / 12000;
    return state;
}

// WritePages has to run before a test looks at the strings, and each call replaces all four of
// them.
class EstimatePageTest : public EstimatorTest {
protected:
    // Writes both pages as the estimator does: heads, the product table before the target is raised,
    // then the list and the rest of the estimate page for the raised target.
    void WritePages(TEstimatorState state) {
        // Holds the time still while the pages are written, so that a printed date or time cannot
        // make them differ from the golden files.
        FixedClock clock(2026, 12, 14, 9, 30);
        ForgetReportOptions();
        TReportContext page("Master Product Estimator / Maker Wizard", "Master Product Estimator / Maker Wizard");
        TReportContext list("Raw Material for Production", "Raw Material for Production");
        Open(page, "mpprodest");
        Open(list, "rawprodlist");
        BufFPutS("<TABLE WIDTH='100%'>\n", list.HtmlFile);
        WriteEstimateProductTable(page, state);
        // The state was passed by value, so the raise stays inside this call and a test can write
        // the same state again from its original target.
        if (state.BatchedQty > state.TargetQty) {
            state.TargetQty = state.BatchedQty;
            state.TargetRaised = true;
        }
        WriteRawListPage(list, state);
        WriteEstimateCostingPage(page, state);
        // The files are closed before they are read back, since buffered output might otherwise be
        // missing from the strings. Clearing the pointers keeps the contexts from holding closed
        // files.
        for (TReportContext* context : {&page, &list}) {
            BufFClose(context->HtmlFile);
            BufFClose(context->CsvFile);
            context->HtmlFile = context->CsvFile = nullptr;
        }
        html_ = ReadFileBytes(InFolder("mpprodest.htm"));
        csv_ = ReadFileBytes(InFolder("mpprodest.csv"));
        listHtml_ = ReadFileBytes(InFolder("rawprodlist.htm"));
        listCsv_ = ReadFileBytes(InFolder("rawprodlist.csv"));
    }

    // Leaves both files open for WritePages to close. It returns void because the ASSERT macros
    // leave the function with a plain return.
    void Open(TReportContext& context, const char* code) {
        char path[8192];
        context.SetOutputName(path, code);
        context.HtmlFile = BufFOpen(path, "w");
        ASSERT_NE(context.HtmlFile, nullptr) << path;
        context.CsvFile = BufFOpen(context.OutputPathWith(".csv"), "w");
        ASSERT_NE(context.CsvFile, nullptr);
        LoadReportingCompany(context, nullptr);
        context.WriteHtmlHead(0, "", "", "", "<b> Version No :</b><br> 3.25 02/05/2007");
    }

    void CheckGolden(const std::string& name, const std::string& text) {
        std::string path = UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\planning\\tests\\golden\\" + name;
        // With the variable set, the Sqlite run rewrites the golden file and then compares the
        // text with what it just wrote. The file name carries no database name, so every database
        // has to produce the same bytes.
        if (!EnvValue("KORVEL_UPDATE_GOLDEN").empty() && GetParam() == TestDbKind::Sqlite)
            WriteFileBytes(path, text);
        EXPECT_EQ(text, ReadFileBytes(path)) << name;
    }

    std::string listHtml_, listCsv_;
};

TEST_P(EstimatePageTest, PagesOfASettledRunMatchTheirReviewedFiles) {
    ASSERT_NO_FATAL_FAILURE(WritePages(SettledRun()));
    CheckGolden("mpprodest_settled.htm", html_);
    CheckGolden("mpprodest_settled.csv", csv_);
    CheckGolden("rawprodlist_settled.htm", listHtml_);
    CheckGolden("rawprodlist_settled.csv", listCsv_);

    // The list file as the upload reads it: 21 headings, then 20 fields a container, names as they are.
    EXPECT_EQ(listCsv_.substr(0, listCsv_.find("\r\n")),
              "\"Run No\",\"Product Batch Code\",\"Family Name\",\"Product Size\",\"Create Date\",\"Created Time\","
              "\"Package Size\",\"Family Type\",\"Recipe No\",\"Version No\",\"Raw Material Name\",\"Supplier\","
              "\"Order No\",\"Internal Batch Code\",\"Supplier Batch Code\",\"Container No\",\"Qty On Hand\","
              "\"Qty Required\",\"Cost\",\"Qty Units\",\"Enter a y to Use\"");
    // The zero cost of this container is written as a single blank, not as 0.00.
    EXPECT_NE(listCsv_.find("\r\n\"58\",\"2026-12-21\",\"TEST MASH\",\"25KG\",\"2026-11-02\",\"08:15:00\",\"25\","
                            "\"PREMIX\",\"901\",\"2\",\"FARMER'S MIX\",\"STOCKTAKE\",\"ST-1\",\"IB-F1\",\"NM-1\","
                            "\"C-101\",\"600.00\",\"3.00\",\" \",\"gm\"\r\n"),
              std::string::npos)
        << listCsv_;
    // The apostrophe in FARMER'S MIX must not arrive doubled, as it would be in an SQL literal.
    EXPECT_EQ(CountOf(listCsv_, "''"), 0);
    EXPECT_NE(listCsv_.find("\"BS-\"\"1\"\"\""), std::string::npos); // a double quote inside is doubled

    // The product table's cells stand under their headings, the combined run after the expire date.
    size_t expire = html_.find(">21/06/2027<"), combined = html_.find(">57<"), loss = html_.find(">500<");
    ASSERT_NE(expire, std::string::npos);
    // Position in the file stands for column order: ExpireDate printed day first, then PrevRunNo
    // 57, then LossAmount 500.
    EXPECT_LT(expire, combined);
    EXPECT_LT(combined, loss);
    // The ingredient percentages fall short of 100: the total in red and the warning row.
    EXPECT_NE(html_.find(" Warning the Total Qty %: 99.5000 is not = 100 please check the Version Control Record."),
              std::string::npos);
    // Each expense line of the CSV file begins with its description.
    EXPECT_NE(csv_.find("\r\n\"MIXING\",\"1\",\"50.00\",\"Hour\",\" \",\"Yes\",\"1.20\",\"60.00\"\r\n"),
              std::string::npos)
        << csv_;
    EXPECT_NE(html_.find("Sell Price + 50%"), std::string::npos);

    // The database name in the file name keeps one database's picture from overwriting another's.
    std::string png = ScreenshotPath(std::string("report-mpprodest-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(RenderPageToPng(InFolder("mpprodest.htm"), png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
}

TEST_P(EstimatePageTest, WithoutExpensesThePageSaysSoAndManyExpensesBreakThePage) {
    TEstimatorState state = SettledRun();
    state.Costing.HasExpenses = false;
    state.Costing.ExpenseList.clear();
    // Even with the recipe total in GM, the heading checked below reads kg.
    state.Recipe_Units_Total = "GM";
    ASSERT_NO_FATAL_FAILURE(WritePages(state));
    EXPECT_NE(html_.find("<br><b>No Production Expense Records Found</b><br>\r\n"), std::string::npos);
    // The state still holds a methodology text and a cost per unit; without expenses the page
    // leaves both out.
    EXPECT_EQ(html_.find("Methodology"), std::string::npos);
    EXPECT_EQ(html_.find("Cost Per Unit to Make"), std::string::npos);
    EXPECT_LT(html_.find("No Production Expense Records Found"), html_.find("Supplier Price Records"));
    EXPECT_NE(html_.find("Qty Required in kg"), std::string::npos);
    // The shorter page must still close its table and document, with nothing after them.
    const std::string end = "</table>\r\n</body>\r\n</html>\r\n";
    EXPECT_EQ(html_.substr(html_.size() - end.size()), end);

    struct {
        int Expenses;
        int Breaks;
    } cases[] = {{36, 0}, {37, 1}, {72, 1}, {73, 2}};
    // The breaks follow (n - 1) / 36 in whole numbers: 36 expenses give 0, 37 give 1, 72 still
    // give 1 and 73 give 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expenses);
        state.Costing.HasExpenses = true;
        state.Costing.ExpenseList.clear();
        for (int i = 0; i < c.Expenses; ++i)
            state.Costing.ExpenseList.push_back(MakeExpense("ITEM", 1, "units", 0, 1, "No", 1));
        ASSERT_NO_FATAL_FAILURE(WritePages(state));
        EXPECT_EQ(CountOf(html_, "page-break-after"), c.Breaks);
        if (c.Breaks) {
            std::string before = html_.substr(0, html_.find("page-break-after"));
            // The first break stands after 37 rows of this colour, however many expenses follow.
            EXPECT_EQ(CountOf(before, "<tr bgcolor='#EEEEEE'>"), 37);
        }
    }
}

// The warning and the red total follow the figures as printed: percentages that add up to 100 in
// floating point only nearly (a recipe's shares summed) neither warn nor show red.
TEST_P(EstimatePageTest, TheTotalPercentageIsJudgedAsItIsPrinted) {
    struct {
        double Total;
        const char* Warning; // null: no warning row
        bool Red;
    } cases[] = {
        {std::nextafter(100.0, 0.0), nullptr, false},
        {100.00000000000001, nullptr, false},
        {99.99996, nullptr, false},   // 100.0000 and 100.00
        {99.99994, "99.9999", false}, // 100.00 as the total, but 99.9999 in the warning
        {99.5, "99.5000", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Total);
        TEstimatorState state = SettledRun();
        // Only the total changes; the items still add up to 99.5. The cases without a warning
        // therefore also show that the page judges this field and does not add the items up again.
        state.Costing.TotalPercentage = c.Total;
        ASSERT_NO_FATAL_FAILURE(WritePages(state));
        size_t warning = html_.find(" Warning the Total Qty %: ");
        // The substr in the failure message runs only when the check fails. On a pass the position
        // is npos, and substr would throw.
        if (c.Warning)
            EXPECT_NE(html_.find(std::string(" Warning the Total Qty %: ") + c.Warning + " is not = 100"),
                      std::string::npos);
        else
            EXPECT_EQ(warning, std::string::npos) << html_.substr(warning, 80);
        size_t totals = html_.find(">Totals<");
        ASSERT_NE(totals, std::string::npos);
        // Skips the 8 characters of ">Totals<", finds the next cell and cuts at its end, so the
        // text covers the label and the total beside it. Red used elsewhere on the page, as in the
        // warning row, does not count.
        std::string cell = html_.substr(totals, html_.find("</td>", html_.find("<td", totals + 8)) - totals);
        EXPECT_EQ(cell.find("red") != std::string::npos, c.Red) << cell;
    }
}

// Runs each test of the fixture once for every database that KorvelDatabases() gives.
INSTANTIATE_TEST_SUITE_P(Db, EstimatePageTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
