#include "sqlstatement.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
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
    EndFetchAhead();
    StopReadAhead(Reader);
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
    ServesNumbers = false;
    int rc = AheadPending ? TakeAheadBlock() : FetchRowSet();
    if (rc == SQL_SUCCESS_WITH_INFO && RowSetFetched > 0)
        // A value cut to its buffer warns for the whole block; the getters read such a value whole, so
        // the row is as plain a row as without the buffers.
        rc = Record(SQL_SUCCESS);
    else if (rc == SQL_SUCCESS && RowSetFetched == 0)
        return Record(SQL_NO_DATA);
    // The first block is read with the driver at hand: the row loop's number getters are learnt there.
    if (!AheadOn || !SQL_SUCCEEDED(rc) || ++BlocksTaken < 2)
        return rc;
    ServesNumbers = BlockSettled() && StartFetchAhead();
    return rc;
}

namespace {

// A number in digits as the drivers write one (a minus, digits, a point and digits, an exponent), read as
// the getter of `kind` (TSQLStatement's NumberRead bits) would get it from the driver: the whole-number
// getters take only whole numbers in their range, and none with a leading zero (SQLite's driver reads
// "010" as octal).  False for any other text, whose conversion is the driver's own.
bool PlainNumber(const char* text, size_t n, unsigned kind, double* value) {
    const char* end = text + n;
    const char* p = text + (n > 0 && *text == '-' ? 1 : 0);
    const char* digits = p;
    while (p < end && *p >= '0' && *p <= '9')
        ++p;
    if (p == digits || p - digits > 300)
        return false;
    const bool whole = p == end;
    if (!whole && (kind & ~1u))
        return false;
    if (!whole && *p == '.') {
        ++p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        const char* exponent = p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        if (p == exponent)
            return false;
    }
    if (p != end)
        return false;
    if (whole && (kind & ~1u)) {
        if (*digits == '0' && end - digits > 1)
            return false;
        long long number = 0;
        auto [at, error] = std::from_chars(text, end, number);
        const long long limit = (kind & 4u) ? 32767 : 2147483647;
        if (error != std::errc() || at != end || number > limit || number < -limit - 1)
            return false;
        *value = static_cast<double>(number);
        return true;
    }
    auto [at, error] = std::from_chars(text, end, *value);
    return error == std::errc() && at == end;
}

// Any other text as the C library's conversion reads it, as psqlODBC converts it: spaces skipped, the
// number at its start (0 when there is none), a whole number cut to the getter's width.
double LenientNumber(const char* text, size_t n, unsigned kind) {
    const std::string whole(text, n);
    if (kind & ~1u) {
        const long long number = std::strtoll(whole.c_str(), nullptr, 10);
        return (kind & 4u) ? static_cast<double>(static_cast<int16_t>(number))
                           : static_cast<double>(static_cast<int32_t>(number));
    }
    return std::strtod(whole.c_str(), nullptr);
}

// Whether the getters can give the value at `bytes` (of a column bound as bytes when `narrow`) without
// the driver: whole, ASCII, and for each getter kind in `reads` a plain number of that kind.
bool ValueSettled(const char* bytes, intptr_t indicator, size_t width, bool narrow, unsigned reads) {
    if (indicator == SQL_NULL_DATA)
        return true;
    const size_t unit = narrow ? 1 : sizeof(char16_t);
    if (indicator < 0 || static_cast<size_t>(indicator) / unit >= width)
        return false; // cut to its buffer: the driver reads it whole
    const size_t n = static_cast<size_t>(indicator);
    double value = 0;
    for (unsigned kind = 1; kind <= 4; kind <<= 1)
        if ((reads & kind) && (!narrow || !PlainNumber(bytes, n, kind, &value)))
            return false;
    size_t beforeNul = 0;
    // Bytes beyond ASCII are in the driver's encoding: the driver reads the value as UTF-16.
    return !narrow || reads || AsciiBytes(bytes, n, &beforeNul);
}

} // namespace

bool TSQLStatement::BlockSettled() {
    for (size_t column = 0; column < RowSet.size(); ++column) {
        const TRowSetColumn& c = RowSet[column];
        const char* bytes = reinterpret_cast<const char*>(c.Data);
        const size_t rowBytes = c.Width * (c.Narrow ? 1 : sizeof(char16_t));
        for (size_t row = 0; row < RowSetFetched; ++row, bytes += rowBytes)
            if (!ValueSettled(bytes, c.Indicator[row], c.Width, c.Narrow, NumberReads[column]))
                return false;
    }
    return true;
}

void TSQLStatement::TurnReadAheadOn() {
    // A driver that fetches a row at a time is on the loop's row until the next fetch: no block can be
    // read past it, and the number getters read a plain number's text, the driver any other.
    if (ArrayRows == 1) {
        TextNumbers = true;
        return;
    }
    // Not through SqlCall: a driver that refuses the offset only leaves the statement without reading
    // ahead, and the operation's own calls are what the fault seam counts.
    SettleReadAhead();
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(SqlH(Handle), SQL_ATTR_ROW_BIND_OFFSET_PTR, &FetchOffset, 0)))
        return;
    AheadOn = true;
    NumberReads.assign(RowSet.size(), 0);
    size_t column = 0;
    for (const TSQLColumn* c = Columns; c && column < NumberReads.size(); c = c->Next, ++column)
        switch (c->SqlType) {
        case SqlTypeBit:
        case SqlTypeTinyInt:
        case SQL_BIGINT:
        case SqlTypeNumeric:
        case SqlTypeDecimal:
        case SqlTypeInteger:
        case SqlTypeSmallInt:
        case SqlTypeFloat:
        case SqlTypeReal:
        case SqlTypeDouble:
            NumberReads[column] = ReadDouble;
            break;
        default:
            break;
        }
}

bool TSQLStatement::StartFetchAhead() {
    // The reader's thread is made for the first block read past: a result of one block makes none.
    if (!Reader && !NoReader) {
        Reader = MakeReadAhead();
        NoReader = !Reader;
    }
    if (!Reader)
        return false;
    AheadRc = SQL_SUCCESS;
    AheadPending = true;
    FetchOffset = SecondHalf ? 0 : HalfBytes;
    ::StartReadAhead(Reader, &TSQLStatement::FetchAhead, this);
    return true;
}

void TSQLStatement::FetchAhead(void* parameter) {
    auto* statement = static_cast<TSQLStatement*>(parameter);
    // The driver's own call: this is the thread the layer's calls wait for, and the fault seam meets the
    // fetch where the row loop takes its block (TakeAheadBlock).  The block goes to the other half of the
    // buffers; the row loop reads the current one meanwhile.
    statement->DriverFetched = 0;
    statement->AheadRc = SQLFetch(SqlH(statement->Handle));
}

// A fetch the reader made, as the fault seam meets it where the row loop takes its rows: named as the
// loop's own fetch is, and not waiting, as a call to the driver does, for the reader's next fetch.
int TSQLStatement::SeamFetch(int fetched) {
    return SqlFaultDue("SQLFetch(SqlH(Handle))") ? SQL_ERROR : fetched;
}

int TSQLStatement::TakeAheadBlock() {
    WaitForReadAhead();
    AheadPending = false;
    RowSetFetched = 0;
    const SQLRETURN fetched = static_cast<SQLRETURN>(AheadRc);
    SQLRETURN rc = SeamFetch(fetched);
    if (rc != fetched)
        return Record(rc); // failed by the fault seam
    SecondHalf = !SecondHalf;
    const ptrdiff_t move =
        SecondHalf ? static_cast<ptrdiff_t>(HalfBytes) : -static_cast<ptrdiff_t>(HalfBytes);
    for (TRowSetColumn& c : RowSet) {
        c.Data = reinterpret_cast<char16_t*>(reinterpret_cast<char*>(c.Data) + move);
        c.Indicator = reinterpret_cast<intptr_t*>(reinterpret_cast<char*>(c.Indicator) + move);
    }
    if (SQL_SUCCEEDED(rc))
        RowSetFetched = DriverFetched;
    return Record(rc);
}

void TSQLStatement::EndFetchAhead() {
    if (!AheadPending)
        return;
    WaitForReadAhead();
    AheadPending = false;
}

bool TSQLStatement::BlockNumber(int column, unsigned kind, double* value) {
    *value = 0;
    if (column < 0 || static_cast<size_t>(column) >= RowSet.size()) {
        RecordError("07009", "Invalid descriptor index");
        return false;
    }
    const char* bytes = nullptr;
    int n = RowSetBytes(static_cast<int>(RowAt), column, &bytes);
    std::string wide;
    if (n == SQL_VALUE_FAILED) { // a column bound as UTF-16
        n = AppendRowSetText(static_cast<int>(RowAt), column, &wide);
        bytes = wide.c_str();
    }
    if (n == SQL_VALUE_NULL) {
        Record(SQL_SUCCESS);
        return true;
    }
    if (n < 0 || !PlainNumber(bytes, static_cast<size_t>(n), kind, value))
        // A getter new to the column meets a text that is no plain number: the driver is past the block.
        *value = n < 0 ? 0 : LenientNumber(bytes, static_cast<size_t>(n), kind);
    Record(SQL_SUCCESS);
    return true;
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
        if (ServesNumbers) {
            // The driver is past this block: a value of the block it could not give is no column of it.
            RecordError("07009", "Invalid descriptor index");
            CachedColumn = -1;
            Ansi.clear();
            return SQL_VALUE_FAILED;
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
    if (RowReads) {
        // An ASCII value the driver ended in the block is given where it lies.  A copy would cost little
        // itself, but the caller's first read of it (a page's cell writer takes sixteen bytes at a time)
        // would wait for the copy's stores to land.
        const char* bytes = nullptr;
        const int n = RowSetBytes(static_cast<int>(RowAt), column, &bytes);
        size_t beforeNul = 0;
        if (n >= 0 && bytes[n] == '\0' && AsciiBytes(bytes, static_cast<size_t>(n), &beforeNul)) {
            *length = n;
            return bytes;
        }
    }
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
    const unsigned kind = cType == SQL_C_DOUBLE ? ReadDouble : cType == SQL_C_SLONG ? ReadLong : ReadShort;
    if (AheadOn) {
        if (column >= 0 && static_cast<size_t>(column) < NumberReads.size())
            NumberReads[static_cast<size_t>(column)] |= static_cast<unsigned char>(kind);
        if (ServesNumbers) {
            double number = 0;
            BlockNumber(column, kind, &number);
            return static_cast<T>(number);
        }
    }
    if (TextNumbers && RowSetFetched == 1) {
        // The text the driver would convert, when it is a plain number; any other is the driver's to read.
        const char* bytes = nullptr;
        const int n = RowSetBytes(0, column, &bytes);
        double number = 0;
        if (n == SQL_VALUE_NULL || (n >= 0 && PlainNumber(bytes, static_cast<size_t>(n), kind, &number))) {
            Record(SQL_SUCCESS);
            return static_cast<T>(number);
        }
    }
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
    return BindBlocks(rows, textAsBytes, 1);
}

int TSQLStatement::BindBlocks(int rows, bool textAsBytes, size_t halves) {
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
        rc = SQL_CALL(SQLSetStmtAttr(SqlH(Handle), SQL_ATTR_ROWS_FETCHED_PTR, &DriverFetched, 0));
    // Per column its indicators, then its values (rounded up to whole indicators); read ahead, a second
    // half as large after the first.
    auto wordsOf = [count](const TRowSetColumn& c) {
        return count + (count * c.Width * sizeof(char16_t) + sizeof(intptr_t) - 1) / sizeof(intptr_t);
    };
    size_t words = 0;
    for (const TRowSetColumn& c : RowSet)
        words += wordsOf(c);
    HalfBytes = words * sizeof(intptr_t);
    ArrayRows = count;
    RowSetArena.assign(words * halves, 0);
    intptr_t* at = RowSetArena.data();
    SQLUSMALLINT column = 1;
    for (TRowSetColumn& c : RowSet) {
        c.Indicator = at;
        c.Data = reinterpret_cast<char16_t*>(at + count);
        at += wordsOf(c);
        if (!SQL_SUCCEEDED(rc))
            continue;
        rc = SQL_CALL(SQLBindCol(SqlH(Handle), column++, c.Narrow ? SQL_C_CHAR : SQL_C_WCHAR, c.Data,
                                 static_cast<SQLLEN>(c.Width * (c.Narrow ? 1 : sizeof(char16_t))),
                                 reinterpret_cast<SQLLEN*>(c.Indicator)));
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
    DriverFetched = 0;
    if (RowSet.empty())
        return RecordError("HY010", "No block fetch is bound");
    FetchOffset = SecondHalf ? HalfBytes : 0;
    int rc = Record(SQL_CALL(SQLFetch(SqlH(Handle))));
    if (SQL_SUCCEEDED(rc))
        RowSetFetched = DriverFetched;
    return rc;
}

int TSQLStatement::ReadRowsInBlocks(int rows, bool textAsBytes, bool readAhead) {
    SQLUINTEGER extensions = 0;
    if (Handle && Connection && Connection->Handle)
        SQL_CLEANUP(SQLGetInfoW(SqlH(Connection->Handle), SQL_GETDATA_EXTENSIONS, &extensions,
                                sizeof extensions, nullptr));
    if (!(extensions & SQL_GD_BOUND) || ColumnCount == 0 || rows < 1 || !Succeeded())
        return 0;
    if (!(extensions & SQL_GD_BLOCK))
        rows = 1;
    if (BindBlocks(rows, textAsBytes, readAhead ? 2 : 1) < 0)
        return SQL_ERROR;
    RowReads = true;
    RowAt = 0;
    PositionedAt = 0;
    CachedColumn = -1;
    if (readAhead)
        TurnReadAheadOn();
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
            reinterpret_cast<const unsigned char*>(c.Data) + static_cast<size_t>(row) * c.Width;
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
    EndFetchAhead();
    if (RowSet.empty())
        return;
    RowSet.clear();
    RowSetArena.clear();
    RowSetArena.shrink_to_fit();
    const bool offsetSet = AheadOn;
    AheadOn = false;
    TextNumbers = false;
    SecondHalf = false;
    FetchOffset = 0;
    ServesNumbers = false;
    BlocksTaken = 0;
    NumberReads.clear();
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
    if (offsetSet)
        SQL_CLEANUP(SQLSetStmtAttr(SqlH(Handle), SQL_ATTR_ROW_BIND_OFFSET_PTR, nullptr, 0));
}
