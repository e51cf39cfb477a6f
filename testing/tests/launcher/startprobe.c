/* Reaches main like every test program (it leaves the start mark), says so, removes the fail-once file
   of its DLL for the next run and ends with the status KORVEL_PROBE_EXIT names. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

__declspec(dllimport) int StartProbeValue(void);

int main(void) {
    const char* mark = getenv("KORVEL_START_MARK");
    if (mark) {
        FILE* file = fopen(mark, "w");
        if (file)
            fclose(file);
    }
    const char* once = getenv("KORVEL_PROBE_FAIL_ONCE");
    if (once)
        DeleteFileA(once);
    printf("start probe reached main\n");
    const char* status = getenv("KORVEL_PROBE_EXIT");
    return StartProbeValue() + (status ? atoi(status) : 0);
}
