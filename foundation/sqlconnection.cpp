#include "sqlconnection.h"

#include <cctype>

#include <cstring>
#include <mutex>

#include "asciitext.h"
#include "foundationglobals.h"
#include "sqllazyfetch.h"
#include "sqlodbc.h"
#include "sqlstatement.h"

#ifdef _WIN32
#include <odbcinst.h>
#endif

namespace {
unsigned long contentionFailures = 0;
unsigned long SqlStatementsSentCounter = 0;
unsigned long SqlConnectsMadeCounter = 0;
} // namespace

void korvel::NoteStatementSent() {
    ++SqlStatementsSentCounter;
}

unsigned long korvel::SqlStatementsSent() {
    return SqlStatementsSentCounter;
}

unsigned long korvel::SqlConnectsMade() {
    return SqlConnectsMadeCounter;
}

bool korvel::IsContentionFailure(const char* sqlState, const char* message) {
    if (sqlState && (std::strcmp(sqlState, "40P01") == 0 || std::strcmp(sqlState, "40001") == 0))
        return true;
    // SQLite's driver reports a busy database with a general SQLSTATE and SQLite's own words.
    return message &&
           (std::strstr(message, "database is locked") || std::strstr(message, "database table is locked"));
}

unsigned long korvel::SqlContentionFailures() {
    return contentionFailures;
}

TSQLConnection* korvel::TakeDatabaseConnection() {
    if (SqlEnvironment && !TSQLConnection::SharedForTransaction())
        if (TSQLConnection* kept = SqlEnvironment->TakeIdleConnection(DatabaseName))
            return kept;
    return new TSQLConnection(SqlEnvironment, 1, DatabaseName);
}

void korvel::ReturnDatabaseConnection(TSQLConnection* connection) {
    if (!connection)
        return;
    if (connection->IsJoined() || !SqlEnvironment || connection->GetEnvironment() != SqlEnvironment) {
        delete connection;
        return;
    }
    SqlEnvironment->KeepIdleConnection(connection, DatabaseName);
}

// ---- TSQLHandle ----

// Keeps one diagnostic record read from the driver (either way of reading it) in the ANSI fields.
void TSQLHandle::KeepDiagnostic(const char16_t* state, int native, const char16_t* text) {
    NativeError = native;
    std::string narrow;
    SqlWideToAnsi(state, 5, &narrow);
    std::strncpy(SqlState, narrow.c_str(), SQL_STATE_SIZE - 1);
    SqlState[SQL_STATE_SIZE - 1] = '\0';
    size_t n = 0;
    while (n < SQL_MESSAGE_SIZE - 1 && text[n])
        ++n;
    SqlWideToAnsi(text, n, &narrow);
    std::strncpy(Message, narrow.c_str(), SQL_MESSAGE_SIZE - 1);
    Message[SQL_MESSAGE_SIZE - 1] = '\0';
}

int TSQLHandle::Record(int rc, int handleKind) {
    ReturnCode = rc;
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
        Message[0] = '\0';
        return rc;
    }
    SqlState[0] = '\0';
    Message[0] = '\0';
    NativeError = 0;
    const char* injected = nullptr;
    if (TakeInjectedDiagnostic(SqlState, &injected)) {
        std::strncpy(Message, injected, SQL_MESSAGE_SIZE - 1);
        Message[SQL_MESSAGE_SIZE - 1] = '\0';
        if (IsContentionFailure(SqlState, Message))
            ++contentionFailures;
        return rc;
    }
    if (!Handle)
        return rc;
    SQLWCHAR state[SQL_STATE_SIZE] = {};
    char16_t text[SQL_MESSAGE_SIZE] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLRETURN d = SQL_CLEANUP(SQLGetDiagRecW(static_cast<SQLSMALLINT>(handleKind), SqlH(Handle), 1, state,
                                             &native, SqlW(text), SQL_MESSAGE_SIZE, &length));
    if (d != SQL_SUCCESS && d != SQL_SUCCESS_WITH_INFO)
        return rc;
    KeepDiagnostic(reinterpret_cast<const char16_t*>(state), static_cast<int>(native), text);
    if (IsContentionFailure(SqlState, Message))
        ++contentionFailures;
    return rc;
}

int TSQLHandle::RecordError(const char* sqlState, const char* message) {
    ReturnCode = SQL_ERROR;
    NativeError = 0;
    std::strncpy(SqlState, sqlState, SQL_STATE_SIZE - 1);
    SqlState[SQL_STATE_SIZE - 1] = '\0';
    std::strncpy(Message, message, SQL_MESSAGE_SIZE - 1);
    Message[SQL_MESSAGE_SIZE - 1] = '\0';
    return SQL_ERROR;
}

void TSQLHandle::CopyDiagnostics(const TSQLHandle& from) {
    ReturnCode = from.ReturnCode;
    NativeError = from.NativeError;
    std::memcpy(SqlState, from.SqlState, sizeof SqlState);
    std::memcpy(Message, from.Message, sizeof Message);
}

// ---- TSQLEnvironment ----

int TSQLHandle::ReadErrorOldWay(int handleKind) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (handleKind == 0)
        env = SqlH(Handle);
    else if (handleKind == 1)
        dbc = SqlH(Handle);
    else
        stmt = SqlH(Handle);
    SQLWCHAR state[SQL_STATE_SIZE] = {};
    char16_t text[SQL_MESSAGE_SIZE] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQL_CALL(SQLErrorW(env, dbc, stmt, state, &native, SqlW(text), SQL_MESSAGE_SIZE, &length));
    SqlState[0] = '\0';
    Message[0] = '\0';
    NativeError = 0;
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        return rc;
    KeepDiagnostic(reinterpret_cast<const char16_t*>(state), static_cast<int>(native), text);
    return rc;
}

TSQLEnvironment::TSQLEnvironment() {
    Allocate();
}

// The program does not ask the driver manager to pool connections: the connections it keeps (the record
// layer's idle one, a report run's, a list's) already spare it the logins, and a pool only adds connections
// that expire unseen.
// NOTE(odbc-pool): unixODBC pools whenever its odbcinst.ini says "Pooling=Yes", whatever a program asks, and
// keeps each pooled connection with the environment handle it was made on; it closes an expired one inside
// a later connect.  When that environment had been freed meanwhile (an environment object gone, or reset
// at a new login), the close left the driver manager's lock held and the thread's next diagnostic read
// (SQLGetDiagRecW) waited for ever, under Wine with both drivers.  So every environment object of a module
// shares one ODBC environment handle, allocated once and never freed: the process's end frees it, and no
// pooled connection ever outlives its environment (foundation/tests/pooled runs these paths with the pool
// on).
namespace {
std::mutex SharedEnvironmentLock;
SQLHENV SharedEnvironment = SQL_NULL_HENV;
} // namespace

void TSQLEnvironment::Allocate() {
    std::lock_guard<std::mutex> hold(SharedEnvironmentLock);
    if (SharedEnvironment != SQL_NULL_HENV) {
        Handle = SharedEnvironment;
        Record(SQL_SUCCESS, SQL_HANDLE_KIND_ENV);
        return;
    }
    SQLHENV env = SQL_NULL_HENV;
    SQLRETURN rc = SQL_CALL(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env));
    Handle = env;
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO)
        rc = SQL_CALL(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                                    SQL_IS_INTEGER));
    Record(rc, SQL_HANDLE_KIND_ENV);
    // A handle whose version could not be set stays this object's (and fails its connects); the next
    // environment tries again.
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO)
        SharedEnvironment = env;
}

TSQLEnvironment::~TSQLEnvironment() {
    DropIdleConnection();
}

int TSQLEnvironment::Reset() {
    DropIdleConnection();
    Handle = nullptr;
    Dsn.clear();
    User.clear();
    Password.clear();
    ConnectionString.clear();
    Options = 0;
    Allocate();
    return ReturnCode;
}

std::string TSQLEnvironment::IdleKey(const char* database) const {
    return Dsn + '\n' + User + '\n' + Password + '\n' + ConnectionString + '\n' + std::to_string(Options) +
           '\n' + (database ? database : "");
}

void TSQLEnvironment::DropIdleConnection() {
    delete Idle;
    Idle = nullptr;
    IdleFor.clear();
}

TSQLConnection* TSQLEnvironment::TakeIdleConnection(const char* database) {
    if (Idle && IdleFor != IdleKey(database))
        DropIdleConnection();
    TSQLConnection* connection = Idle;
    Idle = nullptr;
    IdleFor.clear();
    return connection;
}

void TSQLEnvironment::KeepIdleConnection(TSQLConnection* connection, const char* database) {
    if (!connection)
        return;
    bool idle = connection->GetEnvironment() == this && connection->GetDialect() != TSqlDialect::Sqlite &&
                connection->IsReusable();
    if (!idle || Idle) {
        delete connection;
        return;
    }
    Idle = connection;
    IdleFor = IdleKey(database);
}

// ---- TSQLConnection ----

void TSQLConnection::Allocate() {
    if (!Environment) {
        // Before the shell has made the environment (or after it is gone) nothing can connect.
        RecordError("08003", "No database connection has been made");
        KeepFailure();
        return;
    }
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLRETURN rc = SQL_CALL(SQLAllocHandle(SQL_HANDLE_DBC, SqlH(Environment->Handle), &dbc));
    Handle = dbc;
    // The allocation's outcome belongs to the environment, whose handle the diagnostic is read from.
    Environment->Record(rc, SQL_HANDLE_KIND_ENV);
    ReturnCode = rc;
}

TSQLConnection::TSQLConnection(TSQLEnvironment* environment) : Environment(environment) {
    Allocate();
}

TSQLConnection::TSQLConnection(TSQLEnvironment* environment, int reconnect) : Environment(environment) {
    Allocate();
    if (reconnect == 1)
        Reconnect();
}

TSQLConnection* TSQLConnection::Shared = nullptr;

void TSQLConnection::ShareForTransaction(TSQLConnection* connection) {
    Shared = connection;
}

TSQLConnection::TSQLConnection(TSQLEnvironment* environment, int reconnect, const char* database)
    : Environment(environment) {
    if (Shared && Shared->Environment == environment && reconnect == 1) {
        Handle = Shared->Handle;
        Connected = Shared->Connected;
        Failed = Shared->Failed;
        FailedState = Shared->FailedState;
        FailedMessage = Shared->FailedMessage;
        Dialect = Shared->Dialect;
        DbmsName = Shared->DbmsName;
        CopyDiagnostics(*Shared);
        Joined = 1;
        return;
    }
    Allocate();
    if (reconnect == 1)
        Reconnect();
    if (database && *database && !Failed)
        SwitchDatabase(database);
}

void TSQLConnection::Reconnect() {
    if (!Environment)
        return;
    bool tried = false;
    if (!Environment->Dsn.empty()) {
        // The environment's own texts: Connect must not take them for a new login.
        std::string dsn = Environment->Dsn, user = Environment->User, password = Environment->Password;
        Connect(dsn.c_str(), user.c_str(), password.c_str(), Environment->Options);
        tried = true;
    }
    if (!Environment->ConnectionString.empty() && (!tried || !Succeeded())) {
        std::string completed = Environment->ConnectionString;
        DriverConnect(completed.c_str(), Environment->Options);
        tried = true;
    }
    if (!tried)
        RecordError("08003", "No database connection has been made");
    if (!Succeeded())
        KeepFailure();
}

void TSQLConnection::KeepFailure() {
    Failed = 1;
    FailedState = SqlState;
    FailedMessage = Message;
}

void TSQLConnection::SwitchDatabase(const char* database) {
    // The name is written as a delimited identifier, so a configured name cannot change the statement.
    std::string sql = "USE [";
    for (const char* p = database; *p; ++p)
        sql += *p == ']' ? std::string("]]") : std::string(1, *p);
    sql += "]";
    TSQLStatement statement(this);
    statement.ExecDirect(sql.c_str());
    if (!statement.Succeeded()) {
        CopyDiagnostics(statement);
        KeepFailure();
    }
}

int TSQLConnection::Reattach(TSQLEnvironment* environment) {
    if (!Joined) {
        if (Connected)
            Disconnect();
        if (Handle)
            SQL_CLEANUP(SQLFreeHandle(SQL_HANDLE_DBC, SqlH(Handle)));
    }
    Handle = nullptr;
    Joined = 0;
    Connected = 0;
    Failed = 0;
    AutoCommitOff = 0;
    FailedState.clear();
    FailedMessage.clear();
    Environment = environment;
    Allocate();
    return ReturnCode;
}

TSQLConnection::~TSQLConnection() {
    if (Joined)
        return; // the handle belongs to the transaction's own connection
    if (Connected) {
        if (AutoCommitOff) {
            // A pooled connection must go back as it came: nothing pending, autocommit on.
            // Autocommit on commits what is pending: only after the rollback went through.
            SQLRETURN rc = SQL_CLEANUP(SQLEndTran(SQL_HANDLE_DBC, SqlH(Handle), SQL_ROLLBACK));
            if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO)
                SQL_CLEANUP(SQLSetConnectAttrW(SqlH(Handle), SQL_ATTR_AUTOCOMMIT,
                                               reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                                               SQL_IS_UINTEGER));
        }
        Disconnect();
    }
    if (Handle)
        SQL_CLEANUP(SQLFreeHandle(SQL_HANDLE_DBC, SqlH(Handle)));
}

namespace {
// A text the driver tells about its connection (SQLGetInfo: SQL_DBMS_NAME, SQL_DRIVER_NAME), up to 127
// characters; false, with `out` emptied, when the driver does not say.
bool InfoText(void* connection, unsigned short info, std::string* out) {
    char16_t text[128] = {};
    SQLSMALLINT length = 0;
    SQLRETURN rc =
        SQL_CALL(SQLGetInfoW(SqlH(connection), info, text, sizeof text - sizeof(char16_t), &length));
    out->clear();
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        return false;
    size_t n = 0;
    while (n < 127 && text[n])
        ++n;
    SqlWideToAnsi(text, n, out);
    return true;
}
} // namespace

void TSQLConnection::LearnDbms() {
    if (!InfoText(Handle, SQL_DBMS_NAME, &DbmsName)) {
        Dialect = TSqlDialect::SqlServer;
        return;
    }
    Dialect = SqlDialectFromDbmsName(DbmsName.c_str());
    if (Dialect == TSqlDialect::Postgres)
        UseStandardStrings();
}

// NOTE(postgres-strings): every quoted literal the program writes (reports, VIEW's parameters, lookups,
// sequence numbers) doubles its quotes and nothing else, the SQL standard's reading.  A PostgreSQL server
// or role with standard_conforming_strings off takes a backslash in a literal as an escape, so a value
// such as \'; DROP TABLE x; -- would end the literal early and run the rest.  Every connection sets it on
// before its first statement; a connection that cannot is a failed one.  Run past the statement layer so
// that no statement observer or spy sees it.
void TSQLConnection::UseStandardStrings() {
    SQLHANDLE statement = nullptr;
    SQLRETURN rc = SQL_CALL(SQLAllocHandle(SQL_HANDLE_STMT, SqlH(Handle), &statement));
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        Record(rc, SQL_HANDLE_KIND_DBC);
        return;
    }
    std::u16string text;
    AnsiToSqlWide(std::string("SET standard_conforming_strings = on"), &text);
    rc = SQL_CALL(SQLExecDirectW(statement, SqlW(text), static_cast<SQLINTEGER>(text.size())));
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        char state[SQL_STATE_SIZE] = "";
        const char* injected = nullptr;
        if (TakeInjectedDiagnostic(state, &injected)) {
            RecordError(state, injected);
        } else {
            SQLWCHAR diagState[SQL_STATE_SIZE] = {};
            char16_t message[SQL_MESSAGE_SIZE] = {};
            SQLINTEGER native = 0;
            SQLSMALLINT length = 0;
            RecordError("HY000", "standard_conforming_strings could not be set on");
            SQLRETURN d = SQL_CLEANUP(SQLGetDiagRecW(SQL_HANDLE_STMT, statement, 1, diagState, &native,
                                                     SqlW(message), SQL_MESSAGE_SIZE, &length));
            if (d == SQL_SUCCESS || d == SQL_SUCCESS_WITH_INFO)
                KeepDiagnostic(reinterpret_cast<const char16_t*>(diagState), static_cast<int>(native),
                               message);
        }
    } else if (AutoCommitOff) {
        // Without autocommit the setting would go with a rollback of the transaction it opened.
        Record(SQL_CALL(SQLEndTran(SQL_HANDLE_DBC, SqlH(Handle), SQL_COMMIT)), SQL_HANDLE_KIND_DBC);
    }
    SQL_CLEANUP(SQLFreeHandle(SQL_HANDLE_STMT, statement));
}

int TSQLConnection::Connect(const char* dsn, const char* user, const char* password, int options) {
    if (!(options & 1))
        SQL_CALL(SQLSetConnectAttrW(SqlH(Handle), SQL_ATTR_AUTOCOMMIT,
                                    reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
    std::u16string d, u, p;
    AnsiToSqlWide(dsn, std::strlen(dsn), &d);
    AnsiToSqlWide(user, std::strlen(user), &u);
    AnsiToSqlWide(password, std::strlen(password), &p);
    ++SqlConnectsMadeCounter;
    SQLRETURN rc = SQL_CALL(SQLConnectW(SqlH(Handle), SqlW(d), static_cast<SQLSMALLINT>(d.size()), SqlW(u),
                                        static_cast<SQLSMALLINT>(u.size()), SqlW(p),
                                        static_cast<SQLSMALLINT>(p.size())));
    Record(rc, SQL_HANDLE_KIND_DBC);
    if (Environment && dsn != Environment->Dsn.c_str()) {
        Environment->Dsn = dsn;
        Environment->User = user;
        Environment->Password = password;
        Environment->Options = options;
    }
    AutoCommitOff = !(options & 1);
    Connected = 1;
    if (Environment)
        Environment->OpenCount++;
    if (Succeeded())
        LearnDbms();
    return ReturnCode;
}

namespace {
// 1 when the connection string has a DRIVER= or FILEDSN= attribute or a non-empty DSN= one.
bool NamesDriverOrSource(const std::string& text) {
    return ConnectionStringNames(text, "DRIVER") || ConnectionStringNames(text, "FILEDSN") ||
           !ConnectionStringValue(text, "DSN").empty();
}
} // namespace

namespace {
// The data source named by the connect being completed ("" for none).
std::string DataSourceOfConnect;

// Whether the data source of the connect being completed sets the keyword itself, as the ODBC installer
// reads the data source's definition.
bool DataSourceSetsKeyword(const char* keyword) {
    if (DataSourceOfConnect.empty())
        return false;
#ifdef _WIN32
    std::u16string section, key, file;
    AnsiToSqlWide(DataSourceOfConnect, &section);
    AnsiToSqlWide(std::string(keyword), &key);
    AnsiToSqlWide(std::string("ODBC.INI"), &file);
    wchar_t value[256] = {};
    int n = SQLGetPrivateProfileStringW(reinterpret_cast<LPCWSTR>(section.c_str()),
                                        reinterpret_cast<LPCWSTR>(key.c_str()), L"", value, 256,
                                        reinterpret_cast<LPCWSTR>(file.c_str()));
    return n > 0 && value[0] != L'\0';
#else
    (void)keyword;
    return false;
#endif
}
} // namespace

std::string TSQLConnection::DriverFileName() {
    std::string file;
    InfoText(Handle, SQL_DRIVER_NAME, &file);
    return file;
}

int TSQLConnection::DriverConnect(const char* connectionString, int options) {
    if (!(options & 1))
        SQL_CALL(SQLSetConnectAttrW(SqlH(Handle), SQL_ATTR_AUTOCOMMIT,
                                    reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER));
    std::u16string in;
    AnsiToSqlWide(connectionString, std::strlen(connectionString), &in);
    char16_t completed[2048] = {};
    SQLSMALLINT completedLength = 0;
#ifdef _WIN32
    SQLHWND parent = GetFocus();
#else
    SQLHWND parent = nullptr;
#endif
    ++SqlConnectsMadeCounter;
    SQLRETURN rc =
        SQL_CALL(SQLDriverConnectW(SqlH(Handle), parent, SqlW(in), static_cast<SQLSMALLINT>(in.size()),
                                   SqlW(completed), 2047, &completedLength, SQL_DRIVER_NOPROMPT));
    Record(rc, SQL_HANDLE_KIND_DBC);
    if (Succeeded() && Environment) {
        size_t n = 0;
        while (n < 2047 && completed[n])
            ++n;
        std::string narrow;
        SqlWideToAnsi(completed, n, &narrow);
        // A completed string that names neither a driver nor a data source cannot connect again (the
        // SQLite driver answers "DSN=;Database=..."): the given string is kept instead.
        std::string kept =
            narrow.empty() || !NamesDriverOrSource(narrow) ? std::string(connectionString) : narrow;
        // Every later connection of the environment reconnects with this string: it fetches lazily
        // whatever the data source says, unless the plant's string or data source sets it otherwise.
        DataSourceOfConnect = ConnectionStringValue(connectionString, "DSN");
        Environment->ConnectionString = AddLazyFetchSettings(
            kept, FetchDriverFromFileName(DriverFileName().c_str()), connectionString, DataSourceSetsKeyword);
        Environment->Options = options;
        LearnDbms();
    }
    Connected = 1;
    if (Environment)
        Environment->OpenCount++;
    return ReturnCode;
}

int TSQLConnection::IsDead() {
    if (!Handle || !Connected)
        return 1;
    SQLUINTEGER dead = SQL_CD_FALSE;
    SQLRETURN rc = SQL_CLEANUP(
        SQLGetConnectAttrW(SqlH(Handle), SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr));
    return (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) && dead == SQL_CD_TRUE ? 1 : 0;
}

int TSQLConnection::IsReusable() {
    return Connected && !Failed && !Joined && !AutoCommitOff && Succeeded() && !DbmsName.empty() && !IsDead();
}

int TSQLConnection::Answers() {
    if (!IsReusable())
        return 0;
    // Run past the statement layer, as the setting at connect is: the probe is no statement of the
    // program's, and no observer or spy sees it.  With the lazy fetch of psqlODBC (UseDeclareFetch) a
    // query runs through a declared cursor inside a transaction: on PostgreSQL the probe repeats the
    // setting every connection made at its start, a statement without a result.
    SQLHANDLE statement = nullptr;
    SQLRETURN rc = SQL_CALL(SQLAllocHandle(SQL_HANDLE_STMT, SqlH(Handle), &statement));
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        return 0;
    std::u16string text;
    AnsiToSqlWide(
        std::string(Dialect == TSqlDialect::Postgres ? "SET standard_conforming_strings = on" : "SELECT 1"),
        &text);
    rc = SQL_CALL(SQLExecDirectW(statement, SqlW(text), static_cast<SQLINTEGER>(text.size())));
    SQL_CLEANUP(SQLFreeHandle(SQL_HANDLE_STMT, statement));
    return (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) && !IsDead() ? 1 : 0;
}

int TSQLConnection::Disconnect() {
    if (Joined)
        return ReturnCode = 0;
    Record(SQL_CLEANUP(SQLDisconnect(SqlH(Handle))), SQL_HANDLE_KIND_DBC);
    Connected = 0;
    AutoCommitOff = 0;
    if (Environment)
        Environment->OpenCount--;
    return ReturnCode;
}

int TSQLConnection::Commit() {
    if (Joined)
        return ReturnCode = 0;
    if (SqlSpyOn)
        SqlSpyPrintf("Commit\n");
    ++SqlStatementsSentCounter;
    return Record(SQL_CALL(SQLEndTran(SQL_HANDLE_DBC, SqlH(Handle), SQL_COMMIT)), SQL_HANDLE_KIND_DBC);
}

int TSQLConnection::Rollback() {
    if (Joined)
        return ReturnCode = 0;
    if (SqlSpyOn)
        SqlSpyPrintf("Rollback\n");
    ++SqlStatementsSentCounter;
    return Record(SQL_CALL(SQLEndTran(SQL_HANDLE_DBC, SqlH(Handle), SQL_ROLLBACK)), SQL_HANDLE_KIND_DBC);
}

int TSQLConnection::StartTransaction() {
    if (Joined)
        return ReturnCode = 0;
    if (SqlSpyOn)
        SqlSpyPrintf("Start transaction\n");
    ++SqlStatementsSentCounter;
    return Record(SQL_CALL(SQLEndTran(SQL_HANDLE_DBC, SqlH(Handle), SQL_COMMIT)), SQL_HANDLE_KIND_DBC);
}

int TSQLConnection::SetAutoCommit(int on) {
    if (Joined)
        return ReturnCode = 0;
    SQLRETURN rc = SQL_CALL(SQLSetConnectAttrW(
        SqlH(Handle), SQL_ATTR_AUTOCOMMIT,
        reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
    Record(rc, SQL_HANDLE_KIND_DBC);
    if (Succeeded())
        AutoCommitOff = on ? 0 : 1;
    return ReturnCode;
}
