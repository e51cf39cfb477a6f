// The raw material list for production upload: reads back the list "rawprodlist.csv" that the master
// product estimator wrote into the report folder, and records each line the user marked with a y as a
// raw material expense of its production run.  A line recorded once is not recorded again.  The list's
// figures are read as the estimator prints them (grouped thousands, parentheses, a blank for 0).
#include <string>
#include <vector>

#include "asciitext.h"
#include "paths.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "statementpair.h"
#include "textbuffer.h"
#include "uploadframe.h"

namespace report {

namespace {

const char* const Title = "Upload Raw Materials for Production Data";
const char* const LogHeadings[] = {"Line", "Problem"};

// The list's columns, from 0.
enum : int {
    ColRun = 0,
    ColProdDate = 1,
    ColFamily = 2,
    ColSize = 3,
    ColCreateDate = 4,
    ColCreateTime = 5,
    ColPackage = 6,
    ColType = 7,
    ColRecipe = 8,
    ColRawName = 10,
    ColInternalBatch = 13,
    ColSupplierBatch = 14,
    ColContainer = 15,
    ColQtyRequired = 17,
    ColCost = 18,
    ColUnits = 19,
    ColMark = 20,
    Columns = 21,
};

TUploadTexts MakeTexts(const char* initialFile) {
    TUploadTexts texts = {Title,
                          "wzRawProdList",
                          "Version No : 3.00 02/05/2007",
                          "<b> Version No :</b><br> 3.00 02/05/2007",
                          "Select file to upload Raw Materials for Production Data from:",
                          UPLOAD_BLUE,
                          initialFile,
                          240,
                          140,
                          nullptr,
                          0,
                          0,
                          {},
                          Title,
                          LogHeadings,
                          nullptr,
                          100};
    return texts;
}

bool Marked(const std::string& field) {
    std::string mark(field.size() + 1, '\0');
    RemoveBlanks(mark.data(), field.c_str());
    return SameNoCase(mark.c_str(), "y");
}

class TRawListUpload {
public:
    explicit TRawListUpload(TUploadWizard& wizard) : wizard_(wizard) {}
    void Line(const std::string& line);

private:
    TSQLStatement& S() { return *pair_.Statement; }
    // A figure of the list; false (the line refused and logged) when it is not one.
    bool Figure(const std::string& field, const char* label, double& value) {
        if (FileDisplayedNumber(field, value))
            return true;
        wizard_.RefuseLine(std::string(label) + " \"" + field + "\" is not a number; the line was not read");
        return false;
    }
    // A whole figure: also refused when it has a fraction or does not fit the column.
    bool WholeFigure(const std::string& field, const char* label, long& value) {
        double read = 0;
        if (!Figure(field, label, read))
            return false;
        if (read != static_cast<double>(static_cast<long>(read)) || read > 2147483647.0 ||
            read < -2147483648.0) {
            wizard_.RefuseLine(std::string(label) + " \"" + field +
                               "\" is not a whole number; the line was not read");
            return false;
        }
        value = static_cast<long>(read);
        return true;
    }

    TUploadWizard& wizard_;
    TStatementPair pair_;
};

void TRawListUpload::Line(const std::string& line) {
    std::vector<std::string> field(Columns);
    TCsvFields fields(line);
    for (std::string& value : field)
        value = fields.NextText();
    if (!Marked(field[ColMark]))
        return;
    long run = 0, package = 0, recipe = 0;
    double qty = 0, cost = 0;
    if (!WholeFigure(field[ColRun], "Run No", run) ||
        !WholeFigure(field[ColPackage], "Package Size", package) ||
        !WholeFigure(field[ColRecipe], "Recipe No", recipe) ||
        !Figure(field[ColQtyRequired], "Qty Required", qty) || !Figure(field[ColCost], "Cost", cost))
        return;
    // The run number column is text: the number goes in as a quoted literal.
    const std::string runText = std::to_string(run);
    std::string prodDate = field[ColProdDate], createdDate = field[ColCreateDate];
    TTextBuffer sql("select prod_date,created_date from Master_Product_Production where prod_run_no=");
    AppendSqlLiteral(sql, runText.c_str());
    if (wizard_.Run(S(), sql.GetText()) && wizard_.FetchRow(S(), sql.GetText())) {
        prodDate = ColumnString(S(), 0);
        createdDate = ColumnString(S(), 1);
    }
    S().CloseCursor();

    sql = "select count(*) from Raw_Material_Expenses where Family_Name=";
    AppendSqlLiteral(sql, field[ColFamily].c_str());
    sql += " and Recipe_No=";
    sql += SqlNumber(recipe);
    sql += " and Family_Type=";
    AppendSqlLiteral(sql, field[ColType].c_str());
    sql += " and Product_Size=";
    AppendSqlLiteral(sql, field[ColSize].c_str());
    sql += " and prod_run_no=";
    AppendSqlLiteral(sql, runText.c_str());
    sql += " and Package_Size=";
    sql += SqlNumber(package);
    sql += " and Created_Time=";
    AppendSqlLiteral(sql, field[ColCreateTime].c_str());
    sql += " and Raw_Material_Name=";
    AppendSqlLiteral(sql, field[ColRawName].c_str());
    sql += " and Internal_Batch_Code=";
    AppendSqlLiteral(sql, field[ColInternalBatch].c_str());
    // A count that fails is logged and taken as a match: nothing is recorded twice on a guess.
    if (!wizard_.Missing(S(), sql.GetText()))
        return;

    sql =
        "insert into Raw_Material_Expenses (Prod_Date,prod_run_no,recipe_no,family_name,family_type,"
        "product_size,package_size,created_date,created_time,Raw_Material_Name,Internal_Batch_Code,Qty_Used,"
        "Qty_Units,Cost,Supplier_Batch_Code,Container_No) values(";
    AppendSqlLiteral(sql, prodDate.c_str());
    sql += ",";
    AppendSqlLiteral(sql, runText.c_str());
    sql += ",";
    sql += SqlNumber(recipe);
    for (int column : {ColFamily, ColType, ColSize}) {
        sql += ",";
        AppendSqlLiteral(sql, field[column].c_str());
    }
    sql += ",";
    sql += SqlNumber(package);
    sql += ",";
    AppendSqlLiteral(sql, createdDate.c_str());
    for (int column : {ColCreateTime, ColRawName, ColInternalBatch}) {
        sql += ",";
        AppendSqlLiteral(sql, field[column].c_str());
    }
    sql += ",";
    sql += SqlNumber(qty, 3);
    sql += ",";
    AppendSqlLiteral(sql, field[ColUnits].c_str());
    sql += ",";
    sql += SqlNumber(cost, 2);
    for (int column : {ColSupplierBatch, ColContainer}) {
        sql += ",";
        AppendSqlLiteral(sql, field[column].c_str());
    }
    sql += ")";
    wizard_.Insert(S(), sql.GetText());
}

} // namespace

void RawListProdWizard(HWND parent) {
    // The estimator writes the list into the report folder: that is where the field points first.
    char folder[MAX_PATH] = "";
    ReportFolder(folder, sizeof folder);
    const std::string initial = AbsolutePath("rawprodlist.csv", folder);
    const TUploadTexts texts = MakeTexts(initial.c_str());
    TUploadWizard wizard(parent, texts);
    if (!wizard.Ask({}))
        return;
    TRawListUpload upload(wizard);
    std::string line;
    bool headings = true;
    while (wizard.NextLine(line)) {
        if (headings) {
            headings = false;
            continue;
        }
        upload.Line(line);
    }
    wizard.Finish("Raw Material List for Production uploaded successfully", AppBoxIconWarning);
}

} // namespace report
