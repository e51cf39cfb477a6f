// Letter case and blanks, by ASCII alone.  The names the program compares without regard to case (model
// names, SQL columns, options, keywords, picture tokens, file names of its own) are ASCII; folding only A
// to Z keeps the result independent of the C library's locale and of the code page, so a CP-1252 letter
// never matches another one, and gives one order for sorting: the one _stricmp gives, letters folded to
// lower case (so "_" sorts before the letters).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Whether the `n` bytes are all ASCII (below 0x80); *beforeNul gets the count of bytes before the first
// NUL among them (n when there is none).  A word of 8 (or 4) bytes at a time, the last word overlapping
// the one before it, so that the short values of a row cost a few loads each: a record list looks at
// every value of every row so, and a byte loop cost it more than the rest of its reading of the value.
inline bool AsciiBytes(const char* bytes, size_t n, size_t* beforeNul) {
    uint64_t high = 0, zero = 0;
    // A word's bytes of 0 set the high bit of their place in `zero` (the borrow of a byte above a zero
    // byte can set a high bit only where a zero byte lies below, so `zero` is nonzero exactly when one is
    // there); its bytes beyond ASCII set theirs in `high`.
    const auto word8 = [&](size_t at) {
        uint64_t w;
        std::memcpy(&w, bytes + at, 8);
        high |= w;
        zero |= (w - 0x0101010101010101ull) & ~w;
    };
    const auto word4 = [&](size_t at) {
        uint32_t w;
        std::memcpy(&w, bytes + at, 4);
        high |= w;
        zero |= (w - 0x01010101u) & ~w;
    };
    if (n >= 8) {
        size_t i = 0;
        for (; i + 8 <= n; i += 8)
            word8(i);
        if (i < n)
            word8(n - 8);
    } else if (n >= 4) {
        word4(0);
        word4(n - 4);
    } else {
        for (size_t i = 0; i < n; ++i) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            high |= b;
            zero |= b ? 0 : 0x80;
        }
    }
    *beforeNul = n;
    if (zero & 0x8080808080808080ull) // rare: where the first NUL lies
        for (size_t i = 0; i < n; ++i)
            if (!bytes[i]) {
                *beforeNul = i;
                break;
            }
    return (high & 0x8080808080808080ull) == 0;
}

} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
