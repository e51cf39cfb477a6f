// Two programs drawing parent counters from the same parent row at the same time.  The test starts two
// copies of this test program as workers; each draws counters and writes them to a file.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "appglobals.h"
#include "dbrecord.h"
#include "model_fixture.h"
#include "parentcounter.h"
#include "record_db_fixture.h"
#include "sqlconnection.h"
#include "test_env.h"

namespace {

constexpr int DrawsPerWorker = 200;

class CounterProcesses : public RecordDbTest {};

// Starts this program with the worker's filter; the worker reads the database and its output file from
// the environment it inherits.
HANDLE StartWorker(const std::string& output) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    SetEnvironmentVariableA("KORVEL_COUNTER_OUT", output.c_str());
    std::string command = std::string("\"") + self +
                          "\" --gtest_also_run_disabled_tests --gtest_filter=CounterWorker.DISABLED_Draw";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

TEST_P(CounterProcesses, TwoProgramsNeverDrawTheSameCounter) {
    Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER) VALUES ('A1', 'Acme')");
    SetEnvironmentVariableA("KORVEL_COUNTER_DB", Db().ConnectionString().c_str());
    std::string folder = MakeTestDir("counters");
    std::string outputs[2] = {folder + "\\worker1.txt", folder + "\\worker2.txt"};
    HANDLE workers[2] = {StartWorker(outputs[0]), StartWorker(outputs[1])};
    ASSERT_NE(workers[0], nullptr);
    ASSERT_NE(workers[1], nullptr);
    ASSERT_EQ(WaitForMultipleObjects(2, workers, TRUE, 50000), WAIT_OBJECT_0);
    for (HANDLE w : workers) {
        DWORD code = 1;
        GetExitCodeProcess(w, &code);
        EXPECT_EQ(code, 0u);
        CloseHandle(w);
    }
    std::multiset<int> drawn;
    for (const std::string& path : outputs) {
        std::ifstream in(path);
        int value = 0, count = 0;
        while (in >> value) {
            drawn.insert(value);
            ++count;
        }
        EXPECT_EQ(count, DrawsPerWorker) << path;
    }
    std::set<int> distinct(drawn.begin(), drawn.end());
    EXPECT_EQ(distinct.size(), drawn.size()) << "a counter was handed out twice";
    EXPECT_EQ(*distinct.begin(), 1);
    EXPECT_EQ(*distinct.rbegin(), 2 * DrawsPerWorker);
    EXPECT_EQ(Rows("SELECT LINE_COUNT FROM ORDERS"),
              std::vector<std::string>{std::to_string(2 * DrawsPerWorker)});
}

INSTANTIATE_TEST_SUITE_P(Db, CounterProcesses, KorvelDatabases(), KorvelDatabaseName);

// The worker: runs only when started by the test above.
TEST(CounterWorker, DISABLED_Draw) {
    char connection[1024] = "", output[MAX_PATH] = "";
    ASSERT_GT(GetEnvironmentVariableA("KORVEL_COUNTER_DB", connection, sizeof connection), 0u);
    ASSERT_GT(GetEnvironmentVariableA("KORVEL_COUNTER_OUT", output, sizeof output), 0u);
    TLoadOutcome loaded = LoadFile(TestModelPath("records"));
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    TSQLEnvironment environment;
    TSQLConnection start(&environment);
    ASSERT_TRUE(start.DriverConnect(connection, 1) >= 0) << start.GetErrorMessage();
    SqlEnvironment = &environment;
    DatabaseName[0] = '\0';
    TDBRecord line("ORDER_LINE");
    line.SetValue("ORDER_NO", "A1");
    std::ofstream out(output);
    for (int i = 0; i < DrawsPerWorker; ++i) {
        int value = NextParentCounter(&line, "ORDERS", "LINE_COUNT");
        ASSERT_GT(value, 0) << "draw " << i;
        out << value << "\n";
    }
    SqlEnvironment = nullptr;
}

} // namespace
