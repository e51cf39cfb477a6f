// The planned quantity change of a run, driven as a clerk drives it: the field-values file of the run's
// form, the PIN keypad and the quantity dialog answered by scripts; checked by the rows it changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_report_fixture.h"
#include "seam_recorders.h"

namespace {

const char* const Key = "ChangeQtyPlannedWizard";
const char* const Success =
    "Update of Producion Item successful, you must reset and find this record again to see all the changes";

TDialogScript Quantity(const char* text) {
    return TDialogScript{{{"NewQty", text}}, "Ok"};
}

class ChangeQtyPlannedTest : public DemoTablesTest {
protected:
    void Prepare() override {
        const char* key =
            "'2026-12-01', 'R7', 7, 'LAYER MASH', 'PELLET', '3MM', 25, '2026-01-05', '08:15:00'";
        std::vector<std::string> rows = {
            "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Run_Time, "
            "Loss_Factor) "
            "VALUES (7, 'LAYER MASH', 'PELLET', '3MM', 4, 5)",
            "INSERT INTO Raw (Raw_Material_Name, Category_Name) VALUES ('WHEAT', 'GRAIN')",
            "INSERT INTO Raw (Raw_Material_Name, Category_Name) VALUES ('PREMIX', 'ADDITIVE')",
            std::string(
                "INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
                "Family_Type, Product_Size, Package_Size, Created_Date, Created_Time, Version_No, "
                "Qty_to_Produced, Batches_Req, Qty_Batched, Waste_Planned) VALUES (") +
                key + ", 2, 8000, 4, 8000, 400)",
            // Another run of the same product keeps its figures.
            "INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
            "Family_Type, "
            "Product_Size, Package_Size, Created_Date, Created_Time, Version_No, Qty_to_Produced) VALUES "
            "('2026-12-02', 'R8', 7, 'LAYER MASH', 'PELLET', '3MM', 25, '2026-01-05', '08:15:00', 2, 3000)",
        };
        for (const char* ingredient : {"'WHEAT', 1200", "'PREMIX', 12.5", "'GHOST', 3"})
            rows.push_back(
                std::string("INSERT INTO Master_Product_Ingredient (Recipe_No, Family_Name, Family_Type, "
                            "Product_Size, Version_No, Created_Date, Created_Time, Raw_Material_Name, "
                            "Qty_Required) VALUES (7, 'LAYER MASH', 'PELLET', '3MM', 2, '2026-01-05', "
                            "'08:15:00', ") +
                ingredient + ")");
        for (const char* run :
             {key, "'2026-12-02', 'R8', 7, 'LAYER MASH', 'PELLET', '3MM', 25, '2026-01-05', "
                   "'08:15:00'"})
            for (const char* raw : {"WHEAT", "PREMIX", "GHOST"})
                rows.push_back(
                    std::string("INSERT INTO Raw_Mat_Prod_Estimate (Prod_Date, Prod_Run_No, Recipe_No, "
                                "Family_Name, Family_Type, Product_Size, Package_Size, Created_Date, "
                                "Created_Time, Raw_Material_Name, Internal_Batch_Code, Qty_Used) VALUES (") +
                    run + ", '" + raw + "', 'EST', 1)");
        for (const std::string& row : rows)
            ASSERT_TRUE(Exec(row)) << row;
        WriteRun("R7", "7", "25");
    }
    // The field-values file the run's form writes before it runs the wizard.
    void WriteRun(const char* runNo, const char* recipeNo, const char* packageSize,
                  const char* version = "2") {
        WriteFileBytes(InFolder("~FLDVALS.TMP"),
                       std::string("TABLE Master_Product_Production\r\nProd_Run_No=") + runNo +
                           "\r\nProd_Date=2026-12-01\r\nFamily_Name=LAYER MASH\r\nFamily_Type=PELLET\r\n"
                           "Product_Size=3MM\r\nRecipe_No=" +
                           recipeNo + "\r\nVersion_No=" + version + "\r\nPackage_Size=" + packageSize +
                           "\r\nCreated_Date=2026-01-05\r\nCreated_Time=08:15:00\r\nENDREC\r\n");
    }
    std::string Run(const char* runNo) {
        return One(std::string("SELECT qty_to_produced || '|' || batches_req || '|' || Qty_Batched || '|' || "
                               "Waste_Planned FROM Master_Product_Production WHERE Prod_Run_No='") +
                   runNo + "'");
    }
    double Used(const char* runNo, const char* raw) {
        return Number(std::string("SELECT Qty_Used FROM Raw_Mat_Prod_Estimate WHERE Prod_Run_No='") + runNo +
                      "' AND Raw_Material_Name='" + raw + "'");
    }
    double Figure(const char* column) {
        return Number(std::string("SELECT ") + column +
                      " FROM Master_Product_Production WHERE Prod_Run_No='R7'");
    }
};

// The changes of the planning rule written to the run, and the estimate rescaled from the recipe's
// quantity per batch of 2000; an ingredient without a raw material row keeps its estimate.
TEST_P(ChangeQtyPlannedTest, TheRunAndItsEstimateTakeTheNewQuantity) {
    struct Case {
        const char* quantity;
        bool loss; // the product has its loss factor of 5
        double toProduce, batches, batched, waste, wheat, premix;
    } cases[] = {
        {"10000", true, 12000, 6, 12000, 2000, 6 * 1200.0, 6 * 12.5},
        {"50000", true, 52500, 26, 52500, 2500, 26.25 * 1200, 328.125},
        {"4500", false, 4500, 1, 4500, 0, 2.25 * 1200, 2.25 * 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        ASSERT_TRUE(Exec(std::string("UPDATE Master_Product SET Loss_Factor=") + (c.loss ? "5" : "NULL")));
        ScriptedMessageBoxes boxes;
        RunByName(Key, "", Then(PinPresses("3412"), {Quantity(c.quantity)}));
        ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
        EXPECT_EQ(boxes.LastText(), Success);
        EXPECT_DOUBLE_EQ(Figure("qty_to_produced"), c.toProduce);
        EXPECT_DOUBLE_EQ(Figure("batches_req"), c.batches);
        EXPECT_DOUBLE_EQ(Figure("Qty_Batched"), c.batched);
        EXPECT_DOUBLE_EQ(Figure("Waste_Planned"), c.waste);
        EXPECT_DOUBLE_EQ(Used("R7", "WHEAT"), c.wheat);
        EXPECT_DOUBLE_EQ(Used("R7", "PREMIX"), c.premix);
        EXPECT_DOUBLE_EQ(Used("R7", "GHOST"), 1);
        EXPECT_DOUBLE_EQ(Used("R8", "WHEAT"), 1);
        EXPECT_DOUBLE_EQ(
            Number("SELECT Qty_to_Produced FROM Master_Product_Production WHERE Prod_Run_No='R8'"), 3000);
    }
}

// The hours planned for the old quantity go, so that the production sheet works them out from the new
// batch quantity, and each estimated cost follows its quantity; the other run keeps both.
TEST_P(ChangeQtyPlannedTest, TheRunsHoursAndEstimatedCostsFollowTheNewQuantity) {
    ASSERT_TRUE(Exec("UPDATE Master_Product_Production SET Run_Hours_Planned=5"));
    ASSERT_TRUE(Exec("UPDATE Raw_Mat_Prod_Estimate SET Qty_Used=2400, Cost=600 WHERE Raw_Material_Name='WHEAT'"));
    ScriptedMessageBoxes boxes;
    RunByName(Key, "", Then(PinPresses("3412"), {Quantity("10000")}));
    EXPECT_EQ(boxes.LastText(), Success);
    EXPECT_DOUBLE_EQ(Figure("Run_Hours_Planned"), 0);
    EXPECT_DOUBLE_EQ(Used("R7", "WHEAT"), 7200);
    EXPECT_DOUBLE_EQ(Number("SELECT Cost FROM Raw_Mat_Prod_Estimate WHERE Prod_Run_No='R7' AND "
                            "Raw_Material_Name='WHEAT'"),
                     1800);
    EXPECT_DOUBLE_EQ(Number("SELECT Run_Hours_Planned FROM Master_Product_Production WHERE Prod_Run_No='R8'"), 5);
    EXPECT_DOUBLE_EQ(Number("SELECT Cost FROM Raw_Mat_Prod_Estimate WHERE Prod_Run_No='R8' AND "
                            "Raw_Material_Name='WHEAT'"),
                     600);
}

// A material the recipe names twice (added at two times) has one estimate row: it takes the quantity
// and cost of both of its appearances, not of the last one read.
TEST_P(ChangeQtyPlannedTest, AMaterialNamedTwiceInTheRecipeIsRescaledByBothItsQuantities) {
    ASSERT_TRUE(
        Exec("INSERT INTO Master_Product_Ingredient (Recipe_No, Family_Name, Family_Type, Product_Size, "
             "Version_No, Created_Date, Created_Time, Raw_Material_Name, Qty_Required) VALUES (7, "
             "'LAYER MASH', 'PELLET', '3MM', 2, '2026-01-05', '08:16:00', 'WHEAT', 300)"));
    ASSERT_TRUE(
        Exec("UPDATE Raw_Mat_Prod_Estimate SET Qty_Used=3000, Cost=750 WHERE Raw_Material_Name='WHEAT'"));
    ScriptedMessageBoxes boxes;
    RunByName(Key, "", Then(PinPresses("3412"), {Quantity("10000")}));
    EXPECT_EQ(boxes.LastText(), Success);
    EXPECT_DOUBLE_EQ(Used("R7", "WHEAT"), 6 * 1500.0);
    EXPECT_DOUBLE_EQ(Number("SELECT Cost FROM Raw_Mat_Prod_Estimate WHERE Prod_Run_No='R7' AND "
                            "Raw_Material_Name='WHEAT'"),
                     2250);
    EXPECT_DOUBLE_EQ(Used("R7", "PREMIX"), 6 * 12.5);
}

// A run issued from the production programme has no recipe version: its planned quantity changes and
// its estimate, with no recipe to rescale it by, stays as it was.
TEST_P(ChangeQtyPlannedTest, ARunWithoutARecipeVersionTakesTheNewQuantity) {
    ASSERT_TRUE(Exec("UPDATE Master_Product_Production SET Version_No=NULL WHERE Prod_Run_No='R7'"));
    WriteRun("R7", "7", "25", "");
    ScriptedMessageBoxes boxes;
    RunByName(Key, "", Then(PinPresses("3412"), {Quantity("10000")}));
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
    EXPECT_EQ(boxes.LastText(), Success);
    EXPECT_DOUBLE_EQ(Figure("qty_to_produced"), 12000);
    EXPECT_DOUBLE_EQ(Figure("batches_req"), 6);
    EXPECT_DOUBLE_EQ(Used("R7", "WHEAT"), 1);
    EXPECT_DOUBLE_EQ(Used("R7", "PREMIX"), 1);
}

// A wrong PIN asks again; a quantity that is not above 0 is refused; cancelling writes nothing.
TEST_P(ChangeQtyPlannedTest, NothingIsWrittenWithoutThePinAndAQuantityAboveZero) {
    const std::string before = Run("R7");
    struct Case {
        const char* what;
        std::vector<TDialogScript> answers;
        std::vector<std::string> boxes;
        bool written;
    } cases[] = {
        {"keypad cancelled", {TDialogScript{{}, "Cancel"}}, {}, false},
        {"a wrong PIN, then the right one",
         Then(Then(PinPresses("1111"), PinPresses("3412")), {Quantity("10000")}),
         {Success},
         true},
        {"no quantity, then cancel",
         Then(PinPresses("3412"), {Quantity(""), TDialogScript{{}, "Cancel"}}),
         {"You must enter a New Qty Planned"},
         false},
        {"a quantity of 0 or below, then cancel",
         Then(PinPresses("3412"), {Quantity("0"), Quantity("-500"), TDialogScript{{}, "Cancel"}}),
         {"The New Qty Planned must be a number above 0.", "The New Qty Planned must be a number above 0."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Exec(
            "UPDATE Master_Product_Production SET Qty_to_Produced=8000, Batches_Req=4, Qty_Batched=8000, "
            "Waste_Planned=400 WHERE Prod_Run_No='R7'"));
        ScriptedMessageBoxes boxes;
        RunByName(Key, "", c.answers);
        std::vector<std::string> texts;
        for (const auto& box : boxes.Shown())
            texts.push_back(box.Text);
        EXPECT_EQ(texts, c.boxes);
        EXPECT_EQ(Run("R7") != before, c.written) << Run("R7");
        EXPECT_DOUBLE_EQ(Used("R7", "WHEAT"), c.written ? 7200 : 1);
        ASSERT_TRUE(Exec("UPDATE Raw_Mat_Prod_Estimate SET Qty_Used=1"));
    }
}

// A failed write leaves the run and its estimate as they were and says what failed; values of the file
// that are not whole numbers never reach the statements.
TEST_P(ChangeQtyPlannedTest, AFailedWriteOrABadRunChangesNothingAndSaysSo) {
    const std::string before = Run("R7");
    {
        ASSERT_TRUE(Exec("ALTER TABLE Raw_Mat_Prod_Estimate RENAME TO Estimate_Away"));
        ScriptedMessageBoxes boxes;
        RunByName(Key, "", Then(PinPresses("3412"), {Quantity("10000")}));
        ASSERT_TRUE(Exec("ALTER TABLE Estimate_Away RENAME TO Raw_Mat_Prod_Estimate"));
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_NE(boxes.LastText().find("could not be rescaled.\n\nNothing was changed."), std::string::npos)
            << boxes.LastText();
        EXPECT_EQ(Run("R7"), before);
    }
    struct Case {
        const char* runNo;
        const char* recipeNo;
        const char* packageSize;
        const char* box;
    } cases[] = {
        {"", "7", "25", "Production Run No not filled in."},
        {"R7", "7 or 1=1", "25",
         "The production run's Recipe No is not a whole number: 7 or 1=1\n\nNothing was changed."},
        {"R7", "7", "25.5",
         "The production run's Package Size is not a whole number: 25.5\n\nNothing was changed."},
        {"R9", "7", "25", "The production run R9 was not found.\n\nNothing was changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        WriteRun(c.runNo, c.recipeNo, c.packageSize);
        ScriptedMessageBoxes boxes;
        RunByName(Key, "", Then(PinPresses("3412"), {Quantity("10000")}));
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.LastText(), c.box);
        EXPECT_EQ(Run("R7"), before);
        EXPECT_DOUBLE_EQ(Used("R7", "WHEAT"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Db, ChangeQtyPlannedTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
