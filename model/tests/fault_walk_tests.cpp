// Every record operation against a database that fails at any one of its ODBC calls: the N-th call is made
// to fail (N = 1, 2, ... until the operation runs without reaching it), and each time the operation must
// report the failure and leave every row as it was.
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
#include "seam_recorders.h"
#include "seqnum.h"
#include "sqlfault.h"

namespace {

using Strings = std::vector<std::string>;

std::unique_ptr<TDBRecord> ReadOrder() {
    std::unique_ptr<TDBRecord> order(CreateDBRecord("ORDERS"));
    order->SetValue("ORDER_NO", "A1");
    order->Read();
    return order;
}

class FaultWalk : public RecordDbTest {
protected:
    void SetUp() override {
        RecordDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Exec("CREATE TABLE SEQNUM (TABLENAME VARCHAR(64), NEXTID INTEGER)");
    }
    void TearDown() override {
        SqlFaultDisarm();
        RecordDbTest::TearDown();
    }

    // A serialization failure has the operation run again after a pause: the walk waits none.
    PauseRecorder pauses_;

    // The rows every walk starts from: an order with two lines, each with a delivery, and two products.
    void Fill() {
        for (const char* table : {"DELIVERY", "ORDER_LINE", "ORDERS", "PRODUCT", "SEQNUM"})
            Exec(std::string("DELETE FROM ") + table);
        Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER, TOTAL, LINE_COUNT) VALUES ('A1', 'Acme', 15, 4)");
        Exec("INSERT INTO PRODUCT (CODE, NAME, ORDERED) VALUES ('P1', 'Pellets', 15), ('P2', 'Mash', 0)");
        Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO, PRODUCT, AMOUNT) VALUES ('A1', 1, 'P1', 10), "
             "('A1', 2, 'P1', 5)");
        Exec(
            "INSERT INTO DELIVERY (ORDER_NO, LINE_NO, DELIVERY_DATE, QTY) VALUES ('A1', 1, '2026-03-01', 3), "
            "('A1', 2, '2026-03-02', 4)");
        Exec("INSERT INTO SEQNUM (TABLENAME, NEXTID) VALUES ('Orders', 7)");
    }

    // Every table the operations touch, in a fixed order.
    Strings Snapshot() {
        Strings all;
        for (const char* query :
             {"SELECT * FROM ORDERS ORDER BY ORDER_NO", "SELECT * FROM ORDER_LINE ORDER BY ORDER_NO, LINE_NO",
              "SELECT * FROM DELIVERY ORDER BY ORDER_NO, LINE_NO", "SELECT * FROM PRODUCT ORDER BY CODE",
              "SELECT * FROM SEQNUM ORDER BY TABLENAME"}) {
            Strings rows = Rows(query);
            all.push_back(query);
            all.insert(all.end(), rows.begin(), rows.end());
        }
        return all;
    }

    // Runs `operation` (it returns 0 for success, else its status) once without a fault to learn what
    // success leaves, then from the same rows with the N-th ODBC call failing for N = 1, 2, ... until a run
    // no longer reaches the armed call.  A run whose call failed must report a failure with every row as
    // before, or (where the layer has a sound way round the failure, as the SQL Server dialect when the
    // DBMS cannot be named) succeed with the rows of the run without a fault.  Returns the number of calls.
    long Walk(const std::function<int()>& operation) {
        Fill();
        Strings before = Snapshot();
        EXPECT_EQ(operation(), 0) << RecordErrorStatus.GetMessage();
        Strings after = Snapshot();
        EXPECT_NE(after, before);
        for (long n = 1; n < 1000 && !HasFailure(); ++n) {
            Fill();
            Prepared();
            SqlFaultArm(n, "40001");
            int status = operation();
            bool fired = SqlFaultFired();
            std::string call = SqlFaultCall();
            SqlFaultDisarm();
            std::string trail;
            for (const std::string& statement : Prepared())
                trail += "\n  " + statement;
            if (!fired) {
                EXPECT_EQ(status, 0) << "the run without a fault failed: " << RecordErrorStatus.GetMessage();
                EXPECT_EQ(Snapshot(), after);
                return n - 1;
            }
            if (status != 0)
                EXPECT_EQ(Snapshot(), before)
                    << "rows changed although call " << n << " (" << call << ") failed; prepared:" << trail;
            else
                EXPECT_EQ(Snapshot(), after)
                    << "call " << n << " (" << call
                    << ") failed, yet the operation reported success; prepared:" << trail;
        }
        if (!HasFailure())
            ADD_FAILURE() << "the operation never ran to its end";
        return 0;
    }
};

// Each operation reaches the database more than once, so every walk goes past its first step.

// A new line: the parent checks, the INSERT and the refresh of both parents' sums.
TEST_P(FaultWalk, Insert) {
    EXPECT_GT(Walk([] {
                  std::unique_ptr<TDBRecord> line(CreateDBRecord("ORDER_LINE"));
                  line->SetValue("ORDER_NO", "A1");
                  line->SetValue("LINE_NO", "3");
                  line->SetValue("PRODUCT", "P2");
                  line->SetValue("AMOUNT", "7");
                  line->Insert(1);
                  return line->GetStatus();
              }),
              1);
}

// A changed order number carried to the lines and their deliveries.
TEST_P(FaultWalk, KeyCascade) {
    EXPECT_GT(Walk([] {
                  auto order = ReadOrder();
                  if (order->GetStatus() != 0)
                      return order->GetStatus();
                  order->SetValue("ORDER_NO", "B7");
                  order->Update(1, 1);
                  return order->GetStatus();
              }),
              1);
}

// The order with its lines and their deliveries.
TEST_P(FaultWalk, DeleteCascade) {
    EXPECT_GT(Walk([] {
                  auto order = ReadOrder();
                  if (order->GetStatus() != 0)
                      return order->GetStatus();
                  order->Delete(1);
                  return order->GetStatus();
              }),
              1);
}

// A line moved to another product: both products' sums are computed again.
TEST_P(FaultWalk, ParentRefresh) {
    EXPECT_GT(Walk([] {
                  std::unique_ptr<TDBRecord> line(CreateDBRecord("ORDER_LINE"));
                  line->SetValue("ORDER_NO", "A1");
                  line->SetValue("LINE_NO", "2");
                  line->Read();
                  if (line->GetStatus() != 0)
                      return line->GetStatus();
                  line->SetValue("PRODUCT", "P2");
                  line->Update(0, 1);
                  return line->GetStatus();
              }),
              1);
}

TEST_P(FaultWalk, ParentCounter) {
    EXPECT_GT(Walk([] {
                  TDBRecord line("ORDER_LINE");
                  line.SetValue("ORDER_NO", "A1");
                  return NextParentCounter(&line, "ORDERS", "LINE_COUNT") == 5 ? 0 : 1;
              }),
              1);
}

TEST_P(FaultWalk, SequenceNumber) {
    EXPECT_GT(Walk([] { return NextSequenceNumber("Orders") == 7 ? 0 : 1; }), 1);
}

INSTANTIATE_TEST_SUITE_P(Db, FaultWalk, KorvelDatabases(), KorvelDatabaseName);

} // namespace
