// The twin customer reports: the complaints and the correspondence recorded about customers, each
// narrowed to one customer, one customer category and a date range, newest first.
#include <string>

#include "dates.h"
#include "rptutil.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

namespace {

const TParamField Fields[] = {
    {FieldStatic, 20, 10, 150, 10, "Select a Customer (or leave blank for all):", "", ""},
    {FieldList, 20, 20, 240, 80, "", "Customer", "select cust_no, name from customer order by cust_no"},
    {FieldGroup, 70, 120, 140, 90, "With Optional Date Range", "", ""},
    {FieldStatic, 100, 130, 80, 10, "Date From", "", ""},
    {FieldDate, 105, 145, 40, 12, "", "DateFrom", ""},
    {FieldStatic, 100, 165, 80, 10, "Date To", "", ""},
    {FieldDate, 105, 180, 40, 12, "", "DateTo", ""},
    {FieldStatic, 20, 220, 170, 10, "Select a Customer Category (or leave blank for all):", "", ""},
    {FieldCombo, 20, 230, 80, 60, "", "Cust_Category",
     "select Customer_Category from Cust_Category order by Customer_Category"},
    {FieldDefaultButton, 70, 250, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 150, 250, 60, 14, "&Cancel", "Cancel", ""},
};

const char* const ComplaintHeadings[] = {
    "Complaint No", "Customer No",       "Complaint Date", "Production Run No", "Produce Date",      "Pallet No",
    "Product Code", "Family Name",       "Family Type",    "Pellet Size",       "Package Size kg",   "Created Date",
    "Created Time", "Complaint Details", "Entered By",     "Follow Up Details", "Followed Up By",    "Date Completed"};
const char* const CorrespondenceHeadings[] = {"Customer No", "Date", "Subject", "Title", "Body", "File Location"};

// The date range and the category; the chosen customer, which the rows are narrowed to, in the third
// cell ("All" when none is chosen): by name in the complaints report, by number in the correspondence.
void HeadCells(TReportRun& run, TTextBuffer (&cells)[3], const char* customerLabel, int customerColumn) {
    // Copies: a dialog's text may live only until its next read.
    std::string from = run.Text("DateFrom"), to = run.Text("DateTo");
    AppendDateRange(cells[0], from.c_str(), to.c_str());
    if (*run.Text("Cust_Category"))
        AppendSummary(cells[1], "<b>Customer Category: </b><br>", run.Text("Cust_Category"));
    else
        cells[1] = "<b>Customer Category: <br>All</b>";
    if (*run.Text("Customer"))
        AppendSummary(cells[2], customerLabel, run.Dialog->GetCell("Customer", customerColumn));
    else
        cells[2] = "<b>Customer: <br>All</b>";
}

void ComplaintHead(TReportRun& run, TTextBuffer (&cells)[3]) {
    HeadCells(run, cells, "<b>Customer:</b><br>", 1);
}

void CorrespondenceHead(TReportRun& run, TTextBuffer (&cells)[3]) {
    HeadCells(run, cells, "<b>Customer: </b><br>", 0);
}

void AppendChoices(TReportRun& run, TTextBuffer& sql, const char* dateColumn) {
    if (*run.Text("DateFrom") && *run.Text("DateTo")) {
        AppendCondition(sql, dateColumn, ">=", run.Text("DateFrom"));
        AppendCondition(sql, dateColumn, "<=", run.Text("DateTo"));
    }
    // The chosen customer and category take their rows in any letter case, as the plant's own database
    // compares them: a complaint keyed "c1" is customer C1's, and a customer filed under "Dairy" is one of
    // the list's DAIRY customers.
    if (*run.Text("Customer"))
        AppendMatchAnyCase(sql, "cc.Cust_no", run.Text("Customer"));
    if (*run.Text("Cust_Category"))
        AppendMatchAnyCase(sql, "c.Customer_Category", run.Text("Cust_Category"));
}

// The rows with their customer's category (alias c), whose number they may carry in other letters.  The
// customers' keys come from a DISTINCT subquery so that SQLite indexes them for the join
// (NOTE(any-case-join) in salesrun.cpp).
const char* const CustomerJoin = " left join (select distinct UPPER(Cust_no) as Cust_Key,Customer_Category "
                                 "from Customer) c on c.Cust_Key=UPPER(cc.Cust_no)";

void ComplaintQuery(TReportRun& run, TTextBuffer& sql) {
    sql = "select cc.Complaint_No,cc.Cust_no,cc.Complaint_Date,cc.Prod_Run_No,cc.Prod_Date,cc.Pallet_No,cc.Recipe_No,"
          "cc.Family_Name,cc.Family_Type,cc.Product_Size,cc.Package_Size,cc.Created_Date,cc.Created_Time,"
          "cc.Complaint_Details,cc.Entered_By,cc.Follow_Up,cc.Followed_Up_By,cc.Date_Completed "
          "from Customer_Complaint cc";
    sql += CustomerJoin;
    sql += " where cc.Complaint_Date is not null";
    AppendChoices(run, sql, "cc.Complaint_Date");
    // Complaints of one day follow their numbers, so that every database gives one page.
    sql += " order by cc.Complaint_Date desc,cc.Complaint_No";
}

void CorrespondenceQuery(TReportRun& run, TTextBuffer& sql) {
    sql = "select cc.Cust_no,cc.Con_Date,cc.Subject,cc.Title,cc.Body,cc.File_Location "
          "from Customer_Correspondence cc";
    sql += CustomerJoin;
    sql += " where cc.Con_Date is not null";
    AppendChoices(run, sql, "cc.Con_Date");
    sql += " order by cc.Con_Date desc,cc.Cust_no,cc.Subject";
}

int ComplaintRow(TReportRun& run, TSQLStatement& statement) {
    TReportContext& page = run.Context;
    page.WriteFirstCell(FormatNumber(run.Number(statement, "Complaint_No"), "0"), "right");
    page.WriteNextCell(run.Column(statement, "Cust_no"), "center");
    page.WriteNextCell(IsoToDisplayDate(run.Column(statement, "Complaint_Date")), "center");
    page.WriteNextCell(run.Column(statement, "Prod_Run_No"), "center");
    page.WriteNextCell(IsoToDisplayDate(run.Column(statement, "Prod_Date")), "center");
    page.WriteNextCell(FormatNumber(run.Number(statement, "Pallet_No"), "0"), "right");
    page.WriteNextCell(FormatNumber(run.Number(statement, "Recipe_No"), "0"), "right");
    for (const char* column : {"Family_Name", "Family_Type", "Product_Size"})
        page.WriteNextCell(run.Column(statement, column), "center");
    page.WriteNextCell(FormatNumber(run.Number(statement, "Package_Size"), "2"), "right");
    page.WriteNextCell(IsoToDisplayDate(run.Column(statement, "Created_Date")), "center");
    for (const char* column : {"Created_Time", "Complaint_Details", "Entered_By", "Follow_Up", "Followed_Up_By"})
        page.WriteNextCell(run.Column(statement, column), "center");
    page.WriteNextCell(IsoToDisplayDate(run.Column(statement, "Date_Completed")), "center");
    return 0;
}

int CorrespondenceRow(TReportRun& run, TSQLStatement& statement) {
    TReportContext& page = run.Context;
    page.WriteFirstCell(run.Column(statement, "Cust_no"), "center");
    page.WriteNextCell(IsoToDisplayDate(run.Column(statement, "Con_Date")), "center");
    for (const char* column : {"Subject", "Title", "Body", "File_Location"})
        page.WriteNextCell(run.Column(statement, column), "center");
    return 0;
}

const char* const TableOpen = "<TABLE WIDTH='100%' cellpadding=0 cellspacing=0>\n";
const char* const RowOpen = "<tr bgcolor='#EEEEEE'>\n";

}  // namespace

extern const TReportDescription Customer_ComplaintReport = {
    "Customer_ComplaintReport", "CUS_AINT", "Customer Complaints Report", "3.00 19/05/2008", 'A', RunWatchProgress,
    280, 280, Fields, ComplaintHeadings, "Processing data please stand by...", ComplaintHead, ComplaintQuery,
    ComplaintRow, TableOpen, RowOpen};

extern const TReportDescription Customer_CorrespondenceReport = {
    "Customer_CorrespondenceReport", "CUS_ANCE", "Customer Correspondence Report", "3.00 19/05/2008", 'A',
    RunWatchProgress, 280, 280, Fields, CorrespondenceHeadings, "Processing data please stand by...",
    CorrespondenceHead, CorrespondenceQuery, CorrespondenceRow, TableOpen, RowOpen};

}  // namespace report
