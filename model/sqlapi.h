// The SQL layer as the record classes use it, with the few transaction steps they need.
#pragma once

#include "sqlconnection.h"
#include "sqlstatement.h"

namespace korvel {
// Autocommit off: the statements that follow form one transaction until a commit or rollback.
inline void SqlBeginTransaction(TSQLConnection* connection) {
    connection->SetAutoCommit(0);
}
// Autocommit on again before the connection goes back to the pool.
inline void SqlEndTransactionMode(TSQLConnection* connection) {
    connection->SetAutoCommit(1);
}
inline int SqlCommit(TSQLConnection* connection) {
    connection->Commit();
    return connection->Succeeded();
}
inline void SqlRollback(TSQLConnection* connection) {
    connection->Rollback();
}
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
