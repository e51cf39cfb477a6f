// The whole start-up and shutdown, run in the test's own process on the test mill: what the program
// does, in which order, and how it ends when a step fails.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "appglobals_win.h"
#include "capture.h"
#include "commands.h"
#include "connectdlg_win.h"
#include "datamodel.h"
#include "dialog_driver.h"
#include "formsglobals.h"
#include "heapstr.h"
#include "launchers.h"
#include "listdialogs_res.h"
#include "login_win.h"
#include "menus.h"
#include "protectedtext.h"
#include "seam_recorders.h"
#include "shell_fixture.h"
#include "shelldialogs_res.h"
#include "shellstate_win.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "startup.h"
#include "test_env.h"
#include "windowmanager.h"
#include "windowpieces.h"

extern void (*ShowStatusTextHook)(const char* text);

namespace {

std::vector<std::string> statusTexts;
void (*shownStatus)(const char*) = nullptr;
std::function<void(HWND)> onLoop;

void RecordStatus(const char* text) {
    statusTexts.push_back(text);
    if (shownStatus)
        shownStatus(text);
}

// An icon as it looks drawn at 32 x 32 on white: two icons compare equal when they show the same picture.
std::vector<DWORD> IconPicture(HICON icon) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, 32, 32};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    GdiFlush();
    std::vector<DWORD> picture(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + 32 * 32);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    return picture;
}

// The pictures the icon controls of a dialog show, in the template's order.
std::vector<std::vector<DWORD>> IconsShown(HWND dialog) {
    std::vector<std::vector<DWORD>> shown;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char kind[16] = "";
        GetClassNameA(child, kind, sizeof kind);
        if (lstrcmpiA(kind, "Static") == 0 && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            shown.push_back(IconPicture(reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0))));
    }
    return shown;
}

// What the running program showed, read just before its message loop started.
struct TRunningProgram {
    bool reached = false;
    std::string caption, connectedPart;
    std::vector<std::string> menuTitles;
    int toolButtons = 0, popupButtons = 0;
    std::string supplierName;  // a row the creation scripts wrote
    std::string reportLibrary; // the file the loaded report library came from
};

std::string FirstSupplierName() {
    TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
    TSQLStatement statement(&connection);
    char name[64] = "";
    if (statement.ExecDirect("SELECT NAME FROM SUPPLIER") <= 1 && statement.Fetch() == 0)
        statement.GetText(0, name, sizeof(name));
    return name;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = MakeMillFolder("start");
        // The SQLite driver opens a relative file name in the folder the process started in, whatever the
        // program's current folder: the test's database is named by its full path.
        database_ = WindowsToUnixPath(dir_) + "/mill.db";
        ASSERT_LT(database_.size(), 64u);
        WriteText(dir_ + "\\MILL.INI", "[Network]\nDatabase=" + database_ + "\n");
        folder_ = std::make_unique<CurrentFolder>(dir_);
        shownStatus = ShowStatusTextHook;
        ShowStatusTextHook = RecordStatus;
        statusTexts.clear();
        onLoop = nullptr;
        savedLinks_ = ShellLinks;
        savedLaunchers_ = CommandLaunchers;
        MessageLoopStartingHook = [](HWND main) {
            if (onLoop)
                onLoop(main);
            DestroyWindow(main);
        };
    }
    void TearDown() override {
        MessageLoopStartingHook = nullptr;
        ShowStatusTextHook = shownStatus;
        ShellLinks = savedLinks_;
        CommandLaunchers = savedLaunchers_;
        ODBC_LOGIN = 0;
        CurrentUser = {EmptyString, EmptyString, EmptyString, EmptyString, EmptyString, EmptyString};
        UnregisterClasses();
        folder_.reset();
    }
    // The program registers its classes once per run; each run of a test starts without them.
    static void UnregisterClasses() {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        for (const char* name :
             {"Korvel", "LoadingWindow", "EditDlg", "ViewDlg", "IntegerEdit", "RealEdit", "QRNButton"})
            UnregisterClassA(name, instance);
    }
    // Runs the program; `program` is filled when it reached its message loop.
    int Run(TRunningProgram* program = nullptr) {
        onLoop = [program](HWND main) {
            if (!program)
                return;
            program->reached = true;
            char text[256];
            GetWindowTextA(main, text, sizeof(text));
            program->caption = text;
            SendMessageA(StatusBarWindow, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
            program->connectedPart = text;
            HMENU bar = GetMenu(main);
            for (int i = 0; i < GetMenuItemCount(bar); ++i) {
                GetMenuStringA(bar, i, text, sizeof(text), MF_BYPOSITION);
                program->menuTitles.push_back(text);
            }
            program->toolButtons = ToolButtonCount;
            program->popupButtons = PopupButtonCount;
            program->supplierName = FirstSupplierName();
            if (ReportLibrary && GetModuleFileNameA(ReportLibrary, text, sizeof(text)))
                program->reportLibrary = text;
        };
        UnregisterClasses();
        return KorvelMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    }
    bool Exists(const char* name) { return std::filesystem::exists(dir_ + "\\" + name); }
    std::string dir_, database_;
    std::unique_ptr<CurrentFolder> folder_;
    TShellLinks savedLinks_;
    TCommandLaunchers savedLaunchers_;
};

TEST_F(StartupTest, AMissingDatabaseIsCreatedFromTheScriptsThenAlteredAndTheProgramComesUp) {
    WriteText(dir_ + "\\alter_tables.sql", "ALTER TABLE SUPPLIER ADD PHONE VARCHAR(20);\n");
    ScriptedMessageBoxes boxes(IDYES);
    TRunningProgram program;
    EXPECT_EQ(Run(&program), 0);

    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
    EXPECT_EQ(boxes.Shown()[0].Caption, "No database found");
    EXPECT_EQ(boxes.Shown()[0].Text,
              "You are connected to the database server (local), but the " + database_ +
                  " database does not exist!\n\nWould you like to create the database " + database_ +
                  " from the source script files?");
    ASSERT_TRUE(program.reached);
    EXPECT_EQ(program.supplierName, "Grain Traders");
    EXPECT_EQ(program.caption, "Korvel Test Mill");
    EXPECT_EQ(program.connectedPart, "Connected to: (local)-" + database_);
    EXPECT_EQ(program.menuTitles, (std::vector<std::string>{"&File", "&Plant", "&Reports", "&Help"}));
    EXPECT_EQ(program.toolButtons, 3);
    EXPECT_EQ(program.popupButtons, 1);

    // The order of the steps, as the status line told it.
    std::vector<std::string> expected = {"Initialising...", "Finding Server (local) on network...",
                                         "Loading Menus...", "Menus loaded."};
    std::vector<std::string> seen;
    for (const std::string& text : statusTexts)
        if (std::find(expected.begin(), expected.end(), text) != expected.end() &&
            (seen.empty() || seen.back() != text))
            seen.push_back(text);
    EXPECT_EQ(seen, expected);

    // The creation scripts ran before the alterations, and the alterations' log kept the creation's lines.
    EXPECT_FALSE(Exists("alter_tables.sql"));
    std::string log = ReadText(dir_ + "\\korvel.log");
    size_t created = log.find("CREATE TABLE SUPPLIER"), altered = log.find("ALTER TABLE SUPPLIER");
    EXPECT_NE(created, std::string::npos) << log;
    EXPECT_NE(altered, std::string::npos) << log;
    EXPECT_LT(created, altered);
    EXPECT_EQ(log.find("Error Returned"), std::string::npos) << log;
    EXPECT_NE(ReadText(dir_ + "\\utables.log").find("CREATE TABLE UserIds"), std::string::npos);
    EXPECT_EQ(MainWindow, nullptr);
    EXPECT_EQ(SqlEnvironment, nullptr);
}

TEST_F(StartupTest, TheMainWindowWithItsMenusAndButtons) {
    ScriptedMessageBoxes boxes(IDYES);
    MessageLoopStartingHook = [](HWND main) {
        // The background bitmap shows once the splash has gone.
        if (SplashWindow)
            DestroyWindow(SplashWindow);
        EXPECT_TRUE(SaveWindowPng(main, ScreenshotPath("shell-main-window.png")));
        // The connection part of the status bar shows its whole text.
        char text[256] = "";
        SendMessageA(StatusBarWindow, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::string(text).rfind("Connected to: (local)-", 0), 0u) << text;
        RECT part{};
        SendMessageA(StatusBarWindow, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
        EXPECT_LE(TextWidthInWindowFont(StatusBarWindow, text),
                  part.right - part.left - 2 * (GetSystemMetrics(SM_CXEDGE) + 3))
            << text;
        DestroyWindow(main);
    };
    EXPECT_EQ(KorvelMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL), 0);
}

// A script with a failed statement runs once: its other statements are not done again at the next start.
TEST_F(StartupTest, AnAlterationThatFailsIsSetAsideAndNotRunAgain) {
    ScriptedMessageBoxes boxes(IDYES);
    TRunningProgram first;
    ASSERT_EQ(Run(&first), 0); // the first start creates the database
    const std::string script = "UPDATE SUPPLIER SET NAME = NAME || '+';\n"
                               "ALTER TABLE NO_SUCH_TABLE ADD X INTEGER;\n";
    WriteText(dir_ + "\\alter_tables.sql", script);
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        TRunningProgram program;
        EXPECT_EQ(Run(&program), 0);
        EXPECT_TRUE(program.reached);
        EXPECT_EQ(program.supplierName, first.supplierName + "+");
        EXPECT_FALSE(Exists("alter_tables.sql"));
        EXPECT_EQ(ReadText(dir_ + "\\alter_tables.failed"), script);
    }
    // A later failed script does not overwrite the one still kept.
    const std::string later = "ALTER TABLE NO_SUCH_TABLE ADD Y INTEGER;\n";
    WriteText(dir_ + "\\alter_tables.sql", later);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ReadText(dir_ + "\\alter_tables.failed"), script);
    EXPECT_EQ(ReadText(dir_ + "\\alter_tables.failed.2"), later);
    EXPECT_EQ(boxes.Shown().size(), 1u); // the database was there at the later starts
    const std::string log = ReadText(dir_ + "\\Korvel.log");
    // The first script's failure is logged once: it never ran again.
    ASSERT_NE(log.find("NO_SUCH_TABLE ADD X"), std::string::npos) << log;
    EXPECT_EQ(log.find("NO_SUCH_TABLE ADD X"), log.rfind("NO_SUCH_TABLE ADD X")) << log;
}

TEST_F(StartupTest, StartsThatEndEarly) {
    {
        // No to creating the database: exit code 0, nothing more shown, no loop.
        ScriptedMessageBoxes boxes(IDNO);
        TRunningProgram program;
        EXPECT_EQ(Run(&program), 0);
        EXPECT_FALSE(program.reached);
        EXPECT_EQ(boxes.Shown().size(), 1u);
        EXPECT_FALSE(Exists("korvel.log"));
    }
    {
        // Without its model the program cannot start: exit code 1.
        std::filesystem::rename(dir_ + "\\korvel.dmd", dir_ + "\\korvel.bak");
        ScriptedMessageBoxes boxes;
        EXPECT_EQ(Run(), 1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, "Unable to load DMD file");
        std::filesystem::rename(dir_ + "\\korvel.bak", dir_ + "\\korvel.dmd");
    }
}

// The INI and help paths are made from the model's name: a name too long for them is refused before
// anything is read from a path cut short (or written past its buffer).
TEST_F(StartupTest, AModelNameTooLongForItsPathsIsRefused) {
    std::string model = ReadText(FixtureDir() + "\\mill.txt");
    for (size_t length : {250u, 300u, 1200u}) {
        SCOPED_TRACE(length);
        std::string text = model;
        text.replace(text.find("name = MILL"), 11, "name = " + std::string(length, 'M'));
        ASSERT_TRUE(WriteModelFile(text, dir_ + "\\korvel.dmd"));
        ScriptedMessageBoxes boxes(IDNO);
        TRunningProgram program;
        EXPECT_EQ(Run(&program), 1);
        EXPECT_FALSE(program.reached);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text,
                  "The data model's folder and name are too long for the path of its INI file");
        EXPECT_EQ(ModelIniPath[0], '\0');
        EXPECT_EQ(HelpFileName[0], '\0');
    }
    // A name that fits still starts, its INI file beside the model.
    std::string text = model, name(40, 'M');
    text.replace(text.find("name = MILL"), 11, "name = " + name);
    ASSERT_TRUE(WriteModelFile(text, dir_ + "\\korvel.dmd"));
    WriteText(dir_ + "\\" + name + ".INI", ReadText(dir_ + "\\MILL.INI"));
    ScriptedMessageBoxes boxes(IDNO);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(std::string(HelpFileName), name + ".CHM");
}

// The login link of this test: clerk logs in with a menu file and an exit command of his own.
int LoginAsClerk(HWND, const char*) {
    AssignString(&CurrentUser.User_Id, "clerk");
    AssignString(&CurrentUser.INI_File, "clerk.ini");
    AssignString(&CurrentUser.on_exit_run, "FUNCTION GoodBye");
    return 1;
}

std::vector<std::string> reports;

TEST_F(StartupTest, ALoginGivesTheUsersMenusAndItsExitCommandRunsAtTheEnd) {
    ASSERT_TRUE(WriteModelFile(ReadText(FixtureDir() + "\\mill.txt") + "\noption ODBC_LOGIN\nvalue = Y\n",
                               dir_ + "\\korvel.dmd"));
    WriteText(dir_ + "\\clerk.ini",
              "[Menus]\nMenu0=&Clerk\n[Menu Items]\nItem0=&Clerk,Suppliers,EDIT SUPPLIER\n");
    ScriptedMessageBoxes boxes(IDYES);
    reports.clear();
    CommandLaunchers.RunReport = [](void*, const char* name) {
        reports.push_back(name);
        return 1;
    };
    {
        // No login dialog to ask with: the program does not run without one.
        TRunningProgram program;
        EXPECT_EQ(Run(&program), 0);
        EXPECT_FALSE(program.reached);
    }
    ShellLinks.Login = LoginAsClerk;
    TRunningProgram program;
    EXPECT_EQ(Run(&program), 0);
    ASSERT_TRUE(program.reached);
    EXPECT_EQ(program.menuTitles, (std::vector<std::string>{"&File", "&Clerk", "&Help"}));
    EXPECT_EQ(reports, std::vector<std::string>{"GoodBye"});
}

TEST_F(StartupTest, AStagedReportLibraryReplacesTheOldOneAndIsTheOneLoaded) {
    ScriptedMessageBoxes boxes(IDYES);
    ASSERT_EQ(Run(), 0); // the database first
    std::string install = MakeTestDir("install");
    std::filesystem::copy_file(UnixToWindowsPath(REPORT_DLL), install + "\\report_new.xr");
    WriteText(install + "\\report.dll", "the old library");
    WriteProfileStringA("Korvel", "InstallPath", install.c_str());
    TRunningProgram program;
    int code = Run(&program);
    WriteProfileStringA("Korvel", "InstallPath", nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadText(install + "\\report.old"), "the old library");
    EXPECT_FALSE(std::filesystem::exists(install + "\\report_new.xr"));
    EXPECT_TRUE(program.reached);
    EXPECT_EQ(_stricmp(program.reportLibrary.c_str(), (install + "\\report.dll").c_str()), 0)
        << program.reportLibrary;
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(
        boxes.Shown()[1].Text,
        "There is a newer version of the report library found, the old report library has been renamed");
    EXPECT_EQ(boxes.Shown()[2].Text, "The newer version of the report library has been introduced to system");
    EXPECT_EQ(boxes.Shown()[2].Caption, "Information Message");
}

// korvel puts a staged report.dll in place and loads it, and a FUNCTION command runs a report of the library by its name: the
// view-document wizard, started from a record of a table it does not serve, says so in its own box.
TEST_F(StartupTest, ARunCommandRunsAReportOfTheLoadedLibraryByName) {
    ScriptedMessageBoxes boxes(IDYES);
    ASSERT_EQ(Run(), 0); // the database first
    // The install folder holds the library and is the report folder, where korvel writes the record.
    std::string reportFolder = MakeTestDir("report-pages");
    std::filesystem::copy_file(UnixToWindowsPath(REPORT_DLL), reportFolder + "\\report_new.xr");
    WriteText(reportFolder + "\\~FLDVALS.TMP", "TABLE Supplier\nFile_Location=c:\\spec.pdf\nENDREC\n");
    WriteProfileStringA("Korvel", "InstallPath", reportFolder.c_str());
    std::string boxText, boxCaption;
    int result = -1;
    onLoop = [&](HWND main) {
        // The library's message box is its own (report.dll has its own seams): the driver answers it.
        DialogDriver driver;
        driver.Then([&](HWND box) {
            char text[256] = "";
            GetWindowTextA(box, text, sizeof text);
            boxCaption = text;
            boxText = DialogDriver::GetText(box, 0xFFFF);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
        InstallProgramLaunchers();  // the program's own: RunReport of the loaded library
        EXPECT_NE(ReportLibrary, nullptr);
        result = RunCommand(main, "FUNCTION ViewDocWizard");
        EXPECT_EQ(driver.Handled(), 1);
    };
    UnregisterClasses();
    int code = KorvelMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    WriteProfileStringA("Korvel", "InstallPath", nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(boxCaption, "Warning Message");
    EXPECT_EQ(boxText, "Error opening temp file.");
}

} // namespace

namespace {

// The first attempt names a driver this installation lacks, so the start-up gives its second chance.
TEST_F(StartupTest, TheConnectionDialogIsTheSecondChanceAndItsSettingsAreSavedProtected) {
    std::string ini = dir_ + "\\MILL.INI";
    WriteText(ini, "[Network]\nDatabase=" + database_ + "\nSQL2005=Yes\n");
    ShellLinks.AskConnection = AskConnectionDialog;
    ScriptedMessageBoxes boxes(IDYES);
    DialogDriver driver;
    driver.Then([](HWND dialog) {
        EXPECT_EQ(DialogDriver::GetText(dialog, IDC_CONNECT_SERVER), "(local)");
        EXPECT_EQ(DialogDriver::GetText(dialog, IDC_CONNECT_PASSWORD), "");
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CONNECT_TRUSTED), BST_CHECKED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_CONNECT_USER)));
        SaveWindowPng(dialog, ScreenshotPath("shell-connection-dialog.png"));
        // Its three pictures are its own (a database out of reach, the server running and stopped), not
        // the program's icon.
        HMODULE program = GetModuleHandleA(nullptr);
        const std::vector<std::vector<DWORD>> own = {IconPicture(LoadIconA(program, "NOCONNECTION")),
                                                     IconPicture(LoadIconA(program, "SQLRUNNING")),
                                                     IconPicture(LoadIconA(program, "SQLNOTRUNNING"))};
        const std::vector<DWORD> appIcon = IconPicture(LoadIconA(program, "APPICON"));
        const std::vector<std::vector<DWORD>> shown = IconsShown(dialog);
        EXPECT_EQ(shown.size(), own.size());
        auto differing = [](const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
            size_t n = 0;
            for (size_t p = 0; p < a.size() && p < b.size(); ++p)
                n += a[p] != b[p];
            return n;
        };
        for (size_t i = 0; i < own.size() && shown.size() == own.size(); ++i) {
            // Each shows its own picture (the control may draw it a shade differently), far from the others'.
            const size_t mine = differing(shown[i], own[i]);
            EXPECT_LT(mine, differing(shown[i], own[(i + 1) % own.size()])) << i;
            EXPECT_LT(mine, differing(shown[i], own[(i + 2) % own.size()])) << i;
            EXPECT_LT(mine, differing(shown[i], appIcon)) << i;
            EXPECT_LT(mine, 32u * 32u / 10u) << i;
        }
        SendMessageA(GetDlgItem(dialog, IDC_CONNECT_TRUSTED), BM_CLICK, 0, 0);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_CONNECT_PASSWORD)));
        DialogDriver::SetText(dialog, IDC_CONNECT_SERVER, "");
        DialogDriver::SetText(dialog, IDC_CONNECT_USER, "clerk");
        DialogDriver::SetText(dialog, IDC_CONNECT_PASSWORD, "pw;x}");
        DialogDriver::Click(dialog, IDOK);
    });
    TRunningProgram program;
    EXPECT_EQ(Run(&program), 0);
    EXPECT_EQ(driver.Handled(), 1);
    EXPECT_TRUE(program.reached);
    ASSERT_GE(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "Connection Successful");
    EXPECT_EQ(boxes.Shown()[0].Text,
              "You are now connected to Database Server (local) using the Username clerk and "
              "Password ********.\n\nWould like these settings saved for next time you use "
              "the program?");
    char value[1024];
    GetPrivateProfileStringA("Network", "Server Name", "", value, sizeof(value), ini.c_str());
    EXPECT_STREQ(value, "(local)");
    GetPrivateProfileStringA("Network", "Trusted Connection", "", value, sizeof(value), ini.c_str());
    EXPECT_STREQ(value, "N");
    GetPrivateProfileStringA("Network", "Password", "", value, sizeof(value), ini.c_str());
    EXPECT_EQ(std::string(value).find("pw;x"), std::string::npos) << "never in clear";
    char password[32];
    UnprotectText(value, password, sizeof(password));
    EXPECT_STREQ(password, "pw;x}");
}

TEST_F(StartupTest, CancellingTheConnectionDialogEndsTheProgram) {
    WriteText(dir_ + "\\MILL.INI", "[Network]\nDatabase=" + database_ + "\nSQL2005=Yes\n");
    ShellLinks.AskConnection = AskConnectionDialog;
    ScriptedMessageBoxes boxes(IDYES);
    DialogDriver driver;
    driver.Then([](HWND dialog) { DialogDriver::Click(dialog, IDCANCEL); });
    TRunningProgram program;
    EXPECT_EQ(Run(&program), 0);
    EXPECT_FALSE(program.reached);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(Exists("mill.db"));
}

} // namespace

namespace {

TEST_F(StartupTest, AMenuCommandOpensTheEntityForm) {
    InstallProgramLaunchers();
    ScriptedMessageBoxes boxes(IDYES);
    static int openDialogs;
    openDialogs = -1;
    MessageLoopStartingHook = [](HWND main) {
        SendMessageA(main, WM_COMMAND, 200, 0); // Plant, Suppliers...: EDIT Supplier
        openDialogs = WindowManager.CountOpen();
        HWND form = WindowManager.FirstWindow();
        if (form) {
            char caption[128];
            GetWindowTextA(form, caption, sizeof(caption));
            EXPECT_STREQ(caption, "Supplier");
            SaveWindowPng(form, ScreenshotPath("shell-edit-supplier.png"));
        }
        DestroyWindow(main);
    };
    EXPECT_EQ(KorvelMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL), 0);
    EXPECT_EQ(openDialogs, 1) << boxes.LastText();
    EXPECT_EQ(WindowManager.CountOpen(), 0); // the form went with the main window
}

} // namespace

namespace {

// Logs in through the real login dialog.
void TypeLogin(HWND dialog, const char* user, const char* password) {
    DialogDriver::SetText(dialog, IDC_LOGIN_USER, user);
    DialogDriver::SetText(dialog, IDC_LOGIN_PASSWORD, password);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
}

// Whether the session ends by the time-out or by the clerk's File > Logout, the forms the clerk left open
// (opened with the clerk's rights) are closed before the next user logs in.
TEST_F(StartupTest, AnEndedSessionClosesItsFormsBeforeTheNextUserLogsIn) {
    {
        ScriptedMessageBoxes boxes(IDYES);
        ASSERT_EQ(Run(), 0); // the database first: its processing window is a dialog too
    }
    ASSERT_TRUE(WriteModelFile(ReadText(FixtureDir() + "\\mill.txt") + "\noption ODBC_LOGIN\nvalue = Y\n",
                               dir_ + "\\korvel.dmd"));
    WriteText(dir_ + "\\clerk.ini",
              "[Menus]\nMenu0=&Clerk\n[Menu Items]\nItem0=&Clerk,Suppliers,EDIT SUPPLIER\n");
    InstallProgramLaunchers();
    static bool byMenu;
    for (bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "File > Logout" : "time-out");
        byMenu = menu;
        ScriptedMessageBoxes boxes(IDYES);
        static std::string message;
        static int formsWhenAsked;
        static std::vector<std::string> titles;
        message.clear();
        formsWhenAsked = -1;
        titles.clear();
        DialogDriver driver;
        driver.Then([](HWND login) { TypeLogin(login, "clerk", "clerk1"); });
        driver.Then([](HWND login) {
            message = DialogDriver::GetText(login, 140);
            formsWhenAsked = WindowManager.CountOpen();
            TypeLogin(login, "boss", "boss1");
        });
        MessageLoopStartingHook = [](HWND main) {
            SendMessageA(main, WM_COMMAND, 200, 0); // the clerk's menu: EDIT SUPPLIER
            EXPECT_EQ(WindowManager.CountOpen(), 1);
            if (byMenu) {
                PostMessageA(main, WM_COMMAND, MAKEWPARAM(LOGOUT_COMMAND, 0), 0);
            } else {
                SteadyClock clock;
                TouchLastActivity();
                clock.AdvanceMinutes(60); // sixty minutes are not more than sixty
                SendMessageA(main, WM_TIMER, TIME_OUT_TIMER, 0);
                MSG pending;
                EXPECT_FALSE(PeekMessageA(&pending, main, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
                clock.AdvanceMinutes(1);
                SendMessageA(main, WM_TIMER, TIME_OUT_TIMER, 0);
            }
            DialogDriver::PumpUntil([] { return std::string(CurrentUser.User_Id) == "BOSS"; }, 20000);
            HMENU bar = GetMenu(main);
            char text[64];
            for (int i = 0; i < GetMenuItemCount(bar); ++i) {
                GetMenuStringA(bar, i, text, sizeof(text), MF_BYPOSITION);
                titles.push_back(text);
            }
            DestroyWindow(main);
        };
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(driver.Handled(), 2);
        EXPECT_EQ(message, menu ? "" : "Your session has been timed out.  Please login again.");
        EXPECT_EQ(formsWhenAsked, 0) << "the clerk's form was closed before the login dialog showed";
        EXPECT_STREQ(CurrentUser.User_Id, "BOSS");
        EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Plant", "&Reports", "&Help"}));
    }
}

struct TReach {
    HWND except;
    std::vector<std::string> windows;
};

BOOL CALLBACK NoteIfWithinReach(HWND w, LPARAM p) {
    auto* reach = reinterpret_cast<TReach*>(p);
    if (w != reach->except && IsWindowVisible(w) && IsWindowEnabled(w)) {
        char name[64] = "", caption[128] = "";
        GetClassNameA(w, name, sizeof name);
        GetWindowTextA(w, caption, sizeof caption);
        reach->windows.push_back(std::string(name) + ": " + caption);
    }
    return TRUE;
}

// The windows of the program's thread that are visible and enabled, but `except`, as "class: caption".
std::vector<std::string> WithinReach(HWND except) {
    TReach reach{except, {}};
    EnumThreadWindows(GetCurrentThreadId(), NoteIfWithinReach, reinterpret_cast<LPARAM>(&reach));
    return reach.windows;
}

// A message box of the report library (it has its own seams): its text is the static 0xFFFF.
bool IsMessageBox(HWND dialog) {
    return GetDlgItem(dialog, 0xFFFF) != nullptr;
}

// The session at time-out: every dialog a clerk can open from the main window (the SQL script, dump, load,
// preferences and About dialogs, a report's dialog of the report library, the import wizard of a form) is
// closed or out of reach before the login prompt shows; in the login dialog's turn no top-level window of
// the program but the login dialog is visible and enabled.  The next user finds the dialog gone.
TEST_F(StartupTest, ATimedOutSessionLeavesNothingButTheLoginWithinReach) {
    {
        ScriptedMessageBoxes boxes(IDYES);
        ASSERT_EQ(Run(), 0); // the database first
    }
    ASSERT_TRUE(WriteModelFile(ReadText(FixtureDir() + "\\mill.txt") + "\noption ODBC_LOGIN\nvalue = Y\n",
                               dir_ + "\\korvel.dmd"));
    std::string install = MakeTestDir("timeout-library");
    std::filesystem::copy_file(UnixToWindowsPath(REPORT_DLL), install + "\\report_new.xr");
    WriteProfileStringA("Korvel", "InstallPath", install.c_str());
    InstallProgramLaunchers();
    ScriptedMessageBoxes boxes(IDYES);
    DialogDriver firstLogin;
    firstLogin.Then([](HWND login) { TypeLogin(login, "clerk", "clerk1"); });
    static std::vector<std::string> reachable, closedLate;
    static std::vector<int> asked;
    static std::string row;
    reachable.clear();
    closedLate.clear();
    asked.clear();
    static const struct {
        const char* name;
        void (*open)(HWND main);
    } rows[] = {
        {"SQL script", [](HWND main) { RunCommand(main, "FUNCTION RunScript"); }},
        {"dump", [](HWND main) { RunCommand(main, "DUMP"); }},
        {"load", [](HWND main) { RunCommand(main, "LOAD"); }},
        {"preferences", [](HWND main) { SendMessageA(main, WM_COMMAND, 105, 0); }},
        {"about", [](HWND main) { SendMessageA(main, WM_COMMAND, 101, 0); }},
        {"report dialog", [](HWND main) { RunCommand(main, "FUNCTION RawMaterialTotalStocks"); }},
        {"import wizard",
         [](HWND main) {
             RunCommand(main, "EDIT SUPPLIER");
             HWND form = WindowManager.FirstWindow();
             ASSERT_TRUE(form);
             SendMessageA(form, WM_COMMAND, MAKEWPARAM(200, BN_CLICKED), 0); // Import
         }},
    };
    MessageLoopStartingHook = [](HWND main) {
        SteadyClock clock;
        for (const auto& r : rows) {
            row = r.name;
            static HWND target;
            static SteadyClock* steady;
            target = nullptr;
            steady = &clock;
            DialogDriver driver;
            // The report library's own boxes (no company in the test's database) are answered; the first
            // other dialog is the one the session times out in.
            static std::function<void(HWND)> onDialog;
            static DialogDriver* active;
            active = &driver;
            onDialog = [main](HWND dialog) {
                if (IsMessageBox(dialog)) {
                    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                    active->Then(onDialog);
                    return;
                }
                target = dialog;
                TouchLastActivity();
                steady->AdvanceMinutes(61);
                SendMessageA(main, WM_TIMER, TIME_OUT_TIMER, 0);
                active->Then([](HWND login) {
                    asked.push_back(1);
                    for (const std::string& w : WithinReach(login))
                        reachable.push_back(row + " -> " + w);
                    TypeLogin(login, "clerk", "clerk1");
                });
            };
            driver.Then(onDialog);
            r.open(main);
            DialogDriver::PumpUntil([] { return target && !IsWindowVisible(target); }, 10000);
            if (!target || IsWindowVisible(target))
                closedLate.push_back(row);
            std::vector<HWND> left;
            for (HWND w = WindowManager.FirstWindow(); w; w = WindowManager.NextWindow(w))
                left.push_back(w);
            for (HWND w : left)
                if (IsWindow(w))
                    DestroyWindow(w);
        }
        DestroyWindow(main);
    };
    EXPECT_EQ(Run(), 0);
    WriteProfileStringA("Korvel", "InstallPath", nullptr);
    EXPECT_EQ(asked.size(), std::size(rows));
    EXPECT_EQ(reachable, std::vector<std::string>{});
    EXPECT_EQ(closedLate, std::vector<std::string>{});
    EXPECT_STREQ(CurrentUser.User_Id, "CLERK");
}

HWND typingReport, typingMain;
SteadyClock* typingClock;
int typed;
bool typingClosed;

// Every 40 minutes a key in the report's dialog, through its own modal loop; the time-out is checked just
// before each key, as the main window's timer would.  After four keys the dialog is closed.
void CALLBACK TypeInReport(HWND, UINT, UINT_PTR id, DWORD) {
    SendMessageA(typingMain, WM_TIMER, TIME_OUT_TIMER, 0);
    if (typed == 4) {
        KillTimer(nullptr, id);
        typingClosed = true;
        PostMessageA(typingReport, WM_CLOSE, 0, 0);
        return;
    }
    typingClock->AdvanceMinutes(40);
    HWND into = GetNextDlgTabItem(typingReport, nullptr, FALSE);
    PostMessageA(into ? into : typingReport, WM_KEYDOWN, 'A', 0);
    ++typed;
}

// Keys typed in a modal report dialog count as the session's activity: typing in it for longer than the
// time-out keeps the clerk logged in.
TEST_F(StartupTest, TypingInAModalReportDialogKeepsTheSessionAlive) {
    {
        ScriptedMessageBoxes boxes(IDYES);
        ASSERT_EQ(Run(), 0); // the database first
    }
    ASSERT_TRUE(WriteModelFile(ReadText(FixtureDir() + "\\mill.txt") + "\noption ODBC_LOGIN\nvalue = Y\n",
                               dir_ + "\\korvel.dmd"));
    std::string install = MakeTestDir("typing-library");
    std::filesystem::copy_file(UnixToWindowsPath(REPORT_DLL), install + "\\report_new.xr");
    WriteProfileStringA("Korvel", "InstallPath", install.c_str());
    InstallProgramLaunchers();
    static int logins;
    logins = 0;
    static int (*login)(HWND, const char*);
    login = ShellLinks.Login;
    ShellLinks.Login = [](HWND owner, const char* message) {
        ++logins;
        return login(owner, message);
    };
    ScriptedMessageBoxes boxes(IDYES);
    DialogDriver driver;
    driver.Then([](HWND login) { TypeLogin(login, "clerk", "clerk1"); });
    typed = 0;
    typingClosed = false;
    MessageLoopStartingHook = [](HWND main) {
        static SteadyClock* steady;
        SteadyClock clock;
        steady = &clock;
        static HWND mainWindow;
        mainWindow = main;
        static DialogDriver* active;
        DialogDriver reports;
        active = &reports;
        static std::function<void(HWND)> onDialog;
        onDialog = [](HWND dialog) {
            if (IsMessageBox(dialog)) {
                PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                active->Then(onDialog);
                return;
            }
            TouchLastActivity();
            typingReport = dialog;
            typingMain = mainWindow;
            typingClock = steady;
            SetTimer(nullptr, 0, 50, TypeInReport);
        };
        reports.Then(onDialog);
        RunCommand(main, "FUNCTION RawMaterialTotalStocks");
        DestroyWindow(main);
    };
    EXPECT_EQ(Run(), 0);
    WriteProfileStringA("Korvel", "InstallPath", nullptr);
    ShellLinks.Login = login;
    EXPECT_EQ(typed, 4);
    EXPECT_TRUE(typingClosed);
    EXPECT_EQ(logins, 1) << "160 minutes of typing in the report's dialog timed the session out";
}

} // namespace

namespace {

// The suppliers the database holds now.
std::vector<std::string> SupplierNumbers() {
    TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
    TSQLStatement statement(&connection);
    std::vector<std::string> numbers;
    if (statement.ExecDirect("SELECT SUPPLIER_NO FROM SUPPLIER ORDER BY SUPPLIER_NO") > 1)
        return numbers;
    while (statement.Fetch() == 0) {
        char number[16] = "";
        statement.GetText(0, number, sizeof(number));
        numbers.push_back(number);
    }
    return numbers;
}

// The session times out while the real box of a list's Delete asks "Do you wish to delete this record?"
// (nobody answered it): whether the same clerk logs in again or the login is cancelled (the program ends),
// the row stays, and the list that waited for the answer closes once its Delete has returned.
TEST_F(StartupTest, ATimeOutWhileTheDeleteQuestionIsUpDeletesNothing) {
    {
        ScriptedMessageBoxes boxes(IDYES);
        ASSERT_EQ(Run(), 0); // the database first
    }
    ASSERT_TRUE(WriteModelFile(ReadText(FixtureDir() + "\\mill.txt") + "\noption ODBC_LOGIN\nvalue = Y\n",
                               dir_ + "\\korvel.dmd"));
    WriteText(dir_ + "\\clerk.ini",
              "[Menus]\nMenu0=&Clerk\n[Menu Items]\nItem0=&Clerk,Suppliers,VIEW SUPPLIER\n");
    InstallProgramLaunchers();
    static bool loginAgain;
    static std::string question;
    static std::vector<std::string> before, after;
    static bool listGone;
    for (bool again : {true, false}) {
        SCOPED_TRACE(again ? "the clerk logs in again" : "the login is cancelled");
        loginAgain = again;
        question.clear();
        before.clear();
        after.clear();
        listGone = false;
        DialogDriver driver;
        driver.Then([](HWND login) { TypeLogin(login, "clerk", "clerk1"); });
        MessageLoopStartingHook = [](HWND main) {
            {
                TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
                TSQLStatement statement(&connection);
                statement.ExecDirect("CREATE TABLE URIGHTS (USER_ID VARCHAR(30), TABLE_NAME VARCHAR(30), "
                                     "USTORE VARCHAR(3), UDELETE VARCHAR(3))");
                statement.ExecDirect("INSERT INTO URIGHTS VALUES ('CLERK', 'SUPPLIER', 'Yes', 'Yes')");
            }
            before = SupplierNumbers();
            Prompt_Before_Delete = 1;
            RunCommand(main, "VIEW SUPPLIER");
            HWND list = WindowManager.FirstWindow();
            if (!list) {
                ADD_FAILURE() << "the list did not open";
                DestroyWindow(main);
                return;
            }
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(list, IDC_LIST_DELETE))) << "the clerk may delete";
            LVITEMA item{};
            item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendDlgItemMessageA(list, IDC_LIST_VIEW, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
            static SteadyClock* clock;
            static HWND mainWindow;
            SteadyClock steady;
            clock = &steady;
            mainWindow = main;
            static DialogDriver* questions;
            DialogDriver asked;
            questions = &asked;
            // The real box, unanswered: the clerk walks away and the time-out comes through its loop.
            asked.Then([](HWND box) {
                question = DialogDriver::GetText(box, 0xFFFF);
                TouchLastActivity();
                clock->AdvanceMinutes(61);
                SendMessageA(mainWindow, WM_TIMER, TIME_OUT_TIMER, 0);
                questions->Then([](HWND login) {
                    if (loginAgain)
                        TypeLogin(login, "clerk", "clerk1");
                    else
                        DialogDriver::Click(login, IDCANCEL);
                });
            });
            SendMessageA(list, WM_COMMAND, MAKEWPARAM(IDC_LIST_DELETE, BN_CLICKED), 0);
            listGone = !IsWindow(list);
            after = SupplierNumbers();
            Prompt_Before_Delete = 0;
            if (IsWindow(main))
                DestroyWindow(main);
        };
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(question, "Do you wish to delete this record?");
        EXPECT_EQ(before, std::vector<std::string>{"S1"});
        EXPECT_EQ(after, before) << "a box ended by the time-out is no Yes";
        EXPECT_TRUE(listGone) << "the list that waited for its answer closed after its Delete";
        EXPECT_EQ(WindowManager.CountOpen(), 0);
    }
}

} // namespace

namespace {

// Run by tests/xvfb_window.sh on a real X display, in a wine prefix with the X11 driver; skipped in the
// headless runs of the other tests.
TEST_F(StartupTest, OnARealDisplayTheWindowOpensAFormAndTheProgramCloses) {
    if (EnvValue("KORVEL_XVFB") != "1")
        GTEST_SKIP() << "runs on Xvfb only (ctest entry ShellOnXvfb)";
    InstallProgramLaunchers();
    ScriptedMessageBoxes boxes(IDYES);
    static std::string formCaption;
    static bool mainVisible;
    formCaption.clear();
    mainVisible = false;
    MessageLoopStartingHook = [](HWND main) {
        if (SplashWindow)
            DestroyWindow(SplashWindow);
        mainVisible = IsWindowVisible(main);
        SendMessageA(main, WM_COMMAND, 200, 0); // Plant, Suppliers...: EDIT Supplier
        HWND form = WindowManager.FirstWindow();
        if (form && IsWindowVisible(form)) {
            char caption[128];
            GetWindowTextA(form, caption, sizeof(caption));
            formCaption = caption;
        }
        DialogDriver::PumpUntil([] { return false; }, 500); // let the X server draw
        EXPECT_TRUE(SaveWindowPng(main, ScreenshotPath("shell-xvfb-main-window.png")));
        if (form) {
            EXPECT_TRUE(SaveWindowPng(form, ScreenshotPath("shell-xvfb-edit-supplier.png")));
        }
        // As a user closes it: the close box, then the program's own shutdown.
        PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(mainVisible);
    EXPECT_EQ(formCaption, "Supplier");
    EXPECT_EQ(MainWindow, nullptr);
    EXPECT_EQ(WindowManager.CountOpen(), 0);
}

} // namespace

namespace {

std::string ProgramFolder() {
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string own(program);
    return own.erase(own.find_last_of('\\'));
}

// The report library is staged from InstallPath's folder and the program's own, never from the current
// folder (the model folder, which clerks may write), and loaded from the staged folder or the program's
// own; the current folder's library is looked at last and only when the program's folder has none.  No
// look-up ever reaches the root of a drive or share, also when the program runs in one or InstallPath
// names one.
TEST(ReportLibraryFiles, StagedAndLoadedOnlyFromTheInstallAndProgramFolders) {
    static std::string installPath;
    static std::vector<std::string> looked, present;
    TLibraryFiles saved = LibraryFiles;
    LibraryFiles.InstallPath = [] { return installPath; };
    LibraryFiles.Exists = [](const std::string& path) {
        looked.push_back("exists " + path);
        return std::find(present.begin(), present.end(), path) != present.end();
    };
    LibraryFiles.Move = [](const std::string& from, const std::string&) {
        looked.push_back("move " + from);
        return false;
    };
    LibraryFiles.Load = [](const std::string& path) -> HMODULE {
        looked.push_back("load " + path);
        return nullptr;
    };
    std::string own = ProgramFolder();
    std::string data = MakeTestDir("library-data"), install = MakeTestDir("library-install");
    const std::string ownLibrary = own + "\\report.dll", planted = data + "\\report_new.xr";
    const struct {
        std::string install, current;
        std::vector<std::string> present, looked;
    } cases[] = {
        {"",
         data,
         {},
         {"exists " + own + "\\report_new.xr", "exists " + ownLibrary, "load " + ownLibrary,
          "load " + data + "\\report.dll", "load " + data + "\\report\\report.dll"}},
        {"", "C:\\", {}, {"exists " + own + "\\report_new.xr", "exists " + ownLibrary, "load " + ownLibrary}},
        {"C:\\",
         "C:\\",
         {},
         {"exists " + own + "\\report_new.xr", "exists " + ownLibrary, "load " + ownLibrary}},
        {"\\\\plant\\share\\",
         "C:\\",
         {},
         {"exists " + own + "\\report_new.xr", "exists " + ownLibrary, "load " + ownLibrary}},
        {install + "\\",
         data,
         {},
         {"exists " + install + "\\report_new.xr", "exists " + own + "\\report_new.xr",
          "exists " + ownLibrary, "load " + ownLibrary, "load " + data + "\\report.dll",
          "load " + data + "\\report\\report.dll"}},
        // A library planted in the current folder is never installed, and with the program's own library
        // there its folder is not looked at at all.
        {install,
         data,
         {planted, ownLibrary},
         {"exists " + install + "\\report_new.xr", "exists " + own + "\\report_new.xr",
          "exists " + ownLibrary, "load " + ownLibrary}},
        {"",
         data,
         {planted},
         {"exists " + own + "\\report_new.xr", "exists " + ownLibrary, "load " + ownLibrary,
          "load " + data + "\\report.dll", "load " + data + "\\report\\report.dll"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.install + " / " + c.current);
        installPath = c.install;
        present = c.present;
        looked.clear();
        ReportLibrary = nullptr;
        {
            CurrentFolder in(c.current);
            std::string staged = StageReportLibrary();
            EXPECT_EQ(staged, "");
            LoadReportLibrary(staged);
        }
        EXPECT_EQ(ReportLibrary, nullptr);
        EXPECT_EQ(looked, c.looked);
    }
    LibraryFiles = saved;
}

// The same with the files themselves: a library staged in the model folder stays where it was put, and
// the library installed with the program is the one loaded.
TEST_F(StartupTest, ALibraryStagedInTheModelFolderIsNeitherInstalledNorLoaded) {
    ScriptedMessageBoxes boxes(IDYES);
    ASSERT_EQ(Run(), 0); // the database first
    std::string install = MakeTestDir("install");
    std::filesystem::copy_file(UnixToWindowsPath(REPORT_DLL), install + "\\report_new.xr");
    std::filesystem::copy_file(UnixToWindowsPath(REPORT_DLL), dir_ + "\\report_new.xr");
    std::filesystem::copy_file(UnixToWindowsPath(REPORT_DLL), dir_ + "\\report.dll");
    for (bool withInstallPath : {false, true}) {
        SCOPED_TRACE(withInstallPath);
        if (withInstallPath)
            WriteProfileStringA("Korvel", "InstallPath", install.c_str());
        static std::vector<std::string> loaded;
        loaded.clear();
        TLibraryFiles saved = LibraryFiles;
        LibraryFiles.Load = [](const std::string& path) -> HMODULE {
            loaded.push_back(path);
            return nullptr; // none is loaded: every look-up shows
        };
        size_t before = boxes.Shown().size();
        TRunningProgram program;
        int code = Run(&program);
        LibraryFiles = saved;
        WriteProfileStringA("Korvel", "InstallPath", nullptr);
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(Exists("report_new.xr")) << "the planted library was installed";
        EXPECT_FALSE(Exists("report.old"));
        // The first library tried: the one just put in place in the install folder, else the program's own.
        ASSERT_FALSE(loaded.empty());
        std::string first = withInstallPath ? install + "\\report.dll" : ProgramFolder() + "\\report.dll";
        EXPECT_EQ(_stricmp(loaded[0].c_str(), first.c_str()), 0) << loaded[0];
        EXPECT_EQ(boxes.Shown().size(), before + (withInstallPath ? 1 : 0));
    }
}

} // namespace
