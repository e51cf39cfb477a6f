// Calculated attributes: computed from their default expression on first use and kept until cleared.
#include <gtest/gtest.h>

#include "datamodel.h"
#include "dbrecord.h"
#include "errstatus.h"
#include "model_fixture.h"

namespace {

const char* const CalculatedModel = R"(
entity LINE
attribute QTY
sqltype = INTEGER
attribute PRICE
sqltype = NUMERIC(10,2)
attribute AMOUNT
sqltype = NUMERIC(10,2)
shadow = 1
defaultvalue = QTY * PRICE
attribute TWICE
sqltype = NUMERIC(10,2)
shadow = 1
defaultvalue = AMOUNT * 2
attribute BROKEN
sqltype = INTEGER
shadow = 1
defaultvalue = QTY / 0
attribute LOOP
sqltype = INTEGER
shadow = 1
defaultvalue = LOOP + 1
)";

class CalculatedTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TLoadOutcome outcome = LoadText(CalculatedModel);
        ASSERT_EQ(outcome.result, 1) << outcome.message;
    }
};

TEST_F(CalculatedTest, IsComputedOnFirstUseAndKeptUntilReset) {
    TDBRecord record("LINE");
    record.SetValue("QTY", "3");
    record.SetValue("PRICE", "2.50");
    EXPECT_STREQ(record.GetCalculatedValue("AMOUNT"), "7.50");
    EXPECT_TRUE(record.IsOk());
    record.SetValue("QTY", "4");
    EXPECT_STREQ(record.GetCalculatedValue("AMOUNT"), "7.50"); // kept, not evaluated again
    EXPECT_STREQ(record.GetCalculatedValue(2), "7.50");
    EXPECT_STREQ(record.GetCalculatedValue("QTY"), "4"); // a stored attribute gives its current value
    record.Reset();
    record.SetValue("QTY", "4");
    record.SetValue("PRICE", "2.50");
    EXPECT_STREQ(record.GetCalculatedValue("TWICE"), "20.00"); // reads another calculated attribute
    EXPECT_STREQ(record.GetCalculatedValue("AMOUNT"), "10.00");
}

TEST_F(CalculatedTest, AFailedCalculationStoresAQuestionMark) {
    TDBRecord record("LINE");
    record.SetValue("QTY", "3");
    EXPECT_STREQ(record.GetCalculatedValue("BROKEN"), "?");
    EXPECT_EQ(record.GetStatus(), 114);
    EXPECT_STREQ(RecordErrorStatus.GetMessage(), "Invalid Field Data : : QTY / 0");
    EXPECT_FALSE(ExpressionErrorStatus.IsClear());
    EXPECT_STREQ(record.GetCalculatedValue("BROKEN"), "?"); // the stored "?" is kept
    EXPECT_EQ(record.GetStatus(), 0);
}

// A calculation that reads itself would recurse without end; it fails instead.
TEST_F(CalculatedTest, ACalculationThatReadsItselfFails) {
    TDBRecord record("LINE");
    EXPECT_STREQ(record.GetCalculatedValue("LOOP"), "?");
    EXPECT_EQ(record.GetStatus(), 114);
    // Later calculations are not disturbed.
    TDBRecord other("LINE");
    other.SetValue("QTY", "2");
    other.SetValue("PRICE", "1");
    EXPECT_STREQ(other.GetCalculatedValue("AMOUNT"), "2.00");
}

} // namespace
