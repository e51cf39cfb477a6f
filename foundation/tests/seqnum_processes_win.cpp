// Two programs drawing from one SEQNUM row at the same time never receive the same number.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "sql_fixture.h"
#include "test_env.h"

namespace {

// Passes the helper the connection, the row name, a count of 500, its output path and the name of
// the start event, which must match the one the test creates. The caller owns the returned process
// handle; nullptr means the launch failed.
HANDLE StartDraw(const std::string& connection, const std::string& out) {
    std::string cmd = "\"";
    cmd += UnixToWindowsPath(SEQNUM_DRAW_EXE);
    cmd += "\" \"";
    cmd += connection;
    cmd += "\" Pallets 500 \"";
    cmd += out;
    cmd += "\" korvel_seqnum_go_";
    cmd += std::to_string(GetCurrentProcessId());
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return nullptr;
    // Closing the thread handle does not stop the helper; only the process handle is needed for
    // waiting.
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

TEST(SeqNumProcesses, TwoProgramsDrawFiveHundredEachWithoutADuplicate) {
    KORVEL_REQUIRE_DB(TestDbKind::Postgres);
    TestDatabase db(TestDbKind::Postgres, "seq");
    ASSERT_TRUE(db.Ready()) << db.Error();
    TestOdbc direct;
    ASSERT_TRUE(direct.Connect(db.ConnectionString()));
    ASSERT_TRUE(direct.Exec("CREATE TABLE SEQNUM (TABLENAME VARCHAR(64), NEXTID INTEGER)"));
    ASSERT_TRUE(direct.Exec("INSERT INTO SEQNUM VALUES ('Pallets', 1)"));

    // Both helpers connect first and then wait for one event, so their draws overlap.
    std::string eventName = "korvel_seqnum_go_" + std::to_string(GetCurrentProcessId());
    // Manual reset, so a single SetEvent releases both helpers; an auto-reset event would let only
    // one through.
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(go, nullptr);
    std::string dir = MakeTestDir("seqnum");
    std::string outs[2] = {dir + "\\a.txt", dir + "\\b.txt"};
    HANDLE procs[2] = {StartDraw(db.ConnectionString(), outs[0]), StartDraw(db.ConnectionString(), outs[1])};
    ASSERT_NE(procs[0], nullptr);
    ASSERT_NE(procs[1], nullptr);
    // The two output files serve as the ready signal, polled for up to 600 x 50 ms = 30 seconds.
    for (int i = 0; i < 600 && !(std::filesystem::exists(outs[0]) && std::filesystem::exists(outs[1])); ++i)
        Sleep(50);
    SetEvent(go);
    WaitForMultipleObjects(2, procs, TRUE, 60000);
    CloseHandle(go);
    for (HANDLE p : procs) {
        // Preset to a nonzero value so that a failed query cannot pass for success; a helper still
        // running after the wait reports 259 and fails too.
        DWORD code = 99;
        GetExitCodeProcess(p, &code);
        EXPECT_EQ(code, 0u);
        CloseHandle(p);
    }
    std::set<int> seen;
    size_t drawn = 0;
    for (const std::string& out : outs) {
        std::ifstream f(out);
        int n;
        while (f >> n) {
            ++drawn;
            EXPECT_TRUE(seen.insert(n).second) << "number " << n << " handed out twice";
        }
    }
    // 1000 distinct values with minimum 1 and maximum 1000 can only be 1 to 1000 without gaps.
    EXPECT_EQ(drawn, 1000u);
    EXPECT_EQ(seen.size(), 1000u);
    if (!seen.empty()) {
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), 1000);
    }
    // The row holds the next number: 1 + 2 x 500 = 1001.
    EXPECT_EQ(direct.Scalar("SELECT NEXTID FROM SEQNUM"), "1001");
}

} // namespace
