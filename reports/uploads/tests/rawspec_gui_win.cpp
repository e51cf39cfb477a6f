// The raw material specification upload end to end on both databases: the sample specification file,
// the units and tolerance asked in its dialog, and the raw materials, location links, specifications and
// items it writes.
#include "chromium.h"
#include "demo_report_fixture.h"
#include "seam_recorders.h"
#include "upload_golden.h"

namespace {

using TRows = std::vector<std::vector<std::string>>;

class RawSpecUploadTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ASSERT_NO_FATAL_FAILURE(AddDemoCompany());
        // Barley is known with an older specification: its moisture had a tolerance of 0.8, its ash none.
        ASSERT_NO_FATAL_FAILURE(ExecAll({
            "INSERT INTO Units (Units) VALUES ('kg')",
            "INSERT INTO Units (Units) VALUES ('t')",
            "INSERT INTO Location (Name, Is_Default, Archive) VALUES ('MAIN STORE', 'Yes', 'No')",
            "INSERT INTO Location (Name, Is_Default, Archive) VALUES ('SILO 2', 'No', 'No')",
            "INSERT INTO Raw (Raw_Material_Name, Raw_Material_No, Units, No_Stock_Control, Archive) "
            "VALUES ('BARLEY', 1001, 't', 'Yes', 'No')",
            "INSERT INTO Raw_Material_Spec (Spec_Date, Spec_Time, Raw_Material_Name, Archive) "
            "VALUES ('2026-12-01', '08:00:00', 'BARLEY', 'No')",
            "INSERT INTO Raw_Mat_Spec_Item (Spec_Date, Spec_Time, Raw_Material_Name, Constituent, "
            "Min_Value, "
            "Max_Value, Target_Value, Tolerence, Units) "
            "VALUES ('2026-12-01', '08:00:00', 'BARLEY', 'MOISTURE', 9.2, 10.8, 10, 0.8, '%')",
            "INSERT INTO Raw_Mat_Spec_Item (Spec_Date, Spec_Time, Raw_Material_Name, Constituent, "
            "Min_Value, "
            "Max_Value, Target_Value, Tolerence, Units) "
            "VALUES ('2026-12-01', '08:00:00', 'BARLEY', 'ASH', 3, 3, 3, 0, '%')",
        }));
    }
    static std::string Sample() {
        return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\uploads\\tests\\samples\\rawspec.csv";
    }
    static TDialogScript Import(std::map<std::string, std::string> values) {
        values["InputFile"] = Sample();
        return TDialogScript{std::move(values), "Import"};
    }
    void Upload(std::vector<TDialogScript> answers) {
        RunByName("UploadRawSpecWizard", "rawspecwz", std::move(answers));
    }
    // Today's items: raw material, constituent, min, max, target and tolerance in hundredths, units.
    TRows Items() {
        return Rows("SELECT Raw_Material_Name, Constituent, CAST(ROUND(Min_Value * 100) AS INTEGER), "
                    "CAST(ROUND(Max_Value * 100) AS INTEGER), CAST(ROUND(Target_Value * 100) AS INTEGER), "
                    "CAST(ROUND(Tolerence * 100) AS INTEGER), Units FROM Raw_Mat_Spec_Item WHERE Spec_Date = "
                    "'2026-12-14' "
                    "ORDER BY Raw_Material_Name, Constituent");
    }
};

TEST_P(RawSpecUploadTest, SpecificationLinesBecomeTodaysItems) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    Upload({Import({{"Units", "kg"}})});
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
    EXPECT_EQ(boxes.Shown()[0].Text, "Upload has been successful");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Upload Raw Material Spec Data Files Wizard");

    // A new number and name make a raw material; lines without a name or number, a known number and a
    // known name under another number make none.  Both named materials are linked to the default location.
    EXPECT_EQ(
        Rows(
            "SELECT Raw_Material_Name, Raw_Material_No, No_Stock_Control, Certified, Archive, Units FROM Raw "
            "ORDER BY Raw_Material_No"),
        (TRows{{"WHEAT 14", "1000", "Yes", "No", "No", "kg"},
               {"BARLEY", "1001", "Yes", "<NULL>", "No", "t"}}));
    EXPECT_EQ(Rows("SELECT Raw_Material_Name, Location_Name, Units, Archive FROM Raw_Material_Location "
                   "ORDER BY Raw_Material_Name"),
              (TRows{{"BARLEY", "MAIN STORE", "kg", "No"}, {"WHEAT 14", "MAIN STORE", "kg", "No"}}));
    // One specification per raw material for the day; Barley's older one is archived.
    EXPECT_EQ(Rows("SELECT Raw_Material_Name, Spec_Date, Spec_Time, Person_Responsible, Archive "
                   "FROM Raw_Material_Spec ORDER BY Raw_Material_Name, Spec_Date"),
              (TRows{{"BARLEY", "2026-12-01", "08:00:00", "<NULL>", "Yes"},
                     {"BARLEY", "2026-12-14", "09:30:00", "SYSTEM", "No"},
                     {"WHEAT 14", "2026-12-14", "09:30:00", "SYSTEM", "No"}}));
    // Value -/+ the dialog's 1.5.  The second protein line updates the first one's item; a value above
    // 9999 gets its numbers too; [VOLUME], a value of 0 and a one-letter constituent write nothing; the
    // unknown raw material 4242 adds no fibre to barley, the material of the line before it.
    EXPECT_EQ(Items(), (TRows{{"BARLEY", "ASH", "250", "550", "400", "150", "%"},
                              {"BARLEY", "MOISTURE", "825", "1125", "975", "150", "%"},
                              {"WHEAT 14", "ENERGY", "1199850", "1200150", "1200000", "150", "%"},
                              {"WHEAT 14", "PROTEIN", "950", "1250", "1100", "150", "%"}}));

    EXPECT_TRUE(opened.Opened().empty()); // the log page is left in the report folder
    EXPECT_EQ(CountOf(html_, "<td align='left'>4242</td>"), 1);
    ExpectLogPageAsGolden(folder_, "rawspecwz", GetParam());
    // The page with its row, as a person opens it.
    std::string png = ScreenshotPath(std::string("upload-rawspecwz-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    if (RenderPageToPng(InFolder("rawspecwz.htm"), png, &why))
        EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
    else
        std::printf("log page not rendered: %s\n", why.c_str());
}

TEST_P(RawSpecUploadTest, PreviousToleranceIsTakenWhereThereIsOne) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    Upload({Import({{"Units", "kg"}, {"Tolerance", "2"}, {"PrevTolerance", "1"}})});
    // Moisture keeps barley's 0.8; ash had 0 and protein none, so they take the dialog's 2.
    EXPECT_EQ(Items(), (TRows{{"BARLEY", "ASH", "200", "600", "400", "200", "%"},
                              {"BARLEY", "MOISTURE", "895", "1055", "975", "80", "%"},
                              {"WHEAT 14", "ENERGY", "1199800", "1200200", "1200000", "200", "%"},
                              {"WHEAT 14", "PROTEIN", "900", "1300", "1100", "200", "%"}}));
    // The next day's upload makes new specifications and archives today's.
    clock.Set(2026, 12, 15, 7, 0);
    Upload({Import({{"Units", "kg"}})});
    EXPECT_EQ(Rows("SELECT Raw_Material_Name, Archive FROM Raw_Material_Spec WHERE Spec_Date = '2026-12-14' "
                   "ORDER BY Raw_Material_Name"),
              (TRows{{"BARLEY", "Yes"}, {"WHEAT 14", "Yes"}}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw_Mat_Spec_Item WHERE Spec_Date = '2026-12-15'"), "4");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw_Material_Location"), "2");
}

TEST_P(RawSpecUploadTest, AFailedSpecificationLeavesTheOlderOneLiveAndItsItemsUnbooked) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    // The same table, refusing barley's specifications from 10 December on.
    ASSERT_NO_FATAL_FAILURE(ExecAll({
        "DELETE FROM Raw_Material_Spec",
        "DROP TABLE Raw_Material_Spec",
        "CREATE TABLE Raw_Material_Spec (Spec_Date date NOT NULL, Spec_Time varchar(8) NULL, "
        "Raw_Material_Name varchar(60) NOT NULL, Person_Responsible varchar(60) NULL, Comment "
        "varchar(255) NULL, "
        "Archive varchar(3) NULL, File_Location varchar(255) NULL, PRIMARY KEY (Spec_Date, "
        "Raw_Material_Name), "
        "CHECK (Raw_Material_Name <> 'BARLEY' OR Spec_Date < '2026-12-10'))",
        "INSERT INTO Raw_Material_Spec (Spec_Date, Spec_Time, Raw_Material_Name, Archive) "
        "VALUES ('2026-12-01', '08:00:00', 'BARLEY', 'No')",
    }));
    Upload({Import({{"Units", "kg"}})});
    // Each barley line meets the failed insert again; nothing of barley is archived or booked.
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].Text.rfind(
                  "Could not insert Raw Material Spec record!  The error returned was:\n ", 0),
              0u)
        << boxes.Shown()[0].Text;
    EXPECT_EQ(boxes.Shown()[0].Caption, "Upload Raw Material Spec Data Files Wizard");
    EXPECT_EQ(boxes.LastText(),
              "Upload has been successful\n\n2 statements failed; each is listed in ERRORLOG.log "
              "in the report folder.");
    EXPECT_EQ(
        Rows(
            "SELECT Raw_Material_Name, Spec_Date, Archive FROM Raw_Material_Spec ORDER BY Raw_Material_Name"),
        (TRows{{"BARLEY", "2026-12-01", "No"}, {"WHEAT 14", "2026-12-14", "No"}}));
    EXPECT_EQ(
        Rows("SELECT Raw_Material_Name, Constituent FROM Raw_Mat_Spec_Item WHERE Spec_Date = '2026-12-14' "
             "ORDER BY Constituent"),
        (TRows{{"WHEAT 14", "ENERGY"}, {"WHEAT 14", "PROTEIN"}}));
}

TEST_P(RawSpecUploadTest, UnitsAreAskedBeforeTheFormatInfoAndTheImport) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    Upload({TDialogScript{{{"InputFile", Sample()}}, "FileInfo"},
            TDialogScript{{{"Units", "t"}}, "FileInfo", "upload-rawspec-dialog.png"}, TDialogScript{{}, "Ok"},
            TDialogScript{{}, "Import"}});
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, "You must a Unit of Measure for Qty in Stock");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Warning Message");
    EXPECT_EQ(boxes.Shown()[1].Text, "Upload has been successful");
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].Caption, "Upload Raw Material Spec Files Wizard");
    EXPECT_EQ(shown_[0].Status, "Version No : 3.04 16/11/2006");
    EXPECT_EQ(shown_[0].Runs, 3);
    EXPECT_EQ(shown_[1].Caption, "Raw Material Spec Files Information");
    EXPECT_EQ(FieldTexts(shown_[1]),
              (std::vector<std::string>{"First Line is the description", "1,1000,WHEAT 14,,",
                                        "Second Line is the specification list", "3,1000,0,100,[VOLUME]",
                                        "Ok", "Cancel"}));
    EXPECT_EQ(One("SELECT Units FROM Raw WHERE Raw_Material_No = 1000"), "t");
}

// A tolerance that is not wholly a number is refused in the dialog, which stays open; nothing is written
// until one is.  Blanks around a number are no fault.
TEST_P(RawSpecUploadTest, ToleranceMustBeWhollyANumber) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    std::vector<TDialogScript> answers;
    std::vector<std::string> expected;
    for (const char* typed : {"1,500", "12abc", "abc", "1.5.2"}) {
        answers.push_back(Import({{"Units", "kg"}, {"Tolerance", typed}}));
        expected.push_back("You must enter a number for Tolerance");
    }
    answers.push_back(TDialogScript{{}, "Cancel"});
    Upload(answers);
    std::vector<std::string> texts;
    for (const TRecordedMessageBox& box : boxes.Shown())
        texts.push_back(box.Text);
    EXPECT_EQ(texts, expected);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Runs, 1) << "the dialog stays open";
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw_Material_Spec WHERE Spec_Date = '2026-12-14'"), "0");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw_Mat_Spec_Item WHERE Spec_Date = '2026-12-14'"), "0");

    for (const char* typed : {" 2 ", "2"}) {
        ExecAll({"DELETE FROM Raw_Mat_Spec_Item WHERE Spec_Date = '2026-12-14'"});
        Upload({Import({{"Units", "kg"}, {"Tolerance", typed}})});
        EXPECT_EQ(boxes.LastText(), "Upload has been successful") << typed;
        EXPECT_EQ(One("SELECT COUNT(*) FROM Raw_Mat_Spec_Item WHERE Spec_Date = '2026-12-14' AND "
                      "Tolerence = 2"),
                  "4")
            << typed;
    }
}

// A known number under another name in the file: the raw material keeps its name, and the default
// location is linked to it, not to a name that no raw material has.
TEST_P(RawSpecUploadTest, AKnownNumberLinksItsOwnRawMaterial) {
    const std::string path = InFolder("renamed.csv");
    WriteFileBytes(path, "Raw material specifications\r\n1,1001,BARLEY MALT,,\r\n");
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("UploadRawSpecWizard", "rawspecwz",
              {TDialogScript{{{"InputFile", path}, {"Units", "kg"}}, "Import"}});
    EXPECT_EQ(Rows("SELECT Raw_Material_Name, Raw_Material_No FROM Raw"), (TRows{{"BARLEY", "1001"}}));
    EXPECT_EQ(Rows("SELECT Raw_Material_Name, Location_Name FROM Raw_Material_Location"),
              (TRows{{"BARLEY", "MAIN STORE"}}));
}

// The sample file with odd bytes: lines ended by CR alone and a 0x1A byte read as they stand; a line
// with a NUL is refused with its number, and every other line is read as before.
TEST_P(RawSpecUploadTest, OddBytesNeitherEndNorMergeLines) {
    const std::string sample = ReadFileBytes(Sample());
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    const TRows all = {{"BARLEY", "ASH", "250", "550", "400", "150", "%"},
                       {"BARLEY", "MOISTURE", "825", "1125", "975", "150", "%"},
                       {"WHEAT 14", "ENERGY", "1199850", "1200150", "1200000", "150", "%"},
                       {"WHEAT 14", "PROTEIN", "950", "1250", "1100", "150", "%"}};
    const struct {
        const char* Name;
        std::string Bytes;
        TRows Items;
        std::string Box;
    } cases[] = {
        {"CR-only line ends", replaced(sample, "\r\n", "\r"), all, "Upload has been successful"},
        {"0x1A mid-file",
         replaced(sample, "specifications",
                  "spec\x1A"
                  "ifications"),
         all, "Upload has been successful"},
        {"NUL mid-line",
         replaced(sample, "12000,ENERGY", std::string("12000,EN\0ERGY", 14)),
         {all[0], all[1], all[3]},
         "Upload has been successful\n\n1 line of the file holds a NUL byte and was not read; each is "
         "listed on the log page."},
    };
    for (const auto& c : cases) {
        ExecAll({"DELETE FROM Raw_Mat_Spec_Item WHERE Spec_Date = '2026-12-14'",
                 "DELETE FROM Raw_Material_Spec WHERE Spec_Date = '2026-12-14'"});
        const std::string path = InFolder("odd.csv");
        WriteFileBytes(path, c.Bytes);
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        FixedClock clock(2026, 12, 14, 9, 30);
        RunByName("UploadRawSpecWizard", "rawspecwz",
                  {TDialogScript{{{"InputFile", path}, {"Units", "kg"}}, "Import"}});
        EXPECT_EQ(boxes.LastText(), c.Box) << c.Name;
        EXPECT_EQ(Items(), c.Items) << c.Name;
        EXPECT_EQ(CountOf(html_, "Line 10"), c.Items.size() == 3 ? 1 : 0) << c.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Db, RawSpecUploadTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
