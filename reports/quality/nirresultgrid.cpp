// The NIR and lab QC result report's QC item grids with their scratch rows in
// Report_Temp, and the sections after the result table: the average, the
// packing list of the chosen run, the notes, the graph.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "asciitext.h"
#include "nirresult.h"
#include "quality/packinglist.h"
#include "quality/resultgraph.h"
#include "quality/speccheck.h"
#include "reportctx.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

namespace {

// Writes the grid of QC items under a result row, and the sections that close the report.
// QcItemGrid checks that the row's record has QC results, heads one column per item and leaves the
// line to GridPalletRow, which hands each value it shows to KeepScratchValue for Report_Temp.
// ClosingSections adds the average, packing list, notes and graph in that order. A query run
// inside another's fetch loop needs a statement of its own: 2 holds the grid, 3 its items, 4 their
// values and 5 the scratch rows. The closing sections share statement 1, so one must close its
// cursor before the next starts.
constexpr int GridHeading = 0x22BC; // centred, bold, class balance

// A result keyed in other letters than its QC item ('Fines' for FINES) is that item's result.
const char* const ItemJoin = " FROM QC_Results as qcr join Quality_Control_Item as qc on UPPER(qc.item_name) "
                             "= UPPER(qcr.item_name)";

// Record_Id is compared as an unquoted number, so the text goes through strtod first. Text that
// does not start with a number, the empty one included, becomes 0, which keeps the SQL well
// formed.
std::string RecordNumber(const std::string& recordId) {
    return SqlNumber(std::strtod(recordId.c_str(), nullptr));
}

// " where qcr.Sample_Id=<n> and qcr.Sample_Date='..' and qcr.Pallet_No='..'"
void AppendSamplePallet(TTextBuffer& sql, double sampleId, const std::string& sampleDate,
                        const std::string& pallet) {
    // Opens the where clause, so it has to follow the from part directly, with QC_Results named
    // qcr there. Further conditions are appended with a leading " and".
    sql += " where qcr.Sample_Id=";
    sql += SqlNumber(sampleId);
    sql += " and qcr.Sample_Date=";
    AppendSqlLiteral(sql, sampleDate.c_str());
    sql += " and qcr.Pallet_No=";
    AppendSqlLiteral(sql, pallet.c_str());
}

} // namespace

// Filters by report name alone, so it takes the rows of every date and time. It has to run before
// the first grid: run later, it would also remove the values this run has kept.
void TNirResultReport::ClearScratchRows() {
    // Whether the delete succeeded does not matter: the count before each insert
    // keeps rows single.
    Statement(1).ExecDirect("delete from Report_Temp where Report_Name='NIRRESULTS'");
    Statement(1).CloseCursor();
}

// Stores one grid value under the run's date and time, the item and a running number. The counter
// rises on each call, even when the insert is then skipped, so two equal results of one item in
// the same run still get different SeqNum values.
void TNirResultReport::KeepScratchValue(const std::string& item, double value) {
    ++valueCounter_;
    char when[64];
    // Builds both literals in one go, ready for the VALUES list, for example
    // '2024-03-05','14:07:09'. The date starts after the opening quote at index 1 and has 10
    // characters; a quote, a comma and a quote follow, so the time starts at index 14 and has 8.
    std::snprintf(when, sizeof when, "'%04d-%02d-%02d','%02d:%02d:%02d'", runTime_.wYear, runTime_.wMonth,
                  runTime_.wDay, runTime_.wHour, runTime_.wMinute, runTime_.wSecond);
    std::string date(when + 1, 10), time(when + 14, 8);
    TSQLStatement& scratch = Statement(5);
    TTextBuffer sql("select count(*) from Report_Temp where sReport_Date=");
    AppendSqlLiteral(sql, date.c_str());
    sql += " and sReport_Time=";
    AppendSqlLiteral(sql, time.c_str());
    sql += " and Report_Name='NIRRESULTS' and sUserDef=";
    AppendSqlLiteral(sql, item.c_str());
    sql += " and SeqNum=";
    sql += SqlNumber(static_cast<double>(valueCounter_));
    if (Figure(scratch, sql) != 0)
        return;
    sql = "insert into Report_Temp "
          "(sReport_Date,sReport_Time,Report_Name,sUserDef,dValue,SeqNum) VALUES(";
    sql += when;
    sql += ", 'NIRRESULTS', ";
    AppendSqlLiteral(sql, item.c_str());
    sql += ", ";
    sql += SqlNumber(value, 4);
    sql += ", ";
    sql += SqlNumber(static_cast<double>(valueCounter_));
    sql += ")";
    // A scratch row that cannot be written leaves the page as it is.
    scratch.ExecDirect(sql.GetText());
    scratch.CloseCursor();
}

// Expects the result table to be open, because its first output closes that table. A record
// without matching QC results returns before anything is written, and the result table simply goes
// on.
void TNirResultReport::QcItemGrid(const TNirRow& row) {
    TSQLStatement& grid = Statement(2);
    TReportContext& out = page_.Context;
    std::string record = RecordNumber(row.RecordId);
    TTextBuffer sql("SELECT count(*) FROM QC_Results as qcr where qcr.Sample_Id=");
    sql += SqlNumber(row.SampleId);
    sql += " and qcr.Record_Id=";
    sql += record.c_str();
    sql += " and qcr.Pallet_No=";
    AppendSqlLiteral(sql, row.PalletNo.c_str());
    AppendItemPiece(sql);
    if (Figure(grid, sql) == 0)
        return;

    page_.Html("</TABLE><TABLE width='100%'>\n");
    page_.CsvLineEnd();
    page_.Html("<TR>\n");
    // Order_Wizard is selected only for the sorting: with distinct, the database wants the order
    // by column in the select list. The join drops results whose item has no row in
    // Quality_Control_Item, from the headings here and from the cells in GridPalletRow alike.
    TTextBuffer items("SELECT distinct qcr.Item_Name,qc.Order_Wizard");
    items += ItemJoin;
    AppendSamplePallet(items, row.SampleId, row.SampleDate, row.PalletNo);
    items += " and qcr.Record_Id=";
    items += record.c_str();
    AppendItemPiece(items);
    items += " order by qc.Order_Wizard";
    out.WriteFirstCell("Pallet No", "center", GridHeading);
    out.WriteNextCell("Result", "center", GridHeading);
    if (RunLoggedSql(grid, items))
        while (NextRow(grid))
            out.WriteNextCell(ColumnString(grid, "Item_Name").c_str(), "center", GridHeading);
    grid.CloseCursor();
    out.WriteNextCell("Comment", "center", GridHeading);
    page_.Html("</TR>\n");
    page_.CsvLineEnd();

    // The where clause fixes pallet and record, and distinct folds the item rows together, so a
    // record with six items gives one line and not six. The item query on this statement had to be
    // closed first.
    sql = "SELECT distinct qcr.Pallet_No,qcr.Record_Id";
    sql += ItemJoin;
    AppendSamplePallet(sql, row.SampleId, row.SampleDate, row.PalletNo);
    sql += " and qcr.Record_Id=";
    sql += record.c_str();
    AppendItemPiece(sql);
    sql += " order by qcr.Record_Id";
    if (RunLoggedSql(grid, sql))
        while (NextRow(grid))
            GridPalletRow(row, ColumnString(grid, "Pallet_No"), ColumnString(grid, "Record_Id"));
    grid.CloseCursor();
    // Opens a new table for the result rows that follow and repeats their heading, since the grid
    // ended the table they were in.
    page_.Html("</TABLE><TABLE>\n");
    page_.CsvLineEnd();
    WriteHeadingRow();
}

// Writes one line in the column order of QcItemGrid: pallet, status, one value per item, comment.
// It runs while statement 2 is still being fetched from, so it may use only the others.
void TNirResultReport::GridPalletRow(const TNirRow& row, const std::string& pallet,
                                     const std::string& recordId) {
    TReportContext& out = page_.Context;
    TSQLStatement& counts = Statement(3);
    TSQLStatement& values = Statement(4);
    page_.Html("<TR>\n");
    out.WriteFirstCell(pallet.c_str(), "center");
    // The status covers every item of the pallet's sample, whatever record or
    // item was chosen, but of this run's pallet alone: another run sampled the
    // same day has a pallet of the same number and sample id too.
    TSpecStatus status{"Unknown", 0x10002BC};
    const TSpecStatus byCount[] = {
        {"FROC", SpecCellRed}, {"FAILED", SpecCellFailed}, {"PASSED", SpecCellGreen}};
    const TRunPallet runPallet{row.RunNo.c_str(), row.Recipe, row.FamilyName.c_str(), row.ProductSize.c_str(),
                               pallet.c_str()};
    // The order of the candidates is their rank, and the first one with a count above 0 ends the
    // search. A pallet with five PASSED items and one FAILED shows FAILED; one with none of the
    // three keeps Unknown.
    for (const TSpecStatus& candidate : byCount) {
        TTextBuffer sql("select count(*) from QC_Results as qcr");
        AppendSamplePallet(sql, row.SampleId, row.SampleDate, pallet);
        // A raw material's sample belongs to no run.
        if (!row.RunNo.empty())
            AppendPalletRecords(sql, "qcr.Record_Id", runPallet);
        sql += " and QC_Status = '";
        sql += candidate.Text;
        sql += "'";
        if (Figure(counts, sql) > 0) {
            status = candidate;
            break;
        }
    }
    out.WriteNextCell(status.Text, "center", status.Flags);

    std::string record = RecordNumber(recordId);
    // Must stay the same selection and order as the heading query in QcItemGrid, or values would
    // land under the wrong item. That is why it takes pallet and record from the row, as the
    // heading does.
    TTextBuffer items("SELECT distinct qcr.Item_Name,qc.Order_Wizard");
    items += ItemJoin;
    AppendSamplePallet(items, row.SampleId, row.SampleDate, row.PalletNo);
    items += " and qcr.Record_Id=";
    items += RecordNumber(row.RecordId).c_str();
    AppendItemPiece(items);
    items += " order by qc.Order_Wizard";
    if (RunLoggedSql(counts, items))
        while (NextRow(counts)) {
            std::string item = ColumnString(counts, "Item_Name");
            TTextBuffer sql("SELECT qcr.Result_Value, qcr.QC_Status");
            sql += ItemJoin;
            AppendSamplePallet(sql, row.SampleId, row.SampleDate, pallet);
            sql += " and qcr.Item_Name=";
            AppendSqlLiteral(sql, item.c_str());
            sql += " and qcr.Record_Id=";
            sql += record.c_str();
            bool any = false;
            if (RunLoggedSql(values, sql))
                while (NextRow(values)) {
                    double value = values.GetDoubleByName("Result_Value");
                    out.WriteNextCell(FormatNumber(value, "2"), "center");
                    KeepScratchValue(item, value);
                    any = true;
                }
            values.CloseCursor();
            // An item without a value still takes a cell, so that the items after it stay under
            // their own headings.
            if (!any)
                out.WriteNextCell("", "center");
        }
    counts.CloseCursor();
    // The comment comes from the result row and not from the QC results, so it is the same
    // whichever items are shown.
    out.WriteNextCell(row.Comment.c_str(), "left");
    page_.Html("</TR>\n");
    page_.CsvLineEnd();
}

// Needs a chosen constituent of either kind, as a mean over different constituents would say
// nothing. Besides those, only the dates narrow the rows.
void TNirResultReport::Average() {
    if (constituent_.empty() && mpConstituent_.empty())
        return;
    TSQLStatement& main = Statement(1);
    // A raw material's result is kept in R_Result and a finished product's in Result, as the rows show
    // them: a raw material constituent leaves Result empty, so its average is of R_Result.
    TTextBuffer sql(constituent_.empty() ? "SELECT AVG(Result)" : "SELECT AVG(R_Result)");
    // Gives the where clause a first condition, so that each optional piece can follow with its
    // own "and".
    sql += " FROM NIR_Result WHERE Sample_Id IS NOT NULL";
    if (!constituent_.empty())
        AppendConstituentMatch(sql, "Constituent", constituent_.c_str());
    if (!mpConstituent_.empty())
        AppendConstituentMatch(sql, "MP_Constituent", mpConstituent_.c_str());
    AppendDates(sql);
    // AVG without grouping returns one row even when nothing matched, and it passes over rows
    // whose value is null.
    if (RunLoggedSql(main, sql) && NextRow(main)) {
        std::string line = "<table>\n<tr><td><b>Average Result Value</b> ";
        line += HtmlEscaped(FormatNumber(main.GetDouble(0), "2"));
        line += "</td></tr>\n</table>\n";
        page_.Html(line.c_str());
    }
    main.CloseCursor();
}

void TNirResultReport::PackingList() {
    if (runNo_.empty())
        return;
    TSQLStatement& main = Statement(1);
    TTextBuffer sql("SELECT count(*) FROM Master_Product_Packing WHERE "
                    "Prod_Run_No IS NOT NULL AND Prod_Run_No = ");
    AppendSqlLiteral(sql, runNo_.c_str());
    // Counts first, so that a run without packed pallets leaves no empty table with a heading.
    if (Figure(main, sql) <= 0)
        return;
    page_.Html("<table>\n");
    WritePackingHeading(page_.Context);
    sql = PackingListSelect;
    sql += " WHERE Prod_Run_No IS NOT NULL AND Prod_Run_No = ";
    AppendSqlLiteral(sql, runNo_.c_str());
    sql += " ORDER BY Order_List, Pallet_No";
    if (RunLoggedSql(main, sql))
        while (NextRow(main)) {
            WritePackingRow(page_.Context, main);
            // Tested after the row is written and before it is counted, and the counter is not
            // reset on entry. With a limit of 40 and a counter of 0, row 42 sees 41 and is
            // followed by the break; the new page starts from 0 and breaks after 41 rows.
            if (pageCounter_ > RowsBeforeBreak) {
                page_.Html("<tr><td STYLE='page-break-after:always;'></td></tr>\n");
                WritePackingHeading(page_.Context);
                pageCounter_ = 0;
            }
            ++pageCounter_;
        }
    main.CloseCursor();
    page_.Html("</table>\n");
}

// Written on every run, whatever was selected, unlike the sections around it.
void TNirResultReport::Notes() {
    page_.Html("<br>\n<table>\n"
               "<tr><td><b>Notes:</b> 1. External Lab Wet Chemistry Results can only be "
               "matched by either GRN No "
               "for Raw Material or Production Run No for Finished Product.</td></tr>\n"
               "<tr><td><b>Notes:</b> 2. Constituents column data can also display "
               "Quality Control Items</td></tr>\n"
               "<tr><td><b>Notes:</b> 3. When running the Report for a Constituent the "
               "Spec Result column shows the "
               "results of all tests where another Constituent record not seen has "
               "changed the overall "
               "result.</td></tr>\n</table>\n<br>\n");
}

// Draws one point per result, or per matching QC item where the row only stands for QC results.
// When both constituents are chosen, the raw material one names the graph.
void TNirResultReport::Graph() {
    if (!graph_ || (constituent_.empty() && mpConstituent_.empty()))
        return;
    const std::string& name = constituent_.empty() ? mpConstituent_ : constituent_;
    std::vector<std::string> sets = {name};
    // The order matches the target, minimum and maximum arguments of AddPoint below. A finished
    // product's constituent gets the result set alone.
    if (!constituent_.empty())
        sets.insert(sets.end(), {"Target Value", "Min Value", "Max Value"});
    TResultGraph graph(TGraphReport::Nir, line_, name.c_str(), name.c_str(), sets);

    TSQLStatement& rows = Statement(1);
    TSQLStatement& items = Statement(2);
    TSQLStatement& specs = Statement(3);
    TTextBuffer sql("SELECT "
                    "Sample_Id,Sample_Date,Supplier_Name,Supplier_Code,Raw_"
                    "Material_Name,Prod_Run_No,"
                    "Recipe_No,Family_Name,Constituent,Result,In_Tolerence,"
                    "Accepted,Reason,Person_Responsible,"
                    "Pallet_No,Location_Name,GRN_No,Product_Size,R_Result,MP_"
                    "Constituent,Record_Id FROM NIR_Result "
                    "WHERE Sample_Id IS NOT NULL");
    AppendSelections(sql);
    AppendDates(sql);
    sql += " ORDER BY Sample_Date, Record_Id";
    if (RunLoggedSql(rows, sql))
        while (NextRow(rows)) {
            std::string date = ColumnString(rows, "Sample_Date");
            std::string constituent = ColumnString(rows, "Constituent");
            // Decided row by row: a row without a raw material constituent has its figure in
            // Result, the others in R_Result.
            double value =
                constituent.empty() ? rows.GetDoubleByName("Result") : rows.GetDoubleByName("R_Result");
            // Comes before the checks, so the graph also learns of rows that add no point because
            // no QC result matches.
            graph.SetLastRow(date.c_str(), value);
            if (!IsQcResults(constituent.c_str())) {
                graph.AddPoint(date.c_str(), value);
                continue;
            }
            std::string record = RecordNumber(ColumnString(rows, "Record_Id"));
            std::string raw = ColumnString(rows, "Raw_Material_Name");
            // Shared by the count and the list, so both look at the same results; each must name
            // QC_Results as qcr.
            TTextBuffer match(" where qcr.Sample_Date=");
            AppendSqlLiteral(match, date.c_str());
            AppendMatchAnyCase(match, "qcr.Item_Name", constituent_.c_str());
            match += " and qcr.Record_Id=";
            match += record.c_str();
            TTextBuffer count("SELECT count(*) FROM QC_Results as qcr");
            count += match.GetText();
            if (Figure(items, count) == 0)
                continue;
            TTextBuffer list("SELECT qcr.Item_Name, qcr.Result_Value, qcr.Comment,qcr.QC_Status");
            list += ItemJoin;
            list += match.GetText();
            list += " order by qc.Order_Wizard";
            if (RunLoggedSql(items, list))
                while (NextRow(items)) {
                    std::string item = ColumnString(items, "Item_Name");
                    // The material and the item in any letter case, as the plant's own database compared
                    // them: a result of 'Fish meal' keyed 'mould' is drawn against FISH MEAL's MOULD range.
                    TTextBuffer spec("select Min_Value,Max_Value,Target_Value,Tolerence "
                                     "from Raw_Mat_QC_Spec where");
                    // Writes the bare first condition after "where"; the call after it brings its
                    // own "and", so the two cannot change places.
                    AppendSameAnyCase(spec, "Raw_Material_Name", raw.c_str());
                    AppendMatchAnyCase(spec, "Item_Name", item.c_str());
                    // Set afresh for each item, so the limits of one never carry over to the next.
                    // Without a specification row they stay 0 and the point is still added.
                    double minimum = 0, maximum = 0, target = 0;
                    if (RunLoggedSql(specs, spec) && IsFetchedRow(specs.Fetch())) {
                        minimum = specs.GetDoubleByName("Min_Value");
                        maximum = specs.GetDoubleByName("Max_Value");
                        target = specs.GetDoubleByName("Target_Value");
                    }
                    specs.CloseCursor();
                    graph.AddPoint(date.c_str(), items.GetDoubleByName("Result_Value"), target, minimum,
                                   maximum);
                }
            items.CloseCursor();
        }
    rows.CloseCursor();
    page_.Html(graph.Finish().c_str());
}

void TNirResultReport::ClosingSections() {
    Average();
    PackingList();
    Notes();
    Graph();
}

} // namespace report
