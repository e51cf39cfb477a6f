/*
 * Converts dates between ISO text, the user's day-first form and the TSystemTime record, and does
 * calendar arithmetic on them. Readers pick numbers from fixed positions with NumberAt, so
 * malformed pieces become 0 or odd values instead of errors. Anything that needs the present
 * moment asks AppLocalTime, so a replaced clock reaches it too. Several functions return a static
 * buffer, so a result lasts only until the same function runs again, and they are not meant for
 * concurrent calls.
 */
#include "dates.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "asciitext.h"
#include "date_internal.h"
#include "pictures.h"
#include "seams.h"

using dateinternal::DaysInMonth;
using dateinternal::NumberAt;

namespace {

// Days in a 400-year cycle of the Gregorian calendar: moving a date by this many days moves it by 400
// years exactly, which keeps date arithmetic with huge day counts quick.
constexpr long long DaysIn400Years = 146097;

// Clamps instead of letting the cast wrap: 70000 becomes 65535, not 4464.
uint16_t ToField(int value) {
    if (value < 0)
        return 0;
    return static_cast<uint16_t>(value > 65535 ? 65535 : value);
}

bool IsNoDate(const TSystemTime* record) {
    return record->wYear == 1901 && record->wMonth == 1 && record->wDay == 1;
}

} // namespace

int korvel::ExpandTwoDigitYear(int year) {
    if (year < 0 || year >= 100)
        return year;
    // With the pivot at 61, 60 becomes 2060 and 61 becomes 1961.
    return year < TwoDigitYearPivot ? 2000 + year : 1900 + year;
}

void TodayIso(char* buffer, size_t size) {
    TAppTime now{};
    AppLocalTime(&now);
    std::snprintf(buffer, size, "%04d-%02d-%02d", now.Year, now.Month, now.Day);
}

void NowTime(char* buffer, size_t size) {
    TAppTime now{};
    AppLocalTime(&now);
    std::snprintf(buffer, size, "%02d:%02d:%02d", now.Hour, now.Minute, now.Second);
}

TSystemTime korvel::LocalTimeNow() {
    TAppTime now{};
    AppLocalTime(&now);
    TSystemTime record{};
    record.wYear = static_cast<uint16_t>(now.Year);
    record.wMonth = static_cast<uint16_t>(now.Month);
    record.wDay = static_cast<uint16_t>(now.Day);
    record.wDayOfWeek = static_cast<uint16_t>(now.DayOfWeek);
    record.wHour = static_cast<uint16_t>(now.Hour);
    record.wMinute = static_cast<uint16_t>(now.Minute);
    record.wSecond = static_cast<uint16_t>(now.Second);
    record.wMilliseconds = static_cast<uint16_t>(now.Millisecond);
    return record;
}

int DayOfYear(int year, int month, int day) {
    // Index 0 is a leading 0 so that month 0 has no days before it.
    static const int daysBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int before = month >= 0 && month <= 12 ? daysBefore[month] : 0;
    // The table holds common-year counts, so the leap day is added from March on: 1 March 2024 is
    // 59 + 1 + 1 = 61.
    int leapDay = month > 2 && month <= 12 && IsLeapYear(year) ? 1 : 0;
    return before + day + leapDay;
}

int DayOfWeek(int year, int month, int day) {
    // Counted from 1 January 1980, a Tuesday, with a leap day every fourth year (no century rule).
    long long off = static_cast<long long>(year) - 1980;
    long long firstDay;
    if (off == 0)
        firstDay = 2;
    else if (off > 0)
        firstDay = off + 2 + (off + 3) / 4;
    else
        firstDay = off + 2 - (-off) / 4;
    // For 1 March 2024, off is 44, firstDay is 46 + 11 = 57 and n is 57 + 61 - 1 = 117. The
    // remainder by 7 is 5, so the result is 6, a Friday.
    long long n = firstDay + DayOfYear(year, month, day) - 1;
    long long r = n % 7;
    // The remainder takes the sign of n, which is negative for many earlier years.
    if (r < 0)
        r = (r + 7) % 7;
    return static_cast<int>(r) + 1;
}

int WeekOfYear(int year, int month, int day) {
    // The weekday of 1 January shifts the count so that a new week starts on each Sunday. In 2022,
    // which began on a Saturday (7), 1 January gives 6 / 7 + 1 = 1 and 2 January gives 7 / 7 + 1 =
    // 2.
    return (DayOfWeek(year, 1, 1) + DayOfYear(year, month, day) - 2) / 7 + 1;
}

const char* DisplayDateToIso(const char* text) {
    static char result[48];
    result[0] = '\0';
    if (!text || !*text)
        return result;
    char separator = std::strchr(text, '/') ? '/' : '-';
    // Day up to the first separator, month up to the second, year the rest; a missing piece reads as 0.
    const char* first = std::strchr(text, separator);
    size_t dayLength = first ? static_cast<size_t>(first - text) : std::strlen(text);
    int day = NumberAt(text, 0, dayLength);
    int month = 0;
    int year = 0;
    if (first) {
        const char* monthStart = first + 1;
        const char* second = std::strchr(monthStart, separator);
        size_t monthLength = second ? static_cast<size_t>(second - monthStart) : std::strlen(monthStart);
        month = NumberAt(monthStart, 0, monthLength);
        if (second)
            year = NumberAt(second + 1, 0);
    }
    // "5/3/24" gives "2024-03-05". A missing year is 0 and therefore expands to 2000, so "5/3"
    // gives "2000-03-05".
    std::snprintf(result, sizeof result, "%04d-%02d-%02d", ExpandTwoDigitYear(year), month, day);
    return result;
}

const char* IsoToDisplayDate(const char* text) {
    static char result[16];
    // Here the caller gets its own pointer back, null included, and not the static buffer.
    if (!text || std::strlen(text) < 5 || text[4] != '-')
        return text;
    size_t length = std::strlen(text);
    // Clips a piece to the text's end, so a short text gives empty pieces. At most ten characters
    // are ever copied, which fits the buffer.
    auto piece = [&](size_t from, size_t count) -> std::string_view {
        if (from >= length)
            return {};
        return std::string_view(text + from, from + count > length ? length - from : count);
    };
    // Copied piece by piece: reports convert a date or two per row, and a formatted print costs more
    // than the row's other cells.
    char* out = result;
    bool first = true;
    for (std::string_view part : {piece(8, 2), piece(5, 2), piece(0, 4)}) {
        if (!first)
            *out++ = '/';
        first = false;
        for (char c : part)
            *out++ = c;
    }
    *out = '\0';
    return result;
}

const char* AddToIsoDate(const char* text, int days, int months, int years) {
    static char result[48];
    // Years and months are applied before days, and a day too large for the new month runs on into
    // the next one: 2024-01-31 plus one month is 31 February, which ends as 2024-03-02.
    long long year = NumberAt(text, 0, 4) + static_cast<long long>(years);
    long long month = NumberAt(text, 5, 2) + static_cast<long long>(months);
    long long day = NumberAt(text, 8) + static_cast<long long>(days);
    // Bring the month into 1..12, carrying whole years.
    if (month > 12) {
        year += (month - 1) / 12;
        month = (month - 1) % 12 + 1;
    } else if (month < 1) {
        // Month 0 goes back one year to month 12, and month -12 goes back two years, also to 12.
        long long back = (12 - month) / 12;
        year -= back;
        month += 12 * back;
    }
    // Whole 400-year cycles first; the day-by-month walk then covers less than one cycle.
    if (day > DaysIn400Years) {
        // Dividing day - 1 keeps the remainder in 1..146097, so an exact multiple does not become
        // day 0.
        long long cycles = (day - 1) / DaysIn400Years;
        day -= cycles * DaysIn400Years;
        year += cycles * 400;
    } else if (day < -DaysIn400Years) {
        long long cycles = -day / DaysIn400Years;
        day += cycles * DaysIn400Years;
        year -= cycles * 400;
    }
    // Month lengths repeat every 400 years, so a year reduced to within 400 of 2000 has the same
    // leap rule and fits an int however far the date has moved.
    auto length = [&] { return DaysInMonth(static_cast<int>(year % 400 + 2000), static_cast<int>(month)); };
    while (day > length()) {
        day -= length();
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    // Day 0 is the last day of the month before, so the month steps back first and its length is
    // added after: 2024-03-00 becomes 2024-02-29.
    while (day < 1) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        day += length();
    }
    std::snprintf(result, sizeof result, "%4lld-%02lld-%02lld", year, month, day);
    return result;
}

void FormatToday(char* buffer, size_t size, const char* picture) {
    TAppTime now{};
    AppLocalTime(&now);
    auto is = [&](const char* name) {
        // Equal length plus a matching start makes this a whole-text comparison without regard to
        // case.
        return picture && std::strlen(picture) == std::strlen(name) && StartsWithNoCase(picture, name);
    };
    if (is("DD/MM/YY"))
        std::snprintf(buffer, size, "%02d/%02d/%02d", now.Day, now.Month, now.Year % 100);
    else if (is("DD/MM/YYYY"))
        std::snprintf(buffer, size, "%02d/%02d/%04d", now.Day, now.Month, now.Year);
    else if (is("MM/DD/YY"))
        std::snprintf(buffer, size, "%02d/%02d/%02d", now.Month, now.Day, now.Year % 100);
    else if (is("MM/DD/YYYY"))
        std::snprintf(buffer, size, "%02d/%02d/%04d", now.Month, now.Day, now.Year);
    else if (is("YYYY-MM-DD"))
        std::snprintf(buffer, size, "%04d-%02d-%02d", now.Year, now.Month, now.Day);
    else
        std::snprintf(buffer, size, "%02d/%02d/%04d", now.Day, now.Month, now.Year);
}

bool korvel::PlainTimestampText(const char* text, size_t length, std::string* out) {
    // yyyy-mm-dd hh:mm:ss.f...: only the fraction's zeros at its end go.
    if (length <= 20 || text[10] != ' ' || text[19] != '.')
        return false;
    size_t end = length;
    for (size_t i = 20; i < length; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    while (end > 20 && text[end - 1] == '0')
        --end;
    // A fraction of zeros alone takes its point with it, leaving the 19 characters up to the
    // seconds.
    if (end == 20)
        end = 19; // nothing left after the point
    // Nothing was trimmed, so out stays untouched and the caller keeps its own text.
    if (end == length)
        return false;
    out->assign(text, end);
    return true;
}

void IsoToSystemTime(const char* text, TSystemTime* record) {
    // Only the first 29 characters count.
    char t[30] = {};
    if (text)
        std::snprintf(t, sizeof t, "%s", text);
    *record = TSystemTime{};
    record->wYear = 1900;
    record->wMonth = 1;
    record->wDay = 1;
    if (!t[0])
        return;
    // The blank is tested before the colon because a timestamp holds both. A time alone keeps the
    // date 1900-01-01 set above.
    if (std::strchr(t, ' ')) {
        record->wYear = ToField(NumberAt(t, 0, 4));
        record->wMonth = ToField(NumberAt(t, 5, 2));
        record->wDay = ToField(NumberAt(t, 8, 2));
        record->wHour = ToField(NumberAt(t, 11, 2));
        record->wMinute = ToField(NumberAt(t, 14, 2));
        if (std::strlen(t) > 19 && t[19] == '.') {
            record->wSecond = ToField(NumberAt(t, 17, 2));
            // Servers trim or extend the fraction (".25", ".1234567"): read it as a fraction, not a count.
            int millis = 0;
            int digits = 0;
            // Runs three times whatever the length, and p stops at the first non-digit, so missing
            // places count as 0: ".25" gives 250 and ".1234567" gives 123.
            for (const char* p = t + 20; digits < 3; ++digits) {
                int digit = *p >= '0' && *p <= '9' ? *p++ - '0' : 0;
                millis = millis * 10 + digit;
            }
            record->wMilliseconds = ToField(millis);
        } else {
            record->wSecond = ToField(NumberAt(t, 17));
        }
    } else if (std::strchr(t, ':')) {
        record->wHour = ToField(NumberAt(t, 0, 2));
        record->wMinute = ToField(NumberAt(t, 3, 2));
        record->wSecond = ToField(NumberAt(t, 6));
    } else {
        record->wYear = ToField(NumberAt(t, 0, 4));
        record->wMonth = ToField(NumberAt(t, 5, 2));
        record->wDay = ToField(NumberAt(t, 8));
    }
}

const char* SystemTimeToIso(const TSystemTime* record, int parts) {
    static char result[48];
    const TSystemTime& r = *record;
    if (!(parts & IsoTimePart)) {
        if (IsNoDate(record))
            result[0] = '\0';
        else
            std::snprintf(result, sizeof result, "%04d-%02d-%02d", r.wYear, r.wMonth, r.wDay);
    } else if ((parts & IsoDatePart) && !IsNoDate(record)) {
        // A record dated 1901-01-01 does not come here even when both parts are asked for; it
        // prints its time alone.
        std::snprintf(result, sizeof result, "%04d-%02d-%02d %02d:%02d:%02d", r.wYear, r.wMonth, r.wDay,
                      r.wHour, r.wMinute, r.wSecond);
    } else {
        std::snprintf(result, sizeof result, "%02d:%02d:%02d", r.wHour, r.wMinute, r.wSecond);
    }
    return result;
}

const char* FormatSystemTime(const TSystemTime* record, const char* picture) {
    static char result[512];
    // A null picture is passed on as an empty one, but the record is read directly and must not be
    // null.
    FormatDateByPicture(result, sizeof result, picture ? picture : "", record->wYear, record->wMonth,
                        record->wDay, record->wHour, record->wMinute, record->wSecond);
    return result;
}
