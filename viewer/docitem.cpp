#include "docitem.h"

#include "docstyle.h"

void TDocItem::Init() {
    name_.clear();
    kind_ = DocKindPlain;
    parent_ = nullptr;
}

TDocItem* TDocItem::GetRoot() {
    // Walked in a loop: a deep tree does not recurse.
    TDocItem* item = this;
    while (item->parent_)
        item = item->parent_;
    return item;
}

TDocStyle* TDocItem::GetStyle() {
    TDocStyleTable* table = GetRoot()->StyleTable();
    return table ? table->GetStyle(name_.c_str()) : nullptr;
}

void TDocPage::Init(const char* newTitle) {
    kind_ = DocKindPage;
    title = newTitle ? newTitle : "";
    breakBefore = footerAfter = landscape = 0;
}

TDocItem* TDocPage::Add(TDocList<TDocItem*>& list, TDocItem* item) {
    if (item)
        item->SetParent(this);
    list.PushBack(item);
    return list.Tail()->Value();
}

void TDocPage::DeleteItems() {
    // Entries are nulled as their elements go, so a second call (the destructor after an explicit one)
    // frees nothing twice.
    for (TDocList<TDocItem*>* list : {&header, &body, &footer})
        list->Each([](TDocItem*& item) {
            delete item;
            item = nullptr;
        });
}
