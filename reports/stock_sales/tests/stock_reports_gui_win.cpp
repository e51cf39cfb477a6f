// The stock reports end to end on both databases: each run by its name with scripted dialog answers on
// the demo plant and compared with its reviewed golden page and CSV file, then the cases the demo plant
// does not hold, on rows of the tests' own.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "chromium.h"
#include "stock_fixture.h"

namespace {

// Each row names the case, the report to run, the base name of its page and CSV file, and the
// dialog answers in the order they are given. An empty script leaves every field as the dialog has
// it. Rows with two scripts first give one end of a date range, which is refused with the text in
// the last column, then only the other end: CUSTRAWO_customer sends DateFrom 2025-01-01, then
// DateTo 2026-12-31. The second answer completes the range only because the dialog still holds the
// first.
std::vector<TDemoGoldenCase> StockGoldenCases() {
    const char* adjust = "Finished_Product_Run_AdjustReport";
    const char* runs = "Master_Product_RunsReport";
    const char* stock = "MasterProductStockReport";
    const char* pallets = "Fin_Prod_Trans_PalletsReport";
    const char* sold = "Master_Order_Qty_AllocatedReport";
    // Shared by the cases whose reports word the refusal this way; FINPRWT_waste carries its own
    // text because its report says it differently.
    const char* oneDate = "Only 1 field in the Date Range is selected. Please select both fields";
    const char* allocated = "FinishedProductStockAllocated";
    return {
        {"FINAJUST_all", adjust, "FINAJUST", {TDialogScript{}}},
        {"FINAJUST_year", adjust, "FINAJUST", {TDialogScript{{{"Year", "2026"}}}}},
        {"MPRUNS_all", runs, "MPRUNS", {TDialogScript{}}},
        {"MPRUNS_sample", runs, "MPRUNS", {TDialogScript{{{"Sample", "1"}}}}},
        // A warehouse that is not the default: its runs only, each with the transfers into it.
        {"MPRUNS_location", runs, "MPRUNS",
         {TDialogScript{{{"Location", "COOL ROOM"}, {"DateFrom", "2026-01-01"}, {"DateTo", "2026-06-30"}}}}},
        // The default warehouse lists every run, without transfer rows.
        {"MPRUNS_default", runs, "MPRUNS", {TDialogScript{{{"Location", "DESPATCH"}}}}},
        {"MPSTOCK_all", stock, "MPSTOCK", {TDialogScript{}}},
        {"MPSTOCK_sample", stock, "MPSTOCK", {TDialogScript{{{"Sample", "1"}, {"Costs", "1"}}}}},
        {"MPSTOCK_family", stock, "MPSTOCK",
         {TDialogScript{{{"FamilyName", "BROILER"}, {"DateFrom", "2025-06-01"}, {"DateTo", "2026-06-30"},
                         {"StartTime", "08:00:00"}, {"EndTime", "16:00:00"}}}}},
        // A warehouse that is not the default counts what was transferred into it; with costs.
        {"MPSTOCK_warehouse", stock, "MPSTOCK", {TDialogScript{{{"WareHouse", "COOL ROOM"}, {"Costs", "1"}}}}},
        // The default warehouse also holds the runs never transferred.
        {"FinPallets_family", pallets, "FinPallets", {TDialogScript{{{"FamilyName", "SALMON"}}}}},
        {"FinPallets_summary", pallets, "FinPallets", {TDialogScript{{{"Summary", "1"}}}}},
        {"FinPallets_run", pallets, "FinPallets", {TDialogScript{{{"RunNo", "12"}, {"Status", "PASSED"}}}}},
        {"finprods_all", sold, "finprods", {TDialogScript{}}},
        {"finprods_sample", sold, "finprods", {TDialogScript{{{"Sample", "1"}}}}},
        // A warehouse that is not the default narrows to its own allocations; the default one does not.
        {"finprods_location", sold, "finprods",
         {TDialogScript{{{"Location", "COOL ROOM"}, {"DateFrom", "2025-01-01"}, {"DateTo", "2025-12-31"}}}}},
        {"finprods_default", sold, "finprods", {TDialogScript{{{"Location", "DESPATCH"}}}}},
        {"finpsalloc_all", allocated, "finpsalloc", {TDialogScript{}}},
        {"finpsalloc_sample", allocated, "finpsalloc", {TDialogScript{{{"Sample", "1"}}}}},
        {"finpsalloc_customer", allocated, "finpsalloc",
         {TDialogScript{{{"CustNo", "C0004"}, {"DateFrom", "2025-01-01"}, {"DateTo", "2025-12-31"}}}}},
        {"finpsalloc_run", allocated, "finpsalloc", {TDialogScript{{{"RunNo", "2"}, {"FamilyName", "PRAWN"}}}}},
        {"CUS_AINT_all", "Customer_ComplaintReport", "CUS_AINT", {TDialogScript{}}},
        {"CUS_AINT_customer", "Customer_ComplaintReport", "CUS_AINT",
         {TDialogScript{{{"Customer", "C0003\tBRISBANE TROUT FARM"}, {"Cust_Category", "AQUACULTURE"}}}}},
        {"CUS_ANCE_all", "Customer_CorrespondenceReport", "CUS_ANCE", {TDialogScript{}}},
        {"CUS_ANCE_dates", "Customer_CorrespondenceReport", "CUS_ANCE",
         {TDialogScript{{{"DateFrom", "2026-01-01"}, {"DateTo", "2026-12-26"}, {"Customer", "C0004\tCAIRNS SALMON"}}}}},
        {"CUSTRAWO_all", "CustRawOrderItemReport", "CUSTRAWO", {TDialogScript{}}},
        {"CUSTRAWO_sample", "CustRawOrderItemReport", "CUSTRAWO", {TDialogScript{{{"Sample", "1"}}}}},
        {"CUSTRAWO_customer", "CustRawOrderItemReport", "CUSTRAWO",
         {TDialogScript{{{"DateFrom", "2025-01-01"}}},
          TDialogScript{{{"Customer", "C0007"}, {"DateTo", "2026-12-31"}}}},
         oneDate},
        {"MPDELIVERY_all", "MasterDeliveries", "MPDELIVERY", {TDialogScript{}}},
        {"MPDELIVERY_sample", "MasterDeliveries", "MPDELIVERY", {TDialogScript{{{"Sample", "1"}}}}},
        {"MPDELIVERY_customer", "MasterDeliveries", "MPDELIVERY",
         {TDialogScript{{{"Customer", "C0003"}, {"DateTo", "2026-06-30"}}}}},
        {"MPPALLETS_all", "MasterPallets", "MPPALLETS", {TDialogScript{}}},
        {"MPPALLETS_sample", "MasterPallets", "MPPALLETS", {TDialogScript{{{"Sample", "1"}}}}},
        {"MPPALLETS_summarised", "MasterPallets", "MPPALLETS",
         {TDialogScript{{{"DateTo", "2026-06-30"}}},
          TDialogScript{{{"Summarised", "1"}, {"DateFrom", "2026-01-01"}}}},
         oneDate},
        {"MPPRODTYPE_all", "MasterProductType", "MPPRODTYPE", {TDialogScript{}}},
        {"MPPRODTYPE_sample", "MasterProductType", "MPPRODTYPE", {TDialogScript{{{"Sample", "1"}}}}},
        {"MPPRODTYPE_product", "MasterProductType", "MPPRODTYPE",
         {TDialogScript{{{"DateFrom", "2025-01-01"}}},
          TDialogScript{{{"Product", "PIG GROWER"}, {"GroupByProduct", "1"}, {"DateTo", "2026-12-31"}}}},
         oneDate},
        {"MPSALESCST_all", "MasterSalesByCustomer", "MPSALESCST", {TDialogScript{}}},
        {"MPSALESCST_sample", "MasterSalesByCustomer", "MPSALESCST", {TDialogScript{{{"Sample", "1"}}}}},
        {"MPSALESCST_dates", "MasterSalesByCustomer", "MPSALESCST",
         {TDialogScript{{{"DateTo", "2025-12-31"}}},
          TDialogScript{{{"DateFrom", "2025-01-01"}}}},
         oneDate},
        {"MPSALESDOC_all", "MasterSalesByDocketNo", "MPSALESDOC", {TDialogScript{}}},
        {"MPSALESDOC_sample", "MasterSalesByDocketNo", "MPSALESDOC", {TDialogScript{{{"Sample", "1"}}}}},
        {"MPSALESDOC_summary", "MasterSalesByDocketNo", "MPSALESDOC",
         {TDialogScript{{{"DateTo", "2026-06-30"}}},
          TDialogScript{{{"Customer", "C0009"}, {"SaleSummaryOnly", "1"}, {"DateFrom", "2025-01-01"}}}},
         oneDate},
        {"FINPRWT_all", "FinishedProductRWTReport", "FINPRWT", {TDialogScript{}}},
        {"FINPRWT_sample", "FinishedProductRWTReport", "FINPRWT", {TDialogScript{{{"Sample", "1"}}}}},
        {"FINPRWT_waste", "FinishedProductRWTReport", "FINPRWT",
         {TDialogScript{{{"DateFrom", "2025-01-01"}}},
          TDialogScript{{{"TranTo", "Waste"}, {"DateTo", "2026-12-31"}}}},
         "Please select both dates in the date range."},
        {"MPSTOCK_default", stock, "MPSTOCK", {TDialogScript{{{"WareHouse", "DESPATCH"}, {"DateFrom", "2026-01-01"}}}}},
    };
}

// The fixture does not fill the database by itself, so each test of this suite has to call
// BuildDemo before it runs a report.
class StockGoldenTest : public DemoReportTest {};

TEST_P(StockGoldenTest, EveryStockReportMatchesItsReviewedPages) {
    // A fatal assertion inside a helper returns from that helper only. The wrapper ends the test
    // as well, so no report is compared on a half-built plant.
    ASSERT_NO_FATAL_FAILURE(BuildDemo());
    CheckGoldenCases("stock_sales", StockGoldenCases());
}

TEST_P(StockGoldenTest, TheStockOnHandPageRendersInABrowser) {
    ASSERT_NO_FATAL_FAILURE(BuildDemo());
    // The boxes and the recorder must exist before RunByName, since they stand in for message
    // boxes and page openings while the report runs. This suite is not built on StockFixtureTest,
    // so it has no boxes_ and makes its own.
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("MasterProductStockReport", "MPSTOCK", {TDialogScript{{{"Costs", "1"}}}});
    // The database kind is part of the picture's name, so the run on the second database does not
    // overwrite the picture of the first.
    std::string png = ScreenshotPath(std::string("report-MPSTOCK-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    // Fatal, because the check after it reads the picture this call writes; both put their reason
    // into the same string.
    ASSERT_TRUE(RenderPageToPng(InFolder("MPSTOCK.htm"), png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
}

// Costs are ticked, so every run asks both cost tables. They are dropped only after the plant is
// built, which leaves the stock rows readable and makes just the look-ups fail.
TEST_P(StockGoldenTest, BrokenCostTablesCostNothingAndAskNothingOfTheClerk) {
    ASSERT_NO_FATAL_FAILURE(BuildDemo());
    ASSERT_TRUE(Exec("DROP TABLE Production_Expenses"));
    ASSERT_TRUE(Exec("DROP TABLE Raw_Material_Expenses"));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("MasterProductStockReport", "MPSTOCK", {TDialogScript{{{"Costs", "1"}}}});
    // Every run's two cost look-ups fail; the page is whole, its costs 0, and no box stops each row.
    for (const auto& box : boxes.Shown())
        EXPECT_NE(box.Caption, "SQL Error") << box.Text;
    // ClosingTheProgressWindowEndsTheStockRowsWithTheirTotals gets exactly one such row from this
    // report when it stops early, so more than two shows that the failed look-ups did not end the
    // walk over the runs.
    EXPECT_GT(CountOf(html_, "<tr>\r\n"), 2);
    EXPECT_NE(html_.find("<b>Grand Totals:</b>"), std::string::npos);
    EXPECT_EQ(opened.Opened().size(), 1u);
    // The error log tells it once.
    std::string log = ReadFileBytes(InFolder("ERRORLOG.log"));
    // Two tables are gone and every run asks for both, yet one entry is expected for the whole
    // report. Any other statement that fails and is logged during this test would raise the count
    // too.
    EXPECT_EQ(CountOf(log, "QUERY:"), 1) << log;
    // The single entry has to be the one about Production_Expenses; the failures on
    // Raw_Material_Expenses add none of their own.
    EXPECT_NE(log.find("Production_Expenses"), std::string::npos) << log;
}

// Takes the same empty answers as MPSALESCST_all, so the page drawn here is the one whose content
// the golden test compares. This test only asks that a browser shows something of it.
TEST_P(StockGoldenTest, TheSalesByCustomerPageRendersInABrowser) {
    ASSERT_NO_FATAL_FAILURE(BuildDemo());
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("MasterSalesByCustomer", "MPSALESCST", {TDialogScript{}});
    std::string png = ScreenshotPath(std::string("report-MPSALESCST-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(RenderPageToPng(InFolder("MPSALESCST.htm"), png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
}

TEST_P(StockGoldenTest, ClosingTheProgressWindowEndsTheStockRowsWithTheirTotals) {
    ASSERT_NO_FATAL_FAILURE(BuildDemo());
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    {
        // The closer lives in a block of its own: it is there before the report starts and gone
        // before the page is checked, so it cannot touch a window opened later.
        ProgressWindowCloser closer;
        RunByName("MasterProductStockReport", "MPSTOCK", {TDialogScript{}});
    }
    // One run written, then its product's totals and the grand totals; the page is ended and opened.
    EXPECT_EQ(CountOf(html_, "<tr>\r\n"), 1);
    // One product's totals, because the walk stops within the first product; a second such line
    // would mean that it went on to another.
    EXPECT_EQ(CountOf(html_, "<b>Totals:</b>"), 1);
    EXPECT_EQ(CountOf(html_, "<b>Grand Totals:</b>"), 1);
    // The three closing lines are 10, 9 and 9 characters with their line ends, 28 in all.
    // Comparing the very end of the page shows that nothing follows them and that the table was
    // closed although the walk was cut short.
    EXPECT_EQ(html_.substr(html_.size() - 28), "</table>\r\n</body>\r\n</html>\r\n");
    EXPECT_EQ(opened.Opened().size(), 1u);
}

// Runs every TEST_P of the suite once for each database in KorvelDatabases() and names the runs by
// database. Without it the bodies above would have no parameter and would not run.
INSTANTIATE_TEST_SUITE_P(Db, StockGoldenTest, KorvelDatabases(), KorvelDatabaseName);

// --- Cases on rows of the tests' own -------------------------------------------------------------------

class StockReportTest : public StockFixtureTest {};

// Twenty adjustments dated 1 to 20 January 2024. The first has recipe number 0 and the quantity
// -12.5, the others recipe numbers 102 to 120 and the quantity 3. Each comment holds angle
// brackets and its own number, so one row's text can be told from another's.
TEST_P(StockReportTest, AdjustmentCommentsTakeALineOfTheirOwnInBothFiles) {
    for (int i = 1; i <= 20; ++i) {
        // snprintf cuts a statement that does not fit instead of running past the buffer; a cut
        // INSERT is then refused by the database and stops the test. Enlarge the buffer when
        // adding columns.
        char row[300];
        std::snprintf(row, sizeof row,
                      "INSERT INTO Finished_Product_Run_Adjust (Recipe_No, Family_Name, Family_Type, Product_Size, "
                      "Package_Size, Prod_Run_No, Adjust_Date, Adjust_Qty, Adjust_By, Comment) VALUES (%d, 'LAYER', "
                      "'FEED', 'PELLET', 25, '%d', '2024-01-%02d', %s, 'C LEE', 'Bags torn, %d <re-counted>')",
                      i == 1 ? 0 : 100 + i, i, i, i == 1 ? "-12.5" : "3", i);
        ASSERT_TRUE(Exec(row)) << direct_.LastError();
    }
    ShellOpenRecorder opened;
    RunByName("Finished_Product_Run_AdjustReport", "FINAJUST", {TDialogScript{}});
    EXPECT_EQ(CountOf(html_, "<b>Comment:</b>"), 20);
    // The comment line counts for the page break: the headings come again after the 19th adjustment.
    ASSERT_EQ(CountOf(html_, "page-break-after"), 1);
    // The assertion before this line guarantees that the marker is there. Without it, find could
    // return npos and the whole page would pass for the first one.
    std::string first = html_.substr(0, html_.find("page-break-after"));
    // Nineteen adjustments with their comments fill 38 lines, and the twentieth falls on the
    // second page.
    EXPECT_EQ(CountOf(first, "<b>Comment:</b>"), 19);
    // The CSV carries the comment under the same label, quoted whole.
    EXPECT_NE(csv_.find("\"Comment:\",\"Bags torn, 1 <re-counted>\"\r\n"), std::string::npos);
    // The page escapes the angle brackets so that a browser shows them as text, while the CSV file
    // above keeps them as they were entered.
    EXPECT_NE(html_.find("Bags torn, 1 &lt;re-counted&gt;"), std::string::npos);
    // A negative quantity is written in brackets with two decimals: -12.5 becomes (12.50).
    EXPECT_NE(csv_.find("\"(12.50)\""), std::string::npos);
    // The 40 are twenty adjustments of two lines each, the row and its comment; two lines stand
    // outside them.
    EXPECT_EQ(CountOf(csv_, "\r\n"), 1 + 40 + 1);
}

// A year that is not wholly a whole number is refused by name and the dialog stays open; blanks around
// one are no fault.
TEST_P(StockReportTest, AYearThatIsNoWholeNumberIsAskedAgain) {
    // A single adjustment dated in 2024, so the year accepted in the end must find exactly this
    // row.
    Insert("INSERT INTO Finished_Product_Run_Adjust (Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, "
           "Prod_Run_No, Adjust_Date, Adjust_Qty, Adjust_By) VALUES (7, 'LAYER', 'FEED', 'PELLET', 25, '3', "
           "'2024-03-01', 4, 'C LEE')");
    ShellOpenRecorder opened;
    // A letter, a thousands comma and a decimal point are refused in turn; only the fourth answer,
    // 2024 with a blank on either side, lets the report run.
    RunByName("Finished_Product_Run_AdjustReport", "FINAJUST",
              {TDialogScript{{{"Year", "20x4"}}}, TDialogScript{{{"Year", "2,024"}}},
               TDialogScript{{{"Year", "2024.5"}}}, TDialogScript{{{"Year", " 2024 "}}}});
    std::vector<std::string> texts;
    for (const auto& box : boxes_.Shown())
        texts.push_back(box.Text);
    // Comparing the whole list fixes the number of boxes as well as their words: one for each
    // refused year and none for the fourth.
    EXPECT_EQ(texts, std::vector<std::string>(3, "You must enter a number for Year"));
    ASSERT_EQ(shown_.size(), 1u);
    // One dialog took all four answers within one run. The stock take's quantity dialog behaves
    // differently: there five answers count as five runs.
    EXPECT_EQ(shown_[0].Runs, 1) << "the dialog stays open";
    EXPECT_EQ(CountOf(html_, "<b>Production Year:</b><br>"), 1);
    EXPECT_EQ(CountOf(csv_, "\"LAYER\""), 1);
}

INSTANTIATE_TEST_SUITE_P(Db, StockReportTest, KorvelDatabases(), KorvelDatabaseName);

}  // namespace

namespace {

class PalletStatusTest : public StockFixtureTest {
protected:
    // All pallets share one product, date and sequence number, so only the run, pallet number,
    // status and weight tell them apart. A test that needs another family has to change the row
    // afterwards.
    void AddPallet(const char* runNo, int palletNo, const char* status, int weight = 1000) {
        char sql[500];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO Fin_Prod_Trans_Pallets (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
                      "Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, Pallet_No, Pallet_Weight, "
                      "Quality_Status) VALUES ('%s', 101, 'LAYER', 'FEED', 'PELLET', 25, '2024-05-02', 1, %d, %d, '%s')",
                      runNo, palletNo, weight, status);
        // Insert asserts fatally, but that leaves only Insert. The wrapper here, and another at
        // each call of AddPallet, carry the failure up to the test.
        ASSERT_NO_FATAL_FAILURE(Insert(sql));
    }
};

TEST_P(PalletStatusTest, DetailRowsTakeTheirStatusColourInAnyLetterCase) {
    ASSERT_NO_FATAL_FAILURE(AddPallet("R1", 1, "passed", 900));
    ASSERT_NO_FATAL_FAILURE(AddPallet("R1", 2, "Hold", 800));
    ASSERT_NO_FATAL_FAILURE(AddPallet("R1", 3, "QC", 700));
    ShellOpenRecorder opened;
    RunByName("Fin_Prod_Trans_PalletsReport", "FinPallets", {TDialogScript{}});
    // The text spans the row's start and its first cell with product code 101, so it can match
    // only a pallet's row and not a coloured line elsewhere on the page.
    size_t grey = html_.find("<tr bgcolor='#EEEEEE'>\r\n<td align='left' style='background-color:#EEEEEE;'>101</td>");
    size_t yellow = html_.find("<tr bgcolor='#FAFAD2'>\r\n<td align='left' style='background-color:#FAFAD2;'>101</td>");
    // QC has no colour, so its row is written without any background.
    size_t plain = html_.find("<tr>\r\n<td align='left'>101</td>");
    ASSERT_NE(grey, std::string::npos);
    ASSERT_NE(yellow, std::string::npos);
    ASSERT_NE(plain, std::string::npos);
    // The positions also check the order of the rows, which here follows the pallet numbers 1, 2,
    // 3.
    EXPECT_LT(grey, yellow);
    EXPECT_LT(yellow, plain);
    // Every status has its line in the table of counts, 0 where none was found.
    EXPECT_NE(csv_.find("\"Grand Total\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"2,400.00\",\"\""), std::string::npos);
    // The QC pallet counts in the total of 3 and in the weight of 2,400.00 (900 + 800 + 700),
    // although it is in neither the Passed nor the Hold line.
    EXPECT_NE(csv_.find("\"Total Pallets\",\"3\",\"\""), std::string::npos);
    // In the CSV file a status without pallets has a single blank for its count and its weight, as
    // Froc does here.
    EXPECT_NE(csv_.find("\"Passed\",\"1\",\"900.00\"\r\n\"Hold\",\"1\",\"800.00\"\r\n\"Froc\",\" \",\" \""), std::string::npos);
}

TEST_P(PalletStatusTest, SummaryGivesOneBlockPerRunWithTheStatusesFound) {
    ASSERT_NO_FATAL_FAILURE(AddPallet("R1", 1, "PASSED"));
    ASSERT_NO_FATAL_FAILURE(AddPallet("R1", 2, "FAILED", 500));
    ASSERT_NO_FATAL_FAILURE(AddPallet("R1", 3, "PASSED"));
    ASSERT_NO_FATAL_FAILURE(AddPallet("R2", 1, "HOLD"));
    ShellOpenRecorder opened;
    RunByName("Fin_Prod_Trans_PalletsReport", "FinPallets", {TDialogScript{{{"Summary", "1"}}}});
    // Everything after the first line is compared, so an extra line fails the test too. R1 has two
    // PASSED pallets at the default 1000 and one FAILED at 500. Unlike the detail report, the
    // summary leaves out statuses that were not found.
    EXPECT_EQ(csv_.substr(csv_.find("\r\n") + 2),
              "\"R1\",\"Pallet Count\",\"3\",\"\"\r\n\"\",\"\",\"\",\"\"\r\n"
              "\"\",\"Passed\",\"2\",\"2,000.00\"\r\n\"\",\"Failed\",\"1\",\"500.00\"\r\n"
              "\"R2\",\"Pallet Count\",\"1\",\"\"\r\n\"\",\"\",\"\",\"\"\r\n\"\",\"Hold\",\"1\",\"1,000.00\"\r\n");
    EXPECT_EQ(html_.find("Grand Total"), std::string::npos);

    // No pallet of the chosen run has the chosen status: one block without a run number, count or statuses.
    RunByName("Fin_Prod_Trans_PalletsReport", "FinPallets",
              {TDialogScript{{{"Summary", "1"}, {"RunNo", "R1"}, {"Status", "HOLD"}}}});
    EXPECT_EQ(csv_.substr(csv_.find("\r\n") + 2), "\"\",\"Pallet Count\",\" \",\"\"\r\n\"\",\"\",\"\",\"\"\r\n");
    EXPECT_NE(html_.find("<b>Prod Run No:</b><br>R1"), std::string::npos);
    EXPECT_NE(html_.find("<b>Quality Status:</b><br>HOLD"), std::string::npos);
    // A filter left open puts All inside the bold tags; a chosen value, as in the two lines above,
    // follows them.
    EXPECT_NE(html_.find("<b>Product Name: <br>All</b>"), std::string::npos);
}

// The chosen status takes its pallets in any letter case, as the rows' colours and the counts do: a
// pallet recorded "passed" is one of the PASSED pallets, not left out of them.
TEST_P(PalletStatusTest, TheChosenStatusTakesItsPalletsInAnyLetterCase) {
    ASSERT_NO_FATAL_FAILURE(AddPallet("R1", 1, "PASSED", 900));
    ASSERT_NO_FATAL_FAILURE(AddPallet("R1", 2, "passed", 800));
    ASSERT_NO_FATAL_FAILURE(AddPallet("R1", 3, "Hold", 700));
    ShellOpenRecorder opened;
    // 900 and 800 give the 1,700.00 expected below; the Hold pallet of 700 must add to neither the
    // count nor the weight.
    RunByName("Fin_Prod_Trans_PalletsReport", "FinPallets", {TDialogScript{{{"Status", "PASSED"}}}});
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    EXPECT_NE(csv_.find("\"Total Pallets\",\"2\",\"\""), std::string::npos) << csv_;
    EXPECT_NE(csv_.find("\"Passed\",\"2\",\"1,700.00\"\r\n\"Hold\",\" \",\" \""), std::string::npos);
    EXPECT_NE(html_.find("<b>Quality Status:</b><br>PASSED"), std::string::npos);
}

// A run number and a family name keyed in other letters on some pallets are still the chosen run's and
// family's, and the summary gives such a run one block, also when another run sorts between its spellings.
TEST_P(PalletStatusTest, TheChosenRunAndFamilyTakeTheirPalletsInAnyLetterCase) {
    ASSERT_NO_FATAL_FAILURE(AddPallet("R1", 1, "PASSED", 900));
    ASSERT_NO_FATAL_FAILURE(AddPallet("R2", 2, "HOLD", 800));
    ASSERT_NO_FATAL_FAILURE(AddPallet("r1", 3, "PASSED", 700));
    // AddPallet writes LAYER for every pallet, so the other spelling is put in afterwards. The
    // pallet numbers differ across the runs here, so number 3 is the r1 pallet alone.
    ASSERT_NO_FATAL_FAILURE(
        Insert("UPDATE Fin_Prod_Trans_Pallets SET Family_Name = 'Layer' WHERE Pallet_No = 3"));
    ShellOpenRecorder opened;
    struct TCase {
        const char* RunNo;
        const char* Family;
        const char* Totals;
    };
    // The LAYER case has to stay last: the check after the loop reads the CSV file it leaves, with
    // 900 + 700 passed and 800 on hold.
    for (const TCase& c :
         {TCase{"R1", "", "\"Total Pallets\",\"2\",\"\""}, TCase{"r1", "", "\"Total Pallets\",\"2\",\"\""},
          TCase{"", "LAYER", "\"Total Pallets\",\"3\",\"\""}}) {
        // Each script answers all three fields, the unused ones with an empty text, so no case
        // depends on what the dialog holds at its start.
        RunByName("Fin_Prod_Trans_PalletsReport", "FinPallets",
                  {TDialogScript{{{"RunNo", c.RunNo}, {"FamilyName", c.Family}, {"Summary", ""}}}});
        EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
        EXPECT_NE(csv_.find(c.Totals), std::string::npos) << c.RunNo << c.Family << "\n" << csv_;
    }
    EXPECT_NE(csv_.find("\"Passed\",\"2\",\"1,600.00\"\r\n\"Hold\",\"1\",\"800.00\""), std::string::npos)
        << csv_;

    RunByName("Fin_Prod_Trans_PalletsReport", "FinPallets",
              {TDialogScript{{{"RunNo", ""}, {"FamilyName", ""}, {"Summary", "1"}}}});
    EXPECT_EQ(CountOf(csv_, "\"Pallet Count\""), 2) << csv_;
    // Where capitals sort before small letters the order is R1, R2, r1, and grouping only
    // neighbouring rows would give three blocks. The expected text begins after the first run
    // number, so either spelling may head the merged block, and R2 must follow it directly.
    EXPECT_NE(
        csv_.find(
            "\"Pallet Count\",\"2\",\"\"\r\n\"\",\"\",\"\",\"\"\r\n\"\",\"Passed\",\"2\",\"1,600.00\"\r\n"
            "\"R2\",\"Pallet Count\",\"1\""),
        std::string::npos)
        << csv_;
}

TEST_P(PalletStatusTest, FortyPalletsBreakThePageAfterThe37th) {
    for (int i = 1; i <= 40; ++i)
        ASSERT_NO_FATAL_FAILURE(AddPallet("R1", i, "PASSED"));
    ShellOpenRecorder opened;
    RunByName("Fin_Prod_Trans_PalletsReport", "FinPallets", {TDialogScript{}});
    ASSERT_EQ(CountOf(html_, "page-break-after"), 1);
    // Each pallet row has one cell with product code 101, so counting those cells counts pallets:
    // 37 before the break, which leaves 3 for the second page.
    EXPECT_EQ(CountOf(html_.substr(0, html_.find("page-break-after")), ">101</td>"), 37);
    // The CSV file repeats its headings at the page break too, so whoever reads it must expect a
    // heading line among the rows.
    EXPECT_EQ(CountOf(csv_, "\"Product Code\",\"Family Name\""), 2);
}

INSTANTIATE_TEST_SUITE_P(Db, PalletStatusTest, KorvelDatabases(), KorvelDatabaseName);

}  // namespace
