// demodata: creates the demo plant's tables in an empty database and fills them with the generated data
// set, on SQLite and PostgreSQL alike.
//
//   demodata [--scale N] [--seed N] [--today yyyy-mm-dd] [--scripts FOLDER] [--logs FOLDER] [--data-only]
//            "<ODBC connection string>"
//
// --today: the plant's last day; without it the history ends today.
// --data-only: the tables are there already (korvel's start-up made them from the same scripts); the
// scripts are only read for the table layouts.
//
// Prints the rows written per table, the total and the time taken.  Exit code 0 on success, 1 when the
// connection, a script statement or a row failed (the message says which).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundationglobals.h"
#include "demobuild.h"
#include "sqlconnection.h"

int main(int argc, char** argv) {
    TDemoBuild build;
    build.scriptFolder = ".";
    build.logFolder = ".";
    std::string connection;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--scale" && more)
            build.options.scale = std::atoi(argv[++i]);
        else if (a == "--seed" && more)
            build.options.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--today" && more)
            build.options.lastDate = argv[++i];
        else if (a == "--scripts" && more)
            build.scriptFolder = argv[++i];
        else if (a == "--logs" && more)
            build.logFolder = argv[++i];
        else if (a == "--data-only")
            build.runScripts = false;
        else if (a.rfind("--", 0) != 0 && connection.empty())
            connection = a;
        else {
            std::fprintf(stderr,
                         "usage: demodata [--scale N] [--seed N] [--today yyyy-mm-dd] [--scripts FOLDER] "
                         "[--logs FOLDER] [--data-only] \"<ODBC connection string>\"\n");
            return 2;
        }
    }
    if (connection.empty() || build.options.scale < 1) {
        std::fprintf(stderr, "demodata: a connection string and a scale of at least 1 are needed\n");
        return 2;
    }
    TSQLEnvironment environment;
    TSQLConnection start(&environment);
    if (start.DriverConnect(connection.c_str(), 1) < 0) {
        std::fprintf(stderr, "demodata: cannot connect: %s\n", start.GetErrorMessage());
        return 1;
    }
    SqlEnvironment = &environment;
    DatabaseName[0] = '\0';
    bool ok = BuildDemoDatabase(&build);
    SqlEnvironment = nullptr;
    for (const auto& [table, rows] : build.rowCounts)
        std::printf("%-28s %9ld\n", table.c_str(), rows);
    std::printf("%-28s %9ld rows in %.1f s on %s\n", "total", build.totalRows, build.seconds,
                start.GetDbmsName().c_str());
    if (!ok) {
        std::fprintf(stderr, "demodata: %s\n", build.error.c_str());
        return 1;
    }
    return 0;
}
