// WAITFOR DELAY, the SQL Server statement that waits: PostgreSQL is sent pg_sleep for it (the dialect),
// and SQLite, which has no wait of its own, is sent nothing while the statement layer waits instead.
#pragma once

#include <cstddef>

namespace korvel {
// The milliseconds a "WAITFOR DELAY 'hh:mm:ss[.fff]'" statement waits, or -1 for any other text.
long WaitForDelayMilliseconds(const char* sql, size_t length);

// How a WAITFOR DELAY is waited out on a database other than SQL Server.  By default PostgreSQL waits on
// the server and the layer waits itself for SQLite; a function set here waits instead on both (tests
// shorten the wait so).  Returns the previous function (null: the default).
using SqlWaitFn = void (*)(long milliseconds);
SqlWaitFn SetSqlWait(SqlWaitFn wait);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
