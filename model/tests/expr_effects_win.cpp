// The functions with effects outside the program: EXECUTE through a program that records its command
// line, SENDMAIL through the stand-in MAPI32.DLL, SETBKCOLOUR with the brush table, and the functions
// whose value is the empty text.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "modelglobals.h"
#include "colours_win.h"
#include "datamodel.h"
#include "errstatus.h"
#include "expr_db_support.h"
#include "fakemapi/fakemapi.h"
#include "model_fixture.h"
#include "seam_recorders.h"
#include "test_env.h"

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The orders model without a database, in a scratch folder of its own.
class EffectsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TLoadOutcome loaded = LoadFile(TestModelPath("orders"));
        ASSERT_EQ(loaded.result, 1) << loaded.message;
        dir_ = MakeTestDir("effects");
        char current[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, current);
        savedCurrent_ = current;
        SetCurrentDirectoryA(dir_.c_str());
        order_ = MakeRecord("ORDERS", {{"ORDERNO", "42"}, {"STATUS", "OPEN"}});
    }
    void TearDown() override {
        order_.reset();
        if (!savedCurrent_.empty())
            SetCurrentDirectoryA(savedCurrent_.c_str());
        ModelTest::TearDown();
    }
    TEvalOutcome Eval(const char* text) { return EvaluateOn(order_.get(), "ORDERS", text); }

    std::string dir_;
    std::unique_ptr<TDBRecord> order_;

private:
    std::string savedCurrent_;
};

// The recorder's folder on PATH for the length of a test, so that it is found by its bare name.
class RecorderOnPath {
public:
    RecorderOnPath() {
        char old[32767] = {};
        GetEnvironmentVariableA("PATH", old, sizeof old);
        saved_ = old;
        std::string exe = UnixToWindowsPath(CMDLINE_RECORDER_EXE);
        folder_ = exe.substr(0, exe.find_last_of('\\'));
        SetEnvironmentVariableA("PATH", (folder_ + ";" + saved_).c_str());
    }
    ~RecorderOnPath() { SetEnvironmentVariableA("PATH", saved_.c_str()); }
    const std::string& Folder() const { return folder_; }

private:
    std::string saved_;
    std::string folder_;
};

using ExecuteTest = EffectsTest;

TEST_F(ExecuteTest, StartsTheProgramFoundOnPathWithItsNameFirstAndWaitsForIt) {
    RecorderOnPath path;
    ScriptedMessageBoxes boxes;
    // The third argument is empty: it ends the list.  The second is a field value that tries to add
    // arguments of its own.
    TEvalOutcome outcome =
        Eval("EXECUTE('cmdline_recorder', 'a b', 'x\" /delete \"' || STATUS, '', 'never')");
    EXPECT_EQ(outcome.ok, 1) << outcome.message;
    EXPECT_STREQ(outcome.value.AsText(), "");
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    // The program had written its file when EXECUTE returned: EXECUTE waited for it.
    std::vector<std::string> lines = ReadLines(dir_ + "\\cmdline.txt");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "cmdline_recorder \"a b\" \"x\\\" /delete \\\"OPEN\"");
    EXPECT_EQ(lines[1], "cmdline_recorder");
    EXPECT_EQ(lines[2], "a b");
    EXPECT_EQ(lines[3], "x\" /delete \"OPEN");
}

TEST_F(ExecuteTest, AProgramPathWithWordsOfItsOwn) {
    ScriptedMessageBoxes boxes;
    std::string exe = UnixToWindowsPath(CMDLINE_RECORDER_EXE);
    std::string text = "EXECUTE('" + exe + " --batch', ORDERNO)";
    TEvalOutcome outcome = Eval(text.c_str());
    EXPECT_EQ(outcome.ok, 1) << outcome.message;
    std::vector<std::string> lines = ReadLines(dir_ + "\\cmdline.txt");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], exe);
    EXPECT_EQ(lines[2], "--batch");
    EXPECT_EQ(lines[3], "42");
}

TEST_F(ExecuteTest, AProgramThatCannotStartIsReportedAndTheEvaluationGoesOn) {
    ScriptedMessageBoxes boxes;
    TEvalOutcome outcome = Eval("CONCAT('done', EXECUTE('no_such_program_korvel', 'a'))");
    EXPECT_EQ(outcome.ok, 1);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_STREQ(outcome.value.AsText(), "done");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Could not run the external command no_such_program_korvel \"a\".");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Execute error!");
    EXPECT_EQ(boxes.Shown()[0].Type & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));

    // The box names the command as written, not the command line with its quoting and escapes.
    EXPECT_EQ(Eval("EXECUTE('C:\\No Such\\prog.exe', 'C:\\out\\', 'b')").ok, 1);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].Text,
              "Could not run the external command C:\\No Such\\prog.exe \"C:\\out\\\" \"b\".");

    // The program argument's own failure fails the call, before anything is started.
    TEvalOutcome failed = Eval("EXECUTE(1 / 0)");
    EXPECT_EQ(failed.ok, 0);
    EXPECT_EQ(failed.code, 214);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

// A program of the current (data) folder is never started by its bare name: only the program's own
// folder, the system folders and PATH are searched.
TEST_F(ExecuteTest, AProgramPlantedInTheCurrentFolderIsNotFound) {
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(CopyFileA(UnixToWindowsPath(CMDLINE_RECORDER_EXE).c_str(),
                          (dir_ + "\\planted_korvel.exe").c_str(), FALSE));
    TEvalOutcome outcome = Eval("EXECUTE('planted_korvel', 'a')");
    EXPECT_EQ(outcome.ok, 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Could not run the external command planted_korvel \"a\".");
    EXPECT_EQ(GetFileAttributesA((dir_ + "\\cmdline.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A batch file runs under the command interpreter: a value that it would read as commands or variables
// is refused with the error box, and nothing runs; plain values go through.
TEST_F(ExecuteTest, ABatchFileGetsNoValueTheCommandInterpreterWouldMisread) {
    ScriptedMessageBoxes boxes;
    std::string batch = dir_ + "\\korvel_args.bat";
    {
        std::ofstream out(batch, std::ios::binary);
        out << "@echo %~1>args.txt\r\n";
    }
    const char* const refused[] = {
        "\" & echo INJECTED> pwned.txt & \"",
        "%PATH%",
        "a!b",
        "two\r\nlines",
    };
    size_t shown = 0;
    for (const char* value : refused) {
        order_->SetValue("STATUS", value);
        std::string text = "EXECUTE('" + batch + "', STATUS)";
        EXPECT_EQ(Eval(text.c_str()).ok, 1);
        ASSERT_EQ(boxes.Shown().size(), ++shown) << value;
        EXPECT_EQ(boxes.Shown().back().Caption, "Execute error!");
        EXPECT_EQ(boxes.Shown().back().Text,
                  "Could not run the external command " + batch + " \"" + value + "\".");
    }
    // Words of the program text itself are held to the same rule.
    std::string words = "EXECUTE('" + batch + " x & echo INJECTED> pwned.txt')";
    EXPECT_EQ(Eval(words.c_str()).ok, 1);
    EXPECT_EQ(boxes.Shown().size(), ++shown);
    EXPECT_EQ(GetFileAttributesA((dir_ + "\\pwned.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA((dir_ + "\\args.txt").c_str()), INVALID_FILE_ATTRIBUTES);

    order_->SetValue("STATUS", "a b");
    std::string plain = "EXECUTE('" + batch + "', STATUS)";
    EXPECT_EQ(Eval(plain.c_str()).ok, 1);
    EXPECT_EQ(boxes.Shown().size(), shown) << boxes.LastText();
    std::vector<std::string> lines = ReadLines(dir_ + "\\args.txt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "a b");
}

TEST_F(EffectsTest, SetBkColourSetsTheAttributesRunColourAndItsBrush) {
    TAttribute* status = DataModel.FindEntity("ORDERS")->FindAttribute("STATUS");
    EXPECT_STREQ(Eval("SETBKCOLOUR('status', '#FF00' || '01')").value.AsText(), "");
    EXPECT_STREQ(status->runbkcolour, "#FF0001");
    bool registered = false;
    for (int i = 0; i < ColourBrushCount; ++i)
        registered = registered || strcmp(ColourBrushes[i].name, "#FF0001") == 0;
    EXPECT_TRUE(registered);

    int count = ColourBrushCount;
    EXPECT_EQ(Eval("SETBKCOLOUR('NOSUCH', '#00FF02')").ok, 1);
    EXPECT_EQ(ColourBrushCount, count);

    EXPECT_EQ(Eval("SETBKCOLOUR('STATUS', '')").ok, 1);
    EXPECT_STREQ(status->runbkcolour, "");
    EXPECT_EQ(ColourBrushCount, count);
}

TEST_F(EffectsTest, FunctionsWhoseValueIsTheEmptyText) {
    EXPECT_STREQ(Eval("CONCAT('a', MESSAGEBEEP(0))").value.AsText(), "a");
    EXPECT_STREQ(Eval("DISPLAYERROR('x')").value.AsText(), "");
    TEvalOutcome failed = Eval("DISPLAYERROR(1 / 0)");
    EXPECT_EQ(failed.ok, 0);
    EXPECT_EQ(failed.code, 214);
}

// SENDMAIL against the stand-in MAPI32.DLL (tests/fakemapi), with MAPI reported as installed through a
// private HKEY_LOCAL_MACHINE.
class SendMailTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        if (HasFatalFailure())
            return;
        keyName_ = "Software\\KorvelTests\\ExprMachine-" + std::to_string(GetCurrentProcessId());
        RegDeleteTreeA(HKEY_CURRENT_USER, keyName_.c_str());
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyName_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &machine_, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_), ERROR_SUCCESS);
        SetMapiInstalled(true);

        char exe[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, exe, MAX_PATH);
        std::string folder = exe;
        folder = folder.substr(0, folder.find_last_of('\\'));
        fake_ = LoadLibraryA((folder + "\\MAPI32.dll").c_str());
        ASSERT_NE(fake_, nullptr);
        auto record = reinterpret_cast<FakeMapiRecordFn>(
            reinterpret_cast<void (*)()>(GetProcAddress(fake_, "FakeMapiRecord")));
        ASSERT_NE(record, nullptr) << "under wine run with WINEDLLOVERRIDES=mapi32=n,b";
        fake = record();
        memset(fake, 0, sizeof *fake);
        strcpy(savedIni_, ModelIniPath);
        snprintf(ModelIniPath, sizeof ModelIniPath, "%s\\ORDERS.INI", dir_.c_str());
        // Made after the model is loaded: the load watches boxes of its own.
        boxesOwner_ = std::make_unique<ScriptedMessageBoxes>();
    }
    void TearDown() override {
        boxesOwner_.reset();
        strcpy(ModelIniPath, savedIni_);
        if (fake_)
            FreeLibrary(fake_);
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        if (machine_)
            RegCloseKey(machine_);
        RegDeleteTreeA(HKEY_CURRENT_USER, keyName_.c_str());
        EffectsTest::TearDown();
    }
    void SetMapiInstalled(bool on) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows Messaging Subsystem", 0,
                                  nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const char* value = on ? "1" : "0";
        RegSetValueExA(key, "MAPI", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), 2);
        RegCloseKey(key);
    }

    FakeMapiState* fake = nullptr;
    const ScriptedMessageBoxes& Boxes() const { return *boxesOwner_; }

private:
    std::string keyName_;
    HKEY machine_ = nullptr;
    HMODULE fake_ = nullptr;
    std::unique_ptr<ScriptedMessageBoxes> boxesOwner_;
    char savedIni_[MAX_PATH_TEXT] = {};
};

TEST_F(SendMailTest, SendsTheEvaluatedTextsAndReportsTheOutcome) {
    WritePrivateProfileStringA("Mailing List", "Feed Mill", "anna@plant.example;bob@plant.example",
                               ModelIniPath);
    std::ofstream(dir_ + "\\label.txt") << "label";
    TEvalOutcome sent = Eval(
        "SENDMAIL('Feed Mill;carol@plant.example', 'Order ' || ORDERNO, 'Status ' || STATUS, 'label.txt')");
    EXPECT_EQ(sent.ok, 1) << sent.message;
    EXPECT_EQ(sent.code, 0);
    EXPECT_STREQ(sent.value.AsText(), "");
    ASSERT_EQ(fake->SendCalls, 1);
    EXPECT_STREQ(fake->Subject, "Order 42");
    EXPECT_STREQ(fake->NoteText, "Status OPEN");
    ASSERT_EQ(fake->RecipientCount, 3);
    EXPECT_STREQ(fake->Recipients[0].Address, "SMTP:anna@plant.example");
    EXPECT_STREQ(fake->Recipients[1].Address, "SMTP:bob@plant.example");
    EXPECT_STREQ(fake->Recipients[2].Address, "SMTP:carol@plant.example");
    ASSERT_EQ(fake->FileCount, 1);
    std::string attached = fake->FilePath;
    EXPECT_NE(attached.find(":\\"), std::string::npos) << attached; // made absolute
    EXPECT_EQ(attached.substr(attached.size() - 10), "\\label.txt") << attached;

    // An attachment that fails to evaluate is left out; the message still goes.
    TEvalOutcome noAttachment = Eval("SENDMAIL('carol@plant.example', 's', 'b', 1 / 0)");
    EXPECT_EQ(noAttachment.ok, 1) << noAttachment.message;
    EXPECT_EQ(noAttachment.code, 0);
    EXPECT_EQ(fake->SendCalls, 2);
    EXPECT_EQ(fake->FileCount, 0);

    // The mail system refuses the message: the evaluation fails and says why.
    fake->SendResult = 2; // MAPI_E_FAILURE
    TEvalOutcome refused = Eval("SENDMAIL('carol@plant.example', 's', 'b', '')");
    EXPECT_EQ(refused.ok, 0);
    EXPECT_EQ(refused.message, "SENDMAIL: Unable to send the message!");
    fake->SendResult = 0;

    // No recipient: the box, and a failed evaluation.
    TEvalOutcome nobody = Eval("SENDMAIL('Nobody', 's', 'b', '')");
    EXPECT_EQ(nobody.ok, 0);
    EXPECT_EQ(nobody.message.rfind("SENDMAIL: None of the supplied recipients", 0), 0u) << nobody.message;
    ASSERT_FALSE(Boxes().Shown().empty());
    EXPECT_EQ(Boxes().Shown().back().Caption, "Send Mail");

    // A subject that fails to evaluate fails the call before anything is sent.
    int calls = fake->SendCalls;
    EXPECT_EQ(Eval("SENDMAIL('carol@plant.example', 1 / 0, 'b', '')").code, 214);
    EXPECT_EQ(fake->SendCalls, calls);

    // Without MAPI nothing is shown, but the caller learns that nothing went out.
    SetMapiInstalled(false);
    size_t shown = Boxes().Shown().size();
    TEvalOutcome unavailable = Eval("SENDMAIL('carol@plant.example', 's', 'b', '')");
    EXPECT_EQ(unavailable.ok, 0);
    EXPECT_EQ(unavailable.message.rfind("SENDMAIL: Mail is not available", 0), 0u) << unavailable.message;
    EXPECT_EQ(Boxes().Shown().size(), shown);
    EXPECT_EQ(fake->SendCalls, calls);
}

} // namespace
