// The production programme wizards on both databases: open order items copied into the working
// programme, then scheduled, ordered, edited and issued as production runs, checked by the rows of
// Master_Product_Programme, Master_Product_Production and Master_Order_Items and by the crews' sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chromium.h"
#include "demo_report_fixture.h"
#include "seam_recorders.h"
#include "test_env.h"

namespace {

std::string SheetGolden() {
    return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\planning\\tests\\golden\\PROGRAMM_issued.htm";
}

std::string OrderItem(const char* customer, const char* orderNo, const char* name, const char* qty,
                      const char* programmeDate = "NULL") {
    return std::string(
               "INSERT INTO Master_Order_Items (Cust_No, Order_No, Name, Order_Date, Seq_Number, "
               "Package_Size, "
               "Recipe_No, Family_Name, Family_Type, Product_Size, Qty_Ordered, Programme_Date) VALUES ('") +
           customer + "', '" + orderNo + "', '" + name +
           "', '2026-12-01', 1, 25, 7, 'LAYER MASH', 'PELLET', '3MM', " + qty + ", " + programmeDate + ")";
}

// One docket line of the item; `invSeq` tells the lines of one item apart.
std::string Docket(const char* customer, const char* orderNo, const char* qty, const char* invSeq = "1") {
    return std::string("INSERT INTO Delivery_Docket (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, "
                       "Package_Size, Recipe_No, "
                       "Family_Name, Family_Type, Product_Size, Qty_Delivered) VALUES ('") +
           customer + "', '" + orderNo + "', '2026-12-01', 1, " + invSeq +
           ", 25, 7, 'LAYER MASH', 'PELLET', '3MM', " + qty + ")";
}

std::string ProgrammeItem(const char* customer, const char* orderNo, const char* qty, const char* batches) {
    return std::string("INSERT INTO Master_Product_Programme (Cust_no, Order_No, Name, Order_Date, "
                       "Seq_Number, Recipe_No, "
                       "Family_Name, Family_Type, Product_Size, Package_Size, Qty_to_produce, Batches_Req, "
                       "Bags_Required, Pallets_Required, Archive) VALUES ('") +
           customer + "', '" + orderNo +
           "', 'FARM', '2026-12-01', 1, 7, 'LAYER MASH', 'PELLET', '3MM', 25, " + qty + ", " + batches +
           ", 100, 3, 'No')";
}

class ProgrammeTest : public DemoTablesTest {
protected:
    std::vector<std::string> Programme() {
        return Lines("SELECT Cust_no, Name, Archive FROM Master_Product_Programme ORDER BY Cust_no");
    }
};

// Open items only, each once: delivered in full, already programmed or already in the programme are
// left out; the quantity keeps two decimals and a quote in a name stays.
TEST_P(ProgrammeTest, OpenOrderItemsEnterTheProgrammeOnce) {
    for (const std::string& row :
         {OrderItem("C1", "SO1", "O''BRIEN FARMS", "1234.567"), OrderItem("C2", "SO2", "FULL", "100"),
          Docket("C2", "SO2", "40"), Docket("C2", "SO2", "60", "2"), OrderItem("C3", "SO3", "PART", "100"),
          Docket("C3", "SO3", "40"), OrderItem("C4", "SO4", "PLANNED", "500", "'2026-12-05'"),
          OrderItem("C5", "SO5", "THERE", "200"), ProgrammeItem("C5", "SO5", "200", "1")})
        ASSERT_TRUE(Exec(row)) << row;
    ScriptedMessageBoxes boxes;
    RunByName("AddMasterOrderItemProgramme", "", {TDialogScript{{}, "OK"}});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Records have been found and inserted into the Working Master Programme");
    EXPECT_EQ(Programme(), (std::vector<std::string>{"C1|O'BRIEN FARMS|No", "C3|PART|No", "C5|FARM|No"}));
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_to_produce FROM Master_Product_Programme WHERE Cust_no='C1'"),
                     1234.57);
    EXPECT_DOUBLE_EQ(Number("SELECT Qty_to_produce FROM Master_Product_Programme WHERE Cust_no='C3'"), 100);

    // Again: every open item is there already, and the wizard ends without a word.
    RunByName("AddMasterOrderItemProgramme", "", {TDialogScript{{}, "OK"}});
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(Programme().size(), 3u);
    // Cancel copies nothing; no open item at all says so.
    ASSERT_TRUE(Exec("DELETE FROM Master_Product_Programme"));
    RunByName("AddMasterOrderItemProgramme", "", {TDialogScript{{}, "Cancel"}});
    EXPECT_TRUE(Programme().empty());
    ASSERT_TRUE(Exec("UPDATE Master_Order_Items SET Programme_Date='2026-12-05'"));
    RunByName("AddMasterOrderItemProgramme", "", {TDialogScript{{}, "OK"}});
    EXPECT_EQ(boxes.LastText(), "No records found for selection criteria");
    EXPECT_TRUE(Programme().empty());
}

class CombineTest : public ProgrammeTest {
protected:
    void Prepare() override {
        for (const std::string& row :
             {ProgrammeItem("C1", "SO1", "2500", "2"), ProgrammeItem("C2", "SO2", "1000", "1"),
              ProgrammeItem("C3", "SO3", "4000", "3"), OrderItem("C1", "SO1", "FARM", "2500"),
              OrderItem("C2", "SO2", "FARM", "1000"), OrderItem("C3", "SO3", "FARM", "4000"),
              std::string(
                  "INSERT INTO Master_Product_Control (Recipe_No, Family_Name, Family_Type, Product_Size, "
                  "Version_No, Created_Date, Created_Time, Package_Size) VALUES (7, 'LAYER MASH', 'PELLET', "
                  "'3MM', 2, '2026-01-05', '08:15:00', 25)")})
            ASSERT_TRUE(Exec(row)) << row;
    }
    // C1, C2 and C3 scheduled, then ordered C3, C1, C2 (the moves at either end do nothing), C1 edited.
    static std::vector<TDialogScript> Scheduled() {
        return {TDialogScript{{{"CurProd", "C1"}}, "AddProduct"},
                TDialogScript{{{"CurProd", "C2"}}, "AddProduct"},
                TDialogScript{{{"CurProd", "C3"}}, "AddProduct"},
                TDialogScript{{{"ProdSel", "C3"}}, "MoveUp"},
                TDialogScript{{{"ProdSel", "C3"}}, "MoveUp"},
                TDialogScript{{{"ProdSel", "C3"}}, "MoveUp"},
                TDialogScript{{{"ProdSel", "C2"}}, "MoveDown"},
                TDialogScript{{{"ProdSel", "C1"}}, "ExtraChangeInfo"},
                TDialogScript{{{"BagsRequired", "12.5"}}, "OK"},
                TDialogScript{{{"BagsRequired", ""}, {"QtyToProduce", "12345678901"}}, "OK"},
                TDialogScript{{{"BagsRequired", "120"}, {"QtyToProduce", "3000"}}, "OK"}};
    }
    std::vector<std::string> BoxTexts(const ScriptedMessageBoxes& boxes) {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Shown())
            texts.push_back(box.Text);
        return texts;
    }
};

TEST_P(CombineTest, IssuedItemsBecomeRunsInTheirOrderWithTheSheet) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    FixedClock clock(2026, 12, 14, 9, 30);
    std::vector<TDialogScript> answers = Scheduled();
    answers.back().Screenshot = "programme-change-options.png";
    answers.push_back(TDialogScript{{{"Date", "2026-12-21"}}, "IssueProgram"});
    answers.back().Screenshot = std::string("programme-dialog-") + TestDbKindName(GetParam()) + ".png";
    answers.push_back(TDialogScript{{}, "OK"});
    RunByName("CombineProductsForMasterProgramme", "", answers);
    EXPECT_EQ(BoxTexts(boxes),
              (std::vector<std::string>{"Bags Required field is not an integer.",
                                        "Qty To Produce field is not a number.",
                                        "Production Items for Programme Date: 21/12/2026 have "
                                        "been created."}));
    // An empty counter hands out 1 first; the runs follow the scheduled order C3, C1, C2.
    // C3 ordered 4000, C1 2500 changed to 3000, C2 1000: the sheet's Tonnes Required reads 4.00, 3.00, 1.00.
    const std::pair<const char*, double> runs[] = {{"1", 4000}, {"2", 3000}, {"3", 1000}};
    for (const auto& [runNo, qty] : runs)
        EXPECT_DOUBLE_EQ(
            Number(std::string("SELECT qty_to_produced FROM Master_Product_Production WHERE prod_run_no='") +
                   runNo + "'"),
            qty)
            << runNo;
    EXPECT_EQ(Number("SELECT count(*) FROM Master_Product_Production"), 3);
    EXPECT_DOUBLE_EQ(Number("SELECT bags_required FROM Master_Product_Production WHERE prod_run_no='2'"),
                     120);
    EXPECT_DOUBLE_EQ(Number("SELECT batches_req FROM Master_Product_Production WHERE prod_run_no='1'"), 3);
    EXPECT_EQ(Lines("SELECT DISTINCT Created_Date, Created_Time, Prod_Date FROM Master_Product_Production"),
              (std::vector<std::string>{"2026-01-05|08:15:00|2026-12-21"}));
    // The runs wait to be put to stock, in the week of their produce date (Monday 21/12/2026: week 52).
    EXPECT_EQ(Lines("SELECT DISTINCT Stock_Status, week_no FROM Master_Product_Production"),
              (std::vector<std::string>{"Not Transferred|52"}));
    EXPECT_TRUE(Programme().empty());
    EXPECT_EQ(Number("SELECT count(*) FROM Master_Order_Items WHERE Programme_Date='2026-12-21'"), 3);
    EXPECT_EQ(Number("SELECT nextid FROM seqnum WHERE tablename='PRODUCTION ITEM RUN NO'"), 3);
    // The issued items left the programme: the wizard now finds nothing to offer.
    RunByName("CombineProductsForMasterProgramme", "", {TDialogScript{{}, "Cancel"}});
    EXPECT_EQ(boxes.LastText(), "No records found in the Master Product Programme table.");

    ASSERT_EQ(opened.Opened().size(), 1u);
    EXPECT_EQ(opened.Opened()[0], InFolder("PROGRAMM.htm"));
    std::string sheet = ReadFileBytes(InFolder("PROGRAMM.htm"));
    for (size_t at = sheet.find(folder_); at != std::string::npos; at = sheet.find(folder_))
        sheet.replace(at, folder_.size(), "<report folder>");
    if (!EnvValue("KORVEL_UPDATE_GOLDEN").empty() && GetParam() == TestDbKind::Sqlite)
        WriteFileBytes(SheetGolden(), sheet);
    EXPECT_EQ(sheet, ReadFileBytes(SheetGolden()));
    std::string png = ScreenshotPath(std::string("programme-sheet-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(RenderPageToPng(InFolder("PROGRAMM.htm"), png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
}

// A run is made to the product's latest recipe version for its package size or for none: copies and
// uploads write versions without one.  A version for another package is not the run's: with no other,
// the item cannot be made a run and stays in the programme.
TEST_P(CombineTest, ARunTakesTheLatestVersionForItsPackageOrForAny) {
    auto version = [](const char* no, const char* date, const char* package) {
        return std::string("INSERT INTO Master_Product_Control (Recipe_No, Family_Name, Family_Type, "
                           "Product_Size, Version_No, Created_Date, Created_Time, Package_Size) VALUES (7, "
                           "'LAYER MASH', 'PELLET', '3MM', ") +
               no + ", '" + date + "', '09:00:00', " + package + ")";
    };
    const struct {
        const char* customer;
        std::vector<std::string> before;
        std::vector<std::string> made; // Created_Date|Created_Time of the item's run, if it has one
    } cases[] = {
        // Version 2 is for package 25; 3 was copied (no package), 4 is for package 50.
        {"C1",
         {version("3", "2026-02-01", "NULL"), version("4", "2026-03-01", "50")},
         {"2026-02-01|09:00:00"}},
        {"C2", {version("5", "2026-04-01", "25")}, {"2026-04-01|09:00:00"}},
        {"C3", {"DELETE FROM Master_Product_Control WHERE Package_Size IS NULL OR Package_Size <> 50"}, {}},
    };
    int runNo = 0; // an empty counter hands out 1 first
    for (const auto& c : cases) {
        for (const std::string& sql : c.before)
            ASSERT_TRUE(Exec(sql)) << sql;
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        RunByName("CombineProductsForMasterProgramme", "",
                  {TDialogScript{{{"CurProd", c.customer}}, "AddProduct"},
                   TDialogScript{{{"Date", "2026-12-21"}}, "IssueProgram"}, TDialogScript{{}, "OK"}});
        ++runNo;
        EXPECT_EQ(
            Lines("SELECT Created_Date, Created_Time FROM Master_Product_Production WHERE prod_run_no='" +
                  std::to_string(runNo) + "'"),
            c.made)
            << c.customer;
        EXPECT_EQ(Number(std::string("SELECT count(*) FROM Master_Product_Programme WHERE Cust_no='") +
                         c.customer + "'"),
                  c.made.empty() ? 1 : 0)
            << c.customer;
    }
}

// A run that cannot be written leaves its item in the programme and its order item unmarked; Cancel at
// the confirmation changes nothing and still opens the sheet's heading.
TEST_P(CombineTest, AnItemWhoseRunFailsStaysAndCancelChangesNothing) {
    ASSERT_TRUE(Exec("INSERT INTO seqnum (tablename, nextid) VALUES ('PRODUCTION ITEM RUN NO', 41)"));
    {
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        // Nothing scheduled, nothing chosen to edit and no produce date each say so and keep the dialog.
        RunByName("CombineProductsForMasterProgramme", "",
                  {TDialogScript{{}, "IssueProgram"}, TDialogScript{{}, "ExtraChangeInfo"},
                   TDialogScript{{{"CurProd", "C1"}}, "AddProduct"}, TDialogScript{{}, "IssueProgram"},
                   TDialogScript{{{"Date", "2026-12-21"}}, "IssueProgram"}, TDialogScript{{}, "Cancel"}});
        EXPECT_EQ(BoxTexts(boxes),
                  (std::vector<std::string>{
                      "You must add a product to make before issueing the Programme.",
                      "Please select a product to edit out of the products that have been added.",
                      "Please enter in a Produce Date before issueing the Programme."}));
        EXPECT_EQ(Programme().size(), 3u);
        EXPECT_EQ(Number("SELECT count(*) FROM Master_Product_Production"), 0);
        ASSERT_EQ(opened.Opened().size(), 1u);
        EXPECT_EQ(CountOf(ReadFileBytes(InFolder("PROGRAMM.htm")), "    <tr>\r\n"), 0);
    }
    // A run already there under the number the counter hands out next: its insert fails.
    ASSERT_TRUE(
        Exec("INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
             "Family_Type, Product_Size, Package_Size, Created_Date, Created_Time) VALUES ('2026-12-21', "
             "'43', 7, 'LAYER MASH', 'PELLET', '3MM', 25, '2026-01-05', '08:15:00')"));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("CombineProductsForMasterProgramme", "",
              {TDialogScript{{{"CurProd", "C1"}}, "AddProduct"},
               TDialogScript{{{"CurProd", "C2"}}, "AddProduct"},
               TDialogScript{{{"CurProd", "C3"}}, "AddProduct"},
               TDialogScript{{{"Date", "2026-12-21"}}, "IssueProgram"}, TDialogScript{{}, "OK"}});
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.LastText(),
              "2 of 3 Production Items for Programme Date: 21/12/2026 have been created.\nThese items could "
              "not be made production runs and stay in the programme:\nC2 SO2 LAYER MASH 3MM");
    EXPECT_EQ(Programme(), (std::vector<std::string>{"C2|FARM|No"}));
    EXPECT_EQ(Lines("SELECT Cust_No FROM Master_Order_Items WHERE Programme_Date IS NULL"),
              (std::vector<std::string>{"C2"}));
    EXPECT_EQ(
        Lines(
            "SELECT prod_run_no FROM Master_Product_Production WHERE Next_Seq_Number IS NOT NULL ORDER BY 1"),
        (std::vector<std::string>{"42", "44"}));
    std::string sheet = ReadFileBytes(InFolder("PROGRAMM.htm"));
    EXPECT_EQ(CountOf(sheet, "    <tr>\r\n"), 2);
    EXPECT_EQ(CountOf(sheet, ">43</td>"), 0);
}

// An item whose programme row cannot be removed (C2), or whose order item cannot be stamped (C3), is
// not made a run either: it stays in the programme as it was, and the closing box counts only C1.
TEST_P(CombineTest, AnItemIsMadeARunOnlyWithItsProgrammeRowAndStamp) {
    if (GetParam() == TestDbKind::Sqlite) {
        ASSERT_TRUE(Exec("CREATE TRIGGER keep_c2 BEFORE DELETE ON Master_Product_Programme WHEN "
                         "OLD.Cust_no='C2' BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        ASSERT_TRUE(Exec("CREATE TRIGGER stamp_c3 BEFORE UPDATE ON Master_Order_Items WHEN NEW.Cust_No='C3' "
                         "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    } else {
        ASSERT_TRUE(Exec("CREATE FUNCTION refuse_row() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'kept'; "
                         "END $$ LANGUAGE plpgsql"));
        ASSERT_TRUE(Exec("CREATE TRIGGER keep_c2 BEFORE DELETE ON Master_Product_Programme FOR EACH ROW "
                         "WHEN (OLD.Cust_no='C2') EXECUTE FUNCTION refuse_row()"));
        ASSERT_TRUE(Exec("CREATE TRIGGER stamp_c3 BEFORE UPDATE ON Master_Order_Items FOR EACH ROW WHEN "
                         "(NEW.Cust_No='C3') EXECUTE FUNCTION refuse_row()"));
    }
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("CombineProductsForMasterProgramme", "",
              {TDialogScript{{{"CurProd", "C1"}}, "AddProduct"},
               TDialogScript{{{"CurProd", "C2"}}, "AddProduct"},
               TDialogScript{{{"CurProd", "C3"}}, "AddProduct"},
               TDialogScript{{{"Date", "2026-12-21"}}, "IssueProgram"}, TDialogScript{{}, "OK"}});
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.LastText(),
              "1 of 3 Production Items for Programme Date: 21/12/2026 have been created.\nThese items could "
              "not be made production runs and stay in the programme:\nC2 SO2 LAYER MASH 3MM\nC3 SO3 LAYER "
              "MASH 3MM");
    EXPECT_EQ(boxes.Shown().back().Caption, "Warning Message");
    EXPECT_EQ(Lines("SELECT prod_run_no, next_seq_number FROM Master_Product_Production"),
              (std::vector<std::string>{"1|1"}));
    EXPECT_EQ(Programme(), (std::vector<std::string>{"C2|FARM|No", "C3|FARM|No"}));
    EXPECT_EQ(Lines("SELECT Cust_No FROM Master_Order_Items WHERE Programme_Date IS NULL ORDER BY 1"),
              (std::vector<std::string>{"C2", "C3"}));
    EXPECT_EQ(CountOf(ReadFileBytes(InFolder("PROGRAMM.htm")), "    <tr>\r\n"), 1);
}

INSTANTIATE_TEST_SUITE_P(Db, ProgrammeTest, KorvelDatabases(), KorvelDatabaseName);
INSTANTIATE_TEST_SUITE_P(Db, CombineTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
