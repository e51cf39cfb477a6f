// The raw material QC data entry wizard, run by name with scripted dialogs and answers on both databases,
// and checked by the rows it writes: NIR_Result and its status, QC_Results, Staff, Supplier, seqnum.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demo_report_fixture.h"
#include "seam_recorders.h"
#include "sqldialect.h"

namespace {

constexpr int Yes = 6, No = 7, Cancel = 2;

TDialogScript Press(const char* button, std::map<std::string, std::string> values = {}) {
    return TDialogScript{std::move(values), button};
}

// A sample of a receipt (or of a new GRN of a material) on 14/12/2026 by ANNA.
TDialogScript Sample(std::map<std::string, std::string> values) {
    std::map<std::string, std::string> all{{"Date", "2026-12-14"}, {"Person", "ANNA"}};
    for (auto& [name, value] : values)
        all[name] = value;
    return Press("Process", all);
}

class RawQcWizardTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ExecAll(
            {"INSERT INTO Company (REPORT_BY, NAME) VALUES ('Yes', 'Norvane Feeds')",
             "INSERT INTO Person (Name) VALUES ('ANNA')",
             // A counter left at 0: the first sample takes 1 and the row is advanced in place.
             "INSERT INTO SEQNUM (TABLENAME, NEXTID) VALUES ('NIR_Result', 0)",
             // FISH MEAL: a current specification and four items; the first one's range leaves 0 out.
             "INSERT INTO Raw_Material_Spec (Spec_Date, Spec_Time, Raw_Material_Name, Archive) VALUES "
             "('2026-01-05', '08:00:00', 'FISH MEAL', 'No')",
             "INSERT INTO Raw_Material_Received (Raw_Material_Name, Receive_Number, Supplier, Location_Name, "
             "Received_Date, Received_Time, Qty_Received) VALUES ('FISH MEAL', 'GRN100', 'SEABOARD', "
             "'SHED 1', '2026-12-01', '10:00:00', 100)",
             "INSERT INTO Raw_Material_Received (Raw_Material_Name, Receive_Number, Supplier, Location_Name, "
             "Received_Date, Received_Time, Qty_Received) VALUES ('FISH MEAL', 'ST9', 'STOCKTAKE', "
             "'SHED 1', '2026-12-02', '10:00:00', 5)",
             "INSERT INTO Raw_Material_Spec (Spec_Date, Spec_Time, Raw_Material_Name, Archive) VALUES "
             "('2026-02-01', '08:00:00', 'MAIZE', 'No')",
             // LUPINS: QC items but no current specification.
             "INSERT INTO Raw_Material_Spec (Spec_Date, Spec_Time, Raw_Material_Name, Archive) VALUES "
             "('2025-01-05', '08:00:00', 'LUPINS', 'Yes')"});
        const struct {
            const char* Item;
            int Order;
            double Min, Max;
        } fish[] = {{"COLOUR", 1, 1, 2}, {"MOISTURE", 2, 5, 10}, {"ODOUR", 3, 1, 2}, {"SAND", 4, 3, 4}};
        for (const auto& f : fish) {
            AddItem(f.Item, f.Order);
            AddSpec("FISH MEAL", f.Item, f.Min, f.Max);
        }
        // MAIZE: sixteen items, entered one at a time.
        for (int i = 1; i <= 16; ++i) {
            char item[16];
            std::snprintf(item, sizeof item, "M%02d", i);
            AddItem(item, 10 + i);
            AddSpec("MAIZE", item, 1, 2);
        }
        AddSpec("LUPINS", "MOISTURE", 5, 10);
    }
    void Insert(const std::string& sql) { ASSERT_TRUE(Exec(sql)) << direct_.LastError() << "\n" << sql; }
    void AddItem(const char* item, int order) {
        Insert(std::string("INSERT INTO Quality_Control_Item (Item_Name, Order_Wizard) VALUES ('") + item +
               "', " + std::to_string(order) + ")");
    }
    void AddSpec(const char* material, const char* item, double min, double max) {
        char sql[300];
        std::snprintf(
            sql, sizeof sql,
            "INSERT INTO Raw_Mat_QC_Spec (Raw_Material_Name, Item_Name, Min_Value, Max_Value, Target_Value) "
            "VALUES ('%s', '%s', %g, %g, %g)",
            material, item, min, max, (min + max) / 2);
        Insert(sql);
    }
    // Item, result, status, min and max of a sample's results, in item order.
    std::vector<std::string> Results(int record) {
        std::vector<std::string> lines;
        for (const std::vector<std::string>& row : Rows("SELECT Item_Name, Result_Value, QC_Status, "
                                                        "Min_Value, Max_Value, Comment FROM QC_Results WHERE "
                                                        "Record_Id = " +
                                                        std::to_string(record) + " ORDER BY Item_Name")) {
            char line[200];
            std::snprintf(line, sizeof line, "%s|%.2f|%s|%.2f|%.2f|%s", row[0].c_str(),
                          std::atof(row[1].c_str()), row[2].c_str(), std::atof(row[3].c_str()),
                          std::atof(row[4].c_str()), row[5].c_str());
            lines.push_back(line);
        }
        return lines;
    }
    std::string SampleStatus(int record) {
        return One("SELECT QC_Status FROM NIR_Result WHERE Record_Id = " + std::to_string(record));
    }
};

TEST_P(RawQcWizardTest, ListOfItemsWithFrocFailedReEntryAndABlankRow) {
    ScriptedMessageBoxes boxes;
    FixedClock clock(2026, 12, 14, 9, 30);
    // Sample 1: SAND's 9 is entered again (Cancel), then SAND's 5 is FROC (Yes).  Sample 2: MOISTURE's 20
    // fails (No), and SAND's 0 answered Yes cannot lift the failed sample.
    for (int answer : {Cancel, Yes, No, Yes})
        boxes.Answer(answer);
    RunByName(
        "RawMaterialQCWizard", "wzRawQC",
        {Sample({{"RawGRN", "GRN100"}, {"SampleIdNo", "S-1"}, {"PalletNo", "P1"}, {"Storage", "LAB SHELF"}}),
         // COLOUR blank: skipped; judged as 0 it would have made the sample FROC.
         Press("Process",
               {{"ResultValue3", "7"}, {"ResultValue4", "1.5"}, {"ResultValue5", "9"}, {"Comment", "dry"}}),
         // The list again after the Cancel: rows stored in the first pass stay as stored, unasked.
         Press("Process", {{"ResultValue3", "12"}, {"ResultValue5", "5"}}),
         Sample({{"RawGRN", "GRN100"}, {"SampleIdNo", "S-2"}}),
         Press("Process", {{"ResultValue3", "20"}, {"ResultValue5", "0"}}), Press("Cancel")});
    // The receipts offered leave the stock take out; the list is 540 wide with a row per item.
    ASSERT_GE(shown_.size(), 3u);
    EXPECT_EQ(shown_[1].Caption, "Quality Control Wizard");
    ASSERT_EQ(boxes.Shown().size(), 4u);
    EXPECT_EQ(boxes.Shown()[0].Text, "The Result Value (9 ) entered for : SAND is greater than the Max "
                                     "(4.00) Value of the Spec Range click "
                                     "Yes for FROC else click No for FAIL or click Cancel to re-enter");
    EXPECT_EQ(boxes.Shown()[1].Text.substr(0, 54), "The Result Value (5 ) entered for : SAND is greater th");
    EXPECT_EQ(boxes.Shown()[2].Text.substr(0, 45), "The Result Value (20 ) entered for : MOISTURE");
    EXPECT_NE(boxes.Shown()[3].Text.find("SAND is less than the Min (3.00)"), std::string::npos);

    // Sample 1 passed MOISTURE and ODOUR before the Cancel; the list again kept them (MOISTURE's 12 was
    // neither asked about nor stored) and took SAND.
    EXPECT_EQ(Results(1),
              (std::vector<std::string>{"MOISTURE|7.00|PASSED|5.00|10.00|dry",
                                        "ODOUR|1.50|PASSED|1.00|2.00|dry", "SAND|5.00|FROC|3.00|4.00|dry"}));
    EXPECT_EQ(SampleStatus(1), "FROC");
    EXPECT_EQ(Results(2),
              (std::vector<std::string>{"MOISTURE|20.00|FAILED|5.00|10.00|", "SAND|0.00|FROC|3.00|4.00|"}));
    EXPECT_EQ(SampleStatus(2), "FAILED");
    // The samples' rows: numbers from the counter that held 0, the receipt's GRN and material, the
    // reporting company as supplier (added with an unknown code), the person added to the staff.
    EXPECT_EQ(
        Lines("SELECT Record_Id, Sample_Id, Sample_Id_No, GRN_No, Raw_Material_Name, Supplier_Name, "
              "Supplier_Code, Constituent, Person_Responsible, Pallet_No, Storage_Location FROM NIR_Result "
              "ORDER BY Record_Id"),
        (std::vector<std::string>{
            "1|1|S-1|GRN100|FISH MEAL|Norvane Feeds|UNKNOWN|QC RESULTS|ANNA|P1|LAB SHELF",
            "2|1|S-2|GRN100|FISH MEAL|Norvane Feeds|UNKNOWN|QC RESULTS|ANNA|P1|LAB SHELF"}));
    EXPECT_EQ(Lines("SELECT TABLENAME, NEXTID FROM SEQNUM"), std::vector<std::string>{"NIR_Result|3"});
    EXPECT_EQ(Lines("SELECT Name, Archive FROM Staff"), std::vector<std::string>{"ANNA|No"});
    EXPECT_EQ(Lines("SELECT Supplier_Name, Supplier_Code FROM Supplier"),
              std::vector<std::string>{"Norvane Feeds|UNKNOWN"});
    // The material's QC RESULTS specification item was made once and both samples refer to it.
    EXPECT_EQ(
        Lines("SELECT Spec_Time, Units, Status FROM Raw_Mat_Spec_Item WHERE Raw_Material_Name = 'FISH MEAL'"),
        std::vector<std::string>{"09:30:00|N/A|No Copy"});
    EXPECT_EQ(Number("SELECT COUNT(*) FROM NIR_Result WHERE R_Spec_Time = '09:30:00'"), 2);
}

TEST_P(RawQcWizardTest, SixteenItemsAreEnteredOneAtATime) {
    ScriptedMessageBoxes boxes;
    for (int answer : {Cancel, No, Yes})
        boxes.Answer(answer);
    std::vector<TDialogScript> answers = {Sample({{"NewGRN", "G-7"}, {"RawQC", "MAIZE"}, {"PalletNo", "A7"}}),
                                          Press("Process", {{"ResultValue", "5"}}), // outside: Cancel
                                          Press("Process", {{"ResultValue", "1.5"}, {"Comment", "fine"}}),
                                          Press("Process", {{"ResultValue", "9"}, {"Comment", ""}}), // No
                                          Press("Process", {{"ResultValue", ""}}), // skipped
                                          Press("Process", {{"ResultZero", "1"}}), // 0, outside: Yes
                                          Press("Cancel"),
                                          Press("Cancel")};
    RunByName("RawMaterialQCWizard", "wzRawQC", answers);
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(
        boxes.Shown()[0].Text,
        "The Result Value (5 ) entered for : M01 is greater or less than the Max (2.00) Value or Min Value "
        "(1.00) of the Spec Range click Yes for FROC else click No for FAIL or click Cancel to re-enter");
    // Each result as entered and judged; the Yes after the No leaves the sample failed.
    EXPECT_EQ(Results(1),
              (std::vector<std::string>{"M01|1.50|PASSED|1.00|2.00|fine", "M02|9.00|FAILED|1.00|2.00|",
                                        "M04|0.00|FROC|1.00|2.00|"}));
    EXPECT_EQ(SampleStatus(1), "FAILED");
    EXPECT_EQ(One("SELECT GRN_No FROM NIR_Result"), "G-7");
    EXPECT_EQ(One("SELECT Pallet_No FROM QC_Results WHERE Item_Name = 'M01'"), "A7");
}

TEST_P(RawQcWizardTest, WithoutACurrentSpecificationResultsAreTakenOneByOneWithoutAStatus) {
    {
        ScriptedMessageBoxes boxes;
        boxes.Answer(1);   // the first dialog's result added
        boxes.Answer(Yes); // more results
        RunByName("RawMaterialQCWizard", "wzRawQC",
                  {Sample({{"NewGRN", "G-8"}, {"RawQC", "LUPINS"}, {"QCItem", "MOISTURE"}, {"Result", "11"}}),
                   Press("Process"),                        // no item: refused
                   Press("Process", {{"QCItem", "ODOUR"}}), // no result: nothing
                   Press("Process", {{"QCItem", "ODOUR"}, {"ResultValue", "3"}, {"Comment", "musty"}}),
                   Press("Process", {{"QCItem", "ODOUR"}, {"ResultValue", "4"}}), // stored already
                   Press("Cancel")});
        std::vector<std::string> texts;
        for (const TRecordedMessageBox& box : boxes.Shown())
            texts.push_back(box.Text);
        EXPECT_EQ(texts,
                  (std::vector<std::string>{
                      "Record added successfully",
                      "Do you wish to enter in additional Quality Control Results ? clicking on Yes will "
                      "display other Quality Control Items",
                      "Please select a Quality Control Item", "Record added successfully",
                      "This sample already has a result for that Quality Control Item: nothing was added"}));
        EXPECT_EQ(Results(1), (std::vector<std::string>{"MOISTURE|11.00|<NULL>|0.00|0.00|",
                                                        "ODOUR|3.00|<NULL>|0.00|0.00|musty"}));
        EXPECT_EQ(SampleStatus(1), "<NULL>");
    }
    // Nothing to store from the first dialog: no word of a record added; No ends the wizard.
    ScriptedMessageBoxes boxes;
    boxes.Answer(No);
    RunByName("RawMaterialQCWizard", "wzRawQC",
              {Sample({{"NewGRN", "G-9"}, {"RawQC", "LUPINS"}, {"QCItem", ""}, {"Result", ""}})});
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
    EXPECT_EQ(boxes.Shown()[0].Caption, "Quality Control Results");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM QC_Results WHERE Record_Id = 2"), 0);
}

TEST_P(RawQcWizardTest, TheFirstDialogRefusesAnIncompleteSampleAndKeepsItsValues) {
    ScriptedMessageBoxes boxes;
    RunByName(
        "RawMaterialQCWizard", "wzRawQC",
        {Press("Process", {{"Person", "ANNA"}}), Press("Process", {{"Date", "2026-12-14"}, {"Person", ""}}),
         Press("Process", {{"Person", "ANNA"}}), Press("Process", {{"NewGRN", "G-1"}}),
         Press("Process", {{"RawGRN", "GRN100"}}), Press("Process", {{"NewGRN", ""}, {"QCItem", "ODOUR"}}),
         Press("Process", {{"Result", "lots"}}), Press("Cancel")});
    std::vector<std::string> texts;
    for (const TRecordedMessageBox& box : boxes.Shown())
        texts.push_back(box.Text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Please select a Date", "Please select a Person",
                                        "Please select a Raw Material Received Record or enter a New GRN No",
                                        "Please select a Raw Material Received Record or enter a New GRN No",
                                        "You cannot select both Raw Material Received Record and New GRN No",
                                        "Please enter a Result", "You must enter a number for Result"}));
    EXPECT_EQ(boxes.Shown()[0].Caption, "Warning Message");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM NIR_Result"), 0);
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM"), "0");
}

// A receipt keyed in without a supplier is a receipt all the same: it is offered and its sample recorded.
TEST_P(RawQcWizardTest, AReceiptWithoutASupplierIsOfferedForItsSample) {
    Insert("INSERT INTO Raw_Material_Received (Raw_Material_Name, Receive_Number, Location_Name, "
           "Received_Date, Received_Time, Qty_Received) VALUES ('FISH MEAL', 'GRN300', 'SHED 2', "
           "'2026-12-03', '10:00:00', 40)");
    ScriptedMessageBoxes boxes;
    RunByName("RawMaterialQCWizard", "wzRawQC",
              {Sample({{"RawGRN", "GRN300"}, {"SampleIdNo", "S-3"}}), Press("Cancel")});
    EXPECT_EQ(Lines("SELECT GRN_No, Raw_Material_Name, Sample_Id_No FROM NIR_Result"),
              std::vector<std::string>{"GRN300|FISH MEAL|S-3"});
}

// Names keyed in other letters than the specification and supplier rows hold them still find those rows:
// the receipt is offered, its material's specification item, current specification and QC items are
// used, and the reporting company is the supplier already there, with its code, not a second one.
TEST_P(RawQcWizardTest, AMaterialAndSupplierInOtherLettersFindTheirRows) {
    ExecAll(
        {"INSERT INTO Raw_Material_Received (Raw_Material_Name, Receive_Number, Supplier, Location_Name, "
         "Received_Date, Received_Time, Qty_Received) VALUES ('Fish Meal', 'GRN500', 'SEABOARD', "
         "'SHED 1', '2026-12-05', '10:00:00', 60)",
         "INSERT INTO Supplier (Supplier_Name, Supplier_Code) VALUES ('NORVANE FEEDS', 'NF')",
         "INSERT INTO Raw_Mat_Spec_Item (Spec_Date, Spec_Time, Raw_Material_Name, Constituent, Min_Value, "
         "Max_Value, Target_Value, Tolerence, Units, Status) VALUES ('2026-01-05', '07:00:00', 'fish meal', "
         "'QC RESULTS', 0, 0, 0, 0, 'N/A', 'No Copy')"});
    ScriptedMessageBoxes boxes;
    RunByName("RawMaterialQCWizard", "wzRawQC",
              {Sample({{"RawGRN", "GRN500"}, {"SampleIdNo", "S-5"}}),
               Press("Process", {{"ResultValue3", "7"}}), Press("Cancel")});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_EQ(Lines("SELECT GRN_No, Raw_Material_Name, Supplier_Name, Supplier_Code, R_Spec_Time FROM "
                    "NIR_Result"),
              std::vector<std::string>{"GRN500|Fish Meal|Norvane Feeds|NF|07:00:00"});
    EXPECT_EQ(Results(1), std::vector<std::string>{"MOISTURE|7.00|PASSED|5.00|10.00|"});
    EXPECT_EQ(SampleStatus(1), "PASSED");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Supplier"), 1);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Raw_Mat_Spec_Item"), 1);
}

// A person and a QC item keyed in other letters are the rows already there: the staff member is not
// added twice, and the specification's item 'Ash' is the QC item ASH, listed and its result stored.
TEST_P(RawQcWizardTest, AStaffNameAndAQcItemInOtherLettersFindTheirRows) {
    AddItem("ASH", 5);
    AddSpec("FISH MEAL", "Ash", 1, 2);
    Insert("INSERT INTO Staff (Name, Archive) VALUES ('ANNA', 'No')");
    ScriptedMessageBoxes boxes;
    RunByName("RawMaterialQCWizard", "wzRawQC",
              {Sample({{"RawGRN", "GRN100"}, {"SampleIdNo", "S-6"}, {"Person", "Anna"}}),
               Press("Process", {{"ResultValue6", "1.5"}}), Press("Cancel")});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_EQ(Lines("SELECT Name, Archive FROM Staff"), std::vector<std::string>{"ANNA|No"});
    EXPECT_EQ(Results(1), std::vector<std::string>{"Ash|1.50|PASSED|1.00|2.00|"});
    EXPECT_EQ(SampleStatus(1), "PASSED");
}

// An item typed in other letters than the QC item list spells it ('ash' for ASH) is that item: the list of
// other items does not offer it again, and a second result for it ('Ash') is refused, not stored beside.
TEST_P(RawQcWizardTest, AQcItemTypedInOtherLettersIsNotOfferedOrStoredAgain) {
    AddItem("ASH", 5);
    ScriptedMessageBoxes boxes;
    boxes.Answer(1);   // the first dialog's result added
    boxes.Answer(Yes); // more results
    RunByName("RawMaterialQCWizard", "wzRawQC",
              {Sample({{"NewGRN", "G-8"}, {"RawQC", "LUPINS"}, {"QCItem", "ash"}, {"Result", "2"}}),
               Press("Process", {{"QCItem", "Ash"}, {"ResultValue", "3"}}), Press("Cancel")});
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.LastText(),
              "This sample already has a result for that Quality Control Item: nothing was added");
    EXPECT_EQ(Results(1), std::vector<std::string>{"ash|2.00|<NULL>|0.00|0.00|"});

    ASSERT_EQ(shown_.size(), 2u);
    std::string listSql;
    for (const report::TParamField& field : shown_[1].Fields)
        if (field.Name && std::string(field.Name) == "QCItem")
            listSql = field.Extra;
    std::string sql;
    ASSERT_TRUE(TranslateSql(GetParam() == TestDbKind::Sqlite ? TSqlDialect::Sqlite : TSqlDialect::Postgres,
                             listSql, &sql));
    // Every QC item but ASH: the four of FISH MEAL, the sixteen of MAIZE.
    const std::vector<std::string> offered = Lines(sql);
    EXPECT_EQ(offered.size(), 20u);
    EXPECT_THAT(offered, ::testing::Not(::testing::Contains("ASH")));
}

INSTANTIATE_TEST_SUITE_P(Db, RawQcWizardTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
