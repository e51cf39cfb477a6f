#include "recordtx.h"

#include <vector>

#include "dbrecord.h"
#include "modelglobals.h"
#include "reclist.h"
#include "sqlapi.h"

namespace {

TSQLConnection* activeConnection = nullptr;
int activeDepth = 0;
int activeDoomed = 0;
unsigned long activeWrites = 0;
unsigned long activeStamp = 0; // see Stamp(): never 0 while a transaction is under way

std::vector<TDBRecList*> borrowers;
std::vector<TDBRecord*> storedInUnit;      // records whose cells wait for the outermost commit
std::vector<TDBRecord*> keepingStatements; // records with statements prepared on the connection

void NextStamp() {
    if (++activeStamp == 0)
        activeStamp = 1;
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
        writesAtStart_ = 0;
        NextStamp();
        activeConnection = new TSQLConnection(SqlEnvironment, 1, DatabaseName);
        SqlBeginTransaction(activeConnection);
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
        SqlEndTransactionMode(activeConnection);
        delete activeConnection;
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
        SqlRollback(activeConnection);
        return 0;
    }
    if (!SqlCommit(activeConnection)) {
        SqlRollback(activeConnection);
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
    SqlRollback(activeConnection);
}

void TRecordTransaction::EndOperation(int ok, int databaseError) {
    if (ok)
        return;
    if (databaseError || activeWrites != writesAtStart_)
        activeDoomed = 1;
}

void TRecordTransaction::NoteWrite() {
    if (activeDepth > 0) {
        ++activeWrites;
        NextStamp();
    }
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
    return new TSQLConnection(SqlEnvironment, 1, DatabaseName);
}

const char* korvel::StatementMessage(TSQLStatement* statement) {
    return statement ? statement->GetErrorMessage() : "";
}
