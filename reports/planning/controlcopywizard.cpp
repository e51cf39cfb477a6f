// A new version of a product control record: the chosen recipe version and its ingredients copied under
// the product's next free version number, dated today.  The control record and its ingredients are one
// unit of work, so a copy is either whole or not there at all; quantities keep the four decimals of
// their columns, since two would make another recipe.
#include <windows.h>

#include <string>
#include <vector>

#include "planning/plansql.h"
#include "rawmat_maint/rawpage.h"
#include "reportctx.h"
#include "reportunit.h"
#include "rptutil.h"
#include "seams.h"
#include "standardrun.h"

namespace report {

namespace {

const char* const Title = "Master Product Control Copy Wizard";

// The list's query fixes the column positions that MasterProductControlCopyWizard reads back with
// Cell: family 0, recipe 1, version 2, size 3, type 4. Archived records are not offered.
const TParamField Fields[] = {
    {FieldStatic, 20, 10, 140, 10, "Select Product Control Record to Copy:", "", ""},
    {FieldList, 20, 20, 410, 80, "", "ProductToCopy",
     "SELECT Family_Name,Recipe_No,Version_No,Product_Size,Family_Type FROM Master_Product_Control WHERE "
     "Archive='No' ORDER BY Family_Name,Version_No DESC"},
    {FieldStatic, 20, 120, 200, 10, "This Wizard will create a new Product Control Version Record", "", ""},
    {FieldDefaultButton, 165, 140, 60, 14, "&OK", "OK", ""},
    {FieldCancelButton, 235, 140, 60, 14, "&Cancel", "Cancel", ""},
};

// The check handed to page.Ask: without a chosen row there are no cells to read the key from, so
// it warns and answers false.
bool RecordChosen(TRawPage& page) {
    if (*page.Text("ProductToCopy"))
        return true;
    AppMessageBox(page.Parent, "Warning you must select a Product to Copy", "Warning Message",
                  AppBoxIconError);
    return false;
}

// The columns of the source record, in the order of its SELECT.
enum TControlColumn {
    // Counted from 0 and used as indexes into a fetched row, up to ApprovedBy at 21. A column
    // inserted here must go into ControlColumns at the same place, or every later value lands in
    // the wrong column.
    RecipeNo,
    FamilyName,
    FamilyType,
    ProductSize,
    CreatedDate,
    CreatedTime,
    VersionNo,
    PackageCode,
    UsedByDate,
    LabelColour,
    RecipeUnitsTotal,
    Comment,
    Remill,
    QtyInStock,
    LossFactor,
    Archive,
    ProdProcess,
    RunTime,
    DieChangeTime,
    Cost,
    WeightVolumn,
    ApprovedBy
};

// Used for both the SELECT and the INSERT, so the values built in CopyVersion have to follow this
// order as well.
const char* const ControlColumns =
    "Recipe_No,Family_Name,Family_Type,Product_Size,Created_Date,Created_Time,Version_No,Package_Code,Used_"
    "by_date,"
    "Label_Colour,Recipe_Units_Total,Comment,Remill,Qty_In_Stock,Loss_Factor,Archive,Prod_Process,Run_Time,"
    "Die_Change_Time,Cost,Weight_Volumn,Approved_By";

// Nothing found and failed are kept apart because the user gets a different message for each.
enum TCopyResult { CopyDone, CopyNothingFound, CopyFailed };

// Copies the chosen version in one unit of work.
TCopyResult CopyVersion(HWND parent, const std::string& familyName, const std::string& recipeNo,
                        const std::string& versionNo, const std::string& productSize,
                        const std::string& familyType, const std::string& today) {
    // Everything below goes through this unit, and only the Commit at the end makes it stand. The
    // early returns leave without committing, which is why the caller can say that nothing was
    // changed.
    TReportUnit unit(parent);
    // The full key, version included. It selects the control record and, further down, its
    // ingredients, as both tables have these five columns.
    const std::string chosen =
        " where Family_Name=" + SqlText(familyName) + " AND Recipe_No=" + SqlNumberText(recipeNo) +
        " AND Version_No=" + SqlNumberText(versionNo) + " AND Product_Size=" + SqlText(productSize) +
        " AND Family_Type=" + SqlText(familyType);
    std::vector<std::vector<std::string>> sources;
    if (!unit.Rows(
            (std::string("SELECT ") + ControlColumns + " FROM Master_Product_Control" + chosen).c_str(),
            sources))
        return CopyFailed;
    if (sources.empty())
        return CopyNothingFound;
    for (const std::vector<std::string>& source : sources) {
        // The same key without the version, taken from the fetched record, so that it covers all
        // versions of the product.
        const std::string product = " where Family_Name=" + SqlText(source[FamilyName]) +
                                    " AND Recipe_No=" + SqlNumberText(source[RecipeNo]) +
                                    " AND Product_Size=" + SqlText(source[ProductSize]) +
                                    " AND Family_Type=" + SqlText(source[FamilyType]);
        double highest = 0;
        // Archived versions are counted too, as there is no Archive condition: a number used by an
        // archived version is not given out again. With versions 1 to 4 on file, copying version 2
        // makes version 5.
        if (!unit.Number(("select top 1 Version_no from Master_Product_Control" + product +
                          " order by Version_No desc")
                             .c_str(),
                         highest))
            return CopyFailed;
        const std::string version = SqlNumber(highest + 1.0);
        // Created_Date becomes today and Version_No the new number; the remaining columns,
        // Created_Time among them, come from the source record.
        std::string insert = std::string("INSERT into Master_Product_Control (") + ControlColumns +
                             ") VALUES(" + SqlNumberText(source[RecipeNo]) + ", " +
                             SqlText(source[FamilyName]) + ", " + SqlText(source[FamilyType]) + ", " +
                             SqlText(source[ProductSize]) + ", " + SqlText(today) + ", " +
                             SqlText(source[CreatedTime]) + ", " + version;
        // The columns are added in runs of text and number so that each gets the right SQL form
        // while the order of ControlColumns is kept. Moving a column between the runs would shift
        // the values after it.
        for (int column : {PackageCode, UsedByDate, LabelColour, RecipeUnitsTotal, Comment})
            insert += ", " + SqlText(source[column]);
        for (int column : {Remill, QtyInStock, LossFactor})
            insert += ", " + SqlNumberText(source[column], 2);
        for (int column : {Archive, ProdProcess})
            insert += ", " + SqlText(source[column]);
        for (int column : {RunTime, DieChangeTime, Cost, WeightVolumn})
            insert += ", " + SqlNumberText(source[column], 2);
        insert += ", " + SqlText(source[ApprovedBy]) + ")";
        if (!unit.Exec(insert.c_str()))
            return CopyFailed;

        std::vector<std::vector<std::string>> ingredients;
        // Read with the chosen version's key, not the new one, which has no ingredients yet. The
        // positions used below are name 0, quantity per 1, quantity required 2, units 3, archive
        // 4.
        if (!unit.Rows(("SELECT Raw_Material_Name,Qty_Per,Qty_Required,Qty_Units,Archive FROM "
                        "Master_Product_Ingredient" +
                        chosen + " ORDER BY Raw_Material_Name")
                           .c_str(),
                       ingredients))
            return CopyFailed;
        for (const std::vector<std::string>& ingredient : ingredients) {
            // Each ingredient row carries the same key, version, date and time as the new control
            // record, which ties it to that version. A source without ingredients simply yields a
            // control record without them.
            std::string row =
                "INSERT INTO Master_Product_Ingredient "
                "(Recipe_No,Family_Name,Family_Type,Product_Size,Created_Date,"
                "Created_Time,Raw_Material_Name,Version_No,Qty_Per,Qty_Required,Qty_Units,Archive) VALUES(" +
                SqlNumberText(source[RecipeNo]) + ", " + SqlText(source[FamilyName]) + ", " +
                SqlText(source[FamilyType]) + ", " + SqlText(source[ProductSize]) + ", " + SqlText(today) +
                ", " + SqlText(source[CreatedTime]) + ", " + SqlText(ingredient[0]) + ", " + version + ", " +
                SqlNumberText(ingredient[1], 4) + ", " + SqlNumberText(ingredient[2], 4) + ", " +
                SqlText(ingredient[3]) + ", " + SqlText(ingredient[4]) + ")";
            if (!unit.Exec(row.c_str()))
                return CopyFailed;
        }
    }
    return unit.Commit() ? CopyDone : CopyFailed;
}

} // namespace

} // namespace report

// Asks for the record, copies it and reports the result. Leaving the page without a choice ends it
// before anything is read or written.
void MasterProductControlCopyWizard(HWND parent) {
    using namespace report;
    const TSystemTime now = LocalTimeNow();
    // Ten characters and the terminator fit with room to spare; the text goes into Created_Date of
    // both tables.
    char today[16];
    wsprintfA(today, "%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
    TRawPage page(parent, Title, Title);
    if (!page.Ask("Version No: 3.0 04/03/2006", 450, 180, Fields, RecordChosen))
        return;
    // The five cells must be read in the column order of the list's query in Fields; together they
    // form the key CopyVersion searches with.
    std::string familyName = page.Cell("ProductToCopy", 0);
    std::string recipeNo = page.Cell("ProductToCopy", 1);
    std::string versionNo = page.Cell("ProductToCopy", 2);
    std::string productSize = page.Cell("ProductToCopy", 3);
    std::string familyType = page.Cell("ProductToCopy", 4);
    page.Context.Output(parent, "Processing data please stand by...");
    switch (CopyVersion(parent, familyName, recipeNo, versionNo, productSize, familyType, today)) {
    case CopyDone:
        AppMessageBox(parent, "Master Product Control Record has been copied", "Information Message",
                      AppBoxIconInformation);
        break;
    case CopyNothingFound:
        AppMessageBox(parent, "The chosen product control record was not found; nothing was copied.",
                      "Warning Message", AppBoxIconError);
        break;
    case CopyFailed:
        AppMessageBox(parent, "The product control record could not be copied; nothing was changed.",
                      "Warning Message", AppBoxIconError);
        break;
    }
}
