// The program's own launchers of the command language: programs, the report library, and the parts of
// the program built elsewhere.
//
// Not linked yet (their command fails with "Cannot run command" until they are): EDIT and VIEW (the
// entity forms and the view dialog), the parameter prompt of VIEW, DUMP and LOAD (the table dump and
// load), FUNCTION RunScript (the SQL script dialog).  Each is one line in InstallProgramLaunchers.
#include "launchers.h"

#include <windows.h>

#include "commands.h"
#include "shellstate_win.h"

namespace {

intptr_t StartProgram(const char* commandLine, int show) {
    return static_cast<intptr_t>(WinExec(commandLine, static_cast<UINT>(show)));
}

// The library's RunReport is looked up at every call: the library may have been replaced meanwhile.
int CallRunReport(void* window, const char* name) {
    if (!ReportLibrary)
        return 0;
    using RunReportFn = void(__cdecl*)(HWND, const char*);
    auto run =
        reinterpret_cast<RunReportFn>(reinterpret_cast<void*>(GetProcAddress(ReportLibrary, "RunReport")));
    if (!run)
        return 0;
    run(static_cast<HWND>(window), name);
    return 1;
}

} // namespace

void InstallProgramLaunchers() {
    CommandLaunchers.StartProgram = StartProgram;
    CommandLaunchers.RunReport = CallRunReport;
}
