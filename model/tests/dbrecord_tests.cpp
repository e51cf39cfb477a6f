// Value cells, records and the record factory.
#include <gtest/gtest.h>

#include <string>

#include "apprecords.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "dbvalue.h"
#include "errstatus.h"
#include "model_fixture.h"
#include "recordfactory.h"
#include "seam_recorders.h"

namespace {

// Checks the model's storage from the bottom up: single value cells, then records made of cells,
// then the factory that picks a record's class. A cell holds an old text, as read, and a new text,
// as edited; flags tell which are set, and Commit turns the new one into the old. An alias cell
// passes its work on to another cell, the same sharing that shadow attributes show at record
// level. Record tests need a loaded model first, and record failures leave a code in the record
// and a message in the shared RecordErrorStatus.
TEST(DBValue, CellsMoveFromEmptyToReadToEditedToStored) {
    TDBValue cell;
    EXPECT_EQ(cell.GetFlags(), 0);
    EXPECT_STREQ(cell.GetCurrent(), "");
    cell.SetOld("abc");
    EXPECT_EQ(cell.GetFlags(), TDBValue::OldSet);
    cell.Commit(); // nothing new to store
    EXPECT_EQ(cell.GetFlags(), TDBValue::OldSet);
    EXPECT_STREQ(cell.GetOld(), "abc");

    struct Row {
        const char* typed;
        // The old text stays "abc" for all rows, since SetNew replaces only the new text. "ABC" is
        // therefore no change by default but is one when letter case counts, while an empty text
        // or a trailing blank is a change either way.
        int changed;
        int changedExactly; // letter case counts (a key's cell)
    } rows[] = {{"ABC", 0, 1}, {"abc", 0, 0}, {"abd", 1, 1}, {"", 1, 1}, {"abc ", 1, 1}};
    for (const Row& row : rows) {
        cell.SetNew(row.typed);
        EXPECT_EQ(cell.IsChanged(), row.changed) << row.typed;
        EXPECT_EQ(cell.IsChanged(true), row.changedExactly) << row.typed;
        EXPECT_STREQ(cell.GetCurrent(), row.typed);
    }
    cell.SetNew("xyz");
    // The argument points into the cell's own storage, so SetNew must not free or overwrite that
    // text before it has taken it.
    cell.SetNew(cell.GetNew()); // setting a cell from its own text keeps it
    EXPECT_STREQ(cell.GetNew(), "xyz");
    cell.Commit();
    EXPECT_EQ(cell.GetFlags(), TDBValue::OldSet);
    EXPECT_STREQ(cell.GetOld(), "xyz");
    EXPECT_STREQ(cell.GetNew(), "");
    EXPECT_STREQ(cell.GetCurrent(), "xyz");

    TDBValue edited;
    edited.SetNew("typed");
    EXPECT_EQ(edited.IsChanged(), 0); // nothing was read to differ from
    TDBValue copy(edited);
    EXPECT_EQ(copy.GetFlags(), TDBValue::NewSet);
    EXPECT_STREQ(copy.GetNew(), "typed");
    copy.Clear();
    EXPECT_EQ(copy.GetFlags(), 0);
    EXPECT_STREQ(copy.GetCurrent(), "");
}

TEST(DBValue, ACellReadAgainAndAgainHoldsEachTextWhole) {
    // Texts growing, shrinking, empty and taken from the cell's own text, one after the other.
    TDBValue cell;
    const char* texts[] = {
        "short", "a much longer text than the first", "mid", "", "x", "sixteen chars ok", "seventeen chars!!",
        "y"};
    for (const char* text : texts) {
        cell.SetOld(text);
        EXPECT_STREQ(cell.GetOld(), text);
        EXPECT_EQ(cell.GetFlags(), TDBValue::OldSet);
    }
    cell.SetOld("prefix-rest");
    // The source lies inside the buffer being replaced: skipping the seven characters of "prefix-"
    // leaves "rest", which must survive the overlap.
    cell.SetOld(cell.GetOld() + 7);
    EXPECT_STREQ(cell.GetOld(), "rest");
    cell.SetOld("abcdef", 3); // a text given with its length
    EXPECT_STREQ(cell.GetOld(), "abc");
    cell.SetNew("a new text that the store makes the old one");
    cell.Commit();
    EXPECT_STREQ(cell.GetOld(), "a new text that the store makes the old one");
    cell.SetOld("after");
    EXPECT_STREQ(cell.GetOld(), "after");
    TDBValue copy(cell);
    // Changing the original after copying shows that the copy holds its own text and does not
    // share the buffer.
    cell.SetOld("changed");
    EXPECT_STREQ(copy.GetOld(), "after");
    copy.Assign(cell);
    EXPECT_STREQ(copy.GetOld(), "changed");
    // The cell must look empty, with no flags and no texts, yet take a new value straight
    // afterwards.
    copy.ClearKeepingRoom();
    EXPECT_EQ(copy.GetFlags(), 0);
    EXPECT_STREQ(copy.GetNew(), "");
    copy.SetOld("again");
    EXPECT_STREQ(copy.GetCurrent(), "again");
}

TEST(DBValue, AnAliasWorksOnItsRealCell) {
    TDBValue real, alias;
    alias.SetNew("dropped");
    // Becoming an alias discards the cell's own "dropped" text. The flags now come from the real
    // cell, which is still empty, hence 0.
    alias.MakeAlias(&real);
    EXPECT_EQ(alias.GetFlags(), 0);
    alias.SetOld("read");
    EXPECT_STREQ(real.GetOld(), "read");
    real.SetNew("typed");
    EXPECT_STREQ(alias.GetCurrent(), "typed");
    EXPECT_EQ(alias.IsChanged(), 1);
    alias.Clear(); // an alias is left as it is
    EXPECT_STREQ(real.GetCurrent(), "typed");
    TDBValue other;
    // Assigning from an alias takes over the real cell's contents, here the new text "typed".
    other.Assign(alias);
    EXPECT_STREQ(other.GetNew(), "typed");
    alias.Commit();
    EXPECT_STREQ(real.GetOld(), "typed");
    TDBValue copy(alias); // a copy of an alias copies the real cell
    EXPECT_FALSE(copy.IsAlias());
    EXPECT_STREQ(copy.GetOld(), "typed");
}

// An entity with a key, a plain attribute, a shadow of it and a calculated attribute.
const char* const RecordModel = R"(
entity ITEM
attribute CODE
sqltype = VARCHAR(10)
key = 1
attribute QTY
sqltype = INTEGER
attribute PRICE
sqltype = NUMERIC(10,2)
attribute QTY
sqltype = INTEGER
shadow = 1
attribute DOUBLED
sqltype = INTEGER
shadow = 1
defaultvalue = QTY * 2
entity Raw_Material_Location
entity RAW_MATERIAL_RECEIVED
)";

// Loads RecordModel before each test; if that fails, the assertion in SetUp keeps GoogleTest from
// running the test body. The tests use attribute positions in the order of the model text: CODE 0,
// QTY 1, PRICE 2, the shadow QTY 3 and the calculated DOUBLED 4. Inserting an attribute shifts
// these numbers.
class RecordTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TLoadOutcome outcome = LoadText(RecordModel);
        ASSERT_EQ(outcome.result, 1) << outcome.message;
    }
};

TEST_F(RecordTest, AShadowSharesItsRealAttributesValue) {
    TDBRecord record("item");
    // Index 3 is the shadow, so the value lands in QTY at index 1 and is found there by index and
    // by name. With the old value 5 set below, the 7 counts as a change.
    record.SetValue(3, "7");
    EXPECT_STREQ(record.GetValue(1), "7");
    EXPECT_STREQ(record.GetValue("qty"), "7");
    record.SetOldValue("QTY", "5");
    EXPECT_STREQ(record.GetOldValue(3), "5");
    EXPECT_EQ(record.IsValueChanged(3), 1);
    EXPECT_EQ(record.IsOk(), 1);

    TDBRecord copy(&record);
    EXPECT_STREQ(copy.GetValue(3), "7");
    EXPECT_STREQ(copy.GetOldValue(1), "5");
    record.SetValue(1, "8");
    EXPECT_STREQ(copy.GetValue(3), "7"); // the copy owns its values
    record.Reset();
    EXPECT_STREQ(record.GetValue(3), "");
    EXPECT_STREQ(copy.GetEntityName(), "ITEM");
}

TEST_F(RecordTest, AnUnknownAttributeSetsStatus101) {
    TDBRecord record("ITEM");
    struct Row {
        TAttrRef attr;
        // An attribute can be given by name or by index, and the message repeats it as given.
        // DOUBLED and its index 4 exist but are calculated, so the stored-value accessors refuse
        // them just like 5, the first index past the end.
        const char* detail;
    } rows[] = {{"NOPE", "NOPE"}, {4, "4"}, {"DOUBLED", "DOUBLED"}, {5, "5"}, {-1, "-1"}, {1023, "1023"}};
    for (const Row& row : rows) {
        // An unknown attribute reads as "?", which keeps it apart from a known attribute with an
        // empty value.
        EXPECT_STREQ(record.GetValue(row.attr), "?") << row.detail;
        EXPECT_EQ(record.GetStatus(), 101);
        EXPECT_EQ(std::string(RecordErrorStatus.GetMessage()),
                  std::string("Invalid field name: : ") + row.detail);
        EXPECT_STREQ(record.GetOldValue(row.attr), "?");
        EXPECT_EQ(record.IsValueChanged(row.attr), 0);
        record.SetValue(row.attr, "x");
        EXPECT_EQ(record.GetStatus(), 101);
        record.SetOldValue(row.attr, "x");
        EXPECT_EQ(record.GetStatus(), 101);
    }
    EXPECT_STREQ(record.GetCalculatedValue("NOPE"), "?");
    EXPECT_EQ(record.GetStatus(), 101);
    record.GetValue(0); // the next accessor clears the status and the message
    EXPECT_EQ(record.GetStatus(), 0);
    EXPECT_STREQ(RecordErrorStatus.GetMessage(), "");
}

TEST_F(RecordTest, StatusCodesComposeTheRecordMessages) {
    TDBRecord record("ITEM");
    struct Row {
        int code;
        const char* detail;
        const char* message;
    } rows[] = {
        {102, nullptr, "SQL execution error: "},
        {0, nullptr, ""},
        {150, nullptr, "Unknown error message"},
        {110, "Quantity", "Mandatory field not filled out: : Quantity"},
        {114, "Price", "Invalid Field Data : : Price"},
        {115, "Price", "Invalid value entered for field : Price"},
        {109, "", "Cascade too deep - possible infinite loop: "},
    };
    for (const Row& row : rows) {
        // A null detail selects the plain SetStatus. An empty detail, as in the 109 row, still
        // goes through SetStatusWithName and adds nothing to the message.
        if (row.detail)
            record.SetStatusWithName(row.code, row.detail);
        else
            record.SetStatus(row.code);
        EXPECT_EQ(record.GetStatus(), row.code);
        EXPECT_EQ(record.IsOk(), row.code == 0 ? 1 : 0);
        EXPECT_STREQ(RecordErrorStatus.GetMessage(), row.message) << row.code;
    }
    record.SetStatus(102);
    record.SetLockForUpdate(1);
    // Reset must clear the status, the lock request and the shared message together, or a reused
    // record would carry them into its next use.
    record.Reset();
    EXPECT_EQ(record.GetStatus(), 0);
    EXPECT_EQ(record.GetLockForUpdate(), 0);
    EXPECT_STREQ(RecordErrorStatus.GetMessage(), "");
}

TEST_F(RecordTest, FindingAttributesSkipsCalculatedOnesWhereStoredOnesAreAsked) {
    TDBRecord record("ITEM");
    TEntity* item = record.GetEntity();
    EXPECT_EQ(record.FindAttribute(item, "doubled"), 4);
    // DOUBLED has no stored value, so the stored lookup gives -1 both by name and by index, while
    // the plain lookup finds it at 4.
    EXPECT_EQ(record.FindStoredAttribute(item, "doubled"), -1);
    EXPECT_EQ(record.FindAttribute(item, 4), 4);
    EXPECT_EQ(record.FindStoredAttribute(item, 4), -1);
    EXPECT_EQ(record.FindAttribute(item, 5), -1);
    // Two attributes are called QTY; the stored lookup returns the real one at 1, not the shadow
    // at 3.
    EXPECT_EQ(record.FindStoredAttribute(item, "QTY"), 1);
    EXPECT_EQ(record.FindEntityIndex("raw_material_location"), 1);
    EXPECT_EQ(record.FindEntityIndex("NOPE"), -1);
}

TEST_F(RecordTest, TheFactoryMakesTheApplicationClasses) {
    struct Row {
        const char* name;
        int kind; // 0 plain, 1 location, 2 received
    } rows[] = {{"Raw_Material_Location", 1},
                {"RAW_MATERIAL_LOCATION", 1},
                {"raw_material_received", 2},
                {"ITEM", 0},
                {"item", 0}};
    for (const Row& row : rows) {
        TDBRecord* record = CreateDBRecord(row.name);
        ASSERT_NE(record, nullptr);
        // Both casts are checked for every row, so a plain record has to fail both and a special
        // one must match its own class only.
        EXPECT_EQ(dynamic_cast<TDBRaw_Material_Location*>(record) != nullptr, row.kind == 1) << row.name;
        EXPECT_EQ(dynamic_cast<TDBRaw_Material_Received*>(record) != nullptr, row.kind == 2) << row.name;
        EXPECT_EQ(record->GetEntity(), DataModel.FindEntity(row.name));
        delete record;
    }
}

TEST_F(RecordTest, ARecordOfAnUnknownEntityEndsTheProgram) {
    ScriptedMessageBoxes boxes;
    FatalExitRecorder fatal;
    // The recorder turns the program's end into an exception, so the test can go on to check the
    // message box and the exit code. Both helpers must therefore exist before the record is
    // created.
    EXPECT_THROW(CreateDBRecord("NOPE"), FatalExitCaught);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Invalid entity: NOPE");
    EXPECT_EQ(boxes.Shown()[0].Caption, "ERROR");
    EXPECT_EQ(fatal.LastCode(), 1);
}

} // namespace
