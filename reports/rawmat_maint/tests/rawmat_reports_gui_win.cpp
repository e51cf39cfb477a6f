// The raw material reports' behaviour beyond their reviewed pages: page breaks, the orders the purchase
// orders report completes, the dialogs' refusals, and what every report does when cancelled.
#include "rawmat_fixture.h"
#include "../traceability.h"
#include "dispatch.h"

namespace {

class RawMatReportTest : public RawMatTest {
protected:
    // Stock-controlled materials beyond the fixture's three: "BULK 001" ...
    void AddMaterials(int from, int to) {
        for (int i = from; i <= to; ++i) {
            char sql[200];
            std::snprintf(
                sql, sizeof sql,
                "INSERT INTO Raw (Raw_Material_Name, Units, No_Stock_Control, Archive) VALUES ('BULK %03d', "
                "'kg', 'Yes', 'No')",
                i);
            ASSERT_TRUE(Exec(sql)) << direct_.LastError();
        }
    }
    std::string Status(const char* order) {
        return One(std::string("SELECT Status FROM Raw_Material_Order WHERE Order_No = '") + order + "'");
    }
};

TEST_P(RawMatReportTest, StockOnHandBreaksThePageAfterThe37thMaterial) {
    ShellOpenRecorder opened;
    struct {
        int materials;
        int breaks;
    } cases[] = {{36, 0}, {37, 1}};
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.materials);
        ASSERT_NO_FATAL_FAILURE(AddMaterials(added + 1, c.materials - 3)); // the fixture has three
        added = c.materials - 3;
        RunByName("RawMaterialTotalStocks", "TOTSTOCK", {TDialogScript{}});
        ASSERT_EQ(CountOf(html_, "page-break-after"), c.breaks);
        EXPECT_EQ(CountOf(html_, "<tr>\r\n"), c.materials + 1); // and the grand totals row
        if (c.breaks) {
            std::string before = html_.substr(0, html_.find("page-break-after"));
            EXPECT_EQ(CountOf(before, "<tr>\r\n"), 37);
            // The heading row follows the break, then the grand totals.
            std::string after = html_.substr(html_.find("page-break-after"));
            EXPECT_LT(after.find("<tr class='heading'>"), after.find("Grand Totals"));
            EXPECT_EQ(CountOf(after, "<tr>\r\n"), 1);
        }
        EXPECT_EQ(CountOf(csv_, "\"Raw Material\",\"Units of Measure in all Columns\""), 1 + c.breaks);
    }
}

TEST_P(RawMatReportTest, PurchaseOrdersReportCompletesFullyDeliveredOrdersOnly) {
    ShellOpenRecorder opened;
    // The sample page changes nothing.
    RunByName("RawMaterialOrders", "RAWMTORD", {TDialogScript{{{"Sample", "1"}}}});
    EXPECT_EQ(Status("1001"), "Active");
    // Active orders only, among them 1001, whose 8000 all came: it is completed and not listed.
    RunByName("RawMaterialOrders", "RAWMTORD", {TDialogScript{{{"Active", "1"}}}});
    EXPECT_EQ(Status("1001"), "Completed");
    EXPECT_EQ(html_.find(">1001<"), std::string::npos);
    EXPECT_NE(html_.find(">1002<"), std::string::npos);
    // Not selected by that run: the order of 0 with nothing received.
    EXPECT_EQ(Status("1005"), "Pending");
    RunByName("RawMaterialOrders", "RAWMTORD", {TDialogScript{}});
    struct {
        const char* order;
        const char* status;
    } expected[] = {
        {"1001", "Completed"}, {"1002", "Active"}, // half of it in transit
        {"1003", "Exported"},                      // partly delivered
        {"1004", "Pending"},                       // delivered beyond the order: not marked
        {"1005", "Completed"},                     // 0 ordered, 0 received
        {"ST1", "Completed"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Status(e.order), e.status) << e.order;
    // The listed status is the one read before the update.
    EXPECT_NE(html_.find("<td align='center'>Pending</td>\r\n<td align='center'>"), std::string::npos);
    EXPECT_NE(html_.find("(100.00)"), std::string::npos); // 1004 over-delivered
}

// One order number for two materials, as the accounting import writes an order of several lines: each
// line is measured against the receipts of its own material.
TEST_P(RawMatReportTest, AnOrderOfTwoMaterialsCountsEachLinesOwnReceipts) {
    ASSERT_TRUE(
        Exec("INSERT INTO Raw_Material_Order (Order_No, Order_Date, Raw_Material_Name, Supplier_Name, "
             "Units, Qty_Ordered, Status) VALUES ('1010', '2026-04-01', 'MAIZE', 'GRAINCORP', 'kg', 10000, "
             "'Active'), ('1010', '2026-04-01', 'FISH MEAL', 'GRAINCORP', 't', 5000, 'Pending')"))
        << direct_.LastError();
    ASSERT_TRUE(
        Exec("INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, "
             "Received_Time, Qty_Received, Receive_Number, Reference_Number, Supplier) VALUES ('MAIZE', "
             "'KESTRAVON', '2026-04-03', '09:00:00', 5000, 'G1010', '1010', 'GRAINCORP')"))
        << direct_.LastError();
    ShellOpenRecorder opened;
    RunByName("RawMaterialOrders", "RAWMTORD", {TDialogScript{}});
    EXPECT_EQ(One("SELECT Status FROM Raw_Material_Order WHERE Order_No = '1010' AND Raw_Material_Name = "
                  "'FISH MEAL'"),
              "Pending");
    EXPECT_EQ(
        One("SELECT Status FROM Raw_Material_Order WHERE Order_No = '1010' AND Raw_Material_Name = 'MAIZE'"),
        "Active");
    RunByName("TotalRMSOwing", "RMOWING", {TDialogScript{{{"OrderNo", "1010"}}}});
    // Each material's block: its order line, its own receipts, what it still owes.
    const size_t fish = csv_.find("\"FISH MEAL\",\"1010\""), maize = csv_.find("\"MAIZE\",\"1010\"");
    ASSERT_NE(fish, std::string::npos) << csv_;
    ASSERT_NE(maize, std::string::npos) << csv_;
    const std::string fishBlock = csv_.substr(fish, maize - fish);
    EXPECT_EQ(fishBlock.find("G1010"), std::string::npos) << fishBlock;
    EXPECT_NE(fishBlock.find("\"Total Owing\",\"5,000.00\""), std::string::npos) << fishBlock;
    const std::string maizeBlock = csv_.substr(maize);
    EXPECT_NE(maizeBlock.find("G1010"), std::string::npos);
    EXPECT_NE(maizeBlock.find("\"Total Owing\",\"5,000.00\""), std::string::npos) << maizeBlock;
    // The received report gives the receipt the unit of its own material's order line.
    RunByName("RawMaterialReceived", "RAWMTREC", {TDialogScript{}});
    const size_t at = csv_.find("\"G1010\"");
    ASSERT_NE(at, std::string::npos) << csv_;
    const size_t start = csv_.rfind('\n', at) + 1;
    const std::string line = csv_.substr(start, csv_.find('\r', at) - start);
    EXPECT_NE(line.find("\"kg\""), std::string::npos) << line;
    EXPECT_EQ(line.find("\"t\""), std::string::npos) << line;
}

// A receipt stored without a supplier is a delivery like any other, and an order without one is an
// order; a later stock take's pseudo order (MAIZE's ST1 of -250) is neither.  The stock on hand and the
// reorder report then agree on what each material has on order and on hand, and the received report
// lists the receipt.
TEST_P(RawMatReportTest, AReceiptWithoutASupplierCountsAndAStockTakeOrderDoesNot) {
    ASSERT_NO_FATAL_FAILURE(ExecAll(
        {"INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, Received_Time, "
         "Qty_Received, Receive_Number, Reference_Number) VALUES ('MAIZE', 'KESTRAVON', '2026-04-01', "
         "'08:00:00', 300, 'D300', '1002')",
         "INSERT INTO Raw_Material_Order (Order_No, Order_Date, Raw_Material_Name, Units, Qty_Ordered, "
         "Status) VALUES ('1007', '2026-04-02', 'FISH MEAL', 'kg', 100, 'Active')"}));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    auto line = [this](const char* material) {
        const size_t at = csv_.find(std::string("\"") + material + "\",");
        return at == std::string::npos ? std::string() : csv_.substr(at, csv_.find('\r', at) - at);
    };
    // Ordered 27,000 of MAIZE (two orders and the opening stock take's) and 2,100 of FISH MEAL; MAIZE's
    // outstanding less the 300 delivered, its on hand with them.
    RunByName("RawMaterialTotalStocks", "TOTSTOCK", {TDialogScript{}});
    EXPECT_EQ(line("MAIZE"), "\"MAIZE\",\"kg\",\"27,000.00\",\"19,060.00\",\"1,700.00\",\"(6,000.00)\","
                             "\"1,500.00\",\"14,750.00\",\"17,560.00\",\"5,619.20\"");
    EXPECT_EQ(line("FISH MEAL"), "\"FISH MEAL\",\"kg\",\"2,100.00\",\"4,175.50\",\"(2,900.50)\","
                                 "\"(900.00)\",\"100.00\",\"3,000.00\",\"4,075.50\",\"7,743.45\"");
    // The same orders, the 300 on hand and delivered into KESTRAVON against order 1002.
    RunByName("RawMaterialReorder", "RAWREORD", {TDialogScript{}});
    EXPECT_EQ(line("MAIZE"), "\"MAIZE\",\"All\",\"17,560.00\",\"27,000.00\",\"2,000.00\",\"18,300.00\","
                             "\"8,700.00\",\"5,000.00\"");
    EXPECT_EQ(line("FISH MEAL"), "\"FISH MEAL\",\"All\",\"4,000.50\",\"2,100.00\",\"500.00\","
                                 "\"4,200.50\",\"(2,100.50)\",\"2,500.00\"");
    RunByName("RawMaterialReceived", "RAWMTREC", {TDialogScript{{{"RawMaterial", "MAIZE"}}}});
    EXPECT_NE(csv_.find("\"MAIZE\",\"\",\"\",\"01/04/2026\",\"300.00\",\"kg\",\"D300\",\"1002\""),
              std::string::npos)
        << csv_;
    // The latest batch received is that receipt's, not the older one of order 1002.
    ASSERT_TRUE(Exec("UPDATE Raw_Material_Received SET Internal_Batch_Code = 'IB1008' WHERE Receive_Number = "
                     "'D300'"))
        << direct_.LastError();
    RunByName("RawMaterialTotalStocks", "TOTSTOCK",
              {TDialogScript{{{"RawMaterial", "MAIZE"}, {"ShowBatchCodes", "1"}}}});
    EXPECT_NE(csv_.find("Last Internal Batch Code:<br>IB1008</font>"), std::string::npos) << csv_;
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

// The receipt's order number and supplier are typed by hand at the weighbridge, in whatever letters:
// the receipt still belongs to its order, which it delivers in full.
TEST_P(RawMatReportTest, AReceiptTypedInOtherLettersStillDeliversItsOrder) {
    ASSERT_NO_FATAL_FAILURE(ExecAll(
        {"INSERT INTO Raw_Material_Order (Order_No, Order_Date, Raw_Material_Name, Supplier_Name, Units, "
         "Qty_Ordered, Status) VALUES ('PO-20', '2026-04-01', 'MAIZE', 'GRAINCORP', 'kg', 1000, 'Active')",
         "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, Received_Time, "
         "Qty_Received, Receive_Number, Reference_Number, Supplier) VALUES ('MAIZE', 'KESTRAVON', "
         "'2026-04-03', '09:00:00', 1000, 'G20', 'po-20', 'Graincorp')"}));
    ShellOpenRecorder opened;
    RunByName("RawMaterialOrders", "RAWMTORD", {TDialogScript{{{"OrderNo", "PO-20"}}}});
    EXPECT_NE(csv_.find("\"1,000.00\",\" \",\"1,000.00\",\" \""), std::string::npos) << csv_;
    EXPECT_EQ(Status("PO-20"), "Completed");
    RunByName("TotalRMSOwing", "RMOWING", {TDialogScript{{{"OrderNo", "PO-20"}}}});
    EXPECT_NE(csv_.find("\"G20\""), std::string::npos) << csv_;
    EXPECT_NE(csv_.find("\"Total Owing\",\" \""), std::string::npos) << csv_;
    // The received report gives the receipt the unit of the order it names.
    RunByName("RawMaterialReceived", "RAWMTREC", {TDialogScript{{{"RawMaterial", "MAIZE"}}}});
    EXPECT_NE(csv_.find("\"1,000.00\",\"kg\",\"G20\",\"po-20\""), std::string::npos) << csv_;
}

// An order stored without a supplier is a purchase like any other: delivered in full, it is completed.
TEST_P(RawMatReportTest, AnOrderWithoutASupplierDeliveredInFullIsCompleted) {
    ASSERT_NO_FATAL_FAILURE(ExecAll(
        {"INSERT INTO Raw_Material_Order (Order_No, Order_Date, Raw_Material_Name, Units, Qty_Ordered, "
         "Status) VALUES ('PO-21', '2026-04-01', 'MAIZE', 'kg', 500, 'Active')",
         "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, Received_Time, "
         "Qty_Received, Receive_Number, Reference_Number) VALUES ('MAIZE', 'KESTRAVON', '2026-04-03', "
         "'09:00:00', 500, 'G21', 'PO-21')"}));
    ShellOpenRecorder opened;
    RunByName("RawMaterialOrders", "RAWMTORD", {TDialogScript{{{"Active", "1"}}}});
    EXPECT_EQ(html_.find(">PO-21<"), std::string::npos);
    EXPECT_EQ(Status("PO-21"), "Completed");
    // Its receipt, without a supplier as well, is what the owing report sets against it: nothing is owed.
    RunByName("TotalRMSOwing", "RMOWING", {TDialogScript{{{"OrderNo", "PO-21"}}}});
    EXPECT_NE(csv_.find("\"500.00\",\"03/04/2026\",\"G21\""), std::string::npos) << csv_;
    EXPECT_NE(csv_.find("\"Total Owing\",\" \""), std::string::npos) << csv_;
}

// Goods in transit are typed in by hand, their order number and status in whatever letters: they are
// still that order's goods in transit, on the purchase orders report and the reorder report alike.
TEST_P(RawMatReportTest, GoodsInTransitTypedInOtherLettersAreStillInTransit) {
    ASSERT_NO_FATAL_FAILURE(ExecAll(
        {"INSERT INTO Raw_Material_Order (Order_No, Order_Date, Raw_Material_Name, Supplier_Name, Units, "
         "Qty_Ordered, Status) VALUES ('PO-22', '2026-04-01', 'MAIZE', 'GRAINCORP', 'kg', 700, 'Active')",
         "INSERT INTO Raw_Mat_In_Transit (Order_No, Raw_Material_Name, Qty_In_Transit, Status) VALUES "
         "('po-22', 'MAIZE', 700, 'in transit')"}));
    ShellOpenRecorder opened;
    // The 700 ordered is all in transit, none of it delivered yet.
    RunByName("RawMaterialOrders", "RAWMTORD", {TDialogScript{{{"OrderNo", "PO-22"}}}});
    EXPECT_NE(csv_.find("\"kg\",\"700.00\",\"700.00\",\" \",\"700.00\""), std::string::npos) << csv_;
    // MAIZE's 2,000 in transit against order 1002, and these 700.
    RunByName("RawMaterialReorder", "RAWREORD", {TDialogScript{{{"RawMaterial", "MAIZE"}}}});
    const size_t at = csv_.find("\"MAIZE\",\"All\",");
    ASSERT_NE(at, std::string::npos) << csv_;
    // Name, location, on hand, ordered, then the quantity in transit.
    std::string rest = csv_.substr(at, csv_.find('\r', at) - at);
    for (int cell = 0; cell < 4 && rest.find("\",\"") != std::string::npos; ++cell)
        rest = rest.substr(rest.find("\",\"") + 2);
    EXPECT_EQ(rest.substr(0, rest.find("\",\"") + 1), "\"2,700.00\"") << csv_;
}

TEST_P(RawMatReportTest, OwingReportRefusesBothMaterialAndOrderNumber) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    TDialogScript cancel;
    cancel.Press = "Cancel";
    RunByName("TotalRMSOwing", "RMOWING",
              {TDialogScript{{{"Material", "MAIZE"}, {"OrderNo", "1001"}}}, cancel});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Only select one of Raw Material or Order No, not both.");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Specify Report Type");
    EXPECT_EQ(shown_[0].Runs, 2);
    EXPECT_EQ(html_, "");
    RunByName("TotalRMSOwing", "RMOWING", {TDialogScript{{{"OrderNo", "1004"}}}});
    EXPECT_NE(html_.find("<b>Order No:</b><br>1004"), std::string::npos);
    // 400 ordered, 500 received under the order's own supplier name.
    EXPECT_NE(html_.find("(100.00)"), std::string::npos);
    EXPECT_EQ(opened.Opened().size(), 1u);
}

TEST(RawMatTraceability, TheProductionYearIsAWholeNumberOrNothing) {
    struct {
        const char* text;
        bool accepted;
        long year;
    } cases[] = {{"2025", true, 2025}, {"2026 ", true, 2026}, {"2026 or 1=1", false, 0}, {"20x6", false, 0},
                 {"", false, 0},       {"-5", false, 0},      {"99999", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        long year = 0;
        EXPECT_EQ(report::ParseProductionYear(c.text, year), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(year, c.year);
        }
    }
}

TEST_P(RawMatReportTest, TraceabilityByYearListsThatYearsRunsWithTheirDockets) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("RMAgainstProd", "rmprod", {TDialogScript{{{"ProdYear", "2025"}}}});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    // 2025 holds run R0001 alone, made for a customer order: its dockets, in delivery order, not the
    // other customer's.
    EXPECT_NE(html_.find("R0001"), std::string::npos);
    EXPECT_EQ(html_.find("R0002"), std::string::npos);
    EXPECT_LT(html_.find("D5000"), html_.find("D5001"));
    EXPECT_EQ(html_.find("D5002"), std::string::npos);
    // The specifications are those of the last material listed.
    EXPECT_NE(html_.find("Even yellow"), std::string::npos);
    EXPECT_EQ(html_.find("Fresh, no ammonia"), std::string::npos);
}

// A batch's code is typed by hand at the weighbridge and written in capitals by a container count: a
// batch chosen in the traceability or received report is found in whatever letters a row carries it.
TEST_P(RawMatReportTest, ABatchChosenIsFoundInWhateverLettersItsRowsCarryIt) {
    ASSERT_NO_FATAL_FAILURE(ExecAll(
        {"INSERT INTO Raw_Material_Expenses (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
         "Product_Size, Package_Size, Created_Date, Created_Time, Raw_Material_Name, Internal_Batch_Code, "
         "Supplier_Batch_Code, Qty_Units, Qty_Used) VALUES ('2026-03-09', 'R0004', 12, 'LAYER', 'MASH', "
         "'N/A', 25, '2026-03-08', '08:00:00', 'MAIZE', 'ib1001', 'SB1111', 'kg', 250)",
         "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, Received_Time, "
         "Qty_Received, Receive_Number, Reference_Number, Supplier, Internal_Batch_Code) VALUES ('MAIZE', "
         "'KESTRAVON', '2026-02-11', '09:00:00', 40, 'G31', '1001', 'GRAINCORP', 'ib1001')"}));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("RMAgainstProd", "rmprod", {TDialogScript{{{"InternalBatchCode", "IB1001"}}}});
    EXPECT_NE(csv_.find("\"R0001\""), std::string::npos) << csv_;
    EXPECT_NE(csv_.find("\"R0004\""), std::string::npos) << csv_;
    EXPECT_NE(csv_.find("\"Grand Total\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"6,250.000\""),
              std::string::npos)
        << csv_;
    RunByName("RawMaterialReceived", "RAWMTREC", {TDialogScript{{{"InternalBatchCode", "IB1001"}}}});
    EXPECT_NE(csv_.find("\"8,000.00\""), std::string::npos) << csv_;
    EXPECT_NE(csv_.find("\"G31\""), std::string::npos) << csv_;
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

TEST_P(RawMatReportTest, PurchaseOrderFormNeedsItsOwnRecordWithNumberAndDate) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    struct {
        const char* table;
        std::vector<std::string> values;
        const char* message; // "" for none
    } cases[] = {
        {"Supplier", {"Order_No=1001", "Order_Date=2026-02-01"}, ""},
        {"Raw_Material_Order", {"Order_Date=2026-02-01"}, "Purchase Order No not filled in."},
        {"Raw_Material_Order", {"Order_No=1001"}, "Order Date is not filled in."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        WriteFieldValues(c.table, c.values);
        size_t shownBefore = boxes.Shown().size();
        RunByName("PrintPurchaseOrderWizard", "PurOrder", {});
        EXPECT_EQ(boxes.Shown().size(), shownBefore + (*c.message ? 1 : 0));
        if (*c.message) {
            EXPECT_EQ(boxes.LastText(), c.message);
        }
        EXPECT_FALSE(FileExists(InFolder("PurOrder.htm")));
    }
    EXPECT_TRUE(opened.Opened().empty());
}

// Started from a menu (its window is the main window) or from another order's form, the wizard takes no
// record another form left in the field-values file: only the one its own caller wrote.
TEST_P(RawMatReportTest, PurchaseOrderFormPrintsOnlyItsCallersRecord) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    HWND form = CreateWindowExA(0, "STATIC", "order form", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
    HWND main = CreateWindowExA(0, "STATIC", "main window", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
    ASSERT_TRUE(form && main);
    auto written = [](HWND writer) {
        std::string text = "TABLE Raw_Material_Order\r\nOrder_No=1004\r\nOrder_Date=2026-01-20\r\n"
                           "Supplier_Name=STALE SUPPLIES\r\nENDREC\r\n";
        if (writer)
            text += "HWINDOW " + std::to_string(reinterpret_cast<intptr_t>(writer)) + "\r\n";
        return text;
    };
    const struct {
        const char* name;
        HWND writer; // the HWINDOW line's window; null: none
        HWND caller;
        bool printed;
    } cases[] = {
        {"a stale record, started from the menu", form, main, false},
        {"an old file without its window", nullptr, main, false},
        {"the caller's own record", form, form, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(InFolder("PurOrder.htm").c_str());
        WriteFileBytes(InFolder("~FLDVALS.TMP"), written(c.writer));
        size_t openedBefore = opened.Opened().size();
        report::RunReportRow(*report::FindReport(report::ReportTable(), "PrintPurchaseOrderWizard"),
                             c.caller);
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
        EXPECT_EQ(FileExists(InFolder("PurOrder.htm")), c.printed);
        EXPECT_EQ(opened.Opened().size(), openedBefore + (c.printed ? 1 : 0));
    }
    EXPECT_NE(ReadFileBytes(InFolder("PurOrder.htm")).find("STALE SUPPLIES"), std::string::npos);
    DestroyWindow(form);
    DestroyWindow(main);
}

TEST_P(RawMatReportTest, ReceivedReportListsADaysDeliveriesInTheOrderTheyCame) {
    ShellOpenRecorder opened;
    // Stored out of their order: PostgreSQL gives rows of one date in any order unless told otherwise, and
    // SQLite in the order they were written.
    const char* const rows[][2] = {{"15:30:00", "300"}, {"07:00:00", "100"}, {"11:00:00", "200"}};
    for (const auto& row : rows)
        ASSERT_TRUE(Exec(std::string("INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, "
                                     "Received_Date, Received_Time, Qty_Received, Supplier) VALUES ('MAIZE', "
                                     "'SILO 1', '2031-03-04', '") +
                         row[0] + "', " + row[1] + ", 'GRAINCORP')"))
            << direct_.LastError();
    RunByName("RawMaterialReceived", "RAWMTREC", {TDialogScript{}});
    size_t first = csv_.find("\"04/03/2031\",\"100.00\""), second = csv_.find("\"04/03/2031\",\"200.00\""),
           third = csv_.find("\"04/03/2031\",\"300.00\"");
    ASSERT_NE(third, std::string::npos) << csv_;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

TEST_P(RawMatReportTest, CancelWritesNothingAndOpensNoPage) {
    ShellOpenRecorder opened;
    TDialogScript cancel;
    cancel.Press = "Cancel";
    const char* const reports[][2] = {
        {"RawMaterialTotalStocks", "TOTSTOCK"},
        {"RawMaterialLocation", "RAWMATLC"},
        {"RawMaterialReceived", "RAWMTREC"},
        {"RawMaterialOrders", "RAWMTORD"},
        {"RawMaterialReorder", "RAWREORD"},
        {"TotalRMSOwing", "RMOWING"},
        {"Supplier_Raw_MaterialReport", "suprawprice"},
        {"RMAgainstProd", "rmprod"},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r[0]);
        RunByName(r[0], r[1], {cancel});
        EXPECT_EQ(html_, "");
        EXPECT_EQ(csv_, "");
    }
    EXPECT_TRUE(opened.Opened().empty());
    EXPECT_EQ(Status("1001"), "Active");
}

TEST_P(RawMatReportTest, FailedFigureQueryIsLoggedAndTheReportGoesOn) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ASSERT_TRUE(Exec("DROP TABLE Raw_Material_Invoice"));
    RunByName("RawMaterialLocation", "RAWMATLC", {TDialogScript{{{"RawMaterial", "MAIZE"}}}});
    // One failed statement per location row; every row is still written, the sales counted as 0.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "SQL Error");
    EXPECT_NE(ReadFileBytes(InFolder("ERRORLOG.log")).find("Raw_Material_Invoice"), std::string::npos);
    EXPECT_EQ(CountOf(html_, "<tr bgcolor='#EEEEEE'>"), 2);
    EXPECT_NE(html_.find("Total (MAIZE)"), std::string::npos);
    EXPECT_EQ(opened.Opened().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Db, RawMatReportTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
