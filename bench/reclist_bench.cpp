// Record lists at scale, against a plain TSQLStatement loop reading the same columns as texts and closing
// its cursor at the end, as the list does (the list's overhead: a record per row, the row store and the
// shared cache), for tables of 1,000 and 100,000 rows:
//   - opening a list over the whole table and reading its first 50 rows (should not grow with the table);
//   - reading every row (and, as a breakdown, the plain loop reading its rows from bound buffers as the
//     list does: the list's own work beyond the driver's fastest read);
//   - the process's memory while the list reads every row (bounded by the cache, not by the row count).
// Each figure is the best of interleaved rounds (bench_rounds.h).  Run with `./korvel bench reclist_bench`
// (SQLite and PostgreSQL), or by hand under wine with the test run's ODBC configuration:
//   ODBCSYSINI=build/odbc wine build/x86_64/bench/reclist_bench.exe ["<connection string>" [cache size [rounds]]]
// Without an argument it uses a SQLite file in the current folder.
// The program connects with the drivers' lazy fetch (testing/lazyfetch.h), as the demo plant's data source
// and the entity form's benchmark do: without it both drivers read a query's whole result at execute, so
// the first 50 rows would cost as much as the table, through the list and the plain statement alike (the
// list itself fetches one row ahead).  A connection string that names the setting keeps it: give
// "StepAPI=0;" (SQLite) or "UseDeclareFetch=0;" (PostgreSQL) to measure the drivers' eager reading.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#endif

#include "bench_rounds.h"
#include "modelglobals.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "dmdfile.h"
#include "heapstr.h"
#include "lazyfetch.h"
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

// The same with a plain statement: what the driver itself costs before the first rows.
double PlainOpenAndRead50(const char* table) {
    char* text = nullptr;
    TakeTempString(&text);
    auto start = Clock::now();
    {
        TSQLConnection c(SqlEnvironment, 1, DatabaseName);
        TSQLStatement s(&c);
        s.ExecDirect((std::string("SELECT ID,NAME,QTY,PRICE FROM ") + table + " ORDER BY ID").c_str());
        for (int i = 0; i < 50 && s.Fetch() == 0; ++i)
            for (int col = 0; col < 4; ++col)
                s.GetText(col, text, TEMP_STRING_SIZE);
    }
    double t = BenchSeconds(start);
    ReleaseTempString(&text);
    return t;
}

double ReadAllThroughList(const char* entity, int* rows, size_t* peakKb) {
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
        if (i % 10000 == 0) {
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

// The plain loop; `bound` has it read each row from bound buffers, as the list does: the fastest the
// driver reads a row, against which the list's own work shows alone.
double ReadAllPlain(const char* table, int* rows, bool bound = false) {
    char* text = nullptr;
    TakeTempString(&text);
    auto start = Clock::now();
    long check = 0;
    int n = 0;
    {
        TSQLConnection c(SqlEnvironment, 1, DatabaseName);
        TSQLStatement s(&c);
        s.ExecDirect((std::string("SELECT ID,NAME,QTY,PRICE FROM ") + table + " ORDER BY ID").c_str());
        if (bound && s.ReadRowsInBlocks(1) != 1)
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
    std::string connection =
        WithLazyFetch(argc > 1 ? argv[1] : "DRIVER={SQLite3};Database=reclist_bench.db;");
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

    std::vector<double> first = BestOfInterleavedRounds(
        rounds, {{"plain", [] { return PlainOpenAndRead50("BENCH_BIG"); }},
                 {"list", [] { return OpenAndRead50("BENCH_BIG"); }},
                 {"list, small table", [] { return OpenAndRead50("BENCH_SMALL"); }}});
    PrintBenchRatio("open + first 50 rows of 100,000", "plain statement loop", first[0], "record list", first[1],
                    rounds);
    std::printf("  the list on 1,000 rows: %.2f ms (100,000 rows: %.2f times that)\n", first[2] * 1e3,
                first[1] / first[2]);

    size_t before = WorkingSetKb();
    int listRows = 0, plainRows = 0;
    size_t smallPeak = 0, bigPeak = 0;
    ReadAllThroughList("BENCH_SMALL", &listRows, &smallPeak);
    std::vector<double> all = BestOfInterleavedRounds(
        rounds, {{"plain", [&] { return ReadAllPlain("BENCH_BIG", &plainRows); }},
                 {"list", [&] { return ReadAllThroughList("BENCH_BIG", &listRows, &bigPeak); }},
                 {"plain, bound", [&] { return ReadAllPlain("BENCH_BIG", &plainRows, true); }}});
    PrintBenchRatio(("all " + std::to_string(listRows) + " rows").c_str(), "plain statement loop", all[0],
                    "record list", all[1], rounds);
    // The list reads its rows from bound buffers; the same read in the plain loop leaves the list's own work.
    std::printf(
        "  the plain loop reading its rows from bound buffers (%.2f ms): %.2f of the baseline; the list is "
        "%.2f of it\n",
        all[2] * 1e3, all[2] / all[0], all[1] / all[2]);
    if (plainRows != listRows)
        std::printf("row counts differ: %d / %d\n", plainRows, listRows);
    std::printf(
        "process memory: before %zu KB, peak reading 1,000 rows %zu KB, peak reading 100,000 rows %zu KB\n",
        before, smallPeak, bigPeak);
    ReleaseGlobalBuffers();
    SqlEnvironment = nullptr;
    return 0;
}
