#include "sqlscan.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool IsNameChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

// Walks the text, calling `visit(i, i + 1, false)` for every character that stands outside literals,
// quoted names and comments, and `visit(begin, end, true)` once for each literal or quoted name; comments
// are passed over.  Returns 1 when the text ends inside none of them.
template <typename Visit> int Scan(TSqlDialect dialect, const char* s, size_t n, Visit visit) {
    const bool pg = dialect == TSqlDialect::Postgres;
    const bool sqlite = dialect == TSqlDialect::Sqlite;
    size_t i = 0;
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n')
                ++i;
            if (i == n)
                return 0; // a line comment to the end would swallow whatever a caller puts after it
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            // SQL Server and PostgreSQL nest block comments, SQLite does not.
            int depth = 0;
            while (i < n) {
                if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
                    ++depth;
                    i += 2;
                    if (sqlite)
                        depth = 1;
                } else if (s[i] == '*' && i + 1 < n && s[i + 1] == '/') {
                    i += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++i;
                }
            }
            if (depth > 0)
                return 0;
            continue;
        }
        if (pg && c == '$' && (i == 0 || !IsNameChar(static_cast<unsigned char>(s[i - 1])))) {
            // A dollar-quoted body: $$...$$ or $tag$...$tag$ (a "$" after a digit run is a parameter).
            size_t j = i + 1;
            if (j < n && (std::isalpha(static_cast<unsigned char>(s[j])) || s[j] == '_'))
                while (j < n && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
                    ++j;
            if (j < n && s[j] == '$') {
                size_t tag = j + 1 - i;
                size_t k = j + 1;
                while (k + tag <= n && !(s[k] == '$' && std::equal(s + i, s + i + tag, s + k)))
                    ++k;
                if (k + tag > n)
                    return 0;
                visit(i, k + tag, true);
                i = k + tag;
                continue;
            }
        }
        char close = 0;
        bool backslash = false;
        if (c == '\'' || c == '"') {
            close = static_cast<char>(c);
            // PostgreSQL's E'...' string takes backslash escapes, so \' does not end it.
            backslash = pg && c == '\'' && i > 0 && (s[i - 1] == 'E' || s[i - 1] == 'e') &&
                        (i == 1 || !IsNameChar(static_cast<unsigned char>(s[i - 2])));
        } else if (c == '[' && !pg) {
            close = ']';
        } else if (c == '`' && sqlite) {
            close = '`';
        }
        if (close) {
            size_t j = i + 1;
            bool closed = false;
            while (j < n) {
                if (backslash && s[j] == '\\') {
                    j += 2;
                    continue;
                }
                if (s[j] == close) {
                    // A doubled closing character stands for itself (SQLite's [...] has no such escape).
                    if (j + 1 < n && s[j + 1] == close && !(sqlite && close == ']')) {
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                ++j;
            }
            if (!closed)
                return 0;
            visit(i, j, true);
            i = j;
            continue;
        }
        visit(i, i + 1, false);
        ++i;
    }
    return 1;
}

} // namespace

int SqlStatementCount(TSqlDialect dialect, const char* sql, size_t length) {
    int count = 0;
    bool content = false; // the current statement holds something
    Scan(dialect, sql, length, [&](size_t i, size_t, bool quoted) {
        if (!quoted && sql[i] == ';') {
            count += content ? 1 : 0;
            content = false;
        } else if (quoted || !std::isspace(static_cast<unsigned char>(sql[i]))) {
            content = true;
        }
    });
    return count + (content ? 1 : 0);
}

int SqlFragmentEnclosed(TSqlDialect dialect, const char* sql, size_t length) {
    long depth = 0;
    bool ok = true;
    int ended = Scan(dialect, sql, length, [&](size_t i, size_t, bool quoted) {
        if (quoted)
            return;
        if (sql[i] == '(')
            ++depth;
        else if (sql[i] == ')' && --depth < 0)
            ok = false;
        else if (sql[i] == ';')
            ok = false;
    });
    return ended && ok && depth == 0;
}

std::vector<size_t> SqlMarkerOffsets(TSqlDialect dialect, const char* sql, size_t length) {
    std::vector<size_t> markers;
    Scan(dialect, sql, length, [&](size_t i, size_t, bool quoted) {
        if (!quoted && sql[i] == '?')
            markers.push_back(i);
    });
    return markers;
}

std::vector<std::pair<size_t, size_t>> SqlQuotedSpans(TSqlDialect dialect, const char* sql, size_t length) {
    std::vector<std::pair<size_t, size_t>> spans;
    Scan(dialect, sql, length, [&](size_t begin, size_t end, bool quoted) {
        if (quoted)
            spans.push_back({begin, end});
    });
    return spans;
}

int SqlStatementComplete(TSqlDialect dialect, const char* sql, size_t length) {
    // The code words and ";" in order (";" as a word of its own), and whether the last code character
    // that is not blank is a ";".
    std::vector<std::string> words;
    std::string word;
    bool endsInSemicolon = false;
    auto endWord = [&]() {
        if (!word.empty())
            words.push_back(word);
        word.clear();
    };
    int ended = Scan(dialect, sql, length, [&](size_t i, size_t, bool quoted) {
        unsigned char c = static_cast<unsigned char>(sql[i]);
        if (quoted) {
            endWord();
            endsInSemicolon = false;
            return;
        }
        if (std::isalnum(c) || c == '_') {
            word += static_cast<char>(std::toupper(c));
        } else {
            endWord();
            if (c == ';')
                words.push_back(";");
        }
        if (!std::isspace(c))
            endsInSemicolon = c == ';';
    });
    endWord();
    if (!ended || !endsInSemicolon)
        return 0;
    static const char* const notBlocks[] = {"TRANSACTION", "TRAN",      "WORK", "DEFERRED",
                                            "IMMEDIATE",   "EXCLUSIVE", ";"};
    long depth = 0;
    for (size_t k = 0; k < words.size(); ++k) {
        const std::string& w = words[k];
        if (w == "BEGIN") {
            bool block = k + 1 < words.size();
            for (const char* n : notBlocks)
                block = block && words[k + 1] != n;
            depth += block ? 1 : 0;
        } else if (w == "CASE") {
            ++depth;
        } else if (w == "END" && depth > 0) {
            --depth;
        }
    }
    return depth == 0;
}
