// The pallet status report: the finished-product pallets with their quality status, one row per pallet
// in its status's colour, a grand total and a table of counts and weights per status; or, in summary
// mode, one block per production run with its pallet count and the count and weight per status.
#include <memory>
#include <string>

#include "dates.h"
#include "heapstr.h"
#include "rptutil.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "stockrun.h"

namespace report {

namespace {

// The names RunNo, Status, FamilyName and Summary are the keys by which the report's entry
// function reads the answers back, so a name changed here must be changed there too.
const TParamField Fields[] = {
    {FieldStatic, 10, 10, 160, 10, "Run No. (leave blank for all):", "", ""},
    {FieldCombo, 10, 20, 160, 150, "", "RunNo",
     // Run numbers are texts: by their length first, so that they stand in the order of their numbers.
     "SELECT prod_run_no FROM Fin_Prod_Trans_Pallets GROUP BY prod_run_no ORDER BY len(prod_run_no),prod_run_no"},
    {FieldStatic, 10, 40, 160, 10, "or Status. (Leave blank for all):", "", ""},
    {FieldCombo, 10, 50, 160, 150, "", "Status",
     "SELECT DISTINCT Quality_Status FROM Fin_Prod_Trans_Pallets order by Quality_Status"},
    {FieldStatic, 10, 70, 160, 10, "Family Name (Leave blank for all):", "", ""},
    {FieldCombo, 10, 80, 160, 150, "", "FamilyName",
     "select distinct Family_Name from Fin_Prod_Trans_Pallets order by family_name"},
    {FieldCheck, 10, 100, 160, 12, "Summary Only", "Summary", ""},
    {FieldDefaultButton, 40, 120, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 120, 60, 14, "&Cancel", "Cancel", ""},
};

// Ten columns, in the order in which Rows writes a pallet's cells; the grand total row is padded
// to the same ten, so a column added here needs a cell in both.
const char* const DetailHeadings[] = {"Product Code",      "Family Name",   "Family Type", "Product Size",
                                      "Package Size",      "Production Run No", "Transfer Date", "Pallet No",
                                      "Pallet Weight",     "Quality Status"};
const char* const SummaryHeadings[] = {"Prod Run No", "Status", "Count", "Amount kg"};

// A colour of the page: its row opening and the attribute its cells carry.
struct TColour {
    const char* RowOpen;
    const char* Attributes;
};
// Joins neighbouring string literals while compiling, so the argument has to be a literal itself:
// "#FFC0CB" gives the row opening <tr bgcolor='#FFC0CB'> and the matching background style.
#define KORVEL_COLOUR(hex) {"<tr bgcolor='" hex "'>\n", "style='background-color:" hex ";'"}
const TColour Grey = KORVEL_COLOUR("#EEEEEE");
const TColour White = KORVEL_COLOUR("#FFFFFF");
const TColour Yellow = KORVEL_COLOUR("#FAFAD2");
const TColour Pink = KORVEL_COLOUR("#FFC0CB");
const TColour Red = KORVEL_COLOUR("#FF6347");
const TColour Lavender = KORVEL_COLOUR("#E6E6FA");
const TColour Green = KORVEL_COLOUR("#98FB98");
#undef KORVEL_COLOUR

// The quality statuses in the order their summary rows are written.
struct TStatus {
    // Compared with a pallet's Quality_Status through SameText; the label below is what the totals
    // print.
    const char* Name;
    // The colour of a pallet's own row, against that of the status's line in the totals. They
    // differ for PASSED alone, grey in the list and white in the totals.
    const TColour& Detail;
    const char* Label;
    const TColour& Summary;
};
const TStatus Statuses[] = {
    {"PASSED", Grey, "Passed", White},      {"HOLD", Yellow, "Hold", Yellow},   {"FROC", Pink, "Froc", Pink},
    {"FAILED", Red, "Failed", Red},         {"RESIEVE", Lavender, "Resieve", Lavender},
    {"BLEED", Green, "Bleed", Green},
};
// Sizes the count and weight arrays, which share their index with the table above: HOLD is entry
// 1, so its pallets are in counts_[1] and weights_[1]. A status added to the table gets its totals
// without further change.
constexpr int StatusCount = sizeof Statuses / sizeof Statuses[0];

// Reads the pallets and keeps the running figures between calls. Rows has to run first; then the
// caller writes either the last run's block or the detail totals, according to the mode given to
// Rows. It holds references to the entry and its page, so the entry must outlive it.
class TPalletStatus {
public:
    explicit TPalletStatus(TEntryRun& entry) : entry_(entry), page_(entry.Page()) {}
    void Rows(TSQLStatement& statement, bool summary);
    void WriteRunBlock(const std::string& runNo);
    void WriteDetailTotals();
    // The run number of the last row read ("" when there was none).
    const std::string& LastRun() const { return previousRun_; }

private:
    void ClearCounts();
    // Ends the row in the page and in the CSV file together, so that both keep the same rows.
    void End() {
        BufFPutS("</tr>\n", page_.HtmlFile);
        BufFPutS("\n", page_.CsvFile);
    }

    TEntryRun& entry_;
    TReportContext& page_;
    // Counts every pallet read, also one whose status is not in the table, so it can be more than
    // the sum of counts_. In summary mode it covers the current run, in detail mode the whole
    // report.
    long palletCount_ = 0;
    long counts_[StatusCount] = {};
    double weights_[StatusCount] = {};
    // Added to in detail mode alone, and for pallets of unlisted status too, so it can exceed the
    // sum of weights_.
    double grandWeight_ = 0;
    std::string previousRun_;
};

// Starts the figures of a new run in summary mode. The grand weight and the last run number are
// left as they are.
void TPalletStatus::ClearCounts() {
    palletCount_ = 0;
    for (int i = 0; i < StatusCount; ++i) {
        counts_[i] = 0;
        weights_[i] = 0;
    }
}

// Reads until the rows end, the statement fails or the output window is closed. Detail mode writes
// a row per pallet; summary mode writes a run's block only when the next run begins, which leaves
// the last run's block to the caller.
void TPalletStatus::Rows(TSQLStatement& statement, bool summary) {
    TReportRun& run = entry_.Run;
    // The member itself, not a copy, so that LastRun can still give the number after the loop.
    std::string& previousRun = previousRun_;
    int pageRows = 0;
    while (statement.Succeeded() && page_.IsOutputWindowOpen()) {
        DispatchWaitingMessages();
        // The messages just dispatched may have closed the window, so it is asked again before
        // another row is fetched.
        if (!page_.IsOutputWindowOpen() || !IsFetchedRow(statement.Fetch()))
            break;
        std::string runNo = run.Column(statement, "Prod_Run_No");
        std::string status = run.Column(statement, "Quality_Status");
        double weight = run.Number(statement, "Pallet_Weight");
        // Stands before this pallet is counted, or the pallet would go into the run before it.
        // With rows R1, r1, R2 the third row writes a block of two pallets, clears the figures and
        // then counts itself for R2.
        if (summary && !previousRun.empty() && !SameText(previousRun.c_str(), runNo.c_str())) {
            WriteRunBlock(previousRun);
            ClearCounts();
        }
        // Stays null when no status matches; the row is then opened plain below, as the loop has
        // written no opening for it.
        const char* attributes = nullptr;
        for (int i = 0; i < StatusCount; ++i) {
            if (!SameText(status.c_str(), Statuses[i].Name))
                continue;
            // Counted in both modes, as the per-status figures feed the run blocks as well as the
            // detail totals.
            ++counts_[i];
            weights_[i] += weight;
            attributes = Statuses[i].Detail.Attributes;
            if (!summary)
                BufFPutS(Statuses[i].Detail.RowOpen, page_.HtmlFile);
            break;
        }
        if (!summary) {
            if (!attributes)
                BufFPutS("<tr>\n", page_.HtmlFile);
            // A pallet of no known status is a plain row: its cells carry no attributes at all.
            auto cell = [&](bool first, const char* text, const char* align) {
                if (first && attributes)
                    page_.WriteFirstCell(text, align, 0, attributes);
                else if (first)
                    page_.WriteFirstCell(text, align);
                else if (attributes)
                    page_.WriteNextCell(text, align, 0, attributes);
                else
                    page_.WriteNextCell(text, align);
            };
            cell(true, FormatNumber(run.Number(statement, "Recipe_No"), ""), "left");
            for (const char* column : {"Family_Name", "Family_Type", "Product_Size", "Package_Size"})
                cell(false, run.Column(statement, column), "left");
            cell(false, runNo.c_str(), "center");
            cell(false, IsoToDisplayDate(run.Column(statement, "Transfer_Date")), "center");
            cell(false, FormatNumber(run.Number(statement, "Pallet_No"), "0"), "left");
            cell(false, FormatNumber(weight, "2"), "right");
            cell(false, status.c_str(), "left");
            grandWeight_ += weight;
            End();
            // Tested before the row is added, and the row that causes a break is counted after the
            // reset. With a limit of 40 the first break would follow row 42, and later ones come
            // after every 41 rows.
            if (pageRows > RowsBeforeBreak) {
                entry_.PageBreak();
                pageRows = 0;
            }
            ++pageRows;
        }
        // Takes the spelling of the latest pallet, so a run keyed in several ways is headed by the
        // one that sorts last.
        previousRun = runNo;
        ++palletCount_;
    }
}

// Writes the figures gathered since the last clearing under the number given, and does not clear
// them: that is left to Rows. Rows here have four cells, to match the summary headings.
void TPalletStatus::WriteRunBlock(const std::string& runNo) {
    BufFPutS(Grey.RowOpen, page_.HtmlFile);
    page_.WriteFirstCell(runNo.c_str(), "center", 0x22BC);
    page_.WriteNextCell("Pallet Count", "center", 0x22BC);
    page_.WriteNextCell(FormatNumber(palletCount_, "0"), "right", 0x22BC);
    page_.WriteNextCell("", "left", 0x22BC);
    End();
    BufFPutS("<tr>\n", page_.HtmlFile);
    page_.WriteFirstCell("", "left");
    // Starts at 1 because the first of the four cells is already written.
    for (int i = 1; i < 4; ++i)
        page_.WriteNextCell("", "left");
    End();
    for (int i = 0; i < StatusCount; ++i) {
        // A run lists only the statuses its pallets have, whereas the detail totals list the whole
        // table, zeros included.
        if (counts_[i] <= 0)
            continue;
        const char* attributes = Statuses[i].Summary.Attributes;
        BufFPutS(Statuses[i].Summary.RowOpen, page_.HtmlFile);
        page_.WriteFirstCell("", "left", 0, attributes);
        page_.WriteNextCell(Statuses[i].Label, "left", 0, attributes);
        page_.WriteNextCell(FormatNumber(counts_[i], "0"), "right", 0, attributes);
        page_.WriteNextCell(FormatNumber(weights_[i], "2"), "right", 0, attributes);
        End();
    }
}

// Closes the list with its grand total, then ends that table and opens a second one of three
// columns for the counts and weights per status. The second table is still open on return.
void TPalletStatus::WriteDetailTotals() {
    BufFPutS(Grey.RowOpen, page_.HtmlFile);
    page_.WriteFirstCell("Grand Total", "left", 0x202BC);
    // One label and seven blanks put the weight in the ninth column, under Pallet Weight; the
    // blank after it fills Quality Status.
    for (int i = 0; i < 7; ++i)
        page_.WriteNextCell("", "left", 0x202BC);
    page_.WriteNextCell(FormatNumber(grandWeight_, "2"), "right", 0x202BC);
    page_.WriteNextCell("", "left", 0x202BC);
    End();
    BufFPutS("</table><br><table><tr bgcolor='#EEEEEE'>\n", page_.HtmlFile);
    page_.WriteFirstCell("Status", "left", CellHeading);
    page_.WriteNextCell("Count", "left", CellHeading);
    page_.WriteNextCell("Amount kg", "left", CellHeading);
    End();
    BufFPutS(Grey.RowOpen, page_.HtmlFile);
    page_.WriteFirstCell("Total Pallets", "left", 0x22BC);
    // Pallets of unlisted status are in this figure but in none of the lines below, so those lines
    // may add up to less.
    page_.WriteNextCell(FormatNumber(palletCount_, "0"), "right", 0x22BC);
    page_.WriteNextCell("", "left", 0x22BC);
    End();
    BufFPutS("<tr>\n", page_.HtmlFile);
    page_.WriteFirstCell("", "left");
    page_.WriteNextCell("", "left");
    End();
    for (int i = 0; i < StatusCount; ++i) {
        const char* attributes = Statuses[i].Summary.Attributes;
        BufFPutS(Statuses[i].Summary.RowOpen, page_.HtmlFile);
        page_.WriteFirstCell(Statuses[i].Label, "left", 0, attributes);
        page_.WriteNextCell(FormatNumber(counts_[i], "0"), "right", 0, attributes);
        page_.WriteNextCell(FormatNumber(weights_[i], "2"), "right", 0, attributes);
        End();
    }
}

// Adds one choice to the page head, with All standing for an empty one. The value is read at once,
// so it must not be null.
void AppendChoice(TTextBuffer& cell, const char* label, const char* value) {
    if (*value)
        AppendSummary(cell, (std::string("<b>") + label + ":</b><br>").c_str(), value);
    else
        cell += (std::string("<b>") + label + ": <br>All</b>").c_str();
}

}  // namespace

// A const at namespace scope is private to its source file in C++; extern makes this one visible
// to others.
extern const TReportDescription PalletStatusReport = {
    "Fin_Prod_Trans_PalletsReport", "FinPallets", "Finished Products Pallet Status Report", "3.00 27/08/2007", 'A',
    0, 200, 160, Fields, DetailHeadings, "Processing data please stand by...", nullptr, nullptr, nullptr};

}  // namespace report

// Asks for the choices, writes the head and headings, runs one query and hands its rows to
// TPalletStatus, then writes the closing figures for the mode chosen. It returns early, before any
// page is written, when the files do not open or the question is not answered.
void Fin_Prod_Trans_PalletsReport(HWND parent) {
    using namespace report;
    TEntryRun entry(PalletStatusReport, parent);
    if (!entry.OpenFiles())
        return;
    entry.LoadCompany();
    if (!entry.Ask())
        return;
    std::string runNo = entry.Text("RunNo"), status = entry.Text("Status"), family = entry.Text("FamilyName");
    // Decides the headings, how the rows are read and which closing figures are written; these
    // three must agree, as the tables differ in their columns.
    const bool summary = entry.Check("Summary") != 0;
    TTextBuffer cells[3];
    AppendChoice(cells[0], "Prod Run No", runNo.c_str());
    AppendChoice(cells[1], "Quality Status", status.c_str());
    AppendChoice(cells[2], "Product Name", family.c_str());
    TReportContext& page = entry.Page();
    page.WriteHtmlHead(0, cells[0].GetText(), cells[1].GetText(), cells[2].GetText(), entry.VersionCell.c_str());
    BufFPutS("<TABLE WIDTH='100%'>\n<TR class='heading'>\n", page.HtmlFile);
    if (summary) {
        WriteHeadingCells(page, SummaryHeadings);
        BufFPutS("</tr>\n", page.HtmlFile);
    } else {
        WriteHeadingCells(page, DetailHeadings);
        BufFPutS("</TR>\n", page.HtmlFile);
    }
    BufFPutS("\n", page.CsvFile);

    TTextBuffer sql(TEMP_STRING_SIZE);
    // The where clause is always present, so that the choices below can be added to it in any
    // combination.
    sql = "select Recipe_No,Family_Name,Family_Type,Product_Size,Package_Size,Prod_Run_No,Transfer_Date,"
          "Next_Seq_Num,Pallet_No,Pallet_Weight,Quality_Status from Fin_Prod_Trans_Pallets where Recipe_No is not null";
    // A run number, status and family name in any letter case, as the plant's database compared them and as
    // the rows' colours and counts and the summary's blocks take them: older pallets carry "passed" or "Hold"
    // beside the list's spelling, and a run keyed "r1" on some of its pallets is still run R1.
    if (!runNo.empty())
        AppendMatchAnyCase(sql, "Prod_Run_No", runNo.c_str());
    if (!status.empty())
        AppendMatchAnyCase(sql, "Quality_Status", status.c_str());
    if (!family.empty())
        AppendMatchAnyCase(sql, "Family_Name", family.c_str());
    // A run's pallets come together in whatever letters each was keyed, so that the summary gives the run
    // one block, where their character codes would put other runs between the spellings.
    sql += " order by UPPER(Prod_Run_No),Prod_Run_No,Pallet_No";
    // Declared outside the block below, because its figures are still needed once the statement
    // and connection are gone.
    TPalletStatus report(entry);
    {
        TReportConnection connection(OpenReportConnection());
        // Declared after the connection and therefore destroyed before it, which a statement using
        // that connection needs.
        TSQLStatement statement(connection.get());
        int rc = statement.ExecDirect(sql.GetText());
        // 100 is SQL's code for no data, an empty answer and not an error. After a real failure it
        // is logged, Rows reads nothing and the closing figures are still written, at zero.
        if (!statement.Succeeded() && rc != 100)
            LogSqlError(parent, &statement, sql.GetText());
        page.Output(parent, "%s", "Processing data please stand by...");
        report.Rows(statement, summary);
        statement.CloseCursor();
    }
    // Rows leaves the last run's block unwritten, as no later run follows to set it off. Without
    // any rows this gives a block with no run number and a count of 0.
    if (summary)
        report.WriteRunBlock(report.LastRun());
    else
        report.WriteDetailTotals();
    entry.Finish();
}
