// Start-up steps that reach the database and the program's files: the connection with its second
// chance, the database (created from the scripts when missing), the alterations script and the report
// library.
#include "startup.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <initializer_list>
#include <string>
#include <vector>

#include "appglobals_win.h"
#include "asciitext.h"
#include "connection.h"
#include "datamodel.h"
#include "mainwnd.h"
#include "protectedtext.h"
#include "seams.h"
#include "shellstate_win.h"
#include "sqlconnection.h"
#include "sqlscript.h"
#include "sqlstatement.h"

namespace {

constexpr unsigned BoxYesNo = 0x4;
constexpr unsigned BoxQuestion = 0x20;
constexpr unsigned BoxInformation = 0x40;
constexpr int IdYes = 6;

void ReadKey(const char* ini, const char* key, const char* fallback, char* value, size_t size) {
    char text[8192];
    GetPrivateProfileStringA("Network", key, fallback, text, sizeof(text), ini);
    lstrcpynA(value, text, static_cast<int>(size));
}

// The driver's message of a failed connect, for the boxes.
std::string Diagnostic(const TSQLHandle& handle) {
    return handle.GetErrorMessage();
}

int Connect(TSQLConnection* connection, bool secondChance) {
    std::string text = StartupConnectionString(secondChance);
    if (NetworkSettings.Dsn[0])
        SetStatusText("Connecting using Data Source %s...", NetworkSettings.Dsn);
    else
        SetStatusText("Finding Server %s on network...", NetworkSettings.ServerName);
    // Option 1: the driver's own autocommit setting is kept for the start-up connection.
    return connection->DriverConnect(text.c_str(), 1);
}

void SaveNetworkSettings() {
    const char* ini = ModelIniPath;
    WritePrivateProfileStringA("Network", "Server Name", NetworkSettings.ServerName, ini);
    if (NetworkSettings.Trusted) {
        WritePrivateProfileStringA("Network", "Trusted Connection", "Y", ini);
        WritePrivateProfileStringA("Network", "Username", "", ini);
        WritePrivateProfileStringA("Network", "Password", "", ini);
    } else {
        WritePrivateProfileStringA("Network", "Trusted Connection", "N", ini);
        WritePrivateProfileStringA("Network", "Username", ConnectUser, ini);
        // Never in clear: the platform's per-user protection, as hexadecimal text.
        WritePrivateProfileStringA("Network", "Password", ProtectText(ConnectPassword).c_str(), ini);
    }
}

int SecondChance(TSQLConnection* connection) {
    SetStatusText("%s", "Could not connect to database server...");
    if (!ShellLinks.AskConnection || !ShellLinks.AskConnection())
        return 0;
    SetCapture(MainWindow);
    HCURSOR previous = SetCursor(WaitCursor);
    int rc = Connect(connection, true);
    SetCursor(previous);
    ReleaseCapture();
    if (rc != 0 && rc != 1) {
        std::string text = std::string("Could not connect to the selected Database Server!\n\n") +
                           "Check that the Database Server is running, validate the security" +
                           " settings you are using are correct and try again.\n\n" +
                           "The error returned from the database was:\n \"" + Diagnostic(*connection) + "\"";
        AppMessageBox(nullptr, text.c_str(), "Database Connection Error", AppBoxIconError);
        return 0;
    }
    char text[512];
    int n = std::snprintf(text, sizeof(text), "You are now connected to Database Server %s",
                          NetworkSettings.ServerName);
    if (NetworkSettings.Trusted)
        n += std::snprintf(text + n, sizeof(text) - n, " using a Trusted Connection.\n");
    else
        n += std::snprintf(text + n, sizeof(text) - n, " using the Username %s and Password %s.\n",
                           ConnectUser, "********");
    std::snprintf(text + n, sizeof(text) - n,
                  "\nWould like these settings saved for next time you use the program?");
    if (AppMessageBox(nullptr, text, "Connection Successful", BoxYesNo | BoxQuestion) == IdYes)
        SaveNetworkSettings();
    return 1;
}

// "[name]" with "]" doubled: the database as a delimited identifier.
std::string Delimited(const char* name) {
    std::string out = "[";
    for (const char* p = name; *p; ++p) {
        out += *p;
        if (*p == ']')
            out += ']';
    }
    return out + "]";
}

// NOTE(sqlite-create): the SQLite driver makes an empty database file when the one named is missing, and
// USE does nothing there; a database without a single table is the missing one.
bool EmptySqliteDatabase(TSQLStatement* statement) {
    if (statement->GetConnection()->GetDialect() != TSqlDialect::Sqlite)
        return false;
    statement->CloseCursor();
    if (statement->ExecDirect("SELECT count(*) FROM sqlite_master WHERE type = 'table'") > 1 ||
        statement->Fetch() != 0)
        return false;
    bool empty = statement->GetLong(0) == 0;
    statement->CloseCursor();
    return empty;
}

bool CreateDatabase(TSQLStatement* statement) {
    std::string use = "USE " + Delimited(DatabaseName);
    statement->ExecDirect("use master");
    statement->CloseCursor();
    int rc = statement->ExecDirect(("CREATE DATABASE " + Delimited(DatabaseName)).c_str());
    if (rc != 0 && rc != 1) {
        char text[1024];
        std::snprintf(text, sizeof(text),
                      "Could not create the database %s on server %s!\n\n"
                      "The database server returned the following error:\n\n %s",
                      DatabaseName, NetworkSettings.ServerName, statement->GetErrorMessage());
        AppMessageBox(nullptr, text, "Could not create database", AppBoxIconError);
        return false;
    }
    statement->CloseCursor();
    statement->ExecDirect(use.c_str());
    statement->CloseCursor();
    // Statement failures of the scripts are only logged.
    RunSqlScript(nullptr, "korvel.sql", "korvel.log");
    RunSqlScript(nullptr, "utables.sql", "utables.log");
    return true;
}

bool Exists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ProfileInstallPath() {
    char installPath[8192];
    GetProfileStringA("Korvel", "InstallPath", "", installPath, sizeof(installPath));
    return installPath;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

HMODULE LoadByPath(const std::string& path) {
    return LoadLibraryA(path.c_str());
}

// The folder without a trailing separator; "" for none.
std::string WithoutSeparator(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

// Whether the folder is the root of a drive or of a share ("C:", "C:\", "\", "\\host\share"), or no
// folder at all: a file there is within reach of whoever may write the drive's or the share's top.
bool IsRootFolder(const std::string& text) {
    std::string folder = WithoutSeparator(text);
    if (folder.empty() || folder == "\\" || folder == "/")
        return true;
    if (folder.size() == 2 && folder[1] == ':')
        return true;
    bool unc = folder.size() > 2 && (folder[0] == '\\' || folder[0] == '/') &&
               (folder[1] == '\\' || folder[1] == '/');
    if (!unc)
        return false;
    // "\\host\share": the host and the share name, nothing below them.
    size_t host = folder.find_first_of("\\/", 2);
    return host == std::string::npos || folder.find_first_of("\\/", host + 1) == std::string::npos;
}

std::string ProgramFolder() {
    char path[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return std::string();
    std::string own(path, n);
    size_t slash = own.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : own.substr(0, slash);
}

std::string CurrentFolder() {
    char path[MAX_PATH] = "";
    DWORD n = GetCurrentDirectoryA(MAX_PATH, path);
    return n > 0 && n < MAX_PATH ? WithoutSeparator(path) : std::string();
}

// The folders in the order the library is looked for in them, roots left out.
std::vector<std::string> LibraryFolders(std::initializer_list<std::string> candidates) {
    std::vector<std::string> folders;
    for (const std::string& candidate : candidates) {
        std::string folder = WithoutSeparator(candidate);
        if (IsRootFolder(folder))
            continue;
        bool again = false;
        for (const std::string& known : folders)
            again = again || SameNoCase(known.c_str(), folder.c_str());
        if (!again)
            folders.push_back(folder);
    }
    return folders;
}

void Information(const char* text) {
    AppMessageBox(nullptr, text, "Information Message", BoxInformation);
}

// Puts "<folder>\report_new.xr" in place of "<folder>\report.dll", keeping the old one as "report.old".
void InstallStaged(const std::string& folder) {
    std::string library = folder + "\\report.dll";
    if (LibraryFiles.Move(library, folder + "\\report.old"))
        Information(
            "There is a newer version of the report library found, the old report library has been renamed");
    if (LibraryFiles.Move(folder + "\\report_new.xr", library))
        Information("The newer version of the report library has been introduced to system");
}

} // namespace

void ReadNetworkSettings(const char* ini) {
    char defaultUser[32];
    ReadKey(ini, "Default Username", "sa", defaultUser, sizeof(defaultUser));
    if (DataModel.dbuser[0]) {
        lstrcpynA(ConnectUser, DataModel.dbuser, sizeof(ConnectUser));
        lstrcpynA(ConnectPassword, DataModel.dbpassword, sizeof(ConnectPassword));
    } else {
        lstrcpynA(ConnectUser, defaultUser, sizeof(ConnectUser));
        ConnectPassword[0] = '\0';
    }
    ReadKey(ini, "Username", ConnectUser, ConnectUser, sizeof(ConnectUser));
    if (!ConnectUser[0])
        lstrcpynA(ConnectUser, defaultUser, sizeof(ConnectUser));
    char stored[8192];
    ReadKey(ini, "Password", ConnectPassword, stored, sizeof(stored));
    UnprotectText(stored, ConnectPassword, sizeof(ConnectPassword));
    ReadKey(ini, "DSN", "", NetworkSettings.Dsn, sizeof(NetworkSettings.Dsn));
    ReadKey(ini, "SQL2005", "", NetworkSettings.Sql2005, sizeof(NetworkSettings.Sql2005));
    if (NetworkSettings.Dsn[0]) {
        NetworkSettings.ServerName[0] = '\0';
        DatabaseName[0] = '\0';
        return;
    }
    ReadKey(ini, "Server Name", "(local)", NetworkSettings.ServerName, sizeof(NetworkSettings.ServerName));
    ReadKey(ini, "Database", DataModel.name, DatabaseName, sizeof(DatabaseName));
    char trusted[8];
    ReadKey(ini, "Trusted Connection", "Y", trusted, sizeof(trusted));
    NetworkSettings.Trusted = trusted[0] == 'Y' || trusted[0] == 'y';
}

std::string StartupConnectionString(bool secondChance) {
    bool nativeClient = !secondChance && SameNoCase(NetworkSettings.Sql2005, "Yes");
    return BuildConnectionString(NetworkSettings, DatabaseName, ConnectUser, ConnectPassword, nativeClient);
}

int ConnectAtStartup() {
    TSQLConnection first(SqlEnvironment);
    int rc = Connect(&first, false);
    if (rc == 0 || rc == 1)
        return 1;
    return SecondChance(&first);
}

int OpenConfiguredDatabase() {
    if (!DatabaseName[0])
        return 1; // a data source: its own default database
    TSQLConnection connection(SqlEnvironment, 1);
    TSQLStatement statement(&connection);
    int rc = statement.ExecDirect(("USE " + Delimited(DatabaseName)).c_str());
    if ((rc == 0 || rc == 1) && !EmptySqliteDatabase(&statement))
        return 1;
    statement.CloseCursor();
    char text[1024];
    std::snprintf(text, sizeof(text),
                  "You are connected to the database server %s, but the %s database does not exist!\n\n"
                  "Would you like to create the database %s from the source script files?",
                  NetworkSettings.ServerName, DatabaseName, DatabaseName);
    if (AppMessageBox(nullptr, text, "No database found", BoxYesNo | AppBoxIconWarning) != IdYes)
        return 0;
    return CreateDatabase(&statement) ? 1 : 0;
}

void RunAlterTables() {
    // The log shares its name with the creation log "korvel.log" but for the letter case; the script
    // runner adds to that log instead of wiping it.  The script runs once.  Run again, the statements that
    // did their work the first time would do it again (an UPDATE raising prices, an INSERT adding a second
    // row) at every start of every desk, so a script with a failed statement is not left to run by
    // itself: it is kept as "alter_tables.failed" beside the log for whoever mends and runs it by hand.
    // An earlier failed script still kept is not overwritten: the later one takes the next free number.
    if (RunSqlScript(nullptr, "alter_tables.sql", "Korvel.log") == 0) {
        DeleteFileA("alter_tables.sql");
        return;
    }
    std::string kept = "alter_tables.failed";
    for (int n = 2; !MoveFileExA("alter_tables.sql", kept.c_str(), 0) && n <= 99; ++n)
        kept = "alter_tables.failed." + std::to_string(n);
}

TLibraryFiles LibraryFiles = {ProfileInstallPath, Exists, MoveReplacing, LoadByPath};

std::string StageReportLibrary() {
    // InstallPath's folder, then the program's own; never the current folder, the model folder, which
    // clerks may write (templates, dumps): a library staged there would be installed and run by every
    // desk that starts the model.
    for (const std::string& folder : LibraryFolders({LibraryFiles.InstallPath(), ProgramFolder()})) {
        if (LibraryFiles.Exists(folder + "\\report_new.xr")) {
            InstallStaged(folder);
            return folder;
        }
    }
    return std::string();
}

void LoadReportLibrary(const std::string& stagedFolder) {
    // The library just staged is the one to run, wherever InstallPath keeps it; otherwise the program's
    // own, each by its full path, so that the platform's search (which takes the current folder too)
    // never picks one.  The current folder's are looked at last, and only when the program's folder has
    // none: a library put beside the model never takes the place of the one installed with the program.
    std::string current = CurrentFolder();
    std::string own = ProgramFolder();
    bool installed = !IsRootFolder(own) && LibraryFiles.Exists(WithoutSeparator(own) + "\\report.dll");
    std::vector<std::string> paths;
    for (const std::string& folder : LibraryFolders({stagedFolder, own, installed ? std::string() : current}))
        paths.push_back(folder + "\\report.dll");
    if (!installed && !IsRootFolder(current))
        paths.push_back(current + "\\report\\report.dll");
    for (const std::string& path : paths) {
        if (ReportLibrary)
            break;
        ReportLibrary = LibraryFiles.Load(path);
    }
    if (!ReportLibrary) {
        SetStatusText("%s", "Warning: Could not find reporting library!");
        return;
    }
    using InitLibraryFn = int(__cdecl*)(HWND, const char*);
    auto init = reinterpret_cast<InitLibraryFn>(
        reinterpret_cast<void*>(GetProcAddress(ReportLibrary, "InitLibrary")));
    if (init)
        init(MainWindow, ModelIniPath);
}
