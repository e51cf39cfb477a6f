// Fetches 100,000 rows through TSQLStatement and through a plain ODBC loop doing the same work (wide
// text read and turned into ANSI, whole numbers read as such) and prints the time of each and their
// ratio, each the best of interleaved rounds (bench_rounds.h).  Run with `./korvel bench sql_fetch_bench`
// (SQLite and PostgreSQL), or by hand under wine with the test run's ODBC configuration:
//   ODBCSYSINI=build/odbc wine build/x86_64/bench/sql_fetch_bench.exe ["<connection string>" [rounds]]
// Without an argument it uses a SQLite file in the current folder.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include "bench_rounds.h"
#include "sqlencoding.h"
#include "sqlstatement.h"

namespace {

constexpr int Rows = 100000;

using Clock = std::chrono::steady_clock;

// SQL_NO_DATA counts as success because ODBC returns it for a statement that ran but touched no
// rows.
bool Exec(SQLHDBC dbc, const std::string& sql) {
    SQLHSTMT st;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    std::u16string w;
    AnsiToSqlWide(sql, &w);
    // The length goes in as UTF-16 units, which is what w.size() counts, so the call does not
    // depend on a terminator.
    SQLRETURN rc =
        SQLExecDirectW(st, reinterpret_cast<SQLWCHAR*>(w.data()), static_cast<SQLINTEGER>(w.size()));
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
}

// The plain loop; `convert` turns the wide text into ANSI as the program needs it.
long long RawFetch(SQLHDBC dbc, bool convert, double* seconds) {
    // The clock starts before the statement handle exists and stops after it is freed, so the cost
    // of setting up and executing the query is part of the result, not only the row loop.
    auto start = Clock::now();
    SQLHSTMT st;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    std::u16string sql;
    AnsiToSqlWide(std::string("SELECT id, name, qty, price FROM bench ORDER BY id"), &sql);
    SQLExecDirectW(st, reinterpret_cast<SQLWCHAR*>(sql.data()), static_cast<SQLINTEGER>(sql.size()));
    // Needs 64 bits: the ids alone add up to 100000 * 100001 / 2 = 5,000,050,000.
    long long check = 0;
    char16_t wide[128];
    std::string ansi;
    while (SQLFetch(st) == SQL_SUCCESS) {
        SQLINTEGER id = 0, qty = 0;
        SQLLEN ind = 0;
        SQLGetData(st, 1, SQL_C_SLONG, &id, 0, &ind);
        SQLGetData(st, 2, SQL_C_WCHAR, wide, sizeof wide, &ind);
        // ODBC gives the length in bytes, so it is halved to get characters: the 15 characters of
        // the first name arrive as ind = 30. A NULL column gives a negative ind and is taken as
        // length 0.
        if (convert)
            SqlWideToAnsi(wide, ind > 0 ? static_cast<size_t>(ind) / 2 : 0, &ansi);
        SQLGetData(st, 3, SQL_C_SLONG, &qty, 0, &ind);
        SQLGetData(st, 4, SQL_C_WCHAR, wide, sizeof wide, &ind);
        if (convert)
            SqlWideToAnsi(wide, ind > 0 ? static_cast<size_t>(ind) / 2 : 0, &ansi);
        // By now ansi was last filled from price, so the name's length is not in the sum. Without
        // `convert` it stays empty, and the sum is then not comparable with LayerFetch's.
        check += id + qty + static_cast<long long>(ansi.size());
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    *seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return check;
}

// Runs the same query as RawFetch through the SQL layer and builds its checksum from the same
// three values: id, qty and the length of the price text. Columns count from 0 here, while
// SQLGetData counts them from 1.
long long LayerFetch(TSQLConnection* conn, double* seconds) {
    auto start = Clock::now();
    TSQLStatement st(conn);
    st.ExecDirect("SELECT id, name, qty, price FROM bench ORDER BY id");
    long long check = 0;
    char name[64], price[32];
    while (st.Fetch() == 0) {
        int id = st.GetLong(0);
        st.GetText(1, name, sizeof name);
        int qty = st.GetLong(2);
        int n = st.GetText(3, price, sizeof price);
        check += id + qty + n;
    }
    st.CloseCursor();
    *seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return check;
}

} // namespace

int main(int argc, char** argv) {
    StartBenchTimeLimit("sql_fetch_bench", 1200);
    std::string connection = argc > 1 ? argv[1] : "DRIVER={SQLite3};Database=sql_fetch_bench.db;";
    // Declared before the connection that takes its address, so it is also destroyed after it.
    TSQLEnvironment env;
    TSQLConnection conn(&env);
    if (conn.DriverConnect(connection.c_str(), 1) < 0) {
        std::fprintf(stderr, "cannot connect: %s\n", conn.GetErrorMessage());
        return 1;
    }
    std::printf("database: %s\n", conn.GetDbmsName().c_str());
    // The plain loop borrows the layer's own connection handle, so both sides are timed on the
    // same session and driver.
    SQLHDBC dbc = static_cast<SQLHDBC>(conn.GetHandle());

    // A table left by an interrupted run would make the CREATE fail.
    Exec(dbc, "DROP TABLE IF EXISTS bench");
    Exec(dbc, "CREATE TABLE bench (id INTEGER, name VARCHAR(40), qty INTEGER, price DECIMAL(10,2))");
    {
        // All rows go in as one transaction; with autocommit on, each of the 100,000 inserts would
        // be committed by itself.
        conn.SetAutoCommit(0);
        TSQLStatement ins(&conn);
        ins.Prepare("INSERT INTO bench (id, name, qty, price) VALUES (?, ?, ?, ?)");
        char id[16], name[48], qty[16], price[16];
        for (int i = 1; i <= Rows; ++i) {
            std::snprintf(id, sizeof id, "%d", i);
            // \xfc is a single ANSI byte outside ASCII, so the text conversion being timed has
            // more than plain ASCII to handle. The longest name, for row 100000, has 20 characters
            // and fits both the buffer and the column.
            std::snprintf(name, sizeof name, "Gr\xfcn feed mix %d", i);
            std::snprintf(qty, sizeof qty, "%d", i % 997);
            // Row 12345 gets the price "2345.45"; the largest possible value, 4999.99, fits
            // DECIMAL(10,2).
            std::snprintf(price, sizeof price, "%d.%02d", i % 5000, i % 100);
            ins.BindParam(0, SqlTypeInteger, 0, 0, id);
            ins.BindParam(1, SqlTypeVarchar, 40, 0, name);
            ins.BindParam(2, SqlTypeInteger, 0, 0, qty);
            ins.BindParam(3, SqlTypeDecimal, 10, 2, price);
            if (ins.Execute() < 0) {
                std::fprintf(stderr, "insert failed: %s\n", ins.GetErrorMessage());
                return 1;
            }
        }
        conn.Commit();
        conn.SetAutoCommit(1);
    }

    // atoi gives 0 for text that is no number, which the next check raises to one round.
    int rounds = argc > 2 ? std::atoi(argv[2]) : BenchDefaultRounds;
    if (rounds < 1)
        rounds = 1;
    long long checkRaw = 0, checkLayer = 0;
    // The results come back in the order of this list: best[0] is the converting plain loop,
    // best[1] the layer, best[2] the wide loop. The lambdas capture by reference, so the checksums
    // compared below are those of the last round.
    std::vector<double> best = BestOfInterleavedRounds(
        rounds, {{"plain, text turned to ANSI",
                  [&] {
                      double t;
                      checkRaw = RawFetch(dbc, true, &t);
                      return t;
                  }},
                 {"TSQLStatement",
                  [&] {
                      double t;
                      checkLayer = LayerFetch(&conn, &t);
                      return t;
                  }},
                 {"plain, wide text kept", [&] {
                      double t;
                      RawFetch(dbc, false, &t);
                      return t;
                  }}});
    // A difference is only printed; the exit code stays 0.
    std::printf("rows: %d (checksums %s)\n", Rows, checkRaw == checkLayer ? "match" : "DIFFER");
    PrintBenchRatio("fetching every row", "plain ODBC loop, text turned to ANSI", best[0], "TSQLStatement",
                    best[1], rounds);
    std::printf("  against the plain loop that keeps wide text (%.2f ms): %.2f\n", best[2] * 1e3,
                best[1] / best[2]);
    Exec(dbc, "DROP TABLE bench");
    return 0;
}
