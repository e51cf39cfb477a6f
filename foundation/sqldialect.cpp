#include "sqldialect.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "asciitext.h"
#include "sqlencoding.h"
#include "sqlwait.h"

TSqlDialect korvel::SqlDialectFromDbmsName(const char* dbmsName) {
    std::string name;
    for (const char* p = dbmsName ? dbmsName : ""; *p; ++p)
        name += AsciiLower(*p);
    if (name.find("sqlite") != std::string::npos)
        return TSqlDialect::Sqlite;
    if (name.find("postgres") != std::string::npos)
        return TSqlDialect::Postgres;
    return TSqlDialect::SqlServer;
}

const char* korvel::SqlDialectName(TSqlDialect dialect) {
    switch (dialect) {
    case TSqlDialect::Sqlite:
        return "SQLite";
    case TSqlDialect::Postgres:
        return "PostgreSQL";
    default:
        return "SQL Server";
    }
}

namespace {

enum class TokKind { Space, Comment, Word, Number, String, Ident, Punct };

struct Tok {
    TokKind kind;
    size_t begin;
    size_t end;
    bool open = false; // a literal or quoted name that the text ends inside
};

bool IsWordStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c == '@' || c == '#' || c >= 0x80;
}
bool IsWordChar(unsigned char c) {
    return IsWordStart(c) || std::isdigit(c) || c == '$';
}

std::vector<Tok> Tokenize(const char* s, size_t n) {
    std::vector<Tok> toks;
    size_t i = 0;
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t start = i;
        TokKind kind;
        if (std::isspace(c)) {
            while (i < n && std::isspace(static_cast<unsigned char>(s[i])))
                ++i;
            kind = TokKind::Space;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n')
                ++i;
            kind = TokKind::Comment;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i += 2;
            while (i < n && !(s[i] == '*' && i + 1 < n && s[i + 1] == '/'))
                ++i;
            i = i < n ? i + 2 : n;
            kind = TokKind::Comment;
        } else if (c == '\'' || c == '"' || c == '[') {
            char close = c == '[' ? ']' : static_cast<char>(c);
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == close) {
                    if (i + 1 < n && s[i + 1] == close) {
                        i += 2; // doubled quote inside the literal
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                ++i;
            }
            kind = c == '\'' ? TokKind::String : TokKind::Ident;
            if (!closed) {
                toks.push_back({kind, start, i, true});
                continue;
            }
        } else if (std::isdigit(c) ||
                   (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            while (i < n && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '.'))
                ++i;
            kind = TokKind::Number;
        } else if (IsWordStart(c)) {
            while (i < n && IsWordChar(static_cast<unsigned char>(s[i])))
                ++i;
            kind = TokKind::Word;
        } else {
            ++i;
            kind = TokKind::Punct;
        }
        toks.push_back({kind, start, i});
    }
    return toks;
}

// The date parts that SQL Server's DATEADD, DATEDIFF and DATEPART take, by their canonical name.
const char* CanonicalDatePart(const std::string& upper) {
    static const char* const table[][2] = {
        {"YEAR", "year"},  {"YY", "year"},       {"YYYY", "year"},       {"QUARTER", "quarter"},
        {"QQ", "quarter"}, {"Q", "quarter"},     {"MONTH", "month"},     {"MM", "month"},
        {"M", "month"},    {"DAYOFYEAR", "doy"}, {"DY", "doy"},          {"Y", "doy"},
        {"DAY", "day"},    {"DD", "day"},        {"D", "day"},           {"WEEK", "week"},
        {"WK", "week"},    {"WW", "week"},       {"WEEKDAY", "weekday"}, {"DW", "weekday"},
        {"HOUR", "hour"},  {"HH", "hour"},       {"MINUTE", "minute"},   {"MI", "minute"},
        {"N", "minute"},   {"SECOND", "second"}, {"SS", "second"},       {"S", "second"},
    };
    for (const auto& row : table)
        if (upper == row[0])
            return row[1];
    return nullptr;
}

class Translator {
public:
    Translator(TSqlDialect dialect, const char* sql, size_t length)
        : dialect_(dialect), s_(sql), toks_(Tokenize(sql, length)) {}

    bool Run(std::string* out) {
        size_t first = Next(0, toks_.size());
        if (first < toks_.size() && IsWord(first, "USE"))
            return TranslateUse(first, out);
        if (!toks_.empty() && toks_.back().open) {
            // A literal that never ends would take in whatever the translation appends (a LIMIT): the
            // text goes as written, and the server refuses it.
            *out = std::string(s_, toks_.back().end);
            return true;
        }
        // NOTE(sqlite-create): an SQLite database is the file the driver opened (and made, when it was
        // missing) at connect, so creating it is already done.
        if (dialect_ == TSqlDialect::Sqlite && first < toks_.size() && IsWord(first, "CREATE")) {
            size_t second = Next(first + 1, toks_.size());
            if (second < toks_.size() && IsWord(second, "DATABASE"))
                return false;
        }
        definesColumns_ =
            IsAnyWord(first, {"CREATE", "ALTER"}) && IsWord(Next(first + 1, toks_.size()), "TABLE");
        *out = Range(0, toks_.size());
        return true;
    }

private:
    TSqlDialect dialect_;
    const char* s_;
    std::vector<Tok> toks_;
    // Brackets and function calls are translated by recursion, one level per nesting.  Past this depth,
    // far beyond what any server accepts, the text goes on as written, so that no statement can use up
    // the stack; the server then rejects it as nested too deeply.
    static constexpr int MaxNesting = 200;
    int nesting_ = 0;
    bool definesColumns_ = false; // a CREATE TABLE or ALTER TABLE: names are followed by their types

    std::string Text(size_t k) const {
        return std::string(s_ + toks_[k].begin, toks_[k].end - toks_[k].begin);
    }
    std::string Upper(size_t k) const {
        std::string t = Text(k);
        for (char& c : t)
            c = AsciiUpper(c);
        return t;
    }
    bool IsWord(size_t k, const char* word) const {
        return k < toks_.size() && toks_[k].kind == TokKind::Word && Upper(k) == word;
    }
    bool IsPunct(size_t k, char c) const {
        return k < toks_.size() && toks_[k].kind == TokKind::Punct && s_[toks_[k].begin] == c;
    }
    // The next token at or after k that is not blank or comment, or `end`.
    size_t Next(size_t k, size_t end) const {
        while (k < end && (toks_[k].kind == TokKind::Space || toks_[k].kind == TokKind::Comment))
            ++k;
        return k;
    }
    // The last token before k that is not blank or comment, or the token count when there is none.
    size_t Prev(size_t k) const {
        while (k > 0) {
            --k;
            if (toks_[k].kind != TokKind::Space && toks_[k].kind != TokKind::Comment)
                return k;
        }
        return toks_.size();
    }
    bool HasMarker(size_t from, size_t to) const {
        for (size_t m = from; m < to; ++m)
            if (IsPunct(m, '?'))
                return true;
        return false;
    }
    bool IsAnyWord(size_t k, std::initializer_list<const char*> words) const {
        for (const char* w : words)
            if (IsWord(k, w))
                return true;
        return false;
    }
    // A name followed by "(" that stands where a table is named (INSERT INTO Day (a), CREATE TABLE
    // Year (...), REFERENCES Month (id), CREATE INDEX i ON Day (a), a qualified name) is no function call.
    bool NamesATable(size_t k) const {
        size_t p = Prev(k);
        if (IsAnyWord(p, {"INTO", "TABLE", "REFERENCES"}) || IsPunct(p, '.'))
            return true;
        size_t name = IsWord(p, "ON") ? Prev(p) : toks_.size();
        return name < toks_.size() && IsWord(Prev(name), "INDEX");
    }
    // The token at k ends a LIKE pattern: a separator, or a word that begins the next part of the
    // statement.  (An ESCAPE after the pattern is met where words are handled: the pattern then has an
    // escape of its own.)
    bool EndsPattern(size_t k) const {
        if (IsPunct(k, ',') || IsPunct(k, ';') || IsPunct(k, ')'))
            return true;
        return IsAnyWord(k, {"AND",   "OR",     "THEN",  "WHEN",   "ELSE",      "END",    "ORDER",
                             "GROUP", "HAVING", "UNION", "EXCEPT", "INTERSECT", "LIMIT",  "FOR",
                             "FROM",  "WHERE",  "INTO",  "ON",     "JOIN",      "INNER",  "LEFT",
                             "RIGHT", "FULL",   "CROSS", "IS",     "NOT",       "COLLATE"});
    }
    // The ";" at this bracket level that ends the statement holding token k, or `end`.  A ")" that closes
    // no bracket leaves the level unknown: the statement is taken to run to `end`.
    size_t StatementEnd(size_t k, size_t end) const {
        int depth = 0;
        for (; k < end; ++k) {
            if (IsPunct(k, '('))
                ++depth;
            else if (IsPunct(k, ')') && --depth < 0)
                return end;
            else if (depth == 0 && IsPunct(k, ';'))
                return k;
        }
        return k;
    }
    // The ")" that closes the "(" at k, or `end` when it is missing.
    size_t Closing(size_t k, size_t end) const {
        int depth = 0;
        for (size_t m = k; m < end; ++m) {
            if (IsPunct(m, '('))
                ++depth;
            if (IsPunct(m, ')') && --depth == 0)
                return m;
        }
        return end;
    }
    // The arguments between the "(" at open and its ")" at close, split at top-level commas.
    std::vector<std::pair<size_t, size_t>> Arguments(size_t open, size_t close) const {
        std::vector<std::pair<size_t, size_t>> args;
        size_t from = open + 1;
        int depth = 0;
        for (size_t m = open + 1; m < close; ++m) {
            if (IsPunct(m, '('))
                ++depth;
            if (IsPunct(m, ')'))
                --depth;
            if (depth == 0 && IsPunct(m, ',')) {
                args.push_back({from, m});
                from = m + 1;
            }
        }
        if (from < close || !args.empty())
            args.push_back({from, close});
        return args;
    }
    // An argument translated and trimmed.  A line comment at its end keeps the line break that ends it:
    // trimmed away, the comment would take in the rest of the line, markers and all.
    std::string Trimmed(size_t from, size_t to) {
        std::string text(Trim(Range(from, to), " \t\r\n"));
        size_t last = to;
        while (last > from && toks_[last - 1].kind == TokKind::Space)
            --last;
        if (last > from && toks_[last - 1].kind == TokKind::Comment && s_[toks_[last - 1].begin] == '-')
            text += '\n';
        return text;
    }
    // A bracketed identifier has no meaning in PostgreSQL: it becomes a quoted name.  A plain name is
    // written in lower case, as the unquoted names of the schema are folded; quoted, it may still be a
    // word PostgreSQL reserves ([User], [Order]), which is why SQL Server text brackets it.
    std::string Identifier(size_t k) const {
        std::string t = Text(k);
        if (dialect_ != TSqlDialect::Postgres || t[0] != '[')
            return t;
        std::string name;
        for (size_t i = 1; i + 1 < t.size(); ++i) {
            name += t[i];
            if (t[i] == ']')
                ++i; // "]]" stands for one "]"
        }
        bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
        for (char c : name)
            plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
        if (plain)
            for (char& c : name)
                c = AsciiLower(c);
        std::string quoted = "\"";
        for (char c : name)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        return quoted + "\"";
    }
    // The SQLite driver has no wide entry points: the driver manager narrows statement text for it
    // without regard to its UTF-8, so a literal holding a character beyond ASCII is written with char()
    // and the text stays ASCII.  Bound values never pass that way and need nothing.
    std::string SqliteLiteral(size_t k) const {
        std::string t = Text(k);
        bool ascii = true;
        for (unsigned char c : t)
            ascii = ascii && c < 0x80;
        if (ascii || t.size() < 2 || t.back() != '\'')
            return t;
        std::string inner = t.substr(1, t.size() - 2), out = "(";
        size_t i = 0;
        while (i < inner.size()) {
            size_t j = i;
            if (static_cast<unsigned char>(inner[i]) < 0x80) {
                while (j < inner.size() && static_cast<unsigned char>(inner[j]) < 0x80)
                    ++j;
                out += (out.size() > 1 ? " || '" : "'") + inner.substr(i, j - i) + "'";
            } else {
                while (j < inner.size() && static_cast<unsigned char>(inner[j]) >= 0x80)
                    ++j;
                std::u16string wide;
                AnsiToSqlWide(inner.data() + i, j - i, &wide);
                std::string call = "char(";
                for (size_t w = 0; w < wide.size(); ++w)
                    call += (w ? ", " : "") + std::to_string(static_cast<unsigned>(wide[w]));
                out += (out.size() > 1 ? " || " : "") + call + ")";
            }
            i = j;
        }
        return out + ")";
    }
    static std::string Literal(const std::string& text) {
        std::string out = "'";
        for (char c : text)
            out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    }

    bool TranslateUse(size_t useTok, std::string* out) {
        if (dialect_ == TSqlDialect::SqlServer) {
            *out = std::string(s_, toks_.empty() ? 0 : toks_.back().end);
            return true;
        }
        if (dialect_ == TSqlDialect::Sqlite)
            return false;
        // PostgreSQL chooses the database in the connection string.  The switch becomes a check, so that
        // an operation meant for another database fails instead of running on this one.
        size_t k = Next(useTok + 1, toks_.size());
        std::string name = k < toks_.size() ? Text(k) : std::string();
        if (!name.empty() && (name[0] == '[' || name[0] == '"')) {
            std::string inner;
            char close = name[0] == '[' ? ']' : '"';
            for (size_t i = 1; i + 1 < name.size(); ++i) {
                inner += name[i];
                if (name[i] == close)
                    ++i;
            }
            name = inner;
        }
        // The check runs as a dollar-quoted body: a "$" of the name goes in as chr(36), so no name can
        // end that body early.
        std::string lit = Literal(name);
        const std::string dollar = "' || chr(36) || '";
        for (size_t at = lit.find('$'); at != std::string::npos; at = lit.find('$', at + dollar.size()))
            lit.replace(at, 1, dollar);
        *out = "DO $korvel_use$BEGIN IF lower(current_database()) <> lower(" + lit +
               ") THEN RAISE EXCEPTION USING ERRCODE = '3D000', MESSAGE = 'Database ' || " + lit +
               " || ' is not the database of this connection (' || current_database() || ')'; END IF; "
               "END$korvel_use$";
        return true;
    }

    std::string Range(size_t from, size_t to) {
        if (nesting_ >= MaxNesting)
            return from < to ? std::string(s_ + toks_[from].begin, toks_[to - 1].end - toks_[from].begin)
                             : std::string();
        ++nesting_;
        std::string out = TranslateRange(from, to);
        --nesting_;
        return out;
    }

    std::string TranslateRange(size_t from, size_t to) {
        std::string out;
        std::string limit;
        size_t limitAt = std::string::npos; // where LIMIT goes when a locking clause follows
        size_t limitSelectAt = 0;           // where the SELECT that has the TOP begins
        bool compound = false;              // a UNION, EXCEPT or INTERSECT has been passed
        size_t lastEnd = 0;                 // the output's end after its last word, number or bracket
        auto significant = [&](size_t m) {
            return toks_[m].kind != TokKind::Space && toks_[m].kind != TokKind::Comment && !IsPunct(m, ';');
        };
        bool likeOpen = false; // a PostgreSQL LIKE whose pattern has not ended yet
        auto endLike = [&]() {
            static const char escape[] = " ESCAPE ''";
            out.insert(lastEnd, escape);
            lastEnd += sizeof escape - 1;
            likeOpen = false;
        };
        for (size_t k = from; k < to;) {
            if (k > from && significant(k - 1))
                lastEnd = out.size();
            if (likeOpen && EndsPattern(k))
                endLike();
            if (IsPunct(k, ';')) {
                // The statement ends here: its LIMIT too, before the next statement's words.
                if (!limit.empty())
                    out.insert(limitAt != std::string::npos ? limitAt : lastEnd, " LIMIT " + limit);
                limit.clear();
                limitAt = std::string::npos;
                compound = false;
            }
            const Tok& t = toks_[k];
            if (t.kind == TokKind::Punct && s_[t.begin] == '(') {
                size_t close = Closing(k, to);
                out += "(" + Range(k + 1, close) + (close < to ? ")" : "");
                k = close + 1;
                continue;
            }
            if (t.kind == TokKind::Ident) {
                out += Identifier(k);
                ++k;
                continue;
            }
            if (t.kind == TokKind::Comment && dialect_ == TSqlDialect::Sqlite) {
                // The SQLite driver splits statements at every ";", comments included; the server
                // ignores comments anyway.
                out += ' ';
                ++k;
                continue;
            }
            if (t.kind == TokKind::String && dialect_ == TSqlDialect::Sqlite) {
                out += SqliteLiteral(k);
                ++k;
                continue;
            }
            if (t.kind == TokKind::String && dialect_ == TSqlDialect::Postgres && IsWord(Prev(k), "AS")) {
                // A column alias written as a string ("AS 'Week_No'") is a quoted name in PostgreSQL.
                std::string text = Text(k), name = "\"";
                for (size_t i = 1; i + 1 < text.size(); ++i) {
                    name += text[i] == '"' ? std::string("\"\"") : std::string(1, text[i]);
                    if (text[i] == '\'')
                        ++i; // "''" stands for one "'"
                }
                out += name + "\"";
                ++k;
                continue;
            }
            if (t.kind != TokKind::Word || dialect_ == TSqlDialect::SqlServer) {
                out.append(s_ + t.begin, t.end - t.begin);
                ++k;
                continue;
            }
            std::string word = Upper(k);
            if (std::string type; ColumnType(word, k, to, &type, &k)) {
                out += type;
                continue;
            }
            if (word == "SELECT") {
                size_t selectAt = out.size();
                out += Text(k);
                size_t n = Next(k + 1, to);
                if (IsWord(n, "DISTINCT") || IsWord(n, "ALL")) {
                    out.append(s_ + toks_[k + 1].begin, toks_[n].end - toks_[k + 1].begin);
                    k = n;
                    n = Next(k + 1, to);
                }
                if (IsWord(n, "TOP")) {
                    size_t v = Next(n + 1, to);
                    size_t close = IsPunct(v, '(') ? Closing(v, to) : to;
                    bool number = v < to && toks_[v].kind == TokKind::Number;
                    // LIMIT goes last: a "?" in it would change places with the markers after it, so
                    // such a TOP is left to fail rather than bind the values to the wrong markers; so are
                    // TOP n PERCENT, which LIMIT cannot say, and a TOP after UNION, where LIMIT would
                    // limit the whole union.
                    // A second TOP at this level would replace the first one's limit (and a marker in it):
                    // it is left as written too.
                    if (compound || !limit.empty() ||
                        (close < to && HasMarker(v, close) &&
                         HasMarker(close + 1, StatementEnd(close + 1, to))) ||
                        ((number || close < to) && IsWord(Next(number ? v + 1 : close + 1, to), "PERCENT"))) {
                        ++k;
                    } else if (number) {
                        limit = Text(v);
                        limitSelectAt = selectAt;
                        limitAt = std::string::npos;
                        k = v + 1;
                    } else if (close < to) {
                        limit = Trimmed(v + 1, close);
                        limitSelectAt = selectAt;
                        limitAt = std::string::npos;
                        k = close + 1;
                    } else {
                        ++k;
                    }
                    continue;
                }
                ++k;
                continue;
            }
            if (word == "UNION" || word == "EXCEPT" || word == "INTERSECT") {
                compound = true;
                if (!limit.empty()) {
                    // TOP limits its own SELECT, not the union: that SELECT becomes a derived table.
                    out.insert(lastEnd, " LIMIT " + limit + ") AS korvel_top");
                    out.insert(limitSelectAt, "SELECT * FROM (");
                    limit.clear();
                    limitAt = std::string::npos;
                }
            }
            if (word == "DELETE") {
                out += Text(k);
                size_t n = Next(k + 1, to);
                // Only a DELETE statement: not ON DELETE CASCADE, a trigger's AFTER DELETE or a GRANT.
                size_t p = Prev(k);
                bool statement = !IsAnyWord(p, {"ON", "AFTER", "BEFORE", "FOR", "OF", "GRANT", "REVOKE"}) &&
                                 !IsPunct(p, ',');
                if (statement && n < to &&
                    (toks_[n].kind == TokKind::Word || toks_[n].kind == TokKind::Ident) && !IsWord(n, "FROM"))
                    out += " FROM";
                ++k;
                continue;
            }
            if (word == "FOR" && IsWord(Next(k + 1, to), "UPDATE")) {
                size_t n = Next(k + 1, to);
                size_t end = n + 1;
                size_t of = Next(end, to);
                if (IsWord(of, "OF")) {
                    // The column list: names joined by dots and commas.  Two names in a row end it, so
                    // the words of a statement that follows without a ";" stay that statement's.
                    end = of + 1;
                    bool wantName = true;
                    for (size_t m = Next(end, to); m < to; m = Next(m + 1, to)) {
                        bool name = toks_[m].kind == TokKind::Word || toks_[m].kind == TokKind::Ident;
                        bool joint = IsPunct(m, ',') || IsPunct(m, '.');
                        if (wantName ? !name : !joint)
                            break;
                        if (name)
                            end = m + 1;
                        wantName = !wantName;
                    }
                }
                while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back())))
                    out.pop_back();
                // A "--" comment just before the clause ends at its line break: keep one, or the clause
                // and whatever follows it would become part of the comment.
                size_t before = k;
                while (before > from && toks_[before - 1].kind == TokKind::Space)
                    --before;
                if (before > from && toks_[before - 1].kind == TokKind::Comment &&
                    s_[toks_[before - 1].begin] == '-')
                    out += '\n';
                // The LIMIT of a TOP met before goes ahead of the locking clause; one met later goes by
                // its own statement.
                if (!limit.empty() && limitAt == std::string::npos)
                    limitAt = out.size();
                // PostgreSQL locks the rows read (its OF names tables, not columns); SQLite has no row
                // locks, and its writers serialise on the database.
                if (dialect_ == TSqlDialect::Postgres)
                    out += " FOR UPDATE";
                // What stood on either side must not run together where the clause was ("/" and "*/"
                // would open a comment).
                if (end < to && toks_[end].kind != TokKind::Space && !IsPunct(end, ';') && !IsPunct(end, ')'))
                    out += ' ';
                k = end;
                continue;
            }
            if (word == "LIKE" && dialect_ == TSqlDialect::Postgres) {
                // NOTE(like-escape): PostgreSQL takes the backslash as LIKE's escape character, so a
                // pattern holding one (C:\X) finds nothing there while SQL Server and SQLite find it.
                // The pattern gets an explicit empty escape unless it names one of its own.
                // NOTE(like-case): SQL Server's collations and SQLite's LIKE match letters in either
                // case; PostgreSQL's LIKE matches them exactly, so a find for "maize" missed "Maize" and
                // a "No" missed the "NO" a program wrote.  ILIKE matches as the others do.
                out += "ILIKE";
                ++k;
                likeOpen = true;
                continue;
            }
            if (likeOpen && word == "ESCAPE")
                likeOpen = false;
            size_t open = Next(k + 1, to);
            if (IsPunct(open, '(') && !NamesATable(k)) {
                size_t close = Closing(open, to);
                std::string replaced;
                if (close < to && Function(word, open, close, &replaced)) {
                    // SQLite takes a column default that is a function call only in parentheses.
                    if (dialect_ == TSqlDialect::Sqlite && IsWord(Prev(k), "DEFAULT"))
                        replaced = "(" + replaced + ")";
                    out += replaced;
                    k = close + 1;
                    continue;
                }
            }
            out += Text(k);
            ++k;
        }
        if (to > from && significant(to - 1))
            lastEnd = out.size();
        if (likeOpen)
            endLike();
        if (!limit.empty()) {
            // Before a locking clause, else after the last word: a closing ";" or comment stays last.
            size_t at = limitAt != std::string::npos ? limitAt : lastEnd;
            out.insert(at, " LIMIT " + limit);
        }
        return out;
    }

    // SQL Server's data types that the other system spells differently, where a type stands: after a
    // column's name in a table definition, or after AS in a CAST.  The administrator's creation scripts
    // are written for SQL Server and run through here.  On success `*next` is the token after the type.
    bool ColumnType(const std::string& word, size_t k, size_t to, std::string* out, size_t* next) const {
        size_t p = Prev(k);
        bool typePlace =
            IsWord(p, "AS") || (definesColumns_ && p < toks_.size() &&
                                (toks_[p].kind == TokKind::Word || toks_[p].kind == TokKind::Ident));
        if (!typePlace)
            return false;
        bool pg = dialect_ == TSqlDialect::Postgres;
        // (MAX) sizes: neither system has them; a long text or binary value has a type of its own.
        size_t open = Next(k + 1, to);
        if (IsPunct(open, '(') && IsWord(Next(open + 1, to), "MAX") &&
            IsPunct(Next(Next(open + 1, to) + 1, to), ')')) {
            const char* type = word == "VARCHAR" || word == "NVARCHAR" ? "TEXT"
                               : word == "VARBINARY"                   ? (pg ? "BYTEA" : "BLOB")
                                                                       : nullptr;
            if (!type)
                return false;
            *out = type;
            *next = Next(Next(open + 1, to) + 1, to) + 1;
            return true;
        }
        if (!pg)
            return false; // SQLite takes any type name and gives it an affinity by its spelling
        static const char* const types[][2] = {
            {"DATETIME", "TIMESTAMP(3)"},
            {"SMALLDATETIME", "TIMESTAMP(0)"},
            {"TINYINT", "SMALLINT"},
            {"BIT", "SMALLINT"},
            {"NVARCHAR", "VARCHAR"},
            {"NCHAR", "CHAR"},
            {"NTEXT", "TEXT"},
            {"MONEY", "NUMERIC(19,4)"},
            {"SMALLMONEY", "NUMERIC(10,4)"},
            {"IMAGE", "BYTEA"},
            {"UNIQUEIDENTIFIER", "UUID"},
        };
        for (const auto& row : types)
            if (word == row[0]) {
                *out = row[1];
                *next = k + 1;
                return true;
            }
        return false;
    }

    // The SQL Server functions with another spelling elsewhere.  False leaves the call as written.
    bool Function(const std::string& name, size_t open, size_t close, std::string* out) {
        auto args = Arguments(open, close);
        bool pg = dialect_ == TSqlDialect::Postgres;
        if (name == "ISNULL" && args.size() == 2) {
            *out = "coalesce(" + Trimmed(args[0].first, args[0].second) + ", " +
                   Trimmed(args[1].first, args[1].second) + ")";
            return true;
        }
        // SQL Server's LEN leaves out trailing blanks.
        if (name == "LEN" && args.size() == 1) {
            *out = "length(rtrim(" + Trimmed(args[0].first, args[0].second) + "))";
            return true;
        }
        if (name == "GETDATE" && args.empty()) {
            *out = pg ? "LOCALTIMESTAMP(0)" : "datetime('now', 'localtime')";
            return true;
        }
        if ((name == "YEAR" || name == "MONTH" || name == "DAY") && args.size() == 1) {
            return DatePart(name == "YEAR"    ? "year"
                            : name == "MONTH" ? "month"
                                              : "day",
                            Trimmed(args[0].first, args[0].second), out);
        }
        if (args.empty())
            return false;
        size_t partTok = Next(args[0].first, args[0].second);
        if (partTok >= args[0].second || toks_[partTok].kind != TokKind::Word)
            return false;
        const char* part = CanonicalDatePart(Upper(partTok));
        // The date part is one word; anything written after it would be lost in the translation.
        if (!part || Next(partTok + 1, args[0].second) < args[0].second)
            return false;
        if (name == "DATEPART" && args.size() == 2)
            return DatePart(part, Trimmed(args[1].first, args[1].second), out);
        if (name == "DATEADD" && args.size() == 3)
            return DateAdd(part, Trimmed(args[1].first, args[1].second),
                           Trimmed(args[2].first, args[2].second), out);
        if (name == "DATEDIFF" && args.size() == 3)
            return DateDiff(part, Trimmed(args[1].first, args[1].second),
                            Trimmed(args[2].first, args[2].second), out);
        return false;
    }

    bool DatePart(const std::string& part, const std::string& value, std::string* out) {
        if (dialect_ == TSqlDialect::Postgres) {
            std::string ts = "CAST(" + value + " AS timestamp)";
            if (part == "weekday")
                *out = "(CAST(EXTRACT(DOW FROM " + ts + ") AS INTEGER) + 1)";
            else if (part == "week")
                return WeekOfYear(value, out);
            else
                *out = "CAST(EXTRACT(" + part + " FROM " + ts + ") AS INTEGER)";
            return true;
        }
        const char* fmt = part == "year"      ? "%Y"
                          : part == "month"   ? "%m"
                          : part == "day"     ? "%d"
                          : part == "doy"     ? "%j"
                          : part == "hour"    ? "%H"
                          : part == "minute"  ? "%M"
                          : part == "second"  ? "%S"
                          : part == "weekday" ? "%w"
                                              : nullptr;
        if (part == "week")
            return WeekOfYear(value, out);
        if (!fmt)
            return false;
        *out = "CAST(strftime('" + std::string(fmt) + "', " + value + ") AS INTEGER)";
        if (part == "weekday")
            *out = "(" + *out + " + 1)";
        return true;
    }

    // SQL Server's week: weeks begin on Sunday and the one holding 1 January is week 1.  The value is
    // written twice, so a marker in it is left to fail rather than take two parameters.
    bool WeekOfYear(const std::string& value, std::string* out) {
        if (value.find('?') != std::string::npos)
            return false;
        if (dialect_ == TSqlDialect::Postgres) {
            std::string ts = "CAST(" + value + " AS timestamp)";
            *out = "((CAST(EXTRACT(DOY FROM " + ts +
                   ") AS INTEGER) + CAST(EXTRACT(DOW FROM date_trunc('year', " + ts +
                   ")) AS INTEGER) - 1) / 7 + 1)";
        } else {
            *out = "((CAST(strftime('%j', " + value + ") AS INTEGER) + CAST(strftime('%w', " + value +
                   ", 'start of year') AS INTEGER) - 1) / 7 + 1)";
        }
        return true;
    }

    // The forms below write the later argument first.  When both arguments hold a "?" marker that
    // would bind each value to the other's marker, so a one-row derived table then takes the two in
    // their written order and the form works on its columns.
    static bool BothMarked(const std::string& a, const std::string& b) {
        return a.find('?') != std::string::npos && b.find('?') != std::string::npos;
    }
    static std::string InWrittenOrder(const std::string& form, const std::string& a, const std::string& b) {
        return "(SELECT " + form + " FROM (SELECT " + a + " AS korvel_a, " + b +
               " AS korvel_b) AS korvel_args)";
    }

    bool DateAdd(const std::string& part, const std::string& n, const std::string& value, std::string* out) {
        // SQLite's month arithmetic below writes its arguments more than once, which a marker cannot be.
        bool months =
            dialect_ == TSqlDialect::Sqlite && (part == "month" || part == "quarter" || part == "year");
        if (BothMarked(n, value) || (months && (n + value).find('?') != std::string::npos)) {
            std::string form;
            if (!DateAdd(part, "korvel_a", "korvel_b", &form))
                return false;
            // A column of the derived table has a type of its own: the count is a whole number.
            *out = InWrittenOrder(form, "CAST((" + n + ") AS INTEGER)", value);
            return true;
        }
        std::string unit = part;
        std::string count = "(" + n + ")";
        if (part == "week") {
            unit = "day";
            count = "(" + n + ") * 7";
        } else if (part == "quarter") {
            unit = "month";
            count = "(" + n + ") * 3";
        } else if (part == "doy" || part == "weekday") {
            unit = "day";
        }
        if (dialect_ == TSqlDialect::Postgres) {
            *out = "(CAST(" + value + " AS timestamp) + " + count + " * INTERVAL '1 " + unit + "')";
            return true;
        }
        std::string added = "datetime(" + value + ", (" + count + ") || ' " + unit + "s')";
        if ((unit == "month" || unit == "year") && value.find('?') == std::string::npos &&
            n.find('?') == std::string::npos) {
            // SQLite carries an overflowing day into the next month (31 March less a month is 3 March);
            // SQL Server stops at the last day of the month reached.
            std::string months = unit == "year" ? "(" + count + ") * 12" : count;
            *out = "min(" + added + ", date(" + value + ", 'start of month', ((" + months +
                   ") + 1) || ' months', '-1 day') || ' ' || time(" + value + "))";
        } else {
            *out = added;
        }
        return true;
    }

    // SQL Server counts the boundaries of the part crossed from `a` to `b`.  Each argument is written
    // once, so a "?" marker in it stays one parameter.  A month count is the distance between the two
    // months' first days divided by the mean month length: the error stays far below half a month.
    bool DateDiff(const std::string& part, const std::string& a, const std::string& b, std::string* out) {
        if (BothMarked(a, b)) {
            std::string form;
            if (!DateDiff(part, "korvel_a", "korvel_b", &form))
                return false;
            *out = InWrittenOrder(form, a, b);
            return true;
        }
        if (dialect_ == TSqlDialect::Postgres) {
            std::string ta = "CAST(" + a + " AS timestamp)", tb = "CAST(" + b + " AS timestamp)";
            if (part == "day" || part == "doy" || part == "weekday") {
                *out = "(CAST(" + b + " AS date) - CAST(" + a + " AS date))";
            } else if (part == "year") {
                *out = "CAST(EXTRACT(YEAR FROM " + tb + ") - EXTRACT(YEAR FROM " + ta + ") AS INTEGER)";
            } else if (part == "month") {
                *out = "CAST(ROUND((CAST(date_trunc('month', " + tb +
                       ") AS date) - CAST(date_trunc('month', " + ta + ") AS date)) / 30.436875) AS INTEGER)";
            } else if (part == "hour" || part == "minute" || part == "second") {
                const char* secs = part == "hour" ? "3600" : part == "minute" ? "60" : "1";
                *out = "CAST(FLOOR(EXTRACT(EPOCH FROM date_trunc('" + part + "', " + tb + ") - date_trunc('" +
                       part + "', " + ta + ")) / " + secs + ") AS INTEGER)";
            } else {
                return false;
            }
            return true;
        }
        if (part == "day" || part == "doy" || part == "weekday") {
            *out = "CAST(julianday(date(" + b + ")) - julianday(date(" + a + ")) AS INTEGER)";
        } else if (part == "year") {
            *out =
                "(CAST(strftime('%Y', " + b + ") AS INTEGER) - CAST(strftime('%Y', " + a + ") AS INTEGER))";
        } else if (part == "month") {
            *out = "CAST(ROUND((julianday(date(" + b + ", 'start of month')) - julianday(date(" + a +
                   ", 'start of month'))) / 30.436875) AS INTEGER)";
        } else if (part == "hour" || part == "minute" || part == "second") {
            const char* fmt = part == "hour"     ? "%Y-%m-%d %H:00:00"
                              : part == "minute" ? "%Y-%m-%d %H:%M:00"
                                                 : "%Y-%m-%d %H:%M:%S";
            const char* per = part == "hour" ? "24" : part == "minute" ? "1440" : "86400";
            *out = "CAST(ROUND((julianday(strftime('" + std::string(fmt) + "', " + b +
                   ")) - julianday(strftime('" + fmt + "', " + a + "))) * " + per + ") AS INTEGER)";
        } else {
            return false;
        }
        return true;
    }
};

} // namespace

long korvel::WaitForDelayMilliseconds(const char* sql, size_t length) {
    size_t at = 0;
    auto blanks = [&] {
        while (at < length && (sql[at] == ' ' || sql[at] == '\t' || sql[at] == '\r' || sql[at] == '\n'))
            ++at;
    };
    auto word = [&](const char* expected) {
        size_t n = std::strlen(expected);
        if (length - at < n || !SameNoCase(std::string_view(sql + at, n), expected))
            return false;
        at += n;
        return at == length || !std::isalnum(static_cast<unsigned char>(sql[at]));
    };
    auto digits = [&](size_t count, long& value) {
        value = 0;
        for (size_t i = 0; i < count; ++i, ++at) {
            if (at >= length || !std::isdigit(static_cast<unsigned char>(sql[at])))
                return false;
            value = value * 10 + (sql[at] - '0');
        }
        return true;
    };
    long hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
    blanks();
    if (!word("WAITFOR"))
        return -1;
    blanks();
    if (!word("DELAY"))
        return -1;
    blanks();
    if (at >= length || sql[at++] != '\'' || !digits(2, hours) || at >= length || sql[at++] != ':' ||
        !digits(2, minutes) || at >= length || sql[at++] != ':' || !digits(2, seconds) || minutes > 59 ||
        seconds > 59)
        return -1;
    if (at < length && sql[at] == '.') {
        ++at;
        long scale = 100;
        for (int i = 0; i < 3 && at < length && std::isdigit(static_cast<unsigned char>(sql[at]));
             ++i, ++at) {
            milliseconds += (sql[at] - '0') * scale;
            scale /= 10;
        }
    }
    if (at >= length || sql[at++] != '\'')
        return -1;
    blanks();
    if (at < length && sql[at] == ';')
        ++at;
    blanks();
    if (at != length)
        return -1;
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
}

bool korvel::TranslateSql(TSqlDialect dialect, const char* sql, size_t length, std::string* out) {
    if (dialect == TSqlDialect::SqlServer) {
        out->assign(sql, length);
        return true;
    }
    long wait = WaitForDelayMilliseconds(sql, length);
    if (wait >= 0) {
        if (dialect != TSqlDialect::Postgres)
            return false;
        char text[64];
        std::snprintf(text, sizeof text, "SELECT pg_sleep(%ld.%03ld)", wait / 1000, wait % 1000);
        out->assign(text);
        return true;
    }
    return Translator(dialect, sql, length).Run(out);
}
