// The plant maintenance reports' pieces that are named by the design and tried on their own: the change
// handlers of the request report's status boxes and the schedule report's row, weekday and next-date
// rules.
#pragma once

#include <windows.h>

#include <string>

namespace report {

class TFieldDialog;
class TReportContext;

// "All" ticks or clears the five status boxes; clearing one of the five clears "All".  Both refill the
// shown dialog and return 1.
int OnAllStatusClicked(TFieldDialog* dialog, HWND window, int eventKind, WPARAM wParam, LPARAM lParam);
int OnStatusBoxClicked(TFieldDialog* dialog, HWND window, int eventKind, WPARAM wParam, LPARAM lParam);

// One row of Maint_Schedule as the schedule report reads it.
struct TScheduleRow {
    std::string SectionNo, SectionName, ItemId, Name, ScheduleName, MaintDetails, Period;
    std::string SpecificDate1, SpecificDate2, SpecificTime, Frequency;
    long ScheduleNo = 0;
    // Monday, Monday_Pm, Tuesday ... Sunday_Pm; a flag counts as set only when it is 1.
    int Flags[14] = {};
    bool Weekday(int index) const { return Flags[2 * index] == 1 || Flags[2 * index + 1] == 1; }
};

// 0 (Monday) to 6 (Sunday) from a day name's first one or two letters, in any case; -1 otherwise.
int WeekdayIndex(const char* text);
// The date the schedule is next due after `from` (ISO): moved on by its period, then to the first
// flagged weekday on or after that date within its Monday-to-Sunday week.  Empty for a period other than
// Weekly, Fortnightly, Monthly, 3 Monthly, 6 Monthly and Yearly.
std::string NextScheduleDate(const TScheduleRow& row, const char* from);
// Whether the schedule belongs on a page for the dates from `isoFrom` to `isoTo`: one of its specific
// dates lies in that range, both ends included.
bool ScheduleInRange(const TScheduleRow& row, const char* isoFrom, const char* isoTo);
// The three page rows of one schedule (its row, the week grid's heading and the grid), unless its
// specific dates have passed.
void WriteScheduleRows(TReportContext& context, const TScheduleRow& row);

} // namespace report
