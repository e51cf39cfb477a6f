// What a clerk waits for on the demo plant, the program's part of it: the first open of an entity form (from
// the command to the window shown with every waiting message handled), and a report from its call to its
// dialog on the screen, then from the dialog's View to the page written (the shell's "open" of the page is
// replaced, so no browser starts: the browser's part is not in these figures).  The dialogs are the
// library's real ones, pressed by a timer as soon as their modal loop runs.  Each figure is the best of
// interleaved rounds; a form's first open is first only once in a process, so that figure is every form's
// first open, one round.  The start-up steps the main window waits for (model, form templates) are timed
// once beside them.  `./korvel bench clerk_wait_bench`; a warm `./korvel run` start is timed by
// bench/warm_start.sh.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench_database.h"
#include "bench_demo.h"
#include "bench_rounds.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "dispatch.h"
#include "dmdfile.h"
#include "editdlg.h"
#include "formgen.h"
#include "forms_gui_setup.h"
#include "formsglobals.h"
#include "foundationglobals_win.h"
#include "library.h"
#include "paramdialog.h"
#include "reclist.h"
#include "recordfactory.h"
#include "reportctx.h"
#include "reportwin.h"
#include "screendesign.h"
#include "seams.h"
#include "sqlconnection.h"
#include "windowmanager.h"

extern "C" int RegisterViewerClasses(HINSTANCE module);

namespace {

using Clock = std::chrono::steady_clock;

int QuietBox(void*, const char* text, const char* caption, unsigned) {
    std::fprintf(stderr, "box: %s: %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}

void HandleWaitingMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The moments of one report run.
struct TReportMoments {
    Clock::time_point Called, DialogUp, Accepted, PageWritten;
    bool Shown = false, Written = false, Refused = false;
};
TReportMoments Moments;

// The shell's "open" of the page: the page is written when it is called.
intptr_t NotePageWritten(void*, const char*) {
    Moments.PageWritten = Clock::now();
    Moments.Written = true;
    return 42;
}

void CurrentFolder(char* buffer, size_t size) {
    GetCurrentDirectoryA(static_cast<DWORD>(size), buffer);
}

// The library's own dialog, pressed with its View button as soon as its modal loop takes messages.
class TPressedAtOnce : public report::TParamDialog {
public:
    explicit TPressedAtOnce(report::TParamDialog* real) : real_(real) {}
    void SetSize(int width, int height) override { real_->SetSize(width, height); }
    void AddField(const report::TParamField& field) override { real_->AddField(field); }
    int Run(HWND parent) override {
        pressing_ = this;
        pressed_ = nullptr;
        UINT_PTR timer = SetTimer(nullptr, 0, 1, Press);
        int pressed = real_->Run(parent);
        KillTimer(nullptr, timer);
        pressing_ = nullptr;
        Moments.Accepted = Clock::now();
        return pressed;
    }
    int GetId(const char* name) override { return real_->GetId(name); }
    const char* GetText(const char* name) override { return real_->GetText(name); }
    int GetCheck(const char* name) override { return real_->GetCheck(name); }
    const char* GetCell(const char* name, int column) override { return real_->GetCell(name, column); }
    const char* GetCell(const char* name, int column, int row) override {
        return real_->GetCell(name, column, row);
    }
    int GetSelection(const char* name) override { return real_->GetSelection(name); }
    void SetText(const char* name, const char* text) override { real_->SetText(name, text); }
    void SetCheck(const char* name, int value) override { real_->SetCheck(name, value); }
    void SetNumberField(const char* name, const char* label, int rule) override {
        real_->SetNumberField(name, label, rule);
    }

private:
    static BOOL CALLBACK FindShown(HWND window, LPARAM found) {
        char name[16] = "";
        GetClassNameA(window, name, sizeof name);
        if (IsWindowVisible(window) && std::strcmp(name, "#32770") == 0) {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Press(HWND, UINT, UINT_PTR timer, DWORD) {
        HWND dialog = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindShown, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog || !pressing_)
            return;
        (void)timer;
        const char* button = "View";
        if (Moments.Shown) {
            // Still open a while after View (the report wants a choice made): Cancel, and no figure.
            if (dialog != pressed_ || BenchSeconds(Moments.DialogUp) < 0.5 || Moments.Refused)
                return;
            Moments.Refused = true;
            button = "Cancel";
        } else {
            Moments.DialogUp = Clock::now();
            Moments.Shown = true;
            pressed_ = dialog;
        }
        int id = pressing_->real_->GetId(button);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    static inline TPressedAtOnce* pressing_ = nullptr;
    static inline HWND pressed_ = nullptr;
    std::unique_ptr<report::TParamDialog> real_;
};

report::TParamDialog* MakePressedAtOnce(const char* caption, const char* statusText) {
    report::TParamDialog* real = report::MakeLibraryParamDialog(caption, statusText);
    return real ? new TPressedAtOnce(real) : nullptr;
}

// Opens the entity's form as the EDIT command does; the time until it is shown and idle.
double OpenForm(const char* entity, HWND* form) {
    auto start = Clock::now();
    *form = WindowManager.OpenEntityForm(CreateEditDlg(CreateDBRecord(entity), 0), MainWindow, -1);
    HandleWaitingMessages();
    double t = BenchSeconds(start);
    if (!*form || !IsWindowVisible(*form))
        std::printf("the form of %s was not shown\n", entity);
    return t;
}

double OpenAndClose(const char* entity) {
    HWND form = nullptr;
    double t = OpenForm(entity, &form);
    if (form)
        DestroyWindow(form);
    HandleWaitingMessages();
    return t;
}

// Runs the report as the RunReport entry does; its two figures (to the dialog, dialog to page).
bool RunOnce(const char* name, double* toDialog, double* toPage) {
    const report::TReportKey* row = report::FindReport(report::ReportTable(), name);
    if (!row) {
        std::printf("no report named %s\n", name);
        return false;
    }
    Moments = {};
    Moments.Called = Clock::now();
    report::RunReportRow(*row, MainWindow);
    HandleWaitingMessages();
    if (Moments.Refused) {
        std::printf("  %-28s wants a choice made in its dialog: left out\n", name);
        return false;
    }
    if (!Moments.Shown || !Moments.Written) {
        std::printf("%s: %s\n", name, Moments.Shown ? "no page was written" : "its dialog was not shown");
        return false;
    }
    *toDialog = std::chrono::duration<double>(Moments.DialogUp - Moments.Called).count();
    *toPage = std::chrono::duration<double>(Moments.PageWritten - Moments.Accepted).count();
    return true;
}

const char* const Forms[] = {"Raw", "Master_Product_Production", "Master_Orders", "Customer"};
const char* const Reports[] = {"MasterProductStockReport", "RawMaterialTotalStocks"};

} // namespace

int main(int argc, char** argv) {
    StartBenchTimeLimit("clerk_wait_bench", 900);
    std::string base = argc > 1 ? argv[1] : "DRIVER={SQLite3};Database=clerk_wait_bench.db;";
    int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    if (rounds < 1)
        rounds = 1;
    SetAppMessageBox(QuietBox);
    SetAppShellOpen(NotePageWritten);
    report::SetReportFolderSource(CurrentFolder);
    report::SetParamDialogMaker(MakePressedAtOnce);
    report::RegisterOutputWindowClass(GetModuleHandleA(nullptr));
    RegisterViewerClasses(GetModuleHandleA(nullptr));
    SetUpFormsWindows();

    BenchDoing("building the demo plant");
    static TSQLEnvironment environment;
    std::string connection = FreshBenchDatabase(&environment, base, "clerk_wait_bench");
    if (connection.empty())
        return 1;
    TSQLConnection start(&environment);
    if (start.DriverConnect(connection.c_str(), 1) < 0) {
        std::printf("cannot connect: %s\n", start.GetErrorMessage());
        return 1;
    }
    SqlEnvironment = &environment;
    DatabaseName[0] = '\0';
    if (!BuildBenchDemoPlant())
        return 1;
    if (!report::ConnectLibrary(connection.c_str(), "")) {
        std::printf("the report library could not connect\n");
        return 1;
    }

    BenchDoing("start-up steps");
    auto started = Clock::now();
    if (!LoadDataModel(&DataModel, KORVEL_DEMO_MODEL)) {
        std::printf("model not loaded\n");
        return 1;
    }
    double modelTime = BenchSeconds(started);
    ReadScreenDesignSettings(KORVEL_DEMO_DIR "\\korvel.ini");
    AllocateRecListCache();
    started = Clock::now();
    if (GenerateFormTemplates() != 0)
        return 1;
    double templatesTime = BenchSeconds(started);
    std::printf(
        "start-up: the data model read in %.1f ms, the form templates of %d entities made in %.1f ms\n",
        modelTime * 1e3, DataModel.entitycount, templatesTime * 1e3);

    std::printf("an entity form, from the command to the form shown and idle:\n");
    for (const char* entity : Forms) {
        BenchDoing(std::string("first open of the form of ") + entity);
        double first = OpenAndClose(entity);
        double again =
            BestOfInterleavedRounds(rounds, {{entity, [entity] { return OpenAndClose(entity); }}})[0];
        std::printf("  %-28s first open %8.1f ms, again (best of %d) %8.1f ms\n", entity, first * 1e3, rounds,
                    again * 1e3);
    }

    std::printf(
        "a report, from its call to its dialog shown, and from View to the page written (best of %d):\n",
        rounds);
    for (const char* name : Reports) {
        double bestDialog = 1e300, bestPage = 1e300;
        for (int round = 0; round < rounds; ++round) {
            BenchDoing(std::string("report ") + name + ", round " + std::to_string(round + 1));
            double toDialog = 0, toPage = 0;
            if (!RunOnce(name, &toDialog, &toPage))
                break;
            bestDialog = std::min(bestDialog, toDialog);
            bestPage = std::min(bestPage, toPage);
        }
        if (bestPage > 1e299)
            continue;
        std::printf("  %-28s dialog after %8.1f ms, page written %8.1f ms after View\n", name,
                    bestDialog * 1e3, bestPage * 1e3);
    }
    ReleaseGlobalBuffers();
    SqlEnvironment = nullptr;
    return 0;
}
