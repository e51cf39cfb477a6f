// The entry point of every test program.  Its first act is to leave the start mark that the test launcher
// (cmake/wine-test-launcher) asks for in KORVEL_START_MARK: a program that ends without that mark provably
// never reached main, so it ran no test, and the launcher may start it again.
#include <cstdio>
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (const char* mark = std::getenv("KORVEL_START_MARK")) {
        if (std::FILE* file = std::fopen(mark, "w"))
            std::fclose(file);
    }
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
