// Record list views: a Windows list view in report and owner-data mode over one record list (reclist.h).
// The list view knows only the number of rows; the dialog that owns it answers its requests for cell text
// with RowText of the item.  TPartialRecListBox fetches in chunks and says how far it got; the three query
// kinds list all or related records (view), the candidates of a lookup, or the result of a find.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "reclistcolumns.h"

class TDBRecList;
class TDBRecord;
struct TEntity;
struct TRelationship;

class TRecListBox {
public:
    // Builds the columns, registers the list view, and takes `recordList` (owned from now on) or makes a
    // record list of the entity.
    TRecListBox(HWND listView, TEntity* entity, const char* columnSpecification, TRelationship* relationship,
                TDBRecList* recordList);
    virtual ~TRecListBox();
    TRecListBox(const TRecListBox&) = delete;
    TRecListBox& operator=(const TRecListBox&) = delete;

    virtual int RowCount();
    // The selected row's index, or -1.
    virtual int SelectedIndex();
    // The selected row's record, or null.
    virtual TDBRecord* SelectedRow();
    // The row's display text, columns separated by tabs ("?" for a row that does not exist).  The text is
    // shared: the next call overwrites it.  Asking for the last row fetched so far brings the next rows of
    // a list that fetches on demand (ExtendOnDemand).
    virtual const char* RowText(int row, int allFields);
    // The row's values one by one (none for a row that does not exist), fetched as RowText fetches.
    std::vector<std::string> RowValues(int row, int allFields);
    virtual void SetSelectionMark(int row);
    virtual void DeleteRow(int row);
    virtual void Requery();
    virtual HWND GetWindow();
    virtual TDBRecList* GetRecList();
    // The list view asked for the text of its last row: a list that fetches on demand brings its next
    // rows and tells the list view how many it holds now.  Nothing for a list that holds every row.
    virtual void ExtendOnDemand();
    // The user asked for the last row (End): a list that fetches on demand brings every row still waiting
    // and gives the list view the whole count, so that the list view's own End lands on the last row.
    virtual void FetchToEnd();
    // Whether the list box still exists: a message pump may let its dialog delete it meanwhile.
    static bool IsLive(const TRecListBox* box);

    const std::vector<TListColumn>& Columns() const { return columns_; }

protected:
    // Fetches the rows a query shows at once (every row still waiting, or the first chunk of a list that
    // fetches on demand; hourglass shown) and gives the list view the row count.
    void FetchAndCount();

    HWND listView_;
    int firstRows_ = 0; // rows a query fetches at once; 0: every row
    TDBRecList* recordList_;
    TEntity* entity_;
    std::vector<TListColumn> columns_;
};

// A list that fetches in chunks: a query brings the first chunk at once, and the rest comes a chunk at a
// time as the list view shows its last row (or as a form's navigation or FetchAll asks), so that a large
// table opens without reading it all.
class TPartialRecListBox : public TRecListBox {
public:
    TPartialRecListBox(HWND listView, TEntity* entity, const char* columnSpecification,
                       TRelationship* relationship, TDBRecList* recordList, int firstChunk, int nextChunk);
    virtual int FirstChunk();
    virtual int NextChunk();
    // Up to the next chunk of further rows; 1 when at least one came.
    virtual int FetchMore();
    virtual int IsComplete();
    // Every remaining row, dispatching waiting window messages between rows; 1.
    virtual int FetchAll();
    virtual std::string StatusText();
    void ExtendOnDemand() override;
    void FetchToEnd() override;

protected:
    int firstChunk_, nextChunk_;
};

class TViewRecListBox : public TPartialRecListBox {
public:
    TViewRecListBox(HWND listView, TRelationship* relationship, TDBRecord* parentRecord,
                    TDBRecList* recordList);
    void Requery() override;
    std::string StatusText() override;
    virtual TRelationship* GetRelationship() { return relationship_; }
    virtual TDBRecord* GetParentRecord() { return parentRecord_; }

private:
    void RunQuery();
    TRelationship* relationship_;
    TDBRecord* parentRecord_;
};

class TLookupRecListBox : public TPartialRecListBox {
public:
    TLookupRecListBox(HWND listView, TRelationship* relationship, TDBRecord* record);
    void Requery() override;
    virtual TRelationship* GetRelationship() { return relationship_; }
    virtual TDBRecord* GetRecord() { return record_; }
    virtual std::string BuildWhere();

private:
    void RunQuery();
    TRelationship* relationship_;
    TDBRecord* record_;
};

class TFindRecListBox : public TPartialRecListBox {
public:
    // The find dialog hands over the record list of the find it shows: no query runs here.
    TFindRecListBox(HWND listView, TDBRecord* example, TDBRecList* recordList);
    void Requery() override;
    virtual TDBRecord* GetRecord() { return example_; }

private:
    TDBRecord* example_;
};

// The list boxes of the open list views, by window (20 entries).
namespace TRecListBoxRegistry {
// Records the list box; a full table shows "Cannot register any more RecListBoxes!" and the list box
// works on unregistered.
void Register(HWND window, TRecListBox* box);
void Unregister(HWND window);
TRecListBox* Find(HWND window);
} // namespace TRecListBoxRegistry

// RowText (row, 0) of the list box registered for the window, or "?".
const char* ListRowTextByWindow(HWND window, int row);
