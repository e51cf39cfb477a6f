// The Genius batching upload end to end on both databases: the sample export (a header, two batches of
// run 345, unbooked lines and a line with a bad number) through the upload dialog and the product size
// and production item dialogs as a user answers them, checked by the rows it writes, its log page and a
// second upload that changes nothing.
#include "chromium.h"
#include "demo_report_fixture.h"
#include "seam_recorders.h"

namespace {

using TRows = std::vector<std::vector<std::string>>;

// The plant before the upload: one default location, wheat (received, stock-controlled), barley
// (stock-controlled, spelt "YES", never received), salt (out of stock control), the product LAYER MASH
// with its version-2 recipe but no control row and no production item for run 345.
const char* const PlantRows[] = {
    "INSERT INTO Location (Name, Is_Default, Archive) VALUES ('MAIN STORE', 'Yes', 'No'), ('SILO 2', 'No', "
    "'No')",
    "INSERT INTO Product_Size (Product_Size, Units, Archive) VALUES ('MASH', 'kg', 'No'), ('PELLET', 'kg', "
    "'No')",
    "INSERT INTO Package_Size (Package_Size, Archive) VALUES (20, 'No'), (25, 'No')",
    "INSERT INTO Raw (Raw_Material_No, Raw_Material_Name, Units, No_Stock_Control, Total_Qty, Archive) "
    "VALUES "
    "(501, 'WHEAT', 'kg', 'Yes', 1000, 'No'), (502, 'BARLEY', 'kg', 'YES', 0, 'No'), (503, 'SALT', 'kg', "
    "'No', "
    "NULL, 'No')",
    "INSERT INTO Raw_Material_Location (Raw_Material_Name, Location_Name, Qty_On_Hand, Units, Archive) "
    "VALUES "
    "('WHEAT', 'MAIN STORE', 1000, 'kg', 'No')",
    "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, Received_Time, "
    "Qty_Received, Cost_Received, Receive_Number, Supplier, Archive, Internal_Batch_Code, "
    "Supplier_Batch_Code) "
    "VALUES ('WHEAT', 'MAIN STORE', '2026-12-01', '08:00:00', 1000, 250, 'GRN1', 'GRAIN CO', 'No', 'IB-W1', "
    "'SB-W1')",
    "INSERT INTO Family_Name (Family_Name, Certified, Archive) VALUES ('LAYER MASH', 'Yes', 'No')",
    "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Units, Expire_Months, "
    "Archive) VALUES (10500, 'LAYER MASH', 'FEED', 'MASH', 'kg', 3, 'No')",
    "INSERT INTO Master_Product_Ingredient (Recipe_No, Family_Name, Family_Type, Product_Size, Version_No, "
    "Created_Date, Created_Time, Raw_Material_Name, Qty_Required, Archive) VALUES "
    "(10500, 'LAYER MASH', 'FEED', 'MASH', 2, '2026-12-01', '08:00:00', 'WHEAT', 600, 'No'), "
    "(10500, 'LAYER MASH', 'FEED', 'MASH', 2, '2026-12-01', '08:00:00', 'BARLEY', 400.5, 'No')",
};

// Every table the upload writes, whole and in a fixed order.
const char* const Written[] = {
    "SELECT * FROM Raw ORDER BY Raw_Material_Name",
    "SELECT * FROM Raw_Material_Location ORDER BY Raw_Material_Name, Location_Name",
    "SELECT * FROM Master_Product ORDER BY Recipe_No, Product_Size",
    "SELECT * FROM Master_Product_Control ORDER BY Recipe_No, Product_Size, Version_No",
    "SELECT * FROM Master_Product_Production ORDER BY Prod_Run_No",
    "SELECT * FROM Raw_Material_Expenses ORDER BY Raw_Material_Name",
    "SELECT * FROM Raw_Material_Batch ORDER BY Raw_Material_Name, Batch_No",
    "SELECT * FROM Raw_Material_Received ORDER BY Raw_Material_Name, Received_Date, Received_Time",
    "SELECT * FROM SEQNUM ORDER BY TABLENAME",
};

// A decimal column as thousandths, the same text on both databases.
std::string Milli(const char* column) {
    return std::string("CAST(ROUND(") + column + "*1000) AS INT)";
}

// One booked dosing of LAYER MASH (recipe 10500, version F2) made on 14/12/2026: the raw material's
// number and name, the quantity used (also the planned one), the batch, and the run field as the file
// writes it.
std::string Dosing(const char* rawNo, const char* name, const char* used, int batch, const char* run) {
    return std::string("\"GENIUS\",") + rawNo + ",\"\",\"" + name + "\"," + used + "," + used + "," +
           std::to_string(batch) +
           ",10500,\"F2\",\"LAYER MASH\",1,\"B3\",\"2026-12-14 06:15:00\",\"\",\"\",\"OP1\"," + run +
           ",\"\",\"\",\"\",\"\",\"\",\"\",\"FALSE\"\r\n";
}

class GeniusUploadTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ASSERT_NO_FATAL_FAILURE(AddDemoCompany());
        ExecAll(PlantRows);
    }
    static std::string Sample() {
        return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\uploads\\tests\\samples\\genius.csv";
    }
    static TDialogScript Import(const std::string& file = Sample()) {
        return TDialogScript{{{"InputFile", file}}, "Import"};
    }
    static TDialogScript Size(const char* size) { return TDialogScript{{{"Product_Size", size}}, "Process"}; }
    static TDialogScript Item(const char* bagSize) {
        return TDialogScript{{{"ProductControl", "FEED"}, {"BagSize", bagSize}}, "Process"};
    }
    void Upload(std::vector<TDialogScript> answers) {
        RunByName("UploadGeniusData", "wzGenius", std::move(answers));
    }
    std::vector<TRows> Snapshot() {
        std::vector<TRows> tables;
        for (const char* sql : Written)
            tables.push_back(Rows(sql));
        return tables;
    }
    // The log page and its CSV file with the path of the file read, which differs from run to run, as
    // "<input file>".
    std::string LogFile(const char* ext, const std::string& input) {
        std::string text = ReadFileBytes(InFolder(std::string("wzGenius") + ext));
        for (size_t at; (at = text.find(input)) != std::string::npos;)
            text.replace(at, input.size(), "<input file>");
        return text;
    }
    void ExpectLogAsGolden(const std::string& input) {
        for (const char* ext : {".htm", ".csv"}) {
            std::string golden =
                UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\uploads\\tests\\golden\\wzGenius" + ext;
            std::string page = LogFile(ext, input);
            if (!EnvValue("KORVEL_UPDATE_GOLDEN").empty() && GetParam() == TestDbKind::Sqlite)
                WriteFileBytes(golden, page);
            EXPECT_EQ(page, ReadFileBytes(golden)) << ext;
        }
    }
};

const char* const ErrorsText =
    "Errors were generated please see report\n\n1 line of the file was not read for a "
    "value that is not a number where a number belongs; each is listed on the log page.";

TEST_P(GeniusUploadTest, TwoBatchesOfARunAreBookedOnceWithTheirStock) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    Upload({Import(), Size("MASH"), Item("25")});
    ASSERT_EQ(shown_.size(), 3u);
    EXPECT_EQ(shown_[0].Caption, "Upload Genius Data");
    EXPECT_EQ(shown_[0].Status, "Version No : 3.03 15/11/2006");
    EXPECT_EQ(shown_[1].Caption, "Select a Product Size Record");
    EXPECT_EQ(shown_[2].Caption, "Create Production Item Record");
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
    EXPECT_EQ(boxes.Shown()[0].Text, ErrorsText);
    EXPECT_EQ(boxes.Shown()[0].Caption, "Upload Genius Data");
    ASSERT_EQ(opened.Opened().size(), 1u);
    EXPECT_EQ(opened.Opened()[0], InFolder("wzGenius.htm"));

    // Raw materials: an unknown number makes one, under the name with its number when the name is taken.
    EXPECT_EQ(
        Rows("SELECT Raw_Material_No, Raw_Material_Name, No_Stock_Control, Units, Certified, Archive, " +
             Milli("Total_Qty") + " FROM Raw ORDER BY Raw_Material_No"),
        (TRows{{"501", "WHEAT", "Yes", "kg", "<NULL>", "No", "-201500"},
               {"502", "BARLEY", "YES", "kg", "<NULL>", "No", "-799250"},
               {"503", "SALT", "No", "kg", "<NULL>", "No", "<NULL>"},
               {"504", "WHEAT - 504", "Yes", "kg", "No", "No", "<NULL>"},
               {"999", "OATS", "Yes", "kg", "No", "No", "<NULL>"}}));
    // Every raw material at the default location; on hand moved by the usage of the controlled ones.
    EXPECT_EQ(Rows("SELECT Raw_Material_Name, Location_Name, Units, " + Milli("Qty_On_Hand") +
                   " FROM Raw_Material_Location ORDER BY Raw_Material_Name"),
              (TRows{{"BARLEY", "MAIN STORE", "Kg", "-799250"},
                     {"OATS", "MAIN STORE", "Kg", "<NULL>"},
                     {"SALT", "MAIN STORE", "Kg", "<NULL>"},
                     {"WHEAT", "MAIN STORE", "kg", "-201500"},
                     {"WHEAT - 504", "MAIN STORE", "Kg", "<NULL>"}}));
    // The product's control version in the size chosen, stamped with the wizard's start.
    EXPECT_EQ(Rows("SELECT Recipe_No, Family_Name, Family_Type, Product_Size, Created_Date, Created_Time, "
                   "Version_No, Archive, Approved_By, Recipe_Units_Total FROM Master_Product_Control"),
              (TRows{{"10500", "LAYER MASH", "FEED", "MASH", "2026-12-14", "09:30:00", "2", "No", "SYSTEM",
                      "kg"}}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM Master_Product"), "1");
    // The production item: totals of two batches of 1000 (the recipe's quantity, fraction dropped), 40
    // bags of 25 each; week 51 of 2026; expiry three months on; a certified family's codes.
    EXPECT_EQ(
        Rows(
            "SELECT Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, "
            "Created_Date, Created_Time, Batches_Req, Actual_Batches_Used, " +
            Milli("Qty_to_Produced") + ", " + Milli("Qty_Batched") +
            ", Bags_Required, Actual_Bags_Used, Stock_Status, Qty_Units, Person_Responsible, Version_No, "
            "Week_No, Expire_Date, Print_Batch_Code, Product_Batch_Code, Next_Seq_Number "
            "FROM Master_Product_Production"),
        (TRows{{"2026-12-14",
                "345",
                "10500",
                "LAYER MASH",
                "FEED",
                "MASH",
                "25",
                "2026-12-14",
                "09:30:00",
                "2",
                "2",
                "2000000",
                "2000000",
                "80",
                "80",
                "Not Transferred",
                "kg",
                "SYSTEM",
                "2",
                "51",
                "2027-03-14",
                "1 - 10500 - 345",
                "1 - 10500 - 2026-12-14 - 345",
                "0"}}));
    // Usage per run and raw material (batch 2 added to batch 1), and per batch.  Barley was never
    // received: "UNKNOWN", for batch 2 as well, though batch 1 wrote its draw; salt is out of stock control.
    // Each batch of wheat is costed from its receipt, not from the draw of the batch before.
    EXPECT_EQ(
        Rows("SELECT Raw_Material_Name, Internal_Batch_Code, Supplier_Batch_Code, " + Milli("Qty_Used") +
             ", " + Milli("Qty_Planned") + ", " + Milli("Cost") +
             ", Qty_Units, Prod_Run_No, Package_Size FROM Raw_Material_Expenses ORDER BY Raw_Material_Name"),
        (TRows{{"BARLEY", "UNKNOWN", "UNKNOWN", "799250", "800000", "0", "kg", "345", "25"},
               {"SALT", "Not Used in Stock Control", "Not Used in Stock Control", "10000", "10000", "0", "kg",
                "345", "25"},
               {"WHEAT", "IB-W1", "SB-W1", "1201500", "1200000", "500", "kg", "345", "25"}}));
    EXPECT_EQ(Rows("SELECT Raw_Material_Name, Batch_No, Internal_Batch_Code, " + Milli("Qty_Used") +
                   " FROM Raw_Material_Batch ORDER BY Raw_Material_Name, Batch_No"),
              (TRows{{"BARLEY", "1", "UNKNOWN", "399000"},
                     {"BARLEY", "2", "UNKNOWN", "400250"},
                     {"SALT", "1", "Not Used in Stock Control", "5000"},
                     {"SALT", "2", "Not Used in Stock Control", "5000"},
                     {"WHEAT", "1", "IB-W1", "601500"},
                     {"WHEAT", "2", "IB-W1", "600000"}}));
    // The negative receipts of the controlled raw materials, numbered from the shared sequence.
    EXPECT_EQ(Rows("SELECT Raw_Material_Name, Location_Name, Received_Date, Received_Time, " +
                   Milli("Qty_Received") +
                   ", Supplier, Internal_Batch_Code, Container_No, Supplier_Batch_Code, Package_Condition "
                   "FROM Raw_Material_Received WHERE Supplier = 'PRODUCT ESTIMATOR' ORDER BY Received_Time"),
              (TRows{{"WHEAT", "MAIN STORE", "2026-12-14", "1", "-601500", "PRODUCT ESTIMATOR", "IB-W1",
                      "IB-W1", "SB-W1", "Ok"},
                     {"BARLEY", "MAIN STORE", "2026-12-14", "2", "-399000", "PRODUCT ESTIMATOR", "UNKNOWN",
                      "UNKNOWN", "UNKNOWN", "Ok"},
                     {"WHEAT", "MAIN STORE", "2026-12-14", "3", "-600000", "PRODUCT ESTIMATOR", "IB-W1",
                      "IB-W1", "SB-W1", "Ok"},
                     {"BARLEY", "MAIN STORE", "2026-12-14", "4", "-400250", "PRODUCT ESTIMATOR", "UNKNOWN",
                      "UNKNOWN", "UNKNOWN", "Ok"}}));
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME = 'Raw_Material_Received'"), "5");
    ExpectLogAsGolden(Sample());
    std::string png = ScreenshotPath(std::string("upload-wzGenius-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    if (RenderPageToPng(InFolder("wzGenius.htm"), png, &why))
        EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
    else
        std::printf("log page not rendered: %s\n", why.c_str());

    // The same export again: every dosing finds its usage and batch rows; nothing changes, no dialog.
    std::vector<TRows> before = Snapshot();
    Upload({Import()});
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(boxes.LastText(), ErrorsText);
}

TEST_P(GeniusUploadTest, ASizeIsChosenBeforeAProductIsMadeAndCancelMakesNone) {
    // A product the plant does not know: without a size chosen, Cancel leaves its lines listed and no
    // master product or control row with an empty size.
    std::string file = InFolder("newproduct.csv");
    WriteFileBytes(file,
                   "\"GENIUS\",501,\"\",\"WHEAT\",10,10,1,777,\"F1\",\"NEW MASH\",1,\"B3\",\"2026-12-14\","
                   "\"\",\"\",\"OP1\",346,\"\",\"\",\"\",\"\",\"\",\"\",\"FALSE\"\r\n"
                   "\"GENIUS\",502,\"\",\"BARLEY\",10,10,1,777,\"F1\",\"NEW MASH\",1,\"B3\",\"2026-12-14\","
                   "\"\",\"\",\"OP1\",346,\"\",\"\",\"\",\"\",\"\",\"\",\"FALSE\"\r\n");
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    Upload({Import(file), TDialogScript{{}, "Cancel"}});
    EXPECT_EQ(One("SELECT COUNT(*) FROM Master_Product WHERE Recipe_No = 777"), "0");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Master_Product_Control WHERE Recipe_No = 777"), "0");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Master_Product_Production"), "0");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw_Material_Expenses"), "0");
    EXPECT_EQ(CountOf(csv_, "No Product Size Selected"), 2) << csv_;
    EXPECT_EQ(boxes.LastText(), "Errors were generated please see report");

    // Chosen the next time, the size makes the product; Cancel in the production item dialog ends the
    // wizard there, with what was made kept.
    Upload({Import(file), Size("PELLET"), TDialogScript{{}, "Cancel"}});
    EXPECT_EQ(Rows("SELECT Family_Name, Family_Type, Product_Size FROM Master_Product WHERE Recipe_No = 777"),
              (TRows{{"NEW MASH", "FEED", "PELLET"}}));
    EXPECT_EQ(One("SELECT Product_Size FROM Master_Product_Control WHERE Recipe_No = 777"), "PELLET");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Master_Product_Production"), "0");
    ASSERT_GE(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[boxes.Shown().size() - 2].Text, "Wizard has been terminated");
    EXPECT_EQ(boxes.LastText(), "Genius Data uploaded successfully");
}

TEST_P(GeniusUploadTest, PackageSizeZeroAndAReceiptWithoutQuantityDivideByNothing) {
    // The latest wheat receipt carries a cost but no quantity.
    ASSERT_TRUE(Exec("UPDATE Raw_Material_Received SET Qty_Received = 0"));
    std::string file = InFolder("zero.csv");
    WriteFileBytes(file, "\"GENIUS\",501,\"\",\"WHEAT\",600,600,1,10500,\"F2\",\"LAYER MASH\",1,\"B3\","
                         "\"2026-12-14\",\"\",\"\",\"OP1\",345,\"\",\"\",\"\",\"\",\"\",\"\",\"FALSE\"\r\n");
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    Upload({Import(file), Size("MASH"), Item("0")});
    EXPECT_EQ(boxes.LastText(), "Genius Data uploaded successfully");
    EXPECT_EQ(Rows("SELECT Package_Size, Batches_Req, " + Milli("Qty_Batched") +
                   ", Bags_Required, Actual_Bags_Used FROM Master_Product_Production"),
              (TRows{{"0", "1", "1000000", "0", "0"}}));
    EXPECT_EQ(One("SELECT " + Milli("Cost") + " FROM Raw_Material_Expenses"), "0");
}

TEST_P(GeniusUploadTest, TwoDefaultLocationsStopBeforeAnyLine) {
    ASSERT_TRUE(Exec("UPDATE Location SET Is_Default = 'Yes'"));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    std::vector<TRows> before = Snapshot();
    Upload({Import()});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text,
              "There is more than 1 Default Location for your Company please update the "
              "Location Records for only 1 default Company");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Warning Message");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_NE(html_.find("</html>"), std::string::npos) << html_;
    EXPECT_TRUE(opened.Opened().empty());
}

// A dosing whose batch row, draw, location figure or total could not be written is not booked at all (its
// usage, run totals and stock movement go with it) and is listed, with the material's figures in step with
// its ledger; the next upload of the same file books it once, so the two leave what one clean upload
// leaves.
TEST_P(GeniusUploadTest, ADosingThatFailedAnywhereIsBookedOnceByTheNextUpload) {
    // The second batch of wheat: its usage row is there from the first batch, so only the batch row tells
    // a later upload that this dosing is booked.
    const struct {
        const char* start;
        const char* part;
        int nth;
    } failures[] = {
        {"insert into Raw_Material_Batch", "'WHEAT'", 2},
        {"insert into Raw_Material_Received", "'WHEAT'", 2},
        {"update Raw_Material_Location set Qty_On_Hand=-", "'WHEAT'", 1},
        {"update Raw set Total_Qty=", "'WHEAT'", 2},
    };
    // The plant as it was, put back before each failure.
    const char* const tables[] = {"Raw",
                                  "Raw_Material_Location",
                                  "Master_Product",
                                  "Master_Product_Control",
                                  "Master_Product_Production",
                                  "Raw_Material_Expenses",
                                  "Raw_Material_Batch",
                                  "Raw_Material_Received",
                                  "SEQNUM"};
    for (const char* table : tables)
        ASSERT_TRUE(Exec(std::string("CREATE TABLE keep_") + table + " AS SELECT * FROM " + table));
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.start);
        for (const char* table : tables)
            ASSERT_TRUE(Exec(std::string("DELETE FROM ") + table) &&
                        Exec(std::string("INSERT INTO ") + table + " SELECT * FROM keep_" + table));
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        FixedClock clock(2026, 12, 14, 9, 30);
        {
            StatementFault fail(failure.start, failure.part, failure.nth);
            Upload({Import(), Size("MASH"), Item("25")});
            EXPECT_NE(fail.Failed().find("SQLExecDirect"), std::string::npos) << fail.Failed();
        }
        EXPECT_EQ(CountOf(csv_, "Usage Not Booked"), 1) << csv_;
        EXPECT_EQ(One("SELECT " + Milli("Qty_Used") +
                      " FROM Raw_Material_Expenses WHERE Raw_Material_Name = 'WHEAT'"),
                  "601500");
        // Only the first batch drawn, and every figure says so.
        EXPECT_EQ(Rows("SELECT " + Milli("SUM(Qty_Received)") +
                       " FROM Raw_Material_Received WHERE Raw_Material_Name = 'WHEAT'"),
                  (TRows{{"398500"}}));
        EXPECT_EQ(One("SELECT " + Milli("Qty_On_Hand") +
                      " FROM Raw_Material_Location WHERE Raw_Material_Name = "
                      "'WHEAT'"),
                  "398500");
        EXPECT_EQ(One("SELECT " + Milli("Total_Qty") + " FROM Raw WHERE Raw_Material_Name = 'WHEAT'"),
                  "398500");

        Upload({Import()});
        EXPECT_EQ(CountOf(csv_, "Usage Not Booked"), 0) << csv_;
        EXPECT_EQ(Rows("SELECT Raw_Material_Name, " + Milli("Qty_Used") + ", " + Milli("Qty_Planned") +
                       " FROM Raw_Material_Expenses ORDER BY Raw_Material_Name"),
                  (TRows{{"BARLEY", "799250", "800000"},
                         {"SALT", "10000", "10000"},
                         {"WHEAT", "1201500", "1200000"}}));
        EXPECT_EQ(Rows("SELECT Raw_Material_Name, Batch_No, " + Milli("Qty_Used") +
                       " FROM Raw_Material_Batch ORDER BY Raw_Material_Name, Batch_No"),
                  (TRows{{"BARLEY", "1", "399000"},
                         {"BARLEY", "2", "400250"},
                         {"SALT", "1", "5000"},
                         {"SALT", "2", "5000"},
                         {"WHEAT", "1", "601500"},
                         {"WHEAT", "2", "600000"}}));
        EXPECT_EQ(Rows("SELECT Batches_Req, Actual_Batches_Used, " + Milli("Qty_to_Produced") +
                       ", Bags_Required FROM Master_Product_Production"),
                  (TRows{{"2", "2", "2000000", "80"}}));
        EXPECT_EQ(Rows("SELECT Raw_Material_Name, " + Milli("Qty_On_Hand") +
                       " FROM Raw_Material_Location WHERE Qty_On_Hand IS NOT NULL ORDER BY 1"),
                  (TRows{{"BARLEY", "-799250"}, {"WHEAT", "-201500"}}));
        EXPECT_EQ(Rows("SELECT Raw_Material_Name, " + Milli("Total_Qty") +
                       " FROM Raw WHERE Total_Qty IS NOT NULL ORDER BY 1"),
                  (TRows{{"BARLEY", "-799250"}, {"WHEAT", "-201500"}}));
        EXPECT_EQ(
            Rows("SELECT Raw_Material_Name, " + Milli("Qty_Received") +
                 " FROM Raw_Material_Received WHERE Supplier = 'PRODUCT ESTIMATOR' ORDER BY 1, 2"),
            (TRows{
                {"BARLEY", "-400250"}, {"BARLEY", "-399000"}, {"WHEAT", "-601500"}, {"WHEAT", "-600000"}}));
        // The number the failed dosing drew went back with it: four receipts, four numbers.
        EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME = 'Raw_Material_Received'"), "5");
    }
}

// A line whose run is known names it for the lines after it that name none, even when the line itself
// is refused; a line whose run cannot be read leaves the lines after it without one refused, until a
// line names a run again.  None of them is booked to the run before.
TEST_P(GeniusUploadTest, LinesOfARunThatCouldNotBeReadAreNotBookedToTheRunBefore) {
    std::string file = InFolder("runs.csv");
    WriteFileBytes(file, Dosing("501", "WHEAT", "100", 1, "345") +      // line 1: run 345 made
                             Dosing("5O1", "WHEAT", "100", 2, "346") +  // a raw material number that is none
                             Dosing("501", "WHEAT", "100", 2, "\"\"") + // of run 346, which has no item
                             Dosing("501", "WHEAT", "100", 3, "34?7") + // line 4: its run not read
                             Dosing("502", "BARLEY", "100", 3, "\"\"") +
                             Dosing("501", "WHEAT", "100", 4, "x") + // line 6: another run not read
                             Dosing("503", "SALT", "100", 4, "0") +
                             Dosing("501", "WHEAT", "100", 5, "345") + // run 345 again
                             Dosing("503", "SALT", "100", 5, "\"\""));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    Upload({Import(file), Size("MASH"), Item("25")});
    EXPECT_EQ(shown_.size(), 3u);
    EXPECT_EQ(Rows("SELECT Prod_Run_No, Batch_No, Raw_Material_Name FROM Raw_Material_Batch "
                   "ORDER BY Batch_No, Raw_Material_Name"),
              (TRows{{"345", "1", "WHEAT"}, {"345", "5", "SALT"}, {"345", "5", "WHEAT"}}));
    EXPECT_EQ(Rows("SELECT Prod_Run_No, Batches_Req FROM Master_Product_Production"), (TRows{{"345", "2"}}));
    EXPECT_EQ(csv_, "\"Production Date\",\"Run No\",\"Recipe No\",\"Family Name\",\"Version No\","
                    "\"Raw Material Name\",\"Error Type\"\r\n"
                    "\"Line 2\",\"Raw Material No \"\"5O1\"\" is not a number; the line was not read\"\r\n"
                    "\"14/12/2026\",\"346\",\"10500\",\"LAYER MASH\",\"2\",\"\",\"No Production Item "
                    "Record\"\r\n"
                    "\"Line 4\",\"Run No \"\"34?7\"\" is not a number; the line was not read\"\r\n"
                    "\"Line 5\",\"belongs to the run of line 4, which was not read\"\r\n"
                    "\"Line 6\",\"Run No \"\"x\"\" is not a number; the line was not read\"\r\n"
                    "\"Line 7\",\"belongs to the run of line 6, which was not read\"\r\n");
    EXPECT_EQ(boxes.LastText().rfind("Errors were generated please see report", 0), 0u) << boxes.LastText();
}

// A later delivery between two batches of a run: the second batch is drawn from it, and its usage is
// the material's under that delivery's batch code, beside the first batch's under its own.
TEST_P(GeniusUploadTest, ABatchFromALaterDeliveryKeepsItsUsage) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    std::string morning = InFolder("morning.csv"), day = InFolder("day.csv");
    WriteFileBytes(morning, Dosing("501", "WHEAT", "600", 1, "345"));
    WriteFileBytes(day, Dosing("501", "WHEAT", "600", 1, "345") + Dosing("501", "WHEAT", "500", 2, "345"));
    Upload({Import(morning), Size("MASH"), Item("25")});
    ASSERT_TRUE(Exec("INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, "
                     "Received_Time, Qty_Received, Cost_Received, Receive_Number, Supplier, Archive, "
                     "Internal_Batch_Code, Supplier_Batch_Code) VALUES ('WHEAT', 'MAIN STORE', '2026-12-10', "
                     "'08:00:00', 1000, 300, 'GRN2', 'GRAIN CO', 'No', 'IB-W2', 'SB-W2')"));
    Upload({Import(day)});
    EXPECT_EQ(boxes.LastText(), "Genius Data uploaded successfully");
    EXPECT_EQ(Rows("SELECT Internal_Batch_Code, Supplier_Batch_Code, " + Milli("Qty_Used") + ", " +
                   Milli("Qty_Planned") + ", " + Milli("Cost") +
                   " FROM Raw_Material_Expenses ORDER BY Internal_Batch_Code"),
              (TRows{{"IB-W1", "SB-W1", "600000", "600000", "250"},
                     {"IB-W2", "SB-W2", "500000", "500000", "300"}}));
    EXPECT_EQ(Rows("SELECT Batch_No, Internal_Batch_Code, " + Milli("Qty_Used") +
                   " FROM Raw_Material_Batch ORDER BY Batch_No"),
              (TRows{{"1", "IB-W1", "600000"}, {"2", "IB-W2", "500000"}}));
    EXPECT_EQ(Rows("SELECT Batches_Req, " + Milli("Qty_Batched") + " FROM Master_Product_Production"),
              (TRows{{"2", "2000000"}}));
    EXPECT_EQ(Rows("SELECT Internal_Batch_Code, " + Milli("Qty_Received") +
                   " FROM Raw_Material_Received WHERE Supplier = 'PRODUCT ESTIMATOR' ORDER BY Received_Time"),
              (TRows{{"IB-W1", "-600000"}, {"IB-W2", "-500000"}}));

    // The day's export again books nothing.
    std::vector<TRows> before = Snapshot();
    Upload({Import(day)});
    EXPECT_EQ(Snapshot(), before);
}

// Two raw materials under one number, as the plant has them until they are combined: a line is booked
// to the one the file names, a line naming neither to the first by name, and a second upload of the
// file finds them there and books nothing again.
TEST_P(GeniusUploadTest, OfTwoMaterialsUnderOneNumberTheFilesNameIsBooked) {
    ASSERT_TRUE(Exec("INSERT INTO Raw (Raw_Material_No, Raw_Material_Name, Units, No_Stock_Control, Archive) "
                     "VALUES (501, 'AWNLESS WHEAT', 'kg', 'No', 'No')"));
    std::string file = InFolder("twowheats.csv");
    WriteFileBytes(file, Dosing("501", "AWNLESS WHEAT", "50", 1, "345") +
                             Dosing("501", "WHEAT", "600", 1, "345") + Dosing("501", "SPELT", "7", 2, "345"));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    Upload({Import(file), Size("MASH"), Item("25")});
    EXPECT_EQ(boxes.LastText(), "Genius Data uploaded successfully");
    EXPECT_EQ(
        Rows("SELECT Raw_Material_Name, Batch_No, " + Milli("Qty_Used") +
             " FROM Raw_Material_Batch ORDER BY Raw_Material_Name, Batch_No"),
        (TRows{{"AWNLESS WHEAT", "1", "50000"}, {"AWNLESS WHEAT", "2", "7000"}, {"WHEAT", "1", "600000"}}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw"), "4") << "no raw material is made for a known number";

    std::vector<TRows> before = Snapshot();
    Upload({Import(file)});
    EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Db, GeniusUploadTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
