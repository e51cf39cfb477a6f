// Records: construction, copying, status and the value accessors.
#include "dbrecord.h"

#include <cstdio>

#include "asciitext.h"
#include "datamodel.h"
#include "errstatus.h"
#include "expression.h"
#include "heapstr.h"
#include "recordsql.h"
#include "recordtx.h"

// Keeps a record's values in cells, one per attribute and at the attribute's own index in the
// entity. The accessors reset the status, look up the cell by name or index, and report status 101
// when there is none. Calculated attributes are evaluated on reading and the result is kept in
// their cell. The error message, the expression buffer and the calculation depth are shared by all
// records.
char* ExpressionResultBuffer = nullptr;

const TErrorTableEntry RecordErrorTable[] = {
    {101, "Invalid field name: "},
    {102, "SQL execution error"},
    // The relationship rows end without the colon: the table's rule puts ": " before the name, and a
    // second colon read as an empty name before it.
    {103, "No related record for relationship"},
    {104, "Insert failed"},
    {105, "Record does not exist"},
    {106, "Related record(s) found for relationship"},
    {107, "Cascade failed with relationship"},
    {108, "Delete failed"},
    {109, "Cascade too deep - possible infinite loop"},
    {110, "Mandatory field not filled out: "},
    {111, "Record has been changed by another user"},
    {112, "Record already exists"},
    {113, "Update failed"},
    {114, "Invalid Field Data : "},
    {115, "Invalid value entered for field "},
    {116, "Field not set: "},
    {117, "No key defined for entity"},
    {0, nullptr},
};

// The buffer is taken once and handed to every caller, so a text in it lasts only until the next
// evaluation writes there.
char* korvel::TakeExpressionResultBuffer() {
    if (!ExpressionResultBuffer)
        TakeTempString(&ExpressionResultBuffer);
    return ExpressionResultBuffer;
}

// Resolve gives a shadow without a default value the index of its real attribute, so the shadows
// it leaves at -1 are those with a default value of their own.
bool korvel::IsCalculatedAttribute(const TAttribute& attr) {
    return attr.shadow && attr.realattr < 0;
}

TDBRecord::TDBRecord(const char* entityName) : TDBObject(entityName), valueCount_(0), values_(nullptr) {
    // The base constructor leaves entity_ null if the fatal exit for an unknown name returns; the
    // record then has no cells.
    if (!entity_)
        return;
    valueCount_ = entity_->attributecount;
    values_ = new TDBValue[valueCount_ > 0 ? valueCount_ : 1];
    for (int i = 0; i < valueCount_; i++) {
        int real = entity_->attributes[i].realattr;
        // If attribute 5 has realattr 2, cell 5 becomes an alias of cell 2. The alias points into
        // values_, so the array must not be reallocated while the record lives.
        if (real >= 0 && real < valueCount_)
            values_[i].MakeAlias(&values_[real]);
    }
}

TDBRecord::TDBRecord(TDBRecord* other) : TDBRecord(other->GetEntityName()) {
    TDBRecord::CopyValues(other);
}

TDBRecord::~TDBRecord() {
    DropPrefetchedParents();
    TRecordTransaction::ForgetRecord(this);
    DropKeptStatements();
    delete[] values_;
}

void TDBRecord::CommitStoredCells() {
    for (int i = 0; i < entity_->attributecount; ++i)
        if (!entity_->attributes[i].shadow)
            values_[i].Commit();
    if (insertedRow_.empty())
        return;
    size_t column = 0;
    // insertedRow_ holds one text per stored column in attribute order, so column advances only
    // for those. If just the first and third attributes are stored, a row of x and y puts y into
    // the third cell. A short row leaves the remaining cells as committed.
    for (int i = 0; i < entity_->attributecount && column < insertedRow_.size(); ++i) {
        if (!IsStoredColumn(entity_->attributes[i]))
            continue;
        values_[i].Clear();
        values_[i].SetOld(insertedRow_[column++].c_str());
    }
    // Dropped once used, so that a later commit does not put this row over newer values.
    insertedRow_.clear();
}

// Also true when the entity has no key columns at all; RefusedWithoutKey catches that case.
bool TDBRecord::KeysRead() {
    for (int i = 0; i < entity_->attributecount; ++i)
        if (IsKeyColumn(entity_->attributes[i]) && !(values_[i].GetFlags() & TDBValue::OldSet))
            return false;
    return true;
}

void TDBRecord::Reset() {
    // The base calls the virtual SetStatus(0), which for a record also clears the shared error
    // message.
    TDBObject::Reset();
    insertedRow_.clear();
    for (int i = 0; i < valueCount_; i++)
        values_[i].Clear();
}

// Empties the record for reuse without allocating new cells. A result of 0 means the cells do not
// match the entity and nothing was changed.
int TDBRecord::Recycle() {
    if (!entity_ || valueCount_ != entity_->attributecount)
        return 0;
    lockForUpdate_ = 0;
    // A row of a list has neither statements nor a connection: no calls for the nothing to free.
    if (statement_ || connection_)
        FreeCurrentStatement();
    if (!kept_.empty() || failedKept_)
        DropKeptStatements();
    absentStamp_ = 0;
    insertedRow_.clear();
    // Set directly rather than through SetStatus, so the shared error message stays as it was.
    status_ = 0;
    for (int i = 0; i < valueCount_; i++) {
        // A stored attribute's cell is filled again by the loader; any other cell is emptied for good.
        if (entity_->attributes[i].shadow)
            values_[i].Clear();
        else
            values_[i].ClearKeepingRoom();
    }
    return 1;
}

void TDBRecord::SetStatus(int code) {
    status_ = code;
    if (code == 0)
        RecordErrorStatus.SetText(0, "");
    else
        RecordErrorStatus.SetFromTable(code, RecordErrorTable, "");
}

void TDBRecord::SetStatusWithName(int code, const char* detail) {
    status_ = code;
    RecordErrorStatus.SetFromTable(code, RecordErrorTable, detail);
    // The database's own words also go to the errors list's SQL line, where the user looks for them
    // after the record's message (a cascade's detail is the child's message, already recorded).
    if (IsDatabaseFailure(code) && code != 107 && detail && *detail)
        SqlErrorStatus.SetFromTable(ERROR_CODE_FROM_DETAIL, nullptr, detail);
}

bool TDBRecord::RefusedWithoutKey() {
    for (int i = 0; i < entity_->attributecount; ++i)
        if (IsKeyColumn(entity_->attributes[i]))
            return false;
    SetStatusWithName(117, entity_->name);
    return true;
}

// Cells are matched by index, so both records should belong to the same entity. Aliases are
// skipped because their real cell is copied at its own index.
void TDBRecord::CopyValues(TDBRecord* source) {
    SetStatus(0);
    insertedRow_.clear();
    for (int i = 0; i < valueCount_ && i < source->valueCount_; i++)
        if (!values_[i].IsAlias())
            values_[i].Assign(source->values_[i]);
}

int TDBRecord::FindAttribute(TEntity* entity, TAttrRef attr) {
    if (!entity)
        return -1;
    if (!attr.name)
        return attr.index >= 0 && attr.index < entity->attributecount ? attr.index : -1;
    for (int i = 0; i < entity->attributecount; i++)
        if (SameNoCase(entity->attributes[i].name, attr.name))
            return i;
    return -1;
}

// Passes over calculated attributes instead of stopping at them. If attribute 2 is calculated and
// 5 is stored under the same name, that name gives 5 here but 2 in FindAttribute, while index 2
// gives -1. Aliasing shadows are accepted.
int TDBRecord::FindStoredAttribute(TEntity* entity, TAttrRef attr) {
    if (!entity)
        return -1;
    if (!attr.name) // by index: the range checked here, as FindAttribute checks it
        return attr.index >= 0 && attr.index < entity->attributecount &&
                       !IsCalculatedAttribute(entity->attributes[attr.index])
                   ? attr.index
                   : -1;
    for (int i = 0; i < entity->attributecount; i++)
        if (!IsCalculatedAttribute(entity->attributes[i]) &&
            SameNoCase(entity->attributes[i].name, attr.name))
            return i;
    return -1;
}

void TDBRecord::SetUnknownAttribute(TAttrRef attr) {
    if (attr.name) {
        SetStatusWithName(101, attr.name);
        return;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%d", attr.index);
    SetStatusWithName(101, number);
}

void TDBRecord::SetValue(TAttrRef attr, const char* text) {
    SetStatus(0);
    int index = FindStoredAttribute(entity_, attr);
    if (index < 0)
        return SetUnknownAttribute(attr);
    values_[index].SetNew(text);
}

// An unknown attribute gives "?" rather than null; the status tells it from a value that really is
// "?".
const char* TDBRecord::GetValue(TAttrRef attr) {
    SetStatus(0);
    int index = FindStoredAttribute(entity_, attr);
    if (index < 0) {
        SetUnknownAttribute(attr);
        return "?";
    }
    return values_[index].GetCurrent();
}

void TDBRecord::SetOldValue(TAttrRef attr, const char* text) {
    SetStatus(0);
    int index = FindStoredAttribute(entity_, attr);
    if (index < 0)
        return SetUnknownAttribute(attr);
    values_[index].SetOld(text);
}

const char* TDBRecord::GetOldValue(TAttrRef attr) {
    SetStatus(0);
    int index = FindStoredAttribute(entity_, attr);
    if (index < 0) {
        SetUnknownAttribute(attr);
        return "?";
    }
    return values_[index].GetOld();
}

int TDBRecord::IsValueChanged(TAttrRef attr) {
    SetStatus(0);
    int index = FindStoredAttribute(entity_, attr);
    if (index < 0) {
        SetUnknownAttribute(attr);
        return 0;
    }
    return values_[index].IsChanged();
}

namespace {

// Calculated attributes read one another through their expressions.  A model whose calculations read
// each other in a circle would recurse without end; past this depth the evaluation fails instead, and the
// failure is carried out through every level that is still evaluating.
constexpr int MaxCalculationDepth = 64;
int calculationDepth = 0;
bool calculationTooDeep = false;

} // namespace

const char* TDBRecord::GetCalculatedValue(TAttrRef attr) {
    SetStatus(0);
    int index = FindAttribute(entity_, attr);
    if (index < 0) {
        SetUnknownAttribute(attr);
        return "?";
    }
    TAttribute& attribute = entity_->attributes[index];
    TDBValue& cell = values_[index];
    if (!IsCalculatedAttribute(attribute))
        return cell.GetCurrent();
    // A new value already set in the cell is returned without evaluating the expression again.
    if (!(cell.GetFlags() & TDBValue::NewSet) && attribute.defaultexpr) {
        char* result = TakeExpressionResultBuffer();
        // The outermost evaluation starts at depth 0, so 64 can be nested and the next is refused.
        // The refused level returns before its cell is written.
        if (calculationDepth >= MaxCalculationDepth) {
            calculationTooDeep = true;
            SetStatusWithName(114, attribute.defaultvalue);
            return "?";
        }
        calculationDepth++;
        int ok = attribute.defaultexpr->Evaluate(this, result, attribute.type, attribute.precision,
                                                 attribute.scale);
        calculationDepth--;
        // An outer level may evaluate without error although it read the "?" of a refused one, so
        // the flag is checked as well.
        if (!ok || calculationTooDeep) {
            CopyReturnEnd(result, "?");
            SetStatusWithName(114, attribute.defaultvalue);
        }
        // Only the outermost level clears the flag; clearing it sooner would let the levels above
        // take a failed result as good.
        if (calculationDepth == 0)
            calculationTooDeep = false;
        cell.SetNew(result);
    }
    return cell.GetNew();
}
