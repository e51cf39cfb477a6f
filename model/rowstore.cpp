// The row store of a record list and the process-wide cache of loaded rows.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "modelglobals.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "heapstr.h"
#include "reclist.h"

TRowCacheSlot* RecListCache = nullptr;
uint64_t RecListCacheClock = 0;

namespace {

int cacheSlotCount = 0;
int cacheFreeCount = 0;
// Every slot below this index is taken, so the search for the first free slot starts here.
int cacheFirstFree = 0;

// The slots in the order of their admission, so that the oldest is found without scanning the table.
// An entry whose slot was freed or admitted again since is stale and skipped; the queue is rebuilt from
// the table when stale entries pile up.  The choice is exactly that of a scan for the smallest stamp.
struct TAdmission {
    uint64_t stamp;
    int slot;
};

// A queue in one ring buffer that only grows: std::deque allocates and frees a block every few dozen
// admissions, which a list reading every row of a table pays once per few dozen rows.
class TAdmissionQueue {
public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    const TAdmission& front() const { return ring_[head_]; }
    void pop_front() {
        head_ = (head_ + 1) & (ring_.size() - 1);
        --count_;
    }
    void push_back(const TAdmission& admission) {
        if (count_ == ring_.size())
            Grow();
        ring_[(head_ + count_) & (ring_.size() - 1)] = admission;
        ++count_;
    }
    void clear() {
        head_ = 0;
        count_ = 0;
    }
    void release() {
        std::vector<TAdmission>().swap(ring_);
        clear();
    }

private:
    void Grow() { // the size stays a power of two, so positions wrap by a mask
        std::vector<TAdmission> bigger(ring_.empty() ? 64 : ring_.size() * 2);
        for (size_t i = 0; i < count_; ++i)
            bigger[i] = ring_[(head_ + i) & (ring_.size() - 1)];
        ring_.swap(bigger);
        head_ = 0;
    }
    std::vector<TAdmission> ring_;
    size_t head_ = 0, count_ = 0;
};
TAdmissionQueue admissions;

bool Live(const TAdmission& a) {
    const TRowCacheSlot& slot = RecListCache[a.slot];
    return slot.entry && slot.stamp == a.stamp;
}

void RebuildAdmissions() {
    std::vector<TAdmission> live;
    for (int i = 0; i < cacheSlotCount; ++i)
        if (RecListCache[i].entry)
            live.push_back({RecListCache[i].stamp, i});
    std::sort(live.begin(), live.end(), [](const TAdmission& a, const TAdmission& b) { return a.stamp < b.stamp; });
    admissions.clear();
    for (const TAdmission& admission : live)
        admissions.push_back(admission);
}

int OldestSlot() {
    while (!admissions.empty() && !Live(admissions.front()))
        admissions.pop_front();
    if (admissions.empty())
        RebuildAdmissions();
    return admissions.front().slot;
}

// Records evicted from the cache are deleted a few admissions later, not at once: a caller that holds a
// row while it asks a list for another one (a comparison, a nested fetch) keeps a valid record even when
// that second request evicts the first row.  The ring is small, so memory stays bounded by the cache size.
// The record due to go next may instead be filled with the row being loaded (TDBRecList::LoadRow), at
// the point where the admission of that row would have deleted it.
constexpr int RetiredRing = 8;
TDBRecord* retired[RetiredRing];
int retiredNext = 0;

void Retire(TDBRecord* record) {
    delete retired[retiredNext];
    retired[retiredNext] = record;
    retiredNext = (retiredNext + 1) % RetiredRing;
}

void FreeRetired() {
    for (TDBRecord*& record : retired) {
        delete record;
        record = nullptr;
    }
    retiredNext = 0;
}

// The kept key values of evicted rows: one block per row, taken from chunks of a pool with a free list
// per block size, so that evicting a row costs no heap allocation once the pool has grown to the number
// of rows evicted at once.  When the last block comes back the chunks are handed out again from the
// first, and up to SpareKeyChunks of them stay for the next list: the heap gives freed memory back to
// the system, and memory taken afresh costs a page fault per 4 KB written, more than the copying itself
// (a list reading 100,000 rows spent a sixth of its time so).
constexpr size_t KeyBlockStep = 16; // block sizes: 16, 32, ... 256 bytes with the header
constexpr size_t KeyBlockSizes = 16;
constexpr size_t KeyChunkBytes = 64 * 1024;
constexpr unsigned char KeyBlockFromHeap = 0xFF; // a larger block, allocated on its own
struct alignas(8) TKeyBlockHeader {              // keeps the pointer array behind it aligned
    unsigned char sizeClass;
};
struct TFreeKeyBlock {
    TFreeKeyBlock* next;
};
TFreeKeyBlock* freeKeyBlocks[KeyBlockSizes];
constexpr size_t SpareKeyChunks = 64; // 4 MB: the keys of about 130,000 evicted rows
std::vector<char*> keyChunks;
size_t keyChunksCut = 0; // chunks blocks have been cut from since the pool was last empty
size_t keyChunkUsed = 0; // bytes handed out of the last of them
long liveKeyBlocks = 0;

void* NewMemory(size_t bytes) {
    void* p = std::malloc(bytes);
    if (!p) {
        FatalError("Out of memory", "");
        std::abort();
    }
    return p;
}

// Every block is back: the chunks are cut again from the first, and those past `keep` go.
void RestartKeyPool(size_t keep) {
    for (size_t i = keep; i < keyChunks.size(); ++i)
        std::free(keyChunks[i]);
    if (keyChunks.size() > keep)
        keyChunks.resize(keep);
    keyChunksCut = 0;
    keyChunkUsed = 0;
    for (TFreeKeyBlock*& list : freeKeyBlocks)
        list = nullptr;
}

void* TakeKeyBlock(size_t bytes) {
    size_t whole = sizeof(TKeyBlockHeader) + bytes;
    size_t sizeClass = (whole + KeyBlockStep - 1) / KeyBlockStep - 1;
    TKeyBlockHeader* header;
    if (sizeClass >= KeyBlockSizes) {
        header = static_cast<TKeyBlockHeader*>(NewMemory(whole));
        header->sizeClass = KeyBlockFromHeap;
    } else if (TFreeKeyBlock* block = freeKeyBlocks[sizeClass]) {
        freeKeyBlocks[sizeClass] = block->next;
        header = reinterpret_cast<TKeyBlockHeader*>(block);
        header->sizeClass = static_cast<unsigned char>(sizeClass);
    } else {
        size_t size = (sizeClass + 1) * KeyBlockStep;
        if (keyChunksCut == 0 || keyChunkUsed + size > KeyChunkBytes) {
            if (keyChunksCut == keyChunks.size())
                keyChunks.push_back(static_cast<char*>(NewMemory(KeyChunkBytes)));
            ++keyChunksCut;
            keyChunkUsed = 0;
        }
        header = reinterpret_cast<TKeyBlockHeader*>(keyChunks[keyChunksCut - 1] + keyChunkUsed);
        keyChunkUsed += size;
        header->sizeClass = static_cast<unsigned char>(sizeClass);
    }
    ++liveKeyBlocks;
    return header + 1;
}

void GiveKeyBlock(void* block) {
    if (!block)
        return;
    TKeyBlockHeader* header = static_cast<TKeyBlockHeader*>(block) - 1;
    if (header->sizeClass == KeyBlockFromHeap) {
        std::free(header);
    } else {
        auto* free = reinterpret_cast<TFreeKeyBlock*>(header);
        free->next = freeKeyBlocks[header->sizeClass];
        freeKeyBlocks[header->sizeClass] = free;
    }
    if (--liveKeyBlocks == 0)
        RestartKeyPool(SpareKeyChunks);
}

// Row blocks of lists that went, kept for the next (see SpareKeyChunks): up to SpareRowBlocks of them,
// about 3 MB, the row store of a list of 100,000 rows.
constexpr size_t SpareRowBlocks = 4096;
std::vector<TRowBlock*> spareRowBlocks;

void GiveBlock(TRowBlock* block) {
    if (spareRowBlocks.size() < SpareRowBlocks)
        spareRowBlocks.push_back(block);
    else
        std::free(block);
}

void FreeSpareMemory() {
    if (liveKeyBlocks == 0) // else a list still holds keys in the chunks
        RestartKeyPool(0);
    for (TRowBlock* block : spareRowBlocks)
        std::free(block);
    std::vector<TRowBlock*>().swap(spareRowBlocks);
}

TRowBlock* NewBlock(int span) {
    TRowBlock* block;
    if (!spareRowBlocks.empty()) {
        block = spareRowBlocks.back();
        spareRowBlocks.pop_back();
        std::memset(block, 0, sizeof(TRowBlock));
    } else {
        block = static_cast<TRowBlock*>(std::calloc(1, sizeof(TRowBlock)));
    }
    if (!block) {
        FatalError("Out of memory", "");
        std::abort();
    }
    block->span = span;
    return block;
}

// Removes the last slot under `block`; a child block left without slots is freed.
void DropLastRow(TRowBlock* block) {
    --block->rowCount;
    if (block->span == 1)
        return;
    int childIndex = block->rowCount / block->span;
    TRowBlock* child = block->cells[childIndex].child;
    DropLastRow(child);
    if (child->rowCount == 0) {
        GiveBlock(child);
        block->cells[childIndex].child = nullptr;
    }
}

} // namespace

void AllocateRecListCache() {
    FreeRetired();
    std::free(RecListCache);
    // A configured size below one would leave nowhere to admit a row: one slot is the least.
    cacheSlotCount = RecListCacheSize > 0 ? RecListCacheSize : 1;
    RecListCache =
        static_cast<TRowCacheSlot*>(std::calloc(static_cast<size_t>(cacheSlotCount), sizeof(TRowCacheSlot)));
    RecListCacheClock = 0;
    cacheFreeCount = cacheSlotCount;
    cacheFirstFree = 0;
    admissions.clear();
}

void ReleaseGlobalBuffers() {
    FreeRetired();
    FreeSpareMemory();
    std::free(RecListCache);
    RecListCache = nullptr;
    cacheSlotCount = 0;
    cacheFreeCount = 0;
    admissions.release();
    FreeTempStrings();
}

TDBRecord* TDBRecList::ReuseRetiredRecord() {
    // Only when the table is full, so that admitting the row evicts another and would delete the record
    // now (the caller makes sure the row is admitted).
    if (!RecListCache || cacheFreeCount > 0)
        return nullptr;
    TDBRecord*& next = retired[retiredNext];
    if (!next || next->GetEntity() != entity_ || typeid(*next) != typeid(TDBRecord))
        return nullptr;
    TDBRecord* record = next;
    next = nullptr; // the admission of the row retires the record it evicts into this place
    if (!record->Recycle()) {
        delete record;
        return nullptr;
    }
    return record;
}

TRowBlock* NewRowBlock() {
    return NewBlock(1);
}

void korvel::GiveRowBlock(TRowBlock* block) {
    GiveBlock(block);
}

// Spans are powers of 32 (1, 32, 1024 ...): the cell of a position is found by shifts and masks, not by
// divisions, which cost more than the rest of the walk (every row read and appended walks the tree).
TRowEntry* TDBRecList::EntryAt(int position) {
    TRowBlock* block = root_;
    unsigned p = static_cast<unsigned>(position);
    while (block->span > 1) {
        int shift = std::countr_zero(static_cast<unsigned>(block->span));
        TRowBlock* child = block->cells[p >> shift].child;
        p &= static_cast<unsigned>(block->span) - 1;
        block = child;
    }
    return &block->cells[p].entry;
}

TRowEntry* TDBRecList::AppendSlot() {
    TRowEntry* entry = nullptr;
    TRowBlock* leaf = appendDepth_ > 0 ? appendPath_[appendDepth_ - 1] : nullptr;
    if (leaf && leaf->rowCount < ROW_BLOCK_CELLS) {
        // The last leaf has room, so the store has: every block above it counts one slot more.
        for (int level = 0; level < appendDepth_ - 1; ++level)
            ++appendPath_[level]->rowCount;
        entry = &leaf->cells[leaf->rowCount++].entry;
    } else {
        if (root_->rowCount >= root_->span * ROW_BLOCK_CELLS) {
            TRowBlock* top = NewBlock(root_->span * ROW_BLOCK_CELLS);
            top->rowCount = root_->rowCount;
            top->cells[0].child = root_;
            root_ = top;
        }
        appendDepth_ = 0;
        TRowBlock* block = root_;
        for (;;) {
            appendPath_[appendDepth_++] = block;
            if (block->span == 1) {
                entry = &block->cells[block->rowCount].entry;
                ++block->rowCount;
                break;
            }
            int n = block->rowCount;
            int shift = std::countr_zero(static_cast<unsigned>(block->span));
            int childIndex = n >> shift;
            // A new child when the appended slot is the first of its cell.
            if ((n & (block->span - 1)) == 0)
                block->cells[childIndex].child = NewBlock(block->span / ROW_BLOCK_CELLS);
            ++block->rowCount;
            block = block->cells[childIndex].child;
        }
    }
    entry->cacheSlot = -1;
    entry->record = nullptr;
    entry->keyCount = 0;
    entry->keyValues = nullptr;
    return entry;
}

void TDBRecList::DropLastSlot() {
    appendDepth_ = 0;
    DropLastRow(root_);
    if (root_->span > 1 && root_->rowCount <= root_->span) {
        TRowBlock* old = root_;
        root_ = old->cells[0].child;
        GiveBlock(old);
    }
}

void TDBRecList::MoveEntry(TRowEntry* destination, TRowEntry* source) {
    if (source->cacheSlot != -1)
        RecListCache[source->cacheSlot].entry = destination;
    *destination = *source;
}

void TDBRecList::InsertEntry(int position, TDBRecord* record) {
    int n = root_->rowCount;
    TRowEntry* entry = AppendSlot();
    if (position < n) {
        for (int k = n - 1; k >= position; --k)
            MoveEntry(EntryAt(k + 1), EntryAt(k));
        entry = EntryAt(position);
    }
    entry->cacheSlot = -1;
    entry->record = record;
    entry->keyCount = 0;
    entry->keyValues = nullptr;
    AdmitToCache(entry);
}

void TDBRecList::RemoveEntry(int position) {
    ReleaseEntry(EntryAt(position));
    for (int b = position + 1; b < root_->rowCount; ++b)
        MoveEntry(EntryAt(b - 1), EntryAt(b));
    DropLastSlot();
}

void TDBRecList::ReplaceEntry(int position, TDBRecord* record) {
    TRowEntry* entry = EntryAt(position);
    ReleaseEntry(entry);
    entry->record = record;
    AdmitToCache(entry);
}

// An evicted row's key values live in one block of the pool: the array of text pointers followed by the
// texts (an empty value is the shared empty text).
void TDBRecList::KeepKeys(TRowEntry* entry, TDBRecord* record) {
    TEntity* entity = record->GetEntity();
    static std::vector<const char*> values;
    values.clear();
    size_t bytes = 0;
    for (int i = 0; i < entity->attributecount; ++i) {
        if (!(entity->attributes[i].key && entity->attributes[i].realattr == -1))
            continue;
        const char* value = record->LoadedValue(i);
        values.push_back(value);
        if (*value)
            bytes += std::strlen(value) + 1;
    }
    char** kept = nullptr;
    if (!values.empty()) {
        kept = static_cast<char**>(TakeKeyBlock(values.size() * sizeof(char*) + bytes));
        char* text = reinterpret_cast<char*>(kept + values.size());
        for (size_t k = 0; k < values.size(); ++k) {
            if (!*values[k]) {
                kept[k] = EmptyString;
                continue;
            }
            kept[k] = text;
            text = CopyReturnEnd(text, values[k]) + 1;
        }
    }
    entry->keyCount = static_cast<int32_t>(values.size());
    entry->keyValues = kept;
}

void TDBRecList::FreeKeptKeys(TRowEntry* entry) {
    GiveKeyBlock(entry->keyValues);
    entry->keyValues = nullptr;
    entry->keyCount = 0;
}

void TDBRecList::ReleaseEntry(TRowEntry* entry) {
    if (entry->cacheSlot == -1) {
        FreeKeptKeys(entry);
        delete entry->record; // only set while a reload is under way
        entry->record = nullptr;
        return;
    }
    DropFromCache(entry);
    delete entry->record;
    entry->record = nullptr;
}

void TDBRecList::FreeBlock(TRowBlock* block) {
    appendDepth_ = 0;
    if (block->span == 1) {
        for (int i = 0; i < block->rowCount; ++i)
            ReleaseEntry(&block->cells[i].entry);
    } else if (block->rowCount > 0) {
        for (int i = 0; i <= (block->rowCount - 1) / block->span; ++i) {
            FreeBlock(block->cells[i].child);
            GiveBlock(block->cells[i].child);
            block->cells[i].child = nullptr;
        }
    }
    block->rowCount = 0;
    block->span = 1;
}

void TDBRecList::AdmitToCache(TRowEntry* entry) {
    if (!RecListCache)
        AllocateRecListCache();
    // Slot 0 when free, else the first free slot, else the slot admitted longest ago.
    int chosen = -1;
    if (cacheFreeCount > 0) {
        for (int i = cacheFirstFree; i < cacheSlotCount && chosen < 0; ++i)
            if (!RecListCache[i].entry)
                chosen = i;
        cacheFirstFree = chosen + 1;
    }
    if (chosen < 0)
        chosen = OldestSlot();
    TRowCacheSlot& slot = RecListCache[chosen];
    if (TRowEntry* old = slot.entry) {
        TDBRecord* record = old->record;
        KeepKeys(old, record);
        Retire(record);
        old->record = nullptr;
        old->cacheSlot = -1;
    }
    if (!slot.entry)
        --cacheFreeCount;
    slot.stamp = RecListCacheClock++;
    slot.entry = entry;
    entry->cacheSlot = chosen;
    admissions.push_back({slot.stamp, chosen});
    if (admissions.size() > 4 * static_cast<size_t>(cacheSlotCount) + 64)
        RebuildAdmissions();
}

void TDBRecList::DropFromCache(TRowEntry* entry) {
    if (entry->cacheSlot == -1)
        return;
    RecListCache[entry->cacheSlot].entry = nullptr;
    ++cacheFreeCount;
    if (entry->cacheSlot < cacheFirstFree)
        cacheFirstFree = entry->cacheSlot;
    entry->cacheSlot = -1;
}
