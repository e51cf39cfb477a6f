// Archiving of product control records by their creation date: the records of the chosen date are
// listed on a page and then all marked Archive 'Yes', so that the lists offering current recipe versions
// no longer show them.  The page opens only when the archiving was written.
#include <windows.h>

#include <string>

#include "planning/plansql.h"
#include "rawmat_maint/rawpage.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"

namespace report {

namespace {

const char* const Title = "Archive Finished Product Control Records";
// The page head spells out the same version again, so a new one has to be entered in both places.
const char* const Version = "Version No: 3.03 04/03/2006";

// The combo offers only dates that still have a record with Archive 'No'; a date drops out once
// all its records are archived.
const TParamField Fields[] = {
    {FieldStatic, 20, 10, 150, 10, "This Wizard will Archive Finished Product", "", ""},
    {FieldStatic, 20, 20, 150, 10, "and Product Recipe records based on", "", ""},
    {FieldStatic, 20, 30, 150, 10, "a Created Date ", "", ""},
    {FieldStatic, 20, 50, 180, 10, "Select a Created Date", "", ""},
    {FieldCombo, 20, 60, 80, 60, "", "CreatedDate",
     "select distinct Created_Date from master_product_control where Archive='No' order by Created_Date"},
    {FieldDefaultButton, 20, 110, 70, 14, "&OK", "OK", ""},
    {FieldCancelButton, 100, 110, 70, 14, "&Cancel", "Cancel", ""},
};

// The row loop writes its cells in this order, so the two must change together; Product Code
// stands over Recipe_No.
const char* const Headings[] = {"Family Name", "Family Type", "Product Code", "Product Size", "Version No"};

// Handed to Ask as the check of the dialog's entries. False means that no date was chosen and that
// the user has already been told.
bool DateChosen(TRawPage& page) {
    if (*page.Text("CreatedDate"))
        return true;
    AppMessageBox(page.Parent, "You must select a Date", "Information Message", AppBoxIconInformation);
    return false;
}

} // namespace

} // namespace report

// Counts the records of the chosen date, lists them, then updates them in one statement. A return
// before that update leaves the table as it was.
void ArchiveProductControl(HWND parent) {
    using namespace report;
    TRawPage page(parent, Title, Title);
    if (!page.Open("mpcwiz", 'B'))
        return;
    if (!page.Ask(Version, 190, 160, Fields, DateChosen))
        return;
    const std::string date = page.Text("CreatedDate");
    // Count, list and update share this condition, so all three address the same date. It does not
    // test Archive: records of the date that are already archived are counted and listed too.
    const std::string ofDate = " where created_date = " + SqlText(date);

    // The date is escaped for HTML here and quoted for SQL above; one form cannot stand in for the
    // other.
    std::string head = "<b>Created Date Used:</b><br>" + HtmlEscaped(date.c_str());
    page.Context.WriteHtmlHead(0, head.c_str(), "", "", "<b> Version No :</b><br> 3.03 04/03/2006");
    page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    page.HeadingCells(Headings);
    page.Html("</TR>\n");
    page.CsvLineEnd();

    TStatementPair pair;
    TSQLStatement& statement = *pair.Statement;
    TReportContext& out = page.Context;
    std::string countSql = "select count(*) from master_product_control" + ofDate;
    const double count = QueryFigure(parent, statement, countSql.c_str());
    bool archived = false;
    // With a count of 0 neither the list nor the update runs, and archived stays false.
    if (count > 0) {
        out.Output(parent, "Processing Finished Product records...");
        std::string sql = "select Recipe_No,Family_Name,Family_Type,Product_Size,Created_Date,Created_Time,"
                          "Version_No from master_product_control" +
                          ofDate + " ORDER BY Family_Name, Family_Type,Product_Size,Version_No";
        RunLogged(parent, statement, sql.c_str());
        while (statement.Succeeded() && IsFetchedRow(statement.Fetch()) && out.IsOutputWindowOpen()) {
            // Waiting messages are handled once per row so that the progress window can react to
            // being closed, which the loop condition then sees.
            DispatchWaitingMessages();
            page.Html("<tr>\n");
            out.WriteFirstCell(ColumnString(statement, "Family_Name").c_str(), "left");
            out.WriteNextCell(ColumnString(statement, "Family_Type").c_str(), "center");
            out.WriteNextCell(FormatNumber(statement.GetDoubleByName("Recipe_No"), ""), "center");
            out.WriteNextCell(ColumnString(statement, "Product_Size").c_str(), "center");
            out.WriteNextCell(FormatNumber(statement.GetDoubleByName("Version_No"), ""), "center");
            page.Html("</tr>\n");
            page.CsvLineEnd();
        }
        statement.CloseCursor();
        // Every record of the date is archived, also those a closed progress window left off the page.
        std::string update = "update master_product_control set Archive='Yes'" + ofDate;
        int rc = statement.ExecDirect(update.c_str());
        // 100 is ODBC's "no data": the update ran but matched no row, for instance because the
        // records were removed after the count. That is not treated as a failure.
        archived = statement.Succeeded() || rc == 100;
        if (!archived)
            LogSqlError(parent, &statement, update.c_str());
        statement.CloseCursor();
    }
    // Reached with or without records, so the page is complete and its files are closed before a
    // message box waits for the user.
    page.Html("</table>\n</body>\n</html>\n");
    CloseReportFiles(page.Context);
    // This test has to come before the one on archived, which is also false when there were no
    // records and would report a failed update instead.
    if (count <= 0) {
        AppMessageBox(parent, "No Records Found", "Warning Message", AppBoxIconError);
        return;
    }
    if (!archived) {
        AppMessageBox(parent, "The product control records could not be archived; nothing was changed.",
                      "Warning Message", AppBoxIconError);
        return;
    }
    AppMessageBox(parent, "Records have been updated", "Information Message", AppBoxIconInformation);
    page.Finish();
}
