#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "asciitext.h"
#include "extcommand.h"
#include "seams.h"

namespace {

bool EndsWithNoCase(const std::string& text, const char* end) {
    size_t n = std::strlen(end);
    return text.size() >= n && SameNoCase(text.c_str() + text.size() - n, end);
}

// The full path of the program, or "" when there is none.  A name with a folder is taken as written
// (".exe" added when it has no extension and does not exist as written).  A bare name is looked for in the
// program's own folder, the system folders and the folders of PATH, in that order, and never in the
// current folder (the data folder, where anyone who can write a file could plant a program of the same
// name): unlike a command prompt, and unlike SearchPath's own order.
std::string FindProgram(const std::string& name) {
    char found[MAX_PATH] = {};
    if (name.find_first_of("\\/:") != std::string::npos) {
        DWORD length = SearchPathA(nullptr, name.c_str(), ".exe", MAX_PATH, found, nullptr);
        return length > 0 && length < MAX_PATH ? found : "";
    }
    std::string folders;
    char folder[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, folder, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        std::string own(folder, n);
        folders = own.substr(0, own.find_last_of('\\'));
    }
    if (GetSystemDirectoryA(folder, MAX_PATH) > 0)
        folders += std::string(";") + folder;
    if (GetWindowsDirectoryA(folder, MAX_PATH) > 0)
        folders += std::string(";") + folder;
    std::vector<char> path(32767);
    DWORD pathLength = GetEnvironmentVariableA("PATH", path.data(), static_cast<DWORD>(path.size()));
    if (pathLength > 0 && pathLength < path.size()) {
        // Only folders named in full: an empty or relative entry would mean the current folder again.
        std::string list(path.data(), pathLength);
        size_t from = 0;
        while (from <= list.size()) {
            size_t end = list.find(';', from);
            std::string entry = list.substr(from, end == std::string::npos ? std::string::npos : end - from);
            bool full = entry.size() >= 3 && entry[1] == ':' && (entry[2] == '\\' || entry[2] == '/');
            full = full || (entry.size() >= 2 && entry[0] == '\\' && entry[1] == '\\');
            if (full)
                folders += ";" + entry;
            if (end == std::string::npos)
                break;
            from = end + 1;
        }
    }
    DWORD length = SearchPathA(folders.c_str(), name.c_str(), ".exe", MAX_PATH, found, nullptr);
    return length > 0 && length < MAX_PATH ? found : "";
}

// Whether the program reads its command line through the command interpreter: a batch file, or the
// interpreter itself.
bool RunsUnderInterpreter(const std::string& application) {
    if (EndsWithNoCase(application, ".bat") || EndsWithNoCase(application, ".cmd"))
        return true;
    size_t slash = application.find_last_of("\\/");
    return SameNoCase(application.c_str() + (slash == std::string::npos ? 0 : slash + 1), "cmd.exe");
}

} // namespace

intptr_t StartCommandLine(const char* commandLine, int show, int wait) {
    std::string line = commandLine != nullptr ? commandLine : "";
    std::string program, rest;
    SplitCommandProgram(line, &program, &rest);
    std::string application = FindProgram(program);
    if (application.empty())
        return COMMAND_NOT_FOUND;
    if (RunsUnderInterpreter(application) && !SafeForCommandInterpreter(line))
        return COMMAND_REFUSED;
    // CreateProcess may write into the command line.
    std::vector<char> writable(line.begin(), line.end());
    writable.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(application.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return COMMAND_NOT_FOUND;
    // With `wait` the program's only thread waits: no window of this program repaints until the other ends.
    if (wait)
        WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return COMMAND_STARTED;
}

intptr_t StartConfiguredCommand(const char* commandLine, int show) {
    intptr_t result = StartCommandLine(commandLine, show, 0);
    if (result == COMMAND_REFUSED) {
        std::string text = std::string("Could not run the external command ") + commandLine + ".";
        AppMessageBox(GetFocus(), text.c_str(), "Execute error!", MB_ICONERROR);
    }
    return result;
}

int RunExternalCommand(const char* program, const char* a1, const char* a2, const char* a3, const char* a4,
                       const char* a5) {
    const char* const arguments[EXTERNAL_COMMAND_ARGUMENTS] = {a1, a2, a3, a4, a5};
    TExternalCommand command = BuildExternalCommand(program, arguments);
    HWND focus = GetFocus();
    if (StartCommandLine(command.CommandLine.c_str(), SW_SHOWDEFAULT, 1) < 32) {
        std::string text = "Could not run the external command " + command.Text + ".";
        AppMessageBox(focus, text.c_str(), "Execute error!", MB_ICONERROR);
        return 0;
    }
    if (focus != nullptr) {
        SetFocus(focus);
        ShowWindow(focus, SW_SHOW);
    }
    return 1;
}
