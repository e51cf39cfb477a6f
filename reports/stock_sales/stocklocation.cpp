// The stock location wizard: where the product of the calling stock allocation record was put to stock,
// one line per production run, quantity and warehouse, in a list inside a dialog.  It changes nothing.
#include <windows.h>

#include <memory>
#include <string>

#include "fielddialog.h"
#include "heapstr.h"
#include "lists.h"
#include "numbers.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"
#include "textbuffer.h"

// One line of the list: a run, the quantity transferred and the warehouse, each a heap text.
struct TStockLocationRow : TListLink {
    TStockLocationRow() = default;
    ~TStockLocationRow() {
        FreeString(&RunNo);
        FreeString(&QtyTransfered);
        FreeString(&WarehouseName);
    }
    TStockLocationRow(const TStockLocationRow&) = delete;
    TStockLocationRow& operator=(const TStockLocationRow&) = delete;
    char* RunNo = EmptyString;
    char* QtyTransfered = EmptyString;
    char* WarehouseName = EmptyString;
};

void SetStockLocationTitles(TStockLocationRow* row) {
    AssignString(&row->RunNo, "Run No");
    AssignString(&row->QtyTransfered, "Qty Transfered");
    AssignString(&row->WarehouseName, "Warehouse Name");
}

// The rows from `first` on, a row's texts joined by tabs and rows by ';', in a heap block of the caller's
// (freed with FreeString); every row whole, however long the list.
char* JoinStockLocationRows(TStockLocationRow* first) {
    std::string joined;
    for (TListLink* link = first; link; link = link->Next) {
        auto* row = static_cast<TStockLocationRow*>(link);
        if (link != first)
            joined += ';';
        joined += row->RunNo;
        joined += '\t';
        joined += row->QtyTransfered;
        joined += '\t';
        joined += row->WarehouseName;
    }
    char* text = nullptr;
    DupString(&text, joined.c_str());
    return text;
}

namespace report {

namespace {

const char* const Title = "Stock Location Wizard";

// The list of rows, freed with it.
struct TRowList {
    TListLink* Head = nullptr;
    ~TRowList() {
        while (Head) {
            TListLink* next = Head->Next;
            delete static_cast<TStockLocationRow*>(Head);
            Head = next;
        }
    }
    void Append(TStockLocationRow* row) { ListAppend(&Head, row); }
};

// The condition that the column equals the record's number field.  An empty field is a record without
// the value: its transfers are the rows without one, and "= NULL" would match none of them.
bool NumberField(HWND parent, TReportContext& context, const char* field, TTextBuffer& sql) {
    double value = 0;
    const char* text = context.GetValue(field);
    sql += field;
    if (!*text) {
        sql += " IS NULL";
        return true;
    }
    if (!TypedNumber(text, value)) {
        std::string message =
            std::string("The ") + field + " of this record (\"" + text + "\") is not a number.";
        AppMessageBox(parent, message.c_str(), "Validation Error", AppBoxIconError);
        return false;
    }
    sql += "=";
    sql += SqlNumber(value);
    return true;
}

void Run(HWND parent) {
    TReportContext context(Title, Title);
    char* path = nullptr;
    TakeTempString(&path);
    context.SetOutputName(path, "wzstockloc");
    ReleaseTempString(&path);
    if (!context.ReadFieldValues("Master_Order_Qty_Allocated", parent)) {
        AppMessageBox(parent, "Could not validate temporary variables", "Validation Error", AppBoxIconError);
        return;
    }
    struct {
        const char* field;
        const char* message;
    } const required[] = {{"Recipe_No", "Please Enter a Product Code"},
                          {"Family_Name", "Please Enter a Family Name"},
                          {"Family_Type", "Please Enter a Family Type"}};
    for (const auto& check : required)
        if (!*context.GetValue(check.field)) {
            AppMessageBox(parent, check.message, "Missing Value", AppBoxIconError);
            return;
        }

    TRowList rows;
    auto* titles = new TStockLocationRow;
    SetStockLocationTitles(titles);
    rows.Append(titles);

    TTextBuffer sql("select prod_run_no,sum(qty_transfered) as qty_transfered,warehouse_name from "
                    "Master_Product_Transfer where ");
    if (!NumberField(parent, context, "Recipe_No", sql))
        return;
    sql += " and Family_Name=";
    AppendSqlLiteral(sql, context.GetValue("Family_Name"));
    sql += " and Family_Type=";
    AppendSqlLiteral(sql, context.GetValue("Family_Type"));
    sql += " and Product_Size=";
    AppendSqlLiteral(sql, context.GetValue("Product_Size"));
    sql += " and ";
    if (!NumberField(parent, context, "Package_Size", sql))
        return;
    sql += " group by prod_run_no,qty_transfered,warehouse_name";
    {
        TStatementPair query;
        TSQLStatement& statement = *query.Statement;
        int rc = statement.ExecDirect(sql.GetText());
        if (!statement.Succeeded() && rc != 100)
            LogSqlError(parent, &statement, sql.GetText());
        while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
            auto* row = new TStockLocationRow;
            AssignString(&row->RunNo, ColumnString(statement, "prod_run_no").c_str());
            AssignString(&row->QtyTransfered, ColumnString(statement, "qty_transfered").c_str());
            AssignString(&row->WarehouseName, ColumnString(statement, "warehouse_name").c_str());
            rows.Append(row);
        }
        statement.CloseCursor();
    }

    char* joined = JoinStockLocationRows(static_cast<TStockLocationRow*>(rows.Head));
    TFieldDialog dialog(Title);
    dialog.SetSize(340, 120);
    dialog.AddField(FieldStatic, 10, 10, 180, 10, "Stock Locations");
    TDialogField* list = dialog.AddField(FieldList, 15, 20, 320, 60, "", "CurProd");
    if (list)
        AssignString(&list->Extra, joined);
    dialog.AddField(FieldCancelButton, 40, 100, 60, 14, "&Cancel", "Cancel");
    FreeString(&joined);
    // Shown again after any ending but Cancel or the close box; a dialog that cannot be shown at all ends
    // the wizard instead of being tried for ever.
    for (;;) {
        int result = dialog.Run(parent);
        if (result <= 0 || result == dialog.GetId("Cancel"))
            break;
    }
}

} // namespace

} // namespace report

void StockLocationWizard(HWND parent) {
    report::Run(parent);
}
