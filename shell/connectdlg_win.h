// The database connection dialog "DATABASECONNECTION": the start-up's second chance after a failed first
// connection.  It asks for the server, the user name and password or a trusted connection.
#pragma once

#include <windows.h>

// The dialog procedure; the dialog ends with 1 for Connect (the network settings, ConnectUser and
// ConnectPassword then hold what the user entered) and 0 for Cancel (nothing changed).
INT_PTR CALLBACK DatabaseConnectionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the dialog without an owner; 1 when the user chose Connect.
int AskConnectionDialog();
