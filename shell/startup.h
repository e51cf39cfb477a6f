// Start-up and shutdown of the program: KorvelMain brings everything up in a fixed order (window classes,
// splash and main window, data model, settings, form templates, connection, database, report library,
// login, menus), runs the one message loop and tears everything down when the main window has gone.
// The steps that reach files and the database are separate functions so that each can be tried alone.
#pragma once

#include <windows.h>

#include <string>

// The program: 1 after a fatal start-up failure (classes, messages, main window, data model), else 0,
// also when no database could be reached or the login was cancelled.
int KorvelMain(HINSTANCE instance, int show);

// Called once the start-up is complete, just before the message loop (the headless screenshot, tests).
extern void (*MessageLoopStartingHook)(HWND mainWindow);

// The model folder, INI path and help file from the data-model file name, making the model folder current.
// False, with the three left empty, when the folder or a path made from the model's name would not fit
// its buffer (MAX_PATH_TEXT): a path cut short would name another file.
bool DeriveModelFiles();
// The colour brush table from the model's entity and attribute colours.
void FillColourBrushes();
// [Network]: user and password (the model's default user, else the [Network] "Default Username", "sa"
// unless set), data source, and without one the server, database and trusted switch.
void ReadNetworkSettings(const char* iniPath);
// The start-up connection string from the settings read.
std::string StartupConnectionString(bool secondChance);
// Connects the start-up connection, with the connection dialog as the second chance; 1 when connected.
int ConnectAtStartup();
// Switches to the configured database, offering to create it from "korvel.sql" and "utables.sql" when it
// is missing; 1 when the program has its database.
int OpenConfiguredDatabase();
// Runs "alter_tables.sql" (log "Korvel.log") and deletes it when every statement ran.
void RunAlterTables();
// The Windows profile's InstallPath and the files the report library's staging and loading reach; tests
// replace them to see every look-up.
struct TLibraryFiles {
    std::string (*InstallPath)(); // [Korvel] InstallPath of the Windows profile
    bool (*Exists)(const std::string& path);
    bool (*Move)(const std::string& from, const std::string& to);
    HMODULE (*Load)(const std::string& path);
};
extern TLibraryFiles LibraryFiles;
// Puts a staged "report_new.xr" in place of "report.dll" (InstallPath's folder first, then the program's
// own folder; never the current folder, which clerks may write); returns the folder whose "report.dll" it
// replaced, or the empty text.  The root of a drive or share is never looked at: whoever may write there
// (a mapped plant share) could plant a library that every desk would load.
std::string StageReportLibrary();
// Loads the report library by full path (the staged folder's first, then "report.dll" of the program's
// own folder; only when that folder has none, "report.dll" and "report\report.dll" of the current folder;
// never at a root) and calls its InitLibrary.
void LoadReportLibrary(const std::string& stagedFolder);
// Shutdown steps after the loop (or after a start-up that ended early): the environment, the model, the
// menus, brushes, cursors and buffers.
void ReleaseProgram();
