// The entity form on real windows against both databases: the clerk types into the controls, presses the
// buttons and answers the boxes; the rows in the database and the message line tell what happened.
// First: on Windows it brings windows.h, whose macros must rename every later use alike.
#include "forms_db_fixture.h"
#include "model_db_fixture.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "capture.h"
#include "colours_win.h"
#include "dialog_driver.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "editdlg.h"
#include "formgen.h"
#include "formoptions.h"
#include "forms_gui_setup.h"
#include "formsglobals.h"
#include "listdialogs_res.h"
#include "listdlg.h"
#include "reclist.h"
#include "reclistbox.h"
#include "recordfactory.h"
#include "tabpages.h"
#include "test_env.h"
#include "seam_recorders.h"
#include "windowmanager.h"

namespace {

const char* const Tables[] = {
    "CREATE TABLE SUPPLIER (CODE VARCHAR(8) NOT NULL PRIMARY KEY, NAME VARCHAR(30), STATUS VARCHAR(1), "
    "ACTIVE SMALLINT)",
    "CREATE TABLE PRICE (SUPPLIER VARCHAR(8) NOT NULL, ITEM VARCHAR(10) NOT NULL, AMOUNT INTEGER, "
    "PRIMARY KEY (SUPPLIER, ITEM))",
    "CREATE TABLE BATCH (CODE VARCHAR(8) NOT NULL PRIMARY KEY, MIX INTEGER, MADE DATE, AT TIME, LOGGED TIMESTAMP, "
    "QTY INTEGER, NOTE VARCHAR(30), SHEET VARCHAR(60))",
};

constexpr int CODE = 0, NAME = 1, STATUS = 2, ACTIVE = 3;

class EntityForm : public FormsDbTest {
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
        Exec("INSERT INTO SUPPLIER VALUES ('S02', 'Mill Two', 'Z', 0)");
        Exec("INSERT INTO SUPPLIER VALUES ('S03', 'Mill Three', NULL, NULL)");
        Exec("INSERT INTO PRICE VALUES ('S01', 'OATS', 10)");
        Exec("INSERT INTO PRICE VALUES ('S01', 'WHEAT', 12)");
        Exec("INSERT INTO BATCH VALUES ('B1', 1, '2024-03-05', '14:30:00', '2024-03-05 06:07:08', 4, 'First note', NULL)");
        saved_ = {If_Keys_Are_Changed, Allow_Cascaded_Updates, Skip_List_Box_If_Single_Find, Auto_Close,
                  Prompt_Before_Update,  Warn_On_Find,           DISABLE_RESET_AFTER_STORE,
                  Auto_Recalc,         Prompt_Before_Delete};
    }
    void TearDown() override {
        for (HWND window : ThreadForms())
            DestroyWindow(window);
        If_Keys_Are_Changed = saved_[0];
        Allow_Cascaded_Updates = saved_[1];
        Skip_List_Box_If_Single_Find = saved_[2];
        Auto_Close = saved_[3];
        Prompt_Before_Update = saved_[4];
        Warn_On_Find = saved_[5];
        DISABLE_RESET_AFTER_STORE = saved_[6];
        Auto_Recalc = saved_[7];
        Prompt_Before_Delete = saved_[8];
        DataModel.FindEntity("SUPPLIER")->attributes[NAME].keeponreset = 0;
        WindowManager.Clear();
        FreeFormTemplates();
        ReleaseGlobalBuffers();
        ModelDbTest::TearDown();
    }
    static std::vector<HWND> ThreadForms() {
        std::vector<HWND> forms;
        for (HWND w = WindowManager.FirstWindow(); w; w = WindowManager.NextWindow(w))
            if (IsWindow(w))
                forms.push_back(w);
        return forms;
    }
    // Opens the form of a new record, or of the stored record with that key.
    HWND Open(const char* entity, const char* key = nullptr) {
        TDBRecord* record = CreateDBRecord(entity);
        if (key) {
            record->SetValue(0, key);
            record->Read();
        }
        HWND form = WindowManager.OpenEntityForm(CreateEditDlg(record, key ? 1 : 0), MainWindow, 0);
        EXPECT_TRUE(form);
        return form;
    }
    static TEditDlg* Form(HWND window) { return dynamic_cast<TEditDlg*>(WindowManager.FindDialog(window)); }
    static void Type(HWND form, int attribute, const char* text) {
        SetDlgItemTextA(form, IDC_ATTR_VALUE + attribute, text);
    }
    static std::string Shown(HWND form, int attribute) {
        char text[256] = "";
        GetDlgItemTextA(form, IDC_ATTR_VALUE + attribute, text, sizeof text);
        return text;
    }
    static void Press(HWND form, int id) { SendMessageA(form, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    static std::string MessageLine(HWND form) {
        char text[512] = "";
        GetDlgItemTextA(form, IDC_FORM_MESSAGE, text, sizeof text);
        return text;
    }
    std::string One(const std::string& sql) { return direct_.Scalar(sql); }
    // Runs the messages posted to the thread's windows (a close the form posted to itself).
    static void Pump() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    static int FindDialogs() {
        int n = 0;
        for (HWND w = WindowManager.FirstWindow(); w; w = WindowManager.NextWindow(w))
            n += dynamic_cast<TFindDlg*>(WindowManager.FindDialog(w)) != nullptr;
        return n;
    }
    static bool SaveEnabled(HWND form) { return IsWindowEnabled(GetDlgItem(form, IDC_FORM_SAVE)); }
    std::vector<int> saved_;
};

// Sets a model option of the suppliers' model (RESET:SUPPLIER, UPDATE:SUPPLIER) for one scope.
class OptionValue {
public:
    OptionValue(const char* name, const char* value) : option_(DataModel.FindOption(name)) {
        if (option_) {
            kept_ = option_->value;
            option_->value = const_cast<char*>(value);
        }
    }
    ~OptionValue() {
        if (option_)
            option_->value = kept_;
    }
    OptionValue(const OptionValue&) = delete;
    OptionValue& operator=(const OptionValue&) = delete;

private:
    TModelOption* option_;
    char* kept_ = nullptr;
};

} // namespace

TEST_P(EntityForm, TheClerkStoresFindsBrowsesAndDeletes) {
    ScriptedMessageBoxes boxes;
    HWND form = Open("SUPPLIER");
    ASSERT_TRUE(form);
    // A new record: the optional list starts at its none entry, the check box is undecided.
    EXPECT_EQ(SendDlgItemMessageA(form, IDC_ATTR_VALUE + STATUS, CB_GETCURSEL, 0, 0), 0);
    char none[32] = "";
    SendDlgItemMessageA(form, IDC_ATTR_VALUE + STATUS, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(none));
    EXPECT_STREQ(none, "(None)");
    EXPECT_EQ(SendDlgItemMessageA(form, IDC_ATTR_VALUE + ACTIVE, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(Form(form)->GetStoreState(), 2);

    Type(form, CODE, "S10");
    Type(form, NAME, "Oat O'Brien");
    EXPECT_EQ(Form(form)->GetStoreState(), 1);
    SendDlgItemMessageA(form, IDC_ATTR_VALUE + STATUS, CB_SETCURSEL, 2, 0);
    SendDlgItemMessageA(form, IDC_ATTR_VALUE + ACTIVE, BM_SETCHECK, BST_CHECKED, 0);
    Press(form, IDC_FORM_SAVE);
    EXPECT_EQ(MessageLine(form), "Record successfully stored");
    EXPECT_EQ(One("SELECT NAME || '/' || STATUS || '/' || ACTIVE FROM SUPPLIER WHERE CODE = 'S10'"),
              "Oat O'Brien/I/1");

    // Find by example with one match fills the form; an undecided box reads back as no value.
    Skip_List_Box_If_Single_Find = 1;
    Press(form, IDC_FORM_RESET);
    EXPECT_EQ(Shown(form, CODE), "");
    Type(form, CODE, "S03");
    Press(form, IDC_FORM_FIND);
    EXPECT_EQ(Shown(form, NAME), "Mill Three");
    EXPECT_EQ(Form(form)->GetFoundFlag(), 1);
    EXPECT_EQ(Form(form)->GetStoreState(), 0);
    EXPECT_EQ(SendDlgItemMessageA(form, IDC_ATTR_VALUE + ACTIVE, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    Type(form, NAME, "Mill 3");
    Press(form, IDC_FORM_SAVE);
    EXPECT_EQ(One("SELECT NAME || '/' || COALESCE(ACTIVE, -1) FROM SUPPLIER WHERE CODE = 'S03'"), "Mill 3/-1");

    // A pattern the clerk types is the clerk's; the value travels as a parameter, quote and all.
    Press(form, IDC_FORM_RESET);
    Type(form, NAME, "Oat O'B");
    Press(form, IDC_FORM_FIND);
    EXPECT_EQ(Shown(form, CODE), "S10");
    Press(form, IDC_FORM_RESET);
    Type(form, CODE, "S9");
    Press(form, IDC_FORM_FIND);
    EXPECT_EQ(MessageLine(form), "Record not found");

    // Browsing without a list goes in key order.
    Press(form, IDC_FORM_FIRST);
    EXPECT_EQ(Shown(form, CODE), "S01");
    Press(form, IDC_FORM_FIRST + 2);
    EXPECT_EQ(Shown(form, CODE), "S02");
    Press(form, IDC_FORM_FIRST + 1);
    Press(form, IDC_FORM_FIRST + 1);
    EXPECT_EQ(MessageLine(form), "No more records in this direction");
    EXPECT_EQ(Shown(form, CODE), "S01");

    // S01 has prices: the delete is refused with the box, and nothing goes.
    Press(form, IDC_FORM_DELETE);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().back().Caption, "Could not delete record");
    EXPECT_NE(MessageLine(form).find("Related record(s) found"), std::string::npos) << MessageLine(form);
    EXPECT_EQ(One("SELECT COUNT(*) FROM SUPPLIER WHERE CODE = 'S01'"), "1");

    Press(form, IDC_FORM_FIRST + 3);
    EXPECT_EQ(Shown(form, CODE), "S10");
    Press(form, IDC_FORM_DELETE);
    EXPECT_EQ(MessageLine(form), "Record successfully deleted");
    EXPECT_EQ(One("SELECT COUNT(*) FROM SUPPLIER WHERE CODE = 'S10'"), "0");
    EXPECT_EQ(Shown(form, CODE), "");
}

// A changed key reaches the supplier's prices only when the clerk allows it and says so.
TEST_P(EntityForm, ChangedKeysCascadeOnlyWithConsent) {
    struct Case {
        const char* name;
        int keysChanged; // If_Keys_Are_Changed
        int allowCascade;
        int answer; // to the cascade question
        const char* oldKept; // S01 still stored
        const char* newStored; // S77 stored
        const char* priceOwner;
    } cases[] = {
        {"insert as new", 0, 0, 0, "1", "1", "S01"},
        {"update refused without cascades", 1, 0, 0, "1", "0", "S01"},
        {"cascade declined", 1, 1, IDNO, "1", "0", "S01"},
        {"cascade accepted", 1, 1, IDYES, "0", "1", "S77"},
    };
    for (int transactions : {1, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (transactions ? " in a transaction" : " in autocommit"));
            DataModel.transactions = transactions;
            If_Keys_Are_Changed = c.keysChanged;
            Allow_Cascaded_Updates = c.allowCascade;
            ScriptedMessageBoxes boxes;
            if (c.answer)
                boxes.Answer(c.answer);
            HWND form = Open("SUPPLIER", "S01");
            ASSERT_TRUE(form);
            Type(form, CODE, "S77");
            Press(form, IDC_FORM_SAVE);
            EXPECT_EQ(One("SELECT COUNT(*) FROM SUPPLIER WHERE CODE = 'S01'"), c.oldKept);
            EXPECT_EQ(One("SELECT COUNT(*) FROM SUPPLIER WHERE CODE = 'S77'"), c.newStored);
            EXPECT_EQ(One("SELECT MIN(SUPPLIER) || MAX(SUPPLIER) FROM PRICE"),
                      std::string(c.priceOwner) + c.priceOwner);
            if (std::string(c.newStored) == "0") {
                // Refused: the form keeps what the clerk typed and says why.
                EXPECT_EQ(Shown(form, CODE), "S77");
                EXPECT_NE(MessageLine(form).find("Related record(s) found"), std::string::npos)
                    << MessageLine(form);
            } else {
                EXPECT_EQ(MessageLine(form), "Record successfully stored");
            }
            DestroyWindow(form);
            // Back to the start for the next case.
            Exec("DELETE FROM PRICE");
            Exec("DELETE FROM SUPPLIER WHERE CODE IN ('S77', 'S01')");
            Exec("INSERT INTO SUPPLIER VALUES ('S01', 'Mill One', 'A', 1)");
            Exec("INSERT INTO PRICE VALUES ('S01', 'OATS', 10)");
            Exec("INSERT INTO PRICE VALUES ('S01', 'WHEAT', 12)");
        }
    }
}

// The changed-keys question stores only on its Yes (insert) or No (replace): Cancel, and a box ended
// without an answer (the session's time-out ends it with Cancel or 0), store nothing.
TEST_P(EntityForm, AChangedKeyQuestionEndedWithoutYesOrNoStoresNothing) {
    struct Case {
        int answer;
        const char* oldKept;   // S02 still stored
        const char* newStored; // S78 stored
    } cases[] = {{IDYES, "1", "1"}, {IDNO, "0", "1"}, {IDCANCEL, "1", "0"}, {0, "1", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("answer " + std::to_string(c.answer));
        If_Keys_Are_Changed = 2;
        ScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        HWND form = Open("SUPPLIER", "S02");
        ASSERT_TRUE(form);
        Type(form, CODE, "S78");
        Press(form, IDC_FORM_SAVE);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_NE(boxes.Shown()[0].Text.find("You have changed the record's key fields."), std::string::npos);
        EXPECT_EQ(One("SELECT COUNT(*) FROM SUPPLIER WHERE CODE = 'S02'"), c.oldKept);
        EXPECT_EQ(One("SELECT COUNT(*) FROM SUPPLIER WHERE CODE = 'S78'"), c.newStored);
        DestroyWindow(form);
        Exec("DELETE FROM SUPPLIER WHERE CODE IN ('S78', 'S02')");
        Exec("INSERT INTO SUPPLIER VALUES ('S02', 'Mill Two', 'Z', 0)");
    }
}

// What the form cannot show it never writes: a stored code that is not in the list stays as it was.
TEST_P(EntityForm, AValueTheFormCannotShowKeepsItsStoredValue) {
    ScriptedMessageBoxes boxes;
    HWND form = Open("SUPPLIER", "S02");
    ASSERT_TRUE(form);
    EXPECT_EQ(Shown(form, NAME), "Mill Two");
    EXPECT_EQ(SendDlgItemMessageA(form, IDC_ATTR_VALUE + STATUS, CB_GETCURSEL, 0, 0), CB_ERR);
    Type(form, NAME, "Mill II");
    Press(form, IDC_FORM_SAVE);
    EXPECT_EQ(MessageLine(form), "Record successfully stored");
    EXPECT_EQ(One("SELECT NAME || '/' || STATUS FROM SUPPLIER WHERE CODE = 'S02'"), "Mill II/Z");
    // Choosing the none entry is a choice: the value goes.
    SendDlgItemMessageA(form, IDC_ATTR_VALUE + STATUS, CB_SETCURSEL, 0, 0);
    Press(form, IDC_FORM_SAVE);
    EXPECT_EQ(One("SELECT COALESCE(STATUS, 'null') FROM SUPPLIER WHERE CODE = 'S02'"), "null");
}

// A record deleted elsewhere while a form shows it is not stored again behind the clerk's back.
TEST_P(EntityForm, ARecordDeletedElsewhereIsNotSilentlyStoredAgain) {
    for (int answer : {IDNO, IDYES}) {
        ScriptedMessageBoxes boxes;
        boxes.Answer(answer);
        HWND form = Open("SUPPLIER", "S03");
        ASSERT_TRUE(form);
        Exec("DELETE FROM SUPPLIER WHERE CODE = 'S03'");
        Press(form, IDC_FORM_SAVE);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_NE(boxes.LastText().find("deleted"), std::string::npos);
        EXPECT_EQ(One("SELECT COUNT(*) FROM SUPPLIER WHERE CODE = 'S03'"), answer == IDYES ? "1" : "0");
        DestroyWindow(form);
        // The next form opens on the stored record again.
        Exec("DELETE FROM SUPPLIER WHERE CODE = 'S03'");
        Exec("INSERT INTO SUPPLIER VALUES ('S03', 'Mill Three', NULL, NULL)");
    }
    // A new record is inserted without a question.
    ScriptedMessageBoxes boxes;
    HWND form = Open("SUPPLIER");
    Type(form, CODE, "S04");
    Press(form, IDC_FORM_SAVE);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(One("SELECT COUNT(*) FROM SUPPLIER WHERE CODE = 'S04'"), "1");
}

// Keys typed into a blank form that name a stored record: storing would put the form's values, empty
// fields and all, over that record.  The clerk is asked first, No the default; Yes replaces it, and the
// form then holds the stored record (a second Save asks nothing).  With Prompt_Before_Update on this is
// the one question.
TEST_P(EntityForm, ABlankFormOverAStoredKeyReplacesItOnlyWhenTheClerkSaysSo) {
    const std::string question = "A record with these key values already exists.\nDo you wish to replace it "
                                 "with the values on this form?";
    struct Case {
        int prompt; // Prompt_Before_Update
        int answer;
        const char* stored; // name/status/active of S01 afterwards
        const char* line;
    } cases[] = {
        {0, IDNO, "Mill One/A/1", ""},
        {1, IDNO, "Mill One/A/1", ""},
        {0, IDYES, "Mill Uno/-/-", "Record successfully stored"},
        {1, IDYES, "Mill Uno/-/-", "Record successfully stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("prompt " + std::to_string(c.prompt) + " / answer " + std::to_string(c.answer));
        Prompt_Before_Update = c.prompt;
        ScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        HWND form = Open("SUPPLIER");
        ASSERT_TRUE(form);
        Type(form, CODE, "S01");
        Type(form, NAME, "Mill Uno");
        Press(form, IDC_FORM_SAVE);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, question);
        EXPECT_EQ(boxes.Shown()[0].Caption, "Supplier");
        EXPECT_EQ(boxes.Shown()[0].Type & MB_DEFMASK, static_cast<unsigned>(MB_DEFBUTTON2));
        EXPECT_EQ(One("SELECT NAME || '/' || COALESCE(STATUS, '-') || '/' || COALESCE(CAST(ACTIVE AS "
                      "VARCHAR(2)), '-') FROM SUPPLIER WHERE CODE = 'S01'"),
                  c.stored);
        EXPECT_EQ(MessageLine(form), c.line);
        EXPECT_EQ(Shown(form, NAME), "Mill Uno"); // kept on the form either way
        if (c.answer == IDYES && !c.prompt) {
            Type(form, NAME, "Mill Una");
            Press(form, IDC_FORM_SAVE);
            EXPECT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(One("SELECT NAME FROM SUPPLIER WHERE CODE = 'S01'"), "Mill Una");
        }
        DestroyWindow(form);
        Exec("UPDATE SUPPLIER SET NAME = 'Mill One', STATUS = 'A', ACTIVE = 1 WHERE CODE = 'S01'");
    }
}

// A form opened in the loaded state without a row (Edit with none chosen, from an entity's list or from
// the supplier's list of prices) holds no stored record: keys typed into it that name one ask before
// replacing it.  Edit with a row chosen stores that row's changes without a question.
TEST_P(EntityForm, EditWithNoRowChosenAsksBeforeReplacingAStoredRecord) {
    HWND supplier = Open("SUPPLIER", "S01");
    ASSERT_TRUE(supplier);
    auto* all = new TDBRecList("SUPPLIER");
    all->SelectWhere("ORDER BY CODE", nullptr, nullptr);
    HWND view = OpenViewDialog(MainWindow, nullptr, nullptr, all);
    ASSERT_TRUE(view);
    // The form an Edit opened, found as the new window of the table.
    auto editFrom = [&](HWND opener, int button) -> HWND {
        std::vector<HWND> before = ThreadForms();
        Press(opener, button);
        for (HWND w : ThreadForms())
            if (std::find(before.begin(), before.end(), w) == before.end())
                return w;
        return nullptr;
    };
    struct Case {
        const char* name;
        HWND opener;
        int button;
        int keyField, valueField;
        const char *key, *value; // typed
        const char* query;       // the stored value
        const char *before, *after;
    } cases[] = {
        {"entity list", view, IDC_LIST_EDIT, CODE, NAME, "S02", "Mill II",
         "SELECT NAME FROM SUPPLIER WHERE CODE = 'S02'", "Mill Two", "Mill II"},
        {"price list", supplier, IDC_REL_EDIT, 1, 2, "OATS", "7",
         "SELECT AMOUNT FROM PRICE WHERE SUPPLIER = 'S01' AND ITEM = 'OATS'", "10", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDNO);
        boxes.Answer(IDYES);
        HWND form = editFrom(c.opener, c.button);
        ASSERT_TRUE(form);
        Type(form, c.keyField, c.key);
        Type(form, c.valueField, c.value);
        Press(form, IDC_FORM_SAVE);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text.rfind("A record with these key values already exists.", 0), 0u)
            << boxes.Shown()[0].Text;
        EXPECT_EQ(One(c.query), c.before);
        Press(form, IDC_FORM_SAVE);
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(One(c.query), c.after);
        EXPECT_EQ(MessageLine(form), "Record successfully stored");
        DestroyWindow(form);
    }
    // A chosen row is the stored record itself.
    ScriptedMessageBoxes boxes;
    LVITEMA select{};
    select.stateMask = select.state = LVIS_SELECTED;
    SendDlgItemMessageA(view, IDC_LIST_VIEW, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&select));
    HWND form = editFrom(view, IDC_LIST_EDIT);
    ASSERT_TRUE(form);
    EXPECT_EQ(Shown(form, CODE), "S03");
    Type(form, NAME, "Mill III");
    Press(form, IDC_FORM_SAVE);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_EQ(One("SELECT NAME FROM SUPPLIER WHERE CODE = 'S03'"), "Mill III");
}

// A key retyped in other letters names another record on these databases: Store treats it as a changed
// key (the clerk chooses between a new record and the replaced one, and a cascade to the prices needs
// consent), never as a record deleted meanwhile; and moving on from it asks first.
TEST_P(EntityForm, AKeyRetypedInOtherLetterCaseIsAChangedKey) {
    struct Case {
        const char* code;
        int allowCascade;
        std::vector<int> answers; // the changed-keys question, then the cascade question
        const char* codes;        // the stored codes that begin with S or s
        const char* priceOwner;
    } cases[] = {
        {"S03", 0, {IDNO}, "S01 S02 s03", "S01"},
        {"S03", 0, {IDCANCEL}, "S01 S02 S03", "S01"},
        {"S01", 1, {IDNO, IDYES}, "S02 S03 s01", "s01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / first answer " + std::to_string(c.answers[0]));
        If_Keys_Are_Changed = 2;
        Allow_Cascaded_Updates = c.allowCascade;
        ScriptedMessageBoxes boxes;
        for (int answer : c.answers)
            boxes.Answer(answer);
        HWND form = Open("SUPPLIER", c.code);
        ASSERT_TRUE(form);
        std::string lower = c.code;
        lower[0] = 's';
        Type(form, CODE, lower.c_str());
        Press(form, IDC_FORM_SAVE);
        ASSERT_EQ(boxes.Shown().size(), c.answers.size());
        EXPECT_EQ(boxes.Shown()[0].Text.rfind("You have changed the record's key fields.", 0), 0u)
            << boxes.Shown()[0].Text;
        std::string codes;
        for (std::string code : {"S01", "S02", "S03", "s01", "s02", "s03"})
            if (One("SELECT COUNT(*) FROM SUPPLIER WHERE CODE = '" + code + "'") == "1")
                codes += (codes.empty() ? "" : " ") + code;
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(One("SELECT MIN(SUPPLIER) || MAX(SUPPLIER) FROM PRICE"),
                  std::string(c.priceOwner) + c.priceOwner);
        DestroyWindow(form);
        Exec("DELETE FROM PRICE");
        Exec("DELETE FROM SUPPLIER");
        Exec("INSERT INTO SUPPLIER VALUES ('S01', 'Mill One', 'A', 1)");
        Exec("INSERT INTO SUPPLIER VALUES ('S02', 'Mill Two', 'Z', 0)");
        Exec("INSERT INTO SUPPLIER VALUES ('S03', 'Mill Three', NULL, NULL)");
        Exec("INSERT INTO PRICE VALUES ('S01', 'OATS', 10)");
        Exec("INSERT INTO PRICE VALUES ('S01', 'WHEAT', 12)");
    }
    // Moving on from a key retyped so asks before the change is lost.
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    HWND form = Open("SUPPLIER", "S02");
    ASSERT_TRUE(form);
    Type(form, CODE, "s02");
    Press(form, IDC_FORM_FIRST + 2);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "You have changed this record.\nMove on without storing the changes?");
    EXPECT_EQ(Shown(form, CODE), "s02");
}

TEST_P(EntityForm, PricesListOnTheSupplierAndFollowTheChildForms) {
    ScriptedMessageBoxes boxes;
    HWND form = Open("SUPPLIER", "S01");
    ASSERT_TRUE(form);
    TRecListBox* prices = Form(form)->RelationList(0);
    ASSERT_TRUE(prices);
    EXPECT_EQ(prices->RowCount(), 2);
    char count[64] = "";
    GetDlgItemTextA(form, IDC_REL_COUNT, count, sizeof count);
    EXPECT_STREQ(count, "(2)");
    // The list view asks the form for its cell texts.
    HWND list = GetDlgItem(form, IDC_REL_LIST);
    char cell[64] = "";
    LVITEMA item{};
    item.iSubItem = 0;
    item.pszText = cell;
    item.cchTextMax = sizeof cell;
    SendMessageA(list, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(cell, "WHEAT");

    // Add: a new price linked to the supplier, its link fixed; storing it refreshes the supplier's list.
    Press(form, IDC_REL_ADD);
    std::vector<HWND> forms = ThreadForms();
    ASSERT_EQ(forms.size(), 2u);
    HWND child = forms[0] == form ? forms[1] : forms[0];
    EXPECT_EQ(Shown(child, 0), "S01");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(child, IDC_ATTR_VALUE + 0)));
    Type(child, 1, "BARLEY");
    Type(child, 2, "9");
    Press(child, IDC_FORM_SAVE);
    EXPECT_EQ(MessageLine(child), "Record successfully stored");
    EXPECT_EQ(prices->RowCount(), 3);
    GetDlgItemTextA(form, IDC_REL_COUNT, count, sizeof count);
    EXPECT_STREQ(count, "(3)");
    DestroyWindow(child);

    // Edit the highlighted row; browsing the child form moves through the supplier's list.
    prices->SetSelectionMark(0);
    LVITEMA select{};
    select.stateMask = select.state = LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
    Press(form, IDC_REL_EDIT);
    forms = ThreadForms();
    ASSERT_EQ(forms.size(), 2u);
    child = forms[0] == form ? forms[1] : forms[0];
    EXPECT_EQ(Shown(child, 1), "BARLEY");
    Press(child, IDC_FORM_FIRST + 1);
    EXPECT_EQ(MessageLine(child), "No more records in the list in this direction");
    Press(child, IDC_FORM_FIRST + 2);
    EXPECT_EQ(Shown(child, 1), "OATS");
    Press(child, IDC_FORM_FIRST + 3);
    EXPECT_EQ(Shown(child, 1), "WHEAT");
    Press(child, IDC_FORM_FIRST + 2);
    EXPECT_EQ(MessageLine(child), "No more records in the list in this direction");
    // Closing the supplier closes the price form it opened.
    DestroyWindow(form);
    EXPECT_FALSE(IsWindow(child));
}

TEST_P(EntityForm, TheRelatedRowDeletedFromTheListGoesAndTheListFollows) {
    ScriptedMessageBoxes boxes;
    HWND form = Open("SUPPLIER", "S01");
    ASSERT_TRUE(form);
    TRecListBox* prices = Form(form)->RelationList(0);
    ASSERT_TRUE(prices);
    LVITEMA select{};
    select.stateMask = select.state = LVIS_SELECTED;
    SendMessageA(GetDlgItem(form, IDC_REL_LIST), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&select));
    Press(form, IDC_REL_DELETE);
    EXPECT_EQ(One("SELECT COUNT(*) FROM PRICE"), "1");
    EXPECT_EQ(One("SELECT ITEM FROM PRICE"), "OATS");
    EXPECT_EQ(prices->RowCount(), 1);
}

// Forms that depend on each other, or an entity that depends on itself, refresh each window once.
TEST_P(EntityForm, DependentFormsRefreshEachOtherOnce) {
    ScriptedMessageBoxes boxes;
    TEntity* supplier = DataModel.FindEntity("SUPPLIER");
    TEntity* price = DataModel.FindEntity("PRICE");
    supplier->AddDependentEntity(supplier);
    supplier->AddDependentEntity(price);
    price->AddDependentEntity(supplier);
    HWND first = Open("SUPPLIER", "S01");
    HWND second = Open("SUPPLIER", "S02");
    HWND third = Open("PRICE");
    ASSERT_TRUE(first && second && third);
    Exec("INSERT INTO PRICE VALUES ('S02', 'RYE', 5)");
    Press(first, IDC_FORM_REFRESH);
    // The second form was refreshed by the first: its list of prices shows the new one.
    char count[64] = "";
    GetDlgItemTextA(second, IDC_REL_COUNT, count, sizeof count);
    EXPECT_STREQ(count, "(1)");
    EXPECT_TRUE(IsWindow(first));
}

TEST_P(EntityForm, AFoundRecordLooksRight) {
    ScriptedMessageBoxes boxes;
    Skip_List_Box_If_Single_Find = 1;
    HWND form = Open("SUPPLIER");
    ASSERT_TRUE(form);
    Type(form, CODE, "S01");
    Press(form, IDC_FORM_FIND);
    ASSERT_EQ(Shown(form, NAME), "Mill One");
    ShowWindow(form, SW_SHOWNOACTIVATE);
    std::string png = std::string(KORVEL_SCREENSHOTS) + "\\entity_form_found.png";
    EXPECT_TRUE(SaveWindowPng(form, png)) << png;
}

// Moving on from a record read and changed asks first, No the default: No keeps the change on the form,
// Yes moves on and stores nothing.  An untouched record moves without a question.
TEST_P(EntityForm, MovingOnFromAChangedRecordAsksFirst) {
    struct Case {
        const char* typed; // into the name, or null for none
        int answer;
        bool asked;
        const char* code;  // shown afterwards
        const char* name;
    } cases[] = {
        {"Mill Uno", IDNO, true, "S01", "Mill Uno"},
        {"Mill Uno", IDYES, true, "S02", "Mill Two"},
        {nullptr, IDNO, false, "S02", "Mill Two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed ? c.typed : "untouched") + " / answer " + std::to_string(c.answer));
        ScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        HWND form = Open("SUPPLIER", "S01");
        ASSERT_TRUE(form);
        if (c.typed)
            Type(form, NAME, c.typed);
        Press(form, IDC_FORM_FIRST + 2);
        ASSERT_EQ(boxes.Shown().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.Shown()[0].Text, "You have changed this record.\nMove on without storing the changes?");
            EXPECT_EQ(boxes.Shown()[0].Type & MB_DEFMASK, static_cast<unsigned>(MB_DEFBUTTON2));
        }
        EXPECT_EQ(Shown(form, CODE), c.code);
        EXPECT_EQ(Shown(form, NAME), c.name);
        EXPECT_EQ(One("SELECT NAME FROM SUPPLIER WHERE CODE = 'S01'"), "Mill One");
        DestroyWindow(form);
    }
}

// Delete asks with No first, and deletes the record the form read: after the clerk typed over its key,
// it refuses rather than delete the record the typed key names.  A key typed on a blank form still
// deletes that record.
TEST_P(EntityForm, DeleteAsksWithNoFirstAndTakesOnlyTheRecordRead) {
    Prompt_Before_Delete = 1;
    struct Case {
        const char* opened; // the record the form read, or null for a blank form
        const char* typed;  // into the key, or null for none
        int answer;
        const char* line;   // the message line after Delete
        const char* left;   // the codes still stored
    } cases[] = {
        {"S03", nullptr, IDNO, "", "S01 S02 S03"},
        {"S03", "S02", IDYES, "You have changed the record's key fields: Reset, or Find the record to delete",
         "S01 S02 S03"},
        {nullptr, "S02", IDYES, "Record successfully deleted", "S01 S03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opened ? c.opened : "blank") + " / " + (c.typed ? c.typed : "-"));
        ScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        HWND form = c.opened ? Open("SUPPLIER", c.opened) : Open("SUPPLIER");
        ASSERT_TRUE(form);
        if (c.typed)
            Type(form, CODE, c.typed);
        Press(form, IDC_FORM_DELETE);
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.Shown()[0].Text, "Do you wish to delete this record?");
        EXPECT_EQ(boxes.Shown()[0].Type & MB_DEFMASK, static_cast<unsigned>(MB_DEFBUTTON2));
        EXPECT_EQ(MessageLine(form), c.line);
        std::string left;
        for (std::string code : {"S01", "S02", "S03"})
            if (One("SELECT COUNT(*) FROM SUPPLIER WHERE CODE = '" + code + "'") == "1")
                left += (left.empty() ? "" : " ") + code;
        EXPECT_EQ(left, c.left);
        DestroyWindow(form);
    }
}

// Store asks before an update only when the clerk wants to be asked, with No first for an unchanged record.
TEST_P(EntityForm, StoreAsksBeforeUpdatingWhenTheClerkWantsIt) {
    struct Case {
        int prompt;
        const char* typed; // into the name, or null for none
        int answer;
        const char* box;   // the question, "" for none
        bool noFirst;
        const char* stored;
    } cases[] = {
        {0, "Mill Uno", IDNO, "", false, "Mill Uno"},
        {1, "Mill Uno", IDYES, "Record has changed. Update it?", false, "Mill Uno"},
        {1, "Mill Uno", IDNO, "Record has changed. Update it?", false, "Mill One"},
        {1, nullptr, IDNO, "You have not altered the record. Do you still wish to update it?", true, "Mill One"},
        {1, nullptr, IDYES, "You have not altered the record. Do you still wish to update it?", true, "Mill One"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed ? c.typed : "unchanged") + " / answer " + std::to_string(c.answer));
        Prompt_Before_Update = c.prompt;
        ScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        HWND form = Open("SUPPLIER", "S01");
        ASSERT_TRUE(form);
        if (c.typed)
            Type(form, NAME, c.typed);
        Press(form, IDC_FORM_SAVE);
        EXPECT_EQ(boxes.LastText(), c.box);
        if (!boxes.Shown().empty()) {
            EXPECT_EQ(boxes.Shown()[0].Caption, "Supplier");
            EXPECT_EQ((boxes.Shown()[0].Type & MB_DEFMASK) == MB_DEFBUTTON2, c.noFirst);
        }
        EXPECT_EQ(One("SELECT NAME FROM SUPPLIER WHERE CODE = 'S01'"), c.stored);
        EXPECT_EQ(MessageLine(form), c.answer == IDNO && *c.box ? "" : "Record successfully stored");
        DestroyWindow(form);
        Exec("UPDATE SUPPLIER SET NAME = 'Mill One' WHERE CODE = 'S01'");
    }
}

// Find warns before an unbounded or unindexed search as the clerk chose; No runs nothing.
TEST_P(EntityForm, FindWarnsAsTheClerkChose) {
    const std::string everything = "You have not filled out any fields, and the search will find every record in "
                                   "the table.\nDo you wish to continue?";
    const std::string unindexed = "None of the filled out fields are indexed in the database, so the search could "
                                  "take a while.\nDo you wish to continue?";
    struct Case {
        int warn;
        const char* code; // CODE is indexed, NAME is not
        const char* name;
        int answer;
        std::string box;
        int lists; // find dialogs opened
    } cases[] = {
        {0, "", "", IDNO, "", 1},           {1, "", "", IDNO, everything, 0},
        {1, "", "", IDYES, everything, 1},  {1, "", "Mill", IDNO, "", 1},
        {2, "", "Mill", IDNO, unindexed, 0}, {2, "S0", "Mill", IDNO, "", 1},
        {2, "", "", IDNO, everything, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("warn " + std::to_string(c.warn) + " code '" + c.code + "' name '" + c.name + "' answer " +
                     std::to_string(c.answer));
        Warn_On_Find = c.warn;
        ScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        HWND form = Open("SUPPLIER");
        ASSERT_TRUE(form);
        Type(form, CODE, c.code);
        Type(form, NAME, c.name);
        Press(form, IDC_FORM_FIND);
        EXPECT_EQ(boxes.LastText(), c.box);
        if (!boxes.Shown().empty()) {
            EXPECT_EQ(boxes.Shown()[0].Type & MB_DEFMASK, static_cast<unsigned>(MB_DEFBUTTON2));
        }
        EXPECT_EQ(FindDialogs(), c.lists);
        EXPECT_EQ(MessageLine(form), "");
        DestroyWindow(form); // and the find dialog it owns
    }
}

// After a successful Store or Delete the form closes as Auto_Close says: never, when it was opened from
// another window than the main window, or always.
TEST_P(EntityForm, FormsCloseAfterStoreAndDeleteAsAutoCloseSays) {
    struct Case {
        int autoClose;
        bool fromAnotherForm;
        bool closes;
    } cases[] = {{0, true, false}, {1, false, false}, {1, true, true}, {2, false, true}};
    ScriptedMessageBoxes boxes;
    for (bool store : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(store ? "store" : "delete") + ", Auto_Close " + std::to_string(c.autoClose) +
                         (c.fromAnotherForm ? " from another form" : " from the main window"));
            Auto_Close = c.autoClose;
            Exec("INSERT INTO SUPPLIER VALUES ('S09', 'Mill Nine', 'A', 1)");
            HWND owner = c.fromAnotherForm ? Open("SUPPLIER", "S01") : MainWindow;
            TDBRecord* record = CreateDBRecord("SUPPLIER");
            record->SetValue(0, "S09");
            record->Read();
            HWND form = WindowManager.OpenEntityForm(CreateEditDlg(record, 1), owner, 0);
            ASSERT_TRUE(form);
            if (store)
                Type(form, NAME, "Mill 9");
            Press(form, store ? IDC_FORM_SAVE : IDC_FORM_DELETE);
            EXPECT_EQ(MessageLine(form), store ? "Record successfully stored" : "Record successfully deleted");
            Pump();
            EXPECT_EQ(!IsWindow(form), c.closes);
            if (IsWindow(form))
                DestroyWindow(form);
            if (owner != MainWindow)
                DestroyWindow(owner);
            Exec("DELETE FROM SUPPLIER WHERE CODE = 'S09'");
        }
    }
}

// The values marked to survive a reset stay on the form after Reset and after a Store that resets
// ("RESET:<entity>" yes, unless DISABLE_RESET_AFTER_STORE); a Store that does not reset shows the stored
// record; a new record that clears drops them too.
TEST_P(EntityForm, ResetKeepsTheValuesMarkedToSurviveIt) {
    DataModel.FindEntity("SUPPLIER")->attributes[NAME].keeponreset = 1;
    ScriptedMessageBoxes boxes;
    HWND form = Open("SUPPLIER", "S01");
    ASSERT_TRUE(form);
    Press(form, IDC_FORM_RESET);
    EXPECT_EQ(Shown(form, CODE), "");
    EXPECT_EQ(Shown(form, NAME), "Mill One");
    Form(form)->NewRecord(1);
    EXPECT_EQ(Shown(form, NAME), "");
    DestroyWindow(form);

    struct Case {
        const char* reset; // the option's value
        int disabled;      // DISABLE_RESET_AFTER_STORE
        const char* code;  // shown after the store
    } cases[] = {{"Yes", 0, ""}, {"yes", 1, "S20"}, {"No", 0, "S20"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("RESET:SUPPLIER ") + c.reset + ", disabled " + std::to_string(c.disabled));
        OptionValue option("RESET:SUPPLIER", c.reset);
        DISABLE_RESET_AFTER_STORE = c.disabled;
        form = Open("SUPPLIER");
        ASSERT_TRUE(form);
        Type(form, CODE, "S20");
        Type(form, NAME, "Mill Twenty");
        Press(form, IDC_FORM_SAVE);
        EXPECT_EQ(MessageLine(form), "Record successfully stored");
        EXPECT_EQ(Shown(form, CODE), c.code);
        EXPECT_EQ(Shown(form, NAME), "Mill Twenty");
        EXPECT_EQ(Form(form)->GetStoreState(), 2);
        EXPECT_EQ(One("SELECT NAME FROM SUPPLIER WHERE CODE = 'S20'"), "Mill Twenty");
        DestroyWindow(form);
        Exec("DELETE FROM SUPPLIER WHERE CODE = 'S20'");
    }
}

// "UPDATE:<entity>" No: such records can be inserted but not updated, so Save is enabled only while the
// form's record is not stored, on every path that shows a stored record: opened on it, found, stored,
// browsed to, opened from a relationship list's Edit or double click, or from a to-one link.  A Save
// pressed anyway changes nothing.
TEST_P(EntityForm, AnEntityWithoutUpdatesOffersSaveOnlyForNewRecords) {
    OptionValue suppliers("UPDATE:SUPPLIER", "No");
    OptionValue prices("UPDATE:PRICE", "No");
    ScriptedMessageBoxes boxes;
    Skip_List_Box_If_Single_Find = 1;
    HWND form = Open("SUPPLIER");
    ASSERT_TRUE(form);
    EXPECT_TRUE(SaveEnabled(form));
    Type(form, CODE, "S02");
    Press(form, IDC_FORM_FIND);
    ASSERT_EQ(Shown(form, NAME), "Mill Two");
    EXPECT_FALSE(SaveEnabled(form));
    Press(form, IDC_FORM_RESET);
    EXPECT_TRUE(SaveEnabled(form));
    // Browsing from a new record to a stored one.
    Press(form, IDC_FORM_FIRST);
    EXPECT_EQ(Shown(form, CODE), "S01");
    EXPECT_FALSE(SaveEnabled(form));
    Press(form, IDC_FORM_RESET);
    Type(form, CODE, "S30");
    Press(form, IDC_FORM_SAVE);
    EXPECT_EQ(One("SELECT COUNT(*) FROM SUPPLIER WHERE CODE = 'S30'"), "1");
    EXPECT_FALSE(SaveEnabled(form)); // the stored record is shown
    DestroyWindow(form);

    // Opened on a stored record: the form's start no longer enables Save again.
    form = Open("SUPPLIER", "S01");
    ASSERT_TRUE(form);
    EXPECT_FALSE(SaveEnabled(form));
    // A Save sent anyway (as a keyboard or a program could) updates nothing, and says nothing was stored.
    Type(form, NAME, "Renamed");
    Press(form, IDC_FORM_SAVE);
    EXPECT_EQ(One("SELECT NAME FROM SUPPLIER WHERE CODE = 'S01'"), "Mill One");
    EXPECT_NE(MessageLine(form), "Record successfully stored");
    Type(form, NAME, "Mill One");

    // The supplier's price list: Edit on a row, then a double click on it.
    HWND list = GetDlgItem(form, IDC_REL_LIST);
    LVITEMA select{};
    select.stateMask = select.state = LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
    Form(form)->RelationList(0)->SetSelectionMark(0);
    auto opened = [&]() -> HWND {
        std::vector<HWND> forms = ThreadForms();
        return forms.size() == 2 ? (forms[0] == form ? forms[1] : forms[0]) : nullptr;
    };
    Press(form, IDC_REL_EDIT);
    HWND price = opened();
    ASSERT_TRUE(price);
    EXPECT_EQ(Shown(price, 1), "OATS");
    EXPECT_FALSE(SaveEnabled(price)) << "Edit in the list";
    // A to-one link from the price to its supplier.
    Press(price, IDC_REL_OPEN);
    std::vector<HWND> forms = ThreadForms();
    ASSERT_EQ(forms.size(), 3u);
    for (HWND w : forms)
        if (w != form && w != price) {
            EXPECT_EQ(Shown(w, CODE), "S01");
            EXPECT_FALSE(SaveEnabled(w)) << "the to-one link";
            DestroyWindow(w);
        }
    DestroyWindow(price);
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = list;
    click.hdr.idFrom = IDC_REL_LIST;
    click.hdr.code = NM_DBLCLK;
    click.iItem = 0;
    SendMessageA(form, WM_NOTIFY, IDC_REL_LIST, reinterpret_cast<LPARAM>(&click));
    price = opened();
    ASSERT_TRUE(price);
    EXPECT_FALSE(SaveEnabled(price)) << "double click";
    // Browsing the list from the child form keeps it so; a new price can still be added.
    Press(price, IDC_FORM_FIRST + 2);
    EXPECT_EQ(Shown(price, 1), "WHEAT");
    EXPECT_FALSE(SaveEnabled(price));
    Press(price, IDC_FORM_RESET);
    EXPECT_TRUE(SaveEnabled(price));
    DestroyWindow(price);
    DestroyWindow(form);
}

// Help opens the entity's document: a bare name from the model's folder, a path as it stands; without
// the option nothing opens, and a document the shell cannot open gives the box.  Import hands the form
// and its entity to the import wizard.
TEST_P(EntityForm, HelpOpensTheEntitysDocumentAndImportStartsTheWizard) {
    std::string folder = ModelFolder;
    std::strcpy(ModelFolder, "Z:\\plant");
    struct Case {
        const char* entity;
        const char* option; // HELP:SUPPLIER's value
        bool opens;
        const char* opened;
    } cases[] = {
        {"SUPPLIER", "supplier.html", true, "Z:\\plant\\supplier.html"},
        {"SUPPLIER", "\\docs\\supplier.html", true, "\\docs\\supplier.html"},
        {"SUPPLIER", "C:\\docs\\supplier.html", true, "C:\\docs\\supplier.html"},
        {"SUPPLIER", "supplier.html", false, "Z:\\plant\\supplier.html"},
        {"PRICE", "supplier.html", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entity) + " " + c.option + (c.opens ? "" : ", the shell fails"));
        OptionValue option("HELP:SUPPLIER", c.option);
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder shell(c.opens);
        HWND form = Open(c.entity);
        ASSERT_TRUE(form);
        Press(form, IDC_FORM_HELP);
        EXPECT_EQ(shell.Opened(), c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        // Without a document of its own the form goes to the help file, and there is none here.
        EXPECT_EQ(boxes.LastText().rfind("No help file is installed.", 0) == 0, !c.opened) << boxes.LastText();
        if (c.opened) {
            EXPECT_EQ(boxes.LastText(), c.opens ? "" : "Could not open external file");
        }
        if (!c.opens) {
            EXPECT_EQ(boxes.Shown()[0].Caption, "Shell");
        }
        DestroyWindow(form);
    }
    std::strcpy(ModelFolder, folder.c_str());

    static std::vector<std::pair<void*, std::string>> started;
    started.clear();
    auto previous = RunImportWizardHook;
    RunImportWizardHook = [](void* window, TEntity* entity) { started.push_back({window, entity->name}); };
    HWND form = Open("PRICE");
    Press(form, IDC_FORM_IMPORT);
    RunImportWizardHook = previous;
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, static_cast<void*>(form));
    EXPECT_EQ(started[0].second, "PRICE");
}

namespace {
constexpr int B_MIX = 1, B_MADE = 2, B_AT = 3, B_LOGGED = 4, B_QTY = 5, B_TWICE = 6, B_NOTE = 7, B_SHEET = 8;

// A control of the batch's two-page form: (page, id).
HWND BatchControl(HWND form, int page, int id) {
    TTabPages* pages = TabPagesOf(form);
    return pages ? pages->GetPageControl(page, id) : nullptr;
}
std::string BatchText(HWND form, int page, int attribute) {
    char text[128] = "";
    GetWindowTextA(BatchControl(form, page, IDC_ATTR_VALUE + attribute), text, sizeof text);
    return text;
}
int CheckedMix(HWND form) {
    for (int j = 0; j < 3; j++)
        if (SendMessageA(BatchControl(form, 0, RadioItemId(B_MIX, j)), BM_GETCHECK, 0, 0) == BST_CHECKED)
            return j;
    return -1;
}
} // namespace

// Each kind of control shows the stored value and gives it back as it was: the radio group its item, the
// pickers their date and time (or none), the timestamp to the second, and the note on the second page.
TEST_P(EntityForm, EveryKindOfControlShowsAndStoresItsValue) {
    ScriptedMessageBoxes boxes;
    HWND form = Open("BATCH", "B1");
    ASSERT_TRUE(form);
    ASSERT_TRUE(TabPagesOf(form));
    EXPECT_EQ(CheckedMix(form), 1);
    SYSTEMTIME time{};
    HWND made = BatchControl(form, 0, IDC_ATTR_VALUE + B_MADE);
    ASSERT_EQ(DateTime_GetSystemtime(made, &time), GDT_VALID);
    EXPECT_EQ(time.wYear * 10000 + time.wMonth * 100 + time.wDay, 20240305);
    HWND at = BatchControl(form, 0, IDC_ATTR_VALUE + B_AT);
    ASSERT_EQ(DateTime_GetSystemtime(at, &time), GDT_VALID);
    EXPECT_EQ(time.wHour * 100 + time.wMinute, 1430);
    EXPECT_NE(BatchText(form, 0, B_LOGGED), "");
    EXPECT_EQ(BatchText(form, 0, B_QTY), "4");
    EXPECT_EQ(BatchText(form, 0, B_TWICE), "8");
    EXPECT_EQ(BatchText(form, 1, B_NOTE), "First note");

    // Stored unchanged, nothing moves; the timestamp keeps its seconds.
    const std::string row = "SELECT MIX || '/' || MADE || '/' || COALESCE(CAST(AT AS VARCHAR(8)), 'none') || '/' || "
                            "SUBSTR(CAST(LOGGED AS VARCHAR(30)), 1, 19) || '/' || NOTE FROM BATCH WHERE CODE = 'B1'";
    const std::string before = One(row);
    EXPECT_EQ(before, "1/2024-03-05/14:30:00/2024-03-05 06:07:08/First note");
    Press(form, IDC_FORM_SAVE);
    EXPECT_EQ(MessageLine(form), "Record successfully stored");
    EXPECT_EQ(One(row), before);

    // Another mix, another day, no time, another note.
    SendMessageA(BatchControl(form, 0, RadioItemId(B_MIX, 1)), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(BatchControl(form, 0, RadioItemId(B_MIX, 2)), BM_SETCHECK, BST_CHECKED, 0);
    SYSTEMTIME day{};
    day.wYear = 2024;
    day.wMonth = 4;
    day.wDay = 1;
    DateTime_SetSystemtime(made, GDT_VALID, &day);
    DateTime_SetSystemtime(at, GDT_NONE, &day);
    SetWindowTextA(BatchControl(form, 1, IDC_ATTR_VALUE + B_NOTE), "Second note");
    Press(form, IDC_FORM_SAVE);
    EXPECT_EQ(MessageLine(form), "Record successfully stored");
    EXPECT_EQ(One(row), "2/2024-04-01/none/2024-03-05 06:07:08/Second note");
    ShowWindow(form, SW_SHOWNOACTIVATE);
    std::string png = std::string(KORVEL_SCREENSHOTS) + "\\entity_form_control_kinds.png";
    EXPECT_TRUE(SaveWindowPng(form, png)) << png;

    // An empty picker holds the program's clock (a walked day's or a test's), not the system's: its check
    // box ticked, it shows the program's now.
    DestroyWindow(form);
    FixedClock clock(2031, 7, 9, 16, 45);
    form = Open("BATCH", "B1");
    ASSERT_TRUE(form);
    at = BatchControl(form, 0, IDC_ATTR_VALUE + B_AT);
    EXPECT_EQ(DateTime_GetSystemtime(at, &time), GDT_NONE);
    HWND tick = FindWindowExA(at, nullptr, "Button", nullptr); // Wine draws the box as a child button
    ASSERT_TRUE(tick);
    SendMessageA(tick, BM_CLICK, 0, 0);
    ASSERT_EQ(DateTime_GetSystemtime(at, &time), GDT_VALID);
    EXPECT_EQ(time.wYear * 10000 + time.wMonth * 100 + time.wDay, 20310709);
    EXPECT_EQ(time.wHour * 100 + time.wMinute, 1645);
}

// With Auto_Recalc on, leaving a field the calculation uses shows the new result at once; without it the
// result waits for the next read.
TEST_P(EntityForm, LeavingAFieldRecalculatesOnlyWhenAsked) {
    ScriptedMessageBoxes boxes;
    for (int recalc : {0, 1}) {
        SCOPED_TRACE("Auto_Recalc " + std::to_string(recalc));
        Auto_Recalc = recalc;
        HWND form = Open("BATCH", "B1");
        ASSERT_TRUE(form);
        HWND qty = BatchControl(form, 0, IDC_ATTR_VALUE + B_QTY);
        SetWindowTextA(qty, "5");
        SendMessageA(form, WM_COMMAND, MAKEWPARAM(IDC_ATTR_VALUE + B_QTY, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(qty));
        EXPECT_EQ(BatchText(form, 0, B_TWICE), recalc ? "10" : "8");
        DestroyWindow(form);
    }
}

// The buttons beside a value: the lookup of a price's supplier writes the chosen key into the form, the
// larger editor of the note gives its text back, and the file dialog of the data sheet writes the chosen
// file's name in small letters.
TEST_P(EntityForm, TheButtonsBesideAValueFillIt) {
    ScriptedMessageBoxes boxes;
    HWND price = Open("PRICE");
    ASSERT_TRUE(price);
    {
        DialogDriver driver;
        driver.Then([](HWND lookup) {
            HWND list = FindWindowExA(lookup, nullptr, WC_LISTVIEWA, nullptr);
            ASSERT_TRUE(list);
            LVITEMA select{};
            select.stateMask = select.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&select));
            DialogDriver::Click(lookup, IDOK);
        });
        Press(price, IDC_REL_LOOKUP + 0);
        EXPECT_EQ(driver.Handled(), 1);
    }
    EXPECT_EQ(Shown(price, 0), "S02");
    DestroyWindow(price);

    HWND form = Open("BATCH", "B1");
    ASSERT_TRUE(form);
    {
        DialogDriver driver;
        driver.Then([](HWND editor) {
            EXPECT_EQ(DialogDriver::GetText(editor, IDC_EXPAND_TEXT), "First note");
            DialogDriver::SetText(editor, IDC_EXPAND_TEXT, "A longer note");
            DialogDriver::Click(editor, IDC_EXPAND_CLOSE);
        });
        SendMessageA(GetParent(BatchControl(form, 1, IDC_ATTR_EXPAND + B_NOTE)), WM_COMMAND,
                     MAKEWPARAM(IDC_ATTR_EXPAND + B_NOTE, BN_CLICKED), 0);
        EXPECT_EQ(driver.Handled(), 1);
    }
    EXPECT_EQ(BatchText(form, 1, B_NOTE), "A longer note");

    std::string sheet = TestTmpWindows() + "\\Sheet.TXT";
    FILE* file = std::fopen(sheet.c_str(), "w");
    ASSERT_TRUE(file) << sheet;
    std::fclose(file);
    {
        DialogDriver driver;
        driver.Then([&sheet](HWND files) {
            DialogDriver::SetText(files, 1148, sheet); // the file name box
            DialogDriver::SetText(files, 1152, sheet);
            DialogDriver::Click(files, IDOK);
        });
        SendMessageA(GetParent(BatchControl(form, 1, IDC_ATTR_BROWSE + B_SHEET)), WM_COMMAND,
                     MAKEWPARAM(IDC_ATTR_BROWSE + B_SHEET, BN_CLICKED), 0);
        EXPECT_EQ(driver.Handled(), 1);
    }
    std::string lower = sheet;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(BatchText(form, 1, B_SHEET), lower);
    Press(form, IDC_FORM_SAVE);
    EXPECT_EQ(One("SELECT NOTE FROM BATCH WHERE CODE = 'B1'"), "A longer note");
}

// The background of an editable value: the colour set while the form runs, else the attribute's own, else
// the picture's "@C" colour, each only when the brush table holds it; a name it does not hold leaves the
// default without trying the next source.  The attribute's text colour applies in every case.
TEST_P(EntityForm, AValuesColoursComeFromTheFirstSourceThatNamesOne) {
    for (const char* name : {"#FF0000", "00FF00", "0000FF"})
        RegisterColourBrush(name);
    ScriptedMessageBoxes boxes;
    HWND form = Open("SUPPLIER", "S01");
    ASSERT_TRUE(form);
    HWND value = GetDlgItem(form, IDC_ATTR_VALUE + NAME);
    TAttribute& attr = DataModel.FindEntity("SUPPLIER")->attributes[NAME];
    char* kept[] = {attr.runbkcolour, attr.valuebkcolour, attr.picture, attr.valuecolour};
    struct Case {
        const char* run;
        const char* own;
        const char* picture;
        bool named;
        COLORREF background;
    } cases[] = {
        {"", "", "", false, 0},
        {"", "", "@C0000FF", true, 0xFF0000},
        {"", "00FF00", "@C0000FF", true, 0x00FF00},
        {"#FF0000", "00FF00", "@C0000FF", true, 0x0000FF},
        {"123456", "00FF00", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.run) + "/" + c.own + "/" + c.picture);
        attr.runbkcolour = const_cast<char*>(c.run);
        attr.valuebkcolour = const_cast<char*>(c.own);
        attr.picture = const_cast<char*>(c.picture);
        attr.valuecolour = const_cast<char*>("0000FF");
        HDC dc = CreateCompatibleDC(nullptr);
        SetBkColor(dc, 0x123456);
        auto brush = reinterpret_cast<HBRUSH>(
            SendMessageA(form, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(value)));
        EXPECT_EQ(GetTextColor(dc), 0xFF0000u);
        if (c.named) {
            EXPECT_EQ(GetBkColor(dc), c.background);
            LOGBRUSH fill{};
            GetObjectA(brush, sizeof fill, &fill);
            EXPECT_EQ(fill.lbColor, c.background);
        } else {
            EXPECT_EQ(brush, GetSysColorBrush(COLOR_WINDOW));
            EXPECT_EQ(GetBkColor(dc), 0x123456u);
        }
        DeleteDC(dc);
    }
    attr.runbkcolour = kept[0];
    attr.valuebkcolour = kept[1];
    attr.picture = kept[2];
    attr.valuecolour = kept[3];
}

namespace {
LOGFONTA FontOf(HWND control) {
    LOGFONTA font{};
    auto handle = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    if (handle)
        GetObjectA(handle, sizeof font, &font);
    return font;
}

// Gives an attribute a font of the model for one scope; the fonts the form made for it go with it.
class AttributeFont {
public:
    AttributeFont(TAttribute& attr, const char* name, const char* size, const char* valueStyle,
                  const char* labelStyle)
        : attr_(attr), kept_{attr.fontname, attr.fontsize, attr.valuestyle, attr.labelstyle} {
        attr.fontname = const_cast<char*>(name);
        attr.fontsize = const_cast<char*>(size);
        attr.valuestyle = const_cast<char*>(valueStyle);
        attr.labelstyle = const_cast<char*>(labelStyle);
    }
    ~AttributeFont() {
        for (void** font : {&attr_.valuefont, &attr_.labelfont}) {
            if (*font)
                DeleteObject(static_cast<HFONT>(*font));
            *font = nullptr;
        }
        attr_.fontname = kept_[0];
        attr_.fontsize = kept_[1];
        attr_.valuestyle = kept_[2];
        attr_.labelstyle = kept_[3];
    }
    AttributeFont(const AttributeFont&) = delete;
    AttributeFont& operator=(const AttributeFont&) = delete;

private:
    TAttribute& attr_;
    char* kept_[4];
};
} // namespace

// The model's font of an attribute reaches its value and label when the form is activated; on a form of
// pages each page takes its attributes' fonts when it is shown.
TEST_P(EntityForm, AttributeFontsReachTheirControlsWhenShown) {
    ScriptedMessageBoxes boxes;
    AttributeFont name(DataModel.FindEntity("SUPPLIER")->attributes[NAME], "Arial", "12", "bi", "u");
    HWND form = Open("SUPPLIER", "S01");
    ASSERT_TRUE(form);
    SendMessageA(form, WM_ACTIVATE, WA_ACTIVE, 0);
    HDC dc = GetDC(form);
    const int pixels = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(form, dc);
    LOGFONTA value = FontOf(GetDlgItem(form, IDC_ATTR_VALUE + NAME));
    EXPECT_STREQ(value.lfFaceName, "Arial");
    EXPECT_EQ(value.lfHeight, -(12 * pixels / 72));
    EXPECT_EQ(value.lfWeight, FW_BOLD);
    EXPECT_TRUE(value.lfItalic);
    EXPECT_FALSE(value.lfUnderline);
    LOGFONTA label = FontOf(GetDlgItem(form, IDC_ATTR_LABEL + NAME));
    EXPECT_EQ(label.lfWeight, FW_NORMAL);
    EXPECT_TRUE(label.lfUnderline);
    // An attribute without a font of its own keeps the form's.
    EXPECT_STRNE(FontOf(GetDlgItem(form, IDC_ATTR_VALUE + CODE)).lfFaceName, "Arial");
    DestroyWindow(form);

    AttributeFont note(DataModel.FindEntity("BATCH")->attributes[B_NOTE], "", "14", "s", "");
    HWND batch = Open("BATCH", "B1");
    ASSERT_TRUE(batch);
    SendMessageA(batch, WM_ACTIVATE, WA_ACTIVE, 0);
    HWND noteControl = BatchControl(batch, 1, IDC_ATTR_VALUE + B_NOTE);
    ASSERT_TRUE(noteControl);
    EXPECT_FALSE(FontOf(noteControl).lfStrikeOut); // its page has not been shown
    TabPagesOf(batch)->SelectPage(1, IDC_ATTR_VALUE + B_NOTE);
    LOGFONTA shown = FontOf(noteControl);
    EXPECT_TRUE(shown.lfStrikeOut);
    EXPECT_EQ(shown.lfHeight, -(14 * pixels / 72));
    EXPECT_STREQ(shown.lfFaceName, "MS Sans Serif");
}

INSTANTIATE_TEST_SUITE_P(Db, EntityForm, KorvelDatabases(), KorvelDatabaseName);
