// Recording an estimate and making the product from a settled working state, on both databases: the
// rows each writes, the run number it takes, and that a failure anywhere writes nothing of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "buffile.h"
#include "demo_report_fixture.h"
#include "planning/estimatorwrites.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seam_recorders.h"
#include "sqlfault.h"
#include "sqlstatement.h"

namespace {

using report::ProdExpense;
using report::StockItem;
using report::TEstimatorChoices;
using report::TEstimatorState;

StockItem Item(const char* name, double quantity, const char* qtyUnits, const char* stockUnits,
               const char* kept, double difference) {
    StockItem item;
    item.Name = name;
    item.Quantity = quantity;
    item.QtyUnits = qtyUnits;
    item.StockUnits = stockUnits;
    item.StockKept = kept;
    item.Difference = difference;
    item.Cost = 12.5;
    item.InternalBatchCode = std::string("IB-") + name;
    item.SupplierBatchCode = "SB1";
    item.ContainerNo = "C7";
    return item;
}

// Where making draws a quantity from: the item's own receipt, or the listed containers oldest count first.
TEST(EstimatorDraws, ContainersToChooseFromAreDrawnOldestCountFirst) {
    auto container = [](const char* name, const char* batch, const char* no, double onHand) {
        report::TRawListRow row;
        row.RawMaterialName = name;
        row.InternalBatchCode = batch;
        row.SupplierBatchCode = std::string("S") + batch;
        row.ContainerNo = no;
        row.QtyOnHand = onHand;
        return row;
    };
    // The list holds the newest count first.
    const std::vector<report::TRawListRow> list = {container("Wheat", "W2", "C2", 6000),
                                                   container("Oats", "O1", "C9", 500),
                                                   container("Wheat", "W1", "C1", 7600)};
    auto draws = [&](StockItem item, std::vector<report::TRawListRow> rows) {
        std::string text;
        for (const report::TContainerDraw& d : report::StockDraws(item, rows))
            text += d.InternalBatchCode + "/" + d.SupplierBatchCode + "/" + d.ContainerNo + ":" +
                    std::to_string(static_cast<long>(d.Quantity)) + " ";
        return text;
    };
    auto toChoose = [](double quantity, const char* qtyUnits) {
        StockItem item = Item("Wheat", quantity, qtyUnits, "kg", "Yes", 0);
        item.InternalBatchCode.clear();
        item.SupplierBatchCode.clear();
        return item;
    };
    std::vector<report::TRawListRow> twice = list;
    twice.insert(twice.end(), list.begin(), list.end()); // the raw material twice in the recipe
    struct Case {
        const char* what;
        StockItem item;
        std::vector<report::TRawListRow> rows;
        const char* expected;
    };
    for (const Case& c : {
             Case{"within the oldest", toChoose(7200, "kg"), list, "W1/SW1/C1:7200 "},
             Case{"over two", toChoose(9000, "kg"), list, "W1/SW1/C1:7600 W2/SW2/C2:1400 "},
             Case{"beyond them all", toChoose(15000, "kg"), list, "W1/SW1/C1:7600 W2/SW2/C2:6000 //:1400 "},
             Case{"all they hold", toChoose(13600, "kg"), list, "W1/SW1/C1:7600 W2/SW2/C2:6000 "},
             Case{"listed twice", toChoose(9000, "kg"), twice, "W1/SW1/C1:7600 W2/SW2/C2:1400 "},
             Case{"grams of a kilogram stock", toChoose(8000000, "gm"), list,
                  "W1/SW1/C1:7600 W2/SW2/C2:400 "},
             Case{"nothing to move", toChoose(0, "kg"), list, "W2/SW2/C2:0 "},
             Case{"own receipt", Item("Wheat", 9000, "kg", "kg", "Yes", 0), list, "IB-Wheat/SB1/C7:9000 "},
             Case{"no containers", toChoose(9000, "kg"), {}, "//C7:9000 "},
         })
        EXPECT_EQ(draws(c.item, c.rows), c.expected) << c.what;
}

class EstimatorWritesTest : public DemoReportTest {
protected:
    void SetUp() override {
        DemoReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(CreateDemoTables());
        for (const char* sql : {
                 "INSERT INTO seqnum (tablename, nextid) VALUES ('PRODUCTION ITEM RUN NO', 57)",
                 "INSERT INTO Raw (Raw_Material_Name, Units, No_Stock_Control, Total_Qty, Reorder_Level) "
                 "VALUES "
                 "('Farmer''s Mix', 'kg', 'Yes', 0, 100)",
                 "INSERT INTO Raw (Raw_Material_Name, Units, No_Stock_Control, Total_Qty, Reorder_Level) "
                 "VALUES "
                 "('Bags', 'units', 'Yes', 0, 0)",
                 "INSERT INTO Raw (Raw_Material_Name, Units, No_Stock_Control, Total_Qty, Reorder_Level) "
                 "VALUES "
                 "('Water', 'kg', 'No', 0, 0)",
                 "INSERT INTO Raw_Material_Location (Raw_Material_Name, Location_Name, Qty_On_Hand) VALUES "
                 "('Farmer''s Mix', 'MILL', 60)",
                 "INSERT INTO Raw_Material_Location (Raw_Material_Name, Location_Name, Qty_On_Hand) VALUES "
                 "('Farmer''s Mix', 'SHED', 20)",
                 "INSERT INTO Raw_Material_Location (Raw_Material_Name, Location_Name, Qty_On_Hand) VALUES "
                 "('Bags', 'MILL', 900)",
                 "INSERT INTO Raw_Material_Location (Raw_Material_Name, Location_Name, Qty_On_Hand) VALUES "
                 "('Water', 'MILL', 5)",
                 // What the mill holds: the ledger the stored figures follow.
                 "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, "
                 "Received_Time, Qty_Received, Supplier) VALUES ('Farmer''s Mix', 'MILL', '2026-12-01', "
                 "'08:00:00', 60, 'GRAINCO'), ('Bags', 'MILL', '2026-12-01', '08:00:00', 900, 'SACKS LTD')",
                 "INSERT INTO Master_Order_Items (Cust_No, Order_No, Name, Order_Date, Seq_Number, "
                 "Package_Size, "
                 "Recipe_No, Family_Name, Family_Type, Product_Size, Qty_Ordered, Status) VALUES ('C1', "
                 "'O-1', "
                 "'O''Hara Farms', '2026-12-01', 1, 25, 7, 'LAYER MASH', 'PELLET', '3MM', 6000, 'Pending')",
                 "INSERT INTO Master_Order_Items (Cust_No, Order_No, Name, Order_Date, Seq_Number, "
                 "Package_Size, "
                 "Recipe_No, Family_Name, Family_Type, Product_Size, Qty_Ordered, Status) VALUES ('C2', "
                 "'O-2', "
                 "'Hill Farm', '2026-12-02', 1, 25, 7, 'LAYER MASH', 'PELLET', '3MM', 4000, 'Pending')",
                 "INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, "
                 "Family_Type, "
                 "Product_Size, Package_Size, Qty_Remill) VALUES ('41', '2026-11-20', 9, 'GROWER', 'MASH', "
                 "'4MM', 20, 300)",
             })
            ASSERT_TRUE(Exec(sql)) << direct_.LastError() << "\n" << sql;

        state_.Family_Name = "LAYER MASH";
        state_.Recipe_No = "7";
        state_.Version_No = "2";
        state_.Product_Size = "3MM";
        state_.Family_Type = "PELLET";
        state_.Package_Size = "25";
        state_.ProdDate = "2026-12-16";
        state_.Created_Date = "2026-01-05";
        state_.Created_Time = "08:15:00";
        state_.RunNo = 58;
        state_.Batches = 6;
        state_.QtyToProduce = 10000;
        state_.TargetQty = 12000;
        state_.BatchedQty = 12000;
        state_.LossAmount = 500;
        state_.RunHours = 5;
        state_.BagsPerPallet = 40;
        state_.Units = "kg";
        state_.ExpireDate = "2027-06-16";
        state_.PrintBatchCode = "2 - 7";
        state_.ProductBatchCode = "2 - 7 - 2026-12-16";
        state_.Costing.DefaultLocation = "MILL";
        // 2500 gm of a raw material kept in kg, 480 bags counted in units, and water whose stock is not kept.
        state_.Costing.StockList.push_back(Item("Farmer's Mix", 2500, "gm", "kg", "Yes", 57.5));
        StockItem bags = Item("Bags", 2, "units", "units", "Yes", 420);
        bags.UnitsQuantity = 480;
        state_.Costing.StockList.push_back(bags);
        state_.Costing.StockList.push_back(Item("Water", 300, "kg", "kg", "No", 0));
        ProdExpense labour;
        labour.ExpenseDescription = "Labour";
        labour.EstimateCost = 100;
        labour.Units = "Hour";
        labour.TotalUnits = 2;
        state_.Costing.ExpenseList.push_back(labour);

        choices_.Person = "ANNA";
        choices_.Ticket = "Blue";
        choices_.Instructions = "Keep dry";
        choices_.RunSeqNo = 3;
        choices_.Today = "2026-12-14";
        choices_.Now = "09:30:00";
    }
    void ChooseFirstOrderItem() {
        state_.Cust_No = "C1";
        state_.Name = "O'Hara Farms";
        state_.Order_No = "O-1";
        state_.Order_Date = "2026-12-01";
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const TRecordedMessageBox& box : boxes_.Shown())
            texts.push_back(box.Caption + ": " + box.Text);
        return texts;
    }
    bool Record() { return report::RecordEstimate(nullptr, state_, choices_); }
    bool Make(report::TReportContext& list, const char* listPage = "") {
        return report::MakeProduct(nullptr, state_, choices_, list, listPage);
    }

    TEstimatorState state_;
    TEstimatorChoices choices_;
    ScriptedMessageBoxes boxes_;
    ShellOpenRecorder opened_;
};

TEST_P(EstimatorWritesTest, RecordingAnEstimateForTheFirstOrderItem) {
    ChooseFirstOrderItem();
    ASSERT_TRUE(Record());
    // Run 58 after 57: the sequence row moves on in place.
    EXPECT_EQ(state_.RunNo, 58);
    EXPECT_EQ(One("SELECT nextid FROM seqnum"), "58");
    EXPECT_EQ(One("SELECT count(*) FROM seqnum"), "1");
    EXPECT_EQ(Lines("SELECT Prod_Run_No, Stock_Status, Label_Colour, Comment, Person_Responsible, Week_No, "
                    "Run_Seq_No, Batches_Req, Bags_Required, Print_Batch_Code, Cust_No, Name, Order_No, "
                    "Order_Date, Expire_Date FROM Master_Product_Production"),
              (std::vector<std::string>{"58|Estimate|Blue|Keep dry|ANNA|51|3|6|1|2 - 7|C1|O'Hara Farms|O-1|"
                                        "2026-12-01|2027-06-16"}));
    // The target as asked, the batched quantity and the loss of the target as asked.
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_to_Produced FROM Master_Product_Production"), 10000);
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_Batched FROM Master_Product_Production"), 12000);
    EXPECT_DOUBLE_EQ(Number("SELECT Waste_Planned FROM Master_Product_Production"), 500);
    EXPECT_DOUBLE_EQ(Number("SELECT BagsPallet FROM Master_Product_Production"), 40);
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Production WHERE Despatch_Date IS NULL"), "1");
    // Only the first order item becomes active.
    EXPECT_EQ(Lines("SELECT Order_No, Status, Prod_Date FROM Master_Order_Items ORDER BY Order_No"),
              (std::vector<std::string>{"O-1|Active|2026-12-16", "O-2|Pending|<NULL>"}));
    EXPECT_EQ(Lines("SELECT Raw_Material_Name, Prod_Run_No, Internal_Batch_Code, Qty_Units FROM "
                    "Raw_Mat_Prod_Estimate ORDER BY Raw_Material_Name"),
              (std::vector<std::string>{"Bags|58|IB-Bags|units", "Farmer's Mix|58|IB-Farmer's Mix|gm",
                                        "Water|58|IB-Water|kg"}));
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_Used FROM Raw_Mat_Prod_Estimate WHERE Raw_Material_Name='Bags'"),
                     480);
    EXPECT_DOUBLE_EQ(
        Number("SELECT Qty_Used FROM Raw_Mat_Prod_Estimate WHERE Raw_Material_Name='Farmer''s Mix'"), 2500);
    EXPECT_EQ(Lines("SELECT Expense_Description, Units, Prod_Run_No FROM Prod_Est_Expense"),
              (std::vector<std::string>{"Labour|Hour|58"}));
    EXPECT_DOUBLE_EQ(Number("SELECT Expense_Cost FROM Prod_Est_Expense"), 100);
    // Recording moves no stock and writes nothing of making.
    EXPECT_EQ(One("SELECT count(*) FROM Raw_Material_Received WHERE Supplier = 'PRODUCT ESTIMATOR'"), "0");
    EXPECT_EQ(One("SELECT count(*) FROM Raw_Material_Expenses"), "0");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// Without a sequence row the first run is 1, and the row is made holding it.
TEST_P(EstimatorWritesTest, TheFirstRunOfAnEmptySequence) {
    ASSERT_TRUE(Exec("DELETE FROM seqnum"));
    ASSERT_TRUE(Record());
    EXPECT_EQ(state_.RunNo, 1);
    EXPECT_EQ(Lines("SELECT tablename, nextid FROM seqnum"),
              std::vector<std::string>{"PRODUCTION ITEM RUN NO|1"});
    EXPECT_EQ(One("SELECT Prod_Run_No FROM Master_Product_Production"), "1");
}

TEST_P(EstimatorWritesTest, TypedRunNumbersAndTheWeekAsTyped) {
    // A typed run number below the sequence leaves it where it is (it would hand out existing runs'
    // numbers again); the typed week is taken as it is.
    state_.RunNo = 12;
    choices_.RunNoTyped = true;
    choices_.WeekNo = "7";
    ASSERT_TRUE(Record());
    EXPECT_EQ(One("SELECT nextid FROM seqnum"), "57");
    EXPECT_EQ(Lines("SELECT Prod_Run_No, Week_No, Cust_No FROM Master_Product_Production"),
              (std::vector<std::string>{"12|7|<NULL>"}));
    // The next automatic number follows the sequence.
    choices_.RunNoTyped = false;
    choices_.WeekNo.clear();
    state_.ProdDate = "2026-12-17";
    ASSERT_TRUE(Record());
    EXPECT_EQ(state_.RunNo, 58);
    // One beyond it moves the sequence to it, and the next automatic number follows that one.
    state_.RunNo = 70;
    choices_.RunNoTyped = true;
    state_.ProdDate = "2026-12-18";
    ASSERT_TRUE(Record());
    EXPECT_EQ(One("SELECT nextid FROM seqnum"), "70");
    choices_.RunNoTyped = false;
    state_.ProdDate = "2026-12-19";
    ASSERT_TRUE(Record());
    EXPECT_EQ(state_.RunNo, 71);
    EXPECT_EQ(One("SELECT count(*) FROM Raw_Mat_Prod_Estimate"), "12");
    EXPECT_EQ(One("SELECT count(*) FROM seqnum"), "1");
}

// A typed run number the sequence could not take writes no run (the sequence would hand the number out
// again), and one so large that the sequence could not go on after it is refused.
TEST_P(EstimatorWritesTest, ATypedRunNumberIsWrittenOnlyOnceTheSequenceFollowsIt) {
    state_.RunNo = 70;
    choices_.RunNoTyped = true;
    {
        StatementFault fail("update seqnum set nextid=70", "", 1);
        EXPECT_FALSE(Record());
        EXPECT_NE(fail.Failed().find("SQLExecDirect"), std::string::npos) << fail.Failed();
    }
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Production"), "0");
    EXPECT_EQ(One("SELECT nextid FROM seqnum"), "57");
    ASSERT_FALSE(boxes_.Shown().empty());
    EXPECT_EQ(BoxTexts().back(), "Warning Message: The typed Production Run No could not be set in the "
                                 "sequence, so nothing has been recorded.");

    state_.RunNo = 2147483646;
    EXPECT_FALSE(Record());
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Production"), "0");
    EXPECT_EQ(One("SELECT nextid FROM seqnum"), "57");
    state_.RunNo = report::MaxTypedRunNo;
    ASSERT_TRUE(Record());
    choices_.RunNoTyped = false;
    state_.ProdDate = "2026-12-17";
    ASSERT_TRUE(Record());
    EXPECT_EQ(state_.RunNo, report::MaxTypedRunNo + 1);
}

TEST_P(EstimatorWritesTest, MakingMovesStockAndNamesWhatFellBelowItsReorderLevel) {
    ChooseFirstOrderItem();
    state_.PrevRunNo = "41";
    state_.PrevRunDate = "2026-11-20";
    state_.QtyCombined = "150";
    // Water's stock is not kept: its 0 on hand is below this level, yet it is never short of it.
    ASSERT_TRUE(Exec("UPDATE Raw SET Reorder_Level = 50 WHERE Raw_Material_Name = 'Water'"))
        << direct_.LastError();
    report::TReportContext list("Raw Material for Production", "Raw Material for Production");
    ASSERT_TRUE(Make(list));
    EXPECT_EQ(Lines("SELECT Prod_Run_No, Stock_Status, Qty_Units, Person_Responsible, Cust_No FROM "
                    "Master_Product_Production"),
              (std::vector<std::string>{"58|Not Transferred|kg|ANNA|C1"}));
    EXPECT_GT(Number("SELECT Week_No FROM Master_Product_Production"), 0);
    EXPECT_EQ(One("SELECT Status FROM Master_Order_Items WHERE Order_No='O-1'"), "Active");
    // The reused remill names the earlier run by its own keys.
    EXPECT_EQ(Lines("SELECT Prod_Run_No, Reuse_Recipe_No, Reuse_Family_Name, Reuse_Family_Type, "
                    "Reuse_Product_Size, Reuse_Package_Size, Reuse_Prod_Run_No FROM Reuse_Production_Run"),
              (std::vector<std::string>{"58|9|GROWER|MASH|4MM|20|41"}));
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_Used FROM Reuse_Production_Run"), 150);
    EXPECT_EQ(Lines("SELECT Raw_Material_Name, Container_No FROM Raw_Material_Expenses ORDER BY "
                    "Raw_Material_Name"),
              (std::vector<std::string>{"Bags|C7", "Farmer's Mix|C7", "Water|C7"}));
    EXPECT_DOUBLE_EQ(
        Number("SELECT Qty_Used FROM Raw_Material_Expenses WHERE Raw_Material_Name='Farmer''s Mix'"), 2500);
    EXPECT_EQ(One("SELECT Expense_Description FROM Production_Expenses"), "Labour");
    // 2500 gm of a raw material kept in kg leaves as -2.50; bags as their units; water as it is.
    EXPECT_EQ(
        Lines("SELECT Raw_Material_Name, Location_Name, Received_Date, Received_Time, Supplier, Archive, "
              "Internal_Batch_Code, Package_Condition FROM Raw_Material_Received WHERE Supplier = 'PRODUCT "
              "ESTIMATOR' ORDER BY Raw_Material_Name"),
        (std::vector<std::string>{"Bags|MILL|2026-12-14|09:30:00|PRODUCT ESTIMATOR|No|IB-Bags|Ok",
                                  "Farmer's Mix|MILL|2026-12-14|09:30:00|PRODUCT ESTIMATOR|No|IB-Farmer's "
                                  "Mix|Ok",
                                  "Water|MILL|2026-12-14|09:30:00|PRODUCT ESTIMATOR|No|IB-Water|Ok"}));
    EXPECT_DOUBLE_EQ(
        Number("SELECT Qty_Received FROM Raw_Material_Received WHERE Raw_Material_Name='Farmer''s Mix' AND "
               "Supplier = 'PRODUCT ESTIMATOR'"),
        -2.5);
    EXPECT_DOUBLE_EQ(
        Number("SELECT Qty_Received FROM Raw_Material_Received WHERE Raw_Material_Name='Bags' AND "
               "Supplier = 'PRODUCT ESTIMATOR'"),
        -480);
    EXPECT_DOUBLE_EQ(
        Number("SELECT Qty_Received FROM Raw_Material_Received WHERE Raw_Material_Name='Water' AND "
               "Supplier = 'PRODUCT ESTIMATOR'"),
        -300);
    // The default location holds what its ledger holds (0 where stock is not kept); the total sums every
    // location.
    EXPECT_DOUBLE_EQ(
        Number("SELECT Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name='Farmer''s "
               "Mix' AND Location_Name='MILL'"),
        57.5);
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name='Water'"),
                     0);
    EXPECT_DOUBLE_EQ(Number("SELECT Total_Qty FROM Raw WHERE Raw_Material_Name='Farmer''s Mix'"), 77.5);
    EXPECT_DOUBLE_EQ(Number("SELECT Total_Qty FROM Raw WHERE Raw_Material_Name='Bags'"), 420);
    EXPECT_EQ(One("SELECT nextid FROM seqnum"), "58");
    // One box names the raw materials below their reorder level (a level of 0 is none), of those whose
    // stock is kept.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Information Message: Stock Allocation is now completed",
                                                    "Information Message: These Raw Materials are now below "
                                                    "their Reorder Level:\n\nFarmer's Mix: On Hand 77.50, "
                                                    "Reorder Level 100.00"}));
    EXPECT_EQ(opened_.Opened(), std::vector<std::string>{});
}

// The stock-kept flag is one question however it is spelled: making keeps the stock at the default
// location for "YES" and "yes" as for "Yes", as the costing already counted them.
TEST_P(EstimatorWritesTest, MakingKeepsTheStockOfEverySpellingOfYes) {
    for (const char* kept : {"Yes", "YES", "yes", "No"}) {
        ASSERT_TRUE(Exec("DELETE FROM Master_Product_Production")) << direct_.LastError();
        ASSERT_TRUE(Exec("DELETE FROM Raw_Material_Received WHERE Supplier = 'PRODUCT ESTIMATOR'"))
            << direct_.LastError();
        ASSERT_TRUE(Exec(std::string("UPDATE Raw SET No_Stock_Control = '") + kept +
                         "' WHERE Raw_Material_Name = 'Farmer''s Mix'"))
            << direct_.LastError();
        state_.Costing.StockList = {Item("Farmer's Mix", 2500, "gm", "kg", kept, 57.5)};
        report::TReportContext list("Raw Material for Production", "Raw Material for Production");
        ASSERT_TRUE(Make(list)) << kept;
        EXPECT_EQ(report::IsStockKept(state_.Costing.StockList[0]), std::string(kept) != "No") << kept;
        EXPECT_DOUBLE_EQ(Number("SELECT Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name="
                                "'Farmer''s Mix' AND Location_Name='MILL'"),
                         std::string(kept) != "No" ? 57.5 : 0.0)
            << kept;
    }
}

TEST_P(EstimatorWritesTest, MakingWithContainersToChooseLeavesTheRawMaterialRowsToTheUpload) {
    state_.Costing.ManyContainers = true;
    report::TReportContext list("Raw Material for Production", "Raw Material for Production");
    std::string page = InFolder("rawprodlist.htm");
    list.HtmlFile = BufFOpen(page.c_str(), "w");
    list.CsvFile = BufFOpen(InFolder("rawprodlist.csv").c_str(), "w");
    ASSERT_TRUE(list.HtmlFile && list.CsvFile);
    BufFPutS("<TABLE WIDTH='100%'>\n", list.HtmlFile);
    ASSERT_TRUE(Make(list, page.c_str()));
    EXPECT_EQ(list.HtmlFile, nullptr);
    EXPECT_EQ(list.CsvFile, nullptr);
    EXPECT_EQ(opened_.Opened(), std::vector<std::string>{page});
    EXPECT_EQ(One("SELECT count(*) FROM Raw_Material_Expenses"), "0");
    EXPECT_EQ(One("SELECT count(*) FROM Raw_Material_Received WHERE Supplier = 'PRODUCT ESTIMATOR'"), "3");
    EXPECT_EQ(One("SELECT count(*) FROM Production_Expenses"), "1");
    ASSERT_FALSE(boxes_.Shown().empty());
    EXPECT_EQ(boxes_.Shown()[0].Caption, "Raw Material Stock List");
}

// When the production item cannot be written nothing of the run is, and the user is told; the number
// drawn goes back to the sequence.
TEST_P(EstimatorWritesTest, AFailedProductionItemStopsTheWrites) {
    for (bool making : {false, true}) {
        SCOPED_TRACE(making ? "making" : "recording");
        ASSERT_TRUE(Exec("DELETE FROM Master_Product_Production"));
        ASSERT_TRUE(Exec("UPDATE seqnum SET nextid=57"));
        // A run 58 of the same key is there already.
        ASSERT_TRUE(
            Exec("INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
                 "Family_Type, Product_Size, Package_Size, Created_Date, Created_Time) VALUES "
                 "('2026-12-16', '58', 7, 'LAYER MASH', 'PELLET', '3MM', 25, '2026-01-05', '08:15:00')"));
        ChooseFirstOrderItem();
        report::TReportContext list("Raw Material for Production", "Raw Material for Production");
        size_t before = boxes_.Shown().size();
        EXPECT_FALSE(making ? Make(list) : Record());
        ASSERT_EQ(boxes_.Shown().size(), before + 2); // the SQL error, then what it means
        EXPECT_EQ(boxes_.Shown()[before].Caption, "SQL Error");
        EXPECT_EQ(boxes_.Shown()[before + 1].Text,
                  "The Production Item Record for Run No 58 could not be created, so nothing more has been "
                  "recorded for this run.");
        EXPECT_EQ(One("SELECT nextid FROM seqnum"), "57");
        EXPECT_EQ(One("SELECT Status FROM Master_Order_Items WHERE Order_No='O-1'"), "Pending");
        for (const char* table : {"Raw_Mat_Prod_Estimate", "Prod_Est_Expense", "Raw_Material_Expenses",
                                  "Production_Expenses", "Reuse_Production_Run"})
            EXPECT_EQ(One(std::string("SELECT count(*) FROM ") + table), "0") << table;
        EXPECT_EQ(One("SELECT count(*) FROM Raw_Material_Received WHERE Supplier = 'PRODUCT ESTIMATOR'"),
                  "0");
        EXPECT_DOUBLE_EQ(Number("SELECT Total_Qty FROM Raw WHERE Raw_Material_Name='Bags'"), 0);
    }
}

// Every table making writes, sorted, with the sequence: a run taken back leaves them as they were.
const char* const MadeTables[] = {"Master_Product_Production",
                                  "Master_Order_Items",
                                  "Reuse_Production_Run",
                                  "Raw_Material_Expenses",
                                  "Production_Expenses",
                                  "Raw_Material_Received",
                                  "Raw_Material_Location",
                                  "Raw",
                                  "seqnum"};

// A draw on stock that fails half-way (a table that cannot be written) takes the whole run back: no row of
// it, no stock moved, the number given back, and the user told; no reorder warning from a total that was
// never booked.
TEST_P(EstimatorWritesTest, AFailedDrawOnStockBooksNothingOfTheRun) {
    for (const char* table : {"Raw", "Raw_Material_Location"}) {
        SCOPED_TRACE(table);
        ASSERT_TRUE(Exec(std::string("ALTER TABLE ") + table + " RENAME TO away")) << direct_.LastError();
        ChooseFirstOrderItem();
        report::TReportContext list("Raw Material for Production", "Raw Material for Production");
        const size_t before = boxes_.Shown().size();
        EXPECT_FALSE(Make(list));
        ASSERT_TRUE(Exec(std::string("ALTER TABLE away RENAME TO ") + table)) << direct_.LastError();
        EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Production"), "0");
        EXPECT_EQ(One("SELECT count(*) FROM Raw_Material_Received WHERE Supplier = 'PRODUCT ESTIMATOR'"),
                  "0");
        EXPECT_EQ(One("SELECT Status FROM Master_Order_Items WHERE Order_No='O-1'"), "Pending");
        EXPECT_EQ(One("SELECT nextid FROM seqnum"), "57");
        EXPECT_DOUBLE_EQ(
            Number("SELECT Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name='Bags'"), 900);
        ASSERT_EQ(boxes_.Shown().size(), before + 2) << boxes_.LastText();
        EXPECT_EQ(boxes_.Shown()[before].Caption, "SQL Error");
        EXPECT_EQ(
            boxes_.LastText(),
            "Run No 58 could not be made, so nothing of it has been recorded and no stock has been moved.");
    }
}

// Making failing at any ODBC call writes nothing of the run and says so;
// a failed call it rightly passes over leaves the run made whole.  The run without a failure is made.
TEST_P(EstimatorWritesTest, MakingFailingAtAnyCallBooksNothing) {
    ChooseFirstOrderItem();
    state_.PrevRunNo = "41";
    state_.PrevRunDate = "2026-11-20";
    state_.QtyCombined = "150";
    auto snapshot = [&] {
        std::vector<std::string> all;
        for (const char* table : MadeTables)
            for (const std::string& line : Lines(std::string("SELECT * FROM ") + table))
                all.push_back(std::string(table) + ":" + line);
        std::sort(all.begin(), all.end());
        return all;
    };
    for (const char* table : MadeTables)
        ASSERT_TRUE(Exec(std::string("CREATE TABLE keep_") + table + " AS SELECT * FROM " + table))
            << direct_.LastError();
    auto restore = [&] {
        for (const char* table : MadeTables)
            ASSERT_TRUE(Exec(std::string("DELETE FROM ") + table) &&
                        Exec(std::string("INSERT INTO ") + table + " SELECT * FROM keep_" + table))
                << direct_.LastError();
    };
    auto make = [&] {
        report::TReportContext list("Raw Material for Production", "Raw Material for Production");
        return Make(list);
    };
    const std::vector<std::string> before = snapshot();
    ASSERT_TRUE(make()) << boxes_.LastText();
    const std::vector<std::string> made = snapshot();
    ASSERT_NE(made, before);
    ASSERT_NO_FATAL_FAILURE(restore());
    ASSERT_EQ(snapshot(), before);

    // Opening the unit's connection is the connection's own to handle (a kept one that fails a check is
    // replaced): the walk starts after it.
    SqlFaultArm(1000000, "08S01");
    report::OpenReportConnection();
    const long opening = SqlFaultCalls();
    SqlFaultDisarm();
    const std::string told =
        "Warning Message: Run No 58 could not be made, so nothing of it has been recorded and no stock has "
        "been moved.";
    int failures = 0;
    for (long n = opening + 1; n < opening + 2000; ++n) {
        SCOPED_TRACE(n - opening);
        const size_t boxesBefore = boxes_.Shown().size();
        SqlFaultArm(n, "08S01");
        const bool done = make();
        const bool fired = SqlFaultFired();
        const std::string call = SqlFaultCall();
        SqlFaultDisarm();
        SCOPED_TRACE(call);
        std::vector<std::string> shown = BoxTexts();
        shown.erase(shown.begin(), shown.begin() + boxesBefore);
        if (!fired) {
            EXPECT_TRUE(done);
            EXPECT_EQ(snapshot(), made);
            break;
        }
        if (done) {
            // Running a statement, reading its rows or committing may never fail unnoticed.
            for (const char* essential :
                 {"SQLExecDirect", "SQLPrepare", "SQLExecute", "SQLFetch", "SQLEndTran"})
                EXPECT_EQ(call.find(essential), std::string::npos);
            ASSERT_EQ(snapshot(), made);
            ASSERT_NO_FATAL_FAILURE(restore());
            continue;
        }
        ++failures;
        ASSERT_EQ(snapshot(), before);
        // Told: the failure itself, then what it means for the run; never that the allocation is done.
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(shown.back() == told ||
                    shown.back() == "Warning Message: The Production Item Record for Run No 58 could not be "
                                    "created, so nothing more has been recorded for this run." ||
                    shown.back() == "Warning Message: The next Production Run No could not be taken from the "
                                    "sequence, so nothing has been recorded.")
            << shown.back();
        for (const std::string& text : shown)
            EXPECT_EQ(text.find("Stock Allocation is now completed"), std::string::npos);
    }
    // Every statement of the run, its draws and stock figures, and the commit each failed once.
    EXPECT_GT(failures, 40);
}

INSTANTIATE_TEST_SUITE_P(Db, EstimatorWritesTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
