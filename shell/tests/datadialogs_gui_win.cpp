// The dialogs that move data in and out, driven as a user drives them, on both databases where one is
// involved: the table dump and load dialog, the parameter prompt, the SQL script dialog, and the import
// wizard page by page with a CSV file, then its processing dialog.  Each saves a picture.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "appglobals_win.h"
#include "capture.h"
#include "commands.h"
#include "datadialogs_fixture.h"
#include "datadialogs_res.h"
#include "datamodel.h"
#include "dialog_driver.h"
#include "importdlg_win.h"
#include "importtemplate.h"
#include "importwizard_win.h"
#include "launchers.h"
#include "listdialogs_res.h"
#include "paramprompt_win.h"
#include "pinpad.h"
#include "scriptdlg_win.h"
#include "seam_recorders.h"
#include "tablesdlg_win.h"
#include "windowpieces_res.h"

namespace {

TEST_P(DataDialogs, TablesDialogDumpsAndLoadsTheCheckedTables) {
    Exec("INSERT INTO Import_Probe (Probe_No, Name) VALUES (1, 'one')");
    Exec("INSERT INTO Import_Probe (Probe_No, Name) VALUES (2, 'two')");
    int probe = DataModel.entitycount - 1;
    ScriptedMessageBoxes boxes;
    DialogDriver driver;
    driver.Then([&](HWND d) {
        EXPECT_EQ(DialogDriver::GetText(d, IDC_DATA_MESSAGE), "Select the tables to dump:");
        EXPECT_EQ(DialogDriver::GetText(d, IDC_TABLES_FIRST_CHECK), "Supplier");
        EXPECT_EQ(DialogDriver::GetText(d, IDC_TABLES_FIRST_EDIT + probe), "IMPORT_PROBE.DMP");
        for (int j = 0; j < DataModel.entitycount; ++j)
            EXPECT_EQ(IsDlgButtonChecked(d, IDC_TABLES_FIRST_CHECK + j), BST_CHECKED);
        SaveWindowPng(d, ScreenshotPath("shell-dump-tables.png"));
        for (int j = 0; j < probe; ++j)
            CheckDlgButton(d, IDC_TABLES_FIRST_CHECK + j, BST_UNCHECKED);
        DialogDriver::Click(d, IDOK);
    });
    EXPECT_EQ(RunTablesDialog(nullptr, 0), 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "2 records dumped from 1 table(s).");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Dump Tables");

    Exec("DELETE FROM Import_Probe");
    driver.Then([&](HWND d) {
        char caption[64];
        GetWindowTextA(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Load Database Tables");
        EXPECT_EQ(DialogDriver::GetText(d, IDC_DATA_MESSAGE), "Select the tables to load:");
        for (int j = 0; j < probe; ++j)
            CheckDlgButton(d, IDC_TABLES_FIRST_CHECK + j, BST_UNCHECKED);
        DialogDriver::Click(d, IDOK);
    });
    EXPECT_EQ(RunTablesDialog(nullptr, 1), 1);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].Text, "2 records loaded from 1 table(s).");
    EXPECT_EQ(Rows("SELECT Name FROM Import_Probe ORDER BY Probe_No"), (std::vector<std::string>{"one", "two"}));

    // Nothing checked: the dialog closes without a word.
    driver.Then([&](HWND d) {
        for (int j = 0; j < DataModel.entitycount; ++j)
            CheckDlgButton(d, IDC_TABLES_FIRST_CHECK + j, BST_UNCHECKED);
        DialogDriver::Click(d, IDOK);
    });
    EXPECT_EQ(RunTablesDialog(nullptr, 0), 1);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

// Cancel while the tables are moved stops the run where it is instead of closing the dialog under it: the
// table being dumped keeps its last file and the tables after it are left alone; the box says so.
TEST_P(DataDialogs, TablesDialogCancelStopsARunningDump) {
    Exec("INSERT INTO Import_Probe (Probe_No, Name) VALUES (1, 'one')");
    int probe = DataModel.entitycount - 1;
    WriteText("IMPORT_PROBE.DMP", "last good dump\r\n");
    ScriptedMessageBoxes boxes;
    DialogDriver driver;
    driver.Then([&](HWND d) {
        for (int j = 0; j < probe; ++j)
            CheckDlgButton(d, IDC_TABLES_FIRST_CHECK + j, BST_UNCHECKED);
        // The press of Cancel waits in the queue behind OK's until the dump lets messages through.
        DialogDriver::Click(d, IDOK);
        DialogDriver::Click(d, IDCANCEL);
    });
    EXPECT_EQ(RunTablesDialog(nullptr, 0), 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text,
              "0 records dumped from 1 table(s).\n\nThe dump was cancelled: the table it was writing kept its previous "
              "file, and the tables after it were not dumped.");
    EXPECT_EQ(ReadText("IMPORT_PROBE.DMP"), "last good dump\r\n");
}

// The answers a user gives to a command on the protected probe: in the table dialog, when a DUMP or LOAD
// opens it, only the probe stays checked; then the keypad gets the PIN's digits and OK, or Cancel.
void AnswerProtectedCommand(DialogDriver& driver, bool dialog, bool givesPin) {
    if (dialog)
        driver.Then([](HWND d) {
            for (int j = 0; j < DataModel.entitycount - 1; ++j)
                CheckDlgButton(d, IDC_TABLES_FIRST_CHECK + j, BST_UNCHECKED);
            DialogDriver::Click(d, IDOK);
        });
    driver.Then([givesPin](HWND keypad) {
        if (givesPin) {
            for (const char* c = DEFAULT_SECURITY_PIN; *c; ++c)
                SendMessageA(GetDlgItem(keypad, IDC_PIN_DIGIT0 + (*c - '0')), BM_CLICK, 0, 0);
        }
        DialogDriver::Click(keypad, givesPin ? IDOK : IDCANCEL);
    });
}

// A table whose form asks the security PIN is loaded only after the PIN was given, whichever way the load
// was started: refused, the table keeps what it held and the command's log says why; given, the rows come in.
TEST_P(DataDialogs, ALoadIntoATableWhoseFormAsksThePinAsksItFirst) {
    InstallProgramLaunchers();
    Exec("INSERT INTO Import_Probe (Probe_No, Name) VALUES (1, 'one')");
    Exec("INSERT INTO Import_Probe (Probe_No, Name) VALUES (2, 'two')");
    {
        ScriptedMessageBoxes quiet;
        ASSERT_EQ(RunCommand(nullptr, "DUMP Import_Probe"), 1);
    }
    DataModel.FindEntity("Import_Probe")->pinprotected = 1;
    struct TWay {
        const char* Command;
        bool Dialog; // the command opens the table dialog, where only the probe stays checked
    } ways[] = {{"LOAD Import_Probe", false}, {"LOAD *", false}, {"LOAD", true}};
    for (const TWay& way : ways) {
        for (bool givesPin : {false, true}) {
            SCOPED_TRACE(std::string(way.Command) +
                         (givesPin ? ", the PIN given" : ", the keypad cancelled"));
            Exec("DELETE FROM Import_Probe");
            std::remove("load.log");
            ScriptedMessageBoxes boxes;
            DialogDriver driver;
            AnswerProtectedCommand(driver, way.Dialog, givesPin);
            EXPECT_EQ(RunCommand(nullptr, way.Command), 1);
            EXPECT_TRUE(driver.Done()) << "the keypad was not shown";
            EXPECT_EQ(Rows("SELECT COUNT(*) FROM Import_Probe")[0], givesPin ? "2" : "0");
            if (!givesPin) {
                EXPECT_NE(boxes.LastText().find("load.log"), std::string::npos) << boxes.LastText();
                std::string log = ReadText("load.log");
                EXPECT_NE(log.find("): 0 rows, failed\r\n"
                                   "  the security PIN is needed to load into this table"),
                          std::string::npos)
                    << log;
            }
        }
    }
}

// A dump file of a table whose form asks the security PIN holds what the form shows only with the PIN
// (the users' passwords), so every way of dumping it asks the PIN first: refused, the last dump file stays
// as it was and the command's log says why; given, the rows are written.
TEST_P(DataDialogs, ADumpOfATableWhoseFormAsksThePinAsksItFirst) {
    InstallProgramLaunchers();
    Exec("INSERT INTO Import_Probe (Probe_No, Name) VALUES (1, 'one')");
    DataModel.FindEntity("Import_Probe")->pinprotected = 1;
    struct TWay {
        const char* Command;
        bool Dialog; // the command opens the table dialog, where only the probe stays checked
    } ways[] = {{"DUMP Import_Probe", false}, {"DUMP *", false}, {"DUMP", true}};
    for (const TWay& way : ways) {
        for (bool givesPin : {false, true}) {
            SCOPED_TRACE(std::string(way.Command) +
                         (givesPin ? ", the PIN given" : ", the keypad cancelled"));
            WriteText("IMPORT_PROBE.DMP", "last good dump\r\n");
            std::remove("dump.log");
            ScriptedMessageBoxes boxes;
            DialogDriver driver;
            AnswerProtectedCommand(driver, way.Dialog, givesPin);
            EXPECT_EQ(RunCommand(nullptr, way.Command), 1);
            EXPECT_TRUE(driver.Done()) << "the keypad was not shown";
            std::string dumped = ReadText("IMPORT_PROBE.DMP");
            if (givesPin) {
                EXPECT_NE(dumped.find("\r\n1\tone\t"), std::string::npos) << dumped;
            } else {
                EXPECT_EQ(dumped, "last good dump\r\n");
                EXPECT_NE(boxes.LastText().find("dump.log"), std::string::npos) << boxes.LastText();
                std::string log = ReadText("dump.log");
                EXPECT_NE(log.find("): 0 rows, failed\r\n"
                                   "  the security PIN is needed to dump this table"),
                          std::string::npos)
                    << log;
            }
        }
    }
}

// VIEW of a table whose form asks the security PIN lists its rows only after the PIN was given; refused,
// no list opens and no box is added.
TEST_P(DataDialogs, AViewOfATableWhoseFormAsksThePinAsksItFirst) {
    Exec("INSERT INTO Import_Probe (Probe_No, Name) VALUES (1, 'one')");
    DataModel.FindEntity("Import_Probe")->pinprotected = 1;
    PrepareForms();
    InstallProgramLaunchers();
    TestMainWindow main;
    for (bool givesPin : {false, true}) {
        SCOPED_TRACE(givesPin ? "the PIN given" : "the keypad cancelled");
        ScriptedMessageBoxes boxes;
        DialogDriver driver;
        AnswerProtectedCommand(driver, false, givesPin);
        EXPECT_EQ(RunCommand(main.Window(), "VIEW Import_Probe"), 1);
        EXPECT_TRUE(driver.Done()) << "the keypad was not shown";
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
        HWND view = WindowManager.FirstWindow();
        if (!givesPin) {
            EXPECT_EQ(view, nullptr) << "a list opened without the PIN";
            continue;
        }
        ASSERT_TRUE(view);
        EXPECT_EQ(SendDlgItemMessageA(view, IDC_LIST_VIEW, LVM_GETITEMCOUNT, 0, 0), 1);
        DestroyWindow(view);
    }
}

TEST_P(DataDialogs, ScriptDialogRunsTheScriptShowsItsLogAndRemembersIt) {
    char saved[1024] = "";
    GetProfileStringA("Korvel", "Last Script", "", saved, sizeof saved);
    WriteProfileStringA("Korvel", "Last Script", nullptr);
    std::string script = folder_ + "\\make.sql";
    WriteText(script, "CREATE TABLE Script_Probe (A int);\nINSERT INTO Script_Probe VALUES (1);\n"
                      "INSERT INTO No_Such_Table VALUES (1);\n");
    DialogDriver driver;
    driver.Then([&](HWND d) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDOK))) << "nothing remembered: Run Script waits for a name";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_SCRIPT_PREVIEW)));
        SetDlgItemTextA(d, IDC_SCRIPT_FILE, script.c_str());
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDOK)));
        HWND list = GetDlgItem(d, IDC_SCRIPT_LIST);
        SendMessageA(d, WM_COMMAND, IDC_SCRIPT_PREVIEW, 0);
        EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(ListText(list, 0), "CREATE TABLE Script_Probe (A int);");
        SendMessageA(d, WM_COMMAND, IDOK, 0);
        std::string log;
        for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i)
            log += ListText(list, i) + "\n";
        EXPECT_NE(log.find("Success"), std::string::npos) << log;
        EXPECT_NE(log.find("Error Returned"), std::string::npos) << log;
        EXPECT_EQ(DialogDriver::GetText(d, IDC_DATA_MESSAGE), "1 statement(s) failed; see the log below.");
        SaveWindowPng(d, ScreenshotPath("shell-run-script.png"));
        DialogDriver::Click(d, IDCANCEL);
    });
    EXPECT_EQ(RunScriptDialog(nullptr), 1);
    EXPECT_EQ(driver.Handled(), 1);
    EXPECT_EQ(Rows("SELECT A FROM Script_Probe"), std::vector<std::string>{"1"});
    char last[1024] = "";
    GetProfileStringA("Korvel", "Last Script", "", last, sizeof last);
    EXPECT_EQ(std::string(last), script);

    // Opened again: the remembered script is there and its buttons are ready.
    driver.Then([&](HWND d) {
        EXPECT_EQ(DialogDriver::GetText(d, IDC_SCRIPT_FILE), script);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_SCRIPT_PREVIEW)));
        DialogDriver::Click(d, IDCANCEL);
    });
    RunScriptDialog(nullptr);

    // A script that cannot be read is said so above the empty log, and is not remembered.
    const std::string missing = folder_ + "\\no-such.sql";
    driver.Then([&](HWND d) {
        SetDlgItemTextA(d, IDC_SCRIPT_FILE, missing.c_str());
        SendMessageA(d, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(DialogDriver::GetText(d, IDC_DATA_MESSAGE), "The script " + missing + " could not be opened.");
        DialogDriver::Click(d, IDCANCEL);
    });
    RunScriptDialog(nullptr);
    GetProfileStringA("Korvel", "Last Script", "", last, sizeof last);
    EXPECT_EQ(std::string(last), script);
    WriteProfileStringA("Korvel", "Last Script", saved[0] ? saved : nullptr);
}

// The preview and the log show every line the runner reads: a 0x1A byte (the old end-of-file mark, data
// to the runner) and lines ended by a lone CR neither cut the list short nor run lines together.
TEST_P(DataDialogs, ScriptDialogShowsEveryLineTheRunnerReads) {
    char saved[1024] = "";
    GetProfileStringA("Korvel", "Last Script", "", saved, sizeof saved);
    std::string script = folder_ + "\\odd.sql";
    WriteText(script, "CREATE TABLE Script_Odd (A varchar(10));\r"
                      "INSERT INTO Script_Odd VALUES ('x\x1Ay');\r\n"
                      "INSERT INTO No_Such_Table VALUES (1);\r\n");
    auto lines = [](HWND list) {
        std::vector<std::string> out;
        for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i)
            out.push_back(ListText(list, i));
        return out;
    };
    DialogDriver driver;
    driver.Then([&](HWND d) {
        SetDlgItemTextA(d, IDC_SCRIPT_FILE, script.c_str());
        HWND list = GetDlgItem(d, IDC_SCRIPT_LIST);
        SendMessageA(d, WM_COMMAND, IDC_SCRIPT_PREVIEW, 0);
        EXPECT_EQ(lines(list), (std::vector<std::string>{"CREATE TABLE Script_Odd (A varchar(10));",
                                                         "INSERT INTO Script_Odd VALUES ('x\x1Ay');",
                                                         "INSERT INTO No_Such_Table VALUES (1);"}));
        SendMessageA(d, WM_COMMAND, IDOK, 0);
        std::vector<std::string> log = lines(list);
        ASSERT_GE(log.size(), 6u);
        EXPECT_EQ(log[3], "Success");
        EXPECT_EQ(log[4], "INSERT INTO No_Such_Table VALUES (1);");
        EXPECT_EQ(log[5].substr(0, 15), "Error Returned:");
        DialogDriver::Click(d, IDCANCEL);
    });
    RunScriptDialog(nullptr);
    EXPECT_EQ(driver.Handled(), 1);
    EXPECT_EQ(Rows("SELECT A FROM Script_Odd"), std::vector<std::string>{"x\x1Ay"});
    WriteProfileStringA("Korvel", "Last Script", saved[0] ? saved : nullptr);
}

// The wizard driven page by page over a CSV file, then the import it starts.
class ImportWizardTest : public DataDialogs {
protected:
    HWND Page() { return PropSheet_GetCurrentPageHwnd(sheet_); }
    void Press(int button) {
        HWND before = Page();
        PropSheet_PressButton(sheet_, button);
        DialogDriver::PumpUntil([&] { return Page() != before; }, 2000);
    }
    void Shot(const char* name) { SaveWindowPng(sheet_, ScreenshotPath(name)); }
    std::string Cell(HWND list, int row, int column) {
        char text[256] = "";
        ListView_GetItemText(list, row, column, text, sizeof text);
        return text;
    }
    // Picks the attribute item of page 4's list for the selected row.
    void Map(HWND page, int row, const char* item) {
        HWND list = GetDlgItem(page, IDC_WIZ_MAPPING_LIST);
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        HWND attrs = GetDlgItem(page, IDC_WIZ_MAPPING_ATTRS);
        ASSERT_TRUE(IsWindowEnabled(attrs));
        LRESULT at = SendMessageA(attrs, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
        ASSERT_NE(at, CB_ERR) << item;
        SendMessageA(attrs, CB_SETCURSEL, at, 0);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_WIZ_MAPPING_ATTRS, CBN_SELCHANGE), reinterpret_cast<LPARAM>(attrs));
    }
    HWND sheet_ = nullptr;
};

TEST_P(ImportWizardTest, PageByPageThenTheImportRuns) {
    std::string csv = folder_ + "\\probes.csv";
    WriteText(csv, "No,Name,Taken\r\n1,Smith,05/03/2026\r\n2,\"Bolt, Nut & Co\",06/03/2026\r\n");
    ScriptedMessageBoxes boxes(IDYES);
    TEntity* probe = DataModel.FindEntity("Import_Probe");
    sheet_ = CreateImportWizardSheet(nullptr, probe);
    ASSERT_NE(sheet_, nullptr);

    // 1: a new template.
    HWND p = Page();
    EXPECT_EQ(DialogDriver::GetText(p, IDC_WIZ_NEW_NAME), "My Template");
    SetDlgItemTextA(p, IDC_WIZ_NEW_NAME, "Daily probes.v2");
    Shot("shell-import-1-template.png");
    Press(PSBTN_NEXT);
    EXPECT_EQ(CurrentImportTemplate.Name, "Daily probes.v2");

    // 2: the file; the form's table is preselected.
    p = Page();
    HWND tables = GetDlgItem(p, IDC_WIZ_TABLES);
    char table[64] = "";
    GetWindowTextA(tables, table, sizeof table);
    EXPECT_STREQ(table, "Import Probe");
    Press(PSBTN_NEXT);
    EXPECT_EQ(Page(), p) << "no file: the page stays";
    EXPECT_EQ(DialogDriver::GetText(p, IDC_DATA_MESSAGE), "A filename must be entered to continue!");
    SetDlgItemTextA(p, IDC_WIZ_INPUT_FILE, csv.c_str());
    Shot("shell-import-2-source.png");
    Press(PSBTN_NEXT);

    // 3: a comma file with a heading line.
    p = Page();
    DialogDriver::PumpUntil([&] { return ListView_GetItemCount(GetDlgItem(p, IDC_WIZ_PREVIEW_LIST)) == 2; }, 2000);
    EXPECT_EQ(IsDlgButtonChecked(p, IDC_WIZ_SEP_COMMA), BST_CHECKED);
    HWND preview = GetDlgItem(p, IDC_WIZ_PREVIEW_LIST);
    ASSERT_EQ(ListView_GetItemCount(preview), 2);
    EXPECT_EQ(Cell(preview, 1, 2), "Bolt, Nut & Co");
    Shot("shell-import-3-separator.png");
    Press(PSBTN_NEXT);

    // 4: map the columns; a second column taking an attribute takes it from the first.
    p = Page();
    HWND mapping = GetDlgItem(p, IDC_WIZ_MAPPING_LIST);
    ASSERT_EQ(ListView_GetItemCount(mapping), 3);
    EXPECT_EQ(Cell(mapping, 0, 1), "<none>");
    Map(p, 0, "*Name [Who took it]");
    Map(p, 1, "*Name [Who took it]");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Cell(mapping, 0, 1), "<none>") << "the attribute moved to the second column";
    Map(p, 0, "Probe No [The probe's number]");
    Map(p, 2, "Taken On []");
    EXPECT_EQ(Cell(mapping, 1, 2), "Who took it");
    Shot("shell-import-4-mapping.png");
    Press(PSBTN_NEXT);

    // 5: a fixed value for a column the file lacks.
    p = Page();
    HWND values = GetDlgItem(p, IDC_WIZ_VALUES_LIST);
    ASSERT_EQ(ListView_GetItemCount(values), 2); // Amount and Site
    EXPECT_EQ(Cell(values, 1, 0), "Site");
    ListView_SetItemState(values, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(DialogDriver::GetText(p, IDC_WIZ_VALUES_LABEL), "Site");
    SetDlgItemTextA(p, IDC_WIZ_VALUES_EDIT, "North");
    Shot("shell-import-5-values.png");
    Press(PSBTN_NEXT);

    // 6: the summary, then Finish saves the template.
    p = Page();
    HWND summary = GetDlgItem(p, IDC_WIZ_SUMMARY_LIST);
    std::vector<std::string> lines;
    for (int i = 0; i < SendMessageA(summary, LB_GETCOUNT, 0, 0); ++i)
        lines.push_back(ListText(summary, i));
    EXPECT_EQ(lines, (std::vector<std::string>{"Template Name = Daily probes.v2", "Input FileName = " + csv,
                                               "Related record will be validated.", "Field Seperator = ,",
                                               "Surrounding quotes will be removed from each field.",
                                               "File contains the field names in the first row.", "",
                                               "The fields to be mapped are:", "Field No mapped to Field Probe No",
                                               "Field Name mapped to Field Name", "Field Taken mapped to Field Taken On",
                                               "", "The database fields to be assigned set values are:",
                                               "Database Field Site set to the value North"}));
    Shot("shell-import-6-summary.png");
    PropSheet_PressButton(sheet_, PSBTN_FINISH);
    DialogDriver::PumpUntil([&] { return Page() == nullptr; }, 2000);
    DestroyWindow(sheet_);
    WizardTemplate saved;
    ASSERT_EQ(LoadTemplate(&saved, (folder_ + "\\Daily_probes.tpl").c_str()), 1);
    EXPECT_EQ(saved.Fields.size(), 3u);

    // The processing dialog runs the import as soon as it is shown.
    HWND run = CreateImportProcessDialog(nullptr);
    ASSERT_NE(run, nullptr);
    HWND log = GetDlgItem(run, IDC_IMPORT_LOG);
    DialogDriver::PumpUntil([&] { return DialogDriver::GetText(run, IDCANCEL) == "&Close" &&
                                         SendMessageA(log, LB_GETCOUNT, 0, 0) >= 3; }, 10000);
    int count = static_cast<int>(SendMessageA(log, LB_GETCOUNT, 0, 0));
    ASSERT_GE(count, 3);
    EXPECT_EQ(ListText(log, 0), "Processing template Daily probes.v2...");
    EXPECT_EQ(ListText(log, 1), "2 lines processed...");
    EXPECT_EQ(ListText(log, count - 1), "2 lines processed, 2 records inserted, 0 records updated.");
    SaveWindowPng(run, ScreenshotPath("shell-import-run.png"));
    DialogDriver::Click(run, IDCANCEL);
    DialogDriver::PumpUntil([&] { return !IsWindow(run); }, 2000);
    EXPECT_FALSE(IsWindow(run));
    EXPECT_EQ(Rows("SELECT Probe_No, Name, Taken, Site FROM Import_Probe ORDER BY Probe_No"),
              (std::vector<std::string>{"1|Smith|2026-03-05|North", "2|Bolt, Nut & Co|2026-03-06|North"}));

    // A second wizard lists the template under its full name and loads it.
    sheet_ = CreateImportWizardSheet(nullptr, nullptr);
    p = Page();
    HWND templates = GetDlgItem(p, IDC_WIZ_TEMPLATES);
    ASSERT_EQ(SendMessageA(templates, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(ListText(templates, 0), "Daily probes.v2");
    SendMessageA(GetDlgItem(p, IDC_WIZ_OLD_TEMPLATE), BM_CLICK, 0, 0);
    SendMessageA(templates, LB_SETCURSEL, 0, 0);
    Press(PSBTN_NEXT);
    EXPECT_EQ(DialogDriver::GetText(Page(), IDC_WIZ_INPUT_FILE), csv);
    EXPECT_EQ(CurrentImportTemplate.FixedValues.size(), 1u);
    PropSheet_PressButton(sheet_, PSBTN_CANCEL);
    DialogDriver::PumpUntil([&] { return Page() == nullptr; }, 2000);
    DestroyWindow(sheet_);
}

TEST(ParameterPrompt, AsksTheValuesAndQuotesThemIntoTheClause) {
    AppInstance = GetModuleHandleA(nullptr);
    FixedClock clock(2026, 3, 5);
    DialogDriver driver;
    driver.Then([](HWND d) {
        char caption[64];
        GetWindowTextA(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Enter Parameters");
        EXPECT_EQ(DialogDriver::GetText(d, IDC_PARAM_FIRST), "05/03/2026");
        EXPECT_EQ(DialogDriver::GetText(d, IDC_PARAM_FIRST + 1), "O'Brien");
        EXPECT_EQ(GetDlgItem(d, IDC_PARAM_FIRST + 2), nullptr) << "type 2 gets no field";
        EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_PARAM_FIRST));
        SaveWindowPng(d, ScreenshotPath("shell-parameter-prompt.png"));
        DialogDriver::SetText(d, IDC_PARAM_FIRST, "6/3/2026");
        DialogDriver::Click(d, IDOK);
    });
    std::string where;
    ASSERT_EQ(PromptViewParameters(nullptr, "from=From date~curdate(),1;name=Customer~O'Brien;skip=Other~x,2",
                                   "DUE >= from$ AND NAME = 'name$' AND X = skip$", &where),
              1);
    EXPECT_EQ(where, "DUE >= '2026-03-06' AND NAME = 'O''Brien' AND X = 'Other~x'");

    driver.Then([](HWND d) { DialogDriver::Click(d, IDCANCEL); });
    EXPECT_EQ(PromptViewParameters(nullptr, "a=A", "X = a$", &where), 0);
    EXPECT_EQ(PromptViewParameters(nullptr, " ; ", "X = 1", &where), 1) << "an empty block asks nothing";
    EXPECT_EQ(where, "X = 1");
}

// VIEW with a parameter block, as a menu item runs it: the prompt asks, the typed value goes into the
// clause as one quoted literal, and the list shows the records it selects.  Cancel shows no list.
TEST_P(DataDialogs, ViewCommandAsksThenListsTheRecordsTheValueSelects) {
    Exec("INSERT INTO Import_Probe (Probe_No, Name) VALUES (1, 'O''Brien')");
    Exec("INSERT INTO Import_Probe (Probe_No, Name) VALUES (2, 'Smith')");
    Exec("INSERT INTO Import_Probe (Probe_No, Name) VALUES (3, 'O''Brien')");
    PrepareForms();
    InstallProgramLaunchers();
    TestMainWindow main;
    const char* command = "VIEW Import_Probe [who=Taken by~Smith] Name = 'who$'";
    struct Case {
        const char* typed;
        std::vector<std::string> numbers; // the Probe No of each row shown
    } cases[] = {
        {"O'Brien", {"1", "3"}},
        {"Smith", {"2"}},
        {"x' OR Name <> 'x", {}}, // one value, not a second condition
    };
    for (const Case& c : cases) {
        DialogDriver driver;
        driver.Then([&](HWND d) {
            EXPECT_EQ(DialogDriver::GetText(d, IDC_PARAM_FIRST), "Smith");
            DialogDriver::SetText(d, IDC_PARAM_FIRST, c.typed);
            DialogDriver::Click(d, IDOK);
        });
        EXPECT_EQ(RunCommand(main.Window(), command), 1);
        EXPECT_EQ(driver.Handled(), 1);
        HWND view = WindowManager.FirstWindow();
        ASSERT_TRUE(view) << c.typed;
        std::vector<std::string> numbers;
        int rows = static_cast<int>(SendDlgItemMessageA(view, IDC_LIST_VIEW, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row) {
            char text[64] = "";
            LVITEMA item{};
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendDlgItemMessageA(view, IDC_LIST_VIEW, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
            numbers.push_back(text);
        }
        EXPECT_EQ(numbers, c.numbers) << c.typed;
        if (c.numbers.size() == 2) {
            // Every heading fits its column: the list has room to the right of its columns.
            HWND list = GetDlgItem(view, IDC_LIST_VIEW);
            HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
            HDC dc = GetDC(header);
            HGDIOBJ old =
                SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(header, WM_GETFONT, 0, 0)));
            const int columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
            EXPECT_EQ(columns, 5);
            for (int i = 0; i < columns; ++i) {
                char heading[64] = "";
                LVCOLUMNA column{};
                column.mask = LVCF_TEXT;
                column.pszText = heading;
                column.cchTextMax = sizeof heading;
                SendMessageA(list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
                SIZE extent{};
                GetTextExtentPoint32A(dc, heading, lstrlenA(heading), &extent);
                EXPECT_GE(SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0),
                          extent.cx + 6 * GetSystemMetrics(SM_CXEDGE))
                    << heading;
            }
            SelectObject(dc, old);
            ReleaseDC(header, dc);
            SaveWindowPng(view, ScreenshotPath("shell-view-command.png"));
        }
        DestroyWindow(view);
    }

    DialogDriver driver;
    driver.Then([](HWND d) { DialogDriver::Click(d, IDCANCEL); });
    EXPECT_EQ(RunCommand(main.Window(), command), 1);
    EXPECT_EQ(driver.Handled(), 1);
    EXPECT_EQ(WindowManager.FirstWindow(), nullptr) << "Cancel opens no list";
}

// PostgreSQL, for a role whose sessions start with standard_conforming_strings off: every connection of the
// program sets it on, so a backslash before a quote typed into VIEW's prompt stays in the one literal, the
// rest of the value runs nothing, and the record holding that value is listed.
TEST_P(DataDialogs, ViewKeepsABackslashInItsLiteralForARoleWithoutStandardStrings) {
    if (!Pg())
        GTEST_SKIP() << "a PostgreSQL setting";
    StringsOffRole role(Db());
    ASSERT_TRUE(role.Ready()) << role.Error();
    Exec("ALTER TABLE Import_Probe ALTER COLUMN Name TYPE varchar(60)");
    Exec("CREATE TABLE canary (x int)");
    // The program's environment connects as the role from now on.
    auto env = std::make_unique<TSQLEnvironment>();
    {
        TSQLConnection start(env.get());
        ASSERT_GE(start.DriverConnect(role.ConnectionString().c_str(), 1), 0) << start.GetErrorMessage();
    }
    SqlEnvironment = env.get();
    EXPECT_EQ(Rows("SHOW standard_conforming_strings"), std::vector<std::string>{"on"});
    const char* value = "\\'; DROP TABLE canary; --";
    Exec("INSERT INTO Import_Probe (Probe_No, Name) VALUES (7, '\\''; DROP TABLE canary; --')");
    Exec("INSERT INTO Import_Probe (Probe_No, Name) VALUES (8, 'other')");
    PrepareForms();
    InstallProgramLaunchers();
    TestMainWindow main;
    DialogDriver driver;
    driver.Then([&](HWND d) {
        DialogDriver::SetText(d, IDC_PARAM_FIRST, value);
        DialogDriver::Click(d, IDOK);
    });
    EXPECT_EQ(RunCommand(main.Window(), "VIEW Import_Probe [who=Taken by~Smith] Name = 'who$'"), 1);
    EXPECT_EQ(driver.Handled(), 1);
    HWND view = WindowManager.FirstWindow();
    ASSERT_TRUE(view);
    int rows = static_cast<int>(SendDlgItemMessageA(view, IDC_LIST_VIEW, LVM_GETITEMCOUNT, 0, 0));
    ASSERT_EQ(rows, 1);
    char text[64] = "";
    LVITEMA item{};
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendDlgItemMessageA(view, IDC_LIST_VIEW, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "7");
    DestroyWindow(view);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM canary"), std::vector<std::string>{"0"});
    for (HWND window = WindowManager.FirstWindow(); window; window = WindowManager.FirstWindow())
        DestroyWindow(window);
    SqlEnvironment = env_.get();
}

INSTANTIATE_TEST_SUITE_P(Db, DataDialogs, KorvelDatabases(), KorvelDatabaseName);
INSTANTIATE_TEST_SUITE_P(Db, ImportWizardTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
