// The user rights wizard on both databases, driven as an administrator drives it: the PIN keypad, the
// user list and the options answered by scripts; checked by the rights rows it leaves and the boxes it
// shows.  Giving every user the same rights takes an option and a Yes to a question that counts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_report_fixture.h"
#include "seam_recorders.h"

namespace {

const char* const Key = "CreateUserRights";
const char* const Success = "Security update has been successful.";

class UserRightsTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ASSERT_NO_FATAL_FAILURE(ExecAll({
            "DELETE FROM UTABLES",
            "DELETE FROM URIGHTS",
            "DELETE FROM UserIds",
            "INSERT INTO UserIds (User_Id, NPassword) VALUES ('ANNA', 'x'), ('BOB', 'y'), ('O''NEIL', 'z')",
            "INSERT INTO UTABLES (Table_Name) VALUES ('Customer'), ('Raw'), ('Supplier')",
            // BOB has a row already, and a row of a table no longer listed, which stays as it is.
            "INSERT INTO URIGHTS (USER_ID, TABLE_NAME, USTORE, UDELETE) VALUES ('BOB', 'Raw', 'No', 'No'), "
            "('BOB', 'Old_Table', 'Yes', 'Yes')",
        }));
    }
    std::vector<std::string> Rights() {
        return Lines("SELECT USER_ID, TABLE_NAME, USTORE, UDELETE FROM URIGHTS ORDER BY USER_ID, TABLE_NAME");
    }
    // The rights every listed table of `user` should have, with BOB's unlisted row where it belongs.
    static std::vector<std::string> All(const std::string& user, const std::string& rights) {
        std::vector<std::string> rows;
        for (const char* table : {"Customer", "Raw", "Supplier"})
            rows.push_back(user + "|" + table + "|" + rights);
        return rows;
    }
};

const std::vector<std::string> Untouched = {"BOB|Old_Table|Yes|Yes", "BOB|Raw|No|No"};

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> rows;
    for (auto& part : parts)
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

// The table of choices: who is selected, which option is ticked, what the Yes/No question is answered;
// the rows left and the last box.
TEST_P(UserRightsTest, EachChoiceWritesItsRightsAndNothingElse) {
    struct Case {
        const char* name;
        std::vector<TDialogScript> answers;
        std::vector<int> boxAnswers;
        std::vector<std::string> rows;
        std::string lastBox;
    };
    const std::vector<Case> cases = {
        // The first option is ticked until another is: a user chosen and Apply gives store and delete.
        {"one user and the option the dialog starts with",
         {TDialogScript{{{"UserId", "ANNA"}}, "Apply"}},
         {},
         Join({All("ANNA", "Yes|Yes"), Untouched}),
         Success},
        {"one user, Save and Delete",
         {TDialogScript{{{"UserId", "BOB"}, {"StoreandDelete", "1"}}, "Apply"}},
         {},
         Join({{"BOB|Customer|Yes|Yes", "BOB|Old_Table|Yes|Yes", "BOB|Raw|Yes|Yes", "BOB|Supplier|Yes|Yes"}}),
         Success},
        {"one user, Save and No Delete",
         {TDialogScript{{{"UserId", "O'NEIL"}, {"StorenoDelete", "1"}}, "Apply"}},
         {},
         Join({Untouched, All("O'NEIL", "Yes|No")}),
         Success},
        {"one user, No Save and No Delete",
         {TDialogScript{{{"UserId", "ANNA"}, {"NoStoreNoDelete", "1"}}, "Apply"}},
         {},
         Join({All("ANNA", "No|No"), Untouched}),
         Success},
        {"every user gets the ticked option after Yes",
         {TDialogScript{{{"StorenoDelete", "1"}}, "Apply"}},
         {IDYES},
         Join({All("ANNA", "Yes|No"),
               {"BOB|Customer|Yes|No", "BOB|Old_Table|Yes|Yes", "BOB|Raw|Yes|No", "BOB|Supplier|Yes|No"},
               All("O'NEIL", "Yes|No")}),
         Success},
        {"No to the question writes nothing",
         {TDialogScript{{{"StoreandDelete", "1"}}, "Apply"}, TDialogScript{{}, "Cancel"}},
         {IDNO},
         Untouched,
         "No user is selected: the rights of all 3 users will be set to \"Save and Delete\" on every "
         "table.\n\nDo you want to continue?"},
        {"Cancel writes nothing", {TDialogScript{{{"UserId", "ANNA"}}, "Cancel"}}, {}, Untouched, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(
            Exec("DELETE FROM URIGHTS WHERE NOT (USER_ID='BOB' AND TABLE_NAME IN ('Raw','Old_Table'))"));
        ASSERT_TRUE(Exec("UPDATE URIGHTS SET USTORE='No', UDELETE='No' WHERE TABLE_NAME='Raw'"));
        ScriptedMessageBoxes boxes;
        for (int answer : c.boxAnswers)
            boxes.Answer(answer);
        RunByName(Key, "", Then(PinPresses("3412"), c.answers));
        EXPECT_EQ(Rights(), c.rows);
        EXPECT_EQ(boxes.LastText(), c.lastBox);
        if (c.lastBox == Success) {
            EXPECT_EQ(boxes.Shown().back().Type & 0xF0, static_cast<unsigned>(MB_ICONINFORMATION));
        }
    }
    const ScriptedDialogs::TShown* rights = nullptr;
    for (const auto& shown : shown_)
        if (shown.Caption == "Create User Rights")
            rights = &shown;
    ASSERT_NE(rights, nullptr);
    EXPECT_EQ(rights->Status, "Version No : 3.03 16/11/2006");
}

// Running twice changes the rows it made and adds none; a table listed later gets its row.
TEST_P(UserRightsTest, ASecondRunUpdatesAndANewTableGetsItsRow) {
    ScriptedMessageBoxes boxes;
    RunByName(
        Key, "",
        Then(PinPresses("3412"), {TDialogScript{{{"UserId", "ANNA"}, {"StoreandDelete", "1"}}, "Apply"}}));
    ASSERT_TRUE(Exec("INSERT INTO UTABLES (Table_Name) VALUES ('Units')"));
    RunByName(
        Key, "",
        Then(PinPresses("3412"), {TDialogScript{{{"UserId", "ANNA"}, {"StorenoDelete", "1"}}, "Apply"}}));
    EXPECT_EQ(Rights(), Join({All("ANNA", "Yes|No"), {"ANNA|Units|Yes|No"}, Untouched}));
    EXPECT_EQ(boxes.LastText(), Success);
}

// Nothing is read or written without the PIN: a wrong one asks again, Cancel ends.
TEST_P(UserRightsTest, NothingHappensWithoutThePin) {
    ScriptedMessageBoxes boxes;
    RunByName(Key, "", Then(Then(PinPresses("1111"), {TDialogScript{{}, "Cancel"}}), {}));
    EXPECT_EQ(Rights(), Untouched);
    EXPECT_TRUE(boxes.Shown().empty());
    for (const auto& shown : shown_)
        EXPECT_NE(shown.Caption, "Create User Rights");
}

// A rights row that cannot be written: the wizard's box names the error, the user's other tables are
// passed over, the next user follows, and the closing box tells of the failure instead of success.
TEST_P(UserRightsTest, AFailedWriteIsToldAndNotCalledASuccess) {
    ASSERT_NO_FATAL_FAILURE(ExecAll({
        "DROP TABLE URIGHTS",
        "CREATE TABLE URIGHTS (USER_ID varchar(30) NOT NULL, TABLE_NAME varchar(60) NOT NULL, USTORE "
        "varchar(3) NULL, UDELETE varchar(3) NULL, PRIMARY KEY (USER_ID, TABLE_NAME), CHECK (NOT (USER_ID = "
        "'BOB' AND TABLE_NAME = 'Customer')))",
    }));
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    RunByName(Key, "",
              Then(PinPresses("3412"),
                   {TDialogScript{{{"StoreandDelete", "1"}}, "Apply", "userrights-dialog.png"}}));
    EXPECT_EQ(Rights(), Join({All("ANNA", "Yes|Yes"), All("O'NEIL", "Yes|Yes")}));
    std::vector<std::string> captions;
    for (const auto& box : boxes.Shown())
        captions.push_back(box.Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Create User Rights", "SQL Error", "Database Error",
                                                  "Information Message"}));
    ASSERT_EQ(boxes.Shown().size(), 4u);
    EXPECT_TRUE(boxes.Shown()[2].Text.starts_with(
        "Could not update User Rights table!\nThe error returned by the system was:\n"))
        << boxes.Shown()[2].Text;
    EXPECT_EQ(boxes.LastText(), "The security update did not complete: 1 statement failed; each is listed in "
                                "ERRORLOG.log in the report folder.");
    EXPECT_EQ(boxes.Shown().back().Type & 0xF0, static_cast<unsigned>(MB_ICONERROR));
}

// A rights lookup that fails is no row found: nothing is inserted or updated on it, each failure is
// logged, and the closing box counts them.
TEST_P(UserRightsTest, AFailedLookupWritesNothingOnAGuess) {
    ASSERT_TRUE(Exec("DROP TABLE URIGHTS"));
    ScriptedMessageBoxes boxes;
    RunByName(Key, "", Then(PinPresses("3412"), {TDialogScript{{{"UserId", "ANNA"}}, "Apply"}}));
    std::vector<std::string> captions;
    for (const auto& box : boxes.Shown())
        captions.push_back(box.Caption);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"SQL Error", "SQL Error", "SQL Error", "Information Message"}));
    EXPECT_EQ(boxes.LastText(),
              "The security update did not complete: 3 statements failed; each is listed in "
              "ERRORLOG.log in the report folder.");
}

INSTANTIATE_TEST_SUITE_P(Db, UserRightsTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
