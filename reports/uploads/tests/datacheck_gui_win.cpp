// The data maintenance wizard on the demo plant, on both databases: each purge group on a fresh copy of
// the plant's data empties its own tables (and only the rows its filters name) and leaves every other
// table as it was; the order check lists the receipts without an order on the page "DATACHEK", compared
// with its golden pair.  The PIN comes before anything, also before the page is emptied.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "chromium.h"
#include "demo_report_fixture.h"
#include "seam_recorders.h"
#include "upload_golden.h"

namespace {

const char* const Key = "DataCheckingWizard";

// Every table a purge group touches, and the parts of the three that are purged only in part.
const char* const Tables[] = {
    "Master_Product_Production",
    "Raw_Mat_Prod_Estimate",
    "Prod_Est_Expense",
    "Master_Product_Runs",
    "Master_Product_Return",
    "Reuse_Production_Run",
    "Finished_Product_Run_Adjust",
    "Master_Product_Transfer",
    "Master_Order_Qty_Allocated",
    "Raw_Material_Spec",
    "Raw_Mat_Spec_Item",
    "Master_Product_Ingredient",
    "Expense_List",
    "Master_Product_Control",
    "Master_Product_Spec",
    "Master_Product",
    "Raw_Material_Expenses",
    "Production_Expenses",
    "Raw_Material_Batch",
    "Production_QC",
    "Master_Product_Packing",
    "Raw",
    "Raw_Material_Location",
    "Raw_Material_Received",
    "Raw_Material_Order",
    "Supplier_Raw_Material",
    "Raw_Mat_In_Transit",
    "NIR_Result",
    "QC_Results",
    "Customer",
};
const std::map<std::string, std::string> Parts = {
    {"Master_Product_Production (Estimate)", "Master_Product_Production WHERE Stock_Status='Estimate'"},
    {"Master_Product_Production (other)",
     "Master_Product_Production WHERE Stock_Status<>'Estimate' OR Stock_Status IS NULL"},
    {"Raw_Material_Received (estimator)", "Raw_Material_Received WHERE Supplier='PRODUCT ESTIMATOR'"},
    {"Raw_Material_Received (other)",
     "Raw_Material_Received WHERE Supplier<>'PRODUCT ESTIMATOR' OR Supplier IS NULL"},
};

// The two tables purged in part are counted by their parts alone.
bool Parted(const std::string& table) {
    return table == "Master_Product_Production" || table == "Raw_Material_Received";
}

class DataCheckTest : public DemoReportTest {
protected:
    void SetUp() override {
        DemoReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(BuildDemo());
        // Receipts the plant's data does not have: one by production, one whose order is gone (a name
        // with a quote), one with a reference too short to be an order number, and one entered without a
        // supplier (a production receipt it is not).
        ASSERT_NO_FATAL_FAILURE(ExecAll({
            "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, "
            "Received_Time, "
            "Reference_Number, Supplier, Qty_Received) VALUES ('FARMER''S MIX', 'MILL', '2026-12-01', "
            "'08:00:00', 'PE-1', 'PRODUCT ESTIMATOR', -5), ('FARMER''S MIX', 'MILL', '2026-12-02', "
            "'08:00:00', "
            "'PO-GONE''1', 'GRAIN CO', 10), ('WHEAT', 'MILL', '2026-12-03', '08:00:00', 'AB', 'GRAIN CO', "
            "1), "
            "('WHEAT', 'MILL', '2026-12-04', '08:00:00', 'AC', NULL, 2)",
        }));
    }
    std::map<std::string, std::string> Counts() {
        std::map<std::string, std::string> counts;
        for (const char* table : Tables)
            if (!Parted(table))
                counts[table] = One(std::string("SELECT COUNT(*) FROM ") + table);
        for (const auto& [name, from] : Parts)
            counts[name] = One("SELECT COUNT(*) FROM " + from);
        return counts;
    }
};

// Each group, on the plant's data as it was: the tables and parts it names are emptied, the rest keep
// every row.  A No to the question purges nothing; only group 8 says so.
TEST_P(DataCheckTest, EachPurgeGroupEmptiesItsOwnTablesOnly) {
    struct Group {
        const char* box;
        std::vector<std::string> emptied;
    };
    const std::vector<Group> groups = {
        {"PurgeProdEst",
         {"Master_Product_Production (Estimate)", "Raw_Mat_Prod_Estimate", "Prod_Est_Expense"}},
        {"PurgeProdStock",
         {"Master_Product_Runs", "Master_Product_Return", "Reuse_Production_Run",
          "Finished_Product_Run_Adjust", "Master_Product_Transfer", "Master_Order_Qty_Allocated"}},
        {"PurgeRMS", {"Raw_Material_Spec", "Raw_Mat_Spec_Item"}},
        {"PurgeProduct",
         {"Master_Product_Return", "Master_Product_Runs", "Master_Product_Ingredient", "Expense_List",
          "Master_Product_Control", "Master_Product_Spec", "Master_Product",
          "Master_Product_Production (Estimate)", "Master_Product_Production (other)",
          "Raw_Material_Expenses", "Production_Expenses", "Raw_Material_Batch", "Production_QC",
          "Master_Product_Packing"}},
        {"PurgeRaw",
         {"Raw", "Raw_Material_Location", "Raw_Material_Received (estimator)",
          "Raw_Material_Received (other)", "Raw_Material_Expenses", "Raw_Material_Batch",
          "Raw_Material_Order", "Supplier_Raw_Material", "Raw_Mat_In_Transit"}},
        {"PurgeNIR", {"NIR_Result", "QC_Results"}},
        {"PurgeProd",
         {"Master_Product_Production (Estimate)", "Master_Product_Production (other)",
          "Raw_Material_Expenses", "Raw_Material_Batch", "Raw_Material_Received (estimator)",
          "Production_Expenses", "Production_QC", "Master_Product_Packing"}},
        {"PurgeRec",
         {"Raw_Material_Received (other)", "Raw_Material_Order", "Supplier_Raw_Material",
          "Raw_Mat_In_Transit"}},
    };
    // A copy of every table, put back before each group.
    for (const char* table : Tables)
        ASSERT_TRUE(Exec(std::string("CREATE TABLE bak_") + table + " AS SELECT * FROM " + table))
            << direct_.LastError();
    const std::map<std::string, std::string> fresh = Counts();
    for (const char* busy : {"Master_Product_Production (Estimate)", "Master_Product_Production (other)",
                             "Raw_Material_Received (estimator)", "Raw_Material_Received (other)", "Raw",
                             "Raw_Material_Order", "Master_Product"})
        EXPECT_NE(fresh.at(busy), "0") << busy << ": the plant's data should give the purge something to do";

    for (const Group& group : groups) {
        SCOPED_TRACE(group.box);
        for (const char* table : Tables) {
            ASSERT_TRUE(Exec(std::string("DELETE FROM ") + table)) << direct_.LastError();
            ASSERT_TRUE(Exec(std::string("INSERT INTO ") + table + " SELECT * FROM bak_" + table))
                << direct_.LastError();
        }
        for (bool yes : {false, true}) {
            ScriptedMessageBoxes boxes;
            boxes.Answer(yes ? IDYES : IDNO);
            ShellOpenRecorder opened;
            RunByName(Key, "DATACHEK",
                      Then(PinPresses("3412"),
                           {TDialogScript{{{group.box, "1"}}, "OK"}, TDialogScript{{}, "Cancel"}}));
            std::map<std::string, std::string> expected = fresh;
            if (yes)
                for (const std::string& table : group.emptied)
                    expected[table] = "0";
            EXPECT_EQ(Counts(), expected) << (yes ? "Yes" : "No");
            ASSERT_FALSE(boxes.Shown().empty());
            EXPECT_EQ(boxes.Shown()[0].Type & 0xFF, static_cast<unsigned>(MB_YESNO | MB_ICONINFORMATION));
            const bool toldNo = !yes && std::string(group.box) == "PurgeRec";
            EXPECT_EQ(boxes.Shown().size(), toldNo ? 2u : 1u);
            if (toldNo) {
                EXPECT_EQ(boxes.LastText(),
                          "Purging of Raw Material Received, Ordered and Price Records Cancelled");
            }
            // Without the order check the page is not opened.
            EXPECT_TRUE(opened.Opened().empty());
        }
    }
}

// The order check lists the receipt whose order is gone and passes over the short reference; the page
// is opened.  "Check All" ticks the check and never a purge box.
TEST_P(DataCheckTest, TheOrderCheckListsReceiptsWithoutAnOrder) {
    ASSERT_TRUE(Exec("DELETE FROM Raw_Material_Order WHERE Order_No LIKE 'PO-GONE%'"));
    const std::string received = One("SELECT COUNT(*) FROM Raw_Material_Received");
    FixedClock clock(2026, 12, 14, 9, 30);
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName(Key, "DATACHEK",
              Then(PinPresses("3412"), {TDialogScript{{{"All", "1"}}, "OK", "datacheck-dialog.png"}}));
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_EQ(opened.Opened(), std::vector<std::string>{InFolder("DATACHEK.htm")});
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw_Material_Received"), received);
    EXPECT_NE(csv_.find("\"Order No: PO-GONE'1\",\"Raw Material Name: FARMER'S MIX\""), std::string::npos)
        << csv_;
    EXPECT_EQ(csv_.find("Order No: AB\""), std::string::npos) << csv_;
    ExpectLogPageAsGolden(folder_, "DATACHEK", GetParam());

    const ScriptedDialogs::TShown* dialog = nullptr;
    for (const auto& shown : shown_)
        if (shown.Caption == "Data Maintenance Wizard")
            dialog = &shown;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Status, "Version No : 3.04 06/12/2006");

    if (GetParam() == TestDbKind::Sqlite) {
        std::string png = ScreenshotPath("report-DATACHEK.png");
        std::string why;
        ASSERT_TRUE(RenderPageToPng(InFolder("DATACHEK.htm"), png, &why)) << why;
        EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
    }
}

// Without the PIN nothing is asked, purged or written: the last check's page stays as it was.
TEST_P(DataCheckTest, NothingHappensWithoutThePin) {
    WriteFileBytes(InFolder("DATACHEK.htm"), "last check\n");
    const std::string orders = One("SELECT COUNT(*) FROM Raw_Material_Order");
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName(Key, "DATACHEK", Then(PinPresses("1111"), {TDialogScript{{}, "Cancel"}}));
    EXPECT_EQ(ReadFileBytes(InFolder("DATACHEK.htm")), "last check\n");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw_Material_Order"), orders);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(opened.Opened().empty());
    for (const auto& shown : shown_)
        EXPECT_NE(shown.Caption, "Data Maintenance Wizard");
}

INSTANTIATE_TEST_SUITE_P(Db, DataCheckTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
