// Small helpers shared by the expression language's source files.
#pragma once

// Names and keywords are compared without regard to the case of the letters A to Z.
inline char ExprUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline bool ExprSameName(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (ExprUpper(*a) != ExprUpper(*b))
            return false;
        if (*a == '\0')
            return true;
    }
}

// Whether `text` begins with `prefix` (written in capitals), letter case ignored.
inline bool ExprHasPrefix(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix)
        if (ExprUpper(*text) != *prefix)
            return false;
    return true;
}
