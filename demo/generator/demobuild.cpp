/*
 * Reads the table layouts from the two creation scripts, runs those scripts if asked, and then
 * lets TDemoPlant fill the tables. The layouts come first, so a script that cannot be read ends
 * the build before any statement has run. The steps report through the caller's TDemoBuild: a
 * failure leaves its message in error, and the row counts, total and time are set once the
 * generator has run, even when it failed.
 */
#include "demobuild.h"

#include <chrono>

#include "foundationglobals.h"
#include "sqlconnection.h"
#include "sqlscript.h"

namespace {

// An empty folder gives the bare name, "data" gives "data/korvel.sql", and a folder already ending
// in either kind of slash gets no second one.
std::string Join(const std::string& folder, const char* name) {
    if (folder.empty())
        return name;
    char last = folder.back();
    return folder + (last == '/' || last == '\\' ? "" : "/") + name;
}

} // namespace

bool ReadDemoSchema(const std::string& scriptFolder, std::vector<TDemoTable>* tables, std::string* error) {
    return ReadCreationScript(Join(scriptFolder, "korvel.sql"), tables, error) &&
           ReadCreationScript(Join(scriptFolder, "utables.sql"), tables, error);
}

bool BuildDemoDatabase(TDemoBuild* build) {
    auto start = std::chrono::steady_clock::now();
    std::vector<TDemoTable> tables;
    if (!ReadDemoSchema(build->scriptFolder, &tables, &build->error))
        return false;
    for (const char* script : {"korvel", "utables"}) {
        if (!build->runScripts)
            break;
        std::string sql = Join(build->scriptFolder, (std::string(script) + ".sql").c_str());
        std::string log = Join(build->logFolder, (std::string(script) + ".log").c_str());
        int failed = RunSqlScriptWith(nullptr, sql.c_str(), log.c_str());
        if (failed != 0) {
            build->error =
                sql + (failed < 0 ? ": cannot be opened"
                                  : ": " + std::to_string(failed) + " statements failed, see " + log);
            return false;
        }
    }
    TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
    if (connection.SetupFailed()) {
        build->error = connection.GetErrorMessage();
        return false;
    }
    TDemoPlant plant(&connection, std::move(tables), build->options);
    bool ok = plant.Generate();
    build->rowCounts = plant.RowCounts();
    build->totalRows = plant.TotalRows();
    build->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok)
        build->error = plant.Error();
    return ok;
}
