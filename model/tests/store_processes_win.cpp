// Two programs storing into the same rows: a store never writes back a value another program changed
// after this record was read, and parent totals count every child two programs add at once.  The second
// program is the worker record_worker.
#include "record_db_fixture.h"
// windows.h (through the fixture) names a function GetMessage, which would rename the error status's getter.
#undef GetMessage

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dbrecord.h"
#include "errstatus.h"
#include "model_fixture.h"
#include "recordfactory.h"
#include "recordtx.h"
#include "test_env.h"

namespace {

using Strings = std::vector<std::string>;

class StoreProcesses : public RecordDbTest {
protected:
    // Starts the worker with the model, this test's database and `arguments`.
    HANDLE Start(const std::string& arguments) {
        std::string command = "\"" + UnixToWindowsPath(RECORD_WORKER_EXE) + "\" \"" +
                              TestModelPath("records") + "\" \"" + Db().ConnectionString() + "\" " +
                              arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        std::vector<char> line(command.begin(), command.end());
        line.push_back('\0');
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process))
            return nullptr;
        CloseHandle(process.hThread);
        return process.hProcess;
    }
    // Waits for the worker and gives its exit code (-1 when it did not end in time).
    static int Finish(HANDLE worker) {
        DWORD code = static_cast<DWORD>(-1);
        if (worker == nullptr || WaitForSingleObject(worker, 50000) != WAIT_OBJECT_0)
            return -1;
        GetExitCodeProcess(worker, &code);
        CloseHandle(worker);
        return static_cast<int>(code);
    }
    std::unique_ptr<TDBRecord> ReadOrder(const char* orderNo, int lock) {
        std::unique_ptr<TDBRecord> order(CreateDBRecord("ORDERS"));
        order->SetLockForUpdate(lock);
        order->SetValue("ORDER_NO", orderNo);
        order->Read();
        EXPECT_EQ(order->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        return order;
    }
};

// One user stores a change to CUSTOMER; a second user, who read the row before, stores a change to NOTE:
// refused, and the row keeps the first user's change.  Read again, the second user's store goes through;
// and a user storing twice in a row is not taken for another (the database may give back what was
// written in another form).
TEST_P(StoreProcesses, AStoreNeverWritesBackAnotherUsersChange) {
    Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER, LINE_COUNT) VALUES ('A0', 'Acme', 1), ('A1', 'Acme', 1)");
    for (int lock : {0, 1}) {
        const char* orderNo = lock ? "A1" : "A0";
        auto mine = ReadOrder(orderNo, lock);
        EXPECT_EQ(Finish(Start(std::string("store ") + orderNo + " CUSTOMER Bolt")), 0);
        mine->SetValue("NOTE", "call first");
        mine->Update(0, 1);
        EXPECT_EQ(mine->GetStatus(), 111) << "lock " << lock;
        EXPECT_STREQ(RecordErrorStatus.GetMessage(), "Record has been changed by another user: Customer");
        EXPECT_EQ(Rows(std::string("SELECT CUSTOMER, NOTE FROM ORDERS WHERE ORDER_NO = '") + orderNo + "'"),
                  Strings{"Bolt|<NULL>"});
        EXPECT_STREQ(mine->GetValue("NOTE"), "call first"); // the edit is still there to store again

        mine = ReadOrder(orderNo, lock);
        mine->SetValue("NOTE", "call first");
        mine->Update(0, 1);
        EXPECT_EQ(mine->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        mine->SetValue("LINE_COUNT", "7");
        mine->Update(0, 1);
        EXPECT_EQ(mine->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        EXPECT_EQ(Rows(std::string("SELECT CUSTOMER, NOTE, LINE_COUNT FROM ORDERS WHERE ORDER_NO = '") +
                       orderNo + "'"),
                  Strings{"Bolt|call first|7"});
    }
}

// Two programs add lines to one order at once: this one's line is stored but not yet committed when
// the other program stores its line.  The other program must wait for the order before it totals the
// lines, or it totals without this program's line and writes that total over the right one.
TEST_P(StoreProcesses, ParentTotalsCountTheChildrenOfBothPrograms) {
    // SQLite runs one writer at a time: a store there reads before it writes, and two programs doing so
    // at once wait for each other until the driver's time-out, so there is no interleaving to test.
    if (!Pg())
        GTEST_SKIP() << "SQLite serialises writers";
    Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER) VALUES ('A1', 'Acme')");
    Exec("INSERT INTO PRODUCT (CODE, NAME) VALUES ('P1', 'Pellets')");
    HANDLE other = nullptr;
    {
        TRecordTransaction unit;
        std::unique_ptr<TDBRecord> line(CreateDBRecord("ORDER_LINE"));
        line->SetValue("ORDER_NO", "A1");
        line->SetValue("LINE_NO", "1");
        line->SetValue("PRODUCT", "P1");
        line->SetValue("AMOUNT", "10");
        line->Insert(1);
        ASSERT_EQ(line->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        other = Start("lines A1 2 1"); // amount 2
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(WaitForSingleObject(other, 1500), static_cast<DWORD>(WAIT_TIMEOUT))
            << "the other program did not wait for the order";
        EXPECT_EQ(unit.Commit(), 1);
    }
    EXPECT_EQ(Finish(other), 0);
    EXPECT_EQ(Rows("SELECT TOTAL FROM ORDERS WHERE ORDER_NO = 'A1'"), Strings{"12.00"});
}

INSTANTIATE_TEST_SUITE_P(Db, StoreProcesses, KorvelDatabases(), KorvelDatabaseName);

} // namespace
