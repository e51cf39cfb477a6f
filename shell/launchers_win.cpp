// The program's own launchers of the command language (programs, the report library, and the parts of
// the program built elsewhere), and the shell's links to its dialogs.
#include "launchers.h"

#include <windows.h>

#include "commands.h"
#include "dbrecord.h"
#include "datamodel.h"
#include "editdlg.h"
#include "extcommand.h"
#include "formgen.h"
#include "recordfactory.h"
#include "windowmanager.h"
#include "connectdlg_win.h"
#include "errorsdlg_win.h"
#include "formsglobals.h"
#include "importwizard_win.h"
#include "login_win.h"
#include "preferences.h"
#include "prefsdlg_win.h"
#include "shellstate_win.h"
#include "listdlg.h"
#include "paramprompt_win.h"
#include "reclist.h"
#include "scriptdlg_win.h"
#include "tabledump.h"
#include "tablepin.h"
#include "tablesdlg_win.h"
#include "modelglobals.h"
#include "passwordhash.h"

namespace {

// The library's RunReport is looked up at every call: the library may have been replaced meanwhile.
int CallRunReport(void* window, const char* name) {
    if (!ReportLibrary)
        return 0;
    using RunReportFn = void(__cdecl*)(HWND, const char*);
    auto run =
        reinterpret_cast<RunReportFn>(reinterpret_cast<void*>(GetProcAddress(ReportLibrary, "RunReport")));
    if (!run)
        return 0;
    run(static_cast<HWND>(window), name);
    return 1;
}

// EDIT: a new empty form of the entity, modeless, owned by the window that ran the command.
int OpenEntityForm(void* window, TEntity* entity) {
    TEditDlg* form = CreateEditDlg(CreateDBRecord(entity->name), 0);
    WindowManager.OpenEntityForm(form, static_cast<HWND>(window), -1);
    return 1;
}

// VIEW: the entity's records selected by the clause (a where text, or the ORDER BY phrase for all of them),
// in a view dialog that owns the list.
int OpenViewList(void* window, TEntity* entity, const char* clause) {
    auto* list = new TDBRecList(entity->name);
    list->SelectWhere(clause, "", nullptr);
    return OpenViewDialog(static_cast<HWND>(window), nullptr, nullptr, list) ? 1 : 0;
}

int TablesDialog(void* window, int load) {
    RunTablesDialog(static_cast<HWND>(window), load);
    return 1;
}

int AllTables(void* window, int load) {
    if (load)
        LoadAllTables(window);
    else
        DumpAllTables(window);
    return 1;
}

// One table into or from its dump file in the working folder; what failed goes to the command's log.
long OneTable(void* window, TEntity* entity, int load, std::string* note) {
    std::string file = DumpFileName(entity);
    TTableTransfer t = load ? LoadTableTransfer(window, entity->name, file.c_str())
                            : DumpTableTransfer(window, entity->name, file.c_str(), nullptr);
    TTransferLog log;
    log.Add(entity->name, file.c_str(), t);
    *note = log.Finish(load);
    return t.Rows;
}

// A list, dump or load of a table whose form asks the security PIN asks it as the form does.
bool AskPinForTable(void* window, const TEntity* entity) {
    return EntityPinAccepted(entity, static_cast<HWND>(window));
}

// A form's Import button: the wizard for the form's table; the processing dialog it may leave open
// lives on by itself.
void ImportIntoForm(void* window, TEntity* entity) {
    RunImportWizard(static_cast<HWND>(window), entity);
}

int GenerateTemplates() {
    return GenerateFormTemplates();
}

int OfferToManagedDialogs(MSG* message) {
    return WindowManager.IsManagedDialogMessage(message);
}

void RepaintManagedWindows() {
    for (HWND w = WindowManager.FirstWindow(); w; w = WindowManager.NextWindow(w)) {
        InvalidateRect(w, nullptr, TRUE);
        UpdateWindow(w);
    }
}

} // namespace

void InstallProgramLaunchers() {
    CommandLaunchers.OpenEntityForm = OpenEntityForm;
    ShellLinks.GenerateFormTemplates = [] { GenerateTemplates(); };
    ShellLinks.IsManagedDialogMessage = OfferToManagedDialogs;
    ShellLinks.RepaintManagedWindows = RepaintManagedWindows;
    CommandLaunchers.StartProgram = StartConfiguredCommand;
    CommandLaunchers.RunReport = CallRunReport;
    CommandLaunchers.OpenViewList = OpenViewList;
    CommandLaunchers.PromptParameters = PromptViewParameters;
    CommandLaunchers.RunScriptDialog = RunScriptDialog;
    CommandLaunchers.TablesDialog = TablesDialog;
    CommandLaunchers.AllTables = AllTables;
    CommandLaunchers.OneTable = OneTable;
    AskTablePin = AskPinForTable;
    RunImportWizardHook = ImportIntoForm;
    ShellLinks.AskConnection = AskConnectionDialog;
    ShellLinks.Login = RunLoginDialog;
    ShellLinks.CheckTimeOut = CheckLoginTimeOut;
    ShellLinks.CloseSessionWindows = CloseSessionWindows;
    StoredValueForm = StoredLoginPassword;
    ShellLinks.LoadPreferences = LoadPreferences;
    ShellLinks.ShowAbout = ShowAboutBox;
    ShellLinks.ShowErrors = ShowErrorsDialog;
    ShellLinks.EditPreferences = EditPreferencesDialog;
}
