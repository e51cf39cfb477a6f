// Judging a result against the latest specification version, on both databases.
#include <gtest/gtest.h>

#include <string>

#include "buffile.h"
#include "demo_report_fixture.h"
#include "quality/speccheck.h"
#include "reportctx.h"
#include "seam_recorders.h"

using namespace report;

namespace {

TEST(SpecCheckRule, StatusAndCellOfEachCase) {
    struct TCase {
        double Minimum, Maximum, Result;
        const char* Text;
        int Flags;
    } cases[] = {
        {0, 0, 15, "CHECK SPEC", SpecCellYellow},  // no specification row
        {0, 20, 15, "CHECK SPEC", SpecCellYellow}, // an upper limit only
        {10, 0, 15, "CHECK SPEC", SpecCellYellow}, // a lower limit only
        {10, 20, 10, "PASSED", SpecCellGreen},     // both limits count as inside
        {10, 20, 20, "PASSED", SpecCellGreen},
        {10, 20, 0, "CHECK DATA", SpecCellYellow}, // outside and exactly 0
        {10, 20, 0.5, "FROC", SpecCellRed},
        {10, 20, 25, "FROC", SpecCellRed},
        {10, 20, -3, "FROC", SpecCellRed},
        {-1, 1, 0, "PASSED", SpecCellGreen}, // the range test comes before the zero test
    };
    for (const TCase& c : cases) {
        TSpecStatus status = JudgeAgainstSpec(c.Minimum, c.Maximum, c.Result);
        EXPECT_STREQ(status.Text, c.Text) << c.Minimum << ".." << c.Maximum << " result " << c.Result;
        EXPECT_EQ(status.Flags, c.Flags) << c.Minimum << ".." << c.Maximum << " result " << c.Result;
    }
}

// The rule of the reports that read a whole specification row: only an all-zero row is CHECK SPEC.
TEST(SpecCheckRule, WholeSpecificationRowRule) {
    struct TCase {
        double Minimum, Maximum, Target, Result;
        const char* Text;
    } cases[] = {
        {0, 0, 0, 15, "CHECK SPEC"},   {0, 0, 5, 3, "FROC"},     {0, 14, 12, 11, "PASSED"},
        {10, 25, 20, 0, "CHECK DATA"}, {10, 25, 20, 30, "FROC"}, {10, 25, 20, 25, "PASSED"},
    };
    for (const TCase& c : cases)
        EXPECT_STREQ(JudgeAgainstWholeSpec(c.Minimum, c.Maximum, c.Target, c.Result).Text, c.Text)
            << c.Minimum << ".." << c.Maximum << " target " << c.Target << " result " << c.Result;
}

class SpecCheckTest : public DemoTablesTest {
protected:
    void Prepare() override {
        // Versions stored out of order: the third is the latest.  The family name holds a quote.
        AddSpec(3, "Protein", 18, 22);
        AddSpec(1, "Protein", 10, 12);
        AddSpec(2, "Protein", 14, 16);
        AddSpec(5, "Fat", 0, 4);
        AddSpec(4, "QC RESULTS", 1, 9);
    }
    void AddSpec(int version, const char* constituent, double minimum, double maximum) {
        std::string sql =
            "INSERT INTO Master_Product_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, "
            "Version_No, Spec_Date, Spec_Time, Constituent, Min_Value, Max_Value, Target_Value) "
            "VALUES (7, 'O''BRIEN MASH', 'FEED', '3''MM', " +
            std::to_string(version) + ", '2026-01-0" + std::to_string(version) + "', '08:00:00', '" +
            constituent + "', " + std::to_string(minimum) + ", " + std::to_string(maximum) + ", 0)";
        ASSERT_TRUE(Exec(sql)) << direct_.LastError();
    }
    int Version(const char* constituent, long recipe = 7) {
        return GetLatestSpecVersion(nullptr, nullptr, recipe, "O'BRIEN MASH", "3'MM", constituent);
    }
    std::string Status(const char* constituent, double result) {
        return GetSpecStatus(nullptr, nullptr, 7, "O'BRIEN MASH", "3'MM", constituent, result);
    }
    ScriptedMessageBoxes boxes_;
};

TEST_P(SpecCheckTest, LatestVersionByConstituentOrOverTheWholeProduct) {
    EXPECT_EQ(Version("Protein"), 3);
    EXPECT_EQ(Version("Fat"), 5);
    EXPECT_EQ(Version("Moisture"), 0);
    EXPECT_EQ(Version("Protein", 8), 0);
    // QC RESULTS in any case leaves the constituent out: the latest version of any constituent.
    EXPECT_EQ(Version("QC RESULTS"), 5);
    EXPECT_EQ(Version("qc results"), 5);
    // A specification names its constituents in any letter case: "PROTEIN" is the wizard's "Protein".
    EXPECT_EQ(Version("PROTEIN"), 3);
    EXPECT_EQ(Version("FAT"), 5);
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
}

TEST_P(SpecCheckTest, StatusIsTheRuleOnTheLatestVersionAndEmptyWithoutASpecification) {
    EXPECT_EQ(Status("Protein", 20), "PASSED");
    EXPECT_EQ(Status("Protein", 11), "FROC"); // within version 1, outside version 3
    EXPECT_EQ(Status("Protein", 0), "CHECK DATA");
    EXPECT_EQ(Status("Fat", 2), "CHECK SPEC");
    EXPECT_EQ(Status("Moisture", 12), "");
    EXPECT_EQ(Status("PROTEIN", 20), "PASSED");
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
}

TEST_P(SpecCheckTest, CheckCellIsTheNextCellOfTheRowInBothFiles) {
    TReportContext context("Check", "Check");
    std::string html = InFolder("check.htm"), csv = InFolder("check.csv");
    context.HtmlFile = BufFOpen(html.c_str(), "w");
    context.CsvFile = BufFOpen(csv.c_str(), "w");
    ASSERT_TRUE(context.HtmlFile && context.CsvFile);
    context.WriteFirstCell("S1", "center", 0);
    EXPECT_EQ(WriteSpecCheckCell(&context, nullptr, 7, "O'BRIEN MASH", "3'MM", "Protein", 25), 3);
    EXPECT_EQ(WriteSpecCheckCell(&context, nullptr, 7, "O'BRIEN MASH", "3'MM", "Moisture", 12), 0);
    // No special case here: QC RESULTS finds the rows stored under that name, in any letter case.
    EXPECT_EQ(WriteSpecCheckCell(&context, nullptr, 7, "O'BRIEN MASH", "3'MM", "qc results", 5), 4);
    EXPECT_EQ(WriteSpecCheckCell(&context, nullptr, 7, "O'BRIEN MASH", "3'MM", "QC RESULTS", 5), 4);
    BufFClose(context.HtmlFile);
    BufFClose(context.CsvFile);
    context.HtmlFile = context.CsvFile = nullptr;
    std::string page = ReadFileBytes(html);
    EXPECT_NE(page.find("class='red'"), std::string::npos) << page;
    EXPECT_EQ(CountOf(page, "class='yellowrow'"), 1) << page;
    EXPECT_EQ(CountOf(page, "class='green'"), 2) << page;
    EXPECT_EQ(ReadFileBytes(csv), "\"S1\",\"FROC\",\"CHECK SPEC\",\"PASSED\",\"PASSED\"");
}

TEST_P(SpecCheckTest, AFailedLookupIsReportedAndCountsAsNoSpecification) {
    ASSERT_TRUE(Exec("DROP TABLE Master_Product_Spec")) << direct_.LastError();
    EXPECT_EQ(Version("Protein"), 0);
    EXPECT_EQ(Status("Protein", 20), "");
    EXPECT_FALSE(boxes_.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Db, SpecCheckTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
