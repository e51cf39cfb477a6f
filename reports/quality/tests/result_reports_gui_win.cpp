// The NIR and laboratory result reports on both databases, run by name with
// scripted dialogs on the rows of quality_rows.sql: their reviewed pages, the
// dialogs' checks, the scratch rows of the QC item grids, and the graph as a
// browser draws it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chromium.h"
#include "quality_fixture.h"

namespace {

std::vector<TDemoGoldenCase> ResultGoldenCases() {
    const char* nir = "NIRResultReport";
    const char* lab = "LabResultReport";
    return {
        // A production run: its constituents, the QC item grid of its QC results,
        // its packing list.
        {"NIRESULT_product", nir, "NIRESULT", {TDialogScript{{{"ProdRunNo", "2601"}}}}},
        // A raw material's samples of one GRN, with its QC RESULTS row and item
        // rows.
        {"NIRESULT_raw_grn", nir, "NIRESULT", {TDialogScript{{{"GRN_No", "G100"}}}}},
        // A QC item of a raw material, graphed with the item's specification
        // (line chart).
        {"NIRESULT_raw_item_graph",
         nir,
         "NIRESULT",
         {TDialogScript{{{"Raw_Material_Name", "FISH MEAL"},
                         {"Constituent", "MOULD"},
                         {"Graph", "1"},
                         {"GraphTypeLine", "1"}}}}},
        // A finished product constituent over a date range, graphed as bars.
        {"NIRESULT_product_graph",
         nir,
         "NIRESULT",
         {TDialogScript{{{"MP_Constituent", "PROTEIN"},
                         {"DateFrom", "2026-11-01"},
                         {"DateTo", "2026-11-30"},
                         {"Graph", "1"},
                         {"GraphTypeBar", "1"}}}}},
        {"NIRESULT_sample", nir, "NIRESULT", {TDialogScript{{{"ProdRunNo", "2601"}, {"Sample", "1"}}}}},
        // Only a sample id: the raw material sample under the nine columns.
        {"NIRESULT_sample_id", nir, "NIRESULT", {TDialogScript{{{"SampleId", "20"}}}}},
        {"labresults_graph",
         lab,
         "labresults",
         {TDialogScript{{{"Constituent", "PROTEIN"}, {"Graph", "1"}, {"GraphTypeLine", "1"}}}}},
        {"labresults_run", lab, "labresults", {TDialogScript{{{"ProdRunNo", "2601"}}}}},
        {"labresults_sample", lab, "labresults", {TDialogScript{{{"Sample", "1"}}}}},
    };
}

class ResultReportsTest : public QualityRowsTest {};

TEST_P(ResultReportsTest, EveryResultReportMatchesItsReviewedPages) {
    CheckGoldenCases("quality", ResultGoldenCases());
}

// Each failing check shows its message and the dialog again with its values; a
// typed sample id that is no number is refused before it reaches a statement.
TEST_P(ResultReportsTest, TheNirDialogRefusesIncompleteChoices) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("NIRResultReport", "NIRESULT",
              {TDialogScript{{{"Constituent", "MOULD"}}},
               TDialogScript{{{"Raw_Material_Name", "FISH MEAL"}, {"AllRaw", "1"}}},
               TDialogScript{{{"Constituent", ""},
                              {"Raw_Material_Name", ""},
                              {"AllRaw", "0"},
                              {"DateFrom", "2026-11-01"},
                              {"DateTo", "2026-11-30"}}},
               TDialogScript{{{"DateFrom", ""}}}, TDialogScript{{{"SampleId", "20 OR 1=1"}}},
               TDialogScript{{}, "Cancel"}});
    std::vector<std::string> texts;
    for (const TRecordedMessageBox& box : boxes.Shown())
        texts.push_back(box.Text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "You must select a Raw Material Name if you select a Raw Material "
                         "Constituent",
                         "You must only select a Raw Material Name or tick All Raw Materials "
                         "not both",
                         "You must select another report option when using the date range.",
                         "You must select at least 1 report option", "The Sample Id must be a number"}));
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Runs, 6);
    EXPECT_TRUE(opened.Opened().empty());
}

TEST_P(ResultReportsTest, TheLabDialogRefusesNoOptionAndATypedOrderThatIsNoNumber) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName(
        "LabResultReport", "labresults",
        {TDialogScript{}, TDialogScript{{{"SampleId", "7001'"}}}, TDialogScript{{{"SampleId", "7001"}}}});
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Please select a Report Option");
    EXPECT_EQ(boxes.Shown()[0].Caption, "No Report Options");
    EXPECT_EQ(boxes.Shown()[1].Text, "The Purchase Order No must be a number");
    EXPECT_EQ(CountOf(csv_, "\"7001\""), 1);
    EXPECT_EQ(CountOf(csv_, "\"7002\""), 0);
    EXPECT_EQ(opened.Opened().size(), 1u);
}

// Forty runs with two results each of one constituent: only the first result of
// each run is a row, and the page breaks after the 36th of those rows.
TEST_P(ResultReportsTest, PageBreaksCountOnlyTheRowsThatStartAGroup) {
    for (int run = 0; run < 40; ++run)
        for (int result = 0; result < 2; ++result) {
            std::string sql = "INSERT INTO NIR_Result (Record_Id, Sample_Id, Sample_Date, Prod_Run_No, "
                              "Recipe_No, Family_Name, Product_Size, Pallet_No, MP_Constituent, Result) "
                              "VALUES (" +
                              std::to_string(100 + 2 * run + result) + ", " + std::to_string(100 + run) +
                              ", '2026-12-01', '" + std::to_string(3000 + run) +
                              "', 101, 'LAYER PELLET', '3MM', '1', 'ASH', 7)";
            ASSERT_TRUE(Exec(sql)) << direct_.LastError() << "\n" << sql;
        }
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("NIRResultReport", "NIRESULT", {TDialogScript{{{"MP_Constituent", "ASH"}}}});
    EXPECT_EQ(CountOf(html_, "<tr bgcolor='#EEEEEE'>"), 40);
    ASSERT_EQ(CountOf(html_, "page-break-after"), 1);
    std::string beforeBreak = html_.substr(0, html_.find("page-break-after"));
    EXPECT_EQ(CountOf(beforeBreak, "<tr bgcolor='#EEEEEE'>"), 36);
    EXPECT_NE(beforeBreak.rfind("3035"), std::string::npos);
    EXPECT_EQ(beforeBreak.find("3036"), std::string::npos);
}

// Every value a grid shows is kept in Report_Temp under the run's time,
// numbered from 1; a run removes the rows of the report's run before and leaves
// other reports' rows.
TEST_P(ResultReportsTest, GridValuesAreKeptAsScratchRowsOfTheRun) {
    ASSERT_NO_FATAL_FAILURE(ExecAll({
        "INSERT INTO Report_Temp (sReport_Date, sReport_Time, Report_Name, "
        "sUserDef, dValue, SeqNum) VALUES "
        "('2026-01-01', '08:00:00', 'NIRRESULTS', 'OLD', 1, 1)",
        "INSERT INTO Report_Temp (sReport_Date, sReport_Time, Report_Name, "
        "sUserDef, dValue, SeqNum) VALUES "
        "('2026-01-01', '08:00:00', 'OTHER', 'KEEP', 2, 1)",
    }));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30, 15);
    RunByName("NIRResultReport", "NIRESULT", {TDialogScript{{{"ProdRunNo", "2601"}}}});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_EQ(Lines("SELECT sReport_Date, sReport_Time, Report_Name, sUserDef, SeqNum "
                    "FROM Report_Temp "
                    "ORDER BY Report_Name, SeqNum"),
              (std::vector<std::string>{
                  "2026-12-14|09:30:15|NIRRESULTS|PDI|1", "2026-12-14|09:30:15|NIRRESULTS|FINES|2",
                  "2026-12-14|09:30:15|NIRRESULTS|MOISTURE QC|3", "2026-12-14|09:30:15|NIRRESULTS|PDI|4",
                  "2026-12-14|09:30:15|NIRRESULTS|FINES|5", "2026-12-14|09:30:15|NIRRESULTS|PDI|6",
                  "2026-01-01|08:00:00|OTHER|KEEP|1"}));
    EXPECT_DOUBLE_EQ(Number("SELECT dValue FROM Report_Temp WHERE SeqNum=3 AND "
                            "Report_Name='NIRRESULTS'"),
                     12.35);
}

// Pallet numbers start again with every run and the wizard writes every sample
// as Sample_Id 1: a grid's status counts only the QC results of its own run's
// pallet, in both directions.
TEST_P(ResultReportsTest, APalletsGridStatusIsItsOwnRunsAlone) {
    ASSERT_NO_FATAL_FAILURE(ExecAll({
        // Run 2699, sampled the same day: its pallet 1 failed its PDI, its
        // pallet 2 passed where run 2601's pallet 2 has a FROC.
        "INSERT INTO NIR_Result (Record_Id, Sample_Id, Sample_Date, Prod_Run_No, "
        "Prod_Date, Recipe_No, Family_Name, Family_Type, Product_Size, Pallet_No, "
        "MP_Constituent, Result) VALUES (90, 1, '2026-11-02', '2699', '2026-11-02', "
        "102, 'OTHER MASH', 'FEED', '3MM', '1', 'QC RESULTS', 0)",
        "INSERT INTO NIR_Result (Record_Id, Sample_Id, Sample_Date, Prod_Run_No, "
        "Prod_Date, Recipe_No, Family_Name, Family_Type, Product_Size, Pallet_No, "
        "MP_Constituent, Result) VALUES (91, 1, '2026-11-02', '2699', '2026-11-02', "
        "102, 'OTHER MASH', 'FEED', '3MM', '2', 'MOISTURE', 12)",
        "INSERT INTO QC_Results (Record_Id, Sample_Id, Sample_Date, Item_Name, "
        "Pallet_No, Result_Value, QC_Status) VALUES (90, 1, '2026-11-02', 'PDI', '1', "
        "40, 'FROC')",
        "INSERT INTO QC_Results (Record_Id, Sample_Id, Sample_Date, Item_Name, "
        "Pallet_No, Result_Value, QC_Status) VALUES (91, 1, '2026-11-02', 'PDI', '2', "
        "96, 'PASSED')",
    }));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("NIRResultReport", "NIRESULT", {TDialogScript{{{"ProdRunNo", "2601"}}}});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_EQ(CsvLine("\"1\",\"PASSED\","),
              "\"1\",\"PASSED\",\"95.50\",\"1.25\",\"12.35\",\"Good colour & <shine>\"");
    EXPECT_EQ(CsvLine("\"2\",\"FROC\","), "\"2\",\"FROC\",\"92.00\",\"2.50\",\"\"");

    RunByName("NIRResultReport", "NIRESULT", {TDialogScript{{{"ProdRunNo", "2699"}}}});
    EXPECT_EQ(CsvLine("\"1\",\"FROC\","), "\"1\",\"FROC\",\"40.00\",\"\"");
    EXPECT_EQ(CsvLine("\"2\",\"PASSED\","), "\"2\",\"PASSED\",\"96.00\",\"\"");
}

// A raw material's result is its R_Result, as the row shows it: the average of
// a raw material constituent is of those figures, not of the finished product
// column the raw rows leave empty.
TEST_P(ResultReportsTest, TheAverageOfARawConstituentIsOfTheFiguresItsRowsShow) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("NIRResultReport", "NIRESULT",
              {TDialogScript{{{"Raw_Material_Name", "FISH MEAL"},
                              {"Constituent", "PROTEIN"},
                              {"DateFrom", "2026-11-10"},
                              {"DateTo", "2026-11-10"}}}});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_NE(csv_.find("\"PROTEIN\",\"66.20\""), std::string::npos) << csv_;
    EXPECT_NE(html_.find("<b>Average Result Value</b> 66.20</td>"), std::string::npos) << html_;

    // A finished product constituent keeps the average of its Result figures.
    RunByName(
        "NIRResultReport", "NIRESULT",
        {TDialogScript{{{"MP_Constituent", "FAT"}, {"DateFrom", "2026-11-02"}, {"DateTo", "2026-11-02"}}}});
    EXPECT_NE(html_.find("<b>Average Result Value</b> 4.35</td>"), std::string::npos) << html_;
}

// A raw material's receipt and its supplier are found in any letter case: the row shows the receipt's
// supplier and that supplier's code, not the name the result was keyed with.
TEST_P(ResultReportsTest, ARawResultFindsItsReceiptAndSupplierInOtherLetters) {
    ExecAll({"INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, "
             "Received_Time, Qty_Received, Receive_Number, Supplier) VALUES ('Fish Meal', 'SILO 3', "
             "'2026-11-20', '08:00:00', 500, 'g300', 'Sea Harvest')",
             "INSERT INTO NIR_Result (Record_Id, Sample_Id, Sample_Date, Supplier_Name, GRN_No, "
             "Raw_Material_Name, Constituent, R_Result, Person_Responsible, Location_Name) VALUES (40, 40, "
             "'2026-11-20', 'UNKNOWN', 'G300', 'FISH MEAL', 'PROTEIN', 65, 'DAN', 'SILO 3')"});
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("NIRResultReport", "NIRESULT", {TDialogScript{{{"GRN_No", "G300"}}}});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_NE(csv_.find("\"Sea Harvest\",\"SH\",\"G300\",\"FISH MEAL\""), std::string::npos) << csv_;
}

// A result keyed with its raw material in other letters shows that material's number, not 0.
TEST_P(ResultReportsTest, ARawResultShowsItsMaterialNumberInOtherLetters) {
    ExecAll({"INSERT INTO NIR_Result (Record_Id, Sample_Id, Sample_Date, Supplier_Name, GRN_No, "
             "Raw_Material_Name, Constituent, R_Result, Person_Responsible, Location_Name) VALUES (41, 41, "
             "'2026-11-21', 'SEA HARVEST', 'G301', 'Canola Meal', 'PROTEIN', 38, 'DAN', 'SILO 3')"});
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("NIRResultReport", "NIRESULT", {TDialogScript{{{"GRN_No", "G301"}}}});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_NE(csv_.find("\"G301\",\"Canola Meal\",\"502\""), std::string::npos) << csv_;
}

// A result keyed with its raw material in other letters is judged by that material's specification (the
// latest, 60 to 70), not taken for one without a specification.
TEST_P(ResultReportsTest, ARawResultInOtherLettersIsJudgedByItsMaterialsSpecification) {
    ExecAll({"INSERT INTO NIR_Result (Record_Id, Sample_Id, Sample_Date, Supplier_Name, GRN_No, "
             "Raw_Material_Name, Constituent, R_Result, Person_Responsible, Location_Name) VALUES (42, 42, "
             "'2026-11-22', 'SEA HARVEST', 'G302', 'Fish Meal', 'PROTEIN', 65, 'DAN', 'SILO 1')"});
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("NIRResultReport", "NIRESULT", {TDialogScript{{{"GRN_No", "G302"}}}});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_NE(csv_.find("\"Fish Meal\",\"501\",\"\",\"PROTEIN\",\"65.00\",\"PASSED\""), std::string::npos)
        << csv_;
}

// A raw material's QC item specification keyed in other letters than the results ('Fish meal', 'mould')
// still gives the graph its target, minimum and maximum: the page stays as it was.
TEST_P(ResultReportsTest, AQcItemSpecificationInOtherLettersStillDrawsItsRange) {
    const TDialogScript graph{{{"Raw_Material_Name", "FISH MEAL"},
                               {"Constituent", "MOULD"},
                               {"Graph", "1"},
                               {"GraphTypeLine", "1"}}};
    const struct {
        const char* Column;
        const char* Stored;
        const char* Keyed;
    } cases[] = {{"Raw_Material_Name", "FISH MEAL", "Fish meal"}, {"Item_Name", "MOULD", "mould"}};
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    RunByName("NIRResultReport", "NIRESULT", {graph});
    const std::string before = html_;
    ASSERT_NE(before.find("<PARAM NAME='Value_d_1' VALUE='1.00'>"), std::string::npos) << before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Column);
        auto spell = [&](const char* from, const char* to) {
            return Exec(std::string("UPDATE Raw_Mat_QC_Spec SET ") + c.Column + " = '" + to + "' WHERE " +
                        c.Column + " = '" + from + "'");
        };
        ASSERT_TRUE(spell(c.Stored, c.Keyed));
        RunByName("NIRResultReport", "NIRESULT", {graph});
        EXPECT_EQ(html_, before);
        ASSERT_TRUE(spell(c.Keyed, c.Stored));
    }
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

// The chosen QC item keyed in other letters than its results ('Mould' for MOULD) is still that item, as
// the plant's own database compared them: the page shows its item rows and graphs its points as with the
// item's own spelling, only the summary and the graph's title keep what was keyed.
TEST_P(ResultReportsTest, AChosenQcItemInOtherLettersShowsItsResults) {
    auto chosen = [](const char* item) {
        return TDialogScript{{{"Raw_Material_Name", "FISH MEAL"},
                              {"Constituent", item},
                              {"Graph", "1"},
                              {"GraphTypeLine", "1"}}};
    };
    auto spelledAsStored = [](std::string text) {
        for (size_t at = text.find("Mould"); at != std::string::npos; at = text.find("Mould", at))
            text.replace(at, 5, "MOULD");
        return text;
    };
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    RunByName("NIRResultReport", "NIRESULT", {chosen("MOULD")});
    const std::string page = html_, csv = csv_;
    ASSERT_NE(csv.find("\"1\",\"MOULD\",\"0.40\",\"PASSED\""), std::string::npos) << csv;
    RunByName("NIRResultReport", "NIRESULT", {chosen("Mould")});
    EXPECT_NE(html_.find("Mould"), std::string::npos);
    EXPECT_EQ(spelledAsStored(csv_), csv);
    EXPECT_EQ(spelledAsStored(html_), page);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

// The page with its graph as a browser shows it: the script has drawn the chart
// as SVG from the element's lines, one mark a point with its label and value.
TEST_P(ResultReportsTest, TheResultPageDrawsItsGraphInABrowser) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("NIRResultReport", "NIRESULT",
              {TDialogScript{{{"MP_Constituent", "PROTEIN"}, {"Graph", "1"}, {"GraphTypeLine", "1"}}}});
    std::string png =
        ScreenshotPath(std::string("report-NIRESULT-graph-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(RenderPageToPng(InFolder("NIRESULT.htm"), png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
    std::string dom;
    ASSERT_TRUE(DumpPageDom(InFolder("NIRESULT.htm"), &dom, &why)) << why;
    EXPECT_EQ(CountOf(dom, "<svg"), 1) << dom.substr(0, 2000);
    EXPECT_NE(dom.find("data-chart=\"MultiLine\""), std::string::npos);
    EXPECT_EQ(CountOf(dom, "class=\"point\""), 6);
    EXPECT_NE(dom.find("<title>02/11 PROTEIN: 18.50</title>"), std::string::npos);
    EXPECT_NE(dom.find("<title>03/11 PROTEIN: 17.50</title>"), std::string::npos);

    // "Bar" chosen: the element carries groupedBar and then MultiLine, and the
    // chart drawn is the one chosen.
    RunByName("NIRResultReport", "NIRESULT",
              {TDialogScript{{{"MP_Constituent", "PROTEIN"}, {"Graph", "1"}, {"GraphTypeBar", "1"}}}});
    ASSERT_LT(html_.find("VALUE='groupedBar'"), html_.find("VALUE='MultiLine'"));
    ASSERT_TRUE(DumpPageDom(InFolder("NIRESULT.htm"), &dom, &why)) << why;
    EXPECT_NE(dom.find("data-chart=\"groupedBar\""), std::string::npos);
    EXPECT_EQ(CountOf(dom, "class=\"point\""), 6);
    EXPECT_EQ(CountOf(dom, "<circle"), 0);
}

INSTANTIATE_TEST_SUITE_P(Db, ResultReportsTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
