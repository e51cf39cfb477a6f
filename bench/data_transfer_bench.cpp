// Moving a demo table of 1,000,000 rows in and out, against the database's own bulk tools in the same
// run: the table dump (sqlite3 .dump, psql \copy ... TO), the table load (sqlite3 .import of the TAB file,
// psql \copy ... FROM) and the import run over a 1,000,000-line CSV file (sqlite3 .import --csv, psql
// \copy ... CSV).  Each prints the tool's time, ours and the ratio, each the best of interleaved rounds
// (bench_rounds.h), after one untimed read of the table.  The tools are the native ones, started by a helper
// shell (see TToolRunner); ours runs under Wine through ODBC.
// Beside the tools stands the limit of the path we must take, the same driver through plain ODBC: a
// statement loop reading the table for the dump (a value at a time, SQLFetch and SQLGetData, and a block
// of rows at a time into bound columns, as the dump reads), and one prepared INSERT with array
// parameters (SQL_ATTR_PARAMSET_SIZE) in one transaction for the load; the import is set against our load
// of the same rows, and says whether its template lets new lines go many to a statement.
//   ./korvel bench data_transfer_bench    (SQLite and PostgreSQL)
//   ODBCSYSINI=build/odbc wine build/x86_64/bench/data_transfer_bench.exe "<connection string>" [rows [rounds
//   [import rows [import rounds [load rounds]]]]]   (the import file is cut from the dump, so import rows <=
//   rows; the import tests and stores its lines a group at a time through the record layer, slower than
//   the load: a smaller file or fewer rounds give its ratio sooner; 0 import rounds leave it out, 0 load
//   rounds leave out the load and the import: the dump alone)
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sql.h>
#include <sqlext.h>

#include "bench_rounds.h"
#include "datamodel.h"
#include "dmdfile.h"
#include "foundationglobals.h"
#include "importrun.h"
#include "seams.h"
#include "sqlencoding.h"
#include "sqlstatement.h"
#include "tabledump.h"

namespace {

const char* const Table = "Master_Product_Ingredient";

std::string ValueOf(const std::string& connection, const char* key) {
    std::string upper = connection;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t at = upper.find(std::string(key) + "=");
    if (at == std::string::npos)
        return std::string();
    at += std::strlen(key) + 1;
    return connection.substr(at, connection.find(';', at) - at);
}

std::string UnixPath(const std::string& windows) {
    std::string path = windows.size() > 2 && windows[1] == ':' ? windows.substr(2) : windows;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::string Here() {
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    return UnixPath(folder);
}

// The native tools are started by a helper shell that the program starts first thing, while it is still
// small, and that runs each command it is handed.  NOTE: under Wine, CreateProcess starts a Unix program by
// forking the whole process, and after a fork every page of the process is copy-on-write until it is
// written again.  Started from here between contenders, each tool made the next contender pay a page fault
// for every page of the C heap the driver kept from the last 1,000,000-row read (about 110,000 faults,
// 2 to 6 s on this machine): the dump, which runs after the tool in each round, was charged for the
// tool's start.
class TToolRunner {
public:
    // Starts the helper in the working folder; it ends when Stop asks, when the folder's files are
    // cleared away, or, should this program be ended otherwise, when `seconds` have passed.
    bool Start(long seconds) {
        std::string here = Here();
        std::ofstream("bench-tools.sh", std::ios::binary)
            << "cd \"$1\" || exit 1\n"
            // A FIFO nobody writes to, open for reading and writing: `read -t` on it is a pause that
            // starts no process.
            << "rm -f bench-tools.fifo && mkfifo bench-tools.fifo && exec 9<>bench-tools.fifo\n"
            << "rm -f bench-tools.fifo\n"
            << "echo ready > bench-tools.ready\n"
            << "while [ ! -e bench-tools.stop ] && [ -e bench-tools.sh ] && [ \"$SECONDS\" -lt \"$2\" ]; do\n"
            << "  if [ -e bench-tool.go ]; then rm -f bench-tool.go; /bin/sh bench-tool.sh; fi\n"
            << "  read -t 0.02 -u 9 _\n"
            << "done\n"
            << "rm -f bench-tools.stop\n";
        DeleteFileA("bench-tools.stop");
        DeleteFileA("bench-tools.ready");
        DeleteFileA("bench-tool.go");
        std::string line =
            "/bin/bash \"" + here + "/bench-tools.sh\" \"" + here + "\" " + std::to_string(seconds);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
            std::printf("could not start %s\n", line.c_str());
            return false;
        }
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        started_ = true;
        for (int waited = 0; waited < 30000; waited += 10) {
            if (GetFileAttributesA("bench-tools.ready") != INVALID_FILE_ATTRIBUTES)
                return true;
            Sleep(10);
        }
        std::printf("the helper that starts the tools did not start: %s\n", line.c_str());
        return false;
    }
    void Stop() {
        if (started_)
            std::ofstream("bench-tools.stop", std::ios::binary) << "stop\n";
        started_ = false;
    }
    ~TToolRunner() { Stop(); }

    // Runs a shell command line with the native tools; its wall-clock time in seconds, as the shell
    // measured it: the script times the command itself and leaves the figure in a file, renamed into
    // place when it is complete, which this side waits for (under Wine the handle of a Unix process is
    // signalled at once, so it could not be waited on anyway).
    double Run(const std::string& command) {
        std::string done = Here() + "/bench-tool.time";
        DeleteFileA("bench-tool.time");
        std::ofstream("bench-tool.sh", std::ios::binary)
            << "start=$(date +%s%N)\n"
            << command << "\n"
            << "end=$(date +%s%N)\n"
            << "echo $((end - start)) > '" << done << ".part' && mv '" << done << ".part' '" << done << "'\n";
        std::ofstream("bench-tool.go", std::ios::binary) << "go\n";
        for (int waited = 0;; waited += 2) {
            std::ifstream in("bench-tool.time");
            long long nanoseconds = 0;
            if (in >> nanoseconds)
                return static_cast<double>(nanoseconds) / 1e9;
            if (waited > 30000 && GetFileAttributesA("bench-tool.go") != INVALID_FILE_ATTRIBUTES) {
                std::printf("the helper that starts the tools does not answer: %s not run\n",
                            command.c_str());
                return 0;
            }
            Sleep(2);
        }
    }

private:
    bool started_ = false;
};

TToolRunner Tools;

double RunNative(const std::string& command) {
    return Tools.Run(command);
}

struct TBench {
    std::string connection;
    bool pg = false;
    std::string sqliteFile, psql;

    void Exec(const std::string& sql) {
        TSQLConnection c(SqlEnvironment, 1, DatabaseName);
        TSQLStatement s(&c);
        if (s.ExecDirect(sql.c_str()) < 0)
            std::printf("failed: %s: %s\n", sql.c_str(), s.GetErrorMessage());
    }
    long Count() {
        TSQLConnection c(SqlEnvironment, 1, DatabaseName);
        TSQLStatement s(&c);
        s.ExecDirect((std::string("SELECT COUNT(*) FROM ") + Table).c_str());
        s.Fetch();
        return s.GetLong(0);
    }
    std::string Tool(const std::string& what) {
        if (pg)
            return psql + " -c \"" + what + "\" > /dev/null";
        return "sqlite3 '" + sqliteFile + "' " + what + " > /dev/null";
    }
};

// A CSV line as a user's file has it: ISO dates (yyyy-mm-dd) written as the date picture shows them
// (dd/mm/yyyy).
std::string WithUserDates(const std::string& line) {
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        std::string field = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (field.size() == 10 && field[4] == '-' && field[7] == '-')
            field = field.substr(8, 2) + "/" + field.substr(5, 2) + "/" + field.substr(0, 4);
        out += field;
        if (comma == std::string::npos)
            return out;
        out += ',';
        start = comma + 1;
    }
}

// The dump's rows without its two head lines, as TABs (load), as commas (the tools' import) and as a
// user's CSV file with a heading (our import).
void WriteToolFiles(long importRows) {
    std::ifstream in("ours.dmp", std::ios::binary);
    std::ofstream tsv("base.tsv", std::ios::binary), csv("base.csv", std::ios::binary),
        csvHead("import.csv", std::ios::binary);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (n++ < 2) {
            if (n == 2) {
                std::string head = line;
                for (char& c : head)
                    if (c == '\t')
                        c = ',';
                csvHead << head << "\r\n";
            }
            continue;
        }
        tsv << line << "\n";
        if (n - 2 > importRows)
            continue;
        for (char& c : line)
            if (c == '\t')
                c = ',';
        csv << line << "\n";
        csvHead << WithUserDates(line) << "\r\n";
    }
}

// The limit of the path we must take: the same driver through ODBC with nothing of ours around it.  A
// connection of its own, made with the program's connection string.
struct TPlainOdbc {
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;

    bool Connect(const std::string& connection) {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        std::u16string w;
        AnsiToSqlWide(connection, &w);
        SQLWCHAR out[1024];
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, reinterpret_cast<SQLWCHAR*>(w.data()),
                                         static_cast<SQLSMALLINT>(w.size()), out, 1024, &length,
                                         SQL_DRIVER_NOPROMPT);
        return SQL_SUCCEEDED(rc);
    }
    ~TPlainOdbc() {
        if (dbc) {
            SQLDisconnect(dbc);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        }
        if (env)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    static void Complain(SQLSMALLINT kind, SQLHANDLE handle, const char* what) {
        SQLWCHAR state[6], text[512];
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        std::string message;
        if (SQL_SUCCEEDED(SQLGetDiagRecW(kind, handle, 1, state, &native, text, 512, &length)))
            SqlWideToAnsi(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(length), &message);
        std::printf("plain ODBC %s failed: %s\n", what, message.c_str());
    }
};

// The table's columns in the given order, selected on a statement of its own.
SQLHSTMT ExecuteRead(TPlainOdbc& odbc, const std::vector<std::string>& columns) {
    std::string sql = "SELECT ";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += (i ? "," : "") + columns[i];
    sql += std::string(" FROM ") + Table;
    std::u16string w;
    AnsiToSqlWide(sql, &w);
    SQLHSTMT st = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, odbc.dbc, &st);
    if (!SQL_SUCCEEDED(SQLExecDirectW(st, reinterpret_cast<SQLWCHAR*>(w.data()), static_cast<SQLINTEGER>(w.size()))))
        TPlainOdbc::Complain(SQL_HANDLE_STMT, st, "read");
    return st;
}

// The dump's limit: the table's columns read row by row as bytes (SQLFetch, SQLGetData), as a plain
// statement loop does, and nothing written.  Returns the rows read.
long PlainReadLoop(TPlainOdbc& odbc, const std::vector<std::string>& columns) {
    SQLHSTMT st = ExecuteRead(odbc, columns);
    long rows = 0;
    long long check = 0;
    char value[8192];
    SQLUSMALLINT n = static_cast<SQLUSMALLINT>(columns.size());
    while (SQL_SUCCEEDED(SQLFetch(st))) {
        for (SQLUSMALLINT c = 1; c <= n; ++c) {
            SQLLEN indicator = 0;
            SQLGetData(st, c, SQL_C_CHAR, value, sizeof value, &indicator);
            check += indicator;
        }
        ++rows;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return check > 0 ? rows : 0;
}

// The same read as the driver does it fastest: every column bound as bytes into arrays of BLOCK_ROWS rows
// (SQL_ATTR_ROW_ARRAY_SIZE, SQLBindCol), one SQLFetch a block, and nothing written.  The dump fetches this
// way, so this is the loop its ratio is set against.  Returns the rows read.
constexpr SQLULEN BLOCK_ROWS = 256;
constexpr SQLLEN BLOCK_WIDTH = 64; // every column of the table fits its text form

long PlainBlockReadLoop(TPlainOdbc& odbc, const std::vector<std::string>& columns) {
    SQLHSTMT st = ExecuteRead(odbc, columns);
    size_t n = columns.size();
    std::vector<char> values(n * BLOCK_ROWS * BLOCK_WIDTH);
    std::vector<SQLLEN> lengths(n * BLOCK_ROWS);
    SQLULEN fetched = 0;
    SQLSetStmtAttrW(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(BLOCK_ROWS), 0);
    SQLSetStmtAttrW(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    for (size_t c = 0; c < n; ++c)
        SQLBindCol(st, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, &values[c * BLOCK_ROWS * BLOCK_WIDTH],
                   BLOCK_WIDTH, &lengths[c * BLOCK_ROWS]);
    long rows = 0;
    long long check = 0;
    while (SQL_SUCCEEDED(SQLFetch(st))) {
        for (size_t i = 0; i < n * fetched; ++i)
            check += lengths[(i % n) * BLOCK_ROWS + i / n];
        rows += static_cast<long>(fetched);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return check > 0 ? rows : 0;
}

// The load's limit: the TAB file's rows inserted by one prepared INSERT with its parameters bound as
// arrays of ARRAY_ROWS rows (SQL_ATTR_PARAMSET_SIZE), in one transaction; the file read with a plain
// line loop, "\N" a NULL.  No key test, no conversion by the model's rules.  Returns the rows inserted.
constexpr SQLULEN ARRAY_ROWS = 1000;
constexpr SQLLEN ARRAY_WIDTH = 64;

long PlainArrayInsertLoop(TPlainOdbc& odbc, const std::vector<std::string>& columns,
                          const std::vector<SQLSMALLINT>& types, const char* file) {
    std::string sql = std::string("INSERT INTO ") + Table + " (";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += (i ? "," : "") + columns[i];
    sql += ") VALUES (";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += i ? ",?" : "?";
    sql += ")";
    std::u16string w;
    AnsiToSqlWide(sql, &w);
    SQLSetConnectAttrW(odbc.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    SQLHSTMT st = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, odbc.dbc, &st);
    size_t n = columns.size();
    std::vector<char> values(n * ARRAY_ROWS * ARRAY_WIDTH);
    std::vector<SQLLEN> lengths(n * ARRAY_ROWS);
    SQLULEN done = 0;
    SQLSetStmtAttrW(st, SQL_ATTR_PARAM_BIND_TYPE, SQL_PARAM_BIND_BY_COLUMN, 0);
    SQLSetStmtAttrW(st, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(ARRAY_ROWS), 0);
    SQLSetStmtAttrW(st, SQL_ATTR_PARAMS_PROCESSED_PTR, &done, 0);
    if (!SQL_SUCCEEDED(SQLPrepareW(st, reinterpret_cast<SQLWCHAR*>(w.data()), static_cast<SQLINTEGER>(w.size()))))
        TPlainOdbc::Complain(SQL_HANDLE_STMT, st, "prepare");
    for (size_t c = 0; c < n; ++c)
        SQLBindParameter(st, static_cast<SQLUSMALLINT>(c + 1), SQL_PARAM_INPUT, SQL_C_CHAR, types[c], 60,
                         types[c] == SQL_DECIMAL ? 4 : 0, &values[c * ARRAY_ROWS * ARRAY_WIDTH], ARRAY_WIDTH,
                         &lengths[c * ARRAY_ROWS]);
    long inserted = 0;
    SQLULEN filled = 0;
    auto run = [&](SQLULEN rows) {
        SQLSetStmtAttrW(st, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0);
        if (!SQL_SUCCEEDED(SQLExecute(st)))
            TPlainOdbc::Complain(SQL_HANDLE_STMT, st, "array insert");
        inserted += static_cast<long>(done);
    };
    std::FILE* in = std::fopen(file, "rb");
    char line[8192];
    while (in && std::fgets(line, sizeof line, in)) {
        char* at = line;
        for (size_t c = 0; c < n; ++c) {
            char* end = at + std::strcspn(at, "\t\r\n");
            SQLLEN length = end - at;
            SQLLEN& indicator = lengths[c * ARRAY_ROWS + filled];
            if (length == 2 && at[0] == '\\' && at[1] == 'N') {
                indicator = SQL_NULL_DATA;
            } else {
                length = length < ARRAY_WIDTH ? length : ARRAY_WIDTH - 1;
                std::memcpy(&values[(c * ARRAY_ROWS + filled) * ARRAY_WIDTH], at, static_cast<size_t>(length));
                indicator = length;
            }
            at = *end == '\t' ? end + 1 : end;
        }
        if (++filled == ARRAY_ROWS) {
            run(filled);
            filled = 0;
        }
    }
    if (filled)
        run(filled);
    if (in)
        std::fclose(in);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    SQLEndTran(SQL_HANDLE_DBC, odbc.dbc, SQL_COMMIT);
    SQLSetConnectAttrW(odbc.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    return inserted;
}

} // namespace

// The process's private memory at its highest while a piece of work runs, sampled every few milliseconds
// by a thread of its own: a dump that held its whole result would show it here.
class TPeakMemory {
public:
    TPeakMemory() : Sampler([this] {
        while (!Done.load()) {
            size_t kb = PrivateKb();
            if (kb > Peak.load())
                Peak.store(kb);
            Sleep(5);
        }
    }) {}
    ~TPeakMemory() { Stop(); }
    size_t Stop() {
        Done.store(true);
        if (Sampler.joinable())
            Sampler.join();
        return Peak.load();
    }
    static size_t PrivateKb() {
        PROCESS_MEMORY_COUNTERS_EX counters{};
        counters.cb = sizeof counters;
        if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                  sizeof counters))
            return 0;
        return (counters.PrivateUsage ? counters.PrivateUsage : counters.WorkingSetSize) / 1024;
    }

private:
    std::atomic<bool> Done{false};
    std::atomic<size_t> Peak{0};
    std::thread Sampler;
};

// "a lower bound" where the plain loop was the faster, else a note that ours beat it on this driver.
const char* BoundNote(double plain, double ours) {
    return plain <= ours ? "the plain loop is a lower bound on this driver"
                         : "the plain loop is NOT a lower bound on this driver: ours is faster";
}

int main(int argc, char** argv) {
    constexpr long TimeLimit = 3600;
    StartBenchTimeLimit("data_transfer_bench", TimeLimit);
    const char* limit = std::getenv("KORVEL_BENCH_LIMIT");
    if (!Tools.Start((limit && std::atol(limit) > 0 ? std::atol(limit) : TimeLimit) + 60))
        return 1;
    TBench b;
    b.connection = argc > 1 ? argv[1] : "DRIVER={SQLite3};Database=data_transfer_bench.db;";
    long rows = argc > 2 ? std::atol(argv[2]) : 1000000;
    int rounds = argc > 3 ? std::atoi(argv[3]) : 2;
    long importRows = argc > 4 ? std::atol(argv[4]) : rows;
    int importRounds = argc > 5 ? std::atoi(argv[5]) : rounds;
    int loadRounds = argc > 6 ? std::atoi(argv[6]) : rounds;
    SetAppMessageBox([](void*, const char* text, const char*, unsigned) {
        std::printf("box: %s\n", text);
        return 1;
    });
    // The date picture the demo plant's korvel.ini gives: the import reads the file's dates by it.
    static char datePicture[] = "DD/MM/YYYY";
    DefaultDatePicture = datePicture;
    if (!LoadDataModel(&DataModel, KORVEL_DEMO_MODEL)) {
        std::printf("cannot load the demo model %s\n", KORVEL_DEMO_MODEL);
        return 1;
    }
    TSQLEnvironment environment;
    SqlEnvironment = &environment;
    TSQLConnection start(&environment);
    if (start.DriverConnect(b.connection.c_str(), 1) < 0) {
        std::printf("cannot connect: %s\n", start.GetErrorMessage());
        return 1;
    }
    b.pg = start.GetDialect() == TSqlDialect::Postgres;
    if (b.pg)
        b.psql = "psql -q -h " + ValueOf(b.connection, "SERVER") + " -p " + ValueOf(b.connection, "PORT") + " -U " +
                 ValueOf(b.connection, "UID") + " -d " + ValueOf(b.connection, "DATABASE");
    else
        b.sqliteFile = ValueOf(b.connection, "DATABASE");
    if (!b.pg && b.sqliteFile.find('/') != 0)
        b.sqliteFile = Here() + "/" + b.sqliteFile;

    BenchDoing("making the table of " + std::to_string(rows) + " rows");
    b.Exec(std::string("DROP TABLE IF EXISTS ") + Table);
    b.Exec(std::string("CREATE TABLE ") + Table +
           " (Recipe_No int NOT NULL, Family_Name varchar(60) NOT NULL, Family_Type varchar(60) NOT NULL, "
           "Product_Size varchar(6) NOT NULL, Version_No smallint NOT NULL, Created_Date date NOT NULL, "
           "Created_Time varchar(8) NOT NULL, Raw_Material_Name varchar(60) NOT NULL, Qty_Required decimal(14,4) "
           "NULL, Qty_Per decimal(14,4) NULL, Qty_Units varchar(60) NULL, Archive varchar(3) NULL, PRIMARY KEY "
           "(Recipe_No, Family_Name, Family_Type, Product_Size, Version_No, Created_Date, Created_Time, "
           "Raw_Material_Name))");
    std::string values = "n, 'Family ' || (n % 50), 'Mash', '25kg', 1, '2025-01-01', '08:00:00', 'Wheat', n * 0.5, "
                         "1.25, 'kg', CASE WHEN n % 3 = 0 THEN NULL ELSE 'N' END";
    if (b.pg)
        b.Exec(std::string("INSERT INTO ") + Table + " SELECT " + values + " FROM generate_series(1, " +
               std::to_string(rows) + ") AS g(n)");
    else
        b.Exec(std::string("INSERT INTO ") + Table + " WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s "
               "WHERE n < " + std::to_string(rows) + ") SELECT " + values + " FROM s");
    std::printf("%s: %ld rows of %s\n", b.pg ? "PostgreSQL" : "SQLite", b.Count(), Table);

    // The plain ODBC loops: the table's columns in the dump's order, with their SQL types.
    // On the same footing as ours: the string the program reconnects with, its lazy-fetch settings added.
    TPlainOdbc plain;
    if (!plain.Connect(environment.GetCompletedConnectionString())) {
        std::printf("cannot connect the plain ODBC loop\n");
        return 1;
    }
    const std::vector<std::string> columns = {"Recipe_No", "Family_Name", "Family_Type", "Product_Size",
                                              "Version_No", "Created_Date", "Created_Time", "Raw_Material_Name",
                                              "Qty_Required", "Qty_Per", "Qty_Units", "Archive"};
    const std::vector<SQLSMALLINT> types = {SQL_INTEGER, SQL_VARCHAR, SQL_VARCHAR, SQL_VARCHAR,
                                            SQL_SMALLINT, SQL_TYPE_DATE, SQL_VARCHAR, SQL_VARCHAR,
                                            SQL_DECIMAL, SQL_DECIMAL, SQL_VARCHAR, SQL_VARCHAR};

    // An untimed read first: the first read of the table grows the driver's C heap from nothing, a fresh
    // page for every 4 KB of the result, which the first contender of the first round would pay alone.
    BenchDoing("reading the table once before the rounds");
    PlainBlockReadLoop(plain, columns);

    // The dump.
    size_t dumpPeakKb = 0, dumpBeforeKb = 0;
    std::vector<double> dump = BestOfInterleavedRounds(
        rounds, {{"tool", [&] {
                      return RunNative(b.Tool(b.pg ? std::string("\\copy ") + Table + " TO '" + Here() + "/base.out'"
                                                   : std::string("'.output ") + Here() + "/base.sql' '.dump " +
                                                         Table + "'"));
                  }},
                 {"ours", [&] {
                      size_t before = TPeakMemory::PrivateKb();
                      TPeakMemory peak;
                      auto t = std::chrono::steady_clock::now();
                      long n = DumpTable(nullptr, Table, "ours.dmp", nullptr);
                      double s = BenchSeconds(t);
                      size_t top = peak.Stop();
                      if (top > dumpPeakKb)
                          dumpPeakKb = top;
                      dumpBeforeKb = before;
                      if (n != rows)
                          std::printf("dumped %ld rows\n", n);
                      return s;
                  }},
                 {"plain read loop", [&] {
                      auto t = std::chrono::steady_clock::now();
                      long n = PlainReadLoop(plain, columns);
                      double s = BenchSeconds(t);
                      if (n != rows)
                          std::printf("the plain loop read %ld rows\n", n);
                      return s;
                  }},
                 {"plain block read loop", [&] {
                      auto t = std::chrono::steady_clock::now();
                      long n = PlainBlockReadLoop(plain, columns);
                      double s = BenchSeconds(t);
                      if (n != rows)
                          std::printf("the plain block loop read %ld rows\n", n);
                      return s;
                  }}});
    PrintBenchRatio("Dump of the table", b.pg ? "psql \\copy TO" : "sqlite3 .dump", dump[0], "DumpTable", dump[1],
                    rounds);
    PrintBenchRatio("Dump of the table, against the driver's plain read loop (SQLFetch, SQLGetData)",
                    "plain read loop", dump[2], "DumpTable", dump[1], rounds);
    // The dump reads blocks of rows, which the driver serves faster than a value at a time: like with like.
    PrintBenchRatio("Dump of the table, against the driver's plain block read loop (SQLBindCol, blocks of 256 "
                    "rows)",
                    "plain block read loop", dump[3], "DumpTable", dump[1], rounds);
    std::printf("  %s\n", BoundNote(dump[3], dump[1]));
    std::printf("  process memory while DumpTable ran: %zu KB before, peak %zu KB (%ld rows)\n", dumpBeforeKb,
                dumpPeakKb, rows);
    if (loadRounds <= 0) {
        SqlEnvironment = nullptr;
        return 0;
    }
    WriteToolFiles(importRows);

    // The load into the emptied table.
    std::vector<double> load = BestOfInterleavedRounds(
        loadRounds, {{"tool", [&] {
                      b.Exec(std::string("DELETE FROM ") + Table);
                      return RunNative(b.Tool(b.pg ? std::string("\\copy ") + Table + " FROM '" + Here() +
                                                         "/base.tsv' WITH (FORMAT csv, DELIMITER E'\\\\t', NULL '')"
                                                   : std::string("'.mode tabs' '.import ") + Here() + "/base.tsv " +
                                                         Table + "'"));
                  }},
                 {"ours", [&] {
                      b.Exec(std::string("DELETE FROM ") + Table);
                      auto t = std::chrono::steady_clock::now();
                      long n = LoadTable(nullptr, Table, "ours.dmp");
                      double s = BenchSeconds(t);
                      if (n != rows)
                          std::printf("loaded %ld rows\n", n);
                      return s;
                  }},
                 {"plain array insert loop", [&] {
                      b.Exec(std::string("DELETE FROM ") + Table);
                      auto t = std::chrono::steady_clock::now();
                      long n = PlainArrayInsertLoop(plain, columns, types, "base.tsv");
                      double s = BenchSeconds(t);
                      if (n != rows)
                          std::printf("the plain loop inserted %ld rows\n", n);
                      return s;
                  }}});
    PrintBenchRatio("Load of the table", b.pg ? "psql \\copy FROM" : "sqlite3 .import (tabs)", load[0], "LoadTable",
                    load[1], loadRounds);
    PrintBenchRatio("Load of the table, against a plain loop of bound array inserts in one transaction",
                    "plain array insert loop", load[2], "LoadTable", load[1], loadRounds);
    std::printf("  %s\n", BoundNote(load[2], load[1]));

    if (importRounds <= 0) {
        SqlEnvironment = nullptr;
        return 0;
    }
    // The import of a CSV file through the record layer.
    WizardTemplate t;
    t.Name = "bench";
    t.InputFileName = "import.csv";
    t.OutputTable = DataModel.FindEntity(Table)->caption;
    t.ValidateRelatedRecords = 0;
    TEntity* entity = DataModel.FindEntity(Table);
    for (int i = 0; i < entity->attributecount; ++i)
        t.Fields.push_back({entity->attributes[i].name, entity->attributes[i].label});
    bool many = false;
    std::vector<double> import = BestOfInterleavedRounds(
        importRounds, {{"tool", [&] {
                      b.Exec(std::string("DELETE FROM ") + Table);
                      return RunNative(b.Tool(b.pg ? std::string("\\copy ") + Table + " FROM '" + Here() +
                                                         "/base.csv' WITH (FORMAT csv)"
                                                   : std::string("'.mode csv' '.import ") + Here() + "/base.csv " +
                                                         Table + "'"));
                  }},
                 {"ours", [&] {
                      b.Exec(std::string("DELETE FROM ") + Table);
                      auto start = std::chrono::steady_clock::now();
                      TImportRun run(t);
                      std::string message;
                      if (!run.Start(&message))
                          std::printf("%s\n", message.c_str());
                      many = run.InsertsManyAtOnce();
                      std::vector<std::string> log;
                      while (run.Step(&log))
                          if (log.size() > 5)
                              log.clear();
                      double s = BenchSeconds(start);
                      if (run.Inserted() != importRows)
                          std::printf("imported %ld rows%s%s\n", run.Inserted(), log.empty() ? "" : ": ",
                                      log.empty() ? "" : log[0].c_str());
                      return s;
                  }}});
    std::printf("(the import: %ld lines; its template %s)\n", importRows,
                many ? "needs no per-line record logic: new lines go many to a statement"
                     : "needs the record layer on every line, measured on its own");
    PrintBenchRatio("Import of a CSV file", b.pg ? "psql \\copy FROM (csv)" : "sqlite3 .import (csv)", import[0],
                    "the import run", import[1], importRounds);
    if (importRows == rows)
        PrintBenchRatio("Import of a CSV file, against the load of the same rows", "LoadTable", load[1],
                        "the import run", import[1], importRounds);
    SqlEnvironment = nullptr;
    return 0;
}
