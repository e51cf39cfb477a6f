// Control identifiers of the shell's dialog resources (shelldialogs.rc), shared with their procedures.
#pragma once

// "DATABASECONNECTION": server, user name, password, trusted connection; Connect is IDOK, Cancel IDCANCEL.
#define IDC_CONNECT_SERVER 100
#define IDC_CONNECT_USER 101
#define IDC_CONNECT_PASSWORD 102
#define IDC_CONNECT_TRUSTED 103
