// A database of the test run with the SQL layer set up on it as the shell does at start-up: the one
// environment, a start-up connection whose completed string every later connection reuses.
#pragma once

#include <cstring>
#include <memory>

#include "foundationglobals.h"
#include "odbc_direct.h"
#include "sqlstatement.h"
#include "test_db.h"

class SqlLayerTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        env_ = std::make_unique<TSQLEnvironment>();
        TSQLConnection start(env_.get());
        ASSERT_TRUE(start.DriverConnect(Db().ConnectionString().c_str(), 1) >= 0) << start.GetErrorMessage();
        SqlEnvironment = env_.get();
        DatabaseName[0] = '\0';
        ASSERT_TRUE(direct_.Connect(Db().ConnectionString())) << direct_.LastError();
    }
    void TearDown() override {
        SqlEnvironment = nullptr;
        env_.reset();
        DatabaseTest::TearDown();
    }
    bool Pg() { return GetParam() == TestDbKind::Postgres; }
    // Runs a statement on a connection of the product's kind; "" when it succeeded, else the message.
    std::string Run(const char* sql) {
        TSQLConnection c(SqlEnvironment, 1, DatabaseName);
        TSQLStatement s(&c);
        s.ExecDirect(sql);
        return s.Succeeded() || s.GetReturnCode() == 100 ? std::string() : std::string(s.GetErrorMessage());
    }
    std::unique_ptr<TSQLEnvironment> env_;
    TestOdbc direct_; // plain ODBC for set-up and cross-checks
};
