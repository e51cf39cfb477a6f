// Expressions that read other rows: the ":" operator along a to-one relationship, the aggregates over a
// to-many relationship, the first related row, and the first row, count and sum of the entity's own table.
// Each call builds one statement in SQL Server's dialect (the SQL layer rewrites it for the system it
// reached), runs it on a connection of its own and turns the answer into a value of the class of the
// attribute read.  Key values are always bound; conditions and orders written in the model are SQL and
// go into the text as written.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "asciitext.h"
#include "modelglobals.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "errstatus.h"
#include "expression.h"
#include "recordfactory.h"
#include "recordsql.h"
#include "sqlapi.h"
#include "sqlscan.h"
#include "sqltext.h"
#include "sqltypenames.h"

namespace {

constexpr int kColumnText = 8192;

// The class of a value read from an attribute, by its SQL type.
enum TValueClass { ClassText, ClassInteger, ClassReal };

TValueClass ClassOf(const TAttribute* attribute) {
    switch (attribute->type) {
    case SqlTypeInteger:
    case SqlTypeSmallInt:
    case SqlTypeTinyInt:
    case SqlTypeBit:
        return ClassInteger;
    case SqlTypeNumeric:
    case SqlTypeDecimal:
        return attribute->scale > 0 ? ClassReal : ClassInteger;
    case SqlTypeReal:
    case SqlTypeFloat:
    case SqlTypeDouble:
        return ClassReal;
    default:
        return ClassText;
    }
}

void SetStart(TExprValue& value, TValueClass cls) {
    if (cls == ClassInteger)
        value.SetInteger(0);
    else if (cls == ClassReal)
        value.SetReal(0.0);
    else
        value.SetText("");
}

// The whole number a text of the integer class stands for: its leading digits, except that a text in
// exponent form (some drivers write large averages and sums so) is read as the number it is, so that
// every system gives the same value.  A whole number wider than 32 bits (a total of many large counts, a
// NUMERIC(13,0) bar code) stays a real, as it does in arithmetic, rather than being cut to the largest
// integer.
void SetWholeNumberText(TExprValue& value, const char* text) {
    if (strpbrk(text, "eE") == nullptr) {
        errno = 0;
        long long whole = strtoll(text, nullptr, 10);
        if (errno != ERANGE) {
            value.SetWholeNumber(whole);
            return;
        }
    }
    double whole = std::trunc(TextToReal(text));
    if (std::isnan(whole))
        value.SetInteger(0);
    else if (whole >= INT32_MIN && whole <= INT32_MAX)
        value.SetInteger(static_cast<int32_t>(whole));
    else
        value.SetReal(whole);
}

// A text read from the database, in the class.
void SetConverted(TExprValue& value, const char* text, TValueClass cls) {
    if (cls == ClassInteger) {
        SetWholeNumberText(value, text);
    } else if (cls == ClassReal) {
        value.SetReal(TextToReal(text));
    } else {
        value.SetText(text);
    }
}

// Fetch gave a row (with or without information from the driver).
bool FetchedRow(TSQLStatement& statement) {
    int rc = statement.Fetch();
    return rc == 0 || rc == 1;
}

// The last fetch or read failed, as against running out of rows: the answer is then unknown, and taking it
// as "no row" or an empty value would compute a wrong result that the caller stores.
bool ReadFailed(const TSQLStatement& statement) {
    return !statement.Succeeded() && statement.GetReturnCode() != 100;
}

void AddLockClause(TSqlText& sql, int lock, const TAttribute* attribute) {
    if (lock && attribute != nullptr)
        sql.Add(" FOR UPDATE OF ").Add(attribute->name);
}

// One statement on a connection of its own, both freed when the call ends on any path.
class TOwnQuery {
public:
    TOwnQuery() {
        if (SqlEnvironment != nullptr) {
            // The connection the record layer keeps between operations when there is one (or the
            // transaction's, while one is under way).
            connection_ = TakeDatabaseConnection();
            statement_ = std::make_unique<TSQLStatement>(connection_);
            // Conditions and orders may be built from field values: whatever they hold, the text
            // runs as the one statement it was built as, or not at all.
            statement_->RequireOneStatement();
        }
    }
    ~TOwnQuery() {
        statement_.reset();
        ReturnDatabaseConnection(connection_);
        connection_ = nullptr;
    }
    TOwnQuery(const TOwnQuery&) = delete;
    TOwnQuery& operator=(const TOwnQuery&) = delete;

    bool Connected() const { return statement_ != nullptr; }
    TSqlDialect Dialect() const { return connection_ ? connection_->GetDialect() : TSqlDialect::SqlServer; }
    TSQLStatement& Statement() { return *statement_; }

    // Prepares the text, binds the key values in order and executes; 1 on success.
    int Run(const TSqlText& sql, const std::vector<TKeyValue>& keys) {
        if (!Connected())
            return 0;
        statement_->Prepare(sql.Text());
        if (!statement_->Succeeded())
            return 0;
        BindKeyValues(*statement_, 0, keys);
        statement_->Execute();
        return statement_->Succeeded();
    }
    int RunDirect(const TSqlText& sql) {
        if (!Connected())
            return 0;
        statement_->ExecDirect(sql.Text());
        return statement_->Succeeded();
    }
    // The diagnostic of the last failure, for the error status.
    const char* Message() const {
        return statement_ != nullptr ? statement_->GetErrorMessage() : "no database connection";
    }

private:
    TSQLConnection* connection_ = nullptr;
    std::unique_ptr<TSQLStatement> statement_;
};

// Joins a condition written in the model to the key conditions, in brackets, so that an OR in it cannot
// reach other parents' rows.  A condition that would reach past the brackets (one it closes without
// opening, an open literal or comment, a ";") is refused: 0, with error 217 and the condition as detail.
int AddCondition(TSqlText& sql, const std::string& condition, const TOwnQuery& query) {
    if (condition.empty())
        return 1;
    if (!SqlFragmentEnclosed(query.Dialect(), condition.data(), condition.size())) {
        std::string detail = "the condition does not stand on its own: " + condition;
        SetExpressionError(217, detail.c_str());
        return 0;
    }
    sql.Add(" AND (").Add(condition.c_str()).Add(")");
    return 1;
}

// "SELECT <stored columns> FROM <entity>".
void AddRowSelect(TSqlText& sql, TEntity* entity, bool top1) {
    sql.Add(top1 ? "SELECT TOP 1 " : "SELECT ");
    AddStoredColumns(sql, entity, ",");
    sql.Add(" FROM ").Add(entity->name);
}

// " ORDER BY " and the order the model gives for the first row; without one, the entity's key columns
// where the system is not SQL Server.  SQL Server hands out the rows of a table in the order of its
// primary key (the clustered index) when a query names none; PostgreSQL hands them out as they lie,
// which an update changes, and SQLite as they were inserted, so the "first" row would differ by system
// and by the table's history.
void AddFirstRowOrder(TSqlText& sql, const std::string& order, TEntity* entity, const TOwnQuery& query) {
    if (!order.empty()) {
        sql.Add(" ORDER BY ").Add(order.c_str());
        return;
    }
    if (query.Dialect() == TSqlDialect::SqlServer)
        return;
    for (int i = 0; i < entity->attributecount; ++i) {
        if (IsKeyColumn(entity->attributes[i])) {
            sql.Add(" ORDER BY ");
            AddKeyColumns(sql, entity, ",");
            return;
        }
    }
}

// Stores the fetched row's columns (the stored attributes, in order) into the record; false when a value
// could not be read.  Numbers keep their column's scale, as the record layer keeps them, so a price read
// through a relationship shows as it does on the related row's own form.
bool LoadRow(TSQLStatement& statement, TDBRecord* row, TEntity* entity, char* buffer) {
    int column = 0;
    std::string scaled;
    for (int i = 0; i < entity->attributecount; ++i) {
        if (!IsStoredColumn(entity->attributes[i]))
            continue;
        if (statement.GetText(column++, buffer, kColumnText) == SQL_VALUE_FAILED)
            return false;
        if (FetchedValueText(entity->attributes[i], buffer, strlen(buffer), &scaled))
            row->SetValue(i, scaled.c_str());
        else
            row->SetValue(i, buffer);
    }
    return true;
}

// Ends an evaluation whose rows could not be read.
int ReadError(TSQLStatement& statement) {
    SetExpressionError(217, statement.GetErrorMessage());
    statement.CloseCursor();
    return 0;
}

// A record of the entity for fetched rows, with the evaluated record's lock flag.
std::unique_ptr<TDBRecord> MakeRowRecord(TEntity* entity, int lock) {
    std::unique_ptr<TDBRecord> row(CreateDBRecord(entity->name));
    if (lock)
        row->SetLockForUpdate(lock);
    return row;
}

// A lock clause cannot stand beside an aggregate on every system (PostgreSQL refuses it), so an aggregate
// that must lock the rows it reads selects them with the lock first and then aggregates without it; the
// locks last until the enclosing transaction ends.
int LockRowsFirst(TOwnQuery& query, const char* table, const TAttribute* attribute, const char* where,
                  const std::vector<TKeyValue>& keys) {
    TSqlText sql;
    sql.Add("SELECT ").Add(attribute->name).Add(" FROM ").Add(table);
    if (where[0] != '\0')
        sql.Add(" WHERE ").Add(where);
    AddLockClause(sql, 1, attribute);
    int ok = keys.empty() ? query.RunDirect(sql) : query.Run(sql, keys);
    if (ok) {
        while (FetchedRow(query.Statement())) {
        }
        if (ReadFailed(query.Statement()))
            ok = 0;
        query.Statement().CloseCursor();
    }
    return ok;
}

} // namespace

int TExpression::OptionalText(TDBRecord* record, TExprNode* argument, std::string& text) {
    text.clear();
    if (argument == nullptr)
        return 0;
    TExprValue value;
    if (!EvaluateNode(record, argument, value)) {
        // A failed optional argument counts as absent: the evaluation goes on and may still succeed.
        ExpressionErrorStatus.Clear();
        return 0;
    }
    text = value.AsText();
    return 1;
}

int TExpression::Navigate(TDBRecord* record, TExprNode* node, TExprValue& value) {
    value.SetText("");
    TExprNode* left = node->value.child;
    TExprNode* right = node->right.child;
    if (record == nullptr || left == nullptr || left->kind != ExprKindRelation || right == nullptr)
        return 0;
    TRelationship* relationship = left->right.relationship;
    TEntity* related = relationship->withentity;
    if (related == nullptr)
        return 0;
    bool childForm = relationship->foreignentity == related && record->GetEntity() != related;
    std::vector<TKeyValue> keys = childForm ? ChildKeyValues(record, relationship->reverse, related)
                                            : ParentKeyValues(record, relationship, related);
    if (AllKeyValuesEmpty(keys))
        return 1;

    const TAttribute* target = right->kind == ExprKindAttribute ? right->right.attribute : nullptr;
    const int lock = record->GetLockForUpdate();
    TOwnQuery query;
    int ran;
    {
        // The text's buffer goes back to the pool before the related record is evaluated, which may
        // run statements of its own.
        TSqlText sql;
        AddRowSelect(sql, related, false);
        sql.Add(" WHERE ");
        AddKeyConditions(sql, keys);
        AddLockClause(sql, lock, target);
        ran = query.Run(sql, keys);
    }
    if (!ran) {
        SetExpressionError(217, query.Message());
        return 0;
    }
    TSQLStatement& statement = query.Statement();
    if (!FetchedRow(statement))
        return ReadFailed(statement) ? ReadError(statement) : 1;
    std::unique_ptr<TDBRecord> row = MakeRowRecord(related, lock);
    TTempText buffer;
    if (!LoadRow(statement, row.get(), related, buffer.Buffer()))
        return ReadError(statement);
    statement.CloseCursor();
    if (target != nullptr) {
        value.SetText(row->GetCalculatedValue(right->value.integer));
        return 1;
    }
    // r:s:x goes on from the related record.
    return EvaluateNode(row.get(), right, value);
}

int TExpression::Aggregate(TDBRecord* record, TExprNode* node, TExprValue& value, const char* condition) {
    TExprNode* first = node->right.child;
    if (record == nullptr || first == nullptr || first->value.child->kind != ExprKindRelation ||
        first->right.child->kind != ExprKindAttribute)
        return 0;
    TRelationship* relationship = first->value.child->right.relationship;
    TEntity* related = relationship->withentity;
    const TAttribute* attribute = first->right.child->right.attribute;
    const int attributeIndex = first->right.child->value.integer;
    const TValueClass cls = ClassOf(attribute);
    const int op = node->op;
    const bool counting = op == ExprFnCount || op == ExprFnGetPartialCount;
    const bool summing = op == ExprFnAvg || op == ExprFnSum || op == ExprFnGetPartialSum;
    SetStart(value, cls);
    if (related == nullptr)
        return 0;

    std::vector<TKeyValue> keys = ChildKeyValues(record, relationship->reverse, related);
    if (AllKeyValuesEmpty(keys))
        return 1;
    const int lock = record->GetLockForUpdate();

    // The total of a text is the integer 0 when there is a value to total.  Not every system totals a
    // text column, so the database counts its values instead.
    const bool textTotal = summing && cls == ClassText;
    TOwnQuery query;
    std::string where;
    {
        TSqlText text;
        AddKeyConditions(text, keys);
        if (!AddCondition(text, condition != nullptr ? condition : "", query))
            return 0;
        where = text.Text();
    }

    TTempText buffer;
    if (!attribute->shadow) {
        // The database aggregates.
        if (lock && !LockRowsFirst(query, related->name, attribute, where.c_str(), keys)) {
            SetExpressionError(217, query.Message());
            return 0;
        }
        TSqlText sql;
        sql.Add("SELECT ");
        if (counting)
            sql.Add("COUNT(*)");
        else if (textTotal)
            sql.Add("COUNT(").Add(attribute->name).Add(")");
        else
            sql.Add(op == ExprFnAvg   ? "AVG("
                    : op == ExprFnMax ? "MAX("
                    : op == ExprFnMin ? "MIN("
                                      : "SUM(")
                .Add(attribute->name)
                .Add(")");
        sql.Add(" FROM ").Add(related->name).Add(" WHERE ").Add(where.c_str());
        if (!query.Run(sql, keys)) {
            SetExpressionError(217, query.Message());
            return 0;
        }
        TSQLStatement& statement = query.Statement();
        bool fetched = FetchedRow(statement);
        int length = fetched ? statement.GetText(0, buffer.Buffer(), kColumnText) : 0;
        if (ReadFailed(statement))
            return ReadError(statement);
        if (length > 0) {
            const char* text = buffer.Buffer();
            if (!textTotal)
                SetConverted(value, text, counting ? ClassInteger : cls);
            else if (TextToInteger(text) > 0)
                value.SetInteger(0);
        }
        statement.CloseCursor();
        return 1;
    }

    // A calculated attribute: the rows are read and the attribute is evaluated on each.
    int ran;
    {
        TSqlText sql;
        AddRowSelect(sql, related, false);
        sql.Add(" WHERE ").Add(where.c_str());
        AddLockClause(sql, lock, attribute);
        ran = query.Run(sql, keys);
    }
    if (!ran) {
        SetExpressionError(217, query.Message());
        return 0;
    }
    TSQLStatement& statement = query.Statement();
    std::unique_ptr<TDBRecord> row = MakeRowRecord(related, lock);
    int32_t rows = 0, values = 0;
    int64_t integerTotal = 0;
    double realTotal = 0.0;
    TExprValue kept;
    bool haveKept = false;
    while (FetchedRow(statement)) {
        if (!LoadRow(statement, row.get(), related, buffer.Buffer()))
            return ReadError(statement);
        ++rows;
        std::string text = row->GetCalculatedValue(attributeIndex);
        row->Reset();
        if (text.empty())
            continue;
        ++values;
        if (summing) {
            if (cls == ClassInteger) {
                TExprValue whole;
                SetWholeNumberText(whole, text.c_str());
                integerTotal += whole.GetType() == TExprValue::Integer ? whole.AsInteger()
                                                                       : static_cast<int64_t>(whole.AsReal());
            } else if (cls == ClassReal)
                realTotal += TextToReal(text.c_str());
        } else if (op == ExprFnMax || op == ExprFnMin) {
            TExprValue candidate;
            SetConverted(candidate, text.c_str(), cls);
            bool replace = !haveKept;
            if (haveKept) {
                // Numbers compare as reals (a whole number wider than 32 bits is held as one), on copies:
                // reading a value as a real turns it into one, and the kept value keeps its class.
                int order;
                if (cls != ClassText) {
                    double x = TExprValue(candidate).AsReal(), y = TExprValue(kept).AsReal();
                    order = x < y ? -1 : x > y;
                } else {
                    order = strcmp(candidate.AsText(), kept.AsText());
                }
                replace = op == ExprFnMax ? order > 0 : order < 0;
            }
            if (replace) {
                kept.Assign(candidate);
                haveKept = true;
            }
        }
    }
    if (ReadFailed(statement))
        return ReadError(statement);
    statement.CloseCursor();
    switch (op) {
    case ExprFnAvg:
        if (values == 0 || cls == ClassText)
            value.SetReal(0.0);
        else
            value.SetReal((cls == ClassInteger ? static_cast<double>(integerTotal) : realTotal) / values);
        break;
    case ExprFnCount:
    case ExprFnGetPartialCount:
        value.SetInteger(rows);
        break;
    case ExprFnSum:
    case ExprFnGetPartialSum:
        if (cls == ClassInteger && integerTotal >= INT32_MIN && integerTotal <= INT32_MAX)
            value.SetInteger(static_cast<int32_t>(integerTotal));
        else if (cls == ClassInteger) // a total wider than 32 bits stays a real, as in arithmetic
            value.SetReal(static_cast<double>(integerTotal));
        else if (cls == ClassReal)
            value.SetReal(realTotal);
        else
            value.SetInteger(0);
        break;
    default: // MAX, MIN
        if (haveKept)
            value.Assign(kept);
        break;
    }
    return 1;
}

int TExpression::PartialAggregate(TDBRecord* record, TExprNode* node, TExprValue& value) {
    std::string condition;
    OptionalText(record, node->right.child != nullptr ? node->right.child->next : nullptr, condition);
    return Aggregate(record, node, value, condition.c_str());
}

int TExpression::GetChildField(TDBRecord* record, TExprNode* node, TExprValue& value) {
    TExprNode* first = node->right.child;
    if (record == nullptr || first == nullptr || first->value.child->kind != ExprKindRelation ||
        first->right.child->kind != ExprKindAttribute)
        return 0;
    TRelationship* relationship = first->value.child->right.relationship;
    TEntity* related = relationship->withentity;
    const TAttribute* attribute = first->right.child->right.attribute;
    const int attributeIndex = first->right.child->value.integer;
    const TValueClass cls = ClassOf(attribute);
    SetStart(value, cls);
    if (related == nullptr)
        return 0;

    std::string condition, order;
    if (OptionalText(record, first->next, condition))
        OptionalText(record, first->next->next, order);

    std::vector<TKeyValue> keys = ChildKeyValues(record, relationship->reverse, related);
    if (AllKeyValuesEmpty(keys))
        return 1;
    const int lock = record->GetLockForUpdate();
    TOwnQuery query;
    int ran;
    {
        TSqlText sql;
        AddRowSelect(sql, related, true);
        sql.Add(" WHERE ");
        AddKeyConditions(sql, keys);
        if (!AddCondition(sql, condition, query))
            return 0;
        AddFirstRowOrder(sql, order, related, query);
        AddLockClause(sql, lock, attribute);
        ran = query.Run(sql, keys);
    }
    if (!ran) {
        SetExpressionError(217, query.Message());
        return 0;
    }
    TSQLStatement& statement = query.Statement();
    if (FetchedRow(statement)) {
        std::unique_ptr<TDBRecord> row = MakeRowRecord(related, lock);
        TTempText buffer;
        if (!LoadRow(statement, row.get(), related, buffer.Buffer()))
            return ReadError(statement);
        const char* found = row->GetCalculatedValue(attributeIndex);
        if (found[0] != '\0')
            SetConverted(value, found, cls);
    } else if (ReadFailed(statement)) {
        return ReadError(statement);
    }
    statement.CloseCursor();
    return 1;
}

namespace {

// The attribute of the evaluated record's entity that the first argument names, or null.
TAttribute* NamedAttribute(TEntity* entity, const TExprValue& name) {
    if (entity == nullptr)
        return nullptr;
    TExprValue copy(name);
    return entity->FindAttribute(copy.AsText());
}

} // namespace

int TExpression::GetCurrentField(TDBRecord* record, TExprNode* node, TExprValue& value) {
    value.SetText("");
    TExprNode* first = node->right.child;
    TEntity* entity = record != nullptr ? record->GetEntity() : entity_;
    TExprValue name;
    if (!EvaluateNode(record, first, name)) {
        ExpressionErrorStatus.Clear();
        return 1;
    }
    TAttribute* attribute = NamedAttribute(entity, name);
    if (attribute == nullptr)
        return 1;
    const TValueClass cls = ClassOf(attribute);
    SetStart(value, cls);
    std::string condition, order;
    if (OptionalText(record, first->next, condition))
        OptionalText(record, first->next->next, order);

    const int lock = record != nullptr ? record->GetLockForUpdate() : 0;
    TOwnQuery query;
    int ran;
    {
        TSqlText sql;
        AddRowSelect(sql, entity, true);
        if (!condition.empty())
            sql.Add(" WHERE ").Add(condition.c_str());
        AddFirstRowOrder(sql, order, entity, query);
        AddLockClause(sql, lock, attribute);
        ran = query.RunDirect(sql);
    }
    if (!ran) {
        SetExpressionError(217, query.Message());
        return 0;
    }
    TSQLStatement& statement = query.Statement();
    if (FetchedRow(statement)) {
        std::unique_ptr<TDBRecord> row = MakeRowRecord(entity, lock);
        TTempText buffer;
        if (!LoadRow(statement, row.get(), entity, buffer.Buffer()))
            return ReadError(statement);
        const char* found = row->GetCalculatedValue(attribute->name);
        if (found[0] != '\0')
            SetConverted(value, found, cls);
    } else if (ReadFailed(statement)) {
        return ReadError(statement);
    }
    statement.CloseCursor();
    return 1;
}

int TExpression::GetCurrentCount(TDBRecord* record, TExprNode* node, TExprValue& value) {
    value.SetText("");
    TEntity* entity = record != nullptr ? record->GetEntity() : entity_;
    TExprValue argument;
    if (!EvaluateNode(record, node->right.child, argument)) {
        ExpressionErrorStatus.Clear();
        return 1;
    }
    value.SetInteger(0);
    TSqlText sql;
    sql.Add("SELECT COUNT(*) FROM ").Add(entity->name);
    const char* condition = argument.AsText();
    if (condition[0] != '\0')
        sql.Add(" WHERE ").Add(condition);
    TOwnQuery query;
    if (!query.RunDirect(sql)) {
        SetExpressionError(217, query.Message());
        return 0;
    }
    TSQLStatement& statement = query.Statement();
    int count = FetchedRow(statement) ? statement.GetLong(0) : 0;
    if (ReadFailed(statement))
        return ReadError(statement);
    value.SetInteger(count);
    statement.CloseCursor();
    return 1;
}

int TExpression::GetCurrentSum(TDBRecord* record, TExprNode* node, TExprValue& value) {
    value.SetText("");
    TExprNode* first = node->right.child;
    TEntity* entity = record != nullptr ? record->GetEntity() : entity_;
    TExprValue name;
    if (!EvaluateNode(record, first, name)) {
        ExpressionErrorStatus.Clear();
        return 1;
    }
    TAttribute* attribute = NamedAttribute(entity, name);
    if (attribute == nullptr)
        return 1;
    const TValueClass cls = ClassOf(attribute);
    if (cls == ClassText) {
        SetExpressionError(218, "You can only SUM Numeric Types");
        return 0;
    }
    SetStart(value, cls);
    std::string condition;
    OptionalText(record, first->next, condition);

    const int lock = record != nullptr ? record->GetLockForUpdate() : 0;
    TOwnQuery query;
    if (lock && !LockRowsFirst(query, entity->name, attribute, condition.c_str(), {})) {
        SetExpressionError(217, query.Message());
        return 0;
    }
    TSqlText sql;
    sql.Add("SELECT TOP 1 SUM(").Add(attribute->name).Add(") FROM ").Add(entity->name);
    if (!condition.empty())
        sql.Add(" WHERE ").Add(condition.c_str());
    if (!query.RunDirect(sql)) {
        SetExpressionError(217, query.Message());
        return 0;
    }
    TSQLStatement& statement = query.Statement();
    TTempText buffer;
    bool fetched = FetchedRow(statement);
    int length = fetched ? statement.GetText(0, buffer.Buffer(), kColumnText) : 0;
    if (ReadFailed(statement))
        return ReadError(statement);
    if (length > 0)
        SetConverted(value, buffer.Buffer(), cls);
    statement.CloseCursor();
    return 1;
}
