// The lab and QC data-entry wizard, run by name with scripted dialogs from the sample to the packing,
// checked by the rows it writes on both databases and by its entries page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "capture.h"
#include "chromium.h"
#include "library.h"
#include "demo_report_fixture.h"
#include "seam_recorders.h"
#include "test_env.h"

namespace {

constexpr int Yes = 6, No = 7;

class NirEntryWizardTest : public DemoTablesTest {
protected:
    void Prepare() override {
        for (const char* sql : {
                 "INSERT INTO Company (REPORT_BY, NAME) VALUES ('Yes', 'Norvane Feeds')",
                 "INSERT INTO Person (Name) VALUES ('ANNA')",
                 "INSERT INTO Location (Name) VALUES ('LAB')",
                 "INSERT INTO Supplier (Supplier_Name, Supplier_Code, report_by) VALUES ('OWN MILL', 'OM', "
                 "'Yes')",
                 "INSERT INTO Recipe_No (Recipe_No) VALUES (7)",
                 "INSERT INTO Product_Size (Product_Size) VALUES ('3MM')",
                 "INSERT INTO Family_Name (Family_Name) VALUES ('LAYER MASH')",
                 "INSERT INTO Constituent (Constituent) VALUES ('Ash')",
                 "INSERT INTO SEQNUM (TABLENAME, NEXTID) VALUES ('NIR_Result', 41)",
                 // A run of its own family type: 10 pallets of 12000 make a pallet weight of 1200.
                 "INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
                 "Family_Type, "
                 "Product_Size, Package_Size, Created_Date, Created_Time, Qty_to_Produced, TotalPallets) "
                 "VALUES "
                 "('2026-12-01', 'R100', 7, 'LAYER MASH', 'PELLET', '3MM', 25, '2026-11-30', '08:00:00', "
                 "12000, 10)",
                 "INSERT INTO Master_Product_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, "
                 "Version_No, "
                 "Spec_Date, Spec_Time, Constituent, Min_Value, Max_Value, Target_Value) VALUES "
                 "(7, 'LAYER MASH', 'PELLET', '3MM', 2, '2026-01-02', '07:30:00', 'Protein', 17, 20, 18)",
                 "INSERT INTO Master_Product_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, "
                 "Version_No, "
                 "Spec_Date, Spec_Time, Constituent, Min_Value, Max_Value, Target_Value) VALUES "
                 "(7, 'LAYER MASH', 'PELLET', '3MM', 2, '2026-01-02', '07:30:00', 'Moisture', 10, 13, 12)",
                 "INSERT INTO Master_Product_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, "
                 "Version_No, "
                 "Spec_Date, Spec_Time, Constituent, Min_Value, Max_Value, Target_Value) VALUES "
                 "(7, 'LAYER MASH', 'PELLET', '3MM', 1, '2025-06-01', '07:00:00', 'Ash', 4, 6, 5)",
             })
            ASSERT_NO_FATAL_FAILURE(Insert(sql));
    }
    void Insert(const std::string& sql) { ASSERT_TRUE(Exec(sql)) << direct_.LastError() << "\n" << sql; }
    void DefaultFamilyType(const char* type) {
        ASSERT_NO_FATAL_FAILURE(Insert(
            std::string("INSERT INTO Family_Type (Family_Type, is_default) VALUES ('") + type + "', 'Yes')"));
    }
    // Quality-control items of the product: name, limits, moisture flag, in the wizard's order.
    void AddItem(const std::string& name, double minimum, double maximum, bool moisture = false) {
        static int order = 0;
        ++order;
        ASSERT_NO_FATAL_FAILURE(
            Insert("INSERT INTO Quality_Control_Item (Item_Name, Order_Wizard, Moisture) VALUES ('" + name +
                   "', " + std::to_string(order) + ", '" + (moisture ? "Yes" : "No") + "')"));
        ASSERT_NO_FATAL_FAILURE(
            Insert("INSERT INTO Product_QC_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, "
                   "Item_Name, Min_Value, "
                   "Max_Value, Target_Value) VALUES (7, 'LAYER MASH', 'PELLET', '3MM', '" +
                   name + "', " + std::to_string(minimum) + ", " + std::to_string(maximum) + ", " +
                   std::to_string((minimum + maximum) / 2) + ")"));
    }
    void Run(std::vector<TDialogScript> answers) {
        FixedClock clock(2026, 12, 14, 9, 30);
        RunByName("NIRDataEntryWizard", "wzNIREntry", std::move(answers));
    }
    // Numbers as the databases give them differ in trailing zeros: compare them as numbers.
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const ScriptedDialogs::TShown& shown : shown_)
            captions.push_back(shown.Caption);
        return captions;
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const TRecordedMessageBox& box : boxes_.Shown())
            texts.push_back(box.Caption + ": " + box.Text);
        return texts;
    }
    static TDialogScript FeedSample(std::map<std::string, std::string> extra = {}) {
        TDialogScript script{{{"ProdRunNo", "R100"},
                              {"SampleDate", "2026-12-10"},
                              {"PalletNo", "7"},
                              {"Person", "ANNA"},
                              {"Storage", "LAB"}},
                             "Process"};
        for (auto& [name, value] : extra)
            script.Values[name] = value;
        return script;
    }
    // Runs the wizard on a 1024 x 768 desktop and checks every page as it is shown there (saved as
    // build/screenshots/<prefix>-<n>.png); the faults found, named by page.
    std::vector<std::string> RunOnSmallDesktop(std::vector<TDialogScript> answers, const std::string& prefix) {
        SmallDesktop desktop;
        std::vector<std::string> faults;
        int page = 0;
        inspectDialogs_ = [&](report::TFieldDialog& dialog, HWND window) {
            SaveWindowPng(window, ScreenshotPath(prefix + "-" + std::to_string(++page) + ".png"));
            for (const std::string& fault : SmallDesktopFaults(window))
                faults.push_back(std::string(dialog.Caption) + ": " + fault);
        };
        Run(std::move(answers));
        inspectDialogs_ = nullptr;
        return faults;
    }
    ScriptedMessageBoxes boxes_{No};
    ShellOpenRecorder opened_;
};

// Every page of the wizard reads whole at the size it is shown on a 1024 x 768 desktop: the sample of a
// feed run, a result without a specification, the quality-control items in one dialog, the next pallet and
// the packing; then the sample of a constituent run, the product's specification, and the items one by
// one.
TEST_P(NirEntryWizardTest, EveryPageReadsWholeOnA1024By768Desktop) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    ASSERT_NO_FATAL_FAILURE(AddItem("Moisture QC", 10, 14, true));
    ASSERT_NO_FATAL_FAILURE(AddItem("Fines", 1, 2));
    EXPECT_EQ(RunOnSmallDesktop(
                  {FeedSample({{"Protein", "18"}, {"Fat", "5"}, {"Moisture", "11"}}),
                   TDialogScript{{{"SpecResult", "HOLD"}}, "Ok"},
                   TDialogScript{{{"ResultValue2", "12.345"}, {"ResultValue3", "0"}}, "Process"},
                   TDialogScript{{{"PalletNo", "8"}, {"Protein", "19"}, {"LastPallet", "1"}}, "Process"},
                   TDialogScript{{{"ResultValue2", "9"}}, "Process"},
                   TDialogScript{{{"PalletsUsed", "3"}, {"QtyPacked", "3000"}}, "Save"}},
                  "qc-wizard-feed-1024x768"),
              std::vector<std::string>{});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Lab / QC Production Data Entry Wizard", "No Product Spec",
                                                    "Quality Control Wizard", "Next Pallet No Wizard",
                                                    "Quality Control Wizard", "Last Pallet"}));

    ASSERT_NO_FATAL_FAILURE(Insert("UPDATE Family_Type SET Family_Type='PETFOOD'"));
    for (int i = 3; i <= 16; ++i)
        ASSERT_NO_FATAL_FAILURE(AddItem("Item " + std::to_string(100 + i), 10, 20));
    TDialogScript sample{{{"ProdRunNo", "R100"},
                          {"SampleDate", "2026-12-11"},
                          {"PalletNo", "20"},
                          {"Person", "ANNA"},
                          {"Constituent", "Ash"},
                          {"Result", "4.5"}},
                         "ProductSpec"};
    TDialogScript process = sample;
    process.Press = "Process";
    EXPECT_EQ(RunOnSmallDesktop({sample, TDialogScript{{}, "Ok"}, process,
                                 TDialogScript{{{"ResultValue", "15"}}, "Process"}, TDialogScript{{}, "Cancel"},
                                 TDialogScript{{}, "Cancel"}, TDialogScript{{}, "Cancel"}},
                                "qc-wizard-constituent-1024x768"),
              std::vector<std::string>{});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Lab / QC Production Data Entry Wizard",
                                                    "Product Specification", "Quality Control Wizard",
                                                    "Quality Control Wizard", "Next Pallet No Wizard"}));
}

TEST_P(NirEntryWizardTest, FeedRunFromTheSampleToThePacking) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    ASSERT_NO_FATAL_FAILURE(AddItem("Moisture QC", 10, 14, true));
    ASSERT_NO_FATAL_FAILURE(AddItem("Fines", 1, 2));
    Run({FeedSample({{"Protein", "18"}, {"Fat", "5"}, {"Moisture", "11"}}),
         // Fat has no specification; a status typed in other letters is stored as the list spells it.
         TDialogScript{{{"SpecResult", "hold"}}, "Ok"},
         TDialogScript{{{"ResultValue2", "12.345"}, {"ResultValue3", "0"}, {"Comment", "dusty"}}, "Process"},
         TDialogScript{{{"PalletNo", "a8"}, {"Protein", "19"}, {"LastPallet", "1"}}, "Process"},
         TDialogScript{{{"ResultValue2", "9"}, {"ResultValue3", ""}, {"Comment", ""}}, "Process"},
         TDialogScript{{{"PalletsUsed", "3"}, {"QtyPacked", "3000"}, {"Pallet1", "2"}, {"PalletW1", "950"}},
                       "Save"}});
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"Lab / QC Production Data Entry Wizard", "No Product Spec",
                                        "Quality Control Wizard", "Next Pallet No Wizard",
                                        "Quality Control Wizard", "Last Pallet"}));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Run Report: Do you wish to run the Report ? clicking on Yes will "
                                        "display the report"}));

    // The counter at 41: the first pallet's rows are 41 to 43, the second pallet's Protein 44.
    EXPECT_EQ(Lines("SELECT Record_Id, MP_Constituent, Pallet_No, Family_Type, Version_No FROM NIR_Result "
                    "ORDER BY Record_Id"),
              (std::vector<std::string>{"41|Protein|07|PELLET|2", "42|Fat|07|PELLET|0",
                                        "43|Moisture|07|PELLET|2", "44|Protein|A8|PELLET|2"}));
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME='NIR_Result'"), "45");
    EXPECT_EQ(One("SELECT count(*) FROM SEQNUM"), "1");
    EXPECT_DOUBLE_EQ(Number("SELECT Pallet_Weight FROM NIR_Result WHERE Record_Id=44"), 1200);
    EXPECT_EQ(One("SELECT Prod_Date FROM NIR_Result WHERE Record_Id=41"), "2026-12-01");
    EXPECT_EQ(One("SELECT Spec_Time FROM NIR_Result WHERE Record_Id=43"), "07:30:00");
    // Statuses by the rule where a specification exists, asked where none does.
    EXPECT_EQ(
        Lines("SELECT Item_Name, Quality_Status, Family_Type FROM Production_QC ORDER BY Item_Name"),
        (std::vector<std::string>{"Fat|HOLD|PELLET", "Moisture|PASSED|PELLET", "Protein|PASSED|PELLET"}));
    // QC results hang on the pallet's last NIR_Result row; the blank item of pallet A8 is not stored.
    EXPECT_EQ(Lines("SELECT Record_Id, Item_Name, Pallet_No, QC_Status, Comment FROM QC_Results "
                    "ORDER BY Record_Id, Item_Name"),
              (std::vector<std::string>{"43|Fines|07|FROC|dusty", "43|Moisture QC|07|PASSED|dusty",
                                        "44|Moisture QC|A8|FROC|"}));
    // The first pallet's moisture item is the run's moisture (two decimals); the later one changes nothing.
    EXPECT_DOUBLE_EQ(Number("SELECT Moisture FROM Master_Product_Production"), 12.35);
    EXPECT_EQ(One("SELECT TotalPallets FROM Master_Product_Production"), "3");
    EXPECT_EQ(Lines("SELECT Pallet_No, Family_Type, Quality_Status, Date_Packed FROM Master_Product_Packing "
                    "ORDER BY Pallet_No"),
              (std::vector<std::string>{"1|PELLET|PASSED|2026-12-10", "2|PELLET|PASSED|2026-12-10",
                                        "3|PELLET|PASSED|2026-12-10"}));
    EXPECT_DOUBLE_EQ(Number("SELECT Pallet_Weight FROM Master_Product_Packing WHERE Pallet_No=1"), 1200);
    EXPECT_DOUBLE_EQ(Number("SELECT Pallet_Weight FROM Master_Product_Packing WHERE Pallet_No=2"), 950);
    EXPECT_EQ(One("SELECT count(*) FROM Staff WHERE Name='ANNA'"), "1");
    // The page: the first row's checks, and the later pallet under the pallet heading.
    EXPECT_NE(
        csv_.find(
            "\"1\",\"10/12/2026\",\"OWN MILL\",\"OM\",\"R100\",\"7\",\"LAYER MASH\",\"2\",\"07\",\"18\","
            "\"PASSED\",\"5\",\"CHECK SPEC\",\"11\",\"PASSED\",\"ANNA\",\"LAB\",\"\""),
        std::string::npos)
        << csv_;
    EXPECT_NE(csv_.find("\"A8\",\"19\",\"PASSED\",\"N/E\",\"N/E\",\"N/E\",\"N/E\""), std::string::npos)
        << csv_;
    EXPECT_EQ(CountOf(html_, "Pallet No"), 4); // two item headings and two pallet headings
    EXPECT_EQ(html_.substr(html_.size() - 18), "</body>\r\n</html>\r\n");
}

TEST_P(NirEntryWizardTest, ConstituentRunItemByItemWithCancelsEndsInThePacking) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PETFOOD"));
    for (int i = 1; i <= 16; ++i)
        ASSERT_NO_FATAL_FAILURE(AddItem("Item " + std::to_string(100 + i), i == 1 ? 0 : 10, 20));
    Run({TDialogScript{{{"ProdRunNo", "R100"},
                        {"SampleDate", "2026-12-10"},
                        {"PalletNo", "10"},
                        {"Person", "ANNA"},
                        {"Constituent", "Ash"},
                        {"Result", "4.5"}},
                       "Process"},
         // First pallet, item by item: the first item's limit 0 gives CHECK SPEC; Cancel ends the items and
         // makes the next pallet the last one.
         TDialogScript{{{"ResultValue", "15"}}, "Process"}, TDialogScript{{}, "Cancel"},
         TDialogScript{{{"PalletNo", "11"}, {"Constituent", "Ash"}, {"Result", "7"}}, "Process"},
         // Later pallet: a typed 0 outside the limits is FROC; Cancel finishes the page before the packing.
         TDialogScript{{{"ResultValue", "0"}}, "Process"}, TDialogScript{{{"ResultValue", "0"}}, "Process"},
         TDialogScript{{}, "Cancel"}, TDialogScript{{{"PalletsUsed", "2"}, {"QtyPacked", "2000"}}, "Save"}});
    EXPECT_EQ(shown_.size(), 8u);
    EXPECT_EQ(shown_.back().Caption, "Last Pallet");
    // The question after the later pallet's Cancel, then once more at the end.
    EXPECT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(boxes_.Shown()[0].Caption, "Run Report");
    EXPECT_EQ(boxes_.Shown()[1].Caption, "Run Report");
    EXPECT_EQ(Lines("SELECT Record_Id, MP_Constituent, Pallet_No FROM NIR_Result ORDER BY Record_Id"),
              (std::vector<std::string>{"41|Ash|10", "42|QC RESULTS|10", "43|Ash|11", "44|QC RESULTS|11"}));
    EXPECT_DOUBLE_EQ(Number("SELECT Pallet_Weight FROM NIR_Result WHERE Record_Id=43"), 1200);
    EXPECT_EQ(Lines("SELECT Record_Id, Item_Name, QC_Status FROM QC_Results ORDER BY Record_Id, Item_Name"),
              (std::vector<std::string>{"42|Item 101|CHECK SPEC", "44|Item 101|PASSED", "44|Item 102|FROC"}));
    EXPECT_EQ(One("SELECT count(*) FROM Production_QC"), "0");
    EXPECT_EQ(One("SELECT TotalPallets FROM Master_Product_Production"), "2");
    EXPECT_EQ(
        One("SELECT count(*) FROM Master_Product_Packing WHERE Family_Type='PELLET' AND Pallet_Weight=1200"),
        "2");
    EXPECT_NE(csv_.find("\"Ash\",\"4.5\",\"PASSED\",\"ANNA\",\"\""), std::string::npos) << csv_;
    EXPECT_NE(csv_.find("\"Ash\",\"7\",\"FROC\",\"ANNA\",\"\""), std::string::npos) << csv_;
    // Finished once, by the Cancel: the end step did not write it again.
    EXPECT_EQ(CountOf(html_, "</html>"), 1);
}

TEST_P(NirEntryWizardTest, CancelsThatEndTheWizardEarly) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    ASSERT_NO_FATAL_FAILURE(AddItem("Fines", 1, 2));

    // Cancel in the sample dialog: the head and heading row only, nothing written, nothing asked.
    Run({TDialogScript{{}, "Cancel"}});
    EXPECT_NE(html_.find("Container No"), std::string::npos);
    EXPECT_EQ(html_.find("bgcolor='#EEEEEE'"), std::string::npos);
    EXPECT_EQ(One("SELECT count(*) FROM NIR_Result"), "0");
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM"), "41");
    EXPECT_TRUE(boxes_.Shown().empty());

    // Cancel in the first pallet's item dialog: nothing of it stored, the page finished and offered.
    boxes_.Answer(Yes);
    Run({FeedSample({{"Protein", "18"}}), TDialogScript{{{"ResultValue2", "1.5"}}, "Cancel"}});
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"Lab / QC Production Data Entry Wizard", "Quality Control Wizard"}));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Quality Control Results: Do you wish to run the Report ? clicking "
                                        "on Yes will display the report"}));
    ASSERT_EQ(opened_.Opened().size(), 1u);
    EXPECT_EQ(opened_.Opened()[0], InFolder("wzNIREntry.htm"));
    EXPECT_EQ(One("SELECT count(*) FROM NIR_Result"), "1");
    EXPECT_EQ(One("SELECT count(*) FROM QC_Results"), "0");

    // Cancel in a later pallet's item dialog: the end step, no packing.
    Run({FeedSample({{"Protein", "18"}}), TDialogScript{{{"ResultValue2", "1.5"}}, "Process"},
         TDialogScript{{{"PalletNo", "8"}, {"Protein", "19"}}, "Process"}, TDialogScript{{}, "Cancel"}});
    EXPECT_EQ(shown_.size(), 4u);
    EXPECT_EQ(boxes_.Shown().back().Caption, "Run Report");
    EXPECT_EQ(One("SELECT count(*) FROM QC_Results"), "1");
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Packing"), "0");
    EXPECT_EQ(One("SELECT TotalPallets FROM Master_Product_Production"), "10");
}

TEST_P(NirEntryWizardTest, RefusedEntriesShowTheirDialogAgainAndWriteNothing) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    Run({// No run at all, then a run typed by hand without its product, then a moisture that is no number.
         TDialogScript{{{"SampleDate", "2026-12-10"}, {"PalletNo", "7"}, {"Person", "ANNA"}}, "Process"},
         TDialogScript{{{"RunNo", "H1"}}, "Process"},
         TDialogScript{{{"ProductCode", "7"},
                        {"PelletSize", "3MM"},
                        {"FamilyName", "LAYER MASH"},
                        {"PalletWeight", "800"},
                        {"Moisture", "11;drop table Staff"}},
                       "Process"},
         TDialogScript{{{"Moisture", "11.5"}}, "Process"},
         // The next pallet needs its number; the packing needs pallets above 0.
         TDialogScript{{{"PalletNo", ""}}, "Process"},
         TDialogScript{{{"PalletNo", "8"}, {"LastPallet", "1"}}, "Process"},
         TDialogScript{{{"PalletsUsed", "0"}, {"QtyPacked", "100"}}, "Save"},
         TDialogScript{{{"PalletsUsed", "x"}}, "Save"}, TDialogScript{{}, "Cancel"}});
    std::vector<std::string> texts = BoxTexts();
    ASSERT_GE(texts.size(), 7u);
    EXPECT_EQ(texts[0], "Warning Message: You must enter or Select a Run No");
    EXPECT_EQ(texts[1], "Warning Message: You must select a Product Code");
    EXPECT_EQ(texts[2], "Warning Message: You must enter a number for Moisture");
    EXPECT_EQ(texts[3],
              "Information Message: Sorry no Product Quality Control Records found for this Product");
    EXPECT_EQ(texts[4], "Warning Message: You must enter a Pallet No");
    EXPECT_EQ(texts[5], "Information Message: Sorry the Total Pallets Used must be a whole number above 0");
    EXPECT_EQ(texts[6], "Information Message: Sorry the Total Pallets Used must be a whole number above 0");
    // A run typed by hand: no family type, the date that stands for none, no Production_QC, no packing.
    EXPECT_EQ(Lines("SELECT Record_Id, MP_Constituent, Pallet_No, Family_Type, Prod_Date FROM NIR_Result "
                    "ORDER BY Record_Id"),
              (std::vector<std::string>{"41|Moisture|07||1900-01-01", "42|QC RESULTS|08||1900-01-01"}));
    EXPECT_DOUBLE_EQ(Number("SELECT Result FROM NIR_Result WHERE Record_Id=41"), 11.5);
    EXPECT_DOUBLE_EQ(Number("SELECT Pallet_Weight FROM NIR_Result WHERE Record_Id=42"), 800);
    EXPECT_EQ(One("SELECT count(*) FROM Production_QC"), "0");
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Packing"), "0");
    EXPECT_EQ(One("SELECT count(*) FROM Staff"), "1");
}

// A run typed by hand has no production record, yet its packing is saved: one row a pallet under the date
// that stands for none.  A count of pallets beyond the most allowed is refused with the setting named.
TEST_P(NirEntryWizardTest, PackingOfARunTypedByHandIsSavedWithinTheMostPallets) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    const std::string ini = InFolder("limits.ini");
    WriteFileBytes(ini, "[Reports]\r\nMaxPalletsUsed=40\r\n");
    const std::string previousIni = report::LibraryIniPath();
    auto packing = [](const char* pallets) {
        return TDialogScript{{{"PalletsUsed", pallets}, {"QtyPacked", "100"}}, "Save"};
    };
    for (const char* setting : {"", "40"}) {
        ASSERT_TRUE(Exec("DELETE FROM Master_Product_Packing"));
        ASSERT_TRUE(Exec("DELETE FROM NIR_Result"));
        report::SetLibraryIniPath(*setting ? ini.c_str() : "");
        const std::string most = *setting ? "40" : "500";
        const long before = static_cast<long>(boxes_.Shown().size());
        Run({TDialogScript{{{"RunNo", "H1"},
                            {"SampleDate", "2026-12-10"},
                            {"PalletNo", "7"},
                            {"Person", "ANNA"},
                            {"ProductCode", "7"},
                            {"PelletSize", "3MM"},
                            {"FamilyName", "LAYER MASH"},
                            {"PalletWeight", "800"},
                            {"Moisture", "11.5"}},
                           "Process"},
             TDialogScript{{{"PalletNo", "8"}, {"LastPallet", "1"}}, "Process"},
             packing(*setting ? "41" : "501"), packing("100000"), packing("3")});
        std::vector<std::string> texts = BoxTexts();
        texts.erase(texts.begin(), texts.begin() + before);
        const std::string refused =
            "Information Message: Sorry the Total Pallets Used can not be more than " + most +
            " (setting [Reports] MaxPalletsUsed)";
        EXPECT_EQ(std::count(texts.begin(), texts.end(), refused), 2) << setting;
        EXPECT_EQ(Lines("SELECT Prod_Run_No, Prod_Date, Pallet_No, Quality_Status, Date_Packed FROM "
                        "Master_Product_Packing ORDER BY Pallet_No"),
                  (std::vector<std::string>{"H1|1900-01-01|1|PASSED|2026-12-10", "H1|1900-01-01|2|PASSED|2026-12-10",
                                            "H1|1900-01-01|3|PASSED|2026-12-10"}))
            << setting;
        EXPECT_DOUBLE_EQ(Number("SELECT Pallet_Weight FROM Master_Product_Packing WHERE Pallet_No=3"), 800);
        // Its results stand under the same date as its packing: the run's report finds them as one run.
        EXPECT_EQ(Lines("SELECT DISTINCT Prod_Date FROM NIR_Result WHERE Prod_Run_No = 'H1'"),
                  (std::vector<std::string>{"1900-01-01"}))
            << setting;
    }
    report::SetLibraryIniPath(previousIni.c_str());
}

TEST_P(NirEntryWizardTest, ACounterRowHoldingZeroStartsAtOneAndStaysOneRow) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PETFOOD"));
    ASSERT_TRUE(Exec("UPDATE SEQNUM SET NEXTID=0 WHERE TABLENAME='NIR_Result'"));
    Run({TDialogScript{{{"ProdRunNo", "R100"},
                        {"SampleDate", "2026-12-10"},
                        {"PalletNo", "5a"},
                        {"Person", "ANNA"},
                        {"Constituent", "Ash"},
                        {"Result", "5"}},
                       "Process"},
         TDialogScript{{}, "Cancel"}});
    EXPECT_EQ(Lines("SELECT Record_Id, Pallet_No FROM NIR_Result ORDER BY Record_Id"),
              (std::vector<std::string>{"1|5A", "2|5A"}));
    EXPECT_EQ(Lines("SELECT TABLENAME, NEXTID FROM SEQNUM"), (std::vector<std::string>{"NIR_Result|3"}));
}

TEST_P(NirEntryWizardTest, AnExistingRunOfTheLabDataFillsInItsSupplierAndProduct) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PETFOOD"));
    ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Supplier (Supplier_Name, Supplier_Code) VALUES ('O''NEILL GRAIN', 'ONG')"));
    ASSERT_NO_FATAL_FAILURE(Insert(
        "INSERT INTO NIR_Result (Record_Id, Sample_Id, Sample_Date, Supplier_Name, Prod_Run_No, Recipe_No, Family_Name, "
        "Product_Size) VALUES (5, 1, '2026-11-01', 'O''NEILL GRAIN', 'OLD''1', 7, 'LAYER MASH', '3MM')"));
    // The typed run gives way to the chosen one; the specification is looked at before the entry.
    Run({TDialogScript{{{"RunNo", "H9"}, {"ExistRunNo", "OLD'1"}}, "ProductSpec"}, TDialogScript{{}, "Ok"},
         TDialogScript{{{"SampleDate", "2026-12-10"}, {"PalletNo", "3"}, {"Person", "ANNA"}}, "Process"},
         TDialogScript{{}, "Cancel"}});
    ASSERT_GE(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].Caption, "Product Specification");
    // Without a production record the run keeps the date that stands for none.
    EXPECT_EQ(Lines("SELECT Supplier_Name, Supplier_Code, Prod_Run_No, Recipe_No, Family_Name, Product_Size, "
                    "MP_Constituent, Family_Type, Prod_Date FROM NIR_Result WHERE Record_Id=41"),
              (std::vector<std::string>{"O'NEILL GRAIN|ONG|OLD'1|7|LAYER MASH|3MM|QC RESULTS||1900-01-01"}));
}

// A run of the lab data that has its production record goes on under it: its new results, its packing and
// its pallet count stand with the record, so the stock control wizard finds its pallets.  The run was made
// on two dates; its results already stand under the earlier one, which it keeps.
TEST_P(NirEntryWizardTest, AnExistingRunWithItsProductionRecordGoesOnUnderIt) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PETFOOD"));
    ASSERT_NO_FATAL_FAILURE(
        Insert("INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
               "Family_Type, Product_Size, Package_Size, Created_Date, Created_Time, Qty_to_Produced, "
               "TotalPallets) VALUES ('2026-12-05', 'R100', 7, 'LAYER MASH', 'PELLET', '3MM', 20, "
               "'2026-12-04', '06:00:00', 6000, 6)"));
    ASSERT_NO_FATAL_FAILURE(
        Insert("INSERT INTO NIR_Result (Record_Id, Sample_Id, Sample_Date, Supplier_Name, Prod_Run_No, "
               "Recipe_No, Family_Name, Family_Type, Product_Size, Prod_Date, Pallet_No, MP_Constituent, "
               "Result, Pallet_Weight) VALUES (5, 1, '2026-12-01', 'OWN MILL', 'R100', 7, 'LAYER MASH', "
               "'PELLET', '3MM', '2026-12-01', '01', 'Ash', 5, 1000)"));
    Run({TDialogScript{{{"ExistRunNo", "R100"},
                        {"SampleDate", "2026-12-10"},
                        {"PalletNo", "2"},
                        {"Person", "ANNA"},
                        {"Constituent", "Ash"},
                        {"Result", "5"}},
                       "Process"},
         TDialogScript{{{"PalletNo", "3"}, {"Constituent", "Ash"}, {"Result", "4.8"}, {"LastPallet", "1"}},
                       "Process"},
         TDialogScript{{{"PalletsUsed", "3"}, {"QtyPacked", "3000"}}, "Save"}});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Lab / QC Production Data Entry Wizard",
                                                    "Next Pallet No Wizard", "Last Pallet"}));
    EXPECT_EQ(Lines("SELECT Record_Id, Pallet_No, Family_Type, Prod_Date FROM NIR_Result WHERE Record_Id > 5 "
                    "ORDER BY Record_Id"),
              (std::vector<std::string>{"41|02|PELLET|2026-12-01", "42|02|PELLET|2026-12-01",
                                        "43|03|PELLET|2026-12-01", "44|03|PELLET|2026-12-01"}));
    // The packing stands under the record of 1 December as a whole, as the stock control wizard looks for it.
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Packing WHERE Prod_Run_No='R100' AND "
                  "Prod_Date='2026-12-01' AND Recipe_No=7 AND Family_Name='LAYER MASH' AND "
                  "Product_Size='3MM' AND Family_Type='PELLET' AND Package_Size=25 AND "
                  "Created_Date='2026-11-30' AND Created_Time='08:00:00'"),
              "3");
    EXPECT_EQ(One("SELECT count(*) FROM Master_Product_Packing"), "3");
    EXPECT_EQ(Lines("SELECT Prod_Date, TotalPallets FROM Master_Product_Production ORDER BY Prod_Date"),
              (std::vector<std::string>{"2026-12-01|3", "2026-12-05|6"}));
}

// A person and QC items keyed in other letters are the rows already there: the staff member is not added
// twice, and the specification's 'Ash' and 'Moisture qc' are the QC items ASH and MOISTURE QC, offered,
// stored, and the moisture item puts its result into the run.
TEST_P(NirEntryWizardTest, AStaffNameAndQcItemsInOtherLettersFindTheirRows) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PETFOOD"));
    for (const char* sql : {
             "INSERT INTO Staff (Name, Archive) VALUES ('ANNA', 'No')",
             "INSERT INTO Quality_Control_Item (Item_Name, Order_Wizard, Moisture) VALUES ('ASH', 1, 'No')",
             "INSERT INTO Quality_Control_Item (Item_Name, Order_Wizard, Moisture) VALUES ('MOISTURE QC', 2, "
             "'Yes')",
             "INSERT INTO Product_QC_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, Item_Name, "
             "Min_Value, Max_Value, Target_Value) VALUES (7, 'LAYER MASH', 'PELLET', '3MM', 'Ash', 4, 6, 5)",
             "INSERT INTO Product_QC_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, Item_Name, "
             "Min_Value, Max_Value, Target_Value) VALUES (7, 'LAYER MASH', 'PELLET', '3MM', 'Moisture qc', "
             "10, 14, 12)",
         })
        ASSERT_NO_FATAL_FAILURE(Insert(sql));
    Run({TDialogScript{{{"ProdRunNo", "R100"},
                        {"SampleDate", "2026-12-10"},
                        {"PalletNo", "1"},
                        {"Person", "Anna"},
                        {"Constituent", "Ash"},
                        {"Result", "5"}},
                       "Process"},
         TDialogScript{{{"ResultValue2", "5.5"}, {"ResultValue3", "12.345"}}, "Process"},
         TDialogScript{{}, "Cancel"}});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Lab / QC Production Data Entry Wizard",
                                                    "Quality Control Wizard", "Next Pallet No Wizard"}));
    EXPECT_EQ(Lines("SELECT DISTINCT Person_Responsible FROM NIR_Result"), std::vector<std::string>{"Anna"});
    EXPECT_EQ(Lines("SELECT Name, Archive FROM Staff"), std::vector<std::string>{"ANNA|No"});
    EXPECT_EQ(Lines("SELECT Item_Name, Pallet_No, QC_Status FROM QC_Results ORDER BY Item_Name"),
              (std::vector<std::string>{"Ash|01|PASSED", "Moisture qc|01|PASSED"}));
    EXPECT_DOUBLE_EQ(Number("SELECT Moisture FROM Master_Product_Production"), 12.35);
}

// A supplier keyed in other letters is the supplier row already there: the sample stands under it and its
// code.  Without a reporting supplier the company stands in (its name, and its first ten letters as the
// code); keyed in other letters than its supplier row, it is that row, not a second one.
TEST_P(NirEntryWizardTest, ASupplierInOtherLettersIsTheRowAlreadyThere) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PETFOOD"));
    ASSERT_NO_FATAL_FAILURE(
        Insert("INSERT INTO Supplier (Supplier_Name, Supplier_Code) VALUES ('SEA HARVEST', 'SH')"));
    const struct {
        const char* Typed;
        const char* Reporting; // report_by of OWN MILL
        const char* Stored;    // supplier name and code of the sample's rows
        std::vector<std::string> Suppliers;
    } cases[] = {
        {"Sea harvest", "Yes", "SEA HARVEST|SH", {"NORVANE FEEDS|NF", "OWN MILL|OM", "SEA HARVEST|SH"}},
        {"", "No", "Norvane Feeds|Norvane Fe", {"NORVANE FEEDS|NF", "OWN MILL|OM", "SEA HARVEST|SH"}},
    };
    ASSERT_NO_FATAL_FAILURE(
        Insert("INSERT INTO Supplier (Supplier_Name, Supplier_Code) VALUES ('NORVANE FEEDS', 'NF')"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        ASSERT_TRUE(Exec("DELETE FROM NIR_Result"));
        ASSERT_TRUE(Exec(std::string("UPDATE Supplier SET report_by = '") + c.Reporting +
                         "' WHERE Supplier_Name = 'OWN MILL'"));
        Run({TDialogScript{{{"ProdRunNo", "R100"},
                            {"SampleDate", "2026-12-10"},
                            {"PalletNo", "1"},
                            {"Person", "ANNA"},
                            {"SupplierName", c.Typed},
                            {"Constituent", "Ash"},
                            {"Result", "5"}},
                           "Process"},
             TDialogScript{{}, "Cancel"}});
        EXPECT_EQ(Lines("SELECT DISTINCT Supplier_Name, Supplier_Code FROM NIR_Result"),
                  std::vector<std::string>{c.Stored});
        EXPECT_EQ(Lines("SELECT Supplier_Name, Supplier_Code FROM Supplier ORDER BY Supplier_Name"),
                  c.Suppliers);
    }
}

// The entries page of a whole run against its reviewed files, and as a browser shows it.
TEST_P(NirEntryWizardTest, EntriesPageMatchesItsReviewedFiles) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    ASSERT_NO_FATAL_FAILURE(AddItem("Moisture QC", 10, 14, true));
    ASSERT_NO_FATAL_FAILURE(AddItem("Fines", 1, 2));
    Run({FeedSample({{"Protein", "18"}, {"Fat", "5"}, {"Moisture", "11"}}),
         TDialogScript{{{"SpecResult", "HOLD"}}, "Ok"},
         TDialogScript{{{"ResultValue2", "12.345"}, {"ResultValue3", "3"}, {"Comment", "dusty"}}, "Process"},
         TDialogScript{{{"PalletNo", "a8"}, {"Protein", "16"}, {"Moisture", "0"}, {"LastPallet", "1"}},
                       "Process"},
         TDialogScript{{{"ResultValue2", "9"}, {"ResultValue3", ""}, {"Comment", ""}}, "Process"},
         TDialogScript{{{"PalletsUsed", "3"}, {"QtyPacked", "3000"}}, "Save"}});
    std::string folder = UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\quality\\tests\\golden\\";
    if (!EnvValue("KORVEL_UPDATE_GOLDEN").empty() && GetParam() == TestDbKind::Sqlite) {
        WriteFileBytes(folder + "wzNIREntry_feed.htm", html_);
        WriteFileBytes(folder + "wzNIREntry_feed.csv", csv_);
    }
    EXPECT_EQ(html_, ReadFileBytes(folder + "wzNIREntry_feed.htm"));
    EXPECT_EQ(csv_, ReadFileBytes(folder + "wzNIREntry_feed.csv"));

    std::string png = ScreenshotPath(std::string("report-wzNIREntry-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(RenderPageToPng(InFolder("wzNIREntry.htm"), png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
}

INSTANTIATE_TEST_SUITE_P(Db, NirEntryWizardTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
