#include "dbrecord_batch.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "datamodel.h"
#include "dbrecord.h"
#include "recordsql.h"
#include "recordtx.h"
#include "sqlapi.h"
#include "sqlparamarray.h"

int TDBRecord::InsertsPlainly(int checkParents) {
    if (entity_->refreshcount > 0)
        return 0;
    for (int i = 0; i < entity_->attributecount; ++i) {
        const TAttribute& a = entity_->attributes[i];
        if (a.defaultexpr || a.storeexpr || a.validationexpr)
            return 0;
    }
    // The parent checks, as plain queries of other tables, can be made for many rows at once.
    if (checkParents == 1 && (lockForUpdate_ || !ChecksParentsOfManyRows(entity_)))
        return 0;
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

// Runs a statement for chunks of rows, each row giving the statement's markers its values of `columns`
// in order.  The chunks of the full size share one statement, prepared once, whose markers stay bound to
// the same buffers (TSQLParamArray): a chunk costs its values, not a preparation and a driver call per
// value.  Values are checked and rounded as BindAttribute binds them.
class TChunkStatements {
public:
    TChunkStatements(TSQLConnection* connection, TEntity* entity, TSQLParamArray& values,
                     const std::vector<int>& columns)
        : connection_(connection), entity_(entity), columns_(columns), values_(values) {
        for (size_t k = 0; k < columns.size(); ++k)
            markers_.push_back(static_cast<int>(k));
    }
    // Whether Run needs the statement's text (a full chunk's statement, once prepared, is kept).
    bool NeedsText(bool full) const { return !full || !full_; }
    // Runs `sql`, the text for `count` rows; `full` says it is the text of a full chunk, which is kept.
    // The statement that ran, or null with the message when a step failed; *touched gets its row count.
    TSQLStatement* Run(const std::string& sql, bool full, const TRowView* rows, size_t count, long* touched,
                       std::string* message) {
        std::unique_ptr<TSQLStatement>& statement = full ? full_ : other_;
        if (!full || !statement) {
            statement = std::make_unique<TSQLStatement>(connection_);
            if (statement->Prepare(sql.c_str()) < 0 || !statement->Succeeded()) {
                *message = statement->GetErrorMessage();
                return nullptr;
            }
        }
        values_.Clear();
        for (size_t r = 0; r < count; ++r) {
            if (!values_.AddRow()) {
                *message = "there is not enough memory for the rows' values";
                return nullptr;
            }
            for (size_t k = 0; k < columns_.size(); ++k)
                if (SetAttributeValue(values_, static_cast<int>(k), entity_->attributes[columns_[k]],
                                      rows[r][columns_[k]], message) < 0)
                    return nullptr;
        }
        if (statement->ExecuteRows(values_, markers_, touched) < 0 || !statement->Succeeded()) {
            *message = statement->GetErrorMessage();
            return nullptr;
        }
        return statement.get();
    }

private:
    TSQLConnection* connection_;
    TEntity* entity_;
    std::vector<int> columns_;
    std::vector<int> markers_;
    TSQLParamArray& values_;
    std::unique_ptr<TSQLStatement> full_, other_;
};

// PostgreSQL sets up every expression of a statement anew at each run, so a list of hundreds of markers
// costs it more than the rows themselves.  There each column of the rows goes as one parameter instead:
// its values, checked and rounded as BindAttribute binds them, in an array text, which the statement casts
// to an array of the column's type and unnest turns back into rows.  Prepares and runs `sql`, whose k-th
// marker takes column k; false with the message when a step fails.
bool RunColumnArrays(TSQLStatement& statement, const std::string& sql, TEntity* entity,
                     const std::vector<int>& columns, const std::vector<TRowView>& rows, std::string* message,
                     TRowBuffers& buffers) {
    TSQLParamArray& values = buffers.Values(entity, columns);
    for (TRowView row : rows) {
        if (!values.AddRow()) {
            *message = "there is not enough memory for the rows' values";
            return false;
        }
        for (size_t k = 0; k < columns.size(); ++k)
            if (SetAttributeValue(values, static_cast<int>(k), entity->attributes[columns[k]],
                                  row[columns[k]], message) < 0)
                return false;
    }
    bool ok = statement.Prepare(sql.c_str()) >= 0 && statement.Succeeded();
    std::string& literal = buffers.Literal;
    for (size_t k = 0; k < columns.size() && ok; ++k) {
        values.ArrayLiteral(static_cast<int>(k), &literal);
        ok = statement.BindParam(static_cast<int>(k), SqlTypeVarchar, 0, 0, literal.c_str()) >= 0;
    }
    if (ok)
        ok = statement.Execute() >= 0 && statement.Succeeded();
    if (!ok)
        *message = statement.GetErrorMessage();
    return ok;
}

// The rows' texts as views, kept in `storage`, for the forms of the calls below that take rows of texts.
std::vector<TRowView> RowViews(TEntity* entity, const std::vector<const TRowValues*>& rows,
                               std::vector<std::string_view>* storage) {
    size_t n = static_cast<size_t>(entity->attributecount);
    storage->clear();
    storage->reserve(rows.size() * n);
    for (const TRowValues* row : rows)
        for (size_t i = 0; i < n; ++i)
            storage->push_back(i < row->size() ? std::string_view((*row)[i]) : std::string_view());
    std::vector<TRowView> views;
    for (size_t r = 0; r < rows.size(); ++r)
        views.push_back(storage->data() + r * n);
    return views;
}

} // namespace

TSQLParamArray& TRowBuffers::Values(TEntity* entity, const std::vector<int>& columns) {
    std::unique_ptr<TSQLParamArray>& values = arrays_[columns];
    if (!values) {
        values = std::make_unique<TSQLParamArray>();
        for (int i : columns)
            values->AddColumn(entity->attributes[i].type, entity->attributes[i].precision,
                              entity->attributes[i].scale);
    }
    values->Clear();
    return *values;
}

void AddUnnest(TSqlText& sql, TEntity* entity, const std::vector<int>& columns) {
    sql.Add("unnest(");
    for (size_t k = 0; k < columns.size(); ++k) {
        const TAttribute& a = entity->attributes[columns[k]];
        // NOTE: PostgreSQL cuts a text that an explicit cast gives a length ("VARCHAR(40)") to that length
        // without a word, where storing it refuses it; so the element type of a text column takes no length,
        // and the column itself refuses what it cannot hold.  (bpchar is CHAR without a length: CHAR alone
        // would be CHAR(1).)
        const char* type = a.type == SqlTypeVarchar ? "varchar" : a.type == SqlTypeChar ? "bpchar" : a.sqltype;
        sql.Add(k ? ",CAST(? AS " : "CAST(? AS ").Add(type).Add(" ARRAY)");
    }
    sql.Add(")");
}

namespace {

// " JOIN table ON table.c1=v.column2 AND ...": the table's columns against the values list v, whose first
// column numbers the rows.
void AddJoin(TSqlText& sql, const char* table, const std::vector<std::string>& tableColumns) {
    sql.Add(" JOIN ").Add(table).Add(" ON ");
    for (size_t k = 0; k < tableColumns.size(); ++k)
        sql.Add(k ? " AND " : "")
            .Add(table)
            .Add(".")
            .Add(tableColumns[k].c_str())
            .Add("=v.column")
            .AddNumber(static_cast<long>(k + 2));
}

// For each row, whether `table` has a row whose `tableColumns` equal the row's values of `columns` (of the
// entity's attributes), each compared with "=" to a value of its attribute's type as a record's single-row
// queries bind it: `found` gets 1 or 0 per row.  The rows' values go as a list numbered by the rows' places,
// joined to the table; a row with an empty (NULL) value is found nowhere.  False with the message when a
// query fails.
bool FindRows(TEntity* entity, const std::vector<int>& columns, const char* table,
              const std::vector<std::string>& tableColumns, const std::vector<TRowView>& rows,
              std::vector<char>* found, std::string* message, TRowBuffers& buffers) {
    found->assign(rows.size(), 0);
    TSQLConnection* connection = TRecordTransaction::ActiveConnection();
    if (!connection || columns.empty()) {
        *message = "no transaction or no columns";
        return false;
    }
    if (connection->GetDialect() == TSqlDialect::Postgres) {
        // The rows numbered from 1 by unnest's ordinality.
        TSqlText sql;
        sql.Add("SELECT v.place FROM ");
        AddUnnest(sql, entity, columns);
        sql.Add(" WITH ORDINALITY AS v(");
        for (size_t k = 0; k < columns.size(); ++k)
            sql.Add("column").AddNumber(static_cast<long>(k + 2)).Add(",");
        sql.Add("place)");
        AddJoin(sql, table, tableColumns);
        TSQLStatement statement(connection);
        if (!RunColumnArrays(statement, sql.Text(), entity, columns, rows, message, buffers))
            return false;
        for (;;) {
            int rc = statement.Fetch();
            if (rc == 100)
                break;
            if (rc != 0 && rc != 1) {
                *message = statement.GetErrorMessage();
                return false;
            }
            long place = statement.GetLong(0);
            if (place >= 1 && static_cast<size_t>(place) <= rows.size())
                (*found)[static_cast<size_t>(place - 1)] = 1;
        }
        statement.CloseCursor();
        return true;
    }
    size_t perStatement = std::max<size_t>(1, BATCH_PARAMETERS / columns.size());
    TChunkStatements statements(connection, entity, buffers.Values(entity, columns), columns);
    for (size_t first = 0; first < rows.size(); first += perStatement) {
        size_t count = std::min(perStatement, rows.size() - first);
        bool full = count == perStatement;
        TSqlText sql;
        if (statements.NeedsText(full)) {
            sql.Add("SELECT v.column1 FROM (VALUES ");
            for (size_t r = 0; r < count; ++r) {
                sql.Add(r ? ",(" : "(").AddNumber(static_cast<long>(r));
                for (size_t k = 0; k < columns.size(); ++k)
                    sql.Add(",?");
                sql.Add(")");
            }
            // SQLite names the columns of a VALUES list column1, column2 ...
            sql.Add(") AS v");
            AddJoin(sql, table, tableColumns);
        }
        long touched = 0;
        TSQLStatement* statement = statements.Run(sql.Text(), full, &rows[first], count, &touched, message);
        if (!statement)
            return false;
        for (;;) {
            int rc = statement->Fetch();
            if (rc == 100)
                break;
            if (rc != 0 && rc != 1) {
                *message = statement->GetErrorMessage();
                statement->CloseCursor();
                return false;
            }
            long at = statement->GetLong(0);
            if (at >= 0 && static_cast<size_t>(at) < count)
                (*found)[first + static_cast<size_t>(at)] = 1;
        }
        statement->CloseCursor();
    }
    return true;
}

} // namespace

bool RowsExist(TEntity* entity, const std::vector<TRowView>& rows, std::vector<char>* found,
               std::string* message, TRowBuffers* buffers) {
    // The existence test's own condition, so a row is found exactly when Exists finds it.
    std::vector<int> keys = KeyColumns(entity);
    std::vector<std::string> names;
    for (int i : keys)
        names.push_back(entity->attributes[i].name);
    TRowBuffers own;
    return FindRows(entity, keys, entity->name, names, rows, found, message, buffers ? *buffers : own);
}

bool RowsExist(TEntity* entity, const std::vector<const TRowValues*>& rows, std::vector<char>* found,
               std::string* message) {
    std::vector<std::string_view> storage;
    return RowsExist(entity, RowViews(entity, rows, &storage), found, message, nullptr);
}

bool ChecksParentsOfManyRows(TEntity* entity) {
    for (int r = 0; r < entity->relationshipcount; ++r) {
        const TRelationship& rel = entity->relationships[r];
        if (rel.foreignentity != entity || (rel.primaryentity == entity && rel.tomany))
            continue; // no parent to check
        if (rel.primaryentity == entity || !rel.primaryentity)
            return false; // its parent may be a row the rows before store
        for (int i = 0; i < entity->attributecount; ++i)
            if (entity->attributes[i].foreignrel == &rel && !entity->attributes[i].primattr)
                return false;
    }
    return true;
}

bool ParentsExist(TEntity* entity, const std::vector<const TRowValues*>& rows, std::vector<char>* present,
                  std::string* message) {
    std::vector<std::string_view> storage;
    return ParentsExist(entity, RowViews(entity, rows, &storage), present, message, nullptr);
}

bool ParentsExist(TEntity* entity, const std::vector<TRowView>& rows, std::vector<char>* present,
                  std::string* message, TRowBuffers* buffers) {
    TRowBuffers own;
    TRowBuffers& kept = buffers ? *buffers : own;
    present->assign(rows.size(), 1);
    for (int r = 0; r < entity->relationshipcount; ++r) {
        TRelationship& rel = entity->relationships[r];
        if (rel.foreignentity != entity || (rel.primaryentity == entity && rel.tomany))
            continue;
        // As CheckRelatedRecord: the foreign-key attributes along the relationship, bound as their own
        // type, against the attributes of the parent they refer to; a relationship that is not required
        // holds for a row without any of its values.
        std::vector<int> foreign;
        std::vector<std::string> names;
        for (int i = 0; i < entity->attributecount; ++i)
            if (entity->attributes[i].foreignrel == &rel) {
                foreign.push_back(i);
                names.push_back(entity->attributes[i].primattr->name);
            }
        std::vector<TRowView> asked;
        std::vector<size_t> places;
        for (size_t k = 0; k < rows.size(); ++k) {
            bool anyValue = false;
            for (int i : foreign)
                anyValue = anyValue || !rows[k][i].empty();
            if (rel.required || anyValue) {
                asked.push_back(rows[k]);
                places.push_back(k);
            }
        }
        if (asked.empty())
            continue;
        std::vector<char> found;
        if (foreign.empty())
            found.assign(
                asked.size(),
                0); // nothing to refer by: the check fails, as a query with no condition does not run
        else if (!FindRows(entity, foreign, rel.primaryentity->name, names, asked, &found, message, kept))
            return false;
        for (size_t k = 0; k < asked.size(); ++k)
            if (!found[k])
                (*present)[places[k]] = 0;
    }
    return true;
}

bool InsertRows(TEntity* entity, const std::vector<const TRowValues*>& rows, std::string* message) {
    std::vector<std::string_view> storage;
    return InsertRows(entity, RowViews(entity, rows, &storage), message, nullptr);
}

namespace {

// The rows inserted; with `absentOnly` (PostgreSQL) only those whose key is not in the table, counted in
// *inserted, else all of them or a failure.
bool InsertRowsOf(TEntity* entity, const std::vector<TRowView>& rows, bool absentOnly, long* inserted,
                  std::string* message, TRowBuffers* buffers) {
    TSQLConnection* connection = TRecordTransaction::ActiveConnection();
    if (!connection) {
        *message = "no transaction";
        return false;
    }
    TRowBuffers own;
    TRowBuffers& kept = buffers ? *buffers : own;
    // Rows with the same columns left out share statements; Insert leaves out every column without a
    // value, so that the column's default applies.
    std::map<std::vector<int>, std::vector<TRowView>> byColumns;
    std::vector<int> pattern;
    for (TRowView row : rows) {
        pattern.clear();
        for (int i = 0; i < entity->attributecount; ++i)
            if (IsStoredColumn(entity->attributes[i]) && !row[i].empty())
                pattern.push_back(i);
        auto at = byColumns.find(pattern);
        if (at == byColumns.end())
            at = byColumns.emplace(pattern, std::vector<TRowView>()).first;
        at->second.push_back(row);
    }
    for (const auto& [columns, group] : byColumns) {
        if (columns.empty()) {
            *message = "a row without values";
            return false;
        }
        if (connection->GetDialect() == TSqlDialect::Postgres) {
            TSqlText sql;
            sql.Add("INSERT INTO ").Add(entity->name).Add(" (");
            for (size_t k = 0; k < columns.size(); ++k)
                sql.Add(k ? "," : "").Add(entity->attributes[columns[k]].name);
            sql.Add(") SELECT * FROM ");
            AddUnnest(sql, entity, columns);
            if (absentOnly) {
                // As the existence test compares the keys, against the rows' own values.
                sql.Add(" AS v(");
                for (size_t k = 0; k < columns.size(); ++k)
                    sql.Add(k ? ",column" : "column").AddNumber(static_cast<long>(k + 1));
                sql.Add(") WHERE NOT EXISTS (SELECT 1 FROM ").Add(entity->name).Add(" WHERE ");
                std::vector<int> keys = KeyColumns(entity);
                for (size_t k = 0; k < keys.size(); ++k) {
                    auto at = std::find(columns.begin(), columns.end(), keys[k]);
                    if (at == columns.end()) {
                        *message = "a row without a key value";
                        return false;
                    }
                    sql.Add(k ? " AND " : "")
                        .Add(entity->name)
                        .Add(".")
                        .Add(entity->attributes[keys[k]].name)
                        .Add("=v.column")
                        .AddNumber(static_cast<long>(at - columns.begin() + 1));
                }
                sql.Add(")");
            }
            TSQLStatement statement(connection);
            if (!RunColumnArrays(statement, sql.Text(), entity, columns, group, message, kept))
                return false;
            TRecordTransaction::NoteWrite();
            int stored = statement.RowCount();
            *inserted += stored > 0 ? stored : 0;
            if (!absentOnly && stored != static_cast<int>(group.size())) {
                *message = "the database stored another number of rows";
                return false;
            }
            continue;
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
        // SQLite: the insert's own look-up in the unique index of exactly the key columns (the primary key)
        // passes over a row whose key is there, which the existence test would have found: the statement
        // fails to prepare where no such index is.
        TSqlText conflict;
        if (absentOnly) {
            std::vector<int> keys = KeyColumns(entity);
            conflict.Add(" ON CONFLICT (");
            for (size_t k = 0; k < keys.size(); ++k) {
                if (std::find(columns.begin(), columns.end(), keys[k]) == columns.end()) {
                    *message = "a row without a key value";
                    return false;
                }
                conflict.Add(k ? "," : "").Add(entity->attributes[keys[k]].name);
            }
            conflict.Add(") DO NOTHING");
        }
        TChunkStatements statements(connection, entity, kept.Values(entity, columns), columns);
        for (size_t first = 0; first < group.size(); first += perStatement) {
            size_t count = std::min(perStatement, group.size() - first);
            bool full = count == perStatement;
            TSqlText sql;
            if (statements.NeedsText(full)) {
                sql.Add(head.Text());
                for (size_t r = 0; r < count; ++r)
                    sql.Add(r ? "," : "").Add(one.Text());
                sql.Add(conflict.Text());
            }
            long touched = 0;
            if (!statements.Run(sql.Text(), full, &group[first], count, &touched, message))
                return false;
            TRecordTransaction::NoteWrite();
            *inserted += touched;
            if (!absentOnly && touched != static_cast<long>(count)) {
                *message = "the database stored another number of rows";
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool InsertRows(TEntity* entity, const std::vector<TRowView>& rows, std::string* message,
                TRowBuffers* buffers) {
    long inserted = 0;
    return InsertRowsOf(entity, rows, false, &inserted, message, buffers);
}

bool InsertAbsentRows(TEntity* entity, const std::vector<TRowView>& rows, long* inserted,
                      std::string* message, TRowBuffers* buffers) {
    *inserted = 0;
    return InsertRowsOf(entity, rows, true, inserted, message, buffers);
}

} // namespace korvel
