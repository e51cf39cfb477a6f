/*
 * Turns model texts into the binary model file and loads that into the one global DataModel, so
 * tests go through the same file reader for the mill and the demo plant. Text and bytes move
 * through ReadText and WriteText, and scratch folders come from MakeTestDir. The loaders leave
 * their model in place afterwards, while the window and folder classes undo their change of
 * process-wide state on destruction.
 */
#include "shell_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "appglobals_win.h"
#include "datamodel.h"
#include "dmdfile.h"
#include "modeltext.h"
#include "seam_recorders.h"
#include "test_env.h"

std::string FixtureDir() {
    return UnixToWindowsPath(SHELL_FIXTURE_DIR);
}

std::string DemoDir() {
    return UnixToWindowsPath(SHELL_DEMO_DIR);
}

bool LoadDemoModel() {
    // Rebuilding the object in place empties it but keeps its address, so pointers to DataModel
    // itself stay good; pointers to its former contents do not.
    DataModel.~TDataModel();
    new (&DataModel) TDataModel();
    return LoadDataModel(&DataModel, UnixToWindowsPath(SHELL_DEMO_MODEL).c_str()) != 0;
}

std::string DemoCreateTable(const std::string& table) {
    std::string script = ReadText(DemoDir() + "\\korvel.sql");
    size_t at = script.find("CREATE TABLE " + table + " (");
    if (at == std::string::npos)
        return std::string();
    // The length takes in the ")" and drops the ";": a start at 10 and a ");" at 50 give 41
    // characters, 10 to 50.
    return script.substr(at, script.find(");", at) + 1 - at);
}

std::string ReadText(const std::string& path) {
    // Binary mode keeps CR LF as two bytes; a file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool WriteModelFile(const std::string& text, const std::string& path) {
    std::string bytes, error;
    if (!ModelTextToDmd(text, "model", &bytes, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    WriteText(path, bytes);
    return true;
}

std::string ScreenshotPath(const std::string& name) {
    std::string build = EnvValue("KORVEL_BUILD_DIR");
    std::string dir = build.empty() ? TestTmpWindows() : UnixToWindowsPath(build + "/../screenshots");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir + "\\" + name;
}

std::string MakeMillFolder(const std::string& hint) {
    std::string dir = MakeTestDir(hint);
    // copy_file throws when the target exists, so the folder must not hold these names yet.
    for (const char* name : {"korvel.sql", "utables.sql", "menu.ini", "MILL.INI"})
        std::filesystem::copy_file(FixtureDir() + "\\" + name, dir + "\\" + name);
    WriteModelFile(ReadText(FixtureDir() + "\\mill.txt"), dir + "\\korvel.dmd");
    return dir;
}

bool LoadModelText(const std::string& text) {
    DataModel.~TDataModel();
    new (&DataModel) TDataModel();
    std::string path = MakeTestDir("model") + "\\korvel.dmd";
    // The old model is already gone here, so a wrong text leaves DataModel empty.
    if (!WriteModelFile(text, path))
        return false;
    return LoadDataModel(&DataModel, path.c_str()) != 0;
}

bool LoadMillModel() {
    return LoadModelText(ReadText(FixtureDir() + "\\mill.txt"));
}

namespace {

LRESULT CALLBACK StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

TestMainWindow::TestMainWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = StandInProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ShellTestMain";
    // A second fixture's registration fails because the class exists, and the window is then
    // created from the earlier one.
    RegisterClassA(&wc);
    AppInstance = wc.hInstance;
    window_ = CreateWindowExA(0, "ShellTestMain", "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                              wc.hInstance, nullptr);
    MainWindow = window_;
}

TestMainWindow::~TestMainWindow() {
    DestroyWindow(window_);
    MainWindow = nullptr;
}

CurrentFolder::CurrentFolder(const std::string& folder) {
    // Saved before the switch, so nested objects unwind in reverse order.
    GetCurrentDirectoryA(sizeof(previous_), previous_);
    SetCurrentDirectoryA(folder.c_str());
}

CurrentFolder::~CurrentFolder() {
    SetCurrentDirectoryA(previous_);
}
