#include "seqnum.h"

#include <climits>
#include <cstdio>
#include <string>

#include "foundationglobals.h"
#include "heapstr.h"
#include "sqlstatement.h"

namespace {

// The number a draw hands out from the value it left in the row, or -1 when there is none.  The value is
// read as a double, which holds every value of the column exactly: a value past the 32-bit range, which
// SQLite keeps where PostgreSQL refuses the update, is no draw, rather than wrapping round to a number
// handed out before.
int DrawnNumber(double stored, TSequenceRow meaning) {
    if (!(stored <= INT_MAX))
        return -1;
    const double drawn = meaning == TSequenceRow::HoldsLast ? stored : stored - 1;
    return drawn >= 1 ? static_cast<int>(drawn) : -1;
}

// The statement that lets one caller at a time make a missing row, or null where the database already
// lets one writer in at a time (SQLite).
const char* MissingRowLock(TSqlDialect dialect) {
    switch (dialect) {
    case TSqlDialect::Postgres:
        return "LOCK TABLE seqnum IN SHARE ROW EXCLUSIVE MODE";
    case TSqlDialect::SqlServer:
        return "SELECT COUNT(*) FROM seqnum WITH (TABLOCKX, HOLDLOCK)";
    case TSqlDialect::Sqlite:
        break;
    }
    return nullptr;
}

// One attempt in the open transaction: 0 when the number is in *number, 1 when the row is missing and
// could not be made (another caller made it first: try again), 2 when the row is missing and the attempt
// must start again holding the table lock (`lockFirst`), -1 on failure.
int DrawInTransaction(TSQLConnection* conn, const std::string& quoted, TSequenceRow meaning, bool lockFirst,
                      int* number) {
    const bool holdsLast = meaning == TSequenceRow::HoldsLast;
    std::string sql;
    TSQLStatement st(conn);
    // Nothing stops two callers from each adding a missing row (the table has no unique key), and both
    // would hand out 1.  So the makers of a row take turns: an attempt that finds no row starts again
    // taking the table lock first, and holds it to the end of its transaction; taken after the update,
    // two such callers would each wait for the other's update.
    const char* lock = MissingRowLock(conn->GetDialect());
    if (lockFirst && lock) {
        if (st.ExecDirect(lock) < 0)
            return -1;
        st.CloseCursor();
    }
    // Advancing first takes the row's lock before anything is read, so the value read below is this
    // caller's alone until the commit.  A value that hands out less than 1 hands out 1.
    sql = holdsLast
              ? "update seqnum set nextid=CASE WHEN nextid IS NULL OR nextid<1 THEN 1 ELSE nextid+1 END "
              : "update seqnum set nextid=CASE WHEN nextid IS NULL OR nextid<1 THEN 2 ELSE nextid+1 END ";
    sql += "where tablename='" + quoted + "'";
    // PostgreSQL hands the advanced value back with the update, so the row is locked for that statement and
    // the commit only, not for a second read while every desk making an order waits for it.  Still inside
    // the transaction: a value that cannot be read rolls the advance back instead of losing a number.
    const bool returning = conn->GetDialect() == TSqlDialect::Postgres;
    if (returning)
        sql += " returning nextid";
    int rc = st.ExecDirect(sql.c_str());
    if (rc != 100 && !st.Succeeded())
        return -1;
    int rows = 0;
    if (returning) {
        int fetched = rc == 100 ? 100 : st.Fetch();
        if (fetched == 0) {
            double stored = st.GetDouble(0);
            if (!st.Succeeded())
                return -1;
            st.CloseCursor();
            int drawn = DrawnNumber(stored, meaning);
            if (drawn < 1)
                return -1;
            *number = drawn;
            return 0;
        }
        if (fetched != 100)
            return -1;
        st.CloseCursor();
    } else {
        // A row count that cannot be read is a failure, not "no row": taking it as none would add a second
        // row for the name and hand out 1 again.
        rows = rc == 100 ? 0 : st.RowCount();
        if (rc != 100 && !st.Succeeded())
            return -1;
    }
    if (rows == 0 && lock && !lockFirst)
        return 2;
    if (rows == 0) {
        sql = "insert into seqnum (tablename,nextid) values ('" + quoted + (holdsLast ? "',1)" : "',2)");
        if (st.ExecDirect(sql.c_str()) < 0)
            return 1;
        *number = 1;
        return 0;
    }
    sql = "SELECT NEXTID FROM SEQNUM WHERE TABLENAME='" + quoted + "'";
    if (USE_FOR_UPDATE_CLAUSE)
        sql += " FOR UPDATE OF NEXTID";
    st.ExecDirect(sql.c_str());
    if (!st.Succeeded() || st.Fetch() != 0)
        return -1;
    double stored = st.GetDouble(0);
    if (!st.Succeeded())
        return -1;
    st.CloseCursor();
    int drawn = DrawnNumber(stored, meaning);
    if (drawn < 1)
        return -1;
    *number = drawn;
    return 0;
}

std::string QuotedName(const char* name) {
    char* buffer = nullptr;
    TakeTempString(&buffer);
    CopyDoublingQuotesN(buffer, name ? name : "", TEMP_STRING_SIZE);
    std::string quoted = buffer;
    ReleaseTempString(&buffer);
    return quoted;
}

} // namespace

int NextSequenceNumber(const char* name) {
    return NextSequenceNumber(name, TSequenceRow::HoldsNext);
}

int PeekSequenceNumber(const char* name, TSequenceRow meaning) {
    TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
    if (conn.SetupFailed())
        return -1;
    TSQLStatement st(&conn);
    std::string sql = "SELECT NEXTID FROM SEQNUM WHERE TABLENAME='" + QuotedName(name) + "'";
    int rc = st.ExecDirect(sql.c_str());
    if (rc != 100 && !st.Succeeded())
        return -1;
    double stored = 0;
    if (rc != 100) {
        rc = st.Fetch();
        if (rc == 0) {
            stored = st.GetDouble(0);
            if (!st.Succeeded())
                return -1;
        } else if (rc != 100) {
            return -1;
        }
    }
    // A draw leaves the row one further on, which the row must be able to hold; a value below 1 hands out 1.
    if (stored + 1 > INT_MAX)
        return -1;
    double next = meaning == TSequenceRow::HoldsLast ? stored + 1 : stored;
    return next < 1 ? 1 : static_cast<int>(next);
}

int NextSequenceNumber(const char* name, TSequenceRow meaning) {
    TSQLConnection* connection = TakeDatabaseConnection();
    if (connection->SetupFailed()) {
        ReturnDatabaseConnection(connection);
        return -1;
    }
    TSQLConnection& conn = *connection;
    std::string quoted = QuotedName(name);

    int result = -1;
    bool lockFirst = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (conn.SetAutoCommit(0) < 0)
            break;
        int number = 0;
        int outcome = DrawInTransaction(&conn, quoted, meaning, lockFirst, &number);
        if (outcome == 0 && conn.Commit() >= 0) {
            result = number;
        } else {
            conn.Rollback();
        }
        conn.SetAutoCommit(1);
        if (outcome == 2)
            lockFirst = true;
        else if (outcome != 1)
            break;
    }
    ReturnDatabaseConnection(connection);
    return result;
}
