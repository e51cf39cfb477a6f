// A unit of work of a wizard: writes that must all stand or none, so that a failure half-way leaves the
// database as it was instead of a posting that later runs can neither see nor complete.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rptutil.h"

class TSQLConnection;
class TSQLStatement;

namespace report {

// Runs on a connection of its own with autocommit off.  While a unit lives, every connection the report
// library opens on the same database (OpenReportConnection, sequence numbers) joins its transaction: a
// number drawn inside the unit is given back with it, and nothing waits on the unit's own locks.  A unit
// that is neither committed nor failed is rolled back when it goes.  One unit at a time.
class TReportUnit {
public:
    explicit TReportUnit(void* owner);
    ~TReportUnit();
    TReportUnit(const TReportUnit&) = delete;
    TReportUnit& operator=(const TReportUnit&) = delete;

    // False once a statement of the unit failed (or the unit could not begin): nothing more is run.
    bool Ok() const { return ok_; }
    // Runs an insert or update; false when it failed or the unit had failed before.  A failure is shown
    // and logged (LogSqlError) and dooms the unit.
    bool Exec(const char* sql);
    // Exec for a write whose failure the caller tells in its own words: the failure is logged without a
    // box, dooms the unit all the same, and its diagnostic is given in `error`.
    bool ExecTellingCaller(const char* sql, std::string& error);
    // The first column of the first row as a number (NULL and no row give 0); false, shown and logged,
    // when the query failed.
    bool Number(const char* sql, double& value);
    // The first column of the first row as text, "" when there is none; false as Number.
    bool Text(const char* sql, std::string& value);
    // Every row of a query, each column as text (NULL as ""); false as Number.
    bool Rows(const char* sql, std::vector<std::vector<std::string>>& rows);
    // The next number of a seqnum row drawn inside the unit; -1 (shown and logged) when it failed.
    int NextNumber(const char* sequence);
    // Commits; false when the unit had failed or the commit failed (shown and logged): the unit is then
    // rolled back and nothing of it stands.
    bool Commit();

private:
    void Fail(TSQLStatement* statement, const char* what, bool quietly = false);
    void* owner_;
    bool ok_ = true;
    bool done_ = false;
    TSQLConnection* previousShared_ = nullptr;
    TReportConnection connection_;
    std::unique_ptr<TSQLStatement> statement_;
};

} // namespace report
