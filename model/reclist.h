// A list of records of one entity read by one query, with rows fetched on demand one row ahead.  The rows
// live in a row store (a tree of 32-cell blocks); the loaded rows of all lists share one process-wide cache
// of RecListCacheSize records, and a row that leaves it keeps only its key values and is read again when
// it is next asked for.
#pragma once

#include <cstdint>
#include <string>

#include "dbobject.h"

class TDBRecord;
class TSQLStatement;

constexpr int ROW_BLOCK_CELLS = 32;

// The pointers come first, so that an entry takes 24 bytes, not 32: a list of a million rows keeps a
// million entries, and every byte of them is memory touched for the first time while the rows arrive.
struct TRowEntry {
    TDBRecord* record; // while loaded: the row's record (owned)
    char** keyValues;  // while evicted: the entity's key values at eviction, in attribute order (owned,
                       // one block with the texts behind the array: freed as a whole)
    int32_t cacheSlot; // slot of RecListCache holding this entry, or -1 when evicted
    int32_t keyCount;  // while evicted: number of kept key values
};

struct TRowBlock {
    int32_t rowCount; // row slots under this block
    int32_t span;     // row slots one cell stands for: 1 in a leaf, 32 above, 1024 above that ...
    union TCell {
        TRowEntry entry;  // leaf
        TRowBlock* child; // above the leaves (owned)
    } cells[ROW_BLOCK_CELLS];
};

struct TRowCacheSlot {
    // The admission clock is 64 bits wide so that the order of eviction stays by age however long the
    // program runs.
    uint64_t stamp;
    TRowEntry* entry; // null when the slot is free
};

extern TRowCacheSlot* RecListCache;
extern uint64_t RecListCacheClock;

// Allocates RecListCache with RecListCacheSize free slots (at least one).
void AllocateRecListCache();
// Frees RecListCache, the row store's spare memory and the buffers of the temporary-buffer pool; at
// program end only.
void ReleaseGlobalBuffers();

class TDBRecList : public TDBObject {
public:
    explicit TDBRecList(const char* entityName);
    ~TDBRecList() override;
    void Reset() override;
    void SetStatus(int code) override;
    void SetStatusWithName(int code, const char* detail);

    void SelectRelated(const char* relationshipName, TDBRecord* record);
    int SelectByExample(const char* orderBy, TDBRecord* example);
    int QualifySearch(TDBRecord* example);
    void SelectWhere(const char* clause, const char* whereExpression, TDBRecord* record);
    void Execute();
    int HasMoreRows();
    int GetRowCount();
    TDBRecord* GetRow(int index);
    void InsertRow(int position, TDBRecord* record);
    void RemoveRow(int index);
    void ReplaceRow(int index, TDBRecord* record);
    void FetchAll();
    void CloseQuery();
    void SetRowLimit(int limit);
    int GetRowLimit();
    void SetRingSize(int size);
    int GetRingSize();
    void SortInMemory(const char* orderBy);

    // The row store (used by the list itself).
    TRowEntry* EntryAt(int position);
    // A new empty slot at the end of the store.
    TRowEntry* AppendSlot();
    void DropLastSlot();
    void MoveEntry(TRowEntry* destination, TRowEntry* source);
    void InsertEntry(int position, TDBRecord* record);
    void RemoveEntry(int position);
    void ReplaceEntry(int position, TDBRecord* record);
    void ReleaseEntry(TRowEntry* entry);
    void FreeBlock(TRowBlock* block);
    void AdmitToCache(TRowEntry* entry);
    void DropFromCache(TRowEntry* entry);

    // The root block of the store (tests look at its shape).
    TRowBlock* RootBlock() { return root_; }
    // The transaction whose connection the list's statement runs on is ending: the pair goes.
    void DropBorrowedPair();

private:
    // Opens the list's statement pair, freeing any held one.  0 when no connection could be made.
    int OpenPair();
    // The pair failed: freed, more-rows flag 0.
    void FailPair();
    // Frees the statement pair (leaving a borrowed connection to its transaction).
    void FreePair();
    // A fetch or a value read failed: no more rows are read and the list's status says so (151).
    void FailedFetch();
    // After a successful execute: the first fetch and, when it brings a row, the row loader.
    void FirstFetch();
    // Reads the statement's current row into a new record, appends it and fetches one row ahead.  Returns
    // the record when it went to the end of the store at the position of its row number (no ring), else
    // null.
    TDBRecord* LoadRow();
    // A record of the list's entity that the shared cache let go of long enough ago that nobody can
    // still hold it, made as good as new for the next row, which must then be appended (admitted); null
    // when there is none.
    TDBRecord* ReuseRetiredRecord();
    // An evicted entry's copies of its record's key values, and their release.
    void KeepKeys(TRowEntry* entry, TDBRecord* record);
    void FreeKeptKeys(TRowEntry* entry);
    // Evaluates a where expression against `record` into ExpressionResultBuffer ("?" on failure, status 114).
    const char* EvaluateWhere(const char* entityName, const char* text, TDBRecord* record);

    int32_t keyColumnCount_;
    TRowBlock* root_;
    int32_t moreRows_;
    int32_t rowCount_;
    int32_t ringSize_;
    int32_t rowLimit_;
    int32_t borrowed_; // the pair's connection belongs to the record operation under way
    // The factory makes plain TDBRecords for the entity, so the loader may fill them directly.
    int32_t plainRows_;
    // A fetched number rewritten to its column's scale (kept, so that the loader allocates once).
    std::string scaled_;
    // The blocks from the root down to the last leaf, as the last append walked them (appendDepth_ 0:
    // not known): while that leaf has room the next append goes there without the walk, whose loads of
    // one block after another wait on each other.  Any other change of the store's shape forgets them.
    static constexpr int MaxStoreDepth = 8; // spans of 32^7 pass the row count's range
    TRowBlock* appendPath_[MaxStoreDepth];
    int32_t appendDepth_ = 0;
};

namespace korvel {
// Gives an emptied block of a row store back (kept for the next list, or freed).
void GiveRowBlock(TRowBlock* block);
} // namespace korvel

struct TErrorTableEntry;
// The record-list error table.
extern const TErrorTableEntry RecListErrorTable[];
