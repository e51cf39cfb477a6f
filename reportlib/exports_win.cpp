// The report library's entry points: korvel binds InitLibrary and RunReport by name at run time.
#include <windows.h>

#include "dispatch.h"
#include "library.h"
#include "reportwin.h"
#include "viewerclasses.h"  // RegisterViewerClasses

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    (void)reason;
    (void)reserved;
    // Every notification registers again; after the first the class exists, which the system ignores
    // on notifications other than the process attach.
    if (!report::RegisterOutputWindowClass(module))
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
