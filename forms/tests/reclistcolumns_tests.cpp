/*
 * Checks how a column specification and a record turn into the texts of a list, working on a small
 * model held as text and without opening a window. SetUp loads that model into the shared
 * DataModel and looks up its two entities. The tests then let ListColumns choose the columns, and
 * ListRowText builds a tab-separated row from those columns and a record. The status texts and the
 * condition of a lookup are checked on their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "datamodel.h"
#include "dbrecord.h"
#include "model_fixture.h"
#include "reclistcolumns.h"

namespace {

// The attribute order matters, as columns refer to attributes by index: in ORDERS, OrderNo is 0
// and Memo is 7. Shadowed occurs twice, as a shadow at index 2 and as a real attribute at index 8,
// so a search by name alone could not tell them apart.
const char* const ListModel = R"(
name = LISTS
codelist GRADE
item A
text = First
item B
text = Second
entity CUSTOMER
caption = Customer
attribute Code
label = Code
sqltype = VARCHAR(10)
length = 10
key = 1
attribute Name
label = Name
sqltype = VARCHAR(30)
length = 30
relationship ORDERS
withent = ORDERS
caption = Orders
revname = CUSTOMER
primaryentname = CUSTOMER
foreignentname = ORDERS
tomany = 1
lookuptype = 2
orderby = Code
entity ORDERS
caption = Order
attribute OrderNo
label = Order
sqltype = INTEGER
length = 6
key = 1
attribute Customer
label = Customer
sqltype = VARCHAR(10)
length = 10
foreignrelname = CUSTOMER
primattrname = Code
attribute Shadowed
label = Shadow
sqltype = INTEGER
shadow = 1
attribute Secret
label = Secret
sqltype = VARCHAR(10)
length = 10
picture = @password
attribute Paid
label = Paid
sqltype = BIT
attribute Grade
label = Grade
sqltype = INTEGER
codelistname = GRADE
attribute Internal
label = Internal
sqltype = VARCHAR(8)
length = 8
hidden = 1
attribute Memo
label = Memo
sqltype = VARCHAR(8)
length = 8
picture = NOSHOW
attribute Shadowed
label = Real
sqltype = INTEGER
relationship CUSTOMER
withent = CUSTOMER
revname = ORDERS
primaryentname = CUSTOMER
foreignentname = ORDERS
lookuptype = 0
orderby = Code DESC
)";

class ListColumnsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TLoadOutcome loaded = LoadText(ListModel);
        // A fatal failure in SetUp keeps the test body from running, so no test works on a model
        // that did not load.
        ASSERT_EQ(loaded.result, 1) << loaded.message;
        customer = DataModel.FindEntity("CUSTOMER");
        orders = DataModel.FindEntity("ORDERS");
    }
    TEntity* customer = nullptr;
    TEntity* orders = nullptr;
};

} // namespace

TEST_F(ListColumnsTest, ExplicitColumnsTakeHeadingsAndWidthsUpToTheFirstBlank) {
    // The blank inside the quoted heading does not end the column list; the one before ORDER BY
    // does. A doubled quote stands for one, and Code, given without brackets, takes its label and
    // its length of 10.
    auto columns = ListColumns(customer, "Name['Customer''s name',30],Code ORDER BY Name", nullptr);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].Attribute, 1);
    EXPECT_EQ(columns[0].Heading, "Customer's name");
    EXPECT_EQ(columns[0].Width, 30);
    EXPECT_EQ(columns[1].Heading, "Code");
    EXPECT_EQ(columns[1].Width, 10);
    // Double quotes, a width without a heading, an unknown name (the first attribute), a noshow column.
    columns = ListColumns(orders, "Customer[\"Who\"],OrderNo[,3],Nobody,Memo", nullptr);
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].Heading, "Who");
    EXPECT_EQ(columns[1].Heading, "Order");
    EXPECT_EQ(columns[1].Width, 3);
    EXPECT_EQ(columns[2].Attribute, 0);
    EXPECT_FALSE(columns[3].Shown);
    EXPECT_EQ(columns[3].Heading, "");
}

TEST_F(ListColumnsTest, DefaultColumnsLeaveOutShadowsAndTheParentsKey) {
    // None of these names a column: the first is empty, the second starts with the blank that ends
    // the list, and the third is a sort order alone, recognised in small letters too.
    for (const char* spec : {"", " Name", "order by Code"}) {
        auto columns = ListColumns(orders, spec, customer->FindRelationship("ORDERS"));
        // Paid, Grade and the second Shadowed have no length in the model; their expected widths
        // 4, 5 and 4 equal the lengths of their labels Paid, Grade and Real.
        std::string names;
        for (const TListColumn& column : columns)
            names += std::string(orders->attributes[column.Attribute].name) + ":" +
                     (column.Shown ? std::to_string(column.Width) : "noshow") + " ";
        // Customer repeats the parent's key; Shadowed (index 2) is a shadow; Memo is noshow: in its place
        // without a list-view column, for an export of all fields; Internal is hidden: a column of no width.
        EXPECT_EQ(names, "OrderNo:6 Secret:10 Paid:4 Grade:5 Internal:0 Memo:noshow Shadowed:4 ") << spec;
    }
    // Without a parent relationship Customer stays in: nine attributes less the one shadow make
    // eight.
    EXPECT_EQ(ListColumns(orders, "", nullptr).size(), 8u);
}

TEST_F(ListColumnsTest, RowTextsShowValuesAsTheClerkReadsThem) {
    auto columns = ListColumns(orders, "OrderNo,Secret,Paid,Grade,Memo,Internal", nullptr);
    TDBRecord record("ORDERS");
    // A password shows three stars whatever its length, and nothing when empty. Grade counts the
    // code list from 0, so 0 shows A and 1 shows B.
    struct Row {
        const char *secret, *paid, *grade;
        const char* shown;
    } rows[] = {
        {"abc", "1", "1", "12\t***\tY\tB\tin"},
        {"", "0", "0", "12\t\tN\tA\tin"},
        {"x'y", "", "", "12\t***\t\t\tin"},
        {"", "", "7", "12\t\t\t7\tin"}, // a number beyond the code list shows as it stands
    };
    // One record serves all rows, so each field is set anew each time; the checks after the loop
    // rely on the values of the last row.
    for (const Row& row : rows) {
        record.SetValue("OrderNo", "12");
        record.SetValue("Secret", row.secret);
        record.SetValue("Paid", row.paid);
        record.SetValue("Grade", row.grade);
        record.SetValue("Memo", "hid");
        record.SetValue("Internal", "in");
        EXPECT_EQ(ListRowText(&record, orders, columns, false), row.shown);
    }
    // All fields include the noshow column in its place.
    EXPECT_EQ(ListRowText(&record, orders, columns, true), "12\t\t\t7\thid\tin");
    EXPECT_EQ(ListRowText(nullptr, orders, columns, false), "?");
    // A tab or line break inside a value is a blank: the columns after it keep their places.
    record.SetValue("Internal", "a\tb\r\nc");
    // Each character is replaced singly, so the carriage return and the line feed leave two blanks
    // before the c.
    EXPECT_EQ(ListRowText(&record, orders, columns, false), "12\t\t\t7\ta b  c");
}

// The flag says whether more rows are still to be fetched; the short form shows it as three dots
// after the count.
TEST_F(ListColumnsTest, StatusTexts) {
    EXPECT_EQ(ListStatusText(0, false), "No records found, search complete");
    EXPECT_EQ(ListStatusText(1, false), "1 record found, search complete");
    EXPECT_EQ(ListStatusText(57, true), "57 records found, more to come");
    EXPECT_EQ(ShortListStatusText(0, false), "(0)");
    EXPECT_EQ(ShortListStatusText(57, true), "(57...)");
}

// The typed text becomes a prefix pattern with its quotes doubled. An empty key and the date
// 1900-01-01 both count as nothing typed, which leaves just the sort order of the relationship.
TEST_F(ListColumnsTest, ALookupMatchesTheTypedKeysAsQuotedLiterals) {
    TRelationship* lookup = orders->FindRelationship("CUSTOMER");
    TDBRecord record("ORDERS");
    struct Row {
        const char* typed;
        const char* clause;
    } rows[] = {
        {"O'Brien", "Code LIKE 'O''Brien%' ORDER BY Code DESC"},
        {"", "ORDER BY Code DESC"},
        {"1900-01-01", "ORDER BY Code DESC"},
    };
    for (const Row& row : rows) {
        record.SetValue("Customer", row.typed);
        EXPECT_EQ(LookupWhereClause(&record, lookup), row.clause) << row.typed;
    }
}
