// The login dialog "LoginDlg" and the time-out check of the main window's 10-second timer.
#pragma once

#include <windows.h>

#include "sessiondialogs_res.h"

constexpr int LOGIN_TEXT = 30; // characters each edit of "LoginDlg" takes

// The dialog procedure; the dialog ends with 1 when a user with status "Allowed" logged in (CurrentUser
// then holds that user and the user's login command has run) and with 0 for Cancel or the third failed
// attempt.  The creation parameter is the message for line 140, or null.  A user who is found but not
// allowed in (Denied, Inactive, no status) never replaces the current user.
INT_PTR CALLBACK LoginDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the login dialog owned by `owner` with the message (may be empty); 1 when a user logged in.
int RunLoginDialog(HWND owner, const char* message);

// The time-out check: when more than Login_Time_Out whole minutes have passed since the last activity,
// the last activity becomes now and the logout (command 108, notification 1) is posted to the main window.
void CheckLoginTimeOut(HWND mainWindow);
// Before a timed-out session's login dialog: closes every dialog of the window manager's table (the forms
// and lists the absent user left open), so the next user never sees them.  Modal dialogs are ended; a
// modeless one under a box or dialog of its own (disabled) is hidden with what it owns, since its code is
// still waiting for that answer.
void CloseSessionWindows();
