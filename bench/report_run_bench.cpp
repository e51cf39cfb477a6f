// The standard report run over 100,000 rows against the same query fetched by a plain statement loop
// that reads the same columns and writes nothing: what the run adds (the page and CSV file with escaped
// cells, number formats and dates, page breaks) is the difference.  Prints both times and their ratio,
// each the best of interleaved rounds (bench_rounds.h).  Run with `./korvel bench report_run_bench`
// (SQLite and PostgreSQL), or by hand under wine with the test run's ODBC configuration:
//   ODBCSYSINI=build/odbc wine build/x86_64/bench/report_run_bench.exe ["<connection string>" [rounds]]
// Without an argument it uses a SQLite file in the current folder; pages go to the current folder.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_rounds.h"
#include "foundationglobals.h"
#include "library.h"
#include "reportwin.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"

using namespace report;

namespace {

constexpr int Rows = 100000;
const char* const Query = "select Family_Name, Product_Size, Quantity, Made from bench_stock order by Seq";

// The dialog of the run, answered at once with "View".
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

const char* const Headings[] = {"Family Name", "Product Size", "Quantity", "Made"};
void BenchQuery(TReportRun&, TTextBuffer& sql) {
    sql = Query;
}
int BenchRow(TReportRun& run, TSQLStatement& statement) {
    TReportContext& page = run.Context;
    page.WriteFirstCell(run.Column(statement, "Family_Name"));
    page.WriteNextCell(run.Column(statement, "Product_Size"), "center");
    page.WriteNextCell(FormatNumber(run.Number(statement, "Quantity"), "2"), "right");
    page.WriteNextCell(IsoToDisplayDate(run.Column(statement, "Made")), "center");
    return 0;
}
// The same columns read by name, nothing written: what the frame itself costs per row.
int ReadOnlyRow(TReportRun& run, TSQLStatement& statement) {
    volatile size_t sink = std::strlen(run.Column(statement, "Family_Name"));
    sink = sink + std::strlen(run.Column(statement, "Product_Size"));
    sink = sink + static_cast<size_t>(run.Number(statement, "Quantity"));
    sink = sink + std::strlen(run.Column(statement, "Made"));
    return 0;
}

const TReportDescription BenchReport = {
    "BenchStockReport", "BENCHRUN", "Bench Stock Report", "1.00 14/12/2026", 'D', 0, 200, 100, {}, Headings,
    "Processing...", nullptr, BenchQuery, BenchRow};

double PlainLoop(long long* check) {
    auto start = std::chrono::steady_clock::now();
    TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
    TSQLStatement statement(&connection);
    statement.ExecDirect(Query);
    int length = 0;
    *check = 0;
    while (statement.Fetch() == 0) {
        *check += std::strlen(statement.ColumnText(0, &length));
        *check += std::strlen(statement.ColumnText(1, &length));
        *check += static_cast<long long>(statement.GetDouble(2));
        *check += std::strlen(statement.ColumnText(3, &length));
    }
    statement.CloseCursor();
    return BenchSeconds(start);
}

double StandardRun(const TReportDescription& report) {
    auto start = std::chrono::steady_clock::now();
    RunStandardReport(report, nullptr);
    return BenchSeconds(start);
}

int QuietBox(void*, const char*, const char*, unsigned) {
    return IDOK;
}
bool NoOpen(void*, const char*) {
    return true;
}
void CurrentFolder(char* buffer, size_t size) {
    GetCurrentDirectoryA(static_cast<DWORD>(size), buffer);
}

}  // namespace

int main(int argc, char** argv) {
    std::string connection = argc > 1 ? argv[1] : "DRIVER={SQLite3};Database=report_run_bench.db;";
    if (!ConnectLibrary(connection.c_str(), "")) {
        std::fprintf(stderr, "cannot connect with %s\n", WithoutPassword(connection.c_str()).c_str());
        return 1;
    }
    SetAppMessageBox(QuietBox);  // the bench database has no reporting company
    SetAppShellOpen(NoOpen);
    SetReportFolderSource(CurrentFolder);
    SetParamDialogMaker(MakeViewAtOnce);
    RegisterOutputWindowClass(GetModuleHandleA(nullptr));
    {
        TSQLConnection setup(SqlEnvironment, 1, "");
        TSQLStatement st(&setup);
        st.ExecDirect("DROP TABLE bench_stock");
        st.ExecDirect("CREATE TABLE bench_stock (Seq INTEGER, Family_Name VARCHAR(60), Product_Size VARCHAR(20), "
                      "Quantity DECIMAL(12,2), Made DATE)");
        setup.SetAutoCommit(0);
        TSQLStatement ins(&setup);
        ins.Prepare("INSERT INTO bench_stock VALUES (?, ?, ?, ?, ?)");
        char seq[16], family[64], size[16], quantity[32], made[16];
        for (int i = 1; i <= Rows; ++i) {
            std::snprintf(seq, sizeof seq, "%d", i);
            std::snprintf(family, sizeof family, "Layer Mash & Grower <%d>", i % 500);
            std::snprintf(size, sizeof size, "%dkg", 5 + i % 40);
            std::snprintf(quantity, sizeof quantity, "%d.%02d", (i * 37) % 100000 - 5000, i % 100);
            std::snprintf(made, sizeof made, "2026-%02d-%02d", 1 + i % 12, 1 + i % 28);
            ins.BindParam(0, SqlTypeInteger, 0, 0, seq);
            ins.BindParam(1, SqlTypeVarchar, 60, 0, family);
            ins.BindParam(2, SqlTypeVarchar, 20, 0, size);
            ins.BindParam(3, SqlTypeDecimal, 12, 2, quantity);
            ins.BindParam(4, SqlTypeDate, 10, 0, made);
            if (ins.Execute() < 0) {
                std::fprintf(stderr, "insert failed: %s\n", ins.GetErrorMessage());
                return 1;
            }
        }
        setup.Commit();
        setup.SetAutoCommit(1);
    }
    int rounds = argc > 2 ? std::atoi(argv[2]) : BenchDefaultRounds;
    if (rounds < 1)
        rounds = 1;
    long long check = 0;
    TReportDescription readOnly = BenchReport;
    readOnly.Row = ReadOnlyRow;
    std::vector<double> best = BestOfInterleavedRounds(
        rounds, {{"plain statement loop", [&] { return PlainLoop(&check); }},
                 {"standard run", [&] { return StandardRun(BenchReport); }},
                 {"standard run, rows read only", [&] { return StandardRun(readOnly); }}});
    std::printf("rows: %d\n", Rows);
    PrintBenchRatio("the standard report run over every row", "plain statement loop, same query", best[0],
                    "standard run: page and CSV file written", best[1], rounds);
    std::printf("  the run with rows read and nothing written (%.2f ms): %.2f of the baseline\n", best[2] * 1e3,
                best[2] / best[0]);
    TSQLConnection cleanup(SqlEnvironment, 1, "");
    TSQLStatement drop(&cleanup);
    drop.ExecDirect("DROP TABLE bench_stock");
    return 0;
}
