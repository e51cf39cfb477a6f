// Error status objects: composed messages and their 1023-character bound.
#include <gtest/gtest.h>

#include <string>

#include "errstatus.h"

namespace {

// The row with code 0 and a null text ends the table, since SetFromTable is given no length.
const TErrorTableEntry Table[] = {{101, "Record does not exist"}, {102, "Invalid field name: "}, {0, nullptr}};

TEST(ErrorStatus, ComposesMessagesFromItsTable) {
    TErrorStatus s;
    struct Case {
        int code;
        const char* detail;
        // Codes 555 and 999 are both absent from the table: 555 drops the detail for a fixed text,
        // while 999 takes the detail as the whole message.
        const char* message;
    } cases[] = {
        {101, "ORDERS", "Record does not exist: ORDERS"},
        {102, "QTY", "Invalid field name: : QTY"},  // ": " is always inserted
        {0, "ignored", ""},
        {555, "ignored", "Unknown error message"},
        {999, "42S02: no such table", "42S02: no such table"},
    };
    for (const Case& c : cases) {
        s.SetFromTable(c.code, Table, c.detail);
        EXPECT_STREQ(s.GetMessage(), c.message) << c.code;
        // The code is kept even when the table has no text for it.
        EXPECT_EQ(s.GetCode(), c.code);
        EXPECT_EQ(s.IsClear(), c.code == 0 ? 1 : 0);
    }
    s.SetText(7, "free text");
    EXPECT_STREQ(s.GetMessage(), "free text");
    s.Clear();
    EXPECT_EQ(s.IsClear(), 1);
    EXPECT_STREQ(s.GetMessage(), "");
}

TEST(ErrorStatus, MessagesNeverExceed1023Characters) {
    TErrorStatus s;
    std::string detail(1500, 'd');
    s.SetFromTable(999, Table, detail.c_str());
    EXPECT_EQ(std::string(s.GetMessage()), detail.substr(0, 1023));

    std::string rowText(1000, 'r');
    // The row only points into rowText, which must stay alive and unchanged while the table is in
    // use.
    const TErrorTableEntry longRow[] = {{5, rowText.c_str()}, {0, nullptr}};
    std::string shortDetail(100, 'x');
    s.SetFromTable(5, longRow, shortDetail.c_str());
    std::string m = s.GetMessage();
    EXPECT_EQ(m.size(), 1023u);
    // 1000 + 2 + 100 is over the bound, so the table's text is cut to 921 characters and the
    // separator and detail survive whole.
    EXPECT_EQ(m.substr(m.size() - 102), ": " + shortDetail);

    s.SetFromTable(5, longRow, detail.c_str());
    EXPECT_EQ(std::string(s.GetMessage()).size(), 1023u);
    s.SetText(1, detail.c_str());
    EXPECT_EQ(std::string(s.GetMessage()).size(), 1023u);
}

// One instance is set per round, so one that AnyErrorStatusSet overlooked would fail in its own
// round.
TEST(ErrorStatus, AnySetSeesEachOfTheFourInstances) {
    for (TErrorStatus* s : {&SqlErrorStatus, &ExpressionErrorStatus, &RecordErrorStatus, &RecordListErrorStatus}) {
        // The instances are globals, so whatever an earlier test left in them has to go before the
        // zero check.
        SqlErrorStatus.Clear();
        ExpressionErrorStatus.Clear();
        RecordErrorStatus.Clear();
        RecordListErrorStatus.Clear();
        EXPECT_EQ(AnyErrorStatusSet(), 0);
        s->SetText(3, "x");
        EXPECT_EQ(AnyErrorStatusSet(), 1);
        s->Clear();
    }
}

}  // namespace
