// What a record says after a store: inside a caller's unit of work the record takes the stored values only
// when that unit commits; and a statement of a wide entity is sent whole, never cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "datamodel.h"
#include "dbrecord.h"
#include "dbrecord_batch.h"
#include "errstatus.h"
#include "model_fixture.h"
#include "record_db_fixture.h"
#include "recordfactory.h"
#include "recordtx.h"

namespace {

using Strings = std::vector<std::string>;

class RecordUnit : public RecordDbTest {};

// A store inside a unit that rolls back leaves the record showing the user's edit as not stored, for an
// update and an insert alike; the same stores in a unit that commits leave it stored.
TEST_P(RecordUnit, CellsAreStoredOnlyWhenTheOutermostUnitCommits) {
    Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER) VALUES ('A1', 'Acme')");
    for (bool commit : {false, true}) {
        std::unique_ptr<TDBRecord> order(CreateDBRecord("ORDERS"));
        order->SetValue("ORDER_NO", "A1");
        order->Read();
        order->SetValue("NOTE", commit ? "kept" : "dropped");
        std::unique_ptr<TDBRecord> added(CreateDBRecord("ORDERS"));
        added->SetValue("ORDER_NO", commit ? "A3" : "A2");
        added->SetValue("CUSTOMER", "Bolt");
        {
            TRecordTransaction unit;
            order->Update(0, 1);
            EXPECT_EQ(order->GetStatus(), 0) << RecordErrorStatus.GetMessage();
            added->Insert(1);
            EXPECT_EQ(added->GetStatus(), 0) << RecordErrorStatus.GetMessage();
            if (commit)
                EXPECT_EQ(unit.Commit(), 1);
            else
                unit.Rollback();
        }
        EXPECT_EQ(order->AnyChanged(), commit ? 0 : 1);
        EXPECT_STREQ(added->GetOldValue("CUSTOMER"), commit ? "Bolt" : ""); // stored, or still to store
        EXPECT_STREQ(order->GetValue("NOTE"), commit ? "kept" : "dropped");
        EXPECT_EQ(Rows("SELECT NOTE FROM ORDERS WHERE ORDER_NO = 'A1'"), Strings{commit ? "kept" : "<NULL>"});
    }
    EXPECT_EQ(Rows("SELECT ORDER_NO FROM ORDERS ORDER BY ORDER_NO"), (Strings{"A1", "A3"}));
    // A record that goes away before its unit ends is forgotten.
    TRecordTransaction unit;
    {
        std::unique_ptr<TDBRecord> added(CreateDBRecord("ORDERS"));
        added->SetValue("ORDER_NO", "A4");
        added->SetValue("CUSTOMER", "Bolt");
        added->Insert(1);
        EXPECT_EQ(added->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    }
    EXPECT_EQ(unit.Commit(), 1);
}

// Inside a unit one record stores row after row: each statement text is prepared once and bound anew for
// each row.  The insert's text names the columns that have a value, so rows whose NULLs differ use texts of
// their own, and no row takes a value of the row before it.
TEST_P(RecordUnit, OneRecordStoresManyRowsOnPreparedStatements) {
    struct TRow {
        const char* number;
        const char* customer;
        const char* note;
        const char* lines;
    };
    const TRow rows[] = {{"B1", "Acme", "first", "1"},
                         {"B2", "Bolt", "", ""},
                         {"B3", "Cork", "third", ""},
                         {"B4", "Dyn", "fourth", "4"},
                         {"B5", "Eel", "", "5"}};
    Prepared(); // empties the spy log
    std::unique_ptr<TDBRecord> order(CreateDBRecord("ORDERS"));
    {
        TRecordTransaction unit;
        for (const TRow& row : rows) {
            order->Reset();
            order->SetValue("ORDER_NO", row.number);
            order->SetValue("CUSTOMER", row.customer);
            order->SetValue("NOTE", row.note);
            order->SetValue("LINE_COUNT", row.lines);
            EXPECT_EQ(order->Exists(), 0) << row.number;
            order->Insert(1);
            EXPECT_EQ(order->GetStatus(), 0) << row.number << ": " << RecordErrorStatus.GetMessage();
        }
        // Stored already: the same record now finds them, and changes two of them.
        for (const char* number : {"B2", "B4"}) {
            order->Reset();
            order->SetValue("ORDER_NO", number);
            EXPECT_EQ(order->Exists(), 1) << number;
            order->Insert(1);
            EXPECT_EQ(order->GetStatus(), 112) << number;
            order->Read();
            order->SetValue("NOTE", number[1] == '2' ? "now set" : "");
            order->Update(0, 1);
            EXPECT_EQ(order->GetStatus(), 0) << number << ": " << RecordErrorStatus.GetMessage();
        }
        EXPECT_EQ(unit.Commit(), 1);
    }
    EXPECT_EQ(Rows("SELECT ORDER_NO, CUSTOMER, NOTE, LINE_COUNT FROM ORDERS ORDER BY ORDER_NO"),
              (Strings{"B1|Acme|first|1", "B2|Bolt|now set|<NULL>", "B3|Cork|third|<NULL>", "B4|Dyn|<NULL>|4",
                       "B5|Eel|<NULL>|5"}));
    std::vector<std::string> prepared = Prepared();
    auto count = [&](const std::string& prefix) {
        long n = 0;
        for (const std::string& text : prepared)
            n += text.compare(0, prefix.size(), prefix) == 0;
        return n;
    };
    EXPECT_EQ(count("SELECT ORDER_NO FROM ORDERS WHERE"), 1); // the existence test
    EXPECT_EQ(count("INSERT INTO ORDERS"), 4);                // four patterns of NULLs
    EXPECT_EQ(count("UPDATE ORDERS"), 2);                     // NOTE set, NOTE NULL
}

// An insert right after an existence test that found no row does not look again, but it does when the
// key changed since or a row was written in between: the answer no longer holds then.
TEST_P(RecordUnit, InsertLooksAgainWhenTheExistenceTestNoLongerHolds) {
    Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER) VALUES ('C1', 'Acme')");
    TRecordTransaction unit;
    std::unique_ptr<TDBRecord> order(CreateDBRecord("ORDERS"));
    order->SetValue("ORDER_NO", "C9");
    order->SetValue("CUSTOMER", "Bolt");
    EXPECT_EQ(order->Exists(), 0);
    order->SetValue("ORDER_NO", "C1"); // another key than the one tested
    order->Insert(1);
    EXPECT_EQ(order->GetStatus(), 112);

    order->SetValue("ORDER_NO", "C2");
    EXPECT_EQ(order->Exists(), 0);
    std::unique_ptr<TDBRecord> other(CreateDBRecord("ORDERS"));
    other->SetValue("ORDER_NO", "C2");
    other->SetValue("CUSTOMER", "Cork");
    other->Insert(1);
    ASSERT_EQ(other->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    order->Insert(1); // the row written since is found
    EXPECT_EQ(order->GetStatus(), 112);
    EXPECT_EQ(unit.Commit(), 1);
    EXPECT_EQ(Rows("SELECT ORDER_NO, CUSTOMER FROM ORDERS ORDER BY ORDER_NO"),
              (Strings{"C1|Acme", "C2|Cork"}));
}

// Whether a record's insert is a plain INSERT: expressions or parent totals say no, and so does a parent
// check that cannot be made for many rows at once (a parent in the entity's own table, a lock).
TEST_P(RecordUnit, OnlyAnInsertWithoutExpressionsOrParentTotalsIsPlain) {
    struct TCase {
        const char* entity;
        int checkParents;
        int lock;
        int plain;
    } cases[] = {{"DELIVERY", 0, 0, 1}, {"DELIVERY", 1, 0, 1}, {"DELIVERY", 1, 1, 0},
                 {"ORDERS", 0, 0, 0},   {"ORDER_LINE", 0, 0, 0}};
    for (const TCase& c : cases) {
        std::unique_ptr<TDBRecord> record(CreateDBRecord(c.entity));
        record->SetLockForUpdate(c.lock);
        EXPECT_EQ(record->InsertsPlainly(c.checkParents), c.plain) << c.entity << " " << c.checkParents;
    }
    EXPECT_TRUE(ChecksParentsOfManyRows(DataModel.FindEntity("DELIVERY")));
    EXPECT_FALSE(ChecksParentsOfManyRows(DataModel.FindEntity("PRODUCT"))); // its parent product
}

// The parents of many rows in one query per relationship, as the record's own check finds them: a row
// whose order line exists has its parent, a row without one has not, and a row with no value along a
// relationship that is not required needs none.
TEST_P(RecordUnit, ParentsOfManyRowsAreCheckedAsOneByOne) {
    Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER) VALUES ('P1', 'Acme')");
    Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO) VALUES ('P1', 1)");
    Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO) VALUES ('P1', 2)");
    TEntity* delivery = DataModel.FindEntity("DELIVERY");
    std::vector<TRowValues> rows = {{"P1", "1", "2026-01-02", ""}, {"P1", "3", "2026-01-02", ""},
                                    {"P2", "1", "2026-01-02", ""}, {"P1", "2", "2026-01-02", "4"},
                                    {"", "", "2026-01-02", ""},    {"P1", "", "2026-01-02", ""}};
    std::vector<const TRowValues*> all;
    for (const TRowValues& row : rows)
        all.push_back(&row);
    TRecordTransaction unit;
    std::vector<char> present;
    std::string message;
    ASSERT_TRUE(ParentsExist(delivery, all, &present, &message)) << message;
    EXPECT_EQ(present, (std::vector<char>{1, 0, 0, 1, 1, 0}));
    std::unique_ptr<TDBRecord> record(CreateDBRecord("DELIVERY"));
    for (size_t k = 0; k < rows.size(); ++k) {
        record->Reset();
        for (int i = 0; i < 4; ++i)
            record->SetValue(i, rows[k][static_cast<size_t>(i)].c_str());
        EXPECT_EQ(record->CheckRelatedRecord(&delivery->relationships[0]), present[k]) << k;
    }
}

// Many rows tested and inserted a few statements at a time, more than fit in one statement: each row is
// found exactly when its key is stored, the rows are stored with their own values (a column without
// one left out), and a row the database refuses fails the call for the caller to undo.
TEST_P(RecordUnit, RowsAreTestedAndInsertedManyToAStatement) {
    TEntity* delivery = DataModel.FindEntity("DELIVERY");
    ASSERT_NE(delivery, nullptr);
    const int count = 700; // three keys: 300 rows to a test; four columns: 225 to an insert
    std::vector<TRowValues> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({"D" + std::to_string(i % 7), std::to_string(i), i % 2 ? "2026-01-02" : "2026-01-03",
                        i % 3 ? std::to_string(i * 10) : ""});
    for (int i = 0; i < count; i += 50)
        Exec("INSERT INTO DELIVERY (ORDER_NO, LINE_NO, DELIVERY_DATE) VALUES ('" + rows[i][0] + "', " +
             rows[i][1] + ", '" + rows[i][2] + "')");
    std::vector<const TRowValues*> all, fresh;
    for (const TRowValues& row : rows)
        all.push_back(&row);
    {
        TRecordTransaction unit;
        std::vector<char> found;
        std::string message;
        ASSERT_TRUE(RowsExist(delivery, all, &found, &message)) << message;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(found[i], i % 50 == 0 ? 1 : 0) << i;
            if (!found[i])
                fresh.push_back(&rows[i]);
        }
        ASSERT_TRUE(InsertRows(delivery, fresh, &message)) << message;
        ASSERT_TRUE(RowsExist(delivery, all, &found, &message)) << message;
        EXPECT_EQ(std::count(found.begin(), found.end(), 1), count);
        EXPECT_EQ(unit.Commit(), 1);
    }
    long withQty = 0, sum = 0; // the rows stored before had no quantity
    for (int i = 0; i < count; ++i)
        if (i % 50 && i % 3)
            ++withQty, sum += i * 10;
    EXPECT_EQ(Rows("SELECT COUNT(*), COUNT(QTY), SUM(QTY) FROM DELIVERY"),
              Strings{std::to_string(count) + "|" + std::to_string(withQty) + "|" + std::to_string(sum)});
    EXPECT_EQ(
        Rows("SELECT ORDER_NO, DELIVERY_DATE, QTY FROM DELIVERY WHERE LINE_NO IN (1, 3) ORDER BY LINE_NO"),
        (Strings{"D1|2026-01-02|10", "D3|2026-01-02|<NULL>"}));

    // Texts that mean something to SQL or to an array's text form are stored as they are.
    std::vector<TRowValues> odd = {{"a\"b", "1", "2026-01-05", ""},    {"c\\d", "1", "2026-01-05", ""},
                                   {"{e,f}", "1", "2026-01-05", ""},   {"NULL", "1", "2026-01-05", ""},
                                   {"O'Brien", "1", "2026-01-05", ""}, {" g ", "1", "2026-01-05", ""}};
    std::vector<const TRowValues*> oddRows;
    for (const TRowValues& row : odd)
        oddRows.push_back(&row);
    {
        TRecordTransaction unit;
        std::vector<char> found;
        std::string message;
        ASSERT_TRUE(RowsExist(delivery, oddRows, &found, &message)) << message;
        EXPECT_EQ(std::count(found.begin(), found.end(), 1), 0);
        ASSERT_TRUE(InsertRows(delivery, oddRows, &message)) << message;
        ASSERT_TRUE(RowsExist(delivery, oddRows, &found, &message)) << message;
        EXPECT_EQ(std::count(found.begin(), found.end(), 1), static_cast<long>(odd.size()));
        EXPECT_EQ(unit.Commit(), 1);
    }
    EXPECT_EQ(Rows("SELECT ORDER_NO FROM DELIVERY WHERE DELIVERY_DATE = '2026-01-05' ORDER BY ORDER_NO"),
              (Strings{" g ", "NULL", "O'Brien", "a\"b", "c\\d", "{e,f}"}));

    // A refused row: the call fails, and the transaction is undone.
    TRowValues bad = {"BAD", "1", "2026-01-02", "1"}, good = {"D9", "1", "2026-01-02", "1"};
    {
        TRecordTransaction unit;
        std::string message;
        EXPECT_FALSE(InsertRows(delivery, {&good, &bad}, &message));
        EXPECT_FALSE(message.empty());
    }
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM DELIVERY WHERE ORDER_NO IN ('D9', 'BAD')"), Strings{"0"});
}

INSTANTIATE_TEST_SUITE_P(Db, RecordUnit, KorvelDatabases(), KorvelDatabaseName);

// An entity whose statements are longer than any fixed buffer: a store changes its own row only.
class WideRecord : public ModelDbTest {};

TEST_P(WideRecord, LongStatementsAreSentWhole) {
    const int columns = 300;
    auto column = [](int i) {
        std::string n = std::to_string(i);
        return "A_RATHER_LONG_COLUMN_NAME_" + std::string(4 - n.size(), '0') + n;
    };
    std::string model = "name = WIDE\nentity WIDE\nattribute ID\nlabel = Id\nsqltype = INTEGER\nkey = 1\n";
    std::string create = "CREATE TABLE WIDE (ID INTEGER NOT NULL PRIMARY KEY";
    std::string insert = "INSERT INTO WIDE (ID";
    for (int i = 0; i < columns; ++i) {
        model += "attribute " + column(i) + "\nlabel = C" + std::to_string(i) + "\nsqltype = INTEGER\n";
        create += ", " + column(i) + " INTEGER";
        insert += ", " + column(i);
    }
    std::string values;
    for (int i = 0; i < columns; ++i)
        values += ", 1";
    TLoadOutcome loaded = LoadText(model);
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    Exec(create + ")");
    Exec(insert + ") VALUES (1" + values + ")");
    Exec(insert + ") VALUES (2" + values + ")");

    std::unique_ptr<TDBRecord> wide(CreateDBRecord("WIDE"));
    wide->SetValue("ID", "1");
    wide->Read();
    ASSERT_EQ(wide->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_STREQ(wide->GetValue(column(columns - 1).c_str()), "1");
    wide->SetValue(column(0).c_str(), "0");
    wide->Update(0, 1);
    EXPECT_EQ(wide->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM WIDE WHERE " + column(0) + " = 0"), "1");
    EXPECT_EQ(direct_.Scalar("SELECT " + column(0) + " FROM WIDE WHERE ID = 2"), "1");
}

INSTANTIATE_TEST_SUITE_P(Db, WideRecord, KorvelDatabases(), KorvelDatabaseName);

} // namespace
