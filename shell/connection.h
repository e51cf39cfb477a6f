// The start-up connection: the [Network] settings of the model's INI file and the ODBC connection
// strings built from them.
//
// A value that holds ";", "{" or "}" (or begins with a blank) is written in braces ("{...}", a "}" inside
// doubled), so that such a password, user or server name stays one value and can never add a keyword of
// its own; other values are written as they are, since not every driver reads braces (the SQLite driver
// takes "{" as part of its file name).  A trusted
// connection says so with the keyword the drivers read, "Trusted_Connection=Yes".  The database is named
// in the string as well as switched to afterwards: the drivers of this installation (SQLite, PostgreSQL)
// choose their database when they connect, and SQL Server takes the keyword as the initial database.
#pragma once

#include <string>

#include "odbcvalue.h"  // OdbcValue

// The settings beside DatabaseName, ConnectUser and ConnectPassword (appglobals.h).
struct TNetworkSettings {
    char ServerName[32]; // "(local)"; empty with a data source
    char Dsn[64];        // a data source name, or empty
    char Sql2005[4];     // "Yes" (any case) selects the "SQL Native Client" driver
    int Trusted;         // 1: the Windows login, no user and password sent
};
extern TNetworkSettings NetworkSettings;

// The start-up connection string: with a data source "DSN=..;UID=..;PWD=.." (no ";" at the end); else
// the driver ("SQL Native Client" when `nativeClient`, else "SQL Server"), the server, the database when
// one is named, and the trusted keyword or the user and password.
std::string BuildConnectionString(const TNetworkSettings& network, const char* database, const char* user,
                                  const char* password, bool nativeClient);
