// Dates and times as the database holds them: ISO texts (yyyy-mm-dd, hh:mm:ss, yyyy-mm-dd hh:mm:ss with an
// optional fraction of a second), their conversion to and from the date-time picker's record, the user's
// day/month/year form, and the calendar arithmetic of the expression language.
//
// Operations that return text return it in a buffer of their own that the next call of the same operation
// overwrites: copy the text before calling again.  Operations that write into a caller's buffer take its
// size and never write past it (the text is cut instead).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The fields of the Windows SYSTEMTIME record, in its order, so that the portable code needs no windows.h.
// dates_win.h converts to and from the real record.
struct TSystemTime {
    uint16_t wYear;
    uint16_t wMonth;
    uint16_t wDayOfWeek;
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
};

// Two-digit years: one rule for every place that reads one (typed dates, pictures with YY or Y, the
// report library).  Years below the pivot are in the 2000s, the others in the 1900s, so "11" is 2011 and
// "75" is 1975.
constexpr int TwoDigitYearPivot = 61;
namespace korvel {
int ExpandTwoDigitYear(int year);
} // namespace korvel

// Today's local date as "yyyy-mm-dd" (needs 11 characters) and the local time as "hh:mm:ss" (9).
void TodayIso(char* buffer, size_t size);
void NowTime(char* buffer, size_t size);
template <size_t N> void TodayIso(char (&buffer)[N]) {
    TodayIso(buffer, N);
}
template <size_t N> void NowTime(char (&buffer)[N]) {
    NowTime(buffer, N);
}

namespace korvel {
// The local time as the clock seam gives it (a test's clock or a walked day's replaces the system's).
TSystemTime LocalTimeNow();

// The Gregorian rule: every fourth year, but not the hundredth unless it is also the four hundredth.  Any
// year, negative ones included (the expression language counts days across them).
constexpr bool IsLeapYear(long long year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
} // namespace korvel
using namespace korvel;

// Calendar arithmetic; 1 = 1 January, weekdays 1 = Sunday .. 7 = Saturday, weeks begin on Sunday and week 1
// holds 1 January.  No argument is validated; a month outside 0..12 has no days before it.
int DayOfYear(int year, int month, int day);
int DayOfWeek(int year, int month, int day);
int WeekOfYear(int year, int month, int day);

// "d/m/y" or "d-m-y" typed by a user to "yyyy-mm-dd"; the empty text stays empty.  Bad input gives a
// meaningless but well-formed text.
const char* DisplayDateToIso(const char* text);
// "yyyy-mm-dd" to "dd/mm/yyyy"; a text that is not an ISO date is returned as it is.
const char* IsoToDisplayDate(const char* text);
// The ISO date moved by days, months and years (each may be negative), normalised; the year is padded
// with blanks to four places.
const char* AddToIsoDate(const char* text, int days, int months, int years);

// Today's date in one of the forms "DD/MM/YY", "DD/MM/YYYY", "MM/DD/YY", "MM/DD/YYYY", "YYYY-MM-DD" (any
// case); any other picture gives dd/mm/yyyy.
void FormatToday(char* buffer, size_t size, const char* picture);
template <size_t N> void FormatToday(char (&buffer)[N], const char* picture) {
    FormatToday(buffer, N, picture);
}

namespace korvel {
// A timestamp as the program keeps it: "yyyy-mm-dd hh:mm:ss" with a fraction of a second only as far as it
// is not zeros ("2025-03-01 10:15:00.000" is "2025-03-01 10:15:00", ".250" is ".25"), as PostgreSQL
// prints one.  True when `out` holds that shorter text; false for a text with no such fraction, or one
// that is no timestamp, which stays as it is.
bool PlainTimestampText(const char* text, size_t length, std::string* out);
} // namespace korvel

// An ISO date, time or timestamp into the record; the empty text gives 1900-01-01 00:00:00.
void IsoToSystemTime(const char* text, TSystemTime* record);

// Parts of SystemTimeToIso.  The date 1901-01-01 stands for "no date".
enum : int { IsoDatePart = 1, IsoTimePart = 2, IsoTimestampParts = 3 };
const char* SystemTimeToIso(const TSystemTime* record, int parts);

// The record printed by a date picture (see pictures.h); the empty picture gives the empty text.
const char* FormatSystemTime(const TSystemTime* record, const char* picture);

// The format string of the Windows date-time picker control that shows the fields of a date picture.
const char* DatePictureToPickerFormat(const char* picture);
