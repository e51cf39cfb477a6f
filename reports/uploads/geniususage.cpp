// The Genius usage posting: one dosing booked against its production item as raw material used per run
// and per batch, the item's running totals, and for a stock-controlled raw material the stock movement at
// the default location (a negative receipt, and the location's quantity and the material's total that
// follow the ledger).
#include <string>

#include "asciitext.h"
#include "geniusupload.h"
#include "numbers.h"
#include "rawmat_maint/rawpage.h"
#include "reportunit.h"
#include "rptutil.h"
#include "seqnum.h"
#include "sqlstatement.h"
#include "textbuffer.h"

namespace report {

namespace {

void Where(TTextBuffer& sql, const char* column, const std::string& text, bool first = false) {
    sql += first ? " where " : " and ";
    sql += column;
    sql += "=";
    AppendSqlLiteral(sql, text.c_str());
}

void Where(TTextBuffer& sql, const char* column, double number, bool first = false) {
    sql += first ? " where " : " and ";
    sql += column;
    sql += "=";
    sql += SqlNumber(number);
}

// A decimal the database gave; 0 for NULL or a failure.
double ColumnNumber(TSQLStatement& statement, int column) {
    double value = 0;
    return TypedNumber(ColumnString(statement, column).c_str(), value) ? value : 0.0;
}

// The production item's nine columns as values of an insert, each followed by a comma.
void ItemValues(TTextBuffer& sql, const TGeniusLine& line, const TProductSetUp& setUp) {
    AppendSqlLiteral(sql, line.ProdDate.c_str());
    sql += ",";
    AppendSqlLiteral(sql, std::to_string(line.EffectiveRun).c_str());
    sql += ",";
    sql += SqlNumber(line.Recipe);
    for (const std::string* text : {&line.Family, &setUp.FamilyType, &setUp.ProductSize}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ",";
    sql += SqlNumber(setUp.PackageSize);
    for (const std::string* text : {&setUp.CreatedDate, &setUp.CreatedTime}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ",";
}

const char* const ItemColumns = "Prod_Date,prod_run_no,recipe_no,family_name,family_type,product_size,"
                                "package_size,created_date,created_time,";

// The production item's nine columns as a condition, after a first one.
void ItemWhere(TTextBuffer& sql, const TGeniusLine& line, const TProductSetUp& setUp) {
    Where(sql, "Prod_Date", line.ProdDate, true);
    Where(sql, "prod_run_no", std::to_string(line.EffectiveRun));
    Where(sql, "recipe_no", line.Recipe);
    Where(sql, "family_name", line.Family);
    Where(sql, "family_type", setUp.FamilyType);
    Where(sql, "product_size", setUp.ProductSize);
    Where(sql, "package_size", setUp.PackageSize);
    Where(sql, "created_date", setUp.CreatedDate);
    Where(sql, "created_time", setUp.CreatedTime);
}

} // namespace

void TGeniusUpload::PostGeniusUsage(TGeniusLine& line) {
    const int failedBefore = Wizard.Failed;
    bool booked = false;
    {
        // The batch row is the guard a later upload of the same file goes by: written without the usage
        // it guards, or the usage without it, the second upload would book the dosing again.  The stock
        // figures go with the draw they follow, so the Raw form and its list of locations never disagree.
        TReportUnit unit(Wizard.Parent);
        if (unit.Ok()) {
            TStatementPair booking; // joins the unit's transaction
            Booking = booking.Statement.get();
            Unit = &unit;
            BookUsage(line);
            Unit = nullptr;
            Booking = nullptr;
        }
        booked = unit.Ok() && Wizard.Failed == failedBefore && unit.Commit();
    } // rolled back unless committed
    if (!booked) {
        // The unit's own failure (begin, stock figures or commit), shown and logged by it.
        if (Wizard.Failed == failedBefore)
            ++Wizard.Failed;
        ErrorRow(line, line.RawName, "Usage Not Booked");
    }
}

void TGeniusUpload::BookUsage(TGeniusLine& line) {
    TSQLStatement& s = S();
    // A failed statement ends the bookings: the unit goes back whole, and on PostgreSQL every statement
    // after it would only fail again.
    const int before = Wizard.Failed;
    auto stopped = [&] { return Wizard.Failed != before; };
    const std::string run = std::to_string(line.EffectiveRun);

    // The production item of the run gives the set-up the usage is booked under.
    SetUp.CreatedDate.clear();
    TTextBuffer sql("select Family_Type,Product_Size,Package_Size,Created_Date,Created_Time "
                    "from Master_Product_Production");
    Where(sql, "Family_Name", line.Family, true);
    Where(sql, "prod_date", line.ProdDate);
    Where(sql, "prod_run_no", run);
    if (Wizard.Run(s, sql.GetText()) && Wizard.FetchRow(s, sql.GetText())) {
        SetUp.FamilyType = ColumnString(s, 0);
        SetUp.ProductSize = ColumnString(s, 1);
        SetUp.PackageSize = static_cast<long>(ColumnNumber(s, 2));
        SetUp.CreatedDate = ColumnString(s, 3);
        SetUp.CreatedTime = ColumnString(s, 4);
    }
    s.CloseCursor();

    sql = "select sum(Qty_Required) from Master_Product_Ingredient";
    Where(sql, "Family_Name", line.Family, true);
    Where(sql, "Product_Size", SetUp.ProductSize);
    Where(sql, "Family_Type", SetUp.FamilyType);
    Where(sql, "recipe_no", line.Recipe);
    Where(sql, "Version_No", line.Version);
    long recipeQty = 0;
    if (Wizard.Run(s, sql.GetText()) && Wizard.FetchRow(s, sql.GetText()))
        recipeQty = static_cast<long>(ColumnNumber(s, 0));
    s.CloseCursor();

    if (SetUp.CreatedDate.empty()) {
        // Once per change of run, not once per line.
        if (line.Run != PreviousRun)
            ErrorRow(line, "", "No Production Item Record");
        return;
    }

    double receivedQty = 0, receivedCost = 0;
    std::string internalCode, supplierCode;
    sql = "select top 1 Qty_Received,Cost_Received,Internal_Batch_Code,Supplier_Batch_Code from "
          "Raw_Material_Received";
    Where(sql, "Raw_Material_Name", line.RawName, true);
    // A receipt is a delivery: the ledger's own rows (the draws this posting writes under the production's
    // date, stock-take corrections) carry no cost, and taken for the latest receipt they would cost every
    // later batch at 0 and hide a material that was never received.
    sql +=
        " and (Supplier is null or (Supplier not like 'PRODUCT ESTIMATOR%' and Supplier <> 'STOCKTAKE' and "
        "Supplier <> 'INITIAL STOCKTAKE'))";
    sql += " order by Received_Date desc";
    if (Wizard.Run(s, sql.GetText()) && Wizard.FetchRow(s, sql.GetText())) {
        receivedQty = ColumnNumber(s, 0);
        receivedCost = ColumnNumber(s, 1);
        internalCode = ColumnString(s, 2);
        supplierCode = ColumnString(s, 3);
    }
    s.CloseCursor();
    // A receipt of no quantity has no unit cost: 0 rather than a division by zero.
    const double unitCost = receivedCost > 0 && receivedQty > 0 ? receivedCost / receivedQty : 0.0;
    const bool stockControlled = SameNoCase(line.NoStockControl.c_str(), "Yes");
    if (SameNoCase(line.NoStockControl.c_str(), "No"))
        internalCode = supplierCode = "Not Used in Stock Control";
    if (internalCode.size() < 2) {
        ErrorRow(line, line.RawName, "No Raw Material Received Record");
        internalCode = supplierCode = "UNKNOWN";
    }

    if (stopped())
        return;
    // A dosing is booked once: its batch row says so, whichever usage row it went to.
    sql = "select count(*) from Raw_Material_batch";
    Where(sql, "Family_Name", line.Family, true);
    Where(sql, "prod_date", line.ProdDate);
    Where(sql, "prod_run_no", run);
    Where(sql, "recipe_no", line.Recipe);
    Where(sql, "Raw_Material_Name", line.RawName);
    Where(sql, "Batch_No", line.Batch);
    if (!Wizard.Missing(s, sql.GetText()))
        return; // this batch is booked already (or not known: nothing is booked twice on a guess)
    // The usage row is the material's under the batch code it is drawn from: a batch drawn from a later
    // delivery than the batches before it starts a row of its own, where adding to the row of the
    // earlier code would find no row and the batch's usage would be lost.
    sql = "select count(*) from Raw_Material_Expenses";
    ItemWhere(sql, line, SetUp);
    Where(sql, "Raw_Material_Name", line.RawName);
    Where(sql, "Internal_Batch_Code", internalCode);
    const long expenses = Wizard.Count(s, sql.GetText());
    if (expenses < 0)
        return;
    if (expenses == 0) {
        sql = "insert into Raw_Material_Expenses (";
        sql += ItemColumns;
        sql +=
            "Raw_Material_Name,Internal_Batch_Code,Qty_Used,Qty_Planned,Qty_Units,Cost,Supplier_Batch_Code) "
            "values(";
        ItemValues(sql, line, SetUp);
        AppendSqlLiteral(sql, line.RawName.c_str());
        sql += ",";
        AppendSqlLiteral(sql, internalCode.c_str());
        sql += ",";
        sql += SqlNumber(line.Used, 3);
        sql += ",";
        sql += SqlNumber(line.Planned, 2);
        sql += ",";
        AppendSqlLiteral(sql, line.Units.c_str());
        sql += ",";
        sql += SqlNumber(unitCost, 2);
        sql += ",";
        AppendSqlLiteral(sql, supplierCode.c_str());
        sql += ")";
        Wizard.Insert(s, sql.GetText());
    } else {
        sql = "update Raw_Material_Expenses set Qty_Used=Qty_Used+";
        sql += SqlNumber(line.Used, 3);
        sql += ",Qty_Planned=Qty_Planned+";
        sql += SqlNumber(line.Planned, 2);
        sql += ",Cost=Cost+";
        sql += SqlNumber(unitCost, 2);
        ItemWhere(sql, line, SetUp);
        Where(sql, "Raw_Material_Name", line.RawName);
        Where(sql, "Internal_Batch_Code", internalCode);
        Wizard.Insert(s, sql.GetText());
    }
    if (stopped())
        return;

    sql = "insert into Raw_Material_Batch (";
    sql += ItemColumns;
    sql += "Raw_Material_Name,Internal_Batch_Code,Batch_No,Qty_Used,Qty_Units) values(";
    ItemValues(sql, line, SetUp);
    AppendSqlLiteral(sql, line.RawName.c_str());
    sql += ",";
    AppendSqlLiteral(sql, internalCode.c_str());
    sql += ",";
    sql += SqlNumber(line.Batch);
    sql += ",";
    sql += SqlNumber(line.Used, 3);
    sql += ",";
    AppendSqlLiteral(sql, line.Units.c_str());
    sql += ")";
    if (!Wizard.Insert(s, sql.GetText()))
        return;

    if (line.Batch != PreviousBatch) {
        // A new batch of the run.  Without a package size the bags cannot be counted: they stay as they
        // are while the other totals go on.
        const std::string qty = SqlNumber(recipeQty);
        sql = "update Master_Product_Production set Qty_to_Produced=Qty_to_Produced+";
        sql += qty.c_str();
        sql +=
            ",Batches_Req=Batches_Req+1,Actual_Batches_Used=Actual_Batches_Used+1,Qty_Batched=Qty_Batched+";
        sql += qty.c_str();
        if (SetUp.PackageSize != 0) {
            const std::string bags = SqlNumber(recipeQty / SetUp.PackageSize);
            sql += ",Bags_Required=Bags_Required+";
            sql += bags.c_str();
            sql += ",Actual_Bags_Used=Actual_Bags_Used+";
            sql += bags.c_str();
        }
        Where(sql, "prod_run_no", run, true);
        Where(sql, "Prod_Date", line.ProdDate);
        Where(sql, "Recipe_No", line.Recipe);
        Where(sql, "Family_Name", line.Family);
        Where(sql, "Product_Size", SetUp.ProductSize);
        Where(sql, "Family_Type", SetUp.FamilyType);
        Wizard.Insert(s, sql.GetText());
    }

    if (!stockControlled || stopped())
        return;
    StockMovement(line, internalCode, supplierCode);
}

void TGeniusUpload::StockMovement(const TGeniusLine& line, const std::string& internalCode,
                                  const std::string& supplierCode) {
    TSQLStatement& s = S();
    const int failedBefore = Wizard.Failed;
    const int receipt = NextSequenceNumber("Raw_Material_Received");
    if (receipt < 1) {
        ++Wizard.Failed;
        ErrorRow(line, line.RawName, "No Receipt Number");
        return;
    }
    const std::string receiptText = std::to_string(receipt);
    TTextBuffer sql("select count(*) from Raw_Material_Received");
    Where(sql, "Raw_Material_Name", line.RawName, true);
    Where(sql, "Location_Name", DefaultLocation);
    Where(sql, "Received_Date", line.ProdDate);
    Where(sql, "Received_Time", receiptText);
    if (Wizard.Missing(s, sql.GetText()))
        InsertDraw(line, receiptText, internalCode, supplierCode);
    // The location's quantity and the material's total follow the ledger as it now stands, read inside
    // the unit: the same rule as a receipt's or a stock take's, whatever this dosing found there.
    if (Wizard.Failed == failedBefore)
        KeepStockFiguresInStep(*Unit, line.RawName, DefaultLocation);
}

void TGeniusUpload::InsertDraw(const TGeniusLine& line, const std::string& receiptText,
                               const std::string& internalCode, const std::string& supplierCode) {
    TTextBuffer sql("insert into Raw_Material_Received (Raw_Material_Name,Location_Name,Received_Date,"
                    "Received_Time,Qty_Received,Receive_Number,Reference_Number,Supplier,Archive,"
                    "Internal_Batch_Code,Container_No,Supplier_Batch_Code,Package_Condition,Carrier_Name,"
                    "Received_By) values(");
    for (const std::string* text : std::initializer_list<const std::string*>{&line.RawName, &DefaultLocation,
                                                                             &line.ProdDate, &receiptText}) {
        AppendSqlLiteral(sql, text->c_str());
        sql += ",";
    }
    sql += SqlNumber(-line.Used, 2);
    sql += ",'','','PRODUCT ESTIMATOR','No',";
    for (const std::string* text : {&internalCode, &internalCode, &supplierCode}) {
        AppendSqlLiteral(sql, text->c_str());
        sql += ",";
    }
    sql += "'Ok','N/A','N/A')";
    Wizard.Insert(S(), sql.GetText());
}

} // namespace report
