// The entry point of every test program.  Its first act is to leave the start mark, so that the test
// launcher never starts again a program that ran a test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "startmark.h"

int main(int argc, char** argv) {
    LeaveStartMark();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
