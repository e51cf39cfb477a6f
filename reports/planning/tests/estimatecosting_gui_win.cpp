// Costing a planned run on both databases: prices (and the choice among several), stock receipts and
// containers, the stock check at the default location, expenses, cost per unit; and the pure rules it uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "estimator_fixture.h"
#include "planning/estimatorwrites.h"
#include "seam_recorders.h"
#include "rptutil.h"
#include "statementpair.h"

using namespace report;

namespace {

const StockItem* Item(const TEstimatorState& state, const char* name) {
    for (const StockItem& item : state.Costing.StockList)
        if (item.Name == name)
            return &item;
    return nullptr;
}

TEST(EstimateCostingRules, ListQuantityCostAndScaleFactor) {
    TEstimatorState state;
    state.TargetQty = 10000;
    state.RawMaterialSurcharge = 1.1;
    state.Weight_Volumn = 1;
    // By percentage, grams of a material kept in kilograms converted.
    EXPECT_DOUBLE_EQ(RawListQuantity(state, 250, 25, "GM", "Kg"), 2.5);
    EXPECT_DOUBLE_EQ(RawListQuantity(state, 250, 25, "gm", "gm"), 2500);
    // Without weight to volume: the recipe's share; a recipe without quantities gives none, not infinity.
    state.Weight_Volumn = 0;
    state.Costing.TotalRecipeQty = 500;
    EXPECT_DOUBLE_EQ(RawListQuantity(state, 50, 0, "kg", "kg"), 1000);
    state.Costing.TotalRecipeQty = 0;
    EXPECT_DOUBLE_EQ(RawListQuantity(state, 50, 0, "kg", "kg"), 0);

    state.Weight_Volumn = 2;
    state.TargetQty = 5000;
    EXPECT_DOUBLE_EQ(IngredientCost(state, 2, 5, "Units", 3), 2 * 5000 * 3); // no surcharge on units
    EXPECT_NEAR(IngredientCost(state, 2, 5, "kg", 3), 2 * 5000 * 0.05 * 3 * 1.1, 1e-9);

    struct {
        double Target;
        long MinOrder;
        double Factor;
    } scales[] = {{20000, 10000, 2}, {5000, 10000, 0.5}, {0, 10000, 1}, {20000, 0, 1}, {20000, -5, 1}};
    for (const auto& c : scales)
        EXPECT_DOUBLE_EQ(EstimateScaleFactor(c.Target, c.MinOrder), c.Factor) << c.Target << " / " << c.MinOrder;
}

TEST(EstimateCostingRules, ExpenseEstimateByUnits) {
    struct {
        double Cost;
        const char* Units;
        const char* Scale;
        double Expected;
    } cases[] = {
        {50, "Hour", "Yes", 100}, // scale factor 2
        {50, "hour", "yes", 100},
        {50, "Hour", "No", 50},
        {50, "Hour", "", 50},
        {10, "%", "", 500},       // of the material cost 5000
        {30, "kg", "No", 30},     // any other unit: the cost when above 0
        {7, "units", "Yes", 7},
        {0, "Hour", "Yes", 0},
        {-4, "kg", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ExpenseEstimate(c.Cost, c.Units, c.Scale, 2, 5000), c.Expected)
            << c.Cost << " " << c.Units << " " << c.Scale;
}

TEST(EstimateCostingRules, StockDifferenceAndQuantitiesMoved) {
    StockItem premix;
    premix.QtyUnits = "gm";
    premix.StockUnits = "kg";
    premix.StockKept = "Yes";
    premix.Quantity = 2500;
    premix.OnHand = 10;
    EXPECT_DOUBLE_EQ(StockDifference(premix), 7.5);
    EXPECT_DOUBLE_EQ(QuantityTaken(premix), 2500);
    EXPECT_DOUBLE_EQ(QuantityMovedOut(premix), 2.5); // the receipt making writes holds -2.50

    StockItem counted;
    counted.QtyUnits = "units";
    counted.StockUnits = "units";
    counted.StockKept = "yes";
    counted.Quantity = 1000;
    counted.UnitsQuantity = 10000;
    counted.OnHand = 9000;
    EXPECT_DOUBLE_EQ(StockDifference(counted), -1000);
    EXPECT_DOUBLE_EQ(QuantityTaken(counted), 10000);
    EXPECT_DOUBLE_EQ(QuantityMovedOut(counted), 10000);

    StockItem water;
    water.QtyUnits = "kg";
    water.StockUnits = "kg";
    water.StockKept = "No";
    water.Quantity = 300;
    water.OnHand = 0;
    EXPECT_DOUBLE_EQ(StockDifference(water), 0); // not kept: never short
    EXPECT_DOUBLE_EQ(QuantityMovedOut(water), 300);

    for (const char* spelling : {"Yes", "YES", "yes", "yEs"}) {
        premix.StockKept = spelling;
        EXPECT_TRUE(IsStockKept(premix)) << spelling;
        EXPECT_DOUBLE_EQ(StockDifference(premix), 7.5) << spelling;
    }
    for (const char* spelling : {"No", "", "Y", "Yes "}) {
        premix.StockKept = spelling;
        EXPECT_FALSE(IsStockKept(premix)) << spelling;
    }
}

class EstimateCostingTest : public EstimatorTest {
protected:
    void Cost(TEstimatorState& state, std::vector<TDialogScript> answers) {
        TStatementPair main, lookup, sum;
        ScriptedDialogs dialogs(std::move(answers));
        ForgetReportOptions();
        WorkOutEstimateCosting(nullptr, state, {main.Statement.get(), lookup.Statement.get(), sum.Statement.get()});
        shown_ = dialogs.Shown();
    }
};

TEST_P(EstimateCostingTest, ContainersPricesStockAndExpensesOfAPremixRun) {
    ScriptedMessageBoxes boxes;
    TEstimatorState state = TestMashRun();
    std::string picture = std::string("estimator-price-record-") + TestDbKindName(GetParam()) + ".png";
    ASSERT_NO_FATAL_FAILURE(Cost(state, {TDialogScript{{{"PriceRecord", "PROAGRI"}}, "Process", picture}}));
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    const TEstimateCosting& costing = state.Costing;

    // The price dialog was shown once, for the material with three current price records.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Caption, "Select a Price Record");
    EXPECT_EQ(std::string(shown_[0].Fields[0].Text), "Select a Price Record for FARMER'S MIX");

    EXPECT_DOUBLE_EQ(costing.TotalRecipeQty, 952);
    ASSERT_EQ(costing.StockList.size(), 4u);
    const char* order[] = {"WHEAT", "FARMER'S MIX", "VITAMIN PACK", "WATER"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(costing.StockList[i].Name, order[i]);

    // WHEAT appears twice in the recipe: one item, quantities added, the rest of its first appearance.
    const StockItem& wheat = costing.StockList[0];
    EXPECT_DOUBLE_EQ(wheat.Quantity, 12000);
    EXPECT_DOUBLE_EQ(wheat.Percentage, 30);
    EXPECT_NEAR(wheat.Cost, 6000 * 0.30 * 1.02, 1e-6);
    EXPECT_EQ(wheat.SupplierName, "DOWNS GRAIN");
    EXPECT_EQ(wheat.PurchaseSize, "1000.00");
    EXPECT_EQ(wheat.InternalBatchCode, "IB-W3"); // the newest receipt, without stock-take containers
    EXPECT_EQ(wheat.SupplierBatchCode, "DG-903");
    EXPECT_DOUBLE_EQ(wheat.OnHand, 8000);        // MAIN STORE: 8000 + 6000 - 5000 received, 1000 sold
    EXPECT_DOUBLE_EQ(wheat.Difference, -4000);

    const StockItem& premix = costing.StockList[1];
    EXPECT_EQ(premix.SupplierName, "PROAGRI");
    EXPECT_EQ(premix.PurchaseSize, "25.00");
    EXPECT_DOUBLE_EQ(premix.IngredientPrice, 2.2);
    EXPECT_NEAR(premix.PriceWithSurcharge, 2.244, 1e-9);
    EXPECT_NEAR(premix.Cost, 5000 * 2.244, 1e-6);
    EXPECT_DOUBLE_EQ(premix.Quantity, 5000);                     // grams
    EXPECT_EQ(premix.InternalBatchCode, "");                     // many containers: the list chooses
    EXPECT_DOUBLE_EQ(premix.OnHand, 1300);
    EXPECT_DOUBLE_EQ(premix.Difference, 1295);                   // 5000 gm are 5 kg

    const StockItem& vitamins = costing.StockList[2];
    EXPECT_DOUBLE_EQ(vitamins.UnitsQuantity, 40000);
    EXPECT_DOUBLE_EQ(vitamins.Cost, 20000);                      // 2 * 20000 * 0.50, no surcharge
    EXPECT_EQ(vitamins.InternalBatchCode, "IB-V1");              // the one container
    EXPECT_DOUBLE_EQ(vitamins.Difference, -10000);

    const StockItem& water = costing.StockList[3];
    EXPECT_DOUBLE_EQ(water.Cost, 0);
    EXPECT_DOUBLE_EQ(water.Difference, 0);

    // The raw material list: WHEAT's newest receipt for each of its rows, the one container of FARMER'S
    // MIX still holding stock (1000 less the 400 taken; the other was emptied), VITAMIN PACK's container.
    ASSERT_EQ(costing.RawList.size(), 4u);
    EXPECT_EQ(costing.RawList[0].ContainerNo, "SILO-1");
    EXPECT_DOUBLE_EQ(costing.RawList[0].QtyRequired, 6000);
    EXPECT_EQ(costing.RawList[2].RawMaterialName, "FARMER'S MIX");
    EXPECT_EQ(costing.RawList[2].ContainerNo, "C-101");
    EXPECT_EQ(costing.RawList[2].Supplier, "STOCKTAKE");
    EXPECT_DOUBLE_EQ(costing.RawList[2].QtyOnHand, 600);
    EXPECT_DOUBLE_EQ(costing.RawList[2].QtyRequired, 5);
    EXPECT_EQ(costing.RawList[3].ContainerNo, "C-201");
    EXPECT_DOUBLE_EQ(costing.RawList[3].QtyOnHand, 30000);
    EXPECT_TRUE(costing.ManyContainers);
    EXPECT_TRUE(costing.Shortage);

    EXPECT_EQ(costing.DefaultLocation, "MAIN STORE");
    EXPECT_EQ(One("SELECT count(*) FROM Raw_Material_Location WHERE Location_Name='MAIN STORE'"), "4");
    EXPECT_DOUBLE_EQ(costing.TotalPercentage, 70);
    EXPECT_DOUBLE_EQ(costing.TotalQty, 20000);
    EXPECT_DOUBLE_EQ(costing.TotalUnitsQty, 40000);
    EXPECT_NEAR(costing.TotalMaterialCost, 1836 + 11220 + 20000, 1e-6);

    ASSERT_EQ(costing.ExpenseList.size(), 4u);
    const char* expenses[] = {"LABOUR", "MIXING", "OVERHEAD", "BAGS"};
    const double estimates[] = {100, 100, 3305.6, 30};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(costing.ExpenseList[i].ExpenseDescription, expenses[i]);
        EXPECT_NEAR(costing.ExpenseList[i].EstimateCost, estimates[i], 1e-6) << expenses[i];
    }
    EXPECT_DOUBLE_EQ(costing.ScaleFactor, 2);
    EXPECT_NEAR(costing.TotalExpenseCost, 190, 1e-9);
    EXPECT_NEAR(costing.TotalEstimateCost, 3535.6, 1e-6);
    EXPECT_NEAR(costing.CostPerUnitToMake, (3535.6 + 33056) / 20000, 1e-9);
    EXPECT_NEAR(costing.RawMaterialCostPerUnit, 33056.0 / 20000, 1e-9);
}

TEST_P(EstimateCostingTest, CancelledPriceChoiceLeavesTheMaterialWithoutCost) {
    ScriptedMessageBoxes boxes;
    TEstimatorState state = TestMashRun();
    ASSERT_NO_FATAL_FAILURE(Cost(state, {TDialogScript{{}, "Cancel"}}));
    const StockItem* premix = Item(state, "FARMER'S MIX");
    ASSERT_NE(premix, nullptr);
    EXPECT_EQ(premix->SupplierName, "");
    EXPECT_DOUBLE_EQ(premix->Cost, 0);
    EXPECT_DOUBLE_EQ(premix->PriceWithSurcharge, 0);
}

TEST_P(EstimateCostingTest, FeedPicksTheReceiptThatCoversTheNeedAndListsNoContainers) {
    ScriptedMessageBoxes boxes;
    TEstimatorState state = TestMashRun();
    state.DefaultFamilyType = "feed";
    ASSERT_NO_FATAL_FAILURE(Cost(state, {}));
    EXPECT_TRUE(shown_.empty()); // the newest of several price records, without asking

    // WHEAT needs 6000 for its first row: IB-W1 leaves 3000 (5000 of it used), IB-W2 brings 9000.
    const StockItem* wheat = Item(state, "WHEAT");
    ASSERT_NE(wheat, nullptr);
    EXPECT_EQ(wheat->InternalBatchCode, "IB-W2");
    EXPECT_EQ(wheat->SupplierBatchCode, "DG-902");
    EXPECT_EQ(wheat->SecondSupplierBatchCode, " ");
    EXPECT_EQ(wheat->SecondInternalBatchCode, "");

    const StockItem* premix = Item(state, "FARMER'S MIX");
    ASSERT_NE(premix, nullptr);
    EXPECT_EQ(premix->SupplierName, "PROAGRI");
    EXPECT_EQ(premix->InternalBatchCode, ""); // stock-take and production rows are not receipts here
    EXPECT_TRUE(state.Costing.RawList.empty());
    EXPECT_FALSE(state.Costing.ManyContainers);
}

// A receipt stored without a supplier is a delivery like any other: FEED walks it to cover the need, and
// without stock-take containers it can be the newest receipt.
TEST_P(EstimateCostingTest, AReceiptWithoutASupplierIsStock) {
    ASSERT_TRUE(Exec("UPDATE Raw_Material_Received SET Supplier=NULL WHERE Internal_Batch_Code='IB-W2'"));
    ScriptedMessageBoxes boxes;
    TEstimatorState feed = TestMashRun();
    feed.DefaultFamilyType = "FEED";
    ASSERT_NO_FATAL_FAILURE(Cost(feed, {}));
    const StockItem* wheat = Item(feed, "WHEAT");
    ASSERT_NE(wheat, nullptr);
    EXPECT_EQ(wheat->InternalBatchCode, "IB-W2"); // 3000 left of IB-W1, then IB-W2's 6000
    EXPECT_EQ(wheat->SupplierBatchCode, "DG-902");

    ASSERT_TRUE(Exec("UPDATE Raw_Material_Received SET Supplier=NULL WHERE Internal_Batch_Code='IB-W3'"));
    TEstimatorState premix = TestMashRun();
    ASSERT_NO_FATAL_FAILURE(Cost(premix, {TDialogScript{{{"PriceRecord", "PROAGRI"}}, "Process"}}));
    wheat = Item(premix, "WHEAT");
    ASSERT_NE(wheat, nullptr);
    EXPECT_EQ(wheat->InternalBatchCode, "IB-W3");
    ASSERT_FALSE(premix.Costing.RawList.empty());
    EXPECT_EQ(premix.Costing.RawList[0].ContainerNo, "SILO-1");
}

TEST_P(EstimateCostingTest, ProductWithoutMinimumOrderOrExpensesOrDefaultLocation) {
    ASSERT_TRUE(Exec("DELETE FROM Expense_List"));
    ASSERT_TRUE(Exec("UPDATE Location SET Is_Default='No'"));
    ScriptedMessageBoxes boxes;
    TEstimatorState state = TestMashRun();
    state.Min_Order_Qty = 0;
    ASSERT_NO_FATAL_FAILURE(Cost(state, {TDialogScript{{{"PriceRecord", "PROAGRI"}}, "Process"}}));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "There is no Default Location for your Company please update the Location Records.");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Warning Message");
    EXPECT_FALSE(state.Costing.HasExpenses);
    EXPECT_TRUE(state.Costing.ExpenseList.empty());
    EXPECT_DOUBLE_EQ(state.Costing.ScaleFactor, 1);
    EXPECT_NEAR(state.Costing.CostPerUnitToMake, 33056.0 / 20000, 1e-9);
}

// A container stands at one figure on the raw material list and in the stock take's container count,
// also when it was counted once or never: its count (never counted, its receipt) less what making drew
// from it since.
TEST_P(EstimateCostingTest, AContainerShowsTheStockTakesFigureOnTheRawMaterialList) {
    // VITAMIN PACK's C-201 was delivered keyed ib-v1 and counted once, 30000 on 7 October at 08:10 (the
    // count writes the code in capitals); making drew from it before the count that day (in the count),
    // after it that day, and later under the delivery's own code.  WHEAT's SILO-1 (900 received at SILO 1)
    // was never counted; making drew 300 from it.
    const char* const draw = "PRODUCT ESTIMATOR";
    const struct {
        const char *Material, *Location, *Date, *Time;
        int Qty;
        const char *Supplier, *Batch, *Container;
    } ledger[] = {
        {"VITAMIN PACK", "MAIN STORE", "2026-09-15", "08:00:00", 32000, "BIOMAR SUPPLY", "ib-v1", "C-201"},
        {"VITAMIN PACK", "MAIN STORE", "2026-10-07", "08:00:00", -1000, draw, "IB-V1", "C-201"},
        {"VITAMIN PACK", "MAIN STORE", "2026-10-07", "09:00:00", -2000, draw, "IB-V1", "C-201"},
        {"VITAMIN PACK", "MAIN STORE", "2026-11-03", "10:00:00", -3000, draw, "ib-v1", "C-201"},
        {"WHEAT", "SILO 1", "2026-11-05", "10:00:00", -300, draw, "IB-W3", "SILO-1"},
    };
    for (const auto& r : ledger) {
        char sql[400];
        std::snprintf(
            sql, sizeof sql,
            "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, "
            "Received_Time, Qty_Received, Supplier, Internal_Batch_Code, Container_No) VALUES ('%s', "
            "'%s', '%s', '%s', %d, '%s', '%s', '%s')",
            r.Material, r.Location, r.Date, r.Time, r.Qty, r.Supplier, r.Batch, r.Container);
        ASSERT_TRUE(Exec(sql)) << direct_.LastError() << "\n" << sql;
    }
    ASSERT_NO_FATAL_FAILURE(ExecAll({
        "INSERT INTO Raw_Material_Location (Raw_Material_Name, Location_Name, Qty_On_Hand, Stock_Take, "
        "Last_Stock_Take, Archive) VALUES ('WHEAT', 'SILO 1', 600, 0, 0, 'No')",
        "INSERT INTO Person (Name) VALUES ('ANN')",
    }));
    ScriptedMessageBoxes boxes;
    TEstimatorState state = TestMashRun();
    ASSERT_NO_FATAL_FAILURE(Cost(state, {TDialogScript{{{"PriceRecord", "PROAGRI"}}, "Process"}}));

    struct {
        const char* Material;
        const char* Location;
        const char* Container;
        double Left;
        const char* Shown;
    } cases[] = {
        {"VITAMIN PACK", "MAIN STORE", "C-201", 30000 - 2000 - 3000, "25,000.00"},
        {"WHEAT", "SILO 1", "SILO-1", 900 - 300, "600.00"},
    };
    for (const auto& c : cases) {
        int listed = 0;
        for (const TRawListRow& row : state.Costing.RawList)
            if (row.RawMaterialName == c.Material) {
                ++listed;
                EXPECT_EQ(row.ContainerNo, c.Container) << c.Material;
                EXPECT_DOUBLE_EQ(row.QtyOnHand, c.Left) << c.Material;
            }
        EXPECT_GT(listed, 0) << c.Material;
        // The stock take's container count at the container's location shows it as its current quantity.
        RunByName("RawMaterialStockTakeWizard", "wzRawStock",
                  {TDialogScript{{{"StockTakeDate", "2026-12-14"},
                                  {"Person", "ANN"},
                                  {"Location", c.Location},
                                  {"Raw_Material_Name", c.Material}},
                                 "Process"},
                   TDialogScript{{}, "Cancel"}});
        ASSERT_EQ(shown_.size(), 2u) << c.Material;
        std::vector<std::string> texts = FieldTexts(shown_[1]);
        ASSERT_GE(texts.size(), 20u) << c.Material;
        EXPECT_EQ(texts[16], c.Container) << c.Material;
        EXPECT_EQ(texts[19], c.Shown) << c.Material;
    }
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

TEST_P(EstimateCostingTest, EveryStockFigureTakesAContainersCountForWhatTheContainerHeld) {
    // The plant counts by container (its default family type is PREMIX).  VITAMIN PACK's C-201 came in at
    // 32000 and was counted at 30000 on 7 October at 08:10, with making's draws before the count (in it)
    // and after it; C-202 came in at 4000 and was never counted; 100 were sold out of the store.  The
    // stock take shows the containers at 25000 and 3500: every stock figure of the material is their sum
    // less the sale, not the receipts with the count on top.
    const char* const draw = "PRODUCT ESTIMATOR";
    const struct {
        const char *Date, *Time;
        int Qty;
        const char *Supplier, *Batch, *Container;
    } ledger[] = {
        {"2026-09-15", "08:00:00", 32000, "BIOMAR SUPPLY", "ib-v1", "C-201"},
        {"2026-10-07", "08:00:00", -1000, draw, "IB-V1", "C-201"},
        {"2026-10-07", "09:00:00", -2000, draw, "IB-V1", "C-201"},
        {"2026-11-03", "10:00:00", -3000, draw, "ib-v1", "C-201"},
        {"2026-10-20", "08:00:00", 4000, "BIOMAR SUPPLY", "IB-V2", "C-202"},
        {"2026-11-04", "10:00:00", -500, draw, "IB-V2", "C-202"},
    };
    for (const auto& r : ledger) {
        char sql[400];
        std::snprintf(
            sql, sizeof sql,
            "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, "
            "Received_Time, Qty_Received, Supplier, Internal_Batch_Code, Container_No) VALUES ('VITAMIN "
            "PACK', 'MAIN STORE', '%s', '%s', %d, '%s', '%s', '%s')",
            r.Date, r.Time, r.Qty, r.Supplier, r.Batch, r.Container);
        ASSERT_TRUE(Exec(sql)) << direct_.LastError() << "\n" << sql;
    }
    ASSERT_NO_FATAL_FAILURE(ExecAll({
        "INSERT INTO Raw_Material_Invoice (Cust_No, Order_No, Order_Date, Location_Name, Raw_Material_Name, "
        "Qty_Delivered) VALUES ('C01', 'S-2', '2026-11-05', 'MAIN STORE', 'VITAMIN PACK', 100)",
        "INSERT INTO Raw_Material_Location (Raw_Material_Name, Location_Name, Qty_On_Hand, Stock_Take, "
        "Last_Stock_Take, Archive) VALUES ('VITAMIN PACK', 'MAIN STORE', 0, 0, 0, 'No')",
        "INSERT INTO Person (Name) VALUES ('ANN')",
    }));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    TEstimatorState state = TestMashRun();
    ASSERT_NO_FATAL_FAILURE(Cost(state, {TDialogScript{{{"PriceRecord", "PROAGRI"}}, "Process"}}));
    const StockItem* vitamins = Item(state, "VITAMIN PACK");
    ASSERT_NE(vitamins, nullptr);
    EXPECT_DOUBLE_EQ(vitamins->OnHand, 25000 + 3500 - 100) << "the estimator's stock at the default location";

    // The stock on hand report's row adds up (received less sold; received is what came in, what making
    // used and what the counts changed), and the location report shows the store's figure.
    auto expectReports = [&](double onHand, double adjusted) {
        RunByName("RawMaterialTotalStocks", "TOTSTOCK",
                  {TDialogScript{{{"RawMaterial", "VITAMIN PACK"}}, "View"}});
        std::vector<std::vector<std::string>> rows = CsvRows(csv_);
        ASSERT_GE(rows.size(), 2u) << csv_;
        ASSERT_EQ(rows[1].size(), 10u) << csv_;
        const std::vector<std::string>& row = rows[1];
        EXPECT_NEAR(PrintedNumber(row[8]), onHand, 0.005) << csv_;
        EXPECT_NEAR(PrintedNumber(row[7]), adjusted, 0.005) << csv_;
        EXPECT_NEAR(PrintedNumber(row[3]) - PrintedNumber(row[6]), onHand, 0.005) << csv_;
        EXPECT_NEAR(PrintedNumber(row[3]), 36000 - 6500 + adjusted, 0.005) << csv_;
        RunByName("RawMaterialLocation", "RAWMATLC",
                  {TDialogScript{{{"RawMaterial", "VITAMIN PACK"}}, "View"}});
        int located = 0;
        for (const auto& cells : CsvRows(csv_))
            if (cells.size() == 5 && cells[0] == "VITAMIN PACK" && cells[2] == "MAIN STORE") {
                ++located;
                EXPECT_NEAR(PrintedNumber(cells[4]), onHand, 0.005) << csv_;
            }
        EXPECT_EQ(located, 1) << csv_;
    };
    {
        SCOPED_TRACE("as received, drawn, counted and sold");
        expectReports(28400, -1000);
    }

    // The take lists both containers at those figures; C-202 counted at 3000 in the plant's first stock take
    // (its rows are "INITIAL STOCKTAKE") books the store at 27900.
    {
        FixedClock clock(2026, 12, 14, 9, 0);
        RunByName("RawMaterialStockTakeWizard", "wzRawStock",
                  {TDialogScript{{{"StockTakeDate", "2026-12-14"},
                                  {"Person", "ANN"},
                                  {"Location", "MAIN STORE"},
                                  {"Raw_Material_Name", "VITAMIN PACK"}},
                                 "Process"},
                   TDialogScript{{{"StockTakeQty2", "3000"}}, "Process"}, TDialogScript{{}, "Cancel"}});
    }
    ASSERT_GE(shown_.size(), 2u);
    std::vector<std::string> texts = FieldTexts(shown_[1]);
    ASSERT_GE(texts.size(), 29u);
    EXPECT_EQ(texts[16], "C-201");
    EXPECT_EQ(texts[19], "25,000.00");
    EXPECT_EQ(texts[25], "C-202");
    EXPECT_EQ(texts[28], "3,500.00");
    EXPECT_NEAR(
        Number("SELECT Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name = 'VITAMIN PACK' "
               "AND Location_Name = 'MAIN STORE'"),
        27900, 0.005)
        << "the store's figure after the count";
    {
        SCOPED_TRACE("C-202 counted");
        expectReports(27900, -1500);
    }
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

INSTANTIATE_TEST_SUITE_P(Db, EstimateCostingTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
