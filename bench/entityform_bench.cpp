// The entity form over a large table: open the form of the demo plant's raw materials, press Find with an
// empty example, and show the first page of the find list.  The time to those first rows must not grow
// with the table: the baseline is the same on a table of 10,000 rows, ours on 1,000,000, and the ratio is
// printed (the goal is at most 1.5).  The process's memory after reading the first page and after browsing
// 200,000 rows of the big list shows that it is bounded by the row cache, not by the table.
//
// Lazy fetching is the drivers' part: the SQLite driver reads a whole result at execute unless its step API
// is on, and psqlODBC unless it uses declare/fetch; this program adds those settings (the ones the demo
// plant and the tests use, see README.md "Connection settings") to the connection string it is given.
//
// Run with `./korvel bench entityform_bench` (SQLite and PostgreSQL), or by hand under wine with the test
// run's ODBC configuration:
//   ODBCSYSINI=build/odbc wine build/x86_64/bench/entityform_bench.exe "<connection string>" [rows [rounds]]
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_database.h"
#include "bench_demo.h"
#include "bench_rounds.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "dmdfile.h"
#include "editdlg.h"
#include "formgen.h"
#include "forms_gui_setup.h"
#include "formoptions.h"
#include "formsglobals.h"
#include "listdlg.h"
#include "foundationglobals_win.h"
#include "reclist.h"
#include "reclistbox.h"
#include "recordfactory.h"
#include "screendesign.h"
#include "seams.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "windowmanager.h"
#include "windowpieces.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int PAGE_ROWS = 25;

size_t PrivateKb() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters))
        return (counters.PrivateUsage ? counters.PrivateUsage : counters.WorkingSetSize) / 1024;
    return 0;
}

int QuietBox(void*, const char* text, const char* caption, unsigned) {
    std::fprintf(stderr, "box: %s: %s\n", caption, text);
    return IDNO;
}

long pageCheck = 0;

// The find dialog the form opened, or null.
TFindDlg* OpenFindDlg() {
    for (HWND w = WindowManager.FirstWindow(); w; w = WindowManager.NextWindow(w))
        if (auto* find = dynamic_cast<TFindDlg*>(WindowManager.FindDialog(w)))
            return find;
    return nullptr;
}

// The first page of the find dialog's list, as its list view asks for it.
bool ReadFirstPage() {
    TFindDlg* find = OpenFindDlg();
    TPartialRecListBox* box = find ? find->GetListBox() : nullptr;
    if (!box || box->RowCount() < PAGE_ROWS)
        return false;
    for (int row = 0; row < PAGE_ROWS; row++)
        pageCheck += static_cast<long>(std::strlen(box->RowText(row, 0)));
    return true;
}

struct TDatabase {
    TSQLEnvironment environment;
    std::string connection;
    long rows = 0;
};

// A fresh database with the plant's tables and `rows` raw materials: a new file on SQLite, a schema of its
// own on PostgreSQL.
bool Prepare(TDatabase* db, const std::string& base, const char* schema, long rows) {
    db->rows = rows;
    db->connection = FreshBenchDatabase(&db->environment, base, schema);
    if (db->connection.empty())
        return false;
    TSQLConnection start(&db->environment);
    if (start.DriverConnect(db->connection.c_str(), 1) < 0) {
        std::printf("cannot connect: %s\n", start.GetErrorMessage());
        return false;
    }
    SqlEnvironment = &db->environment;
    DatabaseName[0] = '\0';
    if (!BuildBenchDemoPlant())
        return false;
    TSQLConnection c(&db->environment, 1, DatabaseName);
    TSQLStatement clear(&c);
    clear.ExecDirect("DELETE FROM Raw");
    c.SetAutoCommit(0);
    TSQLStatement s(&c);
    s.Prepare("INSERT INTO Raw (Raw_Material_No, Raw_Material_Name, Category_Name, Units, No_Stock_Control, "
              "Archive) VALUES (?, ?, 'PROTEIN MEAL', 'kg', 'Yes', 'No')");
    char name[64];
    for (long i = 0; i < rows; i++) {
        std::string number = std::to_string(i + 1);
        std::snprintf(name, sizeof name, "RAW MATERIAL %07ld", i + 1);
        s.BindParam(0, 4, 0, 0, number.c_str());
        s.BindParam(1, 12, 60, 0, name);
        s.Execute();
        if (!s.Succeeded()) {
            std::printf("insert: %s\n", s.GetErrorMessage());
            return false;
        }
        if ((i + 1) % 20000 == 0)
            c.Commit();
    }
    c.Commit();
    c.SetAutoCommit(1);
    return true;
}

// Opens the raw materials' form, presses Find with nothing typed, and reads the first page of the list.
double FirstRows(TDatabase* db) {
    SqlEnvironment = &db->environment;
    auto start = Clock::now();
    HWND form = WindowManager.OpenEntityForm(CreateEditDlg(CreateDBRecord("Raw"), 0), MainWindow, 0);
    SendMessageA(form, WM_COMMAND, IDC_FORM_FIND, 0);
    bool shown = ReadFirstPage();
    double t = BenchSeconds(start);
    if (!shown)
        std::printf("the find list did not show its first page\n");
    DestroyWindow(form); // and the find dialog it owns
    return t;
}

} // namespace

int main(int argc, char** argv) {
    StartBenchTimeLimit("entityform_bench", 1800);
    std::string base = argc > 1 ? argv[1] : "DRIVER={SQLite3};Database=entityform_bench.db;";
    long big = argc > 2 ? std::atol(argv[2]) : 1000000;
    int rounds = argc > 3 ? std::atoi(argv[3]) : BenchDefaultRounds;
    SetAppMessageBox(QuietBox);
    SetUpFormsWindows();
    if (!LoadDataModel(&DataModel, (std::string(KORVEL_DEMO_MODEL)).c_str())) {
        std::printf("model not loaded\n");
        return 1;
    }
    ReadScreenDesignSettings(KORVEL_DEMO_DIR "\\korvel.ini");
    AllocateRecListCache();
    if (GenerateFormTemplates() != 0)
        return 1;

    static TDatabase small, large;
    auto started = Clock::now();
    if (!Prepare(&small, base, "entityform_small", 10000) || !Prepare(&large, base, "entityform_big", big))
        return 1;
    std::printf("tables of %ld and %ld raw materials made in %.1f s; row cache %d rows\n", small.rows, large.rows,
                BenchSeconds(started), RecListCacheSize);

    size_t before = PrivateKb();
    std::vector<double> best = BestOfInterleavedRounds(
        rounds, {{"10,000 rows", [] { return FirstRows(&small); }}, {"1,000,000 rows", [] { return FirstRows(&large); }}});
    PrintBenchRatio("open the form, Find with an empty example, first page of the list", "table of 10,000 rows",
                    best[0], ("table of " + std::to_string(big) + " rows").c_str(), best[1], rounds);
    size_t afterFirst = PrivateKb();

    // Browse deep into the big list: memory stays with the cache.
    SqlEnvironment = &large.environment;
    HWND form = WindowManager.OpenEntityForm(CreateEditDlg(CreateDBRecord("Raw"), 0), MainWindow, 0);
    SendMessageA(form, WM_COMMAND, IDC_FORM_FIND, 0);
    long browsed = 0;
    TFindDlg* find = OpenFindDlg();
    TPartialRecListBox* box = find ? find->GetListBox() : nullptr;
    for (int n = 0; n < 200000 && box && box->RowText(n, 0)[0] != '?'; n++)
        browsed++;
    size_t afterBrowse = PrivateKb();
    DestroyWindow(form);
    std::printf("process memory: before %zu KB, after the first pages %zu KB, after browsing %ld rows %zu KB\n",
                before, afterFirst, browsed, afterBrowse);
    ReleaseGlobalBuffers();
    SqlEnvironment = nullptr;
    return pageCheck > 0 ? 0 : 1;
}
