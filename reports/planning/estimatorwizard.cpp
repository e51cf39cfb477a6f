// The master product estimator's run: its dialog and the checks of each "OK", the run number, the product's
// planning and control values, the pages, and the user's decision.  Until the planning values are settled
// a refused choice shows the dialog again with the values kept; after that the run goes through to the end.
//
// Nothing is written to the database before the decision but the package size 0 row and missing stock
// location rows; every statement commits on its own.
#include "planning/estimatorwizard.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "asciitext.h"
#include "buffile.h"
#include "dates.h"
#include "fielddialog.h"
#include "heapstr.h"
#include "numbers.h"
#include "planning/estimatorstate.h"
#include "planning/estimatorwrites.h"
#include "planning/plansql.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "seqnum.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"

namespace report {

bool IsAllDigits(const char* text) {
    for (const char* c = text ? text : ""; *c; ++c)
        if (*c < '0' || *c > '9')
            return false;
    return true;
}

namespace {

const char* const Title = "Master Product Estimator / Maker Wizard";
const char* const ListTitle = "Raw Material for Production";
const char* const StatusText = "Version No : 3.25 02/05/2007";
const char* const VersionCell = "<b> Version No :</b><br> 3.25 02/05/2007";
const char* const Warning = "Warning Message";
const char* const Information = "Information Message";
const char* const Planning = "Production Planning";

constexpr unsigned BoxYesNo = 0x4; // MB_YESNO
constexpr int AnswerYes = 6;       // IDYES

constexpr COLORREF Mandatory = RGB(0, 0, 0xCD); // #0000CD
constexpr COLORREF Optional = RGB(0, 0, 0);

struct TFieldRow {
    int Type;
    int X, Y, Cx, Cy;
    const char* Text;
    const char* Name;
    const char* Extra;
    COLORREF Colour;
};

const TFieldRow DialogFields[] = {
    {FieldStatic, 20, 10, 140, 10, "Select Product Control Record to Make:", "", "", Mandatory},
    {FieldList, 20, 20, 650, 80, "", "ProductsToProduce",
     "SELECT mpc.Family_Name,mpc.Recipe_No,mpc.Version_No,mpc.Product_Size,mp.Min_Order_Qty,mpc.Family_Type "
     "FROM "
     "Master_Product_Control as mpc join master_product as mp on mp.family_name = mpc.family_name and "
     "mp.recipe_no = mpc.recipe_no and mp.Product_Size=mpc.Product_Size and mpc.family_type=mp.family_type "
     "WHERE mpc.Archive='No' ORDER BY mpc.Family_Name,mpc.Version_No DESC",
     Optional},
    {FieldStatic, 20, 110, 70, 10, "Target Qty:", "", "", Mandatory},
    {FieldEdit, 20, 120, 60, 12, "", "QtyRequired", "", Optional},
    {FieldStatic, 100, 110, 120, 10, "Select a Package Size:", "", "", Mandatory},
    {FieldCombo, 100, 120, 80, 150, "0", "BagSize",
     "select package_size from package_size order by package_size", Optional},
    // Two lines: the run list to its right leaves the label no room to grow into on one, and its edit moves
    // down under them.
    {FieldStatic, 100, 138, 135, 18, "Optional Prod Run No: (Default Next Seq)", "", "", Optional},
    {FieldEdit, 100, 156, 60, 12, "", "RunNo", "", Optional},
    {FieldStatic, 240, 110, 100, 10, "Combine with Previous Run No:", "", "", Optional},
    // Run numbers are texts: by their length first, so that they stand in the order of their numbers (11
    // before 102).
    {FieldList, 240, 120, 240, 40, "", "PrevRunNo",
     "select Prod_Run_No,Prod_Date,Family_Name,Product_Size from Master_Product_Runs where Archive='No' AND "
     "(Status <> 'Completed' OR Status IS NULL) AND Qty_Remill > 0 ORDER BY len(Prod_Run_No),Prod_Run_No",
     Optional},
    {FieldStatic, 500, 110, 70, 10, "Qty to Combine:", "", "", Optional},
    {FieldEdit, 500, 120, 60, 12, "", "QtyCombined", "", Optional},
    // Above the order list, which would otherwise cover the edit (at 500, 180 it lay under the list).
    {FieldStatic, 500, 140, 70, 10, "Bags per Pallet:", "", "", Optional},
    {FieldEdit, 500, 150, 60, 12, "", "BagsPallet", "", Optional},
    {FieldStatic, 20, 170, 310, 10,
     "or Select many Customer Order Item (Ctrl or Shift Click the records):", "", "", Mandatory},
    {FieldMultiList, 20, 180, 650, 60, "", "CustomerOrder",
     "select Order_No,Order_Date,Cust_No,Name,Family_Name,Product_Size,Qty_Ordered,Recipe_No,Family_Type,"
     "Package_Size,Comment from Master_Order_Items where status = 'Pending' order by "
     "Recipe_No,Family_Name,Product_Size,Package_Size",
     Optional},
    {FieldStatic, 20, 250, 80, 10, "Production Date", "", "", Mandatory},
    {FieldDate, 20, 260, 40, 12, "", "ProdDate", "", Optional},
    {FieldStatic, 100, 250, 180, 10, "Select Person Responsible", "", "", Mandatory},
    {FieldCombo, 100, 260, 120, 60, "", "Person",
     "select Name from Staff UNION select name from person order by Name", Optional},
    {FieldStatic, 240, 250, 140, 10, "Ticket Colour (default to Master Product)", "", "", Optional},
    {FieldCombo, 240, 260, 80, 60, "", "Ticket", "Red;Green;Yellow;White;Pink;Blue;Orange;Purple", Optional},
    // Right of where they were, so that the ticket colour's label beside them shows whole.
    {FieldStatic, 410, 250, 70, 10, "Instructions:", "", "", Optional},
    {FieldEdit, 410, 260, 240, 12, "", "Instructions", "", Optional},
    {FieldStatic, 20, 280, 80, 10, "Despatch Date", "", "", Optional},
    {FieldDate, 20, 290, 40, 12, "", "Despatch_Date", "", Optional},
    {FieldStatic, 100, 280, 80, 10, "Week No", "", "", Optional},
    {FieldEdit, 100, 290, 40, 12, "", "Week_No", "", Optional},
    {FieldStatic, 160, 280, 80, 10, "Seq No", "", "", Optional},
    {FieldEdit, 160, 290, 40, 12, "", "Run_Seq_No", "", Optional},
    {FieldDefaultButton, 245, 290, 60, 14, "&OK", "OK", "", Optional},
    {FieldCancelButton, 315, 290, 60, 14, "&Cancel", "Cancel", "", Optional},
};

// The fields that hold numbers, and how a refusal names them.  The optional run number has checks of its
// own (it moves the shared run-number sequence).
struct TNumberFieldRow {
    const char* Name;
    const char* Label;
    TNumberRule Rule;
};
const TNumberFieldRow NumberFields[] = {
    {"QtyRequired", "Target Qty", NumberReal},     {"QtyCombined", "Qty to Combine", NumberReal},
    {"BagsPallet", "Bags per Pallet", NumberReal}, {"Week_No", "Week No", NumberWhole},
    {"Run_Seq_No", "Seq No", NumberWhole},
};

// Where a press of OK leads.
enum class TNext { Go, BackToDialog, End };

class TEstimatorWizard {
public:
    explicit TEstimatorWizard(HWND parent)
        : parent_(parent), page_(Title, Title), list_(ListTitle, ListTitle), pagePath_(TEMP_STRING_SIZE),
          listPath_(TEMP_STRING_SIZE) {}
    ~TEstimatorWizard() {
        CloseReportFiles(page_);
        CloseReportFiles(list_);
    }
    void Run();

private:
    TNext CheckChoices();
    bool OpenPages();
    void ClosePages();
    TNext SettleRun();
    bool LoadProductControl();
    void WritePages();
    void Decide();

    // Runs a query on a statement; a failure other than "no data" is logged.  True when it gave a result.
    bool Query(TSQLStatement& statement, const std::string& sql);
    void Box(const std::string& text, const char* caption, unsigned icon) {
        AppMessageBox(parent_, text.c_str(), caption, icon);
    }
    bool Asked(const char* text, const char* caption) {
        return AppMessageBox(parent_, text, caption, BoxYesNo | AppBoxIconInformation) == AnswerYes;
    }
    std::string Text(const char* field) { return dialog_->GetText(field); }
    std::string Cell(const char* field, int column, int row = 0) {
        return dialog_->GetCell(field, column, row);
    }
    std::string ProductWhere() const;

    HWND parent_;
    TReportContext page_;
    TReportContext list_;
    std::vector<char> pagePath_;
    std::vector<char> listPath_;
    TStatementPair main_, lookup_, sum_;
    std::unique_ptr<TFieldDialog> dialog_;
    TEstimatorState state_;
    TEstimatorChoices choices_;
};

bool TEstimatorWizard::Query(TSQLStatement& statement, const std::string& sql) {
    int rc = statement.ExecDirect(sql.c_str());
    if (!statement.Succeeded()) {
        if (rc != 100)
            LogSqlError(parent_, &statement, sql.c_str());
        statement.CloseCursor();
        return false;
    }
    return true;
}

std::string TEstimatorWizard::ProductWhere() const {
    return " Family_Name=" + SqlText(state_.Family_Name) +
           " AND Recipe_No=" + SqlNumberText(state_.Recipe_No) +
           " AND Version_No=" + SqlNumberText(state_.Version_No) +
           " AND Product_Size=" + SqlText(state_.Product_Size) +
           " AND Family_Type=" + SqlText(state_.Family_Type);
}

// Steps of one press of OK up to the run number: the values read back, the mandatory choices, the product
// and its target, and the typed run number's form.
TNext TEstimatorWizard::CheckChoices() {
    TSQLStatement& sql = *main_.Statement;
    state_ = TEstimatorState{};
    state_.BagsPerPallet = dialog_->GetDouble("BagsPallet");

    if (Query(sql, "SELECT Family_Type FROM Family_Type where is_default='Yes'"))
        while (IsFetchedRow(sql.Fetch()))
            state_.DefaultFamilyType = ColumnString(sql, 0);
    sql.CloseCursor();

    double zeroSizes = 0;
    if (Query(sql, "SELECT count(*) FROM Package_Size where Package_Size=0") && IsFetchedRow(sql.Fetch()))
        zeroSizes = sql.GetDouble(0);
    sql.CloseCursor();
    if (zeroSizes == 0) {
        Query(sql, "insert into Package_Size (Package_Size) values(0)");
        sql.CloseCursor();
    }

    const bool productChosen = !Text("ProductsToProduce").empty();
    const bool ordersChosen = !Text("CustomerOrder").empty();
    struct TMandatory {
        bool Missing;
        const char* Message;
    };
    const TMandatory mandatory[] = {
        {Text("Person").empty(), "You must select a Person Responsible"},
        {Text("BagSize").empty(), "You must select a Package Size"},
        {Text("ProdDate").empty(), "You must select a Production Date"},
        {Text("QtyRequired").empty() && !ordersChosen, "You must enter a Qty to Make"},
        {!productChosen && !ordersChosen, "Please select at least one product to make"},
    };
    for (const TMandatory& check : mandatory)
        if (check.Missing) {
            Box(check.Message, Warning, AppBoxIconError);
            return TNext::BackToDialog;
        }
    state_.Package_Size = Text("BagSize");
    state_.ProdDate = Text("ProdDate");

    if (productChosen) {
        // A product control record wins over chosen order items; no customer is recorded then.
        state_.Family_Name = Cell("ProductsToProduce", 0);
        state_.Recipe_No = Cell("ProductsToProduce", 1);
        state_.Version_No = Cell("ProductsToProduce", 2);
        state_.Product_Size = Cell("ProductsToProduce", 3);
        state_.Family_Type = Cell("ProductsToProduce", 5);
        state_.TargetQty = dialog_->GetDouble("QtyRequired");
    } else {
        state_.Order_No = Cell("CustomerOrder", 0);
        state_.Order_Date = Cell("CustomerOrder", 1);
        state_.Cust_No = Cell("CustomerOrder", 2);
        state_.Name = Cell("CustomerOrder", 3);
        state_.Family_Name = Cell("CustomerOrder", 4);
        state_.Product_Size = Cell("CustomerOrder", 5);
        state_.TargetQty = DecimalTextToReal(Cell("CustomerOrder", 6).c_str());
        state_.Recipe_No = Cell("CustomerOrder", 7);
        state_.Family_Type = Cell("CustomerOrder", 8);
        state_.Package_Size = Cell("CustomerOrder", 9);
        // A run takes at most ten order items; an eleventh would silently be left out of the quantity.
        if (!Cell("CustomerOrder", 0, MaxOrderItems).empty()) {
            Box("You can only combine up to 10 Customer Order Items for the same Run No", Information,
                AppBoxIconInformation);
            return TNext::BackToDialog;
        }
        for (int row = 1; row < MaxOrderItems && !Cell("CustomerOrder", 0, row).empty(); ++row) {
            if (!SameNoCase(Cell("CustomerOrder", 4, row).c_str(), state_.Family_Name.c_str()) ||
                !SameNoCase(Cell("CustomerOrder", 5, row).c_str(), state_.Product_Size.c_str()) ||
                !SameNoCase(Cell("CustomerOrder", 7, row).c_str(), state_.Recipe_No.c_str()) ||
                !SameNoCase(Cell("CustomerOrder", 9, row).c_str(), state_.Package_Size.c_str()))
                state_.OrderItemsMismatch = true;
            state_.TargetQty += DecimalTextToReal(Cell("CustomerOrder", 6, row).c_str());
        }
        if (state_.OrderItemsMismatch) {
            Box("You can only combine the same Recipe,Family Name, Product Size and Package Size for the "
                "same Run "
                "No",
                Information, AppBoxIconInformation);
            return TNext::BackToDialog;
        }
        // The product's highest version, whatever its archive flag.
        if (Query(sql, "SELECT TOP 1 Version_No FROM Master_Product_Control WHERE Family_Name=" +
                           SqlText(state_.Family_Name) + " AND Recipe_No=" + SqlNumberText(state_.Recipe_No) +
                           " AND Family_Type=" + SqlText(state_.Family_Type) + " AND Product_Size=" +
                           SqlText(state_.Product_Size) + " order by Version_No DESC") &&
            IsFetchedRow(sql.Fetch()))
            state_.Version_No = std::to_string(sql.GetLong(0));
        sql.CloseCursor();
    }
    // Nothing to make: a target of 0 or less would plan an empty run and divide by it.
    if (!(state_.TargetQty > 0)) {
        Box("You must enter a Qty to Make", Warning, AppBoxIconError);
        return TNext::BackToDialog;
    }
    state_.QtyToProduce = state_.TargetQty;

    choices_ = TEstimatorChoices{};
    std::string runNo(Trim(Text("RunNo")));
    if (!IsAllDigits(runNo.c_str())) {
        Box("Optional Production Run No must only be a number", Information, AppBoxIconInformation);
        return TNext::BackToDialog;
    }
    choices_.RunNoTyped = !runNo.empty();
    if (choices_.RunNoTyped) {
        // The typed number becomes the sequence's last number when it is beyond it: 0 would let later runs
        // repeat existing numbers, and the largest integer would make every later draw overflow.
        long typed = 0;
        if (!TypedWholeNumber(runNo.c_str(), typed) || typed < 1 || typed > MaxTypedRunNo) {
            Box("Optional Production Run No must be a number from 1 to " + std::to_string(MaxTypedRunNo),
                Information, AppBoxIconInformation);
            return TNext::BackToDialog;
        }
        state_.RunNo = static_cast<int>(typed);
    }
    choices_.Person = Text("Person");
    choices_.Ticket = Text("Ticket");
    choices_.Instructions = Text("Instructions");
    choices_.DespatchDate = Text("Despatch_Date");
    choices_.WeekNo = Text("Week_No");
    choices_.RunSeqNo = dialog_->GetInt("Run_Seq_No");
    state_.PrevRunNo = Text("PrevRunNo");
    state_.PrevRunDate = Cell("PrevRunNo", 1);
    state_.QtyCombined = Text("QtyCombined");
    return TNext::Go;
}

// The estimate page and its CSV file (without them the wizard ends), and the raw material list beside it
// (without it the wizard goes on).
bool TEstimatorWizard::OpenPages() {
    if (!OpenReportFiles(page_, parent_, "mpprodest", 'S', pagePath_.data()))
        return false;
    // The company block names the plant, as on every other page (one warning when none is set up).
    if (LoadReportingCompany(page_, parent_))
        LoadReportingCompany(list_, parent_);
    page_.WriteHtmlHead(0, "", "", "", VersionCell);
    page_.Output(parent_, "%s", "Processing please stand by...");
    if (OpenReportFiles(list_, parent_, "rawprodlist", 'S', listPath_.data())) {
        list_.WriteHtmlHead(0, "", "", "", VersionCell);
        BufFPutS("<TABLE WIDTH='100%'>\n", list_.HtmlFile);
    }
    return true;
}

void TEstimatorWizard::ClosePages() {
    CloseReportFiles(page_);
    CloseReportFiles(list_);
}

// Surcharge, batch codes, run number and planning values: each OK reads them afresh.
TNext TEstimatorWizard::SettleRun() {
    TSQLStatement& sql = *main_.Statement;
    state_.RawMaterialSurcharge = 1.0;
    if (Query(sql, "SELECT Raw_Material_Surcharge FROM System_Options") && IsFetchedRow(sql.Fetch()))
        state_.RawMaterialSurcharge = sql.GetDouble(0);
    sql.CloseCursor();

    std::string certified;
    if (Query(sql, "SELECT Certified FROM Family_Name where family_name=" + SqlText(state_.Family_Name)))
        while (IsFetchedRow(sql.Fetch()))
            certified = ColumnString(sql, 0);
    sql.CloseCursor();
    const std::string prefix = SameNoCase(certified.c_str(), "Yes") ? "1 - " : "2 - ";

    if (choices_.RunNoTyped) {
        double used = 0;
        if (Query(sql, "SELECT count(*) FROM Master_Product_Production where prod_run_no=" +
                           SqlText(std::to_string(state_.RunNo))) &&
            IsFetchedRow(sql.Fetch()))
            used = sql.GetDouble(0);
        sql.CloseCursor();
        if (used > 0) {
            Box("Production Run No has been entered before please choose again..", Information,
                AppBoxIconInformation);
            return TNext::BackToDialog;
        }
    } else {
        // The number the run is expected to take; it is drawn from the sequence only when the run is
        // recorded, so a run that is not recorded uses up no number.
        int next = PeekSequenceNumber(RunNumberSequence, TSequenceRow::HoldsLast);
        state_.RunNo = next > 0 ? next : 1;
    }

    state_.ProductBatchCode = prefix + state_.Recipe_No + " - " + state_.ProdDate;
    state_.PrintBatchCode = prefix + state_.Recipe_No;

    if (Query(sql,
              "SELECT Run_Time,Loss_Factor,Min_Order_Qty,Units,Expire_Months,Methodology,Die_Change_Time,"
              "Ticket_colour FROM Master_Product WHERE Family_Name=" +
                  SqlText(state_.Family_Name) + " AND Recipe_No=" + SqlNumberText(state_.Recipe_No) +
                  " AND Product_Size=" + SqlText(state_.Product_Size) +
                  " AND Family_Type=" + SqlText(state_.Family_Type)) &&
        IsFetchedRow(sql.Fetch())) {
        auto text = [&sql](const char* column) { return ColumnString(sql, column); };
        state_.Run_Time = sql.GetDoubleByName("Run_Time");
        state_.Loss_Factor = sql.GetDoubleByName("Loss_Factor");
        state_.Min_Order_Qty = sql.GetLongByName("Min_Order_Qty");
        state_.Units = text("Units");
        state_.Expire_Months = sql.GetShortByName("Expire_Months");
        state_.Methodology = text("Methodology");
        state_.Die_Change_Time = sql.GetDoubleByName("Die_Change_Time");
        state_.Ticket_colour = text("Ticket_colour");
    }
    sql.CloseCursor();
    if (!CheckPlanningValues(parent_, state_.Loss_Factor, state_.Run_Time, state_.Die_Change_Time))
        return TNext::BackToDialog;
    TEstimateBatches batches = PlanEstimateBatches(state_.TargetQty, state_.Loss_Factor);
    state_.LossAmount = batches.LossAmount;
    state_.BatchedQty = batches.BatchedQty;
    state_.Batches = batches.Batches;
    state_.RunHours = PlanRunHours(state_.BatchedQty, state_.Run_Time, state_.Die_Change_Time);
    return TNext::Go;
}

// The product control record's ingredients and values; false (after the message) when the estimate cannot
// be worked out from them.
bool TEstimatorWizard::LoadProductControl() {
    TSQLStatement& sql = *main_.Statement;
    double ingredients = 0;
    if (Query(sql, "SELECT count(*) FROM Master_Product_Ingredient WHERE" + ProductWhere()) &&
        IsFetchedRow(sql.Fetch()))
        ingredients = sql.GetDouble(0);
    sql.CloseCursor();
    if (ingredients == 0) {
        Box("Warning the Product Selected " + state_.Family_Name + " Version No: " + state_.Version_No +
                " has no Ingredient Records and as such can not be worked out for Raw Materials to make "
                "please "
                "update the Master Product Control Record",
            Warning, AppBoxIconInformation);
        return false;
    }
    if (Query(sql, "SELECT Weight_Volumn,Created_Date,Created_Time,Recipe_Units_Total FROM "
                   "Master_Product_Control WHERE" +
                       ProductWhere()) &&
        IsFetchedRow(sql.Fetch())) {
        auto text = [&sql](const char* column) { return ColumnString(sql, column); };
        state_.Weight_Volumn = sql.GetDoubleByName("Weight_Volumn");
        state_.Created_Date = text("Created_Date").substr(0, 10);
        state_.Created_Time = text("Created_Time");
        state_.Recipe_Units_Total = text("Recipe_Units_Total");
    }
    sql.CloseCursor();
    if (state_.Weight_Volumn == 0 && !SameNoCase(state_.DefaultFamilyType.c_str(), "FEED")) {
        Box("Warning the Product Selected " + state_.Family_Name + " Version No: " + state_.Version_No +
                " has no Weight to Volume Amount and as such can cause the wrong amounts to be calculated "
                "please "
                "update the Master Product Control Record",
            Warning, AppBoxIconInformation);
        return false;
    }
    if (state_.Expire_Months > 0) {
        if (Query(sql, "SELECT DATEADD(month," + std::to_string(state_.Expire_Months) + "," +
                           SqlText(state_.ProdDate) + ") AS date") &&
            IsFetchedRow(sql.Fetch())) {
            state_.ExpireDate = ColumnString(sql, 0).substr(0, 10);
        }
        sql.CloseCursor();
    }
    return true;
}

// The product table, the raised target, the costing and the rest of both pages; the estimate page is then
// closed and opened.
void TEstimatorWizard::WritePages() {
    WriteEstimateProductTable(page_, state_);
    if (state_.BatchedQty > state_.TargetQty) {
        state_.TargetQty = state_.BatchedQty;
        state_.TargetRaised = true;
    }
    if (state_.Min_Order_Qty > state_.TargetQty) {
        char text[512];
        std::snprintf(
            text, sizeof text,
            "Qty Required is less than the Min Qty to Order for this Product :%s The Min Qty to Order is %ld",
            state_.Family_Name.c_str(), state_.Min_Order_Qty);
        Box(text, Warning, AppBoxIconInformation);
    }
    TEstimatorStatements statements{main_.Statement.get(), lookup_.Statement.get(), sum_.Statement.get()};
    WorkOutEstimateCosting(parent_, state_, statements);
    WriteEstimateCostingPage(page_, state_);
    if (list_.HtmlFile && list_.CsvFile)
        WriteRawListPage(list_, state_);
    char today[16], now[16];
    FormatToday(today, "yyyy-mm-dd");
    NowTime(now);
    choices_.Today = today;
    choices_.Now = now;
    CloseReportFiles(page_);
    ShellOpenOrTell(parent_, pagePath_.data());
}

void TEstimatorWizard::Decide() {
    if (state_.Costing.Shortage) {
        Box("Sorry you do not have enough stock to make this product", Information,
            AppBoxOk | AppBoxIconInformation);
        if (Asked("Do you wish to Create the Production Planned/Estimate Record ? clicking on Yes will "
                  "create a "
                  "Production Item Record and Estimate of Raw Materials and Production Expenses Records",
                  Planning))
            RecordEstimate(parent_, state_, choices_);
        return;
    }
    if (Asked("Do you wish to Create the Production Item Record and Estimate Raw Materials ? clicking on Yes "
              "will "
              "create a Production Item Record and Estimate of Raw Materials and Production Expenses Records",
              Planning)) {
        RecordEstimate(parent_, state_, choices_);
        return;
    }
    if (Asked("Do you wish to Make this Product ? clicking on Yes will update the Stock Control Records and "
              "create "
              "a Production Item Record",
              "Update Stock Location"))
        MakeProduct(parent_, state_, choices_, list_, listPath_.data());
}

void TEstimatorWizard::Run() {
    dialog_ = std::make_unique<TFieldDialog>(Title, StatusText);
    dialog_->SetSize(700, 330);
    for (const TFieldRow& f : DialogFields)
        dialog_->AddField(f.Type, f.X, f.Y, f.Cx, f.Cy, f.Text, f.Name, f.Extra, f.Colour);
    for (const TNumberFieldRow& f : NumberFields)
        dialog_->SetNumberField(f.Name, f.Label, f.Rule);
    for (;;) {
        int result = dialog_->Run(parent_);
        if (result == 0 || result == dialog_->GetId("Cancel") || result != dialog_->GetId("OK"))
            return;
        TNext next = CheckChoices();
        if (next == TNext::BackToDialog)
            continue;
        if (!OpenPages())
            return;
        next = SettleRun();
        if (next == TNext::BackToDialog) {
            ClosePages();
            continue;
        }
        break;
    }
    if (!LoadProductControl())
        return;
    WritePages();
    Decide();
}

} // namespace

} // namespace report

void MasterProductEstimateWizard(HWND parent) {
    report::TEstimatorWizard wizard(parent);
    wizard.Run();
}
