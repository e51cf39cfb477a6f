/*
 * Gives report tests a database, an output folder and a way to compare what a report writes with
 * stored golden files. SetUp connects both the report library and a direct connection to the same
 * test database, and the tests then fill it through one or the other. RunByName runs one report
 * with scripted dialog answers and leaves its page, CSV text and shown dialogs in members for the
 * test to examine. CheckGoldenCases drives RunByName for a list of cases, and passes both sides
 * through the row-sorting functions when a case allows any order.
 */
#include "demo_report_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "demobuild.h"
#include "dispatch.h"
#include "library.h"
#include "rptutil.h"
#include "seam_recorders.h"
#include "sqlscript.h"

namespace {

std::string DemoScriptFolder() {
    return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\demo";
}

std::string GoldenPath(const char* area, const std::string& name) {
    return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\" + area + "\\tests\\golden\\" + name;
}

// Sorts each run of neighbouring pieces whose shapes are equal; a piece without a shape (an empty
// shape) ends a run and keeps its place.
std::string SortRuns(const std::vector<std::string>& pieces, const std::vector<std::string>& shapes) {
    // The two vectors run in parallel, one shape for each piece. With pieces b, a, x, c and shapes
    // A, A, empty, A the result is a, b, x, c: the last piece is not merged with the first two
    // because x lies between them.
    std::string out;
    for (size_t i = 0; i < pieces.size();) {
        size_t end = i + 1;
        // Two empty shapes would compare equal, so without this test neighbouring unshaped pieces
        // would be sorted as a run.
        if (!shapes[i].empty())
            while (end < pieces.size() && shapes[end] == shapes[i])
                ++end;
        std::vector<std::string> run(pieces.begin() + static_cast<long>(i),
                                     pieces.begin() + static_cast<long>(end));
        std::sort(run.begin(), run.end());
        for (const std::string& piece : run)
            out += piece;
        i = end;
    }
    return out;
}

} // namespace

std::string PageRowRunsSorted(const std::string& page) {
    std::string lower = page;
    // The lowered copy serves only to find the tags in any letter case. Lowering byte by byte
    // keeps the length, so offsets found in it are valid in the page, from which the pieces are
    // cut.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::string> pieces, shapes;
    size_t at = 0;
    while (at < page.size()) {
        size_t row = lower.find("<tr", at);
        if (row == std::string::npos) {
            pieces.push_back(page.substr(at));
            shapes.emplace_back();
            break;
        }
        // Text between two rows becomes a piece without a shape, so rows before and after it, such
        // as those of two tables, are never sorted together.
        if (row > at) {
            pieces.push_back(page.substr(at, row - at));
            shapes.emplace_back();
        }
        size_t end = lower.find("</tr>", row);
        // The 5 is the length of the closing row tag. A row that is never closed takes the rest of
        // the page.
        end = end == std::string::npos ? page.size() : end + 5;
        // The line break travels with its row. Left outside, it would become an unshaped piece and
        // end the run after each row.
        if (end < page.size() && page[end] == '\n')
            ++end;
        std::string piece = page.substr(row, end - row), shape;
        bool inTag = false;
        // Only characters from an opening to a closing angle bracket enter the shape. Rows holding
        // 5 and 12 in identically marked cells share a shape, while a different attribute or tag
        // case gives another.
        for (char c : piece) {
            if (c == '<')
                inTag = true;
            if (inTag)
                shape += c;
            if (c == '>')
                inTag = false;
        }
        pieces.push_back(piece);
        shapes.push_back(shape);
        at = end;
    }
    return SortRuns(pieces, shapes);
}

std::string CsvRowRunsSorted(const std::string& csv) {
    std::vector<std::string> pieces, shapes;
    size_t at = 0;
    while (at < csv.size()) {
        size_t end = csv.find('\n', at);
        end = end == std::string::npos ? csv.size() : end + 1;
        std::string line = csv.substr(at, end - at);
        // The count starts at one because a line has one field more than it has separators. The
        // line "1,234","abc" has one comma outside quotes, so two fields, and its first character
        // after the quote is a digit: its shape is 2n.
        int fields = 1;
        bool quoted = false;
        for (char c : line) {
            // A doubled quote inside a field flips the state twice and so leaves it unchanged.
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                ++fields;
        }
        size_t first = line[0] == '"' ? 1 : 0;
        // The size test comes first so that a line holding a single quote is not read past its
        // end. A leading space counts as a number, like a digit or a minus sign; an opening
        // parenthesis counts as text.
        char kind = first >= line.size() || line[first] == '"' || line[first] == ',' || line[first] == '\r'
                        ? 'e'
                    : std::isdigit(static_cast<unsigned char>(line[first])) || line[first] == '-' ||
                            line[first] == ' '
                        ? 'n'
                        : 't';
        pieces.push_back(line);
        shapes.push_back(std::to_string(fields) + kind);
        at = end;
    }
    return SortRuns(pieces, shapes);
}

namespace {

// The quoted cells of one CSV line.
std::vector<std::string> CsvCells(const std::string& line) {
    // Commas inside quotes stay in the cell, and quotes and carriage returns are dropped. The line
    // "1,234",,"x" gives three cells: 1,234, an empty one and x.
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted) {
            cells.push_back(cell);
            cell.clear();
        } else if (c != '\r')
            cell += c;
    }
    cells.push_back(cell);
    return cells;
}

} // namespace

double PrintedNumber(std::string text) {
    // Separators go first, so that the parentheses are at the ends when they are tested:
    // "(1,234.50)" with its quotes becomes (1234.50), then 1234.50, and is returned as -1234.5.
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == ',' || c == '"' || c == ' '; }),
        text.end());
    // The size test also keeps front and back from being called on an empty string.
    bool negative = text.size() > 1 && text.front() == '(' && text.back() == ')';
    if (negative)
        text = text.substr(1, text.size() - 2);
    double value = text.empty() ? 0 : std::atof(text.c_str());
    return negative ? -value : value;
}

std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    size_t from = 0;
    while (from < csv.size()) {
        size_t end = csv.find('\n', from);
        // Lines are cut at every newline before quotes are looked at, so a cell cannot span two
        // lines.
        std::string line = csv.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (!line.empty() && line != "\r")
            rows.push_back(CsvCells(line));
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    return rows;
}

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character after each match, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

void DemoReportTest::SetUp() {
    DatabaseTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // tested here before the connection is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(report::ConnectLibrary(Db().ConnectionString().c_str(), ""));
    ASSERT_TRUE(direct_.Connect(Db().ConnectionString())) << direct_.LastError();
    folder_ = MakeTestDir("reports");
    UseReportFolder(folder_);
    EnsureReportClasses();
}

void DemoReportTest::TearDown() {
    UseReportFolder("");
    // Deleting a null pointer does nothing, so this also holds when SetUp stopped early. The
    // global is cleared so that no later code meets the deleted object.
    delete SqlEnvironment;
    SqlEnvironment = nullptr;
    DatabaseTest::TearDown();
}

void DemoReportTest::BuildDemo() {
    TDemoBuild build;
    build.scriptFolder = DemoScriptFolder();
    build.logFolder = MakeTestDir("demo-logs");
    build.options.scale = 1;
    // The plant's history ends on the day the golden pages' clock shows.
    build.options.lastDate = "2026-12-14";
    // A failed assertion returns from this method only; a caller that must not go on wraps the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(BuildDemoDatabase(&build)) << build.error;
}

void DemoReportTest::CreateDemoTables() {
    std::string logs = MakeTestDir("demo-logs");
    for (const char* script : {"korvel", "utables"}) {
        std::string sql = DemoScriptFolder() + "\\" + script + ".sql";
        std::string log = logs + "\\" + script + ".log";
        ASSERT_EQ(RunSqlScriptWith(nullptr, sql.c_str(), log.c_str()), 0) << sql << ", see " << log;
    }
}

void DemoReportTest::AddDemoCompany() {
    for (const auto& row : DemoCompanyRows()) {
        std::string columns, values;
        // Both lists grow in the same loop, so each value stands at the position of its column.
        for (const auto& [column, value] : row) {
            columns += (columns.empty() ? "" : ", ") + column;
            values += (values.empty() ? "'" : ", '") + value + "'";
        }
        ASSERT_TRUE(direct_.Exec("INSERT INTO Company (" + columns + ") VALUES (" + values + ")"))
            << direct_.LastError();
    }
}

std::vector<std::vector<std::string>> DemoReportTest::Rows(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    // This is an EXPECT because the ASSERT macros cannot be used in a function that returns a
    // value. After a failed query the test goes on.
    EXPECT_TRUE(direct_.Query(sql, &rows)) << direct_.LastError() << "\n" << sql;
    return rows;
}

void DemoTablesTest::SetUp() {
    DemoReportTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    // Prepare may rely on the tables: a failure while creating them returns before it is called.
    ASSERT_NO_FATAL_FAILURE(CreateDemoTables());
    Prepare();
}

void DemoReportTest::ExecAll(std::span<const char* const> statements) {
    for (const char* sql : statements)
        ASSERT_TRUE(direct_.Exec(sql)) << direct_.LastError() << "\n" << sql;
}

void DemoReportTest::WriteFieldValues(const std::string& table, const std::vector<std::string>& lines) {
    std::string text = "TABLE " + table + "\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    WriteFileBytes(InFolder("~FLDVALS.TMP"), text + "ENDREC\r\n");
}

std::vector<std::string> DemoReportTest::Lines(const std::string& sql) {
    std::vector<std::string> lines;
    for (const auto& row : Rows(sql)) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i)
            line += (i ? "|" : "") + row[i];
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> FieldTexts(const ScriptedDialogs::TShown& shown) {
    std::vector<std::string> texts;
    for (const auto& field : shown.Fields)
        texts.push_back(field.Text ? field.Text : "");
    return texts;
}

void DemoReportTest::RunByName(const char* key, const char* outputCode, std::vector<TDialogScript> answers) {
    const report::TReportKey* row = report::FindReport(report::ReportTable(), key);
    // An unknown key returns before anything runs, leaving the results of the previous run in the
    // members.
    ASSERT_NE(row, nullptr) << key;
    {
        ScriptedDialogs dialogs(std::move(answers));
        dialogs.InspectEachShown(inspectDialogs_);
        report::ForgetReportOptions();
        report::RunReportRow(*row, nullptr);
        // The shown dialogs are taken while the script object still exists; it ends with this
        // block.
        shown_ = dialogs.Shown();
    }
    html_ = ReadFileBytes(InFolder(std::string(outputCode) + ".htm"));
    csv_ = ReadFileBytes(InFolder(std::string(outputCode) + ".csv"));
}

void DemoReportTest::CheckGoldenCases(const char* area, const std::vector<TDemoGoldenCase>& cases) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    const bool update = !EnvValue("KORVEL_UPDATE_GOLDEN").empty();
    for (const TDemoGoldenCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The recorders live through all cases and their lists keep growing, so each case is
        // judged by the increase. If one box was shown earlier, a case with a warning must bring
        // the count to exactly 2.
        size_t boxesBefore = boxes.Shown().size(), openedBefore = opened.Opened().size();
        RunByName(c.Key, c.OutputCode, c.Answers);
        if (c.Warning) {
            ASSERT_EQ(boxes.Shown().size(), boxesBefore + 1);
            EXPECT_EQ(boxes.LastText(), c.Warning);
        } else {
            EXPECT_EQ(boxes.Shown().size(), boxesBefore) << boxes.LastText();
        }
        std::string htm = GoldenPath(area, std::string(c.Name) + ".htm");
        std::string csv = GoldenPath(area, std::string(c.Name) + ".csv");
        // Only the SQLite run writes, so runs on other databases are still compared with the
        // stored files. The comparison below then reads back what was just written.
        if (update && GetParam() == TestDbKind::Sqlite) {
            WriteFileBytes(htm, html_);
            WriteFileBytes(csv, csv_);
        }
        // The golden file keeps the row order of the run that wrote it, so both sides have to be
        // sorted.
        if (c.RowsInAnyOrder) {
            EXPECT_EQ(PageRowRunsSorted(html_), PageRowRunsSorted(ReadFileBytes(htm)));
            EXPECT_EQ(CsvRowRunsSorted(csv_), CsvRowRunsSorted(ReadFileBytes(csv)));
        } else {
            EXPECT_EQ(html_, ReadFileBytes(htm));
            EXPECT_EQ(csv_, ReadFileBytes(csv));
        }
        ASSERT_EQ(opened.Opened().size(), openedBefore + 1);
        EXPECT_EQ(opened.Opened().back(), InFolder(std::string(c.OutputCode) + ".htm"));
    }
}
