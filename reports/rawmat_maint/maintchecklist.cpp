// Maintenance check list: the printable sheet a service technician fills in by hand for one maintenance
// schedule, with a numbered block per check-list item, a tick box and a notes line.  The sheet carries no
// data grid, so it has its own head and style sheet and no CSV companion.
#include <memory>
#include <string>

#include "asciitext.h"
#include "fielddialog.h"
#include "heapstr.h"
#include "htmltext.h"
#include "numbers.h"
#include "rawpage.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

namespace report {

namespace {

// Produces one printable HTML sheet for a chosen schedule and opens it with the shell. AskSchedule
// fills a TChosenSchedule, then the head, the sheet header, one block for each check_list row and
// the foot go to the same file in that order. The pieces depend on each other's open tags:
// WriteSheetHeader leaves a table open, WriteItem adds rows to it, and MaintenanceCheckList closes
// it. One statement serves first the company name and then the items. Cancel, a failed open and
// success all run down to the same release of the path buffer.
const char* const Title = "Maintenance Check List Report";

// The class names are used by the markup written below. The notes class colours its side borders
// white like the page, so just the lines above and below the notes show on paper.
const char* const StyleLines[] = {
    "body{font-family:verdana;font-size:10;background-color:#FFFFFF;}",
    "tr{font-family:verdana;font-size:10;background-color:#FFFFFF;}",
    "td{font-family:verdana;font-size:10;background-color:#FFFFFF;}",
    ".blank{background-color:#FFFFFF;}",
    ".heading{font-family:verdana;font-size:15;}",
    ".largeHeading{font-family:verdana;font-size:25;}",
    ".bold{font-family:verdana;font-size:10;font-weight:bold;}",
    ".version{font-family:verdana;font-size:8;}",
    ".blackborder{border-style:solid;border-width: 1px;border-color: #000000;}",
    ".checkbox{border-style:solid;border-width: 1px;border-color: #000000;width:20;height:20;}",
    ".notes{border-style:solid;border-width: 1px;border-color: #000000;border-right-color: #FFFFFF;"
    "border-left-color: #FFFFFF;}",
    ".divrightalign{text-align:right;max-width:100%;}",
    ".blackbordercenter{border-style:solid;border-width: 1px;border-color: #000000;text-align:center;"
    "max-width:100%;}",
};

// The schedule chosen in the list: its four cells, copied before the dialog goes.
struct TChosenSchedule {
    std::string Number, SectionNo, SectionName, Period;
};

// Takes the first company marked for reporting, or returns an empty name when the query fails or
// finds none. The cursor is closed on either path because the caller uses the same statement for
// the check-list items.
std::string CompanyName(TSQLStatement& statement) {
    std::string name;
    statement.ExecDirect("select NAME from Company WHERE REPORT_BY = 'Yes'");
    if (statement.Succeeded() && IsFetchedRow(statement.Fetch()))
        name = ColumnString(statement, "Name");
    statement.CloseCursor();
    return name;
}

void Put(TBufferedFile* file, const char* text) {
    BufFPutS(text, file);
}

void Put(TBufferedFile* file, const std::string& text) {
    BufFPutS(text.c_str(), file);
}

// Stops after the closing head tag; WriteSheetHeader goes on with the body tag, so it has to be
// called next.
void WriteHead(TBufferedFile* page, const TReportContext& context) {
    Put(page, "<html>\n<head>\n");
    Put(page, "<title>" + HtmlEscaped(context.Title) + "</title>\n");
    Put(page, "<style>\n");
    for (const char* line : StyleLines) {
        Put(page, line);
        Put(page, "\n");
    }
    Put(page, "</style>\n</head>\n");
}

void WriteSheetHeader(TBufferedFile* page, const std::string& company, const TChosenSchedule& schedule) {
    std::string period = schedule.Period;
    // Upper case is applied before escaping. The other way round, an entity such as &amp; would
    // become &AMP;. A period of Weekly gives "WEEKLY MAINTENANCE CHECK LIST".
    for (char& c : period)
        c = AsciiUpper(c);
    // Escaped once here because the section name is printed twice, under the title and in the
    // machine box.
    std::string section = HtmlEscaped(schedule.SectionName.c_str());
    Put(page, "<body>\n");
    Put(page, "<div class='largeHeading'>" + HtmlEscaped(company.c_str()) + "</div>\n");
    Put(page, "<table width='100%'>\n<tr>\n<td class='bold' align='left'></td>");
    Put(page,
        "<td class='heading' align='right'>" + HtmlEscaped(period.c_str()) + " MAINTENANCE CHECK LIST</td>");
    Put(page, "</tr>\n</table>\n");
    Put(page, "<div class='heading'>" + section + "</div>\n");
    Put(page, "<table width='100%'>\n<tr>\n");
    Put(page, "<td class='blackborder' width='33%' valign='top'><div class='bold'>Machine No:</div>" +
                  HtmlEscaped(schedule.SectionNo.c_str()));
    Put(page, "<br>" + section + "</td>\n");
    Put(page, "<td class='blackborder' width='33%' valign='top'><div class='bold'>Date:</div></td>\n");
    Put(page, "<td class='blackborder' width='33%' valign='top'><div class='bold'>Service "
              "Technician:</div></td>\n");
    Put(page, "</tr>\n</table>\n");
    // This table stays open for the items and is closed by MaintenanceCheckList after the last
    // one.
    Put(page, "<div class='divrightalign'>TICK IF COMPLETED</div>\n<table width='100%'>\n");
}

// Writes a spacer row and then four rows for the item: title, description, blank line and notes.
// The number and the tick box each span those four rows, so adding or removing a row means
// changing both rowspan values.
void WriteItem(TBufferedFile* page, int number, const std::string& title, const std::string& description,
               const std::string& name) {
    Put(page, "<tr>\n<td colspan='3'>&nbsp;</td></tr>\n");
    Put(page, "<tr>\n<td class='heading' rowspan='4' valign='top' width='20'>");
    Put(page, FormatNumber(number, "0"));
    Put(page, ".</td>\n");
    Put(page, "<td class='heading'>" + HtmlEscaped(title.c_str()) + "</td>\n");
    Put(page, "<td rowspan='4' valign='top' width='20'><div class='checkbox'>&nbsp;</div></td>\n</tr>\n");
    Put(page, "<tr>\n<td><b>" + HtmlEscaped(name.c_str()) + "</b> " + HtmlEscaped(description.c_str()) +
                  "</td>\n</tr>\n");
    Put(page, "<tr>\n<td>&nbsp;</td></tr>\n");
    Put(page, "<tr>\n<td>Notes:<br><br><div class='notes'>&nbsp;</div></td></tr>\n");
}

// The dialog until a schedule is chosen; false when the user cancels.
bool AskSchedule(HWND parent, TFieldDialog& dialog, TChosenSchedule& chosen) {
    dialog.SetSize(400, 160);
    dialog.AddField(FieldStatic, 20, 10, 180, 10, "Select a Maintenance Schedule: (Mandatory)", "", "",
                    RGB(0, 0, 0xCD));
    dialog.AddField(
        FieldList, 20, 20, 360, 80, "", "Schedule",
        "select Schedule_No, Section_No, Section_Name, Period from Maint_Schedule order by Schedule_No");
    dialog.AddField(FieldDefaultButton, 120, 130, 70, 14, "&View", "View");
    dialog.AddField(FieldCancelButton, 210, 130, 70, 14, "&Cancel", "Cancel");
    // The same dialog is run again after the message, until a schedule is selected or the user
    // gives up.
    for (;;) {
        int result = dialog.Run(parent);
        // A result of zero or less ends the dialog just as the Cancel button does.
        if (result <= 0 || result == dialog.GetId("Cancel"))
            return false;
        // The selection is a row index, so 0 is a valid choice of the first schedule and a
        // negative value means nothing is selected.
        if (dialog.GetSelection("Schedule") >= 0)
            break;
        AppMessageBox(parent, "Please select a Maintenance Schedule", "No Maintenance Schedule",
                      AppBoxIconError);
    }
    // The cell numbers follow the column order of the list's select statement: Schedule_No,
    // Section_No, Section_Name, Period.
    chosen.Number = dialog.GetCell("Schedule", 0);
    chosen.SectionNo = dialog.GetCell("Schedule", 1);
    chosen.SectionName = dialog.GetCell("Schedule", 2);
    chosen.Period = dialog.GetCell("Schedule", 3);
    return true;
}

} // namespace

void MaintenanceCheckList(HWND parent) {
    TReportContext context(Title, Title);
    TStatementPair pair;
    TSQLStatement& statement = *pair.Statement;
    char* path = nullptr;
    // This buffer holds the output path for the whole method and is released at its very end.
    TakeTempString(&path);
    context.SetOutputName(path, "MAINTCL");

    TChosenSchedule schedule;
    bool chosen = false;
    {
        // The dialog lives just in this block, so it is gone before the sheet is written.
        TFieldDialog dialog(context.Heading);
        chosen = AskSchedule(parent, dialog, schedule);
    }
    // The output paths are claimed and the file created once a schedule has been chosen. After a
    // cancel page stays null and the code falls through to the release.
    if (chosen)
        context.ClaimOutputPaths(path);
    TBufferedFile* page = chosen ? BufFOpen(path, "w") : nullptr;
    // Testing chosen as well keeps a cancel from being reported as a file error.
    if (chosen && !page) {
        char* text = nullptr;
        TakeTempString(&text);
        // The size limit cuts a very long path instead of writing past the buffer.
        std::snprintf(text, TEMP_STRING_SIZE, "Could not open the output file '%s'.", path);
        AppMessageBox(parent, text, "Report: File creation error", AppBoxIconError);
        ReleaseTempString(&text);
    }
    if (page) {
        WriteHead(page, context);
        WriteSheetHeader(page, CompanyName(statement), schedule);

        long number = 0;
        std::string sql = "select Title_Name, Description, Name from check_list where Schedule_No=";
        // The schedule number goes into the statement only as a whole number; anything else matches none.
        sql += korvel::TypedWholeNumber(schedule.Number.c_str(), number)
                   ? SqlNumber(static_cast<double>(number))
                   : "NULL";
        sql += " order by check_order";
        context.Output(parent, "Processing...");
        bool ran = RunLogged(parent, statement, sql.c_str());
        // The blocks are numbered 1, 2, 3 in check_order; the number is not read from the table.
        // Closing the output window ends the loop early, and the sheet is still completed and
        // opened with the items written so far.
        for (int n = 1; ran && context.IsOutputWindowOpen() && IsFetchedRow(statement.Fetch()); ++n) {
            WriteItem(page, n, ColumnString(statement, "Title_Name"), ColumnString(statement, "Description"),
                      ColumnString(statement, "Name"));
            context.Output(parent, "Processing Schedule %i", n);
            // Handling waiting messages between items lets a click that closes the output window
            // take effect before the loop tests it again.
            DispatchWaitingMessages();
        }
        statement.CloseCursor();
        Put(page, "</table>\n");
        Put(page,
            "<br><br><div class='blackbordercenter'>All maintenance sheets should be collected in a log-book "
            "for each single machine</div><br><br>");
        Put(page, "<div class='version'><b> Version No :</b><br> 3.04 24/05/2006</div>\n");
        Put(page, "</body>\n</html>\n");
        // The file has to be closed first, so that buffered text is on disk when the shell opens
        // it.
        BufFClose(page);
        AppShellOpen(parent, path);
    }
    // Stands outside the block above so that cancel and a failed open release the buffer too.
    ReleaseTempString(&path);
}

} // namespace report
