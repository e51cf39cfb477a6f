// Builds the demo plant's database at a scale (default 100, about 1.2 million rows) through the data
// generator's bulk path (prepared INSERTs, a commit every 5000 rows) and prints the rows, the time and the
// rows per second; as the baseline, the same generator at scale 1 committing after every row, as a loader
// writing row by row would.  Prints the ratio of the two rates.  Run with `./korvel bench demo_build_bench`
// (SQLite and PostgreSQL), or by hand under wine with the test run's ODBC configuration:
//   ODBCSYSINI=build/odbc wine build/x86_64/bench/demo_build_bench.exe "<connection string>" [scale]
// A SQLite connection string names a file that is replaced; on PostgreSQL each build gets a schema of its
// own.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_time_limit.h"
#include "demobuild.h"
#include "foundationglobals.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

namespace {

// A connection string for a fresh, empty database: a new file on SQLite, a new schema on PostgreSQL.
std::string FreshDatabase(const std::string& base, const char* name) {
    if (base.find("SQLite") != std::string::npos) {
        size_t at = base.find("Database=");
        size_t end = base.find(';', at);
        std::string file = base.substr(at + 9, end == std::string::npos ? end : end - at - 9) + "." + name;
        std::remove(file.c_str());
        return "DRIVER={SQLite3};Database=" + file + ";";
    }
    TSQLEnvironment environment;
    TSQLConnection admin(&environment);
    if (admin.DriverConnect(base.c_str(), 1) >= 0) {
        TSQLStatement s(&admin);
        s.ExecDirect((std::string("DROP SCHEMA IF EXISTS ") + name + " CASCADE").c_str());
        s.ExecDirect((std::string("CREATE SCHEMA ") + name).c_str());
    }
    return base + (base.empty() || base.back() == ';' ? "" : ";") + "ConnSettings=SET search_path TO " +
           name + ";";
}

// Builds the plant; false with the reason printed.
bool Build(const std::string& connection, int scale, int commitEvery, TDemoBuild* build) {
    TSQLEnvironment environment;
    TSQLConnection start(&environment);
    if (start.DriverConnect(connection.c_str(), 1) < 0) {
        std::printf("cannot connect: %s\n", start.GetErrorMessage());
        return false;
    }
    SqlEnvironment = &environment;
    DatabaseName[0] = '\0';
    build->scriptFolder = KORVEL_DEMO_DIR;
    build->logFolder = ".";
    build->options.scale = scale;
    build->options.commitEvery = commitEvery;
    bool ok = BuildDemoDatabase(build);
    SqlEnvironment = nullptr;
    if (!ok)
        std::printf("build failed: %s\n", build->error.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    StartBenchTimeLimit("demo_build_bench", 3600);
    std::string base = argc > 1 ? argv[1] : "DRIVER={SQLite3};Database=demo_build_bench.db;";
    int scale = argc > 2 ? std::atoi(argv[2]) : 100;
    TDemoBuild bulk, baseline;
    if (!Build(FreshDatabase(base, "demo_bench_bulk"), scale, 5000, &bulk) ||
        !Build(FreshDatabase(base, "demo_bench_rowwise"), 1, 1, &baseline))
        return 1;
    double bulkRate = bulk.totalRows / bulk.seconds, baseRate = baseline.totalRows / baseline.seconds;
    std::printf("demo plant, scale %d, bulk path:  %ld rows in %.1f s, %.0f rows/s (scripts included)\n",
                scale, bulk.totalRows, bulk.seconds, bulkRate);
    std::printf("baseline, scale 1, commit per row: %ld rows in %.1f s, %.0f rows/s\n", baseline.totalRows,
                baseline.seconds, baseRate);
    std::printf("ratio (bulk / baseline rows per second): %.1f\n", bulkRate / baseRate);
    return 0;
}
