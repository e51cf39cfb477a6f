#include "sqlstatement.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "asciitext.h"
#include "foundationglobals.h"
#include "heapstr.h"
#include "sqlodbc.h"
#include "sqlscan.h"
#include "sqlwait.h"

static_assert(sizeof(intptr_t) == sizeof(SQLLEN), "the parameter indicator is the driver's SQLLEN");

int SqlDisplaySize(int sqlType, int precision, int scale) {
    switch (sqlType) {
    case SqlTypeChar:
    case SqlTypeVarchar:
        return precision;
    case SqlTypeNumeric:
    case SqlTypeDecimal:
        return precision + 2 + (scale != 0 ? 1 : 0);
    case SqlTypeInteger:
        return 11;
    case SqlTypeSmallInt:
        return 6;
    case SqlTypeFloat:
    case SqlTypeDouble:
        return 22;
    case SqlTypeReal:
        return 13;
    case SqlTypeDate:
        return 10;
    case SqlTypeTime:
        return 8;
    case SqlTypeTimestamp:
        return scale == 0 ? 19 : 20 + scale;
    case SqlTypeBit:
        return 1;
    case SqlTypeTinyInt:
        return 4;
    default:
        return -1;
    }
}

TSQLStatement::TSQLStatement(TSQLConnection* connection) : Connection(connection) {
    SQLHSTMT h = SQL_NULL_HSTMT;
    ReturnCode = SQL_CALL(SQLAllocHandle(SQL_HANDLE_STMT, SqlH(connection->Handle), &h));
    Handle = h;
    if (ReturnCode != SQL_SUCCESS && ReturnCode != SQL_SUCCESS_WITH_INFO)
        Handle = nullptr;
    Wide.resize(256);
}

int TSQLStatement::Reattach(TSQLConnection* connection) {
    ReleaseRowSet();
    BoundArray = nullptr;
    ReleaseColumns();
    delete Params;
    Params = nullptr;
    LastParam = nullptr;
    if (Handle)
        SQL_CLEANUP(SQLFreeHandle(SQL_HANDLE_STMT, SqlH(Handle)));
    Connection = connection;
    SQLHSTMT h = SQL_NULL_HSTMT;
    ReturnCode = SQL_CALL(SQLAllocHandle(SQL_HANDLE_STMT, SqlH(connection->Handle), &h));
    Handle = h;
    if (ReturnCode != SQL_SUCCESS && ReturnCode != SQL_SUCCESS_WITH_INFO)
        Handle = nullptr;
    return ReturnCode;
}

TSQLStatement::~TSQLStatement() {
    ReleaseColumns();
    if (Handle)
        SQL_CLEANUP(SQLFreeHandle(SQL_HANDLE_STMT, SqlH(Handle)));
    delete Params;
}

// A connection whose connect or database switch failed lends its diagnostic to every statement, so
// the operation fails with the reason instead of running elsewhere or reporting a bare handle error.
bool TSQLStatement::ConnectionFailed() {
    if (Connection->Failed) {
        RecordError(Connection->FailedState.c_str(), Connection->FailedMessage.c_str());
        return true;
    }
    if (!Handle) {
        RecordError("08003", "The connection is not open");
        return true;
    }
    return false;
}

namespace {
SqlStatementObserverFn statementObserver = nullptr;
SqlWaitFn sqlWait = nullptr;
}

SqlStatementObserverFn SetSqlStatementObserver(SqlStatementObserverFn observer) {
    SqlStatementObserverFn previous = statementObserver;
    statementObserver = observer;
    return previous;
}

SqlWaitFn korvel::SetSqlWait(SqlWaitFn wait) {
    SqlWaitFn previous = sqlWait;
    sqlWait = wait;
    return previous;
}

int TSQLStatement::RunTranslated(const char* text, bool direct) {
    if (statementObserver)
        statementObserver(text);
    PreparedNothing = false;
    if (ConnectionFailed())
        return ReturnCode;
    ReleaseRowSet();
    BoundArray = nullptr;
    size_t length = std::strlen(text);
    const char* sql = text;
    if (Connection->Dialect != TSqlDialect::SqlServer) {
        long wait = WaitForDelayMilliseconds(text, length);
        if (wait >= 0 && (sqlWait || Connection->Dialect == TSqlDialect::Sqlite)) {
            if (sqlWait)
                sqlWait(wait);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            PreparedNothing = !direct;
            ReleaseColumns();
            return Record(SQL_SUCCESS);
        }
        if (!TranslateSql(Connection->Dialect, text, length, &Translated)) {
            // Nothing to do on this database: done, with no result columns.
            PreparedNothing = !direct;
            ReleaseColumns();
            return Record(SQL_SUCCESS);
        }
        sql = Translated.c_str();
        length = Translated.size();
    }
    // Checked on the text as it will be sent, read as its system reads it.
    if (OneStatement && SqlStatementCount(Connection->Dialect, sql, length) > 1) {
        ReleaseColumns();
        return RecordError("42000", "The text holds more than one statement; none of it was run");
    }
    std::u16string wide;
    AnsiToSqlWide(sql, length, &wide);
    if (direct)
        NoteStatementSent();
    SQLRETURN rc =
        direct ? SQL_CALL(SQLExecDirectW(SqlH(Handle), SqlW(wide), static_cast<SQLINTEGER>(wide.size())))
               : SQL_CALL(SQLPrepareW(SqlH(Handle), SqlW(wide), static_cast<SQLINTEGER>(wide.size())));
    Record(rc);
    if (direct && (Succeeded() || rc == SQL_NO_DATA))
        DescribeColumns();
    return ReturnCode;
}

int TSQLStatement::Prepare(const char* text) {
    if (SqlSpyOn)
        SqlSpyPrintf("Preparing: %s\n", text);
    return RunTranslated(text, false);
}

int TSQLStatement::ExecDirect(const char* text) {
    return RunTranslated(text, true);
}

int TSQLStatement::Execute() {
    if (ConnectionFailed())
        return ReturnCode;
    int marker = 0;
    for (TSQLParam* p = Params; p; p = p->Next, ++marker)
        if (!p->BindError.empty())
            return RecordError(p->BindState.c_str(), p->BindError.c_str());
    ReleaseRowSet();
    if (PreparedNothing) {
        ReleaseColumns();
        return Record(SQL_SUCCESS);
    }
    NoteStatementSent();
    SQLRETURN rc = SQL_CALL(SQLExecute(SqlH(Handle)));
    Record(rc);
    if (Succeeded() || rc == SQL_NO_DATA)
        DescribeColumns();
    return ReturnCode;
}

void TSQLStatement::ReleaseColumns() {
    CachedColumn = -1;
    while (Columns) {
        TSQLColumn* next = Columns->Next;
        delete Columns;
        Columns = next;
    }
    ColumnCount = 0;
}

void TSQLStatement::DescribeColumns() {
    ReleaseColumns();
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQL_CALL(SQLNumResultCols(SqlH(Handle), &count))))
        return;
    TSQLColumn** tail = &Columns;
    std::u16string name(128, u'\0');
    for (SQLSMALLINT c = 1; c <= count; ++c) {
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLRETURN rc;
        for (;;) {
            rc = SQL_CALL(SQLDescribeColW(SqlH(Handle), static_cast<SQLUSMALLINT>(c), SqlW(name),
                                          static_cast<SQLSMALLINT>(name.size()), &nameLength, &type, &size,
                                          &digits, &nullable));
            // A name longer than the buffer is read again whole.
            if (rc == SQL_SUCCESS_WITH_INFO && static_cast<size_t>(nameLength) >= name.size()) {
                name.resize(static_cast<size_t>(nameLength) + 1);
                continue;
            }
            break;
        }
        auto* column = new TSQLColumn{nullptr, std::string(), 0, 0, 0, 0};
        if (SQL_SUCCEEDED(rc)) {
            size_t n = 0;
            while (n < name.size() && name[n])
                ++n;
            SqlWideToAnsi(name.data(), n, &column->Name);
            column->SqlType = type;
            column->ColumnSize = static_cast<int>(size);
            column->DecimalDigits = digits;
            column->Nullable = nullable;
        }
        *tail = column;
        tail = &column->Next;
        ++ColumnCount;
    }
}

int TSQLStatement::NumResultCols() {
    SQLSMALLINT count = 0;
    Record(SQL_CALL(SQLNumResultCols(SqlH(Handle), &count)));
    return Succeeded() ? count : 0;
}

static const TSQLColumn* ColumnAt(const TSQLColumn* list, int column) {
    for (int i = 0; list && i < column; ++i)
        list = list->Next;
    return column >= 0 ? list : nullptr;
}

int TSQLStatement::ColumnName(int column, char* buffer, int size) {
    if (size <= 0)
        return ReturnCode;
    buffer[0] = '\0';
    char16_t name[256] = {};
    SQLSMALLINT length = 0;
    Record(SQL_CALL(SQLColAttributeW(SqlH(Handle), static_cast<SQLUSMALLINT>(column + 1), SQL_DESC_NAME, name,
                                     sizeof name - sizeof(char16_t), &length, nullptr)));
    if (!Succeeded())
        return ReturnCode;
    const TSQLColumn* described = ColumnAt(Columns, column);
    if (described && static_cast<size_t>(length) / sizeof(char16_t) >= 255) {
        Ansi = described->Name; // the whole name, as described at execution
    } else {
        size_t n = 0;
        while (n < 255 && name[n])
            ++n;
        SqlWideToAnsi(name, n, &Ansi);
    }
    size_t copy = Ansi.size() < static_cast<size_t>(size - 1) ? Ansi.size() : static_cast<size_t>(size - 1);
    std::memcpy(buffer, Ansi.data(), copy);
    buffer[copy] = '\0';
    return ReturnCode;
}

int TSQLStatement::ColumnType(int column) {
    const TSQLColumn* c = ColumnAt(Columns, column);
    return c ? c->SqlType : 0;
}
int TSQLStatement::ColumnPrecision(int column) {
    const TSQLColumn* c = ColumnAt(Columns, column);
    return c ? c->ColumnSize : 0;
}
int TSQLStatement::ColumnScale(int column) {
    const TSQLColumn* c = ColumnAt(Columns, column);
    return c ? c->DecimalDigits : 0;
}
int TSQLStatement::ColumnNullable(int column) {
    const TSQLColumn* c = ColumnAt(Columns, column);
    return c ? c->Nullable : 0;
}

int TSQLStatement::ColumnIndex(const char* name) {
    int i = 0;
    for (const TSQLColumn* c = Columns; c; c = c->Next, ++i)
        if (SameNoCase(std::string_view(c->Name), std::string_view(name)))
            return i;
    return ColumnCount;
}

int TSQLStatement::Fetch() {
    CachedColumn = -1;
    if (!RowReads)
        return Record(SQL_CALL(SQLFetch(SqlH(Handle))));
    DriverTexts.clear();
    if (RowAt + 1 < RowSetFetched) {
        ++RowAt;
        return Record(SQL_SUCCESS);
    }
    RowAt = 0;
    PositionedAt = 0;
    int rc = FetchRowSet();
    if (rc == SQL_SUCCESS_WITH_INFO && RowSetFetched > 0)
        // A value cut to its buffer warns for the whole block; the getters read such a value whole, so
        // the row is as plain a row as without the buffers.
        return Record(SQL_SUCCESS);
    if (rc == SQL_SUCCESS && RowSetFetched == 0)
        return Record(SQL_NO_DATA);
    return rc;
}

bool TSQLStatement::PositionRowRead() {
    if (!RowReads || RowSetFetched <= 1 || PositionedAt == RowAt + 1)
        return true;
    Record(SQL_CALL(
        SQLSetPos(SqlH(Handle), static_cast<SQLSETPOSIROW>(RowAt + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)));
    if (!Succeeded())
        return false;
    PositionedAt = RowAt + 1;
    return true;
}

int TSQLStatement::ReadWide(int column) {
    size_t have = 0;
    for (;;) {
        SQLLEN indicator = 0;
        size_t room = Wide.size() - have;
        SQLRETURN rc =
            SQL_CALL(SQLGetData(SqlH(Handle), static_cast<SQLUSMALLINT>(column + 1), SQL_C_WCHAR, &Wide[have],
                                static_cast<SQLLEN>(room * sizeof(char16_t)), &indicator));
        Record(rc);
        if (rc == SQL_NO_DATA && have > 0) {
            ReturnCode = SQL_SUCCESS;
            return static_cast<int>(have);
        }
        if (!Succeeded())
            return SQL_VALUE_FAILED;
        if (indicator == SQL_NULL_DATA)
            return SQL_VALUE_NULL;
        bool truncated =
            rc == SQL_SUCCESS_WITH_INFO &&
            (indicator == SQL_NO_TOTAL || static_cast<size_t>(indicator) / sizeof(char16_t) >= room);
        if (!truncated)
            return static_cast<int>(have + static_cast<size_t>(indicator) / sizeof(char16_t));
        // The driver filled the room less the terminator; read the rest after it.
        have += room - 1;
        size_t more = indicator == SQL_NO_TOTAL
                          ? Wide.size()
                          : static_cast<size_t>(indicator) / sizeof(char16_t) - (room - 1) + 1;
        Wide.resize(have + more);
    }
}

int TSQLStatement::ReadWideAnsi(int column) {
    // ODBC hands a column's data out once per row; a second read of the same column is served from
    // the first.
    if (column == CachedColumn)
        return CachedLength;
    if (RowReads) {
        Ansi.clear();
        int served = AppendRowSetText(static_cast<int>(RowAt), column, &Ansi);
        if (served >= SQL_VALUE_NULL) {
            CachedColumn = column;
            CachedLength = served;
            return served;
        }
        // Cut to its buffer, bytes of the driver's encoding, or no such column: the driver's own read
        // gives the value, or the failure, that a read without the buffers gives.
        for (const auto& [read, text] : DriverTexts)
            if (read == column) {
                Ansi = text;
                CachedColumn = column;
                CachedLength = static_cast<int>(Ansi.size());
                return CachedLength;
            }
        if (!PositionRowRead()) {
            CachedColumn = -1;
            return SQL_VALUE_FAILED;
        }
    }
    int length = ReadWide(column);
    CachedColumn = length >= SQL_VALUE_NULL ? column : -1;
    CachedLength = length;
    if (length < 0) {
        Ansi.clear();
        return length;
    }
    SqlWideToAnsi(Wide.data(), static_cast<size_t>(length), &Ansi);
    if (RowReads)
        DriverTexts.emplace_back(column, Ansi);
    return static_cast<int>(Ansi.size());
}

int TSQLStatement::GetText(int column, char* buffer, int size) {
    if (size > 0)
        buffer[0] = '\0';
    int length = ReadWideAnsi(column);
    if (length <= 0 || size <= 0)
        return length;
    size_t copy = static_cast<size_t>(length) < static_cast<size_t>(size - 1) ? static_cast<size_t>(length)
                                                                              : static_cast<size_t>(size - 1);
    std::memcpy(buffer, Ansi.data(), copy);
    buffer[copy] = '\0';
    return length;
}

const char* TSQLStatement::ColumnText(int column, int* length) {
    int n = ReadWideAnsi(column);
    if (n <= 0) {
        *length = n;
        return "";
    }
    *length = static_cast<int>(Ansi.size());
    return Ansi.c_str();
}

int TSQLStatement::GetTextByName(const char* name, char* buffer, int size) {
    return GetText(ColumnIndex(name), buffer, size);
}

int TSQLStatement::GetStringByName(const char* name, char** heapString) {
    int length = ReadWideAnsi(ColumnIndex(name));
    AssignString(heapString, length > 0 ? Ansi.c_str() : "");
    return length;
}

template <typename T> T TSQLStatement::GetFixed(int column, short cType) {
    T value = 0;
    SQLLEN indicator = 0;
    if (!PositionRowRead())
        return 0;
    Record(SQL_CALL(
        SQLGetData(SqlH(Handle), static_cast<SQLUSMALLINT>(column + 1), cType, &value, 0, &indicator)));
    return Succeeded() && indicator != SQL_NULL_DATA ? value : 0;
}

short TSQLStatement::GetShort(int column) {
    return GetFixed<SQLSMALLINT>(column, SQL_C_SSHORT);
}
short TSQLStatement::GetShortByName(const char* name) {
    return GetShort(ColumnIndex(name));
}

int TSQLStatement::GetLong(int column) {
    return static_cast<int>(GetFixed<SQLINTEGER>(column, SQL_C_SLONG));
}
int TSQLStatement::GetLongByName(const char* name) {
    return GetLong(ColumnIndex(name));
}

double TSQLStatement::GetDouble(int column) {
    return GetFixed<SQLDOUBLE>(column, SQL_C_DOUBLE);
}
double TSQLStatement::GetDoubleByName(const char* name) {
    return GetDouble(ColumnIndex(name));
}

int TSQLStatement::RowCount() {
    SQLLEN rows = 0;
    Record(SQL_CALL(SQLRowCount(SqlH(Handle), &rows)));
    return Succeeded() ? static_cast<int>(rows) : 0;
}

int TSQLStatement::CloseCursor() {
    CachedColumn = -1;
    if (!Handle)
        return SQL_INVALID_HANDLE;
    ReleaseRowSet();
    return SQL_CLEANUP(SQLFreeStmt(SqlH(Handle), SQL_CLOSE));
}

int TSQLStatement::ResetParams() {
    if (Handle)
        Record(SQL_CLEANUP(SQLFreeStmt(SqlH(Handle), SQL_RESET_PARAMS)));
    delete Params;
    Params = nullptr;
    LastParam = nullptr;
    BoundArray = nullptr;
    return ReturnCode;
}

static_assert(sizeof(size_t) == sizeof(SQLULEN), "the rows-fetched count is the driver's SQLULEN");

namespace {
constexpr size_t ROWSET_BYTES = 2u << 20; // the block's buffers together
constexpr size_t ROWSET_MAX_CHARS = 8191; // room for a value, as the single reads have
} // namespace

int TSQLStatement::BindRowSet(int rows, bool textAsBytes) {
    ReleaseRowSet();
    if (ConnectionFailed())
        return ReturnCode;
    if (rows < 1 || ColumnCount == 0)
        return RecordError("HY024", "A block fetch needs rows and result columns");
    // Each value gets the room its described size needs; numbers, dates and columns of no known size get
    // enough for their text forms, whatever the system makes of them.
    size_t rowBytes = 0;
    for (const TSQLColumn* c = Columns; c; c = c->Next) {
        TRowSetColumn column;
        int display = SqlDisplaySize(c->SqlType, c->ColumnSize, c->DecimalDigits);
        bool text = c->SqlType == SqlTypeChar || c->SqlType == SqlTypeVarchar || c->SqlType == SQL_WCHAR ||
                    c->SqlType == SQL_WVARCHAR;
        column.Narrow = textAsBytes || (display > 0 && !text);
        size_t chars = text ? static_cast<size_t>(c->ColumnSize > 0 ? c->ColumnSize : 255)
                            : static_cast<size_t>(display > 32 ? display : 32);
        if (c->ColumnSize > static_cast<int>(chars) && c->SqlType != SqlTypeChar && c->SqlType != SqlTypeVarchar)
            chars = static_cast<size_t>(c->ColumnSize);
        if (chars > ROWSET_MAX_CHARS)
            chars = ROWSET_MAX_CHARS;
        column.Width = chars + 1;
        rowBytes += column.Width * sizeof(char16_t) + sizeof(intptr_t);
        RowSet.push_back(std::move(column));
    }
    size_t fit = ROWSET_BYTES / rowBytes;
    size_t count = fit < static_cast<size_t>(rows) ? (fit ? fit : 1) : static_cast<size_t>(rows);
    SQLRETURN rc = SQL_CALL(
        SQLSetStmtAttr(SqlH(Handle), SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(count), 0));
    SQLULEN taken = 0;
    if (SQL_SUCCEEDED(rc) &&
        !(SQL_SUCCEEDED(SQLGetStmtAttr(SqlH(Handle), SQL_ATTR_ROW_ARRAY_SIZE, &taken, 0, nullptr)) &&
          taken == count)) {
        ReleaseRowSet();
        return RecordError("HYC00", "The driver does not fetch blocks of rows");
    }
    if (SQL_SUCCEEDED(rc))
        rc = SQL_CALL(SQLSetStmtAttr(SqlH(Handle), SQL_ATTR_ROWS_FETCHED_PTR, &RowSetFetched, 0));
    SQLUSMALLINT column = 1;
    for (TRowSetColumn& c : RowSet) {
        if (!SQL_SUCCEEDED(rc))
            break;
        c.Data.resize(count * c.Width);
        c.Indicator.resize(count);
        rc = SQL_CALL(SQLBindCol(SqlH(Handle), column++, c.Narrow ? SQL_C_CHAR : SQL_C_WCHAR, c.Data.data(),
                                 static_cast<SQLLEN>(c.Width * (c.Narrow ? 1 : sizeof(char16_t))),
                                 reinterpret_cast<SQLLEN*>(c.Indicator.data())));
    }
    Record(rc);
    if (!Succeeded()) {
        std::string state = SqlState, message = Message;
        ReleaseRowSet();
        RecordError(state.c_str(), message.c_str());
    }
    return ReturnCode;
}

int TSQLStatement::FetchRowSet() {
    RowSetFetched = 0;
    if (RowSet.empty())
        return RecordError("HY010", "No block fetch is bound");
    return Record(SQL_CALL(SQLFetch(SqlH(Handle))));
}

int TSQLStatement::ReadRowsInBlocks(int rows, bool textAsBytes) {
    SQLUINTEGER extensions = 0;
    if (Handle && Connection && Connection->Handle)
        SQL_CLEANUP(SQLGetInfoW(SqlH(Connection->Handle), SQL_GETDATA_EXTENSIONS, &extensions,
                                sizeof extensions, nullptr));
    if (!(extensions & SQL_GD_BOUND) || ColumnCount == 0 || rows < 1 || !Succeeded())
        return 0;
    if (!(extensions & SQL_GD_BLOCK))
        rows = 1;
    if (BindRowSet(rows, textAsBytes) < 0)
        return SQL_ERROR;
    RowReads = true;
    RowAt = 0;
    PositionedAt = 0;
    CachedColumn = -1;
    return 1;
}

const char* TSQLStatement::RowSetText(int row, int column, int* length) {
    Ansi.clear();
    *length = AppendRowSetText(row, column, &Ansi);
    CachedColumn = -1;
    return *length > 0 ? Ansi.c_str() : "";
}

int TSQLStatement::AppendRowSetText(int row, int column, std::string* out) {
    if (column < 0 || static_cast<size_t>(column) >= RowSet.size() || row < 0 ||
        static_cast<size_t>(row) >= RowSetFetched)
        return SQL_VALUE_FAILED;
    const TRowSetColumn& c = RowSet[static_cast<size_t>(column)];
    intptr_t indicator = c.Indicator[static_cast<size_t>(row)];
    if (indicator == SQL_NULL_DATA)
        return SQL_VALUE_NULL;
    size_t unit = c.Narrow ? 1 : sizeof(char16_t);
    if (indicator == SQL_NO_TOTAL || indicator < 0 || static_cast<size_t>(indicator) / unit >= c.Width)
        return SQL_VALUE_TRUNCATED;
    size_t n = static_cast<size_t>(indicator) / unit;
    size_t at = out->size();
    if (c.Narrow) {
        const unsigned char* bytes =
            reinterpret_cast<const unsigned char*>(c.Data.data()) + static_cast<size_t>(row) * c.Width;
        size_t beforeNul = 0; // a NUL stays in the value, as the driver gave it
        if (!AsciiBytes(reinterpret_cast<const char*>(bytes), n, &beforeNul))
            return SQL_VALUE_NOT_ASCII;
        out->append(reinterpret_cast<const char*>(bytes), n);
        return static_cast<int>(n);
    }
    const char16_t* wide = &c.Data[static_cast<size_t>(row) * c.Width];
    out->resize(at + n);
    for (size_t i = 0; i < n; ++i) {
        if (wide[i] >= 0x80) {
            // Beyond ASCII: through the code page.
            out->resize(at);
            std::string ansi;
            SqlWideToAnsi(wide, n, &ansi);
            out->append(ansi);
            return static_cast<int>(ansi.size());
        }
        (*out)[at + i] = static_cast<char>(wide[i]);
    }
    return static_cast<int>(n);
}

void TSQLStatement::ReleaseRowSet() {
    if (RowSet.empty())
        return;
    RowSet.clear();
    RowSetFetched = 0;
    RowReads = false;
    RowAt = 0;
    PositionedAt = 0;
    DriverTexts.clear();
    if (!Handle)
        return;
    // The block settings change only on a closed cursor.
    SQL_CLEANUP(SQLFreeStmt(SqlH(Handle), SQL_CLOSE));
    SQL_CLEANUP(SQLFreeStmt(SqlH(Handle), SQL_UNBIND));
    SQL_CLEANUP(SQLSetStmtAttr(SqlH(Handle), SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0));
    SQL_CLEANUP(SQLSetStmtAttr(SqlH(Handle), SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0));
}
