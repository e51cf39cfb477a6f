// The import run on both databases: inserts, then updates on a second run; values converted by type; a
// value that does not convert refuses its whole line with the line and column named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel.h"
#include "importrun.h"
#include "seam_recorders.h"
#include "shell_db_fixture.h"

namespace {

const char* const ImportEntity = R"(
entity Import_Probe
caption = Import Probe

attribute Probe_No
label = Probe No
sqltype = INTEGER
key = 1

attribute Name
label = Name
sqltype = VARCHAR(5)
length = 5

attribute Taken
label = Taken On
sqltype = DATE
picture = DD/MM/YYYY

attribute Amount
label = Amount
sqltype = DECIMAL(10,2)

attribute Site
label = Site
sqltype = VARCHAR(10)
)";

class ImportRun : public ShellDbTest {
protected:
    void SetUp() override {
        ShellDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(LoadModelText(ReadText(FixtureDir() + "\\mill.txt") + ImportEntity));
        Exec("CREATE TABLE Import_Probe (Probe_No int NOT NULL PRIMARY KEY, Name varchar(5) NULL, Taken date NULL, "
             "Amount decimal(10,2) NULL, Site varchar(10) NULL)");
        WriteText("probe.csv", "No,Name,Taken,Amount\n"
                               "1,\"Smith, J\",05/03/2026,\"(1,234.50)\"\n" // line 2
                               "2,Jones,31/02/2026,5\n"                     // line 3: no such date
                               "3,,,\n"                                     // line 4: empty fields are NULL
                               "4,Brown,01/01/2026,abc\n");                 // line 5: not a number
        t_.Name = "probe";
        t_.InputFileName = folder_ + "\\probe.csv";
        t_.OutputTable = "import probe";
        t_.Fields = {{"No", "Probe No"}, {"Name", "name"}, {"Taken", "Taken On"}, {"Amount", "Amount"}};
        t_.FixedValues = {{"Site", "North"}};
        t_.ValidateRelatedRecords = 0;
    }
    void TearDown() override {
        ShellDbTest::TearDown();
        DataModel.~TDataModel();
        new (&DataModel) TDataModel();
    }
    std::vector<std::string> Run(TImportRun& run) {
        std::string message;
        EXPECT_TRUE(run.Start(&message)) << message;
        std::vector<std::string> log;
        while (run.Step(&log)) {
        }
        return log;
    }
    WizardTemplate t_;
};

TEST_P(ImportRun, InsertsThenUpdatesAndRefusesValuesThatDoNotConvert) {
    ScriptedMessageBoxes boxes;
    TImportRun first(t_);
    std::vector<std::string> log = Run(first);
    EXPECT_EQ(first.Lines(), 4);
    EXPECT_EQ(first.Inserted(), 2);
    EXPECT_EQ(first.Updated(), 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 31), "Line 3, column 3 (Taken On): \"3");
    EXPECT_EQ(log[1].substr(0, 29), "Line 5, column 4 (Amount): \"a");
    EXPECT_EQ(Rows("SELECT Probe_No, Name, Taken, Amount * 100, Site FROM Import_Probe ORDER BY Probe_No"),
              (Pg() ? std::vector<std::string>{"1|Smith|2026-03-05|-123450.00|North", "3|<null>|<null>|<null>|North"}
                    : std::vector<std::string>{"1|Smith|2026-03-05|-123450.0|North", "3|<null>|<null>|<null>|North"}));

    Exec("UPDATE Import_Probe SET Site = 'South'");
    TImportRun second(t_);
    Run(second);
    EXPECT_EQ(second.Inserted(), 0);
    EXPECT_EQ(second.Updated(), 2);
    EXPECT_EQ(Rows("SELECT Site FROM Import_Probe WHERE Probe_No = 1"), std::vector<std::string>{"North"});
}

TEST_P(ImportRun, SkipsTheHeadingAndTheRowsToSkip) {
    t_.SkipRows = 2;
    TImportRun run(t_);
    Run(run);
    EXPECT_EQ(run.Lines(), 2);
    EXPECT_EQ(Rows("SELECT Probe_No FROM Import_Probe"), std::vector<std::string>{"3"});
}

TEST_P(ImportRun, StartFailuresAreReported) {
    std::string message;
    WizardTemplate none;
    TImportRun noTemplate(none);
    EXPECT_FALSE(noTemplate.Start(&message));
    EXPECT_EQ(message, "No template has been loaded.");
    t_.InputFileName = "missing.csv";
    TImportRun noFile(t_);
    EXPECT_FALSE(noFile.Start(&message));
    EXPECT_EQ(message, "Could not open input file missing.csv.");
}

// A line the database refuses (here a second probe of one name, under a unique index) fails alone: the
// lines before and after it in its transaction are stored, and it is reported once.
TEST_P(ImportRun, ALineTheDatabaseRefusesCostsOnlyItself) {
    Exec("CREATE UNIQUE INDEX Import_Probe_Name ON Import_Probe (Name)");
    std::string text = "No,Name\n";
    constexpr int Lines = 300, Duplicate = 150;
    for (int i = 1; i <= Lines; ++i)
        text += std::to_string(i) + ",n" + std::to_string(i == Duplicate ? 7 : i) + "\n";
    WriteText("probe.csv", text);
    t_.Fields = {{"No", "Probe No"}, {"Name", "Name"}};
    t_.FixedValues.clear();
    ScriptedMessageBoxes boxes;
    TImportRun run(t_);
    std::vector<std::string> log = Run(run);
    EXPECT_EQ(run.Lines(), Lines);
    EXPECT_EQ(run.Inserted(), Lines - 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].substr(0, 9), "Line " + std::to_string(Duplicate + 1) + ":");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Import_Probe"), std::vector<std::string>{std::to_string(Lines - 1)});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Import_Probe WHERE Probe_No = " + std::to_string(Duplicate)),
              std::vector<std::string>{"0"});
}

INSTANTIATE_TEST_SUITE_P(Db, ImportRun, KorvelDatabases(), KorvelDatabaseName);

TEST(ImportLine, SplitsOutsideQuotesAndStripsThem) {
    WizardTemplate t;
    EXPECT_EQ(SplitImportLine(t, "a,\"b,c\",,\"d\""), (std::vector<std::string>{"a", "b,c", "", "d"}));
    t.RemoveQuotes = 0;
    t.Separator = '\t';
    EXPECT_EQ(SplitImportLine(t, "\"x\ty\"\tz"), (std::vector<std::string>{"\"x\ty\"", "z"}));
    EXPECT_EQ(SplitImportLine(t, ""), std::vector<std::string>{""});
}

} // namespace
