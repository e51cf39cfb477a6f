/*
 * Prompts for a warehouse name, folds a name to capitals and builds the SQL that adds it as the
 * default warehouse; the prompt returns the name as typed, so folding is left to the caller.
 */
#include "warehouseprompt.h"

#include <memory>

#include "paramdialog.h"
#include "rptutil.h"
#include "seams.h"

namespace report {

std::string AskWarehouseName(HWND parent, const char* caption, const char* statusText, int height) {
    static const TParamField Fields[] = {
        {FieldStatic, 10, 10, 180, 10, "No Warehouse Record found please enter one:", "", ""},
        {FieldEdit, 10, 20, 120, 12, "", "Warehouse", ""},
        {FieldDefaultButton, 30, 40, 60, 14, "&Process", "Process", ""},
        {FieldCancelButton, 110, 40, 60, 14, "&Cancel", "Cancel", ""},
    };
    std::unique_ptr<TParamDialog> dialog(MakeParamDialog(caption, statusText));
    if (!dialog)
        return "";
    dialog->SetSize(200, height);
    for (const TParamField& field : Fields)
        dialog->AddField(field);
    // The same dialog runs again after an empty entry, because an empty return value is how the
    // caller recognises a cancel.
    for (;;) {
        int result = dialog->Run(parent);
        if (result == dialog->GetId("Cancel") || result <= 0)
            return "";
        std::string typed = dialog->GetText("Warehouse");
        if (!typed.empty())
            return typed;
        AppMessageBox(parent, "You must enter a Warehouse Name", "Information Message",
                      AppBoxIconInformation);
    }
}

// Only builds the text; the caller executes it inside its posting unit, so the warehouse is
// committed together with the stock rows.
std::string DefaultWarehouseInsert(const std::string& name) {
    TTextBuffer sql("insert into Warehouse (name,is_default,archive) values (");
    AppendSqlLiteral(sql, name.c_str());
    sql += ",'Yes','No')";
    return sql.GetText();
}

std::string WarehouseNameOnStock(std::string name) {
    // Only a to z change: "Depot 2b" becomes "DEPOT 2B".
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

} // namespace report
