// Whole tables to and from plain text files (".dmp"): line 1 the table's name, line 2 its columns joined
// by TABs (the entity's first attribute, then every later attribute that is stored), then one line per
// row with the values joined by TABs, every line ending in CR LF.  A NULL is an empty field, and an empty
// field loads as NULL.
//
// A dump writes a new file beside the old one and puts it in place only when the whole query was read
// and written, so a failing dump never destroys a good one.  A load takes nothing from the file into
// SQL text: the column line must name attributes of the entity, the values are bound as parameters (a time
// or timestamp on PostgreSQL as the text the dump wrote, so no digit of its fraction is lost; on SQLite in
// the driver's own form, to the millisecond, as the program writes every time there), the existence test
// runs on the entity's keys, and the rows go in transactions of LOAD_BATCH_ROWS rows.
// Lines that cannot be loaded are skipped and reported with their line number and the reason.
//
// Both run on the user-interface thread and let waiting window messages through every few rows; there a
// progress, when given, hears how far the table has come and may stop the transfer (the dialog's Cancel).
#pragma once

#include <string>
#include <vector>

#include "tablepin.h"

struct TEntity;

constexpr long LOAD_BATCH_ROWS = 10000;   // rows per transaction of a load
constexpr size_t TRANSFER_NOTES_KEPT = 200; // notes kept per table; later ones are only counted
// Waiting messages are let through at most this often (milliseconds): under Wine each look at the queue
// is a round trip to the window server, which on a busy machine waits for the scheduler, so looking after
// every block of rows made a dump's time depend on the machine's load.
constexpr int PUMP_EVERY_MS = 40;

// What one dump or load did.
struct TTableTransfer {
    bool Ok = false;   // the file was read or written whole (a load may still have skipped lines)
    bool NoFile = false; // load: there was no file to read (not counted as a fault)
    bool Cancelled = false; // stopped by the user: a dump kept the previous file, a load kept what it stored
    long Rows = 0;     // rows written, or rows inserted
    long Present = 0;  // load: lines whose key was already in the table (left as they are)
    long Skipped = 0;  // load: lines not loaded for a fault; dump: values whose TAB or line break became a blank
    std::vector<std::string> Notes; // the first TRANSFER_NOTES_KEPT of them: "line 12: ..." and failures
};

// The public forms: the number of rows written or inserted (0 after a failure).
long DumpTable(void* owner, const char* table, const char* file, const char* condition);
long LoadTable(void* owner, const char* table, const char* file);
// Every entity of the model in model order with its dump file name, under the wait cursor; then the
// total in a box "Dump All Tables" / "Load All Tables" (with a pointer to the log when anything failed).
void DumpAllTables(void* owner);
void LoadAllTables(void* owner);

namespace korvel {
// Told how far the dump or load of one table has come, each time it lets waiting messages through: `done`
// of `total` rows written (a dump) or bytes read of the file (a load); `total` is 0 while unknown.  It
// answers false to stop the transfer there (the user's Cancel).
class TTransferProgress {
public:
    virtual ~TTransferProgress() = default;
    virtual bool Moved(long long done, long long total) = 0;
    // Told at most this often (milliseconds), as messages are let through.
    int EveryMs = PUMP_EVERY_MS;
};

// With a progress, a dump first counts the rows it will write.  A dump of or a load into a table whose
// form asks the security PIN asks it before it reads or writes a row (once a command when `pin` is given;
// tablepin.h); a refused PIN dumps or loads nothing of it, keeps its previous dump file, and says so in
// its notes.
TTableTransfer DumpTableTransfer(void* owner, const char* table, const char* file, const char* condition,
                                 TTransferProgress* progress = nullptr, TTablePinAnswer* pin = nullptr);
TTableTransfer LoadTableTransfer(void* owner, const char* table, const char* file,
                                 TTransferProgress* progress = nullptr, TTablePinAnswer* pin = nullptr);

// The entity's file-name text with everything from its first "." replaced by ".dmp" ("Stock.dbf",
// "Stock" and "Stock.b.c" all give "Stock.dmp"); the entity's name when it has no file-name text.
std::string DumpFileName(const TEntity* entity);

// The log of the last dump or load command in the working folder: "dump.log" or "load.log".
const char* TransferLogName(int load);
// Collects the transfers of one command and writes its log.
class TTransferLog {
public:
    void Add(const char* table, const char* file, const TTableTransfer& transfer);
    // 1 when a table failed or a line was skipped: the log is worth reading.
    int HasFaults() const { return faults_; }
    // Writes the log (replacing the last one) when it has faults and returns the text to add to the
    // command's box ("" when nothing failed).
    std::string Finish(int load);

private:
    std::string text_;
    int faults_ = 0;
};
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
