// Every dialog of the program's resources, made as the user sees it: nothing clipped or covered
// (testing/dialog_layout.h).  Each dialog's picture is saved as build/screenshots/dialog-<name>.png.
#include <gtest/gtest.h>
#include <windows.h>

#include "appglobals_win.h"
#include "classes_win.h"
#include "dialog_layout.h"
#include "shell_fixture.h"

namespace {

TEST(DialogResources, NoControlIsCoveredOrOutsideItsDialog) {
    ASSERT_TRUE(LoadMillModel());
    AppInstance = GetModuleHandleA(nullptr);
    RegisterWindowClasses(AppInstance);
    int checked = 0;
    EXPECT_EQ(CheckDialogResources(AppInstance, "dialog-", &checked), "");
    EXPECT_GT(checked, 10);
}

} // namespace
