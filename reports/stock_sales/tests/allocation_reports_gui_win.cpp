// The allocation reports on rows of the tests' own: sold by location and stock allocated.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dates.h"
#include "rptutil.h"
#include "stock_fixture.h"

namespace {

class AllocationReportTest : public StockFixtureTest {
protected:
    // An allocation of run R1 of the product ordered, as the allocation form records it: the run's
    // product in the RN_ columns.
    void Allocate(const char* warehouse, const char* order, int seq, int recipe, int package, double quantity,
                  const char* date = "2024-05-10") {
        AllocateFrom(warehouse, order, seq, recipe, package, quantity, recipe, package, date);
    }
    // The same taken from a run of another product (a substitute): the run's recipe and package size.
    void AllocateFrom(const char* warehouse, const char* order, int seq, int recipe, int package,
                      double quantity, int runRecipe, int runPackage, const char* date = "2024-05-10") {
        char sql[1200];
        std::snprintf(
            sql, sizeof sql,
            "INSERT INTO Master_Order_Qty_Allocated (Cust_no, Order_No, Name, Warehouse_Name, Order_Date, "
            "Date_Allocated, Seq_Number, Inv_Seq, Package_Size, Recipe_No, Family_Name, Family_Type, "
            "Product_Size, RN_Package_Size, RN_Recipe_No, RN_Family_Name, RN_Family_Type, "
            "RN_Product_Size, Qty_to_Allocate, Prod_Run_No, Time_Allocated, FROC) VALUES ('C1', '%s', "
            "'O''Brien Farms', '%s', '2024-05-01', '%s', %d, %d, %d, %d, 'LAYER', 'FEED', 'PELLET', "
            "%d, %d, 'LAYER', 'FEED', 'PELLET', %.2f, 'R1', '10:00:00', 'No')",
            order, warehouse, date, seq, seq, package, recipe, runPackage, runRecipe, quantity);
        ASSERT_NO_FATAL_FAILURE(Insert(sql));
    }
    // A transfer of run R1 of the product, and the run's row as posting writes it (unless the test wrote
    // it): stock is a run's.
    void Transfer(const char* warehouse, int recipe, int package, double quantity) {
        char sql[900];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, "
                      "Product_Size, Family_Type, Package_Size, Qty_Produced, Next_Seq_No, Archive) SELECT "
                      "'R1', '2024-05-02', %d, 'LAYER', 'PELLET', 'FEED', %d, %.2f, 1, 'No' WHERE NOT EXISTS "
                      "(SELECT 1 FROM Master_Product_Runs WHERE Prod_Run_No='R1' AND Recipe_No=%d AND "
                      "Package_Size=%d)",
                      recipe, package, quantity, recipe, package);
        ASSERT_NO_FATAL_FAILURE(Insert(sql));
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
                      "Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES "
                      "('R1', %d, 'LAYER', 'FEED', 'PELLET', %d, '2024-05-02', %d, %.2f, '%s')",
                      recipe, package, recipe, quantity, warehouse);
        ASSERT_NO_FATAL_FAILURE(Insert(sql));
    }
    // An allocation of the product the docket lines deliver (recipe 101, package 25) from a run of its own.
    void AllocateRun(const char* order, int seq, const char* run, double quantity, const char* time) {
        char sql[900];
        std::snprintf(
            sql, sizeof sql,
            "INSERT INTO Master_Order_Qty_Allocated (Cust_no, Order_No, Order_Date, Date_Allocated, "
            "Time_Allocated, Seq_Number, Package_Size, Recipe_No, Family_Name, Family_Type, "
            "Product_Size, Qty_to_Allocate, Prod_Run_No, FROC) VALUES ('C1', '%s', '2024-05-01', "
            "'2024-05-10', '%s', %d, 25, 101, 'LAYER', 'FEED', 'PELLET', %.2f, '%s', 'No')",
            order, time, seq, quantity, run);
        ASSERT_NO_FATAL_FAILURE(Insert(sql));
    }
    // Each docket line has its own line number: order item and line number find one row.
    int docketLines_ = 0;
    void Deliver(const char* order, int seq, const char* date, const char* docket, double delivered, double returned) {
        char sql[700];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO Delivery_Docket (Cust_No, Order_No, Order_Date, Seq_Number, Family_Name, Family_Type, "
                      "Product_Size, Package_Size, Recipe_No, Delivered_Date, Invoice_No, Qty_Delivered, Qty_Returned, "
                      "Inv_Seq) VALUES ('C1', '%s', '2024-05-01', %d, 'LAYER', 'FEED', 'PELLET', 25, 101, '%s', '%s', "
                      "%.2f, %.2f, %d)",
                      order, seq, date, docket, delivered, returned, ++docketLines_);
        ASSERT_NO_FATAL_FAILURE(Insert(sql));
    }
};

TEST_P(AllocationReportTest, SoldSetsAgainstWhatTheWarehouseReceived) {
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Warehouse (Name, is_default, archive) VALUES ('COOL ROOM', 'No', 'No')"));
    ASSERT_NO_FATAL_FAILURE(Allocate("COOL ROOM", "SO1", 1, 1234, 1000, 30));
    ASSERT_NO_FATAL_FAILURE(Allocate("COOL ROOM", "SO2", 2, 1234, 1000, 20));
    ASSERT_NO_FATAL_FAILURE(Allocate("OVERFLOW", "SO3", 3, 1234, 1000, 5));
    ASSERT_NO_FATAL_FAILURE(Transfer("COOL ROOM", 1234, 1000, 100));
    ShellOpenRecorder opened;
    RunByName("Master_Order_Qty_AllocatedReport", "finprods", {TDialogScript{{{"Location", "COOL ROOM"}}}});
    // Grouped numbers on the page; the statement finds the transfers by the plain numbers.
    EXPECT_NE(csv_.find("\"Sub Total\",\"\",\"\",\"\",\"LAYER\",\"FEED\",\"PELLET\",\"1,000.00\",\"1,234\",\"50.00\","
                        "\"50\",\"\""),
              std::string::npos)
        << csv_;
    EXPECT_EQ(CountOf(csv_, "\"Sub Total\""), 1);
    EXPECT_EQ(html_.find("Warehouse: "), std::string::npos);
    EXPECT_NE(html_.find("O&#39;Brien Farms"), std::string::npos);
    EXPECT_NE(ReadFileBytes(InFolder("finprods.log")).find("from Master_Order_Qty_Allocated where Cust_No is not null "
                                                           "and Warehouse_Name = 'COOL ROOM'"),
              std::string::npos);
    // Nothing allocated in the range: one subtotal of nothing.
    RunByName("Master_Order_Qty_AllocatedReport", "finprods",
              {TDialogScript{{{"DateFrom", "2020-01-01"}, {"DateTo", "2020-12-31"}}}});
    EXPECT_EQ(csv_.substr(csv_.find("\r\n") + 2),
              "\"Sub Total\",\"\",\"\",\"\",\"\",\"\",\"\",\" \",\" \",\" \",\" \",\"\"\r\n");
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
}

// A default warehouse lists every warehouse's allocations: they come warehouse by warehouse, each with
// its own subtotal against what it received, and allocations without a warehouse are a group of their own
// instead of being added to the next warehouse's.
TEST_P(AllocationReportTest, UnderADefaultWarehouseEachWarehouseHasItsOwnSubtotal) {
    ASSERT_NO_FATAL_FAILURE(ExecAll({"INSERT INTO Warehouse (Name, is_default, archive) VALUES ('MAIN', 'Yes', 'No')",
                                     "INSERT INTO Warehouse (Name, is_default, archive) VALUES ('COOL', 'No', 'No')"}));
    ASSERT_NO_FATAL_FAILURE(Allocate("MAIN", "SO1", 1, 1234, 1000, 30));
    ASSERT_NO_FATAL_FAILURE(Allocate("COOL", "SO2", 2, 1234, 1000, 10));
    ASSERT_NO_FATAL_FAILURE(Allocate("MAIN", "SO3", 3, 1234, 1000, 20));
    ASSERT_NO_FATAL_FAILURE(Allocate("", "SO4", 4, 1234, 1000, 5));
    ASSERT_NO_FATAL_FAILURE(Transfer("MAIN", 1234, 1000, 100));
    ASSERT_NO_FATAL_FAILURE(
        Insert("INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, "
               "Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES ('R1', 1234, "
               "'LAYER', 'FEED', 'PELLET', 1000, '2024-05-02', 2, 50, 'COOL')"));
    ShellOpenRecorder opened;
    RunByName("Master_Order_Qty_AllocatedReport", "finprods", {TDialogScript{{{"Location", "MAIN"}}}});
    auto subtotal = [](const char* sold, const char* remaining) {
        return std::string("\"Sub Total\",\"\",\"\",\"\",\"LAYER\",\"FEED\",\"PELLET\",\"1,000.00\",\"1,234\",\"") +
               sold + "\",\"" + remaining + "\",\"\"";
    };
    EXPECT_EQ(CountOf(csv_, "\"Sub Total\""), 3) << csv_;
    const size_t blank = csv_.find(subtotal("5.00", "(5)"));
    const size_t cool = csv_.find(subtotal("10.00", "40"));
    const size_t home = csv_.find(subtotal("50.00", "50"));
    EXPECT_TRUE(blank < cool && cool < home && home != std::string::npos) << csv_;
    EXPECT_NE(html_.find("Warehouse: COOL"), std::string::npos);
    EXPECT_NE(html_.find("Warehouse: MAIN"), std::string::npos);
}

// What a warehouse sold of a product is set against what it received of that product: an allocation
// counts against the product of the run it was taken from (its RN_ columns), as the stock screen counts
// it, so a substitute lowers the substitute's remaining quantity, not the ordered product's, and each
// product's remaining quantity is the stock the screen shows for it there.
TEST_P(AllocationReportTest, ASubstituteIsSoldAgainstTheProductItWasTakenFrom) {
    ASSERT_NO_FATAL_FAILURE(ExecAll({
        "INSERT INTO Warehouse (Name, is_default, archive) VALUES ('COOL ROOM', 'No', 'No')",
        "INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, Product_Size, "
        "Family_Type, Package_Size, Qty_Produced, Next_Seq_No, Archive) VALUES "
        "('R1', '2024-05-02', 1234, 'LAYER', 'PELLET', 'FEED', 1000, 100, 1, 'No'), "
        "('R1', '2024-05-02', 77, 'LAYER', 'PELLET', 'FEED', 25, 40, 1, 'No')",
    }));
    ASSERT_NO_FATAL_FAILURE(Transfer("COOL ROOM", 1234, 1000, 100));
    ASSERT_NO_FATAL_FAILURE(Transfer("COOL ROOM", 77, 25, 40));
    ASSERT_NO_FATAL_FAILURE(Allocate("COOL ROOM", "SO1", 1, 1234, 1000, 30));
    // Product 1234 ordered, 12 of product 77 sent in its place.
    ASSERT_NO_FATAL_FAILURE(AllocateFrom("COOL ROOM", "SO2", 2, 1234, 1000, 12, 77, 25));
    ShellOpenRecorder opened;
    RunByName("Master_Order_Qty_AllocatedReport", "finprods", {TDialogScript{{{"Location", "COOL ROOM"}}}});
    EXPECT_EQ(CountOf(csv_, "\"Sub Total\""), 2) << csv_;
    EXPECT_NE(
        csv_.find(
            "\"Sub Total\",\"\",\"\",\"\",\"LAYER\",\"FEED\",\"PELLET\",\"1,000.00\",\"1,234\",\"30.00\","
            "\"70\",\"\""),
        std::string::npos)
        << csv_;
    EXPECT_NE(
        csv_.find(
            "\"Sub "
            "Total\",\"\",\"\",\"\",\"LAYER\",\"FEED\",\"PELLET\",\"25.00\",\"77\",\"12.00\",\"28\",\"\""),
        std::string::npos)
        << csv_;
    // The substitute's row still names the product the customer ordered.
    EXPECT_NE(csv_.find("\"SO2\",\"O'Brien Farms\",\"10/05/2024\",\"LAYER\",\"FEED\",\"PELLET\",\"1,000.00\","
                        "\"1,234\",\"12.00\""),
              std::string::npos)
        << csv_;
    // The stock screen of the warehouse: 70 of package 1000 and 28 of package 25 left.
    RunByName("MasterProductStockReport", "MPSTOCK", {TDialogScript{{{"WareHouse", "COOL ROOM"}}}});
    const size_t at = csv_.find("\"Grand Totals:\",");
    ASSERT_NE(at, std::string::npos) << csv_;
    EXPECT_EQ(csv_.substr(at + 16, csv_.find(",\"\"", at) - at - 16),
              "\"70\",\"28\",\"42.00\",\" \",\"98.00\"")
        << csv_;
}

// Stock is a run's: a transfer into the warehouse that names no run the stock screen lists is stock on
// no screen, so the remaining quantity leaves it out as the screen does, and stays the stock the screen
// shows there.
TEST_P(AllocationReportTest, TheRemainingQuantityLeavesOutTransfersOfNoListedRun) {
    ASSERT_NO_FATAL_FAILURE(
        Insert("INSERT INTO Warehouse (Name, is_default, archive) VALUES ('COOL ROOM', 'No', 'No')"));
    ASSERT_NO_FATAL_FAILURE(Transfer("COOL ROOM", 1234, 1000, 100));
    ASSERT_NO_FATAL_FAILURE(Allocate("COOL ROOM", "SO1", 1, 1234, 1000, 30));
    const struct {
        const char* what;
        std::vector<const char*> rows;
    } leftOut[] = {
        {"a transfer of a run number never made",
         {"INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
          "Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES "
          "('R9', 1234, 'LAYER', 'FEED', 'PELLET', 1000, '2024-05-03', 50, 40, 'COOL ROOM')"}},
        {"a transfer naming a run that was made as another product",
         {"INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, Product_Size, "
          "Family_Type, Package_Size, Qty_Produced, Next_Seq_No, Archive) VALUES ('R7', '2024-05-03', 1235, "
          "'LAYER', 'PELLET', 'FEED', 1000, 15, 1, 'No')",
          "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
          "Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES "
          "('R7', 1234, 'LAYER', 'FEED', 'PELLET', 1000, '2024-05-03', 51, 15, 'COOL ROOM')"}},
    };
    ShellOpenRecorder opened;
    for (const auto& row : leftOut) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(ExecAll(row.rows));
        RunByName("Master_Order_Qty_AllocatedReport", "finprods",
                  {TDialogScript{{{"Location", "COOL ROOM"}}}});
        EXPECT_NE(
            csv_.find("\"Sub Total\",\"\",\"\",\"\",\"LAYER\",\"FEED\",\"PELLET\",\"1,000.00\",\"1,234\","
                      "\"30.00\",\"70\",\"\""),
            std::string::npos)
            << csv_;
        RunByName("MasterProductStockReport", "MPSTOCK",
                  {TDialogScript{{{"WareHouse", "COOL ROOM"}, {"FamilyName", "LAYER"}}}});
        const size_t at = csv_.find("\"Grand Totals:\",");
        ASSERT_NE(at, std::string::npos) << csv_;
        EXPECT_EQ(csv_.substr(at + 16, csv_.find(",\"\"", at) - at - 16), "\"70\",\"30.00\",\" \",\"70.00\"")
            << csv_;
    }
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
}

TEST_P(AllocationReportTest, DeliveriesBeyondTheAllocationAreLeftOutOfItsBlock) {
    ASSERT_NO_FATAL_FAILURE(Allocate("DESPATCH", "SO1", 1, 101, 25, 100));
    ASSERT_NO_FATAL_FAILURE(Deliver("SO1", 1, "2024-05-11", "D1", 60, 0));
    ASSERT_NO_FATAL_FAILURE(Deliver("SO1", 1, "2024-05-12", "D2", 50, 0));
    ASSERT_NO_FATAL_FAILURE(Deliver("SO1", 1, "2024-05-13", "D3", 10, 0));
    ASSERT_NO_FATAL_FAILURE(Deliver("SO1", 1, "2024-05-14", "D4", 0, 5));
    ASSERT_NO_FATAL_FAILURE(Allocate("DESPATCH", "SO2", 2, 101, 25, 40));
    ShellOpenRecorder opened;
    // Only one date: the warning, and the dialog again with the files closed.
    RunByName("FinishedProductStockAllocated", "finpsalloc",
              {TDialogScript{{{"DateTo", "2024-06-01"}}}, TDialogScript{{{"CustNo", "C1"}, {"RunNo", "R1"}, {"DateTo", ""}}}});
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].Text, "Only 1 field in the Date Range is selected. Please select both fields");
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Runs, 2);
    EXPECT_EQ(shown_[0].Caption, "R29. Finished Product Stock Allocated");
    EXPECT_EQ(shown_[0].Status, "<none>");
    EXPECT_NE(html_.find("<b>Reporting on </b><br>Run No: R1, Customer No: C1"), std::string::npos);
    // D1 is shown; D2 takes the open quantity below 0 and D3 stays below; D4 returned something.
    EXPECT_NE(csv_.find("\"\",\"11/05/2024\",\"D1\",\"60.00\",\" \""), std::string::npos) << csv_;
    EXPECT_EQ(csv_.find("\"D2\""), std::string::npos);
    EXPECT_EQ(csv_.find("\"D3\""), std::string::npos);
    EXPECT_NE(csv_.find("\"\",\"14/05/2024\",\"D4\",\" \",\"5.00\""), std::string::npos);
    EXPECT_NE(csv_.find("\"\",\"\",\"Sub Totals:\",\"60.00\",\"5.00\",\"\",\"100.00\",\"\""), std::string::npos);
    // An allocation without deliveries: its row, a subtotal of its allocation, the empty row, the headings.
    EXPECT_NE(csv_.find("\"\",\"\",\"Sub Totals:\",\" \",\" \",\"\",\"40.00\",\"\"\r\n\r\n\"Run No\""), std::string::npos);
    EXPECT_NE(csv_.find("\"\",\"\",\"Grand Totals:\",\"60.00\",\"5.00\",\"\",\"140.00\",\"\""), std::string::npos);
    EXPECT_EQ(opened.Opened().size(), 1u);
}

// One order item allocated from two runs: each delivery is shown once, under the run the delivery docket
// printed it from (the earlier allocation first, until what was delivered covers it), and a return goes
// with the delivery before it.
TEST_P(AllocationReportTest, EachDeliveryIsShownOnceUnderTheRunItsDocketPrinted) {
    // Allocated in the order R2 then R1, so the page's order by run is not the docket's.
    ASSERT_NO_FATAL_FAILURE(AllocateRun("SO1", 1, "R2", 6, "08:00:00"));
    ASSERT_NO_FATAL_FAILURE(AllocateRun("SO1", 1, "R1", 6, "09:00:00"));
    ASSERT_NO_FATAL_FAILURE(Deliver("SO1", 1, "2024-05-11", "D1", 6, 0));
    ASSERT_NO_FATAL_FAILURE(Deliver("SO1", 1, "2024-05-12", "D2", 4, 0));
    ASSERT_NO_FATAL_FAILURE(Deliver("SO1", 1, "2024-05-13", "D3", 2, 0));
    ASSERT_NO_FATAL_FAILURE(Deliver("SO1", 1, "2024-05-14", "D4", 0, 1));
    ShellOpenRecorder opened;
    const std::string headings =
        "\"\",\"Delivered Date\",\"Docket No\",\"Qty Delivered\",\"Qty Returned\"\r\n";
    auto block = [&](const char* run, const std::string& lines, const char* subtotal) {
        return std::string("\"") + run +
               "\",\"LAYER\",\"FEED\",\"PELLET\",\"C1\",\"SO1\",\"6.00\",\"No\"\r\n" + headings + lines +
               "\"\",\"\",\"Sub Totals:\"," + subtotal + ",\"\",\"6.00\",\"\"\r\n";
    };
    const std::string r1 = block("R1",
                                 "\"\",\"12/05/2024\",\"D2\",\"4.00\",\" \"\r\n"
                                 "\"\",\"13/05/2024\",\"D3\",\"2.00\",\" \"\r\n"
                                 "\"\",\"14/05/2024\",\"D4\",\" \",\"1.00\"\r\n",
                                 "\"6.00\",\"1.00\"");
    const std::string r2 = block("R2", "\"\",\"11/05/2024\",\"D1\",\"6.00\",\" \"\r\n", "\"6.00\",\" \"");
    RunByName("FinishedProductStockAllocated", "finpsalloc", {TDialogScript{}});
    EXPECT_NE(csv_.find(r1), std::string::npos) << csv_;
    EXPECT_NE(csv_.find(r2), std::string::npos) << csv_;
    for (const char* docket : {"\"D1\"", "\"D2\"", "\"D3\"", "\"D4\""})
        EXPECT_EQ(CountOf(csv_, docket), 1) << docket << "\n" << csv_;
    EXPECT_NE(csv_.find("\"\",\"\",\"Grand Totals:\",\"12.00\",\"1.00\",\"\",\"12.00\",\"\""),
              std::string::npos);
    // One run chosen: its block alone, with the same deliveries.
    RunByName("FinishedProductStockAllocated", "finpsalloc", {TDialogScript{{{"RunNo", "R1"}}}});
    EXPECT_NE(csv_.find(r1), std::string::npos) << csv_;
    EXPECT_EQ(CountOf(csv_, "\"Sub Totals:\""), 1);
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
}

// Lines of one docket for the same order item are set against the allocations in the order the docket
// printed them, whatever their delivered dates: each begins where the lines printed before it left off.
TEST_P(AllocationReportTest, LinesOfOneDocketAreShownWhereTheDocketPrintedEach) {
    struct TAllocated {
        const char* Run;
        double Quantity;
    };
    struct TDelivered {
        const char* Date;
        const char* Docket;
        double Quantity;
    };
    const struct {
        const char* Name;
        std::vector<TAllocated> Allocations;
        std::vector<TDelivered> Deliveries; // in the order the docket lines were made
        std::vector<size_t> Shown;          // per allocation, the delivery shown under it
    } cases[] = {
        // Each line used to count the other as delivered before it: both went under R2.
        {"two runs", {{"R1", 3}, {"R2", 6}}, {{"2024-05-11", "D1", 3}, {"2024-05-11", "D1", 6}}, {0, 1}},
        // The docket's first line is dated after its second.
        {"dated out of turn",
         {{"R1", 3}, {"R2", 6}},
         {{"2024-05-12", "D1", 3}, {"2024-05-11", "D1", 6}},
         {0, 1}},
        // An earlier docket covers R1; the next docket's lines take R2 and then R3.
        {"after an earlier docket",
         {{"R1", 2}, {"R2", 3}, {"R3", 5}},
         {{"2024-05-11", "D1", 2}, {"2024-05-12", "D2", 3}, {"2024-05-12", "D2", 5}},
         {0, 1, 2}},
    };
    const std::string headings =
        "\"\",\"Delivered Date\",\"Docket No\",\"Qty Delivered\",\"Qty Returned\"\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExecAll({"DELETE FROM Delivery_Docket", "DELETE FROM Master_Order_Qty_Allocated"});
        const char* times[] = {"08:00:00", "09:00:00", "10:00:00"};
        for (size_t a = 0; a < c.Allocations.size(); ++a)
            ASSERT_NO_FATAL_FAILURE(
                AllocateRun("SO1", 1, c.Allocations[a].Run, c.Allocations[a].Quantity, times[a]));
        for (const TDelivered& d : c.Deliveries)
            ASSERT_NO_FATAL_FAILURE(Deliver("SO1", 1, d.Date, d.Docket, d.Quantity, 0));
        RunByName("FinishedProductStockAllocated", "finpsalloc", {TDialogScript{}});
        for (size_t a = 0; a < c.Allocations.size(); ++a) {
            const std::string allocated = report::FormatNumber(c.Allocations[a].Quantity, "2");
            std::string block = std::string("\"") + c.Allocations[a].Run +
                                "\",\"LAYER\",\"FEED\",\"PELLET\",\"C1\",\"SO1\",\"" + allocated +
                                "\",\"No\"\r\n";
            const TDelivered& d = c.Deliveries[c.Shown[a]];
            const std::string delivered = report::FormatNumber(d.Quantity, "2");
            block += headings + "\"\",\"" + IsoToDisplayDate(d.Date) + "\",\"" + d.Docket + "\",\"" +
                     delivered + "\",\" \"\r\n\"\",\"\",\"Sub Totals:\",\"" + delivered + "\",\" \",\"\",\"" +
                     allocated + "\",\"\"\r\n";
            EXPECT_NE(csv_.find(block), std::string::npos) << block << "\n" << csv_;
        }
    }
}

TEST_P(AllocationReportTest, ClosingTheProgressWindowEndsWithTheBlockInHandAndGrandTotals) {
    for (int i = 1; i <= 5; ++i)
        ASSERT_NO_FATAL_FAILURE(Allocate("DESPATCH", "SO1", i, 101, 25, 10 * i));
    ShellOpenRecorder opened;
    {
        ProgressWindowCloser closer;
        RunByName("FinishedProductStockAllocated", "finpsalloc", {TDialogScript{}});
    }
    EXPECT_EQ(CountOf(csv_, "\"Sub Totals:\""), 1);
    EXPECT_NE(csv_.find("\"\",\"\",\"Grand Totals:\",\" \",\" \",\"\",\"10.00\",\"\""), std::string::npos) << csv_;
    EXPECT_EQ(html_.substr(html_.size() - 28), "</table>\r\n</body>\r\n</html>\r\n");
    EXPECT_EQ(opened.Opened().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Db, AllocationReportTest, KorvelDatabases(), KorvelDatabaseName);

}  // namespace
