// The production report on both databases: golden pages of both layouts chosen by runs, by a batch code
// and by year and week on the demo plant, then its choices, questions and colours on runs changed for
// the purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chromium.h"
#include "demo_report_fixture.h"
#include "seam_recorders.h"
#include "sqldialect.h"

namespace {

constexpr int Yes = 6, No = 7;
const char* const Key = "ProductionReport";
const char* const Code = "MASPD";

class ProductionReportTest : public DemoReportTest {
protected:
    void SetUp() override {
        DemoReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(BuildDemo());
    }
    void UseProductLayout() {
        ExecAll({"UPDATE Family_Type SET is_default='No'",
                 "UPDATE Family_Type SET is_default='Yes' WHERE Family_Type='PREMIX'"});
    }
    // The page's rows that begin with the cell text.
    int RowsOf(const std::string& cellText) { return CountOf(html_, ">" + cellText + "</td>"); }
};

TEST_P(ProductionReportTest, GoldenPagesOfBothLayouts) {
    // The demo plant's default family type is FEED.  Estimate runs have no quality control records, so
    // no question is asked; the week's runs include a made one, shown with "QC" ticked.
    CheckGoldenCases(
        "planning",
        {{"MASPD_feed_runs",
          Key,
          Code,
          {TDialogScript{{{"RunNo", "141\n142\n143"}, {"Costs", "1"}, {"EstRaw", "1"}}}}},
         {"MASPD_feed_week", Key, Code, {TDialogScript{{{"Year", "2026"}, {"WeekNo", "49"}, {"QC", "1"}}}}},
         {"MASPD_feed_batch", Key, Code, {TDialogScript{{{"ProdBatchCode", "261117-150"}}}}}});
    if (HasFailure())
        return;
    {
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        RunByName(Key, Code,
                  {TDialogScript{{{"Year", "2026"}, {"WeekNo", "49"}, {"QC", "1"}, {"Costs", "1"}}}});
        std::string png =
            ScreenshotPath(std::string("production-report-feed-") + TestDbKindName(GetParam()) + ".png");
        std::string why;
        ASSERT_TRUE(RenderPageToPng(InFolder("MASPD.htm"), png, &why)) << why;
        EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
    }
    UseProductLayout();
    CheckGoldenCases(
        "planning",
        {{"MASPD_product_runs",
          Key,
          Code,
          {TDialogScript{{{"RunNo", "74\n124"}, {"Costs", "1"}, {"QC", "1"}}}}},
         {"MASPD_product_batch", Key, Code, {TDialogScript{{{"ProdBatchCode", "261007-124"}, {"QC", "1"}}}}},
         // A week without a year: the latest production year's week.
         {"MASPD_product_week",
          Key,
          Code,
          {TDialogScript{{{"WeekNo", "41"}, {"EstRaw", "1"}, {"QC", "1"}}}}}});
}

// Every choice the dialog cannot run is refused with its warning and asked again; the page begins only
// with the choice that is printed, so it has one head.
TEST_P(ProductionReportTest, ChoicesThatCannotRunAreAskedAgainBeforeThePageBegins) {
    const TDialogScript week47{{{"Year", "2026"}, {"WeekNo", "47"}}};
    struct Case {
        const char* what;
        std::vector<TDialogScript> answers;
        const char* warning;
    } cases[] = {
        {"nothing chosen", {TDialogScript{}, week47}, "Please select a Report Options"},
        {"runs and a batch code",
         {TDialogScript{{{"RunNo", "149"}, {"ProdBatchCode", "261116-149"}}},
          TDialogScript{{{"ProdBatchCode", ""}}}},
         "Please do not select both a Production Run no and a Product Batch Code"},
        {"a year that is no number",
         {TDialogScript{{{"Year", "2026 or 1=1"}}}, week47},
         "The Production Year must be a whole number such as 2026."},
        {"a week that is no whole number",
         {TDialogScript{{{"Year", "2026"}, {"WeekNo", "51.5"}}}, week47},
         "The Production Week No must be a whole number such as 12."},
        {"a year without runs",
         {TDialogScript{{{"Year", "2031"}}}, week47},
         "Sorry No Production Records found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        RunByName(Key, Code, c.answers);
        ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
        EXPECT_EQ(boxes.LastText(), c.warning);
        EXPECT_EQ(CountOf(html_, "Version No :"), 1);
        EXPECT_EQ(CountOf(html_, "<b>Run No</b>"), 1);
        EXPECT_EQ(RowsOf("149"), 1);
        EXPECT_EQ(opened.Opened().size(), 1u);
    }
}

// The run list offers the newest runs first: run numbers are text, and 152 comes before 99.
TEST_P(ProductionReportTest, TheRunListOffersTheNewestRunsFirst) {
    ShellOpenRecorder opened;
    RunByName(Key, Code, {TDialogScript{{}, "Cancel"}});
    ASSERT_FALSE(shown_.empty());
    std::string listSql;
    for (const report::TParamField& field : shown_[0].Fields)
        if (field.Name && std::string(field.Name) == "RunNo")
            listSql = field.Extra;
    ASSERT_FALSE(listSql.empty());
    std::string sql;
    ASSERT_TRUE(TranslateSql(GetParam() == TestDbKind::Sqlite ? TSqlDialect::Sqlite : TSqlDialect::Postgres,
                             listSql, &sql));
    std::vector<long> runs;
    for (const auto& row : Rows(sql))
        runs.push_back(std::stol(row[0]));
    ASSERT_GT(runs.size(), 100u);
    EXPECT_TRUE(std::is_sorted(runs.rbegin(), runs.rend())) << runs[0] << ", " << runs[1] << ", " << runs[2];
    EXPECT_EQ(runs[0], std::stol(Rows(
                           "SELECT MAX(CAST(Prod_Run_No AS INTEGER)) FROM Master_Product_Production")[0][0]));
}

// Planned hours of FEED runs without stored hours come from the product's planning values; a declined
// value leaves the hours empty and the row whole.  Pigments and label colours show on the row.
TEST_P(ProductionReportTest, FeedRowsWorkOutMissingHoursAndShowPigmentsAndColours) {
    ASSERT_NO_FATAL_FAILURE(ExecAll(
        {"INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Run_Time, "
         "Loss_Factor, "
         "Die_Change_Time) VALUES (901, 'HOURS TEST', 'FEED', '3MM', 2, 5, 1.5)",
         "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Run_Time, "
         "Loss_Factor, "
         "Die_Change_Time) VALUES (903, 'NO RATE', 'FEED', '3MM', 0, 5, 2)",
         "UPDATE Master_Product_Production SET Family_Name='HOURS TEST', Recipe_No=901, Family_Type='FEED', "
         "Product_Size='3MM', Version_No=1, Run_Hours_Planned=0, Qty_Batched=4000, Label_Colour='Purple' "
         "WHERE Prod_Run_No='149'",
         "UPDATE Master_Product_Production SET Family_Name='NO MASTER', Run_Hours_Planned=0, "
         "Qty_Batched=1000, "
         "Label_Colour='pink' WHERE Prod_Run_No='150'",
         "UPDATE Master_Product_Production SET Family_Name='NO RATE', Recipe_No=903, Family_Type='FEED', "
         "Product_Size='3MM', Run_Hours_Planned=0, Qty_Batched=1000, Label_Colour='Blue', "
         "Start_Time='07:45:00' WHERE Prod_Run_No='151'",
         "INSERT INTO Constituent (Constituent, Use_Pigment) VALUES ('TEST PIGMENT', 'Yes')",
         "INSERT INTO Constituent (Constituent, Use_Pigment) VALUES ('TEST PROTEIN', 'No')",
         "INSERT INTO Master_Product_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, Version_No, "
         "Spec_Date, Spec_Time, Constituent, Target_Value) VALUES (901, 'HOURS TEST', 'FEED', '3MM', 1, "
         "'2024-01-01', '08:00:00', 'TEST PIGMENT', 50)",
         "INSERT INTO Master_Product_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, Version_No, "
         "Spec_Date, Spec_Time, Constituent, Target_Value) VALUES (901, 'HOURS TEST', 'FEED', '3MM', 1, "
         "'2024-01-01', '08:00:00', 'TEST PROTEIN', 40)"}));
    ScriptedMessageBoxes boxes;
    for (int answer : {Yes, Yes, Yes, No})
        boxes.Answer(answer);
    ShellOpenRecorder opened;
    RunByName(Key, Code, {TDialogScript{{{"RunNo", "149\n150\n151"}}}});
    // 149 has its values (4000 / 1000 / 2 + 1.5); 150 has no product row: three questions, the defaults
    // give 1000 / 1000 / 0.25 + 2; 151 lacks its rate and the user declines.
    ASSERT_EQ(boxes.Shown().size(), 4u);
    EXPECT_NE(boxes.Shown()[0].Text.find("Lost Factor"), std::string::npos);
    EXPECT_NE(boxes.Shown()[3].Text.find("Run Time"), std::string::npos);
    EXPECT_NE(html_.find(">3.50</td>"), std::string::npos);
    EXPECT_NE(html_.find(">6.00</td>"), std::string::npos);
    size_t row151 = html_.rfind("<tr", html_.find(">151</td>"));
    std::string row = html_.substr(row151, html_.find("</tr>", row151) - row151);
    EXPECT_EQ(CountOf(row, "<td"), 17) << row;
    EXPECT_NE(row.find(">07:45:00</td>"), std::string::npos) << row;
    EXPECT_NE(html_.find("TEST PIGMENT Value: 50.00<br>"), std::string::npos)
        << html_.substr(html_.find(">149</td>"), 400);
    EXPECT_EQ(html_.find("TEST PROTEIN"), std::string::npos);
    EXPECT_NE(csv_.find("\"151\""), std::string::npos);
    // Three rows and the grand total: 4000 + 1000 + 1000 batched.
    EXPECT_NE(html_.find("<b>6,000</b>"), std::string::npos);
}

// A run issued from the production programme has no batch quantity: its hours come from its quantity to
// make (4000 at 2 an hour and 1.5 for the die change), not from the die change alone.
TEST_P(ProductionReportTest, AProgrammeRunIsTimedByItsQuantityToMake) {
    ASSERT_NO_FATAL_FAILURE(ExecAll(
        {"INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Run_Time, "
         "Loss_Factor, Die_Change_Time) VALUES (901, 'HOURS TEST', 'FEED', '3MM', 2, 5, 1.5)",
         "UPDATE Master_Product_Production SET Family_Name='HOURS TEST', Recipe_No=901, Family_Type='FEED', "
         "Product_Size='3MM', Version_No=1, Run_Hours_Planned=0, Qty_Batched=0, Qty_to_Produced=4000 "
         "WHERE Prod_Run_No='149'"}));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName(Key, Code, {TDialogScript{{{"RunNo", "149"}}}});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    size_t at = html_.rfind("<tr", html_.find(">149</td>"));
    std::string row = html_.substr(at, html_.find("</tr>", at) - at);
    EXPECT_NE(row.find(">3.50</td>"), std::string::npos) << row;
}

// A material whose units were stored in other letters by another run ("KG" beside "kg") is one unit of
// measure: the raw material totals list it once, and its quantity counts once in the grand total.
TEST_P(ProductionReportTest, RawMaterialTotalsTakeUnitsInAnyLetterCaseOnce) {
    const TDialogScript runs{{{"RunNo", "141\n142\n143"}, {"Costs", "1"}, {"EstRaw", "1"}}};
    const std::string wheat = "\"WHEAT\",\"1001\"";
    ShellOpenRecorder opened;
    RunByName(Key, Code, {runs});
    const int wheatRows = CountOf(csv_, wheat);
    const int totals = CountOf(csv_, "\"Grand Total\",\"\",\"\",\"14,280.00\"");
    ASSERT_GT(wheatRows, 0);
    ASSERT_GT(totals, 0);
    ASSERT_NE(One("SELECT count(*) FROM Raw_Mat_Prod_Estimate WHERE Raw_Material_Name='WHEAT' AND "
                  "Prod_Run_No IN ('141','143')"),
              "0");
    ASSERT_TRUE(
        Exec("UPDATE Raw_Mat_Prod_Estimate SET Qty_Units=UPPER(Qty_Units) WHERE Raw_Material_Name='WHEAT' "
             "AND Prod_Run_No='142'"));
    ASSERT_NE(One("SELECT count(*) FROM Raw_Mat_Prod_Estimate WHERE Qty_Units='KG' AND Prod_Run_No='142'"),
              "0");
    RunByName(Key, Code, {runs});
    EXPECT_EQ(CountOf(csv_, wheat), wheatRows) << csv_;
    EXPECT_EQ(CountOf(csv_, "\"Grand Total\",\"\",\"\",\"14,280.00\""), totals) << csv_;
}

// Quality control records: with "QC" unticked the user is asked per run that has some, and the answer
// holds for later runs without records.
TEST_P(ProductionReportTest, QualityControlSectionsFollowTheUsersAnswer) {
    for (int answer : {Yes, No}) {
        SCOPED_TRACE(answer == Yes ? "Yes" : "No");
        ScriptedMessageBoxes boxes;
        boxes.Answer(answer);
        ShellOpenRecorder opened;
        RunByName(Key, Code, {TDialogScript{{{"RunNo", "122\n141"}}}});
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.LastText(), "Quality Control Records have been found for Run No : 122 do you want to "
                                    "see these in the report ?");
        EXPECT_EQ(CountOf(html_, "Production Quality Control"), answer == Yes ? 2 : 0);
        EXPECT_EQ(CountOf(html_, "<b>Pallet No</b>"), answer == Yes ? 1 : 0);
    }
}

// The QC item list spelling its items in other letters than a run's quality control records ('Fines' for
// FINES) changes nothing: every record is still listed with its item's units of measure.
TEST_P(ProductionReportTest, QcItemsListedInOtherLettersKeepARunsQualityControlRecords) {
    const TDialogScript runs{{{"RunNo", "122"}, {"QC", "1"}}};
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    RunByName(Key, Code, {runs});
    const std::string before = csv_;
    ASSERT_GT(CountOf(before, "\"Quality Control Name\""), 0) << before;
    ASSERT_TRUE(Exec("UPDATE Quality_Control_Item SET Item_Name = LOWER(Item_Name)"));
    ASSERT_EQ(One("SELECT count(*) FROM Quality_Control_Item WHERE Item_Name = 'fines'"), "1");
    RunByName(Key, Code, {runs});
    EXPECT_EQ(csv_, before);
}

INSTANTIATE_TEST_SUITE_P(Db, ProductionReportTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
