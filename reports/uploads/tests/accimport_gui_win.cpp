// The accounting software import on both databases, with the sample export files of the accounting
// package (a purchase-order file and a customer file, tests/samples): the suppliers, raw materials, price
// records, orders, receipts and customers they leave, the problem page of receipts without a test result,
// and the lines passed over with their reasons instead of rows of nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../accimport.h"
#include "demo_report_fixture.h"
#include "seam_recorders.h"
#include "upload_golden.h"

namespace {

const char* const Key = "AccountSoftwareImport";
const char* const Caption = "Upload Account Data";
const char* const Uploaded = "Account Data uploaded successfully";
const char* const Completed = "Account Data import wizard has completed";
const char* const Warning =
    "GRN Nos have not been found in NIR / Lab QC Results Report is now being prepared...";

std::string Sample(const char* name) {
    return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\uploads\\tests\\samples\\" + name;
}

TDialogScript Process(const char* file, bool orders, bool customers) {
    return TDialogScript{
        {{"InputFile", Sample(file)}, {"FACTPO", orders ? "1" : "0"}, {"FACTC", customers ? "1" : "0"}},
        "Process"};
}

class AccountImportTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ASSERT_NO_FATAL_FAILURE(AddDemoCompany());
        ASSERT_NO_FATAL_FAILURE(ExecAll({
            "INSERT INTO Location (Name, Is_Default, Archive, loc_no) VALUES ('MILL', 'Yes', 'No', '1'), "
            "('SILO 2', "
            "'No', 'No', '2')",
            "INSERT INTO Raw (Raw_Material_Name, Raw_Material_No, Archive) VALUES ('WHEAT', 501, 'No'), "
            "('BARLEY', "
            "502, 'No'), ('OATS', 503, 'No')",
            // Wheat has one quality specification; receipt 9002 has its NIR result.
            "INSERT INTO Raw_Mat_QC_Spec (Raw_Material_Name, Item_Name, Is_Constituent) VALUES ('WHEAT', "
            "'PROTEIN', "
            "'No')",
            "INSERT INTO NIR_Result (Record_Id, Sample_Id, Sample_Date, Raw_Material_Name, GRN_No) VALUES "
            "(1, 1, "
            "'2007-05-04', 'WHEAT', '9002')",
            // An oats price record without a price and with a purchase size of 0.
            "INSERT INTO Supplier_Raw_Material (Supplier_Name, Raw_Material_Name, Price_Date, Purchase_Size, "
            "Purchase_Price, Archive) VALUES ('GRAIN CO', 'OATS', '2007-05-08', 0, 0, 'No')",
        }));
    }
    // The boxes of a run as "caption: text".
    static std::vector<std::string> Texts(const ScriptedMessageBoxes& boxes) {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Shown())
            texts.push_back(box.Caption + ": " + box.Text);
        return texts;
    }
    std::vector<std::string> Orders() {
        return Lines(
            "SELECT Order_No, Order_Date, Raw_Material_Name, Supplier_Name, Price_Date, "
            "CAST(ROUND(Purchase_Size * 100) AS INTEGER), Price_Supplier_Name, CAST(ROUND(Qty_Ordered * 100) "
            "AS INTEGER), Units, CAST(ROUND(Cost * 100) AS INTEGER), Status, Archive FROM Raw_Material_Order "
            "ORDER BY Order_No, Raw_Material_Name");
    }
    std::vector<std::string> Receipts() {
        return Lines(
            "SELECT Received_Time, Raw_Material_Name, Location_Name, Received_Date, Reference_Number, "
            "Container_No, Supplier, CAST(ROUND(Qty_Received * 100) AS INTEGER), Supplier_Batch_Code, "
            "Receive_Number, Internal_Batch_Code, Package_Condition, Carrier_Name, Received_By, "
            "CAST(ROUND(Cost_Received * 100) AS INTEGER), Order_Date, Order_Raw_Material_Name FROM "
            "Raw_Material_Received ORDER BY Receive_Number");
    }
    std::vector<std::string> Prices() {
        return Lines(
            "SELECT Supplier_Name, Raw_Material_Name, Price_Date, CAST(ROUND(Purchase_Size * 100) AS "
            "INTEGER), CAST(ROUND(Purchase_Price * 100) AS INTEGER), Units, Ingred_Units, "
            "CAST(ROUND(Ingred_Price_Unit * 100) AS INTEGER), CAST(ROUND(Price_Per_Unit * 100) AS INTEGER), "
            "Archive FROM Supplier_Raw_Material ORDER BY Raw_Material_Name, Price_Date");
    }
};

const std::vector<std::string> ExpectedOrders = {
    "PO1001|2007-05-02|WHEAT|GRAIN CO|2007-05-03|100000|GRAIN CO|500000|kg|100000|Active|No",
    "PO1002|2007-05-05|BARLEY - 777|O'BRIEN FEEDS|2007-05-06|2500|O'BRIEN FEEDS|4000|25KG|1250|Active|No",
    "PO1005|2007-05-07|WHEAT|GRAIN CO|2007-05-03|100000|GRAIN CO|120000|kg|110|Active|No",
    "PO1007|2007-05-07|OATS|GRAIN CO|2007-05-08|0|GRAIN CO|500|KG|900|Active|No",
};
const std::vector<std::string> ExpectedReceipts = {
    "1|WHEAT|MILL|2007-05-03|PO1001|PO1001|GRAIN "
    "CO|200000|REL1|9001|9001|Ok|UNKNOWN|UNKNOWN|31000|2007-05-02|WHEAT",
    "2|WHEAT|MILL|2007-05-04|PO1001|PO1001|GRAIN "
    "CO|300000|REL2|9002|9002|Ok|UNKNOWN|UNKNOWN|60000|2007-05-02|WHEAT",
    "3|BARLEY - 777|SILO 2|2007-05-06|PO1002|PO1002|O'BRIEN "
    "FEEDS|4000|REL3|9003|9003|Ok|UNKNOWN|UNKNOWN|50000|2007-"
    "05-05|BARLEY - 777",
    "4|WHEAT|MILL|2007-05-03|PO1005|PO1005|GRAIN "
    "CO|120000|REL5|9007|9007|Ok|UNKNOWN|UNKNOWN|132000|2007-05-07|WHEAT",
    "5|OATS|MILL|2007-05-08|PO1007|PO1007|GRAIN "
    "CO|500|REL7|9009|9009|Ok|UNKNOWN|UNKNOWN|4500|2007-05-07|OATS",
};

// The purchase-order file, then the customer file, then the purchase-order file again: each in a wizard
// run of its own, as a clerk would start it for each.
TEST_P(AccountImportTest, PurchaseOrdersAndCustomersLandInTheirTables) {
    FixedClock clock(2026, 12, 14, 9, 30);
    {
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        TDialogScript first = Process("factpo.csv", true, false);
        first.Screenshot = "accimport-dialog.png";
        RunByName(Key, "wzAccImport", {first, TDialogScript{{}, "Cancel"}});
        EXPECT_EQ(
            Texts(boxes),
            (std::vector<std::string>{
                std::string("Warning Message: ") + Warning,
                std::string(Caption) + ": " + Uploaded +
                    "\n\n1 line of the file was not read for a value that is not a number where a number "
                    "belongs; each is listed on the log page.\n\n1 line of the file was passed over; each is "
                    "listed with the reason on the log page."}));
        EXPECT_EQ(opened.Opened(), std::vector<std::string>{InFolder("wzAccImport.htm")});
        ExpectLogPageAsGolden(folder_, "wzAccImport", GetParam());
    }
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_[0].Caption, "Accounting Software Interface Wizard");
    EXPECT_EQ(shown_[0].Status, "Version No : 3.12");

    EXPECT_EQ(
        Lines("SELECT Supplier_Name, Supplier_Code, Accounting_No FROM Supplier ORDER BY Supplier_Name"),
        (std::vector<std::string>{"GRAIN CO|ACC1|ACC1", "O'BRIEN FEEDS|ACC2|ACC2"}));
    // A new number under a name in use gets the number after the name; a line without a name makes none.
    EXPECT_EQ(
        Lines(
            "SELECT Raw_Material_Name, Raw_Material_No, No_Stock_Control, Units, Certified, Archive FROM Raw "
            "ORDER BY Raw_Material_No"),
        (std::vector<std::string>{"WHEAT|501|<NULL>|<NULL>|<NULL>|No", "BARLEY|502|<NULL>|<NULL>|<NULL>|No",
                                  "OATS|503|<NULL>|<NULL>|<NULL>|No", "BARLEY - 777|777|Yes|kg|No|No"}));
    EXPECT_EQ(
        Lines("SELECT Raw_Material_Name, Location_Name, Units, Archive FROM Raw_Material_Location ORDER BY "
              "Raw_Material_Name"),
        (std::vector<std::string>{"BARLEY - 777|SILO 2|Kg|No", "OATS|MILL|Kg|No", "WHEAT|MILL|Kg|No"}));
    // The stored figures follow the receipts, as the receipt form keeps them: each location holds what
    // it received, and a material's total is the sum over its locations.
    const std::vector<std::string> held = {"BARLEY - 777|40", "OATS|5", "WHEAT|6200"};
    EXPECT_EQ(Lines("SELECT Raw_Material_Name, CAST(ROUND(Qty_On_Hand) AS INTEGER) FROM Raw_Material_Location "
                    "ORDER BY Raw_Material_Name"),
              held);
    EXPECT_EQ(Lines("SELECT Raw_Material_Name, CAST(ROUND(Total_Qty) AS INTEGER) FROM Raw WHERE Total_Qty IS "
                    "NOT NULL ORDER BY Raw_Material_Name"),
              held);
    std::vector<std::string> units = Lines("SELECT Units FROM Units");
    std::sort(units.begin(), units.end());
    EXPECT_EQ(units, (std::vector<std::string>{"25KG", "KG", "TON", "kg"}));
    // Tons: the price record keeps the ton and its price per kilogram; the stored size of 0 gives no
    // price per unit.
    EXPECT_EQ(Prices(), (std::vector<std::string>{
                            "O'BRIEN FEEDS|BARLEY - 777|2007-05-06|2500|1250|25KG|KG|50|50|No",
                            "GRAIN CO|OATS|2007-05-08|0|900|<NULL>|<NULL>|0|0|No",
                            "GRAIN CO|WHEAT|2007-05-03|100000|20000|TON|KG|20|20|No",
                            "GRAIN CO|WHEAT|2007-05-04|100000|20000|TON|KG|20|20|No",
                        }));
    // The second line of PO1001 adds its quantity and cost; each line's order takes its own price date.
    EXPECT_EQ(Orders(), ExpectedOrders);
    EXPECT_EQ(Receipts(), ExpectedReceipts);
    EXPECT_EQ(One("SELECT COUNT(*) FROM Carrier WHERE Name='UNKNOWN' AND Carrier_Code='UNK'") +
                  One("SELECT COUNT(*) FROM Person WHERE Name='UNKNOWN'"),
              "11");
    // The page lists the wheat receipts without a result, and the lines passed over.
    EXPECT_EQ(CountOf(csv_, "No NIR / Lab QC Test Result Matched for this GRN No"), 2) << csv_;
    EXPECT_NE(csv_.find("\"9001\",\"WHEAT\""), std::string::npos) << csv_;
    EXPECT_NE(csv_.find("\"9007\",\"WHEAT\""), std::string::npos) << csv_;
    EXPECT_NE(csv_.find("\"Line 7\",\"inventory code 888 is a new raw material without a name"),
              std::string::npos)
        << csv_;
    EXPECT_NE(csv_.find("\"Line 9\",\"Quantity Ordered \"\"abc\"\" is not a number"), std::string::npos)
        << csv_;

    {
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        RunByName(Key, "wzAccImport", {Process("factcust.csv", false, true), TDialogScript{{}, "Cancel"}});
        EXPECT_EQ(Texts(boxes),
                  (std::vector<std::string>{std::string(Caption) + ": " + Completed +
                                            "\n\n2 lines of the file were passed over; each is listed "
                                            "with the reason on the log page."}));
        EXPECT_TRUE(opened.Opened().empty());
    }
    // The same customer twice in the file: inserted, then updated.  An empty and a short line make none.
    EXPECT_EQ(
        Lines("SELECT Cust_no, Name, Address, Phone, Account_No, Account_Name, Feed_Manager, Archive FROM "
              "Customer ORDER BY Cust_no"),
        (std::vector<std::string>{
            "C100|HILLSIDE FARM PTY|12 Ridge Rd  NSW 2800|02 6361 0009|C100|HILLSIDE FARM PTY|J Brown|No",
            "C101|O'CONNOR POULTRY|5 Mill Lane Westbury VIC 3400|03 5381 2222|C101|O'CONNOR POULTRY||No"}));
    EXPECT_NE(csv_.find("\"Line 4\",\"customer line without a customer number; not read\""),
              std::string::npos)
        << csv_;
    EXPECT_NE(csv_.find("\"Line 5\",\"customer line with fewer than 9 fields; not read\""), std::string::npos)
        << csv_;

    {
        // The purchase orders again: nothing new, nothing changed, no problem listed.
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        RunByName(Key, "wzAccImport", {Process("factpo.csv", true, false), TDialogScript{{}, "Cancel"}});
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_TRUE(boxes.Shown()[0].Text.starts_with(Completed)) << boxes.Shown()[0].Text;
        EXPECT_TRUE(opened.Opened().empty());
    }
    EXPECT_EQ(Orders(), ExpectedOrders);
    EXPECT_EQ(Receipts(), ExpectedReceipts);
    EXPECT_EQ(CountOf(csv_, "No NIR / Lab QC Test Result Matched"), 0) << csv_;
}

// One order of two raw materials (its lines 1 and 2): each material gets its own order line, with its
// own quantity, and each receipt is booked against it.  Run again, the file changes nothing.
TEST_P(AccountImportTest, AnOrderOfTwoMaterialsGetsALineForEach) {
    const std::vector<std::string> orders = {"PO3001|BARLEY|GRAIN CO|4000|300",
                                             "PO3001|WHEAT|GRAIN CO|10000|200"};
    const std::vector<std::string> receipts = {"9301|WHEAT|PO3001|WHEAT|10000",
                                               "9302|BARLEY|PO3001|BARLEY|4000"};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        RunByName(Key, "wzAccImport",
                  {Process("factpo-lines.csv", true, false), TDialogScript{{}, "Cancel"}});
        EXPECT_EQ(Lines("SELECT Order_No, Raw_Material_Name, Supplier_Name, CAST(ROUND(Qty_Ordered * 100) AS "
                        "INTEGER), CAST(ROUND(Cost * 100) AS INTEGER) FROM Raw_Material_Order ORDER BY "
                        "Order_No, Raw_Material_Name"),
                  orders);
        EXPECT_EQ(
            Lines("SELECT Receive_Number, Raw_Material_Name, Reference_Number, Order_Raw_Material_Name, "
                  "CAST(ROUND(Qty_Received * 100) AS INTEGER) FROM Raw_Material_Received ORDER BY "
                  "Receive_Number"),
            receipts);
    }
}

// Within one run of the wizard, a file after one that listed a problem and created order lines still
// warns and says the data was uploaded.
TEST_P(AccountImportTest, LaterFilesOfOneRunKeepTheWarningAndTheCount) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName(Key, "wzAccImport",
              {Process("factpo.csv", true, false), Process("factcust.csv", false, true),
               TDialogScript{{}, "Cancel"}});
    std::vector<std::string> texts = Texts(boxes);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[2], std::string("Warning Message: ") + Warning);
    EXPECT_TRUE(texts[3].starts_with(std::string(Caption) + ": " + Uploaded)) << texts[3];
    EXPECT_EQ(opened.Opened().size(), 2u);
    EXPECT_EQ(One("SELECT COUNT(*) FROM Customer"), "2");
}

// Without a default location the wizard asks for one; an empty name is refused.  Cancelled, no receipt
// is booked anywhere: each line without a location of its own is passed over.
TEST_P(AccountImportTest, TheDefaultLocationIsAskedForAndNeverGuessed) {
    ASSERT_NO_FATAL_FAILURE(ExecAll({"DELETE FROM Location"}));
    {
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        RunByName(
            Key, "wzAccImport",
            {Process("factpo.csv", true, false), TDialogScript{{}, "Cancel"}, TDialogScript{{}, "Cancel"}});
        EXPECT_EQ(One("SELECT COUNT(*) FROM Raw_Material_Received"), "0");
        EXPECT_EQ(One("SELECT COUNT(*) FROM Raw_Material_Order"), "0");
        EXPECT_EQ(One("SELECT COUNT(*) FROM Location"), "0");
        EXPECT_NE(csv_.find("stock point 1 is no location and there is no default location"),
                  std::string::npos)
            << csv_;
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_TRUE(boxes.LastText().starts_with(Completed)) << boxes.LastText();
    }
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName(Key, "wzAccImport",
              {Process("factpo.csv", true, false), TDialogScript{{{"Location", ""}}, "Process"},
               TDialogScript{{{"Location", "MAIN"}}, "Process"}, TDialogScript{{}, "Cancel"}});
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown()[0].Text, "You must enter a Location Name");
    EXPECT_EQ(Lines("SELECT Name, Is_Default, Archive FROM Location"),
              std::vector<std::string>{"MAIN|Yes|No"});
    EXPECT_EQ(Lines("SELECT DISTINCT Location_Name FROM Raw_Material_Received"),
              std::vector<std::string>{"MAIN"});
}

TEST_P(AccountImportTest, CleanAmountTakesOutDollarsAndCommas) {
    ScriptedMessageBoxes boxes;
    const char* const cases[][2] = {
        {"$1,234.50", "1234.50"}, {"1234", "1234"}, {"", ""}, {"$$1,,0", "10"}, {"O'Neil $5", "O'Neil 5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CleanAmount(nullptr, nullptr, c[0])), c[1]) << c[0];
    // The result is one buffer of 128 bytes: a longer amount is cut there.
    std::string longAmount(200, '7');
    EXPECT_EQ(std::string(CleanAmount(nullptr, nullptr, ("$" + longAmount).c_str())),
              longAmount.substr(0, 127));
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

INSTANTIATE_TEST_SUITE_P(Db, AccountImportTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
