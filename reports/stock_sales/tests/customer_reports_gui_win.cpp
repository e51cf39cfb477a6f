// The customer and sales reports on rows of the tests' own, on both databases.
#include <gtest/gtest.h>

#include <string>

#include "stock_fixture.h"

namespace {

// Runs the customer complaint and correspondence reports on rows the tests insert themselves, then
// reads the resulting HTML page and CSV text. A test first files customers and complaints with
// AddCustomer and AddComplaint, then answers the report's dialog through RunByName, which leaves
// the output in html_ and csv_ for the checks. The second run in a test replaces the first one's
// output, so the checks of a run stand before the next run. The same tests run once for each
// database of the suite.
class CustomerReportTest : public StockFixtureTest {
protected:
    // The values go between quotes in the statement as they are, so the caller doubles an
    // apostrophe: "O''NEIL" is stored as O'NEIL. The dialog and the expected output use the single
    // form.
    void AddCustomer(const char* number, const char* name, const char* category) {
        ASSERT_NO_FATAL_FAILURE(Insert(std::string("INSERT INTO Customer (Cust_no, Name, Customer_Category) VALUES ('") +
                                       number + "', '" + name + "', '" + category + "')"));
    }
    void AddComplaint(int number, const char* customer, const char* date) {
        char sql[500];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO Customer_Complaint (Complaint_No, Cust_no, Complaint_Date, Prod_Run_No, Recipe_No, "
                      "Family_Name, Complaint_Details) VALUES (%d, '%s', '%s', '7', 101, 'LAYER', 'Dusty bags')",
                      number, customer, date);
        ASSERT_NO_FATAL_FAILURE(Insert(sql));
    }
};

TEST_P(CustomerReportTest, QuotedCustomerAndCategorySelectExactlyTheirRowsAndNameTheCustomer) {
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Cust_Category (Customer_Category) VALUES ('FARM''S')"));
    ASSERT_NO_FATAL_FAILURE(AddCustomer("O''NEIL", "O''Neil & Sons", "FARM''S"));
    ASSERT_NO_FATAL_FAILURE(AddCustomer("ONEIL", "Oneil Feeds", "FARM''S"));
    ASSERT_NO_FATAL_FAILURE(AddComplaint(1, "O''NEIL", "2024-03-01"));
    ASSERT_NO_FATAL_FAILURE(AddComplaint(2, "ONEIL", "2024-03-02"));
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Customer_Complaint (Complaint_No, Cust_no, Complaint_Date) VALUES "
                                   "(3, 'O''NEIL', '2024-03-03')"));  // no pallet: it reads as 0
    ShellOpenRecorder opened;
    // The customer answer is the number and the name with a tab between them. Only DateFrom is
    // given, and complaint 3, dated two days later, is still listed because one date sets no
    // range.
    RunByName("Customer_ComplaintReport", "CUS_AINT",
              {TDialogScript{{{"Customer", "O'NEIL\tO'Neil & Sons"}, {"Cust_Category", "FARM'S"},
                              {"DateFrom", "2024-03-01"}}}});
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    // Complaints 1 and 3 are O'NEIL's. Complaint 2 belongs to ONEIL in the same category, so the
    // category alone would let it through and the count would be 3.
    EXPECT_EQ(CountOf(html_, "<tr bgcolor='#EEEEEE'>"), 2);
    EXPECT_NE(csv_.find("\"1\",\"O'NEIL\",\"01/03/2024\""), std::string::npos) << csv_;
    EXPECT_EQ(csv_.find("\"ONEIL\""), std::string::npos);
    // One date alone is no range; the chosen customer has its cell by name.
    EXPECT_NE(html_.find("<b> Date Range From : </b><br> All Dates"), std::string::npos);
    EXPECT_NE(html_.find("<b>Customer Category: </b><br>FARM&#39;S"), std::string::npos);
    EXPECT_NE(html_.find("<b>Customer:</b><br>O&#39;Neil &amp; Sons"), std::string::npos);

    RunByName("Customer_CorrespondenceReport", "CUS_ANCE", {TDialogScript{{{"Customer", "O'NEIL\tO'Neil & Sons"}}}});
    EXPECT_NE(html_.find("<b>Customer: </b><br>O&#39;NEIL"), std::string::npos);
    RunByName("Customer_CorrespondenceReport", "CUS_ANCE", {TDialogScript{}});
    EXPECT_NE(html_.find("<b>Customer: <br>All</b>"), std::string::npos);
    EXPECT_NE(html_.find("<b>Customer Category: <br>All</b>"), std::string::npos);
}

// A customer filed under its category in other letters than the category list's, and a complaint or a
// letter keyed with the customer's number in other letters, are still the chosen category's and customer's.
TEST_P(CustomerReportTest, TheChosenCategoryAndCustomerTakeTheirRowsInAnyLetterCase) {
    ASSERT_NO_FATAL_FAILURE(
        Insert("INSERT INTO Cust_Category (Customer_Category) VALUES ('DAIRY'), ('BEEF')"));
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C1", "Tarrow Farms", "Dairy"));
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C2", "Mill Road", "BEEF"));
    ASSERT_NO_FATAL_FAILURE(AddComplaint(1, "C1", "2024-03-01"));
    ASSERT_NO_FATAL_FAILURE(AddComplaint(2, "c1", "2024-03-02"));
    ASSERT_NO_FATAL_FAILURE(AddComplaint(3, "C2", "2024-03-03"));
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Customer_Correspondence (Cust_no, Con_Date, Subject) VALUES "
                                   "('c1', '2024-03-04', 'Prices'), ('C2', '2024-03-05', 'Prices')"));
    ShellOpenRecorder opened;
    const std::string ofC1 = "\"2\",\"c1\",\"02/03/2024\"";
    // The category list says DAIRY and the customer's row says Dairy, while complaint 2 is keyed
    // c1. Both comparisons must ignore case to reach two rows; C2's complaint stays out. The
    // printed row keeps c1 as it was keyed.
    RunByName("Customer_ComplaintReport", "CUS_AINT", {TDialogScript{{{"Cust_Category", "DAIRY"}}}});
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    EXPECT_EQ(CountOf(html_, "<tr bgcolor='#EEEEEE'>"), 2) << csv_;
    EXPECT_NE(csv_.find(ofC1), std::string::npos) << csv_;
    RunByName("Customer_ComplaintReport", "CUS_AINT",
              {TDialogScript{{{"Customer", "C1"}, {"Cust_Category", ""}}}});
    EXPECT_EQ(CountOf(html_, "<tr bgcolor='#EEEEEE'>"), 2) << csv_;
    EXPECT_NE(csv_.find(ofC1), std::string::npos) << csv_;
    RunByName("Customer_CorrespondenceReport", "CUS_ANCE", {TDialogScript{{{"Cust_Category", "DAIRY"}}}});
    EXPECT_EQ(CountOf(html_, "<tr bgcolor='#EEEEEE'>"), 1) << csv_;
    EXPECT_NE(csv_.find("\"c1\",\"04/03/2024\",\"Prices\""), std::string::npos) << csv_;
}

TEST_P(CustomerReportTest, SeventyThreeComplaintsBreakAfterRows37And73) {
    ASSERT_NO_FATAL_FAILURE(AddCustomer("C1", "Tarrow Farms", "FARM"));
    std::string values;
    for (int i = 1; i <= 73; ++i) {
        char row[80];
        // The dates run through 28 days a month so that each one is valid: 28 gives 2024-01-28, 29
        // gives 2024-02-01 and 73 gives 2024-03-17. The comma goes before every row but the first.
        std::snprintf(row, sizeof row, "%s(%d, 'C1', '2024-%02d-%02d')", i > 1 ? "," : "", i, 1 + (i - 1) / 28,
                      1 + (i - 1) % 28);
        values += row;
    }
    ASSERT_NO_FATAL_FAILURE(
        Insert("INSERT INTO Customer_Complaint (Complaint_No, Cust_no, Complaint_Date) VALUES " + values));
    ShellOpenRecorder opened;
    RunByName("Customer_ComplaintReport", "CUS_AINT", {TDialogScript{}});
    ASSERT_EQ(CountOf(html_, "page-break-after"), 2);
    // The text before the first break holds 37 rows, and the text before the last break holds all
    // 73, so the second page takes 36 and its break comes after the last row. The CSV repeats its
    // headings to match, three times for two breaks.
    EXPECT_EQ(CountOf(html_.substr(0, html_.find("page-break-after")), "<tr bgcolor='#EEEEEE'>"), 37);
    EXPECT_EQ(CountOf(html_.substr(0, html_.rfind("page-break-after")), "<tr bgcolor='#EEEEEE'>"), 73);
    EXPECT_EQ(CountOf(csv_, "\"Complaint No\",\"Customer No\""), 3);
}

INSTANTIATE_TEST_SUITE_P(Db, CustomerReportTest, KorvelDatabases(), KorvelDatabaseName);

}  // namespace
