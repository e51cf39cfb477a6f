/*
 * Turns an entity's attributes into column lists, key conditions and bound values for SQL
 * statements. Conditions hold only "?" markers; the values follow separately, through a record's
 * getter or a list of key and value pairs. The text and the binding walk the same attributes or
 * pairs in the same order, which is what makes each value meet its own marker. Nothing is kept
 * between calls.
 */
#include "recordsql.h"

#include "asciitext.h"
#include "dbrecord.h"
#include "sqlapi.h"
#include "sqlparamarray.h"

void korvel::AddStoredColumns(TSqlText& sql, TEntity* entity, const char* separator) {
    int first = 1;
    for (int i = 0; i < entity->attributecount; ++i) {
        if (!IsStoredColumn(entity->attributes[i]))
            continue;
        // Tested by a flag, not by i, because skipped attributes may come first: with A shadow and
        // B, C stored, the separator ", " gives "B, C".
        if (!first)
            sql.Add(separator);
        sql.Add(entity->attributes[i].name);
        first = 0;
    }
}

void korvel::AddKeyColumns(TSqlText& sql, TEntity* entity, const char* separator) {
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

void korvel::AddKeyConditions(TSqlText& sql, TEntity* entity) {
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

int korvel::IndexOf(TEntity* entity, const TAttribute* attr) {
    for (int i = 0; i < entity->attributecount; ++i)
        if (&entity->attributes[i] == attr)
            return i;
    return -1;
}

bool korvel::LeadsToChildren(TEntity* entity, const TRelationship& rel) {
    if (rel.primaryentity != entity)
        return false;
    // Of the entity's relationships with itself, only a to-many one leads to children.
    return !(rel.foreignentity == entity && !rel.tomany);
}

std::string korvel::RelationshipWords(const TRelationship& rel) {
    std::string words = rel.name ? rel.name : "";
    const char* table = rel.caption && *rel.caption ? rel.caption : rel.withent;
    // A caption that differs from the name only in case adds nothing and is dropped. Without a
    // name, the caption stands alone, without parentheses.
    if (table && *table && !SameNoCase(table, words.c_str()))
        words += words.empty() ? table : std::string(" (") + table + ")";
    return words;
}

int korvel::BindKey(TSQLStatement* statement, TEntity* entity, int first, TDBRecord* record,
            const char* (TDBRecord::*value)(int)) {
    int marker = first;
    for (int i = 0; i < entity->attributecount; ++i) {
        const TAttribute& a = entity->attributes[i];
        // The marker advances only at key columns, while the getter takes the attribute's index.
        // With keys at 0 and 3 and first 5, marker 5 gets value(0), marker 6 gets value(3), and 7
        // is returned.
        if (IsKeyColumn(a))
            BindAttribute(*statement, marker++, a, (record->*value)(i));
    }
    return marker;
}

int korvel::BindAttribute(TSQLStatement& statement, int marker, const TAttribute& attribute,
                          const char* value, bool emptyIsText) {
    // A refused value is said by the field's label, as the form shows it, not by its marker's number.
    const char* name = attribute.label && *attribute.label ? attribute.label : attribute.name;
    // NOTE(decimal-scale): a NUMERIC or DECIMAL value goes rounded to its column's scale, as SQL Server and
    // PostgreSQL store it, also to SQLite, which would keep every digit typed.
    std::string rounded;
    // From here value may point into rounded, which must therefore outlive the BindParam call. A
    // null value skips the rounding and is passed on as null.
    if (value && ScaledDecimalText(attribute.type, attribute.scale, value, &rounded))
        value = rounded.c_str();
    return statement.BindParam(marker, attribute.type, attribute.precision, attribute.scale, value, name,
                               emptyIsText);
}

int korvel::SetAttributeValue(TSQLParamArray& values, int column, const TAttribute& attribute,
                              std::string_view value, std::string* why, bool emptyIsText) {
    std::string rounded;
    if (ScaledDecimalText(attribute.type, attribute.scale, value, &rounded))
        value = rounded;
    return values.SetValue(column, value, why, emptyIsText);
}

std::vector<TKeyValue> korvel::ChildKeyValues(TDBRecord* record, const TRelationship* reverse, TEntity* child) {
    std::vector<TKeyValue> keys;
    if (reverse == nullptr || child == nullptr)
        return keys;
    for (int i = 0; i < child->attributecount; ++i) {
        TAttribute& column = child->attributes[i];
        // A column with no attribute to refer to still gets an entry, with an empty value, so its
        // condition stays in the query instead of widening it.
        if (column.foreignrel == reverse)
            keys.push_back({&column, column.primattr ? record->GetValue(column.primattr->name) : ""});
    }
    return keys;
}

std::vector<TKeyValue> korvel::ParentKeyValues(TDBRecord* record, const TRelationship* rel, TEntity* parent) {
    std::vector<TKeyValue> keys;
    TEntity* holder = rel->foreignentity;
    if (holder == nullptr || parent == nullptr)
        return keys;
    for (int i = 0; i < holder->attributecount; ++i) {
        const TAttribute& attribute = holder->attributes[i];
        if (attribute.foreignrel != rel || attribute.primattr == nullptr)
            continue;
        // IndexOf compares addresses, so an attribute of the same name in another entity does not
        // count as the parent's.
        if (IndexOf(parent, attribute.primattr) >= 0)
            keys.push_back({attribute.primattr, record->GetValue(i)});
    }
    return keys;
}

// An empty list also gives true, so a relationship that yields no key columns is treated like one
// without values.
bool korvel::AllKeyValuesEmpty(const std::vector<TKeyValue>& keys) {
    for (const TKeyValue& key : keys)
        if (!key.value.empty())
            return false;
    return true;
}

// An empty list adds no text at all, so the caller gets no condition from it.
void korvel::AddKeyConditions(TSqlText& sql, const std::vector<TKeyValue>& keys) {
    for (size_t i = 0; i < keys.size(); ++i)
        sql.Add(i > 0 ? " AND " : "").Add(keys[i].column->name).Add("=?");
}

// Must get the same list as AddKeyConditions, in the same order. An empty value is bound as NULL,
// which "=?" never matches, so one empty part of a key is enough to find no row.
int korvel::BindKeyValues(TSQLStatement& statement, int first, const std::vector<TKeyValue>& keys) {
    int marker = first;
    for (const TKeyValue& key : keys)
        BindAttribute(statement, marker++, *key.column, key.value.c_str());
    return marker;
}
