/*
 * Keeps two linked lists of programme items and a display text for each. An item enters Current
 * through AddOrder, goes to the end of Scheduled with AddProduct and back to the end of Current
 * with Remove; MoveUp and MoveDown swap it with a neighbour while it is scheduled. The constructor
 * heads both lists with a title item, so data row 0 is the second node, and the row arithmetic
 * relies on that title staying first.
 */
#include "planning/programmelists.h"

#include "fielddialog.h"

namespace report {

namespace {

TProgrammeItem* TitleItem() {
    static const char* const Headings[9] = {"Cust No",      "Order No",     "Order Date",
                                            "Seq No",       "Family Name",  "Family Type",
                                            "Product Size", "Package Size", "Product Code"};
    auto* title = new TProgrammeItem;
    for (int i = 0; i < 9; ++i)
        title->Texts[i] = Headings[i];
    return title;
}

void FreeList(TListLink*& list) {
    while (list) {
        TListLink* next = list->Next;
        // The cast lets delete destroy the nine strings of the whole item, so a list may hold
        // nothing but TProgrammeItem nodes.
        delete static_cast<TProgrammeItem*>(list);
        list = next;
    }
}

long DataRows(TListLink* list) {
    long rows = -1; // the title item is no data row
    for (TListLink* node = list; node; node = node->Next)
        ++rows;
    return rows;
}

} // namespace

TProgrammeLists::TProgrammeLists() {
    ListAppend(&Current, TitleItem());
    ListAppend(&Scheduled, TitleItem());
    RebuildTexts();
}

TProgrammeLists::~TProgrammeLists() {
    FreeList(Current);
    FreeList(Scheduled);
}

// Leaves CurrentText as it was: the new order shows only after RebuildTexts runs.
void TProgrammeLists::AddOrder(TProgrammeItem* item) {
    ListAppend(&Current, item);
}

TProgrammeItem* TProgrammeLists::ItemAt(TListLink** list, long index) {
    // Without this check, -1 would become node 0 and hand out the title item to be moved.
    if (index < 0)
        return nullptr;
    return static_cast<TProgrammeItem*>(ListNodeAt(list, static_cast<int>(index) + 1));
}

bool TProgrammeLists::AddProduct(long index) {
    TProgrammeItem* item = ItemAt(&Current, index);
    if (!item)
        return false;
    ListUnlink(&Current, item);
    item->Next = item->Prev = nullptr;
    ListAppend(&Scheduled, item);
    RebuildTexts();
    return true;
}

bool TProgrammeLists::Remove(long index) {
    TProgrammeItem* item = ItemAt(&Scheduled, index);
    if (!item)
        return false;
    ListUnlink(&Scheduled, item);
    item->Next = item->Prev = nullptr;
    ListAppend(&Current, item);
    RebuildTexts();
    return true;
}

bool TProgrammeLists::MoveUp(long index) {
    // Row 0 is refused too, since only the title stands above it.
    if (index < 1)
        return false;
    TProgrammeItem* item = ItemAt(&Scheduled, index);
    if (!item || !ListSwapNodes(&Scheduled, ItemAt(&Scheduled, index - 1), item))
        return false;
    ScheduledText = ProgrammeListText(Scheduled);
    return true;
}

bool TProgrammeLists::MoveDown(long index) {
    // With three data rows, index 2 gives 3 >= 3 and is refused: the last row has nothing below
    // it.
    if (index < 0 || index + 1 >= DataRows(Scheduled))
        return false;
    if (!ListSwapNodes(&Scheduled, ItemAt(&Scheduled, index), ItemAt(&Scheduled, index + 1)))
        return false;
    ScheduledText = ProgrammeListText(Scheduled);
    return true;
}

void TProgrammeLists::RebuildTexts() {
    CurrentText = ProgrammeListText(Current);
    ScheduledText = ProgrammeListText(Scheduled);
}

std::string ProgrammeListText(TListLink* list) {
    std::string text;
    for (TListLink* node = list; node; node = node->Next) {
        if (node != list)
            text += ';';
        const auto* item = static_cast<const TProgrammeItem*>(node);
        for (int i = 0; i < 9; ++i) {
            if (i)
                text += '\t';
            // A tab or ";" inside a value would split the field's rows and cells: it shows as a blank.
            for (char c : item->Texts[i])
                text += c == '\t' || c == ';' || c == '\n' ? ' ' : c;
        }
    }
    return text;
}

} // namespace report
