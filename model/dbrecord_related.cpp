// Related records: parent checks, delete with or without children, the key-change cascade, and keeping
// the derived values of parent rows up to date.
#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "asciitext.h"
#include "dbrecord.h"
#include "expression.h"
#include "heapstr.h"
#include "reclist.h"
#include "recordfactory.h"
#include "recordsql.h"
#include "recordtx.h"
#include "sqlapi.h"

namespace {

// A cascade's failure names its relationship and keeps what went wrong below it (the database's own
// words: a deadlock, a refused row), which the status text alone would lose.
std::string CascadeDetail(const char* relationship, const char* cause) {
    std::string detail = relationship ? relationship : "";
    if (cause && *cause)
        detail += std::string(" (") + cause + ")";
    return detail;
}

// Parent refreshes climb the chain of parents; a chain this long is a cycle in the data or the model.
constexpr int MaxRefreshDepth = 16;
// Key changes travel down chains of relationships; a chain this long is a cycle in the model.
constexpr int MaxKeyCascadeDepth = 10;
int keyCascadeDepth = 0;

bool IsLeaf(TEntity* entity) {
    for (int r = 0; r < entity->relationshipcount; ++r)
        if (entity->relationships[r].primaryentity == entity)
            return false;
    return true;
}

bool InRefreshList(TEntity* entity, const TRelationship* rel) {
    for (int i = 0; i < entity->refreshcount; ++i)
        if (entity->refreshlist[i] == rel)
            return true;
    return false;
}

// Sorts child rows (values of the `selected` attributes) by the keys of the parents the child refreshes,
// in the order of its refresh list, then by the rest of what was read.
void SortByRefreshedParents(TEntity* child, const std::vector<int>& selected,
                            std::vector<std::vector<std::string>>* rows) {
    std::vector<size_t> order; // positions in a row, most significant first
    for (int p = 0; p < child->refreshcount; ++p)
        for (size_t k = 0; k < selected.size(); ++k)
            if (child->attributes[selected[k]].foreignrel == child->refreshlist[p])
                order.push_back(k);
    for (size_t k = 0; k < selected.size(); ++k)
        order.push_back(k);
    std::stable_sort(rows->begin(), rows->end(),
                     [&order](const std::vector<std::string>& a, const std::vector<std::string>& b) {
                         for (size_t k : order)
                             if (a[k] != b[k])
                                 return a[k] < b[k];
                         return false;
                     });
}

// While the outermost delete of a cascade runs: the parent refreshes its children's deletes leave to its
// end (see DeleteCascade), each once.
struct TDeferredRefresh {
    std::string key;          // the refreshed parents' keys, in refresh-list order: sorted, the lock order
    std::string relationship; // the relationship the cascade reached the child through
    TDBRecord* child;         // owned: the deleted child's values
};
std::vector<TDeferredRefresh>* deferredRefreshes = nullptr;

// Owns the list for the outermost delete of a cascade (the first one made while there is none).
class TRefreshDeferral {
public:
    TRefreshDeferral() : owner_(deferredRefreshes == nullptr) {
        if (owner_)
            deferredRefreshes = &list_;
    }
    ~TRefreshDeferral() {
        if (!owner_)
            return;
        deferredRefreshes = nullptr;
        for (TDeferredRefresh& entry : list_)
            delete entry.child;
    }
    TRefreshDeferral(const TRefreshDeferral&) = delete;
    TRefreshDeferral& operator=(const TRefreshDeferral&) = delete;
    bool Owner() const { return owner_; }
    std::vector<TDeferredRefresh>& List() { return list_; }

private:
    bool owner_;
    std::vector<TDeferredRefresh> list_;
};

} // namespace

std::string TDBRecord::ForeignKeyText(TRelationship* rel, bool* allFilled) {
    std::string text;
    *allFilled = true;
    for (int i = 0; i < entity_->attributecount; ++i) {
        if (entity_->attributes[i].foreignrel != rel)
            continue;
        const char* value = CurrentValue(i);
        if (!*value)
            *allFilled = false;
        text += std::to_string(std::strlen(value));
        text += ':';
        text += value;
    }
    return text;
}

bool TDBRecord::RefreshReadAnswersCheck(TRelationship* rel) {
    if (rel->foreignentity != entity_ || rel->primaryentity == entity_ || *rel->whereclause ||
        !InRefreshList(entity_, rel))
        return false;
    bool allFilled = false;
    return !ForeignKeyText(rel, &allFilled).empty() && allFilled;
}

int TDBRecord::PrefetchParents() {
    DropPrefetchedParents();
    if (!TRecordTransaction::Active())
        return 1;
    for (int p = 0; p < entity_->refreshcount; ++p) {
        TRelationship* rel = entity_->refreshlist[p];
        // Only where the parent check and the refresh's read ask the same.
        if (!RefreshReadAnswersCheck(rel))
            continue;
        bool allFilled = false;
        std::string keys = ForeignKeyText(rel, &allFilled);
        TDBRecList list(rel->withentity->name);
        list.SetRowLimit(1);
        list.SetLockForUpdate(1); // as the refresh reads it
        list.SelectRelated(rel->name, this);
        if (!list.IsOk()) {
            SetStatusWithName(102, RecordListErrorStatus.GetMessage());
            DropPrefetchedParents();
            return 0;
        }
        TDBRecord* row = nullptr;
        if (list.GetRowCount() > 0)
            if (TDBRecord* first = list.GetRow(0)) {
                row = CreateDBRecord(first->GetEntityName());
                row->CopyValues(first);
            }
        prefetched_.push_back({rel, keys, row, TRecordTransaction::WriteCount()});
    }
    return 1;
}

void TDBRecord::DropPrefetchedParents() {
    for (TPrefetchedParent& entry : prefetched_)
        delete entry.row;
    prefetched_.clear();
}

TDBRecord::TPrefetchedParent* TDBRecord::FindPrefetched(TRelationship* rel) {
    for (TPrefetchedParent& entry : prefetched_) {
        if (entry.rel != rel)
            continue;
        bool allFilled = false;
        return entry.keys == ForeignKeyText(rel, &allFilled) ? &entry : nullptr;
    }
    return nullptr;
}

int TDBRecord::CheckParentRecords() {
    for (int r = 0; r < entity_->relationshipcount; ++r) {
        TRelationship* rel = &entity_->relationships[r];
        if (rel->foreignentity != entity_)
            continue;
        if (rel->primaryentity == entity_ && rel->tomany)
            continue;
        if (!CheckRelatedRecord(rel))
            return 0;
    }
    return 1;
}

int TDBRecord::CheckRelatedRecord(TRelationship* rel) {
    if (TPrefetchedParent* known = FindPrefetched(rel)) {
        if (known->row)
            return 1;
        SetStatusWithName(103, RelationshipWords(*rel).c_str());
        return 0;
    }
    std::vector<int> foreign;
    int anyValue = 0;
    for (int i = 0; i < entity_->attributecount; ++i) {
        if (entity_->attributes[i].foreignrel != rel)
            continue;
        foreign.push_back(i);
        if (*CurrentValue(i))
            anyValue = 1;
    }
    if (!rel->required && !anyValue)
        return 1;

    TWaitCursor wait;
    TSqlText sql;
    auto addNames = [&](const char* separator) {
        for (size_t k = 0; k < foreign.size(); ++k) {
            const TAttribute* pa = entity_->attributes[foreign[k]].primattr;
            if (k)
                sql.Add(separator);
            sql.Add(pa ? pa->name : "");
        }
    };
    sql.Add("SELECT ");
    addNames(",");
    sql.Add(" FROM ").Add(rel->primaryentity->name).Add(" WHERE ");
    for (size_t k = 0; k < foreign.size(); ++k) {
        const TAttribute* pa = entity_->attributes[foreign[k]].primattr;
        if (k)
            sql.Add(" AND ");
        sql.Add(pa ? pa->name : "").Add("=?");
    }
    if (lockForUpdate_) {
        sql.Add(" FOR UPDATE OF ");
        addNames(",");
    }
    bool prepared = false;
    TSQLStatement* statement = KeptStatement(sql.Text(), &prepared);
    if (!statement) {
        if (!statement_)
            OpenStatementPair();
        statement = statement_;
        statement->Prepare(sql.Text());
        prepared = statement->Succeeded();
    }
    if (!prepared) {
        SetStatusWithName(102, StatementMessage(statement));
        return 0;
    }
    for (size_t k = 0; k < foreign.size(); ++k) {
        const TAttribute& fa = entity_->attributes[foreign[k]];
        BindAttribute(*statement, static_cast<int>(k), fa, CurrentValue(foreign[k]));
    }
    statement->Execute();
    int result = 0;
    if (!statement->Succeeded()) {
        SetStatusWithName(102, StatementMessage(statement));
    } else {
        int rc = statement->Fetch();
        if (rc == 0 || rc == 1)
            result = 1;
        else if (rc == 100)
            SetStatusWithName(103, RelationshipWords(*rel).c_str());
        else
            SetStatusWithName(102, StatementMessage(statement));
        statement->CloseCursor();
    }
    return result;
}

void TDBRecord::Delete(int cascade) {
    RetryingContention([this, cascade] { DeleteCascade(cascade, 0, nullptr); });
}

void TDBRecord::DeleteCascade(int cascade, int depth, TRelationship* via) {
    if (depth >= 10) {
        SetStatus(109);
        return;
    }
    SetStatus(0);
    if (RefusedWithoutKey())
        return;
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (!a.foreignrel || !InRefreshList(entity_, a.foreignrel))
            continue;
        if (values_[i].GetFlags() == 0) {
            SetStatusWithName(116, a.label);
            return;
        }
    }
    bool readByCascade = readByCascade_;
    readByCascade_ = false;
    bool parentLocked = parentRowLocked_;
    parentRowLocked_ = false;

    TWaitCursor wait;
    int deleted = 0;
    {
        TRecordTransaction transaction;
        // The outermost delete refreshes the parents its children's deletes leave (a product the lines
        // total into) at its end, once each and in the order of their keys: each is then locked for its
        // refresh and the commit, not while the rest of the cascade runs.
        TRefreshDeferral deferral;
        // The row is tested and locked first, before its children: a program adding a child to it
        // locks it before that child's other parents, and so do the children's deletes below, which
        // then need not refresh it (it goes).
        if (!readByCascade) {
            int lock = lockForUpdate_;
            lockForUpdate_ = 1;
            int exists = Exists();
            lockForUpdate_ = lock;
            if (!exists) {
                // A failed existence test is a database error, not a missing row.
                if (IsOk())
                    SetStatus(105);
                transaction.EndOperation(0, IsDatabaseFailure(status_));
                return;
            }
        }
        OpenStatementPair();
        do {
            for (int r = 0; r < entity_->relationshipcount && IsOk(); ++r) {
                TRelationship* rel = &entity_->relationships[r];
                if (!LeadsToChildren(entity_, *rel))
                    continue;
                TEntity* child = rel->foreignentity;
                std::vector<int> foreign; // the child's attributes that refer to this row
                for (int j = 0; j < child->attributecount; ++j)
                    if (rel->reverse && child->attributes[j].foreignrel == rel->reverse)
                        foreign.push_back(j);
                auto addConditions = [&](TSqlText& sql) {
                    for (size_t k = 0; k < foreign.size(); ++k) {
                        if (k)
                            sql.Add(" AND ");
                        sql.Add(child->attributes[foreign[k]].name).Add("=?");
                    }
                };
                auto bindForeign = [&]() {
                    for (size_t k = 0; k < foreign.size(); ++k) {
                        int mine = IndexOf(entity_, child->attributes[foreign[k]].primattr);
                        if (mine < 0) {
                            FatalError("Inconsistency - primattr index not found", "");
                            SetStatus(102);
                            return 0;
                        }
                        const TAttribute& pa = entity_->attributes[mine];
                        BindAttribute(*statement_, static_cast<int>(k), pa, CurrentValue(mine));
                    }
                    return 1;
                };
                bool bulk = cascade == 1 && IsLeaf(child) &&
                            (child->refreshcount == 0 ||
                             (child->refreshcount == 1 && child->refreshlist[0] == rel->reverse));
                if (bulk) {
                    TSqlText sql;
                    sql.Add("DELETE FROM ").Add(child->name).Add(" WHERE ");
                    addConditions(sql);
                    statement_->Prepare(sql.Text());
                    if (!statement_->Succeeded()) {
                        SetStatusWithName(102, StatementMessage(statement_));
                        break;
                    }
                    if (!bindForeign())
                        break;
                    statement_->Execute();
                    if (!statement_->Succeeded() && statement_->GetReturnCode() != 100) {
                        SetStatusWithName(107,
                                          CascadeDetail(rel->name, StatementMessage(statement_)).c_str());
                        break;
                    }
                    TRecordTransaction::NoteWrite(child);
                    continue;
                }
                std::vector<int> selected;
                for (int j = 0; j < child->attributecount; ++j) {
                    const TAttribute& ca = child->attributes[j];
                    if (ca.shadow)
                        continue;
                    if (ca.key || (ca.foreignrel && InRefreshList(child, ca.foreignrel)))
                        selected.push_back(j);
                }
                {
                    TSqlText sql;
                    sql.Add("SELECT ");
                    for (size_t k = 0; k < selected.size(); ++k) {
                        if (k)
                            sql.Add(",");
                        sql.Add(child->attributes[selected[k]].name);
                    }
                    sql.Add(" FROM ").Add(child->name).Add(" WHERE ");
                    addConditions(sql);
                    statement_->Prepare(sql.Text());
                }
                if (!statement_->Succeeded()) {
                    SetStatusWithName(102, StatementMessage(statement_));
                    break;
                }
                if (!bindForeign())
                    break;
                statement_->Execute();
                if (!statement_->Succeeded()) {
                    SetStatusWithName(102, StatementMessage(statement_));
                    break;
                }
                if (cascade == 0) {
                    int rc = statement_->Fetch();
                    statement_->CloseCursor();
                    if (rc == 0 || rc == 1)
                        SetStatusWithName(106, RelationshipWords(*rel).c_str());
                    else if (rc != 100)
                        SetStatusWithName(102, StatementMessage(statement_));
                    continue;
                }
                // The child rows are read before any of them is deleted, so the cursor never walks a
                // table that is changing under it.
                std::vector<std::vector<std::string>> rows;
                {
                    TTempText text;
                    for (;;) {
                        int rc = statement_->Fetch();
                        if (rc == 100)
                            break;
                        if (rc != 0 && rc != 1) {
                            SetStatusWithName(102, StatementMessage(statement_));
                            break;
                        }
                        std::vector<std::string> row;
                        for (size_t k = 0; k < selected.size() && IsOk(); ++k) {
                            // An unreadable value would delete the child with an empty key or leave
                            // its parents without their refresh.
                            if (statement_->GetText(static_cast<int>(k), text.Buffer(), TEMP_STRING_SIZE) ==
                                SQL_VALUE_FAILED)
                                SetStatusWithName(102, statement_->GetErrorMessage());
                            row.push_back(text.Buffer());
                        }
                        if (!IsOk())
                            break;
                        rows.push_back(row);
                    }
                    statement_->CloseCursor();
                }
                if (!IsOk())
                    break;
                // Each child's delete locks the parents it refreshes.  Taken in the children's order, two
                // deletes whose children share parents (two orders with lines of the same products) could
                // each hold a parent the other waits for; in the order of the parents' keys every program
                // takes them one way.
                SortByRefreshedParents(child, selected, &rows);
                TDBRecord* childRecord = CreateDBRecord(child->name);
                for (const std::vector<std::string>& row : rows) {
                    for (size_t k = 0; k < selected.size(); ++k)
                        childRecord->SetValue(selected[k], row[k].c_str());
                    childRecord->readByCascade_ = true;
                    childRecord->parentRowLocked_ = !readByCascade;
                    childRecord->DeleteCascade(1, depth + 1, rel);
                    if (!childRecord->IsOk()) {
                        if (childRecord->GetStatus() == 109) {
                            SetStatus(109);
                        } else {
                            std::string cause = RecordErrorStatus.GetMessage();
                            SetStatusWithName(107, CascadeDetail(rel->name, cause.c_str()).c_str());
                        }
                        break;
                    }
                    childRecord->Reset();
                }
                delete childRecord;
            }
            if (!IsOk())
                break;

            {
                TSqlText sql;
                sql.Add("DELETE FROM ").Add(entity_->name).Add(" WHERE ");
                AddKeyConditions(sql, entity_);
                statement_->Prepare(sql.Text());
            }
            if (!statement_->Succeeded()) {
                SetStatusWithName(102, StatementMessage(statement_));
                break;
            }
            BindKey(statement_, entity_, 0, this, &TDBRecord::CurrentValue);
            statement_->Execute();
            // A row gone since the cascade read it (its existence was not tested again) fails as the
            // test would have.
            bool gone = readByCascade && (statement_->GetReturnCode() == 100 ||
                                          (statement_->Succeeded() && statement_->RowCount() == 0));
            if (gone) {
                SetStatus(105);
                break;
            }
            if (!statement_->Succeeded()) {
                SetStatusWithName(108, StatementMessage(statement_));
                break;
            }
            TRecordTransaction::NoteWrite(entity_);
            FreeCurrentStatement();
            if (entity_->refreshcount > 0 &&
                !(entity_->refreshcount == 1 && via && via->reverse == entity_->refreshlist[0])) {
                // The parent whose delete reached this row goes too: when it is locked already, its
                // totals are not worked out and stored on the way.
                skipRefresh_ = parentLocked && via ? via->reverse : nullptr;
                // A record class of its own may refresh by differences: it refreshes at once.
                if (depth > 0 && via && deferredRefreshes && typeid(*this) == typeid(TDBRecord))
                    DeferParentRefresh(via);
                else
                    RefreshParents();
                skipRefresh_ = nullptr;
                if (!IsOk())
                    break;
            }
            if (deferral.Owner()) {
                std::vector<TDeferredRefresh>& list = deferral.List();
                std::stable_sort(
                    list.begin(), list.end(),
                    [](const TDeferredRefresh& a, const TDeferredRefresh& b) { return a.key < b.key; });
                for (TDeferredRefresh& entry : list) {
                    entry.child->RefreshParents();
                    if (entry.child->IsOk())
                        continue;
                    if (entry.child->GetStatus() == 109) {
                        SetStatus(109);
                    } else {
                        std::string cause = RecordErrorStatus.GetMessage();
                        SetStatusWithName(107,
                                          CascadeDetail(entry.relationship.c_str(), cause.c_str()).c_str());
                    }
                    break;
                }
                if (!IsOk())
                    break;
            }
            deleted = 1;
        } while (false);
        FreeCurrentStatement();
        transaction.EndOperation(deleted, IsDatabaseFailure(status_));
        if (deleted && transaction.IsOutermost() && !transaction.Commit())
            SetStatusWithName(102, transaction.Connection()->GetErrorMessage());
    }
}

void TDBRecord::DeferParentRefresh(TRelationship* via) {
    // The key names the parents the refresh will store, by their key values in refresh-list order.
    std::string key = entity_->name;
    for (int p = 0; p < entity_->refreshcount; ++p) {
        TRelationship* rel = entity_->refreshlist[p];
        if (rel == skipRefresh_)
            continue;
        key += '\x1f';
        key += rel->name;
        for (int i = 0; i < entity_->attributecount; ++i)
            if (entity_->attributes[i].foreignrel == rel) {
                key += '\x1f';
                key += CurrentValue(i);
            }
    }
    for (const TDeferredRefresh& entry : *deferredRefreshes)
        if (entry.key == key)
            return;
    TDBRecord* child = CreateDBRecord(entity_->name);
    child->CopyValues(this);
    child->skipRefresh_ = skipRefresh_;
    deferredRefreshes->push_back({key, via->name ? via->name : "", child});
}

void TDBRecord::CascadeKeyUpdate(TEntity* child, TRelationship* childRel, int count, TKeyChange* changes) {
    const char* relName =
        childRel && childRel->reverse ? childRel->reverse->name : (childRel ? childRel->name : "");
    if (keyCascadeDepth >= MaxKeyCascadeDepth) {
        SetStatus(109);
        return;
    }
    TWaitCursor wait;
    // Every changed key column needs its column in the child; a relationship without one cannot carry
    // the key, and is refused before anything is changed.
    for (int c = 0; c < count; ++c) {
        changes[c].foreignAttr = nullptr;
        for (int j = 0; j < child->attributecount && !changes[c].foreignAttr; ++j) {
            TAttribute& ca = child->attributes[j];
            if (ca.foreignrel == childRel && ca.primattr == changes[c].keyAttr)
                changes[c].foreignAttr = &ca;
        }
        if (!changes[c].foreignAttr) {
            SetStatusWithName(107, relName);
            return;
        }
    }
    {
        TSqlText sql;
        sql.Add("UPDATE ").Add(child->name).Add(" SET ");
        for (int c = 0; c < count; ++c)
            sql.Add(c ? "," : "").Add(changes[c].foreignAttr->name).Add("=?");
        sql.Add(" WHERE ");
        for (int c = 0; c < count; ++c)
            sql.Add(c ? " AND " : "").Add(changes[c].foreignAttr->name).Add("=?");
        if (!statement_)
            OpenStatementPair();
        statement_->Prepare(sql.Text());
    }
    if (!statement_->Succeeded()) {
        SetStatusWithName(102, statement_->GetErrorMessage());
        return;
    }
    int marker = 0;
    for (int c = 0; c < count; ++c) {
        const TAttribute* fa = changes[c].foreignAttr;
        BindAttribute(*statement_, marker++, *fa, changes[c].newValue);
    }
    for (int c = 0; c < count; ++c) {
        const TAttribute* fa = changes[c].foreignAttr;
        BindAttribute(*statement_, marker++, *fa, changes[c].oldValue);
    }
    statement_->Execute();
    if (!statement_->Succeeded() && statement_->GetReturnCode() != 100) {
        SetStatusWithName(102, statement_->GetErrorMessage());
        return;
    }
    TRecordTransaction::NoteWrite(child);
    if (child->refreshcount > 0) {
        RefreshParents();
        if (!IsOk())
            return;
    }

    ++keyCascadeDepth;
    for (int r = 0; r < child->relationshipcount; ++r) {
        TRelationship* j = &child->relationships[r];
        if (!LeadsToChildren(child, *j) || j->nocascade)
            continue;
        TEntity* grandchild = j->foreignentity;
        int matched = 1;
        for (int i = 0; i < child->attributecount && matched; ++i) {
            const TAttribute& key = child->attributes[i];
            if (!IsKeyColumn(key))
                continue;
            int found = 0;
            for (int g = 0; g < grandchild->attributecount && !found; ++g) {
                const TAttribute& ga = grandchild->attributes[g];
                if (ga.key && ga.primattr && SameNoCase(ga.primattr->name, key.name))
                    found = 1;
            }
            matched = found;
        }
        if (!matched)
            continue;
        std::vector<int> carried; // pairs of (child key index, change index)
        for (int i = 0; i < child->attributecount; ++i) {
            const TAttribute& key = child->attributes[i];
            if (!IsKeyColumn(key))
                continue;
            for (int c = 0; c < count; ++c)
                if (SameNoCase(changes[c].keyAttr->name, key.name)) {
                    carried.push_back(i);
                    carried.push_back(c);
                    break;
                }
        }
        int n = static_cast<int>(carried.size() / 2);
        if (n == 0)
            continue;
        TKeyChange* next = new TKeyChange[n];
        for (int k = 0; k < n; ++k) {
            next[k].keyAttr = &child->attributes[carried[2 * k]];
            DupString(&next[k].oldValue, changes[carried[2 * k + 1]].oldValue);
            DupString(&next[k].newValue, changes[carried[2 * k + 1]].newValue);
        }
        int before = status_;
        CascadeKeyUpdate(grandchild, j->reverse, n, next);
        delete[] next;
        if (status_ != 0 && status_ != 107 && status_ != 109) {
            std::string cause = RecordErrorStatus.GetMessage();
            SetStatusWithName(107, CascadeDetail(j->name, cause.c_str()).c_str());
        }
        if (before != 0 && status_ == 0)
            status_ = before;
    }
    --keyCascadeDepth;
}

void TDBRecord::RefreshParents() {
    if (refreshDepth_ >= MaxRefreshDepth) {
        SetStatus(109);
        return;
    }
    ++refreshDepth_;
    for (int p = 0; p < entity_->refreshcount && IsOk(); ++p) {
        TRelationship* rel = entity_->refreshlist[p];
        if (rel == skipRefresh_)
            continue;
        // A row whose reference is empty (NULL in every column) has no parent to refresh.
        int columns = 0, filled = 0;
        for (int i = 0; i < entity_->attributecount; ++i)
            if (entity_->attributes[i].foreignrel == rel) {
                ++columns;
                filled += *CurrentValue(i) ? 1 : 0;
            }
        if (columns > 0 && filled == 0)
            continue;
        // The parent read and locked for this store's check, unchanged since: nothing of its entity
        // written in between.
        TPrefetchedParent* known = FindPrefetched(rel);
        if (known && known->row && !TRecordTransaction::WroteEntitySince(known->writes, rel->withentity)) {
            StoreLockedParent(known->row, rel);
            continue;
        }
        TDBRecList* list = new TDBRecList(rel->withentity->name);
        list->SetRowLimit(1);
        // The parent row is locked before its derived values are computed, whatever the lock switch:
        // two programs adding children at once would otherwise each total the children they see and
        // the later store would drop the other's child from the total.
        list->SetLockForUpdate(1);
        list->SelectRelated(rel->name, this);
        if (!list->IsOk()) {
            // The parent could not be looked up: a database error.
            SetStatusWithName(102, RecordListErrorStatus.GetMessage());
        } else {
            TDBRecord* row = list->GetRowCount() > 0 ? list->GetRow(0) : nullptr;
            // An insert that wrote its row before locking its parents checks them by these reads.
            if (noteParentReads_ && RefreshReadAnswersCheck(rel)) {
                bool allFilled = false;
                TDBRecord* copy = nullptr;
                if (row) {
                    copy = CreateDBRecord(row->GetEntityName());
                    copy->CopyValues(row);
                }
                prefetched_.push_back(
                    {rel, ForeignKeyText(rel, &allFilled), copy, TRecordTransaction::WriteCount()});
            }
            if (row)
                StoreLockedParent(row, rel);
        }
        delete list;
    }
    --refreshDepth_;
}

void TDBRecord::StoreLockedParent(TDBRecord* row, TRelationship* rel) {
    TDBRecord* parent = CreateDBRecord(row->GetEntityName());
    parent->CopyValues(row);
    // Read FOR UPDATE: the lock switch would only lock it again, and lock its children after it (see
    // RecalculateLockedParent).
    parent->SetLockForUpdate(0);
    parent->lockedReadStamp_ = TRecordTransaction::Stamp();
    parent->refreshParent_ = true;
    parent->refreshedThrough_ = rel->reverse;
    parent->RecalculateLockedParent();
    if (parent->IsOk())
        parent->Update(0, 1);
    if (!parent->IsOk())
        TakeFailure(parent);
    delete parent;
}

void TDBRecord::RecalculateLockedParent() {
    int lock = lockForUpdate_;
    lockForUpdate_ = 0;
    storeFollows_ = 1;
    if (refreshedThrough_) {
        for (int i = 0; i < entity_->attributecount; ++i) {
            const TAttribute& a = entity_->attributes[i];
            if (!a.derived || !a.defaultexpr)
                continue;
            TRelationship* over = a.defaultexpr->SoleAggregateRelationship();
            if (over && over != refreshedThrough_)
                continue;
            if (!EvaluateAttribute(i, a.defaultexpr))
                break;
        }
    } else {
        RecalculateDerived();
    }
    storeFollows_ = 0;
    lockForUpdate_ = lock;
    derivedStamp_ = IsOk() ? TRecordTransaction::Stamp() : 0;
}

void TDBRecord::CollectParents(TDBRecord*** collected) {
    *collected = nullptr;
    if (entity_->refreshcount == 0)
        return;
    TDBRecord** slots = new TDBRecord*[entity_->refreshcount];
    TDBRecord* before = CreateDBRecord(entity_->name);
    for (int i = 0; i < entity_->attributecount; ++i)
        if (!values_[i].IsAlias())
            before->SetOldValue(i, KeyOldValue(i));
    for (int p = 0; p < entity_->refreshcount; ++p) {
        slots[p] = nullptr;
        TRelationship* rel = entity_->refreshlist[p];
        TDBRecList list(rel->withentity->name);
        list.SetRowLimit(1);
        list.SetLockForUpdate(1); // as in RefreshParents: the parent is locked before it is totalled
        list.SelectRelated(rel->name, before);
        if (!list.IsOk()) {
            SetStatusWithName(102, RecordListErrorStatus.GetMessage());
            continue;
        }
        if (list.GetRowCount() > 0) {
            if (TDBRecord* row = list.GetRow(0)) {
                slots[p] = CreateDBRecord(row->GetEntityName());
                slots[p]->CopyValues(row);
                slots[p]->SetLockForUpdate(0); // read FOR UPDATE above, as in RefreshParents
                slots[p]->refreshParent_ = true;
                slots[p]->refreshedThrough_ = rel->reverse;
            }
        }
    }
    delete before;
    *collected = slots;
}

void TDBRecord::StoreParents(TDBRecord** collected) {
    if (!collected)
        return;
    for (int p = 0; p < entity_->refreshcount && IsOk(); ++p) {
        TDBRecord* parent = collected[p];
        if (!parent)
            continue;
        parent->RecalculateLockedParent();
        if (parent->IsOk())
            parent->Update(0, 1);
        if (!parent->IsOk())
            TakeFailure(parent);
    }
}

void TDBRecord::FreeParents(TDBRecord** collected) {
    if (!collected)
        return;
    for (int p = 0; p < entity_->refreshcount; ++p)
        delete collected[p];
    delete[] collected;
}

void TDBRecord::RereadDerived() {
    std::vector<int> derived;
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        // A calculated attribute is never a column, derived or not.
        if (a.derived && !(a.shadow && a.realattr == -1))
            derived.push_back(i);
    }
    if (derived.empty() || derivedAsStored_ || RefusedWithoutKey())
        return;
    TWaitCursor wait;
    TSqlText sql;
    sql.Add("SELECT ");
    for (size_t k = 0; k < derived.size(); ++k)
        sql.Add(k ? "," : "").Add(entity_->attributes[derived[k]].name);
    sql.Add(" FROM ").Add(entity_->name).Add(" WHERE ");
    AddKeyConditions(sql, entity_);
    OpenStatementPair();
    statement_->Prepare(sql.Text());
    if (!statement_->Succeeded()) {
        SetStatusWithName(102, statement_->GetErrorMessage());
        FreeCurrentStatement();
        return;
    }
    BindKey(statement_, entity_, 0, this, &TDBRecord::CurrentValue);
    statement_->Execute();
    if (!statement_->Succeeded()) {
        SetStatusWithName(102, statement_->GetErrorMessage());
        FreeCurrentStatement();
        return;
    }
    int fetched = statement_->Fetch();
    if (fetched == 0 || fetched == 1) {
        TTempText text;
        for (size_t k = 0; k < derived.size(); ++k) {
            // A value that cannot be read fails the refresh: taking it as empty would store a wrong sum.
            if (statement_->GetText(static_cast<int>(k), text.Buffer(), TEMP_STRING_SIZE) ==
                SQL_VALUE_FAILED) {
                SetStatusWithName(102, statement_->GetErrorMessage());
                break;
            }
            values_[derived[k]].Clear();
            std::string scaled;
            const char* value = text.Buffer();
            if (FetchedValueText(entity_->attributes[derived[k]], value, std::strlen(value), &scaled))
                value = scaled.c_str();
            values_[derived[k]].SetOld(value);
        }
    } else if (fetched != 100) {
        SetStatusWithName(102, statement_->GetErrorMessage());
    }
    statement_->CloseCursor();
    FreeCurrentStatement();
}
