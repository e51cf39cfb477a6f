// The production report: run sheets of Master_Product_Production chosen by year and week, by run numbers
// or by a product batch code.  The plant's default family type picks the layout: FEED plants get one
// table of runs with batches, pigments, label colour and planned hours, then the raw material totals;
// other plants a table per run with its production figures, customer, raw materials and expenses.
#include <memory>
#include <string>
#include <vector>

#include "asciitext.h"
#include "buffile.h"
#include "dates.h"
#include "numbers.h"
#include "planning/estimatorstate.h"
#include "planning/plansql.h"
#include "planning/productionreport.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "statementpair.h"
#include "stock_sales/stockrun.h"

namespace report {

namespace {

// The key beside each input (Year, WeekNo, RunNo and so on) is the name ReadChoices passes to the
// dialog, so a key changed here must change there too. The run number has to stay the first column
// of the RunNo query, because ReadChoices reads the further chosen runs from column 0 of that
// list.
const TParamField Fields[] = {
    {FieldStatic, 20, 10, 120, 10, "Select a Year", "", ""},
    {FieldCombo, 20, 20, 80, 100, "", "Year",
     "select distinct year(Prod_Date) from Master_Product_Production order by year(Prod_Date) DESC"},
    {FieldStatic, 20, 40, 120, 10, "Select a Week No", "", ""},
    {FieldCombo, 20, 50, 80, 100, "", "WeekNo",
     "select distinct week_no from Master_Product_Production order by week_no ASC"},
    {FieldStatic, 20, 70, 150, 10, "and or Multi Select a Run No (blank for all):", "", ""},
    // Run numbers are kept as text: the newest (the longest number, then the highest) first.
    {FieldMultiList, 20, 80, 300, 80, "", "RunNo",
     "select prod_run_no,recipe_no,Family_Name from Master_Product_Production group by "
     "prod_run_no,recipe_no,Family_Name order by len(prod_run_no) desc,prod_run_no desc"},
    {FieldStatic, 20, 180, 160, 10, "and or Select a Product Batch Code (blank for all):", "", ""},
    {FieldCombo, 20, 190, 120, 80, "", "ProdBatchCode",
     "select distinct Product_Batch_Code from Master_Product_Production order by Product_Batch_Code desc"},
    {FieldCheck, 20, 210, 80, 12, "Include Costs", "Costs", ""},
    {FieldCheck, 160, 210, 120, 12, "Include Quality Control", "QC", ""},
    {FieldCheck, 20, 230, 120, 12, "Include Estimate Raw Materials", "EstRaw", ""},
    {FieldDefaultButton, 20, 250, 70, 14, "&View", "View", ""},
    {FieldCancelButton, 100, 250, 70, 14, "&Cancel", "Cancel", ""},
};

// Seventeen columns, in the order in which WriteFeedRow writes its cells; WriteGrandTotal also
// counts on this order to place its sums. Some headings differ from the field below them: "Colour
// ppm" holds the pigment list, "Bag Weight" the package size and "Tickets / Instructions" the
// run's Comment.
const char* const FeedHeadings[] = {"Run No",        "Seq No",
                                    "Family Name",   "Product Size",
                                    "Colour ppm",    "Version No",
                                    "Recipe No",     "Label Colour",
                                    "Target Qty",    "No of Batches Planned",
                                    "Batch Qty",     "Bag Weight",
                                    "Produce Date",  "Tickets / Instructions",
                                    "Despatch Date", "Run Hours Planned",
                                    "Start Time"};
// The FEED table's heading row as it is repeated after a break or a section.
const char* const FeedHeadingsAgain[] = {"Run No",        "Seq No",
                                         "Family Name",   "Product Size",
                                         "Colour ppm",    "Version No",
                                         "Recipe No",     "Label Colour",
                                         "Target Qty ",   "No of Batches Planned",
                                         "Batch Qty",     "Bag Weight ",
                                         "Produce Date",  "Tickets / Instructions",
                                         "Despatch Date", "Run Hours Planned",
                                         "Start Time"};
// Fourteen columns, matched by position with the cells of WriteProductRow. "Product Code" is
// filled from the recipe number and "Qty Planned" from the quantity to produce, so a column added
// or moved here needs the same change there.
const char* const ProductHeadings[] = {"Run No",          "Product Batch Code",
                                       "Produce Date",    "Product Code",
                                       "Family Name",     "Product Size",
                                       "Family Type",     "Package Size",
                                       "Version No",      "Qty Planned",
                                       "Actual Produced", "Units of Measure Produced",
                                       "Waste Produced",  "Rejects"};

// Goes to the HTML file alone. A CSV row needs no opening, but each place that closes an HTML row
// must also put a newline in the CSV file, or two rows run together there.
const char* const RowOpen = "<tr bgcolor='#EEEEEE'>\n";
const char* const PageBreakRow = "<tr><td STYLE='page-break-after:always;'></td></tr>\n";
const char* const WarningCaption = "Warning Message";
// Upper limit of run numbers taken from the dialog: the first comes from GetText, and cells 1 to
// 50 give at most fifty more. The limit also bounds the length of the OR chain that Filter builds.
constexpr int MaxRuns = 51;

// Takes a span so that the same code serves the seventeen FEED headings and the fourteen of the
// product layout. The row is ended once per output, with a closing tag in the HTML and a newline
// in the CSV.
void WriteHeadingRow(TReportContext& page, std::span<const char* const> headings) {
    BufFPutS("<TR class='heading'>\n", page.HtmlFile);
    WriteHeadingCells(page, headings);
    BufFPutS("</TR>\n", page.HtmlFile);
    BufFPutS("\n", page.CsvFile);
}

// Besides the calls in Run, this is stored in the sheet as RunHeadingRow, so its signature must
// fit that member. It looks at FeedLayout when it is called, which means Run has to set the layout
// before anything uses the callback.
void WriteHeadingRowAgain(TProductionSheet& sheet) {
    if (sheet.FeedLayout)
        WriteHeadingRow(*sheet.Page, FeedHeadingsAgain);
    else
        WriteHeadingRow(*sheet.Page, ProductHeadings);
}

// Turns a label colour name into the cell flags that show it, ignoring case, so "BLUE" and "Blue"
// both give CellBlueRow.
int LabelColourFlags(const std::string& colour) {
    static const struct {
        const char* Name;
        int Flags;
    } Colours[] = {{"Blue", CellBlueRow},  {"Yellow", CellYellowRow}, {"Red", CellRed},
                   {"Orange", CellOrange}, {"Green", CellGreen},      {"White", CellWhite},
                   {"Pink", CellPink}};
    for (const auto& c : Colours)
        if (SameNoCase(colour.c_str(), c.Name))
            return c.Flags;
    // An empty or unlisted colour still prints its text, in bold and without a colour of its own.
    return CellBold;
}

// The dialog's choices, read and checked after each press of View.
struct TChoices {
    std::string Year, WeekNo, BatchCode;
    std::vector<std::string> Runs;
    // Numeric forms of Year and WeekNo, filled when those texts are checked. Whether a year or
    // week was chosen is decided by the text being non-empty, not by the number, since 0 is also
    // the value left when nothing was entered.
    long YearNumber = 0, WeekNumber = 0;
    std::string Summary1, Summary2;
    bool Costs = false, QualityControl = false, EstimatedRaw = false;
};

// One run of the report, from dialog to finished page. Run loops on Ask and ReadChoices until a
// choice has records, then fetches the runs one at a time through a_ while the lookups for the
// current run go through b_. The choices, the sheet and the totals are kept as members, so an
// object is meant for a single call of Run.
class TProductionReport {
public:
    // Keeps references to the entry and its page without owning them, so the entry must outlive
    // this object.
    explicit TProductionReport(TEntryRun& entry) : entry_(entry), page_(entry.Page()) {}
    void Run();

private:
    bool ReadChoices();
    std::string Filter(long latestYear) const;
    void ReadRun(TSQLStatement& statement, TProductionRun& run);
    std::string PigmentText(const TProductionRun& run);
    bool PlannedHours(const TProductionRun& run, double& hours);
    void WriteFeedRow(const TProductionRun& run);
    void WriteProductRow(const TProductionRun& run);
    void WriteCustomerRows(const TProductionRun& run);
    void WriteCommentRows(const TProductionRun& run);
    void WriteGrandTotal();
    long FirstNumber(TSQLStatement& statement, const std::string& sql);

    TEntryRun& entry_;
    TReportContext& page_;
    TChoices choices_;
    // Context handed to the section writers. Its Outer and Inner are plain pointers into a_ and
    // b_, valid only until Run resets those two.
    TProductionSheet sheet_;
    // Two statement pairs because lookups are made while the list of runs is still being fetched:
    // a_ holds that open cursor and b_ serves the queries made for each run. Running a lookup on
    // a_ inside the loop would replace the result being read.
    std::unique_ptr<TStatementPair> a_, b_;
    // Sums for the FEED grand total. The quantity to produce is added in Run for each run read,
    // the other two in WriteFeedRow as their cells are written, so they stay zero in the product
    // layout.
    double totalToProduce_ = 0, totalBatches_ = 0, totalBatched_ = 0;
};

// Reads the dialog; false after the warning of a choice that cannot be run (the dialog is asked again).
bool TProductionReport::ReadChoices() {
    TParamDialog& dialog = *entry_.Run.Dialog;
    // Everything is gathered in a local copy and moved into choices_ only after the last check, so
    // a rejected dialog leaves the earlier choices as they were.
    TChoices c;
    c.Year = dialog.GetText("Year");
    c.WeekNo = dialog.GetText("WeekNo");
    c.BatchCode = dialog.GetText("ProdBatchCode");
    // The first run comes from GetText and the others from index 1 on, so the first is not added
    // twice. The first empty cell ends the list.
    std::string first = dialog.GetText("RunNo");
    if (!first.empty()) {
        c.Runs.push_back(first);
        for (int i = 1; i < MaxRuns; ++i) {
            std::string next = dialog.GetCell("RunNo", 0, i);
            if (next.empty())
                break;
            c.Runs.push_back(next);
        }
    }
    c.Costs = dialog.GetCheck("Costs") != 0;
    c.QualityControl = dialog.GetCheck("QC") != 0;
    c.EstimatedRaw = dialog.GetCheck("EstRaw") != 0;

    // Summary1 starts as the year and is replaced further down when runs or a batch code are
    // chosen, because Filter then ignores the year. The user's text is escaped here, since the
    // summaries already contain markup of their own.
    c.Summary1 = c.Year.empty() ? "<b> Production Year : </b><br> Current Year"
                                : "<b> Production Year : </b><br> " + HtmlEscaped(c.Year.c_str());
    if (!c.WeekNo.empty())
        c.Summary2 = "<b> Production Week No : </b><br> " + HtmlEscaped(c.WeekNo.c_str());
    // Filter can follow only one of the two, so choosing both is refused rather than one being
    // dropped silently.
    if (!c.Runs.empty() && !c.BatchCode.empty()) {
        AppMessageBox(entry_.Run.Parent,
                      "Please do not select both a Production Run no and a Product Batch Code",
                      WarningCaption, AppBoxIconError);
        return false;
    }
    if (!c.Runs.empty()) {
        c.Summary1 = "<b> Production Run No : </b><br> " + HtmlEscaped(c.Runs[0].c_str());
        for (size_t i = 1; i < c.Runs.size(); ++i)
            c.Summary1 += ", " + HtmlEscaped(c.Runs[i].c_str());
    } else if (!c.BatchCode.empty()) {
        c.Summary1 = "<b> Production Batch Code : </b><br> " + HtmlEscaped(c.BatchCode.c_str());
    }
    // Reached without a year or week, for instance when only run 1234 is chosen: the second
    // summary then says that the years and weeks are not restricted. If nothing at all was chosen
    // the text is set too, but the next check rejects the dialog.
    if (c.Summary2.empty() && c.Year.empty() && c.WeekNo.empty())
        c.Summary2 = "<b> Production Year : </b>All <br><b> Production Week No : </b>All";
    if (c.Year.empty() && c.WeekNo.empty() && c.Runs.empty() && c.BatchCode.empty()) {
        AppMessageBox(entry_.Run.Parent, "Please select a Report Options", WarningCaption, AppBoxIconError);
        return false;
    }
    // The combos take typed text too: the year and week go into the query only as whole numbers.
    if (!c.Year.empty() && !TypedWholeNumber(c.Year.c_str(), c.YearNumber)) {
        AppMessageBox(entry_.Run.Parent, "The Production Year must be a whole number such as 2026.",
                      WarningCaption, AppBoxIconError);
        return false;
    }
    if (!c.WeekNo.empty() && !TypedWholeNumber(c.WeekNo.c_str(), c.WeekNumber)) {
        AppMessageBox(entry_.Run.Parent, "The Production Week No must be a whole number such as 12.",
                      WarningCaption, AppBoxIconError);
        return false;
    }
    choices_ = std::move(c);
    return true;
}

// Builds the WHERE clause used both for counting the runs and for reading them, so the two queries
// select by the same rule. A batch code comes first, then run numbers, and only without either do
// year and week apply. latestYear matters only in that last case, when a week was given without a
// year.
std::string TProductionReport::Filter(long latestYear) const {
    const TChoices& c = choices_;
    if (!c.BatchCode.empty())
        return " WHERE Product_Batch_Code = " + SqlText(c.BatchCode);
    if (!c.Runs.empty()) {
        // The alternatives stand in parentheses so they remain one condition if more is added
        // behind them. Runs 101 and 102 give WHERE (Prod_Run_No = '101' Or Prod_Run_No='102');
        // they are quoted because run numbers are kept as text.
        std::string filter = " WHERE (Prod_Run_No = " + SqlText(c.Runs[0]);
        for (size_t i = 1; i < c.Runs.size(); ++i)
            filter += " Or Prod_Run_No=" + SqlText(c.Runs[i]);
        return filter + ")";
    }
    std::string filter = " WHERE year(Prod_Date) = ";
    filter += SqlNumber(c.Year.empty() ? latestYear : c.YearNumber);
    if (!c.WeekNo.empty())
        filter += std::string(" AND Week_No = ") + SqlNumber(c.WeekNumber);
    return filter;
}

// Returns the first column of the first row, or 0 when the query fails or finds nothing. For the
// run count this means a failed query ends in the same "no records" message as an empty result.
// The cursor is closed on both paths, so the caller can use the statement again.
long TProductionReport::FirstNumber(TSQLStatement& statement, const std::string& sql) {
    long value = 0;
    if (RunLogged(entry_.Run.Parent, statement, sql.c_str()) && IsFetchedRow(statement.Fetch()))
        value = statement.GetLong(0);
    statement.CloseCursor();
    return value;
}

// Copies the current row into the run by column name, so each name read here must be in the select
// list that Run builds. After this the writers work from the run and not from the open cursor.
void TProductionReport::ReadRun(TSQLStatement& s, TProductionRun& run) {
    TReportRun& r = entry_.Run;
    auto text = [&](const char* column) { return std::string(r.Column(s, column)); };
    run.LabelColour = text("Label_Colour");
    run.DespatchDate = text("Despatch_Date");
    run.VersionNo = r.Number(s, "Version_No");
    run.RunSeqNo = r.Number(s, "Run_Seq_No");
    run.ProductBatchCode = text("Product_Batch_Code");
    run.ProdDate = text("Prod_Date");
    run.ProdRunNo = text("Prod_Run_No");
    run.RecipeNo = r.Number(s, "Recipe_No");
    run.FamilyName = text("Family_Name");
    run.FamilyType = text("Family_Type");
    run.ProductSize = text("Product_Size");
    run.PackageSize = r.Number(s, "Package_Size");
    run.CreatedDate = text("Created_Date");
    run.CreatedTime = text("Created_Time");
    run.BatchesReq = r.Number(s, "Batches_Req");
    run.QtyBatched = r.Number(s, "Qty_Batched");
    run.QtyToProduced = r.Number(s, "Qty_to_Produced");
    run.ActualProduced = r.Number(s, "Actual_Produced");
    run.ActualWaste = r.Number(s, "Actual_Waste");
    run.RunHoursPlanned = r.Number(s, "Run_Hours_Planned");
    // Comment and Comments are separate columns: Comment goes under "Tickets / Instructions" in
    // the FEED row, while Comments becomes the "Production Comments" row of WriteCommentRows.
    run.Comment = text("Comment");
    run.QtyUnits = text("Qty_Units");
    run.RejectActual = r.Number(s, "Reject_Actual");
    run.OrderNo = text("Order_No");
    run.OrderDate = text("Order_Date");
    run.CustNo = text("Cust_No");
    run.Name = text("Name");
    run.BlendStartTime = text("Blend_Start_Time");
    run.BlendEndTime = text("Blend_End_Time");
    run.PackStartTime = text("Pack_Start_Time");
    run.PackEndTime = text("Pack_End_Time");
    run.EmulsStartTime = text("Emuls_Start_Time");
    run.EmulsEndTime = text("Emuls_End_Time");
    run.BlendTemp = r.Number(s, "Blend_Temp");
    run.VolatileAddTemp = r.Number(s, "Volatile_Add_Temp");
    run.PossibleConEvents = text("Possible_Con_Events");
    run.Comments = text("Comments");
    run.StartTime = text("Start_Time");
}

// The recipe's pigments with their target values, one per line.
std::string TProductionReport::PigmentText(const TProductionRun& run) {
    // The specification lines are matched on family name, family type, size, recipe and version
    // together. The join to Constituent is there for its Use_Pigment column, which keeps
    // ingredients that are not pigments out of the list.
    std::string sql = "select mps.Constituent,mps.Target_Value from Master_Product_Spec as mps"
                      " join Constituent as c on c.Constituent = mps.Constituent where mps.Family_Name=" +
                      SqlText(run.FamilyName) + " and mps.Family_Type=" + SqlText(run.FamilyType) +
                      " and mps.Product_Size=" + SqlText(run.ProductSize) +
                      " and mps.Recipe_No=" + std::string(SqlNumber(run.RecipeNo)) +
                      " and mps.Version_No=" + std::string(SqlNumber(run.VersionNo)) +
                      " and c.Use_Pigment = 'Yes'";
    TSQLStatement& b = *b_->Statement;
    std::string html;
    bool ran = RunLogged(entry_.Run.Parent, b, sql.c_str());
    // ran is tested first, so nothing is fetched after a failed query. In that case, or when the
    // recipe has no pigments, the text stays empty and so does the cell.
    while (ran && b.Succeeded() && IsFetchedRow(b.Fetch())) {
        // Only the name from the database is escaped. The line breaks added below must remain
        // markup, which is why WriteFeedRow passes the finished text as THtml.
        html += HtmlEscaped(ColumnString(b, "Constituent").c_str());
        html += " Value: ";
        html += FormatNumber(b.GetDoubleByName("Target_Value"), "2");
        html += "<br>";
    }
    b.CloseCursor();
    return html;
}

// The run's planned hours: as stored, or worked out from the master product's planning values when none
// are stored.  False when the user declined a missing planning value.
bool TProductionReport::PlannedHours(const TProductionRun& run, double& hours) {
    std::string sql =
        "SELECT Run_Time,Loss_Factor,Min_Order_Qty,Units,Expire_Months,Methodology,Die_Change_Time "
        "FROM Master_Product WHERE Family_Name=" +
        SqlText(run.FamilyName) + " AND Recipe_No=" + SqlNumber(run.RecipeNo) +
        " AND Product_Size=" + SqlText(run.ProductSize) + " AND Family_Type=" + SqlText(run.FamilyType);
    TSQLStatement& b = *b_->Statement;
    // These zeros stay when the master product is not found, and CheckPlanningValues takes zero as
    // not entered. A missing product therefore leads to the same questions as a product with empty
    // planning values.
    double runTime = 0, lossFactor = 0, dieChange = 0;
    if (RunLogged(entry_.Run.Parent, b, sql.c_str()) && IsFetchedRow(b.Fetch())) {
        runTime = b.GetDoubleByName("Run_Time");
        lossFactor = b.GetDoubleByName("Loss_Factor");
        dieChange = b.GetDoubleByName("Die_Change_Time");
    }
    b.CloseCursor();
    hours = run.RunHoursPlanned;
    // Zero counts as no stored hours; any other stored value is used as it is, and the user is not
    // asked about planning values.
    if (hours != 0)
        return true;
    // runTime and dieChange are passed by reference and come back with the defaults the user
    // accepts. The loss factor is only asked about and takes no part in the hours. For 4000 units
    // at a rate of 0.25 with a die change of 2, PlanRunHours gives 4000 / 1000 * (1 / 0.25) + 2 =
    // 18 hours.
    if (!CheckPlanningValues(entry_.Run.Parent, lossFactor, runTime, dieChange))
        return false;
    // A run issued from the production programme stores no batch quantity, only the quantity to make:
    // its hours come from that, not from nothing (which left the die change alone).
    hours = PlanRunHours(run.QtyBatched != 0 ? run.QtyBatched : run.QtyToProduced, runTime, dieChange);
    return true;
}

// Both lookups are made before any cell is written, and one after the other, because they share
// the statement in b_. The cells that follow must keep the order of FeedHeadings.
void TProductionReport::WriteFeedRow(const TProductionRun& run) {
    std::string pigments = PigmentText(run);
    double hours = 0;
    // Asked before the row begins: a declined planning value leaves the hours empty, never half a row.
    bool hoursKnown = PlannedHours(run, hours);
    BufFPutS(RowOpen, page_.HtmlFile);
    page_.WriteFirstCell(run.ProdRunNo.c_str(), "center");
    page_.WriteNextCell(FormatNumber(run.RunSeqNo, ""), "center");
    page_.WriteNextCell(run.FamilyName.c_str(), "center");
    page_.WriteNextCell(run.ProductSize.c_str(), "center");
    page_.WriteNextCell(THtml(pigments.c_str()), "left");
    page_.WriteNextCell(FormatNumber(run.VersionNo, ""), "center");
    page_.WriteNextCell(FormatNumber(run.RecipeNo, ""), "center");
    page_.WriteNextCell(run.LabelColour.c_str(), "center", LabelColourFlags(run.LabelColour));
    page_.WriteNextCell(FormatNumber(run.QtyToProduced, "0"), "right");
    page_.WriteNextCell(FormatNumber(run.BatchesReq, "0"), "right");
    totalBatches_ += run.BatchesReq;
    page_.WriteNextCell(FormatNumber(run.QtyBatched, "0"), "right");
    totalBatched_ += run.QtyBatched;
    page_.WriteNextCell(FormatNumber(run.PackageSize, "0"), "center");
    page_.WriteNextCell(IsoToDisplayDate(run.ProdDate.c_str()), "center");
    page_.WriteNextCell(run.Comment.c_str(), "left");
    page_.WriteNextCell(IsoToDisplayDate(run.DespatchDate.c_str()), "center");
    // After a declined question the cell is left empty instead of showing 0, and the row and the
    // report go on.
    page_.WriteNextCell(hoursKnown ? FormatNumber(hours, "2") : "", "right");
    page_.WriteNextCell(run.StartTime.c_str(), "center");
    BufFPutS("</tr>\n", page_.HtmlFile);
    BufFPutS("\n", page_.CsvFile);
}

// The main row of a run in the product layout, with its cells in the order of ProductHeadings. It
// needs no query and adds to no totals.
void TProductionReport::WriteProductRow(const TProductionRun& run) {
    BufFPutS(RowOpen, page_.HtmlFile);
    page_.WriteFirstCell(run.ProdRunNo.c_str(), "center");
    page_.WriteNextCell(run.ProductBatchCode.c_str(), "center");
    page_.WriteNextCell(IsoToDisplayDate(run.ProdDate.c_str()), "center");
    page_.WriteNextCell(FormatNumber(run.RecipeNo, ""), "center");
    page_.WriteNextCell(run.FamilyName.c_str(), "center");
    page_.WriteNextCell(run.ProductSize.c_str(), "center");
    page_.WriteNextCell(run.FamilyType.c_str(), "center");
    page_.WriteNextCell(FormatNumber(run.PackageSize, "0"), "center");
    page_.WriteNextCell(FormatNumber(run.VersionNo, ""), "center");
    page_.WriteNextCell(FormatNumber(run.QtyToProduced, "0"), "center");
    page_.WriteNextCell(FormatNumber(run.ActualProduced, "0"), "center");
    page_.WriteNextCell(run.QtyUnits.c_str(), "center");
    page_.WriteNextCell(FormatNumber(run.ActualWaste, "0"), "center");
    page_.WriteNextCell(FormatNumber(run.RejectActual, "0"), "center");
    BufFPutS("</tr>\n", page_.HtmlFile);
    BufFPutS("\n", page_.CsvFile);
}

// Writes a row of twelve headings and a row of twelve values beneath it. The two are matched by
// position alone, so a heading added here needs its value at the same place below.
void TProductionReport::WriteCustomerRows(const TProductionRun& run) {
    static const char* const Headings[] = {"Customer No",
                                           "Customer Name",
                                           "Order No",
                                           "Order Date",
                                           "Blend Start Time",
                                           "Blend End Time",
                                           "Filling Start Time",
                                           "Filling End Time",
                                           "Emulsification Start Time",
                                           "Emulsification End Time",
                                           "Max Blend Temperature (c)",
                                           "Volatile Addition Temp (c)"};
    BufFPutS(RowOpen, page_.HtmlFile);
    bool first = true;
    // The first cell of a row goes through WriteFirstCell and the rest through WriteNextCell, as
    // in the other rows; the flag makes that choice within the loop.
    for (const char* heading : Headings) {
        if (first)
            page_.WriteFirstCell(heading, "center", CellHeading);
        else
            page_.WriteNextCell(heading, "center", CellHeading);
        first = false;
    }
    BufFPutS("</tr>\n", page_.HtmlFile);
    BufFPutS("\n", page_.CsvFile);
    BufFPutS(RowOpen, page_.HtmlFile);
    page_.WriteFirstCell(run.CustNo.c_str(), "center");
    page_.WriteNextCell(run.Name.c_str(), "left");
    page_.WriteNextCell(run.OrderNo.c_str(), "center");
    page_.WriteNextCell(IsoToDisplayDate(run.OrderDate.c_str()), "center");
    // The order follows the headings from "Blend Start Time" to "Emulsification End Time"; the
    // Pack times stand under the two "Filling" headings. Pointers are used so the strings are not
    // copied into the list.
    for (const std::string* time : {&run.BlendStartTime, &run.BlendEndTime, &run.PackStartTime,
                                    &run.PackEndTime, &run.EmulsStartTime, &run.EmulsEndTime})
        page_.WriteNextCell(time->c_str(), "center");
    page_.WriteNextCell(FormatNumber(run.BlendTemp, "2"), "center");
    page_.WriteNextCell(FormatNumber(run.VolatileAddTemp, "2"), "center");
    BufFPutS("</tr>\n", page_.HtmlFile);
    BufFPutS("\n", page_.CsvFile);
}

// Adds up to two rows below the run, in either layout, and skips a text that is empty. The label
// and a value spanning eleven columns make twelve, the width of the rows from WriteCustomerRows.
void TProductionReport::WriteCommentRows(const TProductionRun& run) {
    const std::pair<const char*, const std::string*> rows[] = {
        {"Production Comments", &run.Comments}, {"Possible Contamination Events", &run.PossibleConEvents}};
    for (const auto& [label, text] : rows) {
        if (text->empty())
            continue;
        BufFPutS(RowOpen, page_.HtmlFile);
        page_.WriteFirstCell(label, "right", CellHeading);
        page_.WriteNextCell(text->c_str(), "left", 0, " colspan=11");
        BufFPutS("</tr>\n", page_.HtmlFile);
        BufFPutS("\n", page_.CsvFile);
    }
}

// The label and seven empty cells fill the first eight FEED columns, so the three sums fall under
// Target Qty, No of Batches Planned and Batch Qty. Six more empty cells complete the seventeen.
// Changing the FEED columns means changing both loop counts.
void TProductionReport::WriteGrandTotal() {
    BufFPutS(RowOpen, page_.HtmlFile);
    page_.WriteFirstCell("Grand Total", "left", CellBalanceLarge);
    for (int i = 0; i < 7; ++i)
        page_.WriteNextCell("", "left", CellBalanceLarge);
    for (double total : {totalToProduce_, totalBatches_, totalBatched_})
        page_.WriteNextCell(FormatNumber(total, "0"), "right", CellBalanceLarge);
    for (int i = 0; i < 6; ++i)
        page_.WriteNextCell("", "left", CellBalanceLarge);
    BufFPutS("</tr>\n", page_.HtmlFile);
    BufFPutS("\n", page_.CsvFile);
}

void TProductionReport::Run() {
    HWND parent = entry_.Run.Parent;
    long runCount = 0;
    bool feed = false;
    std::string filter;
    for (;;) {
        // Cancelling leaves before the page head is written. A rejected choice or one without
        // records comes round to this call again, so the user can correct it.
        if (!entry_.Ask())
            return;
        if (!ReadChoices())
            continue;
        // Created once, after the first valid choice, and kept for later rounds of the loop.
        if (!a_) {
            a_ = std::make_unique<TStatementPair>();
            b_ = std::make_unique<TStatementPair>();
        }
        TSQLStatement& a = *a_->Statement;
        std::string familyType;
        const char* typeSql = "SELECT Family_Type FROM Family_Type where is_default='Yes'";
        bool ran = RunLogged(parent, a, typeSql);
        while (ran && a.Succeeded() && IsFetchedRow(a.Fetch()))
            familyType = ColumnString(a, "Family_Type");
        a.CloseCursor();
        // Without a default family type the text is empty and the product layout is used. If
        // several types are marked as default, the last one fetched decides.
        feed = SameNoCase(familyType.c_str(), "FEED");
        long latestYear = 0;
        // A week number alone would match that week in every year, so it is tied to the newest
        // year found in the table. With a year, runs or a batch code but no week, the query is not
        // needed.
        if (!choices_.WeekNo.empty() && choices_.Year.empty())
            latestYear =
                FirstNumber(a, "select distinct year(Prod_Date) from Master_Product_Production order by "
                               "year(Prod_Date) DESC");
        filter = Filter(latestYear);
        // Counted before anything is written: a choice without runs goes back to the dialog and the
        // page gets its head once, for the choice that is printed.
        runCount = FirstNumber(a, "SELECT count(*) FROM Master_Product_Production" + filter);
        if (runCount > 0)
            break;
        AppMessageBox(parent, "Sorry No Production Records found", WarningCaption, AppBoxIconError);
    }

    page_.WriteHtmlHead(0, choices_.Summary1.c_str(), choices_.Summary2.c_str(), "",
                        entry_.VersionCell.c_str());
    // The sheet is filled before the first section writer is called, as they get their statements,
    // options and layout from it.
    sheet_.Parent = parent;
    sheet_.Page = &page_;
    sheet_.Outer = a_->Statement.get();
    sheet_.Inner = b_->Statement.get();
    sheet_.Costs = choices_.Costs;
    sheet_.QualityControl = choices_.QualityControl;
    sheet_.FeedLayout = feed;
    sheet_.RunHeadingRow = WriteHeadingRowAgain;
    BufFPutS("<TABLE WIDTH='100%'>\n", page_.HtmlFile);
    if (feed)
        WriteHeadingRow(page_, FeedHeadings);
    else
        WriteHeadingRow(page_, ProductHeadings);

    TSQLStatement& a = *a_->Statement;
    std::string sql =
        "SELECT "
        "Label_Colour,Despatch_Date,Version_No,Run_Seq_No,Product_Batch_Code,Prod_Date,Prod_Run_No,Recipe_No,"
        "Family_Name,Family_Type,Product_Size,Package_Size,Created_Date,Created_Time,Week_No,Batches_Req,"
        "Actual_Batches_Used,Bags_Required,Actual_Bags_Used,Qty_Batched,Qty_to_Produced,Actual_Produced,"
        "Waste_Planned,Actual_Waste,Reblend_Planned,Actual_Reblend,Next_Seq_Number,Archive,Last_Update_Date,"
        "Last_Update_Time,Run_Hours_Planned,Comment,Person_Responsible,Qty_Units,Reject_Actual,Order_No,"
        "Order_Date,"
        "Cust_No,Name,Blend_Start_Time,Blend_End_Time,Pack_Start_Time,Pack_End_Time,Emuls_Start_Time,"
        "Emuls_End_Time,Blend_Temp,Volatile_Add_Temp,Possible_Con_Events,Comments,Start_Time FROM "
        "Master_Product_Production" +
        filter + " ORDER BY Prod_Run_No,Run_Seq_No";
    bool ran = RunLogged(parent, a, sql.c_str());
    page_.Output(parent, "%s", "Processing...");
    long runsRead = 0, runsFinished = 0;
    std::string runList;
    // ran is tested first, so a failed query skips the loop. The loop also ends once the output
    // window has been closed, and the code after it still runs with the runs gathered so far.
    while (ran && a.Succeeded() && IsFetchedRow(a.Fetch()) && page_.IsOutputWindowOpen()) {
        DispatchWaitingMessages();
        TProductionRun run;
        ReadRun(a, run);
        ++runsRead;
        totalToProduce_ += run.QtyToProduced;
        // Collects the runs actually printed as one condition for the totals after the loop: the
        // first opens the clause and its parenthesis, later ones are joined with OR. The
        // parenthesis is closed after the loop, and only if a run was read, so an empty list stays
        // an empty string.
        runList += (runList.empty() ? " where (Prod_Run_no=" : " OR Prod_Run_no=") + RunListPart(run);
        if (feed) {
            WriteFeedRow(run);
        } else {
            WriteProductRow(run);
            WriteCustomerRows(run);
        }
        WriteCommentRows(run);
        if (!feed) {
            WriteRunRawMaterials(sheet_, run);
            WriteRunExpenses(sheet_, run);
        }
        ++runsFinished;
        // runCount comes from the count taken before printing, so no new heading row is begun
        // after the last run. With three runs in the product layout, new tables start after the
        // first and second only.
        if (runsFinished < runCount) {
            if (!feed) {
                BufFPutS("<TABLE WIDTH='100%'>\n", page_.HtmlFile);
                WriteHeadingRowAgain(sheet_);
            } else if (runsRead > RowsBeforeBreak) {
                BufFPutS(PageBreakRow, page_.HtmlFile);
                WriteHeadingRowAgain(sheet_);
            }
        }
        WriteRunQualityControl(sheet_, run);
    }
    a.CloseCursor();
    if (!runList.empty())
        runList += ")";
    // The sums and the actual raw material totals come once, after the last run, in the FEED
    // layout; in the product layout each run had its raw materials and expenses written inside the
    // loop.
    if (feed) {
        WriteGrandTotal();
        WriteActualRawTotals(sheet_, runList);
    }
    if (choices_.EstimatedRaw) {
        WriteEstimatedRawMaterials(sheet_, runList);
        WriteEstimatedExpenses(sheet_, runList);
    }
    // From here the statement pointers in sheet_ are no longer valid, so a section that needs the
    // database has to be written above this point.
    b_.reset();
    a_.reset();
    entry_.Finish();
}

} // namespace

// A const at namespace scope has internal linkage by default; extern makes this one reachable from
// other source files. It is given the FEED headings although the layout is not known until Run has
// read the default family type.
extern const TReportDescription ProductionReportDescription = {"ProductionReport",
                                                               "MASPD",
                                                               "Production Report",
                                                               "3.12 11/12/2006",
                                                               'A',
                                                               0,
                                                               380,
                                                               300,
                                                               Fields,
                                                               FeedHeadings,
                                                               "Processing...",
                                                               nullptr,
                                                               nullptr,
                                                               nullptr};

} // namespace report

// Entry point for callers outside the namespace. It stops at once if the files cannot be opened.
// The entry is declared before the report, so it is destroyed after it and the references the
// report holds stay valid.
void ProductionReport(HWND parent) {
    using namespace report;
    TEntryRun entry(ProductionReportDescription, parent);
    if (!entry.OpenFiles())
        return;
    entry.LoadCompany();
    TProductionReport report(entry);
    report.Run();
}
