#include "recordtx.h"

#include <random>
#include <string>
#include <vector>

#include "dbrecord.h"
#include "modelglobals.h"
#include "reclist.h"
#include "seams.h"
#include "sqlapi.h"

namespace {

TSQLConnection* activeConnection = nullptr;
int activeDepth = 0;
int activeDoomed = 0;
unsigned long activeWrites = 0;
unsigned long activeStamp = 0; // see Stamp(): never 0 while a transaction is under way
int activeEndFailed = 0;       // the commit or rollback failed: the connection is not kept
int activeRollbackFailed = 0;  // the rollback failed: what the transaction wrote may still be pending
int lastRollbackFailed = 0;    // the last outermost transaction ended with a failed rollback

std::vector<TEntity*> writtenEntities; // per noted write of the transaction: the entity, or null
std::vector<TDBRecList*> borrowers;
std::vector<TDBRecord*> storedInUnit;      // records whose cells wait for the outermost commit
std::vector<TDBRecord*> keepingStatements; // records with statements prepared on the connection

void NextStamp() {
    if (++activeStamp == 0)
        activeStamp = 1;
}

void RollbackActive() {
    SqlRollback(activeConnection);
    if (!activeConnection->Succeeded())
        activeEndFailed = activeRollbackFailed = 1;
}

void ReleaseKeptStatements() {
    std::vector<TDBRecord*> records;
    records.swap(keepingStatements);
    for (TDBRecord* record : records)
        record->DropKeptStatements();
}

void ReleaseBorrowers() {
    // Each list drops its statement, which unregisters it.
    while (!borrowers.empty()) {
        TDBRecList* list = borrowers.back();
        list->DropBorrowedPair();
        if (!borrowers.empty() && borrowers.back() == list)
            borrowers.pop_back();
    }
}

} // namespace

TRecordTransaction::TRecordTransaction() : outermost_(0), done_(0), writesAtStart_(activeWrites) {
    if (activeDepth == 0) {
        outermost_ = 1;
        activeDoomed = 0;
        activeWrites = 0;
        writtenEntities.clear();
        writesAtStart_ = 0;
        NextStamp();
        activeEndFailed = 0;
        activeRollbackFailed = 0;
        activeConnection = TakeDatabaseConnection();
        SqlBeginTransaction(activeConnection);
        if (activeConnection->IsConnected() && !activeConnection->IsJoined() &&
            !activeConnection->IsAutoCommitOff()) {
            // Autocommit could not be turned off: every statement would commit on its own, and a
            // failure part-way would leave the rest written.  The operation runs on a connection that
            // fails every statement instead.
            delete activeConnection;
            activeConnection = new TSQLConnection(nullptr);
            activeEndFailed = 1;
        }
        // Every connection opened by the operation's helpers (expressions over the database, sequence
        // numbers) runs on this one while the transaction lasts.
        TSQLConnection::ShareForTransaction(activeConnection);
    }
    ++activeDepth;
}

TRecordTransaction::~TRecordTransaction() {
    if (outermost_ && !done_)
        Rollback();
    --activeDepth;
    if (outermost_) {
        storedInUnit.clear(); // rolled back: the records keep their edits
        ReleaseBorrowers();
        ReleaseKeptStatements();
        TSQLConnection::ShareForTransaction(nullptr);
        // Autocommit on would commit whatever a failed rollback left pending: such a connection only
        // goes (its own clean-up rolls back once more before it disconnects).
        if (!activeRollbackFailed)
            SqlEndTransactionMode(activeConnection);
        lastRollbackFailed = activeRollbackFailed;
        if (activeEndFailed)
            delete activeConnection;
        else
            ReturnDatabaseConnection(activeConnection);
        activeConnection = nullptr;
        activeDoomed = 0;
    }
}

TSQLConnection* TRecordTransaction::Connection() {
    return activeConnection;
}

int TRecordTransaction::Commit() {
    if (!outermost_)
        return activeDoomed ? 0 : 1;
    if (done_)
        return 0;
    done_ = 1;
    if (activeDoomed) {
        RollbackActive();
        return 0;
    }
    if (!SqlCommit(activeConnection)) {
        RollbackActive();
        activeEndFailed = 1;
        return 0;
    }
    std::vector<TDBRecord*> stored;
    stored.swap(storedInUnit);
    for (TDBRecord* record : stored)
        record->CommitStoredCells();
    return 1;
}

void TRecordTransaction::Rollback() {
    if (!outermost_) {
        activeDoomed = 1;
        return;
    }
    if (done_)
        return;
    done_ = 1;
    RollbackActive();
}

void TRecordTransaction::EndOperation(int ok, int databaseError) {
    if (ok)
        return;
    if (databaseError || activeWrites != writesAtStart_)
        activeDoomed = 1;
}

void TRecordTransaction::NoteWrite(TEntity* entity) {
    if (activeDepth > 0) {
        ++activeWrites;
        writtenEntities.push_back(entity);
        NextStamp();
    }
}

unsigned long TRecordTransaction::WriteCount() {
    return activeDepth > 0 ? activeWrites : 0;
}

bool TRecordTransaction::WroteEntitySince(unsigned long count, TEntity* entity) {
    if (activeDepth == 0)
        return true;
    for (size_t i = count; i < writtenEntities.size(); ++i)
        if (!writtenEntities[i] || writtenEntities[i] == entity)
            return true;
    return false;
}

unsigned long TRecordTransaction::Stamp() {
    return activeDepth > 0 ? activeStamp : 0;
}

void TRecordTransaction::KeepStatementsUntilEnd(TDBRecord* record) {
    for (TDBRecord* known : keepingStatements)
        if (known == record)
            return;
    keepingStatements.push_back(record);
}

int TRecordTransaction::Active() {
    return activeDepth > 0 ? 1 : 0;
}

TSQLConnection* TRecordTransaction::ActiveConnection() {
    return activeDepth > 0 ? activeConnection : nullptr;
}

void TRecordTransaction::RegisterBorrower(TDBRecList* list) {
    for (TDBRecList* known : borrowers)
        if (known == list)
            return;
    borrowers.push_back(list);
}

void TRecordTransaction::UnregisterBorrower(TDBRecList* list) {
    for (size_t i = 0; i < borrowers.size(); ++i) {
        if (borrowers[i] != list)
            continue;
        borrowers.erase(borrowers.begin() + static_cast<long>(i));
        return;
    }
}

void TRecordTransaction::CommitCellsWithUnit(TDBRecord* record) {
    for (TDBRecord* known : storedInUnit)
        if (known == record)
            return;
    storedInUnit.push_back(record);
}

void TRecordTransaction::ForgetRecord(TDBRecord* record) {
    for (size_t i = 0; i < keepingStatements.size(); ++i)
        if (keepingStatements[i] == record) {
            keepingStatements.erase(keepingStatements.begin() + static_cast<long>(i));
            break;
        }
    for (size_t i = 0; i < storedInUnit.size(); ++i)
        if (storedInUnit[i] == record) {
            storedInUnit.erase(storedInUnit.begin() + static_cast<long>(i));
            return;
        }
}

TSQLConnection* korvel::OpenOperationConnection(int* owned) {
    if (TSQLConnection* shared = TRecordTransaction::ActiveConnection()) {
        *owned = 0;
        return shared;
    }
    *owned = 1;
    return TakeDatabaseConnection();
}

const char* korvel::StatementMessage(TSQLStatement* statement) {
    return statement ? statement->GetErrorMessage() : "";
}

namespace {

unsigned long contentionRetries = 0;

// An error status's code and text, to put back after an attempt that is run again.
struct TSavedStatus {
    explicit TSavedStatus(TErrorStatus& status)
        : status(status), code(status.GetCode()), text(status.GetMessage() ? status.GetMessage() : "") {}
    void Restore() { status.SetText(code, text.c_str()); }
    TErrorStatus& status;
    int code;
    std::string text;
};

// A pause of a few milliseconds, longer after each lost attempt and different on every desk, so that two
// programs that deadlocked do not meet again at once.
unsigned BackOffMilliseconds(int attempt) {
    static std::minstd_rand random(static_cast<unsigned>(std::random_device{}()) ^
                                   static_cast<unsigned>(AppMonotonicMilliseconds()));
    unsigned ceiling = 10u << (attempt < 4 ? attempt : 4);
    return 2u + static_cast<unsigned>(random() % ceiling);
}

} // namespace

void korvel::RunRetryingContention(const std::function<void()>& attempt, const std::function<bool()>& failed,
                                   const std::function<void()>& restore) {
    if (TRecordTransaction::Active()) {
        attempt();
        return;
    }
    TSavedStatus sql(SqlErrorStatus), expression(ExpressionErrorStatus), list(RecordListErrorStatus);
    for (int tries = 0;; ++tries) {
        lastRollbackFailed = 0;
        unsigned long contention = SqlContentionFailures();
        unsigned long boxes = AppMessageBoxesShown();
        attempt();
        // After a failed rollback the attempt's writes may not be undone: running it again could
        // write them twice.
        if (!failed() || SqlContentionFailures() == contention || AppMessageBoxesShown() != boxes ||
            lastRollbackFailed || tries >= CONTENTION_RETRY_LIMIT)
            return;
        restore();
        sql.Restore();
        expression.Restore();
        list.Restore();
        ++contentionRetries;
        AppPause(BackOffMilliseconds(tries));
    }
}

unsigned long korvel::ContentionRetries() {
    return contentionRetries;
}
