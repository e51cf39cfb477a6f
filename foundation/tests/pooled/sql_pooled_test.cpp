// The program under a driver manager that pools connections whatever the program asks (unixODBC with
// "Pooling=Yes" in odbcinst.ini): a pooled connection that expired while it lay in the pool is closed
// inside the next connect, and under Wine with psqlODBC that close once left the driver manager's
// environment lock held, so the next diagnostic read waited for ever.  These tests run in a process of
// their own whose ODBC configuration pools with a one-second timeout (foundation/CMakeLists.txt), and let
// connections expire between operations as an idle desk does.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../sql_fixture.h"
#include "test_env.h"

namespace {

class SqlPooledTest : public SqlLayerTest {
protected:
    // A statement that fails on its own connection, so its diagnostic is read; then the connection closes.
    std::string FailOnce() {
        TSQLConnection c(SqlEnvironment, 1, DatabaseName);
        if (!c.Succeeded())
            return std::string("connect: ") + c.GetErrorMessage();
        TSQLStatement s(&c);
        if (s.ExecDirect("SELECT x FROM no_such_table_here") != -1)
            return "a query of a missing table succeeded";
        return std::string(s.GetErrorMessage()).empty() ? "no diagnostic read" : "";
    }
    // One operation on the record layer's kept connection, as a desk runs them.
    std::string OnKeptConnection() {
        TSQLConnection* c = TakeDatabaseConnection();
        std::string result;
        {
            TSQLStatement s(c);
            s.ExecDirect("SELECT 1");
            if (!s.Succeeded())
                result = std::string("kept connection: ") + s.GetErrorMessage();
        }
        ReturnDatabaseConnection(c);
        return result;
    }
};

TEST_P(SqlPooledTest, ConnectionsThatExpiredInThePoolNeverStopTheNextOperation) {
    ASSERT_NE(EnvValue("ODBCSYSINI").find("odbc-pooled"), std::string::npos)
        << "run by its ctest entry, under the pooling configuration";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(OnKeptConnection(), "");
        EXPECT_EQ(FailOnce(), "");
        EXPECT_EQ(Run("SELECT 1"), "");
        // Longer than the pool's timeout: what went back to the pool has expired by the next connect.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    }
    EXPECT_EQ(FailOnce(), "");
    EXPECT_EQ(OnKeptConnection(), "");
}

// An environment that goes (report.dll's at unload, one reset at a new login) while connections it made lie
// in the pool: they expire there, and the next connect of the program closes them.
TEST_P(SqlPooledTest, ConnectionsOfAnEnvironmentThatWentNeverStopTheNextOperation) {
    ASSERT_NE(EnvValue("ODBCSYSINI").find("odbc-pooled"), std::string::npos)
        << "run by its ctest entry, under the pooling configuration";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            TSQLEnvironment other;
            TSQLConnection start(&other);
            ASSERT_GE(start.DriverConnect(SqlEnvironment->GetCompletedConnectionString(), 1), 0)
                << start.GetErrorMessage();
            TSQLConnection second(&other, 1, "");
            TSQLStatement s(&second);
            EXPECT_EQ(s.ExecDirect("SELECT x FROM no_such_table_here"), -1);
        }
        TSQLEnvironment* program = SqlEnvironment;
        EXPECT_EQ(program->Reset(), 0) << program->GetErrorMessage();
        {
            TSQLConnection again(program);
            ASSERT_GE(again.DriverConnect(Db().ConnectionString().c_str(), 1), 0) << again.GetErrorMessage();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        EXPECT_EQ(FailOnce(), "");
        EXPECT_EQ(OnKeptConnection(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Db, SqlPooledTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
