/*
 * Provides the packing list as a query and two writers, one for the heading line and one for a
 * pallet's line, both going to the HTML page and the CSV file of the report context. The caller
 * completes PackingListSelect with its own conditions and order, opens the table, writes the
 * heading and then calls WritePackingRow once per fetched row. Headings and cells are matched by
 * position alone: 4 leading columns, 16 QC values and 4 closing ones make 24 in both.
 */
#include "packinglist.h"

#include <string>

#include "reportctx.h"
#include "rptutil.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

namespace {

const char* const Headings[] = {"Production Run No",
                                "Product Code",
                                "Production Name",
                                "Pallet No",
                                "Protein",
                                "Fat",
                                "Moisture",
                                "PDI",
                                "Cracks",
                                "Soft Pellets",
                                "Float",
                                "Fines",
                                "Bulk Density",
                                "Oil Loss",
                                "RVA",
                                "Diam Min",
                                "Diam Max",
                                "Length Min",
                                "Length Max",
                                "Water Activity",
                                "Comment",
                                "Person Responsible",
                                "Storage Location",
                                "Pallet Weight"};

// The QC values between the pallet number and the comment, written as the database gives them.
const char* const QcColumns[] = {"Protein",  "Fat",     "Moisture", "PDI",      "Cracks", "Soft_Pellets",
                                 "Floating", "Fines",   "BulkDen",  "Oil_Loss", "RVA",    "Dim_Min",
                                 "Diam_Max", "Len_Min", "Len_Max",  "Water_Act"};

} // namespace

// Ends after the table name so that a where clause can be appended. WritePackingRow reads by
// column name, so the order here is free, but a column it reads must be in this list.
const char* const PackingListSelect =
    "SELECT Prod_Run_No,Prod_Date,Pallet_No,Recipe_No,Family_Name,Family_Type,Product_Size,Package_Size,"
    "Staff_Name,Quality_Status,Comment,Warehouse_Name,Pallet_Weight,Reason,Comments,Row_No,Protein,Fat,"
    "Moisture,PDI,Cracks,Soft_Pellets,Floating,Fines,BulkDen,Oil_Loss,PCT,RVA,Dim_Min,Diam_Max,Len_Min,"
    "Len_Max,Water_Act FROM Master_Product_Packing";

// Can be called again after a page break, as it keeps no state.
void WritePackingHeading(TReportContext& context) {
    BufFPutS("<TR class='heading'>\n", context.HtmlFile);
    WriteHeadingCells(context, Headings);
    BufFPutS("</TR>\n", context.HtmlFile);
    BufFPutS("\n", context.CsvFile);
}

// Reads the row the statement stands on and does not fetch, so the caller moves the cursor.
void WritePackingRow(TReportContext& context, TSQLStatement& statement) {
    BufFPutS("<tr bgcolor='#EEEEEE'>\n", context.HtmlFile);
    context.WriteFirstCell(ColumnString(statement, "Prod_Run_No").c_str(), "center");
    context.WriteNextCell(FormatNumber(statement.GetDoubleByName("Recipe_No"), "0"), "center");
    context.WriteNextCell(ColumnString(statement, "Family_Name").c_str(), "left");
    context.WriteNextCell(ColumnString(statement, "Pallet_No").c_str(), "center");
    // Follows the order of QcColumns, which has to match the headings from Protein to Water
    // Activity; a column added to one needs its partner in the other.
    for (const char* column : QcColumns)
        context.WriteNextCell(ColumnString(statement, column).c_str(), "center");
    std::string comment = ColumnString(statement, "Comment");
    // Comments is only the fallback: a row with both texts shows Comment, and one with neither
    // gets an empty cell, which keeps the last three columns in place.
    if (comment.empty())
        comment = ColumnString(statement, "Comments");
    context.WriteNextCell(comment.c_str(), "center");
    context.WriteNextCell(ColumnString(statement, "Staff_Name").c_str(), "center");
    context.WriteNextCell(ColumnString(statement, "Warehouse_Name").c_str(), "center");
    context.WriteNextCell(FormatNumber(statement.GetDoubleByName("Pallet_Weight"), "0"), "center");
    BufFPutS("</tr>\n", context.HtmlFile);
    BufFPutS("\n", context.CsvFile);
}

} // namespace report
