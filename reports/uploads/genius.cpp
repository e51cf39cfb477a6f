// The Genius batching upload: each line of the export is one raw material dosed into one batch of a run.
// Every line's raw material is made sure of; the lines whose run is to be booked get their master
// product, product control version and production item (asking the user what the export cannot say) and
// are posted as raw material usage.  Lines that cannot be posted are listed on the log page, which is
// opened at the end when it holds any.
#include <memory>
#include <string>
#include <vector>

#include "asciitext.h"
#include "fielddialog.h"
#include "geniusupload.h"
#include "numbers.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "textbuffer.h"

namespace report {

namespace {

const char* const InfoLines[] = {
    "First Line is the description",
    " ''T_MATNUM'',''T_MATCO'',''T_MATNAME'',''T_TARGET'',''T_MATVIA'' ",
    "Second Line is the data",
    " ''1003'','''',''FLOUR'',''360'',''361'','''' ",
};
const char* const LogHeadings[] = {"Production Date",   "Run No",    "Recipe No", "Family Name", "Version No",
                                   "Raw Material Name", "Error Type"};

TUploadTexts MakeTexts() {
    TUploadTexts texts = {"Upload Genius Data Wizard",
                          "wzGenius",
                          "Version No : 3.03 15/11/2006",
                          "<b> Version No :</b><br> 3.03 15/11/2006",
                          "Select file to upload Genius Data from:",
                          UPLOAD_BLUE,
                          "",
                          240,
                          140,
                          "Genius File Information",
                          100,
                          180,
                          InfoLines,
                          "Upload Genius Data",
                          LogHeadings,
                          "Upload Genius Data"};
    texts.FileReadCell = true;
    return texts;
}
const TUploadTexts Texts = MakeTexts();

const char* const BoxCaption = "Genius Data Import Wizard";
const COLORREF Black = RGB(0, 0, 0);

// A number as the dialogs and the log show it; values stored go in as numbers or as std::to_string.
std::string Plain(double value) {
    return FormatNumber(value, "");
}

// The dialogs of a booked line show its run, date, family and recipe first.
std::unique_ptr<TFieldDialog> RunDialog(const char* caption, const TGeniusLine& line) {
    std::unique_ptr<TParamDialog> made(MakeParamDialog(caption, nullptr));
    auto* dialog = dynamic_cast<TFieldDialog*>(made.get());
    if (!dialog)
        return nullptr;
    made.release();
    std::unique_ptr<TFieldDialog> owned(dialog);
    dialog->SetSize(320, 320);
    dialog->AddField(FieldStatic, 20, 10, 60, 10, "Run No", "", "", UPLOAD_BLUE);
    dialog->AddField(FieldEdit, 70, 10, 80, 12, Plain(line.Run).c_str(), "RunNo", "", Black);
    dialog->AddField(FieldStatic, 20, 30, 60, 10, "Run Date", "", "", UPLOAD_BLUE);
    dialog->AddField(FieldEdit, 70, 30, 80, 12, line.ProdDate.c_str(), "RunDate", "", Black);
    dialog->AddField(FieldStatic, 20, 50, 150, 10, "Family Name", "", "", UPLOAD_BLUE);
    dialog->AddField(FieldEdit, 20, 60, 280, 12, line.Family.c_str(), "FamilyName", "", Black);
    dialog->AddField(FieldStatic, 20, 80, 60, 10, "Recipe No", "", "", UPLOAD_BLUE);
    dialog->AddField(FieldEdit, 70, 80, 80, 12, Plain(line.Recipe).c_str(), "RecipeNo", "", Black);
    for (const char* name : {"RunNo", "RunDate", "FamilyName", "RecipeNo"})
        dialog->Enable(name, 0);
    return owned;
}

void AppendWhere(TTextBuffer& sql, const char* column, const std::string& text, bool first = false) {
    sql += first ? " where " : " and ";
    sql += column;
    sql += "=";
    AppendSqlLiteral(sql, text.c_str());
}

void AppendWhere(TTextBuffer& sql, const char* column, double number, bool first = false) {
    sql += first ? " where " : " and ";
    sql += column;
    sql += "=";
    sql += SqlNumber(number);
}

} // namespace

// The letter F taken out by the database, as its REPLACE does (upper case only where it compares so).
std::string TGeniusUpload::RemoveLetterF(const std::string& text) {
    TTextBuffer sql("select REPLACE(");
    AppendSqlLiteral(sql, text.c_str());
    sql += ", 'F', '') as NewResult";
    std::string result;
    Wizard.Lookup(*Letters.Statement, sql.GetText(), result);
    return result.substr(0, 127);
}

// Makes sure the raw material of the line exists and is linked to the default location; false when it
// can be neither found nor created (the line is listed, never booked under another material).
bool TGeniusUpload::RawMaterial(TGeniusLine& line) {
    TTextBuffer sql("select count(*) from Raw");
    AppendWhere(sql, "Raw_Material_No", line.RawNo, true);
    if (Wizard.Missing(S(), sql.GetText())) {
        sql = "select count(*) from Raw";
        AppendWhere(sql, "Raw_Material_Name", line.RawName, true);
        long named = Wizard.Count(S(), sql.GetText());
        if (named >= 0) {
            std::string name = named == 0 ? line.RawName : line.RawName + " - " + line.RawNoText;
            sql = "insert into Raw "
                  "(raw_material_name,Raw_Material_No,No_Stock_Control,Units,Certified,archive) "
                  "values(";
            AppendSqlLiteral(sql, name.c_str());
            sql += ",";
            sql += SqlNumber(line.RawNo);
            sql += ",'Yes','kg','No','No')";
            Wizard.Insert(S(), sql.GetText(),
                          "Could not insert Raw Material record!  The error returned was:\n %s");
        }
    }
    std::string name;
    if (!Wizard.RawMaterialByNumber(S(), line.RawNo, line.RawName, name)) {
        ErrorRow(line, line.RawName, "Raw Material Not Found");
        return false;
    }
    line.RawName = name;
    sql = "select Units,No_Stock_Control from Raw";
    AppendWhere(sql, "Raw_Material_Name", line.RawName, true);
    if (Wizard.Run(S(), sql.GetText()) && Wizard.FetchRow(S(), sql.GetText())) {
        line.Units = ColumnString(S(), 0);
        line.NoStockControl = ColumnString(S(), 1);
    }
    S().CloseCursor();

    if (Wizard.Count(S(), "select count(*) from location where is_Default='Yes'") <= 0)
        return true;
    std::string location;
    if (!Wizard.Lookup(S(), "select Name from location where is_Default='Yes'", location))
        return true;
    sql = "select count(*) from Raw_Material_Location";
    AppendWhere(sql, "raw_material_name", line.RawName, true);
    AppendWhere(sql, "location_name", location);
    if (Wizard.Missing(S(), sql.GetText())) {
        sql = "insert into Raw_Material_Location (raw_material_name,location_name,Units,archive) values(";
        AppendSqlLiteral(sql, line.RawName.c_str());
        sql += ",";
        AppendSqlLiteral(sql, location.c_str());
        sql += ",'Kg','No')";
        Wizard.Insert(S(), sql.GetText());
    }
    return true;
}

// The product size dialog until it is left; Cancel keeps the current size.
bool TGeniusUpload::AskProductSize(const TGeniusLine& line) {
    std::unique_ptr<TFieldDialog> dialog = RunDialog("Select a Product Size Record", line);
    if (!dialog)
        return false;
    dialog->AddField(FieldStatic, 20, 100, 170, 10, "Select a Product Size Record (Mandatory)", "", "",
                     UPLOAD_BLUE);
    dialog->AddField(FieldList, 20, 110, 220, 100, "", "Product_Size",
                     "select Product_Size from Product_Size order by Product_Size");
    dialog->AddField(FieldDefaultButton, 20, 290, 70, 14, "&Create / Skip", "Process");
    dialog->AddField(FieldCancelButton, 100, 290, 70, 14, "&Cancel", "Cancel");
    for (;;) {
        int result = dialog->Run(Wizard.Parent);
        if (result == 0 || result != dialog->GetId("Process"))
            return false;
        if (dialog->GetSelection("Product_Size") >= 0) {
            SetUp.ProductSize = dialog->GetCell("Product_Size", 0);
            return true;
        }
        AppMessageBox(Wizard.Parent, "You must select a Product Size Record", BoxCaption,
                      AppBoxIconInformation);
    }
}

int TGeniusUpload::CreateProductionItem(const TGeniusLine& line) {
    std::unique_ptr<TFieldDialog> dialog = RunDialog("Create Production Item Record", line);
    if (!dialog)
        return 0;
    TTextBuffer controls(
        "select Family_Type,Product_Size,Created_Date,Created_Time from Master_Product_Control");
    AppendWhere(controls, "Family_Name", line.Family, true);
    AppendWhere(controls, "Version_No", line.Version);
    AppendWhere(controls, "Recipe_No", line.Recipe);
    dialog->AddField(FieldStatic, 20, 100, 170, 10, "Select a Product Control Record (Mandatory)", "", "",
                     UPLOAD_BLUE);
    dialog->AddField(FieldList, 20, 110, 220, 100, "", "ProductControl", controls.GetText());
    dialog->AddField(FieldStatic, 20, 260, 120, 10, "Select a Package Size: (Mandatory)", "", "",
                     UPLOAD_BLUE);
    dialog->AddField(FieldCombo, 20, 270, 80, 150, "0", "BagSize",
                     "select package_size from package_size order by package_size");
    dialog->AddField(FieldDefaultButton, 20, 290, 70, 14, "&Create / Skip", "Process");
    dialog->AddField(FieldCancelButton, 100, 290, 70, 14, "&Cancel", "Cancel");
    dialog->SetNumberField("BagSize", "Package Size", NumberWhole);
    long packageSize = 0;
    for (;;) {
        int result = dialog->Run(Wizard.Parent);
        if (result == 0 || result != dialog->GetId("Process")) {
            AppMessageBox(Wizard.Parent, "Wizard has been terminated", BoxCaption, AppBoxIconError);
            return -1;
        }
        const char* missing = nullptr;
        if (dialog->GetSelection("ProductControl") < 0)
            missing = "You must select a Product control Record";
        else if (!*dialog->GetText("BagSize") || !TypedWholeNumber(dialog->GetText("BagSize"), packageSize))
            missing = "You must select a Package Size";
        if (!missing)
            break;
        AppMessageBox(Wizard.Parent, missing, BoxCaption, AppBoxIconInformation);
    }
    SetUp.PackageSize = packageSize;
    const std::string familyType = dialog->GetCell("ProductControl", 0);
    const std::string productSize = dialog->GetCell("ProductControl", 1);
    const std::string createdDate = dialog->GetCell("ProductControl", 2);
    const std::string createdTime = dialog->GetCell("ProductControl", 3);

    TTextBuffer sql("select DATEPART(week, ");
    AppendSqlLiteral(sql, line.ProdDate.c_str());
    sql += ") as Week_No";
    std::string weekText;
    long week = 0;
    bool hasWeek = Wizard.Lookup(S(), sql.GetText(), weekText) && TypedWholeNumber(weekText.c_str(), week);

    // What the master product says of this item, read for this line alone: a product without the row
    // gets no units and no expiry rather than those of the item before.
    std::string units, expireDate;
    long months = 0;
    sql = "select Units,Expire_Months from Master_Product";
    AppendWhere(sql, "Family_Name", line.Family, true);
    AppendWhere(sql, "Recipe_No", line.Recipe);
    AppendWhere(sql, "Family_Type", familyType);
    AppendWhere(sql, "Product_Size", productSize);
    if (Wizard.Run(S(), sql.GetText()) && Wizard.FetchRow(S(), sql.GetText())) {
        units = ColumnString(S(), 0);
        TypedWholeNumber(ColumnString(S(), 1).c_str(), months);
    }
    S().CloseCursor();
    if (months > 0) {
        sql = "select DATEADD(month, ";
        sql += SqlNumber(months);
        sql += ", ";
        AppendSqlLiteral(sql, line.ProdDate.c_str());
        sql += ") as date";
        if (Wizard.Lookup(S(), sql.GetText(), expireDate))
            expireDate = expireDate.substr(0, 10);
    }
    std::string certified;
    sql = "select Certified from Family_Name";
    AppendWhere(sql, "family_name", line.Family, true);
    if (Wizard.Run(S(), sql.GetText()))
        while (Wizard.FetchRow(S(), sql.GetText()))
            certified = ColumnString(S(), 0);
    S().CloseCursor();
    const std::string prefix = SameNoCase(certified.c_str(), "Yes") ? "1 - " : "2 - ";
    const std::string productCode =
        prefix + std::to_string(line.Recipe) + " - " + line.ProdDate + " - " + std::to_string(line.Run);
    const std::string printCode = prefix + std::to_string(line.Recipe) + " - " + std::to_string(line.Run);

    sql = "insert into Master_Product_Production (Prod_Date,prod_run_no,recipe_no,family_name,family_type,"
          "product_size,package_size,created_date,created_time,batches_req,bags_required,Stock_Status,"
          "Actual_Batches_Used,Actual_Bags_Used,qty_to_produced,next_seq_number,Qty_Units,Person_Responsible,"
          "Version_No,week_no,Qty_Batched,Expire_Date,Print_Batch_Code,Product_Batch_Code) values(";
    AppendSqlLiteral(sql, line.ProdDate.c_str());
    sql += ",";
    AppendSqlLiteral(sql, std::to_string(line.Run).c_str());
    sql += ",";
    sql += SqlNumber(line.Recipe);
    for (const std::string* text : {&line.Family, &familyType, &productSize}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ",";
    sql += SqlNumber(packageSize);
    sql += ",";
    AppendSqlLiteral(sql, createdDate.c_str());
    sql += ",";
    AppendSqlLiteral(sql, createdTime.c_str());
    sql += ",0,0,'Not Transferred',0,0,0,0,";
    AppendSqlLiteral(sql, units.c_str());
    sql += ",'SYSTEM',";
    sql += SqlNumber(line.Version);
    sql += ",";
    sql += hasWeek ? SqlNumber(week) : "NULL";
    sql += ",0,";
    // No expiry is no date, not an empty text a date column refuses.
    if (expireDate.empty())
        sql += "NULL";
    else
        AppendSqlLiteral(sql, expireDate.c_str());
    sql += ",";
    AppendSqlLiteral(sql, printCode.c_str());
    sql += ",";
    AppendSqlLiteral(sql, productCode.c_str());
    sql += ")";
    return Wizard.Insert(S(), sql.GetText()) ? 1 : 0;
}

bool TGeniusUpload::RunSetUp(TGeniusLine& line, bool& posted) {
    posted = false;
    TTextBuffer sql("select count(*) from Master_Product_Production");
    AppendWhere(sql, "Family_Name", line.Family, true);
    AppendWhere(sql, "prod_date", line.ProdDate);
    // The run number column is text: compared as text, so run 345 never matches "0345" by accident.
    AppendWhere(sql, "prod_run_no", std::to_string(line.EffectiveRun));
    const long items = Wizard.Count(S(), sql.GetText());

    bool asked = false;
    auto askSize = [&] {
        Wizard.Context.Output(Wizard.Parent, "Processing Run No : %s for Product Made : %s",
                              Plain(line.Run).c_str(), line.Family.c_str());
        AskProductSize(line);
        asked = true;
    };
    // Without a product size the product's rows cannot be made: the line is listed instead of writing
    // them with an empty size.
    auto sizeMissing = [&] {
        if (!SetUp.ProductSize.empty())
            return false;
        ErrorRow(line, line.RawName, "No Product Size Selected");
        return true;
    };

    sql = "select count(*) from Master_Product";
    AppendWhere(sql, "Family_Name", line.Family, true);
    AppendWhere(sql, "recipe_no", line.Recipe);
    if (Wizard.Missing(S(), sql.GetText())) {
        if (SetUp.ProductSize.empty())
            askSize();
        if (sizeMissing())
            return true;
        sql = "insert into Master_Product (Recipe_No,Family_Name,Family_Type,Product_Size,Comment,Archive,"
              "Min_Order_Qty,Units) values(";
        sql += SqlNumber(line.Recipe);
        for (const std::string* text :
             std::initializer_list<const std::string*>{&line.Family, &SetUp.FamilyType, &SetUp.ProductSize}) {
            sql += ",";
            AppendSqlLiteral(sql, text->c_str());
        }
        sql += ",'','No',0,'kg')";
        Wizard.Insert(S(), sql.GetText());
    }

    sql = "select count(*) from Master_Product_Control";
    AppendWhere(sql, "Family_Name", line.Family, true);
    AppendWhere(sql, "Version_No", line.Version);
    AppendWhere(sql, "recipe_no", line.Recipe);
    if (Wizard.Missing(S(), sql.GetText())) {
        if (!asked)
            askSize();
        if (sizeMissing())
            return true;
        sql =
            "insert into Master_Product_Control (Recipe_No,Family_Name,Family_Type,Product_Size,Created_Date,"
            "Created_Time,Version_No,Archive,Approved_By,Recipe_Units_Total) values(";
        sql += SqlNumber(line.Recipe);
        for (const std::string& text :
             {line.Family, SetUp.FamilyType, SetUp.ProductSize, Wizard.StartDate(), Wizard.StartTime()}) {
            sql += ",";
            AppendSqlLiteral(sql, text.c_str());
        }
        sql += ",";
        sql += SqlNumber(line.Version);
        sql += ",'No','SYSTEM','kg')";
        Wizard.Insert(S(), sql.GetText());
    }

    if (items == 0 && line.Run > 0 && CreateProductionItem(line) < 0)
        return false;
    posted = true;
    return true;
}

bool TGeniusUpload::Line(const std::string& text) {
    TGeniusLine line;
    // The version's letter F is taken out as the database does it.
    auto version = [this](const std::string& field) { return RemoveLetterF(field); };
    const TLineVerdict verdict = ReadGeniusLine(text, PreviousRun, version, line);
    if (verdict.Outcome == TLineOutcome::Passed)
        return true;
    if (!line.RunRead) {
        // The line's run is not known, nor then the run of the lines after it that name none: booked to
        // the run before, they would add to another run's usage.
        UnreadRunAt = Wizard.LineNumber();
        Wizard.Accept(verdict);
        return true;
    }
    if (line.Run > 0)
        UnreadRunAt = 0;
    else if (UnreadRunAt > 0 && line.Booked) {
        Wizard.RefuseLine("belongs to the run of line " + std::to_string(UnreadRunAt) +
                          ", which was not read");
        return true;
    }
    if (!Wizard.Accept(verdict)) {
        // Refused for another of its numbers, the line still names the run of the lines after it.
        if (line.Run > 0)
            PreviousRun = line.Run;
        return true;
    }
    bool carryOn = true;
    if (RawMaterial(line) && line.Booked) {
        bool posted = false;
        carryOn = RunSetUp(line, posted);
        if (carryOn && posted)
            PostGeniusUsage(line);
    }
    if (line.Run > 0)
        PreviousRun = line.Run;
    PreviousBatch = line.Batch;
    return carryOn;
}

void TGeniusUpload::ErrorRow(const TGeniusLine& line, const std::string& rawCell, const char* error) {
    TReportContext& context = Wizard.Context;
    BufFPutS("<tr>\n", context.HtmlFile);
    context.WriteFirstCell(IsoToDisplayDate(line.ProdDate.c_str()), "center");
    for (const std::string& cell : {Plain(line.EffectiveRun), Plain(line.Recipe), line.Family,
                                    Plain(line.Version), rawCell, std::string(error)})
        context.WriteNextCell(cell.c_str(), "center");
    BufFPutS("</tr>\n", context.HtmlFile);
    BufFPutS("\n", context.CsvFile);
    ErrorsWritten = true;
}

void UploadGeniusData(HWND parent) {
    TUploadWizard wizard(parent, Texts);
    if (!wizard.Ask({}))
        return;
    TGeniusUpload upload(wizard);
    // The plant's one default location, before any line is read.
    TSQLStatement& s = *upload.Pair.Statement;
    const char* defaults = "select Name from Location where Is_Default='Yes'";
    long count = 0;
    if (wizard.Run(s, defaults))
        while (wizard.FetchRow(s, defaults)) {
            upload.DefaultLocation = ColumnString(s, 0);
            ++count;
        }
    s.CloseCursor();
    const char* problem = nullptr;
    if (count == 0)
        problem = "There is no Default Location for your Company please update the Location Records.";
    else if (count > 1)
        problem =
            "There is more than 1 Default Location for your Company please update the Location Records for "
            "only 1 default Company";
    if (problem) {
        AppMessageBox(parent, problem, "Warning Message", AppBoxIconError);
        wizard.Finish(nullptr, 0);
        return;
    }
    std::string line;
    while (wizard.NextLine(line)) {
        // The export's header: the line after it is taken in its place, as data.
        if (IsGeniusHeading(line) && !wizard.NextLine(line))
            break;
        if (!upload.Line(line))
            break;
    }
    // Lines refused for their bytes or numbers are on the page too: it is shown for them as well.
    if (upload.ErrorsWritten || wizard.BadNumberLines > 0 || wizard.RefusedLines > 0) {
        wizard.Finish("Errors were generated please see report", AppBoxIconError, "Upload Genius Data");
        ShellOpenOrTell(parent, wizard.PagePath());
    } else {
        wizard.Finish("Genius Data uploaded successfully", AppBoxIconInformation, "Upload Genius Data");
    }
}

} // namespace report
