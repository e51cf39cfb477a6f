// What the SQL dialect translator must keep, whatever the statement: every "?" marker, in its order (the
// values are bound by position), and every literal whole (nothing of a literal may become SQL, nothing of
// the SQL may end up in a literal).  Shared by the translator's property test and its fuzz target.
#pragma once

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "sqldialect.h"
#include "sqlscan.h"

namespace sqlproperties {

// The literals the translation writes of its own.
inline bool TranslatorLiteral(const std::string& literal) {
    static const char* const own[] = {"'%Y'",
                                      "'%m'",
                                      "'%d'",
                                      "'%j'",
                                      "'%H'",
                                      "'%M'",
                                      "'%S'",
                                      "'%w'",
                                      "'now'",
                                      "'localtime'",
                                      "'start of year'",
                                      "'start of month'",
                                      "'-1 day'",
                                      "' months'",
                                      "' days'",
                                      "' years'",
                                      "' hours'",
                                      "' minutes'",
                                      "' seconds'",
                                      "'1 day'",
                                      "'1 month'",
                                      "'1 year'",
                                      "'1 hour'",
                                      "'1 minute'",
                                      "'1 second'",
                                      "'year'",
                                      "'month'",
                                      "'hour'",
                                      "'minute'",
                                      "'second'",
                                      "'%Y-%m-%d %H:00:00'",
                                      "'%Y-%m-%d %H:%M:00'",
                                      "'%Y-%m-%d %H:%M:%S'",
                                      "''",
                                      "' '"};
    for (const char* o : own)
        if (literal == o)
            return true;
    return false;
}

inline std::vector<std::string> Literals(const std::string& sql) {
    std::vector<std::string> out;
    for (auto span : SqlQuotedSpans(TSqlDialect::SqlServer, sql.data(), sql.size()))
        if (sql[span.first] == '\'')
            out.push_back(sql.substr(span.first, span.second - span.first));
    return out;
}

inline std::string Tag(size_t k) {
    return " || 'M" + std::to_string(k) + "'";
}

// The statement with every marker followed by its number as a tagged literal.
inline std::string Tagged(const std::string& sql) {
    std::string out;
    size_t from = 0, k = 0;
    for (size_t at : SqlMarkerOffsets(TSqlDialect::SqlServer, sql.data(), sql.size())) {
        // The blank keeps the tag from running into a literal that follows the marker.
        out += sql.substr(from, at + 1 - from) + Tag(++k) + " ";
        from = at + 1;
    }
    return out + sql.substr(from);
}

// Checks one statement in one dialect; the empty text when the properties hold, else what broke.
// Texts whose literals or comments the translator and the checker would read apart are not judged: a
// USE (rewritten whole), nested block comments (the translator does not nest them).
inline std::string Check(TSqlDialect dialect, const std::string& sql) {
    // The blanks and comments the translator skips before the first word.
    const char* const blanks = " \t\r\n\v\f";
    size_t first = sql.find_first_not_of(blanks);
    while (first != std::string::npos &&
           (sql.compare(first, 2, "--") == 0 || sql.compare(first, 2, "/*") == 0)) {
        bool line = sql[first] == '-';
        size_t end = line ? sql.find('\n', first) : sql.find("*/", first + 2);
        first = end == std::string::npos ? end : sql.find_first_not_of(blanks, end + (line ? 1 : 2));
    }
    if (first != std::string::npos && sql.size() - first >= 3 &&
        std::toupper(static_cast<unsigned char>(sql[first])) == 'U' &&
        std::toupper(static_cast<unsigned char>(sql[first + 1])) == 'S' &&
        std::toupper(static_cast<unsigned char>(sql[first + 2])) == 'E')
        return {};
    size_t comment = sql.find("/*");
    if (comment != std::string::npos && sql.find("/*", comment + 1) != std::string::npos)
        return {};
    std::string out;
    if (!TranslateSql(dialect, sql, &out))
        return {};
    const char* name = SqlDialectName(dialect);
    size_t in = SqlMarkerOffsets(TSqlDialect::SqlServer, sql.data(), sql.size()).size();
    size_t kept = SqlMarkerOffsets(TSqlDialect::SqlServer, out.data(), out.size()).size();
    if (in != kept)
        return std::string(name) + ": " + std::to_string(in) + " markers became " + std::to_string(kept) +
               ":\n" + sql + "\n=> " + out;

    // Order: each marker carries its number as a literal right behind it.
    std::string tagged = Tagged(sql), taggedOut;
    if (TranslateSql(dialect, tagged, &taggedOut)) {
        size_t k = 0;
        for (size_t at : SqlMarkerOffsets(TSqlDialect::SqlServer, taggedOut.data(), taggedOut.size())) {
            std::string tag = Tag(++k);
            if (taggedOut.compare(at + 1, tag.size(), tag) != 0)
                return std::string(name) + ": marker " + std::to_string(k) + " is not in its place:\n" +
                       tagged + "\n=> " + taggedOut;
        }
    }

    // Literals: every literal of the output is one of the input's or one the translation writes.
    bool wide = false;
    for (unsigned char c : sql)
        wide = wide || c >= 0x80;
    if (dialect == TSqlDialect::Sqlite && wide)
        return {}; // SQLite gets such literals as char() codes between pieces of the literal
    std::vector<std::string> literals = Literals(sql);
    for (const std::string& literal : Literals(out)) {
        bool known = TranslatorLiteral(literal);
        for (size_t i = 0; i < literals.size() && !known; ++i)
            known = literals[i] == literal;
        if (!known)
            return std::string(name) + ": the literal " + literal + " is none of the statement's:\n" + sql +
                   "\n=> " + out;
    }
    return {};
}

} // namespace sqlproperties
