// The test schedule and environment reports: their reviewed pages on the demo plant, and their choices,
// bounds and page breaks on rows of the tests' own, on both databases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "asciitext.h"
#include "chromium.h"
#include "demo_report_fixture.h"
#include "seam_recorders.h"
#include "sqldialect.h"
#include "test_env.h"

namespace {

// Runs two quality reports through scripted dialog answers and checks the HTML page and CSV text
// they leave behind. Reviewed pages are compared on the full demo data, while the other tests
// insert a few rows of their own, so that expected rows, months and page breaks can be counted by
// hand. A test adds its rows, declares the recorders that catch message boxes and opened pages,
// and only then runs the report. The checks read html_ and csv_, which belong to the latest run,
// so they must follow the run they judge. The suites run once for each database given at the end.
TDialogScript Sample() {
    return TDialogScript{{{"Sample", "1"}}};
}

// Adds nothing to its base; a type of its own gives these tests a suite name that can be
// instantiated over the databases.
class QualityGoldenTest : public DemoReportTest {};

TEST_P(QualityGoldenTest, ScheduleAndEnvironmentMatchTheirReviewedPages) {
    ASSERT_NO_FATAL_FAILURE(BuildDemo());
    CheckGoldenCases(
        "quality",
        {
            {"TES_DULE_all", "TestScheduleReport", "TES_DULE", {TDialogScript{{{"Year", "2026"}}}}},
            {"TES_DULE_products",
             "TestScheduleReport",
             "TES_DULE",
             {TDialogScript{{{"Year", "2025"}, {"Group", "Finished Products"}}}}},
            {"TES_DULE_raw",
             "TestScheduleReport",
             "TES_DULE",
             {TDialogScript{{{"Year", "2026"}, {"Group", "Raw Materials"}, {"TestName", "SALMONELLA"}}}}},
            {"TES_DULE_sample",
             "TestScheduleReport",
             "TES_DULE",
             {TDialogScript{{{"Year", "2026"}, {"Sample", "1"}}}}},
            {"environment_all", "Environment_ParameterReport", "environment", {TDialogScript{}}},
            {"environment_dates",
             "Environment_ParameterReport",
             "environment",
             {TDialogScript{{{"DateFrom", "2026-03-01"}, {"DateTo", "2026-08-31"}}}}},
            {"environment_sample", "Environment_ParameterReport", "environment", {Sample()}},
        });
    // The schedule as a clerk sees it.
    ShellOpenRecorder opened;
    // The last schedule case above is the sample choice, which ends before the schedule is
    // queried, so the report is run again to give the screenshot a page with real rows.
    RunByName("TestScheduleReport", "TES_DULE",
              {TDialogScript{{{"Year", "2025"}, {"Group", "Finished Products"}}}});
    // The database kind is part of the file name, so the run on one database does not overwrite
    // the picture of the other.
    std::string png = ScreenshotPath(std::string("tes_dule-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(RenderPageToPng(InFolder("TES_DULE.htm"), png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
}

class ScheduleTest : public DemoTablesTest {
protected:
    // MYCOTOXIN stands in both tables to show that the two schedules fold into one row, and the
    // 2024 rows must stay out of a 2025 report. The doubled quote in O''KEEFE is SQL escaping; the
    // stored name has a single one, and its angle brackets and ampersand test the escaping on the
    // page.
    void Prepare() override {
        ExecAll({"INSERT INTO Company (REPORT_BY, NAME) VALUES ('Yes', 'Norvane Feeds')",
                 // A product test in three months of 2025, one only in 2024, a raw
                 // material test of 2025 that shares a name with a product test, and a quoted name.
                 "INSERT INTO Test_Schedule_Product (Test_Year, test_name, test_month) VALUES (2025, "
                 "'MYCOTOXIN', 3)",
                 "INSERT INTO Test_Schedule_Product (Test_Year, test_name, test_month) VALUES (2025, "
                 "'MYCOTOXIN', 9)",
                 "INSERT INTO Test_Schedule_Product (Test_Year, test_name, test_month) VALUES (2025, "
                 "'MYCOTOXIN', 10)",
                 "INSERT INTO Test_Schedule_Product (Test_Year, test_name, test_month) VALUES (2024, "
                 "'DIOXIN', 5)",
                 "INSERT INTO Test_Schedule_Product (Test_Year, test_name, test_month) VALUES (2025, "
                 "'O''KEEFE <A&B>', 12)",
                 "INSERT INTO Test_Schedule_Raw (Test_Year, test_name, Raw_Material_Name) VALUES (2025, "
                 "'MYCOTOXIN', 'MAIZE')",
                 "INSERT INTO Test_Schedule_Raw (Test_Year, test_name, Raw_Material_Name) VALUES (2025, "
                 "'AFLATOXIN', 'MAIZE')",
                 "INSERT INTO Test_Schedule_Raw (Test_Year, test_name, Raw_Material_Name) VALUES (2024, 'OLD "
                 "RAW', 'MAIZE')"});
    }
    // The first two cells of every data row, and the month cells that are filled, from the CSV file.
    std::vector<std::string> DataLines() {
        std::vector<std::string> lines;
        // Only the first heading line is skipped. A report that repeats its headings after a page
        // break would have them returned as data, which does not arise here because the schedule
        // has no page breaks.
        size_t at = csv_.find('\n'); // after the heading line
        while (at != std::string::npos && at + 1 < csv_.size()) {
            size_t end = csv_.find('\n', at + 1);
            // On a last line without a newline, end is npos; the length is then far too large,
            // substr cuts it at the end of the text, and the loop stops on the npos taken over by
            // at.
            lines.push_back(csv_.substr(at + 1, end - at - 1));
            at = end;
        }
        // A carriage return left by Windows line ends would make each comparison with an expected
        // line fail.
        for (std::string& line : lines)
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
        return lines;
    }
};

TEST_P(ScheduleTest, YearAndNameNarrowEveryGroupAndMonthsCountTheProductSchedule) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    // One empty quoted cell for each month, with the leading comma that joins them to the group
    // cell.
    const std::string empty12 = ",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"";
    struct {
        const char* Group;
        const char* Name;
        // Compared as a whole vector, so the order by test name and the absence of further rows
        // are tested too. MYCOTOXIN, scheduled in months 3, 9 and 10, has a 1 in the third, ninth
        // and tenth month cells.
        std::vector<std::string> Lines;
    } cases[] = {
        // Both groups: the names of 2025 only (DIOXIN and OLD RAW belong to 2024), the product months
        // counted, a raw-only test with empty months.
        {"",
         "",
         {"\"AFLATOXIN\",\"Finished Products<br>Raw Materials\"" + empty12,
          "\"MYCOTOXIN\",\"Finished Products<br>Raw "
          "Materials\",\"\",\"\",\"1\",\"\",\"\",\"\",\"\",\"\",\"1\","
          "\"1\",\"\",\"\"",
          "\"O'KEEFE <A&B>\",\"Finished Products<br>Raw "
          "Materials\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
          "\"\",\"\",\"1\""}},
        {"Finished Products",
         "O'KEEFE <A&B>",
         {"\"O'KEEFE <A&B>\",\"Finished "
          "Products\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"1\""}},
        // The raw material schedule has no months.
        {"Raw Materials",
         "",
         {"\"AFLATOXIN\",\"Raw Materials\"" + empty12, "\"MYCOTOXIN\",\"Raw Materials\"" + empty12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Group) + "/" + c.Name);
        RunByName("TestScheduleReport", "TES_DULE",
                  {TDialogScript{{{"Year", "2025"}, {"Group", c.Group}, {"TestName", c.Name}}}});
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
        EXPECT_EQ(DataLines(), c.Lines) << csv_;
        EXPECT_EQ(CountOf(html_, "page-break-after"), 0);
    }
    // The name is data on the page, the group's line break is markup.
    EXPECT_EQ(CountOf(html_, "<td align='center'>Raw Materials</td>"), 2);
    // Leaving the group out selects both schedules, which brings the two-line group cell and the
    // word All in the summary onto the same page as the name to be escaped.
    RunByName("TestScheduleReport", "TES_DULE",
              {TDialogScript{{{"Year", "2025"}, {"TestName", "O'KEEFE <A&B>"}}}});
    EXPECT_NE(html_.find("O&#39;KEEFE &lt;A&amp;B&gt;"), std::string::npos) << html_;
    EXPECT_NE(html_.find("Finished Products<br>Raw Materials"), std::string::npos);
    EXPECT_NE(html_.find("<b> Test Name : </b><br> O&#39;KEEFE &lt;A&amp;B&gt;"), std::string::npos);
    EXPECT_NE(html_.find("<b> Test Group : </b><br> All"), std::string::npos);
}

// A test typed 'pH' on the product schedule and 'PH' on the raw one is one test: one row with the
// product months, whichever letters the clerk chooses it by.
TEST_P(ScheduleTest, ATestNamedInOtherLettersIsOneTest) {
    // The two product spellings lie in different months, so a row that counted only its own
    // spelling would show a 1 in April or in June but not in both.
    ExecAll({"INSERT INTO Test_Schedule_Product (Test_Year, test_name, test_month) VALUES (2025, 'pH', 4)",
             "INSERT INTO Test_Schedule_Product (Test_Year, test_name, test_month) VALUES (2025, 'Ph', 6)",
             "INSERT INTO Test_Schedule_Raw (Test_Year, test_name, Raw_Material_Name) VALUES (2025, 'PH', "
             "'MAIZE')"});
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    const std::string months = ",\"\",\"\",\"\",\"1\",\"\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\"";
    const std::string empty12 = ",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"";
    struct {
        const char* Group;
        const char* Name;
        // The name is left out of the comparison because the row shows whichever spelling the
        // query returns first, and that depends on how the database sorts letter case.
        std::string Tail; // the row after its name
    } cases[] = {
        {"", "", ",\"Finished Products<br>Raw Materials\"" + months},
        {"", "ph", ",\"Finished Products<br>Raw Materials\"" + months},
        {"Finished Products", "PH", ",\"Finished Products\"" + months},
        {"Raw Materials", "pH", ",\"Raw Materials\"" + empty12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Group) + "/" + c.Name);
        RunByName("TestScheduleReport", "TES_DULE",
                  {TDialogScript{{{"Year", "2025"}, {"Group", c.Group}, {"TestName", c.Name}}}});
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
        std::vector<std::string> named;
        // The line starts with a quote, so the name is at positions 1 and 2 and its closing quote
        // at 3; the tail from position 4 begins with the comma. The filter is needed because a
        // blank name lists the other tests of 2025 as well.
        for (const std::string& line : DataLines())
            if (line.size() > 4 && (line[1] == 'p' || line[1] == 'P') && (line[2] == 'h' || line[2] == 'H') &&
                line[3] == '"')
                named.push_back(line.substr(4));
        // A vector of exactly one tail also fails when the spellings come out as two or three
        // rows.
        EXPECT_EQ(named, std::vector<std::string>{c.Tail}) << csv_;
    }
}

// The test name list offers a test keyed 'pH', 'Ph' and 'PH' on the two schedules once.
TEST_P(ScheduleTest, TheTestNameListOffersATestInOtherLettersOnce) {
    // 'Ph' is put in 2024 because the name list, unlike the report, is not narrowed to a year; the
    // spellings must merge across years as well as across tables.
    ExecAll({"INSERT INTO Test_Schedule_Product (Test_Year, test_name, test_month) VALUES (2025, 'pH', 4)",
             "INSERT INTO Test_Schedule_Product (Test_Year, test_name, test_month) VALUES (2024, 'Ph', 6)",
             "INSERT INTO Test_Schedule_Raw (Test_Year, test_name, Raw_Material_Name) VALUES (2025, 'PH', "
             "'MAIZE')"});
    ShellOpenRecorder opened;
    // Cancelling ends the report as soon as the dialog has been shown, which is all this test
    // needs: the recorded fields hold the query of the name list.
    RunByName("TestScheduleReport", "TES_DULE", {TDialogScript{{}, "Cancel"}});
    ASSERT_FALSE(shown_.empty());
    std::string listSql;
    // The query is taken from the dialog itself, so the test follows a change to it. Static texts
    // and other fields may have no name, and a std::string must not be built from null.
    for (const report::TParamField& field : shown_[0].Fields)
        if (field.Name && std::string(field.Name) == "TestName")
            listSql = field.Extra;
    std::string sql;
    // The query runs directly on the test database here, so it is first put into that database's
    // dialect.
    ASSERT_TRUE(TranslateSql(GetParam() == TestDbKind::Sqlite ? TSqlDialect::Sqlite : TSqlDialect::Postgres,
                             listSql, &sql));
    std::vector<std::string> offered;
    // Which spelling min() picks depends on the database's sorting, so the names are compared in
    // capitals. Duplicates are not removed: a test offered twice would appear as two PH entries
    // and fail.
    for (std::string name : Lines(sql)) {
        for (char& c : name)
            c = AsciiUpper(c);
        offered.push_back(name);
    }
    // Sorted again by byte value, since the databases may order the apostrophe, the space and
    // letter case differently.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string>{"AFLATOXIN", "DIOXIN", "MYCOTOXIN", "O'KEEFE <A&B>",
                                                 "OLD RAW", "PH"}));
}

TEST_P(ScheduleTest, AYearIsAskedForUntilOneIsGivenAsAWholeNumber) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    // The scripts answer the dialog in turn. The second and third say nothing of the group, so the
    // Raw Materials of the first must survive both refusals.
    RunByName("TestScheduleReport", "TES_DULE",
              {TDialogScript{{{"Year", ""}, {"Group", "Raw Materials"}}},
               TDialogScript{{{"Year", "2025 or so"}}}, TDialogScript{{{"Year", "2025"}}}});
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, "You must select a Test Schedule Year");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Information Message");
    EXPECT_EQ(boxes.Shown()[1].Text, "The Test Schedule Year must be a whole number");
    // The group chosen first was kept through the two refusals.
    EXPECT_EQ(DataLines().size(), 2u) << csv_;
    EXPECT_NE(html_.find("<b> Report By Test Schedule Year : </b><br> 2025"), std::string::npos);
    // The refused answers open nothing; only the finished report does.
    ASSERT_EQ(opened.Opened().size(), 1u);
}

// The group's combo takes typing too: a group that is neither schedule is asked for again, in any
// letter case a schedule's name is that group.
TEST_P(ScheduleTest, AGroupTypedThatIsNoScheduleIsAskedForAgain) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    // "Finished" is only the start of a schedule's name, and the whole name must match. The second
    // answer gives just the group, so the year 2025 carries over from the first.
    RunByName("TestScheduleReport", "TES_DULE",
              {TDialogScript{{{"Year", "2025"}, {"Group", "Finished"}}},
               TDialogScript{{{"Group", "raw materials"}}}});
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
    EXPECT_EQ(boxes.Shown()[0].Text, "The Test Group must be Finished Products or Raw Materials");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Information Message");
    const std::string empty12 = ",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"";
    // The group cell is spelled by the report, not copied from the typed "raw materials".
    EXPECT_EQ(DataLines(), (std::vector<std::string>{"\"AFLATOXIN\",\"Raw Materials\"" + empty12,
                                                     "\"MYCOTOXIN\",\"Raw Materials\"" + empty12}))
        << csv_;
    ASSERT_EQ(opened.Opened().size(), 1u);
}

class EnvironmentTest : public DemoTablesTest {
protected:
    // No results are added here, because the tests below count data rows exactly.
    void Prepare() override {
        ExecAll({"INSERT INTO Company (REPORT_BY, NAME) VALUES ('Yes', 'Norvane Feeds')"});
    }
    // Results number `from` to `to` (excluded), one a day from 1 March 2026 on.
    void AddResults(int from, int to) {
        // Months are cut to 28 days so that each date exists: i = 27 is 28 March, i = 28 is 1
        // April and i = 72 is 17 May. The month stays within the year only while i is below 280.
        for (int i = from; i < to; ++i) {
            char sql[300];
            std::snprintf(sql, sizeof sql,
                          "INSERT INTO Environment_Parameter (Monitoring_Date, Location_Name, Lab_Name, "
                          "Parameter_Name, Test_Result, Comment) VALUES ('2026-%02d-%02d', 'MILL', 'LAB', "
                          "'LISTERIA', %d, '')",
                          3 + i / 28, 1 + i % 28, i);
            // A fatal assertion leaves only this helper, so a caller that must stop as well has to
            // wrap the call in ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(Exec(sql)) << direct_.LastError();
        }
    }
};

TEST_P(EnvironmentTest, BothBoundsAreInclusiveAndOneDateAloneIsNoRange) {
    // The rows go in oldest first, so the newest-first order on the page cannot come from the
    // order of insertion. One lies a day before the range and the other two exactly on its bounds.
    ExecAll(
        {"INSERT INTO Environment_Parameter (Monitoring_Date, Location_Name, Lab_Name, Parameter_Name, "
         "Test_Result, Comment) VALUES ('2026-02-28', 'MILL', 'SYMBIO', 'LISTERIA', 0, 'before')",
         "INSERT INTO Environment_Parameter (Monitoring_Date, Location_Name, Lab_Name, Parameter_Name, "
         "Test_Result, Comment) VALUES ('2026-03-01', 'MILL', 'SYMBIO', 'SALMONELLA', 1234.5, 'first day')",
         "INSERT INTO Environment_Parameter (Monitoring_Date, Location_Name, Lab_Name, Parameter_Name, "
         "Test_Result, Comment) VALUES ('2026-03-31', 'O''HARE <SHED>', 'SYMBIO', 'YEAST', 2, 'last day')"});
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("Environment_ParameterReport", "environment",
              {TDialogScript{{{"DateFrom", "2026-03-01"}, {"DateTo", "2026-03-31"}}}});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    // Newest first, both bound days in, a data text escaped.
    EXPECT_EQ(CountOf(html_, "<tr bgcolor='#EEEEEE'>"), 2);
    size_t last = csv_.find("\"31/03/2026\",\"O'HARE <SHED>\",\"SYMBIO\",\"YEAST\",\"2.00\",\"last day\"");
    size_t first = csv_.find("\"01/03/2026\",\"MILL\",\"SYMBIO\",\"SALMONELLA\",\"1,234.50\",\"first day\"");
    ASSERT_NE(last, std::string::npos) << csv_;
    // The offsets in the CSV text give the order: the older row of 1 March must stand further down
    // than that of 31 March.
    EXPECT_GT(first, last);
    EXPECT_NE(html_.find("O&#39;HARE &lt;SHED&gt;"), std::string::npos);
    EXPECT_NE(html_.find("<b> Date Range From : </b><br> 01/03/2026<b> To : </b>31/03/2026"),
              std::string::npos);

    // One date alone: every dated result, and a result of 0 shows as one blank (report option "No").
    RunByName("Environment_ParameterReport", "environment", {TDialogScript{{{"DateFrom", "2026-03-15"}}}});
    EXPECT_EQ(CountOf(html_, "<tr bgcolor='#EEEEEE'>"), 3);
    EXPECT_NE(html_.find("<b> Date Range From : </b><br> All Dates"), std::string::npos);
    EXPECT_NE(csv_.find("\"28/02/2026\",\"MILL\",\"SYMBIO\",\"LISTERIA\",\" \",\"before\""),
              std::string::npos)
        << csv_;
}

TEST_P(EnvironmentTest, TheFirstPageBreakFollowsThe37thRow) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    struct {
        // 36 rows stay just under the first break and 37 reach it; by row 73, which is 36 rows
        // further on, there must be a second.
        int Rows, Breaks;
    } cases[] = {{36, 0}, {37, 1}, {73, 2}};
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rows);
        // Rows pile up from case to case and only the difference is inserted, 36, then 1, then 36,
        // so the cases must stay in ascending order.
        ASSERT_NO_FATAL_FAILURE(AddResults(added, c.Rows));
        added = c.Rows;
        RunByName("Environment_ParameterReport", "environment", {TDialogScript{}});
        ASSERT_EQ(CountOf(html_, "page-break-after"), c.Breaks);
        // The headings stand once at the top and again after each break, even at 37 rows, where no
        // data row follows the break.
        EXPECT_EQ(CountOf(csv_, "\"Monitoring Date\",\"Location Name\""), c.Breaks + 1);
        if (c.Breaks) {
            // Counting the rows ahead of the first break fixes its place, which the number of
            // breaks alone would not.
            EXPECT_EQ(CountOf(html_.substr(0, html_.find("page-break-after")), "<tr bgcolor='#EEEEEE'>"), 37);
        }
    }
}

// Parameterized tests run only through an instantiation, so a new fixture in this group needs a
// line of its own here.
INSTANTIATE_TEST_SUITE_P(Db, QualityGoldenTest, KorvelDatabases(), KorvelDatabaseName);
INSTANTIATE_TEST_SUITE_P(Db, ScheduleTest, KorvelDatabases(), KorvelDatabaseName);
INSTANTIATE_TEST_SUITE_P(Db, EnvironmentTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
