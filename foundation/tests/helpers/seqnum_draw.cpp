// Test helper: draws numbers with NextSequenceNumber and writes one per line.
//   seqnum_draw <connection string> <name> <count> <output file> [start event]
// With a start event the helper connects, creates its output file and waits for the event, so that
// two helpers draw at the same moment.
// Exit code 0 when every draw gave a number.
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

#include "foundationglobals.h"
#include "seqnum.h"
#include "sqlconnection.h"

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6)
        return 2;
    TSQLEnvironment env;
    {
        TSQLConnection start(&env);
        if (start.DriverConnect(argv[1], 1) < 0) {
            std::fprintf(stderr, "connect: %s\n", start.GetErrorMessage());
            return 3;
        }
    }
    SqlEnvironment = &env;
    std::FILE* out = std::fopen(argv[4], "w");
    if (!out)
        return 4;
    std::fflush(out);
#ifdef _WIN32
    if (argc == 6) {
        HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, argv[5]);
        if (!go)
            return 5;
        WaitForSingleObject(go, 60000);
        CloseHandle(go);
    }
#endif
    int count = std::atoi(argv[3]);
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        int n = NextSequenceNumber(argv[2]);
        if (n < 1)
            ++failed;
        std::fprintf(out, "%d\n", n);
    }
    std::fclose(out);
    SqlEnvironment = nullptr;
    return failed ? 1 : 0;
}
