// The entity form's outside commands without windows: the RUN-button command language, field command
// names and lines, the external runner's command line, and the field-values file with a reader of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "buffile.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "fieldvalues.h"
#include "extcommand.h"
#include "formcommands.h"
#include "formsglobals.h"
#include "model_fixture.h"
#include "test_env.h"

namespace {

// Records what the list asked for; a command may answer with a step of its own.
class TRecordingEffects : public TCommandListEffects {
public:
    std::vector<std::string> log;
    std::map<std::string, TListStep> steps; // by command text
    std::string menuList;                   // the list a MENU choice runs, empty: no choice

    void BeforeOutsideCommand() override { log.push_back("write"); }
    TListStep Run(const std::string& program) override { return Log("run " + program); }
    TListStep Function(const std::string& name) override { return Log("function " + name); }
    TListStep Eval(const std::string& expression) override { return Log("eval " + expression); }
    TListStep Shell(const std::string& target) override { return Log("shell " + target); }
    TListStep Praxel(const std::string& name, bool more) override {
        return Log("praxel " + name + (more ? " (more)" : ""));
    }
    TListStep Menu(const std::string& name, std::string* list) override {
        log.push_back("menu " + name);
        if (menuList.empty())
            return TListStep::Next;
        *list = menuList;
        menuList.clear();
        return TListStep::Restart;
    }
    void Unknown(const std::string& command) override { log.push_back("unknown " + command); }
    size_t haltAfter = SIZE_MAX; // entries in the log after which the list is halted
    bool Halted() override { return log.size() >= haltAfter; }

private:
    TListStep Log(const std::string& entry) {
        log.push_back(entry);
        auto step = steps.find(entry);
        return step == steps.end() ? TListStep::Next : step->second;
    }
};

TEST(FormCommands, ACommandListRunsInOrderUntilItsEndOrAFailure) {
    using Log = std::vector<std::string>;
    struct Case {
        const char* list;
        Log expected;
    } cases[] = {
        {"RUN notepad.exe;FUNCTION StockReport",
         {"write", "run notepad.exe", "write", "function StockReport"}},
        // A blank after the separator is no command word: the list stops there.
        {"RUN notepad.exe; FUNCTION StockReport",
         {"write", "run notepad.exe", "unknown  FUNCTION StockReport"}},
        {"BOGUS x;RUN a", {"unknown BOGUS x"}},
        {"run a;", {"write", "run a"}},
        {"run a;;run b", {"write", "run a"}},
        {"", {}},
        {"eval SETBKCOLOUR('red');Shell orders.htm;praxel stock.tpt;praxel last.tpt",
         {"eval SETBKCOLOUR('red')", "write", "shell orders.htm", "write", "praxel stock.tpt (more)", "write",
          "praxel last.tpt"}},
        {"menu Reports;run a", {"menu Reports", "write", "run a"}},
    };
    for (const Case& c : cases) {
        TRecordingEffects effects;
        RunCommandList(c.list, effects);
        EXPECT_EQ(effects.log, c.expected) << c.list;
    }
    // A runner that could not start ends the list; a menu choice runs the item's list from its start.
    TRecordingEffects ended;
    ended.steps["praxel a.tpt (more)"] = TListStep::End;
    RunCommandList("PRAXEL a.tpt;RUN b", ended);
    EXPECT_EQ(ended.log, (std::vector<std::string>{"write", "praxel a.tpt (more)"}));
    TRecordingEffects chosen;
    chosen.menuList = "FUNCTION Picked";
    RunCommandList("MENU Reports;RUN never", chosen);
    EXPECT_EQ(chosen.log, (std::vector<std::string>{"menu Reports", "write", "function Picked"}));
    // The form closed while a command ran: the list stops before the next one.
    TRecordingEffects halted;
    halted.haltAfter = 2;
    RunCommandList("FUNCTION Report;EVAL x;RUN b", halted);
    EXPECT_EQ(halted.log, (std::vector<std::string>{"write", "function Report"}));
}

TEST(FormCommands, AFieldCommandIsNamedByThePictureAndGetsTheValueQuoted) {
    struct Name {
        const char* picture;
        const char* name;
    } names[] = {
        {"@Z", ""},
        {"@Z  viewer,3", "viewer"},
        {"notepad", "notepad"},
        {"", ""},
        {"@X map", "map"},
        {"a123456789b123456789c123456789d123456789e123456789f",
         "a123456789b123456789c123456789d123456789e12345678"},
    };
    for (const Name& n : names)
        EXPECT_EQ(FieldCommandName(n.picture), n.name) << n.picture;

    int show = 0;
    std::string line;
    SplitShowState("3,viewer.exe %F", &show, &line);
    EXPECT_EQ(show, 3);
    EXPECT_EQ(line, "viewer.exe %F");
    SplitShowState("viewer.exe a,b", &show, &line);
    EXPECT_EQ(show, 1);
    EXPECT_EQ(line, "viewer.exe a,b");

    // The value goes in as one argument by the C runtime's rules, which is what a program reads back; the
    // command interpreter (a batch file, "cmd /c") reads quotes and % by rules of its own, so a line it
    // would misread is refused for it (the last column).
    struct Substitution {
        const char* line;
        const char* value;
        const char* expected;
        int interpreter; // SafeForCommandInterpreter
    } substitutions[] = {
        {"viewer.exe %F", "A1", "viewer.exe \"A1\"", 1},
        {"viewer.exe %f -x", "A1", "viewer.exe \"A1\" -x", 1},
        // A value holding the marker is inserted once and not searched again; % is the interpreter's own.
        {"viewer.exe %F", "a%Fb", "viewer.exe \"a%Fb\"", 0},
        // A program reads the value whole; the interpreter would end the quoting at the escaped quote.
        {"viewer.exe %F", "x\" & del *.*", "viewer.exe \"x\\\" & del *.*\"", 0},
        {"viewer.exe \"%F\"", "two words", "viewer.exe \"two words\"", 1},
        {"copy %F %F.bak", "a", "copy \"a\" \"a\".bak", 1},
        {"viewer.exe 100%", "a", "viewer.exe 100%", 0},
        {"show.bat %F", "Smith & Sons", "show.bat \"Smith & Sons\"", 1},
        {"show.bat %F", "a^b", "show.bat \"a^b\"", 1},
        {"show.bat %F", "x!y!", "show.bat \"x!y!\"", 0},
        {"show.bat %F", "C:\\out\\", "show.bat \"C:\\out\\\\\"", 1},
        {"cmd /c show.bat %F", "a & b", "cmd /c show.bat \"a & b\"", 1},
        // "cmd /c" drops the first and last quote: the value's & would stand outside the quoting.
        {"cmd /c \"show.bat\" %F", "a & b", "cmd /c \"show.bat\" \"a & b\"", 0},
        {"cmd /C \"show.bat\" %F", "plain", "cmd /C \"show.bat\" \"plain\"", 1},
        {"show.bat %F", "two\r\nlines", "show.bat \"two\r\nlines\"", 0},
    };
    for (const Substitution& s : substitutions) {
        std::string line = SubstituteFieldValue(s.line, s.value);
        EXPECT_EQ(line, s.expected) << s.line << " / " << s.value;
        EXPECT_EQ(SafeForCommandInterpreter(line), s.interpreter) << line;
    }
    // The program is the command's own whatever the value holds, also a name ending in ".exe".
    std::string program, rest;
    SplitCommandProgram(SubstituteFieldValue("notepad %F", "setup.exe"), &program, &rest);
    EXPECT_EQ(program, "notepad");
    EXPECT_EQ(rest, "\"setup.exe\"");
    SplitCommandProgram(SubstituteFieldValue("C:\\Program Files\\viewer.exe %F", "x.exe"), &program, &rest);
    EXPECT_EQ(program, "C:\\Program Files\\viewer.exe");
    // Words of the command itself are held to the same rule.
    EXPECT_EQ(SafeForCommandInterpreter("show.bat x & echo INJECTED> pwned.txt"), 0);
    EXPECT_EQ(SafeForCommandInterpreter("show.bat \"x & y\" z"), 1);
}

class FieldValues : public ModelTest {};

const char* const StockModel = R"(
name = PLANT
database = milldb
entity Stock
caption = Stock
attribute Code
label = Code
sqltype = VARCHAR(10)
length = 10
key = 1
attribute Notes
label = Notes
sqltype = VARCHAR(200)
length = 200
attribute Hidden_Copy
label = Copy
sqltype = VARCHAR(10)
length = 10
shadow = 1
derived = 1
defaultvalue = "Code"
attribute Qty
label = Qty
sqltype = INTEGER
length = 6
)";

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A reader of the file of its own: the record part, each value with its continuation lines joined by
// CR LF, and the window.
struct TReadBack {
    std::string table;
    std::map<std::string, std::string> values;
    std::vector<std::string> order;
    std::string window;
};
TReadBack ReadBack(const std::string& bytes) {
    TReadBack back;
    std::istringstream in(bytes);
    std::string line, last;
    bool record = true;
    while (std::getline(in, line)) {
        EXPECT_FALSE(line.empty()) << "a line without its CR";
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (back.table.empty() && line.rfind("TABLE ", 0) == 0) {
            back.table = line.substr(6);
        } else if (line == "ENDREC") {
            record = false;
        } else if (!record && line.rfind("HWINDOW ", 0) == 0) {
            back.window = line.substr(8);
        } else if (record && !line.empty() && line[0] == '*') {
            back.values[last] += "\r\n" + line.substr(1);
        } else if (record) {
            size_t equals = line.find('=');
            EXPECT_NE(equals, std::string::npos) << line;
            last = line.substr(0, equals);
            back.values[last] = line.substr(equals + 1);
            back.order.push_back(last);
        }
    }
    return back;
}

std::string Golden(const char* name) {
#if defined(_WIN32)
    return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\forms\\tests\\golden\\fieldvalues\\" + name;
#else
    return std::string(KORVEL_SOURCE_DIR) + "/forms/tests/golden/fieldvalues/" + name;
#endif
}

TEST_F(FieldValues, TheFileHoldsTheRecordWithEveryContinuationMarked) {
    ASSERT_EQ(LoadText(StockModel).result, 1);
    TDBRecord stock("Stock");
    stock.SetValue("Code", "A1");
    stock.SetValue("Notes", "first line\r\nsecond line");
    stock.SetValue("Hidden_Copy", "never");
    stock.SetValue("Qty", "12");
    std::string path = MakeTestDir("fieldvalues") + "\\" + FIELD_VALUES_FILE;
    ASSERT_TRUE(WriteFieldValues(path.c_str(), &stock, -4242));
    std::string bytes = Bytes(path);
    EXPECT_EQ(bytes, "TABLE Stock\r\nCode=A1\r\nNotes=first line\r\n*second line\r\nQty=12\r\nENDREC\r\n"
                     "HWINDOW -4242\r\n");
    // The report library's reader reads the same file (its tests read this golden copy).
    if (!EnvValue("KORVEL_UPDATE_GOLDEN").empty())
        std::ofstream(Golden("stock.tmp"), std::ios::binary) << bytes;
    EXPECT_EQ(bytes, Bytes(Golden("stock.tmp")));

    // Whatever the line ends inside a value, each continuation is marked and the value reads back.
    struct Case {
        const char* value;
        const char* readBack;
    } cases[] = {
        {"a\nENDREC", "a\r\nENDREC"},
        {"a\rQty=99", "a\r\nQty=99"},
        {"a\r\n\r\nb", "a\r\n\r\nb"},
        {"ends with a break\n", "ends with a break\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        stock.SetValue("Notes", c.value);
        ASSERT_TRUE(WriteFieldValues(path.c_str(), &stock, 17));
        TReadBack back = ReadBack(Bytes(path));
        EXPECT_EQ(back.table, "Stock");
        EXPECT_EQ(back.order, (std::vector<std::string>{"Code", "Notes", "Qty"})) << c.value;
        EXPECT_EQ(back.values["Notes"], c.readBack);
        EXPECT_EQ(back.values["Qty"], "12") << c.value;
        EXPECT_EQ(back.window, "17");
    }
    // A file that cannot be made is reported.
    EXPECT_FALSE(WriteFieldValues((MakeTestDir("fieldvalues") + "\\missing\\x.tmp").c_str(), &stock, 1));
}

// A password field is written masked, one "*" a character as the printed page shows it, and on its one
// line whatever it holds, so the fields after it stay where a reader looks for them.
TEST_F(FieldValues, APasswordIsWrittenMaskedOnItsOneLine) {
    ASSERT_EQ(LoadText(std::string(StockModel) + "attribute Pass\nlabel = Pass\nsqltype = VARCHAR(30)\n"
                                                 "length = 30\npicture = @Password\n"
                                                 "attribute Staff\nlabel = Staff\nsqltype = VARCHAR(30)\n")
                  .result,
              1);
    TDBRecord stock("Stock");
    stock.SetValue("Code", "A1");
    stock.SetValue("Staff", "John");
    std::string path = MakeTestDir("fieldvalues") + "\\" + FIELD_VALUES_FILE;
    struct Case {
        const char* value;
        const char* written;
    } cases[] = {
        {"OPEN SESAME", "***********"},
        {"two\r\nlines", "**********"},
        {"", ""},
    };
    for (const Case& c : cases) {
        stock.SetValue("Pass", c.value);
        ASSERT_TRUE(WriteFieldValues(path.c_str(), &stock, 17));
        std::string bytes = Bytes(path);
        EXPECT_NE(bytes.find(std::string("\r\nPass=") + c.written + "\r\nStaff=John\r\nENDREC\r\n"),
                  std::string::npos)
            << bytes;
        if (*c.value) {
            EXPECT_EQ(bytes.find(c.value), std::string::npos) << bytes;
        }
    }
}

TEST_F(FieldValues, TheRunnersCommandLineCarriesNoPassword) {
    ASSERT_EQ(LoadText(StockModel).result, 1);
    TPraxelSettings saved = PraxelSettings;
    std::snprintf(PraxelSettings.Options, sizeof PraxelSettings.Options, "/Q");
    std::snprintf(ConnectUser, sizeof ConnectUser, "clerk");
    struct Case {
        const char* version;
        const char* line;
    } cases[] = {
        {"32", "PRAXELW.EXE /Q /D milldb /U clerk reports\\stock.tpt"},
        {"16", "PRAXELW.EXE /Q /D korvel.dmd reports\\stock.tpt"},
    };
    for (const Case& c : cases) {
        std::snprintf(PraxelSettings.Version, sizeof PraxelSettings.Version, "%s", c.version);
        EXPECT_EQ(PraxelCommandLine("reports\\stock.tpt"), c.line);
    }
    EXPECT_EQ(PraxelCommandLine("C:\\Plant Reports\\a.tpt"),
              "PRAXELW.EXE /Q /D korvel.dmd \"C:\\Plant Reports\\a.tpt\"");
    EXPECT_EQ(PraxelWindowCommand("stock.tpt"), "/Q /D korvel.dmd stock.tpt");
    PraxelSettings = saved;
    ConnectUser[0] = '\0';
}

} // namespace
