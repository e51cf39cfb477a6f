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

// A row that holds the last number handed out: the draw gives the value plus 1 and leaves it there.
TEST_P(SeqNumTest, RowsHoldingTheLastNumberHandedOut) {
    const char* const runs = "PRODUCTION ITEM RUN NO";
    EXPECT_EQ(PeekSequenceNumber(runs, TSequenceRow::HoldsLast), 1);
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM SEQNUM"), "0");
    EXPECT_EQ(NextSequenceNumber(runs, TSequenceRow::HoldsLast), 1);
    EXPECT_EQ(NextId(runs), "1");
    ASSERT_TRUE(direct_.Exec("UPDATE SEQNUM SET NEXTID=57"));
    EXPECT_EQ(PeekSequenceNumber(runs, TSequenceRow::HoldsLast), 58);
    EXPECT_EQ(NextSequenceNumber(runs, TSequenceRow::HoldsLast), 58);
    EXPECT_EQ(NextId(runs), "58");
    EXPECT_EQ(PeekSequenceNumber(runs, TSequenceRow::HoldsNext), 58);

    struct Case {
        const char* stored;
        int drawn;
    };
    for (const Case& c : {Case{"0", 1}, Case{"-3", 1}, Case{"NULL", 1}}) {
        ASSERT_TRUE(direct_.Exec("DELETE FROM SEQNUM"));
        ASSERT_TRUE(direct_.Exec(std::string("INSERT INTO SEQNUM VALUES ('Runs', ") + c.stored + ")"));
        EXPECT_EQ(PeekSequenceNumber("Runs", TSequenceRow::HoldsLast), c.drawn) << c.stored;
        EXPECT_EQ(NextSequenceNumber("Runs", TSequenceRow::HoldsLast), c.drawn) << c.stored;
        // The row is advanced in place, never joined by a second one.
        EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM SEQNUM"), "1") << c.stored;
        EXPECT_EQ(NextId("Runs"), std::to_string(c.drawn)) << c.stored;
    }
    ASSERT_TRUE(direct_.Exec("DROP TABLE SEQNUM"));
    EXPECT_EQ(PeekSequenceNumber(runs, TSequenceRow::HoldsLast), -1);
    EXPECT_EQ(NextSequenceNumber(runs, TSequenceRow::HoldsLast), -1);
}

// The last number of the 32-bit range is handed out once; after it neither a peek nor a draw wraps round
// to a number handed out before, and the row stays where it is.
TEST_P(SeqNumTest, TheEndOfTheRangeHandsOutNothingMore) {
    const char* const runs = "PRODUCTION ITEM RUN NO";
    ASSERT_TRUE(direct_.Exec("INSERT INTO SEQNUM VALUES ('PRODUCTION ITEM RUN NO', 2147483646)"));
    ASSERT_TRUE(direct_.Exec("INSERT INTO SEQNUM VALUES ('Orders', 2147483647)"));
    EXPECT_EQ(PeekSequenceNumber(runs, TSequenceRow::HoldsLast), 2147483647);
    EXPECT_EQ(NextSequenceNumber(runs, TSequenceRow::HoldsLast), 2147483647);
    EXPECT_EQ(NextId(runs), "2147483647");
    EXPECT_EQ(PeekSequenceNumber(runs, TSequenceRow::HoldsLast), -1);
    EXPECT_EQ(NextSequenceNumber(runs, TSequenceRow::HoldsLast), -1);
    EXPECT_EQ(NextId(runs), "2147483647");
    // A row holding the next number cannot move past the range to hand out its last value.
    EXPECT_EQ(PeekSequenceNumber("Orders", TSequenceRow::HoldsNext), -1);
    EXPECT_EQ(NextSequenceNumber("Orders"), -1);
    EXPECT_EQ(NextId("Orders"), "2147483647");
    ASSERT_TRUE(direct_.Exec("UPDATE SEQNUM SET NEXTID=2147483646 WHERE TABLENAME='Orders'"));
    EXPECT_EQ(PeekSequenceNumber("Orders", TSequenceRow::HoldsNext), 2147483646);
    EXPECT_EQ(NextSequenceNumber("Orders"), 2147483646);
    EXPECT_EQ(NextId("Orders"), "2147483647");
}

TEST_P(SeqNumTest, NamesWithQuotesAndTheLockingClause) {
    const std::string read = "SELECT NEXTID FROM SEQNUM WHERE TABLENAME='O''Brien'";
    StatementRecorder sent;
    EXPECT_EQ(NextSequenceNumber("O'Brien"), 1);
    EXPECT_EQ(NextSequenceNumber("O'Brien"), 2);
    EXPECT_EQ(NextId("O''Brien"), "3");
    if (Pg()) {
        // The row, once there, is advanced and read back by one statement inside the transaction.
        EXPECT_TRUE(sent.Starting("SELECT NEXTID").empty());
        std::vector<std::string> updates = sent.Starting("update seqnum");
        ASSERT_EQ(updates.size(), 3u); // the first call's two (the second under the table lock), the second's
        EXPECT_NE(updates.back().find("where tablename='O''Brien' returning nextid"), std::string::npos);
        return;
    }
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
