// The update stock control wizard: the production run of the calling form put to stock from its packed
// pallets.  After its checks it makes sure the run has its finished-product run row, moves the packed
// quantity into the default warehouse, records every pallet, books the waste as a return and marks the
// production record 'Transferred'; pallets judged 'REBLEND' go back into raw material stock.  It writes
// no page: it speaks through message boxes.
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "heapstr.h"
#include "numbers.h"
#include "reportctx.h"
#include "reportunit.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"
#include "stockrun.h"
#include "textbuffer.h"
#include "warehouseprompt.h"

namespace report {

namespace {

const char* const Title = "Update Stock Control Wizard";
const char* const VersionStatus = "Version No : 3.04 29/11/2006";
const char* const TransferSequence = "Master_Product_Transfer";
const char* const ReturnSequence = "Master_Product_Return";

// The production record of the calling form, with its numbers read before any of them reaches SQL.
struct TProductionRecord {
    std::string RunNo, ProdDate, FamilyName, ProductSize, FamilyType, QcStatus, StockStatus, PlannedText,
        StartTime, QtyUnits, BatchCode, RawMaterial, Location;
    double RecipeNo = 0, PackageSize = 0, Planned = 0, Waste = 0, Rework = 0;
    bool HasWaste = false, HasProduced = false, HasFroc = false, HasRemill = false;
};

// Which columns besides the run number, recipe, family name, product size and family type a statement
// selects the run by.
enum TMatch : unsigned { ByProdDate = 1, ByTransferDate = 2, ByPackage = 4 };

class TStockControlWizard {
public:
    explicit TStockControlWizard(HWND parent) : parent_(parent), context_(Title, Title) {}
    void Run();

private:
    void ReadRecord();
    // A number of the record that goes into SQL: false after a box naming the field when it is not one.
    bool RecordNumber(const char* field, bool required, double& value, bool* present = nullptr);
    void AppendMatch(TTextBuffer& sql, unsigned match);
    // The values of a transfer's and its pallets' first eight columns: the run, the product, the package
    // size, the production date as Transfer_Date and the transfer's number.
    void AppendTransferKey(TTextBuffer& sql, int transferNumber);
    // A count or sum of the checks: false (the SQL error shown and logged) when it failed.
    bool CheckNumber(const char* sql, double& value);
    // The first column of a check's first row as text ("" when none); false as CheckNumber.
    bool CheckText(const char* sql, std::string& value);
    bool Checks();
    bool ResolveWarehouse();
    bool PostRun();
    void Reblend();
    void Box(const char* text, const char* caption, unsigned icon) {
        AppMessageBox(parent_, text, caption, icon);
    }

    HWND parent_;
    TReportContext context_;
    TStatementPair checks_;
    TProductionRecord record_;
    double packed_ = 0, froc_ = 0, failed_ = 0, reblend_ = 0;
    std::string warehouse_;    // as the stock rows record it
    std::string newWarehouse_; // a default warehouse to make first, as found or in the capitals typed
    bool posted_ = false;
};

bool TStockControlWizard::RecordNumber(const char* field, bool required, double& value, bool* present) {
    const char* text = context_.GetValue(field);
    if (present)
        *present = *text != '\0';
    value = 0;
    if (!*text && !required)
        return true;
    if (TypedNumber(text, value))
        return true;
    std::string message = std::string("The ") + field + " of this record (\"" + text +
                          "\") is not a number, so stock control cannot be updated.";
    Box(message.c_str(), "Value Check", AppBoxIconError);
    return false;
}

void TStockControlWizard::ReadRecord() {
    TProductionRecord& r = record_;
    r.RunNo = context_.GetValue("Prod_Run_No");
    r.ProdDate = context_.GetValue("Prod_Date");
    r.FamilyName = context_.GetValue("Family_Name");
    r.ProductSize = context_.GetValue("Product_Size");
    r.FamilyType = context_.GetValue("Family_Type");
    r.QcStatus = context_.GetValue("QC_Status");
    r.StockStatus = context_.GetValue("Stock_Status");
    r.PlannedText = context_.GetValue("Qty_to_Produced");
    r.StartTime = context_.GetValue("Start_Time");
    r.QtyUnits = context_.GetValue("Qty_Units");
    r.BatchCode = context_.GetValue("Product_Batch_Code");
    r.RawMaterial = context_.GetValue("Raw_Material_Name");
    r.Location = context_.GetValue("Location_Name");
    r.HasProduced = *context_.GetValue("Actual_Produced") != '\0';
    r.HasFroc = *context_.GetValue("Qty_FROC") != '\0';
    r.HasRemill = *context_.GetValue("Qty_Remill") != '\0';
}

void TStockControlWizard::AppendTransferKey(TTextBuffer& sql, int transferNumber) {
    const TProductionRecord& r = record_;
    AppendSqlLiteral(sql, r.RunNo.c_str());
    sql += ",";
    sql += SqlNumber(r.RecipeNo);
    for (const std::string* text : {&r.FamilyName, &r.ProductSize, &r.FamilyType}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ",";
    sql += SqlNumber(r.PackageSize);
    sql += ",";
    AppendSqlLiteral(sql, r.ProdDate.c_str());
    sql += ",";
    sql += SqlNumber(transferNumber);
}

void TStockControlWizard::AppendMatch(TTextBuffer& sql, unsigned match) {
    const TProductionRecord& r = record_;
    sql += " where Prod_Run_No=";
    AppendSqlLiteral(sql, r.RunNo.c_str());
    if (match & ByProdDate) {
        sql += " and Prod_Date=";
        AppendSqlLiteral(sql, r.ProdDate.c_str());
    }
    if (match & ByTransferDate) {
        sql += " and Transfer_Date=";
        AppendSqlLiteral(sql, r.ProdDate.c_str());
    }
    sql += " and Recipe_No=";
    sql += SqlNumber(r.RecipeNo);
    sql += " and Family_Name=";
    AppendSqlLiteral(sql, r.FamilyName.c_str());
    sql += " and Product_Size=";
    AppendSqlLiteral(sql, r.ProductSize.c_str());
    sql += " and Family_Type=";
    AppendSqlLiteral(sql, r.FamilyType.c_str());
    if (match & ByPackage) {
        sql += " and Package_Size=";
        sql += SqlNumber(r.PackageSize);
    }
}

bool TStockControlWizard::CheckText(const char* sql, std::string& value) {
    TSQLStatement& statement = *checks_.Statement;
    value.clear();
    int rc = statement.ExecDirect(sql);
    bool ok = statement.Succeeded() || rc == 100;
    if (ok && rc != 100) {
        rc = statement.Fetch();
        if (IsFetchedRow(rc))
            ok = ReadColumn(statement, 0, value);
        else
            ok = rc == 100;
    }
    // A check that cannot be made is not taken as passed or failed: the wizard ends before it writes.
    if (!ok)
        LogSqlError(parent_, &statement, sql);
    statement.CloseCursor();
    return ok;
}

bool TStockControlWizard::CheckNumber(const char* sql, double& value) {
    std::string text;
    value = 0;
    if (!CheckText(sql, text))
        return false;
    TypedNumber(text.c_str(), value);
    return true;
}

// Steps up to the allocation check; false when the wizard ends there.
bool TStockControlWizard::Checks() {
    const TProductionRecord& r = record_;
    if (r.RunNo.empty()) {
        Box("Production Run No not filled in.", "No Production Run No", AppBoxIconError);
        return false;
    }
    if (r.QcStatus.empty()) {
        Box("QC Status must not be blank and must be Completed before stock control wizard will update.",
            "QC Status Check", AppBoxIconError);
        return false;
    }
    if (SameText(r.StockStatus.c_str(), "Estimate")) {
        int answer =
            AppMessageBox(parent_,
                          "The Stock Status of this record is Estimate , have you checked that this product "
                          "has been made ? clicking on Yes will continue the wizard and create the stock "
                          "control records",
                          "Information Message", AppBoxIconInformation | MB_YESNO);
        if (answer != IDYES)
            return false;
    } else if (!SameText(r.QcStatus.c_str(), "Completed")) {
        Box("QC Status must be Completed before stock control wizard will update.", "QC Status Check",
            AppBoxIconError);
        return false;
    }
    if (!RecordNumber("Recipe_No", true, record_.RecipeNo) ||
        !RecordNumber("Package_Size", true, record_.PackageSize) ||
        !RecordNumber("Qty_Waste", false, record_.Waste, &record_.HasWaste) ||
        !RecordNumber("Qty_Rework", false, record_.Rework) ||
        !RecordNumber("Qty_to_Produced", false, record_.Planned))
        return false;

    TTextBuffer sql(TEMP_STRING_SIZE);
    double count = 0;
    sql = "select count(*) from Master_Product_Packing";
    AppendMatch(sql, ByProdDate);
    if (!CheckNumber(sql.GetText(), count))
        return false;
    if (count == 0) {
        Box("No Pallets have been entered please run the QC Production Data Wizard for this Run No",
            "QC Status Check", AppBoxIconError);
        return false;
    }
    sql = "select sum(Pallet_Weight) from Master_Product_Packing";
    AppendMatch(sql, ByProdDate);
    if (!CheckNumber(sql.GetText(), packed_))
        return false;
    if (packed_ == 0) {
        Box("The Pallet Weight of the Pallets in the Quality Control Tab Screen in the Packing Line have "
            "ZERO weights "
            "entered please fix.",
            "QC Status Check", AppBoxIconError);
        return false;
    }
    if (packed_ != r.Planned) {
        std::string text =
            "Warning the Qty Planned was : " + r.PlannedText +
            " while the Qty Produced from the Packing Records is : " + FormatNumber(packed_, "2") +
            " This will only create stock control for the Packing Record Amount click Yes to continue.";
        if (AppMessageBox(parent_, text.c_str(), "Information Message", AppBoxIconInformation | MB_YESNO) !=
            IDYES)
            return false;
    }
    struct {
        const char* status;
        double* total;
    } const statuses[] = {{"FROC", &froc_}, {"FAILED", &failed_}, {"REBLEND", &reblend_}};
    for (const auto& status : statuses) {
        sql = "select sum(Pallet_Weight) from Master_Product_Packing";
        AppendMatch(sql, ByProdDate);
        sql += " and Quality_Status=";
        AppendSqlLiteral(sql, status.status);
        if (!CheckNumber(sql.GetText(), *status.total))
            return false;
    }
    return true;
}

// The default warehouse, found or asked for; false when the user cancelled the prompt.  Nothing is
// written here: a warehouse to make is made inside the posting's unit.
bool TStockControlWizard::ResolveWarehouse() {
    std::string name;
    if (!CheckText("select name from warehouse where is_default = 'Yes'", name))
        return false;
    if (name.empty()) {
        if (!CheckText("select name from location where Is_Default='Yes'", name))
            return false;
        if (!name.empty()) {
            newWarehouse_ = name;
        } else {
            name = AskWarehouseName(parent_, context_.Heading, VersionStatus, 80);
            // Cancel ends the wizard: a transfer into no warehouse would be stock nobody can find.
            if (name.empty())
                return false;
            name = WarehouseNameOnStock(name);
            newWarehouse_ = name;
        }
    }
    warehouse_ = name;
    return true;
}

// One unit: the run row, the transfer, the pallets, the waste and the 'Transferred'
// mark stand together or not at all.  A posting cut half-way would never be completed: the next call
// finds the run row and stops as "already allocated".
bool TStockControlWizard::PostRun() {
    const TProductionRecord& r = record_;
    TReportUnit unit(parent_);
    TTextBuffer sql(TEMP_STRING_SIZE);
    if (!newWarehouse_.empty())
        unit.Exec(DefaultWarehouseInsert(newWarehouse_).c_str());

    double count = 0;
    sql = "select count(*) from Master_Product_Runs";
    AppendMatch(sql, ByPackage);
    unit.Number(sql.GetText(), count);
    if (count == 0) {
        sql = "insert into Master_Product_Runs "
              "(Prod_Run_No,Prod_Date,Recipe_No,Family_Name,Product_Size,Family_Type,"
              "Package_Size,Time_Produced,Qty_Produced,Next_Seq_No,Archive,Qty_FROC,Qty_Remill,Qty_Waste,Qty_"
              "On_Hold,"
              "Qty_Units,Product_Batch_Code) values (";
        AppendSqlLiteral(sql, r.RunNo.c_str());
        sql += ",";
        AppendSqlLiteral(sql, r.ProdDate.c_str());
        sql += ",";
        sql += SqlNumber(r.RecipeNo);
        for (const std::string* text : {&r.FamilyName, &r.ProductSize, &r.FamilyType}) {
            sql += ",";
            AppendSqlLiteral(sql, text->c_str());
        }
        sql += ",";
        sql += SqlNumber(r.PackageSize);
        sql += ",";
        AppendSqlLiteral(sql, r.StartTime.c_str());
        sql += ",";
        sql += SqlNumber(packed_ > 0 ? packed_ : 0, 2);
        sql += ",1,'No',";
        sql += SqlNumber(froc_ > 0 ? froc_ : 0, 2);
        sql += ",";
        sql += SqlNumber(failed_ > 0 ? failed_ : 0, 2);
        sql += ",";
        sql += SqlNumber(r.HasWaste ? r.Waste : 0, 2);
        sql += ",0,";
        AppendSqlLiteral(sql, r.QtyUnits.c_str());
        sql += ",";
        AppendSqlLiteral(sql, r.BatchCode.c_str());
        sql += ")";
        unit.Exec(sql.GetText());
    } else {
        sql = "update Master_Product_Runs set Product_Batch_Code=Product_Batch_Code";
        struct {
            bool present;
            const char* column;
            double amount;
        } const terms[] = {{r.HasProduced, "Qty_Produced", packed_},
                           {r.HasFroc, "Qty_FROC", froc_},
                           {r.HasRemill, "Qty_Remill", failed_},
                           {r.HasWaste, "Qty_Waste", r.Waste}};
        for (const auto& term : terms) {
            if (!term.present)
                continue;
            sql += ",";
            sql += term.column;
            sql += "=COALESCE(";
            sql += term.column;
            sql += ",0)+";
            sql += SqlNumber(term.amount, 2);
        }
        AppendMatch(sql, ByPackage);
        unit.Exec(sql.GetText());
    }

    int transferNumber = 0;
    sql = "select count(*) from Master_Product_Transfer";
    AppendMatch(sql, ByTransferDate);
    count = 0;
    unit.Number(sql.GetText(), count);
    if (count == 0 && unit.Ok()) {
        transferNumber = unit.NextNumber(TransferSequence);
        sql =
            "insert into Master_Product_Transfer (Prod_Run_No,Recipe_No,Family_Name,Product_Size,Family_Type,"
            "Package_Size,Transfer_Date,Next_Seq_Num,Qty_Transfered,Warehouse_Name,Archive) values (";
        AppendTransferKey(sql, transferNumber);
        sql += ",";
        sql += SqlNumber(packed_, 2);
        sql += ",";
        AppendSqlLiteral(sql, warehouse_.c_str());
        sql += ",'No')";
        unit.Exec(sql.GetText());
    }

    std::vector<std::vector<std::string>> pallets;
    sql = "select Pallet_No,Pallet_Weight,Quality_Status from Master_Product_Packing";
    AppendMatch(sql, ByProdDate);
    unit.Rows(sql.GetText(), pallets);
    for (const std::vector<std::string>& pallet : pallets) {
        if (pallet.size() < 3)
            break;
        double palletNo = 0, weight = 0;
        TypedNumber(pallet[0].c_str(), palletNo);
        TypedNumber(pallet[1].c_str(), weight);
        sql = "select count(*) from Fin_Prod_Trans_Pallets";
        AppendMatch(sql, ByTransferDate);
        sql += " and Pallet_No=";
        sql += SqlNumber(palletNo);
        count = 0;
        unit.Number(sql.GetText(), count);
        if (count != 0)
            continue;
        sql =
            "insert into Fin_Prod_Trans_Pallets (Prod_Run_No,Recipe_No,Family_Name,Product_Size,Family_Type,"
            "Package_Size,Transfer_Date,Next_Seq_Num,Pallet_No,Pallet_Weight,Quality_Status) values (";
        AppendTransferKey(sql, transferNumber);
        sql += ",";
        sql += SqlNumber(palletNo);
        sql += ",";
        sql += SqlNumber(weight, 2);
        sql += ",";
        AppendSqlLiteral(sql, pallet[2].c_str());
        sql += ")";
        if (!unit.Exec(sql.GetText()))
            break;
    }

    if (r.HasWaste) {
        sql = "select count(*) from Master_Product_Return";
        AppendMatch(sql, ByTransferDate);
        count = 0;
        unit.Number(sql.GetText(), count);
        if (count == 0 && unit.Ok()) {
            int returnNumber = unit.NextNumber(ReturnSequence);
            sql = "insert into Master_Product_Return "
                  "(Recipe_No,Family_Name,Family_Type,Product_Size,Package_Size,"
                  "Prod_Run_No,Transfer_Date,Next_Seq_Num,Qty_Transfered,Transfered_to,Comment,Archive) "
                  "values (";
            sql += SqlNumber(r.RecipeNo);
            for (const std::string* text : {&r.FamilyName, &r.FamilyType, &r.ProductSize}) {
                sql += ",";
                AppendSqlLiteral(sql, text->c_str());
            }
            sql += ",";
            sql += SqlNumber(r.PackageSize);
            sql += ",";
            AppendSqlLiteral(sql, r.RunNo.c_str());
            sql += ",";
            AppendSqlLiteral(sql, r.ProdDate.c_str());
            sql += ",";
            sql += SqlNumber(returnNumber);
            sql += ",";
            sql += SqlNumber(r.Waste, 2);
            sql += ",'Waste','Created by Stock Control Wizard','No')";
            unit.Exec(sql.GetText());
        }
    }

    sql = "update Master_Product_Production set Stock_Status='Transferred'";
    AppendMatch(sql, ByProdDate);
    unit.Exec(sql.GetText());
    if (!unit.Commit()) {
        Box("The production run could not be put to stock: nothing was written, and the record stays "
            "'Not Transferred'.",
            Title, AppBoxIconError);
        return false;
    }
    Box("Record added successfully", "Information Message", AppBoxIconWarning);
    posted_ = true;
    return true;
}

// Pallets judged 'REBLEND' go back into the raw material they are made from: a receipt, the location's
// quantity and the material's total, with the 'Transferred' mark, as one unit.
void TStockControlWizard::Reblend() {
    const TProductionRecord& r = record_;
    if (!(reblend_ > 0) || r.RawMaterial.empty())
        return;
    TTextBuffer sql(TEMP_STRING_SIZE);
    sql = "select count(*) from Raw_Material_Received where Raw_Material_Name=";
    AppendSqlLiteral(sql, r.RawMaterial.c_str());
    sql += " and Location_Name=";
    AppendSqlLiteral(sql, r.Location.c_str());
    sql += " and Received_Date=";
    AppendSqlLiteral(sql, r.ProdDate.c_str());
    sql += " and Received_Time=";
    AppendSqlLiteral(sql, r.RunNo.c_str());
    double receipts = 0;
    if (!CheckNumber(sql.GetText(), receipts) || receipts != 0)
        return;

    TReportUnit unit(parent_);
    std::string company;
    unit.Text("select name from company where report_by='Yes'", company);
    sql = "insert into Raw_Material_Received (Raw_Material_Name,Location_Name,Received_Date,Received_Time,"
          "Qty_Received,Receive_Number,Reference_Number,Supplier,Archive,Internal_Batch_Code,Container_No,"
          "Supplier_Batch_Code,Package_Condition,Carrier_Name,Received_By,Comment) values (";
    AppendSqlLiteral(sql, r.RawMaterial.c_str());
    sql += ",";
    AppendSqlLiteral(sql, r.Location.c_str());
    sql += ",";
    AppendSqlLiteral(sql, r.ProdDate.c_str());
    sql += ",";
    AppendSqlLiteral(sql, r.RunNo.c_str());
    sql += ",";
    sql += SqlNumber(reblend_, 2);
    for (const std::string* text : std::initializer_list<const std::string*>{&r.RunNo, &r.RunNo, &company}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ",'No'";
    for (int i = 0; i < 3; ++i) {
        sql += ",";
        AppendSqlLiteral(sql, r.RunNo.c_str());
    }
    sql += ",'Ok',";
    AppendSqlLiteral(sql, company.c_str());
    sql += ",'System','Created by Stock Control Wizard')";
    unit.Exec(sql.GetText());
    // The quantity is added in the update itself: a total read first and written back would lose what
    // another desk booked in between.
    sql = "update Raw_Material_Location set Qty_on_Hand=COALESCE(Qty_on_Hand,0)+";
    sql += SqlNumber(reblend_, 2);
    sql += " where Raw_Material_Name=";
    AppendSqlLiteral(sql, r.RawMaterial.c_str());
    sql += " and Location_Name=";
    AppendSqlLiteral(sql, r.Location.c_str());
    unit.Exec(sql.GetText());
    // The material's total grows by what its location received, so that the Raw form's stock on hand
    // stays the sum over its locations (the record's rework figure is not what the pallets weighed).
    sql = "update Raw set Total_Qty=COALESCE(Total_Qty,0)+";
    sql += SqlNumber(reblend_, 2);
    sql += " where Raw_Material_Name=";
    AppendSqlLiteral(sql, r.RawMaterial.c_str());
    unit.Exec(sql.GetText());
    sql = "update Master_Product_Production set Stock_Status='Transferred'";
    AppendMatch(sql, ByProdDate);
    unit.Exec(sql.GetText());
    if (!unit.Commit()) {
        Box("The reblended product could not be booked back to raw material stock: nothing of it was "
            "written.",
            Title, AppBoxIconError);
        return;
    }
    if (!posted_)
        Box("Record added successfully", "Information Message", AppBoxIconWarning);
}

void TStockControlWizard::Run() {
    char* path = nullptr;
    TakeTempString(&path);
    context_.SetOutputName(path, "wzProdStock");
    ReleaseTempString(&path);
    if (!context_.ReadFieldValues("Master_Product_Production", parent_))
        return;
    ReadRecord();
    if (!Checks())
        return;
    double allocated = 0;
    TTextBuffer sql("select count(*) from Master_Product_Runs");
    AppendMatch(sql, ByProdDate);
    if (!CheckNumber(sql.GetText(), allocated))
        return;
    if (allocated != 0) {
        Box("This production item has already been allocated to stock", "Information Message",
            AppBoxIconWarning);
    } else if (!ResolveWarehouse() || !PostRun()) {
        return;
    }
    Reblend();
}

} // namespace

} // namespace report

void UpdateStockControlWizard(HWND parent) {
    report::TStockControlWizard wizard(parent);
    wizard.Run();
}
