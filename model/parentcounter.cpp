#include "parentcounter.h"

#include <string>
#include <vector>

#include "datamodel.h"
#include "dbrecord.h"
#include "recordtx.h"
#include "sqlapi.h"
#include "sqltext.h"
#include "sqltypenames.h"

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

    struct TPair {
        TAttribute* column; // the parent's attribute
        std::string value;
    };
    std::vector<TPair> pairs;
    TEntity* foreign = rel->foreignentity;
    for (int i = 0; i < foreign->attributecount; ++i) {
        TAttribute& a = foreign->attributes[i];
        if (a.foreignrel != rel)
            continue;
        for (int j = 0; j < parent->attributecount; ++j)
            if (&parent->attributes[j] == a.primattr)
                pairs.push_back({a.primattr, record->GetValue(i)});
    }

    auto addConditions = [&](TSqlText& sql) {
        sql.Add(" WHERE ");
        for (size_t k = 0; k < pairs.size(); ++k)
            sql.Add(k ? " AND " : "").Add(pairs[k].column->name).Add("=?");
    };
    auto bindPairs = [&](TSQLStatement& statement, int first) {
        for (size_t k = 0; k < pairs.size(); ++k)
            statement.BindParam(first + static_cast<int>(k), pairs[k].column->type,
                                pairs[k].column->precision, pairs[k].column->scale, pairs[k].value.c_str());
    };

    int result = -1;
    int databaseError = 0;
    TRecordTransaction transaction;
    {
        TSQLStatement statement(transaction.Connection());
        // Raising the counter first takes the parent row's write lock until the transaction ends, so a
        // second program's raise waits and then reads the number after ours.
        {
            TSqlText sql;
            sql.Add("UPDATE ").Add(parent->name).Add(" SET ").Add(counter->name).Add(" = COALESCE(");
            sql.Add(counter->name).Add(",0) + ?");
            addConditions(sql);
            statement.Prepare(sql.Text());
        }
        if (statement.Succeeded()) {
            statement.BindParam(0, SqlTypeInteger, 0, 0, "1");
            bindPairs(statement, 1);
            statement.Execute();
        }
        // No parent row to raise is a -1 but no database error: a unit around the call stays good.
        if (!statement.Succeeded() && statement.GetReturnCode() != 100)
            databaseError = 1;
        if (statement.Succeeded()) {
            TRecordTransaction::NoteWrite();
            TSqlText sql;
            sql.Add("SELECT ").Add(counter->name).Add(" FROM ").Add(parent->name);
            addConditions(sql);
            statement.Prepare(sql.Text());
            if (statement.Succeeded()) {
                bindPairs(statement, 0);
                statement.Execute();
            }
            if (!statement.Succeeded())
                databaseError = 1;
            else if (statement.Fetch() == 0)
                result = statement.GetLong(0);
            statement.CloseCursor();
        }
    }
    transaction.EndOperation(result != -1, databaseError);
    if (result != -1 && transaction.IsOutermost() && !transaction.Commit())
        result = -1;
    return result;
}
