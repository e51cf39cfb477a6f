/*
 * Accumulates stock quantities and maps package sizes to report columns. TStockTotals keeps fixed
 * quantities beside a column array whose length must be set before Add can fill it. TItemList owns
 * a doubly linked chain of nodes, and TItemListCursor walks that chain without owning anything, so
 * clearing the list invalidates its cursors. PackageColumn uses such a walk to turn a size into an
 * index, counted from 0 in list order.
 */
#include "stocktotals.h"

TStockTotals::TStockTotals() {
    // ColumnCount is still 0 here, so ZeroColumns never touches the null Columns.
    Clear();
}

TStockTotals::~TStockTotals() = default;

void TStockTotals::Clear() {
    Produced = Allocated = Returned = OnHold = Adjusted = ProductionCost = RawMaterialCost = Reused = 0;
    ZeroColumns();
}

void TStockTotals::Add(const TStockTotals& other) {
    Produced += other.Produced;
    Allocated += other.Allocated;
    Returned += other.Returned;
    OnHold += other.OnHold;
    Adjusted += other.Adjusted;
    // The target is not resized: with 3 columns here and 5 in the other, its last two are left
    // out.
    for (int i = 0; i < ColumnCount && i < other.ColumnCount; ++i)
        Columns[i] += other.Columns[i];
    ProductionCost += other.ProductionCost;
    RawMaterialCost += other.RawMaterialCost;
    Reused += other.Reused;
}

void TStockTotals::SetColumnCount(int n) {
    // The old array and its values are dropped; zero or a negative n leaves no array.
    Columns.reset(n > 0 ? new double[n] : nullptr);
    ColumnCount = n > 0 ? n : 0;
    // new double[n] leaves the values uninitialized, and the loop needs the new ColumnCount, so
    // this comes last.
    ZeroColumns();
}

void TStockTotals::ZeroColumns() {
    for (int i = 0; i < ColumnCount; ++i)
        Columns[i] = 0;
}

double TStockTotals::Balance() const {
    // For example, 100 produced, 30 allocated, 5 returned, 2 adjusted and 4 re-used give 63.
    return Produced - Allocated - Returned + Adjusted - Reused;
}

TItemListNode::TItemListNode(int value) : value_(value) {}

TItemListNode::~TItemListNode() {
    ReleaseChain();
}

void TItemListNode::SetOwnsChain(bool owns) {
    ownsChain_ = owns;
}

int* TItemListNode::ValuePtr() {
    return &value_;
}

void TItemListNode::SetValue(int value) {
    value_ = value;
}

void TItemListNode::SetNext(TItemListNode* node) {
    next_ = node;
}

TItemListNode* TItemListNode::GetNext() const {
    return next_;
}

void TItemListNode::SetPrevious(TItemListNode* node) {
    previous_ = node;
}

TItemListNode* TItemListNode::GetPrevious() const {
    return previous_;
}

void TItemListNode::Reset() {
    next_ = previous_ = nullptr;
    ownsChain_ = false;
}

void TItemListNode::ReleaseChain() {
    if (!ownsChain_)
        return;
    // Iteratively, so that a long list never deletes itself by recursion.
    TItemListNode* node = next_;
    while (node) {
        // Read before the delete, as the node's link is gone afterwards.
        TItemListNode* following = node->next_;
        // With the flag off, the node's destructor returns at once from its own ReleaseChain.
        node->ownsChain_ = false;
        delete node;
        node = following;
    }
    next_ = nullptr;
    ownsChain_ = false;
}

TItemListCursor::TItemListCursor(TItemListNode* node)
    : next_(node ? node->GetNext() : nullptr), current_(node), previous_(node ? node->GetPrevious() : nullptr) {}

TItemListCursor::TItemListCursor(TItemListNode* previous, TItemListNode* current, TItemListNode* next)
    : next_(next), current_(current), previous_(previous) {}

void TItemListCursor::StepForward() {
    previous_ = current_;
    current_ = next_;
    // Stepping off the tail keeps it in previous_, so one StepBack returns to it; a second
    // StepForward loses it.
    next_ = current_ ? current_->GetNext() : nullptr;
}

void TItemListCursor::StepBack() {
    next_ = current_;
    current_ = previous_;
    previous_ = current_ ? current_->GetPrevious() : nullptr;
}

int* TItemListCursor::Value() const {
    return current_ ? current_->ValuePtr() : nullptr;
}

bool TItemListCursor::operator!=(const TItemListCursor& other) const {
    // Neighbours count too: cursors on the same node differ if a node was linked beside it between
    // their creation.
    return next_ != other.next_ || current_ != other.current_ || previous_ != other.previous_;
}

bool TItemListCursor::operator==(const TItemListCursor& other) const {
    return !(*this != other);
}

TItemListCursor TItemListCursor::operator=(const TItemListCursor& other) {
    Set(other.previous_, other.current_, other.next_);
    return *this;
}

void TItemListCursor::Set(TItemListNode* previous, TItemListNode* current, TItemListNode* next) {
    previous_ = previous;
    current_ = current;
    next_ = next;
}

TItemList::~TItemList() {
    Clear();
}

void TItemList::InsertAtHead(int value) {
    TItemListNode* node = new TItemListNode(value);
    node->SetNext(head_);
    if (head_)
        head_->SetPrevious(node);
    else
        tail_ = node;
    head_ = node;
    ++count_;
}

void TItemList::Append(int value) {
    TItemListNode* node = new TItemListNode(value);
    node->SetPrevious(tail_);
    if (tail_)
        tail_->SetNext(node);
    else
        head_ = node;
    tail_ = node;
    ++count_;
}

TItemListCursor TItemList::CursorAtHead() const {
    return TItemListCursor(head_);
}

TItemListCursor TItemList::CursorBeforeHead() const {
    return TItemListCursor(nullptr, nullptr, head_);
}

TItemListCursor TItemList::CursorAfterTail() const {
    return TItemListCursor(tail_, nullptr, nullptr);
}

TItemListCursor TItemList::CursorAtTail() const {
    return TItemListCursor(tail_);
}

bool TItemList::IsEmpty() const {
    return head_ == nullptr;
}

void TItemList::Clear() {
    if (head_) {
        // Only the head is flagged; its destructor then frees the rest of the chain.
        head_->SetOwnsChain(true);
        delete head_;
    }
    head_ = tail_ = nullptr;
    count_ = 0;
}

int TItemList::Count() const {
    return count_;
}

namespace report {

int PackageColumn(const TItemList& sizes, int packageSize) {
    if (packageSize == 0)
        return -1;
    int index = 0;
    // Sizes 10, 25, 50 give index 1 for 25; a duplicate size yields its first index.
    for (TItemListCursor cursor = sizes.CursorAtHead(); cursor.Value(); cursor.StepForward(), ++index)
        if (*cursor.Value() == packageSize)
            return index;
    return -1;
}

double PackageQuantity(double balance, int packageSize, bool feedForm) {
    // A balance of 500 in size 25 gives 20; the size check also prevents division by zero.
    return feedForm && packageSize > 0 ? balance / packageSize : balance;
}

}  // namespace report
