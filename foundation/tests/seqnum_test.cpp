// Sequence numbers from table SEQNUM on each database.
#include <gtest/gtest.h>

#include "seam_recorders.h"
#include "seqnum.h"
#include "sql_fixture.h"

namespace {

class SeqNumTest : public SqlLayerTest {
protected:
    void SetUp() override {
        SqlLayerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(direct_.Exec("CREATE TABLE SEQNUM (TABLENAME VARCHAR(64), NEXTID INTEGER)"));
    }
    void TearDown() override {
        USE_FOR_UPDATE_CLAUSE = 0;
        SqlLayerTest::TearDown();
    }
    std::string NextId(const char* name) {
        return direct_.Scalar(std::string("SELECT NEXTID FROM SEQNUM WHERE TABLENAME='") + name + "'");
    }
};

TEST_P(SeqNumTest, FirstCallsAndStoredValuesBelowOne) {
    EXPECT_EQ(NextSequenceNumber("Orders"), 1);
    EXPECT_EQ(NextId("Orders"), "2");
    EXPECT_EQ(NextSequenceNumber("Orders"), 2);
    EXPECT_EQ(NextId("Orders"), "3");
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM SEQNUM"), "1");

    ASSERT_TRUE(direct_.Exec("INSERT INTO SEQNUM VALUES ('Zero', 0)"));
    ASSERT_TRUE(direct_.Exec("INSERT INTO SEQNUM VALUES ('Negative', -5)"));
    ASSERT_TRUE(direct_.Exec("INSERT INTO SEQNUM VALUES ('Ten', 10)"));
    EXPECT_EQ(NextSequenceNumber("Zero"), 1);
    EXPECT_EQ(NextId("Zero"), "2");
    EXPECT_EQ(NextSequenceNumber("Negative"), 1);
    EXPECT_EQ(NextId("Negative"), "2");
    EXPECT_EQ(NextSequenceNumber("Ten"), 10);
    EXPECT_EQ(NextId("Ten"), "11");
}

TEST_P(SeqNumTest, NamesWithQuotesAndTheLockingClause) {
    const std::string read = "SELECT NEXTID FROM SEQNUM WHERE TABLENAME='O''Brien'";
    StatementRecorder sent;
    EXPECT_EQ(NextSequenceNumber("O'Brien"), 1);
    EXPECT_EQ(NextSequenceNumber("O'Brien"), 2);
    EXPECT_EQ(NextId("O''Brien"), "3");
    // The first call inserts the row; the second reads it, without the lock clause while the switch is off.
    EXPECT_EQ(sent.Starting("SELECT NEXTID"), std::vector<std::string>{read});
    sent.Clear();
    USE_FOR_UPDATE_CLAUSE = 1;
    EXPECT_EQ(NextSequenceNumber("O'Brien"), 3);
    EXPECT_EQ(sent.Starting("SELECT NEXTID"), std::vector<std::string>{read + " FOR UPDATE OF NEXTID"});
}

TEST_P(SeqNumTest, FailuresGiveMinusOne) {
    ASSERT_TRUE(direct_.Exec("DROP TABLE SEQNUM"));
    EXPECT_EQ(NextSequenceNumber("Orders"), -1);
    SqlEnvironment = nullptr; // before the shell made its environment
    EXPECT_EQ(NextSequenceNumber("Orders"), -1);
    TSQLEnvironment empty; // nothing to reconnect with
    SqlEnvironment = &empty;
    EXPECT_EQ(NextSequenceNumber("Orders"), -1);
    SqlEnvironment = env_.get();
}

INSTANTIATE_TEST_SUITE_P(Db, SeqNumTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
