// Table dump and load on both databases: a demo table's column types and NULLs through a round trip, a
// dump that fails keeping the last good file, and the load's refusals and skipped lines.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "commands.h"
#include "dumpfields.h"
#include "datamodel.h"
#include "heapstr.h"
#include "launchers.h"
#include "passwordhash.h"
#include "seam_recorders.h"
#include "shell_db_fixture.h"
#include "tabledump.h"

namespace {

// A small entity beside the demo's: a key of two columns, the types the demo table lacks, a NOT NULL
// column and a shadow.
const char* const ExtraEntity = R"(
entity Load_Probe
caption = Load Probe
filename = probe.tab

attribute Probe_No
label = Probe No
sqltype = INTEGER
key = 1

attribute Site
label = Site
sqltype = CHAR(4)
key = 1

attribute Taken_At
label = Taken At
sqltype = TIMESTAMP

attribute Note
label = Note
sqltype = VARCHAR(40)

attribute Amount
label = Amount
sqltype = DECIMAL(10,2)

attribute Shown
label = Shown
sqltype = VARCHAR(10)
shadow = 1
defaultvalue = "Note"
)";

class TableDump : public ShellDbTest {
protected:
    void SetUp() override {
        ShellDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(LoadModelText(ReadText(FixtureDir() + "\\mill.txt") + ExtraEntity));
        Exec("CREATE TABLE Load_Probe (Probe_No int NOT NULL, Site char(4) NOT NULL, Taken_At timestamp NULL, "
             "Note varchar(40) NOT NULL, Amount decimal(10,2) NULL, PRIMARY KEY (Probe_No, Site))");
    }
    void TearDown() override {
        ShellDbTest::TearDown();
        DataModel.~TDataModel();
        new (&DataModel) TDataModel();
    }
    std::vector<std::string> Lines(const std::string& file) {
        std::string text = ReadText(file);
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find("\r\n", at);
            EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
            if (end == std::string::npos)
                break;
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
};

// The demo plant's own model and one of its tables.
class DemoTableDump : public TableDump {
protected:
    void SetUp() override {
        TableDump::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(LoadDemoModel());
        Exec(DemoCreateTable("Master_Product_Control"));
    }
};

const char* const ControlQuery =
    "SELECT Recipe_No, Family_Name, Family_Type, Product_Size, Version_No, Created_Date, Package_Size, "
    "Comment, Remill, Weight_Volumn FROM Master_Product_Control ORDER BY Recipe_No";

TEST_P(DemoTableDump, RoundTripsEveryTypeAndNull) {
    Exec("INSERT INTO Master_Product_Control (Recipe_No, Family_Name, Family_Type, Product_Size, Version_No, "
         "Created_Date, Package_Size, Comment, Remill, Weight_Volumn) VALUES "
         "(1, 'Layer', 'Mash', '25kg', 1, '2024-02-29', 25, 'O''Brien; \"quoted\"', 12.50, 0.5)");
    Exec("INSERT INTO Master_Product_Control (Recipe_No, Family_Name, Family_Type, Product_Size, Version_No) "
         "VALUES (2, 'Broiler', 'Pellet', '1t', 3)");
    std::vector<std::string> before = Rows(ControlQuery);
    ASSERT_EQ(before.size(), 2u);

    ASSERT_EQ(DumpTable(nullptr, "master_product_control", "mpc.dmp", nullptr), 2);
    std::vector<std::string> lines = Lines("mpc.dmp");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "master_product_control\tESCAPED"); // as the caller named it, and the escapes
    EXPECT_EQ(lines[1].substr(0, 30), "Recipe_No\tFamily_Name\tFamily_T");
    EXPECT_EQ(lines[1].find("Recipe_Total"), std::string::npos) << "a later shadow attribute is left out";
    EXPECT_NE(lines[3].find("\t\\N\t"), std::string::npos) << "NULLs are \\N: " << lines[3];

    Exec("DELETE FROM Master_Product_Control");
    TTableTransfer first = LoadTableTransfer(nullptr, "Master_Product_Control", "mpc.dmp");
    EXPECT_TRUE(first.Ok);
    EXPECT_EQ(first.Rows, 2);
    EXPECT_EQ(first.Skipped, 0) << (first.Notes.empty() ? "" : first.Notes[0]);
    EXPECT_EQ(Rows(ControlQuery), before) << "values and NULLs come back as they were";

    TTableTransfer again = LoadTableTransfer(nullptr, "Master_Product_Control", "mpc.dmp");
    EXPECT_EQ(again.Rows, 0);
    EXPECT_EQ(again.Present, 2) << "a repeated load finds every row by its keys";
}

// A dump loaded into an empty table gives the rows byte for byte, whatever their texts hold: quotes
// (around a key too), an empty text apart from NULL, TABs, line breaks, backslashes and text beyond
// ASCII; a second dump of the loaded table is the same file.  The texts come twice, in a group of rows
// and in the rows a file's end leaves to go one at a time.
TEST_P(DemoTableDump, TextsComeBackByteForByte) {
    const char* const texts[] = {"\"quoted\"",
                                 "\"\"",
                                 "\"",
                                 "12\" pipe",
                                 "\"a\"b\"",
                                 "",
                                 nullptr,
                                 "tab\there\t",
                                 "line\nbreak\r\nand\rmore",
                                 "back\\slash \\N \\t",
                                 "\\N",
                                 "Gr\xfcn caf\xe9 \xbd"};
    const int count = static_cast<int>(std::size(texts));
    const int rows = 2 * count + 40;
    {
        TSQLConnection c(SqlEnvironment, 1, DatabaseName);
        TSQLStatement s(&c);
        for (int recipe = 1; recipe <= rows; ++recipe) {
            int k = recipe <= count ? recipe - 1 : recipe > count + 40 ? recipe - count - 41 : -1;
            const char* text = k >= 0 ? texts[k] : "plain";
            std::string family = k == 0 ? "\"A1\"" : k == 1 ? "A1" : "F" + std::to_string(recipe);
            std::string comment = text ? "'" + std::string(text) + "'" : "NULL";
            ASSERT_GE(s.ExecDirect(
                          ("INSERT INTO Master_Product_Control (Recipe_No, Family_Name, Family_Type, "
                           "Product_Size, Version_No, Comment) VALUES (" +
                           std::to_string(recipe) + ", '" + family + "', 'Mash', '25kg', 1, " + comment + ")")
                              .c_str()),
                      0)
                << s.GetErrorMessage();
        }
    }
    const char* const query =
        "SELECT Recipe_No, Family_Name, Comment FROM Master_Product_Control ORDER BY Recipe_No";
    std::vector<std::string> before = Rows(query);
    ASSERT_EQ(before.size(), static_cast<size_t>(rows));
    EXPECT_EQ(before[5], "6|F6|") << "an empty text is no NULL";
    EXPECT_EQ(before[6], "7|F7|<null>");

    ASSERT_EQ(DumpTable(nullptr, "Master_Product_Control", "texts.dmp", nullptr), rows);
    std::string first = ReadText("texts.dmp");
    EXPECT_EQ(Lines("texts.dmp").size(), static_cast<size_t>(rows + 2)) << "every row is one line";
    Exec("DELETE FROM Master_Product_Control");
    TTableTransfer t = LoadTableTransfer(nullptr, "Master_Product_Control", "texts.dmp");
    EXPECT_TRUE(t.Ok);
    EXPECT_EQ(t.Rows, rows);
    EXPECT_EQ(t.Skipped, 0) << (t.Notes.empty() ? "" : t.Notes[0]);
    EXPECT_EQ(Rows(query), before) << "every text comes back as it was";
    ASSERT_EQ(DumpTable(nullptr, "Master_Product_Control", "again.dmp", nullptr), rows);
    EXPECT_EQ(ReadText("again.dmp"), first);

    // A file written before the escapes loads as it always did: a pair of quotes comes off, an empty
    // field is NULL, a backslash is a backslash.
    Exec("DELETE FROM Master_Product_Control");
    WriteText("old.dmp",
              "Master_Product_Control\r\nRecipe_No\tFamily_Name\tFamily_Type\tProduct_Size\tVersion_No\t"
              "Comment\r\n1\t\"Acme\"\tMash\t25kg\t1\t\"x\"\r\n2\tB\tMash\t25kg\t1\t\r\n3\tC\tMash\t25kg\t1\t"
              "a\\tb\r\n");
    TTableTransfer old = LoadTableTransfer(nullptr, "Master_Product_Control", "old.dmp");
    EXPECT_EQ(old.Rows, 3);
    EXPECT_EQ(Rows(query), (std::vector<std::string>{"1|Acme|x", "2|B|<null>", "3|C|a\\tb"}));
}

TEST_P(TableDump, TimestampCharAndDecimalRoundTrip) {
    Exec("INSERT INTO Load_Probe (Probe_No, Site, Taken_At, Note, Amount) VALUES "
         "(7, 'AB', '2025-06-30 23:59:58', 'tab-free', -1234.50)");
    std::vector<std::string> before = Rows("SELECT Probe_No, Site, Taken_At, Note, Amount FROM Load_Probe");
    ASSERT_EQ(DumpTable(nullptr, "Load_Probe", "probe.dmp", nullptr), 1);
    EXPECT_EQ(Lines("probe.dmp")[1], "Probe_No\tSite\tTaken_At\tNote\tAmount");
    Exec("DELETE FROM Load_Probe");
    EXPECT_EQ(LoadTable(nullptr, "Load_Probe", "probe.dmp"), 1);
    std::vector<std::string> after = Rows("SELECT Probe_No, Site, Taken_At, Note, Amount FROM Load_Probe");
    // SQLite keeps the text it was given: the driver writes a bound timestamp with its milliseconds.
    if (!Pg() && after.size() == 1 && after[0].find(".000|") != std::string::npos)
        after[0].erase(after[0].find(".000|"), 4);
    EXPECT_EQ(after, before);
}

// Amounts are loaded rounded to their column's scale, as a form stores them, in a group of rows and one
// by one (the rows a file's end leaves on SQLite), from a dump and from an older file: so a total is the
// total of the amounts shown on every database.
TEST_P(TableDump, LoadedAmountsAreStoredWithTheirColumnsScale) {
    for (bool escaped : {true, false}) {
        std::string text =
            std::string("Load_Probe") + (escaped ? "\tESCAPED" : "") + "\r\nProbe_No\tSite\tNote\tAmount\r\n";
        for (int i = 1; i <= 200; ++i)
            text += std::to_string(i) + "\tA\tn\t" + (i % 2 ? "0.335" : "-0.005") + "\r\n";
        WriteText("probe.dmp", text);
        Exec("DELETE FROM Load_Probe");
        TTableTransfer t = LoadTableTransfer(nullptr, "Load_Probe", "probe.dmp");
        EXPECT_EQ(t.Rows, 200) << (t.Notes.empty() ? "" : t.Notes[0]);
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM Load_Probe WHERE Amount = 0.34"),
                  std::vector<std::string>{"100"})
            << escaped;
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM Load_Probe WHERE Amount = -0.01"),
                  std::vector<std::string>{"100"})
            << escaped;
    }
}

// A dump loaded back gives every timestamp as the database held it, each digit of its fraction of a second
// kept, on PostgreSQL (microseconds); on SQLite in the one form the program writes every time in, to the
// millisecond, where the record layer finds it (a row stored as text by a script comes back in that form
// too): in groups of rows, one by one (the rows a file's end leaves on SQLite), stored again one by one
// after a faulty line, and from an older file.
TEST_P(TableDump, TimestampsComeBackWithEveryDigitTheDatabaseKeeps) {
    const char* const stamps[] = {"2025-06-30 23:59:58.123456", "2025-06-30 23:59:58.5",
                                  "2025-06-30 23:59:58", "2025-01-02 03:04:05.000001"};
    for (int i = 1; i <= 200; ++i)
        Exec("INSERT INTO Load_Probe (Probe_No, Site, Taken_At, Note) VALUES (" + std::to_string(i) +
             ", 'A', '" + stamps[i % 4] + "', 'n')");
    const char* const query = "SELECT Probe_No, Taken_At FROM Load_Probe ORDER BY Probe_No";
    const std::vector<std::string> before = Rows(query);
    ASSERT_EQ(before[0], "1|2025-06-30 23:59:58.5");
    ASSERT_EQ(before[3], "4|2025-06-30 23:59:58.123456");
    // What the load stores: on SQLite the moment to the millisecond, three digits always.
    std::vector<std::string> loaded = before;
    if (!Pg())
        for (std::string& row : loaded) {
            const size_t point = row.find('.', row.find('|'));
            std::string fraction = point == std::string::npos ? "" : row.substr(point + 1);
            row = row.substr(0, point) + "." + (fraction + "000").substr(0, 3);
        }
    ASSERT_EQ(DumpTable(nullptr, "Load_Probe", "probe.dmp", nullptr), 200);
    EXPECT_NE(Lines("probe.dmp")[5].find("\t2025-06-30 23:59:58.123456\t"), std::string::npos);
    const std::string dump = ReadText("probe.dmp");
    const std::string faulty = dump + "201\tA\t2025-06-30 23:59:58.123456\t\\N\t\\N\r\n"; // Note is NOT NULL
    const std::string older =
        "Load_Probe\r\nProbe_No\tSite\tTaken_At\tNote\r\n1\tA\t2025-06-30 23:59:58.5\tn\r\n"
        "4\tA\t2025-06-30 23:59:58.123456\tn\r\n";
    for (const std::string* text : {&dump, &faulty, &older}) {
        WriteText("probe.dmp", *text);
        Exec("DELETE FROM Load_Probe");
        TTableTransfer t = LoadTableTransfer(nullptr, "Load_Probe", "probe.dmp");
        const std::vector<std::string> after = Rows(query);
        if (text == &older) {
            EXPECT_EQ(after, (std::vector<std::string>{loaded[0], loaded[3]}));
            continue;
        }
        EXPECT_EQ(t.Rows, 200) << (t.Notes.empty() ? "" : t.Notes[0]);
        EXPECT_EQ(t.Skipped, text == &faulty ? 1 : 0);
        EXPECT_EQ(after, loaded) << (text == &faulty ? "stored again one by one" : "in groups");
    }
}

TEST_P(TableDump, AFailedDumpKeepsTheLastGoodFile) {
    Exec("INSERT INTO Load_Probe (Probe_No, Site, Note) VALUES (1, 'A', 'one')");
    ASSERT_EQ(DumpTable(nullptr, "Load_Probe", "probe.dmp", nullptr), 1);
    std::string good = ReadText("probe.dmp");
    TTableTransfer failed = DumpTableTransfer(nullptr, "Load_Probe", "probe.dmp", "No_Such_Column = 1");
    EXPECT_FALSE(failed.Ok);
    EXPECT_EQ(failed.Rows, 0);
    EXPECT_EQ(ReadText("probe.dmp"), good);
    EXPECT_FALSE(std::filesystem::exists("probe.dmp.new"));

    // A successful dump replaces the old file.
    Exec("INSERT INTO Load_Probe (Probe_No, Site, Note) VALUES (2, 'A', 'two')");
    EXPECT_EQ(DumpTable(nullptr, "Load_Probe", "probe.dmp", nullptr), 2);
    EXPECT_EQ(Lines("probe.dmp").size(), 4u);
}

// Rows are read in blocks; a text beyond ASCII, or a value longer than its column's declared size (SQLite
// keeps such texts), sends the dump back to the start to read another way, and the file is still whole,
// with a TAB inside a value escaped once.
TEST_P(TableDump, ValuesLongerThanTheirColumnAreDumpedWhole) {
    std::string note = Pg() ? std::string(40, 'n') : std::string(300, 'n');
    for (int i = 1; i <= 300; ++i)
        Exec("INSERT INTO Load_Probe (Probe_No, Site, Note) VALUES (" + std::to_string(i) + ", 'A', '" +
             (i == 2 ? std::string("tab\there") : i == 290 ? note : i == 150 ? "Gr\xfcn" : "n" + std::to_string(i)) +
             "')");
    if (!Pg())
        Exec("UPDATE Load_Probe SET Note = 'tab' || char(9) || 'here' WHERE Probe_No = 2");
    else
        Exec("UPDATE Load_Probe SET Note = 'tab' || chr(9) || 'here' WHERE Probe_No = 2");
    TTableTransfer t = DumpTableTransfer(nullptr, "Load_Probe", "probe.dmp", nullptr);
    EXPECT_TRUE(t.Ok);
    EXPECT_EQ(t.Rows, 300);
    EXPECT_EQ(t.Skipped, 0) << "a TAB is carried, not changed";
    std::vector<std::string> lines = Lines("probe.dmp");
    ASSERT_EQ(lines.size(), 302u);
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    EXPECT_NE(all.find("\t" + note + "\t"), std::string::npos);
    EXPECT_NE(all.find("\ttab\\there\t"), std::string::npos);
    EXPECT_NE(all.find("\tGr\xfcn\t"), std::string::npos) << "a text beyond ASCII comes through the code page";
}

// Hears how far a transfer has come and stops it (as the dialog's Cancel does) at its `stopAt`-th call.
class TRecordedProgress : public TTransferProgress {
public:
    explicit TRecordedProgress(size_t stopAt = 0) : stopAt_(stopAt) { EveryMs = 0; }
    bool Moved(long long done, long long total) override {
        Calls.push_back({done, total});
        return Calls.size() != stopAt_;
    }
    std::vector<std::pair<long long, long long>> Calls;

private:
    size_t stopAt_;
};

// A long dump or load tells its progress as it goes (rows written of the rows counted, bytes read of the
// file), and a Cancel stops it there: the dump keeps the last good file, the load keeps the rows it stored,
// and a second load tops the table up.
TEST_P(TableDump, ProgressMovesThroughATableAndCancelStopsIt) {
    Exec(Pg() ? "INSERT INTO Load_Probe (Probe_No, Site, Note) SELECT n, 'A', 'n' || n FROM generate_series(1, 1000) "
                "AS g(n)"
              : "INSERT INTO Load_Probe (Probe_No, Site, Note) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                "FROM s WHERE n < 1000) SELECT n, 'A', 'n' || n FROM s");
    auto moving = [](const TRecordedProgress& p, long long total) {
        EXPECT_GE(p.Calls.size(), 3u);
        for (size_t i = 0; i < p.Calls.size(); ++i) {
            EXPECT_EQ(p.Calls[i].second, total);
            EXPECT_LE(p.Calls[i].first, total);
            if (i) {
                EXPECT_GT(p.Calls[i].first, p.Calls[i - 1].first) << "call " << i;
            }
        }
    };
    TRecordedProgress dumped;
    TTableTransfer t = DumpTableTransfer(nullptr, "Load_Probe", "probe.dmp", nullptr, &dumped);
    ASSERT_TRUE(t.Ok);
    EXPECT_EQ(t.Rows, 1000);
    moving(dumped, 1000);
    std::string good = ReadText("probe.dmp");

    Exec("UPDATE Load_Probe SET Note = 'changed'");
    TRecordedProgress dumpStopped(2);
    t = DumpTableTransfer(nullptr, "Load_Probe", "probe.dmp", nullptr, &dumpStopped);
    EXPECT_TRUE(t.Cancelled);
    EXPECT_FALSE(t.Ok);
    EXPECT_EQ(t.Rows, 0);
    EXPECT_EQ(ReadText("probe.dmp"), good) << "a cancelled dump keeps the last good file";
    EXPECT_FALSE(std::filesystem::exists("probe.dmp.new"));

    Exec("DELETE FROM Load_Probe");
    TRecordedProgress loaded;
    t = LoadTableTransfer(nullptr, "Load_Probe", "probe.dmp", &loaded);
    EXPECT_TRUE(t.Ok);
    EXPECT_EQ(t.Rows, 1000);
    moving(loaded, static_cast<long long>(good.size()));

    Exec("DELETE FROM Load_Probe");
    TRecordedProgress loadStopped(2);
    t = LoadTableTransfer(nullptr, "Load_Probe", "probe.dmp", &loadStopped);
    EXPECT_TRUE(t.Cancelled);
    EXPECT_GT(t.Rows, 0);
    EXPECT_LT(t.Rows, 1000);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Load_Probe"), std::vector<std::string>{std::to_string(t.Rows)})
        << "the rows stored before the Cancel stay";
    TTableTransfer rest = LoadTableTransfer(nullptr, "Load_Probe", "probe.dmp");
    EXPECT_EQ(rest.Rows, 1000 - t.Rows);
    EXPECT_EQ(rest.Present, t.Rows);
}

TEST_P(TableDump, AnEmptyTableGivesTheTwoHeadLines) {
    EXPECT_EQ(DumpTable(nullptr, "Load_Probe", "empty.dmp", nullptr), 0);
    EXPECT_EQ(Lines("empty.dmp").size(), 2u);
}

TEST_P(TableDump, RefusedFilesInsertNothing) {
    struct TCase {
        const char* What;
        const char* Text;
        const char* Box;
    } cases[] = {
        {"another table", "Master_Product\r\nProbe_No\tSite\tNote\r\n1\tA\tx\r\n",
         "Table name in file: Master_Product, does not match table specified: Load_Probe"},
        {"a column that is no attribute", "Load_Probe\r\nProbe_No\tSite\tNote\tNote) VALUES (1,'A','x');--\r\n1\tA\tx\ty\r\n",
         "is no attribute of table Load_Probe"},
        {"a column named twice", "Load_Probe\r\nProbe_No\tSite\tNote\tnote\r\n1\tA\tx\ty\r\n", "is named twice"},
    };
    for (const TCase& c : cases) {
        WriteText("bad.dmp", c.Text);
        ScriptedMessageBoxes boxes;
        EXPECT_EQ(LoadTable(nullptr, "Load_Probe", "bad.dmp"), 0) << c.What;
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.What;
        EXPECT_NE(boxes.Shown()[0].Text.find(c.Box), std::string::npos) << boxes.Shown()[0].Text;
        EXPECT_TRUE(Rows("SELECT Probe_No FROM Load_Probe").empty()) << c.What;
    }
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(LoadTable(nullptr, "No_Such_Table", "bad.dmp"), 0);
    EXPECT_EQ(boxes.LastText(), "Unknown table: No_Such_Table!");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Load Table Function!");
}

// Faulty lines are skipped with their number and reason; the good lines around them, in the same
// transaction, are stored; values are bound (quotes and semicolons stay data).
TEST_P(TableDump, FaultyLinesAreSkippedAndReported) {
    WriteText("probe.dmp", "Load_Probe\r\n"
                           "Probe_No\tSite\tNote\tAmount\r\n"
                           "1\tA\tfirst\t1.50\r\n"           // line 3
                           "2\tA\tshort\r\n"                 // 4: one field missing
                           "3\tA\tbad amount\tabc\r\n"       // 5: not a number
                           "4\tA\t\t2\r\n"                   // 6: empty Note is NULL: NOT NULL refuses it
                           "\"5\"\t\"A\"\tx'); DROP TABLE Load_Probe; --\t\r\n" // 7: quotes stripped, text kept
                           "1\tA\tdifferent\t9\r\n");        // 8: key already there: left as it is
    TTableTransfer t = LoadTableTransfer(nullptr, "Load_Probe", "probe.dmp");
    EXPECT_TRUE(t.Ok);
    EXPECT_EQ(t.Rows, 2);
    EXPECT_EQ(t.Present, 1);
    EXPECT_EQ(t.Skipped, 3);
    ASSERT_EQ(t.Notes.size(), 3u);
    EXPECT_EQ(t.Notes[0].substr(0, 8), "line 4: ");
    EXPECT_EQ(t.Notes[1].substr(0, 8), "line 5: ");
    EXPECT_EQ(t.Notes[2].substr(0, 8), "line 6: ");
    EXPECT_EQ(Rows("SELECT Probe_No, Note, Amount * 100 FROM Load_Probe ORDER BY Probe_No"),
              (Pg() ? std::vector<std::string>{"1|first|150.00", "5|x'); DROP TABLE Load_Probe; --|<null>"}
                    : std::vector<std::string>{"1|first|150.0", "5|x'); DROP TABLE Load_Probe; --|<null>"}));

    // Loaded again: the stripped key finds its row, so nothing is doubled.
    TTableTransfer again = LoadTableTransfer(nullptr, "Load_Probe", "probe.dmp");
    EXPECT_EQ(again.Rows, 0);
    EXPECT_EQ(again.Present, 3);
}

// A long file goes in groups of rows per statement; a failing row, a key already in the table and a key
// repeated within a group behave as they do one row at a time.
TEST_P(TableDump, LongFilesLoadInGroupsWithTheSameOutcome) {
    std::string text = "Load_Probe\r\nProbe_No\tSite\tNote\r\n";
    for (int i = 1; i <= 500; ++i) {
        int key = i == 400 ? 10 : i;
        text += std::to_string(key) + "\tA\t" + (i == 300 ? "" : "n" + std::to_string(i)) + "\r\n";
        if (i == 401)
            text += "401\tA\tagain\r\n";
    }
    WriteText("long.dmp", text);
    TTableTransfer t = LoadTableTransfer(nullptr, "Load_Probe", "long.dmp");
    EXPECT_TRUE(t.Ok);
    EXPECT_EQ(t.Rows, 498);
    EXPECT_EQ(t.Present, 2);
    EXPECT_EQ(t.Skipped, 1);
    ASSERT_EQ(t.Notes.size(), 1u);
    EXPECT_EQ(t.Notes[0].substr(0, 10), "line 302: ");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Load_Probe"), std::vector<std::string>{"498"});
    EXPECT_EQ(Rows("SELECT Note FROM Load_Probe WHERE Probe_No IN (10, 401) ORDER BY Probe_No"),
              (std::vector<std::string>{"n10", "n401"}));
    TTableTransfer again = LoadTableTransfer(nullptr, "Load_Probe", "long.dmp");
    EXPECT_EQ(again.Rows, 0);
    EXPECT_EQ(again.Present, 500);
}

// Texts the grouped statements could mistake for their own syntax arrive as they were written, and of
// several lines the database refuses within one group only those are skipped.  The same outcome whether a
// unique index covers the keys (on SQLite the insert itself then finds a key that is there) or not.
TEST_P(TableDump, GroupsCarryAnyTextAndSkipOnlyTheFaultyLines) {
    const char* notes[] = {"say \"hi\"", "back\\slash", "{braces},comma", "NULL", "Gr\xfcn caf\xe9"};
    std::string text = "Load_Probe\r\nProbe_No\tSite\tTaken_At\tNote\tAmount\r\n";
    for (int i = 1; i <= 400; ++i) {
        std::string note = i <= 5 ? notes[i - 1] : i == 6 || i == 50 ? "" : "n" + std::to_string(i);
        int key = i == 300 ? 1 : i;
        text += std::to_string(key) + "\tA\t" + (i == 7 ? "2025-06-30 23:59:58.250" : "") + "\t" + note + "\t" +
                (i == 7 ? "$12.50" : "") + "\r\n";
    }
    WriteText("groups.dmp", text);
    static std::vector<std::string> seen;
    auto observe = [](const char* sql) { seen.push_back(sql); };
    for (const char* keys : {", PRIMARY KEY (Probe_No, Site)", ""}) {
        seen.clear();
        SqlStatementObserverFn previous = SetSqlStatementObserver(observe);
        Exec("DROP TABLE Load_Probe");
        Exec(std::string("CREATE TABLE Load_Probe (Probe_No int NOT NULL, Site char(4) NOT NULL, Taken_At "
                         "timestamp NULL, Note varchar(40) NOT NULL, Amount decimal(10,2) NULL") +
             keys + ")");
        TTableTransfer t = LoadTableTransfer(nullptr, "Load_Probe", "groups.dmp");
        SetSqlStatementObserver(previous);
        bool keyQuery = std::any_of(seen.begin(), seen.end(), [](const std::string& sql) {
            return sql.find("WHERE NOT EXISTS (SELECT 1 FROM Load_Probe WHERE Load_Probe.") != std::string::npos;
        });
        EXPECT_EQ(keyQuery, Pg() || *keys == '\0') << "on SQLite the key test is a query only where no index covers the keys";
        EXPECT_TRUE(t.Ok) << keys;
        EXPECT_EQ(t.Rows, 397) << keys;
        EXPECT_EQ(t.Present, 1) << keys;
        EXPECT_EQ(t.Skipped, 2) << keys;
        ASSERT_EQ(t.Notes.size(), 2u) << keys;
        EXPECT_EQ(t.Notes[0].substr(0, 8), "line 8: ");
        EXPECT_EQ(t.Notes[1].substr(0, 9), "line 52: ");
        EXPECT_EQ(Rows("SELECT Note FROM Load_Probe WHERE Probe_No <= 5 ORDER BY Probe_No"),
                  (std::vector<std::string>{notes, notes + 5}));
        std::vector<std::string> seven = Rows("SELECT Taken_At, Amount * 100 FROM Load_Probe WHERE Probe_No = 7");
        ASSERT_EQ(seven.size(), 1u);
        EXPECT_EQ(seven[0].substr(0, 22), "2025-06-30 23:59:58.25");
        EXPECT_EQ(seven[0].substr(seven[0].find('|')), Pg() ? "|1250.00" : "|1250.0");

        TTableTransfer again = LoadTableTransfer(nullptr, "Load_Probe", "groups.dmp");
        EXPECT_EQ(again.Rows, 0) << keys;
        EXPECT_EQ(again.Present, 398) << keys;
        EXPECT_EQ(again.Skipped, 2) << keys;
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM Load_Probe"), std::vector<std::string>{"397"});
    }
}

// A value longer than its column is never cut on the way in: PostgreSQL refuses it (the line is skipped with
// its reason), SQLite keeps such texts whole.  A key cut to its column's length would even find another
// row's key and pass for "already there".
TEST_P(TableDump, ValuesLongerThanTheirColumnAreNeverCut) {
    Exec("INSERT INTO Load_Probe (Probe_No, Site, Note) VALUES (1, 'ABCD', 'there')");
    std::string longNote(60, 'x');
    WriteText("long.dmp", "Load_Probe\r\nProbe_No\tSite\tNote\r\n"
                          "1\tABCDEF\tcut key\r\n"     // line 3: key longer than CHAR(4)
                          "2\tA\t" + longNote + "\r\n" // line 4: text longer than VARCHAR(40)
                          "3\tA\tfits\r\n");
    TTableTransfer t = LoadTableTransfer(nullptr, "Load_Probe", "long.dmp");
    EXPECT_TRUE(t.Ok);
    EXPECT_EQ(t.Present, 0) << "no line is taken for the row 1/ABCD";
    std::vector<std::string> rows = Rows("SELECT Probe_No, Site, Note FROM Load_Probe ORDER BY Probe_No, Site");
    if (Pg()) {
        EXPECT_EQ(t.Rows, 1);
        EXPECT_EQ(t.Skipped, 2);
        ASSERT_EQ(t.Notes.size(), 2u);
        EXPECT_EQ(t.Notes[0].substr(0, 8), "line 3: ");
        EXPECT_EQ(t.Notes[1].substr(0, 8), "line 4: ");
        EXPECT_EQ(rows, (std::vector<std::string>{"1|ABCD|there", "3|A   |fits"}));
    } else {
        EXPECT_EQ(t.Rows, 3);
        EXPECT_EQ(t.Skipped, 0);
        EXPECT_EQ(rows, (std::vector<std::string>{"1|ABCD|there", "1|ABCDEF|cut key", "2|A|" + longNote, "3|A|fits"}));
    }
}

// One long text among many rows: every row of a group takes the room of the group's longest text, so a
// group's values are kept to a bounded size (a long text goes with few rows, or on its own) and the groups
// after it take only the room their own texts need; every line is stored.  (Each row of the long text's
// group once took its room: a 16 MB text asked for tens of GB.)
TEST_P(TableDump, ALongTextKeepsTheMemoryOfItsGroupBounded) {
    Exec("DROP TABLE Load_Probe");
    Exec("CREATE TABLE Load_Probe (Probe_No int NOT NULL, Site char(4) NOT NULL, Taken_At timestamp NULL, "
         "Note text NOT NULL, Amount decimal(10,2) NULL, PRIMARY KEY (Probe_No, Site))");
    const std::string longNote(256 * 1024, 'L');
    std::string text = "Load_Probe\r\nProbe_No\tSite\tNote\r\n";
    for (int i = 1; i <= 3000; ++i)
        text +=
            std::to_string(i) + "\tA\t" + (i == 2 || i == 2500 ? longNote : "n" + std::to_string(i)) + "\r\n";
    WriteText("long.dmp", text);
    PROCESS_MEMORY_COUNTERS before{}, after{};
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before));
    TTableTransfer t = LoadTableTransfer(nullptr, "Load_Probe", "long.dmp");
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after));
    EXPECT_TRUE(t.Ok);
    EXPECT_EQ(t.Rows, 3000);
    EXPECT_EQ(t.Skipped, 0) << (t.Notes.empty() ? "" : t.Notes[0]);
    EXPECT_EQ(
        Rows("SELECT Probe_No, length(Note) FROM Load_Probe WHERE length(Note) > 100 ORDER BY Probe_No"),
        (std::vector<std::string>{"2|262144", "2500|262144"}));
    EXPECT_EQ(Rows("SELECT Note FROM Load_Probe WHERE Probe_No = 2999"), std::vector<std::string>{"n2999"});
    const size_t grown = after.PeakWorkingSetSize > before.WorkingSetSize
                             ? after.PeakWorkingSetSize - before.WorkingSetSize
                             : 0;
    EXPECT_LT(grown, size_t{100} << 20) << "the load's peak took " << (grown >> 20) << " MB more";
}

// One absurdly long line (a damaged file, or one that is no dump) is no row a dump wrote: the load passes
// over it without keeping it, so its memory stays bounded, notes it with its number in load.log, and loads
// the lines around it.  (Such a line was read whole, copied and unescaped: past the memory at hand the
// load ended there.)
TEST_P(TableDump, AnAbsurdlyLongLineIsSkippedWithItsNumberAndTheLoadGoesOn) {
    InstallProgramLaunchers();
    {
        // Written a piece at a time: the test's own peak must not hide the load's.
        std::FILE* file = std::fopen("probe.dmp", "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("Load_Probe\r\nProbe_No\tSite\tNote\r\n1\tA\tone\r\n2\tA\t", file);
        const std::string piece(1 << 20, 'x');
        for (int i = 0; i < 128; ++i)
            std::fwrite(piece.data(), 1, piece.size(), file);
        std::fputs("\r\n3\tA\tthree\r\n", file);
        std::fclose(file);
    }
    PROCESS_MEMORY_COUNTERS before{}, after{};
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before));
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(RunCommand(nullptr, "LOAD Load_Probe"), 1);
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after));
    EXPECT_EQ(boxes.LastText().substr(0, 39), "2 records loaded into table Load_Probe.");
    EXPECT_EQ(Rows("SELECT Probe_No, Note FROM Load_Probe ORDER BY Probe_No"),
              (std::vector<std::string>{"1|one", "3|three"}));
    std::string log = ReadText("load.log");
    EXPECT_NE(log.find("line 4: it is longer than 33554432 bytes"), std::string::npos) << log;
    const size_t grown = after.PeakWorkingSetSize > before.WorkingSetSize
                             ? after.PeakWorkingSetSize - before.WorkingSetSize
                             : 0;
    EXPECT_LT(grown, size_t{100} << 20) << "the load's peak took " << (grown >> 20) << " MB more";
}

// A key with an empty (NULL) field matches no row, so one line at a time stores every such line where no
// index forbids it; lines of one group with the same such key are no repeats of each other either.
TEST_P(TableDump, LinesWhoseKeyHasAnEmptyFieldAreEachStored) {
    Exec("DROP TABLE Load_Probe");
    Exec("CREATE TABLE Load_Probe (Probe_No int NOT NULL, Site char(4) NULL, Taken_At timestamp NULL, "
         "Note varchar(40) NOT NULL, Amount decimal(10,2) NULL)");
    std::string text = "Load_Probe\r\nProbe_No\tSite\tNote\r\n";
    for (int i = 1; i <= 700; ++i)
        text += std::to_string(i % 100 == 0 ? 7 : i) + "\t\tn" + std::to_string(i) + "\r\n";
    WriteText("nullkey.dmp", text);
    TTableTransfer t = LoadTableTransfer(nullptr, "Load_Probe", "nullkey.dmp");
    EXPECT_EQ(t.Rows, 700);
    EXPECT_EQ(t.Present, 0);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Load_Probe WHERE Probe_No = 7"), std::vector<std::string>{"8"});
}

// The skipped lines are reported in file order, as one line at a time reports them, whether the database
// or the value's check refuses them: a line the database refuses in a group is found only when the group
// runs, after later lines were checked.
TEST_P(TableDump, SkippedLinesAreReportedInFileOrder) {
    std::string text = "Load_Probe\r\nProbe_No\tSite\tNote\tAmount\r\n";
    for (int i = 1; i <= 600; ++i)
        text += std::to_string(i) + "\tA\t" + (i % 100 == 1 ? "" : "n") + "\t" + (i % 100 == 2 ? "abc" : "1") +
                "\r\n";
    WriteText("order.dmp", text);
    TTableTransfer t = LoadTableTransfer(nullptr, "Load_Probe", "order.dmp");
    EXPECT_EQ(t.Rows, 588);
    EXPECT_EQ(t.Skipped, 12);
    std::vector<std::string> expected, got;
    for (int i = 1; i <= 600; ++i)
        if (i % 100 == 1 || i % 100 == 2)
            expected.push_back("line " + std::to_string(i + 2) + ":");
    for (const std::string& note : t.Notes)
        got.push_back(note.substr(0, note.find(':') + 1));
    EXPECT_EQ(got, expected);
}

// Odd bytes of a file made elsewhere: lines ended by CR alone and a 0x1A byte inside a value are read as
// they stand; a line with a NUL is skipped with its number, never cut at the NUL or joined to the next.
TEST_P(TableDump, OddBytesNeitherEndNorMergeLines) {
    using namespace std::string_literals;
    const struct {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Rows;
        std::vector<std::string> Notes;
    } cases[] = {
        {"CR-only line ends", "Load_Probe\rProbe_No\tSite\tNote\r1\tA\tab\r2\tA\tcd\r", {"1|ab", "2|cd"}, {}},
        {"0x1A mid-file", "Load_Probe\r\nProbe_No\tSite\tNote\r\n1\tA\ta\x1A" "b\r\n2\tA\tcd\r\n",
         {"1|a\x1A" "b", "2|cd"}, {}},
        {"NUL mid-line", "Load_Probe\r\nProbe_No\tSite\tNote\r\n1\tA\tab\0cd\r\n2\tA\tef\r\n"s, {"2|ef"},
         {"line 3: it holds a NUL byte"}},
    };
    for (const auto& c : cases) {
        Exec("DELETE FROM Load_Probe");
        WriteText("odd.dmp", c.Bytes);
        TTableTransfer t = LoadTableTransfer(nullptr, "Load_Probe", "odd.dmp");
        EXPECT_TRUE(t.Ok) << c.Name;
        EXPECT_EQ(t.Notes, c.Notes) << c.Name;
        EXPECT_EQ(t.Skipped, static_cast<long>(c.Notes.size())) << c.Name;
        EXPECT_EQ(Rows("SELECT Probe_No, Note FROM Load_Probe ORDER BY Probe_No"), c.Rows) << c.Name;
    }
}

// A NUL byte in a value is dumped as \0, so that its line is one the load reads (it refuses a line holding
// a NUL byte), and reads back as the NUL; a dump written before, which wrote every backslash as \\, reads
// as it did.  Neither the SQLite nor the PostgreSQL driver stores such a text whole (SQLite's cuts it at the
// NUL, PostgreSQL refuses it), so the load skips its line with the line's number rather than cut it.
TEST(DumpFields, ANulIsEscapedAndReadBack) {
    using namespace std::string_literals;
    const std::string value = "ab\0cd\\0"s;
    std::string line = "1\t";
    line += value;
    EscapeTail(line, 2);
    EXPECT_EQ(line, "1\tab\\0cd\\\\0");
    char bytes[32];
    char* end = EscapeAsciiValue(bytes, value.data(), value.size());
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(std::string(bytes, end), "ab\\0cd\\\\0");
    std::string back;
    ASSERT_TRUE(UnescapeField("ab\\0cd\\\\0", back));
    EXPECT_EQ(back, value);
}

TEST_P(TableDump, ALineWhoseValueHoldsANulIsSkippedWithItsNumber) {
    WriteText("withnul.dmp", "Load_Probe\tESCAPED\r\nProbe_No\tSite\tNote\r\n1\tA\tab\\0cd\r\n2\tA\tx\\\\0y\r\n");
    TTableTransfer t = LoadTableTransfer(nullptr, "Load_Probe", "withnul.dmp");
    EXPECT_TRUE(t.Ok);
    EXPECT_EQ(t.Rows, 1);
    EXPECT_EQ(t.Notes, std::vector<std::string>{"line 3: column Note: its value holds a NUL byte"});
    EXPECT_EQ(Rows("SELECT Probe_No, Note FROM Load_Probe ORDER BY Probe_No"),
              std::vector<std::string>{"2|x\\0y"});
}

// The commands with the program's launchers: one table into its dump file, and the log of what failed.
TEST_P(TableDump, CommandsDumpAndLoadOneTableAndReportSkippedLines) {
    InstallProgramLaunchers();
    Exec("INSERT INTO Load_Probe (Probe_No, Site, Note) VALUES (1, 'A', 'one')");
    {
        ScriptedMessageBoxes boxes;
        EXPECT_EQ(RunCommand(nullptr, "DUMP load_probe"), 1);
        EXPECT_EQ(boxes.LastText(), "1 records dumped from table Load_Probe.");
        EXPECT_EQ(boxes.Shown()[0].Caption, "Dump");
    }
    ASSERT_TRUE(std::filesystem::exists("probe.dmp"));
    // Lines added by hand to the escaped dump: \N is NULL there, which the NOT NULL Note refuses.
    WriteText("probe.dmp", ReadText("probe.dmp") + "2\tA\t\t\\N\t\r\n3\tB\t\tthree\t\r\n");
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(RunCommand(nullptr, "LOAD Load_Probe"), 1);
    EXPECT_EQ(boxes.LastText().substr(0, 39), "1 records loaded into table Load_Probe.");
    EXPECT_NE(boxes.LastText().find("load.log"), std::string::npos);
    std::string log = ReadText("load.log");
    EXPECT_NE(log.find("line 4: "), std::string::npos) << log;
}

// The PIN of a protected table is asked once for a command that loads several files, and nothing is loaded
// while no keypad is there to ask it.
TEST_P(TableDump, AProtectedTableAsksThePinOnceACommandAndIsNotLoadedWithoutIt) {
    WriteText("probe.dmp", "Load_Probe\r\nProbe_No\tSite\tNote\r\n1\tA\tone\r\n");
    WriteText("more.dmp", "Load_Probe\r\nProbe_No\tSite\tNote\r\n2\tA\ttwo\r\n");
    DataModel.FindEntity("Load_Probe")->pinprotected = 1;
    auto* const installed = AskTablePin;
    AskTablePin = nullptr;
    TTableTransfer refused = LoadTableTransfer(nullptr, "Load_Probe", "probe.dmp");
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Load_Probe")[0], "0");

    static int asked;
    static bool answer;
    AskTablePin = [](void*, const TEntity* entity) {
        EXPECT_STREQ(entity->name, "Load_Probe");
        ++asked;
        return answer;
    };
    for (bool given : {false, true}) {
        SCOPED_TRACE(given ? "given" : "refused");
        asked = 0;
        answer = given;
        TTablePinAnswer pin;
        TTableTransfer first = LoadTableTransfer(nullptr, "Load_Probe", "probe.dmp", nullptr, &pin);
        TTableTransfer second = LoadTableTransfer(nullptr, "Load_Probe", "more.dmp", nullptr, &pin);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(first.Ok && second.Ok, given);
        EXPECT_EQ(first.Rows + second.Rows, given ? 2 : 0);
        if (!given) {
            EXPECT_EQ(second.Notes, std::vector<std::string>{"the security PIN is needed to load into this "
                                                             "table; nothing was loaded"});
        }
    }
    AskTablePin = installed;
}

// The login's users beside the probe.
const char* const UsersEntity = R"(
entity UserIds
caption = UserIds

attribute User_Id
label = User Id
sqltype = VARCHAR(30)
key = 1

attribute NPassword
label = NPassword
sqltype = VARCHAR(255)

attribute Staff_Name
label = Staff Name
sqltype = VARCHAR(60)
)";

// A dump of the users from a system that kept their passwords in clear loads them as the login stores one,
// a hash, in both forms of the file: the clear text never stands in the table.  A hash is loaded as it is.
TEST_P(TableDump, ALoadedLoginPasswordIsStoredAsAHash) {
    InstallProgramLaunchers();
    ASSERT_TRUE(LoadModelText(ReadText(FixtureDir() + "\\mill.txt") + ExtraEntity + UsersEntity));
    Exec("CREATE TABLE UserIds (User_Id varchar(30) NOT NULL PRIMARY KEY, NPassword varchar(255) NULL, "
         "Staff_Name varchar(60) NULL)");
    const std::string kept = HashPassword("ADMIN1");
    ASSERT_TRUE(IsPasswordHash(kept.c_str()));
    struct TForm {
        const char* What;
        const char* Head;
        const char* NoPassword;
    } forms[] = {{"an older system's dump", "UserIds\r\n", ""},
                 {"an escaped dump", "UserIds\tESCAPED\r\n", "\\N"}};
    for (const TForm& form : forms) {
        SCOPED_TRACE(form.What);
        Exec("DELETE FROM UserIds");
        WriteText("users.dmp", std::string(form.Head) + "User_Id\tNPassword\tStaff_Name\r\n" +
                                   "SMITH\tsecret\tJohn\r\nADMIN\t" + kept + "\tAdmin\r\nGUEST\t" +
                                   form.NoPassword + "\tGuest\r\n");
        TTableTransfer t = LoadTableTransfer(nullptr, "UserIds", "users.dmp");
        EXPECT_TRUE(t.Ok);
        EXPECT_EQ(t.Rows, 3);
        std::vector<std::string> rows = Rows("SELECT NPassword FROM UserIds ORDER BY User_Id");
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0], kept);
        EXPECT_EQ(rows[1], "<null>");
        EXPECT_TRUE(IsPasswordHash(rows[2].c_str())) << rows[2];
        EXPECT_TRUE(PasswordMatches(rows[2].c_str(), "SECRET"));
    }
}

TEST(DumpFileName, FromTheEntitysFileNameText) {
    struct TCase {
        const char* FileName;
        const char* Dump;
    } cases[] = {{"Stock.dbf", "Stock.dmp"}, {"Stock", "Stock.dmp"}, {"a.b.c", "a.dmp"}, {"", "ENTITY.dmp"}};
    for (const TCase& c : cases) {
        TEntity e;
        DupString(&e.name, "ENTITY");
        DupString(&e.filename, c.FileName);
        EXPECT_EQ(DumpFileName(&e), c.Dump) << c.FileName;
    }
}

INSTANTIATE_TEST_SUITE_P(Db, TableDump, KorvelDatabases(), KorvelDatabaseName);
INSTANTIATE_TEST_SUITE_P(Db, DemoTableDump, KorvelDatabases(), KorvelDatabaseName);

} // namespace
