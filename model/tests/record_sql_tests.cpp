// A record's own SQL against SQLite and PostgreSQL: the statements sent, the values bound (seen through
// the rows they reach) and the rows in the database afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "datamodel.h"
#include "dbrecord.h"
#include "errstatus.h"
#include "expression.h"
#include "record_db_fixture.h"
#include "reclist.h"
#include "recordfactory.h"
#include "recordtx.h"
#include "modelglobals.h"
#include "parentcounter.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

namespace {

std::string ToLower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

using Strings = std::vector<std::string>;

class RecordSql : public RecordDbTest {
protected:
    void Orders() {
        Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER) VALUES ('A1', 'Acme')");
        Exec("INSERT INTO PRODUCT (CODE, NAME) VALUES ('P1', 'Pellets')");
    }
    std::unique_ptr<TDBRecord> Make(const char* entity) {
        return std::unique_ptr<TDBRecord>(CreateDBRecord(entity));
    }
};

TEST_P(RecordSql, InsertSendsOnlyFilledColumnsAndCommitsTheCells) {
    Orders();
    Prepared();
    auto line = Make("ORDER_LINE");
    line->SetValue("ORDER_NO", "A1");
    line->SetValue("LINE_NO", "1");
    line->SetValue("PRODUCT", "P1");
    line->Insert(1);
    ASSERT_EQ(line->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    Strings sent = Prepared();
    EXPECT_EQ(sent.front(), "SELECT ORDER_NO,LINE_NO FROM ORDER_LINE WHERE ORDER_NO=? AND LINE_NO=?");
    // The product is read once, locked: that read is the parent check and the row its total is stored in.
    EXPECT_NE(std::find(sent.begin(), sent.end(),
                        "SELECT CODE,NAME,GRADE,ORDERED,PARTS,PARENT_CODE FROM PRODUCT WHERE CODE=? ORDER BY CODE "
                        "FOR UPDATE OF CODE,NAME,GRADE,ORDERED,PARTS,PARENT_CODE"),
              sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(),
                        "INSERT INTO ORDER_LINE (ORDER_NO,LINE_NO,PRODUCT) VALUES (?,?,?)"),
              sent.end());
    EXPECT_EQ(Rows("SELECT ORDER_NO, LINE_NO, PRODUCT, AMOUNT FROM ORDER_LINE"), Strings{"A1|1|P1|<NULL>"});
    EXPECT_EQ(line->AnyChanged(), 0);
    EXPECT_EQ(line->KeysChanged(), 0);

    // The same key again: refused before any INSERT is sent.
    auto again = Make("ORDER_LINE");
    again->SetValue("ORDER_NO", "A1");
    again->SetValue("LINE_NO", "1");
    again->SetValue("PRODUCT", "P1");
    again->Insert(1);
    EXPECT_EQ(again->GetStatus(), 112);
    EXPECT_STREQ(RecordErrorStatus.GetMessage(), "Record already exists: ");
    EXPECT_TRUE(PreparedStarting("INSERT").empty());
}

TEST_P(RecordSql, InsertRefusesMissingParentsAndMandatoryValues) {
    Orders();
    struct Case {
        const char* order;
        const char* product;
        int status;
        const char* message;
    } cases[] = {
        // The required product relationship is checked even when the product is empty.
        {"A1", "", 103, "No related record for relationship: PRODUCT"},
        {"A1", "NOPE", 103, "No related record for relationship: PRODUCT"},
        {"ZZ", "P1", 103, "No related record for relationship: ORDERS"},
        {"", "P1", 110, "Mandatory field not filled out: : Order"},
    };
    for (const Case& c : cases) {
        auto line = Make("ORDER_LINE");
        line->SetValue("ORDER_NO", c.order);
        line->SetValue("LINE_NO", "1");
        line->SetValue("PRODUCT", c.product);
        line->Insert(1);
        EXPECT_EQ(line->GetStatus(), c.status) << c.order << "/" << c.product;
        EXPECT_STREQ(RecordErrorStatus.GetMessage(), c.message);
    }
    EXPECT_TRUE(Rows("SELECT * FROM ORDER_LINE").empty());
}

TEST_P(RecordSql, ReadAndNavigateWalkACompositeKey) {
    Orders();
    Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER) VALUES ('A2', 'Bolt')");
    Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO, PRODUCT, AMOUNT) VALUES ('A1', 1, 'P1', 10), "
         "('A1', 5, 'P1', 50), ('A2', 1, 'P1', 7)");
    Prepared();
    auto line = Make("ORDER_LINE");
    line->SetValue("ORDER_NO", "A1");
    line->SetValue("LINE_NO", "5");
    line->Read();
    ASSERT_EQ(line->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(std::stod(line->GetValue("AMOUNT")), 50.0);
    EXPECT_EQ(line->IsValueChanged("AMOUNT"), 0);

    line->Navigate(2); // next from (A1, 5): binds A1, 5, A1
    ASSERT_EQ(line->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_STREQ(line->GetValue("ORDER_NO"), "A2");
    EXPECT_STREQ(line->GetValue("LINE_NO"), "1");
    Strings sent = Prepared();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0],
              "SELECT ORDER_NO, LINE_NO, PRODUCT, AMOUNT FROM ORDER_LINE WHERE ORDER_NO=? AND LINE_NO=?");
    EXPECT_EQ(sent[1],
              "SELECT ORDER_NO, LINE_NO, PRODUCT, AMOUNT FROM ORDER_LINE WHERE (ORDER_NO=? AND LINE_NO>?) "
              "OR ORDER_NO>? ORDER BY ORDER_NO,LINE_NO");

    struct Step {
        int direction;
        const char* order;
        const char* lineNo;
        int status;
    } steps[] = {{2, "A2", "1", 105}, {1, "A1", "5", 0}, {1, "A1", "1", 0},
                 {1, "A1", "1", 105}, {3, "A2", "1", 0}, {0, "A1", "1", 0}};
    for (const Step& s : steps) {
        line->Navigate(s.direction);
        EXPECT_EQ(line->GetStatus(), s.status) << "direction " << s.direction;
        EXPECT_STREQ(line->GetValue("ORDER_NO"), s.order);
        EXPECT_STREQ(line->GetValue("LINE_NO"), s.lineNo);
    }
    EXPECT_EQ(Prepared()[3],
              "SELECT ORDER_NO, LINE_NO, PRODUCT, AMOUNT FROM ORDER_LINE WHERE (ORDER_NO=? AND LINE_NO<?) "
              "OR ORDER_NO<? ORDER BY ORDER_NO DESC,LINE_NO DESC");

    // A row that is not there leaves the values alone.
    line->SetValue("LINE_NO", "9");
    line->Read();
    EXPECT_EQ(line->GetStatus(), 105);
    EXPECT_STREQ(line->GetValue("LINE_NO"), "9");
}

TEST_P(RecordSql, DateKeysTravelAsTenCharacterDates) {
    Orders();
    Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO, PRODUCT) VALUES ('A1', 1, 'P1')");
    auto delivery = Make("DELIVERY");
    delivery->SetValue("ORDER_NO", "A1");
    delivery->SetValue("LINE_NO", "1");
    delivery->SetValue("DELIVERY_DATE", "2026-02-28");
    delivery->SetValue("QTY", "4");
    delivery->Insert(1);
    ASSERT_EQ(delivery->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    auto found = Make("DELIVERY");
    found->Navigate(0);
    ASSERT_EQ(found->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_STREQ(found->GetValue("DELIVERY_DATE"), "2026-02-28");
    found->Read();
    EXPECT_EQ(found->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(found->Exists(), 1);
    EXPECT_EQ(found->SameKeys(delivery.get()), 1);
}

TEST_P(RecordSql, UpdateWritesEmptiedColumnsAsNullAndFindsTheRowByItsOldKey) {
    Orders();
    Exec("UPDATE ORDERS SET NOTE = 'rush' WHERE ORDER_NO = 'A1'");
    auto order = Make("ORDERS");
    order->SetValue("ORDER_NO", "A1");
    order->Read();
    order->SetValue("NOTE", "");
    order->SetValue("CUSTOMER", "Acme Ltd");
    Prepared();
    order->Update(0, 1);
    ASSERT_EQ(order->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    Strings sent = Prepared();
    auto has = [&](const std::string& text) {
        return std::find(sent.begin(), sent.end(), text) != sent.end();
    };
    // The row check by the old key, and the derived columns read back after the store.
    EXPECT_TRUE(has("SELECT ORDER_NO,CUSTOMER,TOTAL,LINE_COUNT,NOTE FROM ORDERS WHERE ORDER_NO=?"));
    EXPECT_TRUE(has("SELECT TOTAL FROM ORDERS WHERE ORDER_NO=?"));
    Strings updates;
    for (const std::string& text : sent)
        if (text.rfind("UPDATE ORDERS", 0) == 0)
            updates.push_back(text);
    ASSERT_FALSE(updates.empty());
    // TOTAL is derived, so it is computed before the store; LINE_COUNT and NOTE are empty.
    const char* total =
        DataModel.FindEntity("ORDERS")->FindAttribute("TOTAL")->defaultexpr ? "TOTAL=?" : "TOTAL=null";
    EXPECT_EQ(updates.front(), std::string("UPDATE ORDERS SET ORDER_NO=?,CUSTOMER=?,") + total +
                                   ",LINE_COUNT=null,NOTE=null WHERE ORDER_NO=?");
    EXPECT_EQ(Rows("SELECT ORDER_NO, CUSTOMER, NOTE FROM ORDERS"), Strings{"A1|Acme Ltd|<NULL>"});

    // A case-only correction of a value is a change that is stored; of a key it is a key change (these
    // databases tell "a1" from "A1"): the row is found by its old text, the new key is checked to be free,
    // and the row is written with it.
    order->SetValue("CUSTOMER", "ACME LTD");
    EXPECT_EQ(order->AnyChanged(), 1);
    order->Update(0, 1);
    ASSERT_EQ(order->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(Rows("SELECT CUSTOMER FROM ORDERS"), Strings{"ACME LTD"});
    order->SetValue("ORDER_NO", "a1");
    EXPECT_EQ(order->KeysChanged(), 1);
    EXPECT_EQ(order->AnyChanged(), 1);
    EXPECT_EQ(order->IsValueChanged("ORDER_NO"), 0); // the cell itself still ignores letter case
    Prepared();
    order->Update(0, 1);
    ASSERT_EQ(order->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_FALSE(PreparedStarting("SELECT ORDER_NO FROM ORDERS WHERE ORDER_NO=?").empty());
    EXPECT_EQ(Rows("SELECT ORDER_NO FROM ORDERS"), Strings{"a1"});
}

// A clerk corrects a row straight after adding it: the store that follows the insert from the same
// record finds the row as the record knows it, also where the database filled in a column the INSERT left
// out (its default), whether the insert ran on its own or in a caller's unit.  A change another program
// makes after the insert, to that column or another, still refuses the store and is kept.
TEST_P(RecordSql, AStoreAfterAnInsertTakesOnlyAnotherProgramsChangeForAChange) {
    Exec("DROP TABLE ORDERS");
    Exec("CREATE TABLE ORDERS (ORDER_NO VARCHAR(10) NOT NULL PRIMARY KEY, CUSTOMER VARCHAR(20), "
         "TOTAL NUMERIC(12,2), LINE_COUNT INTEGER, NOTE VARCHAR(20) DEFAULT 'phone first')");
    struct Case {
        const char* orderNo;
        bool inUnit;
        const char* otherProgram; // what another program sets after the insert, or null
        const char* refusal;      // the store's message, or null when it is stored
        const char* row;          // CUSTOMER|NOTE|LINE_COUNT afterwards
    } cases[] = {
        {"A1", false, nullptr, nullptr, "Acme Ltd|phone first|<NULL>"},
        {"A2", true, nullptr, nullptr, "Acme Ltd|phone first|<NULL>"},
        {"A3", false, "NOTE = 'call Bob'", "Record has been changed by another user: Note",
         "Acme|call Bob|<NULL>"},
        {"A4", true, "NOTE = 'call Bob'", "Record has been changed by another user: Note",
         "Acme|call Bob|<NULL>"},
        {"A5", false, "LINE_COUNT = 3", "Record has been changed by another user: Lines drawn",
         "Acme|phone first|3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orderNo);
        auto order = Make("ORDERS");
        // As a form stores it: every field set, those left empty empty.
        order->SetValue("ORDER_NO", c.orderNo);
        order->SetValue("CUSTOMER", "Acme");
        order->SetValue("LINE_COUNT", "");
        order->SetValue("NOTE", "");
        if (c.inUnit) {
            TRecordTransaction unit;
            order->Insert(1);
            EXPECT_EQ(unit.Commit(), 1);
        } else {
            order->Insert(1);
        }
        ASSERT_EQ(order->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        EXPECT_STREQ(order->GetValue("NOTE"), "phone first"); // what a form then shows
        EXPECT_EQ(order->AnyChanged(), 0);

        if (c.otherProgram)
            Exec(std::string("UPDATE ORDERS SET ") + c.otherProgram + " WHERE ORDER_NO = '" + c.orderNo +
                 "'");
        order->SetValue("CUSTOMER", "Acme Ltd");
        order->Update(0, 1);
        if (c.refusal) {
            EXPECT_EQ(order->GetStatus(), 111);
            EXPECT_STREQ(RecordErrorStatus.GetMessage(), c.refusal);
        } else {
            EXPECT_EQ(order->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        }
        EXPECT_EQ(Rows(std::string("SELECT CUSTOMER, NOTE, LINE_COUNT FROM ORDERS WHERE ORDER_NO = '") +
                       c.orderNo + "'"),
                  Strings{c.row});
    }
}

// Where the key column compares without regard to letter case (as SQL Server's usual collations do), the
// row found under a key retyped in other letters is the record's own: the new spelling is stored.  A key
// another row holds is still refused.
TEST_P(RecordSql, AKeyRetypedInOtherLettersIsStoredWhereKeysIgnoreLetterCase) {
    Exec("DROP TABLE ORDERS");
    if (Pg())
        Exec("CREATE COLLATION IF NOT EXISTS korvel_nocase "
             "(provider = icu, locale = 'und-u-ks-level2', deterministic = false)");
    Exec(std::string("CREATE TABLE ORDERS (ORDER_NO VARCHAR(10) ") +
         (Pg() ? "COLLATE korvel_nocase" : "COLLATE NOCASE") +
         " NOT NULL PRIMARY KEY, CUSTOMER VARCHAR(20), TOTAL NUMERIC(12,2), LINE_COUNT INTEGER, "
         "NOTE VARCHAR(20))");
    Orders();
    Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER) VALUES ('B1', 'Bell')");
    ASSERT_EQ(Rows("SELECT COUNT(*) FROM ORDERS WHERE ORDER_NO = 'a1'"), Strings{"1"});
    auto order = Make("ORDERS");
    order->SetValue("ORDER_NO", "A1");
    order->Read();
    order->SetValue("ORDER_NO", "a1");
    order->Update(0, 1);
    ASSERT_EQ(order->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(Rows("SELECT ORDER_NO FROM ORDERS ORDER BY CUSTOMER"), (Strings{"a1", "B1"}));
    order->SetValue("ORDER_NO", "b1");
    order->Update(0, 1);
    EXPECT_EQ(order->GetStatus(), 112);
    EXPECT_EQ(Rows("SELECT ORDER_NO FROM ORDERS ORDER BY CUSTOMER"), (Strings{"a1", "B1"}));
}

// A NUMERIC value keeps its column's scale on every database, as it is inserted, updated and looked
// for: each line's 0.335 is stored as 0.34, so the order's total is the sum of the amounts shown.
TEST_P(RecordSql, DecimalValuesAreStoredWithTheirColumnsScale) {
    Orders();
    for (const char* lineNo : {"1", "2", "3"}) {
        auto line = Make("ORDER_LINE");
        line->SetValue("ORDER_NO", "A1");
        line->SetValue("LINE_NO", lineNo);
        line->SetValue("PRODUCT", "P1");
        line->SetValue("AMOUNT", *lineNo == '3' ? " $0.335" : "0.335");
        line->Insert(1);
        ASSERT_EQ(line->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    }
    auto order = Make("ORDERS");
    order->SetValue("ORDER_NO", "A1");
    order->Read();
    EXPECT_STREQ(order->GetValue("TOTAL"), "1.02");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM ORDER_LINE WHERE AMOUNT = 0.34"), Strings{"3"});

    auto line = Make("ORDER_LINE");
    line->SetValue("ORDER_NO", "A1");
    line->SetValue("LINE_NO", "1");
    line->Read();
    line->SetValue("AMOUNT", "0.125");
    line->Update(0, 1);
    ASSERT_EQ(line->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM ORDER_LINE WHERE LINE_NO = 1 AND AMOUNT = 0.13"), Strings{"1"});
    order->Read();
    EXPECT_STREQ(order->GetValue("TOTAL"), "0.81");

    // A typed example finds the amounts it rounds to, as the column holds them.
    TDBRecord example("ORDER_LINE");
    example.SetValue("AMOUNT", "0.335");
    TDBRecList found("ORDER_LINE");
    ASSERT_EQ(found.SelectByExample("LINE_NO", &example), 1) << RecordListErrorStatus.GetMessage();
    found.FetchAll();
    EXPECT_EQ(found.GetRowCount(), 2);
}

TEST_P(RecordSql, AValueItsColumnCannotHoldIsRefusedByTheFieldsLabel) {
    Orders();
    auto order = Make("ORDERS");
    order->SetValue("ORDER_NO", "A1");
    order->Read();
    // Two numbers typed into one field: the clerk learns which field, not a parameter's number.
    order->SetValue("LINE_COUNT", "250.00300.00");
    order->Update(0, 1);
    EXPECT_EQ(order->GetStatus(), 113);
    EXPECT_STREQ(RecordErrorStatus.GetMessage(),
                 "Update failed: Lines drawn: '250.00300.00' is not a valid INTEGER value");
}

TEST_P(RecordSql, AStoreWhoseRowWasWrittenIsNotReportedAsFailed) {
    Orders();
    // NOTE made a calculation that fails whenever it is computed again, as after the store.
    TAttribute* note = DataModel.FindEntity("ORDERS")->FindAttribute("NOTE");
    TExpression failing;
    ASSERT_TRUE(failing.Compile("ORDERS", "LINE_COUNT / 0"));
    auto saved = std::make_tuple(note->shadow, note->realattr, note->defaultexpr);
    note->shadow = 1;
    note->realattr = -1;
    note->defaultexpr = &failing;
    auto order = Make("ORDERS");
    order->SetValue("ORDER_NO", "A1");
    order->Read();
    EXPECT_STREQ(order->GetCalculatedValue("NOTE"), "?");
    order->SetValue("CUSTOMER", "Acme Ltd");
    order->Update(0, 1);
    int status = order->GetStatus();
    std::tie(note->shadow, note->realattr, note->defaultexpr) = saved;
    EXPECT_EQ(status, 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(Rows("SELECT CUSTOMER FROM ORDERS"), Strings{"Acme Ltd"});
    EXPECT_EQ(order->AnyChanged(), 0);
}

TEST_P(RecordSql, KeyChangesAreRefusedOverChildrenOrATakenKeyAndCarriedByACascade) {
    Orders();
    Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER) VALUES ('A2', 'Bolt')");
    Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO, PRODUCT, AMOUNT) VALUES ('A1', 1, 'P1', 10), ('A1', 2, "
         "'P1', 5)");
    Exec("INSERT INTO DELIVERY (ORDER_NO, LINE_NO, DELIVERY_DATE, QTY) VALUES ('A1', 2, '2026-03-01', 3)");
    auto order = Make("ORDERS");
    order->SetValue("ORDER_NO", "A1");
    order->Read();

    order->SetValue("ORDER_NO", "A2");
    order->Update(1, 1);
    EXPECT_EQ(order->GetStatus(), 112);

    order->SetValue("ORDER_NO", "B7");
    Prepared();
    order->Update(0, 1);
    EXPECT_EQ(order->GetStatus(), 106);
    EXPECT_STREQ(RecordErrorStatus.GetMessage(),
                 "Related record(s) found for relationship: LINES (ORDER_LINE)");
    EXPECT_EQ(PreparedStarting("SELECT ORDER_NO FROM ORDER_LINE WHERE ORDER_NO=?").size(), 1u);
    EXPECT_TRUE(PreparedStarting("UPDATE").empty());

    order->Update(1, 1);
    ASSERT_EQ(order->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    Strings updates = PreparedStarting("UPDATE");
    EXPECT_NE(std::find(updates.begin(), updates.end(), "UPDATE ORDER_LINE SET ORDER_NO=? WHERE ORDER_NO=?"),
              updates.end());
    EXPECT_NE(std::find(updates.begin(), updates.end(), "UPDATE DELIVERY SET ORDER_NO=? WHERE ORDER_NO=?"),
              updates.end());
    EXPECT_EQ(Rows("SELECT ORDER_NO FROM ORDERS ORDER BY ORDER_NO"), (Strings{"A2", "B7"}));
    EXPECT_EQ(Rows("SELECT ORDER_NO, LINE_NO FROM ORDER_LINE ORDER BY LINE_NO"), (Strings{"B7|1", "B7|2"}));
    EXPECT_EQ(Rows("SELECT ORDER_NO, LINE_NO, QTY FROM DELIVERY"), Strings{"B7|2|3"});
    EXPECT_EQ(order->KeysChanged(), 0);
    // The order's total counts the lines it carries under its new key, in the database and the record.
    if (SumsAvailable()) {
        EXPECT_EQ(Rows("SELECT CAST(TOTAL AS INTEGER) FROM ORDERS WHERE ORDER_NO = 'B7'"), Strings{"15"});
        EXPECT_EQ(std::atof(order->GetValue("TOTAL")), 15.0);
    }
}

TEST_P(RecordSql, AKeyCascadeThatFailsPartWayLeavesEveryRowAsItWas) {
    Orders();
    Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO, PRODUCT, AMOUNT) VALUES ('A1', 1, 'P1', 10)");
    Exec("INSERT INTO DELIVERY (ORDER_NO, LINE_NO, DELIVERY_DATE, QTY) VALUES ('A1', 1, '2026-03-01', 3)");
    Strings before[] = {Rows("SELECT * FROM ORDERS"), Rows("SELECT * FROM ORDER_LINE"),
                        Rows("SELECT * FROM DELIVERY")};
    auto order = Make("ORDERS");
    order->SetValue("ORDER_NO", "A1");
    order->Read();
    order->SetValue("ORDER_NO", "BAD"); // the deliveries refuse it after orders and lines took it
    order->Update(1, 1);
    EXPECT_EQ(order->GetStatus(), 107);
    // The status names the relationship and keeps the database's reason.
    EXPECT_THAT(RecordErrorStatus.GetMessage(),
                ::testing::StartsWith("Cascade failed with relationship: DELIVERIES (SQL execution error"));
    EXPECT_THAT(ToLower(RecordErrorStatus.GetMessage()), ::testing::HasSubstr("check constraint"));
    EXPECT_EQ(Rows("SELECT * FROM ORDERS"), before[0]);
    EXPECT_EQ(Rows("SELECT * FROM ORDER_LINE"), before[1]);
    EXPECT_EQ(Rows("SELECT * FROM DELIVERY"), before[2]);
    // The record still describes the stored row, so the store can be repeated once the problem is fixed.
    EXPECT_EQ(order->KeysChanged(), 1);
    EXPECT_STREQ(order->GetOldValue("ORDER_NO"), "A1");
}

TEST_P(RecordSql, AKeyCascadeOverARelationshipWithoutItsForeignKeyIsRefused) {
    Orders();
    Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO, PRODUCT, AMOUNT) VALUES ('A1', 1, 'P1', 10)");
    // A broken model: the lines' ORDER_NO still names the order's key but belongs to no relationship.
    TAttribute* foreign = DataModel.FindEntity("ORDER_LINE")->FindAttribute("ORDER_NO");
    TRelationship* saved = foreign->foreignrel;
    foreign->foreignrel = nullptr;
    auto order = Make("ORDERS");
    order->SetValue("ORDER_NO", "A1");
    order->Read();
    order->SetValue("ORDER_NO", "B1");
    Prepared();
    order->Update(1, 1);
    foreign->foreignrel = saved;
    EXPECT_EQ(order->GetStatus(), 107);
    EXPECT_STREQ(RecordErrorStatus.GetMessage(), "Cascade failed with relationship: LINES");
    EXPECT_TRUE(PreparedStarting("UPDATE ORDER_LINE").empty());
    EXPECT_EQ(Rows("SELECT ORDER_NO FROM ORDERS"), Strings{"A1"});
    EXPECT_EQ(Rows("SELECT ORDER_NO FROM ORDER_LINE"), Strings{"A1"});
}

TEST_P(RecordSql, AKeyCascadeAroundACycleInTheModelEndsInAnError) {
    Exec("INSERT INTO PRODUCT (CODE, NAME, GRADE) VALUES ('P1', 'Pellets', 'A')");
    // A broken model: the product's own key is also its foreign key to its parent product, so a key change
    // of a product would be carried into its sub-products, theirs, and so on without end.
    TAttribute* code = DataModel.FindEntity("PRODUCT")->FindAttribute("CODE");
    TRelationship* parent = DataModel.FindEntity("PRODUCT")->FindRelationship("PARENTPRODUCT");
    code->foreignrel = parent;
    code->primattr = code;
    auto product = Make("PRODUCT");
    product->SetValue("CODE", "P1");
    product->Read();
    product->SetValue("CODE", "P9");
    product->Update(1, 0);
    code->foreignrel = nullptr;
    code->primattr = nullptr;
    EXPECT_EQ(product->GetStatus(), 109);
    EXPECT_STREQ(RecordErrorStatus.GetMessage(), "Cascade too deep - possible infinite loop: ");
    EXPECT_EQ(Rows("SELECT CODE FROM PRODUCT"), Strings{"P1"});
}

TEST_P(RecordSql, DatabaseErrorsAreReportedAsDatabaseErrors) {
    Orders();
    auto order = Make("ORDERS");
    order->SetValue("ORDER_NO", "A1");
    order->Read();
    Exec("DROP TABLE ORDERS");
    struct Case {
        const char* what;
        void (*run)(TDBRecord*);
    } cases[] = {
        {"insert", [](TDBRecord* r) { r->Insert(0); }},
        {"read", [](TDBRecord* r) { r->Read(); }},
        {"update", [](TDBRecord* r) { r->Update(0, 0); }},
        {"delete", [](TDBRecord* r) { r->Delete(0); }},
    };
    // Each status carries the database's own reason, in the record's message and on the errors list's
    // SQL line: "SQL execution error: " alone tells the user nothing.
    auto databaseReason = [](const char* what) {
        std::string message = RecordErrorStatus.GetMessage();
        EXPECT_THAT(message, ::testing::StartsWith("SQL execution error: ")) << what;
        std::string reason =
            message.substr(std::min(message.size(), std::string("SQL execution error: ").size()));
        EXPECT_GT(reason.size(), 4u) << what << ": " << message;
        EXPECT_EQ(reason, SqlErrorStatus.GetMessage()) << what;
    };
    for (const Case& c : cases) {
        SqlErrorStatus.Clear();
        c.run(order.get());
        EXPECT_EQ(order->GetStatus(), 102) << c.what << ": " << RecordErrorStatus.GetMessage();
        databaseReason(c.what);
    }
    EXPECT_EQ(order->Exists(), 0);
    EXPECT_EQ(order->GetStatus(), 102);
    databaseReason("exists");
    order->Navigate(0);
    EXPECT_EQ(order->GetStatus(), 102);
    databaseReason("navigate");
}

// An entity whose model names no key column cannot find one row: every operation that would is refused
// with a status that names the entity, and no statement with an empty column list reaches the database.
TEST_P(RecordSql, OperationsThatNeedAKeyAreRefusedOnAnEntityWithoutOne) {
    Orders();
    TEntity* product = DataModel.FindEntity("PRODUCT");
    ASSERT_NE(product, nullptr);
    std::vector<int> keys;
    for (int i = 0; i < product->attributecount; ++i)
        if (product->attributes[i].key) {
            keys.push_back(i);
            product->attributes[i].key = 0;
        }
    ASSERT_FALSE(keys.empty());
    struct Case {
        const char* what;
        void (*run)(TDBRecord*);
    } cases[] = {
        {"insert", [](TDBRecord* r) { r->Insert(0); }}, {"read", [](TDBRecord* r) { r->Read(); }},
        {"exists", [](TDBRecord* r) { r->Exists(); }},  {"update", [](TDBRecord* r) { r->Update(0, 0); }},
        {"delete", [](TDBRecord* r) { r->Delete(1); }}, {"navigate", [](TDBRecord* r) { r->Navigate(2); }},
    };
    Prepared();
    for (const Case& c : cases) {
        auto record = Make("PRODUCT");
        record->SetValue("CODE", "P1");
        record->SetValue("NAME", "Crumbles");
        c.run(record.get());
        EXPECT_EQ(record->GetStatus(), 117) << c.what;
        EXPECT_STREQ(RecordErrorStatus.GetMessage(), "No key defined for entity: PRODUCT") << c.what;
    }
    EXPECT_TRUE(Prepared().empty());
    for (int i : keys)
        product->attributes[i].key = 1;
    EXPECT_EQ(Rows("SELECT CODE, NAME FROM PRODUCT"), Strings{"P1|Pellets"});
}

// Each keeps the database's reason: under load it is what tells a deadlock from a broken table.
TEST_P(RecordSql, AFailedParentOrChildQueryIsAnSqlErrorWithTheDatabasesReason) {
    Orders();
    Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO, PRODUCT, AMOUNT) VALUES ('A1', 1, 'P1', 10)");
    Exec("INSERT INTO DELIVERY (ORDER_NO, LINE_NO, DELIVERY_DATE, QTY) VALUES ('A1', 1, '2026-03-01', 3)");
    struct Case {
        const char* what;
        const char* drop; // a table taken away first, or null
        void (*run)(TDBRecord*);
    } cases[] = {
        // The parent check's query cannot run: a line number that is no number.
        {"parent check", nullptr,
         [](TDBRecord*) {
             auto delivery = std::unique_ptr<TDBRecord>(CreateDBRecord("DELIVERY"));
             delivery->SetValue("ORDER_NO", "A1");
             delivery->SetValue("LINE_NO", "1");
             delivery->SetValue("DELIVERY_DATE", "2026-03-01");
             delivery->Read();
             delivery->SetValue("LINE_NO", "one");
             delivery->Update(0, 1);
             EXPECT_EQ(delivery->GetStatus(), 102);
         }},
        {"child check", "DROP TABLE DELIVERY", [](TDBRecord* line) { line->Delete(0); }},
        {"parent check on insert", "DROP TABLE PRODUCT",
         [](TDBRecord* line) {
             line->SetValue("LINE_NO", "2");
             line->Insert(1);
         }},
    };
    auto line = Make("ORDER_LINE");
    line->SetValue("ORDER_NO", "A1");
    line->SetValue("LINE_NO", "1");
    line->Read();
    for (const Case& c : cases) {
        if (c.drop)
            Exec(c.drop);
        c.run(line.get());
        if (c.drop) {
            EXPECT_EQ(line->GetStatus(), 102) << c.what;
        }
        EXPECT_THAT(RecordErrorStatus.GetMessage(), ::testing::StartsWith("SQL execution error: ")) << c.what;
        EXPECT_GT(std::string(RecordErrorStatus.GetMessage()).size(), std::string("SQL execution error: ").size() + 4)
            << c.what;
    }
    EXPECT_EQ(Rows("SELECT ORDER_NO, LINE_NO FROM ORDER_LINE"), Strings{"A1|1"});
}

TEST_P(RecordSql, DeleteRefusesChildrenOrTakesThemAlong) {
    Orders();
    Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO, PRODUCT, AMOUNT) VALUES ('A1', 1, 'P1', 10), ('A1', 2, "
         "'P1', 5)");
    Exec("INSERT INTO DELIVERY (ORDER_NO, LINE_NO, DELIVERY_DATE, QTY) VALUES ('A1', 1, '2026-03-01', 3), "
         "('A1', 2, '2026-03-02', 4)");
    auto order = Make("ORDERS");
    order->SetValue("ORDER_NO", "A1");
    order->Read();
    Prepared();
    order->Delete(0);
    EXPECT_EQ(order->GetStatus(), 106);
    EXPECT_STREQ(RecordErrorStatus.GetMessage(),
                 "Related record(s) found for relationship: LINES (ORDER_LINE)");
    // The children's keys and their foreign keys to parents with derived values.
    EXPECT_EQ(PreparedStarting("SELECT ORDER_NO,LINE_NO,PRODUCT FROM ORDER_LINE WHERE ORDER_NO=?").size(),
              1u);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM ORDER_LINE"), Strings{"2"});

    Prepared();
    order->Delete(1);
    ASSERT_EQ(order->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    Strings deletes = PreparedStarting("DELETE");
    // Lines have deliveries below them: one by one; deliveries are leaves: one DELETE per line.
    EXPECT_EQ(deletes, (Strings{"DELETE FROM DELIVERY WHERE ORDER_NO=? AND LINE_NO=?",
                                "DELETE FROM ORDER_LINE WHERE ORDER_NO=? AND LINE_NO=?",
                                "DELETE FROM DELIVERY WHERE ORDER_NO=? AND LINE_NO=?",
                                "DELETE FROM ORDER_LINE WHERE ORDER_NO=? AND LINE_NO=?",
                                "DELETE FROM ORDERS WHERE ORDER_NO=?"}));
    for (const char* table : {"ORDERS", "ORDER_LINE", "DELIVERY"})
        EXPECT_EQ(Rows(std::string("SELECT COUNT(*) FROM ") + table), Strings{"0"}) << table;
    EXPECT_EQ(Rows("SELECT CODE FROM PRODUCT"), Strings{"P1"});

    order->Delete(0);
    EXPECT_EQ(order->GetStatus(), 105);
}

TEST_P(RecordSql, ADeleteCascadeThatFailsPartWayLeavesEveryRowAsItWas) {
    Orders();
    Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO, PRODUCT, AMOUNT) VALUES ('A1', 1, 'P1', 10), ('A1', 2, "
         "'P1', 5)");
    // The second line's delivery refuses to go, after the first line and its delivery have gone.
    Exec("INSERT INTO DELIVERY (ORDER_NO, LINE_NO, DELIVERY_DATE, QTY) VALUES ('A1', 1, '2026-03-01', 3), "
         "('A1', 2, '2026-03-02', 999)");
    Strings before[] = {Rows("SELECT * FROM ORDERS"), Rows("SELECT * FROM ORDER_LINE ORDER BY LINE_NO"),
                        Rows("SELECT * FROM DELIVERY ORDER BY LINE_NO")};
    auto order = Make("ORDERS");
    order->SetValue("ORDER_NO", "A1");
    order->Read();
    order->Delete(1);
    EXPECT_EQ(order->GetStatus(), 107);
    EXPECT_THAT(RecordErrorStatus.GetMessage(),
                ::testing::StartsWith("Cascade failed with relationship: LINES ("));
    EXPECT_THAT(RecordErrorStatus.GetMessage(), ::testing::HasSubstr("delivery 999 is kept"));
    EXPECT_EQ(Rows("SELECT * FROM ORDERS"), before[0]);
    EXPECT_EQ(Rows("SELECT * FROM ORDER_LINE ORDER BY LINE_NO"), before[1]);
    EXPECT_EQ(Rows("SELECT * FROM DELIVERY ORDER BY LINE_NO"), before[2]);
}

TEST_P(RecordSql, SelfRelationshipsAreRefusedOrCascadedWithinTenLevels) {
    // P0 <- P1 <- ... <- P11: each product is part of the one before it.
    Exec("INSERT INTO PRODUCT (CODE) VALUES ('P0')");
    for (int i = 1; i <= 11; ++i)
        Exec("INSERT INTO PRODUCT (CODE, PARENT_CODE) VALUES ('P" + std::to_string(i) + "', 'P" +
             std::to_string(i - 1) + "')");
    auto product = Make("PRODUCT");
    product->SetValue("CODE", "P0");
    product->Read();
    product->Delete(0);
    EXPECT_EQ(product->GetStatus(), 106);
    EXPECT_STREQ(RecordErrorStatus.GetMessage(),
                 "Related record(s) found for relationship: SUBPRODUCTS (PRODUCT)");
    product->Delete(1);
    EXPECT_EQ(product->GetStatus(), 109);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PRODUCT"), Strings{"12"});

    auto leaf = Make("PRODUCT");
    leaf->SetValue("CODE", "P9");
    leaf->Read();
    leaf->Delete(1);
    ASSERT_EQ(leaf->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PRODUCT"), Strings{"9"});
}

TEST_P(RecordSql, ParentRowsFollowTheirChildrenOrTheStoreFails) {
    Orders();
    Exec("INSERT INTO PRODUCT (CODE, NAME) VALUES ('P2', 'Mash')");
    Exec("UPDATE ORDERS SET TOTAL = 999");
    Exec("UPDATE PRODUCT SET ORDERED = 999");
    // What a derived sum holds afterwards: the sum itself, or the stand-in's 1 that shows it was computed.
    auto expect = [](double sum) { return SumsAvailable() ? sum : 1.0; };
    auto number = [&](const std::string& sql) {
        Strings rows = Rows(sql);
        return rows.size() == 1 && rows[0] != "<NULL>" ? std::stod(rows[0]) : -1.0;
    };
    struct Line {
        const char* lineNo;
        const char* product;
        const char* amount;
    } lines[] = {{"1", "P1", "10"}, {"2", "P1", "20"}};
    for (const Line& l : lines) {
        auto line = Make("ORDER_LINE");
        line->SetValue("ORDER_NO", "A1");
        line->SetValue("LINE_NO", l.lineNo);
        line->SetValue("PRODUCT", l.product);
        line->SetValue("AMOUNT", l.amount);
        line->Insert(1);
        ASSERT_EQ(line->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    }
    EXPECT_EQ(number("SELECT TOTAL FROM ORDERS"), expect(30));
    EXPECT_EQ(number("SELECT ORDERED FROM PRODUCT WHERE CODE = 'P1'"), expect(30));

    // Moving a line to another product (a foreign key that is not part of the key) recomputes both.
    Exec("UPDATE PRODUCT SET ORDERED = 555");
    auto second = Make("ORDER_LINE");
    second->SetValue("ORDER_NO", "A1");
    second->SetValue("LINE_NO", "2");
    second->Read();
    second->SetValue("PRODUCT", "P2");
    second->Update(0, 1);
    ASSERT_EQ(second->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(number("SELECT ORDERED FROM PRODUCT WHERE CODE = 'P1'"), expect(10));
    EXPECT_EQ(number("SELECT ORDERED FROM PRODUCT WHERE CODE = 'P2'"), expect(20));

    second->Delete(0);
    ASSERT_EQ(second->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(number("SELECT TOTAL FROM ORDERS"), expect(10));

    // A parent that cannot be stored (its customer went missing) fails the child's store as a whole.
    Exec("UPDATE ORDERS SET CUSTOMER = NULL");
    auto third = Make("ORDER_LINE");
    third->SetValue("ORDER_NO", "A1");
    third->SetValue("LINE_NO", "3");
    third->SetValue("PRODUCT", "P2");
    third->SetValue("AMOUNT", "5");
    third->Insert(1);
    EXPECT_EQ(third->GetStatus(), 110);
    EXPECT_STREQ(RecordErrorStatus.GetMessage(), "Mandatory field not filled out: : Customer");
    EXPECT_EQ(Rows("SELECT LINE_NO FROM ORDER_LINE"), Strings{"1"});
    EXPECT_STREQ(third->GetOldValue("LINE_NO"), ""); // nothing was committed into the cells
}

// What one clerk's operation sends, counted: an insert reads each parent it refreshes once, locked (that
// read is its parent check), and its own row back once, a refreshed parent is not read back after its store and computes only the
// totals over the rows that changed, a delete cascade does not test again for children it has just read,
// and on PostgreSQL a parent counter is raised and read back by one statement.
TEST_P(RecordSql, EachOperationSendsOnlyTheStatementsItNeeds) {
    Orders();
    Exec("INSERT INTO PRODUCT (CODE, NAME, PARTS) VALUES ('P2', 'Mash', 7)");
    auto count = [](const Strings& sent, const std::string& part) {
        return std::count_if(sent.begin(), sent.end(),
                             [&](const std::string& s) { return s.find(part) != std::string::npos; });
    };
    const std::string lockedOrder =
        "SELECT ORDER_NO,CUSTOMER,TOTAL,LINE_COUNT,NOTE FROM ORDERS WHERE ORDER_NO=?";
    const std::string lockedProduct =
        "SELECT CODE,NAME,GRADE,ORDERED,PARTS,PARENT_CODE FROM PRODUCT WHERE CODE=?";
    Prepared();
    for (const char* lineNo : {"1", "2", "3"}) {
        auto line = Make("ORDER_LINE");
        line->SetValue("ORDER_NO", "A1");
        line->SetValue("LINE_NO", lineNo);
        line->SetValue("PRODUCT", "P2");
        line->SetValue("AMOUNT", "10");
        line->Insert(1);
        ASSERT_EQ(line->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    }
    Strings sent = Prepared();
    EXPECT_EQ(count(sent, lockedOrder), 3);
    EXPECT_EQ(count(sent, lockedProduct), 3);
    EXPECT_EQ(count(sent, "SELECT ORDER_NO FROM ORDERS"), 0); // the parent checks
    EXPECT_EQ(count(sent, "SELECT CODE FROM PRODUCT"), 0);
    EXPECT_EQ(count(sent, "SELECT TOTAL FROM ORDERS"), 0); // a refreshed parent read back
    EXPECT_EQ(count(sent, "SELECT ORDERED,PARTS FROM PRODUCT"), 0);
    EXPECT_EQ(count(sent, "SELECT ORDER_NO, LINE_NO, PRODUCT, AMOUNT FROM ORDER_LINE WHERE"), 3); // read back
    EXPECT_EQ(count(sent, "COUNT("), 0); // PARTS counts sub-products: a line cannot change it
    EXPECT_EQ(Rows("SELECT CAST(ORDERED AS INTEGER), PARTS FROM PRODUCT WHERE CODE = 'P2'"),
              Strings{SumsAvailable() ? "30|7" : "1|7"});

    // A sub-product's store refreshes its parent's count, and only that.
    auto part = Make("PRODUCT");
    part->SetValue("CODE", "P3");
    part->SetValue("PARENT_CODE", "P2");
    part->SetValue("GRADE", "A");
    part->Insert(1);
    ASSERT_EQ(part->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    sent = Prepared();
    if (SumsAvailable()) {
        EXPECT_EQ(count(sent, "SUM("), 1); // the new product's own total; not its parent's
        EXPECT_EQ(Rows("SELECT CAST(ORDERED AS INTEGER), PARTS FROM PRODUCT WHERE CODE = 'P2'"),
                  Strings{"30|1"});
    }

    auto order = Make("ORDERS");
    order->SetValue("ORDER_NO", "A1");
    order->Read();
    Prepared();
    order->Delete(1);
    ASSERT_EQ(order->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    sent = Prepared();
    EXPECT_EQ(count(sent, "SELECT ORDER_NO,LINE_NO FROM ORDER_LINE WHERE ORDER_NO=? AND LINE_NO=?"), 0);
    EXPECT_TRUE(Rows("SELECT * FROM ORDER_LINE").empty());
    EXPECT_EQ(Rows("SELECT CAST(ORDERED AS INTEGER) FROM PRODUCT WHERE CODE = 'P2'"),
              Strings{SumsAvailable() ? "0" : "1"});

    // A store whose parent check the refresh answered fails as the check would when the parent is
    // missing, and leaves the row as it was.
    Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER, LINE_COUNT) VALUES ('A2', 'Bolt', 4)");
    Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO, PRODUCT, AMOUNT) VALUES ('A2', 1, 'GONE', 5)");
    auto orphan = Make("ORDER_LINE");
    orphan->SetValue("ORDER_NO", "A2");
    orphan->SetValue("LINE_NO", "1");
    orphan->Read();
    orphan->SetValue("AMOUNT", "6");
    orphan->Update(0, 1);
    EXPECT_EQ(orphan->GetStatus(), 103);
    EXPECT_STREQ(RecordErrorStatus.GetMessage(), "No related record for relationship: PRODUCT");
    EXPECT_EQ(Rows("SELECT CAST(AMOUNT AS INTEGER) FROM ORDER_LINE WHERE ORDER_NO = 'A2'"), Strings{"5"});

    auto line = Make("ORDER_LINE");
    line->SetValue("ORDER_NO", "A2");
    unsigned long before = SqlStatementsSent();
    EXPECT_EQ(NextParentCounter(line.get(), "ORDERS", "LINE_COUNT"), 5);
    EXPECT_EQ(SqlStatementsSent() - before, Pg() ? 2u : 3u); // raised (and read back), read, committed
    line->SetValue("ORDER_NO", "NONE");
    EXPECT_EQ(NextParentCounter(line.get(), "ORDERS", "LINE_COUNT"), -1);
    EXPECT_EQ(Rows("SELECT LINE_COUNT FROM ORDERS WHERE ORDER_NO = 'A2'"), Strings{"5"});
}

TEST_P(RecordSql, ACycleInTheDataEndsTheParentRefreshWithAnError) {
    // Each product is part of the other: refreshing parents would never end.
    Exec("INSERT INTO PRODUCT (CODE, NAME, PARENT_CODE) VALUES ('C1', 'one', 'C2'), ('C2', 'two', 'C1')");
    auto product = Make("PRODUCT");
    product->SetValue("CODE", "C1");
    product->Read();
    product->SetValue("NAME", "renamed");
    product->Update(0, 1);
    EXPECT_EQ(product->GetStatus(), 109);
    EXPECT_STREQ(RecordErrorStatus.GetMessage(), "Cascade too deep - possible infinite loop: ");
    EXPECT_EQ(Rows("SELECT NAME FROM PRODUCT ORDER BY CODE"), (Strings{"one", "two"}));

    // A chain of parents is walked once per level.
    Exec("UPDATE PRODUCT SET PARENT_CODE = NULL WHERE CODE = 'C2'");
    for (int i = 3; i <= 8; ++i)
        Exec("INSERT INTO PRODUCT (CODE, PARENT_CODE) VALUES ('C" + std::to_string(i) + "', 'C" +
             std::to_string(i - 1) + "')");
    auto leaf = Make("PRODUCT");
    leaf->SetValue("CODE", "C8");
    leaf->Read();
    leaf->SetValue("NAME", "leaf");
    Prepared();
    leaf->Update(0, 1);
    ASSERT_EQ(leaf->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(PreparedStarting("UPDATE PRODUCT").size(), 7u); // C8 itself and its ancestors C7 to C2
    EXPECT_EQ(Rows("SELECT CODE FROM PRODUCT WHERE PARTS IS NULL"), Strings{"C1"}); // C1 is no ancestor
}

TEST_P(RecordSql, TheLockFlagAddsForUpdateClauses) {
    Orders();
    Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO, PRODUCT, AMOUNT) VALUES ('A1', 1, 'P1', 10)");
    auto line = Make("ORDER_LINE");
    line->SetLockForUpdate(1);
    line->SetValue("ORDER_NO", "A1");
    line->SetValue("LINE_NO", "1");
    Prepared();
    EXPECT_EQ(line->Exists(), 1) << RecordErrorStatus.GetMessage();
    line->Read();
    EXPECT_EQ(line->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    line->Navigate(0);
    EXPECT_EQ(line->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    line->SetValue("AMOUNT", "12");
    line->Update(0, 1);
    EXPECT_EQ(line->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    // (A store of its own answers the check of a parent it refreshes by its locked read of that parent.)
    EXPECT_EQ(line->CheckRelatedRecord(line->GetEntity()->FindRelationship("PRODUCT")), 1);
    Strings sent = Prepared();
    auto has = [&](const std::string& text) {
        return std::find(sent.begin(), sent.end(), text) != sent.end();
    };
    EXPECT_TRUE(has("SELECT ORDER_NO,LINE_NO FROM ORDER_LINE WHERE ORDER_NO=? AND LINE_NO=? FOR UPDATE OF "
                    "ORDER_NO,LINE_NO"));
    EXPECT_TRUE(
        has("SELECT ORDER_NO, LINE_NO, PRODUCT, AMOUNT FROM ORDER_LINE WHERE ORDER_NO=? AND LINE_NO=? FOR "
            "UPDATE OF ORDER_NO,LINE_NO"));
    EXPECT_TRUE(has("SELECT ORDER_NO, LINE_NO, PRODUCT, AMOUNT FROM ORDER_LINE ORDER BY ORDER_NO,LINE_NO FOR "
                    "UPDATE OF ORDER_NO,LINE_NO"));
    // The row check of a store locks every stored column; the parent checks lock theirs.
    EXPECT_TRUE(
        has("SELECT ORDER_NO,LINE_NO,PRODUCT,AMOUNT FROM ORDER_LINE WHERE ORDER_NO=? AND LINE_NO=? FOR "
            "UPDATE OF ORDER_NO,LINE_NO,PRODUCT,AMOUNT"));
    EXPECT_TRUE(has("SELECT CODE FROM PRODUCT WHERE CODE=? FOR UPDATE OF CODE"));
    // The parent refresh inherits the flag: its one-row list (in key order, as every list) locks the
    // parent's columns.
    EXPECT_TRUE(has("SELECT ORDER_NO,CUSTOMER,TOTAL,LINE_COUNT,NOTE FROM ORDERS WHERE ORDER_NO=? ORDER BY "
                    "ORDER_NO FOR UPDATE OF ORDER_NO,CUSTOMER,TOTAL,LINE_COUNT,NOTE"));
    EXPECT_EQ(std::stod(Rows("SELECT AMOUNT FROM ORDER_LINE")[0]), 12.0);
}

TEST_P(RecordSql, ACallerCanMakeSeveralOperationsOneUnit) {
    Orders();
    auto insertLine = [&](const char* lineNo) {
        auto line = Make("ORDER_LINE");
        line->SetValue("ORDER_NO", "A1");
        line->SetValue("LINE_NO", lineNo);
        line->SetValue("PRODUCT", "P1");
        line->Insert(1);
        return line->GetStatus();
    };
    {
        TRecordTransaction unit;
        EXPECT_EQ(insertLine("1"), 0) << RecordErrorStatus.GetMessage();
        EXPECT_EQ(insertLine("2"), 0) << RecordErrorStatus.GetMessage();
        // Inside the unit every reader sees its rows: a record read, a list, a connection of other code.
        auto second = Make("ORDER_LINE");
        second->SetValue("ORDER_NO", "A1");
        second->SetValue("LINE_NO", "2");
        second->Read();
        EXPECT_EQ(second->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        {
            TSQLConnection other(SqlEnvironment, 1, DatabaseName);
            TSQLStatement count(&other);
            count.ExecDirect("SELECT COUNT(*) FROM ORDER_LINE");
            ASSERT_EQ(count.Fetch(), 0);
            EXPECT_EQ(count.GetLong(0), 2);
        }
        TDBRecList lines("ORDER_LINE");
        lines.SelectWhere("", "", nullptr);
        lines.FetchAll();
        EXPECT_EQ(lines.GetRowCount(), 2);
        unit.Rollback();
    }
    EXPECT_TRUE(Rows("SELECT * FROM ORDER_LINE").empty());
    {
        TRecordTransaction unit;
        EXPECT_EQ(insertLine("1"), 0);
        EXPECT_EQ(insertLine("1"), 112); // refused before writing: the unit stays good
        EXPECT_EQ(unit.Commit(), 1);
    }
    EXPECT_EQ(Rows("SELECT LINE_NO FROM ORDER_LINE"), Strings{"1"});
    {
        TRecordTransaction unit;
        EXPECT_EQ(insertLine("2"), 0);
        auto order = Make("ORDERS");
        order->SetValue("ORDER_NO", "A1");
        order->Read();
        order->SetValue("ORDER_NO", "BAD");
        order->Update(1, 1); // the lines take the new key
        EXPECT_EQ(order->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        auto product = Make("PRODUCT");
        product->SetValue("CODE", "P1");
        product->Read();
        product->Delete(0); // refused: lines use it
        EXPECT_EQ(product->GetStatus(), 106);
        EXPECT_EQ(unit.Commit(), 1);
    }
    EXPECT_EQ(Rows("SELECT ORDER_NO, LINE_NO FROM ORDER_LINE ORDER BY LINE_NO"), (Strings{"BAD|1", "BAD|2"}));
}

INSTANTIATE_TEST_SUITE_P(Db, RecordSql, KorvelDatabases(), KorvelDatabaseName);

} // namespace
