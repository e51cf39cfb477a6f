// The SQL layer's fault seam: the armed call alone fails, as a driver failure with the chosen SQLSTATE,
// and only calls that do work are counted.
#include <gtest/gtest.h>

#include <string>

#include "sql_fixture.h"
#include "sqlfault.h"

namespace {

class SqlFault : public SqlLayerTest {
protected:
    void TearDown() override {
        SqlFaultDisarm();
        SqlLayerTest::TearDown();
    }
};

TEST_P(SqlFault, TheArmedCallFailsWithItsStateAndTheNextOnesWork) {
    ASSERT_TRUE(direct_.Exec("CREATE TABLE T (A INTEGER)"));
    TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
    ASSERT_EQ(connection.GetReturnCode(), 0) << connection.GetErrorMessage();
    TSQLStatement statement(&connection);

    // The next call (the INSERT) fails without reaching the driver, with the state and message chosen.
    SqlFaultArm(1, "40001");
    EXPECT_LT(statement.ExecDirect("INSERT INTO T (A) VALUES (1)"), 0);
    EXPECT_TRUE(SqlFaultFired());
    EXPECT_STREQ(statement.GetSqlState(), "40001");
    EXPECT_STREQ(statement.GetErrorMessage(), "Injected fault");
    EXPECT_EQ(SqlFaultCall(),
              std::string("SQLExecDirectW(SqlH(Handle), SqlW(wide), static_cast<SQLINTEGER>(wide.size()))"));
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM T"), "0");

    // The same statement works again at once; the armed count goes on without failing anything more.
    EXPECT_GE(statement.ExecDirect("INSERT INTO T (A) VALUES (2)"), 0) << statement.GetErrorMessage();
    EXPECT_GT(SqlFaultCalls(), 1);
    EXPECT_EQ(direct_.Scalar("SELECT A FROM T"), "2");

    // A fetch, armed after the statement was sent and its columns described.
    ASSERT_GE(statement.ExecDirect("SELECT A FROM T"), 0);
    SqlFaultArm(1, "HYT00");
    EXPECT_LT(statement.Fetch(), 0);
    EXPECT_STREQ(statement.GetSqlState(), "HYT00");
    statement.CloseCursor(); // on the way out: neither counted nor failed
    EXPECT_EQ(SqlFaultCalls(), 1);

    // Disarmed, nothing fails and nothing is counted.
    SqlFaultDisarm();
    EXPECT_FALSE(SqlFaultFired());
    EXPECT_GE(statement.ExecDirect("SELECT A FROM T"), 0);
    EXPECT_EQ(statement.Fetch(), 0);
    statement.CloseCursor();
}

INSTANTIATE_TEST_SUITE_P(Db, SqlFault, KorvelDatabases(), KorvelDatabaseName);

} // namespace
