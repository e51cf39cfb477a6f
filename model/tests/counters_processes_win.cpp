// Two programs drawing parent counters from the same parent row at the same time.  The test starts two
// worker programs (counter_draw); each draws counters and writes them to a file.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "model_fixture.h"
#include "record_db_fixture.h"
#include "test_env.h"

namespace {

// Launches two worker processes against one test database, waits for both, then merges their
// output files and checks the numbers against each other and against the parent row. The order
// matters: the ORDERS row must exist before the workers start, and the files are read only after
// both processes have ended. With 200 draws each, the merged numbers must be exactly 1 to 400, and
// LINE_COUNT must end at 400.
constexpr int DrawsPerWorker = 200;

class CounterProcesses : public RecordDbTest {};

// Starts one worker program drawing into `output`.
HANDLE StartWorker(const std::string& connection, const std::string& output) {
    std::string command = "\"" + UnixToWindowsPath(COUNTER_DRAW_EXE) + "\" \"" + TestModelPath("records") + "\" \"" +
                          connection + "\" \"" + output + "\" " + std::to_string(DrawsPerWorker);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA takes the command line through a non-const pointer, so it gets its own
    // null-terminated copy.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return nullptr;
    // Closing the thread handle does not stop the worker; the caller owns the returned process
    // handle and closes it.
    CloseHandle(process.hThread);
    return process.hProcess;
}

TEST_P(CounterProcesses, TwoProgramsNeverDrawTheSameCounter) {
    Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER) VALUES ('A1', 'Acme')");
    std::string folder = MakeTestDir("counters");
    std::string outputs[2] = {folder + "\\worker1.txt", folder + "\\worker2.txt"};
    HANDLE workers[2] = {StartWorker(Db().ConnectionString(), outputs[0]),
                         StartWorker(Db().ConnectionString(), outputs[1])};
    ASSERT_NE(workers[0], nullptr);
    ASSERT_NE(workers[1], nullptr);
    // TRUE waits for both workers; running past 50 seconds fails here, before any file is read.
    ASSERT_EQ(WaitForMultipleObjects(2, workers, TRUE, 50000), WAIT_OBJECT_0);
    for (HANDLE w : workers) {
        // Starting at 1 makes a failed GetExitCodeProcess count as a failed worker.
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

} // namespace
