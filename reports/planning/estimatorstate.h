// The master product estimator's working state and the pieces that work on it: the planning rules
// (batches, loss, run hours and the prompts for missing planning values), the costing of a run (raw
// materials with their stock, the production expenses, cost per unit and sell prices), and the writers of
// the estimate page "mpprodest" and the raw material list "rawprodlist".
//
// The wizard fills the state from its dialog and the product's rows, runs the costing, has the pages
// written, then records the estimate or makes the product from the same state.  Everything here is a
// plain record or a free function; failures are reported by result values, never by exceptions.
#pragma once

#include <string>
#include <vector>

class TSQLStatement;

namespace report {

class TReportContext;

// ---------------------------------------------------------------------------------------------------
// Costing records

// One distinct raw material of the recipe, in the order first met.  A raw material that appears twice in
// the recipe forms one item: its quantities add up, the rest is that of its first appearance.
struct StockItem {
    std::string Name;            // Raw_Material_Name
    double Quantity = 0;         // quantity needed, in the ingredient's unit
    double Percentage = 0;       // the ingredient's Qty_Per
    std::string QtyUnits;        // the ingredient's Qty_Units ("gm", "kg", "units" ...)
    double PriceWithSurcharge = 0; // ingredient price times the raw material surcharge
    double Cost = 0;             // cost of the quantity (cost rule)
    double OnHand = 0;           // stock at the default location (0 until the stock check)
    double Difference = 0;       // on hand less the need (0 for raw materials whose stock is not kept)
    std::string Category;        // the raw material's Category_Name
    std::string StockUnits;      // the raw material's Units
    std::string StockKept;       // the raw material's No_Stock_Control; "Yes" = stock kept and costed
    std::string InternalBatchCode;
    std::string SupplierBatchCode;
    std::string SecondInternalBatchCode; // stays empty
    std::string SecondSupplierBatchCode; // empty or a single blank
    std::string SupplierName;    // of the chosen price record
    std::string PurchaseSize;
    double PurchasePrice = 0;
    double IngredientPrice = 0;  // the price record's Ingred_Price_Unit
    std::string IngredientUnits; // the price record's Ingred_Units
    double UnitsQuantity = 0;    // Qty_Required times the target (for ingredients measured in "units")
    std::string ContainerNo;     // the last container read for this raw material
};

// One production expense row of the product.
struct ProdExpense {
    std::string ExpenseDescription;
    double EstimateCost = 0;     // the estimate worked out for this run
    std::string Units;           // "%", "Hour", "units" or another unit
    double TotalUnits = 0;       // Total_Units
    // What the page shows beside the estimate.
    double ExpenseCost = 0;      // Expense_Cost times Total_Units when that is above 0, else Expense_Cost
    double BaseUnits = 0;        // Base_Units
    std::string ApplyScaleFactor; // Apply_Scale_Factor ("Yes", "No" or empty)
};

// One row of the raw material list: a stock-take container (or the newest receipt) that could feed the run.
struct TRawListRow {
    std::string RawMaterialName; // written as it is: the CSV writer quotes the field
    std::string Supplier;
    std::string ReferenceNumber; // the receipt's Reference_Number ("Order No")
    std::string InternalBatchCode;
    std::string SupplierBatchCode;
    std::string ContainerNo;
    double QtyOnHand = 0;        // what is left in the container
    double QtyRequired = 0;      // the ingredient's quantity for the list
    double Cost = 0;             // the ingredient's cost (cost rule)
    std::string QtyUnits;        // the ingredient's Qty_Units
};

// The costing's results beside the two lists.
struct TEstimateCosting {
    std::vector<StockItem> StockList;
    std::vector<ProdExpense> ExpenseList;
    std::vector<TRawListRow> RawList;  // rows of the raw material list, in the order found
    std::string DefaultLocation;       // Location row marked Is_Default (empty when none)
    double TotalRecipeQty = 0;         // sum of Qty_Required
    bool Shortage = false;             // a kept raw material has less on hand than the run needs
    bool ManyContainers = false;       // the raw material list holds rows for the user to choose from
    // Page totals.
    double TotalQty = 0;
    double TotalPercentage = 0;
    double TotalUnitsQty = 0;
    double TotalMaterialCost = 0;      // kept raw materials only
    // Expense totals.
    bool HasExpenses = false;          // the product has production expense rows
    double TotalExpenseCost = 0;
    double TotalEstimateCost = 0;
    double TotalTotalUnits = 0;
    double ScaleFactor = 1.0;
    // Per unit of the (raised) target.
    double CostPerUnitToMake = 0;
    double RawMaterialCostPerUnit = 0;
};

// ---------------------------------------------------------------------------------------------------
// The run's working state

struct TEstimatorState {
    // The product: the chosen product control record, or the first chosen order item.
    std::string Family_Name;
    std::string Recipe_No;
    std::string Version_No;
    std::string Product_Size;
    std::string Family_Type;
    std::string Package_Size;    // the BagSize choice, or the first order item's package size
    // The first chosen order item's customer (empty when a product control record was chosen).
    std::string Order_No;
    std::string Order_Date;
    std::string Cust_No;
    std::string Name;            // the customer's name
    double TargetQty = 0;        // raised to the batched quantity once the product table is written
    double BagsPerPallet = 0;
    std::string DefaultFamilyType; // "FEED" (any case) switches the stock picking
    double RawMaterialSurcharge = 1.0;
    int RunNo = 0;
    std::string ProductBatchCode;
    std::string PrintBatchCode;
    // Planning values of the Master_Product row.
    double Run_Time = 0;
    double Loss_Factor = 0;
    double Die_Change_Time = 0;
    long Min_Order_Qty = 0;
    std::string Units;           // the production units
    short Expire_Months = 0;
    std::string Methodology;
    std::string Ticket_colour;
    // Planning results.
    double LossAmount = 0;
    double BatchedQty = 0;
    int Batches = 0;
    double RunHours = 0;
    // The Master_Product_Control row of the chosen version.
    double Weight_Volumn = 0;
    std::string Created_Date;
    std::string Created_Time;
    std::string Recipe_Units_Total;
    std::string ExpireDate;      // "yyyy-mm-dd" or empty
    bool TargetRaised = false;
    bool OrderItemsMismatch = false;

    // Dialog values the pages and the writes use.
    std::string ProdDate;        // the production date, "yyyy-mm-dd"
    std::string PrevRunNo;       // first column of the chosen PrevRunNo row (empty: not combined)
    std::string PrevRunDate;     // its Prod_Date column
    std::string QtyCombined;     // as typed
    double QtyToProduce = 0;     // the target before the raise to the batched quantity

    TEstimateCosting Costing;
};

// ---------------------------------------------------------------------------------------------------
// Planning rules (pure but for the prompts, which go through the message box seam)

// The value rounded to that many decimals, halves away from zero (2.5 -> 3, -2.5 -> -3), whatever the C
// library's printf does with halves.
double RoundToDecimals(double value, int decimals);

// Asks about every missing (0 or negative) planning value, in the order loss factor, output rate, die
// change time; a No answers false at once.  Yes replaces a missing output rate by 0.25 and a missing die
// change time by 2; a missing loss factor stays (no loss).
bool CheckPlanningValues(void* owner, double lossFactor, double& outputRate, double& dieChangeTime);

struct TEstimateBatches {
    double LossAmount = 0;
    double BatchedQty = 0;
    int Batches = 0;
};
// Loss and batches of the estimator: one batch more than the rounded number of 2000-unit batches.
TEstimateBatches PlanEstimateBatches(double targetQty, double lossFactor);

struct TChangedQuantity {
    double Waste = 0;
    double BatchedQty = 0;
    int Batches = 0;
    double QtyToProduce = 0;
};
// Waste and batches of a planned quantity change: the waste is at least 2000.
TChangedQuantity PlanChangedQuantity(double newQty, double lossFactor);

// Hours = quantity / 1000 * (1 / output rate) + die change time.
double PlanRunHours(double quantity, double outputRate, double dieChangeTime);

// ---------------------------------------------------------------------------------------------------
// Costing

// Whether the raw material's stock is kept: its No_Stock_Control is "Yes" in any case ("YES", "yes"), the
// rule the stock reports list by too (IsStockKeptFlag).
// Every step of the estimator asks this one question, so costing and making never disagree.
bool IsStockKept(const StockItem& item);
// Quantity of an ingredient for the raw material list: by the recipe's share of the target when the
// product has no weight to volume, else by its percentage (grams of a raw material kept in kilograms
// converted).  A recipe total of 0 gives 0.
double RawListQuantity(const TEstimatorState& state, double qtyRequired, double qtyPer, const char* qtyUnits,
                       const char* stockUnits);
// The cost rule: "units" ingredients cost Qty_Required * target * ingredient price, others
// Weight_Volumn * target * Qty_Per / 100 * price with surcharge.
double IngredientCost(const TEstimatorState& state, double qtyRequired, double qtyPer, const char* qtyUnits,
                      double ingredientPrice);
// Target / Min_Order_Qty; 1.0 when Min_Order_Qty is 0 or less or the quotient is 0.
double EstimateScaleFactor(double targetQty, long minOrderQty);
// The estimate of one expense row from its cost, units and Apply_Scale_Factor.
double ExpenseEstimate(double cost, const char* units, const char* applyScaleFactor, double scaleFactor,
                       double totalMaterialCost);
// The item's difference between on hand and need, for a kept raw material (0 otherwise).
double StockDifference(const StockItem& item);

// The three statements of the wizard: the first for the main queries and all writes, the second for
// the price and receipt queries inside the ingredient loop, the third for the sums looked up inside those.
struct TEstimatorStatements {
    TSQLStatement* Main = nullptr;
    TSQLStatement* Lookup = nullptr;
    TSQLStatement* Sum = nullptr;
};

// Works out state.Costing for the settled product, version and (raised) target: the ingredient loop with
// price records (asking the user to choose among several unless the default family type is FEED), stock
// receipts and list rows, the stock check at the default location (adding missing location rows), the
// expenses, the cost per unit and the sell prices.  Failed statements are logged and leave their values
// at 0 or empty.
void WorkOutEstimateCosting(void* owner, TEstimatorState& state, const TEstimatorStatements& sql);

// The sell price ladder: cost per unit to make times these factors, with these labels.
constexpr int SellPriceCount = 6;
extern const double SellPriceFactors[SellPriceCount];
extern const char* const SellPriceLabels[SellPriceCount];

// ---------------------------------------------------------------------------------------------------
// Pages

// The product table of the estimate page (with the order row when order items were chosen), written
// before the target is raised.
void WriteEstimateProductTable(TReportContext& page, const TEstimatorState& state);
// The raw material list's heading row (both files), when both list files are open.
void WriteRawListHeading(TReportContext& list);
// One row of the raw material list (both files), when both list files are open.
void WriteRawListRow(TReportContext& list, const TEstimatorState& state, const TRawListRow& row);
// The rest of the estimate page from the costing: ingredient table and totals, surcharge table,
// methodology and expenses with cost per unit and sell prices (or the line saying there are none),
// supplier price records, and the closing tags.
void WriteEstimateCostingPage(TReportContext& page, const TEstimatorState& state);
// The list's heading row and its rows: what the wizard writes into the list after the product table.
void WriteRawListPage(TReportContext& list, const TEstimatorState& state);

} // namespace report
