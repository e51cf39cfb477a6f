#include "sqltypenames.h"

#include <climits>
#include <cstring>
#include <initializer_list>

namespace {

struct TSqlTypeRow {
    const char* Name;
    bool Prefix; // the name ends in "(" and the numbers follow it
    int Code;
    int Precision;
};

const TSqlTypeRow SqlTypeRows[] = {
    {"BIT", false, SqlTypeBit, 1},
    {"CHAR(", true, SqlTypeChar, 0},
    {"DATE", false, SqlTypeDate, 10},
    {"DECIMAL(", true, SqlTypeDecimal, 0},
    {"DOUBLE PRECISION", false, SqlTypeDouble, 15},
    {"FLOAT", false, SqlTypeFloat, 15},
    {"INTEGER", false, SqlTypeInteger, 10},
    {"NUMERIC(", true, SqlTypeNumeric, 0},
    {"REAL", false, SqlTypeReal, 7},
    {"SMALLINT", false, SqlTypeSmallInt, 5},
    {"TIME", false, SqlTypeTime, 8},
    {"TIMESTAMP", false, SqlTypeTimestamp, 19},
    {"TINYINT", false, SqlTypeTinyInt, 3},
    {"VARCHAR(", true, SqlTypeVarchar, 0},
};

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Compares `text` with the upper-case `name`: whole text, or only as far as the name goes.
bool MatchesName(const char* text, const char* name, bool prefix) {
    for (; *name; ++name, ++text) {
        if (UpperAscii(*text) != *name)
            return false;
    }
    return prefix || *text == '\0';
}

// The decimal number at `p` as atoi reads it (blanks, a sign, digits), held within the int range so that
// a model file with an absurd size cannot overflow it.
int ReadNumber(const char* p) {
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (value < INT_MAX)
            value = value * 10 + (*p - '0');
    }
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(negative ? -value : value);
}

// The number after the first `mark` of the text, 0 when the text has none.
int NumberAfter(const char* text, char mark) {
    const char* p = std::strchr(text, mark);
    return p ? ReadNumber(p + 1) : 0;
}

const char EmptyText[] = "";

} // namespace

int ParseSqlTypeName(const char* typeText, int* code, int* precision, int* scale) {
    if (!typeText)
        return 0;
    for (const TSqlTypeRow& row : SqlTypeRows) {
        if (!MatchesName(typeText, row.Name, row.Prefix))
            continue;
        int p = row.Precision;
        int s = 0;
        if (row.Prefix) {
            p = NumberAfter(typeText, '(');
            // Only the fixed-point types carry a scale; CHAR(5,2) is a CHAR(5).
            if (row.Code == SqlTypeDecimal || row.Code == SqlTypeNumeric)
                s = NumberAfter(typeText, ',');
        }
        *code = row.Code;
        *precision = p;
        *scale = s;
        return 1;
    }
    return 0;
}

int korvel::CodeTextWidth(const char* code) {
    return code ? static_cast<int>(std::strlen(code)) : 0;
}

const char* FindOrderBy(const char* sql) {
    if (!sql || !*sql)
        return EmptyText;
    for (const char* phrase : {"ORDER BY", "order by", "Order By"}) {
        if (const char* found = std::strstr(sql, phrase))
            return found;
    }
    return EmptyText;
}

const char* OrderByList(const char* sql) {
    const char* tail = FindOrderBy(sql);
    if (!*tail)
        return EmptyText;
    // Skip the phrase and the one character after it, but never past the end of a text that stops right
    // after "ORDER BY".
    size_t length = std::strlen(tail);
    return length >= 9 ? tail + 9 : tail + length;
}
