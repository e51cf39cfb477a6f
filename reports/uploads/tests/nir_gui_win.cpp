// The NIR results upload end to end on both databases: the sample export through the upload dialog, the
// results, suppliers, constituents and raw materials it writes, and a second upload that stores nothing.
#include "demo_report_fixture.h"
#include "seam_recorders.h"

namespace {

using TRows = std::vector<std::vector<std::string>>;

class NirUploadTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ASSERT_NO_FATAL_FAILURE(AddDemoCompany());
        // Receipt 1001 is wheat (twice), 1002 barley, 1003 a material the plant no longer has.
        ASSERT_NO_FATAL_FAILURE(ExecAll({
            "INSERT INTO Staff (Name, Archive) VALUES ('J SMITH', 'No')",
            "INSERT INTO Supplier (Supplier_Name, Supplier_Code) VALUES ('GRAIN CO', 'GC')",
            "INSERT INTO Constituent (Constituent) VALUES ('PROTEIN')",
            "INSERT INTO Raw (Raw_Material_Name, Raw_Material_No, Archive) VALUES ('WHEAT', 501, 'No'), "
            "('BARLEY', 502, 'No')",
            "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Time, "
            "Receive_Number, "
            "Received_Date) VALUES ('WHEAT', 'SILO 1', '08:00:00', '1001', '2005-01-20'), ('WHEAT', 'SILO "
            "1', "
            "'08:00:00', '1001', '2005-01-21'), ('BARLEY', 'SILO 1', '08:00:00', '1002', '2005-02-01'), "
            "('GHOST', 'SILO 1', '08:00:00', '1003', '2005-02-01')",
            "INSERT INTO SEQNUM (TABLENAME, NEXTID) VALUES ('NIR_Result', 10)",
        }));
    }
    static std::string Sample() {
        return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\uploads\\tests\\samples\\nir.csv";
    }
    void Upload(std::vector<TDialogScript> answers) {
        RunByName("UploadNIRData", "wzNIR", std::move(answers));
    }
    static TDialogScript Import() {
        return TDialogScript{{{"InputFile", Sample()}, {"Person", "J SMITH"}}, "Import"};
    }
    TRows Results() {
        return Rows(
            "SELECT Record_Id, Sample_Id, Sample_Date, Sample_Id_No, Supplier_Name, Supplier_Code, GRN_No, "
            "Raw_Material_Name, Constituent, CAST(ROUND(R_Result * 100) AS INTEGER), In_Tolerence, "
            "Person_Responsible FROM NIR_Result ORDER BY Record_Id");
    }
};

TEST_P(NirUploadTest, RawMaterialResultsAreStoredOnceUnderTheirMaterial) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    Upload({Import()});
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
    EXPECT_EQ(boxes.Shown()[0].Text, "NIR Results Data uploaded successfully");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Upload NIR Results Data");
    // Wheat through its receipt; the straw line's receipt is barley's, so it is stored as barley; an
    // unknown number under a known name makes "WHEAT - 777"; the finished product sample stores nothing.
    const TRows expected = {
        {"10", "1", "2005-01-25", "1234", "GRAIN CO", "GC", "1001", "WHEAT", "PROTEIN", "1235", "Yes",
         "J SMITH"},
        {"11", "1", "2005-01-25", "1234", "GRAIN CO", "GC", "1001", "WHEAT", "MOISTURE", "1100", "Yes",
         "J SMITH"},
        {"12", "2", "2005-02-03", "55", "GRAIN CO", "GC", "1002", "BARLEY", "PROTEIN", "950", "No",
         "J SMITH"},
        {"13", "3", "2005-02-04", "7", "NEW SUPPLIER", "NS", "9999", "WHEAT - 777", "FIBRE", "225", "Yes",
         "J SMITH"},
    };
    EXPECT_EQ(Results(), expected);
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME='NIR_Result'"), "14");
    EXPECT_EQ(One("SELECT COUNT(*) FROM SEQNUM WHERE TABLENAME='NIR_Result'"), "1");
    EXPECT_EQ(
        Rows(
            "SELECT Raw_Material_Name, Raw_Material_No, No_Stock_Control, Units, Certified, Archive FROM Raw "
            "ORDER BY Raw_Material_No"),
        (TRows{{"WHEAT", "501", "<NULL>", "<NULL>", "<NULL>", "No"},
               {"BARLEY", "502", "<NULL>", "<NULL>", "<NULL>", "No"},
               {"WHEAT - 777", "777", "Yes", "kg", "No", "No"}}));
    EXPECT_EQ(Rows("SELECT Supplier_Code, Supplier_Name FROM Supplier ORDER BY Supplier_Code"),
              (TRows{{"FP", "FEEDS R US"}, {"GC", "GRAIN CO"}, {"NS", "NEW SUPPLIER"}}));
    EXPECT_EQ(Rows("SELECT Constituent FROM Constituent ORDER BY Constituent"),
              (TRows{{"ASH"}, {"FIBRE"}, {"MOISTURE"}, {"PROTEIN"}}));
    // The receipt of a material the plant no longer has: listed, not stored under the line before's.
    EXPECT_EQ(CountOf(csv_, "Line "), 1) << csv_;
    EXPECT_NE(html_.find("Line 7"), std::string::npos) << html_;
    EXPECT_NE(html_.find("no raw material found for goods received no 1003"), std::string::npos) << html_;
    EXPECT_TRUE(opened.Opened().empty());

    // The same export again stores nothing and takes no record ids.
    Upload({Import()});
    EXPECT_EQ(Results(), expected);
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME='NIR_Result'"), "14");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw"), "3");
    EXPECT_EQ(boxes.LastText(), "NIR Results Data uploaded successfully");
}

// One delivery brought barley and wheat under receipt 1001 (barley's receipt stored first): the wheat
// lines, material 501, are stored under wheat.
TEST_P(NirUploadTest, AReceiptOfSeveralMaterialsGivesEachLineItsOwn) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ASSERT_NO_FATAL_FAILURE(ExecAll({
        "DELETE FROM Raw_Material_Received WHERE Receive_Number = '1001'",
        "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Time, Receive_Number, "
        "Received_Date) VALUES ('BARLEY', 'SILO 1', '08:00:00', '1001', '2005-01-20')",
        "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Time, Receive_Number, "
        "Received_Date) VALUES ('WHEAT', 'SILO 1', '08:00:00', '1001', '2005-01-20')",
    }));
    Upload({Import()});
    EXPECT_EQ(Rows("SELECT Raw_Material_Name FROM NIR_Result WHERE GRN_No = '1001' ORDER BY Record_Id"),
              (TRows{{"WHEAT"}, {"WHEAT"}}));
    // Results an earlier upload stored under the receipt's other material are not stored again.
    ASSERT_NO_FATAL_FAILURE(
        ExecAll({"UPDATE NIR_Result SET Raw_Material_Name = 'BARLEY' WHERE GRN_No = '1001'"}));
    Upload({Import()});
    EXPECT_EQ(One("SELECT COUNT(*) FROM NIR_Result WHERE GRN_No = '1001'"), "2");
}

TEST_P(NirUploadTest, FormatInfoNeedsNoPersonButImportDoes) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    Upload({TDialogScript{{{"InputFile", Sample()}}, "FileInfo"}, TDialogScript{{}, "Ok"},
            TDialogScript{{}, "Import"}, TDialogScript{{}, "Cancel"}});
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].Caption, "Upload NIR Results Data");
    EXPECT_EQ(shown_[0].Status, "Version No : 3.05 09/11/2006");
    EXPECT_EQ(shown_[1].Caption, "NIR Results File Information");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "You must enter a Person Responsible");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Warning Message");
    EXPECT_EQ(One("SELECT COUNT(*) FROM NIR_Result"), "0");
    EXPECT_FALSE(FileExists(InFolder("wzNIR.htm")));
}

TEST_P(NirUploadTest, AnExportWithOnlyItsDescriptionStoresNothing) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    std::string file = InFolder("header.csv");
    WriteFileBytes(file, "\"Region\",\"State\",\"Mill\",\"StockingPoint\",\"Date\",\"Supp_Cust\"\r\n");
    Upload({TDialogScript{{{"InputFile", file}, {"Person", "J SMITH"}}, "Import"}});
    EXPECT_EQ(boxes.LastText(), "NIR Results Data uploaded successfully");
    EXPECT_EQ(One("SELECT COUNT(*) FROM NIR_Result") + One("SELECT COUNT(*) FROM Supplier"), "01");
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME='NIR_Result'"), "10");
}

// Two raw materials under one number, the second stored after the first: a sample of a receipt the
// plant has no record of is stored under the material its line names, and a line naming neither under
// the first by name.
TEST_P(NirUploadTest, OfTwoMaterialsUnderOneNumberTheLinesOwnIsStored) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ASSERT_NO_FATAL_FAILURE(ExecAll({"INSERT INTO Raw (Raw_Material_Name, Raw_Material_No, Archive) VALUES "
                                     "('AWNLESS WHEAT', 501, 'No')"}));
    std::string file = InFolder("twowheats.csv");
    WriteFileBytes(
        file,
        "\"Region\",\"State\",\"Mill\",\"StockingPoint\",\"Date\",\"Supp_Cust\"\r\n"
        "\"REGION A\",\"ST\",\"SAMPLE MILL\",\"72\",25/1/2005,8888,\"GRAIN CO\",\"GC\",\"\",4,"
        "\"Raw Material\",\"AWNLESS WHEAT\",501,\"\",\"PROTEIN\",12,\"Yes\",\"\",\"\",\"\",\"\",\"9\"\r\n"
        "\"REGION A\",\"ST\",\"SAMPLE MILL\",\"72\",25/1/2005,8889,\"GRAIN CO\",\"GC\",\"\",5,"
        "\"Raw Material\",\"SPELT\",501,\"\",\"PROTEIN\",11,\"Yes\",\"\",\"\",\"\",\"\",\"9\"\r\n");
    Upload({TDialogScript{{{"InputFile", file}, {"Person", "J SMITH"}}, "Import"}});
    EXPECT_EQ(boxes.LastText(), "NIR Results Data uploaded successfully");
    EXPECT_EQ(Rows("SELECT Sample_Id, Raw_Material_Name FROM NIR_Result ORDER BY Record_Id"),
              (TRows{{"4", "AWNLESS WHEAT"}, {"5", "AWNLESS WHEAT"}}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw"), "3");
}

INSTANTIATE_TEST_SUITE_P(Db, NirUploadTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
