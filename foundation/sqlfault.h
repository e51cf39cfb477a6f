// A fault seam for tests of everything built on the SQL layer.  Every ODBC call of the layer goes through
// one place (SqlCall in sqlodbc.h); there a test can make one call fail as a driver would, to check that an
// operation which meets a database failure at any step reports it and leaves no row half changed.  A loop
// arms N = 1, 2, ... until the operation runs without reaching the armed call.
#pragma once

namespace korvel {

// The `nth` ODBC call from now that does work (1 = the next) returns SQL_ERROR without reaching the
// driver, and the diagnostic read right after it gives `sqlState` (5 characters) and the message
// "Injected fault".  Only that one call fails: the rollback and the clean-up after it run as usual.  Calls
// that only free handles, close cursors, disconnect or read diagnostics run on every way out of a failure:
// they are neither counted nor failed.
void SqlFaultArm(long nth, const char* sqlState);
// Stops counting; no call fails.  Also clears what SqlFaultFired reports.
void SqlFaultDisarm();
// Whether the armed call was reached (and failed).
bool SqlFaultFired();
// The failed call as written in the SQL layer ("SQLExecute(SqlH(Handle))"), or "" before it failed.
const char* SqlFaultCall();
// The calls that did work since SqlFaultArm.
long SqlFaultCalls();

} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
