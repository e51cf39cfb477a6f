// First: on Windows it brings windows.h, whose macros must rename every later use alike.
#include "forms_db_fixture.h"
#include "model_db_fixture.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "datamodel.h"
#include "dbrecord.h"
#include "editdlg.h"
#include "formgen.h"
#include "forms_gui_setup.h"
#include "formsglobals.h"
#include "reclist.h"
#include "reclistbox.h"
#include "seam_recorders.h"
#include "windowmanager.h"

namespace {

// ORDERS.CUSTOMER holds a CUSTOMER.CODE value without declaring a foreign key; the tests still
// look up a relationship in each direction between the two tables.
const char* const Tables[] = {
    "CREATE TABLE CUSTOMER (CODE VARCHAR(10) NOT NULL PRIMARY KEY, NAME VARCHAR(30))",
    "CREATE TABLE ORDERS (ORDER_NO INTEGER NOT NULL PRIMARY KEY, CUSTOMER VARCHAR(10), PAID SMALLINT)",
};

// Fills a database with known rows and supplies a hidden host window with list views on it. The
// row counts and texts expected in the tests follow from the rows inserted here.
class ListViews : public FormsDbTest {
protected:
    void SetUp() override {
        FormsDbTest::SetUp();
        // A skip or a fatal failure in the base ends just the base's own SetUp, so it has to be
        // asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        StartFormsDb("lists", Tables);
        if (HasFatalFailure())
            return;
        for (int n = 1; n <= 57; n++) {
            char code[16];
            // The leading zero makes text order equal number order: C05 stands at index 4, C57 at
            // index 56, and the prefix C1 matches C10 to C19 but not C01.
            std::snprintf(code, sizeof code, "C%02d", n);
            Exec(std::string("INSERT INTO CUSTOMER VALUES ('") + code + "', 'Name " + code + "')");
        }
        // The doubled quote stores O'Brien, which sorts after the C codes and so becomes row 57,
        // the last of 58.
        Exec("INSERT INTO CUSTOMER VALUES ('O''Brien', 'Quote')");
        // PAID becomes 1, 0, 1 for orders 1 to 3, which the lists show as Y, N, Y.
        for (int n = 1; n <= 3; n++)
            Exec("INSERT INTO ORDERS VALUES (" + std::to_string(n) + ", 'C07', " + std::to_string(n % 2) +
                 ")");
        // The list views are child windows and need a parent; this one is never made visible.
        host_ = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, AppInstance,
                                nullptr);
    }
    void TearDown() override {
        // The boxes go first, while the list views they were built on still exist.
        boxes_.clear();
        // Destroying a parent destroys its children too, so the lists go before the host; the
        // other way round these handles would be stale.
        for (HWND window : windows_)
            DestroyWindow(window);
        if (host_)
            DestroyWindow(host_);
        WindowManager.Clear();
        FreeFormTemplates();
        ModelDbTest::TearDown();
    }
    HWND NewListView(HWND parent = nullptr) {
        // With LVS_OWNERDATA the control keeps an item count but no texts, and asks for a row's
        // text when it needs it.
        HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT | LVS_OWNERDATA, 0, 0, 300,
                                    200, parent ? parent : host_, nullptr, AppInstance, nullptr);
        windows_.push_back(list);
        return list;
    }
    // Asks the control, not the box: the two counts are kept apart and the tests compare them.
    static int ItemCount(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }
    static int ColumnCount(HWND list) {
        return static_cast<int>(SendMessageA(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)),
                                             HDM_GETITEMCOUNT, 0, 0));
    }
    HWND host_ = nullptr;
    // Windows for TearDown to destroy; a test that destroys one itself must take it out again.
    std::vector<HWND> windows_;
    // Owns the boxes, so the plain pointers in the tests are valid as long as their entry stays
    // here.
    std::vector<std::unique_ptr<TRecListBox>> boxes_;
};

} // namespace

TEST_P(ListViews, AViewListShowsItsFirstRowsAtOnceAndTheRestOnDemand) {
    HWND list = NewListView();
    auto* box = new TViewRecListBox(list, nullptr, nullptr, new TDBRecList("CUSTOMER"));
    boxes_.emplace_back(box);
    // The record list was handed over without a query: the box ran none, so it lists nothing yet.
    EXPECT_EQ(box->RowCount(), 0);
    box->Requery();
    // The first chunk at once; the list view asking for its last row brings the next chunk.
    EXPECT_EQ(box->RowCount(), 32);
    EXPECT_EQ(ItemCount(list), 32);
    EXPECT_EQ(box->StatusText(), "32 records found, more to come");
    EXPECT_STREQ(box->RowText(30, 0), "C31\tName C31");
    // Row 30 is not the last of the 32 rows fetched, so reading it brought nothing. Row 31 is the
    // last, and reading it adds 16: 32 + 16 = 48.
    EXPECT_EQ(box->RowCount(), 32);
    EXPECT_STREQ(box->RowText(31, 0), "C32\tName C32");
    EXPECT_EQ(box->RowCount(), 48);
    // The control's count is compared after the waiting messages have been handled.
    PumpWaiting();
    EXPECT_EQ(ItemCount(list), 48);
    box->FetchAll();
    EXPECT_EQ(box->RowCount(), 58);
    EXPECT_EQ(box->StatusText(), "58 records found, search complete");
    EXPECT_STREQ(box->RowText(57, 0), "O'Brien\tQuote");
    // The caller of FetchAll gives the list view the count.
    SendMessageA(list, LVM_SETITEMCOUNT, 58, 0);
    EXPECT_EQ(ColumnCount(list), 2);
    EXPECT_STREQ(box->RowText(0, 0), "C01\tName C01");
    // An index beyond the last row gives a question mark, as does a window without a box below.
    EXPECT_STREQ(box->RowText(99, 0), "?");
    EXPECT_EQ(TRecListBoxRegistry::Find(list), box);
    EXPECT_STREQ(ListRowTextByWindow(list, 56), "C57\tName C57");
    EXPECT_STREQ(ListRowTextByWindow(host_, 0), "?");
    // A selected row survives a requery.
    LVITEMA item{};
    // The control changes just the state bits named in the mask; the row index travels in the
    // message's first parameter.
    item.stateMask = item.state = LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMSTATE, 4, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(box->SelectedIndex(), 4);
    EXPECT_STREQ(box->SelectedRow()->GetValue("CODE"), "C05");
    // Deleting takes the row out of the box and lowers the control's count as well, with no
    // messages pumped in between.
    box->DeleteRow(4);
    EXPECT_EQ(box->RowCount(), 57);
    EXPECT_EQ(ItemCount(list), 57);
}

TEST_P(ListViews, RelatedRowsOnAnEntityFormShowTheShortCount) {
    ScriptedMessageBoxes quiet;
    ASSERT_EQ(GenerateFormTemplates(), 0);
    TDBRecord* customer = new TDBRecord("CUSTOMER");
    customer->SetValue("CODE", "C07");
    HWND form = WindowManager.OpenEntityForm(CreateEditDlg(customer, 1), MainWindow, 0);
    ASSERT_TRUE(form);
    // Listed at once, so that a failing ASSERT below still leaves the form to TearDown.
    windows_.push_back(form);
    HWND list = GetDlgItem(form, 14000);
    ASSERT_TRUE(list);
    // The form made the list view of its relationship.
    auto* box = dynamic_cast<TViewRecListBox*>(
        dynamic_cast<TEditDlg*>(WindowManager.FindDialog(form))->RelationList(0));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetRelationship(), DataModel.FindEntity("CUSTOMER")->FindRelationship("ORDERS"));
    // The three orders all carry C07, the key of the form's customer.
    EXPECT_EQ(box->RowCount(), 3);
    EXPECT_EQ(box->StatusText(), "(3)");
    // The default columns leave out the customer, which the form shows already.
    EXPECT_EQ(ColumnCount(list), 2);
    EXPECT_STREQ(box->RowText(0, 0), "1\tY");
    EXPECT_STREQ(box->RowText(1, 0), "2\tN");
    DestroyWindow(form);
    windows_.pop_back();
}

TEST_P(ListViews, ALookupListsTheCandidatesOfTheTypedKey) {
    TDBRecord order("ORDERS");
    TRelationship* customer = DataModel.FindEntity("ORDERS")->FindRelationship("CUSTOMER");
    // C1 finds the ten codes C10 to C19, and O'B shows that a quote in the typed key does not
    // break the query. An empty key sets no condition, so the count is the first chunk, 16 of the
    // 58 rows.
    struct Row {
        const char* typed;
        int rows;
        const char* first;
    } rows[] = {{"C1", 10, "C10\tName C10"}, {"O'B", 1, "O'Brien\tQuote"}, {"", 16, "C01\tName C01"}};
    for (const Row& row : rows) {
        // The key must be in the record before the box is built: the lookup box has its rows right
        // after construction, without a Requery.
        order.SetValue("CUSTOMER", row.typed);
        HWND list = NewListView();
        auto* box = new TLookupRecListBox(list, customer, &order);
        boxes_.emplace_back(box);
        EXPECT_EQ(box->RowCount(), row.rows) << row.typed;
        EXPECT_STREQ(box->RowText(0, 0), row.first) << row.typed;
        EXPECT_EQ(box->FirstChunk(), 16); // a plain lookup (kind 0) fetches in smaller chunks
    }
    EXPECT_EQ(ColumnCount(boxes_.back()->GetWindow()), 2);
    char heading[32] = {};
    HDITEMA h{};
    h.mask = HDI_TEXT;
    h.pszText = heading;
    h.cchTextMax = sizeof heading;
    SendMessageA(reinterpret_cast<HWND>(SendMessageA(boxes_.back()->GetWindow(), LVM_GETHEADER, 0, 0)),
                 HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&h));
    EXPECT_STREQ(heading, "Customer name");
    EXPECT_EQ(SendMessageA(boxes_.back()->GetWindow(), LVM_GETCOLUMNWIDTH, 1, 0), 7 * 20);
}

TEST_P(ListViews, TheTwentyFirstListStillShowsItsRows) {
    for (int n = 0; n < 20; n++)
        boxes_.emplace_back(new TViewRecListBox(NewListView(), nullptr, nullptr, new TDBRecList("ORDERS")));
    // Made after the first twenty boxes, so the one message counted below comes from the
    // twenty-first.
    ScriptedMessageBoxes boxes;
    HWND list = NewListView();
    auto* extra = new TViewRecListBox(list, nullptr, nullptr, new TDBRecList("ORDERS"));
    boxes_.emplace_back(extra);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Cannot register any more RecListBoxes!");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Registration");
    // The box is missing from the registry, so it cannot be found by its window, but it still
    // works through its own pointer.
    EXPECT_FALSE(TRecListBoxRegistry::Find(list));
    extra->Requery();
    EXPECT_EQ(extra->RowCount(), 3);
    // No relationship was given, so the customer column is not left out here.
    EXPECT_STREQ(extra->RowText(2, 0), "3\tC07\tY");
    // Closing one list frees its entry for the next.
    boxes_.erase(boxes_.begin());
    // The erased box's window still exists until TearDown; it is the end of the box that frees the
    // entry.
    HWND next = NewListView();
    boxes_.emplace_back(new TViewRecListBox(next, nullptr, nullptr, new TDBRecList("ORDERS")));
    EXPECT_TRUE(TRecListBoxRegistry::Find(next));
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

// Runs each of the tests above once for each database that KorvelDatabases yields.
INSTANTIATE_TEST_SUITE_P(Db, ListViews, KorvelDatabases());
