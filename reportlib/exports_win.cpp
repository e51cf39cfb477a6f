// The report library's entry points: korvel binds InitLibrary and RunReport by name at run time.
#include <windows.h>

#include "clockfile.h"
#include "dispatch.h"
#include "library.h"
#include "printmodule.h"
#include "reportwin.h"
#include "scriptedrun.h"
#include "viewerclasses.h"  // RegisterViewerClasses

namespace {

// Whether the program that loaded the library is korvel.exe started as a scripted run: korvel.exe says so
// through its export KorvelScriptedRun.  Any other program, and korvel.exe started by a clerk, answers no,
// whatever the environment holds.
bool ProgramIsScriptedRun() {
    using TScriptedRunFn = int(__cdecl*)();
    auto asked = reinterpret_cast<TScriptedRunFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), "KorvelScriptedRun")));
    return asked && asked() != 0;
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    (void)reserved;
    // Window classes a library registers outlive its unloading, and their procedures point at code that is
    // gone: a load replaces the progress window's class left by an earlier one instead of failing on it.
    // Later notifications find the class registered, which refuses nothing.
    if (reason == DLL_PROCESS_ATTACH) {
        UnregisterClassA("OutputWindow", module);
        // The test hooks below answer only in a scripted run of korvel.exe.
        ScriptedRun = ProgramIsScriptedRun();
        // The library keeps a clock of its own: a scenario run that walks korvel's walks this one too.
        UseClockFileFromEnvironment();
        // A scenario run on a display without a printer keeps what is printed in a metafile.
        report::UsePrintMetafileFromEnvironment();
    }
    if (!report::RegisterOutputWindowClass(module) && reason == DLL_PROCESS_ATTACH)
        return FALSE;
    return RegisterViewerClasses(module);
}

extern "C" __declspec(dllexport) int __cdecl InitLibrary(HWND window, const char* iniPath) {
    (void)window;
    return report::InitLibraryFromIni(iniPath ? iniPath : "");
}

extern "C" __declspec(dllexport) void __cdecl RunReport(HWND parent, const char* reportName) {
    if (const report::TReportKey* row = report::FindReport(report::ReportTable(), reportName))
        report::RunReportRow(*row, parent);
}
