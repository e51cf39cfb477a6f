// ISO date texts, the display forms and the calendar arithmetic.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <string>

#include "dates.h"
#include "seam_recorders.h"

namespace {

using namespace std::chrono;

// Checks the date functions with tables of inputs and expected results, and in two tests against
// the std::chrono calendar. Iso turns a chrono date into the text form that AddToIsoDate returns,
// so the two can be compared directly. The tests go from calendar arithmetic through the ISO and
// display texts to the broken-down TSystemTime and the format strings for a date picker. Many rows
// fix what happens to incomplete or odd input, which is mostly given a defined result rather than
// refused.
std::string Iso(const year_month_day& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

struct TCalendarCase {
    int Year, Month, Day;
    // A weekday, a day of the year or a week number, depending on the table.
    int Expected;
};

// Weekdays run from 1 for Sunday, so Friday 2011-12-23 is 6. DayOfYear keeps the century rule: 1
// March is day 61 in 2000 but 60 in 1900. Weeks start on Sunday and week 1 holds 1 January, so
// Sunday 2011-01-02 is already in week 2.
TEST(Calendar, DayOfWeekAndDayOfYearAndWeekOfYear) {
    const TCalendarCase weekdays[] = {
        {1980, 1, 1, 3},   {1978, 1, 1, 1}, {1981, 1, 1, 5},
        {2011, 12, 23, 6}, {1979, 1, 1, 2}, {1976, 1, 1, 5},
    };
    for (const auto& c : weekdays)
        EXPECT_EQ(DayOfWeek(c.Year, c.Month, c.Day), c.Expected) << c.Year << "-" << c.Month << "-" << c.Day;
    const TCalendarCase daysOfYear[] = {
        {2000, 3, 1, 61}, {1900, 3, 1, 60}, {2011, 12, 23, 357}, {2012, 12, 31, 366}};
    for (const auto& c : daysOfYear)
        EXPECT_EQ(DayOfYear(c.Year, c.Month, c.Day), c.Expected) << c.Year << "-" << c.Month << "-" << c.Day;
    const TCalendarCase weeks[] = {{2011, 1, 1, 1}, {2011, 1, 2, 2}, {2011, 12, 23, 52}, {2012, 1, 1, 1}};
    for (const auto& c : weeks)
        EXPECT_EQ(WeekOfYear(c.Year, c.Month, c.Day), c.Expected) << c.Year << "-" << c.Month << "-" << c.Day;
}

TEST(Calendar, DayOfWeekMatchesTheCalendarFrom1901To2099) {
    // Without the century rule the count holds for every date between the non-leap 1900 and 2100.
    for (sys_days d = sys_days{1901y / January / 1}; d <= sys_days{2099y / December / 31}; d += days{1}) {
        year_month_day ymd{d};
        // c_encoding counts from 0 for Sunday, DayOfWeek from 1.
        int expected = static_cast<int>(weekday{d}.c_encoding()) + 1;
        ASSERT_EQ(DayOfWeek(static_cast<int>(ymd.year()),
                            static_cast<int>(static_cast<unsigned>(ymd.month())),
                            static_cast<int>(static_cast<unsigned>(ymd.day()))),
                  expected)
            << Iso(ymd);
    }
}

TEST(Calendar, MonthsOutsideTheYearStayInsideTheTables) {
    // A month outside 1 to 12 adds no days for earlier months, so only the day itself is left.
    EXPECT_EQ(DayOfYear(2011, 13, 5), 5);
    EXPECT_EQ(DayOfYear(2011, -3, 5), 5);
    EXPECT_EQ(DayOfYear(2011, 0, 5), 5);
    // No particular weekday is promised for such a month, only one within range.
    int weekday = DayOfWeek(2011, 99, 1);
    EXPECT_GE(weekday, 1);
    EXPECT_LE(weekday, 7);
}

struct TAddCase {
    const char* Text;
    int Days, Months, Years;
    const char* Expected;
};

// Years and months are settled first, then the day is carried over month ends. 2011-01-31 plus a
// month becomes 31 February, three days past the 28th, hence 2011-03-03. Going back, 15 March less
// 45 days is day -30; adding February's 28 and January's 31 gives 29 January. 146097 days are
// exactly 400 Gregorian years. A year below 1000 is padded with a blank, not a zero.
TEST(AddToIsoDate, NormalisesDaysMonthsAndYears) {
    const TAddCase cases[] = {
        {"2011-01-31", 1, 0, 0, "2011-02-01"},
        {"2012-02-28", 1, 0, 0, "2012-02-29"},
        {"2011-03-15", -45, 0, 0, "2011-01-29"},
        {"2011-01-31", 0, 1, 0, "2011-03-03"},
        {"2011-12-31", 1, 0, 0, "2012-01-01"},
        {"2011-01-15", 0, -1, 0, "2010-12-15"},
        {"0999-01-01", 0, 0, 0, " 999-01-01"},
        {"2012-02-29", 0, 0, 1, "2013-03-01"},
        {"2011-05-10", 0, -17, 0, "2009-12-10"},
        {"2011-05-10", 0, 20, -1, "2012-01-10"},
        {"2000-01-01", 146097, 0, 0, "2400-01-01"},
        {"2000-01-01", -146098, 0, 0, "1599-12-31"},
        {"2011", 0, 0, 0, "2010-11-30"}, // missing month and day read as 0 and roll back
    };
    for (const auto& c : cases)
        EXPECT_STREQ(AddToIsoDate(c.Text, c.Days, c.Months, c.Years), c.Expected)
            << c.Text << " " << c.Days << "d " << c.Months << "m " << c.Years << "y";
}

// 40000 days are about 109 years, so the walk runs from 1901 to 2120 and crosses 2100, which is no
// leap year.
TEST(AddToIsoDate, AgreesWithTheCalendarAndEndsQuicklyOnHugeCounts) {
    const sys_days start{2011y / March / 15};
    for (int shift = -40000; shift <= 40000; shift += 37)
        ASSERT_EQ(AddToIsoDate("2011-03-15", shift, 0, 0), Iso(year_month_day{start + days{shift}})) << shift;
    // The expression language passes user numbers straight through.
    EXPECT_NE(AddToIsoDate("2011-03-15", INT_MAX, INT_MAX, INT_MAX)[0], '\0');
    // Only a non-empty text is asked for. INT_MIN has no positive counterpart in an int, so
    // negating a count would overflow here but not with INT_MAX.
    EXPECT_NE(AddToIsoDate("2011-03-15", INT_MIN, INT_MIN, INT_MIN)[0], '\0');
}

// Two-digit years fall between 1961 and 2060: 60 gives 2060, 61 gives 1961. Both separators must
// be the same, so "5/3-2011" loses its year and, like "5/3", gets 2000. Letters read as 0, so the
// result can be "2000-00-00", which is no real date.
TEST(DisplayDateToIso, ReadsDayMonthYearWithTwoDigitYearsInTheWindow) {
    const struct {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"5/3/98", "1998-03-05"},
        {"5-3-2011", "2011-03-05"},
        {"23/12/11", "2011-12-23"},
        {"5/3/60", "2060-03-05"},
        {"5/3/61", "1961-03-05"},
        {"5/3", "2000-03-05"},
        {"", ""},
        {"5/3-2011", "2000-03-05"},
        {"x/y/z", "2000-00-00"},
        {"05/03/1999", "1999-03-05"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(DisplayDateToIso(c.Text), c.Expected) << c.Text;
}

TEST(IsoToDisplayDate, TurnsIsoDatesAroundAndLeavesOtherTextsAlone) {
    EXPECT_STREQ(IsoToDisplayDate("2011-12-23"), "23/12/2011");
    EXPECT_STREQ(IsoToDisplayDate("2011-12-23 14:30:00"), "23/12/2011");
    // A missing day leaves its place empty.
    EXPECT_STREQ(IsoToDisplayDate("2011-1"), "/1/2011");
    const char* notIso = "23/12/2011";
    // This compares pointers, not characters: a text that is not ISO comes back as the caller's
    // own pointer, so the result lives no longer than the argument.
    EXPECT_EQ(IsoToDisplayDate(notIso), notIso);
    const char* shortText = "2011";
    EXPECT_EQ(IsoToDisplayDate(shortText), shortText);
}

TEST(Today, ComesFromTheClockInTheNamedForm) {
    FixedClock clock(2011, 12, 5, 9, 7, 3);
    char text[32];
    TodayIso(text);
    EXPECT_STREQ(text, "2011-12-05");
    NowTime(text);
    EXPECT_STREQ(text, "09:07:03");
    // Case does not matter in a picture. One that is not among the known forms, such as
    // "dd-mm-yyyy" with its dashes, gives DD/MM/YYYY with slashes, as an empty one does.
    const struct {
        const char* Picture;
        const char* Expected;
    } cases[] = {
        {"DD/MM/YY", "05/12/11"},     {"dd/mm/yyyy", "05/12/2011"}, {"MM/DD/YY", "12/05/11"},
        {"MM/DD/YYYY", "12/05/2011"}, {"yyyy-mm-dd", "2011-12-05"}, {"dd-mm-yyyy", "05/12/2011"},
        {"", "05/12/2011"},
    };
    for (const auto& c : cases) {
        FormatToday(text, c.Picture);
        EXPECT_STREQ(text, c.Expected) << c.Picture;
    }
    // No length is passed, so it has to come from the array's type. Five bytes hold four
    // characters and the terminator, and the rest of the date is cut off.
    char small[5];
    TodayIso(small);
    EXPECT_STREQ(small, "2011");
}

struct TSystemTimeCase {
    const char* Text;
    int Year, Month, Day, Hour, Minute, Second, Millis;
};

// A missing date becomes 1900-01-01, but a date without its day keeps day 0. The fraction is read
// by decimal place, so .25 is 250 ms, and digits after the third are dropped.
TEST(IsoToSystemTime, ReadsDatesTimesAndTimestampsWithFractions) {
    const TSystemTimeCase cases[] = {
        {"", 1900, 1, 1, 0, 0, 0, 0},
        {"2011-12-23", 2011, 12, 23, 0, 0, 0, 0},
        {"14:30:05", 1900, 1, 1, 14, 30, 5, 0},
        {"2011-12-23 14:30:05", 2011, 12, 23, 14, 30, 5, 0},
        {"2011-12-23 14:30:05.250", 2011, 12, 23, 14, 30, 5, 250},
        {"2011-12-23 14:30:05.25", 2011, 12, 23, 14, 30, 5, 250},      // a trimmed fraction
        {"2011-12-23 14:30:05.1234567", 2011, 12, 23, 14, 30, 5, 123}, // a long one
        {"2011-12", 2011, 12, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TSystemTime st;
        // Fills the record with junk so that a field the function fails to set shows up.
        std::memset(&st, 0xAB, sizeof st);
        IsoToSystemTime(c.Text, &st);
        EXPECT_EQ(st.wYear, c.Year) << c.Text;
        EXPECT_EQ(st.wMonth, c.Month) << c.Text;
        EXPECT_EQ(st.wDay, c.Day) << c.Text;
        EXPECT_EQ(st.wHour, c.Hour) << c.Text;
        EXPECT_EQ(st.wMinute, c.Minute) << c.Text;
        EXPECT_EQ(st.wSecond, c.Second) << c.Text;
        EXPECT_EQ(st.wMilliseconds, c.Millis) << c.Text;
        // The weekday is cleared, not worked out: 2011-12-23 is a Friday, which would be 5.
        EXPECT_EQ(st.wDayOfWeek, 0) << c.Text;
    }
}

TEST(PlainTimestampText, DropsOnlyTheZerosAtTheEndOfAFraction) {
    const struct {
        const char* Text;
        const char* Plain; // nullptr: left as it is
    } cases[] = {
        {"2025-03-01 10:15:00.000", "2025-03-01 10:15:00"},
        {"2025-03-01 10:15:00.0", "2025-03-01 10:15:00"},
        {"2025-03-01 10:15:00.250", "2025-03-01 10:15:00.25"},
        {"2025-03-01 10:15:00.000100", "2025-03-01 10:15:00.0001"},
        {"2025-03-01 10:15:00.25", nullptr},
        {"2025-03-01 10:15:00", nullptr},
        {"2025-03-01 10:15:00.", nullptr},
        {"2025-03-01", nullptr},
        {"10:15:00.000", nullptr},            // a time is no timestamp
        {"2025-03-01 10:15:00.0 x", nullptr}, // nor is a text with more after it
        {"1000.000000000000000", nullptr},
    };
    for (const auto& c : cases) {
        // A marker, to show that the output is left untouched when the function returns false.
        std::string out = "unchanged";
        EXPECT_EQ(PlainTimestampText(c.Text, std::strlen(c.Text), &out), c.Plain != nullptr) << c.Text;
        EXPECT_EQ(out, c.Plain ? c.Plain : "unchanged") << c.Text;
    }
}

TEST(SystemTimeToIso, TreatsTheFirstOfJanuary1901AsNoDate) {
    // The third value is the weekday and the fourth the day. This "no date" is 1901, not the 1900
    // that IsoToSystemTime fills in.
    TSystemTime noDate{1901, 1, 0, 1, 14, 30, 0, 0};
    EXPECT_STREQ(SystemTimeToIso(&noDate, IsoTimestampParts), "14:30:00");
    EXPECT_STREQ(SystemTimeToIso(&noDate, IsoDatePart), "");
    EXPECT_STREQ(SystemTimeToIso(&noDate, 0), "");
    // The 999 ms are cut off, not rounded up to the next second.
    TSystemTime date{2011, 12, 0, 23, 14, 5, 9, 999};
    EXPECT_STREQ(SystemTimeToIso(&date, IsoDatePart), "2011-12-23");
    EXPECT_STREQ(SystemTimeToIso(&date, IsoTimePart), "14:05:09");
    EXPECT_STREQ(SystemTimeToIso(&date, IsoTimestampParts), "2011-12-23 14:05:09");
    EXPECT_STREQ(FormatSystemTime(&date, "DD/MM/YYYY HH24:MI"), "23/12/2011 14:05");
    // An empty picture gives an empty text here, while FormatToday and DatePictureToPickerFormat
    // fall back to day/month/year.
    EXPECT_STREQ(FormatSystemTime(&date, ""), "");
}

// Literals are put in quotes because the picker takes bare letters as fields, and a quote inside a
// literal is doubled. In the picker's format HH is the 24-hour clock and hh the 12-hour one, so a
// plain HH turns into hh. FM drops leading zeros from the fields after it, and the TH suffix
// disappears.
TEST(DatePictureToPickerFormat, MapsPictureTokensToPickerFields) {
    const struct {
        const char* Picture;
        const char* Expected;
    } cases[] = {
        {"", "dd'/'MM'/'yyyy"},
        {"DD/MM/YYYY", "dd'/'MM'/'yyyy"},
        {"DD.MM.YY.", "dd'.'MM'.'yy'."}, // a trailing literal run stays open
        {"HH24:MI:SS", "HH':'mm':'ss"},
        {"DD-MON-YYYY", "dd'-'MMM'-'yyyy"},
        {"HH12:MI AM", "hh':'mm' 'tt"},
        {"dd/MM/yyyy HH:mm", "dd'/'MM'/'yyyy' 'hh':'mm"}, // HH is the 12-hour clock in a picture
        {"FMDD/MM/YYYY", "d'/'M'/'yyyy"},
        {"Day, DD Month YYYY", "dddd', 'dd' 'MMMM' 'yyyy"},
        {"DY DDTH", "ddd' 'dd"},
        {"\"at \"HH24", "'at 'HH"},
        {"DD'MM", "dd''''MM"},
        {"DD/MM/YY:HH24:MI:SS", "dd'/'MM'/'yy':'HH':'mm':'ss"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(DatePictureToPickerFormat(c.Picture), c.Expected) << c.Picture;
    std::string huge(5000, '.');
    // However long the picture is, the format stays below 512 characters.
    EXPECT_LT(std::strlen(DatePictureToPickerFormat(huge.c_str())), 512u);
}

} // namespace
