/*
 * Escapes text for HTML, URLs and CSV. The Append functions add to the caller's string, so output
 * can be built up piece by piece; the others wrap them around a fresh string. A null text counts
 * as empty, and a CSV field still gets its two quotes then.
 */
#include "webtext.h"

#include <cstdio>
#include <cstring>

namespace korvel {

void AppendHtmlEscaped(std::string& out, const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    // Runs of ordinary characters are copied whole: most texts need no entity at all.
    const unsigned char* run = p;
    for (; *p; ++p) {
        if (const char* entity = HtmlEntityOf(static_cast<char>(*p))) {
            out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
            out.append(entity);
            run = p + 1;
        }
    }
    // The run after the last entity is still pending here; a text without entities is copied by
    // this line alone.
    out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
}

std::string HtmlEscaped(const char* text) {
    std::string out;
    AppendHtmlEscaped(out, text);
    return out;
}

void AppendUrlEncoded(std::string& out, const char* text, const char* keep) {
    static const char hex[] = "0123456789ABCDEF";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        unsigned char c = *p;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || (keep && *keep && std::strchr(keep, c));
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // The byte is unsigned, so both halves index hex within 0 to 15: 0xE9 gives %E9.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

std::string UrlEncoded(const char* text, const char* keep) {
    std::string out;
    AppendUrlEncoded(out, text, keep);
    return out;
}

bool SpreadsheetWouldCompute(const char* text) {
    if (!text || !*text || !std::strchr("=+-@\t\r", *text))
        return false;
    // One leading sign is skipped, then digits, commas and a single point may follow. "-12.50"
    // passes as a number; "-1+2" stops at the second sign and "=5" at its first character, both
    // counting as formulas.
    const char* p = text;
    if (*p == '+' || *p == '-')
        ++p;
    if (!*p)
        return false;
    bool digit = false, point = false;
    for (; *p; ++p) {
        if (*p >= '0' && *p <= '9')
            digit = true;
        else if (*p == '.' && !point)
            point = true;
        else if (*p != ',')
            return true;
    }
    // Without a digit it is no number: "-." counts as a formula.
    return !digit;
}

void AppendCsvField(std::string& out, const char* text) {
    const char* p = text ? text : "";
    out += '"';
    // The apostrophe goes inside the opening quote, making it part of the cell's text: =1+1
    // becomes "'=1+1".
    if (SpreadsheetWouldCompute(p))
        out += '\'';
    for (;;) {
        const char* quote = std::strchr(p, '"');
        if (!quote) {
            out.append(p);
            break;
        }
        // Copies up to and including the quote; the next line adds its double.
        out.append(p, static_cast<size_t>(quote - p) + 1);
        out += '"';
        p = quote + 1;
    }
    out += '"';
}

std::string CsvField(const char* text) {
    std::string out;
    AppendCsvField(out, text);
    return out;
}

}  // namespace korvel
