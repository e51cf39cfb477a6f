// The drivers' lazy-fetch settings the program adds to the string it reconnects with: which driver gets
// which, what a plant's own string keeps, and that a connect without them leaves every later connection
// with them on both databases.
#include <gtest/gtest.h>

#include <string>

#include "sql_fixture.h"
#include "sqllazyfetch.h"

namespace {

TEST(SqlLazyFetch, DriversAreKnownByTheirLibrary) {
    struct {
        const char* file;
        TFetchDriver driver;
    } cases[] = {
        {"libsqlite3odbc.so", TFetchDriver::Sqlite},
        {"sqlite3odbc.dll", TFetchDriver::Sqlite},
        {"psqlodbcw.so", TFetchDriver::Postgres},
        {"PSQLODBC35W.DLL", TFetchDriver::Postgres},
        {"SQLSRV32.DLL", TFetchDriver::Other},
        {"", TFetchDriver::Other},
        {nullptr, TFetchDriver::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FetchDriverFromFileName(c.file), c.driver) << (c.file ? c.file : "(null)");
}

TEST(SqlLazyFetch, SettingsAreSetUnlessThePlantsStringNamesThem) {
    struct {
        const char* completed;
        TFetchDriver driver;
        const char* given;
        const char* expected;
    } cases[] = {
        // psqlODBC completes every setting: its default is replaced in place.
        {"DRIVER={PostgreSQL Unicode};SERVER=h;UseDeclareFetch=0;Fetch=100;", TFetchDriver::Postgres,
         "DRIVER={PostgreSQL Unicode};SERVER=h;",
         "DRIVER={PostgreSQL Unicode};SERVER=h;UseDeclareFetch=1;Fetch=100;"},
        // A setting the plant's string names stays the plant's.
        {"DSN=plant;UseDeclareFetch=0;Fetch=10;", TFetchDriver::Postgres, "DSN=plant;usedeclarefetch = 0;",
         "DSN=plant;UseDeclareFetch=0;Fetch=100;"},
        // Missing settings are appended.
        {"DSN=;Database=/d/k.db", TFetchDriver::Sqlite, "DRIVER={SQLite3};Database=/d/k.db;",
         "DSN=;Database=/d/k.db;StepAPI=1;JournalMode=WAL;"},
        {"DSN=;Database=/d/k.db;StepAPI=0;", TFetchDriver::Sqlite, "DSN=x;StepAPI=0;",
         "DSN=;Database=/d/k.db;StepAPI=0;JournalMode=WAL;"},
        // A braced value is one value: a password holding the keyword is no setting.
        {"DSN=plant;PWD={a;StepAPI=0;b};", TFetchDriver::Sqlite, "DSN=plant;PWD={a;StepAPI=0;b};",
         "DSN=plant;PWD={a;StepAPI=0;b};StepAPI=1;JournalMode=WAL;"},
        // Any other driver is left alone.
        {"DRIVER={SQL Server};SERVER=s;", TFetchDriver::Other, "", "DRIVER={SQL Server};SERVER=s;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddLazyFetchSettings(c.completed, c.driver, c.given), c.expected) << c.completed;
    // A data source that sets a keyword itself keeps it.
    auto sourceSetsStepApi = [](const char* keyword) { return std::string(keyword) == "StepAPI"; };
    EXPECT_EQ(AddLazyFetchSettings("DSN=demo;", TFetchDriver::Sqlite, "DSN=demo;", sourceSetsStepApi),
              "DSN=demo;JournalMode=WAL;");
    EXPECT_EQ(ConnectionStringValue("DSN={my source};UID=u", "dsn"), "my source");
    EXPECT_EQ(ConnectionStringValue("UID=u", "DSN"), "");
}

class SqlLazyFetchTest : public SqlLayerTest {};

// The start-up connect of a plant's own string, without the settings: every later connection of the
// program reconnects with them, and a string that names a setting keeps its value.
TEST_P(SqlLazyFetchTest, AConnectWithoutTheSettingsLeavesThemForEveryLaterConnection) {
    // The fixture's string carries them already (testing/lazyfetch.h): take them out, as a plant's is.
    std::string plain = Db().ConnectionString();
    for (const char* key : {"StepAPI=1;", "JournalMode=WAL;", "UseDeclareFetch=1;", "Fetch=100;"}) {
        size_t at = plain.find(key);
        if (at != std::string::npos)
            plain.erase(at, std::string(key).size());
    }
    const char* setting = Pg() ? "UseDeclareFetch" : "StepAPI";
    ASSERT_FALSE(ConnectionStringNames(plain, setting)) << plain;
    TSQLEnvironment environment;
    {
        TSQLConnection start(&environment);
        ASSERT_GE(start.DriverConnect(plain.c_str(), 1), 0) << start.GetErrorMessage();
    }
    std::string kept = environment.GetCompletedConnectionString();
    EXPECT_EQ(ConnectionStringValue(kept, setting), "1") << kept;
    TSQLConnection later(&environment, 1, "");
    EXPECT_TRUE(later.Succeeded()) << later.GetErrorMessage();

    std::string eager = plain + (Pg() ? "UseDeclareFetch=0;" : "StepAPI=0;");
    TSQLEnvironment plantsChoice;
    {
        TSQLConnection start(&plantsChoice);
        ASSERT_GE(start.DriverConnect(eager.c_str(), 1), 0) << start.GetErrorMessage();
    }
    EXPECT_EQ(ConnectionStringValue(plantsChoice.GetCompletedConnectionString(), setting), "0");
}

INSTANTIATE_TEST_SUITE_P(Db, SqlLazyFetchTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
