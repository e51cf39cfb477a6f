// The diet upload end to end on both databases: the sample diet export, the product sizes picked diet by
// diet in their dialog, and the rows each upload writes.
#include "demo_report_fixture.h"
#include "seam_recorders.h"
#include "upload_golden.h"

namespace {

class FormatDietUploadTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ASSERT_NO_FATAL_FAILURE(AddDemoCompany());
        for (const char* size : {"CRUMB", "MASH", "PELLET"})
            ASSERT_TRUE(
                Exec(std::string("INSERT INTO Product_Size (Product_Size, Units, Archive) VALUES ('") + size +
                     "', 'kg', 'No')"));
    }
    static std::string Sample() {
        return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\uploads\\tests\\samples\\diet.csv";
    }
    static TDialogScript Size(const char* size) { return TDialogScript{{{"ProductSize", size}}, "Process"}; }
    static TDialogScript Cancel() { return TDialogScript{{}, "Cancel"}; }
    // The upload of the sample file with the product size answers of its two diets.
    void Upload(std::vector<TDialogScript> sizes) {
        sizes.insert(sizes.begin(), TDialogScript{{{"InputFile", Sample()}}, "Import"});
        RunByName("UploadFormatData", "mpupload", std::move(sizes));
    }
    // Version, size and created date of the control rows of diet 101, and its Remill in cents.
    std::vector<std::vector<std::string>> Versions() {
        return Rows("SELECT Version_No, Product_Size, Created_Date, Created_Time, CAST(ROUND(Remill * 100) "
                    "AS INTEGER) "
                    "FROM Master_Product_Control WHERE Recipe_No = 101 ORDER BY Version_No, Product_Size");
    }
};

TEST_P(FormatDietUploadTest, FirstUploadMakesTheProductsOfTheChosenSizes) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    // Diet 101: PELLET, nothing chosen, CRUMB, then Cancel; diet 102: Cancel at once.
    TDialogScript pellet = Size("PELLET");
    pellet.Screenshot = "upload-diet-product-size.png";
    Upload({pellet, Size(""), Size("CRUMB"), Cancel(), Cancel()});

    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& box : boxes.Shown())
        texts.emplace_back(box.Text, box.Caption);
    const std::string created = "New Master Product Record created select another one or Cancel ";
    EXPECT_EQ(texts, (std::vector<std::pair<std::string, std::string>>{
                         {created, "Information Message"},
                         {"Please select a Product Size", "No Product Size"},
                         {created, "Information Message"},
                         {"Upload has been successful", "Upload Format Diets"}}));
    ASSERT_GE(shown_.size(), 3u);
    EXPECT_EQ(shown_[0].Caption, "Upload Format Data Diets");
    EXPECT_EQ(shown_[1].Caption, "Select a Product Size");
    EXPECT_EQ(std::string(shown_[1].Fields[0].Text), "Product :LAYER MASH");
    EXPECT_EQ(std::string(shown_[2].Fields[0].Text), "Product :CHICK'S");

    // The product text splits at its first blank; one word is both name and type.
    EXPECT_EQ(Rows("SELECT Recipe_No FROM Recipe_No ORDER BY Recipe_No"),
              (std::vector<std::vector<std::string>>{{"101"}, {"102"}}));
    EXPECT_EQ(Rows("SELECT Family_Name FROM Family_Name ORDER BY Family_Name"),
              (std::vector<std::vector<std::string>>{{"CHICK'S"}, {"LAYER"}}));
    EXPECT_EQ(Rows("SELECT Family_Type FROM Family_Type ORDER BY Family_Type"),
              (std::vector<std::vector<std::string>>{{"CHICK'S"}, {"MASH"}}));
    EXPECT_EQ(Rows("SELECT Recipe_No, Family_Name, Family_Type, Product_Size, Archive FROM Master_Product "
                   "ORDER BY Product_Size"),
              (std::vector<std::vector<std::string>>{{"101", "LAYER", "MASH", "CRUMB", "No"},
                                                     {"101", "LAYER", "MASH", "PELLET", "No"}}));
    // One version per size, stamped with the start time; REWORK's quantity is the remill.
    EXPECT_EQ(Versions(),
              (std::vector<std::vector<std::string>>{{"1", "CRUMB", "2026-12-14", "09:30:00", "5000"},
                                                     {"1", "PELLET", "2026-12-14", "09:30:00", "5000"}}));
    // Quantity x 10 x batch factor (2000 / 1000) for each size; the line with another product code adds
    // nothing, and the cancelled diet has no version to fill.
    EXPECT_EQ(Rows("SELECT Product_Size, Raw_Material_Name, CAST(ROUND(Qty_Required * 100) AS INTEGER), "
                   "CAST(ROUND(Qty_Per * 100) AS INTEGER), Version_No FROM Master_Product_Ingredient "
                   "ORDER BY Product_Size, Raw_Material_Name"),
              (std::vector<std::vector<std::string>>{{"CRUMB", "REWORK", "5000", "250", "1"},
                                                     {"CRUMB", "SORGHUM, RED", "60000", "3000", "1"},
                                                     {"CRUMB", "WHEAT", "121000", "6050", "1"},
                                                     {"PELLET", "REWORK", "5000", "250", "1"},
                                                     {"PELLET", "SORGHUM, RED", "60000", "3000", "1"},
                                                     {"PELLET", "WHEAT", "121000", "6050", "1"}}));
    EXPECT_EQ(
        Rows(
            "SELECT Raw_Material_Name, Raw_Material_No, No_Stock_Control, Units, Certified, Archive FROM Raw "
            "ORDER BY Raw_Material_No"),
        (std::vector<std::vector<std::string>>{{"WHEAT", "501", "Yes", "kg", "No", "No"},
                                               {"SORGHUM, RED", "502", "Yes", "kg", "No", "No"},
                                               {"REWORK", "599", "Yes", "kg", "No", "No"}}));
    // The specifications go to the product size read last, whichever of the two the database gave last.
    auto specs = Rows("SELECT Constituent, CAST(ROUND(Target_Value * 100) AS INTEGER), CAST(ROUND(Min_Value "
                      "* 100) AS INTEGER), "
                      "Units, Version_No, Spec_Date, Spec_Time, Product_Size FROM Master_Product_Spec "
                      "ORDER BY Constituent");
    ASSERT_EQ(specs.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(specs[0].begin(), specs[0].end() - 1),
              (std::vector<std::string>{"FAT", "325", "0", "Unknown", "1", "2026-12-14", "09:30:00"}));
    EXPECT_EQ(specs[1][0], "PROTEIN");
    EXPECT_EQ(specs[1][1], "1650");
    EXPECT_EQ(specs[0].back(), specs[1].back());
    EXPECT_TRUE(specs[0].back() == "CRUMB" || specs[0].back() == "PELLET") << specs[0].back();

    EXPECT_TRUE(opened.Opened().empty()); // the log page is left in the report folder
    ExpectLogPageAsGolden(folder_, "mpupload", GetParam());
}

TEST_P(FormatDietUploadTest, EveryUploadAddsAVersionAfterTheHighest) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    Upload({Size("PELLET"), Size("CRUMB"), Cancel(), Cancel()});
    // The next day only PELLET is chosen again; every size of the product gets its new version.
    clock.Set(2026, 12, 15, 10, 0);
    Upload({Size("PELLET"), Cancel(), Cancel()});
    EXPECT_EQ(One("SELECT COUNT(*) FROM Master_Product"), "2");
    EXPECT_EQ(Versions(),
              (std::vector<std::vector<std::string>>{{"1", "CRUMB", "2026-12-14", "09:30:00", "5000"},
                                                     {"1", "PELLET", "2026-12-14", "09:30:00", "5000"},
                                                     {"2", "CRUMB", "2026-12-15", "10:00:00", "5000"},
                                                     {"2", "PELLET", "2026-12-15", "10:00:00", "5000"}}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM Master_Product_Ingredient WHERE Version_No = 2 AND Created_Date = "
                  "'2026-12-15'"),
              "6");
    // With version 1 of PELLET deleted, counting versions would give 2 again; the highest gives 3.
    ASSERT_TRUE(Exec("DELETE FROM Master_Product_Control WHERE Product_Size = 'PELLET' AND Version_No = 1"));
    clock.Set(2026, 12, 16, 8, 15);
    Upload({Size("PELLET"), Cancel(), Cancel()});
    EXPECT_EQ(
        Rows("SELECT Product_Size, Version_No FROM Master_Product_Control WHERE Created_Date = '2026-12-16' "
             "ORDER BY Product_Size"),
        (std::vector<std::vector<std::string>>{{"CRUMB", "3"}, {"PELLET", "3"}}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM Master_Product_Ingredient WHERE Version_No = 3"), "6");
    EXPECT_EQ(boxes.LastText(), "Upload has been successful");
}

TEST_P(FormatDietUploadTest, ASizeWhoseMasterProductIsRefusedIsNotCalledCreated) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    // The same table, refusing the CRUMB size.
    ASSERT_NO_FATAL_FAILURE(
        ExecAll({"DROP TABLE Master_Product",
                 "CREATE TABLE Master_Product (Recipe_No int NOT NULL, Family_Name varchar(60) NOT NULL, "
                 "Family_Type varchar(60) NOT NULL, Product_Size varchar(6) NOT NULL, Archive varchar(3) "
                 "NULL, PRIMARY KEY (Recipe_No, Family_Name, Family_Type, Product_Size), "
                 "CHECK (Product_Size <> 'CRUMB'))"}));
    Upload({Size("CRUMB"), Size("PELLET"), Cancel(), Cancel()});

    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(
        boxes.Shown()[0].Text.rfind("Could not insert Master Product record!  The error returned was:\n ", 0),
        0u)
        << boxes.Shown()[0].Text;
    EXPECT_EQ(boxes.Shown()[1].Text, "New Master Product Record created select another one or Cancel ");
    EXPECT_EQ(boxes.Shown()[2].Text, "Upload has been successful\n\n1 statement failed; each is listed in "
                                     "ERRORLOG.log in the report folder.");
    // Only the size that was written has a product and a version.
    EXPECT_EQ(Rows("SELECT Product_Size FROM Master_Product"),
              (std::vector<std::vector<std::string>>{{"PELLET"}}));
    EXPECT_EQ(Rows("SELECT Product_Size, Version_No FROM Master_Product_Control"),
              (std::vector<std::vector<std::string>>{{"PELLET", "1"}}));
}

INSTANTIATE_TEST_SUITE_P(Db, FormatDietUploadTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
