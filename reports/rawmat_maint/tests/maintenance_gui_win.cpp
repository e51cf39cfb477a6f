// The plant maintenance and spare parts reports: their reviewed pages on the demo plant, the schedule
// report's next dates against a fixed today, the request report's status boxes, and what the check list
// and the parts on order do when the user closes the progress window.
#include <deque>
#include <sstream>

#include "../maintenance.h"
#include "chromium.h"
#include "rawmat_fixture.h"

namespace {

// Today in every test here: Monday 14 December 2026.
constexpr int Year = 2026, Month = 12, Day = 14;

// Schedules beside the plant's own (whose specific dates have all passed by then): one per rule of the
// next date, with their specific dates around today.
const char* const ScheduleRows[] = {
    "INSERT INTO Person (Name) VALUES ('TESS O''HARA')",
    "INSERT INTO Maint_Schedule (Schedule_No, Section_No, Section_Name, Item_Id, Name, Maint_Details, "
    "Schedule_Name, "
    "Period, Specific_Date1, Specific_Date2, Specific_Time, Frequency, Monday, Friday) VALUES (101, '10', "
    "'RECEIVAL', "
    "'10-101', 'ELEVATOR', 'Grease <all> bearings & chains', 'TESS O''HARA', 'Daily', '2026-12-01', "
    "'2027-06-30', "
    "'07:00:00', '1', 1, 0)",
    "INSERT INTO Maint_Schedule (Schedule_No, Section_No, Section_Name, Item_Id, Name, Maint_Details, "
    "Schedule_Name, "
    "Period, Specific_Date1, Specific_Date2) VALUES (102, '20', 'GRINDING', '20-102', 'HAMMER MILL', 'Swap "
    "hammers', "
    "'TESS O''HARA', 'Custom', '2027-02-10', '2027-01-20')",
    "INSERT INTO Maint_Schedule (Schedule_No, Section_No, Section_Name, Item_Id, Name, Schedule_Name, "
    "Period, "
    "Specific_Date1, Monday, Friday_Pm) VALUES (103, '30', 'EXTRUSION', '30-103', 'DIE PLATE', 'BEN', "
    "'Weekly', "
    "'2026-12-14', 1, 1)",
    "INSERT INTO Maint_Schedule (Schedule_No, Section_No, Section_Name, Item_Id, Name, Period, "
    "Specific_Date1, "
    "Specific_Date2) VALUES (104, '40', 'DRYING', '40-104', 'DRYER FAN', 'Monthly', '2026-11-01', "
    "'2027-03-01')",
    "INSERT INTO Maint_Schedule (Schedule_No, Section_No, Section_Name, Item_Id, Name, Period, "
    "Specific_Date1) "
    "VALUES (105, '50', 'COATING', '50-105', 'OIL PUMP', 'Yearly', '2027-05-05')",
    "INSERT INTO Maint_Schedule (Schedule_No, Section_No, Section_Name, Item_Id, Name, Period, "
    "Specific_Date1, "
    "Specific_Date2) VALUES (106, '60', 'PACKING', '60-106', 'BAGGER', '6 Monthly', '2027-09-01', "
    "'2027-10-01')",
    "INSERT INTO Maint_Schedule (Schedule_No, Section_No, Section_Name, Item_Id, Name, Period) VALUES (107, "
    "'60', "
    "'PACKING', '60-107', 'SEALER', 'Fortnightly')",
    "INSERT INTO Maint_Schedule (Schedule_No, Section_No, Section_Name, Item_Id, Name, Period) VALUES (108, "
    "'60', "
    "'PACKING', '60-108', 'SCALE', 'Quarterly')",
    // Passed: its second date lies before today.
    "INSERT INTO Maint_Schedule (Schedule_No, Section_No, Section_Name, Period, Specific_Date1, "
    "Specific_Date2) "
    "VALUES (109, '60', 'PACKING', 'Weekly', '2026-12-20', '2026-12-13')",
    // Last done on Wednesday 9 December; the monthly one last in October.
    "INSERT INTO Schedule (schedule_no, schedule_date) VALUES (103, '2026-12-02 08:00:00')",
    "INSERT INTO Schedule (schedule_no, schedule_date) VALUES (103, '2026-12-09 08:00:00')",
    "INSERT INTO Schedule (schedule_no, schedule_date) VALUES (104, '2026-10-01 08:00:00')",
};

// The lines of a page's CSV file that have `count` cells and begin with a number, split into cells.
std::vector<std::vector<std::string>> NumberedRows(const std::string& csv, size_t count) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        for (size_t at = 1; at < line.size();) {
            size_t end = line.find("\",\"", at);
            cells.push_back(line.substr(at, (end == std::string::npos ? line.size() - 1 : end) - at));
            if (end == std::string::npos)
                break;
            at = end + 3;
        }
        if (cells.size() == count && !cells[0].empty() && cells[0][0] >= '0' && cells[0][0] <= '9')
            rows.push_back(cells);
    }
    return rows;
}

// The schedule page's main rows: schedule number -> next date, in page order.
std::vector<std::pair<std::string, std::string>> NextDates(const std::string& csv) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& cells : NumberedRows(csv, 8))
        rows.emplace_back(cells[0], cells[7]);
    return rows;
}

TDialogScript Sample() {
    return TDialogScript{{{"Sample", "1"}}};
}

TDialogScript Cancel() {
    TDialogScript cancel;
    cancel.Press = "Cancel";
    return cancel;
}

std::string GoldenPath(const std::string& name) {
    return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\rawmat_maint\\tests\\golden\\" + name;
}

// The plant with its maintenance as generated, and the schedules above.
class MaintenanceDemoTest : public DemoReportTest {};

TEST_P(MaintenanceDemoTest, MaintenanceReportsOnTheDemoPlantMatchTheirReviewedPages) {
    ASSERT_NO_FATAL_FAILURE(BuildDemo());
    ASSERT_NO_FATAL_FAILURE(ExecAll(ScheduleRows));
    std::vector<TDemoGoldenCase> cases = {
        {"MAINTREQ_all", "MaintenanceRequest", "MAINTREQ", {TDialogScript{}}},
        {"MAINTREQ_status_person",
         "MaintenanceRequest",
         "MAINTREQ",
         {TDialogScript{{{"Staff", One("SELECT MIN(Assigned_Name) FROM Maint_Request")},
                         {"Completed", "1"},
                         {"Pending", "1"}}}}},
        {"MAINTREQ_sample", "MaintenanceRequest", "MAINTREQ", {Sample()}},
        {"MAITSCED_all", "MaintenanceSchedule", "MAITSCED", {TDialogScript{}}},
        {"MAITSCED_person", "MaintenanceSchedule", "MAITSCED", {TDialogScript{{{"Person", "TESS O'HARA"}}}}},
        {"MAITSCED_dates",
         "MaintenanceSchedule",
         "MAITSCED",
         {TDialogScript{{{"DateFrom", "2027-01-01"}, {"DateTo", "2027-05-31"}}}}},
        {"MAITSCED_sample", "MaintenanceSchedule", "MAITSCED", {Sample()}},
        {"PORDERS_all", "Parts_OrdersReport", "PORDERS", {TDialogScript{}}},
        {"PORDERS_dates",
         "Parts_OrdersReport",
         "PORDERS",
         {TDialogScript{{{"DateFrom", "2025-06-01"}, {"DateTo", "2026-06-30"}}}}},
        {"PORDERS_sample", "Parts_OrdersReport", "PORDERS", {Sample()}},
        {"RORDPRTS_all", "ReOrderParts", "RORDPRTS", {TDialogScript{}}},
        {"RORDPRTS_part", "ReOrderParts", "RORDPRTS", {TDialogScript{{{"Part", "PART 2"}}}}},
        {"RORDPRTS_sample", "ReOrderParts", "RORDPRTS", {Sample()}},
    };
    std::deque<std::string> names; // the option cases' names, where the cases point
    for (const char* option : {"Today Only", "By All Specific Dates", "Weekly", "Fortnightly", "Monthly",
                               "3 Monthly", "6 Monthly", "Yearly", "Custom"}) {
        names.push_back(std::string("MAITSCED_option_") + option);
        for (char& c : names.back())
            c = c == ' ' ? '_' : c;
        cases.push_back(
            {names.back().c_str(), "MaintenanceSchedule", "MAITSCED", {TDialogScript{{{"Option", option}}}}});
    }
    CheckGoldenCases("rawmat_maint", cases);

    // The check list has no CSV file: its sheet is compared on its own.
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("MaintenanceCheckList", "MAINTCL", {TDialogScript{{{"Schedule", "3"}}}});
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    std::string golden = GoldenPath("MAINTCL_schedule.htm");
    if (!EnvValue("KORVEL_UPDATE_GOLDEN").empty() && GetParam() == TestDbKind::Sqlite)
        WriteFileBytes(golden, html_);
    EXPECT_EQ(html_, ReadFileBytes(golden));
    EXPECT_FALSE(FileExists(InFolder("MAINTCL.csv")));
    ASSERT_EQ(opened.Opened().size(), 1u);
    EXPECT_EQ(opened.Opened()[0], InFolder("MAINTCL.htm"));

    std::string png = ScreenshotPath(std::string("maintcl-") + TestDbKindName(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(RenderPageToPng(InFolder("MAINTCL.htm"), png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
}

INSTANTIATE_TEST_SUITE_P(Db, MaintenanceDemoTest, KorvelDatabases(), KorvelDatabaseName);

// The plant's tables with the schedules above, a few check-list items, parts and their orders.
class MaintenanceTest : public RawMatTest {
protected:
    void Prepare() override {
        RawMatTest::Prepare();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(ExecAll(ScheduleRows));
        ASSERT_NO_FATAL_FAILURE(ExecAll({
            "INSERT INTO check_list (Schedule_No, Title_Name, Description, Name, check_order) VALUES (101, "
            "'BELTS', 'Check tension', 'BEN', 2)",
            "INSERT INTO check_list (Schedule_No, Title_Name, Description, Name, check_order) VALUES (101, "
            "'GUARDS', 'All in place', 'BEN', 1)",
            "INSERT INTO check_list (Schedule_No, Title_Name, Description, Name, check_order) VALUES (101, "
            "'MOTOR', 'Amps <= 40', 'ANN', 3)",
            "INSERT INTO part (name, reorder, min_order, max_order, part_no) VALUES ('O''RING 40', 5, 2, 20, "
            "'P-1''A')",
            "INSERT INTO part (name, reorder, min_order, max_order, part_no) VALUES ('V BELT', 2, 1, 10, "
            "'P-2')",
            "INSERT INTO Parts_Order_Items (Order_No, Part_No, Part_Name, Qty_Ordered) VALUES ('PO-1', "
            "'P-1''A', "
            "'O''RING 40', 1200)",
            "INSERT INTO Parts_Order_Items (Order_No, Part_No, Part_Name, Qty_Ordered) VALUES ('PO-2', "
            "'P-1''A', "
            "'O''RING 40', 34)",
            // The same name under another part number counts for that number only.
            "INSERT INTO Parts_Order_Items (Order_No, Part_No, Part_Name, Qty_Ordered) VALUES ('PO-2', "
            "'P-9', "
            "'O''RING 40', 7)",
        }));
    }
    // Orders PO-<from> to PO-<to>, one a day from 1 January 2026, each with one item.
    void AddOrders(int from, int to) {
        for (int i = from; i <= to; ++i) {
            char sql[300];
            std::snprintf(
                sql, sizeof sql,
                "INSERT INTO Parts_Orders (Order_No, Person_Name, Supplier_Name, Order_Date) VALUES "
                "('PO-%03d', 'BEN', 'BEARINGS CO', '2026-%02d-%02d')",
                i, 1 + (i - 1) / 28, 1 + (i - 1) % 28);
            ASSERT_TRUE(Exec(sql)) << direct_.LastError();
            std::snprintf(sql, sizeof sql,
                          "INSERT INTO Parts_Order_Items (Order_No, Part_No, Part_Name, Qty_Ordered) VALUES "
                          "('PO-%03d', 'P-2', 'V BELT', %d)",
                          i, i);
            ASSERT_TRUE(Exec(sql)) << direct_.LastError();
        }
    }
    std::string MainRows() {
        std::string rows;
        for (const auto& [number, next] : NextDates(csv_))
            rows += number + "=" + next + " ";
        return rows;
    }
};

TEST_P(MaintenanceTest, ScheduleNextDatesAgainstAFixedToday) {
    FixedClock clock(Year, Month, Day, 9, 30);
    ShellOpenRecorder opened;
    // Every schedule that has not passed, with the date it is next due:
    //  101 daily: tomorrow;  102 custom: the earlier of its two dates;  103 weekly, last done Wednesday 9th:
    //  Wednesday 16th moves to the flagged Friday 18th (the flagged Monday lies earlier in that week);
    //  104 monthly, last done 1 October: 1 November has passed, so a month from today;  105 yearly, never
    //  done: a year from today;  107 fortnightly, never done: a fortnight from today;  108 an unknown
    //  period: no date.  109 has passed and 106 is listed (its dates lie ahead).
    struct {
        TDialogScript answers;
        const char* rows;
    } cases[] = {
        {TDialogScript{},
         "101=15/12/2026 102=20/01/2027 103=18/12/2026 104=14/01/2027 105=14/12/2027 106=14/06/2027 "
         "107=28/12/2026 108= "},
        // From and To both included; 106's dates lie beyond To, 104's first date before From.
        {TDialogScript{{{"DateFrom", "2027-01-20"}, {"DateTo", "2027-03-01"}}},
         "102=20/01/2027 104=14/01/2027 "},
        {TDialogScript{{{"DateFrom", "2027-05-05"}, {"DateTo", "2027-05-05"}}}, "105=14/12/2027 "},
        // Today is one of 103's dates and a flagged Monday: it is listed twice; 101 runs on Mondays.
        {TDialogScript{{{"Option", "Today Only"}}}, "101=15/12/2026 103=18/12/2026 103=18/12/2026 "},
        {TDialogScript{{{"Option", "By All Specific Dates"}}},
         "101=15/12/2026 102=20/01/2027 103=18/12/2026 104=14/01/2027 105=14/12/2027 106=14/06/2027 "},
        {TDialogScript{{{"Option", "Weekly"}}}, "103=18/12/2026 "},
        {TDialogScript{{{"Option", "Custom"}, {"Person", "TESS O'HARA"}}}, "102=20/01/2027 "},
    };
    for (const auto& c : cases) {
        RunByName("MaintenanceSchedule", "MAITSCED", {c.answers});
        EXPECT_EQ(MainRows(), c.rows);
    }
    EXPECT_NE(html_.find("<b>Period:</b><br>Custom"), std::string::npos);
}

TEST_P(MaintenanceTest, ScheduleDialogAsksAgainUntilItsChoiceIsConsistent) {
    FixedClock clock(Year, Month, Day, 9, 30);
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("MaintenanceSchedule", "MAITSCED",
              {TDialogScript{{{"DateFrom", "2027-01-01"}}},
               TDialogScript{{{"DateTo", "2027-01-31"}, {"Option", "Weekly"}}},
               TDialogScript{{{"Option", ""}}}});
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Only 1 field in the Date Range is selected. Please select both fields");
    EXPECT_EQ(boxes.Shown()[1].Text, "Please choose either a date range or period. Not both.");
    EXPECT_EQ(boxes.Shown()[1].Caption, "Warning Message");
    EXPECT_NE(html_.find("<b> Date Range From : </b><br/> 01/01/2027<b> To : </b>31/01/2027"),
              std::string::npos);
    EXPECT_EQ(MainRows(), "102=20/01/2027 ");
    // The dialog has no Cancel: its close box ends the report with both files left empty.
    TDialogScript close;
    close.Press = "";
    RunByName("MaintenanceSchedule", "MAITSCED", {close});
    EXPECT_EQ(html_, "");
    EXPECT_EQ(csv_, "");
    EXPECT_EQ(opened.Opened().size(), 1u);
}

// The status boxes of the request report, on a dialog of their own with the report's handlers.
TEST(MaintenanceRequestBoxes, AllTicksAndClearsTheFiveAndClearingOneClearsAll) {
    using namespace report;
    const char* const five[] = {"Requested", "Acknowledged", "Pending", "Scheduled", "Completed"};
    TFieldDialog dialog("Maintenance Request Report");
    dialog.SetSize(200, 180);
    dialog.AddField(FieldCheck, 40, 60, 30, 12, "All", "All");
    for (int i = 0; i < 5; ++i)
        dialog.AddField(FieldCheck, 40 + 70 * (i / 3), 72 + 12 * (i % 3), 60, 12, five[i], five[i]);
    dialog.AddField(FieldDefaultButton, 20, 150, 70, 14, "&View", "View");
    dialog.SetChangeHandler("All", OnAllStatusClicked);
    for (const char* status : five)
        dialog.SetChangeHandler(status, OnStatusBoxClicked);
    auto states = [&] {
        std::string s = std::to_string(dialog.GetCheck("All")) + ":";
        for (const char* status : five)
            s += std::to_string(dialog.GetCheck(status));
        return s;
    };
    struct {
        std::map<std::string, std::string> clicks; // in name order
        const char* after;
    } cases[] = {
        {{{"All", "1"}}, "1:11111"},
        {{{"Pending", "0"}}, "0:11011"},
        // Ticking the last of the five leaves "All" as it is.
        {{{"Pending", "1"}}, "0:11111"},
        {{{"All", "1"}}, "1:11111"},
        {{{"All", "0"}}, "0:00000"},
        {{{"Completed", "1"}, {"Requested", "1"}}, "0:10001"},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs({TDialogScript{c.clicks}});
        int pressed = dialog.Run(nullptr);
        ASSERT_EQ(pressed, dialog.GetId("View"));
        EXPECT_EQ(states(), c.after);
    }
}

TEST_P(MaintenanceTest, RequestStatusesAndPersonNarrowTheQuery) {
    ShellOpenRecorder opened;
    ASSERT_NO_FATAL_FAILURE(ExecAll({
        "INSERT INTO Maint_Request (Maint_No, Request_Date, Status, Assigned_Name) VALUES (1, '2026-12-01', "
        "'Requested', 'TESS O''HARA')",
        "INSERT INTO Maint_Request (Maint_No, Request_Date, Status, Assigned_Name) VALUES (2, '2026-12-03', "
        "'Pending', 'TESS O''HARA')",
        "INSERT INTO Maint_Request (Maint_No, Request_Date, Status, Assigned_Name) VALUES (3, '2026-12-02', "
        "'On Hold', 'TESS O''HARA')",
        "INSERT INTO Maint_Request (Maint_No, Request_Date, Status, Assigned_Name) VALUES (4, '2026-12-04', "
        "'Pending', 'BEN')",
    }));
    auto numbers = [&] {
        std::string found;
        for (const auto& cells : NumberedRows(csv_, 16))
            found += cells[0] + " ";
        return found;
    };
    struct {
        TDialogScript answers;
        const char* cell1;
        const char* rows;
    } cases[] = {
        // No box: every state, and no status cell.
        {TDialogScript{{{"Staff", "TESS O'HARA"}}}, "", "2 3 1 "},
        // All five: only the five states (not "On Hold"), summed up as "All".
        {TDialogScript{{{"All", "1"}}}, "<b>Status:</b><br>All", "4 2 1 "},
        {TDialogScript{{{"All", "1"}, {"Requested", "0"}}},
         "<b>Status:</b><br>Acknowledged, Pending, Scheduled, Completed", "4 2 "},
        {TDialogScript{{{"Pending", "1"}, {"Staff", "TESS O'HARA"}}}, "<b>Status:</b><br>Pending", "2 "},
    };
    for (const auto& c : cases) {
        RunByName("MaintenanceRequest", "MAINTREQ", {c.answers});
        EXPECT_EQ(numbers(), c.rows) << c.cell1;
        if (*c.cell1)
            EXPECT_NE(html_.find(c.cell1), std::string::npos) << c.cell1;
        else
            EXPECT_EQ(html_.find("<b>Status:</b>"), std::string::npos);
    }
    EXPECT_NE(html_.find("<b>Staff:</b><br>" + HtmlEscaped("TESS O'HARA")), std::string::npos);
}

TEST_P(MaintenanceTest, CheckListNumbersItsItemsAndAsksForASchedule) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunByName("MaintenanceCheckList", "MAINTCL", {TDialogScript{}, TDialogScript{{{"Schedule", "101"}}}});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Please select a Maintenance Schedule");
    EXPECT_EQ(boxes.Shown()[0].Caption, "No Maintenance Schedule");
    // In check order, whatever else the items hold; texts escaped.
    size_t guards = html_.find(">1.</td>\r\n<td class='heading'>GUARDS</td>");
    size_t belts = html_.find(">2.</td>\r\n<td class='heading'>BELTS</td>");
    size_t motor = html_.find("<td><b>ANN</b> Amps &lt;= 40</td>");
    EXPECT_NE(guards, std::string::npos) << html_;
    EXPECT_LT(guards, belts);
    EXPECT_LT(belts, motor);
    EXPECT_NE(html_.find("<td class='heading' align='right'>DAILY MAINTENANCE CHECK LIST</td>"),
              std::string::npos);
    EXPECT_NE(html_.find("<div class='largeHeading'>Norvane Feeds</div>"), std::string::npos);
    EXPECT_EQ(opened.Opened().size(), 1u);

    // A schedule without items: the sheet with its header, an empty item table and the closing lines.
    RunByName("MaintenanceCheckList", "MAINTCL", {TDialogScript{{{"Schedule", "102"}}}});
    EXPECT_EQ(CountOf(html_, "<div class='checkbox'>"), 0);
    EXPECT_NE(html_.find("CUSTOM MAINTENANCE CHECK LIST"), std::string::npos);
    EXPECT_EQ(html_.substr(html_.size() - 18), "</body>\r\n</html>\r\n");

    // Cancel writes nothing.
    ASSERT_TRUE(DeleteFileA(InFolder("MAINTCL.htm").c_str()));
    RunByName("MaintenanceCheckList", "MAINTCL", {Cancel()});
    EXPECT_FALSE(FileExists(InFolder("MAINTCL.htm")));
    EXPECT_EQ(opened.Opened().size(), 2u);
}

TEST_P(MaintenanceTest, ClosingTheProgressWindowEndsTheCheckListAndPartsOnOrderWithWholePages) {
    ASSERT_NO_FATAL_FAILURE(AddOrders(1, 5));
    ShellOpenRecorder opened;
    {
        ProgressWindowCloser closer;
        RunByName("MaintenanceCheckList", "MAINTCL", {TDialogScript{{{"Schedule", "101"}}}});
    }
    EXPECT_EQ(CountOf(html_, "<div class='checkbox'>"), 1);
    EXPECT_EQ(html_.substr(html_.size() - 18), "</body>\r\n</html>\r\n");
    {
        ProgressWindowCloser closer;
        RunByName("Parts_OrdersReport", "PORDERS", {TDialogScript{}});
    }
    // The first order is written, its items not, and the page is finished.
    EXPECT_EQ(CountOf(html_, ">PO-"), 1);
    EXPECT_EQ(CountOf(html_, ">V BELT<"), 0);
    EXPECT_EQ(html_.substr(html_.size() - 28), "</table>\r\n</body>\r\n</html>\r\n");
    EXPECT_EQ(opened.Opened().size(), 2u);
}

TEST_P(MaintenanceTest, PartsOnOrderBreaksThePageAfterThe37thOrder) {
    ShellOpenRecorder opened;
    const char* const breakRow = "<tr><td STYLE='page-break-after:always;'></td></tr>";
    ASSERT_NO_FATAL_FAILURE(AddOrders(1, 36));
    RunByName("Parts_OrdersReport", "PORDERS", {TDialogScript{}});
    EXPECT_EQ(CountOf(html_, breakRow), 0);
    EXPECT_EQ(CountOf(html_, "</TABLE></td></tr>"), 36);
    ASSERT_NO_FATAL_FAILURE(AddOrders(37, 37));
    RunByName("Parts_OrdersReport", "PORDERS", {TDialogScript{}});
    ASSERT_EQ(CountOf(html_, breakRow), 1);
    // Newest first: the break follows the 37th order, PO-001, and its items.
    EXPECT_LT(html_.find("PO-001"), html_.find(breakRow));
    // Only one date given: no restriction, "All Dates".
    RunByName("Parts_OrdersReport", "PORDERS", {TDialogScript{{{"DateFrom", "2026-02-01"}}}});
    EXPECT_NE(html_.find("<b> Date Range From : </b><br> All Dates"), std::string::npos);
    EXPECT_EQ(CountOf(html_, "</TABLE></td></tr>"), 37);
}

TEST_P(MaintenanceTest, ReOrderPartsSumsEachPartNumbersItemsWithQuotesInNames) {
    ShellOpenRecorder opened;
    RunByName("ReOrderParts", "RORDPRTS", {TDialogScript{{{"Part", "O'RING 40"}}}});
    EXPECT_EQ(csv_.substr(csv_.find("\"O'RING 40\"")), "\"O'RING 40\",\"5\",\"2\",\"20\",\"1,234\"\r\n")
        << csv_;
    EXPECT_NE(html_.find("<b>Part:</b><br>" + HtmlEscaped("O'RING 40")), std::string::npos);
    RunByName("ReOrderParts", "RORDPRTS", {TDialogScript{{{"Part", ""}}}});
    // A part never ordered: a zero, which the plant's options show as a blank.
    EXPECT_NE(csv_.find("\"V BELT\",\"2\",\"1\",\"10\",\" \""), std::string::npos) << csv_;
}

// A person's or a part's name typed into a request, a schedule or an order item in other letters than
// the list it is chosen from: the plant's database compares names in any letter case, so the row is still
// that person's or that part's.
TEST_P(MaintenanceTest, PersonAndPartChosenFromTheirListsFindRowsTypedInAnyLetterCase) {
    FixedClock clock(Year, Month, Day, 9, 30);
    ShellOpenRecorder opened;
    ASSERT_NO_FATAL_FAILURE(ExecAll({
        "INSERT INTO Maint_Request (Maint_No, Request_Date, Status, Assigned_Name) VALUES (7, '2026-12-05', "
        "'Pending', 'Tess O''Hara')",
        "INSERT INTO Maint_Request (Maint_No, Request_Date, Status, Assigned_Name) VALUES (8, '2026-12-06', "
        "'Pending', 'TESS O''HARA')",
        "INSERT INTO Maint_Request (Maint_No, Request_Date, Status, Assigned_Name) VALUES (9, '2026-12-07', "
        "'Pending', 'BEN')",
        "INSERT INTO Maint_Schedule (Schedule_No, Section_No, Section_Name, Item_Id, Name, Schedule_Name, "
        "Period, Specific_Date1) VALUES (110, '10', 'RECEIVAL', '10-110', 'AUGER', 'tess o''hara', 'Custom', "
        "'2027-02-01')",
        "INSERT INTO Parts_Order_Items (Order_No, Part_No, Part_Name, Qty_Ordered) VALUES ('PO-3', 'p-1''a', "
        "'O''Ring 40', 6)",
    }));

    RunByName("MaintenanceRequest", "MAINTREQ", {TDialogScript{{{"Staff", "TESS O'HARA"}}}});
    std::string requests;
    for (const auto& cells : NumberedRows(csv_, 16))
        requests += cells[0] + " ";
    EXPECT_EQ(requests, "8 7 ");

    RunByName("MaintenanceSchedule", "MAITSCED", {TDialogScript{{{"Person", "TESS O'HARA"}}}});
    EXPECT_EQ(MainRows(), "101=15/12/2026 102=20/01/2027 110=01/02/2027 ");

    // 1,200 and 34 under the part's own letters, 6 under others; the 7 of another part number stays out.
    RunByName("ReOrderParts", "RORDPRTS", {TDialogScript{{{"Part", "O'RING 40"}}}});
    EXPECT_EQ(csv_.substr(csv_.find("\"O'RING 40\"")), "\"O'RING 40\",\"5\",\"2\",\"20\",\"1,240\"\r\n")
        << csv_;
}

TEST_P(MaintenanceTest, CancelLeavesTheEmptyFilesAndOpensNothing) {
    ShellOpenRecorder opened;
    for (const auto& r :
         {std::pair{"MaintenanceRequest", "MAINTREQ"}, std::pair{"Parts_OrdersReport", "PORDERS"},
          std::pair{"ReOrderParts", "RORDPRTS"}}) {
        SCOPED_TRACE(r.first);
        RunByName(r.first, r.second, {Cancel()});
        EXPECT_TRUE(FileExists(InFolder(std::string(r.second) + ".htm")));
        EXPECT_EQ(html_, "");
        EXPECT_EQ(csv_, "");
    }
    EXPECT_TRUE(opened.Opened().empty());
}

INSTANTIATE_TEST_SUITE_P(Db, MaintenanceTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
