// The two deliverables exist, start and expose what korvel binds by name.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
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

namespace {

// The shell's test mill in a folder of its own: a model, its scripts, INI and menu file; the database is
// made at the first start.
std::string MillFolder(const char* name) {
    std::string dir = MakeTestDir(name);
    std::string mill = BuildPath("shell\\mill\\");
    for (const char* file : {"korvel.sql", "utables.sql", "menu.ini", "MILL.INI"})
        EXPECT_TRUE(CopyFileA((mill + file).c_str(), (dir + "\\" + file).c_str(), FALSE)) << file;
    EXPECT_TRUE(CopyFileA((mill + "mill.dmd").c_str(), (dir + "\\korvel.dmd").c_str(), FALSE));
    // The SQLite driver takes the database's file by its full path.
    std::string ini = dir + "\\MILL.INI";
    WritePrivateProfileStringA("Network", "Database", (WindowsToUnixPath(dir) + "/mill.db").c_str(), ini.c_str());
    return dir;
}

// Starts korvel.exe in `dir` with the test hooks' variables set for it alone (and its switch when given).
PROCESS_INFORMATION StartKorvel(const std::string& dir, const std::string& shot, const std::string& clock,
                                bool scripted) {
    SetEnvironmentVariableA("KORVEL_SCREENSHOT", shot.c_str());
    SetEnvironmentVariableA("KORVEL_CLOCK_FILE", clock.empty() ? nullptr : clock.c_str());
    std::string command = "\"" + BuildPath("shell\\korvel.exe") + "\"" + (scripted ? " --scripted-run" : "");
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi);
    SetEnvironmentVariableA("KORVEL_SCREENSHOT", nullptr);
    SetEnvironmentVariableA("KORVEL_CLOCK_FILE", nullptr);
    EXPECT_TRUE(started) << "error " << GetLastError();
    return pi;
}

// Waits for the process to end (at most `ms`); its exit code, or 99 after it was ended here.
DWORD EndOf(PROCESS_INFORMATION& pi, DWORD ms) {
    DWORD wait = WaitForSingleObject(pi.hProcess, ms);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    if (wait != WAIT_OBJECT_0) {
        TerminateProcess(pi.hProcess, 99);
        WaitForSingleObject(pi.hProcess, 10000);
        code = 99;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

struct TBoxSearch {
    DWORD Process;
    const char* Caption;
    HWND Found;
};

BOOL CALLBACK FindBox(HWND window, LPARAM data) {
    auto* s = reinterpret_cast<TBoxSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = "", text[128] = "";
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, text, sizeof text);
    if (owner == s->Process && IsWindowVisible(window) && std::string(name) == "#32770" &&
        std::string(text) == s->Caption) {
        s->Found = window;
        return FALSE;
    }
    return TRUE;
}

// A message box (dialog class) of the process with this caption, when one is shown.
HWND ShownBox(DWORD process, const char* caption) {
    TBoxSearch search{process, caption, nullptr};
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

} // namespace

TEST(Deliverables, KorvelStartsShowsItsWindowAndExitsCleanlyOnClose) {
    if (EnvValue("KORVEL_BUILD_DIR").empty()) GTEST_SKIP() << "KORVEL_BUILD_DIR is not set (run through ./korvel test)";
    std::string dir = MillFolder("korvel-start");
    std::string shot = dir + "\\main.png";
    // The scripted run's screenshot request closes the window once it has been painted, as a user's close
    // would.
    PROCESS_INFORMATION pi = StartKorvel(dir, shot, "", true);
    ASSERT_NE(pi.hProcess, nullptr);
    DWORD code = EndOf(pi, 30000);
    ASSERT_NE(code, 99u) << "korvel did not exit";
    EXPECT_EQ(code, 0u);
    EXPECT_NE(GetFileAttributesA(shot.c_str()), INVALID_FILE_ATTRIBUTES) << "no screenshot at " << shot;
}

// The test hooks' variables in a clerk's environment, without the switch, do nothing: the start-up's
// question waits for a person instead of being answered, and no picture is saved.
TEST(Deliverables, KorvelTakesNoTestHookFromTheEnvironmentAlone) {
    if (EnvValue("KORVEL_BUILD_DIR").empty()) GTEST_SKIP() << "KORVEL_BUILD_DIR is not set (run through ./korvel test)";
    std::string dir = MillFolder("korvel-clerk");
    std::string shot = dir + "\\main.png", clock = dir + "\\clock.txt";
    std::FILE* file = std::fopen(clock.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("2001-02-03 04:05:06", file);
    std::fclose(file);
    PROCESS_INFORMATION pi = StartKorvel(dir, shot, clock, false);
    ASSERT_NE(pi.hProcess, nullptr);
    // Either the question is shown to a person, or the program answered it itself and went on.
    HWND box = nullptr;
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (!(box = ShownBox(pi.dwProcessId, "No database found")) && GetTickCount64() < deadline &&
           WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT) {
    }
    EXPECT_NE(box, nullptr) << "the start-up question was not shown to a person";
    if (box)
        PostMessageA(box, WM_COMMAND, IDNO, 0); // no database: the program ends
    DWORD code = EndOf(pi, 30000);
    EXPECT_NE(code, 99u) << "korvel did not exit after the question was answered No";
    EXPECT_EQ(GetFileAttributesA(shot.c_str()), INVALID_FILE_ATTRIBUTES) << "a picture was saved at " << shot;
}
