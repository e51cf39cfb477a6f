// An intrusive doubly linked list: a record joins it by beginning with the two link fields.  A list is
// a pointer to its first record (null when empty); there is no tail pointer and no count.
#pragma once

struct TListLink {
    TListLink* Next = nullptr; // null at the tail
    TListLink* Prev = nullptr; // null at the head
};

// A record of a list kept in name order: the name follows the two links.
struct TNamedListLink : TListLink {
    char* Name = nullptr;
};

// Links `record` after `after`, or at the tail when `after` is null.  1; 0 when the record is missing.
int ListInsertAfter(TListLink** list, TListLink* after, TListLink* record);
int ListAppend(TListLink** list, TListLink* record);
// Links `record` after the last record whose name is not greater (without regard to case), so equal
// names keep their order of insertion.  Every record of the list must be a TNamedListLink.
int ListInsertSorted(TListLink** list, TNamedListLink* record);
// Takes `record` out of the list; its own links are left as they were and nothing is freed.  1; 0 when
// the record is missing or the list is empty.
int ListUnlink(TListLink** list, TListLink* record);
