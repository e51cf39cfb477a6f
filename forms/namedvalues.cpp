/*
 * Keeps name/value texts in a linked chain of nodes that own their texts; Set and Get both rest on
 * Find's walk from the head.
 */
#include "namedvalues.h"

#include "asciitext.h"
#include "heapstr.h"

TNamedValueList::TNamedValueList() : head_(nullptr) {}

TNamedValueList::~TNamedValueList() {
    Clear();
}

TNamedValue* TNamedValueList::Find(const char* name) const {
    for (TListLink* link = head_; link; link = link->Next) {
        auto* node = static_cast<TNamedValue*>(link);
        // A null name is looked up as "", just as Set stores it.
        if (SameNoCase(node->Name, name ? name : ""))
            return node;
    }
    return nullptr;
}

void TNamedValueList::Set(const char* name, const char* value) {
    TNamedValue* node = Find(name);
    if (!node) {
        node = new TNamedValue;
        // Both pointers must hold a text before AssignString replaces what they point to.
        node->Name = EmptyString;
        node->Value = EmptyString;
        AssignString(&node->Name, name ? name : "");
        ListInsertAfter(&head_, nullptr, node);
    }
    AssignString(&node->Value, value ? value : "");
}

const char* TNamedValueList::Get(const char* name) const {
    TNamedValue* node = Find(name);
    return node ? node->Value : EmptyString;
}

void TNamedValueList::Clear() {
    while (head_) {
        auto* node = static_cast<TNamedValue*>(head_);
        // Unlinking first moves head_ on, so the loop never returns to a freed node.
        ListUnlink(&head_, node);
        FreeString(&node->Name);
        FreeString(&node->Value);
        delete node;
    }
}
