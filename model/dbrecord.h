// One record of an entity, held in memory as text: one value cell per attribute, in the entity's
// attribute order.  Records are made by entity name through CreateDBRecord (recordfactory.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dbobject.h"
#include "dbvalue.h"
#include "errstatus.h"

struct TAttribute;
struct TRelationship;
class TExpression;

// One changed key column handed to a key-change cascade.
struct TKeyChange {
    TAttribute* keyAttr;     // attribute of the parent entity whose value changed (not owned)
    TAttribute* foreignAttr; // matching attribute of the child entity, found by the cascade (not owned)
    char* oldValue;          // heap string
    char* newValue;          // heap string
    TKeyChange();
    ~TKeyChange();
    TKeyChange(const TKeyChange&) = delete;
    TKeyChange& operator=(const TKeyChange&) = delete;
};

// Designates an attribute of a record's entity either by its index (a number) or by its name (compared
// without regard to letter case).  An index at or above the entity's attribute count counts as absent.
struct TAttrRef {
    TAttrRef(int index) : index(index), name(nullptr) {}
    TAttrRef(const char* name) : index(-1), name(name) {}
    int index;
    const char* name; // null when the attribute is designated by index
};

// The record error messages, codes 101 to 117.
extern const TErrorTableEntry RecordErrorTable[];

// The one 8192-character buffer that record evaluations write into; taken from the temporary-buffer pool
// on the first evaluation and kept for the rest of the run.  Each evaluation overwrites it.
extern char* ExpressionResultBuffer;
namespace korvel {
// ExpressionResultBuffer, taken on first use.
char* TakeExpressionResultBuffer();
} // namespace korvel

class TDBRecord : public TDBObject {
public:
    explicit TDBRecord(const char* entityName);
    // A record of the other record's entity holding copies of its values.
    explicit TDBRecord(TDBRecord* other);

    // The record's SQL operations (insert, delete, read, store, cascades ...) take their places between
    // these in the order of the record's operations as they are added.
    ~TDBRecord() override;
    void Reset() override;
    void SetStatus(int code) override;
    // Status 0, then every cell that is not an alias receives the cell of the same index of `source`, which
    // must be a record of the same entity.
    virtual void CopyValues(TDBRecord* source);
    // Inserts the row; with `checkParents` 1 the parent rows it refers to must exist.  Outcome: the status.
    virtual void Insert(int checkParents);
    // Deletes the row; with `cascade` 1 its child rows go with it, else child rows refuse the delete.
    virtual void Delete(int cascade);
    // 1 when a row with the record's current key values exists.
    virtual int Exists();
    virtual int KeysChanged();
    virtual int AnyChanged();
    // 1 when every key attribute has exactly the same current value in both records.
    virtual int SameKeys(TDBRecord* other);
    // Stores the row found by its old key.  `cascade` 1 carries a key change into the child rows.
    virtual void Update(int cascade, int checkParents);
    // Reads the row by the current key values.
    virtual void Read();
    // Whether Insert(checkParents) sends nothing but the INSERT of the record's values, after a parent check
    // that ParentsExist can make for many rows at once: no attribute with a default, store or validation
    // expression, no parent rows to refresh.  A caller may then test and insert such rows many to a
    // statement (dbrecord_batch.h).  A record class whose store does more says 0.
    virtual int InsertsPlainly(int checkParents);
    // Moves to the first (0), previous (1), next (2) or last (3) row in key order.
    virtual void Navigate(int direction);
    virtual void SetValue(TAttrRef attr, const char* text);
    virtual const char* GetValue(TAttrRef attr);
    virtual void SetOldValue(TAttrRef attr, const char* text);
    virtual const char* GetOldValue(TAttrRef attr);
    virtual int IsValueChanged(TAttrRef attr);
    // The current value; for a calculated attribute computed from its default expression on first use.
    virtual const char* GetCalculatedValue(TAttrRef attr);
    // Compiles and evaluates an expression text against this record (result in ExpressionResultBuffer).
    virtual const char* EvaluateText(const char* text, int type, int precision, int scale);
    virtual const char* EvaluateExpression(TExpression* expression, int type, int precision, int scale);
    // Re-reads the derived columns, then recomputes calculated and empty attributes with a default.
    virtual void Recalculate();
    virtual void RecalculateDerived();
    virtual void RecalculateShadows();
    virtual void SetStatusWithName(int code, const char* detail);
    // The index of the attribute in `entity`, or -1.
    virtual int FindAttribute(TEntity* entity, TAttrRef attr);
    // As FindAttribute, but a calculated attribute counts as absent.
    virtual int FindStoredAttribute(TEntity* entity, TAttrRef attr);
    // 1 when the parent row reached through `rel` exists or need not be checked.
    virtual int CheckRelatedRecord(TRelationship* rel);
    virtual void DeleteCascade(int cascade, int depth, TRelationship* via);
    virtual void CascadeKeyUpdate(TEntity* child, TRelationship* childRel, int count, TKeyChange* changes);
    virtual int ApplyDerivedValues();
    virtual int ApplyStoreDefaults();
    virtual int Validate();
    // Recomputes and stores the parent rows whose derived values depend on this row.
    virtual void RefreshParents();
    virtual void CollectParents(TDBRecord*** collected);
    virtual void StoreParents(TDBRecord** collected);
    virtual void FreeParents(TDBRecord** collected);
    virtual void RereadDerived();
    // Hooks around a store for derived record classes; nothing in a plain record.
    virtual void BeforeStore();
    virtual void AfterStore();

    // For the row loader of a record list, which fills records of its entity row after row.  Recycle
    // makes a record that nothing holds any more as good as newly made for its entity (status 0, lock
    // flag 0, no statement, every cell empty) while the cells keep their text buffers.  LoadOldValue
    // stores a column's text as the old value of the stored attribute `index`: SetOldValue without the
    // lookup and without the status reset, which the loader does once per row.  Recycle gives 0, and
    // changes nothing, when the record's cells no longer match its entity's attributes (a model loaded
    // anew, as tests do).
    int Recycle();
    // The stored cells take their current values as the values read (after the row is stored for good);
    // after an insert, the values the database holds for them, as the insert read them back.
    void CommitStoredCells();
    // Whether every key cell holds a value read from the database (the row read, copied from a list's
    // row, or stored), rather than only values typed or set since.
    bool KeysRead();
    void LoadOldValue(int index, const char* text, size_t length) { values_[index].SetOld(text, length); }
    // The current text of attribute `index` without the lookup and the status reset of GetValue (the row
    // store keeps an evicted row's key values with it).
    const char* LoadedValue(int index) { return values_[index].GetCurrent(); }
    // Frees the statements the record keeps on a transaction's connection (the transaction calls it as
    // it ends, before the connection goes).
    void DropKeptStatements();

protected:
    // Status 101 with the attribute's name, or its index in decimal, as the detail.
    void SetUnknownAttribute(TAttrRef attr);
    // An operation that finds its row by the key cannot run on an entity without key columns: true, with
    // status 117 naming the entity, instead of a statement with an empty column list.
    bool RefusedWithoutKey();
    // The record's statement pair for one operation: a statement on the record operation's transaction
    // connection, or on a connection of its own.
    void OpenStatementPair();
    // The statement that runs `sql` on the record operation's transaction connection, prepared; null
    // outside a transaction.  The record keeps it until the transaction ends, and its next operation
    // with the same text (the same columns, the same NULLs) binds its new values to it: the driver and
    // the server parse a text once per transaction, not once per row.  A statement whose preparation
    // failed is not kept (its message is read from it until the next call); `*prepared` tells which (a
    // kept statement's own return code is that of its last use).  Not for the caller to free.
    TSQLStatement* KeptStatement(const char* sql, bool* prepared);
    // Evaluates one attribute's expression into its cell; 0 (status 114, "?" in the cell) on failure.
    int EvaluateAttribute(int index, TExpression* expression);
    // The current value of attribute `index` (the real cell for an alias).
    const char* CurrentValue(int index);
    // Before an insert or update: each stored value that StoredValueForm (modelglobals.h) writes in another
    // form takes that form in the record too, so that the record holds what the row holds.
    void ApplyStoredValueForms();
    // Old value: the old text when one was read, else the current value.
    const char* KeyOldValue(int index);
    // Of the row fetched by the store's row check (the stored columns in order): the first attribute
    // whose value in the database is no longer the one this record read, or -1.
    int ChangedSinceRead(TSQLStatement* statement);
    // Of the row fetched by the key columns (in order): whether its key is the one this record was read
    // with, exactly as the record holds it.
    bool IsOwnRow(TSQLStatement* statement);
    // A parent refresh or cascade that failed below this record: its status and message become this
    // record's.
    void TakeFailure(TDBRecord* other);
    // After a key cascade moved the children to this row's new key: the row's derived values, computed
    // before the store while the children still carried the old key, are computed again and stored, and
    // this record takes them.
    void RefreshDerivedAfterKeyCascade();
    // The derived values of a parent row this operation holds locked (read FOR UPDATE, or written by it),
    // recomputed just before the parent is stored.  Its aggregates read the children without locking
    // them, whatever the lock switch: every program that changes a child must lock the parent before it
    // commits, so the parent's lock already keeps the total right, and locking the children after the
    // parent would take the two in the order opposite to a child's store (child, then parent), which
    // deadlocks.
    void RecalculateLockedParent();
    // Refreshes the parent `row` (read FOR UPDATE by this transaction, through this record's
    // relationship `rel`): a copy is recomputed and stored; its failure becomes this record's.
    void StoreLockedParent(TDBRecord* row, TRelationship* rel);
    // Runs `attempt`; outside a transaction again after a contention failure, with the cells as before.
    void RetryingContention(const std::function<void()>& attempt);
    // How deep parent refreshes are nested (bounded, so that a cycle in the data or the model ends).
    static int refreshDepth_;
    // Set while a parent is recalculated just before it is stored: its store refreshes its own parents
    // once its new values are written, so RecalculateDerived leaves that to it (refreshing them first too
    // would read the parent's old values, and doubles the work at every level of a chain).
    static int storeFollows_;

    int32_t valueCount_;
    TDBValue* values_; // one cell per attribute of the entity

private:
    // The operations themselves, once; Insert, Update and Delete run them again when they lost only to
    // another program (RunRetryingContention).
    void InsertOnce(int checkParents);
    void UpdateOnce(int cascade, int checkParents);

    // Whether the key values are those of the last existence test that found no row, under the same
    // transaction stamp (nothing written since by this program's record operations).
    bool KnownAbsent();

    // An insert (or a store that keeps its key and parents) that checks its parents reads each parent it
    // will refresh once, locked, in the order of the refresh list, before it writes its own row: that read
    // answers the parent check and is the row the refresh recomputes (no second read of the same row),
    // and parents are locked before their children, as a delete of the parent locks them.
    struct TPrefetchedParent {
        TRelationship* rel;
        std::string keys;     // the foreign key values it was read with
        TDBRecord* row;       // owned; null: no such parent row
        unsigned long writes; // TRecordTransaction::WriteCount() at the read
    };
    std::vector<TPrefetchedParent> prefetched_;
    // 0 after a database error (status 102), else 1.
    int PrefetchParents();
    // A child deleted by a cascade (reached through `via`) leaves the refresh of its parents, but for
    // skipRefresh_, to the end of the outermost delete; one refresh per set of parents.
    void DeferParentRefresh(TRelationship* via);
    // Set while an insert that wrote its row first refreshes its parents: each locked read of a parent
    // that answers its check is kept in prefetched_ for the check that follows.
    bool noteParentReads_ = false;
    // The related-record check of every parent of the row (CheckRelatedRecord); 0 at the first failure.
    int CheckParentRecords();
    void DropPrefetchedParents();
    // The entry for `rel` read with the current foreign key values, or null.
    TPrefetchedParent* FindPrefetched(TRelationship* rel);
    std::string ForeignKeyText(TRelationship* rel, bool* allFilled);
    // Whether the refresh's locked read of the parent through `rel` asks what the parent check asks: a
    // parent of another entity, in the refresh list, reached by the foreign key values alone, all given.
    bool RefreshReadAnswersCheck(TRelationship* rel);
    // Whether a foreign key to a parent with derived values was changed since the row was read.
    bool ForeignKeysChanged();

    struct TKeptStatement {
        std::string text;
        TSQLStatement* statement;
    };
    std::vector<TKeptStatement> kept_;
    // The transaction stamp at which this record's row was read FOR UPDATE by the transaction under way
    // (a parent about to be refreshed): while it holds, the store's own row check would only read the
    // same row again.  0: unknown.
    unsigned long lockedReadStamp_ = 0;
    // The stamp at which RecalculateLockedParent computed the derived values: the store that follows
    // under the same stamp need not compute them again.
    unsigned long derivedStamp_ = 0;
    // A parent row made only to be refreshed and stored (RefreshParents, CollectParents): it goes away
    // after its store, so the store's closing re-read of its derived columns, which only brings the record
    // what it has just written, is not sent.
    bool refreshParent_ = false;
    // A child row that a delete cascade has just read inside its transaction: its own delete need not
    // test again that it exists; a DELETE that finds no row reports it as that test would (105).
    bool readByCascade_ = false;
    // Set with it when the parent whose delete reached this row has locked its own row first; while the
    // row's delete refreshes its parents, skipRefresh_ is that parent's relationship (not refreshed).
    bool parentRowLocked_ = false;
    TRelationship* skipRefresh_ = nullptr;
    // Of such a parent: its relationship to the child rows whose change it is refreshed for.  A derived
    // value that is an aggregate over another relationship alone cannot have changed, and is not computed
    // again (it is stored as read, under the parent's lock).
    TRelationship* refreshedThrough_ = nullptr;
    // Set by the store for the length of its closing Recalculate: the derived columns hold what the store
    // wrote (see refreshParent_).
    bool derivedAsStored_ = false;
    TSQLStatement* failedKept_ = nullptr;
    // The last existence test that found no row inside a transaction: its stamp and key values.
    unsigned long absentStamp_ = 0;
    std::string absentKeys_;
    // The row an insert has just written, its stored columns in attribute order as the database holds
    // them: a column left out of the INSERT holds its default, and a value may come back in its column's
    // own form.  Read inside the insert's transaction, so that nothing another program does afterwards
    // can slip in; the cells take it as their values read when the row is there for good
    // (CommitStoredCells), and a later store of this record then finds the row as the record knows it.
    // Empty when there is none to take (cleared by every operation that replaces the cells).
    std::vector<std::string> insertedRow_;
    // Reads the row just inserted into insertedRow_, found by the key values the INSERT sent; 0 (status
    // 102) when the query or a value fails.  A row it does not find (a key the database filled itself)
    // leaves nothing to take.
    int ReadBackInsertedRow();
};

namespace korvel {
// A calculated attribute is a shadow without a real attribute: its value comes from its default expression
// and is never read from or written to the database.
bool IsCalculatedAttribute(const TAttribute& attr);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
