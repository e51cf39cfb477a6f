// The fields of a table dump's lines (".dmp"): TAB-separated values, escaped in a dump that says so on its
// first line, quoted by hand in older or hand-made files.  The dump writes them and the load reads them
// back here, so a value read is the value written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// A dump names its table on its first line; a dump of this kind adds this after a TAB: its values are
// escaped, so each comes back byte for byte.  A file without it (a dump made before, or one made by hand)
// is read as such files always were.
constexpr char DUMP_ESCAPED_MARK[] = "ESCAPED";

// The TAB-separated fields of a line, as copies.
std::vector<std::string> SplitTabs(const std::string& line);

// A value as an escaped dump carries it: NULL as \N; a backslash, TAB, LF, CR and NUL of a text as \\, \t,
// \n, \r and \0, so that a row stays one line the load reads (it refuses a line holding a NUL byte) and an
// empty text, a NULL and quotes come back as they were.  A dump written before \0 holds no "\0" that
// reads otherwise now: it wrote every backslash of a value as \\.  (The load then skips a value holding a
// NUL with its line: the drivers would not store it whole.)  Escapes the line from `at` to its end.
void EscapeTail(std::string& line, size_t at);

// The same escape for the bytes of one value, written at `out`, which has room for 2 * n bytes; returns
// the end of what was written, or null when a byte is beyond ASCII (its meaning then depends on who
// encoded it, and the caller reads the value another way).
char* EscapeAsciiValue(char* out, const char* bytes, size_t n);

// The value of an escaped field into `out`; false for NULL.
bool UnescapeField(std::string_view field, std::string& out);

// A pair of surrounding double quotes comes off a field of a file that is not escaped, as hand-made files
// carry them.  A lone quote at one end is data (a dumped text such as 12" pipe) and stays.
void StripFieldQuotes(std::string& v);
std::string_view StripFieldQuotes(std::string_view v);

// The TAB-separated fields of a line, as views into it.
void SplitFields(const std::string& line, std::vector<std::string_view>& fields);

} // namespace korvel

using namespace korvel;
