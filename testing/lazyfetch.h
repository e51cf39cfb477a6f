// The connection settings under which the two drivers fetch a query's rows as they are asked for, instead
// of reading the whole result when it executes (see "Connection settings" in README.md for what they cost).
// The tests and the benchmarks connect with them, as the demo plant does through its data source.
#pragma once

#include <string>

// The connection string with the lazy-fetch settings of its driver added: "StepAPI=1;JournalMode=WAL;" for
// the SQLite driver, "UseDeclareFetch=1;Fetch=100;" for psqlODBC; any other string unchanged.  Settings the
// string names itself are left as they are.
std::string WithLazyFetch(const std::string& connection);
