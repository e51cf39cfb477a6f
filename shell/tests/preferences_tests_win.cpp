// The preferences: built-in values, [Preferences] of the INI file and each user's rows in User_Preferences.
#include <gtest/gtest.h>

#include <string>

#include "sql_fixture.h"

#include "appglobals.h"
#include "heapstr.h"
#include "login.h"
#include "preferences.h"
#include "shell_fixture.h"
#include "test_env.h"

namespace {

// Checks loading and saving of the preferences against a real database, an INI file written for
// the test and the global preference variables. The fixture loads the mill's model with an extra
// entity, creates the matching table and resets the globals, so a test only adds rows, sets the
// current user and calls load or save. A derived fixture swaps the entity text to repeat the round
// trip with other columns, and the last test works without the entity and without a database.
const char PREFERENCES_ENTITY[] = "\nentity User_Preferences\ncaption = User Preferences\nnomenu = 1\n\n"
                                  "attribute USER_ID\nlabel = User\nsqltype = VARCHAR(30)\nkey = 1\n\n"
                                  "attribute Pref_Name\nlabel = Name\nsqltype = VARCHAR(60)\nkey = 1\n\n"
                                  "attribute Pref_Setting\nlabel = Setting\nsqltype = VARCHAR(8000)\n";

// LoadPreferences and SavePreferences take no user id: they work for CurrentUser, so this has to
// come before them.
void LogIn(const char* user) {
    AssignString(&CurrentUser.User_Id, user);
}

// A model may list the columns in another order, among others: they are found by name.
const char REORDERED_ENTITY[] = "\nentity User_Preferences\ncaption = User Preferences\nnomenu = 1\n\n"
                                "attribute Pref_No\nlabel = No\nsqltype = INTEGER\n\n"
                                "attribute Pref_Setting\nlabel = Setting\nsqltype = VARCHAR(8000)\n\n"
                                "attribute pref_name\nlabel = Name\nsqltype = VARCHAR(60)\nkey = 1\n\n"
                                "attribute User_Id\nlabel = User\nsqltype = VARCHAR(30)\nkey = 1\n";

class PreferencesTest : public SqlLayerTest {
protected:
    // SetUp calls this on the finished object, so a derived fixture's override decides which
    // entity text joins the model.
    virtual const char* Entity() const { return PREFERENCES_ENTITY; }
    void SetUp() override {
        SqlLayerTest::SetUp();
        // A skip or fatal failure in the base only leaves the base's SetUp, so it has to be asked
        // for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(LoadModelText(ReadText(FixtureDir() + "\\mill.txt") + Entity()));
        // Pref_No may be NULL, since Row leaves it out. The primary key allows one row per user
        // and preference, so a second save has to update.
        ASSERT_EQ(
            Run("CREATE TABLE User_Preferences (Pref_No INTEGER, USER_ID VARCHAR(30) NOT NULL, Pref_Name "
                "VARCHAR(60) NOT NULL, Pref_Setting VARCHAR(8000), PRIMARY KEY (USER_ID, Pref_Name))"),
            "");
        ini_ = MakeTestDir("prefs") + "\\MILL.INI";
        // Auto_Find is 0 when built in, so a 1 after a load can only come from this file, and a 0
        // from a stored row.
        WriteText(ini_, "[Preferences]\nAuto_Find=1\nWarn_On_Find=1\nError_Messages_Color=00ff00\n");
        ResetPreferences();
    }
    // The preferences and CurrentUser are globals that outlive the test; left as they are, they
    // would leak into the next one.
    void TearDown() override {
        ResetPreferences();
        ReleaseUser(&CurrentUser);
        SqlLayerTest::TearDown();
    }
    // Inserts a row past SavePreferences. The values go into the SQL text as they are, so they
    // must hold no single quote. A failed insert ends only this helper: the test records the
    // failure and goes on.
    void Row(const char* user, const char* name, const char* setting) {
        ASSERT_EQ(
            Run((std::string("INSERT INTO User_Preferences (USER_ID, Pref_Name, Pref_Setting) VALUES ('") +
                 user + "', '" + name + "', '" + setting + "')")
                    .c_str()),
            "");
    }
    std::string Stored(const char* user, const char* name) {
        return direct_.Scalar(std::string("SELECT Pref_Setting FROM User_Preferences WHERE USER_ID = '") +
                              user + "' AND Pref_Name = '" + name + "'");
    }
    std::string ini_;
};

TEST_P(PreferencesTest, TheIniFileThenTheUsersRowsAndEachUserStartsAfresh) {
    KORVEL_REQUIRE_DB(GetParam());
    Row("ANNE", "Warn_On_Find", "0");
    Row("ANNE", "Special_Fields_Color", "ff0000");
    Row("ANNE", "Prompt_Before_Delete", "1");
    Row("ANNE", "Window_Background", "1");
    LogIn("ANNE");
    LoadPreferences(ini_.c_str());
    EXPECT_EQ(Auto_Find, 1);                    // the INI file
    EXPECT_EQ(Warn_On_Find, 0);                 // her row wins over the INI file
    EXPECT_EQ(Special_Fields_Color, 0xFF0000u); // read in either case
    EXPECT_EQ(Error_Messages_Color, 0x00FF00u);
    EXPECT_EQ(Prompt_Before_Delete, 1);
    EXPECT_EQ(Window_Background, 1);
    EXPECT_EQ(If_Keys_Are_Changed, 2); // built in

    // Bob has no rows: the INI file and the built-in values, nothing of Anne's.
    LogIn("BOB");
    // ResetPreferences is not called between the two users, so LoadPreferences itself has to go
    // back to the built-in values. Prompt_Before_Delete shows it: neither the INI file nor a row
    // of Bob's sets it, yet it must fall from Anne's 1 to 0.
    LoadPreferences(ini_.c_str());
    EXPECT_EQ(Warn_On_Find, 1);
    EXPECT_EQ(Prompt_Before_Delete, 0);
    EXPECT_EQ(Window_Background, 2);
    EXPECT_EQ(Special_Fields_Color, 0xFF0000u);
}

TEST_P(PreferencesTest, SavingStoresEveryPreferenceAndTheLastSaveWins) {
    KORVEL_REQUIRE_DB(GetParam());
    LogIn("ANNE");
    Auto_Close = 2;
    Info_Messages_Color = 0x00ABCDEF;
    std::string error;
    ASSERT_EQ(SavePreferences(&error), 1) << error;
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM User_Preferences WHERE USER_ID = 'ANNE'"), "16");
    EXPECT_EQ(Stored("ANNE", "Auto_Close"), "2");
    EXPECT_EQ(Stored("ANNE", "Special_Fields_Color"), "FF0000");
    EXPECT_EQ(Stored("ANNE", "Info_Messages_Color"), "ABCDEF");

    Auto_Close = 1;
    ASSERT_EQ(SavePreferences(&error), 1) << error;
    EXPECT_EQ(Stored("ANNE", "Auto_Close"), "1");
    // Counted over the whole table: still 16, so the second save updated the rows of the first.
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM User_Preferences"), "16");

    // The next start (or login) reads them back.
    ResetPreferences();
    LoadPreferences(ini_.c_str());
    EXPECT_EQ(Auto_Close, 1);
    EXPECT_EQ(Info_Messages_Color, 0xABCDEFu);
    // The test never set Auto_Find, but the save stored its built-in 0 with the rest, and that row
    // now covers the 1 of the INI file.
    EXPECT_EQ(Auto_Find, 0) << "the saved value wins over the INI file";
}

// A model without logins has no current user: its settings are kept under the empty user id, apart from
// every user's own.
TEST_P(PreferencesTest, WithoutALoginTheSettingsAreSavedAndReadBack) {
    KORVEL_REQUIRE_DB(GetParam());
    Row("ANNE", "Auto_Close", "1");
    // A user left over from an earlier test would send the rows to the wrong id and spoil the
    // counts below.
    ASSERT_STREQ(CurrentUser.User_Id, "");
    for (int value : {2, 0}) { // the second save updates the rows of the first
        SCOPED_TRACE(value);
        Auto_Close = value;
        Info_Messages_Color = 0x00ABCDEF;
        std::string error;
        ASSERT_EQ(SavePreferences(&error), 1) << error;
        EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM User_Preferences WHERE USER_ID = ''"), "16");
        EXPECT_EQ(Stored("", "Auto_Close"), std::to_string(value));
        ResetPreferences();
        LoadPreferences(ini_.c_str());
        EXPECT_EQ(Auto_Close, value);
        EXPECT_EQ(Info_Messages_Color, 0xABCDEFu);
        EXPECT_EQ(Auto_Find, 0) << "the saved value wins over the INI file";
    }
    // Anne's own row must survive both saves: 16 rows under the empty id and her one make 17.
    EXPECT_EQ(Stored("ANNE", "Auto_Close"), "1");
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM User_Preferences"), "17");
}

TEST_P(PreferencesTest, AFailedSaveIsReported) {
    KORVEL_REQUIRE_DB(GetParam());
    LogIn("ANNE");
    // The model still has the entity, so here the failure comes from the database and not from a
    // missing definition.
    ASSERT_EQ(Run("DROP TABLE User_Preferences"), "");
    std::string error;
    EXPECT_EQ(SavePreferences(&error), 0);
    EXPECT_FALSE(error.empty());
    // Reading from the missing table counts as no row.
    LoadPreferences(ini_.c_str());
    EXPECT_EQ(Warn_On_Find, 1);
}

INSTANTIATE_TEST_SUITE_P(Db, PreferencesTest, KorvelDatabases(), KorvelDatabaseName);

// pref_name and User_Id also differ in case from the table's columns, so neither position nor case
// may matter.
class ReorderedPreferencesTest : public PreferencesTest {
protected:
    const char* Entity() const override { return REORDERED_ENTITY; }
};

TEST_P(ReorderedPreferencesTest, ColumnsInAnotherOrderAreReadAndWrittenByName) {
    KORVEL_REQUIRE_DB(GetParam());
    Row("ANNE", "Warn_On_Find", "0");
    LogIn("ANNE");
    LoadPreferences(ini_.c_str());
    EXPECT_EQ(Warn_On_Find, 0);
    Auto_Close = 2;
    std::string error;
    ASSERT_EQ(SavePreferences(&error), 1) << error;
    EXPECT_EQ(Stored("ANNE", "Auto_Close"), "2");
    Auto_Close = 1;
    ASSERT_EQ(SavePreferences(&error), 1) << error;
    EXPECT_EQ(Stored("ANNE", "Auto_Close"), "1");
    // The inserted Warn_On_Find row is one of the 16: the save updated it and added the other 15.
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM User_Preferences WHERE USER_ID = 'ANNE'"), "16");
}

INSTANTIATE_TEST_SUITE_P(Db, ReorderedPreferencesTest, KorvelDatabases(), KorvelDatabaseName);

TEST(PreferencesWithoutTheirTable, TheIniFileCountsAndSavingSaysWhyItCannot) {
    ASSERT_TRUE(LoadMillModel());
    std::string ini = MakeTestDir("prefs") + "\\MILL.INI";
    WriteText(
        ini,
        "[Preferences]\nSkip_List_Box_If_Single_Find=1\nInfo_Messages_Color=#12\nSpecial_Fields_Color=\n");
    ResetPreferences();
    LoadPreferences(ini.c_str());
    EXPECT_EQ(Skip_List_Box_If_Single_Find, 1);
    // The '#' ends the reading before the 12, so the result is the built-in colour and not 0x12.
    // The empty Special_Fields_Color keeps its built-in value in the same way.
    EXPECT_EQ(Info_Messages_Color, 0xFF00FFu) << "a text without hexadecimal digits keeps the value";
    EXPECT_EQ(Special_Fields_Color, 0xFF0000u);
    std::string error;
    EXPECT_EQ(SavePreferences(&error), 0);
    EXPECT_NE(error.find("User_Preferences"), std::string::npos) << error;
    // No fixture cleans up here; without this Skip_List_Box_If_Single_Find would stay 1 for later
    // tests.
    ResetPreferences();
}

} // namespace
