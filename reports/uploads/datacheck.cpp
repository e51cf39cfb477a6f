// The data maintenance wizard: behind the access PIN, it empties the groups of business tables the user
// ticks (each after its own Yes) and checks that every raw material receipt refers to an existing
// order, listing those that do not on the page "DATACHEK", which it then opens.  Each delete runs on its
// own and commits on its own: a failed one is logged and the next follows.
#include <span>
#include <string>

#include "fielddialog.h"
#include "heapstr.h"
#include "pinkeypad.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"
#include "textbuffer.h"

namespace report {

namespace {

const char* const Title = "Data Maintenance Wizard";
const char* const StatusText = "Version No : 3.04 06/12/2006";
const char* const VersionCell = "<b> Version No :</b><br> 3.04 06/12/2006";

// One delete and the progress text shown just before it runs.
struct TPurgeStep {
    const char* Progress;
    const char* Sql;
};

// Box must equal the name of a tick box added in BuildDialog, because DataCheckingWizard looks the
// tick up by it. Steps only views one of the arrays below and owns nothing, so those arrays must
// live as long as the table does.
struct TPurgeGroup {
    const char* Box;
    const char* Question;
    const char* Caption;
    const char* NoAnswer; // told when the answer is No; null: passed over silently
    std::span<const TPurgeStep> Steps;
};

// Only production rows with the status 'Estimate' go here, so actual production is kept; the other
// two tables are emptied whole.
const TPurgeStep ProdEstSteps[] = {
    {"Deleting Production Item records...",
     "delete from Master_Product_Production where Stock_Status='Estimate'"},
    {"Deleting Raw Material Estimate records...", "delete from Raw_Mat_Prod_Estimate"},
    {"Deleting Expense Estimate records...", "delete from Prod_Est_Expense"},
};
const TPurgeStep ProdStockSteps[] = {
    {"Deleting Finished Product Stock Control records...", "delete from Master_Product_Runs"},
    {"Deleting Master_Product_Return records...", "delete from Master_Product_Return"},
    {"Deleting Reuse_Production_Run records...", "delete from Reuse_Production_Run"},
    {"Deleting Finished_Product_Run_Adjust records...", "delete from Finished_Product_Run_Adjust"},
    {"Deleting Master_Product_Transfer records...", "delete from Master_Product_Transfer"},
    {"Deleting Master_Order_Qty_Allocated records...", "delete from Master_Order_Qty_Allocated"},
};
const TPurgeStep RmsSteps[] = {
    {"Deleting Raw Material Spec records...", "delete from Raw_Material_Spec"},
    {"Deleting Raw_Mat_Spec_Item records...", "delete from Raw_Mat_Spec_Item"},
};
// Reaches beyond the product tables: production, its expenses, batches, quality-control results
// and packing are emptied too. Several of these tables also belong to other groups; ticking both
// is harmless, as a delete that finds no rows counts as success.
const TPurgeStep ProductSteps[] = {
    {"Deleting Master_Product_Return records...", "delete from Master_Product_Return"},
    {"Deleting Master_Product_Runs records...", "delete from Master_Product_Runs"},
    {"Deleting Master_Product_Ingredient records...", "delete from Master_Product_Ingredient"},
    {"Deleting Expense_List records...", "delete from Expense_List"},
    {"Deleting Master_Product_Control records...", "delete from Master_Product_Control"},
    {"Deleting Master_Product_Spec records...", "delete from Master_Product_Spec"},
    {"Deleting Master_Product records...", "delete from Master_Product"},
    {"Deleting Production Item records...", "delete from Master_Product_Production"},
    {"Deleting Raw_Material_Expenses records...", "delete from Raw_Material_Expenses"},
    {"Deleting Production_Expenses records...", "delete from Production_Expenses"},
    {"Deleting Raw_Material_Batch records...", "delete from Raw_Material_Batch"},
    {"Deleting Production_QC records...", "delete from Production_QC"},
    {"Deleting Master_Product_Packing records...", "delete from Master_Product_Packing"},
};
// Takes the orders, receipts and supplier prices along with the materials themselves. Receipts are
// deleted whatever their supplier, unlike in ProdSteps and RecSteps, which share them out between
// them.
const TPurgeStep RawSteps[] = {
    {"Deleting Raw Material records...", "delete from Raw"},
    {"Deleting Raw Material Location records...", "delete from Raw_Material_Location"},
    {"Deleting Raw Material Received records...", "delete from Raw_Material_Received"},
    {"Deleting Raw Material Expenses records...", "delete from Raw_Material_Expenses"},
    {"Deleting Raw Material Batch records...", "delete from Raw_Material_Batch"},
    {"Deleting Raw Material Order records...", "delete from Raw_Material_Order"},
    {"Deleting Supplier Price records...", "delete from Supplier_Raw_Material"},
    {"Deleting Raw_Mat_In_Transit records...", "delete from Raw_Mat_In_Transit"},
};
const TPurgeStep NirSteps[] = {
    {"Deleting NIR records...", "delete from NIR_Result"},
    {"Deleting QC Results records...", "delete from QC_Results"},
};
// Of the receipts only those from 'PRODUCT ESTIMATOR' are removed, the ones production booked
// itself. The purchased receipts are left to RecSteps, and the two conditions must remain
// opposites so that no receipt falls between them.
const TPurgeStep ProdSteps[] = {
    {"Deleting Production Item records...", "delete from Master_Product_Production"},
    {"Deleting Raw Material Expenses records...", "delete from Raw_Material_Expenses"},
    {"Deleting Raw Material Batch records...", "delete from Raw_Material_Batch"},
    {"Deleting Raw Material Received records for Production...",
     "delete from Raw_Material_Received where Supplier = 'PRODUCT ESTIMATOR'"},
    {"Deleting Production Expenses records...", "delete from Production_Expenses"},
    {"Deleting Production Quality Control Results records...", "delete from Production_QC"},
    {"Deleting Packing records...", "delete from Master_Product_Packing"},
};
const TPurgeStep RecSteps[] = {
    {"Deleting Raw Material Received except Production records...",
     // A receipt entered without a supplier is no production receipt either: "<>" alone would pass it by.
     "delete from Raw_Material_Received where Supplier <> 'PRODUCT ESTIMATOR' or Supplier is null"},
    {"Deleting Raw Material Order records...", "delete from Raw_Material_Order"},
    {"Deleting Supplier Price records...", "delete from Supplier_Raw_Material"},
    {"Deleting Raw_Mat_In_Transit records...", "delete from Raw_Mat_In_Transit"},
};

// The order here is the order in which the questions are asked and the deletes run, whatever the
// layout of the dialog. A new group needs a row here and a tick box of the same name in
// BuildDialog.
const TPurgeGroup PurgeGroups[] = {
    {"PurgeProdEst",
     "Please confirm the deleting of Production Records used for Estimation (Yes to continue No to Cancel)",
     "Deletion of Production Records", nullptr, ProdEstSteps},
    {"PurgeProdStock",
     "Please confirm the deleting of Finished Product Stock Control Records (Yes to continue No to Cancel)",
     "Deletion of Finished Product Stock Control Records", nullptr, ProdStockSteps},
    {"PurgeRMS", "Please confirm the deleting of Raw Material Spec Records (Yes to continue No to Cancel)",
     "Deletion of Raw Material Spec Records", nullptr, RmsSteps},
    {"PurgeProduct", "Please confirm the deleting of Master Product Records (Yes to continue No to Cancel)",
     "Deletion of Master Product Records", nullptr, ProductSteps},
    {"PurgeRaw", "Please confirm the deleting of Raw Material Records (Yes to continue No to Cancel)",
     "Deletion of Raw Material Records", nullptr, RawSteps},
    {"PurgeNIR", "Please confirm the deleting of NIR Records (Yes to continue No to Cancel)",
     "Deletion of NIR Records", nullptr, NirSteps},
    {"PurgeProd", "Please confirm the deleting of Production Records (Yes to continue No to Cancel)",
     "Deletion of Production Records", nullptr, ProdSteps},
    {"PurgeRec",
     "Please confirm the deleting of Raw Material Received Records, Purchase Orders and Price Records (Yes "
     "to "
     "continue No to Cancel)",
     "Deletion of Raw Material Received, Purchase Order and Price Records",
     "Purging of Raw Material Received, Ordered and Price Records Cancelled", RecSteps},
};

// "Check All" sets or clears the order check and nothing else. The purge boxes are left alone on
// purpose of safety of data: a deletion has to be ticked by itself.
int OnCheckAllChanged(TFieldDialog* dialog, HWND window, int eventKind, WPARAM, LPARAM) {
    if (eventKind != 2)
        return 1;
    dialog->SetCheck("RawMaterialOrders", dialog->GetCheck("All") ? 1 : 0);
    dialog->FillControls(window);
    return 1;
}

// Clearing the order check also clears "Check All", which would otherwise still start the check,
// since the wizard accepts either tick. Setting it again does not bring "Check All" back.
int OnOrderCheckChanged(TFieldDialog* dialog, HWND window, int eventKind, WPARAM, LPARAM) {
    if (eventKind != 2)
        return 1;
    if (!dialog->GetCheck("RawMaterialOrders"))
        dialog->SetCheck("All", 0);
    dialog->FillControls(window);
    return 1;
}

// Two purge boxes are wider than first drawn, so that their captions are not cut.
void BuildDialog(TFieldDialog& d) {
    d.SetSize(400, 220);
    d.AddField(FieldStatic, 20, 10, 260, 10,
               "Welcome to the Data Maintenance Wizard. This Wizard will inspect your data for any");
    d.AddField(FieldStatic, 20, 20, 260, 10,
               "irregularities that could possibly explain things like missing data in the reports,");
    d.AddField(FieldStatic, 20, 50, 260, 10, "Please choose the actions below:");
    d.AddField(FieldCheck, 20, 60, 50, 10, "Check All", "All");
    d.AddField(FieldCheck, 200, 60, 160, 10, "Purge Raw Material Orders and Receivables", "PurgeRec");
    d.AddField(FieldCheck, 20, 80, 100, 10, "Check Raw Material Orders", "RawMaterialOrders");
    d.AddField(FieldCheck, 200, 80, 160, 10, "Purge Production Records", "PurgeProd");
    d.AddField(FieldCheck, 20, 100, 100, 10, "Purge NIR Records", "PurgeNIR");
    d.AddField(FieldCheck, 200, 100, 160, 10, "Purge Raw Materials Records", "PurgeRaw");
    d.AddField(FieldCheck, 20, 120, 160, 10, "Purge Master Products Records", "PurgeProduct");
    d.AddField(FieldCheck, 200, 120, 160, 10, "Purge Raw Mat Spec Records", "PurgeRMS");
    d.AddField(FieldCheck, 20, 140, 160, 10, "Purge Finished Product Stock Control Records",
               "PurgeProdStock");
    d.AddField(FieldCheck, 200, 140, 140, 10, "Purge Production Estimate Records", "PurgeProdEst");
    d.AddField(FieldDefaultButton, 20, 170, 60, 14, "&OK", "OK");
    d.AddField(FieldCancelButton, 120, 170, 60, 14, "&Cancel", "Cancel");
    // The handlers are bound by field name, so both names must match the boxes added above.
    d.SetChangeHandler("All", OnCheckAllChanged);
    d.SetChangeHandler("RawMaterialOrders", OnOrderCheckChanged);
}

// Starts the page and its CSV twin with the same five headings. CheckOrders writes five cells per
// row to fit them, the last one empty.
void WriteCheckHead(TReportContext& page) {
    page.WriteHtmlHead(0, "", "", "", VersionCell);
    BufFPutS("<TABLE WIDTH='100%'>\n<TR class='heading'>\n", page.HtmlFile);
    const char* const headings[] = {"Table Name", "Problem", "Record Key", "Record Key", "Record Key"};
    bool first = true;
    for (const char* heading : headings) {
        BufFPutS("<TD class='heading' align=left><b>", page.HtmlFile);
        BufFPutS(heading, page.HtmlFile);
        BufFPutS("</b></TD>\n", page.HtmlFile);
        // The comma goes before each heading but the first, so the CSV line neither begins nor
        // ends with one.
        BufFPutS(first ? "\"" : ",\"", page.CsvFile);
        BufFPutS(heading, page.CsvFile);
        BufFPutS("\"", page.CsvFile);
        first = false;
    }
    BufFPutS("</TR>\n", page.HtmlFile);
    BufFPutS("\n", page.CsvFile);
}

// Does the work behind the ticks. Two statements are needed because CheckOrders keeps the cursor
// over the receipts open on one while it counts orders on the other; a single statement would lose
// its place in the receipts.
class TDataCheck {
public:
    TDataCheck(HWND parent, TReportContext& page) : parent_(parent), page_(page) {}
    void Purge(const TPurgeGroup& group);
    void CheckOrders();

private:
    // Runs one statement and logs a failure. The code 100 means that no rows were concerned, which
    // is normal for a delete on an empty table, so it counts as success. The cursor is left for
    // the caller to close.
    bool Run(TSQLStatement& s, const char* sql) {
        int rc = s.ExecDirect(sql);
        if (s.Succeeded() || rc == 100)
            return true;
        LogSqlError(parent_, &s, sql);
        return false;
    }
    HWND parent_;
    TReportContext& page_;
    TStatementPair outer_, count_;
};

// Asks once for the whole group and then runs its deletes in the order of the table. Anything but
// Yes leaves every table of the group untouched. There is no transaction around the group, so
// deletes already done stay done when a later one fails.
void TDataCheck::Purge(const TPurgeGroup& group) {
    if (AppMessageBox(parent_, group.Question, group.Caption, MB_YESNO | AppBoxIconInformation) != IDYES) {
        if (group.NoAnswer)
            AppMessageBox(parent_, group.NoAnswer, "Information Message", AppBoxIconInformation);
        return;
    }
    for (const TPurgeStep& step : group.Steps) {
        page_.Output(parent_, "%s", step.Progress);
        // Autocommit: a delete that fails leaves its table as it was and the next one still runs.
        Run(*outer_.Statement, step.Sql);
        outer_.Statement->CloseCursor();
    }
}

// Walks through the receipts that carry a reference and looks for an order with exactly that
// number. Each receipt without one gets its own row, so an order number missing for three receipts
// appears three times. Nothing in the database is changed.
void TDataCheck::CheckOrders() {
    page_.Output(parent_, "Processing Raw Material Orders records...");
    // In order of the reference, so that the problems of one order stand together.
    const char* query = "select Reference_Number,Raw_Material_Name from raw_material_received where "
                        "reference_number is not null order by Reference_Number,Raw_Material_Name";
    TSQLStatement& s = *outer_.Statement;
    if (!Run(s, query))
        return;
    for (;;) {
        int rc = s.Fetch();
        if (rc == 100)
            break;
        // A fetch that fails ends the walk. The rows found so far stay on the page and the failure
        // is in the log.
        if (!IsFetchedRow(rc)) {
            LogSqlError(parent_, &s, query);
            break;
        }
        std::string reference = ColumnString(s, 0), name = ColumnString(s, 1);
        // References of fewer than three characters are passed over: "12" is not looked up, "123"
        // is. An empty reference, which the query's null test lets through, falls out here too.
        if (reference.size() < 3)
            continue;
        TTextBuffer sql("select count(*) from raw_material_order where order_no=");
        AppendSqlLiteral(sql, reference.c_str());
        TSQLStatement& c = *count_.Statement;
        // A count that fails is logged and the receipt is left unlisted: the page names only receipts
        // known to have no order.
        long count = -1;
        if (Run(c, sql.GetText())) {
            int fetched = c.Fetch();
            if (IsFetchedRow(fetched))
                count = static_cast<long>(c.GetDouble(0));
            else
                LogSqlError(parent_, &c, sql.GetText());
        }
        c.CloseCursor();
        // Both a found order and the -1 of a failed count go on to the next receipt; only a count
        // of exactly 0 is listed.
        if (count != 0)
            continue;
        BufFPutS("<tr bgcolor='#EEEEEE'>\n", page_.HtmlFile);
        page_.WriteFirstCell("Raw Material Received", "left");
        page_.WriteNextCell("No Raw Material Order Record found", "left");
        page_.WriteNextCell(("Order No: " + reference).c_str(), "left");
        page_.WriteNextCell(("Raw Material Name: " + name).c_str(), "left");
        page_.WriteNextCell("", "left");
        BufFPutS("</tr>\n", page_.HtmlFile);
        BufFPutS("\n", page_.CsvFile);
    }
    s.CloseCursor();
}

} // namespace

// Asks for the PIN, opens the page files and then repeats the dialog. A round with purges alone
// returns to the dialog, while a round with the order check writes the page, ends the loop and
// opens it. Cancel leaves without opening anything.
void DataCheckingWizard(HWND parent) {
    TReportContext page(Title, Title);
    // The PIN comes first: without it the last check's page is not even emptied.
    if (CheckLibrarySecurityPin(parent) != 1)
        return;
    // The buffer for the page's path is borrowed here, after the PIN, and has to be given back on
    // each way out from now on.
    char* path = nullptr;
    TakeTempString(&path);
    if (!OpenReportFiles(page, parent, "DATACHEK", 'A', path)) {
        ReleaseTempString(&path);
        return;
    }
    LoadReportingCompany(page, parent);
    TFieldDialog dialog(Title, StatusText);
    BuildDialog(dialog);
    TDataCheck check(parent, page);
    bool opened = false;
    for (;;) {
        int result = dialog.Run(parent);
        // Covers both a dialog that was closed or failed and the Cancel button; no purge is run
        // for either.
        if (result <= 0 || result == dialog.GetId("Cancel"))
            break;
        WriteCheckHead(page);
        page.Output(parent, "Processing...");
        // The purges come before the check, so the check judges what is left. With the receivables
        // purge confirmed as well, the orders are already gone when the remaining receipts are
        // compared with them.
        for (const TPurgeGroup& group : PurgeGroups)
            if (dialog.GetCheck(group.Box))
                check.Purge(group);
        if (dialog.GetCheck("All") || dialog.GetCheck("RawMaterialOrders")) {
            check.CheckOrders();
            BufFPutS("</table>\n</body>\n</html>\n", page.HtmlFile);
            // The files are closed before the page is opened below, so that the viewer reads it
            // complete.
            CloseReportFiles(page);
            opened = true;
            break;
        }
    }
    CloseReportFiles(page);
    // The path is still needed here, so it is released only after the page has been opened.
    if (opened)
        ShellOpenOrTell(parent, path);
    ReleaseTempString(&path);
}

} // namespace report
