// The production run report's closing sections: the QC summary of the run's packed pallets by quality
// status against the quantity produced, the comments recorded with its NIR and QC results, and its
// packing list.
#include <string>

#include "asciitext.h"
#include "nirprod.h"
#include "quality/packinglist.h"
#include "quality/speccheck.h"
#include "reportctx.h"
#include "rptutil.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

namespace {

// WriteRunQcSummary reads and prints these rows in table order. Flags styles only the caption
// cell, since the two figures beside it are printed with Bold.
struct TStatusRow {
    const char* Status;  // Quality_Status of the packing rows
    const char* Caption; // the summary's first cell
    int Flags;
};

// The caption may differ from the stored status, as HOLD is printed as ON HOLD. A pallet whose
// Quality_Status is not listed here enters neither a row nor the Check Sum totals, so its weight
// stays in the Difference figure.
const TStatusRow StatusRows[] = {
    {"PASSED", "PASSED", SpecCellGreen},    {"FROC", "FROC", SpecCellRed},
    {"FAILED", "FAILED", SpecCellRed},      {"HOLD", "ON HOLD", SpecCellOrange},
    {"RESIEVE", "RESIEVE", SpecCellYellow}, {"BLEED", "BLEED", SpecCellYellow},
};

constexpr int Bold = 0x2BC;
constexpr int BlankBold = 0x12BC;
constexpr int BalanceLarge = 0x202BC;

// Fills three of the four heading columns: Difference gets no cell here and is written by the
// Check Sum row. The figures come as finished text, so a caller passes an empty text where one
// does not apply.
void SummaryRow(TNirProdRun& run, const char* caption, int captionFlags, const char* count,
                const char* weight, int flags) {
    run.Html("<TR>\n");
    run.Context.WriteFirstCell(caption, "center", captionFlags);
    run.Context.WriteNextCell(count, "center", flags);
    run.Context.WriteNextCell(weight, "center", flags);
    run.Html("</TR>\n");
    run.CsvLineEnd();
}

} // namespace

// Each status has its own query, run by readStatus, which also adds to the running totals. The
// Check Sum row therefore needs no query, but depends on each status being read exactly once.
void WriteRunQcSummary(TNirProdRun& run, double palletsTested) {
    TSQLStatement& main = *run.Main;
    int totalCount = 0;
    double totalWeight = 0;
    auto readStatus = [&](const TStatusRow& row, int& count, double& weight) {
        // This text has no where of its own and the status condition starts with "and", so
        // AppendRunKey has to come between the two.
        TTextBuffer sql("select sum(pallet_weight) as pallet_weight,count(*) as pallet_count from "
                        "Master_Product_Packing");
        run.AppendRunKey(sql, "");
        sql += " and Quality_Status='";
        sql += row.Status;
        sql += "'";
        // The same two variables serve each status in turn; without this reset a failed read would
        // print and total the figures of the status before.
        count = 0;
        weight = 0;
        if (run.Run(main, sql) && IsFetchedRow(main.Fetch())) {
            weight = main.GetDoubleByName("pallet_weight");
            count = main.GetLongByName("pallet_count");
        }
        main.CloseCursor();
        totalCount += count;
        totalWeight += weight;
    };
    int count = 0;
    double weight = 0;
    // PASSED is read before the table is opened. The loop below skips the read for its first row,
    // or these pallets would be totalled twice.
    readStatus(StatusRows[0], count, weight);

    run.Html("<b>QC Summary Info</b><TABLE WIDTH='50%' align=left>\n<TR class='heading'>\n");
    const char* const headings[] = {"Status", "No of Pallets", "Estimated Tonnage", "Difference"};
    WriteHeadingCells(run.Context, headings);
    run.Html("</TR>\n");
    run.CsvLineEnd();
    std::string tested = FormatNumber(palletsTested, "0");
    SummaryRow(run, "Pallets Tested", Bold, tested.c_str(), "", Bold);
    std::string untested = FormatNumber(run.TotalPallets - palletsTested, "0");
    SummaryRow(run, "Pallets Un Tested", Bold, untested.c_str(), "", Bold);
    SummaryRow(run, "", BlankBold, "", "", BlankBold);
    bool firstStatus = true;
    for (const TStatusRow& row : StatusRows) {
        if (!firstStatus)
            readStatus(row, count, weight);
        firstStatus = false;
        std::string pallets = FormatNumber(count, "");
        SummaryRow(run, row.Caption, row.Flags, pallets.c_str(), FormatNumber(weight, "0"), Bold);
    }
    run.Html("<TR>\n");
    run.Context.WriteFirstCell("Check Sum", "center", BalanceLarge);
    run.Context.WriteNextCell(FormatNumber(totalCount, ""), "center", BalanceLarge);
    run.Context.WriteNextCell(FormatNumber(totalWeight, "0"), "center", BalanceLarge);
    // Produced less packed: 100 produced with 96 packed under the listed statuses gives 4, and
    // packing more than was produced gives a negative figure.
    run.Context.WriteNextCell(FormatNumber(run.QtyProduced - totalWeight, "0"), "center", BalanceLarge);
    run.Html("</TR>\n");
    run.CsvLineEnd();
    run.Html("<tr><td STYLE='page-break-after:always;'></td></tr>\n</TABLE><p>&nbsp;</p>\n");
    // The table is aligned left, so later content can flow beside it; the blank paragraphs push
    // the next section down.
    for (int i = 0; i < 5; ++i)
        run.Html("<p>&nbsp;</p>\n");
}

// Three cursors are nested here: NIR results, the QC items, and the comment of one item for one
// result. The outer two stay open while the inner one runs, so each level needs its own statement.
void WriteRunComments(TNirProdRun& run) {
    TReportContext& page = run.Context;
    TSQLStatement& nir = *run.Main;
    TSQLStatement& items = *run.PerRow;
    TSQLStatement& comments = *run.PerItem;
    run.Html("<b>Additional Comments</b><TABLE WIDTH='90%' align=left>\n");
    // The outer join keeps NIR results that have no QC result, with an empty qc_pallet_no.
    // Distinct folds the several QC items of one pallet into a single row.
    TTextBuffer sql(
        "select distinct nir.pallet_no,nir.Sample_Id,nir.QC_Status,nir.Record_Id,isnull(qc.pallet_no,'') "
        "as qc_pallet_no,nir.Comment from NIR_Result as nir left outer join QC_Results as qc on "
        "qc.Sample_Id=nir.Sample_Id and qc.Record_Id=nir.Record_Id and qc.Sample_Date=nir.Sample_Date"
        " where nir.Prod_Run_No=");
    AppendSqlLiteral(sql, run.RunNo.c_str());
    sql += " and nir.Recipe_No=";
    sql += SqlNumber(run.Recipe);
    sql += " and nir.Family_Name=";
    AppendSqlLiteral(sql, run.FamilyName.c_str());
    sql += " and nir.Product_Size=";
    AppendSqlLiteral(sql, run.ProductSize.c_str());
    sql += " order by nir.Record_Id, qc_pallet_no";
    auto commentRow = [&](const std::string& pallet, const std::string& comment) {
        run.Html("<TR>\n");
        page.WriteFirstCell(pallet.c_str(), "center");
        page.WriteNextCell(comment.c_str(), "left");
        run.Html("</TR>\n");
        run.CsvLineEnd();
    };
    std::string lastQcComment;
    TTextBuffer itemSql;
    // The item list does not depend on the NIR row, so its text is built once and run again for
    // each row.
    run.QcItemQuery(itemSql, false, true);
    if (run.Run(nir, sql))
        while (run.NextRow(nir)) {
            std::string pallet = ColumnString(nir, "pallet_no");
            double sampleId = nir.GetDoubleByName("Sample_Id");
            double recordId = nir.GetDoubleByName("Record_Id");
            std::string qcPallet = ColumnString(nir, "qc_pallet_no");
            std::string comment = ColumnString(nir, "Comment");
            if (!comment.empty())
                commentRow(pallet, comment);
            if (!run.Run(items, itemSql)) {
                items.CloseCursor();
                continue;
            }
            while (run.NextRow(items)) {
                // The item's result in any letter case, as the pallet's result cells find it.
                TTextBuffer read(
                    "SELECT Result_Value,Min_Value,Max_Value,Target_Value,QC_Status,Comment FROM "
                    "QC_Results where");
                AppendSameAnyCase(read, "Item_Name", ColumnString(items, "Item_Name").c_str());
                read += " and Sample_Id=";
                read += SqlNumber(sampleId);
                read += " and Pallet_No=";
                AppendSqlLiteral(read, qcPallet.c_str());
                read += " and Record_Id=";
                read += SqlNumber(recordId);
                read += " and Comment IS NOT NULL";
                // Only the first row is fetched, so an item adds at most one comment for each NIR
                // row.
                if (run.Run(comments, read) && IsFetchedRow(comments.Fetch())) {
                    std::string qcComment = ColumnString(comments, "Comment");
                    // A comment repeated by consecutive reads is printed once.
                    if (!qcComment.empty() &&
                        (lastQcComment.empty() || !SameNoCase(qcComment, lastQcComment)))
                        commentRow(qcPallet, qcComment);
                    // Remembered across items and pallets, and also when empty: A, A, B, A prints
                    // A, B, A, while an empty comment between two equal ones lets the second print
                    // again.
                    lastQcComment = qcComment;
                }
                comments.CloseCursor();
            }
            items.CloseCursor();
        }
    nir.CloseCursor();
    run.Html("</table>\n");
    run.CsvLineEnd();
}

void WriteRunPackingList(TNirProdRun& run) {
    if (run.RunNo.empty())
        return;
    TSQLStatement& main = *run.Main;
    TTextBuffer sql("SELECT count(*) FROM Master_Product_Packing");
    run.AppendRunKey(sql, "");
    // Counting first keeps a run with nothing packed from getting a table with a heading and no
    // rows.
    if (run.Figure(main, sql) == 0)
        return;
    run.Html("<table>\n");
    WritePackingHeading(run.Context);
    sql = PackingListSelect;
    run.AppendRunKey(sql, "");
    sql += " ORDER BY Order_List, Pallet_No";
    int rows = 0;
    if (run.Run(main, sql))
        while (run.NextRow(main)) {
            WritePackingRow(run.Context, main);
            // The row is written before this test and counted after it, so with a limit of 30 the
            // first page would hold 32 rows and later pages 31.
            if (rows > RowsBeforeBreak) {
                run.Html("<tr><td STYLE='page-break-after:always;'></td></tr>\n");
                WritePackingHeading(run.Context);
                rows = 0;
            }
            ++rows;
        }
    main.CloseCursor();
    run.Html("</table>\n");
}

} // namespace report
