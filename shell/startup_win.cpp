/*
 * Brings the program up, runs its message loop and takes it down again. KorvelMain passes control
 * from step to step: windows first, then the data model, whose name gives the INI path, then the
 * settings, the connection, the report library, the login and the menus. The steps share their
 * results through globals such as MainWindow, DataModel, ModelIniPath and SqlEnvironment, so a
 * step may run only after the one that fills what it reads. A missing database or a refused login
 * skips the loop but still passes through CloseMainWindow and ReleaseProgram.
 */
#include "startup.h"

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <cstring>

#include "appglobals_win.h"
#include "asciitext.h"
#include "colours_win.h"
#include "connection.h"
#include "commands.h"
#include "classes_win.h"
#include "datamodel.h"
#include "dmdfile.h"
#include "heapstr.h"
#include "mainwnd.h"
#include "menus.h"
#include "reclist.h"
#include "settings.h"
#include "shellstate_win.h"
#include "sqlconnection.h"
#include "windowpieces.h"

void (*MessageLoopStartingHook)(HWND mainWindow) = nullptr;

namespace {

// Only shows the box; the caller must itself return to end the start-up.
void Stop(const char* text) {
    AppMessageBox(nullptr, text, "Korvel", AppBoxIconError);
}

// COM, common controls, classes, messages, splash, brushes and cursors, main window,
// print record and status bar.  False after a failure that ends the program (its box shown).
bool CreateWindows(HINSTANCE instance, int show) {
    CoInitialize(nullptr);
    AppInstance = instance;
    INITCOMMONCONTROLSEX controls = {sizeof(controls), 0x5FF};
    InitCommonControlsEx(&controls);
    if (!RegisterWindowClasses(instance))
        return false;
    if (!RegisterProgramMessages()) {
        Stop("Could not register application-specific messages");
        return false;
    }
    // The bare name has neither drive nor folder, so DeriveModelFiles leaves the current folder as
    // it is and the model is looked for there.
    lstrcpynA(ModelFileName, "korvel.dmd", sizeof(ModelFileName));
    SplashBitmap = LoadBitmapA(instance, "AppBitmap");
    SplashWindow = CreateWindowExA(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, "LoadingWindow", "", WS_POPUP, 0, 0,
                                   10, 10, nullptr, nullptr, instance, nullptr);
    // A splash window that could not be made does not stop the start-up; ReleaseProgram tests the
    // handle again before destroying it.
    if (SplashWindow) {
        ShowWindow(SplashWindow, SW_SHOW);
        UpdateWindow(SplashWindow);
    }
    ReadOnlyBrush = CreateSolidBrush(0x80FFFF);
    WindowTextColour = GetSysColor(COLOR_WINDOWTEXT);
    WaitCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    HelpCursor = LoadCursorA(instance, "HelpCursor");
    if (!HelpCursor)
        HelpCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HELP));
    MainWindow =
        CreateWindowExA(0, "Korvel", "Starting Korvel, please wait...", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!MainWindow) {
        Stop("Could not open main window");
        return false;
    }
    // Cleared as a whole first, because the print dialog reads the other fields too and checks
    // lStructSize. The owner needs MainWindow, so this cannot move above its creation.
    PrintSettings = {};
    PrintSettings.lStructSize = sizeof(PrintSettings);
    PrintSettings.hwndOwner = MainWindow;
    StatusBarWindow = CreateStatusBar(MainWindow, STATUS_BAR_ID);
    ShowWindow(StatusBarWindow, SW_SHOW);
    UpdateWindow(StatusBarWindow);
    ShowWindow(MainWindow, show);
    UpdateWindow(MainWindow);
    return true;
}

// Runs until GetMessageA returns 0 for WM_QUIT or -1 for an error; testing for nonzero alone would
// spin on the error. Activity is noted before the dialog test, so that input to a managed dialog
// counts as well. A message the dialog has taken must not be dispatched a second time.
void RunMessageLoop() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (IsUserActivity(message))
            TouchLastActivity();
        if (ShellLinks.IsManagedDialogMessage && ShellLinks.IsManagedDialogMessage(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Does nothing without ODBC_LOGIN or with a null or empty command. It runs after the loop has
// ended, and a command that fails is only reported: the shutdown goes on.
void RunExitCommand() {
    if (!ODBC_LOGIN || !CurrentUser.on_exit_run || !CurrentUser.on_exit_run[0])
        return;
    SetStatusText("%s", "Running your Login Exist Script...");
    if (!RunCommand(nullptr, CurrentUser.on_exit_run))
        AppMessageBox(nullptr, CurrentUser.on_exit_run, "Cannot run command", AppBoxIconWarning);
}

// Does nothing when the window is already destroyed, so KorvelMain can call it on every path that
// reaches the end.
void CloseMainWindow() {
    if (MainWindow && IsWindow(MainWindow)) {
        // Without a loop (no database, no login) the window's quit message is not wanted by anyone.
        DestroyWindow(MainWindow);
        MSG quit;
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
}

} // namespace

bool DeriveModelFiles() {
    char folder[MAX_PATH_TEXT];
    const char* name = ModelFileName;
    // SetCurrentDirectoryA with "D:" alone selects that drive at its own current folder. The
    // folder part of the name, if there is one, is applied after it.
    if (((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) && name[1] == ':') {
        char drive[3] = {name[0], ':', '\0'};
        SetCurrentDirectoryA(drive);
    }
    const char* slash = std::strrchr(name, '\\');
    if (slash && slash != name && slash[-1] != ':') {
        // The count includes the terminating zero: for "models\plant.dmd" the backslash is at 6,
        // so 7 is passed and "models" is copied.
        lstrcpynA(folder, name, static_cast<int>(slash - name + 1));
        SetCurrentDirectoryA(folder);
    }
    // The folder and the model's name come from outside: a path too long for its buffer is refused,
    // never cut short or written past the buffer.
    DWORD n = GetCurrentDirectoryA(sizeof(ModelFolder), ModelFolder);
    // When the buffer is too small, GetCurrentDirectoryA returns the size it needs and not a
    // copied length, so n must be below the buffer size before ModelFolder[n - 1] may be read.
    bool whole = n > 0 && n < sizeof(ModelFolder);
    // A drive root comes back with its backslash, other folders without: "D:\" and "D:\models"
    // give "D:\plant.INI" and "D:\models\plant.INI" for a model named "plant".
    const char* separator = whole && ModelFolder[n - 1] == '\\' ? "" : "\\";
    int ini = whole ? std::snprintf(ModelIniPath, sizeof(ModelIniPath), "%s%s%s.INI", ModelFolder, separator,
                                    DataModel.name)
                    : -1;
    int help = std::snprintf(HelpFileName, sizeof(HelpFileName), "%s.CHM", DataModel.name);
    // snprintf returns the length the whole text would have had, so a result equal to the buffer
    // size already means that the last character was lost.
    if (ini < 0 || ini >= static_cast<int>(sizeof(ModelIniPath)) || help < 0 ||
        help >= static_cast<int>(sizeof(HelpFileName))) {
        ModelFolder[0] = ModelIniPath[0] = HelpFileName[0] = '\0';
        return false;
    }
    return true;
}

void FillColourBrushes() {
    ColourBrushCount = 0;
    for (int e = 0; e < DataModel.entitycount; ++e) {
        TEntity& entity = DataModel.entities[e];
        for (int a = 0; a < entity.attributecount; ++a) {
            TAttribute& attribute = entity.attributes[a];
            if (entity.bkcolour[0])
                RegisterColourBrush(entity.bkcolour);
            // One colour at most is taken from each attribute: the one after "@C" in the picture
            // comes first, then the value's background, then the label's. A label colour is
            // therefore not registered here when the value has one.
            if (StartsWithNoCase(attribute.picture, "@C"))
                RegisterColourBrush(attribute.picture + 2);
            else if (attribute.valuebkcolour[0])
                RegisterColourBrush(attribute.valuebkcolour);
            else if (attribute.labelbkcolour[0])
                RegisterColourBrush(attribute.labelbkcolour);
        }
    }
}

int KorvelMain(HINSTANCE instance, int show) {
    if (!CreateWindows(instance, show))
        return 1;
    SetStatusText("%s", "Initialising...");
    SetCapture(MainWindow);
    HCURSOR previousCursor = SetCursor(WaitCursor);
    // The capture and the wait cursor are already set, so each way out from here to the end of the
    // connection attempt has to undo both.
    if (!LoadDataModel(&DataModel, ModelFileName)) {
        SetCursor(previousCursor);
        ReleaseCapture();
        Stop("Unable to load DMD file");
        return 1;
    }
    ApplyModelOptions();
    // Needs the loaded model, as the INI name is made from DataModel.name. It must come before the
    // settings are read and before RunAlterTables, which opens its script by bare name in the
    // folder made current here.
    if (!DeriveModelFiles()) {
        SetCursor(previousCursor);
        ReleaseCapture();
        Stop("The data model's folder and name are too long for the path of its INI file");
        CloseMainWindow();
        ReleaseProgram();
        return 1;
    }
    ReadIniSettings(ModelIniPath);
    AllocateRecListCache();
    CreateWindowBrush();
    FillColourBrushes();
    if (ShellLinks.GenerateFormTemplates)
        ShellLinks.GenerateFormTemplates();
    // Both ConnectAtStartup and OpenConfiguredDatabase build their connections on this
    // environment; ReleaseProgram deletes it.
    SqlEnvironment = new TSQLEnvironment();
    ReadNetworkSettings(ModelIniPath);
    int connected = ConnectAtStartup();
    // Put back before OpenConfiguredDatabase, which may ask the user whether to create the
    // database.
    SetCursor(previousCursor);
    ReleaseCapture();
    if (connected)
        connected = OpenConfiguredDatabase();
    if (connected) {
        RunAlterTables();
        // Staging comes before loading, so that a new library is already used in this run; the
        // folder returned is the first one LoadReportLibrary tries.
        std::string staged = StageReportLibrary();
        SetStatusPartText(0, "Connected to: %s-%s", NetworkSettings.ServerName, DatabaseName);
        SetWindowTextA(MainWindow, DataModel.title);
        InvalidateRect(MainWindow, nullptr, TRUE);
        if (MainWindowShowCode)
            ShowWindow(MainWindow, MainWindowShowCode);
        UpdateWindow(MainWindow);
        SetStatusText("%s", "");
        LoadReportLibrary(staged);
        // Without ODBC_LOGIN no login is asked for. With it, a missing Login link counts as a
        // refusal, not as a pass.
        bool loggedIn = !ODBC_LOGIN || (ShellLinks.Login && ShellLinks.Login(MainWindow, ""));
        if (loggedIn) {
            HCURSOR menuCursor = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
            LoadUserMenus();
            if (ODBC_LOGIN) {
                TouchLastActivity();
                SetTimer(MainWindow, TIME_OUT_TIMER, TIME_OUT_PERIOD, nullptr);
            }
            // Menus and modal dialogs run message loops of their own, which RunMessageLoop does
            // not see; this hook receives their messages on this thread.
            MessageFilter = SetWindowsHookExA(WH_MSGFILTER, MessageFilterHook, nullptr, GetCurrentThreadId());
            SetCursor(menuCursor);
            TouchLastActivity();
            if (MessageLoopStartingHook)
                MessageLoopStartingHook(MainWindow);
            RunMessageLoop();
            RunExitCommand();
            if (MessageFilter)
                UnhookWindowsHookEx(MessageFilter);
            MessageFilter = nullptr;
        }
        // Outside the login branch, because the library is loaded before the login and must be
        // freed after a refused one too.
        if (ReportLibrary)
            FreeLibrary(ReportLibrary);
        ReportLibrary = nullptr;
    }
    CloseMainWindow();
    ReleaseProgram();
    return 0;
}

// Also reached when the start-up ended before the environment or the menu bar was made: deleting a
// null pointer does nothing, and the menu is tested first. KorvelMain calls it after
// CloseMainWindow, so the brushes outlive the main window.
void ReleaseProgram() {
    if (SplashWindow)
        DestroyWindow(SplashWindow);
    delete SqlEnvironment;
    SqlEnvironment = nullptr;
    DataModel.Clear();
    if (MenuBar)
        DestroyMenu(MenuBar);
    MenuBar = nullptr;
    DeleteObject(ReadOnlyBrush);
    DeleteObject(WindowBrush);
    ReadOnlyBrush = WindowBrush = nullptr;
    if (HelpCursor)
        DestroyCursor(HelpCursor);
    HelpCursor = nullptr;
    ReleaseGlobalBuffers();
    MainWindow = nullptr;
    StatusBarWindow = nullptr;
}
