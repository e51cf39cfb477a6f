// Pieces of SQL text that the record operations share: column lists and key conditions generated from
// the entity's attributes.
#pragma once

#include "datamodel.h"
#include "dbrecord.h"
#include "sqltext.h"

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

class TSQLStatement;

// The index of `attr` among the entity's attributes, or -1.
int IndexOf(TEntity* entity, const TAttribute* attr);
// Whether the relationship runs from the entity to rows that depend on it (a one-to-one relationship of
// the entity with itself names its parent instead).
bool LeadsToChildren(TEntity* entity, const TRelationship& rel);
// Binds the record's key values (old or current, as the getter `value` gives them) from marker `first`
// on; returns the next marker.
int BindKey(TSQLStatement* statement, TEntity* entity, int first, TDBRecord* record,
            const char* (TDBRecord::*value)(int));

// Statuses that mean a statement failed at the database.
inline bool IsDatabaseFailure(int status) {
    return status == 102 || status == 104 || status == 107 || status == 108 || status == 113;
}
