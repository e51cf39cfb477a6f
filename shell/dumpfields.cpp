/*
 * Turns the values of a table dump into text that stays on one line, and back again. EscapeTail
 * works in place on any bytes, while EscapeAsciiValue writes the same escapes to a caller's buffer
 * and gives up beyond ASCII. A line must be split at its TABs before its fields are unescaped, or
 * a restored TAB would count as a separator.
 */
#include "dumpfields.h"

// Empty fields are kept: "a", TAB, TAB, "b" gives three fields, and an empty line gives one.
std::vector<std::string> korvel::SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

void korvel::EscapeTail(std::string& line, size_t at) {
    // The length 5 is passed because the set ends in a NUL, which a plain C string would lose.
    size_t first = line.find_first_of(std::string_view("\\\t\r\n\0", 5), at);
    if (first == std::string::npos)
        return;
    std::string tail;
    tail.reserve((line.size() - first) * 2);
    for (size_t k = first; k < line.size(); ++k) {
        switch (line[k]) {
        case '\\':
            tail += "\\\\";
            break;
        case '\t':
            tail += "\\t";
            break;
        case '\r':
            tail += "\\r";
            break;
        case '\n':
            tail += "\\n";
            break;
        case '\0':
            tail += "\\0";
            break;
        default:
            tail += line[k];
        }
    }
    line.resize(first);
    line += tail;
}

namespace {

// What a dumped byte becomes: 0 itself, 1 a backslash and the letter in ESCAPED_AS, 2 beyond ASCII.
struct TEscapeTable {
    unsigned char Kind[256] = {};
    char EscapedAs[256] = {};
    constexpr TEscapeTable() {
        for (int b = 0x80; b < 256; ++b)
            Kind[b] = 2;
        const char from[] = {'\\', '\t', '\r', '\n', '\0'}, to[] = {'\\', 't', 'r', 'n', '0'};
        for (int k = 0; k < 5; ++k) {
            Kind[static_cast<unsigned char>(from[k])] = 1;
            EscapedAs[static_cast<unsigned char>(from[k])] = to[k];
        }
    }
};
constexpr TEscapeTable ESCAPES;

} // namespace

char* korvel::EscapeAsciiValue(char* out, const char* bytes, size_t n) {
    for (size_t k = 0; k < n; ++k) {
        unsigned char b = static_cast<unsigned char>(bytes[k]);
        unsigned char kind = ESCAPES.Kind[b];
        if (kind == 0) {
            *out++ = static_cast<char>(b);
        } else if (kind == 1) {
            *out++ = '\\';
            *out++ = ESCAPES.EscapedAs[b];
        } else {
            // Bytes already written at `out` stay there, so the caller must discard them.
            return nullptr;
        }
    }
    return out;
}

bool korvel::UnescapeField(std::string_view field, std::string& out) {
    out.clear();
    // Only the whole field \N is NULL. A text of those two characters is dumped as \\N, which
    // fails this test and unescapes to \N.
    if (field == "\\N")
        return false;
    for (size_t k = 0; k < field.size(); ++k) {
        char c = field[k];
        // A backslash at the very end has no partner and is kept as data.
        if (c == '\\' && k + 1 < field.size()) {
            char next = field[++k];
            c = next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next == '0' ? '\0' : next;
        }
        out += c;
    }
    return true;
}

void korvel::StripFieldQuotes(std::string& v) {
    // The size test keeps a field of one single quote from counting as both ends.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
}
std::string_view korvel::StripFieldQuotes(std::string_view v) {
    return v.size() >= 2 && v.front() == '"' && v.back() == '"' ? v.substr(1, v.size() - 2) : v;
}

void korvel::SplitFields(const std::string& line, std::vector<std::string_view>& fields) {
    fields.clear();
    std::string_view rest(line);
    for (;;) {
        size_t tab = rest.find('\t');
        fields.push_back(rest.substr(0, tab));
        if (tab == std::string_view::npos)
            return;
        rest.remove_prefix(tab + 1);
    }
}

// The dumped columns: the first attribute always, later ones when stored.
