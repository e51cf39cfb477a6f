// Rows of one entity stored many to a statement, for a caller that stores row after row inside one record
// transaction (the import): the same key tests and the same INSERTs as a record's own Exists and Insert
// row by row, in a few round trips instead of two or three per row.
//
// A row is the values of the entity's attributes in attribute order, as a record's cells hold them (the
// empty text is NULL).  The statements run on the connection of the record transaction under way, which
// the caller opens; a failure leaves that transaction for the caller to undo.
#pragma once

#include <string>
#include <vector>

struct TEntity;
class TDBRecord;

namespace korvel {

using TRowValues = std::vector<std::string>;

// The values of the record's attributes.
TRowValues RecordRowValues(TDBRecord* record);

// Whether the row has a value for every mandatory stored attribute (else Insert refuses it with status
// 110 before it sends anything).
bool HasMandatoryValues(TEntity* entity, const TRowValues& row);

// The row's key values as one text (each value with its length): rows with equal texts have the same key.
std::string RowKeyText(TEntity* entity, const TRowValues& row);

// For each row, whether a row with its key values exists, each compared as Exists compares them: `found`
// gets 1 or 0 per row.  False, with the database's message, when a query fails.
bool RowsExist(TEntity* entity, const std::vector<const TRowValues*>& rows, std::vector<char>* found,
               std::string* message);

// Whether ParentsExist checks the entity's parents as CheckRelatedRecord does, row by row: each parent is
// in another table (the rows cannot be each other's parents) and each foreign-key attribute names the
// attribute it refers to.
bool ChecksParentsOfManyRows(TEntity* entity);

// For each row, whether every parent row it refers to exists, as Insert with `checkParents` 1 checks
// (status 103 otherwise): `present` gets 1 or 0 per row.  False with the message when a query fails.
bool ParentsExist(TEntity* entity, const std::vector<const TRowValues*>& rows, std::vector<char>* present,
                  std::string* message);

// Inserts the rows, each with the columns that have a value (a column left out takes its default, as in
// Insert).  False, with the message, when a statement fails or a value cannot be bound; the rows sent before
// are then in the transaction, which the caller undoes.
bool InsertRows(TEntity* entity, const std::vector<const TRowValues*>& rows, std::string* message);

} // namespace korvel

using namespace korvel;
