// InitLibrary's reading of [Network]: the login, the data source or server, and the connect.
#include <windows.h>

#include <cstring>

#include "heapstr.h"
#include "library.h"
#include "protectedtext.h"
#include "reportctx.h"

namespace report {

namespace {
// The fields keep their content between calls: it is the default of the next read.
char userName[32] = "";
char password[32] = "";
char dsn[64] = "";
char serverName[32] = "";
char database[64] = "";

std::string Read(const char* ini, const char* section, const char* key, const char* fallback, size_t size) {
    std::string value(size, '\0');
    DWORD n = GetPrivateProfileStringA(section, key, fallback, value.data(), static_cast<DWORD>(size), ini);
    value.resize(n);
    return value;
}

void Keep(char (&field)[32], const std::string& value) {
    lstrcpynA(field, value.c_str(), sizeof field);
}
void Keep(char (&field)[64], const std::string& value) {
    lstrcpynA(field, value.c_str(), sizeof field);
}
}  // namespace

TNetworkSettings ReadNetworkSettings(const char* iniPath) {
    TNetworkSettings settings;
    Keep(userName, Read(iniPath, "Network", "Username", userName, sizeof userName));
    // No login is built in: an empty user name takes the setting, whose own default is the one the
    // databases of this system were set up with.
    if (!userName[0])
        Keep(userName, Read(iniPath, "Network", "Default Username", "sa", sizeof userName));
    std::string storedPassword = Read(iniPath, "Network", "Password", password, 512);
    UnprotectText(storedPassword.c_str(), password, sizeof password);
    SecureZeroMemory(storedPassword.data(), storedPassword.size());
    Keep(dsn, Read(iniPath, "Network", "DSN", "", sizeof dsn));
    settings.Sql2005 = Read(iniPath, "Network", "SQL2005", "", 4);
    // With a data source its own default database is used: server and database are not read, so no
    // "USE" is issued.
    if (!dsn[0]) {
        Keep(serverName, Read(iniPath, "Network", "Server Name", "(local)", sizeof serverName));
        Keep(database, Read(iniPath, "Network", "Database", "", sizeof database));
        settings.Trusted = Read(iniPath, "Network", "Trusted Connection", "Y", 10);
    }
    lstrcpynA(HelpEnquiryAddress, Read(iniPath, "Reports", "HelpEnquiryAddress", "", sizeof HelpEnquiryAddress).c_str(),
              sizeof HelpEnquiryAddress);
    settings.UserName = userName;
    settings.Password = password;
    settings.Dsn = dsn;
    settings.ServerName = serverName;
    settings.Database = database;
    return settings;
}

int InitLibraryFromIni(const char* iniPath) {
    SetLibraryIniPath(iniPath);
    TNetworkSettings settings = ReadNetworkSettings(iniPath);
    std::string connection = BuildConnectionString(settings);
    int connected = ConnectLibrary(connection.c_str(), settings.Database.c_str());
    return connected;
}

}  // namespace report
