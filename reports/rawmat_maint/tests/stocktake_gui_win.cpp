// The raw material stock take (feed count and container count) checked by the rows it writes and by its
// variance page, and the raw material maintenance wizard's combine and location assignment, also with a
// database failure at every statement of a combine.
#include <algorithm>

#include "../rawmaintenance.h"
#include "../rawpage.h"
#include "chromium.h"
#include "rawmat_fixture.h"
#include "rptutil.h"
#include "sqlfault.h"
#include "sqlwait.h"

namespace {

// The database's two-second waits between stock-take rows take no time here; each moves the clock on
// by what it would have waited, so that the rows still get times of their own.
class ShortWaits {
public:
    ShortWaits() : clock_(2026, 12, 14, 9, 30) {
        active_ = this;
        previous_ = SetSqlWait(Wait);
    }
    ~ShortWaits() {
        SetSqlWait(previous_);
        active_ = nullptr;
    }
    int Waits() const { return waits_; }

private:
    static void Wait(long milliseconds) {
        ShortWaits& self = *active_;
        ++self.waits_;
        self.seconds_ += static_cast<int>(milliseconds / 1000);
        int s = 30 * 60 + self.seconds_;
        self.clock_.Set(2026, 12, 14, 9 + s / 3600, s / 60 % 60, s % 60);
    }
    static inline ShortWaits* active_ = nullptr;
    FixedClock clock_;
    SqlWaitFn previous_;
    int seconds_ = 0, waits_ = 0;
};

TDialogScript First(const char* location, const char* material = "") {
    TDialogScript first{{{"StockTakeDate", "2026-12-14"}, {"Person", "ANN"}, {"Location", location}},
                        "Process"};
    if (*material)
        first.Values["Raw_Material_Name"] = material;
    return first;
}

TDialogScript Count(const char* quantity) {
    return TDialogScript{{{"StockTakeQty", quantity}}, "Process"};
}

TDialogScript Press(const char* button, std::map<std::string, std::string> values = {}) {
    return TDialogScript{std::move(values), button};
}

std::string GoldenPath(const std::string& name) {
    return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\rawmat_maint\\tests\\golden\\" + name;
}

class StockTakeTest : public RawMatTest {
protected:
    void Prepare() override {
        RawMatTest::Prepare();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(
            ExecAll({"INSERT INTO Person (Name) VALUES ('ANN')",
                     "INSERT INTO Family_Type (Family_Type, is_default) VALUES ('MASH', 'No')"}));
    }
    void DefaultFamilyType(const char* type) {
        ASSERT_TRUE(Exec(std::string("INSERT INTO Family_Type (Family_Type, is_default) VALUES ('") + type +
                         "', 'Yes')"))
            << direct_.LastError();
    }
    // The rows of a query joined by "|", the numbers of the given columns with two decimals (SQLite gives
    // back 7900 where PostgreSQL gives 7900.00).
    std::vector<std::string> Figures(const std::string& sql, std::initializer_list<size_t> numbers) {
        std::vector<std::string> lines;
        for (std::vector<std::string> row : Rows(sql)) {
            std::string line;
            for (size_t i = 0; i < row.size(); ++i) {
                for (size_t n : numbers)
                    if (n == i && !row[i].empty()) {
                        char text[64];
                        std::snprintf(text, sizeof text, "%.2f", std::atof(row[i].c_str()));
                        row[i] = text;
                    }
                line += (i ? "|" : "") + row[i];
            }
            lines.push_back(line);
        }
        return lines;
    }
    // The stock-take rows of the day: material, container, batch, quantity, supplier and reference.
    std::vector<std::string> DayRows() {
        return Figures(
            "SELECT Raw_Material_Name, Container_No, Internal_Batch_Code, Qty_Received, Supplier, "
            "Reference_Number, Location_Name, Received_By FROM Raw_Material_Received WHERE Received_Date = "
            "'2026-12-14' ORDER BY Received_Time",
            {3});
    }
    // What a location holds of a material: received there less sold from there.
    double HeldAt(const std::string& material, const std::string& location) {
        std::string where =
            " WHERE Raw_Material_Name = '" + material + "' AND Location_Name = '" + location + "'";
        return Number("SELECT COALESCE(SUM(Qty_Received), 0) FROM Raw_Material_Received" + where) -
               Number("SELECT COALESCE(SUM(Qty_Delivered), 0) FROM Raw_Material_Invoice" + where);
    }
    // The stored figures the forms show: each location's Qty_On_Hand, then the material's Total_Qty.
    std::vector<std::string> Stored(const std::string& material) {
        std::vector<std::string> figures = Figures(
            "SELECT Location_Name, Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name = '" +
                material + "' ORDER BY 1",
            {1});
        for (const std::string& total :
             Figures("SELECT Total_Qty FROM Raw WHERE Raw_Material_Name = '" + material + "'", {0}))
            figures.push_back("total " + total);
        return figures;
    }
    // MAIZE's stored figures as the forms left them: what each location holds.
    void StoreMaizeFigures() {
        ASSERT_NO_FATAL_FAILURE(ExecAll(
            {"UPDATE Raw_Material_Location SET Qty_On_Hand = 10510 WHERE Raw_Material_Name = 'MAIZE' AND "
             "Location_Name = 'KESTRAVON'",
             "UPDATE Raw_Material_Location SET Qty_On_Hand = 6750 WHERE Raw_Material_Name = 'MAIZE' AND "
             "Location_Name = 'SILO 1'",
             "UPDATE Raw SET Total_Qty = 17260 WHERE Raw_Material_Name = 'MAIZE'"}));
    }
    // The cells of the page's CSV line that begins with the cell `first` (none when there is no such line).
    std::vector<std::string> CsvCells(const std::string& first) {
        std::vector<std::string> cells;
        size_t at = csv_.find("\"" + first + "\",");
        if (at == std::string::npos || (at > 0 && csv_[at - 1] != '\n'))
            return cells;
        for (size_t p = at; p < csv_.size() && csv_[p] == '"';) {
            size_t end = csv_.find('"', p + 1);
            cells.push_back(csv_.substr(p + 1, end - p - 1));
            p = end + 1;
            if (p >= csv_.size() || csv_[p] != ',')
                break;
            ++p;
        }
        return cells;
    }
    // The walk of the grand totals test: a count of MAIZE at SILO 1 with a failure at each call its press
    // sets going, with no row of the day before each count or with one.
    void WalkACountThroughEveryFailure(bool secondCount);
    void Compare(const std::string& name) {
        for (const auto& [extension, actual] : {std::pair{".htm", &html_}, std::pair{".csv", &csv_}}) {
            std::string path = GoldenPath(name + extension);
            if (!EnvValue("KORVEL_UPDATE_GOLDEN").empty() && GetParam() == TestDbKind::Sqlite)
                WriteFileBytes(path, *actual);
            EXPECT_EQ(*actual, ReadFileBytes(path)) << name << extension;
        }
    }
};

TEST_P(StockTakeTest, FeedCountWritesTheLedgerRowsAndASecondCountUpdatesTheDaysRow) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ShortWaits waits;
    // The materials KESTRAVON holds, FISH MEAL and MAIZE in name order: a count and a zero tick.
    RunByName("RawMaterialStockTakeWizard", "wzRawStock",
              {First("KESTRAVON"), Count("4000"), Press("Process", {{"ZeroQty", "1"}})});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    ASSERT_EQ(shown_.size(), 3u);
    EXPECT_EQ(shown_[1].Caption, "Raw Material for Stock Take");
    // The material, its number, what the location holds (received there less sold from there), its
    // units and the location.
    EXPECT_EQ(FieldTexts(shown_[1])[1], "FISH MEAL");
    EXPECT_EQ(FieldTexts(shown_[1])[3], "1002");
    EXPECT_EQ(FieldTexts(shown_[1])[5], "4,075.50");
    EXPECT_EQ(FieldTexts(shown_[1])[11], "KESTRAVON");
    EXPECT_EQ(FieldTexts(shown_[2])[5], "10,510.00");
    // The first stock take of the plant: its carrier is made, its rows are INITIAL STOCKTAKE rows with
    // order numbers from the sequence, and each row holds the difference the count makes.
    EXPECT_EQ(Lines("SELECT Name, Carrier_Code FROM Carrier"),
              std::vector<std::string>{"INITIAL STOCKTAKE|IS"});
    EXPECT_EQ(DayRows(),
              (std::vector<std::string>{
                  "FISH MEAL|INITIAL STOCKTAKE||-75.50|INITIAL STOCKTAKE|IS12026-12-14|KESTRAVON|ANN",
                  "MAIZE|INITIAL STOCKTAKE||-10510.00|INITIAL STOCKTAKE|IS22026-12-14|KESTRAVON|ANN"}));
    EXPECT_EQ(
        Lines(
            "SELECT Received_Time FROM Raw_Material_Received WHERE Received_Date = '2026-12-14' ORDER BY 1"),
        (std::vector<std::string>{"09:30:02", "09:30:04"}));
    EXPECT_EQ(waits.Waits(), 2);
    EXPECT_EQ(
        Figures("SELECT Order_No, Supplier_Name, Qty_Ordered, Units, Status FROM Raw_Material_Order WHERE "
                "Order_Date = '2026-12-14' ORDER BY Order_No",
                {2}),
        (std::vector<std::string>{"IS12026-12-14|INITIAL STOCKTAKE|-75.50|kg|Completed",
                                  "IS22026-12-14|INITIAL STOCKTAKE|-10510.00|kg|Completed"}));
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME = 'Raw_Material_Order'"), "3");
    // The location now holds the counted figures, and MAIZE's other location what it held.
    EXPECT_EQ(HeldAt("FISH MEAL", "KESTRAVON"), 4000);
    EXPECT_EQ(HeldAt("MAIZE", "KESTRAVON"), 0);
    EXPECT_EQ(HeldAt("MAIZE", "SILO 1"), 6750);
    Compare("wzRawStock_feed");
    ASSERT_EQ(opened.Opened().size(), 1u);

    // A second count of the day: FISH MEAL's row is updated to hold the new difference, and the page
    // lists the count as it lists every count booked, from what the location held to what was counted.
    RunByName("RawMaterialStockTakeWizard", "wzRawStock",
              {First("KESTRAVON"), Count("4100"), Press("Process")});
    EXPECT_NE(csv_.find("\"FISH MEAL\",\"\",\"4,000.00\",\"100.00\",\"4,100.00\""), std::string::npos)
        << csv_;
    EXPECT_NE(csv_.find("\"Grand Totals\",\"\",\"4,000.00\",\"100.00\",\"4,100.00\""), std::string::npos)
        << csv_;
    EXPECT_EQ(opened.Opened().size(), 2u);
    // Another location's count on a later pass: O'BRIEN gets a STOCKTAKE row, and the page lists it.
    RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("PREMIX ROOM"), Count("10")});
    EXPECT_EQ(Lines("SELECT Name FROM Carrier ORDER BY Name"),
              (std::vector<std::string>{"INITIAL STOCKTAKE", "STOCKTAKE"}));
    std::vector<std::string> rows = DayRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "FISH MEAL|INITIAL STOCKTAKE||24.50|INITIAL STOCKTAKE|IS12026-12-14|KESTRAVON|ANN");
    EXPECT_EQ(rows[2], "O'BRIEN <PREMIX> & CO|STOCKTAKE||110.00|STOCKTAKE|IS32026-12-14|PREMIX ROOM|ANN");
    EXPECT_EQ(
        One("SELECT Comment FROM Raw_Material_Received WHERE Raw_Material_Name = 'FISH MEAL' AND "
            "Received_Date = '2026-12-14'"),
        "STOCKTAKE DATE : 14/12/2026 Adjusted Qty Received from : (75.50) to Stock Take Qty : 4,100.00 a "
        "difference of : 100.00");
    EXPECT_EQ(CountOf(html_, "<td align='left'>FISH MEAL</td>"), 0);
    EXPECT_EQ(CountOf(html_, HtmlEscaped("O'BRIEN <PREMIX> & CO")), 1);
    EXPECT_NE(html_.find("<b>Location:</b><br>PREMIX ROOM"), std::string::npos);
    EXPECT_EQ(opened.Opened().size(), 3u);
}

// The clerk counts MAIZE in SILO 1, which holds 6,750 of the 17,260 the plant has: the count is set
// against what SILO 1 holds, its difference is booked there, and KESTRAVON keeps its stock.  SILO 1's
// stored figure and MAIZE's total follow the count, also when a second count of the day changes its row.
TEST_P(StockTakeTest, FeedCountComparesWithAndBooksToTheChosenLocationOnly) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    ASSERT_NO_FATAL_FAILURE(StoreMaizeFigures());
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ShortWaits waits;
    RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("SILO 1", "MAIZE"), Count("6700")});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(FieldTexts(shown_[1])[5], "6,750.00");
    EXPECT_EQ(FieldTexts(shown_[1])[11], "SILO 1");
    EXPECT_EQ(DayRows(), std::vector<std::string>{
                             "MAIZE|INITIAL STOCKTAKE||-50.00|INITIAL STOCKTAKE|IS12026-12-14|SILO 1|ANN"});
    EXPECT_EQ(HeldAt("MAIZE", "SILO 1"), 6700);
    EXPECT_EQ(HeldAt("MAIZE", "KESTRAVON"), 10510);
    EXPECT_NE(csv_.find("\"MAIZE\",\"\",\"6,750.00\",\"(50.00)\",\"6,700.00\""), std::string::npos) << csv_;
    EXPECT_NE(html_.find("<b>Location:</b><br>SILO 1"), std::string::npos);
    EXPECT_EQ(Stored("MAIZE"),
              (std::vector<std::string>{"KESTRAVON|10510.00", "SILO 1|6700.00", "total 17210.00"}));

    RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("SILO 1", "MAIZE"), Count("6600")});
    EXPECT_EQ(HeldAt("MAIZE", "SILO 1"), 6600);
    EXPECT_EQ(Stored("MAIZE"),
              (std::vector<std::string>{"KESTRAVON|10510.00", "SILO 1|6600.00", "total 17110.00"}));

    // Without a chosen material the walk offers what SILO 1 holds: MAIZE alone.
    RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("SILO 1"), Press("Process")});
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(FieldTexts(shown_[1])[1], "MAIZE");
}

// A count whose stored figures cannot be written is not booked at all: its ledger row, pseudo order and
// order number go with them (a new count), or the row of the day keeps what it held (a second count),
// the box says what failed, and the page lists nothing.
TEST_P(StockTakeTest, ACountIsBookedWithItsStoredFiguresOrNotAtAll) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    ASSERT_NO_FATAL_FAILURE(StoreMaizeFigures());
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ShortWaits waits;
    RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("SILO 1", "MAIZE"), Count("6700")});
    ASSERT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    const std::vector<std::string> counted = DayRows();
    ASSERT_EQ(counted.size(), 1u);
    const std::string sequence = One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME = 'Raw_Material_Order'");
    const std::string orders = "SELECT COUNT(*) FROM Raw_Material_Order WHERE Order_Date = '2026-12-14'";
    ASSERT_EQ(One(orders), "1");
    if (GetParam() == TestDbKind::Sqlite) {
        ASSERT_TRUE(Exec("CREATE TRIGGER keep_total BEFORE UPDATE ON Raw BEGIN SELECT RAISE(ABORT, 'kept'); "
                         "END"));
    } else {
        ASSERT_TRUE(Exec("CREATE FUNCTION refuse_row() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'kept'; "
                         "END $$ LANGUAGE plpgsql"));
        ASSERT_TRUE(Exec("CREATE TRIGGER keep_total BEFORE UPDATE ON Raw FOR EACH ROW EXECUTE FUNCTION "
                         "refuse_row()"));
    }
    // The row of the day again, then a new count at KESTRAVON.
    RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("SILO 1", "MAIZE"), Count("6600")});
    RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("KESTRAVON", "MAIZE"), Count("10000")});
    ASSERT_EQ(boxes.Shown().size(), 2u);
    for (const auto& box : boxes.Shown())
        EXPECT_EQ(box.Caption, "SQL Error");
    EXPECT_EQ(DayRows(), counted);
    EXPECT_EQ(One(orders), "1");
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME = 'Raw_Material_Order'"), sequence);
    EXPECT_EQ(HeldAt("MAIZE", "SILO 1"), 6700);
    EXPECT_EQ(HeldAt("MAIZE", "KESTRAVON"), 10510);
    EXPECT_EQ(Stored("MAIZE"),
              (std::vector<std::string>{"KESTRAVON|10510.00", "SILO 1|6700.00", "total 17210.00"}));
    EXPECT_EQ(CountOf(html_, "<td align='left'>MAIZE</td>"), 0);
    EXPECT_EQ(opened.Opened().size(), 1u);
}

// Every count booked has its page row, and the grand totals add up those rows and nothing else.  Walked
// with a database failure at each call that a count's press sets going, a first count of the day (a new
// stock-take) and a second one (the row of the day changed again) are either booked, listed and totalled,
// or not booked, not listed and not totalled, with a box that says what failed.
void StockTakeTest::WalkACountThroughEveryFailure(bool secondCount) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    ASSERT_NO_FATAL_FAILURE(StoreMaizeFigures());
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ShortWaits waits;
    // An empty cell, or a figure of nothing however the report option shows it.
    auto nothing = [](const std::string& cell) {
        return cell.find_first_of("123456789") == std::string::npos;
    };
    {
        ASSERT_NO_FATAL_FAILURE(
            ExecAll({"DELETE FROM Raw_Material_Received WHERE Received_Date = '2026-12-14'",
                     "DELETE FROM Raw_Material_Order WHERE Order_Date = '2026-12-14'"}));
        if (secondCount) {
            RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("SILO 1", "MAIZE"), Count("6700")});
            ASSERT_EQ(HeldAt("MAIZE", "SILO 1"), 6700);
        }
        int booked = 0, notBooked = 0;
        for (long n = 1;; ++n) {
            SCOPED_TRACE("failing call " + std::to_string(n));
            if (!secondCount) {
                ASSERT_NO_FATAL_FAILURE(
                    ExecAll({"DELETE FROM Raw_Material_Received WHERE Received_Date = '2026-12-14'",
                             "DELETE FROM Raw_Material_Order WHERE Order_Date = '2026-12-14'"}));
            }
            const double before = HeldAt("MAIZE", "SILO 1");
            const double quantity = 6000 + static_cast<double>(n);
            const size_t boxesBefore = boxes.Shown().size();
            TDialogScript count = Count(std::to_string(6000 + n).c_str());
            count.AsPressed = [n] { SqlFaultArm(n, "HYT00"); };
            RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("SILO 1", "MAIZE"), count});
            const bool fired = SqlFaultFired();
            SqlFaultDisarm();
            const double after = HeldAt("MAIZE", "SILO 1");
            ASSERT_TRUE(after == before || after == quantity) << after;
            const std::vector<std::string> row = CsvCells("MAIZE"), totals = CsvCells("Grand Totals");
            ASSERT_EQ(totals.size(), 8u) << csv_;
            if (after == quantity) {
                ++booked;
                ASSERT_EQ(row.size(), 8u) << csv_;
                // On hand, adjustment and counted, then the stock value and the variance when priced.
                for (size_t i : {2u, 3u, 4u})
                    EXPECT_EQ(totals[i], row[i]) << i;
                for (size_t i : {6u, 7u}) {
                    if (row[5].empty())
                        EXPECT_TRUE(nothing(totals[i])) << totals[i];
                    else
                        EXPECT_EQ(totals[i], row[i]) << i;
                }
            } else {
                ++notBooked;
                EXPECT_TRUE(row.empty()) << csv_;
                for (size_t i : {2u, 3u, 4u, 6u, 7u})
                    EXPECT_TRUE(nothing(totals[i])) << i << ": " << totals[i];
                EXPECT_GT(boxes.Shown().size(), boxesBefore);
            }
            if (!fired)
                break;
        }
        EXPECT_GT(booked, 0);
        EXPECT_GT(notBooked, 5);
    }
}

TEST_P(StockTakeTest, TheGrandTotalsAddTheRowsOfTheFirstCountsBookedAndNothingElse) {
    WalkACountThroughEveryFailure(false);
}

TEST_P(StockTakeTest, TheGrandTotalsAddTheRowsOfTheSecondCountsBookedAndNothingElse) {
    WalkACountThroughEveryFailure(true);
}

// A count that is not wholly a plain number not below 0 is refused with a box and asked again with what
// was typed; it never books 0 or stock below nothing (the feed count) or empties a container (the
// container count).
TEST_P(StockTakeTest, ACountThatIsNotANumberIsAskedAgain) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ShortWaits waits;
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    RunByName("RawMaterialStockTakeWizard", "wzRawStock",
              {First("SILO 1", "MAIZE"), Count("1,200"), Count("12O"), Count("12,5"), Count("6,750.00"),
               Count("-1200"), Count("1e3"), Count("+6800"), Count("-0"), Count(" 6800 ")});
    ASSERT_EQ(boxes.Shown().size(), 8u);
    for (const auto& box : boxes.Shown()) {
        EXPECT_EQ(box.Text, "The Stock Take Qty must be a number, for example 1200 or 12.5.");
        EXPECT_EQ(box.Caption, "Warning Message");
    }
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].Runs, 9);
    EXPECT_EQ(HeldAt("MAIZE", "SILO 1"), 6800);

    // The container count: a refused row writes nothing of the material, also after Cancel.
    ASSERT_TRUE(Exec("UPDATE Family_Type SET is_default = 'No'"));
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PELLET"));
    RunByName("RawMaterialStockTakeWizard", "wzRawStock",
              {First("KESTRAVON", "MAIZE"), Press("Process", {{"StockTakeQty1", "7,900"}}), Press("Cancel")});
    ASSERT_EQ(boxes.Shown().size(), 9u);
    EXPECT_EQ(boxes.LastText(), "The Stock Take Qty must be a number, for example 1200 or 12.5.");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Raw_Material_Received WHERE Location_Name = 'KESTRAVON' AND "
                     "Received_Date = '2026-12-14'"),
              0);
    // Asked again, the page keeps what was typed; the figure mended, it is written.
    RunByName("RawMaterialStockTakeWizard", "wzRawStock",
              {First("KESTRAVON", "MAIZE"), Press("Process", {{"StockTakeQty1", "79OO"}}),
               Press("Process", {{"StockTakeQty1", "-7900"}}), Press("Process", {{"StockTakeQty1", "7.9e3"}}),
               Press("Process", {{"StockTakeQty1", "7900"}}), Press("Cancel")});
    ASSERT_EQ(boxes.Shown().size(), 12u);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].Runs, 4);
    EXPECT_EQ(Figures("SELECT Container_No, Qty_Received FROM Raw_Material_Received WHERE Location_Name = "
                      "'KESTRAVON' AND Received_Date = '2026-12-14'",
                      {1}),
              std::vector<std::string>{"C100001|7900.00"});
}

TEST_P(StockTakeTest, FirstDialogAsksForDatePersonAndLocationAndACountWithoutNewRowsOpensNoPage) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("feed"));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ShortWaits waits;
    TDialogScript noDate = First("SILO 1");
    noDate.Values["StockTakeDate"] = "";
    TDialogScript noPerson = First("SILO 1");
    noPerson.Values["Person"] = "";
    TDialogScript noLocation = First("");
    RunByName("RawMaterialStockTakeWizard", "wzRawStock",
              {noDate, noPerson, noLocation, First("SILO 1", "SALT"), Press("Process")});
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Please select a Stock Take Date");
    EXPECT_EQ(boxes.Shown()[1].Text, "Please select a Person Responsible");
    EXPECT_EQ(boxes.Shown()[2].Text, "Please select a Location");
    // A chosen material is counted even when it is not stock-controlled; skipped, nothing is written.
    EXPECT_EQ(FieldTexts(shown_.back())[1], "SALT");
    EXPECT_TRUE(DayRows().empty());
    EXPECT_NE(html_.find("Grand Totals"), std::string::npos);
    EXPECT_TRUE(opened.Opened().empty());
}

TEST_P(StockTakeTest, WithoutItsCsvFileTheWizardEndsBeforeItsDialog) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ASSERT_TRUE(CreateDirectoryA(InFolder("wzRawStock.csv").c_str(), nullptr));
    RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("SILO 1")});
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(html_, "");
    EXPECT_TRUE(opened.Opened().empty());
}

TEST_P(StockTakeTest, ContainerCountWritesEachContainersContentsWithAPricedStockTakeRow) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PELLET"));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ShortWaits waits;
    // MAIZE's containers at KESTRAVON in receipt order: GRAINCORP's C100001 and the adjustment's (GRAINFLOW's
    // C100002 stands in SILO 1).
    RunByName("RawMaterialStockTakeWizard", "wzRawStock",
              {First("KESTRAVON", "MAIZE"), Press("Process", {{"StockTakeQty1", "7900"}, {"ZeroQty2", "1"}}),
               Press("Cancel")});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    ASSERT_EQ(shown_.size(), 2u);
    std::vector<std::string> texts = FieldTexts(shown_[1]);
    EXPECT_EQ(
        std::vector<std::string>(texts.begin() + 13, texts.begin() + 20),
        (std::vector<std::string>{"1001", "GRAINCORP", "kg", "C100001", "IB1001", "8,000.00", "8,000.00"}));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("C100002")), 0);
    EXPECT_EQ(DayRows(), (std::vector<std::string>{
                             "MAIZE|C100001|IB1001|7900.00|INITIAL STOCKTAKE|IS12026-12-14|KESTRAVON|ANN",
                             "MAIZE||SA1|0.00|INITIAL STOCKTAKE|IS22026-12-14|KESTRAVON|ANN"}));
    // Each container row has its completed pseudo order under the same reference, numbered in turn.
    EXPECT_EQ(
        Figures(
            "SELECT Order_No, Raw_Material_Name, Supplier_Name, Qty_Ordered, Status FROM Raw_Material_Order "
            "WHERE Order_Date = '2026-12-14' ORDER BY Order_No",
            {3}),
        (std::vector<std::string>{"IS12026-12-14|MAIZE|INITIAL STOCKTAKE|7900.00|Completed",
                                  "IS22026-12-14|MAIZE|INITIAL STOCKTAKE|0.00|Completed"}));
    EXPECT_EQ(One("SELECT NEXTID FROM SEQNUM WHERE TABLENAME = 'Raw_Material_Order'"), "3");
    // One price row of the day, at the material's latest price: the second container is still priced.
    EXPECT_EQ(
        Figures("SELECT Supplier_Name, Purchase_Size, Purchase_Price, Ingred_Price_Unit, Price_Per_Unit FROM "
                "Supplier_Raw_Material WHERE Raw_Material_Name = 'MAIZE' AND Price_Date = '2026-12-14'",
                {1, 2, 3, 4}),
        std::vector<std::string>{"STOCKTAKE|1.00|0.32|0.32|0.32"});
    EXPECT_EQ(CountOf(html_, "No Price Record Found"), 0);
    // The location's stored figure is what the ledger now holds there: each count holds what its container
    // held, so C100001's receipt of 8000 and the adjustment's 10 are in their counts, not beside them.
    EXPECT_NEAR(Number("SELECT Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name = 'MAIZE' AND "
                       "Location_Name = 'KESTRAVON'"),
                HeldAt("MAIZE", "KESTRAVON") - 8000 - 10, 0.005);
    // On hand, adjustment Q - C, new quantity, and the variance valued on the adjustment.
    EXPECT_NE(csv_.find("\"MAIZE\",\"C100001\",\"8,000.00\",\"(100.00)\",\"7,900.00\",\"0.32\",\"2,528.00\","
                        "\"(32.00)\""),
              std::string::npos)
        << csv_;
    // A zero count shows as such, and the totals keep the sign of the adjustment they add up.
    EXPECT_NE(csv_.find("\"MAIZE\",\"\",\"10.00\",\"(10.00)\",\"0.00\","), std::string::npos) << csv_;
    EXPECT_NE(csv_.find("\"Grand Totals\",\"\",\"8,010.00\",\"(110.00)\",\"7,900.00\",\"\",\"2,528.00\","
                        "\"(35.20)\""),
              std::string::npos)
        << csv_;
    // The headings break their lines.
    EXPECT_EQ(CountOf(html_, "Variance Value * <BR> Based on Current Price"), 1);
    Compare("wzRawStock_containers");
    std::string png = ScreenshotPath(std::string("wzrawstock-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(RenderPageToPng(InFolder("wzRawStock.htm"), png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;

    // A second count of the day updates the container's row instead of adding one.
    RunByName("RawMaterialStockTakeWizard", "wzRawStock",
              {First("KESTRAVON", "MAIZE"), Press("Process", {{"StockTakeQty1", "7800"}}), Press("Cancel")});
    ASSERT_EQ(DayRows().size(), 2u);
    EXPECT_EQ(DayRows()[0], "MAIZE|C100001|IB1001|7800.00|INITIAL STOCKTAKE|IS12026-12-14|KESTRAVON|ANN");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Supplier_Raw_Material WHERE Price_Date = '2026-12-14'"), 1);

    // SILO 1's count offers the container that stands there, with all it received.
    RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("SILO 1", "MAIZE"), Press("Cancel")});
    ASSERT_EQ(shown_.size(), 2u);
    texts = FieldTexts(shown_[1]);
    EXPECT_EQ(
        std::vector<std::string>(texts.begin() + 13, texts.begin() + 20),
        (std::vector<std::string>{"1002", "GRAINFLOW", "kg", "C100002", "IB1002", "2,000.00", "2,000.00"}));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("C100001")), 0);
}

// A material whose stock is kept is marked "Yes" in any case, as the estimator costs it: the stock take
// counts it and the stock reports list it.
TEST_P(StockTakeTest, EveryStockReportTakesTheStockKeptFlagInAnyCase) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("FEED"));
    ASSERT_TRUE(Exec("UPDATE Raw SET No_Stock_Control = 'YES' WHERE Raw_Material_Name = 'MAIZE'"));
    ASSERT_TRUE(Exec("UPDATE Raw SET No_Stock_Control = 'yes' WHERE Raw_Material_Name = 'FISH MEAL'"));
    ASSERT_TRUE(Exec("INSERT INTO Raw_Material_Location (Raw_Material_Name, Location_Name, Units, Archive) "
                     "VALUES ('SALT', 'KESTRAVON', 'kg', 'No')"));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("KESTRAVON"), Press("Cancel")});
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(FieldTexts(shown_[1])[1], "FISH MEAL");
    const char* const reports[][2] = {
        {"RawMaterialTotalStocks", "TOTSTOCK"},
        {"RawMaterialLocation", "RAWMATLC"},
        {"RawMaterialReorder", "RAWREORD"},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r[0]);
        RunByName(r[0], r[1], {TDialogScript{}});
        EXPECT_NE(csv_.find("\"MAIZE\""), std::string::npos) << csv_;
        EXPECT_NE(csv_.find("\"FISH MEAL\""), std::string::npos) << csv_;
        EXPECT_EQ(csv_.find("\"SALT\""), std::string::npos) << csv_;
    }
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

TEST_P(StockTakeTest, ContainersPageElevenToADialogAndBackReturnsToTheFirstDialog) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PELLET"));
    ASSERT_TRUE(
        Exec("INSERT INTO Raw (Raw_Material_No, Raw_Material_Name, Units, No_Stock_Control, Archive) VALUES "
             "(2001, 'BULK', 'kg', 'Yes', 'No')"));
    for (int c = 1; c <= 12; ++c) {
        char sql[400];
        std::snprintf(
            sql, sizeof sql,
            "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, "
            "Received_Time, "
            "Qty_Received, Supplier, Internal_Batch_Code, Container_No, Reference_Number) VALUES ('BULK', "
            "'SILO 1', '2026-11-%02d', '08:00:00', 100, 'GRAINCORP', 'ib%02d', 'B%02d', 'R%02d')",
            c, c, c, c);
        ASSERT_TRUE(Exec(sql)) << direct_.LastError();
    }
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ShortWaits waits;
    RunByName("RawMaterialStockTakeWizard", "wzRawStock",
              {First("SILO 1", "BULK"), Press("Process", {{"StockTakeQty1", "90"}}),
               Press("Process", {{"StockTakeQty1", "95"}}), Press("Cancel")});
    ASSERT_EQ(shown_.size(), 3u);
    // Received and current quantity of each container shown.
    auto shownFigures = [](const ScriptedDialogs::TShown& shown) {
        std::vector<std::string> texts = FieldTexts(shown);
        return std::count(texts.begin(), texts.end(), std::string("100.00"));
    };
    EXPECT_EQ(shownFigures(shown_[1]), 2 * 11);
    EXPECT_EQ(shownFigures(shown_[2]), 2);
    // Batch codes are written in capitals; the first and the twelfth container were counted.
    EXPECT_EQ(
        Figures("SELECT Container_No, Internal_Batch_Code, Qty_Received FROM Raw_Material_Received WHERE "
                "Received_Date = '2026-12-14' ORDER BY Container_No",
                {2}),
        (std::vector<std::string>{"B01|IB01|90.00", "B12|IB12|95.00"}));
    // BULK is registered at the location it was counted at.
    EXPECT_EQ(
        Lines("SELECT Location_Name, Units FROM Raw_Material_Location WHERE Raw_Material_Name = 'BULK'"),
        std::vector<std::string>{"SILO 1|Kg"});
    // No price at all: the price row holds 0, and the page says so.
    EXPECT_EQ(Lines("SELECT Supplier_Name FROM Supplier_Raw_Material WHERE Raw_Material_Name = 'BULK'"),
              std::vector<std::string>{"STOCKTAKE"});
    EXPECT_EQ(Number("SELECT Price_Per_Unit FROM Supplier_Raw_Material WHERE Raw_Material_Name = 'BULK'"), 0);
    EXPECT_EQ(CountOf(html_, "No Price Record Found"), 2);

    // Back on the material writes nothing of it and shows the first dialog again.
    RunByName("RawMaterialStockTakeWizard", "wzRawStock",
              {First("SILO 1", "BULK"), Press("Back", {{"StockTakeQty1", "1"}}), Press("Cancel")});
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].Runs, 2);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Raw_Material_Received WHERE Received_Date = '2026-12-14'"), 2);
}

// The receipts carry their batch codes in small letters, the counts write them in capitals and the
// estimator draws under the count's code: a container counted empty is not offered again, and one
// counted to 40 offers 40 less what was drawn from it since, later on the count's day too.
TEST_P(StockTakeTest, AContainerCountedEmptyStaysEmptyWhateverTheLetterCaseOfItsBatchCode) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PELLET"));
    ASSERT_NO_FATAL_FAILURE(ExecAll(
        {// Not the plant's first stock take: its rows are STOCKTAKE rows.
         "INSERT INTO Carrier (Name, Carrier_Code) VALUES ('INITIAL STOCKTAKE', 'IS')",
         "INSERT INTO Raw (Raw_Material_No, Raw_Material_Name, Units, No_Stock_Control, Archive) VALUES "
         "(2001, 'BULK', 'kg', 'Yes', 'No')",
         "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, Received_Time, "
         "Qty_Received, Supplier, Internal_Batch_Code, Container_No, Reference_Number) VALUES ('BULK', "
         "'SILO 1', '2026-11-01', '08:00:00', 100, 'GRAINCORP', 'ib01', 'B01', 'R01')",
         "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, Received_Time, "
         "Qty_Received, Supplier, Internal_Batch_Code, Container_No, Reference_Number) VALUES ('BULK', "
         "'SILO 1', '2026-11-02', '08:00:00', 100, 'GRAINCORP', 'ib02', 'B02', 'R02')"}));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ShortWaits waits;
    RunByName("RawMaterialStockTakeWizard", "wzRawStock",
              {First("SILO 1", "BULK"), Press("Process", {{"ZeroQty1", "1"}, {"StockTakeQty2", "40"}}),
               Press("Cancel")});
    ASSERT_EQ(Figures("SELECT Internal_Batch_Code, Supplier, Qty_Received FROM Raw_Material_Received WHERE "
                      "Received_Date = '2026-12-14' ORDER BY 1",
                      {2}),
              (std::vector<std::string>{"IB01|STOCKTAKE|0.00", "IB02|STOCKTAKE|40.00"}));
    // Making drew from the container before the count that day (in the count), after it that day, and
    // the next day.
    for (const char* drawn : {"'2026-12-14', '08:00:00', -7", "'2026-12-14', '17:00:00', -5",
                              "'2026-12-15', '07:00:00', -15"})
        ASSERT_TRUE(Exec("INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, "
                         "Received_Time, Qty_Received, Supplier, Internal_Batch_Code, Container_No) VALUES "
                         "('BULK', 'SILO 1', " +
                         std::string(drawn) + ", 'PRODUCT ESTIMATOR', 'IB02', 'B02')"))
            << direct_.LastError();
    RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("SILO 1", "BULK"), Press("Cancel")});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    ASSERT_EQ(shown_.size(), 2u);
    std::vector<std::string> texts = FieldTexts(shown_[1]);
    ASSERT_GE(texts.size(), 20u);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 13, texts.begin() + 20),
              (std::vector<std::string>{"R02", "GRAINCORP", "kg", "B02", "ib02", "100.00", "20.00"}));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("B01")), 0);
}

// BULK's container B01 stands in SILO 1; making draws from it at the default location KESTRAVON, the
// production store, and a little is drawn at SILO 1 itself.  The count of SILO 1 offers the container with
// what SILO 1's stock figure holds of it, before and after the count: the draws booked at KESTRAVON are
// that store's, and once the container is counted they are in its count, so KESTRAVON holds nothing
// below nothing for them.
TEST_P(StockTakeTest, AContainerIsCountedAgainstTheDrawsItsOwnStoreHolds) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PELLET"));
    auto draw = [&](const char* location, const char* date, const char* quantity) {
        ASSERT_TRUE(Exec(std::string("INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, "
                                     "Received_Date, Received_Time, Qty_Received, Supplier, "
                                     "Internal_Batch_Code, Container_No) VALUES ('BULK', '") +
                         location + "', '" + date + "', '07:00:00', " + quantity +
                         ", 'PRODUCT ESTIMATOR', 'IB01', 'B01')"))
            << direct_.LastError();
    };
    ASSERT_NO_FATAL_FAILURE(ExecAll(
        {"INSERT INTO Carrier (Name, Carrier_Code) VALUES ('INITIAL STOCKTAKE', 'IS')",
         "INSERT INTO Raw (Raw_Material_No, Raw_Material_Name, Units, No_Stock_Control, Archive) VALUES "
         "(2001, 'BULK', 'kg', 'Yes', 'No')",
         "INSERT INTO Raw_Material_Location (Raw_Material_Name, Location_Name, Units, Archive) VALUES "
         "('BULK', 'SILO 1', 'kg', 'No')",
         "INSERT INTO Raw_Material_Location (Raw_Material_Name, Location_Name, Units, Archive) VALUES "
         "('BULK', 'KESTRAVON', 'kg', 'No')",
         "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, Received_Time, "
         "Qty_Received, Supplier, Internal_Batch_Code, Container_No, Reference_Number) VALUES ('BULK', "
         "'SILO 1', '2026-11-01', '08:00:00', 100, 'GRAINCORP', 'IB01', 'B01', 'R01')"}));
    ASSERT_NO_FATAL_FAILURE(draw("KESTRAVON", "2026-11-10", "-30"));
    ASSERT_NO_FATAL_FAILURE(draw("SILO 1", "2026-11-11", "-5"));
    // What a store's stock figure holds of BULK, by the rule every stock figure keeps.
    auto figure = [&](const char* location) {
        return Number("SELECT COALESCE(SUM(Qty_Received), 0) FROM " + report::HeldLedger("BULK") +
                      " WHERE Location_Name = '" + location + "'");
    };
    auto currentQty = [&]() {
        std::vector<std::string> texts = FieldTexts(shown_[1]);
        return texts.size() > 19 ? texts[19] : std::string("no row");
    };
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ShortWaits waits;
    RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("SILO 1", "BULK"), Press("Cancel")});
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(figure("SILO 1"), 95);
    EXPECT_EQ(currentQty(), "95.00");

    // Counted: 65 is left of it.  SILO 1 holds the count, and the draws before it are in it.
    RunByName("RawMaterialStockTakeWizard", "wzRawStock",
              {First("SILO 1", "BULK"), Press("Process", {{"StockTakeQty1", "65"}}), Press("Cancel")});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_EQ(figure("SILO 1"), 65);
    EXPECT_EQ(figure("KESTRAVON"), 0);
    EXPECT_EQ(
        Figures("SELECT Location_Name, Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name = "
                "'BULK' AND Location_Name = 'SILO 1'",
                {1}),
        std::vector<std::string>{"SILO 1|65.00"});
    // The page sets the count against what SILO 1 held.
    EXPECT_NE(csv_.find("\"BULK\",\"B01\",\"95.00\",\"(30.00)\",\"65.00\""), std::string::npos) << csv_;

    // Drawn again at both stores after the count: the next count offers what SILO 1 holds.
    ASSERT_NO_FATAL_FAILURE(draw("KESTRAVON", "2026-12-15", "-10"));
    ASSERT_NO_FATAL_FAILURE(draw("SILO 1", "2026-12-16", "-4"));
    RunByName("RawMaterialStockTakeWizard", "wzRawStock", {First("SILO 1", "BULK"), Press("Cancel")});
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(figure("SILO 1"), 61);
    EXPECT_EQ(currentQty(), "61.00");
}

// A delivery stored without a supplier holds stock like any other: its container is offered for counting.
TEST_P(StockTakeTest, AContainerDeliveredWithoutASupplierIsCounted) {
    ASSERT_NO_FATAL_FAILURE(DefaultFamilyType("PELLET"));
    ASSERT_NO_FATAL_FAILURE(ExecAll(
        {"INSERT INTO Raw (Raw_Material_No, Raw_Material_Name, Units, No_Stock_Control, Archive) VALUES "
         "(2001, 'BULK', 'kg', 'Yes', 'No')",
         "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, Received_Time, "
         "Qty_Received, Internal_Batch_Code, Container_No, Reference_Number) VALUES ('BULK', 'SILO 1', "
         "'2026-11-01', '08:00:00', 500, 'IB09', 'B09', 'R09')"}));
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ShortWaits waits;
    RunByName("RawMaterialStockTakeWizard", "wzRawStock",
              {First("SILO 1", "BULK"), Press("Process", {{"StockTakeQty1", "480"}}), Press("Cancel")});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    ASSERT_EQ(shown_.size(), 2u);
    std::vector<std::string> texts = FieldTexts(shown_[1]);
    ASSERT_GE(texts.size(), 20u);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 13, texts.begin() + 20),
              (std::vector<std::string>{"R09", "", "kg", "B09", "IB09", "500.00", "500.00"}));
    EXPECT_EQ(Figures("SELECT Container_No, Internal_Batch_Code, Qty_Received FROM Raw_Material_Received WHERE "
                      "Received_Date = '2026-12-14'",
                      {2}),
              std::vector<std::string>{"B09|IB09|480.00"});
}

// Rows naming CORN, which shares MAIZE's material number, in every table a combine changes.
const char* const CornRows[] = {
    "INSERT INTO Raw (Raw_Material_No, Raw_Material_Name, Units, No_Stock_Control, Archive) VALUES (1001, "
    "'CORN', "
    "'kg', 'Yes', 'No')",
    "INSERT INTO Cust_Raw_Order_Item (Order_No, Cust_no, Order_Date, Raw_Material_Name) VALUES ('SO9', "
    "'C001', "
    "'2026-03-01', 'CORN')",
    "INSERT INTO Lab_Result (Record_Id, Raw_Material_Name) VALUES (9001, 'CORN')",
    "INSERT INTO Master_Product_Ingredient (Recipe_No, Family_Name, Family_Type, Product_Size, Version_No, "
    "Created_Date, Created_Time, Raw_Material_Name) VALUES (12, 'LAYER', 'MASH', 'N/A', 1, '2026-01-01', "
    "'08:00:00', 'CORN')",
    "INSERT INTO MP_Raw_Material_History (Product_Size, Raw_Material_Name) VALUES ('N/A', 'CORN')",
    "INSERT INTO NIR_Result (Record_Id, Sample_Id, Sample_Date, Raw_Material_Name) VALUES (9001, 1, "
    "'2026-03-01', "
    "'CORN')",
    "INSERT INTO Raw_Material_Expenses (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
    "Product_Size, "
    "Package_Size, Created_Date, Created_Time, Raw_Material_Name, Internal_Batch_Code) VALUES ('2026-03-01', "
    "'R9', "
    "12, 'LAYER', 'MASH', 'N/A', 25, '2026-01-01', '08:00:00', 'CORN', 'IB9')",
    "INSERT INTO Raw_Material_Batch (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
    "Product_Size, "
    "Package_Size, Created_Date, Created_Time, Raw_Material_Name, Batch_No) VALUES ('2026-03-01', 'R9', 12, "
    "'LAYER', 'MASH', 'N/A', 25, '2026-01-01', '08:00:00', 'CORN', 1)",
    "INSERT INTO Raw_Mat_Prod_Estimate (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
    "Product_Size, "
    "Package_Size, Created_Date, Created_Time, Raw_Material_Name, Internal_Batch_Code) VALUES ('2026-03-01', "
    "'R9', "
    "12, 'LAYER', 'MASH', 'N/A', 25, '2026-01-01', '08:00:00', 'CORN', 'IB9')",
    "INSERT INTO Raw_Material_Invoice (Cust_No, Order_No, Order_Date, Raw_Material_Name, Location_Name, "
    "Qty_Delivered) VALUES ('C001', 'SO9', '2026-03-01', 'CORN', 'SILO 1', 5)",
    "INSERT INTO Raw_Material_Order (Order_No, Raw_Material_Name, Qty_Ordered, Status) VALUES ('9001', "
    "'CORN', 50, "
    "'Active')",
    "INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, Received_Time, "
    "Qty_Received, Supplier, Order_Raw_Material_Name) VALUES ('CORN', 'KESTRAVON', '2026-03-01', '08:00:00', "
    "50, 'GRAINCORP', 'CORN')",
    "INSERT INTO Raw_Material_Return (Raw_Material_Name) VALUES ('CORN')",
    "INSERT INTO Raw_Material_Spec (Spec_Date, Raw_Material_Name) VALUES ('2026-01-01', 'CORN')",
    "INSERT INTO Raw_Mat_In_Transit (Order_No, Raw_Material_Name, Qty_In_Transit) VALUES ('9001', 'CORN', "
    "10)",
    "INSERT INTO Raw_Mat_Spec_Item (Spec_Date, Spec_Time, Raw_Material_Name, Constituent) VALUES "
    "('2026-01-01', "
    "'08:00:00', 'CORN', 'PROTEIN')",
    "INSERT INTO Supplier_Raw_Material (Supplier_Name, Raw_Material_Name, Price_Date, Price_Per_Unit) VALUES "
    "('GRAINCORP', 'CORN', '2026-03-01', 0.29)",
    "INSERT INTO Test_Schedule_Raw (Test_Year, test_name, Raw_Material_Name) VALUES (2026, 'MOISTURE', "
    "'CORN')",
    "INSERT INTO Raw_Mat_QC_Spec (Raw_Material_Name, Item_Name) VALUES ('CORN', 'ODOUR')",
    // At a location MAIZE has, and at one it has not.
    "INSERT INTO Raw_Material_Location (Raw_Material_Name, Location_Name, Qty_On_Hand, Stock_Take, Units, "
    "Archive) "
    "VALUES ('CORN', 'KESTRAVON', 40, 5, 'kg', 'No')",
    "INSERT INTO Raw_Material_Location (Raw_Material_Name, Location_Name, Qty_On_Hand, Units, Archive) "
    "VALUES "
    "('CORN', 'SILO 9', 12, 'kg', 'No')",
    "UPDATE Raw_Material_Location SET Qty_On_Hand = 100 WHERE Raw_Material_Name = 'MAIZE' AND Location_Name "
    "= "
    "'KESTRAVON'",
};

class RawMaintenanceTest : public StockTakeTest {
protected:
    void Prepare() override {
        StockTakeTest::Prepare();
        if (!HasFatalFailure())
            ExecAll(CornRows);
    }
    // Every row of the eighteen tables, of Raw and of the location rows, one text each.
    std::vector<std::string> Snapshot() {
        std::vector<std::string> all;
        for (const char* table : report::CombinedTables)
            for (const std::string& line :
                 Lines(std::string("SELECT Raw_Material_Name, COUNT(*) FROM ") + table +
                       " GROUP BY Raw_Material_Name ORDER BY Raw_Material_Name"))
                all.push_back(std::string(table) + ":" + line);
        for (const std::string& line : Lines("SELECT Raw_Material_Name FROM Raw ORDER BY 1"))
            all.push_back("Raw:" + line);
        for (const std::string& line :
             Figures("SELECT Raw_Material_Name, Location_Name, Qty_On_Hand, Stock_Take FROM "
                     "Raw_Material_Location ORDER BY 1, 2",
                     {2, 3}))
            all.push_back("Location:" + line);
        return all;
    }
    size_t Named(const std::vector<std::string>& snapshot, const std::string& name) {
        size_t n = 0;
        for (const std::string& line : snapshot)
            n += line.find(":" + name + "|") != std::string::npos ||
                 line.find(":" + name) + name.size() + 1 == line.size();
        return n;
    }
};

TEST_P(RawMaintenanceTest, CombineMovesEveryTableAndAddsTheLocationQuantities) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    ExecAll(
        {"UPDATE Raw SET Total_Qty = 100 WHERE Raw_Material_Name = 'MAIZE'",
         "UPDATE Raw SET Total_Qty = 52 WHERE Raw_Material_Name = 'CORN'",
         // A run whose reblended product goes back into CORN, not posted yet.
         "INSERT INTO Master_Product_Production (Prod_Date, Prod_Run_No, Recipe_No, Family_Name, "
         "Family_Type, "
         "Product_Size, Package_Size, Created_Date, Created_Time, Raw_Material_Name) VALUES ('2026-03-01', "
         "'R77', 1, 'LAYER', 'FEED', 'PELLET', 25, '2026-03-01', '08:00:00', 'CORN')"});
    RunByName("RawMaterialMaintenanceWizard", "wzRaw",
              {Press("Process", {{"Raw", "MAIZE"}, {"RawCombo", "CORN"}}), Press("Cancel")});
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
    EXPECT_EQ(boxes.Shown()[0].Text, "Wizard completed Successfully");
    EXPECT_EQ(Lines("SELECT Raw_Material_Name FROM Master_Product_Production WHERE Prod_Run_No = 'R77'"),
              (std::vector<std::string>{"MAIZE"}));
    for (const char* table : report::CombinedTables) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Number(std::string("SELECT COUNT(*) FROM ") + table + " WHERE Raw_Material_Name = 'CORN'"),
                  0);
        EXPECT_GE(Number(std::string("SELECT COUNT(*) FROM ") + table + " WHERE Raw_Material_Name = 'MAIZE'"),
                  1);
    }
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Raw WHERE Raw_Material_Name = 'CORN'"), 0);
    // Other columns naming the material stay as they were.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Raw_Material_Received WHERE Order_Raw_Material_Name = 'CORN'"), 1);
    EXPECT_EQ(
        Figures(
            "SELECT Raw_Material_Name, Location_Name, COALESCE(Qty_On_Hand, -1), COALESCE(Stock_Take, -1) "
            "FROM Raw_Material_Location WHERE Raw_Material_Name IN ('MAIZE', 'CORN') ORDER BY 2",
            {2, 3}),
        (std::vector<std::string>{"MAIZE|KESTRAVON|140.00|5.00", "MAIZE|SILO 1|-1.00|-1.00",
                                  "MAIZE|SILO 9|12.00|-1.00"}));
    // The total takes the deleted material's with its stock: the sum over the kept material's locations.
    EXPECT_EQ(Number("SELECT Total_Qty FROM Raw WHERE Raw_Material_Name = 'MAIZE'"), 152);
    // The dialog came back after Process and lists CORN no more.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Runs, 2);
    EXPECT_TRUE(opened.Opened().empty());
    EXPECT_EQ(html_, "");
}

// MAIZE has its own row of every key of CORN's specification, price, schedule, history, QC item and
// return rows: MAIZE's rows stay and CORN's go, the items of CORN's specification of that date with it;
// CORN's rows of other keys move over.
TEST_P(RawMaintenanceTest, CombineKeepsTheKeptMaterialsRowWhereBothHaveOneOfAKey) {
    ASSERT_NO_FATAL_FAILURE(ExecAll(
        {"INSERT INTO Raw_Material_Spec (Spec_Date, Raw_Material_Name, Person_Responsible) VALUES "
         "('2026-01-01', 'MAIZE', 'KEPT')",
         "INSERT INTO Raw_Mat_Spec_Item (Spec_Date, Spec_Time, Raw_Material_Name, Constituent) VALUES "
         "('2026-01-01', '09:00:00', 'MAIZE', 'MOISTURE')",
         "INSERT INTO Supplier_Raw_Material (Supplier_Name, Raw_Material_Name, Price_Date, Price_Per_Unit) "
         "VALUES ('GRAINCORP', 'MAIZE', '2026-03-01', 0.33)",
         "INSERT INTO Test_Schedule_Raw (Test_Year, test_name, Raw_Material_Name) VALUES (2026, 'MOISTURE', "
         "'MAIZE')",
         "INSERT INTO MP_Raw_Material_History (Product_Size, Raw_Material_Name) VALUES ('N/A', 'MAIZE')",
         "INSERT INTO Raw_Mat_QC_Spec (Raw_Material_Name, Item_Name, Comment) VALUES ('MAIZE', 'ODOUR', "
         "'Kept')",
         "INSERT INTO Raw_Material_Return (Raw_Material_Name) VALUES ('MAIZE')",
         // CORN's of keys MAIZE has not: a later specification with its item, another supplier's price.
         "INSERT INTO Raw_Material_Spec (Spec_Date, Raw_Material_Name, Person_Responsible) VALUES "
         "('2026-02-01', 'CORN', 'MOVED')",
         "INSERT INTO Raw_Mat_Spec_Item (Spec_Date, Spec_Time, Raw_Material_Name, Constituent) VALUES "
         "('2026-02-01', '08:00:00', 'CORN', 'FAT')",
         "INSERT INTO Supplier_Raw_Material (Supplier_Name, Raw_Material_Name, Price_Date, Price_Per_Unit) "
         "VALUES ('GRAINFLOW', 'CORN', '2026-03-01', 0.30)"}));
    ScriptedMessageBoxes boxes;
    RunByName("RawMaterialMaintenanceWizard", "wzRaw",
              {Press("Process", {{"Raw", "MAIZE"}, {"RawCombo", "CORN"}}), Press("Cancel")});
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.LastText();
    EXPECT_EQ(boxes.Shown()[0].Text, "Wizard completed Successfully");
    for (const char* table : report::CombinedTables) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Number(std::string("SELECT COUNT(*) FROM ") + table + " WHERE Raw_Material_Name = 'CORN'"),
                  0);
    }
    const struct {
        const char* sql;
        std::vector<std::string> rows;
    } cases[] = {
        {"SELECT Spec_Date, Person_Responsible FROM Raw_Material_Spec WHERE Raw_Material_Name = 'MAIZE' "
         "ORDER BY 1",
         {"2026-01-01|KEPT", "2026-02-01|MOVED"}},
        {"SELECT Spec_Date, Spec_Time, Constituent FROM Raw_Mat_Spec_Item WHERE Raw_Material_Name = 'MAIZE' "
         "ORDER BY 1, 2",
         {"2025-01-02|08:00:00|MOISTURE", "2026-01-01|09:00:00|MOISTURE", "2026-02-01|08:00:00|FAT"}},
        {"SELECT Test_Year, test_name FROM Test_Schedule_Raw WHERE Raw_Material_Name = 'MAIZE'",
         {"2026|MOISTURE"}},
        {"SELECT Product_Size FROM MP_Raw_Material_History WHERE Raw_Material_Name = 'MAIZE'", {"N/A"}},
        {"SELECT Item_Name, Comment FROM Raw_Mat_QC_Spec WHERE Raw_Material_Name = 'MAIZE' ORDER BY 1",
         {"COLOUR|Even yellow", "ODOUR|Kept"}},
        {"SELECT Raw_Material_Name FROM Raw_Material_Return", {"MAIZE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(Lines(c.sql), c.rows);
    }
    EXPECT_EQ(Figures("SELECT Supplier_Name, Price_Per_Unit FROM Supplier_Raw_Material WHERE "
                      "Raw_Material_Name = 'MAIZE' AND Price_Date = '2026-03-01' ORDER BY 1",
                      {1}),
              (std::vector<std::string>{"GRAINCORP|0.33", "GRAINFLOW|0.30"}));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Raw WHERE Raw_Material_Name = 'CORN'"), 0);
}

TEST_P(RawMaintenanceTest, CombineRefusesOtherNumbersTheSameNameAndAMissingKeptMaterial) {
    ScriptedMessageBoxes boxes;
    std::vector<std::string> before = Snapshot();
    RunByName("RawMaterialMaintenanceWizard", "wzRaw",
              {Press("Process", {{"Raw", "O'BRIEN <PREMIX> & CO"}, {"RawCombo", "CORN"}}),
               Press("Process", {{"Raw", "MAIZE"}, {"RawCombo", "MAIZE"}}),
               Press("Process", {{"Raw", ""}, {"RawCombo", "CORN"}}), Press("Cancel")});
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Sorry the Raw Material Nos must match");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Raw Material Combo Report Option");
    EXPECT_EQ(boxes.Shown()[1].Text, "Sorry the Raw Material Names must be different");
    EXPECT_EQ(boxes.Shown()[2].Text, "Please select the Raw Material to keep for the combine");
    EXPECT_EQ(Snapshot(), before);
}

TEST_P(RawMaintenanceTest, AssignmentAddsTheMaterialWhereItIsMissing) {
    ASSERT_NO_FATAL_FAILURE(ExecAll({"INSERT INTO Location (Name) VALUES ('KESTRAVON')",
                                     "INSERT INTO Location (Name) VALUES ('SILO 1')",
                                     "INSERT INTO Location (Name) VALUES ('O''HARE SHED')"}));
    ScriptedMessageBoxes boxes;
    RunByName("RawMaterialMaintenanceWizard", "wzRaw",
              {Press("Process", {{"Raw", "MAIZE"}, {"LocationAssignment", "1"}}),
               Press("Process", {{"Raw", "O'BRIEN <PREMIX> & CO"}, {"Location", "O'HARE SHED"}}),
               Press("Cancel")});
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Wizard completed Successfully");
    EXPECT_EQ(
        Lines("SELECT Location_Name, Units, Archive FROM Raw_Material_Location WHERE Raw_Material_Name = "
              "'MAIZE' ORDER BY 1"),
        (std::vector<std::string>{"KESTRAVON|kg|No", "O'HARE SHED|kg|No", "SILO 1|kg|No"}));
    EXPECT_EQ(
        Lines(
            "SELECT Location_Name FROM Raw_Material_Location WHERE Raw_Material_Name = 'O''BRIEN <PREMIX> & "
            "CO' ORDER BY 1"),
        (std::vector<std::string>{"O'HARE SHED", "PREMIX ROOM"}));
}

// An assignment a location row of which could not be written does not end with the success box: the box
// says what failed, with the error icon; the other locations are still assigned.
TEST_P(RawMaintenanceTest, AnAssignmentWithAFailedInsertSaysSo) {
    ASSERT_NO_FATAL_FAILURE(ExecAll({"INSERT INTO Location (Name) VALUES ('KESTRAVON')",
                                     "INSERT INTO Location (Name) VALUES ('SILO 2')",
                                     "INSERT INTO Location (Name) VALUES ('SILO 3')"}));
    if (GetParam() == TestDbKind::Sqlite) {
        ASSERT_TRUE(Exec("CREATE TRIGGER keep_silo BEFORE INSERT ON Raw_Material_Location WHEN "
                         "NEW.Location_Name='SILO 2' BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    } else {
        ASSERT_TRUE(Exec("CREATE FUNCTION refuse_row() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'kept'; "
                         "END $$ LANGUAGE plpgsql"));
        ASSERT_TRUE(Exec("CREATE TRIGGER keep_silo BEFORE INSERT ON Raw_Material_Location FOR EACH ROW WHEN "
                         "(NEW.Location_Name='SILO 2') EXECUTE FUNCTION refuse_row()"));
    }
    ScriptedMessageBoxes boxes;
    RunByName("RawMaterialMaintenanceWizard", "wzRaw",
              {Press("Process", {{"Raw", "MAIZE"}, {"LocationAssignment", "1"}}), Press("Cancel")});
    ASSERT_EQ(boxes.Shown().size(), 2u) << boxes.LastText();
    EXPECT_EQ(boxes.Shown()[0].Caption, "SQL Error");
    EXPECT_EQ(boxes.Shown()[1].Text,
              "MAIZE was not assigned to every location: 1 statement failed (see the SQL error log).");
    EXPECT_EQ(boxes.Shown()[1].Type & 0xF0u, AppBoxIconError);
    EXPECT_EQ(Lines("SELECT Location_Name FROM Raw_Material_Location WHERE Raw_Material_Name = 'MAIZE' "
                    "ORDER BY 1"),
              (std::vector<std::string>{"KESTRAVON", "SILO 1", "SILO 3"}));
}

// A failure at any statement of a combine, or at its commit, leaves every table as it was.  A failed call
// that the combine rightly passes over (one after a statement had done its work, such as asking an
// update for result columns it has none of) leaves the combine whole instead; the run without a failure
// combines.
TEST_P(RawMaintenanceTest, CombineFailingAtAnyStatementChangesNothing) {
    ScriptedMessageBoxes boxes;
    std::vector<std::string> before = Snapshot();
    ASSERT_EQ(Named(before, "CORN"), 21u);
    // A copy of every table a combine touches, to put back after a combine that went through.
    std::vector<std::string> tables(std::begin(report::CombinedTables), std::end(report::CombinedTables));
    tables.push_back("Raw");
    tables.push_back("Raw_Material_Location");
    for (const std::string& table : tables)
        ASSERT_TRUE(Exec("CREATE TABLE keep_" + table + " AS SELECT * FROM " + table)) << direct_.LastError();
    auto restore = [&] {
        for (const std::string& table : tables)
            ASSERT_TRUE(Exec("DELETE FROM " + table) &&
                        Exec("INSERT INTO " + table + " SELECT * FROM keep_" + table))
                << direct_.LastError();
    };
    ASSERT_TRUE(report::CombineRawMaterials(nullptr, "MAIZE", "CORN")) << boxes.LastText();
    const std::vector<std::string> combined = Snapshot();
    ASSERT_EQ(Named(combined, "CORN"), 0u);
    ASSERT_NO_FATAL_FAILURE(restore());
    ASSERT_EQ(Snapshot(), before);

    // The combine opens a connection of its own; a failure while opening it is the connection's to
    // handle, so the count starts at the combine's first statement.
    SqlFaultArm(1000000, "08S01");
    report::OpenReportConnection();
    long opening = SqlFaultCalls();
    SqlFaultDisarm();
    int failures = 0;
    for (long n = opening + 1; n < opening + 400; ++n) {
        SCOPED_TRACE(n - opening);
        SqlFaultArm(n, "08S01");
        size_t boxesBefore = boxes.Shown().size();
        bool done = report::CombineRawMaterials(nullptr, "MAIZE", "CORN");
        bool fired = SqlFaultFired();
        std::string call = SqlFaultCall();
        SqlFaultDisarm();
        SCOPED_TRACE(call);
        if (!fired) {
            EXPECT_TRUE(done);
            EXPECT_EQ(Snapshot(), combined);
            break;
        }
        if (done) {
            // Running a statement, reading the rows it chose or committing may never fail unnoticed.
            for (const char* essential :
                 {"SQLExecDirect", "SQLPrepare", "SQLExecute", "SQLFetch", "SQLEndTran"})
                EXPECT_EQ(call.find(essential), std::string::npos);
            ASSERT_EQ(Snapshot(), combined);
            ASSERT_NO_FATAL_FAILURE(restore());
            continue;
        }
        ++failures;
        ASSERT_EQ(Snapshot(), before);
        ASSERT_GT(boxes.Shown().size(), boxesBefore);
        EXPECT_EQ(boxes.LastText(), "The raw materials were not combined: nothing of CORN was changed.");
    }
    // Every update, the location moves, the two deletes and the commit each failed once.
    EXPECT_GT(failures, 25);
}

INSTANTIATE_TEST_SUITE_P(Db, StockTakeTest, KorvelDatabases(), KorvelDatabaseName);
INSTANTIATE_TEST_SUITE_P(Db, RawMaintenanceTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
