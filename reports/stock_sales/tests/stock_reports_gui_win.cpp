// The stock reports end to end on both databases: each run by its name with scripted dialog answers on
// the demo plant and compared with its reviewed golden page and CSV file, then the cases the demo plant
// does not hold, on rows of the tests' own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_report_fixture.h"
#include "seam_recorders.h"

namespace {

std::vector<TDemoGoldenCase> StockGoldenCases() {
    const char* adjust = "Finished_Product_Run_AdjustReport";
    return {
        {"FINAJUST_all", adjust, "FINAJUST", {TDialogScript{}}},
        {"FINAJUST_year", adjust, "FINAJUST", {TDialogScript{{{"Year", "2024"}}}}},
    };
}

class StockGoldenTest : public DemoReportTest {};

TEST_P(StockGoldenTest, EveryStockReportMatchesItsReviewedPages) {
    ASSERT_NO_FATAL_FAILURE(BuildDemo());
    CheckGoldenCases("stock_sales", StockGoldenCases());
}

INSTANTIATE_TEST_SUITE_P(Db, StockGoldenTest, KorvelDatabases(), KorvelDatabaseName);

// --- Cases on rows of the tests' own -------------------------------------------------------------------

class StockReportTest : public DemoReportTest {
protected:
    void SetUp() override {
        DemoReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(CreateDemoTables());
        ASSERT_TRUE(Exec("INSERT INTO Company (REPORT_BY, NAME) VALUES ('Yes', 'Norvane Feeds')")) << direct_.LastError();
    }
    ScriptedMessageBoxes boxes_;
};

TEST_P(StockReportTest, AdjustmentCommentsTakeALineOfTheirOwnInBothFiles) {
    for (int i = 1; i <= 20; ++i) {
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
    std::string first = html_.substr(0, html_.find("page-break-after"));
    EXPECT_EQ(CountOf(first, "<b>Comment:</b>"), 19);
    // The CSV carries the comment under the same label, quoted whole.
    EXPECT_NE(csv_.find("\"Comment:\",\"Bags torn, 1 <re-counted>\"\r\n"), std::string::npos);
    EXPECT_NE(html_.find("Bags torn, 1 &lt;re-counted&gt;"), std::string::npos);
    EXPECT_NE(csv_.find("\"(12.50)\""), std::string::npos);
    EXPECT_EQ(CountOf(csv_, "\r\n"), 1 + 40 + 1);
}

INSTANTIATE_TEST_SUITE_P(Db, StockReportTest, KorvelDatabases(), KorvelDatabaseName);

}  // namespace
