// Record lists at scale.  Prints, for tables of 1,000 and 100,000 rows:
//   - opening a list over the whole table and reading its first 50 rows (should not grow with the table);
//   - reading every row through the list against a plain TSQLStatement loop reading the same columns as
//     texts and closing its cursor at the end, as the list does (the list's overhead: a record per row,
//     the row store and the shared cache); best of three runs of each, taken in turns;
//   - the process's memory while the list reads every row (bounded by the cache, not by the row count).
// Run by hand, for example under wine with the test run's ODBC configuration:
//   ODBCSYSINI=build/odbc wine build/x86_64/bench/reclist_bench.exe ["<connection string>" [cache size]]
// Without an argument it uses a SQLite file in the current folder.
// The SQLite driver reads a whole result at execute unless its lazy fetch is on, so by default the first
// 50 rows cost as much as the table, through the list and the plain statement alike; measure the list's
// own behaviour with "DRIVER={SQLite3};Database=reclist_bench.db;StepAPI=1;JournalMode=WAL;" (the
// PostgreSQL driver's counterpart is "UseDeclareFetch=1;Fetch=100;").  Lazy fetch is not the default
// anywhere: without WAL a list's open cursor would lock out every other connection's writes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#endif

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

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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
    Run(&c, std::string("DROP TABLE ") + table);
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

// Opens a list over the table and reads its first 50 rows; best of `runs`.
double OpenAndRead50(const char* entity, int runs) {
    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        auto start = Clock::now();
        TDBRecList list(entity);
        list.SelectWhere("ORDER BY ID", "", nullptr);
        long check = 0;
        for (int i = 0; i < 50; ++i)
            if (TDBRecord* row = list.GetRow(i))
                check += std::strlen(row->GetValue(1));
        double t = Seconds(start);
        if (check == 0)
            std::fprintf(stderr, "no rows read\n");
        if (t < best)
            best = t;
    }
    return best;
}

// The same with a plain statement: what the driver itself costs before the first rows.
double PlainOpenAndRead50(const char* table, int runs) {
    double best = 1e9;
    char* text = nullptr;
    TakeTempString(&text);
    for (int r = 0; r < runs; ++r) {
        auto start = Clock::now();
        TSQLConnection c(SqlEnvironment, 1, DatabaseName);
        TSQLStatement s(&c);
        s.ExecDirect((std::string("SELECT ID,NAME,QTY,PRICE FROM ") + table + " ORDER BY ID").c_str());
        for (int i = 0; i < 50 && s.Fetch() == 0; ++i)
            for (int col = 0; col < 4; ++col)
                s.GetText(col, text, TEMP_STRING_SIZE);
        double t = Seconds(start);
        if (t < best)
            best = t;
    }
    ReleaseTempString(&text);
    return best;
}

double ReadAllThroughList(const char* entity, int* rows, size_t* peakKb) {
    auto start = Clock::now();
    TDBRecList list(entity);
    list.SelectWhere("ORDER BY ID", "", nullptr);
    long check = 0;
    *peakKb = 0;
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
    double t = Seconds(start);
    if (check == 0)
        std::fprintf(stderr, "nothing read\n");
    return t;
}

// `closing` gets the time the cursor's close took (the driver lets go of the result there).
double ReadAllPlain(const char* table, int* rows, double* closing) {
    auto start = Clock::now();
    TSQLConnection c(SqlEnvironment, 1, DatabaseName);
    TSQLStatement s(&c);
    s.ExecDirect((std::string("SELECT ID,NAME,QTY,PRICE FROM ") + table + " ORDER BY ID").c_str());
    char* text = nullptr;
    TakeTempString(&text);
    long check = 0;
    int n = 0;
    while (s.Fetch() == 0) {
        for (int col = 0; col < 4; ++col) {
            s.GetText(col, text, TEMP_STRING_SIZE);
            if (col == 1 || col == 3)
                check += std::strlen(text);
        }
        ++n;
    }
    auto closeStart = Clock::now();
    s.CloseCursor();
    *closing = Seconds(closeStart);
    ReleaseTempString(&text);
    *rows = n;
    if (check == 0)
        std::fprintf(stderr, "nothing read\n");
    return Seconds(start);
}

} // namespace

int main(int argc, char** argv) {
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
    CreateRecListCache();
    std::printf("database: %s, cache %d rows\n", start.GetDbmsName().c_str(), RecListCacheSize);

    if (!Fill("BENCH_SMALL", 1000) || !Fill("BENCH_BIG", 100000))
        return 1;

    double small50 = OpenAndRead50("BENCH_SMALL", 5), big50 = OpenAndRead50("BENCH_BIG", 5);
    std::printf("open + first 50 rows:   1,000 rows %.2f ms   100,000 rows %.2f ms   ratio %.2f\n",
                small50 * 1e3, big50 * 1e3, big50 / small50);
    double plainSmall50 = PlainOpenAndRead50("BENCH_SMALL", 5),
           plainBig50 = PlainOpenAndRead50("BENCH_BIG", 5);
    std::printf("  the same, plain statement:   %.2f ms   %.2f ms   ratio %.2f\n", plainSmall50 * 1e3,
                plainBig50 * 1e3, plainBig50 / plainSmall50);

    size_t before = WorkingSetKb();
    int listRows = 0, plainRows = 0;
    size_t smallPeak = 0, bigPeak = 0;
    ReadAllThroughList("BENCH_SMALL", &listRows, &smallPeak);
    double plain = 1e9, list = 1e9, closing = 0;
    for (int run = 0; run < 3; ++run) {
        double c = 0;
        double p = ReadAllPlain("BENCH_BIG", &plainRows, &c);
        if (p < plain)
            closing = c;
        size_t peak = 0;
        double l = ReadAllThroughList("BENCH_BIG", &listRows, &peak);
        plain = p < plain ? p : plain;
        list = l < list ? l : list;
        bigPeak = peak > bigPeak ? peak : bigPeak;
    }
    std::printf("all %d rows:   plain statement loop %.3f s   record list %.3f s   ratio %.2f\n", listRows,
                plain, list, list / plain);
    std::printf("  the plain loop's cursor close took %.3f s of it (without: ratio %.2f)\n", closing,
                list / (plain - closing));
    if (plainRows != listRows)
        std::printf("row counts differ: %d / %d\n", plainRows, listRows);
    std::printf(
        "process memory: before %zu KB, peak reading 1,000 rows %zu KB, peak reading 100,000 rows %zu KB\n",
        before, smallPeak, bigPeak);
    FreeRecListCache();
    SqlEnvironment = nullptr;
    return 0;
}
