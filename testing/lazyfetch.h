// The connection settings under which the two drivers fetch a query's rows as they are asked for, instead
// of reading the whole result when it executes (foundation/sqllazyfetch.h).  The program adds them to the
// string it reconnects with; a test that connects a connection of its own with a test database's string
// gets them from here at once.
#pragma once

#include <string>

// The connection string with the lazy-fetch settings of its driver added: "StepAPI=1;JournalMode=WAL;" for
// the SQLite driver, "UseDeclareFetch=1;Fetch=100;" for psqlODBC; any other string unchanged.  Settings the
// string names itself are left as they are.
std::string WithLazyFetch(const std::string& connection);
