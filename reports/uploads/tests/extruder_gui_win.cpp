// The extruder upload end to end on both databases: the controller's log into Extruder_Performance,
// once per reading, through the upload dialog as a user fills it.
#include "demo_report_fixture.h"
#include "linereader.h"
#include "seam_recorders.h"
#include "sqlstatement.h"
#include "upload_golden.h"

namespace {

const char* const Log =
    "\"DATE\",\"TIME\",\"FEEDRATE\",\"OILFLOW\",\"WATERFLOWD\"\r\n"
    "\"24-01-05\",\"08:00\",\"0\",\"0\",\"0\",\"0\"\r\n"
    "\"5-1-05\",\"08:15\",\"1200\",\"35\",\"80\",\"15\",\"410\",\"72\",\"118\",\"2400\",\"900\","
    "\"95\",\"105\",\"110\",\"60\",\"85\",\"25\"\r\n"
    "5-1-05,08:15,9999,9,9,9,9,9,9,9,9,9,9,9,9,9,9\r\n"
    "\r\n";

class ExtruderUploadTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ASSERT_NO_FATAL_FAILURE(AddDemoCompany());
        file_ = InFolder("extruder.csv");
        WriteFileBytes(file_, Log);
    }
    TDialogScript Import(const std::string& path) { return TDialogScript{{{"InputFile", path}}, "Import"}; }
    void Upload(std::vector<TDialogScript> answers) {
        RunByName("UploadExtruderData", "wzextrud", std::move(answers));
    }
    std::string file_;
};

TEST_P(ExtruderUploadTest, EachReadingIsStoredOnceAndTheLogPageMatches) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    Upload({Import(file_)});
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
    EXPECT_EQ(boxes.Shown()[0].Text, "Extruder Data uploaded successfully");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Upload Extruder Data");
    // The example line, with its missing readings as 0; a one-digit day and month; the repeated date
    // and time only once, as first read.
    auto rows =
        Rows("SELECT Operating_Date, Operating_Time, FEEDRATE, OILFLOW, COOLERTEMP FROM Extruder_Performance "
             "ORDER BY Operating_Date");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"2005-01-05", "08:15:00", "1200", "35", "25"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2005-01-24", "08:00:00", "0", "0", "0"}));
    EXPECT_TRUE(opened.Opened().empty()); // the log page is left in the report folder
    ExpectLogPageAsGolden(folder_, "wzextrud", GetParam());
    // The same log again changes nothing.
    Upload({Import(file_)});
    EXPECT_EQ(One("SELECT COUNT(*) FROM Extruder_Performance"), "2");
    EXPECT_EQ(boxes.LastText(), "Extruder Data uploaded successfully");
}

TEST_P(ExtruderUploadTest, FormatInfoFirstThenTheUpload) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    Upload({TDialogScript{{}, "FileInfo"}, TDialogScript{{}, "Ok"}, Import(file_)});
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].Caption, "Upload Extruder Data");
    EXPECT_EQ(shown_[0].Status, "Version No : 3.01 01/11/2006");
    EXPECT_EQ(shown_[0].Runs, 2);
    EXPECT_EQ(shown_[1].Caption, "Extruder File Information");
    EXPECT_EQ(FieldTexts(shown_[1]),
              (std::vector<std::string>{"First Line is the description",
                                        " ''DATE'',''TIME'',''FEEDRATE'',''OILFLOW'',''WATERFLOWD'' ",
                                        "Second Line is the data",
                                        " ''24-01-05'',''08:00'',''0'',''0'',''0'',''0'' ", "Ok", "Cancel"}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM Extruder_Performance"), "2");
}

TEST_P(ExtruderUploadTest, MissingFileAsksAgainAndCancelWritesNothing) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    std::string missing = InFolder("no-such-log.csv");
    Upload({Import(missing), TDialogScript{{}, "Cancel"}});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Could not open the input file " + missing + "!");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Upload Extruder Data");
    EXPECT_FALSE(FileExists(InFolder("wzextrud.htm")));
    EXPECT_EQ(One("SELECT COUNT(*) FROM Extruder_Performance"), "0");
}

TEST_P(ExtruderUploadTest, FailedStatementsAreCountedInTheClosingBox) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ASSERT_TRUE(Exec("DROP TABLE Extruder_Performance"));
    Upload({Import(file_)});
    // Each reading's count fails and is logged; nothing is inserted on a failed count.
    ASSERT_EQ(boxes.Shown().size(), 4u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "SQL Error");
    EXPECT_EQ(boxes.LastText(),
              "The Extruder Data upload did not complete.\n\n3 statements failed; each is listed in "
              "ERRORLOG.log in the report folder.");
    EXPECT_EQ(boxes.Shown().back().Type & 0xF0u, AppBoxIconError);
    EXPECT_EQ(CountOf(ReadFileBytes(InFolder("ERRORLOG.log")), "select count(*) from Extruder_Performance"),
              3);
}

// A line whose date is no day of the calendar is not stored (as a date of nothing, which the lines after
// it with the same time would then be taken for): each such line is listed with its number and counted.
TEST_P(ExtruderUploadTest, LinesWithoutARealDateAreListedAndTheRestStored) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    WriteFileBytes(file_, "\"DATE\",\"TIME\",\"FEEDRATE\"\r\n"
                          "31-04-05,09:00,1\r\n"
                          "29-02-05,09:00,2\r\n"
                          "x,09:00,3\r\n"
                          "29-02-04,09:00,4\r\n"
                          "30-04-05,09:00,5\r\n");
    Upload({Import(file_)});
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
    EXPECT_EQ(boxes.LastText(),
              "Extruder Data uploaded successfully\n\n3 lines of the file were passed over; "
              "each is listed with the reason on the log page.");
    EXPECT_EQ(Lines("SELECT Operating_Date, FEEDRATE FROM Extruder_Performance ORDER BY 1"),
              (std::vector<std::string>{"2004-02-29|4", "2005-04-30|5"}));
    const std::string page = ReadFileBytes(InFolder("wzextrud.htm"));
    for (const char* listed : {"Line 2", "Date &quot;31-04-05&quot; is not a date", "Line 3",
                               "Date &quot;29-02-05&quot; is not a date", "Line 4"})
        EXPECT_NE(page.find(listed), std::string::npos) << listed;
}

// A file that cannot be read to its end is no success: the box and the log page say from which line it
// was not read, and the readings before it are stored.
TEST_P(ExtruderUploadTest, AReadErrorSaysWhereReadingStopped) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    const std::string log =
        "\"DATE\",\"TIME\"\r\n24-01-05,08:00,1\r\n24-01-05,08:15,2\r\n24-01-05,08:30,3\r\n";
    WriteFileBytes(file_, log);
    LineReaderFaultArm(static_cast<long long>(log.find("24-01-05,08:30")));
    Upload({Import(file_)});
    LineReaderFaultArm(-1);
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
    EXPECT_EQ(boxes.LastText(), "The upload did not complete: the file could not be read on from line 4; the "
                                "lines after it were not read.");
    EXPECT_EQ(boxes.Shown()[0].Type & 0xF0u, AppBoxIconError);
    EXPECT_EQ(One("SELECT COUNT(*) FROM Extruder_Performance"), "2");
    const std::string page = ReadFileBytes(InFolder("wzextrud.htm"));
    EXPECT_NE(page.find("the file could not be read on from this line"), std::string::npos);
    EXPECT_NE(page.find("Line 4"), std::string::npos);
}

// Closes the progress window as the second reading is stored, as a clerk would while the file is read.
int inserts = 0;
void CloseWindowAtSecondReading(const char* text) {
    if (std::string(text).rfind("insert into Extruder_Performance", 0) == 0 && ++inserts == 2)
        DestroyWindow(FindWindowA(nullptr, "Report Output Window"));
}

// The clerk closes the progress window while the file is read: the readings before are stored, and the
// box says from which line the file was not read instead of the upload's success.
TEST_P(ExtruderUploadTest, ClosingTheProgressWindowIsNoSuccess) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    WriteFileBytes(file_,
                   "\"DATE\",\"TIME\"\r\n24-01-05,08:00,1\r\n24-01-05,08:15,2\r\n24-01-05,08:30,3\r\n");
    inserts = 0;
    SqlStatementObserverFn previous = SetSqlStatementObserver(CloseWindowAtSecondReading);
    Upload({Import(file_)});
    SetSqlStatementObserver(previous);
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
    EXPECT_EQ(boxes.LastText(), "The upload did not complete: it was stopped before line 4 of the file; that "
                                "line and the lines after it were not read.");
    EXPECT_EQ(boxes.Shown()[0].Type & 0xF0u, AppBoxIconError);
    EXPECT_EQ(One("SELECT COUNT(*) FROM Extruder_Performance"), "2");

    // Closed after the last line, nothing was left unread: the upload's own word.
    WriteFileBytes(file_, "\"DATE\",\"TIME\"\r\n25-01-05,08:00,1\r\n25-01-05,08:15,2\r\n");
    inserts = 0;
    previous = SetSqlStatementObserver(CloseWindowAtSecondReading);
    Upload({Import(file_)});
    SetSqlStatementObserver(previous);
    EXPECT_EQ(boxes.LastText(), "Extruder Data uploaded successfully");
}

INSTANTIATE_TEST_SUITE_P(Db, ExtruderUploadTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
