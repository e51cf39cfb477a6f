// The rework and waste transfer report: the transfers of finished product to rework or to waste, newest
// first, with the grand total of the quantity transferred.
#include <memory>
#include <string>

#include "dates.h"
#include "heapstr.h"
#include "rptutil.h"
#include "salesrun.h"
#include "seams.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

// A quantity and a whole-number tally summed together.
class TGroupTotals {
public:
    // Inside a constructor the call reaches this class's own Reset and not an override, so a
    // derived class that adds fields has to set their starting values itself.
    TGroupTotals() { Reset(); }
    virtual ~TGroupTotals() = default;
    virtual void Reset() {
        Quantity = 0.0;
        Tally = 0;
    }
    virtual void Add(const TGroupTotals& other) {
        Quantity += other.Quantity;
        Tally += other.Tally;
    }
    double Quantity;
    int Tally;
};

namespace report {

namespace {

// The name in the seventh value of a field is the key by which entry.Text and entry.Check read the
// answer back after Ask, so a name changed here must be changed in FinishedProductRWTReport too.
// The last value supplies a combo's choices, either as a query or as a list parted by semicolons.
const TParamField Fields[] = {
    {FieldStatic, 20, 10, 160, 10, "Family Name (Leave blank for all):", "", ""},
    {FieldCombo, 20, 20, 160, 150, "", "FamilyName",
     "select Family_Name from Master_Product_Return group by family_name order by family_name asc"},
    {FieldStatic, 20, 40, 160, 10, "Transfered To (Leave blank for all):", "", ""},
    {FieldCombo, 20, 50, 160, 150, "", "TranTo", "Remill;Waste"},
    {FieldGroup, 20, 90, 160, 80, "Date Range (Optional):", "", ""},
    {FieldStatic, 30, 100, 70, 10, "Date From:", "", ""},
    {FieldDate, 30, 110, 160, 12, "", "DateFrom", ""},
    {FieldStatic, 30, 130, 70, 10, "Date To:", "", ""},
    {FieldDate, 30, 140, 160, 12, "", "DateTo", ""},
    {FieldCheck, 20, 180, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 40, 200, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 200, 60, 14, "&Cancel", "Cancel", ""},
};

// The row loop writes its cells in this order by hand. The select list has another order, which
// does no harm because columns are read by name.
const char* const Headings[] = {"Transfer Date", "Prod Run No",  "Family Name",    "Family Type",
                                "Package Size",  "Product Size", "Qty Transfered", "Transfered To"};

// The label, five blanks, the quantity and one last blank make eight cells, as many as Headings
// has, which puts the sum under Qty Transfered, the seventh. A column added to Headings needs a
// change in the count of blanks here.
void WriteGrandTotal(TReportContext& page, const TGroupTotals& totals, int flags) {
    BufFPutS("<TR>\n", page.HtmlFile);
    page.WriteFirstCell("Grand Totals", "center", flags);
    for (int i = 0; i < 5; ++i)
        page.WriteNextCell("", "center", flags);
    page.WriteNextCell(FormatNumber(totals.Quantity, "2"), "right", flags);
    page.WriteNextCell("", "center", flags);
    EndRow(page, "</TR>\n");
}

}  // namespace

// A const at namespace scope is private to its file by default; extern gives it a name that other
// files can link to.
extern const TReportDescription ReworkWasteReport = {
    "FinishedProductRWTReport", "FINPRWT", "Finished Product Rework/Waste Transfer Report", "3.03 30/11/2006", 'F',
    RunSampleOption | RunWatchProgress, 200, 240, Fields, Headings, "Processing...", nullptr, nullptr, nullptr};

}  // namespace report

void FinishedProductRWTReport(HWND parent) {
    using namespace report;
    // Declared before the statement, so that on any return the statement is destroyed first, while
    // its connection still exists.
    TReportConnection connection(OpenReportConnection());
    TSQLStatement statement(connection.get());
    TEntryRun entry(ReworkWasteReport, parent);
    if (!entry.OpenFiles())
        return;
    entry.LoadCompany();
    std::string family, destination, from, to;
    TTextBuffer cells[3];
    // Asks again until the dates are both given or both blank. A cancelled dialog leaves the
    // function before the page head is written.
    for (;;) {
        if (!entry.Ask())
            return;
        family = entry.Text("FamilyName");
        destination = entry.Text("TranTo");
        from = entry.Text("DateFrom");
        to = entry.Text("DateTo");
        // With a from date and a blank to date the two tests differ, so the message is shown and
        // the dialog returns; two blanks are equal and pass.
        if (from.empty() != to.empty()) {
            AppMessageBox(parent, "Please select both dates in the date range.", "Warning Message", AppBoxIconError);
            continue;
        }
        break;
    }
    AppendSummary(cells[0], "<b>Family Name:</b><br> ", family.c_str());
    AppendSummary(cells[0], "<br><b>Transfered To:</b><br> ", destination.c_str());
    AppendDateRange(cells[1], from.c_str(), to.c_str());
    AppendReportTime(cells[2]);
    entry.WriteHeadAndHeadings(cells);
    TReportContext& page = entry.Page();
    // The sample ends here, before the query is built, so it holds headings but no transfers and
    // no grand total.
    if (entry.Check("Sample")) {
        entry.WriteSampleLine();
        BufFPutS("<TABLE WIDTH='100%'>\n<TR class='heading'>\n", page.HtmlFile);
        WriteHeadingCells(entry.Run);
        EndRow(page, "</TR>\n");
        entry.Finish("</body>\n</html>\n");
        return;
    }
    TTextBuffer sql(TEMP_STRING_SIZE);
    // The test for a date leaves undated transfers out and also gives the conditions appended
    // below a where clause to extend.
    sql = "select Transfer_Date,Family_Name,Family_Type,Package_Size,Qty_Transfered,Transfered_To,Prod_Run_No,"
          "Product_Size from Master_Product_Return where transfer_date is not null";
    // The chosen family and destination in any letter case, as the plant's own database compares them: a
    // transfer keyed "WASTE" or "layer" is one of those the list's "Waste" and "LAYER" choose.
    if (!family.empty())
        AppendMatchAnyCase(sql, "Family_Name", family.c_str());
    if (!destination.empty())
        AppendMatchAnyCase(sql, "Transfered_To", destination.c_str());
    // The dialog loop has let through both dates or neither, so the range gets two bounds or none.
    // Both bounds are inclusive.
    if (!from.empty() && !to.empty()) {
        AppendCondition(sql, "Transfer_Date", ">=", from.c_str());
        AppendCondition(sql, "Transfer_Date", "<=", to.c_str());
    }
    sql += " order by transfer_date desc,family_name asc,family_type asc";
    page.Output(parent, "%s", "Processing...");
    // The code is kept past the loop, where it helps to tell a failure here from one at the first
    // fetch. A code of 100 is not logged as a failure.
    int rc = statement.ExecDirect(sql.GetText());
    // A failed query is shown and logged: a grand total of 0.00 alone would read as "nothing transferred".
    if (!statement.Succeeded() && rc != 100)
        LogSqlError(parent, &statement, sql.GetText());
    TGroupTotals line, grand;
    TReportRun& run = entry.Run;
    // Starts at 0 so that a query which failed before any fetch is not logged a second time by the
    // check after the loop, which wants a negative value.
    int fetched = 0;
    // The order of the tests matters: nothing is fetched after a failed query, and the fetch
    // result is stored before it is judged. If the output window has been closed, the row just
    // fetched is dropped and the grand total covers just the rows already written.
    while (statement.Succeeded() && IsFetchedRow(fetched = statement.Fetch()) && page.IsOutputWindowOpen()) {
        line.Reset();
        // Read once and used for both the sum and the cell, so the two agree: rows of 12.50 and
        // 7.25 bring the grand total to 19.75.
        line.Quantity = run.Number(statement, "Qty_Transfered");
        grand.Add(line);
        BufFPutS("<tr>\n", page.HtmlFile);
        page.WriteFirstCell(IsoToDisplayDate(run.Column(statement, "Transfer_Date")), "center");
        page.WriteNextCell(run.Column(statement, "Prod_Run_No"), "center");
        page.WriteNextCell(run.Column(statement, "Family_Name"), "center");
        page.WriteNextCell(run.Column(statement, "Family_Type"), "center");
        page.WriteNextCell(FormatNumber(run.Number(statement, "Package_Size"), "0"), "center");
        page.WriteNextCell(run.Column(statement, "Product_Size"), "center");
        page.WriteNextCell(FormatNumber(line.Quantity, "2"), "right");
        page.WriteNextCell(run.Column(statement, "Transfered_To"), "center");
        EndRow(page);
        // Lets waiting window messages be handled between rows, so that the loop's next test can
        // notice a closed output window.
        DispatchWaitingMessages();
    }
    // A driver that fetches row by row may report the failure at the first fetch instead.
    if (statement.Succeeded() == 0 && rc >= 0 && fetched < 0)
        LogSqlError(parent, &statement, sql.GetText());
    statement.CloseCursor();
    // Reached after a failed query or a closed window as well, so the page still gets its total
    // row and its ending.
    WriteGrandTotal(page, grand, 0x202BC);
    entry.Finish();
}
