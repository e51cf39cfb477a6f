/*
 * Runs a group of SQL statements as one transaction on a connection that it publishes as the
 * shared one, so that other connections opened meanwhile take part in it. The constructor turns
 * autocommit off and shares the connection, and the destructor undoes both. In between, the query
 * and write methods use a single statement object, and the first failure sets a flag that makes
 * them refuse further work. Commit reads the same flag and turns into a rollback when it is down,
 * so a caller may run several writes and check only the result of Commit.
 */
#include "reportunit.h"

#include <string>

#include "numbers.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seqnum.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

TReportUnit::TReportUnit(void* owner) : owner_(owner), connection_(OpenReportConnection()) {
    statement_ = std::make_unique<TSQLStatement>(connection_.get());
    if (connection_->SetupFailed() || connection_->SetAutoCommit(0) < 0) {
        Fail(nullptr, "begin a transaction");
        return;
    }
    // Reached only once the transaction has begun. A unit that failed above is never shared, and
    // the destructor then leaves the sharing as it finds it.
    previousShared_ = TSQLConnection::SharedForTransaction();
    TSQLConnection::ShareForTransaction(connection_.get());
}

TReportUnit::~TReportUnit() {
    // Commit sets done_ whether it succeeded or rolled back, so this rollback is for units on
    // which Commit was never called.
    if (!done_ && connection_->IsConnected() && !connection_->SetupFailed())
        connection_->Rollback();
    // Sharing ends before the connection is given back, otherwise later opens would join a
    // connection this unit no longer owns.
    if (TSQLConnection::SharedForTransaction() == connection_.get())
        TSQLConnection::ShareForTransaction(previousShared_);
    // A connection with autocommit off is closed on return instead of being kept, so the mode is
    // restored first.
    if (connection_->IsConnected() && !connection_->SetupFailed())
        connection_->SetAutoCommit(1);
    // The statement was built on the connection and has to go before it.
    statement_.reset();
    connection_.reset();
}

void TReportUnit::Fail(TSQLStatement* statement, const char* what, bool quietly) {
    ok_ = false;
    if (statement) {
        if (quietly)
            LogSqlErrorQuietly(statement, what);
        else
            LogSqlError(owner_, statement, what);
        return;
    }
    // A failure of the connection itself: its diagnostic stands in for a statement's.
    std::string text = std::string(what) + ": " + connection_->GetErrorMessage();
    LogSqlError(owner_, nullptr, text.c_str());
}

bool TReportUnit::Exec(const char* sql) {
    if (!ok_)
        return false;
    // The result is judged through the statement afterwards, with code 100 (no data) let through.
    statement_->ExecDirect(sql);
    // An update or delete that found no row answers "no data": that is a success here.
    if (!statement_->Succeeded() && statement_->GetReturnCode() != 100) {
        Fail(statement_.get(), sql);
        return false;
    }
    // The same statement serves the next call, so its cursor is closed here. The failure path can
    // leave it, because ok_ is then false and nothing more runs.
    statement_->CloseCursor();
    return true;
}

bool TReportUnit::ExecTellingCaller(const char* sql, std::string& error) {
    error.clear();
    if (!ok_)
        return false;
    statement_->ExecDirect(sql);
    if (!statement_->Succeeded() && statement_->GetReturnCode() != 100) {
        // The diagnostic is copied out before Fail does its logging.
        error = statement_->GetErrorMessage();
        Fail(statement_.get(), sql, true);
        return false;
    }
    statement_->CloseCursor();
    return true;
}

bool TReportUnit::Text(const char* sql, std::string& value) {
    value.clear();
    if (!ok_)
        return false;
    int rc = statement_->ExecDirect(sql);
    if (!statement_->Succeeded() && rc != 100) {
        Fail(statement_.get(), sql);
        return false;
    }
    // With 100 from the execution there is no row to fetch, and value stays "" from the clear
    // above.
    if (rc != 100) {
        rc = statement_->Fetch();
        if (IsFetchedRow(rc)) {
            if (!ReadColumn(*statement_, 0, value)) {
                Fail(statement_.get(), sql);
                return false;
            }
        } else if (rc != 100) {
            Fail(statement_.get(), sql);
            return false;
        }
    }
    statement_->CloseCursor();
    return true;
}

bool TReportUnit::Rows(const char* sql, std::vector<std::vector<std::string>>& rows) {
    rows.clear();
    if (!ok_)
        return false;
    int rc = statement_->ExecDirect(sql);
    if (!statement_->Succeeded() && rc != 100) {
        Fail(statement_.get(), sql);
        return false;
    }
    int columns = rc == 100 ? 0 : statement_->NumResultCols();
    // A failed column count would otherwise produce rows without columns that look like a valid
    // answer.
    if (rc != 100 && !statement_->Succeeded()) {
        Fail(statement_.get(), sql);
        return false;
    }
    while (rc != 100) {
        rc = statement_->Fetch();
        if (rc == 100)
            break;
        if (!IsFetchedRow(rc)) {
            Fail(statement_.get(), sql);
            // Rows already read are dropped, so a caller never gets part of a result.
            rows.clear();
            return false;
        }
        std::vector<std::string>& row = rows.emplace_back();
        for (int column = 0; column < columns; ++column)
            if (!ReadColumn(*statement_, column, row.emplace_back())) {
                Fail(statement_.get(), sql);
                rows.clear();
                return false;
            }
    }
    statement_->CloseCursor();
    return true;
}

bool TReportUnit::Number(const char* sql, double& value) {
    std::string text;
    // Set first, so that a failed query leaves 0 and not the caller's old figure.
    value = 0;
    if (!Text(sql, text))
        return false;
    TypedNumber(text.c_str(), value);
    return true;
}

int TReportUnit::NextNumber(const char* sequence) {
    if (!ok_)
        return -1;
    // The number is drawn through the shared connection and not through statement_, so a failure
    // has no statement to report and is described by the connection's message.
    int number = NextSequenceNumber(sequence);
    if (number < 0) {
        std::string what = std::string("draw the next number of seqnum row '") + sequence + "'";
        Fail(nullptr, what.c_str());
    }
    return number;
}

bool TReportUnit::Commit() {
    // A second call sends nothing and repeats the first outcome.
    if (done_)
        return ok_;
    done_ = true;
    // Fail clears ok_, so a failed commit runs into the rollback below.
    if (ok_ && connection_->Commit() < 0)
        Fail(nullptr, "commit the transaction");
    if (!ok_)
        connection_->Rollback();
    return ok_;
}

} // namespace report
