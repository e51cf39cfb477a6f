// Library-wide state of report.dll: its module, and the login read by InitLibrary.  The SQL environment
// and the database name are the foundation's (SqlEnvironment, DatabaseName): report.dll carries its own
// copy of the foundation, so they are the library's own and never korvel's.
#pragma once

#include <string>

namespace report {

extern void* LibraryModule;  // HINSTANCE of report.dll (of the program in tests that link the frame)

// [Network] of the model's INI file as InitLibrary reads it.
struct TNetworkSettings {
    std::string UserName;     // `Username`, else the `Default Username` setting ("sa" unless set)
    std::string Password;     // in clear once read
    std::string Dsn;
    std::string ServerName;   // read only without a DSN, default "(local)"
    std::string Database;     // read only without a DSN, default ""
    std::string Trusted;      // `Trusted Connection`, default "Y"
    std::string Sql2005;      // at most three characters
};

// The driver connection string of the five forms (DSN; Native Client or SQL Server, trusted or with
// user and password).
std::string BuildConnectionString(const TNetworkSettings& settings);
// [Network] (and [Reports] HelpEnquiryAddress) of the INI file.  The fields keep what they read: it is the
// default of the next read, as for a second InitLibrary.
TNetworkSettings ReadNetworkSettings(const char* iniPath);
// InitLibrary: reads [Network] of the INI file, builds the connection string and connects (1 when the
// database was reached).  Shows nothing.
int InitLibraryFromIni(const char* iniPath);
// Makes the library environment when there is none and connects it with the string (autocommit left at
// the driver's default); the completed string is remembered for every report connection.  1 when the
// connect succeeded.  `database` becomes the name that report connections switch to.
int ConnectLibrary(const char* connectionString, const char* database);

// The INI file InitLibrary was given ("" before): settings read when they are needed, such as the PIN.
const char* LibraryIniPath();
void SetLibraryIniPath(const char* iniPath);

// Connection strings and diagnostics pass through logs and boxes: this gives the text with the value
// of every PWD= (any case) replaced by "***".
std::string WithoutPassword(const char* text);

}  // namespace report
