#include "salesrun.h"

#include "rptutil.h"

namespace report {

void WriteBlankRow(TReportContext& page, int columns) {
    BufFPutS("<tr class='blank'>\n", page.HtmlFile);
    for (int i = 0; i < columns; ++i) {
        if (i == 0)
            page.WriteFirstCell("", "center", 0x1000);
        else
            page.WriteNextCell("", "center", 0x1000);
    }
    EndRow(page);
}

void EndRow(TReportContext& page, const char* close) {
    BufFPutS(close, page.HtmlFile);
    BufFPutS("\n", page.CsvFile);
}

void AppendReportTime(TTextBuffer& cell) {
    TSystemTime now = LocalTimeNow();
    cell += "<b>Report Time</b><br>";
    cell += report::FormatSystemTime(&now, "hh:mi AM");
}

// NOTE(any-case-join): SQLite joins on UPPER() of both sides by a loop over every customer for every line
// (22 s for 200,000 lines and 500 customers); the customers' keys made in a DISTINCT subquery are
// materialised, and SQLite indexes them for the join by itself (0.06 s).  PostgreSQL hashes either form.
const char* const DocketsWithCustomers =
    " from delivery_docket dd join (select distinct UPPER(cust_no) as cust_key,cust_no,name from customer) "
    "cust on cust.cust_key=UPPER(dd.cust_no)";

std::string ChosenCustomerNumber(TEntryRun& entry) {
    return entry.Text("Customer");
}

std::string ChosenCustomerName(TEntryRun& entry) {
    return entry.Run.Dialog ? entry.Run.Dialog->GetCell("Customer", 1) : "";
}

void AppendCustomerCell(TEntryRun& entry, TTextBuffer& cell, const char* none) {
    if (ChosenCustomerNumber(entry).empty())
        cell += none;
    else
        AppendSummary(cell, "<b>Customer:</b><br>", ChosenCustomerName(entry).c_str());
}

void AppendBothDates(TTextBuffer& cell, const std::string& from, const std::string& to) {
    if (!from.empty() && !to.empty())
        AppendDateRange(cell, from.c_str(), to.c_str());
}

void FinishShortSample(TEntryRun& entry) {
    entry.WriteSampleLine();
    entry.Finish("</body>\n</html>\n");
}

void FinishHeadingsSample(TEntryRun& entry) {
    TReportContext& page = entry.Page();
    entry.WriteSampleLine();
    BufFPutS("<TABLE WIDTH='100%'>\n<TR class='heading'>\n", page.HtmlFile);
    WriteHeadingCells(entry.Run);
    BufFPutS("</TR></TABLE>\n", page.HtmlFile);
    BufFPutS("\n", page.CsvFile);
    entry.Finish("</body>\n</html>\n");
}

}  // namespace report
