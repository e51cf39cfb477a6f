// Internal to the SQL layer: the ODBC headers and the wide-text helpers its sources share.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <string>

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
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
