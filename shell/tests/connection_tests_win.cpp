// The start-up connection: [Network] into settings, settings into connection strings.
#include <gtest/gtest.h>

#include <string>

#include "appglobals.h"
#include "connection.h"
#include "protectedtext.h"
#include "shell_fixture.h"
#include "startup.h"
#include "test_env.h"

namespace {

// Checks the start-up connection in two stages. The table test hands settings straight to
// BuildConnectionString and compares whole strings, so keyword order and the closing semicolon
// count too. The fixture tests write an INI file, let ReadNetworkSettings fill the globals
// NetworkSettings, DatabaseName, ConnectUser and ConnectPassword, and then ask
// StartupConnectionString for the result. A model must be loaded before the read, because the
// default user and password can come from it.
TEST(ConnectionString, EachFormOfTheStartupString) {
    struct Case {
        // The braces give the server, the data source, a text left empty in all rows, and the
        // trusted flag. With the flag at 1 the user is dropped from a driver string but kept in a
        // DSN string.
        TNetworkSettings network;
        const char* database;
        const char* user;
        const char* password;
        bool nativeClient;
        // A value in braces has each "}" doubled: x}};UID=sa becomes {x}}}};UID=sa}. A "{" or a
        // leading space also calls for braces, and an empty database leaves out its keyword.
        const char* expected;
    } cases[] = {
        {{"(local)", "", "", 1},
         "KORVEL",
         "sa",
         "",
         false,
         "DRIVER={SQL Server};SERVER=(local);DATABASE=KORVEL;Trusted_Connection=Yes;"},
        {{"PLANT1", "", "", 1},
         "KORVEL",
         "sa",
         "",
         true,
         "DRIVER={SQL Native Client};SERVER=PLANT1;DATABASE=KORVEL;Trusted_Connection=Yes;"},
        {{"PLANT1", "", "", 0},
         "mill.db",
         "clerk",
         "s3cret",
         false,
         "DRIVER={SQL Server};SERVER=PLANT1;DATABASE=mill.db;UID=clerk;PWD=s3cret;"},
        // A password cannot add a keyword: ";" and "}" stay inside its braces.
        {{"PLANT1", "", "", 0},
         "",
         "clerk",
         "a;DATABASE=master",
         false,
         "DRIVER={SQL Server};SERVER=PLANT1;UID=clerk;PWD={a;DATABASE=master};"},
        {{"PLANT1", "", "", 0},
         "",
         "clerk",
         "x}};UID=sa",
         false,
         "DRIVER={SQL Server};SERVER=PLANT1;UID=clerk;PWD={x}}}};UID=sa};"},
        {{"PLANT1", "", "", 0},
         "",
         "o{d",
         " lead",
         false,
         "DRIVER={SQL Server};SERVER=PLANT1;UID={o{d};PWD={ lead};"},
        // A data source names everything else itself; no ";" at the end.
        {{"", "Plant DSN", "", 1}, "", "clerk", "pw", false, "DSN=Plant DSN;UID=clerk;PWD=pw"},
        {{"", "Plant", "", 0}, "", "clerk", "p;w", false, "DSN=Plant;UID=clerk;PWD={p;w}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildConnectionString(c.network, c.database, c.user, c.password, c.nativeClient),
                  c.expected);
}

class NetworkSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here keeps the test body from running without a model.
        ASSERT_TRUE(LoadMillModel());
        dir_ = MakeTestDir("net");
    }
    void Read(const std::string& ini) {
        std::string path = dir_ + "\\MILL.INI";
        WriteText(path, ini);
        // Clears what an earlier Read left, so a server such as "(local)" seen afterwards did not
        // come from here. The other globals are not reset.
        NetworkSettings = {"", "", "", 1};
        ReadNetworkSettings(path.c_str());
    }
    std::string dir_;
};

TEST_F(NetworkSettingsTest, DefaultsAndTheDefaultUserSetting) {
    Read("");
    EXPECT_EQ(StartupConnectionString(false),
              "DRIVER={SQL Server};SERVER=(local);DATABASE=MILL;Trusted_Connection=Yes;");
    EXPECT_STREQ(ConnectUser, "sa");
    EXPECT_STREQ(ConnectPassword, "");

    // Not trusted, an empty Username: the default user, itself a setting.
    Read("[Network]\nTrusted Connection=N\nUsername=\n");
    // An empty password still gets its keyword, as "PWD=;".
    EXPECT_EQ(StartupConnectionString(false),
              "DRIVER={SQL Server};SERVER=(local);DATABASE=MILL;UID=sa;PWD=;");
    Read("[Network]\nTrusted Connection=no\nUsername=\nDefault Username=plantadmin\n");
    EXPECT_STREQ(ConnectUser, "plantadmin");

    // SQL2005 picks the native client for the first attempt only.
    Read("[Network]\nSQL2005=yEs\nServer Name=MILLSRV\nDatabase=milldb\ntrusted connection=y\n");
    EXPECT_EQ(StartupConnectionString(false),
              "DRIVER={SQL Native Client};SERVER=MILLSRV;DATABASE=milldb;Trusted_Connection=Yes;");
    // True stands for a later attempt: the same settings now name the other driver.
    EXPECT_EQ(StartupConnectionString(true),
              "DRIVER={SQL Server};SERVER=MILLSRV;DATABASE=milldb;Trusted_Connection=Yes;");
}

TEST_F(NetworkSettingsTest, AModelWithADefaultUserAndADataSource) {
    // Replaces the model from SetUp, and must come before Read, which picks up the user and
    // password.
    ASSERT_TRUE(LoadModelText("name = M\ndbuser = clerk\ndbpassword = modelpw\n\nentity T\ncaption = T\n\n"
                              "attribute ID\nlabel = Id\nsqltype = INTEGER\nkey = 1\n"));
    Read("[Network]\nTrusted Connection=N\n");
    EXPECT_STREQ(ConnectUser, "clerk");
    EXPECT_STREQ(ConnectPassword, "modelpw");
    Read("[Network]\nDSN=PlantData\nServer Name=IGNORED\nDatabase=IGNORED\n");
    EXPECT_EQ(StartupConnectionString(false), "DSN=PlantData;UID=clerk;PWD=modelpw");
    // With a DSN the server and database keys do not reach the globals at all.
    EXPECT_STREQ(NetworkSettings.ServerName, "");
    EXPECT_STREQ(DatabaseName, "");
}

TEST_F(NetworkSettingsTest, AStoredPasswordIsReadThroughItsProtection) {
    std::string stored = ProtectText("pa;ss}word");
    // An empty result would let the search below pass without proving anything.
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("pa;ss"), std::string::npos);
    Read("[Network]\nTrusted Connection=N\nUsername=clerk\nPassword=" + stored + "\n");
    EXPECT_STREQ(ConnectPassword, "pa;ss}word");
    // A password typed into the file by hand, hexadecimal or not, is used as it stands.
    for (const char* typed : {"typed", "CAFE", "0123456789abcdef"}) {
        Read(std::string("[Network]\nTrusted Connection=N\nPassword=") + typed + "\n");
        EXPECT_STREQ(ConnectPassword, typed);
    }
}

} // namespace
