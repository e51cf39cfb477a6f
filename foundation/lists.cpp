/*
 * Adds and removes records by rewriting the links they carry, so no record is allocated or copied.
 * Finding the tail means walking from the head, which makes an append slower as the list grows.
 */
#include "lists.h"

#include "asciitext.h"
namespace {

void LinkAfter(TListLink* after, TListLink* record) {
    // The record takes over `after->Next` before that pointer is overwritten; otherwise the rest
    // of the list would be lost.
    record->Prev = after;
    record->Next = after->Next;
    if (after->Next)
        after->Next->Prev = record;
    after->Next = record;
}

} // namespace

int ListInsertAfter(TListLink** list, TListLink* after, TListLink* record) {
    if (!list || !record)
        return 0;
    // Old neighbours are not told, so a record still in a list must be unlinked first.
    record->Next = record->Prev = nullptr;
    if (after) {
        LinkAfter(after, record);
        return 1;
    }
    if (!*list) {
        *list = record;
        return 1;
    }
    TListLink* last = *list;
    while (last->Next)
        last = last->Next;
    LinkAfter(last, record);
    return 1;
}

int ListAppend(TListLink** list, TListLink* record) {
    return ListInsertAfter(list, nullptr, record);
}

int ListInsertSorted(TListLink** list, TNamedListLink* record) {
    if (!list || !record)
        return 0;
    record->Next = record->Prev = nullptr;
    if (!*list) {
        *list = record;
        return 1;
    }
    TListLink* current = *list;
    while (current->Next)
        current = current->Next;
    // Searches backward from the tail: adding "b" to "A", "C" passes "C" and stops at "A".
    while (CompareNoCase(static_cast<TNamedListLink*>(current)->Name, record->Name) > 0 && current->Prev)
        current = current->Prev;
    if (CompareNoCase(static_cast<TNamedListLink*>(current)->Name, record->Name) <= 0) {
        LinkAfter(current, record);
    } else {
        // Only the head can still be greater here, so the record becomes the new head.
        record->Next = current;
        current->Prev = record;
        *list = record;
    }
    return 1;
}

int ListUnlink(TListLink** list, TListLink* record) {
    if (!list || !*list || !record)
        return 0;
    if (record->Prev)
        record->Prev->Next = record->Next;
    if (record->Next)
        record->Next->Prev = record->Prev;
    if (*list == record)
        *list = record->Next;
    return 1;
}
