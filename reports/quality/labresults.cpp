// The laboratory (wet chemistry) result report: the results outside
// laboratories returned, kept in Lab_Result, each row's raw material result and
// finished product result judged against their specifications by the check rule
// of the data-entry wizard, optionally ending with a graph of one constituent's
// results.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dates.h"
#include "fielddialog.h"
#include "htmltext.h"
#include "numbers.h"
#include "quality/resultgraph.h"
#include "quality/sampledates.h"
#include "quality/speccheck.h"
#include "rawmat_maint/rawpage.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"

namespace report {

namespace {

const char* const Title = "Lab Result (Wet Chemistry) Report";

// Row writes one cell for each of these 26 headings, in this order, including the cells it leaves
// blank. The two "Result" and "Spec Result" pairs differ by place alone: the first belongs to the
// raw material, the second to the finished product.
const char* const Headings[] = {"Purchase Order No",
                                "Sample Date",
                                "Sample Id No",
                                "Lab Name",
                                "Date Sent",
                                "Date Received",
                                "Supplier Name",
                                "Supplier Code",
                                "GRN No",
                                "Raw Material No",
                                "Raw Material Name",
                                "Raw Material Constituent",
                                "Result",
                                "Spec Result",
                                "Production Run No",
                                "Product Code",
                                "Production Name",
                                "Product Size",
                                "Product Constituent",
                                "Pallet No",
                                "Result",
                                "Spec Result",
                                "Reason for Fail",
                                "Invoice Date",
                                "Invoice No",
                                "Invoice Amt"};

// Shared by the row query in Run and the point query in Graph. The closing WHERE condition lets
// both append any number of further conditions, each starting with AND, without asking which one
// is first.
const char* const LabColumns = "SELECT "
                               "Record_Id,Sample_Id,Sample_Date,Sample_Id_No,Lab_Name,Date_Sent,Date_"
                               "Received,Supplier_Name,"
                               "Supplier_Code,GRN_No,Raw_Material_Name,Constituent,R_Result,Prod_Run_No,"
                               "Recipe_No,Family_Name,Product_Size,"
                               "Family_Type,MP_Constituent,Pallet_No,Result,In_Tolerence,Accepted,Reason,"
                               "Person_Responsible,Invoice_Date,"
                               "Invoice_No,Invoice_Amt,Storage_Location,Location_Name,File_Location,R_"
                               "Spec_Date,R_Spec_Time,Spec_Date,"
                               "Spec_Time FROM Lab_Result WHERE Record_Id IS NOT NULL";

// Builds the option dialog; the field names given here are the keys that Acceptable, Run and Graph
// read it by. The run number query groups instead of using distinct because SQL Server refuses to
// order a distinct selection by an expression that is not selected. Its order puts run 1000 before
// run 999, where plain text order would put 999 first.
std::unique_ptr<TFieldDialog> LabDialog() {
    auto d = std::make_unique<TFieldDialog>(Title);
    d->SetSize(420, 320);
    d->AddField(FieldStatic, 20, 10, 150, 10, "Select a Purchase Order No:");
    d->AddField(FieldCombo, 20, 20, 80, 150, "", "SampleId",
                "select distinct sample_id from Lab_Result order by sample_id desc");
    d->AddField(FieldGroup, 20, 40, 180, 100, "or Finished Product Options");
    d->AddField(FieldStatic, 25, 50, 80, 10, "Select a Production Run No:");
    // Run numbers are texts: by their length first, so that they stand in the order of their numbers.
    d->AddField(FieldCombo, 25, 60, 100, 150, "", "ProdRunNo",
                "select prod_run_no from Lab_Result group by prod_run_no order by len(prod_run_no) desc,"
                "prod_run_no desc");
    d->AddField(FieldStatic, 25, 80, 100, 10, "or Select a Finished Product:");
    d->AddField(FieldCombo, 25, 90, 140, 150, "", "Family_Name",
                "select distinct Family_Name from Lab_Result order by Family_Name");
    d->AddField(FieldStatic, 25, 110, 160, 10, "or Select a Finished Product Constituent:");
    d->AddField(FieldCombo, 25, 120, 140, 150, "", "MP_Constituent",
                "select distinct MP_Constituent from Lab_Result order by MP_Constituent");
    d->AddField(FieldGroup, 20, 170, 160, 70, "or Raw Material Options");
    d->AddField(FieldStatic, 25, 180, 100, 10, "Select a Raw Material:");
    d->AddField(FieldCombo, 25, 190, 140, 150, "", "Raw_Material_Name",
                "select distinct Raw_Material_Name from Lab_Result order by "
                "Raw_Material_Name");
    d->AddField(FieldStatic, 25, 210, 140, 10, "or Select a Raw Material Constituent:");
    d->AddField(FieldCombo, 25, 220, 140, 150, "", "Constituent",
                "select distinct Constituent from Lab_Result order by Constituent");
    d->AddField(FieldGroup, 220, 40, 160, 80, "Date Range is Not Mandatory");
    d->AddField(FieldStatic, 225, 50, 70, 10, "Date From:");
    d->AddField(FieldDate, 225, 60, 160, 12, "", "DateFrom");
    d->AddField(FieldStatic, 225, 80, 70, 10, "Date To:");
    d->AddField(FieldDate, 225, 90, 160, 12, "", "DateTo");
    d->AddField(FieldStatic, 220, 130, 140, 10, "or Select a Supplier Name:");
    d->AddField(FieldCombo, 220, 140, 140, 150, "", "Supplier_Name",
                "select distinct Supplier_Name from Lab_Result order by Supplier_Name");
    // Graph checks this box and also needs a raw material or finished product constituent; without
    // one it draws nothing.
    d->AddField(FieldCheck, 220, 170, 160, 12, "Display Graph (Only works for Constituent)", "Graph");
    d->AddField(FieldGroup, 220, 190, 160, 35, "Select Type of Graph");
    // Only the Line button is read later. Bar chosen, or neither button chosen, gives the same
    // false value to the graph.
    d->AddField(FieldRadio, 225, 200, 30, 9, "Line", "GraphTypeLine");
    d->AddField(FieldRadio, 225, 210, 30, 9, "Bar", "GraphTypeBar");
    d->AddField(FieldCheck, 20, 280, 160, 12, "Sample Report Only", "Sample");
    d->AddField(FieldDefaultButton, 60, 300, 60, 14, "&View", "View");
    d->AddField(FieldCancelButton, 150, 300, 60, 14, "&Cancel", "Cancel");
    return d;
}

// One object serves one report. Run shows the dialog, Acceptable copies its entries into the
// members, and the later steps build the headings and statements from those members. Row writes a
// single result, and Graph follows once the rows are done.
class TLabReport {
public:
    explicit TLabReport(HWND parent) : page_(parent, Title, Title) {}
    void Run();

private:
    bool Acceptable();
    void HeadingRow();
    void Row(TSQLStatement& rows);
    // The check rule's cell for the limits the lookup reads; 0 limits without a
    // row.
    void CheckCell(TTextBuffer& lookup, double result);
    void Graph(TSQLStatement& statement);

    TRawPage page_;
    // Kept after the dialog has been answered, because Run and Graph still read its check boxes
    // and radio button.
    std::unique_ptr<TFieldDialog> dialog_;
    // Two separate statements are needed: Row runs its lookups while the cursor over the results
    // is still open, and running them on that same statement would disturb the fetch loop.
    std::unique_ptr<TStatementPair> rows_, lookups_;
    std::string sampleId_, runNo_, family_, mpConstituent_, rawMaterial_, constituent_, supplier_, from_, to_;
    // Holds a value only after Acceptable has converted a non-empty sampleId_, so test sampleId_
    // before using it.
    double sampleNumber_ = 0;
    std::string summary_, dateSummary_;
    // Set by each call of Row and handed to the graph, so Graph has to come after the row loop. It
    // stays empty when no row was found.
    std::string lastConstituent_;
};

// Reads the dialog anew on each attempt and returns false after telling the user what is wrong,
// which makes Run show the dialog again. On true the entries, the summary and the date heading are
// ready for the page and the statements.
bool TLabReport::Acceptable() {
    TFieldDialog& d = *dialog_;
    sampleId_ = d.GetText("SampleId");
    runNo_ = d.GetText("ProdRunNo");
    family_ = d.GetText("Family_Name");
    mpConstituent_ = d.GetText("MP_Constituent");
    rawMaterial_ = d.GetText("Raw_Material_Name");
    constituent_ = d.GetText("Constituent");
    supplier_ = d.GetText("Supplier_Name");
    from_ = d.GetText("DateFrom");
    to_ = d.GetText("DateTo");
    // An earlier refused attempt may have left a summary here, and the test for a missing option
    // relies on it being empty.
    summary_.clear();
    // Each option set writes over the one before: the last one set wins.
    const std::pair<const char*, const std::string*> options[] = {
        {"<b>Sample Id:</b><br>", &sampleId_},
        {"<b>Prod Run No:</b><br>", &runNo_},
        {"<b>Raw Material:</b><br>", &rawMaterial_},
        {"<b>Finished Product:</b><br>", &family_},
        {"<b>Raw Material Constituent:</b><br>", &constituent_},
        {"<b>Finished Product Constituent:</b><br>", &mpConstituent_},
        {"<b>Supplier_Name:</b><br>", &supplier_}};
    // Affects the heading alone. With order number 12 and supplier X both set, the summary names
    // just the supplier, while Run still filters by both. The value is escaped because it becomes
    // part of the page's HTML.
    for (const auto& [label, value] : options)
        if (!value->empty())
            summary_ = label + HtmlEscaped(value->c_str());
    // An empty summary means none of the seven options was set. Dates do not count as an option,
    // so a date range by itself is refused; the sample report needs no option.
    if (summary_.empty() && !d.GetCheck("Sample")) {
        AppMessageBox(page_.Parent, "Please select a Report Option", "No Report Options", AppBoxIconError);
        return false;
    }
    // The purchase order number goes into the statement as a number: a typed text
    // that is none is refused.
    if (!sampleId_.empty() && !TypedNumber(sampleId_.c_str(), sampleNumber_)) {
        // This check also applies to the sample report, so a purchase order text that is no number
        // is refused there as well.
        AppMessageBox(page_.Parent, "The Purchase Order No must be a number", "Warning Message",
                      AppBoxIconError);
        return false;
    }
    dateSummary_ = "<b> Date Range From : </b><br>";
    if (!from_.empty() && !to_.empty()) {
        dateSummary_ += " " + HtmlEscaped(IsoToDisplayDate(from_.c_str()));
        dateSummary_ += "<b> To : </b>" + HtmlEscaped(IsoToDisplayDate(to_.c_str()));
    } else {
        // Also reached when only one of the two dates was given.
        dateSummary_ += "All Dates ";
    }
    return true;
}

void TLabReport::HeadingRow() {
    page_.Html("<TR class='heading'>\n");
    page_.HeadingCells(Headings);
    page_.Html("</TR>\n");
    page_.CsvLineEnd();
}

// Uses the first row of the lookup and ignores the others, so the caller's ORDER BY decides which
// specification counts. The judgement and the cell follow even when the query fails or finds
// nothing, so the table row keeps its full number of cells.
void TLabReport::CheckCell(TTextBuffer& lookup, double result) {
    TSQLStatement& statement = *lookups_->Statement;
    double minimum = 0, maximum = 0;
    if (RunLogged(page_.Parent, statement, lookup.GetText()) && IsFetchedRow(statement.Fetch())) {
        minimum = statement.GetDoubleByName("Min_Value");
        maximum = statement.GetDoubleByName("Max_Value");
    }
    // Closed on every path, since the next lookup runs on this same statement.
    statement.CloseCursor();
    TSpecStatus status = JudgeAgainstSpec(minimum, maximum, result);
    page_.Context.WriteNextCell(status.Text, "center", status.Flags);
}

// Writes one result as a table row and a CSV line. The sql buffer is reused for up to three
// lookups, each starting with an assignment that replaces the text before it.
void TLabReport::Row(TSQLStatement& rows) {
    TReportContext& out = page_.Context;
    auto text = [&rows](const char* name) { return ColumnString(rows, name); };
    std::string raw = text("Raw_Material_Name"), constituent = text("Constituent"), run = text("Prod_Run_No");
    std::string family = text("Family_Name"), size = text("Product_Size"), mp = text("MP_Constituent");
    double rawResult = rows.GetDoubleByName("R_Result"), result = rows.GetDoubleByName("Result");
    double recipe = rows.GetDoubleByName("Recipe_No");
    lastConstituent_ = constituent;
    page_.Html("<tr bgcolor='#EEEEEE'>\n");
    // The temporary string made by text() lives until the whole call has ended, so its c_str() may
    // be passed on directly, here and below.
    out.WriteFirstCell(text("Sample_Id").c_str(), "center");
    out.WriteNextCell(IsoToDisplayDate(text("Sample_Date").c_str()), "center");
    out.WriteNextCell(text("Sample_Id_No").c_str(), "center");
    out.WriteNextCell(text("Lab_Name").c_str(), "center");
    out.WriteNextCell(IsoToDisplayDate(text("Date_Sent").c_str()), "center");
    out.WriteNextCell(IsoToDisplayDate(text("Date_Received").c_str()), "center");
    out.WriteNextCell(text("Supplier_Name").c_str(), "center");
    out.WriteNextCell(text("Supplier_Code").c_str(), "center");
    out.WriteNextCell(text("GRN_No").c_str(), "center");
    // The result row holds the material's name but not its number, so the number is looked up by
    // name, once for each row.
    TTextBuffer sql("select Raw_Material_No from RAW WHERE Raw_Material_Name = ");
    AppendSqlLiteral(sql, raw.c_str());
    out.WriteNextCell(FormatNumber(QueryFigure(page_.Parent, *lookups_->Statement, sql.GetText()), ""),
                      "center");
    out.WriteNextCell(raw.c_str(), "center");
    out.WriteNextCell(constituent.c_str(), "center");
    out.WriteNextCell(FormatNumber(rawResult, "2"), "right");
    // Without a raw material there is no specification to look up. The blank cell is still needed,
    // or every later cell of the row would move one column to the left.
    if (raw.empty()) {
        out.WriteNextCell("", "center");
    } else {
        sql = "select Min_Value,Max_Value from Raw_Mat_Spec_Item WHERE "
              "Raw_Material_Name = ";
        AppendSqlLiteral(sql, raw.c_str());
        AppendConstituentMatch(sql, "Constituent", constituent.c_str());
        // Puts the latest specification first, by date and then by time within one date, because
        // CheckCell takes the first row. Of two specifications dated the same day, at 08:00 and at
        // 14:00, the one of 14:00 gives the limits.
        sql += " ORDER BY Spec_Date DESC, Spec_Time DESC";
        CheckCell(sql, rawResult);
    }
    out.WriteNextCell(run.c_str(), "center");
    out.WriteNextCell(FormatNumber(recipe, ""), "right");
    out.WriteNextCell(family.c_str(), "center");
    out.WriteNextCell(size.c_str(), "center");
    out.WriteNextCell(mp.c_str(), "center");
    out.WriteNextCell(text("Pallet_No").c_str(), "center");
    out.WriteNextCell(FormatNumber(result, "2"), "right");
    // The production run number decides whether this row has a finished product to judge; the
    // blank cell keeps the columns in place.
    if (run.empty()) {
        out.WriteNextCell("", "center");
    } else {
        // The limits depend on recipe, family, constituent and size together. The descending order
        // combined with TOP 1 picks the highest version: with versions 3 and 4 on file, the limits
        // of 4 apply.
        sql = "select TOP 1 Min_Value,Max_Value from Master_Product_Spec WHERE "
              "Recipe_No = ";
        sql += SqlNumber(recipe);
        sql += " AND Family_Name = ";
        AppendSqlLiteral(sql, family.c_str());
        AppendConstituentMatch(sql, "Constituent", mp.c_str());
        sql += " AND Product_Size = ";
        AppendSqlLiteral(sql, size.c_str());
        sql += " ORDER BY Version_No DESC";
        CheckCell(sql, result);
    }
    out.WriteNextCell(text("Reason").c_str(), "center");
    out.WriteNextCell(IsoToDisplayDate(text("Invoice_Date").c_str()), "center");
    out.WriteNextCell(text("Invoice_No").c_str(), "center");
    out.WriteNextCell(FormatNumber(rows.GetDoubleByName("Invoice_Amt"), "2"), "right");
    page_.Html("</tr>\n");
    page_.CsvLineEnd();
    // The callback captures nothing and works on the page it is handed, writing the same heading
    // row as HeadingRow. CountRow decides when to call it, so it must come after this row has been
    // closed.
    page_.CountRow([](TRawPage& page) {
        page.Html("<TR class='heading'>\n");
        page.HeadingCells(Headings);
        page.Html("</TR>\n");
        page.CsvLineEnd();
    });
}

// Runs a second query on the statement the rows came from, so that cursor must be closed before
// the call. The points are narrowed by the constituents and the dates; the other options, such as
// supplier or run number, are not applied here.
void TLabReport::Graph(TSQLStatement& statement) {
    if (!dialog_->GetCheck("Graph") || (constituent_.empty() && mpConstituent_.empty()))
        return;
    TResultGraph graph(TGraphReport::Lab, dialog_->GetCheck("GraphTypeLine") != 0, lastConstituent_.c_str(),
                       "", {"Result"});
    TTextBuffer sql(LabColumns);
    // With both constituents set, both conditions are added and a result must match the two of
    // them to become a point.
    if (!constituent_.empty())
        AppendConstituentMatch(sql, "Constituent", constituent_.c_str());
    if (!mpConstituent_.empty())
        AppendConstituentMatch(sql, "MP_Constituent", mpConstituent_.c_str());
    AppendSampleDates(sql, from_, to_);
    // Points are added in the order of the fetch, so the dates must ascend. Record_Id gives
    // results of one day a fixed order.
    sql += " ORDER BY Sample_Date, Record_Id";
    if (RunLogged(page_.Parent, statement, sql.GetText()))
        while (statement.Succeeded() && IsFetchedRow(statement.Fetch()) &&
               page_.Context.IsOutputWindowOpen()) {
            DispatchWaitingMessages();
            std::string date = ColumnString(statement, "Sample_Date");
            double value = statement.GetDoubleByName("Result");
            // A finished product result of 0 is taken as none, and the raw material result is
            // plotted instead. Result 0 with R_Result 12.5 gives 12.5; Result 3.2 gives 3.2
            // whatever R_Result holds; two zeros give a point at 0.
            if (value == 0)
                value = statement.GetDoubleByName("R_Result");
            graph.SetLastRow(date.c_str(), value);
            graph.AddPoint(date.c_str(), value);
        }
    statement.CloseCursor();
    // Written even when the query failed or the loop ended early, with whatever points were added
    // by then.
    page_.Html(graph.Finish().c_str());
}

// The order of the steps matters: the dialog's entries feed the page head, the rows must be
// finished before the graph, and the graph must be written before the closing tags.
void TLabReport::Run() {
    if (!page_.Open("labresults", 'A'))
        return;
    LoadReportingCompany(page_.Context, page_.Parent);
    dialog_ = LabDialog();
    // The same dialog object is shown again after a refused entry. A result of 0 or the Cancel
    // button leaves without writing any report.
    for (;;) {
        int result = dialog_->Run(page_.Parent);
        if (result == 0 || result == dialog_->GetId("Cancel"))
            return;
        if (Acceptable())
            break;
    }
    page_.Context.WriteHtmlHead(0, summary_.c_str(), dateSummary_.c_str(), "",
                                "<b> Version No :</b><br> 3.00 26/08/2005");
    page_.Html("<TABLE WIDTH='100%'>\n");
    HeadingRow();
    // The sample shows the headings a second time under its caption and ends here, before the
    // result statements are created.
    if (dialog_->GetCheck("Sample")) {
        page_.Html("<p align=center><font size=4 color=red><b>SAMPLE REPORT "
                   "COLUMNS</b></font></p>\n");
        page_.Html("<TABLE WIDTH='100%'>\n");
        HeadingRow();
        page_.Finish();
        return;
    }
    rows_ = std::make_unique<TStatementPair>();
    lookups_ = std::make_unique<TStatementPair>();
    // Refers to an object owned by rows_, so it must not be used once rows_ has been reset.
    TSQLStatement& rows = *rows_->Statement;
    TTextBuffer sql(LabColumns);
    // The number converted by Acceptable goes into the statement, not the text typed by the user.
    if (!sampleId_.empty()) {
        sql += " AND Sample_Id = ";
        sql += SqlNumber(sampleNumber_);
    }
    const std::pair<const char*, const std::string*> texts[] = {{" AND Prod_Run_No = ", &runNo_},
                                                                {" AND Raw_Material_Name = ", &rawMaterial_},
                                                                {" AND Family_Name = ", &family_},
                                                                {" AND Supplier_Name = ", &supplier_}};
    // Options add up: a run number and a supplier together give two AND conditions, and a result
    // must meet both. An empty option adds nothing.
    for (const auto& [piece, value] : texts)
        if (!value->empty()) {
            sql += piece;
            AppendSqlLiteral(sql, value->c_str());
        }
    if (!constituent_.empty())
        AppendConstituentMatch(sql, "Constituent", constituent_.c_str());
    if (!mpConstituent_.empty())
        AppendConstituentMatch(sql, "MP_Constituent", mpConstituent_.c_str());
    AppendSampleDates(sql, from_, to_);
    // The record id settles the order of results that share a sample date.
    sql += " ORDER BY Sample_Date, Record_Id";
    // The outcome is kept so that the waiting message is output either way. After a failed query
    // the page still gets its headings and its proper end, just without rows.
    bool ran = RunLogged(page_.Parent, rows, sql.GetText());
    page_.Context.Output(page_.Parent, "Processing data please stand by...");
    if (ran)
        while (rows.Succeeded() && IsFetchedRow(rows.Fetch()) && page_.Context.IsOutputWindowOpen()) {
            // Window messages are handled between rows, so the program stays responsive during a
            // long report and the loop can notice that the output window was closed.
            DispatchWaitingMessages();
            Row(rows);
        }
    // Graph runs its own query on this statement next, which needs the cursor closed.
    rows.CloseCursor();
    Graph(rows);
    // Both statements are released before the page is finished; nothing after this point reads
    // from the database.
    lookups_.reset();
    rows_.reset();
    page_.Html("</table>\n</body>\n</html>\n");
    page_.Finish();
}

} // namespace

} // namespace report

// The entry point stands outside the namespace so that callers need only this declaration and not
// the class. The report object lives on the stack, and the call returns when the report is
// finished or cancelled.
void LabResultReport(HWND parent) {
    report::TLabReport report(parent);
    report.Run();
}
