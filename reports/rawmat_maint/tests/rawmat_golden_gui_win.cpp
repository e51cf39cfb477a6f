// Every raw material report on both databases against reviewed pages: all rows, one filtered variant and
// the sample page each.  After a deliberate change, run with KORVEL_UPDATE_GOLDEN=1 to rewrite the files
// in reports/rawmat_maint/tests/golden and review the difference before committing.  The purchase order
// form has no CSV file and is compared on its own.
#include "chromium.h"
#include "rawmat_fixture.h"

namespace {

TDialogScript Sample() {
    return TDialogScript{{{"Sample", "1"}}};
}

std::vector<TDemoGoldenCase> GoldenCases() {
    return {
        {"TOTSTOCK_all", "RawMaterialTotalStocks", "TOTSTOCK", {TDialogScript{}}},
        {"TOTSTOCK_batches_archive",
         "RawMaterialTotalStocks",
         "TOTSTOCK",
         {TDialogScript{{{"ShowBatchCodes", "1"}, {"IncludeArchive", "1"}}}}},
        {"TOTSTOCK_quoted_name",
         "RawMaterialTotalStocks",
         "TOTSTOCK",
         {TDialogScript{{{"RawMaterial", "O'BRIEN <PREMIX> & CO"}}}}},
        {"TOTSTOCK_sample", "RawMaterialTotalStocks", "TOTSTOCK", {Sample()}},
        {"RAWMATLC_all", "RawMaterialLocation", "RAWMATLC", {TDialogScript{}}},
        {"RAWMATLC_location",
         "RawMaterialLocation",
         "RAWMATLC",
         {TDialogScript{{{"Location", "KESTRAVON"}, {"IncludeArchive", "1"}}}}},
        {"RAWMATLC_sample", "RawMaterialLocation", "RAWMATLC", {Sample()}},
        {"RAWMTREC_all", "RawMaterialReceived", "RAWMTREC", {TDialogScript{}}},
        {"RAWMTREC_dates",
         "RawMaterialReceived",
         "RAWMTREC",
         {TDialogScript{
             {{"DateFrom", "2026-02-01"}, {"DateTo", "2026-02-28"}, {"RawMaterial", "FISH MEAL"}}}}},
        {"RAWMTREC_sample", "RawMaterialReceived", "RAWMTREC", {Sample()}},
        {"RAWMTORD_sample", "RawMaterialOrders", "RAWMTORD", {Sample()}},
        {"RAWMTORD_all", "RawMaterialOrders", "RAWMTORD", {TDialogScript{}}},
        {"RAWMTORD_active",
         "RawMaterialOrders",
         "RAWMTORD",
         {TDialogScript{{{"Active", "1"}, {"DateFrom", "2026-02-01"}, {"DateTo", "2026-03-31"}}}}},
        // A material's location rows and an order's receipts come in the order the database returns.
        {"RAWREORD_all", "RawMaterialReorder", "RAWREORD", {TDialogScript{}}, nullptr, true},
        {"RAWREORD_archive",
         "RawMaterialReorder",
         "RAWREORD",
         {TDialogScript{{{"IncludeArchive", "1"}, {"RawMaterial", "OLD WHEAT"}}}},
         nullptr,
         true},
        {"RAWREORD_sample", "RawMaterialReorder", "RAWREORD", {Sample()}},
        {"RMOWING_all", "TotalRMSOwing", "RMOWING", {TDialogScript{}}, nullptr, true},
        {"RMOWING_current",
         "TotalRMSOwing",
         "RMOWING",
         {TDialogScript{{{"CurrentOnly", "1"}}}},
         nullptr,
         true},
        {"RMOWING_sample", "TotalRMSOwing", "RMOWING", {Sample()}},
        {"suprawprice_all", "Supplier_Raw_MaterialReport", "suprawprice", {TDialogScript{}}},
        {"suprawprice_recent",
         "Supplier_Raw_MaterialReport",
         "suprawprice",
         {TDialogScript{{{"MostRecent", "1"}, {"Supplier", "GRAINCORP"}}}}},
        {"suprawprice_sample", "Supplier_Raw_MaterialReport", "suprawprice", {Sample()}},
        {"rmprod_all", "RMAgainstProd", "rmprod", {TDialogScript{}}},
        {"rmprod_year_material",
         "RMAgainstProd",
         "rmprod",
         {TDialogScript{{{"ProdYear", "2026"}, {"Material", "FISH MEAL"}}}}},
        {"rmprod_sample", "RMAgainstProd", "rmprod", {Sample()}},
    };
}

std::string GoldenPath(const std::string& name) {
    return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\rawmat_maint\\tests\\golden\\" + name;
}

void Compare(const std::string& name, const std::string& actual, TestDbKind kind) {
    std::string path = GoldenPath(name);
    if (!EnvValue("KORVEL_UPDATE_GOLDEN").empty() && kind == TestDbKind::Sqlite)
        WriteFileBytes(path, actual);
    EXPECT_EQ(actual, ReadFileBytes(path)) << name;
}

class RawMatGoldenTest : public RawMatTest {};

TEST_P(RawMatGoldenTest, EveryReportMatchesItsReviewedPages) {
    CheckGoldenCases("rawmat_maint", GoldenCases());
}

TEST_P(RawMatGoldenTest, PurchaseOrderFormFromTheOrderFormsRecord) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    // As the order form writes its record: money and quantities with thousands separators.
    WriteFieldValues("Raw_Material_Order",
                     {"Order_No=1004", "Order_Date=2026-01-20", "Supplier_Name=O'NEILL SUPPLIES",
                      "Freight_Address=Gate 2, 1 Mill Road <rear>", "On_BackOrder_Date=2026-02-01",
                      "Expected_Date=2026-02-03", "Raw_Material_Name=O'BRIEN <PREMIX> & CO",
                      "Qty_Ordered=1,234.50", "Cost=5,184.90"});
    RunByName("PrintPurchaseOrderWizard", "PurOrder", {});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_TRUE(shown_.empty()); // it asks for nothing
    Compare("PurOrder_record.htm", html_, GetParam());
    EXPECT_FALSE(FileExists(InFolder("PurOrder.csv")));
    // The totals read the numbers whole, separators and all.
    EXPECT_NE(html_.find("<b>1234.50</b></td><td class='yellowrow' align=right><b>5184.90</b>"),
              std::string::npos);
    // No carrier was given: its row is left out; the order date row is always there.
    EXPECT_EQ(html_.find("Carrier Name to use"), std::string::npos);
    EXPECT_NE(html_.find("Order Date:</td><td class='blank'><b><font size=2>20/01/2026</font>"),
              std::string::npos);
    ASSERT_EQ(opened.Opened().size(), 1u);
    EXPECT_EQ(opened.Opened()[0], InFolder("PurOrder.htm"));
}

TEST_P(RawMatGoldenTest, StockOnHandPageRendersInABrowser) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("RawMaterialTotalStocks", "TOTSTOCK", {TDialogScript{{{"ShowBatchCodes", "1"}}}});
    std::string png = ScreenshotPath(std::string("rawmat-totstock-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(RenderPageToPng(InFolder("TOTSTOCK.htm"), png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
}

INSTANTIATE_TEST_SUITE_P(Db, RawMatGoldenTest, KorvelDatabases(), KorvelDatabaseName);

// The generated demo plant (scale 1: forty materials, so the stock page breaks after its 37th row).
class RawMatDemoPlantTest : public DemoReportTest {};

TEST_P(RawMatDemoPlantTest, ReportsOnTheDemoPlantMatchTheirReviewedPages) {
    ASSERT_NO_FATAL_FAILURE(BuildDemo());
    // The plant prices a material at the same date from two suppliers; the stock page takes "the latest
    // price", which is then either, as the database returns it.  One supplier per date keeps the page the
    // same on both databases.
    ASSERT_TRUE(
        Exec("DELETE FROM Supplier_Raw_Material WHERE Supplier_Name <> (SELECT MIN(s.Supplier_Name) FROM "
             "Supplier_Raw_Material s WHERE s.Raw_Material_Name = Supplier_Raw_Material.Raw_Material_Name "
             "AND s.Price_Date = Supplier_Raw_Material.Price_Date)"))
        << direct_.LastError();
    CheckGoldenCases(
        "rawmat_maint",
        {
            {"TOTSTOCK_demo", "RawMaterialTotalStocks", "TOTSTOCK", {TDialogScript{}}},
            {"RAWMATLC_demo", "RawMaterialLocation", "RAWMATLC", {TDialogScript{}}},
            // Location rows and an order's receipts in the order the database returns them.
            {"RAWREORD_demo", "RawMaterialReorder", "RAWREORD", {TDialogScript{}}, nullptr, true},
            {"RMOWING_demo", "TotalRMSOwing", "RMOWING", {TDialogScript{}}, nullptr, true},
            {"suprawprice_demo",
             "Supplier_Raw_MaterialReport",
             "suprawprice",
             {TDialogScript{{{"MostRecent", "1"}}}}},
        });
}

INSTANTIATE_TEST_SUITE_P(Db, RawMatDemoPlantTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
