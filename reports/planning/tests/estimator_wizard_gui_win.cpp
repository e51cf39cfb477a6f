// The master product estimator run by name with scripted dialogs and answers, on both databases, down its
// three roads: an estimate recorded, the product made, and stock short.  Each is checked by the rows it
// writes and by its estimate page and raw material list against reviewed files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "chromium.h"
#include "demo_report_fixture.h"
#include "planning/estimatorwizard.h"
#include "seam_recorders.h"
#include "test_env.h"

namespace {

// These are the values the Windows MessageBox call returns for IDYES and IDNO. The plain 1 queued
// in some tests is IDOK, for boxes that only have an OK button.
constexpr int Yes = 6, No = 7;

const char* const Key = "MasterProductEstimateWizard";

// A blank text counts as digits on purpose, because a blank run number asks the wizard for the
// next automatic one. The range is not judged here: 0012 passes, and the refusal of 0 or of an
// overlong number is tested in TypedRunNumbersOnlyMoveTheSequenceForward.
TEST(EstimatorChecks, RunNumbersAreDigitsOnly) {
    struct Case {
        const char* text;
        bool digits;
    };
    // The last case is a single byte above 0x7F, which is negative where char is signed; it must
    // come out as no digit whatever the locale says. The sign, the leading blank and the decimal
    // point show that no number parsing is involved, only a look at each character.
    for (const Case& c : {Case{"", true}, Case{"58", true}, Case{"0012", true}, Case{"12a", false},
                          Case{"-5", false}, Case{" 5", false}, Case{"5.0", false}, Case{"\xB2", false}})
        EXPECT_EQ(report::IsAllDigits(c.text), c.digits) << c.text;
}

// Each test follows the same path: SetUp lays down one product with its recipe, prices, expenses
// and orders, the test adds a default family type and stock receipts, queues the message box
// answers, and calls Run with one script per dialog answer. After that the database, the recorded
// boxes and dialogs, and the pages read back by Run are compared. Stock and answers must be in
// place before Run, since the wizard runs to its end inside that call.
class EstimatorWizardTest : public DemoReportTest {
protected:
    // Extends the base set-up with a plant of one product, recipe 7, version 2. No stock and no
    // default family type is inserted here, because the tests differ in just those.
    void SetUp() override {
        DemoReportTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here; otherwise the inserts would run without a database behind them.
        if (IsSkipped() || HasFatalFailure())
            return;
        // An ASSERT inside a helper leaves only the helper. The ASSERT_NO_FATAL_FAILURE wrapper,
        // here and around the calls below, is what carries the stop on to the caller.
        ASSERT_NO_FATAL_FAILURE(CreateDemoTables());
        ASSERT_NO_FATAL_FAILURE(AddDemoCompany());
        // The numbers here feed the expected values of the tests. The sequence stands at 57, so
        // the first automatic run is 58. A loss factor of 5 turns 10000 into 10500, and the least
        // order of 5000 is the divisor when the labour cost is scaled. Wheat has a reorder level
        // of 9000 to be fallen below. The recipe rows repeat the control record's version, date
        // and time and must be changed together with it. The apostrophes in a material and a
        // customer name check that the wizard quotes them in its own SQL.
        for (const char* sql : {
                 "INSERT INTO seqnum (tablename, nextid) VALUES ('PRODUCTION ITEM RUN NO', 57)",
                 "INSERT INTO Family_Name (Family_Name, Certified) VALUES ('LAYER MASH', 'Yes')",
                 "INSERT INTO Package_Size (Package_Size) VALUES (25)",
                 "INSERT INTO Staff (Name, Archive) VALUES ('ANNA', 'No')",
                 "INSERT INTO Location (Name, Is_Default) VALUES ('MILL', 'Yes')",
                 "INSERT INTO Location (Name, Is_Default) VALUES ('SHED', 'No')",
                 "INSERT INTO System_Options (Raw_Material_Surcharge) VALUES (1.1)",
                 "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Run_Time, "
                 "Loss_Factor, Die_Change_Time, Min_Order_Qty, Units, Expire_Months, Methodology) VALUES (7, "
                 "'LAYER MASH', 'PELLET', '3MM', 4, 5, 2, 5000, 'kg', 6, 'Mix, then pellet at 80 C')",
                 "INSERT INTO Master_Product_Control (Recipe_No, Family_Name, Family_Type, Product_Size, "
                 "Version_No, Created_Date, Created_Time, Recipe_Units_Total, Weight_Volumn, Archive) VALUES "
                 "(7, "
                 "'LAYER MASH', 'PELLET', '3MM', 2, '2026-01-05', '08:15:00', 'kg', 1, 'No')",
                 "INSERT INTO Ingredient_Category (Category_Name, Display_Order) VALUES ('GRAIN', 1)",
                 "INSERT INTO Ingredient_Category (Category_Name, Display_Order) VALUES ('PREMIX', 2)",
                 "INSERT INTO Ingredient_Category (Category_Name, Display_Order) VALUES ('PACKAGING', 3)",
                 "INSERT INTO Raw (Raw_Material_No, Raw_Material_Name, Category_Name, Units, "
                 "No_Stock_Control, "
                 "Total_Qty, Reorder_Level) VALUES (1, 'Wheat', 'GRAIN', 'kg', 'Yes', 0, 9000)",
                 "INSERT INTO Raw (Raw_Material_No, Raw_Material_Name, Category_Name, Units, "
                 "No_Stock_Control, "
                 "Total_Qty, Reorder_Level) VALUES (2, 'Farmer''s Mix', 'PREMIX', 'kg', 'Yes', 0, 0)",
                 "INSERT INTO Raw (Raw_Material_No, Raw_Material_Name, Category_Name, Units, "
                 "No_Stock_Control, "
                 "Total_Qty, Reorder_Level) VALUES (3, 'Water', 'PREMIX', 'kg', 'No', 0, 0)",
                 "INSERT INTO Raw (Raw_Material_No, Raw_Material_Name, Category_Name, Units, "
                 "No_Stock_Control, "
                 "Total_Qty, Reorder_Level) VALUES (4, 'Bags', 'PACKAGING', 'units', 'Yes', 0, 0)",
                 // 60% wheat, 20% of a premix weighed in grams, 20% water, and a bag per 25 kg.
                 "INSERT INTO Master_Product_Ingredient (Recipe_No, Family_Name, Family_Type, Product_Size, "
                 "Version_No, Created_Date, Created_Time, Raw_Material_Name, Qty_Required, Qty_Per, "
                 "Qty_Units) "
                 "VALUES (7, 'LAYER MASH', 'PELLET', '3MM', 2, '2026-01-05', '08:15:00', 'Wheat', 600, 60, "
                 "'kg')",
                 "INSERT INTO Master_Product_Ingredient (Recipe_No, Family_Name, Family_Type, Product_Size, "
                 "Version_No, Created_Date, Created_Time, Raw_Material_Name, Qty_Required, Qty_Per, "
                 "Qty_Units) "
                 "VALUES (7, 'LAYER MASH', 'PELLET', '3MM', 2, '2026-01-05', '08:15:00', 'Farmer''s Mix', "
                 "200, 20, 'gm')",
                 "INSERT INTO Master_Product_Ingredient (Recipe_No, Family_Name, Family_Type, Product_Size, "
                 "Version_No, Created_Date, Created_Time, Raw_Material_Name, Qty_Required, Qty_Per, "
                 "Qty_Units) "
                 "VALUES (7, 'LAYER MASH', 'PELLET', '3MM', 2, '2026-01-05', '08:15:00', 'Water', 200, 20, "
                 "'kg')",
                 "INSERT INTO Master_Product_Ingredient (Recipe_No, Family_Name, Family_Type, Product_Size, "
                 "Version_No, Created_Date, Created_Time, Raw_Material_Name, Qty_Required, Qty_Per, "
                 "Qty_Units) "
                 "VALUES (7, 'LAYER MASH', 'PELLET', '3MM', 2, '2026-01-05', '08:15:00', 'Bags', 0.04, 0, "
                 "'units')",
                 "INSERT INTO Supplier_Raw_Material (Supplier_Name, Raw_Material_Name, Price_Date, "
                 "Purchase_Size, "
                 "Purchase_Price, Ingred_Price_Unit, Ingred_Units, Archive) VALUES ('Grain Co', 'Wheat', "
                 "'2026-10-01', 1000, 300, 0.3, 'kg', 'No')",
                 "INSERT INTO Supplier_Raw_Material (Supplier_Name, Raw_Material_Name, Price_Date, "
                 "Purchase_Size, "
                 "Purchase_Price, Ingred_Price_Unit, Ingred_Units, Archive) VALUES ('Premix Ltd', 'Farmer''s "
                 "Mix', '2026-10-01', 25, 50, 2, 'kg', 'No')",
                 "INSERT INTO Supplier_Raw_Material (Supplier_Name, Raw_Material_Name, Price_Date, "
                 "Purchase_Size, "
                 "Purchase_Price, Ingred_Price_Unit, Ingred_Units, Archive) VALUES ('Sack Co', 'Bags', "
                 "'2026-10-01', 100, 40, 0.4, 'each', 'No')",
                 "INSERT INTO Expense_List (Recipe_No, Family_Name, Family_Type, Product_Size, "
                 "Expense_Description, Expense_Cost, Base_Units, Units, Total_Units, Apply_Scale_Factor, "
                 "Archive) "
                 "VALUES (7, 'LAYER MASH', 'PELLET', '3MM', 'Labour', 50, 1, 'Hour', 2, 'Yes', 'No')",
                 "INSERT INTO Expense_List (Recipe_No, Family_Name, Family_Type, Product_Size, "
                 "Expense_Description, Expense_Cost, Base_Units, Units, Total_Units, Apply_Scale_Factor, "
                 "Archive) "
                 "VALUES (7, 'LAYER MASH', 'PELLET', '3MM', 'Overhead', 10, 2, '%', 0, 'No', 'No')",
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
             })
            ASSERT_NO_FATAL_FAILURE(Insert(sql));
    }
    // Runs any statement, not only an INSERT; some tests pass an UPDATE or a DELETE. On failure it
    // prints the database's error and the statement, which matters in SetUp where one assertion
    // serves the whole list.
    void Insert(const std::string& sql) { ASSERT_TRUE(Exec(sql)) << direct_.LastError() << "\n" << sql; }
    // The tests that make the product from stock-take containers use PETFOOD and the others FEED,
    // while the product's own type stays PELLET throughout. Call it once per test, before Run: a
    // second call would add a second row marked as default.
    void DefaultFamilyType(const char* type) {
        ASSERT_NO_FATAL_FAILURE(Insert(
            std::string("INSERT INTO Family_Type (Family_Type, is_default) VALUES ('") + type + "', 'Yes')"));
    }
    // Adds one row to the stock ledger. A positive quantity is a delivery or a count, a negative
    // one a draw; the supplier tells them apart, with STOCKTAKE marking a count and PRODUCT
    // ESTIMATOR a draw by the wizard. The texts go into the SQL as they are, so a caller must
    // double an apostrophe itself, as in Farmer''s Mix.
    void Receipt(const char* name, const char* location, const char* date, double qty, const char* supplier,
                 const char* batch, const char* container) {
        // Each receipt at its own time: material, location, date and time find one row of the ledger.
        char time[16];
        // The counter is raised first, so a test's first receipt is at 08:01, the second at 08:02,
        // and so on. The order of the calls is therefore the order in time, which matters where a
        // draw and a count fall on one day. The remainder keeps the minute valid, but from the
        // 61st receipt on the times repeat.
        std::snprintf(time, sizeof time, "08:%02d:00", ++receipts_ % 60);
        ASSERT_NO_FATAL_FAILURE(Insert(
            std::string("INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, "
                        "Received_Time, Qty_Received, Supplier, Reference_Number, Internal_Batch_Code, "
                        "Supplier_Batch_Code, Container_No, Archive) VALUES ('") +
            name + "', '" + location + "', '" + date + "', '" + time + "', " + std::to_string(qty) + ", '" +
            supplier + "', 'PO-" + batch + "', '" + batch + "', 'S" + batch + "', '" + container +
            "', 'No')"));
    }
    // Enough of everything at the mill, received from suppliers.
    void SupplierStock(double wheat) {
        // The argument is the total wheat at the mill, split over two containers: 16000 becomes
        // 5000 and 11000, 6000 becomes 5000 and 1000. It must be above 5000, or the second receipt
        // would be zero or a draw.
        ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-11-01", 5000, "Grain Co", "W1", "C1"));
        ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-11-10", wheat - 5000, "Grain Co", "W2", "C2"));
        // Wheat in another location must not count for a run at the mill. The short stock test
        // depends on it: 2000 at the mill is less than the 2400 needed, but with these 700 it
        // would be 2700 and enough.
        ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "SHED", "2026-11-11", 700, "Grain Co", "W3", "C3"));
        ASSERT_NO_FATAL_FAILURE(
            Receipt("Farmer''s Mix", "MILL", "2026-11-02", 100, "Premix Ltd", "F1", "C4"));
        ASSERT_NO_FATAL_FAILURE(Receipt("Bags", "MILL", "2026-11-03", 1000, "Sack Co", "B1", "C5"));
    }
    // Runs the wizard once from start to end, taking one script for each time a dialog is
    // answered. The clock is fixed only for this call, so what the wizard draws is dated
    // 2026-12-14 at 09:30:00, later than all receipts made by the tests. The raw material list is
    // read back here because the checks work on these copies; a second Run replaces them.
    void Run(std::vector<TDialogScript> answers) {
        FixedClock clock(2026, 12, 14, 9, 30);
        RunByName(Key, "mpprodest", std::move(answers));
        listHtml_ = ReadFileBytes(InFolder("rawprodlist.htm"));
        listCsv_ = ReadFileBytes(InFolder("rawprodlist.csv"));
    }
    // The usual answer to the first dialog, choosing the product by its control record and
    // pressing OK. Quantities are texts because they are typed into fields, which lets a test type
    // something that is no number.
    static TDialogScript ProductControl(const char* qty, std::map<std::string, std::string> extra = {}) {
        TDialogScript script{{{"ProductsToProduce", "LAYER MASH"},
                              {"QtyRequired", qty},
                              {"BagSize", "25"},
                              {"ProdDate", "2026-12-16"},
                              {"Person", "ANNA"},
                              {"Ticket", "Blue"},
                              {"BagsPallet", "40"}},
                             "OK"};
        // An extra value replaces the default of the same name or adds a new one. An empty text
        // therefore blanks a field, as {"Person", ""} does, while leaving the name out keeps the
        // default.
        for (auto& [name, value] : extra)
            script.Values[name] = value;
        return script;
    }
    // Gives the boxes shown since the test began, not since the last Run. Each text is cut to 80
    // characters after the caption, which is why many expected texts end in the middle of a word,
    // such as "? cl".
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const TRecordedMessageBox& box : boxes_.Shown())
            texts.push_back(box.Caption + ": " + box.Text.substr(0, 80));
        return texts;
    }
    // The pages against their reviewed files (rewritten from the SQLite run with KORVEL_UPDATE_GOLDEN=1).
    void CheckGolden(const std::string& name, const std::string& bytes) {
        std::string path =
            UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\planning\\tests\\golden\\" + name;
        // Rewriting needs both the variable and the SQLite run, so that the other database is
        // compared with the file rather than replacing it. The comparison below still runs after a
        // rewrite; for SQLite it then compares the bytes with themselves, so a rewritten file has
        // to be read by a person.
        if (!EnvValue("KORVEL_UPDATE_GOLDEN").empty() && GetParam() == TestDbKind::Sqlite)
            WriteFileBytes(path, bytes);
        EXPECT_EQ(bytes, ReadFileBytes(path)) << name;
    }
    // The road is the middle part of four file names, for instance mpprodest_short.htm and
    // rawprodlist_short.csv. The bytes are compared as they are, so both databases must lead to
    // the very same pages. Call it after Run, which fills the texts it compares.
    void CheckPages(const std::string& road) {
        CheckGolden("mpprodest_" + road + ".htm", html_);
        CheckGolden("mpprodest_" + road + ".csv", csv_);
        CheckGolden("rawprodlist_" + road + ".htm", listHtml_);
        CheckGolden("rawprodlist_" + road + ".csv", listCsv_);
    }

    // Container and quantity on hand of each wheat row of the raw material list.
    std::vector<std::string> WheatRows() const {
        // Walks the list by its quote marks rather than its commas, because the quantities hold
        // thousands separators: "7,000.00" would fall apart at a comma. Counted from the name, the
        // container is cell 5 and the quantity cell 6.
        std::vector<std::string> rows;
        size_t at = 0;
        // The quotes are part of the search, so only a cell that holds exactly this name begins a
        // row.
        while ((at = listCsv_.find("\"Wheat\"", at)) != std::string::npos) {
            std::vector<std::string> cells;
            size_t cell = at;
            // Seven quoted cells are taken from the name onwards, the name being the first. This
            // relies on each of them being quoted and on none holding a quote mark of its own; a
            // new column before the container would shift the indexes used below.
            for (int i = 0; i < 7; ++i) {
                size_t open = listCsv_.find('"', cell);
                size_t close = listCsv_.find('"', open + 1);
                cells.push_back(listCsv_.substr(open + 1, close - open - 1));
                cell = close + 1;
            }
            rows.push_back(cells[5] + "|" + cells[6]);
            // The search goes on behind the last cell read, so the same name is not found twice
            // and the loop moves forward each time.
            at = cell;
        }
        return rows;
    }
    // The premix and the bags, enough of each for a run of 10000.
    void OtherStock() {
        // A run of 10000 is batched as 12000 and takes 2.4 kg of the premix and 480 bags. Even two
        // such runs need only 4.8 kg and 960 bags, so wheat alone decides the outcome in the tests
        // that run the wizard twice.
        ASSERT_NO_FATAL_FAILURE(Receipt("Farmer''s Mix", "MILL", "2026-11-02", 100, "STOCKTAKE", "F1", "C4"));
        ASSERT_NO_FATAL_FAILURE(Receipt("Bags", "MILL", "2026-11-03", 1000, "Sack Co", "B1", "C5"));
    }

    // Tests queue their answers here in the order the boxes will come. The box object starts out
    // with No, and tests may queue fewer answers than there are boxes: the make test queues two
    // for five boxes, the last three being mere notices.
    ScriptedMessageBoxes boxes_{No};
    // GoogleTest builds a new fixture object for each test, so the receipt times start again at
    // 08:01 every time.
    int receipts_ = 0;
    ShellOpenRecorder opened_;
    std::string listHtml_, listCsv_;
};

// The first road: the estimate is accepted, so the run, its raw materials and its expenses are
// recorded while the stock stays as it was.
TEST_P(EstimatorWizardTest, AnEstimateIsRecordedForAProductControlRecord) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    ASSERT_NO_FATAL_FAILURE(SupplierStock(16000));
    boxes_.Answer(Yes); // create the production item and the estimate
    // Order items chosen beside the product control record are ignored.
    TDialogScript answers = ProductControl(
        "10000", {{"Instructions", "Keep dry"}, {"Despatch_Date", "2026-12-20"}, {"CustomerOrder", "O-1"}});
    // The dialog's picture is taken on one database only, as both would write to the same file
    // name.
    if (GetParam() == TestDbKind::Sqlite)
        answers.Screenshot = "estimator_dialog.png";
    Run({answers});
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Production Planning: Do you wish to Create the Production Item "
                                        "Record and Estimate Raw Materials ? cl"}));
    // A fatal check, because the lines after it index the first dialog.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Caption, "Master Product Estimator / Maker Wizard");
    EXPECT_EQ(shown_[0].Status, "Version No : 3.25 02/05/2007");
    EXPECT_EQ(opened_.Opened(), std::vector<std::string>{InFolder("mpprodest.htm")});

    // Run 58 after 57; target 10000 with a loss of 5% is made in 6 batches of 2000.
    EXPECT_EQ(One("SELECT nextid FROM seqnum WHERE tablename='PRODUCTION ITEM RUN NO'"), "58");
    // The expected row mixes three sources. Colour, comment, despatch date and person were typed;
    // version 2 and the time 08:15:00 come from the control record; the rest is worked out. The
    // expiry is the production date plus the product's 6 months, 2026-12-16 to 2027-06-16, and
    // with no Week_No typed the date gives week 51.
    EXPECT_EQ(
        Lines("SELECT Prod_Run_No, Stock_Status, Batches_Req, Label_Colour, Comment, Despatch_Date, "
              "Person_Responsible, Version_No, Expire_Date, Print_Batch_Code, Product_Batch_Code, Week_No, "
              "Created_Time FROM Master_Product_Production"),
        (std::vector<std::string>{"58|Estimate|6|Blue|Keep dry|2026-12-20|ANNA|2|2027-06-16|1 - 7|1 - 7 - "
                                  "2026-12-16|51|08:15:00"}));
    // Order O-1 was chosen in the dialog and belongs to customer C1, so an empty customer shows
    // that the order was left aside in favour of the control record.
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Production WHERE Cust_No IS NULL"), "1");
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_to_Produced FROM Master_Product_Production"), 10000);
    // 10000 plus 5% is 10500, which needs 6 batches of 2000, hence 12000 batched. The planned
    // waste is 5% of the target, 500, and not of the batched quantity, which would give 600.
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_Batched FROM Master_Product_Production"), 12000);
    EXPECT_DOUBLE_EQ(Number("SELECT Waste_Planned FROM Master_Product_Production"), 500);
    EXPECT_DOUBLE_EQ(Number("SELECT Run_Hours_Planned FROM Master_Product_Production"), 5);
    EXPECT_DOUBLE_EQ(Number("SELECT BagsPallet FROM Master_Product_Production"), 40);
    // Every quantity is worked out for the batched 12000.
    EXPECT_EQ(
        Lines("SELECT Raw_Material_Name, Prod_Run_No, Qty_Units FROM Raw_Mat_Prod_Estimate ORDER BY "
              "Raw_Material_Name"),
        (std::vector<std::string>{"Bags|58|units", "Farmer's Mix|58|gm", "Water|58|kg", "Wheat|58|kg"}));
    // Wheat is 60% of 12000. Bags have a percentage of 0 and are counted by their quantity per
    // kilogram instead: 0.04 times 12000 is 480.
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_Used FROM Raw_Mat_Prod_Estimate WHERE Raw_Material_Name='Wheat'"),
                     7200);
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_Used FROM Raw_Mat_Prod_Estimate WHERE Raw_Material_Name='Bags'"),
                     480);
    EXPECT_EQ(Lines("SELECT Expense_Description, Units FROM Prod_Est_Expense ORDER BY Expense_Description"),
              (std::vector<std::string>{"Labour|Hour", "Overhead|%"}));
    // Labour: 50 * 2 hours, scaled by 12000 / 5000.
    EXPECT_DOUBLE_EQ(Number("SELECT Expense_Cost FROM Prod_Est_Expense WHERE Expense_Description='Labour'"),
                     240);
    // No stock moved; no order item touched; the package size 0 row is there.
    EXPECT_EQ(One("SELECT count(*) FROM Raw_Material_Received WHERE Supplier='PRODUCT ESTIMATOR'"), "0");
    EXPECT_EQ(One("SELECT count(*) FROM Master_Order_Items WHERE Status='Pending'"), "2");
    EXPECT_EQ(One("SELECT count(*) FROM Package_Size WHERE Package_Size=0"), "1");
    ASSERT_NO_FATAL_FAILURE(CheckPages("estimate"));

    // The page as a person sees it, on one database (both runs write the same page).
    if (GetParam() == TestDbKind::Sqlite) {
        std::string png = ScreenshotPath("mpprodest_estimate.png"), why;
        ASSERT_TRUE(RenderPageToPng(InFolder("mpprodest.htm"), png, &why)) << why;
        EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
    }
}

// The second road: the product comes from order items instead of a control record, the estimate is
// declined and the product made.
TEST_P(EstimatorWizardTest, TheProductIsMadeForTwoOrderItemsFromStockTakeContainers) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PETFOOD"));
    // Two stock-take containers of wheat, one of them partly taken by an earlier run; a second wheat price
    // to choose from.
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-11-01", 8000, "STOCKTAKE", "W1", "C1"));
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-11-02", 6000, "STOCKTAKE", "W2", "C2"));
    // A draw dated after both counts, so it comes off the first container: 8000 less 400 leaves
    // 7600 there and 13600 in both.
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-11-20", -400, "PRODUCT ESTIMATOR", "W1", "C1"));
    ASSERT_NO_FATAL_FAILURE(Receipt("Farmer''s Mix", "MILL", "2026-11-02", 100, "STOCKTAKE", "F1", "C4"));
    ASSERT_NO_FATAL_FAILURE(Receipt("Bags", "MILL", "2026-11-03", 1000, "Sack Co", "B1", "C5"));
    // With one price for wheat no choice is needed. This second one makes the price dialog appear,
    // which is what the second script passed to Run answers.
    ASSERT_NO_FATAL_FAILURE(
        Insert("INSERT INTO Supplier_Raw_Material (Supplier_Name, Raw_Material_Name, Price_Date, "
               "Purchase_Size, Purchase_Price, Ingred_Price_Unit, Ingred_Units, Archive) VALUES "
               "('Mill Direct', 'Wheat', '2026-11-01', 1000, 280, 0.28, 'kg', 'No')"));
    // The order of the answers is the order of the questions. The question about making the
    // product comes only after the estimate has been declined.
    boxes_.Answer(No);  // no estimate
    boxes_.Answer(Yes); // make it
    // Neither a product nor a quantity is given: both come from the two orders, whose numbers are
    // separated by a line break as a multiple choice. 6000 and 4000 make the same 10000 as the
    // other tests.
    Run({TDialogScript{{{"CustomerOrder", "O-1\nO-2"},
                        {"BagSize", "25"},
                        {"ProdDate", "2026-12-16"},
                        {"Person", "ANNA"}},
                       "OK"},
         TDialogScript{{{"PriceRecord", "Mill Direct"}}, "Process"}});
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].Caption, "Select a Price Record");
    // Two questions and three notices. The last one names wheat because the 6400 left are below
    // its reorder level of 9000; the premix and the bags have a level of 0 and do not appear.
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Production Planning: Do you wish to Create the Production Item "
                                        "Record and Estimate Raw Materials ? cl",
                                        "Update Stock Location: Do you wish to Make this Product ? clicking "
                                        "on Yes will update the Stock Control",
                                        "Raw Material Stock List: Raw Materials for many containers have "
                                        "been found for this Production Item you m",
                                        "Information Message: Stock Allocation is now completed",
                                        "Information Message: These Raw Materials are now below their "
                                        "Reorder Level:\n\nWheat: On Hand 6400.00, "}));
    // The list of containers is opened for the user to choose from.
    EXPECT_EQ(opened_.Opened(),
              (std::vector<std::string>{InFolder("mpprodest.htm"), InFolder("rawprodlist.htm")}));

    // 6000 + 4000 ordered: the first order item's customer, and only it becomes active.
    EXPECT_EQ(Lines("SELECT Prod_Run_No, Stock_Status, Cust_No, Name, Order_No, Qty_Units FROM "
                    "Master_Product_Production"),
              (std::vector<std::string>{"58|Not Transferred|C1|O'Hara Farms|O-1|kg"}));
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_to_Produced FROM Master_Product_Production"), 10000);
    EXPECT_EQ(Lines("SELECT Order_No, Status FROM Master_Order_Items ORDER BY Order_No"),
              (std::vector<std::string>{"O-1|Active", "O-2|Pending"}));
    EXPECT_EQ(One("SELECT nextid FROM seqnum WHERE tablename='PRODUCTION ITEM RUN NO'"), "58");
    // The containers' raw materials are left to the upload; the expenses and stock movements are written.
    EXPECT_EQ(One("SELECT count(*) FROM Raw_Material_Expenses"), "0");
    EXPECT_EQ(One("SELECT count(*) FROM Production_Expenses WHERE Prod_Run_No='58'"), "2");
    // 2400 gm of the premix leave as 2.40 kg; 480 bags; the water whose stock is not kept as it is.
    EXPECT_EQ(Lines("SELECT Raw_Material_Name, Location_Name, Received_Date FROM Raw_Material_Received WHERE "
                    "Supplier='PRODUCT ESTIMATOR' AND Received_Date='2026-12-14' ORDER BY Raw_Material_Name"),
              (std::vector<std::string>{"Bags|MILL|2026-12-14", "Farmer's Mix|MILL|2026-12-14",
                                        "Water|MILL|2026-12-14", "Wheat|MILL|2026-12-14"}));
    EXPECT_DOUBLE_EQ(
        Number("SELECT Qty_Received FROM Raw_Material_Received WHERE Raw_Material_Name='Farmer''s Mix' "
               "AND Supplier='PRODUCT ESTIMATOR'"),
        -2.4);
    EXPECT_DOUBLE_EQ(
        Number("SELECT Qty_Received FROM Raw_Material_Received WHERE Raw_Material_Name='Wheat' AND "
               "Received_Date='2026-12-14'"),
        -7200);
    // Wheat at the mill: 13600 on hand less 7200; the raw material's total is the sum of its locations.
    EXPECT_DOUBLE_EQ(
        Number("SELECT Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name='Wheat' AND "
               "Location_Name='MILL'"),
        6400);
    // The totals follow from the draws: 13600 less 7200 is 6400 and 1000 bags less 480 is 520.
    // Water keeps a total of 0 although a movement was written for it, because its stock is not
    // kept.
    EXPECT_DOUBLE_EQ(Number("SELECT Total_Qty FROM Raw WHERE Raw_Material_Name='Wheat'"), 6400);
    EXPECT_DOUBLE_EQ(Number("SELECT Total_Qty FROM Raw WHERE Raw_Material_Name='Bags'"), 520);
    EXPECT_DOUBLE_EQ(Number("SELECT Total_Qty FROM Raw WHERE Raw_Material_Name='Water'"), 0);
    ASSERT_NO_FATAL_FAILURE(CheckPages("make"));
}

// A container counted again stands in the list once, by its newest count less what making drew from it
// since; one counted to nothing is gone.  Making then draws from the listed containers themselves, so the
// next list shows what each still holds.
TEST_P(EstimatorWizardTest, RecountedContainersAreListedOnceAndMakingDrawsFromThem) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PETFOOD"));
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-11-01", 8000, "STOCKTAKE", "W1", "C1"));
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-11-02", 6000, "STOCKTAKE", "W2", "C2"));
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-11-03", 3000, "STOCKTAKE", "W3", "C3"));
    // 400 drawn from C1, which the recount of 7000 already holds; C3 found empty.
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-11-20", -400, "PRODUCT ESTIMATOR", "W1", "C1"));
    // The recount replaces what was known of the container before. Adding the rows up would give
    // 14600, and taking the earlier draw off once more 6600; the list must say 7000.
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-11-25", 7000, "STOCKTAKE", "W1", "C1"));
    // A count of zero is still the newest count. Were it passed over as empty, the list would show
    // C3 with its old 3000.
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-11-26", 0, "STOCKTAKE", "W3", "C3"));
    ASSERT_NO_FATAL_FAILURE(Receipt("Farmer''s Mix", "MILL", "2026-11-02", 100, "STOCKTAKE", "F1", "C4"));
    ASSERT_NO_FATAL_FAILURE(Receipt("Bags", "MILL", "2026-11-03", 1000, "Sack Co", "B1", "C5"));

    boxes_.Answer(No);  // no estimate
    boxes_.Answer(Yes); // make it
    Run({ProductControl("10000")});
    // The list shows what the containers held before this run took its share, although the product
    // has already been made by the time the file is read.
    EXPECT_EQ(WheatRows(), (std::vector<std::string>{"C1|7,000.00", "C2|6,000.00"})) << listCsv_;
    // 7200 kg of wheat: all of C2, the older count, then 1200 of C1.
    EXPECT_EQ(Lines("SELECT Internal_Batch_Code, Container_No FROM Raw_Material_Received WHERE "
                    "Raw_Material_Name='Wheat' AND Received_Date='2026-12-14' ORDER BY Container_No"),
              (std::vector<std::string>{"W1|C1", "W2|C2"}));
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_Received FROM Raw_Material_Received WHERE Container_No='C1' AND "
                            "Received_Date='2026-12-14'"),
                     -1200);
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_Received FROM Raw_Material_Received WHERE Container_No='C2' AND "
                            "Received_Date='2026-12-14'"),
                     -6000);
    // The two containers hold 13000, more than the 7200 needed, so no part of the draw may lack
    // its batch code. Both NULL and an empty text are looked for, as either would mean the same.
    EXPECT_EQ(One("SELECT count(*) FROM Raw_Material_Received WHERE Raw_Material_Name='Wheat' AND "
                  "Received_Date='2026-12-14' AND (Internal_Batch_Code IS NULL OR Internal_Batch_Code='')"),
              "0");

    // The next run sees what each container still holds.
    Run({ProductControl("10000")});
    EXPECT_EQ(WheatRows(), (std::vector<std::string>{"C1|5,800.00"})) << listCsv_;
}

// Making at 09:30 draws from a container counted at 08:02 the same day: the next list shows the count less
// that draw, while a draw made at 08:01, before the count, is already in the count.
TEST_P(EstimatorWizardTest, AContainerCountedTodayLosesWhatMakingDrewFromItAfterTheCount) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PETFOOD"));
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-11-01", 3000, "STOCKTAKE", "W2", "C2"));
    // This draw and the count after it share a date, so only the time tells them apart. As the
    // second and third receipts of the test they get 08:02 and 08:03, which puts the draw before
    // the count; swapping the two calls would change the result.
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-12-14", -500, "PRODUCT ESTIMATOR", "W1", "C1"));
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-12-14", 6000, "STOCKTAKE", "W1", "C1"));
    ASSERT_NO_FATAL_FAILURE(OtherStock());

    boxes_.Answer(No);  // no estimate
    boxes_.Answer(Yes); // make it
    Run({ProductControl("10000")});
    // C1 shows its full 6000. Taking off the earlier draw, which the count already includes, would
    // give 5500.
    EXPECT_EQ(WheatRows(), (std::vector<std::string>{"C1|6,000.00", "C2|3,000.00"})) << listCsv_;
    // 7200 kg of wheat: all of C2, the older count, then 4200 of C1.
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_Received FROM Raw_Material_Received WHERE Container_No='C1' AND "
                            "Received_Time='09:30:00'"),
                     -4200);

    Run({ProductControl("10000")});
    // 6000 counted at 08:03 less the 4200 drawn at 09:30 leaves 1800. Comparing dates alone would
    // either miss this draw or take off the earlier 500 as well.
    EXPECT_EQ(WheatRows(), (std::vector<std::string>{"C1|1,800.00"})) << listCsv_;
}

// Wheat delivered since the last counts covers a run the two counted containers cannot: making empties
// them and takes the rest under no container, so none of them reads below nothing.
TEST_P(EstimatorWizardTest, WhatTheListedContainersDoNotHoldIsDrawnUnderNoContainer) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PETFOOD"));
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-11-01", 1000, "STOCKTAKE", "W1", "C1"));
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-11-02", 2000, "STOCKTAKE", "W2", "C2"));
    // A delivery has a container number too, but it is no count, so C9 stays out of the list. Its
    // quantity still counts as stock on hand, giving 13000 in all, and this lets the run go ahead.
    ASSERT_NO_FATAL_FAILURE(Receipt("Wheat", "MILL", "2026-12-01", 10000, "Grain Co", "W9", "C9"));
    ASSERT_NO_FATAL_FAILURE(OtherStock());

    boxes_.Answer(No);  // no estimate
    boxes_.Answer(Yes); // make it
    Run({ProductControl("10000")});
    EXPECT_EQ(WheatRows(), (std::vector<std::string>{"C2|2,000.00", "C1|1,000.00"})) << listCsv_;
    // 7200 kg of wheat: 1000 and 2000 from the containers, 4200 from the uncounted delivery.
    auto drawn = [this](const char* where) {
        return Number(std::string("SELECT sum(Qty_Received) FROM Raw_Material_Received WHERE "
                                  "Raw_Material_Name='Wheat' AND Received_Date='2026-12-14' AND ") +
                      where);
    };
    EXPECT_DOUBLE_EQ(drawn("Container_No='C1' AND Internal_Batch_Code='W1'"), -1000);
    EXPECT_DOUBLE_EQ(drawn("Container_No='C2' AND Internal_Batch_Code='W2'"), -2000);
    EXPECT_DOUBLE_EQ(drawn("Container_No='' AND Internal_Batch_Code=''"), -4200);
    EXPECT_EQ(One("SELECT count(*) FROM Raw_Material_Received WHERE Raw_Material_Name='Wheat' AND "
                  "Received_Date='2026-12-14'"),
              "3");
    // The location takes the whole draw, whatever container it was booked under: 13000 less 7200
    // is 5800.
    EXPECT_DOUBLE_EQ(
        Number("SELECT Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name='Wheat' AND "
               "Location_Name='MILL'"),
        5800);
}

// The third road: with too little wheat the wizard does not ask whether to make the product and
// goes straight to offering the estimate.
TEST_P(EstimatorWizardTest, StockShortOffersOnlyTheEstimate) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    ASSERT_NO_FATAL_FAILURE(SupplierStock(6000));
    // 6000 kg of wheat received at the mill, 4000 of it delivered on: 2000 on hand, 2400 needed.
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Raw_Material_Invoice (Cust_No, Order_No, Order_Date, "
                                   "Raw_Material_Name, Location_Name, Qty_Delivered) VALUES ('C1', 'RO1', "
                                   "'2024-05-01', 'Wheat', 'MILL', 4000)"));
    // Two notices come before the question, so two plain OK answers must stand in front of the
    // Yes.
    boxes_.Answer(1);   // below the least order
    boxes_.Answer(1);   // sorry
    boxes_.Answer(Yes); // record the estimate
    // 2000 with a loss of 5% is planned as two batches: 4000, still below the least order of 5000.
    Run({ProductControl("2000", {{"RunNo", "12"}})});
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{
                  "Warning Message: Qty Required is less than the Min Qty to Order for this Product "
                  ":LAYER MASH The ",
                  "Information Message: Sorry you do not have enough stock to make this product",
                  "Production Planning: Do you wish to Create the Production Planned/Estimate "
                  "Record ? clicking on Yes w"}));
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_Batched FROM Master_Product_Production"), 4000);
    // The typed run number is used; the sequence, beyond it already, stays where it is.
    EXPECT_EQ(Lines("SELECT Prod_Run_No, Stock_Status FROM Master_Product_Production"),
              (std::vector<std::string>{"12|Estimate"}));
    EXPECT_EQ(One("SELECT nextid FROM seqnum WHERE tablename='PRODUCTION ITEM RUN NO'"), "57");
    EXPECT_EQ(One("SELECT count(*) FROM Raw_Mat_Prod_Estimate WHERE Prod_Run_No='12'"), "4");
    EXPECT_EQ(One("SELECT count(*) FROM Raw_Material_Received WHERE Supplier='PRODUCT ESTIMATOR'"), "0");
    ASSERT_NO_FATAL_FAILURE(CheckPages("short"));
}

// Each refusal shows the dialog again with the values kept; the next OK is checked afresh.
TEST_P(EstimatorWizardTest, RefusedChoicesGoBackToTheDialog) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    ASSERT_NO_FATAL_FAILURE(SupplierStock(16000));
    // The same product as the other orders but in packages of 20 instead of 25, so that only the
    // package size stands in the way of combining it with O-1.
    ASSERT_NO_FATAL_FAILURE(
        Insert("INSERT INTO Master_Order_Items (Cust_No, Order_No, Name, Order_Date, Seq_Number, "
               "Package_Size, Recipe_No, Family_Name, Family_Type, Product_Size, Qty_Ordered, "
               "Status) VALUES ('C3', 'O-3', 'Dale', '2026-12-03', 1, 20, 7, 'LAYER MASH', "
               "'PELLET', '3MM', 100, 'Pending')"));
    // Run 30 belongs to a different product. The refusal further down thus shows that a run number
    // may be used only once over all products.
    ASSERT_NO_FATAL_FAILURE(
        Insert("INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, "
               "Family_Name, Family_Type, Product_Size, Package_Size, Created_Date, "
               "Created_Time) VALUES ('2026-01-01', '30', 9, 'GROWER', 'MASH', '4MM', 20, "
               "'2026-01-01', '07:00:00')"));
    // Twelve orders, M-00 to M-11, that differ in nothing but their number and could all be
    // combined. The text built below names eleven of them, one more than a run may have, so the
    // limit alone causes the refusal.
    for (int i = 0; i < 12; ++i)
        ASSERT_NO_FATAL_FAILURE(
            Insert("INSERT INTO Master_Order_Items (Cust_No, Order_No, Name, Order_Date, "
                   "Seq_Number, Package_Size, Recipe_No, Family_Name, Family_Type, "
                   "Product_Size, Qty_Ordered, Status) VALUES ('C9', 'M-" +
                   std::string(i < 10 ? "0" : "") + std::to_string(i) +
                   "', 'Many', '2026-12-04', 1, 25, 7, 'LAYER MASH', 'PELLET', '3MM', 100, "
                   "'Pending')"));
    std::string eleven;
    for (int i = 0; i < 11; ++i)
        eleven += std::string(eleven.empty() ? "" : "\n") + "M-" + (i < 10 ? "0" : "") + std::to_string(i);
    TDialogScript base = ProductControl("10000");
    // Works on a copy of the base script, so each case differs from a valid answer only in the
    // values named and changes do not build up from one case to the next.
    auto with = [&base](std::map<std::string, std::string> values) {
        TDialogScript script = base;
        for (auto& [name, value] : values)
            script.Values[name] = value;
        return script;
    };
    // Ten scripts: nine refused choices, each expected as one box in the same order, and a Cancel
    // to leave the dialog, which would otherwise come back after every refusal.
    Run({with({{"Person", ""}}), with({{"ProdDate", ""}}), with({{"QtyRequired", "0"}}),
         with({{"QtyRequired", "-5"}}), with({{"ProductsToProduce", ""}}),
         // order items of another package size may not share a run; nor may more than ten
         with({{"ProductsToProduce", ""}, {"CustomerOrder", "O-1\nO-3"}}),
         with({{"ProductsToProduce", ""}, {"CustomerOrder", eleven}}),
         with({{"CustomerOrder", ""}, {"RunNo", "12a"}}), with({{"RunNo", "30"}}),
         TDialogScript{{}, "Cancel"}});
    EXPECT_EQ(
        BoxTexts(),
        (std::vector<std::string>{
            "Warning Message: You must select a Person Responsible",
            "Warning Message: You must select a Production Date",
            "Warning Message: You must enter a Qty to Make", "Warning Message: You must enter a Qty to Make",
            "Warning Message: Please select at least one product to make",
            "Information Message: You can only combine the same Recipe,Family Name, Product Size and Package "
            "Size ",
            "Information Message: You can only combine up to 10 Customer Order Items for the same Run No",
            "Information Message: Optional Production Run No must only be a number",
            "Information Message: Production Run No has been entered before please choose again.."}));
    ASSERT_EQ(shown_.size(), 1u);
    // One dialog, run ten times: these checks are made after OK has closed it, and it is then
    // shown again. Compare NumberFieldsTakeOnlyWholeNumbers, where the count stays at 1.
    EXPECT_EQ(shown_[0].Runs, 10);
    // Nothing was recorded and no page opened; only the package size 0 row was added.
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Production"), "1");
    EXPECT_EQ(One("SELECT nextid FROM seqnum"), "57");
    EXPECT_EQ(opened_.Opened(), std::vector<std::string>{});
    EXPECT_EQ(One("SELECT count(*) FROM Package_Size WHERE Package_Size=0"), "1");
}

// A number field that does not hold wholly a number is refused by name and the dialog stays open;
// nothing is written.  Blanks around a number are no fault.
TEST_P(EstimatorWizardTest, NumberFieldsTakeOnlyWholeNumbers) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    ASSERT_NO_FATAL_FAILURE(SupplierStock(16000));
    const struct {
        const char* Field;
        const char* Label;
    } fields[] = {{"QtyRequired", "Target Qty"},
                  {"QtyCombined", "Qty to Combine"},
                  {"BagsPallet", "Bags per Pallet"},
                  {"Week_No", "Week No"}};
    std::vector<TDialogScript> answers;
    std::vector<std::string> expected;
    for (const auto& field : fields)
        for (const char* typed : {"1,500", "12abc", "abc", "1.5.2"}) {
            // The two optional fields start out blank, which is no error, and only then is the bad
            // text put in, so each answer holds one faulty field and leads to one box.
            std::map<std::string, std::string> values = {{"QtyCombined", ""}, {"Week_No", ""}};
            values[field.Field] = typed;
            answers.push_back(ProductControl("10000", values));
            expected.push_back(
                std::string("Master Product Estimator / Maker Wizard: You must enter a number for ") +
                field.Label);
        }
    answers.push_back(TDialogScript{{}, "Cancel"});
    Run(answers);
    EXPECT_EQ(BoxTexts(), expected);
    ASSERT_EQ(shown_.size(), 1u);
    // The sixteen refusals happen inside the dialog without closing it, so it was run only once.
    // The caption of these boxes is the dialog's own title, unlike the Warning Message of the
    // later checks.
    EXPECT_EQ(shown_[0].Runs, 1) << "the dialog stays open";
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Production"), "0");
    EXPECT_EQ(One("SELECT nextid FROM seqnum"), "57");

    for (const char* typed : {" 1500 ", "1500"}) {
        // The queries below expect a single row, so the run recorded in the previous round has to
        // go first.
        ASSERT_NO_FATAL_FAILURE(Insert("DELETE FROM Master_Product_Production"));
        boxes_.Answer(Yes); // the estimate
        Run({ProductControl(" 10000 ",
                            {{"QtyCombined", typed}, {"Week_No", " 49 "}, {"BagsPallet", typed}})});
        // The typed week 49 is kept, instead of the 51 that the production date would give, and
        // its blanks are gone.
        EXPECT_EQ(Lines("SELECT Stock_Status, Week_No FROM Master_Product_Production"),
                  std::vector<std::string>{"Estimate|49"})
            << typed;
        EXPECT_DOUBLE_EQ(Number("SELECT Qty_to_Produced FROM Master_Product_Production"), 10000) << typed;
        EXPECT_DOUBLE_EQ(Number("SELECT BagsPallet FROM Master_Product_Production"), 1500) << typed;
    }
}

// A typed run number only ever moves the run-number sequence forward: one below it is used as it stands
// and the next automatic number still follows the highest; 0 and numbers whose successor would not fit
// the sequence are refused, and the next automatic draw goes on as before.
TEST_P(EstimatorWizardTest, TypedRunNumbersOnlyMoveTheSequenceForward) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    ASSERT_NO_FATAL_FAILURE(SupplierStock(16000));
    // Lowered from 57 to agree with the highest of the runs inserted next, so that the following
    // automatic number is 12.
    ASSERT_NO_FATAL_FAILURE(Insert("UPDATE seqnum SET nextid = 11"));
    for (const char* run : {"10", "11"})
        ASSERT_NO_FATAL_FAILURE(Insert(
            std::string(
                "INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
                "Family_Type, Product_Size, Package_Size, Created_Date, Created_Time) VALUES "
                "('2026-01-01', '") +
            run + "', 9, 'GROWER', 'MASH', '4MM', 20, '2026-01-01', '07:00:00')"));
    auto typed = [](const char* runNo) { return ProductControl("10000", {{"RunNo", runNo}}); };
    // The highest typed number leaves room for the automatic draws after it.
    const std::string refused = "Information Message: Optional Production Run No must be a number from 1 to "
                                "999999999";
    const std::string create =
        "Production Planning: Do you wish to Create the Production Item Record and Estimate "
        "Raw Materials ? cl";
    // The steps build on one another, as the database is kept between them. First 0 is refused and
    // the blank draws 12. Then 5 is taken as typed and the sequence stays at 12, so the next blank
    // draws 13 and not 6. Last, one number just above the limit and one far beyond it are refused,
    // and the blank draws 14.
    const struct {
        std::vector<const char*> Typed; // the last one is taken, the ones before it refused
        const char* Run;                // the run recorded
        const char* Sequence;           // the sequence after it
    } steps[] = {
        {{"0", ""}, "12", "12"},
        {{"5"}, "5", "12"},
        {{""}, "13", "13"},
        {{"1000000000", "99999999999", ""}, "14", "14"},
    };
    for (const auto& step : steps) {
        std::vector<TDialogScript> answers;
        std::vector<std::string> expected;
        for (size_t i = 0; i < step.Typed.size(); ++i) {
            answers.push_back(typed(step.Typed[i]));
            // All but the last text are refused, and each refusal needs an OK for its box and an
            // entry among the expected texts. These answers are queued before the Yes below, in
            // the order the boxes appear.
            if (i + 1 < step.Typed.size()) {
                boxes_.Answer(1);
                // Cuts the text as BoxTexts does: the caption up to its colon, two characters for
                // the colon and blank, then 80 of the message. At 63 characters the message stays
                // whole.
                expected.push_back(refused.substr(0, refused.find(':') + 2 + 80));
            }
        }
        boxes_.Answer(Yes);
        expected.push_back(create);
        // Box texts pile up over all the steps, so the number shown before this Run marks where
        // its own begin.
        size_t before = boxes_.Shown().size();
        Run(answers);
        std::vector<std::string> texts = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(before), texts.end()), expected)
            << step.Run;
        EXPECT_EQ(One(std::string("SELECT count(*) FROM Master_Product_Production WHERE Prod_Run_No='") +
                      step.Run + "'"),
                  "1");
        EXPECT_EQ(One("SELECT nextid FROM seqnum WHERE tablename='PRODUCTION ITEM RUN NO'"), step.Sequence);
    }
    EXPECT_EQ(
        Lines("SELECT Prod_Run_No FROM Master_Product_Production GROUP BY Prod_Run_No HAVING count(*) > 1"),
        std::vector<std::string>{});
    // The two runs inserted at the start and one for each of the four steps: 10, 11, 12, 5, 13 and
    // 14. A refused number leaves no row behind.
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Production"), "6");
}

// Runs every TEST_P above once for each database that KorvelDatabases gives. EstimatorChecks is a
// plain TEST and runs once, needing no database.
INSTANTIATE_TEST_SUITE_P(Db, EstimatorWizardTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
