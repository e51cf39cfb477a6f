// The behaviour of the two application record classes.
#include <cstdlib>
#include <string>

#include "apprecords.h"
#include "datamodel.h"
#include "heapstr.h"
#include "numbers.h"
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
void TDBRaw_Material_Received::InsertWithParentCheck() {
    TDBRecord::Insert(1);
}
void TDBRaw_Material_Received::UpdateWithParentCheck(int cascade) {
    TDBRecord::Update(cascade, 1);
}
