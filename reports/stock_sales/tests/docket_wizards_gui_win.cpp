// The delivery dockets: their shared layout on its own, then the three wizards end to end on both
// databases, printing into a metafile in place of the default printer, checked by the lines drawn (some
// against reviewed golden line lists) and by the rows they change.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "metafile_printer.h"
#include "rptutil.h"
#include "stock_fixture.h"
#include "stock_sales/docketlayout.h"
#include "test_env.h"

using namespace report;

namespace {

// ---------------------------------------------------------------------------------------------------
// The layout over a line sink

struct TLineList : TDocketLineSink {
    // Holds what the layout drew in drawing order, with a page break kept as the line "<page>".
    // That lets a test find a line by its index and count the breaks with the same list.
    std::vector<std::string> Lines;
    void Line(const std::string& text) override { Lines.push_back(text); }
    void NewPage() override { Lines.push_back("<page>"); }
};

// The header most layout tests start from. The three pallet figures differ from one another, so a
// figure printed beside the wrong label would show. DeliveryLocation is left unset, which makes
// the address print.
TDocketHeader Header() {
    TDocketHeader h;
    h.CustomerNo = "C0001";
    h.CustomerName = "HORSE FARMS 1";
    h.Address = "1 Long Road";
    h.OrderNo = "O-7";
    h.PalletsOwing = 3;
    h.PalletsIn = 1;
    h.PalletsOut = 2;
    return h;
}

// Overlong fields are cut to the width before the pallet column. In the standard layout the label
// " Address  :  " takes 13 characters and 70 of the value follow, which puts "Pallets" at column
// 83; in the indented layout 19 and 46 put it at column 65.
TEST(DocketLayout, HeaderFieldsAreCutSoThePalletLabelsNeverMove) {
    // The header prints the current date and time, so the clock is fixed before any header is
    // drawn. The seconds are given here because the first line shows them.
    FixedClock clock(2026, 12, 14, 9, 30, 5);
    TDocketHeader h = Header();
    h.CustomerNo = "C00012345";
    h.Address = std::string(80, 'A');
    h.OrderNo = std::string(75, 'O');
    h.PalletsOwing = -5;
    TLineList standard, indented;
    DocketHeaderLines(standard, h, false);
    DocketHeaderLines(indented, h, true);
    ASSERT_EQ(standard.Lines.size(), 6u);
    EXPECT_EQ(standard.Lines[0], " Cust No  : C00012  Date : 14/12/2026 Time : 09:30:05");
    EXPECT_EQ(standard.Lines[1], " ");
    EXPECT_EQ(standard.Lines[2], " Customer :  HORSE FARMS 1");
    EXPECT_EQ(standard.Lines[3], " Address  :  " + std::string(70, 'A') + "Pallets In    :    1");
    EXPECT_EQ(standard.Lines[4], " Order No :  " + std::string(70, 'O') + "Pallets Out   :    2");
    // After the colon comes one blank and a figure right-aligned in four places, so -5 has two
    // more blanks before it. A longer figure such as 12345 widens the line instead of being cut.
    // The indented layout prints its figures without this padding.
    EXPECT_EQ(standard.Lines[5], std::string(83, ' ') + "Pallets Owing :   -5");
    for (int i : {3, 4, 5})
        EXPECT_EQ(standard.Lines[i].find("Pallets"), 83u) << i;
    EXPECT_EQ(indented.Lines[0], "       Cust No  : C00012  Date : 14/12/2026 Time : 09:30:05");
    EXPECT_EQ(indented.Lines[3], "       Address  :  " + std::string(46, 'A') + "Pallets In    : 1");
    EXPECT_EQ(indented.Lines[5], std::string(65, ' ') + "Pallets Owing : -5");
    for (int i : {3, 4, 5})
        EXPECT_EQ(indented.Lines[i].find("Pallets"), 65u) << i;
    // A large balance is printed whole in both layouts; a delivery location stands for the address.
    h.PalletsOwing = 12345;
    h.DeliveryLocation = "BACK GATE";
    TLineList big;
    DocketHeaderLines(big, h, false);
    EXPECT_EQ(big.Lines[5], std::string(83, ' ') + "Pallets Owing : 12345");
    EXPECT_EQ(big.Lines[3].substr(0, 22), " Address  :  BACK GATE");
}

// Begin leaves the counter at 15 and an item line adds one, so 29 items bring it to 44 without a
// break. The thirtieth item is still drawn on the first page, and the break comes right after it.
TEST(DocketLayout, ItemLinesBreakThePageAfterTheTwentyNinthOnPageOne) {
    FixedClock clock(2026, 12, 14, 9, 30);
    for (int items : {29, 30}) {
        TLineList sink;
        TDocketLayout layout(sink, DeliveryDocketStyle);
        layout.Begin(Header(), false);
        EXPECT_EQ(layout.Counter(), 15);
        // Counting from here leaves out the blank lines and the header that Begin has already
        // drawn, so the sizes below are those of the item lines and what they cause.
        size_t before = sink.Lines.size();
        for (int i = 0; i < items; ++i)
            layout.Item("item " + std::to_string(i + 1));
        if (items == 29) {
            EXPECT_EQ(layout.Counter(), 44);
            EXPECT_EQ(std::count(sink.Lines.begin(), sink.Lines.end(), "<page>"), 0);
        } else {
            EXPECT_EQ(layout.Counter(), 23);
            // The 30 items are followed by the page mark and the 22 lines that open the next page,
            // the last of them blank. The document is then ready for another item, with the
            // counter at 23.
            ASSERT_EQ(sink.Lines.size(), before + 30 + 1 + 22);
            EXPECT_EQ(sink.Lines[before + 29], "item 30");
            EXPECT_EQ(sink.Lines[before + 30], "<page>");
            EXPECT_EQ(sink.Lines.back(), " ");
        }
    }
}

// The two counters stand on either side of the limit. At 31 the block goes onto the page in hand;
// at 32 the same block starts a new page, with the header and an item heading drawn again above
// it.
TEST(DocketLayout, TheShippingBlockMovesToANewPageWhenFewerThanTenLinesAreLeft) {
    FixedClock clock(2026, 12, 14, 9, 30);
    const TShippingDetails ship{"SEALINK", "ARAFURA", "DARWIN", "2026-12-20", "CONT1", "SEAL9"};
    for (int counter : {31, 32}) {
        TLineList sink;
        TDocketLayout layout(sink, DeliveryDocketStyle);
        layout.Begin(Header(), false);
        // Begin has set the counter to 15, so starting the loop there makes the counter equal the
        // wanted value when it ends: 16 items for 31 and 17 for 32.
        for (int i = 15; i < counter; ++i)
            layout.Item("item");
        size_t before = sink.Lines.size();
        layout.Shipping(ship);
        std::vector<std::string> added(sink.Lines.begin() + static_cast<long>(before), sink.Lines.end());
        if (counter == 31) {
            // Above the padding mark already: the block follows at once.
            ASSERT_EQ(added.size(), 9u);
            EXPECT_EQ(layout.Counter(), 40);
        } else {
            // The added lines are the page mark, 16 lines above the header, the six header lines,
            // one line for the return notice, the item heading and the nine of the block. Index 17
            // is therefore the first header line and index 24 the heading.
            ASSERT_EQ(added.size(), 1u + 16 + 6 + 1 + 1 + 9);
            EXPECT_EQ(added[0], "<page>");
            EXPECT_EQ(added[17].substr(0, 12), " Cust No  : ");
            EXPECT_EQ(added[24],
                      "       Order Contents                                                Price");
            EXPECT_EQ(layout.Counter(), 41);
        }
        // The block is checked from its end, because the number of lines before it differs between
        // the two cases while its own last eight lines are the same.
        EXPECT_EQ(added[added.size() - 8], " SHIPPING DETAILS.....");
        EXPECT_EQ(added[added.size() - 7], " " + std::string(75, '-'));
        EXPECT_EQ(added[added.size() - 6], " SHIPPING CARRIER   : SEALINK");
        EXPECT_EQ(added.back(), " SEAL NO            : SEAL9");
    }
    // Below the mark the block is padded down to it.
    TLineList sink;
    // The order docket's style has its own padding mark and indent: the counter is brought up to
    // 42 before the nine lines of the block are drawn. The return line sits at index 14, after
    // eight blank lines and six header lines.
    TDocketLayout layout(sink, OrderDocketStyle);
    layout.Begin(Header(), true);
    EXPECT_EQ(sink.Lines[8 + 6], "                    RETURN FOR CREDIT");
    layout.Shipping(ship);
    EXPECT_EQ(layout.Counter(), 42 + 9);
    EXPECT_EQ(sink.Lines.back(), "       SEAL NO            : SEAL9");
}

// Finish first draws two blank lines and then decides. From 38 the counter reaches 40 and the
// three signature lines still go on the page; from 39 it reaches 41 and they are dropped, so the
// document ends with the two blanks and no new page is started.
TEST(DocketLayout, TheSignatureBlockIsLeftOutWhenItDoesNotFit) {
    FixedClock clock(2026, 12, 14, 9, 30);
    for (int counter : {38, 39}) {
        TLineList sink;
        TDocketLayout layout(sink, DeliveryDocketStyle);
        layout.Begin(Header(), false);
        for (int i = 15; i < counter; ++i)
            layout.Item("item");
        size_t before = sink.Lines.size();
        layout.Finish();
        std::vector<std::string> added(sink.Lines.begin() + static_cast<long>(before), sink.Lines.end());
        if (counter == 39) {
            EXPECT_EQ(added, (std::vector<std::string>{" ", " "}));
        } else {
            // 40 after the two blank lines: no blank before the block, which fills 41 to 43.
            ASSERT_EQ(added.size(), 5u);
            EXPECT_EQ(added[2], " Pallets in and out have been checked and are correct");
            EXPECT_EQ(added[4], " Received in Good Order " + std::string(32, '.'));
        }
    }
    TLineList sink;
    TDocketLayout layout(sink, OrderDocketStyle);
    layout.Begin(Header(), false);
    // The total is printed in whole dollars with the cents dropped, not rounded up: 60.75 gives
    // $60.
    layout.TotalPrice(60.75);
    layout.Finish();
    // 8 blank lines, the header, the return line, the heading and a blank line come first.
    EXPECT_EQ(sink.Lines[17], std::string(55, ' ') + "Total Price $60");
    EXPECT_EQ(sink.Lines.size(), 17u + 1 + 2 + (54 - 1 - 20) + 3);
    EXPECT_EQ(sink.Lines.back(), std::string(16, ' ') + "Received in Good Order " + std::string(32, '.'));
}

// The last two arguments are the quantities delivered and returned. A return is printed as a
// negative total, so 0 and 5 give -5.00. An empty run number still takes its full width, which
// keeps the units, pack and total under their headings.
TEST(DocketLayout, ItemLinesOfTheThreeWizards) {
    EXPECT_EQ(DeliveryItemLine("LAYER MASH", "MASH", "3MM", "R12", "6", "25", 6, 0),
              " LAYER MASH            MASH                       3MM     R12            6        25          "
              "  6.00");
    EXPECT_EQ(DeliveryItemLine("LAYER MASH", "MASH", "3MM", "", "2", "25", 0, 5),
              " LAYER MASH            MASH                       3MM                    2        25          "
              " -5.00");
    EXPECT_EQ(OrderItemLine("PIG GROWER", "6MM", " R1 R2", "5", "20", 100, 0),
              "       PIG GROWER                   6MM    R1 R2     5        20   100.00");
    EXPECT_EQ(RawItemLine("WHEAT", 0, 5), " WHEAT                               -5.00");
    EXPECT_EQ(RawItemLine("BARLEY", 12.5, 0), " BARLEY                              12.50");
}

// ---------------------------------------------------------------------------------------------------
// The wizards

std::string GoldenLinesPath(const std::string& name) {
    // The source directory is turned into a Windows path first, since the rest of the path is
    // appended with backslashes.
    return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\stock_sales\\tests\\golden\\" + name + ".lines";
}

// The whole text of the box shown when a docket did not print. The three wizards must show the
// same words, so their tests of a refused page compare with this one string.
const char* const NotPrinted =
    "The docket did not print (the printer refused a page, or the printing was cancelled), so none of its "
    "lines has been marked printed. Print it again when the printer is ready.";

// Common ground of the wizard tests. Prepare inserts the rows, a derived class writes the order's
// field values and runs its wizard by name, and Printed then turns the drawn metafile into the
// lines that HasLine, ItemLines and CheckGoldenLines look at. Those three see the last call of
// Printed, so it has to follow every run whose paper is checked.
class DocketTest : public StockFixtureTest {
protected:
    // A derived Prepare calls this one first and then adds its own order. C1 starts with 99
    // pallets owing, a figure none of the tests arrives at by counting, so it shows whether the
    // balance was rewritten. A0001 is the cash customer, whose 7 must survive a printed docket.
    void Prepare() override {
        StockFixtureTest::Prepare();
        ExecAll({
            "INSERT INTO Customer (Cust_no, Name, Address, Pallets_Owing) VALUES ('C1', 'O''BRIEN FARMS', "
            "'12 Creek Road, Tarrow', 99)",
            "INSERT INTO Customer (Cust_no, Name, Address, Pallets_Owing) VALUES ('A0001', 'CASH SALES', "
            "'Counter', 7)",
        });
    }
    // With nothing drawn the list is emptied, so lines of an earlier run are not taken for those
    // of this one.
    void Printed() { printed_ = printer_.Drawn ? PrintedLines(printer_.Drawn) : std::vector<std::string>{}; }
    // The table's rows can no longer be updated: a docket's number cannot be taken from it.
    void RefuseUpdatesOf(const std::string& table) {
        // SQLite can raise the error in the trigger itself. PostgreSQL needs a function for the
        // trigger to call, and that is created first. In both only updates are refused: the wizard
        // can still read the next number but cannot move it on.
        if (GetParam() == TestDbKind::Sqlite) {
            ASSERT_TRUE(Exec("CREATE TRIGGER keep_counter BEFORE UPDATE ON " + table +
                             " BEGIN SELECT RAISE(ABORT, 'kept'); END"));
            return;
        }
        ASSERT_TRUE(Exec("CREATE FUNCTION refuse_row() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'kept'; "
                         "END $$ LANGUAGE plpgsql"));
        ASSERT_TRUE(Exec("CREATE TRIGGER keep_counter BEFORE UPDATE ON " + table +
                         " FOR EACH ROW EXECUTE FUNCTION refuse_row()"));
    }
    // The docket's number is taken before it is shown, and the number shown is the one stamped: when it
    // cannot be taken nothing is printed or stamped, for the counter would hand it out again.
    void ExpectNothingPrintedWithoutANumber(const char* lines) {
        EXPECT_EQ(printer_.Documents, 0);
        EXPECT_EQ(boxes_.LastText(), "The next Docket No could not be taken, so nothing has been printed.");
        // Expects exactly one waiting line, so it suits tests that inserted a single line. The raw
        // material test has two waiting lines and makes its own checks.
        EXPECT_EQ(One(std::string("SELECT count(*) FROM ") + lines + " WHERE Status='Active'"), "1");
    }
    // The printed lines against reports/stock_sales/tests/golden/<name>.lines.
    void CheckGoldenLines(const std::string& name) {
        std::string text;
        for (const std::string& line : printed_)
            text += line + "\n";
        std::string path = GoldenLinesPath(name);
        // With KORVEL_UPDATE_GOLDEN set, the SQLite run writes its lines to the file and then
        // compares against what it has just written. The run on the other database never writes,
        // so one file has to fit both.
        if (!EnvValue("KORVEL_UPDATE_GOLDEN").empty() && GetParam() == TestDbKind::Sqlite)
            WriteFileBytes(path, text);
        EXPECT_EQ(text, ReadFileBytes(path));
    }
    // Compares the beginning of a line only; whatever the line holds after the prefix is not
    // looked at. The blanks in front count, so a prefix of 83 blanks and a label also checks the
    // label's column.
    bool HasLine(const std::string& prefix) {
        return std::any_of(printed_.begin(), printed_.end(), [&prefix](const std::string& line) {
            return line.compare(0, prefix.size(), prefix) == 0;
        });
    }
    // The item lines: those after the item heading that are not blank.
    std::vector<std::string> ItemLines(const char* heading) {
        std::vector<std::string> items;
        // The heading must equal a printed line entirely, trailing blanks included; otherwise the
        // list comes back empty. The search starts two lines on, past the heading and the blank
        // line under it, and ends at the next blank line. A total price printed straight after the
        // items is therefore returned as the last entry.
        auto at = std::find(printed_.begin(), printed_.end(), heading);
        for (auto it = at == printed_.end() ? at : at + 2; it != printed_.end() && *it != " "; ++it)
            items.push_back(*it);
        return items;
    }
    // Every docket carries the date and time, so the golden files and the expected headers hold
    // only while the clock stands at this moment.
    FixedClock clock_{2026, 12, 14, 9, 30};
    // Stands in for the default printer. Documents tells whether anything was started, Drawn holds
    // the metafile of the docket, and setting RefusePage to 1 makes the printer refuse a page,
    // which tests a docket that fails on its way to paper.
    TMetafilePrinter printer_;
    std::vector<std::string> printed_;
};

// ------------------------------------------------------------ the delivery docket printing wizard

class DeliveryDocketTest : public DocketTest {
protected:
    // The order has no items yet; a test adds them with Item, Line and Allocation. The docket
    // counter stands at 5000, so the first docket printed is 5000 and leaves 5001. The adjustment
    // of 1 must turn up in the balances these tests expect for C1.
    void Prepare() override {
        DocketTest::Prepare();
        ExecAll({"INSERT INTO Master_Orders (Cust_No, Order_No, Order_Date, Status) VALUES ('C1', 'O-1', "
                 "'2026-12-01', "
                 "'Active')",
                 "INSERT INTO Docket_No VALUES ('DOCKET', 5000)",
                 "INSERT INTO Pallets_Adjustment (Cust_No, Adjust_Qty) VALUES ('C1', 1)"});
    }
    // Item, Line and Allocation write the same recipe, package, type and size. What ties a docket
    // line to its order item and allocations in a test is thus the sequence number and the family,
    // and a test giving an item another family passes it to all three.
    void Item(int seq, double ordered, const char* family = "LAYER MASH") {
        ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Master_Order_Items (Cust_No, Order_No, Order_Date, "
                                       "Seq_Number, Package_Size, Recipe_No, "
                                       "Family_Name, Family_Type, Product_Size, Qty_Ordered, Status) VALUES "
                                       "('C1', 'O-1', '2026-12-01', " +
                                       std::to_string(seq) + ", 25, 12, '" + family + "', 'MASH', '3MM', " +
                                       std::to_string(ordered) + ", 'Active')"));
    }
    // Lines of one order item share seq and differ in invSeq. "Active" means waiting for a docket,
    // "Printed" already on an earlier one, and the invoice number is left null in either case so
    // that a stamp shows. The pallets default to 1 in and 3 out and enter the customer's balance,
    // so a test that expects a balance counts them.
    void Line(int seq, int invSeq, double delivered, double returned, const char* status = "Active",
              int in = 1, int out = 3, const char* family = "LAYER MASH") {
        ASSERT_NO_FATAL_FAILURE(Insert(
            "INSERT INTO Delivery_Docket (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, "
            "Recipe_No, "
            "Family_Name, Family_Type, Product_Size, Package_Size, Pallets_In, Pallets_Out, Qty_Delivered, "
            "Qty_Returned) VALUES ('C1', 'O-1', '2026-12-01', " +
            std::to_string(seq) + ", " + std::to_string(invSeq) + ", '" + status + "', 12, '" + family +
            "', 'MASH', '3MM', 25, " + std::to_string(in) + ", " + std::to_string(out) + ", " +
            std::to_string(delivered) + ", " + std::to_string(returned) + ")"));
    }
    // All allocations have the same date, which leaves the time to decide the order in which
    // deliveries use them up. The times are written with leading zeros so that they sort as text
    // too.
    void Allocation(int seq, const char* run, double qty, const char* time,
                    const char* family = "LAYER MASH") {
        ASSERT_NO_FATAL_FAILURE(Insert("INSERT INTO Master_Order_Qty_Allocated (Cust_no, Order_No, "
                                       "Order_Date, Seq_Number, Recipe_No, Family_Name, "
                                       "Family_Type, Product_Size, Package_Size, Prod_Run_No, "
                                       "Date_Allocated, Time_Allocated, Qty_to_Allocate) "
                                       "VALUES ('C1', 'O-1', '2026-12-01', " +
                                       std::to_string(seq) + ", 12, '" + family + "', 'MASH', '3MM', 25, '" +
                                       run + "', '2026-12-02', '" + time + "', " + std::to_string(qty) +
                                       ")"));
    }
    // The wizard learns its order from the field values of the Master_Orders form, so these are
    // written before each run. Without arguments the one dialog is answered with Print; Printed
    // then picks up the paper, or an empty list if none was drawn.
    void RunWizard(std::vector<TDialogScript> answers = {TDialogScript{{}, "Print"}},
                   const char* customer = "C1") {
        WriteFieldValues("Master_Orders", {std::string("Cust_No=") + customer, "Order_No=O-1",
                                           "Order_Date=2026-12-01", "Status=Active"});
        RunByName("DeliveryDocket", "deldoc", std::move(answers));
        Printed();
    }
    // ItemLines looks for this as a whole line, so it has to match the printed heading to the last
    // blank.
    static constexpr const char* Heading =
        " Product               Type         Additive      Size     Run No        Units    Pack   Total ";
};

TEST_P(DeliveryDocketTest, AllocationsArePrintedUntilTheDeliveryIsCoveredAndTheLinesStamped) {
    // Item 1: delivered 10 against allocations of 6 and 6; item 2: 6 covered by an earlier docket, then 4.
    Item(1, 10);
    Line(1, 1, 10, 0);
    Allocation(1, "R1", 6, "08:00:00");
    Allocation(1, "R2", 6, "09:00:00");
    Allocation(1, "R3", 6, "10:00:00");
    Item(2, 10, "PIG GROWER");
    Line(2, 1, 6, 0, "Printed", 0, 0, "PIG GROWER");
    Line(2, 2, 4, 0, "Active", 2, 1, "PIG GROWER");
    Allocation(2, "R4", 6, "08:00:00", "PIG GROWER");
    Allocation(2, "R5", 4, "09:00:00", "PIG GROWER");
    RunWizard({TDialogScript{{}, "Print", "dialog-DeliveryDocket-confirm.png"}});
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    // Item 1's 10 use up R1's 6 and reach into R2, which is printed with its whole 6; R3 is not
    // reached. For item 2 the earlier docket's 6 cover R4, so the 4 waiting are printed from R5
    // alone.
    EXPECT_EQ(ItemLines(Heading), (std::vector<std::string>{
                                      DeliveryItemLine("LAYER MASH", "MASH", "3MM", "R1", "6", "25", 6, 0),
                                      DeliveryItemLine("LAYER MASH", "MASH", "3MM", "R2", "6", "25", 6, 0),
                                      DeliveryItemLine("PIG GROWER", "MASH", "3MM", "R5", "4", "25", 4, 0),
                                  }));
    CheckGoldenLines("deldoc_allocations");
    // Just the lines that were waiting get the number 5000. The line printed before keeps its null
    // invoice number, so a run does not stamp an earlier docket again.
    EXPECT_EQ(Lines("SELECT Seq_Number, Inv_Seq, Status, Invoice_No FROM Delivery_Docket ORDER BY "
                    "Seq_Number, Inv_Seq"),
              (std::vector<std::string>{"1|1|Printed|5000", "2|1|Printed|<NULL>", "2|2|Printed|5000"}));
    // Both items are delivered in full, and so is the order.
    EXPECT_EQ(Lines("SELECT Status FROM Master_Order_Items ORDER BY Seq_Number"),
              (std::vector<std::string>{"Completed", "Completed"}));
    EXPECT_EQ(One("SELECT Status FROM Master_Orders"), "Completed");
    EXPECT_EQ(One("SELECT Next_Docket_No FROM Docket_No"), "5001");
    // The balance the docket printed, from every docket of the customer: 4 out, 3 in, and 1 by adjustment.
    EXPECT_EQ(One("SELECT Pallets_Owing FROM Customer WHERE Cust_no='C1'"), "2");
    EXPECT_TRUE(HasLine(std::string(83, ' ') + "Pallets Owing :    2"));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Caption, "Print these Order Items");
    EXPECT_EQ(FieldTexts(shown_[0])[0], "Docket Number: 5000");
    // The confirmed docket rendered as it prints.
    ASSERT_NE(printer_.Drawn, nullptr);
    EXPECT_TRUE(SaveMetafilePng(
        printer_.Drawn,
        ScreenshotPath(std::string("docket-DeliveryDocket-") + TestDbKindName(GetParam()) + ".png"), 850,
        1100));
}

// Two lines of one docket for the same order item: the first is set against the allocations before the
// second, which takes them from where the first left off; what other dockets delivered still covers the
// first allocations.  (An allocation a line reaches is printed whole, cut to the line's quantity, and a
// line that fills its allocations exactly goes on to the next one, as for a single line.)
TEST_P(DeliveryDocketTest, LinesOfOneItemOnOneDocketTakeTheAllocationsInTurn) {
    // An allocation as a case lists it. The position in the list gives its time of day below, so
    // the list order is the order in which the wizard takes the runs.
    struct TAllocated {
        const char* Run;
        double Quantity;
    };
    // One item line expected on the paper. Its quantity is the smaller of the allocation's whole
    // quantity and the docket line's, so the same run can appear twice with different figures.
    struct TPrintedLine {
        const char* Run;
        double Quantity;
    };
    const struct {
        const char* Name;
        std::vector<TAllocated> Allocations;
        double Earlier; // delivered by a docket printed before, 0: none
        std::vector<double> Lines;
        std::vector<TPrintedLine> Printed;
    } cases[] = {
        // Each line used to count the other as delivered before it: the first printed nothing.
        {"one allocation", {{"R1", 5}}, 0, {2, 5}, {{"R1", 2}, {"R1", 5}}},
        // The first line began at the second run as if the second line had taken the first.
        {"two runs", {{"R1", 4}, {"R2", 6}}, 0, {3, 6}, {{"R1", 3}, {"R1", 4}, {"R2", 6}}},
        {"after an earlier docket",
         {{"R1", 3}, {"R2", 2}, {"R3", 6}},
         3,
         {1, 4},
         {{"R2", 1}, {"R2", 2}, {"R3", 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A run leaves its docket lines printed, so each case starts with these tables emptied.
        // The order row and the docket counter stay and go on from case to case.
        ExecAll({"DELETE FROM Delivery_Docket", "DELETE FROM Master_Order_Qty_Allocated",
                 "DELETE FROM Master_Order_Items"});
        // With 100 ordered no case delivers the item in full, the largest total being 9, so
        // neither the item nor the order becomes completed and the order stays open for the next
        // case.
        Item(1, 100);
        const char* times[] = {"08:00:00", "09:00:00", "10:00:00"};
        for (size_t a = 0; a < c.Allocations.size(); ++a)
            Allocation(1, c.Allocations[a].Run, c.Allocations[a].Quantity, times[a]);
        int invSeq = 0;
        // The earlier docket's line takes the first Inv_Seq and the waiting ones follow it, so all
        // lines of the item have different keys and the waiting ones stand in list order.
        if (c.Earlier > 0)
            Line(1, ++invSeq, c.Earlier, 0, "Printed");
        for (double delivered : c.Lines)
            Line(1, ++invSeq, delivered, 0);
        RunWizard();
        std::vector<std::string> expected;
        for (const TPrintedLine& line : c.Printed)
            expected.push_back(DeliveryItemLine("LAYER MASH", "MASH", "3MM", line.Run,
                                                FormatNumber(line.Quantity, ""), "25", line.Quantity, 0));
        // In the last case the earlier 3 use up R1. The line of 1 takes part of R2 and prints 1;
        // the line of 4 begins at R2 again, prints its whole 2, and goes on to R3, where the 6 are
        // cut to the line's 4.
        EXPECT_EQ(ItemLines(Heading), expected) << ::testing::PrintToString(printed_);
        EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    }
}

TEST_P(DeliveryDocketTest, LinesWithoutAllocationsReturnsAndSmallQuantitiesAreOnThePaper) {
    Item(1, 20);
    // A quantity far below one pack: the units column shows what a zero shows, but the total still
    // prints 0.40, so the line is not lost from the paper.
    Line(1, 1, 0.4, 0);
    Allocation(1, "R1", 0.4, "08:00:00");
    Item(2, 20, "PIG GROWER");
    Line(2, 1, 12, 0, "Active", 1, 3, "PIG GROWER"); // no allocation at all: printed with no run number
    Line(2, 2, 0, 5, "Active", 1, 3, "PIG GROWER");  // a return
    RunWizard();
    std::vector<std::string> items = ItemLines(Heading);
    // Taken from FormatNumber instead of being written out, so the expected units follow whatever
    // text that function gives for zero.
    const std::string zero = report::FormatNumber(0, "");
    EXPECT_EQ(items, (std::vector<std::string>{
                         DeliveryItemLine("LAYER MASH", "MASH", "3MM", "R1", zero, "25", 0.4, 0),
                         DeliveryItemLine("PIG GROWER", "MASH", "3MM", "", zero, "25", 12, 0),
                         DeliveryItemLine("PIG GROWER", "MASH", "3MM", "", zero, "25", 0, 5),
                     }))
        << ::testing::PrintToString(printed_);
    EXPECT_TRUE(HasLine("                    RETURN FOR CREDIT"));
    // All three lines are stamped, including the one without an allocation and the return. A line
    // left unstamped would be waiting again at the next docket.
    EXPECT_EQ(One("SELECT count(*) FROM Delivery_Docket WHERE Status='Printed' AND Invoice_No='5000'"), "3");
    // Against 20 ordered, 0.4 and 12 delivered are too little, so both items stay open and keep
    // the order open with them.
    EXPECT_EQ(Lines("SELECT Status FROM Master_Order_Items ORDER BY Seq_Number"),
              (std::vector<std::string>{"Active", "Active"}));
    EXPECT_EQ(One("SELECT Status FROM Master_Orders"), "Active");
}

TEST_P(DeliveryDocketTest, AnEmptyDocketTableAsksTheNumberAndTakesOnlyAWholeNumberAboveZero) {
    ASSERT_NO_FATAL_FAILURE(Insert("DELETE FROM Docket_No"));
    Item(1, 10);
    Line(1, 1, 10, 0);
    Allocation(1, "R1", 10, "08:00:00");
    // The first three scripts answer the same number dialog: -5 and 12x each bring the box and the
    // dialog again, and 1200 is taken. The fourth answers the print dialog. That makes two boxes
    // and two dialogs, the first of them run three times.
    RunWizard({TDialogScript{{{"NextDocNo", "-5"}}, "OK"}, TDialogScript{{{"NextDocNo", "12x"}}, "OK"},
               TDialogScript{{{"NextDocNo", "1200"}}, "OK"}, TDialogScript{{}, "Print"}});
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.Shown()[0].Text, "Please enter a number.");
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].Caption, "Delivery Docket Printing");
    EXPECT_EQ(shown_[0].Status, "Version No : 3.10 20/11/2006");
    EXPECT_EQ(shown_[0].Runs, 3);
    EXPECT_EQ(One("SELECT Invoice_No FROM Delivery_Docket"), "1200");
    // The missing counter row is created by the run and already holds the number after the one
    // used, 1201, so the next docket does not ask again.
    EXPECT_EQ(Lines("SELECT Table_Name, Next_Docket_No FROM Docket_No"),
              std::vector<std::string>{"DOCKET|1201"});
}

TEST_P(DeliveryDocketTest, TheCashCustomerKeepsItsBalance) {
    ExecAll({"UPDATE Master_Orders SET Cust_No='A0001'",
             "INSERT INTO Master_Order_Items (Cust_No, Order_No, Order_Date, "
             "Seq_Number, Package_Size, Recipe_No, Family_Name, Family_Type, Product_Size, Qty_Ordered, "
             "Status) VALUES "
             "('A0001', 'O-1', '2026-12-01', 1, 25, 12, 'LAYER MASH', 'MASH', '3MM', 10, 'Active')",
             "INSERT INTO Delivery_Docket (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, "
             "Recipe_No, "
             "Family_Name, Family_Type, Product_Size, Package_Size, Pallets_In, Pallets_Out, Qty_Delivered, "
             "Qty_Returned) "
             "VALUES ('A0001', 'O-1', '2026-12-01', 1, 1, 'Active', 12, 'LAYER MASH', 'MASH', '3MM', 25, 0, "
             "2, 10, 0)"});
    RunWizard({TDialogScript{{}, "Print"}}, "A0001");
    // The docket takes 2 pallets out and none in, so a balance counted from the dockets would be
    // 2. The stored 7 shows that the cash customer's row is not rewritten.
    EXPECT_EQ(One("SELECT Pallets_Owing FROM Customer WHERE Cust_no='A0001'"), "7");
    EXPECT_EQ(One("SELECT Invoice_No FROM Delivery_Docket"), "5000");
}

// Years of dockets take a busy customer's pallets out and in past what a 16-bit figure holds, though the
// balance between them is small: the docket prints and stores that balance, not the wrapped sums'.
TEST_P(DeliveryDocketTest, ABusyCustomersBalanceIsCountedPastWhatALineHolds) {
    // Each row's figures fit in 16 bits, but the pallets out add up to more than 32,767. Both rows
    // are printed dockets of another order, so they count in the balance without being printed
    // again.
    ExecAll({"INSERT INTO Delivery_Docket (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, "
             "Pallets_Out, Pallets_In) VALUES ('C1', 'OLD-1', '2025-01-01', 1, 1, 'Printed', 20000, 16250)",
             "INSERT INTO Delivery_Docket (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, "
             "Pallets_Out, Pallets_In) VALUES ('C1', 'OLD-1', '2025-01-01', 1, 2, 'Printed', 13000, 16250)"});
    Item(1, 10);
    Line(1, 1, 10, 0);
    Allocation(1, "R1", 10, "08:00:00");
    RunWizard();
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    // 33,003 out, 32,501 in and 1 by adjustment.
    EXPECT_TRUE(HasLine(std::string(83, ' ') + "Pallets Owing :  503")) << ::testing::PrintToString(printed_);
    EXPECT_EQ(One("SELECT Pallets_Owing FROM Customer WHERE Cust_no='C1'"), "503");
}

TEST_P(DeliveryDocketTest, ClosingTheProgressWindowFinishesTheDocketWithTheLinesPrintedSoFar) {
    Item(1, 10);
    Line(1, 1, 10, 0);
    Allocation(1, "R1", 10, "08:00:00");
    Item(2, 10, "PIG GROWER");
    Line(2, 1, 10, 0, "Active", 0, 1, "PIG GROWER");
    Allocation(2, "R2", 10, "08:00:00", "PIG GROWER");
    {
        // The closer lives only for this block, so the window is closed during the run and later
        // steps are not affected.
        ProgressWindowCloser closer;
        RunWizard();
    }
    EXPECT_EQ(ItemLines(Heading).size(), 1u);
    EXPECT_TRUE(HasLine(" Received in Good Order "));
    // The stamp goes by what reached the paper: item 1 is on docket 5000, while item 2 keeps its
    // status and null number and waits for the next docket. The counter still advances, since 5000
    // has been used.
    EXPECT_EQ(Lines("SELECT Seq_Number, Status, Invoice_No FROM Delivery_Docket ORDER BY Seq_Number"),
              (std::vector<std::string>{"1|Printed|5000", "2|Active|<NULL>"}));
    EXPECT_EQ(One("SELECT Next_Docket_No FROM Docket_No"), "5001");
}

TEST_P(DeliveryDocketTest, AFailedWriteIsReportedAndTheNumberStillAdvances) {
    Item(1, 10);
    Line(1, 1, 10, 0);
    Allocation(1, "R1", 10, "08:00:00");
    // The table is made again with Cust_No alone, so the order's status has nowhere to be written.
    // The docket itself can still print, as the order's key comes from the written field values.
    ASSERT_NO_FATAL_FAILURE(Insert("DROP TABLE Master_Orders"));
    ASSERT_NO_FATAL_FAILURE(Insert("CREATE TABLE Master_Orders (Cust_No varchar(60))"));
    RunWizard();
    ASSERT_GE(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.Shown()[0].Caption, "SQL Error");
    EXPECT_NE(boxes_.LastText().find("The docket was printed, but some of its updates failed"),
              std::string::npos);
    // By the time an update fails the paper already carries 5000. The line is therefore stamped
    // and the counter moved on in spite of the failure, or the same number could go onto another
    // docket.
    EXPECT_EQ(One("SELECT Invoice_No FROM Delivery_Docket"), "5000");
    EXPECT_EQ(One("SELECT Next_Docket_No FROM Docket_No"), "5001");
}

// With the ordered quantities unreadable every figure of this order reads 0 against a delivered 0 (item
// 1's delivery came back whole on this docket, item 2 is not delivered yet): the failure is shown, the
// docket is printed and numbered, and no item nor the order is taken for completed.
TEST_P(DeliveryDocketTest, AnItemWhoseQuantitiesCannotBeReadKeepsItsStatus) {
    Item(1, 10);
    Line(1, 1, 10, 0, "Printed");
    Line(1, 2, 0, 10);
    Item(2, 10, "PIG GROWER");
    // The other columns stay, so the items can still be listed and only reading their ordered
    // quantities fails. Item 1's 10 delivered and 10 returned leave 0, which would equal an
    // ordered quantity wrongly read as 0.
    ASSERT_NO_FATAL_FAILURE(Insert("ALTER TABLE Master_Order_Items DROP COLUMN Qty_Ordered"));
    RunWizard();
    ASSERT_FALSE(boxes_.Shown().empty());
    EXPECT_EQ(boxes_.Shown()[0].Caption, "SQL Error");
    EXPECT_EQ(Lines("SELECT Seq_Number, Status FROM Master_Order_Items ORDER BY Seq_Number"),
              (std::vector<std::string>{"1|Active", "2|Active"}));
    EXPECT_EQ(One("SELECT Status FROM Master_Orders"), "Active");
    EXPECT_EQ(One("SELECT Invoice_No FROM Delivery_Docket WHERE Inv_Seq=2"), "5000");
    EXPECT_EQ(One("SELECT Next_Docket_No FROM Docket_No"), "5001");
}

TEST_P(DeliveryDocketTest, TheRunEndsEarlyWithItsBoxes) {
    // The stages are tried in the order the wizard reaches them: values written for another table,
    // an order without its customer, an order with no waiting line, and last a cancelled print
    // dialog.
    WriteFieldValues("Master_Products", {"Cust_No=C1"});
    RunByName("DeliveryDocket", "deldoc", {});
    EXPECT_EQ(boxes_.LastText(), "Could not read values from dialog");
    WriteFieldValues("Master_Orders", {"Order_No=O-1"});
    RunByName("DeliveryDocket", "deldoc", {});
    EXPECT_EQ(boxes_.LastText(), "Customer must be entered in Edit Screen.");
    RunWizard();
    EXPECT_EQ(boxes_.LastText(), "No Delivery Dockets ready to print for this customer.");
    Item(1, 10);
    Line(1, 1, 10, 0);
    // A cancelled run starts no document, leaves the line waiting and leaves the counter at 5000,
    // so the next docket shows the same number.
    RunWizard({TDialogScript{{}, "Cancel"}});
    EXPECT_EQ(printer_.Documents, 0);
    EXPECT_EQ(One("SELECT Status FROM Delivery_Docket"), "Active");
    EXPECT_EQ(One("SELECT Next_Docket_No FROM Docket_No"), "5000");
}

TEST_P(DeliveryDocketTest, TheNumberIsTakenBeforeItIsShownAndGivenBackWhenNothingIsPrinted) {
    Item(1, 10);
    Line(1, 1, 10, 0);
    Allocation(1, "R1", 10, "08:00:00");
    RunWizard({TDialogScript{{}, "Cancel"}});
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(FieldTexts(shown_[0])[0], "Docket Number: 5000");
    EXPECT_EQ(One("SELECT Next_Docket_No FROM Docket_No"), "5000");
    // From here the counter can be read but not moved on. The second run must stop before
    // printing, and since the cancelled run printed nothing either, the document count is 0 for
    // both together.
    ASSERT_NO_FATAL_FAILURE(RefuseUpdatesOf("Docket_No"));
    RunWizard();
    ExpectNothingPrintedWithoutANumber("Delivery_Docket");
    EXPECT_EQ(One("SELECT Next_Docket_No FROM Docket_No"), "5000");
}

// A docket the printer did not take changes nothing: its lines wait, the item and the customer are as
// they were, and its number is given back.  Printed the next time, it is stamped with that number.
TEST_P(DeliveryDocketTest, ADocketThatDidNotPrintStampsNothing) {
    Item(1, 10);
    Line(1, 1, 10, 0);
    Allocation(1, "R1", 10, "08:00:00");
    // The wizard gets past its dialog and takes its number before the page is refused, so this
    // covers undoing the number after printing has begun, not just after Cancel. Setting
    // RefusePage back to 0 lets the second run print.
    printer_.RefusePage = 1;
    RunWizard();
    EXPECT_EQ(boxes_.LastText(), NotPrinted);
    EXPECT_EQ(Lines("SELECT Status, Invoice_No FROM Delivery_Docket"),
              std::vector<std::string>{"Active|<NULL>"});
    EXPECT_EQ(One("SELECT Status FROM Master_Order_Items"), "Active");
    EXPECT_EQ(One("SELECT Status FROM Master_Orders"), "Active");
    EXPECT_EQ(One("SELECT Pallets_Owing FROM Customer WHERE Cust_no='C1'"), "99");
    EXPECT_EQ(One("SELECT Next_Docket_No FROM Docket_No"), "5000");
    printer_.RefusePage = 0;
    RunWizard();
    EXPECT_EQ(Lines("SELECT Status, Invoice_No FROM Delivery_Docket"),
              std::vector<std::string>{"Printed|5000"});
    EXPECT_EQ(One("SELECT Next_Docket_No FROM Docket_No"), "5001");
}

// Runs each test of the class once per database that KorvelDatabases lists, with the database's
// name in the test's name. GetParam tells a test which one it is on.
INSTANTIATE_TEST_SUITE_P(Db, DeliveryDocketTest, KorvelDatabases(), KorvelDatabaseName);

// ------------------------------------------------------------ the wizard on the older order tables

class OrderDocketTest : public DocketTest {
protected:
    // The order belongs to the cash customer, the one whose lines are priced, and its item has all
    // 600 delivered. The three prices differ, so a total shows which was used. Two stock items for
    // the same product give two runs to list on one line, and this wizard's counter is the
    // DOCKET_NO row of SEQNUM, starting at 40000.
    void Prepare() override {
        DocketTest::Prepare();
        ExecAll({"INSERT INTO orders (Order_No, Cust_no, Order_Date, Status) VALUES ('O-2', 'A0001', "
                 "'2026-12-01', "
                 "'Active')",
                 "INSERT INTO Order_Item (Cust_No, Order_No, Order_Date, Seq_Number, Total_Delivered, "
                 "Qty_Ordered, Status) "
                 "VALUES ('A0001', 'O-2', '2026-12-01', 1, 600, 600, 'Active')",
                 "INSERT INTO SEQNUM (TABLENAME, NEXTID) VALUES ('DOCKET_NO', 40000)",
                 "INSERT INTO Product_Control (Prod_Name, Package_Type, Created_Date, Created_Time, "
                 "Product_Size, "
                 "Package_Size, Tonne_Price, Mixed_Tonne_Price, Retail_Price) VALUES ('PIG GROWER', 'BAG', "
                 "'2026-11-30', "
                 "'08:00:00', '6MM', 25, 1, 2, 3)",
                 "INSERT INTO stock_item (cust_no, order_no, order_date, seq_number, pr_name, c_date, "
                 "c_time, prod_run_no) "
                 "VALUES ('A0001', 'O-2', '2026-12-01', 1, 'PIG GROWER', '2026-11-30', '08:00:00', 'R1')",
                 "INSERT INTO stock_item (cust_no, order_no, order_date, seq_number, pr_name, c_date, "
                 "c_time, prod_run_no) "
                 "VALUES ('A0001', 'O-2', '2026-12-01', 1, 'PIG GROWER', '2026-11-30', '08:00:00', 'R2')"});
    }
    // The product name with its created date and time finds the price row and the stock items, so
    // another date leaves a line without price and runs. With bags 0 the units are worked out from
    // the quantity and the package: 500 / 25 = 20. Each line carries 1 pallet in and 2 out.
    void InvoiceLine(int invSeq, const char* product, const char* created, double delivered, int bags,
                     int package, int priceType) {
        char sql[900];
        std::snprintf(
            sql, sizeof sql,
            "INSERT INTO Invoice (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, Created_Date, "
            "Created_Time, Product_Size, Package_Size, Package_Type, Prod_Name, Qty_Delivered, Qty_Returned, "
            "No_Bags, Price_Type, Pallets_In, Pallets_Out) VALUES ('A0001', 'O-2', '2026-12-01', 1, %d, "
            "'Active', '%s', '08:00:00', '6MM', %d, 'BAG', '%s', %g, 0, %d, %d, 1, 2)",
            invSeq, created, package, product, delivered, bags, priceType);
        ASSERT_NO_FATAL_FAILURE(Insert(sql));
    }
    void RunWizard(std::vector<TDialogScript> answers = {TDialogScript{{}, "Print"}}) {
        // The order's record as its form writes it, the key fields not in the places an older reader
        // expected.
        WriteFieldValues("orders",
                         {"Status=Active", "Order_Date=2026-12-01", "CUST_NO=A0001", "Order_No=O-2"});
        RunByName("Invoice1", "invoice1", std::move(answers));
        Printed();
    }
};

TEST_P(OrderDocketTest, TheCashCustomersLinesArePricedAndTheRunsListed) {
    InvoiceLine(1, "PIG GROWER", "2026-11-30", 500, 0, 25, 2); // 20 bags at retail 3: 60
    InvoiceLine(2, "PIG GROWER", "2026-11-29", 100, 4, 20, 1); // no product control row: no price
    RunWizard();
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    std::vector<std::string> items =
        ItemLines("       Product                      Size   Run No    Units    Pack   Total ");
    // Two products and the total: no blank line separates the total from the items, so ItemLines
    // returns it as the third entry.
    ASSERT_EQ(items.size(), 3u) << ::testing::PrintToString(printed_);
    EXPECT_EQ(items[0], OrderItemLine("PIG GROWER", "6MM", " R1 R2", "20", "25", 500, 0));
    // The line was created on 2026-11-29 while the stock items are dated 2026-11-30, so no run
    // numbers are listed for it. Its units are the 4 bags given.
    EXPECT_EQ(items[1], OrderItemLine("PIG GROWER", "6MM", "", "4", "20", 100, 0));
    // Only the priced line counts: 20 bags at 3.
    EXPECT_EQ(items[2], std::string(55, ' ') + "Total Price $60");
    CheckGoldenLines("invoice1_cash");
    EXPECT_EQ(Lines("SELECT Inv_Seq, Status, Invoice_No, Cost_Price FROM Invoice ORDER BY Inv_Seq").size(),
              2u);
    // The cost is stored per line: 20 bags at 3 make 60. The line without a price row keeps null
    // instead of 0, so an unknown price is not mistaken for a free one.
    EXPECT_EQ(Number("SELECT Cost_Price FROM Invoice WHERE Inv_Seq=1"), 60);
    EXPECT_EQ(One("SELECT Cost_Price FROM Invoice WHERE Inv_Seq=2"), "<NULL>");
    EXPECT_EQ(One("SELECT count(*) FROM Invoice WHERE Status='Printed' AND Invoice_No='40000'"), "2");
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME='DOCKET_NO'"), "40001");
    // The 500 and 100 on the two lines make up the 600 ordered, so the item is completed and the
    // order with it.
    EXPECT_EQ(One("SELECT Status FROM Order_Item"), "Completed");
    EXPECT_EQ(One("SELECT Status FROM orders"), "Completed");
    EXPECT_EQ(One("SELECT Pallets_Owing FROM Customer WHERE Cust_no='A0001'"), "7");
}

TEST_P(OrderDocketTest, AnotherCustomerHasNoPricesAndItsBalanceIsWritten) {
    // The order moves to C1 in all the tables the wizard reads, and the counter row goes so that
    // the number has to be asked for.
    ExecAll({"UPDATE orders SET Cust_no='C1'", "UPDATE Order_Item SET Cust_No='C1'",
             "UPDATE stock_item SET cust_no='C1'", "DELETE FROM SEQNUM"});
    InvoiceLine(1, "PIG GROWER", "2026-11-30", 500, 0, 25, 2);
    ASSERT_NO_FATAL_FAILURE(Insert("UPDATE Invoice SET Cust_No='C1'"));
    // Written here and not through RunWizard, which would name the cash customer A0001. The
    // customer field is spelled in other letter case than there and must be found all the same.
    WriteFieldValues("orders", {"Order_No=O-2", "Cust_no=C1", "Order_Date=2026-12-01"});
    // 0 is refused with the box and 77 is taken; the third script answers the print dialog. The
    // counter row is then created holding 78.
    RunByName("Invoice1", "invoice1",
              {TDialogScript{{{"NextDocNo", "0"}}, "OK"}, TDialogScript{{{"NextDocNo", "77"}}, "OK"},
               TDialogScript{{}, "Print"}});
    Printed();
    EXPECT_EQ(boxes_.LastText(), "Please enter a number.");
    EXPECT_EQ(shown_[0].Caption, "Docket No");
    EXPECT_FALSE(HasLine(std::string(55, ' ') + "Total Price"));
    EXPECT_EQ(One("SELECT Cost_Price FROM Invoice"), "<NULL>");
    EXPECT_EQ(One("SELECT Invoice_No FROM Invoice"), "77");
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME='DOCKET_NO'"), "78");
    // The customer's row keeps the balance of its delivery dockets, none, in place of the 99 it held, and
    // the docket prints it (its invoices' 1 counts in no balance).
    EXPECT_TRUE(HasLine(std::string(65, ' ') + "Pallets Owing : 0")) << ::testing::PrintToString(printed_);
    EXPECT_EQ(One("SELECT Pallets_Owing FROM Customer WHERE Cust_no='C1'"), "0");
}

// A customer who keeps more pallets than a 16-bit figure holds: the docket prints and stores the whole
// balance, not a wrapped one.
TEST_P(OrderDocketTest, ABalancePastWhatALineHoldsIsPrintedAndStoredWhole) {
    // Each row fits in 16 bits, while 20,000 and 13,000 together pass 32,767. The invoices are
    // given the same large figures as the delivery dockets, so counting them as well would give
    // about twice the expected balance.
    ExecAll({"UPDATE orders SET Cust_no='C1'", "UPDATE Order_Item SET Cust_No='C1'",
             "UPDATE stock_item SET cust_no='C1'",
             "INSERT INTO Invoice (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, Pallets_Out, "
             "Pallets_In) VALUES ('C1', 'OLD-1', '2025-01-01', 1, 1, 'Printed', 20000, 0)",
             "INSERT INTO Invoice (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, Pallets_Out, "
             "Pallets_In) VALUES ('C1', 'OLD-1', '2025-01-01', 1, 2, 'Printed', 13000, 0)",
             "INSERT INTO Delivery_Docket (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, "
             "Pallets_Out, Pallets_In) VALUES ('C1', 'OLD-3', '2025-01-01', 1, 1, 'Printed', 20000, 0)",
             "INSERT INTO Delivery_Docket (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, "
             "Pallets_Out, Pallets_In) VALUES ('C1', 'OLD-3', '2025-01-01', 1, 2, 'Printed', 13000, 0)"});
    InvoiceLine(1, "PIG GROWER", "2026-11-30", 500, 0, 25, 2);
    ASSERT_NO_FATAL_FAILURE(Insert("UPDATE Invoice SET Cust_No='C1' WHERE Order_No='O-2'"));
    WriteFieldValues("orders", {"Order_No=O-2", "Cust_no=C1", "Order_Date=2026-12-01"});
    RunByName("Invoice1", "invoice1", {TDialogScript{{}, "Print"}});
    Printed();
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    // The customer's row keeps its delivery dockets' 33,000, and the docket prints it (the invoices'
    // 33,002 out and 1 in count in no balance).
    EXPECT_TRUE(HasLine(std::string(65, ' ') + "Pallets Owing : 33000"))
        << ::testing::PrintToString(printed_);
    EXPECT_EQ(One("SELECT Pallets_Owing FROM Customer WHERE Cust_no='C1'"), "33000");
}

TEST_P(OrderDocketTest, AnItemWhoseQuantitiesCannotBeReadKeepsItsStatus) {
    // Neither item's quantities can be read: each keeps the status it had, none takes another's or ""
    // and the docket is printed and numbered all the same.
    ExecAll({"INSERT INTO Order_Item (Cust_No, Order_No, Order_Date, Seq_Number, Total_Delivered, "
             "Qty_Ordered, Status) VALUES ('A0001', 'O-2', '2026-12-01', 2, 100, 600, 'Active')",
             "ALTER TABLE Order_Item DROP COLUMN Qty_Ordered"});
    InvoiceLine(1, "PIG GROWER", "2026-11-30", 500, 0, 25, 2);
    RunWizard();
    // The failure to read the quantities is shown but does not stop the run: the invoice line is
    // stamped 40000 and the counter moves to 40001. Only completing the items and the order is
    // held back.
    ASSERT_FALSE(boxes_.Shown().empty());
    EXPECT_EQ(boxes_.Shown()[0].Caption, "SQL Error");
    EXPECT_EQ(Lines("SELECT Seq_Number, Status FROM Order_Item ORDER BY Seq_Number"),
              (std::vector<std::string>{"1|Active", "2|Active"}));
    EXPECT_EQ(One("SELECT Status FROM orders"), "Active");
    EXPECT_EQ(One("SELECT Invoice_No FROM Invoice"), "40000");
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME='DOCKET_NO'"), "40001");
}

TEST_P(OrderDocketTest, ADocketThatDidNotPrintStampsNothing) {
    InvoiceLine(1, "PIG GROWER", "2026-11-30", 500, 0, 25, 2);
    // The page is refused after the number 40000 has been taken, so the counter must be put back
    // as well as the line, the item and the order left as they were.
    printer_.RefusePage = 1;
    RunWizard();
    EXPECT_EQ(boxes_.LastText(), NotPrinted);
    EXPECT_EQ(Lines("SELECT Status, Invoice_No FROM Invoice"), std::vector<std::string>{"Active|<NULL>"});
    EXPECT_EQ(One("SELECT Status FROM Order_Item"), "Active");
    EXPECT_EQ(One("SELECT Status FROM orders"), "Active");
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME='DOCKET_NO'"), "40000");
}

TEST_P(OrderDocketTest, TheNumberIsTakenBeforeItIsShownAndGivenBackWhenNothingIsPrinted) {
    InvoiceLine(1, "PIG GROWER", "2026-11-30", 500, 0, 25, 2);
    RunWizard({TDialogScript{{}, "Cancel"}});
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(FieldTexts(shown_[0])[0], "Docket Number: 40000");
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME='DOCKET_NO'"), "40000");
    // The first run showed that the number can be taken and returned. With updates of SEQNUM
    // refused it cannot be taken at all, and the wizard has to stop before its document starts.
    ASSERT_NO_FATAL_FAILURE(RefuseUpdatesOf("SEQNUM"));
    RunWizard();
    ExpectNothingPrintedWithoutANumber("Invoice");
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME='DOCKET_NO'"), "40000");
}

INSTANTIATE_TEST_SUITE_P(Db, OrderDocketTest, KorvelDatabases(), KorvelDatabaseName);

// ------------------------------------------------------------ the raw material sale docket

class RawDocketTest : public DocketTest {
protected:
    // Barley has 8 delivered on docket 4990 and 12 waiting, which together make the 20 ordered.
    // Wheat has nothing delivered and a return of 5 waiting. One run thus covers a material that
    // becomes complete, one that stays open, a line printed before and a return.
    void Prepare() override {
        DocketTest::Prepare();
        ExecAll({
            "INSERT INTO Cust_Raw_Order (Cust_No, Order_No, Order_Date, Status) VALUES ('C1', 'RO-1', "
            "'2026-12-01', "
            "'Active')",
            "INSERT INTO Cust_Raw_Order_Item (Order_No, Cust_no, Order_Date, Raw_Material_Name, Status, "
            "Qty_Ordered) "
            "VALUES ('RO-1', 'C1', '2026-12-01', 'BARLEY', 'Active', 20)",
            "INSERT INTO Cust_Raw_Order_Item (Order_No, Cust_no, Order_Date, Raw_Material_Name, Status, "
            "Qty_Ordered) "
            "VALUES ('RO-1', 'C1', '2026-12-01', 'WHEAT', 'Active', 30)",
            "INSERT INTO Raw_Material_Invoice (Cust_No, Order_No, Order_Date, Status, Raw_Material_Name, "
            "Location_Name, Pallets_In, Pallets_Out, Qty_Delivered, Qty_Returned, Invoice_No) VALUES ('C1', "
            "'RO-1', '2026-12-01', 'Printed', 'BARLEY', 'SILO 2', 0, 0, 8, 0, '4990')",
            "INSERT INTO Raw_Material_Invoice (Cust_No, Order_No, Order_Date, Status, Raw_Material_Name, "
            "Location_Name, Pallets_In, Pallets_Out, Qty_Delivered, Qty_Returned) VALUES ('C1', 'RO-1', "
            "'2026-12-01', 'Active', 'BARLEY', 'SILO 1', 1, 2, 12, 0)",
            "INSERT INTO Raw_Material_Invoice (Cust_No, Order_No, Order_Date, Status, Raw_Material_Name, "
            "Location_Name, Pallets_In, Pallets_Out, Qty_Delivered, Qty_Returned) VALUES ('C1', 'RO-1', "
            "'2026-12-01', 'Active', 'WHEAT', 'SILO 1', 3, 1, 0, 5)",
            // The owing example: 10 out and 4 in on delivery dockets, 3 out on invoices, 1 in on old
            // invoices.
            "INSERT INTO Delivery_Docket (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Pallets_Out, "
            "Pallets_In) VALUES ('C1', 'OLD-1', '2026-11-01', 1, 1, 10, 4)",
            "INSERT INTO Invoice (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Pallets_Out, "
            "Pallets_In) "
            "VALUES ('C1', 'OLD-1', '2026-11-01', 1, 1, 3, 0)",
            "INSERT INTO His_Invoice (Cust_No, Pallets_Out, Pallets_In) VALUES ('C1', 0, 1)",
            "INSERT INTO Docket_No VALUES ('DOCKET', 5000)",
        });
    }
    // This wizard takes its order from the Cust_Raw_Order form and is run as DeliveryDocket2,
    // though its output name is the delivery docket's.
    void RunWizard(std::vector<TDialogScript> answers = {TDialogScript{{}, "Print"}}) {
        WriteFieldValues("Cust_Raw_Order", {"Cust_No=C1", "Order_No=RO-1", "Order_Date=2026-12-01"});
        RunByName("DeliveryDocket2", "deldoc", std::move(answers));
        Printed();
    }
};

TEST_P(RawDocketTest, WaitingLinesArePrintedPerMaterialUnderTheCustomersBalance) {
    RunWizard();
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    // Barley shows 12, not 20, because the 8 printed before are not part of this docket. They do
    // count when the item's status is worked out.
    EXPECT_EQ(ItemLines(" Raw Material Name              Total "),
              (std::vector<std::string>{RawItemLine("BARLEY", 12, 0), RawItemLine("WHEAT", 0, 5)}));
    EXPECT_TRUE(HasLine("                    RETURN FOR CREDIT"));
    // The customer's row keeps its delivery dockets' 6, and the docket prints it, not the 8 that the
    // invoices' 3 out and the historical invoices' 1 in would make of it.
    EXPECT_TRUE(HasLine(std::string(83, ' ') + "Pallets Owing :    6"));
    EXPECT_TRUE(HasLine(" Address  :  12 Creek Road, Tarrow"));
    CheckGoldenLines("deldoc_raw");
    EXPECT_EQ(One("SELECT Pallets_Owing FROM Customer WHERE Cust_no='C1'"), "6");
    // The earlier barley line keeps its number 4990; the two waiting lines get 5000.
    EXPECT_EQ(Lines("SELECT Raw_Material_Name, Status, Invoice_No FROM Raw_Material_Invoice ORDER BY "
                    "Raw_Material_Name, "
                    "Invoice_No"),
              (std::vector<std::string>{"BARLEY|Printed|4990", "BARLEY|Printed|5000", "WHEAT|Printed|5000"}));
    // Barley's 8 and 12 reach the 20 ordered and complete it. Wheat only had a return, so it stays
    // open, and one open item is enough to keep the order Active.
    EXPECT_EQ(Lines("SELECT Raw_Material_Name, Status FROM Cust_Raw_Order_Item ORDER BY Raw_Material_Name"),
              (std::vector<std::string>{"BARLEY|Completed", "WHEAT|Active"}));
    EXPECT_EQ(One("SELECT Status FROM Cust_Raw_Order"), "Active");
    EXPECT_EQ(One("SELECT Next_Docket_No FROM Docket_No"), "5001");
    ASSERT_EQ(shown_.size(), 1u);
    // The dialog lists the waiting lines, so barley stands there once although it has two rows in
    // the invoice table.
    std::vector<std::string> fields = FieldTexts(shown_[0]);
    EXPECT_EQ(std::count(fields.begin(), fields.end(), "BARLEY"), 1);
    EXPECT_EQ(std::count(fields.begin(), fields.end(), "WHEAT"), 1);
}

TEST_P(RawDocketTest, ABusyCustomersBalanceIsCountedPastWhatALineHolds) {
    ExecAll({"INSERT INTO Delivery_Docket (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Pallets_Out, "
             "Pallets_In) VALUES ('C1', 'OLD-2', '2025-01-01', 1, 1, 20000, 16250)",
             "INSERT INTO Delivery_Docket (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Pallets_Out, "
             "Pallets_In) VALUES ('C1', 'OLD-2', '2025-01-01', 1, 2, 13000, 16250)"});
    // The two rows added here join the 10 out and 4 in from Prepare: 33,010 less 32,504 is 506.
    // The sum of the pallets out passes what 16 bits hold, while the balance stays small.
    RunWizard();
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    // Delivery dockets 33,010 out and 32,504 in: the customer's row keeps 506 and the docket prints it.
    EXPECT_TRUE(HasLine(std::string(83, ' ') + "Pallets Owing :  506")) << ::testing::PrintToString(printed_);
    EXPECT_EQ(One("SELECT Pallets_Owing FROM Customer WHERE Cust_no='C1'"), "506");
}

// With the ordered quantities unreadable every figure of this order reads 0 against a delivered 0 (the
// barley delivered came back whole on this docket, the wheat is not delivered yet): the failure is shown,
// the docket is printed and numbered, and no item nor the order is taken for completed.
TEST_P(RawDocketTest, AnItemWhoseQuantitiesCannotBeReadKeepsItsStatus) {
    // Leaves barley with 12 delivered on the earlier docket and 12 coming back on the waiting one,
    // a net 0. The update comes after the delete and before the insert, so it changes the printed
    // row alone.
    ExecAll({"DELETE FROM Raw_Material_Invoice WHERE Status='Active'",
             "UPDATE Raw_Material_Invoice SET Qty_Delivered=12",
             "INSERT INTO Raw_Material_Invoice (Cust_No, Order_No, Order_Date, Status, Raw_Material_Name, "
             "Location_Name, Pallets_In, Pallets_Out, Qty_Delivered, Qty_Returned) VALUES ('C1', 'RO-1', "
             "'2026-12-01', 'Active', 'BARLEY', 'SILO 1', 1, 0, 0, 12)",
             "ALTER TABLE Cust_Raw_Order_Item DROP COLUMN Qty_Ordered"});
    RunWizard();
    ASSERT_FALSE(boxes_.Shown().empty());
    EXPECT_EQ(boxes_.Shown()[0].Caption, "SQL Error");
    EXPECT_EQ(Lines("SELECT Raw_Material_Name, Status FROM Cust_Raw_Order_Item ORDER BY Raw_Material_Name"),
              (std::vector<std::string>{"BARLEY|Active", "WHEAT|Active"}));
    EXPECT_EQ(One("SELECT Status FROM Cust_Raw_Order"), "Active");
    EXPECT_EQ(One("SELECT Invoice_No FROM Raw_Material_Invoice WHERE Qty_Returned=12"), "5000");
    EXPECT_EQ(One("SELECT Next_Docket_No FROM Docket_No"), "5001");
}

TEST_P(RawDocketTest, TheNumberIsTakenBeforeItIsShownAndGivenBackWhenNothingIsPrinted) {
    RunWizard({TDialogScript{{}, "Cancel"}});
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(FieldTexts(shown_[0])[0], "Docket Number: 5000");
    EXPECT_EQ(One("SELECT Next_Docket_No FROM Docket_No"), "5000");
    ASSERT_NO_FATAL_FAILURE(RefuseUpdatesOf("Docket_No"));
    RunWizard();
    EXPECT_EQ(printer_.Documents, 0);
    EXPECT_EQ(boxes_.LastText(), "The next Docket No could not be taken, so nothing has been printed.");
    // The one printed row is the 4990 line from Prepare. Any more would mean that a line had been
    // stamped without a docket.
    EXPECT_EQ(One("SELECT count(*) FROM Raw_Material_Invoice WHERE Status='Printed'"), "1");
    EXPECT_EQ(One("SELECT Next_Docket_No FROM Docket_No"), "5000");
}

TEST_P(RawDocketTest, ADocketThatDidNotPrintStampsNothing) {
    // Two lines wait here, one of them a return, and both must still be waiting after the refused
    // page. The customer's 99 also shows that the balance is not stored before the docket has
    // printed.
    printer_.RefusePage = 1;
    RunWizard();
    EXPECT_EQ(boxes_.LastText(), NotPrinted);
    EXPECT_EQ(One("SELECT count(*) FROM Raw_Material_Invoice WHERE Status='Active'"), "2");
    EXPECT_EQ(One("SELECT count(*) FROM Cust_Raw_Order_Item WHERE Status='Active'"), "2");
    EXPECT_EQ(One("SELECT Pallets_Owing FROM Customer WHERE Cust_no='C1'"), "99");
    EXPECT_EQ(One("SELECT Next_Docket_No FROM Docket_No"), "5000");
}

INSTANTIATE_TEST_SUITE_P(Db, RawDocketTest, KorvelDatabases(), KorvelDatabaseName);

// ------------------------------------------------------------ the customer's balance across the wizards

// One customer with a waiting docket on each of the three order tables and pallets on every table a
// docket ever counted: 15 out and 5 in on delivery dockets (2 out on a line keyed "c1"), 5 out and 1 in
// on the older invoices, 1 in on the historical ones, 2 in and 3 out on raw material dockets, 2 taken off
// by hand and 1 added under "c1".  The raw material order is keyed "c1" throughout.
class PalletBalanceTest : public DocketTest {
protected:
    void Prepare() override {
        DocketTest::Prepare();
        // The expected balance is 9: the delivery dockets' 2 + 10 + 3 out less 4 + 1 in make 10,
        // and the adjustments of -2 and 1 take it to 9. The order's own line counts while it is
        // still Active. Rows on the other tables are there to show that they do not count, and the
        // rows keyed "c1" that they are not missed.
        ExecAll({
            "INSERT INTO Docket_No VALUES ('DOCKET', 5000)",
            "INSERT INTO SEQNUM (TABLENAME, NEXTID) VALUES ('DOCKET_NO', 40000)",
            "INSERT INTO Pallets_Adjustment (Cust_No, Adjust_Qty) VALUES ('C1', -2)",
            "INSERT INTO Pallets_Adjustment (Cust_No, Adjust_Qty) VALUES ('c1', 1)",
            "INSERT INTO Delivery_Docket (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, "
            "Pallets_Out, Pallets_In) VALUES ('c1', 'OLD-4', '2026-11-02', 1, 1, 'Printed', 2, 0)",
            "INSERT INTO His_Invoice (Cust_No, Pallets_Out, Pallets_In) VALUES ('C1', 0, 1)",
            // A delivery docket printed before, and the order waiting for its docket.
            "INSERT INTO Delivery_Docket (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, "
            "Pallets_Out, Pallets_In) VALUES ('C1', 'OLD-1', '2026-11-01', 1, 1, 'Printed', 10, 4)",
            "INSERT INTO Master_Orders (Cust_No, Order_No, Order_Date, Status) VALUES ('C1', 'O-1', "
            "'2026-12-01', 'Active')",
            "INSERT INTO Master_Order_Items (Cust_No, Order_No, Order_Date, Seq_Number, Package_Size, "
            "Recipe_No, Family_Name, Family_Type, Product_Size, Qty_Ordered, Status) VALUES ('C1', 'O-1', "
            "'2026-12-01', 1, 25, 12, 'LAYER MASH', 'MASH', '3MM', 10, 'Active')",
            "INSERT INTO Delivery_Docket (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, "
            "Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, Pallets_In, Pallets_Out, "
            "Qty_Delivered, Qty_Returned) VALUES ('C1', 'O-1', '2026-12-01', 1, 1, 'Active', 12, "
            "'LAYER MASH', 'MASH', '3MM', 25, 1, 3, 10, 0)",
            // An older invoice printed before, and the order on the older tables waiting for its docket.
            "INSERT INTO Invoice (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, Pallets_Out, "
            "Pallets_In) VALUES ('C1', 'OLD-2', '2026-11-01', 1, 1, 'Printed', 3, 0)",
            "INSERT INTO orders (Order_No, Cust_no, Order_Date, Status) VALUES ('O-2', 'C1', '2026-12-01', "
            "'Active')",
            "INSERT INTO Order_Item (Cust_No, Order_No, Order_Date, Seq_Number, Total_Delivered, "
            "Qty_Ordered, Status) VALUES ('C1', 'O-2', '2026-12-01', 1, 100, 100, 'Active')",
            "INSERT INTO Invoice (Cust_No, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, Created_Date, "
            "Created_Time, Product_Size, Package_Size, Package_Type, Prod_Name, Qty_Delivered, Qty_Returned, "
            "No_Bags, Price_Type, Pallets_In, Pallets_Out) VALUES ('C1', 'O-2', '2026-12-01', 1, 2, "
            "'Active', '2026-11-30', '08:00:00', '6MM', 25, 'BAG', 'PIG GROWER', 100, 0, 4, 0, 1, 2)",
            // A raw material order waiting for its docket.
            "INSERT INTO Cust_Raw_Order (Cust_No, Order_No, Order_Date, Status) VALUES ('c1', 'RO-1', "
            "'2026-12-01', 'Active')",
            "INSERT INTO Cust_Raw_Order_Item (Order_No, Cust_no, Order_Date, Raw_Material_Name, Status, "
            "Qty_Ordered) VALUES ('RO-1', 'c1', '2026-12-01', 'BARLEY', 'Active', 12)",
            "INSERT INTO Raw_Material_Invoice (Cust_No, Order_No, Order_Date, Status, Raw_Material_Name, "
            "Location_Name, Pallets_In, Pallets_Out, Qty_Delivered, Qty_Returned) VALUES ('c1', 'RO-1', "
            "'2026-12-01', 'Active', 'BARLEY', 'SILO 1', 2, 3, 12, 0)",
        });
    }
};

// The customer's row keeps one balance, that of its delivery dockets with the adjustments, in any letter
// case of its number, whichever docket wrote it last, and every docket prints that balance and no figure
// of its own tables: one wizard's run after another's neither counts pallets twice nor drops the delivery
// dockets' or the adjustments.  The pallets owing report shows the customer the same balance.
TEST_P(PalletBalanceTest, TheCustomersBalanceIsTheSameWhicheverDocketWroteItLast) {
    // Run in this order on the same rows, so each docket starts from the balance and the stamps
    // the one before it left. Printed is the balance line in the layout of that wizard, at column
    // 83 for the first two and 65 for the older orders.
    const struct {
        const char *Key, *Output, *Table;
        std::vector<std::string> Fields;
        std::string Printed;
    } dockets[] = {
        {"DeliveryDocket2",
         "deldoc",
         "Cust_Raw_Order",
         {"Cust_No=c1", "Order_No=RO-1", "Order_Date=2026-12-01"},
         std::string(83, ' ') + "Pallets Owing :    9"},
        {"DeliveryDocket",
         "deldoc",
         "Master_Orders",
         {"Cust_No=C1", "Order_No=O-1", "Order_Date=2026-12-01"},
         std::string(83, ' ') + "Pallets Owing :    9"},
        {"Invoice1",
         "invoice1",
         "orders",
         {"Order_No=O-2", "Cust_no=C1", "Order_Date=2026-12-01"},
         std::string(65, ' ') + "Pallets Owing : 9"},
    };
    for (const auto& docket : dockets) {
        SCOPED_TRACE(docket.Key);
        WriteFieldValues(docket.Table, docket.Fields);
        RunByName(docket.Key, docket.Output, {TDialogScript{{}, "Print"}});
        Printed();
        EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
        // The first docket already prints 9, before the delivery docket has been printed. Printing
        // that one later changes its line's status but not the balance.
        EXPECT_TRUE(HasLine(docket.Printed)) << ::testing::PrintToString(printed_);
        // The customer's name heads the docket whatever the letters its number was keyed in.
        EXPECT_TRUE(std::any_of(printed_.begin(), printed_.end(), [](const std::string& line) {
            return line.find("O'BRIEN FARMS") != std::string::npos;
        })) << ::testing::PrintToString(printed_);
        // The raw material order is keyed c1, yet the balance has to land in the row keyed C1.
        EXPECT_EQ(One("SELECT Pallets_Owing FROM Customer WHERE Cust_no='C1'"), "9");
    }
    ShellOpenRecorder opened;
    RunByName("MasterPallets", "MPPALLETS", {TDialogScript{{{"Summarised", "1"}}}});
    // The report shows 5 in, 15 out and 9 owing. The difference of the first two is 10, so the
    // owing figure takes in the adjustments, as the dockets' balance does.
    EXPECT_NE(csv_.find("\"C1\",\"O'BRIEN FARMS\",\"5\",\"15\",\"9\"\r\n"), std::string::npos) << csv_;
    EXPECT_NE(csv_.find("\"Total Owing\",\"\",\"\",\"\",\"9\"\r\n"), std::string::npos) << csv_;
    // For one customer without the summary the total stands in a later column, hence the two more
    // empty cells before the same 9.
    RunByName("MasterPallets", "MPPALLETS", {TDialogScript{{{"Customer", "C1"}}}});
    EXPECT_NE(csv_.find("\"Total Owing\",\"\",\"\",\"\",\"\",\"\",\"9\"\r\n"), std::string::npos) << csv_;
}

INSTANTIATE_TEST_SUITE_P(Db, PalletBalanceTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
