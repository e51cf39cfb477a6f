// Pieces of SQL text that the record operations share: column lists and key conditions generated from
// the entity's attributes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "datamodel.h"
#include "dates.h"
#include "dbrecord.h"
#include "numbers.h"
#include "sqltypenames.h"
#include "sqltext.h"

class TSQLParamArray;
class TSQLStatement;

namespace korvel {

// A stored column: every attribute without the shadow flag.
inline bool IsStoredColumn(const TAttribute& a) {
    return !a.shadow;
}
// A key column: the key flag on an attribute that is not an alias of another.
inline bool IsKeyColumn(const TAttribute& a) {
    return a.key && a.realattr == -1;
}

// The stored columns joined by `separator`.
void AddStoredColumns(TSqlText& sql, TEntity* entity, const char* separator);
// The key columns joined by `separator`.
void AddKeyColumns(TSqlText& sql, TEntity* entity, const char* separator);
// "K1=? AND K2=?".
void AddKeyConditions(TSqlText& sql, TEntity* entity);

// The index of `attr` among the entity's attributes, or -1.
int IndexOf(TEntity* entity, const TAttribute* attr);
// Whether the relationship runs from the entity to rows that depend on it (a one-to-one relationship of
// the entity with itself names its parent instead).
bool LeadsToChildren(TEntity* entity, const TRelationship& rel);
// How a message names a relationship to the user: its name and, when that says something more, the
// caption of the related table ("LOCATIONS (Raw Material Location)").
std::string RelationshipWords(const TRelationship& rel);
// Binds the record's key values (old or current, as the getter `value` gives them) from marker `first`
// on; returns the next marker.
int BindKey(TSQLStatement* statement, TEntity* entity, int first, TDBRecord* record,
            const char* (TDBRecord::*value)(int));

// Binds `value` at `marker` as a value of the attribute's column: its SQL type, precision and scale (see
// TSQLStatement::BindParam, which refuses a value the type cannot hold, naming the field by its label,
// and sends the empty text as NULL unless `emptyIsText` is set for a character column).  BindParam's
// result.
int BindAttribute(TSQLStatement& statement, int marker, const TAttribute& attribute, const char* value,
                  bool emptyIsText = false);

// The same for a statement that takes many rows at once: sets column `column` of the last row of `values`
// (a column of the attribute's type, precision and scale) to `value` as BindAttribute binds it, a NUMERIC
// or DECIMAL value rounded to its column's scale.  TSQLParamArray::SetValue's result, *why saying why a
// value was refused.
int SetAttributeValue(TSQLParamArray& values, int column, const TAttribute& attribute, std::string_view value,
                      std::string* why, bool emptyIsText = false);

// One key column of a relationship and the value it must have.
struct TKeyValue {
    TAttribute* column;
    std::string value;
};
// The rows that refer to the record: the columns of `child` that hold a foreign key along `reverse` (the
// relationship as the child sees it), each with the record's value of the attribute it refers to.  Empty
// when `reverse` or `child` is null.
std::vector<TKeyValue> ChildKeyValues(TDBRecord* record, const TRelationship* reverse, TEntity* child);
// The row the record refers to: for each of the record's foreign-key attributes along `rel` (the record is
// of rel's foreign entity), the attribute of `parent` it refers to and the record's value.  Attributes that
// refer outside `parent` are left out.
std::vector<TKeyValue> ParentKeyValues(TDBRecord* record, const TRelationship* rel, TEntity* parent);
// Whether every value is empty (no row can match).
bool AllKeyValuesEmpty(const std::vector<TKeyValue>& keys);
// "C1=? AND C2=?" over the key columns.
void AddKeyConditions(TSqlText& sql, const std::vector<TKeyValue>& keys);
// Binds the values in order from marker `first` on; returns the next marker.
int BindKeyValues(TSQLStatement& statement, int first, const std::vector<TKeyValue>& keys);

// Prepares and runs a query whose "?" markers take `values` in order, each bound as its column's type;
// the statement's return code.  The SQLite driver steps through a result as it is fetched only while the
// statement has no parameters: with one bound it reads the whole result at execute, whatever the cursor,
// so a list over a large table would wait for every row and hold them all.  On a SQLite connection the
// statement has to itself (`ownConnection`) the values are therefore written, bound, into a temporary
// table of that connection first, and the query reads each one from there: the values still reach the
// database only as parameters, and the query's rows come as they are fetched.  Elsewhere, and on a
// connection other statements share (where the driver steps one statement at a time anyway), the query
// is bound as it stands.
int ExecuteQuery(TSQLStatement& statement, const char* sql, const std::vector<TKeyValue>& values,
                 bool ownConnection);

// A value fetched from the attribute's column as the record keeps it, so that a list or a form holds the
// same text on every database: a NUMERIC or DECIMAL value with the declared scale of the column (SQLite
// gives "25" where PostgreSQL and SQL Server give "25.00"), a TIMESTAMP without the zeros at the end of
// its fraction of a second (see NOTE(timestamp-fraction)).  True when `out` holds the text to keep in
// place of the fetched one.
//
// NOTE(timestamp-fraction): the SQLite driver writes a bound timestamp with its milliseconds
// ("2025-03-01 10:15:00.000") and SQLite keeps that text, so every row the program stores there reads
// back with ".000", where PostgreSQL prints no zero fraction.  The form shows a timestamp without the
// fraction and writes that back, so a record read with ".000" saw its key changed at every store (a
// reading with checks could not be stored without cascading its key).  Kept without the zeros, the value
// still finds its row: bound, it reaches the driver as the same moment and is written with ".000" again,
// as the rows already stored are.
inline bool FetchedValueText(const TAttribute& attribute, const char* text, size_t length, std::string* out) {
    if (attribute.type == SqlTypeTimestamp)
        return PlainTimestampText(text, length, out);
    if (attribute.type != SqlTypeNumeric && attribute.type != SqlTypeDecimal)
        return false;
    return FixedScaleNumberText(text, length, attribute.scale, out);
}

// Statuses that mean a statement failed at the database.
inline bool IsDatabaseFailure(int status) {
    return status == 102 || status == 104 || status == 107 || status == 108 || status == 113;
}

} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
