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
// Before a timed-out session's login dialog: closes every window of the session, so that the next user
// never sees or uses what the absent user left open.  The window manager's dialogs (forms and lists) are
// closed; modal ones are ended; a modeless one whose handler is still running (waiting in a box, a report
// or a RUN list further down the stack) is hidden with what it owns and closed when that handler returns,
// and the dialogs owning it, or under a box or dialog of their own (disabled), are hidden.  Every other
// dialog of the thread (the SQL script, dump and load dialogs, message boxes, report dialogs and wizards) is
// cancelled by its own Cancel and, if it stays, ended with 0; any other window (report output and viewer
// windows) is hidden and disabled.  Only the main window is left, which the login dialog then disables.
void CloseSessionWindows();
