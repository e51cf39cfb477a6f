// The nodes of a report document: the common base of every element and the page with its header, body
// and footer lists.  The document sits at the root; an element finds its text style in the document's
// style table under its own name.
#pragma once

#include <string>

#include "doclist.h"

class TDocStyle;
class TDocStyleTable;

// Item kinds: how the page flow and the viewer tell elements apart.
enum : int {
    DocKindPlain = 0, // plain item, table column record
    DocKindText = 1,
    DocKindTable = 2,
    DocKindRow = 3,
    DocKindCell = 4,
    DocKindPage = 5,
    DocKindDocument = 6,
};

class TDocItem {
public:
    TDocItem() { Init(); }
    TDocItem(const TDocItem&) = delete;
    TDocItem& operator=(const TDocItem&) = delete;
    virtual ~TDocItem() = default;

    void Init();
    virtual TDocItem* GetRoot();
    // The style of this item's name in the root document's style table; null while the item is not
    // under a document.
    virtual TDocStyle* GetStyle();
    virtual std::string GetName() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    virtual void SetParent(TDocItem* parent) { parent_ = parent; }
    virtual TDocItem* GetParent() const { return parent_; }

    int Kind() const { return kind_; }

protected:
    // The style table of a root item; only the document has one.
    virtual TDocStyleTable* StyleTable() { return nullptr; }
    int kind_ = DocKindPlain;

private:
    std::string name_;
    TDocItem* parent_ = nullptr;
};

class TDocPage : public TDocItem {
public:
    explicit TDocPage(const char* title = "") { Init(title); }
    ~TDocPage() override { DeleteItems(); }

    void Init(const char* title);
    // Each makes the page the item's parent, appends it and returns it.
    TDocItem* AddBody(TDocItem* item) { return Add(body, item); }
    TDocItem* AddHeader(TDocItem* item) { return Add(header, item); }
    TDocItem* AddFooter(TDocItem* item) { return Add(footer, item); }
    // True while this page is not `page`: the paged layout walks the page list with it to find a page.
    virtual bool Differs(const TDocPage* page) const { return this != page; }
    // Deletes the elements of the header, body and footer lists (nulls skipped) and leaves the lists'
    // entries in place; the destructor calls it.
    void DeleteItems();

    std::string title;
    int breakBefore = 0; // start a new sheet before this page's body (not for the first page)
    int footerAfter = 0; // lay the footer out after this page even when it is not the last
    int landscape = 0;   // read on the first page: 1 prints the whole document landscape
    TDocList<TDocItem*> body;
    TDocList<TDocItem*> header;
    TDocList<TDocItem*> footer;

private:
    TDocItem* Add(TDocList<TDocItem*>& list, TDocItem* item);
};
