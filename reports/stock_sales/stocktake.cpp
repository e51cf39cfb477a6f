// The finished product stock take wizard: every finished product and package size is shown with the
// quantity the books hold in the chosen warehouse, and the user gives the quantity counted.  A count
// adjusts the product's transfer row into that warehouse; a product never put to stock gets an 'S_TAKE'
// run with its transfer, and is listed on the variance page with a totals row for everything counted.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "colours.h"
#include "dates.h"
#include "fielddialog.h"
#include "heapstr.h"
#include "numbers.h"
#include "productionposting.h"
#include "reportctx.h"
#include "reportunit.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"
#include "stockrun.h"
#include "stocktakecount.h"
#include "textbuffer.h"

namespace report {

namespace {

const char* const Title = "Finished Product Stock Take Wizard";
const char* const VersionStatus = "Version No : 3.01 07/12/2006";
const char* const TransferSequence = "Master_Product_Transfer";
const char* const Headings[] = {"Product Name", "Product Size",          "Package Size",
                                "Qty On Hand",  "Stock take Adjustment", "New Qty On Hand"};
constexpr int TotalsFlags = 0x202BC;

COLORREF Blue() {
    return ParseColour("#0000CD");
}

// One product and package size: the five values that select its stock rows.
struct TStockItem {
    std::string RecipeText, FamilyName, FamilyType, ProductSize, Units, PackageText;
    double RecipeNo = 0, PackageSize = 0;
};

// The item as a box names it: "LAYER MASH 6MM, package size 25".
std::string ItemName(const TStockItem& item) {
    return item.FamilyName + " " + item.FamilyType + " " + item.ProductSize + ", package size " +
           item.PackageText;
}

class TStockTake {
public:
    explicit TStockTake(HWND parent) : parent_(parent), context_(Title, Title) {}
    void Run();

private:
    bool AskParameters();
    void WriteHead();
    void AppendItemMatch(TTextBuffer& sql, const TStockItem& item);
    // " (select ...)": the run numbers of the item's runs that the stock screen shows in the counted
    // warehouse (put there), or only those it is held in (its latest transfer went there).
    void AppendRunsInWarehouse(TTextBuffer& sql, const TStockItem& item, bool heldOnly);
    // " <item> and r.Prod_Date is not null and not exists (...)": the rows r of Master_Product_Runs of
    // the item's runs that have no transfer at all (dated rows, as the stock screen lists them).
    void AppendRunsNotPut(TTextBuffer& sql, const TStockItem& item);
    // " and (Warehouse_Name=<the counted one>)", which for the default warehouse also takes the
    // transfers into none.
    std::string Here(const char* column = "Warehouse_Name") const {
        return InWarehouse(column, warehouse_, isDefault_);
    }
    // The quantity held, and in `unread` the figures of it that could not be read (logged), "" when
    // every one was.
    double CurrentQuantity(const TStockItem& item, std::string& unread);
    // The first column of a lookup's first row as a number (NULL and no row: 0); false (logged) when the
    // query failed.
    bool Lookup(const char* sql, double& value);
    // Shows the product dialog until it is answered: false for Cancel, else `counted` gets the quantity
    // and `given` whether one was given.
    // With `unread` set the current quantity is not known, and the dialog says which figure was not read.
    bool AskCount(const TStockItem& item, double current, const std::string& unread, double& counted,
                  bool& given);
    void Count(const TStockItem& item);
    bool AddStockTakeRun(const TStockItem& item, double counted);
    void WriteItemRow(const TStockItem& item, double current, double newQty, double counted);
    void AddToTotals(double current, double counted) {
        totalCurrent_ += current;
        totalCounted_ += counted;
    }
    void WriteTotals();

    HWND parent_;
    TReportContext context_;
    std::unique_ptr<TStatementPair> lookup_;
    std::string date_, person_, warehouse_, startTime_;
    bool isDefault_ = false;
    double totalCurrent_ = 0, totalCounted_ = 0;
    int rows_ = 0;
    bool stop_ = false;
};

bool TStockTake::AskParameters() {
    TFieldDialog dialog(Title, VersionStatus);
    dialog.SetSize(260, 140);
    dialog.AddField(FieldStatic, 20, 10, 150, 10, "Select a Stock Take Date:", "", "", Blue());
    dialog.AddField(FieldDate, 20, 20, 160, 12, "", "StockTakeDate");
    dialog.AddField(FieldStatic, 20, 40, 150, 10, "Select Person Responsible:", "", "", Blue());
    dialog.AddField(FieldCombo, 20, 50, 120, 150, "", "Person", "select Name from Person order by Name");
    dialog.AddField(FieldStatic, 20, 70, 150, 10, "Select Warehouse:", "", "", Blue());
    dialog.AddField(FieldCombo, 20, 80, 120, 150, "", "Warehouse",
                    "select Name from Warehouse order by Name");
    dialog.AddField(FieldDefaultButton, 20, 100, 70, 14, "&Process", "Process");
    dialog.AddField(FieldCancelButton, 100, 100, 70, 14, "&Cancel", "Cancel");
    for (;;) {
        int result = dialog.Run(parent_);
        if (result <= 0 || result == dialog.GetId("Cancel"))
            return false;
        date_ = dialog.GetText("StockTakeDate");
        person_ = dialog.GetText("Person");
        warehouse_ = dialog.GetText("Warehouse");
        const char* missing = date_.empty()        ? "Please select a Stock Take Date"
                              : person_.empty()    ? "Please select a Person Responsible"
                              : warehouse_.empty() ? "Please select a Warehouse"
                                                   : nullptr;
        if (!missing)
            return true;
        AppMessageBox(parent_, missing, "Warning Message", AppBoxIconError);
    }
}

void TStockTake::WriteHead() {
    context_.Output(parent_, "Processing data please stand by...");
    context_.WriteHtmlHead(0, "Finished Product Stock Take Wizard", "Variance Report", "", VersionStatus);
    BufFPutS("<table border=0 width='100%'>\n<tr class='heading'>\n", context_.HtmlFile);
    WriteHeadingCells(context_, Headings);
    BufFPutS("</tr>\n", context_.HtmlFile);
    BufFPutS("\n", context_.CsvFile);
}

void TStockTake::AppendItemMatch(TTextBuffer& sql, const TStockItem& item) {
    sql += " Recipe_No=";
    sql += SqlNumber(item.RecipeNo);
    sql += " and Family_Name=";
    AppendSqlLiteral(sql, item.FamilyName.c_str());
    sql += " and Family_Type=";
    AppendSqlLiteral(sql, item.FamilyType.c_str());
    sql += " and Product_Size=";
    AppendSqlLiteral(sql, item.ProductSize.c_str());
    sql += " and Package_Size=";
    sql += SqlNumber(item.PackageSize);
}

bool TStockTake::Lookup(const char* sql, double& value) {
    TSQLStatement& statement = *lookup_->Statement;
    value = 0;
    int rc = statement.ExecDirect(sql);
    bool ok = statement.Succeeded() || rc == 100;
    if (ok && rc != 100) {
        rc = statement.Fetch();
        std::string text;
        if (IsFetchedRow(rc))
            ok = ReadColumn(statement, 0, text) && (text.empty() || TypedNumber(text.c_str(), value));
        else
            ok = rc == 100;
    }
    if (!ok)
        LogSqlError(parent_, &statement, sql);
    statement.CloseCursor();
    return ok;
}

bool TStockTake::AskCount(const TStockItem& item, double current, const std::string& unread, double& counted,
                          bool& given) {
    const COLORREF black = ParseColour("#000000");
    const std::string currentText = unread.empty() ? FormatNumber(current, "2") : "Not read: " + unread;
    TFieldDialog dialog("Finished Product for Stock Take");
    dialog.SetSize(290, 200);
    struct {
        int x, y, cx;
        const char* text;
        COLORREF colour;
    } const statics[] = {
        {20, 10, 80, "Recipe No", Blue()},
        {20, 20, 80, item.RecipeText.c_str(), black},
        {120, 10, 150, "Family Name", Blue()},
        {120, 20, 150, item.FamilyName.c_str(), black},
        {20, 40, 80, "Family Type", Blue()},
        {20, 50, 80, item.FamilyType.c_str(), black},
        {120, 40, 150, "Product Size", Blue()},
        {120, 50, 150, item.ProductSize.c_str(), black},
        {20, 70, 80, "Package Size", Blue()},
        {20, 80, 80, item.PackageText.c_str(), black},
        {120, 70, 150, "Current Qty", Blue()},
        {120, 80, 150, currentText.c_str(), black},
        {20, 100, 150, "Units Measured in Stock", Blue()},
        {20, 110, 150, item.Units.c_str(), Blue()},
        {20, 130, 160, "Enter Stock Take Qty (Blank will skip this record)", Blue()},
    };
    for (const auto& field : statics)
        dialog.AddField(FieldStatic, field.x, field.y, field.cx, 10, field.text, "", "", field.colour);
    dialog.AddField(FieldEdit, 20, 140, 60, 12, "", "StockTakeQty");
    dialog.AddField(FieldCheck, 20, 160, 160, 12, "Tick Here for ZERO Qty", "ZeroQty");
    dialog.AddField(FieldDefaultButton, 20, 180, 70, 14, "&Update / Skip", "Process");
    dialog.AddField(FieldCancelButton, 100, 180, 70, 14, "&Cancel", "Cancel");
    for (;;) {
        int result = dialog.Run(parent_);
        if (result <= 0 || result == dialog.GetId("Cancel"))
            return false;
        const char* typed = dialog.GetText("StockTakeQty");
        given = *typed || dialog.GetCheck("ZeroQty");
        if (ReadStockTakeCount(parent_, typed, counted))
            return true;
    }
}

// A product never put to stock gets its 'S_TAKE' run and the transfer of the count together: a run
// without its transfer would leave the product uncountable, as every later stock take finds the run.
bool TStockTake::AddStockTakeRun(const TStockItem& item, double counted) {
    TReportUnit unit(parent_);
    TTextBuffer sql(TEMP_STRING_SIZE);
    sql = "insert into Master_Product_Runs "
          "(Prod_Run_No,Prod_Date,Recipe_No,Family_Name,Product_Size,Family_Type,"
          "Package_Size,Time_Produced,Qty_Produced,Next_Seq_No,Archive,Qty_FROC,Qty_Units) values ('S_TAKE',";
    AppendSqlLiteral(sql, date_.c_str());
    sql += ",";
    sql += SqlNumber(item.RecipeNo);
    for (const std::string* text : {&item.FamilyName, &item.ProductSize, &item.FamilyType}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ",";
    sql += SqlNumber(item.PackageSize);
    sql += ",";
    AppendSqlLiteral(sql, startTime_.c_str());
    sql += ",";
    sql += SqlNumber(counted, 2);
    sql += ",1,'No',0,";
    AppendSqlLiteral(sql, item.Units.c_str());
    sql += ")";
    unit.Exec(sql.GetText());
    int number = unit.NextNumber(TransferSequence);
    sql = "insert into Master_Product_Transfer (Prod_Run_No,Recipe_No,Family_Name,Product_Size,Family_Type,"
          "Package_Size,Transfer_Date,Next_Seq_Num,Qty_Transfered,Warehouse_Name,Archive) values ('S_TAKE',";
    sql += SqlNumber(item.RecipeNo);
    for (const std::string* text : {&item.FamilyName, &item.ProductSize, &item.FamilyType}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ",";
    sql += SqlNumber(item.PackageSize);
    sql += ",";
    AppendSqlLiteral(sql, date_.c_str());
    sql += ",";
    sql += SqlNumber(number);
    sql += ",";
    sql += SqlNumber(counted, 2);
    sql += ",";
    AppendSqlLiteral(sql, warehouse_.c_str());
    sql += ",'No')";
    unit.Exec(sql.GetText());
    return unit.Commit();
}

void TStockTake::WriteItemRow(const TStockItem& item, double current, double newQty, double counted) {
    BufFPutS("<tr>\n", context_.HtmlFile);
    context_.WriteFirstCell(item.FamilyName.c_str(), "left", 0);
    context_.WriteNextCell(item.ProductSize.c_str(), "left", 0);
    context_.WriteNextCell(item.PackageText.c_str(), "left", 0);
    context_.WriteNextCell(FormatNumber(current, "2"), "right", 0);
    context_.WriteNextCell(FormatNumber(newQty, "2"), "right", 0);
    context_.WriteNextCell(FormatNumber(counted, "2"), "right", 0);
    BufFPutS("</TR>\n", context_.HtmlFile);
    BufFPutS("\n", context_.CsvFile);
    ++rows_;
}

void TStockTake::AppendRunsNotPut(TTextBuffer& sql, const TStockItem& item) {
    AppendItemMatch(sql, item);
    sql += " and r.Prod_Date is not null and not exists (select 1 from Master_Product_Transfer t where "
           "t.Prod_Run_No=r.Prod_Run_No and";
    AppendItemMatch(sql, item);
    sql += ")";
}

// The item's runs in the counted warehouse, as the stock screen lists them there: a run is put there
// when a transfer of it went there, and held there when its latest transfer did; in the default
// warehouse a run not put to stock yet is both.  An allocation taken from the warehouse lowers the stock
// of a run put there; what of a run carries no warehouse of its own (its returns, adjustments, re-use
// and allocations entered without one) belongs where the run is held, so a run put into two warehouses
// has it counted once.
void TStockTake::AppendRunsInWarehouse(TTextBuffer& sql, const TStockItem& item, bool heldOnly) {
    sql += " (select t.Prod_Run_No from Master_Product_Transfer t where";
    AppendItemMatch(sql, item);
    sql += Here("t.Warehouse_Name").c_str();
    sql += OfListedRun("t").c_str();
    if (heldOnly) {
        sql +=
            " and not exists (select 1 from Master_Product_Transfer u where u.Prod_Run_No=t.Prod_Run_No and";
        AppendItemMatch(sql, item);
        AppendLaterTransfer(sql, "u", "t");
        sql += ")";
    }
    if (isDefault_) {
        sql += " union select r.Prod_Run_No from Master_Product_Runs r where";
        AppendRunsNotPut(sql, item);
    }
    sql += ")";
}

// The quantity the books hold in the counted warehouse, as the stock screen shows it there: what was
// transferred into it of the product's runs (into the default one also what was put into none, and the
// production of runs not put to stock yet), less what was allocated out of it from those runs, and, for
// the runs it holds, less what was allocated without a warehouse, less returns, plus adjustments, less
// re-use.  A count of exactly what the stock screen shows then books no difference, and a product's stock
// in another warehouse (or its allocations from there) leaves this count alone.
double TStockTake::CurrentQuantity(const TStockItem& item, std::string& unread) {
    TTextBuffer sql(TEMP_STRING_SIZE);
    double transferred = 0, waiting = 0, allocated = 0, returned = 0, adjusted = 0, reused = 0;
    // A sum that cannot be read (a lock or a time-out) is shown and logged, and named: the item is still
    // asked for, but a quantity held that lacks a figure is no quantity to book a difference from.
    unread.clear();
    auto read = [&](const char* figure, double& value) {
        if (!Lookup(sql.GetText(), value))
            unread += (unread.empty() ? "" : ", ") + std::string(figure);
    };
    sql = "select sum(t.Qty_Transfered) from Master_Product_Transfer t where";
    AppendItemMatch(sql, item);
    sql += Here().c_str();
    sql += OfListedRun("t").c_str();
    read("the quantity transferred", transferred);
    if (isDefault_) {
        sql = "select sum(r.Qty_Produced) from Master_Product_Runs r where";
        AppendRunsNotPut(sql, item);
        read("the production not put to stock", waiting);
    }
    // An allocation lowers the stock of the run it names, of the run's product (its RN_ columns), as on
    // the stock screen: one taken from this warehouse counts when its run was put here, one entered
    // without a warehouse where its run is held.  One of no run here (none of that number, or its RN_
    // columns empty) lowers no stock the screen shows here, so a count must not write it off.
    sql = "select sum(Qty_to_Allocate) from Master_Order_Qty_Allocated where 1=1";
    sql += AllocatedFromProduct(item.RecipeNo, item.FamilyName, item.FamilyType, item.ProductSize,
                                item.PackageSize)
               .c_str();
    sql += " and ((Warehouse_Name=";
    AppendSqlLiteral(sql, warehouse_.c_str());
    sql += " and Prod_Run_No in";
    AppendRunsInWarehouse(sql, item, false);
    sql += ") or ((Warehouse_Name is null or Warehouse_Name='') and Prod_Run_No in";
    AppendRunsInWarehouse(sql, item, true);
    sql += "))";
    read("the quantity allocated", allocated);
    // Returns, adjustments and re-use of the runs held here (re-use booked against the run that used it,
    // and matched to it as the stock screen matches it).
    auto ofRunsHeldHere = [&](const char* figure, double& value) {
        sql += " and Prod_Run_No in";
        AppendRunsInWarehouse(sql, item, true);
        read(figure, value);
    };
    sql = "select sum(Qty_Transfered) from Master_Product_Return where";
    AppendItemMatch(sql, item);
    ofRunsHeldHere("the quantity returned", returned);
    sql = "select sum(Adjust_Qty) from Finished_Product_Run_Adjust where";
    AppendItemMatch(sql, item);
    ofRunsHeldHere("the adjustments", adjusted);
    sql = "select sum(Qty_Used) from Reuse_Production_Run where 1=1";
    AppendReuseOfProduct(sql, item.FamilyName, item.FamilyType, item.ProductSize, item.PackageSize);
    ofRunsHeldHere("the quantity re-used", reused);
    return transferred + waiting - allocated - returned + adjusted - reused;
}

void TStockTake::Count(const TStockItem& item) {
    TTextBuffer sql(TEMP_STRING_SIZE);
    std::string unread;
    double current = CurrentQuantity(item, unread);

    double counted = 0;
    bool given = false;
    if (!AskCount(item, current, unread, counted, given)) {
        stop_ = true;
        return;
    }
    if (!given)
        return;
    // Booked on a quantity held that lacks a figure, the difference would book that figure a second
    // time (an allocation not read would be written off the transfer it was already taken from).
    if (!unread.empty()) {
        std::string text = "The count of " + ItemName(item) + ", was not booked: " + unread +
                           " could not be read, so what " + warehouse_ +
                           " holds of it is not known. Count it again when the database answers.";
        AppMessageBox(parent_, text.c_str(), Title, AppBoxIconWarning);
        return;
    }
    double difference = counted - current;

    // The difference is booked on the latest transfer into the counted warehouse (by date, then number,
    // undated last): the count was of that warehouse, and its newest run is the one still on the floor,
    // where an older run may long be sold out and would be left with less than nothing.  A transfer of
    // no run is left alone: the stock screen would never show what was booked on it.
    TSQLStatement& statement = *lookup_->Statement;
    sql = "select Qty_Transfered,Next_Seq_Num,Prod_Run_No from Master_Product_Transfer t where";
    AppendItemMatch(sql, item);
    sql += Here().c_str();
    sql += OfListedRun("t").c_str();
    sql += " order by ";
    sql += LatestTransferFirst;
    int rc = statement.ExecDirect(sql.GetText());
    bool found = false;
    double oldQty = 0;
    std::string sequence, runNo;
    if (!statement.Succeeded() && rc != 100) {
        LogSqlError(parent_, &statement, sql.GetText());
        statement.CloseCursor();
        return;
    }
    if (rc != 100) {
        rc = statement.Fetch();
        found = IsFetchedRow(rc);
        // A transfer whose quantity or key could not be read is not changed: the difference added to a
        // quantity read as nothing would set the transfer to the difference alone.
        std::string quantity;
        if ((found && !(ReadColumn(statement, 0, quantity) && ReadColumn(statement, 1, sequence) &&
                        ReadColumn(statement, 2, runNo) &&
                        (quantity.empty() || TypedNumber(quantity.c_str(), oldQty)))) ||
            (!found && rc != 100)) {
            LogSqlError(parent_, &statement, sql.GetText());
            statement.CloseCursor();
            return;
        }
    }
    statement.CloseCursor();

    if (found) {
        double newQty = oldQty + difference;
        std::string comment = std::string("STOCKTAKE DATE : ") + IsoToDisplayDate(date_.c_str()) +
                              " Adjusted Qty Transferred from : " + FormatNumber(oldQty, "2");
        comment += std::string(" to Stock Take Qty : ") + (counted == 0 ? "0" : FormatNumber(counted, "2"));
        comment += std::string(" a difference of : ") + FormatNumber(difference, "2");
        double sequenceNo = 0;
        TypedNumber(sequence.c_str(), sequenceNo);
        sql = "update Master_Product_Transfer set Qty_Transfered=";
        sql += SqlNumber(newQty, 2);
        sql += ",Comment=";
        AppendSqlLiteral(sql, comment.c_str());
        sql += ",Person_Name=";
        AppendSqlLiteral(sql, person_.c_str());
        sql += " where";
        AppendItemMatch(sql, item);
        sql += Here().c_str();
        // Transfers of different runs may share a number: the run names the one row read.
        sql += " and Next_Seq_Num=";
        sql += SqlNumber(sequenceNo);
        sql += " and Prod_Run_No=";
        AppendSqlLiteral(sql, runNo.c_str());
        rc = statement.ExecDirect(sql.GetText());
        bool booked = statement.Succeeded() || rc == 100;
        if (!booked)
            LogSqlError(parent_, &statement, sql.GetText());
        statement.CloseCursor();
        // The totals add what was booked.
        if (booked)
            AddToTotals(current, counted);
        return;
    }
    double runs = 0;
    sql = "select count(*) from Master_Product_Runs where";
    AppendItemMatch(sql, item);
    if (!Lookup(sql.GetText(), runs))
        return;
    // A product made but never put into this warehouse has no stock here for the count to correct, and a
    // run of its own would stand beside the product's real runs: the clerk is told that the count was
    // not booked, rather than finding it missing later.
    if (runs != 0) {
        std::string text = "The count of " + ItemName(item) +
                           ", was not booked: none of its runs was put into " + warehouse_ +
                           ", and a stock take corrects only the stock put there. Put its stock into " +
                           warehouse_ + " (a transfer of its run), then count it again.";
        AppMessageBox(parent_, text.c_str(), Title, AppBoxIconWarning);
        return;
    }
    if (AddStockTakeRun(item, counted)) {
        WriteItemRow(item, current, counted, counted);
        AddToTotals(current, counted);
    }
}

void TStockTake::WriteTotals() {
    BufFPutS("<tr>\n", context_.HtmlFile);
    context_.WriteFirstCell("Grand Totals", "left", TotalsFlags);
    context_.WriteNextCell("", "right", TotalsFlags);
    context_.WriteNextCell("", "right", TotalsFlags);
    context_.WriteNextCell(FormatNumber(totalCurrent_, "2"), "right", TotalsFlags);
    std::string adjustment;
    if (totalCounted_ > totalCurrent_)
        adjustment = FormatNumber(totalCounted_ - totalCurrent_, "2");
    else if (totalCurrent_ > totalCounted_)
        adjustment = FormatNumber(totalCurrent_ - totalCounted_, "2");
    context_.WriteNextCell(adjustment.c_str(), "right", TotalsFlags);
    context_.WriteNextCell(FormatNumber(totalCounted_, "2"), "right", TotalsFlags);
    BufFPutS("</tr>\n", context_.HtmlFile);
}

// Products and package sizes whose number cannot be read cannot be counted: each is named in `left`.
std::vector<TStockItem> ReadProducts(HWND parent, TSQLStatement& statement, std::string& left) {
    std::vector<TStockItem> products;
    const char* sql =
        "select Recipe_No,Family_Name,Family_Type,Product_Size,Units from Master_Product WHERE "
        "Family_Name IS NOT NULL AND (Archive='No' or Archive IS NULL) order by Family_Name,Product_Size";
    int rc = statement.ExecDirect(sql);
    if (!statement.Succeeded() && rc != 100)
        LogSqlError(parent, &statement, sql);
    while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
        TStockItem item;
        item.RecipeText = ColumnString(statement, 0);
        item.FamilyName = ColumnString(statement, 1);
        item.FamilyType = ColumnString(statement, 2);
        item.ProductSize = ColumnString(statement, 3);
        item.Units = ColumnString(statement, 4);
        if (TypedNumber(item.RecipeText.c_str(), item.RecipeNo))
            products.push_back(item);
        else
            left += "\nRecipe No \"" + item.RecipeText + "\" (" + item.FamilyName + " " + item.FamilyType +
                    " " + item.ProductSize + ")";
    }
    statement.CloseCursor();
    return products;
}

std::vector<TStockItem> ReadPackageSizes(HWND parent, TSQLStatement& statement, std::string& left) {
    std::vector<TStockItem> sizes;
    const char* sql = "select Package_Size from Package_Size order by Package_Size";
    int rc = statement.ExecDirect(sql);
    if (!statement.Succeeded() && rc != 100)
        LogSqlError(parent, &statement, sql);
    while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
        TStockItem size;
        size.PackageText = ColumnString(statement, 0);
        if (TypedNumber(size.PackageText.c_str(), size.PackageSize))
            sizes.push_back(size);
        else
            left += "\nPackage Size \"" + size.PackageText + "\"";
    }
    statement.CloseCursor();
    return sizes;
}

void TStockTake::Run() {
    char* path = nullptr;
    TakeTempString(&path);
    ForgetReportOptions();
    if (!OpenReportFiles(context_, parent_, "wzStockTake", 'A', path)) {
        ReleaseTempString(&path);
        return;
    }
    LoadReportingCompany(context_, parent_);
    TSystemTime started = LocalTimeNow();
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", started.wHour, started.wMinute, started.wSecond);
    startTime_ = time;
    if (AskParameters()) {
        WriteHead();
        // Production still waiting is put to stock first, as the stock screen puts it before it reads:
        // the take then counts what the screen shows, and a count of a run only just made corrects the
        // run's own transfer, where an 'S_TAKE' run would have the next posting add the production to
        // the count.  A warning of the posting does not stop the take.
        TransferProductionToStock(parent_, context_);
        lookup_ = std::make_unique<TStatementPair>();
        isDefault_ = IsDefaultWarehouse(ReadWarehouseDefault(*lookup_->Statement, warehouse_));
        // Products and package sizes are read whole first: the counts write to the tables while the user
        // works, which a cursor kept open on the same database would hold up.
        std::string left;
        std::vector<TStockItem> products = ReadProducts(parent_, *lookup_->Statement, left);
        std::vector<TStockItem> sizes = ReadPackageSizes(parent_, *lookup_->Statement, left);
        // Said before the walk, so that the clerk knows which stock no dialog will ask for.
        if (!left.empty())
            AppMessageBox(
                parent_,
                ("These cannot be counted: their recipe number or package size is not a number." + left)
                    .c_str(),
                Title, AppBoxIconWarning);
        for (size_t p = 0; p < products.size() && !stop_; ++p) {
            for (size_t s = 0; s < sizes.size() && !stop_; ++s) {
                TStockItem item = products[p];
                item.PackageText = sizes[s].PackageText;
                item.PackageSize = sizes[s].PackageSize;
                Count(item);
            }
        }
        lookup_.reset();
    }
    WriteTotals();
    BufFPutS("</table>\n</body>\n</html>\n", context_.HtmlFile);
    CloseReportFiles(context_);
    if (rows_ > 0)
        AppShellOpen(parent_, path);
    ReleaseTempString(&path);
}

} // namespace

} // namespace report

void FinishedProductStockTakeWizard(HWND parent) {
    report::TStockTake wizard(parent);
    wizard.Run();
}
