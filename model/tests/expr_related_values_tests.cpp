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
attribute GRAMS
sqltype = INTEGER
attribute BARCODE
sqltype = NUMERIC(13,0)
attribute NEXTCODE
sqltype = NUMERIC(13,0)
shadow = 1
defaultvalue = BARCODE + 1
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
    "CREATE TABLE LINE (LINENO INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(10), AMOUNT NUMERIC(10,2), "
    "GRAMS INTEGER, BARCODE NUMERIC(13,0))",
    // SQLite keeps 10.50 as the real 10.5 and 4.00 as the integer 4.
    "INSERT INTO PRODUCT VALUES ('OATS', 10.50)",
    "INSERT INTO PRODUCT VALUES ('BRAN', 4.00)",
    "INSERT INTO LINE VALUES (1, 'OATS', 4.00, 5, 9300000000001)",
    // Rows stored out of their key order.
    "INSERT INTO LINE VALUES (3, 'BRAN', 1.00, 2000000000, 9300000000002)",
    "INSERT INTO LINE VALUES (2, 'BRAN', 12.30, 2000000000, 12)",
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

// Whole numbers wider than 32 bits (a total of grams, a bar code kept as a number) are read as the reals
// they are, as arithmetic on such numbers gives them, never cut to the largest 32-bit integer.
TEST_P(ExprRelatedValues, WholeNumbersWiderThan32BitsKeepTheirValue) {
    struct Case {
        const char* code; // a product's CODE; empty: line 1
        const char* text;
        double expected;
    } cases[] = {
        {"OATS", "SUM(LINES:GRAMS)", 5.0},
        {"BRAN", "SUM(LINES:GRAMS)", 4000000000.0},
        {"BRAN", "SUM(LINES:GRAMS) + 1", 4000000001.0},
        {"BRAN", "SUM(LINES:BARCODE)", 9300000000014.0},
        {"BRAN", "MAX(LINES:BARCODE)", 9300000000002.0},
        {"OATS", "GETCHILDFIELD(LINES:BARCODE)", 9300000000001.0},
        // Over a calculated attribute, evaluated row by row.
        {"BRAN", "SUM(LINES:NEXTCODE)", 9300000000016.0},
        {"BRAN", "MAX(LINES:NEXTCODE)", 9300000000003.0},
        {"BRAN", "MIN(LINES:NEXTCODE)", 13.0},
        {"", "GETCURRENTSUM('GRAMS')", 4000000005.0},
        {"", "GETCURRENTFIELD('BARCODE', 'LINENO = 3')", 9300000000002.0},
    };
    for (const Case& c : cases) {
        const char* entity = c.code[0] != '\0' ? "PRODUCT" : "LINE";
        auto record = c.code[0] != '\0' ? MakeRecord("PRODUCT", {{"CODE", c.code}})
                                        : MakeRecord("LINE", {{"LINENO", "1"}});
        TEvalOutcome outcome = EvaluateOn(record.get(), entity, c.text);
        EXPECT_EQ(outcome.ok, 1) << c.text << ": " << outcome.message;
        EXPECT_DOUBLE_EQ(outcome.value.AsReal(), c.expected) << c.text << " on " << c.code;
    }
}

// Without an order of its own the first row is the first by key, as SQL Server hands rows out, whatever
// order the rows were stored or changed in.
TEST_P(ExprRelatedValues, TheFirstRowWithoutAnOrderIsTheFirstByKey) {
    Exec("UPDATE PRODUCT SET PRICE = 4.50 WHERE CODE = 'BRAN'");
    Exec("UPDATE LINE SET AMOUNT = 12.40 WHERE LINENO = 2");
    auto bran = MakeRecord("PRODUCT", {{"CODE", "BRAN"}});
    auto line = MakeRecord("LINE", {{"LINENO", "1"}});
    struct Case {
        TDBRecord* record;
        const char* entity;
        const char* text;
        const char* expected;
    } cases[] = {
        {bran.get(), "PRODUCT", "GETCURRENTFIELD('CODE')", "BRAN"},
        {line.get(), "LINE", "GETCURRENTFIELD('CODE')", "OATS"},
        {line.get(), "LINE", "GETCURRENTFIELD('LINENO', 'CODE = ''BRAN''')", "2"},
        {bran.get(), "PRODUCT", "GETCHILDFIELD(LINES:LINENO)", "2"},
        {bran.get(), "PRODUCT", "GETCHILDFIELD(LINES:LINENO, 'AMOUNT < 100')", "2"},
        // An order of the model's own still decides.
        {bran.get(), "PRODUCT", "GETCHILDFIELD(LINES:LINENO, '', 'LINENO DESC')", "3"},
    };
    for (const Case& c : cases) {
        TEvalOutcome outcome = EvaluateOn(c.record, c.entity, c.text);
        EXPECT_EQ(outcome.ok, 1) << c.text << ": " << outcome.message;
        EXPECT_STREQ(outcome.value.AsText(), c.expected) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Db, ExprRelatedValues, KorvelDatabases(), KorvelDatabaseName);

} // namespace
