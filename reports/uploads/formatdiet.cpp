// The diet upload of the feed-formulation program: each diet line makes its recipe number, family name
// and type, a master product for every product size the user picks and a new product control version of
// every size the product has; the ingredient and specification lines that follow fill that version.
#include <memory>
#include <string>

#include "asciitext.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"
#include "textbuffer.h"
#include "uploadformats.h"
#include "uploadframe.h"

namespace report {

namespace {

const char* const LogHeadings[] = {"Product Code", "Family Name", "Family Type"};

const TUploadTexts Texts = {"Upload Format Data Diets",
                            "mpupload",
                            nullptr,
                            "<b> Version No :</b><br> 3.04 05/05/2005",
                            "Select file to upload Format Diet data from:",
                            RGB(0x00, 0x00, 0x00),
                            "",
                            240,
                            120,
                            nullptr,
                            0,
                            0,
                            {},
                            "Upload Format Data Diets",
                            LogHeadings,
                            nullptr,
                            100};

// The diet being read, kept from line to line.
struct TDiet {
    int RecipeNo = 0;
    std::string FamilyName, FamilyType, ProductText;
    double BatchFactor = 0;
    int Version = 0;         // the version the last control row was given
    std::string ProductSize; // the product size last read from the database
};

class TDietUpload {
public:
    explicit TDietUpload(TUploadWizard& wizard) : wizard_(wizard) {}

    void Line(const std::string& line) {
        TDietLine diet;
        const TLineVerdict verdict = ReadDietLine(line, diet);
        if ((diet.Kind == "4" || diet.Kind == "3") && refusedAt_ > 0) {
            wizard_.RefuseLine("belongs to the diet of line " + std::to_string(refusedAt_) +
                               ", which was not read");
            return;
        }
        if (diet.Kind == "1") {
            DietLine(diet, verdict);
            return;
        }
        // A line of another kind is passed over.
        if (!wizard_.Accept(verdict))
            return;
        if (diet.Kind == "4")
            IngredientLine(diet);
        else
            SpecLine(diet);
    }

private:
    // The key of the current product as every statement of the line writes it.
    void AppendProduct(TTextBuffer& sql) {
        sql += " where Family_Name=";
        AppendSqlLiteral(sql, diet_.FamilyName.c_str());
        sql += " and Family_Type=";
        AppendSqlLiteral(sql, diet_.FamilyType.c_str());
        sql += " and Recipe_No=";
        sql += SqlNumber(diet_.RecipeNo);
    }
    // The product's family name, family type, the size and the recipe number as values of an insert.
    void AppendProductValues(TTextBuffer& sql, const std::string& size) {
        for (const char* text : {diet_.FamilyName.c_str(), diet_.FamilyType.c_str(), size.c_str()}) {
            AppendSqlLiteral(sql, text);
            sql += ",";
        }
        sql += SqlNumber(diet_.RecipeNo);
    }

    void DietLine(const TDietLine& line, const TLineVerdict& verdict);
    void AddMasterRow(const char* table, const std::string& value, const char* failureText);
    int AskProductSizes();
    void NewVersions();
    void IngredientLine(const TDietLine& line);
    void SpecLine(const TDietLine& line);

    TUploadWizard& wizard_;
    TStatementPair first_, second_;
    TDiet diet_;
    // The line of a diet line that was refused: its ingredient and specification lines are refused
    // too, never booked under the diet before it.  0 while the diet was read.
    long refusedAt_ = 0;
};

// A row of a one-column master table (Recipe_No aside) unless it is there.
void TDietUpload::AddMasterRow(const char* table, const std::string& value, const char* failureText) {
    TTextBuffer sql("select count(*) from ");
    sql += table;
    sql += " where ";
    sql += table;
    sql += "=";
    AppendSqlLiteral(sql, value.c_str());
    if (!wizard_.Missing(*first_.Statement, sql.GetText()))
        return;
    sql = "insert into ";
    sql += table;
    sql += " (";
    sql += table;
    sql += ",Archive) values(";
    AppendSqlLiteral(sql, value.c_str());
    sql += ",'No')";
    wizard_.Insert(*first_.Statement, sql.GetText(), failureText);
}

void TDietUpload::DietLine(const TDietLine& line, const TLineVerdict& verdict) {
    refusedAt_ = 0;
    if (!wizard_.Accept(verdict)) {
        refusedAt_ = wizard_.LineNumber();
        return;
    }
    diet_.RecipeNo = static_cast<int>(line.RecipeNo);
    TTextBuffer sql("select count(*) from Recipe_No where Recipe_No=");
    sql += SqlNumber(diet_.RecipeNo);
    if (wizard_.Missing(*first_.Statement, sql.GetText())) {
        sql = "insert into Recipe_No (Recipe_No,Archive) values(";
        sql += SqlNumber(diet_.RecipeNo);
        sql += ",'No')";
        wizard_.Insert(*first_.Statement, sql.GetText(),
                       "Could not insert Product Code Record!  The error returned was:\n %s");
    }
    diet_.ProductText = line.ProductText;
    diet_.FamilyName = line.FamilyName;
    diet_.FamilyType = line.FamilyType;
    // Both tables report a failure in the same words, as the plant has always seen them.
    AddMasterRow("Family_Name", diet_.FamilyName,
                 "Could not insert Family Name Record!  The error returned was:\n %s");
    AddMasterRow("Family_Type", diet_.FamilyType,
                 "Could not insert Family Name Record!  The error returned was:\n %s");
    diet_.BatchFactor = line.BatchSize / 1000;
    if (AskProductSizes() > 0)
        NewVersions();
}

// Asks product sizes until the user cancels; each chosen size gets its master product.  Returns how
// many were chosen.
int TDietUpload::AskProductSizes() {
    int chosen = 0;
    std::unique_ptr<TParamDialog> dialog(MakeParamDialog("Select a Product Size", nullptr));
    if (!dialog)
        return 0;
    std::string product = "Product :" + diet_.ProductText;
    dialog->SetSize(200, 130);
    dialog->AddField({FieldStatic, 20, 10, 160, 10, product.c_str(), "", ""});
    dialog->AddField({FieldStatic, 20, 20, 160, 10, "Select a Product Size: (Mandatory)", "", ""});
    dialog->AddField({FieldCombo, 20, 30, 160, 80, "", "ProductSize",
                      "select product_size from product_size order by product_size"});
    dialog->AddField({FieldDefaultButton, 20, 100, 70, 14, "&Process", "Process", ""});
    dialog->AddField({FieldCancelButton, 110, 100, 70, 14, "&Cancel", "Cancel", ""});
    for (;;) {
        int result = dialog->Run(wizard_.Parent);
        if (result == 0 || result == dialog->GetId("Cancel"))
            return chosen;
        std::string size = dialog->GetText("ProductSize");
        if (size.empty()) {
            AppMessageBox(wizard_.Parent, "Please select a Product Size", "No Product Size", AppBoxIconError);
            continue;
        }
        TTextBuffer sql("select count(*) from master_product");
        AppendProduct(sql);
        sql += " and Product_Size=";
        AppendSqlLiteral(sql, size.c_str());
        long existing = wizard_.Count(*first_.Statement, sql.GetText());
        if (existing == 0) {
            sql = "insert into Master_Product (Family_Name,Family_Type,Product_Size,Recipe_No,Archive) "
                  "values (";
            AppendProductValues(sql, size);
            sql += ",'No')";
            if (!wizard_.Insert(*first_.Statement, sql.GetText(),
                                "Could not insert Master Product record!  The error returned was:\n %s"))
                existing = -1;
        }
        // A size whose master product could not be counted or written is no choice: its failure has been
        // shown, and saying it was created would hide it.
        if (existing < 0)
            continue;
        ++chosen;
        AppMessageBox(wizard_.Parent, "New Master Product Record created select another one or Cancel ",
                      "Information Message", AppBoxIconError);
    }
}

// A new control version for every size the product has, not only the sizes just chosen.
void TDietUpload::NewVersions() {
    TTextBuffer sizes("select product_size from master_product");
    AppendProduct(sizes);
    if (!wizard_.Run(*first_.Statement, sizes.GetText()))
        return;
    TSQLStatement& rows = *first_.Statement;
    for (int rc = rows.Fetch(); IsFetchedRow(rc); rc = rows.Fetch()) {
        int length = 0;
        diet_.ProductSize = rows.ColumnText(0, &length);
        // The next version follows the highest one: counting the versions would give a number again
        // that is still in use once an older version has been deleted.
        TTextBuffer sql("select max(Version_No) from master_product_control");
        AppendProduct(sql);
        sql += " and Product_Size=";
        AppendSqlLiteral(sql, diet_.ProductSize.c_str());
        long highest = wizard_.Count(*second_.Statement, sql.GetText());
        if (highest < 0)
            continue; // without the highest version there is no number to give
        diet_.Version = static_cast<int>(highest) + 1;
        wizard_.Context.Output(wizard_.Parent, " Family Name: %s, Recipe Number: %i",
                               diet_.FamilyName.c_str(), diet_.RecipeNo);
        sql = "insert into Master_Product_Control "
              "(Family_Name,Family_Type,Product_Size,Recipe_No,Created_Date,Created_Time,Archive,Version_No)"
              " values (";
        AppendProductValues(sql, diet_.ProductSize);
        sql += ",";
        AppendSqlLiteral(sql, wizard_.StartDate().c_str());
        sql += ",";
        AppendSqlLiteral(sql, wizard_.StartTime().c_str());
        sql += ",'No',";
        sql += SqlNumber(diet_.Version);
        sql += ")";
        wizard_.Insert(*second_.Statement, sql.GetText(),
                       "Could not insert Master Product Control record!  The error returned was:\n %s");
    }
    rows.CloseCursor();
}

void TDietUpload::IngredientLine(const TDietLine& line) {
    if (line.RecipeNo != diet_.RecipeNo) {
        wizard_.Context.Output(wizard_.Parent,
                               " - Master Product Ingredient record has incorrect Product Code (%s).",
                               line.RecipeText.c_str());
        return;
    }
    const double quantity = line.Quantity;
    double required = quantity * 10 * diet_.BatchFactor;
    const std::string& number = line.RawNoText;
    const std::string& name = line.RawName;

    // The number goes in as the file wrote it, quoted; the database reads it as the number column.
    TTextBuffer sql("select count(*) from raw where raw_material_Name=");
    AppendSqlLiteral(sql, name.c_str());
    sql += " and raw_material_no=";
    AppendSqlLiteral(sql, number.c_str());
    if (wizard_.Missing(*first_.Statement, sql.GetText())) {
        sql = "insert into raw (raw_material_name,Raw_Material_No,No_Stock_Control,Units,Certified,archive) "
              "values(";
        AppendSqlLiteral(sql, name.c_str());
        sql += ",";
        AppendSqlLiteral(sql, number.c_str());
        sql += ",'Yes','kg','No','No')";
        wizard_.Insert(*first_.Statement, sql.GetText(),
                       "Could not insert Raw Material record!  The error returned was:\n %s");
    }
    if (name == "REWORK") {
        sql = " update Master_Product_Control set Remill=";
        sql += SqlNumber(required, 2);
        AppendProduct(sql);
        sql += " and Created_Date=";
        AppendSqlLiteral(sql, wizard_.StartDate().c_str());
        sql += " and Created_Time=";
        AppendSqlLiteral(sql, wizard_.StartTime().c_str());
        sql += " ";
        wizard_.Run(*first_.Statement, sql.GetText());
    }

    sql = "select Product_Size, Created_Date, Created_Time from master_product_control";
    AppendProduct(sql);
    sql += " and Version_No=";
    sql += SqlNumber(diet_.Version);
    if (!wizard_.Run(*first_.Statement, sql.GetText()))
        return;
    TSQLStatement& rows = *first_.Statement;
    for (int rc = rows.Fetch(); IsFetchedRow(rc); rc = rows.Fetch()) {
        int length = 0;
        diet_.ProductSize = rows.ColumnText(0, &length);
        std::string date = rows.ColumnText(1, &length);
        std::string time = rows.ColumnText(2, &length);
        TTextBuffer count("select count(*) from master_product_ingredient");
        AppendProduct(count);
        count += " and created_date=";
        AppendSqlLiteral(count, date.c_str());
        count += " and created_time=";
        AppendSqlLiteral(count, time.c_str());
        count += " and product_size=";
        AppendSqlLiteral(count, diet_.ProductSize.c_str());
        count += " and Raw_Material_Name=";
        AppendSqlLiteral(count, name.c_str());
        if (!wizard_.Missing(*second_.Statement, count.GetText()))
            continue;
        TTextBuffer insert(
            "insert into Master_Product_Ingredient (Family_Name,Family_Type,Product_Size,Recipe_No,"
            "Created_Date,Created_Time,Raw_Material_Name,Qty_Required,Qty_Per,Version_No) values (");
        AppendProductValues(insert, diet_.ProductSize);
        for (const std::string* text : std::initializer_list<const std::string*>{&date, &time, &name}) {
            insert += ",";
            AppendSqlLiteral(insert, text->c_str());
        }
        insert += ",";
        insert += SqlNumber(required, 2);
        insert += ",";
        insert += SqlNumber(quantity, 2);
        insert += ",";
        insert += SqlNumber(diet_.Version);
        insert += ")";
        wizard_.Insert(*second_.Statement, insert.GetText(),
                       "Could not insert Master Product Ingredient record!  The error returned was:\n %s");
    }
    rows.CloseCursor();
}

void TDietUpload::SpecLine(const TDietLine& line) {
    diet_.RecipeNo = static_cast<int>(line.RecipeNo);
    const std::string& constituent = line.Constituent;
    const double value = line.Value;
    TTextBuffer sql("select count(*) from Master_Product_Spec");
    AppendProduct(sql);
    sql += " and Product_Size=";
    AppendSqlLiteral(sql, diet_.ProductSize.c_str());
    sql += " and Spec_Date=";
    AppendSqlLiteral(sql, wizard_.StartDate().c_str());
    sql += " and Spec_Time=";
    AppendSqlLiteral(sql, wizard_.StartTime().c_str());
    sql += " and Constituent=";
    AppendSqlLiteral(sql, constituent.c_str());
    if (!wizard_.Missing(*second_.Statement, sql.GetText()))
        return;
    sql =
        "insert into Master_Product_Spec (Family_Name,Family_Type,Product_Size,Recipe_No,Spec_Date,Spec_Time,"
        "Version_No,Constituent,Min_Value,Max_Value,Units,Target_Value) values (";
    AppendProductValues(sql, diet_.ProductSize);
    sql += ",";
    AppendSqlLiteral(sql, wizard_.StartDate().c_str());
    sql += ",";
    AppendSqlLiteral(sql, wizard_.StartTime().c_str());
    sql += ",";
    sql += SqlNumber(diet_.Version);
    sql += ",";
    AppendSqlLiteral(sql, constituent.c_str());
    sql += ",0.00,0.00,'Unknown',";
    sql += SqlNumber(value, 2);
    sql += ")";
    wizard_.Insert(*second_.Statement, sql.GetText(),
                   "Could not insert Master Product Spec record!  The error returned was:\n %s");
}

} // namespace

void UploadFormatData(HWND parent) {
    TUploadWizard wizard(parent, Texts);
    if (!wizard.Ask({}))
        return;
    TDietUpload upload(wizard);
    std::string line;
    // This upload reads to the end of the file whatever becomes of the progress window.
    while (wizard.NextLine(line, false))
        upload.Line(line);
    wizard.Finish("Upload has been successful", AppBoxIconError, "Upload Format Diets");
}

} // namespace report
