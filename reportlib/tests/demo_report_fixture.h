// Report tests on the demo plant: the plant's database built on a database of the test run (its own
// Company and report_options rows included), the report library connected to it, report pages in a
// folder of the test's own, and golden pages kept beside each report area's tests.
//
// Golden files live in reports/<area>/tests/golden/<case>.htm and .csv, the case named after the report's
// output code ("MPSTOCK_all").  After a deliberate change, run the tests with KORVEL_UPDATE_GOLDEN=1 to
// rewrite them (from the SQLite run), and review the difference before committing.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "report_fixture.h"

// One golden case: a report run by its name with scripted dialog answers.
struct TDemoGoldenCase {
    const char* Name;       // golden file name without extension; begins with the output code and "_"
    const char* Key;        // the name RunReport is called with
    const char* OutputCode; // the page's file name without ".htm"
    std::vector<TDialogScript> Answers;
    const char* Warning = nullptr; // the text of the one message box the answers lead to, if any
    // The report lists some rows in the order the database returns them (its query has no ORDER BY):
    // each run of neighbouring rows of one shape is compared as a set of rows (RowRunsInOrder).
    bool RowsInAnyOrder = false;
};

class DemoReportTest : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the demo plant at scale 1 into the test database; a failure stops the test.
    void BuildDemo();
    // Creates the plant's tables from its scripts without the generated data (a fixture of the test's
    // own rows then fills what it needs); a failure stops the test.
    void CreateDemoTables();
    // The plant's own Company rows (DemoCompanyRows), for a test that made only the tables: its pages then
    // carry the plant's heading, as on the demo plant.
    void AddDemoCompany();
    bool Exec(const std::string& sql) { return direct_.Exec(sql); }
    // Runs the statements in order; the first that fails stops the test with its error and text.
    void ExecAll(std::span<const char* const> statements);
    void ExecAll(std::initializer_list<const char*> statements) {
        ExecAll(std::span<const char* const>(statements.begin(), statements.size()));
    }
    std::string One(const std::string& sql) { return direct_.Scalar(sql); }
    // The one value of a query read as a number (0 when it is empty or not a number).
    double Number(const std::string& sql) { return std::atof(One(sql).c_str()); }
    std::vector<std::vector<std::string>> Rows(const std::string& sql);
    // The rows with their cells joined by "|", one text a row.
    std::vector<std::string> Lines(const std::string& sql);
    std::string InFolder(const std::string& name) const { return folder_ + "\\" + name; }
    // The field-values file a form writes before it starts a report from its RUN button: the table line,
    // one "name=value" line each, "ENDREC" (lines end CR LF).
    void WriteFieldValues(const std::string& table, const std::vector<std::string>& lines);

    // Runs the report of the library's table by name (as RunReport does) with the answers, and reads its
    // page and CSV file (empty when none was written).
    void RunByName(const char* key, const char* outputCode, std::vector<TDialogScript> answers);
    // Runs every case and compares page and CSV with the golden files of reports/<area>/tests/golden.
    void CheckGoldenCases(const char* area, const std::vector<TDemoGoldenCase>& cases);

    TestOdbc direct_;
    std::string folder_;
    // Called with each dialog RunByName's run shows, before it is answered (ScriptedDialogs).
    std::function<void(report::TFieldDialog&, HWND)> inspectDialogs_;
    std::string html_, csv_;
    std::vector<ScriptedDialogs::TShown> shown_;
};

// Report tests on the plant's tables without its generated data: each fixture adds only what its tests
// need, in Prepare, once the tables are there.
class DemoTablesTest : public DemoReportTest {
protected:
    void SetUp() override;
    // The fixture's own rows and files; a failed assertion here stops the test.
    virtual void Prepare() {}
};

// A page or CSV file with each run of neighbouring rows of the same shape sorted, so that two outputs
// that differ only in the order of such rows are equal.  A page's rows are its "<tr" ... "</tr>" blocks,
// shaped by their markup without the cell texts; a CSV file's rows are its lines, shaped by their number
// of fields and whether the first is empty, a number or a text.  Everything else keeps its place.
std::string PageRowRunsSorted(const std::string& page);
std::string CsvRowRunsSorted(const std::string& csv);

// A number as the reports print it (thousands separators, negatives in parentheses, zero maybe blank).
double PrintedNumber(std::string text);
// The lines of a CSV file that hold something, each as its cells without their quotes.
std::vector<std::vector<std::string>> CsvRows(const std::string& csv);

// Number of times `what` occurs in `text`.
int CountOf(const std::string& text, const std::string& what);
// The texts of a shown dialog's fields in their order (an empty text for a field without one).
std::vector<std::string> FieldTexts(const ScriptedDialogs::TShown& shown);
