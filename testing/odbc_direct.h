// Plain ODBC for test set-up and cross-checks, independent of the product's SQL layer.  Text goes to
// and from the driver as wide characters, converted from the ANSI code page (Windows-1252).
#pragma once

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

std::u16string AnsiToWide(const std::string& text);
std::string WideToAnsi(const std::u16string& text);

class TestOdbc {
public:
    TestOdbc() = default;
    ~TestOdbc();
    TestOdbc(const TestOdbc&) = delete;
    TestOdbc& operator=(const TestOdbc&) = delete;

    bool Connect(const std::string& connectionString);
    bool Exec(const std::string& sql);
    // All rows of a query, each column as text; NULL reads as "<NULL>".
    bool Query(const std::string& sql, std::vector<std::vector<std::string>>* rows);
    // The one value of a one-row, one-column query ("" when there is no row).
    std::string Scalar(const std::string& sql);
    const std::string& LastError() const { return error_; }
    SQLHDBC Dbc() const { return dbc_; }
    // Diagnostic text of a handle, "SQLSTATE: message".
    static std::string Diagnostic(SQLSMALLINT type, SQLHANDLE handle);

private:
    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    std::string error_;
};
