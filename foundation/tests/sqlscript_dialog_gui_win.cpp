// The program's script runner shows the "PROCESSING" dialog while it runs, keeps messages flowing, and
// runs on to the end when the dialog is cancelled.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "sql_fixture.h"
#include "sqlscript.h"
#include "test_env.h"
#include "windowpieces.h"

namespace {

struct TSeen {
    HWND dialog = nullptr;
    std::string title;
    int ticks = 0;
};
TSeen seen;

BOOL CALLBACK FindProcessing(HWND window, LPARAM) {
    char caption[64] = "";
    GetWindowTextA(window, caption, sizeof caption);
    if (std::string(caption) == "Processing...") {
        seen.dialog = window;
        return FALSE;
    }
    return TRUE;
}

// Runs inside the runner's message dispatch: notes the dialog and presses its Cancel once.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (seen.ticks++ > 0 || seen.dialog)
        return;
    EnumThreadWindows(GetCurrentThreadId(), FindProcessing, 0);
    if (!seen.dialog)
        return;
    char title[64] = "";
    GetDlgItemTextA(seen.dialog, IDC_PROCESSING_TITLE, title, sizeof title);
    seen.title = title;
    SendMessageA(seen.dialog, WM_COMMAND, IDCANCEL, 0);
}

class SqlScriptDialogTest : public SqlLayerTest {};

TEST_P(SqlScriptDialogTest, TheDialogShowsAndCancelLetsTheScriptRunOn) {
    std::string dir = MakeTestDir("scriptdlg");
    {
        std::ofstream f(dir + "\\many.sql");
        f << "CREATE TABLE M (a INT);\n";
        for (int i = 0; i < 300; ++i)
            f << "INSERT INTO M VALUES (" << i << ");\n";
    }
    seen = TSeen();
    UINT_PTR timer = SetTimer(nullptr, 0, 10, Tick);
    int failed = RunSqlScript(nullptr, (dir + "\\many.sql").c_str(), (dir + "\\many.log").c_str());
    KillTimer(nullptr, timer);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM M"), "300");
    ASSERT_NE(seen.dialog, nullptr) << "the processing dialog was not seen while the script ran";
    EXPECT_EQ(seen.title, "Creating Database Tables...");
    EXPECT_FALSE(IsWindow(seen.dialog)) << "the dialog is gone after the run";
}

INSTANTIATE_TEST_SUITE_P(Db, SqlScriptDialogTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
