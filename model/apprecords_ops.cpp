// The behaviour of the two application record classes.
#include <cstdlib>
#include <memory>
#include <string>

#include "apprecords.h"
#include "datamodel.h"
#include "heapstr.h"
#include "numbers.h"
#include "recordfactory.h"
#include "recordsql.h"
#include "recordtx.h"
#include "seams.h"
#include "sqlapi.h"
#include "sqltext.h"
#include "sqltypenames.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}
// Whether the model holds what a receipt's location row is made from: the receipt's material and store,
// the location rows with their units and archive flag, the materials' units and the plant's stores.
bool ModelBooksStockPoints(TEntity* receipts) {
    TEntity* points = DataModel.FindEntity("Raw_Material_Location");
    TEntity* materials = DataModel.FindEntity("Raw");
    TEntity* stores = DataModel.FindEntity("Location");
    return receipts && points && materials && stores && receipts->FindAttribute("Raw_Material_Name") &&
           receipts->FindAttribute("Location_Name") && points->FindAttribute("Location_Name") &&
           points->FindAttribute("Units") && points->FindAttribute("Archive") &&
           materials->FindAttribute("Units") && stores->FindAttribute("Name");
}
} // namespace

void TDBRaw_Material_Location::Delete(int cascade) {
    // Whole texts: a quantity or a name is never cut.
    std::string quantity = GetValue("Qty_On_Hand");
    std::string name = GetValue("Raw_Material_Name");
    TRecordTransaction transaction;
    TDBRecord::Delete(cascade);
    if (!IsOk())
        return; // the delete has ended its own part of the transaction
    if (DecimalTextToReal(quantity.c_str()) != 0) {
        TSQLStatement statement(transaction.Connection());
        std::string select = "SELECT Total_Qty FROM Raw WHERE Raw_Material_Name='" + Quoted(name) + "'";
        statement.ExecDirect(select.c_str());
        int rc = statement.Succeeded() ? statement.Fetch() : -1;
        if (rc != 0 && rc != 1) {
            // The location row stays deleted; the total cannot be followed.
            AppMessageBox(FocusWindow(), statement.GetErrorMessage(), "SQL Error", AppBoxIconError);
        } else {
            TTempText total;
            statement.GetText(0, total.Buffer(), TEMP_STRING_SIZE);
            statement.CloseCursor();
            if (DecimalTextToReal(total.Buffer()) != 0) {
                // One statement that subtracts in the database: an adjustment made by another program
                // between the read and the write is never lost.
                std::string update = "UPDATE Raw Set Total_Qty=Total_Qty-? WHERE Raw_Material_Name='" +
                                     Quoted(name) + "' AND Total_Qty<>0";
                statement.Prepare(update.c_str());
                if (statement.Succeeded()) {
                    statement.BindParam(0, SqlTypeDecimal, 28, 8, quantity.c_str());
                    statement.Execute();
                }
                // No row changed (the total became 0 meanwhile) is no failure.
                if (!statement.Succeeded() && statement.GetReturnCode() != 100) {
                    SetStatusWithName(102, statement.GetErrorMessage());
                    transaction.EndOperation(0, 1);
                    return;
                }
                TRecordTransaction::NoteWrite();
            }
        }
    }
    if (transaction.IsOutermost() && !transaction.Commit())
        SetStatusWithName(102, transaction.Connection()->GetErrorMessage());
}

void TDBRaw_Material_Location::InsertWithParentCheck() {
    TDBRecord::Insert(1);
}
void TDBRaw_Material_Location::UpdateWithParentCheck(int cascade) {
    TDBRecord::Update(cascade, 1);
}
void TDBRaw_Material_Received::Insert(int checkParents) {
    StoreWithStockPoint([this, checkParents] { TDBRecord::Insert(checkParents); });
}

void TDBRaw_Material_Received::Update(int cascade, int checkParents) {
    // A receipt that keeps its material and store has its location row already.
    if (!KeysChanged()) {
        TDBRecord::Update(cascade, checkParents);
        return;
    }
    StoreWithStockPoint([this, cascade, checkParents] { TDBRecord::Update(cascade, checkParents); });
}

int TDBRaw_Material_Received::InsertsPlainly(int) {
    return 0;
}

void TDBRaw_Material_Received::StoreWithStockPoint(const std::function<void()>& store) {
    RetryingContention([this, &store] {
        TRecordTransaction unit;
        if (AddStockPointIfNew())
            store(); // joins the unit
        // A failure after the location row was written dooms the unit: the row goes with the receipt.
        unit.EndOperation(IsOk(), IsDatabaseFailure(GetStatus()));
        if (IsOk() && unit.IsOutermost() && !unit.Commit())
            SetStatusWithName(102, unit.Connection()->GetErrorMessage());
    });
}

int TDBRaw_Material_Received::AddStockPointIfNew() {
    if (!ModelBooksStockPoints(entity_))
        return 1;
    const std::string material = GetValue("Raw_Material_Name");
    const std::string place = GetValue("Location_Name");
    if (material.empty() || place.empty())
        return 1; // the receipt's own checks refuse it
    // One read: a material the plant knows, a store of the plant, and no location row of the two yet.
    TSQLStatement statement(TRecordTransaction::ActiveConnection());
    statement.Prepare("SELECT r.Units FROM Raw r, Location l WHERE r.Raw_Material_Name=? AND l.Name=? AND "
                      "NOT EXISTS (SELECT 1 FROM Raw_Material_Location p WHERE "
                      "p.Raw_Material_Name=r.Raw_Material_Name AND p.Location_Name=l.Name)");
    if (statement.Succeeded())
        statement.BindParam(0, SqlTypeVarchar, 60, 0, material.c_str());
    if (statement.Succeeded())
        statement.BindParam(1, SqlTypeVarchar, 60, 0, place.c_str());
    if (statement.Succeeded())
        statement.Execute();
    const int rc = statement.Succeeded() ? statement.Fetch() : -1;
    if (rc == 100)
        return 1; // the row is there, or the material or the store is none of the plant's
    if (rc != 0 && rc != 1) {
        SetStatusWithName(102, StatementMessage(&statement));
        return 0;
    }
    TTempText units;
    statement.GetText(0, units.Buffer(), TEMP_STRING_SIZE);
    statement.CloseCursor();
    std::unique_ptr<TDBRecord> point(CreateDBRecord("Raw_Material_Location"));
    point->SetValue("Raw_Material_Name", material.c_str());
    point->SetValue("Location_Name", place.c_str());
    point->SetValue("Units", units.Buffer());
    point->SetValue("Archive", "No");
    point->Insert(1);
    if (!point->IsOk()) {
        TakeFailure(point.get());
        return 0;
    }
    return 1;
}

void TDBRaw_Material_Received::InsertWithParentCheck() {
    TDBRecord::Insert(1);
}
void TDBRaw_Material_Received::UpdateWithParentCheck(int cascade) {
    TDBRecord::Update(cascade, 1);
}
