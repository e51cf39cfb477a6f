// What a planned run of a master product needs and costs: every raw material of the recipe with its
// quantity, price, cost, batch codes and stock at the default location, the production expenses with
// their scale factor, the cost per unit to make and the sell prices.  The results go into the state's
// costing record; the pages are written from it afterwards, and recording or making reads it too.
//
// Stock is picked one of two ways, by the company's default family type: for FEED the receipt at which
// the stock received so far covers the need; otherwise every stock-take container still holding stock is
// listed for the user to choose from in the raw material list.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "asciitext.h"
#include "paramdialog.h"
#include "planning/estimatorstate.h"
#include "planning/plansql.h"
#include "rawmat_maint/rawpage.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "textbuffer.h"

namespace report {

const double SellPriceFactors[SellPriceCount] = {2.0, 1.9, 1.8, 1.7, 1.6, 1.5};
const char* const SellPriceLabels[SellPriceCount] = {"Sell Price + 100%", "Sell Price + 90%", "Sell Price + 80%",
                                                      "Sell Price + 70%",  "Sell Price + 60%", "Sell Price + 50%"};

namespace {

bool IsFeed(const TEstimatorState& state) { return SameNoCase(state.DefaultFamilyType.c_str(), "FEED"); }

// The product's key in the form the ingredient and expense queries share: names as quoted literals, the
// recipe number as a number (it comes from a list of the database, but goes into SQL unquoted).
void AppendRecipeNo(TTextBuffer& sql, const TEstimatorState& state) {
    sql += SqlNumber(std::strtod(state.Recipe_No.c_str(), nullptr));
}

void AppendIngredientKey(TTextBuffer& sql, const TEstimatorState& state, const char* alias) {
    sql += " WHERE ";
    sql += alias;
    sql += "Family_Name=";
    AppendSqlLiteral(sql, state.Family_Name.c_str());
    sql += " AND ";
    sql += alias;
    sql += "Recipe_No=";
    AppendRecipeNo(sql, state);
    sql += " AND ";
    sql += alias;
    sql += "Version_No=";
    AppendSqlLiteral(sql, state.Version_No.c_str());
    sql += " AND ";
    sql += alias;
    sql += "Product_Size=";
    AppendSqlLiteral(sql, state.Product_Size.c_str());
    sql += " AND ";
    sql += alias;
    sql += "Family_Type=";
    AppendSqlLiteral(sql, state.Family_Type.c_str());
}

void AppendExpenseKey(TTextBuffer& sql, const TEstimatorState& state) {
    sql += " where Family_Name = ";
    AppendSqlLiteral(sql, state.Family_Name.c_str());
    sql += " and Product_Size = ";
    AppendSqlLiteral(sql, state.Product_Size.c_str());
    sql += " and Recipe_No = ";
    AppendRecipeNo(sql, state);
    sql += " and Family_Type = ";
    AppendSqlLiteral(sql, state.Family_Type.c_str());
    sql += " and Archive='No'";
}

void AppendNameCondition(TTextBuffer& sql, const char* prefix, const std::string& name) {
    sql += prefix;
    AppendSqlLiteral(sql, name.c_str());
}

// Purchase_Size is a decimal(14,2) column shown as text: the drivers return it as "1000" (SQLite) or
// "1000.00" (PostgreSQL), so it is written the one way, with its two decimals.
std::string DecimalText(double value) { return SqlNumber(value, 2); }

double PerUnit(double value, double target) { return target > 0 ? value / target : 0; }

// One ingredient row of the recipe and what the loop works out for it.
struct TIngredient {
    std::string Name;
    double QtyRequired = 0;
    double QtyPer = 0;
    std::string QtyUnits;
    std::string Category;
    std::string StockUnits;
    std::string StockKept;
    // The price record.
    std::string SupplierName;
    std::string PurchaseSize;
    double PurchasePrice = 0;
    double IngredientPrice = 0;
    std::string IngredientUnits;
    // The cost rule's last result.
    double Cost = 0;
    double PriceWithSurcharge = 0;
    // Stock receipts.
    std::string InternalBatchCode;
    std::string SupplierBatchCode;
    std::string SecondInternalBatchCode;
    std::string SecondSupplierBatchCode;
    std::string ContainerNo;
};

class TCostingRun {
public:
    TCostingRun(void* owner, TEstimatorState& state, const TEstimatorStatements& sql)
        : owner_(owner), state_(state), costing_(state.Costing), sql_(sql) {}

    void Run() {
        costing_ = TEstimateCosting();
        ReadTotalRecipeQty();
        ReadIngredients();
        CheckStock();
        CostExpenses();
        costing_.CostPerUnitToMake =
            PerUnit(costing_.TotalEstimateCost + costing_.TotalMaterialCost, state_.TargetQty);
        costing_.RawMaterialCostPerUnit = PerUnit(costing_.TotalMaterialCost, state_.TargetQty);
    }

private:
    HWND Owner() const { return static_cast<HWND>(owner_); }

    void ReadTotalRecipeQty() {
        TTextBuffer sql("SELECT sum(Qty_Required) FROM Master_Product_Ingredient");
        AppendIngredientKey(sql, state_, "");
        costing_.TotalRecipeQty = QueryFigure(Owner(), *sql_.Main, sql.GetText());
    }

    void ReadIngredients() {
        TTextBuffer sql("SELECT mpi.Raw_Material_Name,mpi.Qty_Required,mpi.Qty_Per,mpi.Qty_Units,r.category_name,"
                        "r.Units,r.No_Stock_Control FROM Master_Product_Ingredient as mpi join raw as r on "
                        "r.raw_material_name = mpi.raw_material_name left outer join Ingredient_Category as ic "
                        "on ic.category_name = r.category_name");
        AppendIngredientKey(sql, state_, "mpi.");
        // The name breaks ties of the display order, so both databases list a category's materials alike.
        sql += " order by ic.display_order,mpi.Raw_Material_Name";
        TSQLStatement& main = *sql_.Main;
        if (RunLogged(Owner(), main, sql.GetText())) {
            while (main.Succeeded() && IsFetchedRow(main.Fetch())) {
                TIngredient ingredient;
                ingredient.Name = ColumnString(main, "Raw_Material_Name");
                ingredient.QtyRequired = main.GetDoubleByName("Qty_Required");
                ingredient.QtyPer = main.GetDoubleByName("Qty_Per");
                ingredient.QtyUnits = ColumnString(main, "Qty_Units");
                ingredient.Category = ColumnString(main, "category_name");
                ingredient.StockUnits = ColumnString(main, "Units");
                ingredient.StockKept = ColumnString(main, "No_Stock_Control");
                CostIngredient(ingredient);
            }
        }
        main.CloseCursor();
    }

    void CostIngredient(TIngredient& ingredient) {
        ReadPriceRecord(ingredient);
        double listQty = RawListQuantity(state_, ingredient.QtyRequired, ingredient.QtyPer,
                                         ingredient.QtyUnits.c_str(), ingredient.StockUnits.c_str());
        if (IsFeed(state_))
            PickFeedReceipt(ingredient, listQty);
        else
            ListContainers(ingredient, listQty);
        AddToStockList(ingredient);
    }

    void ApplyCostRule(TIngredient& ingredient) {
        ingredient.PriceWithSurcharge = ingredient.IngredientPrice * state_.RawMaterialSurcharge;
        ingredient.Cost = IngredientCost(state_, ingredient.QtyRequired, ingredient.QtyPer,
                                         ingredient.QtyUnits.c_str(), ingredient.IngredientPrice);
    }

    // ---- price record
    void ReadPriceRecord(TIngredient& ingredient) {
        TTextBuffer sql("select count(*) from Supplier_Raw_Material");
        AppendNameCondition(sql, " WHERE Raw_Material_name=", ingredient.Name);
        sql += " and Archive='No'";
        long count = static_cast<long>(QueryFigure(Owner(), *sql_.Lookup, sql.GetText()));
        if (count <= 0)
            return;
        if (count == 1 || IsFeed(state_)) {
            TTextBuffer price(count == 1 ? "select " : "select TOP 1 ");
            price += "Supplier_Name,Purchase_Size,Purchase_Price,Ingred_Price_Unit,Ingred_Units from "
                     "Supplier_Raw_Material";
            AppendPriceCondition(price, ingredient);
            TSQLStatement& lookup = *sql_.Lookup;
            if (RunLogged(Owner(), lookup, price.GetText()) && IsFetchedRow(lookup.Fetch())) {
                ingredient.SupplierName = ColumnString(lookup, "Supplier_Name");
                ingredient.PurchaseSize = DecimalText(lookup.GetDoubleByName("Purchase_Size"));
                ingredient.PurchasePrice = lookup.GetDoubleByName("Purchase_Price");
                ingredient.IngredientPrice = lookup.GetDoubleByName("Ingred_Price_Unit");
                ingredient.IngredientUnits = ColumnString(lookup, "Ingred_Units");
            }
            lookup.CloseCursor();
            return;
        }
        ChoosePriceRecord(ingredient);
    }

    void AppendPriceCondition(TTextBuffer& sql, const TIngredient& ingredient) {
        AppendNameCondition(sql, " WHERE Raw_Material_name=", ingredient.Name);
        sql += " and Archive='No' order by price_date desc";
    }

    void ChoosePriceRecord(TIngredient& ingredient) {
        std::unique_ptr<TParamDialog> dialog(MakeParamDialog("Select a Price Record", nullptr));
        if (!dialog)
            return;
        std::string caption = "Select a Price Record for " + ingredient.Name;
        TTextBuffer list("select Supplier_Name,Purchase_Size,Purchase_Price,Ingred_Price_Unit,Ingred_Units from "
                         "Supplier_Raw_Material");
        AppendPriceCondition(list, ingredient);
        std::string listSql = list.GetText();
        dialog->SetSize(320, 120);
        dialog->AddField({FieldStatic, 10, 10, 190, 10, caption.c_str(), "", ""});
        dialog->AddField({FieldList, 10, 20, 300, 50, "", "PriceRecord", listSql.c_str()});
        dialog->AddField({FieldDefaultButton, 40, 90, 60, 14, "&Process", "Process", ""});
        dialog->AddField({FieldCancelButton, 110, 90, 60, 14, "&Cancel", "Cancel", ""});
        if (dialog->Run(Owner()) == dialog->GetId("Cancel"))
            return;
        ingredient.SupplierName = dialog->GetText("PriceRecord");
        ingredient.PurchaseSize = DecimalText(std::atof(dialog->GetCell("PriceRecord", 1)));
        ingredient.PurchasePrice = std::atof(dialog->GetCell("PriceRecord", 2));
        ingredient.IngredientPrice = std::atof(dialog->GetCell("PriceRecord", 3));
        ingredient.IngredientUnits = dialog->GetCell("PriceRecord", 4);
    }

    // ---- stock receipts, FEED: the receipt at which what was received so far covers the need
    void PickFeedReceipt(TIngredient& ingredient, double need) {
        TTextBuffer sql("select qty_received,Internal_Batch_Code,Supplier_Batch_Code,Container_No from "
                        "Raw_Material_Received");
        AppendNameCondition(sql, " WHERE Raw_Material_name=", ingredient.Name);
        // A receipt stored without a supplier is a delivery too (<> is never true of a null).
        sql += " AND (Supplier IS NULL OR (Supplier <> 'PRODUCT ESTIMATOR' AND Supplier <> 'STOCKTAKE'))"
               " ORDER BY Received_Date";
        TSQLStatement& receipts = *sql_.Lookup;
        double runningTotal = 0;
        if (RunLogged(Owner(), receipts, sql.GetText())) {
            while (receipts.Succeeded() && IsFetchedRow(receipts.Fetch())) {
                double received = receipts.GetDoubleByName("qty_received");
                std::string internalCode = ColumnString(receipts, "Internal_Batch_Code");
                std::string supplierCode = ColumnString(receipts, "Supplier_Batch_Code");
                ingredient.ContainerNo = ColumnString(receipts, "Container_No");
                runningTotal += received - QtyUsedOfBatch(ingredient.Name, internalCode);
                if (need <= runningTotal) {
                    ingredient.InternalBatchCode = internalCode;
                    ingredient.SupplierBatchCode = supplierCode;
                    break;
                }
                // assign(1, ' '): GCC 12 warns falsely (-Wrestrict) on assigning the literal " " here.
                if (ingredient.SupplierBatchCode.empty())
                    ingredient.SupplierBatchCode.assign(1, ' ');
                if (ingredient.SecondSupplierBatchCode.empty())
                    ingredient.SecondSupplierBatchCode.assign(1, ' ');
            }
        }
        receipts.CloseCursor();
    }

    // What production took of one receipt (its units are not converted).
    double QtyUsedOfBatch(const std::string& name, const std::string& internalCode) {
        TTextBuffer sql("select Qty_Used,Qty_Units from Raw_Material_Expenses");
        AppendNameCondition(sql, " WHERE Raw_Material_name=", name);
        AppendNameCondition(sql, " and Internal_Batch_Code=", internalCode);
        TSQLStatement& sums = *sql_.Sum;
        double used = 0;
        if (RunLogged(Owner(), sums, sql.GetText()))
            while (sums.Succeeded() && IsFetchedRow(sums.Fetch()))
                used += sums.GetDoubleByName("Qty_Used");
        sums.CloseCursor();
        return used;
    }

    // ---- stock receipts, any other family type: the stock-take containers for the raw material list
    //
    // A container's stock-take row holds its counted contents, not a difference, and a container counted
    // again has one such row per count.  So a container stands in the list once, by its newest count, less
    // what making drew from it since that count; one whose newest count is nothing is empty for good.
    // "Since" is by the count's date and time: a container counted in the morning and drawn from in the
    // afternoon holds the count less that draw, while a draw made before the count is in the count.
    // A raw material with a single count, or with none (its newest receipt stands for its container),
    // shows its one row by the same rule, a receipt never counted less all that making drew from it, so
    // that the list and the stock take show one figure for the container.
    // The counts of the plant's first stock take are "INITIAL STOCKTAKE" rows, as the stock take reads them.
    void ListContainers(TIngredient& ingredient, double listQty) {
        const std::string counts =
            " AND (" + StockTakeCondition("Supplier") + " AND Internal_Batch_Code <> 'STOCKTAKE')";
        TTextBuffer count("select count(*) from Raw_Material_Received");
        AppendNameCondition(count, " WHERE Raw_Material_name=", ingredient.Name);
        count += counts.c_str();
        long containers = static_cast<long>(QueryFigure(Owner(), *sql_.Lookup, count.GetText()));
        const bool many = containers > 1;

        TTextBuffer sql(containers > 0 ? "select " : "select top 1 ");
        sql += "Supplier,Reference_Number,qty_received,Internal_Batch_Code,Supplier_Batch_Code,Container_No,"
               "Received_Date,Received_Time from Raw_Material_Received";
        AppendNameCondition(sql, " WHERE Raw_Material_name=", ingredient.Name);
        // Without containers the newest receipt may be one stored without a supplier.
        const std::string uncounted =
            " AND (" + NotStockTakeCondition("Supplier") + " AND Internal_Batch_Code <> 'STOCKTAKE')";
        sql += (containers > 0 ? counts : uncounted).c_str();
        // Counts of nothing are read too when there are many: they close their containers.
        if (!many)
            sql += " AND qty_received > 0";
        // Two counts of a container on one day (at two locations): the later one is its newest.
        sql += " ORDER BY Received_Date DESC,Container_No,Received_Time DESC";

        std::vector<std::pair<std::string, std::string>> seen; // container and batch code, newest count first
        TSQLStatement& receipts = *sql_.Lookup;
        if (RunLogged(Owner(), receipts, sql.GetText())) {
            while (receipts.Succeeded() && IsFetchedRow(receipts.Fetch())) {
                TRawListRow row;
                row.RawMaterialName = ingredient.Name;
                row.Supplier = ColumnString(receipts, "Supplier");
                row.ReferenceNumber = ColumnString(receipts, "Reference_Number");
                row.InternalBatchCode = ColumnString(receipts, "Internal_Batch_Code");
                row.SupplierBatchCode = ColumnString(receipts, "Supplier_Batch_Code");
                row.ContainerNo = ColumnString(receipts, "Container_No");
                double received = receipts.GetDoubleByName("qty_received");
                if (many) {
                    std::pair<std::string, std::string> container(row.ContainerNo, row.InternalBatchCode);
                    if (std::find(seen.begin(), seen.end(), container) != seen.end())
                        continue; // an older count of a container already listed
                    seen.push_back(container);
                    if (received <= 0)
                        continue;
                }
                ingredient.ContainerNo = row.ContainerNo;
                // What is left: the count less what making took from this container since, or the receipt
                // less all that making took from it.
                std::string countDate, countTime;
                if (containers > 0) {
                    countDate = ColumnString(receipts, "Received_Date").substr(0, 10);
                    countTime = ColumnString(receipts, "Received_Time");
                }
                row.QtyOnHand = received + TakenFromContainer(ingredient.Name, row, countDate, countTime);
                if (many) {
                    if (row.QtyOnHand <= 0)
                        continue;
                } else {
                    ingredient.InternalBatchCode = row.InternalBatchCode;
                    ingredient.SupplierBatchCode = row.SupplierBatchCode;
                }
                ApplyCostRule(ingredient);
                row.QtyRequired = listQty;
                row.Cost = ingredient.Cost;
                row.QtyUnits = ingredient.QtyUnits;
                costing_.RawList.push_back(row);
                costing_.ManyContainers = true;
                if (!many)
                    break;
            }
        }
        receipts.CloseCursor();
    }

    // The (negative) receipts that making wrote against one container after the count made at countDate
    // and countTime (times are "hh:mm:ss", so as texts they sort as the clock does), or ever when there
    // is no count.  A count writes the receipt's batch code in capitals, so the container's draws carry
    // its code in any letter case, as the stock take reads them.
    double TakenFromContainer(const std::string& name, const TRawListRow& row, const std::string& countDate,
                              const std::string& countTime) {
        TTextBuffer sql("SELECT sum(Qty_Received) FROM Raw_Material_Received");
        AppendNameCondition(sql, " WHERE Raw_Material_Name = ", name);
        AppendMatchAnyCase(sql, "Internal_Batch_Code", row.InternalBatchCode.c_str());
        AppendNameCondition(sql, " and Container_No = ", row.ContainerNo);
        if (!countDate.empty())
            AppendAfterMoment(sql, "Received_Date", "Received_Time", countDate.c_str(), countTime.c_str());
        sql += " AND SUPPLIER LIKE 'PRODUCT ESTIMATOR%'";
        return QueryFigure(Owner(), *sql_.Sum, sql.GetText());
    }

    // ---- the stock list
    void AddToStockList(TIngredient& ingredient) {
        double quantity = state_.Weight_Volumn > 0
                              ? state_.Weight_Volumn * state_.TargetQty * ingredient.QtyPer / 100
                              : RecipeShare(ingredient.QtyRequired);
        for (StockItem& item : costing_.StockList) {
            if (item.Name == ingredient.Name) {
                item.Quantity += quantity;
                return;
            }
        }
        if (state_.Weight_Volumn > 0)
            ApplyCostRule(ingredient);
        StockItem item;
        item.Name = ingredient.Name;
        item.Quantity = quantity;
        item.Percentage = ingredient.QtyPer;
        item.QtyUnits = ingredient.QtyUnits;
        item.Category = ingredient.Category;
        item.Cost = ingredient.Cost;
        item.PriceWithSurcharge = ingredient.PriceWithSurcharge;
        item.StockUnits = ingredient.StockUnits;
        item.StockKept = ingredient.StockKept;
        item.InternalBatchCode = ingredient.InternalBatchCode;
        item.SupplierBatchCode = ingredient.SupplierBatchCode;
        item.SecondInternalBatchCode = ingredient.SecondInternalBatchCode;
        item.SecondSupplierBatchCode = ingredient.SecondSupplierBatchCode;
        item.SupplierName = ingredient.SupplierName;
        item.PurchaseSize = ingredient.PurchaseSize;
        item.PurchasePrice = ingredient.PurchasePrice;
        item.IngredientPrice = ingredient.IngredientPrice;
        item.IngredientUnits = ingredient.IngredientUnits;
        item.UnitsQuantity = ingredient.QtyRequired * state_.TargetQty;
        item.ContainerNo = ingredient.ContainerNo;
        costing_.StockList.push_back(item);
    }

    // The ingredient's share of the target by the recipe's quantities; a recipe without quantities
    // gives none rather than an infinite share.
    double RecipeShare(double qtyRequired) const {
        if (costing_.TotalRecipeQty == 0)
            return 0;
        return state_.TargetQty / costing_.TotalRecipeQty * qtyRequired;
    }

    // ---- stock at the default location
    void CheckStock() {
        TTextBuffer location;
        TSQLStatement& main = *sql_.Main;
        const char* locationSql = "SELECT Name FROM Location WHERE Is_Default = 'Yes'";
        bool found = false;
        if (RunLogged(Owner(), main, locationSql)) {
            while (main.Succeeded() && IsFetchedRow(main.Fetch())) {
                costing_.DefaultLocation = ColumnString(main, "Name");
                found = true;
            }
        }
        main.CloseCursor();
        if (!found)
            AppMessageBox(owner_, "There is no Default Location for your Company please update the Location Records.",
                          "Warning Message", AppBoxIconError);

        for (StockItem& item : costing_.StockList) {
            AddMissingLocationRow(item);
            item.OnHand = StockOnHand(item.Name);
            item.Difference = StockDifference(item);
            if (IsStockKept(item) && item.Difference < 0)
                costing_.Shortage = true;
            costing_.TotalQty += item.Quantity;
            costing_.TotalPercentage += item.Percentage;
            if (SameNoCase(item.QtyUnits.c_str(), "units"))
                costing_.TotalUnitsQty += item.UnitsQuantity;
            if (IsStockKept(item))
                costing_.TotalMaterialCost += item.Cost;
        }
    }

    void AppendLocationCondition(TTextBuffer& sql, const std::string& name) {
        AppendNameCondition(sql, " where Raw_Material_Name=", name);
        AppendNameCondition(sql, " and Location_Name=", costing_.DefaultLocation);
    }

    void AddMissingLocationRow(const StockItem& item) {
        TTextBuffer count("SELECT COUNT(*) FROM Raw_Material_Location");
        AppendLocationCondition(count, item.Name);
        if (QueryFigure(Owner(), *sql_.Main, count.GetText()) != 0)
            return;
        TTextBuffer insert("INSERT INTO Raw_Material_Location (Raw_Material_Name,Qty_On_Hand,Stock_Take,"
                           "Last_Stock_Take,Location_Name,Archive) VALUES (");
        AppendSqlLiteral(insert, item.Name.c_str());
        insert += ",0,0,0,";
        AppendSqlLiteral(insert, costing_.DefaultLocation.c_str());
        insert += ",'No')";
        RunLogged(Owner(), *sql_.Main, insert.GetText());
        sql_.Main->CloseCursor();
    }

    double StockOnHand(const std::string& name) {
        TTextBuffer received(("select sum(qty_received) from " + HeldLedger(name)).c_str());
        AppendLocationCondition(received, name);
        TTextBuffer delivered("select sum(Qty_Delivered) from Raw_Material_Invoice");
        AppendLocationCondition(delivered, name);
        return QueryFigure(Owner(), *sql_.Main, received.GetText()) -
               QueryFigure(Owner(), *sql_.Main, delivered.GetText());
    }

    // ---- production expenses
    void CostExpenses() {
        TTextBuffer count("SELECT count(*) FROM Expense_List ");
        AppendExpenseKey(count, state_);
        costing_.HasExpenses = QueryFigure(Owner(), *sql_.Main, count.GetText()) > 0;
        costing_.ScaleFactor = EstimateScaleFactor(state_.TargetQty, state_.Min_Order_Qty);
        if (!costing_.HasExpenses)
            return;
        TTextBuffer sql("SELECT Expense_Description,Expense_Cost,Units,Total_Units,Base_Units,Apply_Scale_Factor "
                        "FROM Expense_List ");
        AppendExpenseKey(sql, state_);
        sql += " ORDER BY Base_Units,Expense_Description";
        TSQLStatement& main = *sql_.Main;
        if (RunLogged(Owner(), main, sql.GetText())) {
            while (main.Succeeded() && IsFetchedRow(main.Fetch())) {
                ProdExpense expense;
                expense.ExpenseDescription = ColumnString(main, "Expense_Description");
                double expenseCost = main.GetDoubleByName("Expense_Cost");
                expense.Units = ColumnString(main, "Units");
                expense.TotalUnits = main.GetDoubleByName("Total_Units");
                expense.BaseUnits = main.GetDoubleByName("Base_Units");
                expense.ApplyScaleFactor = ColumnString(main, "Apply_Scale_Factor");
                expense.ExpenseCost = expense.TotalUnits > 0 ? expenseCost * expense.TotalUnits : expenseCost;
                expense.EstimateCost = ExpenseEstimate(expense.ExpenseCost, expense.Units.c_str(),
                                                       expense.ApplyScaleFactor.c_str(), costing_.ScaleFactor,
                                                       costing_.TotalMaterialCost);
                costing_.TotalExpenseCost += expense.ExpenseCost;
                costing_.TotalTotalUnits += expense.TotalUnits;
                costing_.TotalEstimateCost += expense.EstimateCost;
                costing_.ExpenseList.push_back(expense);
            }
        }
        main.CloseCursor();
    }

    void* owner_;
    TEstimatorState& state_;
    TEstimateCosting& costing_;
    const TEstimatorStatements& sql_;
};

} // namespace

double RawListQuantity(const TEstimatorState& state, double qtyRequired, double qtyPer, const char* qtyUnits,
                       const char* stockUnits) {
    if (state.Weight_Volumn <= 0) {
        if (state.Costing.TotalRecipeQty == 0)
            return 0;
        return state.TargetQty / state.Costing.TotalRecipeQty * qtyRequired;
    }
    double quantity = state.Weight_Volumn * state.TargetQty * qtyPer / 100;
    if (SameNoCase(stockUnits, "kg") && SameNoCase(qtyUnits, "gm"))
        quantity /= 1000;
    return quantity;
}

double IngredientCost(const TEstimatorState& state, double qtyRequired, double qtyPer, const char* qtyUnits,
                      double ingredientPrice) {
    if (SameNoCase(qtyUnits, "units"))
        return qtyRequired * state.TargetQty * ingredientPrice;
    return state.Weight_Volumn * state.TargetQty * qtyPer / 100 * (ingredientPrice * state.RawMaterialSurcharge);
}

double EstimateScaleFactor(double targetQty, long minOrderQty) {
    // Without a minimum order quantity there is nothing to scale by.
    if (minOrderQty <= 0)
        return 1.0;
    double factor = targetQty / static_cast<double>(minOrderQty);
    return factor == 0 ? 1.0 : factor;
}

double ExpenseEstimate(double cost, const char* units, const char* applyScaleFactor, double scaleFactor,
                       double totalMaterialCost) {
    double estimate = 0;
    if (SameNoCase(units, "%"))
        estimate = cost / 100 * totalMaterialCost;
    else if (SameNoCase(units, "Hour") && SameNoCase(applyScaleFactor, "Yes"))
        estimate = cost * scaleFactor;
    else if (SameNoCase(units, "Hour") &&
             (SameNoCase(applyScaleFactor, "No") || applyScaleFactor == nullptr || *applyScaleFactor == '\0'))
        estimate = cost;
    else if (SameNoCase(units, "units"))
        estimate = cost;
    if (estimate == 0 && cost > 0)
        estimate = cost;
    return estimate;
}

bool IsStockKept(const StockItem& item) {
    return IsStockKeptFlag(item.StockKept);
}

double StockDifference(const StockItem& item) {
    if (!IsStockKept(item))
        return 0;
    if (SameNoCase(item.StockUnits.c_str(), "kg") && SameNoCase(item.QtyUnits.c_str(), "gm"))
        return item.OnHand - item.Quantity / 1000;
    if (SameNoCase(item.QtyUnits.c_str(), "units"))
        return item.OnHand - item.UnitsQuantity;
    return item.OnHand - item.Quantity;
}

void WorkOutEstimateCosting(void* owner, TEstimatorState& state, const TEstimatorStatements& sql) {
    TCostingRun(owner, state, sql).Run();
}

} // namespace report
