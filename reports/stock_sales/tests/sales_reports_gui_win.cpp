// The sales reports on rows of the tests' own, on both databases: the cases the demo plant does not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stock_fixture.h"

namespace {

class SalesReportTest : public StockFixtureTest {
protected:
    void AddCustomer(const char* number, const char* name) {
        ASSERT_NO_FATAL_FAILURE(Insert(std::string("INSERT INTO Customer (Cust_no, Name) VALUES ('") + number + "', '" +
                                       name + "')"));
    }
    // A delivery line of customer C1 (or the given one).
    void Deliver(int seq, const char* date, double delivered, double returned, const char* customer = "C1",
                 const char* recipe = "101", int pallets = 0) {
        char sql[900];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO Delivery_Docket (Cust_No, Name, Order_No, Order_Date, Seq_Number, Inv_Seq, "
                      "Family_Name, Family_Type, Product_Size, Package_Size, Recipe_No, Delivered_Date, Invoice_No, "
                      "Qty_Delivered, Qty_Returned, Carrier_Name, Pallets_Out, Pallets_In, Return_Docket_No, Reason, "
                      "Return_Date) VALUES ('%s', 'x', 'SO1', '2024-05-01', %d, %d, 'LAYER', 'FEED', 'PELLET', 25, %s, "
                      "'%s', 'D%d', %.2f, %.2f, 'LINFOX', %d, 0, 'R%d', 'Torn bags', '2024-06-01')",
                      customer, seq, seq, recipe, date, seq, delivered, returned, pallets, seq);
        ASSERT_NO_FATAL_FAILURE(Insert(sql));
    }
};

TEST_P(SalesReportTest, RawSalesBreakAfterRows19And37AndGroupCustomersInAnyCase) {
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C1", "O''Brien Farms"));
    std::string values;
    for (int i = 1; i <= 37; ++i) {
        char row[160];
        std::snprintf(row, sizeof row, "%s('RO%03d', '%s', '2024-05-%02d', 'WHEAT', 'SILO 1', 'kg', 10, 10, 0, 'No')",
                      i > 1 ? "," : "", i, i <= 20 ? "C1" : (i <= 35 ? "Z9" : "z9"), 1 + i % 28);
        values += row;
    }
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Cust_Raw_Order_Item (Order_No, Cust_no, Order_Date, Raw_Material_Name, "
                                   "Location_Name, Qty_Units, Qty_Ordered, Total_Delivered, Total_Undelivered, "
                                   "Archive) VALUES " + values));
    ShellOpenRecorder opened;
    RunByName("CustRawOrderItemReport", "CUSTRAWO", {TDialogScript{}});
    ASSERT_EQ(CountOf(html_, "page-break-after"), 2);
    EXPECT_EQ(CountOf(html_.substr(0, html_.find("page-break-after")), "<tr bgcolor='#EEEEEE'>"), 19);
    EXPECT_EQ(CountOf(html_.substr(0, html_.rfind("page-break-after")), "<tr bgcolor='#EEEEEE'>"), 37);
    // "Z9" and "z9" are one customer: the one blank row stands between C1 and Z9.
    EXPECT_EQ(CountOf(html_, "<tr class='blank'>"), 1);
    EXPECT_NE(csv_.find("\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n\"RO021\""), std::string::npos);

    // One date alone: the warning, then the same dialog again; a customer narrows by its number and is named.
    RunByName("CustRawOrderItemReport", "CUSTRAWO",
              {TDialogScript{{{"DateTo", "2024-05-10"}}}, TDialogScript{{{"Customer", "C1"}, {"DateTo", ""}}}});
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].Text, "Only 1 field in the Date Range is selected. Please select both fields");
    EXPECT_EQ(shown_[0].Runs, 2);
    EXPECT_NE(html_.find("<b>Customer:</b><br>O&#39;Brien Farms"), std::string::npos);
    EXPECT_EQ(CountOf(html_, "<tr bgcolor='#EEEEEE'>"), 20);
}

// A customer's order lines keyed in other letters ("z9" beside "Z9") are that customer's, as the plant's
// own database compares them: they come together under one customer, also when another customer's number
// sorts between the two spellings by character code, and the chosen customer takes them all.
TEST_P(SalesReportTest, RawSalesKeepACustomersLinesInAnyLetterCaseTogether) {
    ASSERT_NO_FATAL_FAILURE(AddCustomer("Z9", "Zeehan Farms"));
    ASSERT_NO_FATAL_FAILURE(
        Insert("INSERT INTO Cust_Raw_Order_Item (Order_No, Cust_no, Order_Date, Raw_Material_Name, "
               "Qty_Ordered) VALUES ('RO1', 'Z9', '2024-05-01', 'WHEAT', 10), "
               "('RO2', 'a1', '2024-05-01', 'WHEAT', 20), ('RO3', 'z9', '2024-05-01', 'WHEAT', 30)"));
    ShellOpenRecorder opened;
    RunByName("CustRawOrderItemReport", "CUSTRAWO", {TDialogScript{}});
    EXPECT_EQ(CountOf(html_, "<tr class='blank'>"), 1) << csv_;
    EXPECT_NE(
        csv_.find("\"RO1\",\"Z9\",\"01/05/2024\",\"WHEAT\",\"\",\"10.00\",\"\",\" \",\" \",\"\",\"\"\r\n"
                  "\"RO3\",\"z9\""),
        std::string::npos)
        << csv_;
    RunByName("CustRawOrderItemReport", "CUSTRAWO", {TDialogScript{{{"Customer", "Z9"}}}});
    EXPECT_EQ(CountOf(html_, "<tr bgcolor='#EEEEEE'>"), 2) << csv_;
    EXPECT_EQ(csv_.find("\"a1\""), std::string::npos);
}

TEST_P(SalesReportTest, DeliveriesShowReturnsAndLookUpRunsOnlyForWholeLines) {
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C1", "Tarrow Farms"));
    ASSERT_NO_FATAL_FAILURE(Insert(
        "INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
        "Product_Size, Package_Size, Created_Date, Created_Time, Cust_No, Order_No, Order_Date, Product_Batch_Code) "
        "VALUES ('2024-04-01', '77', 101, 'LAYER', 'FEED', 'PELLET', 25, '2024-04-01', '08:00:00', 'C1', 'SO1', "
        "'2024-05-01', '240401-77')"));
    ASSERT_NO_FATAL_FAILURE(Deliver(1, "2024-05-03", 100, 2));
    ASSERT_NO_FATAL_FAILURE(Deliver(2, "2024-05-02", 50, 0, "C1", "NULL"));  // no product code: no lookup
    ShellOpenRecorder opened;
    RunByName("MasterDeliveries", "MPDELIVERY", {TDialogScript{{{"DateFrom", "2024-05-01"}}}});
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    EXPECT_NE(csv_.find("\"Tarrow Farms\",\"SO1\",\"77\",\"240401-77\",\"101\""), std::string::npos) << csv_;
    EXPECT_NE(csv_.find("\"Qty Returned\",\"Return Docket No\",\"Return Date\",\"Reason\"\r\n"
                        "\"2\",\"R1\",\"01/06/2024\",\"Torn bags\"\r\n"),
              std::string::npos);
    EXPECT_NE(csv_.find("\"Tarrow Farms\",\"SO1\",\"\",\"\",\"\",\"LAYER\""), std::string::npos);
    EXPECT_EQ(CountOf(csv_, "\"Qty Returned\",\"Return Docket No\""), 1);
    EXPECT_NE(csv_.find("\"Grand Total\",\"150.00\",\"\""), std::string::npos);
    EXPECT_NE(html_.find("<b>Date From:</b>&nbsp;01/05/2024<br><b>Date To:</b>&nbsp;All"), std::string::npos);
}

// Dockets, orders and runs keyed with the customer's number in other letters ("c1" beside the customer
// C1) are that customer's, as the plant's own database compares customer numbers: every sales report keeps
// them under the customer's name, the chosen customer takes them, and the run that made a line is found.
TEST_P(SalesReportTest, ACustomersRowsKeyedInOtherLettersAreItsOwnInEverySalesReport) {
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C1", "Tarrow Farms"));
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C2", "Mill Road"));
    ASSERT_NO_FATAL_FAILURE(Deliver(1, "2024-05-03", 100, 0, "C1"));
    ASSERT_NO_FATAL_FAILURE(Deliver(2, "2024-05-04", 50, 0, "c1"));
    ASSERT_NO_FATAL_FAILURE(Deliver(3, "2024-05-05", 7, 0, "C2"));
    const char* const key = "Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, "
                            "Package_Size, Created_Date, Created_Time";
    const char* const run =
        "'2024-04-01', '77', 101, 'LAYER', 'FEED', 'PELLET', 25, '2024-04-01', '08:00:00'";
    ASSERT_NO_FATAL_FAILURE(Insert(std::string("INSERT INTO Master_Product_Production (") + key +
                                   ", Cust_No, Order_No, Order_Date, Product_Batch_Code) VALUES (" + run +
                                   ", 'c1', 'SO1', '2024-05-01', '240401-77')"));
    ASSERT_NO_FATAL_FAILURE(Insert(std::string("INSERT INTO Production_Expenses (") + key +
                                   ", Expense_Description, Expense_Cost) VALUES (" + run +
                                   ", 'Labour', 40)"));
    ASSERT_NO_FATAL_FAILURE(
        Insert("INSERT INTO Master_Order_Items (Cust_No, Order_No, Order_Date, Seq_Number, "
               "Package_Size, Recipe_No, Family_Name, Family_Type, Product_Size, Order_Price) "
               "VALUES ('c1', 'SO1', '2024-05-01', 1, 25, 101, 'LAYER', 'FEED', 'PELLET', 10)"));
    ShellOpenRecorder opened;

    RunByName("MasterDeliveries", "MPDELIVERY", {TDialogScript{}});
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    EXPECT_EQ(CountOf(csv_, "\"Tarrow Farms\",\"SO1\",\"77\",\"240401-77\",\"101\""), 2) << csv_;
    EXPECT_NE(csv_.find("\"Grand Total\",\"157.00\",\"\""), std::string::npos);
    RunByName("MasterDeliveries", "MPDELIVERY", {TDialogScript{{{"Customer", "C1"}}}});
    EXPECT_NE(csv_.find("\"Grand Total\",\"150.00\",\"\""), std::string::npos) << csv_;

    RunByName("MasterSalesByDocketNo", "MPSALESDOC", {TDialogScript{}});
    EXPECT_EQ(CountOf(csv_, "\"Tarrow Farms\""), 2) << csv_;
    EXPECT_NE(csv_.find("\"157\",\" \",\"157\""), std::string::npos) << csv_;
    RunByName("MasterSalesByDocketNo", "MPSALESDOC", {TDialogScript{{{"Customer", "C1"}}}});
    EXPECT_NE(csv_.find("\"150\",\" \",\"150\""), std::string::npos) << csv_;

    RunByName("MasterProductType", "MPPRODTYPE", {TDialogScript{{{"Customer", "C1"}}}});
    EXPECT_EQ(csv_.substr(csv_.rfind("\"Total")), "\"Total Net Sales\",\"\",\"\",\"\",\"\",\"150\"\r\n")
        << csv_;

    RunByName("MasterSalesByCustomer", "MPSALESCST", {TDialogScript{}});
    EXPECT_NE(csv_.find("\"Tarrow Farms\",\"C1\",\"150\",\" \",\"150\",\"10.00\",\"40.00\",\"(30.00)\"\r\n"),
              std::string::npos)
        << csv_;
    EXPECT_NE(csv_.find("\"Grand Totals\",\"157\",\" \",\"157\",\"10.00\",\"40.00\",\"(30.00)\"\r\n"),
              std::string::npos);
}

// A delivery line finds the run that made it when the run's product family, type or size or its order
// number was keyed in other letters than the line's, as the plant's own database compared them.
TEST_P(SalesReportTest, ADeliveryLineFindsItsRunKeyedInOtherLetters) {
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C1", "Tarrow Farms"));
    ASSERT_NO_FATAL_FAILURE(Deliver(1, "2024-05-03", 100, 0));
    const struct {
        const char* Column;
        const char* Keyed;
    } cases[] = {
        {"Family_Name", "Layer"}, {"Family_Type", "feed"}, {"Product_Size", "Pellet"}, {"Order_No", "so1"}};
    ShellOpenRecorder opened;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Column);
        ASSERT_NO_FATAL_FAILURE(Insert("DELETE FROM Master_Product_Production"));
        ASSERT_NO_FATAL_FAILURE(Insert(
            "INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
            "Family_Type, Product_Size, Package_Size, Created_Date, Created_Time, Cust_No, Order_No, "
            "Order_Date, Product_Batch_Code) VALUES ('2024-04-01', '77', 101, 'LAYER', 'FEED', 'PELLET', "
            "25, '2024-04-01', '08:00:00', 'C1', 'SO1', '2024-05-01', '240401-77')"));
        ASSERT_NO_FATAL_FAILURE(
            Insert(std::string("UPDATE Master_Product_Production SET ") + c.Column + " = '" + c.Keyed + "'"));
        RunByName("MasterDeliveries", "MPDELIVERY", {TDialogScript{}});
        EXPECT_NE(csv_.find("\"Tarrow Farms\",\"SO1\",\"77\",\"240401-77\",\"101\""), std::string::npos)
            << csv_;
    }
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
}

TEST_P(SalesReportTest, SummarisedPalletsOwingSkipCustomersWithoutPallets) {
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C1", "Tarrow Farms"));
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C2", "Mill Road"));
    ASSERT_NO_FATAL_FAILURE(Deliver(1, "2024-05-03", 100, 0, "C1", "101", 3));
    ASSERT_NO_FATAL_FAILURE(Deliver(2, "2024-05-04", 100, 0, "C2", "101", 0));
    ASSERT_NO_FATAL_FAILURE(Insert("UPDATE Delivery_Docket SET Pallets_In = 5 WHERE Seq_Number = 1"));
    ShellOpenRecorder opened;
    RunByName("MasterPallets", "MPPALLETS", {TDialogScript{{{"Summarised", "1"}}}});
    EXPECT_NE(csv_.find("\"C1\",\"Tarrow Farms\",\"5\",\"3\",\"(2)\"\r\n"), std::string::npos) << csv_;
    EXPECT_EQ(csv_.find("\"C2\""), std::string::npos);
    EXPECT_NE(csv_.find("\"Total Owing\",\"\",\"\",\"\",\"(2)\"\r\n"), std::string::npos);
    EXPECT_NE(html_.find("<td colspan='4' align='right'><b>Total Owing</b>"), std::string::npos);
    EXPECT_NE(csv_.find("\"Pallet Summary for All Dates\"\r\n\"Carrier\",\"Balance\"\r\n\"LINFOX\",\"(2)\"\r\n"),
              std::string::npos);
}

TEST_P(SalesReportTest, SummarisedPalletsOwingSumsPastWhatALineHolds) {
    // Each line fits a small integer; a busy customer's and carrier's sums over the years do not.
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C1", "Tarrow Farms"));
    ASSERT_NO_FATAL_FAILURE(Deliver(1, "2024-05-03", 100, 0, "C1", "101", 20000));
    ASSERT_NO_FATAL_FAILURE(Deliver(2, "2024-05-04", 100, 0, "C1", "101", 13000));
    ASSERT_NO_FATAL_FAILURE(Insert("UPDATE Delivery_Docket SET Pallets_In = 16250"));
    ShellOpenRecorder opened;
    RunByName("MasterPallets", "MPPALLETS", {TDialogScript{{{"Summarised", "1"}}}});
    EXPECT_NE(csv_.find("\"C1\",\"Tarrow Farms\",\"32,500\",\"33,000\",\"500\"\r\n"), std::string::npos)
        << csv_;
    EXPECT_NE(csv_.find("\"Total Owing\",\"\",\"\",\"\",\"500\"\r\n"), std::string::npos);
    EXPECT_NE(csv_.find("\"LINFOX\",\"500\"\r\n"), std::string::npos);
}

// Each customer is shown the balance its dockets print and its row keeps: its delivery lines keyed with
// its number in any letter case and its pallets adjusted by hand count, in its rows, its total and (the
// lines) its carrier's.  C1 took 5 and 3 (the 3 keyed "c1", 1 of them returned) and had 1 taken off by
// hand: 6.  C2's only pallets are 4 adjusted under "c2".  The adjustments carry no date: a period shows
// the lines delivered in it alone.
TEST_P(SalesReportTest, PalletsOwingShowsTheBalanceTheDocketsStore) {
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C1", "Tarrow Farms"));
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C2", "Mill Road"));
    ASSERT_NO_FATAL_FAILURE(Deliver(1, "2024-05-03", 100, 0, "C1", "101", 5));
    ASSERT_NO_FATAL_FAILURE(Deliver(2, "2024-05-04", 100, 0, "c1", "101", 3));
    ASSERT_NO_FATAL_FAILURE(Deliver(3, "2024-06-04", 100, 0, "C2", "101", 0));
    ASSERT_NO_FATAL_FAILURE(Insert("UPDATE Delivery_Docket SET Pallets_In = 1 WHERE Seq_Number = 2"));
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Pallets_Adjustment (Cust_No, Adjust_Qty) VALUES ('C1', -1)"));
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Pallets_Adjustment (Cust_No, Adjust_Qty) VALUES ('c2', 4)"));
    ShellOpenRecorder opened;
    const struct {
        const char* Name;
        TDialogScript Answers;
        std::vector<std::string> Rows;  // the customer rows and the total, in order
        const char* Carrier;            // the carrier table's LINFOX row
    } cases[] = {
        {"summarised",
         TDialogScript{{{"Summarised", "1"}}},
         {"\"C1\",\"Tarrow Farms\",\"1\",\"8\",\"6\"", "\"C2\",\"Mill Road\",\" \",\" \",\"4\"",
          "\"Total Owing\",\"\",\"\",\"\",\"10\""},
         "\"LINFOX\",\"7\""},
        {"line by line",
         TDialogScript{},
         {"\"C1\",\"Tarrow Farms\",\"03/05/2024\",\"LINFOX\",\" \",\"5\",\"5\"",
          "\"C1\",\"Tarrow Farms\",\"04/05/2024\",\"LINFOX\",\"1\",\"3\",\"2\"",
          "\"C1\",\"Tarrow Farms\",\"\",\"Adjustment\",\" \",\" \",\"(1)\"",
          "\"C2\",\"Mill Road\",\"\",\"Adjustment\",\" \",\" \",\"4\"",
          "\"Total Owing\",\"\",\"\",\"\",\"\",\"\",\"10\""},
         "\"LINFOX\",\"7\""},
        {"one customer",
         TDialogScript{{{"Customer", "C1"}}},
         {"\"C1\",\"Tarrow Farms\",\"03/05/2024\"", "\"C1\",\"Tarrow Farms\",\"04/05/2024\"",
          "\"C1\",\"Tarrow Farms\",\"\",\"Adjustment\"", "\"Total Owing\",\"\",\"\",\"\",\"\",\"\",\"6\""},
         "\"LINFOX\",\"7\""},
        {"a period, summarised",
         TDialogScript{{{"Summarised", "1"}, {"DateFrom", "2024-05-04"}, {"DateTo", "2024-06-30"}}},
         {"\"C1\",\"Tarrow Farms\",\"1\",\"3\",\"2\"", "\"Total Owing\",\"\",\"\",\"\",\"2\""},
         "\"LINFOX\",\"2\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        RunByName("MasterPallets", "MPPALLETS", {c.Answers});
        EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
        // The lines between the table's heading and the end of its total line, each begun as the case says.
        const size_t heading = csv_.find("\"Balance\"\r\n");
        const size_t total = csv_.find("\r\n", csv_.find("\"Total Owing\""));
        ASSERT_NE(heading, std::string::npos) << csv_;
        ASSERT_NE(total, std::string::npos) << csv_;
        std::vector<std::string> shown;
        for (size_t at = heading + 11; at < total; at = csv_.find("\r\n", at) + 2)
            shown.push_back(csv_.substr(at, csv_.find("\r\n", at) - at));
        std::vector<std::string> begun;
        for (size_t i = 0; i < shown.size(); ++i)
            begun.push_back(i < c.Rows.size() ? shown[i].substr(0, c.Rows[i].size()) : shown[i]);
        EXPECT_EQ(begun, c.Rows) << csv_;
        EXPECT_NE(csv_.find(std::string(c.Carrier) + "\r\n"), std::string::npos) << csv_;
    }
}

TEST_P(SalesReportTest, SalesByCustomerCountsCustomersWithoutRowsInTheTotalsAndTheBreaks) {
    std::string customers;
    for (int i = 1; i <= 40; ++i) {
        char row[80];
        std::snprintf(row, sizeof row, "%s('C%02d', 'Farm %02d')", i > 1 ? "," : "", i, i);
        customers += row;
    }
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Customer (Cust_no, Name) VALUES " + customers));
    ASSERT_NO_FATAL_FAILURE(Deliver(1, "2024-05-03", 100, 100, "C01"));  // net 0 still has a row
    ASSERT_NO_FATAL_FAILURE(Deliver(2, "2024-05-03", 30, 0, "C39"));
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Master_Order_Items (Cust_No, Order_No, Order_Date, Seq_Number, "
                                   "Package_Size, Recipe_No, Family_Name, Family_Type, Product_Size, Order_Price) "
                                   "VALUES ('C05', 'SO9', '2024-05-01', 1, 25, 101, 'LAYER', 'FEED', 'PELLET', 250.5)"));
    ShellOpenRecorder opened;
    RunByName("MasterSalesByCustomer", "MPSALESCST", {TDialogScript{}});
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    EXPECT_EQ(CountOf(html_, "<tr bgcolor='#EEEEEE'>"), 2);
    // Money carries its cents; a zero is a blank like the other figures.
    EXPECT_NE(csv_.find("\"Farm 01\",\"C01\",\"100\",\"100\",\" \",\" \",\" \",\" \""), std::string::npos)
        << csv_;
    // C05 has no row but its order value is in the totals.
    EXPECT_NE(csv_.find("\"Grand Totals\",\"130\",\"100\",\"30\",\"250.50\",\" \",\"250.50\"\r\n"),
              std::string::npos)
        << csv_;
    ASSERT_EQ(CountOf(html_, "page-break-after"), 1);
    EXPECT_EQ(html_.find("C39"), html_.find("C39", html_.find("page-break-after")));
}

// A run packed in two package sizes has a production row for each, and each row its own expenses: every
// expense is the customer's cost once, however many rows its run has.
TEST_P(SalesReportTest, SalesByCustomerCostsEachExpenseOfARunOnce) {
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C1", "Tarrow Farms"));
    ASSERT_NO_FATAL_FAILURE(Deliver(1, "2024-05-03", 100, 0));
    const char* const key =
        "Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, "
        "Created_Date, Created_Time";
    for (int package : {25, 1000}) {
        const std::string values = "'2024-04-01', '7', 101, 'LAYER', 'FEED', 'PELLET', " +
                                   std::to_string(package) + ", '2024-03-01', '08:00:00'";
        ASSERT_NO_FATAL_FAILURE(Insert(std::string("INSERT INTO Master_Product_Production (") + key +
                                       ", Cust_No) VALUES (" + values + ", 'C1')"));
        ASSERT_NO_FATAL_FAILURE(Insert(std::string("INSERT INTO Production_Expenses (") + key +
                                       ", Expense_Description, Expense_Cost) VALUES (" + values +
                                       ", 'Labour', " + (package == 25 ? "100" : "50") + ")"));
    }
    ASSERT_NO_FATAL_FAILURE(
        Insert(std::string("INSERT INTO Raw_Material_Expenses (") + key +
               ", Raw_Material_Name, Internal_Batch_Code, Cost) VALUES ('2024-04-01', '7', 101, "
               "'LAYER', 'FEED', 'PELLET', 25, '2024-03-01', '08:00:00', 'WHEAT', 'B1', 30)"));
    ShellOpenRecorder opened;
    for (const TDialogScript& answers :
         {TDialogScript{}, TDialogScript{{{"DateFrom", "2024-04-01"}, {"DateTo", "2024-05-31"}}}}) {
        RunByName("MasterSalesByCustomer", "MPSALESCST", {answers});
        EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
        // 100 and 50 of production expenses and 30 of raw material.
        EXPECT_NE(
            csv_.find("\"Tarrow Farms\",\"C1\",\"100\",\" \",\"100\",\" \",\"180.00\",\"(180.00)\"\r\n"),
            std::string::npos)
            << csv_;
        EXPECT_NE(csv_.find("\"Grand Totals\",\"100\",\" \",\"100\",\" \",\"180.00\",\"(180.00)\"\r\n"),
                  std::string::npos);
    }
}

TEST_P(SalesReportTest, TotalsRowsAreWholeRows) {
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C1", "Tarrow Farms"));
    ASSERT_NO_FATAL_FAILURE(Deliver(1, "2024-05-03", 10, 25));
    ShellOpenRecorder opened;
    RunByName("MasterProductType", "MPPRODTYPE", {TDialogScript{}});
    EXPECT_NE(csv_.find("\"Tarrow Farms\",\"LAYER\",\"FEED\",\"PELLET\",\"25\",\"(15)\"\r\n"), std::string::npos)
        << csv_;
    EXPECT_EQ(csv_.substr(csv_.rfind("\"Total")), "\"Total Net Sales\",\"\",\"\",\"\",\"\",\"(15)\"\r\n");
    EXPECT_NE(html_.find("<b>(15)</b></td></tr>\r\n</table>"), std::string::npos);
    RunByName("MasterSalesByDocketNo", "MPSALESDOC", {TDialogScript{{{"SaleSummaryOnly", "1"}}}});
    EXPECT_NE(csv_.find("\"PELLET\",\"25\",\"03/05/2024\",\"10\",\"25\"\r\n"), std::string::npos) << csv_;
    EXPECT_NE(html_.find("<tr>\r\n<td align='right'>10</td>"), std::string::npos);
    EXPECT_NE(csv_.find("\"Total Delivered\",\"Total Returned\",\"Total Sold\"\r\n\"10\",\"25\",\"(15)\"\r\n"),
              std::string::npos);
}

TEST_P(SalesReportTest, ReworkWasteWarnsOfOneDateAndLogsAFailedQuery) {
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Master_Product_Return (Recipe_No, Family_Name, Family_Type, "
                                   "Product_Size, Package_Size, Prod_Run_No, Transfer_Date, Next_Seq_Num, "
                                   "Qty_Transfered, Transfered_to) VALUES (101, 'O''BRIEN MASH', 'FEED', 'PELLET', 25, "
                                   "'7', '2024-05-02', 1, 12.5, 'Waste')"));
    ShellOpenRecorder opened;
    RunByName("FinishedProductRWTReport", "FINPRWT",
              {TDialogScript{{{"DateTo", "2024-05-10"}}},
               TDialogScript{{{"FamilyName", "O'BRIEN MASH"}, {"DateFrom", "2024-05-01"}}}});
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].Text, "Please select both dates in the date range.");
    EXPECT_NE(csv_.find("\"02/05/2024\",\"7\",\"O'BRIEN MASH\",\"FEED\",\"25\",\"PELLET\",\"12.50\",\"Waste\""),
              std::string::npos)
        << csv_;
    EXPECT_NE(html_.find("<b>Family Name:</b><br> O&#39;BRIEN MASH"), std::string::npos);
    EXPECT_NE(html_.find("01/05/2024<b> To : </b>10/05/2024"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(Insert("DROP TABLE Master_Product_Return"));
    RunByName("FinishedProductRWTReport", "FINPRWT", {TDialogScript{}});
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.Shown()[1].Caption, "SQL Error");
    EXPECT_NE(ReadFileBytes(InFolder("ERRORLOG.log")).find("from Master_Product_Return"), std::string::npos);
}

// A transfer keyed in other letters than the list spells its destination or family ("WASTE", "layer") is
// one of the transfers chosen, as the plant's own database compared them, and counts in the grand total.
TEST_P(SalesReportTest, ReworkWasteTakesTheChosenDestinationAndFamilyInAnyLetterCase) {
    const char* const rows[][4] = {{"1", "LAYER", "Waste", "10"},
                                   {"2", "layer", "WASTE", "5"},
                                   {"3", "Layer", "waste", "2"},
                                   {"4", "LAYER", "Remill", "7"},
                                   {"5", "BROILER", "Waste", "3"}};
    for (const auto& row : rows)
        ASSERT_NO_FATAL_FAILURE(
            Insert(std::string("INSERT INTO Master_Product_Return (Recipe_No, Family_Name, "
                               "Family_Type, Product_Size, Package_Size, Prod_Run_No, "
                               "Transfer_Date, Next_Seq_Num, Qty_Transfered, Transfered_to) "
                               "VALUES (101, '") +
                   row[1] + "', 'FEED', 'PELLET', 25, '7', '2024-05-02', " + row[0] + ", " + row[3] + ", '" +
                   row[2] + "')"));
    ShellOpenRecorder opened;
    RunByName("FinishedProductRWTReport", "FINPRWT",
              {TDialogScript{{{"FamilyName", "LAYER"}, {"TranTo", "Waste"}}}});
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    EXPECT_EQ(CountOf(csv_, "\"PELLET\",\""), 3) << csv_;
    EXPECT_EQ(csv_.find("Remill"), std::string::npos);
    EXPECT_NE(csv_.find("\"Grand Totals\",\"\",\"\",\"\",\"\",\"\",\"17.00\",\"\""), std::string::npos)
        << csv_;
}

// A chosen product and size take the lines keyed in other letters ("Layer", "Pellet"), as the plant's own
// database compares them and as the grouped choice does: the total net sales is the same either way.
TEST_P(SalesReportTest, SalesByProductTakesTheChosenProductAndSizeInAnyLetterCase) {
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C1", "Tarrow Farms"));
    ASSERT_NO_FATAL_FAILURE(Deliver(1, "2024-05-03", 10, 0));
    ASSERT_NO_FATAL_FAILURE(Deliver(2, "2024-05-03", 5, 0));
    ASSERT_NO_FATAL_FAILURE(Deliver(3, "2024-05-03", 2, 0));
    ASSERT_NO_FATAL_FAILURE(Deliver(4, "2024-05-03", 7, 0));
    ASSERT_NO_FATAL_FAILURE(
        ExecAll({"UPDATE Delivery_Docket SET Family_Name = 'Layer' WHERE Seq_Number = 2",
                 "UPDATE Delivery_Docket SET Product_Size = 'Pellet' WHERE Seq_Number = 3",
                 "UPDATE Delivery_Docket SET Family_Name = 'LAYERS' WHERE Seq_Number = 4"}));
    ShellOpenRecorder opened;
    for (const char* grouped : {"", "1"}) {
        RunByName("MasterProductType", "MPPRODTYPE",
                  {TDialogScript{{{"Product", "LAYER"}, {"GroupByProduct", grouped}, {"Size", "PELLET"}}}});
        EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
        // Grouped by name, LAYERS is one of them too.
        EXPECT_EQ(csv_.substr(csv_.rfind("\"Total")),
                  std::string("\"Total Net Sales\",\"\",\"\",\"\",\"\",\"") + (*grouped ? "24" : "17") +
                      "\"\r\n")
            << csv_;
    }
}

// A carrier table the database could not give is told: left empty without a word it would read as no
// carrier holding pallets, beside customers' rows that show them.
TEST_P(SalesReportTest, PalletsOwingTellsOfACarrierTableItCouldNotRead) {
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C1", "Tarrow Farms"));
    ASSERT_NO_FATAL_FAILURE(Deliver(1, "2024-05-03", 100, 0, "C1", "101", 3));
    // An older docket table without the carrier's column: the summarised customer rows do not need it.
    ASSERT_NO_FATAL_FAILURE(Insert("ALTER TABLE Delivery_Docket RENAME COLUMN Carrier_Name TO Carrier"));
    ShellOpenRecorder opened;
    RunByName("MasterPallets", "MPPALLETS", {TDialogScript{{{"Summarised", "1"}}}});
    EXPECT_NE(csv_.find("\"C1\",\"Tarrow Farms\",\" \",\"3\",\"3\"\r\n"), std::string::npos) << csv_;
    EXPECT_NE(csv_.find("\"Total Owing\",\"\",\"\",\"\",\"3\"\r\n"), std::string::npos);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].Caption, "SQL Error");
    EXPECT_NE(ReadFileBytes(InFolder("ERRORLOG.log")).find("group by dd.carrier_name"), std::string::npos);
    EXPECT_EQ(opened.Opened().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Db, SalesReportTest, KorvelDatabases(), KorvelDatabaseName);

}  // namespace
