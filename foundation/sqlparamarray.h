// Rows of parameter values for a prepared statement that takes several rows at once (an INSERT of many
// VALUES rows).  Each column holds one value a row, converted and checked from text as
// TSQLStatement::BindParam converts one value, in buffers that stay bound to the statement's markers from
// one run to the next: a statement run for group after group changes the values, not the bindings, so it
// costs no driver call per value.  (ODBC parameter arrays, one execution per row, were measured slower with
// both drivers: each execution is prepared or sent again.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TSQLStatement;

// SetValue's answer when the value would take the buffers past their limit (LimitBytes) while other rows
// are there: nothing was set; the caller runs the rows it has and sets the row again on its own.
constexpr int PARAM_ARRAY_FULL = -2;

class TSQLParamArray {
public:
    // A column of values of the SQL type, size and digits BindParam takes; returns its 0-based index.
    // With `timeText` a time or timestamp is checked as BindParam checks it, but sent as its text
    // ("yyyy-mm-dd hh:mm:ss" or "hh:mm:ss", then the fraction of a second with every digit given) instead
    // of a time structure, of which BindParam keeps milliseconds (SQL Server's DATETIME holds no more)
    // and the SQLite driver writes no more than milliseconds either: a load puts back what a dump read.
    int AddColumn(int sqlType, int columnSize, int decimalDigits, bool timeText = false);
    int Columns() const { return static_cast<int>(Cols.size()); }
    int Rows() const { return RowCount; }
    // Starts a row at the end; its values are NULL until set.  False when there is no memory for it (no
    // row was added).
    bool AddRow();
    // Sets the last row's value of the column from text.  0, or -1 when the text is no value of the
    // column's type or there is no memory for it: *why then says so ("'abc' is not a valid INTEGER
    // value") and the row should be dropped.  With `emptyIsText` the empty text of a character column is
    // the empty text, not NULL.  PARAM_ARRAY_FULL (see there) only under a limit.
    int SetValue(int column, std::string_view value, std::string* why, bool emptyIsText = false);
    // Every row of a column takes as many bytes as its longest text needs, so one long text in a group of
    // many rows would take its size times the rows: with a limit (0, the default: none) a text that would
    // widen its column past it is refused with PARAM_ARRAY_FULL while other rows are there.
    void LimitBytes(size_t bytes) { Limit = bytes; }
    // The bytes the rows' buffers take, and the bytes one more row would add.
    size_t Bytes() const { return static_cast<size_t>(RowCount) * RowBytes(); }
    size_t RowBytes() const;
    // Sets the last row's value of the column to NULL.
    void SetNull(int column);
    // Drops the last row.
    void DropRow();
    // No rows; the columns stay.  A column widened for a long text goes back to its first width.
    void Clear();
    // The column's values as the text of a PostgreSQL array ("{12,NULL,\"O'Brien\"}"), each in the form
    // its check gave it (whole numbers as read, dates as yyyy-mm-dd, decimals without their display
    // symbols), for a statement that takes a whole column as one parameter (unnest).
    void ArrayLiteral(int column, std::string* out) const;

private:
    friend class TSQLStatement;
    struct TColumn {
        int SqlType = 0, ColumnSize = 0, DecimalDigits = 0;
        short CType = 0, OdbcType = 0, Digits = 0;
        size_t Size = 0;   // the column size told to the driver
        size_t Width = 0;  // bytes of one row's element
        size_t FirstWidth = 0; // the element's bytes before any text widened it
        bool Text = false; // UTF-16 elements, widened when a longer value comes
        bool TimeText = false; // a time or timestamp sent as text
        std::vector<unsigned char> Data;
        std::vector<intptr_t> Indicator; // the driver's SQLLEN per row
        size_t Longest = 0;              // characters of the longest text value
    };
    bool Widen(TColumn& column, size_t width);
    std::vector<TColumn> Cols;
    int RowCount = 0;
    size_t Limit = 0;
    std::u16string Wide;
    std::string TimeBuffer;
};
