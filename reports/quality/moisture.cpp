// Moisture reconciliation: for every production run of a period, the product's target moisture against
// the run's actual moisture, judged by the moisture specification and turned into tonnes and cost, with
// the grand totals of both.
#include <cstdlib>
#include <memory>
#include <string>

#include "dates.h"
#include "fielddialog.h"
#include "htmltext.h"
#include "quality/speccheck.h"
#include "rawmat_maint/rawpage.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"

namespace report {

namespace {

const char* const Title = "Moisture Reconciliation Report";
constexpr COLORREF Mandatory = RGB(0, 0, 0xCD); // #0000CD

// The names given here ("DateFrom", "DateTo", "Cancel") are how MoistureReport reads the fields
// and tells the buttons apart, so both have to change together.
std::unique_ptr<TFieldDialog> DateDialog() {
    auto dialog = std::make_unique<TFieldDialog>(Title, "Version No : 3.01 18/06/2006");
    dialog->SetSize(190, 150);
    dialog->AddField(FieldGroup, 20, 10, 140, 90, "Date Range (Mandatory)");
    dialog->AddField(FieldStatic, 30, 20, 80, 10, "Date From", "", "", Mandatory);
    dialog->AddField(FieldDate, 30, 35, 40, 12, "", "DateFrom");
    dialog->AddField(FieldStatic, 30, 55, 120, 10, "Date To (Default to Today)", "", "", Mandatory);
    dialog->AddField(FieldDate, 30, 70, 40, 12, "", "DateTo");
    dialog->AddField(FieldDefaultButton, 20, 110, 70, 14, "&View", "View");
    dialog->AddField(FieldCancelButton, 100, 110, 70, 14, "&Cancel", "Cancel");
    return dialog;
}

// Sixteen headings in the order in which TMoistureReport::Row writes its sixteen cells; a column
// added or moved here has to be added or moved there as well.
const char* const Headings[] = {
    "Run No",           "Prod Date",       "Product Code",    "Version No",
    "Family Name",      "Total Passed",    "Total Failed",    "Actual Batches Used",
    "Actual Produced ", "Target Moisture", "Actual Moisture", "Spec Result",
    "Difference",       "Moisture Tonnes", "Diet Cost $",     "Moisture Cost $"};

// Is also handed to CountRow as a callback after each run, so it has to write a complete row by
// itself, with the HTML row closed and the CSV line ended.
void HeadingRow(TRawPage& page) {
    page.Html("<TR class='heading'>\n");
    page.HeadingCells(Headings);
    page.Html("</TR>\n");
    page.CsvLineEnd();
}

// "Recipe_No=<n> AND Family_Name='..' AND Family_Type='..' AND Version_No=<n>" of the run.
void AppendVersion(TTextBuffer& sql, double recipe, const std::string& family, const std::string& type,
                   int version) {
    // Begins without WHERE or AND, so the caller's text has to end in one of them. The four
    // columns together name one version of a product, and both lookups in Row use them.
    sql += "Recipe_No=";
    sql += SqlNumber(recipe);
    sql += " AND Family_Name=";
    AppendSqlLiteral(sql, family.c_str());
    sql += " AND Family_Type=";
    AppendSqlLiteral(sql, type.c_str());
    sql += " AND Version_No=";
    sql += SqlNumber(version);
}

// What a run's row shows besides its own columns.
struct TMoistureRun {
    double Passed = 0, Failed = 0;
    double Minimum = 0, Maximum = 0, Target = 0;
    double Cost = 0;
    double Actual = 0;
};

// Rows reads the runs of the period and hands each one to Row, which gathers the run's figures,
// writes its line and adds to the totals. One object serves one period, since the totals begin at
// 0 only when it is made.
class TMoistureReport {
public:
    explicit TMoistureReport(TRawPage& page) : page_(page) {}
    void Rows(const std::string& from, const std::string& to);
    double TotalTonnes = 0, TotalCost = 0;

private:
    double ActualFromSamples(const std::string& runNo, const std::string& prodDate);
    double PackedWeight(const std::string& runNo, double recipe, const std::string& prodDate,
                        const char* status);
    void Row(TSQLStatement& run);

    TRawPage& page_;
    // Three levels of nested reading: main_ keeps the cursor over the runs open while perRun_
    // looks things up for one run, and perSample_ averages the results while perRun_ is still
    // stepping through that run's samples. Sharing one statement between two levels would cut off
    // the outer loop.
    TStatementPair main_, perRun_, perSample_;
    bool moistureKnown_ = false;
    int rows_ = 0;
};

// The moisture of the run's NIR samples: the average of the moisture item's QC results of each sample,
// the last sample deciding.
double TMoistureReport::ActualFromSamples(const std::string& runNo, const std::string& prodDate) {
    TSQLStatement& samples = *perRun_.Statement;
    TTextBuffer sql("select Record_Id,Sample_Id,Sample_Date from NIR_Result where Prod_Run_No = ");
    AppendSqlLiteral(sql, runNo.c_str());
    sql += " and Prod_Date = ";
    AppendSqlLiteral(sql, prodDate.c_str());
    sql += " order by Record_Id";
    double actual = 0;
    if (RunLogged(page_.Parent, samples, sql.GetText()))
        while (IsFetchedRow(samples.Fetch())) {
            TTextBuffer average("SELECT AVG(Result_Value) FROM QC_Results where Sample_Id=");
            average += SqlNumber(samples.GetDoubleByName("Sample_Id"));
            average += " and Record_Id=";
            average += SqlNumber(samples.GetDoubleByName("Record_Id"));
            average += " and Sample_Date=";
            AppendSqlLiteral(average, ColumnString(samples, "Sample_Date").c_str());
            // Only the moisture item measures moisture: the other items of the sample are not averaged in.
            // A result keyed in other letters than its QC item ('Moisture qc') is still that item.
            average += " and UPPER(Item_Name) in (select UPPER(Item_Name) from Quality_Control_Item where "
                       "Moisture = 'Yes')";
            // Each sample's average replaces the one before, which is why the samples are read in
            // the order of their record ids: averages of 9 and then 11 give 11, not 10.
            actual = QueryFigure(page_.Parent, *perSample_.Statement, average.GetText());
        }
    samples.CloseCursor();
    return actual;
}

// Adds up the pallet weights packed for the run under one quality status. Pallets with a status
// other than the two that Row asks for appear in neither column.
double TMoistureReport::PackedWeight(const std::string& runNo, double recipe, const std::string& prodDate,
                                     const char* status) {
    TTextBuffer sql(
        "select sum(pallet_weight) as pallet_weight from Master_Product_Packing where Prod_Run_No=");
    AppendSqlLiteral(sql, runNo.c_str());
    sql += " and Recipe_No=";
    sql += SqlNumber(recipe);
    sql += " and Prod_Date = ";
    AppendSqlLiteral(sql, prodDate.c_str());
    sql += " and Quality_Status=";
    AppendSqlLiteral(sql, status);
    return QueryFigure(page_.Parent, *perRun_.Statement, sql.GetText());
}

// Gathers and writes one run. Its lookups share perRun_, so they run one after another, each
// finished before the next begins.
void TMoistureReport::Row(TSQLStatement& run) {
    std::string runNo = ColumnString(run, "Prod_Run_No"), prodDate = ColumnString(run, "Prod_Date");
    std::string family = ColumnString(run, "Family_Name"), type = ColumnString(run, "Family_Type");
    double recipe = run.GetDoubleByName("Recipe_No");
    double batchesReq = run.GetDoubleByName("Batches_Req");
    double batchesUsed = run.GetDoubleByName("Actual_Batches_Used");
    double batched = run.GetDoubleByName("Qty_Batched");
    int version = run.GetShortByName("Version_No");
    TMoistureRun values;
    values.Actual = run.GetDoubleByName("Moisture");
    // A stored moisture of 0 counts as not recorded. The samples are asked only then, and only if
    // some constituent is marked as moisture; a stored 12.5 is used as it is.
    if (moistureKnown_ && values.Actual == 0)
        values.Actual = ActualFromSamples(runNo, prodDate);
    values.Passed = PackedWeight(runNo, recipe, prodDate, "PASSED");
    values.Failed = PackedWeight(runNo, recipe, prodDate, "FAILED");

    TSQLStatement& lookup = *perRun_.Statement;
    TTextBuffer sql("select Min_Value,Max_Value,target_value from Master_Product_Spec WHERE "
                    "UPPER(Constituent)='MOISTURE' AND ");
    AppendVersion(sql, recipe, family, type, version);
    // Only the first row is fetched, so this order makes the latest specification the one that
    // counts.
    sql += " ORDER BY Spec_Date DESC, Spec_Time DESC";
    if (RunLogged(page_.Parent, lookup, sql.GetText()) && IsFetchedRow(lookup.Fetch())) {
        values.Minimum = lookup.GetDoubleByName("Min_Value");
        values.Maximum = lookup.GetDoubleByName("Max_Value");
        values.Target = lookup.GetDoubleByName("target_value");
    }
    // The cost query below runs on this same statement, so the cursor has to be closed first,
    // whether or not a row was found.
    lookup.CloseCursor();
    sql = "select cost from Master_Product_Control WHERE ";
    AppendVersion(sql, recipe, family, type, version);
    values.Cost = QueryFigure(page_.Parent, lookup, sql.GetText());

    TSpecStatus status = JudgeAgainstWholeSpec(values.Minimum, values.Maximum, values.Target, values.Actual);
    double difference = values.Target - values.Actual;
    // The difference is in percentage points, hence the division by 100: a target of 12, an actual
    // 10 and 50 batched give 2 / 100 * 50 = 1. A run wetter than its target gives a negative
    // figure, which lowers the grand total.
    double tonnes = difference / 100 * batched;
    double cost = difference / 100 * batchesReq * values.Cost;
    TReportContext& out = page_.Context;
    page_.Html("<tr bgcolor='#EEEEEE'>\n");
    out.WriteFirstCell(runNo.c_str(), "center");
    out.WriteNextCell(IsoToDisplayDate(prodDate.c_str()), "center");
    out.WriteNextCell(FormatNumber(recipe, ""), "center");
    out.WriteNextCell(FormatNumber(version, ""), "center");
    out.WriteNextCell(family.c_str(), "center");
    out.WriteNextCell(FormatNumber(values.Passed, "1"), "center");
    out.WriteNextCell(FormatNumber(values.Failed, "1"), "center");
    out.WriteNextCell(FormatNumber(batchesUsed, "1"), "center");
    out.WriteNextCell(FormatNumber(batched, "1"), "center");
    out.WriteNextCell(FormatNumber(values.Target, "1"), "center");
    out.WriteNextCell(FormatNumber(values.Actual, "1"), "center");
    out.WriteNextCell(status.Text, "center", status.Flags);
    out.WriteNextCell(FormatNumber(difference, "1"), "center");
    out.WriteNextCell(FormatNumber(tonnes, "1"), "center");
    out.WriteNextCell(FormatNumber(values.Cost, "0"), "center");
    out.WriteNextCell(FormatNumber(cost, "0"), "center");
    page_.Html("</tr>\n");
    page_.CsvLineEnd();
    page_.CountRow(HeadingRow);
    // The totals add the figures as calculated, not as formatted for the cells, so they can differ
    // slightly from a sum of the printed column.
    TotalTonnes += tonnes;
    TotalCost += cost;
}

// Writes one line for each run between the two dates, both included. If the user closes the output
// window the loop ends early, and the totals cover the runs written up to then.
void TMoistureReport::Rows(const std::string& from, const std::string& to) {
    TTextBuffer constituent;
    QueryText(page_.Parent, *perRun_.Statement, "select Constituent from Constituent WHERE Moisture='Yes'",
              constituent);
    moistureKnown_ = *constituent.GetText() != '\0';

    TSQLStatement& runs = *main_.Statement;
    TTextBuffer sql(
        "SELECT "
        "Prod_Date,Prod_Run_No,Recipe_No,Family_Name,Family_Type,Product_Size,Package_Size,Created_Date,"
        "Created_Time,Week_No,Batches_Req,Actual_Batches_Used,Bags_Required,Actual_Bags_Used,Qty_Batched,"
        "Qty_to_Produced,Actual_Produced,Waste_Planned,Actual_Waste,Reblend_Planned,Actual_Reblend,"
        "Next_Seq_Number,Archive,Last_Update_Date,Last_Update_Time,Run_Hours_Planned,Comment,Person_"
        "Responsible,"
        "Moisture,Version_No FROM Master_Product_Production WHERE Prod_Date >= ");
    AppendSqlLiteral(sql, from.c_str());
    sql += " AND Prod_Date <= ";
    AppendSqlLiteral(sql, to.c_str());
    // Runs of one product follow each other in the order they were made.
    sql += " ORDER BY Recipe_No, Prod_Date, Prod_Run_No";
    bool ran = RunLogged(page_.Parent, runs, sql.GetText());
    // Comes before the loop because the loop goes on only while the output window is open.
    page_.Context.Output(page_.Parent, "Processing...");
    if (ran)
        while (IsFetchedRow(runs.Fetch()) && page_.Context.IsOutputWindowOpen()) {
            // Handling the waiting messages is what lets the user close the window during a long
            // report, so the window is checked again right after it, before another run is looked
            // up.
            DispatchWaitingMessages();
            if (!page_.Context.IsOutputWindowOpen())
                break;
            Row(runs);
        }
    runs.CloseCursor();
}

} // namespace

} // namespace report

using namespace report;

// Runs the report from the page's opening to the grand totals. The page is opened before the dates
// are asked, so a page that can't be opened ends it without showing a dialog.
void MoistureReport(HWND parent) {
    TRawPage page(parent, Title, Title);
    if (!page.Open("Moisture", 'A'))
        return;
    LoadReportingCompany(page.Context, parent);
    std::unique_ptr<TFieldDialog> dialog = DateDialog();
    for (;;) {
        int result = dialog->Run(parent);
        if (result == 0 || result == dialog->GetId("Cancel"))
            return;
        if (*dialog->GetText("DateFrom"))
            break;
        AppMessageBox(parent, "Date Range is Mandatory. Please select a Date From field", "Warning Message",
                      AppBoxIconError);
    }
    std::string from = dialog->GetText("DateFrom"), to = dialog->GetText("DateTo");
    // The label promises today for an empty end date; it has to be filled in before the heading is
    // built, which prints both dates.
    if (to.empty()) {
        TSystemTime now = LocalTimeNow();
        to = report::SystemTimeToIso(&now, 0);
    }
    std::string cell1 = "<b> Date Range From : </b><br> " + HtmlEscaped(IsoToDisplayDate(from.c_str()));
    cell1 += "<b> To : </b>" + HtmlEscaped(IsoToDisplayDate(to.c_str()));
    page.Context.WriteHtmlHead(0, cell1.c_str(), "", "", "<b> Version No :</b><br> 3.01 18/06/2006");
    page.Html("<TABLE WIDTH='100%'>\n");
    HeadingRow(page);

    // Taken out of the report object so that the totals outlive it: the inner block ends the
    // object, and with it its statements, before the rest of the page is written.
    double tonnes = 0, cost = 0;
    {
        TMoistureReport report(page);
        report.Rows(from, to);
        tonnes = report.TotalTonnes;
        cost = report.TotalCost;
    }
    TReportContext& out = page.Context;
    page.Html("</table>\n<br><table>\n<TR>\n");
    out.WriteFirstCell("Grand Totals", "center", CellHeading, "colspan=2");
    page.Html("</TR>\n");
    page.CsvLineEnd();
    page.Html("<TR>\n");
    out.WriteFirstCell("Mositure Difference (Tonnes)", "center", CellHeading);
    out.WriteNextCell("Mositure Cost $", "center", CellHeading);
    page.Html("</TR>\n");
    page.CsvLineEnd();
    page.Html("<TR>\n");
    out.WriteFirstCell(FormatNumber(tonnes, "1"), "center");
    out.WriteNextCell(FormatNumber(cost, "0"), "center");
    page.Html("</TR>\n");
    page.CsvLineEnd();
    page.Html("</table>\n</body>\n</html>\n");
    page.Finish();
}
