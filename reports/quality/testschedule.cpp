// The test schedule report: for one schedule year, one row per scheduled test with its group and a cell
// per month.  The finished-product schedule names the months a test runs in; the raw-material schedule
// has no months, so its tests are listed with empty month cells.  No page breaks.
#include <set>
#include <string>

#include "asciitext.h"
#include "numbers.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "stock_sales/salesrun.h"
#include "stock_sales/stockrun.h"

namespace report {

namespace {

const char* const FinishedProducts = "Finished Products";
const char* const RawMaterials = "Raw Materials";

const TParamField Fields[] = {
    {FieldStatic, 10, 10, 170, 10, "Select a Test Schedule Year: (Mandatory)", "", ""},
    {FieldCombo, 10, 20, 165, 60, "", "Year",
     "select distinct Test_Year from Test_Schedule_Product union select distinct Test_Year from "
     "Test_Schedule_Raw "},
    {FieldStatic, 10, 40, 170, 10, "Select a Test Group: (blank is all)", "", ""},
    {FieldCombo, 10, 50, 165, 60, "", "Group", "Finished Products;Raw Materials"},
    {FieldStatic, 10, 70, 170, 10, "Select a Test Name: (blank is all)", "", ""},
    // One entry a test in any letter case ('pH' on one schedule, 'PH' on the other), as the plant's own
    // database listed them; a name of either spelling finds the test.
    {FieldCombo, 10, 80, 165, 60, "", "TestName",
     "select min(test_name) from (select test_name from Test_Schedule_Product union select test_name from "
     "Test_Schedule_Raw) as scheduled group by upper(test_name) order by 1"},
    {FieldCheck, 15, 100, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 40, 120, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 120, 60, 14, "&Cancel", "Cancel", ""},
};

const char* const Headings[] = {"Test",      "Test Group", "January",  "February", "March",
                                "April",     "May",        "June",     "July",     "August",
                                "September", "October",    "November", "December"};

// The test names of one schedule table for the year (and the chosen name).
void AppendNames(TTextBuffer& sql, const char* table, long year, const std::string& name) {
    sql += "SELECT distinct Test_Name FROM ";
    sql += table;
    sql += " where Test_Year = ";
    sql += SqlNumber(static_cast<double>(year));
    // A test keyed in 'pH' on one schedule is the 'PH' of the other, as the plant's own database saw it.
    if (!name.empty())
        AppendMatchAnyCase(sql, "Test_Name", name.c_str());
}

// The name as a key that ignores its letter case.
std::string CaseKey(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        c = AsciiUpper(c);
    return key;
}

const TReportDescription Description = {"TestScheduleReport",
                                        "TES_DULE",
                                        "Test Schedule for Product Report",
                                        "3.00 18/04/2006",
                                        'A',
                                        RunSampleOption | RunNoStatusLine,
                                        200,
                                        140,
                                        Fields,
                                        Headings,
                                        "Processing data please stand by...",
                                        nullptr,
                                        nullptr,
                                        nullptr};

} // namespace

void TestScheduleReport(HWND parent) {
    TEntryRun entry(Description, parent);
    if (!entry.OpenFiles())
        return;
    entry.LoadCompany();
    std::string yearText, group, name;
    long year = 0;
    for (;;) {
        if (!entry.Ask())
            return;
        yearText = entry.Text("Year");
        group = entry.Text("Group");
        name = entry.Text("TestName");
        if (yearText.empty()) {
            AppMessageBox(parent, "You must select a Test Schedule Year", "Information Message",
                          AppBoxIconInformation);
            continue;
        }
        // The year's combo takes typing: only a whole number is a year.
        if (!TypedWholeNumber(yearText.c_str(), year)) {
            AppMessageBox(parent, "The Test Schedule Year must be a whole number", "Information Message",
                          AppBoxIconInformation);
            continue;
        }
        // The group's combo takes typing too: only the two schedules are groups.
        if (!group.empty() && !SameText(group.c_str(), FinishedProducts) &&
            !SameText(group.c_str(), RawMaterials)) {
            AppMessageBox(parent, "The Test Group must be Finished Products or Raw Materials",
                          "Information Message", AppBoxIconInformation);
            continue;
        }
        break;
    }
    TTextBuffer cells[3];
    AppendSummary(cells[0], "<b> Report By Test Schedule Year : </b><br> ", yearText.c_str());
    AppendSummary(cells[1], "<b> Test Group : </b><br> ", group.c_str());
    AppendSummary(cells[2], "<b> Test Name : </b><br> ", name.c_str());
    entry.WriteHeadAndHeadings(cells);
    if (entry.Check("Sample")) {
        FinishHeadingsSample(entry);
        return;
    }
    bool products = group.empty() || SameText(group.c_str(), FinishedProducts);
    bool raws = group.empty() || SameText(group.c_str(), RawMaterials);
    // Both schedules are narrowed to the year and the name: a test of another year is no test of this one.
    TTextBuffer sql;
    if (products)
        AppendNames(sql, "Test_Schedule_Product", year, name);
    if (products && raws)
        sql += " union ";
    if (raws)
        AppendNames(sql, "Test_Schedule_Raw", year, name);
    sql += " order by Test_Name";
    const char* groupCell = products && raws ? "Finished Products<br>Raw Materials"
                            : products       ? FinishedProducts
                                             : RawMaterials;

    TReportContext& page = entry.Page();
    TLookup names(parent), months(parent);
    TSQLStatement& list = names.Statement();
    int rc = list.ExecDirect(sql.GetText());
    if (!list.Succeeded() && rc != 100)
        LogSqlError(parent, &list, sql.GetText());
    page.Output(parent, "%s", "Processing data please stand by...");
    // The union keeps names that differ only in letter case apart; the test is one row all the same.
    std::set<std::string> listed;
    while (list.Succeeded() && IsFetchedRow(list.Fetch())) {
        std::string test = ColumnString(list, 0);
        if (!listed.insert(CaseKey(test)).second)
            continue;
        BufFPutS("<tr bgcolor='#EEEEEE'>\n", page.HtmlFile);
        page.WriteFirstCell(test.c_str(), "center");
        page.WriteNextCell(THtml(groupCell), "center");
        for (int month = 1; month <= 12; ++month) {
            // Only the finished-product schedule has months; the count shows how often the test runs then.
            double count = 0;
            if (products) {
                TTextBuffer counted("select count(*) from Test_Schedule_Product where test_year=");
                counted += SqlNumber(static_cast<double>(year));
                counted += " and test_month=";
                counted += SqlNumber(month);
                AppendMatchAnyCase(counted, "test_name", test.c_str());
                count = months.Number(counted.GetText());
            }
            page.WriteNextCell(count > 0 ? FormatNumber(count, "") : "", "center");
        }
        EndRow(page, "</TR>\n");
        DispatchWaitingMessages();
    }
    list.CloseCursor();
    entry.Finish();
}

} // namespace report
