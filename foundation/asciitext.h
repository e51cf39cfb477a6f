// Letter case and blanks, by ASCII alone.  The names the program compares without regard to case (model
// names, SQL columns, options, keywords, picture tokens, file names of its own) are ASCII; folding only A
// to Z keeps the result independent of the C library's locale and of the code page, so a CP-1252 letter
// never matches another one, and gives one order for sorting: the one _stricmp gives, letters folded to
// lower case (so "_" sorts before the letters).
#pragma once

#include <cstddef>
#include <string_view>

namespace korvel {

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Negative, 0 or positive as _stricmp gives them.  A null text counts as the empty text.
int CompareNoCase(const char* a, const char* b);
// Whether the texts are equal without regard to case; false when either is null.
bool SameNoCase(const char* a, const char* b);
bool SameNoCase(std::string_view a, std::string_view b);
// Whether the first n characters are equal without regard to case (as strncasecmp gives 0): a text that
// ends before n characters must end at the same place in the other.
bool SameNoCase(const char* a, const char* b, size_t n);
// Whether `text` begins with `prefix`, without regard to case.
bool StartsWithNoCase(const char* text, const char* prefix);

// `text` without the characters of `blanks` at either end (TrimStart, TrimEnd: at one end).
std::string_view Trim(std::string_view text, std::string_view blanks = " \t");
std::string_view TrimStart(std::string_view text, std::string_view blanks = " \t");
std::string_view TrimEnd(std::string_view text, std::string_view blanks = " \t");

} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
