// A report of the library run over 100,000 rows of the demo plant, against the fastest plain loop a careful
// engineer would write for the same query: a statement on a connection opened once, outside the timing,
// reading the same columns from bound buffers in blocks of 256 rows, texts as bytes (as the run's row loop
// reads) and writing nothing.  What the standard run adds (its connection, the page and CSV file with escaped
// cells, number formats and dates, comment lines and page breaks) is the difference.  The report is the
// finished-product stock adjustments report, a standard run of its own description; its table,
// Finished_Product_Run_Adjust, is grown from the demo plant's rows (scale 1) to 100,000 by copies under
// other run numbers.  Prints both times and their ratio, each the best of interleaved rounds
// (bench_rounds.h), and as a breakdown the run with rows read and nothing written, the run over no rows,
// the plain loop reading value by value, the plain loop with texts bound as UTF-16, and the plain loop on a
// connection it opens in the round (on SQLite, whose connections the program does not keep, the part of
// the difference that is the run's own connection).
// Run with `./korvel bench report_run_bench` (SQLite and PostgreSQL), or by hand under wine with the test
// run's ODBC configuration:
//   ODBCSYSINI=build/odbc wine build/x86_64/bench/report_run_bench.exe ["<connection string>" [rounds
//   [alone]]]
// Without an argument it uses a SQLite file in the current folder; pages go to the current folder.  With
// `alone` (0 plain loop, 1 standard run, 2 rows read only, 3 no rows, 4 plain loop value by value, 5 plain
// loop with texts as UTF-16, 6 plain loop connecting in the round) only
// that contender runs, `rounds` times: a profiler attached once the set-up line is printed then sees
// nothing else.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_database.h"
#include "bench_demo.h"
#include "bench_plain_read.h"
#include "bench_rounds.h"
#include "foundationglobals.h"
#include "heapstr.h"
#include "library.h"
#include "reportwin.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {
extern const TReportDescription Finished_Product_Run_AdjustReport;
}
using namespace report;

namespace {

constexpr long Rows = 100000;
const TReportDescription& Report = Finished_Product_Run_AdjustReport;

// The report's columns: read as numbers or as texts, as its row function reads them.
struct TBenchColumn {
    const char* Name;
    bool Number;
};
const TBenchColumn Columns[] = {{"Recipe_No", true},     {"Family_Name", false},  {"Family_Type", false},
                                {"Product_Size", false}, {"Package_Size", false}, {"Prod_Run_No", false},
                                {"Adjust_Date", false},  {"Adjust_Qty", true},    {"Adjust_By", false},
                                {"Comment", false}};

// The dialog of the run, answered at once with "View" and every field left empty (every year).
class ViewAtOnce : public TParamDialog {
public:
    void SetSize(int, int) override {}
    void AddField(const TParamField&) override {}
    int Run(HWND) override { return 101; }
    int GetId(const char* name) override { return std::strcmp(name, "Cancel") == 0 ? 102 : 101; }
    const char* GetText(const char*) override { return ""; }
    int GetCheck(const char*) override { return 0; }
    const char* GetCell(const char*, int) override { return ""; }
};
TParamDialog* MakeViewAtOnce(const char*, const char*) {
    return new ViewAtOnce();
}

// The report's statement as its run makes it with the dialog's fields empty.
std::string ReportQuery() {
    TReportRun run(Report, nullptr);
    TTextBuffer sql(TEMP_STRING_SIZE);
    Report.Query(run, sql);
    return sql.GetText();
}

// The baselines' connection: opened once, before any timing.
TSQLConnection* PlainConnection = nullptr;

// The plain loop on that connection, or with `ownConnection` on one it opens and closes in the round, as
// a run on SQLite does.
double PlainLoop(const std::string& query, long long* check, TPlainRead read = TPlainRead::Blocks,
                 bool ownConnection = false) {
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<TSQLConnection> own;
    if (ownConnection)
        own = std::make_unique<TSQLConnection>(SqlEnvironment, 1, DatabaseName);
    TSQLStatement statement(own ? own.get() : PlainConnection);
    statement.ExecDirect(query.c_str());
    if (!StartPlainRead(statement, read)) {
        std::printf("the driver does not read rows in blocks: %s\n", statement.GetErrorMessage());
        return 0;
    }
    int length = 0;
    *check = 0;
    while (statement.Fetch() == 0) {
        for (int column = 0; column < static_cast<int>(std::size(Columns)); ++column)
            *check += Columns[column].Number
                          ? static_cast<long long>(statement.GetDouble(column))
                          : static_cast<long long>(std::strlen(statement.ColumnText(column, &length)));
    }
    statement.CloseCursor();
    return BenchSeconds(start);
}

// The report's columns read by name as its row function reads them, nothing written: what the frame
// itself costs per row.
int ReadOnlyRow(TReportRun& run, TSQLStatement& statement) {
    size_t sink = 0;
    for (const TBenchColumn& column : Columns)
        sink += column.Number ? static_cast<size_t>(run.Number(statement, column.Name))
                              : std::strlen(run.Column(statement, column.Name));
    return sink == static_cast<size_t>(-1) ? 1 : 0;
}

// The report's statement made to give no row: what the run costs before and after its rows (files,
// company, head, progress window, close).
void QueryWithoutRows(TReportRun& run, TTextBuffer& sql) {
    Report.Query(run, sql);
    std::string text = sql.GetText();
    text.insert(text.find(" order by"), " where 1 = 0");
    sql = text.c_str();
}

// The window that owns the run, as korvel's main window owns a clerk's: the progress window takes the
// activation from it, a window of the same thread.  Without an active window of its own the activation
// would go across to another program's window and wait for it, which no clerk's run does.
HWND MainWindow() {
    static HWND window = [] {
        HWND made = CreateWindowExA(0, "STATIC", "korvel", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                                    nullptr, GetModuleHandleA(nullptr), nullptr);
        ShowWindow(made, SW_SHOW);
        SetForegroundWindow(made);
        SetActiveWindow(made);
        return made;
    }();
    return window;
}

double StandardRun(const TReportDescription& report) {
    HWND owner = MainWindow();
    auto start = std::chrono::steady_clock::now();
    RunStandardReport(report, owner);
    return BenchSeconds(start);
}

int QuietBox(void*, const char* text, const char* caption, unsigned) {
    std::fprintf(stderr, "box: %s: %s\n", caption, text);
    return IDOK;
}
intptr_t NoOpen(void*, const char*) {
    return 42;
}
void CurrentFolder(char* buffer, size_t size) {
    GetCurrentDirectoryA(static_cast<DWORD>(size), buffer);
}

long CountRows() {
    TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
    TSQLStatement count(&connection);
    count.ExecDirect("select count(*) as n from Finished_Product_Run_Adjust");
    return count.Fetch() == 0 ? count.GetLongByName("n") : 0;
}

// Copies the demo plant's adjustments under other run numbers ("<run>-<copy>") until the table holds
// `rows`, in the column order of the SELECT below.  False after printing what failed.
bool GrowAdjustments(long rows) {
    TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
    const int types[] = {SqlTypeInteger, SqlTypeVarchar, SqlTypeVarchar, SqlTypeVarchar,
                         SqlTypeInteger, SqlTypeVarchar, SqlTypeDate,    SqlTypeDecimal,
                         SqlTypeVarchar, SqlTypeVarchar, SqlTypeDate};
    const int sizes[] = {0, 60, 60, 6, 0, 20, 10, 14, 60, 255, 10};
    std::vector<std::vector<std::string>> demo;
    {
        TSQLStatement read(&connection);
        read.ExecDirect(
            "select Recipe_No,Family_Name,Family_Type,Product_Size,Package_Size,Prod_Run_No,"
            "Adjust_Date,Adjust_Qty,Adjust_By,Comment,Prod_Date from Finished_Product_Run_Adjust");
        int length = 0;
        while (read.Fetch() == 0) {
            demo.emplace_back();
            for (int column = 0; column < 11; ++column)
                demo.back().push_back(read.ColumnText(column, &length));
        }
        read.CloseCursor();
    }
    if (demo.empty()) {
        std::printf("the demo plant made no stock adjustments\n");
        return false;
    }
    connection.SetAutoCommit(0);
    TSQLStatement insert(&connection);
    insert.Prepare("INSERT INTO Finished_Product_Run_Adjust (Recipe_No,Family_Name,Family_Type,Product_Size,"
                   "Package_Size,Prod_Run_No,Adjust_Date,Adjust_Qty,Adjust_By,Comment,Prod_Date) "
                   "VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    for (long n = static_cast<long>(demo.size()); n < rows; ++n) {
        std::vector<std::string> row = demo[static_cast<size_t>(n) % demo.size()];
        row[5] = row[5].substr(0, 10) + "-" + std::to_string(n / static_cast<long>(demo.size()));
        for (int column = 0; column < 11; ++column)
            insert.BindParam(column, types[column], sizes[column], column == 7 ? 2 : 0, row[column].c_str());
        if (insert.Execute() < 0) {
            std::printf("insert into Finished_Product_Run_Adjust failed: %s\n", insert.GetErrorMessage());
            return false;
        }
        if (n % 5000 == 0)
            connection.Commit();
    }
    connection.Commit();
    connection.SetAutoCommit(1);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    StartBenchTimeLimit("report_run_bench", 1800);
    std::string base = argc > 1 ? argv[1] : "DRIVER={SQLite3};Database=report_run_bench.db;";
    int rounds = argc > 2 ? std::atoi(argv[2]) : BenchDefaultRounds;
    if (rounds < 1)
        rounds = 1;
    SetAppMessageBox(QuietBox);
    SetAppShellOpen(NoOpen);
    SetReportFolderSource(CurrentFolder);
    SetParamDialogMaker(MakeViewAtOnce);
    RegisterOutputWindowClass(GetModuleHandleA(nullptr));

    TSQLEnvironment setupEnvironment;
    std::string connection = FreshBenchDatabase(&setupEnvironment, base, "report_run_bench");
    if (connection.empty())
        return 1;
    if (!ConnectLibrary(connection.c_str(), "")) {
        std::fprintf(stderr, "cannot connect with %s\n", WithoutPassword(connection.c_str()).c_str());
        return 1;
    }
    auto started = std::chrono::steady_clock::now();
    if (!BuildBenchDemoPlant())
        return 1;
    if (!GrowAdjustments(Rows) || CountRows() != Rows) {
        std::printf("Finished_Product_Run_Adjust holds %ld rows, not %ld\n", CountRows(), Rows);
        return 1;
    }
    std::printf("demo plant (scale 1) with %ld stock adjustments made in %.1f s\n", Rows,
                BenchSeconds(started));
    std::fflush(stdout);

    const std::string query = ReportQuery();
    long long check = 0;
    TSQLConnection plain(SqlEnvironment, 1, DatabaseName);
    if (!plain.Succeeded()) {
        std::printf("cannot connect: %s\n", plain.GetErrorMessage());
        return 1;
    }
    PlainConnection = &plain;
    TReportDescription readOnly = Report;
    readOnly.Row = ReadOnlyRow;
    TReportDescription noRows = Report;
    noRows.Query = QueryWithoutRows;
    std::vector<TBenchContender> contenders = {
        {"plain loop, blocks, one connection", [&] { return PlainLoop(query, &check); }},
        {"standard run", [&] { return StandardRun(Report); }},
        {"standard run, rows read only", [&] { return StandardRun(readOnly); }},
        {"standard run, no rows", [&] { return StandardRun(noRows); }},
        {"plain loop, value by value", [&] { return PlainLoop(query, &check, TPlainRead::ValueByValue); }},
        {"plain loop, texts as UTF-16",
         [&] { return PlainLoop(query, &check, TPlainRead::BlocksTextAsUtf16); }},
        {"plain loop, a connection of its own",
         [&] { return PlainLoop(query, &check, TPlainRead::Blocks, true); }}};
    if (argc > 3) {
        const int alone = std::atoi(argv[3]);
        if (alone < 0 || alone >= static_cast<int>(contenders.size())) {
            std::printf("no contender %d\n", alone);
            return 1;
        }
        double time = BestOfInterleavedRounds(rounds, {contenders[static_cast<size_t>(alone)]})[0];
        std::printf("%s alone: best of %d runs %.2f ms\n", contenders[static_cast<size_t>(alone)].Name,
                    rounds, time * 1e3);
        return 0;
    }
    TRoundTimes times;
    std::vector<double> best = BestOfInterleavedRounds(rounds, contenders, &times);
    std::printf("report: %s (%s.htm), %ld rows\n", Report.Title, Report.OutputCode, Rows);
    PrintBenchRatio("the standard report run over every row", "plain loop, blocks, one connection", best[0],
                    "standard run: page and CSV file written", best[1], rounds);
    std::printf("  the median of the rounds' own ratios: %.2f\n", MedianRoundRatio(times, 1));
    std::printf("  the run with rows read and nothing written (%.2f ms): %.2f of the baseline\n",
                best[2] * 1e3, best[2] / best[0]);
    std::printf("  the run over no rows, its fixed cost (%.2f ms): %.2f of the baseline\n", best[3] * 1e3,
                best[3] / best[0]);
    std::printf("  the plain loop reading value by value (%.2f ms): %.2f of the baseline\n", best[4] * 1e3,
                best[4] / best[0]);
    std::printf("  the plain loop with texts bound as UTF-16 (%.2f ms): %.2f of the baseline\n",
                best[5] * 1e3, best[5] / best[0]);
    std::printf(
        "  the plain loop connecting in the round, as a run on SQLite does (%.2f ms): %.2f of the baseline\n",
        best[6] * 1e3, best[6] / best[0]);
    return check > 0 ? 0 : 1;
}
