// Storing an existing row (with key changes) and the evaluation of the attributes' expressions: defaults,
// defaults at store, derived and calculated values, validation.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "asciitext.h"
#include "dbrecord.h"
#include "expression.h"
#include "heapstr.h"
#include "numbers.h"
#include "recordfactory.h"
#include "recordsql.h"
#include "recordtx.h"
#include "sqlapi.h"
#include "sqltypenames.h"

TKeyChange::TKeyChange()
    : keyAttr(nullptr), foreignAttr(nullptr), oldValue(EmptyString), newValue(EmptyString) {}

TKeyChange::~TKeyChange() {
    FreeString(&oldValue);
    FreeString(&newValue);
}

int TDBRecord::EvaluateAttribute(int index, TExpression* expression) {
    const TAttribute& a = entity_->attributes[index];
    char* out = TakeExpressionResultBuffer();
    if (expression->Evaluate(this, out, a.type, a.precision, a.scale)) {
        values_[index].SetNew(out);
        return 1;
    }
    values_[index].SetNew("?");
    // A query that failed underneath (a deadlock, a lock time-out) keeps the database's words.
    if (ExpressionErrorStatus.GetCode() == 217 && *ExpressionErrorStatus.GetMessage()) {
        std::string detail = std::string(a.label ? a.label : "") + " (" + ExpressionErrorStatus.GetMessage() + ")";
        SetStatusWithName(114, detail.c_str());
    } else {
        SetStatusWithName(114, a.label);
    }
    return 0;
}

int TDBRecord::ApplyDerivedValues() {
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (!a.defaultexpr || !(a.derived || !*CurrentValue(i)))
            continue;
        if (!EvaluateAttribute(i, a.defaultexpr))
            return 0;
    }
    return 1;
}

int TDBRecord::ApplyStoreDefaults() {
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (!a.storeexpr || *CurrentValue(i))
            continue;
        if (!EvaluateAttribute(i, a.storeexpr))
            return 0;
    }
    return 1;
}

int TDBRecord::Validate() {
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (!a.validationexpr)
            continue;
        char* out = TakeExpressionResultBuffer();
        if (!a.validationexpr->Evaluate(this, out, SqlTypeInteger, 0, 0)) {
            SetStatusWithName(114, a.label);
            return 0;
        }
        if (std::strtol(out, nullptr, 10) == 0) {
            SetStatusWithName(115, a.label);
            return 0;
        }
    }
    return 1;
}

void TDBRecord::Recalculate() {
    SetStatus(0);
    RereadDerived();
    if (!IsOk())
        return;
    TWaitCursor wait;
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (!a.defaultexpr || !(a.shadow || !*CurrentValue(i)))
            continue;
        if (!EvaluateAttribute(i, a.defaultexpr))
            return;
    }
}

void TDBRecord::RecalculateDerived() {
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (!a.derived || !a.defaultexpr)
            continue;
        if (!EvaluateAttribute(i, a.defaultexpr))
            return;
    }
    if (!storeFollows_)
        RefreshParents();
}

void TDBRecord::RecalculateShadows() {
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (!a.shadow || !a.defaultexpr)
            continue;
        if (!EvaluateAttribute(i, a.defaultexpr))
            return;
    }
}

const char* TDBRecord::EvaluateText(const char* text, int type, int precision, int scale) {
    SetStatus(0);
    char* out = TakeExpressionResultBuffer();
    TExpression* expression = new TExpression();
    if (!expression->Compile(entity_->name, text)) {
        delete expression;
        expression = nullptr;
    }
    if (!expression || !expression->Evaluate(this, out, type, precision, scale)) {
        std::strcpy(out, "?");
        SetStatusWithName(114, text);
    }
    delete expression;
    return out;
}

const char* TDBRecord::EvaluateExpression(TExpression* expression, int type, int precision, int scale) {
    SetStatus(0);
    char* out = TakeExpressionResultBuffer();
    if (!expression || !expression->Evaluate(this, out, type, precision, scale)) {
        std::strcpy(out, "?");
        SetStatusWithName(114, "");
    }
    return out;
}

namespace {

// Trailing blanks removed (CHAR columns come back padded).
std::string Unpadded(const char* text) {
    std::string t = text;
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    return t;
}

// A date and time as "yyyy-mm-dd hh:mm:ss": a date alone is midnight, and a fraction of a second keeps no
// zeros at its end (the record holds a timestamp so, see NOTE(timestamp-fraction)); a time's zero
// fraction goes.
std::string TimestampText(const char* text) {
    std::string t = Unpadded(text);
    if (t.size() == 10)
        t += " 00:00:00";
    std::string plain;
    if (PlainTimestampText(t.c_str(), t.size(), &plain))
        return plain;
    size_t dot = t.find('.');
    if (dot != std::string::npos && t.find_first_not_of('0', dot + 1) == std::string::npos)
        t.erase(dot);
    return t;
}

// Whether a column's text as read now is the value this record holds as read, for the column's type.
// The record's text may be the one it wrote itself (a store commits the values sent), which the database
// may give back in another form: a number with more decimals, a padded CHAR, a date with its time.
bool SameStoredValue(const TAttribute& a, const char* now, const char* read) {
    switch (a.type) {
    case SqlTypeInteger:
    case SqlTypeSmallInt:
    case SqlTypeTinyInt:
    case SqlTypeBit:
    case SqlTypeNumeric:
    case SqlTypeDecimal:
    case SqlTypeFloat:
    case SqlTypeReal:
    case SqlTypeDouble: {
        std::string x = Unpadded(now), y = Unpadded(read);
        if (x.empty() || y.empty())
            return x.empty() == y.empty();
        EraseNumberSymbols(x);
        EraseNumberSymbols(y);
        double dx = std::strtod(x.c_str(), nullptr);
        double dy = std::strtod(y.c_str(), nullptr);
        // A fixed scale rounds what was written; a floating column keeps about 15 digits.
        double tolerance = (a.type == SqlTypeNumeric || a.type == SqlTypeDecimal)
                               ? 0.5 * std::pow(10.0, -a.scale) + 1e-9
                               : 1e-9 * std::max(1.0, std::fabs(dx));
        return std::fabs(dx - dy) <= tolerance;
    }
    case SqlTypeDate:
        return Unpadded(now).substr(0, 10) == Unpadded(read).substr(0, 10);
    case SqlTypeTime:
    case SqlTypeTimestamp:
        return TimestampText(now) == TimestampText(read);
    default:
        return Unpadded(now) == Unpadded(read);
    }
}

} // namespace

// NOTE(key-case): a database that compares keys without regard to letter case (SQL Server's usual
// collations) finds the record's own row under a key retyped in other letters; that row is no other
// record holding the new key.
bool TDBRecord::IsOwnRow(TSQLStatement* statement) {
    TTempText text;
    int column = 0;
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (!IsKeyColumn(a))
            continue;
        statement->GetText(column++, text.Buffer(), TEMP_STRING_SIZE);
        if (!SameStoredValue(a, text.Buffer(), KeyOldValue(i)))
            return false;
    }
    return true;
}

int TDBRecord::ChangedSinceRead(TSQLStatement* statement) {
    TTempText text;
    int column = 0;
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (!IsStoredColumn(a))
            continue;
        int here = column++;
        // A derived value is recomputed from the database before every store; a cell never read names
        // no value to protect.
        if (a.derived || !(values_[i].GetFlags() & TDBValue::OldSet))
            continue;
        statement->GetText(here, text.Buffer(), TEMP_STRING_SIZE);
        if (!SameStoredValue(a, text.Buffer(), values_[i].GetOld()))
            return i;
    }
    return -1;
}

void TDBRecord::BeforeStore() {}
void TDBRecord::AfterStore() {}

void TDBRecord::RefreshDerivedAfterKeyCascade() {
    bool anyDerived = false;
    for (int i = 0; i < entity_->attributecount && !anyDerived; ++i) {
        const TAttribute& a = entity_->attributes[i];
        anyDerived = a.derived && a.defaultexpr && !IsCalculatedAttribute(a);
    }
    if (!anyDerived)
        return;
    // The row as it now is (the store's own transaction sees its writes), totalled and stored like a
    // parent whose children changed.
    TDBRecord* moved = CreateDBRecord(entity_->name);
    for (int i = 0; i < entity_->attributecount; ++i)
        if (IsKeyColumn(entity_->attributes[i]))
            moved->SetValue(i, CurrentValue(i));
    moved->SetLockForUpdate(lockForUpdate_);
    moved->refreshParent_ = true; // it goes after its store, which this record takes the totals of
    moved->Read();
    if (moved->IsOk())
        moved->RecalculateLockedParent();
    if (moved->IsOk())
        moved->Update(0, 1);
    if (!moved->IsOk()) {
        TakeFailure(moved);
    } else {
        for (int i = 0; i < entity_->attributecount; ++i) {
            const TAttribute& a = entity_->attributes[i];
            if (a.derived && a.defaultexpr && !IsCalculatedAttribute(a))
                values_[i].SetNew(moved->GetValue(i));
        }
    }
    delete moved;
}

bool TDBRecord::ForeignKeysChanged() {
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (!a.foreignrel || !entity_->HasRefreshRelationship(a.foreignrel))
            continue;
        if ((values_[i].GetFlags() & (TDBValue::OldSet | TDBValue::NewSet)) ==
                (TDBValue::OldSet | TDBValue::NewSet) &&
            std::strcmp(values_[i].GetOld(), values_[i].GetNew()) != 0)
            return true;
    }
    return false;
}

void TDBRecord::Update(int cascade, int checkParents) {
    RetryingContention([this, cascade, checkParents] { UpdateOnce(cascade, checkParents); });
}

void TDBRecord::UpdateOnce(int cascade, int checkParents) {
    SetStatus(0);
    insertedRow_.clear();
    if (RefusedWithoutKey())
        return;
    TDBRecord** collected = nullptr;
    BeforeStore();
    bool derivedFresh = derivedStamp_ != 0 && derivedStamp_ == TRecordTransaction::Stamp();
    derivedStamp_ = 0;
    if (derivedFresh) {
        // Only the empty cells with a default are left to fill.
        for (int i = 0; i < entity_->attributecount; ++i) {
            const TAttribute& a = entity_->attributes[i];
            if (a.defaultexpr && !a.derived && !*CurrentValue(i) && !EvaluateAttribute(i, a.defaultexpr))
                return;
        }
    } else if (!ApplyDerivedValues()) {
        return;
    }
    if (!ApplyStoreDefaults())
        return;
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (a.mandatory && !a.shadow && !*CurrentValue(i)) {
            SetStatusWithName(110, a.label);
            return;
        }
    }
    if (!Validate())
        return;

    TWaitCursor wait;
    int stored = 0;
    {
        TRecordTransaction transaction;
        // A store of its own that keeps its key and its parents reads the parents it refreshes first,
        // locked, as an insert does: parents before their children, the order a delete of the parent
        // takes too.  Those reads answer the parent checks below and are the rows the refresh stores.
        struct TDropPrefetched {
            TDBRecord* record;
            ~TDropPrefetched() { record->DropPrefetchedParents(); }
        } dropPrefetched{this};
        if (checkParents == 1 && transaction.IsOutermost() && !KeysChanged() && !ForeignKeysChanged() &&
            !PrefetchParents()) {
            transaction.EndOperation(0, 1);
            return;
        }
        OpenStatementPair();
        bool rowKnown =
            lockedReadStamp_ != 0 && lockedReadStamp_ == TRecordTransaction::Stamp() && !KeysChanged();
        lockedReadStamp_ = 0;
        do {
            // The row as it is in the database, found by the key it was read with: not needed again for a
            // row this transaction read locked with nothing written since (a parent being refreshed).
            if (!rowKnown) {
                TSQLStatement* row = nullptr;
                bool prepared = false;
                {
                    TSqlText sql;
                    sql.Add("SELECT ");
                    AddStoredColumns(sql, entity_, ",");
                    sql.Add(" FROM ").Add(entity_->name).Add(" WHERE ");
                    AddKeyConditions(sql, entity_);
                    if (lockForUpdate_) {
                        sql.Add(" FOR UPDATE OF ");
                        AddStoredColumns(sql, entity_, ",");
                    }
                    row = KeptStatement(sql.Text(), &prepared);
                }
                if (!prepared) {
                    SetStatusWithName(102, row->GetErrorMessage());
                    break;
                }
                BindKey(row, entity_, 0, this, &TDBRecord::KeyOldValue);
                row->Execute();
                if (!row->Succeeded()) {
                    // A failed query is a database error, not a missing row.
                    SetStatusWithName(102, row->GetErrorMessage());
                    break;
                }
                int rc = row->Fetch();
                if (rc != 0 && rc != 1) {
                    if (rc == 100)
                        SetStatusWithName(105, row->GetErrorMessage());
                    else
                        SetStatusWithName(102, row->GetErrorMessage());
                    row->CloseCursor();
                    break;
                }
                // The row as read now against the values this record was read with: a column that another
                // user changed since would be written back with its old value.
                int changed = ChangedSinceRead(row);
                row->CloseCursor();
                if (changed >= 0) {
                    SetStatusWithName(111, entity_->attributes[changed].label);
                    break;
                }
            }

            if (checkParents == 1 && !CheckParentRecords())
                break;

            int keysChanged = KeysChanged();
            if (keysChanged) {
                if (cascade == 0) {
                    for (int r = 0; r < entity_->relationshipcount && IsOk(); ++r) {
                        TRelationship* rel = &entity_->relationships[r];
                        if (!LeadsToChildren(entity_, *rel))
                            continue;
                        TEntity* child = rel->foreignentity;
                        TSqlText sql;
                        sql.Add("SELECT ");
                        int n = 0;
                        for (int i = 0; i < child->attributecount; ++i)
                            if (child->attributes[i].foreignrel == rel->reverse && rel->reverse)
                                sql.Add(n++ ? "," : "").Add(child->attributes[i].name);
                        sql.Add(" FROM ").Add(child->name).Add(" WHERE ");
                        n = 0;
                        for (int i = 0; i < child->attributecount; ++i)
                            if (child->attributes[i].foreignrel == rel->reverse && rel->reverse)
                                sql.Add(n++ ? " AND " : "").Add(child->attributes[i].name).Add("=?");
                        statement_->Prepare(sql.Text());
                        if (!statement_->Succeeded()) {
                            SetStatusWithName(102, statement_->GetErrorMessage());
                            break;
                        }
                        int marker = 0;
                        for (int i = 0; i < child->attributecount; ++i) {
                            const TAttribute& fa = child->attributes[i];
                            if (fa.foreignrel != rel->reverse || !rel->reverse)
                                continue;
                            int mine = IndexOf(entity_, fa.primattr);
                            if (mine < 0) {
                                FatalError("Inconsistency - primattr not found", "");
                                SetStatus(102);
                                break;
                            }
                            const TAttribute& pa = entity_->attributes[mine];
                            BindAttribute(*statement_, marker++, pa, KeyOldValue(mine));
                        }
                        if (!IsOk())
                            break;
                        statement_->Execute();
                        if (!statement_->Succeeded()) {
                            SetStatusWithName(102, statement_->GetErrorMessage());
                            break;
                        }
                        int childRc = statement_->Fetch();
                        statement_->CloseCursor();
                        if (childRc == 0 || childRc == 1) {
                            SetStatusWithName(106, RelationshipWords(*rel).c_str());
                        } else if (childRc != 100) {
                            SetStatusWithName(102, statement_->GetErrorMessage());
                        }
                    }
                    if (!IsOk())
                        break;
                }
                {
                    TSqlText sql;
                    sql.Add("SELECT ");
                    AddKeyColumns(sql, entity_, ",");
                    sql.Add(" FROM ").Add(entity_->name).Add(" WHERE ");
                    AddKeyConditions(sql, entity_);
                    if (lockForUpdate_) {
                        sql.Add(" FOR UPDATE OF ");
                        AddKeyColumns(sql, entity_, ",");
                    }
                    statement_->Prepare(sql.Text());
                }
                if (!statement_->Succeeded()) {
                    SetStatusWithName(102, statement_->GetErrorMessage());
                    break;
                }
                BindKey(statement_, entity_, 0, this, &TDBRecord::CurrentValue);
                statement_->Execute();
                if (!statement_->Succeeded()) {
                    SetStatusWithName(102, statement_->GetErrorMessage());
                    break;
                }
                int newRc = statement_->Fetch();
                bool found = newRc == 0 || newRc == 1;
                bool taken = found && !IsOwnRow(statement_);
                statement_->CloseCursor();
                if (taken) {
                    SetStatus(112);
                    break;
                }
                if (!found && newRc != 100) {
                    SetStatusWithName(102, statement_->GetErrorMessage());
                    break;
                }
            }
            // The parents the row had before the store: after a key change, or a change of a foreign key
            // to a parent with derived values, those lose this row and are recalculated too.
            if (keysChanged || ForeignKeysChanged()) {
                CollectParents(&collected);
                if (!IsOk())
                    break;
            }

            ApplyStoredValueForms();
            TSQLStatement* update = nullptr;
            bool prepared = false;
            {
                TSqlText sql;
                sql.Add("UPDATE ").Add(entity_->name).Add(" SET ");
                int n = 0;
                for (int i = 0; i < entity_->attributecount; ++i) {
                    if (!IsStoredColumn(entity_->attributes[i]))
                        continue;
                    if (n++)
                        sql.Add(",");
                    sql.Add(entity_->attributes[i].name).Add(*CurrentValue(i) ? "=?" : "=null");
                }
                sql.Add(" WHERE ");
                AddKeyConditions(sql, entity_);
                update = KeptStatement(sql.Text(), &prepared);
            }
            if (!prepared) {
                SetStatusWithName(102, update->GetErrorMessage());
                break;
            }
            int marker = 0;
            for (int i = 0; i < entity_->attributecount; ++i) {
                const TAttribute& a = entity_->attributes[i];
                if (!IsStoredColumn(a) || !*CurrentValue(i))
                    continue;
                BindAttribute(*update, marker++, a, CurrentValue(i));
            }
            BindKey(update, entity_, marker, this, &TDBRecord::KeyOldValue);
            update->Execute();
            if (!update->Succeeded()) {
                SetStatusWithName(113, update->GetErrorMessage());
                break;
            }
            TRecordTransaction::NoteWrite(entity_);

            if (entity_->refreshcount > 0) {
                RefreshParents();
                if (!IsOk())
                    break;
            }

            if (cascade == 1) {
                for (int r = 0; r < entity_->relationshipcount && IsOk(); ++r) {
                    TRelationship* rel = &entity_->relationships[r];
                    if (!LeadsToChildren(entity_, *rel) || rel->nocascade)
                        continue;
                    TEntity* child = rel->foreignentity;
                    int count = 0, matched = 1;
                    for (int i = 0; i < entity_->attributecount && matched; ++i) {
                        if (!IsKeyColumn(entity_->attributes[i]))
                            continue;
                        ++count;
                        int found = 0;
                        for (int j = 0; j < child->attributecount && !found; ++j) {
                            const TAttribute& ca = child->attributes[j];
                            if (ca.key && ca.primattr &&
                                SameNoCase(ca.primattr->name, entity_->attributes[i].name))
                                found = 1;
                        }
                        matched = found;
                    }
                    if (!matched || count == 0)
                        continue;
                    TKeyChange* changes = new TKeyChange[count];
                    int k = 0;
                    for (int i = 0; i < entity_->attributecount; ++i) {
                        if (!IsKeyColumn(entity_->attributes[i]))
                            continue;
                        changes[k].keyAttr = &entity_->attributes[i];
                        DupString(&changes[k].oldValue, values_[i].GetOld());
                        DupString(&changes[k].newValue, CurrentValue(i));
                        ++k;
                    }
                    CascadeKeyUpdate(child, rel->reverse, count, changes);
                    delete[] changes;
                }
                if (!IsOk())
                    break;
                if (keysChanged) {
                    RefreshDerivedAfterKeyCascade();
                    if (!IsOk())
                        break;
                }
            }

            StoreParents(collected);
            if (!IsOk())
                break;
            stored = 1;
        } while (false);

        FreeCurrentStatement();
        FreeParents(collected);
        transaction.EndOperation(stored, IsDatabaseFailure(status_));
        if (stored && transaction.IsOutermost() && !transaction.Commit()) {
            SetStatusWithName(102, transaction.Connection()->GetErrorMessage());
            stored = 0;
        }
        // Inside a caller's unit the cells wait for that unit's commit.
        if (stored) {
            if (transaction.IsOutermost())
                CommitStoredCells();
            else
                TRecordTransaction::CommitCellsWithUnit(this);
        }
    }
    if (!stored)
        return;

    // The row is written: a calculated value that cannot be shown does not make the store a failure (the
    // cell shows "?").
    derivedAsStored_ = refreshParent_;
    Recalculate();
    derivedAsStored_ = false;
    SetStatus(0);
    AfterStore();
}
