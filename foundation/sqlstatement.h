// One ODBC statement on a connection: runs SQL directly or prepared, binds input parameters from texts
// by their SQL type, describes the result columns, fetches rows and hands out column values by 0-based
// column number or by name.  Values travel as texts in this interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "readahead.h"
#include "sqlconnection.h"
#include "sqltypenames.h"

// Length indicators returned by the text getters.
constexpr int SQL_VALUE_NULL = -1;
constexpr int SQL_VALUE_FAILED = -4;
constexpr int SQL_VALUE_TRUNCATED = -5;
constexpr int SQL_VALUE_NOT_ASCII = -6;

// Buffer size in characters of a value of the type: the precision for CHAR and VARCHAR, the precision
// plus sign and point for NUMERIC and DECIMAL, fixed sizes for the others; -1 for an unknown type.
int SqlDisplaySize(int sqlType, int precision, int scale);

struct TSQLColumn {
    TSQLColumn* Next;
    std::string Name; // whole, however long
    int SqlType;
    int ColumnSize;
    int DecimalDigits;
    int Nullable;
};

// One input parameter; its fields are the buffers the driver reads at execution.
struct TSQLParam {
    TSQLParam* Next = nullptr; // owned: deleting a parameter deletes the rest of the chain
    int SqlType = 0;
    int BufferLength = 0;
    intptr_t Indicator = 0; // the driver's SQLLEN: -1 NULL, byte length of a text, 0 for a number
    std::string Text;       // the value as given
    std::u16string Wide;    // text values as the driver gets them
    double DoubleValue = 0;
    int32_t LongValue = 0;
    int ColumnSize = 0;
    int DecimalDigits = 0;
    alignas(8) unsigned char DateValue[16] = {}; // SQL_DATE_STRUCT, SQL_TIME_STRUCT or SQL_TIMESTAMP_STRUCT
    std::string BindError; // why the value could not be bound; the statement will not run with it
    std::string BindState; // and its SQLSTATE, which the refused execution reports again
    ~TSQLParam() { delete Next; }
};

// Sees every statement text the program runs, directly or prepared, as the program wrote it (before the
// dialect's translation): the direct runs write no spy line, so this is how a test learns what SQL an
// operation issued.  None by default; the setter returns the previous observer.
using SqlStatementObserverFn = void (*)(const char* text);
SqlStatementObserverFn SetSqlStatementObserver(SqlStatementObserverFn observer);

class TSQLParamArray;

class TSQLStatement : public TSQLHandle {
public:
    explicit TSQLStatement(TSQLConnection* connection);
    ~TSQLStatement();
    TSQLStatement(const TSQLStatement&) = delete;
    TSQLStatement& operator=(const TSQLStatement&) = delete;

    // Writes the spy line "Preparing: <text>" while the spy is on.
    int Prepare(const char* text);
    int Execute();
    int ExecDirect(const char* text);
    // From now on Prepare and ExecDirect refuse a text that holds more than one statement, as the
    // connection's system reads it (SQLSTATE 42000, "The text holds more than one statement; none of it
    // was run"), and send nothing.  For texts that a model may build from field values.
    void RequireOneStatement() { OneStatement = true; }
    // Binds the value text to the 0-based marker by the SQL type.  The empty text is NULL for every
    // type, unless `emptyIsText` is set and the type is CHAR or VARCHAR: then it is sent as the empty
    // text (for a key column, where NULL is no value).  A text that is no valid value of the type (a
    // number column given "1,200" or "abc", a date that is not yyyy-mm-dd) is refused with SQLSTATE 22018
    // and a message naming the parameter (by `name` when given, as a field's label; else "Parameter
    // <marker + 1>"), and the statement will not execute until the marker is bound again.
    int BindParam(int marker, int sqlType, int columnSize, int decimalDigits, const char* value,
                  const char* name = nullptr, bool emptyIsText = false);
    // Binds a new value to a parameter made before, with its type, size and digits.
    int SetParamValue(int marker, const char* value);
    int ResetParams();
    // Runs the prepared statement with its markers taking the rows of `values`: marker r * n + j (0-based,
    // n the size of markerColumns) takes row r's value of column markerColumns[j], so the statement has n
    // markers for each of the array's rows.  *rows gets the rows the statement touched.  The markers stay
    // bound to the array between runs (see sqlparamarray.h); BindParam values bound before are dropped.
    int ExecuteRows(TSQLParamArray& values, const std::vector<int>& markerColumns, long* rows);

    int NumResultCols();
    int ColumnName(int column, char* buffer, int size);
    int ColumnType(int column);
    int ColumnPrecision(int column);
    int ColumnScale(int column);
    int ColumnNullable(int column);
    // The first column of that name, case ignored; the column count when there is none.
    int ColumnIndex(const char* name);
    const TSQLColumn* GetColumns() const { return Columns; }
    // Empties the result-column list (the handle's node list).
    void EmptyColumns() { ReleaseColumns(); }
    // Moves the statement to another connection: its result columns and parameters are dropped, the old
    // handle is freed and a new one allocated on `connection`.  Returns the allocation's code.
    int Reattach(TSQLConnection* connection);

    int Fetch();
    // Block fetching: after a successful execution, binds every result column as text in buffers of up to
    // `rows` rows (fewer for wide rows), each value with room for its column's described size (at most
    // 8191 characters).  Numbers, dates and times come as bytes (their text forms are ASCII in every
    // encoding, and the drivers make them faster so); texts as UTF-16, or, with `textAsBytes`, as bytes
    // too, which is faster still but serves only ASCII (see RowSetText).  Fails when the driver refuses;
    // the statement then fetches row by row as before.  Running the statement again, or closing its
    // cursor, ends it.
    int BindRowSet(int rows, bool textAsBytes = false);
    // Row reads from blocks: after a successful execution, binds every result column as BindRowSet does,
    // so that Fetch() asks the driver for a block of up to `rows` rows only when the last block is used
    // up, and the text getters serve the current row from the buffers: a row loop then costs a driver
    // call per block instead of one per value.  Where the driver cannot read a value of a block again
    // (SQL_GD_BLOCK), a block is one row.  A value its buffer could not hold, bytes beyond ASCII, and
    // every number getter are read from the driver as before (the row positioned first), so each getter
    // gives exactly what it gave without the buffers.  Returns 1 when the rows come in blocks; 0 when
    // the statement stays row by row with its cursor untouched (no result columns, a statement that
    // failed, or a driver that cannot read a bound column again, SQL_GD_BOUND); SQL_ERROR when the driver
    // refused the binding, which closed the cursor: the statement must run again.  With `textAsBytes`
    // texts come as bytes too (BindRowSet): an ASCII text is then served from the block, any other from
    // the driver as UTF-16, so the getters still give what they gave without the buffers.
    // With `readAhead`, while the row loop works through a block the next one is fetched on a thread of its
    // own (readahead.h), for a loop whose rows take work of their own (a report's page).  Only a block
    // whose every value the getters can give without the driver is read past: its texts ASCII and whole,
    // and every value of a number column, or of a column read with a number getter in an earlier block, a
    // plain number in digits (for a whole-number getter, a whole number in its range); there the number
    // getters read the value's text, which gives what the driver's conversion of the same text gives.  The
    // first block, and any other, is read with the driver at hand as without it.  A number getter asked
    // of a column for the first time in a block read past, whose value is no plain number of its kind,
    // gives what the C library's conversion makes of its text, as psqlODBC converts it.  Where a block is one
    // row (the driver stays on it until the next fetch, so nothing is read ahead) the number getters read a
    // plain number's text and ask the driver for any other.  A driver that cannot fetch into other buffers by
    // an offset leaves it off, as does a failure to make the thread.
    int ReadRowsInBlocks(int rows, bool textAsBytes = false, bool readAhead = false);
    // Fetches the next block: 0 or 1 with RowSetRows() rows, 100 when no row is left.
    int FetchRowSet();
    int RowSetRows() const { return static_cast<int>(RowSetFetched); }
    // A value of the block as text, valid until the next call: *length gets its length in characters,
    // SQL_VALUE_NULL, or, when the block could not hold the value, SQL_VALUE_TRUNCATED (longer than its
    // buffer: the caller reads the result again row by row) or SQL_VALUE_NOT_ASCII (a column that came
    // as bytes holds a character beyond ASCII, whose bytes depend on the driver's encoding: the caller
    // binds again with texts as UTF-16, or, for a number or date column holding such text, reads row by
    // row).
    const char* RowSetText(int row, int column, int* length);
    // The same value appended to *out; returns its length, or one of the codes above (nothing appended).
    int AppendRowSetText(int row, int column, std::string* out);
    // True when the column of the block came as bytes (SQL_C_CHAR).
    bool RowSetBytesColumn(int column) const {
        return column >= 0 && static_cast<size_t>(column) < RowSet.size() &&
               RowSet[static_cast<size_t>(column)].Narrow;
    }
    // A value of such a column without a copy: *bytes points at it in the block, valid until the next fetch;
    // returns its length in bytes, SQL_VALUE_NULL, SQL_VALUE_TRUNCATED or SQL_VALUE_FAILED (no such value,
    // or a column that came as UTF-16).  The bytes are the driver's: beyond ASCII they are in its encoding,
    // not the program's code page, so the caller checks them as RowSetText does.
    inline int RowSetBytes(int row, int column, const char** bytes) const;
    // In row reads (ReadRowsInBlocks), the block's row that the last Fetch made current; else -1.
    int CurrentBlockRow() const { return RowReads ? static_cast<int>(RowAt) : -1; }
    // Empties the buffer, then reads the value as text into it, cut to size - 1 characters.  Returns
    // the value's whole length in characters, SQL_VALUE_NULL, or SQL_VALUE_FAILED when the call failed.
    int GetText(int column, char* buffer, int size);
    int GetTextByName(const char* name, char* buffer, int size);
    // The value as text without a copy: the statement's own text (in row reads from blocks, an ASCII value
    // where it lies in the block), valid until another column is read, the next fetch, the cursor's close
    // or the statement's end.  *length gets the whole length in characters; NULL and
    // failures give the empty text with SQL_VALUE_NULL or SQL_VALUE_FAILED.
    const char* ColumnText(int column, int* length);
    // The whole value into a heap string; NULL and failures give the shared empty text.
    int GetStringByName(const char* name, char** heapString);
    // 0 when the value is NULL or the call fails.
    short GetShort(int column);
    short GetShortByName(const char* name);
    int GetLong(int column);
    int GetLongByName(const char* name);
    double GetDouble(int column);
    double GetDoubleByName(const char* name);
    int RowCount();
    // Closes the cursor; the statement's kept return code stays that of the previous call.
    int CloseCursor();
    TSQLConnection* GetConnection() const { return Connection; }

private:
    int Record(int rc) { return TSQLHandle::Record(rc, SQL_HANDLE_KIND_STMT); }
    bool ConnectionFailed();
    int RunTranslated(const char* text, bool direct);
    void DescribeColumns();
    void ReleaseColumns();
    // Reads the whole value of a column as UTF-16 into Wide; returns its length in characters,
    // SQL_VALUE_NULL or SQL_VALUE_FAILED.
    int ReadWide(int column);
    int ReadWideAnsi(int column);
    // A fixed-size value of C type `cType` (SQL_C_SSHORT, SQL_C_SLONG, SQL_C_DOUBLE); 0 when NULL or failed.
    template <typename T> T GetFixed(int column, short cType);
    void ReleaseRowSet();
    // Read ahead: the fetch on the reader's thread, the block it brought taken as the current one, and
    // whether the current block may be read past.
    static void FetchAhead(void* statement);
    static int SeamFetch(int fetched);
    int TakeAheadBlock();
    bool BlockSettled();
    bool StartFetchAhead();
    int BindBlocks(int rows, bool textAsBytes, size_t halves);
    void TurnReadAheadOn();
    void EndFetchAhead();
    // A number getter's value from the text of a block read past (`kind` a NumberRead bit); false
    // (recorded) for no column of the block.
    bool BlockNumber(int column, unsigned kind, double* value);
    // Before a value of the current row is read from the driver in row reads: a block's row is made the
    // driver's current one.  False (recorded) when the driver refuses.
    bool PositionRowRead();
    TSQLParam* ParamNode(int marker);
    int RefuseParam(TSQLParam* param, int marker, const char* name, const char* sqlState,
                    const std::string& why);

    TSQLConnection* Connection;
    TSQLParam* Params = nullptr;
    const TSQLParamArray* BoundArray = nullptr; // the array ExecuteRows bound the markers to
    std::vector<size_t> Binding;                // and where its buffers were then
    // The parameter ParamNode found last: markers come in order, hundreds to a grouped insert, and walking
    // the chain from its head for each would cost the square of their number.  Null whenever the chain
    // goes.
    TSQLParam* LastParam = nullptr;
    int LastMarker = -1;
    TSQLColumn* Columns = nullptr;
    int ColumnCount = 0;
    bool PreparedNothing = false; // the prepared statement has nothing to do on this database
    bool OneStatement = false;    // texts of more than one statement are refused
    int CachedColumn = -1;        // the column of the current row whose text is in Ansi
    int CachedLength = 0;
    // The block fetch's buffers: per column its width in characters and its values, row after row.
    // Data and Indicator point into RowSetArena, at the current block's half of it.
    struct TRowSetColumn {
        size_t Width = 0;
        bool Narrow = false;           // bound as bytes (SQL_C_CHAR): Data holds Width bytes a row
        char16_t* Data = nullptr;      // Width characters a row
        intptr_t* Indicator = nullptr; // one a row
    };
    std::vector<TRowSetColumn> RowSet;
    // Every column's buffers, once or, read ahead, twice: the driver fetches into the half FetchOffset
    // (bytes from the first) says.
    std::vector<intptr_t> RowSetArena;
    size_t HalfBytes = 0;
    size_t FetchOffset = 0;   // the driver's SQLULEN row bind offset
    bool SecondHalf = false;  // the current block is in the second half
    size_t ArrayRows = 0;     // rows the driver fetches at a time
    size_t RowSetFetched = 0; // rows of the current block
    size_t DriverFetched = 0; // the driver's SQLULEN: rows of its last fetch
    bool RowReads = false;    // Fetch steps through the block, the text getters read it (ReadRowsInBlocks)
    size_t RowAt = 0;         // the current row of the block in row reads
    size_t PositionedAt = 0;  // the block's row the driver was last positioned on, plus one; 0 none
    // Values of the current row read whole from the driver in row reads, by column: the driver hands a
    // value out once, and a row function may read it again after other columns.
    std::vector<std::pair<int, std::string>> DriverTexts;
    // Read ahead (ReadRowsInBlocks with `readAhead`): the reader, and whether a fetch is in flight or its
    // block not yet taken.
    TReadAhead* Reader = nullptr;
    bool NoReader = false; // no thread could be made: the statement reads as without
    bool AheadOn = false;
    bool AheadPending = false;
    bool ServesNumbers = false; // the current block's values are settled: number getters read its text
    size_t BlocksTaken = 0;     // blocks of this result made current
    int AheadRc = 0;
    // Asked to read ahead of a driver that fetches a row at a time: the number getters read a plain
    // number's text from the bound buffers (the driver is on the row for any other).
    bool TextNumbers = false;
    // Per column, the number getters asked of it (NumberRead bits); number columns start with Double.
    enum NumberRead : unsigned char { ReadDouble = 1, ReadLong = 2, ReadShort = 4 };
    std::vector<unsigned char> NumberReads;
    std::string Translated;
    std::u16string Wide;
    std::string Ansi;
};

inline int TSQLStatement::RowSetBytes(int row, int column, const char** bytes) const {
    if (column < 0 || static_cast<size_t>(column) >= RowSet.size() || row < 0 ||
        static_cast<size_t>(row) >= RowSetFetched)
        return SQL_VALUE_FAILED;
    const TRowSetColumn& c = RowSet[static_cast<size_t>(column)];
    if (!c.Narrow)
        return SQL_VALUE_FAILED;
    intptr_t indicator = c.Indicator[static_cast<size_t>(row)];
    if (indicator == -1) // SQL_NULL_DATA
        return SQL_VALUE_NULL;
    if (indicator < 0 || static_cast<size_t>(indicator) >= c.Width) // SQL_NO_TOTAL, or cut to the buffer
        return SQL_VALUE_TRUNCATED;
    *bytes = reinterpret_cast<const char*>(c.Data) + static_cast<size_t>(row) * c.Width;
    return static_cast<int>(indicator);
}
