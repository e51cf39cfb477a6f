// The report library's entry points, bound by name at run time by korvel.
#include <windows.h>

extern "C" __declspec(dllexport) int __cdecl InitLibrary(HWND window, const char* iniPath) {
    (void)window;
    (void)iniPath;
    return 0;
}

extern "C" __declspec(dllexport) void __cdecl RunReport(HWND window, const char* reportName) {
    (void)window;
    (void)reportName;
}
