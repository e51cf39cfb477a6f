// The report library's own helpers and the few foundation functions whose behaviour differs in the
// report library: its number format with the zero rule of report_options, its date pictures (every token
// in any letter case), SQL literals and numbers, padding and a few lookups.  Texts returned as
// `const char*` live in a buffer of the function's own that its next call overwrites.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "dates.h"
#include "textbuffer.h"

class TSQLStatement;
class TSQLConnection;

namespace report {

// The owner of a report connection: gives it back (ReturnReportConnection) instead of deleting it.
struct TReportConnectionReturn {
    void operator()(TSQLConnection* connection) const;
};
using TReportConnection = std::unique_ptr<TSQLConnection, TReportConnectionReturn>;

// A connection of a report on the library environment's database.  While a unit of work runs
// (reportunit.h) it joins the unit's transaction.  Otherwise it is one its run gave back, else the one
// the environment keeps idle between runs once the server has answered on it, else a new one: a login
// costs more than a run's own fixed work, and a run opens one connection after another (its dialog's
// lists, the company, the page head, its query, look-ups).
TReportConnection OpenReportConnection();
// Gives a connection back: kept for the run's next OpenReportConnection while a run lasts, else to the
// environment (ReturnDatabaseConnection), which keeps one idle between runs (never on SQLite).  One that
// cannot serve again as it stands (broken, failed, or in a transaction of its own: autocommit off) is
// closed instead, its pending work rolled back.
void ReturnReportConnection(TSQLConnection* connection);

// One report run, from its files and dialog to its last row: the connections it gives back are kept
// for its next ones (on SQLite too, whose file stays open only as long as the run), and handed to the
// environment when the run ends.  Runs may nest (a report's entry that runs the standard run).
class TReportRunConnections {
public:
    TReportRunConnections();
    ~TReportRunConnections();
    TReportRunConnections(const TReportRunConnections&) = delete;
    TReportRunConnections& operator=(const TReportRunConnections&) = delete;
};

// The number printed in the given format ("$2" money, "%1" percent, "2" plain with separators, "" a bare whole
// number; negatives in parentheses).  A result of exactly "0" or "0.00" becomes one blank unless
// report_options.Zeros holds a value other than "No" or empty.  Zeros is read once per report run (see
// ForgetReportOptions), not per number.  For display only: numbers inside SQL go through SqlNumber.
const char* FormatNumber(double value, const char* format);
// Forgets what was read of report_options; RunReport calls it before every report.
void ForgetReportOptions();

// A number as SQL text: "%.*f" with the decimals (0: a whole number), a minus sign for negatives, never
// blanked, grouped or bracketed.  Not-a-number and infinities give "0".
const char* SqlNumber(double value, int decimals = 0);
// The text with every single quote doubled, for use inside a quoted SQL literal (up to 8191 characters;
// a longer result is cut before a quote pair would be split).
const char* QuoteForSql(const char* text);
// Appends 'text' as a quoted SQL literal: a quote, the text with quotes doubled, a quote.
void AppendSqlLiteral(TTextBuffer& sql, const char* text);
// The same literal as a string, for SQL built in std::string.
std::string SqlLiteral(const std::string& text);

// Copies the text and pads it with `fill` to exactly `width` characters; a longer text is cut.
char* PadText(char* destination, const char* text, int width, char fill);
// Copies the source without blanks, tabs and line feeds.
void RemoveBlanks(char* destination, const char* source);
// Copies from `start` up to the first character of `separators`, or the end; returns where it stopped.
int CopyTokenToAnyOf(char* destination, const char* source, const char* separators, int start);

// The column (up to 8192 bytes) assigned to `text`; returns the length indicator.
int GetTextBufferByName(TSQLStatement& statement, const char* column, TTextBuffer& text);
// A column of the current row as text, by position or by name; NULL and failures give the empty text.
std::string ColumnString(TSQLStatement& statement, int column);
std::string ColumnString(TSQLStatement& statement, const char* name);
// The same, but false when the value could not be read (NULL reads as ""): a figure that a failed read
// turned into "" would pass for 0.
bool ReadColumn(TSQLStatement& statement, int column, std::string& text);
// Raw_Material_No of the Raw row of that name, 0 when there is none or the database fails.
long GetRawMaterialNo(const char* name);
// The text of an error number from table ErrorMessage (up to 255 characters), else "Error <n>: No
// description available!"; with `show` also in a box "Error Message". Unlike the program's function of
// this name it returns the text whether or not it was shown.
const char* ShowErrorMessageText(void* owner, long errorNumber, int show);
// Days from the first ISO date to the second (today when empty), asked of the database; 0 on failure.
long SqlDaysBetween(const char* first, const char* second);
// Days from the earlier ISO date to the later one by the Gregorian calendar.
long DaysBetweenDates(const char* later, const char* earlier);

// Calls with a TSystemTime name these report:: forms: argument lookup also finds the foundation's.
// Date pictures with the report library's tokens (see pictures.h, TPictureTokens::ReportLibrary).
void FormatDateByPicture(char* buffer, size_t size, const char* picture, int year, int month, int day, int hour,
                         int minute, int second);
int ParseDateByPicture(const char* text, const char* picture, int& year, int& month, int& day, int& hour,
                       int& minute, int& second);
const char* FormatSystemTime(const TSystemTime* record, const char* picture);
// Form bit 2: a time, with bit 1 also set the whole timestamp; without bit 2 the date.  Every date is
// printed as it is (1901-01-01 is not "no date" here).
const char* SystemTimeToIso(const TSystemTime* record, int form);

}  // namespace report
