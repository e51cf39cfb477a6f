/*
 * Turns a column specification into column descriptions and a record into the texts for them.
 * ListColumns stores attribute indexes, which ListRowValues later uses to read and format the
 * record's values, and ListRowText joins those same values into one line; the columns must
 * therefore be used with the entity they were made from. The status texts and the lookup clause
 * are built from their arguments alone, and nothing is kept between calls.
 */
#include "reclistcolumns.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "asciitext.h"
#include "attrkind.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "pictures.h"
#include "sqltypenames.h"

namespace {

bool IsNoShow(const TAttribute& attr) {
    return SameNoCase(attr.picture, "noshow");
}

int DefaultWidth(const TAttribute& attr, const std::string& heading) {
    return std::max(static_cast<int>(heading.size()), AttributeDisplayWidth(attr));
}

// One entry "Name['Heading',30]": the attribute name, the heading (empty when none) and the width (0 when
// none).  Moves `at` past the entry.
void ParseEntry(const char*& at, std::string* name, std::string* heading, int* width) {
    // The name, heading and width are appended to, so the caller passes empty strings and 0. A
    // blank ends the name because it also ends the column part of the specification.
    while (*at && *at != '[' && *at != ',' && *at != ' ')
        *name += *at++;
    if (*at != '[')
        return;
    at++;
    if (*at == '"' || *at == '\'') {
        char quote = *at++;
        while (*at) {
            // A doubled quote stands for one quote character and has to be tested before the
            // closing quote: 'Driver''s' reads as Driver's.
            if (*at == quote && at[1] == quote) {
                *heading += quote;
                at += 2;
            } else if (*at == quote) {
                at++;
                break;
            } else {
                *heading += *at++;
            }
        }
    }
    if (*at == ',')
        at++;
    while (*at >= '0' && *at <= '9')
        *width = *width * 10 + (*at++ - '0');
    // Skips whatever else stands before the bracket, so the next entry starts cleanly; if the
    // bracket is missing, the rest of the text is used up.
    while (*at && *at != ']')
        at++;
    if (*at == ']')
        at++;
}

std::string ShownValue(const TAttribute& attr, const char* value) {
    // Code lists are looked up by number, so a character attribute with a code list shows its own
    // value instead.
    if (attr.codelist && !IsCharacterType(attr.type)) {
        if (!*value)
            return "";
        char* end = nullptr;
        long n = std::strtol(value, &end, 10);
        // The whole value must be a number within the list: "2" shows the code of item 2, while
        // "2x", "-1" or a number past the end shows as it stands.
        if (end != value && *end == '\0' && n >= 0 && n < attr.codelist->itemcount)
            return attr.codelist->items[n].code;
        return value;
    }
    switch (attr.type) {
    case SqlTypeBit:
        // An empty value stays empty, so an unset bit is told apart from "N".
        return *value ? (std::atoi(value) != 0 ? "Y" : "N") : "";
    case SqlTypeDate:
        return FormatIsoDate(value, attr.picture);
    case SqlTypeTime:
        return FormatIsoTime(value, attr.picture);
    case SqlTypeTimestamp:
        return FormatIsoTimestamp(value, attr.picture);
    default:
        break;
    }
    return MaskedIfPassword(attr, value);
}

// Doubles each single quote, O'Neil becoming O''Neil, so that the value cannot end its SQL literal
// early. The caller adds the enclosing quotes.
std::string Quoted(const char* value) {
    std::string text;
    for (const char* p = value; *p; p++) {
        text += *p;
        if (*p == '\'')
            text += '\'';
    }
    return text;
}

} // namespace

std::string korvel::MaskedIfPassword(const TAttribute& attribute, const char* value) {
    if (!value)
        return "";
    if (SameNoCase(attribute.picture, "@PASSWORD"))
        return std::string(std::strlen(value), '*');
    return value;
}

std::vector<TListColumn> ListColumns(const TEntity* entity, const char* specification,
                                     const TRelationship* relationship) {
    std::vector<TListColumn> columns;
    const char* spec = specification ? specification : "";
    // Without the last test, "ORDER BY Name" would be read as an entry called "ORDER" and show the
    // first attribute.
    if (spec[0] == '\0' || spec[0] == ' ' || StartsWithNoCase(spec, "ORDER BY")) {
        for (int i = 0; i < entity->attributecount; i++) {
            const TAttribute& attr = entity->attributes[i];
            // Testing attr.foreignrel first matters when the relationship has no reverse: two null
            // pointers would compare equal and drop every ordinary attribute.
            if (attr.shadow || (relationship && attr.foreignrel && attr.foreignrel == relationship->reverse))
                continue;
            // A "noshow" attribute keeps its place without a list-view column, so that an export of all
            // fields still writes it.
            if (IsNoShow(attr)) {
                columns.push_back({i, "", 0, false});
                continue;
            }
            // A hidden attribute still gets a list-view column, of width 0, and its value stays in
            // the row text; a "noshow" one gets no column.
            columns.push_back({i, attr.label, attr.hidden ? 0 : DefaultWidth(attr, attr.label), true});
        }
        return columns;
    }
    const char* at = spec;
    // "Name['Full name',30],Code ORDER BY Name" gives two columns: Name with its heading and width
    // 30, then Code with its label and default width. The blank after Code ends the loop.
    while (*at && *at != ' ') {
        std::string name, heading;
        int width = 0;
        ParseEntry(at, &name, &heading, &width);
        // Stays 0 for an unknown name, so the entity must have at least one attribute.
        int index = 0;
        for (int i = 0; i < entity->attributecount; i++)
            if (SameNoCase(entity->attributes[i].name, name.c_str())) {
                index = i;
                break;
            }
        const TAttribute& attr = entity->attributes[index];
        if (IsNoShow(attr)) {
            columns.push_back({index, "", 0, false});
        } else {
            if (heading.empty())
                heading = attr.label;
            // A width of 0 in the specification counts as none given and takes the default. The
            // attribute's hidden flag is not consulted here.
            columns.push_back({index, heading, width >= 1 ? width : DefaultWidth(attr, heading), true});
        }
        if (*at == ',')
            at++;
    }
    return columns;
}

std::vector<std::string> ListRowValues(TDBRecord* record, const TEntity* entity,
                                       const std::vector<TListColumn>& columns, bool allFields) {
    std::vector<std::string> values;
    if (!record)
        return values;
    for (const TListColumn& column : columns) {
        if (!column.Shown && !allFields)
            continue;
        const TAttribute& attr = entity->attributes[column.Attribute];
        // A null value becomes an empty text and is still added, so the values stay in step with
        // the columns.
        const char* value = record->GetCalculatedValue(column.Attribute);
        values.push_back(ShownValue(attr, value ? value : ""));
    }
    return values;
}

std::string ListRowText(TDBRecord* record, const TEntity* entity, const std::vector<TListColumn>& columns,
                        bool allFields) {
    if (!record)
        return "?";
    std::string text;
    // A flag is needed because testing for empty text would lose the tab after an empty first
    // value: "" and "B" must give a tab and then B.
    bool first = true;
    for (const std::string& value : ListRowValues(record, entity, columns, allFields)) {
        if (!first)
            text += '\t';
        first = false;
        // The views split the text at its tabs again: a tab or line break inside a value (pasted from a
        // spreadsheet, or imported) would show the columns after it under the wrong headings.
        for (char c : value)
            text += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
    }
    return text;
}

// The count is of rows fetched so far, so it can still grow while moreToCome is true.
std::string ListStatusText(long count, bool moreToCome) {
    std::string text = count == 0   ? std::string("No records found")
                       : count == 1 ? std::string("1 record found")
                                    : std::to_string(count) + " records found";
    return text + (moreToCome ? ", more to come" : ", search complete");
}

std::string ShortListStatusText(long count, bool moreToCome) {
    std::string text = "(";
    text += std::to_string(count);
    text += moreToCome ? "...)" : ")";
    return text;
}

std::string LookupWhereClause(TDBRecord* record, const TRelationship* relationship) {
    const TEntity* entity = record->GetEntity();
    std::string clause;
    for (int i = 0; i < entity->attributecount; i++) {
        const TAttribute& attr = entity->attributes[i];
        if (attr.foreignrel != relationship || !attr.primattr)
            continue;
        const char* value = record->GetCalculatedValue(i);
        // Skipping these keeps an unfilled key from narrowing the candidates; if all are skipped,
        // no condition remains.
        if (!value || !*value || SameNoCase(value, "1900-01-01") || SameNoCase(value, "1901-01-01"))
            continue;
        if (!clause.empty())
            clause += " AND ";
        // A text key AB on column Code gives Code LIKE 'AB%', and a numeric key 12 on Id gives
        // Id='12'.
        clause += attr.primattr->name;
        if (IsCharacterType(attr.type))
            clause += " LIKE '" + Quoted(value) + "%'";
        else if (attr.type == SqlTypeDate || attr.type == SqlTypeTime || attr.type == SqlTypeTimestamp)
            clause += " = '" + Quoted(value) + "'";
        else
            clause += "='" + Quoted(value) + "'";
    }
    // With no condition the clause begins directly with ORDER BY, so the blank is added only after
    // conditions.
    if (relationship->orderby[0] != '\0')
        clause += std::string(clause.empty() ? "" : " ") + "ORDER BY " + relationship->orderby;
    return clause;
}
