// The production run report's pallet results: one row per tested pallet with its overall result, its
// protein, fat and moisture NIR results coloured by their verdicts, and its QC item results coloured by
// their recorded statuses.
#include <cstdlib>
#include <string>

#include "asciitext.h"
#include "nirprod.h"
#include "quality/speccheck.h"
#include "reportctx.h"
#include "rptutil.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

namespace {

// One constituent of a pallet: its NIR result and whether it lies within the specification.
struct TConstituentResult {
    TConstituentResult(const char* name, const TSpecBounds* bounds) : Name(name), Bounds(bounds) {}
    const char* Name;
    const TSpecBounds* Bounds;
    double Result = 0;
    bool Passed = false;
};

// " and <column>=" the text as a literal.
void AppendText(TTextBuffer& sql, const char* column, const std::string& text) {
    sql += " and ";
    sql += column;
    sql += "=";
    AppendSqlLiteral(sql, text.c_str());
}

// The run's pallet as its NIR_Result rows name it.
TRunPallet RunPallet(const TNirProdRun& run, const std::string& pallet) {
    return {run.RunNo.c_str(), run.Recipe, run.FamilyName.c_str(), run.ProductSize.c_str(), pallet.c_str()};
}

// The pallet's verdict from its NIR results.  A constituent with a result out of its bounds fails the
// pallet whatever the others show: a QC page must never show a failing pallet as passed.
std::string JudgeResults(TConstituentResult (&results)[3]) {
    bool passed = false, failed = false;
    for (TConstituentResult& c : results) {
        if (c.Result <= 0)
            continue;
        c.Passed = c.Result >= c.Bounds->Minimum && c.Result <= c.Bounds->Maximum;
        (c.Passed ? passed : failed) = true;
    }
    return failed ? "FROC" : passed ? "PASSED" : "";
}

// The number of the sample's QC results of the pallet with that status.
long CountQcStatus(TNirProdRun& run, double sampleId, const std::string& pallet,
                   const std::string& sampleDate, const char* status) {
    TTextBuffer sql("SELECT count(*) FROM QC_Results as qcr where qcr.Sample_Id=");
    sql += SqlNumber(sampleId);
    AppendText(sql, "qcr.Pallet_No", pallet);
    AppendText(sql, "qcr.Sample_Date", sampleDate);
    AppendPalletRecords(sql, "qcr.Record_Id", RunPallet(run, pallet));
    sql += " and QC_Status = '";
    sql += status;
    sql += "'";
    return static_cast<long>(run.Figure(*run.PerRow, sql));
}

// The Result cell: its text and flags.
TSpecStatus ResultCell(TNirProdRun& run, std::string& status, double sampleId, const std::string& pallet,
                       const std::string& sampleDate) {
    if (status.empty() || SameNoCase(status, "PASSED")) {
        long froc = CountQcStatus(run, sampleId, pallet, sampleDate, "FROC");
        long failed = CountQcStatus(run, sampleId, pallet, sampleDate, "FAILED");
        if (froc > 0)
            status = "FROC";
        else if (failed > 0)
            status = "FAIL";
        else
            status = "PASSED";
    }
    const char* text = status.c_str();
    if (SameNoCase(text, "PASSED"))
        return {text, SpecCellGreen};
    if (SameNoCase(text, "FROC") || SameNoCase(text, "REBLEND"))
        return {text, SpecCellRed};
    if (SameNoCase(text, "FAIL") || SameNoCase(text, "FAILED"))
        return {text, SpecCellFailed};
    if (SameNoCase(text, "CHECK SPEC"))
        return {text, SpecCellYellow};
    if (SameNoCase(text, "HOLD"))
        return {text, SpecCellOrange};
    // Any other recorded status (RESIEVE, BLEED, ...) still fills its column.
    return {text, 0};
}

// The picture of a QC item's result by its Report_Decimal_Places.
const char* DecimalsPicture(const std::string& places) {
    if (places.size() == 1 && places[0] >= '0' && places[0] <= '4')
        return places.c_str();
    return "2";
}

int QcStatusFlags(const std::string& status) {
    if (SameNoCase(status, "PASSED"))
        return SpecCellGreen;
    if (SameNoCase(status, "FROC"))
        return SpecCellRed;
    if (SameNoCase(status, "FAILED"))
        return SpecCellFailed;
    return 0;
}

// The QC item cells of one pallet, in the order of the headings.
void WriteQcItemCells(TNirProdRun& run, double sampleId, const std::string& pallet,
                      const std::string& sampleDate) {
    TReportContext& page = run.Context;
    TSQLStatement& items = *run.PerRow;
    TSQLStatement& values = *run.PerItem;
    TTextBuffer sql;
    run.QcItemQuery(sql, false, true);
    if (run.Run(items, sql))
        while (run.NextRow(items)) {
            std::string item = ColumnString(items, "Item_Name");
            std::string places = ColumnString(items, "Report_Decimal_Places");
            // A result keyed in other letters than the specification's item ('Fines' for FINES) is that
            // item's result, as the plant's own database compared them.
            TTextBuffer match(" FROM QC_Results where");
            AppendSameAnyCase(match, "Item_Name", item.c_str());
            match += " and Sample_Id=";
            match += SqlNumber(sampleId);
            AppendText(match, "Pallet_No", pallet);
            AppendText(match, "Sample_Date", sampleDate);
            AppendPalletRecords(match, "Record_Id", RunPallet(run, pallet));
            TTextBuffer count("SELECT count(*)");
            count += match.GetText();
            if (run.Figure(values, count) < 1) {
                page.WriteNextCell(" ", "center", SpecCellWhite);
                continue;
            }
            TTextBuffer read("SELECT Result_Value,Min_Value,Max_Value,Target_Value,QC_Status,Comment");
            read += match.GetText();
            double value = 0;
            std::string status;
            if (run.Run(values, read) && IsFetchedRow(values.Fetch())) {
                value = values.GetDoubleByName("Result_Value");
                status = ColumnString(values, "QC_Status");
            }
            values.CloseCursor();
            page.WriteNextCell(FormatNumber(value, DecimalsPicture(places)), "center", QcStatusFlags(status));
        }
    items.CloseCursor();
}

} // namespace

double WriteRunPalletResults(TNirProdRun& run) {
    TReportContext& page = run.Context;
    TSQLStatement& pallets = *run.Main;
    TSQLStatement& nir = *run.PerRow;
    run.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    const char* const headings[] = {"Pallet No", "Result", "Protein", "Fat", "Moisture"};
    WriteHeadingCells(page, headings, SpecCellYellow);
    TTextBuffer sql;
    run.QcItemQuery(sql, true, false);
    if (run.Run(pallets, sql))
        while (run.NextRow(pallets)) {
            std::string heading = "Results " + ColumnString(pallets, "Item_Name");
            page.WriteNextCell(heading.c_str(), "center", CellHeading);
        }
    pallets.CloseCursor();
    run.Html("</TR>\n");
    run.CsvLineEnd();

    sql =
        "select distinct nir.pallet_no,nir.Sample_Id,nir.QC_Status,nir.Record_Id,isnull(qc.pallet_no,'') as "
        "qc_pallet_no, nir.Sample_Date,nir.MP_Constituent,nir.Pallet_Weight from NIR_Result as nir left "
        "outer "
        "join QC_Results as qc on qc.Sample_Id=nir.Sample_Id and qc.Record_Id=nir.Record_Id and "
        "qc.Sample_Date=nir.Sample_Date where nir.Prod_Run_No=";
    AppendSqlLiteral(sql, run.RunNo.c_str());
    sql += " and nir.Recipe_No=";
    sql += SqlNumber(run.Recipe);
    AppendText(sql, "nir.Family_Name", run.FamilyName);
    AppendText(sql, "nir.Product_Size", run.ProductSize);
    sql += " order by nir.Record_Id";

    bool anyZeroBound = run.Protein.Minimum == 0 || run.Protein.Maximum == 0 || run.Fat.Minimum == 0 ||
                        run.Fat.Maximum == 0 || run.Moisture.Minimum == 0 || run.Moisture.Maximum == 0;
    double tested = 0;
    std::string previous;
    if (run.Run(pallets, sql))
        while (run.NextRow(pallets)) {
            std::string pallet = ColumnString(pallets, "pallet_no");
            bool repeat = !previous.empty() && SameNoCase(pallet, previous);
            previous = pallet;
            if (repeat)
                continue;
            double sampleId = pallets.GetDoubleByName("Sample_Id");
            std::string recorded = ColumnString(pallets, "QC_Status");
            std::string sampleDate = ColumnString(pallets, "Sample_Date");

            run.Html("<tr bgcolor='#EEEEEE'>\n");
            page.WriteFirstCell(pallet.c_str(), "center");
            TConstituentResult results[3] = {
                {"PROTEIN", &run.Protein}, {"FAT", &run.Fat}, {"MOISTURE", &run.Moisture}};
            // The data-entry wizard writes "Protein", "Fat" and "Moisture": any letter case is the one
            // constituent.
            TTextBuffer nirSql("SELECT RTRIM(MP_Constituent) as MP_Constituent,Result  FROM NIR_Result where "
                               "(UPPER(MP_Constituent) = 'FAT' OR UPPER(MP_Constituent) = 'MOISTURE' OR "
                               "UPPER(MP_Constituent) = 'PROTEIN') and ");
            AppendRunPallet(nirSql, "", RunPallet(run, pallet));
            nirSql += " order by Record_Id";
            if (run.Run(nir, nirSql))
                while (run.NextRow(nir)) {
                    std::string constituent = ColumnString(nir, "MP_Constituent");
                    for (TConstituentResult& c : results)
                        if (SameNoCase(constituent, c.Name))
                            c.Result = nir.GetDoubleByName("Result");
                }
            nir.CloseCursor();

            std::string status;
            if (anyZeroBound)
                status = "CHECK SPEC";
            else if (!recorded.empty())
                status = recorded;
            else
                status = JudgeResults(results);
            TSpecStatus cell = ResultCell(run, status, sampleId, pallet, sampleDate);
            page.WriteNextCell(cell.Text, "center", cell.Flags);
            for (const TConstituentResult& c : results) {
                if (c.Passed)
                    page.WriteNextCell(FormatNumber(c.Result, "1"), "center", 0x200000);
                else if (c.Result > 0)
                    page.WriteNextCell(FormatNumber(c.Result, "1"), "center", 0x40000);
                else
                    page.WriteNextCell("", "center", SpecCellWhite);
            }
            WriteQcItemCells(run, sampleId, pallet, sampleDate);
            run.Html("</TR>\n");
            run.CsvLineEnd();
            tested += 1;
        }
    pallets.CloseCursor();
    run.Html("</table>\n");
    return tested;
}

} // namespace report
