// Rows of one entity stored many to a statement, for a caller that stores row after row inside one record
// transaction (the import): the same key tests and the same INSERTs as a record's own Exists and Insert
// row by row, in a few round trips instead of two or three per row.
//
// A row is the values of the entity's attributes in attribute order, as a record's cells hold them (the
// empty text is NULL).  The statements run on the connection of the record transaction under way, which
// the caller opens; a failure leaves that transaction for the caller to undo.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sqlparamarray.h"

struct TEntity;
class TSqlText;

namespace korvel {

using TRowValues = std::vector<std::string>;
// A row as views of its values in attribute order, for a caller that keeps the texts elsewhere (the
// import converts a whole group of lines into one buffer): no text per value.
using TRowView = const std::string_view*;

// The parameter buffers of the statements below, kept by a caller that stores group after group, so that
// each group fills the buffers the last one left (no large block allocated, touched and freed per group).
class TRowBuffers {
public:
    // The buffer for `columns` of the entity's attributes, emptied of rows.
    TSQLParamArray& Values(TEntity* entity, const std::vector<int>& columns);
    std::string Literal; // a column's array text (PostgreSQL)

private:
    std::map<std::vector<int>, std::unique_ptr<TSQLParamArray>> arrays_;
};

// For each row, whether a row with its key values exists, each compared as Exists compares them: `found`
// gets 1 or 0 per row.  False, with the database's message, when a query fails.
bool RowsExist(TEntity* entity, const std::vector<const TRowValues*>& rows, std::vector<char>* found,
               std::string* message);
bool RowsExist(TEntity* entity, const std::vector<TRowView>& rows, std::vector<char>* found,
               std::string* message, TRowBuffers* buffers);

// Whether ParentsExist checks the entity's parents as CheckRelatedRecord does, row by row: each parent is
// in another table (the rows cannot be each other's parents) and each foreign-key attribute names the
// attribute it refers to.
bool ChecksParentsOfManyRows(TEntity* entity);

// For each row, whether every parent row it refers to exists, as Insert with `checkParents` 1 checks
// (status 103 otherwise): `present` gets 1 or 0 per row.  False with the message when a query fails.
bool ParentsExist(TEntity* entity, const std::vector<const TRowValues*>& rows, std::vector<char>* present,
                  std::string* message);
bool ParentsExist(TEntity* entity, const std::vector<TRowView>& rows, std::vector<char>* present,
                  std::string* message, TRowBuffers* buffers);

// "unnest(CAST(? AS T1 ARRAY),CAST(? AS T2 ARRAY) ...)" over the entity's attributes `columns`, for a
// PostgreSQL statement whose k-th marker takes column k's values as one array text
// (TSQLParamArray::ArrayLiteral); "ARRAY", as brackets are SQL Server's quotes to the dialect layer.  A text
// longer than its column arrives whole, for the column to refuse.
void AddUnnest(TSqlText& sql, TEntity* entity, const std::vector<int>& columns);

// Inserts the rows, each with the columns that have a value (a column left out takes its default, as in
// Insert).  False, with the message, when a statement fails or a value cannot be bound; the rows sent before
// are then in the transaction, which the caller undoes.
bool InsertRows(TEntity* entity, const std::vector<const TRowValues*>& rows, std::string* message);
bool InsertRows(TEntity* entity, const std::vector<TRowView>& rows, std::string* message,
                TRowBuffers* buffers);

// Inserts those of the rows whose key is not in the table, each key tested by the insert itself (one
// statement per set of columns with values, as a load does); *inserted gets the rows stored.  Every row
// must have a value for every key column.  False with the message when a statement fails; on SQLite also
// where no unique index covers exactly the key columns (the test is that index's).
bool InsertAbsentRows(TEntity* entity, const std::vector<TRowView>& rows, long* inserted,
                      std::string* message, TRowBuffers* buffers);

} // namespace korvel

using namespace korvel;
