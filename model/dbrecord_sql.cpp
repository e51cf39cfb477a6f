// A record's own row: insert, existence test, read by key, navigation in key order, and the comparisons
// that decide between insert and update.
#include <cstring>
#include <string>
#include <vector>

#include "dbrecord.h"
#include "heapstr.h"
#include "modelglobals.h"
#include "recordsql.h"
#include "recordtx.h"
#include "sqlapi.h"
#include "sqltypenames.h"

int TDBRecord::refreshDepth_ = 0;
int TDBRecord::storeFollows_ = 0;

void TDBRecord::OpenStatementPair() {
    FreeCurrentStatement();
    int owned = 1;
    TSQLConnection* connection = OpenOperationConnection(&owned);
    connection_ = owned ? connection : nullptr;
    statement_ = new TSQLStatement(connection);
}

const char* TDBRecord::CurrentValue(int index) {
    return values_[index].GetCurrent();
}

void TDBRecord::ApplyStoredValueForms() {
    if (!StoredValueForm)
        return;
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        std::string stored;
        if (IsStoredColumn(a) && *CurrentValue(i) &&
            StoredValueForm(entity_->name, a.name, CurrentValue(i), &stored))
            values_[i].SetNew(stored.c_str());
    }
}

const char* TDBRecord::KeyOldValue(int index) {
    const TDBValue& cell = values_[index];
    return (cell.GetFlags() & TDBValue::OldSet) ? cell.GetOld() : cell.GetNew();
}

void TDBRecord::TakeFailure(TDBRecord* other) {
    std::string message = RecordErrorStatus.GetMessage();
    int code = other->GetStatus();
    status_ = code;
    RecordErrorStatus.SetText(code, message.c_str());
}

namespace {

// A limit on the statements one record keeps: an insert or update has one text per pattern of NULLs.
constexpr size_t KEPT_STATEMENT_LIMIT = 16;

} // namespace

TSQLStatement* TDBRecord::KeptStatement(const char* sql, bool* prepared) {
    *prepared = false;
    TSQLConnection* connection = TRecordTransaction::ActiveConnection();
    if (!connection)
        return nullptr;
    delete failedKept_;
    failedKept_ = nullptr;
    for (const TKeptStatement& k : kept_)
        if (k.text == sql) {
            *prepared = true;
            return k.statement;
        }
    TSQLStatement* statement = new TSQLStatement(connection);
    statement->Prepare(sql);
    if (!statement->Succeeded()) {
        // It lives on the transaction's connection too: freed when the transaction ends, before the
        // connection goes.
        failedKept_ = statement;
        TRecordTransaction::KeepStatementsUntilEnd(this);
        return statement;
    }
    *prepared = true;
    if (kept_.size() >= KEPT_STATEMENT_LIMIT) {
        delete kept_.front().statement;
        kept_.erase(kept_.begin());
    }
    kept_.push_back({sql, statement});
    TRecordTransaction::KeepStatementsUntilEnd(this);
    return statement;
}

void TDBRecord::DropKeptStatements() {
    for (const TKeptStatement& k : kept_)
        delete k.statement;
    kept_.clear();
    delete failedKept_;
    failedKept_ = nullptr;
    absentStamp_ = 0;
}

namespace {

// The key values as one text, each with its length, so that no two different key tuples give one text.
std::string KeyText(TEntity* entity, TDBRecord* record) {
    std::string text;
    for (int i = 0; i < entity->attributecount; ++i)
        if (IsKeyColumn(entity->attributes[i])) {
            const char* value = record->LoadedValue(i);
            text += std::to_string(std::strlen(value));
            text += ':';
            text += value;
        }
    return text;
}

// The stored columns of the row `statement` has fetched (its columns the entity's stored columns in
// attribute order), each as a record keeps it; false when a value cannot be read (the statement holds
// the message).  A value that cannot be read must fail the read: an empty text in its place would be
// stored back by the next update.
bool FetchStoredColumns(TEntity* entity, TSQLStatement* statement, std::vector<std::string>* row) {
    row->clear();
    TTempText text;
    int column = 0;
    for (int i = 0; i < entity->attributecount; ++i) {
        const TAttribute& a = entity->attributes[i];
        if (!IsStoredColumn(a))
            continue;
        if (statement->GetText(column++, text.Buffer(), TEMP_STRING_SIZE) == SQL_VALUE_FAILED)
            return false;
        std::string scaled;
        if (FetchedValueText(a, text.Buffer(), std::strlen(text.Buffer()), &scaled))
            row->push_back(std::move(scaled));
        else
            row->emplace_back(text.Buffer());
    }
    return true;
}

// "SELECT <stored columns> FROM <entity> WHERE <key conditions>", the read of one row by its key.
void AddRowByKey(TSqlText& sql, TEntity* entity) {
    sql.Add("SELECT ");
    AddStoredColumns(sql, entity, ", ");
    sql.Add(" FROM ").Add(entity->name).Add(" WHERE ");
    AddKeyConditions(sql, entity);
}

} // namespace

bool TDBRecord::KnownAbsent() {
    return absentStamp_ != 0 && absentStamp_ == TRecordTransaction::Stamp() &&
           absentKeys_ == KeyText(entity_, this);
}

void TDBRecord::RetryingContention(const std::function<void()>& attempt) {
    if (TRecordTransaction::Active()) {
        attempt();
        return;
    }
    std::vector<TDBValue> before(values_, values_ + valueCount_);
    RunRetryingContention(
        attempt, [this] { return !IsOk(); },
        [this, &before] {
            for (int i = 0; i < valueCount_; ++i)
                if (!values_[i].IsAlias())
                    values_[i].Assign(before[static_cast<size_t>(i)]);
            absentStamp_ = 0;
        });
}

void TDBRecord::Insert(int checkParents) {
    RetryingContention([this, checkParents] { InsertOnce(checkParents); });
}

void TDBRecord::InsertOnce(int checkParents) {
    SetStatus(0);
    insertedRow_.clear();
    if (RefusedWithoutKey())
        return;
    BeforeStore();
    // An existence test just made in this transaction, with these keys and nothing written since, need
    // not be made again (the import tests every line before it decides to insert).
    if (!KnownAbsent()) {
        if (Exists()) {
            SetStatus(112);
            return;
        }
        if (!IsOk())
            return;
    }
    absentStamp_ = 0;
    if (!ApplyDerivedValues() || !ApplyStoreDefaults())
        return;
    TWaitCursor wait;
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (a.mandatory && !a.shadow && !*CurrentValue(i)) {
            SetStatusWithName(110, a.label);
            return;
        }
    }
    if (!Validate())
        return;

    int attempted = 0;
    {
        TRecordTransaction transaction;
        // The parents read for the check are this insert's alone: gone when it ends, however it ends.
        struct TDropPrefetched {
            TDBRecord* record;
            ~TDropPrefetched() { record->DropPrefetchedParents(); }
        } dropPrefetched{this};
        // An insert of its own whose parents it refreshes writes its row first and locks each parent only
        // when that parent's refresh comes, in the order of the refresh list.  No other program can wait
        // for a row that is not committed yet, so taking it first adds nothing to a cycle of waits; and a
        // parent that every desk's lines total into (a product) stays locked for its own refresh and the
        // commit, not for the whole insert.  The refresh's locked read of each parent answers its check,
        // made after it: a missing parent fails the insert as before, and its transaction rolls back.
        // Inside a caller's unit the parents are checked before anything is written, so that a missing
        // one does not doom the unit.
        const bool parentsAfterRow =
            checkParents == 1 && transaction.IsOutermost() && entity_->refreshcount > 0;
        if (checkParents == 1 && !parentsAfterRow && !PrefetchParents()) {
            transaction.EndOperation(0, 1);
            return;
        }
        if (checkParents == 1 && !parentsAfterRow && !CheckParentRecords()) {
            FreeCurrentStatement();
            transaction.EndOperation(0, IsDatabaseFailure(status_));
            return;
        }

        attempted = 1;
        ApplyStoredValueForms();
        {
            TSqlText sql;
            sql.Add("INSERT INTO ").Add(entity_->name).Add(" (");
            int n = 0;
            for (int i = 0; i < entity_->attributecount; ++i) {
                if (!IsStoredColumn(entity_->attributes[i]) || !*CurrentValue(i))
                    continue;
                if (n++)
                    sql.Add(",");
                sql.Add(entity_->attributes[i].name);
            }
            sql.Add(")").Add(" VALUES (");
            for (int k = 0; k < n; ++k)
                sql.Add(k ? ",?" : "?");
            sql.Add(")");
            bool prepared = false;
            TSQLStatement* statement = KeptStatement(sql.Text(), &prepared);
            if (prepared) {
                int k = 0;
                for (int i = 0; i < entity_->attributecount; ++i) {
                    const TAttribute& a = entity_->attributes[i];
                    if (!IsStoredColumn(a) || !*CurrentValue(i))
                        continue;
                    BindAttribute(*statement, k++, a, CurrentValue(i));
                }
                statement->Execute();
            }
            if (!statement->Succeeded()) {
                SetStatusWithName(104, StatementMessage(statement));
            } else {
                TRecordTransaction::NoteWrite(entity_);
                FreeCurrentStatement();
                if (entity_->refreshcount > 0) {
                    noteParentReads_ = parentsAfterRow;
                    RefreshParents();
                    noteParentReads_ = false;
                }
                if (parentsAfterRow && IsOk() && !CheckParentRecords())
                    attempted = 0; // refused as the check before the write would have refused it
                if (IsOk())
                    ReadBackInsertedRow();
            }
        }
        FreeCurrentStatement();
        transaction.EndOperation(IsOk(), IsDatabaseFailure(status_));
        if (IsOk() && transaction.IsOutermost() && !transaction.Commit())
            SetStatusWithName(102, transaction.Connection()->GetErrorMessage());
        // The cells take the stored values only when the row is there for good: inside a caller's unit,
        // when that unit commits.
        if (IsOk()) {
            if (transaction.IsOutermost())
                CommitStoredCells();
            else
                TRecordTransaction::CommitCellsWithUnit(this);
        } else {
            insertedRow_.clear();
        }
    }
    if (attempted)
        AfterStore();
}

int TDBRecord::ReadBackInsertedRow() {
    TSqlText sql;
    AddRowByKey(sql, entity_);
    // The insert's transaction is under way: the statement runs on its connection, where the row is the
    // insert's own until it commits.
    bool prepared = false;
    TSQLStatement* statement = KeptStatement(sql.Text(), &prepared);
    if (!statement) {
        SetStatus(102);
        return 0;
    }
    if (!prepared) {
        SetStatusWithName(102, statement->GetErrorMessage());
        return 0;
    }
    BindKey(statement, entity_, 0, this, &TDBRecord::CurrentValue);
    statement->Execute();
    if (!statement->Succeeded()) {
        SetStatusWithName(102, statement->GetErrorMessage());
        return 0;
    }
    int rc = statement->Fetch();
    if (rc == 0 || rc == 1) {
        if (!FetchStoredColumns(entity_, statement, &insertedRow_)) {
            insertedRow_.clear();
            SetStatusWithName(102, statement->GetErrorMessage());
        }
    } else if (rc != 100) {
        SetStatusWithName(102, statement->GetErrorMessage());
    }
    statement->CloseCursor();
    return IsOk();
}

int TDBRecord::Exists() {
    TWaitCursor wait;
    SetStatus(0);
    absentStamp_ = 0;
    if (RefusedWithoutKey())
        return 0;
    int found = 0;
    TSqlText sql;
    sql.Add("SELECT ");
    AddKeyColumns(sql, entity_, ",");
    sql.Add(" FROM ").Add(entity_->name).Add(" WHERE ");
    AddKeyConditions(sql, entity_);
    if (lockForUpdate_) {
        sql.Add(" FOR UPDATE OF ");
        AddKeyColumns(sql, entity_, ",");
    }
    // Its own statement outside a transaction: the caller's statement pair may be in use.
    int owned = 0;
    TSQLConnection* connection = nullptr;
    bool prepared = false;
    TSQLStatement* statement = KeptStatement(sql.Text(), &prepared);
    TSQLStatement* own = nullptr;
    if (!statement) {
        owned = 1;
        connection = OpenOperationConnection(&owned);
        statement = own = new TSQLStatement(connection);
        statement->Prepare(sql.Text());
        prepared = statement->Succeeded();
    }
    if (!prepared) {
        SetStatusWithName(102, statement->GetErrorMessage());
    } else {
        BindKey(statement, entity_, 0, this, &TDBRecord::CurrentValue);
        statement->Execute();
        if (!statement->Succeeded()) {
            SetStatusWithName(102, statement->GetErrorMessage());
        } else {
            int rc = statement->Fetch();
            if (rc == 0 || rc == 1)
                found = 1;
            else if (rc != 100)
                // A failed fetch is a database error, not a missing row.
                SetStatusWithName(102, statement->GetErrorMessage());
            statement->CloseCursor();
        }
    }
    delete own;
    if (owned)
        ReturnDatabaseConnection(connection);
    if (!found && IsOk() && TRecordTransaction::Stamp()) {
        absentStamp_ = TRecordTransaction::Stamp();
        absentKeys_ = KeyText(entity_, this);
    }
    return found;
}

// A key retyped in other letters ("a1" for "A1") is another key on PostgreSQL and SQLite, which compare
// keys letter for letter: taken for no change, the store would look for the row under the new spelling,
// miss it, and insert a second one.  So key cells are compared exactly, and the change takes the path of
// a key change (the clerk's choice between a new record and the replaced one, and the cascade).
int TDBRecord::KeysChanged() {
    SetStatus(0);
    for (int i = 0; i < entity_->attributecount; ++i)
        if (IsKeyColumn(entity_->attributes[i]) && values_[i].IsChanged(true))
            return 1;
    return 0;
}

// A correction of letter case alone ("abc" to "ABC") is a change the user wants stored, in a key as in
// any other value.
int TDBRecord::AnyChanged() {
    SetStatus(0);
    for (int i = 0; i < entity_->attributecount; ++i)
        if (values_[i].IsChanged(true))
            return 1;
    return 0;
}

int TDBRecord::SameKeys(TDBRecord* other) {
    SetStatus(0);
    for (int i = 0; i < entity_->attributecount; ++i) {
        if (!IsKeyColumn(entity_->attributes[i]))
            continue;
        std::string mine = CurrentValue(i);
        if (mine != other->GetValue(i))
            return 0;
    }
    return 1;
}

void TDBRecord::Read() {
    TWaitCursor wait;
    SetStatus(0);
    insertedRow_.clear();
    if (RefusedWithoutKey())
        return;
    TSqlText sql;
    AddRowByKey(sql, entity_);
    if (lockForUpdate_) {
        sql.Add(" FOR UPDATE OF ");
        AddKeyColumns(sql, entity_, ",");
    }
    bool prepared = false;
    TSQLStatement* statement = KeptStatement(sql.Text(), &prepared);
    if (!statement) {
        OpenStatementPair();
        statement = statement_;
        statement->Prepare(sql.Text());
        prepared = statement->Succeeded();
    }
    if (!prepared) {
        SetStatusWithName(102, statement->GetErrorMessage());
    } else {
        BindKey(statement, entity_, 0, this, &TDBRecord::CurrentValue);
        statement->Execute();
        if (!statement->Succeeded()) {
            SetStatusWithName(102, statement->GetErrorMessage());
        } else {
            int rc = statement->Fetch();
            std::vector<std::string> row;
            if (rc == 0 || rc == 1) {
                if (!FetchStoredColumns(entity_, statement, &row)) {
                    SetStatusWithName(102, statement->GetErrorMessage());
                } else {
                    size_t column = 0;
                    for (int i = 0; i < entity_->attributecount; ++i) {
                        if (!IsStoredColumn(entity_->attributes[i]))
                            continue;
                        values_[i].Clear();
                        values_[i].SetOld(row[column++].c_str());
                    }
                }
            } else if (rc == 100) {
                SetStatus(105);
            } else {
                SetStatusWithName(102, statement->GetErrorMessage());
            }
            statement->CloseCursor();
        }
    }
    FreeCurrentStatement();
}

void TDBRecord::Navigate(int direction) {
    TWaitCursor wait;
    SetStatus(0);
    insertedRow_.clear();
    if (RefusedWithoutKey())
        return;
    TSqlText sql;
    sql.Add("SELECT ");
    AddStoredColumns(sql, entity_, ", ");
    sql.Add(" FROM ").Add(entity_->name);

    int keys[1024];
    int k = 0;
    for (int i = 0; i < entity_->attributecount && k < 1024; ++i)
        if (IsKeyColumn(entity_->attributes[i]))
            keys[k++] = i;
    bool stepping = direction == 1 || direction == 2;
    if (stepping) {
        const char* beyond = direction == 2 ? ">?" : "<?";
        for (int g = 0; g < k; ++g) {
            sql.Add(g == 0 ? " WHERE " : " OR ");
            int n = k - g;
            if (g < k - 1)
                sql.Add("(");
            for (int c = 0; c < n; ++c) {
                if (c)
                    sql.Add(" AND ");
                sql.Add(entity_->attributes[keys[c]].name).Add(c == n - 1 ? beyond : "=?");
            }
            if (g < k - 1)
                sql.Add(")");
        }
    }
    sql.Add(" ORDER BY ");
    for (int c = 0; c < k; ++c) {
        if (c)
            sql.Add(",");
        sql.Add(entity_->attributes[keys[c]].name);
        if (direction == 1 || direction == 3)
            sql.Add(" DESC");
    }
    if (lockForUpdate_) {
        sql.Add(" FOR UPDATE OF ");
        AddKeyColumns(sql, entity_, ",");
    }

    OpenStatementPair();
    statement_->Prepare(sql.Text());
    if (!statement_->Succeeded()) {
        SetStatusWithName(102, statement_->GetErrorMessage());
        FreeCurrentStatement();
        return;
    }
    if (stepping) {
        int marker = 0;
        for (int g = 0; g < k; ++g)
            for (int c = 0; c < k - g; ++c) {
                const TAttribute& a = entity_->attributes[keys[c]];
                BindAttribute(*statement_, marker++, a, CurrentValue(keys[c]));
            }
    }
    statement_->Execute();
    if (!statement_->Succeeded()) {
        SetStatusWithName(102, statement_->GetErrorMessage());
        FreeCurrentStatement();
        return;
    }
    int rc = statement_->Fetch();
    if (rc == 0 || rc == 1) {
        for (int i = 0; i < entity_->attributecount; ++i)
            values_[i].Clear();
        TTempText text;
        int column = 0;
        for (int i = 0; i < entity_->attributecount; ++i) {
            const TAttribute& a = entity_->attributes[i];
            if (!IsStoredColumn(a))
                continue;
            if (statement_->GetText(column++, text.Buffer(), TEMP_STRING_SIZE) == SQL_VALUE_FAILED) {
                SetStatusWithName(102, statement_->GetErrorMessage());
                break;
            }
            if (a.type == SqlTypeDate && std::strlen(text.Buffer()) > 10)
                text.Buffer()[10] = '\0';
            std::string scaled;
            if (FetchedValueText(a, text.Buffer(), std::strlen(text.Buffer()), &scaled))
                values_[i].SetOld(scaled.c_str());
            else
                values_[i].SetOld(text.Buffer());
        }
    } else if (rc == 100) {
        SetStatus(105);
    } else {
        SetStatusWithName(102, statement_->GetErrorMessage());
    }
    statement_->CloseCursor();
    FreeCurrentStatement();
}
