// Many desks at once: starts worker programs (load_worker.cpp, each a separate process under wine, as real
// desks are) that store, change keys, delete with cascades, find and list on the orders model against one
// PostgreSQL database for a fixed time, then checks the database in SQL:
//   - every derived total (ORDERS.TOTAL, PRODUCT.ORDERED) equals the sum of its lines;
//   - sequence numbers and parent counters were never handed out twice, and no counter is behind its lines;
//   - no line without its order and no delivery without its line (delete and key cascades left nothing);
//   - every operation a worker saw succeed is in the database and nothing it saw fail is: each worker's own
//     orders, lines and deliveries are exactly what it expects (a half-done operation shows up here).
// It prints operations per second, failures by kind and the 50th/99th percentile of an operation's time.
//
//   load_bench.exe <connection string | -> [--ci] [--seconds N] [--workers 1,4,16] [--lock off|on|both]
//
// By default 1, 4 and 16 workers for 60 s each, with the lock switch off and on (`./korvel bench
// load_bench`); --ci is 16 workers for 10 s with the switch off and on (the CI test).  The exit code is 0
// when every check held.  Only PostgreSQL is measured: SQLite lets one writer in at a time.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench_time_limit.h"
#include "modeltext.h"
#include "records_schema.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "startmark.h"

namespace {

using Clock = std::chrono::steady_clock;

// The orders model's own tables come from the record layer's tests; the benchmark adds the sequence table
// and the shared rows every desk works on.
const char* const BenchRows[] = {
    "CREATE TABLE SEQNUM (TABLENAME VARCHAR(64), NEXTID INTEGER)",
    "INSERT INTO PRODUCT (CODE, NAME, ORDERED, PARTS) VALUES ('P1', 'Pellets', 0, 0), ('P2', 'Mash', 0, 0), "
    "('P3', 'Crumble', 0, 0), ('P4', 'Meal', 0, 0), ('P5', 'Cubes', 0, 0)",
    "INSERT INTO ORDERS (ORDER_NO, CUSTOMER, TOTAL, LINE_COUNT) VALUES ('S1', 'SHARED', 0, 0), "
    "('S2', 'SHARED', 0, 0), ('S3', 'SHARED', 0, 0), ('S4', 'SHARED', 0, 0)",
};

struct TRunConfig {
    int workers;
    int lock;
    int seconds;
};

struct TRunResult {
    long long operations = 0, succeeded = 0;
    std::map<std::string, long long> failures;             // kind -> count
    std::map<std::string, long long> byKind;               // operation kind -> count
    std::map<std::string, long long> statements, connects; // operation kind -> sent in all
    long long retries = 0; // operations run again after they lost to another desk
    std::vector<std::string> failureSamples;
    std::vector<long long> micros;
    std::vector<std::string> problems; // broken invariants
    double seconds = 0;
};

std::string WindowsPath(const std::string& path) {
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return n && n < sizeof full ? std::string(full) : path;
}

std::string ExeFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string p(path, n);
    size_t slash = p.find_last_of("\\/");
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

class TDatabase {
public:
    explicit TDatabase(TSQLEnvironment* environment) : connection_(environment) {}
    bool Connect(const std::string& text) { return connection_.DriverConnect(text.c_str(), 1) >= 0; }
    const char* Error() { return connection_.GetErrorMessage(); }
    bool Exec(const std::string& sql) {
        TSQLStatement st(&connection_);
        if (st.ExecDirect(sql.c_str()) < 0) {
            std::fprintf(stderr, "load_bench: %s\n  in %s\n", st.GetErrorMessage(), sql.c_str());
            return false;
        }
        return true;
    }
    // The rows of a query, each row's columns joined by " " (NULL as "NULL"); false when it failed.
    bool Rows(const std::string& sql, std::vector<std::string>* rows) {
        TSQLStatement st(&connection_);
        if (st.ExecDirect(sql.c_str()) < 0) {
            std::fprintf(stderr, "load_bench: %s\n  in %s\n", st.GetErrorMessage(), sql.c_str());
            return false;
        }
        int columns = st.NumResultCols();
        while (st.Fetch() == 0) {
            std::string row;
            for (int c = 0; c < columns; ++c) {
                int length = 0;
                const char* text = st.ColumnText(c, &length);
                row += (c ? " " : "");
                row += length < 0 ? std::string("NULL") : std::string(text);
            }
            rows->push_back(row);
        }
        return true;
    }
    long long Count(const std::string& sql) {
        std::vector<std::string> rows;
        if (!Rows(sql, &rows) || rows.size() != 1)
            return -1;
        return std::atoll(rows[0].c_str());
    }

private:
    TSQLConnection connection_;
};

// The sum-checking queries: each gives the rows that break the invariant.
const char* const InvariantQueries[][2] = {
    {"order totals equal the sum of their lines",
     "SELECT o.ORDER_NO, o.TOTAL FROM ORDERS o WHERE COALESCE(o.TOTAL, 0) <> COALESCE((SELECT SUM(l.AMOUNT) "
     "FROM ORDER_LINE l WHERE l.ORDER_NO = o.ORDER_NO), 0)"},
    {"product totals equal the sum of their lines",
     "SELECT p.CODE, p.ORDERED FROM PRODUCT p WHERE COALESCE(p.ORDERED, 0) <> COALESCE((SELECT SUM(l.AMOUNT) "
     "FROM ORDER_LINE l WHERE l.PRODUCT = p.CODE), 0)"},
    {"no line without its order",
     "SELECT l.ORDER_NO, l.LINE_NO FROM ORDER_LINE l WHERE NOT EXISTS (SELECT 1 FROM ORDERS o WHERE "
     "o.ORDER_NO = l.ORDER_NO)"},
    {"no delivery without its line",
     "SELECT d.ORDER_NO, d.LINE_NO FROM DELIVERY d WHERE NOT EXISTS (SELECT 1 FROM ORDER_LINE l WHERE "
     "l.ORDER_NO = d.ORDER_NO AND l.LINE_NO = d.LINE_NO)"},
    {"no parent counter behind its lines",
     "SELECT o.ORDER_NO, o.LINE_COUNT FROM ORDERS o WHERE COALESCE(o.LINE_COUNT, 0) < (SELECT "
     "COALESCE(MAX(l.LINE_NO), 0) FROM ORDER_LINE l WHERE l.ORDER_NO = o.ORDER_NO)"},
    {"the shared orders are all there",
     "SELECT 'missing' WHERE (SELECT COUNT(*) FROM ORDERS WHERE CUSTOMER = "
     "'SHARED') <> 4"},
};

class TLoadRun {
public:
    TLoadRun(TSQLEnvironment* environment, std::string base, std::string model, int index)
        : environment_(environment), base_(std::move(base)), model_(std::move(model)), index_(index) {}

    bool Run(const TRunConfig& config, TRunResult* result) {
        if (!Prepare())
            return false;
        bool ok = StartAndWait(config, result) && Collect(config, result) && Check(result);
        Drop();
        return ok;
    }

private:
    bool Prepare() {
        TDatabase admin(environment_);
        if (!admin.Connect(base_)) {
            std::fprintf(stderr, "load_bench: cannot connect: %s\n", admin.Error());
            return false;
        }
        schema_ = "load_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(index_);
        if (!admin.Exec("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE") ||
            !admin.Exec("CREATE SCHEMA " + schema_))
            return false;
        connection_ = base_;
        if (!connection_.empty() && connection_.back() != ';')
            connection_ += ';';
        connection_ += "ConnSettings=SET search_path TO " + schema_ + ";";
        TDatabase db(environment_);
        if (!db.Connect(connection_))
            return false;
        for (const char* sql : RecordsTables)
            if (!db.Exec(sql))
                return false;
        for (const char* sql : BenchRows)
            if (!db.Exec(sql))
                return false;
        return true;
    }

    void Drop() {
        TDatabase admin(environment_);
        if (admin.Connect(base_))
            admin.Exec("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
    }

    bool StartAndWait(const TRunConfig& config, TRunResult* result) {
        std::string name =
            "korvel-load-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(index_);
        HANDLE go = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
        HANDLE ready = CreateSemaphoreA(nullptr, 0, config.workers, (name + "-ready").c_str());
        std::string worker = ExeFolder() + "\\load_worker.exe";
        std::vector<HANDLE> processes;
        bool ok = go && ready;
        for (int w = 1; ok && w <= config.workers; ++w) {
            std::string output = OutputFile(w);
            DeleteFileA(output.c_str());
            std::string command = "\"" + worker + "\" \"" + model_ + "\" \"" + connection_ + "\" " +
                                  std::to_string(w) + " 1 " + std::to_string(config.seconds) + " " +
                                  std::to_string(config.lock) + " \"" + name + "\" \"" + output + "\"";
            STARTUPINFOA startup{};
            startup.cb = sizeof startup;
            PROCESS_INFORMATION process{};
            std::vector<char> line(command.begin(), command.end());
            line.push_back('\0');
            // A start can fail on a machine short of resources for a moment: a desk tries again.
            bool started = false;
            for (int attempt = 0; attempt < 5 && !started; ++attempt) {
                started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                         &startup, &process);
                if (!started)
                    Sleep(500);
            }
            if (!started) {
                std::fprintf(stderr, "load_bench: cannot start %s (error %lu)\n", worker.c_str(),
                             GetLastError());
                ok = false;
                break;
            }
            CloseHandle(process.hThread);
            processes.push_back(process.hProcess);
        }
        // Every desk has loaded the model and connected before the clock starts.
        for (size_t i = 0; ok && i < processes.size(); ++i)
            if (WaitForSingleObject(ready, 180000) != WAIT_OBJECT_0) {
                std::fprintf(stderr, "load_bench: a worker did not get ready\n");
                ok = false;
            }
        auto start = Clock::now();
        if (go)
            SetEvent(go);
        for (HANDLE process : processes) {
            DWORD code = 1;
            if (WaitForSingleObject(process, (config.seconds + 180) * 1000) != WAIT_OBJECT_0) {
                TerminateProcess(process, 99);
                std::fprintf(stderr, "load_bench: a worker did not end in time\n");
                ok = false;
            } else if (GetExitCodeProcess(process, &code) && code != 0) {
                std::fprintf(stderr, "load_bench: a worker ended with %lu\n", code);
                ok = false;
            }
            CloseHandle(process);
        }
        result->seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (go)
            CloseHandle(go);
        if (ready)
            CloseHandle(ready);
        return ok;
    }

    std::string OutputFile(int worker) {
        return "load_" + std::to_string(index_) + "_" + std::to_string(worker) + ".txt";
    }

    // Reads the workers' files: their operations, the numbers they drew and the rows they expect.
    bool Collect(const TRunConfig& config, TRunResult* result) {
        std::map<int, int> sequence;         // number -> times drawn
        std::map<std::string, int> counters; // "identity number" -> times drawn
        for (int w = 1; w <= config.workers; ++w) {
            std::ifstream in(OutputFile(w));
            std::string line;
            bool whole = false;
            while (std::getline(in, line)) {
                std::istringstream words(line);
                std::string tag;
                words >> tag;
                if (tag == "op") {
                    std::string kind, failure;
                    int ok = 0;
                    long long micros = 0, statements = 0, connects = 0;
                    words >> kind >> ok >> micros >> failure >> statements >> connects;
                    result->operations++;
                    result->byKind[kind]++;
                    result->statements[kind] += statements;
                    result->connects[kind] += connects;
                    result->micros.push_back(micros);
                    if (ok)
                        result->succeeded++;
                    else
                        result->failures[failure]++;
                } else if (tag == "fail") {
                    if (result->failureSamples.size() < 12)
                        result->failureSamples.push_back(line.substr(5));
                } else if (tag == "seq") {
                    int number = 0;
                    words >> number;
                    highestNumber_ = std::max(highestNumber_, static_cast<long long>(number));
                    if (++sequence[number] == 2)
                        result->problems.push_back("sequence number " + std::to_string(number) +
                                                   " handed out twice");
                } else if (tag == "counter") {
                    std::string identity, number;
                    words >> identity >> number;
                    if (++counters[identity + " " + number] == 2)
                        result->problems.push_back("parent counter " + number + " of order " + identity +
                                                   " handed out twice");
                } else if (tag == "order" || tag == "line" || tag == "delivery") {
                    expected_.insert(line);
                } else if (tag == "retries") {
                    long long retries = 0;
                    words >> retries;
                    result->retries += retries;
                } else if (tag == "end") {
                    whole = true;
                }
            }
            if (!whole) {
                result->problems.push_back("worker " + std::to_string(w) + " left no whole record");
                return false;
            }
        }
        return true;
    }

    bool Check(TRunResult* result) {
        TDatabase db(environment_);
        if (!db.Connect(connection_))
            return false;
        for (const auto& invariant : InvariantQueries) {
            std::vector<std::string> rows;
            if (!db.Rows(invariant[1], &rows))
                return false;
            if (!rows.empty())
                result->problems.push_back(
                    std::string(invariant[0]) + ": broken by " + rows[0] +
                    (rows.size() > 1 ? " and " + std::to_string(rows.size() - 1) + " more" : ""));
        }
        // What the database holds of the workers' rows, written as the workers write what they expect.
        std::set<std::string> actual;
        std::vector<std::string> rows;
        if (!db.Rows("SELECT 'order', ORDER_NO, CUSTOMER FROM ORDERS WHERE CUSTOMER <> 'SHARED'", &rows) ||
            !db.Rows("SELECT 'line', ORDER_NO, LINE_NO, PRODUCT, CAST(AMOUNT AS INTEGER) FROM ORDER_LINE",
                     &rows) ||
            !db.Rows(
                "SELECT 'delivery', ORDER_NO, LINE_NO, CAST(DELIVERY_DATE AS VARCHAR(10)), QTY FROM DELIVERY",
                &rows))
            return false;
        actual.insert(rows.begin(), rows.end());
        Differences("in the database, though no worker saw it stored", actual, expected_, result);
        Differences("stored as a worker saw it, but missing", expected_, actual, result);
        // One sequence row, ahead of every number handed out.
        rows.clear();
        if (!db.Rows("SELECT NEXTID FROM SEQNUM WHERE TABLENAME = 'Orders'", &rows))
            return false;
        if (rows.size() != 1 || std::atoll(rows[0].c_str()) <= highestNumber_)
            result->problems.push_back("the sequence row is not one row ahead of number " +
                                       std::to_string(highestNumber_) + " (" + std::to_string(rows.size()) +
                                       " rows" + (rows.empty() ? "" : ", next " + rows[0]) + ")");
        return true;
    }

    static void Differences(const char* what, const std::set<std::string>& a, const std::set<std::string>& b,
                            TRunResult* result) {
        std::vector<std::string> only;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
        if (!only.empty())
            result->problems.push_back(
                std::string(what) + ": " + only[0] +
                (only.size() > 1 ? " and " + std::to_string(only.size() - 1) + " more" : ""));
    }

    TSQLEnvironment* environment_;
    std::string base_, model_, schema_, connection_;
    int index_;
    std::set<std::string> expected_;
    long long highestNumber_ = 0;
};

long long Percentile(std::vector<long long> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

void Print(const TRunConfig& config, const TRunResult& r) {
    std::printf("%2d workers, lock switch %s, %d s: %lld operations, %.1f per second, %lld failed",
                config.workers, config.lock ? "on " : "off", config.seconds, r.operations,
                r.seconds > 0 ? static_cast<double>(r.operations) / config.seconds : 0.0,
                r.operations - r.succeeded);
    for (const auto& [kind, count] : r.failures)
        std::printf(", %s %lld", kind.c_str(), count);
    std::printf("; p50 %.1f ms, p99 %.1f ms; %lld run again after contention\n",
                Percentile(r.micros, 0.50) / 1000.0, Percentile(r.micros, 0.99) / 1000.0, r.retries);
    std::printf("   operations:");
    for (const auto& [kind, count] : r.byKind)
        std::printf(" %s %lld", kind.c_str(), count);
    std::printf("\n   statements (connects) per operation:");
    for (const auto& [kind, count] : r.byKind)
        if (count > 0)
            std::printf(" %s %.1f (%.2f)", kind.c_str(), static_cast<double>(r.statements.at(kind)) / count,
                        static_cast<double>(r.connects.at(kind)) / count);
    std::printf("\n");
    for (const std::string& sample : r.failureSamples)
        std::printf("   failure seen: %s\n", sample.c_str());
    for (const std::string& problem : r.problems)
        std::printf("   BROKEN: %s\n", problem.c_str());
}

std::vector<int> ParseList(const char* text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (int n = std::atoi(item.c_str()); n > 0)
            out.push_back(n);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    StartBenchTimeLimit("load_bench", 1800);
    // As a test it runs under the test launcher, which starts again a program that never reached main.
    LeaveStartMark();
    if (argc < 2) {
        std::fprintf(stderr, "usage: load_bench <connection string> [--ci] [--seconds N] [--workers 1,4,16] "
                             "[--lock off|on|both]\n");
        return 2;
    }
    // "-": the test run's PostgreSQL server (KORVEL_PG_CONN); the test is skipped (77) without one.
    std::string base = argv[1];
    if (base == "-") {
        const char* env = std::getenv("KORVEL_PG_CONN");
        if (!env || !*env) {
            std::printf("load_bench: no PostgreSQL server was started for this run\n");
            return 77;
        }
        base = env;
    }
    std::vector<int> workers = {1, 4, 16};
    std::vector<int> locks = {0, 1};
    int seconds = 60;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--ci") {
            workers = {16};
            seconds = 10;
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else if (a == "--workers" && i + 1 < argc) {
            workers = ParseList(argv[++i]);
        } else if (a == "--lock" && i + 1 < argc) {
            std::string v = argv[++i];
            locks = v == "on"    ? std::vector<int>{1}
                    : v == "off" ? std::vector<int>{0}
                                 : std::vector<int>{0, 1};
        }
    }
    if (base.find("PostgreSQL") == std::string::npos) {
        std::printf("load_bench: measured on PostgreSQL only (SQLite lets one writer in at a time)\n");
        return 0;
    }
    // The orders model of the record layer's tests, written into a model file the workers load.
    std::ifstream text(std::string(KORVEL_SOURCE_DIR) + "/model/tests/models/records.txt", std::ios::binary);
    std::stringstream modelText;
    modelText << text.rdbuf();
    std::string bytes, error;
    if (modelText.str().empty() || !ModelTextToDmd(modelText.str(), "records", &bytes, &error)) {
        std::fprintf(stderr, "load_bench: the orders model: %s\n", error.c_str());
        return 3;
    }
    std::ofstream("load_orders.dmd", std::ios::binary) << bytes;
    std::string model = WindowsPath("load_orders.dmd");

    TSQLEnvironment environment;
    int failed = 0, index = 0;
    for (int n : workers)
        for (int lock : locks) {
            TRunConfig config{n, lock, seconds};
            TRunResult result;
            TLoadRun run(&environment, base, model, ++index);
            if (!run.Run(config, &result) || !result.problems.empty())
                failed = 1;
            Print(config, result);
            std::fflush(stdout);
        }
    std::printf(failed ? "load_bench: an invariant was broken or a run failed\n"
                       : "load_bench: every invariant held\n");
    return failed;
}
