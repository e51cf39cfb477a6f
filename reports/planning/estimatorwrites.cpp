// Recording an estimate and making the product, statement by statement in the order the rows depend on
// each other, each as one unit of work.  Texts go into SQL as quoted literals; numbers read as text
// (recipe, package size, version) are parsed first and go in as numbers; the run number, a text column, is
// always quoted.
#include "planning/estimatorwrites.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "asciitext.h"
#include "numbers.h"
#include "planning/plansql.h"
#include "rawmat_maint/rawpage.h"
#include "reportctx.h"
#include "reportunit.h"
#include "rptutil.h"
#include "seams.h"
#include "seqnum.h"
#include "standardrun.h"

namespace report {

const char* const RunNumberSequence = "PRODUCTION ITEM RUN NO";

std::string RaiseRunNumberSequence(long runNo) {
    const std::string n = std::to_string(runNo);
    return "update seqnum set nextid=" + n + " where tablename='" + RunNumberSequence +
           "' and (nextid is null or nextid<" + n + ")";
}

namespace {

const char* const Warning = "Warning Message";
const char* const Information = "Information Message";

std::string Lit(const std::string& text) {
    return SqlText(text);
}
std::string DateLit(const std::string& isoDate) {
    return SqlDate(isoDate);
}
std::string Num(const std::string& text) {
    return SqlNumberText(text);
}
std::string Fixed(double value, int decimals) {
    return SqlNumber(value, decimals);
}
// A quantity the dialog checked: 0 when it is empty.
double TypedQuantity(const std::string& text) {
    double value = 0;
    return TypedNumber(text.c_str(), value) ? value : 0.0;
}
bool IsUnits(const std::string& units) {
    return SameNoCase(units.c_str(), "units");
}

struct TReorderShortage {
    std::string Name;
    double OnHand = 0;
    double ReorderLevel = 0;
};

// Writes the run inside one unit of work: a statement that fails is shown and logged, nothing after it
// runs, and the unit is taken back whole (the run number drawn with it).
class TEstimatorWriter {
public:
    // `failure` tells the user, with the run number, that nothing of the run was written.
    TEstimatorWriter(void* owner, TEstimatorState& state, const TEstimatorChoices& choices,
                     const char* failure)
        : owner_(owner), state_(state), choices_(choices), failure_(failure), unit_(owner) {}

    bool TakeRunNumber();
    long WeekFromQuery(const std::string& sql);
    bool WriteProductionItem(bool made, long week);
    void ActivateOrderItem();
    void WriteStockItems(const char* table, bool withContainer);
    void WriteExpenses(const char* table);
    void WriteReuse();
    void MoveStock();
    // Commits the unit; when it failed nothing of the run stands, and the user is told so.
    bool Commit();
    void ShowMakingEnd();

private:
    std::string RunNo() const { return std::to_string(state_.RunNo); }
    // The key of the rows that hang on the production item, up to and including Created_Date.
    std::string Key() const;
    // The values of the nine key columns, each followed by ", ".
    std::string KeyValues() const;
    // Runs a statement of the unit; false when it failed or the unit had failed before.
    bool Exec(const std::string& sql) { return unit_.Exec(sql.c_str()); }
    // The first column of the first row as a number (0 when there is no row); false as Exec, so that a
    // caller never writes a value it could not read.
    bool Scalar(const std::string& sql, double* value) { return unit_.Number(sql.c_str(), *value); }
    // A message box of the run's own, with the run number in `format`.
    void Tell(const char* format);

    void* owner_;
    TEstimatorState& state_;
    const TEstimatorChoices& choices_;
    const char* failure_;
    TReportUnit unit_;
    std::vector<TReorderShortage> belowReorder_;
};

void TEstimatorWriter::Tell(const char* format) {
    char text[256];
    std::snprintf(text, sizeof text, format, state_.RunNo);
    AppMessageBox(owner_, text, Warning, AppBoxIconError);
}

bool TEstimatorWriter::Commit() {
    if (unit_.Commit())
        return true;
    Tell(failure_);
    return false;
}

std::string TEstimatorWriter::Key() const {
    return " where Family_Name=" + Lit(state_.Family_Name) + " and Recipe_No=" + Num(state_.Recipe_No) +
           " and Family_Type=" + Lit(state_.Family_Type) + " and Product_Size=" + Lit(state_.Product_Size) +
           " and Prod_Date=" + Lit(state_.ProdDate) + " and prod_run_no=" + Lit(RunNo()) +
           " and Package_Size=" + Num(state_.Package_Size) +
           " and Created_Date=" + DateLit(state_.Created_Date) +
           " and Created_Time=" + Lit(state_.Created_Time);
}

std::string TEstimatorWriter::KeyValues() const {
    return Lit(state_.ProdDate) + ", " + Lit(RunNo()) + ", " + Num(state_.Recipe_No) + ", " +
           Lit(state_.Family_Name) + ", " + Lit(state_.Family_Type) + ", " + Lit(state_.Product_Size) + ", " +
           Num(state_.Package_Size) + ", " + DateLit(state_.Created_Date) + ", " + Lit(state_.Created_Time) +
           ", ";
}

// A typed run number beyond the sequence's last moves the sequence to it (so the next automatic number
// follows it); one below it leaves the sequence alone, which would otherwise hand out numbers of existing
// runs again.  An automatic one is drawn here, where the run is written, so two desks never record the
// same number; inside the unit, so a run that is not written gives its number back.
bool TEstimatorWriter::TakeRunNumber() {
    if (!unit_.Ok()) {
        // The unit could not begin (shown and logged): a number drawn now would stand on its own.
        Tell(failure_);
        return false;
    }
    if (choices_.RunNoTyped) {
        if (state_.RunNo < 1 || state_.RunNo > MaxTypedRunNo)
            return false; // refused in the dialog already
        std::string sql = RaiseRunNumberSequence(state_.RunNo);
        // Unmoved, the sequence would later hand out the typed number again for another run.
        if (!Exec(sql)) {
            AppMessageBox(owner_,
                          "The typed Production Run No could not be set in the sequence, so nothing has been "
                          "recorded.",
                          Warning, AppBoxIconError);
            return false;
        }
        return true;
    }
    int drawn = NextSequenceNumber(RunNumberSequence, TSequenceRow::HoldsLast);
    if (drawn < 1) {
        AppMessageBox(owner_,
                      "The next Production Run No could not be taken from the sequence, so nothing has been "
                      "recorded.",
                      Warning, AppBoxIconError);
        return false;
    }
    state_.RunNo = drawn;
    return true;
}

long TEstimatorWriter::WeekFromQuery(const std::string& sql) {
    double week = 0;
    Scalar(sql, &week);
    return static_cast<long>(week);
}

bool TEstimatorWriter::WriteProductionItem(bool made, long week) {
    const bool customer = !state_.Cust_No.empty() && !state_.Name.empty();
    std::string sql = "insert into Master_Product_Production";
    if (made)
        sql += " (Prod_Date, prod_run_no, recipe_no, family_name, family_type, product_size, package_size, "
               "created_date, created_time, batches_req, bags_required, Stock_Status, qty_to_produced, "
               "next_seq_number,Qty_Units,Person_Responsible,Version_No,week_no,Qty_Batched,Expire_Date,"
               "Print_Batch_Code,Product_Batch_Code,Run_Hours_Planned,Waste_Planned";
    else
        sql += " (Prod_Date, prod_run_no, recipe_no, family_name, family_type, product_size, package_size, "
               "created_date, created_time, batches_req, bags_required, Stock_Status, Label_Colour, Comment, "
               "Despatch_Date, qty_to_produced, next_seq_number, Qty_Units, Person_Responsible, Version_No, "
               "week_no, Run_Seq_No, Qty_Batched, Expire_Date, Print_Batch_Code, "
               "Product_Batch_Code,Waste_Planned,Run_Hours_Planned,BagsPallet";
    if (customer)
        sql += ",cust_no,name,order_no,order_date";
    sql += ") values (" + KeyValues() + std::to_string(state_.Batches) + ", 1, ";
    if (made) {
        sql += Lit("Not Transferred") + ", " + Fixed(state_.QtyToProduce, 2) + ", 0, " + Lit(state_.Units) +
               ", " + Lit(choices_.Person) + ", " + Num(state_.Version_No) + ", " + std::to_string(week) +
               ", " + Fixed(state_.BatchedQty, 2) + ", " + DateLit(state_.ExpireDate) + ", " +
               Lit(state_.PrintBatchCode) + ", " + Lit(state_.ProductBatchCode) + ", " +
               Fixed(state_.RunHours, 2) + ", " + Fixed(state_.LossAmount, 2);
    } else {
        const std::string& label = state_.Ticket_colour.empty() ? choices_.Ticket : state_.Ticket_colour;
        sql += Lit("Estimate") + ", " + Lit(label) + ", " + Lit(choices_.Instructions) + ", " +
               DateLit(choices_.DespatchDate) + ", " + Fixed(state_.QtyToProduce, 2) + ", 0, " +
               Lit(state_.Units) + ", " + Lit(choices_.Person) + ", " + Num(state_.Version_No) + ", " +
               std::to_string(week) + ", " + std::to_string(choices_.RunSeqNo) + ", " +
               Fixed(state_.BatchedQty, 2) + ", " + DateLit(state_.ExpireDate) + ", " +
               Lit(state_.PrintBatchCode) + ", " + Lit(state_.ProductBatchCode) + ", " +
               Fixed(state_.LossAmount, 2) + ", " + Fixed(state_.RunHours, 2) + ", " +
               Fixed(state_.BagsPerPallet, 2);
    }
    if (customer)
        sql += ", " + Lit(state_.Cust_No) + ", " + Lit(state_.Name) + ", " + Lit(state_.Order_No) + ", " +
               DateLit(state_.Order_Date);
    sql += ")";
    if (Exec(sql))
        return true;
    // Everything else of the run hangs on this row: written without it, the raw materials, expenses and
    // stock movements would belong to a run that does not exist.
    char text[256];
    std::snprintf(text, sizeof text,
                  "The Production Item Record for Run No %d could not be created, so nothing more has been "
                  "recorded for this run.",
                  state_.RunNo);
    AppMessageBox(owner_, text, Warning, AppBoxIconError);
    return false;
}

// Only the first chosen order item becomes active.
void TEstimatorWriter::ActivateOrderItem() {
    if (state_.Cust_No.empty() || state_.Name.empty())
        return;
    Exec("update Master_Order_Items SET Status='Active', Prod_Date=" + Lit(state_.ProdDate) +
         " where Cust_No=" + Lit(state_.Cust_No) + " and Name=" + Lit(state_.Name) +
         " and Order_No=" + Lit(state_.Order_No) + " and Order_Date=" + DateLit(state_.Order_Date) +
         " and Recipe_No=" + Num(state_.Recipe_No) + " and Family_Name=" + Lit(state_.Family_Name) +
         " and Family_Type=" + Lit(state_.Family_Type) + " and Product_Size=" + Lit(state_.Product_Size) +
         " and Package_Size=" + Num(state_.Package_Size));
}

// The raw materials of the run, each once per key (a repeated write of the same run is a no-op).
void TEstimatorWriter::WriteStockItems(const char* table, bool withContainer) {
    for (const StockItem& item : state_.Costing.StockList) {
        std::string where = Key() + " and Raw_Material_Name=" + Lit(item.Name) +
                            " and Internal_Batch_Code=" + Lit(item.InternalBatchCode);
        double count = 0;
        if (!Scalar(std::string("select count(*) from ") + table + where, &count) || count != 0)
            continue;
        std::string sql = std::string("insert into ") + table +
                          " (Prod_Date, prod_run_no, recipe_no, family_name, family_type, product_size, "
                          "package_size, created_date, created_time, Raw_Material_Name, "
                          "Internal_Batch_Code,Qty_Used, Qty_Units,Cost,Supplier_Batch_Code";
        sql += withContainer ? ",Container_No)" : ")";
        sql += " values (" + KeyValues() + Lit(item.Name) + ", " + Lit(item.InternalBatchCode) + ", " +
               Fixed(QuantityTaken(item), 3) + ", " + Lit(item.QtyUnits) + ", " + Fixed(item.Cost, 2) + ", " +
               Lit(item.SupplierBatchCode);
        if (withContainer)
            sql += ", " + Lit(item.ContainerNo);
        sql += ")";
        Exec(sql);
    }
}

void TEstimatorWriter::WriteExpenses(const char* table) {
    for (const ProdExpense& expense : state_.Costing.ExpenseList) {
        std::string where = Key() + " and Expense_Description=" + Lit(expense.ExpenseDescription);
        double count = 0;
        if (!Scalar(std::string("select count(*) from ") + table + where, &count) || count != 0)
            continue;
        Exec(std::string("insert into ") + table +
             " (Prod_Date, prod_run_no, recipe_no, family_name, family_type, product_size, package_size, "
             "created_date, created_time, Expense_Description, Expense_Cost,Units, Total_units) values (" +
             KeyValues() + Lit(expense.ExpenseDescription) + ", " + Fixed(expense.EstimateCost, 3) + ", " +
             Lit(expense.Units) + ", " + Fixed(expense.TotalUnits, 2) + ")");
    }
}

// Part of an earlier run's remill combined into this one.
void TEstimatorWriter::WriteReuse() {
    if (state_.PrevRunNo.empty() || state_.QtyCombined.empty())
        return;
    std::string sql = " select Recipe_No,Family_Name,Family_Type,Product_Size,Package_Size from "
                      "Master_Product_Runs where prod_run_no=" +
                      Lit(state_.PrevRunNo) + " and prod_date=" + DateLit(state_.PrevRunDate);
    std::vector<std::vector<std::string>> rows;
    if (!unit_.Rows(sql.c_str(), rows))
        return;
    // No such run leaves the reused keys empty.
    std::vector<std::string> keys = rows.empty() ? std::vector<std::string>(5) : rows[0];
    keys.resize(5);
    const std::string &recipe = keys[0], &family = keys[1], &type = keys[2], &size = keys[3],
                      &package = keys[4];
    double count = 0;
    if (!Scalar("select count(*) from Reuse_Production_Run" + Key(), &count) || count != 0)
        return;
    Exec("insert into Reuse_Production_Run (Prod_Date, prod_run_no, recipe_no, family_name, family_type, "
         "product_size, package_size, created_date, created_time, Reuse_Recipe_No, Reuse_Family_Name,"
         "Reuse_Family_Type, Reuse_Product_Size,Reuse_Package_Size,Reuse_Prod_Run_No,Qty_Used) values (" +
         KeyValues() + Num(recipe) + ", " + Lit(family) + ", " + Lit(type) + ", " + Lit(size) + ", " +
         Num(package) + ", " + Lit(state_.PrevRunNo) + ", " + Fixed(TypedQuantity(state_.QtyCombined), 2) +
         ")");
}

// Each raw material's negative receipt at the default location, its quantity there and its total over all
// locations as they follow from the ledger, and whether that total is now below its reorder level.
void TEstimatorWriter::MoveStock() {
    const std::string& location = state_.Costing.DefaultLocation;
    for (const StockItem& item : state_.Costing.StockList) {
        for (const TContainerDraw& draw : StockDraws(item, state_.Costing.RawList))
            Exec("INSERT INTO Raw_Material_Received (Raw_Material_Name,Location_Name,Received_Date,"
                 "Received_Time,Qty_Received,Receive_Number,Reference_Number,Supplier,Archive,"
                 "Internal_Batch_Code,Container_No,Supplier_Batch_Code,Package_Condition,Carrier_Name,"
                 "Received_By) VALUES (" +
                 Lit(item.Name) + "," + Lit(location) + "," + DateLit(choices_.Today) + "," +
                 Lit(choices_.Now) + "," + Fixed(0.0 - draw.Quantity, 2) +
                 ",'','','PRODUCT ESTIMATOR','No'," + Lit(draw.InternalBatchCode) + "," +
                 Lit(draw.ContainerNo) + "," + Lit(draw.SupplierBatchCode) + ",'Ok','N/A','N/A')");
        if (!KeepStockFiguresInStep(unit_, item.Name, location))
            return;
        // A level of 0 is one that was never set.  A material whose stock the plant does not keep always
        // shows 0 on hand, so it is never short of its level: naming it would bury the real shortages.
        if (!IsStockKept(item))
            continue;
        std::vector<std::vector<std::string>> raw;
        if (!unit_.Rows(("SELECT Total_Qty, Reorder_Level FROM Raw WHERE Raw_Material_Name=" + Lit(item.Name))
                            .c_str(),
                        raw))
            return;
        double total = 0, reorderLevel = 0;
        if (!raw.empty() && TypedNumber(raw[0][0].c_str(), total) &&
            TypedNumber(raw[0][1].c_str(), reorderLevel) && reorderLevel > 0 && total < reorderLevel)
            belowReorder_.push_back({item.Name, total, reorderLevel});
    }
}

void TEstimatorWriter::ShowMakingEnd() {
    AppMessageBox(owner_, "Stock Allocation is now completed", Information, AppBoxIconInformation);
    if (belowReorder_.empty())
        return;
    std::string text = "These Raw Materials are now below their Reorder Level:\n";
    for (const TReorderShortage& shortage : belowReorder_) {
        char line[200];
        std::snprintf(line, sizeof line, "\n%s: On Hand %.2f, Reorder Level %.2f", shortage.Name.c_str(),
                      shortage.OnHand, shortage.ReorderLevel);
        text += line;
    }
    AppMessageBox(owner_, text.c_str(), Information, AppBoxIconInformation);
}

} // namespace

std::string WeekOfDateQuery(const std::string& isoDate) {
    return "SELECT DATEPART(week, " + SqlText(isoDate) + ") AS 'Week_No'";
}

double QuantityTaken(const StockItem& item) {
    return IsUnits(item.QtyUnits) ? item.UnitsQuantity : item.Quantity;
}

double QuantityMovedOut(const StockItem& item) {
    if (SameNoCase(item.StockUnits.c_str(), "kg") && SameNoCase(item.QtyUnits.c_str(), "gm"))
        return item.Quantity / 1000;
    return QuantityTaken(item);
}

std::vector<TContainerDraw> StockDraws(const StockItem& item, const std::vector<TRawListRow>& rawList) {
    const double toMove = QuantityMovedOut(item);
    // A raw material whose own batch code was settled draws from that receipt alone.
    std::vector<const TRawListRow*> containers;
    if (item.InternalBatchCode.empty()) {
        // The list holds the newest count first; a raw material twice in the recipe lists its containers
        // twice.
        for (auto row = rawList.rbegin(); row != rawList.rend(); ++row) {
            if (row->RawMaterialName != item.Name)
                continue;
            bool listed = false;
            for (const TRawListRow* c : containers)
                listed = listed || (c->ContainerNo == row->ContainerNo &&
                                    c->InternalBatchCode == row->InternalBatchCode);
            if (!listed)
                containers.push_back(&*row);
        }
    }
    if (containers.empty())
        return {{item.InternalBatchCode, item.SupplierBatchCode, item.ContainerNo, toMove}};
    // The oldest count is used up first, and no container gives more than it holds: one drawn below
    // nothing would read negative and drop out of every list with nothing on screen to say why.
    std::vector<TContainerDraw> draws;
    double left = toMove;
    for (const TRawListRow* c : containers) {
        double take = c->QtyOnHand < left ? c->QtyOnHand : left;
        if (take <= 0)
            continue;
        draws.push_back({c->InternalBatchCode, c->SupplierBatchCode, c->ContainerNo, take});
        left -= take;
    }
    // What the listed containers do not hold came from the raw material's stock outside them (a delivery
    // not yet counted into a container): it leaves the stock under no container.  A remainder that would
    // be written as 0.00 is rounding left over from the containers' own figures.
    if (left >= 0.005)
        draws.push_back({"", "", "", left});
    // A run that moves nothing still books its (empty) movement, against the newest count.
    if (draws.empty())
        draws.push_back({containers.back()->InternalBatchCode, containers.back()->SupplierBatchCode,
                         containers.back()->ContainerNo, 0});
    return draws;
}

bool RecordEstimate(void* owner, TEstimatorState& state, const TEstimatorChoices& choices) {
    TEstimatorWriter writer(owner, state, choices,
                            "The estimate of Run No %d could not be recorded, so nothing of it has been "
                            "recorded.");
    if (!writer.TakeRunNumber())
        return false;
    long week = 0;
    if (!TypedWholeNumber(choices.WeekNo.c_str(), week))
        week = writer.WeekFromQuery(WeekOfDateQuery(state.ProdDate));
    if (!writer.WriteProductionItem(false, week))
        return false;
    writer.ActivateOrderItem();
    writer.WriteStockItems("Raw_Mat_Prod_Estimate", false);
    writer.WriteExpenses("Prod_Est_Expense");
    return writer.Commit();
}

bool MakeProduct(void* owner, TEstimatorState& state, const TEstimatorChoices& choices, TReportContext& list,
                 const char* listPagePath) {
    TEstimatorWriter writer(owner, state, choices,
                            "Run No %d could not be made, so nothing of it has been recorded and no stock "
                            "has been moved.");
    if (!writer.TakeRunNumber())
        return false;
    // The week the product is made in, whatever the dialog said.
    long week = writer.WeekFromQuery("SELECT DATEPART(week, GETDATE()) AS 'Week_No'");
    if (!writer.WriteProductionItem(true, week))
        return false;
    writer.ActivateOrderItem();
    writer.WriteReuse();
    // With stock-take containers to choose from, the upload of the raw material list writes the raw
    // material rows.
    if (!state.Costing.ManyContainers)
        writer.WriteStockItems("Raw_Material_Expenses", true);
    writer.WriteExpenses("Production_Expenses");
    writer.MoveStock();
    if (!writer.Commit())
        return false;
    // The list is offered only for a run that stands.
    if (state.Costing.ManyContainers) {
        AppMessageBox(
            owner,
            "Raw Materials for many containers have been found for this Production Item you must upload "
            "this spreadsheet once you confirm the materials to use.",
            "Raw Material Stock List", AppBoxIconInformation);
        const bool listWritten = list.HtmlFile && list.CsvFile;
        CloseReportFiles(list);
        if (listWritten && listPagePath && *listPagePath)
            ShellOpenOrTell(owner, listPagePath);
    }
    writer.ShowMakingEnd();
    return true;
}

} // namespace report
