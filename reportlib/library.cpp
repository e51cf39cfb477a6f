#include "asciitext.h"
#include "library.h"

#include <cctype>
#include <cstdio>

#include "foundationglobals.h"
#include "odbcvalue.h"
#include "sqlconnection.h"

namespace report {

void* LibraryModule = nullptr;

namespace {
std::string libraryIniPath;
}

const char* LibraryIniPath() {
    return libraryIniPath.c_str();
}

void SetLibraryIniPath(const char* iniPath) {
    libraryIniPath = iniPath ? iniPath : "";
}

std::string BuildConnectionString(const TNetworkSettings& s) {
    // Values go in braces when they hold ";", "{" or "}": a password cannot add a keyword of its own.
    if (!s.Dsn.empty())
        return "DSN=" + OdbcValue(s.Dsn.c_str()) + ";UID=" + OdbcValue(s.UserName.c_str()) +
               ";PWD=" + OdbcValue(s.Password.c_str());
    const bool nativeClient = s.Sql2005.size() == 3 && SameNoCase(s.Sql2005.c_str(), "yes");
    std::string text = nativeClient ? "DRIVER={SQL Native Client};SERVER=" : "DRIVER={SQL Server};SERVER=";
    text += OdbcValue(s.ServerName.c_str()) + ";";
    // The database is named in the string as korvel names it at start-up: the drivers of this
    // installation (SQLite, PostgreSQL) choose their database when they connect, and SQL Server takes it
    // as the initial database before the "USE" of every report connection.
    if (!s.Database.empty())
        text += "DATABASE=" + OdbcValue(s.Database.c_str()) + ";";
    const bool trusted = !s.Trusted.empty() && (s.Trusted[0] == 'Y' || s.Trusted[0] == 'y');
    // Both SQL Server drivers document Windows authentication as "Trusted_Connection=Yes"; a blank in
    // the keyword is not that keyword and would leave the connect to ask for a login.
    if (trusted)
        return text + "Trusted_Connection=Yes;";
    return text + "UID=" + OdbcValue(s.UserName.c_str()) + ";PWD=" + OdbcValue(s.Password.c_str()) + ";";
}

int ConnectLibrary(const char* connectionString, const char* database) {
    if (!SqlEnvironment)
        SqlEnvironment = new TSQLEnvironment();  // the library's own; lives until the process ends
    std::snprintf(DatabaseName, sizeof DatabaseName, "%s", database ? database : "");
    TSQLConnection connection(SqlEnvironment);
    connection.DriverConnect(connectionString, 1);
    return connection.Succeeded();
}

std::string WithoutPassword(const char* text) {
    std::string out = text ? text : "";
    for (size_t at = 0; at + 4 <= out.size(); ++at) {
        if (!SameNoCase(out.c_str() + at, "pwd=", 4))
            continue;
        size_t start = at + 4;
        size_t end = start;
        if (end < out.size() && out[end] == '{') {
            // A braced value ends at its one closing brace: "}}" inside it is a brace of the password.
            for (++end; end < out.size(); ++end) {
                if (out[end] != '}')
                    continue;
                if (end + 1 < out.size() && out[end + 1] == '}') {
                    ++end;
                    continue;
                }
                ++end;
                break;
            }
        } else {
            // A plain value runs to the ";" as the driver reads it: a quote may be a character of the
            // password.  A line break ends it too, so the lines of a diagnostic after it stay readable.
            while (end < out.size() && out[end] != ';' && out[end] != '\n' && out[end] != '\r')
                ++end;
        }
        out.replace(start, end - start, "***");
        at = start + 3;
    }
    return out;
}

}  // namespace report
