// The standard report run, end to end on both databases, through a fixture report of the tests' own: its
// golden pages on the demo plant (and the check that every standard report of the table has golden pages
// of its area), then the run's variants and failures on a small table of awkward rows.
//
// The frame's golden files live in reportlib/tests/golden/<case>.htm and .csv.  After a deliberate change,
// run the test with KORVEL_UPDATE_GOLDEN=1 to rewrite them, and review the difference before committing.
#include <gtest/gtest.h>
#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "chromium.h"
#include "demo_report_fixture.h"
#include "dispatch.h"
#include "report_fixture.h"
#include "rptutil.h"
#include "seam_recorders.h"
#include "sqlfault.h"
#include "sqlstatement.h"
#include "library.h"
#include "pagefiles.h"
#include "standardrun.h"

using namespace report;

namespace {

// --- The fixture report: finished stock by family, a report of the usual shape -------------------------

const TParamField FixtureFields[] = {
    {FieldStatic, 10, 10, 120, 10, "Family Name (leave blank for all):", "", ""},
    {FieldEdit, 130, 8, 100, 12, "", "Family", ""},
    {FieldGroup, 10, 30, 230, 40, "With Optional Date Range", "", ""},
    {FieldDate, 20, 45, 65, 12, "", "DateFrom", ""},
    {FieldDate, 120, 45, 65, 12, "", "DateTo", ""},
    {FieldCheck, 10, 80, 120, 10, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 60, 100, 50, 14, "&View", "View", ""},
    {FieldCancelButton, 130, 100, 50, 14, "&Cancel", "Cancel", ""},
};
const char* const FixtureHeadings[] = {"Family Name", "Product Size", "Quantity", "Made"};

void FixtureHead(TReportRun& run, TTextBuffer (&cells)[3]) {
    AppendSummary(cells[0], "<b>Family:</b><br>", run.Text("Family"));
    AppendDateRange(cells[1], run.Text("DateFrom"), run.Text("DateTo"));
}

void FixtureQuery(TReportRun& run, TTextBuffer& sql) {
    sql = "select Family_Name, Product_Size, Quantity, Made from Fixture_Stock where 1 = 1";
    AppendCondition(sql, "Family_Name", "=", run.Text("Family"));
    if (*run.Text("DateFrom") && *run.Text("DateTo")) {
        AppendCondition(sql, "Made", ">=", run.Text("DateFrom"));
        AppendCondition(sql, "Made", "<=", run.Text("DateTo"));
    }
    sql += " order by Family_Name, Product_Size";
}

int FixtureRow(TReportRun& run, TSQLStatement& statement) {
    TReportContext& page = run.Context;
    page.WriteFirstCell(run.Column(statement, "Family_Name"));
    page.WriteNextCell(run.Column(statement, "Product_Size"), "center");
    page.WriteNextCell(FormatNumber(run.Number(statement, "Quantity"), "2"), "right");
    page.WriteNextCell(IsoToDisplayDate(run.Column(statement, "Made")), "center");
    return 0;
}

const TReportDescription FixtureReport = {
    "FixtureStockReport", "FIXSTOCK", "Fixture Stock Report", "1.00 14/12/2026", 'D',
    RunSampleOption | RunDateRangeCheck, 250, 125, FixtureFields, FixtureHeadings, "Processing...",
    FixtureHead, FixtureQuery, FixtureRow};

// The rows of the fixture table; the awkward texts are the point.
const char* const FixtureRows[] = {
    "('Layer Mash', '25kg', 1234.5, '2026-11-02')",
    "('O''Brien & Sons <Feeds>', '1t', 0, '2026-11-03')",
    "('Smith, \"Grower\" Pellets', '40kg', -12.25, '2026-12-01')",
    "('Calf Starter', '20kg', 1000000, '2026-12-14')",
};

void MakeFixtureTable(TestOdbc& db, int extraRows = 0) {
    ASSERT_TRUE(db.Exec("CREATE TABLE Fixture_Stock (Family_Name VARCHAR(60), Product_Size VARCHAR(20), "
                        "Quantity DECIMAL(12,2), Made DATE)"))
        << db.LastError();
    for (const char* row : FixtureRows)
        ASSERT_TRUE(db.Exec(std::string("INSERT INTO Fixture_Stock VALUES ") + row)) << db.LastError();
    for (int i = 0; i < extraRows; ++i) {
        char row[160];
        snprintf(row, sizeof row, "INSERT INTO Fixture_Stock VALUES ('Bulk %03d', '1t', %d, '2026-10-01')", i, i);
        ASSERT_TRUE(db.Exec(row)) << db.LastError();
    }
}

// --- The frame's golden pages: the fixture report's query on the demo plant's production runs ------------

void DemoQuery(TReportRun& run, TTextBuffer& sql) {
    sql = "select Family_Name, Product_Size, Qty_Produced as Quantity, Prod_Date as Made from Master_Product_Runs "
          "where 1 = 1";
    AppendCondition(sql, "Family_Name", "=", run.Text("Family"));
    if (*run.Text("DateFrom") && *run.Text("DateTo")) {
        AppendCondition(sql, "Prod_Date", ">=", run.Text("DateFrom"));
        AppendCondition(sql, "Prod_Date", "<=", run.Text("DateTo"));
    }
    sql += " order by Family_Name, Product_Size, Prod_Date, Prod_Run_No";
}

const TReportDescription DemoFixtureReport = {
    "FixtureStockReport", "FIXSTOCK", "Fixture Stock Report", "1.00 14/12/2026", 'D',
    RunSampleOption | RunDateRangeCheck, 250, 125, FixtureFields, FixtureHeadings, "Processing...",
    FixtureHead, DemoQuery, FixtureRow};

struct TGoldenCase {
    const char* Name;  // golden file name
    std::vector<TDialogScript> Answers;
};

std::vector<TGoldenCase> GoldenCases() {
    return {
        {"fixture_all", {TDialogScript{}}},
        {"fixture_family", {TDialogScript{{{"Family", "O'Brien & Sons <Feeds>"}}}}},
        {"fixture_dates", {TDialogScript{{{"DateFrom", "2024-03-01"}, {"DateTo", "2024-03-31"}}}}},
        {"fixture_sample", {TDialogScript{{{"Sample", "1"}}}}},
    };
}

std::string GoldenPath(const std::string& name) {
    return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reportlib\\tests\\golden\\" + name;
}

class StandardRunTest : public ReportDbTest {
protected:
    void SetUp() override {
        ReportDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        EnsureReportClasses();
        AddCompany({{"NAME", "Norvane Feeds"}, {"ADDRESS", "1 Mill Road, Tarrow"}, {"PHONE", "03 5555 0101"}});
        SetOptions("Yes", "Yes", "No");
    }
    // Runs the report and gives the page and the CSV file.
    void Run(const TReportDescription& report, std::vector<TDialogScript> answers) {
        ScriptedDialogs dialogs(std::move(answers));
        RunStandardReport(report, nullptr);
        shown_ = dialogs.Shown();
        html_ = ReadFileBytes(InFolder(std::string(report.OutputCode) + ".htm"));
        csv_ = ReadFileBytes(InFolder(std::string(report.OutputCode) + ".csv"));
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    std::vector<ScriptedDialogs::TShown> shown_;
    std::string html_, csv_;
};

TEST_P(StandardRunTest, ThePageRendersInABrowser) {
    MakeFixtureTable(direct_);
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    Run(FixtureReport, {TDialogScript{}});
    std::string png = ScreenshotPath(std::string("report-fixture-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(RenderPageToPng(InFolder("FIXSTOCK.htm"), png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
}

// The page links to the plant's picture and the calculator beside it: a run puts the library's own copies
// there when they are missing and keeps a picture the plant put there itself.
TEST_P(StandardRunTest, ThePictureAndCalculatorThePageLinksAreBesideIt) {
    MakeFixtureTable(direct_);
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    DeleteFileA(InFolder("sitad.jpg").c_str());
    DeleteFileA(InFolder("calculator.htm").c_str());
    Run(FixtureReport, {TDialogScript{}});
    ASSERT_NE(html_.find("src='sitad.jpg'"), std::string::npos);
    ASSERT_NE(html_.find("window.open('calculator.htm'"), std::string::npos);
    std::string picture = ReadFileBytes(InFolder("sitad.jpg"));
    ASSERT_EQ(picture.size(), SITAD_JPG_SIZE);
    EXPECT_EQ(picture.substr(0, 3), "\xFF\xD8\xFF"); // a JPEG, as its name says
    std::string calculator = ReadFileBytes(InFolder("calculator.htm"));
    EXPECT_EQ(calculator, std::string(reinterpret_cast<const char*>(CALCULATOR_HTM), CALCULATOR_HTM_SIZE));
    // Nothing it needs comes from the network.
    EXPECT_EQ(calculator.find("http"), std::string::npos);

    std::string png = ScreenshotPath(std::string("report-heading-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(RenderPageToPng(InFolder("FIXSTOCK.htm"), png, &why)) << why;

    WriteFileBytes(InFolder("sitad.jpg"), "the plant's own picture");
    Run(FixtureReport, {TDialogScript{}});
    EXPECT_EQ(ReadFileBytes(InFolder("sitad.jpg")), "the plant's own picture");
}

// The calculator works in a browser without a network: keys pressed in a copy of it give the sums a desk
// calculator gives, and it fits the popup window the heading opens (350 x 200).
TEST(PageCalculator, WorksOfflineInABrowser) {
    struct TSum {
        const char* Keys;
        const char* Shown;
    } sums[] = {
        {"12+3=", "15"},     {"7*6-2=", "40"},   {"1/3=", "0.333333333333"},
        {"0.1+0.2=", "0.3"}, {"200+10%", "220"}, {"9/0=", "Error"},
        {"5N*2=", "-10"},    {"123BB4=", "14"},  {"8C2+2=", "4"},
    };
    std::string folder = MakeTestDir("calculator");
    std::string page(reinterpret_cast<const char*>(CALCULATOR_HTM), CALCULATOR_HTM_SIZE);
    std::string script = "<script>var results = [];\n";
    for (const TSum& sum : sums)
        script +=
            "press('C'); '" + std::string(sum.Keys) +
            "'.split('').forEach(press); results.push(document.getElementById('display').textContent);\n";
    script += "document.getElementById('display').setAttribute('data-results', results.join('|'));\n"
              "press('C'); '1234.5*2'.split('').forEach(press);</script>\n</body>";
    std::string test = page;
    test.replace(test.rfind("</body>"), 7, script);
    std::string testPage = folder + "\\calculator-test.htm";
    WriteFileBytes(testPage, test);
    std::string dom, why;
    ASSERT_TRUE(DumpPageDom(testPage, &dom, &why)) << why;
    std::string expected;
    for (const TSum& sum : sums)
        expected += std::string(expected.empty() ? "" : "|") + sum.Shown;
    EXPECT_NE(dom.find("data-results=\"" + expected + "\""), std::string::npos) << dom;

    std::string png = ScreenshotPath("report-calculator.png");
    ASSERT_TRUE(RenderPageToPng(testPage, png, 350, 200, &why)) << why;
}

// --- Variants and failures ---------------------------------------------------------------------------------

TEST_P(StandardRunTest, APageTheShellCannotOpenIsNamedInABox) {
    MakeFixtureTable(direct_);
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened(false);
    Run(FixtureReport, {TDialogScript{}});
    ASSERT_EQ(opened.Opened().size(), 1u);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "Open");
    EXPECT_NE(boxes.Shown()[0].Text.find(opened.Opened()[0]), std::string::npos) << boxes.Shown()[0].Text;
    EXPECT_NE(opened.Opened()[0].find("FIXSTOCK.htm"), std::string::npos);
    // The page is written whole all the same.
    EXPECT_NE(html_.find("</html>"), std::string::npos);
}

// The window that ran the report has the activation and its focus back once the run has ended and the page
// has gone to the shell: the window a clerk returns to when the page is closed.
TEST_P(StandardRunTest, TheWindowThatRanTheReportIsActiveWhenTheRunEnds) {
    MakeFixtureTable(direct_);
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    // Another window of the program, opened before the owner: the system's next choice.
    HWND other = CreateWindowExA(0, "STATIC", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // A dialog, as the program's forms are: it keeps the control that had the focus while it is inactive.
    HWND owner = CreateWindowExA(0, "#32770", "Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300,
                                 other, nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND field = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 100, 20, owner,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    SetActiveWindow(owner);
    SetFocus(field);
    ASSERT_EQ(GetFocus(), field);
    {
        ScriptedDialogs dialogs({TDialogScript{}});
        RunStandardReport(FixtureReport, owner);
    }
    ASSERT_EQ(opened.Opened().size(), 1u);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), field);
    DestroyWindow(owner);
    DestroyWindow(other);
}

TEST_P(StandardRunTest, DialogGetsTitleStatusAndFieldsAndCancelLeavesEmptyFiles) {
    MakeFixtureTable(direct_);
    ShellOpenRecorder opened;
    TDialogScript cancel;
    cancel.Press = "Cancel";
    Run(FixtureReport, {cancel});
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Caption, "Fixture Stock Report");
    EXPECT_EQ(shown_[0].Status, "Version No : 1.00 14/12/2026");
    EXPECT_EQ(shown_[0].Fields.size(), std::size(FixtureFields));
    EXPECT_TRUE(FileExists(InFolder("FIXSTOCK.htm")));
    EXPECT_EQ(html_, "");
    EXPECT_EQ(csv_, "");
    EXPECT_TRUE(opened.Opened().empty());
}

TEST_P(StandardRunTest, OneSidedDateRangeAsksAgainAndQuotesReachTheStatementDoubled) {
    MakeFixtureTable(direct_);
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    Run(FixtureReport, {TDialogScript{{{"DateFrom", "2026-11-01"}}},
                        TDialogScript{{{"DateFrom", ""}, {"Family", "O'Brien' --"}}}});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Only 1 field in the Date Range is selected. Please select both fields");
    EXPECT_EQ(shown_[0].Runs, 2);
    // The quote cannot end the literal: the statement runs and finds no such family.
    EXPECT_EQ(Count(html_, "<tr>"), 0);
    EXPECT_NE(html_.find("<b>Family:</b><br>O&#39;Brien&#39; --"), std::string::npos);
    EXPECT_EQ(opened.Opened().size(), 1u);
}

// PostgreSQL, for a role whose sessions start with standard_conforming_strings off: the library's
// connections set it on, so a backslash before a quote in a dialog's value stays in the one literal, the
// rest of the value runs nothing, and the value is found as it stands.
TEST_P(StandardRunTest, ABackslashStaysInTheLiteralForARoleWithoutStandardStrings) {
    if (GetParam() != TestDbKind::Postgres)
        GTEST_SKIP() << "a PostgreSQL setting";
    StringsOffRole role(Db());
    ASSERT_TRUE(role.Ready()) << role.Error();
    MakeFixtureTable(direct_);
    ASSERT_TRUE(direct_.Exec("CREATE TABLE canary (x INTEGER)")) << direct_.LastError();
    ASSERT_TRUE(direct_.Exec("INSERT INTO Fixture_Stock VALUES ('\\''; DROP TABLE canary; --', '7kg', 7, "
                             "'2026-12-01')"))
        << direct_.LastError();
    ASSERT_TRUE(report::ConnectLibrary(role.ConnectionString().c_str(), ""));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    Run(FixtureReport, {TDialogScript{{{"Family", "\\'; DROP TABLE canary; --"}}}});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_EQ(Count(html_, "<tr>"), 1) << html_;
    EXPECT_NE(csv_.find("7kg"), std::string::npos) << csv_;
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM canary"), "0") << direct_.LastError();
}

TEST_P(StandardRunTest, LongResultsBreakPagesAfterRows37And73) {
    ASSERT_NO_FATAL_FAILURE(MakeFixtureTable(direct_, 76));  // 80 rows
    ShellOpenRecorder opened;
    Run(FixtureReport, {TDialogScript{}});
    EXPECT_EQ(Count(html_, "<tr>\r\n"), 80);
    ASSERT_EQ(Count(html_, "page-break-after"), 2);
    // The breaks follow the 37th and the 73rd data row; the heading comes again after each.
    std::string beforeFirst = html_.substr(0, html_.find("page-break-after"));
    EXPECT_EQ(Count(beforeFirst, "<tr>\r\n"), 37);
    std::string beforeSecond = html_.substr(0, html_.rfind("page-break-after"));
    EXPECT_EQ(Count(beforeSecond, "<tr>\r\n"), 73);
    EXPECT_EQ(Count(csv_, "\"Family Name\",\"Product Size\",\"Quantity\",\"Made\"\r\n"), 3);
    EXPECT_EQ(Count(csv_, "\r\n"), 83);
}

TEST_P(StandardRunTest, FailedQueryIsLoggedAndThePageStillOpens) {
    // No Fixture_Stock table: the statement fails.
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    Run(FixtureReport, {TDialogScript{}});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "SQL Error");
    std::string log = ReadFileBytes(InFolder("ERRORLOG.log"));
    EXPECT_NE(log.find("QUERY:'select Family_Name, Product_Size, Quantity, Made from Fixture_Stock"), std::string::npos);
    EXPECT_EQ(Count(html_, "<tr>"), 0);
    EXPECT_EQ(html_.substr(html_.size() - 28), "</table>\r\n</body>\r\n</html>\r\n");
    EXPECT_EQ(opened.Opened().size(), 1u);
}

// Rows of a run whose database fails part-way: after the 10th row the next call to the driver fails.
int rowsBeforeFault = 0;
int FaultingRow(TReportRun& run, TSQLStatement& statement) {
    FixtureRow(run, statement);
    if (++rowsBeforeFault == 10)
        SqlFaultArm(1, "08S01");
    return 0;
}

// A run the database lets down part-way says so as a failed query does; the page still closes and opens
// with the rows written so far.
TEST_P(StandardRunTest, ARunTheDatabaseFailsPartWayTellsOfItAndStillClosesThePage) {
    ASSERT_NO_FATAL_FAILURE(MakeFixtureTable(direct_, 20));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    TReportDescription faulting = FixtureReport;
    faulting.Row = FaultingRow;
    rowsBeforeFault = 0;
    Run(faulting, {TDialogScript{}});
    SqlFaultDisarm();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "SQL Error");
    EXPECT_NE(ReadFileBytes(InFolder("ERRORLOG.log")).find("Injected fault"), std::string::npos);
    EXPECT_LT(Count(html_, "<tr>\r\n"), 24);
    EXPECT_GE(Count(html_, "<tr>\r\n"), 10);
    EXPECT_EQ(html_.substr(html_.size() - 28), "</table>\r\n</body>\r\n</html>\r\n");
    EXPECT_EQ(opened.Opened().size(), 1u);
}

TEST_P(StandardRunTest, UnwritableFolderShowsThePageMessageAndRunsNoFurther) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    UseReportFolder(Folder() + "\\missing\\deeper");
    ScriptedDialogs dialogs;
    RunStandardReport(FixtureReport, nullptr);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Could not open the output file " + Folder() + "\\missing\\deeper\\FIXSTOCK.htm.");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Report: File creation error");
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_TRUE(opened.Opened().empty());
}

// Rows of the watched variant: the progress window is closed by "the user" once 10 rows are written.
int rowsWritten = 0;
int ClosingRow(TReportRun& run, TSQLStatement& statement) {
    FixtureRow(run, statement);
    if (++rowsWritten == 10)
        SendMessageA(static_cast<HWND>(run.Context.OutputWindow), WM_CLOSE, 0, 0);
    return 0;
}

TEST_P(StandardRunTest, ClosingTheProgressWindowEndsTheRowsAndFinishesThePage) {
    ASSERT_NO_FATAL_FAILURE(MakeFixtureTable(direct_, 20));
    ShellOpenRecorder opened;
    TReportDescription watched = FixtureReport;
    watched.Variants |= RunWatchProgress;
    watched.Row = ClosingRow;
    rowsWritten = 0;
    Run(watched, {TDialogScript{}});
    EXPECT_EQ(Count(html_, "<tr>\r\n"), 10);
    EXPECT_EQ(html_.substr(html_.size() - 28), "</table>\r\n</body>\r\n</html>\r\n");
    EXPECT_EQ(opened.Opened().size(), 1u);
}

// A second run of the same report inside the first one's row loop, as a user may start it while the
// first pumps messages: neither may truncate or interleave the other's files.
int nestedRuns = 0;
int NestingRow(TReportRun& run, TSQLStatement& statement) {
    FixtureRow(run, statement);
    if (nestedRuns++ == 0)
        RunStandardReport(run.Report, nullptr);
    return 0;
}

TEST_P(StandardRunTest, SameReportRunningTwiceKeepsBothPagesWhole) {
    MakeFixtureTable(direct_);
    ShellOpenRecorder opened;
    TReportDescription nesting = FixtureReport;
    nesting.Row = NestingRow;
    nestedRuns = 0;
    Run(nesting, {TDialogScript{}});
    ASSERT_EQ(opened.Opened().size(), 2u);
    EXPECT_EQ(opened.Opened()[0], InFolder("FIXSTOCK_2.htm"));  // the inner run finishes first
    EXPECT_EQ(opened.Opened()[1], InFolder("FIXSTOCK.htm"));
    for (const char* name : {"FIXSTOCK", "FIXSTOCK_2"}) {
        std::string page = ReadFileBytes(InFolder(std::string(name) + ".htm"));
        SCOPED_TRACE(name);
        EXPECT_EQ(Count(page, "<html>"), 1);
        EXPECT_EQ(Count(page, "<tr>\r\n"), 4);
        EXPECT_EQ(page.substr(page.size() - 28), "</table>\r\n</body>\r\n</html>\r\n");
        EXPECT_NE(page.find(std::string("HREF='") + name + ".csv'"), std::string::npos);
        EXPECT_EQ(Count(ReadFileBytes(InFolder(std::string(name) + ".csv")), "\r\n"), 5);
    }
}

// A run writes its page and CSV file anew over the last run's, which may be longer, and also while another
// program holds the last page open (a browser may): the new page is whole and stays when that program lets
// go of the old one.
TEST_P(StandardRunTest, ARunReplacesTheLastPagesAlsoWhileAnotherProgramHoldsOne) {
    MakeFixtureTable(direct_);
    ShellOpenRecorder opened;
    const std::string stale(200000, 'x');
    for (const char* name : {"FIXSTOCK.htm", "FIXSTOCK.csv"}) {
        FILE* file = fopen(InFolder(name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fwrite(stale.data(), 1, stale.size(), file);
        fclose(file);
    }
    Run(FixtureReport, {TDialogScript{}});
    EXPECT_EQ(html_.find('x' + std::string(20, 'x')), std::string::npos);
    EXPECT_EQ(html_.substr(html_.size() - 28), "</table>\r\n</body>\r\n</html>\r\n");
    EXPECT_EQ(Count(csv_, "\r\n"), 5);
    const std::string first = html_;
    for (DWORD share :
         {FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE}) {
        SCOPED_TRACE(share);
        HANDLE held = CreateFileA(InFolder("FIXSTOCK.htm").c_str(), GENERIC_READ, share, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        Run(FixtureReport, {TDialogScript{}});
        CloseHandle(held);
        EXPECT_EQ(ReadFileBytes(InFolder("FIXSTOCK.htm")).size(), first.size());
        EXPECT_EQ(Count(ReadFileBytes(InFolder("FIXSTOCK.htm")), "<tr>\r\n"), 4);
    }
}

TEST_P(StandardRunTest, SampleNeedsNoDatabase) {
    ScriptedMessageBoxes boxes;  // no table: a query would fail with a box
    ShellOpenRecorder opened;
    Run(FixtureReport, {TDialogScript{{{"Sample", "1"}}}});
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_NE(html_.find("<b>SAMPLE REPORT COLUMNS</b>"), std::string::npos);
    EXPECT_EQ(html_.find("</table>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Db, StandardRunTest, KorvelDatabases(), KorvelDatabaseName);

// --- Golden pages --------------------------------------------------------------------------------------------

class GoldenReportTest : public DemoReportTest {};

// Each report area keeps the golden pages of its reports beside its own tests, named after the output
// code: reports/<area>/tests/golden/<output code>_<case>.htm.
bool HasAreaGoldenPage(const TReportDescription& report) {
    std::string pattern = UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\*";
    WIN32_FIND_DATAA area;
    HANDLE areas = FindFirstFileA(pattern.c_str(), &area);
    if (areas == INVALID_HANDLE_VALUE)
        return false;
    bool found = false;
    do {
        if (!(area.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || area.cFileName[0] == '.')
            continue;
        std::string pages = UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\" + area.cFileName +
                            "\\tests\\golden\\" + report.OutputCode + "_*.htm";
        WIN32_FIND_DATAA page;
        HANDLE first = FindFirstFileA(pages.c_str(), &page);
        if (first != INVALID_HANDLE_VALUE) {
            found = true;
            FindClose(first);
        }
    } while (!found && FindNextFileA(areas, &area));
    FindClose(areas);
    return found;
}

TEST_P(GoldenReportTest, EveryStandardReportMatchesItsReviewedPages) {
    // A standard report of the library's table without a golden case is a report nobody has looked at.
    for (const TReportKey& row : ReportTable()) {
        if (!row.Standard)
            continue;
        bool covered = HasAreaGoldenPage(*row.Standard);
        EXPECT_TRUE(covered) << row.Key << " has no golden case";
    }
    ASSERT_NO_FATAL_FAILURE(BuildDemo());
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    const bool update = !EnvValue("KORVEL_UPDATE_GOLDEN").empty();
    for (const TGoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.Name);
        {
            ScriptedDialogs dialogs(c.Answers);
            RunStandardReport(DemoFixtureReport, nullptr);
        }
        html_ = ReadFileBytes(InFolder("FIXSTOCK.htm"));
        csv_ = ReadFileBytes(InFolder("FIXSTOCK.csv"));
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
        std::string htm = GoldenPath(std::string(c.Name) + ".htm"), csv = GoldenPath(std::string(c.Name) + ".csv");
        if (update && GetParam() == TestDbKind::Sqlite) {
            WriteFileBytes(htm, html_);
            WriteFileBytes(csv, csv_);
        }
        EXPECT_EQ(html_, ReadFileBytes(htm));
        EXPECT_EQ(csv_, ReadFileBytes(csv));
        ASSERT_FALSE(opened.Opened().empty());
        EXPECT_EQ(opened.Opened().back(), InFolder("FIXSTOCK.htm"));
    }
}

INSTANTIATE_TEST_SUITE_P(Db, GoldenReportTest, KorvelDatabases(), KorvelDatabaseName);

}  // namespace
