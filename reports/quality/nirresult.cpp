// The NIR and lab QC result report's entry, dialog and result table. NIR_Result
// keeps a finished product's results under MP_Constituent with Result and a raw
// material's under Constituent with R_Result; a raw material row whose
// Constituent is "QC RESULTS" stands for the QC items of its sample. Rows of
// one production run and finished-product constituent form a group: only the
// first row of a group is listed, followed by its QC item grid.
#include "nirresult.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "asciitext.h"
#include "dates.h"
#include "htmltext.h"
#include "numbers.h"
#include "quality/sampledates.h"
#include "quality/speccheck.h"
#include "reportctx.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

namespace {

const char* const Title = "NIR / Lab QC Result Report";
const char* const Warning = "Warning Message";

// The same seventeen columns, in the same order, as WriteHeadingRow gives when raw material and
// product options are both chosen; only some wording differs, such as "Reason for Fail" for
// "Comment". A column added there has to be added here by hand.
const char* const SampleHeadings[] = {
    "Sample Id No",       "Sample Date",      "Supplier Name",     "Supplier Code", "GRN No",
    "Raw Material Name",  "Raw Material No",  "Production Run No", "Product Code",  "Production Name",
    "Pallet No",          "Constituent / QC", "Result Value",      "Spec Result",   "Reason for Fail",
    "Person Responsible", "Storage Location"};

// The names given to the fields are the keys by which Acceptable, Ask and Run read them back, so a
// renamed field must be renamed there too. The combo lists are filled from stored results, but the
// sample id is still checked as typed text.
std::unique_ptr<TFieldDialog> ResultDialog() {
    auto d = std::make_unique<TFieldDialog>(Title, "Version No : 3.15 09/01/2007");
    d->SetSize(420, 340);
    d->AddField(FieldStatic, 20, 10, 150, 10, "Select a Sample Id:");
    d->AddField(FieldCombo, 20, 20, 80, 150, "", "SampleId",
                "select distinct sample_id from NIR_Result order by sample_id desc");
    d->AddField(FieldGroup, 20, 40, 180, 100, "or Finished Product Constituents Options");
    d->AddField(FieldStatic, 25, 50, 100, 10, "Select a Production Run No:");
    // Run numbers are texts: by their length first, so that they stand in the order of their numbers.
    d->AddField(FieldCombo, 25, 60, 100, 150, "", "ProdRunNo",
                "select prod_run_no from (select distinct prod_run_no from NIR_Result union select "
                "distinct prod_run_no from master_product_packing where prod_run_no is not null) as runs "
                "order by len(prod_run_no) desc,prod_run_no desc");
    d->AddField(FieldStatic, 25, 80, 100, 10, "or Select a Finished Product:");
    d->AddField(FieldCombo, 25, 90, 140, 150, "", "Family_Name",
                "select distinct Family_Name from NIR_Result where family_name "
                "is not null order by Family_Name");
    d->AddField(FieldStatic, 25, 110, 160, 10, "or Select a Finished Product Constituent:");
    d->AddField(FieldCombo, 25, 120, 140, 150, "", "MP_Constituent",
                "select distinct MP_Constituent from NIR_Result where "
                "MP_Constituent is not null order by "
                "MP_Constituent");
    d->AddField(FieldGroup, 20, 150, 160, 120, "or Raw Material Constituents Options");
    d->AddField(FieldStatic, 25, 160, 100, 10, "Select a GRN No:");
    d->AddField(FieldCombo, 25, 170, 140, 150, "", "GRN_No",
                "select distinct GRN_No from NIR_Result where GRN_No is not null "
                "order by GRN_No ");
    d->AddField(FieldStatic, 25, 190, 100, 10, "Select a Raw Material:");
    d->AddField(FieldCombo, 25, 200, 140, 150, "", "Raw_Material_Name",
                "select distinct Raw_Material_Name from NIR_Result where "
                "Raw_Material_Name is not null order by "
                "Raw_Material_Name");
    d->AddField(FieldStatic, 25, 220, 140, 10, "or Select a Raw Material Constituent:");
    // The choices are the item names of QC_Results, not the Constituent values of NIR_Result. This
    // is why AppendSelections also lets "QC RESULTS" rows through and the item queries narrow by
    // the chosen name themselves.
    d->AddField(FieldCombo, 25, 230, 140, 150, "", "Constituent",
                "select distinct item_name from QC_Results where item_name is "
                "not null order by item_name");
    d->AddField(FieldCheck, 25, 250, 140, 12, "All Raw Materials", "AllRaw");
    d->AddField(FieldGroup, 220, 40, 160, 80, "Date Range is Not Mandatory");
    d->AddField(FieldStatic, 225, 50, 70, 10, "Date From:");
    d->AddField(FieldDate, 225, 60, 160, 12, "", "DateFrom");
    d->AddField(FieldStatic, 225, 80, 70, 10, "Date To:");
    d->AddField(FieldDate, 225, 90, 160, 12, "", "DateTo");
    d->AddField(FieldCheck, 220, 170, 160, 12, "Display Graph (Only works for Constituent)", "Graph");
    d->AddField(FieldGroup, 220, 190, 160, 35, "Select Type of Graph");
    d->AddField(FieldRadio, 225, 200, 30, 9, "Line", "GraphTypeLine");
    d->AddField(FieldRadio, 225, 210, 30, 9, "Bar", "GraphTypeBar");
    d->AddField(FieldCheck, 20, 280, 160, 12, "Sample Report Only", "Sample");
    d->AddField(FieldDefaultButton, 60, 300, 60, 14, "&View", "View");
    d->AddField(FieldCancelButton, 150, 300, 60, 14, "&Cancel", "Cancel");
    return d;
}

// The label is markup and goes in as it stands; only the value is escaped, so a product name
// holding & or < cannot break the page heading. Pass no data as the label.
std::string Labelled(const char* label, const std::string& value) {
    return std::string(label) + HtmlEscaped(value.c_str());
}

} // namespace

TNirResultReport::TNirResultReport(HWND parent) : page_(parent, Title, Title) {}

bool TNirResultReport::RunLoggedSql(TSQLStatement& statement, const TTextBuffer& sql) {
    return RunLogged(page_.Parent, statement, sql.GetText());
}

// The window is tested twice because handling the waiting messages may close it. A false result
// means the end of the rows, a failed statement or a closed window alike, and the caller's loop
// simply stops.
bool TNirResultReport::NextRow(TSQLStatement& statement) {
    if (!statement.Succeeded() || !IsFetchedRow(statement.Fetch()) || !page_.Context.IsOutputWindowOpen())
        return false;
    DispatchWaitingMessages();
    return page_.Context.IsOutputWindowOpen();
}

double TNirResultReport::Figure(TSQLStatement& statement, const TTextBuffer& sql) {
    return QueryFigure(page_.Parent, statement, sql.GetText());
}

// Copies the dialog's fields into the members that the queries and headings use, then checks the
// combination. The date heading and the two modes are set only once the choice is accepted; after
// a refusal Ask shows the dialog again and all fields are read afresh.
bool TNirResultReport::Acceptable() {
    TFieldDialog& d = *dialog_;
    sampleId_ = d.GetText("SampleId");
    runNo_ = d.GetText("ProdRunNo");
    family_ = d.GetText("Family_Name");
    mpConstituent_ = d.GetText("MP_Constituent");
    grn_ = d.GetText("GRN_No");
    rawMaterial_ = d.GetText("Raw_Material_Name");
    constituent_ = d.GetText("Constituent");
    from_ = d.GetText("DateFrom");
    to_ = d.GetText("DateTo");
    allRaw_ = d.GetCheck("AllRaw") != 0;
    graph_ = d.GetCheck("Graph") != 0;
    line_ = d.GetCheck("GraphTypeLine") != 0;

    // Later choices overwrite earlier ones, so the order of these tests decides what the heading
    // names: with a sample id and a run number both given it shows only the run, although the
    // query filters by both. The raw material constituent is the exception and is added below its
    // material.
    summary_.clear();
    if (!sampleId_.empty())
        summary_ = Labelled("<b>Sample Id:</b><br>", sampleId_);
    if (!runNo_.empty())
        summary_ = Labelled("<b>Prod Run No:</b><br>", runNo_);
    if (!rawMaterial_.empty())
        summary_ = Labelled("<b>Raw Material:</b><br>", rawMaterial_);
    if (allRaw_)
        summary_ = Labelled("<b>Raw Material:</b><br>", "All Raw Materials");
    if (!family_.empty())
        summary_ = Labelled("<b>Finished Product:</b><br>", family_);
    if (!constituent_.empty())
        summary_ += Labelled("<BR><b>Raw Material Constituent:</b><br>", constituent_);
    if (!mpConstituent_.empty())
        summary_ = Labelled("<b>Finished Product Constituent:</b><br>", mpConstituent_);
    if (!grn_.empty())
        summary_ = Labelled("<b>GRN No:</b><br>", grn_);
    bool option = !sampleId_.empty() || !runNo_.empty() || !rawMaterial_.empty() || allRaw_ ||
                  !family_.empty() || !constituent_.empty() || !mpConstituent_.empty() || !grn_.empty();
    // A range needs both dates. With only one filled in, the heading says "All Dates" and the date
    // on its own does not call for another option.
    bool dated = !from_.empty() && !to_.empty();
    const char* refusal = nullptr;
    // The first matching test gives the message. A constituent needs a named raw material, so it
    // cannot go with All Raw Materials either. A date range without an option is tested before the
    // general case to get the more exact message. TypedNumber comes last and also fills
    // sampleNumber_, which is therefore set only when the other tests have passed.
    if (!constituent_.empty() && rawMaterial_.empty())
        refusal = "You must select a Raw Material Name if you select a Raw "
                  "Material Constituent";
    else if (allRaw_ && !rawMaterial_.empty())
        refusal = "You must only select a Raw Material Name or tick All Raw "
                  "Materials not both";
    else if (dated && !option)
        refusal = "You must select another report option when using the date range.";
    else if (!option)
        refusal = "You must select at least 1 report option";
    // The sample id goes into the statements as a number: a typed text that is
    // none is refused.
    else if (!sampleId_.empty() && !TypedNumber(sampleId_.c_str(), sampleNumber_))
        refusal = "The Sample Id must be a number";
    if (refusal) {
        AppMessageBox(page_.Parent, refusal, Warning, AppBoxIconError);
        return false;
    }
    dateSummary_ = "<b> Date Range From : </b><br>";
    if (dated) {
        dateSummary_ += " " + HtmlEscaped(IsoToDisplayDate(from_.c_str()));
        dateSummary_ += "<b> To : </b>" + HtmlEscaped(IsoToDisplayDate(to_.c_str()));
    } else {
        dateSummary_ += "All Dates ";
    }
    // Both modes can be on together, which gives the widest table. Since at least one option is
    // required, both are off only when the sample id is the sole choice; Row relies on that for
    // its nine-column layout.
    rawMode_ = !rawMaterial_.empty() || !constituent_.empty() || !grn_.empty() || allRaw_;
    productMode_ = !runNo_.empty() || !family_.empty() || !mpConstituent_.empty();
    return true;
}

// A result of 0 is taken as Cancel. The dialog is kept in a member because Run still reads its
// "Sample" box after this returns. That box does not bypass Acceptable: the sample report also
// needs a valid option.
bool TNirResultReport::Ask() {
    dialog_ = ResultDialog();
    for (;;) {
        int result = dialog_->Run(page_.Parent);
        if (result == 0 || result == dialog_->GetId("Cancel"))
            return false;
        if (Acceptable())
            return true;
    }
}

// Shows the column headings without reading any results. It closes the document itself, because
// Run returns straight after it and never reaches its own closing lines.
void TNirResultReport::WriteSamplePage() {
    page_.Html("<p align=center><font size=4 color=red><b>SAMPLE REPORT "
               "COLUMNS</b></font></p>\n");
    page_.Html("<TR class='heading'>\n");
    page_.HeadingCells(SampleHeadings);
    page_.Html("</TR>\n");
    page_.CsvLineEnd();
    page_.Html("</body>\n</html>\n");
}

// The order here must match the order in which Row and its helpers write their cells. The table
// has nine columns for a sample id alone, five more in raw mode and three more in product mode.
// BreakIfFull writes the same heading again after a page break.
void TNirResultReport::WriteHeadingRow() {
    std::vector<const char*> headings = {"Sample Id", "Sample Date"};
    if (rawMode_)
        headings.insert(headings.end(),
                        {"Supplier Name", "Supplier Code", "GRN No", "Raw Material Name", "Raw Material No"});
    if (productMode_)
        headings.insert(headings.end(), {"Production Run No", "Product Code", "Production Name"});
    headings.insert(headings.end(), {"Pallet No", "Constituent / QC", "Result Value", "Spec Result",
                                     "Comment", "Person Responsible", "Storage Location"});
    page_.Html("<TR class='heading'>\n");
    page_.HeadingCells(headings);
    page_.Html("</TR>\n");
    page_.CsvLineEnd();
}

// Each piece begins with AND, so the statement must already have a WHERE condition, as the one in
// Rows does. The choices narrow each other, and an empty one adds nothing. sampleNumber_ holds the
// number that Acceptable read from the typed text.
void TNirResultReport::AppendSelections(TTextBuffer& sql) const {
    if (!sampleId_.empty()) {
        sql += " AND Sample_Id = ";
        sql += SqlNumber(sampleNumber_);
    }
    auto text = [&sql](const char* piece, const std::string& value) {
        if (value.empty())
            return;
        sql += piece;
        AppendSqlLiteral(sql, value.c_str());
    };
    text(" AND Prod_Run_No = ", runNo_);
    text(" AND Raw_Material_Name = ", rawMaterial_);
    text(" AND Family_Name = ", family_);
    // A "QC RESULTS" row does not name its items, so it has to be kept whatever constituent is
    // chosen. Without the second condition, choosing FINES would lose the samples whose FINES
    // figure is held in QC_Results.
    if (!constituent_.empty()) {
        sql += " AND (UPPER(Constituent) = UPPER(";
        AppendSqlLiteral(sql, constituent_.c_str());
        sql += ") OR Constituent = 'QC RESULTS')";
    }
    if (!mpConstituent_.empty())
        AppendConstituentMatch(sql, "MP_Constituent", mpConstituent_.c_str());
    text(" AND GRN_No = ", grn_);
}

void TNirResultReport::AppendDates(TTextBuffer& sql) const {
    AppendSampleDates(sql, from_, to_);
}

// The chosen QC item keyed in other letters than its results ('fines' for FINES) is still that item,
// as the plant's own database compared them, and as the result rows are chosen by it.
void TNirResultReport::AppendItemPiece(TTextBuffer& sql) const {
    // "QC RESULTS" stands for a whole set of items and is no item name, so it narrows nothing. The
    // calling query must give QC_Results the alias qcr and already have a where condition.
    if (constituent_.empty() || IsQcResults(constituent_.c_str()))
        return;
    AppendMatchAnyCase(sql, "qcr.Item_Name", constituent_.c_str());
}

// The supplier of the receipt, the supplier's code, then the row's raw material
// cells; a cell that repeats the row before for the same raw material and GRN
// is left empty.
void TNirResultReport::RawMaterialCells(TNirRow& row) {
    // Rows is still fetching from Statement(1), so lookups for the current row use the second
    // statement and close it after each query.
    TSQLStatement& lookup = Statement(2);
    // Names match in any letter case, as the plant's own database compared them: a result keyed
    // 'Fish meal' belongs to the receipt of FISH MEAL, and a receipt's 'Seaboard' is the supplier SEABOARD.
    TTextBuffer sql("select Supplier from Raw_Material_Received WHERE");
    // AppendSameAnyCase gives a bare condition and can follow WHERE directly, while
    // AppendMatchAnyCase brings its own "and". Exchanging the two calls would break the statement.
    AppendSameAnyCase(sql, "Raw_Material_Name", row.RawMaterial.c_str());
    AppendMatchAnyCase(sql, "Receive_Number", row.GrnNo.c_str());
    // The supplier of the receipt replaces the one stored with the result; with no receipt found,
    // the stored name stays. This has to come before the code lookup, which searches by the
    // resulting name. The changes are made in the caller's row, so they also reach previous_ for
    // the next comparison.
    if (RunLoggedSql(lookup, sql) && IsFetchedRow(lookup.Fetch()))
        row.SupplierName = ColumnString(lookup, "Supplier");
    lookup.CloseCursor();
    sql = "select Supplier_Code from Supplier where";
    AppendSameAnyCase(sql, "Supplier_Name", row.SupplierName.c_str());
    if (RunLoggedSql(lookup, sql) && IsFetchedRow(lookup.Fetch()))
        row.SupplierCode = ColumnString(lookup, "Supplier_Code");
    lookup.CloseCursor();

    page_.Html("<tr bgcolor='#EEEEEE'>\n");
    // Before the first row previous_ is empty, and a row without material and GRN would seem to
    // repeat it; firstRow_ prevents that.
    bool sameBatch = !firstRow_ && SameNoCase(row.RawMaterial, previous_.RawMaterial) &&
                     SameNoCase(row.GrnNo, previous_.GrnNo);
    // A value is blanked only within the same material and GRN. A second row for FISH MEAL on GRN
    // 210 from sample 55 leaves the sample, supplier, GRN and material cells empty; a different
    // sample date would still be shown. The material number and pallet are written on each row.
    auto unlessRepeated = [&](const std::string& value, const std::string& before) {
        return sameBatch && SameNoCase(value, before) ? std::string() : value;
    };
    std::string sample = FormatNumber(row.SampleId, "");
    page_.Context.WriteFirstCell(sameBatch && row.SampleId == previous_.SampleId ? "" : sample.c_str(),
                                 "center");
    page_.Context.WriteNextCell(
        IsoToDisplayDate(unlessRepeated(row.SampleDate, previous_.SampleDate).c_str()), "center");
    page_.Context.WriteNextCell(unlessRepeated(row.SupplierName, previous_.SupplierName).c_str(), "center");
    page_.Context.WriteNextCell(unlessRepeated(row.SupplierCode, previous_.SupplierCode).c_str(), "center");
    page_.Context.WriteNextCell(unlessRepeated(row.GrnNo, previous_.GrnNo).c_str(), "center");
    page_.Context.WriteNextCell(unlessRepeated(row.RawMaterial, previous_.RawMaterial).c_str(), "center");

    // The number of the material in any letter case, as its receipt above is found.
    sql = "select Raw_Material_No from RAW WHERE";
    AppendSameAnyCase(sql, "Raw_Material_Name", row.RawMaterial.c_str());
    row.RawMaterialNo = Figure(lookup, sql);
    page_.Context.WriteNextCell(FormatNumber(row.RawMaterialNo, ""), "center");
    page_.Context.WriteNextCell(row.PalletNo.c_str(), "center");
}

// The end of a raw material's "QC RESULTS" row.
void TNirResultReport::QcResultsCells(const TNirRow& row) {
    TReportContext& out = page_.Context;
    // These fill the constituent, result, spec result and comment columns; the figures themselves
    // follow in QcResultsRows. The table row is closed at the end of this method, so that the item
    // rows can open their own.
    for (const char* text : {"QC RESULTS", "", "", ""})
        out.WriteNextCell(text, "center");
    out.WriteNextCell(row.Person.c_str(), "center");
    out.WriteNextCell(row.Location.c_str(), "center");
    page_.Html("</tr>\n");
    page_.CsvLineEnd();
}

// The QC items of a raw material's "QC RESULTS" sample, each a row under the
// sample's row after `leading` empty cells.
void TNirResultReport::QcResultsRows(const TNirRow& row, int leading) {
    // The leading count is the number of columns before Pallet No: 2 for a sample id alone, 7 when
    // the five raw material columns are present. The first cell is written apart, so the loop
    // supplies one fewer.
    TReportContext& out = page_.Context;
    TSQLStatement& items = Statement(2);
    TTextBuffer sql("SELECT Item_Name,Result_Value,QC_Status,Pallet_No,Comment "
                    "FROM QC_Results where Sample_Id=");
    sql += SqlNumber(row.SampleId);
    sql += " and Record_Id=";
    // The record id is kept as text in the row and turned into a number here; an empty text gives
    // 0.
    sql += SqlNumber(std::strtod(row.RecordId.c_str(), nullptr));
    if (!constituent_.empty() && !IsQcResults(constituent_.c_str()))
        AppendMatchAnyCase(sql, "Item_Name", constituent_.c_str());
    sql += " order by Pallet_No, Item_Name";
    // Starts from the person of the row before. If that was A and this sample belongs to B, the
    // first item row shows B and the following ones leave the cell empty.
    std::string person = previous_.Person;
    if (RunLoggedSql(items, sql))
        while (IsFetchedRow(items.Fetch())) {
            page_.Html("<tr bgcolor='#EEEEEE'>\n");
            out.WriteFirstCell("", "center");
            for (int i = 1; i < leading; ++i)
                out.WriteNextCell("", "center");
            out.WriteNextCell(ColumnString(items, "Pallet_No").c_str(), "center");
            out.WriteNextCell(ColumnString(items, "Item_Name").c_str(), "center");
            out.WriteNextCell(FormatNumber(items.GetDoubleByName("Result_Value"), "2"), "center");
            std::string status = ColumnString(items, "QC_Status");
            // Only these three statuses are printed, in any letter case. Another one, such as
            // HOLD, leaves the cell empty.
            if (SameNoCase(status, "PASSED"))
                out.WriteNextCell(status.c_str(), "center", SpecCellGreen);
            else if (SameNoCase(status, "FROC"))
                out.WriteNextCell(status.c_str(), "center", SpecCellRed);
            else if (SameNoCase(status, "FAILED"))
                out.WriteNextCell(status.c_str(), "center", SpecCellFailed);
            else
                out.WriteNextCell("", "center");
            std::string comment = ColumnString(items, "Comment");
            // The last comment is held in a member, so a repeat is also suppressed when it is the
            // first item of the next sample. An empty comment in between ends the repetition.
            bool repeated = !lastItemComment_.empty() && SameNoCase(comment, lastItemComment_);
            out.WriteNextCell(repeated ? "" : comment.c_str(), "center");
            lastItemComment_ = comment;
            bool samePerson = !person.empty() && SameNoCase(row.Person, person);
            out.WriteNextCell(samePerson ? "" : row.Person.c_str(), "center");
            person = row.Person;
            out.WriteNextCell(row.Location.c_str(), "center");
            page_.Html("</tr>\n");
            page_.CsvLineEnd();
        }
    items.CloseCursor();
}

// Writes exactly one cell on either path, which keeps the columns in line. Only the first
// specification row is fetched, so the descending date and time make the newest one count. Without
// a specification the three limits stay 0 and are judged as such. The figure judged is R_Result,
// not Result.
void TNirResultReport::RawMaterialCheck(const TNirRow& row) {
    if (row.Constituent.empty()) {
        page_.Context.WriteNextCell("", "center");
        return;
    }
    TSQLStatement& lookup = Statement(2);
    // The material in any letter case, as its receipt and number are found: a result keyed 'Fish meal'
    // is judged by the specification of FISH MEAL.
    TTextBuffer sql("select Min_Value,Max_Value,Target_Value from Raw_Mat_Spec_Item WHERE");
    AppendSameAnyCase(sql, "Raw_Material_Name", row.RawMaterial.c_str());
    AppendConstituentMatch(sql, "Constituent", row.Constituent.c_str());
    sql += " ORDER BY Spec_Date DESC, Spec_Time DESC";
    double minimum = 0, maximum = 0, target = 0;
    if (RunLoggedSql(lookup, sql) && IsFetchedRow(lookup.Fetch())) {
        minimum = lookup.GetDoubleByName("Min_Value");
        maximum = lookup.GetDoubleByName("Max_Value");
        target = lookup.GetDoubleByName("Target_Value");
    }
    lookup.CloseCursor();
    TSpecStatus status = JudgeAgainstWholeSpec(minimum, maximum, target, row.RResult);
    page_.Context.WriteNextCell(status.Text, "center", status.Flags);
}

// Judges Result by the highest version of the specification for this recipe, family, constituent
// and size, and writes one cell. The tests run in order: no specification, outside the limits,
// then the QC items of the sample.
void TNirResultReport::ProductCheck(const TNirRow& row) {
    TSQLStatement& lookup = Statement(2);
    TTextBuffer sql("select TOP 1 Min_Value,Max_Value,Target_Value from "
                    "Master_Product_Spec WHERE Recipe_No = ");
    sql += SqlNumber(row.Recipe);
    sql += " AND Family_Name = ";
    AppendSqlLiteral(sql, row.FamilyName.c_str());
    AppendConstituentMatch(sql, "Constituent", row.MpConstituent.c_str());
    sql += " AND Product_Size = ";
    AppendSqlLiteral(sql, row.ProductSize.c_str());
    sql += " ORDER BY Version_No DESC";
    double minimum = 0, maximum = 0, target = 0;
    if (RunLoggedSql(lookup, sql) && IsFetchedRow(lookup.Fetch())) {
        minimum = lookup.GetDoubleByName("Min_Value");
        maximum = lookup.GetDoubleByName("Max_Value");
        target = lookup.GetDoubleByName("Target_Value");
    }
    lookup.CloseCursor();
    bool qcResults = IsQcResults(row.MpConstituent.c_str());
    TSpecStatus status{"PASSED", SpecCellGreen};
    // A missing specification and one with three zeros look the same here. For "QC RESULTS" that
    // is expected and shown as N/A; for another constituent it asks for a check.
    if (minimum == 0 && maximum == 0 && target == 0) {
        status = qcResults ? TSpecStatus{"N/A", 0} : TSpecStatus{"CHECK SPEC", SpecCellYellow};
    } else if (row.Result < minimum || row.Result > maximum) {
        // A zero outside the limits is treated as a result not entered. With limits 5 to 9, a
        // result of 0 gives CHECK DATA, 4 gives FROC, and 7 goes on to the QC items. Where the
        // minimum is 0, a zero result is inside the limits and never gets here.
        if (row.Result == 0)
            status = qcResults ? TSpecStatus{"N/A", 0} : TSpecStatus{"CHECK DATA", SpecCellYellow};
        else
            status = {"FROC", SpecCellRed};
    } else {
        // Inside its limits a result still fails when one of its sample's QC items
        // failed.
        auto count = [&](const char* qcStatus) {
            // Only results of the same sample, record and pallet count. AppendItemPiece narrows
            // them further to a chosen item and needs the qcr alias used here.
            TTextBuffer counting("SELECT count(*) FROM QC_Results as qcr where qcr.Sample_Id=");
            counting += SqlNumber(row.SampleId);
            counting += " and qcr.Record_Id=";
            counting += SqlNumber(std::strtod(row.RecordId.c_str(), nullptr));
            counting += " and qcr.Pallet_No=";
            AppendSqlLiteral(counting, row.PalletNo.c_str());
            AppendItemPiece(counting);
            counting += " and QC_Status = '";
            counting += qcStatus;
            counting += "'";
            return Figure(lookup, counting);
        };
        // FROC outranks FAILED: when both occur the cell shows FROC, and the second count is not
        // run.
        if (count("FROC") > 0)
            status = {"FROC", SpecCellRed};
        else if (count("FAILED") > 0)
            status = {"FAIL", SpecCellFailed};
    }
    page_.Context.WriteNextCell(status.Text, "center", status.Flags);
}

// Counts first and tests after, so a limit of 30 would break after the 31st counted row. Row calls
// this once for a listed sample or group; the item rows of QcResultsRows are not counted.
void TNirResultReport::BreakIfFull() {
    ++pageCounter_;
    if (pageCounter_ > RowsBeforeBreak) {
        page_.Html("<tr><td STYLE='page-break-after:always;'></td></tr>\n");
        WriteHeadingRow();
        pageCounter_ = 0;
    }
}

// Writes one result in one of two layouts: the short one for a raw material sample when only a
// sample id was chosen, or the general one, whose columns follow the modes. Both ends must store
// the row in previous_, since grouping and the blanking of repeats compare with it.
void TNirResultReport::Row(TSQLStatement& rows) {
    TNirRow row;
    row.SampleId = rows.GetDoubleByName("Sample_Id");
    row.SampleDate = ColumnString(rows, "Sample_Date");
    row.SupplierName = ColumnString(rows, "Supplier_Name");
    row.SupplierCode = ColumnString(rows, "Supplier_Code");
    row.RawMaterial = ColumnString(rows, "Raw_Material_Name");
    row.RunNo = ColumnString(rows, "Prod_Run_No");
    row.Recipe = rows.GetDoubleByName("Recipe_No");
    row.FamilyName = ColumnString(rows, "Family_Name");
    row.Constituent = ColumnString(rows, "Constituent");
    row.Result = rows.GetDoubleByName("Result");
    row.Reason = ColumnString(rows, "Reason");
    row.Person = ColumnString(rows, "Person_Responsible");
    row.PalletNo = ColumnString(rows, "Pallet_No");
    row.Location = ColumnString(rows, "Location_Name");
    row.GrnNo = ColumnString(rows, "GRN_No");
    row.ProductSize = ColumnString(rows, "Product_Size");
    row.RResult = rows.GetDoubleByName("R_Result");
    row.MpConstituent = ColumnString(rows, "MP_Constituent");
    row.Comment = ColumnString(rows, "Comment");
    row.RecordId = ColumnString(rows, "Record_Id");

    TReportContext& out = page_.Context;
    bool rawRow = !row.RawMaterial.empty();
    bool qcResults = IsQcResults(row.Constituent.c_str());
    // The column headed "Comment" is filled from Reason. This also closes the table row, so
    // nothing may be added to the row after it.
    auto endCells = [&] {
        out.WriteNextCell(row.Reason.c_str(), "center");
        out.WriteNextCell(row.Person.c_str(), "center");
        out.WriteNextCell(row.Location.c_str(), "center");
        page_.Html("</tr>\n");
        page_.CsvLineEnd();
    };
    // An empty Constituent marks a finished product, shown with MP_Constituent and Result;
    // otherwise Constituent and R_Result are shown. The name and the figure must be chosen by the
    // same test, or a name would stand beside the other kind's result.
    auto resultCells = [&] {
        if (row.Constituent.empty())
            out.WriteNextCell(row.MpConstituent.c_str(), "center");
        else
            out.WriteNextCell(qcResults ? "See Below" : row.Constituent.c_str(), "center", 0x2000);
        out.WriteNextCell(FormatNumber(row.Constituent.empty() ? row.Result : row.RResult, "2"), "right");
    };
    if (!rawMode_ && !productMode_ && rawRow && row.RunNo.empty()) {
        // Only a sample id chosen: a raw material sample is a row of the nine
        // columns of the heading, its QC items below it.
        page_.Html("<tr bgcolor='#EEEEEE'>\n");
        out.WriteFirstCell(FormatNumber(row.SampleId, ""), "center");
        out.WriteNextCell(IsoToDisplayDate(row.SampleDate.c_str()), "center");
        out.WriteNextCell(row.PalletNo.c_str(), "center");
        resultCells();
        if (qcResults)
            out.WriteNextCell("", "center");
        else
            RawMaterialCheck(row);
        endCells();
        // Comes after endCells because the items are table rows of their own.
        if (qcResults)
            QcResultsRows(row, 2);
        BreakIfFull();
        previous_ = row;
        firstRow_ = false;
        return;
    }

    // The comparison is with the row just before, not with all earlier ones. The first row of run
    // 4512 starts a group and the next with the same constituent does not, but a row of another
    // run in between makes 4512 start again. Raw material rows without a run number, following one
    // another, start none; RawMaterialCells opens their table row instead.
    bool group =
        !SameNoCase(row.RunNo, previous_.RunNo) ||
        (!previous_.MpConstituent.empty() && !SameNoCase(previous_.MpConstituent, row.MpConstituent));
    if (group) {
        page_.Html("<tr bgcolor='#EEEEEE'>\n");
        out.WriteFirstCell(FormatNumber(row.SampleId, ""), "center");
        out.WriteNextCell(IsoToDisplayDate(row.SampleDate.c_str()), "center");
    }
    if (rawMode_)
        RawMaterialCells(row);
    if (productMode_ && group) {
        out.WriteNextCell(row.RunNo.c_str(), "center");
        out.WriteNextCell(FormatNumber(row.Recipe, ""), "center");
        out.WriteNextCell(row.FamilyName.c_str(), "center");
    }
    if (group)
        out.WriteNextCell(row.PalletNo.c_str(), "center");
    // Marks the rows that still need the constituent, result and closing cells. A "QC RESULTS" row
    // in raw mode that starts no group is left out, as QcResultsCells writes and closes it.
    bool full = group || (rawMode_ && !qcResults);
    if (full)
        resultCells();
    if (rawRow) {
        if (qcResults) {
            QcResultsCells(row);
            QcResultsRows(row, 7);
        } else {
            RawMaterialCheck(row);
        }
    }
    // The spec cell falls between resultCells and endCells, so this call has to stay between them.
    if (group && !row.RunNo.empty())
        ProductCheck(row);
    if (full)
        endCells();
    // The grid follows the closed row of its group. Later rows of the group write no grid, so its
    // items are listed once.
    if (group) {
        BreakIfFull();
        QcItemGrid(row);
    }
    // Stored for unlisted rows too, because the next row is compared with its direct predecessor
    // and not with the last one printed.
    previous_ = row;
    firstRow_ = false;
}

// The fixed condition on Sample_Id gives the selections and dates a WHERE to extend. Rows are
// handled one at a time while this cursor stays open, and the loop also ends early when the output
// window is closed.
void TNirResultReport::Rows() {
    TSQLStatement& rows = Statement(1);
    TTextBuffer sql("SELECT "
                    "Sample_Id,Sample_Date,Supplier_Name,Supplier_Code,Raw_"
                    "Material_Name,Prod_Run_No,Recipe_No,"
                    "Family_Name,Constituent,Result,In_Tolerence,Accepted,Reason,"
                    "Person_Responsible,Pallet_No,Location_Name,"
                    "GRN_No,Product_Size,R_Result,MP_Constituent,Sink_test,Sink_"
                    "Percent,Bulk_Density,Fines,Diam_Check,"
                    "Diam_Check_Max,Length_Min,Length_Max,Comment,Water,"
                    "Durability,Oil_Loss,Record_Id,QC_Status FROM "
                    "NIR_Result WHERE Sample_Id IS NOT NULL");
    AppendSelections(sql);
    AppendDates(sql);
    if (allRaw_)
        sql += " AND Raw_Material_Name IS NOT NULL";
    // Results of one sample date keep the order they were entered in.
    sql += " ORDER BY Sample_Date, Record_Id";
    bool ran = RunLoggedSql(rows, sql);
    page_.Context.Output(page_.Parent, "Processing...");
    if (ran)
        while (NextRow(rows))
            Row(rows);
    rows.CloseCursor();
}

// The order matters: Ask fills the summaries that WriteHtmlHead prints and the modes that
// WriteHeadingRow needs. A failed Open or a cancelled dialog ends the report before any table is
// written.
void TNirResultReport::Run() {
    runTime_ = LocalTimeNow();
    if (!page_.Open("NIRESULT", 'A'))
        return;
    LoadReportingCompany(page_.Context, page_.Parent);
    if (!Ask())
        return;
    page_.Context.WriteHtmlHead(0, summary_.c_str(), dateSummary_.c_str(), "",
                                "<b> Version No :</b><br> 3.15 09/01/2007");
    page_.Html("<TABLE WIDTH='100%'>\n");
    // Leaves before the statement pairs are made, as the sample page runs no result query.
    if (dialog_->GetCheck("Sample")) {
        WriteSamplePage();
        page_.Finish();
        return;
    }
    WriteHeadingRow();
    for (auto& pair : pairs_)
        pair = std::make_unique<TStatementPair>();
    ClearScratchRows();
    Rows();
    page_.Html("</table>\n<br>\n");
    ClosingSections();
    // Released only after ClosingSections, so the pairs last for both the result table and the
    // sections after it.
    for (auto& pair : pairs_)
        pair.reset();
    page_.Html("</body>\n</html>\n");
    page_.Finish();
}

} // namespace report

// The report object lives for this one call, so no choices or row state carry over to the next
// run.
void NIRResultReport(HWND parent) {
    report::TNirResultReport report(parent);
    report.Run();
}
