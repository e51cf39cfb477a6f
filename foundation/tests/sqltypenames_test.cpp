// Type texts of the data model, list column widths and ORDER BY tails.
#include <gtest/gtest.h>

#include <string>

#include "sqltypenames.h"

namespace {

struct TypeCase {
    const char* Text;
    int Result;
    int Code, Precision, Scale;
};

TEST(SqlTypes, TypeTextsGiveCodePrecisionAndScale) {
    const TypeCase cases[] = {
        {"varchar(30)", 1, 12, 30, 0},
        {"NUMERIC(10,2)", 1, 2, 10, 2},
        {"NUMERIC(8)", 1, 2, 8, 0},
        {"decimal(12,4)", 1, 3, 12, 4},
        {"CHAR(5,2)", 1, 1, 5, 0},
        {"Time", 1, 10, 8, 0},
        {"timestamp", 1, 11, 19, 0},
        {"DATE", 1, 9, 10, 0},
        {"bit", 1, -7, 1, 0},
        {"TINYINT", 1, -6, 3, 0},
        {"SmallInt", 1, 5, 5, 0},
        {"INTEGER", 1, 4, 10, 0},
        {"REAL", 1, 7, 7, 0},
        {"FLOAT", 1, 6, 15, 0},
        {"double precision", 1, 8, 15, 0},
        {"VARCHAR(99999999999)", 1, 12, 2147483647, 0}, // held within range, not overflowed
        // Not types: the outputs stay as they were.
        {"CHAR", 0, -99, -99, -99},
        {"VARCHAR", 0, -99, -99, -99},
        {"DECIMAL", 0, -99, -99, -99},
        {"DATETIME", 0, -99, -99, -99},
        {"INTEGER ", 0, -99, -99, -99},
        {"", 0, -99, -99, -99},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.Text);
        int code = -99, precision = -99, scale = -99;
        EXPECT_EQ(ParseSqlTypeName(c.Text, &code, &precision, &scale), c.Result);
        EXPECT_EQ(code, c.Code);
        EXPECT_EQ(precision, c.Precision);
        EXPECT_EQ(scale, c.Scale);
    }
    int code = -99, precision = -99, scale = -99;
    EXPECT_EQ(ParseSqlTypeName(nullptr, &code, &precision, &scale), 0);
}

// The fields of the data model's records that the width reads.
struct FakeItem {
    const char* code;
};
struct FakeCodeList {
    int itemcount;
    FakeItem* items;
};
struct FakeAttribute {
    int type;
    int length;
    FakeCodeList* codelist;
};

TEST(SqlTypes, DisplayWidthFollowsTheLongestCodeOnlyForNonCharacterTypes) {
    FakeItem items[] = {{"1"}, {"10"}, {"100"}, {nullptr}};
    FakeCodeList codes{4, items};
    FakeCodeList none{0, nullptr};
    struct {
        FakeAttribute Attribute;
        int Width;
    } cases[] = {
        {{SqlTypeInteger, 10, &codes}, 3},  {{SqlTypeInteger, 10, nullptr}, 10},
        {{SqlTypeVarchar, 20, &codes}, 20}, {{SqlTypeChar, 2, &codes}, 2},
        {{SqlTypeInteger, 7, &none}, 7}, // a code list without items keeps the attribute's own width
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttributeDisplayWidth(c.Attribute), c.Width)
            << c.Attribute.type << "/" << c.Attribute.length;
}

struct OrderCase {
    const char* Sql;
    const char* Tail;
    const char* List;
};

TEST(SqlTypes, OrderByTailAndColumnList) {
    const OrderCase cases[] = {
        {"SELECT * FROM Stock ORDER BY name", "ORDER BY name", "name"},
        {"select a from t order by a, b DESC", "order by a, b DESC", "a, b DESC"},
        {"x Order By Code", "Order By Code", "Code"},
        // An upper-case phrase wins over a lower-case one that stands before it.
        {"where s = 'order by a' ORDER BY b", "ORDER BY b", "b"},
        {"SELECT * FROM Stock", "", ""},
        {"", "", ""},
        {"oRDER bY a", "", ""},
        // A text that ends with the phrase has an empty list, read within the text.
        {"SELECT 1 ORDER BY", "ORDER BY", ""},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_STREQ(FindOrderBy(c.Sql), c.Tail);
        EXPECT_STREQ(OrderByList(c.Sql), c.List);
    }
    EXPECT_STREQ(FindOrderBy(nullptr), "");
    EXPECT_STREQ(OrderByList(nullptr), "");
    const char* sql = "SELECT * FROM t ORDER BY k";
    EXPECT_EQ(FindOrderBy(sql), sql + 16); // points into the argument
}

} // namespace
