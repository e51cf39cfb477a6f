// A fresh database for a benchmark that builds the demo plant: a new SQLite file beside the one the
// command line names, or a PostgreSQL schema of its own in the database it names, so that the plant's
// tables never meet those of an earlier run or of another benchmark.
#pragma once

#include <cstdio>
#include <string>

#include "lazyfetch.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

// The connection string of the fresh database (with the lazy-fetch settings the program uses), or "" after
// printing why it could not be made.
inline std::string FreshBenchDatabase(TSQLEnvironment* environment, const std::string& base,
                                      const char* schema) {
    std::string connection;
    if (base.find("SQLite") != std::string::npos) {
        size_t at = base.find("Database=");
        size_t end = base.find(';', at);
        std::string file = base.substr(at + 9, end == std::string::npos ? end : end - at - 9) + "." + schema;
        std::remove(file.c_str());
        std::remove((file + "-wal").c_str());
        std::remove((file + "-shm").c_str());
        connection = "DRIVER={SQLite3};Database=" + file + ";";
    } else {
        TSQLConnection admin(environment);
        if (admin.DriverConnect(base.c_str(), 1) < 0) {
            std::printf("cannot connect: %s\n", admin.GetErrorMessage());
            return std::string();
        }
        TSQLStatement s(&admin);
        s.ExecDirect((std::string("DROP SCHEMA IF EXISTS ") + schema + " CASCADE").c_str());
        s.ExecDirect((std::string("CREATE SCHEMA ") + schema).c_str());
        connection =
            base + (base.back() == ';' ? "" : ";") + "ConnSettings=SET search_path TO " + schema + ";";
    }
    return WithLazyFetch(connection);
}
