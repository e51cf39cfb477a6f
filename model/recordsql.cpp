#include "recordsql.h"

#include "sqlapi.h"

void AddStoredColumns(TSqlText& sql, TEntity* entity, const char* separator) {
    int first = 1;
    for (int i = 0; i < entity->attributecount; ++i) {
        if (!IsStoredColumn(entity->attributes[i]))
            continue;
        if (!first)
            sql.Add(separator);
        sql.Add(entity->attributes[i].name);
        first = 0;
    }
}

void AddKeyColumns(TSqlText& sql, TEntity* entity, const char* separator) {
    int first = 1;
    for (int i = 0; i < entity->attributecount; ++i) {
        if (!IsKeyColumn(entity->attributes[i]))
            continue;
        if (!first)
            sql.Add(separator);
        sql.Add(entity->attributes[i].name);
        first = 0;
    }
}

void AddKeyConditions(TSqlText& sql, TEntity* entity) {
    int first = 1;
    for (int i = 0; i < entity->attributecount; ++i) {
        if (!IsKeyColumn(entity->attributes[i]))
            continue;
        if (!first)
            sql.Add(" AND ");
        sql.Add(entity->attributes[i].name).Add("=?");
        first = 0;
    }
}

int IndexOf(TEntity* entity, const TAttribute* attr) {
    for (int i = 0; i < entity->attributecount; ++i)
        if (&entity->attributes[i] == attr)
            return i;
    return -1;
}

bool LeadsToChildren(TEntity* entity, const TRelationship& rel) {
    if (rel.primaryentity != entity)
        return false;
    return !(rel.foreignentity == entity && !rel.tomany);
}

int BindKey(TSQLStatement* statement, TEntity* entity, int first, TDBRecord* record,
            const char* (TDBRecord::*value)(int)) {
    int marker = first;
    for (int i = 0; i < entity->attributecount; ++i) {
        const TAttribute& a = entity->attributes[i];
        if (IsKeyColumn(a))
            statement->BindParam(marker++, a.type, a.precision, a.scale, (record->*value)(i));
    }
    return marker;
}
