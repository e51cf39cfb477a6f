// A test program that imports comctl32 must start, list its tests and end promptly: the wine desktop has
// to exist before ctest starts programs, or the first such program starts one that holds ctest's pipe.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

TEST(Ground, CommonControlsInitialise) {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&init));
}
