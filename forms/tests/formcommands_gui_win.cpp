// The entity form's outside commands on a real form over a real database: a RUN-button list that starts
// the external report runner (the stand-in of tests/praxel_standin) and a report, the runner's
// acknowledgement re-reading the record, field commands from [Exec], popup menus, and the printed page.
// First: on Windows it brings windows.h, whose macros must rename every later use alike.
#include "forms_db_fixture.h"
#include "model_db_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "capture.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "dialog_driver.h"
#include "editdlg.h"
#include "extcommand.h"
#include "formgen.h"
#include "formoptions.h"
#include "forms_gui_setup.h"
#include "formsglobals.h"
#include "formsglobals_win.h"
#include "heapstr.h"
#include "reclist.h"
#include "seam_recorders.h"
#include "test_env.h"
#include "windowmanager.h"

#include <tlhelp32.h>

namespace {

const char* const Tables[] = {
    "CREATE TABLE CUSTOMER (CODE VARCHAR(10) NOT NULL PRIMARY KEY, NAME VARCHAR(30))",
    "CREATE TABLE ORDERS (ORDER_NO INTEGER NOT NULL PRIMARY KEY, CUSTOMER VARCHAR(10), AMOUNT NUMERIC(10,2), "
    "NOTE VARCHAR(40), PAID SMALLINT)",
};

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Started;
intptr_t RecordStart(const char* commandLine, int show) {
    Started.push_back(std::to_string(show) + " " + commandLine);
    return 33;
}
std::vector<std::string> Functions;
std::string RunnerRecord; // the runner stand-in's record of its command line, when a function runs
std::string RunnerRecordPath;
int RecordFunction(void*, const char* name) {
    Functions.push_back(name);
    if (!RunnerRecordPath.empty())
        RunnerRecord = Bytes(RunnerRecordPath);
    return 1;
}

class FormCommands : public FormsDbTest {
protected:
    void SetUp() override {
        FormsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        StartFormsDb("listdialogs", Tables);
        if (HasFatalFailure())
            return;
        Exec("INSERT INTO CUSTOMER VALUES ('C07', 'Name C07')");
        ASSERT_EQ(GenerateFormTemplates(), 0);
        PRAXEL_RUN = RegisterWindowMessageA("PRAXEL_RUN");
        PRAXEL_ISBUSY = RegisterWindowMessageA("PRAXEL_ISBUSY");
        PRAXEL_ACK = RegisterWindowMessageA("PRAXEL_ACK");
        // The model's folder, its INI file, the menu file and the report folder (the temporary folder,
        // which the runner started from here inherits) are one scratch folder.
        folder_ = MakeTestDir("formcommands");
        GetEnvironmentVariableA("TMP", oldTmp_, sizeof oldTmp_);
        SetEnvironmentVariableA("TMP", folder_.c_str());
        std::snprintf(ModelFolder, sizeof ModelFolder, "%s", folder_.c_str());
        std::snprintf(ModelIniPath, sizeof ModelIniPath, "%s\\SHOP.INI", folder_.c_str());
        GetCurrentDirectoryA(sizeof oldFolder_, oldFolder_);
        SetCurrentDirectoryA(folder_.c_str());
        savedPraxel_ = PraxelSettings;
        Started.clear();
        Functions.clear();
        oldStart_ = StartProgramHook;
        RunCustomFunctionHook = RecordFunction;
        auto* record = new TDBRecord("CUSTOMER");
        record->SetValue("CODE", "C07");
        record->Read();
        form_ = CreateEditDlg(record, 1);
        window_ = WindowManager.OpenEntityForm(form_, MainWindow, 0);
        ASSERT_TRUE(window_);
    }
    void TearDown() override {
        if (window_ && IsWindow(window_))
            DestroyWindow(window_);
        WindowManager.Clear();
        FreeFormTemplates();
        StartProgramHook = oldStart_;
        RunCustomFunctionHook = nullptr;
        PraxelSettings = savedPraxel_;
        if (oldFolder_[0])
            SetCurrentDirectoryA(oldFolder_);
        SetEnvironmentVariableA("TMP", oldTmp_[0] ? oldTmp_ : nullptr);
        ModelFolder[0] = ModelIniPath[0] = '\0';
        ModelDbTest::TearDown();
    }
    void WriteProfile(const char* file, const char* section, const char* key, const char* value) {
        WritePrivateProfileStringA(section, key, value, (folder_ + "\\" + file).c_str());
    }
    INT_PTR Command(int id) { return SendMessageA(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    std::string folder_;
    char oldTmp_[MAX_PATH] = "";
    char oldFolder_[MAX_PATH] = "";
    TPraxelSettings savedPraxel_{};
    intptr_t (*oldStart_)(const char*, int) = nullptr;
    TEditDlg* form_ = nullptr;
    HWND window_ = nullptr;
};

TEST_P(FormCommands, ARunListStartsTheRunnerWaitsForItAndTheFormRereadsOnItsAnswer) {
    ScriptedMessageBoxes boxes;
    std::snprintf(PraxelSettings.Filename, sizeof PraxelSettings.Filename, "\"%s\"",
                  UnixToWindowsPath(PRAXEL_STANDIN_EXE).c_str());
    std::snprintf(ConnectUser, sizeof ConnectUser, "clerk");
    WriteProfile("menu.ini", "Run", "CUSTOMER:0", "PRAXEL stock.tpt;FUNCTION StockReport");
    // The report changes the record behind the form's back; the runner's answer makes the form read it.
    Exec("UPDATE CUSTOMER SET NAME = 'Changed by report' WHERE CODE = 'C07'");
    RunnerRecordPath = folder_ + "\\praxel-command.txt";
    Command(19500);
    RunnerRecordPath.clear();
    // The report ran after the runner had started and finished its template.
    EXPECT_NE(RunnerRecord.find("stock.tpt"), std::string::npos);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_EQ(Functions, std::vector<std::string>{"StockReport"});
    std::string command = Bytes(folder_ + "\\praxel-command.txt");
    EXPECT_NE(command.find(" /D SHOP /U clerk stock.tpt"), std::string::npos) << command;
    EXPECT_EQ(command.find("/p"), std::string::npos);
    char window[32];
    std::snprintf(window, sizeof window, "%lld", static_cast<long long>(reinterpret_cast<intptr_t>(window_)));
    // Written again before the report: the record as the form has it then (re-read already when the
    // runner's answer came first).
    std::string values = Bytes(folder_ + "\\~FLDVALS.TMP");
    EXPECT_EQ(values.rfind("TABLE CUSTOMER\r\nCODE=C07\r\nNAME=", 0), 0u) << values;
    EXPECT_NE(values.find(std::string("\r\nENDREC\r\nHWINDOW ") + window + "\r\n"), std::string::npos)
        << values;
    EXPECT_TRUE(DialogDriver::PumpUntil(
        [&] { return std::string(form_->GetRecord()->GetValue("NAME")) == "Changed by report"; }, 10000));
}

// The runner's answer makes a form read its record: a blank form whose typed key names a stored record
// then holds that record, and Save stores its changes without asking whether to replace it.
TEST_P(FormCommands, TheRunnersAnswerLeavesTheFormOnTheStoredRecord) {
    ScriptedMessageBoxes boxes;
    auto* record = new TDBRecord("CUSTOMER");
    record->SetValue("CODE", "C07");
    HWND blank = WindowManager.OpenEntityForm(CreateEditDlg(record, 0), MainWindow, 0);
    ASSERT_TRUE(blank);
    SendMessageA(blank, PRAXEL_ACK, 0, 0);
    EXPECT_STREQ(record->GetValue("NAME"), "Name C07");
    SetDlgItemTextA(blank, IDC_ATTR_VALUE + 1, "Renamed");
    SendMessageA(blank, WM_COMMAND, MAKEWPARAM(IDC_FORM_SAVE, BN_CLICKED), 0);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_EQ(direct_.Scalar("SELECT NAME FROM CUSTOMER WHERE CODE = 'C07'"), "Renamed");
    DestroyWindow(blank);
}

// A runner module loaded into the program's own process is driven through its window, with the command
// and the model's folder in two shared blocks; without the module the runner is started as a program.
TEST_P(FormCommands, ALoadedRunnerModuleIsDrivenThroughItsWindow) {
    ScriptedMessageBoxes boxes;
    StartProgramHook = RecordStart;
    // No runner program of an earlier test is still about.
    ASSERT_TRUE(DialogDriver::PumpUntil([] { return !FindWindowA("PraxelWClass", nullptr); }, 10000));
    HMODULE module = LoadLibraryA(UnixToWindowsPath(PRAXELW_STANDIN_DLL).c_str());
    ASSERT_TRUE(module);
    ASSERT_EQ(GetModuleHandleA("PRAXELW"), module);
    auto entry = [module](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module, name)); };
    auto open = reinterpret_cast<void (*)(int, int)>(entry("PraxelStandinOpen"));
    auto close = reinterpret_cast<void (*)()>(entry("PraxelStandinClose"));
    auto log = reinterpret_cast<const char* (*)()>(entry("PraxelStandinLog"));
    ASSERT_TRUE(open && close && log);
    std::string oldModelFile = ModelFileName;
    std::snprintf(ModelFileName, sizeof ModelFileName, "SHOP.DMD");
    std::snprintf(PraxelSettings.Options, sizeof PraxelSettings.Options, "/Q");
    WriteProfile("menu.ini", "Run", "CUSTOMER:0", "PRAXEL stock.tpt;FUNCTION StockReport");
    // The report changed the record; the runner's answer to a run makes the form read it again.
    Exec("UPDATE CUSTOMER SET NAME = 'Changed by report' WHERE CODE = 'C07'");
    char window[32];
    std::snprintf(window, sizeof window, "%lld", static_cast<long long>(reinterpret_cast<intptr_t>(window_)));
    std::string run =
        std::string("ISBUSY\nRUN ") + window + " [/Q /D SHOP.DMD stock.tpt] [" + ModelFolder + "]\n";
    struct Case {
        const char* name;
        bool window;
        int busy, result;
        bool runs;       // the runner got "PRAXEL_RUN"
        bool goesOn;     // the list went on to the report
        const char* box; // "" none
        const char* caption;
    } cases[] = {
        {"runs", true, 0, 0, true, true, "", ""},
        {"busy", true, 1, 0, false, false, "PRAXEL is busy running another program", "Run cancelled"},
        {"fails", true, 0, 7, true, true, "Could not run PRAXEL (Error code 7 returned)",
         "Cannot run command"},
        {"no window", false, 0, 0, false, false, "Unable to locate PRAXEL main window", "Run"},
    };
    for (const Case& c : cases) {
        Functions.clear();
        size_t shown = boxes.Shown().size();
        if (c.window)
            open(c.busy, c.result);
        Command(19500);
        EXPECT_EQ(log(), c.runs ? run : std::string(c.busy ? "ISBUSY\n" : "")) << c.name;
        EXPECT_EQ(Functions, c.goesOn ? std::vector<std::string>{"StockReport"} : std::vector<std::string>{})
            << c.name;
        EXPECT_TRUE(Started.empty()) << c.name;
        if (*c.box) {
            ASSERT_EQ(boxes.Shown().size(), shown + 1) << c.name;
            EXPECT_EQ(boxes.Shown().back().Text, c.box);
            EXPECT_EQ(boxes.Shown().back().Caption, c.caption);
        } else {
            EXPECT_EQ(boxes.Shown().size(), shown) << c.name << ": " << boxes.LastText();
            EXPECT_TRUE(DialogDriver::PumpUntil(
                [&] { return std::string(form_->GetRecord()->GetValue("NAME")) == "Changed by report"; },
                5000));
        }
        close();
    }

    // Once the module is gone the runner is started as a program again, with the template taken from the
    // "reports" folder when it is there.
    FreeLibrary(module);
    ASSERT_FALSE(GetModuleHandleA("PRAXELW"));
    CreateDirectoryA((folder_ + "\\reports").c_str(), nullptr);
    std::ofstream(folder_ + "\\reports\\stock.tpt") << "template";
    WriteProfile("menu.ini", "Run", "CUSTOMER:0", "PRAXEL stock.tpt");
    Command(19500);
    ASSERT_EQ(Started.size(), 1u);
    EXPECT_NE(Started[0].find("/Q /D SHOP /U "), std::string::npos) << Started[0];
    EXPECT_NE(Started[0].find(" reports\\stock.tpt"), std::string::npos) << Started[0];
    std::snprintf(ModelFileName, sizeof ModelFileName, "%s", oldModelFile.c_str());
}

TEST_P(FormCommands, RunListsReportWhatTheyCannotDo) {
    ScriptedMessageBoxes boxes;
    StartProgramHook = RecordStart;
    struct Case {
        const char* list;
        std::vector<std::string> started;
        std::vector<std::string> functions;
        const char* box; // the last box's text ("" none)
        const char* caption;
    } cases[] = {
        {"RUN notepad.exe;FUNCTION StockReport", {"1 notepad.exe"}, {"StockReport"}, "", ""},
        {"RUN notepad.exe; FUNCTION StockReport",
         {"1 notepad.exe"},
         {},
         "Cannot run command:  FUNCTION StockReport",
         "Run"},
        {"BOGUS;RUN never.exe", {}, {}, "Cannot run command: BOGUS", "Run"},
        {"EVAL NAME +;RUN after.exe", {"1 after.exe"}, {}, "NAME +", "Could not evalute expression!"},
        {"MENU Nowhere;RUN after.exe", {"1 after.exe"}, {}, "Cannot open the menu: Nowhere", "Open Menu"},
        {"", {}, {}, "No command specified in .INI file", "Cannot run command"},
    };
    for (const Case& c : cases) {
        Started.clear();
        Functions.clear();
        size_t shown = boxes.Shown().size();
        WriteProfile("menu.ini", "Run", "CUSTOMER:0", c.list);
        Command(19500);
        EXPECT_EQ(Started, c.started) << c.list;
        EXPECT_EQ(Functions, c.functions) << c.list;
        if (*c.box) {
            ASSERT_EQ(boxes.Shown().size(), shown + 1) << c.list;
            EXPECT_EQ(boxes.Shown().back().Text, c.box);
            EXPECT_EQ(boxes.Shown().back().Caption, c.caption);
        } else {
            EXPECT_EQ(boxes.Shown().size(), shown) << c.list << ": " << boxes.LastText();
        }
    }
}

// The session times out while a report of the form's RUN list runs: the form is closed as soon as the
// report returns (kept, hidden, until then), or destroyed under it when the program ends; either way the
// rest of the list, the absent user's, does not run and nothing touches the form's gone record.
TEST_P(FormCommands, AFormClosedWhileItsReportRunsRunsNothingMore) {
    ScriptedMessageBoxes boxes;
    StartProgramHook = RecordStart;
    WriteProfile("menu.ini", "Run", "CUSTOMER:0", "FUNCTION First;EVAL NAME;RUN after.exe");
    static HWND form;
    static bool destroyUnder, keptDuringReport;
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed under the report" : "closed when free");
        if (!IsWindow(window_))
            window_ = WindowManager.OpenEntityForm(form_ = CreateEditDlg(new TDBRecord("CUSTOMER"), 0),
                                                   MainWindow, 0);
        ASSERT_TRUE(window_);
        form = window_;
        destroyUnder = destroy;
        keptDuringReport = false;
        Started.clear();
        Functions.clear();
        RunCustomFunctionHook = [](void*, const char* name) {
            Functions.push_back(name);
            if (destroyUnder) {
                DestroyWindow(form);
            } else {
                ShowWindow(form, SW_HIDE);
                TDialogHost::Of(form)->CloseWhenFree();
                keptDuringReport = IsWindow(form) != 0;
            }
            return 1;
        };
        Command(19500);
        RunCustomFunctionHook = RecordFunction;
        EXPECT_EQ(Functions, std::vector<std::string>{"First"});
        EXPECT_EQ(Started, std::vector<std::string>{});
        EXPECT_EQ(keptDuringReport, !destroy);
        EXPECT_FALSE(IsWindow(form));
        EXPECT_EQ(WindowManager.CountOpen(), 0);
    }
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

TEST_P(FormCommands, AMenuCommandRunsTheChosenItemsList) {
    ScriptedMessageBoxes boxes;
    StartProgramHook = RecordStart;
    char name[] = "Reports", first[] = "Stock", firstCommand[] = "RUN stock.exe", heading[] = "Heading",
         none[] = "";
    char separator[] = "-", second[] = "Sales", secondCommand[] = "FUNCTION SalesReport;RUN after.exe";
    TPopupButton button{name, none, 0, 0, 32, 32, nullptr};
    TPopupItem items[] = {{first, firstCommand, &button},
                          {separator, none, &button},
                          {heading, none, &button},
                          {second, secondCommand, &button}};
    PopupButtons = &button;
    PopupButtonCount = 1;
    PopupItems = items;
    PopupItemCount = 4;
    std::vector<int> offered;
    static std::vector<int>* seen;
    seen = &offered;
    auto oldMenu = PopupMenuHook;
    PopupMenuHook = [](HMENU menu, int, int) {
        for (int n = 0; n < GetMenuItemCount(menu); n++)
            seen->push_back(static_cast<int>(GetMenuItemID(menu, n)));
        return 4; // "Sales"
    };
    WriteProfile("menu.ini", "Run", "CUSTOMER:0", "MENU reports;RUN never.exe");
    Command(19500);
    PopupMenuHook = oldMenu;
    PopupButtons = nullptr;
    PopupItems = nullptr;
    PopupButtonCount = PopupItemCount = 0;
    // The chosen item's list replaces the rest of the button's list.
    EXPECT_EQ(Functions, std::vector<std::string>{"SalesReport"});
    EXPECT_EQ(Started, std::vector<std::string>{"1 after.exe"});
    // Items with a list are chosen by their place + 1; the heading cannot be chosen.
    EXPECT_EQ(offered, (std::vector<int>{1, 0, 0, 4}));
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

TEST_P(FormCommands, AFieldCommandStartsItsProgramWithTheValueQuoted) {
    ScriptedMessageBoxes boxes;
    StartProgramHook = RecordStart;
    TAttribute* name = DataModel.FindEntity("CUSTOMER")->FindAttribute("NAME");
    char* oldPicture = name->picture;
    struct Case {
        const char* picture;
        const char* exec; // [Exec] viewer
        const char* started;
        const char* box;
    } cases[] = {
        {"@Z viewer", "3,viewer.exe %F", "3 viewer.exe \"Name C07\"", ""},
        {"viewer", "viewer.exe /open %f", "1 viewer.exe /open \"Name C07\"", ""},
        {"@Z", "viewer.exe %F", "", "No command specified in picture clause"},
        {"@Z viewer", nullptr, "", "No command for this button in the INI file"},
    };
    for (const Case& c : cases) {
        Started.clear();
        size_t shown = boxes.Shown().size();
        name->picture = nullptr;
        DupString(&name->picture, c.picture);
        WriteProfile("SHOP.INI", "Exec", "viewer", c.exec);
        Command(6001);
        FreeString(&name->picture);
        EXPECT_EQ(Started, *c.started ? std::vector<std::string>{c.started} : std::vector<std::string>{})
            << c.picture;
        if (*c.box) {
            ASSERT_EQ(boxes.Shown().size(), shown + 1);
            EXPECT_EQ(boxes.Shown().back().Text, c.box);
            EXPECT_EQ(boxes.Shown().back().Caption, "Name");
        }
    }
    name->picture = oldPicture;
    // The field-values file of a field command is written in the current folder.
    EXPECT_NE(Bytes(folder_ + "\\~FLDVALS.TMP").find("NAME=Name C07\r\n"), std::string::npos);
}

bool FileThere(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The programs this process started that have not ended yet (a program that ended before the look is not
// listed: what it wrote is whole).
std::vector<HANDLE> RunningChildren() {
    std::vector<HANDLE> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return children;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID != GetCurrentProcessId())
            continue;
        if (HANDLE child =
                OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID))
            children.push_back(child);
    }
    CloseHandle(snapshot);
    return children;
}

// Waits until every program the form started has ended, whatever that takes on a busy machine (the form
// starts a program and goes on; its file is whole once it has ended).  `ended` says how each ended, for a
// failure's message: a program Wine could not start ends with 0xC0000142 before its own code runs.  False
// only when one still runs after two minutes, which no stand-in does.
bool StartedProgramsEnd(std::string* ended) {
    for (HANDLE child : RunningChildren()) {
        bool done =
            DialogDriver::PumpUntil([&] { return WaitForSingleObject(child, 0) == WAIT_OBJECT_0; }, 120000);
        DWORD status = 0;
        GetExitCodeProcess(child, &status);
        char said[40];
        std::snprintf(said, sizeof said, "%s0x%lx", ended->empty() ? "" : ", ",
                      static_cast<unsigned long>(status));
        *ended += done ? said : ", one still running";
        CloseHandle(child);
        if (!done)
            return false;
    }
    if (ended->empty())
        *ended = "before the test looked";
    return true;
}

// Field commands and RUN lists start programs by the rule EXECUTE keeps: a value reaches a program as one
// argument and a batch file literally, or the command is refused with EXECUTE's box; the command
// interpreter never runs a command of the value's own, and no program is taken from the current folder.
TEST_P(FormCommands, AFieldValueNeverBecomesACommandOfTheInterpreter) {
    ScriptedMessageBoxes boxes;
    TAttribute* name = DataModel.FindEntity("CUSTOMER")->FindAttribute("NAME");
    char* oldPicture = name->picture;
    name->picture = nullptr;
    DupString(&name->picture, "@Z probe");
    // The stand-ins: a batch file that writes its first argument as it reads it, and a program that
    // writes each argument as the C runtime splits them ("cmdline.txt"); both write in the current folder.
    const std::string batch = folder_ + "\\korvel_arg.bat";
    std::ofstream(batch, std::ios::binary) << "@echo %1>arg.txt\r\n";
    const std::string recorder = UnixToWindowsPath(CMDLINE_RECORDER_EXE);
    const std::string argFile = folder_ + "\\arg.txt", cmdlineFile = folder_ + "\\cmdline.txt";
    const struct {
        const char* name;
        std::string exec;
        bool interpreter;
    } programs[] = {
        {"batch file", batch + " %F", true},
        {"cmd /c", "cmd /c " + batch + " %F", true},
        {"program", recorder + " %F", false},
    };
    const struct {
        const char* value;
        const char* batchReads; // what the batch file gets as %1; null: the command is refused
    } values[] = {
        {"\" & echo INJECTED> pwned.txt & \"", nullptr},
        {"%PATH%", nullptr},
        {"a^b", "\"a^b\""},
        {"x!y!", nullptr},
    };
    for (const auto& program : programs) {
        WriteProfile("SHOP.INI", "Exec", "probe", program.exec.c_str());
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(program.name) + " / " + v.value);
            DeleteFileA(argFile.c_str());
            DeleteFileA(cmdlineFile.c_str());
            SetDlgItemTextA(window_, 3001, v.value);
            size_t shown = boxes.Shown().size();
            Command(6001);
            std::string line =
                program.exec.substr(0, program.exec.size() - 2) + QuoteCommandArgument(v.value);
            if (!program.interpreter) {
                EXPECT_EQ(boxes.Shown().size(), shown) << boxes.LastText();
                std::string ended;
                ASSERT_TRUE(StartedProgramsEnd(&ended)) << ended;
                ASSERT_TRUE(FileThere(cmdlineFile)) << "the started program ended: " << ended;
                std::istringstream lines(Bytes(cmdlineFile));
                std::vector<std::string> read;
                for (std::string l; std::getline(lines, l);)
                    read.push_back(l);
                ASSERT_EQ(read.size(), 3u);
                EXPECT_EQ(read[2], v.value);
            } else if (v.batchReads) {
                EXPECT_EQ(boxes.Shown().size(), shown) << boxes.LastText();
                std::string ended;
                ASSERT_TRUE(StartedProgramsEnd(&ended)) << ended;
                ASSERT_TRUE(FileThere(argFile)) << "the started program ended: " << ended;
                EXPECT_EQ(Bytes(argFile), std::string(v.batchReads) + "\r\n");
            } else {
                ASSERT_EQ(boxes.Shown().size(), shown + 1);
                EXPECT_EQ(boxes.Shown().back().Caption, "Execute error!");
                EXPECT_EQ(boxes.Shown().back().Text, "Could not run the external command " + line + ".");
            }
        }
    }
    // A program of the current folder's is never started by its bare name, from a field command or a list.
    ASSERT_TRUE(CopyFileA(recorder.c_str(), (folder_ + "\\planted_korvel.exe").c_str(), FALSE));
    DeleteFileA(cmdlineFile.c_str());
    WriteProfile("SHOP.INI", "Exec", "probe", "planted_korvel %F");
    size_t shown = boxes.Shown().size();
    Command(6001);
    ASSERT_EQ(boxes.Shown().size(), shown + 1);
    EXPECT_EQ(boxes.Shown().back().Caption, "Could not run command");
    WriteProfile("menu.ini", "Run", "CUSTOMER:0", "RUN planted_korvel x");
    Command(19500);
    ASSERT_EQ(boxes.Shown().size(), shown + 2);
    EXPECT_EQ(boxes.Shown().back().Text, "Could not run external program");
    // A list's program that the interpreter would misread is refused the same way.
    WriteProfile("menu.ini", "Run", "CUSTOMER:0", ("RUN " + batch + " x & echo INJECTED> pwned.txt").c_str());
    Command(19500);
    ASSERT_EQ(boxes.Shown().size(), shown + 3);
    EXPECT_EQ(boxes.Shown().back().Caption, "Execute error!");
    // A program any of these had started would be one of this process's: once none runs, all it wrote is
    // there.
    std::string ended;
    ASSERT_TRUE(StartedProgramsEnd(&ended)) << ended;
    EXPECT_FALSE(FileThere(cmdlineFile));
    EXPECT_FALSE(FileThere(folder_ + "\\pwned.txt"));
    EXPECT_FALSE(FileThere(argFile));
    FreeString(&name->picture);
    name->picture = oldPicture;
}

TEST_P(FormCommands, PrintDrawsTheFieldsOnOnePageAndCancelPrintsNothing) {
    static HDC page;
    static int asked;
    asked = 0;
    auto oldDialog = PrintDialogHook;
    // No printer exists here: the page goes into an enhanced metafile through the same code.
    PrintDialogHook = [](PRINTDLGA* settings) -> BOOL {
        asked++;
        EXPECT_EQ(settings->Flags,
                  static_cast<DWORD>(PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_SHOWHELP));
        if (asked == 1)
            return FALSE;
        settings->hDC = page;
        return TRUE;
    };
    HDC screen = GetDC(nullptr);
    page = CreateEnhMetaFileA(screen, nullptr, nullptr, nullptr);
    Command(104);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(HelpContext, 154);
    // Printing uses the device context the dialog gave, then deletes it and forgets it.
    Command(104);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(PrintSettings.hDC);
    HDC drawn = CreateEnhMetaFileA(screen, nullptr, nullptr, nullptr);
    PrintRecordPage(drawn, form_->GetRecord());
    HENHMETAFILE picture = CloseEnhMetaFile(drawn);
    ASSERT_TRUE(picture);
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(picture, sizeof header, &header);
    EXPECT_GT(header.nRecords, 20u);
    // The same page drawn on a bitmap the size of the screen, to look at.
    int width = GetDeviceCaps(screen, HORZRES), height = GetDeviceCaps(screen, VERTRES);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, width, height};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PrintRecordPage(memory, form_->GetRecord());
    SelectObject(memory, old);
    DeleteDC(memory);
    HWND shown = CreateWindowExA(0, "STATIC", "", WS_POPUP | SS_BITMAP | WS_VISIBLE, 0, 0, width, height,
                                 nullptr, nullptr, AppInstance, nullptr);
    SendMessageA(shown, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    std::string folder = KORVEL_SCREENSHOTS;
    CreateDirectoryA(folder.c_str(), nullptr);
    EXPECT_TRUE(SaveWindowPng(shown, folder + "\\print-screen.png"));
    DestroyWindow(shown);
    DeleteObject(bitmap);
    DeleteEnhMetaFile(picture);
    ReleaseDC(nullptr, screen);
    PrintDialogHook = oldDialog;
}

// The texts a page drawn into an enhanced metafile shows, in the order they were drawn.
std::vector<std::string> DrawnTexts(HENHMETAFILE picture) {
    std::vector<std::string> texts;
    EnumEnhMetaFile(
        nullptr, picture,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) -> int {
            if (record->iType == EMR_EXTTEXTOUTW) {
                auto* out = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
                auto* wide = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) +
                                                              out->emrtext.offString);
                std::string text;
                for (DWORD i = 0; i < out->emrtext.nChars; ++i)
                    text += static_cast<char>(wide[i]);
                reinterpret_cast<std::vector<std::string>*>(data)->push_back(text);
            }
            return 1;
        },
        &texts, nullptr);
    return texts;
}

// A password field is printed as the form and the lists show it, one "*" a character: the printed page
// lies about on a desk and in the printer's queue.
TEST_P(FormCommands, ThePrintedPageHidesAPasswordAsTheFormDoes) {
    TAttribute* name = DataModel.FindEntity("CUSTOMER")->FindAttribute("NAME");
    char* oldPicture = name->picture;
    name->picture = nullptr;
    DupString(&name->picture, "@password");
    form_->GetRecord()->SetValue("NAME", "OPEN SESAME");
    HDC screen = GetDC(nullptr);
    HDC drawn = CreateEnhMetaFileA(screen, nullptr, nullptr, nullptr);
    PrintRecordPage(drawn, form_->GetRecord());
    HENHMETAFILE picture = CloseEnhMetaFile(drawn);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(picture);
    std::vector<std::string> texts = DrawnTexts(picture);
    DeleteEnhMetaFile(picture);
    std::string all;
    for (const std::string& text : texts)
        all += text + "|";
    EXPECT_NE(all.find("C07"), std::string::npos) << all;
    EXPECT_NE(all.find("NAME|***********|"), std::string::npos) << all;
    EXPECT_EQ(all.find("SESAME"), std::string::npos) << all;
    FreeString(&name->picture);
    name->picture = oldPicture;
}

INSTANTIATE_TEST_SUITE_P(Db, FormCommands, KorvelDatabases());

} // namespace
