/*
 * Comparisons fold both sides one character at a time and trimming narrows a view, so nothing is
 * allocated and a trimmed result is valid only while the caller's characters are.
 */
#include "asciitext.h"

namespace korvel {

int CompareNoCase(const char* a, const char* b) {
    if (!a)
        a = "";
    if (!b)
        b = "";
    for (;; ++a, ++b) {
        // Unsigned, so bytes from 0x80 up sort after ASCII instead of as negatives.
        unsigned char ca = static_cast<unsigned char>(AsciiLower(*a));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(*b));
        // A shorter text stops at its NUL: "ab" against "abc" gives 0 - 99 = -99.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

bool SameNoCase(const char* a, const char* b) {
    return a && b && CompareNoCase(a, b) == 0;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

bool SameNoCase(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
        // The characters matched, so b ends here too; going on would read past both terminators.
        if (a[i] == '\0')
            return true;
    }
    return true;
}

bool StartsWithNoCase(const char* text, const char* prefix) {
    // A text shorter than the prefix fails at its own NUL; an empty prefix matches.
    for (; *prefix; ++text, ++prefix)
        if (AsciiLower(*text) != AsciiLower(*prefix))
            return false;
    return true;
}

std::string_view TrimStart(std::string_view text, std::string_view blanks) {
    size_t first = text.find_first_not_of(blanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimEnd(std::string_view text, std::string_view blanks) {
    size_t last = text.find_last_not_of(blanks);
    // Index to length: "ab " has last = 1 and keeps 2 characters.
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view Trim(std::string_view text, std::string_view blanks) {
    return TrimEnd(TrimStart(text, blanks), blanks);
}

} // namespace korvel
