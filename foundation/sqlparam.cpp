// Binding input parameters from texts.  A value is checked against its SQL type before it is bound: a
// text that is no value of the type is refused with a message instead of reaching the database as 0 or
// as part of itself.  Dates and times are bound as ODBC date structures, so the server's date-format
// setting never decides what a date text means.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "asciitext.h"
#include "dates.h"
#include "heapstr.h"
#include "numbers.h"
#include "sqlodbc.h"
#include "sqlparamconvert.h"
#include "sqlstatement.h"

namespace {

// [+-]digits, within the given range.  A fraction of zeros ("12.00", as a decimal value of a scale
// reads) is the same whole number; any other fraction is refused, never cut off.
bool ParseWhole(const std::string& t, long long low, long long high, int32_t* out, bool* outOfRange) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    // The whole part ends at the first point, or at the end of a text without one.
    size_t end = t.find('.');
    if (end == std::string::npos)
        end = t.size();
    // At least one digit must stand before the point, so "", "-" and ".0" are refused.
    if (i == end)
        return false;
    // Before the point only digits pass, after it only zeros; the point itself (k == end) matches
    // neither test. "12.00" passes, "12.50" and "1.0.0" do not.
    for (size_t k = i; k < t.size(); ++k)
        if (k < end ? !std::isdigit(static_cast<unsigned char>(t[k])) : k > end && t[k] != '0')
            return false;
    errno = 0;
    // strtoll stops at the point by itself. The loop above has already vetted every character, so
    // no end pointer is needed.
    long long v = std::strtoll(t.c_str(), nullptr, 10);
    // ERANGE catches numbers too long even for 64 bits. The range test must come before the cast
    // to 32 bits, which would otherwise change the value. outOfRange is only ever set here, so the
    // caller starts it at false.
    if (errno == ERANGE || v < low || v > high) {
        *outOfRange = true;
        return false;
    }
    *out = static_cast<int32_t>(v);
    return true;
}

// [+-]digits[.digits] or [+-].digits: the exact decimal form a NUMERIC or DECIMAL column takes.
bool IsDecimalText(const std::string& t) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "+" do not.
    size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            ++i, ++digits;
    }
    return digits > 0 && i == t.size();
}

bool ParseReal(const std::string& t, double* out) {
    if (t.empty())
        return false;
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' || c == 'e' ||
              c == 'E'))
            return false; // no "inf", "nan", hexadecimal or separators
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(t.c_str(), &end);
    // The character filter still lets "1e" and "1-2" through; strtod stops early on them, so the
    // end test refuses them. A value too large for a double, such as "1e999", is refused rather
    // than bound as infinity.
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// Reads exactly n digits at the given position. A text that is too short fails instead of being
// read past its end, and `out` is written only on success.
bool Digits(const std::string& t, size_t at, size_t n, int* out) {
    if (at + n > t.size())
        return false;
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(t[i])))
            return false;
        v = v * 10 + (t[i] - '0');
    }
    *out = v;
    return true;
}

// yyyy-mm-dd at the start of the text.
bool ParseDate(const std::string& t, SQL_DATE_STRUCT* d) {
    int y, m, day;
    // The length test stands before the indexing of t[4] and t[7], so a short text is never read
    // beyond its end. Whatever follows the tenth character is left for the caller to judge.
    if (!Digits(t, 0, 4, &y) || t.size() < 10 || t[4] != '-' || !Digits(t, 5, 2, &m) || t[7] != '-' ||
        !Digits(t, 8, 2, &day))
        return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes the table. February gets one more day in a leap year,
    // so 2024-02-29 passes and 2023-02-29 is refused. The structure is filled only after every
    // check.
    if (y < 1 || m < 1 || m > 12 || day < 1 || day > days[m - 1] + (m == 2 && IsLeapYear(y) ? 1 : 0))
        return false;
    d->year = static_cast<SQLSMALLINT>(y);
    d->month = static_cast<SQLUSMALLINT>(m);
    d->day = static_cast<SQLUSMALLINT>(day);
    return true;
}

// hh:mm[:ss[.fraction]] from `at` to the end; fraction in billionths.
bool ParseTime(const std::string& t, size_t at, SQL_TIME_STRUCT* time, SQLUINTEGER* fraction,
               int* fractionDigits) {
    int h, mi, s = 0;
    // Hours and minutes need two digits each, and the at + 5 test covers the colon between them.
    // Seconds may be missing and then stay 0.
    if (!Digits(t, at, 2, &h) || at + 5 > t.size() || t[at + 2] != ':' || !Digits(t, at + 3, 2, &mi))
        return false;
    size_t i = at + 5;
    if (i < t.size() && t[i] == ':') {
        if (!Digits(t, i + 1, 2, &s))
            return false;
        i += 3;
    }
    *fraction = 0;
    *fractionDigits = 0;
    if (i < t.size() && t[i] == '.') {
        ++i;
        SQLUINTEGER f = 0;
        int n = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
            // Nine digits fill the billionths; further ones are read but dropped, without
            // rounding.
            if (n < 9)
                f = f * 10 + static_cast<SQLUINTEGER>(t[i] - '0'), ++n;
            ++i;
        }
        if (n == 0)
            return false;
        *fractionDigits = n;
        // Scales a short fraction up to billionths: ".5" gives f = 5 and n = 1, and eight
        // multiplications make it 500000000.
        for (int k = n; k < 9; ++k)
            f *= 10;
        *fraction = f;
    }
    // Anything left over after the time refuses the text, as does a leap second such as
    // "23:59:60".
    if (i != t.size() || h > 23 || mi > 59 || s > 59)
        return false;
    time->hour = static_cast<SQLUSMALLINT>(h);
    time->minute = static_cast<SQLUSMALLINT>(mi);
    time->second = static_cast<SQLUSMALLINT>(s);
    return true;
}

const char* TypeName(int sqlType) {
    switch (sqlType) {
    case SqlTypeBit:
        return "BIT";
    case SqlTypeTinyInt:
        return "TINYINT";
    case SqlTypeNumeric:
        return "NUMERIC";
    case SqlTypeDecimal:
        return "DECIMAL";
    case SqlTypeInteger:
        return "INTEGER";
    case SqlTypeSmallInt:
        return "SMALLINT";
    case SqlTypeFloat:
        return "FLOAT";
    case SqlTypeReal:
        return "REAL";
    case SqlTypeDouble:
        return "DOUBLE";
    case SqlTypeDate:
        return "DATE";
    case SqlTypeTime:
        return "TIME";
    case SqlTypeTimestamp:
        return "TIMESTAMP";
    default:
        return "text";
    }
}

} // namespace

// Describes how one text is to be bound: C type, ODBC type, size, digits and the converted value.
// Text and decimal values go to `wide`, the others into `out`. A NULL still runs through the case
// of its type, because the driver needs the type and size as well; that is why the checks test
// c.Null first.
bool korvel::ConvertParamText(int sqlType, int columnSize, int decimalDigits, std::string_view value,
                              TParamConversion* out, std::u16string* wide, bool emptyIsText) {
    TParamConversion& c = *out;
    c.CType = SQL_C_WCHAR;
    c.OdbcType = static_cast<SQLSMALLINT>(sqlType);
    c.Size = columnSize > 0 ? static_cast<SQLULEN>(columnSize) : 0;
    c.Digits = static_cast<SQLSMALLINT>(decimalDigits);
    // The empty text is no value, whatever the type, unless the caller holds it apart from NULL.
    c.Null = value.empty() && !(emptyIsText && (sqlType == SqlTypeChar || sqlType == SqlTypeVarchar));
    c.State = nullptr;
    c.What = nullptr;
    c.TypeName = TypeName(sqlType);
    c.DisplayLength = 0;
    c.Clean.clear();
    // Only the non-text types use the trimmed form; CHAR and VARCHAR bind the value with its
    // blanks. A text of blanks alone is not empty, so it is not NULL, and a number or date type
    // refuses it.
    std::string_view t = Trim(value);
    bool outOfRange = false;

    switch (sqlType) {
    case SqlTypeChar:
    case SqlTypeVarchar:
        c.DisplayLength = SqlDisplaySize(sqlType, columnSize, decimalDigits);
        c.OdbcType = sqlType == SqlTypeVarchar ? SQL_VARCHAR : SQL_CHAR;
        AnsiToSqlWide(value.data(), value.size(), wide);
        // Without a declared size the text's own length in UTF-16 units serves, with 1 for an
        // empty text so that the size is never 0.
        if (c.Size == 0)
            c.Size = wide->empty() ? 1 : wide->size();
        return true;
    case SqlTypeNumeric:
    case SqlTypeDecimal:
        // "$", "%" and "#" are display symbols; a thousands separator is not stripped: "1,200" is refused.
        c.Clean.assign(t);
        EraseNumberSymbols(c.Clean);
        if (!c.Null && !IsDecimalText(c.Clean))
            return c.Refuse("22018");
        // Exact decimal text, so no digit is lost to a binary double on the way.
        AnsiToSqlWide(c.Clean, wide);
        if (c.Size == 0)
            c.Size = 18;
        return true;
    case SqlTypeInteger:
    case SqlTypeSmallInt:
    case SqlTypeTinyInt:
    case SqlTypeBit: {
        // The bounds depend on the type: "40000" fits INTEGER but is out of range for SMALLINT,
        // and "-1" is out of range for TINYINT and BIT.
        long long low = sqlType == SqlTypeInteger ? -2147483648LL : sqlType == SqlTypeSmallInt ? -32768 : 0;
        long long high = sqlType == SqlTypeInteger    ? 2147483647LL
                         : sqlType == SqlTypeSmallInt ? 32767
                         : sqlType == SqlTypeTinyInt  ? 255
                                                      : 1;
        if (!c.Null && !ParseWhole(std::string(t), low, high, &c.Long, &outOfRange)) {
            if (outOfRange)
                c.What = "is out of range for ";
            // 22003 tells a number outside the type's range from 22018, a text that is no whole
            // number at all.
            return c.Refuse(outOfRange ? "22003" : "22018");
        }
        c.CType = SQL_C_SLONG;
        // A bit travels as a whole number: every system converts 0 and 1 into its own bit or boolean.
        if (sqlType == SqlTypeBit)
            c.OdbcType = SQL_SMALLINT;
        c.Size = 0;
        c.Digits = 0;
        return true;
    }
    case SqlTypeFloat:
    case SqlTypeReal:
    case SqlTypeDouble:
        if (!c.Null && !ParseReal(std::string(t), &c.Double))
            return c.Refuse("22018");
        c.CType = SQL_C_DOUBLE;
        // Default precision in decimal digits: 7 for single precision, 15 for double.
        if (c.Size == 0)
            c.Size = sqlType == SqlTypeReal ? 7 : 15;
        return true;
    case SqlTypeDate:
    case SQL_TYPE_DATE: {
        auto* d = reinterpret_cast<SQL_DATE_STRUCT*>(c.Date);
        std::string text(t);
        // The date part of a timestamp text is the date.
        if (!c.Null && !ParseDate(text, d))
            return c.Refuse("22007");
        // The time part is dropped, but it must still be valid: "2024-02-29 25:00" is refused
        // rather than taken as its date.
        if (!c.Null && text.size() > 10) {
            SQL_TIME_STRUCT ignored;
            SQLUINTEGER f;
            int n;
            if (!((text[10] == ' ' || text[10] == 'T') && ParseTime(text, 11, &ignored, &f, &n)))
                return c.Refuse("22007");
        }
        c.DisplayLength = SqlDisplaySize(SqlTypeDate, columnSize, decimalDigits) + 4;
        c.CType = SQL_C_TYPE_DATE;
        c.OdbcType = SQL_TYPE_DATE;
        c.Size = 10;
        c.Digits = 0;
        return true;
    }
    case SqlTypeTime:
    case SQL_TYPE_TIME: {
        auto* tm = reinterpret_cast<SQL_TIME_STRUCT*>(c.Date);
        SQLUINTEGER f;
        int n;
        // SQL_TIME_STRUCT has no field for a fraction, so a fraction in the text is checked and
        // then left out.
        if (!c.Null && !ParseTime(std::string(t), 0, tm, &f, &n))
            return c.Refuse("22007");
        c.DisplayLength = SqlDisplaySize(SqlTypeTime, columnSize, decimalDigits) + 4;
        c.CType = SQL_C_TYPE_TIME;
        c.OdbcType = SQL_TYPE_TIME;
        c.Size = 8;
        c.Digits = 0;
        return true;
    }
    case SqlTypeTimestamp:
    case SQL_TYPE_TIMESTAMP: {
        auto* ts = reinterpret_cast<SQL_TIMESTAMP_STRUCT*>(c.Date);
        // Both start as zeros, so a date without a time binds as midnight.
        SQL_DATE_STRUCT d{};
        SQL_TIME_STRUCT tm{};
        SQLUINTEGER fraction = 0;
        int fractionDigits = 0;
        if (!c.Null) {
            std::string text(t);
            bool ok = ParseDate(text, &d);
            if (ok && text.size() > 10)
                ok = (text[10] == ' ' || text[10] == 'T') && ParseTime(text, 11, &tm, &fraction, &fractionDigits);
            if (!ok)
                return c.Refuse("22007");
        }
        *ts = SQL_TIMESTAMP_STRUCT{d.year, d.month, d.day, tm.hour, tm.minute, tm.second, fraction};
        c.DisplayLength = SqlDisplaySize(SqlTypeTimestamp, columnSize, decimalDigits) + 5;
        c.CType = SQL_C_TYPE_TIMESTAMP;
        c.OdbcType = SQL_TYPE_TIMESTAMP;
        // Milliseconds at most: the precision of SQL Server's DATETIME.
        c.Digits = static_cast<SQLSMALLINT>(fractionDigits > 3 ? 3 : fractionDigits);
        if (c.Digits == 0 && fraction != 0)
            c.Digits = 3;
        // Integer division cuts the fraction to whole milliseconds, so that it carries no more
        // digits than are declared. ".123456" arrives as 123456000 and becomes 123000000, with 3
        // digits and a size of 23 (19 for date and time, the point, 3 digits).
        ts->fraction = fraction / 1000000 * 1000000;
        c.Size = c.Digits ? 20 + static_cast<SQLULEN>(c.Digits) : 19;
        return true;
    }
    default:
        // Lets the caller tell a type that cannot be bound from a value that does not fit its
        // type.
        c.Unbindable = true;
        return c.Refuse("HY004");
    }
}

// The value is cut to 200 characters, which leaves room in the message for the reason and the type
// name. It is copied to a std::string first because a string_view need not end in a terminator.
std::string TParamConversion::Reason(std::string_view value) const {
    char message[SQL_MESSAGE_SIZE];
    if (Unbindable)
        std::snprintf(message, sizeof message, "SQL type %s cannot be bound", TypeName);
    else if (What)
        std::snprintf(message, sizeof message, "'%.200s' %s%s", std::string(value).c_str(), What, TypeName);
    else
        std::snprintf(message, sizeof message, "'%.200s' is not a valid %s value", std::string(value).c_str(),
                      TypeName);
    return message;
}

// Finds the list node of a zero-based marker and creates any that are missing: marker 3 on an
// empty list makes four nodes. The search goes on from the last node used, so binding markers in
// order takes one step each; only going back restarts at the head. Nodes never move when the list
// grows, so the buffer addresses given to the driver stay valid.
TSQLParam* TSQLStatement::ParamNode(int marker) {
    TSQLParam* node = LastParam;
    int at = LastMarker;
    if (!node || at > marker) {
        if (!Params)
            Params = new TSQLParam;
        node = Params;
        at = 0;
    }
    for (; at < marker; ++at) {
        if (!node->Next)
            node->Next = new TSQLParam;
        node = node->Next;
    }
    // Code that frees the list must clear LastParam too, or the next search would start from a
    // freed node.
    LastParam = node;
    LastMarker = marker;
    return node;
}

// Keeps the refusal on the parameter as well as on the statement. Without a name the message
// counts from 1, so marker 0 reads "Parameter 1".
int TSQLStatement::RefuseParam(TSQLParam* param, int marker, const char* name, const char* sqlState,
                               const std::string& why) {
    param->BindError =
        (name && *name ? std::string(name) : "Parameter " + std::to_string(marker + 1)) + ": " + why;
    param->BindState = sqlState;
    return RecordError(sqlState, param->BindError.c_str());
}

// Converts the value, stores the result in the marker's node and gives the driver the addresses
// inside that node. The type, size and digits are kept there for SetParamValue.
int TSQLStatement::BindParam(int marker, int sqlType, int columnSize, int decimalDigits, const char* value,
                             const char* name, bool emptyIsText) {
    if (marker < 0)
        return RecordError("07009", "Invalid parameter number");
    if (!value)
        value = "";
    if (BoundArray && Params == nullptr) {
        // The markers are bound to a parameter array: they all go, so that none keeps a stale buffer.
        SQL_CLEANUP(SQLFreeStmt(SqlH(Handle), SQL_RESET_PARAMS));
    }
    BoundArray = nullptr;
    TSQLParam* p = ParamNode(marker);
    p->SqlType = sqlType;
    p->ColumnSize = columnSize;
    p->DecimalDigits = decimalDigits;
    p->Text = value;
    p->BindError.clear();
    p->Indicator = 0;
    TParamConversion c;
    std::string_view text(value);
    // The wide text is written straight into the node because the driver reads it only at execute,
    // when the local `c` is gone. A refused value returns before SQLBindParameter, with the reason
    // in BindError.
    if (!ConvertParamText(sqlType, columnSize, decimalDigits, text, &c, &p->Wide, emptyIsText)) {
        if (c.Unbindable) {
            char message[SQL_MESSAGE_SIZE];
            std::snprintf(message, sizeof message, "Parameter %d: SQL type %d cannot be bound", marker + 1,
                          sqlType);
            p->BindError = message;
            p->BindState = c.State;
            return RecordError(c.State, message);
        }
        return RefuseParam(p, marker, name, c.State, c.Reason(text));
    }
    p->BufferLength = c.DisplayLength;
    SQLPOINTER data = nullptr;
    SQLLEN bufferLength = 0;
    switch (c.CType) {
    case SQL_C_WCHAR:
        // Keeps the text without its display symbols, as it is actually bound.
        if (sqlType == SqlTypeNumeric || sqlType == SqlTypeDecimal)
            p->Text = c.Clean;
        data = p->Wide.data();
        // ODBC wants the length in bytes, not characters: "abc" gives 6. As the indicator holds
        // the same length, no terminator is needed.
        bufferLength = static_cast<SQLLEN>(p->Wide.size() * sizeof(char16_t));
        p->Indicator = bufferLength;
        break;
    case SQL_C_SLONG:
        p->LongValue = c.Long;
        data = &p->LongValue;
        break;
    case SQL_C_DOUBLE:
        p->DoubleValue = c.Double;
        data = &p->DoubleValue;
        break;
    default:
        // The remaining C types are the date, time and timestamp structures. The whole buffer is
        // copied, whichever of them it holds.
        std::memcpy(p->DateValue, c.Date, sizeof p->DateValue);
        data = p->DateValue;
        break;
    }
    // Must follow the switch, where the text case sets the indicator to a length.
    if (c.Null)
        p->Indicator = SQL_NULL_DATA;
    // ODBC numbers parameters from 1. The driver keeps the addresses of the data and of the
    // indicator, so the node must live and its buffers stay unchanged until the statement has
    // executed.
    SQLRETURN rc = SQL_CALL(SQLBindParameter(SqlH(Handle), static_cast<SQLUSMALLINT>(marker + 1),
                                             SQL_PARAM_INPUT, c.CType, c.OdbcType, c.Size, c.Digits, data,
                                             bufferLength, reinterpret_cast<SQLLEN*>(&p->Indicator)));
    Record(rc);
    if (!Succeeded()) {
        // The fallbacks make sure that a failed bind never leaves BindError empty.
        p->BindError = Message[0] ? Message : "Parameter could not be bound";
        p->BindState = SqlState[0] ? SqlState : "HY000";
    }
    return ReturnCode;
}

// Gives an already bound marker a new value with its stored type. It binds again instead of
// overwriting the buffer, because a new text can change the length and move the wide string.
int TSQLStatement::SetParamValue(int marker, const char* value) {
    TSQLParam* p = Params;
    for (int i = 0; p && i < marker; ++i)
        p = p->Next;
    // A negative marker skips the loop and leaves p at the first node, so it needs its own test.
    if (!p || marker < 0)
        return RecordError("07009", "Invalid parameter number");
    return BindParam(marker, p->SqlType, p->ColumnSize, p->DecimalDigits, value);
}
