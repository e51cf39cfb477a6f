/*
 * Turns a parameter block into a linked list of parameters, then builds the clause that carries
 * the user's values. ParseParameterBlock fills the list with prompts and defaults, SetValue
 * overwrites that combined text with an entered value, and SubstituteParameters reads the same
 * Value field. Prompt and Default therefore have to be taken before SetValue, and substitution has
 * to come after it. TypedDateToIso is a separate step that rewrites a day-first date for the
 * database and does not touch the list.
 */
#include "queryparams.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "asciitext.h"
#include "dates.h"
#include "heapstr.h"
#include "seams.h"
#include "sqlscan.h"

TQueryParameter::TQueryParameter() {
    Name = EmptyString;
    Second = EmptyString;
    Value = EmptyString;
}

TQueryParameter::~TQueryParameter() {
    FreeString(&Name);
    FreeString(&Second);
    FreeString(&Value);
}

std::string TQueryParameter::Prompt() const {
    const char* tilde = std::strchr(Value, '~');
    return tilde ? std::string(Value, tilde - Value) : std::string(Value);
}

std::string TQueryParameter::Default() const {
    const char* tilde = std::strchr(Value, '~');
    if (!tilde)
        return std::string();
    // The default is worked out at each call, so "From~CurDate()" on 5 March 2024 gives
    // "05/03/2024".
    if (SameNoCase(tilde + 1, "curdate()")) {
        TAppTime now{};
        AppLocalTime(&now);
        char text[16];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", now.Day, now.Month, now.Year);
        return text;
    }
    return tilde + 1;
}

void TQueryParameter::SetValue(const char* text) {
    // The "prompt~default" text the block gave is the dialog's to free when the typed value replaces it.
    char* old = Value;
    // The copy is made before the old text is freed, so the argument may point into the value
    // being replaced.
    DupString(&Value, text);
    FreeString(&old);
}

TQueryParameterList::~TQueryParameterList() {
    TQueryParameter* p = First;
    while (p) {
        // The link is read before the delete, because it lives inside the parameter being freed.
        TQueryParameter* next = static_cast<TQueryParameter*>(p->Next);
        delete p;
        p = next;
    }
}

void TQueryParameterList::Append(TQueryParameter* parameter) {
    // ListAppend works on a plain TListLink pointer, so First goes through a local and is cast
    // back. The list owns the parameter from here on, as its destructor deletes it.
    TListLink* head = First;
    ListAppend(&head, parameter);
    First = static_cast<TQueryParameter*>(head);
    ++Count;
}

int korvel::ParseParameterBlock(const char* block, TQueryParameterList* list) {
    int added = 0;
    const char* p = block;
    while (*p) {
        while (*p == ' ' || *p == ';')
            ++p;
        if (!*p)
            break;
        const char* end = std::strchr(p, ';');
        std::string entry = end ? std::string(p, end - p) : std::string(p);
        // The position stays on the ";" and the skip at the top of the next pass steps over it.
        p = end ? end : p + entry.size();
        if (entry.empty())
            continue;
        auto* parameter = new TQueryParameter;
        size_t equals = entry.find('=');
        // Without "=" the whole entry becomes the name, and the value stays empty with type 0.
        DupString(&parameter->Name, entry.substr(0, equals).c_str());
        if (equals != std::string::npos) {
            std::string rest = entry.substr(equals + 1);
            // The first comma ends the value, so a prompt or default cannot contain one.
            // "from=From date~curdate(),1" gives the name "from", the value "From date~curdate()"
            // and type 1.
            size_t comma = rest.find(',');
            DupString(&parameter->Value, rest.substr(0, comma).c_str());
            if (comma != std::string::npos && comma + 1 < rest.size())
                parameter->Type = std::strtod(rest.c_str() + comma + 1, nullptr);
        }
        list->Append(parameter);
        ++added;
    }
    return added;
}

namespace {

bool StartsWord(char c) {
    return c == ' ' || c == '\'' || c == '=' || c == '>' || c == '<';
}

void AppendDoubled(std::string& out, const char* value) {
    for (const char* v = value; *v; ++v) {
        out += *v;
        if (*v == '\'')
            out += '\'';
    }
}

} // namespace

std::string korvel::SubstituteParameters(const char* clause, const TQueryParameterList& list) {
    // Where each "$" stands as the database reads the clause: a reference in the SQL itself gets its value
    // as a quoted literal, one inside the author's literal gets it with its quotes doubled, and one inside
    // a quoted name or a comment is left as written (a value there could end the name or the comment).
    size_t length = std::strlen(clause);
    // The marker scanner looks for "?", so each "$" is disguised as one and each real "?" is
    // blanked to keep it from counting as a reference. One character replaces one, so the offsets
    // found also hold in the clause.
    std::string scanned(clause, length);
    for (char& c : scanned)
        c = c == '$' ? '?' : c == '?' ? ' ' : c;
    std::vector<size_t> inSql = SqlMarkerOffsets(TSqlDialect::SqlServer, scanned.data(), length);
    std::vector<std::pair<size_t, size_t>> quoted = SqlQuotedSpans(TSqlDialect::SqlServer, clause, length);
    size_t sqlAt = 0, spanAt = 0;

    std::string out;
    size_t word = 0; // where the current word starts in `out`
    for (size_t i = 0; i < length; ++i) {
        char c = clause[i];
        if (StartsWord(c)) {
            out += c;
            word = out.size();
            continue;
        }
        if (c != '$') {
            // In "[a]no$" the "]" is no word-starting character; without this reset the word would
            // be "[a]no", which would not match the parameter "no".
            out += c;
            // A reference never reaches back into a literal or quoted name that ends here.
            size_t closing = spanAt;
            while (closing < quoted.size() && quoted[closing].second <= i)
                ++closing;
            if (closing < quoted.size() && quoted[closing].second == i + 1)
                word = out.size();
            continue;
        }
        // Both cursors only move forward, since the offsets are compared with a rising i; spans
        // that end at or before this "$" are dropped.
        while (sqlAt < inSql.size() && inSql[sqlAt] < i)
            ++sqlAt;
        while (spanAt < quoted.size() && quoted[spanAt].second <= i)
            ++spanAt;
        bool sql = sqlAt < inSql.size() && inSql[sqlAt] == i;
        bool literal = !sql && spanAt < quoted.size() && quoted[spanAt].first < i &&
                       clause[quoted[spanAt].first] == '\'';
        // The name is taken from the output, where it has already been copied. For "no=no$" the
        // word starts after "=", so "no" is looked up, erased and replaced, giving "no='5'" for
        // the value 5.
        std::string current = out.substr(word);
        const TQueryParameter* found = nullptr;
        for (TQueryParameter* p = list.First; p && (sql || literal);
             p = static_cast<TQueryParameter*>(p->Next))
            if (SameNoCase(p->Name, current.c_str(), current.size())) {
                found = p;
                break;
            }
        if (!found) {
            out += '$';
        } else {
            out.erase(word);
            if (sql)
                out += '\'';
            AppendDoubled(out, found->Value);
            if (sql)
                out += '\'';
        }
        // The next word starts after the inserted value, so text from a value is never read as
        // part of a later reference's name.
        word = out.size();
    }
    return out;
}

std::string korvel::TypedDateToIso(const char* text) {
    // Digits, a separator, digits, the same separator, digits: anything else is not a date.
    const char* p = text;
    int parts = 0;
    char separator = 0;
    while (*p) {
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return text;
        while (std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        ++parts;
        if (!*p)
            break;
        // The first separator fixes the one that must follow: "5/3-98" comes back unchanged, while
        // "5/3/98" goes on to DisplayDateToIso.
        if ((*p != '/' && *p != '-') || (separator && *p != separator))
            return text;
        separator = *p++;
    }
    if (parts != 3)
        return text;
    return DisplayDateToIso(text);
}
