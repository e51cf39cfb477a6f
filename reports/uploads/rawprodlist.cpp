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
#include "uploadformats.h"
#include "uploadframe.h"

namespace report {

namespace {

const char* const Title = "Upload Raw Materials for Production Data";
const char* const LogHeadings[] = {"Line", "Problem"};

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

class TRawListUpload {
public:
    explicit TRawListUpload(TUploadWizard& wizard) : wizard_(wizard) {}
    void Line(const std::string& line);

private:
    TSQLStatement& S() { return *pair_.Statement; }

    TUploadWizard& wizard_;
    TStatementPair pair_;
};

void TRawListUpload::Line(const std::string& line) {
    TRawListLine item;
    if (!wizard_.Accept(ReadRawListLine(line, item)))
        return;
    const long run = item.Run, package = item.Package, recipe = item.Recipe;
    // The run number column is text: the number goes in as a quoted literal.
    const std::string runText = std::to_string(run);
    std::string prodDate = item.ProdDate, createdDate = item.CreatedDate;
    TTextBuffer sql("select prod_date,created_date from Master_Product_Production where prod_run_no=");
    AppendSqlLiteral(sql, runText.c_str());
    if (wizard_.Run(S(), sql.GetText()) && wizard_.FetchRow(S(), sql.GetText())) {
        prodDate = ColumnString(S(), 0);
        createdDate = ColumnString(S(), 1);
    }
    S().CloseCursor();

    sql = "select count(*) from Raw_Material_Expenses where Family_Name=";
    AppendSqlLiteral(sql, item.Family.c_str());
    sql += " and Recipe_No=";
    sql += SqlNumber(recipe);
    sql += " and Family_Type=";
    AppendSqlLiteral(sql, item.Type.c_str());
    sql += " and Product_Size=";
    AppendSqlLiteral(sql, item.Size.c_str());
    sql += " and prod_run_no=";
    AppendSqlLiteral(sql, runText.c_str());
    sql += " and Package_Size=";
    sql += SqlNumber(package);
    sql += " and Created_Time=";
    AppendSqlLiteral(sql, item.CreatedTime.c_str());
    sql += " and Raw_Material_Name=";
    AppendSqlLiteral(sql, item.RawName.c_str());
    sql += " and Internal_Batch_Code=";
    AppendSqlLiteral(sql, item.InternalBatch.c_str());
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
    for (const std::string* text : {&item.Family, &item.Type, &item.Size}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ",";
    sql += SqlNumber(package);
    sql += ",";
    AppendSqlLiteral(sql, createdDate.c_str());
    for (const std::string* text : {&item.CreatedTime, &item.RawName, &item.InternalBatch}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ",";
    sql += SqlNumber(item.Qty, 3);
    sql += ",";
    AppendSqlLiteral(sql, item.Units.c_str());
    sql += ",";
    sql += SqlNumber(item.Cost, 2);
    for (const std::string* text : {&item.SupplierBatch, &item.Container}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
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
