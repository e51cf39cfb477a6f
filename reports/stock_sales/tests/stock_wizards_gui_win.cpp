// The stock wizards end to end on both databases, run by name with scripted dialogs and boxes and
// checked by the rows they change: putting a production run to stock, the finished product stock take
// with its variance page, and the stock location list.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "chromium.h"
#include "dispatch.h"
#include "sqlfault.h"
#include "stock_fixture.h"

namespace {

bool HasPrefix(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The statements as the wizard sent them, with each run of sequence-number statements (the atomic
// sequence helper's, which differ between the databases) as one "seqnum".
std::vector<std::string> Steps(const std::vector<std::string>& sent) {
    std::vector<std::string> steps;
    for (const std::string& text : sent) {
        std::string lower = text;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (lower.find("seqnum") != std::string::npos) {
            if (steps.empty() || steps.back() != "seqnum")
                steps.push_back("seqnum");
        } else {
            steps.push_back(text);
        }
    }
    return steps;
}

// ---------------------------------------------------------------------------------------------------
// Update stock control

class UpdateStockControlTest : public StockFixtureTest {
protected:
    void Prepare() override {
        StockFixtureTest::Prepare();
        ASSERT_NO_FATAL_FAILURE(Plant());
    }
    // A run of 800 kg packed on four pallets of every judgement, planned at 800, with 15 kg waste and
    // 120 kg to be reblended into wheat in silo 1; no default warehouse, but a default location.
    void Plant() {
        ExecAll({
            "INSERT INTO location (Name, Is_Default, Archive) VALUES ('SILO YARD', 'Yes', 'No')",
            "INSERT INTO Raw (Raw_Material_No, Raw_Material_Name, Total_Qty) VALUES (1, 'WHEAT', 1000)",
            "INSERT INTO Raw_Material_Location (Raw_Material_Name, Location_Name, Qty_On_Hand) VALUES "
            "('WHEAT', "
            "'SILO 1', 400)",
            "INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
            "Family_Type, "
            "Product_Size, Package_Size, Created_Date, Created_Time, Stock_Status, QC_Status) VALUES "
            "('2026-12-10', "
            "'R77', 12, 'LAYER MASH', 'MASH', '3MM', 25, '2026-12-10', '07:00:00', 'Not Transferred', "
            "'Completed')",
        });
        const char* pallets[][3] = {
            {"1", "500", "PASSED"}, {"2", "100", "FROC"}, {"3", "80", "FAILED"}, {"4", "120", "REBLEND"}};
        for (const auto& pallet : pallets) {
            std::string sql =
                std::string(
                    "INSERT INTO Master_Product_Packing (Prod_Run_No, Prod_Date, Pallet_No, Recipe_No, "
                    "Family_Name, Family_Type, Product_Size, Package_Size, Quality_Status, "
                    "Pallet_Weight) VALUES ('R77', '2026-12-10', ") +
                pallet[0] + ", 12, 'LAYER MASH', 'MASH', '3MM', 25, '" + pallet[2] + "', " + pallet[1] + ")";
            ASSERT_NO_FATAL_FAILURE(Insert(sql));
        }
    }
    // The production record as its form writes it; `changes` replace or add fields.
    void WriteRecord(const std::map<std::string, std::string>& changes = {}) {
        std::map<std::string, std::string> fields = {
            {"Prod_Date", "2026-12-10"},
            {"Prod_Run_No", "R77"},
            {"Recipe_No", "12"},
            {"Family_Name", "LAYER MASH"},
            {"Family_Type", "MASH"},
            {"Product_Size", "3MM"},
            {"Package_Size", "25"},
            {"Stock_Status", "Not Transferred"},
            {"QC_Status", "Completed"},
            {"Qty_Units", "kg"},
            {"Product_Batch_Code", "B77"},
            {"Qty_to_Produced", "800.00"},
            {"Actual_Produced", "800.00"},
            {"Start_Time", "06:30:00"},
            {"Qty_Waste", "15.00"},
            {"Qty_Rework", "100.00"},
            {"Raw_Material_Name", "WHEAT"},
            {"Location_Name", "SILO 1"},
            {"Qty_FROC", ""},
            {"Qty_Remill", ""},
        };
        for (const auto& [name, value] : changes)
            fields[name] = value;
        std::vector<std::string> lines;
        for (const auto& [name, value] : fields)
            lines.push_back(name + "=" + value);
        WriteFieldValues("Master_Product_Production", lines);
    }
    void RunWizard(std::vector<TDialogScript> answers = {TDialogScript{}}) {
        RunByName("UpdateStockControlWizard", "wzProdStock", std::move(answers));
    }
    // Every row the wizard may write, one text per table.
    std::vector<std::string> Snapshot() {
        std::vector<std::string> tables;
        for (const char* sql :
             {"SELECT Name, is_default FROM Warehouse ORDER BY Name",
              "SELECT Prod_Run_No, Prod_Date, Package_Size, Time_Produced, Qty_Produced, Qty_FROC, "
              "Qty_Remill, Qty_Waste, "
              "Qty_On_Hold, Qty_Units, Product_Batch_Code FROM Master_Product_Runs ORDER BY Prod_Run_No",
              "SELECT Prod_Run_No, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name FROM "
              "Master_Product_Transfer ORDER BY Next_Seq_Num",
              "SELECT Pallet_No, Next_Seq_Num, Pallet_Weight, Quality_Status FROM Fin_Prod_Trans_Pallets "
              "ORDER BY Pallet_No",
              "SELECT Prod_Run_No, Next_Seq_Num, Qty_Transfered, Transfered_to, Comment FROM "
              "Master_Product_Return",
              "SELECT TABLENAME, NEXTID FROM SEQNUM ORDER BY TABLENAME",
              "SELECT Stock_Status FROM Master_Product_Production",
              "SELECT Raw_Material_Name, Location_Name, Received_Time, Qty_Received, Supplier, Received_By "
              "FROM "
              "Raw_Material_Received",
              "SELECT Qty_On_Hand FROM Raw_Material_Location", "SELECT Total_Qty FROM Raw"}) {
            std::string text;
            for (const std::string& line : Lines(sql))
                text += line + ";";
            tables.push_back(text);
        }
        return tables;
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : boxes_.Shown())
            texts.push_back(box.Text);
        return texts;
    }
};

TEST_P(UpdateStockControlTest, AFirstRunPostsTheRunInOrderAndASecondChangesNothing) {
    WriteRecord();
    StatementRecorder sent;
    RunWizard();
    const std::vector<std::string> expected = {
        "select count(*) from Master_Product_Packing",
        "select sum(Pallet_Weight) from Master_Product_Packing",
        "select sum(Pallet_Weight) from Master_Product_Packing", // FROC
        "select sum(Pallet_Weight) from Master_Product_Packing", // FAILED
        "select sum(Pallet_Weight) from Master_Product_Packing", // REBLEND
        "select count(*) from Master_Product_Runs",              // already allocated?
        "select name from warehouse where is_default = 'Yes'",
        "select name from location where Is_Default='Yes'",
        "insert into Warehouse",
        "select count(*) from Master_Product_Runs",
        "insert into Master_Product_Runs",
        "select count(*) from Master_Product_Transfer",
        "seqnum",
        "insert into Master_Product_Transfer",
        "select Pallet_No,Pallet_Weight,Quality_Status from Master_Product_Packing",
        "select count(*) from Fin_Prod_Trans_Pallets",
        "insert into Fin_Prod_Trans_Pallets",
        "select count(*) from Fin_Prod_Trans_Pallets",
        "insert into Fin_Prod_Trans_Pallets",
        "select count(*) from Fin_Prod_Trans_Pallets",
        "insert into Fin_Prod_Trans_Pallets",
        "select count(*) from Fin_Prod_Trans_Pallets",
        "insert into Fin_Prod_Trans_Pallets",
        "select count(*) from Master_Product_Return",
        "seqnum",
        "insert into Master_Product_Return",
        "update Master_Product_Production set Stock_Status='Transferred'",
        "select count(*) from Raw_Material_Received",
        "select name from company where report_by='Yes'",
        "insert into Raw_Material_Received",
        "update Raw_Material_Location",
        "update Raw set",
        "update Master_Product_Production set Stock_Status='Transferred'",
    };
    std::vector<std::string> steps = Steps(sent.Sent());
    ASSERT_EQ(steps.size(), expected.size()) << ::testing::PrintToString(steps);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(HasPrefix(steps[i], expected[i])) << i << ": " << steps[i];
    EXPECT_NE(steps[2].find("'FROC'"), std::string::npos);
    EXPECT_NE(steps[4].find("'REBLEND'"), std::string::npos);

    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Record added successfully"});
    std::vector<std::string> after = Snapshot();
    EXPECT_EQ(after[0], "SILO YARD|Yes;");
    EXPECT_EQ(
        Lines(
            "SELECT Prod_Run_No, Time_Produced, Qty_Produced, Qty_FROC, Qty_Remill, Qty_Waste, Qty_On_Hold, "
            "Qty_Units, Product_Batch_Code, Next_Seq_No, Archive FROM Master_Product_Runs")
            .size(),
        1u);
    EXPECT_EQ(Number("SELECT Qty_Produced FROM Master_Product_Runs"), 800);
    EXPECT_EQ(Number("SELECT Qty_FROC FROM Master_Product_Runs"), 100);
    EXPECT_EQ(Number("SELECT Qty_Remill FROM Master_Product_Runs"), 80);
    EXPECT_EQ(Number("SELECT Qty_Waste FROM Master_Product_Runs"), 15);
    EXPECT_EQ(One("SELECT Time_Produced FROM Master_Product_Runs"), "06:30:00");
    EXPECT_EQ(One("SELECT Product_Batch_Code FROM Master_Product_Runs"), "B77");
    // The transfer is the first of its sequence, into the warehouse made from the default location.
    EXPECT_EQ(One("SELECT Next_Seq_Num FROM Master_Product_Transfer"), "1");
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer"), 800);
    EXPECT_EQ(One("SELECT Warehouse_Name FROM Master_Product_Transfer"), "SILO YARD");
    EXPECT_EQ(One("SELECT count(*) FROM Fin_Prod_Trans_Pallets WHERE Next_Seq_Num=1"), "4");
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Return WHERE Transfered_to='Waste' AND "
                     "Next_Seq_Num=1 AND Comment='Created by Stock Control Wizard'"),
              15);
    EXPECT_EQ(Lines("SELECT TABLENAME, NEXTID FROM SEQNUM ORDER BY TABLENAME"),
              (std::vector<std::string>{"Master_Product_Return|2", "Master_Product_Transfer|2"}));
    EXPECT_EQ(One("SELECT Stock_Status FROM Master_Product_Production"), "Transferred");
    // The reblend example: 120 to the receipt, the location and the material's total alike (the record's
    // 100 of rework is not what the pallets weighed).
    EXPECT_EQ(Number("SELECT Qty_Received FROM Raw_Material_Received WHERE Receive_Number='R77' AND "
                     "Supplier='Norvane Feeds' AND Received_By='System'"),
              120);
    EXPECT_EQ(Number("SELECT Qty_On_Hand FROM Raw_Material_Location"), 520);
    EXPECT_EQ(Number("SELECT Total_Qty FROM Raw"), 1120);

    // A second call for the same record stops at the allocation check and at the receipt.
    WriteRecord();
    RunWizard();
    EXPECT_EQ(Snapshot(), after);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Record added successfully",
                                        "This production item has already been allocated to stock"}));
}

TEST_P(UpdateStockControlTest, AFailureHalfWayLeavesNothingOfItsUnit) {
    const std::vector<std::string> before = Snapshot();
    // Measure the whole run once, then let each of its database calls fail in turn.
    WriteRecord();
    SqlFaultArm(1000000, "40001");
    RunWizard();
    long calls = SqlFaultCalls();
    SqlFaultDisarm();
    const std::vector<std::string> posted = Snapshot();
    ASSERT_NE(posted, before);
    // After the first unit, before the reblend's: the run is posted and the material untouched.
    std::vector<std::string> runOnly = posted;
    runOnly[7] = before[7];
    runOnly[8] = before[8];
    runOnly[9] = before[9];
    int halfWay = 0;
    // A run that finds the connection an earlier one left makes fewer calls than the measured one, which
    // logged in: the walk ends at the first call a run no longer reaches.
    for (long n = 1; n <= calls; ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        ExecAll({"DELETE FROM Warehouse", "DELETE FROM Master_Product_Runs",
                 "DELETE FROM Master_Product_Transfer", "DELETE FROM Fin_Prod_Trans_Pallets",
                 "DELETE FROM Master_Product_Return", "DELETE FROM SEQNUM",
                 "DELETE FROM Raw_Material_Received",
                 "UPDATE Master_Product_Production SET Stock_Status='Not Transferred'",
                 "UPDATE Raw_Material_Location SET Qty_On_Hand=400", "UPDATE Raw SET Total_Qty=1000"});
        WriteRecord();
        size_t boxesBefore = boxes_.Shown().size();
        SqlFaultArm(n, "40001");
        RunWizard();
        bool fired = SqlFaultFired();
        SqlFaultDisarm();
        std::vector<std::string> now = Snapshot();
        if (!fired) {
            EXPECT_EQ(now, posted);
            EXPECT_GT(n, calls - 20);
            break;
        }
        bool unchanged = now == before, runPosted = now == runOnly, complete = now == posted;
        ASSERT_TRUE(unchanged || runPosted || complete) << ::testing::PrintToString(now);
        std::vector<std::string> texts;
        for (size_t i = boxesBefore; i < boxes_.Shown().size(); ++i)
            texts.push_back(boxes_.Shown()[i].Text);
        bool success = std::find(texts.begin(), texts.end(), "Record added successfully") != texts.end();
        EXPECT_EQ(success, !unchanged);
        // A failure inside the posting says what failed and that nothing was written.
        bool saidNothing = std::find_if(texts.begin(), texts.end(), [](const std::string& t) {
                               return t.find("nothing was written") != std::string::npos;
                           }) != texts.end();
        if (saidNothing) {
            EXPECT_TRUE(unchanged);
            ++halfWay;
        }
    }
    // Some failures fell between the posting's first write and its last.
    EXPECT_GT(halfWay, 5);
}

TEST_P(UpdateStockControlTest, NumbersOfTheRecordAreCheckedBeforeAnyQuery) {
    struct Case {
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"Recipe_No", "12 OR 1=1"}, {"Package_Size", "25kg"}, {"Qty_Waste", "1,5"}, {"Recipe_No", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        WriteRecord({{c.field, c.value}});
        StatementRecorder sent;
        size_t before = boxes_.Shown().size();
        RunWizard();
        EXPECT_TRUE(sent.Sent().empty()) << sent.Sent()[0];
        ASSERT_EQ(boxes_.Shown().size(), before + 1);
        EXPECT_NE(boxes_.LastText().find(c.field), std::string::npos) << boxes_.LastText();
        EXPECT_EQ(boxes_.Shown().back().Caption, "Value Check");
    }
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs"), "0");
}

TEST_P(UpdateStockControlTest, AFailedCheckEndsTheWizardBeforeAnyWrite) {
    // The allocation check cannot be made: it is neither "already allocated" nor passed.
    ASSERT_NO_FATAL_FAILURE(Insert("DROP TABLE Master_Product_Runs"));
    WriteRecord();
    const std::vector<std::string> texts = {};
    RunWizard();
    ASSERT_EQ(boxes_.Shown().size(), 1u) << boxes_.LastText();
    EXPECT_EQ(boxes_.Shown()[0].Caption, "SQL Error");
    EXPECT_NE(boxes_.LastText().find("Master_Product_Runs"), std::string::npos);
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Transfer"), "0");
    EXPECT_EQ(One("SELECT count(*) FROM Warehouse"), "0");
    EXPECT_EQ(One("SELECT Stock_Status FROM Master_Product_Production"), "Not Transferred");
}

TEST_P(UpdateStockControlTest, CancelInTheWarehousePromptEndsTheWizard) {
    ASSERT_NO_FATAL_FAILURE(Insert("UPDATE location SET Is_Default='No'"));
    WriteRecord({{"Raw_Material_Name", ""}});
    TDialogScript cancel;
    cancel.Press = "Cancel";
    RunWizard({cancel});
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Caption, "Update Stock Control Wizard");
    EXPECT_EQ(shown_[0].Status, "Version No : 3.04 29/11/2006");
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs"), "0");
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Transfer"), "0");
    EXPECT_EQ(One("SELECT Stock_Status FROM Master_Product_Production"), "Not Transferred");
    // Answered in lower case: the warehouse and the transfer both take the name in capitals, so the
    // stock put there is found under the warehouse the stock take and later postings choose.
    WriteRecord({{"Raw_Material_Name", ""}});
    RunWizard({TDialogScript{{{"Warehouse", "cool room"}}, "Process"}});
    EXPECT_EQ(One("SELECT Name FROM Warehouse WHERE is_default='Yes'"), "COOL ROOM");
    EXPECT_EQ(One("SELECT Warehouse_Name FROM Master_Product_Transfer"), "COOL ROOM");
}

TEST_P(UpdateStockControlTest, TheChecksAndQuestionsStopBeforeAnythingIsWritten) {
    struct Case {
        std::map<std::string, std::string> changes;
        int answer; // the answer to the one box
        const char* text;
    };
    const Case cases[] = {
        {{{"Prod_Run_No", ""}}, IDOK, "Production Run No not filled in."},
        {{{"QC_Status", ""}},
         IDOK,
         "QC Status must not be blank and must be Completed before stock control wizard will update."},
        {{{"QC_Status", "Pending"}},
         IDOK,
         "QC Status must be Completed before stock control wizard will update."},
        {{{"QC_Status", "Pending"}, {"Stock_Status", "eSTIMATE"}},
         IDNO,
         "The Stock Status of this record is Estimate , have you checked that this product has been made ? "
         "clicking "
         "on Yes will continue the wizard and create the stock control records"},
        {{{"Qty_to_Produced", "1000"}},
         IDNO,
         "Warning the Qty Planned was : 1000 while the Qty Produced from the Packing Records is : 800.00 "
         "This will "
         "only create stock control for the Packing Record Amount click Yes to continue."},
        {{{"Prod_Date", "2026-12-11"}},
         IDOK,
         "No Pallets have been entered please run the QC Production Data Wizard for this Run No"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteRecord(c.changes);
        size_t before = boxes_.Shown().size();
        boxes_.Answer(c.answer);
        RunWizard();
        ASSERT_EQ(boxes_.Shown().size(), before + 1) << boxes_.LastText();
        EXPECT_EQ(boxes_.LastText(), c.text);
    }
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs"), "0");
    // Estimate answered Yes posts the run whatever its QC status.
    WriteRecord({{"QC_Status", "Pending"}, {"Stock_Status", "Estimate"}, {"Raw_Material_Name", ""}});
    boxes_.Answer(IDYES);
    RunWizard();
    EXPECT_EQ(boxes_.LastText(), "Record added successfully");
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs"), "1");
    // A field-values file of another table: nothing at all.
    WriteFieldValues("Master_Orders", {"Prod_Run_No=R77"});
    size_t before = boxes_.Shown().size();
    RunWizard();
    EXPECT_EQ(boxes_.Shown().size(), before);
}

INSTANTIATE_TEST_SUITE_P(Db, UpdateStockControlTest, KorvelDatabases(), KorvelDatabaseName);

// ---------------------------------------------------------------------------------------------------
// Finished product stock take

class FinishedStockTakeTest : public StockFixtureTest {
protected:
    void Prepare() override {
        StockFixtureTest::Prepare();
        ExecAll({
            "INSERT INTO Person (Name) VALUES ('ANNA')",
            "INSERT INTO Warehouse (Name, is_default, archive) VALUES ('DESPATCH', 'Yes', 'No')",
            "INSERT INTO Warehouse (Name, is_default, archive) VALUES ('COOL ROOM', 'No', 'No')",
            "INSERT INTO Package_Size (Package_Size) VALUES (25)",
            "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Units, Archive) "
            "VALUES "
            "(1, 'BROILER', 'PELLET', '3MM', 'kg', 'No')",
            "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Units, Archive) "
            "VALUES "
            "(2, 'LAYER', 'MASH', '6MM', 'bags', NULL)",
            "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Units, Archive) "
            "VALUES "
            "(3, 'PIG', 'CRUMBLE', '4MM', 'kg', 'No')",
            "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Units, Archive) "
            "VALUES "
            "(4, 'OLD', 'MASH', '1MM', 'kg', 'Yes')",
            // The runs that BROILER and LAYER were put to stock from.
            "INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, Product_Size, "
            "Family_Type, Package_Size, Qty_Produced, Next_Seq_No, Archive) VALUES "
            "('R1', '2026-11-01', 1, 'BROILER', '3MM', 'PELLET', 25, 140, 1, 'No'), "
            "('R2', '2026-11-02', 2, 'LAYER', '6MM', 'MASH', 25, 80, 1, 'No')",
            // BROILER: 100 on hand in DESPATCH, and 40 in the cool room that a count of DESPATCH leaves
            // alone.
            "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
            "Product_Size, "
            "Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES ('R1', 1, "
            "'BROILER', "
            "'PELLET', '3MM', 25, '2026-11-01', 7, 40, 'COOL ROOM')",
            "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
            "Product_Size, "
            "Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES ('R1', 1, "
            "'BROILER', "
            "'PELLET', '3MM', 25, '2026-11-01', 8, 100, 'DESPATCH')",
            // LAYER: 80 transferred, 30 allocated: 50 on hand.
            "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
            "Product_Size, "
            "Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES ('R2', 2, "
            "'LAYER', "
            "'MASH', '6MM', 25, '2026-11-02', 9, 80, 'DESPATCH')",
            "INSERT INTO Master_Order_Qty_Allocated (Cust_No, Order_No, Order_Date, Seq_Number, Recipe_No, "
            "Family_Name, Family_Type, Product_Size, Package_Size, RN_Recipe_No, RN_Family_Name, "
            "RN_Family_Type, RN_Product_Size, RN_Package_Size, Prod_Run_No, Date_Allocated, Time_Allocated, "
            "Qty_to_Allocate) "
            "VALUES ('C1', 'O1', '2026-11-03', 1, 2, 'LAYER', 'MASH', '6MM', 25, 2, 'LAYER', 'MASH', '6MM', "
            "25, 'R2', '2026-11-03', '10:00:00', 30)",
            "INSERT INTO SEQNUM (TABLENAME, NEXTID) VALUES ('Master_Product_Transfer', 41)",
        });
    }
    TDialogScript Parameters() {
        return TDialogScript{{{"StockTakeDate", "2026-12-14"}, {"Person", "ANNA"}, {"Warehouse", "DESPATCH"}},
                             "Process"};
    }
    static TDialogScript Count(const char* qty, bool zero = false) {
        TDialogScript script{{{"StockTakeQty", qty}}, "Process"};
        if (zero)
            script.Values["ZeroQty"] = "1";
        return script;
    }
    void RunWizard(std::vector<TDialogScript> answers) {
        RunByName("FinishedProductStockTakeWizard", "wzStockTake", std::move(answers));
    }
    // The stock screen's grand totals for one warehouse (or all) and one family: its package column,
    // allocated, on hold and balance.
    std::string StockScreen(const char* warehouse, const char* family) {
        RunByName("MasterProductStockReport", "MPSTOCK",
                  {TDialogScript{{{"WareHouse", warehouse}, {"FamilyName", family}}}});
        size_t at = csv_.find("\"Grand Totals:\",");
        return at == std::string::npos ? csv_ : csv_.substr(at + 16, csv_.find(",\"\"", at) - at - 16);
    }
    // The totals row's on hand, adjustment and counted figures (a blank cell is 0).
    std::vector<double> Totals() {
        size_t at = csv_.find("\"Grand Totals\",");
        if (at == std::string::npos)
            return {};
        std::vector<double> figures;
        size_t cell = 0;
        for (size_t p = at; p < csv_.size() && csv_[p] != '\r' && csv_[p] != '\n'; ++cell) {
            size_t end = csv_.find("\",", p);
            std::string text =
                csv_.substr(p + 1, (end == std::string::npos ? csv_.find('"', p + 1) : end) - p - 1);
            if (cell >= 3 && cell <= 5) {
                std::string digits;
                for (char c : text)
                    if ((c >= '0' && c <= '9') || c == '.')
                        digits += c;
                figures.push_back(digits.empty() ? 0 : std::atof(digits.c_str()));
            }
            if (end == std::string::npos)
                break;
            p = end + 2;
        }
        return figures;
    }
    static TDialogScript Take(const char* warehouse) {
        return TDialogScript{{{"StockTakeDate", "2026-12-14"}, {"Person", "ANNA"}, {"Warehouse", warehouse}},
                             "Process"};
    }
    ShellOpenRecorder opened_;
};

TEST_P(FinishedStockTakeTest, CountsAdjustTheCountedWarehouseAndTheTotalsCoverWhatWasCounted) {
    // BROILER 100 counted 90; LAYER 50 counted 70; PIG skipped.
    RunWizard({Parameters(), Count("90"), Count("70"), Count("")});
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    ASSERT_EQ(shown_.size(), 4u);
    EXPECT_EQ(shown_[0].Caption, "Finished Product Stock Take Wizard");
    EXPECT_EQ(shown_[0].Status, "Version No : 3.01 07/12/2006");
    EXPECT_EQ(shown_[1].Caption, "Finished Product for Stock Take");
    std::vector<std::string> texts = FieldTexts(shown_[1]);
    EXPECT_EQ(texts[1], "1");
    EXPECT_EQ(texts[3], "BROILER");
    EXPECT_EQ(texts[11], "100.00");
    EXPECT_EQ(FieldTexts(shown_[2])[11], "50.00");
    EXPECT_EQ(FieldTexts(shown_[2])[13], "bags");
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Next_Seq_Num=8"), 90);
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Next_Seq_Num=7"), 40);
    EXPECT_EQ(One("SELECT Comment FROM Master_Product_Transfer WHERE Next_Seq_Num=7"), "<NULL>");
    EXPECT_EQ(
        One("SELECT Comment FROM Master_Product_Transfer WHERE Next_Seq_Num=8"),
        "STOCKTAKE DATE : 14/12/2026 Adjusted Qty Transferred from : 100.00 to Stock Take Qty : 90.00 a "
        "difference of : (10.00)");
    EXPECT_EQ(One("SELECT Person_Name FROM Master_Product_Transfer WHERE Next_Seq_Num=8"), "ANNA");
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Next_Seq_Num=9"), 100);
    // Only adjustments: no page row, so the page is not opened, but its totals are 150 / 10 / 160.
    EXPECT_TRUE(opened_.Opened().empty());
    EXPECT_EQ(CountOf(html_, "<tr>\r\n"), 1);
    EXPECT_NE(csv_.find("\"Grand Totals\",\"\",\"\",\"150.00\",\"10.00\",\"160.00\""), std::string::npos)
        << csv_;
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs WHERE Prod_Run_No='S_TAKE'"), "0");
}

TEST_P(FinishedStockTakeTest, AProductNeverPutToStockGetsItsRunAndTransferTogether) {
    // PIG has neither a transfer nor a run: an 'S_TAKE' run and its transfer, numbered from seqnum.
    RunWizard({Parameters(), Count(""), Count(""), Count("25")});
    EXPECT_EQ(
        Lines("SELECT Prod_Run_No, Prod_Date, Recipe_No, Package_Size, Next_Seq_No, Archive, Qty_Units FROM "
              "Master_Product_Runs WHERE Recipe_No=3"),
        std::vector<std::string>{"S_TAKE|2026-12-14|3|25|1|No|kg"});
    EXPECT_EQ(Number("SELECT Qty_Produced FROM Master_Product_Runs WHERE Recipe_No=3"), 25);
    EXPECT_EQ(
        Lines("SELECT Prod_Run_No, Transfer_Date, Next_Seq_Num, Warehouse_Name FROM Master_Product_Transfer "
              "WHERE Recipe_No=3"),
        std::vector<std::string>{"S_TAKE|2026-12-14|41|DESPATCH"});
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM"), "42");
    EXPECT_EQ(CountOf(html_, "<tr>\r\n"), 2);
    EXPECT_NE(csv_.find("\"PIG\",\"4MM\",\"25\",\" \",\"25.00\",\"25.00\""), std::string::npos) << csv_;
    ASSERT_EQ(opened_.Opened().size(), 1u);

    // The same product counted again has its transfer now: adjusted, no second run.
    RunWizard({Parameters(), Count(""), Count(""), Count("30")});
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs WHERE Recipe_No=3"), "1");
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Recipe_No=3"), 30);
}

TEST_P(FinishedStockTakeTest, ATransferThatCannotBeWrittenTakesItsRunWithIt) {
    // The number seqnum hands out is taken in another warehouse: the transfer's insert fails.
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, "
                                   "Family_Name, Family_Type, Product_Size, "
                                   "Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, "
                                   "Warehouse_Name) VALUES ('S_TAKE', 3, 'PIG', "
                                   "'CRUMBLE', '4MM', 25, '2026-01-01', 41, 5, 'COOL ROOM')"));
    RunWizard({Parameters(), Count(""), Count(""), Count("25")});
    ASSERT_FALSE(boxes_.Shown().empty());
    EXPECT_EQ(boxes_.Shown()[0].Caption, "SQL Error");
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs WHERE Recipe_No=3"), "0");
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM"), "41");
    EXPECT_EQ(CountOf(html_, "<tr>\r\n"), 1);
    EXPECT_TRUE(opened_.Opened().empty());
}

TEST_P(FinishedStockTakeTest, AQuantityThatIsNotANumberIsAskedAgain) {
    RunWizard({Parameters(), Count("1,200"), Count("abc"), Count("-1200"), Count("1e3"), Count("90"),
               TDialogScript{{}, "Cancel"}});
    ASSERT_EQ(boxes_.Shown().size(), 4u);
    for (const auto& box : boxes_.Shown())
        EXPECT_EQ(box.Text, "The Stock Take Qty must be a number, for example 1200 or 12.5.");
    ASSERT_GE(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].Runs, 5);
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Next_Seq_Num=8"), 90);
    // Cancel in the second product's dialog ends the walk: LAYER keeps its transfer.
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Next_Seq_Num=9"), 80);
    EXPECT_NE(csv_.find("\"Grand Totals\",\"\",\"\",\"100.00\",\"10.00\",\"90.00\""), std::string::npos)
        << csv_;
}

// A sum that cannot be read is logged, the item is still asked for with the figure named where its
// current quantity stands, and its count is not booked: a difference from a quantity held that lacks a
// figure would book that figure a second time.
TEST_P(FinishedStockTakeTest, AnItemWhoseSumCannotBeReadIsAskedButNotBooked) {
    ASSERT_NO_FATAL_FAILURE(Insert("DROP TABLE Reuse_Production_Run"));
    RunWizard({Parameters(), Count("90"), TDialogScript{{}, "Cancel"}});
    ASSERT_EQ(shown_.size(), 3u);
    EXPECT_EQ(FieldTexts(shown_[1])[3], "BROILER");
    EXPECT_EQ(FieldTexts(shown_[1])[11], "Not read: the quantity re-used");
    EXPECT_EQ(FieldTexts(shown_[2])[3], "LAYER");
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Next_Seq_Num=8"), 100);
    EXPECT_EQ(One("SELECT Comment FROM Master_Product_Transfer WHERE Next_Seq_Num=8"), "<NULL>");
    ASSERT_EQ(boxes_.Shown().size(), 3u);
    EXPECT_EQ(boxes_.Shown()[0].Caption, "SQL Error");
    EXPECT_EQ(
        boxes_.Shown()[1].Text,
        "The count of BROILER PELLET 3MM, package size 25, was not booked: the quantity re-used could not "
        "be read, so what DESPATCH holds of it is not known. Count it again when the database answers.");
    EXPECT_EQ(boxes_.Shown()[1].Caption, "Finished Product Stock Take Wizard");
    EXPECT_EQ(Totals(), (std::vector<double>{0, 0, 0})) << csv_;
}

// A lock or time-out on any statement after BROILER's count (its booking, then every sum of LAYER's
// current quantity): LAYER, counted at exactly the 50 it holds, never has a figure booked a second time
// (the 30 allocated written off its transfer of 80), whatever failed; what was booked is in the totals
// and nothing else is.
TEST_P(FinishedStockTakeTest, AFailureAfterACountNeverBooksAFigureTwice) {
    const char* const broiler = "SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Next_Seq_Num=8";
    const char* const layer = "SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Next_Seq_Num=9";
    const char* const layerBooked = "SELECT count(*) FROM Master_Product_Transfer WHERE Next_Seq_Num=9 AND "
                                    "Comment IS NOT NULL";
    bool allocationsNamed = false;
    int layerNotBooked = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        ExecAll(
            {"UPDATE Master_Product_Transfer SET Qty_Transfered=100, Comment=NULL, Person_Name=NULL WHERE "
             "Next_Seq_Num=8",
             "UPDATE Master_Product_Transfer SET Comment=NULL, Person_Name=NULL WHERE Next_Seq_Num=9"});
        size_t boxesBefore = boxes_.Shown().size();
        TDialogScript count = Count("90");
        count.AsPressed = [n] { SqlFaultArm(n, "HYT00"); };
        RunWizard({Parameters(), count, Count("50"), Count("")});
        bool fired = SqlFaultFired();
        SqlFaultDisarm();
        ASSERT_EQ(shown_.size(), 4u);
        EXPECT_EQ(Number(layer), 80);
        const double broilerQty = Number(broiler);
        ASSERT_TRUE(broilerQty == 90 || broilerQty == 100) << broilerQty;
        const bool layerCounted = One(layerBooked) == "1";
        const std::string layerCurrent = FieldTexts(shown_[2])[11];
        if (layerCounted) {
            EXPECT_EQ(layerCurrent, "50.00");
        } else {
            // Not booked: a figure of its quantity held was not read, and the box names it; or its own
            // booking failed, and the box says what failed.
            ++layerNotBooked;
            std::vector<std::string> texts;
            for (size_t i = boxesBefore; i < boxes_.Shown().size(); ++i)
                texts.push_back(boxes_.Shown()[i].Text);
            if (layerCurrent == "50.00") {
                EXPECT_FALSE(texts.empty());
            } else {
                ASSERT_TRUE(layerCurrent.rfind("Not read: ", 0) == 0) << layerCurrent;
                std::string named = "The count of LAYER MASH 6MM, package size 25, was not booked: " +
                                    layerCurrent.substr(10) + " could not be read";
                EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
                    return t.rfind(named, 0) == 0;
                })) << named;
                allocationsNamed = allocationsNamed || layerCurrent == "Not read: the quantity allocated";
            }
        }
        // The totals: on hand, adjustment and counted of what was booked.
        const double onHand = (broilerQty == 90 ? 100 : 0) + (layerCounted ? 50 : 0);
        const double counted = (broilerQty == 90 ? 90 : 0) + (layerCounted ? 50 : 0);
        EXPECT_EQ(Totals(), (std::vector<double>{onHand, std::fabs(onHand - counted), counted})) << csv_;
        if (!fired)
            break;
    }
    EXPECT_TRUE(allocationsNamed);
    EXPECT_GT(layerNotBooked, 3);
}

// A package size that is not a number cannot be counted: the clerk is told which before the walk, and
// the others are counted.
TEST_P(FinishedStockTakeTest, WhatCannotBeCountedIsNamed) {
    // PostgreSQL keeps the column's numbers; SQLite keeps a text in a number column as it is.
    if (GetParam() == TestDbKind::Postgres) {
        ASSERT_NO_FATAL_FAILURE(
            Insert("ALTER TABLE Package_Size ALTER COLUMN Package_Size TYPE varchar(10)"));
    }
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Package_Size (Package_Size) VALUES ('25KG')"));
    RunWizard({Parameters(), Count("90"), TDialogScript{{}, "Cancel"}});
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].Text,
              "These cannot be counted: their recipe number or package size is not a number.\n"
              "Package Size \"25KG\"");
    EXPECT_EQ(boxes_.Shown()[0].Caption, "Finished Product Stock Take Wizard");
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Next_Seq_Num=8"), 90);
}

TEST_P(FinishedStockTakeTest, TheTickCountsZeroAndTheParametersMustAllBeGiven) {
    RunWizard({TDialogScript{{{"Person", "ANNA"}, {"Warehouse", "DESPATCH"}}, "Process"},
               TDialogScript{{{"StockTakeDate", "2026-12-14"}, {"Person", ""}}, "Process"}, Parameters(),
               Count("", true), TDialogScript{{}, "Cancel"}});
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.Shown()[0].Text, "Please select a Stock Take Date");
    EXPECT_EQ(boxes_.Shown()[1].Text, "Please select a Person Responsible");
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Next_Seq_Num=8"), 0);
    EXPECT_NE(One("SELECT Comment FROM Master_Product_Transfer WHERE Next_Seq_Num=8")
                  .find("to Stock Take Qty : 0 a"),
              std::string::npos);
    // Cancel in the first dialog: the page holds the totals row only and is not opened.
    RunWizard({TDialogScript{{}, "Cancel"}});
    EXPECT_EQ(CountOf(html_, "<tr>\r\n"), 1);
    EXPECT_EQ(html_.find("Variance Report"), std::string::npos);
    EXPECT_TRUE(opened_.Opened().empty());
}

// The count of a warehouse starts from the stock the stock screen shows there: the runs put into it,
// their allocations (also one entered without a warehouse), returns and adjustments, and none of
// another warehouse's.  Counting exactly that books nothing; a count below it lowers the screen's
// figure to the count.
TEST_P(FinishedStockTakeTest, ACountOfWhatTheStockScreenShowsBooksNoDifference) {
    ExecAll({
        "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Units, Archive) "
        "VALUES (5, 'TURKEY', 'PELLET', '3MM', 'kg', 'No')",
        // R10: 60 put into the cool room; 20 allocated from there and 6 without a warehouse, 4 wasted,
        // 2 found over at a count: 32 on hand.
        "INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, Product_Size, "
        "Family_Type, Package_Size, Qty_Produced, Next_Seq_No, Archive) VALUES "
        "('R10', '2026-11-05', 5, 'TURKEY', '3MM', 'PELLET', 25, 60, 1, 'No')",
        "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
        "Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES "
        "('R10', 5, 'TURKEY', 'PELLET', '3MM', 25, '2026-11-05', 20, 60, 'COOL ROOM')",
        "INSERT INTO Master_Order_Qty_Allocated (Cust_No, Order_No, Order_Date, Seq_Number, Recipe_No, "
        "Family_Name, Family_Type, Product_Size, Package_Size, RN_Recipe_No, RN_Family_Name, "
        "RN_Family_Type, RN_Product_Size, RN_Package_Size, Prod_Run_No, Date_Allocated, Time_Allocated, "
        "Qty_to_Allocate, Warehouse_Name) VALUES "
        "('C1', 'O5', '2026-11-06', 1, 5, 'TURKEY', 'PELLET', '3MM', 25, 5, 'TURKEY', 'PELLET', '3MM', 25, "
        "'R10', '2026-11-06', '10:00:00', 20, 'COOL ROOM'), "
        "('C1', 'O6', '2026-11-07', 1, 5, 'TURKEY', 'PELLET', '3MM', 25, 5, 'TURKEY', 'PELLET', '3MM', 25, "
        "'R10', '2026-11-07', '10:00:00', 6, NULL)",
        "INSERT INTO Master_Product_Return (Recipe_No, Family_Name, Family_Type, Product_Size, "
        "Package_Size, Prod_Run_No, Transfer_Date, Next_Seq_Num, Qty_Transfered, Transfered_to) VALUES "
        "(5, 'TURKEY', 'PELLET', '3MM', 25, 'R10', '2026-11-06', 1, 4, 'Waste')",
        "INSERT INTO Finished_Product_Run_Adjust (Recipe_No, Family_Name, Family_Type, Product_Size, "
        "Package_Size, Prod_Run_No, Adjust_Date, Adjust_Qty) VALUES "
        "(5, 'TURKEY', 'PELLET', '3MM', 25, 'R10', '2026-11-20', 2)",
        // R11 in DESPATCH, with its own allocation and waste: none of it is the cool room's.
        "INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, Product_Size, "
        "Family_Type, Package_Size, Qty_Produced, Next_Seq_No, Archive) VALUES "
        "('R11', '2026-11-08', 5, 'TURKEY', '3MM', 'PELLET', 25, 50, 1, 'No')",
        "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
        "Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES "
        "('R11', 5, 'TURKEY', 'PELLET', '3MM', 25, '2026-11-08', 21, 50, 'DESPATCH')",
        "INSERT INTO Master_Order_Qty_Allocated (Cust_No, Order_No, Order_Date, Seq_Number, Recipe_No, "
        "Family_Name, Family_Type, Product_Size, Package_Size, RN_Recipe_No, RN_Family_Name, "
        "RN_Family_Type, RN_Product_Size, RN_Package_Size, Prod_Run_No, Date_Allocated, Time_Allocated, "
        "Qty_to_Allocate, Warehouse_Name) VALUES "
        "('C2', 'O7', '2026-11-09', 1, 5, 'TURKEY', 'PELLET', '3MM', 25, 5, 'TURKEY', 'PELLET', '3MM', 25, "
        "'R11', '2026-11-09', '10:00:00', 15, 'DESPATCH')",
        "INSERT INTO Master_Product_Return (Recipe_No, Family_Name, Family_Type, Product_Size, "
        "Package_Size, Prod_Run_No, Transfer_Date, Next_Seq_Num, Qty_Transfered, Transfered_to) VALUES "
        "(5, 'TURKEY', 'PELLET', '3MM', 25, 'R11', '2026-11-09', 2, 3, 'Waste')",
    });
    auto stockScreen = [this](const char* warehouse) { return StockScreen(warehouse, "TURKEY"); };
    EXPECT_EQ(stockScreen("COOL ROOM"), "\"32\",\"26.00\",\" \",\"32.00\"");
    EXPECT_EQ(stockScreen("DESPATCH"), "\"32\",\"15.00\",\" \",\"32.00\"");

    auto take = [](const char* warehouse) {
        return TDialogScript{{{"StockTakeDate", "2026-12-14"}, {"Person", "ANNA"}, {"Warehouse", warehouse}},
                             "Process"};
    };
    RunWizard({take("COOL ROOM"), Count(""), Count(""), Count(""), Count("32")});
    ASSERT_EQ(shown_.size(), 5u);
    EXPECT_EQ(FieldTexts(shown_[4])[3], "TURKEY");
    EXPECT_EQ(FieldTexts(shown_[4])[11], "32.00");
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Next_Seq_Num=20"), 60);
    EXPECT_NE(One("SELECT Comment FROM Master_Product_Transfer WHERE Next_Seq_Num=20")
                  .find("from : 60.00 to Stock Take Qty : 32.00"),
              std::string::npos);

    // Two bags short in each warehouse: each transfer takes its own difference, and the screen shows
    // the counts, the default warehouse's and all warehouses' alike.
    RunWizard({take("COOL ROOM"), Count(""), Count(""), Count(""), Count("30")});
    EXPECT_EQ(FieldTexts(shown_[4])[11], "32.00");
    RunWizard({take("DESPATCH"), Count(""), Count(""), Count(""), Count("30")});
    EXPECT_EQ(FieldTexts(shown_[4])[11], "32.00");
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Next_Seq_Num=20"), 58);
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Next_Seq_Num=21"), 48);
    EXPECT_EQ(stockScreen("COOL ROOM"), "\"30\",\"26.00\",\" \",\"30.00\"");
    EXPECT_EQ(stockScreen("DESPATCH"), "\"30\",\"15.00\",\" \",\"30.00\"");
    EXPECT_EQ(stockScreen(""), "\"60\",\"41.00\",\" \",\"60.00\"");
}

// A run put into two warehouses shows in each with what was put there, on the stock screen and in the
// stock take alike; its return and the allocation entered without a warehouse are counted once, where
// the run is held (its latest transfer), and an allocation from the other warehouse there.
TEST_P(FinishedStockTakeTest, ARunPutIntoTwoWarehousesCountsTheSameOnTheScreenAndInTheTake) {
    ExecAll({
        "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Units, Archive) "
        "VALUES (5, 'TURKEY', 'PELLET', '3MM', 'kg', 'No')",
        "INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, Product_Size, "
        "Family_Type, Package_Size, Qty_Produced, Next_Seq_No, Archive) VALUES "
        "('R30', '2026-11-05', 5, 'TURKEY', '3MM', 'PELLET', 25, 100, 1, 'No')",
        // 60 into the cool room, then 40 into despatch, where the run is now held.
        "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
        "Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES "
        "('R30', 5, 'TURKEY', 'PELLET', '3MM', 25, '2026-11-05', 50, 60, 'COOL ROOM'), "
        "('R30', 5, 'TURKEY', 'PELLET', '3MM', 25, '2026-11-06', 51, 40, 'DESPATCH')",
        "INSERT INTO Master_Order_Qty_Allocated (Cust_No, Order_No, Order_Date, Seq_Number, Recipe_No, "
        "Family_Name, Family_Type, Product_Size, Package_Size, RN_Recipe_No, RN_Family_Name, "
        "RN_Family_Type, RN_Product_Size, RN_Package_Size, Prod_Run_No, Date_Allocated, Time_Allocated, "
        "Qty_to_Allocate, Warehouse_Name) VALUES "
        "('C1', 'O5', '2026-11-07', 1, 5, 'TURKEY', 'PELLET', '3MM', 25, 5, 'TURKEY', 'PELLET', '3MM', 25, "
        "'R30', '2026-11-07', '10:00:00', 5, 'COOL ROOM'), "
        "('C1', 'O6', '2026-11-07', 2, 5, 'TURKEY', 'PELLET', '3MM', 25, 5, 'TURKEY', 'PELLET', '3MM', 25, "
        "'R30', '2026-11-07', '11:00:00', 10, NULL)",
        "INSERT INTO Master_Product_Return (Recipe_No, Family_Name, Family_Type, Product_Size, "
        "Package_Size, Prod_Run_No, Transfer_Date, Next_Seq_Num, Qty_Transfered, Transfered_to) VALUES "
        "(5, 'TURKEY', 'PELLET', '3MM', 25, 'R30', '2026-11-08', 1, 4, 'Waste')",
    });
    // Cool room: 60 less 5 allocated from it; despatch: 40 less 10 allocated and 4 wasted; in all, the
    // run's 100 less 15 and 4.
    EXPECT_EQ(StockScreen("COOL ROOM", "TURKEY"), "\"55\",\"5.00\",\" \",\"55.00\"");
    EXPECT_EQ(StockScreen("DESPATCH", "TURKEY"), "\"26\",\"10.00\",\" \",\"26.00\"");
    EXPECT_EQ(StockScreen("", "TURKEY"), "\"81\",\"15.00\",\" \",\"81.00\"");
    for (const char* warehouse : {"COOL ROOM", "DESPATCH"}) {
        SCOPED_TRACE(warehouse);
        RunWizard({Take(warehouse), Count(""), Count(""), Count(""), Count("")});
        ASSERT_EQ(shown_.size(), 5u);
        EXPECT_EQ(FieldTexts(shown_[4])[3], "TURKEY");
        EXPECT_EQ(FieldTexts(shown_[4])[11], std::string(warehouse) == "DESPATCH" ? "26.00" : "55.00");
    }
    // A count of the cool room three short lowers its transfer and the screen's figure there alone.
    RunWizard({Take("COOL ROOM"), Count(""), Count(""), Count(""), Count("52")});
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Next_Seq_Num=50"), 57);
    EXPECT_EQ(StockScreen("COOL ROOM", "TURKEY"), "\"52\",\"5.00\",\" \",\"52.00\"");
    EXPECT_EQ(StockScreen("DESPATCH", "TURKEY"), "\"26\",\"10.00\",\" \",\"26.00\"");
}

// A product made and put into another warehouse only: a count here has nothing to correct, so nothing is
// booked, and the clerk is told so instead of finding the count missing later.
TEST_P(FinishedStockTakeTest, ACountWhereTheProductWasNeverPutIsNotBookedAndTheClerkIsTold) {
    // LAYER's run R2 was put into DESPATCH alone.
    RunWizard({TDialogScript{{{"StockTakeDate", "2026-12-14"}, {"Person", "ANNA"}, {"Warehouse", "COOL ROOM"}},
                             "Process"},
               Count(""), Count("10"), Count("")});
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].Text,
              "The count of LAYER MASH 6MM, package size 25, was not booked: none of its runs was put into "
              "COOL ROOM, and a stock take corrects only the stock put there. Put its stock into COOL ROOM (a "
              "transfer of its run), then count it again.");
    EXPECT_EQ(boxes_.Shown()[0].Caption, "Finished Product Stock Take Wizard");
    EXPECT_EQ(Lines("SELECT Prod_Run_No, Warehouse_Name FROM Master_Product_Transfer WHERE Recipe_No=2"),
              std::vector<std::string>{"R2|DESPATCH"});
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Recipe_No=2"), 80);
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Runs WHERE Recipe_No=2"), "1");
    EXPECT_TRUE(opened_.Opened().empty());
}

// The difference goes to the latest transfer into the counted warehouse (by date, then number; an
// undated one last), and to that row alone: an older run sold out keeps its figure instead of going
// below nothing, another run's transfer under the same number is left as it is, and so is a later
// transfer into another warehouse.
TEST_P(FinishedStockTakeTest, ADifferenceGoesToTheLatestRunPutThereAndToItAlone) {
    auto transfer = [](const char* run, const char* date, int number, int qty, const char* warehouse) {
        return std::string("INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, "
                           "Family_Type, Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, "
                           "Qty_Transfered, Warehouse_Name) VALUES ('") +
               run + "', 5, 'TURKEY', 'PELLET', '3MM', 25, " + date + ", " + std::to_string(number) + ", " +
               std::to_string(qty) + ", '" + warehouse + "')";
    };
    for (const std::string& sql :
         {std::string("INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, "
                      "Units, Archive) VALUES (5, 'TURKEY', 'PELLET', '3MM', 'kg', 'No')"),
          std::string("INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, "
                      "Product_Size, Family_Type, Package_Size, Qty_Produced, Next_Seq_No, Archive) VALUES "
                      "('R20', '2026-10-01', 5, 'TURKEY', '3MM', 'PELLET', 25, 40, 1, 'No'), "
                      "('R21', '2026-11-01', 5, 'TURKEY', '3MM', 'PELLET', 25, 60, 1, 'No'), "
                      "('R22', '2026-11-01', 5, 'TURKEY', '3MM', 'PELLET', 25, 10, 1, 'No'), "
                      "('R23', '2026-12-01', 5, 'TURKEY', '3MM', 'PELLET', 25, 5, 1, 'No'), "
                      "('R24', '2026-12-02', 5, 'TURKEY', '3MM', 'PELLET', 25, 0, 1, 'No')"),
          transfer("R21", "'2026-11-01'", 30, 60, "DESPATCH"),
          transfer("R22", "'2026-11-01'", 12, 10, "DESPATCH"), transfer("R24", "NULL", 99, 0, "DESPATCH"),
          transfer("R20", "'2026-10-01'", 30, 40, "DESPATCH"),
          transfer("R23", "'2026-12-01'", 31, 5, "COOL ROOM"),
          // R20 is sold out.
          std::string("INSERT INTO Master_Order_Qty_Allocated (Cust_No, Order_No, Order_Date, "
                      "Seq_Number, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, "
                      "RN_Recipe_No, RN_Family_Name, RN_Family_Type, RN_Product_Size, RN_Package_Size, "
                      "Prod_Run_No, Date_Allocated, Time_Allocated, Qty_to_Allocate, Warehouse_Name) VALUES "
                      "('C1', 'O9', '2026-10-02', 1, 5, 'TURKEY', 'PELLET', '3MM', 25, 5, 'TURKEY', "
                      "'PELLET', '3MM', 25, 'R20', '2026-10-02', '10:00:00', 40, 'DESPATCH')")})
        ASSERT_NO_FATAL_FAILURE(Insert(sql));
    // 110 put into DESPATCH less 40 sold: 70 on hand, 68 counted.
    RunWizard({Parameters(), Count(""), Count(""), Count(""), Count("68")});
    ASSERT_EQ(shown_.size(), 5u);
    EXPECT_EQ(FieldTexts(shown_[4])[11], "70.00");
    const struct {
        const char* run;
        double qty;
    } expected[] = {{"R21", 58}, {"R22", 10}, {"R24", 0}, {"R20", 40}, {"R23", 5}};
    for (const auto& row : expected)
        EXPECT_EQ(
            Number(std::string("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Prod_Run_No='") +
                   row.run + "'"),
            row.qty)
            << row.run;
    EXPECT_EQ(Lines("SELECT Prod_Run_No, Person_Name FROM Master_Product_Transfer WHERE Recipe_No=5 AND "
                    "Comment IS NOT NULL"),
              std::vector<std::string>{"R21|ANNA"});
}

// An allocation is taken from the run its RN_ columns name, whatever product the customer ordered: a
// substitute from a TURKEY run lowers the TURKEY stock on the stock screen, in the stock take and in the
// production to stock report alike, and the stock of the product ordered on none of them.
TEST_P(FinishedStockTakeTest, AnAllocationCountsAgainstTheRunItWasTakenFromOnEveryScreen) {
    ExecAll({
        "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Units, Archive) "
        "VALUES (5, 'TURKEY', 'PELLET', '3MM', 'kg', 'No')",
        "INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, Product_Size, "
        "Family_Type, Package_Size, Qty_Produced, Next_Seq_No, Archive) VALUES "
        "('R42', '2026-11-07', 5, 'TURKEY', '3MM', 'PELLET', 25, 50, 1, 'No')",
        "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
        "Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES "
        "('R42', 5, 'TURKEY', 'PELLET', '3MM', 25, '2026-11-07', 61, 50, 'DESPATCH')",
        // LAYER ordered, 12 of the TURKEY run sent in its place.
        "INSERT INTO Master_Order_Qty_Allocated (Cust_No, Order_No, Order_Date, Seq_Number, Recipe_No, "
        "Family_Name, Family_Type, Product_Size, Package_Size, RN_Recipe_No, RN_Family_Name, "
        "RN_Family_Type, RN_Product_Size, RN_Package_Size, Prod_Run_No, Date_Allocated, Time_Allocated, "
        "Qty_to_Allocate, Warehouse_Name) VALUES "
        "('C1', 'O8', '2026-11-08', 1, 2, 'LAYER', 'MASH', '6MM', 25, 5, 'TURKEY', 'PELLET', '3MM', 25, "
        "'R42', '2026-11-08', '10:00:00', 12, 'DESPATCH')",
    });
    EXPECT_EQ(StockScreen("DESPATCH", "TURKEY"), "\"38\",\"12.00\",\" \",\"38.00\"");
    EXPECT_EQ(StockScreen("DESPATCH", "LAYER"), "\"50\",\"30.00\",\" \",\"50.00\"");
    RunWizard({Parameters(), Count(""), Count(""), Count(""), Count("")});
    ASSERT_EQ(shown_.size(), 5u);
    EXPECT_EQ(FieldTexts(shown_[2])[3], "LAYER");
    EXPECT_EQ(FieldTexts(shown_[2])[11], "50.00");
    EXPECT_EQ(FieldTexts(shown_[4])[3], "TURKEY");
    EXPECT_EQ(FieldTexts(shown_[4])[11], "38.00");
    // The run's row: produced, on hold, allocated, unallocated.
    RunByName("Master_Product_RunsReport", "MPRUNS", {TDialogScript{}});
    EXPECT_NE(csv_.find("\"07/11/2026\",\"\",\"50.00\",\" \",\"12.00\",\"38.00\""), std::string::npos)
        << csv_;
}

// Re-use lowers the stock of the run its row names by run number, family, type and sizes, whatever
// recipe number the row carries: the stock screen and the stock take take the same re-use off a run, so
// a count of the screen's figure books nothing.
TEST_P(FinishedStockTakeTest, ReuseLowersTheSameRunOnTheScreenAndInTheTake) {
    ExecAll({
        "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Units, Archive) "
        "VALUES (5, 'TURKEY', 'PELLET', '3MM', 'kg', 'No')",
        "INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, Product_Size, "
        "Family_Type, Package_Size, Qty_Produced, Next_Seq_No, Archive) VALUES "
        "('R60', '2026-11-05', 5, 'TURKEY', '3MM', 'PELLET', 25, 50, 1, 'No')",
        "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
        "Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES "
        "('R60', 5, 'TURKEY', 'PELLET', '3MM', 25, '2026-11-05', 62, 50, 'DESPATCH')",
    });
    auto reuse = [](int recipe, const char* family, const char* time, int qty) {
        return std::string(
                   "INSERT INTO Reuse_Production_Run (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
                   "Family_Type, Product_Size, Package_Size, Created_Date, Created_Time, Qty_Used) "
                   "VALUES ('2026-11-06', 'R60', ") +
               std::to_string(recipe) + ", '" + family + "', 'PELLET', '3MM', 25, '2026-11-06', '" + time +
               "', " + std::to_string(qty) + ")";
    };
    const struct {
        const char* what;
        std::string sql;
        const char* onHand;
    } cases[] = {
        {"re-use under the run's own recipe number", reuse(5, "TURKEY", "08:00:00", 4), "46"},
        {"re-use under another recipe number", reuse(9, "TURKEY", "09:00:00", 6), "40"},
        {"re-use of the run number under another family", reuse(5, "BROILER", "10:00:00", 3), "40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Insert(c.sql));
        EXPECT_EQ(StockScreen("DESPATCH", "TURKEY"),
                  std::string("\"") + c.onHand + "\",\" \",\" \",\"" + c.onHand + ".00\"");
        RunWizard({Take("DESPATCH"), Count(""), Count(""), Count(""), Count(c.onHand)});
        ASSERT_EQ(shown_.size(), 5u);
        EXPECT_EQ(FieldTexts(shown_[4])[3], "TURKEY");
        EXPECT_EQ(FieldTexts(shown_[4])[11], std::string(c.onHand) + ".00");
        EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Prod_Run_No='R60'"), 50);
    }
}

// What was put into no warehouse (a run not put to stock yet, a transfer whose warehouse prompt was
// cancelled) lies in the default warehouse: the stock screen shows it there as it does for all
// warehouses, the stock take of the default warehouse counts it, and a count books its difference on the
// latest transfer there.
TEST_P(FinishedStockTakeTest, StockPutIntoNoWarehouseLiesInTheDefaultOneOnTheScreenAndInTheTake) {
    ExecAll({
        "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Units, Archive) "
        "VALUES (5, 'TURKEY', 'PELLET', '3MM', 'kg', 'No')",
        // R40 not put to stock (5 of it allocated without a warehouse), R41 put into no warehouse, R42
        // into DESPATCH.
        "INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, Product_Size, "
        "Family_Type, Package_Size, Qty_Produced, Next_Seq_No, Archive) VALUES "
        "('R40', '2026-11-05', 5, 'TURKEY', '3MM', 'PELLET', 25, 30, 1, 'No'), "
        "('R41', '2026-11-06', 5, 'TURKEY', '3MM', 'PELLET', 25, 20, 1, 'No'), "
        "('R42', '2026-11-07', 5, 'TURKEY', '3MM', 'PELLET', 25, 50, 1, 'No')",
        "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
        "Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES "
        "('R41', 5, 'TURKEY', 'PELLET', '3MM', 25, '2026-11-06', 60, 20, ''), "
        "('R42', 5, 'TURKEY', 'PELLET', '3MM', 25, '2026-11-07', 61, 50, 'DESPATCH')",
        "INSERT INTO Master_Order_Qty_Allocated (Cust_No, Order_No, Order_Date, Seq_Number, Recipe_No, "
        "Family_Name, Family_Type, Product_Size, Package_Size, RN_Recipe_No, RN_Family_Name, "
        "RN_Family_Type, RN_Product_Size, RN_Package_Size, Prod_Run_No, Date_Allocated, Time_Allocated, "
        "Qty_to_Allocate, Warehouse_Name) VALUES "
        "('C1', 'O5', '2026-11-08', 1, 5, 'TURKEY', 'PELLET', '3MM', 25, 5, 'TURKEY', 'PELLET', '3MM', 25, "
        "'R40', '2026-11-08', '10:00:00', 5, NULL)",
    });
    const std::string onHand = "\"95\",\"5.00\",\" \",\"95.00\"";
    EXPECT_EQ(StockScreen("", "TURKEY"), onHand);
    EXPECT_EQ(StockScreen("DESPATCH", "TURKEY"), onHand);
    RunWizard({Parameters(), Count(""), Count(""), Count(""), Count("93")});
    ASSERT_EQ(shown_.size(), 5u);
    EXPECT_EQ(FieldTexts(shown_[4])[3], "TURKEY");
    EXPECT_EQ(FieldTexts(shown_[4])[11], "95.00");
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Prod_Run_No='R41'"), 20);
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Prod_Run_No='R42'"), 48);
    EXPECT_EQ(StockScreen("DESPATCH", "TURKEY"), "\"93\",\"5.00\",\" \",\"93.00\"");
    // A warehouse that is not the default holds none of it.
    RunWizard({Take("COOL ROOM"), Count(""), Count(""), Count(""), TDialogScript{{}, "Cancel"}});
    ASSERT_EQ(shown_.size(), 5u);
    EXPECT_EQ(FieldTexts(shown_[4])[11], " ");
}

// Production waiting to be put to stock is posted by the take as by the stock screen, before either
// reads: the take counts the run the screen shows, and a count corrects the run's own transfer instead of
// adding an 'S_TAKE' run to which the screen's posting would then add the production.
TEST_P(FinishedStockTakeTest, ProductionWaitingForStockIsCountedAsTheStockScreenShowsIt) {
    const char* const waiting =
        "INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
        "Product_Size, Package_Size, Created_Date, Created_Time, Stock_Status, Qty_Units, Start_Time, "
        "Actual_Produced, Qty_Waste, Qty_FROC, Qty_Remill, Qty_Rework) VALUES ('2026-11-05', 'R80', 5, "
        "'TURKEY', 'PELLET', '3MM', 25, '2026-11-05', '08:00:00', 'Not Transferred', 'kg', '10:15:00', 30, "
        "0, 0, 0, 0)";
    const struct {
        const char* what;
        std::vector<const char*> rows;
    } cases[] = {
        {"a production run not posted at all", {waiting}},
        {"a production run whose run row was written but not its transfer",
         {waiting,
          "INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, Product_Size, "
          "Family_Type, Package_Size, Time_Produced, Qty_Produced, Next_Seq_No, Archive) VALUES "
          "('R80', '2026-11-05', 5, 'TURKEY', '3MM', 'PELLET', 25, '10:15:00', 30, 1, 'No')"}},
    };
    ExecAll({"INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Units, Archive) "
             "VALUES (5, 'TURKEY', 'PELLET', '3MM', 'kg', 'No')"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExecAll({"DELETE FROM Master_Product_Production", "DELETE FROM Master_Product_Runs WHERE Recipe_No=5",
                 "DELETE FROM Master_Product_Transfer WHERE Recipe_No=5"});
        ExecAll(c.rows);
        RunWizard({Take("DESPATCH"), Count(""), Count(""), Count(""), Count("28")});
        ASSERT_EQ(shown_.size(), 5u);
        EXPECT_EQ(FieldTexts(shown_[4])[3], "TURKEY");
        EXPECT_EQ(FieldTexts(shown_[4])[11], "30.00");
        EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
        EXPECT_EQ(Lines("SELECT Prod_Run_No, Warehouse_Name FROM Master_Product_Transfer WHERE Recipe_No=5"),
                  std::vector<std::string>{"R80|DESPATCH"});
        EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Recipe_No=5"), 28);
        EXPECT_EQ(StockScreen("DESPATCH", "TURKEY"), "\"28\",\" \",\" \",\"28.00\"");
    }
}

// The take of a warehouse counts what the stock screen shows there, and nothing the screen leaves out:
// stock is a run's, so a transfer of no run, an allocation of no run or of a run never put there, and one
// whose RN_ columns are empty (it names no run's product) change neither figure, and a count of the
// screen's figure books nothing.  A difference goes to the latest transfer of a run put there, so
// that the screen shows the count.
TEST_P(FinishedStockTakeTest, WhatTheStockScreenLeavesOutOfAWarehouseItsTakeLeavesOutToo) {
    ExecAll({
        "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Units, Archive) "
        "VALUES (5, 'TURKEY', 'PELLET', '3MM', 'kg', 'No')",
        // R50: 50 put into DESPATCH, 10 of it allocated from there; R51: 30 put into the cool room.
        "INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, Product_Size, "
        "Family_Type, Package_Size, Qty_Produced, Next_Seq_No, Archive) VALUES "
        "('R50', '2026-11-05', 5, 'TURKEY', '3MM', 'PELLET', 25, 50, 1, 'No'), "
        "('R51', '2026-11-06', 5, 'TURKEY', '3MM', 'PELLET', 25, 30, 1, 'No')",
        "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
        "Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES "
        "('R50', 5, 'TURKEY', 'PELLET', '3MM', 25, '2026-11-05', 70, 50, 'DESPATCH'), "
        "('R51', 5, 'TURKEY', 'PELLET', '3MM', 25, '2026-11-06', 71, 30, 'COOL ROOM')",
        "INSERT INTO Master_Order_Qty_Allocated (Cust_No, Order_No, Order_Date, Seq_Number, Recipe_No, "
        "Family_Name, Family_Type, Product_Size, Package_Size, RN_Recipe_No, RN_Family_Name, "
        "RN_Family_Type, RN_Product_Size, RN_Package_Size, Prod_Run_No, Date_Allocated, Time_Allocated, "
        "Qty_to_Allocate, Warehouse_Name) VALUES "
        "('C1', 'O1', '2026-11-07', 1, 5, 'TURKEY', 'PELLET', '3MM', 25, 5, 'TURKEY', 'PELLET', '3MM', 25, "
        "'R50', '2026-11-07', '10:00:00', 10, 'DESPATCH')",
    });
    auto allocation = [](const char* order, const char* run, int qty, bool runProduct) {
        return std::string("INSERT INTO Master_Order_Qty_Allocated (Cust_No, Order_No, Order_Date, "
                           "Seq_Number, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, "
                           "RN_Recipe_No, RN_Family_Name, RN_Family_Type, RN_Product_Size, RN_Package_Size, "
                           "Prod_Run_No, Date_Allocated, Time_Allocated, Qty_to_Allocate, Warehouse_Name) "
                           "VALUES ('C1', '") +
               order + "', '2026-11-08', 1, 5, 'TURKEY', 'PELLET', '3MM', 25, " +
               (runProduct ? "5, 'TURKEY', 'PELLET', '3MM', 25" : "NULL, NULL, NULL, NULL, NULL") + ", '" +
               run + "', '2026-11-08', '10:00:00', " + std::to_string(qty) + ", 'DESPATCH')";
    };
    const struct {
        const char* what;
        std::string sql;
    } leftOut[] = {
        {"a transfer into DESPATCH of no run, the latest there",
         "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
         "Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES "
         "('R58', 5, 'TURKEY', 'PELLET', '3MM', 25, '2026-11-20', 72, 15, 'DESPATCH')"},
        {"an allocation from DESPATCH of a run put into the cool room alone",
         allocation("O2", "R51", 7, true)},
        {"an allocation from DESPATCH that names no run", allocation("O3", "", 4, true)},
        {"an allocation from DESPATCH whose RN_ columns are empty", allocation("O4", "R50", 3, false)},
    };
    const std::string onHand = "\"40\",\"10.00\",\" \",\"40.00\"";
    ASSERT_EQ(StockScreen("DESPATCH", "TURKEY"), onHand);
    for (const auto& row : leftOut) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(Insert(row.sql));
        EXPECT_EQ(StockScreen("DESPATCH", "TURKEY"), onHand);
        RunWizard({Take("DESPATCH"), Count(""), Count(""), Count(""), Count("")});
        ASSERT_EQ(shown_.size(), 5u);
        EXPECT_EQ(FieldTexts(shown_[4])[3], "TURKEY");
        EXPECT_EQ(FieldTexts(shown_[4])[11], "40.00");
    }
    // Two bags short: R50 takes the difference, and the screen shows the count.
    RunWizard({Take("DESPATCH"), Count(""), Count(""), Count(""), Count("38")});
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Prod_Run_No='R50'"), 48);
    EXPECT_EQ(Number("SELECT Qty_Transfered FROM Master_Product_Transfer WHERE Prod_Run_No='R58'"), 15);
    EXPECT_EQ(StockScreen("DESPATCH", "TURKEY"), "\"38\",\"10.00\",\" \",\"38.00\"");
}

INSTANTIATE_TEST_SUITE_P(Db, FinishedStockTakeTest, KorvelDatabases(), KorvelDatabaseName);

// The stock take on the demo plant: its variance page against the reviewed golden files, and how it looks.
class FinishedStockTakeGoldenTest : public DemoReportTest {};

std::vector<TDialogScript> DemoStockTakeAnswers() {
    return {TDialogScript{{{"StockTakeDate", "2026-12-14"}, {"Person", "P KELLY"}, {"Warehouse", "DESPATCH"}},
                          "Process"},
            TDialogScript{{{"StockTakeQty", "120"}}, "Process"},
            TDialogScript{{{"StockTakeQty", ""}}, "Process"},
            TDialogScript{{{"StockTakeQty", "40.5"}}, "Process"},
            TDialogScript{{{"StockTakeQty", ""}, {"ZeroQty", "1"}}, "Process"},
            TDialogScript{{{"StockTakeQty", "1000"}}, "Process"},
            TDialogScript{{}, "Cancel"}};
}

TEST_P(FinishedStockTakeGoldenTest, TheVariancePageMatchesItsReviewedPagesAndRenders) {
    ASSERT_NO_FATAL_FAILURE(BuildDemo());
    CheckGoldenCases("stock_sales", {{"wzStockTake_count", "FinishedProductStockTakeWizard", "wzStockTake",
                                      DemoStockTakeAnswers()}});
    std::string png =
        ScreenshotPath(std::string("wizard-wzStockTake-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(RenderPageToPng(InFolder("wzStockTake.htm"), png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
}

INSTANTIATE_TEST_SUITE_P(Db, FinishedStockTakeGoldenTest, KorvelDatabases(), KorvelDatabaseName);

// ---------------------------------------------------------------------------------------------------
// Stock location

class StockLocationTest : public StockFixtureTest {
protected:
    void Transfer(const char* run, int seq, int qty, const char* warehouse, int recipe = 5) {
        char sql[600];
        std::snprintf(
            sql, sizeof sql,
            "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
            "Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES "
            "('%s', %d, 'O''NEIL MASH', 'MASH', '3MM', 25, '2026-11-01', %d, %d, '%s')",
            run, recipe, seq, qty, warehouse);
        ASSERT_NO_FATAL_FAILURE(Insert(sql));
    }
    void WriteAllocation(const char* recipe = "5") {
        WriteFieldValues("Master_Order_Qty_Allocated",
                         {"Cust_No=C1", std::string("Recipe_No=") + recipe, "Family_Name=O'NEIL MASH",
                          "Family_Type=MASH", "Product_Size=3MM", "Package_Size=25"});
    }
    // The lines of the list as shown (after its title row), quantities as numbers, sorted.
    std::vector<std::string> ListLines() {
        std::vector<std::string> lines;
        EXPECT_EQ(shown_.size(), 1u);
        if (shown_.empty())
            return lines;
        std::string joined = shown_[0].Fields[1].Extra;
        size_t start = 0;
        bool first = true;
        while (start <= joined.size()) {
            size_t end = joined.find(';', start);
            std::string row =
                joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (first) {
                EXPECT_EQ(row, "Run No\tQty Transfered\tWarehouse Name");
            } else {
                size_t a = row.find('\t'), b = row.find('\t', a + 1);
                char qty[32];
                std::snprintf(qty, sizeof qty, "%g", std::atof(row.substr(a + 1, b - a - 1).c_str()));
                lines.push_back(row.substr(0, a) + "|" + qty + "|" + row.substr(b + 1));
            }
            first = false;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    void RunWizard() { RunByName("StockLocationWizard", "wzstockloc", {TDialogScript{{}, "Cancel"}}); }
};

TEST_P(StockLocationTest, TransfersAreGroupedByRunQuantityAndWarehouse) {
    Transfer("R1", 1, 100, "DESPATCH");
    Transfer("R1", 2, 100, "DESPATCH"); // equal quantities of one run and warehouse: one line of 200
    Transfer("R2", 3, 100, "DESPATCH");
    Transfer("R2", 4, 50, "DESPATCH"); // different quantities: two lines
    Transfer("R3", 5, 70, "DESPATCH");
    Transfer("R3", 6, 70, "COOL ROOM");    // two warehouses: two lines
    Transfer("R9", 7, 999, "DESPATCH", 6); // another product
    WriteAllocation();
    RunWizard();
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"R1|200|DESPATCH", "R2|100|DESPATCH", "R2|50|DESPATCH",
                                                     "R3|70|COOL ROOM", "R3|70|DESPATCH"}));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Caption, "Stock Location Wizard");
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    // A product never transferred: the headings alone.
    WriteAllocation("8");
    RunWizard();
    EXPECT_TRUE(ListLines().empty());
}

// An allocation without a package size lists the transfers without one: the record's empty value is the
// column's NULL.  A plant's older table lets a transfer go without a package size.
TEST_P(StockLocationTest, AnEmptyPackageSizeListsTheTransfersWithoutOne) {
    ASSERT_TRUE(Exec("DROP TABLE Master_Product_Transfer"));
    ASSERT_TRUE(
        Exec("CREATE TABLE Master_Product_Transfer (Prod_Run_No varchar(20), Recipe_No int, Family_Name "
             "varchar(60), Family_Type varchar(60), Product_Size varchar(6), Package_Size int NULL, "
             "Transfer_Date date, Next_Seq_Num int, Qty_Transfered decimal(14,2), Warehouse_Name "
             "varchar(60))"));
    Transfer("R1", 1, 100, "DESPATCH");
    ASSERT_NO_FATAL_FAILURE(Insert(
        "INSERT INTO Master_Product_Transfer (Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
        "Product_Size, Package_Size, Transfer_Date, Next_Seq_Num, Qty_Transfered, Warehouse_Name) VALUES "
        "('R2', 5, 'O''NEIL MASH', 'MASH', '3MM', NULL, '2026-11-01', 2, 60, 'BULK BAY')"));
    WriteFieldValues("Master_Order_Qty_Allocated", {"Cust_No=C1", "Recipe_No=5", "Family_Name=O'NEIL MASH",
                                                    "Family_Type=MASH", "Product_Size=3MM", "Package_Size="});
    RunWizard();
    EXPECT_EQ(ListLines(), std::vector<std::string>{"R2|60|BULK BAY"});
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
}

TEST_P(StockLocationTest, AMissingRecordOrValueEndsWithItsBox) {
    struct Case {
        std::vector<std::string> lines;
        const char* table;
        const char* text;
    };
    const Case cases[] = {
        {{"Recipe_No=5"}, "Master_Orders", "Could not validate temporary variables"},
        {{"Family_Name=A", "Family_Type=B"}, "Master_Order_Qty_Allocated", "Please Enter a Product Code"},
        {{"Recipe_No=5", "Family_Type=B"}, "Master_Order_Qty_Allocated", "Please Enter a Family Name"},
        {{"Recipe_No=5", "Family_Name=A"}, "Master_Order_Qty_Allocated", "Please Enter a Family Type"},
        {{"Recipe_No=5 or 1=1", "Family_Name=A", "Family_Type=B"},
         "Master_Order_Qty_Allocated",
         "The Recipe_No of this record (\"5 or 1=1\") is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFieldValues(c.table, c.lines);
        size_t before = boxes_.Shown().size();
        RunWizard();
        ASSERT_EQ(boxes_.Shown().size(), before + 1);
        EXPECT_EQ(boxes_.LastText(), c.text);
        EXPECT_TRUE(shown_.empty());
    }
}

TEST_P(StockLocationTest, ADialogThatCannotBeShownEndsTheWizard) {
    // The calling window is gone before the list could be shown: the dialog cannot be made at all, and
    // the wizard ends instead of trying it for ever.
    Transfer("R1", 1, 100, "DESPATCH");
    HWND gone = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    // The record as the form wrote it, naming the form's window.
    WriteFileBytes(InFolder("~FLDVALS.TMP"),
                   "TABLE Master_Order_Qty_Allocated\r\nRecipe_No=5\r\nFamily_Name=O'NEIL MASH\r\n"
                   "Family_Type=MASH\r\nProduct_Size=3MM\r\nPackage_Size=25\r\nENDREC\r\nHWINDOW " +
                       std::to_string(reinterpret_cast<uintptr_t>(gone)) + "\r\n");
    const report::TReportKey* row = report::FindReport(report::ReportTable(), "StockLocationWizard");
    ASSERT_NE(row, nullptr);
    ScriptedDialogs dialogs({TDialogScript{{}, "Cancel"}});
    report::RunReportRow(*row, gone);
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
}

INSTANTIATE_TEST_SUITE_P(Db, StockLocationTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
