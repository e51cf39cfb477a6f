// Deleting a production run, or giving it a new run number, in every table that records the run.  It
// works on the run open in the Master_Product_Production form, behind the access PIN.  Either change
// is one unit of work over all the tables: a failure takes it back whole, so a run never ends up split
// between two numbers or half deleted.
#include <windows.h>

#include <string>

#include "colours.h"
#include "fielddialog.h"
#include "heapstr.h"
#include "numbers.h"
#include "pinkeypad.h"
#include "planning/estimatorwrites.h"
#include "planning/plansql.h"
#include "reportctx.h"
#include "reportunit.h"
#include "rptutil.h"
#include "seams.h"

namespace report {

namespace {

const char* const Heading = "Delete Rename Run No Wizard";
const char* const InformationCaption = "Information Message";

// Every table that records a run by its number, date and recipe, in the order they are changed.
const char* const RunTables[] = {
    "Customer_Complaint",
    "Finished_Product_Run_Adjust",
    "Lab_Result",
    "Master_Order_Qty_Allocated",
    "Master_Product_Packing",
    "Master_Product_Production",
    "Master_Product_Return",
    "Master_Product_Runs",
    "Master_Product_Transfer",
    "NIR_Result",
    "Production_Expenses",
    "Production_QC",
    "QC_Results",
    "Raw_Material_Batch",
    "Raw_Material_Expenses",
    "Reuse_Production_Run",
    "Raw_Mat_Prod_Estimate",
    "Prod_Est_Expense",
    "Fin_Prod_Trans_Pallets",
};

// Runs `change` (" set ..." or empty for a delete) on every run table in one unit of work.
bool ChangeEveryTable(HWND parent, const std::string& match, const std::string& change,
                      const std::string& newRunNo = "") {
    TReportUnit unit(parent);
    for (const char* table : RunTables) {
        std::string sql = change.empty() ? std::string("delete from ") + table + match
                                         : std::string("update ") + table + change + match;
        if (!unit.Exec(sql.c_str()))
            return false;
    }
    // A run renamed to a number past the last one handed out moves the sequence to it, as a typed number
    // of the estimator does: left behind, the sequence would later hand the number out to another run.
    long number = 0;
    if (!newRunNo.empty() && newRunNo.find_first_not_of("0123456789") == std::string::npos &&
        TypedWholeNumber(newRunNo.c_str(), number) && number > 0) {
        if (!unit.Exec(RaiseRunNumberSequence(number).c_str()))
            return false;
    }
    return unit.Commit();
}

// A new run number of digits only beyond the largest a user may type into the estimator: the rename
// would move the run-number sequence there, past which the sequence's automatic numbers fail, and nothing
// moves the sequence back.  Judged on the digits, so that no length of number is read wrongly.
bool BeyondTypedRunNumbers(const std::string& runNo) {
    if (runNo.empty() || runNo.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const size_t first = runNo.find_first_not_of('0');
    if (first == std::string::npos)
        return false;
    const std::string digits = runNo.substr(first);
    const std::string largest = std::to_string(MaxTypedRunNo);
    return digits.size() > largest.size() || (digits.size() == largest.size() && digits > largest);
}

enum TAction { ActionNone, ActionDone, ActionFailed };

TAction RunActions(HWND parent, const std::string& match) {
    TFieldDialog dialog(Heading, "Version No : 3.00 06/10/2007");
    dialog.SetSize(220, 80);
    dialog.AddField(FieldStatic, 10, 10, 150, 10, "Enter new Run No:", "", "", ParseColour("#0000CD"));
    dialog.AddField(FieldEdit, 10, 20, 60, 10, "", "NewRunNo");
    dialog.AddField(FieldDefaultButton, 10, 40, 50, 14, "Rename", "Rename");
    // Closing the window is Cancel: a close box must never be the way to a deletion.
    dialog.AddField(FieldCancelButton, 80, 40, 50, 14, "Cancel", "Cancel");
    dialog.AddField(FieldButton, 150, 40, 50, 14, "Delete", "Delete");
    for (;;) {
        const int result = dialog.Run(parent);
        if (result <= 0 || result == dialog.GetId("Cancel"))
            return ActionNone;
        if (result == dialog.GetId("Delete")) {
            if (AppMessageBox(parent, "Please click on Yes to confirm else No to cancel", "Warning Message",
                              AppBoxIconInformation | MB_YESNO) != IDYES)
                continue;
            return ChangeEveryTable(parent, match, "") ? ActionDone : ActionFailed;
        }
        std::string newRunNo = dialog.GetText("NewRunNo");
        newRunNo = newRunNo.substr(0, newRunNo.find_first_of(" \t"));
        if (newRunNo.empty())
            return ActionNone;
        if (BeyondTypedRunNumbers(newRunNo)) {
            AppMessageBox(parent,
                          ("A New Run No can be a number up to " + std::to_string(MaxTypedRunNo) +
                           " please enter another one.")
                              .c_str(),
                          InformationCaption, AppBoxIconInformation);
            continue;
        }
        double clashes = 0;
        {
            TReportUnit unit(parent);
            // A clash that could not be counted is no licence to rename: the failure was shown.
            if (!unit.Number(("select count(*) from Master_Product_Production where prod_run_no = " +
                              SqlText(newRunNo))
                                 .c_str(),
                             clashes))
                return ActionFailed;
        }
        if (clashes == 0)
            return ChangeEveryTable(parent, match, " set prod_run_no = " + SqlText(newRunNo), newRunNo)
                       ? ActionDone
                       : ActionFailed;
        AppMessageBox(parent, "This New Run No all ready exists in the database please enter another one.",
                      InformationCaption, AppBoxIconInformation);
    }
}

} // namespace

} // namespace report

void DeleteRenameRunNoWizard(HWND parent) {
    using namespace report;
    char* path = nullptr;
    TakeTempString(&path);
    TReportContext values("Delete Rename RunNo Wizard", Heading);
    values.SetOutputName(path, "wzDeleteRenameRunNo");
    auto run = [&]() {
        if (!values.ReadFieldValues("Master_Product_Production", parent))
            return;
        const std::string runNo = values.GetValue("Prod_Run_No");
        if (runNo.empty()) {
            AppMessageBox(parent, "Please find the record to delete first.", "No Production Run No",
                          AppBoxIconError);
            return;
        }
        long recipeNo = 0;
        if (!TypedWholeNumber(values.GetValue("Recipe_No"), recipeNo)) {
            std::string text = std::string("The production run's Recipe No is not a whole number: \"") +
                               values.GetValue("Recipe_No") + "\"\n\nNothing was changed.";
            AppMessageBox(parent, text.c_str(), "Warning Message", AppBoxIconError);
            return;
        }
        if (CheckLibrarySecurityPin(parent) != 1)
            return;
        const std::string match = " where prod_run_no = " + SqlText(runNo) +
                                  " and prod_date = " + SqlDate(values.GetValue("Prod_Date")) +
                                  " and Recipe_No = " + SqlNumber(recipeNo);
        switch (RunActions(parent, match)) {
        case ActionDone:
            AppMessageBox(parent, "Changes completed", InformationCaption, AppBoxIconInformation);
            break;
        case ActionFailed:
            AppMessageBox(
                parent,
                ("The production run " + runNo + " was not changed: nothing was deleted or renamed.").c_str(),
                "Warning Message", AppBoxIconError);
            break;
        case ActionNone:
            break;
        }
    };
    run();
    ReleaseTempString(&path);
}
