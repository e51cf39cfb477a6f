// Builds the demo plant's database: the creation scripts korvel.sql and utables.sql, run by the
// program's own script runner (and so through the SQL layer's dialect), then the generated data set.
// The SQL layer must be set up as the program sets it up (SqlEnvironment connected, DatabaseName).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "demoplant.h"

struct TDemoBuild {
    std::string scriptFolder; // where korvel.sql and utables.sql are
    std::string logFolder;    // where korvel.log and utables.log go
    TDemoOptions options;
    // False when the tables are there already, made from the same scripts (korvel's start-up creates a
    // missing database from them): only the data set is written.
    bool runScripts = true;
    // Filled in:
    std::vector<std::pair<std::string, long>> rowCounts;
    long totalRows = 0;
    double seconds = 0; // scripts and data
    std::string error;
};

// True when both scripts ran without a failed statement and the data set was written.
bool BuildDemoDatabase(TDemoBuild* build);

// The tables of both scripts, in script order.
bool ReadDemoSchema(const std::string& scriptFolder, std::vector<TDemoTable>* tables, std::string* error);
