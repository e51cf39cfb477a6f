// The import as a user meets it, on both databases: a form's Import button opens the wizard on the form's
// table, the wizard's table list keeps to the user's rights, and the processing dialog shows its progress
// and stops cleanly when it is cancelled, closed, or its form goes while lines are being stored.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture.h"
#include "datadialogs_fixture.h"
#include "datadialogs_res.h"
#include "dbrecord.h"
#include "dialog_driver.h"
#include "editdlg.h"
#include "formoptions.h"
#include "formsglobals.h"
#include "heapstr.h"
#include "importdlg_win.h"
#include "importrun.h"
#include "importwizard_win.h"
#include "launchers.h"
#include "login.h"
#include "modelglobals.h"
#include "passwordhash.h"
#include "pinpad.h"
#include "recordfactory.h"
#include "windowpieces_res.h"

namespace {

class ImportFlow : public DataDialogs {
protected:
    void TearDown() override {
        RunImportWizardHook = nullptr;
        DataDialogs::TearDown();
    }
    // The probe table's form, opened as the EDIT command opens it.
    HWND OpenProbeForm() {
        PrepareForms();
        HWND form = WindowManager.OpenEntityForm(CreateEditDlg(CreateDBRecord("Import_Probe"), 0), nullptr, -1);
        DialogDriver::PumpUntil([] { return false; }, 50);
        return form;
    }
    // The destination table page 2 shows: Next from page 1 with a new template, then the list's text and
    // its items.
    static void ReadTablePage(HWND sheet, std::string* selected, std::vector<std::string>* items) {
        PropSheet_PressButton(sheet, PSBTN_NEXT);
        DialogDriver::PumpUntil([&] { return PropSheet_GetCurrentPageHwnd(sheet) != nullptr &&
                                             GetDlgItem(PropSheet_GetCurrentPageHwnd(sheet), IDC_WIZ_TABLES); },
                                2000);
        HWND tables = GetDlgItem(PropSheet_GetCurrentPageHwnd(sheet), IDC_WIZ_TABLES);
        char text[64] = "";
        GetWindowTextA(tables, text, sizeof text);
        *selected = text;
        for (int i = 0; i < SendMessageA(tables, CB_GETCOUNT, 0, 0); ++i) {
            SendMessageA(tables, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            items->push_back(text);
        }
    }
};

TEST_P(ImportFlow, TheFormsImportButtonOpensTheWizardOnItsTable) {
    InstallProgramLaunchers();
    HWND form = OpenProbeForm();
    ASSERT_TRUE(form);
    HWND button = GetDlgItem(form, IDC_FORM_IMPORT);
    ASSERT_TRUE(button);
    std::string selected;
    std::vector<std::string> items;
    DialogDriver driver; // made after the form: its script is for the wizard
    driver.Then([&](HWND sheet) {
        char caption[64] = "";
        GetWindowTextA(sheet, caption, sizeof caption);
        EXPECT_STREQ(caption, "Select Template"); // a wizard shows its page's title
        ReadTablePage(sheet, &selected, &items);
        PropSheet_PressButton(sheet, PSBTN_CANCEL);
    });
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(driver.Handled(), 1);
    EXPECT_EQ(selected, "Import Probe");
    EXPECT_EQ(items.size(), static_cast<size_t>(DataModel.entitycount)) << "without logins every table";
    EXPECT_TRUE(IsWindow(form));

    // Without the shell's wizard the button does nothing at all.
    RunImportWizardHook = nullptr;
    DialogDriver idle;
    idle.Then([](HWND sheet) { PropSheet_PressButton(sheet, PSBTN_CANCEL); });
    SendMessageA(button, BM_CLICK, 0, 0);
    DialogDriver::PumpUntil([] { return false; }, 200);
    EXPECT_EQ(idle.Handled(), 0);
    EXPECT_TRUE(IsWindow(form));
}

TEST_P(ImportFlow, WithLoginsTheWizardOffersOnlyTablesTheUserMayStoreAndDelete) {
    Exec("CREATE TABLE URIGHTS (USER_ID VARCHAR(20), TABLE_NAME VARCHAR(40), USTORE VARCHAR(3), UDELETE "
         "VARCHAR(3))");
    Exec("INSERT INTO URIGHTS VALUES ('clerk', 'Import_Probe', 'Yes', 'Yes')");
    Exec("INSERT INTO URIGHTS VALUES ('clerk', 'SUPPLIER', 'Yes', 'No')");
    Exec("INSERT INTO URIGHTS VALUES ('clerk', 'MATERIAL', 'No', 'Yes')");
    Exec("INSERT INTO URIGHTS VALUES ('boss', 'AUDIT', 'Yes', 'Yes')");
    ODBC_LOGIN = 1;
    char clerk[] = "clerk";
    char* oldUser = CurrentUser.User_Id;
    CurrentUser.User_Id = clerk;
    ScriptedMessageBoxes boxes;

    struct Case {
        const char* entity; // the form the wizard is started from
        const char* selected;
    } cases[] = {{"Import_Probe", "Import Probe"}, {"SUPPLIER", ""}};
    for (const Case& c : cases) {
        ResetTemplate(&CurrentImportTemplate);
        HWND sheet = CreateImportWizardSheet(nullptr, DataModel.FindEntity(c.entity));
        ASSERT_TRUE(sheet);
        std::string selected;
        std::vector<std::string> items;
        ReadTablePage(sheet, &selected, &items);
        EXPECT_EQ(items, std::vector<std::string>{"Import Probe"}) << c.entity;
        EXPECT_EQ(selected, c.selected) << "a table the user may not import into is not preselected";
        if (!*c.selected) {
            HWND page = PropSheet_GetCurrentPageHwnd(sheet);
            std::string csv = folder_ + "\\any.csv";
            WriteText(csv, "1,x\r\n");
            SetDlgItemTextA(page, IDC_WIZ_INPUT_FILE, csv.c_str());
            PropSheet_PressButton(sheet, PSBTN_NEXT);
            DialogDriver::PumpUntil([] { return false; }, 100);
            EXPECT_EQ(PropSheet_GetCurrentPageHwnd(sheet), page);
            EXPECT_EQ(DialogDriver::GetText(page, IDC_DATA_MESSAGE), "Please select a destination table name.");
        }
        PropSheet_PressButton(sheet, PSBTN_CANCEL);
        DialogDriver::PumpUntil([&] { return PropSheet_GetCurrentPageHwnd(sheet) == nullptr; }, 2000);
        DestroyWindow(sheet);
    }
    EXPECT_TRUE(boxes.Shown().empty()) << "the list asks the rights quietly: " << boxes.LastText();
    CurrentUser.User_Id = oldUser;
    ODBC_LOGIN = 0;
}

// The processing dialog over a probe file of `lines` data lines, with the log list watched: every text
// put into its progress line is kept, and an action can be run once when a given progress text appears.
class ImportProcessing : public ImportFlow {
protected:
    void SetUp() override {
        ImportFlow::SetUp();
        Progress.clear();
        OnProgress = nullptr;
    }
    void UseProbeFile(int lines) {
        csv_ = folder_ + "\\probes.csv";
        std::string text = "No,Name\r\n";
        for (int i = 1; i <= lines; ++i)
            text += std::to_string(i) + ",Probe " + std::to_string(i) + "\r\n";
        WriteText(csv_, text);
        WizardTemplate& t = CurrentImportTemplate;
        ResetTemplate(&t);
        t.Name = "probes";
        t.InputFileName = csv_;
        t.OutputTable = "Import Probe";
        t.Fields = {{"No", "Probe No"}, {"Name", "Name"}};
    }
    HWND Start(HWND owner) {
        HWND dialog = CreateImportProcessDialog(owner);
        if (dialog) {
            HWND log = GetDlgItem(dialog, IDC_IMPORT_LOG);
            LogProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(log, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchLog)));
        }
        return dialog;
    }
    long StoredRows() { return std::stol(Rows("SELECT COUNT(*) FROM Import_Probe")[0]); }
    static std::string LastLine(HWND dialog, int fromEnd = 0) {
        HWND log = GetDlgItem(dialog, IDC_IMPORT_LOG);
        return ListText(log, static_cast<int>(SendMessageA(log, LB_GETCOUNT, 0, 0)) - 1 - fromEnd);
    }

    static LRESULT CALLBACK WatchLog(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == LB_INSERTSTRING && wParam == 1) {
            Progress.emplace_back(reinterpret_cast<const char*>(lParam));
            if (OnProgress && Progress.back() == Trigger) {
                auto action = std::move(OnProgress);
                OnProgress = nullptr;
                action();
            }
        }
        return CallWindowProcA(LogProc, list, message, wParam, lParam);
    }
    static inline WNDPROC LogProc = nullptr;
    static inline std::vector<std::string> Progress;
    static inline std::string Trigger;
    static inline std::function<void()> OnProgress;
    std::string csv_;
};

TEST_P(ImportProcessing, TheProgressLineCountsEveryHundredLinesThenTheTotal) {
    UseProbeFile(250);
    HWND dialog = Start(nullptr);
    ASSERT_TRUE(dialog);
    DialogDriver::PumpUntil([&] { return DialogDriver::GetText(dialog, IDCANCEL) == "&Close" && !Progress.empty(); },
                            20000);
    EXPECT_EQ(Progress, (std::vector<std::string>{"0 lines processed...", "100 lines processed...",
                                                  "200 lines processed...", "250 lines processed..."}));
    HWND log = GetDlgItem(dialog, IDC_IMPORT_LOG);
    EXPECT_EQ(ListText(log, 1), "250 lines processed...");
    EXPECT_EQ(LastLine(dialog), "250 lines processed, 250 records inserted, 0 records updated.");
    EXPECT_EQ(SendMessageA(log, LB_GETCOUNT, 0, 0), 3) << "no line failed";
    EXPECT_EQ(StoredRows(), 250);
    SaveWindowPng(dialog, ScreenshotPath("shell-import-progress.png"));
    DialogDriver::Click(dialog, IDCANCEL);
    DialogDriver::PumpUntil([&] { return !IsWindow(dialog); }, 2000);
    EXPECT_FALSE(IsWindow(dialog));
}

// The lines of the last group are stored as the file ends: the reasons for those that failed reach the
// log before the summary, as those of earlier groups do.
TEST_P(ImportProcessing, TheLastGroupsFailuresAreLogged) {
    UseProbeFile(5);
    WriteText(csv_, "No,Name\r\n1,Probe 1\r\n2,\r\n3,Probe 3\r\nx4,Probe 4\r\n5,Probe 5\r\n");
    HWND dialog = Start(nullptr);
    ASSERT_TRUE(dialog);
    DialogDriver::PumpUntil([&] { return DialogDriver::GetText(dialog, IDCANCEL) == "&Close" && !Progress.empty(); },
                            20000);
    HWND log = GetDlgItem(dialog, IDC_IMPORT_LOG);
    std::vector<std::string> lines;
    for (int i = 2; i < static_cast<int>(SendMessageA(log, LB_GETCOUNT, 0, 0)); ++i)
        lines.push_back(ListText(log, i).substr(0, 6));
    EXPECT_EQ(lines, (std::vector<std::string>{"Line 3", "Line 5", "5 line"}));
    EXPECT_EQ(LastLine(dialog), "5 lines processed, 3 records inserted, 0 records updated.");
    EXPECT_EQ(StoredRows(), 3);
    DialogDriver::Click(dialog, IDCANCEL);
    DialogDriver::PumpUntil([&] { return !IsWindow(dialog); }, 2000);
}

// Stopping a run of 1000 lines once 100 are stored, three ways.  Every way keeps what was stored, lets go
// of the file and stores nothing more; the Cancel button keeps the dialog with its counts, the other two
// leave no dialog.
TEST_P(ImportProcessing, StoppingARunKeepsWhatWasStoredAndStoresNoMore) {
    constexpr int Lines = 1000;
    struct Case {
        const char* how;
        std::function<void(HWND dialog, HWND owner)> stop;
        bool dialogStays;
    } cases[] = {
        {"the Cancel button", [](HWND d, HWND) { DialogDriver::Click(d, IDCANCEL); }, true},
        {"the close box", [](HWND d, HWND) { PostMessageA(d, WM_CLOSE, 0, 0); }, false},
        {"closing the owner", [](HWND, HWND owner) { PostMessageA(owner, WM_CLOSE, 0, 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Exec("DELETE FROM Import_Probe");
        UseProbeFile(Lines);
        Progress.clear();
        HWND owner = CreateWindowExA(0, "STATIC", "form", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                     AppInstance, nullptr);
        HWND dialog = Start(owner);
        ASSERT_TRUE(dialog);
        Trigger = "100 lines processed...";
        OnProgress = [&] { c.stop(dialog, owner); };
        DialogDriver::PumpUntil([&] { return !IsWindow(dialog) || DialogDriver::GetText(dialog, IDCANCEL) == "&Close"; },
                                30000);
        DialogDriver::PumpUntil([] { return false; }, 100);
        long stored = StoredRows();
        EXPECT_GT(stored, 100);
        EXPECT_LT(stored, Lines) << "the run went on after it was stopped";
        EXPECT_TRUE(DeleteFileA(csv_.c_str())) << "the input file is still open";
        EXPECT_EQ(IsWindow(dialog) != FALSE, c.dialogStays);
        if (c.dialogStays) {
            std::string counts = std::to_string(stored) + " lines processed, " + std::to_string(stored) +
                                 " records inserted, 0 records updated.";
            EXPECT_EQ(LastLine(dialog), counts);
            EXPECT_EQ(LastLine(dialog, 1), "The import was cancelled; the lines after this point were not read.");
            EXPECT_EQ(Progress.back(), std::to_string(stored) + " lines processed...");
            SaveWindowPng(dialog, ScreenshotPath("shell-import-cancelled.png"));
            DialogDriver::Click(dialog, IDCANCEL);
            DialogDriver::PumpUntil([&] { return !IsWindow(dialog); }, 2000);
            EXPECT_FALSE(IsWindow(dialog)) << "after the run the button closes the dialog";
        }
        DestroyWindow(owner);
        EXPECT_EQ(StoredRows(), stored);
    }
}

// The login's users, whose form asks the security PIN, beside the mill; a clerk holds every right on every
// table (as the rights wizard's "all users" choice gives them).
const char* const UsersEntity = R"(
entity UserIds
caption = UserIds
pinprotected = 1
attribute User_Id
label = User Id
sqltype = VARCHAR(30)
length = 30
key = 1
mandatory = 1
attribute NPassword
label = NPassword
sqltype = VARCHAR(30)
length = 30
attribute Staff_Name
label = Staff Name
sqltype = VARCHAR(60)
length = 60
attribute Start_up_File
label = Start up File
sqltype = VARCHAR(255)
length = 60
attribute User_Status
label = User Status
sqltype = VARCHAR(60)
length = 60
)";

class ImportUsers : public ImportProcessing {
protected:
    void SetUp() override {
        ImportProcessing::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(LoadModelText(ReadText(FixtureDir() + "\\mill.txt") + ProbeEntity + UsersEntity));
        Exec("CREATE TABLE UserIds (User_Id VARCHAR(30) NOT NULL PRIMARY KEY, NPassword VARCHAR(30), "
             "Staff_Name VARCHAR(60), Start_up_File VARCHAR(255), User_Status VARCHAR(60), "
             "INI_File VARCHAR(255), on_exit_run VARCHAR(255))");
        Exec("INSERT INTO UserIds VALUES ('ADMIN', '" + HashPassword("ADMIN1") +
             "', 'Admin', NULL, 'Allowed', NULL, NULL)");
        Exec("CREATE TABLE URIGHTS (USER_ID VARCHAR(20), TABLE_NAME VARCHAR(40), USTORE VARCHAR(3), UDELETE "
             "VARCHAR(3))");
        for (int i = 0; i < DataModel.entitycount; ++i)
            Exec(std::string("INSERT INTO URIGHTS VALUES ('CLERK', '") + DataModel.entities[i].name +
                 "', 'Yes', 'Yes')");
        // The PIN is the setting's, not the shipped one.
        std::string ini = folder_ + "\\MILL.INI";
        WriteText(ini, "[Security]\r\nPIN=2468\r\n");
        lstrcpynA(ModelIniPath, ini.c_str(), sizeof ModelIniPath);
        ODBC_LOGIN = 1;
        oldUser_ = CurrentUser.User_Id;
        CurrentUser.User_Id = clerk_;
    }
    void TearDown() override {
        if (oldUser_)
            CurrentUser.User_Id = oldUser_;
        ODBC_LOGIN = 0;
        ModelIniPath[0] = '\0';
        ImportProcessing::TearDown();
    }
    std::string Stored(const char* user) {
        return Rows(std::string("SELECT NPassword FROM UserIds WHERE User_Id = '") + user + "'")[0];
    }
    char clerk_[6] = "CLERK";
    char* oldUser_ = nullptr;
};

// The clerk's import into the users is refused without the PIN, as their form is; with it, a password that
// arrives through the import is stored as the login stores one, a hash: the clear text in the file never
// stands in the table, where the login would take it as it is.
// A password typed into the users' form is stored as the login and the import store one, a hash, and the
// record then holds what the row holds; a store that leaves the password alone leaves its hash alone.
TEST_P(ImportUsers, AFormsPasswordIsStoredAsAHash) {
    InstallProgramLaunchers();
    ASSERT_EQ(StoredValueForm, &StoredLoginPassword);
    std::unique_ptr<TDBRecord> record(CreateDBRecord("UserIds"));
    ASSERT_TRUE(record);
    record->SetValue("User_Id", "SMITH");
    record->SetValue("NPassword", "secret");
    record->Insert(1);
    ASSERT_EQ(record->GetStatus(), 0);
    std::string stored = Stored("SMITH");
    EXPECT_TRUE(IsPasswordHash(stored.c_str())) << stored;
    EXPECT_TRUE(PasswordMatches(stored.c_str(), "SECRET"));
    EXPECT_EQ(std::string(record->GetValue("NPassword")), stored);

    record->SetValue("NPassword", "other");
    record->Update(0, 1);
    ASSERT_EQ(record->GetStatus(), 0);
    stored = Stored("SMITH");
    EXPECT_TRUE(PasswordMatches(stored.c_str(), "OTHER")) << stored;
    record->SetValue("Staff_Name", "John Smith");
    record->Update(0, 1);
    ASSERT_EQ(record->GetStatus(), 0);
    EXPECT_EQ(Stored("SMITH"), stored);
    // Another table's column of that name is stored as typed.
    std::string none;
    EXPECT_FALSE(StoredLoginPassword("SUPPLIER", "NPassword", "secret", &none));
}

TEST_P(ImportUsers, AnImportIntoTheUsersNeedsThePinAndStoresNoClearPassword) {
    ScriptedMessageBoxes boxes;
    ResetTemplate(&CurrentImportTemplate);
    HWND sheet = CreateImportWizardSheet(nullptr, DataModel.FindEntity("UserIds"));
    ASSERT_TRUE(sheet);
    std::string selected;
    std::vector<std::string> items;
    ReadTablePage(sheet, &selected, &items);
    EXPECT_EQ(selected, "UserIds");
    HWND page = PropSheet_GetCurrentPageHwnd(sheet);
    std::string csv = folder_ + "\\users.csv";
    WriteText(csv, "ADMIN,OWNED\r\nsmith,secret\r\n");
    SetDlgItemTextA(page, IDC_WIZ_INPUT_FILE, csv.c_str());
    auto pressKeys = [](HWND keypad, const std::string& digits) {
        for (char c : digits)
            SendMessageA(GetDlgItem(keypad, IDC_PIN_DIGIT0 + (c - '0')), BM_CLICK, 0, 0);
    };
    struct TTry {
        const char* how;
        std::function<void(HWND)> answer;
        bool leaves;
    } tries[] = {
        {"cancelled", [](HWND keypad) { DialogDriver::Click(keypad, IDCANCEL); }, false},
        {"the shipped PIN",
         [&](HWND keypad) {
             pressKeys(keypad, "3412");
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(keypad, IDOK)));
             DialogDriver::Click(keypad, IDCANCEL);
         },
         false},
        {"the PIN",
         [&](HWND keypad) {
             pressKeys(keypad, "2468");
             DialogDriver::Click(keypad, IDOK);
         },
         true},
    };
    for (const TTry& t : tries) {
        SCOPED_TRACE(t.how);
        DialogDriver driver;
        driver.Then(t.answer);
        PropSheet_PressButton(sheet, PSBTN_NEXT);
        DialogDriver::PumpUntil([] { return false; }, 200);
        EXPECT_EQ(driver.Handled(), 1) << "the keypad was not shown";
        EXPECT_EQ(PropSheet_GetCurrentPageHwnd(sheet) != page, t.leaves);
        if (!t.leaves) {
            EXPECT_EQ(DialogDriver::GetText(page, IDC_DATA_MESSAGE),
                      "The security PIN is needed to import into this table.");
        }
    }
    // Back to the table and on again: the PIN is asked once a wizard.
    PropSheet_PressButton(sheet, PSBTN_BACK);
    DialogDriver::PumpUntil([&] { return PropSheet_GetCurrentPageHwnd(sheet) == page; }, 2000);
    {
        DialogDriver driver;
        driver.Then([](HWND keypad) { DialogDriver::Click(keypad, IDCANCEL); });
        PropSheet_PressButton(sheet, PSBTN_NEXT);
        DialogDriver::PumpUntil([] { return false; }, 200);
        EXPECT_EQ(driver.Handled(), 0);
        EXPECT_NE(PropSheet_GetCurrentPageHwnd(sheet), page);
    }
    PropSheet_PressButton(sheet, PSBTN_CANCEL);
    DialogDriver::PumpUntil([&] { return PropSheet_GetCurrentPageHwnd(sheet) == nullptr; }, 2000);
    DestroyWindow(sheet);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM UserIds")[0], "1") << "nothing is stored by the wizard itself";

    // The import the wizard then runs: an existing user's password changed, a new user with one.
    WizardTemplate& t = CurrentImportTemplate;
    ResetTemplate(&t);
    t.Name = "users";
    t.InputFileName = csv;
    t.OutputTable = "UserIds";
    t.FieldNamesInFirstRow = 0;
    t.Fields = {{"Field 0", "User Id"}, {"Field 1", "NPassword"}};
    t.FixedValues = {{"User Status", "Allowed"}};
    HWND dialog = Start(nullptr);
    ASSERT_TRUE(dialog);
    DialogDriver::PumpUntil(
        [&] { return DialogDriver::GetText(dialog, IDCANCEL) == "&Close" && !Progress.empty(); }, 20000);
    EXPECT_EQ(LastLine(dialog), "2 lines processed, 1 records inserted, 1 records updated.");
    DestroyWindow(dialog);
    TCurrentUser user{EmptyString, EmptyString, EmptyString, EmptyString, EmptyString, EmptyString};
    // The import keeps the id as the file gives it; the login dialog sends what is typed upper-cased.
    struct TLogin {
        const char* Stored;
        const char* Typed;
    } logins[] = {{"ADMIN", "ADMIN"}, {"smith", "SMITH"}};
    for (const TLogin& l : logins) {
        SCOPED_TRACE(l.Stored);
        std::string stored = Stored(l.Stored);
        EXPECT_NE(stored, "OWNED");
        EXPECT_NE(stored, "secret");
        EXPECT_TRUE(IsPasswordHash(stored.c_str())) << stored;
        EXPECT_EQ(ValidateLogin(&user, l.Typed, stored.c_str()), 0) << "the stored text is no password";
    }
    // The clear texts of the file are no stored passwords: only the passwords themselves log in, as the
    // login dialog upper-cases what is typed.
    EXPECT_EQ(ValidateLogin(&user, "ADMIN", "ADMIN1"), 0) << "the old password still logs in";
    EXPECT_EQ(ValidateLogin(&user, "ADMIN", "OWNED"), 1);
    EXPECT_EQ(ValidateLogin(&user, "SMITH", "SECRET"), 1) << "the imported smith cannot log in";
    EXPECT_STREQ(user.User_Id, "smith") << "the session goes under the id as stored";
    ReleaseUser(&user);

    // A run that cannot hash (no password form given) stores no password at all.
    TImportRun run(t);
    std::string message;
    ASSERT_TRUE(run.Start(&message)) << message;
    std::vector<std::string> log;
    while (run.Step(&log)) {
    }
    EXPECT_EQ(run.Refused(), 2);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("never stored in clear"), std::string::npos) << log[0];
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

INSTANTIATE_TEST_SUITE_P(Db, ImportFlow, KorvelDatabases(), KorvelDatabaseName);
INSTANTIATE_TEST_SUITE_P(Db, ImportProcessing, KorvelDatabases(), KorvelDatabaseName);
INSTANTIATE_TEST_SUITE_P(Db, ImportUsers, KorvelDatabases(), KorvelDatabaseName);

} // namespace
