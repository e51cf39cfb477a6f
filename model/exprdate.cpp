// The date and time functions of the expression language.  Dates are ISO texts yyyy-mm-dd read by
// position, times hh:mm:ss; the time functions also read the time part of a timestamp, as NOW() gives.
#include <cstring>
#include <string>

#include "dates.h"
#include "errstatus.h"
#include "expression.h"

namespace {

// The decimal number of characters [from, from + count) of the text, 0 for a piece beyond its end.
int ReadPiece(const char* text, size_t length, size_t from, size_t count) {
    if (from >= length)
        return 0;
    std::string piece(text + from, from + count <= length ? count : length - from);
    return TextToInteger(piece.c_str());
}

struct TDateParts {
    int year, month, day;
};

TDateParts ReadDate(const char* text) {
    size_t length = strlen(text);
    return {ReadPiece(text, length, 0, 4), ReadPiece(text, length, 5, 2), ReadPiece(text, length, 8, 2)};
}

long long FloorDiv(long long a, long long b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// A running day number: days before 1 January of the year, with every leap day, plus the day of the
// year.  A month outside 1 to 12 is taken as its nearest month; the day is added as it is.
long long DayNumber(const TDateParts& date) {
    static const int daysBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    long long year = date.year;
    int month = date.month < 0 ? 0 : date.month > 12 ? 12 : date.month;
    long long previous = year - 1;
    long long days = 365 * year + FloorDiv(previous, 4) - FloorDiv(previous, 100) + FloorDiv(previous, 400);
    days += daysBefore[month] + date.day;
    if (month > 2 && IsLeapYear(year))
        ++days;
    return days;
}

int IllegalCall(const char* name) {
    SetExpressionError(215, name);
    return 0;
}

} // namespace

int TExpression::DateFunction(TDBRecord* record, TExprNode* node, TExprValue& value) {
    const int row = node->op;
    char today[16], now[16];
    switch (row) {
    case ExprFnNow:
        TodayIso(today);
        NowTime(now);
        value.SetText((std::string(today) + " " + now).c_str());
        return 1;
    case ExprFnCurdate:
        TodayIso(today);
        value.SetText(today);
        return 1;
    case ExprFnCurtime:
        NowTime(now);
        value.SetText(now);
        return 1;
    default:
        break;
    }

    TExprValue args[4];
    if (!EvaluateArguments(record, node, args, 4))
        return 0;
    const char* text = args[0].AsText();
    const size_t length = strlen(text);

    switch (row) {
    case ExprFnHour:
    case ExprFnMinute:
    case ExprFnSecond: {
        const char* name = row == ExprFnHour ? "HOUR" : row == ExprFnMinute ? "MINUTE" : "SECOND";
        // A time of 8 characters, or a timestamp of 19 (optionally followed by a fraction of a second).
        size_t start;
        if (length == 8)
            start = 0;
        else if ((length == 19 || (length > 19 && text[19] == '.')) && text[10] == ' ')
            start = 11;
        else
            return IllegalCall(name);
        size_t offset = row == ExprFnHour ? 0 : row == ExprFnMinute ? 3 : 6;
        value.SetInteger(ReadPiece(text, length, start + offset, 2));
        return 1;
    }
    case ExprFnCompareDates: {
        long long days = DayNumber(ReadDate(text)) - DayNumber(ReadDate(args[1].AsText()));
        value.SetInteger(static_cast<int32_t>(days > INT32_MAX   ? INT32_MAX
                                              : days < INT32_MIN ? INT32_MIN
                                                                 : days));
        return 1;
    }
    case ExprFnAddToDate: {
        std::string date = AddToIsoDate(text, args[1].AsInteger(), args[2].AsInteger(), args[3].AsInteger());
        // The year is written with four digits: leading zeros, not blanks.
        size_t blanks = date.find_first_not_of(' ');
        if (blanks != std::string::npos && date[blanks] >= '0' && date[blanks] <= '9')
            date.replace(0, blanks, blanks, '0');
        value.SetText(date.c_str());
        return 1;
    }
    default:
        break;
    }

    // The remaining functions take a date of exactly 10 characters.
    static const struct {
        int row;
        const char* name;
    } names[] = {{ExprFnDayOfMonth, "DAYOFMONTH"},
                 {ExprFnDayOfWeek, "DAYOF../WEEK"},
                 {ExprFnDayOfYear, "DAYOF../WEEK"},
                 {ExprFnWeek, "DAYOF../WEEK"},
                 {ExprFnMonth, "MONTH"},
                 {ExprFnQuarter, "QUARTER"},
                 {ExprFnYear, "YEAR"}};
    const char* name = "";
    for (const auto& entry : names)
        if (entry.row == row)
            name = entry.name;
    if (length != 10)
        return IllegalCall(name);
    TDateParts date = ReadDate(text);
    switch (row) {
    case ExprFnDayOfMonth:
        value.SetInteger(date.day);
        return 1;
    case ExprFnMonth:
        value.SetInteger(date.month);
        return 1;
    case ExprFnQuarter:
        value.SetInteger((date.month - 1) / 3 + 1);
        return 1;
    case ExprFnYear:
        value.SetInteger(date.year);
        return 1;
    default:
        break;
    }
    if (row == ExprFnDayOfWeek)
        value.SetInteger(DayOfWeek(date.year, date.month, date.day));
    else if (row == ExprFnDayOfYear)
        value.SetInteger(DayOfYear(date.year, date.month, date.day));
    else
        value.SetInteger(WeekOfYear(date.year, date.month, date.day));
    return 1;
}
