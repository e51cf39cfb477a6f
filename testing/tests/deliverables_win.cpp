// The two deliverables exist, start and expose what korvel binds by name.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "test_env.h"

namespace {
std::string BuildPath(const char* relative) {
    std::string build = EnvValue("KORVEL_BUILD_DIR");
    return UnixToWindowsPath(build) + "\\" + relative;
}
}  // namespace

TEST(Deliverables, ReportLibraryExportsItsEntryPointsByName) {
    if (EnvValue("KORVEL_BUILD_DIR").empty()) GTEST_SKIP() << "KORVEL_BUILD_DIR is not set (run through ./korvel test)";
    HMODULE lib = LoadLibraryA(BuildPath("reportlib\\report.dll").c_str());
    ASSERT_NE(lib, nullptr) << "error " << GetLastError();
    EXPECT_NE(GetProcAddress(lib, "InitLibrary"), nullptr);
    EXPECT_NE(GetProcAddress(lib, "RunReport"), nullptr);
    FreeLibrary(lib);
}

TEST(Deliverables, KorvelStartsShowsItsWindowAndExitsCleanlyOnClose) {
    if (EnvValue("KORVEL_BUILD_DIR").empty()) GTEST_SKIP() << "KORVEL_BUILD_DIR is not set (run through ./korvel test)";
    // The shell's test mill: a model, its scripts, INI and menu file; the database is made at the first start.
    std::string dir = MakeTestDir("korvel-start");
    std::string mill = BuildPath("shell\\mill\\");
    for (const char* name : {"korvel.sql", "utables.sql", "menu.ini", "MILL.INI"})
        ASSERT_TRUE(CopyFileA((mill + name).c_str(), (dir + "\\" + name).c_str(), FALSE)) << name;
    ASSERT_TRUE(CopyFileA((mill + "mill.dmd").c_str(), (dir + "\\korvel.dmd").c_str(), FALSE));
    // The SQLite driver takes the database's file by its full path.
    std::string ini = dir + "\\MILL.INI";
    WritePrivateProfileStringA("Network", "Database", (WindowsToUnixPath(dir) + "/mill.db").c_str(), ini.c_str());
    std::string shot = dir + "\\main.png";
    // The screenshot request closes the window once it has been painted, as a user's close would.
    SetEnvironmentVariableA("KORVEL_SCREENSHOT", shot.c_str());
    std::string command = BuildPath("shell\\korvel.exe");
    command.insert(command.begin(), '"');
    command.push_back('"');
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi);
    SetEnvironmentVariableA("KORVEL_SCREENSHOT", nullptr);
    ASSERT_TRUE(started) << "error " << GetLastError();
    DWORD wait = WaitForSingleObject(pi.hProcess, 30000);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    if (wait != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    ASSERT_EQ(wait, WAIT_OBJECT_0) << "korvel did not exit";
    EXPECT_EQ(code, 0u);
    EXPECT_NE(GetFileAttributesA(shot.c_str()), INVALID_FILE_ATTRIBUTES) << "no screenshot at " << shot;
}
