// The drivers' settings under which a query's rows are fetched as they are asked for, instead of the whole
// result being read when the query executes.  Without them a list over a large table, a form's Find and DUMP
// make the driver hold every row before the first is shown: the SQLite driver steps its cursor only with
// "StepAPI=1", psqlODBC declares a cursor and fetches from it only with "UseDeclareFetch=1".
//
// The program's own connections get them whatever the data source says (TSQLConnection::DriverConnect
// adds them to the connection string the environment keeps for every later connection), except a setting
// the given connection string or the data source names itself, which is the plant's choice.
#pragma once

#include <string>

namespace korvel {

// The driver a connection reached, as far as its fetching goes.
enum class TFetchDriver { Other, Sqlite, Postgres };

// The driver from its library's file name, as SQLGetInfo's SQL_DRIVER_NAME gives it ("libsqlite3odbc.so",
// "sqlite3odbc.dll", "psqlodbcw.so", "PSQLODBC35W.DLL"); Other for any other driver.
TFetchDriver FetchDriverFromFileName(const char* driverFile);

// 1 when the connection string has the keyword (case ignored, blanks around it ignored, values in braces
// skipped whole, so a password holding "StepAPI=" is no keyword).
bool ConnectionStringNames(const std::string& text, const char* keyword);

// The keyword's value (braces around it taken off), or "" when the string does not have the keyword.
std::string ConnectionStringValue(const std::string& text, const char* keyword);

// `text` with the keyword set to `value`: its first occurrence's value replaced, or "keyword=value;"
// appended.
std::string SetConnectionKeyword(const std::string& text, const char* keyword, const char* value);

// `completed` with the lazy-fetch settings of `driver` set ("StepAPI=1", "JournalMode=WAL" for SQLite;
// "UseDeclareFetch=1", "Fetch=100" for psqlODBC), except each one that `given` names or `sourceSets`
// says the data source sets (null: none); any other driver's string unchanged.
std::string AddLazyFetchSettings(const std::string& completed, TFetchDriver driver, const std::string& given,
                                 bool (*sourceSets)(const char* keyword) = nullptr);

} // namespace korvel

using namespace korvel;
