// Record lists at scale, against the fastest plain loop a careful engineer would write for the same
// columns: a TSQLStatement on a connection opened once, outside the timing, reading its rows from bound
// buffers in blocks (ReadRowsInBlocks, texts as bytes) and closing its cursor at the end, as the list does.
// What is left is the list's own work (a record per row, the row store and the shared cache, its connection),
// for tables of 1,000 and 100,000 rows:
//   - opening a list over the whole table and reading its first 50 rows (should not grow with the table);
//   - reading every row (and, as a breakdown, the plain loop reading value by value, with its texts bound
//     as UTF-16, and on a connection it opens in the round, as a list on SQLite does: the program keeps
//     no SQLite connection between operations, so a list's is a fresh one with none of the table's pages
//     read, where elsewhere it takes the connection kept);
//   - the process's memory while the list reads every row (bounded by the cache, not by the row count).
// Each figure is the best of interleaved rounds (bench_rounds.h).  Run with `./korvel bench reclist_bench`
// (SQLite and PostgreSQL), or by hand under wine with the test run's ODBC configuration:
//   ODBCSYSINI=build/odbc wine build/x86_64/bench/reclist_bench.exe ["<connection string>" [cache size
//   [rounds [alone]]]]
// Without an argument it uses a SQLite file in the current folder.  With `alone` (0 the plain loop, 1 the
// list, both reading every row) only that contender runs, `rounds` times: a profiler then sees nothing else.
// The connection string is taken as a plant would write it, without the drivers' lazy-fetch settings: the
// program adds them to the string it reconnects with (foundation/sqllazyfetch.h), so the first 50 rows of
// 100,000 cost what those of 1,000 do.  A string that names a setting keeps it: give "StepAPI=0;" (SQLite)
// or "UseDeclareFetch=0;" (PostgreSQL) to measure the drivers' eager reading.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#endif

#include "bench_plain_read.h"
#include "bench_rounds.h"
#include "modelglobals.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "dmdfile.h"
#include "heapstr.h"
#include "modeltext.h"
#include "reclist.h"
#include "sqlstatement.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const ModelText = R"(name = BENCH
entity BENCH_SMALL
attribute ID
sqltype = INTEGER
key = 1
attribute NAME
sqltype = VARCHAR(40)
attribute QTY
sqltype = INTEGER
attribute PRICE
sqltype = NUMERIC(12,2)
entity BENCH_BIG
attribute ID
sqltype = INTEGER
key = 1
attribute NAME
sqltype = VARCHAR(40)
attribute QTY
sqltype = INTEGER
attribute PRICE
sqltype = NUMERIC(12,2)
)";

size_t WorkingSetKb() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters))
        return (counters.PrivateUsage ? counters.PrivateUsage : counters.WorkingSetSize) / 1024;
    return 0;
#else
    // The native build: the resident size from /proc (pages of 4 KB).
    std::ifstream statm("/proc/self/statm");
    size_t total = 0, resident = 0;
    statm >> total >> resident;
    return resident * 4;
#endif
}

bool Run(TSQLConnection* c, const std::string& sql) {
    TSQLStatement s(c);
    s.ExecDirect(sql.c_str());
    if (!s.Succeeded() && s.GetReturnCode() != 100) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), s.GetErrorMessage());
        return false;
    }
    return true;
}

bool Fill(const char* table, int rows) {
    TSQLConnection c(SqlEnvironment, 1, DatabaseName);
    Run(&c, std::string("DROP TABLE IF EXISTS ") + table);
    if (!Run(&c,
             std::string("CREATE TABLE ") + table +
                 " (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), QTY INTEGER, PRICE NUMERIC(12,2))"))
        return false;
    c.SetAutoCommit(0);
    TSQLStatement s(&c);
    s.Prepare((std::string("INSERT INTO ") + table + " (ID, NAME, QTY, PRICE) VALUES (?,?,?,?)").c_str());
    for (int i = 0; i < rows; ++i) {
        std::string id = std::to_string(i), name = "Product number " + std::to_string(i * 7919 % 100003);
        std::string qty = std::to_string(i % 977), price = std::to_string(i % 1000) + ".25";
        s.BindParam(0, 4, 0, 0, id.c_str());
        s.BindParam(1, 12, 40, 0, name.c_str());
        s.BindParam(2, 4, 0, 0, qty.c_str());
        s.BindParam(3, 2, 12, 2, price.c_str());
        s.Execute();
        if (!s.Succeeded()) {
            std::fprintf(stderr, "insert: %s\n", s.GetErrorMessage());
            return false;
        }
    }
    c.Commit();
    c.SetAutoCommit(1);
    return true;
}

// Opens a list over the table and reads its first 50 rows.
double OpenAndRead50(const char* entity) {
    auto start = Clock::now();
    TDBRecList list(entity);
    list.SelectWhere("ORDER BY ID", "", nullptr);
    long check = 0;
    for (int i = 0; i < 50; ++i)
        if (TDBRecord* row = list.GetRow(i))
            check += std::strlen(row->GetValue(1));
    double t = BenchSeconds(start);
    if (check == 0)
        std::fprintf(stderr, "no rows read\n");
    return t;
}

// The baselines' connection: opened once, before any timing, as a careful loop would keep it.
TSQLConnection* PlainConnection = nullptr;

// The same with a plain statement reading a block of 50 rows from bound buffers: what the driver itself
// costs before the first rows.
double PlainOpenAndRead50(const char* table) {
    auto start = Clock::now();
    long check = 0;
    {
        TSQLStatement s(PlainConnection);
        s.ExecDirect((std::string("SELECT ID,NAME,QTY,PRICE FROM ") + table + " ORDER BY ID").c_str());
        s.ReadRowsInBlocks(50, true);
        int length = 0;
        for (int i = 0; i < 50 && s.Fetch() == 0; ++i)
            for (int col = 0; col < 4; ++col)
                check += std::strlen(s.ColumnText(col, &length));
        s.CloseCursor();
    }
    double t = BenchSeconds(start);
    if (check == 0)
        std::fprintf(stderr, "no rows read\n");
    return t;
}

// With `peakKb` the process's memory is looked at every 10,000 rows (a call to the system each time,
// so not in the timed rounds).
double ReadAllThroughList(const char* entity, int* rows, size_t* peakKb = nullptr) {
    auto start = Clock::now();
    TDBRecList list(entity);
    list.SelectWhere("ORDER BY ID", "", nullptr);
    long check = 0;
    int i = 0;
    for (;; ++i) {
        TDBRecord* row = list.GetRow(i);
        if (!row)
            break;
        check += std::strlen(row->GetValue(1)) + std::strlen(row->GetValue(3));
        if (peakKb && i % 10000 == 0) {
            size_t kb = WorkingSetKb();
            if (kb > *peakKb)
                *peakKb = kb;
        }
    }
    *rows = i;
    double t = BenchSeconds(start);
    if (check == 0)
        std::fprintf(stderr, "nothing read\n");
    return t;
}

// The plain loop on the connection opened once, or with `ownConnection` on one it opens and closes in the
// round, as a list on SQLite does.
double ReadAllPlain(const char* table, int* rows, TPlainRead read = TPlainRead::Blocks,
                    bool ownConnection = false) {
    char* text = nullptr;
    TakeTempString(&text);
    auto start = Clock::now();
    long check = 0;
    int n = 0;
    {
        std::unique_ptr<TSQLConnection> own;
        if (ownConnection)
            own = std::make_unique<TSQLConnection>(SqlEnvironment, 1, DatabaseName);
        TSQLStatement s(own ? own.get() : PlainConnection);
        s.ExecDirect((std::string("SELECT ID,NAME,QTY,PRICE FROM ") + table + " ORDER BY ID").c_str());
        if (!StartPlainRead(s, read))
            std::fprintf(stderr, "the driver does not read rows into bound buffers\n");
        while (s.Fetch() == 0) {
            for (int col = 0; col < 4; ++col) {
                s.GetText(col, text, TEMP_STRING_SIZE);
                if (col == 1 || col == 3)
                    check += std::strlen(text);
            }
            ++n;
        }
        s.CloseCursor();
    }
    double t = BenchSeconds(start);
    ReleaseTempString(&text);
    *rows = n;
    if (check == 0)
        std::fprintf(stderr, "nothing read\n");
    return t;
}

} // namespace

int main(int argc, char** argv) {
    StartBenchTimeLimit("reclist_bench", 1800);
    std::string connection = argc > 1 ? argv[1] : "DRIVER={SQLite3};Database=reclist_bench.db;";
    std::string dmd, error;
    if (!ModelTextToDmd(ModelText, "bench", &dmd, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::ofstream("reclist_bench.dmd", std::ios::binary) << dmd;
    if (!LoadDataModel(&DataModel, "reclist_bench.dmd")) {
        std::fprintf(stderr, "model not loaded\n");
        return 1;
    }
    TSQLEnvironment environment;
    TSQLConnection start(&environment);
    if (start.DriverConnect(connection.c_str(), 1) < 0) {
        std::fprintf(stderr, "connect: %s\n", start.GetErrorMessage());
        return 1;
    }
    SqlEnvironment = &environment;
    DatabaseName[0] = '\0';
    if (argc > 2)
        RecListCacheSize = std::atoi(argv[2]); // optional: another cache size
    AllocateRecListCache();
    std::printf("database: %s, cache %d rows\n", start.GetDbmsName().c_str(), RecListCacheSize);

    if (!Fill("BENCH_SMALL", 1000) || !Fill("BENCH_BIG", 100000))
        return 1;

    int rounds = argc > 3 ? std::atoi(argv[3]) : BenchDefaultRounds;
    if (rounds < 1)
        rounds = 1;
    TSQLConnection plain(SqlEnvironment, 1, DatabaseName);
    if (!plain.Succeeded()) {
        std::fprintf(stderr, "connect: %s\n", plain.GetErrorMessage());
        return 1;
    }
    PlainConnection = &plain;
    int listRows = 0, plainRows = 0;
    if (argc > 4) {
        const int alone = std::atoi(argv[4]);
        if (alone != 0 && alone != 1) {
            std::printf("no contender %d\n", alone);
            return 1;
        }
        std::vector<double> time = BestOfInterleavedRounds(
            rounds,
            {alone == 0
                 ? TBenchContender{"plain", [&] { return ReadAllPlain("BENCH_BIG", &plainRows); }}
                 : TBenchContender{"list", [&] { return ReadAllThroughList("BENCH_BIG", &listRows); }}});
        std::printf("%s alone: best of %d runs %.2f ms\n", alone == 0 ? "plain loop" : "record list", rounds,
                    time[0] * 1e3);
        return 0;
    }

    std::vector<double> first =
        BestOfInterleavedRounds(rounds, {{"plain", [] { return PlainOpenAndRead50("BENCH_BIG"); }},
                                         {"list", [] { return OpenAndRead50("BENCH_BIG"); }},
                                         {"list, small table", [] { return OpenAndRead50("BENCH_SMALL"); }}});
    PrintBenchRatio("open + first 50 rows of 100,000", "plain loop, bound block, one connection", first[0],
                    "record list", first[1], rounds);
    std::printf("  the list on 1,000 rows: %.2f ms (100,000 rows: %.2f times that)\n", first[2] * 1e3,
                first[1] / first[2]);

    size_t before = WorkingSetKb();
    size_t smallPeak = 0, bigPeak = 0;
    ReadAllThroughList("BENCH_SMALL", &listRows, &smallPeak);
    ReadAllThroughList("BENCH_BIG", &listRows, &bigPeak);
    TRoundTimes allTimes;
    std::vector<double> all = BestOfInterleavedRounds(
        rounds,
        {{"plain", [&] { return ReadAllPlain("BENCH_BIG", &plainRows); }},
         {"list", [&] { return ReadAllThroughList("BENCH_BIG", &listRows); }},
         {"plain, value by value",
          [&] { return ReadAllPlain("BENCH_BIG", &plainRows, TPlainRead::ValueByValue); }},
         {"plain, texts as UTF-16",
          [&] { return ReadAllPlain("BENCH_BIG", &plainRows, TPlainRead::BlocksTextAsUtf16); }},
         {"plain, a connection of its own",
          [&] { return ReadAllPlain("BENCH_BIG", &plainRows, TPlainRead::Blocks, true); }}},
        &allTimes);
    PrintBenchRatio(("all " + std::to_string(listRows) + " rows").c_str(),
                    "plain loop, bound blocks, one connection", all[0], "record list", all[1], rounds);
    std::printf("  the median of the rounds' own ratios: %.2f\n", MedianRoundRatio(allTimes, 1));
    std::printf("  the plain loop reading value by value (%.2f ms): %.2f of the baseline\n", all[2] * 1e3,
                all[2] / all[0]);
    std::printf("  the plain loop with texts bound as UTF-16 (%.2f ms): %.2f of the baseline\n", all[3] * 1e3,
                all[3] / all[0]);
    std::printf("  the plain loop connecting in the round, as a list on SQLite does (%.2f ms): %.2f of the "
                "baseline\n",
                all[4] * 1e3, all[4] / all[0]);
    if (plainRows != listRows)
        std::printf("row counts differ: %d / %d\n", plainRows, listRows);
    std::printf(
        "process memory: before %zu KB, peak reading 1,000 rows %zu KB, peak reading 100,000 rows %zu KB\n",
        before, smallPeak, bigPeak);
    PlainConnection = nullptr;
    ReleaseGlobalBuffers();
    SqlEnvironment = nullptr;
    return 0;
}
