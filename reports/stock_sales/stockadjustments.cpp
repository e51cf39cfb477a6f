// The stock adjustments report: the manual adjustments of finished-product stock, one line per
// adjustment with its comment on a line of its own, for every year or for one year of adjustment.

#include "dates.h"
#include "rptutil.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

namespace {

const TParamField Fields[] = {
    {FieldStatic, 20, 10, 160, 10, "Select Year of Production (leave blank for all):", "", ""},
    {FieldCombo, 20, 20, 60, 150, "", "Year",
     "SELECT DISTINCT year(adjust_date)  FROM Finished_Product_Run_Adjust order by year(adjust_date) desc",
     NumberWhole, "Year"},
    {FieldDefaultButton, 40, 40, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 40, 60, 14, "&Cancel", "Cancel", ""},
};

const char* const Headings[] = {"Product Code",      "Family Name", "Family Type",
                                "Product Size",      "Package Size", "Production Run No",
                                "Adjust Date",       "Adjust Qty (neg allowed)", "Adjusted By"};

void Head(TReportRun& run, TTextBuffer (&cells)[3]) {
    const char* year = run.Text("Year");
    if (*year)
        AppendSummary(cells[0], "<b>Production Year:</b><br>", year);
    else
        cells[0] = "<b>Production Year: <br>All</b>";
}

void Query(TReportRun& run, TTextBuffer& sql) {
    sql = "select Recipe_No,Family_Name,Family_Type,Product_Size,Package_Size,Prod_Run_No,Adjust_Date,"
          "Adjust_Qty,Adjust_By,Comment from Finished_Product_Run_Adjust";
    if (*run.Text("Year")) {
        sql += " where year(Adjust_Date) = ";
        AppendSqlLiteral(sql, run.Text("Year"));
    }
    sql += " order by Family_Name,Adjust_Date desc";
}

int Row(TReportRun& run, TSQLStatement& statement) {
    TReportContext& page = run.Context;
    page.WriteFirstCell(FormatNumber(run.Number(statement, "Recipe_No"), ""), "center");
    for (const char* column : {"Family_Name", "Family_Type", "Product_Size", "Package_Size", "Prod_Run_No"})
        page.WriteNextCell(run.Column(statement, column), "center");
    page.WriteNextCell(IsoToDisplayDate(run.Column(statement, "Adjust_Date")), "center");
    page.WriteNextCell(FormatNumber(run.Number(statement, "Adjust_Qty"), "2"), "right");
    page.WriteNextCell(run.Column(statement, "Adjust_By"), "center");
    const char* comment = run.Column(statement, "Comment");
    if (!*comment)
        return 0;
    // The comment gets a line of its own, on the page and in the CSV file alike (no column is read
    // before it is written, so the column's text stays valid).  The line's fixed start, its label cell
    // included, is one literal in each file: a large report writes it for every row.
    BufFPutFixed("</tr>\n<tr bgcolor='#EEEEEE'>\n<td align='right'><b>Comment:</b></td>\n", page.HtmlFile);
    BufFPutFixed("\n\"Comment:\"", page.CsvFile);
    page.WriteNextCell(comment, "left", 0, "colspan=10");
    return 1;
}

}  // namespace

extern const TReportDescription Finished_Product_Run_AdjustReport = {
    "Finished_Product_Run_AdjustReport", "FINAJUST", "Finished Product Stock Adjustments Report",
    "3.04 20/11/2006", 'A', 0, 200, 80, Fields, Headings, "Processing...", Head, Query, Row,
    nullptr, "<tr bgcolor='#EEEEEE'>\n"};

}  // namespace report
