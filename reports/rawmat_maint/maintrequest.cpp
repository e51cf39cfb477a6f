// Maintenance requests: the plant's requests for maintenance, newest first, narrowed to the states the
// user ticks and to the person they are assigned to.  The box "All" ticks or clears the five states at
// once, and clearing one of them clears "All".
#include <string>

#include "fielddialog.h"
#include "maintenance.h"
#include "htmltext.h"
#include "rawpage.h"
#include "rptutil.h"
#include "sqlstatement.h"

namespace report {

namespace {

// Lists the rows of Maint_Request that match the ticked states and the chosen person, on a page
// and in a CSV file. While the dialog runs, the two change handlers keep the box "All" and the
// five state boxes in step. Afterwards StatusCell turns the ticks into words for the head and
// AppendConditions turns the same ticks into SQL, so the dialog object has to stay alive until the
// statement text is built. With no box ticked there is no condition on the state and requests in
// every state are listed.
const char* const Title = "Maintenance Request Report";

// Each text is at once the id of a check box and the value looked for in the status column, so a
// change here must also be made in BuildDialog and must fit the stored data. StatusCell counts on
// there being five.
const char* const Statuses[] = {"Requested", "Acknowledged", "Pending", "Scheduled", "Completed"};

// Sixteen headings: the request number, then the fifteen columns in the order WriteRow lists them.
const char* const Headings[] = {
    "Maint No",     "Request Date", "Status",       "Requested By",    "Acknowledge Date", "Section No",
    "Section Name", "Item Id",      "Name",         "Acknowledged by", "Details",          "Request Details",
    "Action Date",  "Actioned by",  "Action Taken", "Assigned to"};

void BuildDialog(TFieldDialog& d) {
    d.SetSize(200, 180);
    d.AddField(FieldStatic, 20, 10, 160, 10, "Select an Assigned to Person (leave blank for all):");
    d.AddField(FieldCombo, 20, 20, 160, 100, "", "Staff", "select name from person order by name");
    d.AddField(FieldGroup, 20, 50, 160, 60, "Status", "Status");
    d.AddField(FieldCheck, 40, 60, 30, 12, "All", "All");
    d.AddField(FieldCheck, 40, 72, 60, 12, "Requested", "Requested");
    d.AddField(FieldCheck, 40, 84, 60, 12, "Acknowledged", "Acknowledged");
    d.AddField(FieldCheck, 110, 60, 60, 12, "Pending", "Pending");
    d.AddField(FieldCheck, 110, 72, 60, 12, "Scheduled", "Scheduled");
    d.AddField(FieldCheck, 110, 84, 60, 12, "Completed", "Completed");
    d.AddField(FieldCheck, 20, 130, 160, 12, "Sample Report Only", "Sample");
    d.AddField(FieldDefaultButton, 20, 150, 70, 14, "&View", "View");
    d.AddField(FieldCancelButton, 110, 150, 70, 14, "&Cancel", "Cancel");
    d.SetChangeHandler("All", OnAllStatusClicked);
    for (const char* status : Statuses)
        d.SetChangeHandler(status, OnStatusBoxClicked);
}

// Requested and Pending give "Requested, Pending", all five give "All", and none gives an empty
// cell without the Status label.
std::string StatusCell(TFieldDialog& d) {
    std::string checked;
    int count = 0;
    for (const char* status : Statuses) {
        if (!d.GetCheck(status))
            continue;
        // The count is tested before it is raised, so the first state gets no comma and each later
        // one does.
        checked += count++ ? ", " : "";
        checked += status;
    }
    if (count == 0)
        return "";
    return std::string("<b>Status:</b><br>") + (count == 5 ? "All" : checked.c_str());
}

// With Pending and Completed ticked the text is " where ( status='Pending' or
// status='Completed')", and a person adds an "and" condition after it. The brackets are needed
// because "and" binds tighter than "or": without them the person would narrow just the last state.
void AppendConditions(TFieldDialog& d, TTextBuffer& sql, const char* staff) {
    bool any = false;
    for (const char* status : Statuses) {
        if (!d.GetCheck(status))
            continue;
        sql += any ? " or" : " where (";
        sql += " status='";
        sql += status;
        sql += "'";
        any = true;
    }
    if (any)
        sql += ")";
    if (*staff) {
        // The name is typed into the request by hand; the person chosen owns it in whatever letters.
        sql += any ? " and" : " where";
        AppendSameAnyCase(sql, "Assigned_Name", staff);
    }
}

void WriteRow(TReportContext& out, TSQLStatement& s) {
    // The number is written apart from the loop because it starts the line and is aligned to the
    // right.
    out.WriteFirstCell(FormatNumber(static_cast<double>(s.GetLong(s.ColumnIndex("Maint_No"))), "0"), "right");
    const char* const dates[] = {"Request_Date", "Ack_Date", "Action_Date"};
    const char* const columns[] = {"Request_Date", "Status",       "Request_Name",    "Ack_Date",
                                   "Section_No",   "Section_Name", "Item_Id",         "Name",
                                   "Ack_Name",     "Ack_Details",  "Request_Details", "Action_Date",
                                   "Action_Name",  "Action_Taken", "Assigned_Name"};
    for (const char* column : columns) {
        std::string value = ColumnString(s, column);
        bool date = false;
        // The three date columns are recognised by name and turned from ISO into display form; the
        // other columns are written as they are.
        for (const char* d : dates)
            date = date || std::string(d) == column;
        out.WriteNextCell(date ? IsoToDisplayDate(value.c_str()) : value.c_str(), "left");
    }
}

} // namespace

int OnAllStatusClicked(TFieldDialog* dialog, HWND window, int eventKind, WPARAM, LPARAM) {
    // Other kinds of event leave the boxes alone.
    if (eventKind != 2)
        return 1;
    int all = dialog->GetCheck("All");
    for (const char* status : Statuses)
        dialog->SetCheck(status, all);
    // SetCheck changes the dialog's stored values; this call brings them to the controls on
    // screen.
    dialog->FillControls(window);
    return 1;
}

int OnStatusBoxClicked(TFieldDialog* dialog, HWND window, int eventKind, WPARAM wParam, LPARAM) {
    if (eventKind != 2)
        return 1;
    // The low word of wParam is the id of the clicked box, which lets one handler serve five
    // boxes. Ticking a box leaves "All" as it was, so five boxes ticked one by one do not tick it,
    // though StatusCell still prints "All" for them.
    if (!dialog->GetCheckById(LOWORD(wParam)))
        dialog->SetCheck("All", 0);
    dialog->FillControls(window);
    return 1;
}

void MaintenanceRequest(HWND parent) {
    TRawPage page(parent, Title, Title);
    if (!page.Open("MAINTREQ", 'B'))
        return;
    LoadReportingCompany(page.Context, parent);
    TFieldDialog dialog(page.Context.Heading);
    BuildDialog(dialog);
    int result = dialog.Run(parent);
    // Leaving here, before the head is written, covers both the Cancel button and a result of zero
    // or less.
    if (result <= 0 || result == dialog.GetId("Cancel"))
        return;

    std::string staff = dialog.GetText("Staff");
    std::string cell1 = StatusCell(dialog);
    TTextBuffer cell2;
    AppendSummary(cell2, "<b>Staff:</b><br>", staff.c_str());
    page.Context.WriteHtmlHead(0, cell1.c_str(), cell2.GetText(), "",
                               "<b> Version No :</b><br>3.06 23/12/2004");
    page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    page.HeadingCells(Headings);
    page.Html("</TR>\n");
    page.CsvLineEnd();
    // The heading row is already out, so the sample needs just its note and ends before the query.
    if (dialog.GetCheck("Sample")) {
        page.Html("<p align=center><font size=4 color=red><b>SAMPLE REPORT "
                  "COLUMNS</b></font></p>\n</body>\n</html>\n");
        page.Finish();
        return;
    }

    TTextBuffer sql("SELECT Maint_No,Request_Date,Status,Request_Name,Ack_Date"
                    ",Section_No,Section_Name,Item_Id,Name,Ack_Name,Ack_Details"
                    ",Request_Details,Action_Date,Action_Name,Action_Taken,Assigned_Name"
                    " FROM Maint_Request");
    AppendConditions(dialog, sql, staff.c_str());
    // Requests of one day keep one order on every database: the newer number first.
    sql += " order by request_date desc, Maint_No desc";
    {
        // The block releases the statements before the page is finished.
        TStatementPair requests;
        TSQLStatement& statement = *requests.Statement;
        RunLogged(parent, statement, sql.GetText());
        // A failed query skips the loop and leaves a table with headings alone.
        while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
            page.Html("<tr>\n");
            WriteRow(page.Context, statement);
            page.Html("</tr>\n");
            page.CsvLineEnd();
        }
        statement.CloseCursor();
    }
    page.Html("</table>\n</body>\n</html>\n");
    page.Finish();
}

} // namespace report
