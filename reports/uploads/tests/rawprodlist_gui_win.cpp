// The raw material list for production upload on both databases, on a list the estimator itself wrote
// (its own writer, so the figures come as it prints them: grouped thousands, parentheses, a blank for 0)
// with the user's marks typed into its last column.  Names with quotes and figures above 1,000 survive the
// round trip; a line is recorded once, however often the list is uploaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "buffile.h"
#include "demo_report_fixture.h"
#include "planning/estimatorstate.h"
#include "reportctx.h"
#include "seam_recorders.h"

namespace {

const char* const Key = "RawListProdWizard";
const char* const Success = "Raw Material List for Production uploaded successfully";

report::TRawListRow Row(const char* name, const char* batch, double required, double cost) {
    report::TRawListRow row;
    row.RawMaterialName = name;
    row.Supplier = "STOCKTAKE";
    row.ReferenceNumber = "PO-1";
    row.InternalBatchCode = batch;
    row.SupplierBatchCode = "SB-\"1\"";
    row.ContainerNo = "C4";
    row.QtyOnHand = 30000;
    row.QtyRequired = required;
    row.Cost = cost;
    row.QtyUnits = "kg";
    return row;
}

class RawListUploadTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ASSERT_NO_FATAL_FAILURE(AddDemoCompany());
        // Run 58 has its production row (its dates win over the list's); run 59 has none.
        ASSERT_NO_FATAL_FAILURE(ExecAll({
            "INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
            "Family_Type, "
            "Product_Size, Package_Size, Created_Date, Created_Time) VALUES ('2026-12-20', '58', 7, 'LAYER "
            "MASH', "
            "'PELLET', '3MM', 25, '2026-01-06', '08:15:00')",
        }));
    }
    // Writes the list as the estimator does for `run`, then types `marks` (one per line, as the user types
    // them; none past its end) into the last column.
    void WriteList(int run, const std::vector<report::TRawListRow>& rows,
                   const std::vector<std::string>& marks) {
        report::TEstimatorState state;
        state.RunNo = run;
        state.ProdDate = "2026-12-16";
        state.Family_Name = "LAYER MASH";
        state.Product_Size = "3MM";
        state.Created_Date = "2026-01-05";
        state.Created_Time = "08:15:00";
        state.Package_Size = "25";
        state.Family_Type = "PELLET";
        state.Recipe_No = "7";
        state.Version_No = "2";
        state.Costing.RawList = rows;
        report::TReportContext list("Raw Material for Production", "Raw Material for Production");
        list.HtmlFile = BufFOpen(InFolder("rawprodlist.htm").c_str(), "w");
        list.CsvFile = BufFOpen(InFolder("rawprodlist.csv").c_str(), "w");
        ASSERT_TRUE(list.HtmlFile && list.CsvFile);
        report::WriteRawListPage(list, state);
        BufFClose(list.HtmlFile);
        BufFClose(list.CsvFile);
        list.HtmlFile = list.CsvFile = nullptr;
        std::string written = ReadFileBytes(InFolder("rawprodlist.csv")), marked;
        size_t line = 0, start = 0;
        for (size_t end = written.find('\n'); end != std::string::npos; end = written.find('\n', start)) {
            std::string text = written.substr(start, end - start);
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            if (line > 0 && line - 1 < marks.size())
                text += "," + marks[line - 1];
            marked += text + "\r\n";
            start = end + 1;
            ++line;
        }
        WriteFileBytes(InFolder("rawprodlist.csv"), marked);
    }
    std::vector<std::string> Expenses() {
        return Lines(
            "SELECT Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, Product_Size, "
            "Package_Size, Created_Date, Created_Time, Raw_Material_Name, Internal_Batch_Code, "
            "CAST(ROUND(Qty_Used * 1000) AS INTEGER), Qty_Units, CAST(ROUND(Cost * 100) AS INTEGER), "
            "Supplier_Batch_Code, Container_No FROM Raw_Material_Expenses ORDER BY Prod_Run_No, "
            "Raw_Material_Name, Internal_Batch_Code");
    }
    void Upload() {
        RunByName(Key, "wzRawProdList",
                  {TDialogScript{{{"InputFile", InFolder("rawprodlist.csv")}}, "Import"}});
    }
};

TEST_P(RawListUploadTest, MarkedLinesAreRecordedOnceWithTheirFiguresWhole) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    WriteList(58,
              {Row("FARMER'S MIX", "F1", 1234.5, 5280), Row("WHEAT", "W1", 7200, 2217.6),
               Row("BARLEY", "B1", 10, 1), Row("OATS", "O1", 10, 1), Row("N\"ROLLED\" OATS", "R1", 0, -12),
               Row("MAIZE", "M1", 10, 1), Row("LUPINS", "L1", 10, 1)},
              {"\"y\"", " Y ", "", "yes", "y", "n"});
    const std::string list = ReadFileBytes(InFolder("rawprodlist.csv"));
    // The estimator's own figures: grouped, a blank for 0, a negative in parentheses.
    EXPECT_NE(list.find("\"1,234.50\",\"5,280.00\""), std::string::npos) << list;
    EXPECT_NE(list.find("\" \",\"(12.00)\""), std::string::npos) << list;
    Upload();
    const std::vector<std::string> expected = {
        "2026-12-20|58|7|LAYER MASH|PELLET|3MM|25|2026-01-06|08:15:00|FARMER'S "
        "MIX|F1|1234500|kg|528000|SB-\"1\"|C4",
        "2026-12-20|58|7|LAYER MASH|PELLET|3MM|25|2026-01-06|08:15:00|N\"ROLLED\" "
        "OATS|R1|0|kg|-1200|SB-\"1\"|C4",
        "2026-12-20|58|7|LAYER MASH|PELLET|3MM|25|2026-01-06|08:15:00|WHEAT|W1|7200000|kg|221760|SB-\"1\"|C4",
    };
    EXPECT_EQ(Expenses(), expected);
    EXPECT_EQ(boxes.LastText(), Success);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "Upload Raw Materials for Production Data");
    EXPECT_TRUE(opened.Opened().empty());

    // The same list again records nothing more.
    Upload();
    EXPECT_EQ(Expenses(), expected);
    EXPECT_EQ(boxes.LastText(), Success);

    // A run without its production row takes the list's dates.
    WriteList(59, {Row("WHEAT", "W2", 1500, 99)}, {"y"});
    Upload();
    EXPECT_EQ(
        Expenses().back(),
        "2026-12-16|59|7|LAYER MASH|PELLET|3MM|25|2026-01-05|08:15:00|WHEAT|W2|1500000|kg|9900|SB-\"1\"|C4");
}

// The field first points at the list in the report folder, where the estimator writes it; "Import" waits
// for a choice.  A list with no mark records nothing and still says it is done.
TEST_P(RawListUploadTest, TheDefaultListIsTheEstimatorsAndUnmarkedListsRecordNothing) {
    ScriptedMessageBoxes boxes;
    WriteList(58, {Row("WHEAT", "W1", 7200, 2217.6)}, {});
    RunByName(Key, "wzRawProdList", {TDialogScript{{}, "Cancel"}});
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_[0].Caption, "Upload Raw Materials for Production Data");
    EXPECT_EQ(shown_[0].Status, "Version No : 3.00 02/05/2007");
    const std::vector<std::string> texts = FieldTexts(shown_[0]);
    EXPECT_NE(std::find(texts.begin(), texts.end(), InFolder("rawprodlist.csv")), texts.end());
    EXPECT_TRUE(boxes.Shown().empty());

    Upload();
    EXPECT_EQ(Expenses(), std::vector<std::string>{});
    EXPECT_EQ(boxes.LastText(), Success);
}

// A figure that is not one (the user typed over it) refuses its line, which the log page names and the
// closing box counts; the other lines are recorded.
TEST_P(RawListUploadTest, AFigureThatIsNoNumberRefusesItsLine) {
    ScriptedMessageBoxes boxes;
    WriteFileBytes(
        InFolder("rawprodlist.csv"),
        "\"Run No\",\"Product Batch Code\"\r\n"
        "\"58\",\"2026-12-16\",\"LAYER MASH\",\"3MM\",\"2026-01-05\",\"08:15:00\",\"25\",\"PELLET\",\"7\","
        "\"2\",\"WHEAT\",\"S\",\"PO\",\"W1\",\"SB\",\"C\",\"1.00\",\"1,5\",\"2.00\",\"kg\",y\r\n"
        "\"58\",\"2026-12-16\",\"LAYER MASH\",\"3MM\",\"2026-01-05\",\"08:15:00\",\"25\",\"PELLET\",\"7\","
        "\"2\",\"BARLEY\",\"S\",\"PO\",\"B1\",\"SB\",\"C\",\"1.00\",\"12,345.678\",\"2.00\",\"kg\",y\r\n");
    Upload();
    EXPECT_EQ(
        Lines("SELECT Raw_Material_Name, CAST(ROUND(Qty_Used * 1000) AS INTEGER) FROM Raw_Material_Expenses"),
        std::vector<std::string>{"BARLEY|12345678"});
    EXPECT_NE(html_.find("Line 2"), std::string::npos) << html_;
    EXPECT_NE(html_.find("is not a number"), std::string::npos) << html_;
    EXPECT_NE(csv_.find("Qty Required"), std::string::npos) << csv_;
    EXPECT_EQ(boxes.LastText(),
              std::string(Success) +
                  "\n\n1 line of the file was not read for a value that is not a number where "
                  "a number belongs; each is listed on the log page.");
}

INSTANTIATE_TEST_SUITE_P(Db, RawListUploadTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
