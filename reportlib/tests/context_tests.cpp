// The report context: named values, output paths in the report folder, the log file, the field-values
// file and the SQL error log.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "heapstr.h"
#include "report_fixture.h"
#include "reportctx.h"
#include "seam_recorders.h"
#include "sqlstatement.h"

using namespace report;

namespace {
// Checks how a report context stores named values, builds its output paths, appends to its log and
// reads a field-values file, with real files in a folder of the test's own. SetUp points the
// report folder setting there and takes the buffer that SetOutputName fills, and TearDown gives
// both back, since the setting outlives the test. A test that needs another folder calls
// UseReportFolder before SetOutputName, because the paths are built from the folder set at that
// moment.
class ContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = MakeTestDir("context");
        UseReportFolder(folder_);
        TakeTempString(&path_);
    }
    void TearDown() override {
        ReleaseTempString(&path_);
        UseReportFolder("");
    }
    std::string folder_;
    char* path_ = nullptr;
};
}  // namespace

TEST_F(ContextTest, NamedValuesMatchInAnyCaseAndKeepTheirFirstSpelling) {
    TReportContext context("Title", "Heading");
    EXPECT_STREQ(context.GetValue("absent"), "");
    // Compares the pointers, not the texts: an unknown name yields the shared EmptyString itself.
    EXPECT_EQ(context.GetValue("absent"), EmptyString);
    context.SetValue("NAME", "first");
    context.SetValue("name", "second");
    context.SetValueLong("Count", -12);
    context.SetValueDouble("Rate", 2.5);
    EXPECT_STREQ(context.GetValue("Name"), "second");
    EXPECT_STREQ(context.FindValue("name")->Name, "NAME");
    // The second spelling of "NAME" replaced the value in its node instead of adding one, so
    // "Count" comes directly after the head of the list.
    EXPECT_EQ(static_cast<TNamedValue*>(context.Values->Next)->Name, std::string("Count"));
    long count = 0;
    double rate = 0;
    // Starts at 9 so that the 0 seen after the failed lookup must have been written by the call:
    // an absent name overwrites the caller's variable.
    int absent = 9;
    EXPECT_EQ(context.GetValueLong("COUNT", count), -12);
    EXPECT_EQ(count, -12);
    EXPECT_DOUBLE_EQ(context.GetValueDouble("rate", rate), 2.5);
    EXPECT_EQ(context.GetValueInt("none", absent), 0);
    EXPECT_EQ(absent, 0);
}

// A configured folder with or without a trailing backslash gives the same path, and a name is cut
// at its dot, so "A.B" gives A.htm and A.log.
TEST_F(ContextTest, OutputPathsLieInTheReportFolder) {
    struct Case {
        const char* folderSuffix;  // appended to the test folder as the configured report folder
        const char* name;
        const char* page;  // relative to the test folder
        const char* base;
        const char* log;
    } cases[] = {
        {"", "FINAJUST", "\\FINAJUST.htm", "FINAJUST", "\\FINAJUST.log"},
        {"\\", "FINAJUST", "\\FINAJUST.htm", "FINAJUST", "\\FINAJUST.log"},
        {"\\sub", "A.B", "\\sub\\A.htm", "A", "\\sub\\A.log"},
    };
    for (const Case& c : cases) {
        UseReportFolder(folder_ + c.folderSuffix);
        TReportContext context("T", "T");
        context.SetOutputName(path_, c.name);
        EXPECT_EQ(std::string(path_), folder_ + c.page) << c.name;
        EXPECT_STREQ(context.OutputBaseName, c.base);
        EXPECT_EQ(std::string(context.OutputPathWith(".log")), folder_ + c.log);
    }
    // Nothing in the test creates this folder; naming the output in the third case did.
    EXPECT_TRUE(FileExists(folder_ + "\\sub"));  // made when missing

    UseReportFolder(folder_);
    TReportContext unnamed("T", "T");
    // With no name to build on, the file name is a generated one starting with "Kor", so only its
    // start and its extension can be checked.
    unnamed.SetOutputName(path_, "");
    std::string page = path_;
    EXPECT_EQ(page.substr(page.size() - 4), ".htm");
    EXPECT_EQ(page.rfind(folder_ + "\\Kor", 0), 0u) << page;
    // Dropping the last three characters, "htm", and adding "tmp" gives the name of the file that
    // was created to reserve the generated name.
    EXPECT_TRUE(FileExists(page.substr(0, page.size() - 3) + "tmp"));  // the system's file stays
}

TEST_F(ContextTest, AppendLogAddsLinesAndToleratesAMissingFolder) {
    {
        TReportContext context;
        context.SetOutputName(path_, "RUNLOG");
        EXPECT_EQ(context.AppendLog(nullptr, "line %d", 1), 6);
        context.AppendLog(nullptr, "line %d", 2);
    }
    EXPECT_EQ(ReadFileBytes(folder_ + "\\RUNLOG.log"), "line 1\r\nline 2\r\n");
    // Several levels are missing here, unlike "\\sub" above, so the log cannot be opened and the
    // failure shows only as a negative result.
    UseReportFolder(folder_ + "\\no\\such\\folder");
    TReportContext lost;
    lost.SetOutputName(path_, "RUNLOG");
    EXPECT_LT(lost.AppendLog(nullptr, "lost"), 0);
}

namespace {
// Each line is a case of its own: an empty value, a second '=' within a value, continuation lines
// with and without '=', a line without '=', and a value after ENDREC. The window line stands after
// ENDREC, so the reader has to go on past the end of the record to check it.
const char* const FieldValuesText =
    "TABLE master_orders\r\n"
    "Order_No=17\r\n"
    "Notes=\r\n"
    "Formula=a=b\r\n"
    "Comment=first line\r\n"
    "*second line\r\n"
    "*third=line\r\n"
    "NoEquals\r\n"
    "ENDREC\r\n"
    "After=never\r\n"
    "HWINDOW 4242\r\n";
}  // namespace

// The table name must match in full, though in any case: a missing last letter or an added blank
// is refused. An empty table name accepts the file's table, and window 0 skips the window check.
TEST_F(ContextTest, FieldValuesFileIsReadOnlyForItsTableAndWindow) {
    WriteFileBytes(folder_ + "\\~FLDVALS.TMP", FieldValuesText);
    struct Case {
        const char* table;
        uintptr_t window;
        int accepted;
    } cases[] = {
        {"Master_Orders", 0, 1},  {"MASTER_ORDERS", 4242, 1}, {"", 0, 1},
        {"Master_Order", 0, 0},   {"Master_Orders ", 0, 0},  {"Master_Orders", 4243, 0},
    };
    for (const Case& c : cases) {
        TReportContext context("T", "T");
        context.SetOutputName(path_, "X");
        EXPECT_EQ(context.ReadFieldValues(c.table, reinterpret_cast<void*>(c.window)), c.accepted)
            << "table '" << c.table << "' window " << c.window;
        // The window line comes after the values, so a refusal found there must still leave none
        // of them in the context.
        EXPECT_STREQ(context.GetValue("Order_No"), c.accepted ? "17" : "");
    }
    TReportContext context("T", "T");
    context.SetOutputName(path_, "X");
    ASSERT_EQ(context.ReadFieldValues("Master_Orders"), 1);
    // FindValue tells a value that was not stored from one stored empty; GetValue would return ""
    // for both.
    EXPECT_EQ(context.FindValue("Notes"), nullptr);
    EXPECT_STREQ(context.GetValue("Formula"), "a=b");
    EXPECT_STREQ(context.GetValue("Comment"), "first line");
    // A continuation line holding '=' is taken as a pair, its asterisk being part of the name.
    EXPECT_STREQ(context.GetValue("*third"), "line");
    EXPECT_EQ(context.FindValue("After"), nullptr);
    EXPECT_EQ(context.FindValue("HWINDOW 4242"), nullptr);

    // A file of another form's window (written for an earlier record) is refused, however it is named.
    WriteFileBytes(folder_ + "\\~FLDVALS.TMP", "TABLE Master_Orders\r\nOrder_No=3\r\nENDREC\r\n");
    TReportContext stale("T", "T");
    stale.SetOutputName(path_, "X");
    // This file has no HWINDOW line at all, so a caller that names a window finds no match.
    EXPECT_EQ(stale.ReadFieldValues("Master_Orders", reinterpret_cast<void*>(4242)), 0);
    EXPECT_EQ(stale.FindValue("Order_No"), nullptr);

    DeleteFileA((folder_ + "\\~FLDVALS.TMP").c_str());
    TReportContext missing("T", "T");
    missing.SetOutputName(path_, "X");
    EXPECT_EQ(missing.ReadFieldValues(""), 0);
    WriteFileBytes(folder_ + "\\~FLDVALS.TMP", "");
    EXPECT_EQ(missing.ReadFieldValues(""), 0);
}

// A line longer than the reader's buffer is read whole: the rest of a long memo is never taken for a line
// of its own, which would end the record ("ENDREC") or name another window ("HWINDOW 1"), nor, after a NUL
// that ends the line's text, joined to its start.
TEST_F(ContextTest, ALineLongerThanTheBufferIsReadWhole) {
    // "Note=" is as long as "Memo=", so in both lines the text that looks like a command begins
    // exactly where a reader working by buffers would start its next piece.
    const std::string filler(TEMP_STRING_SIZE - 2 - 5, 'm'); // "Memo=" and this fill the buffer
    const std::string ends = filler + "ENDREC", names = filler + "HWINDOW 1",
                      longer(3 * TEMP_STRING_SIZE, 'x');
    // The NUL is added as a one-character string because a literal would end at it. The text of
    // that line is then just "Cut", which has no '=', so it must give no value although "=late"
    // follows much later.
    WriteFileBytes(folder_ + "\\~FLDVALS.TMP", "TABLE Master_Orders\r\nMemo=" + ends + "\r\nNote=" + names +
                                                   "\r\nLong=" + longer + "\r\nCut" + std::string(1, '\0') +
                                                   longer + "=late" +
                                                   "\r\nOrder_No=17\r\nENDREC\r\nHWINDOW 4242\r\n");
    // Window 1 would be accepted only if the tail of the Note line were taken for a window line;
    // 4242 is the file's real window, and 0 asks for no check.
    for (uintptr_t window : {uintptr_t{4242}, uintptr_t{1}, uintptr_t{0}}) {
        TReportContext context("T", "T");
        context.SetOutputName(path_, "X");
        EXPECT_EQ(context.ReadFieldValues("Master_Orders", reinterpret_cast<void*>(window)), window != 1)
            << window;
        if (window == 1)
            continue;
        EXPECT_EQ(context.GetValue("Memo"), ends);
        EXPECT_EQ(context.GetValue("Note"), names);
        EXPECT_EQ(context.GetValue("Long"), longer);
        EXPECT_STREQ(context.GetValue("Order_No"), "17");
        int values = 0;
        for (TNamedValue* v = context.Values; v; v = static_cast<TNamedValue*>(v->Next))
            ++values;
        // A fifth value would mean that the tail of some long line, or the "Cut" line, had been
        // stored as a pair.
        EXPECT_EQ(values, 4) << "Memo, Note, Long and Order_No";
    }
}

// Ties the reader to the form's writer through one golden file: when stock.tmp changes, the values
// expected here have to change with it.
TEST_F(ContextTest, TheEntityFormsFieldValuesFileReadsBack) {
    // The file as the entity form writes it (the forms' tests keep this copy and compare their output with it).
    WriteFileBytes(folder_ + "\\~FLDVALS.TMP",
                   ReadFileBytes(UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\forms\\tests\\golden\\fieldvalues\\stock.tmp"));
    TReportContext context("T", "T");
    context.SetOutputName(path_, "X");
    ASSERT_EQ(context.ReadFieldValues("Stock"), 1);
    EXPECT_STREQ(context.GetValue("Code"), "A1");
    EXPECT_STREQ(context.GetValue("Notes"), "first line");
    EXPECT_STREQ(context.GetValue("Qty"), "12");
    EXPECT_EQ(context.FindValue("Hidden_Copy"), nullptr);
    EXPECT_EQ(context.FindValue("*second line"), nullptr);
}

class SqlErrorLogTest : public ReportDbTest {};

// An entry is the time, the query, the return code and the error message. The fixed clock makes
// the time comparable, and the scripted boxes record each message for the checks.
TEST_P(SqlErrorLogTest, EachFailedStatementAddsAFourLineEntry) {
    ScriptedMessageBoxes boxes;
    FixedClock clock(2026, 12, 14, 9, 5, 7);
    std::unique_ptr<TSQLConnection> connection(new TSQLConnection(SqlEnvironment, 1, ""));
    TSQLStatement statement(connection.get());
    const char* first = "select * from no_such_table where name = 'O''Brien'";
    statement.ExecDirect(first);
    LogSqlError(nullptr, &statement, first);
    statement.ExecDirect("select nothing from");
    LogSqlError(nullptr, &statement, "select nothing from");
    // Without a statement there is no error to read, so the entry shows return code 0 and an empty
    // message, but a box is still shown and the password in the query text is masked.
    LogSqlError(nullptr, nullptr, "PWD=secret;");
    // Asserted rather than expected, because the lines below index the first box.
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "SQL Error");
    EXPECT_EQ(boxes.Shown()[0].Text.rfind("SQL Error: \"", 0), 0u);
    EXPECT_NE(boxes.Shown()[0].Text.find(std::string("For Query: \"") + first +
                                         "\"        Please send errorlog.log file to Norvane."),
              std::string::npos);
    std::string log = ReadFileBytes(InFolder("ERRORLOG.log"));
    // Stops at the opening quote of the error message, whose wording is left out of the
    // comparison.
    std::string entry = std::string("2026-12-14 09:05:07\r\nQUERY:'") + first + "'\r\nRETURN_CODE:'-1'\r\nERROR_MESSAGE:'";
    EXPECT_EQ(log.rfind(entry, 0), 0u) << log;
    EXPECT_NE(log.find("\r\nQUERY:'select nothing from'\r\nRETURN_CODE:'-1'\r\n"), std::string::npos);
    EXPECT_NE(log.find("QUERY:'PWD=***;'\r\nRETURN_CODE:'0'\r\nERROR_MESSAGE:''\r\n"), std::string::npos);
    EXPECT_EQ(log.find("secret"), std::string::npos);
}

// The TEST_P body runs only through this line, once for each database KorvelDatabases gives.
INSTANTIATE_TEST_SUITE_P(Db, SqlErrorLogTest, KorvelDatabases(), KorvelDatabaseName);
