// The start mark that the test launcher (cmake/wine-test-launcher) asks for in KORVEL_START_MARK: a program
// that ends without it provably never reached main, so it ran nothing and the launcher may start it again.
// Header only, so that a benchmark run as a test leaves the same mark without linking the test library.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void LeaveStartMark() {
    if (const char* mark = std::getenv("KORVEL_START_MARK"))
        if (std::FILE* file = std::fopen(mark, "w"))
            std::fclose(file);
}
