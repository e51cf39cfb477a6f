// The pallet quality status wizard: one production run not yet transferred to stock is chosen, and the
// quality status of its packed pallets is set one pallet at a time on screens of up to ten pallets, or
// for a range of pallet numbers.  Each status set goes to the run's packing rows and transfer pallets and
// is listed on the page "QC_Status".
//
// Every update runs on its own in autocommit.  A pallet that has no transfer row yet (the run has not
// gone to stock) is no error: its update simply touches no row.
#include <memory>
#include <string>

#include "asciitext.h"
#include "fielddialog.h"
#include "htmltext.h"
#include "numbers.h"
#include "quality/liststatus.h"
#include "rawmat_maint/rawpage.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"

namespace report {

namespace {

// Control runs from choosing a run, through writing the page head, to a loop that fetches pallet
// numbers and stops at each full screen to ask for statuses. The pallet cursor stays open during
// that loop, so the updates go through a second statement. The chosen run's number, recipe and
// date are kept as members and form the WHERE clause of the count, the pallet list and the
// updates. Two flags, one for ending early and one for a status having been set, decide at the end
// whether the page is shown or only closed.
const char* const Title = "QC Pallet Production Status Wizard";
// One list serves twice: it fills the combos on the screens, and Apply passes it to ListedStatus
// to check what was entered.
const char* const Statuses = "PASSED;FROC;REBLEND;HOLD;RESIEVE;BLEED";
const char* const Warning = "Warning Message";
constexpr COLORREF Mandatory = RGB(0, 0, 0xCD); // #0000CD
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr int ScreenRows = 10;

std::unique_ptr<TFieldDialog> RunDialog() {
    auto dialog = std::make_unique<TFieldDialog>(Title);
    dialog->SetSize(400, 280);
    dialog->AddField(FieldStatic, 10, 10, 150, 10, "Select a Production Run No:", "", "", Mandatory);
    // ChooseRun reads this list by column position: 0 is the run number, 1 the recipe, 2 the
    // production date. Reordering the select list would put the wrong values into every WHERE
    // clause.
    TDialogField* runs =
        dialog->AddField(FieldList, 10, 20, 380, 200, "", "Run_No",
                         "select Prod_Run_No,Recipe_No,Prod_Date,Family_Name,TotalPallets from "
                         "Master_Product_Production where Stock_Status <> 'Transferred' order "
                         "by Prod_Run_No DESC");
    if (runs) {
        runs->SetItemData(0, 80);
        runs->SetItemData(1, 80);
        runs->SetItemData(2, 80);
        runs->SetItemData(3, 360);
    }
    dialog->AddField(FieldDefaultButton, 30, 260, 60, 14, "&View", "View");
    dialog->AddField(FieldCancelButton, 110, 260, 60, 14, "&Cancel", "Cancel");
    return dialog;
}

std::unique_ptr<TFieldDialog> PalletScreen() {
    auto screen = std::make_unique<TFieldDialog>("Pallet Screen");
    screen->SetSize(240, 360);
    screen->AddField(FieldStatic, 10, 10, 60, 10, "Pallet No");
    screen->AddField(FieldStatic, 80, 10, 60, 10, "QC Status:");
    return screen;
}

// Names the fields of one screen row, so ("Pallet_No", 3) gives "Pallet_No3". Screens creates the
// fields under these names, and Acceptable and Apply find them again by the same names.
std::string Numbered(const char* name, int n) {
    return name + std::to_string(n);
}

class TStatusWizard {
public:
    explicit TStatusWizard(HWND parent) : page_(parent, Title, Title) {}
    void Run();

private:
    bool ChooseRun();
    void WriteHead();
    void Screens();
    void CompleteScreen(TFieldDialog& screen, int n);
    // False when a typed pallet number is not a whole number (the screen is shown again).
    bool Acceptable(TFieldDialog& screen, int n);
    void Apply(TFieldDialog& screen, int n);
    void ListRow(const std::string& first, const std::string& status);
    // " where Prod_Run_No='..' and recipe_no=<n>", with " and Prod_Date='..'" for the packing rows.
    void AppendRun(TTextBuffer& sql, bool withDate) const;
    void Update(const char* table, bool withDate, const std::string& status, const std::string& palletMatch);

    TRawPage page_;
    // queries_ holds the open pallet cursor while Apply runs, so updates need updates_. Running
    // anything else on queries_ inside the fetch loop would disturb the list being read.
    TStatementPair queries_, updates_;
    std::unique_ptr<TFieldDialog> runs_;
    std::string runNo_, recipe_, prodDate_, highest_;
    long recipeNumber_ = 0;
    // Packing rows of the run that have a pallet number, counted as rows and not as distinct
    // pallets. It is shown as the total, and Apply compares the End Pallet No with it.
    long count_ = 0;
    // done_ ends the screens before the cursor runs out. updated_ records that a status was
    // submitted, even if its updates matched no row.
    bool done_ = false, updated_ = false;
};

// Opens the WHERE clause, so it must follow the table name directly, and whatever callers add
// afterwards has to begin with " and".
void TStatusWizard::AppendRun(TTextBuffer& sql, bool withDate) const {
    sql += " where Prod_Run_No=";
    AppendSqlLiteral(sql, runNo_.c_str());
    sql += " and recipe_no=";
    sql += SqlNumber(static_cast<double>(recipeNumber_));
    if (withDate) {
        sql += " and Prod_Date=";
        AppendSqlLiteral(sql, prodDate_.c_str());
    }
}

bool TStatusWizard::ChooseRun() {
    HWND parent = page_.Parent;
    for (;;) {
        int result = runs_->Run(parent);
        if (result == 0 || result == runs_->GetId("Cancel"))
            return false;
        if (!*runs_->GetText("Run_No")) {
            AppMessageBox(parent, "Please select a Production Run No", Warning, AppBoxIconError);
            continue;
        }
        runNo_ = runs_->GetCell("Run_No", 0);
        recipe_ = runs_->GetCell("Run_No", 1);
        prodDate_ = runs_->GetCell("Run_No", 2);
        // Cleared first because the result of the conversion is not tested: the number of a run
        // chosen earlier in this loop cannot carry over to this one.
        recipeNumber_ = 0;
        TypedWholeNumber(recipe_.c_str(), recipeNumber_);
        TTextBuffer sql("select count(*) from Master_Product_Packing");
        AppendRun(sql, true);
        sql += " and Pallet_No IS NOT NULL";
        count_ = static_cast<long>(QueryFigure(parent, *queries_.Statement, sql.GetText()));
        // A run without numbered pallets leads back to the list, so Screens starts only with a
        // count above zero.
        if (count_ > 0)
            return true;
        AppMessageBox(parent, "No Pallets found for this Run No", "Information Message", AppBoxIconError);
    }
}

void TStatusWizard::WriteHead() {
    std::string cell1 = "<b>Production Run No:</b><br>" + HtmlEscaped(runNo_.c_str());
    std::string cell2 = "<b>Product Code:</b><br>" + HtmlEscaped(recipe_.c_str());
    page_.Context.WriteHtmlHead(0, cell1.c_str(), cell2.c_str(), "",
                                "<b> Version No :</b><br> 3.0 28/11/2005");
    page_.Context.Output(page_.Parent, "Processing data please stand by...");
    page_.Html("<TABLE align=left WIDTH='50%'>\n<TR class='heading'>\n");
    const char* const headings[] = {"Container No", "Status"};
    page_.HeadingCells(headings);
    page_.Html("</TR>\n");
    page_.CsvLineEnd();
}

// n is one more than the number of pallet rows, so the range fields start below the last row. With
// three pallets n is 4 and y is 80, which puts the buttons at 170; with ten, n is 11 and they
// stand at 310.
void TStatusWizard::CompleteScreen(TFieldDialog& screen, int n) {
    int y = 20 * n;
    screen.AddField(FieldStatic, 10, y + 20, 150, 10, "or Start Pallet No:", "", "", Black);
    screen.AddField(FieldEdit, 10, y + 30, 60, 12, "", "StartPallet");
    screen.AddField(FieldStatic, 10, y + 50, 150, 10, "End Pallet No:", "", "", Black);
    screen.AddField(FieldEdit, 10, y + 60, 60, 12, "", "EndPallet");
    screen.AddField(FieldCombo, 80, y + 60, 90, 150, "", "StartEndStatus", Statuses);
    screen.AddField(FieldDefaultButton, 40, y + 90, 60, 14, "&Process or Skip ", "Process");
    screen.AddField(FieldCancelButton, 110, y + 90, 60, 14, "&Cancel", "Cancel");
}

// Checks the whole screen before Apply writes anything, so a bad number never leaves a screen half
// applied. A pallet number is tested only where its row has a status, while a typed start or end
// number is tested even when no range status is chosen.
bool TStatusWizard::Acceptable(TFieldDialog& screen, int n) {
    long number = 0;
    for (int k = 1; k < n; ++k) {
        std::string status = screen.GetText(Numbered("QC_Status", k).c_str());
        std::string pallet = screen.GetText(Numbered("Pallet_No", k).c_str());
        if (!status.empty() && !TypedWholeNumber(pallet.c_str(), number)) {
            std::string text = "The Pallet No \"" + pallet + "\" is not a whole number. Please correct it";
            AppMessageBox(page_.Parent, text.c_str(), Warning, AppBoxIconError);
            return false;
        }
    }
    for (const char* name : {"StartPallet", "EndPallet"}) {
        std::string typed = screen.GetText(name);
        if (!typed.empty() && !TypedWholeNumber(typed.c_str(), number)) {
            std::string text = "The Pallet No \"" + typed + "\" is not a whole number. Please correct it";
            AppMessageBox(page_.Parent, text.c_str(), Warning, AppBoxIconError);
            return false;
        }
    }
    return true;
}

void TStatusWizard::ListRow(const std::string& first, const std::string& status) {
    page_.Html("<TR>\n");
    page_.Context.WriteFirstCell(first.c_str(), "center");
    page_.Context.WriteNextCell(status.c_str(), "center");
    page_.Html("</TR>\n");
    page_.CsvLineEnd();
}

void TStatusWizard::Update(const char* table, bool withDate, const std::string& status,
                           const std::string& palletMatch) {
    // The pieces must be joined in this order: SET, then the WHERE from AppendRun, then
    // palletMatch, which begins with " and".
    TTextBuffer sql("update ");
    sql += table;
    sql += " SET Quality_Status=";
    AppendSqlLiteral(sql, status.c_str());
    AppendRun(sql, withDate);
    sql += palletMatch.c_str();
    // No row to update (no data) is no failure; only a refused statement is logged.
    RunLogged(page_.Parent, *updates_.Statement, sql.GetText());
    updates_.Statement->CloseCursor();
}

// The pallet fields can be edited, so the number now in the field is updated, not necessarily the
// one fetched. Single rows go first and the range last, so the range wins where they overlap:
// pallet 3 set to HOLD with a range 1 to 5 set to PASSED ends as PASSED, and both are listed.
void TStatusWizard::Apply(TFieldDialog& screen, int n) {
    for (int k = 1; k < n; ++k) {
        std::string status = ListedStatus(Statuses, screen.GetText(Numbered("QC_Status", k).c_str()));
        if (status.empty())
            continue;
        std::string pallet = screen.GetText(Numbered("Pallet_No", k).c_str());
        long number = 0;
        TypedWholeNumber(pallet.c_str(), number);
        ListRow(pallet, status);
        std::string match = std::string(" and Pallet_No=") + SqlNumber(static_cast<double>(number));
        Update("Master_Product_Packing", true, status, match);
        // The transfer pallets are matched by run, recipe and pallet number only, without the
        // production date.
        Update("Fin_Prod_Trans_Pallets", false, status, match);
        updated_ = true;
    }
    std::string start = screen.GetText("StartPallet"), end = screen.GetText("EndPallet");
    std::string status = ListedStatus(Statuses, screen.GetText("StartEndStatus"));
    long first = 0, last = 0;
    // A range needs both numbers and a listed status; if one is missing, it is passed over without
    // a message.
    if (!start.empty() && !end.empty() && !status.empty() && TypedWholeNumber(start.c_str(), first) &&
        TypedWholeNumber(end.c_str(), last)) {
        ListRow("Start Pallet No : " + start + " to End Pallet No : " + end, status);
        std::string match = std::string(" and Pallet_No >=") + SqlNumber(static_cast<double>(first));
        match += std::string(" and Pallet_No <=") + SqlNumber(static_cast<double>(last));
        Update("Master_Product_Packing", true, status, match);
        Update("Fin_Prod_Trans_Pallets", false, status, match);
        updated_ = true;
    }
    // Looks only at the end number, whether or not a range was applied. With a count of 40, an End
    // Pallet No of 40 makes this the last screen.
    if (!end.empty() && TypedWholeNumber(end.c_str(), last) && last == count_)
        done_ = true;
}

void TStatusWizard::Screens() {
    TSQLStatement& pallets = *queries_.Statement;
    TTextBuffer sql("select distinct pallet_no from Master_Product_Packing");
    AppendRun(sql, true);
    // Copied before any ORDER BY is added, so both queries select the same pallets. This one must
    // finish before the list is opened, because they share a statement.
    TTextBuffer highest(sql.GetText());
    highest += " order by Pallet_No DESC";
    TTextBuffer top;
    QueryText(page_.Parent, pallets, highest.GetText(), top);
    highest_ = top.GetText();
    sql += " order by Pallet_No";
    RunLogged(page_.Parent, pallets, sql.GetText());

    std::unique_ptr<TFieldDialog> screen = PalletScreen();
    // Only the first screen shows the total; the screens made later in the loop start again from
    // PalletScreen without it.
    screen->AddField(FieldStatic, 180, 10, 60, 10, "Total Pallets");
    screen->AddField(FieldStatic, 180, 20, 60, 10, FormatNumber(static_cast<double>(count_), ""),
                     "TotalPallets");
    int n = 1;
    while (pallets.Succeeded() && IsFetchedRow(pallets.Fetch())) {
        std::string pallet = ColumnString(pallets, "pallet_no");
        screen->AddField(FieldEdit, 10, 20 * n, 60, 12, pallet.c_str(), Numbered("Pallet_No", n).c_str());
        screen->AddField(FieldCombo, 80, 20 * n, 90, 150, "", Numbered("QC_Status", n).c_str(), Statuses);
        ++n;
        // n already counts the next row here, so a screen is full at ten pallets, when n reaches
        // 11. The highest pallet closes a shorter one: 23 pallets give screens of 10, 10 and 3.
        if (n <= ScreenRows && !SameNoCase(pallet, highest_))
            continue;
        CompleteScreen(*screen, n);
        for (;;) {
            int result = screen->Run(page_.Parent);
            // Cancel drops only what was entered on this screen; statuses applied from earlier
            // screens stay in the database.
            if (result == 0 || result == screen->GetId("Cancel")) {
                done_ = true;
                break;
            }
            // A refused screen is run again as the same object, and the cursor does not move on
            // until it is accepted or cancelled.
            if (Acceptable(*screen, n)) {
                Apply(*screen, n);
                break;
            }
        }
        screen = PalletScreen();
        n = 1;
        if (done_)
            break;
    }
    pallets.CloseCursor();
}

void TStatusWizard::Run() {
    if (!page_.Open("QC_Status", 'A'))
        return;
    LoadReportingCompany(page_.Context, page_.Parent);
    runs_ = RunDialog();
    if (!ChooseRun())
        return;
    WriteHead();
    Screens();
    page_.Context.Output(page_.Parent, "Preparing Report please wait...");
    // Closes the table that WriteHead opened, before either ending below closes the files.
    page_.Html("</table>\n</body>\n</html>\n");
    // The page opens when the pallets ran out or something was set; a Cancel or a range to the last
    // pallet with nothing set leaves it closed.
    if (!done_ || updated_)
        page_.Finish();
    else
        CloseReportFiles(page_.Context);
}

} // namespace

} // namespace report

// The wizard lives only for this call, so the chosen run, the count and both flags start afresh
// each time.
void QCProductionWizard(HWND parent) {
    report::TStatusWizard wizard(parent);
    wizard.Run();
}
