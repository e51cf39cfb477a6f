// The master product report and the product control and expense wizards on both databases: golden pages
// of the report and the archiving page on the demo plant, then the wizards run by name with scripted
// dialogs and checked by the rows they write, also when a write is refused half-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../masterproduct.h"
#include "../productsizerename.h"
#include "chromium.h"
#include "demo_report_fixture.h"
#include "reportctx.h"
#include "reportunit.h"
#include "seam_recorders.h"
#include "seqnum.h"
#include "sqlfault.h"

namespace {

// Makes every write of the kind on the table fail in the database, as a lost connection or a broken
// constraint would, so that the wizards' handling of a failed write can be watched.
std::vector<std::string> RefuseWrites(TestDbKind kind, const char* table, const char* operation) {
    const std::string name = std::string("refuse_") + operation + "_" + table;
    if (kind == TestDbKind::Sqlite)
        return {"CREATE TRIGGER " + name + " BEFORE " + operation + " ON " + table +
                " BEGIN SELECT RAISE(ABORT, 'refused'); END"};
    return {"CREATE OR REPLACE FUNCTION " + name +
                "() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql",
            "CREATE TRIGGER " + name + " BEFORE " + operation + " ON " + table +
                " FOR EACH ROW EXECUTE FUNCTION " + name + "()"};
}

class MasterProductReportTest : public DemoReportTest {
protected:
    void SetUp() override {
        DemoReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(BuildDemo());
    }
};

TEST_P(MasterProductReportTest, GoldenPagesOfTheReportAndTheArchiving) {
    // A raw material without a category is given "UNKNOWN" by the report, whatever product it prints.
    ASSERT_TRUE(Exec("INSERT INTO Raw (Raw_Material_Name) VALUES ('UNSORTED GRIT')"));
    const std::string date = One("SELECT min(Created_Date) FROM master_product_control WHERE Archive='No'");
    ASSERT_FALSE(date.empty());
    const std::string ofDate = "FROM master_product_control WHERE Created_Date='" + date.substr(0, 10) + "'";
    const double records = Number("SELECT count(*) " + ofDate);
    CheckGoldenCases(
        "planning", {{"MASTPROD_horse",
                      "MasterProductReport",
                      "MASTPROD",
                      {TDialogScript{{{"Family_Name", "HORSE"}}, "View"}}},
                     {"MASTPROD_prawn",
                      "MasterProductReport",
                      "MASTPROD",
                      {TDialogScript{{{"Family_Name", "PRAWN"}}, "View"}}},
                     {"mpcwiz_first_date",
                      "ArchiveProductControl",
                      "mpcwiz",
                      {TDialogScript{{{"CreatedDate", date.substr(0, 10)}}, "OK"}},
                      "Records have been updated"},
                     {"PRSIZERN_crumb",
                      "ProductSizeRenamingWizard",
                      "PRSIZERN",
                      {TDialogScript{{{"ProductSize", "CRUMB"}, {"NewProductSize", "CRUMBS"}}, "Process"}}}});
    EXPECT_EQ(Number("SELECT count(*) FROM Master_Product WHERE Product_Size='CRUMB'"), 0);
    EXPECT_EQ(One("SELECT Category_Name FROM Raw WHERE Raw_Material_Name='UNSORTED GRIT'"), "UNKNOWN");
    EXPECT_EQ(Number("SELECT count(*) " + ofDate + " AND Archive='Yes'"), records);

    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("MasterProductReport", "MASTPROD", {TDialogScript{{{"Family_Name", "HORSE"}}, "View"}});
    std::string png =
        ScreenshotPath(std::string("master-product-report-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(RenderPageToPng(InFolder("MASTPROD.htm"), png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
}

// No product or date chosen is asked again; cancelling writes no page and archives nothing.
TEST_P(MasterProductReportTest, AChoiceIsAskedForAndCancelChangesNothing) {
    const std::string archived = One("SELECT count(*) FROM master_product_control WHERE Archive='Yes'");
    struct Case {
        const char* key;
        const char* code;
        const char* field;
        const char* button;
        const char* warning;
    } cases[] = {
        {"MasterProductReport", "MASTPROD", "Family_Name", "View", "Please select a Family Name"},
        {"ArchiveProductControl", "mpcwiz", "CreatedDate", "OK", "You must select a Date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        RunByName(c.key, c.code, {TDialogScript{{}, c.button}, TDialogScript{{}, "Cancel"}});
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.LastText(), c.warning);
        EXPECT_TRUE(opened.Opened().empty());
        EXPECT_TRUE(html_.empty());
    }
    EXPECT_EQ(One("SELECT count(*) FROM master_product_control WHERE Archive='Yes'"), archived);
}

// An archiving whose update the database refuses says so, archives nothing and opens no page.
TEST_P(MasterProductReportTest, ARefusedArchivingIsReportedNotCalledDone) {
    for (const std::string& sql : RefuseWrites(GetParam(), "master_product_control", "UPDATE"))
        ASSERT_TRUE(Exec(sql)) << sql;
    const std::string date = One("SELECT min(Created_Date) FROM master_product_control WHERE Archive='No'");
    const std::string before = One("SELECT count(*) FROM master_product_control WHERE Archive='Yes'");
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("ArchiveProductControl", "mpcwiz",
              {TDialogScript{{{"CreatedDate", date.substr(0, 10)}}, "OK"}});
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().front().Caption, "SQL Error");
    EXPECT_EQ(boxes.LastText(), "The product control records could not be archived; nothing was changed.");
    EXPECT_TRUE(opened.Opened().empty());
    EXPECT_EQ(One("SELECT count(*) FROM master_product_control WHERE Archive='Yes'"), before);
}

// Every table a rename or deletion of a master product, a product size or a run writes to.
const char* const ChangedTables[] = {"Family_Name",
                                     "Product_Size",
                                     "Master_Product",
                                     "Master_Product_Spec",
                                     "Master_Product_Control",
                                     "Master_Product_Ingredient",
                                     "Expense_List",
                                     "Product_QC_Spec",
                                     "Master_Order_Items",
                                     "Master_Product_Runs",
                                     "Master_Product_Return",
                                     "Finished_Product_Run_Adjust",
                                     "Reuse_Production_Run",
                                     "Master_Product_Transfer",
                                     "Master_Order_Qty_Allocated",
                                     "Delivery_Docket",
                                     "Master_Product_Packing",
                                     "Production_Expenses",
                                     "Raw_Material_Expenses",
                                     "NIR_Result",
                                     "Lab_Result",
                                     "Master_Product_Production",
                                     "Master_Product_Programme",
                                     "Raw_Material_Batch",
                                     "Raw_Mat_Prod_Estimate",
                                     "Prod_Est_Expense",
                                     "Fin_Prod_Trans_Pallets",
                                     "Customer_Complaint",
                                     "Production_QC",
                                     "QC_Results",
                                     "MP_Raw_Material_History",
                                     "Invoice",
                                     "Product_Control"};

// A change run once with every ODBC call of it failing in turn.
struct TFaultWalk {
    std::function<void()> run;   // runs the wizard with its answers
    std::function<void()> shown; // runs it as far as its dialog, then cancels
    std::string failure;         // the wizard's own box for a change taken back
    std::string success;         // its box for a change made, "" when it shows none
    int answer = 1;              // what every message box is answered
    std::string untrue;          // a box that a failure must never bring up, "" for none
};

class WizardTablesTest : public DemoTablesTest {
protected:
    // Every row of every changed table, sorted: a change that moved rows around compares equal.
    std::vector<std::string> Snapshot() {
        std::vector<std::string> all;
        for (const char* table : ChangedTables) {
            std::vector<std::string> lines = Lines(std::string("SELECT * FROM ") + table);
            std::sort(lines.begin(), lines.end());
            for (const std::string& line : lines)
                all.push_back(std::string(table) + ":" + line);
        }
        return all;
    }
    // Fails the 1st, 2nd, ... ODBC call after the wizard's dialog is up, until it runs without reaching
    // the armed call.  Each time the fault fired, the tables are either as they were, with the failure
    // told and no success, or the change is complete (the failed call was one the wizard rightly passes
    // over, such as asking an update for result columns, or a clash count that failed and was asked
    // again).  A complete change is put back before the next call.  Returns how many calls were walked.
    long Walk(const TFaultWalk& walk) {
        const std::vector<std::string> before = Snapshot();
        for (const char* table : ChangedTables)
            EXPECT_TRUE(Exec(std::string("CREATE TABLE keep_") + table + " AS SELECT * FROM " + table))
                << direct_.LastError();
        auto restore = [&] {
            for (const char* table : ChangedTables)
                EXPECT_TRUE(Exec(std::string("DELETE FROM ") + table) &&
                            Exec(std::string("INSERT INTO ") + table + " SELECT * FROM keep_" + table))
                    << direct_.LastError();
        };
        std::vector<std::string> changed;
        {
            ScriptedMessageBoxes boxes(walk.answer);
            walk.run();
            for (const auto& box : boxes.Shown())
                EXPECT_TRUE(box.Caption != "SQL Error" && box.Text != walk.failure) << box.Text;
            if (!walk.success.empty()) {
                EXPECT_EQ(boxes.LastText(), walk.success);
            }
            changed = Snapshot();
        }
        EXPECT_NE(changed, before);
        restore();
        EXPECT_EQ(Snapshot(), before);
        if (HasFailure())
            return 0;
        // Opening the report files and filling the dialog's lists are reads the change does not rest
        // on: the walk starts after them, with the first call a press of the button makes.
        long opening = 0;
        {
            ScriptedMessageBoxes boxes(walk.answer);
            SqlFaultArm(1000000, "08S01");
            walk.shown();
            opening = SqlFaultCalls();
            SqlFaultDisarm();
            EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
            EXPECT_EQ(Snapshot(), before);
        }
        long n = opening + 1, passedOver = 0;
        for (; n < opening + 3000; ++n) {
            SCOPED_TRACE("call " + std::to_string(n));
            ScriptedMessageBoxes boxes(walk.answer);
            SqlFaultArm(n, "08S01");
            walk.run();
            const bool fired = SqlFaultFired();
            const std::string call = SqlFaultCall();
            SqlFaultDisarm();
            SCOPED_TRACE(call);
            if (!walk.untrue.empty()) {
                for (const auto& box : boxes.Shown())
                    EXPECT_NE(box.Text, walk.untrue);
            }
            const std::vector<std::string> now = Snapshot();
            if (!fired) {
                EXPECT_EQ(now, changed);
                break;
            }
            if (now == changed) {
                // Only a read before the change (a dialog's list) may fail and leave the change to go
                // through; a write or the commit may never fail unnoticed.
                EXPECT_EQ(call.find("SQL_COMMIT"), std::string::npos);
                for (const auto& box : boxes.Shown()) {
                    std::string text = box.Text;
                    std::transform(text.begin(), text.end(), text.begin(),
                                   [](unsigned char c) { return char(std::tolower(c)); });
                    for (const char* write : {"query: \"update", "query: \"insert", "query: \"delete"})
                        EXPECT_EQ(text.find(write), std::string::npos) << box.Text;
                }
                ++passedOver;
                restore();
                if (HasFailure())
                    break;
                continue;
            }
            EXPECT_EQ(now, before);
            bool told = false;
            for (const auto& box : boxes.Shown()) {
                told = told || box.Caption == "SQL Error" || box.Text == walk.failure;
                if (!walk.success.empty()) {
                    EXPECT_NE(box.Text, walk.success);
                }
            }
            EXPECT_TRUE(told) << boxes.LastText();
            if (HasFailure())
                break;
        }
        std::printf("%ld calls walked after %ld of the opening, %ld failed calls passed over\n",
                    n - 1 - opening, opening, passedOver);
        // The tables go back as they were, for the next walk on them.
        restore();
        for (const char* table : ChangedTables)
            EXPECT_TRUE(Exec(std::string("DROP TABLE keep_") + table)) << direct_.LastError();
        return n - 1 - opening;
    }
};

class ProductControlWizardsTest : public WizardTablesTest {
protected:
    void Prepare() override {
        ExecAll({"INSERT INTO Company (REPORT_BY, NAME) VALUES ('Yes', 'Norvane Feeds')",
                 "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size) VALUES "
                 "(7, 'LAYER MASH', 'PELLET', '3MM')",
                 "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size) VALUES "
                 "(8, 'O''BRIEN MIX', 'MASH', '2MM')",
                 "INSERT INTO Expense_List (Recipe_No, Family_Name, Family_Type, Product_Size, "
                 "Expense_Description, "
                 "Expense_Cost, Units, Total_Units, Apply_Scale_Factor, Archive) VALUES "
                 "(7, 'LAYER MASH', 'PELLET', '3MM', 'POWER', 3, 'KWH', 9, 'Yes', 'No')"});
        for (int version = 1; version <= 3; ++version) {
            std::string v = std::to_string(version);
            ASSERT_TRUE(
                Exec("INSERT INTO Master_Product_Control (Recipe_No, Family_Name, Family_Type, Product_Size, "
                     "Version_No, Created_Date, Created_Time, Package_Code, Remill, Weight_Volumn, Archive) "
                     "VALUES (7, 'LAYER MASH', 'PELLET', '3MM', " +
                     v + ", '2026-0" + v + "-01', '08:1" + v + ":00', 'PK" + v + "', 1.25, 20, '" +
                     (version == 1 ? "No" : "Yes") + "')"));
            for (const char* raw : {"WHEAT", "PREMIX"})
                ASSERT_TRUE(
                    Exec("INSERT INTO Master_Product_Ingredient (Recipe_No, Family_Name, Family_Type, "
                         "Product_Size, Version_No, Created_Date, Created_Time, Raw_Material_Name, Qty_Per, "
                         "Qty_Required, Qty_Units) VALUES (7, 'LAYER MASH', 'PELLET', '3MM', " +
                         v + ", '2026-0" + v + "-01', '08:1" + v + ":00', '" + raw + "', 0.1234, " + v +
                         "00.5678, 'KG')"));
        }
    }
    std::vector<std::string> Version(int version) {
        return Lines(
            "SELECT Created_Date || ' ' || Created_Time || ' ' || Package_Code || ' ' || Remill || ' ' || "
            "Archive FROM Master_Product_Control WHERE Version_No=" +
            std::to_string(version));
    }
    std::vector<std::string> Ingredients(int version) {
        return Lines(
            "SELECT Raw_Material_Name || ' ' || Created_Date || ' ' || Qty_Per || ' ' || Qty_Required FROM "
            "Master_Product_Ingredient WHERE Version_No=" +
            std::to_string(version) + " ORDER BY Raw_Material_Name");
    }
    void WriteExpenseItem(const char* cost) {
        std::vector<std::string> lines = {"Expense_Description=POWER", "Units=KWH", "Apply_Scale_Factor=No"};
        if (cost)
            lines.push_back(std::string("Expense_Cost=") + cost);
        WriteFieldValues("Expense_Item", lines);
    }
    std::vector<std::string> Expenses() {
        return Lines(
            "SELECT Family_Name || ' ' || Expense_Cost || ' ' || Units || ' ' || Total_Units || ' ' || "
            "Apply_Scale_Factor || ' ' || Archive FROM Expense_List ORDER BY Family_Name");
    }
};

// The one version offered (version 1) becomes version 4, dated today, keeping its time and every figure;
// its ingredients keep their four decimals.
TEST_P(ProductControlWizardsTest, ACopyIsTheNextVersionWithItsIngredientsWhole) {
    FixedClock clock(2026, 12, 14, 9, 30);
    ScriptedMessageBoxes boxes;
    RunByName("MasterProductControlCopyWizard", "",
              {TDialogScript{{}, "OK"}, TDialogScript{{{"ProductToCopy", "LAYER MASH"}}, "OK"}});
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Warning you must select a Product to Copy");
    EXPECT_EQ(boxes.LastText(), "Master Product Control Record has been copied");
    const std::vector<std::string> copy = Version(4);
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0].substr(0, 10), "2026-12-14");
    EXPECT_NE(copy[0].find(" 08:11:00 PK1 1.25"), std::string::npos) << copy[0];
    EXPECT_EQ(copy[0].substr(copy[0].size() - 3), " No");
    const std::vector<std::string> ingredients = Ingredients(4);
    ASSERT_EQ(ingredients.size(), 2u);
    for (const std::string& line : ingredients) {
        EXPECT_NE(line.find(" 2026-12-14 0.1234 100.5678"), std::string::npos) << line;
    }
    EXPECT_EQ(Ingredients(1).size(), 2u);
}

// A refused ingredient insert takes the new control record back with it, and no "copied" box shows.
TEST_P(ProductControlWizardsTest, ACopyThatFailsHalfWayLeavesNoVersion) {
    for (const std::string& sql : RefuseWrites(GetParam(), "Master_Product_Ingredient", "INSERT"))
        ASSERT_TRUE(Exec(sql)) << sql;
    ScriptedMessageBoxes boxes;
    RunByName("MasterProductControlCopyWizard", "", {TDialogScript{{{"ProductToCopy", "LAYER MASH"}}, "OK"}});
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.LastText(), "The product control record could not be copied; nothing was changed.");
    for (const auto& box : boxes.Shown())
        EXPECT_NE(box.Text, "Master Product Control Record has been copied");
    EXPECT_TRUE(Version(4).empty());
    EXPECT_EQ(Number("SELECT count(*) FROM Master_Product_Control"), 3);
}

// The expense item goes to every product: added where it is missing, its cost set where it is there.
TEST_P(ProductControlWizardsTest, AnExpenseIsAddedOrItsCostSetForEveryProduct) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        WriteExpenseItem(round == 0 ? "12.5" : "14");
        ScriptedMessageBoxes boxes;
        RunByName("MasterProductExpenseWizard", "", {});
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.LastText(), "Expense Record has been Added / Updated for Master Product Records");
    }
    const std::vector<std::string> expected = {"LAYER MASH 14 KWH 9 Yes No", "O'BRIEN MIX 14 KWH 1 No No"};
    std::vector<std::string> got = Expenses();
    for (std::string& line : got)
        for (const char* zeros : {".000", ".0"})
            for (size_t at; (at = line.find(zeros)) != std::string::npos;)
                line.erase(at, std::string(zeros).size());
    EXPECT_EQ(got, expected);
}

// An item the wizard cannot assign is refused before anything is written.
TEST_P(ProductControlWizardsTest, AnExpenseWithoutADescriptionOrACostIsRefused) {
    const std::vector<std::string> before = Expenses();
    struct Case {
        const char* what;
        const char* table;
        std::vector<std::string> lines;
        const char* box; // null: nothing shown
    } cases[] = {
        {"another table's form", "Raw", {"Expense_Description=POWER", "Expense_Cost=2"}, nullptr},
        {"no description", "Expense_Item", {"Expense_Cost=2"}, "Expense Description not filled in."},
        {"a cost that is not a number",
         "Expense_Item",
         {"Expense_Description=POWER", "Expense_Cost=2);DELETE"},
         "The Expense Cost is not a number: \"2);DELETE\"\n\nNothing was changed."},
        {"no cost",
         "Expense_Item",
         {"Expense_Description=POWER"},
         "The Expense Cost is not a number: \"\"\n\nNothing was changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFieldValues(c.table, c.lines);
        ScriptedMessageBoxes boxes;
        RunByName("MasterProductExpenseWizard", "", {});
        if (!c.box)
            EXPECT_TRUE(boxes.Shown().empty());
        else {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.LastText(), c.box);
        }
        EXPECT_EQ(Expenses(), before);
    }
}

// A product whose insert is refused is counted in the closing box; the others are written.
TEST_P(ProductControlWizardsTest, ExpenseFailuresAreToldInTheClosingBox) {
    for (const std::string& sql : RefuseWrites(GetParam(), "Expense_List", "INSERT"))
        ASSERT_TRUE(Exec(sql)) << sql;
    WriteExpenseItem("5");
    ScriptedMessageBoxes boxes;
    RunByName("MasterProductExpenseWizard", "", {});
    EXPECT_EQ(
        boxes.LastText(),
        "The expense could not be added or updated for 1 of 2 master products; the failures are listed in "
        "ERRORLOG.log.");
    EXPECT_EQ(Number("SELECT Expense_Cost FROM Expense_List WHERE Family_Name='LAYER MASH'"), 5);
    EXPECT_EQ(Number("SELECT count(*) FROM Expense_List"), 1);
}

// The size takes its new name in every table that holds it; a seventh character typed is cut off as it
// is typed.
TEST_P(ProductControlWizardsTest, ASizeIsRenamedInEveryTableThatHoldsIt) {
    ExecAll({"INSERT INTO Product_Size (Product_Size, Units, Archive) VALUES ('3MM', 'KG', 'No')",
             "INSERT INTO Product_Size (Product_Size, Units, Archive) VALUES ('2MM', 'KG', 'No')"});
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("ProductSizeRenamingWizard", "PRSIZERN",
              {TDialogScript{{{"ProductSize", "3MM"}, {"NewProductSize", "4'MMXYZ"}}, "Process"}});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_EQ(opened.Opened().size(), 1u);
    for (const char* table : {"Product_Size", "Master_Product", "Expense_List", "Master_Product_Control",
                              "Master_Product_Ingredient"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Number(std::string("SELECT count(*) FROM ") + table + " WHERE Product_Size='3MM'"), 0);
        EXPECT_GT(Number(std::string("SELECT count(*) FROM ") + table + " WHERE Product_Size='4''MMXY'"), 0);
    }
    EXPECT_NE(csv_.find("\"Master_Product_Ingredient\",\"6\""), std::string::npos) << csv_;
    EXPECT_NE(csv_.find("\"Expense_List\",\"1\""), std::string::npos) << csv_;
    EXPECT_EQ(csv_.find("Master_Product_Runs"), std::string::npos) << csv_;
}

// Answers that cannot be used are asked again; a table that refuses the new name takes every table's
// change back.
TEST_P(ProductControlWizardsTest, ASizeRenameIsWholeOrNotAtAll) {
    ExecAll({"INSERT INTO Product_Size (Product_Size, Units, Archive) VALUES ('3MM', 'KG', 'No')",
             "INSERT INTO Product_Size (Product_Size, Units, Archive) VALUES ('2MM', 'KG', 'No')"});
    {
        ScriptedMessageBoxes boxes;
        RunByName("ProductSizeRenamingWizard", "PRSIZERN",
                  {TDialogScript{{{"NewProductSize", "5MM"}}, "Process"},
                   TDialogScript{{{"ProductSize", "3MM"}, {"NewProductSize", ""}}, "Process"},
                   TDialogScript{{{"NewProductSize", "2MM"}}, "Process"},
                   TDialogScript{{{"NewProductSize", "3MM"}}, "Process"}, TDialogScript{{}, "Cancel"}});
        std::vector<std::string> texts;
        for (const auto& box : boxes.Shown())
            texts.push_back(box.Text);
        EXPECT_EQ(texts, (std::vector<std::string>{"Please select a Product Size",
                                                   "Please select a New Product Size",
                                                   "The chosen New Product Size already exists.",
                                                   "The chosen New Product Size already exists."}));
    }
    for (const std::string& sql : RefuseWrites(GetParam(), "Master_Product_Ingredient", "UPDATE"))
        ASSERT_TRUE(Exec(sql)) << sql;
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("ProductSizeRenamingWizard", "PRSIZERN",
              {TDialogScript{{{"ProductSize", "3MM"}, {"NewProductSize", "5MM"}}, "Process"}});
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().front().Caption, "SQL Error");
    EXPECT_EQ(boxes.LastText(), "There was an error while updating some of the tables. Nothing was renamed.");
    for (const char* table : {"Product_Size", "Master_Product", "Expense_List", "Master_Product_Control",
                              "Master_Product_Ingredient"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Number(std::string("SELECT count(*) FROM ") + table + " WHERE Product_Size='5MM'"), 0);
        EXPECT_GT(Number(std::string("SELECT count(*) FROM ") + table + " WHERE Product_Size='3MM'"), 0);
    }
    EXPECT_NE(html_.find("Every change was taken back"), std::string::npos);
}

// A size rename failing at any ODBC call is taken back whole and told, never shown as done.
TEST_P(ProductControlWizardsTest, ASizeRenameFailingAtAnyCallChangesNothing) {
    ExecAll({"INSERT INTO Product_Size (Product_Size, Units, Archive) VALUES ('3MM', 'KG', 'No')",
             "INSERT INTO Product_Size (Product_Size, Units, Archive) VALUES ('2MM', 'KG', 'No')"});
    ShellOpenRecorder opened;
    TFaultWalk walk;
    auto run = [&](const char* press) {
        RunByName("ProductSizeRenamingWizard", "PRSIZERN",
                  {TDialogScript{{{"ProductSize", "3MM"}, {"NewProductSize", "5MM"}}, press}});
    };
    walk.run = [&] { run("Process"); };
    walk.shown = [&] { run("Cancel"); };
    walk.failure = "There was an error while updating some of the tables. Nothing was renamed.";
    // 5MM is free: a clash count that failed is told as a failure, not as a clash.
    walk.untrue = "The chosen New Product Size already exists.";
    EXPECT_GT(Walk(walk), 40);
}

// The keypad pressed digit by digit, then Ok; then the action dialog's answers.
std::vector<TDialogScript> PinThen(std::vector<TDialogScript> answers) {
    std::vector<TDialogScript> presses;
    for (const char* digit : {"3", "4", "1", "2"})
        presses.push_back(TDialogScript{{}, digit});
    presses.push_back(TDialogScript{{}, "Ok"});
    presses.insert(presses.end(), answers.begin(), answers.end());
    return presses;
}

class RunNoWizardTest : public WizardTablesTest {
protected:
    void Prepare() override {
        for (const char* run : {"'2026-12-01', 'R7'", "'2026-12-02', 'R8'"}) {
            ASSERT_TRUE(
                Exec(std::string("INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, "
                                 "Family_Name, Family_Type, Product_Size, Package_Size, Created_Date, "
                                 "Created_Time, Version_No) VALUES (") +
                     run + ", 7, 'LAYER MASH', 'PELLET', '3MM', 25, '2026-01-05', '08:15:00', 2)"));
            for (const char* raw : {"WHEAT", "PREMIX"})
                ASSERT_TRUE(Exec(
                    std::string("INSERT INTO Raw_Mat_Prod_Estimate (Prod_Date, Prod_Run_No, Recipe_No, "
                                "Family_Name, Family_Type, Product_Size, Package_Size, Created_Date, "
                                "Created_Time, Raw_Material_Name, Internal_Batch_Code, Qty_Used) VALUES (") +
                    run + ", 7, 'LAYER MASH', 'PELLET', '3MM', 25, '2026-01-05', '08:15:00', '" + raw +
                    "', 'EST', 1)"));
        }
        WriteRun("R7", "7");
    }
    void WriteRun(const char* runNo, const char* recipeNo) {
        WriteFieldValues("Master_Product_Production",
                         {std::string("Prod_Run_No=") + runNo, "Prod_Date=2026-12-01",
                          std::string("Recipe_No=") + recipeNo});
    }
    // Run number and rows in each of the two tables.
    std::vector<std::string> Runs() {
        std::vector<std::string> runs = Lines("SELECT Prod_Run_No FROM Master_Product_Production ORDER BY 1");
        for (const std::string& line : Lines("SELECT Prod_Run_No || ':' || count(*) FROM "
                                             "Raw_Mat_Prod_Estimate GROUP BY Prod_Run_No ORDER BY 1"))
            runs.push_back(line);
        return runs;
    }
};

// Renamed or deleted in every table that records the run; the other run keeps its rows.
TEST_P(RunNoWizardTest, ARunIsRenamedOrDeletedInEveryTable) {
    {
        ScriptedMessageBoxes boxes;
        RunByName("DeleteRenameRunNoWizard", "",
                  PinThen({TDialogScript{{{"NewRunNo", "R7'B extra"}}, "Rename"}}));
        ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
        EXPECT_EQ(boxes.LastText(), "Changes completed");
        EXPECT_EQ(Runs(), (std::vector<std::string>{"R7'B", "R8", "R7'B:2", "R8:2"}));
    }
    WriteRun("R7'B", "7");
    ScriptedMessageBoxes boxes(6 /* IDYES */);
    RunByName("DeleteRenameRunNoWizard", "", PinThen({TDialogScript{{{"NewRunNo", ""}}, "Delete"}}));
    ASSERT_EQ(boxes.Shown().size(), 2u) << boxes.LastText();
    EXPECT_EQ(boxes.Shown()[0].Text, "Please click on Yes to confirm else No to cancel");
    EXPECT_EQ(boxes.LastText(), "Changes completed");
    EXPECT_EQ(Runs(), (std::vector<std::string>{"R8", "R8:2"}));
}

// A run renamed past the last number handed out moves the sequence to it, so the number is not handed
// out again; a rename below it, or to a number that is no whole number, leaves the sequence alone.
TEST_P(RunNoWizardTest, ARenamePastTheSequenceMovesIt) {
    ASSERT_TRUE(Exec("INSERT INTO SEQNUM (TABLENAME, NEXTID) VALUES ('PRODUCTION ITEM RUN NO', 60)"));
    const struct {
        const char* run;
        const char* renamed;
        const char* sequence;
    } cases[] = {{"R7", "75", "75"}, {"R8", "40", "75"}, {"75", "80B", "75"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renamed);
        WriteRun(c.run, "7");
        ScriptedMessageBoxes boxes;
        RunByName("DeleteRenameRunNoWizard", "",
                  PinThen({TDialogScript{{{"NewRunNo", c.renamed}}, "Rename"}}));
        EXPECT_EQ(boxes.LastText(), "Changes completed");
        EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME='PRODUCTION ITEM RUN NO'"), c.sequence);
    }
}

// A rename to a number past the largest the estimator takes typed is refused and asked again, whatever
// its length or leading zeros: the sequence would follow it, and past that its automatic numbers fail.
// The largest is taken, and the sequence still hands out the number after it.
TEST_P(RunNoWizardTest, ARenamePastTheLargestRunNumberIsAskedAgain) {
    ASSERT_TRUE(Exec("INSERT INTO SEQNUM (TABLENAME, NEXTID) VALUES ('PRODUCTION ITEM RUN NO', 60)"));
    const std::vector<std::string> before = Runs();
    const std::string refused = "A New Run No can be a number up to 999999999 please enter another one.";
    for (const char* number :
         {"1000000000", "2147483647", "2147483648", "0001000000000", "99999999999999999999999"}) {
        SCOPED_TRACE(number);
        ScriptedMessageBoxes boxes;
        RunByName("DeleteRenameRunNoWizard", "",
                  PinThen({TDialogScript{{{"NewRunNo", number}}, "Rename"}, TDialogScript{{}, "Cancel"}}));
        ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
        EXPECT_EQ(boxes.Shown()[0].Text, refused);
        EXPECT_EQ(boxes.Shown()[0].Caption, "Information Message");
        EXPECT_EQ(Runs(), before);
        EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME='PRODUCTION ITEM RUN NO'"), "60");
    }
    ScriptedMessageBoxes boxes;
    RunByName("DeleteRenameRunNoWizard", "",
              PinThen({TDialogScript{{{"NewRunNo", "1000000000"}}, "Rename"},
                       TDialogScript{{{"NewRunNo", "999999999"}}, "Rename"}}));
    ASSERT_EQ(boxes.Shown().size(), 2u) << boxes.LastText();
    EXPECT_EQ(boxes.Shown()[0].Text, refused);
    EXPECT_EQ(boxes.LastText(), "Changes completed");
    EXPECT_EQ(Runs(), (std::vector<std::string>{"999999999", "R8", "999999999:2", "R8:2"}));
    EXPECT_EQ(NextSequenceNumber("PRODUCTION ITEM RUN NO", TSequenceRow::HoldsLast), 1000000000);
}

// Every way out that is not a confirmed change changes nothing: the close box is Cancel, a deletion
// answered No asks again, a clash asks again.
TEST_P(RunNoWizardTest, NothingChangesWithoutAConfirmedChange) {
    const std::vector<std::string> before = Runs();
    const TDialogScript cancel{{}, "Cancel"};
    struct Case {
        const char* what;
        std::vector<TDialogScript> answers;
        std::vector<std::string> boxes;
    } cases[] = {
        {"keypad cancelled", {TDialogScript{{}, "Cancel"}}, {}},
        {"Cancel", PinThen({TDialogScript{{{"NewRunNo", "R9"}}, "Cancel"}}), {}},
        {"the close box", PinThen({TDialogScript{{{"NewRunNo", "R9"}}, ""}}), {}},
        {"Rename without a number", PinThen({TDialogScript{{{"NewRunNo", ""}}, "Rename"}}), {}},
        {"Delete answered No",
         PinThen({TDialogScript{{{"NewRunNo", "R9"}}, "Delete"}, cancel}),
         {"Please click on Yes to confirm else No to cancel"}},
        {"a number that exists",
         PinThen({TDialogScript{{{"NewRunNo", "R8"}}, "Rename"}, cancel}),
         {"This New Run No all ready exists in the database please enter another one."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessageBoxes boxes(7 /* IDNO */);
        RunByName("DeleteRenameRunNoWizard", "", c.answers);
        std::vector<std::string> texts;
        for (const auto& box : boxes.Shown())
            texts.push_back(box.Text);
        EXPECT_EQ(texts, c.boxes);
        EXPECT_EQ(Runs(), before);
    }
    WriteRun("R7", "7 OR 1=1");
    ScriptedMessageBoxes boxes;
    RunByName("DeleteRenameRunNoWizard", "", {});
    EXPECT_EQ(boxes.LastText(),
              "The production run's Recipe No is not a whole number: \"7 OR 1=1\"\n\nNothing was "
              "changed.");
    EXPECT_EQ(Runs(), before);
}

// A table that refuses the change half-way takes the whole change back, and no success is shown.
TEST_P(RunNoWizardTest, AChangeThatFailsHalfWayIsTakenBackWhole) {
    const std::vector<std::string> before = Runs();
    for (const char* operation : {"UPDATE", "DELETE"})
        for (const std::string& sql : RefuseWrites(GetParam(), "Raw_Mat_Prod_Estimate", operation))
            ASSERT_TRUE(Exec(sql)) << sql;
    struct Case {
        const char* what;
        TDialogScript action;
    } cases[] = {{"rename", TDialogScript{{{"NewRunNo", "R9"}}, "Rename"}},
                 {"delete", TDialogScript{{{"NewRunNo", ""}}, "Delete"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessageBoxes boxes(6 /* IDYES */);
        RunByName("DeleteRenameRunNoWizard", "", PinThen({c.action}));
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.LastText(), "The production run R7 was not changed: nothing was deleted or renamed.");
        for (const auto& box : boxes.Shown())
            EXPECT_NE(box.Text, "Changes completed");
        EXPECT_EQ(Runs(), before);
    }
}

// A rename or a deletion of a run failing at any ODBC call is taken back whole and told.
TEST_P(RunNoWizardTest, AChangeFailingAtAnyCallChangesNothing) {
    struct Case {
        const char* what;
        TDialogScript action;
    } cases[] = {{"rename", TDialogScript{{{"NewRunNo", "R9"}}, "Rename"}},
                 {"delete", TDialogScript{{{"NewRunNo", ""}}, "Delete"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFaultWalk walk;
        walk.run = [&] { RunByName("DeleteRenameRunNoWizard", "", PinThen({c.action})); };
        walk.shown = [&] {
            RunByName("DeleteRenameRunNoWizard", "", PinThen({TDialogScript{c.action.Values, "Cancel"}}));
        };
        walk.failure = "The production run R7 was not changed: nothing was deleted or renamed.";
        walk.success = "Changes completed";
        walk.answer = 6 /* IDYES */;
        EXPECT_GT(Walk(walk), 19);
    }
}

class MasterProductWizardTest : public ProductControlWizardsTest {
protected:
    void Prepare() override {
        ASSERT_NO_FATAL_FAILURE(ProductControlWizardsTest::Prepare());
        ExecAll(
            {"UPDATE Master_Product SET Archive='No'",
             "INSERT INTO Family_Name (Family_Name, Certified, Archive) VALUES ('LAYER MASH', 'No', 'No')",
             "INSERT INTO Family_Name (Family_Name, Certified, Archive) VALUES ('GROWER', 'No', 'No')",
             "INSERT INTO Product_Size (Product_Size, Units, Archive) VALUES ('3MM', 'KG', 'No')",
             "INSERT INTO Product_Size (Product_Size, Units, Archive) VALUES ('2MM', 'KG', 'No')",
             "INSERT INTO Units (Units) VALUES ('KG')",
             // GROWER 3MM exists, and so does LAYER MASH 2MM: only the two changes together reach a
             // key that is free.
             "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Archive) VALUES "
             "(7, 'GROWER', 'PELLET', '3MM', 'Yes')",
             "INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Archive) VALUES "
             "(7, 'LAYER MASH', 'PELLET', '2MM', 'Yes')",
             "INSERT INTO Raw_Mat_Prod_Estimate (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
             "Family_Type, "
             "Product_Size, Package_Size, Created_Date, Created_Time, Raw_Material_Name, "
             "Internal_Batch_Code, "
             "Qty_Used) VALUES ('2026-12-01', 'R7', 7, 'LAYER MASH', 'PELLET', '3MM', 25, '2026-01-05', "
             "'08:15:00', 'WHEAT', 'EST', 1)"});
    }
    // Rows of the product in the tables a test looks at.
    std::vector<std::string> Held(const char* family, const char* size) {
        std::vector<std::string> counts;
        for (const char* table : {"Master_Product", "Master_Product_Control", "Master_Product_Ingredient",
                                  "Expense_List", "Raw_Mat_Prod_Estimate"})
            counts.push_back(std::string(table) + ":" +
                             One(std::string("SELECT count(*) FROM ") + table + " WHERE Family_Name='" +
                                 family + "' AND Product_Size='" + size + "' AND Recipe_No=7"));
        return counts;
    }
    void Process(const std::vector<std::pair<std::string, std::string>>& fields,
                 const char* press = "Process") {
        TDialogScript pass{{}, press};
        pass.Values["Family_Name"] = "LAYER MASH";
        for (const auto& [name, value] : fields)
            pass.Values[name] = value;
        RunByName("MasterProductWizard", "wzMasProd", {pass, TDialogScript{{}, "Cancel"}});
    }
};

const std::vector<std::string> Whole() {
    return {"Master_Product:1", "Master_Product_Control:3", "Master_Product_Ingredient:6", "Expense_List:1",
            "Raw_Mat_Prod_Estimate:1"};
}
const std::vector<std::string> None = {"Master_Product:0", "Master_Product_Control:0",
                                       "Master_Product_Ingredient:0", "Expense_List:0",
                                       "Raw_Mat_Prod_Estimate:0"};

// A typed name is stored upper-cased and the product moves to it in every table; a family name and a
// size replaced together are tested as the one key they make.
TEST_P(MasterProductWizardTest, ARenameMovesTheProductEverywhere) {
    // An allocation names two products: the order item's and, in its RN_ columns, the run's it was
    // allocated from.  Each moves only where it is the renamed product.
    for (
        const char* sql :
        {"INSERT INTO Master_Order_Qty_Allocated (Cust_no, Order_No, Order_Date, Date_Allocated, Seq_Number, "
         "Prod_Run_No, Time_Allocated, Recipe_No, Family_Name, Family_Type, Product_Size, RN_Recipe_No, "
         "RN_Family_Name, RN_Family_Type, RN_Product_Size, Qty_to_Allocate) VALUES ('C1', 'O1', "
         "'2026-12-01', '2026-12-02', 1, 'R7', '09:00:00', 7, 'GROWER', 'PELLET', '3MM', 7, 'LAYER MASH', "
         "'PELLET', '3MM', 40)",
         "INSERT INTO Master_Order_Qty_Allocated (Cust_no, Order_No, Order_Date, Date_Allocated, Seq_Number, "
         "Prod_Run_No, Time_Allocated, Recipe_No, Family_Name, Family_Type, Product_Size, RN_Recipe_No, "
         "RN_Family_Name, RN_Family_Type, RN_Product_Size, Qty_to_Allocate) VALUES ('C1', 'O1', "
         "'2026-12-01', '2026-12-02', 2, 'R8', '09:00:00', 7, 'LAYER MASH', 'PELLET', '3MM', 7, 'GROWER', "
         "'PELLET', '3MM', 60)"})
        ASSERT_TRUE(Exec(sql)) << sql;
    {
        ScriptedMessageBoxes boxes;
        Process({{"NewFamilyName", "layer plus"}});
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
        EXPECT_EQ(Held("LAYER PLUS", "3MM"), Whole());
        EXPECT_EQ(Held("LAYER MASH", "3MM"), None);
        EXPECT_EQ(One("SELECT Certified || Archive FROM Family_Name WHERE Family_Name='LAYER PLUS'"), "NoNo");
        EXPECT_EQ(Lines("SELECT Seq_Number, Family_Name, RN_Family_Name FROM Master_Order_Qty_Allocated "
                        "WHERE Cust_no = 'C1' AND Order_No = 'O1' ORDER BY Seq_Number"),
                  (std::vector<std::string>{"1|GROWER|LAYER PLUS", "2|LAYER PLUS|GROWER"}));
    }
    // GROWER 3MM, between the old key and the new one, belongs to another product.
    ASSERT_TRUE(Exec("UPDATE Master_Product SET Family_Name='LAYER MASH' WHERE Family_Name='LAYER PLUS'"));
    {
        ScriptedMessageBoxes boxes;
        Process({{"NewFamilyName", ""}, {"Replace", "GROWER"}, {"ReplaceProduct_Size", "2MM"}});
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
        EXPECT_EQ(
            One("SELECT count(*) FROM Master_Product WHERE Family_Name='GROWER' AND Product_Size='2MM'"),
            "1");
    }
    ASSERT_TRUE(
        Exec("INSERT INTO Master_Product (Recipe_No, Family_Name, Family_Type, Product_Size, Archive) "
             "VALUES (7, 'LAYER MASH', 'PELLET', '3MM', 'No')"));
    ScriptedMessageBoxes boxes;
    Process({{"Replace", "GROWER"}, {"ReplaceProduct_Size", "2MM"}});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Sorry but the replaced Family Name for this Master Product exists in the "
                                "system please choose again ");
}

// A statement refused half-way takes the whole rename back, the typed name included.
TEST_P(MasterProductWizardTest, ARenameThatFailsHalfWayChangesNothing) {
    for (const std::string& sql : RefuseWrites(GetParam(), "Raw_Mat_Prod_Estimate", "UPDATE"))
        ASSERT_TRUE(Exec(sql)) << sql;
    ScriptedMessageBoxes boxes;
    Process({{"NewFamilyName", "LAYER PLUS"}, {"NewProduct_Size", "9MM"}, {"NewUnitsofMeasure", "KG"}});
    ASSERT_GE(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown().front().Caption, "SQL Error");
    EXPECT_EQ(boxes.LastText(),
              "The renaming of the master product failed and was taken back: nothing of it was changed.");
    EXPECT_EQ(Held("LAYER MASH", "3MM"), Whole());
    EXPECT_EQ(Number("SELECT count(*) FROM Family_Name WHERE Family_Name='LAYER PLUS'"), 0);
    EXPECT_EQ(Number("SELECT count(*) FROM Product_Size WHERE Product_Size='9MM'"), 0);
}

// A duplicate takes the latest control version with its ingredients at four decimals; the source stays;
// a duplicate onto the product's own key is refused.
TEST_P(MasterProductWizardTest, ADuplicateCopiesTheLatestVersion) {
    {
        ScriptedMessageBoxes boxes;
        Process({{"Duplicate", "1"}});
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.LastText(),
                  "Please choose a Family Name or a Product Size for the duplicate of the Master Product");
    }
    ScriptedMessageBoxes boxes;
    Process({{"DuplicateProduct_Size", "1"}, {"NewProduct_Size", "5mm"}, {"NewUnitsofMeasure", "KG"}});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_EQ(Held("LAYER MASH", "3MM"), Whole());
    EXPECT_EQ(Held("LAYER MASH", "5MM"),
              (std::vector<std::string>{"Master_Product:1", "Master_Product_Control:1",
                                        "Master_Product_Ingredient:2", "Expense_List:1",
                                        "Raw_Mat_Prod_Estimate:0"}));
    EXPECT_EQ(
        Lines("SELECT Version_No || ' ' || Qty_Per || ' ' || Qty_Required FROM Master_Product_Ingredient "
              "WHERE Product_Size='5MM' ORDER BY Raw_Material_Name"),
        (std::vector<std::string>{"3 0.1234 300.5678", "3 0.1234 300.5678"}));
}

// A rename (to a typed family name and size) or a deletion failing at any ODBC call is taken back
// whole and told.
TEST_P(MasterProductWizardTest, ARenameOrDeleteFailingAtAnyCallChangesNothing) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> fields;
        const char* failure;
    } cases[] = {
        {"rename",
         {{"NewFamilyName", "LAYER PLUS"}, {"NewProduct_Size", "9MM"}, {"NewUnitsofMeasure", "KG"}},
         "The renaming of the master product failed and was taken back: nothing of it was changed."},
        {"delete",
         {{"DelRecord", "1"}},
         "The deletion of the master product failed and was taken back: nothing of it was changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFaultWalk walk;
        walk.run = [&] { Process(c.fields); };
        walk.shown = [&] { Process(c.fields, "Cancel"); };
        walk.failure = c.failure;
        walk.answer = 6 /* IDYES */;
        EXPECT_GT(Walk(walk), 10);
    }
}

// A product used in production is not deleted; one that is not goes after a Yes, its expenses stay.
TEST_P(MasterProductWizardTest, DeleteAsksAndRefusesAProductInProduction) {
    ASSERT_TRUE(
        Exec("INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
             "Family_Type, Product_Size, Package_Size, Created_Date, Created_Time, Version_No) VALUES "
             "('2026-12-01', 'R7', 7, 'LAYER MASH', 'PELLET', '3MM', 25, '2026-01-05', '08:15:00', 2)"));
    {
        ScriptedMessageBoxes boxes;
        Process({{"DelRecord", "1"}});
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.LastText(), "This Master Product has been used in Production and cannot be deleted");
    }
    ASSERT_TRUE(Exec("DELETE FROM Master_Product_Production"));
    {
        ScriptedMessageBoxes boxes(7 /* IDNO */);
        Process({{"DelRecord", "1"}});
        EXPECT_EQ(boxes.LastText(), "Wizard Program has been Terminated");
        EXPECT_EQ(Held("LAYER MASH", "3MM"), Whole());
    }
    ScriptedMessageBoxes boxes(6 /* IDYES */);
    Process({{"DelRecord", "1"}});
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
    EXPECT_EQ(Held("LAYER MASH", "3MM"),
              (std::vector<std::string>{"Master_Product:0", "Master_Product_Control:0",
                                        "Master_Product_Ingredient:0", "Expense_List:1",
                                        "Raw_Mat_Prod_Estimate:1"}));
}

// The QC items go to the product's other sizes; an item a size has keeps its values there.
TEST_P(MasterProductWizardTest, QcSpecificationsAreCopiedToTheOtherSizes) {
    ExecAll({"INSERT INTO Product_QC_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, Item_Name, "
             "Min_Value, "
             "Water) VALUES (7, 'LAYER MASH', 'PELLET', '3MM', 'FINES', 1, 2.5)",
             "INSERT INTO Product_QC_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, Item_Name, "
             "Min_Value) "
             "VALUES (7, 'LAYER MASH', 'PELLET', '3MM', 'DURABILITY', 90)",
             "INSERT INTO Product_QC_Spec (Recipe_No, Family_Name, Family_Type, Product_Size, Item_Name, "
             "Min_Value) "
             "VALUES (7, 'LAYER MASH', 'PELLET', '2MM', 'FINES', 7)"});
    ScriptedMessageBoxes boxes;
    Process({{"CopyQCSpec", "1"}});
    EXPECT_EQ(boxes.LastText(), "Product QC Spec Records have been copied to other Product sizes");
    EXPECT_EQ(Lines("SELECT Item_Name || ' ' || CAST(Min_Value AS INTEGER) FROM Product_QC_Spec WHERE "
                    "Product_Size='2MM' ORDER BY 1"),
              (std::vector<std::string>{"DURABILITY 90", "FINES 7"}));
}

// The steps the wizards' design names do their work in a unit of the caller's: nothing stands before
// its commit.
TEST_P(MasterProductWizardTest, TheNamedStepsRenameAndDuplicateInTheCallersUnit) {
    ScriptedMessageBoxes boxes;
    report::TMasterProductKey key{"LAYER MASH", "7", "PELLET", "3MM"};
    {
        report::TReportUnit unit(nullptr);
        EXPECT_TRUE(DuplicateMasterProduct(unit, key, "", "5MM"));
        EXPECT_TRUE(unit.Commit());
    }
    EXPECT_EQ(Held("LAYER MASH", "5MM"),
              (std::vector<std::string>{"Master_Product:1", "Master_Product_Control:1",
                                        "Master_Product_Ingredient:2", "Expense_List:1",
                                        "Raw_Mat_Prod_Estimate:0"}));
    {
        report::TReportUnit unit(nullptr);
        EXPECT_TRUE(ReplaceMasterProductFamilyName(unit, "Master_Product_Control", key, "LAYER PLUS"));
        EXPECT_TRUE(unit.Commit());
    }
    key.FamilyName = "LAYER PLUS";
    {
        report::TReportUnit unit(nullptr);
        EXPECT_TRUE(ReplaceMasterProductSize(unit, "Master_Product_Control", key, "9MM"));
        EXPECT_TRUE(unit.Commit());
    }
    EXPECT_EQ(Number("SELECT count(*) FROM Master_Product_Control WHERE Family_Name='LAYER PLUS' AND "
                     "Product_Size='9MM' AND Recipe_No=7"),
              3);
    EXPECT_EQ(Held("LAYER MASH", "3MM")[0], "Master_Product:1");
    const double sized = Number("SELECT count(*) FROM Master_Product WHERE Product_Size='3MM'");
    ASSERT_GT(sized, 0);
    {
        report::TReportContext context("t", "t");
        std::vector<report::TRenamedTable> renamed;
        report::TReportUnit unit(nullptr);
        EXPECT_FALSE(RenameProductSizeInTable(nullptr, context, unit, "Master_Product", "Product_Size", "3MM",
                                              "4MM", renamed));
        EXPECT_FALSE(RenameProductSizeInTable(nullptr, context, unit, "Master_Product", "Product_Size",
                                              "77MM", "4MM", renamed));
        ASSERT_EQ(renamed.size(), 1u);
        EXPECT_EQ(renamed[0].Table, "Master_Product");
        EXPECT_EQ(renamed[0].Rows, sized);
    }
    // Not committed: taken back.
    EXPECT_EQ(Number("SELECT count(*) FROM Master_Product WHERE Product_Size='3MM'"), sized);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

INSTANTIATE_TEST_SUITE_P(Db, MasterProductWizardTest, KorvelDatabases(), KorvelDatabaseName);
INSTANTIATE_TEST_SUITE_P(Db, RunNoWizardTest, KorvelDatabases(), KorvelDatabaseName);
INSTANTIATE_TEST_SUITE_P(Db, MasterProductReportTest, KorvelDatabases(), KorvelDatabaseName);
INSTANTIATE_TEST_SUITE_P(Db, ProductControlWizardsTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
