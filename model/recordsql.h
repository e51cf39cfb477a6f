// Pieces of SQL text that the record operations share: column lists and key conditions generated from
// the entity's attributes.
#pragma once

#include "datamodel.h"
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
// Names compared without regard to letter case.
int NameEqualNoCase(const char* a, const char* b);

// Statuses that mean a statement failed at the database.
inline bool IsDatabaseFailure(int status) {
    return status == 102 || status == 104 || status == 107 || status == 108 || status == 113;
}
