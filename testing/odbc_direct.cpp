/*
 * Gives tests a direct ODBC connection with text converted to and from wide characters at the
 * driver boundary. Connect creates the environment and connection handles when they are missing;
 * Query then uses a statement handle of its own for each call and frees it before returning, and
 * Exec and Scalar are built on Query. When a connect or a statement fails, the reason is kept in
 * error_ for LastError.
 */
#include "odbc_direct.h"

#include "sqlencoding.h"

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters are UTF-16 units");

// The product's own conversion, so tests exchange text with drivers exactly as the program does.
std::u16string AnsiToWide(const std::string& text) {
    std::u16string out;
    AnsiToSqlWide(text, &out);
    return out;
}

std::string WideToAnsi(const std::u16string& text) {
    std::string out;
    SqlWideToAnsi(text.data(), text.size(), &out);
    return out;
}

// Points into the string's own buffer, so the string must outlive the ODBC call. The cast relies
// on the size assertion above.
static SQLWCHAR* W(std::u16string& s) { return reinterpret_cast<SQLWCHAR*>(s.data()); }

std::string TestOdbc::Diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    // Five characters of SQLSTATE and the terminator.
    SQLWCHAR state[6] = {};
    SQLWCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, state, &native, message, 1024, &len))) return "no diagnostic";
    std::u16string s(reinterpret_cast<char16_t*>(state), 5);
    std::u16string m(reinterpret_cast<char16_t*>(message));
    return WideToAnsi(s) + ": " + WideToAnsi(m);
}

// ODBC needs this order: disconnect, free the connection, then free the environment it was
// allocated from.
TestOdbc::~TestOdbc() {
    if (dbc_ != SQL_NULL_HDBC) {
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    }
    if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

bool TestOdbc::Connect(const std::string& connectionString) {
    if (env_ == SQL_NULL_HENV) {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        // The version must be set before a connection handle can be allocated from the
        // environment.
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    if (dbc_ == SQL_NULL_HDBC) SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    std::u16string cs = AnsiToWide(connectionString);
    SQLWCHAR out[1024];
    SQLSMALLINT outLen = 0;
    // Without prompting, an incomplete connection string fails instead of opening a driver dialog
    // that would block the test.
    SQLRETURN rc = SQLDriverConnectW(dbc_, nullptr, W(cs), static_cast<SQLSMALLINT>(cs.size()), out, 1024, &outLen,
                                     SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        error_ = Diagnostic(SQL_HANDLE_DBC, dbc_);
        return false;
    }
    return true;
}

bool TestOdbc::Exec(const std::string& sql) { return Query(sql, nullptr); }

bool TestOdbc::Query(const std::string& sql, std::vector<std::vector<std::string>>* rows) {
    SQLHSTMT st = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st))) {
        error_ = "cannot allocate a statement (not connected?)";
        return false;
    }
    std::u16string text = AnsiToWide(sql);
    SQLRETURN rc = SQLExecDirectW(st, W(text), static_cast<SQLINTEGER>(text.size()));
    // An UPDATE or DELETE that touches no row may return SQL_NO_DATA, which is not a failure.
    bool ok = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
    if (!ok) error_ = Diagnostic(SQL_HANDLE_STMT, st);
    if (ok && rows) {
        rows->clear();
        SQLSMALLINT cols = 0;
        SQLNumResultCols(st, &cols);
        while (cols > 0 && SQL_SUCCEEDED(SQLFetch(st))) {
            std::vector<std::string> row;
            for (SQLSMALLINT c = 1; c <= cols; ++c) {
                std::u16string value;
                SQLWCHAR buf[512];
                SQLLEN ind = 0;
                bool isNull = false;
                // Long values come in pieces of up to 511 characters plus a terminator. A value of
                // 1200 arrives as 511, 511 and 178; only the last piece returns SQL_SUCCESS.
                for (;;) {
                    SQLRETURN g = SQLGetData(st, static_cast<SQLUSMALLINT>(c), SQL_C_WCHAR, buf, sizeof(buf), &ind);
                    if (g == SQL_NO_DATA) break;
                    if (!SQL_SUCCEEDED(g)) break;
                    if (ind == SQL_NULL_DATA) {
                        isNull = true;
                        break;
                    }
                    value += reinterpret_cast<char16_t*>(buf);
                    if (g == SQL_SUCCESS) break;
                }
                row.push_back(isNull ? std::string("<NULL>") : WideToAnsi(value));
            }
            rows->push_back(std::move(row));
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return ok;
}

std::string TestOdbc::Scalar(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    // A failed query also gives "", so a caller that must tell failure from an empty value uses
    // Query.
    if (!Query(sql, &rows) || rows.empty() || rows[0].empty()) return {};
    return rows[0][0];
}
