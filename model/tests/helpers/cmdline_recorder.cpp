// A program for the tests of EXECUTE: it writes the command line it was started with, and then each
// argument as the C runtime splits it, one per line, into "cmdline.txt" in its current folder.  It
// waits a little first, so a caller that does not wait for it finds no file.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    Sleep(300);
    FILE* out = std::fopen("cmdline.txt", "wb");
    if (out == nullptr)
        return 1;
    std::fprintf(out, "%s\n", GetCommandLineA());
    for (int i = 0; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return 0;
}
