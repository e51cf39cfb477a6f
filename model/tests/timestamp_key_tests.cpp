// Rows keyed by a moment (a TIMESTAMP column) and, to compare, by a day (a DATE column), taken through the
// record operations a clerk's form runs, on SQLite and PostgreSQL alike.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datamodel.h"
#include "dates.h"
#include "dbrecord.h"
#include "errstatus.h"
#include "foundationglobals.h"
#include "model_db_fixture.h"
#include "pictures.h"
#include "reclist.h"
#include "recordfactory.h"

namespace {

using Strings = std::vector<std::string>;

// The tables of models/stamps.txt.
const char* const Tables[] = {
    "CREATE TABLE READING (METER VARCHAR(10) NOT NULL, TAKEN TIMESTAMP NOT NULL, VALUE INTEGER, "
    "NOTE VARCHAR(20), PRIMARY KEY (METER, TAKEN))",
    "CREATE TABLE READING_CHECK (METER VARCHAR(10) NOT NULL, TAKEN TIMESTAMP NOT NULL, CHECK_NO INTEGER NOT "
    "NULL, RESULT VARCHAR(20), PRIMARY KEY (METER, TAKEN, CHECK_NO))",
    "CREATE TABLE DAY_COUNT (METER VARCHAR(10) NOT NULL, COUNTED DATE NOT NULL, VALUE INTEGER, "
    "NOTE VARCHAR(20), PRIMARY KEY (METER, COUNTED))",
};

// What an entity form writes back into the record for a value it shows: a date from its picker, a
// timestamp from an edit that shows it by the default picture.
std::string AsTheFormWritesItBack(const char* entity, const char* attribute, const char* value) {
    const TAttribute* a = DataModel.FindEntity(entity)->FindAttribute(attribute);
    TSystemTime time;
    IsoToSystemTime(value, &time);
    if (a->type == SqlTypeDate)
        return SystemTimeToIso(&time, IsoDatePart);
    std::string shown = FormatSystemTime(&time, DefaultTimestampPicture);
    TSystemTime back;
    IsoToSystemTime("", &back);
    EXPECT_EQ(ParseDateToSystemTime(shown.c_str(), DefaultTimestampPicture, &back), 1) << shown;
    return SystemTimeToIso(&back, IsoTimestampParts);
}

class StampKeys : public ModelDbTest {
protected:
    void SetUp() override {
        ModelDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        StartModelDb("stamps", Tables);
    }

    static std::unique_ptr<TDBRecord> Make(const char* entity) {
        return std::unique_ptr<TDBRecord>(CreateDBRecord(entity));
    }

    // A record with the meter and the key filled as a clerk types them.
    static std::unique_ptr<TDBRecord> Typed(const char* entity, const char* keyAttr, const char* key) {
        auto record = Make(entity);
        record->SetValue("METER", "M1");
        record->SetValue(keyAttr, key);
        return record;
    }
};

// The form shows a moment without its fraction of a second and writes back what it shows: the record must
// hold the moment in that form on both databases, or every store from the form changes the key.
TEST_P(StampKeys, AFormFindsStoresAndDeletesARowByItsMomentAsByItsDay) {
    const struct {
        const char* Entity;
        const char* Key;
        const char* Typed;
        const char* Children; // a relationship to rows that refer to the key, or nullptr
    } cases[] = {
        {"READING", "TAKEN", "2025-03-01 10:15:00", "CHECKS"},
        {"DAY_COUNT", "COUNTED", "2025-03-01", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entity);
        auto entered = Typed(c.Entity, c.Key, c.Typed);
        entered->SetValue("VALUE", "5");
        entered->Insert(1);
        ASSERT_EQ(entered->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        if (c.Children) {
            auto check = Typed("READING_CHECK", "TAKEN", c.Typed);
            check->SetValue("CHECK_NO", "1");
            check->Insert(1);
            ASSERT_EQ(check->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        }

        // Found by the key as typed, and holding it as typed.
        auto form = Typed(c.Entity, c.Key, c.Typed);
        form->Read();
        ASSERT_EQ(form->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        EXPECT_STREQ(form->GetValue(c.Key), c.Typed);

        // Two stores from the same form, each writing back the key it shows.
        for (const char* note : {"first", "second"}) {
            form->SetValue(c.Key, AsTheFormWritesItBack(c.Entity, c.Key, form->GetValue(c.Key)).c_str());
            form->SetValue("NOTE", note);
            EXPECT_EQ(form->KeysChanged(), 0);
            form->Update(0, 1);
            EXPECT_EQ(form->GetStatus(), 0) << note << ": " << RecordErrorStatus.GetMessage();
        }
        EXPECT_EQ(Rows(std::string("SELECT METER, VALUE, NOTE FROM ") + c.Entity), Strings{"M1|5|second"});

        // The same key again is the same row, not a second one.
        auto again = Typed(c.Entity, c.Key, c.Typed);
        again->Insert(1);
        EXPECT_EQ(again->GetStatus(), 112);

        // Found by example, and the rows that refer to it followed from it.
        auto example = Make(c.Entity);
        example->SetValue(c.Key, c.Typed);
        TDBRecList found(c.Entity);
        ASSERT_EQ(found.SelectByExample("", example.get()), 1) << RecordListErrorStatus.GetMessage();
        found.FetchAll();
        ASSERT_EQ(found.GetRowCount(), 1);
        EXPECT_STREQ(found.GetRow(0)->GetValue(c.Key), c.Typed);
        if (c.Children) {
            TDBRecList related("READING_CHECK");
            related.SelectRelated(c.Children, form.get());
            related.FetchAll();
            ASSERT_EQ(related.GetRowCount(), 1);
            EXPECT_STREQ(related.GetRow(0)->GetValue("TAKEN"), c.Typed);

            // A row with checks stays; without them it goes.
            form->Delete(0);
            EXPECT_EQ(form->GetStatus(), 106);
            auto check = Typed("READING_CHECK", "TAKEN", c.Typed);
            check->SetValue("CHECK_NO", "1");
            check->Delete(0);
            EXPECT_EQ(check->GetStatus(), 0) << RecordErrorStatus.GetMessage();
            EXPECT_TRUE(Rows("SELECT METER FROM READING_CHECK").empty());
        }
        form->Delete(0);
        EXPECT_EQ(form->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        EXPECT_TRUE(Rows(std::string("SELECT METER FROM ") + c.Entity).empty());
    }
}

// Rows already stored keep their text and are found by the moment they hold: on SQLite the program has
// always written a moment with its milliseconds ("2024-12-28 08:00:00.000", as the demo plant's schedule
// holds them).
TEST_P(StampKeys, StoredMomentsAreFoundByTheirValueAndKeepTheirText) {
    const struct {
        const char* Stored;
        const char* Held;         // the value the record holds on both databases
        const char* SqliteText;   // the text left in the row on SQLite
        const char* PostgresText; // and on PostgreSQL
    } cases[] = {
        {"2024-12-28 08:00:00.000", "2024-12-28 08:00:00", "2024-12-28 08:00:00.000", "2024-12-28 08:00:00"},
        {"2024-12-28 08:00:00.250", "2024-12-28 08:00:00.25", "2024-12-28 08:00:00.250",
         "2024-12-28 08:00:00.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        Exec(std::string("INSERT INTO READING (METER, TAKEN, VALUE) VALUES ('M1', '") + c.Stored + "', 5)");

        auto form = Typed("READING", "TAKEN", c.Held);
        form->Read();
        ASSERT_EQ(form->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        EXPECT_STREQ(form->GetValue("TAKEN"), c.Held);
        form->SetValue("NOTE", "seen");
        form->Update(0, 1);
        EXPECT_EQ(form->GetStatus(), 0) << RecordErrorStatus.GetMessage();

        auto first = Make("READING");
        first->Navigate(0);
        ASSERT_EQ(first->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        EXPECT_STREQ(first->GetValue("TAKEN"), c.Held);

        const char* text = Pg() ? c.PostgresText : c.SqliteText;
        EXPECT_EQ(Rows("SELECT METER, NOTE FROM READING WHERE TAKEN = '" + std::string(c.Stored) + "'"),
                  Strings{"M1|seen"});
        EXPECT_EQ(
            Rows(Pg() ? "SELECT CAST(TAKEN AS VARCHAR) FROM READING" : "SELECT TAKEN || '' FROM READING"),
            Strings{text});

        form->Delete(0);
        EXPECT_EQ(form->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        EXPECT_TRUE(Rows("SELECT METER FROM READING").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Db, StampKeys, KorvelDatabases(), KorvelDatabaseName);

} // namespace
