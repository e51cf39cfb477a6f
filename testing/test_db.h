// Database fixtures.  SQLite: a fresh file database per fixture.  PostgreSQL: the test run's database
// (created and dropped by `korvel test`), with a fresh schema per fixture so that parallel tests never
// meet; the schema is chosen through the connection string, so every connection the product opens from
// it lands there.
#pragma once

#include <gtest/gtest.h>

#include <string>

enum class TestDbKind { Sqlite, Postgres };

// Name for test parameter printing: "Sqlite" / "Postgres".
std::string TestDbKindName(TestDbKind kind);
inline std::string PrintToString(TestDbKind kind) { return TestDbKindName(kind); }

// True when the test run started a PostgreSQL server (KORVEL_PG_CONN is set).
bool PostgresStarted();

class TestDatabase {
public:
    TestDatabase(TestDbKind kind, const std::string& hint = "db");
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // False (with Error()) when the database could not be prepared.
    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }
    TestDbKind Kind() const { return kind_; }
    // A complete ODBC driver connection string.
    const std::string& ConnectionString() const { return connection_; }
    // SQLite only: the database file, as the program names it.
    const std::string& FilePath() const { return file_; }

private:
    TestDbKind kind_;
    bool ready_ = false;
    std::string error_;
    std::string connection_;
    std::string file_;
    std::string schema_;
};

// PostgreSQL: a login role of its own whose sessions start with standard_conforming_strings off (as on an
// older server, or for a role set so), and a connection string to the fixture's schema as that role, which
// may do everything there.  The role is dropped with the object.
class StringsOffRole {
public:
    explicit StringsOffRole(const TestDatabase& db);
    ~StringsOffRole();
    StringsOffRole(const StringsOffRole&) = delete;
    StringsOffRole& operator=(const StringsOffRole&) = delete;

    // False (with Error()) when the role could not be made, or its sessions do not start with the setting
    // off.
    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }
    const std::string& ConnectionString() const { return connection_; }

private:
    bool ready_ = false;
    std::string error_, connection_, role_;
};

// Skips the current test with a clear reason when PostgreSQL was not started for this run.  A server that
// was started but cannot be reached is a failure, not a skip.
#define KORVEL_REQUIRE_DB(kind)                                                                           \
    do {                                                                                                  \
        if ((kind) == TestDbKind::Postgres && !PostgresStarted())                                         \
            GTEST_SKIP() << "PostgreSQL was not started for this test run (KORVEL_PG_CONN is not set); " \
                            "`./korvel test` starts one";                                                 \
    } while (0)

// Base for tests run once per database kind: INSTANTIATE_TEST_SUITE_P(Db, MyTest, KorvelDatabases()).
class DatabaseTest : public ::testing::TestWithParam<TestDbKind> {
protected:
    void SetUp() override;
    void TearDown() override;
    TestDatabase& Db() { return *db_; }
    std::unique_ptr<TestDatabase> db_;
};

::testing::internal::ValueArray<TestDbKind, TestDbKind> KorvelDatabases();
std::string KorvelDatabaseName(const ::testing::TestParamInfo<TestDbKind>& info);
