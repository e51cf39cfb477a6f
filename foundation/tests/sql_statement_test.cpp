// Statements on the real databases: binding each type (and NULL), refused values, every getter, row
// counts, diagnostics, transactions and the statement spy.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "heapstr.h"
#include "seam_recorders.h"
#include "sql_fixture.h"
#include "test_env.h"

namespace {

// Drives the statement class against each database kind the suite is instantiated with, and checks
// it from two sides: through its own getters, and through `direct_`, a separate plain ODBC
// connection that sees only what reached the database. Values take the path prepare, bind,
// execute, or go as a whole text through direct execution; results come back by fetch and then a
// getter. Two case tables feed the binding and refusal tests, the rest are scripted sequences in
// which later calls depend on the state left by earlier ones. The tests share the environment and
// database name set by the fixture, and the spy tests also switch the global `SqlSpyOn`.
class SqlStatementTest : public SqlLayerTest {};

// One round trip: the value is bound with `type`, `size` and `digits` into a one-column table made
// from the DDL of the database under test, then read back as text. Two DDL texts are needed
// because the systems lack some of each other's types, such as TINYINT, which is SMALLINT on
// PostgreSQL.
struct TBindCase {
    int type, size, digits;
    const char* ddlSqlite;
    const char* ddlPostgres;
    const char* value;
    const char* expected; // nullptr: NULL; a number is compared as a number
    // Handed to BindParam as its last argument. It matters for character types only: the INTEGER
    // and DATE rows that set it still expect NULL for the empty text.
    bool emptyIsText = false;
};

// Numbers may carry signs of their display form: "$1250.50" must be stored as 1250.5 and "#12%" as
// 12, and "12.00" is a valid integer because nothing is lost. Bytes such as \xe9 and \x80 must
// come back as the same single bytes.
const TBindCase BindCases[] = {
    {SqlTypeVarchar, 40, 0, "VARCHAR(40)", "VARCHAR(40)", "Caf\xe9 Gr\xfcn \x80", "Caf\xe9 Gr\xfcn \x80"},
    {SqlTypeVarchar, 40, 0, "VARCHAR(40)", "VARCHAR(40)", "", nullptr},
    {SqlTypeVarchar, 40, 0, "VARCHAR(40)", "VARCHAR(40)", "it's", "it's"},
    {SqlTypeChar, 5, 0, "CHAR(5)", "CHAR(5)", "ab", "ab"},
    {SqlTypeInteger, 0, 0, "INTEGER", "INTEGER", "-42", "-42"},
    {SqlTypeInteger, 0, 0, "INTEGER", "INTEGER", " 7 ", "7"},
    {SqlTypeInteger, 0, 0, "INTEGER", "INTEGER", "12.00", "12"},
    {SqlTypeInteger, 0, 0, "INTEGER", "INTEGER", "", nullptr},
    {SqlTypeSmallInt, 5, 0, "SMALLINT", "SMALLINT", "32000", "32000"},
    {SqlTypeTinyInt, 3, 0, "TINYINT", "SMALLINT", "200", "200"},
    {SqlTypeBit, 1, 0, "BIT", "SMALLINT", "1", "1"},
    {SqlTypeBit, 1, 0, "BIT", "BOOLEAN", "1", "1"},
    {SqlTypeDecimal, 12, 2, "DECIMAL(12,2)", "DECIMAL(12,2)", "$1250.50", "1250.5"},
    {SqlTypeDecimal, 12, 2, "DECIMAL(12,2)", "DECIMAL(12,2)", "", nullptr},
    {SqlTypeNumeric, 8, 0, "NUMERIC(8,0)", "NUMERIC(8,0)", "#12%", "12"},
    {SqlTypeFloat, 15, 0, "FLOAT", "FLOAT", "2.5e3", "2500"},
    {SqlTypeReal, 7, 0, "REAL", "REAL", "0.25", "0.25"},
    {SqlTypeDouble, 15, 0, "DOUBLE", "DOUBLE PRECISION", "-1.125", "-1.125"},
    {SqlTypeDate, 10, 0, "DATE", "DATE", "2011-12-23 14:30:00", "2011-12-23"},
    {SqlTypeDate, 10, 0, "DATE", "DATE", "", nullptr},
    {SqlTypeTime, 8, 0, "TIME", "TIME", "14:30:05", "14:30:05"},
    {SqlTypeTimestamp, 19, 0, "TIMESTAMP", "TIMESTAMP", "2011-12-23 14:30:05", "2011-12-23 14:30:05"},
    {SqlTypeTimestamp, 19, 0, "TIMESTAMP", "TIMESTAMP", "2011-12-23", "2011-12-23 00:00:00"},
    // The empty text is no value, whatever the type.
    {SqlTypeChar, 5, 0, "CHAR(5)", "CHAR(5)", "", nullptr},
    {SqlTypeSmallInt, 5, 0, "SMALLINT", "SMALLINT", "", nullptr},
    {SqlTypeBit, 1, 0, "BIT", "SMALLINT", "", nullptr},
    {SqlTypeNumeric, 8, 0, "NUMERIC(8,0)", "NUMERIC(8,0)", "", nullptr},
    {SqlTypeFloat, 15, 0, "FLOAT", "FLOAT", "", nullptr},
    {SqlTypeTime, 8, 0, "TIME", "TIME", "", nullptr},
    {SqlTypeTimestamp, 19, 0, "TIMESTAMP", "TIMESTAMP", "", nullptr},
    // Unless the caller keeps it apart from NULL: then a character column gets the empty text.
    {SqlTypeVarchar, 40, 0, "VARCHAR(40)", "VARCHAR(40)", "", "", true},
    {SqlTypeChar, 5, 0, "CHAR(5)", "CHAR(5)", "", "", true},
    {SqlTypeInteger, 0, 0, "INTEGER", "INTEGER", "", nullptr, true},
    {SqlTypeDate, 10, 0, "DATE", "DATE", "", nullptr, true},
};

// Whatever is not listed here counts as a number, SqlTypeBit included, and is parsed with
// std::stod. A new text or date type in the case table must be added here, or std::stod throws on
// its value.
bool IsNumberType(int t) {
    return t != SqlTypeVarchar && t != SqlTypeChar && t != SqlTypeDate && t != SqlTypeTime &&
           t != SqlTypeTimestamp;
}

TEST_P(SqlStatementTest, PreparedInsertOfEveryTypeReadsBack) {
    int i = 0;
    for (const TBindCase& c : BindCases) {
        // The counter gives every row its own table (b0, b1, ...), since types repeat in the list.
        // The SELECT without a WHERE can then only find the row just inserted.
        std::string table = "b";
        table += std::to_string(i++);
        ASSERT_TRUE(
            direct_.Exec("CREATE TABLE " + table + " (v " + (Pg() ? c.ddlPostgres : c.ddlSqlite) + ")"))
            << direct_.LastError();
        TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
        TSQLStatement ins(&conn);
        ASSERT_TRUE(ins.Prepare(("INSERT INTO " + table + " (v) VALUES (?)").c_str()) >= 0)
            << ins.GetErrorMessage();
        // Parameter indexes start at 0.
        ASSERT_TRUE(ins.BindParam(0, c.type, c.size, c.digits, c.value, nullptr, c.emptyIsText) >= 0)
            << c.value << ": " << ins.GetErrorMessage();
        // Tested with >= 0 rather than == 0, because ODBC reports a success with information as 1.
        ASSERT_TRUE(ins.Execute() >= 0) << c.value << ": " << ins.GetErrorMessage();

        TSQLStatement sel(&conn);
        ASSERT_TRUE(sel.ExecDirect(("SELECT v FROM " + table).c_str()) >= 0) << sel.GetErrorMessage();
        ASSERT_EQ(sel.Fetch(), 0);
        // Filled beforehand so that the NULL case proves the getter empties the buffer instead of
        // leaving it untouched.
        char buf[100] = "junk";
        int length = sel.GetText(0, buf, sizeof buf);
        if (!c.expected) {
            EXPECT_EQ(length, SQL_VALUE_NULL) << "type " << c.type << " value '" << c.value << "'";
            EXPECT_STREQ(buf, "");
            continue;
        }
        // The length is what tells an empty text from NULL, as both leave an empty buffer. The
        // rows that keep the empty text depend on this check.
        EXPECT_GE(length, 0) << "type " << c.type << " value '" << c.value << "' came back NULL";
        std::string got = buf;
        while (!got.empty() && got.back() == ' ')
            got.pop_back(); // CHAR(5) pads
        // Databases write the same number differently, for example 1250.50 and 1250.5, so the
        // values are compared and not their texts.
        if (IsNumberType(c.type)) {
            EXPECT_DOUBLE_EQ(std::stod(got), std::stod(c.expected)) << "type " << c.type << ": " << got;
        } else if (c.type == SqlTypeTimestamp) {
            // "2011-12-23 14:30:05" is 19 characters long, so the cut drops just the fraction of a
            // second.
            EXPECT_EQ(got.substr(0, 19), c.expected) << got; // SQLite adds milliseconds
        } else {
            EXPECT_EQ(got, c.expected) << "type " << c.type;
        }
    }
}

// A value that BindParam must turn down, with the SQLSTATE it must report.
struct TRefusedCase {
    int type;
    const char* value;
    const char* sqlState;
};

// 22018 stands for text that does not read as the type, 22003 for a number out of its range, 22007
// for a bad date or time and HY004 for an unknown type. So 40000 is a number but above the
// SMALLINT limit of 32767, and "12.5" is refused as an integer where "12.00" is taken. Digit
// grouping is refused too: "1,200" must not become 1 or 1200.
const TRefusedCase RefusedCases[] = {
    {SqlTypeInteger, "1,200", "22018"},
    {SqlTypeInteger, "12abc", "22018"},
    {SqlTypeInteger, "abc", "22018"},
    {SqlTypeInteger, "12.5", "22018"},
    {SqlTypeInteger, ".0", "22018"},
    {SqlTypeInteger, "99999999999", "22003"},
    {SqlTypeSmallInt, "40000", "22003"},
    {SqlTypeTinyInt, "-1", "22003"},
    {SqlTypeBit, "2", "22003"},
    {SqlTypeDecimal, "1,200", "22018"},
    {SqlTypeNumeric, "12.5.1", "22018"},
    {SqlTypeDouble, "1,5", "22018"},
    {SqlTypeFloat, "nan", "22018"},
    {SqlTypeDate, "23/12/2011", "22007"},
    {SqlTypeDate, "2011-02-30", "22007"},
    {SqlTypeTime, "25:00", "22007"},
    {SqlTypeTimestamp, "2011-12-23x", "22007"},
    {99, "x", "HY004"},
};

// One prepared statement goes through all the rows, so each refusal must replace the state and
// message of the one before.
TEST_P(SqlStatementTest, ValuesThatAreNoValueOfTheTypeAreRefusedAndNeverRun) {
    ASSERT_TRUE(direct_.Exec("CREATE TABLE r (id INTEGER, v VARCHAR(40))"));
    TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
    TSQLStatement ins(&conn);
    ASSERT_TRUE(ins.Prepare("INSERT INTO r (id, v) VALUES (1, ?)") >= 0) << ins.GetErrorMessage();
    for (const TRefusedCase& c : RefusedCases) {
        EXPECT_EQ(ins.BindParam(0, c.type, 10, 0, c.value), -1) << c.value;
        EXPECT_STREQ(ins.GetSqlState(), c.sqlState) << c.value;
        // Copied before Execute, so that the comparison below is with the text of the refusal
        // itself. The message counts parameters from 1, while BindParam counts from 0.
        std::string message = ins.GetErrorMessage();
        EXPECT_NE(message.find("Parameter 1"), std::string::npos) << message;
        EXPECT_EQ(ins.Execute(), -1) << c.value;
        EXPECT_EQ(ins.GetErrorMessage(), message);
        EXPECT_STREQ(ins.GetSqlState(), c.sqlState) << "the execution reports the refusal again";
    }
    // Any execution that had slipped through would have left a row, since the id is a constant and
    // `v` accepts text.
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM r"), "0");

    // A prepared statement run again never reuses the last good value after a refused one.
    TSQLStatement again(&conn);
    ASSERT_TRUE(again.Prepare("INSERT INTO r (id, v) VALUES (?, 'x')") >= 0);
    ASSERT_TRUE(again.BindParam(0, SqlTypeInteger, 0, 0, "5") >= 0);
    ASSERT_TRUE(again.Execute() >= 0) << again.GetErrorMessage();
    EXPECT_EQ(again.BindParam(0, SqlTypeInteger, 0, 0, "1,200"), -1);
    EXPECT_EQ(again.Execute(), -1);
    // Passes only the index and the new text; a good value lifts the refusal and the statement
    // runs without a new Prepare.
    ASSERT_TRUE(again.SetParamValue(0, "6") >= 0);
    ASSERT_TRUE(again.Execute() >= 0) << again.GetErrorMessage();
    // 5 + 6 = 11. Had the refused execution run with the old value, the sum would be 16.
    EXPECT_EQ(direct_.Scalar("SELECT SUM(id) FROM r"), "11");
}

// Binding index 2 first means the places for 0 and 1 must exist before they have values of their
// own.
TEST_P(SqlStatementTest, MarkersBoundOutOfOrderMakeEveryNode) {
    ASSERT_TRUE(direct_.Exec("CREATE TABLE m (a INTEGER, b VARCHAR(5), c INTEGER)"));
    TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
    TSQLStatement s(&conn);
    ASSERT_TRUE(s.Prepare("INSERT INTO m (a, b, c) VALUES (?, ?, ?)") >= 0);
    ASSERT_TRUE(s.BindParam(2, SqlTypeInteger, 0, 0, "3") >= 0);
    ASSERT_TRUE(s.BindParam(0, SqlTypeInteger, 0, 0, "1") >= 0);
    ASSERT_TRUE(s.BindParam(1, SqlTypeVarchar, 5, 0, "two") >= 0);
    ASSERT_TRUE(s.Execute() >= 0) << s.GetErrorMessage();
    // Only the first marker is bound again; the other two must keep their values for the second
    // row.
    ASSERT_TRUE(s.BindParam(0, SqlTypeInteger, 0, 0, "10") >= 0);
    ASSERT_TRUE(s.Execute() >= 0) << s.GetErrorMessage();
    // The rows are (1, 3) and (10, 3) in `a` and `c`, so 11 + 6 = 17.
    EXPECT_EQ(direct_.Scalar("SELECT SUM(a) + SUM(c) FROM m"), "17");
    EXPECT_EQ(s.ResetParams(), 0);
}

// Reads two rows by index and by name: the first for name lookup, NULL and unknown columns, the
// second for a value far larger than the buffer.
TEST_P(SqlStatementTest, FetchWithEveryGetter) {
    std::string longName = std::string(Pg() ? 63 : 120, 'n'); // PostgreSQL names hold 63 characters
    ASSERT_TRUE(
        direct_.Exec("CREATE TABLE g (id INTEGER, name VARCHAR(20000), qty SMALLINT, price FLOAT, missing "
                     "INTEGER)"));
    std::string big(20000, 'x');
    // The first and last bytes differ from the filler, so a wrong conversion at the start or a
    // lost end shows up in the comparison.
    big[0] = '\xe9';
    big[19999] = 'z';
    // Literals beyond ASCII go in through the layer, which writes them so every driver keeps them.
    ASSERT_EQ(Run("INSERT INTO g VALUES (1, 'Gr\xfcn', 12, 2.5, NULL)"), "");
    ASSERT_EQ(Run(("INSERT INTO g VALUES (2, '" + big + "', -3, -0.125, NULL)").c_str()), "");

    TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
    TSQLStatement s(&conn);
    std::string sql = "SELECT id, name, qty, price, missing, id AS " + longName + " FROM g ORDER BY id";
    ASSERT_EQ(s.ExecDirect(sql.c_str()), 0) << s.GetErrorMessage();
    EXPECT_EQ(s.NumResultCols(), 6);
    char buf[8] = "junk";
    EXPECT_EQ(s.ColumnName(1, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "name");
    // Names are matched without regard to case.
    EXPECT_EQ(s.ColumnIndex("PRICE"), 3);
    EXPECT_EQ(s.ColumnIndex(longName.c_str()), 5) << "names are kept whole";
    // An unknown name gives the number of columns, 6 here, which is one past the last valid index.
    EXPECT_EQ(s.ColumnIndex("nothing"), 6);

    ASSERT_EQ(s.Fetch(), 0);
    EXPECT_EQ(s.GetLong(0), 1);
    EXPECT_EQ(s.GetTextByName("NAME", buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "Gr\xfcn");
    EXPECT_EQ(s.GetShortByName("qty"), 12);
    EXPECT_DOUBLE_EQ(s.GetDoubleByName("price"), 2.5);
    EXPECT_EQ(s.GetTextByName("missing", buf, sizeof buf), SQL_VALUE_NULL);
    EXPECT_STREQ(buf, "");
    // The number getters return 0 both for NULL and for an unknown column. A caller who must tell
    // them apart needs the text getter, which answers SQL_VALUE_NULL or SQL_VALUE_FAILED.
    EXPECT_EQ(s.GetLongByName("missing"), 0);
    EXPECT_EQ(s.GetLongByName("nothing"), 0);
    EXPECT_EQ(s.GetTextByName("nothing", buf, sizeof buf), SQL_VALUE_FAILED);
    EXPECT_EQ(s.GetLongByName(longName.c_str()), 1);

    ASSERT_EQ(s.Fetch(), 0);
    // The buffer of 8 holds seven characters and the terminator. A returned length of 8 or more is
    // therefore how a caller notices the cut.
    EXPECT_EQ(s.GetText(1, buf, sizeof buf), 20000) << "the whole length, the value cut to the buffer";
    EXPECT_STREQ(buf, "\xe9xxxxxx");
    char* heap = nullptr;
    // The same column is read a second time after the cut read, and must still come back from its
    // beginning.
    EXPECT_EQ(s.GetStringByName("name", &heap), 20000);
    ASSERT_NE(heap, nullptr);
    EXPECT_TRUE(std::string(heap) == big) << "read whole, not cut at 8191: " << std::strlen(heap);
    // The caller owns the string it was given and releases it here.
    FreeString(&heap);
    EXPECT_EQ(s.GetStringByName("missing", &heap), SQL_VALUE_NULL);
    // This compares addresses, not texts: for NULL the pointer is set to the shared `EmptyString`,
    // not to a new allocation.
    EXPECT_EQ(heap, EmptyString);
    EXPECT_EQ(s.GetShort(2), -3);
    EXPECT_DOUBLE_EQ(s.GetDouble(3), -0.125);
    EXPECT_EQ(s.Fetch(), 100);
    EXPECT_EQ(s.CloseCursor(), 0);
    EXPECT_EQ(s.GetReturnCode(), 100) << "closing keeps the previous call's code";
}

// Reuses one statement for a query, an update, a failure and another query, to show that column
// list, row count and diagnostics follow the latest call.
TEST_P(SqlStatementTest, RowCountDiagnosticsAndColumnListOfAnUpdate) {
    ASSERT_TRUE(direct_.Exec("CREATE TABLE u (id INTEGER, v INTEGER)"));
    ASSERT_TRUE(direct_.Exec("INSERT INTO u VALUES (1, 0)"));
    ASSERT_TRUE(direct_.Exec("INSERT INTO u VALUES (2, 0)"));
    TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
    TSQLStatement s(&conn);
    ASSERT_EQ(s.ExecDirect("SELECT id FROM u"), 0);
    EXPECT_NE(s.GetColumns(), nullptr);
    s.CloseCursor();
    ASSERT_TRUE(s.ExecDirect("UPDATE u SET v = 5") >= 0) << s.GetErrorMessage();
    EXPECT_EQ(s.RowCount(), 2);
    EXPECT_EQ(s.GetColumns(), nullptr) << "an UPDATE has no result columns";

    EXPECT_EQ(s.ExecDirect("SELECT nothing FROM no_such_table"), -1);
    EXPECT_FALSE(s.Succeeded());
    EXPECT_NE(std::string(s.GetErrorMessage()), "");
    // PostgreSQL has its own state for a missing table, while the SQLite driver reports the
    // general error.
    EXPECT_STREQ(s.GetSqlState(), Pg() ? "42P01" : "HY000");
    EXPECT_EQ(s.ExecDirect("SELECT id FROM u"), 0);
    EXPECT_STREQ(s.GetErrorMessage(), "") << "a success empties the message";
}

// The sums trace which rows survive: 1 is rolled back and 2 committed, giving 2; then 3 is
// inserted in autocommit mode, giving 5. They are read over `direct_`, another connection, so
// uncommitted rows would not count.
TEST_P(SqlStatementTest, CommitAndRollbackEndAnOpenTransaction) {
    ASSERT_TRUE(direct_.Exec("CREATE TABLE tx (id INTEGER)"));
    TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
    ASSERT_EQ(conn.SetAutoCommit(0), 0) << conn.GetErrorMessage();
    TSQLStatement s(&conn);
    ASSERT_TRUE(s.ExecDirect("INSERT INTO tx VALUES (1)") >= 0) << s.GetErrorMessage();
    EXPECT_EQ(conn.Rollback(), 0) << conn.GetErrorMessage();
    ASSERT_TRUE(s.ExecDirect("INSERT INTO tx VALUES (2)") >= 0);
    EXPECT_EQ(conn.Commit(), 0) << conn.GetErrorMessage();
    EXPECT_EQ(direct_.Scalar("SELECT SUM(id) FROM tx"), "2");
    // In autocommit mode (every operation's mode) each statement stands alone.
    ASSERT_EQ(conn.SetAutoCommit(1), 0);
    ASSERT_TRUE(s.ExecDirect("INSERT INTO tx VALUES (3)") >= 0);
    // With no transaction open, Rollback still succeeds and leaves row 3 in place.
    EXPECT_EQ(conn.Rollback(), 0);
    EXPECT_EQ(conn.StartTransaction(), 0);
    EXPECT_EQ(direct_.Scalar("SELECT SUM(id) FROM tx"), "5");
}

// Each test runs in its own process: the spy's file goes to a scratch folder made current.
class SpyFolder {
public:
    // `old_` is saved in the initialiser list, before the body changes the current folder.
    SpyFolder() : old_(std::filesystem::current_path()) { std::filesystem::current_path(MakeTestDir("spy")); }
    // Runs also when an ASSERT leaves the test early, so neither the spy nor the changed folder
    // outlasts the object.
    ~SpyFolder() {
        SqlSpyOn = 0;
        std::filesystem::current_path(old_);
    }
    // Opens the file by relative name, so it finds the spy's log only while a SpyFolder is alive.
    // Binary mode keeps the \r\n line ends visible to the comparison; a missing file reads as "".
    static std::string Log() {
        std::ifstream f("SQLSPY.LOG", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path old_;
};

// ExecDirect and Execute are called with the spy on but must leave no line; only Prepare and the
// three transaction calls write one.
TEST_P(SqlStatementTest, SpyWritesPreparedTextsAndTransactionCallsOnly) {
    SpyFolder folder;
    {
        // The inner block destroys statement and connection while the spy is still on, so a line
        // written during their clean-up would break the exact comparison below.
        TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
        TSQLStatement s(&conn);
        s.Prepare("SELECT 2"); // spy off: nothing
        SqlSpyOn = 1;
        s.Prepare("SELECT 1");
        s.ExecDirect("SELECT 3");
        s.Execute();
        conn.Commit();
        conn.Rollback();
        conn.StartTransaction();
    }
    SqlSpyOn = 0;
    EXPECT_EQ(SpyFolder::Log(), "Preparing: SELECT 1\r\nCommit\r\nRollback\r\nStart transaction\r\n");
    std::string log = SpyFolder::Log();
    EXPECT_EQ(log.find("DRIVER"), std::string::npos) << "no connection string in the spy";
}

TEST_P(SqlStatementTest, SpyFileThatCannotBeOpenedShowsABoxAndTheCallGoesOn) {
    SpyFolder folder;
    std::filesystem::create_directory("SQLSPY.LOG"); // a folder of that name cannot be opened as a file
    // Set up before the spy is switched on, so that the box is recorded and can be checked.
    ScriptedMessageBoxes boxes;
    SqlSpyOn = 1;
    TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
    // The failure to write the log must not change the result of the call being logged.
    EXPECT_EQ(conn.Commit(), 0);
    SqlSpyOn = 0;
    // ASSERT, because the next lines index the first box and would read past the end of an empty
    // list. One box is expected for the connect and the commit together.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Could not SQLSPY.LOG file");
    EXPECT_EQ(boxes.Shown()[0].Caption, "QRNSQL Spy");
}

// Runs every TEST_P above once for each database kind; `Pg()` reads the kind from the parameter.
INSTANTIATE_TEST_SUITE_P(Db, SqlStatementTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
