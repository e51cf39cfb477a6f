/*
 * Converts text between single-byte ANSI and UTF-16, one function for each direction. Both first
 * take a shortcut for pure ASCII, where every unit keeps its value. Other text goes through the
 * process code page on Windows and through the Windows-1252 table elsewhere. Each call replaces
 * the whole output string, and nothing is kept between calls.
 */
#include "sqlencoding.h"

#ifdef _WIN32
#include <windows.h>
#endif

// Pure ASCII is the same in every ANSI code page and in UTF-16; most SQL and most values are ASCII, so
// that case skips the code-page conversion.
static bool IsAscii(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

#ifndef _WIN32
// A host build has no process code page: it uses Windows-1252, the code page the program runs with.
static const char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
#endif

void korvel::AnsiToSqlWide(const char* text, size_t length, std::u16string* out) {
    // One unit per byte holds for ASCII and for the table loop; the Windows branch measures and
    // resizes again.
    out->resize(length);
    if (IsAscii(text, length)) {
        for (size_t i = 0; i < length; ++i)
            (*out)[i] = static_cast<char16_t>(text[i]);
        return;
    }
#ifdef _WIN32
    // The first call has no buffer and only counts the units. As the length is passed, no
    // terminator is expected, counted or written.
    int n = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0);
    out->resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), reinterpret_cast<wchar_t*>(out->data()),
                        n);
#else
    for (size_t i = 0; i < length; ++i) {
        // Only 0x80 to 0x9F need the table: 0x80 becomes 0x20AC, while 0xE9 stays 0x00E9.
        unsigned char c = static_cast<unsigned char>(text[i]);
        (*out)[i] = c >= 0x80 && c < 0xA0 ? Cp1252High[c - 0x80] : static_cast<char16_t>(c);
    }
#endif
}

void korvel::SqlWideToAnsi(const char16_t* text, size_t length, std::string* out) {
    bool ascii = true;
    for (size_t i = 0; i < length && ascii; ++i)
        ascii = text[i] < 0x80;
    if (ascii) {
        out->resize(length);
        for (size_t i = 0; i < length; ++i)
            (*out)[i] = static_cast<char>(text[i]);
        return;
    }
#ifdef _WIN32
    const wchar_t* w = reinterpret_cast<const wchar_t*>(text);
    int n = WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    out->resize(static_cast<size_t>(n));
    WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(length), out->data(), n, nullptr, nullptr);
#else
    out->resize(length);
    for (size_t i = 0; i < length; ++i) {
        char16_t c = text[i];
        char a = '?';
        // Units 0x80 to 0x9F must be found in the table: 0x81 is there and maps to itself, 0x80 is
        // not and becomes '?'. A surrogate pair gives two '?'.
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            a = static_cast<char>(c);
        } else {
            for (int k = 0; k < 32; ++k)
                if (Cp1252High[k] == c)
                    a = static_cast<char>(0x80 + k);
        }
        (*out)[i] = a;
    }
#endif
}
