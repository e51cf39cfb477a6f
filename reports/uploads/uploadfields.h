// The fields of an upload file's lines: the comma and point splitters as the exporting programs quote,
// the trimming of text fields, numbers as the files write them, and what a reader made of a line.  No
// window and no database here: every upload's reader is built on these, and so is its fuzz target.
#pragma once

#include <string>

#include "heapstr.h"

namespace report {

// Copies the comma-separated field that begins at `start` into `field` (at most capacity - 1
// characters) and returns the index of the delimiting comma, or of the line's terminating zero.  A
// double quote outside quotes opens a quoted part (what was copied before it is dropped), one inside
// closes it; inside quotes "" stands for one quote and the delimiter is copied.  Asked for beyond the
// end of the line, the field is empty.
int SplitCsvField(char* field, const char* line, int start, int capacity = TEMP_STRING_SIZE);
// The same with the point as delimiter.
int SplitAtPoint(char* field, const char* line, int start, int capacity = TEMP_STRING_SIZE);
// Removes trailing blanks, tabs and line feeds.
void TrimTextField(char* field);
// The same on a copy; the text ends at a NUL as a C string would.
std::string TrimmedField(const std::string& field);
// The fields of one line, taken one after the other with SplitCsvField from `start` on.
class TCsvFields {
public:
    explicit TCsvFields(const std::string& line, int start = 0) : line_(line), next_(start) {}
    // The next field as it stands; empty past the end of the line.
    std::string Next();
    // The next field without its trailing blanks, tabs and line feeds.
    std::string NextText();
    // Every field of the line has been taken: a further one is missing, not blank.
    bool AtEnd() const { return next_ > static_cast<int>(line_.size()); }

private:
    const std::string& line_;
    int next_;
};

// The line holds nothing but blanks, tabs and line ends (such as a line end after the last record).
bool BlankLine(const std::string& line);

// A number field of a data file: the whole field is one number, blanks, tabs and the line's LF around
// it allowed.  "1,500", "12abc", "1,5" and a blank field are none: read as their leading part they would
// store 1 for "1,500" without a word.  On false `value` is left as it was.
bool FileNumber(const std::string& field, double& value);
// The same for a whole number that fits a 32-bit integer column.
bool FileWholeNumber(const std::string& field, long& value);

// A number as the report pages and their CSV files print it (FormatNumber): thousands grouped by commas
// ("1,234.50"), a negative in parentheses ("(12.00)"), and a blank for 0 where the plant prints no zeros.
// Anything else, a comma out of its place ("1,5", "12,34") among it, is no number: "1,234.50" is never
// read as 1.  On false `value` is left as it was.
bool FileDisplayedNumber(const std::string& field, double& value);

// What a reader made of one line of an upload file.
enum class TLineOutcome {
    Read,    // the line is the upload's record
    Refused, // a value is not a number where a number belongs: the line is listed and counted
    Skipped, // the line cannot be read as the upload's record: listed with the reason and counted
    Passed,  // the line holds no record (blank, unmarked, of a kind not read): passed over in silence
};
struct TLineVerdict {
    TLineOutcome Outcome = TLineOutcome::Read;
    std::string Why; // for a refused or skipped line, the log page's words

    bool IsRead() const { return Outcome == TLineOutcome::Read; }
    static TLineVerdict Refuse(std::string why) { return {TLineOutcome::Refused, std::move(why)}; }
    static TLineVerdict Skip(std::string why) { return {TLineOutcome::Skipped, std::move(why)}; }
    static TLineVerdict Pass() { return {TLineOutcome::Passed, {}}; }
};

// The log page's words for a field that is not a number: `label "text" is not a number; ...`.
std::string NotANumber(const char* label, const std::string& text);
// A number field of a line (FileNumber's rule); a field that is not one refuses the line in `verdict`.
bool ReadNumberField(const std::string& field, const char* label, double& value, TLineVerdict& verdict);
bool ReadWholeNumberField(const std::string& field, const char* label, long& value, TLineVerdict& verdict);

} // namespace report
