// The SQL the program writes is Microsoft SQL Server's.  This is the one place that knows other database
// systems: a connection learns its system when it connects, and every statement text passes through
// TranslateSql before it reaches the driver.  SQL Server text goes through unchanged.
#pragma once

#include <cstddef>
#include <string>

enum class TSqlDialect { SqlServer, Sqlite, Postgres };

namespace korvel {
// The dialect of a DBMS by the name the driver reports for SQL_DBMS_NAME; unknown systems are taken as
// SQL Server (their SQL is sent as written).
TSqlDialect SqlDialectFromDbmsName(const char* dbmsName);
const char* SqlDialectName(TSqlDialect dialect);

// Rewrites one statement for the dialect into `out`.  Returns false when the statement has nothing to do
// on that system (a USE or CREATE DATABASE on SQLite, whose database is the connection's file): the
// caller then treats it as done without sending anything.
bool TranslateSql(TSqlDialect dialect, const char* sql, size_t length, std::string* out);
inline bool TranslateSql(TSqlDialect dialect, const std::string& sql, std::string* out) {
    return TranslateSql(dialect, sql.data(), sql.size(), out);
}
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
