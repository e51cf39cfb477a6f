// The record layer against a real database: the test model "records" loaded, the SQL layer set up as the
// shell does at start-up, the model's tables created, and the statement spy readable.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "odbc_direct.h"
// windows.h names a function GetMessage, which would rename the error status's getter.
#undef GetMessage
#include "sqlconnection.h"
#include "test_db.h"

class RecordDbTest : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    bool Pg() const { return GetParam() == TestDbKind::Postgres; }

    // Rows of a query through plain ODBC, each row's columns joined by "|" (NULL as "<NULL>").
    std::vector<std::string> Rows(const std::string& sql);
    void Exec(const std::string& sql);

    // The statements the product prepared since the last call (the spy's "Preparing: " lines).
    std::vector<std::string> Prepared();
    // The prepared statements that begin with `prefix`.
    std::vector<std::string> PreparedStarting(const char* prefix);

    // Whether the derived sums are computed by the expression language; when they are not (the
    // aggregate functions are not built yet), TOTAL and ORDERED are computed by the stand-in "0 + 1" so
    // that the refresh of parent rows can still be watched.
    static bool SumsAvailable();

    std::unique_ptr<TSQLEnvironment> env_;
    TestOdbc direct_;
    std::string spyFolder_;
    std::string oldFolder_;
};

// Runs `body` with the wanted size of the shared row cache.
void UseRowCache(int size);
