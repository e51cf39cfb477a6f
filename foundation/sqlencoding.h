// Text exchanged with ODBC drivers.  The program's texts are single-byte ANSI (Windows-1252); drivers get
// and give UTF-16 through the W entry points and SQL_C_WCHAR, so that a driver manager or driver that
// expects another narrow encoding (UTF-8 under wine) never sees an ANSI byte.
#pragma once

#include <cstddef>
#include <string>

namespace korvel {
// Replaces `out` with the UTF-16 form of `length` bytes of ANSI text.
void AnsiToSqlWide(const char* text, size_t length, std::u16string* out);
inline void AnsiToSqlWide(const std::string& text, std::u16string* out) {
    AnsiToSqlWide(text.data(), text.size(), out);
}
// Replaces `out` with the ANSI form of `length` UTF-16 units; characters ANSI lacks become '?'.
void SqlWideToAnsi(const char16_t* text, size_t length, std::string* out);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
