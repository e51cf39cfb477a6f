// Date and time pictures: short texts of tokens in the style of SQL date format models ("DD/MM/YY",
// "HH24:MI:SS", "Day, DDTH Month YYYY") that say how a date and time are written and read back.
//
// Tokens: "MM" (exact case) is the month, "mm" (exact case) or "MI" (any case) the minute; every other token
// is matched without regard to case.  Literal words belong in double quotes, since letters inside words are
// tokens too.
#pragma once

#include <cstddef>

struct TSystemTime;

// Reads up to maxCount decimal digits at the cursor into value (0 when there is none) and advances the
// cursor past them.
void ReadDigits(const char*& cursor, int maxCount, int& value);

// Reads year, month, day, hour, minute and second from the text by the picture.  Fields start at
// 1901-01-01 00:00:00 and keep what was read even when the parse fails.  1 when text and picture ran out
// together and the date exists in the calendar, else 0.
int ParseDateByPicture(const char* text, const char* picture, int& year, int& month, int& day, int& hour,
                       int& minute, int& second);
// The same into the record's date and time fields (the weekday and milliseconds are left alone); the
// fields are stored whether or not the parse succeeded.
int ParseDateToSystemTime(const char* text, const char* picture, TSystemTime* record);

// Prints value at the cursor ("%0*d" with the width when fill is set, else "%d"), never writing at or past
// limit (the last byte before limit is kept for the terminator), advances the cursor and remembers the
// value for LastAppendedNumber (which the ordinal token TH reads).
void AppendPaddedNumber(char*& cursor, const char* limit, int value, int width, bool fill);
int LastAppendedNumber();

// Prints the date and time by the picture into buffer (of size characters; a longer text is cut).
void FormatDateByPicture(char* buffer, size_t size, const char* picture, int year, int month, int day,
                         int hour, int minute, int second);

// The report library reads its pictures with every token in any letter case: "mm" is the month there,
// never the minute (minutes are "MI"), and it has no "TT".  The program's rules are those above.
enum class TPictureTokens { Program, ReportLibrary };
void FormatDateByPicture(TPictureTokens tokens, char* buffer, size_t size, const char* picture, int year,
                         int month, int day, int hour, int minute, int second);
int ParseDateByPicture(TPictureTokens tokens, const char* text, const char* picture, int& year, int& month,
                       int& day, int& hour, int& minute, int& second);

// Between ISO texts and display texts by an attribute's picture clause: a clause beginning with "@" carries
// flag letters up to its first blank, and an empty picture means the matching default picture
// (DefaultDatePicture, DefaultTimePicture, DefaultTimestampPicture).  The six share one result buffer,
// overwritten by the next call of any of them.
const char* FormatIsoDate(const char* text, const char* picture);
// A time of other than 8 characters (plus an optional fraction of a second) gives "?".
const char* FormatIsoTime(const char* text, const char* picture);
// A timestamp of other than 19 characters (plus an optional fraction of a second) gives "?".
const char* FormatIsoTimestamp(const char* text, const char* picture);

// Typed or displayed text back to ISO.  The empty text gives the empty text.  A text that does not match the
// picture, or names a date that does not exist, gives nullptr: the caller reports it and stores nothing.
[[nodiscard]] const char* UserDateToIso(const char* text, const char* picture);
[[nodiscard]] const char* UserTimeToIso(const char* text, const char* picture);
[[nodiscard]] const char* UserTimestampToIso(const char* text, const char* picture);

// 1 when `picture` (an attribute's picture clause) begins with '@' and `letter` occurs before its first blank
// (anywhere when it has none); case-sensitive.  "@ZM" has the flags Z and M; "@M ABC" has M but not A.
int HasPictureFlag(const char* picture, char letter);
