// A test database with the SQL layer set up as the start-up leaves it (the one environment, the start-up
// connection's string reused by every later connection), a scratch folder as the working folder, and a
// model loaded from a model text.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "appglobals.h"
#include "shell_fixture.h"
#include "sqlstatement.h"
#include "test_db.h"
#include "test_env.h"

class ShellDbTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KORVEL_REQUIRE_DB(GetParam());
        ASSERT_TRUE(Db().Ready()) << Db().Error();
        env_ = std::make_unique<TSQLEnvironment>();
        TSQLConnection start(env_.get());
        ASSERT_GE(start.DriverConnect(Db().ConnectionString().c_str(), 1), 0) << start.GetErrorMessage();
        SqlEnvironment = env_.get();
        DatabaseName[0] = '\0';
        folder_ = MakeTestDir("data");
        GetCurrentDirectoryA(sizeof previous_, previous_);
        SetCurrentDirectoryA(folder_.c_str());
    }
    void TearDown() override {
        if (previous_[0])
            SetCurrentDirectoryA(previous_);
        SqlEnvironment = nullptr;
        env_.reset();
        DatabaseTest::TearDown();
    }
    // Runs a statement on a connection of the program's kind; fails the test when it fails.
    void Exec(const std::string& sql) {
        TSQLConnection c(SqlEnvironment, 1, DatabaseName);
        TSQLStatement s(&c);
        ASSERT_GE(s.ExecDirect(sql.c_str()), 0) << sql << ": " << s.GetErrorMessage();
    }
    // Every row of a query as its values joined by "|" ("<null>" for NULL).
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        TSQLConnection c(SqlEnvironment, 1, DatabaseName);
        TSQLStatement s(&c);
        EXPECT_GE(s.ExecDirect(sql.c_str()), 0) << sql << ": " << s.GetErrorMessage();
        int n = s.NumResultCols();
        while (s.Fetch() == 0) {
            std::string row;
            for (int i = 0; i < n; ++i) {
                int length = 0;
                const char* v = s.ColumnText(i, &length);
                row += (i ? "|" : "") + (length == SQL_VALUE_NULL ? std::string("<null>") : std::string(v));
            }
            rows.push_back(row);
        }
        return rows;
    }
    bool Pg() const { return GetParam() == TestDbKind::Postgres; }

    std::unique_ptr<TSQLEnvironment> env_;
    std::string folder_;
    char previous_[MAX_PATH] = "";
};
