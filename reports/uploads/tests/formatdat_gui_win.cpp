// The formulation program's dat upload end to end on both databases: the sample file (a new product and
// a new version of a product that already has two live sizes) through the upload dialog as a user fills
// it, checked by the rows it writes.
#include "demo_report_fixture.h"
#include "seam_recorders.h"
#include "upload_golden.h"

namespace {

// The plant before the upload: one product, LAYER MASH, with version 1 live in two sizes (a third size
// archived), its ingredients, a protein specification and a quality-control item; BARLEY known under
// another number than the file's.
const char* const PlantRows[] = {
    "INSERT INTO Product_Size (Product_Size, Units, Archive) VALUES ('CRUMB','kg','No'), ('MASH','kg','No'), "
    "('NUT','kg','No')",
    "INSERT INTO Person (Name) VALUES ('J SMITH')",
    "INSERT INTO Units (Units) VALUES ('kg'), ('tonne')",
    "INSERT INTO Location (Name, Is_Default, Archive) VALUES ('SILO 1','Yes','No')",
    "INSERT INTO Family_Type (Family_Type, Archive) VALUES ('FEED','No')",
    "INSERT INTO Recipe_No (Recipe_No, Archive) VALUES (10500,'No')",
    "INSERT INTO Family_Name (Family_Name, Certified, Archive) VALUES ('LAYER MASH','No','No')",
    "INSERT INTO Raw (Raw_Material_No, Raw_Material_Name, Archive) VALUES (100,'WHEAT','No'), "
    "(200,'BARLEY','No')",
    "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Archive) VALUES "
    "(10500,'LAYER MASH','FEED','CRUMB','No'), (10500,'LAYER MASH','FEED','MASH','No'), "
    "(10500,'LAYER MASH','FEED','NUT','Yes')",
    "INSERT INTO Master_Product_Control (Recipe_No, Family_Name, Family_Type, Product_Size, Version_No, "
    "Created_Date, Created_Time, Archive, Cost) VALUES "
    "(10500,'LAYER MASH','FEED','CRUMB',1,'2026-01-05','08:00:00','No',250), "
    "(10500,'LAYER MASH','FEED','MASH',1,'2026-01-05','08:00:00','No',250)",
    "INSERT INTO Master_Product_Ingredient (Recipe_No, Family_Name, Family_Type, Product_Size, Version_No, "
    "Created_Date, Created_Time, Raw_Material_Name, Qty_Per, Qty_Required, Archive) VALUES "
    "(10500,'LAYER MASH','FEED','CRUMB',1,'2026-01-05','08:00:00','WHEAT',40,400,'No'), "
    "(10500,'LAYER MASH','FEED','MASH',1,'2026-01-05','08:00:00','WHEAT',40,400,'No'), "
    "(10500,'LAYER MASH','FEED','MASH',1,'2026-01-05','08:00:00','BARLEY',20,200,'No')",
    "INSERT INTO Master_Product_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, Version_No, "
    "Spec_Date, "
    "Spec_Time, Constituent, Target_Value, Min_Value, Max_Value, Tolerence, Units, Archive) VALUES "
    "(10500,'LAYER MASH','FEED','CRUMB',1,'2026-01-05','08:00:00','PROTEIN',15,14.2,15.8,0.8,'%','No'), "
    "(10500,'LAYER MASH','FEED','MASH',1,'2026-01-05','08:00:00','PROTEIN',15,14.2,15.8,0.8,'%','No')",
    "INSERT INTO Product_QC_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, Item_Name, "
    "Target_Value, "
    "Tolerence, Min_Value, Max_Value, Min_Action, Max_Action, Comment) VALUES "
    "(10500,'LAYER MASH','FEED','CRUMB','DURABILITY',95,2,93,97.5,'RERUN','HOLD','pellet test')",
};

// Every table the upload writes, whole and in a fixed order, for comparing one state with another.
const char* const Written[] = {
    "SELECT * FROM Family_Type ORDER BY Family_Type",
    "SELECT * FROM Person ORDER BY Name",
    "SELECT * FROM Units ORDER BY Units",
    "SELECT * FROM Ingredient_Category ORDER BY Category_Name",
    "SELECT * FROM Product_Size ORDER BY Product_Size",
    "SELECT * FROM Location ORDER BY Name",
    "SELECT * FROM Package_Size ORDER BY Package_Size",
    "SELECT * FROM Recipe_No ORDER BY Recipe_No",
    "SELECT * FROM Family_Name ORDER BY Family_Name",
    "SELECT * FROM Master_Product ORDER BY Recipe_No, Product_Size",
    "SELECT * FROM Product_QC_Spec ORDER BY Recipe_No, Product_Size, Item_Name",
    "SELECT * FROM Master_Product_Control ORDER BY Recipe_No, Product_Size, Version_No",
    "SELECT * FROM Raw ORDER BY Raw_Material_Name",
    "SELECT * FROM Raw_Material_Location ORDER BY Raw_Material_Name, Location_Name",
    "SELECT * FROM Master_Product_Ingredient ORDER BY Recipe_No, Product_Size, Version_No, Raw_Material_Name",
    "SELECT * FROM Constituent ORDER BY Constituent",
    "SELECT * FROM Master_Product_Spec ORDER BY Recipe_No, Product_Size, Version_No, Constituent",
};

using TRows = std::vector<std::vector<std::string>>;

// A decimal column as thousandths, the same text on both databases.
std::string Milli(const char* column) {
    // Rounding comes before the cast so that a value held a hair below its decimal, such as
    // 244.9999999 for 245, is not cut down by one. With the factor of 1000, a tolerance of 0.8 is
    // compared as "800" and a cost of 245.5 as "245500". The column name goes into the SQL as it
    // stands.
    return std::string("CAST(ROUND(") + column + "*1000) AS INT)";
}

// Each test gets a fresh fixture, so a test may point file_ elsewhere without touching the others.
// Prepare adds only the company; the plant is a separate step because the start-rows test needs a
// database with no product size in it.
class FormatDatUploadTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ASSERT_NO_FATAL_FAILURE(AddDemoCompany());
        // The default input is the sample in the source tree. A test that wants another file must
        // set file_ before it calls Import(), which copies the path into its script.
        file_ = UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\uploads\\tests\\samples\\format.dat";
    }
    // Callers wrap this in ASSERT_NO_FATAL_FAILURE: a fatal assertion inside a helper leaves only
    // the helper, and the test would otherwise run on with half a plant.
    void AddPlant() { ExecAll(PlantRows); }
    // Answers for the upload dialog as a user would fill them for the plant in PlantRows: the
    // person, the unit, the family type and the location named here are all rows of it. No
    // tolerance is given, so a test that says nothing about it gets the dialog's own.
    TDialogScript Import(std::map<std::string, std::string> extra = {}) {
        TDialogScript script{{{"InputFile", file_},
                              {"FamilyType", "FEED"},
                              {"ApprovedBy", "J SMITH"},
                              {"QtyUnits", "kg"},
                              {"Location", "SILO 1"}},
                             "Import"};
        // An extra answer replaces the default of the same field name or adds a new field. Passing
        // PrevTolerance and Tolerance, for instance, leaves the five defaults as they are and
        // fills two more fields.
        for (auto& [name, value] : extra)
            script.Values[name] = value;
        return script;
    }
    // The scripts are used up in the order in which dialogs come up, one for each run of a dialog,
    // so a test that opens a second dialog or is sent back to the first must list an answer for
    // each of these steps.
    void Upload(std::vector<TDialogScript> answers) {
        RunByName("UploadFormatDatWizard", "formatwz", std::move(answers));
    }
    // The result follows the order of Written, so two snapshots can be compared table by table
    // with ==. The queries take whole rows, so a changed archive flag, date or quantity shows up
    // just as an added row does.
    std::vector<TRows> Snapshot() {
        std::vector<TRows> tables;
        for (const char* sql : Written)
            tables.push_back(Rows(sql));
        return tables;
    }
    std::string file_;
};

// The main run: one upload into the prepared plant, then the same file again. Quantities and costs
// are compared in thousandths: the WHEAT of PELLET is 35.5 x 10 x 2 = 710, which stands in the
// expected rows as 710000.
TEST_P(FormatDatUploadTest, ProductsVersionsIngredientsAndSpecsAreWrittenOnce) {
    ASSERT_NO_FATAL_FAILURE(AddPlant());
    // The recorder lives through both uploads of this test, so the boxes of the second run are
    // added after those of the first and their indexes carry on from there.
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    // The fixed time is what the new rows are stamped with, which lets the expected rows below
    // name 2026-12-14 and 09:30:00 outright and tell them from the plant's rows of 2026-01-05.
    FixedClock clock(2026, 12, 14, 9, 30);
    TDialogScript import = Import();
    import.Screenshot = "formatwz_dialog.png";
    Upload({import});
    // This has to be a fatal check because the lines after it index into the list; with fewer than
    // two boxes they would read past its end.
    ASSERT_EQ(boxes.Shown().size(), 2u) << boxes.LastText();
    EXPECT_EQ(boxes.Shown()[0].Text, "Upload has been successful");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Upload Format Diets");
    EXPECT_EQ(boxes.Shown()[1].Text, "Dont forget to update the Production Info afterwards");
    EXPECT_EQ(boxes.Shown()[1].Caption, "Information Message");
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_[0].Caption, "Upload Format Files Wizard");
    EXPECT_EQ(shown_[0].Status, "Version No : 3.11 20/12/2006");

    // The new product gets the one size PELLET; the known one stays on its two live sizes.
    EXPECT_EQ(
        Rows("SELECT Recipe_No, Family_Name, Family_Type, Product_Size, Archive, Units FROM Master_Product "
             "ORDER BY Recipe_No, Product_Size"),
        (TRows{{"10500", "LAYER MASH", "FEED", "CRUMB", "No", "<NULL>"},
               {"10500", "LAYER MASH", "FEED", "MASH", "No", "<NULL>"},
               {"10500", "LAYER MASH", "FEED", "NUT", "Yes", "<NULL>"},
               {"99900", "DEMO TEST", "FEED", "PELLET", "No", "kg"}}));
    EXPECT_EQ(One("SELECT Archive FROM Family_Name WHERE Family_Name='DEMO TEST'"), "No");
    // Exactly one row: the recipe number is registered once however many lines of the file belong
    // to the product.
    EXPECT_EQ(One("SELECT COUNT(*) FROM Recipe_No WHERE Recipe_No=99900"), "1");
    // PELLET is not among the sizes in PlantRows, so this row can only have been made by the
    // upload.
    EXPECT_EQ(One("SELECT Units FROM Product_Size WHERE Product_Size='PELLET'"), "kg");

    // Version 2 of LAYER MASH archives version 1 of both sizes; the batch line's cost goes to the size
    // handled last only.
    EXPECT_EQ(
        Rows("SELECT Recipe_No, Product_Size, Version_No, Archive, Created_Date, Created_Time, Approved_By, "
             "Recipe_Units_Total FROM Master_Product_Control ORDER BY Recipe_No, Product_Size, Version_No"),
        (TRows{{"10500", "CRUMB", "1", "Yes", "2026-01-05", "08:00:00", "<NULL>", "<NULL>"},
               {"10500", "CRUMB", "2", "No", "2026-12-14", "09:30:00", "J SMITH", "kg"},
               {"10500", "MASH", "1", "Yes", "2026-01-05", "08:00:00", "<NULL>", "<NULL>"},
               {"10500", "MASH", "2", "No", "2026-12-14", "09:30:00", "J SMITH", "kg"},
               {"99900", "PELLET", "1", "No", "2026-12-14", "09:30:00", "J SMITH", "kg"}}));
    EXPECT_EQ(One("SELECT DISTINCT " + Milli("Cost") + " FROM Master_Product_Control WHERE Recipe_No=99900"),
              "245500");
    // The count leaves open whether CRUMB or MASH was handled last. It requires that exactly one
    // of the two version 2 rows carries the cost of 300, so neither both nor none will do.
    EXPECT_EQ(One("SELECT COUNT(*) FROM Master_Product_Control WHERE Version_No=2 AND " + Milli("Cost") +
                  "=300000"),
              "1");

    // Qty_Required is the quantity x 10 x the batch factor read last (0 before the first batch line);
    // older rows of the same material are archived, others stay live.
    EXPECT_EQ(
        Rows("SELECT Recipe_No, Product_Size, Version_No, Raw_Material_Name, " + Milli("Qty_Per") + ", " +
             Milli("Qty_Required") +
             ", Archive, Qty_Units, Created_Date FROM Master_Product_Ingredient "
             "ORDER BY Recipe_No, Product_Size, Version_No, Raw_Material_Name"),
        (TRows{{"10500", "CRUMB", "1", "WHEAT", "40000", "400000", "Yes", "<NULL>", "2026-01-05"},
               {"10500", "CRUMB", "2", "BARLEY -       300", "12000", "120000", "No", "kg", "2026-12-14"},
               {"10500", "CRUMB", "2", "WHEAT", "50000", "500000", "No", "kg", "2026-12-14"},
               {"10500", "MASH", "1", "BARLEY", "20000", "200000", "No", "<NULL>", "2026-01-05"},
               {"10500", "MASH", "1", "WHEAT", "40000", "400000", "Yes", "<NULL>", "2026-01-05"},
               {"10500", "MASH", "2", "BARLEY -       300", "12000", "120000", "No", "kg", "2026-12-14"},
               {"10500", "MASH", "2", "WHEAT", "50000", "500000", "No", "kg", "2026-12-14"},
               {"99900", "PELLET", "1", "MAIZE", "10000", "0", "No", "kg", "2026-12-14"},
               {"99900", "PELLET", "1", "WHEAT", "35500", "710000", "No", "kg", "2026-12-14"}}));
    // A new number under a known name gets the number in its name; every material gets the location.
    EXPECT_EQ(Rows("SELECT Raw_Material_Name, Raw_Material_No, No_Stock_Control, Units FROM Raw "
                   "ORDER BY Raw_Material_Name"),
              (TRows{{"BARLEY", "200", "<NULL>", "<NULL>"},
                     {"BARLEY -       300", "300", "Yes", "kg"},
                     {"MAIZE", "400", "Yes", "kg"},
                     {"WHEAT", "100", "<NULL>", "<NULL>"}}));
    // WHEAT had no location in the plant and gains one here, while the old BARLEY, number 200,
    // gets none because the file's barley is number 300 and became a material of its own. The unit
    // in this table is expected as "Kg", unlike the "kg" chosen in the dialog and found in Raw.
    EXPECT_EQ(Rows("SELECT Raw_Material_Name, Location_Name, Units FROM Raw_Material_Location "
                   "ORDER BY Raw_Material_Name"),
              (TRows{{"BARLEY -       300", "SILO 1", "Kg"},
                     {"MAIZE", "SILO 1", "Kg"},
                     {"WHEAT", "SILO 1", "Kg"}}));

    // Specifications: the band is the value -/+ the dialog's tolerance; a pair without a value or with a
    // one-letter name writes nothing; the first pair's row archives the older versions.
    EXPECT_EQ(Rows("SELECT Constituent, Moisture FROM Constituent ORDER BY Constituent"),
              (TRows{{"ASH", "No"}, {"PROTEIN", "No"}, {"[VOLUME]", "No"}, {"moisture", "Yes"}}));
    // The tolerance of 1.5 is the one the dialog holds when the script leaves it alone: PROTEIN at
    // 16 gives 16 - 1.5 = 14.5 and 16 + 1.5 = 17.5. The expected order is by character code,
    // capitals first, then "[", then small letters, which is why [VOLUME] stands between PROTEIN
    // and moisture; both databases must sort this way.
    EXPECT_EQ(
        Rows("SELECT Recipe_No, Product_Size, Version_No, Constituent, " + Milli("Target_Value") + ", " +
             Milli("Min_Value") + ", " + Milli("Max_Value") + ", " + Milli("Tolerence") +
             ", Units, Archive, Spec_Time FROM Master_Product_Spec "
             "ORDER BY Recipe_No, Product_Size, Version_No, Constituent"),
        (TRows{
            {"10500", "CRUMB", "1", "PROTEIN", "15000", "14200", "15800", "800", "%", "Yes", "08:00:00"},
            {"10500", "CRUMB", "2", "ASH", "7500", "6000", "9000", "1500", "%", "No", "09:30:00"},
            {"10500", "CRUMB", "2", "PROTEIN", "16000", "14500", "17500", "1500", "%", "No", "09:30:00"},
            {"10500", "MASH", "1", "PROTEIN", "15000", "14200", "15800", "800", "%", "Yes", "08:00:00"},
            {"10500", "MASH", "2", "ASH", "7500", "6000", "9000", "1500", "%", "No", "09:30:00"},
            {"10500", "MASH", "2", "PROTEIN", "16000", "14500", "17500", "1500", "%", "No", "09:30:00"},
            {"99900", "PELLET", "1", "PROTEIN", "18250", "16750", "19750", "1500", "%", "No", "09:30:00"},
            {"99900", "PELLET", "1", "[VOLUME]", "100000", "98500", "101500", "1500", "%", "No", "09:30:00"},
            {"99900", "PELLET", "1", "moisture", "11000", "9500", "12500", "1500", "%", "No", "09:30:00"}}));
    // The recipe number's quality-control items reach each of its products.
    EXPECT_EQ(Rows("SELECT Product_Size, " + Milli("Target_Value") + ", " + Milli("Max_Value") +
                   ", Min_Action, Comment FROM Product_QC_Spec ORDER BY Product_Size"),
              (TRows{{"CRUMB", "95000", "97500", "RERUN", "pellet test"},
                     {"MASH", "95000", "97500", "RERUN", "pellet test"}}));

    EXPECT_TRUE(opened.Opened().empty()); // the log page is left in the report folder
    // The page is compared before the second upload below, which runs under the same name in the
    // same folder. GetParam() tells the comparison which database this run is on.
    ExpectLogPageAsGolden(folder_, "formatwz", GetParam());

    // The same file again changes nothing.
    std::vector<TRows> before = Snapshot();
    // A fresh script is built instead of reusing the first one, which would take the screenshot
    // again.
    Upload({Import()});
    // Boxes 0 and 1 belong to the first upload, so index 2 is the first box of this one. The
    // snapshot after it would differ if the run had added a version 3 of LAYER MASH or archived
    // its version 2.
    EXPECT_EQ(boxes.Shown()[2].Text, "Upload has been successful");
    EXPECT_EQ(Snapshot(), before);
}

// Tests where the tolerance of a new specification comes from when the dialog asks for the
// previous one. The clock is not fixed here, so nothing in this test may compare dates or times.
TEST_P(FormatDatUploadTest, PreviousToleranceComesFromTheNewestVersion) {
    ASSERT_NO_FATAL_FAILURE(AddPlant());
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    // The dialog's 2 differs from both the plant's 0.8 and the default 1.5, so each result shows
    // its source: PROTEIN has 16 - 0.8 = 15.2 as its minimum, ASH has 7.5 - 2 = 5.5.
    Upload({Import({{"PrevTolerance", "1"}, {"Tolerance", "2"}})});
    // PROTEIN of LAYER MASH had 0.8 in version 1; ASH had no earlier row and takes the dialog's value.
    EXPECT_EQ(
        Rows("SELECT Constituent, " + Milli("Min_Value") + ", " + Milli("Tolerence") +
             " FROM Master_Product_Spec WHERE Product_Size='MASH' AND Version_No=2 ORDER BY Constituent"),
        (TRows{{"ASH", "5500", "2000"}, {"PROTEIN", "15200", "800"}}));
    // PELLET belongs to the new product, which has no earlier PROTEIN row. It takes the dialog's 2
    // although LAYER MASH has a PROTEIN tolerance of 0.8, so the earlier value is looked up within
    // the product and not by constituent alone.
    EXPECT_EQ(One("SELECT " + Milli("Tolerence") +
                  " FROM Master_Product_Spec WHERE Constituent='PROTEIN' AND "
                  "Product_Size='PELLET'"),
              "2000");
}

// The three version tables are rebuilt with a CHECK that admits only versions below 2, refilled
// with the plant's rows, and then the normal upload is run. Version 1 of the new product still
// passes, so the failures come from LAYER MASH alone.
TEST_P(FormatDatUploadTest, AFailedNewVersionLeavesTheOlderOneLive) {
    ASSERT_NO_FATAL_FAILURE(AddPlant());
    // The plant refuses any version 2 row: the older version must stay live.
    for (const char* table : {"Master_Product_Control", "Master_Product_Ingredient", "Master_Product_Spec"}) {
        // The copy keeps the rows while the table itself is dropped and made anew. It is asserted
        // before the drop, since dropping after a failed copy would lose the version 1 rows this
        // test is about.
        std::string copy = std::string(table) + "_Old";
        ASSERT_TRUE(Exec("CREATE TABLE " + copy + " AS SELECT * FROM " + table)) << direct_.LastError();
        ASSERT_TRUE(Exec(std::string("DROP TABLE ") + table));
    }
    // Apart from the CHECK the table must take whatever the upload writes. If a column the upload
    // names were left out, the new product's version 1 would be refused as well and the counts at
    // the end would no longer hold.
    ASSERT_TRUE(
        Exec("CREATE TABLE Master_Product_Control (Recipe_No int NOT NULL, Family_Name varchar(60) NOT NULL, "
             "Family_Type varchar(60) NOT NULL, Product_Size varchar(6) NOT NULL, Version_No smallint NOT "
             "NULL CHECK (Version_No < 2), Created_Date date NULL, Created_Time varchar(8) NULL, "
             "Approved_By varchar(60) NULL, Recipe_Units_Total varchar(60) NULL, Archive varchar(3) NULL, "
             "Cost decimal(14,2) NULL)"));
    ASSERT_TRUE(
        Exec("CREATE TABLE Master_Product_Ingredient (Recipe_No int NOT NULL, Family_Name varchar(60) NOT "
             "NULL, Family_Type varchar(60) NOT NULL, Product_Size varchar(6) NOT NULL, Version_No smallint "
             "NOT NULL CHECK (Version_No < 2), Created_Date date NOT NULL, Created_Time varchar(8) NOT "
             "NULL, Raw_Material_Name varchar(60) NOT NULL, Qty_Required decimal(14,4) NULL, Qty_Per "
             "decimal(14,4) NULL, Qty_Units varchar(60) NULL, Archive varchar(3) NULL)"));
    ASSERT_TRUE(
        Exec("CREATE TABLE Master_Product_Spec (Recipe_No int NOT NULL, Family_Name varchar(60) NOT NULL, "
             "Family_Type varchar(60) NOT NULL, Product_Size varchar(6) NOT NULL, Version_No smallint NOT "
             "NULL CHECK (Version_No < 2), Spec_Date date NOT NULL, Spec_Time varchar(8) NOT NULL, "
             "Constituent varchar(60) NOT NULL, Min_Value decimal(14,3) NULL, Max_Value decimal(14,3) "
             "NULL, Target_Value decimal(14,3) NULL, Tolerence decimal(14,3) NULL, Units varchar(60) NULL, "
             "Archive varchar(3) NULL)"));
    // Columns are named on both sides because the new table has its own column order. Approved_By
    // and Recipe_Units_Total are left out and stay null, as they were in the plant's rows.
    ASSERT_TRUE(Exec("INSERT INTO Master_Product_Control (Recipe_No, Family_Name, Family_Type, Product_Size, "
                     "Version_No, Created_Date, Created_Time, Archive, Cost) SELECT Recipe_No, Family_Name, "
                     "Family_Type, Product_Size, Version_No, Created_Date, Created_Time, Archive, Cost FROM "
                     "Master_Product_Control_Old"));
    ASSERT_TRUE(
        Exec("INSERT INTO Master_Product_Ingredient (Recipe_No, Family_Name, Family_Type, Product_Size, "
             "Version_No, Created_Date, Created_Time, Raw_Material_Name, Qty_Required, Qty_Per, Archive) "
             "SELECT Recipe_No, Family_Name, Family_Type, Product_Size, Version_No, Created_Date, "
             "Created_Time, Raw_Material_Name, Qty_Required, Qty_Per, Archive FROM "
             "Master_Product_Ingredient_Old"));
    // The refilled rows carry Archive 'No' as in PlantRows. They must be back before the upload,
    // or the check for archived rows below would find none simply because there was nothing to
    // archive.
    ASSERT_TRUE(
        Exec("INSERT INTO Master_Product_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, "
             "Version_No, Spec_Date, Spec_Time, Constituent, Min_Value, Max_Value, Target_Value, Tolerence, "
             "Units, Archive) SELECT Recipe_No, Family_Name, Family_Type, Product_Size, Version_No, "
             "Spec_Date, Spec_Time, Constituent, Min_Value, Max_Value, Target_Value, Tolerence, Units, "
             "Archive FROM Master_Product_Spec_Old"));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    Upload({Import()});

    // Both conditions are needed for each table: no version 2 row got in, and no row of the recipe
    // was archived. An upload that archived the old version before its insert was refused would
    // pass the first and fail the second, leaving the product without a live version.
    for (const char* table : {"Master_Product_Control", "Master_Product_Ingredient", "Master_Product_Spec"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(
            One(std::string("SELECT COUNT(*) FROM ") + table + " WHERE Recipe_No=10500 AND Version_No=2"),
            "0");
        EXPECT_EQ(
            One(std::string("SELECT COUNT(*) FROM ") + table + " WHERE Recipe_No=10500 AND Archive='Yes'"),
            "0");
    }
    // Each refused row was told with the wizard's own text, and the closing box counts them.
    int control = 0, ingredient = 0, spec = 0;
    // Only the start of each text is compared, because the database's own error message follows it
    // and differs between the two databases. Other boxes, such as the closing ones, pass through
    // uncounted.
    for (const auto& box : boxes.Shown()) {
        if (box.Text.starts_with(
                "Could not insert Master Product Control record!  The error returned was:\n "))
            ++control;
        if (box.Text.starts_with(
                "Could not insert Master Product Ingredient record!  The error returned was:\n "))
            ++ingredient;
        if (box.Text.starts_with("Could not insert Master Product Spec record!  The error returned was:\n "))
            ++spec;
        if (box.Text.starts_with("Could not insert")) {
            // Error boxes have a caption of their own, different from the "Upload Format Diets" of
            // the closing box.
            EXPECT_EQ(box.Caption, "Upload Format Dat Data Files Wizard");
        }
    }
    EXPECT_EQ(control, 2);    // CRUMB and MASH
    EXPECT_EQ(ingredient, 4); // two materials in two sizes
    EXPECT_EQ(spec, 4);       // PROTEIN and ASH in two sizes
    // Guards the index below: size() is unsigned, so with fewer than two boxes size() - 2 would
    // wrap round to a huge number.
    ASSERT_GE(boxes.Shown().size(), 2u);
    // The last box is the reminder about the Production Info, so the result is the one before it.
    // Its 10 is the sum of the counts above, 2 + 4 + 4.
    EXPECT_EQ(
        boxes.Shown()[boxes.Shown().size() - 2].Text,
        "Upload has been successful\n\n10 statements failed; each is listed in ERRORLOG.log in the report "
        "folder.");
}

TEST_P(FormatDatUploadTest, ARefusedProductLineTakesItsLinesWithIt) {
    ASSERT_NO_FATAL_FAILURE(AddPlant());
    // The second product's recipe number is no number: its batch and recipe lines must not be booked
    // under the product before it.
    file_ = InFolder("bad.dat");
    WriteFileBytes(file_, "SAMPLE MILL 01    ,JAN 2006\n"
                          "      99900.         1,demo test  ,2\n"
                          " 0.0000,   245.5000,     0.0000,     0.0000,  2000.0000,3\n"
                          "       100,  35.5000,WHEAT     ,4\n"
                          "      99x00.         2,bad test  ,2\n"
                          " 0.0000,   300.0000,     0.0000,     0.0000,  1000.0000,3\n"
                          "       400,  10.0000,MAIZE     ,4\n");
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    Upload({Import()});
    EXPECT_EQ(Rows("SELECT DISTINCT Raw_Material_Name FROM Master_Product_Ingredient WHERE Recipe_No=99900"),
              (TRows{{"WHEAT"}}));
    // The dropped recipe line must not leave a raw material behind either, nor the dropped product
    // line a family name.
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw WHERE Raw_Material_Name='MAIZE'"), "0");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Family_Name WHERE Family_Name='BAD TEST'"), "0");
    EXPECT_EQ(One("SELECT DISTINCT " + Milli("Cost") + " FROM Master_Product_Control WHERE Recipe_No=99900"),
              "245500");
    ASSERT_GE(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[boxes.Shown().size() - 2].Text,
              "Upload has been successful\n\n3 lines of the file were not read for a value that is not a "
              "number where a number belongs; each is listed on the log page.");
    std::string page = ReadFileBytes(InFolder("formatwz.htm"));
    EXPECT_NE(page.find("belongs to the product of line 5, which was not read"), std::string::npos) << page;
}

// Runs without AddPlant, since the case needs a database that has no product size. The first
// upload stops at that; the second, after one size is added, goes as far as the dialog and is
// cancelled.
TEST_P(FormatDatUploadTest, StartRowsAndTheMissingProductSizeStop) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    // Without any product size the wizard stops before its dialog, after the rows it needs of any plant.
    Upload({Import()});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text,
              "You must have Product Size Records before running this Wizard, goto the "
              "Master Product Menu and choose the Product Size Data Screen");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Warning Message");
    // No dialog came up, so the script passed to this upload was never used.
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(One("SELECT Family_Type FROM Family_Type"), "FEED");
    EXPECT_EQ(One("SELECT Name FROM Person"), "SYSTEM");
    // PELLET comes before kg because capitals sort ahead of small letters by character code.
    EXPECT_EQ(Rows("SELECT Units FROM Units ORDER BY Units"), (TRows{{"PELLET"}, {"kg"}}));
    // Joining the two columns lets a single value check both the name and the display order.
    EXPECT_EQ(One("SELECT Category_Name || ' ' || Display_Order FROM Ingredient_Category"), "UNKNOWN 99");

    // With one size it adds N/A, the local location and the package sizes, then asks; Cancel writes no
    // page.  Mandatory fields are checked before "File Format Info" is shown.
    ASSERT_TRUE(Exec("INSERT INTO Product_Size (Product_Size, Units, Archive) VALUES ('MASH','kg','No')"));
    // Five answers in turn: FileInfo without a unit is refused, Import with a unit but no approver
    // is refused, FileInfo with both filled opens the information dialog, Ok closes that one, and
    // Cancel leaves the wizard. The unit chosen in the second answer still holds in the third.
    Upload({TDialogScript{{}, "FileInfo"}, TDialogScript{{{"QtyUnits", "kg"}}, "Import"},
            TDialogScript{{{"ApprovedBy", "SYSTEM"}}, "FileInfo"},
            TDialogScript{{}, "Ok", "formatwz_info.png"}, TDialogScript{{}, "Cancel"}});
    // One box from the first upload and two refusals from this one; Cancel adds no closing box.
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[1].Text, "You must select Qty Units of Measure Report Option");
    EXPECT_EQ(boxes.Shown()[2].Text, "You must select Approved By Report Option");
    ASSERT_EQ(shown_.size(), 2u);
    // A dialog that comes back after a refusal is kept as one entry with its runs counted: four
    // runs of the wizard and one of the information dialog use up the five answers.
    EXPECT_EQ(shown_[0].Runs, 4);
    EXPECT_EQ(shown_[1].Caption, "Format Files Information");
    EXPECT_EQ(Rows("SELECT Product_Size, Units FROM Product_Size ORDER BY Product_Size"),
              (TRows{{"MASH", "kg"}, {"N/A", "N/A"}}));
    EXPECT_EQ(Rows("SELECT Name, Is_Default FROM Location"), (TRows{{"LOCAL", "Yes"}}));
    // The sizes are expected in number order; sorted as text, 1000 would come first.
    EXPECT_EQ(Rows("SELECT Package_Size FROM Package_Size ORDER BY Package_Size"),
              (TRows{{"15"}, {"20"}, {"25"}, {"1000"}}));
    EXPECT_FALSE(FileExists(InFolder("formatwz.htm")));
}

// Runs every test of the suite once for each database that KorvelDatabases() gives, with
// KorvelDatabaseName making the name shown for each run.
INSTANTIATE_TEST_SUITE_P(Db, FormatDatUploadTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
