// The maintenance schedule's date rules on their own: day names to weekdays, the next date a schedule is
// due after a given day, and which schedules a date range lists.
#include <gtest/gtest.h>

#include "../maintenance.h"

using report::TScheduleRow;

namespace {

TEST(MaintenanceScheduleDates, WeekdayIndexReadsTheFirstOneOrTwoLetters) {
    const struct {
        const char* text;
        int index;
    } cases[] = {{"", -1},        {"Monday", 0}, {"m", 0},         {"TUESDAY", 1},  {"tu", 1},
                 {"t", -1},       {"Tx", -1},    {"Wednesday", 2}, {"thursday", 3}, {"Friday", 4},
                 {"SATURDAY", 5}, {"Sunday", 6}, {"s", -1},        {"Sx", -1},      {"Xmas", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(report::WeekdayIndex(c.text), c.index) << "'" << c.text << "'";
    EXPECT_EQ(report::WeekdayIndex(nullptr), -1);
}

TScheduleRow Row(const char* period, std::initializer_list<int> flagged) {
    TScheduleRow row;
    row.Period = period;
    for (int flag : flagged)
        row.Flags[flag] = 1;
    return row;
}

// Flag positions: the morning of weekday w is 2w, its afternoon 2w + 1.
constexpr int MondayAm = 0, WednesdayPm = 5, FridayAm = 8, SundayPm = 13;

TEST(MaintenanceScheduleDates, NextDateMovesByThePeriodThenToTheFirstFlaggedDayOfThatWeek) {
    const struct {
        TScheduleRow row;
        const char* from;
        const char* next;
    } cases[] = {
        // 2026-12-09 is a Wednesday: a week on is Wednesday 16th.
        {Row("Weekly", {}), "2026-12-09", "2026-12-16"},
        // Monday lies earlier in that week and does not move the date.
        {Row("Weekly", {MondayAm}), "2026-12-09", "2026-12-16"},
        {Row("Weekly", {MondayAm, FridayAm}), "2026-12-09", "2026-12-18"},
        {Row("Weekly", {WednesdayPm}), "2026-12-09", "2026-12-16"},
        {Row("Weekly", {SundayPm}), "2026-12-09", "2026-12-20"},
        {Row("Fortnightly", {}), "2026-12-09", "2026-12-23"},
        {Row("Monthly", {}), "2026-12-31", "2027-01-31"},
        // A day past the month's end runs on into the next month.
        {Row("Monthly", {}), "2027-01-31", "2027-03-03"},
        {Row("3 Monthly", {}), "2026-11-30", "2027-03-02"},
        {Row("6 Monthly", {}), "2026-12-14", "2027-06-14"},
        {Row("Yearly", {}), "2028-02-29", "2029-03-01"},
        // A flagged Friday after a period that lands on a Saturday: no later flagged day that week.
        {Row("Yearly", {FridayAm}), "2025-12-13", "2026-12-13"},
        // Periods the rule does not know give no date; the match is exact, with case.
        {Row("Daily", {}), "2026-12-09", ""},
        {Row("weekly", {}), "2026-12-09", ""},
        {Row("Custom", {}), "2026-12-09", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::NextScheduleDate(c.row, c.from), c.next) << c.row.Period << " from " << c.from;
}

TEST(MaintenanceScheduleDates, DateRangeListsASchedulesWithASpecificDateInsideItBothEndsIncluded) {
    const struct {
        const char* one;
        const char* two;
        bool listed;
    } cases[] = {
        {"2027-05-01", "", true},
        {"2027-05-31", "", true},
        {"", "2027-05-15", true},
        {"2027-04-30", "2027-06-01", false},
        // Far beyond the range on either side: not listed.
        {"2027-09-01", "2027-10-01", false},
        {"2020-01-01", "2020-02-01", false},
        {"2027-04-01", "2027-05-02", true},
        {"", "", false},
    };
    for (const auto& c : cases) {
        TScheduleRow row;
        row.SpecificDate1 = c.one;
        row.SpecificDate2 = c.two;
        EXPECT_EQ(report::ScheduleInRange(row, "2027-05-01", "2027-05-31"), c.listed)
            << c.one << " / " << c.two;
    }
}

} // namespace
