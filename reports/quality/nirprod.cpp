// The production run report's entry: the run chosen from the runs that have NIR results or packing,
// its header row, its specification, the notes, and the later sections in their order.
#include "nirprod.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "asciitext.h"
#include "dates.h"
#include "fielddialog.h"
#include "htmltext.h"
#include "rawmat_maint/rawpage.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"

namespace report {

void TNirProdRun::Html(const char* markup) {
    BufFPutS(markup, Context.HtmlFile);
}

void TNirProdRun::CsvLineEnd() {
    BufFPutS("\n", Context.CsvFile);
}

bool TNirProdRun::Run(TSQLStatement& statement, const TTextBuffer& sql) {
    return RunLogged(Parent, statement, sql.GetText());
}

// Fetches only from a statement that succeeded, since the test stops at the first false part. The
// window is tested again after the messages are dispatched because one of them may have closed it.
// A false return leaves the cursor as it is, so each caller closes it after its loop.
bool TNirProdRun::NextRow(TSQLStatement& statement) {
    if (!statement.Succeeded() || !IsFetchedRow(statement.Fetch()) || !Context.IsOutputWindowOpen())
        return false;
    DispatchWaitingMessages();
    return Context.IsOutputWindowOpen();
}

double TNirProdRun::Figure(TSQLStatement& statement, const TTextBuffer& sql) {
    return QueryFigure(Parent, statement, sql.GetText());
}

// Works from the chosen list row rather than from Recipe and ProdDate, because WriteRunHeader
// needs this key to find the row that fills those two. The text opens with " where ", so a caller
// puts it directly after the table name and adds further conditions with " and ".
void TNirProdRun::AppendRunKey(TTextBuffer& sql, const char* prefix) const {
    sql += " where ";
    sql += prefix;
    sql += "Prod_Run_No=";
    AppendSqlLiteral(sql, RunNo.c_str());
    sql += " and ";
    sql += prefix;
    sql += "Recipe_No=";
    sql += SqlNumber(std::strtod(ListRecipe.c_str(), nullptr));
    sql += " and ";
    sql += prefix;
    sql += "Prod_Date=";
    AppendSqlLiteral(sql, ListProdDate.c_str());
}

// Needs Recipe, FamilyName and ProductSize, so it gives the right product only after
// WriteRunHeader has taken them from a row.
void TNirProdRun::AppendProduct(TTextBuffer& sql, const char* prefix) const {
    sql += " where ";
    sql += prefix;
    sql += "Recipe_No=";
    sql += SqlNumber(Recipe);
    sql += " and ";
    sql += prefix;
    sql += "Family_Name=";
    AppendSqlLiteral(sql, FamilyName.c_str());
    sql += " and ";
    sql += prefix;
    sql += "Product_Size=";
    AppendSqlLiteral(sql, ProductSize.c_str());
}

void TNirProdRun::QcItemQuery(TTextBuffer& sql, bool trimmedName, bool decimals) const {
    // The assignment replaces whatever the buffer held, so a caller may pass a used one. The alias
    // keeps the column name Item_Name in the trimmed form too, and callers read both forms by that
    // same name.
    sql = trimmedName ? "SELECT RTRIM(pq.Item_Name) as Item_Name" : "SELECT pq.Item_Name";
    sql += ",pq.Min_Value,pq.Max_Value,pq.Target_Value";
    if (decimals)
        sql += ",qc.Report_Decimal_Places";
    // A specification item keyed in other letters than its QC item ('Fines' for FINES) is that item.
    sql += " FROM Product_QC_Spec as pq join Quality_Control_Item as qc on UPPER(qc.item_name) = "
           "UPPER(pq.item_name)";
    AppendProduct(sql, "pq.");
    sql += " order by qc.Order_Wizard";
}

namespace {

const char* const Title = "NIR / Lab QC Production Run Report";
const char* const VersionLine = "<b> Version No :</b><br> 3.09 19/03/2007";
const char* const VersionStatus = "Version No : 3.09 19/03/2007";
const char* const Warning = "Warning Message";

// Twelve headings that must stay in step with the cells of WriteRunHeader: the first seven belong
// to WriteHeaderStart, the last five, from Customer on, to whichever source supplied the row.
const char* const RunHeadings[] = {"Run No",          "Run Date",     "Product Code", "Version No",
                                   "Production Name", "Product Size", "Pigment",      "Customer",
                                   "Order No",        "Bag",          "Qty Produced", "Total Pallets"};
// The fixed columns only; WriteSpecification adds one heading for each QC item after them.
const char* const SpecHeadings[] = {"Date Tested", "Tested By", "Protein", "Fat", "Moisture"};

std::unique_ptr<TFieldDialog> RunDialog() {
    auto dialog = std::make_unique<TFieldDialog>(Title, VersionStatus);
    dialog->SetSize(320, 200);
    dialog->AddField(FieldStatic, 10, 10, 150, 10, "Select a Production Run No:");
    // Run numbers are texts: by their length first, so that they stand in the order of their numbers.
    TDialogField* runs = dialog->AddField(
        FieldList, 10, 20, 300, 130, "", "Run_No",
        "select Prod_Run_No,recipe_no,Family_Name,Prod_Date from (select distinct "
        "Prod_Run_No,recipe_no,Family_Name,Prod_Date from NIR_Result union select distinct "
        "Prod_Run_No,recipe_no,Family_Name,Prod_Date from master_product_packing where recipe_no is not null) "
        "as runs order by len(Prod_Run_No) DESC,Prod_Run_No DESC");
    if (runs) {
        runs->SetItemData(0, 80);
        runs->SetItemData(1, 80);
        runs->SetItemData(2, 360);
    }
    dialog->AddField(FieldDefaultButton, 30, 160, 60, 14, "&View", "View");
    dialog->AddField(FieldCancelButton, 110, 160, 60, 14, "&Cancel", "Cancel");
    return dialog;
}

// The sum of qty_per times 1000 over the recipe's pigment ingredients.
double Pigment(TNirProdRun& run) {
    // Without a matching ingredient the sum is null, and isnull turns it into 0. Two pigment
    // ingredients with qty_per 0.002 and 0.0005 give 2 + 0.5 = 2.5.
    TTextBuffer sql(
        "select isnull(sum(MPI.qty_per*1000),0) as Pigment from Master_Product_Ingredient as MPI"
        " join Raw as R on R.Raw_Material_Name = MPI.Raw_Material_Name where R.Use_Pigment = 'Yes'");
    sql += " and MPI.Recipe_No=";
    sql += SqlNumber(run.Recipe);
    sql += " and MPI.Family_Name=";
    AppendSqlLiteral(sql, run.FamilyName.c_str());
    sql += " and MPI.Product_Size=";
    AppendSqlLiteral(sql, run.ProductSize.c_str());
    // Without a version number the condition is left out, and the sum then runs over the
    // ingredients of every version of the product.
    if (!run.VersionNo.empty()) {
        sql += " and MPI.Version_No=";
        sql += SqlNumber(std::strtod(run.VersionNo.c_str(), nullptr));
    }
    // Uses PerRow because WriteRunHeader still has its row open on Main when this is called.
    return run.Figure(*run.PerRow, sql);
}

// The run values of the header row from the current row of the main statement.
void TakeHeader(TNirProdRun& run, TSQLStatement& statement) {
    run.ProdDate = ColumnString(statement, "Prod_Date");
    run.Recipe = statement.GetDoubleByName("Recipe_No");
    run.FamilyName = ColumnString(statement, "Family_Name");
    run.ProductSize = ColumnString(statement, "Product_Size");
    run.VersionNo = ColumnString(statement, "Version_No");
}

// The cells from Run No to Pigment, which both sources of the header row have.
void WriteHeaderStart(TNirProdRun& run) {
    TReportContext& page = run.Context;
    run.Html("<tr bgcolor='#EEEEEE'>\n");
    page.WriteFirstCell(run.RunNo.c_str(), "center");
    page.WriteNextCell(IsoToDisplayDate(run.ProdDate.c_str()), "center");
    page.WriteNextCell(FormatNumber(run.Recipe, ""), "center");
    page.WriteNextCell(run.VersionNo.c_str(), "center");
    page.WriteNextCell(run.FamilyName.c_str(), "center");
    page.WriteNextCell(run.ProductSize.c_str(), "center");
    page.WriteNextCell(FormatNumber(Pigment(run), ""), "center");
}

// Section 1: the header row from the production record, else (after the warning) from the NIR results.
void WriteRunHeader(TNirProdRun& run) {
    TReportContext& page = run.Context;
    TSQLStatement& main = *run.Main;
    TTextBuffer sql(
        "select Prod_Date,Recipe_No,Family_Name,Product_Size,Package_Size,Name,Order_No,Version_No,"
        "Qty_to_Produced,BagsPallet,TotalPallets from Master_Product_Production");
    run.AppendRunKey(sql, "");
    if (run.Run(main, sql) && run.NextRow(main)) {
        TakeHeader(run, main);
        run.QtyProduced = main.GetDoubleByName("Qty_to_Produced");
        run.TotalPallets = main.GetDoubleByName("TotalPallets");
        std::string customer = ColumnString(main, "Name"), order = ColumnString(main, "Order_No");
        std::string bag = ColumnString(main, "Package_Size");
        WriteHeaderStart(run);
        page.WriteNextCell(customer.c_str(), "center");
        page.WriteNextCell(order.c_str(), "center");
        page.WriteNextCell(bag.c_str(), "center");
        page.WriteNextCell(FormatNumber(run.QtyProduced, "0"), "center");
        page.WriteNextCell(FormatNumber(run.TotalPallets, "0"), "center",
                           run.TotalPallets == 0 ? 0x40000 : 0);
        run.Html("</tr>\n");
        run.CsvLineEnd();
        run.Html("</table><br>\n");
    }
    // Closed whether or not a row came, because the NIR query below runs on the same statement.
    main.CloseCursor();

    // TotalPallets starts at 0, so the warning appears both when the production record holds zero
    // and when the run has no production record at all.
    if (run.TotalPallets == 0)
        AppMessageBox(
            run.Parent,
            "The total no of Pallets for this Production Run No is ZERO the Total Tonnage Passed will "
            "not be calculated correctly",
            Warning, AppBoxIconError);
    // A production date taken from the production record shows that the header row is already
    // written; only without one are the NIR results asked.
    if (!run.ProdDate.empty())
        return;
    sql = "select Prod_Date,Recipe_No,Family_Name,Product_Size,Version_No from NIR_Result";
    run.AppendRunKey(sql, "");
    // Only one row is fetched, so the header values come from the run's NIR result with the lowest
    // Record_Id.
    sql += " order by Record_Id";
    if (run.Run(main, sql) && run.NextRow(main)) {
        TakeHeader(run, main);
        WriteHeaderStart(run);
        // Fills Customer, Order No, Bag, Qty Produced and Total Pallets, which this query does not
        // select, so that the row keeps its twelve cells.
        for (int i = 0; i < 5; ++i)
            page.WriteNextCell("", "center");
        run.Html("</tr>\n");
        run.CsvLineEnd();
    }
    main.CloseCursor();
    run.Html("</table><br>\n");
}

// Takes the test data from the run's first NIR result, then looks for the product's specification
// of that result's Spec_Date and falls back to the product's specifications of all dates. It needs
// the product values set by WriteRunHeader. If the run has no NIR result, SpecDate stays empty and
// the fallback applies.
void ReadTestAndSpecification(TNirProdRun& run) {
    TSQLStatement& main = *run.Main;
    TTextBuffer sql("SELECT TOP 1 Spec_Date,Spec_Time,Sample_Date,Person_Responsible FROM NIR_Result");
    run.AppendRunKey(sql, "");
    sql += " order by Record_Id";
    if (run.Run(main, sql) && run.NextRow(main)) {
        run.SpecDate = ColumnString(main, "Spec_Date");
        run.SampleDate = ColumnString(main, "Sample_Date");
        run.Person = ColumnString(main, "Person_Responsible");
    }
    main.CloseCursor();

    // A specification may spell its constituents in any letter case ("Protein" or "PROTEIN").
    const char* constituents = " (UPPER(constituent) = 'FAT' OR UPPER(constituent) = 'MOISTURE' OR "
                               "UPPER(constituent) = 'PROTEIN')";
    // Each condition begins with " and ", so this text can only follow another condition, here the
    // constituent test.
    auto product = [&run](TTextBuffer& text) {
        text += " and Recipe_No=";
        text += SqlNumber(run.Recipe);
        text += " and Family_Name=";
        AppendSqlLiteral(text, run.FamilyName.c_str());
        text += " and Product_Size=";
        AppendSqlLiteral(text, run.ProductSize.c_str());
    };
    sql = "select count(*) from master_product_spec where";
    // The brackets around the three constituent tests are essential: AND binds tighter than OR, so
    // without them the product conditions would restrict only PROTEIN, and FAT and MOISTURE rows
    // of other products would be read too.
    sql += constituents;
    product(sql);
    if (!run.SpecDate.empty()) {
        sql += " and Spec_Date=";
        AppendSqlLiteral(sql, run.SpecDate.c_str());
    }
    // With a SpecDate this counts only the rows of that date, so it can be 0 although the product
    // has specifications of other dates. WriteSpecification relies on that difference when it
    // chooses the cell flags.
    run.SpecCount = static_cast<long>(run.Figure(main, sql));

    sql = "select RTRIM(constituent) as constituent,Target_value,Min_Value,Max_Value from "
          "master_product_spec where";
    sql += constituents;
    product(sql);
    // The fallback settles each constituent by itself. If protein has a minimum of 10 in an older
    // row and 11 in a newer one, 11 remains; if fat appears only in the older row, its older
    // bounds remain beside the newer protein ones.
    if (run.SpecCount > 0 && !run.SpecDate.empty()) {
        sql += " and Spec_Date=";
        AppendSqlLiteral(sql, run.SpecDate.c_str());
    } else {
        // Later rows overwrite earlier ones: the latest specification wins.
        sql += " order by spec_date asc";
    }
    if (run.Run(main, sql))
        while (run.NextRow(main)) {
            std::string constituent = ColumnString(main, "constituent");
            TSpecBounds* bounds = SameNoCase(constituent, "PROTEIN")    ? &run.Protein
                                  : SameNoCase(constituent, "FAT")      ? &run.Fat
                                  : SameNoCase(constituent, "MOISTURE") ? &run.Moisture
                                                                        : nullptr;
            if (!bounds)
                continue;
            bounds->Target = main.GetDoubleByName("Target_value");
            bounds->Minimum = main.GetDoubleByName("Min_Value");
            bounds->Maximum = main.GetDoubleByName("Max_Value");
            // One constituent is enough to set this, so the note in WriteNotes appears only when
            // none of the three was found.
            run.SpecFound = true;
        }
    main.CloseCursor();
}

// Returns markup with line breaks in it, so callers wrap it in THtml. Nothing needs escaping
// because the variable parts are formatted numbers.
std::string BoundsCell(double minimum, double target, double maximum) {
    std::string cell = "Min: ";
    cell += FormatNumber(minimum, "2");
    cell += "<br>Target: ";
    cell += FormatNumber(target, "2");
    cell += "<br>Max: ";
    cell += FormatNumber(maximum, "2");
    return cell;
}

// Section 2: when and by whom the run was tested, and the product's specification.
void WriteSpecification(TNirProdRun& run) {
    TReportContext& page = run.Context;
    TSQLStatement& main = *run.Main;
    run.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    WriteHeadingCells(page, SpecHeadings);
    TTextBuffer items;
    // The same query text is run twice, first for the headings and then for the bounds, so that
    // both rows list the QC items by the same ordering.
    run.QcItemQuery(items, false, false);
    if (run.Run(main, items))
        while (run.NextRow(main)) {
            // The item name is escaped here because the heading is passed on as markup for the
            // sake of its line break.
            std::string heading =
                "Min Target Max <br>" + HtmlEscaped(ColumnString(main, "Item_Name").c_str());
            page.WriteNextCell(THtml(heading.c_str()), "center", 0xEBC);
        }
    main.CloseCursor();
    run.Html("</TR>\n");
    run.CsvLineEnd();

    run.Html("<TR class='heading'>\n");
    page.WriteFirstCell(IsoToDisplayDate(run.SampleDate.c_str()), "center", 0x2000);
    page.WriteNextCell(run.Person.c_str(), "center", 0x2000);
    // Protein, Fat, Moisture must match the order of SpecHeadings, as nothing else ties a cell to
    // its column.
    for (const TSpecBounds* bounds : {&run.Protein, &run.Fat, &run.Moisture}) {
        // Both parts must hold for the first set of flags. With SpecCount 0 and a target of 11.5
        // taken from a specification of another date, the cell gets 0x2400; with SpecCount 0 and
        // target 0 it gets 0x80400.
        int flags = run.SpecCount == 0 && bounds->Target == 0 ? 0x80400 : 0x2400;
        std::string cell = BoundsCell(bounds->Minimum, bounds->Target, bounds->Maximum);
        page.WriteNextCell(THtml(cell.c_str()), "left", flags);
    }
    if (run.Run(main, items))
        while (run.NextRow(main)) {
            std::string cell =
                BoundsCell(main.GetDoubleByName("Min_Value"), main.GetDoubleByName("Target_Value"),
                           main.GetDoubleByName("Max_Value"));
            page.WriteNextCell(THtml(cell.c_str()), "left", 0x2400);
        }
    main.CloseCursor();
    run.Html("</TR>\n");
    run.CsvLineEnd();
    run.Html("</table><br>\n");
}

// Reads SpecFound, so it must run after ReadTestAndSpecification. The table is written even when
// there is no note to put in it.
void WriteNotes(TNirProdRun& run) {
    run.Html("<br><br>\n<table align=left>\n");
    if (!run.SpecFound)
        run.Html(
            "<tr><td ><b>Notes:</b> 1. No Protein, FAT, or Moisture Master Product Constituent Records were "
            "found.</td></tr>\n");
    run.Html("</table>\n");
    run.CsvLineEnd();
    run.Html("<br><br>\n");
}

} // namespace

} // namespace report

using namespace report;

void NIR_ProdReport(HWND parent) {
    TRawPage page(parent, Title, Title);
    if (!page.Open("NIR_Prod", 'A'))
        return;
    LoadReportingCompany(page.Context, parent);
    std::unique_ptr<TFieldDialog> dialog = RunDialog();
    // Asks again until a run is selected; a result of 0 ends the report just as Cancel does.
    for (;;) {
        int result = dialog->Run(parent);
        if (result == 0 || result == dialog->GetId("Cancel"))
            return;
        if (*dialog->GetText("Run_No"))
            break;
        AppMessageBox(parent, "Please select a Production Run No", Warning, AppBoxIconError);
    }
    TNirProdRun run(page.Context, parent);
    run.RunNo = dialog->GetCell("Run_No", 0);
    run.ListRecipe = dialog->GetCell("Run_No", 1);
    run.ListProdDate = dialog->GetCell("Run_No", 3);

    // The run number and recipe are placed inside markup, so they are escaped first.
    std::string cell1 = "<b>Production Run No:</b><br>" + HtmlEscaped(run.RunNo.c_str());
    std::string cell2 = "<b>Product Code:</b><br>" + HtmlEscaped(run.ListRecipe.c_str());
    page.Context.WriteHtmlHead(0, cell1.c_str(), cell2.c_str(), "", VersionLine);
    page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    page.HeadingCells(RunHeadings);
    page.Html("</TR>\n");
    page.CsvLineEnd();

    // Three statements, because the sections nest their queries: while a row of Main is open,
    // PerRow can run a query for it, and PerItem one for each row of PerRow. The run only borrows
    // the pointers; the pairs keep the statements until this function returns.
    TStatementPair main, perRow, perItem;
    run.Main = main.Statement.get();
    run.PerRow = perRow.Statement.get();
    run.PerItem = perItem.Statement.get();
    page.Context.Output(parent, "Processing data please stand by...");

    // The order matters beyond the page layout: the header supplies the product values, the next
    // call uses them to read the bounds, and the specification and pallet sections use those
    // bounds. The pallet count is kept for the QC summary, which comes after the notes.
    WriteRunHeader(run);
    ReadTestAndSpecification(run);
    WriteSpecification(run);
    double tested = WriteRunPalletResults(run);
    WriteNotes(run);
    WriteRunQcSummary(run, tested);
    WriteRunComments(run);
    WriteRunPackingList(run);
    for (TSQLStatement* statement : {run.Main, run.PerRow, run.PerItem})
        statement->CloseCursor();
    // Reached even when the progress window was closed midway: NextRow then ends the loops, and
    // the page still gets its closing markup and Finish.
    page.Html("</body>\n</html>\n");
    page.Finish();
}
