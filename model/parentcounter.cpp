#include "parentcounter.h"

#include <string>
#include <vector>

#include "datamodel.h"
#include "dbrecord.h"
#include "recordsql.h"
#include "recordtx.h"
#include "sqlapi.h"
#include "sqltext.h"
#include "sqltypenames.h"

namespace {

// One attempt in a transaction of its own (or the caller's): the raised counter, or -1.
int RaiseParentCounter(TEntity* parent, TAttribute* counter, const std::vector<TKeyValue>& pairs) {
    auto addConditions = [&](TSqlText& sql) {
        sql.Add(" WHERE ");
        AddKeyConditions(sql, pairs);
    };
    int result = -1;
    int databaseError = 0;
    TRecordTransaction transaction;
    {
        TSQLStatement statement(transaction.Connection());
        // PostgreSQL hands back the raised value with the UPDATE itself: one round trip fewer.
        const bool returning = transaction.Connection()->GetDialect() == TSqlDialect::Postgres;
        // Raising the counter first takes the parent row's write lock until the transaction ends, so a
        // second program's raise waits and then reads the number after ours.
        {
            TSqlText sql;
            sql.Add("UPDATE ").Add(parent->name).Add(" SET ").Add(counter->name).Add(" = COALESCE(");
            sql.Add(counter->name).Add(",0) + ?");
            addConditions(sql);
            if (returning)
                sql.Add(" RETURNING ").Add(counter->name);
            statement.Prepare(sql.Text());
        }
        if (statement.Succeeded()) {
            statement.BindParam(0, SqlTypeInteger, 0, 0, "1");
            BindKeyValues(statement, 1, pairs);
            statement.Execute();
        }
        // No parent row to raise is a -1 but no database error: a unit around the call stays good.
        if (!statement.Succeeded() && statement.GetReturnCode() != 100)
            databaseError = 1;
        if (statement.Succeeded()) {
            TRecordTransaction::NoteWrite(parent);
            if (!returning) {
                TSqlText sql;
                sql.Add("SELECT ").Add(counter->name).Add(" FROM ").Add(parent->name);
                addConditions(sql);
                statement.Prepare(sql.Text());
                if (statement.Succeeded()) {
                    BindKeyValues(statement, 0, pairs);
                    statement.Execute();
                }
            }
            int fetched = statement.Succeeded() ? statement.Fetch() : -1;
            if (fetched == 0) {
                // A counter that cannot be read must not be handed out as 0 after it was raised.
                int value = statement.GetLong(0);
                if (statement.Succeeded())
                    result = value;
                else
                    databaseError = 1;
            } else if (fetched != 100) {
                databaseError = 1;
            }
            statement.CloseCursor();
        }
    }
    transaction.EndOperation(result != -1, databaseError);
    if (result != -1 && transaction.IsOutermost() && !transaction.Commit())
        result = -1;
    return result;
}

} // namespace

int NextParentCounter(TDBRecord* record, const char* relationshipName, const char* counterName) {
    TEntity* entity = record->GetEntity();
    TRelationship* rel = entity->FindRelationship(relationshipName);
    if (!rel)
        return -1;
    TEntity* parent = rel->withentity;
    TAttribute* counter = parent->FindAttribute(counterName);
    if (!counter)
        return -1;
    // The record must be the child that holds the foreign key: otherwise its values do not name a parent.
    if (rel->foreignentity != entity)
        return -1;

    std::vector<TKeyValue> pairs = ParentKeyValues(record, rel, parent);

    int result = -1;
    RunRetryingContention([&] { result = RaiseParentCounter(parent, counter, pairs); },
                          [&] { return result == -1; }, [] {});
    return result;
}
