// Internal to the SQL layer: the ODBC headers and the wide-text helpers its sources share.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <string>

#include "readahead.h"
#include "sqlencoding.h"

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters are UTF-16 units");

namespace korvel {
inline SQLWCHAR* SqlW(std::u16string& s) {
    return reinterpret_cast<SQLWCHAR*>(s.data());
}
inline SQLWCHAR* SqlW(char16_t* s) {
    return reinterpret_cast<SQLWCHAR*>(s);
}
inline SQLHANDLE SqlH(void* h) {
    return static_cast<SQLHANDLE>(h);
}

// The one place every ODBC call of the layer goes through (the fault seam of sqlfault.h).  A call that does
// work may be made to fail by a test; one on the way out (freeing a handle, closing a cursor,
// disconnecting, rolling back in a destructor, reading diagnostics) always reaches the driver.  Every call
// first waits for a statement's fetch ahead in flight (readahead.h), so no two reach the driver at once.
enum class TSqlCallRole { Work, Cleanup };
bool SqlFaultDue(const char* call);
// For the diagnostic read after a call the seam failed: its SQLSTATE (6 characters with the terminator)
// and message; false when the last call was not failed by the seam.
bool TakeInjectedDiagnostic(char* sqlState, const char** message);
template <class F> SQLRETURN SqlCall(TSqlCallRole role, const char* text, F&& call) {
    SettleReadAhead();
    if (role == TSqlCallRole::Work && SqlFaultDue(text))
        return SQL_ERROR;
    return call();
}
} // namespace korvel

// ODBC calls as written at the call site: SQL_CALL(SQLExecute(h)), SQL_CLEANUP(SQLFreeHandle(...)).
#define SQL_CALL(call)                                                                                       \
    ::korvel::SqlCall(::korvel::TSqlCallRole::Work, #call, [&]() -> SQLRETURN { return call; })
#define SQL_CLEANUP(call)                                                                                    \
    ::korvel::SqlCall(::korvel::TSqlCallRole::Cleanup, #call, [&]() -> SQLRETURN { return call; })

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
