// One stock figure for a raw material on every screen, on the demo plant: a clerk's receipt through the
// receipt form, a stock take of the production store, an estimate that makes a product, the batching
// system's export of that run uploaded, a sale entered on its docket line and the docket printed.  After each
// step the material's figure at each location is the same on the location's form (and in its column), in the
// location report and by the estimator's rule (receipts less sales), and the material's total the same on the
// Raw form, in its column and in the stock on hand report.  The two reports' last pages are kept as golden
// pages.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "demo_records.h"
#include "demo_report_fixture.h"
#include "metafile_printer.h"
#include "seam_recorders.h"
#include "test_env.h"

namespace {

const char* const Store = "KESTRAVON"; // the production store: the default location
const char* const Day = "2026-12-14";

class StockWalkTest : public DemoReportTest {
protected:
    void SetUp() override {
        DemoReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(BuildDemo());
        records_ = std::make_unique<TDemoRecords>();
        ASSERT_EQ(records_->LoadError(), "");
    }
    void TearDown() override {
        records_.reset();
        DemoReportTest::TearDown();
    }

    // A location's stock by the rule every report and the estimator use: its receipts less its sales.
    double Ledger(const std::string& location) {
        return Number("SELECT SUM(Qty_Received) FROM Raw_Material_Received WHERE Raw_Material_Name = '" +
                      material_ + "' AND Location_Name = '" + location + "'") -
               Number("SELECT SUM(Qty_Delivered) FROM Raw_Material_Invoice WHERE Raw_Material_Name = '" +
                      material_ + "' AND Location_Name = '" + location + "'");
    }

    // Every figure of the material after a step: the reports, the stored columns and the forms.
    void ExpectOneFigure(const char* step) {
        SCOPED_TRACE(step);
        FixedClock clock(2026, 12, 14, 17, 0);
        RunByName("RawMaterialLocation", "RAWMATLC", {TDialogScript{{{"RawMaterial", material_}}, "View"}});
        std::map<std::string, double> located;
        for (const auto& row : CsvRows(csv_))
            if (row.size() == 5 && row[0] == material_)
                located[row[2]] = PrintedNumber(row[4]);
        double total = 0;
        for (const std::string& location : Lines("SELECT Location_Name FROM Raw_Material_Location WHERE "
                                                 "Raw_Material_Name = '" +
                                                 material_ + "'")) {
            SCOPED_TRACE(location);
            double ledger = Ledger(location);
            total += ledger;
            ASSERT_EQ(located.count(location), 1u) << csv_;
            EXPECT_NEAR(located[location], ledger, 0.005) << "the location report";
            TDemoValues key{{"Raw_Material_Name", material_}, {"Location_Name", location}};
            EXPECT_NEAR(Number("SELECT Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name = '" +
                               material_ + "' AND Location_Name = '" + location + "'"),
                        ledger, 0.005)
                << "the location's column";
            EXPECT_NEAR(std::atof(records_->Shown("Raw_Material_Location", key, "Qty_On_Hand").c_str()),
                        ledger, 0.005)
                << "the location's form";
        }
        RunByName("RawMaterialTotalStocks", "TOTSTOCK",
                  {TDialogScript{{{"RawMaterial", material_}}, "View"}});
        std::vector<std::vector<std::string>> rows = CsvRows(csv_);
        ASSERT_GE(rows.size(), 2u) << csv_;
        ASSERT_EQ(rows[1].size(), 10u) << csv_;
        EXPECT_NEAR(PrintedNumber(rows[1][8]), total, 0.005) << "the stock on hand report";
        // The report's row adds up: what the ledger holds less what was sold.
        EXPECT_NEAR(PrintedNumber(rows[1][3]) - PrintedNumber(rows[1][6]), total, 0.005) << csv_;
        TDemoValues key{{"Raw_Material_Name", material_}};
        EXPECT_NEAR(Number("SELECT Total_Qty FROM Raw WHERE Raw_Material_Name = '" + material_ + "'"), total,
                    0.005)
            << "the material's column";
        EXPECT_NEAR(std::atof(records_->Shown("Raw", key, "Stock_On_Hand").c_str()), total, 0.005)
            << "the Raw form's stock on hand";
        EXPECT_NEAR(std::atof(records_->Shown("Raw", key, "Total_Qty").c_str()), total, 0.005)
            << "the Raw form's total";
    }

    void CheckGolden(const std::string& name, const std::string& bytes) {
        std::string path =
            UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\rawmat_maint\\tests\\golden\\" + name;
        if (!EnvValue("KORVEL_UPDATE_GOLDEN").empty() && GetParam() == TestDbKind::Sqlite)
            WriteFileBytes(path, bytes);
        EXPECT_EQ(bytes, ReadFileBytes(path)) << name;
    }

    std::unique_ptr<TDemoRecords> records_;
    std::string material_;
    ScriptedMessageBoxes boxes_{IDNO};
    ShellOpenRecorder opened_;
};

TEST_P(StockWalkTest, EveryScreenShowsOneStockFigureAfterEachStep) {
    // A product the plant makes (its latest runs first) and the main ingredient of its current version
    // that the plant keeps in the production store, where the stock take counts it; the material's other
    // stores keep what they hold.
    std::vector<std::vector<std::string>> choices = Rows(
        "SELECT p.Family_Name, p.Recipe_No, p.Family_Type, p.Product_Size, p.Package_Size, "
        "i.Raw_Material_Name FROM Master_Product_Production p JOIN Master_Product_Ingredient i ON "
        "i.Family_Name = p.Family_Name AND i.Recipe_No = p.Recipe_No AND i.Family_Type = p.Family_Type AND "
        "i.Product_Size = p.Product_Size AND i.Version_No = (SELECT MAX(c.Version_No) FROM "
        "Master_Product_Control c WHERE c.Family_Name = p.Family_Name AND c.Recipe_No = p.Recipe_No AND "
        "c.Family_Type = p.Family_Type AND c.Product_Size = p.Product_Size) JOIN Raw r ON "
        "r.Raw_Material_Name = i.Raw_Material_Name WHERE p.Stock_Status <> 'Estimate' AND r.No_Stock_Control "
        "= 'Yes' AND EXISTS (SELECT 1 FROM Raw_Material_Location l WHERE "
        "l.Raw_Material_Name = i.Raw_Material_Name AND l.Location_Name = '" +
        std::string(Store) + "') ORDER BY p.Prod_Date DESC, p.Prod_Run_No DESC, i.Qty_Per DESC");
    ASSERT_FALSE(choices.empty());
    const std::vector<std::string>& product = choices[0];
    material_ = product[5];
    SCOPED_TRACE(material_);
    ASSERT_NO_FATAL_FAILURE(ExpectOneFigure("the demo plant as built"));

    // 1. A delivery received into the store; none into a store that does not exist.
    TDemoValues receipt{{"Raw_Material_Name", material_}, {"Received_Date", Day},
                        {"Received_Time", "08:10:00"},    {"Qty_Received", "1200.00"},
                        {"Supplier", "GRAINCORP"},        {"Receive_Number", "G-77"},
                        {"Internal_Batch_Code", "G77-1"}};
    std::string count = "SELECT COUNT(*) FROM Raw_Material_Received";
    std::string before = One(count);
    TDemoValues misspelt = receipt;
    misspelt.push_back({"Location_Name", "BULK SHEDD"});
    EXPECT_EQ(records_->Add("Raw_Material_Received", misspelt),
              "No related record for relationship: LOCATION");
    EXPECT_EQ(One(count), before);
    receipt.push_back({"Location_Name", Store});
    ASSERT_EQ(records_->Add("Raw_Material_Received", receipt), "");
    ASSERT_NO_FATAL_FAILURE(ExpectOneFigure("a receipt"));

    // 2. The production store counted 40 below its stock.
    double counted = 0;
    {
        FixedClock clock(2026, 12, 14, 9, 0);
        counted = std::round(Ledger(Store)) - 40;
        RunByName("RawMaterialStockTakeWizard", "wzRawStock",
                  {TDialogScript{{{"StockTakeDate", Day},
                                  {"Person", One("SELECT MIN(Name) FROM Person")},
                                  {"Location", Store},
                                  {"Raw_Material_Name", material_}},
                                 "Process"},
                   TDialogScript{{{"StockTakeQty", std::to_string(counted)}}, "Process"}});
    }
    EXPECT_NEAR(Ledger(Store), counted, 0.005) << "the count booked";
    ASSERT_NO_FATAL_FAILURE(ExpectOneFigure("a stock take of the production store"));

    // 3. The planner makes the product for a customer's order; the estimator finds its materials in the
    // production store and offers to make it.
    ExecAll(
        {("INSERT INTO Master_Order_Items (Cust_No, Order_No, Name, Order_Date, Seq_Number, Package_Size, "
          "Recipe_No, Family_Name, Family_Type, Product_Size, Qty_Ordered, Status) SELECT MIN(Cust_no), "
          "'WALK-1', MIN(Name), '2026-12-14', 1, " +
          product[4] + ", " + product[1] + ", '" + product[0] + "', '" + product[2] + "', '" + product[3] +
          "', 2000, 'Pending' FROM Customer")
             .c_str()});
    boxes_.Answer(IDNO);  // not an estimate only
    boxes_.Answer(IDYES); // make it
    {
        FixedClock clock(2026, 12, 14, 10, 0);
        RunByName("MasterProductEstimateWizard", "mpprodest",
                  {TDialogScript{{{"CustomerOrder", "WALK-1"},
                                  {"BagSize", product[4]},
                                  {"ProdDate", Day},
                                  {"Person", One("SELECT MIN(Name) FROM Person")}},
                                 "OK"}});
    }
    std::vector<std::string> asked;
    std::string said;
    for (const TRecordedMessageBox& box : boxes_.Shown()) {
        asked.push_back(box.Caption);
        said += box.Caption + ": " + box.Text + "\n";
    }
    EXPECT_NE(std::find(asked.begin(), asked.end(), "Update Stock Location"), asked.end())
        << "the estimator found the materials short:\n"
        << said;
    EXPECT_NE(One("SELECT COUNT(*) FROM Raw_Material_Received WHERE Supplier = 'PRODUCT ESTIMATOR' AND "
                  "Received_Date = '2026-12-14' AND Location_Name = '" +
                  std::string(Store) + "' AND Raw_Material_Name = '" + material_ + "'"),
              "0")
        << said;
    // The run stands, made, with its draw.
    std::vector<std::vector<std::string>> runs =
        Rows("SELECT Prod_Run_No, Version_No, Stock_Status FROM Master_Product_Production WHERE Order_No = "
             "'WALK-1'");
    ASSERT_EQ(runs.size(), 1u) << said;
    EXPECT_EQ(runs[0][2], "Not Transferred");
    ASSERT_NO_FATAL_FAILURE(ExpectOneFigure("the product made"));

    // 4. The batching system's export of the run is uploaded: one more dosing of the material out of the
    // production store than the estimate drew.
    {
        const std::string file = InFolder("walk-genius.csv");
        WriteFileBytes(
            file, "\"GENIUS\"," +
                      One("SELECT Raw_Material_No FROM Raw WHERE Raw_Material_Name = '" + material_ + "'") +
                      ",\"\",\"" + material_ + "\",75.5,75.5,1," + product[1] + ",\"F" + runs[0][1] +
                      "\",\"" + product[0] + "\",1,\"B3\",\"" + Day + " 11:00:00\",\"\",\"\",\"OP1\"," +
                      runs[0][0] + ",\"\",\"\",\"\",\"\",\"\",\"\",\"FALSE\"\r\n");
        FixedClock clock(2026, 12, 14, 11, 0);
        const double before = Ledger(Store);
        RunByName("UploadGeniusData", "wzGenius", {TDialogScript{{{"InputFile", file}}, "Import"}});
        EXPECT_EQ(boxes_.LastText(), "Genius Data uploaded successfully") << csv_;
        EXPECT_NEAR(Ledger(Store), before - 75.5, 0.005) << "the dosing drawn";
    }
    ASSERT_NO_FATAL_FAILURE(ExpectOneFigure("a dosing of the run uploaded"));

    // 5. A customer buys some of the material out of the store: the order and its docket line, as the
    // clerk enters them.
    std::string customer = One("SELECT MIN(Cust_no) FROM Customer");
    ASSERT_EQ(records_->Add(
                  "Cust_Raw_Order",
                  {{"Cust_No", customer}, {"Order_No", "RW-1"}, {"Order_Date", Day}, {"Status", "Active"}}),
              "");
    ASSERT_EQ(records_->Add("Cust_Raw_Order_Item", {{"Order_No", "RW-1"},
                                                    {"Cust_no", customer},
                                                    {"Order_Date", Day},
                                                    {"Raw_Material_Name", material_},
                                                    {"Location_Name", Store},
                                                    {"Status", "Active"},
                                                    {"Qty_Units", "kg"},
                                                    {"Qty_Ordered", "500.00"}}),
              "");
    TDemoValues line{
        {"Cust_No", customer},   {"Order_No", "RW-1"}, {"Order_Date", Day},  {"Raw_Material_Name", material_},
        {"Status", "Active"},    {"Pallets_In", "0"},  {"Pallets_Out", "1"}, {"Qty_Delivered", "500.00"},
        {"Qty_Returned", "0.00"}};
    TDemoValues nowhere = line;
    nowhere.push_back({"Location_Name", "BULK SHEDD"});
    EXPECT_EQ(records_->Add("Raw_Material_Invoice", nowhere),
              "No related record for relationship: STOCKPOINT (Raw Material Location)");
    line.push_back({"Location_Name", Store});
    ASSERT_EQ(records_->Add("Raw_Material_Invoice", line), "");
    ASSERT_NO_FATAL_FAILURE(ExpectOneFigure("a sale"));

    // 6. The docket is printed: the sale is delivered, the stock stays where the sale left it.
    {
        TMetafilePrinter printer;
        FixedClock clock(2026, 12, 14, 14, 0);
        WriteFieldValues("Cust_Raw_Order", {"Cust_No=" + customer, "Order_No=RW-1", "Order_Date=2026-12-14"});
        RunByName("DeliveryDocket2", "deldoc", {TDialogScript{{}, "Print"}});
        EXPECT_NE(printer.Drawn, nullptr);
    }
    EXPECT_EQ(One("SELECT Status FROM Raw_Material_Invoice WHERE Order_No = 'RW-1'"), "Printed");
    ASSERT_NO_FATAL_FAILURE(ExpectOneFigure("the sale delivered"));

    // The reports as the walk leaves them, against their reviewed pages.
    FixedClock clock(2026, 12, 14, 17, 0);
    RunByName("RawMaterialTotalStocks", "TOTSTOCK", {TDialogScript{{{"RawMaterial", material_}}, "View"}});
    CheckGolden("TOTSTOCK_walk.htm", html_);
    CheckGolden("TOTSTOCK_walk.csv", csv_);
    RunByName("RawMaterialLocation", "RAWMATLC", {TDialogScript{{{"RawMaterial", material_}}, "View"}});
    CheckGolden("RAWMATLC_walk.htm", html_);
    CheckGolden("RAWMATLC_walk.csv", csv_);
}

INSTANTIATE_TEST_SUITE_P(Db, StockWalkTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
