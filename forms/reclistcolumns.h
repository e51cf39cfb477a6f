// What a record list view shows, worked out without any window: its columns from a column specification,
// the text of a row, the status text of a partly or fully fetched list, and the where-clause of a lookup.
// The list view itself holds no texts: it asks for a cell when it paints it (reclistbox.h).
#pragma once

#include <string>
#include <vector>

class TDBRecord;
struct TAttribute;
struct TEntity;
struct TRelationship;

struct TListColumn {
    int Attribute;       // index in the entity
    std::string Heading; // empty: the column has no list-view column ("noshow")
    int Width;           // in characters; 0 gives a column of no width
    bool Shown;          // false for a "noshow" attribute: it keeps its place but gets no list-view column
};

// The columns of a list of `entity`.  The specification is "Name['Heading',30],Code ORDER BY Name": entries
// separated by "," up to the first blank outside square brackets; an empty one, one beginning with a blank
// and one beginning with "ORDER BY" give the default columns (every attribute but shadows and, for a list
// reached through `relationship`, the attribute that repeats the parent's key).  An unknown name shows the
// entity's first attribute.
std::vector<TListColumn> ListColumns(const TEntity* entity, const char* specification,
                                     const TRelationship* relationship);

// The row's display text: the columns' values joined by tabs, "noshow" columns left out unless `allFields`.
// Code-list numbers show their code, BIT "Y"/"N", dates and times by the attribute's picture, passwords
// as "*" per character; a tab or line break inside a value shows as a blank.  A missing record gives "?".
std::string ListRowText(TDBRecord* record, const TEntity* entity, const std::vector<TListColumn>& columns,
                        bool allFields);
// The same values one by one, for a writer that must not split them again at a TAB inside a value (the
// record export).  A missing record gives no values.
std::vector<std::string> ListRowValues(TDBRecord* record, const TEntity* entity,
                                       const std::vector<TListColumn>& columns, bool allFields);

// "No records found", "1 record found", "57 records found", each followed by ", more to come" or
// ", search complete".
std::string ListStatusText(long count, bool moreToCome);
// The short form of a list on an entity form: "(57)", or "(57...)" while more rows wait.
std::string ShortListStatusText(long count, bool moreToCome);

// The lookup's clause (without "WHERE"): a condition on the related column for each attribute of the
// record that refers through `relationship` and holds a value (not "1900-01-01" or "1901-01-01"), joined by
// " AND ", then "ORDER BY" and the relationship's `orderby` when it has one.  Values are SQL literals with
// their single quotes doubled; a text key matches as a prefix (LIKE '<value>%').
std::string LookupWhereClause(TDBRecord* record, const TRelationship* relationship);

namespace korvel {
// What a password field (picture "@PASSWORD", any case) shows wherever it is shown, in a list as on a
// printed page: one "*" a character of the value.  Any other field's value as it is.
std::string MaskedIfPassword(const TAttribute& attribute, const char* value);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
