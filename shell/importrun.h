// The import run: the current template's input file into its table, one record per line.  A line whose
// key values name an existing record updates it, any other line inserts a new one, both through the
// record layer (bound values).  Values are converted by their attribute's type first; a value that does
// not convert is reported with its line and column, and the line is not stored at all.  Empty fields are
// NULL.
//
// The run is a loop of Step() calls so that the processing dialog can pump messages between lines and
// stop at a Cancel without being destroyed under the loop.
//
// Lines are stored in groups of IMPORT_GROUP_LINES, each group one transaction: one connection for all
// its record operations and one commit, where a line on its own would open a connection for each
// operation and commit each row.  A line that fails at the database undoes its group, which is then
// stored again line by line, so only the faulty lines fail.  No messages may be pumped while a group is
// open (another window's record operation would join the import's transaction): the caller ends the
// group first.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "importtemplate.h"

struct TEntity;
struct TAttribute;
class TDBRecord;
class TRecordTransaction;
class TWaitCursor;

namespace korvel {

// Lines per transaction of the import; the processing dialog pumps messages between groups.
constexpr long IMPORT_GROUP_LINES = 128;

// A field's text as its attribute stores it: dates, times and timestamps read by the attribute's picture
// into ISO form, texts cut to the column's length, numbers without "$", ",", "%", "(" and ")" (a leading
// "(" makes them negative).  False, with the reason, when the text is no value of the type.
bool ConvertImportValue(const TAttribute& attribute, const std::string& text, std::string* value,
                        std::string* why);

// The destination entity: the first whose caption (or else name) equals the template's output table.
TEntity* FindImportEntity(const WizardTemplate& t);

// A line split at the separator outside double quotes, each field without one pair of surrounding quotes
// when the template says so.
std::vector<std::string> SplitImportLine(const WizardTemplate& t, const std::string& line);

class TImportRun {
public:
    explicit TImportRun(const WizardTemplate& t);
    ~TImportRun();
    TImportRun(const TImportRun&) = delete;
    TImportRun& operator=(const TImportRun&) = delete;

    // Opens the file, passes the heading and the rows to skip, and makes the record.  False with the log
    // line to show ("No template has been loaded.", "Could not open input file %s.", ...).
    bool Start(std::string* message);
    // Imports the next line; false at the end of the file, once the open group is ended.  The messages of
    // a group's lines go to `log` when the group ends.
    bool Step(std::vector<std::string>* log);
    // Ends the open group, if any: commits it, or stores its lines again one by one when the database
    // undid it.  The counts and messages of its lines then go to the totals and to `log` (may be null).
    void EndGroup(std::vector<std::string>* log);

    long Lines() const { return lines_; }
    long Inserted() const { return inserted_; }
    long Updated() const { return updated_; }
    long Refused() const { return refused_; }

private:
    // Sets the line's mapped values and the fixed values on the record; false (nothing set) with the
    // reason when a value does not convert.
    bool Apply(const std::vector<std::string>& fields, std::string* why);
    enum class TLineOutcome { Inserted, Updated, Failed, Refused };
    // Stores one line (number `number` in the file) on the record; the message for the log when it fails.
    TLineOutcome StoreLine(long number, const std::string& line, std::string* message);
    void CountLine(TLineOutcome outcome, const std::string& message);

    // A copy: a second wizard, opened while the run pumps messages, starts by resetting the current one.
    const WizardTemplate t_;
    TEntity* entity_ = nullptr;
    std::FILE* file_ = nullptr;
    TDBRecord* record_ = nullptr;
    // Per input column, the attribute it feeds (null: not imported); the fixed values with their attributes.
    std::vector<TAttribute*> columns_;
    std::vector<std::pair<TAttribute*, std::string>> fixed_;
    long lineNumber_ = 0; // lines read from the file, heading and skipped rows included
    long lines_ = 0, inserted_ = 0, updated_ = 0, refused_ = 0;
    // The open group: its transaction, its lines (for a replay), and what they did so far.
    std::unique_ptr<TRecordTransaction> unit_;
    // The wait cursor, shown once for the group rather than by each record operation in it.
    std::unique_ptr<TWaitCursor> wait_;
    std::vector<std::pair<long, std::string>> group_;
    std::vector<std::string> groupLog_;
    long groupInserted_ = 0, groupUpdated_ = 0, groupRefused_ = 0;
};

} // namespace korvel

using namespace korvel;
