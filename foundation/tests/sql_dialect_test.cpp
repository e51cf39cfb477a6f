// The dialect table: what each SQL Server construct becomes on each system.  The live half runs every
// construct on the databases of the test run and checks the answer SQL Server would give.
#include <gtest/gtest.h>

#include <cstring>

#include "../../fuzz/sql_properties.h"
#include "sql_fixture.h"
#include "sqldialect.h"
#include "sqlscan.h"
#include "sqlwait.h"

namespace {

struct TDialectCase {
    const char* sql;
    const char* sqlite; // nullptr: nothing is sent
    const char* postgres;
};

// Brackets nested far beyond any server's limit: the translation stops going deeper and sends the rest as
// written, instead of running out of stack.
const std::string DeeplyNested =
    "SELECT a FROM t WHERE " + std::string(50000, '(') + "GETDATE()" + std::string(50000, ')');

const TDialectCase DialectCases[] = {
    {"SELECT TOP 5 a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a LIMIT 5",
     "SELECT a FROM t ORDER BY a LIMIT 5"},
    {"select distinct top 1 a from t;", "select distinct a from t LIMIT 1;",
     "select distinct a from t LIMIT 1;"},
    {"SELECT a FROM t WHERE b = (SELECT TOP 1 c FROM u ORDER BY c)",
     "SELECT a FROM t WHERE b = (SELECT c FROM u ORDER BY c LIMIT 1)",
     "SELECT a FROM t WHERE b = (SELECT c FROM u ORDER BY c LIMIT 1)"},
    {"SELECT TOP 1 NEXTID FROM SEQNUM WHERE TABLENAME='x' FOR UPDATE OF NEXTID",
     "SELECT NEXTID FROM SEQNUM WHERE TABLENAME='x' LIMIT 1",
     "SELECT NEXTID FROM SEQNUM WHERE TABLENAME='x' LIMIT 1 FOR UPDATE"},
    {"SELECT TOP 3 a FROM t -- first three\n;", "SELECT a FROM t LIMIT 3  \n;",
     "SELECT a FROM t LIMIT 3 -- first three\n;"},
    {"SELECT isnull(qty, 0) FROM t", "SELECT coalesce(qty, 0) FROM t", "SELECT coalesce(qty, 0) FROM t"},
    {"SELECT ISNULL(ISNULL(a,b), 'x')", "SELECT coalesce(coalesce(a, b), 'x')",
     "SELECT coalesce(coalesce(a, b), 'x')"},
    {"SELECT GETDATE()", "SELECT datetime('now', 'localtime')", "SELECT LOCALTIMESTAMP(0)"},
    {"SELECT a FROM t ORDER BY LEN(a) DESC, a", "SELECT a FROM t ORDER BY length(rtrim(a)) DESC, a",
     "SELECT a FROM t ORDER BY length(rtrim(a)) DESC, a"},
    {"SELECT DATEADD(day, 7, made) FROM t", "SELECT datetime(made, ((7)) || ' days') FROM t",
     "SELECT (CAST(made AS timestamp) + (7) * INTERVAL '1 day') FROM t"},
    {"SELECT DATEDIFF(dd, a, b) FROM t",
     "SELECT CAST(julianday(date(b)) - julianday(date(a)) AS INTEGER) FROM t",
     "SELECT (CAST(b AS date) - CAST(a AS date)) FROM t"},
    {"SELECT DATEPART(yy, made), year(made) FROM t",
     "SELECT CAST(strftime('%Y', made) AS INTEGER), CAST(strftime('%Y', made) AS INTEGER) FROM t",
     "SELECT CAST(EXTRACT(year FROM CAST(made AS timestamp)) AS INTEGER), "
     "CAST(EXTRACT(year FROM CAST(made AS timestamp)) AS INTEGER) FROM t"},
    {"DELETE orders WHERE id = ?", "DELETE FROM orders WHERE id = ?", "DELETE FROM orders WHERE id = ?"},
    {"DELETE FROM orders", "DELETE FROM orders", "DELETE FROM orders"},
    {"USE [korvel]", nullptr, nullptr /* checked below */},
    {"CREATE DATABASE [korvel]", nullptr, nullptr},
    {"SELECT 1", "SELECT 1", "SELECT 1"},
    {"SELECT a FROM t WHERE made >= '2011-12-01'", "SELECT a FROM t WHERE made >= '2011-12-01'",
     "SELECT a FROM t WHERE made >= '2011-12-01'"},
    // Words inside literals, quoted names and comments are left alone; SQLite gets no comments.
    {"SELECT 'isnull(TOP 5)', \"getdate\" FROM t -- DELETE x", "SELECT 'isnull(TOP 5)', \"getdate\" FROM t  ",
     "SELECT 'isnull(TOP 5)', \"getdate\" FROM t -- DELETE x"},
    // Characters beyond ASCII reach the SQLite driver as char() codes (it has no wide entry points).
    {"SELECT 'Gr\xfcn' || 'x', 'it''s \x80\xe9'",
     "SELECT ('Gr' || char(252) || 'n') || 'x', ('it''s ' || char(8364, 233))",
     "SELECT 'Gr\xfcn' || 'x', 'it''s \x80\xe9'"},
    {"SELECT [Order No] FROM [Orders]", "SELECT [Order No] FROM [Orders]",
     "SELECT \"Order No\" FROM \"orders\""},
    {"SELECT [Order].[User] FROM [Order]", "SELECT [Order].[User] FROM [Order]",
     "SELECT \"order\".\"user\" FROM \"order\""},
    // DELETE that is no statement keeps its words.
    {"CREATE TABLE c (p INT REFERENCES t (id) ON DELETE CASCADE)",
     "CREATE TABLE c (p INT REFERENCES t (id) ON DELETE CASCADE)",
     "CREATE TABLE c (p INT REFERENCES t (id) ON DELETE CASCADE)"},
    {"GRANT SELECT, DELETE ON t TO clerk", "GRANT SELECT, DELETE ON t TO clerk",
     "GRANT SELECT, DELETE ON t TO clerk"},
    // Tables named like functions are no calls.
    {"INSERT INTO Day (a) VALUES (1)", "INSERT INTO Day (a) VALUES (1)", "INSERT INTO Day (a) VALUES (1)"},
    {"CREATE TABLE Year (a INT)", "CREATE TABLE Year (a INT)", "CREATE TABLE Year (a INT)"},
    {"CREATE INDEX i ON Month (a)", "CREATE INDEX i ON Month (a)", "CREATE INDEX i ON Month (a)"},
    {"CREATE VIEW v AS SELECT a FROM t JOIN u ON year(u.d) = t.y",
     "CREATE VIEW v AS SELECT a FROM t JOIN u ON CAST(strftime('%Y', u.d) AS INTEGER) = t.y",
     "CREATE VIEW v AS SELECT a FROM t JOIN u ON CAST(EXTRACT(year FROM CAST(u.d AS timestamp)) AS INTEGER) "
     "= t.y"},
    // A later argument written first takes two markers in their written order.
    {"SELECT DATEDIFF(day, ?, ?)",
     "SELECT (SELECT CAST(julianday(date(korvel_b)) - julianday(date(korvel_a)) AS INTEGER) FROM (SELECT ? "
     "AS korvel_a, ? AS korvel_b) AS korvel_args)",
     "SELECT (SELECT (CAST(korvel_b AS date) - CAST(korvel_a AS date)) FROM (SELECT ? AS korvel_a, ? AS "
     "korvel_b) AS korvel_args)"},
    // A TOP marker cannot move behind later markers: left as written (and refused by the server).
    {"SELECT TOP (?) a FROM t WHERE b = ?", "SELECT TOP (?) a FROM t WHERE b = ?",
     "SELECT TOP (?) a FROM t WHERE b = ?"},
    {"SELECT TOP (?) a FROM t", "SELECT a FROM t LIMIT ?", "SELECT a FROM t LIMIT ?"},
    // TOP limits its own SELECT of a union; what LIMIT cannot say is left as written.
    {"SELECT TOP 1 a FROM t UNION SELECT b FROM u",
     "SELECT * FROM (SELECT a FROM t LIMIT 1) AS korvel_top UNION SELECT b FROM u",
     "SELECT * FROM (SELECT a FROM t LIMIT 1) AS korvel_top UNION SELECT b FROM u"},
    {"SELECT a FROM t UNION SELECT TOP 2 b FROM u", "SELECT a FROM t UNION SELECT TOP 2 b FROM u",
     "SELECT a FROM t UNION SELECT TOP 2 b FROM u"},
    {"SELECT TOP 10 PERCENT a FROM t", "SELECT TOP 10 PERCENT a FROM t", "SELECT TOP 10 PERCENT a FROM t"},
    {"CREATE TABLE d (made DATETIME DEFAULT GETDATE())",
     "CREATE TABLE d (made DATETIME DEFAULT (datetime('now', 'localtime')))",
     "CREATE TABLE d (made TIMESTAMP(3) DEFAULT LOCALTIMESTAMP(0))"},
    // Types of the creation scripts that the other system spells differently: where a type stands only.
    {"CREATE TABLE s (d datetime NULL, f bit, n nvarchar(20) NOT NULL, m money, t tinyint, image int)",
     "CREATE TABLE s (d datetime NULL, f bit, n nvarchar(20) NOT NULL, m money, t tinyint, image int)",
     "CREATE TABLE s (d TIMESTAMP(3) NULL, f SMALLINT, n VARCHAR(20) NOT NULL, m NUMERIC(19,4), t SMALLINT, "
     "image int)"},
    {"ALTER TABLE s ADD memo varchar(max), blob VARBINARY ( MAX )", "ALTER TABLE s ADD memo TEXT, blob BLOB",
     "ALTER TABLE s ADD memo TEXT, blob BYTEA"},
    {"SELECT CAST(d AS datetime), datetime, bit FROM s", "SELECT CAST(d AS datetime), datetime, bit FROM s",
     "SELECT CAST(d AS TIMESTAMP(3)), datetime, bit FROM s"},
    {"INSERT INTO s (datetime, bit) VALUES (1, 2)", "INSERT INTO s (datetime, bit) VALUES (1, 2)",
     "INSERT INTO s (datetime, bit) VALUES (1, 2)"},
    // A string as a column alias is a quoted name in PostgreSQL; other strings stay strings.
    {"SELECT a AS 'it''s', 'AS' FROM t", "SELECT a AS 'it''s', 'AS' FROM t",
     "SELECT a AS \"it's\", 'AS' FROM t"},
    {DeeplyNested.c_str(), DeeplyNested.c_str(), DeeplyNested.c_str()},
    // A second TOP at the same level keeps the first one's limit and marker; each statement of a text
    // gets its own LIMIT.
    {"SELECT TOP (?) a FROM t; SELECT TOP 2 b FROM u WHERE c = ?",
     "SELECT a FROM t LIMIT ?; SELECT b FROM u WHERE c = ? LIMIT 2",
     "SELECT a FROM t LIMIT ?; SELECT b FROM u WHERE c = ? LIMIT 2"},
    {"SELECT TOP (?) a FROM t WHERE b IN (1) SELECT TOP 2 c FROM u",
     "SELECT a FROM t WHERE b IN (1) SELECT TOP 2 c FROM u LIMIT ?",
     "SELECT a FROM t WHERE b IN (1) SELECT TOP 2 c FROM u LIMIT ?"},
    // A date part of more than one word is left as written, not cut to its first word.
    {"SELECT DATEADD(day ?, 7, made) FROM t", "SELECT DATEADD(day ?, 7, made) FROM t",
     "SELECT DATEADD(day ?, 7, made) FROM t"},
    {"SELECT DATEPART(year month, made)", "SELECT DATEPART(year month, made)",
     "SELECT DATEPART(year month, made)"},
    // A literal that never ends takes in nothing of the translation.
    {"SELECT TOP 1 a FROM t WHERE b = 'x", "SELECT TOP 1 a FROM t WHERE b = 'x",
     "SELECT TOP 1 a FROM t WHERE b = 'x"},
    // PostgreSQL's LIKE gets no escape character and matches letters in either case, as on SQL Server and
    // SQLite.
    {"SELECT a FROM t WHERE a LIKE ? AND b NOT like 'x%' ORDER BY a",
     "SELECT a FROM t WHERE a LIKE ? AND b NOT like 'x%' ORDER BY a",
     "SELECT a FROM t WHERE a ILIKE ? ESCAPE '' AND b NOT ILIKE 'x%' ESCAPE '' ORDER BY a"},
    // SQLite has no wait of its own: the statement layer waits instead of sending anything.
    {"WAITFOR DELAY '00:00:02'", nullptr, "SELECT pg_sleep(2.000)"},
    {"waitfor delay '01:02:03.25';", nullptr, "SELECT pg_sleep(3723.250)"},
    {"SELECT TOP 1 a FROM t WHERE (a LIKE ?) OR a LIKE 'y!%' ESCAPE '!'",
     "SELECT a FROM t WHERE (a LIKE ?) OR a LIKE 'y!%' ESCAPE '!' LIMIT 1",
     "SELECT a FROM t WHERE (a ILIKE ? ESCAPE '') OR a ILIKE 'y!%' ESCAPE '!' LIMIT 1"},
};

TEST(SqlDialect, EachConstructBecomesTheSystemsOwn) {
    for (const TDialectCase& c : DialectCases) {
        std::string out;
        EXPECT_TRUE(TranslateSql(TSqlDialect::SqlServer, c.sql, &out));
        EXPECT_EQ(out, c.sql) << "SQL Server text goes unchanged";
        bool send = TranslateSql(TSqlDialect::Sqlite, c.sql, &out);
        if (c.sqlite) {
            EXPECT_TRUE(send) << c.sql;
            EXPECT_EQ(out, c.sqlite) << c.sql;
        } else {
            EXPECT_FALSE(send) << c.sql;
        }
        if (c.postgres) {
            EXPECT_TRUE(TranslateSql(TSqlDialect::Postgres, c.sql, &out));
            EXPECT_EQ(out, c.postgres) << c.sql;
        }
    }
}

// The statement forms the program writes (records, lists, navigation and aggregates, sequence numbers,
// the row check), each also wrapped in the constructs the translator rewrites: every marker keeps its
// place and every literal stays whole.
TEST(SqlDialect, MarkersAndLiteralsSurviveEveryForm) {
    const char* const forms[] = {
        "SELECT Code,Site FROM Stock WHERE Code=? AND Site=? FOR UPDATE OF Code,Site",
        "SELECT Code, Qty FROM Stock WHERE (A=? AND B=? AND C>?) OR (A=? AND B>?) OR A>? ORDER BY A,B,C",
        "UPDATE Stock SET Code=?,Qty=?,Note=null WHERE Code=?",
        "INSERT INTO Stock (Code,Qty) VALUES (?,?)",
        "SELECT TOP 1 ORDERNO,LINE FROM ORDER_LINE WHERE ORDERNO=? AND (STATUS = 'OPEN') ORDER BY LINE DESC",
        "SELECT SUM(AMOUNT) FROM ORDER_LINE WHERE ORDERNO=? AND (QTY > 10) FOR UPDATE OF AMOUNT",
        "SELECT TOP 1 NEXTID FROM SEQNUM WHERE TABLENAME=? FOR UPDATE OF NEXTID",
        "SELECT a FROM t WHERE a LIKE ? AND b LIKE ? AND isnull(c, ?) = ?",
        "SELECT COUNT(*) FROM t WHERE made < DATEADD(day, ?, GETDATE()) AND n = ?",
    };
    const char* const wrappers[] = {
        "%s",
        "SELECT TOP 1 x FROM (%s) q WHERE y = ?",
        "SELECT TOP (?) x FROM t WHERE z IN (%s)",
        "SELECT DATEDIFF(day, ?, (%s)), DATEADD(month, ?, ?), DATEPART(week, d) FROM t WHERE e = ?",
        "SELECT TOP 2 x FROM t WHERE a = ? UNION SELECT y FROM (%s) u",
        "%s; SELECT TOP 3 b FROM u WHERE c = 'it''s; ?' AND d = ?",
        "SELECT TOP (?) a FROM t WHERE b = ? SELECT TOP 4 c FROM (%s) v",
        "SELECT DATEADD(year, ?, x) FROM t WHERE a LIKE (%s) AND b = 'C:\\X?' -- ?\n",
        // A ";" inside brackets ends no statement of the level outside them.
        "SELECT x FROM (SELECT TOP (?) a FROM t WHERE b IN (SELECT TOP (7) c FROM u; SELECT ?) AND (%s))",
    };
    for (const char* form : forms)
        for (const char* wrapper : wrappers) {
            std::string sql = wrapper;
            sql.replace(sql.find("%s"), 2, form);
            for (TSqlDialect dialect : {TSqlDialect::Sqlite, TSqlDialect::Postgres})
                EXPECT_EQ(sqlproperties::Check(dialect, sql), "");
        }
}

// Texts the fuzzer found where a marker was lost into a comment or changed places with another.
TEST(SqlDialect, MarkersKeepTheirPlaceInTextsTheFuzzerFound) {
    const char* const texts[] = {
        "Month(--\n)?",
        "SELECT ISNULL(a --x\n, b -- y\n) FROM t WHERE c = ?",
        "SELECT DATEADD(day, ? --n\n, d), DATEDIFF(day, d --\n, ?) FROM t WHERE e = ?",
        "FOR UPDATE?SELECT TOP(?)",
        "SELECT a FROM t FOR UPDATE SELECT TOP (?) b FROM u",
        "SELECT a FROM t WHERE b = ? FOR UPDATE OF a SELECT TOP(?) c FROM u",
        "SELECT TOP(?))(;?)",
        "SELECT TOP (?) a FROM t) WHERE b IN (SELECT c FROM u; SELECT ?)",
        "/FOR UPDATE OF P*/Sit? UF*/P",
        "SELECT a FROM t -- x\n\nFOR UPDATE OF t WHERE b = ?",
        "-- x\nFOR UPDATE =?",
    };
    for (const char* text : texts)
        for (TSqlDialect dialect : {TSqlDialect::Sqlite, TSqlDialect::Postgres})
            EXPECT_EQ(sqlproperties::Check(dialect, text), "");
    std::string out;
    ASSERT_TRUE(TranslateSql(TSqlDialect::Postgres, "SELECT Month(--\n) FROM t WHERE a = ?", &out));
    EXPECT_EQ(out, "SELECT CAST(EXTRACT(month FROM CAST(--\n AS timestamp)) AS INTEGER) FROM t WHERE a = ?");
    // The OF list of a locking clause ends where the next statement's words begin.
    ASSERT_TRUE(TranslateSql(TSqlDialect::Sqlite,
                             "SELECT a FROM t WHERE b = ? FOR UPDATE OF a SELECT c FROM u", &out));
    EXPECT_EQ(out, "SELECT a FROM t WHERE b = ? SELECT c FROM u");
    // A line comment before the clause still ends at a line break.
    ASSERT_TRUE(TranslateSql(TSqlDialect::Postgres, "SELECT a FROM t -- x\n\nFOR UPDATE", &out));
    EXPECT_EQ(out, "SELECT a FROM t -- x\n FOR UPDATE");
    ASSERT_TRUE(TranslateSql(TSqlDialect::Sqlite, "SELECT a FROM t -- x\nFOR UPDATE WHERE b = ?", &out));
    EXPECT_EQ(out, "SELECT a FROM t\n WHERE b = ?");
}

TEST(SqlDialect, OnlyAWholeWaitForDelayIsAWait) {
    const struct {
        const char* sql;
        long milliseconds;
    } cases[] = {{"WAITFOR DELAY '00:00:02'", 2000},
                 {" WaitFor  Delay '00:00:00.5' ; ", 500},
                 {"WAITFOR DELAY '00:00:02'; DROP TABLE t", -1},
                 {"WAITFOR TIME '10:00:00'", -1},
                 {"WAITFOR DELAY '00:61:00'", -1},
                 {"WAITFOR DELAY 2", -1},
                 {"SELECT 'WAITFOR DELAY ''00:00:02'''", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(WaitForDelayMilliseconds(c.sql, std::strlen(c.sql)), c.milliseconds) << c.sql;
}

TEST(SqlDialect, DbmsNamesAsDriversReportThem) {
    EXPECT_EQ(SqlDialectFromDbmsName("SQLite"), TSqlDialect::Sqlite);
    EXPECT_EQ(SqlDialectFromDbmsName("PostgreSQL"), TSqlDialect::Postgres);
    EXPECT_EQ(SqlDialectFromDbmsName("Microsoft SQL Server"), TSqlDialect::SqlServer);
    EXPECT_EQ(SqlDialectFromDbmsName(""), TSqlDialect::SqlServer);
}

TEST(SqlDialect, UseBecomesADatabaseCheckOnPostgres) {
    std::string out;
    ASSERT_TRUE(TranslateSql(TSqlDialect::Postgres, "USE [korvel]", &out));
    EXPECT_NE(out.find("current_database()"), std::string::npos) << out;
    EXPECT_NE(out.find("lower('korvel')"), std::string::npos) << out;
    // A quote in the name stays inside its literal.
    ASSERT_TRUE(TranslateSql(TSqlDialect::Postgres, "USE [a'b]", &out));
    EXPECT_NE(out.find("lower('a''b')"), std::string::npos) << out;
    // Nor can a name end the check's dollar-quoted body.
    ASSERT_TRUE(TranslateSql(TSqlDialect::Postgres, "USE [x$korvel_use$;DROP TABLE t;--]", &out));
    EXPECT_EQ(out.find("x$korvel_use$"), std::string::npos) << out;
    EXPECT_NE(out.find("lower('x' || chr(36) || 'korvel_use' || chr(36) || ';DROP TABLE t;--')"),
              std::string::npos)
        << out;
}

// The constructs run on the real systems and give SQL Server's answers.
class SqlDialectLive : public SqlLayerTest {};

TEST_P(SqlDialectLive, ConstructsGiveSqlServersAnswers) {
    ASSERT_TRUE(direct_.Exec("CREATE TABLE nums (n INTEGER, made DATE, note VARCHAR(10))"));
    for (int i = 1; i <= 9; ++i)
        ASSERT_TRUE(direct_.Exec("INSERT INTO nums VALUES (" + std::to_string(i) + ", '2011-12-0" +
                                 std::to_string(i) + "', NULL)"));
    struct Row {
        const char* sql;
        const char* expected; // first column of every row, joined by "|"
    };
    const Row rows[] = {
        {"SELECT TOP 2 n FROM nums ORDER BY n DESC", "9|8"},
        {"SELECT isnull(note, 'none') FROM nums WHERE n = 1", "none"},
        {"SELECT LEN('ab  ')", "2"},
        {"SELECT DATEADD(day, 7, '2011-12-23')", "2011-12-30 00:00:00"},
        {"SELECT DATEADD(month, -1, '2011-03-31')", "2011-02-28 00:00:00"},
        {"SELECT DATEADD(year, 1, '2012-02-29')", "2013-02-28 00:00:00"},
        {"SELECT DATEDIFF(day, '2011-12-23', '2012-01-02')", "10"},
        {"SELECT DATEDIFF(month, '2011-12-31', '2012-01-01')", "1"},
        {"SELECT DATEDIFF(month, '2011-01-31', '2012-03-01')", "14"},
        {"SELECT DATEDIFF(year, '2011-12-31', '2012-01-01')", "1"},
        {"SELECT DATEDIFF(hour, '2011-12-23 10:59:00', '2011-12-23 12:00:00')", "2"},
        {"SELECT DATEPART(month, '2011-12-23')", "12"},
        {"SELECT DATEPART(dw, '2011-12-23')", "6"},
        {"SELECT year(made) FROM nums WHERE n = 3", "2011"},
        {"SELECT day(made) FROM nums WHERE n = 3", "3"},
        {"SELECT COUNT(*) FROM nums WHERE made >= '2011-12-05'", "5"},
        {"SELECT n FROM nums WHERE n = 3 FOR UPDATE OF n", "3"},
        {"SELECT 1", "1"},
        {"SELECT COUNT(*) FROM nums WHERE made < DATEADD(day, -7, GETDATE())", "9"},
        {"select top 1 isnull(note, '-') from nums where year(made) = 2011 order by n desc", "-"},
        {"SELECT COUNT(*) FROM (SELECT TOP 1 n FROM nums UNION ALL SELECT n FROM nums WHERE n < 3) x", "3"},
        {"SELECT DATEPART(week, '2011-12-23') AS 'Week_No'", "52"},
        {"SELECT DATEPART(wk, '2011-01-02')", "2"},
        {"SELECT DATEPART(ww, '2012-12-31')", "53"},
        // A backslash in a pattern is a plain character, as on SQL Server.
        {"SELECT COUNT(*) FROM nums WHERE n = 1 AND 'C:\\X' LIKE 'C:\\X%'", "1"},
        // A pattern matches letters in either case, as on SQL Server; NOT LIKE leaves out the same rows.
        {"SELECT COUNT(*) FROM nums WHERE n = 1 AND 'Maize' LIKE 'mAIZ%'", "1"},
        {"SELECT COUNT(*) FROM nums WHERE n = 1 AND 'NO' NOT LIKE 'No'", "0"},
    };
    TSQLConnection c(SqlEnvironment, 1, DatabaseName);
    for (const Row& r : rows) {
        TSQLStatement s(&c);
        ASSERT_TRUE(s.ExecDirect(r.sql) >= 0) << r.sql << ": " << s.GetErrorMessage();
        std::string got;
        char buf[64];
        while (s.Fetch() == 0) {
            s.GetText(0, buf, sizeof buf);
            if (!got.empty())
                got += "|";
            got += buf;
        }
        EXPECT_EQ(got, r.expected) << r.sql;
    }
    // A table made by a SQL Server creation script takes and gives back the values of its types.
    ASSERT_EQ(Run("CREATE TABLE typed (d datetime NULL, f bit, t tinyint, n nvarchar(10), m money, memo "
                  "varchar(max))"),
              "");
    ASSERT_EQ(Run("INSERT INTO typed VALUES ('2011-12-23 10:11:12', 1, 200, 'abc', 12.5, 'long')"), "");
    EXPECT_EQ(
        direct_.Scalar("SELECT COUNT(*) FROM typed WHERE d < '2011-12-24' AND f = 1 AND t = 200 AND m > 12"),
        "1");
    TSQLStatement now(&c);
    ASSERT_TRUE(now.ExecDirect("SELECT GETDATE()") >= 0) << now.GetErrorMessage();
    char buf[64];
    ASSERT_EQ(now.Fetch(), 0);
    now.GetText(0, buf, sizeof buf);
    EXPECT_GE(std::strlen(buf), 19u) << buf;
    EXPECT_EQ(buf[4], '-');

    EXPECT_EQ(Run("DELETE nums WHERE n > 7"), "");
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM nums"), "7");
}

long waitedFor = 0;
void RecordWait(long milliseconds) {
    waitedFor += milliseconds;
}

// A wait runs on every system: pg_sleep on PostgreSQL, the layer's own on SQLite, and the function a test
// sets in place of either.
TEST_P(SqlDialectLive, WaitForDelayWaitsOnEverySystem) {
    EXPECT_EQ(Run("WAITFOR DELAY '00:00:00.05'"), "");
    SqlWaitFn previous = SetSqlWait(RecordWait);
    waitedFor = 0;
    EXPECT_EQ(Run("WAITFOR DELAY '00:00:02'"), "");
    EXPECT_EQ(waitedFor, 2000);
    SetSqlWait(previous);
}

TEST_P(SqlDialectLive, NamesAndMarkersKeepTheirPlaces) {
    EXPECT_EQ(Run("CREATE TABLE Day (id INTEGER PRIMARY KEY, d DATE)"), "");
    EXPECT_EQ(Run("CREATE TABLE Part (id INTEGER, day_id INTEGER REFERENCES Day (id) ON DELETE CASCADE)"),
              "");
    EXPECT_EQ(Run("INSERT INTO Day (id, d) VALUES (1, '2011-12-23')"), "");
    // Brackets let a reserved word name a table or column.
    EXPECT_EQ(Run("CREATE TABLE [User] ([Order] INTEGER, [Desc] VARCHAR(5))"), "");
    EXPECT_EQ(Run("INSERT INTO [User] ([Order], [Desc]) VALUES (1, 'x')"), "");
    EXPECT_EQ(Run("SELECT [User].[Order] FROM [User] WHERE [Desc] = 'x'"), "");
    EXPECT_EQ(Run("CREATE TABLE Stamped (id INTEGER, made TIMESTAMP DEFAULT GETDATE())"), "");
    EXPECT_EQ(Run("INSERT INTO Stamped (id) VALUES (1)"), "");
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM Stamped WHERE made IS NOT NULL"), "1");
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM Day"), "1");

    TSQLConnection c(SqlEnvironment, 1, DatabaseName);
    struct Row {
        const char* sql;
        const char* first;
        const char* second;
        const char* expected;
    } rows[] = {
        {"SELECT DATEDIFF(day, ?, ?)", "2011-12-23", "2012-01-02", "10"},
        {"SELECT DATEDIFF(month, ?, ?)", "2011-12-31", "2012-01-01", "1"},
        {"SELECT DATEADD(month, ?, ?)", "-1", "2011-03-31", "2011-02-28 00:00:00"},
        {"SELECT DATEADD(month, -1, ?), ?", "2011-03-31", "x", "2011-02-28 00:00:00"},
    };
    for (const Row& r : rows) {
        TSQLStatement s(&c);
        ASSERT_TRUE(s.Prepare(r.sql) >= 0) << r.sql << ": " << s.GetErrorMessage();
        bool count = r.first[0] == '-';
        ASSERT_TRUE(s.BindParam(0, count ? SqlTypeInteger : SqlTypeDate, 10, 0, r.first) >= 0);
        bool date = r.second[0] >= '0' && r.second[0] <= '9';
        ASSERT_TRUE(s.BindParam(1, date ? SqlTypeDate : SqlTypeVarchar, 10, 0, r.second) >= 0);
        ASSERT_TRUE(s.Execute() >= 0) << r.sql << ": " << s.GetErrorMessage();
        ASSERT_EQ(s.Fetch(), 0) << r.sql;
        char buf[64];
        s.GetText(0, buf, sizeof buf);
        EXPECT_EQ(std::string(buf).substr(0, std::strlen(r.expected)), r.expected) << r.sql;
    }
}

INSTANTIATE_TEST_SUITE_P(Db, SqlDialectLive, KorvelDatabases(), KorvelDatabaseName);

} // namespace
