// Date and time pictures: formatting, parsing and the ISO wrappers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "foundationglobals.h"
#include "dates.h"
#include "pictures.h"
#include "seam_recorders.h"

namespace {

// Returning the local array builds a std::string from it, so callers get their own copy and can
// compare by content.
std::string Format(const char* picture, int year, int month, int day, int hour, int minute, int second) {
    char text[256];
    FormatDateByPicture(text, sizeof text, picture, year, month, day, hour, minute, second);
    return text;
}

TEST(FormatDateByPicture, PrintsEveryTokenFor23December2011) {
    // One moment, Friday 23 December 2011 14:05:09, serves each row. It is day 357: 356 / 7 gives
    // 50 full weeks, so WW is 51; 22 / 7 gives 3, so W is 4. D is 6 because Sunday counts as 1.
    // Full names are filled to nine characters, hence the two blanks after December, and FM drops
    // that fill. Lowercase mm after the hour prints minutes.
    const struct {
        const char* Picture;
        const char* Expected;
    } cases[] = {
        {"DD/MM/YY", "23/12/11"},
        {"HH24:MI:SS", "14:05:09"},
        {"HH24:mm:SS", "14:05:09"},
        {"HH12:MI AM", "02:05 PM"},
        {"hh12:mi am", "02:05 pm"},
        {"HH:MI tt", "02:05 pm"},
        {"HH:MI Tt", "02:05 Pm"},
        {"Day, DDTH Month YYYY", "Friday   , 23RD December  2011"},
        {"FMDay, DDTH Month YYYY", "Friday, 23RD December 2011"},
        {"Y,YYY", "2,011"},
        {"CC", "21"},
        {"Q", "4"},
        {"WW", "51"},
        {"W", "4"},
        {"DDD", "357"},
        {"D", "6"},
        {"YYY YY Y", "011 11 1"},
        {"Date: DD", "6ate: 23"}, // letters inside words are tokens
        {"\"Date: \"DD", "Date: 23"},
        {"\"say \"\"hi\"\"\" DD", "say \"hi\" 23"},
        {"DD \"open", "23 open"},
        {"MONTH-mon-Mon", "DECEMBER -dec-Dec"},
        {"DAY/dy/Dy", "FRIDAY   /fri/Fri"},
        {"A.M. a.m. P.m.", "P.M. p.m. P.m."},
        {"DDth", "23rd"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.Picture, 2011, 12, 23, 14, 5, 9), c.Expected) << c.Picture;
}

TEST(FormatDateByPicture, FillFlagClockAndOrdinals) {
    EXPECT_EQ(Format("FMDD/MM/YYYY", 2011, 1, 5, 0, 0, 0), "5/1/2011");
    // FM is a switch: the first turns the fill off, so the day is 5, and the second turns it on
    // again, so the month is 01.
    EXPECT_EQ(Format("FMDD/FMMM", 2011, 1, 5, 0, 0, 0), "5/01");
    // Hours 0 and 12 both print as 12 on the twelve-hour clock, so only AM or PM tells midnight
    // from noon.
    EXPECT_EQ(Format("HH12 HH AM", 2011, 1, 5, 0, 0, 0), "12 12 AM");
    EXPECT_EQ(Format("HH12 HH AM", 2011, 1, 5, 12, 0, 0), "12 12 PM");
    // Below 1000 the thousands digit prints as 0 with its comma; under FM both go.
    EXPECT_EQ(Format("Y,YYY", 999, 1, 1, 0, 0, 0), "0,999");
    EXPECT_EQ(Format("FMY,YYY", 999, 1, 1, 0, 0, 0), "999");
    // 11 and 12 take TH although they end in 1 and 2, while 21 and 22 follow their last digit.
    const struct {
        int Day;
        const char* Expected;
    } ordinals[] = {{1, "1ST"},   {2, "2ND"},   {3, "3RD"},   {4, "4TH"},
                    {11, "11TH"}, {12, "12TH"}, {21, "21ST"}, {22, "22ND"}};
    for (const auto& c : ordinals)
        EXPECT_EQ(Format("FMDDTH", 2011, 1, c.Day, 0, 0, 0), c.Expected) << c.Day;
    // TH reads the number printed last, even by an earlier formatting.
    Format("DD", 2011, 1, 2, 0, 0, 0);
    // The day passed here is 1, which would give ST; ND comes from the 2 printed just before. The
    // last number outlives a call, so no other formatting may come between these two.
    EXPECT_EQ(Format("TH", 2011, 1, 1, 0, 0, 0), "ND");
    EXPECT_EQ(LastAppendedNumber(), 2);
}

TEST(FormatDateByPicture, MonthsOutsideTheYearAndShortBuffersAreSafe) {
    // A month outside 1 to 12 has no name: MONTH prints one question mark filled to nine
    // characters, MON prints three.
    EXPECT_EQ(Format("MONTH|MON", 2011, 13, 1, 0, 0, 0), "?        |???");
    EXPECT_EQ(Format("MONTH|MON", 2011, -1, 1, 0, 0, 0), "?        |???");
    // Only the month is compared; what the weekday of an all-zero date prints is left open.
    EXPECT_EQ(Format("MON DAY", 0, 0, 0, 0, 0, 0).substr(0, 3), "???");
    // Room for five characters and the terminator, so 23/12/2011 is cut after 23/12 and September
    // in the middle of the name.
    char small[6];
    FormatDateByPicture(small, sizeof small, "DD/MM/YYYY", 2011, 12, 23, 0, 0, 0);
    EXPECT_STREQ(small, "23/12");
    FormatDateByPicture(small, sizeof small, "Month", 2011, 9, 23, 0, 0, 0);
    EXPECT_STREQ(small, "Septe");
    std::string longPicture(3000, 'x');
    longPicture += "YYYY";
    // The day of the week is the third field, before the day, so the 0 is the weekday and 23 the
    // day.
    TSystemTime st{2011, 12, 0, 23, 0, 0, 0, 0};
    EXPECT_LT(std::strlen(FormatSystemTime(&st, longPicture.c_str())), 512u);
}

TEST(ReadDigitsAndAppendPaddedNumber, ReadAndWriteWithinBounds) {
    const char* text = "12345x";
    // Starts at -1 so that the first read has to store something to pass.
    int value = -1;
    ReadDigits(text, 4, value);
    EXPECT_EQ(value, 1234);
    EXPECT_STREQ(text, "5x");
    ReadDigits(text, 4, value);
    EXPECT_EQ(value, 5);
    // With no digit at the cursor the value becomes 0, not the earlier 5, and the cursor stays on
    // the x.
    ReadDigits(text, 4, value);
    EXPECT_EQ(value, 0);
    EXPECT_STREQ(text, "x");

    // Three characters and the terminator fit. After 07 one place is left, so 345 is cut to its
    // first digit and the cursor stops on the terminator.
    char buffer[4];
    char* cursor = buffer;
    AppendPaddedNumber(cursor, buffer + sizeof buffer, 7, 2, true);
    EXPECT_STREQ(buffer, "07");
    AppendPaddedNumber(cursor, buffer + sizeof buffer, 345, 3, false);
    EXPECT_STREQ(buffer, "073");
    EXPECT_EQ(cursor, buffer + 3);
    // The whole number is remembered although only its 3 was written.
    EXPECT_EQ(LastAppendedNumber(), 345);
}

struct TParseCase {
    const char* Text;
    const char* Picture;
    // 1 when the whole text matched and names a real date and time, otherwise 0. The fields below
    // are expected in both cases.
    int Result;
    int Year, Month, Day, Hour, Minute, Second;
};

TEST(ParseDateByPicture, ReadsByTheTokensAndStopsAtTheFirstMismatch) {
    // Short years depend on the current century, so the clock is pinned: in 2026 the year 311
    // becomes 2000 + 311 = 2311.
    FixedClock clock(2026, 12, 14);
    // Fields not reached keep their defaults, 1901-01-01 00:00:00. A refused row shows how far
    // reading got: 10:60 has stored minute 60, 13/12 has day and month but year 1901, and
    // 31/02/2011 was read completely before the calendar check refused it. Text left over after
    // the picture also refuses.
    const TParseCase cases[] = {
        {"13/12/11", "DD/MM/YY", 1, 2011, 12, 13, 0, 0, 0},
        {"23/12/75", "DD/MM/YY", 1, 1975, 12, 23, 0, 0, 0},
        {"13-12-2011", "DD/MM/YYYY", 1, 2011, 12, 13, 0, 0, 0},
        {"13 12 2011", "DD/MM/YYYY", 1, 2011, 12, 13, 0, 0, 0},
        {"13/12/11", "DD/MM/YYYY", 1, 2011, 12, 13, 0, 0, 0},
        {"13/12/311", "DD/MM/YYYY", 1, 2311, 12, 13, 0, 0, 0}, // three digits: the current century
        {"5", "Y", 1, 2005, 1, 1, 0, 0, 0},
        {"011", "YYY", 1, 1011, 1, 1, 0, 0, 0},
        {"2:05 pm", "HH12:MI AM", 1, 1901, 1, 1, 14, 5, 0},
        {"12:30 AM", "HH12:MI AM", 1, 1901, 1, 1, 0, 30, 0},
        {"2:05 P.M.", "HH12:MI A.M.", 1, 1901, 1, 1, 14, 5, 0},
        {"2:05 a.m", "HH:MI A.M", 1, 1901, 1, 1, 2, 5, 0},
        {"14:05:09", "HH24:MI:SS", 1, 1901, 1, 1, 14, 5, 9},
        {"14:05:09", "HH24:mm:SS", 1, 1901, 1, 1, 14, 5, 9},
        {"13 Dec 2011", "DD MON YYYY", 1, 2011, 12, 13, 0, 0, 0},
        {"13 december 2011", "DD MONTH YYYY", 1, 2011, 12, 13, 0, 0, 0},
        {"23/12/11:14:05:09", "DD/MM/YY:HH24:MI:SS", 1, 2011, 12, 23, 14, 5, 9},
        {"13.12.2011", "DD/MM/YYYY", 0, 1901, 0, 13, 0, 0, 0},
        {"13/12", "DD/MM/YY", 0, 1901, 12, 13, 0, 0, 0},
        {"13/12/2011", "", 0, 1901, 1, 1, 0, 0, 0},
        {"13 Dex 2011", "DD MON YYYY", 0, 1901, 1, 13, 0, 0, 0}, // no name read: the month stays
        {"13 Dex 2011", "DD MONTH YYYY", 0, 1901, 1, 13, 0, 0, 0},
        {"24:00:00", "HH24:MI:SS", 0, 1901, 1, 1, 24, 0, 0},
        {"10:60", "HH24:MI", 0, 1901, 1, 1, 10, 60, 0},
        {"13:05", "HH12:MI", 0, 1901, 1, 1, 0, 0, 0},
        {"2:05 xm", "HH12:MI AM", 0, 1901, 1, 1, 2, 5, 0},
        {"32/12/2011", "DD/MM/YYYY", 0, 1901, 1, 32, 0, 0, 0},
        {"31/02/2011", "DD/MM/YYYY", 0, 2011, 2, 31, 0, 0, 0}, // no such day
        {"29/02/2011", "DD/MM/YYYY", 0, 2011, 2, 29, 0, 0, 0},
        {"29/02/2012", "DD/MM/YYYY", 1, 2012, 2, 29, 0, 0, 0},
        {"31/04/11", "DD/MM/YY", 0, 2011, 4, 31, 0, 0, 0},
        {"13/12/2011 extra", "DD/MM/YYYY", 0, 2011, 12, 13, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Left uninitialised on purpose of the check below: the parser must set all six, also when
        // it fails.
        int y, m, d, h, mi, s;
        EXPECT_EQ(ParseDateByPicture(c.Text, c.Picture, y, m, d, h, mi, s), c.Result)
            << c.Text << " by " << c.Picture;
        EXPECT_EQ(y, c.Year) << c.Text << " by " << c.Picture;
        EXPECT_EQ(m, c.Month) << c.Text << " by " << c.Picture;
        EXPECT_EQ(d, c.Day) << c.Text << " by " << c.Picture;
        EXPECT_EQ(h, c.Hour) << c.Text << " by " << c.Picture;
        EXPECT_EQ(mi, c.Minute) << c.Text << " by " << c.Picture;
        EXPECT_EQ(s, c.Second) << c.Text << " by " << c.Picture;
    }
}

TEST(ParseDateByPicture, ReadsBackWhatTheDefaultPicturesPrint) {
    // Every day of the two-digit-year window comes back as itself, not as a day of another century.
    using namespace std::chrono;
    // A hundred years, 36,525 days including 25 leap days. The default picture shows two year
    // digits, so 1961-01-01 appears as 01/01/61 and must not come back as 2061.
    for (sys_days d = sys_days{1961y / January / 1}; d <= sys_days{2060y / December / 31}; d += days{1}) {
        year_month_day ymd{d};
        char iso[16];
        std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
        // Copied into a string, so the check does not depend on the returned pointer staying valid
        // through the next call.
        std::string shown = FormatIsoDate(iso, "");
        const char* back = UserDateToIso(shown.c_str(), "");
        // ASSERT ends the loop at the first bad day, where EXPECT could report thousands.
        ASSERT_NE(back, nullptr) << iso << " shown as " << shown;
        ASSERT_STREQ(back, iso) << "shown as " << shown;
    }
}

TEST(ParseDateToSystemTime, StoresTheFieldsEvenWhenTheParseFails) {
    // Weekday 3 and 777 milliseconds are markers: the parse has no value for them and must leave
    // them alone.
    TSystemTime st{0, 0, 3, 0, 0, 0, 0, 777};
    EXPECT_EQ(ParseDateToSystemTime("23/12/11 14:05", "DD/MM/YY HH24:MI", &st), 1);
    EXPECT_EQ(st.wYear, 2011);
    EXPECT_EQ(st.wMonth, 12);
    EXPECT_EQ(st.wDay, 23);
    EXPECT_EQ(st.wHour, 14);
    EXPECT_EQ(st.wMinute, 5);
    EXPECT_EQ(st.wDayOfWeek, 3);
    EXPECT_EQ(st.wMilliseconds, 777);
    // The same structure is used again, so month 0 and year 1901 show that a failed parse
    // overwrites the earlier 12 and 2011. Callers must look at the result before using the fields.
    EXPECT_EQ(ParseDateToSystemTime("13.12.2011", "DD/MM/YYYY", &st), 0);
    EXPECT_EQ(st.wDay, 13);
    EXPECT_EQ(st.wMonth, 0);
    EXPECT_EQ(st.wYear, 1901);
}

TEST(FormatIso, PrintsByTheAttributePictureOrTheDefault) {
    const struct {
        // The wrappers share one signature, so a function pointer lets one table drive all three.
        const char* (*Fn)(const char*, const char*);
        const char* Text;
        const char* Picture;
        const char* Expected;
    } cases[] = {
        {FormatIsoDate, "2011-12-23", "", "23/12/11"},
        {FormatIsoDate, "2011-12-23", "DD-MON-YYYY", "23-DEC-2011"},
        {FormatIsoDate, "2011-12-23", "@U DD.MM.YYYY", "23.12.2011"},
        {FormatIsoDate, "2011-12-23", "@U   DD.MM.YYYY", "23.12.2011"},
        {FormatIsoDate, "2011-12-23", "@U", "23/12/11"},
        {FormatIsoDate, "", "DD/MM/YYYY", ""},
        {FormatIsoDate, "2011-12-23 14:05:09", "", "23/12/11"},
        {FormatIsoTime, "14:05:09", "", "14:05:09"},
        {FormatIsoTime, "14:05:09", "HH12:MI AM", "02:05 PM"},
        {FormatIsoTime, "14:05:09", "DD MON HH24", "00 ??? 14"},
        {FormatIsoTime, "14:05:09.1234567", "", "14:05:09"}, // SQL Server time(7)
        {FormatIsoTime, "14:05:09.25", "", "14:05:09"},
        {FormatIsoTime, "14:05", "", "?"},
        {FormatIsoTime, "14:05:09.", "", "?"},
        {FormatIsoTime, "14:05:09.x1", "", "?"},
        {FormatIsoTime, "", "", ""},
        {FormatIsoTimestamp, "2011-12-23 14:05:09", "", "23/12/11:14:05:09"},
        {FormatIsoTimestamp, "2011-12-23 14:05:09.123", "", "23/12/11:14:05:09"}, // SQL Server datetime
        {FormatIsoTimestamp, "2011-12-23 14:05:09.123456", "DD/MM/YYYY HH24:MI", "23/12/2011 14:05"},
        {FormatIsoTimestamp, "2011-12-23 14:05", "", "?"},
        {FormatIsoTimestamp, "2011-12-23 14:05:09.1x", "", "?"},
        {FormatIsoTimestamp, "", "", ""},
    };
    // Empty text gives empty text, while malformed text gives a question mark. Flags and the
    // blanks after them are skipped, and flags with no picture behind them fall back to the
    // default. A fraction of a second is dropped, but needs at least one digit and nothing else
    // after its point.
    for (const auto& c : cases)
        EXPECT_STREQ(c.Fn(c.Text, c.Picture), c.Expected) << c.Text << " by " << c.Picture;
}

TEST(UserToIso, ReportsTextsThatAreNoDateInsteadOfInventingOne) {
    // Pins the century for 526, which becomes 2526. The year 0099 counts as 99 despite its four
    // digits and becomes 1999.
    FixedClock clock(2026, 12, 14);
    const struct {
        const char* (*Fn)(const char*, const char*);
        const char* Text;
        const char* Picture;
        const char* Expected; // nullptr: refused
    } cases[] = {
        {UserDateToIso, "23/12/11", "", "2011-12-23"},
        {UserDateToIso, "23-Dec-2011", "@U DD-MON-YYYY", "2011-12-23"},
        {UserDateToIso, "", "", ""},
        {UserDateToIso, "31/02/2011", "DD/MM/YYYY", nullptr},
        {UserDateToIso, "23/12", "", nullptr},
        {UserDateToIso, "tomorrow", "", nullptr},
        {UserDateToIso, "23.12.11", "", nullptr},
        {UserDateToIso, "5/3/526", "DD/MM/YYYY", "2526-03-05"}, // a three-digit year: the clock's century
        {UserDateToIso, "5/3/0099", "DD/MM/YYYY", "1999-03-05"},
        {UserTimeToIso, "14:05:09", "", "14:05:09"},
        {UserTimeToIso, "2:05 PM", "HH12:MI AM", "14:05:00"},
        {UserTimeToIso, "25:00:00", "", nullptr},
        {UserTimestampToIso, "23/12/11:14:05:09", "", "2011-12-23 14:05:09"},
        {UserTimestampToIso, "23/12/11 14:05", "DD/MM/YY HH24:MI", "2011-12-23 14:05:00"},
        {UserTimestampToIso, "30/02/11:14:05:09", "", nullptr},
    };
    for (const auto& c : cases) {
        const char* result = c.Fn(c.Text, c.Picture);
        // Null means refused, whereas an empty string is the valid answer to empty text, so the
        // two are checked apart.
        if (!c.Expected)
            EXPECT_EQ(result, nullptr) << c.Text << " by " << c.Picture;
        else
            EXPECT_STREQ(result, c.Expected) << c.Text << " by " << c.Picture;
    }
}

TEST(UserToIso, FollowsTheShellsDefaultPictures) {
    char* saved = DefaultDatePicture;
    // A writable array, because the global is a plain char pointer and cannot take a string
    // literal.
    char replacement[] = "YYYY.MM.DD";
    DefaultDatePicture = replacement;
    const char* parsed = UserDateToIso("2011.12.23", nullptr);
    // A std::string must not be built from null, so a refusal gets a text of its own.
    std::string iso = parsed ? parsed : "(refused)";
    std::string shown = FormatIsoDate("2011-12-23", "");
    // Put back before the local array goes out of scope, or the global would dangle for later
    // tests.
    DefaultDatePicture = saved;
    EXPECT_EQ(iso, "2011-12-23");
    EXPECT_EQ(shown, "2011.12.23");
}

} // namespace

namespace {

// Pictures and texts made of the pieces that steer the code paths (tokens cut at odd places, quotes,
// separators, digits) must never crash or write past a buffer, whatever their order.
TEST(Pictures, SurviveArbitraryPicturesAndTexts) {
    const char* pieces[] = {"Y,YYY", "YYYY", "YY",   "Y",  "MM",   "mm",   "MON",  "MONTH", "DAY",
                            "DY",    "DDD",  "DD",   "D",  "HH24", "HH12", "HH",   "MI",    "SS",
                            "AM",    "A.M.", "P.M",  "tt", "TH",   "FM",   "CC",   "Q",     "WW",
                            "W",     "\"",   "\"\"", "/",  "-",    ":",    ".",    " ",     "\t",
                            "12",    "9",    "Dec",  "x",  "'",    "@U ",  "99999"};
    const size_t count = sizeof pieces / sizeof pieces[0];
    // A fixed seed repeats the same pictures and texts on each run, so a failure can be
    // reproduced.
    unsigned seed = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps by definition. The upper bits are used because the low bits of
        // such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % count;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string picture, text;
        // The count is drawn once, from 0 to 11, so empty pictures and texts occur too.
        for (int i = 0, n = static_cast<int>(next() % 12); i < n; ++i)
            picture += pieces[next()];
        for (int i = 0, n = static_cast<int>(next() % 12); i < n; ++i)
            text += pieces[next()];
        int y, m, d, h, mi, s;
        ParseDateByPicture(text.c_str(), picture.c_str(), y, m, d, h, mi, s);
        // Small enough that long pictures reach the end: three full month names already need 27
        // characters.
        char out[24];
        FormatDateByPicture(out, sizeof out, picture.c_str(), y, m, d, h, mi, s);
        ASSERT_LT(std::strlen(out), sizeof out);
        (void)UserTimestampToIso(text.c_str(), picture.c_str());
        // Results are ignored from here on; these calls only have to return.
        FormatIsoTimestamp(text.c_str(), picture.c_str());
        DatePictureToPickerFormat(picture.c_str());
        DisplayDateToIso(text.c_str());
        // The amounts grow with the round, up to 2,999,000 and down to -2999, to push the date
        // arithmetic far out of the usual range.
        AddToIsoDate(text.c_str(), round * 1000, -round, round);
        TSystemTime st;
        IsoToSystemTime(text.c_str(), &st);
        FormatSystemTime(&st, picture.c_str());
    }
}

} // namespace
