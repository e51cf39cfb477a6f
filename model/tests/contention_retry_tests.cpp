// A record operation that loses only to another program (a deadlock, a serialization failure) is rolled
// back and run again by the record layer, unseen by the user; any other failure reaches the user at once.
// The loss is made with the SQL layer's fault seam: the N-th ODBC call of the operation fails with the
// SQLSTATE a deadlock gives, for every N the operation reaches.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbrecord.h"
#include "errstatus.h"
#include "parentcounter.h"
#include "record_db_fixture.h"
#include "recordfactory.h"
#include "recordtx.h"
#include "seam_recorders.h"
#include "sqlconnection.h"
#include "sqlfault.h"
#include "sqlstatement.h"

namespace {

using Strings = std::vector<std::string>;

using Arm = std::function<void()>;

struct TOperation {
    const char* name;
    // Reads what the operation needs, calls `arm` just before the operation itself, runs it: 0, or the
    // record's status.
    std::function<int(const Arm& arm)> run;
};

const std::vector<TOperation>& Operations() {
    static const std::vector<TOperation> operations = {
        {"a new line, with both parents' totals",
         [](const Arm& arm) {
             std::unique_ptr<TDBRecord> line(CreateDBRecord("ORDER_LINE"));
             line->SetValue("ORDER_NO", "A1");
             line->SetValue("LINE_NO", "3");
             line->SetValue("PRODUCT", "P2");
             line->SetValue("AMOUNT", "7");
             arm();
             line->Insert(1);
             return line->GetStatus();
         }},
        {"a changed amount",
         [](const Arm& arm) {
             std::unique_ptr<TDBRecord> line(CreateDBRecord("ORDER_LINE"));
             line->SetValue("ORDER_NO", "A1");
             line->SetValue("LINE_NO", "1");
             line->Read();
             if (line->GetStatus() != 0)
                 return line->GetStatus();
             line->SetValue("AMOUNT", "12");
             arm();
             line->Update(0, 1);
             return line->GetStatus();
         }},
        {"an order deleted with its lines and deliveries",
         [](const Arm& arm) {
             std::unique_ptr<TDBRecord> order(CreateDBRecord("ORDERS"));
             order->SetValue("ORDER_NO", "A1");
             order->Read();
             if (order->GetStatus() != 0)
                 return order->GetStatus();
             arm();
             order->Delete(1);
             return order->GetStatus();
         }},
        {"a parent counter drawn",
         [](const Arm& arm) {
             std::unique_ptr<TDBRecord> line(CreateDBRecord("ORDER_LINE"));
             line->SetValue("ORDER_NO", "A1");
             arm();
             return NextParentCounter(line.get(), "ORDERS", "LINE_COUNT") == 5 ? 0 : -1;
         }},
    };
    return operations;
}

class ContentionRetry : public RecordDbTest {
protected:
    void TearDown() override {
        SqlFaultDisarm();
        RecordDbTest::TearDown();
    }

    void Fill() {
        for (const char* table : {"DELIVERY", "ORDER_LINE", "ORDERS", "PRODUCT"})
            Exec(std::string("DELETE FROM ") + table);
        Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER, TOTAL, LINE_COUNT) VALUES ('A1', 'Acme', 15, 4)");
        Exec("INSERT INTO PRODUCT (CODE, NAME, ORDERED) VALUES ('P1', 'Pellets', 10), ('P2', 'Mash', 5)");
        Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO, PRODUCT, AMOUNT) VALUES ('A1', 1, 'P1', 10), "
             "('A1', 2, 'P2', 5)");
        Exec(
            "INSERT INTO DELIVERY (ORDER_NO, LINE_NO, DELIVERY_DATE, QTY) VALUES ('A1', 1, '2026-03-01', 3)");
    }

    Strings Snapshot() {
        Strings all;
        for (const char* query :
             {"SELECT * FROM ORDERS ORDER BY ORDER_NO", "SELECT * FROM ORDER_LINE ORDER BY ORDER_NO, LINE_NO",
              "SELECT * FROM DELIVERY ORDER BY ORDER_NO, LINE_NO", "SELECT * FROM PRODUCT ORDER BY CODE"}) {
            Strings rows = Rows(query);
            all.push_back(query);
            all.insert(all.end(), rows.begin(), rows.end());
        }
        return all;
    }
};

// Every call of each operation in turn fails once as a deadlock: the operation is run again and ends as
// a run without the failure does, the pause before it is asked of the seam (the test waits none), and
// the user is shown nothing: no box, no record message, the errors list's SQL line as it was.
TEST_P(ContentionRetry, AnOperationThatLostToADeadlockIsRunAgainUnseen) {
    for (const TOperation& operation : Operations()) {
        SCOPED_TRACE(operation.name);
        Fill();
        ASSERT_EQ(operation.run([] {}), 0) << RecordErrorStatus.GetMessage();
        Strings after = Snapshot();
        int retried = 0;
        bool reachedEnd = false;
        for (long n = 1; n < 400 && !HasFailure(); ++n) {
            Fill();
            SqlErrorStatus.SetText(999, "an earlier message");
            ScriptedMessageBoxes boxes;
            PauseRecorder pauses;
            unsigned long retries = ContentionRetries();
            int status = operation.run([n] { SqlFaultArm(n, "40P01"); });
            bool fired = SqlFaultFired();
            std::string call = SqlFaultCall();
            SqlFaultDisarm();
            // A lost statement or commit is run again; a call around them (a connect, the question
            // for the database's name) may fail the attempt otherwise, and that failure stands.
            bool statement = call.find("SQLExecute") != std::string::npos ||
                             call.find("SQLExecDirect") != std::string::npos ||
                             call.find("SQLEndTran") != std::string::npos;
            if (fired && !statement)
                continue;
            EXPECT_EQ(status, 0) << "call " << n << " " << call << ": " << RecordErrorStatus.GetMessage();
            EXPECT_EQ(Snapshot(), after) << "call " << n;
            EXPECT_TRUE(RecordErrorStatus.IsClear()) << RecordErrorStatus.GetMessage();
            // A failure the operation rides over (the re-read of a stored parent's totals, whose cells
            // then show "?") is not run again, and the errors list keeps its line.
            if (!fired || ContentionRetries() != retries) {
                EXPECT_STREQ(SqlErrorStatus.GetMessage(), "an earlier message")
                    << "call " << n << " " << call;
            }
            EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
            EXPECT_LE(ContentionRetries() - retries, 1u);
            EXPECT_EQ(pauses.Asked().size(), ContentionRetries() - retries);
            retried += static_cast<int>(ContentionRetries() - retries);
            if (!fired) {
                reachedEnd = true;
                break;
            }
        }
        EXPECT_TRUE(reachedEnd);
        // Most calls are statements whose failure fails the attempt (some, such as the switch back to
        // autocommit after the commit, come after the outcome is settled); the shortest operation, the
        // counter, has a write, a read (on PostgreSQL the write's own) and the commit.
        EXPECT_GE(retried, Pg() ? 2 : 3);
    }
    SqlErrorStatus.Clear();
}

// Any other failure is the user's at once and changes nothing; so is a
// deadlock inside a unit the caller holds (the caller's earlier work went with the rollback).
TEST_P(ContentionRetry, OtherFailuresAndFailuresInsideAUnitAreNotRunAgain) {
    for (const TOperation& operation : Operations()) {
        SCOPED_TRACE(operation.name);
        int failed = 0;
        for (long n = 1; n < 400 && !HasFailure(); ++n) {
            for (const char* state : {"HY000", "40P01"}) {
                bool inUnit = std::string(state) == "40P01";
                Fill();
                Strings before = Snapshot();
                PauseRecorder pauses;
                unsigned long retries = ContentionRetries();
                int status = 0;
                bool fired = false;
                {
                    std::unique_ptr<TRecordTransaction> unit(inUnit ? new TRecordTransaction() : nullptr);
                    status = operation.run([n, state] { SqlFaultArm(n, state); });
                    fired = SqlFaultFired();
                    SqlFaultDisarm();
                }
                EXPECT_EQ(ContentionRetries(), retries) << state << " at call " << n;
                EXPECT_TRUE(pauses.Asked().empty());
                if (!fired) {
                    n = 1000;
                    break;
                }
                if (status != 0) {
                    ++failed;
                    EXPECT_EQ(Snapshot(), before) << state << " at call " << n;
                }
            }
        }
        EXPECT_GT(failed, 3);
    }
    SqlErrorStatus.Clear();
}

// A loss that comes back every time: the attempts stop after the limit, each after a pause, and the last
// failure stands with the database's message.
TEST_P(ContentionRetry, ALossThatKeepsComingBackStopsAfterAFewAttempts) {
    PauseRecorder pauses;
    int attempts = 0;
    TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
    std::string message;
    unsigned long retries = ContentionRetries();
    RunRetryingContention(
        [&] {
            ++attempts;
            TSQLStatement statement(&connection);
            SqlFaultArm(1, "40001");
            statement.ExecDirect("SELECT 1");
            SqlFaultDisarm();
            message = statement.GetErrorMessage();
        },
        [] { return true; }, [] {});
    EXPECT_EQ(attempts, 1 + CONTENTION_RETRY_LIMIT);
    EXPECT_EQ(pauses.Asked().size(), static_cast<size_t>(CONTENTION_RETRY_LIMIT));
    EXPECT_EQ(ContentionRetries() - retries, static_cast<unsigned long>(CONTENTION_RETRY_LIMIT));
    EXPECT_EQ(message, "Injected fault");
    // Each pause is short, and a later one may be longer than the first.
    for (unsigned pause : pauses.Asked())
        EXPECT_LE(pause, 200u);
}

// A lost attempt whose rollback fails too: what it wrote may still be pending on its connection, so it is
// not run again (that could write it twice), and the connection goes without committing it (turning
// autocommit back on would).
TEST_P(ContentionRetry, AnAttemptWhoseRollbackFailedIsNotRunAgainNorCommitted) {
    Fill();
    Strings before = Snapshot();
    PauseRecorder pauses;
    int attempts = 0;
    RunRetryingContention(
        [&] {
            ++attempts;
            TRecordTransaction transaction;
            TSQLStatement insert(transaction.Connection());
            insert.ExecDirect(
                "INSERT INTO ORDERS (ORDER_NO, CUSTOMER, TOTAL, LINE_COUNT) VALUES ('B9', 'Bolt', 0, 0)");
            ASSERT_TRUE(insert.Succeeded()) << insert.GetErrorMessage();
            SqlFaultArm(1, "40001");
            transaction.Rollback();
            EXPECT_TRUE(SqlFaultFired());
            SqlFaultDisarm();
        },
        [] { return true; }, [] {});
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(pauses.Asked().empty());
    EXPECT_EQ(Snapshot(), before);
    SqlErrorStatus.Clear();
}

INSTANTIATE_TEST_SUITE_P(Db, ContentionRetry, KorvelDatabases(), KorvelDatabaseName);

} // namespace
