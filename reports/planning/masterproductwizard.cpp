// Maintenance of one master product, pass after pass of one dialog: a new family name and/or product
// size (chosen or typed) either renames the product everywhere it is used or duplicates it under the new
// key; the product can be deleted with its recipe and specifications; its QC specifications can be copied
// to its other sizes.  Each of the three changes is one unit of work: a statement that fails takes that
// change back whole, so a product never ends up split between two names.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "asciitext.h"
#include "colours.h"
#include "fielddialog.h"
#include "heapstr.h"
#include "planning/masterproduct.h"
#include "planning/plansql.h"
#include "reportctx.h"
#include "reportunit.h"
#include "rptutil.h"
#include "seams.h"
#include "standardrun.h"

namespace report {

namespace {

const char* const Title = "Master Product Maintenance Wizard";
const char* const WarningCaption = "Warning Message";
const char* const InformationCaption = "Information Message";

// Every table that holds a master product's rows by its key, in the order a rename goes through them.
const char* const KeyTables[] = {
    "Master_Product", "Master_Product_Spec", "Master_Product_Control", "Master_Product_Ingredient",
    "Expense_List", "Product_QC_Spec", "Master_Order_Items", "Master_Product_Runs", "Master_Product_Return",
    "Finished_Product_Run_Adjust", "Reuse_Production_Run", "Master_Product_Transfer",
    "Master_Order_Qty_Allocated", "Delivery_Docket", "Master_Product_Packing", "Production_Expenses",
    "Raw_Material_Expenses", "NIR_Result", "Lab_Result", "Master_Product_Production",
    // The programme, batches, estimates, pallets, complaints and QC records of the product move with it.
    "Master_Product_Programme", "Raw_Material_Batch", "Raw_Mat_Prod_Estimate", "Prod_Est_Expense",
    "Fin_Prod_Trans_Pallets", "Customer_Complaint", "Production_QC"};

using TProductKey = TMasterProductKey;

// Builds the WHERE clause that picks out one product by all four parts of its key. It begins with
// a space and ends with a condition, so callers append it straight to a statement and may add
// further AND or ORDER BY text. The recipe number goes in without SqlText, so it must already have
// been turned into number text. The prefix goes before each column: with "RN_" the clause tests
// RN_Family_Name, RN_Recipe_No, RN_Family_Type and RN_Product_Size.
std::string ProductClause(const TProductKey& key, const char* prefix = "") {
    const std::string p = prefix;
    return " WHERE " + p + "Family_Name = " + SqlText(key.FamilyName) + " AND " + p +
           "Recipe_No = " + key.RecipeNo + " AND " + p + "Family_Type = " + SqlText(key.FamilyType) +
           " AND " + p + "Product_Size = " + SqlText(key.ProductSize);
}

// The lambda takes an unsigned char because toupper is undefined for negative values other than
// EOF, which a plain char can hold for accented letters.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// The field names given here are the contract with the wizard class, which reads the fields back
// by these strings. Renaming one means changing its GetText, GetCheck, GetCell or GetId call as
// well.
void BuildDialog(TFieldDialog& d) {
    const COLORREF blue = ParseColour("#0000CD"), black = ParseColour("#000000");
    d.SetSize(500, 300);
    d.AddField(FieldStatic, 20, 10, 150, 10, "Select a Master Product:", "", "", blue);
    // The column order of this select matters: Pass reads the cells by position, 0 for the family
    // name, 1 for the recipe number, 2 for the family type and 3 for the size.
    d.AddField(FieldList, 20, 20, 400, 80, "", "Family_Name",
               "select Family_Name,Recipe_No,Family_Type,Product_Size from Master_Product where archive='No' "
               "order by Family_Name,Recipe_No,Family_Type,Product_Size");
    d.AddField(FieldCheck, 20, 120, 140, 10, "Delete Record", "DelRecord");
    d.AddField(FieldCheck, 20, 140, 160, 10, "Copy Product QC Spec Records to all Sizes", "CopyQCSpec");
    d.AddField(FieldStatic, 20, 160, 180, 10, "or Replaced the Family Name with the one below");
    d.AddField(FieldCombo, 20, 170, 165, 60, "", "Replace",
               "select family_name from family_name order by family_name");
    d.AddField(FieldStatic, 200, 160, 200, 10, "or Create New Family Name to replace selected Master Product",
               "", "", black);
    d.AddField(FieldEdit, 200, 170, 100, 12, "", "NewFamilyName");
    d.AddField(FieldCheck, 20, 190, 180, 10, "Duplicate Master Product with above Family Name", "Duplicate");
    d.AddField(FieldStatic, 20, 210, 180, 10, "or Replaced the Product Size with the one below");
    d.AddField(FieldCombo, 20, 220, 165, 60, "", "ReplaceProduct_Size",
               "select product_size from Product_Size order by Product_Size");
    d.AddField(FieldStatic, 200, 210, 200, 10,
               "or Create New Product Size to replace selected Master Product", "", "", black);
    d.AddField(FieldEdit, 200, 220, 100, 12, "", "NewProduct_Size");
    d.AddField(FieldCheck, 20, 240, 180, 10, "Duplicate Master Product with above Product Size",
               "DuplicateProduct_Size");
    d.AddField(FieldStatic, 200, 240, 200, 10, "Select Units of Measure (Mandatory for New Product Size)", "",
               "", blue);
    // Acceptable insists on a unit only when a new size is typed. The unit is stored with that
    // size in the Product_Size table and plays no part in a change that uses an existing size.
    d.AddField(FieldCombo, 200, 250, 80, 60, "", "NewUnitsofMeasure",
               "select units from units order by units");
    d.AddField(FieldDefaultButton, 20, 260, 70, 14, "&Process", "Process");
    d.AddField(FieldCancelButton, 100, 260, 70, 14, "&Cancel", "Cancel");
}

// Carries out what the dialog asks for, one Pass per press of the process button. It holds
// references to the dialog and the report context, so both must outlive it. Pass checks the fields
// and fills key_, and the steps after it work from that key. Questions put to the database
// beforehand go through Count, while each change opens a unit of its own that ends in Commit or in
// the TakenBack message.
class TMasterProductWizard {
public:
    TMasterProductWizard(HWND parent, TFieldDialog& dialog, TReportContext& context)
        : parent_(parent), d_(dialog), context_(context) {}
    void Pass();

private:
    std::string Text(const char* name) { return d_.GetText(name); }
    void Warn(const char* text) { AppMessageBox(parent_, text, WarningCaption, AppBoxIconError); }
    void Inform(const char* text) { AppMessageBox(parent_, text, InformationCaption, AppBoxIconInformation); }
    // The argument is dropped into the middle of a sentence, so it must be a noun phrase without
    // an article: "deletion of the master product" gives "The deletion of the master product
    // failed and was taken back: nothing of it was changed."
    void TakenBack(const char* what) {
        Warn((std::string("The ") + what + " failed and was taken back: nothing of it was changed.").c_str());
    }
    // Runs one counting query in a short unit of its own, apart from the unit that later makes the
    // change. False means the query failed, and the count must then not be used; a count of zero
    // still returns true.
    bool Count(const std::string& sql, double& count) {
        TReportUnit unit(parent_);
        return unit.Number(sql.c_str(), count);
    }
    bool Acceptable();
    // False when the pass ends here.
    bool NameChange();
    bool Rename(TReportUnit& unit, const std::string& family, const std::string& size);
    bool Duplicate(TReportUnit& unit, const std::string& family, const std::string& size);
    bool Delete();
    void CopyQcSpec();

    HWND parent_;
    TFieldDialog& d_;
    TReportContext& context_;
    // Key of the selected product, filled afresh by each pass before any step uses it. RecipeNo is
    // held as SQL number text, as ProductClause needs it.
    TProductKey key_;
};

// Checks the combination of fields before anything is read or written. The tests form one chain,
// so the user sees only the first refusal: with no product selected and two family names given,
// the message is about the product.
bool TMasterProductWizard::Acceptable() {
    const char* refusal = nullptr;
    if (Text("Family_Name").empty())
        refusal = "Please select a Master Product";
    else if (!Text("Replace").empty() && !Text("NewFamilyName").empty())
        refusal = "You cannot select both Replace Family Name and New Family Name";
    else if (!Text("ReplaceProduct_Size").empty() && !Text("NewProduct_Size").empty())
        refusal = "You cannot select both Replace Product Size and New Product Size";
    else if (!Text("NewProduct_Size").empty() && Text("NewUnitsofMeasure").empty())
        refusal = "You must select a Units of Measure for a New Product Size";
    if (refusal)
        Warn(refusal);
    return !refusal;
}

// Runs the steps in a fixed order: name change, deletion, copy of the QC specifications. A step
// that was not asked for is passed over, and a name change or deletion that is refused, declined
// or taken back ends the pass, so nothing later runs after it.
void TMasterProductWizard::Pass() {
    if (!Acceptable())
        return;
    context_.Output(parent_, "Processing data please stand by...");
    key_.FamilyName = d_.GetCell("Family_Name", 0);
    // The recipe number is normalised here because the SQL built from this key places it without
    // quotes.
    key_.RecipeNo = SqlNumberText(d_.GetCell("Family_Name", 1));
    key_.FamilyType = d_.GetCell("Family_Name", 2);
    key_.ProductSize = d_.GetCell("Family_Name", 3);
    if (!NameChange())
        return;
    if (d_.GetCheck("DelRecord") && !Delete())
        return;
    if (d_.GetCheck("CopyQCSpec"))
        CopyQcSpec();
}

// Works out the new family name and size, checks that they are free, then renames or duplicates
// within one unit. An empty family or size means that part of the key stays as it is. True is
// returned both when the change was committed and when none was requested, so that Pass can go on
// to the other steps.
bool TMasterProductWizard::NameChange() {
    // Either tick box turns the whole change into a duplicate; which parts of the key change
    // depends on the name and size fields, not on which box was ticked.
    const bool duplicate = d_.GetCheck("Duplicate") || d_.GetCheck("DuplicateProduct_Size");
    const std::string newFamily = Text("NewFamilyName"), newSize = Text("NewProduct_Size");
    // Nothing was asked for under this heading, which is no error: the pass may still be meant for
    // a deletion or a QC copy.
    if (!duplicate && Text("Replace").empty() && newFamily.empty() && Text("ReplaceProduct_Size").empty() &&
        newSize.empty())
        return true;
    std::string family = Text("Replace"), size = Text("ReplaceProduct_Size");
    const bool typed = !newFamily.empty() || !newSize.empty();
    if (typed) {
        // Typed values are put into capitals before the checks, so the text that is looked up is
        // the same text that is later stored: "layer mash" is both searched for and inserted as
        // "LAYER MASH". Values chosen from the lists are used as they stand.
        family = Upper(newFamily);
        size = Upper(newSize);
    }
    // Reached only when a duplicate box is ticked with no name or size given. Without this stop
    // the copy would be made under the product's own key.
    if (family.empty() && size.empty()) {
        Warn("Please choose a Family Name or a Product Size for the duplicate of the Master Product");
        return false;
    }
    double count = 0;
    // A typed name must be new to its lookup table, because it is inserted there further down. A
    // name chosen from a list is in its table already, so there the question is whether a product
    // already has the resulting key.
    if (typed) {
        if (!family.empty()) {
            if (!Count("select count(*) from Family_Name WHERE Family_Name = " + SqlText(family), count))
                return false;
            if (count > 0) {
                Warn("Sorry this Family Name exits please enter a new one.");
                return false;
            }
        }
        if (!size.empty()) {
            if (!Count("select count(*) from Product_Size WHERE Product_Size = " + SqlText(size), count))
                return false;
            if (count > 0) {
                Warn("Sorry this Product Size exits please enter a new one.");
                return false;
            }
        }
    } else {
        // The key the product would have: both parts when both change.
        TProductKey target = key_;
        if (!family.empty())
            target.FamilyName = family;
        if (!size.empty())
            target.ProductSize = size;
        if (!Count("select count(*) from Master_Product" + ProductClause(target), count))
            return false;
        if (count > 0) {
            Inform("Sorry but the replaced Family Name for this Master Product exists in the system please "
                   "choose "
                   "again ");
            return false;
        }
    }
    // Opened only after the checks have passed. The lookup rows and the product's rows share this
    // unit, so a rename or duplicate that fails does not leave a new family name or size behind in
    // the lists.
    TReportUnit unit(parent_);
    if (typed && !family.empty())
        unit.Exec(("insert into Family_Name (Family_Name,Certified,Archive) VALUES(" + SqlText(family) +
                   ",'No','No')")
                      .c_str());
    if (typed && !size.empty())
        unit.Exec(("insert into Product_Size (Product_Size,Units,Archive) VALUES(" + SqlText(size) + "," +
                   SqlText(Text("NewUnitsofMeasure")) + ",'No')")
                      .c_str());
    // The result of either call is not looked at here, since a failed statement shows up when
    // Commit returns false. The Ok test spares the long run of updates when a lookup insert has
    // already failed.
    if (unit.Ok())
        duplicate ? Duplicate(unit, family, size) : Rename(unit, family, size);
    if (unit.Commit())
        return true;
    TakenBack(duplicate ? "duplicate of the master product" : "renaming of the master product");
    return false;
}

// Tables that name a product a second time, by the prefix of those columns: a run that reused another
// run's product, and an allocation's run (the stock allocated to a product is summed by these columns,
// so an allocation left under the old name would leave the renamed product's stock unallocated).
const struct {
    const char* Table;
    const char* Prefix;
} SecondKeys[] = {{"Reuse_Production_Run", "Reuse_"}, {"Master_Order_Qty_Allocated", "RN_"}};

// The parts of the key that are given set to their new values in one table's rows of the product, in one
// statement, and in the rows that name the product a second time.
bool ReplaceKeyParts(TReportUnit& unit, const char* table, const TProductKey& key, const std::string& family,
                     const std::string& size) {
    // Builds the SET part for the columns with the given prefix, placing the comma only when both
    // parts are present. At least one of the two must be non-empty, as otherwise nothing would
    // follow SET.
    auto set = [&](const std::string& prefix) {
        std::string text;
        if (!family.empty())
            text += prefix + "Family_Name = " + SqlText(family);
        if (!size.empty())
            text += (text.empty() ? "" : ", ") + prefix + "Product_Size = " + SqlText(size);
        return " SET " + text;
    };
    // The rows are found by the old key, so each update must be built from the key as it was
    // before the change.
    if (!unit.Exec((std::string("update ") + table + set("") + ProductClause(key)).c_str()))
        return false;
    // The second set of columns needs its own statement with its own condition: a row may name the
    // product there while its main key belongs to another product, and the first update does not
    // touch such a row.
    for (const auto& second : SecondKeys)
        if (SameNoCase(table, second.Table) &&
            !unit.Exec(
                (std::string("update ") + table + set(second.Prefix) + ProductClause(key, second.Prefix))
                    .c_str()))
            return false;
    return true;
}

// Takes the product's rows in each table of KeyTables to the new key and stops at the first
// failure, leaving commit or withdrawal to the caller. A further table that stores the product key
// must be added to that list, or its rows will keep the old name after a rename.
bool TMasterProductWizard::Rename(TReportUnit& unit, const std::string& family, const std::string& size) {
    for (const char* table : KeyTables) {
        // Both parts in one statement per table: a key halfway between the old and the new one may
        // belong to another product, and a row moved there first would clash with it.
        bool done = family.empty() ? ReplaceMasterProductSize(unit, table, key_, size)
                    : size.empty() ? ReplaceMasterProductFamilyName(unit, table, key_, family)
                                   : ReplaceKeyParts(unit, table, key_, family, size);
        if (!done)
            return false;
    }
    return true;
}

bool TMasterProductWizard::Duplicate(TReportUnit& unit, const std::string& family, const std::string& size) {
    return DuplicateMasterProduct(unit, key_, family, size);
}

// Refuses a product that has production rows or runs, asks for confirmation, then deletes in one
// unit. False covers a failed count, a refusal, a declined question and a deletion that was taken
// back; Pass treats them alike and stops.
bool TMasterProductWizard::Delete() {
    // One clause serves both the counts and the deletions, so what is checked and what is removed
    // are chosen by the same key.
    const std::string clause = ProductClause(key_);
    double runs = 0, made = 0;
    if (!Count("SELECT count(*) FROM Master_Product_Production" + clause, made) ||
        !Count("SELECT count(*) FROM Master_Product_Runs" + clause, runs))
        return false;
    // A row in either table is enough to refuse: no production records and one run give 1, and the
    // product stays.
    if (runs + made != 0) {
        Warn("This Master Product has been used in Production and cannot be deleted");
        return false;
    }
    if (AppMessageBox(parent_, "Please confirm the Complete Deletion of this Master Product Record !",
                      "Update Stock Location", MB_YESNO | AppBoxIconInformation) != IDYES) {
        Inform("Wizard Program has been Terminated");
        return false;
    }
    TReportUnit unit(parent_);
    // The rows that depend on the product go first and the Master_Product row goes last, so the
    // product is still there while its ingredients, specifications and control records are being
    // removed.
    const char* const steps[][2] = {
        {"Deleting Ingredient Records...", "Master_Product_Ingredient"},
        {"Deleting Master Product Specification Records...", "Master_Product_Spec"},
        {"Deleting Master Product Quality Control Specification Records...", "Product_QC_Spec"},
        {"Deleting Master Product Control Records...", "Master_Product_Control"},
        {"Deleting Master Product Records...", "Master_Product"},
    };
    for (const auto& step : steps) {
        context_.Output(parent_, "%s", step[0]);
        // Leaving the loop is enough on failure: Commit then returns false, and the message below
        // reports the deletion as taken back.
        if (!unit.Exec((std::string("DELETE FROM ") + step[1] + clause).c_str()))
            break;
    }
    if (unit.Commit())
        return true;
    TakenBack("deletion of the master product");
    return false;
}

// Gives the selected product's QC items to the other sizes of the same family, recipe and type.
// Both lists are read in full before the first insert, and all inserts share one unit, so the
// other sizes receive either the whole copy or none of it.
void TMasterProductWizard::CopyQcSpec() {
    TReportUnit unit(parent_);
    std::vector<std::vector<std::string>> items, sizes;
    // Leaves out the size on purpose: the same text finds the sister sizes here and, with a size
    // and item added, tests each of them for an existing row below.
    const std::string sameProduct = " WHERE Family_Name = " + SqlText(key_.FamilyName) +
                                    " AND Recipe_No = " + key_.RecipeNo +
                                    " AND Family_Type = " + SqlText(key_.FamilyType);
    if (!unit.Rows(
            ("SELECT Item_Name,Min_Value,Min_Action,Max_Value,Max_Action,Target_Value,Tolerence,Comment,"
             "Sink_test,Sink_Percent,Bulk_Density,Durability,Fines,Oil_Loss,Diam_Check,Diam_Check_Max,"
             "Length_Min,Length_Max,Water FROM Product_QC_Spec" +
             ProductClause(key_) + " ORDER BY Item_Name")
                .c_str(),
            items) ||
        !unit.Rows(("select Product_Size from Master_Product" + sameProduct + " AND Product_Size <> " +
                    SqlText(key_.ProductSize) + " ORDER BY Product_Size")
                       .c_str(),
                   sizes)) {
        TakenBack("copy of the QC specifications");
        return;
    }
    if (items.empty())
        return;
    auto n = [](const std::string& text) { return SqlNumberText(text, 2); };
    for (const auto& q : items)
        for (const auto& size : sizes) {
            // An item that a size already has keeps its own values, so copying never overwrites
            // limits set for that size, and a second copy adds nothing. With three items and two
            // other sizes, at most six rows are inserted.
            double there = 0;
            if (!unit.Number(("select count(*) from Product_QC_Spec" + sameProduct +
                              " AND Product_Size = " + SqlText(size[0]) + " AND Item_Name = " + SqlText(q[0]))
                                 .c_str(),
                             there))
                break;
            if (there != 0)
                continue;
            std::string sql =
                "insert into Product_QC_Spec (Recipe_No,Family_Name,Product_Size,Family_Type,Item_Name,"
                "Min_Value,Min_Action,Max_Value,Max_Action,Target_Value,Tolerence,Comment,Sink_test,"
                "Sink_Percent,Bulk_Density,Durability,Fines,Oil_Loss,Diam_Check,Diam_Check_Max,"
                "Length_Min,Length_Max,Water) VALUES(" +
                key_.RecipeNo + ", " + SqlText(key_.FamilyName) + ", " + SqlText(size[0]) + ", " +
                SqlText(key_.FamilyType) + ", " + SqlText(q[0]) + ", " + n(q[1]) + ", " + SqlText(q[2]) +
                ", " + n(q[3]) + ", " + SqlText(q[4]) + ", " + n(q[5]) + ", " + n(q[6]) + ", " +
                SqlText(q[7]) + ", " + SqlText(q[8]);
            // Columns 9 to 18 of the select, Sink_Percent to Water, are ten numbers in a row in
            // the same order as in the insert list. A column added to or moved in either list must
            // be matched in the other and in these bounds.
            for (int column = 9; column <= 18; ++column)
                sql += ", " + n(q[column]);
            if (!unit.Exec((sql + ")").c_str()))
                break;
        }
    if (!unit.Commit()) {
        TakenBack("copy of the QC specifications");
        return;
    }
    Inform("Product QC Spec Records have been copied to other Product sizes");
}

} // namespace

} // namespace report

// The empty size tells ReplaceKeyParts to leave the size alone, so newFamilyName must not be
// empty. Works on a single table in the caller's unit and does not commit; changing the whole
// product means one call per table.
bool ReplaceMasterProductFamilyName(report::TReportUnit& unit, const char* table,
                                    const report::TMasterProductKey& key, const std::string& newFamilyName) {
    return report::ReplaceKeyParts(unit, table, key, newFamilyName, "");
}

// Counterpart for the size: the empty family name leaves the family as it is, and newProductSize
// must hold a value.
bool ReplaceMasterProductSize(report::TReportUnit& unit, const char* table,
                              const report::TMasterProductKey& key, const std::string& newProductSize) {
    return report::ReplaceKeyParts(unit, table, key, "", newProductSize);
}

// Copies the product with its newest control record and that version's ingredients, its expenses,
// its specifications and its QC items. An empty family or size keeps the value of the source.
// Statements run in the caller's unit and the first failure returns false without a commit, so the
// caller has to finish the unit. Only the QC items are tested for existing rows under the new key,
// so the caller should first make sure that key is free, as NameChange does.
bool DuplicateMasterProduct(report::TReportUnit& unit, const report::TMasterProductKey& key,
                            const std::string& family, const std::string& size) {
    using namespace report;
    using TRows = std::vector<std::vector<std::string>>;
    const std::string clause = ProductClause(key);
    // These two decide the key of each copied row and return it ready for SQL. With family empty
    // and size "25KG", a row of family A in size 10KG is written as family A in size 25KG.
    auto targetFamily = [&](const std::string& row) { return SqlText(family.empty() ? row : family); };
    auto targetSize = [&](const std::string& row) { return SqlText(size.empty() ? row : size); };
    auto n = [](const std::string& text, int decimals) { return SqlNumberText(text, decimals); };

    TRows products;
    if (!unit.Rows(
            ("select Recipe_No,Family_Name,Family_Type,Product_Size,Min_Order_Qty,Min_Stock,Units,Max_Stock,"
             "Comment,Archive,Expire_Months,Accounting_No from Master_Product" +
             clause)
                .c_str(),
            products))
        return false;
    // No such product means there is nothing to copy, which counts as success.
    if (products.empty())
        return true;
    for (const auto& r : products)
        if (!unit.Exec(
                ("INSERT INTO Master_Product (Recipe_No,Family_Name,Family_Type,Product_Size,Min_Order_Qty,"
                 "Min_Stock,Units,Max_Stock,Comment,Archive,Expire_Months,Accounting_No) VALUES(" +
                 n(r[0], 0) + ", " + targetFamily(r[1]) + ", " + SqlText(r[2]) + ", " + targetSize(r[3]) +
                 ", " + n(r[4], 2) + ", " + n(r[5], 2) + ", " + SqlText(r[6]) + ", " + n(r[7], 2) + ", " +
                 SqlText(r[8]) + ", " + SqlText(r[9]) + ", " + n(r[10], 0) + ", " + SqlText(r[11]) + ")")
                    .c_str()))
            return false;

    // Only the control record with the highest version number is taken: of versions 1, 2 and 3 the
    // duplicate receives version 3 alone, still numbered 3. A product without a control record
    // yields no rows, and the ingredient copy inside the loop is then skipped too.
    TRows controls;
    if (!unit.Rows(
            ("SELECT TOP 1 "
             "Recipe_No,Family_Type,Family_Name,Product_Size,Created_Date,Created_Time,Version_No,"
             "Package_Code,Used_by_date,Label_Colour,Recipe_Units_Total,Comment,Remill,Loss_Factor,Archive,"
             "Prod_Process,Run_Time,Die_Change_Time,Weight_Volumn,Approved_By from Master_Product_Control" +
             clause + " order by Version_No DESC")
                .c_str(),
            controls))
        return false;
    for (const auto& c : controls) {
        if (!unit.Exec(("INSERT INTO Master_Product_Control (Recipe_No,Family_Type,Family_Name,Product_Size,"
                        "Created_Date,Created_Time,Version_No,Package_Code,Used_by_date,Label_Colour,"
                        "Recipe_Units_Total,Comment,Remill,Loss_Factor,Archive,Prod_Process,Run_Time,Die_"
                        "Change_Time,"
                        "Weight_Volumn,Approved_By) VALUES(" +
                        n(c[0], 0) + ", " + SqlText(c[1]) + ", " + targetFamily(c[2]) + ", " +
                        targetSize(c[3]) + ", " + SqlDate(c[4]) + ", " + SqlText(c[5]) + ", " + n(c[6], 0) +
                        ", " + SqlText(c[7]) + ", " + SqlText(c[8]) + ", " + SqlText(c[9]) + ", " +
                        SqlText(c[10]) + ", " + SqlText(c[11]) + ", " + n(c[12], 2) + ", " + n(c[13], 2) +
                        ", " + SqlText(c[14]) + ", " + SqlText(c[15]) + ", " + n(c[16], 2) + ", " +
                        n(c[17], 2) + ", " + n(c[18], 2) + ", " + SqlText(c[19]) + ")")
                           .c_str()))
            return false;
        // Limited to the version just copied, so ingredients of older versions do not end up in
        // the duplicate without a control record to go with them.
        TRows ingredients;
        if (!unit.Rows(("SELECT Raw_Material_Name,Qty_Per,Qty_Required,Qty_Units,Archive from "
                        "Master_Product_Ingredient" +
                        clause + " AND Version_No = " + n(c[6], 0))
                           .c_str(),
                       ingredients))
            return false;
        // The key, version and creation date and time come from the control row, which ties the
        // copied ingredients to the copied version; only the material, quantities, units and
        // archive mark come from the ingredient row. Quantities keep four decimals, against two
        // for most other figures here.
        for (const auto& i : ingredients)
            if (!unit.Exec(
                    ("INSERT INTO Master_Product_Ingredient (Recipe_No,Family_Type,Family_Name,Product_Size,"
                     "Created_Date,Created_Time,Raw_Material_Name,Version_No,Qty_Per,Qty_Required,Qty_Units,"
                     "Archive) VALUES(" +
                     n(c[0], 0) + ", " + SqlText(c[1]) + ", " + targetFamily(c[2]) + ", " + targetSize(c[3]) +
                     ", " + SqlDate(c[4]) + ", " + SqlText(c[5]) + ", " + SqlText(i[0]) + ", " + n(c[6], 0) +
                     ", " + n(i[1], 4) + ", " + n(i[2], 4) + ", " + SqlText(i[3]) + ", " + SqlText(i[4]) +
                     ")")
                        .c_str()))
                return false;
    }

    // The key columns are not selected, so the inserts below take the recipe, type, family and
    // size from the key that was passed in.
    TRows expenses;
    if (!unit.Rows(
            ("SELECT "
             "Expense_Description,Expense_Cost,Base_Units,Units,Total_Units,Apply_Scale_Factor,Archive "
             "from Expense_List" +
             clause)
                .c_str(),
            expenses))
        return false;
    for (const auto& e : expenses)
        if (!unit.Exec(("INSERT INTO Expense_List "
                        "(Recipe_No,Family_Type,Family_Name,Product_Size,Expense_Description,"
                        "Expense_Cost,Base_Units,Units,Total_Units,Apply_Scale_Factor,Archive) VALUES(" +
                        key.RecipeNo + ", " + SqlText(key.FamilyType) + ", " + targetFamily(key.FamilyName) +
                        ", " + targetSize(key.ProductSize) + ", " + SqlText(e[0]) + ", " + n(e[1], 3) + ", " +
                        n(e[2], 0) + ", " + SqlText(e[3]) + ", " + n(e[4], 3) + ", " + SqlText(e[5]) + ", " +
                        SqlText(e[6]) + ")")
                           .c_str()))
            return false;

    // Unlike the control record, the specifications are copied for every version, each row keeping
    // its own version number, date and time.
    TRows specs;
    if (!unit.Rows(
            ("SELECT "
             "Spec_Date,Spec_Time,Recipe_No,Family_Name,Family_Type,Product_Size,Constituent,Version_No,"
             "Min_Value,Min_Action,Max_Value,Max_Action,Target_Value,Tolerence,Units,Archive FROM "
             "Master_Product_Spec" +
             clause)
                .c_str(),
            specs))
        return false;
    for (const auto& s : specs)
        if (!unit.Exec(
                ("INSERT INTO Master_Product_Spec (Spec_Date,Spec_Time,Recipe_No,Family_Name,Family_Type,"
                 "Product_Size,Constituent,Version_No,Min_Value,Min_Action,Max_Value,Max_Action,Target_Value,"
                 "Tolerence,Units,Archive) VALUES(" +
                 SqlDate(s[0]) + ", " + SqlText(s[1]) + ", " + n(s[2], 0) + ", " + targetFamily(s[3]) + ", " +
                 SqlText(s[4]) + ", " + targetSize(s[5]) + ", " + SqlText(s[6]) + ", " + n(s[7], 0) + ", " +
                 n(s[8], 2) + ", " + SqlText(s[9]) + ", " + n(s[10], 2) + ", " + SqlText(s[11]) + ", " +
                 n(s[12], 2) + ", " + n(s[13], 2) + ", " + SqlText(s[14]) + ", " + SqlText(s[15]) + ")")
                    .c_str()))
            return false;

    TRows items;
    if (!unit.Rows(("SELECT Recipe_No,Family_Name,Family_Type,Product_Size,Item_Name,Target_Value,Tolerence,"
                    "Min_Value,Max_Value,Min_Action,Max_Action,Comment FROM Product_QC_Spec" +
                    clause)
                       .c_str(),
                   items))
        return false;
    for (const auto& q : items) {
        // The new key may already hold QC items, so each one is looked for under that key and only
        // a missing one is inserted; a row already there is left as it is.
        double there = 0;
        if (!unit.Number(("select count(*) from Product_QC_Spec WHERE Family_Name = " + targetFamily(q[1]) +
                          " AND Product_Size = " + targetSize(q[3]) + " AND Recipe_No = " + key.RecipeNo +
                          " AND Family_Type = " + SqlText(key.FamilyType) +
                          " AND Item_Name = " + SqlText(q[4]))
                             .c_str(),
                         there))
            return false;
        if (there == 0 &&
            !unit.Exec(
                ("INSERT INTO Product_QC_Spec (Recipe_No,Family_Name,Family_Type,Product_Size,Item_Name,"
                 "Target_Value,Tolerence,Min_Value,Max_Value,Min_Action,Max_Action,Comment) VALUES(" +
                 n(q[0], 0) + ", " + targetFamily(q[1]) + ", " + SqlText(q[2]) + ", " + targetSize(q[3]) +
                 ", " + SqlText(q[4]) + ", " + n(q[5], 2) + ", " + n(q[6], 2) + ", " + n(q[7], 2) + ", " +
                 n(q[8], 2) + ", " + SqlText(q[9]) + ", " + SqlText(q[10]) + ", " + SqlText(q[11]) + ")")
                    .c_str()))
            return false;
    }
    return true;
}

// Entry point: prepares the report context and the dialog, then alternates between showing the
// dialog and running a pass until the user leaves. It returns only after the report files are
// closed and the temporary string is released.
void MasterProductWizard(HWND parent) {
    using namespace report;
    char* pagePath = nullptr;
    TakeTempString(&pagePath);
    TReportContext context(Title, Title);
    // Wrapping the work in a lambda lets it return early, on a failed open or on cancel, and still
    // reach the clean-up after the call. The dialog and the wizard are also destroyed before the
    // report files are closed.
    auto run = [&]() {
        if (!OpenReportFiles(context, parent, "wzMasProd", 'A', pagePath))
            return;
        LoadReportingCompany(context, parent);
        TFieldDialog dialog(Title, "Version No : 3.07 20/12/2006");
        BuildDialog(dialog);
        TMasterProductWizard wizard(parent, dialog, context);
        for (;;) {
            // A result of zero or less, or the cancel button, ends the wizard. Any other result
            // runs one pass, after which the same dialog object is shown again, whether the pass
            // succeeded or was refused.
            const int result = dialog.Run(parent);
            if (result <= 0 || result == dialog.GetId("Cancel"))
                return;
            wizard.Pass();
        }
    };
    run();
    CloseReportFiles(context);
    ReleaseTempString(&pagePath);
}
