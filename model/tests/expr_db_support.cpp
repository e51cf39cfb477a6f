/*
 * Gives expression tests a small order database and evaluates expressions on records read from it.
 * The set-up runs the base layer's set-up, creates the tables and rows, then starts the spy.
 * Customer, Order and Line set the key fields, read the row and hand the record over to the
 * caller. EvaluateOn compiles a text, evaluates it on a record and takes the code and message from
 * the shared ExpressionErrorStatus.
 */
#include "expr_db_support.h"

#include "errstatus.h"
#include "expression.h"
#include "recordfactory.h"

TEvalOutcome EvaluateOn(TDBRecord* record, const char* entity, const char* text) {
    TEvalOutcome outcome;
    TExpression expression;
    if (!expression.Compile(entity, text)) {
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller gets an outcome
        // nothing was evaluated for.
        ADD_FAILURE() << "does not compile: " << text << ": " << ExpressionErrorStatus.GetMessage();
        return outcome;
    }
    // Cleared after compiling, so that the code and message below come from the evaluation alone.
    ExpressionErrorStatus.Clear();
    outcome.ok = expression.EvaluateNode(record, const_cast<TExprNode*>(expression.GetRoot()), outcome.value);
    outcome.code = ExpressionErrorStatus.GetCode();
    outcome.message = ExpressionErrorStatus.GetMessage();
    return outcome;
}

std::unique_ptr<TDBRecord> MakeRecord(const char* entity,
                                      const std::vector<std::pair<const char*, const char*>>& values) {
    std::unique_ptr<TDBRecord> record(CreateDBRecord(entity));
    for (const auto& [name, value] : values)
        record->SetValue(name, value);
    return record;
}

namespace {

// Tables come before the rows that fill them. The amounts of order 1 add up to 35.75, its third
// line has no quantity or price, and order 3 has neither customer nor lines.
const char* const Tables[] = {
    "CREATE TABLE CUSTOMER (CUSTNO VARCHAR(10) NOT NULL PRIMARY KEY, CUSTNAME VARCHAR(30))",
    "CREATE TABLE ORDERS (ORDERNO INTEGER NOT NULL PRIMARY KEY, CUSTNO VARCHAR(10), STATUS VARCHAR(10), "
    "LINECOUNTER INTEGER)",
    "CREATE TABLE ORDERLINE (ORDERNO INTEGER NOT NULL, LINENO INTEGER NOT NULL, PRODUCT VARCHAR(20), "
    "QTY INTEGER, PRICE NUMERIC(10,2), AMOUNT NUMERIC(12,2), STATUS VARCHAR(10), PRIMARY KEY (ORDERNO, "
    "LINENO))",
    "CREATE TABLE ORDERNOTE (ORDERNO INTEGER NOT NULL PRIMARY KEY, NOTETEXT VARCHAR(40))",
    "CREATE TABLE SEQNUM (TABLENAME VARCHAR(60) NOT NULL PRIMARY KEY, NEXTID INTEGER)",
    "INSERT INTO CUSTOMER VALUES ('C1', 'Mill Farm')",
    "INSERT INTO CUSTOMER VALUES ('C2', 'Hill''s Dairy')",
    "INSERT INTO ORDERS VALUES (1, 'C1', 'OPEN', 0)",
    "INSERT INTO ORDERS VALUES (2, 'C2', 'SHIPPED', 5)",
    "INSERT INTO ORDERS VALUES (3, NULL, 'OPEN', NULL)",
    "INSERT INTO ORDERLINE VALUES (1, 1, 'OATS', 1, 10.00, 10.50, 'OPEN')",
    "INSERT INTO ORDERLINE VALUES (1, 2, 'BARLEY', 2, 3.25, 20.25, 'SHIPPED')",
    "INSERT INTO ORDERLINE VALUES (1, 3, 'WHEAT', NULL, NULL, 5.00, 'OPEN')",
    "INSERT INTO ORDERLINE VALUES (2, 1, 'OATS', 4, 1.00, 4.00, 'OPEN')",
    "INSERT INTO ORDERNOTE VALUES (1, 'Deliver before noon')",
};

} // namespace

void OrdersDbTest::SetUp() {
    SqlLayerTest::SetUp();
    // A skip or fatal failure in the base set-up returns only from that function, so it has to be
    // checked here.
    if (IsSkipped() || HasFatalFailure())
        return;
    StartModelDb("orders", Tables);
    if (HasFatalFailure())
        return;
    StartSpy("exprdb");
}

std::unique_ptr<TDBRecord> OrdersDbTest::Customer(const char* custNo) {
    auto customer = MakeRecord("CUSTOMER", {{"CUSTNO", custNo}});
    customer->Read();
    // A failed read is reported, but the record is still returned.
    EXPECT_EQ(customer->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    return customer;
}

std::unique_ptr<TDBRecord> OrdersDbTest::Order(const char* orderNo) {
    auto order = MakeRecord("ORDERS", {{"ORDERNO", orderNo}});
    order->Read();
    EXPECT_EQ(order->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    return order;
}

std::unique_ptr<TDBRecord> OrdersDbTest::Line(const char* orderNo, const char* lineNo) {
    auto line = MakeRecord("ORDERLINE", {{"ORDERNO", orderNo}, {"LINENO", lineNo}});
    line->Read();
    EXPECT_EQ(line->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    return line;
}
