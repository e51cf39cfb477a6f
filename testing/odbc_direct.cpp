#include "odbc_direct.h"

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters are UTF-16 units");

std::u16string AnsiToWide(const std::string& text) {
#ifdef _WIN32
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<wchar_t*>(out.data()), n);
    return out;
#else
    std::u16string out;
    for (unsigned char c : text) out += static_cast<char16_t>(c);
    return out;
#endif
}

std::string WideToAnsi(const std::u16string& text) {
#ifdef _WIN32
    if (text.empty()) return {};
    const wchar_t* w = reinterpret_cast<const wchar_t*>(text.data());
    int n = WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
#else
    std::string out;
    for (char16_t c : text) out += c < 256 ? static_cast<char>(c) : '?';
    return out;
#endif
}

static SQLWCHAR* W(std::u16string& s) { return reinterpret_cast<SQLWCHAR*>(s.data()); }

std::string TestOdbc::Diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    SQLWCHAR state[6] = {};
    SQLWCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, state, &native, message, 1024, &len))) return "no diagnostic";
    std::u16string s(reinterpret_cast<char16_t*>(state), 5);
    std::u16string m(reinterpret_cast<char16_t*>(message));
    return WideToAnsi(s) + ": " + WideToAnsi(m);
}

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
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    if (dbc_ == SQL_NULL_HDBC) SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    std::u16string cs = AnsiToWide(connectionString);
    SQLWCHAR out[1024];
    SQLSMALLINT outLen = 0;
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
    if (!Query(sql, &rows) || rows.empty() || rows[0].empty()) return {};
    return rows[0][0];
}
