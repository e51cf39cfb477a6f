// The environment report: the plant's environment monitoring results, newest first, optionally for a
// date range (both dates, inclusive; one date alone is no range).
#include <string>

#include "dates.h"
#include "rptutil.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

namespace {

// The second text of an entry is the name its field is read by: BothDates, HeadCells and Query ask
// for "DateFrom" and "DateTo", so renaming one here means renaming it there too.
const TParamField Fields[] = {
    {FieldGroup, 15, 10, 160, 80, "Date Range is not Mandatory", "", ""},
    {FieldStatic, 25, 20, 70, 10, "Date From:", "", ""},
    {FieldDate, 25, 30, 160, 12, "", "DateFrom", ""},
    {FieldStatic, 25, 50, 70, 10, "Date To:", "", ""},
    {FieldDate, 25, 60, 160, 12, "", "DateTo", ""},
    {FieldCheck, 15, 100, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 40, 120, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 120, 60, 14, "&Cancel", "Cancel", ""},
};

// Row writes its six cells in this same order, so a heading moved or added here needs the matching
// change there.
const char* const Headings[] = {"Monitoring Date", "Location Name", "Lab Name",
                                "Parameter Name",  "Test Result",   "Comment"};

// Looks at the first character of each text, so both pointers must be valid even for an empty
// field. With 2024-03-01 in DateFrom and nothing in DateTo the result is false, and Query adds no
// date condition.
bool BothDates(TReportRun& run) {
    return *run.Text("DateFrom") && *run.Text("DateTo");
}

void HeadCells(TReportRun& run, TTextBuffer (&cells)[3]) {
    // Copies: a dialog's text may live only until its next read.
    std::string from = run.Text("DateFrom"), to = run.Text("DateTo");
    // The first of the three cells takes the range; the other two are left as they came.
    AppendDateRange(cells[0], from.c_str(), to.c_str());
}

// Rows without a monitoring date are left out even when no range is given.
void Query(TReportRun& run, TTextBuffer& sql) {
    sql = "SELECT Monitoring_Date,Location_Name,Lab_Name,Parameter_Name,Test_Result,Comment FROM "
          "Environment_Parameter WHERE Monitoring_Date IS NOT NULL";
    if (BothDates(run)) {
        AppendCondition(sql, "Monitoring_Date", ">=", run.Text("DateFrom"));
        AppendCondition(sql, "Monitoring_Date", "<=", run.Text("DateTo"));
    }
    // Results of one day keep one order on every database.
    sql += " ORDER BY Monitoring_Date DESC,Location_Name,Parameter_Name";
}

// Columns are read by name, so the order of the cells comes from the calls below and not from the
// SELECT list.
int Row(TReportRun& run, TSQLStatement& statement) {
    TReportContext& page = run.Context;
    page.WriteFirstCell(IsoToDisplayDate(run.Column(statement, "Monitoring_Date")), "center");
    for (const char* column : {"Location_Name", "Lab_Name", "Parameter_Name"})
        page.WriteNextCell(run.Column(statement, column), "center");
    page.WriteNextCell(FormatNumber(run.Number(statement, "Test_Result"), "2"), "right");
    page.WriteNextCell(run.Column(statement, "Comment"), "center");
    return 0;
}

} // namespace

// A const object at namespace scope has internal linkage by default; extern lets other source
// files refer to this one. The values are matched to the members by position, so an entry left out
// would shift those after it.
extern const TReportDescription Environment_ParameterReport = {"Environment_ParameterReport",
                                                               "environment",
                                                               "Environment Report",
                                                               "3.01 20/11/2006",
                                                               'A',
                                                               RunSampleOption,
                                                               200,
                                                               160,
                                                               Fields,
                                                               Headings,
                                                               "Processing data please stand by...",
                                                               HeadCells,
                                                               Query,
                                                               Row,
                                                               nullptr,
                                                               "<tr bgcolor='#EEEEEE'>\n"};

} // namespace report
