#include "sqlparamarray.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "asciitext.h"
#include "sqlencoding.h"
#include "sqlparamconvert.h"
#include "sqlstatement.h"

namespace {

// An element wider than this is given back when the rows are cleared.
constexpr size_t LONG_ELEMENT_BYTES = 64 * 1024;

std::string NoMemoryReason(size_t bytes) {
    return "there is not enough memory for its value of " + std::to_string(bytes) + " bytes";
}

size_t ElementSize(SQLSMALLINT cType) {
    switch (cType) {
    case SQL_C_SLONG:
        return sizeof(SQLINTEGER);
    case SQL_C_DOUBLE:
        return sizeof(SQLDOUBLE);
    case SQL_C_TYPE_DATE:
        return sizeof(SQL_DATE_STRUCT);
    case SQL_C_TYPE_TIME:
        return sizeof(SQL_TIME_STRUCT);
    default:
        return sizeof(SQL_TIMESTAMP_STRUCT);
    }
}

// The time or timestamp that `conversion` checked, as the text "yyyy-mm-dd hh:mm:ss" or "hh:mm:ss" and
// then the fraction of a second of `value` with every digit it gives (the structure keeps milliseconds).
// The number of those digits.
size_t TimeAsText(const TParamConversion& conversion, std::string_view value, std::string* out) {
    char text[32];
    if (conversion.CType == SQL_C_TYPE_TIMESTAMP) {
        SQL_TIMESTAMP_STRUCT t;
        std::memcpy(&t, conversion.Date, sizeof t);
        std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
    } else {
        SQL_TIME_STRUCT t;
        std::memcpy(&t, conversion.Date, sizeof t);
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", t.hour, t.minute, t.second);
    }
    out->assign(text);
    // The check let only digits follow the point, to the end of the text.
    const std::string_view checked = Trim(value);
    const size_t point = checked.find('.');
    if (point == std::string_view::npos || point + 1 == checked.size())
        return 0;
    out->append(checked.substr(point));
    return checked.size() - point - 1;
}

} // namespace

int TSQLParamArray::AddColumn(int sqlType, int columnSize, int decimalDigits, bool timeText) {
    TColumn c;
    c.SqlType = sqlType;
    c.ColumnSize = columnSize;
    c.DecimalDigits = decimalDigits;
    // The C type and the told size as a NULL of the type gets them.
    TParamConversion conversion;
    ConvertParamText(sqlType, columnSize, decimalDigits, std::string_view(), &conversion, &Wide);
    c.CType = conversion.CType;
    c.OdbcType = conversion.OdbcType;
    c.Digits = conversion.Digits;
    c.Size = conversion.Size;
    c.TimeText =
        timeText && (conversion.CType == SQL_C_TYPE_TIME || conversion.CType == SQL_C_TYPE_TIMESTAMP);
    if (c.TimeText)
        c.CType = SQL_C_WCHAR;
    c.Text = c.CType == SQL_C_WCHAR;
    // Room for the declared size at first; a longer text widens the column.
    size_t chars = columnSize > 0 && columnSize < 256 && !c.TimeText ? static_cast<size_t>(columnSize) : 32;
    c.Width = c.Text ? (chars + 1) * sizeof(char16_t) : ElementSize(c.CType);
    c.FirstWidth = c.Width;
    Cols.push_back(std::move(c));
    return static_cast<int>(Cols.size()) - 1;
}

bool TSQLParamArray::AddRow() {
    // A long text's row may ask more than the process can have: that row is refused, the load goes on.
    try {
        for (TColumn& c : Cols) {
            c.Data.resize(static_cast<size_t>(RowCount + 1) * c.Width);
            c.Indicator.resize(static_cast<size_t>(RowCount + 1), SQL_NULL_DATA);
            c.Indicator.back() = SQL_NULL_DATA;
        }
    } catch (const std::bad_alloc&) {
        for (TColumn& c : Cols) {
            c.Data.resize(static_cast<size_t>(RowCount) * c.Width);
            c.Indicator.resize(static_cast<size_t>(RowCount));
        }
        return false;
    }
    ++RowCount;
    return true;
}

size_t TSQLParamArray::RowBytes() const {
    size_t bytes = 0;
    for (const TColumn& c : Cols)
        bytes += c.Width + sizeof(intptr_t);
    return bytes;
}

void TSQLParamArray::DropRow() {
    if (RowCount == 0)
        return;
    --RowCount;
    for (TColumn& c : Cols) {
        c.Data.resize(static_cast<size_t>(RowCount) * c.Width);
        c.Indicator.resize(static_cast<size_t>(RowCount));
    }
}

void TSQLParamArray::Clear() {
    RowCount = 0;
    for (TColumn& c : Cols) {
        c.Data.clear();
        c.Indicator.clear();
        c.Longest = 0;
        // The next rows need not take the room one long text took (its buffer is given back).
        if (c.Width > c.FirstWidth && c.Width > LONG_ELEMENT_BYTES) {
            c.Width = c.FirstWidth;
            c.Data.shrink_to_fit();
        }
    }
}

// Lays the column's rows out again at a larger element width; false (the column as it was) when there is
// no memory for it.
bool TSQLParamArray::Widen(TColumn& c, size_t width) {
    std::vector<unsigned char> data;
    try {
        data.resize(static_cast<size_t>(RowCount) * width);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int r = 0; r < RowCount; ++r)
        std::memcpy(&data[static_cast<size_t>(r) * width], &c.Data[static_cast<size_t>(r) * c.Width], c.Width);
    c.Data.swap(data);
    c.Width = width;
    return true;
}

void TSQLParamArray::SetNull(int column) {
    if (column >= 0 && column < Columns() && RowCount > 0)
        Cols[static_cast<size_t>(column)].Indicator[static_cast<size_t>(RowCount - 1)] = SQL_NULL_DATA;
}

int TSQLParamArray::SetValue(int column, std::string_view value, std::string* why, bool emptyIsText) {
    if (column < 0 || column >= Columns() || RowCount == 0) {
        *why = "no such parameter column";
        return -1;
    }
    TColumn& c = Cols[static_cast<size_t>(column)];
    TParamConversion conversion;
    bool converted = false;
    try {
        converted = ConvertParamText(c.SqlType, c.ColumnSize, c.DecimalDigits, value, &conversion, &Wide,
                                     emptyIsText);
    } catch (const std::bad_alloc&) {
        *why = NoMemoryReason(value.size());
        return -1;
    }
    if (!converted) {
        *why = conversion.Reason(value);
        return -1;
    }
    size_t row = static_cast<size_t>(RowCount - 1);
    if (conversion.Null) {
        c.Indicator[row] = SQL_NULL_DATA;
        return 0;
    }
    if (c.TimeText) {
        // The driver is told the longest text and the most fraction digits of the column's values.
        const size_t digits = TimeAsText(conversion, value, &TimeBuffer);
        AnsiToSqlWide(TimeBuffer, &Wide);
        c.Size = std::max(c.Size, TimeBuffer.size());
        c.Digits = std::max<SQLSMALLINT>(c.Digits, static_cast<SQLSMALLINT>(std::min<size_t>(digits, 9)));
    }
    if (c.Text) {
        size_t bytes = Wide.size() * sizeof(char16_t);
        if (bytes + sizeof(char16_t) > c.Width) {
            size_t width = bytes + bytes / 2 + sizeof(char16_t) * 8;
            if (Limit && RowCount > 1 && Bytes() + static_cast<size_t>(RowCount) * (width - c.Width) > Limit)
                return PARAM_ARRAY_FULL;
            if (!Widen(c, width)) {
                *why = NoMemoryReason(value.size());
                return -1;
            }
        }
        unsigned char* at = &c.Data[row * c.Width];
        std::memcpy(at, Wide.data(), bytes);
        std::memset(at + bytes, 0, sizeof(char16_t));
        c.Indicator[row] = static_cast<intptr_t>(bytes);
        if (Wide.size() > c.Longest)
            c.Longest = Wide.size();
        return 0;
    }
    unsigned char* at = &c.Data[row * c.Width];
    switch (c.CType) {
    case SQL_C_SLONG:
        std::memcpy(at, &conversion.Long, sizeof(SQLINTEGER));
        break;
    case SQL_C_DOUBLE:
        std::memcpy(at, &conversion.Double, sizeof(SQLDOUBLE));
        break;
    default:
        std::memcpy(at, conversion.Date, c.Width);
        // A timestamp tells the driver the most fraction digits of any of its values.
        if (conversion.Digits > c.Digits) {
            c.Digits = conversion.Digits;
            c.Size = conversion.Size;
        }
        break;
    }
    c.Indicator[row] = 0;
    return 0;
}

void TSQLParamArray::ArrayLiteral(int column, std::string* out) const {
    out->assign(1, '{');
    if (column < 0 || column >= Columns()) {
        out->push_back('}');
        return;
    }
    const TColumn& c = Cols[static_cast<size_t>(column)];
    std::string text;
    char number[64];
    for (int r = 0; r < RowCount; ++r) {
        if (r)
            out->push_back(',');
        size_t row = static_cast<size_t>(r);
        if (c.Indicator[row] == SQL_NULL_DATA) {
            out->append("NULL");
            continue;
        }
        const unsigned char* at = &c.Data[row * c.Width];
        switch (c.CType) {
        case SQL_C_WCHAR:
            SqlWideToAnsi(reinterpret_cast<const char16_t*>(at), static_cast<size_t>(c.Indicator[row]) / 2, &text);
            // Quoted, with the two characters the array syntax gives a meaning inside quotes escaped.
            out->push_back('"');
            for (char ch : text) {
                if (ch == '"' || ch == '\\')
                    out->push_back('\\');
                out->push_back(ch);
            }
            out->push_back('"');
            continue;
        case SQL_C_SLONG: {
            SQLINTEGER v;
            std::memcpy(&v, at, sizeof v);
            std::snprintf(number, sizeof number, "%ld", static_cast<long>(v));
            break;
        }
        case SQL_C_DOUBLE: {
            SQLDOUBLE v;
            std::memcpy(&v, at, sizeof v);
            std::snprintf(number, sizeof number, "%.17g", v);
            break;
        }
        case SQL_C_TYPE_DATE: {
            SQL_DATE_STRUCT d;
            std::memcpy(&d, at, sizeof d);
            std::snprintf(number, sizeof number, "%04d-%02u-%02u", d.year, d.month, d.day);
            break;
        }
        case SQL_C_TYPE_TIME: {
            SQL_TIME_STRUCT t;
            std::memcpy(&t, at, sizeof t);
            std::snprintf(number, sizeof number, "%02u:%02u:%02u", t.hour, t.minute, t.second);
            break;
        }
        default: {
            SQL_TIMESTAMP_STRUCT t;
            std::memcpy(&t, at, sizeof t);
            std::snprintf(number, sizeof number, "%04d-%02u-%02u %02u:%02u:%02u.%03lu", t.year, t.month, t.day,
                          t.hour, t.minute, t.second, static_cast<unsigned long>(t.fraction / 1000000));
            break;
        }
        }
        out->append(number);
    }
    out->push_back('}');
}

int TSQLStatement::ExecuteRows(TSQLParamArray& values, const std::vector<int>& markerColumns, long* rows) {
    *rows = 0;
    if (ConnectionFailed())
        return ReturnCode;
    for (int column : markerColumns)
        if (column < 0 || column >= values.Columns())
            return RecordError("07009", "Invalid parameter number");
    ReleaseRowSet();
    ReleaseColumns();
    if (PreparedNothing || values.Rows() == 0)
        return Record(SQL_SUCCESS);
    // The markers stay bound to the array's buffers from one run to the next; they are bound again only
    // when a buffer moved or a column's told size changed.
    std::vector<size_t> binding;
    binding.reserve(values.Cols.size() * 5 + 1);
    binding.push_back(markerColumns.size() * static_cast<size_t>(values.Rows()));
    for (TSQLParamArray::TColumn& c : values.Cols) {
        size_t size = c.Text && c.ColumnSize <= 0 ? (c.Longest ? c.Longest : 1) : c.Size;
        binding.insert(binding.end(), {reinterpret_cast<size_t>(c.Data.data()),
                                       reinterpret_cast<size_t>(c.Indicator.data()), c.Width, size,
                                       static_cast<size_t>(c.Digits)});
    }
    bool rebind = BoundArray != &values || Binding != binding;
    if (rebind) {
        if (Params)
            ResetParams();
        size_t perRow = markerColumns.size();
        for (size_t m = 0; m < perRow * static_cast<size_t>(values.Rows()); ++m) {
            size_t r = m / perRow;
            size_t k = static_cast<size_t>(markerColumns[m % perRow]);
            const TSQLParamArray::TColumn& c = values.Cols[k];
            Record(SQL_CALL(SQLBindParameter(
                SqlH(Handle), static_cast<SQLUSMALLINT>(m + 1), SQL_PARAM_INPUT, c.CType, c.OdbcType,
                static_cast<SQLULEN>(binding[1 + k * 5 + 3]), c.Digits, const_cast<unsigned char*>(&c.Data[r * c.Width]), static_cast<SQLLEN>(c.Width),
                reinterpret_cast<SQLLEN*>(const_cast<intptr_t*>(&c.Indicator[r])))));
            if (!Succeeded()) {
                BoundArray = nullptr;
                return ReturnCode;
            }
        }
        BoundArray = &values;
        Binding.swap(binding);
    }
    // A searched statement that touched no row gives SQL_NO_DATA.
    SQLRETURN rc = SQL_CALL(SQLExecute(SqlH(Handle)));
    Record(rc == SQL_NO_DATA ? SQL_SUCCESS : rc);
    if (Succeeded()) {
        SQLLEN n = 0;
        if (SQL_SUCCEEDED(SQLRowCount(SqlH(Handle), &n)) && n > 0)
            *rows = static_cast<long>(n);
    }
    return ReturnCode;
}
