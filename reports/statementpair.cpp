/*
 * Opens the connection first and builds the statement on its raw pointer, then releases them in
 * reverse order.
 */
#include "statementpair.h"

#include "rptutil.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

namespace report {

TStatementPair::TStatementPair() : Connection(OpenReportConnection()) {
    Statement = std::make_unique<TSQLStatement>(Connection.get());
}

TStatementPair::~TStatementPair() {
    Statement.reset();
    Connection.reset();
}

}  // namespace report
