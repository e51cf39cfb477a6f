// The raw material maintenance wizard: combines two raw materials that carry the same material number,
// and registers raw materials at storage locations.  Its dialog returns after every Process until the
// user cancels.
#include "rawmaintenance.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "asciitext.h"
#include "fielddialog.h"
#include "rawpage.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

namespace report {

const char* const CombinedTables[18] = {"Cust_Raw_Order_Item",
                                        "Lab_Result",
                                        "Master_Product_Ingredient",
                                        "MP_Raw_Material_History",
                                        "NIR_Result",
                                        "Raw_Material_Expenses",
                                        "Raw_Material_Batch",
                                        "Raw_Mat_Prod_Estimate",
                                        "Raw_Material_Invoice",
                                        "Raw_Material_Order",
                                        "Raw_Material_Received",
                                        "Raw_Material_Return",
                                        "Raw_Material_Spec",
                                        "Raw_Mat_In_Transit",
                                        "Raw_Mat_Spec_Item",
                                        "Supplier_Raw_Material",
                                        "Test_Schedule_Raw",
                                        "Raw_Mat_QC_Spec"};

namespace {

const char* const Title = "Raw Material Maintenance Wizard";
const char* const Status = "Version No : 3.02 12/12/2006";
const char* const ComboCaption = "Raw Material Combo Report Option";
const char* const MaterialList =
    "select Raw_Material_Name,Raw_Material_No from Raw where Archive = 'No' order by Raw_Material_Name";

void Equals(TTextBuffer& sql, const char* joiner, const char* column, const char* value) {
    sql += joiner;
    sql += column;
    sql += "=";
    AppendSqlLiteral(sql, value);
}

// The tables that hold one row per material and key (a material's specification of a date, its price from
// a supplier on a date, its test of a year, ...): where both materials have a row of one key, the kept
// material's row is the one that stays, and the deleted material's would collide with it when renamed.
// A specification's items go with their specification: they are cleared first, while the
// specification that says which items are its own is still there.
struct TSharedKeyTable {
    const char* Table;
    const char* Keys[3]; // the key columns beside Raw_Material_Name; null past the last
};
const TSharedKeyTable SharedKeyTables[] = {
    {"MP_Raw_Material_History", {"Product_Size"}},
    {"Raw_Material_Return", {}},
    {"Raw_Mat_Spec_Item", {"Spec_Date", "Spec_Time", "Constituent"}},
    {"Raw_Material_Spec", {"Spec_Date"}},
    {"Supplier_Raw_Material", {"Supplier_Name", "Price_Date"}},
    {"Test_Schedule_Raw", {"Test_Year", "test_name"}},
    {"Raw_Mat_QC_Spec", {"Item_Name"}},
};

void Completed(HWND parent) {
    AppMessageBox(parent, "Wizard completed Successfully", "Information Message", AppBoxIconInformation);
}

// The statements of one combine on a connection of its own, inside its transaction.
class TCombine {
public:
    TCombine(HWND parent, const char* kept, const char* deleted)
        : parent_(parent), kept_(kept), deleted_(deleted), connection_(OpenReportConnection()) {}
    bool Run();

private:
    bool Exec(const TTextBuffer& sql);
    bool DropSharedKeyRows();
    bool MoveLocations();
    HWND parent_;
    const char* kept_;
    const char* deleted_;
    TReportConnection connection_;
    std::unique_ptr<TSQLStatement> statement_;
};

bool TCombine::Exec(const TTextBuffer& sql) {
    int rc = statement_->ExecDirect(sql.GetText());
    if (statement_->Succeeded() || rc == 100) {
        statement_->CloseCursor();
        return true;
    }
    LogSqlError(parent_, statement_.get(), sql.GetText());
    return false;
}

// Before the renames: the deleted material's rows of a key the kept material also has, and the items of
// the deleted material's specifications that the kept material has one of the same date.
bool TCombine::DropSharedKeyRows() {
    TTextBuffer items("DELETE FROM Raw_Mat_Spec_Item");
    Equals(items, " WHERE ", "Raw_Material_Name", deleted_);
    items += " AND EXISTS (SELECT 1 FROM Raw_Material_Spec d WHERE d.Spec_Date=Raw_Mat_Spec_Item.Spec_Date";
    Equals(items, " AND ", "d.Raw_Material_Name", deleted_);
    items += ") AND EXISTS (SELECT 1 FROM Raw_Material_Spec k WHERE k.Spec_Date=Raw_Mat_Spec_Item.Spec_Date";
    Equals(items, " AND ", "k.Raw_Material_Name", kept_);
    items += ")";
    if (!Exec(items))
        return false;
    for (const TSharedKeyTable& shared : SharedKeyTables) {
        TTextBuffer sql("DELETE FROM ");
        sql += shared.Table;
        Equals(sql, " WHERE ", "Raw_Material_Name", deleted_);
        sql += " AND EXISTS (SELECT 1 FROM ";
        sql += shared.Table;
        sql += " k";
        Equals(sql, " WHERE ", "k.Raw_Material_Name", kept_);
        for (const char* key : shared.Keys) {
            if (!key)
                break;
            sql += " AND k.";
            sql += key;
            sql += "=";
            sql += shared.Table;
            sql += ".";
            sql += key;
        }
        sql += ")";
        if (!Exec(sql))
            return false;
    }
    return true;
}

// The deleted material's stock at each location joins the kept material's row there, or the row itself
// moves over when the kept material has none at that location.
bool TCombine::MoveLocations() {
    TTextBuffer sql("select Location_Name from Raw_Material_Location");
    Equals(sql, " where ", "Raw_Material_Name", deleted_);
    std::vector<std::string> locations;
    int rc = statement_->ExecDirect(sql.GetText());
    if (!statement_->Succeeded() && rc != 100) {
        LogSqlError(parent_, statement_.get(), sql.GetText());
        return false;
    }
    while (statement_->Succeeded()) {
        rc = statement_->Fetch();
        if (IsFetchedRow(rc)) {
            // A location that could not be read would move nothing there, and the final delete would
            // then drop the deleted material's stock at it.
            int length = 0;
            const char* location = statement_->ColumnText(0, &length);
            if (length == SQL_VALUE_FAILED) {
                LogSqlError(parent_, statement_.get(), sql.GetText());
                return false;
            }
            locations.push_back(location);
        } else if (rc != 100) {
            LogSqlError(parent_, statement_.get(), sql.GetText());
            return false;
        } else {
            break;
        }
    }
    statement_->CloseCursor();
    for (const std::string& location : locations) {
        TTextBuffer add("update Raw_Material_Location set ");
        const char* separator = "";
        for (const char* column : {"Qty_On_Hand", "Stock_Take", "Last_Stock_Take"}) {
            add += separator;
            add += column;
            add += "=isnull(";
            add += column;
            add += ",0)+isnull((select d.";
            add += column;
            add += " from Raw_Material_Location d where d.Raw_Material_Name=";
            AppendSqlLiteral(add, deleted_);
            add += " and d.Location_Name=";
            AppendSqlLiteral(add, location.c_str());
            add += "),0)";
            separator = ",";
        }
        Equals(add, " where ", "Raw_Material_Name", kept_);
        Equals(add, " and ", "Location_Name", location.c_str());
        if (!Exec(add))
            return false;
        // No row of the kept material there: the deleted material's row becomes its row.
        TTextBuffer rename("update Raw_Material_Location set Raw_Material_Name=");
        AppendSqlLiteral(rename, kept_);
        Equals(rename, " where ", "Raw_Material_Name", deleted_);
        Equals(rename, " and ", "Location_Name", location.c_str());
        rename += " and not exists (select 1 from Raw_Material_Location k where k.Raw_Material_Name=";
        AppendSqlLiteral(rename, kept_);
        rename += " and k.Location_Name=";
        AppendSqlLiteral(rename, location.c_str());
        rename += ")";
        if (!Exec(rename))
            return false;
    }
    return true;
}

bool TCombine::Run() {
    if (!connection_ || connection_->SetupFailed()) {
        AppMessageBox(parent_, "Could not connect to the database: nothing was combined.", Title,
                      AppBoxIconError);
        return false;
    }
    statement_ = std::make_unique<TSQLStatement>(connection_.get());
    bool done = connection_->SetAutoCommit(0) >= 0;
    if (!done)
        LogSqlError(parent_, nullptr, "SET AUTOCOMMIT OFF");
    done = done && DropSharedKeyRows();
    for (const char* table : CombinedTables) {
        if (!done)
            break;
        TTextBuffer sql("update ");
        sql += table;
        sql += " SET Raw_Material_Name =";
        AppendSqlLiteral(sql, kept_);
        sql += " WHERE Raw_Material_Name =";
        AppendSqlLiteral(sql, deleted_);
        done = Exec(sql);
    }
    // A production run names the material its reblended product goes back into as stock: the kept one
    // from now on, or posting the run would book that stock to a material that no longer exists.
    if (done) {
        TTextBuffer runs("update Master_Product_Production SET Raw_Material_Name =");
        AppendSqlLiteral(runs, kept_);
        runs += " WHERE Raw_Material_Name =";
        AppendSqlLiteral(runs, deleted_);
        done = Exec(runs);
    }
    done = done && MoveLocations();
    // The deleted material's total joins the kept one's, as its locations' stock did: the Raw form then
    // shows what the location and stock screens show.
    if (done) {
        TTextBuffer total("update Raw set Total_Qty=isnull(Total_Qty,0)+isnull((select d.Total_Qty from Raw d "
                          "where d.Raw_Material_Name=");
        AppendSqlLiteral(total, deleted_);
        total += "),0)";
        Equals(total, " where ", "Raw_Material_Name", kept_);
        done = Exec(total);
    }
    if (done) {
        TTextBuffer raw("DELETE Raw WHERE Raw_Material_Name =");
        AppendSqlLiteral(raw, deleted_);
        done = Exec(raw);
    }
    if (done) {
        TTextBuffer locations("DELETE Raw_Material_Location WHERE Raw_Material_Name =");
        AppendSqlLiteral(locations, deleted_);
        done = Exec(locations);
    }
    if (done && connection_->Commit() < 0) {
        LogSqlError(parent_, nullptr, "COMMIT");
        done = false;
    }
    if (!done) {
        connection_->Rollback();
        std::string text =
            std::string("The raw materials were not combined: nothing of ") + deleted_ + " was changed.";
        AppMessageBox(parent_, text.c_str(), ComboCaption, AppBoxIconError);
    }
    connection_->SetAutoCommit(1);
    statement_.reset();
    return done;
}

class TRawMaintenance {
public:
    explicit TRawMaintenance(HWND parent) : parent_(parent), page_(parent, Title, Title) {}
    void Run();

private:
    void Process();
    void Combine(const std::string& material, long number);
    void Assign(const std::string& material, const std::string& units);
    HWND parent_;
    TRawPage page_;
    std::unique_ptr<TFieldDialog> dialog_;
    TStatementPair list_, work_, figure_;
};

void TRawMaintenance::Run() {
    // The page and CSV files stay empty; they are made so that a report folder that cannot be written
    // is told at once.
    if (!page_.Open("wzRaw", 'A'))
        return;
    LoadReportingCompany(page_.Context, parent_);
    dialog_ = std::make_unique<TFieldDialog>(Title, Status);
    TFieldDialog& d = *dialog_;
    d.SetSize(290, 220);
    d.AddField(FieldStatic, 20, 10, 150, 10, "Select Raw Material: (blank is all)", "", "", RGB(0, 0, 0));
    d.AddField(FieldList, 20, 20, 250, 40, "", "Raw", MaterialList);
    d.AddField(FieldStatic, 20, 80, 160, 10, "Combine Raw Material by same Material No (to Delete)", "", "",
               RGB(0, 0, 0));
    d.AddField(FieldList, 20, 90, 250, 40, "", "RawCombo", MaterialList);
    d.AddField(FieldStatic, 20, 140, 150, 10, "Select Location: (blank is all)", "", "", RGB(0, 0, 0));
    d.AddField(FieldCombo, 20, 150, 120, 150, "", "Location", "select Name from Location order by Name");
    d.AddField(FieldCheck, 20, 170, 160, 10, "Tick to assign Raw Material to a Location",
               "LocationAssignment");
    d.AddField(FieldDefaultButton, 20, 190, 70, 14, "&Process", "Process");
    d.AddField(FieldCancelButton, 120, 190, 70, 14, "&Cancel", "Cancel");
    for (;;) {
        int result = d.Run(parent_);
        if (result <= 0 || result == d.GetId("Cancel"))
            break;
        Process();
    }
    CloseReportFiles(page_.Context);
}

void TRawMaintenance::Process() {
    TFieldDialog& d = *dialog_;
    page_.Context.Output(parent_, "Processing data please stand by...");
    std::string kept = d.GetText("Raw");
    bool combine = d.GetSelection("RawCombo") >= 0 && *d.GetText("RawCombo");
    // Without a kept material the deleted one's rows would go to whichever material of its number came
    // first: a combine needs both.
    if (combine && kept.empty()) {
        AppMessageBox(parent_, "Please select the Raw Material to keep for the combine", ComboCaption,
                      AppBoxIconError);
        combine = false;
    }
    bool assign = d.GetCheck("LocationAssignment") != 0;
    if (!combine && !assign)
        return;
    TTextBuffer sql("select Raw_Material_Name,Units,Raw_Material_No from raw");
    if (!kept.empty())
        Equals(sql, " WHERE ", "Raw_Material_Name", kept.c_str());
    TSQLStatement& list = *list_.Statement;
    RunLogged(parent_, list, sql.GetText());
    while (list.Succeeded() && IsFetchedRow(list.Fetch())) {
        std::string name = ColumnString(list, 0), units = ColumnString(list, 1);
        long number = list.GetLong(2);
        if (combine)
            Combine(name, number);
        if (assign)
            Assign(name, units);
    }
    list.CloseCursor();
}

void TRawMaintenance::Combine(const std::string& material, long number) {
    std::string deleted = dialog_->GetText("RawCombo");
    long deletedNumber = std::atol(dialog_->GetCell("RawCombo", 1));
    if (deletedNumber != number) {
        AppMessageBox(parent_, "Sorry the Raw Material Nos must match", ComboCaption, AppBoxIconError);
        return;
    }
    if (SameNoCase(deleted.c_str(), material.c_str())) {
        AppMessageBox(parent_, "Sorry the Raw Material Names must be different", ComboCaption,
                      AppBoxIconError);
        return;
    }
    if (CombineRawMaterials(parent_, material.c_str(), deleted.c_str()))
        Completed(parent_);
}

void TRawMaintenance::Assign(const std::string& material, const std::string& units) {
    TTextBuffer sql("select name from location");
    std::string location = dialog_->GetText("Location");
    if (!location.empty())
        Equals(sql, " where ", "name", location.c_str());
    // Every statement that failed is counted: the success box is for an assignment made whole.
    int failed = 0;
    TSQLStatement& places = *work_.Statement;
    if (!RunLogged(parent_, places, sql.GetText()) && places.GetReturnCode() != 100)
        ++failed;
    while (places.Succeeded()) {
        int rc = places.Fetch();
        if (!IsFetchedRow(rc)) {
            if (rc != 100) {
                LogSqlError(parent_, &places, sql.GetText());
                ++failed;
            }
            break;
        }
        std::string place = ColumnString(places, 0);
        TTextBuffer there("select count(*) from Raw_Material_Location");
        Equals(there, " where ", "raw_material_name", material.c_str());
        Equals(there, " and ", "Location_name", place.c_str());
        // A count that failed is no count of 0: nothing is inserted on a guess.
        TSQLStatement& figure = *figure_.Statement;
        const bool counted = RunLogged(parent_, figure, there.GetText()) && IsFetchedRow(figure.Fetch());
        const double present = counted ? figure.GetDouble(0) : 0;
        figure.CloseCursor();
        if (!counted) {
            ++failed;
            continue;
        }
        if (present != 0)
            continue;
        TTextBuffer insert(
            "insert into Raw_Material_Location (raw_material_name,Location_name,units,archive) values(");
        AppendSqlLiteral(insert, material.c_str());
        insert += ", ";
        AppendSqlLiteral(insert, place.c_str());
        insert += ", ";
        AppendSqlLiteral(insert, units.c_str());
        insert += ", 'No')";
        if (!RunLogged(parent_, figure, insert.GetText()))
            ++failed;
        figure.CloseCursor();
    }
    places.CloseCursor();
    if (failed == 0) {
        Completed(parent_);
        return;
    }
    std::string text = material + " was not assigned to every location: " + std::to_string(failed) +
                       (failed == 1 ? " statement" : " statements") + " failed (see the SQL error log).";
    AppMessageBox(parent_, text.c_str(), Title, AppBoxIconError);
}

} // namespace

bool CombineRawMaterials(HWND parent, const char* kept, const char* deleted) {
    return TCombine(parent, kept, deleted).Run();
}

void RawMaterialMaintenanceWizard(HWND parent) {
    TRawMaintenance wizard(parent);
    wizard.Run();
}

} // namespace report
