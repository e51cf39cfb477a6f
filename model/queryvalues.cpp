// A query's parameters given to the SQLite driver so that it still steps through the result (see
// ExecuteQuery in recordsql.h).
#include <string>

#include "recordsql.h"
#include "sqlapi.h"
#include "sqlscan.h"

namespace {

// Per connection, so each list's values stay its own; a connection back from the pool may still hold
// the table and the values of its last query, which the next query replaces.
constexpr const char* VALUES_TABLE = "temp.korvel_query_values";

bool WriteValues(TSQLConnection* connection, const std::vector<TKeyValue>& values) {
    TSQLStatement create(connection);
    create.ExecDirect("CREATE TEMP TABLE IF NOT EXISTS korvel_query_values (n INTEGER PRIMARY KEY, v)");
    if (!create.Succeeded())
        return false;
    TSQLStatement clear(connection);
    clear.ExecDirect((std::string("DELETE FROM ") + VALUES_TABLE).c_str());
    if (!clear.Succeeded() && clear.GetReturnCode() != 100)
        return false;
    std::string insert = std::string("INSERT INTO ") + VALUES_TABLE + " (n, v) VALUES ";
    for (size_t i = 0; i < values.size(); ++i)
        insert += (i ? ", (" : "(") + std::to_string(i + 1) + ", ?)";
    TSQLStatement write(connection);
    write.Prepare(insert.c_str());
    if (!write.Succeeded())
        return false;
    BindKeyValues(write, 0, values);
    write.Execute();
    return write.Succeeded();
}

// The query with each marker replaced by a read of its value from the table.
std::string ReadingValues(TSqlDialect dialect, const char* sql) {
    std::string text(sql);
    std::vector<size_t> markers = SqlMarkerOffsets(dialect, text.data(), text.size());
    for (size_t k = markers.size(); k-- > 0;)
        text.replace(markers[k], 1,
                     std::string("(SELECT v FROM ") + VALUES_TABLE + " WHERE n=" + std::to_string(k + 1) + ")");
    return text;
}

} // namespace

int korvel::ExecuteQuery(TSQLStatement& statement, const char* sql, const std::vector<TKeyValue>& values,
                         bool ownConnection) {
    TSQLConnection* connection = statement.GetConnection();
    if (!values.empty() && ownConnection && connection && connection->GetDialect() == TSqlDialect::Sqlite &&
        SqlMarkerOffsets(TSqlDialect::Sqlite, sql, std::char_traits<char>::length(sql)).size() == values.size() &&
        WriteValues(connection, values)) {
        // Prepared, not run directly, so that the list can run it again (its values stay in the table).
        statement.Prepare(ReadingValues(TSqlDialect::Sqlite, sql).c_str());
        if (statement.Succeeded())
            statement.Execute();
        return statement.GetReturnCode();
    }
    statement.Prepare(sql);
    if (statement.Succeeded()) {
        BindKeyValues(statement, 0, values);
        statement.Execute();
    }
    return statement.GetReturnCode();
}
