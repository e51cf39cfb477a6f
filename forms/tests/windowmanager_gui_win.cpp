#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "basedlg.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "dialog_driver.h"
#include "dialognames.h"
#include "dlgtemplate.h"
#include "editdlg.h"
#include "formgen.h"
#include "forms_gui_setup.h"
#include "formsglobals.h"
#include "model_fixture.h"
#include "seam_recorders.h"
#include "tabpages.h"
#include "windowmanager.h"

namespace {

// A small dialog template with an OK button, owned by the test.
struct TSmallTemplate {
    HGLOBAL Handle = nullptr;
    uint16_t Size = 0;
    explicit TSmallTemplate(const char* buttonClass = DLG_CLASS_BUTTON) {
        CreateDlgTemplate(&Handle, &Size, WS_POPUP | WS_CAPTION | DS_SETFONT, 10, 10, 120, 60, "", "",
                          "Managed", 8, "MS Sans Serif");
        AddDlgTemplateItem(Handle, &Size, buttonClass, "OK", IDOK, 10, 10, 40, 14, WS_TABSTOP);
    }
    ~TSmallTemplate() { GlobalFree(Handle); }
};

// A dialog object that counts its deletions and can end its own modal run.
struct TCountedDlg : TBaseDlg {
    static int Deleted;
    bool EndAtOnce = false;
    ~TCountedDlg() override { Deleted++; }
    INT_PTR OnInitDialog(HWND window, UINT, WPARAM, LPARAM) override {
        if (EndAtOnce)
            PostMessageA(window, WM_COMMAND, IDOK, 0);
        return 1;
    }
};
int TCountedDlg::Deleted = 0;

// A record that counts its deletions.
struct TCountedRecord : TDBRecord {
    static int Deleted;
    explicit TCountedRecord(const char* entity) : TDBRecord(entity) {}
    ~TCountedRecord() override { Deleted++; }
};
int TCountedRecord::Deleted = 0;

struct TCountedForm : TEditDlg {
    static int Deleted;
    using TEditDlg::TEditDlg;
    ~TCountedForm() override { Deleted++; }
};
int TCountedForm::Deleted = 0;

class WindowManagerTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        SetUpFormsWindows();
        WindowManager.Clear();
        TCountedDlg::Deleted = TCountedRecord::Deleted = TCountedForm::Deleted = 0;
    }
    void TearDown() override {
        for (HWND window = WindowManager.FirstWindow(); window; window = WindowManager.FirstWindow())
            DestroyWindow(window);
        WindowManager.Clear();
        FreeFormTemplates();
        ModelTest::TearDown();
    }
    HWND Open(TBaseDlg* dialog, HWND parent, int key = 0) {
        return WindowManager.CreateModelessIndirect(dialog, small_.Handle, parent, key);
    }
    // A dialog object that outlives every window of the test (TearDown destroys the windows first).
    TCountedDlg* New() {
        objects_.push_back(std::make_unique<TCountedDlg>());
        return objects_.back().get();
    }
    TSmallTemplate small_;
    std::vector<std::unique_ptr<TCountedDlg>> objects_;
};

} // namespace

TEST_F(WindowManagerTest, AFullTableOpensNothingOnceAndAFreedEntryIsTakenAgain) {
    std::vector<TCountedDlg*> dialogs(101);
    std::vector<HWND> windows;
    for (int n = 0; n < 100; n++) {
        dialogs[n] = New();
        windows.push_back(Open(dialogs[n], MainWindow, n));
        ASSERT_TRUE(windows.back()) << n;
    }
    EXPECT_EQ(WindowManager.CountOpen(), 100);
    EXPECT_EQ(WindowManager.Capacity(), 100);
    dialogs[100] = New();
    {
        ScriptedMessageBoxes boxes;
        EXPECT_FALSE(Open(dialogs[100], MainWindow, 100));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, "No more dialog boxes could be opened");
        EXPECT_EQ(boxes.Shown()[0].Caption, "Application Window Manager");
        EXPECT_EQ(boxes.Shown()[0].Type & 0xF0, 0x30u);
        EXPECT_EQ(WindowManager.DoModalIndirect(dialogs[100], small_.Handle, MainWindow, 0), 0);
        EXPECT_EQ(boxes.Shown().size(), 2u);
    }
    EXPECT_EQ(WindowManager.CountOpen(), 100);

    DestroyWindow(windows[37]);
    EXPECT_EQ(WindowManager.CountOpen(), 99);
    EXPECT_FALSE(WindowManager.FindDialog(windows[37]));
    HWND again = Open(dialogs[100], MainWindow, 100);
    ASSERT_TRUE(again);
    EXPECT_EQ(WindowManager.FindDialog(again), dialogs[100]);
    EXPECT_EQ(WindowManager.GetKey(again), 100);
    EXPECT_EQ(WindowManager.FindWindowOf(dialogs[100], 100), again);
    // The freed entry (index 37) is the one taken: it now comes between the windows of entries 36 and 38.
    EXPECT_EQ(WindowManager.NextWindow(windows[36]), again);
    EXPECT_EQ(WindowManager.NextWindow(again), windows[38]);
    EXPECT_EQ(TCountedDlg::Deleted, 0); // the base procedure never deletes its object
}

TEST_F(WindowManagerTest, ModalRunsLeaveTheTableAsItWasAndTheirObjectToTheCaller) {
    HWND stays = Open(New(), MainWindow);
    for (int n = 0; n < 150; n++) {
        TCountedDlg modal;
        modal.EndAtOnce = true;
        ASSERT_EQ(WindowManager.DoModalIndirect(&modal, small_.Handle, stays, 7), 1) << n;
        ASSERT_EQ(WindowManager.CountOpen(), 1) << n;
    }
    EXPECT_EQ(TCountedDlg::Deleted, 150); // each by its own scope, never by the framework
    EXPECT_EQ(WindowManager.FirstWindow(), stays);
    EXPECT_FALSE(WindowManager.NextWindow(stays));
}

TEST_F(WindowManagerTest, ClosingAWindowClosesWhatItOpenedAndThoseCloseTheirs) {
    HWND wa = Open(New(), MainWindow);
    HWND wb = Open(New(), wa);
    HWND wc = Open(New(), wb);
    HWND wd = Open(New(), MainWindow);
    ASSERT_TRUE(wa && wb && wc && wd);
    EXPECT_EQ(WindowManager.GetOwner(wb), wa);
    EXPECT_EQ(WindowManager.GetOwner(wc), wb);
    // Every modeless dialog is a window of the main window; the ownership lives in the table.
    EXPECT_EQ(GetWindow(wc, GW_OWNER), MainWindow);
    DestroyWindow(wa);
    EXPECT_FALSE(IsWindow(wb));
    EXPECT_FALSE(IsWindow(wc));
    EXPECT_TRUE(IsWindow(wd));
    EXPECT_EQ(WindowManager.CountOpen(), 1);
    EXPECT_EQ(WindowManager.FirstWindow(), wd);
}

TEST_F(WindowManagerTest, LookUpsAnswerOnlyForWindowsTheTableHolds) {
    TCountedDlg& a = *New();
    HWND wa = Open(&a, MainWindow, 3);
    HWND wb = Open(New(), MainWindow, 4);
    EXPECT_EQ(WindowManager.NextWindow(wa), wb);
    EXPECT_FALSE(WindowManager.NextWindow(wb));
    EXPECT_FALSE(WindowManager.NextWindow(MainWindow));
    EXPECT_FALSE(WindowManager.FindDialog(MainWindow));
    EXPECT_EQ(WindowManager.GetKey(MainWindow), 0);
    EXPECT_EQ(WindowManager.IsModal(wa), 0);

    // A creation that fails leaves no reserved entry with its object behind, and a null window matches
    // nothing, even where an entry was only reserved.
    TCountedDlg* broken = New();
    TSmallTemplate unknownClass("NoSuchControlClass");
    EXPECT_FALSE(WindowManager.CreateModelessIndirect(broken, unknownClass.Handle, MainWindow, 9));
    EXPECT_FALSE(WindowManager.CreateModeless(broken, "NOSUCHDIALOG", MainWindow, 9));
    EXPECT_FALSE(WindowManager.FindDialog(nullptr));
    EXPECT_FALSE(WindowManager.FindWindowOf(broken, 9));
    EXPECT_EQ(WindowManager.CountOpen(), 2);
    // The failed openings gave their entry back: the next opening takes entry 2.
    HWND wc = Open(New(), MainWindow, 5);
    EXPECT_EQ(WindowManager.NextWindow(wb), wc);

    // A handle the table still names after its window went without unregistering (handles are reused)
    // gives way when the handle registers again.
    int slot = WindowManager.Reserve(MainWindow, 0, 11, &a);
    WindowManager.RegisterWindow(wc);
    EXPECT_EQ(WindowManager.CountOpen(), 3);
    EXPECT_EQ(WindowManager.FindDialog(wc), &a);
    EXPECT_EQ(WindowManager.GetKey(wc), 11);
    EXPECT_GE(slot, 0);
}

TEST_F(WindowManagerTest, APageOrTheTabControlOfAFormOpensOnBehalfOfTheForm) {
    HWND form = Open(New(), MainWindow);
    HWND tab =
        CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD, 0, 0, 100, 50, form, nullptr, AppInstance, nullptr);
    HWND page =
        CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 100, 50, form, nullptr, AppInstance, nullptr);
    TTabPages pages(tab, 1);
    pages.formWindow = form;
    for (HWND window : {form, tab, page})
        AttachTabPages(window, &pages);
    HWND wt = Open(New(), tab);
    HWND wp = Open(New(), page);
    EXPECT_EQ(WindowManager.GetOwner(wt), form);
    EXPECT_EQ(WindowManager.GetOwner(wp), form);
    // A window whose user data is no live container is its own owner.
    HWND other =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, AppInstance, nullptr);
    SetWindowLongPtrA(other, GWLP_USERDATA, 12345);
    HWND wo = Open(New(), other);
    EXPECT_EQ(WindowManager.GetOwner(wo), other);
    DestroyWindow(form);
    EXPECT_FALSE(IsWindow(wt));
    EXPECT_FALSE(IsWindow(wp));
    EXPECT_TRUE(IsWindow(wo));
    DestroyWindow(wo);
    DestroyWindow(other);
}

namespace {

const char* const FormModel = R"(
name = FORMS
entity CUSTOMER
caption = Customer
attribute CODE
label = Code
sqltype = VARCHAR(10)
length = 10
key = 1
entity SAFE
caption = Safe
pinprotected = 1
attribute CODE
label = Code
sqltype = VARCHAR(10)
length = 10
key = 1
entity OWN
caption = Own form
ownform = Edit_OWN
attribute CODE
label = Code
sqltype = VARCHAR(10)
length = 10
)";

} // namespace

TEST_F(WindowManagerTest, AnEntityFormLivesInTheTableAndGoesWithItsWindowOnce) {
    ASSERT_EQ(LoadText(FormModel).result, 1);
    GenerateFormTemplates();
    auto* form = new TCountedForm(new TCountedRecord("CUSTOMER"), 0);
    EXPECT_EQ(form->GetKind(), DLG_KIND_EDIT);
    HWND window = WindowManager.OpenEntityForm(form, MainWindow, 0);
    ASSERT_TRUE(window);
    EXPECT_EQ(WindowManager.FindDialog(window), form);
    char title[64];
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Customer");
    HWND owned = Open(New(), window);
    // Both carry the program's icon, never the system's default one.
    for (HWND top : {window, owned}) {
        auto icon = reinterpret_cast<HICON>(SendMessageA(top, WM_GETICON, ICON_BIG, 0));
        if (!icon)
            icon = reinterpret_cast<HICON>(GetClassLongPtrA(top, GCLP_HICON));
        EXPECT_NE(icon, nullptr);
    }
    // Cancel closes the form; the form closes what it opened and deletes its record and itself.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    PumpWaiting();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_EQ(TCountedForm::Deleted, 1);
    EXPECT_EQ(TCountedRecord::Deleted, 1);
    EXPECT_EQ(WindowManager.CountOpen(), 0);

    // Run modally, the form belongs to the run: deleted once, after the window has gone.
    auto* modal = new TCountedForm(new TCountedRecord("CUSTOMER"), 0);
    // A thread timer runs inside the modal loop and closes the form as the user would.
    UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        if (HWND form = WindowManager.FirstWindow())
            PostMessageA(form, WM_CLOSE, 0, 0);
    });
    WindowManager.OpenEntityFormModal(modal, MainWindow, 0);
    KillTimer(nullptr, timer);
    EXPECT_EQ(TCountedForm::Deleted, 2);
    EXPECT_EQ(TCountedRecord::Deleted, 2);
    EXPECT_EQ(WindowManager.CountOpen(), 0);
}

TEST_F(WindowManagerTest, AFormThatCannotOpenIsDeletedWithItsRecordAndLeavesTheTableAlone) {
    ASSERT_EQ(LoadText(FormModel).result, 1);
    GenerateFormTemplates();
    // No template and no dialog resource of that name.
    EXPECT_FALSE(WindowManager.OpenEntityForm(new TCountedForm(new TCountedRecord("OWN"), 0), MainWindow, 0));
    EXPECT_EQ(TCountedForm::Deleted, 1);
    EXPECT_EQ(TCountedRecord::Deleted, 1);

    // The PIN keypad cancelled.
    DialogDriver driver;
    driver.Then([](HWND dialog) { DialogDriver::Click(dialog, IDCANCEL); });
    EXPECT_FALSE(
        WindowManager.OpenEntityForm(new TCountedForm(new TCountedRecord("SAFE"), 0), MainWindow, 0));
    EXPECT_EQ(driver.Handled(), 1);
    EXPECT_EQ(TCountedForm::Deleted, 2);
    EXPECT_EQ(TCountedRecord::Deleted, 2);
    EXPECT_EQ(WindowManager.CountOpen(), 0);
    EXPECT_FALSE(WindowManager.FindDialog(nullptr));
}

TEST_F(WindowManagerTest, TheBaseProcedureRoutesHelpColoursAndClosing) {
    TCountedDlg* dialog = New();
    HWND window = Open(dialog, MainWindow);
    HWND message = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, window,
                                   reinterpret_cast<HMENU>(IDC_MESSAGE_LINE), AppInstance, nullptr);
    HWND readOnly = CreateWindowExA(0, "STATIC", "", WS_CHILD | 0x800, 0, 0, 10, 10, window,
                                    reinterpret_cast<HMENU>(3001), AppInstance, nullptr);
    HWND label = GetDlgItem(window, IDOK);
    HDC dc = GetDC(window);
    struct Row {
        HWND control;
        HBRUSH brush;
        COLORREF text, background;
    } rows[] = {
        {message, GetSysColorBrush(COLOR_BTNFACE), RGB(192, 0, 0), RGB(1, 1, 1)},
        {readOnly, ReadOnlyBrush, RGB(2, 2, 2), RGB(255, 255, 128)},
        {label, GetSysColorBrush(COLOR_BTNFACE), RGB(0, 0, 128), RGB(1, 1, 1)},
    };
    for (const Row& row : rows) {
        SetTextColor(dc, RGB(2, 2, 2));
        SetBkColor(dc, RGB(1, 1, 1));
        LRESULT brush = SendMessageA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(row.control));
        EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), row.brush);
        EXPECT_EQ(GetTextColor(dc), row.text);
        EXPECT_EQ(GetBkColor(dc), row.background);
    }
    ReleaseDC(window, dc);

    // A field-help button reports its focus with code 15: with field help on the status line says how to
    // close; with it off the notification is an ordinary command.
    int fieldHelp = FIELD_HELP;
    FIELD_HELP = 1;
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, 15), reinterpret_cast<LPARAM>(label));
    EXPECT_STREQ(GetStatusText(), "Click here to close window");
    HelpContext = 0;
    SendMessageA(window, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_EQ(HelpContext, 101);
    FIELD_HELP = fieldHelp;

    // Cancel posts WM_CLOSE; a modeless window closes for good and leaves the table.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindow(window));
    PumpWaiting();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(WindowManager.CountOpen(), 0);
}

TEST(DialogNames, TheNamesWithSAreUsedWhateverFieldHelpSays) {
    // Only these names exist among the program's resources.
    EXPECT_STREQ(DialogTemplateName(TTwoNameDialog::View), "ViewDlgS");
    EXPECT_STREQ(DialogTemplateName(TTwoNameDialog::Lookup3), "Lookup3DlgS");
    EXPECT_STREQ(DialogTemplateName(TTwoNameDialog::ChangeColors), "ChangeColorsDlgS");
    int fieldHelp = FIELD_HELP;
    FIELD_HELP = 0;
    EXPECT_STREQ(DialogTemplateName(TTwoNameDialog::Find), "FindDlgS");
    FIELD_HELP = fieldHelp;
}
