// The view, lookup, find and expand dialogs on real windows over a real database, driven by messages.
// First: on Windows it brings windows.h, whose macros must rename every later use alike.
#include "forms_db_fixture.h"
#include "model_db_fixture.h"

#include <commctrl.h>

#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "datamodel.h"
#include "dbrecord.h"
#include "dialog_driver.h"
#include "dialog_layout.h"
#include "editdlg.h"
#include "expanddlg.h"
#include "formgen.h"
#include "formoptions.h"
#include "forms_gui_setup.h"
#include "formsglobals.h"
#include "listdialogs_res.h"
#include "listdlg.h"
#include "pinpad.h"
#include "reclist.h"
#include "reclistbox.h"
#include "asciitext.h"
#include "capture.h"
#include "chromium.h"
#include "test_env.h"
#include "seam_recorders.h"
#include "tabpages.h"
#include "windowmanager.h"
#include "windowpieces_res.h"

namespace {

const char* const Tables[] = {
    "CREATE TABLE CUSTOMER (CODE VARCHAR(10) NOT NULL PRIMARY KEY, NAME VARCHAR(30))",
    "CREATE TABLE ORDERS (ORDER_NO INTEGER NOT NULL PRIMARY KEY, CUSTOMER VARCHAR(10), AMOUNT NUMERIC(10,2), "
    "NOTE VARCHAR(40), PAID SMALLINT)",
};

// An entity form that records what the list dialogs ask of it; ReadRecord finds what `typed` puts into
// the record, as if the user had typed it into the form's controls.
class TRecordingForm : public TEditDlg {
public:
    TRecordingForm(TDBRecord* record, int32_t loaded, std::vector<std::string>* calls)
        : TEditDlg(record, loaded), calls_(calls) {}
    int32_t ReadRecord() override {
        calls_->push_back("ReadRecord");
        if (typed)
            typed(GetRecord());
        return 1;
    }
    void LoadRecord(TDBRecord* row) override {
        calls_->push_back("LoadRecord");
        TEditDlg::LoadRecord(row);
    }
    void Recalculate(HWND window, int32_t refreshLists) override {
        calls_->push_back("Recalculate " + std::to_string(refreshLists));
        TEditDlg::Recalculate(window, refreshLists);
    }
    void OnRecordShown(HWND, int32_t flag) override {
        calls_->push_back("OnRecordShown " + std::to_string(flag));
    }
    void SetStoreState(HWND window, int32_t state) override {
        calls_->push_back("SetStoreState " + std::to_string(state));
        TEditDlg::SetStoreState(window, state);
    }
    void FocusFirstField(HWND) override { calls_->push_back("FocusFirstField"); }

    std::function<void(TDBRecord*)> typed;

private:
    std::vector<std::string>* calls_;
};

class ListDialogs : public FormsDbTest {
protected:
    virtual const char* ModelStem() const { return "listdialogs"; }
    void SetUp() override {
        FormsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        StartFormsDb(ModelStem(), Tables);
        if (HasFatalFailure())
            return;
        for (int n = 1; n <= 12; n++) {
            char code[16];
            std::snprintf(code, sizeof code, "C%02d", n);
            Exec(std::string("INSERT INTO CUSTOMER VALUES ('") + code + "', 'Name " + code + "')");
        }
        for (int n = 1; n <= 3; n++)
            Exec("INSERT INTO ORDERS VALUES (" + std::to_string(n) + ", 'C07', " + std::to_string(n) +
                 "0.50, 'n" + std::to_string(n) + "', " + std::to_string(n % 2) + ")");
        ASSERT_EQ(GenerateFormTemplates(), 0);
        FIELD_HELP = 1;
        Prompt_Before_Delete = 0;
        ODBC_LOGIN = 0;
    }
    void TearDown() override {
        for (HWND window = WindowManager.FirstWindow(); window; window = WindowManager.FirstWindow())
            DestroyWindow(window);
        WindowManager.Clear();
        FreeFormTemplates();
        SetStatusText("%s", "");
        ModelDbTest::TearDown();
    }

    static TDBRecList* AllCustomers() {
        auto* list = new TDBRecList("CUSTOMER");
        list->SelectWhere("ORDER BY CODE", nullptr, nullptr);
        return list;
    }
    // A form on a record of the entity, recording into calls_.
    HWND OpenForm(TDBRecord* record, TRecordingForm** form = nullptr) {
        auto* made = new TRecordingForm(record, 1, &calls_);
        if (form)
            *form = made;
        HWND window = WindowManager.OpenEntityForm(made, MainWindow, 0);
        // What the form asks of itself as it opens is the form's own business.
        calls_.clear();
        return window;
    }
    static void SelectRow(HWND dialog, int row) {
        LVITEMA item{};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendDlgItemMessageA(dialog, IDC_LIST_VIEW, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                            reinterpret_cast<LPARAM>(&item));
    }
    // The cell text as the list view asks its dialog for it.
    static std::string Cell(HWND dialog, int row, int column) {
        char text[260] = "";
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendDlgItemMessageA(dialog, IDC_LIST_VIEW, LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                            reinterpret_cast<LPARAM>(&item));
        return text;
    }
    static int Rows(HWND dialog) {
        return static_cast<int>(SendDlgItemMessageA(dialog, IDC_LIST_VIEW, LVM_GETITEMCOUNT, 0, 0));
    }
    static std::string Text(HWND window, int id = 0) {
        char text[512] = "";
        if (id)
            GetDlgItemTextA(window, id, text, sizeof text);
        else
            GetWindowTextA(window, text, sizeof text);
        return text;
    }
    static void Press(HWND dialog, int id) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    static void Pump() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    static void Shoot(HWND window, const char* name) {
        std::string folder = KORVEL_SCREENSHOTS;
        CreateDirectoryA(folder.c_str(), nullptr);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        EXPECT_TRUE(SaveWindowPng(window, folder + "\\" + name)) << name;
    }
    int CountRows(const std::string& table) {
        TDBRecList list(table.c_str());
        list.SelectWhere("", nullptr, nullptr);
        list.FetchAll();
        return list.GetRowCount();
    }

    std::vector<std::string> calls_;
};

TEST_P(ListDialogs, AViewListShowsEveryRecordWithItsCellsAndKeepsItsOpeningSize) {
    HWND view = OpenViewDialog(MainWindow, nullptr, nullptr, AllCustomers());
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(view), "View Customer list");
    EXPECT_EQ(Rows(view), 12);
    EXPECT_EQ(Text(view, IDC_MESSAGE_LINE), "12 records found, search complete");
    EXPECT_EQ(Cell(view, 0, 0), "C01");
    EXPECT_EQ(Cell(view, 11, 1), "Name C12");
    EXPECT_EQ(Cell(view, 0, 5), ""); // past the row's last token
    auto* dialog = TDialogHost::As<TViewDlg>(view);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetListEntity(), DataModel.FindEntity("CUSTOMER"));
    EXPECT_EQ(dialog->GetKind(), DLG_KIND_VIEW);

    // The window can never be dragged smaller than it opened.
    RECT opened;
    GetWindowRect(view, &opened);
    MINMAXINFO info{};
    SendMessageA(view, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, opened.right - opened.left + 1);
    EXPECT_EQ(info.ptMinTrackSize.y, opened.bottom - opened.top + 1);
    // Growing it keeps the buttons on the bottom edge and widens the list.
    SetWindowPos(view, nullptr, 0, 0, opened.right - opened.left + 200, opened.bottom - opened.top + 100,
                 SWP_NOMOVE | SWP_NOZORDER);
    RECT client, close, list;
    GetClientRect(view, &client);
    GetWindowRect(GetDlgItem(view, IDC_LIST_CLOSE), &close);
    MapWindowPoints(nullptr, view, reinterpret_cast<POINT*>(&close), 2);
    EXPECT_EQ(close.bottom, client.bottom - GetSystemMetrics(SM_CYDLGFRAME) - 1);
    GetWindowRect(GetDlgItem(view, IDC_LIST_VIEW), &list);
    EXPECT_EQ(list.bottom - list.top, client.bottom - 50);

    SendMessageA(view, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(HelpContext, 400 + 0);
    // Field help: the list and the buttons say what they do.
    NMHDR focus{GetDlgItem(view, IDC_LIST_VIEW), IDC_LIST_VIEW, static_cast<UINT>(NM_SETFOCUS)};
    SendMessageA(view, WM_NOTIFY, IDC_LIST_VIEW, reinterpret_cast<LPARAM>(&focus));
    EXPECT_STREQ(GetStatusText(), "Lists all Customer records in the database");
    SendMessageA(view, WM_COMMAND, MAKEWPARAM(IDC_LIST_RECALC, 15), 0);
    EXPECT_STREQ(GetStatusText(), "Refresh list box - use if another network user has altered list");
    SelectRow(view, 2);
    Shoot(view, "view-dialog.png");

    // Close destroys the window at once.
    Press(view, IDC_LIST_CLOSE);
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(WindowManager.CountOpen(), 0);
}

TEST_P(ListDialogs, CountsFollowTheRowsThatArriveWhileTheUserScrolls) {
    // 58 customers and 40 orders of C07: more than a first chunk of 32 in both lists.
    for (int n = 13; n <= 58; n++)
        Exec("INSERT INTO CUSTOMER VALUES ('C" + std::to_string(n) + "', 'Name')");
    for (int n = 4; n <= 40; n++)
        Exec("INSERT INTO ORDERS VALUES (" + std::to_string(n) + ", 'C07', 1.00, 'n', 0)");

    // The view list's message line: a chunk of 16 when the last row shown is asked for, then the end.
    HWND view = OpenViewDialog(MainWindow, nullptr, nullptr, AllCustomers());
    ASSERT_TRUE(view);
    const struct {
        int row;
        const char* line;
    } steps[] = {
        {-1, "32 records found, more to come"},
        {31, "48 records found, more to come"},
        {47, "58 records found, search complete"},
    };
    for (const auto& step : steps) {
        if (step.row >= 0)
            Cell(view, step.row, 0);
        Pump();
        EXPECT_EQ(Text(view, IDC_MESSAGE_LINE), step.line) << step.row;
        EXPECT_EQ(Rows(view), std::stoi(step.line)) << step.row;
    }
    DestroyWindow(view);

    // The count text beside an entity form's list: "(32...)" until the last order has come.
    auto* customer = new TDBRecord("CUSTOMER");
    customer->SetValue("CODE", "C07");
    HWND form = OpenForm(customer);
    ASSERT_TRUE(form);
    HWND list = GetDlgItem(form, IDC_REL_LIST);
    ASSERT_TRUE(list);
    EXPECT_EQ(Text(form, IDC_REL_COUNT), "(32...)");
    char text[64];
    LVITEMA item{};
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, 31, reinterpret_cast<LPARAM>(&item));
    Pump();
    EXPECT_EQ(Text(form, IDC_REL_COUNT), "(40)");
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 40);
}

TEST_P(ListDialogs, AChildListOpensFormsThatCarryTheParentsKey) {
    auto* parent = new TDBRecord("CUSTOMER");
    parent->SetValue("CODE", "C07");
    HWND form = OpenForm(parent);
    ASSERT_TRUE(form);
    TRelationship* orders = DataModel.FindEntity("CUSTOMER")->FindRelationship("ORDERS");
    auto* list = new TDBRecList("ORDERS");
    list->SelectRelated("ORDERS", parent);
    HWND view = OpenViewDialog(form, orders, parent, list);
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(view), "View Order list");
    EXPECT_EQ(Rows(view), 3);
    NMHDR focus{GetDlgItem(view, IDC_LIST_VIEW), IDC_LIST_VIEW, static_cast<UINT>(NM_SETFOCUS)};
    SendMessageA(view, WM_NOTIFY, IDC_LIST_VIEW, reinterpret_cast<LPARAM>(&focus));
    EXPECT_STREQ(GetStatusText(), "Lists all Orders for the particular Customer record");

    // Add: a new order of this customer; Edit without a selection does the same; Edit with one copies it.
    struct Case {
        int button;
        int row;
        const char* customer;
        const char* order;
    } cases[] = {
        {IDC_LIST_ADD, -1, "C07", ""}, {IDC_LIST_EDIT, -1, "C07", ""}, {IDC_LIST_EDIT, 1, "C07", "2"}};
    for (const Case& c : cases) {
        if (c.row >= 0)
            SelectRow(view, c.row);
        int before = WindowManager.CountOpen();
        Press(view, c.button);
        ASSERT_EQ(WindowManager.CountOpen(), before + 1) << c.button;
        HWND opened = nullptr;
        for (HWND w = WindowManager.FirstWindow(); w; w = WindowManager.NextWindow(w))
            if (WindowManager.GetOwner(w) == view)
                opened = w;
        ASSERT_TRUE(opened);
        auto* child = dynamic_cast<TEditDlg*>(WindowManager.FindDialog(opened));
        ASSERT_TRUE(child);
        EXPECT_STREQ(child->GetRecord()->GetValue("CUSTOMER"), c.customer);
        EXPECT_STREQ(child->GetRecord()->GetValue("ORDER_NO"), c.order);
        EXPECT_EQ(child->GetParentRelationship(), orders);
    }
    // Closing the customer's form closes its list and the forms opened from the list.
    DestroyWindow(form);
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(WindowManager.CountOpen(), 0);
}

TEST_P(ListDialogs, ClosingAChildListGivesTheFocusBackToItsForm) {
    auto* parent = new TDBRecord("CUSTOMER");
    parent->SetValue("CODE", "C07");
    HWND form = OpenForm(parent);
    ASSERT_TRUE(form);
    // The control the clerk was in when the list opened (its button takes the focus as it is clicked).
    HWND field = GetNextDlgTabItem(form, nullptr, FALSE);
    ASSERT_TRUE(field);
    SetFocus(field);
    ASSERT_EQ(GetFocus(), field);
    TRelationship* orders = DataModel.FindEntity("CUSTOMER")->FindRelationship("ORDERS");
    auto* list = new TDBRecList("ORDERS");
    list->SelectRelated("ORDERS", parent);
    HWND view = OpenViewDialog(form, orders, parent, list);
    ASSERT_TRUE(view);
    SetFocus(GetDlgItem(view, IDC_LIST_VIEW));
    ASSERT_NE(GetFocus(), field);
    Press(view, IDC_LIST_CLOSE);
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(GetFocus(), field);
    DestroyWindow(form);
}

TEST_P(ListDialogs, DeleteRemovesTheHighlightedRecordOrSaysWhyNot) {
    ScriptedMessageBoxes boxes(IDNO);
    HWND view = OpenViewDialog(MainWindow, nullptr, nullptr, AllCustomers());
    ASSERT_TRUE(view);
    // Nothing selected: nothing happens, nothing is asked.
    Press(view, IDC_LIST_DELETE);
    EXPECT_EQ(CountRows("CUSTOMER"), 12);
    EXPECT_TRUE(boxes.Shown().empty());

    for (int transactions : {0, 1}) {
        DataModel.transactions = transactions;
        // A customer with orders cannot go: the box says so and the row stays listed.
        SelectRow(view, 6 - transactions);
        Press(view, IDC_LIST_DELETE);
        ASSERT_EQ(boxes.Shown().size(), 1u + transactions) << transactions;
        EXPECT_EQ(boxes.Shown().back().Caption, "Deletion failed");
        EXPECT_EQ(Rows(view), 12 - transactions);
        // One without goes, and the list follows.
        SelectRow(view, 0);
        Press(view, IDC_LIST_DELETE);
        EXPECT_EQ(boxes.Shown().size(), 1u + transactions) << boxes.LastText();
        EXPECT_EQ(CountRows("CUSTOMER"), 11 - transactions) << transactions;
        EXPECT_EQ(Rows(view), 11 - transactions);
        EXPECT_EQ(Text(view, IDC_MESSAGE_LINE),
                  std::to_string(11 - transactions) + " records found, search complete");
    }
    DataModel.transactions = 0;

    // With the prompt on, No keeps the record and Yes deletes it.
    Prompt_Before_Delete = 1;
    SelectRow(view, 0);
    Press(view, IDC_LIST_DELETE);
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[2].Text, "Do you wish to delete this record?");
    EXPECT_EQ(boxes.Shown()[2].Caption, "Customer");
    EXPECT_EQ(CountRows("CUSTOMER"), 10);
    boxes.Answer(IDYES);
    Press(view, IDC_LIST_DELETE);
    EXPECT_EQ(CountRows("CUSTOMER"), 9);
}

// The rows of an entity whose form opens only with the security PIN are deleted from a list only with
// it too: the view list and a form's list of related rows ask the keypad, and a cancelled keypad keeps the
// row.  A form that opened with the PIN itself, and a list it opened, have been given it already.
TEST_P(ListDialogs, AProtectedEntitysRowGoesFromAListOnlyWithThePin) {
    ScriptedMessageBoxes boxes;
    TEntity* customers = DataModel.FindEntity("CUSTOMER");
    TEntity* orders = DataModel.FindEntity("ORDERS");
    const auto cancel = [](HWND keypad) { DialogDriver::Click(keypad, IDCANCEL); };
    const auto enter = [](HWND keypad) {
        DialogDriver::SetText(keypad, IDC_PIN_EDIT, DEFAULT_SECURITY_PIN);
        DialogDriver::Click(keypad, IDOK);
    };

    customers->pinprotected = 1;
    HWND view = OpenViewDialog(MainWindow, nullptr, nullptr, AllCustomers());
    ASSERT_TRUE(view);
    {
        DialogDriver keypad;
        SelectRow(view, 0);
        keypad.Then(cancel);
        Press(view, IDC_LIST_DELETE);
        EXPECT_EQ(keypad.Handled(), 1);
        EXPECT_EQ(CountRows("CUSTOMER"), 12);
        keypad.Then(enter);
        Press(view, IDC_LIST_DELETE);
        EXPECT_EQ(keypad.Handled(), 2);
        EXPECT_EQ(CountRows("CUSTOMER"), 11);
    }
    DestroyWindow(view);
    customers->pinprotected = 0;

    orders->pinprotected = 1;
    auto* parent = new TDBRecord("CUSTOMER");
    parent->SetValue("CODE", "C07");
    TRecordingForm* made = nullptr;
    HWND form = OpenForm(parent, &made);
    ASSERT_TRUE(form);
    ASSERT_TRUE(made->RelationList(0));
    ASSERT_EQ(made->RelationList(0)->RowCount(), 3);
    auto selectFirstOrder = [](HWND window) {
        LVITEMA select{};
        select.stateMask = select.state = LVIS_SELECTED;
        SendMessageA(GetDlgItem(window, IDC_REL_LIST), LVM_SETITEMSTATE, 0,
                     reinterpret_cast<LPARAM>(&select));
    };
    {
        DialogDriver keypad;
        selectFirstOrder(form);
        keypad.Then(cancel);
        Press(form, IDC_REL_DELETE);
        EXPECT_EQ(keypad.Handled(), 1);
        EXPECT_EQ(CountRows("ORDERS"), 3);
        keypad.Then(enter);
        Press(form, IDC_REL_DELETE);
        EXPECT_EQ(keypad.Handled(), 2);
        EXPECT_EQ(CountRows("ORDERS"), 2);
    }
    DestroyWindow(form);

    customers->pinprotected = 1;
    parent = new TDBRecord("CUSTOMER");
    parent->SetValue("CODE", "C07");
    {
        DialogDriver keypad;
        keypad.Then(enter);
        form = OpenForm(parent, &made);
        ASSERT_TRUE(form);
        EXPECT_EQ(keypad.Handled(), 1);
        selectFirstOrder(form);
        Press(form, IDC_REL_DELETE);
        EXPECT_EQ(keypad.Handled(), 1);
        EXPECT_EQ(CountRows("ORDERS"), 1);
        // Its find list neither.
        HWND find = OpenFindDialog(form, made->GetRecord(), AllCustomers());
        ASSERT_TRUE(find);
        SelectRow(find, 0);
        Press(find, IDC_LIST_DELETE);
        EXPECT_EQ(keypad.Handled(), 1);
        EXPECT_EQ(CountRows("CUSTOMER"), 10);
    }
    DestroyWindow(form);
    customers->pinprotected = orders->pinprotected = 0;
}

// A form's view of related rows and its look-up list show the rows of an entity whose form opens only with
// the security PIN only with it, asked once: refused, nothing opens.  A single related row skips the list
// and opens its form, which asks it itself; a form that opened with the PIN has been given it already.
TEST_P(ListDialogs, AnotherFormListsAProtectedEntitysRowsOnlyWithThePin) {
    ScriptedMessageBoxes boxes;
    Exec("INSERT INTO ORDERS VALUES (4, 'C03', 4.00, 'n4', 0)");
    TEntity* customers = DataModel.FindEntity("CUSTOMER");
    TEntity* orders = DataModel.FindEntity("ORDERS");
    TRelationship* customerOfOrder = orders->FindRelationship("CUSTOMER");
    const int skipBefore = Skip_List_Box_If_Single_View;
    const int kindBefore = customerOfOrder->lookuptype;
    int keypads = 0;
    // The keypad's answer; any other dialog in its place (a list that came without it) is cancelled.
    const auto keypad = [&keypads](bool give) {
        return [give, &keypads](HWND dialog) {
            if (!GetDlgItem(dialog, IDC_PIN_EDIT)) {
                DialogDriver::Click(dialog, IDCANCEL);
                return;
            }
            keypads++;
            if (give)
                DialogDriver::SetText(dialog, IDC_PIN_EDIT, DEFAULT_SECURITY_PIN);
            DialogDriver::Click(dialog, give ? IDOK : IDCANCEL);
        };
    };
    struct Case {
        const char* what;
        const char* formEntity; // a customer's form views its orders, an order's form looks up its customer
        const char* key;
        int skip;         // Skip_List_Box_If_Single_View
        int lookupKind;   // 3 modeless, 0 modal
        bool bothGuarded; // the form's own entity asks the PIN too (given as the form opens)
        bool givesPin;
        int keypads;        // keypads the button shows
        int opened;         // the kind of window the button leaves open beside the form, 0 for none
        const char* chosen; // the customer the order holds afterwards (a modal lookup takes row 3, C04)
    } cases[] = {
        {"orders of C07, refused", "CUSTOMER", "C07", 0, 3, false, false, 1, 0, nullptr},
        {"orders of C07, given", "CUSTOMER", "C07", 0, 3, false, true, 1, DLG_KIND_VIEW, nullptr},
        {"the one order of C03 opens its form", "CUSTOMER", "C03", 1, 3, false, true, 1, DLG_KIND_EDIT,
         nullptr},
        {"orders of C07 from a guarded form", "CUSTOMER", "C07", 0, 3, true, true, 0, DLG_KIND_VIEW, nullptr},
        {"modeless look-up, refused", "ORDERS", "9", 0, 3, false, false, 1, 0, "C0"},
        {"modeless look-up, given", "ORDERS", "9", 0, 3, false, true, 1, DLG_KIND_LOOKUP, "C0"},
        {"modal look-up, refused", "ORDERS", "9", 0, 0, false, false, 1, 0, "C0"},
        {"modal look-up, given", "ORDERS", "9", 0, 0, false, true, 1, 0, "C04"},
        {"modal look-up from a guarded form", "ORDERS", "9", 0, 0, true, true, 0, 0, "C04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool viewing = std::string(c.formEntity) == "CUSTOMER";
        TEntity* listed = viewing ? orders : customers;
        TEntity* own = viewing ? customers : orders;
        listed->pinprotected = 1;
        own->pinprotected = c.bothGuarded ? 1 : 0;
        Skip_List_Box_If_Single_View = c.skip;
        customerOfOrder->lookuptype = c.lookupKind;

        auto* record = new TDBRecord(c.formEntity);
        record->SetValue(0, c.key);
        if (!viewing)
            record->SetValue("CUSTOMER", "C0");
        DialogDriver driver;
        keypads = 0;
        if (c.bothGuarded)
            driver.Then(keypad(true));
        HWND form = OpenForm(record);
        ASSERT_TRUE(form);
        ASSERT_EQ(keypads, c.bothGuarded ? 1 : 0);
        keypads = 0;
        for (int n = 0; n < c.keypads; n++)
            driver.Then(keypad(c.givesPin));
        bool modalList = !viewing && c.lookupKind == 0 && (c.givesPin || c.keypads == 0);
        if (modalList)
            driver.Then([](HWND dialog) {
                SelectRow(dialog, 3);
                DialogDriver::Click(dialog, IDOK);
            });
        Press(form, (viewing ? IDC_REL_VIEW : IDC_REL_LOOKUP) + 0);
        Pump();
        EXPECT_TRUE(driver.Done()) << "a keypad or list that was expected did not come";
        EXPECT_EQ(keypads, c.keypads);
        std::vector<int> beside;
        for (HWND w = WindowManager.FirstWindow(); w; w = WindowManager.NextWindow(w))
            if (w != form && WindowManager.FindDialog(w))
                beside.push_back(WindowManager.FindDialog(w)->GetKind());
        EXPECT_EQ(beside, c.opened ? std::vector<int>{c.opened} : std::vector<int>{});
        if (c.chosen) {
            EXPECT_STREQ(record->GetValue("CUSTOMER"), c.chosen);
        }
        DestroyWindow(form);
        EXPECT_EQ(WindowManager.CountOpen(), 0);
    }
    // A refusal says nothing of its own, as for a form.
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    customers->pinprotected = orders->pinprotected = 0;
    Skip_List_Box_If_Single_View = skipBefore;
    customerOfOrder->lookuptype = kindBefore;
}

TEST_P(ListDialogs, RightsDecideTheButtonsAndOnlyTheFindListWarns) {
    Exec("CREATE TABLE URIGHTS (USER_ID VARCHAR(20), TABLE_NAME VARCHAR(40), USTORE VARCHAR(3), UDELETE "
         "VARCHAR(3))");
    Exec("INSERT INTO URIGHTS VALUES ('clerk', 'ORDERS', 'Yes', 'No')");
    ODBC_LOGIN = 1;
    char clerk[] = "clerk";
    char* oldUser = CurrentUser.User_Id;
    CurrentUser.User_Id = clerk;
    ScriptedMessageBoxes boxes;

    auto* orders = new TDBRecList("ORDERS");
    orders->SelectWhere("ORDER BY ORDER_NO", nullptr, nullptr);
    HWND view = OpenViewDialog(MainWindow, nullptr, nullptr, orders);
    ASSERT_TRUE(view);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(view, IDC_LIST_ADD)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(view, IDC_LIST_EDIT)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(view, IDC_LIST_DELETE)));
    HWND customers = OpenViewDialog(MainWindow, nullptr, nullptr, AllCustomers());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(customers, IDC_LIST_ADD)));
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();

    auto* example = new TDBRecord("CUSTOMER");
    HWND form = OpenForm(example);
    // The form warns first of the rights it lacks on its table, then the find list.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    HWND find = OpenFindDialog(form, example, AllCustomers());
    ASSERT_TRUE(find);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "Security Warning");
    EXPECT_EQ(boxes.Shown()[1].Caption, "Security Warning");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(find, IDC_LIST_DELETE)));

    // A customer's orders list lets the clerk add orders but not delete them, whichever kind of list
    // shows them.
    TRelationship* ordersList = DataModel.FindEntity("CUSTOMER")->FindRelationship("ORDERS");
    for (int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        ordersList->lookuptype = kind;
        HWND customer = OpenForm(new TDBRecord("CUSTOMER"));
        ASSERT_TRUE(customer);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(customer, IDC_REL_ADD)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(customer, IDC_REL_DELETE)));
        DestroyWindow(customer);
    }
    ordersList->lookuptype = 2;

    CurrentUser.User_Id = oldUser;
    ODBC_LOGIN = 0;
}

TEST_P(ListDialogs, TheFindListFillsItsFormWithTheChosenRow) {
    auto* example = new TDBRecord("CUSTOMER");
    example->SetValue("NAME", "Name C1");
    HWND form = OpenForm(example);
    ASSERT_TRUE(form);
    auto* matches = new TDBRecList("CUSTOMER");
    matches->SelectWhere("WHERE NAME LIKE 'Name C1%' ORDER BY CODE", nullptr, nullptr);
    HWND find = OpenFindDialog(form, example, matches);
    ASSERT_TRUE(find);
    EXPECT_EQ(Text(find), "Found: Customer list");
    EXPECT_EQ(Rows(find), 3); // C10, C11, C12
    EXPECT_EQ(Text(find, IDC_MESSAGE_LINE), "3 records found, search complete");
    Shoot(find, "find-dialog.png");

    // OK without a row closes and changes nothing.
    Press(find, IDOK);
    Pump();
    EXPECT_FALSE(IsWindow(find));
    EXPECT_TRUE(calls_.empty());

    // A double click and OK do the same: the form loads the row, shows it as found, focus to its field.
    for (bool doubleClick : {false, true}) {
        auto* again = new TDBRecList("CUSTOMER");
        again->SelectWhere("WHERE NAME LIKE 'Name C1%' ORDER BY CODE", nullptr, nullptr);
        find = OpenFindDialog(form, example, again);
        ASSERT_TRUE(find);
        SelectRow(find, doubleClick ? 2 : 1);
        if (doubleClick) {
            NMHDR click{GetDlgItem(find, IDC_LIST_VIEW), IDC_LIST_VIEW, static_cast<UINT>(NM_DBLCLK)};
            SendMessageA(find, WM_NOTIFY, IDC_LIST_VIEW, reinterpret_cast<LPARAM>(&click));
        } else {
            Press(find, IDOK);
        }
        Pump();
        EXPECT_FALSE(IsWindow(find));
        // The form's LoadRecord reports the record shown itself; the find list then does too.
        EXPECT_EQ(calls_, (std::vector<std::string>{"LoadRecord", "OnRecordShown 0", "OnRecordShown 0",
                                                    "SetStoreState 0", "FocusFirstField"}));
        EXPECT_STREQ(example->GetValue("CODE"), doubleClick ? "C12" : "C11");
        calls_.clear();
    }
}

TEST_P(ListDialogs, AModelessLookupKeepsWhatWasTypedMeanwhileAndWritesTheChosenKey) {
    auto* order = new TDBRecord("ORDERS");
    order->SetValue("ORDER_NO", "9");
    order->SetValue("CUSTOMER", "C1");
    TRecordingForm* form = nullptr;
    HWND window = OpenForm(order, &form);
    ASSERT_TRUE(window);
    TRelationship* customer = DataModel.FindEntity("ORDERS")->FindRelationship("CUSTOMER");
    HWND lookup = OpenLookupDialog(window, customer, order);
    ASSERT_TRUE(lookup); // lookup kind 3: modeless beside the form
    EXPECT_EQ(Text(lookup), "Select Customer");
    EXPECT_EQ(Rows(lookup), 3); // the keys that begin with the typed "C1"
    EXPECT_TRUE(GetDlgItem(lookup, IDC_LIST_ADD));
    Shoot(lookup, "lookup-dialog.png");
    // The dialog lies on the desktop.
    RECT placed, desktop;
    GetWindowRect(lookup, &placed);
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_LE(placed.right, desktop.right + 1);
    EXPECT_LE(placed.bottom, desktop.bottom + 1);

    // Meanwhile the user types an amount into the form.
    form->typed = [](TDBRecord* record) { record->SetValue("AMOUNT", "12.50"); };
    SelectRow(lookup, 1);
    Press(lookup, IDOK);
    Pump();
    EXPECT_FALSE(IsWindow(lookup));
    EXPECT_STREQ(order->GetValue("CUSTOMER"), "C11");
    EXPECT_STREQ(order->GetValue("AMOUNT"), "12.50");
    EXPECT_EQ(calls_, (std::vector<std::string>{"ReadRecord", "Recalculate 0"}));
}

TEST_P(ListDialogs, AModalLookupTakesTheRowOrNothing) {
    auto* order = new TDBRecord("ORDERS");
    order->SetValue("CUSTOMER", "C0");
    HWND window = OpenForm(order);
    ASSERT_TRUE(window);
    TRelationship* customer = DataModel.FindEntity("ORDERS")->FindRelationship("CUSTOMER");
    customer->lookuptype = 0;
    DialogDriver driver;
    std::string caption;
    bool hasAdd = true;
    driver.Then([&](HWND dialog) {
        caption = Text(dialog);
        hasAdd = GetDlgItem(dialog, IDC_LIST_ADD) != nullptr;
        SelectRow(dialog, 3);
        DialogDriver::Click(dialog, IDOK);
    });
    EXPECT_FALSE(OpenLookupDialog(window, customer, order));
    EXPECT_EQ(caption, "Select Customer");
    EXPECT_FALSE(hasAdd);
    EXPECT_STREQ(order->GetValue("CUSTOMER"), "C04");
    // The modal list reads nothing from the form: it was read before the list opened.
    EXPECT_EQ(calls_, (std::vector<std::string>{"Recalculate 0"}));
    calls_.clear();
    driver.Then([&](HWND dialog) { DialogDriver::Click(dialog, IDCANCEL); });
    OpenLookupDialog(window, customer, order);
    EXPECT_STREQ(order->GetValue("CUSTOMER"), "C04");
    EXPECT_TRUE(calls_.empty());
    customer->lookuptype = 3;
    EXPECT_EQ(WindowManager.CountOpen(), 1);
}

TEST_P(ListDialogs, TheExpandBoxWritesBackOnlyThroughClose) {
    HWND host = CreateWindowExA(0, "EDIT", "first line", WS_POPUP | ES_MULTILINE, 0, 0, 100, 20, MainWindow,
                                nullptr, AppInstance, nullptr);
    TAttribute* name = DataModel.FindEntity("CUSTOMER")->FindAttribute("NAME"); // 30 characters
    struct Case {
        int press;
        const char* expected;
    } cases[] = {{IDCANCEL, "first line"}, {IDC_EXPAND_CLOSE, "first line\r\nsecond line 012345"}};
    for (const Case& c : cases) {
        DialogDriver driver;
        std::string caption;
        driver.Then([&](HWND dialog) {
            caption = Text(dialog);
            HWND edit = GetDlgItem(dialog, IDC_EXPAND_TEXT);
            SendMessageA(edit, EM_SETSEL, 10, 10);
            // Typed characters beyond the attribute's length are refused.
            for (const char* p = "\rsecond line 0123456789ABCDEF"; *p; ++p)
                SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(*p), 0);
            DialogDriver::Click(dialog, c.press);
        });
        RunExpandDialog(MainWindow, host, name);
        EXPECT_EQ(caption, "Name");
        EXPECT_EQ(Text(host), c.expected) << c.press;
    }
    DestroyWindow(host);
}

TEST_P(ListDialogs, EndInAListFetchedInChunksReachesTheLastRowAtOnce) {
    for (int n = 13; n <= 100; n++) {
        char code[16];
        std::snprintf(code, sizeof code, "D%03d", n);
        Exec(std::string("INSERT INTO CUSTOMER VALUES ('") + code + "', 'Name " + code + "')");
    }
    HWND view = OpenViewDialog(MainWindow, nullptr, nullptr, AllCustomers());
    ASSERT_TRUE(view);
    EXPECT_EQ(Rows(view), 32) << "the first chunk";
    EXPECT_EQ(Text(view, IDC_MESSAGE_LINE), "32 records found, more to come");
    HWND list = GetDlgItem(view, IDC_LIST_VIEW);
    SetFocus(list);
    SelectRow(view, 0);
    // The key as the list view gets it: it tells its dialog before it moves.
    SendMessageA(list, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(Rows(view), 100);
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 99);
    EXPECT_EQ(Cell(view, 99, 0), "D100");
    EXPECT_EQ(Text(view, IDC_MESSAGE_LINE), "100 records found, search complete");
    // Home and End again: no query, the same rows.
    SendMessageA(list, WM_KEYDOWN, VK_HOME, 0);
    SendMessageA(list, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(Rows(view), 100);
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 99);
}

INSTANTIATE_TEST_SUITE_P(Db, ListDialogs, KorvelDatabases());

// Orders whose customer field, with its lookup button, is on the second page of a two-page form.
class PagedLookup : public ListDialogs {
protected:
    const char* ModelStem() const override { return "pagedorders"; }
};

TEST_P(PagedLookup, ALookupOpensAtItsPagesButtonPulledBackInsideTheDesktop) {
    auto* order = new TDBRecord("ORDERS");
    order->SetValue("ORDER_NO", "9");
    order->SetValue("CUSTOMER", "C1");
    HWND window = OpenForm(order);
    ASSERT_TRUE(window);
    TTabPages* pages = TabPagesOf(window);
    ASSERT_TRUE(pages);
    pages->SelectPage(1, 3002);
    // The button lives on the page's own window, not among the form's controls.
    HWND button = pages->GetPageControl(1, 11000);
    ASSERT_TRUE(button);
    EXPECT_FALSE(GetDlgItem(window, 11000));
    TRelationship* customer = DataModel.FindEntity("ORDERS")->FindRelationship("CUSTOMER");

    RECT desktop, form, at;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(window, &form);
    GetWindowRect(button, &at);
    HWND lookup = OpenLookupDialog(window, customer, order);
    ASSERT_TRUE(lookup);
    Shoot(window, "lookup-second-page-form.png");
    RECT placed;
    GetWindowRect(lookup, &placed);
    EXPECT_EQ(placed.left, at.left + 2);
    EXPECT_EQ(placed.top, at.top + 2);
    int width = placed.right - placed.left, height = placed.bottom - placed.top;
    DestroyWindow(lookup);

    // The form moved so that its button sits near one edge of the desktop: the dialog is pulled back on
    // that axis only, its edge on the desktop's edge (wholly on it).
    struct Case {
        bool right, bottom;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        int dx = c.right ? desktop.right - 20 - at.left : 0;
        int dy = c.bottom ? desktop.bottom - 20 - at.top : 0;
        SetWindowPos(window, nullptr, form.left + dx, form.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        lookup = OpenLookupDialog(window, customer, order);
        ASSERT_TRUE(lookup);
        GetWindowRect(lookup, &placed);
        EXPECT_EQ(placed.left, c.right ? desktop.right - width : at.left + 2) << c.right;
        EXPECT_EQ(placed.top, c.bottom ? desktop.bottom - height : at.top + 2) << c.bottom;
        DestroyWindow(lookup);
    }
}

TEST_P(PagedLookup, AModelessLookupOutlivesItsFormsAndWritesOnlyTheRealKey) {
    auto* order = new TDBRecord("ORDERS");
    order->SetValue("ORDER_NO", "9");
    HWND window = OpenForm(order);
    ASSERT_TRUE(window);
    TRelationship* customer = DataModel.FindEntity("ORDERS")->FindRelationship("CUSTOMER");
    HWND lookup = OpenLookupDialog(window, customer, order);
    ASSERT_TRUE(lookup);
    ASSERT_EQ(Rows(lookup), 12); // no key typed: every customer
    // Add and Edit open forms beside the list, which stays; closing the list closes them.
    SelectRow(lookup, 1);
    Press(lookup, IDC_LIST_ADD);
    Press(lookup, IDC_LIST_EDIT);
    Pump();
    EXPECT_TRUE(IsWindow(lookup));
    EXPECT_EQ(WindowManager.CountOpen(), 4);
    SendMessageA(lookup, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(lookup));
    EXPECT_EQ(WindowManager.CountOpen(), 1);

    // The shadow names the same relationship but shares the key's cell: only the real key is written, or
    // the customer's name would land in it.
    lookup = OpenLookupDialog(window, customer, order);
    ASSERT_TRUE(lookup);
    SelectRow(lookup, 1);
    Press(lookup, IDOK);
    Pump();
    EXPECT_FALSE(IsWindow(lookup));
    EXPECT_STREQ(order->GetValue("CUSTOMER"), "C02");
}

INSTANTIATE_TEST_SUITE_P(Db, PagedLookup, KorvelDatabases());

} // namespace

namespace {

std::string FileText(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

TEST_P(ListDialogs, TheReportButtonExportsTheListInEachFormat) {
    Exec("CREATE TABLE Company (REPORT_BY VARCHAR(3), NAME VARCHAR(40), CONTACT VARCHAR(40), ADDRESS "
         "VARCHAR(40), "
         "SUBURB VARCHAR(40), STATE VARCHAR(10), POSTCODE VARCHAR(10), PHONE VARCHAR(20), FAX VARCHAR(20), "
         "EMAIL VARCHAR(40), SALES_TAX VARCHAR(20), ABN VARCHAR(20), ACN VARCHAR(20), WEB_SITE VARCHAR(40))");
    Exec("INSERT INTO Company VALUES ('Yes', 'Feeds & <Co>', '', '1 Mill Road', '', '', '', '555 0100', '', "
         "'', '', "
         "'', '', '')");
    // Row 2 changed last: PostgreSQL then keeps it after row 3, and a list whose query names no order
    // still comes in key order.  Its amount is a whole number, which SQLite gives back as "25".
    Exec("UPDATE ORDERS SET NOTE = 'tab\there' WHERE ORDER_NO = 3"); // a TAB inside a value
    Exec("UPDATE ORDERS SET NOTE = 'say \"hi\"', AMOUNT = 25 WHERE ORDER_NO = 2");
    FixedClock clock(2026, 12, 14);
    ShellOpenRecorder opened;
    // The orders of one customer, whose list has a column it does not show.
    TDBRecord parent("CUSTOMER");
    parent.SetValue("CODE", "C07");
    auto* orders = new TDBRecList("ORDERS");
    orders->SelectRelated("ORDERS", &parent);
    HWND view = OpenViewDialog(MainWindow, DataModel.FindEntity("CUSTOMER")->FindRelationship("ORDERS"),
                               &parent, orders);
    ASSERT_TRUE(view);
    // The file-name box writes what it is given in lower case.
    std::string folder = MakeTestDir("export");
    CharLowerA(folder.data());
    std::vector<std::string> messages;
    std::string defaultName, htmlName, statusShown;
    bool shownFits = false;
    DialogDriver driver;
    driver.Then([&](HWND dialog) {
        EXPECT_EQ(Text(dialog), "Output Records");
        defaultName = Text(dialog, IDC_OUTPUT_FILE);
        auto process = [&] {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            messages.push_back(Text(dialog, IDC_MESSAGE_LINE));
        };
        SetDlgItemTextA(dialog, IDC_OUTPUT_FILE, (folder + "\\orders.csv").c_str());
        process(); // comma-separated, headings, the NOSHOW note left out
        // The message names a long path: it is drawn whole in its line, the folder shortened if need be.
        statusShown = StaticTextAsShown(GetDlgItem(dialog, IDC_MESSAGE_LINE), &shownFits);
        Shoot(dialog, "list_output_records.png");
        CheckDlgButton(dialog, IDC_OUTPUT_ALLFIELDS, BST_CHECKED);
        SetDlgItemTextA(dialog, IDC_OUTPUT_FILE, (folder + "\\all.csv").c_str());
        process();
        CheckDlgButton(dialog, IDC_OUTPUT_ALLFIELDS, BST_UNCHECKED);
        SetDlgItemTextA(dialog, IDC_OUTPUT_FILE, (folder + "\\page.csv").c_str());
        // Choosing the page turns the name's extension into ".htm".
        HWND format = GetDlgItem(dialog, IDC_OUTPUT_FORMAT);
        SendMessageA(format, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("HTML text"));
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_OUTPUT_FORMAT, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(format));
        htmlName = Text(dialog, IDC_OUTPUT_FILE);
        process();
        // A page named as its own CSV file is refused before anything is written.
        SetDlgItemTextA(dialog, IDC_OUTPUT_FILE, (folder + "\\clash.csv").c_str());
        process();
        // A typed format that names none writes no rows.
        SetWindowTextA(format, "rubbish");
        SetDlgItemTextA(dialog, IDC_OUTPUT_FILE, (folder + "\\none.txt").c_str());
        process();
        SetDlgItemTextA(dialog, IDC_OUTPUT_FILE, (folder + "\\missing\\x.csv").c_str());
        process();
        DialogDriver::Click(dialog, IDCANCEL);
    });
    Press(view, IDC_LIST_REPORT);
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_TRUE(SameNoCase(defaultName.c_str(), "ORDERS.csv")) << defaultName;
    EXPECT_EQ(messages[0], "Output 3 records to the file " + folder + "\\orders.csv.");
    EXPECT_TRUE(shownFits) << statusShown;
    EXPECT_EQ(statusShown.rfind("Output 3 records to the file ", 0), 0u) << statusShown;
    EXPECT_NE(statusShown.find("\\orders.csv."), std::string::npos) << statusShown;
    EXPECT_EQ(htmlName, folder + "\\page.htm");
    EXPECT_EQ(messages[3], "The HTML page " + folder +
                               "\\clash.csv would be its own CSV file: give the page a "
                               "name ending .htm.");
    EXPECT_FALSE(std::filesystem::exists(folder + "\\clash.csv"));
    EXPECT_EQ(messages[4], "Output 0 records to the file " + folder + "\\none.txt.");
    EXPECT_EQ(messages[5], "Could not create the output file " + folder + "\\missing\\x.csv!");
    // "Open and view file" is the default action.
    EXPECT_EQ(opened.Opened().size(), 4u);

    std::string csv = FileText(folder + "\\orders.csv");
    EXPECT_EQ(csv, "\"Order\",\"Amount\",\"Paid\"\r\n"
                   "\"1\",\"10.50\",\"Y\"\r\n"
                   "\"2\",\"25.00\",\"N\"\r\n"
                   "\"3\",\"30.50\",\"Y\"\r\n");
    EXPECT_EQ(csv.find("hi"), std::string::npos);
    std::string all = FileText(folder + "\\all.csv");
    EXPECT_NE(all.find(",\"say \"\"hi\"\"\","), std::string::npos) << all << messages[1];
    // The value with a TAB stays one cell, and the cell after it keeps its place.
    EXPECT_NE(all.find(",\"tab\there\","), std::string::npos) << all;
    EXPECT_EQ(FileText(folder + "\\none.txt"), "\r\n");
    std::string page = FileText(folder + "\\page.htm");
    EXPECT_NE(page.find("Licensed to :Feeds &amp; &lt;Co&gt;"), std::string::npos);
    EXPECT_NE(page.find("<A id=csv HREF='page.csv'>"), std::string::npos);
    EXPECT_NE(page.find("<td class='title'><b>Amount</b></td>"), std::string::npos);
    EXPECT_EQ(FileText(folder + "\\page.csv").substr(0, 25), "\"Order\",\"Amount\",\"Paid\"\r\n");

    DestroyWindow(view);

    // A list of the default columns (every order, without a relationship) keeps the NOSHOW note out of
    // sight and still writes it among all fields.
    auto* allOrders = new TDBRecList("ORDERS");
    allOrders->SelectWhere("ORDER BY ORDER_NO", nullptr, nullptr);
    view = OpenViewDialog(MainWindow, nullptr, nullptr, allOrders);
    ASSERT_TRUE(view);
    EXPECT_EQ(
        SendMessageA(reinterpret_cast<HWND>(SendDlgItemMessageA(view, IDC_LIST_VIEW, LVM_GETHEADER, 0, 0)),
                     HDM_GETITEMCOUNT, 0, 0),
        4); // Order, Customer, Amount, Paid
    DialogDriver allFields;
    allFields.Then([&](HWND dialog) {
        for (const char* name : {"shown.csv", "every.csv"}) {
            SetDlgItemTextA(dialog, IDC_OUTPUT_FILE, (folder + "\\" + name).c_str());
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            CheckDlgButton(dialog, IDC_OUTPUT_ALLFIELDS, BST_CHECKED);
        }
        DialogDriver::Click(dialog, IDCANCEL);
    });
    Press(view, IDC_LIST_REPORT);
    std::string shown = FileText(folder + "\\shown.csv");
    EXPECT_EQ(shown.substr(0, shown.find('\n') + 1), "\"Order\",\"Customer\",\"Amount\",\"Paid\"\r\n");
    std::string every = FileText(folder + "\\every.csv");
    EXPECT_EQ(every.substr(0, every.find('\n') + 1),
              "\"Order\",\"Customer\",\"Amount\",\"Note\",\"Paid\"\r\n");
    EXPECT_NE(every.find(",\"say \"\"hi\"\"\","), std::string::npos) << every;

    std::string png =
        std::string(KORVEL_SCREENSHOTS) + "\\record-export-" + TestDbKindName(GetParam()) + ".png";
    std::string why;
    ASSERT_TRUE(RenderPageToPng(folder + "\\page.htm", png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
    DestroyWindow(view);
}

} // namespace
