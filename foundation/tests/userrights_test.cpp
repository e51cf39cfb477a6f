// User rights from URIGHTS, error texts from ErrorMessage and page captions from the model options.
#include <gtest/gtest.h>

#include "seam_recorders.h"
#include "sql_fixture.h"
#include "userrights.h"

namespace {

// Checks rights and error texts against tables in each database, and page captions against a small
// model in memory. SetUp creates both tables for each test, so a test may fill or even drop them.
// Rows go in through direct_, then the function under test looks them up by itself. A
// ScriptedMessageBoxes object collects the boxes shown, so a test can check their text and also
// that none appeared.
class UserRightsTest : public SqlLayerTest {
protected:
    void SetUp() override {
        SqlLayerTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function. Without this check
        // the statements below would run although the database had not been set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(direct_.Exec("CREATE TABLE URIGHTS (USER_ID VARCHAR(20), TABLE_NAME VARCHAR(40), USTORE "
                                 "VARCHAR(5), UDELETE VARCHAR(5))"));
        ASSERT_TRUE(direct_.Exec("CREATE TABLE ErrorMessage (emRef INTEGER, emText VARCHAR(300))"));
    }
};

// Each column grants its right only for the whole word "yes" in any case, so "Yess" and an empty
// text grant nothing. The two rights are separate bits and combine with |.
TEST_P(UserRightsTest, RightsByTheTwoColumns) {
    struct {
        const char* user;
        const char* store;
        const char* del;
        int rights;
    } rows[] = {{"ann", "YES", "no", USER_MAY_STORE},
                {"bob", "Yes", "Yes", USER_MAY_STORE | USER_MAY_DELETE},
                {"cy", "no", "yes", USER_MAY_DELETE},
                {"o'neil", "yes", "no", USER_MAY_STORE},
                {"dee", "Yess", "", 0}};
    for (const auto& r : rows) {
        std::string user = r.user;
        std::string quoted;
        // Doubles a quote for the SQL literal, so o'neil is stored from 'o''neil'. GetUserRights
        // gets the plain name and has to cope with the quote itself.
        for (char c : user)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        ASSERT_TRUE(direct_.Exec("INSERT INTO URIGHTS VALUES ('" + quoted + "', 'Orders', '" + r.store +
                                 "', '" + r.del + "')"));
    }
    ScriptedMessageBoxes boxes;
    for (const auto& r : rows)
        EXPECT_EQ(GetUserRights(nullptr, "Orders", r.user, 1), r.rights) << r.user;
    // The last argument asked for warnings, yet none came: a row without any right, like dee's,
    // still counts as a row.
    EXPECT_TRUE(boxes.Shown().empty());
}

// A user without a row gets 0 either way; the last argument only decides whether the warning is
// shown.
TEST_P(UserRightsTest, NoRowNoUserAndFailuresGiveNoRights) {
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(GetUserRights(nullptr, "Orders", "nobody", 0), 0);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(GetUserRights(nullptr, "Orders", "nobody", 1), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text,
              "No User Rights have been allocated for this User.\n\nSave and Delete will be "
              "disabled.");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Security Warning");
    EXPECT_EQ(boxes.Shown()[0].Type, 0x30u);
    EXPECT_EQ(GetUserRights(nullptr, "Orders", "", 1), 0);
    EXPECT_EQ(boxes.Shown().size(), 1u) << "an empty user id asks nothing";
    // The table goes last because the lookups above need it.
    ASSERT_TRUE(direct_.Exec("DROP TABLE URIGHTS"));
    EXPECT_EQ(GetUserRights(nullptr, "Orders", "ann", 0), 0) << "a missing table fails closed";
}

// Lives outside the test because CurrentError is passed as a plain function, which cannot capture
// a local. Each test step sets the number before the call.
int32_t currentError = 42;
int32_t* CurrentError() {
    return &currentError;
}

// The error number comes either from a function or directly. With a last argument of 0 the text is
// returned, cut to 255 characters (300 are stored for error 8); with 1 it goes to a message box
// and "0" is returned. A number without a row gives a text that names it.
TEST_P(UserRightsTest, ErrorMessageTexts) {
    ASSERT_TRUE(direct_.Exec("INSERT INTO ErrorMessage VALUES (7, 'Stock below zero')"));
    ASSERT_TRUE(direct_.Exec("INSERT INTO ErrorMessage VALUES (8, '" + std::string(300, 'm') + "')"));
    currentError = 42;
    EXPECT_STREQ(ShowErrorMessageText(nullptr, CurrentError, 0), "Error 42: No description available!");
    currentError = 7;
    EXPECT_STREQ(ShowErrorMessageText(nullptr, CurrentError, 0), "Stock below zero");
    EXPECT_EQ(std::string(ShowErrorMessageText(nullptr, 8, 0)), std::string(255, 'm'));
    ScriptedMessageBoxes boxes;
    EXPECT_STREQ(ShowErrorMessageText(nullptr, 7, 1), "0");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Stock below zero");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Error Message");
    EXPECT_EQ(boxes.Shown()[0].Type, 0u);
}

INSTANTIATE_TEST_SUITE_P(Db, UserRightsTest, KorvelDatabases(), KorvelDatabaseName);

struct TFakeOption {
    const char* name;
    const char* value;
};
// Has only the members the caption lookup reads; optioncount must match the length of the array
// behind options.
struct TFakeModel {
    int optioncount;
    const TFakeOption* options;
};

// The option name is built as PAGE:name:number and matched without regard to case. Every "&" is
// dropped, doubled ones too, so "&Addresses && more" keeps two blanks in a row. Without a matching
// option the caption is "Details".
TEST(PageCaption, FromTheModelOptions) {
    const TFakeOption options[] = {{"PAGE:Customer:1", "&General"},
                                   {"page:customer:2", "&Addresses && more"}};
    TFakeModel model{2, options};
    EXPECT_STREQ(PageCaptionOf(model, "Customer", 2), "Addresses  more");
    EXPECT_STREQ(PageCaptionOf(model, "CUSTOMER", 1), "General");
    EXPECT_STREQ(PageCaptionOf(model, "Customer", 3), "Details");
    EXPECT_STREQ(PageCaptionOf(model, "Supplier", 1), "Details");
}

} // namespace
