/*
 * Converts dates and times between numbers, ISO text and text laid out by a picture such as
 * DD/MM/YYYY. Formatting walks the picture token by token into a bounded buffer; parsing walks
 * picture and text side by side and ends with a calendar check. The ISO functions let
 * ChoosePicture drop leading flags or supply a default, and share one static result, so a returned
 * pointer keeps its text only until the next of them runs. Number tokens also leave their value in
 * a shared variable, from which TH picks its suffix. DatePictureToPickerFormat translates pictures
 * for a date picker, in a buffer of its own.
 */
#include "pictures.h"

#include <cstdio>
#include <cstring>

#include "asciitext.h"
#include "date_internal.h"
#include "dates.h"
#include "foundationglobals.h"
#include "seams.h"

using dateinternal::DaysInMonth;
using dateinternal::StartsWith;

namespace {

// Entry 0 stands for month or day 0 and for anything outside the calendar.
const char* const MonthNames[13] = {"?",    "January", "February",  "March",   "April",    "May",     "June",
                                    "July", "August",  "September", "October", "November", "December"};
const char* const ShortMonthNames[13] = {"???", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const DayNames[8] = {"?",         "Sunday",   "Monday", "Tuesday",
                                 "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const ShortDayNames[8] = {"???", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Names print as stored (capitalised) unless the picture spells the token's first two letters all upper or
// all lower case.
constexpr int NameCapitalised = 0;
constexpr int NameUpper = 1;
constexpr int NameLower = 2;

// A month outside 0 to 12 takes entry 0, so a bad number prints as question marks instead of
// reading beyond the table.
const char* MonthName(const char* const (&table)[13], int month) {
    return table[month >= 0 && month <= 12 ? month : 0];
}

// Weekdays index the table from 1 for Sunday to 7 for Saturday; other numbers take entry 0.
const char* DayName(const char* const (&table)[8], int weekday) {
    return table[weekday >= 0 && weekday <= 7 ? weekday : 0];
}

// Looks at the first two letters only: MONTH gives JANUARY and month gives january, while Month
// matches neither pair and gives January.
int NameCase(const char* picture, const char* upperPair, const char* lowerPair) {
    if (StartsWith(picture, upperPair))
        return NameUpper;
    if (StartsWith(picture, lowerPair))
        return NameLower;
    return NameCapitalised;
}

// The value last given to AppendPaddedNumber. It outlives the call because TH comes as a separate
// token after the number it belongs to.
int lastAppendedNumber = 0;

// Appends to a bounded buffer; whatever does not fit is dropped and the text stays terminated.
class TBoundedText {
public:
    // limit_ points one past the end of the buffer. With size 0 nothing is written, not even the
    // terminator, and Put then drops whatever it is given.
    TBoundedText(char* buffer, size_t size) : cursor_(buffer), limit_(buffer + size) {
        if (size)
            *cursor_ = '\0';
    }
    void Put(char c) {
        // More than one free place is needed, as the terminator follows each character at once.
        if (limit_ - cursor_ > 1) {
            *cursor_++ = c;
            *cursor_ = '\0';
        }
    }
    void Put(const char* text) {
        while (*text)
            Put(*text++);
    }
    // Changes ASCII letters only and does not depend on the locale; NameCapitalised copies the
    // text as it is stored.
    void PutCased(const char* text, int nameCase) {
        for (; *text; ++text) {
            char c = *text;
            if (nameCase == NameUpper && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if (nameCase == NameLower && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            Put(c);
        }
    }
    // AppendPaddedNumber takes cursor_ by reference and moves it past the digits, so the next Put
    // goes on from there.
    void Number(int value, int width, bool fill) { AppendPaddedNumber(cursor_, limit_, value, width, fill); }

private:
    char* cursor_;
    const char* limit_;
};

// Chooses the picture of an attribute's picture clause: flag letters after "@" end at the first blank,
// and an empty picture means the default one.
const char* ChoosePicture(const char* picture, const char* defaultPicture) {
    // "@D YYYY" gives "YYYY", while "@D" and "@D " leave nothing and so give the default. The
    // result points into the caller's picture or the default, so it lives only as long as they do.
    const char* p = picture ? picture : "";
    if (*p == '@') {
        const char* blank = std::strchr(p, ' ');
        if (!blank) {
            p = "";
        } else {
            while (*blank == ' ')
                ++blank;
            p = blank;
        }
    }
    if (!*p)
        p = defaultPicture ? defaultPicture : "";
    return p;
}

// Servers may add a fraction of a second (SQL Server's datetime gives 23 characters, time(7) 16).
bool HasLengthWithOptionalFraction(const char* text, size_t length) {
    size_t actual = std::strlen(text);
    if (actual == length)
        return true;
    // A point needs at least one digit after it: with length 8, "10:20:30.5" passes and
    // "10:20:30." does not.
    if (actual < length + 2 || text[length] != '.')
        return false;
    for (const char* p = text + length + 1; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

// Shared by the FormatIso functions and UserTextToIso. They clear it before they look at their
// text, so an earlier result passed back in as the text would be taken as empty; copy it first.
char isoResult[512];

} // namespace

// Stops at the first character that is not a digit or after maxCount digits, so run-together text
// can be split: "20260131" under YYYYMMDD reads as 2026, 1 and 31. With no digit at the cursor the
// value becomes 0 and the cursor stays put.
void ReadDigits(const char*& cursor, int maxCount, int& value) {
    value = 0;
    for (int i = 0; i < maxCount && *cursor >= '0' && *cursor <= '9'; ++i)
        value = value * 10 + (*cursor++ - '0');
}

void AppendPaddedNumber(char*& cursor, const char* limit, int value, int width, bool fill) {
    // Recorded before the check for room, so a number that is cut or dropped still decides the
    // suffix of a TH that follows.
    lastAppendedNumber = value;
    if (limit - cursor < 1)
        return;
    size_t room = static_cast<size_t>(limit - cursor);
    int written =
        fill ? std::snprintf(cursor, room, "%0*d", width, value) : std::snprintf(cursor, room, "%d", value);
    if (written < 0)
        return;
    // snprintf returns the length the whole number needs, not what it wrote. With room for 3, 2026
    // returns 4 but leaves "20", and the cursor must move by 2, onto the terminator, to stay
    // inside the buffer.
    size_t advance = static_cast<size_t>(written) < room ? static_cast<size_t>(written) : room - 1;
    cursor += advance;
}

int LastAppendedNumber() {
    return lastAppendedNumber;
}

void FormatDateByPicture(char* buffer, size_t size, const char* picture, int year, int month, int day,
                         int hour, int minute, int second) {
    FormatDateByPicture(TPictureTokens::Program, buffer, size, picture, year, month, day, hour, minute, second);
}

void FormatDateByPicture(TPictureTokens tokens, char* buffer, size_t size, const char* picture, int year,
                         int month, int day, int hour, int minute, int second) {
    // In the Program set MM is the month and mm the minute. In the ReportLibrary set MM is the
    // month in either case, minutes are written only as MI, and TT is ordinary text.
    const bool anyCase = tokens == TPictureTokens::ReportLibrary;
    if (!buffer || size == 0)
        return;
    // Created before the picture is tested, as its constructor ends the buffer: a null picture
    // then leaves an empty string, not old contents.
    TBoundedText out(buffer, size);
    if (!picture)
        return;
    bool fill = true;
    // Hours 0 and 12 both show as 12, and 13 as 1.
    int hour12 = hour == 0 || hour == 12 ? 12 : hour % 12;
    const char* p = picture;
    // The order of the tests matters: a longer token must come before any token that begins it,
    // such as YYYY before YY, MONTH before MON, DDD before DD before D, and HH24 before HH.
    // Otherwise the short one would match first and the rest would be read as something else.
    while (*p) {
        // A switch, not a prefix for one token: it turns filling off until the next FM turns it on
        // again. In "FMDD/MMFM HH24" the day and month lose their leading zeros and the hour keeps
        // its own.
        if (StartsWithNoCase(p, "FM")) {
            fill = !fill;
            p += 2;
        } else if (StartsWithNoCase(p, "CC")) {
            out.Number(year / 100 + 1, 2, fill);
            p += 2;
        } else if (StartsWithNoCase(p, "Y,YYY")) {
            // Below 1000 there is no thousands digit: 987 prints as "0,987" with filling and as
            // "987" without.
            if (year >= 1000) {
                out.Number(year / 1000, 1, fill);
                out.Put(',');
            } else if (fill) {
                out.Put("0,");
            }
            out.Number(year % 1000, 3, fill);
            p += 5;
        } else if (StartsWithNoCase(p, "YYYY")) {
            out.Number(year, 4, fill);
            p += 4;
        } else if (StartsWithNoCase(p, "YYY")) {
            out.Number(year % 1000, 3, fill);
            p += 3;
        } else if (StartsWithNoCase(p, "YY")) {
            out.Number(year % 100, 2, fill);
            p += 2;
        } else if (StartsWithNoCase(p, "Y")) {
            out.Number(year % 10, 1, fill);
            p += 1;
        } else if (StartsWithNoCase(p, "Q")) {
            // Month 8 gives 7 / 3 + 1 = 3, the third quarter.
            out.Number((month - 1) / 3 + 1, 1, fill);
            p += 1;
        } else if (anyCase ? StartsWithNoCase(p, "MM") : StartsWith(p, "MM")) {
            out.Number(month, 2, fill);
            p += 2;
        } else if (StartsWithNoCase(p, "MONTH")) {
            // Filled to nine characters, the length of September, so that what follows starts at
            // the same place for each month: May gets six blanks. FM turns this off.
            const char* name = MonthName(MonthNames, month);
            out.PutCased(name, NameCase(p, "MO", "mo"));
            if (fill)
                for (size_t n = std::strlen(name); n < 9; ++n)
                    out.Put(' ');
            p += 5;
        } else if (StartsWithNoCase(p, "MON")) {
            out.PutCased(MonthName(ShortMonthNames, month), NameCase(p, "MO", "mo"));
            p += 3;
        } else if (StartsWithNoCase(p, "WW")) {
            // Weeks are counted in sevens from 1 January, whatever weekday that is: day 32 of the
            // year gives 31 / 7 + 1 = 5. W below counts the same way from the first of the month.
            out.Number((DayOfYear(year, month, day) - 1) / 7 + 1, 2, fill);
            p += 2;
        } else if (StartsWithNoCase(p, "W")) {
            out.Number((day - 1) / 7 + 1, 1, fill);
            p += 1;
        } else if (StartsWithNoCase(p, "DAY")) {
            // Filled to nine characters like the month names; Wednesday is the longest.
            const char* name = DayName(DayNames, DayOfWeek(year, month, day));
            out.PutCased(name, NameCase(p, "DA", "da"));
            if (fill)
                for (size_t n = std::strlen(name); n < 9; ++n)
                    out.Put(' ');
            p += 3;
        } else if (StartsWithNoCase(p, "DY")) {
            out.PutCased(DayName(ShortDayNames, DayOfWeek(year, month, day)), NameCase(p, "DY", "dy"));
            p += 2;
        } else if (StartsWithNoCase(p, "DDD")) {
            out.Number(DayOfYear(year, month, day), 3, fill);
            p += 3;
        } else if (StartsWithNoCase(p, "DD")) {
            out.Number(day, 2, fill);
            p += 2;
        } else if (StartsWithNoCase(p, "D")) {
            out.Number(DayOfWeek(year, month, day), 1, fill);
            p += 1;
        } else if (StartsWithNoCase(p, "AM") || StartsWithNoCase(p, "PM") || (!anyCase && StartsWithNoCase(p, "TT"))) {
            // The token sets only the place and the letter case; the hour decides between the two
            // texts, so a picture with AM prints PM at 15 hours.
            int nameCase = NameCapitalised;
            if (StartsWith(p, "AM") || StartsWith(p, "PM"))
                nameCase = NameUpper;
            else if (StartsWith(p, "am") || StartsWith(p, "pm") || StartsWith(p, "tt"))
                nameCase = NameLower;
            out.PutCased(hour < 12 ? "Am" : "Pm", nameCase);
            p += 2;
        } else if (StartsWithNoCase(p, "A.M") || StartsWithNoCase(p, "P.M")) {
            // A point after the token is copied as an ordinary character.
            int nameCase = NameCapitalised;
            if (StartsWith(p, "A.M") || StartsWith(p, "P.M"))
                nameCase = NameUpper;
            else if (StartsWith(p, "a.m") || StartsWith(p, "p.m"))
                nameCase = NameLower;
            out.PutCased(hour < 12 ? "A.m" : "P.m", nameCase);
            p += 3;
        } else if (StartsWithNoCase(p, "HH24")) {
            out.Number(hour, 2, fill);
            p += 4;
        } else if (StartsWithNoCase(p, "HH12")) {
            out.Number(hour12, 2, fill);
            p += 4;
        } else if (StartsWithNoCase(p, "HH")) {
            out.Number(hour12, 2, fill);
            p += 2;
        } else if (StartsWithNoCase(p, "MI") || (!anyCase && StartsWith(p, "mm"))) {
            out.Number(minute, 2, fill);
            p += 2;
        } else if (StartsWithNoCase(p, "SS")) {
            out.Number(second, 2, fill);
            p += 2;
        } else if (StartsWithNoCase(p, "TH")) {
            // The suffix follows the last number printed: 1 gives St, 22 gives Nd, 23 gives Rd.
            // Numbers from 10 to 19 keep Th, which covers 11, 12 and 13.
            int n = lastAppendedNumber;
            const char* suffix = "Th";
            if (n / 10 != 1) {
                if (n % 10 == 1)
                    suffix = "St";
                else if (n % 10 == 2)
                    suffix = "Nd";
                else if (n % 10 == 3)
                    suffix = "Rd";
            }
            out.PutCased(suffix, StartsWith(p, "TH")   ? NameUpper
                                 : StartsWith(p, "th") ? NameLower
                                                       : NameCapitalised);
            p += 2;
        } else if (*p == '"') {
            // Quoted text; a doubled quote stands for one quote, and an open quote runs to the end.
            ++p;
            while (*p) {
                if (*p == '"') {
                    if (p[1] == '"') {
                        out.Put('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                out.Put(*p++);
            }
        } else {
            out.Put(*p++);
        }
    }
}

int ParseDateByPicture(const char* text, const char* picture, int& year, int& month, int& day, int& hour,
                       int& minute, int& second) {
    return ParseDateByPicture(TPictureTokens::Program, text, picture, year, month, day, hour, minute, second);
}

int ParseDateByPicture(TPictureTokens tokens, const char* text, const char* picture, int& year, int& month,
                       int& day, int& hour, int& minute, int& second) {
    const bool anyCase = tokens == TPictureTokens::ReportLibrary;
    // Parts the picture does not name keep these values, so a time alone comes back on 1 January
    // 1901 and a date alone at midnight. They also make a valid date, which the calendar check at
    // the end needs. After a failure the arguments hold a mix of these and the parts already read.
    year = 1901;
    month = 1;
    day = 1;
    hour = 0;
    minute = 0;
    second = 0;
    const char* t = text ? text : "";
    const char* p = picture ? picture : "";
    int value = 0;
    // Reads a month name (full or short) at the text; 0 when none matches.
    auto readMonthName = [&](const char* const(&names)[13]) {
        for (int m = 1; m <= 12; ++m)
            if (StartsWithNoCase(t, names[m])) {
                t += std::strlen(names[m]);
                return m;
            }
        return 0;
    };
    // Reads "AM"/"PM" style markers at the text; false when neither is there.
    auto readMeridiem = [&](const char* am, const char* pm) {
        if (StartsWithNoCase(t, am))
            hour = hour % 12;
        else if (StartsWithNoCase(t, pm))
            hour = hour % 12 + 12;
        else
            return false;
        t += std::strlen(am);
        return true;
    };
    // Each pass uses up one picture token and its text, then skips separators on both sides.
    // DD/MM/YYYY therefore also reads "5-3-2024": the day stops at the dash, and dash and slash
    // are skipped together. As in formatting, longer tokens are tested before shorter ones.
    while (*p && *t) {
        if (StartsWithNoCase(p, "YYYY")) {
            ReadDigits(t, 4, year);
            p += 4;
        } else if (StartsWithNoCase(p, "YYY")) {
            ReadDigits(t, 3, value);
            year = value + 1000;
            p += 3;
        } else if (StartsWithNoCase(p, "YY")) {
            ReadDigits(t, 2, value);
            // The expansion is done here for YY and Y; a short year typed for YYYY, such as "24",
            // is expanded after the loop.
            year = ExpandTwoDigitYear(value);
            p += 2;
        } else if (StartsWithNoCase(p, "Y")) {
            ReadDigits(t, 1, value);
            year = ExpandTwoDigitYear(value);
            p += 1;
        } else if (anyCase ? StartsWithNoCase(p, "MM") : StartsWith(p, "MM")) {
            // Text without a digit here reads as 0, which the range check refuses; the day works
            // the same way.
            ReadDigits(t, 2, month);
            if (month < 1 || month > 12)
                return 0;
            p += 2;
        } else if (StartsWithNoCase(p, "MONTH")) {
            // No name read, nothing stored: the month keeps what it had.
            if (!(value = readMonthName(MonthNames)))
                return 0;
            month = value;
            p += 5;
        } else if (StartsWithNoCase(p, "MON")) {
            if (!(value = readMonthName(ShortMonthNames)))
                return 0;
            month = value;
            p += 3;
        } else if (StartsWithNoCase(p, "DD")) {
            ReadDigits(t, 2, day);
            if (day < 1 || day > 31)
                return 0;
            p += 2;
        } else if (StartsWithNoCase(p, "HH12") || StartsWithNoCase(p, "HH24") || StartsWithNoCase(p, "HH")) {
            // Noted before p moves on, since the token can no longer be seen afterwards.
            bool clock24 = StartsWithNoCase(p, "HH24");
            p += StartsWithNoCase(p, "HH12") || clock24 ? 4 : 2;
            ReadDigits(t, 2, value);
            if (clock24) {
                hour = value;
                if (hour > 23)
                    return 0;
            } else {
                if (value < 1 || value > 12)
                    return 0;
                // Keeps the half day already in the hour, so the marker may stand before or after
                // the hour. With "PM 03" the marker sets 12 and this gives 12 + 3 = 15; with "03
                // PM" this gives 3 and the marker makes it 15.
                hour = hour / 12 * 12 + value % 12;
            }
        } else if (StartsWithNoCase(p, "MI") || (!anyCase && StartsWith(p, "mm"))) {
            ReadDigits(t, 2, minute);
            if (minute > 59)
                return 0;
            p += 2;
        } else if (StartsWithNoCase(p, "SS")) {
            ReadDigits(t, 2, second);
            if (second > 59)
                return 0;
            p += 2;
        } else if (StartsWithNoCase(p, "AM") || StartsWithNoCase(p, "PM")) {
            if (!readMeridiem("AM", "PM"))
                return 0;
            p += 2;
        } else if (StartsWithNoCase(p, "A.M.") || StartsWithNoCase(p, "P.M.")) {
            if (!readMeridiem("A.M.", "P.M."))
                return 0;
            p += 4;
        } else if (StartsWithNoCase(p, "A.M") || StartsWithNoCase(p, "P.M")) {
            if (!readMeridiem("A.M", "P.M"))
                return 0;
            p += 3;
        } else {
            // Blanks in the text stand in for any character of the picture; other characters must match.
            char c = *p;
            bool textBlank = *t == ' ' || *t == '\t';
            if (c != ' ' && !textBlank && *t != c)
                return 0;
            if (c != ' ')
                ++p;
            if (!textBlank)
                ++t;
        }
        // Blanks, dashes and slashes are interchangeable separators.
        while (*p == ' ' || *p == '-' || *p == '/')
            ++p;
        while (*t == ' ' || *t == '\t' || *t == '-' || *t == '/')
            ++t;
    }
    if (year < 100)
        year = ExpandTwoDigitYear(year);
    else if (year < 1000) {
        // The clock is read only here: a file of dates is read a date at a time.
        TAppTime now{};
        AppLocalTime(&now);
        year += now.Year / 100 * 100;
    }
    // Picture and text must both be used up: "05/03" under DD/MM/YYYY fails because the year is
    // left over, and extra text after a full date fails too.
    if (*p || *t)
        return 0;
    // The checks above allow 31 February; the calendar does not.
    if (day > DaysInMonth(year, month))
        return 0;
    return 1;
}

int ParseDateToSystemTime(const char* text, const char* picture, TSystemTime* record) {
    int year, month, day, hour, minute, second;
    // The record is filled whether or not the text could be read, so its contents count only when
    // the result is 1.
    int result = ParseDateByPicture(text, picture, year, month, day, hour, minute, second);
    record->wYear = static_cast<uint16_t>(year);
    record->wMonth = static_cast<uint16_t>(month);
    record->wDay = static_cast<uint16_t>(day);
    record->wHour = static_cast<uint16_t>(hour);
    record->wMinute = static_cast<uint16_t>(minute);
    record->wSecond = static_cast<uint16_t>(second);
    return result;
}

// Null or empty text gives an empty result. Otherwise year, month and day are read at offsets 0, 5
// and 8, as in 2026-01-31, and the time parts are passed as 0.
const char* FormatIsoDate(const char* text, const char* picture) {
    isoResult[0] = '\0';
    if (!text || !*text)
        return isoResult;
    using dateinternal::NumberAt;
    FormatDateByPicture(isoResult, sizeof isoResult, ChoosePicture(picture, DefaultDatePicture),
                        NumberAt(text, 0), NumberAt(text, 5), NumberAt(text, 8), 0, 0, 0);
    return isoResult;
}

const char* FormatIsoTime(const char* text, const char* picture) {
    isoResult[0] = '\0';
    if (!text || !*text)
        return isoResult;
    // The fixed offsets 0, 3 and 6 below fit only HH:MM:SS, so text of another shape shows as "?"
    // instead of wrong numbers.
    if (!HasLengthWithOptionalFraction(text, 8)) {
        std::snprintf(isoResult, sizeof isoResult, "?");
        return isoResult;
    }
    using dateinternal::NumberAt;
    // The date parts are 0 here, so a month name in a time picture prints as question marks.
    FormatDateByPicture(isoResult, sizeof isoResult, ChoosePicture(picture, DefaultTimePicture), 0, 0, 0,
                        NumberAt(text, 0), NumberAt(text, 3), NumberAt(text, 6));
    return isoResult;
}

const char* FormatIsoTimestamp(const char* text, const char* picture) {
    isoResult[0] = '\0';
    if (!text || !*text)
        return isoResult;
    // 19 is the length of "2026-01-31 10:20:30"; the parts are then taken at offsets 0, 5, 8, 11,
    // 14 and 17, and a fraction is not shown.
    if (!HasLengthWithOptionalFraction(text, 19)) {
        std::snprintf(isoResult, sizeof isoResult, "?");
        return isoResult;
    }
    using dateinternal::NumberAt;
    FormatDateByPicture(isoResult, sizeof isoResult, ChoosePicture(picture, DefaultTimestampPicture),
                        NumberAt(text, 0), NumberAt(text, 5), NumberAt(text, 8), NumberAt(text, 11),
                        NumberAt(text, 14), NumberAt(text, 17));
    return isoResult;
}

namespace {

// Chooses both the default picture and the layout of the ISO text in UserTextToIso.
enum class TIsoForm { Date, Time, Timestamp };

// Has two different empty-handed results: an empty string for null or empty text, and null for
// text that does not fit the picture. Callers must test for null before they use the result.
const char* UserTextToIso(const char* text, const char* picture, TIsoForm form) {
    isoResult[0] = '\0';
    if (!text || !*text)
        return isoResult;
    const char* defaultPicture = form == TIsoForm::Date   ? DefaultDatePicture
                                 : form == TIsoForm::Time ? DefaultTimePicture
                                                          : DefaultTimestampPicture;
    int year, month, day, hour, minute, second;
    if (!ParseDateByPicture(text, ChoosePicture(picture, defaultPicture), year, month, day, hour, minute,
                            second))
        return nullptr;
    // The usual values are written digit by digit, as a file of dates would otherwise spend its time
    // formatting them.
    auto put = [](char* at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            at[i] = static_cast<char>('0' + value % 10);
        return at + width;
    };
    // Keeps each value within the width that put writes, four digits for the year and two for the
    // rest. Timestamps and values outside these ranges go through snprintf.
    const bool usual = year >= 0 && year <= 9999 && month >= 0 && month <= 99 && day >= 0 && day <= 99 &&
                       hour >= 0 && hour <= 99 && minute >= 0 && minute <= 99 && second >= 0 && second <= 99;
    if (usual && form == TIsoForm::Date) {
        char* at = put(isoResult, year, 4);
        *at++ = '-';
        at = put(at, month, 2);
        *at++ = '-';
        *put(at, day, 2) = '\0';
    } else if (usual && form == TIsoForm::Time) {
        char* at = put(isoResult, hour, 2);
        *at++ = ':';
        at = put(at, minute, 2);
        *at++ = ':';
        *put(at, second, 2) = '\0';
    } else if (form == TIsoForm::Date)
        std::snprintf(isoResult, sizeof isoResult, "%04d-%02d-%02d", year, month, day);
    else if (form == TIsoForm::Time)
        std::snprintf(isoResult, sizeof isoResult, "%02d:%02d:%02d", hour, minute, second);
    else
        std::snprintf(isoResult, sizeof isoResult, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                      minute, second);
    return isoResult;
}

} // namespace

const char* UserDateToIso(const char* text, const char* picture) {
    return UserTextToIso(text, picture, TIsoForm::Date);
}
const char* UserTimeToIso(const char* text, const char* picture) {
    return UserTextToIso(text, picture, TIsoForm::Time);
}
const char* UserTimestampToIso(const char* text, const char* picture) {
    return UserTextToIso(text, picture, TIsoForm::Timestamp);
}

// Turns "DD.MM.YYYY" into "dd'.'MM'.'yyyy". The result is a static buffer that the next call
// overwrites, and a null or empty picture gives day, month and year with slashes.
const char* DatePictureToPickerFormat(const char* picture) {
    static char result[512];
    TBoundedText out(result, sizeof result);
    if (!picture || !*picture) {
        out.Put("dd'/'MM'/'yyyy");
        return result;
    }
    // Picker fields stand outside quotes, everything else inside.  A picture that ends in literal characters
    // leaves its quoted run open, which the control accepts.
    bool quoted = false;
    bool fill = true;
    // Closes an open quoted run first, or the control would show the field's letters as text. A
    // null oneDigit marks a field with a single form, on which FM has no effect.
    auto field = [&](const char* twoDigit, const char* oneDigit) {
        if (quoted) {
            out.Put('\'');
            quoted = false;
        }
        out.Put(fill || !oneDigit ? twoDigit : oneDigit);
    };
    // Neighbouring literal characters share one quoted run. An apostrophe is doubled, as a single
    // one would end the run.
    auto literal = [&](char c) {
        if (!quoted) {
            out.Put('\'');
            quoted = true;
        }
        out.Put(c);
        if (c == '\'')
            out.Put('\'');
    };
    const char* p = picture;
    while (*p) {
        if (StartsWithNoCase(p, "FM")) {
            // As in formatting, FM switches filling on and off: "FMDD/MM" becomes "d'/'M".
            fill = !fill;
            p += 2;
        } else if (StartsWithNoCase(p, "CC") || StartsWithNoCase(p, "WW") || StartsWithNoCase(p, "TH")) {
            p += 2; // century, week and ordinal have no picker field
        } else if (StartsWithNoCase(p, "Y,YYY") || StartsWithNoCase(p, "YYYY")) {
            field("yyyy", nullptr);
            // Both tokens give the same field and differ only in length; the comma of Y,YYY is
            // skipped and not shown.
            p += *p && p[1] == ',' ? 5 : 4;
        } else if (StartsWithNoCase(p, "YYY")) {
            field("yyy", nullptr);
            p += 3;
        } else if (StartsWithNoCase(p, "YY")) {
            field("yy", nullptr);
            p += 2;
        } else if (StartsWithNoCase(p, "Y")) {
            field("y", nullptr);
            p += 1;
        } else if (StartsWithNoCase(p, "Q")) {
            // The quarter, like the week of the month and the numbered days further down, is left
            // out of the format, while literal characters around it stay.
            p += 1;
        } else if (StartsWith(p, "MM")) {
            // Capitals only: mm must pass on to the minute test further down. The picker format
            // draws the same line, with MM for months and mm for minutes.
            field("MM", "M");
            p += 2;
        } else if (StartsWithNoCase(p, "MONTH")) {
            field("MMMM", nullptr);
            p += 5;
        } else if (StartsWithNoCase(p, "MON")) {
            field("MMM", nullptr);
            p += 3;
        } else if (StartsWithNoCase(p, "W")) {
            p += 1;
        } else if (StartsWithNoCase(p, "DAY")) {
            field("dddd", nullptr);
            p += 3;
        } else if (StartsWithNoCase(p, "DY")) {
            field("ddd", nullptr);
            p += 2;
        } else if (StartsWithNoCase(p, "DDD")) {
            p += 3; // day of the year
        } else if (StartsWithNoCase(p, "DD")) {
            field("dd", "d");
            p += 2;
        } else if (StartsWithNoCase(p, "D")) {
            p += 1; // weekday number
        } else if (StartsWithNoCase(p, "AM") || StartsWithNoCase(p, "PM") || StartsWithNoCase(p, "TT")) {
            field("tt", nullptr);
            p += 2;
        } else if (StartsWithNoCase(p, "A.M") || StartsWithNoCase(p, "P.M")) {
            field("tt", nullptr);
            p += 3;
        } else if (StartsWithNoCase(p, "HH24")) {
            field("HH", "H");
            p += 4;
        } else if (StartsWithNoCase(p, "HH12")) {
            field("hh", "h");
            p += 4;
        } else if (StartsWithNoCase(p, "HH")) {
            field("hh", "h");
            p += 2;
        } else if (StartsWithNoCase(p, "MI") || StartsWith(p, "mm")) {
            field("mm", "m");
            p += 2;
        } else if (StartsWithNoCase(p, "SS")) {
            field("ss", "s");
            p += 2;
        } else if (*p == '"') {
            // Quoted text goes through literal one character at a time, so letters such as d or M
            // in it are shown and not taken for fields.
            ++p;
            while (*p) {
                if (*p == '"') {
                    if (p[1] == '"') {
                        literal('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                literal(*p++);
            }
        } else {
            literal(*p++);
        }
    }
    return result;
}

// Flags exist only between a leading "@" and the first blank, the part that ChoosePicture skips.
// In "@D MM" the letter D is found and M is not; letter case counts.
int HasPictureFlag(const char* picture, char letter) {
    if (!picture || picture[0] != '@')
        return 0;
    for (const char* p = picture + 1; *p && *p != ' '; p++)
        if (*p == letter)
            return 1;
    return 0;
}
