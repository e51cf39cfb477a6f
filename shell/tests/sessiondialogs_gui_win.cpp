// The session dialogs driven by the messages a user's typing and clicks send: login (on both databases),
// errors, About, preferences and colours.  Each saves a picture of itself into the screenshot folder.
#include <gtest/gtest.h>

#include "sql_fixture.h"

#include <windows.h>

#include <string>
#include <vector>

#include "appglobals_win.h"
#include "capture.h"
#include "classes_win.h"
#include "colours_win.h"
#include "commands.h"
#include "dialog_driver.h"
#include "dialognames.h"
#include "errorsdlg_win.h"
#include "errstatus.h"
#include "heapstr.h"
#include "login.h"
#include "login_win.h"
#include "passwordhash.h"
#include "preferences.h"
#include "prefsdlg_win.h"
#include "seam_recorders.h"
#include "sessiondialogs_res.h"
#include "shell_fixture.h"
#include "windowmanager.h"

namespace {

// Opens each dialog through the program's own entry points and plays the user with queued scripts.
// A modal call returns only when its dialog ends, so a test first gives DialogDriver its scripts,
// then makes the call, and afterwards checks the result, the globals and the recorded message
// boxes. The login tests need a database with a UserIds table; the others share a fixture with a
// model, registered window classes and a main window. Fakes for the report launcher and the colour
// picker pass their data through the globals of this namespace.
constexpr int MESSAGE_LINE = 140;
std::vector<std::string> reports;

std::string Text(HWND dialog, int id) {
    return DialogDriver::GetText(dialog, id);
}

// Types a user name and password and presses OK; returns what the message line says then.
std::string TryLogin(HWND dialog, const char* user, const char* password) {
    // SendMessage returns only after the dialog has handled OK, so the message line already holds
    // the answer. Where the attempt may close the dialog, the callers ignore the returned text.
    DialogDriver::SetText(dialog, IDC_LOGIN_USER, user);
    DialogDriver::SetText(dialog, IDC_LOGIN_PASSWORD, password);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    return Text(dialog, MESSAGE_LINE);
}

// Windows keeps a class registered while a window of it exists, so the windows must be gone first.
// Results are ignored: a class that was not registered is no error here.
void UnregisterClasses() {
    for (const char* name :
         {"Korvel", "LoadingWindow", "EditDlg", "ViewDlg", "IntegerEdit", "RealEdit", "QRNButton"})
        UnregisterClassA(name, GetModuleHandleA(nullptr));
}

class LoginDialogTest : public SqlLayerTest {
protected:
    void SetUp() override {
        SqlLayerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AppInstance = GetModuleHandleA(nullptr);
        ASSERT_EQ(
            Run("CREATE TABLE UserIds (User_Id VARCHAR(30) NOT NULL PRIMARY KEY, NPassword VARCHAR(30), "
                "Staff_Name VARCHAR(60), Start_up_File VARCHAR(255), User_Status VARCHAR(60), "
                "INI_File VARCHAR(255), on_exit_run VARCHAR(255))"),
            "");
        // One user for each outcome: CLERK gets in and has a start-up command, DENY, IDLE and ODD
        // are refused by their status, and LONG has a password of 26 letters and 4 digits, which
        // fills the 30 characters of NPassword. The passwords start as plain text.
        for (const char* row :
             {"'CLERK', 'CLERK1', 'Clerk', 'FUNCTION Hello', 'Allowed', 'clerk.ini', NULL",
              "'DENY', 'DENY1', 'Denied', NULL, 'DENIED', NULL, NULL",
              "'IDLE', 'IDLE1', 'Idle', NULL, 'Inactive', NULL, NULL",
              "'ODD', 'ODD1', 'Odd', NULL, 'Retired', NULL, NULL",
              "'LONG', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123', 'Long', 'BOGUS command', 'Allowed', NULL, "
              "NULL"})
            ASSERT_EQ(Run((std::string("INSERT INTO UserIds VALUES (") + row + ")").c_str()), "");
        // A known user is in place beforehand, so a test can see whether a refused login touched
        // CurrentUser.
        AssignString(&CurrentUser.User_Id, "PREV");
        AssignString(&CurrentUser.INI_File, "prev.ini");
        savedLaunchers_ = CommandLaunchers;
        CommandLaunchers.RunReport = [](void*, const char* name) {
            reports.push_back(name);
            return 1;
        };
        reports.clear();
    }
    void TearDown() override {
        CommandLaunchers = savedLaunchers_;
        ReleaseUser(&CurrentUser);
        SqlLayerTest::TearDown();
    }
    TCommandLaunchers savedLaunchers_{};
};

TEST_P(LoginDialogTest, OnlyAnAllowedUserGetsInAndRefusedOnesDoNotCount) {
    KORVEL_REQUIRE_DB(GetParam());
    ScriptedMessageBoxes boxes;
    DialogDriver driver;
    // Queued before RunLoginDialog, which does not return while the dialog is up; the script runs
    // inside that call.
    driver.Then([](HWND dialog) {
        EXPECT_EQ(Text(dialog, MESSAGE_LINE), "");
        // Denied as often as you like: it is no failed attempt, and the current user stays.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(TryLogin(dialog, "deny", "deny1"),
                      "Your login profile currently Denies you access to the system.");
        EXPECT_STREQ(CurrentUser.User_Id, "PREV");
        EXPECT_STREQ(CurrentUser.INI_File, "prev.ini");
        // A refusal empties both fields, so the next attempt starts from nothing.
        EXPECT_EQ(Text(dialog, IDC_LOGIN_USER), "");
        EXPECT_EQ(Text(dialog, IDC_LOGIN_PASSWORD), "");
        EXPECT_EQ(TryLogin(dialog, "IDLE", "IDLE1"), "Your login profile is currently Inactive.");
        // ODD's status, 'Retired', is none of the known ones. The user is refused although the
        // password is right.
        EXPECT_EQ(TryLogin(dialog, "ODD", "ODD1"), "No User Status defined for this user.");
        // Two failures and then the right password.
        EXPECT_EQ(TryLogin(dialog, "CLERK", "WRONG"), "Invalid Username or Password!");
        // An unknown name gets the same words as a wrong password, and it counts as the second
        // failure. The six refusals before (four for DENY, one each for IDLE and ODD) did not
        // count, or the limit of three would have ended the dialog by now.
        EXPECT_EQ(TryLogin(dialog, "nobody", "x"), "Invalid Username or Password!");
        // Taken before the successful login, which closes the dialog.
        SaveWindowPng(dialog, ScreenshotPath("shell-login-dialog.png"));
        TryLogin(dialog, "clerk", "clerk1");
    });
    EXPECT_EQ(RunLoginDialog(nullptr, nullptr), 1);
    EXPECT_EQ(driver.Handled(), 1);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_STREQ(CurrentUser.User_Id, "CLERK");
    EXPECT_STREQ(CurrentUser.INI_File, "clerk.ini");
    // The column is NULL for this user; it arrives as an empty string.
    EXPECT_STREQ(CurrentUser.on_exit_run, "");
    // The start-up command 'FUNCTION Hello' reaches RunReport as the bare name.
    EXPECT_EQ(reports, std::vector<std::string>{"Hello"}) << "the login command ran";
    // The stored password was the plain CLERK1; the successful login replaced it with a hash.
    EXPECT_TRUE(
        IsPasswordHash(direct_.Scalar("SELECT NPassword FROM UserIds WHERE User_Id = 'CLERK'").c_str()));
}

TEST_P(LoginDialogTest, TheThirdFailureEndsTheDialog) {
    KORVEL_REQUIRE_DB(GetParam());
    ScriptedMessageBoxes boxes;
    DialogDriver driver;
    driver.Then([](HWND dialog) {
        EXPECT_EQ(Text(dialog, MESSAGE_LINE), "Your session has been timed out.  Please login again.");
        // The third failure closes the dialog, and the visibility test keeps the loop from typing
        // into it after that.
        for (int i = 0; i < 3 && IsWindowVisible(dialog); ++i)
            TryLogin(dialog, "CLERK", "CLERK2");
    });
    EXPECT_EQ(RunLoginDialog(nullptr, "Your session has been timed out.  Please login again."), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "Login Unsuccessful");
    EXPECT_EQ(
        boxes.Shown()[0].Text,
        "You have exceeded the number of allowed password attempts!\n\nThe application will now be closed.");
    EXPECT_STREQ(CurrentUser.User_Id, "PREV");
    // Failed attempts leave the stored password as it was, still in plain text.
    EXPECT_EQ(direct_.Scalar("SELECT NPassword FROM UserIds WHERE User_Id = 'CLERK'"), "CLERK1");
}

TEST_P(LoginDialogTest, TheWholeTypedPasswordCountsAndAFailedLoginCommandIsShown) {
    KORVEL_REQUIRE_DB(GetParam());
    ScriptedMessageBoxes boxes;
    DialogDriver driver;
    // The stored password has 30 characters. The first try leaves out the last one and must fail,
    // so no comparison may stop short of the full length. Lower case matches the stored capitals.
    driver.Then([](HWND dialog) {
        // The 29 first characters are not the password.
        EXPECT_EQ(TryLogin(dialog, "LONG", "abcdefghijklmnopqrstuvwxyz012"), "Invalid Username or Password!");
        TryLogin(dialog, "LONG", "abcdefghijklmnopqrstuvwxyz0123");
    });
    // The result is 1 although the start-up command cannot be run: the user is in, and the bad
    // command only brings up a box with its text.
    EXPECT_EQ(RunLoginDialog(nullptr, ""), 1);
    EXPECT_STREQ(CurrentUser.User_Id, "LONG");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "Cannot run command");
    EXPECT_EQ(boxes.Shown()[0].Text, "BOGUS command");
}

INSTANTIATE_TEST_SUITE_P(Db, LoginDialogTest, KorvelDatabases(), KorvelDatabaseName);

// The dialogs that need no database: the mill's model, the program's classes and a stand-in main window.
class SessionDialogTest : public ::testing::Test {
protected:
    // Classes left from elsewhere in the run would make the registration fail, so they are removed
    // first. FIELD_HELP is switched on because some tests read the help text from the status line.
    void SetUp() override {
        ASSERT_TRUE(LoadMillModel());
        AppInstance = GetModuleHandleA(nullptr);
        UnregisterClasses();
        ASSERT_TRUE(RegisterWindowClasses(AppInstance));
        main_ = std::make_unique<TestMainWindow>();
        FIELD_HELP = 1;
        ResetPreferences();
        savedPick_ = PickColour;
    }
    // The main window and the managed windows go before the classes, since a class in use cannot
    // be unregistered.
    void TearDown() override {
        PickColour = savedPick_;
        ResetPreferences();
        main_.reset();
        WindowManager.Clear();
        UnregisterClasses();
    }
    HWND Main() { return main_->Window(); }
    std::unique_ptr<TestMainWindow> main_;
    PickColourFn savedPick_ = nullptr;
};

TEST_F(SessionDialogTest, TheErrorsDialogShowsEachStatusAndRecalcRefreshesIt) {
    // The four statuses are globals and may hold errors of earlier tests; the dialog would show
    // those instead of "No error".
    SqlErrorStatus.Clear();
    ExpressionErrorStatus.Clear();
    RecordErrorStatus.Clear();
    RecordListErrorStatus.Clear();
    ShowErrorsDialog(Main());
    HWND errors = WindowManager.FirstWindow();
    ASSERT_NE(errors, nullptr);
    // The texts are not relied on right after ShowErrorsDialog returns: messages are pumped until
    // the first one appears.
    ASSERT_TRUE(DialogDriver::PumpUntil([&] { return Text(errors, IDC_ERRORS_SQL) != ""; }));
    for (int id : {IDC_ERRORS_SQL, IDC_ERRORS_EXPRESSION, IDC_ERRORS_RECORD, IDC_ERRORS_RECORD_LIST})
        EXPECT_EQ(Text(errors, id), "No error") << id;

    RecordErrorStatus.SetText(5, "Duplicate key: the supplier S1 is there already");
    EXPECT_EQ(Text(errors, IDC_ERRORS_RECORD), "No error") << "a snapshot until Recalc";
    SendMessageA(errors, WM_COMMAND, IDC_ERRORS_RECALC, 0);
    EXPECT_EQ(Text(errors, IDC_ERRORS_RECORD), "Duplicate key: the supplier S1 is there already");
    EXPECT_EQ(Text(errors, IDC_ERRORS_SQL), "No error");
    SaveWindowPng(errors, ScreenshotPath("shell-errors-dialog.png"));

    // Field help: the Recalc button got the focus.
    SendMessageA(errors, WM_COMMAND, MAKEWPARAM(IDC_ERRORS_RECALC, 15),
                 reinterpret_cast<LPARAM>(GetDlgItem(errors, IDC_ERRORS_RECALC)));
    EXPECT_STREQ(GetStatusText(), "Refreshes the error messages in this window");

    // A second one opens beside it; Close and Escape each take one away.
    ShowErrorsDialog(Main());
    EXPECT_EQ(WindowManager.CountOpen(), 2);
    // The first dialog is destroyed at once, so FirstWindow then returns the second one.
    SendMessageA(errors, WM_COMMAND, IDC_ERRORS_CLOSE, 0);
    EXPECT_FALSE(IsWindow(errors));
    HWND second = WindowManager.FirstWindow();
    ASSERT_NE(second, nullptr);
    SendMessageA(second, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(WindowManager.CountOpen(), 0);
    RecordErrorStatus.Clear();
}

TEST_F(SessionDialogTest, TheAboutBoxShowsTheTitleAndTheUseOfBothTables) {
    char text[200];
    // The percentage is cut to a whole number: 12 of 128 is 9.375 and shows as 9.
    FormatTableUse(text, sizeof(text), 3, 100, 12, 128);
    EXPECT_STREQ(text, "3 Dialog Handles out of 100 used (3%)\n12 Brush Handles out if 128 used (9%)");
    FormatTableUse(text, sizeof(text), 0, 100, 128, 128);
    EXPECT_STREQ(text, "0 Dialog Handles out of 100 used (0%)\n128 Brush Handles out if 128 used (100%)");

    ShowErrorsDialog(Main()); // one dialog in the table
    char expected[200];
    // The expected text counts one dialog, the errors dialog opened above, so the About box does
    // not count itself. The brush count is read live because it depends on what ran before.
    FormatTableUse(expected, sizeof(expected), 1, 100, ColourBrushCount, 128);
    DialogDriver driver;
    driver.Then([&](HWND about) {
        EXPECT_EQ(Text(about, IDC_ABOUT_TITLE), "Korvel Test Mill");
        EXPECT_EQ(Text(about, IDC_ABOUT_TABLES), expected);
        EXPECT_EQ(Text(about, IDC_ABOUT_MAKER), "korvel forms engine");
        SaveWindowPng(about, ScreenshotPath("shell-about-box.png"));
        DialogDriver::Click(about, IDOK);
    });
    ShowAboutBox(Main());
    EXPECT_EQ(driver.Handled(), 1);
}

// Hands the colour to PickTheColour, whose fixed signature leaves no room for a further argument.
COLORREF picked;
// Stands in for the system's colour picker, which a script could not easily drive. Returning true
// means that the user chose a colour.
bool PickTheColour(HWND, COLORREF* colour) {
    *colour = picked;
    return true;
}

// In the colours dialog: picks `colour` for list item `item`, then presses `button`.
DialogDriver::Script ChangeColour(int item, COLORREF colour, int button) {
    // Captures by value, because the script runs after ChangeColour has returned and its arguments
    // are gone.
    return [=](HWND colours) {
        picked = colour;
        // LB_SETCURSEL does not notify the parent, so the selection message that a real click
        // would bring is sent by hand.
        SendDlgItemMessageA(colours, IDC_COLOURS_LIST, LB_SETCURSEL, item, 0);
        SendMessageA(colours, WM_COMMAND, MAKEWPARAM(IDC_COLOURS_LIST, LBN_SELCHANGE), 0);
        SendMessageA(colours, WM_COMMAND, IDC_COLOURS_CHANGE, 0);
        DialogDriver::Click(colours, button);
    };
}

TEST_F(SessionDialogTest, TheColoursDialogChangesOnlyTheColoursAndCancelKeepsThem) {
    PickColour = PickTheColour;
    // In order: window background, mandatory colouring, then the special, error and info colours.
    // List item 0 is the special colour and item 1 the error colour.
    TColourBlock block = {0, 1, 0xFF0000, 0xFF, 0xFF00FF};
    DialogDriver driver;
    {
        driver.Then(ChangeColour(1, RGB(1, 2, 3), IDCANCEL));
        TChangeColorsDlg dialog(&block);
        EXPECT_EQ(
            WindowManager.DoModal(&dialog, DialogTemplateName(TTwoNameDialog::ChangeColors), Main(), -1, 0),
            0);
        // The new colour was picked before Cancel, so the dialog must work on a copy and write to
        // the block only on OK.
        EXPECT_EQ(block.Error, 0xFFu);
    }
    {
        driver.Then([](HWND colours) {
            EXPECT_EQ(SendDlgItemMessageA(colours, IDC_COLOURS_LIST, LB_GETCOUNT, 0, 0), 3);
            // Button 0 ends nothing, so the dialog stays open for the picture and is closed by the
            // OK below.
            ChangeColour(1, RGB(1, 2, 3), 0)(colours);
            SaveWindowPng(colours, ScreenshotPath("shell-colours-dialog.png"));
            DialogDriver::Click(colours, IDOK);
        });
        TChangeColorsDlg dialog(&block);
        EXPECT_EQ(
            WindowManager.DoModal(&dialog, DialogTemplateName(TTwoNameDialog::ChangeColors), Main(), -1, 0),
            1);
    }
    // A COLORREF keeps red in the lowest byte, so RGB(1, 2, 3) is 0x030201.
    EXPECT_EQ(block.Error, static_cast<unsigned>(RGB(1, 2, 3)));
    EXPECT_EQ(block.Special, 0xFF0000u);
    EXPECT_EQ(block.Info, 0xFF00FFu);
    // The two values the dialog does not offer stay as they were.
    EXPECT_EQ(block.WindowBackground, 0);
    EXPECT_EQ(block.MandatoryColoring, 1);
}

TEST_F(SessionDialogTest, PreferencesOkAppliesForTheRunAndCancelDropsEverything) {
    PickColour = PickTheColour;
    // The preferences dialog fills its controls from these globals, so they are set before it
    // opens.
    Auto_Close = 1;
    If_Keys_Are_Changed = 2;
    Auto_Recalc = 1;
    Window_Background = 0;
    DialogDriver driver;
    // Cancel after changing a colour and a radio button: nothing changes.
    driver.Then([](HWND preferences) {
        // Button 163 stands for Auto_Close 2, as the second run shows; after Cancel the value must
        // still be 1.
        SendDlgItemMessageA(preferences, 163, BM_CLICK, 0, 0);
        DialogDriver::Click(preferences, IDC_PREF_COLOURS);
    });
    driver.Then([](HWND colours) {
        ChangeColour(0, RGB(9, 9, 9), IDOK)(colours);
        // The colours dialog is owned by the preferences dialog, so its script reaches that one
        // through GW_OWNER. The colour was accepted with OK, but Cancel in the outer dialog drops
        // it as well.
        DialogDriver::Click(GetWindow(colours, GW_OWNER), IDCANCEL);
    });
    EXPECT_EQ(EditPreferencesDialog(Main()), 0);
    EXPECT_EQ(Auto_Close, 1);
    EXPECT_EQ(Special_Fields_Color, 0xFF0000u);

    driver.Then([](HWND preferences) {
        // Button 162 is on again: the click on 163 in the cancelled run left no trace.
        EXPECT_EQ(IsDlgButtonChecked(preferences, 162), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(preferences, 165), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(preferences, 171), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(preferences, IDC_PREF_AUTO_RECALC), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(preferences, IDC_PREF_AUTO_FIND), BST_UNCHECKED);
        SaveWindowPng(preferences, ScreenshotPath("shell-preferences-dialog.png"));
        SendDlgItemMessageA(preferences, 163, BM_CLICK, 0, 0);
        SendDlgItemMessageA(preferences, 172, BM_CLICK, 0, 0);
        // A click toggles a check box, so Auto_Recalc goes from 1 to 0, while
        // Skip_List_Box_If_Single_Find ends at 1.
        SendDlgItemMessageA(preferences, IDC_PREF_AUTO_RECALC, BM_CLICK, 0, 0);
        SendDlgItemMessageA(preferences, IDC_PREF_SKIP_FIND, BM_CLICK, 0, 0);
        // Field help of the Save button names the model's INI file.
        SendMessageA(preferences, WM_COMMAND, MAKEWPARAM(IDC_PREF_SAVE, 15), 0);
        EXPECT_STREQ(GetStatusText(), "Save the Preferences settings permanently (in the 'MILL.INI' file)");
        DialogDriver::Click(preferences, IDC_PREF_COLOURS);
    });
    driver.Then([](HWND colours) {
        ChangeColour(1, RGB(1, 2, 3), IDOK)(colours);
        DialogDriver::Click(GetWindow(colours, GW_OWNER), IDOK);
    });
    // The results differ by the way out: 0 for Cancel, 1 for OK, and 2 after Save, as the next
    // test shows.
    EXPECT_EQ(EditPreferencesDialog(Main()), 1);
    EXPECT_EQ(Auto_Close, 2);
    EXPECT_EQ(If_Keys_Are_Changed, 3);
    EXPECT_EQ(Auto_Recalc, 0);
    EXPECT_EQ(Skip_List_Box_If_Single_Find, 1);
    EXPECT_EQ(Error_Messages_Color, static_cast<unsigned>(RGB(1, 2, 3)));
    EXPECT_EQ(Window_Background, 0) << "the colours dialog left the background alone";
}

TEST_F(SessionDialogTest, SaveAsksFirstAndReportsASaveThatFailed) {
    Auto_Find = 0;
    ScriptedMessageBoxes boxes;
    // The answers are used in the order they are queued: No for the first question, Yes for the
    // second.
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);
    DialogDriver driver;
    driver.Then([](HWND preferences) {
        SendDlgItemMessageA(preferences, IDC_PREF_AUTO_FIND, BM_CLICK, 0, 0);
        SendMessageA(preferences, WM_COMMAND, IDC_PREF_SAVE, 0); // No: stays open, unchanged
        EXPECT_TRUE(IsWindowVisible(preferences));
        EXPECT_EQ(Auto_Find, 0);
        SendMessageA(preferences, WM_COMMAND, IDC_PREF_SAVE, 0); // Yes
    });
    // The mill's model has no User_Preferences: nothing can be stored, and the user is told.
    EXPECT_EQ(EditPreferencesDialog(Main()), 2);
    EXPECT_EQ(Auto_Find, 1) << "the values apply for this run all the same";
    // Two questions, one for each press of Save, and then the report of the failure.
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "Save Preferences");
    EXPECT_EQ(boxes.Shown()[0].Text, "Are you sure you wish to save these Preferences settings permanently?");
    EXPECT_EQ(boxes.Shown()[2].Caption, "Save Preferences");
    EXPECT_NE(boxes.Shown()[2].Text.find("could not be saved"), std::string::npos) << boxes.Shown()[2].Text;
}

} // namespace

namespace {

TEST_F(SessionDialogTest, ATimedOutSessionClosesItsDialogsButNeverOneWaitingForAnAnswer) {
    ShowErrorsDialog(Main());
    ShowErrorsDialog(Main());
    HWND first = WindowManager.FirstWindow();
    HWND waiting = WindowManager.NextWindow(first);
    ASSERT_NE(waiting, nullptr);
    // As while a box of its own is up: the dialog is disabled, and a window it owns shows.
    EnableWindow(waiting, FALSE);
    // A visible popup owned by the disabled dialog gives the state that a modal message box
    // creates, without blocking the test.
    HWND box = CreateWindowExA(0, "STATIC", "box", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, waiting, nullptr,
                               AppInstance, nullptr);
    CloseSessionWindows();
    // The idle dialog is destroyed. The waiting one is only hidden, together with its box, so that
    // its window still exists when the answer comes.
    EXPECT_FALSE(IsWindow(first));
    ASSERT_TRUE(IsWindow(waiting));
    EXPECT_FALSE(IsWindowVisible(waiting));
    EXPECT_FALSE(IsWindowVisible(box));
    // Destroying a window also destroys the windows it owns, so the box goes too. The dialog
    // leaves the manager's table as it is destroyed.
    DestroyWindow(waiting);
    EXPECT_EQ(WindowManager.CountOpen(), 0);
}

} // namespace
