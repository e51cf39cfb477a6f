// Maintenance schedules: each schedule with the date it is next due and its week grid (the mornings and
// afternoons it runs on), narrowed by a period option or by a date range, and by the person it belongs to.
// Dates are ISO texts and compare as texts.
#include <cstring>
#include <memory>
#include <string>

#include "asciitext.h"
#include "dates.h"
#include "htmltext.h"
#include "maintenance.h"
#include "pictures.h"
#include "rawpage.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"

namespace report {

namespace {

// Lists maintenance schedules, each as a data row, a grid heading and a grid row. The person
// narrows the SQL, while the period option or date range is tested in the fetch loop on each
// TScheduleRow that ReadRow has filled. WriteScheduleRows drops schedules whose specific dates are
// over and asks NextDate for the due date, which combines LastDone with NextScheduleDate. LastDone
// runs a query of its own while the outer cursor is open, so it uses its own statement. Option and
// range exclude each other, which DatesConsistent checks for the dialog.
const char* const Title = "Maintenance Schedule Report";

// The option texts are compared letter for letter in the fetch loop, some with fixed words and the
// rest with the row's Period, so rewording one here means changing its counterpart too.
const TParamField Fields[] = {
    {FieldStatic, 20, 10, 160, 10, "Select a Period (leave blank for all):", "", ""},
    {FieldCombo, 20, 20, 160, 100, "", "Option",
     "Today Only;By All Specific Dates;Weekly;Fortnightly;Monthly;3 Monthly;6 Monthly;Yearly;Custom"},
    {FieldStatic, 20, 40, 160, 10, "Optional Person (leave blank for all):", "", ""},
    {FieldCombo, 20, 50, 160, 100, "", "Person", "select name from person order by name"},
    {FieldGroup, 20, 80, 160, 90, "With Date Range", "", ""},
    {FieldStatic, 60, 90, 80, 10, "Date From (dd/mm/yyyy)", "", ""},
    {FieldDate, 65, 105, 40, 12, "", "DateFrom", ""},
    {FieldStatic, 60, 125, 80, 10, "Date To (dd/mm/yyyy)", "", ""},
    {FieldDate, 65, 140, 40, 12, "", "DateTo", ""},
    {FieldCheck, 20, 190, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 20, 210, 70, 14, "&View", "View", ""},
};

const char* const Headings[] = {"Schedule No", "Section No",  "Section Name",  "Item Id",
                                "Name",        "Schedule by", "Maint Details", "Next Date"};

// Nineteen headings for the grid row: the period, fourteen half-day flags, two dates, the time and
// the frequency, in the order WriteScheduleRows writes them.
const char* const GridHeadings[] = {"Period",        "Mon",           "Mon Pm",        "Tue",      "Tue Pm",
                                    "Wed",           "Wed Pm",        "Thur",          "Thur Pm",  "Fri",
                                    "Fri Pm",        "Sat",           "Sat Pm",        "Sun",      "Sun Pm",
                                    "Specific Date", "Specific Date", "Specific Time", "Frequency"};

// Morning and afternoon alternate, so day d has entries 2d and 2d+1: Thursday is day 3 and owns
// entries 6 and 7. TScheduleRow::Weekday relies on this order.
const char* const FlagColumns[14] = {"Monday",       "Monday_Pm",   "Tuesday",     "Tuesday_Pm", "Wednesday",
                                     "Wednesday_Pm", "Thursday",    "Thursday_Pm", "Friday",     "Friday_Pm",
                                     "Saturday",     "Saturday_Pm", "Sunday",      "Sunday_Pm"};

// The position is the day number used by Weekday and WeekdayIndex, Monday being 0.
const char* const DayNames[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};

constexpr int GridFlags = 0x22BC; // class balance, bold

// Year first and zero-padded, so comparing two such texts gives the same answer as comparing the
// dates.
std::string TodayText() {
    char today[16];
    FormatToday(today, "YYYY-MM-DD");
    return today;
}

// The check handed to Ask: it shows a message and returns false for half a date range, or for a
// range together with a period. Both left empty is accepted and means every schedule.
bool DatesConsistent(TRawPage& page) {
    bool from = *page.Text("DateFrom") != '\0';
    bool to = *page.Text("DateTo") != '\0';
    if (from != to) {
        AppMessageBox(page.Parent, "Only 1 field in the Date Range is selected. Please select both fields",
                      "Warning Message", AppBoxIconError);
        return false;
    }
    // Testing one date is enough, since both are known here to be filled or both empty.
    if (from && *page.Text("Option")) {
        AppMessageBox(page.Parent, "Please choose either a date range or period. Not both.",
                      "Warning Message", AppBoxIconError);
        return false;
    }
    return true;
}

// Sets every field of the row, which is what lets the fetch loop use one TScheduleRow again and
// again without values left over from the schedule before.
void ReadRow(TSQLStatement& s, TScheduleRow& row) {
    row.ScheduleNo = s.GetLong(s.ColumnIndex("Schedule_No"));
    row.SectionNo = ColumnString(s, "Section_No");
    row.SectionName = ColumnString(s, "Section_Name");
    row.ItemId = ColumnString(s, "Item_Id");
    row.Name = ColumnString(s, "Name");
    row.ScheduleName = ColumnString(s, "Schedule_Name");
    row.MaintDetails = ColumnString(s, "Maint_Details");
    row.Period = ColumnString(s, "Period");
    for (int i = 0; i < 14; ++i)
        row.Flags[i] = static_cast<int>(s.GetLong(s.ColumnIndex(FlagColumns[i])));
    row.SpecificDate1 = ColumnString(s, "Specific_Date1");
    row.SpecificDate2 = ColumnString(s, "Specific_Date2");
    row.SpecificTime = ColumnString(s, "Specific_Time");
    row.Frequency = ColumnString(s, "Frequency");
}

// The last date the schedule was done (today when it never was, or the query fails).
std::string LastDone(long scheduleNo, const std::string& today) {
    std::string sql = "select top 1 schedule_date from Schedule where schedule_no=";
    sql += SqlNumber(static_cast<double>(scheduleNo));
    sql += " order by schedule_date desc";
    // A statement pair of its own is needed because the schedules cursor is still open in the
    // caller's fetch loop.
    TStatementPair pair;
    TSQLStatement& s = *pair.Statement;
    // Starting from today covers a failed query, no row and an empty date alike.
    std::string last = today;
    s.ExecDirect(sql.c_str());
    if (s.Succeeded() && IsFetchedRow(s.Fetch())) {
        // The first ten characters are the date; a time behind it is cut off, so "2006-03-19
        // 00:00:00" becomes "2006-03-19".
        std::string done = ColumnString(s, 0).substr(0, 10);
        if (!done.empty())
            last = done;
    }
    s.CloseCursor();
    return last;
}

// A Daily schedule is due tomorrow and a Custom one on the earlier of its two dates. The other
// periods are counted from the day the schedule was last done, and an unknown period gives an
// empty text.
std::string NextDate(const TScheduleRow& row, const std::string& today) {
    if (row.Period == "Daily")
        return AddToIsoDate(today.c_str(), 1, 0, 0);
    if (row.Period == "Custom") {
        const std::string &one = row.SpecificDate1, &two = row.SpecificDate2;
        // With one date missing the other is taken; with both missing the result is empty.
        if (one.empty() || two.empty())
            return one.empty() ? two : one;
        return one < two ? one : two;
    }
    std::string next = NextScheduleDate(row, LastDone(row.ScheduleNo, today).c_str());
    // A due date already passed is replaced by one counted from today. A Weekly schedule without
    // flagged days, last done on 2006-01-02, would be due on 2006-01-09; if today is 2006-03-01 it
    // becomes 2006-03-08. A date equal to today is kept.
    if (!next.empty() && today > next)
        next = NextScheduleDate(row, today.c_str());
    return next;
}

// Compares texts, so a specific date matches when it is stored in the plain ISO form. An empty
// date equals no day.
bool ListedToday(const TScheduleRow& row, const std::string& today) {
    return row.SpecificDate1 == today || row.SpecificDate2 == today;
}

// Today's weekday flagged for the schedule (the "Today Only" option lists such a schedule once more).
bool FlaggedToday(const TScheduleRow& row, const char* todayName) {
    // Either half of the day counts, because Weekday joins the morning and the afternoon flag.
    for (int day = 0; day < 7; ++day)
        if (SameNoCase(todayName, DayNames[day]) && row.Weekday(day))
            return true;
    return false;
}

} // namespace

int WeekdayIndex(const char* text) {
    if (!text || !*text)
        return -1;
    // Reading the second character is within bounds: the text is not empty here, so at worst it is
    // the closing zero.
    char first = AsciiLower(text[0]), second = AsciiLower(text[1]);
    // M, W and F each begin one day name. T and S begin two, so the second letter decides: "Th"
    // gives 3, "SUN" gives 6, and a lone "t" gives -1.
    switch (first) {
    case 'm':
        return 0;
    case 'w':
        return 2;
    case 'f':
        return 4;
    case 't':
        return second == 'u' ? 1 : second == 'h' ? 3 : -1;
    case 's':
        return second == 'a' ? 5 : second == 'u' ? 6 : -1;
    default:
        return -1;
    }
}

// For a Weekly schedule counted from Wednesday 2006-03-01, the period leads to Wednesday
// 2006-03-08. If Thursday is flagged the result is 2006-03-09. If just Monday is flagged, that day
// is already over in the week reached, and the result stays 2006-03-08.
std::string NextScheduleDate(const TScheduleRow& row, const char* from) {
    struct TPeriod {
        const char* Name;
        int Days, Months, Years;
    };
    static const TPeriod Periods[] = {{"Weekly", 7, 0, 0},    {"Fortnightly", 14, 0, 0}, {"Monthly", 0, 1, 0},
                                      {"3 Monthly", 0, 3, 0}, {"6 Monthly", 0, 6, 0},    {"Yearly", 0, 0, 1}};
    const TPeriod* period = nullptr;
    // The names must match exactly, including case.
    for (const TPeriod& p : Periods)
        if (row.Period == p.Name)
            period = &p;
    if (!period)
        return "";
    std::string next = AddToIsoDate(from, period->Days, period->Months, period->Years);
    TSystemTime date{};
    ParseDateToSystemTime(next.c_str(), "YYYY-MM-DD", &date);
    // The weekday is found by formatting the date as a day name and reading that name back into a
    // number.
    int weekday = WeekdayIndex(report::FormatSystemTime(&date, "DAY"));
    // Within one week the distance is at most 6, so 10 stands for no flagged day found and the
    // test below 7 tells the two apart.
    int best = 10;
    for (int w = 0; w < 7; ++w) {
        int diff = w - weekday;
        // A negative distance is a day earlier in the same week; it is skipped and not carried
        // into the next week. The smallest remaining distance wins, and 0 keeps the date as it is.
        if (row.Weekday(w) && diff >= 0 && diff < best)
            best = diff;
    }
    if (best < 7)
        next = AddToIsoDate(next.c_str(), best, 0, 0);
    return next;
}

bool ScheduleInRange(const TScheduleRow& row, const char* isoFrom, const char* isoTo) {
    // Just the two specific dates are looked at, so a schedule that has neither does not appear in
    // a date range, whatever its period or weekday flags are.
    for (const std::string* date : {&row.SpecificDate1, &row.SpecificDate2})
        if (!date->empty() && *date >= isoFrom && *date <= isoTo)
            return true;
    return false;
}

void WriteScheduleRows(TReportContext& out, const TScheduleRow& row) {
    std::string today = TodayText();
    const std::string &one = row.SpecificDate1, &two = row.SpecificDate2;
    // When there is a second date it alone decides; the first one counts when it stands alone. If
    // today is 2006-03-19, dates of 03-01 and 03-25 are still written, while 03-01 by itself
    // writes nothing. A schedule without specific dates passes. The rule holds for each option and
    // for a range, since they all write through here.
    if ((!two.empty() && two < today) || (!one.empty() && one < today && two.empty()))
        return;
    BufFPutS("<tr>\n", out.HtmlFile);
    out.WriteFirstCell(FormatNumber(static_cast<double>(row.ScheduleNo), "0"), "center");
    out.WriteNextCell(row.SectionNo.c_str(), "center");
    for (const std::string* text :
         {&row.SectionName, &row.ItemId, &row.Name, &row.ScheduleName, &row.MaintDetails})
        out.WriteNextCell(text->c_str(), "left");
    std::string next = NextDate(row, today);
    out.WriteNextCell(IsoToDisplayDate(next.c_str()), "left");
    BufFPutS("</tr>\n", out.HtmlFile);
    BufFPutS("\n", out.CsvFile);

    BufFPutS("<TR class='heading'>\n", out.HtmlFile);
    // The first heading goes through WriteFirstCell, which starts the line, and the others follow
    // with WriteNextCell.
    bool first = true;
    for (const char* heading : GridHeadings) {
        if (first)
            out.WriteFirstCell(heading, "center", GridFlags);
        else
            out.WriteNextCell(heading, "center", GridFlags);
        first = false;
    }
    BufFPutS("</TR>\n", out.HtmlFile);
    BufFPutS("\n", out.CsvFile);

    BufFPutS("<tr>\n", out.HtmlFile);
    out.WriteFirstCell(row.Period.c_str(), "left");
    // A value other than 1 leaves the cell blank, the same rule Weekday follows.
    for (int flag : row.Flags)
        out.WriteNextCell(flag == 1 ? "Yes" : "", "center");
    out.WriteNextCell(IsoToDisplayDate(one.c_str()), "center");
    out.WriteNextCell(IsoToDisplayDate(two.c_str()), "center");
    out.WriteNextCell(row.SpecificTime.c_str(), "center");
    out.WriteNextCell(row.Frequency.c_str(), "center");
    BufFPutS("</tr>\n", out.HtmlFile);
    BufFPutS("\n", out.CsvFile);
}

void MaintenanceSchedule(HWND parent) {
    TRawPage page(parent, Title, Title);
    if (!page.Open("MAITSCED", 'B'))
        return;
    LoadReportingCompany(page.Context, parent);
    if (!page.Ask(nullptr, 200, 240, Fields, DatesConsistent))
        return;

    std::string option = page.Text("Option"), person = page.Text("Person");
    std::string from = page.Text("DateFrom"), to = page.Text("DateTo");
    // DatesConsistent lets through both dates or neither, so without a range the option decides.
    bool byRange = !from.empty() && !to.empty();
    std::string summary;
    if (byRange) {
        summary = "<b> Date Range From : </b><br/> " + HtmlEscaped(IsoToDisplayDate(from.c_str()));
        summary += "<b> To : </b>" + HtmlEscaped(IsoToDisplayDate(to.c_str()));
    } else {
        summary = "<b>Period:</b><br>" + (option.empty() ? std::string("All") : HtmlEscaped(option.c_str()));
    }
    page.Context.WriteHtmlHead(0, summary.c_str(), "", "", "<b> Version No :</b><br>3.08 19/03/2006");
    page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    page.HeadingCells(Headings);
    page.Html("</TR>\n");
    page.CsvLineEnd();

    std::string today = TodayText();
    TSystemTime now = LocalTimeNow();
    char todayName[32];
    // Blanks are taken out of the day name so that FlaggedToday can compare it with DayNames as a
    // whole word.
    RemoveBlanks(todayName, report::FormatSystemTime(&now, "DAY"));

    // The sample ends before the schedules are queried; the heading row is already written.
    if (page.Check("Sample")) {
        page.Html("<p align=center><font size=4 color=red><b>SAMPLE REPORT "
                  "COLUMNS</b></font></p>\n</body>\n</html>\n");
        page.Finish();
        return;
    }

    page.Context.Output(parent, "Processing Report data...");
    TTextBuffer sql("SELECT Schedule_No,Section_No,Section_Name,Item_Id,Name"
                    ",Schedule_Name,Maint_Details,Period,Monday,Monday_Pm,Tuesday"
                    ",Tuesday_Pm,Wednesday,Wednesday_Pm,Thursday,Thursday_Pm,Friday"
                    ",Friday_Pm,Saturday,Saturday_Pm,Sunday,Sunday_Pm,Specific_Date1"
                    ",Specific_Date2,Specific_Time,Frequency"
                    " FROM Maint_Schedule");
    // The person is the one choice handled in the SQL; period and dates are tested on each fetched
    // row.
    if (!person.empty()) {
        // The schedule's person is typed by hand; the person chosen owns it in whatever letters.
        sql += " where";
        AppendSameAnyCase(sql, "Schedule_Name", person.c_str());
    }
    sql += " ORDER BY schedule_no";
    {
        TStatementPair schedules;
        TSQLStatement& s = *schedules.Statement;
        TScheduleRow row;
        RunLogged(parent, s, sql.GetText());
        while (s.Succeeded() && IsFetchedRow(s.Fetch())) {
            ReadRow(s, row);
            if (byRange) {
                if (ScheduleInRange(row, from.c_str(), to.c_str()))
                    WriteScheduleRows(page.Context, row);
            } else if (option.empty()) {
                WriteScheduleRows(page.Context, row);
            } else if (option == "Today Only") {
                // Next Date plays no part in "Today Only": a specific date or a weekday flag has
                // to point to today.
                if (ListedToday(row, today))
                    WriteScheduleRows(page.Context, row);
                if (FlaggedToday(row, todayName))
                    WriteScheduleRows(page.Context, row);
            } else if (option == "By All Specific Dates") {
                // One filled date is enough here, but WriteScheduleRows still leaves the schedule
                // out if its dates are over.
                if (!row.SpecificDate1.empty() || !row.SpecificDate2.empty())
                    WriteScheduleRows(page.Context, row);
            } else if (row.Period == option) {
                WriteScheduleRows(page.Context, row);
            }
        }
        // The cursor is closed after the last row or a failed query, before the block releases its
        // statement.
        s.CloseCursor();
    }
    page.Html("</table>\n</body>\n</html>\n");
    page.Finish();
}

} // namespace report
