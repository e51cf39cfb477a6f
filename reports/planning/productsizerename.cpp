// Renaming of a product size: the Product_Size row and every column that holds the size take the new
// name, and a page lists how many rows each table changed.  The whole rename is one unit of work: a
// table that cannot be updated takes every change back, so a size never lives under two names.
#include <windows.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fielddialog.h"
#include "buffile.h"
#include "heapstr.h"
#include "planning/plansql.h"
#include "planning/productsizerename.h"
#include "reportctx.h"
#include "reportunit.h"
#include "rptutil.h"
#include "seams.h"
#include "standardrun.h"

namespace report {

namespace {

const char* const Title = "Product Size Renaming Wizard";
constexpr size_t SizeLength = 6;

// Every column that holds a product size, in the order they are renamed.
const std::pair<const char*, const char*> SizeColumns[] = {
    {"Master_Product", "Product_Size"},
    {"Master_Order_Items", "Product_Size"},
    {"Master_Product_Production", "Product_Size"},
    {"Master_Product_Packing", "Product_Size"},
    {"Master_Product_Programme", "Product_Size"},
    {"Delivery_Docket", "Product_Size"},
    {"Finished_Product_Run_Adjust", "Product_Size"},
    {"Master_Product_Transfer", "Product_Size"},
    {"Master_Product_Return", "Product_Size"},
    {"Master_Product_Control", "Product_Size"},
    {"Master_Product_Ingredient", "Product_Size"},
    {"NIR_Result", "Product_Size"},
    {"Lab_Result", "Product_Size"},
    {"Master_Product_Spec", "Product_Size"},
    {"Master_Order_Qty_Allocated", "Product_Size"},
    {"Master_Order_Qty_Allocated", "RN_Product_Size"},
    {"MP_Raw_Material_History", "Product_Size"},
    {"Product_QC_Spec", "Product_Size"},
    {"Raw_Material_Expenses", "Product_Size"},
    {"Production_Expenses", "Product_Size"},
    // The product's expenses, runs, reuse of runs, batches, estimates, pallets, complaints, QC records,
    // invoices and control sheets hold the size as well.
    {"Expense_List", "Product_Size"},
    {"Master_Product_Runs", "Product_Size"},
    {"Reuse_Production_Run", "Product_Size"},
    {"Reuse_Production_Run", "Reuse_Product_Size"},
    {"Raw_Material_Batch", "Product_Size"},
    {"Raw_Mat_Prod_Estimate", "Product_Size"},
    {"Prod_Est_Expense", "Product_Size"},
    {"Fin_Prod_Trans_Pallets", "Product_Size"},
    {"Customer_Complaint", "Product_Size"},
    {"Production_QC", "Product_Size"},
    {"Invoice", "Product_Size"},
    {"Product_Control", "Product_Size"},
};

// Cuts what is typed into the new size back to its first six characters as it is typed.
int TrimNewProductSize(TFieldDialog* dialog, HWND window, int eventKind, WPARAM wParam, LPARAM) {
    if (eventKind != 1)
        return 1;
    const int id = LOWORD(wParam);
    char text[64] = "";
    GetDlgItemTextA(window, id, text, sizeof text);
    if (std::strlen(text) <= SizeLength)
        return 1;
    text[SizeLength] = '\0';
    dialog->SetTextById(id, text);
    SetDlgItemTextA(window, id, text);
    SendDlgItemMessageA(window, id, EM_SETSEL, SizeLength, SizeLength);
    return 1;
}

// True when the answers can be used; otherwise the user is told why.
bool Acceptable(HWND parent, TFieldDialog& dialog) {
    const std::string oldSize = dialog.GetText("ProductSize");
    const std::string newSize = dialog.GetText("NewProductSize");
    const char* text = nullptr;
    const char* caption = "No New Product Size";
    if (oldSize.empty()) {
        text = "Please select a Product Size";
        caption = "No Product Size";
    } else if (newSize.empty())
        text = "Please select a New Product Size";
    else if (newSize.size() > SizeLength)
        text = "New Product Size must be 6 characters or less";
    if (text) {
        AppMessageBox(parent, text, caption, AppBoxIconError);
        return false;
    }
    // A count that cannot be read stops the rename like a clash, but its failure was shown: the size is
    // not said to exist when nobody knows.
    double count = 1;
    {
        TReportUnit unit(parent);
        if (!unit.Number(("select count(*) from product_size where Product_Size=" + SqlText(newSize)).c_str(),
                         count))
            return false;
    }
    if (count == 0)
        return true;
    AppMessageBox(parent, "The chosen New Product Size already exists.", "Existing Product Size",
                  AppBoxIconError);
    return false;
}

// Renames the size everywhere in one unit of work; false (taken back) when a statement failed.
bool RenameEverywhere(HWND parent, TReportContext& context, const std::string& oldSize,
                      const std::string& newSize, std::vector<TRenamedTable>& renamed) {
    TReportUnit unit(parent);
    if (!unit.Exec(("update Product_Size set Product_Size=" + SqlText(newSize) +
                    " where Product_Size=" + SqlText(oldSize))
                       .c_str()))
        return false;
    renamed.push_back({"Product_Size", 1});
    for (const auto& [table, column] : SizeColumns)
        if (RenameProductSizeInTable(parent, context, unit, table, column, oldSize, newSize, renamed) ||
            !unit.Ok())
            return false;
    return unit.Commit();
}

} // namespace

} // namespace report

bool RenameProductSizeInTable(HWND owner, report::TReportContext& context, report::TReportUnit& unit,
                              const char* table, const char* column, const std::string& oldSize,
                              const std::string& newSize, std::vector<report::TRenamedTable>& renamed) {
    using namespace report;
    context.Output(owner, "Processing Table %s Records...", table);
    const std::string match = std::string(" where ") + column + "=" + SqlText(oldSize);
    double count = 0;
    if (!unit.Number((std::string("select count(*) from ") + table + match).c_str(), count) || count <= 0)
        return false;
    if (!unit.Exec(
            (std::string("update ") + table + " set " + column + "=" + SqlText(newSize) + match).c_str()))
        return true;
    renamed.push_back({table, count});
    return false;
}

void ProductSizeRenamingWizard(HWND parent) {
    using namespace report;
    char* pagePath = nullptr;
    TakeTempString(&pagePath);
    TReportContext context(Title, Title);
    auto run = [&]() {
        if (!OpenReportFiles(context, parent, "PRSIZERN", 'C', pagePath))
            return;
        LoadReportingCompany(context, parent);
        TFieldDialog dialog(Title);
        dialog.SetSize(200, 130);
        dialog.AddField(FieldStatic, 20, 10, 160, 10, "Select a Product Size:");
        dialog.AddField(FieldCombo, 20, 20, 100, 80, "", "ProductSize",
                        "select product_size from product_size order by product_size");
        dialog.AddField(FieldStatic, 20, 40, 160, 10, "Enter a New Product Size:");
        dialog.AddField(FieldEdit, 20, 50, 60, 12, "", "NewProductSize");
        dialog.AddField(FieldDefaultButton, 20, 100, 70, 14, "&Process", "Process");
        dialog.AddField(FieldCancelButton, 110, 100, 70, 14, "&Cancel", "Cancel");
        dialog.SetChangeHandler("NewProductSize", TrimNewProductSize);
        for (;;) {
            int result = dialog.Run(parent);
            if (result <= 0 || result == dialog.GetId("Cancel"))
                return;
            if (Acceptable(parent, dialog))
                break;
        }
        const std::string oldSize = dialog.GetText("ProductSize");
        const std::string newSize = dialog.GetText("NewProductSize");
        const std::string cell1 = "<b>Product Size : </b></br>" + HtmlEscaped(oldSize.c_str());
        const std::string cell2 = "<b>New Product Size : </b></br>" + HtmlEscaped(newSize.c_str());
        context.WriteHtmlHead(0, cell1.c_str(), cell2.c_str(), "", "<b> Version No :</b><br>3.03 24/08/2005");
        BufFPutS("<table width='100%'>\n<tr>\n", context.HtmlFile);
        context.WriteFirstCell("Table", "left", CellHeading);
        context.WriteNextCell("No. Rows Effected", "left", CellHeading);
        BufFPutS("</tr>\n", context.HtmlFile);
        BufFPutS("\n", context.CsvFile);

        std::vector<TRenamedTable> renamed;
        if (RenameEverywhere(parent, context, oldSize, newSize, renamed)) {
            for (const TRenamedTable& row : renamed) {
                BufFPutS("<tr>\n", context.HtmlFile);
                context.WriteFirstCell(row.Table.c_str(), "left");
                context.WriteNextCell(FormatNumber(row.Rows, "0"), "right");
                BufFPutS("</tr>\n", context.HtmlFile);
                BufFPutS("\n", context.CsvFile);
            }
        } else {
            AppMessageBox(parent,
                          "There was an error while updating some of the tables. Nothing was renamed.",
                          "Error Updating", AppBoxIconError);
            BufFPutS(
                "<tr><td class='red' colspan='2'>An Error occurred while updating the tables. Every change "
                "was taken back: the product size keeps its old name everywhere.</td></tr>\n",
                context.HtmlFile);
        }
        BufFPutS("</table>\n</body>\n</html>\n", context.HtmlFile);
        CloseReportFiles(context);
        ShellOpenOrTell(parent, pagePath);
    };
    run();
    CloseReportFiles(context);
    ReleaseTempString(&pagePath);
}
