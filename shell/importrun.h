// The import run: the current template's input file into its table, one record per line.  A line whose
// key values name an existing record updates it, any other line inserts a new one, both through the
// record layer (bound values).  Values are converted by their attribute's type first; a value that does
// not convert is reported with its line and column, and the line is not stored at all.  Empty fields are
// NULL.
//
// The run is a loop of Step() calls so that the processing dialog can pump messages between lines and
// stop at a Cancel without being destroyed under the loop.
//
// Lines are stored in groups (GroupLines()), each group one transaction: one connection for all
// its record operations and one commit, where a line on its own would open a connection for each
// operation and commit each row.  Step reads a line into the group; the group is stored when it is full
// or ended, so no messages are ever pumped while its transaction is open (another window's record
// operation would join it).  Where the record's insert is nothing but an INSERT of its values (no
// expressions, no parents to check or refresh), the group's keys are tested in one query and its new
// lines inserted many to a statement; any other line (an update, a key the group already stored, a
// missing mandatory value) goes through the record layer on its own, in file order, once the lines
// before it are stored.  A line that fails at the database undoes its group, which is then stored again
// line by line, so only the faulty lines fail.
//
// On that bulk path a line never passes through the record: its fields are converted straight into one
// buffer of the group's values, as the record's cells would hold them (a shadow attribute's value in its
// real attribute's cell, a calculated attribute's left out, a later value over an earlier one), and the
// key tests and inserts bind them from there into buffers kept from group to group.  Only the lines that
// need the record layer are converted again on the record.  As a key test of its own costs the database
// about as much as the insert's look-up of the same keys, a group whose lines are all new (each key once,
// every line insertable) goes in by one insert per set of columns that tests the keys itself; a key found
// there undoes that insert to a savepoint, and the group is stored as above (on SQLite, where the test is
// the unique index of the keys, the rest of the run is then stored as above at once).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dbrecord_batch.h"
#include "importtemplate.h"
#include "linereader.h"

struct TEntity;
struct TAttribute;
class TDBRecord;
class TWaitCursor;

namespace korvel {

// Lines per transaction of the import; the processing dialog pumps messages between groups.  A commit
// costs a write to disk, and a group of new lines takes a few tens of milliseconds.
constexpr long IMPORT_GROUP_LINES = 512;
// Lines per transaction when new lines go many to a statement (no record logic per line): a line then
// costs a few microseconds, and a group's fixed costs (its statements prepared, its key test, the commit's
// write to disk) would outweigh the lines of a small one.  A group still takes well under a second.
constexpr long IMPORT_PLAIN_GROUP_LINES = 4096;

// A field's text as its attribute stores it: dates, times and timestamps read by the attribute's picture
// into ISO form, texts cut to the column's length, numbers without "$", ",", "%", "(" and ")" (a leading
// "(" makes them negative).  False, with the reason, when the text is no value of the type.
bool ConvertImportValue(const TAttribute& attribute, std::string_view text, std::string* value,
                        std::string* why);
// The same, appending the value to `out` (nothing for NULL, and nothing when it does not convert).
bool AppendImportValue(const TAttribute& attribute, std::string_view text, std::string* out,
                       std::string* why);

// The destination entity: the first whose caption (or else name) equals the template's output table.
TEntity* FindImportEntity(const WizardTemplate& t);

// A line split at the separator outside double quotes, each field without one pair of surrounding quotes
// when the template says so.
std::vector<std::string> SplitImportLine(const WizardTemplate& t, const std::string& line);
// The same into `fields`, whose texts are reused (it may hold more than the line's fields); the number of
// fields of the line.
size_t SplitImportLine(const WizardTemplate& t, std::string_view line, std::vector<std::string>* fields);
// The same as views of the line, which must outlive them.
size_t SplitImportLine(const WizardTemplate& t, std::string_view line, std::vector<std::string_view>* fields);

// How a login password that an import sets is stored (the shell gives StoredPasswordForm of
// passwordhash.h): the text in, its stored form out, or "" when it cannot be stored.
using TPasswordForm = std::string (*)(std::string_view text);

class TImportRun {
public:
    // A login password (UserIds.NPassword) that a column or a fixed value sets is stored in the form
    // `passwordForm` gives, never as it came: a clear text there would log its user in.  Without one, a
    // line that sets such a password is refused.
    explicit TImportRun(const WizardTemplate& t, TPasswordForm passwordForm = nullptr);
    ~TImportRun();
    TImportRun(const TImportRun&) = delete;
    TImportRun& operator=(const TImportRun&) = delete;

    // Opens the file, passes the heading and the rows to skip, and makes the record.  False with the log
    // line to show ("No template has been loaded.", "Could not open input file %s.", ...).
    bool Start(std::string* message);
    // Reads the next line into the group, and stores the group when it is full; false at the end of the
    // file, once the group is stored.  The messages of a group's lines go to `log` when it is stored.
    bool Step(std::vector<std::string>* log);
    // Stores the group's lines, if any, in one transaction, or line by line when the database refused the
    // transaction.  The counts and messages of its lines then go to the totals and to `log` (may be null).
    void EndGroup(std::vector<std::string>* log);

    // Lines per group of this run: IMPORT_PLAIN_GROUP_LINES where new lines go many to a statement, else
    // IMPORT_GROUP_LINES.  Messages may be pumped only between groups.
    long GroupLines() const { return plain_ ? IMPORT_PLAIN_GROUP_LINES : IMPORT_GROUP_LINES; }
    long Lines() const { return lines_; }
    long Inserted() const { return inserted_; }
    long Updated() const { return updated_; }
    long Refused() const { return refused_; }
    // Whether the template's new lines are inserted many to a statement (no record logic per line).
    bool InsertsManyAtOnce() const { return plain_; }

private:
    // A value converted for its attribute, set on the record once the whole line has converted.
    using TPendingValues = std::vector<std::pair<TAttribute*, std::string>>;
    // Splits the line and sets its mapped values and the fixed values on the record; false (nothing set)
    // with the reason when a value does not convert: a line is stored whole or not at all.
    bool StoreImportLine(const std::string& line, std::string* why);
    // Field `column` of a line, converted for the attribute its column feeds (none: nothing to store).
    bool StoreImportColumn(const std::string& text, size_t column, TPendingValues* values, std::string* why);
    // The template's fixed values, converted for their attributes.
    bool ApplyFixedValues(TPendingValues* values, std::string* why);
    // A converted value for `attribute` as it is stored: a login password in its stored form.
    bool StoredForm(const TAttribute& attribute, std::string* value, std::string* why) const;
    // The record reset and given the line's values; false with the log's message when one does not convert.
    bool Convert(long number, const std::string& line, std::string* message);
    enum class TLineOutcome { Inserted, Updated, Failed, Refused };
    // Stores one line (number `number` in the file) on the record; the message for the log when it fails.
    TLineOutcome StoreLine(long number, const std::string& line, std::string* message);
    // Stores the group inside the caller's transaction; false when a statement failed (the transaction
    // is to be undone).
    bool StoreGroup();
    // The bulk path's StoreGroup.
    bool StoreGroupInBulk();
    // A group whose lines that convert are all new, distinct and insertable, inserted by
    // one statement that tests their keys itself: true when every line was new.  Else nothing of the try
    // stays (it is undone to a savepoint) and the group is stored as usual.
    bool InsertedAllAsNew(const std::vector<TRowView>& candidates, const std::vector<size_t>& places,
                          const std::vector<char>& converted, const std::vector<int>& keyColumns,
                          const std::vector<std::pair<size_t, size_t>>& keyPlaces);
    void CountLine(TLineOutcome outcome, const std::string& message);

    // Line `k` of the group, and its number in the file.
    std::string_view GroupLine(size_t k) const {
        return std::string_view(groupText_).substr(group_[k].At, group_[k].Length);
    }
    // The bulk path: line `k` of the group converted into row `k` of the group's values, as Convert sets
    // them on the record; false with the log's message when a value does not convert.
    bool ConvertRow(size_t k, std::string* message);

    // A copy: a second wizard, opened while the run pumps messages, starts by resetting the current one.
    const WizardTemplate t_;
    const TPasswordForm passwordForm_;
    // The wait cursor, set once at the first group and put back when the file has ended, not once a
    // group: each change is a round trip to the window system, dear beside a group of plain lines.  A
    // record operation of another window run between groups finds it set already.
    std::unique_ptr<TWaitCursor> wait_;
    TEntity* entity_ = nullptr;
    TLineReader file_;
    TDBRecord* record_ = nullptr;
    // Per input column, the attribute it feeds (null: not imported); the fixed values with their attributes.
    std::vector<TAttribute*> columns_;
    std::vector<std::pair<TAttribute*, std::string>> fixed_;
    long lineNumber_ = 0; // lines read from the file, heading and skipped rows included
    long lines_ = 0, inserted_ = 0, updated_ = 0, refused_ = 0;
    // Whether new lines may be inserted many to a statement (see above).
    bool plain_ = false;
    // Whether a group of new lines is tried by one insert that tests the keys itself (on SQLite only until
    // a try fails; on PostgreSQL every group).
    bool tryAllNew_ = true;
    // The group: its lines' numbers and places in one text, and what they did.
    struct TGroupLine {
        long Number;
        size_t At, Length;
    };
    std::vector<TGroupLine> group_;
    std::string groupText_;
    std::string line_; // the line read last
    std::vector<std::string> groupLog_;
    long groupInserted_ = 0, groupUpdated_ = 0, groupRefused_ = 0;

    // The bulk path's buffers, kept from group to group.  Per attribute, the cell its value goes to as the
    // record's (-1: none, a calculated attribute).  Each row's cells are places in one text of the group's
    // values; the fixed values converted once (or why they do not convert).
    std::vector<int> cellOf_;
    struct TCell {
        uint32_t At = 0, Length = 0;
    };
    std::vector<TCell> cells_;
    std::string values_;
    std::vector<std::pair<int, std::string>> fixedCells_;
    std::string fixedWhy_;
    std::vector<std::string_view> fields_; // the fields of the line being converted
    std::vector<std::string> messages_;    // per line: why it was refused, empty when it converted
    std::vector<std::string_view> views_;
    std::vector<TRowView> rows_;
    std::vector<std::string_view> keys_;
    std::string keyText_;
    std::unordered_set<std::string_view> storedKeys_;
    TRowBuffers buffers_;
};

} // namespace korvel

using namespace korvel;
