// Posting waiting production to stock, checked by the rows it writes, on both databases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stock_sales/productionposting.h"
#include "reportctx.h"
#include "stock_fixture.h"

namespace {

class ProductionPostingTest : public StockFixtureTest {
protected:
    // A production run waiting for stock: run number, recipe, produced and waste quantities.
    void AddWaitingRun(const char* runNo, int recipe, const char* produced, const char* waste = "0") {
        char sql[900];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
                      "Family_Type, Product_Size, Package_Size, Created_Date, Created_Time, Stock_Status, Qty_Units, "
                      "Start_Time, Actual_Produced, Qty_Waste, Qty_FROC, Qty_Remill, Qty_Rework, Product_Batch_Code) "
                      "VALUES ('2024-03-0%d', '%s', %d, 'O''BRIEN MASH', 'FEED', '9MM', 25, '2024-03-01', '08:00:00', "
                      "'Not Transferred', 'kg', '10:15:00', %s, %s, 0, 0, 0, 'B-%s')",
                      recipe % 9 + 1, runNo, recipe, produced, waste, runNo);
        ASSERT_NO_FATAL_FAILURE(Insert(sql));
    }
    // Run R5 into the default warehouse DESPATCH, made on two days: 100 on 2024-03-05 and 50 on
    // 2024-03-06, a production row for each, both waiting for stock.
    void AddRunMadeOnTwoDays() {
        ASSERT_NO_FATAL_FAILURE(
            Insert("INSERT INTO Warehouse (Name, is_default, archive) VALUES ('DESPATCH', 'Yes', 'No')"));
        ASSERT_NO_FATAL_FAILURE(AddWaitingRun("R5", 4, "100"));
        ASSERT_NO_FATAL_FAILURE(Insert(
            "INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
            "Product_Size, Package_Size, Created_Date, Created_Time, Stock_Status, Qty_Units, Start_Time, "
            "Actual_Produced, Qty_Waste, Qty_FROC, Qty_Remill, Qty_Rework) VALUES ('2024-03-06', 'R5', 4, "
            "'O''BRIEN MASH', 'FEED', '9MM', 25, '2024-03-06', '08:00:00', 'Not Transferred', 'kg', '09:00:00', "
            "50, 0, 0, 0, 0)"));
    }
    // 30 of that run allocated to a customer out of DESPATCH.
    void AllocateThirtyOfTheRun() {
        ASSERT_NO_FATAL_FAILURE(Insert(
            "INSERT INTO Master_Order_Qty_Allocated (Cust_No, Order_No, Order_Date, Seq_Number, Recipe_No, "
            "Family_Name, Family_Type, Product_Size, Package_Size, RN_Recipe_No, RN_Family_Name, RN_Family_Type, "
            "RN_Product_Size, RN_Package_Size, Prod_Run_No, Date_Allocated, Time_Allocated, Qty_to_Allocate, "
            "Warehouse_Name) VALUES ('C1', 'O1', '2024-03-07', 1, 4, 'O''BRIEN MASH', 'FEED', '9MM', 25, 4, "
            "'O''BRIEN MASH', 'FEED', '9MM', 25, 'R5', '2024-03-07', '10:00:00', 30, 'DESPATCH')"));
    }
    void AddExpense(const char* runNo, int recipe) {
        char sql[700];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO Raw_Material_Expenses (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
                      "Product_Size, Package_Size, Created_Date, Created_Time, Raw_Material_Name, Internal_Batch_Code) "
                      "VALUES ('2024-03-0%d', '%s', %d, 'O''BRIEN MASH', 'FEED', '9MM', 25, '2024-03-01', '08:00:00', "
                      "'WHEAT', 'W1')",
                      recipe % 9 + 1, runNo, recipe);
        ASSERT_NO_FATAL_FAILURE(Insert(sql));
    }
    bool Post(std::vector<TDialogScript> answers = {TDialogScript{}}) {
        ScriptedDialogs dialogs(std::move(answers));
        report::TReportContext context("Stock Report", "Stock Report Heading");
        bool stopped = TransferProductionToStock(nullptr, context);
        shown_ = dialogs.Shown();
        return stopped;
    }
    // Transfers as "run|number|quantity|warehouse", ordered by number.
    std::vector<std::string> Transfers() {
        std::vector<std::string> out;
        for (const auto& row : Rows("SELECT Prod_Run_No, Next_Seq_Num, Qty_Transfered, Warehouse_Name FROM "
                                    "Master_Product_Transfer ORDER BY Next_Seq_Num"))
            out.push_back(row[0] + "|" + row[1] + "|" + std::to_string(std::stod(row[2])).substr(0, 6) + "|" + row[3]);
        return out;
    }
    std::string NextId() { return One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME='Master_Product_Transfer'"); }
};

TEST_P(ProductionPostingTest, NumbersTransfersFromANewSequenceAndSkipsWhatIsPosted) {
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Warehouse (Name, is_default, archive) VALUES ('DESPATCH', 'Yes', 'No')"));
    ASSERT_NO_FATAL_FAILURE(AddWaitingRun("R1", 0, "120.5"));  // recipe 0 must still match its own rows
    ASSERT_NO_FATAL_FAILURE(AddWaitingRun("R2", 7, "0", "3"));  // no expenses: posted with 0.00
    ASSERT_NO_FATAL_FAILURE(AddExpense("R2", 7));
    EXPECT_FALSE(Post());
    EXPECT_EQ(Transfers(), (std::vector<std::string>{"R1|1|120.50|DESPATCH", "R2|2|0.0000|DESPATCH"}));
    EXPECT_EQ(NextId(), "3");
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs"), "2");
    EXPECT_EQ(One("SELECT Time_Produced FROM Master_Product_Runs WHERE Prod_Run_No='R1'"), "10:15:00");
    // A second call finds both runs posted: nothing new, the sequence untouched.
    EXPECT_FALSE(Post());
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs"), "2");
    EXPECT_EQ(Transfers().size(), 2u);
    EXPECT_EQ(NextId(), "3");
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
}

TEST_P(ProductionPostingTest, AnExistingTransferOfAnyDateKeepsTheRunFromASecond) {
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Warehouse (Name, is_default, archive) VALUES ('DESPATCH', 'Yes', 'No')"));
    ASSERT_NO_FATAL_FAILURE(AddWaitingRun("R1", 4, "50"));
    ASSERT_NO_FATAL_FAILURE(Insert(
        "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, "
        "Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES ('R1', 4, 'O''BRIEN MASH', "
        "'FEED', '9MM', 25, '2025-01-01', 9, 50, 'OVERFLOW')"));
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO SEQNUM (TABLENAME, NEXTID) VALUES ('Master_Product_Transfer', 10)"));
    EXPECT_FALSE(Post());
    EXPECT_EQ(Transfers(), (std::vector<std::string>{"R1|9|50.000|OVERFLOW"}));
    EXPECT_EQ(NextId(), "10");
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs"), "1");
}

// A run made on two days has a production row for each: each day is put to stock by its own transfer,
// once, and the stock screen counts the run's transfers and allocation once, not on each day's row.
TEST_P(ProductionPostingTest, ARunMadeOnTwoDaysIsPutToStockOnceForEachDay) {
    ASSERT_NO_FATAL_FAILURE(AddRunMadeOnTwoDays());
    EXPECT_FALSE(Post());
    EXPECT_EQ(Transfers(), (std::vector<std::string>{"R5|1|100.00|DESPATCH", "R5|2|50.000|DESPATCH"}));
    EXPECT_EQ(Lines("SELECT Transfer_Date FROM Master_Product_Transfer ORDER BY Next_Seq_Num"),
              (std::vector<std::string>{"2024-03-05", "2024-03-06"}));
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs"), "2");
    EXPECT_FALSE(Post());
    EXPECT_EQ(Transfers().size(), 2u);
    EXPECT_EQ(NextId(), "3");

    ASSERT_NO_FATAL_FAILURE(AllocateThirtyOfTheRun());
    // The stock screen's grand totals (package column, allocated, on hold, balance), for all warehouses
    // and for the one the run went into: 150 made, 30 of it allocated.
    for (const char* warehouse : {"", "DESPATCH"}) {
        SCOPED_TRACE(warehouse);
        RunByName("MasterProductStockReport", "MPSTOCK", {TDialogScript{{{"WareHouse", warehouse}}}});
        size_t at = csv_.find("\"Grand Totals:\",");
        ASSERT_NE(at, std::string::npos) << csv_;
        EXPECT_EQ(csv_.substr(at + 16, csv_.find(",\"\"", at) - at - 16),
                  "\"120\",\"30.00\",\" \",\"120.00\"");
    }
    EXPECT_EQ(Transfers().size(), 2u);
}

// A filter that hides the first day of such a run (a production date range, a time of day, runs on
// hold) still lists its later day, and that day carries the run's stock: the run counts once on the
// page, as without the filter, and is not lost with the hidden day.
TEST_P(ProductionPostingTest, AFilterThatHidesTheFirstDayOfARunShowsTheRunsStockOnTheDayShown) {
    ASSERT_NO_FATAL_FAILURE(AddRunMadeOnTwoDays());
    EXPECT_FALSE(Post());
    ASSERT_NO_FATAL_FAILURE(AllocateThirtyOfTheRun());
    // Only the second day is on hold.
    ASSERT_NO_FATAL_FAILURE(
        Insert("UPDATE Master_Product_Runs SET Qty_On_Hold=5 WHERE Prod_Date='2024-03-06'"));
    const struct {
        const char *from, *to, *endTime, *onHold, *warehouse;
        const char* day;    // the one day of the run listed
        const char* totals; // package column, allocated, on hold, balance
    } cases[] = {
        {"2024-03-06", "2024-03-31", "", "0", "", "06/03/2024", "\"120\",\"30.00\",\"5.00\",\"120.00\""},
        {"2024-03-06", "", "", "0", "DESPATCH", "06/03/2024", "\"120\",\"30.00\",\"5.00\",\"120.00\""},
        {"", "", "09:30:00", "0", "", "06/03/2024", "\"120\",\"30.00\",\"5.00\",\"120.00\""},
        {"", "", "", "1", "", "06/03/2024", "\"120\",\"30.00\",\"5.00\",\"120.00\""},
        // Both days within the filter: the first carries the run; the second, its balance nothing, is
        // not listed.
        {"2024-03-05", "2024-03-31", "", "0", "", "05/03/2024", "\"120\",\"30.00\",\" \",\"120.00\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to + " end " + c.endTime + " hold " + c.onHold + " " +
                     c.warehouse);
        RunByName("MasterProductStockReport", "MPSTOCK",
                  {TDialogScript{{{"DateFrom", c.from},
                                  {"DateTo", c.to},
                                  {"EndTime", c.endTime},
                                  {"ProductsOnHold", c.onHold},
                                  {"WareHouse", c.warehouse}}}});
        size_t at = csv_.find("\"Grand Totals:\",");
        ASSERT_NE(at, std::string::npos) << csv_;
        EXPECT_EQ(csv_.substr(at + 16, csv_.find(",\"\"", at) - at - 16), c.totals) << csv_;
        EXPECT_EQ(CountOf(csv_, "\"R5\""), 1) << csv_;
        EXPECT_EQ(CountOf(csv_, std::string("\"") + c.day), 1) << csv_;
    }
}

// The production to stock report lists each day of such a run with its own production, and the run's
// allocation, re-use, adjustment and transfers once, on its first day, so its totals agree with the stock
// screen's.
TEST_P(ProductionPostingTest, TheProductionToStockReportCountsARunMadeOnTwoDaysOnce) {
    ASSERT_NO_FATAL_FAILURE(AddRunMadeOnTwoDays());
    EXPECT_FALSE(Post());
    ASSERT_NO_FATAL_FAILURE(AllocateThirtyOfTheRun());
    ASSERT_NO_FATAL_FAILURE(Insert(
        "INSERT INTO Finished_Product_Run_Adjust (Recipe_No, Family_Name, Family_Type, Product_Size, "
        "Package_Size, Prod_Run_No, Adjust_Date, Adjust_Qty) VALUES "
        "(4, 'O''BRIEN MASH', 'FEED', '9MM', 25, 'R5', '2024-03-08', -2)"));
    ASSERT_NO_FATAL_FAILURE(Insert(
        "INSERT INTO Reuse_Production_Run (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
        "Product_Size, Package_Size, Created_Date, Created_Time, Qty_Used) VALUES ('2024-03-09', 'R5', 4, "
        "'O''BRIEN MASH', 'FEED', '9MM', 25, '2024-03-09', '08:00:00', 5)"));
    const std::string totals = "\"Grand Totals\",\"150.00\",\" \",\"30.00\",\"120.00\",\"5.00\",\"(2.00)\"";

    RunByName("Master_Product_RunsReport", "MPRUNS", {TDialogScript{}});
    EXPECT_NE(csv_.find(totals), std::string::npos) << csv_;
    // The later day first, with its production only; the first day carries the run's figures.
    EXPECT_NE(csv_.find("\"06/03/2024\",\"09:00:00\",\"50.00\",\" \",\" \",\"50.00\",\" \",\" \",\"-\",\"-\""),
              std::string::npos)
        << csv_;
    EXPECT_NE(csv_.find("\"05/03/2024\",\"10:15:00\",\"100.00\",\" \",\"30.00\",\"70.00\",\"5.00\",\"(2.00)\","
                        "\"-\",\"-\""),
              std::string::npos)
        << csv_;

    // Narrowed to a warehouse that is not the default, the run's two transfers are listed once.
    ASSERT_NO_FATAL_FAILURE(Insert("UPDATE Warehouse SET is_default='No'"));
    RunByName("Master_Product_RunsReport", "MPRUNS", {TDialogScript{{{"Location", "DESPATCH"}}}});
    EXPECT_NE(csv_.find(totals), std::string::npos) << csv_;
    EXPECT_EQ(CountOf(csv_, "\"100.00\",\"05/03/2024\""), 1) << csv_;
    EXPECT_EQ(CountOf(csv_, "\"50.00\",\"06/03/2024\""), 1) << csv_;
}

// A run made on two days that is not put to stock yet shows each day with its own production, and its
// costs once, on its first day, as its allocation and transfers: the totals count them once.
TEST_P(ProductionPostingTest, TheStockScreenCountsTheCostsOfARunMadeOnTwoDaysOnce) {
    ExecAll({
        "INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, Product_Size, "
        "Family_Type, Package_Size, Qty_Produced, Next_Seq_No, Archive) VALUES "
        "('R5', '2024-03-05', 4, 'O''BRIEN MASH', '9MM', 'FEED', 25, 100, 1, 'No'), "
        "('R5', '2024-03-06', 4, 'O''BRIEN MASH', '9MM', 'FEED', 25, 50, 1, 'No')",
        "INSERT INTO Production_Expenses (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
        "Product_Size, Package_Size, Created_Date, Created_Time, Expense_Description, Expense_Cost) VALUES "
        "('2024-03-05', 'R5', 4, 'O''BRIEN MASH', 'FEED', '9MM', 25, '2024-03-05', '08:00:00', 'POWER', 10), "
        "('2024-03-06', 'R5', 4, 'O''BRIEN MASH', 'FEED', '9MM', 25, '2024-03-06', '08:00:00', 'POWER', 4)",
        "INSERT INTO Raw_Material_Expenses (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
        "Product_Size, Package_Size, Created_Date, Created_Time, Raw_Material_Name, Internal_Batch_Code, "
        "Cost) VALUES "
        "('2024-03-05', 'R5', 4, 'O''BRIEN MASH', 'FEED', '9MM', 25, '2024-03-05', '08:00:00', 'WHEAT', "
        "'W1', 20), "
        "('2024-03-06', 'R5', 4, 'O''BRIEN MASH', 'FEED', '9MM', 25, '2024-03-06', '08:00:00', 'WHEAT', "
        "'W2', 6)",
    });
    RunByName("MasterProductStockReport", "MPSTOCK", {TDialogScript{{{"Costs", "1"}}}});
    size_t at = csv_.find("\"Grand Totals:\",");
    ASSERT_NE(at, std::string::npos) << csv_;
    // Package column, allocated, on hold, balance, the three cells under warehouse, run and batch code,
    // then the costs.
    EXPECT_EQ(csv_.substr(at, csv_.find_first_of("\r\n", at) - at),
              "\"Grand Totals:\",\"150\",\" \",\" \",\"150.00\",\"\",\"\",\"\","
              "\"14.00\",\"26.00\",\"40.00\"");
}

TEST_P(ProductionPostingTest, ADefaultLocationBecomesTheWarehouse) {
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Warehouse (Name, is_default, archive) VALUES ('OVERFLOW', 'No', 'No')"));
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO location (Name, Is_Default, Archive) VALUES ('MAIN STORE', 'Yes', 'No')"));
    ASSERT_NO_FATAL_FAILURE(AddWaitingRun("R1", 1, "10"));
    ASSERT_NO_FATAL_FAILURE(AddWaitingRun("R2", 2, "20"));
    EXPECT_FALSE(Post());
    EXPECT_EQ(Transfers(), (std::vector<std::string>{"R1|1|10.000|MAIN STORE", "R2|2|20.000|MAIN STORE"}));
    // The first transfer made the warehouse; the second found it.
    EXPECT_EQ(One("SELECT count(*) FROM Warehouse WHERE Name='MAIN STORE' AND is_default='Yes' AND archive='No'"), "1");
    EXPECT_TRUE(shown_.empty());
}

TEST_P(ProductionPostingTest, TheWarehousePromptNamesTheWarehouseOrLeavesTheRunWaiting) {
    ASSERT_NO_FATAL_FAILURE(AddWaitingRun("R1", 1, "10"));
    // Cancelled: the run gets its run row but no transfer, and waits for the next call.
    TDialogScript cancel;
    cancel.Press = "Cancel";
    EXPECT_FALSE(Post({cancel}));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Caption, "Stock Report Heading");
    EXPECT_TRUE(Transfers().empty());
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs"), "1");
    EXPECT_EQ(One("SELECT count(*) FROM Warehouse"), "0");
    // Answered, first empty: the box, then the name typed, in capitals for the warehouse and the transfer.
    EXPECT_FALSE(Post({TDialogScript{{{"Warehouse", ""}}, "Process"}, TDialogScript{{{"Warehouse", "cool room 2"}}, "Process"}}));
    ASSERT_EQ(boxes_.Shown().size(), 1u) << boxes_.LastText();
    EXPECT_EQ(boxes_.Shown()[0].Text, "You must enter a Warehouse Name");
    EXPECT_EQ(boxes_.Shown()[0].Caption, "Information Message");
    EXPECT_EQ(Transfers(), (std::vector<std::string>{"R1|1|10.000|COOL ROOM 2"}));
    EXPECT_EQ(One("SELECT Name FROM Warehouse WHERE is_default='Yes'"), "COOL ROOM 2");
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs"), "1");
    // A later run finds that warehouse and goes in under the same name, not a second spelling of it.
    ASSERT_NO_FATAL_FAILURE(AddWaitingRun("R2", 2, "20"));
    EXPECT_FALSE(Post());
    EXPECT_EQ(Transfers(), (std::vector<std::string>{"R1|1|10.000|COOL ROOM 2", "R2|2|20.000|COOL ROOM 2"}));
    EXPECT_EQ(One("SELECT count(*) FROM Warehouse"), "1");
}

TEST_P(ProductionPostingTest, ARunThatCannotBeCountedIsLeftWaiting) {
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Warehouse (Name, is_default, archive) VALUES ('DESPATCH', 'Yes', 'No')"));
    ASSERT_NO_FATAL_FAILURE(AddWaitingRun("R1", 1, "10"));
    ASSERT_NO_FATAL_FAILURE(Insert("DROP TABLE Master_Product_Runs"));
    EXPECT_FALSE(Post());
    // The failed count is shown and logged, and nothing is posted for the run.
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].Caption, "SQL Error");
    EXPECT_NE(ReadFileBytes(InFolder("ERRORLOG.log")).find("Master_Product_Runs"), std::string::npos);
    EXPECT_TRUE(Transfers().empty());
    EXPECT_EQ(NextId(), "");
}

TEST_P(ProductionPostingTest, ARunWithExpensesAndNoQuantityStopsTheReportWithoutAPage) {
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Warehouse (Name, is_default, archive) VALUES ('DESPATCH', 'Yes', 'No')"));
    ASSERT_NO_FATAL_FAILURE(AddWaitingRun("R9", 3, "0"));
    ASSERT_NO_FATAL_FAILURE(AddExpense("R9", 3));
    ShellOpenRecorder opened;
    RunByName("Master_Product_RunsReport", "MPRUNS", {TDialogScript{}});
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].Text, " Warning Production Item Run No :  R9 Produced on 04/03/2024 has no Actual "
                                      "Produced Amount, please update and run report again");
    EXPECT_EQ(boxes_.Shown()[0].Caption, "Information Message");
    EXPECT_TRUE(opened.Opened().empty());
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs"), "0");
    EXPECT_TRUE(Transfers().empty());
    // The page holds the head and the heading row only, closed.
    EXPECT_NE(html_.find("Qty Combined to Other Run Nos"), std::string::npos);
    EXPECT_EQ(CountOf(html_, "bgcolor='#EEEEEE'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Db, ProductionPostingTest, KorvelDatabases(), KorvelDatabaseName);

}  // namespace
