// The planned quantity change of one production run: after the access PIN, a new quantity is batched
// with the product's loss factor, written to the run's row, and the run's estimated raw materials are
// rescaled from the recipe to the new quantity.  Both writes are one transaction: the run and its
// estimate never disagree.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "colours.h"
#include "fielddialog.h"
#include "heapstr.h"
#include "numbers.h"
#include "pinkeypad.h"
#include "planning/estimatorstate.h"
#include "planning/plansql.h"
#include "rawmat_maint/rawpage.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"

namespace report {

namespace {

const char* const Title = "Change Qty Planned Wizard";
const char* const WarningCaption = "Warning Message";
constexpr double BatchSize = 2000.0;

// The run as the entity form wrote it into the field-values file.
struct TRunKey {
    std::string ProdRunNo, ProdDate, FamilyName, FamilyType, ProductSize, CreatedDate, CreatedTime;
    long RecipeNo = 0, PackageSize = 0, VersionNo = 0;
    // A run issued from the production programme names no recipe version: it has no recipe to rescale
    // its estimate by, but its planned quantity changes all the same.
    bool HasVersion = false;
};

// " where Prod_Date=... and Created_Time=..." of the run's row and of its estimate rows.
std::string RunMatch(const TRunKey& run) {
    return " where Prod_Date=" + SqlDate(run.ProdDate) + " and prod_run_no = " + SqlText(run.ProdRunNo) +
           " and Recipe_No=" + std::string(SqlNumber(run.RecipeNo)) +
           " and Family_Name=" + SqlText(run.FamilyName) + " and Family_Type=" + SqlText(run.FamilyType) +
           " and Product_Size=" + SqlText(run.ProductSize) +
           " and Package_Size=" + std::string(SqlNumber(run.PackageSize)) +
           " and Created_Date=" + SqlDate(run.CreatedDate) + " and Created_Time=" + SqlText(run.CreatedTime);
}

// A whole number of the field-values file; false (with the user told) when the field holds something
// else, so no text of the file reaches the statements unparsed.
bool WholeValue(HWND parent, TReportContext& values, const char* name, const char* label, long& value) {
    if (TypedWholeNumber(values.GetValue(name), value))
        return true;
    std::string text = std::string("The production run's ") + label +
                       " is not a whole number: " + values.GetValue(name) + "\n\nNothing was changed.";
    AppMessageBox(parent, text.c_str(), WarningCaption, AppBoxIconError);
    return false;
}

// The new quantity: a number above 0, or false when the dialog was cancelled.
bool AskNewQuantity(HWND parent, double& quantity) {
    TFieldDialog dialog(Title, "Version No : 3.00 05/10/2007");
    dialog.SetSize(200, 80);
    dialog.AddField(FieldStatic, 10, 10, 150, 10, "Enter new Qty Planned:", "", "", ParseColour("#0000CD"));
    dialog.AddField(FieldEdit, 10, 20, 60, 10, "", "NewQty");
    dialog.AddField(FieldDefaultButton, 10, 40, 50, 14, "Ok", "Ok");
    dialog.AddField(FieldCancelButton, 80, 40, 50, 14, "Cancel", "Cancel");
    dialog.SetNumberField("NewQty", "the New Qty Planned", NumberReal);
    for (;;) {
        int result = dialog.Run(parent);
        if (result == dialog.GetId("Cancel") || result <= 0)
            return false;
        if (!*dialog.GetText("NewQty")) {
            AppMessageBox(parent, "You must enter a New Qty Planned", WarningCaption, AppBoxIconInformation);
            continue;
        }
        quantity = dialog.GetDouble("NewQty");
        if (quantity > 0)
            return true;
        AppMessageBox(parent, "The New Qty Planned must be a number above 0.", WarningCaption,
                      AppBoxIconError);
    }
}

struct TIngredient {
    std::string Name;
    double QtyRequired = 0;
};

class TChangeQtyPlanned {
public:
    TChangeQtyPlanned(HWND parent) : parent_(parent) {}
    // The run's row and its estimate rows changed together; false (rolled back) when a write failed, with
    // what failed in `failure`.
    bool Apply(const TRunKey& run, double newQty, std::string& failure);

private:
    double LossFactor(const TRunKey& run);
    bool ReadIngredients(const TRunKey& run, std::vector<TIngredient>& ingredients);
    // Runs a write on the second statement; false (logged) when it failed.  `rows`: the rows it changed.
    bool Write(const std::string& sql, int* rows = nullptr);

    HWND parent_;
    TStatementPair a_, b_;
};

double TChangeQtyPlanned::LossFactor(const TRunKey& run) {
    std::string sql =
        "SELECT Run_Time,Loss_Factor FROM Master_Product WHERE Family_Name=" + SqlText(run.FamilyName) +
        " AND Recipe_No=" + std::string(SqlNumber(run.RecipeNo)) +
        " AND Product_Size=" + SqlText(run.ProductSize) + " AND Family_Type=" + SqlText(run.FamilyType);
    TSQLStatement& a = *a_.Statement;
    double loss = 0;
    if (RunLogged(parent_, a, sql.c_str()) && IsFetchedRow(a.Fetch()))
        loss = a.GetDoubleByName("Loss_Factor");
    a.CloseCursor();
    return loss;
}

bool TChangeQtyPlanned::ReadIngredients(const TRunKey& run, std::vector<TIngredient>& ingredients) {
    if (!run.HasVersion)
        return true;
    std::string sql = "SELECT mpi.Raw_Material_Name,mpi.Qty_Required FROM Master_Product_Ingredient as mpi"
                      " join raw as r on r.raw_material_name = mpi.raw_material_name"
                      " left outer join Ingredient_Category as ic on ic.category_name = r.category_name"
                      " WHERE mpi.Family_Name=" +
                      SqlText(run.FamilyName) + " AND mpi.Recipe_No=" + std::string(SqlNumber(run.RecipeNo)) +
                      " AND mpi.Version_No=" + std::string(SqlNumber(run.VersionNo)) +
                      " AND mpi.Product_Size=" + SqlText(run.ProductSize) +
                      " AND mpi.Family_Type=" + SqlText(run.FamilyType);
    TSQLStatement& a = *a_.Statement;
    if (!RunLogged(parent_, a, sql.c_str()))
        return false;
    while (IsFetchedRow(a.Fetch())) {
        std::string name = ColumnString(a, "Raw_Material_Name");
        double required = a.GetDoubleByName("Qty_Required");
        // A material the recipe names twice has one estimate row, which holds both of its quantities:
        // rescaled once per appearance, it would keep the last one's share alone.
        auto same = std::find_if(ingredients.begin(), ingredients.end(),
                                 [&name](const TIngredient& ingredient) { return ingredient.Name == name; });
        if (same != ingredients.end())
            same->QtyRequired += required;
        else
            ingredients.push_back({name, required});
    }
    a.CloseCursor();
    return true;
}

bool TChangeQtyPlanned::Write(const std::string& sql, int* rows) {
    TSQLStatement& b = *b_.Statement;
    int rc = b.ExecDirect(sql.c_str());
    // An update that matched no row answers "no data": written, nothing changed.
    if (rc == 100) {
        if (rows)
            *rows = 0;
        return true;
    }
    if (!b.Succeeded()) {
        LogSqlError(parent_, &b, sql.c_str());
        return false;
    }
    if (rows)
        *rows = b.RowCount();
    return true;
}

bool TChangeQtyPlanned::Apply(const TRunKey& run, double newQty, std::string& failure) {
    TChangedQuantity plan = PlanChangedQuantity(newQty, LossFactor(run));
    std::vector<TIngredient> ingredients;
    if (!ReadIngredients(run, ingredients)) {
        failure = "The recipe of the run could not be read.";
        return false;
    }
    TSQLConnection& connection = *b_.Connection;
    connection.SetAutoCommit(0);
    bool written = Write("update Master_Product_Production SET qty_to_produced=" +
                         std::string(SqlNumber(plan.QtyToProduce, 2)) +
                         ", batches_req=" + std::string(SqlNumber(plan.Batches)) +
                         ", Qty_Batched=" + std::string(SqlNumber(plan.BatchedQty, 2)) +
                         ", Waste_Planned=" + std::string(SqlNumber(plan.Waste, 2)) +
                         // Hours planned for the old quantity would stand on the production sheet
                         // unchanged; without them the sheet works them out from the new batch quantity.
                         ", Run_Hours_Planned=0" + RunMatch(run));
    if (!written)
        failure = "The production run could not be updated.";
    else if (b_.Statement->RowCount() == 0) {
        // The run was deleted or renamed since the form wrote its values.
        written = false;
        failure = "The production run " + run.ProdRunNo + " was not found.";
    }
    for (const TIngredient& ingredient : ingredients) {
        if (!written)
            break;
        double used = plan.QtyToProduce / BatchSize * ingredient.QtyRequired;
        // The estimated cost follows its quantity (both sides of SET read the row as it was).
        written = Write("update Raw_Mat_Prod_Estimate SET Cost=CASE WHEN Qty_Used<>0 THEN Cost*" +
                        std::string(SqlNumber(used, 3)) + "/Qty_Used ELSE Cost END, Qty_Used=" +
                        std::string(SqlNumber(used, 3)) + RunMatch(run) +
                        " and Raw_Material_Name=" + SqlText(ingredient.Name));
        if (!written)
            failure = "The estimated raw material " + ingredient.Name + " could not be rescaled.";
    }
    if (written) {
        connection.Commit();
        written = connection.Succeeded();
        if (!written)
            failure = "The changes could not be saved.";
    }
    if (!written)
        connection.Rollback();
    connection.SetAutoCommit(1);
    return written;
}

} // namespace

} // namespace report

void ChangeQtyPlannedWizard(HWND parent) {
    using namespace report;
    char* path = nullptr;
    TakeTempString(&path);
    TReportContext values(Title, Title);
    values.SetOutputName(path, "wzChangeQtyPlanned");
    auto run = [&]() {
        if (!values.ReadFieldValues("Master_Product_Production", parent))
            return;
        TRunKey key;
        key.ProdRunNo = values.GetValue("Prod_Run_No");
        if (key.ProdRunNo.empty()) {
            AppMessageBox(parent, "Production Run No not filled in.", "No Production Run No",
                          AppBoxIconError);
            return;
        }
        if (CheckLibrarySecurityPin(parent) != 1)
            return;
        double newQty = 0;
        if (!AskNewQuantity(parent, newQty))
            return;
        key.ProdDate = values.GetValue("Prod_Date");
        key.FamilyName = values.GetValue("Family_Name");
        key.FamilyType = values.GetValue("Family_Type");
        key.ProductSize = values.GetValue("Product_Size");
        key.CreatedDate = values.GetValue("Created_Date");
        key.CreatedTime = values.GetValue("Created_Time");
        key.HasVersion = *values.GetValue("Version_No") != '\0';
        if (!WholeValue(parent, values, "Recipe_No", "Recipe No", key.RecipeNo) ||
            !WholeValue(parent, values, "Package_Size", "Package Size", key.PackageSize) ||
            (key.HasVersion && !WholeValue(parent, values, "Version_No", "Version No", key.VersionNo)))
            return;
        TChangeQtyPlanned change(parent);
        std::string failure;
        if (!change.Apply(key, newQty, failure)) {
            AppMessageBox(parent, (failure + "\n\nNothing was changed.").c_str(), WarningCaption,
                          AppBoxIconError);
            return;
        }
        AppMessageBox(
            parent,
            "Update of Producion Item successful, you must reset and find this record again to see all "
            "the changes",
            "Information Message", AppBoxIconInformation);
    };
    run();
    ReleaseTempString(&path);
}
