#include "sqllazyfetch.h"

#include <cstring>

#include "asciitext.h"

namespace korvel {

namespace {

struct TLazySetting {
    TFetchDriver Driver;
    const char* Keyword;
    const char* Value;
};

// NOTE(lazy-fetch): SQLite3 ODBC reads the whole result at execute unless StepAPI is on; a stepping cursor
// holds a read lock, which WAL keeps from blocking other connections' writes.  psqlODBC reads the whole
// result at execute unless it declares a cursor and fetches from it, Fetch rows at a time.
const TLazySetting LazySettings[] = {
    {TFetchDriver::Sqlite, "StepAPI", "1"},
    {TFetchDriver::Sqlite, "JournalMode", "WAL"},
    {TFetchDriver::Postgres, "UseDeclareFetch", "1"},
    {TFetchDriver::Postgres, "Fetch", "100"},
};

bool ContainsNoCase(const char* text, const char* part) {
    size_t n = std::strlen(part);
    for (; *text; ++text)
        if (SameNoCase(text, part, n))
            return true;
    return false;
}

// Walks the "keyword=value;" pairs of a connection string: calls `visit` with each keyword's position
// and length and its value's position and end; stops when `visit` returns true.
template <typename Visit> void ForEachPair(const std::string& text, Visit visit) {
    size_t at = 0;
    while (at < text.size()) {
        size_t keyStart = at;
        while (keyStart < text.size() && (text[keyStart] == ' ' || text[keyStart] == ';'))
            ++keyStart;
        size_t eq = text.find('=', keyStart);
        if (eq == std::string::npos)
            return;
        size_t keyEnd = eq;
        while (keyEnd > keyStart && text[keyEnd - 1] == ' ')
            --keyEnd;
        size_t valueStart = eq + 1;
        size_t valueEnd = valueStart;
        if (valueEnd < text.size() && text[valueEnd] == '{') {
            // A braced value runs to its closing brace ("}}" inside stands for one).
            ++valueEnd;
            while (valueEnd < text.size()) {
                if (text[valueEnd] == '}') {
                    if (valueEnd + 1 < text.size() && text[valueEnd + 1] == '}') {
                        valueEnd += 2;
                        continue;
                    }
                    ++valueEnd;
                    break;
                }
                ++valueEnd;
            }
        }
        while (valueEnd < text.size() && text[valueEnd] != ';')
            ++valueEnd;
        if (visit(keyStart, keyEnd - keyStart, valueStart, valueEnd))
            return;
        at = valueEnd + 1;
    }
}

size_t FindKeyword(const std::string& text, const char* keyword, size_t* valueStart, size_t* valueEnd) {
    size_t wanted = std::strlen(keyword), found = std::string::npos;
    ForEachPair(text, [&](size_t key, size_t length, size_t start, size_t end) {
        if (length != wanted || !SameNoCase(text.c_str() + key, keyword, length))
            return false;
        found = key;
        *valueStart = start;
        *valueEnd = end;
        return true;
    });
    return found;
}

} // namespace

TFetchDriver FetchDriverFromFileName(const char* driverFile) {
    if (!driverFile)
        return TFetchDriver::Other;
    if (ContainsNoCase(driverFile, "sqlite3odbc"))
        return TFetchDriver::Sqlite;
    if (ContainsNoCase(driverFile, "psqlodbc"))
        return TFetchDriver::Postgres;
    return TFetchDriver::Other;
}

bool ConnectionStringNames(const std::string& text, const char* keyword) {
    size_t start = 0, end = 0;
    return FindKeyword(text, keyword, &start, &end) != std::string::npos;
}

std::string ConnectionStringValue(const std::string& text, const char* keyword) {
    size_t start = 0, end = 0;
    if (FindKeyword(text, keyword, &start, &end) == std::string::npos)
        return "";
    std::string value = text.substr(start, end - start);
    if (value.size() >= 2 && value.front() == '{' && value.back() == '}')
        value = value.substr(1, value.size() - 2);
    return value;
}

std::string SetConnectionKeyword(const std::string& text, const char* keyword, const char* value) {
    size_t start = 0, end = 0;
    if (FindKeyword(text, keyword, &start, &end) != std::string::npos)
        return text.substr(0, start) + value + text.substr(end);
    std::string result = text;
    if (!result.empty() && result.back() != ';')
        result += ';';
    return result + keyword + "=" + value + ";";
}

std::string AddLazyFetchSettings(const std::string& completed, TFetchDriver driver, const std::string& given,
                                 bool (*sourceSets)(const char* keyword)) {
    std::string result = completed;
    for (const TLazySetting& setting : LazySettings) {
        if (setting.Driver != driver || ConnectionStringNames(given, setting.Keyword))
            continue;
        if (sourceSets && sourceSets(setting.Keyword))
            continue;
        result = SetConnectionKeyword(result, setting.Keyword, setting.Value);
    }
    return result;
}

} // namespace korvel
