// One record operation's statements run in one transaction on one connection.
//
// A store or a delete reaches many rows: the row itself, child rows through a key cascade or a delete
// cascade, and parent rows whose derived values follow the change.  Run in autocommit on connections of
// their own, a failure part-way would leave the database half changed (children orphaned, a parent total
// wrong).  So the outermost record operation opens a TRecordTransaction: one connection with autocommit
// off; every operation nested in it (existence tests, related-record checks, child records, parent
// refreshes, one-row lists) makes its statements on that same connection, and the outermost operation
// commits when it succeeded and rolls back otherwise.
//
// A caller that wants several record operations to be one unit (the entity form when the model's
// `transactions` switch is set) opens its own TRecordTransaction around them and ends it with Commit or
// Rollback; the record operations inside then only join it.  An operation that fails after it has written
// something, or on a database error, dooms the enclosing transaction: its Commit then rolls back.
#pragma once

#include <functional>

class TSQLConnection;
class TSQLStatement;
class TDBRecList;
class TDBRecord;
struct TEntity;

class TRecordTransaction {
public:
    // Joins the transaction under way, or opens a connection and begins a new one.
    TRecordTransaction();
    // The outermost scope rolls back when it was not committed, and frees its connection.
    ~TRecordTransaction();
    TRecordTransaction(const TRecordTransaction&) = delete;
    TRecordTransaction& operator=(const TRecordTransaction&) = delete;

    // The connection (never null; it may have failed to connect, which its statements then report).
    TSQLConnection* Connection();
    int IsOutermost() const { return outermost_; }
    // Outermost: commits (or rolls back when doomed); 1 when committed.  Nested: 1 unless doomed.
    int Commit();
    // Outermost: rolls back.  Nested: dooms the transaction so that the outermost one rolls back.
    void Rollback();

    // Ends one record operation inside the transaction: a failure after a write, or a database error,
    // dooms it.  `ok` is the operation's outcome, `databaseError` whether a statement failed.
    void EndOperation(int ok, int databaseError);
    // Notes that a statement changed the database: rows of `entity`, or of any table (null).
    static void NoteWrite(TEntity* entity = nullptr);
    // The writes noted so far in the transaction under way, and whether one of those after the first
    // `count` may have changed rows of `entity`.
    static unsigned long WriteCount();
    static bool WroteEntitySince(unsigned long count, TEntity* entity);
    // 1 while a transaction is under way.
    static int Active();
    // The connection of the transaction under way, or null.
    static TSQLConnection* ActiveConnection();
    // A list whose statement runs on the transaction's connection: its pair is dropped when the
    // transaction ends, because the connection goes with it.
    static void RegisterBorrower(TDBRecList* list);
    static void UnregisterBorrower(TDBRecList* list);
    // A record stored inside a caller's unit: its cells take the stored values only when the outermost
    // unit commits, so that after a rollback it still shows the user's edit as not stored.  A record that
    // goes away before then is forgotten (its destructor calls ForgetRecord).
    static void CommitCellsWithUnit(TDBRecord* record);
    static void ForgetRecord(TDBRecord* record);
    // A record that keeps prepared statements on the transaction's connection: they are freed when the
    // outermost transaction ends, before its connection goes (ForgetRecord forgets it too).
    static void KeepStatementsUntilEnd(TDBRecord* record);
    // Identifies the database state the transaction under way has seen so far: it changes when a new
    // outermost transaction begins and at every noted write, and is 0 outside a transaction.  An answer
    // read under one stamp still holds, as far as this program's own statements go, while the stamp is
    // the same.
    static unsigned long Stamp();

private:
    int outermost_;
    int done_;
    unsigned long writesAtStart_;
};

namespace korvel {
// A connection for one operation's statement pair: the transaction's connection when one is under way
// (`*owned` = 0: leave it), else one from TakeDatabaseConnection (`*owned` = 1: hand it back with
// ReturnDatabaseConnection).
TSQLConnection* OpenOperationConnection(int* owned);

// Runs one record operation that begins its own outermost transaction.  When it fails only because
// another program held what it needed (a deadlock, a serialization failure, a busy SQLite file: see
// IsContentionFailure) and it has shown the user nothing, its transaction is already rolled back:
// `restore` puts back what the attempt changed in the record, the error statuses are put back as they
// were, and it runs again after a short random pause, a few times, before its failure stands.  Not after
// a rollback that failed: what the attempt wrote may still be pending, and it is not run twice.  Inside a
// caller's unit it runs once (the unit is doomed; its owner decides).  `failed` says whether an attempt
// failed.
void RunRetryingContention(const std::function<void()>& attempt, const std::function<bool()>& failed,
                           const std::function<void()>& restore);
// How many attempts RunRetryingContention has run again in this process.
unsigned long ContentionRetries();
// The attempts after the first one that RunRetryingContention makes at most.
constexpr int CONTENTION_RETRY_LIMIT = 4;

// Statement text helpers shared by the record classes: the diagnostic message of a statement ("" when
// there is none).
const char* StatementMessage(TSQLStatement* statement);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
