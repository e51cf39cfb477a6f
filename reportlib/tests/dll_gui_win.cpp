// report.dll itself, loaded as korvel loads it: its exports are found by name, InitLibrary answers,
// unknown names do nothing, and a name of the table runs its report.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "dialog_driver.h"
#include "report_fixture.h"

namespace {
using InitLibraryFn = int(__cdecl*)(HWND, const char*);
using RunReportFn = void(__cdecl*)(HWND, const char*);
}  // namespace

TEST(ReportDll, LoadsInitialisesAndRunsAReportByName) {
    if (EnvValue("KORVEL_BUILD_DIR").empty())
        GTEST_SKIP() << "KORVEL_BUILD_DIR is not set (run through ./korvel test)";
    HMODULE dll = LoadLibraryA((UnixToWindowsPath(EnvValue("KORVEL_BUILD_DIR")) + "\\reportlib\\report.dll").c_str());
    ASSERT_NE(dll, nullptr) << "error " << GetLastError();
    // Through void*, as korvel binds them: GetProcAddress gives one pointer type for every export.
    auto initLibrary = reinterpret_cast<InitLibraryFn>(reinterpret_cast<void*>(GetProcAddress(dll, "InitLibrary")));
    auto runReport = reinterpret_cast<RunReportFn>(reinterpret_cast<void*>(GetProcAddress(dll, "RunReport")));
    ASSERT_NE(initLibrary, nullptr);
    ASSERT_NE(runReport, nullptr);

    std::string ini = MakeTestDir("dll") + "\\model.ini";
    WriteFileBytes(ini, "[Network]\r\nDSN=korvel_no_such_source\r\n");
    DialogDriver driver;
    EXPECT_EQ(initLibrary(nullptr, ini.c_str()), 0);  // no such data source: 0, and no box
    runReport(nullptr, "NoSuchReport");
    runReport(nullptr, "UnderConstructio");
    EXPECT_EQ(driver.Handled(), 0);

    std::string text, caption;
    driver.Then([&](HWND box) {
        char buffer[256];
        GetWindowTextA(box, buffer, sizeof buffer);
        caption = buffer;
        text = DialogDriver::GetText(box, 0xFFFF);
        DialogDriver::Click(box, IDOK);
    });
    runReport(nullptr, "underconstruction");
    EXPECT_EQ(driver.Handled(), 1);
    EXPECT_EQ(caption, "Information Message");
    EXPECT_EQ(text, "Program is under Construction");
    FreeLibrary(dll);
}
