// The program's own launchers of the command language (programs, the report library, and the parts of
// the program built elsewhere), and the shell's links to its dialogs.
//
// Not linked yet (their command fails with "Cannot run command" until they are): VIEW (the view dialog)
// and its parameter prompt, DUMP and LOAD (the table dump and load), FUNCTION RunScript (the SQL script
// dialog).  Each is one line in InstallProgramLaunchers.
#include "launchers.h"

#include <windows.h>

#include "commands.h"
#include "dbrecord.h"
#include "datamodel.h"
#include "editdlg.h"
#include "formgen.h"
#include "recordfactory.h"
#include "windowmanager.h"
#include "connectdlg_win.h"
#include "errorsdlg_win.h"
#include "login_win.h"
#include "preferences.h"
#include "prefsdlg_win.h"
#include "shellstate_win.h"

namespace {

intptr_t StartProgram(const char* commandLine, int show) {
    return static_cast<intptr_t>(WinExec(commandLine, static_cast<UINT>(show)));
}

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
    CommandLaunchers.StartProgram = StartProgram;
    CommandLaunchers.RunReport = CallRunReport;
    ShellLinks.AskConnection = AskConnectionDialog;
    ShellLinks.Login = RunLoginDialog;
    ShellLinks.CheckTimeOut = CheckLoginTimeOut;
    ShellLinks.CloseSessionWindows = CloseSessionWindows;
    ShellLinks.LoadPreferences = LoadPreferences;
    ShellLinks.ShowAbout = ShowAboutBox;
    ShellLinks.ShowErrors = ShowErrorsDialog;
    ShellLinks.EditPreferences = EditPreferencesDialog;
}
