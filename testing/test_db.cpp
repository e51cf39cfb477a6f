/*
 * Makes a throw-away database for a test and removes it again: a file for SQLite, a schema on the
 * run's server for PostgreSQL. The constructors do all the preparation and keep a failure as a
 * text beside a ready flag, which DatabaseTest::SetUp turns into a failed assertion. The
 * destructors work from the stored file, schema and role names over a new connection, so they also
 * clear up after a constructor that stopped half way. StringsOffRole builds on a PostgreSQL
 * TestDatabase by rewriting its connection string.
 */
#include "test_db.h"

#include <atomic>
#include <filesystem>

#include "lazyfetch.h"
#include "odbc_direct.h"
#include "test_env.h"

#ifdef _WIN32
#include <process.h>
#define KORVEL_GETPID _getpid
#else
#include <unistd.h>
#define KORVEL_GETPID getpid
#endif

std::string TestDbKindName(TestDbKind kind) { return kind == TestDbKind::Sqlite ? "Sqlite" : "Postgres"; }

bool PostgresStarted() { return !EnvValue("KORVEL_PG_CONN").empty(); }

TestDatabase::TestDatabase(TestDbKind kind, const std::string& hint) : kind_(kind) {
    static std::atomic<int> counter{0};
    int n = ++counter;
    if (kind == TestDbKind::Sqlite) {
        std::string dir = MakeTestDir("sqlite");
        file_ = dir + (dir.find('\\') != std::string::npos ? "\\" : "/") + hint + ".db";
        std::error_code ec;
        std::filesystem::remove(file_, ec);
        // The driver is a Unix library under wine: it takes the Unix path.  A throw-away database needs no
        // flush to disk per commit; on a busy machine those flushes made the longer tests run out of time
        // (the PostgreSQL test server runs with fsync off for the same reason).
        // Rows are fetched as they are asked for, as the demo plant fetches them (README.md, "Connection
        // settings").
        connection_ = WithLazyFetch("DRIVER={SQLite3};Database=" + WindowsToUnixPath(file_) + ";SyncPragma=OFF;");
        TestOdbc probe;
        ready_ = probe.Connect(connection_);
        if (!ready_) error_ = "SQLite: " + probe.LastError();
        return;
    }
    std::string base = EnvValue("KORVEL_PG_CONN");
    if (base.empty()) {
        error_ = "PostgreSQL was not started for this test run";
        return;
    }
    // Process id and count keep parallel programs and fixtures apart: with hint "t", the second
    // TestDatabase of process 4711 gets t_t_4711_2.
    schema_ = "t_" + hint + "_" + std::to_string(KORVEL_GETPID()) + "_" + std::to_string(n);
    TestOdbc admin;
    // The chain stops at the first failure, so LastError belongs to the step that failed. The drop
    // comes first because process ids are reused and a killed run may have left its schema.
    if (!admin.Connect(base) || !admin.Exec("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE") ||
        !admin.Exec("CREATE SCHEMA " + schema_)) {
        error_ = "PostgreSQL: " + admin.LastError();
        return;
    }
    // Without the separator, ConnSettings would run into the value of the last setting.
    if (!base.empty() && base.back() != ';') base += ';';
    connection_ = WithLazyFetch(base + "ConnSettings=SET search_path TO " + schema_ + ";");
    TestOdbc probe;
    ready_ = probe.Connect(connection_);
    if (!ready_) error_ = "PostgreSQL: " + probe.LastError();
}

TestDatabase::~TestDatabase() {
    // The name is set before the schema is created, so IF EXISTS has to cover a constructor that
    // failed in between.
    if (!schema_.empty()) {
        TestOdbc admin;
        if (admin.Connect(EnvValue("KORVEL_PG_CONN"))) admin.Exec("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
    }
    if (!file_.empty()) {
        // The error_code overload is needed here: an exception leaving a destructor would end the
        // test program.
        std::error_code ec;
        std::filesystem::remove(file_, ec);
    }
}

StringsOffRole::StringsOffRole(const TestDatabase& db) {
    static std::atomic<int> counter{0};
    role_ = "korvel_nostd_" + std::to_string(KORVEL_GETPID()) + "_" + std::to_string(++counter);
    std::string base = db.ConnectionString();
    size_t uid = base.find("UID=");
    TestOdbc admin;
    if (db.Kind() != TestDbKind::Postgres || uid == std::string::npos) {
        error_ = "a PostgreSQL test database with a UID is needed";
        return;
    }
    // A role's setting applies only to sessions that start after ALTER ROLE, hence the new
    // connection for the probe below.
    if (!admin.Connect(EnvValue("KORVEL_PG_CONN")) ||
        !admin.Exec("CREATE ROLE " + role_ + " LOGIN SUPERUSER") ||
        !admin.Exec("ALTER ROLE " + role_ + " SET standard_conforming_strings TO off")) {
        error_ = "PostgreSQL: " + admin.LastError();
        return;
    }
    size_t end = base.find(';', uid);
    // Only the user changes: "Server=h;UID=a;Port=1;" becomes
    // "Server=h;UID=korvel_nostd_4711_1;Port=1;". The rest, search_path included, is kept, so the
    // role lands in the fixture's schema.
    connection_ = base.substr(0, uid) + "UID=" + role_ + (end == std::string::npos ? ";" : base.substr(end));
    TestOdbc probe;
    if (!probe.Connect(connection_)) {
        error_ = "PostgreSQL: " + probe.LastError();
        return;
    }
    std::string setting = probe.Scalar("SHOW standard_conforming_strings");
    ready_ = setting == "off";
    if (!ready_)
        error_ = "the role's sessions start with standard_conforming_strings " + setting;
}

StringsOffRole::~StringsOffRole() {
    TestOdbc admin;
    if (admin.Connect(EnvValue("KORVEL_PG_CONN"))) {
        // PostgreSQL refuses to drop a role that still owns objects, so tables it made in the
        // fixture's schema go first.
        admin.Exec("DROP OWNED BY " + role_);
        admin.Exec("DROP ROLE IF EXISTS " + role_);
    }
}

void DatabaseTest::SetUp() {
    // A skip returns from SetUp here and leaves db_ null; the test body does not run, and the
    // reset in TearDown does nothing.
    KORVEL_REQUIRE_DB(GetParam());
    db_ = std::make_unique<TestDatabase>(GetParam(), "t");
    ASSERT_TRUE(db_->Ready()) << db_->Error();
}

void DatabaseTest::TearDown() { db_.reset(); }

::testing::internal::ValueArray<TestDbKind, TestDbKind> KorvelDatabases() {
    return ::testing::Values(TestDbKind::Sqlite, TestDbKind::Postgres);
}

std::string KorvelDatabaseName(const ::testing::TestParamInfo<TestDbKind>& info) { return TestDbKindName(info.param); }
