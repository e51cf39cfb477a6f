// Record lists: the three kinds of query, the one-row-ahead fetch and the row operations.
#include "reclist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "asciitext.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "errstatus.h"
#include "expression.h"
#include "heapstr.h"
#include "recordfactory.h"
#include "recordsql.h"
#include "recordtx.h"
#include "seams.h"
#include "sqlapi.h"
#include "sqlscan.h"
#include "sqltext.h"
#include "sqltypenames.h"

const TErrorTableEntry RecListErrorTable[] = {
    {150, "Record limit exceeded"},
    {151, "SQL execution error"},
    {152, "Unknown relationship name: "},
    {0, nullptr},
};

TRowBlock* NewRowBlock();

namespace {

bool IsText(int type) {
    return type == SqlTypeChar || type == SqlTypeVarchar;
}

int EqualNoCase(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        char ca = a[i], cb = b[i];
        if (ca >= 'a' && ca <= 'z')
            ca = static_cast<char>(ca - 32);
        if (cb >= 'a' && cb <= 'z')
            cb = static_cast<char>(cb - 32);
        if (ca != cb)
            return 0;
        if (!ca)
            return 1;
    }
    return 1;
}

// A whole number read from the text's beginning (blanks, a sign, digits; no digits reads as 0).
long LeadingNumber(const char* text) {
    return std::strtol(text, nullptr, 10);
}

// Skips a leading "WHERE" and the character after it (a where expression may give either form).
const char* StripWhere(const char* text) {
    if (std::strlen(text) >= 5 && EqualNoCase(text, "WHERE", 5)) {
        size_t n = std::strlen(text);
        return n >= 6 ? text + 6 : text + n;
    }
    return text;
}

// Which rule lets an example value into a search: 0 none, 1 "not empty", 2 the code-list/number rule.
int QualifyingRule(const TAttribute& a, const char* value) {
    if (a.shadow || a.derived || a.hidden)
        return 0;
    if (a.type == SqlTypeDate || a.type == SqlTypeTime || a.type == SqlTypeTimestamp ||
        (!a.codelist && a.type != SqlTypeBit) || !a.mandatoryshown)
        return *value ? 1 : 0;
    if (!*value)
        return 0;
    if (IsText(a.type) && a.codelist) {
        const TCodeListItem* first = a.codelist->itemcount > 0 ? &a.codelist->items[0] : nullptr;
        if (!first || (std::strcmp(value, first->code) != 0 && std::strcmp(value, first->text) != 0))
            return 2;
    }
    return LeadingNumber(value) != 0 ? 2 : 0;
}

} // namespace

TDBRecList::TDBRecList(const char* entityName)
    : TDBObject(entityName), keyColumnCount_(0), root_(NewRowBlock()), moreRows_(0), rowCount_(0),
      ringSize_(0), rowLimit_(0), borrowed_(0), plainRows_(MakesPlainRecord(entityName)) {
    if (entity_)
        for (int i = 0; i < entity_->attributecount; ++i)
            if (IsKeyColumn(entity_->attributes[i]))
                ++keyColumnCount_;
}

TDBRecList::~TDBRecList() {
    FreeBlock(root_);
    korvel::GiveRowBlock(root_);
    root_ = nullptr;
    FreePair();
}

void TDBRecList::FreePair() {
    if (borrowed_)
        TRecordTransaction::UnregisterBorrower(this);
    borrowed_ = 0;
    FreeCurrentStatement();
}

void TDBRecList::DropBorrowedPair() {
    if (!borrowed_)
        return;
    moreRows_ = 0;
    FreePair();
}

void TDBRecList::Reset() {
    FreePair();
    TDBObject::Reset();
    FreeBlock(root_);
    rowCount_ = 0;
    moreRows_ = 0;
    ringSize_ = 0;
    rowLimit_ = 0;
}

void TDBRecList::SetStatus(int code) {
    status_ = code;
    if (code == 0)
        RecordListErrorStatus.SetText(0, "");
    else
        RecordListErrorStatus.SetFromTable(code, RecListErrorTable, "");
}

void TDBRecList::SetStatusWithName(int code, const char* detail) {
    status_ = code;
    RecordListErrorStatus.SetFromTable(code, RecListErrorTable, detail);
}

int TDBRecList::OpenPair() {
    FreePair();
    int owned = 1;
    TSQLConnection* connection = OpenOperationConnection(&owned);
    connection_ = owned ? connection : nullptr;
    statement_ = new TSQLStatement(connection);
    if (!owned) {
        borrowed_ = 1;
        TRecordTransaction::RegisterBorrower(this);
    }
    return 1;
}

void TDBRecList::FailPair() {
    FreePair();
    moreRows_ = 0;
}

namespace {

void AddColumnList(TSqlText& sql, TEntity* entity) {
    int first = 1;
    for (int i = 0; i < entity->attributecount; ++i) {
        if (entity->attributes[i].shadow)
            continue;
        if (!first)
            sql.Add(",");
        sql.Add(entity->attributes[i].name);
        first = 0;
    }
}

void AddSelectList(TSqlText& sql, TEntity* entity) {
    sql.Add("SELECT ");
    AddColumnList(sql, entity);
    sql.Add(" FROM ").Add(entity->name);
}

void AddLockClause(TSqlText& sql, TEntity* entity, int lock) {
    if (!lock)
        return;
    sql.Add(" FOR UPDATE OF ");
    AddColumnList(sql, entity);
}

// Rows a driver call brings to a list (fewer for wide rows), as many as a report's row loop takes.  Under
// psqlODBC's lazy fetch (sqllazyfetch.h, 100 rows a fetch) blocks of 256 rows read a list of 100,000 rows
// in 0.7 to 0.8 of the time blocks of 100 took, and its first rows a few tenths of a millisecond later;
// blocks of 64 read it more slowly than single rows.
constexpr int RowsPerBlock = 256;

// A fetch that failed, as against one that ran out of rows: the list is then not known to be complete.
bool FetchFailed(const TSQLStatement& statement) {
    return !statement.Succeeded() && statement.GetReturnCode() != 100;
}

} // namespace

TDBRecord* TDBRecList::LoadRow() {
    TDBRecord* record = nullptr;
    bool failed = false;
    if (plainRows_) {
        // A plain record's SetOldValue only clears the status and stores the text in the cell: the texts
        // go straight from the statement into the cells (cut as a temporary buffer would cut them), and
        // the status is cleared once.
        // A row that a ring or the row limit would not simply append takes a new record.
        if (ringSize_ <= 0 && (rowLimit_ <= 0 || rowCount_ < rowLimit_))
            record = ReuseRetiredRecord();
        if (!record)
            record = CreateDBRecord(entity_->name);
        const int blockRow = statement_->CurrentBlockRow();
        int column = 0;
        for (int i = 0; i < entity_->attributecount; ++i) {
            if (entity_->attributes[i].shadow)
                continue;
            // A value is taken from the block where it lies, without the copy the text getter makes,
            // while it holds only ASCII; the getter gives the rest (bytes beyond ASCII are the driver's
            // encoding, not the program's code page).  A value holding a NUL ends there.
            const char* text = "";
            int length = statement_->RowSetBytes(blockRow, column, &text);
            size_t n = 0;
            bool inBlock = length == SQL_VALUE_NULL ||
                           (length >= 0 && AsciiBytes(text, static_cast<size_t>(length), &n));
            if (!inBlock) {
                text = statement_->ColumnText(column, &length);
                if (length == SQL_VALUE_FAILED) {
                    failed = true;
                    break;
                }
                n = length > 0 ? static_cast<size_t>(length) : 0;
                if (const void* nul = std::memchr(text, '\0', n))
                    n = static_cast<size_t>(static_cast<const char*>(nul) - text);
            }
            if (n > TEMP_STRING_SIZE - 1) // cut as a temporary buffer would cut it
                n = TEMP_STRING_SIZE - 1;
            ++column;
            if (FetchedValueText(entity_->attributes[i], text, n, &scaled_))
                record->LoadOldValue(i, scaled_.data(), scaled_.size());
            else
                record->LoadOldValue(i, text, n);
        }
        if (column > 0)
            record->SetStatus(0);
    } else {
        record = CreateDBRecord(entity_->name);
        TTempText text;
        int column = 0;
        for (int i = 0; i < entity_->attributecount; ++i) {
            if (entity_->attributes[i].shadow)
                continue;
            if (statement_->GetText(column++, text.Buffer(), TEMP_STRING_SIZE) == SQL_VALUE_FAILED) {
                failed = true;
                break;
            }
            if (FetchedValueText(entity_->attributes[i], text.Buffer(), std::strlen(text.Buffer()), &scaled_))
                record->SetOldValue(i, scaled_.c_str());
            else
                record->SetOldValue(i, text.Buffer());
        }
    }
    if (failed) {
        // A row that cannot be read is neither shown half read nor taken for the end of the rows.
        delete record;
        FailedFetch();
        return nullptr;
    }
    TDBRecord* appended = nullptr;
    int before = rowCount_;
    InsertRow(-1, record);
    if (rowCount_ == before)
        delete record; // refused by the row limit
    else if (ringSize_ <= 0)
        appended = record; // at the end of the store, at its row number
    statement_->Fetch();
    if (FetchFailed(*statement_)) {
        FailedFetch();
        return appended;
    }
    moreRows_ = statement_->GetReturnCode() == 0 ? 1 : 0;
    if (!moreRows_)
        statement_->CloseCursor();
    return appended;
}

void TDBRecList::FirstFetch() {
    moreRows_ = 0;
    // The rows come in blocks (RowsPerBlock), their values read from the bound buffers: one driver call
    // per block instead of one per row (or per value).
    if (statement_->ReadRowsInBlocks(RowsPerBlock, true) < 0) {
        FailedFetch();
        return;
    }
    statement_->Fetch();
    if (statement_->GetReturnCode() == 0)
        LoadRow();
    else if (FetchFailed(*statement_))
        FailedFetch();
    else
        statement_->CloseCursor();
}

void TDBRecList::FailedFetch() {
    // The database's own words (a deadlock, a lock time-out) go with the status.
    std::string message = StatementMessage(statement_);
    moreRows_ = 0;
    statement_->CloseCursor();
    SetStatusWithName(151, message.c_str());
}

const char* TDBRecList::EvaluateWhere(const char* entityName, const char* text, TDBRecord* record) {
    SetStatus(0);
    char* out = TakeExpressionResultBuffer();
    TExpression* expression = new TExpression();
    if (!expression->Compile(entityName, text)) {
        delete expression;
        expression = nullptr;
    }
    if (!expression || !expression->Evaluate(record, out, SqlTypeVarchar, 8192, 0)) {
        std::strcpy(out, "?");
        SetStatusWithName(114, "?");
    }
    delete expression;
    return out;
}

void TDBRecList::SelectRelated(const char* relationshipName, TDBRecord* record) {
    SetStatus(0);
    TEntity* recordEntity = record->GetEntity();
    TRelationship* rel = recordEntity->FindRelationship(relationshipName);
    if (!rel) {
        SetStatusWithName(152, relationshipName);
        return;
    }
    std::vector<TKeyValue> pairs;
    // The list's rows hold the foreign key when the list is the relationship's foreign side.  Of a
    // relationship of an entity with itself both sides are the same entity: there only the to-many
    // direction reaches the rows that hold the key (the to-one direction reaches the one row that the
    // record's own key values name).
    bool selfRelationship = rel->primaryentity == rel->foreignentity;
    if ((rel->foreignentity == entity_ && !selfRelationship) || (selfRelationship && rel->tomany))
        pairs = ChildKeyValues(record, rel->reverse, entity_);
    else
        pairs = ParentKeyValues(record, rel, entity_);
    if (AllKeyValuesEmpty(pairs))
        return;

    OpenPair();
    TSqlText sql;
    AddSelectList(sql, entity_);
    sql.Add(" WHERE ");
    AddKeyConditions(sql, pairs);
    if (*rel->whereclause) {
        sql.Add(" AND ");
        const char* condition = StripWhere(EvaluateWhere(recordEntity->name, rel->whereclause, record));
        // In brackets, so that an OR in the relationship's condition cannot reach other parents' rows;
        // one that would reach past them is not run.
        TSqlDialect dialect = statement_->GetConnection()->GetDialect();
        if (*condition && !SqlFragmentEnclosed(dialect, condition, std::strlen(condition))) {
            FailPair();
            SetStatusWithName(151, "the relationship's condition does not stand on its own");
            return;
        }
        if (*condition)
            sql.Add("(").Add(condition).Add(")");
    }
    if (*rel->orderby) {
        sql.Add(" ORDER BY ").Add(rel->orderby);
    } else if (statement_->GetConnection()->GetDialect() != TSqlDialect::SqlServer && keyColumnCount_ > 0) {
        // SQL Server hands the rows of a table out in the order of its primary key (the clustered index)
        // when a query names none; PostgreSQL hands them out as they lie, which an update changes (1, 3,
        // 2 after row 2 was changed), and SQLite as they were inserted.  The key order keeps a list the
        // same on every database.
        sql.Add(" ORDER BY ");
        AddKeyColumns(sql, entity_, ",");
    }
    AddLockClause(sql, entity_, lockForUpdate_);

    TWaitCursor wait;
    ExecuteQuery(*statement_, sql.Text(), pairs, !borrowed_);
    if (!statement_->Succeeded()) {
        std::string message = StatementMessage(statement_);
        FailPair();
        SetStatusWithName(151, message.c_str());
        return;
    }
    FirstFetch();
}

int TDBRecList::QualifySearch(TDBRecord* example) {
    int any = 0;
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (a.shadow || a.derived || a.hidden)
            continue;
        if (!QualifyingRule(a, example->GetValue(i)))
            continue;
        if (a.indexed)
            return 0;
        any = 1;
    }
    return any ? 1 : 2;
}

int TDBRecList::SelectByExample(const char* orderBy, TDBRecord* example) {
    SetStatus(0);
    OpenPair();
    std::vector<TKeyValue> conditions;
    TSqlText sql;
    AddSelectList(sql, entity_);
    for (int i = 0; i < entity_->attributecount; ++i) {
        TAttribute& a = entity_->attributes[i];
        if (a.shadow || a.derived || a.hidden)
            continue;
        std::string value = example->GetValue(i);
        int rule = QualifyingRule(a, value.c_str());
        if (!rule)
            continue;
        sql.Add(conditions.empty() ? " WHERE " : " AND ").Add(a.name);
        if (IsText(a.type) && rule == 1) {
            sql.Add(" LIKE ?");
            if (static_cast<long>(value.size()) < a.length)
                value += "%";
        } else {
            sql.Add("=?");
        }
        conditions.push_back({&a, value});
    }
    if (orderBy && *orderBy)
        sql.Add(" ORDER BY ").Add(orderBy);
    AddLockClause(sql, entity_, lockForUpdate_);

    TWaitCursor wait;
    ExecuteQuery(*statement_, sql.Text(), conditions, !borrowed_);
    if (!statement_->Succeeded()) {
        std::string message = StatementMessage(statement_);
        FailPair();
        SetStatusWithName(151, message.c_str());
        return 0;
    }
    FirstFetch();
    return 1;
}

void TDBRecList::SelectWhere(const char* clause, const char* whereExpression, TDBRecord* record) {
    SetStatus(0);
    OpenPair();
    TSqlText sql;
    AddSelectList(sql, entity_);
    const char* c = clause ? clause : "";
    const char* w = whereExpression ? whereExpression : "";
    int isWhere = std::strlen(c) >= 6 && EqualNoCase(c, "WHERE ", 6);
    int isOrder = std::strlen(c) >= 6 && EqualNoCase(c, "ORDER ", 6);
    if (isWhere) {
        sql.Add(" ").Add(c);
    } else if (*w) {
        sql.Add(" WHERE ");
        std::string condition = EvaluateWhere(entity_->name, w, record);
        sql.Add(StripWhere(condition.c_str()));
        if (isOrder)
            sql.Add(" ").Add(c);
        else if (*c)
            sql.Add(" AND ").Add(c);
    } else if (isOrder) {
        sql.Add(" ").Add(c);
    } else if (*c) {
        sql.Add(" WHERE ").Add(c);
    }
    AddLockClause(sql, entity_, lockForUpdate_);

    TWaitCursor wait;
    statement_->ExecDirect(sql.Text());
    if (!statement_->Succeeded()) {
        char text[700];
        std::snprintf(text, sizeof text, "An error occurring fetching records as follows:\n %s",
                      StatementMessage(statement_));
        AppMessageBox(nullptr, text, entity_->name, AppBoxIconError);
        std::string message = StatementMessage(statement_);
        FailPair();
        SetStatusWithName(151, message.c_str());
        return;
    }
    FirstFetch();
}

void TDBRecList::Execute() {
    SetStatus(0);
    FreeBlock(root_);
    rowCount_ = 0;
    if (!statement_)
        return;
    if (moreRows_)
        statement_->CloseCursor();
    TWaitCursor wait;
    statement_->Execute();
    if (!statement_->Succeeded()) {
        std::string message = StatementMessage(statement_);
        FailPair();
        SetStatusWithName(151, message.c_str());
        return;
    }
    FirstFetch();
}

int TDBRecList::HasMoreRows() {
    SetStatus(0);
    return moreRows_;
}

int TDBRecList::GetRowCount() {
    SetStatus(0);
    return rowCount_;
}

TDBRecord* TDBRecList::GetRow(int index) {
    SetStatus(0);
    // One waiting row: fetched without the wait cursor, which would only flicker for a row that arrives
    // at once (and costs more than the row itself when rows are read in a loop).
    if (index == rowCount_ && moreRows_ && statement_) {
        // The row just read is the one asked for, at the end of the store: no walk to find it.
        TDBRecord* loaded = LoadRow();
        if (loaded && index == rowCount_ - 1)
            return loaded;
    }
    if (index < 0 || index >= rowCount_)
        return nullptr;
    int position = ringSize_ > 0 ? index % ringSize_ : index;
    if (position >= root_->rowCount)
        return nullptr;
    TRowEntry* entry = EntryAt(position);
    if (entry->cacheSlot != -1)
        return entry->record;

    // The row left the cache: read it again by its kept key values.
    TDBRecord* record = CreateDBRecord(entity_->name);
    int k = 0;
    for (int i = 0; i < entity_->attributecount && k < entry->keyCount; ++i)
        if (IsKeyColumn(entity_->attributes[i]))
            record->SetOldValue(i, entry->keyValues[k++]);
    record->Read();
    if (!record->IsOk()) {
        // Deleted by another user meanwhile, or unreadable: it is not shown as a row holding only its keys.
        // The kept keys stay, so a later request tries again.
        int code = record->GetStatus();
        std::string message = RecordErrorStatus.GetMessage();
        delete record;
        status_ = code;
        RecordListErrorStatus.SetText(code, message.c_str());
        return nullptr;
    }
    FreeKeptKeys(entry);
    entry->record = record;
    AdmitToCache(entry);
    return record;
}

void TDBRecList::InsertRow(int position, TDBRecord* record) {
    SetStatus(0);
    if (rowLimit_ > 0 && rowCount_ >= rowLimit_) {
        SetStatus(150);
        return;
    }
    if (position == -1 || position > rowCount_)
        position = rowCount_;
    if (ringSize_ <= 0 || root_->rowCount < ringSize_)
        InsertEntry(position, record);
    else
        ReplaceEntry(position % ringSize_, record);
    ++rowCount_;
}

void TDBRecList::RemoveRow(int index) {
    SetStatus(0);
    if (index < 0 || index >= rowCount_)
        return;
    int position = ringSize_ > 0 ? index % ringSize_ : index;
    if (position >= root_->rowCount)
        return;
    RemoveEntry(position);
    --rowCount_;
}

void TDBRecList::ReplaceRow(int index, TDBRecord* record) {
    SetStatus(0);
    if (index < 0 || index >= rowCount_)
        return;
    int position = ringSize_ > 0 ? index % ringSize_ : index;
    if (position >= root_->rowCount)
        return;
    ReplaceEntry(position, record);
}

void TDBRecList::FetchAll() {
    SetStatus(0);
    if (!statement_)
        return;
    {
        TWaitCursor wait;
        while (moreRows_) {
            DispatchWaitingMessages();
            if (!statement_)
                break; // a handler reset or re-queried the list
            LoadRow();
        }
    }
    if (statement_)
        statement_->CloseCursor();
}

void TDBRecList::CloseQuery() {
    SetStatus(0);
    if (!statement_)
        return;
    moreRows_ = 0;
    statement_->CloseCursor();
}

void TDBRecList::SetRowLimit(int limit) {
    SetStatus(0);
    rowLimit_ = limit;
}

int TDBRecList::GetRowLimit() {
    SetStatus(0);
    return rowLimit_;
}

void TDBRecList::SetRingSize(int size) {
    SetStatus(0);
    ringSize_ = size;
}

int TDBRecList::GetRingSize() {
    SetStatus(0);
    return ringSize_;
}

void TDBRecList::SortInMemory(const char* orderBy) {
    struct TSortColumn {
        int attr;
        int descending;
    };
    std::vector<TSortColumn> columns;
    std::string text = orderBy ? orderBy : "";
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int descending = 0;
        if (item.size() > 4 && EqualNoCase(item.c_str() + item.size() - 4, " ASC", 4)) {
            item.resize(item.size() - 4);
        } else if (item.size() > 5 && EqualNoCase(item.c_str() + item.size() - 5, " DESC", 5)) {
            item.resize(item.size() - 5);
            descending = 1;
        }
        int found = -1;
        for (int i = 0; i < entity_->attributecount && found < 0; ++i)
            if (SameNoCase(entity_->attributes[i].name, item.c_str()))
                found = i;
        if (found < 0)
            return;
        columns.push_back({found, descending});
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // The compared texts are copied: fetching one row may evict the other from the shared cache.
    auto values = [&](int row) {
        std::vector<std::string> v;
        TDBRecord* record = GetRow(row);
        for (const TSortColumn& c : columns)
            v.push_back(record ? record->GetCalculatedValue(c.attr) : "");
        return v;
    };
    for (int j = 0; j + 1 < rowCount_; ++j) {
        int best = j;
        std::vector<std::string> bestValues = values(j);
        for (int k = j + 1; k < rowCount_; ++k) {
            std::vector<std::string> candidate = values(k);
            for (size_t c = 0; c < columns.size(); ++c) {
                int cmp = std::strcmp(candidate[c].c_str(), bestValues[c].c_str());
                if (columns[c].descending)
                    cmp = -cmp;
                if (cmp == 0)
                    continue;
                if (cmp < 0) {
                    best = k;
                    bestValues = candidate;
                }
                break;
            }
        }
        if (best != j) {
            int pj = ringSize_ > 0 ? j % ringSize_ : j;
            int pb = ringSize_ > 0 ? best % ringSize_ : best;
            TRowEntry saved = *EntryAt(pj);
            TRowEntry* a = EntryAt(pj);
            TRowEntry* b = EntryAt(pb);
            MoveEntry(a, b);
            // The saved copy of the first entry moves to the second place; the cache follows it.
            if (saved.cacheSlot != -1)
                RecListCache[saved.cacheSlot].entry = b;
            *b = saved;
        }
    }
}
