// The stock take by container: each receipt container of a material that still holds stock is counted on
// its own, eleven to a dialog.  A container's stock-take row holds its counted contents, and its stock
// is read back as the last count less what production has drawn from it since, so each container gets a
// price row of the stock-take date that carries the material's latest price.
#include <algorithm>
#include <cstdio>

#include "asciitext.h"
#include "fielddialog.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "stocktake.h"
#include "stocktakecount.h"

namespace report {

namespace {

const char* const Title = "Raw Material Stock Take Wizard";
const COLORREF Label = RGB(0, 0, 0xCD); // #0000CD
const COLORREF Value = RGB(0, 0, 0);

// Rows below the eleventh would fall under the buttons: a material with more containers gets a dialog
// for each eleven.
constexpr size_t RowsPerDialog = 11;

// Receipts from real suppliers, not the ledger's stock takes or production's draws.
// A delivery stored without a supplier is a real receipt too: compared with the names alone, NULL would
// leave its container out of every count.
const char* const RealReceipts = " from Raw_Material_Received where (Supplier IS NULL OR (Supplier <> 'STOCKTAKE' "
                                 "AND Supplier <> 'INITIAL STOCKTAKE' AND Supplier <> 'PRODUCT ESTIMATOR'))";

// A container's counts: the first pass on a plant writes its counts as "INITIAL STOCKTAKE", every later
// one as "STOCKTAKE"; both hold what the container held.  Read as the later ones alone, the first count
// of every container would be lost, and the next take would show it at its receipt again.
const std::string CountRows = " " + StockTakeCondition("Supplier");

void Equals(TTextBuffer& sql, const char* joiner, const char* column, const std::string& value) {
    sql += joiner;
    sql += column;
    sql += "=";
    AppendSqlLiteral(sql, value.c_str());
}

std::string Numbered(const char* name, size_t n) {
    return name + std::to_string(n);
}

} // namespace

std::vector<TStockTakeWizard::TContainer> TStockTakeWizard::ListContainers(const std::string& material) {
    std::vector<TContainer> containers;
    // The containers received at the chosen location: the count is of that place, and a container
    // elsewhere counted here would be emptied for good where it still stands.
    TTextBuffer counted("select count(*)");
    counted += RealReceipts;
    Equals(counted, " and ", "Raw_Material_Name", material);
    Equals(counted, " and ", "Location_Name", location_);
    TSQLStatement& receipts = *rows_.Statement;
    if (Figure(counted.GetText()) > 0) {
        TTextBuffer sql("select Reference_Number,Container_No,Internal_Batch_Code,Supplier,Qty_Received");
        sql += RealReceipts;
        Equals(sql, " and ", "Raw_Material_Name", material);
        Equals(sql, " and ", "Location_Name", location_);
        // One order on every database, so that the rows keep their numbers from one count to the next.
        sql += " order by Received_Date,Container_No,Internal_Batch_Code";
        Exec(receipts, sql.GetText());
        while (receipts.Succeeded() && IsFetchedRow(receipts.Fetch())) {
            TContainer c;
            c.Reference = ColumnString(receipts, 0);
            c.Container = ColumnString(receipts, 1);
            c.InternalBatch = ColumnString(receipts, 2);
            c.Supplier = ColumnString(receipts, 3);
            c.Received = receipts.GetDouble(4);

            // A count writes the receipt's batch code in capitals, and the estimator draws under the code
            // of the count it found: both are the receipt's code in any letter case.
            TTextBuffer last(
                "select TOP 1 Qty_Received,Received_Date,Received_Time from Raw_Material_Received "
                "where");
            last += CountRows.c_str();
            Equals(last, " and ", "Raw_Material_Name", material);
            Equals(last, " and ", "Container_No", c.Container);
            AppendMatchAnyCase(last, "Internal_Batch_Code", c.InternalBatch.c_str());
            last += " order by Received_Date DESC,Received_Time DESC";
            double lastCount = 0;
            std::string lastDate;
            std::string lastTime;
            TSQLStatement& s = *figure_.Statement;
            if (Exec(s, last.GetText()) && IsFetchedRow(s.Fetch())) {
                lastCount = s.GetDouble(0);
                lastDate = ColumnString(s, 1).substr(0, 10);
                lastTime = ColumnString(s, 2);
            }
            s.CloseCursor();
            // A container counted to nothing is empty for good.
            if (lastDate.empty() ? lastCount != 0 : lastCount <= 0)
                continue;

            TTextBuffer drawn("SELECT sum(Qty_Received) FROM Raw_Material_Received");
            Equals(drawn, " WHERE ", "Raw_Material_Name", material);
            AppendMatchAnyCase(drawn, "Internal_Batch_Code", c.InternalBatch.c_str());
            Equals(drawn, " AND ", "Container_No", c.Container);
            // The draws booked at this store, the ones its stock figure holds: making books its draws at
            // the default location, and a draw booked at another store is in that store's figure.  Taken
            // off here as well, the container would show less than this store holds of it, and the count
            // would book as a loss here what production took there.
            Equals(drawn, " AND ", "Location_Name", location_);
            // What making drew after the count, later that day too (a draw made before the count that day
            // is in the count), as the production estimator counts it.
            if (!lastDate.empty())
                AppendAfterMoment(drawn, "Received_Date", "Received_Time", lastDate.c_str(), lastTime.c_str());
            drawn += " AND SUPPLIER LIKE 'PRODUCT ESTIMATOR%'";
            // Production's draws are negative receipts: what was used is their size.
            double used = -Figure(drawn.GetText());
            c.OnHand = (lastCount != 0 ? lastCount : c.Received) - used;
            if (c.OnHand > 0)
                containers.push_back(c);
        }
        receipts.CloseCursor();
        return containers;
    }
    // No receipt: the oldest stock-take row of the material at the location stands for its one container,
    // or an empty row.
    TTextBuffer sql(
        "select TOP 1 Reference_Number,Container_No,Internal_Batch_Code,Supplier,Qty_Received from "
        "Raw_Material_Received where");
    sql += CountRows.c_str();
    Equals(sql, " and ", "Raw_Material_Name", material);
    Equals(sql, " and ", "Location_Name", location_);
    sql += " order by Received_Date,Received_Time DESC";
    TContainer c;
    if (Exec(receipts, sql.GetText()) && IsFetchedRow(receipts.Fetch())) {
        c.Reference = ColumnString(receipts, 0);
        c.Container = ColumnString(receipts, 1);
        c.InternalBatch = ColumnString(receipts, 2);
        c.Supplier = ColumnString(receipts, 3);
        c.Received = c.OnHand = receipts.GetDouble(4);
    }
    receipts.CloseCursor();
    containers.push_back(c);
    return containers;
}

bool TStockTakeWizard::AskContainerPage(const std::string& material, const std::string& units,
                                        const std::string& number, const std::vector<TContainer>& containers,
                                        size_t first, size_t count, std::vector<TAnswer>& answers,
                                        int& pressed) {
    TFieldDialog d("Raw Material for Stock Take");
    d.SetSize(630, 300);
    d.AddField(FieldStatic, 20, 10, 120, 10, "Raw Material Name", "", "", Label);
    d.AddField(FieldStatic, 20, 20, 220, 10, material.c_str(), "", "", Value);
    d.AddField(FieldStatic, 160, 10, 150, 10, "Raw Material No", "", "", Label);
    d.AddField(FieldStatic, 160, 20, 220, 10, number.c_str(), "", "", Value);
    const struct {
        int X, Cx;
        const char* Text;
    } heads[] = {{20, 40, "Order No"},      {90, 60, "Supplier"},        {150, 40, "Units"},
                 {210, 60, "Container No"}, {260, 70, "Int Batch Code"}, {330, 60, "Qty Received"},
                 {400, 60, "Current Qty"},  {480, 60, "Stock Take Qty"}, {560, 60, "Tick for ZERO Qty"}};
    for (const auto& h : heads)
        d.AddField(FieldStatic, h.X, 40, h.Cx, 10, h.Text, "", "", Label);
    for (size_t n = 1; n <= count; ++n) {
        const TContainer& c = containers[first + n - 1];
        int y = 50 + 20 * static_cast<int>(n - 1);
        d.AddField(FieldStatic, 20, y, 40, 10, c.Reference.c_str(), Numbered("Reference_Number", n).c_str(),
                   "", Value);
        d.AddField(FieldStatic, 90, y, 60, 10, c.Supplier.c_str(), Numbered("Supplier", n).c_str(), "",
                   Value);
        d.AddField(FieldStatic, 150, y, 40, 10, units.c_str(), "Units", "", Value);
        d.AddField(FieldStatic, 210, y, 60, 10, c.Container.c_str(), Numbered("Container_No", n).c_str(), "",
                   Value);
        d.AddField(FieldStatic, 260, y, 70, 10, c.InternalBatch.c_str(),
                   Numbered("InternalBatchCode", n).c_str(), "", Value);
        d.AddField(FieldStatic, 330, y, 60, 10, Quantity(c.Received), "Qty_Received", "", Value);
        d.AddField(FieldStatic, 400, y, 60, 10, Quantity(c.OnHand), "Qty_OnHand", "", Value);
        d.AddField(FieldEdit, 480, y, 60, 12, "", Numbered("StockTakeQty", n).c_str());
        d.AddField(FieldCheck, 560, y, 40, 12, "", Numbered("ZeroQty", n).c_str());
    }
    d.AddField(FieldDefaultButton, 160, 280, 70, 14, "&Update / Skip", "Process");
    d.AddField(FieldButton, 240, 280, 70, 14, "&Back", "Back");
    d.AddField(FieldCancelButton, 320, 280, 70, 14, "&Cancel", "Cancel");
    // A row whose count is not a number is refused, and the page asked again as it was typed.
    std::vector<TAnswer> page;
    for (;;) {
        pressed = d.Run(parent_);
        if (pressed <= 0 || pressed == d.GetId("Cancel")) {
            pressed = 0;
            return false;
        }
        if (pressed == d.GetId("Back")) {
            pressed = 1;
            return false;
        }
        pressed = 2;
        page.clear();
        for (size_t n = 1; n <= count; ++n) {
            const char* typed = d.GetText(Numbered("StockTakeQty", n).c_str());
            // An empty box without the tick skips the row; a figure wins over the tick.
            TAnswer answer{*typed || d.GetCheck(Numbered("ZeroQty", n).c_str()) != 0, 0};
            if (!ReadStockTakeCount(parent_, typed, answer.Quantity))
                break;
            page.push_back(answer);
        }
        if (page.size() == count)
            break;
    }
    answers.insert(answers.end(), page.begin(), page.end());
    return true;
}

bool TStockTakeWizard::CountContainers(const std::string& material, const std::string& units,
                                       const std::string& number) {
    std::vector<TContainer> containers = ListContainers(material);
    // Every dialog of the material is answered before anything of it is written: Back or Cancel on any
    // of them leaves the material as it was.
    std::vector<TAnswer> answers;
    for (size_t first = 0; first == 0 || first < containers.size(); first += RowsPerDialog) {
        size_t count = std::min(RowsPerDialog, containers.size() - first);
        int pressed = 0;
        if (!AskContainerPage(material, units, number, containers, first, count, answers, pressed)) {
            if (pressed == 0)
                return false;
            returnToFirst_ = true;
            return true;
        }
    }
    if (!containers.empty())
        returnToFirst_ = true;
    for (size_t i = 0; i < containers.size(); ++i) {
        if (!answers[i].Counted)
            continue;
        const TContainer& c = containers[i];
        TCount count;
        count.Material = material;
        count.Units = units;
        count.Container = c.Container;
        std::string batch = c.InternalBatch;
        for (char& ch : batch)
            ch = AsciiUpper(ch);
        count.InternalBatch = batch;
        count.ContainerRow = true;
        count.OnHand = c.OnHand;
        count.Counted = answers[i].Quantity;
        // The row holds the container's counted contents; the page shows what the count changed.
        count.RowQuantity = count.Counted;
        count.Adjustment = count.Counted - c.OnHand;
        BookCount(count, FindDayRow(count));
    }
    return true;
}

// The price row of the stock-take date for the material carries its latest price, so that the newest
// price of the material stays a real one for every later valuation.
void TStockTakeWizard::WritePriceRow(const std::string& material) {
    TTextBuffer there("select count(*) from Supplier_Raw_Material");
    Equals(there, " where ", "raw_material_name", material);
    there += " and Supplier_Name='STOCKTAKE'";
    Equals(there, " and ", "Price_Date", date_);
    if (Figure(there.GetText()) != 0)
        return;
    std::string price = SqlNumber(LatestPrice(material), 2);
    TTextBuffer sql(
        "insert into Supplier_Raw_Material (Supplier_Name,raw_material_name,Price_Date,Purchase_Size,"
        "Purchase_Price,GST,Currency,Units,Ingred_Units,Ingred_Price_Unit,Price_Per_Unit,Archive) "
        "values ('STOCKTAKE',");
    AppendSqlLiteral(sql, material.c_str());
    sql += ",";
    AppendSqlLiteral(sql, date_.c_str());
    sql += ",1.00,";
    sql += price.c_str();
    sql += ",'No','AUD','gm','gm',";
    sql += price.c_str();
    sql += ",";
    sql += price.c_str();
    sql += ",'No')";
    TSQLStatement& s = *work_.Statement;
    s.ExecDirect(sql.GetText());
    if (!s.Succeeded()) {
        std::string text =
            std::string("Could not insert Supplier_Raw_Material record!  The error returned was:\n ") +
            s.GetErrorMessage();
        AppMessageBox(parent_, text.c_str(), Title, AppBoxIconError);
    }
}

} // namespace report
