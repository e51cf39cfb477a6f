// The import run on both databases: inserts, then updates on a second run; values converted by type; a
// value that does not convert refuses its whole line with the line and column named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel.h"
#include "sqltypenames.h"
#include "importrun.h"
#include "linereader.h"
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
        Exec("CREATE TABLE Import_Probe (Probe_No int NOT NULL PRIMARY KEY, Name varchar(5) NULL, Taken date "
             "NULL, "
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
              (Pg() ? std::vector<std::string>{"1|Smith|2026-03-05|-123450.00|North",
                                               "3|<null>|<null>|<null>|North"}
                    : std::vector<std::string>{"1|Smith|2026-03-05|-123450.0|North",
                                               "3|<null>|<null>|<null>|North"}));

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

// A file that cannot be read to its end: the lines before the failure are stored, and the log says from
// which line the file was not read instead of ending as if the file had.
TEST_P(ImportRun, AReadErrorSaysWhereReadingStopped) {
    ScriptedMessageBoxes boxes;
    // The heading and the first two lines are read; the read after them fails.
    LineReaderFaultArm(static_cast<long long>(ReadText(folder_ + "\\probe.csv").find("3,,,")));
    TImportRun run(t_);
    std::vector<std::string> log = Run(run);
    LineReaderFaultArm(-1);
    EXPECT_EQ(run.Lines(), 2);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "The file could not be read on from line 4; the lines after it were not imported.");
    EXPECT_EQ(Rows("SELECT Probe_No FROM Import_Probe"), std::vector<std::string>{"1"});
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

// Amounts as a spreadsheet writes them in its accounting form: blanks around them and the currency sign
// before the brackets of a negative one.  Each keeps its sign.
TEST_P(ImportRun, BracketedAmountsAfterBlanksOrACurrencySignStayNegative) {
    t_.Fields = {{"No", "Probe No"}, {"Amount", "Amount"}};
    WriteText("probe.csv", "No,Amount\n"
                           "1,\" $1,234.50 \"\n"
                           "2,\" $(1,234.50)\"\n"
                           "3, (7.25)\n"
                           "4,(3)\n");
    TImportRun run(t_);
    EXPECT_EQ(Run(run), std::vector<std::string>{});
    EXPECT_EQ(Rows("SELECT Probe_No, CAST(Amount * 100 AS INTEGER) FROM Import_Probe ORDER BY Probe_No"),
              (std::vector<std::string>{"1|123450", "2|-123450", "3|-725", "4|-300"}));
}

// Odd bytes of a file made elsewhere: lines ended by CR alone, a 0x1A byte inside a value (no end of the
// file), and a NUL, whose line is refused with its number while the lines around it are stored.
TEST_P(ImportRun, OddBytesNeitherEndNorMergeLines) {
    using namespace std::string_literals;
    t_.Fields = {{"No", "Probe No"}, {"Name", "name"}};
    const struct {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Rows;
        std::vector<std::string> Log;
    } cases[] = {
        {"CR-only line ends", "No,Name\r1,ab\r2,cd\r", {"1|ab", "2|cd"}, {}},
        {"0x1A mid-file",
         "No,Name\r\n1,a\x1A"
         "b\r\n2,cd\r\n",
         {"1|a\x1A"
          "b",
          "2|cd"},
         {}},
        {"NUL mid-line",
         "No,Name\n1,ab\0cd\n2,ef\n"s,
         {"2|ef"},
         {"Line 2 holds a NUL byte; the line was not stored."}},
    };
    for (const auto& c : cases) {
        Exec("DELETE FROM Import_Probe");
        WriteText("probe.csv", c.Bytes);
        TImportRun run(t_);
        EXPECT_EQ(Run(run), c.Log) << c.Name;
        EXPECT_EQ(run.Lines(), 2) << c.Name;
        EXPECT_EQ(Rows("SELECT Probe_No, Name FROM Import_Probe ORDER BY Probe_No"), c.Rows) << c.Name;
    }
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

// New lines go to the database many to a statement, the others through the record layer one by one in
// file order: the outcome is that of storing every line on its own.  A key that an earlier line of the
// file stored is updated, a row stored before is updated, an empty field leaves its column out of the
// insert (its default applies) but empties it in an update, and a line without a mandatory value or
// with a value that does not convert fails alone.
TEST_P(ImportRun, NewLinesInBulkAndOtherLinesInTurnGiveTheOutcomeOfLineByLine) {
    ASSERT_TRUE(LoadModelText(ReadText(FixtureDir() + "\\mill.txt") + ImportEntity + R"(
entity Import_Batch
caption = Import Batch

attribute Batch_No
label = Batch
sqltype = INTEGER
key = 1

attribute Part
label = Part
sqltype = VARCHAR(5)
length = 5
key = 1

attribute Qty
label = Qty
sqltype = INTEGER
mandatory = 1

attribute Grade
label = Grade
sqltype = VARCHAR(1)
length = 1

attribute Note
label = Note
sqltype = VARCHAR(10)
length = 10
)"));
    Exec("CREATE TABLE Import_Batch (Batch_No int NOT NULL, Part varchar(5) NOT NULL, Qty int NULL, Grade "
         "varchar(1) DEFAULT 'A', Note varchar(10) NULL, PRIMARY KEY (Batch_No, Part))");
    Exec("INSERT INTO Import_Batch VALUES (1, 'b', 5, 'C', 'old')");
    WriteText("batch.csv", "Batch,Part,Qty,Grade,Note\n"
                           "1,a,10,B,x\n"    // line 2: new
                           "1,b,11,,y\n"     // line 3: stored before: updated, its grade emptied
                           "2,a,zz,B,\n"     // line 4: not a number
                           "1,a,12,,z\n"     // line 5: the key of line 2: updated
                           "3,a,,B,w\n"      // line 6: no quantity
                           "4,a,7,,\n"       // line 7: new, the grade's default
                           "5,a,8,D,v\n"     // line 8: new
                           "6,a,1.5,B,u\n"); // line 9: a number, but no whole one: the insert fails
    t_.InputFileName = folder_ + "\\batch.csv";
    t_.OutputTable = "Import Batch";
    t_.Fields = {{"Batch", "Batch"}, {"Part", "Part"}, {"Qty", "Qty"}, {"Grade", "Grade"}, {"Note", "Note"}};
    t_.FixedValues.clear();
    ScriptedMessageBoxes boxes;
    TImportRun first(t_);
    std::vector<std::string> log = Run(first);
    EXPECT_EQ(first.Lines(), 8);
    EXPECT_EQ(first.Inserted(), 3);
    EXPECT_EQ(first.Updated(), 2);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].substr(0, 24), "Line 4, column 3 (Qty): ");
    EXPECT_EQ(log[1].substr(0, 38), "Line 6: Mandatory field not filled out");
    EXPECT_EQ(log[2].substr(0, 21), "Line 9: Insert failed");
    const std::vector<std::string> rows = {"1|a|12|<null>|z", "1|b|11|<null>|y", "4|a|7|A|<null>",
                                           "5|a|8|D|v"};
    EXPECT_EQ(Rows("SELECT Batch_No, Part, Qty, Grade, Note FROM Import_Batch ORDER BY Batch_No, Part"),
              rows);

    // Again: every stored line is now an update (line 7 empties the grade it got by default).
    TImportRun second(t_);
    log = Run(second);
    EXPECT_EQ(second.Inserted(), 0);
    EXPECT_EQ(second.Updated(), 5);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(
        Rows("SELECT Batch_No, Part, Qty, Grade, Note FROM Import_Batch ORDER BY Batch_No, Part"),
        (std::vector<std::string>{"1|a|12|<null>|z", "1|b|11|<null>|y", "4|a|7|<null>|<null>", "5|a|8|D|v"}));
}

// With related records validated, the group's parents are looked up in one query; a line whose parent is
// missing goes on its own and is refused as the record layer refuses it, as an insert or as an update.
TEST_P(ImportRun, RelatedRecordsAreValidatedForTheGroupAsForEachLine) {
    ASSERT_TRUE(LoadModelText(ReadText(FixtureDir() + "\\mill.txt") + ImportEntity + R"(
entity Import_Site
caption = Import Site

attribute Site_Code
label = Site Code
sqltype = VARCHAR(5)
length = 5
key = 1

relationship LOTS
withent = Import_Lot
revname = SITE
primaryentname = Import_Site
foreignentname = Import_Lot
tomany = 1

entity Import_Lot
caption = Import Lot

attribute Lot_No
label = Lot
sqltype = INTEGER
key = 1

attribute Site
label = Lot Site
sqltype = VARCHAR(5)
length = 5
foreignrelname = SITE
primattrname = Site_Code

attribute Qty
label = Lot Qty
sqltype = INTEGER

relationship SITE
withent = Import_Site
revname = LOTS
primaryentname = Import_Site
foreignentname = Import_Lot
)"));
    Exec("CREATE TABLE Import_Site (Site_Code varchar(5) NOT NULL PRIMARY KEY)");
    Exec("CREATE TABLE Import_Lot (Lot_No int NOT NULL PRIMARY KEY, Site varchar(5) NULL, Qty int NULL)");
    Exec("INSERT INTO Import_Site VALUES ('N')");
    Exec("INSERT INTO Import_Site VALUES ('S')");
    WriteText("lots.csv", "Lot,Site,Qty\n"
                          "1,N,5\n"   // line 2: new
                          "2,X,6\n"   // line 3: no such site
                          "3,,7\n"    // line 4: no site, none needed
                          "4,S,8\n"   // line 5: new
                          "1,X,9\n"); // line 6: the key of line 2, but no such site
    t_.InputFileName = folder_ + "\\lots.csv";
    t_.OutputTable = "Import Lot";
    t_.Fields = {{"Lot", "Lot"}, {"Site", "Lot Site"}, {"Qty", "Lot Qty"}};
    t_.FixedValues.clear();
    t_.ValidateRelatedRecords = 1;
    ScriptedMessageBoxes boxes;
    TImportRun run(t_);
    std::vector<std::string> log = Run(run);
    EXPECT_EQ(run.Inserted(), 3);
    EXPECT_EQ(run.Updated(), 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 31), "Line 3: No related record for r");
    EXPECT_EQ(log[1].substr(0, 31), "Line 6: No related record for r");
    EXPECT_EQ(Rows("SELECT Lot_No, Site, Qty FROM Import_Lot ORDER BY Lot_No"),
              (std::vector<std::string>{"1|N|5", "3|<null>|7", "4|S|8"}));
}

// A template with no record logic per line is converted straight into the rows it inserts, without the
// record; one whose entity validates an attribute goes through the record on every line.  The same
// templates and files through both give the same rows, counts and messages: the types' conversions, a
// shadow attribute's label, a fixed value over a mapped column, fields missing or extra, refusals of every
// kind, keys repeated in the file or stored before (also when each key comes once), and a line the
// database refuses.
TEST_P(ImportRun, TheBulkPathGivesTheRecordPathsRowsAndMessages) {
    using namespace std::string_literals;
    const std::string twin = R"(
entity Import_Twin
caption = Import Twin

attribute Twin_No
label = Twin No
sqltype = INTEGER
key = 1

attribute Name
label = Name
sqltype = VARCHAR(5)
length = 5

attribute Taken
label = Taken
sqltype = DATE
picture = DD/MM/YYYY

attribute Amount
label = Amount
sqltype = DECIMAL(10,2)

attribute Grade
label = Grade
sqltype = VARCHAR(1)
length = 1

attribute Qty
label = Qty
sqltype = INTEGER
mandatory = 1

attribute Name
label = Name Too
sqltype = VARCHAR(5)
length = 5
shadow = 1
)";
    // The validation always holds: it only sends every line through the record.
    std::string validated = twin;
    validated.insert(validated.find("key = 1\n") + 8, "validation = 1\n");
    const std::vector<WizardField> all = {{"No", "Twin No"},    {"Name", "Name"},   {"Taken", "Taken"},
                                          {"Amount", "Amount"}, {"Grade", "Grade"}, {"Qty", "Qty"}};
    const struct {
        const char* Name;
        std::string Bytes;
        std::vector<WizardField> Fields;
        std::vector<WizardFieldValue> Fixed;
        std::vector<std::string> Before; // rows in the table before the import
        char Separator = ',';
        int RemoveQuotes = 1;
    } cases[] = {
        {"values of every type",
         "No,Name,Taken,Amount,Grade,Qty\n"
         "1,\"Smith, J\",05/03/2026,\"(1,234.50)\",B,3\n"
         "2,Jonathan,29/02/2024,$17,,4\n" // cut to five; an empty grade takes the column's default
         "3, x ,,  -2.5 ,C,5,extra,fields\n"
         "4,,01/12/2025\n" // fewer fields: no quantity
         "5,\"\",,,,6\n",
         all,
         {},
         {}},
        {"refusals",
         "No,Name,Taken,Amount,Grade,Qty\n"
         "1,a,31/02/2026,1,B,1\n"  // no such date
         "2,b,01/01/2026,1x,B,1\n" // not a number
         "3,c\0d,01/01/2026,1,B,1\n"
         "4,d,01/01/2026,(),B,1\n"  // a lone "-" is no number
         "5,e,01/01/2026,1,B,\n"    // no quantity
         "6,f,01/01/2026,1,B,1.5\n" // a quantity the database refuses
         "7,g,01/01/2026,1,B,7\n"s,
         all,
         {},
         {}},
        {"a fixed value that does not convert refuses every line",
         "No,Name\n1,a\n2,b\n",
         {{"No", "Twin No"}, {"Name", "Name"}},
         {{"Qty", "1"}, {"Taken", "yesterday"}},
         {}},
        {"keys repeated and stored before",
         "No,Name,Qty\n"
         "1,new,1\n" // stored before: updated
         "2,first,2\n"
         "2,again,3\n" // the key of the line before: updated
         "3,three,4\n"
         "1,last,5\n",
         {{"No", "Twin No"}, {"Name", "Name"}, {"Qty", "Qty"}},
         {},
         {"INSERT INTO Import_Twin (Twin_No, Name, Grade, Qty) VALUES (1, 'old', 'Z', 9)"}},
        {"new lines around one that does not convert",
         "No,Name,Qty\n1,a,1\n2,b,x\n3,c,3\n",
         {{"No", "Twin No"}, {"Name", "Name"}, {"Qty", "Qty"}},
         {},
         {}},
        {"each key once, one of them stored before",
         "No,Name,Qty\n1,a,1\n2,b,2\n3,c,3\n",
         {{"No", "Twin No"}, {"Name", "Name"}, {"Qty", "Qty"}},
         {},
         {"INSERT INTO Import_Twin (Twin_No, Name, Qty) VALUES (2, 'old', 9)"}},
        {"no unique index on the key: a key stored before is still updated, not stored twice",
         "No,Name,Qty\n1,a,1\n2,b,2\n3,c,3\n",
         {{"No", "Twin No"}, {"Name", "Name"}, {"Qty", "Qty"}},
         {},
         {"DROP TABLE Import_Twin",
          "CREATE TABLE Import_Twin (Twin_No int NOT NULL, Name varchar(5) NULL, Taken date NULL, Amount "
          "decimal(10,2) NULL, Grade varchar(1) DEFAULT 'A', Qty int NULL)",
          "INSERT INTO Import_Twin (Twin_No, Name, Qty) VALUES (2, 'old', 9)"}},
        {"a shadow's label, and a fixed value over a mapped column",
         "No\tNick\tGrade\tQty\n1\t\"ab\tc\"\tQ\t2\n2\tde\t\t3\n",
         {{"No", "Twin No"}, {"Nick", "Name Too"}, {"Grade", "Grade"}, {"Qty", "Qty"}},
         {{"Grade", "F"}, {"Amount", "(5)"}},
         {},
         '\t',
         0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> results[2];
        for (int record = 0; record < 2; ++record) {
            ASSERT_TRUE(LoadModelText(ReadText(FixtureDir() + "\\mill.txt") + (record ? validated : twin)));
            Exec("DROP TABLE IF EXISTS Import_Twin");
            Exec("CREATE TABLE Import_Twin (Twin_No int NOT NULL PRIMARY KEY, Name varchar(5) NULL, Taken "
                 "date "
                 "NULL, Amount decimal(10,2) NULL, Grade varchar(1) DEFAULT 'A', Qty int NULL)");
            for (const std::string& sql : c.Before)
                Exec(sql);
            WriteText("twin.csv", c.Bytes);
            WizardTemplate t;
            t.Name = "twin";
            t.InputFileName = folder_ + "\\twin.csv";
            t.OutputTable = "Import Twin";
            t.ValidateRelatedRecords = 0;
            t.Separator = c.Separator;
            t.RemoveQuotes = c.RemoveQuotes;
            t.Fields = c.Fields;
            t.FixedValues = c.Fixed;
            ScriptedMessageBoxes boxes;
            TImportRun run(t);
            std::vector<std::string> log = Run(run);
            EXPECT_EQ(run.InsertsManyAtOnce(), record == 0) << c.Name;
            results[record] =
                Rows("SELECT Twin_No, Name, Taken, Amount * 100, Grade, Qty FROM Import_Twin ORDER "
                     "BY Twin_No");
            results[record].push_back("lines " + std::to_string(run.Lines()) + ", inserted " +
                                      std::to_string(run.Inserted()) + ", updated " +
                                      std::to_string(run.Updated()));
            results[record].insert(results[record].end(), log.begin(), log.end());
        }
        EXPECT_EQ(results[0], results[1]) << c.Name;
        EXPECT_GT(results[0].size(), 1u) << c.Name;
    }
}

// Groups of new lines go in by one insert that tests the keys itself; a later group that meets a key
// stored before is undone to its savepoint and stored as usual, and so are the groups after it: the lines
// of the groups before stay, and every line is counted once.
TEST_P(ImportRun, AGroupThatMeetsAStoredKeyIsStoredAsUsualAfterNewGroups) {
    const long lines = 2 * IMPORT_PLAIN_GROUP_LINES + 10, stored = IMPORT_PLAIN_GROUP_LINES + 5;
    Exec("INSERT INTO Import_Probe (Probe_No, Name, Site) VALUES (" + std::to_string(stored) +
         ", 'old', 'X')");
    std::string text = "No,Name\n";
    for (long i = 1; i <= lines; ++i)
        text += std::to_string(i) + ",n" + std::to_string(i % 1000) + "\n";
    WriteText("probe.csv", text);
    t_.Fields = {{"No", "Probe No"}, {"Name", "Name"}};
    ScriptedMessageBoxes boxes;
    TImportRun run(t_);
    std::vector<std::string> log = Run(run);
    EXPECT_TRUE(run.InsertsManyAtOnce());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(run.Lines(), lines);
    EXPECT_EQ(run.Inserted(), lines - 1);
    EXPECT_EQ(run.Updated(), 1);
    EXPECT_EQ(
        Rows("SELECT COUNT(*), COUNT(DISTINCT Probe_No), MIN(Probe_No), MAX(Probe_No) FROM Import_Probe "
             "WHERE Site = 'North'"),
        std::vector<std::string>{std::to_string(lines) + "|" + std::to_string(lines) + "|1|" +
                                 std::to_string(lines)});
    EXPECT_EQ(Rows("SELECT Name FROM Import_Probe WHERE Probe_No = " + std::to_string(stored)),
              std::vector<std::string>{"n" + std::to_string(stored % 1000)});
}

// Amounts are stored rounded to their column's scale, as a form stores them, also where new lines go many
// to a statement: a first run of new lines only (one insert that tests the keys itself), then a run that
// meets stored keys (a key test, the new lines' inserts, and updates through the record).  So on every
// database a total is the total of the amounts shown.
TEST_P(ImportRun, AmountsAreStoredWithTheirColumnsScaleInBulkToo) {
    t_.Fields = {{"No", "Probe No"}, {"Name", "Name"}, {"Taken", "Taken On"}, {"Amount", "Amount"}};
    const char* const amounts[] = {"0.335", "$0.125", "-0.005"};
    for (int from : {1, 551}) {
        std::string text = "No,Name,Taken,Amount\n";
        for (int i = from; i < from + 600; ++i)
            text += std::to_string(i) + ",n,," + amounts[i % 3] + "\n";
        WriteText("probe.csv", text);
        ScriptedMessageBoxes boxes;
        TImportRun run(t_);
        std::vector<std::string> log = Run(run);
        EXPECT_TRUE(run.InsertsManyAtOnce());
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_EQ(run.Inserted() + run.Updated(), 600);
    }
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Import_Probe"), std::vector<std::string>{"1150"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Import_Probe WHERE Amount = 0.34"), std::vector<std::string>{"383"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Import_Probe WHERE Amount = 0.13"), std::vector<std::string>{"384"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Import_Probe WHERE Amount = -0.01"),
              std::vector<std::string>{"383"});
}

INSTANTIATE_TEST_SUITE_P(Db, ImportRun, KorvelDatabases(), KorvelDatabaseName);

TEST(ImportLine, SplitsOutsideQuotesAndStripsThem) {
    const struct {
        const char* Line;
        char Separator;
        int RemoveQuotes;
        std::vector<std::string> Fields;
    } cases[] = {
        {"a,\"b,c\",,\"d\"", ',', 1, {"a", "b,c", "", "d"}},
        {"\"x\ty\"\tz", '\t', 0, {"\"x\ty\"", "z"}},
        {"", '\t', 0, {""}},
        {"a,", ',', 1, {"a", ""}},
        // Quotes inside a field toggle too; only one quote at each end goes.
        {"a\"b,c\"d,e", ',', 1, {"a\"b,c\"d", "e"}},
        {"\"say \"\"hi, there\"\"\",x", ',', 1, {"say \"\"hi, there\"\"", "x"}},
        {"\",\"", ',', 1, {","}},
        {"\"", ',', 1, {""}},
        {"\"open,to the end", ',', 1, {"open,to the end"}},
        // A quote as the separator ends a field where it closes a quoted run.
        {"a\"b\"c", '"', 0, {"a\"b", "c"}},
        // No separator: the line is one field.
        {"a,b\tc", '\0', 0, {"a,b\tc"}},
    };
    std::vector<std::string_view> views(20, "left over"); // more than a line's fields: reused
    for (const auto& c : cases) {
        WizardTemplate t;
        t.Separator = c.Separator;
        t.RemoveQuotes = c.RemoveQuotes;
        EXPECT_EQ(SplitImportLine(t, c.Line), c.Fields) << c.Line;
        const size_t n = SplitImportLine(t, c.Line, &views);
        EXPECT_EQ(std::vector<std::string>(views.begin(), views.begin() + static_cast<long>(n)), c.Fields)
            << c.Line;
    }
}

// Each type's text as the record stores it, or why it is no value of the type.
TEST(ImportValue, ConvertsByTypeOrSaysWhyNot) {
    FixedClock clock(2026, 12, 14);
    char date[] = "DD/MM/YYYY", time[] = "HH24:MI:SS", stamp[] = "DD/MM/YYYY HH24:MI", label[] = "x";
    struct TKind {
        int Type;
        char* Picture;
        int Length = 0;
    };
    auto attribute = [](int type, char* picture, int length = 0) { return TKind{type, picture, length}; };
    const std::string blanks(70, ' '); // past any small buffer the field is copied into
    const struct {
        TKind Attribute;
        std::string Text;
        bool Ok;
        std::string Value; // or why not
    } cases[] = {
        {attribute(SqlTypeDate, date), "5/3/2026", true, "2026-03-05"},
        {attribute(SqlTypeDate, date), "05/03/526", true, "2526-03-05"}, // the clock's century
        {attribute(SqlTypeDate, date), "05/03/2026" + blanks, true, "2026-03-05"},
        {attribute(SqlTypeDate, date), "31/02/2026", false, "\"31/02/2026\" does not fit the date picture"},
        {attribute(SqlTypeDate, date), "x" + blanks, false,
         "\"x" + blanks + "\" does not fit the date picture"},
        {attribute(SqlTypeTime, time), "7:05:09", true, "07:05:09"},
        {attribute(SqlTypeTime, time), "24:00:00", false, "\"24:00:00\" does not fit the time picture"},
        {attribute(SqlTypeTimestamp, stamp), "5/3/2026 7:05", true, "2026-03-05 07:05:00"},
        {attribute(SqlTypeVarchar, nullptr, 3), "abcdef", true, "abc"},
        {attribute(SqlTypeVarchar, nullptr), "", true, ""},
        {attribute(SqlTypeDecimal, nullptr), "\"(1,234.50)\"", false, "\"\"(1,234.50)\"\" is not a number"},
        {attribute(SqlTypeDecimal, nullptr), "(1,234.50)", true, "-1234.50"},
        {attribute(SqlTypeDecimal, nullptr), " (1,234.50) ", true, "-1234.50"},
        {attribute(SqlTypeDecimal, nullptr), " $(1,234.50)", true, "-1234.50"},
        {attribute(SqlTypeDecimal, nullptr), "$ (5)", true, "-5"},
        {attribute(SqlTypeDecimal, nullptr), "-(5)", true, "-5"},
        {attribute(SqlTypeDecimal, nullptr), "$1,234,567", true, "1234567"},
        {attribute(SqlTypeDecimal, nullptr), "12,5", false, "\"12,5\" is not a number"},
        {attribute(SqlTypeDecimal, nullptr), "1.234,50", false, "\"1.234,50\" is not a number"},
        {attribute(SqlTypeDecimal, nullptr), ",500", false, "\",500\" is not a number"},
        {attribute(SqlTypeDecimal, nullptr), " $ 17 % ", true, "17"},
        {attribute(SqlTypeDecimal, nullptr), "+.5e-3", true, "+.5e-3"},
        {attribute(SqlTypeDecimal, nullptr), "1.", true, "1."},
        {attribute(SqlTypeDecimal, nullptr), "1E5", true, "1E5"},
        {attribute(SqlTypeDecimal, nullptr), "$", true, ""},
        {attribute(SqlTypeDecimal, nullptr), "()", false, "\"()\" is not a number"},
        {attribute(SqlTypeDecimal, nullptr), "1e", false, "\"1e\" is not a number"},
        {attribute(SqlTypeDecimal, nullptr), ".", false, "\".\" is not a number"},
        {attribute(SqlTypeDecimal, nullptr), "1.2.3", false, "\"1.2.3\" is not a number"},
        {attribute(SqlTypeDecimal, nullptr), "1 000", false, "\"1 000\" is not a number"},
        {attribute(SqlTypeDecimal, nullptr), "--1", false, "\"--1\" is not a number"},
        {attribute(SqlTypeDecimal, nullptr), "e5", false, "\"e5\" is not a number"},
        {attribute(SqlTypeInteger, nullptr), "0x10", false, "\"0x10\" is not a number"},
        {attribute(SqlTypeInteger, nullptr), "inf", false, "\"inf\" is not a number"},
    };
    for (const auto& c : cases) {
        TAttribute a{};
        a.type = c.Attribute.Type;
        a.picture = c.Attribute.Picture;
        a.length = c.Attribute.Length;
        a.label = label;
        std::string value = "kept", why;
        const bool ok = AppendImportValue(a, c.Text, &value, &why);
        EXPECT_EQ(ok, c.Ok) << c.Text;
        EXPECT_EQ(ok ? value : "kept" + why, "kept" + c.Value) << c.Text;
        if (!ok) {
            EXPECT_EQ(value, "kept") << c.Text; // nothing of a refused value stays
        }
        a.picture = a.label = nullptr; // not the attribute's own to free
    }
}

} // namespace
