/* A DLL whose initialisation fails while the file named by KORVEL_PROBE_FAIL_ONCE does not exist yet (it
   makes the file, so the next start succeeds): the way a process dies in Wine's start before main. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    char path[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("KORVEL_PROBE_FAIL_ONCE", path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return TRUE;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return TRUE; /* made by an earlier start: this one goes on */
    CloseHandle(file);
    return FALSE;
}

__declspec(dllexport) int StartProbeValue(void) { return 0; }
