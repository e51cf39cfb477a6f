#include <windows.h>

#include <string>
#include <vector>

#include "extcommand.h"
#include "seams.h"

namespace {

// The full path of the program as a command prompt finds it: the name as written when it exists, else
// the name with ".exe" (SearchPath adds it only to a name without an extension), searched in the
// program's folder, the current folder, the system folders and the folders of PATH.
std::string FindProgram(const std::string& name) {
    char found[MAX_PATH] = {};
    DWORD length = SearchPathA(nullptr, name.c_str(), ".exe", MAX_PATH, found, nullptr);
    if (length > 0 && length < MAX_PATH)
        return found;
    return name;
}

} // namespace

int RunExternalCommand(const char* program, const char* a1, const char* a2, const char* a3, const char* a4,
                       const char* a5) {
    const char* const arguments[EXTERNAL_COMMAND_ARGUMENTS] = {a1, a2, a3, a4, a5};
    TExternalCommand command = BuildExternalCommand(program, arguments);
    std::string application = FindProgram(command.Executable);
    // CreateProcess may write into the command line.
    std::vector<char> commandLine(command.CommandLine.begin(), command.CommandLine.end());
    commandLine.push_back('\0');

    HWND focus = GetFocus();
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWDEFAULT;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::string text = "Could not run the external command " + command.Text + ".";
        AppMessageBox(focus, text.c_str(), "Execute error!", MB_ICONERROR);
        return 0;
    }
    // The program's only thread waits: no window of this program repaints until the other one ends.
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    if (focus != nullptr) {
        SetFocus(focus);
        ShowWindow(focus, SW_SHOW);
    }
    return 1;
}
