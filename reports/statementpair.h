// A connection of the report library with one statement on it, as the reports and wizards open one per
// query that must keep its cursor while others run; the statement goes before its connection.
#pragma once

#include <memory>

#include "rptutil.h"

class TSQLConnection;
class TSQLStatement;

namespace report {

struct TStatementPair {
    TStatementPair();
    ~TStatementPair();
    TStatementPair(const TStatementPair&) = delete;
    TStatementPair& operator=(const TStatementPair&) = delete;
    TReportConnection Connection;
    std::unique_ptr<TSQLStatement> Statement;
};

}  // namespace report
