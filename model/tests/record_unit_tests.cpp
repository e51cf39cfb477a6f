// What a record says after a store: inside a caller's unit of work the record takes the stored values only
// when that unit commits; and a statement of a wide entity is sent whole, never cut.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dbrecord.h"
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
