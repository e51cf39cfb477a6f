// The script runner on each database: statement joining, the log, failures, limits and progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sql_fixture.h"
#include "sqlscript.h"
#include "test_env.h"

namespace {

class SqlScriptTest : public SqlLayerTest {
protected:
    void SetUp() override {
        SqlLayerTest::SetUp();
        dir_ = MakeTestDir("script");
    }
    std::string Path(const char* name) { return dir_ + "\\" + name; }
    void WriteScript(const char* name, const std::string& text) {
        std::ofstream f(Path(name), std::ios::binary);
        f << text;
    }
    // The log with its line ends as LF.
    std::string Log(const char* name) {
        std::ifstream f(Path(name), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        std::string out;
        for (char c : s.str())
            if (c != '\r')
                out += c;
        return out;
    }
    std::string dir_;
};

class RecordingProgress : public TScriptProgress {
public:
    void Begin() override { log += "begin;"; }
    void Line(const char* line, int percent) override {
        lines += std::string(line) + "|";
        last = percent;
    }
    void End() override { log += "end;"; }
    std::string log, lines;
    int last = -1;
};

TEST_P(SqlScriptTest, StatementsAreJoinedRunAndLogged) {
    WriteScript("s.sql", "CREATE TABLE T (\r\n"
                         "  A INT\r\n"
                         ");\r\n"
                         "\r\n"
                         "INSERT INTO T\r\n"
                         "VALUES (1);\r\n"
                         "INSERT INTO nowhere VALUES (1);\r\n"
                         "-- rows two; and three\r\n"
                         "INSERT INTO T /* two; */\r\n"
                         "VALUES (2);\r\n"
                         "INSERT INTO T VALUES (4)");
    RecordingProgress progress;
    EXPECT_EQ(RunSqlScriptWith(&progress, Path("s.sql").c_str(), Path("s.log").c_str()), 1);
    // Lines are joined with a line break: a comment line or words at line ends stay apart.  A ";"
    // that is not the last character of its line ends nothing; text after the last ";" line runs too.
    EXPECT_EQ(
        Log("s.log"),
        "CREATE TABLE T (\n  A INT\n);\nSuccess\n"
        "INSERT INTO T\nVALUES (1);\nSuccess\n"
        "INSERT INTO nowhere VALUES (1);\nError Returned: " +
            std::string(Pg() ? "ERROR: relation \"nowhere\" does not exist;\nError while executing the query"
                             : "[SQLite]no such table: nowhere (1)") +
            "\n"
            "-- rows two; and three\nINSERT INTO T /* two; */\nVALUES (2);\nSuccess\n"
            "INSERT INTO T VALUES (4)\nSuccess\n");
    EXPECT_EQ(direct_.Scalar("SELECT MAX(A) FROM T"), "4");
    EXPECT_EQ(progress.log, "begin;end;");
    EXPECT_EQ(progress.last, 100);
    EXPECT_EQ(progress.lines.substr(0, 19), "CREATE TABLE T (|  ");
}

// A ";" at the end of a comment line ends nothing (or an UPDATE would run without its WHERE), and a
// trigger's BEGIN ... END body or a $$-quoted function body is sent whole.
TEST_P(SqlScriptTest, CommentsAndBodiesEndNoStatement) {
    std::string body = Pg()
                           ? "CREATE FUNCTION price_audit() RETURNS trigger AS $$\n"
                             "BEGIN\n"
                             "  INSERT INTO AUDIT VALUES (1);\n"
                             "  INSERT INTO AUDIT VALUES (2);\n"
                             "  RETURN NEW;\n"
                             "END;\n"
                             "$$ LANGUAGE plpgsql;\n"
                             "CREATE TRIGGER PRICE_AUDIT AFTER UPDATE ON PRICE FOR EACH ROW EXECUTE FUNCTION "
                             "price_audit();\n"
                           : "CREATE TRIGGER PRICE_AUDIT AFTER UPDATE ON PRICE\n"
                             "BEGIN\n"
                             "  INSERT INTO AUDIT VALUES (CASE WHEN NEW.AMOUNT > 0 THEN 1 ELSE 0 END);\n"
                             "  INSERT INTO AUDIT VALUES (2);\n"
                             "END;\n";
    WriteScript("s.sql", "CREATE TABLE PRICE (CODE VARCHAR(10), AMOUNT INTEGER);\n"
                         "INSERT INTO PRICE VALUES ('A', 5);\n"
                         "INSERT INTO PRICE VALUES ('TEST', 7);\n"
                         "UPDATE PRICE SET AMOUNT = 0\n"
                         "-- only the test product;\n"
                         "WHERE CODE = 'TEST';\n"
                         "CREATE TABLE AUDIT (N INTEGER);\n" +
                             body + "UPDATE PRICE SET AMOUNT = 1 WHERE CODE = 'A';\n");
    EXPECT_EQ(RunSqlScriptWith(nullptr, Path("s.sql").c_str(), Path("s.log").c_str()), 0) << Log("s.log");
    EXPECT_EQ(direct_.Scalar("SELECT AMOUNT FROM PRICE WHERE CODE = 'A'"), "1");
    EXPECT_EQ(direct_.Scalar("SELECT AMOUNT FROM PRICE WHERE CODE = 'TEST'"), "0");
    EXPECT_EQ(direct_.Scalar("SELECT SUM(N) FROM AUDIT"), "3");
    EXPECT_NE(
        Log("s.log").find("UPDATE PRICE SET AMOUNT = 0\n-- only the test product;\nWHERE CODE = 'TEST';\n"
                          "Success\n"),
        std::string::npos)
        << Log("s.log");
}

TEST_P(SqlScriptTest, AMissingScriptLeavesAnEmptyLog) {
    WriteScript("old.log", "from an earlier run\n");
    EXPECT_EQ(RunSqlScriptWith(nullptr, Path("missing.sql").c_str(), Path("old.log").c_str()), -1);
    EXPECT_TRUE(std::filesystem::exists(Path("old.log")));
    EXPECT_EQ(std::filesystem::file_size(Path("old.log")), 0u);
}

TEST_P(SqlScriptTest, AStatementBeyondTheLimitIsRefusedAndTheRestRuns) {
    std::string longValue(SCRIPT_STATEMENT_LIMIT, 'x');
    WriteScript("long.sql", "CREATE TABLE L (v VARCHAR(9000));\n"
                            "INSERT INTO L VALUES ('" +
                                longValue +
                                "');\n"
                                "INSERT INTO L VALUES ('short');\n");
    EXPECT_EQ(RunSqlScriptWith(nullptr, Path("long.sql").c_str(), Path("long.log").c_str()), 1);
    std::string log = Log("long.log");
    EXPECT_NE(log.find("Error Returned: The statement is longer than 8191 characters and was not run"),
              std::string::npos);
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM L"), "1");
    EXPECT_EQ(direct_.Scalar("SELECT v FROM L"), "short");
}

// The script is read as bytes: a 0x1A byte is text like any other (the Windows C runtime's text mode
// ended the script there without a word), and a statement with a NUL in one of its lines is logged with
// the line's number and not run (a NUL cut the line there and joined the rest of the script to it); the
// statements around it run.
TEST_P(SqlScriptTest, OddBytesNeitherEndTheScriptNorCutAStatement) {
    using namespace std::string_literals;
    WriteScript("odd.sql", "CREATE TABLE N (a VARCHAR(20));\r\n"
                           "INSERT INTO N VALUES ('one');\r\n"
                           "DELETE FROM N\0 WHERE a = 'two';\r\n"
                           "INSERT INTO N VALUES ('x\x1Ay');\r\n"
                           "INSERT INTO N VALUES ('after');\r\n"s);
    EXPECT_EQ(RunSqlScriptWith(nullptr, Path("odd.sql").c_str(), Path("odd.log").c_str()), 1)
        << Log("odd.log");
    EXPECT_NE(Log("odd.log").find("\nError Returned: line 3 holds a NUL byte; the statement was not run\n"),
              std::string::npos)
        << Log("odd.log");
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM N"), "3");
    EXPECT_EQ(direct_.Scalar("SELECT a FROM N WHERE a LIKE 'x%'"), "x\x1Ay");
    EXPECT_EQ(direct_.Scalar("SELECT a FROM N WHERE a = 'after'"), "after");
}

TEST_P(SqlScriptTest, ALogNamedLikeAnotherScriptsInOtherCaseKeepsThatLog) {
    WriteScript("korvel.sql", "CREATE TABLE K (a INT);\n");
    ASSERT_EQ(RunSqlScriptWith(nullptr, Path("korvel.sql").c_str(), Path("korvel.log").c_str()), 0);
    // The alteration script is usually missing; its log "Korvel.log" must not wipe the creation log.
    EXPECT_EQ(RunSqlScriptWith(nullptr, Path("alter_tables.sql").c_str(), Path("Korvel.log").c_str()), -1);
    EXPECT_EQ(Log("korvel.log"), "CREATE TABLE K (a INT);\nSuccess\n");
    WriteScript("alter_tables.sql", "ALTER TABLE K ADD b INT;\n");
    EXPECT_EQ(RunSqlScriptWith(nullptr, Path("alter_tables.sql").c_str(), Path("Korvel.log").c_str()), 0);
    std::string log = Log("korvel.log");
    EXPECT_EQ(log.substr(0, 31), "CREATE TABLE K (a INT);\nSuccess") << log;
    // A run under the very same name starts its log afresh.
    EXPECT_EQ(RunSqlScriptWith(nullptr, Path("korvel.sql").c_str(), Path("korvel.log").c_str()), 1);
    EXPECT_EQ(Log("korvel.log").substr(0, 24), "CREATE TABLE K (a INT);\n");
    EXPECT_NE(Log("korvel.log").find("Error Returned"), std::string::npos);
}

TEST_P(SqlScriptTest, WithoutAConnectionEveryStatementFailsAndIsLogged) {
    TSQLEnvironment empty;
    SqlEnvironment = &empty;
    WriteScript("s.sql", "SELECT 1;\nSELECT 2;\n");
    EXPECT_EQ(RunSqlScriptWith(nullptr, Path("s.sql").c_str(), Path("s.log").c_str()), 2);
    EXPECT_EQ(Log("s.log"), "SELECT 1;\nError Returned: No database connection has been made\n"
                            "SELECT 2;\nError Returned: No database connection has been made\n");
    SqlEnvironment = env_.get();
}

INSTANTIATE_TEST_SUITE_P(Db, SqlScriptTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
