// The command interpreter's routing table, with recording launchers in place of forms, programs and the
// report library.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "appglobals.h"
#include "commands.h"
#include "formcommands.h"
#include "datamodel.h"
#include "seam_recorders.h"
#include "settings.h"
#include "shell_fixture.h"
#include "tablepin.h"
#include "test_env.h"

namespace {

// Every launcher call as one line of text, and the results the launchers give.
std::vector<std::string> calls;
intptr_t startResult = 42;
int reportResult = 1;
int promptResult = 1;
long tableResult = 12;

TCommandLaunchers Recorders() {
    TCommandLaunchers l{};
    l.OpenEntityForm = [](void*, TEntity* e) {
        calls.push_back(std::string("form ") + e->name);
        return 1;
    };
    l.OpenViewList = [](void*, TEntity* e, const char* clause) {
        calls.push_back(std::string("view ") + e->name + " <" + clause + ">");
        return 1;
    };
    l.PromptParameters = [](void*, const char* block, const char* where, std::string* result) {
        calls.push_back(std::string("prompt [") + block + "] <" + where + ">");
        *result = std::string(where) + " AND 1=1";
        return promptResult;
    };
    l.StartProgram = [](const char* line, int show) {
        calls.push_back("start " + std::to_string(show) + " <" + line + ">");
        return startResult;
    };
    l.TablesDialog = [](void*, int load) {
        calls.push_back(load ? "load dialog" : "dump dialog");
        return 1;
    };
    l.AllTables = [](void*, int load) {
        calls.push_back(load ? "load all" : "dump all");
        return 1;
    };
    l.OneTable = [](void*, TEntity* e, int load, std::string*) {
        calls.push_back(std::string(load ? "load " : "dump ") + e->name);
        return tableResult;
    };
    l.RunScriptDialog = [](void*) {
        calls.push_back("script dialog");
        return 1;
    };
    l.RunReport = [](void*, const char* name) {
        calls.push_back(std::string("report ") + name);
        return reportResult;
    };
    return l;
}

class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadMillModel());
        saved_ = CommandLaunchers;
        CommandLaunchers = Recorders();
        calls.clear();
        startResult = 42;
        reportResult = 1;
        promptResult = 1;
        tableResult = 12;
        PraxelSettings = {"PRAXELW.EXE", "", "32", 1, 5};
        ConnectUser[0] = ConnectPassword[0] = '\0';
    }
    void TearDown() override { CommandLaunchers = saved_; }
    TCommandLaunchers saved_;
};

TEST_F(CommandsTest, EachCommandReachesItsLauncherWithItsTextAsWritten) {
    struct Case {
        const char* command;
        intptr_t result;
        const char* call; // the one launcher call, or "" for none
    } cases[] = {
        {"edit supplier", 1, "form SUPPLIER"},
        {"EDIT Raw", 1, ""}, // unknown entity: its own box
        {"VIEW SUPPLIER", 1, "view SUPPLIER <ORDER BY NAME>"},
        {"View supplier ", 1, "view SUPPLIER <ORDER BY NAME>"},
        {"VIEW SUPPLIER Name LIKE 'Gr%'", 1, "view SUPPLIER <Name LIKE 'Gr%'>"},
        {"VIEW MATERIAL   [] Description = 'Oats'", 1, "view MATERIAL <Description = 'Oats'>"},
        {"RUN notepad.exe C:\\Notes\\Plant.txt", 42, "start 5 <notepad.exe C:\\Notes\\Plant.txt>"},
        {"run Notepad orders.tpl", 42, "start 5 <Notepad orders.tpl>"}, // a keyword before a template
        {"DUMP", 1, "dump dialog"},
        {"dump *", 1, "dump all"},
        {"DUMP Supplier", 1, "dump SUPPLIER"},
        {"LOAD", 1, "load dialog"},
        {"LOAD *", 1, "load all"},
        {"load material", 1, "load MATERIAL"},
        {"FUNCTION StockOnHand", 1, "report StockOnHand"},
        {"function runscript", 1, "script dialog"},
        {"", 0, ""},
        {"TEST", 0, ""},
        {"EDITSUPPLIER", 0, ""},
    };
    for (const Case& c : cases) {
        calls.clear();
        ScriptedMessageBoxes boxes;
        std::string text = c.command;
        EXPECT_EQ(RunCommand(nullptr, text.c_str()), c.result) << c.command;
        EXPECT_EQ(text, c.command) << "the caller's text keeps its case";
        if (*c.call)
            EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.command;
        else
            EXPECT_TRUE(calls.empty()) << c.command;
    }
    // A parameter block is asked first; the list gets the where text with the entered values in place.
    calls.clear();
    RunCommand(nullptr, "VIEW MATERIAL [Kind:Which kind?] Description = :Kind");
    EXPECT_EQ(calls, (std::vector<std::string>{"prompt [Kind:Which kind?] <Description = :Kind>",
                                               "view MATERIAL <Description = :Kind AND 1=1>"}));
}

TEST_F(CommandsTest, FailuresShowTheirBoxes) {
    struct Case {
        const char* command;
        intptr_t result;
        const char* text;
        const char* caption;
        unsigned icon;
    } cases[] = {
        {"EDIT Hopper", 1, "Unknown table Hopper, please check your configuration file.",
         "Error: Unknown Table", AppBoxIconError},
        {"VIEW hopper where x", 1, "Unknown table hopper, please check your configuration file.",
         "Error: Unknown Table", AppBoxIconError},
        {"DUMP Hopper", 1, "Table Hopper does not exist!", "Dump", AppBoxIconWarning},
        {"LOAD hopper", 1, "Table hopper does not exist!", "Load", AppBoxIconWarning},
        {"DUMP SUPPLIER", 1, "12 records dumped from table SUPPLIER.", "Dump", AppBoxIconWarning},
        {"LOAD supplier", 1, "12 records loaded into table SUPPLIER.", "Load", AppBoxIconWarning},
    };
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes;
        EXPECT_EQ(RunCommand(nullptr, c.command), c.result) << c.command;
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.command;
        EXPECT_EQ(boxes.Shown()[0].Text, c.text);
        EXPECT_EQ(boxes.Shown()[0].Caption, c.caption);
        EXPECT_EQ(boxes.Shown()[0].Type & 0xF0, c.icon) << c.command;
    }

    ScriptedMessageBoxes boxes;
    startResult = 2;
    EXPECT_EQ(RunCommand(nullptr, "RUN nothing.exe"), 2);
    EXPECT_EQ(boxes.LastText(), "Could not run external program");
    EXPECT_EQ(RunCommand(nullptr, "PRAXEL stock.tpt"), 2);
    EXPECT_EQ(boxes.LastText(), "PRAXEL could not be run");
    EXPECT_EQ(boxes.Shown().back().Caption, "Cannot run command");
    reportResult = 0; // no report library
    EXPECT_EQ(RunCommand(nullptr, "FUNCTION StockOnHand"), 0);
    EXPECT_EQ(boxes.LastText(), "Could not execute custom function");
    EXPECT_EQ(boxes.Shown().back().Caption, "Function");
    CommandLaunchers.RunReport = nullptr;
    EXPECT_EQ(RunCustomFunction(nullptr, "RunScript"), 1); // the script dialog needs no library
    EXPECT_EQ(RunCustomFunction(nullptr, "StockOnHand"), 0);
    promptResult = 0; // a cancelled prompt: nothing more happens, and no box
    size_t shown = boxes.Shown().size();
    calls.clear();
    EXPECT_EQ(RunCommand(nullptr, "VIEW MATERIAL [Kind] Description = :Kind"), 1);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(boxes.Shown().size(), shown);
}

// VIEW of a table whose form asks the security PIN asks it before anything else of the command, the
// parameter prompt included: refused, nothing is asked or listed and no box is added.  Other tables ask
// nothing, and no PIN is asked at all while the program has no keypad to ask it with.
TEST_F(CommandsTest, AViewOfAProtectedTableAsksThePinFirst) {
    static bool answer;
    auto* const installed = AskTablePin;
    AskTablePin = [](void*, const TEntity* entity) {
        calls.push_back(std::string("pin ") + entity->name);
        return answer;
    };
    DataModel.FindEntity("MATERIAL")->pinprotected = 1;
    struct Case {
        const char* command;
        bool answer;
        std::vector<std::string> calls;
    } cases[] = {
        {"VIEW MATERIAL", true, {"pin MATERIAL", "view MATERIAL <>"}},
        {"VIEW MATERIAL", false, {"pin MATERIAL"}},
        {"VIEW MATERIAL [Kind] Description = :Kind",
         true,
         {"pin MATERIAL", "prompt [Kind] <Description = :Kind>",
          "view MATERIAL <Description = :Kind AND 1=1>"}},
        {"VIEW MATERIAL [Kind] Description = :Kind", false, {"pin MATERIAL"}},
        {"VIEW SUPPLIER", false, {"view SUPPLIER <ORDER BY NAME>"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        answer = c.answer;
        ScriptedMessageBoxes boxes;
        EXPECT_EQ(RunCommand(nullptr, c.command), 1) << c.command;
        EXPECT_EQ(calls, c.calls) << c.command << (c.answer ? ", given" : ", refused");
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    }
    AskTablePin = nullptr;
    calls.clear();
    EXPECT_EQ(RunCommand(nullptr, "VIEW MATERIAL"), 1);
    EXPECT_EQ(calls, std::vector<std::string>{});
    AskTablePin = installed;
}

TEST_F(CommandsTest, ShellOpensTheFileAsWritten) {
    ScriptedMessageBoxes boxes;
    {
        ShellOpenRecorder opened(true);
        EXPECT_GT(RunCommand(nullptr, "shell C:\\Plant\\Manual.pdf"), 32);
        EXPECT_EQ(opened.Opened(), std::vector<std::string>{"C:\\Plant\\Manual.pdf"});
    }
    // The command's result is the shell's own, whatever it is; below 32 its own box is shown.
    ShellOpenRecorder shell;
    const struct {
        intptr_t shellResult;
        bool box;
    } cases[] = {{42, false}, {1234, false}, {2, true}, {31, true}, {0, true}};
    for (const auto& c : cases) {
        shell.SetResult(c.shellResult);
        size_t before = boxes.Shown().size();
        EXPECT_EQ(RunCommand(nullptr, "SHELL missing.doc"), c.shellResult);
        ASSERT_EQ(boxes.Shown().size(), before + (c.box ? 1 : 0)) << c.shellResult;
        if (c.box) {
            EXPECT_EQ(boxes.LastText(), "Could not open external file");
            EXPECT_EQ(boxes.Shown().back().Caption, "Shell");
        }
    }
}

TEST_F(CommandsTest, PraxelCommandLines) {
    std::string model = MakeTestDir("praxel");
    std::filesystem::create_directories(model + "\\reports");
    WriteText(model + "\\reports\\Stock.tpt", "");
    lstrcpynA(ModelFolder, model.c_str(), sizeof(ModelFolder));
    lstrcpynA(ConnectUser, "clerk", sizeof(ConnectUser));
    lstrcpynA(PraxelSettings.Options, "/Q", sizeof(PraxelSettings.Options));
    PraxelSettings.Show = 3;

    // A template in the model's "reports" folder is given by its path; any other as written.
    RunCommand(nullptr, "PRAXEL Stock.tpt");
    EXPECT_EQ(calls.back(), "start 3 <PRAXELW.EXE /Q /D milldb /U clerk " + model + "\\reports\\Stock.tpt>");
    // The password never goes on a command line, where any process could read it.
    lstrcpynA(ConnectPassword, "pw", sizeof(ConnectPassword));
    RunCommand(nullptr, "orders.TPL"); // no keyword: the whole text is the template
    EXPECT_EQ(calls.back(), "start 3 <PRAXELW.EXE /Q /D milldb /U clerk orders.TPL>");
    // A value with a blank stays one argument.
    EXPECT_EQ(PraxelCommandLine("C:\\Plant Reports\\a.tpt"),
              "PRAXELW.EXE /Q /D milldb /U clerk \"C:\\Plant Reports\\a.tpt\"");
    lstrcpynA(PraxelSettings.Version, "16", sizeof(PraxelSettings.Version));
    EXPECT_EQ(PraxelCommandLine("a.tpt"), "PRAXELW.EXE /Q /D korvel.dmd a.tpt");
}

} // namespace
