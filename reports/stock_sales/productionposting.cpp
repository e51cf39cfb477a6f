#include "productionposting.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dates.h"
#include "heapstr.h"
#include "paramdialog.h"
#include "rptutil.h"
#include "seams.h"
#include "seqnum.h"
#include "standardrun.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "textbuffer.h"
#include "warehouseprompt.h"

namespace report {

namespace {

const char* const TransferSequence = "Master_Product_Transfer";

// The values of one production run waiting for stock.
struct TWaitingRun {
    std::string RunNo, ProdDate, FamilyName, ProductSize, FamilyType, PackageSize, StartTime, QtyUnits;
    double RecipeNo = 0, Produced = 0, Waste = 0, Froc = 0, Remill = 0, Rework = 0;
};

TWaitingRun ReadRun(TSQLStatement& statement) {
    TWaitingRun run;
    run.RunNo = ColumnString(statement, "Prod_Run_No");
    run.ProdDate = ColumnString(statement, "Prod_Date");
    run.FamilyName = ColumnString(statement, "Family_Name");
    run.ProductSize = ColumnString(statement, "Product_Size");
    run.FamilyType = ColumnString(statement, "Family_Type");
    run.PackageSize = ColumnString(statement, "Package_Size");
    run.StartTime = ColumnString(statement, "Start_Time");
    run.QtyUnits = ColumnString(statement, "Qty_Units");
    run.RecipeNo = statement.GetDoubleByName("Recipe_No");
    run.Produced = statement.GetDoubleByName("Actual_Produced");
    run.Waste = statement.GetDoubleByName("Qty_Waste");
    run.Froc = statement.GetDoubleByName("Qty_FROC");
    run.Remill = statement.GetDoubleByName("Qty_Remill");
    run.Rework = statement.GetDoubleByName("Qty_Rework");
    return run;
}

// Package sizes are whole numbers read as text: written into the statements as numbers, never as the
// text itself.
const char* PackageNumber(const TWaitingRun& run) {
    return SqlNumber(std::strtod(run.PackageSize.c_str(), nullptr));
}

// " where <column>=<literal> and ..." for the run's identifying values with its package size, and its
// Prod_Date when asked.
void AppendRunMatch(TTextBuffer& sql, const TWaitingRun& run, bool withDate) {
    sql += " where Prod_Run_No=";
    AppendSqlLiteral(sql, run.RunNo.c_str());
    if (withDate) {
        sql += " and Prod_Date=";
        AppendSqlLiteral(sql, run.ProdDate.c_str());
    }
    sql += " and Recipe_No=";
    sql += SqlNumber(run.RecipeNo);
    sql += " and Family_Name=";
    AppendSqlLiteral(sql, run.FamilyName.c_str());
    sql += " and Product_Size=";
    AppendSqlLiteral(sql, run.ProductSize.c_str());
    sql += " and Family_Type=";
    AppendSqlLiteral(sql, run.FamilyType.c_str());
    sql += " and Package_Size=";
    sql += PackageNumber(run);
}

class TPosting {
public:
    TPosting(HWND parent, TReportContext& context) : parent_(parent), context_(context) {}
    bool Run();

private:
    // The one value of a count or name query on the second statement; false (logged) when the query
    // failed or gave no row.
    bool Count(const TTextBuffer& sql, long& count);
    // Runs an insert or update on the second statement; false (logged) when it failed.
    bool Write(const TTextBuffer& sql);
    // Name of the first row of the query, "" when there is none.
    std::string FirstName(const char* sql);
    bool Post(const TWaitingRun& run);
    bool FindWarehouse();
    bool AskWarehouse();

    HWND parent_;
    TReportContext& context_;
    TReportConnection connection_;
    std::unique_ptr<TSQLStatement> statement_;
    std::string warehouse_;  // kept for the whole call
};

bool TPosting::Count(const TTextBuffer& sql, long& count) {
    int rc = statement_->ExecDirect(sql.GetText());
    bool ok = statement_->Succeeded() && statement_->Fetch() == 0;
    if (ok)
        count = statement_->GetLong(0);
    ok = ok && statement_->Succeeded();
    if (!ok && rc != 100)
        LogSqlError(parent_, statement_.get(), sql.GetText());
    statement_->CloseCursor();
    return ok;
}

bool TPosting::Write(const TTextBuffer& sql) {
    statement_->ExecDirect(sql.GetText());
    if (statement_->Succeeded())
        return true;
    LogSqlError(parent_, statement_.get(), sql.GetText());
    return false;
}

std::string TPosting::FirstName(const char* sql) {
    int rc = statement_->ExecDirect(sql);
    std::string name;
    if (!statement_->Succeeded()) {
        if (rc != 100)
            LogSqlError(parent_, statement_.get(), sql);
    } else if (IsFetchedRow(statement_->Fetch())) {
        name = ColumnString(*statement_, "name");
    }
    statement_->CloseCursor();
    return name;
}

bool TPosting::AskWarehouse() {
    std::string typed = AskWarehouseName(parent_, context_.Heading, nullptr, 60);
    if (typed.empty())
        return false;
    warehouse_ = WarehouseNameOnStock(typed);
    Write(TTextBuffer(DefaultWarehouseInsert(warehouse_).c_str()));
    return true;
}

bool TPosting::FindWarehouse() {
    std::string name = FirstName("select name from warehouse where is_default = 'Yes'");
    if (!name.empty())
        warehouse_ = name;
    if (warehouse_.empty()) {
        name = FirstName("select name from location where Is_Default='Yes'");
        if (!name.empty()) {
            warehouse_ = name;
            Write(TTextBuffer(DefaultWarehouseInsert(name).c_str()));
        }
    }
    // Without a warehouse the transfer waits: the run stays 'Not Transferred' and the next call asks.
    return !warehouse_.empty() || AskWarehouse();
}

bool TPosting::Post(const TWaitingRun& run) {
    TTextBuffer sql(TEMP_STRING_SIZE);
    long count = 0;
    sql = "select count(*) from Master_Product_Runs";
    AppendRunMatch(sql, run, true);
    if (!Count(sql, count))
        return false;
    if (count == 0) {
        sql = "insert into Master_Product_Runs (Prod_Run_No,Prod_Date,Recipe_No,Family_Name,Product_Size,"
              "Family_Type,Package_Size,Time_Produced,Qty_Produced,Next_Seq_No,Archive,Qty_Units) values (";
        AppendSqlLiteral(sql, run.RunNo.c_str());
        sql += ",";
        AppendSqlLiteral(sql, run.ProdDate.c_str());
        sql += ",";
        sql += SqlNumber(run.RecipeNo);
        for (const std::string* text : {&run.FamilyName, &run.ProductSize, &run.FamilyType}) {
            sql += ",";
            AppendSqlLiteral(sql, text->c_str());
        }
        sql += ",";
        sql += PackageNumber(run);
        sql += ",";
        AppendSqlLiteral(sql, run.StartTime.c_str());
        sql += ",";
        sql += SqlNumber(run.Produced, 2);
        sql += ",1,'No',";
        AppendSqlLiteral(sql, run.QtyUnits.c_str());
        sql += ")";
        Write(sql);
    }
    // A run made on several days has a production row per day, each put to stock by its own transfer
    // dated on its day: a transfer of the run on another of its production days leaves this day still
    // to be put.  A transfer dated on none of them (or undated) was made by hand and stands for the
    // whole run.
    sql = "select count(*) from Master_Product_Transfer t";
    AppendRunMatch(sql, run, false);
    sql += " and (t.Transfer_Date=";
    AppendSqlLiteral(sql, run.ProdDate.c_str());
    sql += " or t.Transfer_Date is null or not exists (select 1 from Master_Product_Runs r where "
           "r.Prod_Run_No=t.Prod_Run_No and r.Recipe_No=t.Recipe_No and r.Family_Name=t.Family_Name and "
           "r.Product_Size=t.Product_Size and r.Family_Type=t.Family_Type and r.Package_Size=t.Package_Size "
           "and r.Prod_Date=t.Transfer_Date))";
    count = 0;
    if (!Count(sql, count))
        return false;
    if (count != 0 || !FindWarehouse())
        return true;
    // The number is drawn and the sequence raised in one step, so that two users never share one.
    int number = NextSequenceNumber(TransferSequence);
    if (number < 0) {
        LogSqlError(parent_, nullptr, "select nextid from seqnum where tablename='Master_Product_Transfer'");
        return false;
    }
    sql = "insert into Master_Product_Transfer (Prod_Run_No,Recipe_No,Family_Name,Product_Size,Family_Type,"
          "Package_Size,Transfer_Date,Next_Seq_Num,Qty_Transfered,Warehouse_Name,Archive) values (";
    AppendSqlLiteral(sql, run.RunNo.c_str());
    sql += ",";
    sql += SqlNumber(run.RecipeNo);
    for (const std::string* text : {&run.FamilyName, &run.ProductSize, &run.FamilyType}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ",";
    sql += PackageNumber(run);
    sql += ",";
    AppendSqlLiteral(sql, run.ProdDate.c_str());
    sql += ",";
    sql += SqlNumber(number);
    sql += ",";
    sql += SqlNumber(run.Produced, 2);
    sql += ",";
    AppendSqlLiteral(sql, warehouse_.c_str());
    sql += ",'No')";
    return Write(sql);
}

bool TPosting::Run() {
    TReportConnection production(OpenReportConnection());
    connection_ = OpenReportConnection();
    statement_ = std::make_unique<TSQLStatement>(connection_.get());
    const char* query =
        "select Prod_Run_No,Prod_Date,Recipe_No,Family_Name,Product_Size,Family_Type,Package_Size,Start_Time,"
        "Actual_Produced,Archive,Qty_Units,Qty_Waste,Qty_FROC,Qty_Remill,Qty_Rework from Master_Product_Production"
        " where Stock_Status = 'Not Transferred'";
    // The waiting runs are read whole before any is posted: the posting writes to the tables the query
    // reads, which a driver that fetches row by row would otherwise hold open under it.
    std::vector<TWaitingRun> waiting;
    {
        TSQLStatement runs(production.get());
        int rc = runs.ExecDirect(query);
        if (!runs.Succeeded() && rc != 100)
            LogSqlError(parent_, &runs, query);
        while (runs.Succeeded() && IsFetchedRow(runs.Fetch()))
            waiting.push_back(ReadRun(runs));
        runs.CloseCursor();
    }
    production.reset();
    bool stopped = false;
    for (const TWaitingRun& run : waiting) {
        TTextBuffer sql("select count(*) from Raw_Material_Expenses where Family_Name=");
        AppendSqlLiteral(sql, run.FamilyName.c_str());
        sql += " and Family_Type=";
        AppendSqlLiteral(sql, run.FamilyType.c_str());
        sql += " and Product_Size=";
        AppendSqlLiteral(sql, run.ProductSize.c_str());
        sql += " and Recipe_No=";
        sql += SqlNumber(run.RecipeNo);
        sql += " and Prod_Run_No=";
        AppendSqlLiteral(sql, run.RunNo.c_str());
        sql += " and Prod_Date=";
        AppendSqlLiteral(sql, run.ProdDate.c_str());
        long expenses = 0;
        // A run whose expenses cannot be counted is left for a later call.
        if (!Count(sql, expenses))
            continue;
        if (expenses > 0 && run.Produced == 0 && run.Waste == 0 && run.Froc == 0 && run.Remill == 0 &&
            run.Rework == 0) {
            std::string text = " Warning Production Item Run No :  " + run.RunNo + " Produced on " +
                               IsoToDisplayDate(run.ProdDate.c_str()) +
                               " has no Actual Produced Amount, please update and run report again";
            AppMessageBox(parent_, text.c_str(), "Information Message", AppBoxIconInformation);
            stopped = true;
            break;
        }
        Post(run);
    }
    statement_.reset();
    connection_.reset();
    return stopped;
}

}  // namespace

}  // namespace report

bool TransferProductionToStock(HWND parent, report::TReportContext& context) {
    report::TPosting posting(parent, context);
    return posting.Run();
}
