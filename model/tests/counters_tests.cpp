// Parent counters and the raw-material total kept by the location records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apprecords.h"
#include "dbrecord.h"
#include "errstatus.h"
#include "parentcounter.h"
#include "record_db_fixture.h"
#include "recordfactory.h"
#include "recordtx.h"
#include "seam_recorders.h"

namespace {

using Strings = std::vector<std::string>;

class Counters : public RecordDbTest {};

TEST_P(Counters, ParentCountersCountFromTheStoredValue) {
    Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER, LINE_COUNT) VALUES ('A1', 'Acme', NULL), ('A2', 'Bolt', "
         "41)");
    TDBRecord line("ORDER_LINE");
    struct Case {
        const char* order;
        const char* rel;
        const char* counter;
        int expected;
    } cases[] = {
        {"A1", "ORDERS", "LINE_COUNT", 1},  {"A1", "ORDERS", "LINE_COUNT", 2},
        {"A2", "ORDERS", "LINE_COUNT", 42}, {"A2", "orders", "line_count", 43},
        {"A9", "ORDERS", "LINE_COUNT", -1}, {"A1", "NOPE", "LINE_COUNT", -1},
        {"A1", "ORDERS", "NOPE", -1},       {"A1", "DELIVERIES", "QTY", -1},
    };
    for (const Case& c : cases) {
        line.SetValue("ORDER_NO", c.order);
        EXPECT_EQ(NextParentCounter(&line, c.rel, c.counter), c.expected) << c.order << " " << c.rel;
    }
    EXPECT_EQ(Rows("SELECT ORDER_NO, LINE_COUNT FROM ORDERS ORDER BY ORDER_NO"), (Strings{"A1|2", "A2|43"}));

    // Inside a unit of work, a parent that is not there gives -1 and leaves the unit good.
    {
        TRecordTransaction unit;
        line.SetValue("ORDER_NO", "A1");
        EXPECT_EQ(NextParentCounter(&line, "ORDERS", "LINE_COUNT"), 3);
        line.SetValue("ORDER_NO", "A9");
        EXPECT_EQ(NextParentCounter(&line, "ORDERS", "LINE_COUNT"), -1);
        EXPECT_EQ(unit.Commit(), 1);
    }
    EXPECT_EQ(Rows("SELECT LINE_COUNT FROM ORDERS WHERE ORDER_NO = 'A1'"), Strings{"3"});
}

TEST_P(Counters, DeletingALocationLowersTheRawTotal) {
    const std::string quoted = "Barley 'malting' grade, second harvest, northern silo"; // longer than 30
    Exec("INSERT INTO RAW (Raw_Material_Name, Total_Qty) VALUES ('Wheat', 100), ('Oats', 0), ('" +
         std::string("Barley ''malting'' grade, second harvest, northern silo") + "', 1000.25)");
    Exec("INSERT INTO Raw_Material_Location (Raw_Material_Name, Location, Qty_On_Hand) VALUES "
         "('Wheat', 'S1', 12.5), ('Wheat', 'S2', 0), ('Oats', 'S1', 3), ('Barley ''malting'' grade, second "
         "harvest, northern silo', 'S9', 0.25), ('Rye', 'S1', 5)");
    struct Case {
        std::string name;
        const char* location;
        std::string total; // of the raw material afterwards
        size_t boxes;
    } cases[] = {
        {"Wheat", "S1", "87.5", 0}, {"Wheat", "S2", "87.5", 0}, {"Oats", "S1", "0", 0},
        {quoted, "S9", "1000", 0},  {"Rye", "S1", "", 1}, // no Raw row: told, the location still goes
    };
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes;
        std::unique_ptr<TDBRecord> location(CreateDBRecord("raw_material_location"));
        ASSERT_NE(dynamic_cast<TDBRaw_Material_Location*>(location.get()), nullptr);
        location->SetValue("Raw_Material_Name", c.name.c_str());
        location->SetValue("Location", c.location);
        location->Read();
        location->Delete(0);
        EXPECT_EQ(location->GetStatus(), 0) << c.name << ": " << RecordErrorStatus.GetMessage();
        EXPECT_EQ(boxes.Shown().size(), c.boxes) << c.name;
        if (c.boxes) {
            EXPECT_EQ(boxes.Shown()[0].Caption, "SQL Error");
        }
        std::vector<std::vector<std::string>> total;
        ASSERT_TRUE(
            direct_.Query("SELECT Total_Qty FROM RAW WHERE Raw_Material_Name = '" +
                              (c.name == quoted ? std::string("Barley ''malting'' grade, second harvest, "
                                                              "northern silo")
                                                : c.name) +
                              "'",
                          &total));
        if (c.total.empty()) {
            EXPECT_TRUE(total.empty());
        } else {
            ASSERT_EQ(total.size(), 1u);
            EXPECT_EQ(std::stod(total[0][0]), std::stod(c.total)) << c.name;
        }
    }
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Raw_Material_Location"), Strings{"0"});
}

TEST_P(Counters, ATotalThatCannotBeReadIsToldAndTheLocationStillGoes) {
    // The failed query must not take the location's delete down with it (PostgreSQL ends a transaction
    // at its first failed statement unless the driver rolls back only that statement).
    Exec("INSERT INTO Raw_Material_Location (Raw_Material_Name, Location, Qty_On_Hand) VALUES ('Wheat', "
         "'S1', 12.5)");
    Exec("DROP TABLE RAW");
    ScriptedMessageBoxes boxes;
    std::unique_ptr<TDBRecord> location(CreateDBRecord("raw_material_location"));
    location->SetValue("Raw_Material_Name", "Wheat");
    location->SetValue("Location", "S1");
    location->Read();
    location->Delete(0);
    EXPECT_EQ(location->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "SQL Error");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Raw_Material_Location"), Strings{"0"});
}

// Only a location deleted directly adjusts Raw: a receipt's delete and a location removed by its parent's
// cascade (which deletes child rows as plain records) leave the total as it was.
TEST_P(Counters, ReceiptsAndLocationsRemovedByACascadeLeaveTheRawTotal) {
    Exec("INSERT INTO RAW (Raw_Material_Name, Total_Qty) VALUES ('Wheat', 100)");
    Exec("INSERT INTO STORE (Location) VALUES ('S1')");
    Exec("INSERT INTO Raw_Material_Location (Raw_Material_Name, Location, Qty_On_Hand) VALUES ('Wheat', "
         "'S1', 12.5)");
    Exec("INSERT INTO Raw_Material_Received (Raw_Material_Name, Receive_Number, Qty_Received) VALUES "
         "('Wheat', 'G1', 40)");
    ScriptedMessageBoxes boxes;

    std::unique_ptr<TDBRecord> receipt(CreateDBRecord("RAW_MATERIAL_RECEIVED"));
    ASSERT_NE(dynamic_cast<TDBRaw_Material_Received*>(receipt.get()), nullptr);
    receipt->SetValue("Raw_Material_Name", "Wheat");
    receipt->SetValue("Receive_Number", "G1");
    receipt->Read();
    receipt->Delete(0);
    ASSERT_EQ(receipt->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Raw_Material_Received"), Strings{"0"});

    std::unique_ptr<TDBRecord> store(CreateDBRecord("STORE"));
    store->SetValue("Location", "S1");
    store->Read();
    store->Delete(1);
    ASSERT_EQ(store->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Raw_Material_Location"), Strings{"0"});

    std::vector<std::vector<std::string>> total;
    ASSERT_TRUE(direct_.Query("SELECT Total_Qty FROM RAW", &total));
    ASSERT_EQ(total.size(), 1u);
    EXPECT_EQ(std::stod(total[0][0]), 100.0);
    EXPECT_TRUE(boxes.Shown().empty());
}

// A quantity is read in decimal notation only: texts the C library would take for 16, an infinity or a
// NaN are no quantity, so the total is left alone instead of being sent a statement it cannot take.
TEST_P(Counters, AQuantityOnlyCountsInDecimalNotation) {
    Exec("INSERT INTO RAW (Raw_Material_Name, Total_Qty) VALUES ('Wheat', 100)");
    const char* const quantities[] = {"0x10", "inf", "nan", "abc"};
    for (const char* quantity : quantities) {
        SCOPED_TRACE(quantity);
        ScriptedMessageBoxes boxes;
        std::unique_ptr<TDBRecord> location(CreateDBRecord("Raw_Material_Location"));
        location->SetValue("Raw_Material_Name", "Wheat");
        location->SetValue("Location", "S1");
        location->Insert(0);
        ASSERT_EQ(location->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        // The record's text, not the column's: what a form holds before the value reaches the database.
        location->SetValue("Qty_On_Hand", quantity);
        location->Delete(0);
        EXPECT_EQ(location->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        EXPECT_TRUE(boxes.Shown().empty());
        std::vector<std::vector<std::string>> total;
        ASSERT_TRUE(direct_.Query("SELECT Total_Qty FROM RAW", &total));
        ASSERT_EQ(total.size(), 1u);
        EXPECT_EQ(std::stod(total[0][0]), 100.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Db, Counters, KorvelDatabases(), KorvelDatabaseName);

} // namespace
