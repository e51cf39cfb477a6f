// The entity form's related records and its lists on real windows against both databases: the find list,
// the view of related records, the open-to-one button, the warning for a record not yet stored, the key
// lookup, and a list closed while a form browsing it fetches more rows.
// First: on Windows it brings windows.h, whose macros must rename every later use alike.
#include "forms_db_fixture.h"
#include "model_db_fixture.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "datamodel.h"
#include "dbrecord.h"
#include "editdlg.h"
#include "formgen.h"
#include "formoptions.h"
#include "forms_gui_setup.h"
#include "formsglobals.h"
#include "listdlg.h"
#include "reclist.h"
#include "reclistbox.h"
#include "recordfactory.h"
#include "seam_recorders.h"
#include "windowmanager.h"

namespace {

const char* const Tables[] = {
    "CREATE TABLE SUPPLIER (CODE VARCHAR(8) NOT NULL PRIMARY KEY, NAME VARCHAR(30), STATUS VARCHAR(1), "
    "ACTIVE SMALLINT)",
    "CREATE TABLE PRICE (SUPPLIER VARCHAR(8) NOT NULL, ITEM VARCHAR(10) NOT NULL, AMOUNT INTEGER, "
    "PRIMARY KEY (SUPPLIER, ITEM))",
};

class RelatedRecords : public FormsDbTest {
protected:
    void SetUp() override {
        FormsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        StartFormsDb("suppliers", Tables);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(GenerateFormTemplates(), 0);
        Exec("INSERT INTO SUPPLIER VALUES ('S01', 'Mill One', 'A', 1)");
        Exec("INSERT INTO SUPPLIER VALUES ('S02', 'Mill Two', 'I', 0)");
        Exec("INSERT INTO SUPPLIER VALUES ('T01', 'Trader', 'A', 1)");
        Exec("INSERT INTO PRICE VALUES ('S02', 'RYE', 7)");
        saved_ = {Skip_List_Box_If_Single_Find, Skip_List_Box_If_Single_View, Auto_Find};
    }
    void TearDown() override {
        for (HWND w = WindowManager.FirstWindow(); w; w = WindowManager.FirstWindow())
            DestroyWindow(w);
        Skip_List_Box_If_Single_Find = saved_[0];
        Skip_List_Box_If_Single_View = saved_[1];
        Auto_Find = saved_[2];
        WindowManager.Clear();
        FreeFormTemplates();
        ReleaseGlobalBuffers();
        ModelDbTest::TearDown();
    }
    HWND Open(const char* entity, const char* key = nullptr) {
        TDBRecord* record = CreateDBRecord(entity);
        if (key) {
            record->SetValue(0, key);
            record->Read();
        }
        return WindowManager.OpenEntityForm(CreateEditDlg(record, key ? 1 : 0), MainWindow, 0);
    }
    // The open windows other than `except`, of the given dialog kind.
    static std::vector<HWND> Windows(int kind, HWND except = nullptr) {
        std::vector<HWND> found;
        for (HWND w = WindowManager.FirstWindow(); w; w = WindowManager.NextWindow(w))
            if (w != except && WindowManager.FindDialog(w) && WindowManager.FindDialog(w)->GetKind() == kind)
                found.push_back(w);
        return found;
    }
    static std::string Text(HWND form, int id) {
        char text[512] = "";
        GetDlgItemTextA(form, id, text, sizeof text);
        return text;
    }
    static void Press(HWND form, int id) { SendMessageA(form, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    std::vector<int> saved_;
};

} // namespace

TEST_P(RelatedRecords, FindListsSeveralMatchesAndOneFillsTheFormAtOnce) {
    ScriptedMessageBoxes boxes;
    HWND form = Open("SUPPLIER");
    ASSERT_TRUE(form);
    struct Case {
        int skip;
        const char* typed;
        int findLists; // find dialogs open afterwards
        const char* shownName;
    } cases[] = {{0, "S0", 1, ""}, {1, "S0", 1, ""}, {1, "T", 0, "Trader"}, {0, "T", 1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.skip ? " skipping a single row's list" : ""));
        Skip_List_Box_If_Single_Find = c.skip;
        Press(form, IDC_FORM_RESET);
        SetDlgItemTextA(form, IDC_ATTR_VALUE + 0, c.typed);
        Press(form, IDC_FORM_FIND);
        std::vector<HWND> finds = Windows(DLG_KIND_FIND);
        EXPECT_EQ(static_cast<int>(finds.size()), c.findLists);
        EXPECT_EQ(Text(form, IDC_ATTR_VALUE + 1), c.shownName);
        for (HWND find : finds) {
            EXPECT_EQ(WindowManager.GetOwner(find), form);
            DestroyWindow(find);
        }
    }
    // The find dialog's choice fills the form as a found record.
    Skip_List_Box_If_Single_Find = 0;
    Press(form, IDC_FORM_RESET);
    SetDlgItemTextA(form, IDC_ATTR_VALUE + 0, "S0");
    Press(form, IDC_FORM_FIND);
    std::vector<HWND> finds = Windows(DLG_KIND_FIND);
    ASSERT_EQ(finds.size(), 1u);
    auto* find = dynamic_cast<TFindDlg*>(WindowManager.FindDialog(finds[0]));
    ASSERT_TRUE(find && find->GetListBox());
    EXPECT_EQ(find->GetListBox()->RowCount(), 2);
    find->GetListBox()->SetSelectionMark(1);
    LVITEMA select{};
    select.stateMask = select.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(find->GetListBox()->GetWindow(), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&select));
    SendMessageA(finds[0], WM_COMMAND, IDOK, 0);
    EXPECT_EQ(Text(form, IDC_ATTR_VALUE + 1), "Mill Two");
    EXPECT_EQ(dynamic_cast<TEditDlg*>(WindowManager.FindDialog(form))->GetStoreState(), 0);
}

TEST_P(RelatedRecords, RelatedRecordsNeedAStoredMainRecord) {
    ScriptedMessageBoxes boxes;
    HWND form = Open("SUPPLIER");
    ASSERT_TRUE(form);
    SetDlgItemTextA(form, IDC_ATTR_VALUE + 0, "S99");
    for (int id : {IDC_REL_ADD, IDC_REL_EDIT}) {
        Press(form, id);
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.LastText(), "You have not yet found/stored the main record.\nYou should do this first.");
        EXPECT_EQ(boxes.Shown().back().Caption, "Supplier");
    }
    EXPECT_TRUE(Windows(DLG_KIND_EDIT, form).empty());
}

// A price's open-to-one button opens its supplier, or a blank supplier form when there is none.
TEST_P(RelatedRecords, APriceOpensItsSupplierOrABlankForm) {
    ScriptedMessageBoxes boxes;
    // The open-to-one operation as its button (kind 1) runs it, on the relationship from a price to its supplier.
    TEntity* price = DataModel.FindEntity("PRICE");
    TRelationship* supplier = price->FindRelationship("SUPPLIER");
    int k = static_cast<int>(supplier - price->relationships);
    for (const char* code : {"S02", "S77"}) {
        HWND form = Open("PRICE");
        ASSERT_TRUE(form);
        SetDlgItemTextA(form, IDC_ATTR_VALUE + 0, code);
        SendMessageA(form, WM_COMMAND, IDC_REL_OPEN + k, 0);
        std::vector<HWND> opened = Windows(DLG_KIND_EDIT, form);
        ASSERT_EQ(opened.size(), 1u) << code;
        EXPECT_EQ(Text(opened[0], IDC_ATTR_VALUE + 1), std::string(code) == "S02" ? "Mill Two" : "") << code;
        DestroyWindow(form);
        EXPECT_FALSE(IsWindow(opened[0]));
    }
}

TEST_P(RelatedRecords, ViewingRelatedRecordsSkipsTheListForOneOrNone) {
    ScriptedMessageBoxes boxes;
    TEntity* supplier = DataModel.FindEntity("SUPPLIER");
    int k = static_cast<int>(supplier->FindRelationship("PRICES") - supplier->relationships);
    struct Case {
        const char* code;
        int skip;
        int views;
        int forms;
        const char* message;
    } cases[] = {{"S01", 1, 0, 0, "Related record(s) not found"},
                 {"S02", 1, 0, 1, ""},
                 {"S02", 0, 1, 0, ""},
                 {"S01", 0, 1, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.skip ? " skipping" : " listing"));
        Skip_List_Box_If_Single_View = c.skip;
        HWND form = Open("SUPPLIER", c.code);
        ASSERT_TRUE(form);
        SendMessageA(form, WM_COMMAND, IDC_REL_VIEW + k, 0);
        EXPECT_EQ(static_cast<int>(Windows(DLG_KIND_VIEW).size()), c.views);
        EXPECT_EQ(static_cast<int>(Windows(DLG_KIND_EDIT, form).size()), c.forms);
        EXPECT_EQ(Text(form, IDC_FORM_MESSAGE), c.message);
        DestroyWindow(form);
        EXPECT_TRUE(Windows(DLG_KIND_VIEW).empty());
    }
}

// Entering the first field after the keys reads the record by the typed key, once.
TEST_P(RelatedRecords, TheKeyLookupReadsTheRecordWhenTheKeysAreLeft) {
    ScriptedMessageBoxes boxes;
    Auto_Find = 1;
    HWND form = Open("SUPPLIER");
    ASSERT_TRUE(form);
    auto enter = [&](int attribute) {
        SendMessageA(form, WM_COMMAND, MAKEWPARAM(IDC_ATTR_VALUE + attribute, EN_SETFOCUS),
                     reinterpret_cast<LPARAM>(GetDlgItem(form, IDC_ATTR_VALUE + attribute)));
    };
    SetDlgItemTextA(form, IDC_ATTR_VALUE + 0, "S");
    enter(1);
    EXPECT_EQ(Text(form, IDC_FORM_MESSAGE), "There is more than one record matching this criteria");
    SetDlgItemTextA(form, IDC_ATTR_VALUE + 0, "X");
    enter(1);
    EXPECT_EQ(Text(form, IDC_FORM_MESSAGE), "Record not found");
    SetDlgItemTextA(form, IDC_ATTR_VALUE + 0, "T01");
    enter(1);
    EXPECT_EQ(Text(form, IDC_FORM_MESSAGE), "Found record");
    EXPECT_EQ(Text(form, IDC_ATTR_VALUE + 1), "Trader");
    // Found: entering fields reads nothing more until Reset.
    SetDlgItemTextA(form, IDC_ATTR_VALUE + 1, "typed");
    enter(1);
    EXPECT_EQ(Text(form, IDC_ATTR_VALUE + 1), "typed");

    // A key that only begins another's is a new record, not that one: the form keeps what was typed.
    DestroyWindow(form);
    form = Open("SUPPLIER");
    ASSERT_TRUE(form);
    SetDlgItemTextA(form, IDC_ATTR_VALUE + 0, "T0");
    enter(1);
    EXPECT_EQ(Text(form, IDC_FORM_MESSAGE), "Record not found");
    EXPECT_EQ(Text(form, IDC_ATTR_VALUE + 0), "T0");
    EXPECT_EQ(Text(form, IDC_ATTR_VALUE + 1), "");
    DestroyWindow(form);

    // A record read from the database keeps the clerk's change: its keys already name it.
    form = Open("SUPPLIER", "S01");
    ASSERT_TRUE(form);
    SetDlgItemTextA(form, IDC_ATTR_VALUE + 1, "");
    enter(1);
    EXPECT_EQ(Text(form, IDC_ATTR_VALUE + 1), "");
    EXPECT_EQ(Text(form, IDC_FORM_MESSAGE), "");
}

// A form browsing a long list fetches the rest before it moves on; when the window that owns the list
// closes meanwhile (a message handled between rows), the form goes with it and nothing is touched after.
TEST_P(RelatedRecords, AListClosedWhileAFormFetchesItsRowsLeavesNothingBehind) {
    ScriptedMessageBoxes boxes;
    for (int n = 0; n < 60; n++)
        Exec("INSERT INTO PRICE VALUES ('S01', 'ITEM" + std::to_string(100 + n) + "', " + std::to_string(n) + ")");
    HWND supplier = Open("SUPPLIER", "S01");
    ASSERT_TRUE(supplier);
    auto* form = dynamic_cast<TEditDlg*>(WindowManager.FindDialog(supplier));
    TRecListBox* prices = form->RelationList(0);
    ASSERT_TRUE(prices);
    EXPECT_EQ(prices->RowCount(), 32);
    EXPECT_EQ(Text(supplier, IDC_REL_COUNT), "(32...)");

    // Browsing to the next row completes the list first, and the supplier's count says so.
    LVITEMA select{};
    select.stateMask = select.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(prices->GetWindow(), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
    Press(supplier, IDC_REL_EDIT);
    std::vector<HWND> children = Windows(DLG_KIND_EDIT, supplier);
    ASSERT_EQ(children.size(), 1u);
    HWND child = children[0];
    Press(child, IDC_FORM_FIRST + 2);
    EXPECT_EQ(Text(child, IDC_ATTR_VALUE + 1), "ITEM101");
    EXPECT_EQ(prices->RowCount(), 60);
    EXPECT_EQ(Text(supplier, IDC_REL_COUNT), "(60)");

    // Again on a fresh list, with the supplier closing while the rows come.
    Press(supplier, IDC_FORM_REFRESH);
    prices = form->RelationList(0);
    EXPECT_EQ(prices->RowCount(), 32);
    PostMessageA(supplier, WM_CLOSE, 0, 0);
    Press(child, IDC_FORM_FIRST + 2);
    EXPECT_FALSE(IsWindow(supplier));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(WindowManager.CountOpen(), 0);
}

INSTANTIATE_TEST_SUITE_P(Db, RelatedRecords, KorvelDatabases(), KorvelDatabaseName);
