// The production run reports on both databases: the production run QC report, the moisture reconciliation
// and the pallet quality status wizard, run by name with scripted dialogs on the runs of quality_rows.sql,
// checked against their reviewed pages and by the rows the wizard changes.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "chromium.h"
#include "quality_fixture.h"

namespace {

const char* const ZeroPallets =
    "The total no of Pallets for this Production Run No is ZERO the Total Tonnage "
    "Passed will not be calculated correctly";

std::vector<TDemoGoldenCase> RunGoldenCases() {
    return {
        // Five pallets: passed, protein low with fat within, held, recorded RESIEVE, a failed QC item.
        {"NIR_Prod_feed", "NIR_ProdReport", "NIR_Prod", {TDialogScript{{{"Run_No", "2601"}}}}},
        // Only NIR results: the warning, and the header from the NIR results.
        {"NIR_Prod_nir_only",
         "NIR_ProdReport",
         "NIR_Prod",
         {TDialogScript{{{"Run_No", "2602"}}}},
         ZeroPallets},
        {"Moisture_november",
         "MoistureReport",
         "Moisture",
         {TDialogScript{{{"DateFrom", "2026-11-01"}, {"DateTo", "2026-11-30"}}}}},
        // Date To left empty: up to today.
        {"Moisture_to_today", "MoistureReport", "Moisture", {TDialogScript{{{"DateFrom", "2026-11-04"}}}}},
    };
}

class RunReportsTest : public QualityRowsTest {};

TEST_P(RunReportsTest, EveryRunReportMatchesItsReviewedPages) {
    CheckGoldenCases("quality", RunGoldenCases());
}

// A pallet with one constituent out of its bounds fails, whatever the constituents judged after it; a
// recorded status the summary does not know still fills its Result column.
TEST_P(RunReportsTest, TheRunReportJudgesEachPalletByAllItsResults) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("NIR_ProdReport", "NIR_Prod", {TDialogScript{{{"Run_No", "2601"}}}});
    EXPECT_EQ(boxes.Shown().size(), 0u) << boxes.LastText();
    EXPECT_EQ(CsvLine("\"1\","), "\"1\",\"PASSED\",\"18.5\",\"4.2\",\"12.1\",\"95.5\",\"1.25\",\"12.35\"");
    EXPECT_EQ(CsvLine("\"2\","), "\"2\",\"FROC\",\"16.0\",\"4.5\",\"\",\"92.0\",\"2.50\",\" \"");
    EXPECT_EQ(CsvLine("\"3\","), "\"3\",\"HOLD\",\"18.0\",\"\",\"\",\" \",\" \",\" \"");
    EXPECT_EQ(CsvLine("\"4\","), "\"4\",\"RESIEVE\",\"19.0\",\"\",\"\",\" \",\" \",\" \"");
    EXPECT_EQ(CsvLine("\"5\","), "\"5\",\"FAIL\",\"18.2\",\"\",\"\",\"85.0\",\" \",\" \"");
    EXPECT_NE(html_.find("<td align='center'>RESIEVE</td>"), std::string::npos);
    // The summary counts the packing rows by status; the unset status is in none of them.
    EXPECT_EQ(CsvLine("\"Pallets Tested\""), "\"Pallets Tested\",\"5\",\"\"");
    EXPECT_EQ(CsvLine("\"Check Sum\""), "\"Check Sum\",\"5\",\"4,930\",\"70\"");
    // A QC comment repeated by the next item is printed once; text from the database is escaped.
    EXPECT_EQ(CountOf(csv_, "\"Dusty\""), 1);
    EXPECT_EQ(CountOf(csv_, "\"dusty\""), 0);
    EXPECT_NE(html_.find("Good colour &amp; &lt;shine&gt;"), std::string::npos);
    EXPECT_NE(CsvLine("\"2601\",\"101\",\"LAYER PELLET\",\"3\""), "");
    ASSERT_EQ(opened.Opened().size(), 1u);
    const std::string firstPallet = CsvLine("\"1\",");

    // Results the data-entry wizard wrote ("Protein", "Fat", "Moisture") are the same constituents.
    ASSERT_TRUE(Exec("UPDATE NIR_Result SET MP_Constituent = 'Protein' WHERE MP_Constituent = 'PROTEIN'"));
    ASSERT_TRUE(Exec("UPDATE NIR_Result SET MP_Constituent = 'Fat' WHERE MP_Constituent = 'FAT'"));
    RunByName("NIR_ProdReport", "NIR_Prod", {TDialogScript{{{"Run_No", "2601"}}}});
    EXPECT_EQ(CsvLine("\"1\","), firstPallet);
    EXPECT_EQ(CsvLine("\"2\","), "\"2\",\"FROC\",\"16.0\",\"4.5\",\"\",\"92.0\",\"2.50\",\" \"");

    // Another run sampled the same day has a pallet "1" too, whose PDI failed: run 2601's pallet keeps
    // its own QC results.
    ASSERT_TRUE(
        Exec("INSERT INTO NIR_Result (Record_Id, Sample_Id, Sample_Date, Prod_Run_No, Prod_Date, Recipe_No, "
             "Family_Name, Family_Type, Product_Size, Version_No, Pallet_No, MP_Constituent, Result) VALUES "
             "(90, 1, '2026-11-02', '2699', '2026-11-02', 102, 'OTHER MASH', 'FEED', '3MM', 1, '1', "
             "'PROTEIN', 15)"));
    ASSERT_TRUE(Exec("INSERT INTO QC_Results (Record_Id, Sample_Id, Sample_Date, Item_Name, Pallet_No, "
                     "Result_Value, QC_Status) VALUES (90, 1, '2026-11-02', 'PDI', '1', 40, 'FROC')"));
    RunByName("NIR_ProdReport", "NIR_Prod", {TDialogScript{{{"Run_No", "2601"}}}});
    EXPECT_EQ(CsvLine("\"1\","), firstPallet);

    std::string png = ScreenshotPath(std::string("report-NIR_Prod-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(RenderPageToPng(InFolder("NIR_Prod.htm"), png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
}

TEST_P(RunReportsTest, TheRunReportAsksAgainWithoutARunAndCancelOpensNoPage) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("NIR_ProdReport", "NIR_Prod", {TDialogScript{}, TDialogScript{{}, "Cancel"}});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Please select a Production Run No");
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Runs, 2);
    EXPECT_TRUE(opened.Opened().empty());
    EXPECT_TRUE(html_.empty());
}

// Target 20, actual 18, 50 batched, 10 batches and cost 300: 2.0 difference, 1.0 tonnes, $60.  A run without
// moisture takes its samples' moisture item only; a product without a moisture specification is CHECK SPEC.
TEST_P(RunReportsTest, MoistureReconcilesEachRunOfThePeriod) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("MoistureReport", "Moisture",
              {TDialogScript{}, TDialogScript{{{"DateFrom", "2026-11-01"}, {"DateTo", "2026-11-30"}}}});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Date Range is Mandatory. Please select a Date From field");
    EXPECT_EQ(CsvLine("\"2601\""),
              "\"2601\",\"02/11/2026\",\"101\",\"2\",\"LAYER PELLET\",\"1,000.0\",\"950.0\","
              "\"10.0\",\"50.0\",\"20.0\",\"18.0\",\"PASSED\",\"2.0\",\"1.0\",\"300\",\"60\"");
    EXPECT_EQ(CsvLine("\"2604\""),
              "\"2604\",\"05/11/2026\",\"102\",\"1\",\"GROWER O'NEIL\",\"1,000.0\",\"600.0\","
              "\"8.0\",\"40.0\",\"0.0\",\"11.0\",\"CHECK SPEC\",\"(11.0)\",\"(4.4)\",\"250\","
              "\"(220)\"");
    EXPECT_EQ(CsvLine("\"2605\""),
              "\"2605\",\"09/11/2026\",\"101\",\"2\",\"LAYER PELLET\",\"0.0\",\"0.0\",\"4.0\","
              "\"20.0\",\"20.0\",\"30.0\",\"FROC\",\"(10.0)\",\"(2.0)\",\"300\",\"(120)\"");
    EXPECT_EQ(CsvLine("\"(5.4)\""), "\"(5.4)\",\"(280)\"");

    // A specification that spells its constituents "Moisture", "Protein", "Fat" judges the same.
    const std::string run2601 = CsvLine("\"2601\"");
    ASSERT_TRUE(
        Exec("UPDATE Master_Product_Spec SET Constituent = 'Moisture' WHERE Constituent = 'MOISTURE'"));
    ASSERT_TRUE(Exec("UPDATE Master_Product_Spec SET Constituent = 'Protein' WHERE Constituent = 'PROTEIN'"));
    ASSERT_TRUE(Exec("UPDATE Master_Product_Spec SET Constituent = 'Fat' WHERE Constituent = 'FAT'"));
    RunByName("MoistureReport", "Moisture",
              {TDialogScript{{{"DateFrom", "2026-11-01"}, {"DateTo", "2026-11-30"}}}});
    EXPECT_EQ(CsvLine("\"2601\""), run2601);
    RunByName("NIR_ProdReport", "NIR_Prod", {TDialogScript{{{"Run_No", "2601"}}}});
    EXPECT_EQ(CsvLine("\"1\","), "\"1\",\"PASSED\",\"18.5\",\"4.2\",\"12.1\",\"95.5\",\"1.25\",\"12.35\"");
    EXPECT_EQ(CsvLine("\"2\","), "\"2\",\"FROC\",\"16.0\",\"4.5\",\"\",\"92.0\",\"2.50\",\" \"");
}

// The QC item list spelling its items in other letters than the specifications and results ('Fines' for
// FINES) changes no report: each item is still joined to its place in the list, and the moisture item
// still gives a run's moisture.
TEST_P(RunReportsTest, QcItemsListedInOtherLettersKeepEveryReportAsItWas) {
    const struct {
        const char* Key;
        const char* OutputCode;
        TDialogScript Answers;
    } cases[] = {
        {"NIR_ProdReport", "NIR_Prod", TDialogScript{{{"Run_No", "2601"}}}},
        {"MoistureReport", "Moisture", TDialogScript{{{"DateFrom", "2026-11-01"}, {"DateTo", "2026-11-30"}}}},
        {"NIRResultReport", "NIRESULT", TDialogScript{{{"ProdRunNo", "2601"}}}},
    };
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    std::vector<std::string> pages;
    for (const auto& c : cases) {
        RunByName(c.Key, c.OutputCode, {c.Answers});
        pages.push_back(csv_);
    }
    ASSERT_TRUE(Exec("UPDATE Quality_Control_Item SET Item_Name = 'pdi' WHERE Item_Name = 'PDI'"));
    ASSERT_TRUE(Exec("UPDATE Quality_Control_Item SET Item_Name = 'Fines' WHERE Item_Name = 'FINES'"));
    ASSERT_TRUE(
        Exec("UPDATE Quality_Control_Item SET Item_Name = 'Moisture QC' WHERE Item_Name = 'MOISTURE QC'"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Key);
        RunByName(cases[i].Key, cases[i].OutputCode, {cases[i].Answers});
        EXPECT_EQ(csv_, pages[i]);
    }
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

// QC results keyed in other letters than the product's specification spells their items ('pdi', 'Fines')
// are still that item's results: each pallet shows its values and the QC comments are still listed.
TEST_P(RunReportsTest, QcResultsKeyedInOtherLettersKeepTheRunReportAsItWas) {
    const TDialogScript run{{{"Run_No", "2601"}}};
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    RunByName("NIR_ProdReport", "NIR_Prod", {run});
    const std::string before = csv_;
    ASSERT_EQ(CountOf(before, "\"Soft pellets\""), 1) << before;
    ASSERT_TRUE(Exec("UPDATE QC_Results SET Item_Name = 'pdi' WHERE Item_Name = 'PDI'"));
    ASSERT_TRUE(Exec("UPDATE QC_Results SET Item_Name = 'Fines' WHERE Item_Name = 'FINES'"));
    RunByName("NIR_ProdReport", "NIR_Prod", {run});
    EXPECT_EQ(csv_, before);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

class QcPalletStatusTest : public QualityRowsTest {
protected:
    void Prepare() override {
        ASSERT_NO_FATAL_FAILURE(QualityRowsTest::Prepare());
        ASSERT_TRUE(
            Exec("INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
                 "Family_Type, Product_Size, Package_Size, Created_Date, Created_Time, TotalPallets, "
                 "Stock_Status) VALUES ('2026-12-01', '2603', 101, 'LAYER PELLET', 'FEED', '3MM', 25, "
                 "'2026-11-30', '07:00:00', 23, 'Produced')"))
            << direct_.LastError();
        // 23 pallets packed; the first 20 went to the transfer pallets.
        for (int pallet = 1; pallet <= 23; ++pallet) {
            std::string n = std::to_string(pallet);
            ASSERT_TRUE(
                Exec("INSERT INTO Master_Product_Packing (Prod_Run_No, Prod_Date, Pallet_No, Recipe_No, "
                     "Family_Name, Family_Type, Product_Size, Pallet_Weight) VALUES ('2603', "
                     "'2026-12-01', " +
                     n + ", 101, 'LAYER PELLET', 'FEED', '3MM', 1000)"))
                << direct_.LastError();
            if (pallet <= 20) {
                ASSERT_TRUE(Exec("INSERT INTO Fin_Prod_Trans_Pallets (Prod_Run_No, Recipe_No, Family_Name, "
                                 "Family_Type, Product_Size, Pallet_No, Prod_Date) VALUES ('2603', 101, "
                                 "'LAYER PELLET', 'FEED', '3MM', " +
                                 n + ", '2026-12-01')"))
                    << direct_.LastError();
            }
        }
    }
    void Run(std::vector<TDialogScript> answers) {
        answers.insert(answers.begin(), TDialogScript{{{"Run_No", "2603"}}});
        RunByName("QCProductionWizard", "QC_Status", std::move(answers));
    }
    std::vector<std::string> Statuses(const char* table) {
        return Lines(std::string("SELECT Pallet_No, Quality_Status FROM ") + table +
                     " WHERE Prod_Run_No='2603' AND Quality_Status IS NOT NULL ORDER BY Pallet_No");
    }
    ScriptedMessageBoxes boxes_;
    ShellOpenRecorder opened_;
};

TEST_P(QcPalletStatusTest, ScreensOfTenTenAndThreeSetEachPalletAndARange) {
    Run({// A pallet number that is not a whole number is refused and the screen shown again.
         TDialogScript{{{"QC_Status1", "PASSED"},
                        {"QC_Status2", "FROC"},
                        {"Pallet_No3", "3 or 4"},
                        {"QC_Status3", "HOLD"}},
                       "Process"},
         TDialogScript{{{"Pallet_No3", "3"}}, "Process"},
         // Pallet 15, and 12 to 14 by the range.  A status typed in other letters is stored, and listed,
         // as the list spells it: the reports count pallets by the exact text.
         TDialogScript{{{"QC_Status5", "BLEED"},
                        {"StartPallet", "12"},
                        {"EndPallet", "14"},
                        {"StartEndStatus", "Reblend"}},
                       "Process"},
         // Pallet 23 has no transfer row yet: no error.
         TDialogScript{{{"QC_Status3", "resieve"}}, "Process"}});
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].Text, "The Pallet No \"3 or 4\" is not a whole number. Please correct it");
    ASSERT_EQ(shown_.size(), 4u);
    EXPECT_EQ(shown_[1].Runs, 2);
    EXPECT_EQ(shown_[1].Caption, "Pallet Screen");
    std::vector<std::string> first = FieldTexts(shown_[1]), third = FieldTexts(shown_[3]);
    EXPECT_EQ(first[3], "23"); // the total, on the first screen only
    EXPECT_EQ(first[4], "1");
    EXPECT_EQ(first[22], "10");
    EXPECT_EQ(third[2], "21");
    EXPECT_EQ(third[6], "23");
    EXPECT_EQ(Statuses("Master_Product_Packing"),
              (std::vector<std::string>{"1|PASSED", "2|FROC", "3|HOLD", "12|REBLEND", "13|REBLEND",
                                        "14|REBLEND", "15|BLEED", "23|RESIEVE"}));
    EXPECT_EQ(Statuses("Fin_Prod_Trans_Pallets"),
              (std::vector<std::string>{"1|PASSED", "2|FROC", "3|HOLD", "12|REBLEND", "13|REBLEND",
                                        "14|REBLEND", "15|BLEED"}));
    EXPECT_EQ(csv_, "\"Container No\",\"Status\"\r\n\"1\",\"PASSED\"\r\n\"2\",\"FROC\"\r\n\"3\",\"HOLD\"\r\n"
                    "\"15\",\"BLEED\"\r\n\"Start Pallet No : 12 to End Pallet No : 14\",\"REBLEND\"\r\n"
                    "\"23\",\"RESIEVE\"\r\n");
    ASSERT_EQ(opened_.Opened().size(), 1u);
}

TEST_P(QcPalletStatusTest, ARangeToTheLastPalletEndsTheScreens) {
    Run({TDialogScript{{{"StartPallet", "1"}, {"EndPallet", "23"}, {"StartEndStatus", "PASSED"}},
                       "Process"}});
    EXPECT_EQ(shown_.size(), 2u);
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Packing WHERE Prod_Run_No='2603' AND "
                  "Quality_Status='PASSED'"),
              "23");
    EXPECT_EQ(One("SELECT count(*) FROM Fin_Prod_Trans_Pallets WHERE Quality_Status='PASSED'"), "20");
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(opened_.Opened().size(), 1u);
}

TEST_P(QcPalletStatusTest, CancelOnTheFirstScreenChangesNothingAndOpensNoPage) {
    Run({TDialogScript{{{"QC_Status1", "PASSED"}}, "Cancel"}});
    EXPECT_EQ(shown_.size(), 2u);
    EXPECT_TRUE(Statuses("Master_Product_Packing").empty());
    EXPECT_TRUE(opened_.Opened().empty());
}

TEST_P(QcPalletStatusTest, ARunWithoutPalletsOrNoRunIsAskedAgain) {
    ASSERT_TRUE(
        Exec("INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
             "Family_Type, Product_Size, Package_Size, Created_Date, Created_Time, Stock_Status) VALUES "
             "('2026-12-02', '2606', 101, 'LAYER PELLET', 'FEED', '3MM', 25, '2026-12-01', '07:00:00', "
             "'Produced')"))
        << direct_.LastError();
    RunByName("QCProductionWizard", "QC_Status",
              {TDialogScript{}, TDialogScript{{{"Run_No", "2606"}}}, TDialogScript{{}, "Cancel"}});
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.Shown()[0].Text, "Please select a Production Run No");
    EXPECT_EQ(boxes_.Shown()[1].Text, "No Pallets found for this Run No");
    EXPECT_EQ(boxes_.Shown()[1].Caption, "Information Message");
    EXPECT_TRUE(opened_.Opened().empty());
}

INSTANTIATE_TEST_SUITE_P(Db, RunReportsTest, KorvelDatabases(), KorvelDatabaseName);
INSTANTIATE_TEST_SUITE_P(Db, QcPalletStatusTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
