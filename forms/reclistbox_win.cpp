/*
 * Feeds an owner-data list view from a record list: the window is told a row count and asks for
 * the text as it paints. Constructing a list box inserts the columns and enters the box in a
 * registry by window; the derived constructors then fetch a first chunk, after running their query
 * where they have one to run. From there on, asking for the last row fetched brings the next
 * chunk, and the larger count is posted back to the window. All boxes share one row text, and a
 * set of live boxes tells code that dispatches messages whether its box still exists.
 */
#include "reclistbox.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "basedlg.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "formoptions.h"
#include "reclist.h"
#include "seams.h"
#include "sqltypenames.h"
#include "windowmanager.h"

namespace {

constexpr int REGISTRY_SIZE = 20;
struct TRegistryEntry {
    HWND window;
    TRecListBox* box;
};
// A null window marks a free slot, so zero initialisation leaves the whole table free.
TRegistryEntry Registry[REGISTRY_SIZE] = {};

// The row text the last RowText call built.
std::string& SharedRowText() {
    // One string serves all list boxes, so a pointer RowText returned for one box is overwritten
    // by a call on another box too.
    static std::string text;
    return text;
}

// List boxes alive now: a message pump between rows may let the owning dialog delete one.
std::set<const TRecListBox*>& LiveBoxes() {
    // Only addresses are compared, so a pointer can be looked up here after its box is deleted,
    // without touching the object.
    static std::set<const TRecListBox*> live;
    return live;
}

// Shows the wait cursor for as long as the object lives and then puts back the cursor it replaced,
// on an early return too. Nested uses unwind correctly, since each restores what it found.
class THourglass {
public:
    THourglass() : previous_(SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)))) {}
    ~THourglass() { SetCursor(previous_); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;

private:
    HCURSOR previous_;
};

// Without LVSICF flags the list view repaints and may scroll, which suits a fresh result; calls
// that merely lengthen the list send the message themselves, with flags.
void SetItemCount(HWND listView, int count) {
    SendMessageA(listView, LVM_SETITEMCOUNT, count, 0);
}

// Where the list's owner shows its count: the count text beside a relationship list of an entity form
// (on the form or on its page), else the list dialog's message line.
HWND StatusControlOf(HWND listView) {
    HWND owner = GetParent(listView);
    const int id = GetDlgCtrlID(listView);
    // A list and its count text lie at the same offset in their id ranges: list IDC_REL_LIST + 3
    // belongs to text IDC_REL_COUNT + 3 under the same parent. The result can be null, so callers
    // test it.
    if (id >= IDC_REL_LIST && id < IDC_REL_LIST + FORM_ID_BLOCK)
        if (HWND count = GetDlgItem(owner, id + (IDC_REL_COUNT - IDC_REL_LIST)))
            return count;
    return GetDlgItem(owner, IDC_MESSAGE_LINE);
}

// Without a relationship the columns come from the same text that RunQuery passes as the query's
// order. ListColumns gives the default columns when that text is empty or begins with "ORDER BY".
const char* ViewColumns(TRelationship* relationship, TEntity* entity) {
    if (relationship)
        return relationship->listcolumns;
    return FindOrderBy(entity->findorder[0] ? entity->findorder : entity->findcolumns);
}

// Seven pixels a character is the width a column gets for its heading's letters; the header's font and
// the padding around its text can take more, and a heading cut to "A..." no longer says what the column
// holds.  A column whose heading does not fit is widened to it, as far as the list view has room to the
// right of its columns, in column order.  Columns of no width stay hidden.
void FitHeadings(HWND listView) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(listView, LVM_GETHEADER, 0, 0));
    const int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    if (columns <= 0)
        return;
    RECT client{};
    GetClientRect(listView, &client);
    // What the columns leave free. It is zero or negative when they already fill the list view,
    // and then the loop below widens nothing.
    int room = client.right - client.left;
    for (int i = 0; i < columns; ++i)
        room -= static_cast<int>(SendMessageA(listView, LVM_GETCOLUMNWIDTH, i, 0));
    HDC dc = GetDC(header);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(header, WM_GETFONT, 0, 0));
    // Text is measured in whatever font the device context holds, so the header's own font has to
    // be selected first.
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    // The header leaves three edges of room on each side of its text.
    const int padding = 6 * GetSystemMetrics(SM_CXEDGE);
    for (int i = 0; i < columns && room > 0; ++i) {
        const int width = static_cast<int>(SendMessageA(listView, LVM_GETCOLUMNWIDTH, i, 0));
        if (width <= 0)
            continue;
        char text[256] = "";
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        SendMessageA(listView, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
        SIZE extent{0, 0};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
        // With room 50, width 40, a heading of 60 pixels and padding 12, the column grows by 60 +
        // 12 - 40 = 32 and leaves 18. A next column lacking 30 then gets just those 18.
        const int wider = std::min(room, static_cast<int>(extent.cx) + padding - width);
        if (wider > 0) {
            SendMessageA(listView, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(width + wider, 0));
            room -= wider;
        }
    }
    // The font belongs to the header, so it is taken out of the device context before that is
    // released.
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(header, dc);
}

} // namespace

// -- TRecListBox ----------------------------------------------------------------------------------------

TRecListBox::TRecListBox(HWND listView, TEntity* entity, const char* columnSpecification,
                         TRelationship* relationship, TDBRecList* recordList)
    : listView_(listView), recordList_(recordList ? recordList : new TDBRecList(entity->name)),
      entity_(entity), columns_(ListColumns(entity, columnSpecification, relationship)) {
    LiveBoxes().insert(this);
    SendMessageA(listView, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);
    // Counts shown columns only, so list-view column numbers have no gaps and match the positions
    // of the tab-separated values in RowText (row, 0).
    int n = 0;
    for (const TListColumn& column : columns_) {
        if (!column.Shown)
            continue;
        // Heading "Name" with width 30 gives 30 characters, 210 pixels; "Id" with width 2 gives
        // 14, raised to 40. A width of 0 stays 0 pixels whatever the heading's length, which hides
        // the column.
        int chars = std::max(static_cast<int>(column.Heading.size()), column.Width);
        LVCOLUMNA lv{};
        lv.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        lv.fmt = LVCFMT_LEFT;
        lv.cx = column.Width == 0 ? 0 : std::max(7 * chars, 40);
        lv.pszText = const_cast<char*>(column.Heading.c_str());
        lv.iSubItem = n;
        SendMessageA(listView, LVM_INSERTCOLUMNA, n++, reinterpret_cast<LPARAM>(&lv));
    }
    // Comes after the last insertion, because it shares out the room that all columns together
    // leave.
    FitHeadings(listView);
    SharedRowText().clear();
    TRecListBoxRegistry::Register(listView, this);
}

// The box leaves the live set and the registry before its record list goes, so neither lookup can
// lead to a box without records. The window itself is not destroyed here.
TRecListBox::~TRecListBox() {
    LiveBoxes().erase(this);
    TRecListBoxRegistry::Unregister(listView_);
    delete recordList_;
}

bool TRecListBox::IsLive(const TRecListBox* box) {
    return box && LiveBoxes().count(box) != 0;
}

// Counts the rows fetched so far, which for a list that fetches in chunks can be fewer than the
// query will give.
int TRecListBox::RowCount() {
    return recordList_->GetRowCount();
}

int TRecListBox::SelectedIndex() {
    return static_cast<int>(SendMessageA(listView_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

TDBRecord* TRecListBox::SelectedRow() {
    int row = SelectedIndex();
    return row < 0 ? nullptr : recordList_->GetRow(row);
}

const char* TRecListBox::RowText(int row, int allFields) {
    // With 32 rows held, asking for row 31 triggers the fetch. The test for row >= 0 matters for
    // an empty list, whose last row would come out as -1.
    if (row >= 0 && row == recordList_->GetRowCount() - 1)
        ExtendOnDemand();
    SharedRowText() = ListRowText(recordList_->GetRow(row), entity_, columns_, allFields != 0);
    return SharedRowText().c_str();
}

std::vector<std::string> TRecListBox::RowValues(int row, int allFields) {
    if (row >= 0 && row == recordList_->GetRowCount() - 1)
        ExtendOnDemand();
    return ListRowValues(recordList_->GetRow(row), entity_, columns_, allFields != 0);
}

void TRecListBox::SetSelectionMark(int row) {
    SendMessageA(listView_, LVM_SETSELECTIONMARK, 0, row);
}

// Record list and list view must drop the same index, or later rows would show their neighbours'
// text. The records go first, so a repaint already finds the shortened list.
void TRecListBox::DeleteRow(int row) {
    recordList_->RemoveRow(row);
    SendMessageA(listView_, LVM_DELETEITEM, row, 0);
}

void TRecListBox::Requery() {
    recordList_->Execute();
    FetchAndCount();
}

HWND TRecListBox::GetWindow() {
    return listView_;
}
TDBRecList* TRecListBox::GetRecList() {
    return recordList_;
}

void TRecListBox::ExtendOnDemand() {}
void TRecListBox::FetchToEnd() {}

void TRecListBox::FetchAndCount() {
    {
        // The inner block ends the hourglass before the list view is given its count. Fetching
        // starts at the number of rows already held, so a partly fetched list is only topped up:
        // with 10 rows held and firstRows_ 32, rows 10 to 31 are requested. A null row ends the
        // loop early.
        THourglass wait;
        for (int n = recordList_->GetRowCount();
             (firstRows_ <= 0 || n < firstRows_) && recordList_->HasMoreRows() && recordList_->GetRow(n);
             n++) {
        }
    }
    SetItemCount(listView_, recordList_->GetRowCount());
}

// -- TPartialRecListBox ---------------------------------------------------------------------------------

TPartialRecListBox::TPartialRecListBox(HWND listView, TEntity* entity, const char* columnSpecification,
                                       TRelationship* relationship, TDBRecList* recordList, int firstChunk,
                                       int nextChunk)
    : TRecListBox(listView, entity, columnSpecification, relationship, recordList), firstChunk_(firstChunk),
      nextChunk_(nextChunk) {
    // The base constructor does not fetch, so setting this here is early enough for the
    // FetchAndCount calls in the derived constructors.
    firstRows_ = firstChunk;
}

void TPartialRecListBox::ExtendOnDemand() {
    // Without this return, each repaint of the last row of a complete list would write the status
    // text again.
    if (!recordList_->HasMoreRows())
        return;
    // Asked while the list view paints: it learns the new count once the paint is over, without
    // scrolling or repainting the rows it shows.
    if (FetchMore())
        PostMessageA(listView_, LVM_SETITEMCOUNT, static_cast<WPARAM>(recordList_->GetRowCount()),
                     LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    // The count the user reads grows with the rows, and says so when the last one has come (which a
    // fetch that finds no further row may be the first to know).
    if (HWND status = StatusControlOf(listView_))
        SetWindowTextA(status, StatusText().c_str());
}

void TPartialRecListBox::FetchToEnd() {
    if (!recordList_->HasMoreRows())
        return;
    // FetchAll dispatches messages, which may delete this box; no member may be used afterwards
    // until IsLive has confirmed it.
    FetchAll();
    if (IsLive(this))
        SendMessageA(listView_, LVM_SETITEMCOUNT, static_cast<WPARAM>(recordList_->GetRowCount()),
                     LVSICF_NOINVALIDATEALL);
}

int TPartialRecListBox::FirstChunk() {
    return firstChunk_;
}
int TPartialRecListBox::NextChunk() {
    return nextChunk_;
}

// Asks for the rows just past those held: with 32 rows and a chunk of 16, rows 32 to 47, stopping
// at the first that does not come. The list view is not told; that is left to the caller.
int TPartialRecListBox::FetchMore() {
    if (!recordList_->HasMoreRows())
        return 0;
    THourglass wait;
    int n = recordList_->GetRowCount(), came = 0;
    for (int i = 0; i < nextChunk_ && recordList_->GetRow(n + i); i++)
        came++;
    return came > 0 ? 1 : 0;
}

int TPartialRecListBox::IsComplete() {
    return recordList_->HasMoreRows() ? 0 : 1;
}

// Returns 1 even when the box was deleted on the way, so the result does not tell a caller whether
// the box may still be used.
int TPartialRecListBox::FetchAll() {
    THourglass wait;
    while (recordList_->HasMoreRows()) {
        // Read anew on each pass and before the messages run: a paint handled below may itself
        // fetch rows, and then row n is simply there already.
        int n = recordList_->GetRowCount();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // A message may have closed the dialog, and the list box with it.
        if (!LiveBoxes().count(this))
            return 1;
        // A further row was expected but none came; leaving here keeps the loop from spinning.
        if (!recordList_->GetRow(n))
            break;
    }
    return 1;
}

std::string TPartialRecListBox::StatusText() {
    return ListStatusText(recordList_->GetRowCount(), recordList_->HasMoreRows() != 0);
}

// -- TViewRecListBox ------------------------------------------------------------------------------------

TViewRecListBox::TViewRecListBox(HWND listView, TRelationship* relationship, TDBRecord* parentRecord,
                                 TDBRecList* recordList)
    : TPartialRecListBox(
          listView, relationship ? relationship->withentity : recordList->GetEntity(),
          ViewColumns(relationship, relationship ? relationship->withentity : recordList->GetEntity()),
          relationship, recordList, 32, 16),
      relationship_(relationship), parentRecord_(parentRecord) {
    // Tests the parameter, because recordList_ is never null: the base makes a list when none is
    // given. A list handed over is taken as already queried. Without a relationship the record
    // list is required, since the entity is taken from it.
    if (!recordList)
        RunQuery();
    FetchAndCount();
}

// Needs both the parent record and the relationship to list related records; a relationship alone
// lists all records of its entity in find order.
void TViewRecListBox::RunQuery() {
    if (parentRecord_ && relationship_) {
        recordList_->SelectRelated(relationship_->name, parentRecord_);
    } else {
        const char* order = entity_->findorder[0] ? entity_->findorder : entity_->findcolumns;
        recordList_->SelectWhere(FindOrderBy(order), "", nullptr);
    }
}

void TViewRecListBox::Requery() {
    // Read before the items are deleted, which loses the selection. The mark returns by index, not
    // by record, and only if the new first chunk reaches it: index 40 is dropped when 32 rows were
    // fetched.
    int selected = SelectedIndex();
    SendMessageA(listView_, LVM_DELETEALLITEMS, 0, 0);
    recordList_->Reset();
    RunQuery();
    FetchAndCount();
    if (selected >= 0 && selected < recordList_->GetRowCount())
        SetSelectionMark(selected);
}

std::string TViewRecListBox::StatusText() {
    // On an entity form (directly, or on a page of one) the list shows the short count.
    HWND owner = GetParent(listView_);
    // When the parent's entity has highestpage 0, the list's parent window is taken as the form
    // itself. Otherwise, also without a parent record, the form is sought one window higher, above
    // the page.
    if (!(parentRecord_ && parentRecord_->GetEntity()->highestpage == 0))
        owner = GetParent(owner);
    TBaseDlg* dialog = WindowManager.FindDialog(owner);
    if (dialog && dialog->GetKind() == DLG_KIND_EDIT)
        return ShortListStatusText(recordList_->GetRowCount(), recordList_->HasMoreRows() != 0);
    return TPartialRecListBox::StatusText();
}

// -- TLookupRecListBox ----------------------------------------------------------------------------------

TLookupRecListBox::TLookupRecListBox(HWND listView, TRelationship* relationship, TDBRecord* record)
    : TPartialRecListBox(listView, relationship->withentity, relationship->listcolumns, relationship, nullptr,
                         relationship->lookuptype % 10 == 0 ? 16 : 32,
                         relationship->lookuptype % 10 == 0 ? 8 : 16),
      relationship_(relationship), record_(record) {
    // Called from the constructor, this uses BuildWhere of this class even if a derived class
    // overrides it. The chunks were chosen by the last digit of lookuptype: 10 or 20 gives 16 and
    // 8 rows, 11 gives 32 and 16.
    RunQuery();
    FetchAndCount();
}

std::string TLookupRecListBox::BuildWhere() {
    return LookupWhereClause(record_, relationship_);
}

void TLookupRecListBox::RunQuery() {
    std::string clause = BuildWhere();
    recordList_->SelectWhere(clause.c_str(), relationship_->whereclause, record_);
}

void TLookupRecListBox::Requery() {
    int selected = SelectedIndex();
    SendMessageA(listView_, LVM_DELETEALLITEMS, 0, 0);
    recordList_->Reset();
    // Builds the clause again from the values record_ holds now, so the candidates follow a
    // changed key.
    RunQuery();
    FetchAndCount();
    if (selected >= 0 && selected < recordList_->GetRowCount())
        SetSelectionMark(selected);
}

// -- TFindRecListBox ------------------------------------------------------------------------------------

TFindRecListBox::TFindRecListBox(HWND listView, TDBRecord* example, TDBRecList* recordList)
    : TPartialRecListBox(listView, example->GetEntity(),
                         (recordList ? recordList->GetEntity() : example->GetEntity())->findcolumns, nullptr,
                         recordList, 32, 16),
      example_(example) {
    // The rows the find already fetched are kept; only those missing from the first chunk are
    // added.
    FetchAndCount();
}

void TFindRecListBox::Requery() {
    int selected = SelectedIndex();
    SendMessageA(listView_, LVM_DELETEALLITEMS, 0, 0);
    recordList_->Reset();
    const char* order = entity_->findorder[0] ? entity_->findorder : OrderByList(entity_->findcolumns);
    // If the query fails, nothing is fetched and a count of 0 keeps the list view from asking for
    // rows.
    if (recordList_->SelectByExample(order, example_))
        FetchAndCount();
    else
        SetItemCount(listView_, 0);
    if (selected >= 0 && selected < recordList_->GetRowCount())
        SetSelectionMark(selected);
}

// -- Registry -------------------------------------------------------------------------------------------

void TRecListBoxRegistry::Register(HWND window, TRecListBox* box) {
    // Does not look for an earlier entry of the same window: that one must be unregistered first,
    // as Find returns the first match.
    for (TRegistryEntry& entry : Registry) {
        if (!entry.window) {
            entry = {window, box};
            return;
        }
    }
    AppMessageBox(nullptr, "Cannot register any more RecListBoxes!", "Registration",
                  AppBoxOk | AppBoxIconWarning);
}

// A window that is not in the table is ignored, which covers a box that found the table full.
void TRecListBoxRegistry::Unregister(HWND window) {
    for (TRegistryEntry& entry : Registry) {
        if (entry.window && entry.window == window) {
            entry = {};
            return;
        }
    }
}

TRecListBox* TRecListBoxRegistry::Find(HWND window) {
    if (!window)
        return nullptr;
    for (const TRegistryEntry& entry : Registry)
        if (entry.window == window)
            return entry.box;
    return nullptr;
}

// Goes through RowText, so it can fetch further rows and overwrites the shared text.
const char* ListRowTextByWindow(HWND window, int row) {
    TRecListBox* box = TRecListBoxRegistry::Find(window);
    return box ? box->RowText(row, 0) : "?";
}
