// Expressions read the record they are evaluated on, and the compiler marks what a calculation reads.
#include <memory>

#include <gtest/gtest.h>

#include "datamodel.h"
#include "dbrecord.h"
#include "errstatus.h"
#include "expr_support.h"
#include "recordfactory.h"
#include "sqltypenames.h"

namespace {

class ExprOnRecord : public ::testing::Test {
protected:
    void SetUp() override {
        LoadExpressionModel();
        record.reset(CreateDBRecord("ORDERS"));
        record->SetValue("QTY", "3");
        record->SetValue("PRICE", "2.5");
        record->SetValue("NOTE", "abc");
    }
    std::unique_ptr<TDBRecord> record;
};

TEST_F(ExprOnRecord, AttributesEnterAsTextAndJoinArithmeticByTheirValue) {
    struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"PRICE * 2", "5"}, // a value written with a point is a real beside an integer
        {"QTY * 2", "6"},
        {"QTY * PRICE", "7.5"},
        {"QTY / 2", "1.5"},
        {"NOTE || '-' || QTY", "abc-3"},
        {"ORDERDATE IS NULL AND NOTE IS NOT NULL", "1"},
        {"QTY IN (1, 3) AND NOTE LIKE 'a%'", "1"},
        {"COST", "7.50"}, // a calculated attribute, formatted for its NUMERIC(12,2)
        {"COST + 1", "8.5"},
        {"UCASE(NOTE) || LENGTH(NOTE)", "ABC3"},
    };
    for (const auto& c : cases) {
        TEvaluated result = EvaluateText(c.text, record.get());
        EXPECT_EQ(1, result.ok) << c.text << ": " << result.message;
        EXPECT_EQ(c.expected, result.text) << c.text;
    }
}

TEST_F(ExprOnRecord, ResultIsFormattedForTheReceivingAttribute) {
    TEvaluated result = EvaluateText("QTY * PRICE", record.get(), SqlTypeNumeric, 10, 2);
    EXPECT_EQ("7.50", result.text);
    result = EvaluateText("QTY * PRICE", record.get(), SqlTypeInteger, 10, 0);
    EXPECT_EQ("7", result.text);
    record->SetValue("BIG", "123456789012");
    result = EvaluateText("BIG", record.get(), SqlTypeNumeric, 18, 0);
    EXPECT_EQ("123456789012", result.text);
    result = EvaluateText("BIG + 1", record.get(), SqlTypeNumeric, 18, 0);
    EXPECT_EQ("123456789013", result.text);
}

// Calculated values that read each other end with an error inside and never exhaust the stack.
TEST(ExprCycle, CalculatedValuesThatReadEachOtherEnd) {
    LoadExpressionModel();
    std::unique_ptr<TDBRecord> loops(CreateDBRecord("LOOPS"));
    const char* x = loops->GetCalculatedValue("X");
    ASSERT_NE(nullptr, x);
    TEvaluated result = EvaluateText("X + Y", loops.get(), SqlTypeVarchar, 8192, 0, "LOOPS");
    EXPECT_EQ(1, result.ok);
}

TEST(ExprDependencies, MarkingRecordsReadAttributesAndDependentEntities) {
    LoadExpressionModel();
    TEntity* orders = DataModel.FindEntity("ORDERS");
    TEntity* lines = DataModel.FindEntity("ORDERLINE");
    ASSERT_NE(nullptr, orders);
    ASSERT_NE(nullptr, lines);
    TRelationship* toOrder = lines->FindRelationship("ORDER");

    // Loading marked the model's own default values: COST = QTY * PRICE reads QTY and PRICE, and the
    // derived TOTAL = SUM(LINES:AMOUNT) registers the lines' way back to the order for refresh only.
    EXPECT_EQ(1, orders->FindAttribute("QTY")->usedincalc);
    EXPECT_EQ(1, orders->FindAttribute("PRICE")->usedincalc);
    EXPECT_EQ(0, orders->FindAttribute("NOTE")->usedincalc);
    EXPECT_EQ(1, lines->HasRefreshRelationship(toOrder));
    EXPECT_EQ(0, lines->HasDependentEntity(orders));

    // Without refresh the same calculation makes the order a dependent of its lines instead.
    TExpression sum;
    ASSERT_EQ(1, sum.Compile("ORDERS", "SUM(LINES:AMOUNT)"));
    sum.MarkDependencies(0);
    EXPECT_EQ(1, lines->HasDependentEntity(orders));

    // Navigation reads the foreign key that leads along the relationship.
    TExpression navigation;
    ASSERT_EQ(1, navigation.Compile("ORDERS", "CUSTOMER:NAME || NOTE"));
    navigation.MarkDependencies(1);
    EXPECT_EQ(1, orders->FindAttribute("CUSTNO")->usedincalc);
    EXPECT_EQ(1, orders->FindAttribute("NOTE")->usedincalc);

    // Nothing to mark without a tree.
    TExpression empty;
    empty.MarkDependencies(1);
}

} // namespace
