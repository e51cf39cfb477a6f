// Connections: reconnecting from the environment's remembered string, the database switch, and what a
// failed connect or switch does to the statements of the operation.
#include <gtest/gtest.h>

#include <cstring>

#include "sql_fixture.h"
#include "sqltypenames.h"
#include "test_env.h"

namespace {

class SqlConnectionTest : public SqlLayerTest {
protected:
    // The database named in the test run's connection string.
    static std::string PgDatabase() {
        std::string conn = EnvValue("KORVEL_PG_CONN");
        size_t at = conn.find("DATABASE=");
        if (at == std::string::npos)
            return {};
        size_t end = conn.find(';', at);
        return conn.substr(at + 9, end - at - 9);
    }
};

TEST_P(SqlConnectionTest, ConnectionsLearnTheirSystem) {
    TSQLConnection c(SqlEnvironment, 1, DatabaseName);
    ASSERT_TRUE(c.Succeeded()) << c.GetErrorMessage();
    EXPECT_EQ(c.GetDialect(), Pg() ? TSqlDialect::Postgres : TSqlDialect::Sqlite) << c.GetDbmsName();
    EXPECT_NE(std::string(SqlEnvironment->GetCompletedConnectionString()), "");
}

TEST_P(SqlConnectionTest, AFailedConnectKeepsTheRememberedStringForLaterOperations) {
    std::string remembered = SqlEnvironment->GetCompletedConnectionString();
    {
        TSQLConnection bad(SqlEnvironment);
        EXPECT_EQ(bad.DriverConnect("DRIVER={No Such Driver};DATABASE=x;", 0), -1);
        EXPECT_NE(std::string(bad.GetErrorMessage()), "");
    } // destroyed after a failed connect: its disconnect failure is ignored
    EXPECT_EQ(std::string(SqlEnvironment->GetCompletedConnectionString()), remembered);
    EXPECT_EQ(Run("SELECT 1"), "") << "later operations still connect";
}

TEST_P(SqlConnectionTest, StatementsOnAConnectionThatFailedCarryItsDiagnostic) {
    TSQLEnvironment fresh; // nothing remembered yet
    TSQLConnection c(&fresh, 1, "");
    EXPECT_FALSE(c.Succeeded());
    EXPECT_TRUE(c.SetupFailed());
    TSQLStatement s(&c);
    EXPECT_EQ(s.ExecDirect("SELECT 1"), -1);
    EXPECT_STREQ(s.GetErrorMessage(), "No database connection has been made");
    EXPECT_EQ(s.Prepare("SELECT 1"), -1);
    EXPECT_EQ(s.Execute(), -1);
}

TEST_P(SqlConnectionTest, WithoutAnEnvironmentStatementsFailWithAReason) {
    TSQLConnection c(nullptr, 1, "korvel");
    EXPECT_TRUE(c.SetupFailed());
    TSQLStatement s(&c);
    EXPECT_EQ(s.ExecDirect("SELECT 1"), -1);
    EXPECT_STREQ(s.GetErrorMessage(), "No database connection has been made");
    EXPECT_EQ(s.Fetch(), -2);
}

TEST_P(SqlConnectionTest, TheDatabaseSwitchRunsOnTheConfiguredDatabaseOrFailsTheOperation) {
    // The configured name, in another letter case, is the connection's own database.
    std::string own = Pg() ? PgDatabase() : "korvel";
    for (char& ch : own)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::strcpy(DatabaseName, own.c_str());
    EXPECT_EQ(Run("SELECT 1"), "");

    std::strcpy(DatabaseName, "no_such_db");
    std::string message = Run("SELECT 1");
    if (Pg()) {
        // A database that is not this connection's fails the operation with the reason.
        EXPECT_NE(message.find("no_such_db"), std::string::npos) << message;
        TSQLConnection c(SqlEnvironment, 1, DatabaseName);
        EXPECT_TRUE(c.SetupFailed());
        EXPECT_STREQ(c.GetSqlState(), "3D000");
        // However the name is spelled, it is only ever compared.
        std::strcpy(DatabaseName, "x$korvel_use$; END IF; END$korvel_use$; --");
        TSQLConnection odd(SqlEnvironment, 1, DatabaseName);
        EXPECT_STREQ(odd.GetSqlState(), "3D000") << odd.GetErrorMessage();
    } else {
        EXPECT_EQ(message, "") << "SQLite's database is the connection's file";
    }
    DatabaseName[0] = '\0';
    EXPECT_EQ(Run("SELECT 1"), "") << "an empty name switches nothing";
}

// The operations of the layer that the program itself does not call yet.
TEST_P(SqlConnectionTest, OlderDiagnosticsAndEmptyingTheMessage) {
    TSQLConnection c(SqlEnvironment, 1, DatabaseName);
    TSQLStatement s(&c);
    EXPECT_EQ(s.ExecDirect("SELECT * FROM no_such_table"), -1);
    std::string state = s.GetSqlState(), message = s.GetErrorMessage();
    ASSERT_NE(message, "");
    EXPECT_EQ(s.ClearMessage(), 0);
    EXPECT_STREQ(s.GetErrorMessage(), "");
    EXPECT_EQ(s.GetSqlState(), state); // only the message goes
    // SQLError hands out the same first record, then reports that none is left.
    EXPECT_EQ(s.ReadErrorOldWay(2), 0);
    EXPECT_EQ(std::string(s.GetSqlState()), state);
    EXPECT_EQ(std::string(s.GetErrorMessage()), message);
    EXPECT_EQ(s.ReadErrorOldWay(2), 100);
    EXPECT_STREQ(s.GetErrorMessage(), "");
    // A connection and an environment without a pending diagnostic report none.
    EXPECT_EQ(c.ReadErrorOldWay(1), 100);
    EXPECT_EQ(SqlEnvironment->ReadErrorOldWay(0), 100);
}

TEST_P(SqlConnectionTest, EnvironmentResetAndReattachedConnectionsAndStatements) {
    std::string completed = SqlEnvironment->GetCompletedConnectionString();
    TSQLEnvironment other;
    TSQLConnection c(SqlEnvironment, 1, DatabaseName);
    ASSERT_TRUE(c.IsConnected());
    TSQLConnection second(&other);
    ASSERT_GE(second.DriverConnect(completed.c_str(), 1), 0) << second.GetErrorMessage();
    {
        TSQLStatement s(&c);
        ASSERT_GE(s.ExecDirect("SELECT 1 AS one"), 0) << s.GetErrorMessage();
        ASSERT_NE(s.GetColumns(), nullptr);
        s.EmptyColumns();
        EXPECT_EQ(s.GetColumns(), nullptr);
        s.CloseCursor();
        // The statement moves to a connection of another environment, without its parameters.
        s.BindParam(0, SqlTypeInteger, 0, 0, "7");
        EXPECT_GE(s.Reattach(&second), 0);
        EXPECT_EQ(s.GetConnection(), &second);
        EXPECT_EQ(s.ExecDirect("SELECT 2 AS two"), 0) << s.GetErrorMessage();
        ASSERT_EQ(s.Fetch(), 0);
        EXPECT_EQ(s.GetLong(0), 2);
    }
    // The connection moves too: disconnected, then free to connect in its new environment.
    EXPECT_GE(c.Reattach(&other), 0);
    EXPECT_EQ(c.GetEnvironment(), &other);
    EXPECT_FALSE(c.IsConnected());
    ASSERT_GE(c.DriverConnect(completed.c_str(), 1), 0) << c.GetErrorMessage();
    c.Reattach(SqlEnvironment);
    second.Reattach(SqlEnvironment);

    // A reset forgets the remembered string: a reconnecting connection has nothing to connect with.
    EXPECT_NE(std::string(other.GetCompletedConnectionString()), "");
    EXPECT_GE(other.Reset(), 0);
    EXPECT_STREQ(other.GetCompletedConnectionString(), "");
    TSQLConnection again(&other, 1);
    EXPECT_FALSE(again.IsConnected());
    TSQLConnection fresh(&other);
    EXPECT_GE(fresh.DriverConnect(completed.c_str(), 1), 0) << fresh.GetErrorMessage();
}

INSTANTIATE_TEST_SUITE_P(Db, SqlConnectionTest, KorvelDatabases(), KorvelDatabaseName);

TEST(SqlDisplaySize, SizesByType) {
    struct {
        int type, precision, scale, size;
    } rows[] = {{SqlTypeVarchar, 30, 0, 30},   {SqlTypeNumeric, 10, 2, 13},
                {SqlTypeDecimal, 8, 0, 10},    {SqlTypeInteger, 10, 0, 11},
                {SqlTypeSmallInt, 5, 0, 6},    {SqlTypeFloat, 15, 0, 22},
                {SqlTypeReal, 7, 0, 13},       {SqlTypeDate, 10, 0, 10},
                {SqlTypeTime, 8, 0, 8},        {SqlTypeTimestamp, 19, 0, 19},
                {SqlTypeTimestamp, 23, 3, 23}, {SqlTypeBit, 1, 0, 1},
                {SqlTypeTinyInt, 3, 0, 4},     {-1, 10, 0, -1}};
    for (const auto& r : rows)
        EXPECT_EQ(SqlDisplaySize(r.type, r.precision, r.scale), r.size) << r.type;
}

} // namespace
