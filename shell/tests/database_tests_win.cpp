// The start-up's database step on both systems: a database that is there opens without a question, a
// missing one is offered for creation.
#include <gtest/gtest.h>

#include <string>

#include "appglobals.h"
#include "seam_recorders.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "startup.h"
#include "test_db.h"

namespace {

class ConfiguredDatabase : public DatabaseTest {
protected:
    void TearDown() override {
        delete SqlEnvironment;
        SqlEnvironment = nullptr;
        DatabaseName[0] = '\0';
        DatabaseTest::TearDown();
    }
    void Run(const char* sql) {
        TSQLConnection connection(SqlEnvironment, 1);
        TSQLStatement statement(&connection);
        ASSERT_LE(statement.ExecDirect(sql), 1) << sql << ": " << statement.GetErrorMessage();
    }
    // The database the fixture's connection string names (PostgreSQL), or any name (SQLite: the file is
    // the connection's).
    std::string NamedDatabase() {
        const std::string& text = Db().ConnectionString();
        size_t at = text.find("DATABASE=");
        return at == std::string::npos ? "mill.db" : text.substr(at + 9, text.find(';', at) - at - 9);
    }
};

TEST_P(ConfiguredDatabase, AnExistingDatabaseOpensAndAMissingOneIsOffered) {
    KORVEL_REQUIRE_DB(GetParam());
    ASSERT_TRUE(Db().Ready()) << Db().Error();
    SqlEnvironment = new TSQLEnvironment();
    TSQLConnection first(SqlEnvironment);
    ASSERT_LE(first.DriverConnect(Db().ConnectionString().c_str(), 1), 1) << first.GetErrorMessage();
    Run("CREATE TABLE STARTUP_PROBE (A INTEGER)");
    lstrcpynA(DatabaseName, NamedDatabase().c_str(), sizeof(DatabaseName));
    {
        ScriptedMessageBoxes boxes(IDNO);
        EXPECT_EQ(OpenConfiguredDatabase(), 1);
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    }
    // Missing: on SQLite a file without tables (the driver made it), on PostgreSQL another database.
    if (GetParam() == TestDbKind::Sqlite)
        Run("DROP TABLE STARTUP_PROBE");
    else
        lstrcpynA(DatabaseName, "korvel_no_such_db", sizeof(DatabaseName));
    ScriptedMessageBoxes boxes(IDNO);
    EXPECT_EQ(OpenConfiguredDatabase(), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "No database found");
}

INSTANTIATE_TEST_SUITE_P(Db, ConfiguredDatabase, KorvelDatabases(), KorvelDatabaseName);

} // namespace
