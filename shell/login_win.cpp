#include "login_win.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "appglobals_win.h"
#include "asciitext.h"
#include "basedlg.h"
#include "commands.h"
#include "dialoghost_win.h"
#include "heapstr.h"
#include "login.h"
#include "passwordhash.h"
#include "settings.h"
#include "shellstate_win.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "sqltypenames.h"
#include "windowmanager.h"
#include "windowpieces.h"

namespace {

constexpr int MAX_FAILURES = 3;
constexpr int COMMAND_LOGOUT = 108;
constexpr WORD LOGOUT_TIMED_OUT = 1;

// Replaces a password stored in clear by its hash.  The old value is part of the condition, so a password
// changed meanwhile is left alone; a failure leaves the clear value for the next login to replace.
void UpgradeStoredPassword(const char* userName, const char* clearValue, const char* password) {
    std::string hash = HashPassword(password);
    if (hash.empty())
        return;
    TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
    TSQLStatement statement(&connection);
    if (statement.Prepare("UPDATE UserIds SET NPassword = ? WHERE User_Id = ? AND NPassword = ?") > 1)
        return;
    statement.BindParam(0, SqlTypeVarchar, 0, 0, hash.c_str());
    statement.BindParam(1, SqlTypeVarchar, 0, 0, userName);
    statement.BindParam(2, SqlTypeVarchar, 0, 0, clearValue);
    statement.Execute();
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The top-level windows of the program's thread.
std::vector<HWND> ThreadWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool HasClass(HWND window, const char* name) {
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    return SameNoCase(className, name);
}

// Hides the window and the windows it owns, which are kept in `hidden`.
void HideWithOwnedWindows(HWND window, std::vector<HWND>* hidden) {
    for (HWND w : ThreadWindows())
        if (GetWindow(w, GW_OWNER) == window && IsWindowVisible(w)) {
            ShowWindow(w, SW_HIDE);
            hidden->push_back(w);
        }
    ShowWindow(window, SW_HIDE);
}

// Runs the messages waiting for the window and its controls.
void DispatchPostedTo(HWND window) {
    constexpr int MAX_MESSAGES = 256;
    MSG message;
    for (int n = 0; n < MAX_MESSAGES && IsWindow(window) && PeekMessageA(&message, window, 0, 0, PM_REMOVE);
         ++n) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Windows that belong to a control or the system, not to the session: a combo box's drop-down list, a
// tooltip, the menu (ended apart).
bool IsPartOfAControl(HWND window) {
    return HasClass(window, "ComboLBox") || HasClass(window, "tooltips_class32") ||
           HasClass(window, "#32768");
}

// Every window of the session beyond the window manager's table: the SQL script, dump and load dialogs,
// message boxes, the report library's dialogs, wizards and windows.  A dialog is cancelled as its Cancel
// button would (a wizard's own cancel path, so nothing is half written) and, if it stays up, ended with 0
// (cancel for every dialog of the program); any other window is hidden and disabled.  Ending one dialog
// enables the one below it: the windows are looked at again until none is left in reach.  Modal dialogs
// end their loops once the login dialog has returned.  `hiddenOwned`: dialogs hidden with their waiting
// owner, cancelled too, so that their loops end.
void CloseUnmanagedWindows(const std::vector<HWND>& hiddenOwned) {
    for (HWND w : hiddenOwned)
        if (IsWindow(w) && HasClass(w, "#32770") && IsWindowEnabled(w))
            SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    constexpr int MAX_ROUNDS = 32;
    for (int round = 0; round < MAX_ROUNDS; ++round) {
        bool changed = false;
        for (HWND w : ThreadWindows()) {
            if (w == MainWindow || !IsWindow(w) || !IsWindowVisible(w) || !IsWindowEnabled(w) ||
                WindowManager.FindDialog(w) || IsPartOfAControl(w))
                continue;
            changed = true;
            if (HasClass(w, "#32770")) {
                SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                // A Cancel may be posted as a button press: it runs now, not inside the login dialog's
                // loop, where ending the dialog would enable the main window under the login prompt.
                DispatchPostedTo(w);
                if (IsWindow(w) && IsWindowVisible(w))
                    EndDialog(w, 0);
            }
            if (IsWindow(w) && IsWindowVisible(w)) {
                ShowWindow(w, SW_HIDE);
                EnableWindow(w, FALSE);
            }
        }
        if (!changed)
            return;
    }
}

// Wipes a secret held on the stack once it is no longer needed.
void Wipe(char* text, size_t size) {
    SecureZeroMemory(text, size);
}

class TLoginDlg : public korvel::TDialogHost {
protected:
    INT_PTR OnInitDialog(LPARAM param) override {
        HWND dialog = Window();
        SendDlgItemMessageA(dialog, IDC_LOGIN_USER, EM_LIMITTEXT, LOGIN_TEXT, 0);
        SendDlgItemMessageA(dialog, IDC_LOGIN_PASSWORD, EM_LIMITTEXT, LOGIN_TEXT, 0);
        failures_ = 0;
        const char* message = reinterpret_cast<const char*>(param);
        if (message && *message)
            SetDlgItemTextA(dialog, IDC_MESSAGE_LINE, message);
        return TRUE;
    }

    bool OnCommand(int id, int, HWND) override {
        if (id == IDOK) {
            OnOK();
            return true;
        }
        if (id == IDCANCEL) {
            EndDialog(Window(), 0);
            return true;
        }
        return false;
    }

    HBRUSH OnCtlColor(UINT message, HDC dc, HWND control) override {
        return message == WM_CTLCOLORSTATIC ? DialogCtlColor(dc, control) : nullptr;
    }

private:
    void Say(const char* text) { SetDlgItemTextA(Window(), IDC_MESSAGE_LINE, text); }

    void OnOK() {
        HWND dialog = Window();
        // The whole text each edit can hold, upper-cased as the table keeps its users.
        char user[LOGIN_TEXT + 1] = "", password[LOGIN_TEXT + 1] = "";
        GetDlgItemTextA(dialog, IDC_LOGIN_USER, user, sizeof(user));
        GetDlgItemTextA(dialog, IDC_LOGIN_PASSWORD, password, sizeof(password));
        CharUpperA(user);
        CharUpperA(password);
        TCurrentUser found = {EmptyString, EmptyString, EmptyString, EmptyString, EmptyString, EmptyString};
        int valid = ValidateLogin(&found, user, password);
        Wipe(password, sizeof(password));
        if (!valid) {
            Say("Invalid Username or Password!");
            if (++failures_ >= MAX_FAILURES) {
                AppMessageBox(dialog,
                              "You have exceeded the number of allowed password attempts!\n\nThe application "
                              "will now be closed.",
                              "Login Unsuccessful", AppBoxIconError);
                EndDialog(dialog, 0);
            }
        } else if (SameNoCase(found.User_Status, "Allowed")) {
            // Only an admitted user becomes the current user.
            MoveUser(&CurrentUser, &found);
            if (CurrentUser.Start_Up_File[0]) {
                Say("Login Successful, running your Login Script...");
                if (!RunCommand(dialog, CurrentUser.Start_Up_File))
                    AppMessageBox(dialog, CurrentUser.Start_Up_File, "Cannot run command", AppBoxIconWarning);
            } else {
                Say("Login Successful.");
            }
            EndDialog(dialog, 1);
        } else if (SameNoCase(found.User_Status, "Denied")) {
            Say("Your login profile currently Denies you access to the system.");
        } else if (SameNoCase(found.User_Status, "Inactive")) {
            Say("Your login profile is currently Inactive.");
        } else {
            Say("No User Status defined for this user.");
        }
        ReleaseUser(&found);
        SetDlgItemTextA(dialog, IDC_LOGIN_USER, "");
        SetDlgItemTextA(dialog, IDC_LOGIN_PASSWORD, "");
        SetFocus(GetDlgItem(dialog, IDC_LOGIN_USER));
    }

    int failures_ = 0;
};

} // namespace

int ValidateLogin(TCurrentUser* record, const char* userName, const char* password) {
    TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
    TSQLStatement statement(&connection);
    // The row is found by its user alone; the password is checked here, against a hash or an old clear
    // value alike, and never travels in a statement.  The dialog upper-cases what is typed, while the User
    // form and an import keep the id as it was entered: the stored id is compared in upper case too.  A
    // database that tells letter cases apart may hold "smith" beside "SMITH": each row is tried in turn,
    // and its own password decides.
    int rc = statement.Prepare("SELECT NPassword, User_Id, Staff_Name, Start_up_File, User_Status, INI_File, "
                               "on_exit_run FROM UserIds WHERE UPPER(User_Id) = ?");
    if (rc == 0 || rc == 1)
        rc = statement.BindParam(0, SqlTypeVarchar, 0, 0, userName);
    if (rc == 0 || rc == 1)
        rc = statement.Execute();
    if (rc != 0 && rc != 1) {
        std::string text = std::string("SQL Error: ") + statement.GetErrorMessage();
        AppMessageBox(MainWindow, text.c_str(), "Could not validate Login Details", AppBoxIconError);
        return 0;
    }
    int valid = 0;
    std::string stored;
    while (!valid && statement.Fetch() == 0) {
        char value[256] = "";
        if (statement.GetText(0, value, sizeof(value)) >= 0 && PasswordMatches(value, password)) {
            valid = 1;
            stored = value;
            // The session goes under the id as stored: rights and preferences are kept under it.
            statement.GetStringByName("User_Id", &record->User_Id);
            statement.GetStringByName("Staff_Name", &record->Staff_Name);
            statement.GetStringByName("Start_up_File", &record->Start_Up_File);
            statement.GetStringByName("User_Status", &record->User_Status);
            statement.GetStringByName("INI_File", &record->INI_File);
            statement.GetStringByName("on_exit_run", &record->on_exit_run);
        }
        SecureZeroMemory(value, sizeof(value));
    }
    statement.CloseCursor();
    if (valid && !IsPasswordHash(stored.c_str()))
        UpgradeStoredPassword(record->User_Id, stored.c_str(), password);
    return valid;
}

INT_PTR CALLBACK LoginDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return korvel::HostedDialogProc<TLoginDlg>(dialog, message, wParam, lParam);
}

int RunLoginDialog(HWND owner, const char* message) {
    return DialogBoxParamA(AppInstance, "LoginDlg", owner, LoginDlgProc, reinterpret_cast<LPARAM>(message)) ==
                   1
               ? 1
               : 0;
}

void CheckLoginTimeOut(HWND mainWindow) {
    uint64_t now = AppMonotonicMilliseconds();
    if (!SessionTimedOut(LastActivity, now, LoginTimeOut))
        return;
    LastActivity = now;
    PostMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(COMMAND_LOGOUT, LOGOUT_TIMED_OUT), 0);
}

void CloseSessionWindows() {
    // A menu the user left open runs a loop of its own: it goes first.
    EndMenu();
    std::vector<HWND> hiddenOwned;
    std::vector<HWND> windows;
    for (HWND w = WindowManager.FirstWindow(); w; w = WindowManager.NextWindow(w))
        windows.push_back(w);
    // A window whose handler waits further down the stack (in a box, a report its RUN list started) would
    // return into a destroyed window: it is hidden and closed as soon as that handler returns.  The windows
    // that own it in the table are only hidden, as closing them would close it.
    std::set<HWND> busy, owners;
    for (HWND w : windows) {
        TBaseDlg* dialog = WindowManager.FindDialog(w);
        if (!dialog || !dialog->Busy() || WindowManager.IsModal(w))
            continue;
        busy.insert(w);
        HWND owner = WindowManager.GetOwner(w);
        for (int n = 0; owner && WindowManager.FindDialog(owner) && n < TWindowManager::CAPACITY; ++n) {
            owners.insert(owner);
            owner = WindowManager.GetOwner(owner);
        }
    }
    for (HWND w : windows) {
        // Closing one window closes the dialogs it owns: some of the list may be gone already.
        TBaseDlg* dialog = IsWindow(w) ? WindowManager.FindDialog(w) : nullptr;
        if (!dialog)
            continue;
        if (WindowManager.IsModal(w)) {
            EndDialog(w, 0);
        } else if (busy.count(w)) {
            HideWithOwnedWindows(w, &hiddenOwned);
            dialog->CloseWhenFree();
        } else if (!IsWindowEnabled(w) || owners.count(w)) {
            // A box or dialog of its own is up over it (its code may wait inside that box's loop, the one
            // the time-out may have come through), or it owns a window kept for its handler.  It is hidden
            // with what it owns instead, out of the next user's sight and reach until the program ends.
            HideWithOwnedWindows(w, &hiddenOwned);
        } else {
            DestroyWindow(w);
        }
    }
    CloseUnmanagedWindows(hiddenOwned);
}
