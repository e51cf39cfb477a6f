#include "dbrecord_batch.h"

#include <cstring>
#include <map>

#include "datamodel.h"
#include "dbrecord.h"
#include "recordsql.h"
#include "recordtx.h"
#include "sqlapi.h"

int TDBRecord::InsertsPlainly(int checkParents) {
    if (entity_->refreshcount > 0)
        return 0;
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (a.defaultexpr || a.storeexpr || a.validationexpr)
            return 0;
    }
    if (checkParents == 1)
        for (int r = 0; r < entity_->relationshipcount; ++r) {
            const TRelationship& rel = entity_->relationships[r];
            if (rel.foreignentity == entity_ && !(rel.primaryentity == entity_ && rel.tomany))
                return 0; // a parent to check
        }
    return 1;
}

namespace korvel {

namespace {

// Parameters of one statement: below SQLite's oldest limit of 999 markers.
constexpr size_t BATCH_PARAMETERS = 900;

std::vector<int> KeyColumns(TEntity* entity) {
    std::vector<int> keys;
    for (int i = 0; i < entity->attributecount; ++i)
        if (IsKeyColumn(entity->attributes[i]))
            keys.push_back(i);
    return keys;
}

// Prepares `sql`, binds the values of `columns` of `count` rows, row after row, each as its attribute's
// type, and runs it; false with the message when a step fails.
bool RunBound(TSQLStatement& statement, const char* sql, TEntity* entity, const std::vector<int>& columns,
              const TRowValues* const* rows, size_t count, std::string* message) {
    bool ok = statement.Prepare(sql) >= 0 && statement.Succeeded();
    int marker = 0;
    for (size_t r = 0; r < count && ok; ++r)
        for (size_t k = 0; k < columns.size() && ok; ++k) {
            int i = columns[k];
            ok = BindAttribute(statement, marker++, entity->attributes[i],
                               (*rows[r])[static_cast<size_t>(i)].c_str()) >= 0;
        }
    if (ok)
        ok = statement.Execute() >= 0 && statement.Succeeded();
    if (!ok)
        *message = statement.GetErrorMessage();
    return ok;
}

} // namespace

TRowValues RecordRowValues(TDBRecord* record) {
    TEntity* entity = record->GetEntity();
    TRowValues row(static_cast<size_t>(entity->attributecount));
    for (int i = 0; i < entity->attributecount; ++i)
        row[static_cast<size_t>(i)] = record->LoadedValue(i);
    return row;
}

bool HasMandatoryValues(TEntity* entity, const TRowValues& row) {
    for (int i = 0; i < entity->attributecount; ++i) {
        const TAttribute& a = entity->attributes[i];
        if (a.mandatory && !a.shadow && row[static_cast<size_t>(i)].empty())
            return false;
    }
    return true;
}

std::string RowKeyText(TEntity* entity, const TRowValues& row) {
    std::string text;
    for (int i : KeyColumns(entity)) {
        const std::string& value = row[static_cast<size_t>(i)];
        text += std::to_string(value.size());
        text += ':';
        text += value;
    }
    return text;
}

bool RowsExist(TEntity* entity, const std::vector<const TRowValues*>& rows, std::vector<char>* found,
               std::string* message) {
    found->assign(rows.size(), 0);
    TSQLConnection* connection = TRecordTransaction::ActiveConnection();
    std::vector<int> keys = KeyColumns(entity);
    if (!connection || keys.empty()) {
        *message = "no transaction or no key";
        return false;
    }
    // The rows' key values as a list numbered by the rows' places, joined to the table on its keys: the
    // numbers of the rows found.  Each key column is compared with "=" to a value bound as its attribute's
    // type, as in the existence test, so a row is found exactly when Exists finds it.
    bool pg = connection->GetDialect() == TSqlDialect::Postgres;
    size_t perStatement = std::max<size_t>(1, BATCH_PARAMETERS / keys.size());
    for (size_t first = 0; first < rows.size(); first += perStatement) {
        size_t count = std::min(perStatement, rows.size() - first);
        TSqlText sql;
        sql.Add("SELECT v.column1 FROM (VALUES ");
        for (size_t r = 0; r < count; ++r) {
            sql.Add(r ? ",(" : "(").AddNumber(static_cast<long>(r));
            for (int i : keys) {
                // NOTE: PostgreSQL types the columns of a VALUES list from its values, which a marker has
                // not: the cast gives each the column's type from the model.
                if (pg)
                    sql.Add(",CAST(? AS ").Add(entity->attributes[i].sqltype).Add(")");
                else
                    sql.Add(",?");
            }
            sql.Add(")");
        }
        // SQLite names the columns of a VALUES list column1, column2 ...; PostgreSQL takes names from the
        // alias.
        sql.Add(") AS v");
        if (pg) {
            sql.Add("(column1");
            for (size_t k = 0; k < keys.size(); ++k)
                sql.Add(",column").AddNumber(static_cast<long>(k + 2));
            sql.Add(")");
        }
        sql.Add(" JOIN ").Add(entity->name).Add(" ON ");
        for (size_t k = 0; k < keys.size(); ++k)
            sql.Add(k ? " AND " : "")
                .Add(entity->name)
                .Add(".")
                .Add(entity->attributes[keys[k]].name)
                .Add("=v.column")
                .AddNumber(static_cast<long>(k + 2));
        TSQLStatement statement(connection);
        if (!RunBound(statement, sql.Text(), entity, keys, &rows[first], count, message))
            return false;
        for (;;) {
            int rc = statement.Fetch();
            if (rc == 100)
                break;
            if (rc != 0 && rc != 1) {
                *message = statement.GetErrorMessage();
                return false;
            }
            long at = statement.GetLong(0);
            if (at >= 0 && static_cast<size_t>(at) < count)
                (*found)[first + static_cast<size_t>(at)] = 1;
        }
        statement.CloseCursor();
    }
    return true;
}

bool InsertRows(TEntity* entity, const std::vector<const TRowValues*>& rows, std::string* message) {
    TSQLConnection* connection = TRecordTransaction::ActiveConnection();
    if (!connection) {
        *message = "no transaction";
        return false;
    }
    // Rows with the same columns left out share statements; Insert leaves out every column without a
    // value, so that the column's default applies.
    std::map<std::vector<int>, std::vector<const TRowValues*>> byColumns;
    for (const TRowValues* row : rows) {
        std::vector<int> columns;
        for (int i = 0; i < entity->attributecount; ++i)
            if (IsStoredColumn(entity->attributes[i]) && !(*row)[static_cast<size_t>(i)].empty())
                columns.push_back(i);
        byColumns[columns].push_back(row);
    }
    for (const auto& [columns, group] : byColumns) {
        if (columns.empty()) {
            *message = "a row without values";
            return false;
        }
        size_t perStatement = std::max<size_t>(1, BATCH_PARAMETERS / columns.size());
        TSqlText head;
        head.Add("INSERT INTO ").Add(entity->name).Add(" (");
        for (size_t k = 0; k < columns.size(); ++k)
            head.Add(k ? "," : "").Add(entity->attributes[columns[k]].name);
        head.Add(") VALUES ");
        TSqlText one;
        one.Add("(");
        for (size_t k = 0; k < columns.size(); ++k)
            one.Add(k ? ",?" : "?");
        one.Add(")");
        for (size_t first = 0; first < group.size(); first += perStatement) {
            size_t count = std::min(perStatement, group.size() - first);
            TSqlText sql;
            sql.Add(head.Text());
            for (size_t r = 0; r < count; ++r)
                sql.Add(r ? "," : "").Add(one.Text());
            TSQLStatement statement(connection);
            if (!RunBound(statement, sql.Text(), entity, columns, &group[first], count, message))
                return false;
            TRecordTransaction::NoteWrite();
            if (statement.RowCount() != static_cast<int>(count)) {
                *message = "the database stored another number of rows";
                return false;
            }
        }
    }
    return true;
}

} // namespace korvel
