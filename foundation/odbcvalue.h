// Values written into ODBC connection strings.  A value that holds ";", "{" or "}" (or begins or ends
// with a blank) is written in braces ("{...}", a "}" inside doubled), so that such a password, user or
// server name stays one value and can never add a keyword of its own; other values are written as they
// are, since not every driver reads braces (the SQLite driver takes "{" as part of its file name).
#pragma once

#include <string>

namespace korvel {

std::string OdbcValue(const char* value);

} // namespace korvel

using namespace korvel;
