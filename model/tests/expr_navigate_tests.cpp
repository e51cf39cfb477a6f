// Navigation along relationships, the aggregates and the first-row, count and sum functions, on SQLite
// and PostgreSQL: both must give the same values of the same kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel.h"
#include "errstatus.h"
#include "expr_db_support.h"

namespace {

using Strings = std::vector<std::string>;

// The value's kind and text: "I:3", "R:35.75" (two decimals), "T:OATS".
std::string Shown(TExprValue value) {
    char text[64];
    switch (value.GetType()) {
    case TExprValue::Integer:
        return "I:" + std::to_string(value.AsInteger());
    case TExprValue::Real:
        snprintf(text, sizeof text, "R:%.4f", value.AsReal());
        return text;
    default:
        return std::string("T:") + value.AsText();
    }
}

class ExprNavigate : public OrdersDbTest {};

struct TEvalCase {
    const char* entity; // CUSTOMER or ORDERS by `key`; ORDERLINE: line 1 of order `key`
    const char* key;
    const char* text;
    const char* expected;
};

// Order 1 has lines QTY 1, 2, NULL; AMOUNT 10.50, 20.25, 5.00; PRICE 10.00, 3.25, NULL; two lines OPEN.
// Order 2 has one line, order 3 none and no customer.
const TEvalCase Cases[] = {
    // Aggregates computed by the database, in the class of the attribute read.
    {"ORDERS", "1", "SUM(LINES:AMOUNT)", "R:35.7500"},
    {"ORDERS", "1", "SUM(LINES:QTY)", "I:3"},
    {"ORDERS", "1", "AVG(LINES:QTY)", "I:1"}, // 1.5 on both systems, read as an integer
    {"ORDERS", "1", "AVG(LINES:AMOUNT)", "R:11.9167"},
    {"ORDERS", "1", "COUNT(LINES:QTY)", "I:3"},
    {"ORDERS", "1", "MAX(LINES:QTY)", "I:2"},
    {"ORDERS", "1", "MIN(LINES:PRODUCT)", "T:BARLEY"},
    {"ORDERS", "1", "MAX(LINES:PRODUCT)", "T:WHEAT"},
    {"ORDERS", "1", "SUM(LINES:PRODUCT)", "I:0"},
    {"ORDERS", "3", "SUM(LINES:AMOUNT)", "R:0.0000"}, // no rows: the class's zero
    {"ORDERS", "3", "COUNT(LINES:QTY)", "I:0"},
    {"ORDERS", "3", "MAX(LINES:PRODUCT)", "T:"},
    {"ORDERS", "3", "SUM(LINES:PRODUCT)", "T:"}, // no value to total: the start value of a text
    {"ORDERS", "1", "AVG(LINES:PRODUCT)", "I:0"},
    // An order not yet stored has no key: nothing is read, and the value is the class's start value.
    {"ORDERS", "", "COUNT(LINES:PRODUCT)", "T:"},
    {"ORDERS", "", "COUNT(LINES:AMOUNT)", "R:0.0000"},
    {"ORDERS", "", "GETCHILDFIELD(LINES:QTY)", "I:0"},
    {"ORDERS", "1", "GETPARTIALSUM(LINES:AMOUNT, 'STATUS = ''OPEN''')", "R:15.5000"},
    {"ORDERS", "1", "GETPARTIALCOUNT(LINES:AMOUNT, 'STATUS = ''OPEN''')", "I:2"},
    {"ORDERS", "1", "GETPARTIALCOUNT(LINES:AMOUNT, '')", "I:3"},
    // Calculated attributes: the rows are read and the attribute evaluated on each.
    {"ORDERS", "1", "SUM(LINES:VALUE)", "R:16.5000"},
    {"ORDERS", "1", "SUM(LINES:QTYPLUS)", "I:5"},
    {"ORDERS", "1", "AVG(LINES:QTYPLUS)", "R:2.5000"}, // the average of evaluated values is a real
    {"ORDERS", "1", "COUNT(LINES:QTYPLUS)", "I:3"},    // rows with an empty value count too
    {"ORDERS", "1", "MAX(LINES:QTYPLUS)", "I:3"},
    {"ORDERS", "1", "MIN(LINES:QTYPLUS)", "I:2"},
    {"ORDERS", "3", "AVG(LINES:QTYPLUS)", "R:0.0000"},
    {"ORDERS", "1", "AVG(LINES:ORDERSTATUS)", "R:0.0000"}, // over a calculated text: the real 0
    {"ORDERS", "1", "SUM(LINES:ORDERSTATUS)", "I:0"},
    {"ORDERS", "1", "GETPARTIALSUM(LINES:QTYPLUS, 'STATUS = ''OPEN''')", "I:2"},
    // Nested: each row's calculated attribute reads other rows in turn.
    {"ORDERS", "1", "MAX(LINES:ORDERSTATUS)", "T:OPEN"},
    {"CUSTOMER", "C1", "SUM(ORDERS:TOTAL)", "R:35.7500"},
    {"CUSTOMER", "C2", "MIN(ORDERS:TOTAL) + COUNT(ORDERS:TOTAL)", "R:5.0000"},
    // The first related row.
    {"ORDERS", "1", "GETCHILDFIELD(LINES:PRODUCT, '', 'LINENO DESC')", "T:WHEAT"},
    {"ORDERS", "1", "GETCHILDFIELD(LINES:QTY, 'STATUS = ''SHIPPED''')", "I:2"},
    {"ORDERS", "1", "GETCHILDFIELD(LINES:AMOUNT, 'QTY > 5')", "R:0.0000"},
    {"ORDERS", "1", "GETCHILDFIELD(LINES:QTYPLUS, 'LINENO = 2')", "I:3"},
    {"ORDERS", "1", "GETCHILDFIELD(LINES:QTY, 'LINENO = 3')", "I:0"}, // an empty value: the start value
    // The entity's own table.
    {"ORDERS", "1", "GETCURRENTFIELD('STATUS', 'ORDERNO > 1', 'ORDERNO DESC')", "T:OPEN"},
    {"ORDERS", "1", "GETCURRENTFIELD('linecounter', 'ORDERNO = 2')", "I:5"},
    {"ORDERS", "1", "GETCURRENTFIELD('TOTAL', 'ORDERNO = 1')", "R:35.7500"},
    {"ORDERS", "1", "GETCURRENTFIELD('NOSUCH')", "T:"},
    {"ORDERS", "1", "GETCURRENTCOUNT('STATUS = ''OPEN''')", "I:2"},
    {"ORDERS", "1", "GETCURRENTCOUNT('')", "I:3"},
    {"ORDERS", "1", "GETCURRENTSUM('LINECOUNTER')", "I:5"},
    {"ORDERS", "1", "GETCURRENTSUM('ORDERNO', 'STATUS = ''OPEN''')", "I:4"},
    {"ORDERS", "1", "GETCURRENTSUM('NOSUCH')", "T:"},
    // Navigation: from a line up to its order and on to the customer; from an order to its note, whose
    // row holds the key; a calculated attribute of the related record is evaluated there.
    {"ORDERLINE", "1", "ORDER:STATUS", "T:OPEN"},
    {"ORDERLINE", "1", "ORDER:CUSTOMER:CUSTNAME", "T:Mill Farm"},
    {"ORDERLINE", "1", "ORDER:TOTAL", "T:35.75"},
    {"ORDERLINE", "2", "ORDER:CUSTOMER:CUSTNAME", "T:Hill's Dairy"},
    {"ORDERS", "1", "NOTE:NOTETEXT", "T:Deliver before noon"},
    {"ORDERS", "2", "NOTE:NOTETEXT", "T:"},
    {"ORDERS", "3", "CUSTOMER:CUSTNAME", "T:"}, // no key value: nothing is read
};

TEST_P(ExprNavigate, EveryFunctionGivesTheSameValueOnEverySystem) {
    for (const TEvalCase& c : Cases) {
        std::string entity = c.entity;
        auto record = entity == "ORDERS"     ? (c.key[0] != '\0' ? Order(c.key) : MakeRecord("ORDERS", {}))
                      : entity == "CUSTOMER" ? Customer(c.key)
                                             : Line(c.key, "1");
        TEvalOutcome outcome = EvaluateOn(record.get(), c.entity, c.text);
        EXPECT_EQ(outcome.ok, 1) << c.text << ": " << outcome.message;
        EXPECT_EQ(outcome.code, 0) << c.text << ": " << outcome.message;
        EXPECT_EQ(Shown(outcome.value), c.expected) << c.text;
    }
}

// The statements are written in SQL Server's dialect with the key bound; the SQL layer rewrites TOP 1
// and FOR UPDATE OF for the system it reached.
TEST_P(ExprNavigate, StatementsBindTheKeysAndLockWhenTheRecordLocks) {
    auto order = Order("1");
    auto line = Line("1", "1");
    Prepared();
    EXPECT_EQ(EvaluateOn(order.get(), "ORDERS", "SUM(LINES:AMOUNT)").ok, 1);
    EXPECT_EQ(EvaluateOn(line.get(), "ORDERLINE", "ORDER:STATUS").ok, 1);
    EXPECT_EQ(EvaluateOn(order.get(), "ORDERS", "GETCHILDFIELD(LINES:PRODUCT, 'QTY > 0', 'LINENO')").ok, 1);
    EXPECT_EQ(Prepared(),
              (Strings{"SELECT SUM(AMOUNT) FROM ORDERLINE WHERE ORDERNO=?",
                       "SELECT ORDERNO,CUSTNO,STATUS,LINECOUNTER FROM ORDERS WHERE ORDERNO=?",
                       "SELECT TOP 1 ORDERNO,LINENO,PRODUCT,QTY,PRICE,AMOUNT,STATUS FROM ORDERLINE "
                       "WHERE ORDERNO=? AND (QTY > 0) ORDER BY LINENO"}));

    // Locked: the same values, with the rows read for update (an aggregate locks its rows first, since
    // not every system takes a lock clause beside an aggregate).
    order->SetLockForUpdate(1);
    line->SetLockForUpdate(1);
    const struct {
        TDBRecord* record;
        const char* entity;
        const char* text;
        const char* expected;
    } locked[] = {
        {order.get(), "ORDERS", "SUM(LINES:AMOUNT)", "R:35.7500"},
        {order.get(), "ORDERS", "MAX(LINES:QTYPLUS)", "I:3"},
        {order.get(), "ORDERS", "GETCHILDFIELD(LINES:PRODUCT, 'QTY > 0', 'LINENO DESC')", "T:BARLEY"},
        {order.get(), "ORDERS", "GETCURRENTFIELD('STATUS', 'ORDERNO = 2')", "T:SHIPPED"},
        {order.get(), "ORDERS", "GETCURRENTSUM('LINECOUNTER')", "I:5"},
        {line.get(), "ORDERLINE", "ORDER:STATUS", "T:OPEN"},
    };
    for (const auto& c : locked) {
        TEvalOutcome outcome = EvaluateOn(c.record, c.entity, c.text);
        EXPECT_EQ(outcome.ok, 1) << c.text << ": " << outcome.message;
        EXPECT_EQ(Shown(outcome.value), c.expected) << c.text;
    }
    Strings sent = Prepared();
    EXPECT_EQ(
        sent,
        (Strings{
            "SELECT AMOUNT FROM ORDERLINE WHERE ORDERNO=? FOR UPDATE OF AMOUNT",
            "SELECT SUM(AMOUNT) FROM ORDERLINE WHERE ORDERNO=?",
            "SELECT ORDERNO,LINENO,PRODUCT,QTY,PRICE,AMOUNT,STATUS FROM ORDERLINE WHERE ORDERNO=? "
            "FOR UPDATE OF QTYPLUS",
            "SELECT TOP 1 ORDERNO,LINENO,PRODUCT,QTY,PRICE,AMOUNT,STATUS FROM ORDERLINE WHERE "
            "ORDERNO=? AND (QTY > 0) ORDER BY LINENO DESC FOR UPDATE OF PRODUCT",
            "SELECT ORDERNO,CUSTNO,STATUS,LINECOUNTER FROM ORDERS WHERE ORDERNO=? FOR UPDATE OF STATUS"}));
}

// A condition the database refuses fails the evaluation with 217; the functions that run a condition
// of the model's own carry the database's message, navigation and the aggregates an empty detail.
TEST_P(ExprNavigate, RefusedStatementsFailWithSqlExecutionProblem) {
    auto order = Order("1");
    // Each carries the database's reason: under load it is what tells a deadlock from a broken query.
    const struct {
        const char* text;
        bool databaseMessage;
    } cases[] = {
        {"GETPARTIALSUM(LINES:AMOUNT, 'NOSUCH = 1')", true},
        {"GETPARTIALCOUNT(LINES:QTYPLUS, 'NOSUCH = 1')", true},
        {"GETPARTIALSUM(LINES:ORDERSTATUS, 'NOSUCH = 1')", true},
        {"GETPARTIALSUM(LINES:PRODUCT, 'NOSUCH = 1')", true},
        {"GETCHILDFIELD(LINES:PRODUCT, 'NOSUCH = 1')", true},
        {"GETCURRENTFIELD('STATUS', 'NOSUCH = 1')", true},
        {"GETCURRENTCOUNT('NOSUCH = 1')", true},
        {"GETCURRENTSUM('LINECOUNTER', 'NOSUCH = 1')", true},
    };
    for (const auto& c : cases) {
        TEvalOutcome outcome = EvaluateOn(order.get(), "ORDERS", c.text);
        EXPECT_EQ(outcome.ok, 0) << c.text;
        EXPECT_EQ(outcome.code, 217) << c.text;
        std::string prefix = "SQL execution problem";
        EXPECT_EQ(outcome.message.compare(0, prefix.size(), prefix), 0) << outcome.message;
        if (c.databaseMessage) {
            EXPECT_GT(outcome.message.size(), prefix.size() + 4) << c.text << ": " << outcome.message;
        } else {
            EXPECT_EQ(outcome.message, prefix + ": ") << c.text; // the empty detail
        }
    }
    TEvalOutcome text = EvaluateOn(order.get(), "ORDERS", "GETCURRENTSUM('STATUS')");
    EXPECT_EQ(text.ok, 0);
    EXPECT_EQ(text.code, 218);
    EXPECT_EQ(text.message, "Invalid Data Type: You can only SUM Numeric Types");
}

// Conditions and statements that a model builds from field values: a condition joined to the key
// conditions stays among the record's own rows, and a text runs as the one statement it was built as.
// Whatever is refused is refused before anything is sent.
TEST_P(ExprNavigate, FieldValuesInConditionsStayInTheirStatement) {
    auto order2 = Order("2");
    // An OR in a condition reaches no other order's lines (order 1 has three lines, order 2 one).
    const struct {
        const char* text;
        const char* expected;
    } bracketed[] = {
        {"GETPARTIALCOUNT(LINES:AMOUNT, 'QTY > 100 OR 1 = 1')", "I:1"},
        {"GETPARTIALSUM(LINES:AMOUNT, 'STATUS = ''SHIPPED'' OR STATUS = ''OPEN''')", "R:4.0000"},
        {"GETPARTIALSUM(LINES:QTYPLUS, 'QTY > 100 OR 1 = 1')", "I:5"},
        {"GETCHILDFIELD(LINES:PRODUCT, 'LINENO = 3 OR 1 = 0', 'LINENO')", "T:"},
    };
    for (const auto& c : bracketed) {
        TEvalOutcome outcome = EvaluateOn(order2.get(), "ORDERS", c.text);
        EXPECT_EQ(outcome.ok, 1) << c.text << ": " << outcome.message;
        EXPECT_EQ(Shown(outcome.value), c.expected) << c.text;
    }

    // Field values typed into a customer's name, joined into conditions and statements by the model.
    const char* const typed[] = {
        "x'; DELETE FROM ORDERLINE; --",
        "x' OR 1=1); DELETE FROM ORDERLINE; --",
        "x') OR ('a'='a",
        "x' OR E'\\'''; DELETE FROM ORDERLINE; --",
        "x' OR $$'$$; DELETE FROM ORDERLINE; --",
    };
    const char* const uses[] = {
        "GETCURRENTCOUNT('CUSTNAME = ''' || CUSTNAME || '''')",
        "GETCURRENTFIELD('CUSTNO', 'CUSTNAME = ''' || CUSTNAME || '''')",
        "QUERY('SELECT COUNT(*) FROM CUSTOMER WHERE CUSTNAME = ''' || CUSTNAME || '''')",
        "GETPARTIALCOUNT(ORDERS:STATUS, 'STATUS = ''' || CUSTNAME || '''')",
        "GETCHILDFIELD(ORDERS:STATUS, 'STATUS = ''' || CUSTNAME || '''')",
    };
    auto customer = Customer("C2");
    for (const char* value : typed) {
        customer->SetValue("CUSTNAME", value);
        for (const char* use : uses) {
            TEvalOutcome outcome = EvaluateOn(customer.get(), "CUSTOMER", use);
            if (outcome.ok == 0) {
                EXPECT_EQ(outcome.code, 217) << use << " with " << value;
            }
            // Nothing beyond the customer's own single order, or the one matching row, is reached.
            std::string shown = Shown(outcome.value);
            EXPECT_TRUE(shown == "I:0" || shown == "I:1" || shown == "T:" || shown == "T:0" ||
                        shown == "T:1" || shown == "T:C2")
                << use << " with " << value << ": " << shown;
        }
        EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM ORDERLINE"), "4") << value;
    }
    // Refusals say why, and nothing is sent.
    customer->SetValue("CUSTNAME", "x'; DELETE FROM ORDERLINE; --");
    Prepared();
    TEvalOutcome refused = EvaluateOn(customer.get(), "CUSTOMER",
                                      "GETCHILDFIELD(ORDERS:STATUS, 'STATUS = ''' || CUSTNAME || '''')");
    EXPECT_EQ(refused.ok, 0);
    EXPECT_EQ(refused.code, 217);
    EXPECT_NE(refused.message.find("does not stand on its own"), std::string::npos) << refused.message;
    EXPECT_TRUE(Prepared().empty());
    const char* const oneStatement[] = {
        "QUERY('SELECT 1 FROM CUSTOMER WHERE CUSTNAME = ''' || CUSTNAME || '''')",
        "GETCURRENTCOUNT('CUSTNAME = ''' || CUSTNAME || '''')",
    };
    for (const char* use : oneStatement) {
        refused = EvaluateOn(customer.get(), "CUSTOMER", use);
        EXPECT_EQ(refused.ok, 0) << use;
        EXPECT_EQ(refused.message,
                  "SQL execution problem: The text holds more than one statement; none of it was run")
            << use;
    }
    order2->SetValue("CUSTNO", "x'; DELETE FROM ORDERLINE; --");
    refused =
        EvaluateOn(order2.get(), "ORDERS", "GETCURRENTSUM('LINECOUNTER', 'CUSTNO = ''' || CUSTNO || '''')");
    EXPECT_EQ(refused.message,
              "SQL execution problem: The text holds more than one statement; none of it was run");
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM ORDERLINE"), "4");
}

// A calculated attribute that sums the lines, read as part of the record and through a record list
// where clause: the functions serve the record layer.
TEST_P(ExprNavigate, CalculatedAttributesOfRecordsUseTheAggregates) {
    auto order = Order("1");
    EXPECT_STREQ(order->GetCalculatedValue("TOTAL"), "35.75");
    Exec("UPDATE ORDERLINE SET AMOUNT = 1 WHERE ORDERNO = 1");
    auto again = Order("1");
    EXPECT_STREQ(again->GetCalculatedValue("TOTAL"), "3.00");
}

INSTANTIATE_TEST_SUITE_P(Db, ExprNavigate, KorvelDatabases(), KorvelDatabaseName);

} // namespace
