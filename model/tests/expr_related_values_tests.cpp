// Values an expression reads from related rows are the texts the record layer keeps for those columns, so
// that a calculated field shows a price as its own form shows it, on every database.
#include <gtest/gtest.h>

#include <string>

#include "expr_db_support.h"
#include "model_fixture.h"

namespace {

// A line refers to its product; the product's lines carry an amount and a calculated text built from it.
const char* const PricedModel = R"(
entity PRODUCT
attribute CODE
sqltype = VARCHAR(10)
key = 1
attribute PRICE
sqltype = NUMERIC(10,2)
relationship LINES
withent = LINE
revname = PRODUCT
primaryentname = PRODUCT
foreignentname = LINE
tomany = 1

entity LINE
attribute LINENO
sqltype = INTEGER
key = 1
attribute CODE
sqltype = VARCHAR(10)
foreignrelname = PRODUCT
primattrname = CODE
attribute AMOUNT
sqltype = NUMERIC(10,2)
attribute AMOUNTTEXT
sqltype = VARCHAR(30)
shadow = 1
defaultvalue = 'Amount ' || AMOUNT
relationship PRODUCT
withent = PRODUCT
revname = LINES
primaryentname = PRODUCT
foreignentname = LINE
)";

const char* const PricedTables[] = {
    "CREATE TABLE PRODUCT (CODE VARCHAR(10) NOT NULL PRIMARY KEY, PRICE NUMERIC(10,2))",
    "CREATE TABLE LINE (LINENO INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(10), AMOUNT NUMERIC(10,2))",
    // SQLite keeps 10.50 as the real 10.5 and 4.00 as the integer 4.
    "INSERT INTO PRODUCT VALUES ('OATS', 10.50)",
    "INSERT INTO PRODUCT VALUES ('BRAN', 4.00)",
    "INSERT INTO LINE VALUES (1, 'OATS', 4.00)",
    "INSERT INTO LINE VALUES (2, 'BRAN', 12.30)",
    "INSERT INTO LINE VALUES (3, 'BRAN', 1.00)",
};

class ExprRelatedValues : public ModelDbTest {
protected:
    void SetUp() override {
        ModelDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TLoadOutcome loaded = LoadText(PricedModel);
        ASSERT_EQ(loaded.result, 1) << loaded.message;
        for (const char* sql : PricedTables)
            Exec(sql);
    }
};

TEST_P(ExprRelatedValues, NumbersReadFromRelatedRowsKeepTheirColumnsScale) {
    struct Case {
        const char* entity;
        const char* key; // the LINENO of a line, the CODE of a product
        const char* text;
        const char* expected;
    } cases[] = {
        {"LINE", "1", "PRODUCT:PRICE", "10.50"},
        {"LINE", "2", "PRODUCT:PRICE", "4.00"},
        {"LINE", "1", "'Price ' || PRODUCT:PRICE", "Price 10.50"},
        // A calculated attribute of the related row sees its numbers as its own form does.
        {"PRODUCT", "OATS", "GETCHILDFIELD(LINES:AMOUNTTEXT)", "Amount 4.00"},
        {"PRODUCT", "BRAN", "MAX(LINES:AMOUNTTEXT)", "Amount 12.30"},
    };
    for (const Case& c : cases) {
        std::string entity = c.entity;
        auto record = MakeRecord(c.entity, {{entity == "LINE" ? "LINENO" : "CODE", c.key}});
        if (entity == "LINE")
            record->SetValue("CODE", c.key[0] == '1' ? "OATS" : "BRAN");
        TEvalOutcome outcome = EvaluateOn(record.get(), c.entity, c.text);
        EXPECT_EQ(outcome.ok, 1) << c.text << ": " << outcome.message;
        EXPECT_STREQ(outcome.value.AsText(), c.expected) << c.text << " on " << c.key;
    }
}

INSTANTIATE_TEST_SUITE_P(Db, ExprRelatedValues, KorvelDatabases(), KorvelDatabaseName);

} // namespace
