// Numbers read from upload files on both databases: a field that is not wholly a number refuses its line
// (listed on the log page and counted in the closing box) instead of being read as its leading digits,
// through the extruder log and the raw material specification upload.
#include "demo_report_fixture.h"
#include "seam_recorders.h"

namespace {

using TRows = std::vector<std::vector<std::string>>;

// A value as it stands between the commas of a line, and whether it is a number.
struct TFileValue {
    const char* Field;
    bool Number;
};
const TFileValue Values[] = {
    {"\"1,500\"", false},                     // a thousands separator: read as its prefix it would be 1
    {"12abc", false},     {"\"1,5\"", false}, // a decimal comma
    {"1.5.2", false},     {"", false},        // blank where a number belongs
    {"abc", false},       {" 1500 ", true},   {"1500", true},
};

class FileNumbersTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ASSERT_NO_FATAL_FAILURE(AddDemoCompany());
        ASSERT_NO_FATAL_FAILURE(ExecAll({
            "INSERT INTO Units (Units) VALUES ('kg')",
            "INSERT INTO Location (Name, Is_Default, Archive) VALUES ('MAIN STORE', 'Yes', 'No')",
        }));
    }
    std::string LogPage(const char* code) { return ReadFileBytes(InFolder(std::string(code) + ".htm")); }
};

const char* const OneLineRefused =
    "\n\n1 line of the file was not read for a value that is not a number where "
    "a number belongs; each is listed on the log page.";

TEST_P(FileNumbersTest, ExtruderReadingsMustBeWholeNumbers) {
    FixedClock clock(2026, 12, 14, 9, 30);
    for (const TFileValue& value : Values) {
        SCOPED_TRACE(value.Field);
        ASSERT_TRUE(Exec("DELETE FROM Extruder_Performance"));
        std::string file = InFolder("extruder.csv");
        WriteFileBytes(file, std::string("DATE,TIME,FEEDRATE,OILFLOW\r\n"
                                         "24-01-05,08:00,1200,35\r\n"
                                         "24-01-05,08:15,") +
                                 value.Field + ",35\r\n");
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        RunByName("UploadExtruderData", "wzextrud", {TDialogScript{{{"InputFile", file}}, "Import"}});
        TRows stored =
            Rows("SELECT Operating_Time, FEEDRATE FROM Extruder_Performance ORDER BY Operating_Time");
        if (value.Number) {
            EXPECT_EQ(stored, (TRows{{"08:00:00", "1200"}, {"08:15:00", "1500"}}));
            EXPECT_EQ(boxes.LastText(), "Extruder Data uploaded successfully");
            continue;
        }
        // The good line is stored; the bad one leaves nothing, not a reading of 1 or 12.
        EXPECT_EQ(stored, (TRows{{"08:00:00", "1200"}}));
        EXPECT_EQ(boxes.LastText(), std::string("Extruder Data uploaded successfully") + OneLineRefused);
        std::string page = LogPage("wzextrud");
        EXPECT_NE(page.find("Line 3"), std::string::npos) << page;
        EXPECT_NE(page.find("is not a number; the line was not read"), std::string::npos) << page;
    }
}

TEST_P(FileNumbersTest, SpecificationNumbersAndValuesMustBeNumbers) {
    FixedClock clock(2026, 12, 14, 9, 30);
    for (const TFileValue& value : Values) {
        SCOPED_TRACE(value.Field);
        ASSERT_NO_FATAL_FAILURE(ExecAll({"DELETE FROM Raw", "DELETE FROM Raw_Material_Location",
                                         "DELETE FROM Raw_Material_Spec", "DELETE FROM Raw_Mat_Spec_Item"}));
        // The bad value once as a raw material's number, once as a specification value.
        std::string file = InFolder("rawspec.csv");
        WriteFileBytes(file, std::string("Raw material specifications\r\n"
                                         "1,1000,WHEAT 14,,\r\n"
                                         "1,") +
                                 value.Field +
                                 ",MAIZE,,\r\n"
                                 "3,1000,0,12.5,PROTEIN\r\n"
                                 "3,1000,0," +
                                 value.Field + ",MOISTURE\r\n");
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        RunByName("UploadRawSpecWizard", "rawspecwz",
                  {TDialogScript{{{"InputFile", file}, {"Units", "kg"}}, "Import"}});
        TRows raw = Rows("SELECT Raw_Material_Name, Raw_Material_No FROM Raw ORDER BY Raw_Material_No");
        TRows items =
            Rows("SELECT Constituent, CAST(ROUND(Target_Value * 100) AS INTEGER) FROM Raw_Mat_Spec_Item "
                 "ORDER BY Constituent");
        if (value.Number) {
            EXPECT_EQ(raw, (TRows{{"WHEAT 14", "1000"}, {"MAIZE", "1500"}}));
            EXPECT_EQ(items, (TRows{{"MOISTURE", "150000"}, {"PROTEIN", "1250"}}));
            EXPECT_EQ(boxes.LastText(), "Upload has been successful");
            continue;
        }
        EXPECT_EQ(raw, (TRows{{"WHEAT 14", "1000"}}));
        EXPECT_EQ(items, (TRows{{"PROTEIN", "1250"}}));
        EXPECT_EQ(boxes.LastText(),
                  "Upload has been successful\n\n2 lines of the file were not read for a value that is not a "
                  "number where a number belongs; each is listed on the log page.");
        std::string page = LogPage("rawspecwz");
        EXPECT_NE(page.find("Line 3"), std::string::npos) << page;
        EXPECT_NE(page.find("Line 5"), std::string::npos) << page;
    }
}

INSTANTIATE_TEST_SUITE_P(Db, FileNumbersTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
