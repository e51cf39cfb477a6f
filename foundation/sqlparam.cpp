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
#include "sqlstatement.h"

namespace {

// [+-]digits, within the given range.  A fraction of zeros ("12.00", as a decimal value of a scale
// reads) is the same whole number; any other fraction is refused, never cut off.
bool ParseWhole(const std::string& t, long long low, long long high, int32_t* out, bool* outOfRange) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t end = t.find('.');
    if (end == std::string::npos)
        end = t.size();
    if (i == end)
        return false;
    for (size_t k = i; k < t.size(); ++k)
        if (k < end ? !std::isdigit(static_cast<unsigned char>(t[k])) : k > end && t[k] != '0')
            return false;
    errno = 0;
    long long v = std::strtoll(t.c_str(), nullptr, 10);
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
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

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
    if (!Digits(t, 0, 4, &y) || t.size() < 10 || t[4] != '-' || !Digits(t, 5, 2, &m) || t[7] != '-' ||
        !Digits(t, 8, 2, &day))
        return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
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
            if (n < 9)
                f = f * 10 + static_cast<SQLUINTEGER>(t[i] - '0'), ++n;
            ++i;
        }
        if (n == 0)
            return false;
        *fractionDigits = n;
        for (int k = n; k < 9; ++k)
            f *= 10;
        *fraction = f;
    }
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
    LastParam = node;
    LastMarker = marker;
    return node;
}

int TSQLStatement::RefuseParam(TSQLParam* param, int marker, const char* sqlState, const char* what,
                               const char* value) {
    char message[SQL_MESSAGE_SIZE];
    std::snprintf(message, sizeof message, "Parameter %d: '%.200s' %s", marker + 1, value, what);
    param->BindError = message;
    param->BindState = sqlState;
    return RecordError(sqlState, message);
}

int TSQLStatement::BindParam(int marker, int sqlType, int columnSize, int decimalDigits, const char* value) {
    if (marker < 0)
        return RecordError("07009", "Invalid parameter number");
    if (!value)
        value = "";
    TSQLParam* p = ParamNode(marker);
    p->SqlType = sqlType;
    p->ColumnSize = columnSize;
    p->DecimalDigits = decimalDigits;
    p->Text = value;
    p->BindError.clear();
    p->Indicator = 0;
    char typeText[80];
    std::snprintf(typeText, sizeof typeText, "is not a valid %s value", TypeName(sqlType));

    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT odbcType = static_cast<SQLSMALLINT>(sqlType);
    SQLULEN size = columnSize > 0 ? static_cast<SQLULEN>(columnSize) : 0;
    SQLSMALLINT digits = static_cast<SQLSMALLINT>(decimalDigits);
    SQLPOINTER data = nullptr;
    SQLLEN bufferLength = 0;
    bool isNull = *value == '\0'; // the empty text is no value, whatever the type
    std::string t(Trim(value));
    bool outOfRange = false;

    switch (sqlType) {
    case SqlTypeChar:
    case SqlTypeVarchar:
        p->BufferLength = SqlDisplaySize(sqlType, columnSize, decimalDigits);
        odbcType = sqlType == SqlTypeVarchar ? SQL_VARCHAR : SQL_CHAR;
        AnsiToSqlWide(value, std::strlen(value), &p->Wide);
        data = p->Wide.data();
        bufferLength = static_cast<SQLLEN>(p->Wide.size() * sizeof(char16_t));
        p->Indicator = bufferLength;
        if (size == 0)
            size = p->Wide.empty() ? 1 : p->Wide.size();
        break;
    case SqlTypeNumeric:
    case SqlTypeDecimal: {
        // "$", "%" and "#" are display symbols; a thousands separator is not stripped: "1,200" is refused.
        char* heap = nullptr;
        DupString(&heap, t.c_str());
        std::string clean = StripNumberSymbols(&heap);
        FreeString(&heap);
        if (!isNull && !IsDecimalText(clean))
            return RefuseParam(p, marker, "22018", typeText, value);
        p->Text = clean;
        // Exact decimal text, so no digit is lost to a binary double on the way.
        AnsiToSqlWide(p->Text, &p->Wide);
        data = p->Wide.data();
        bufferLength = static_cast<SQLLEN>(p->Wide.size() * sizeof(char16_t));
        p->Indicator = bufferLength;
        if (size == 0)
            size = 18;
        break;
    }
    case SqlTypeInteger:
    case SqlTypeSmallInt:
    case SqlTypeTinyInt:
    case SqlTypeBit: {
        long long low = sqlType == SqlTypeInteger ? -2147483648LL : sqlType == SqlTypeSmallInt ? -32768 : 0;
        long long high = sqlType == SqlTypeInteger    ? 2147483647LL
                         : sqlType == SqlTypeSmallInt ? 32767
                         : sqlType == SqlTypeTinyInt  ? 255
                                                      : 1;
        if (!isNull && !ParseWhole(t, low, high, &p->LongValue, &outOfRange))
            return RefuseParam(p, marker, outOfRange ? "22003" : "22018",
                               outOfRange ? (std::string("is out of range for ") + TypeName(sqlType)).c_str()
                                          : typeText,
                               value);
        cType = SQL_C_SLONG;
        // A bit travels as a whole number: every system converts 0 and 1 into its own bit or boolean.
        if (sqlType == SqlTypeBit)
            odbcType = SQL_SMALLINT;
        data = &p->LongValue;
        size = 0;
        digits = 0;
        break;
    }
    case SqlTypeFloat:
    case SqlTypeReal:
    case SqlTypeDouble:
        if (!isNull && !ParseReal(t, &p->DoubleValue))
            return RefuseParam(p, marker, "22018", typeText, value);
        cType = SQL_C_DOUBLE;
        data = &p->DoubleValue;
        if (size == 0)
            size = sqlType == SqlTypeReal ? 7 : 15;
        break;
    case SqlTypeDate:
    case SQL_TYPE_DATE: {
        auto* d = reinterpret_cast<SQL_DATE_STRUCT*>(p->DateValue);
        // The date part of a timestamp text is the date.
        if (!isNull && !ParseDate(t, d))
            return RefuseParam(p, marker, "22007", typeText, value);
        if (!isNull && t.size() > 10) {
            SQL_TIME_STRUCT ignored;
            SQLUINTEGER f;
            int n;
            if (!((t[10] == ' ' || t[10] == 'T') && ParseTime(t, 11, &ignored, &f, &n)))
                return RefuseParam(p, marker, "22007", typeText, value);
        }
        p->BufferLength = SqlDisplaySize(SqlTypeDate, columnSize, decimalDigits) + 4;
        cType = SQL_C_TYPE_DATE;
        odbcType = SQL_TYPE_DATE;
        data = d;
        size = 10;
        digits = 0;
        break;
    }
    case SqlTypeTime:
    case SQL_TYPE_TIME: {
        auto* tm = reinterpret_cast<SQL_TIME_STRUCT*>(p->DateValue);
        SQLUINTEGER f;
        int n;
        if (!isNull && !ParseTime(t, 0, tm, &f, &n))
            return RefuseParam(p, marker, "22007", typeText, value);
        p->BufferLength = SqlDisplaySize(SqlTypeTime, columnSize, decimalDigits) + 4;
        cType = SQL_C_TYPE_TIME;
        odbcType = SQL_TYPE_TIME;
        data = tm;
        size = 8;
        digits = 0;
        break;
    }
    case SqlTypeTimestamp:
    case SQL_TYPE_TIMESTAMP: {
        auto* ts = reinterpret_cast<SQL_TIMESTAMP_STRUCT*>(p->DateValue);
        SQL_DATE_STRUCT d{};
        SQL_TIME_STRUCT tm{};
        SQLUINTEGER fraction = 0;
        int fractionDigits = 0;
        if (!isNull) {
            bool ok = ParseDate(t, &d);
            if (ok && t.size() > 10)
                ok = (t[10] == ' ' || t[10] == 'T') && ParseTime(t, 11, &tm, &fraction, &fractionDigits);
            if (!ok)
                return RefuseParam(p, marker, "22007", typeText, value);
        }
        *ts = SQL_TIMESTAMP_STRUCT{d.year, d.month, d.day, tm.hour, tm.minute, tm.second, fraction};
        p->BufferLength = SqlDisplaySize(SqlTypeTimestamp, columnSize, decimalDigits) + 5;
        cType = SQL_C_TYPE_TIMESTAMP;
        odbcType = SQL_TYPE_TIMESTAMP;
        data = ts;
        // Milliseconds at most: the precision of SQL Server's DATETIME.
        digits = static_cast<SQLSMALLINT>(fractionDigits > 3 ? 3 : fractionDigits);
        if (digits == 0 && fraction != 0)
            digits = 3;
        ts->fraction = fraction / 1000000 * 1000000;
        size = digits ? 20 + static_cast<SQLULEN>(digits) : 19;
        break;
    }
    default: {
        char message[SQL_MESSAGE_SIZE];
        std::snprintf(message, sizeof message, "Parameter %d: SQL type %d cannot be bound", marker + 1,
                      sqlType);
        p->BindError = message;
        p->BindState = "HY004";
        return RecordError("HY004", message);
    }
    }
    if (isNull)
        p->Indicator = SQL_NULL_DATA;
    SQLRETURN rc = SQL_CALL(SQLBindParameter(SqlH(Handle), static_cast<SQLUSMALLINT>(marker + 1),
                                             SQL_PARAM_INPUT, cType, odbcType, size, digits, data,
                                             bufferLength, reinterpret_cast<SQLLEN*>(&p->Indicator)));
    Record(rc);
    if (!Succeeded()) {
        p->BindError = Message[0] ? Message : "Parameter could not be bound";
        p->BindState = SqlState[0] ? SqlState : "HY000";
    }
    return ReturnCode;
}

int TSQLStatement::SetParamValue(int marker, const char* value) {
    TSQLParam* p = Params;
    for (int i = 0; p && i < marker; ++i)
        p = p->Next;
    if (!p || marker < 0)
        return RecordError("07009", "Invalid parameter number");
    return BindParam(marker, p->SqlType, p->ColumnSize, p->DecimalDigits, value);
}
