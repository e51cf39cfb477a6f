// The quantities of the finished product stock on hand report: TStockTotals holds those of one run, of a
// product group or of the whole report, with one value per package-size column; TItemList is the list
// of package sizes (the columns, in order), walked with a TItemListCursor.
#pragma once

#include <memory>

// The design names these classes: they stay global.
class TStockTotals {
public:
    TStockTotals();
    virtual ~TStockTotals();
    // The eight quantities to 0, then ZeroColumns.
    virtual void Clear();
    // Adds the other's quantities, and its column values for every index both have.
    virtual void Add(const TStockTotals& other);
    // A new array of n column values, all 0.
    virtual void SetColumnCount(int n);
    virtual void ZeroColumns();
    // Produced less allocated, returned and re-used, plus adjusted; on hold is not part of it.
    virtual double Balance() const;

    std::unique_ptr<double[]> Columns;
    int ColumnCount = 0;
    double Produced = 0;     // q0 (or transferred, in the warehouse form)
    double Allocated = 0;    // q1
    double Returned = 0;     // q2
    double OnHold = 0;       // q3
    double Adjusted = 0;     // q4
    double ProductionCost = 0;   // q5
    double RawMaterialCost = 0;  // q6
    double Reused = 0;       // q7
};

class TItemListNode {
public:
    explicit TItemListNode(int value);
    // Releases the nodes after it when it owns them.
    virtual ~TItemListNode();
    virtual void SetOwnsChain(bool owns);
    virtual int* ValuePtr();
    virtual void SetValue(int value);
    virtual void SetNext(TItemListNode* node);
    virtual TItemListNode* GetNext() const;
    virtual void SetPrevious(TItemListNode* node);
    virtual TItemListNode* GetPrevious() const;
    // Next and previous empty, the chain not owned.
    virtual void Reset();
    // When the chain is owned: deletes every following node, each deleting only itself.
    virtual void ReleaseChain();

private:
    TItemListNode* next_ = nullptr;
    TItemListNode* previous_ = nullptr;
    bool ownsChain_ = false;
    int value_;
};

class TItemListCursor {
public:
    TItemListCursor() = default;
    explicit TItemListCursor(TItemListNode* node);
    TItemListCursor(TItemListNode* previous, TItemListNode* current, TItemListNode* next);
    TItemListCursor(const TItemListCursor& other) = default;
    virtual ~TItemListCursor() = default;
    virtual void StepForward();
    virtual void StepBack();
    // The current node's value, null when the cursor stands on no node.
    virtual int* Value() const;
    virtual bool operator!=(const TItemListCursor& other) const;
    virtual bool operator==(const TItemListCursor& other) const;
    virtual TItemListCursor operator=(const TItemListCursor& other);
    virtual void Set(TItemListNode* previous, TItemListNode* current, TItemListNode* next);

private:
    TItemListNode* next_ = nullptr;
    TItemListNode* current_ = nullptr;
    TItemListNode* previous_ = nullptr;
};

class TItemList {
public:
    TItemList() = default;
    virtual ~TItemList();
    TItemList(const TItemList&) = delete;
    TItemList& operator=(const TItemList&) = delete;
    virtual void InsertAtHead(int value);
    virtual void Append(int value);
    virtual TItemListCursor CursorAtHead() const;
    // Before the head: no current node, the head next.
    virtual TItemListCursor CursorBeforeHead() const;
    // After the tail: the tail previous, no current node.
    virtual TItemListCursor CursorAfterTail() const;
    virtual TItemListCursor CursorAtTail() const;
    virtual bool IsEmpty() const;
    virtual void Clear();
    virtual int Count() const;

private:
    TItemListNode* head_ = nullptr;
    TItemListNode* tail_ = nullptr;
    int count_ = 0;
};

namespace report {

// The index of the package size's column in the list; -1 for a size that has none, and for size 0,
// which no column shows.
int PackageColumn(const TItemList& sizes, int packageSize);
// What a run shows under its package-size column: its balance, counted in packages in the feed form.
double PackageQuantity(double balance, int packageSize, bool feedForm);

}  // namespace report
