// The NIR results upload: the analyser's export, one line per sample and constituent.  Results of raw
// material samples are stored in NIR_Result under the person chosen in the dialog; suppliers, constituents
// and raw materials it does not know yet are created on the way.  A result stored once is not stored again.
#include <cstdio>
#include <string>
#include <vector>

#include "asciitext.h"
#include "rptutil.h"
#include "seams.h"
#include "seqnum.h"
#include "sqlstatement.h"
#include "statementpair.h"
#include "textbuffer.h"
#include "uploadformats.h"
#include "uploadframe.h"

namespace report {

namespace {

const char* const InfoLines[] = {
    "First Line is the description",
    " ''Region'',''State'',''Mill'',''StockingPoint'',''Date'',''Supp_Cust'' ",
    "Second Line is the data",
    " ''REGION A'',''ST'',''SAMPLE MILL'',''72'',25/1/2005 0:00:00,''NEW SUPPLIER'' ",
};
const char* const LogHeadings[] = {"Product Code", "Family Name", "Family Type"};

TUploadTexts MakeTexts() {
    TUploadTexts texts = {"Upload NIR Results Data",
                          "wzNIR",
                          "Version No : 3.05 09/11/2006",
                          "<b> Version No :</b><br> 3.05 09/11/2006",
                          "Select file to upload NIR Results Data from:",
                          UPLOAD_BLUE,
                          "",
                          240,
                          140,
                          "NIR Results File Information",
                          100,
                          200,
                          InfoLines,
                          "Upload NIR Results Data",
                          LogHeadings,
                          nullptr,
                          100};
    // The format can be looked up before anyone is chosen as responsible.
    texts.InfoBeforeChecks = true;
    return texts;
}
const TUploadTexts Texts = MakeTexts();

const TParamField OwnFields[] = {
    {FieldStatic, 10, 40, 100, 10, "Select Person Responsible", "", ""},
    {FieldCombo, 10, 50, 120, 60, "", "Person", "select Name from Staff order by Name"},
};
const COLORREF OwnColours[] = {UPLOAD_BLUE, UPLOAD_PLAIN};

bool PersonChosen(TUploadWizard& wizard) {
    if (*wizard.Text("Person"))
        return true;
    AppMessageBox(wizard.Parent, "You must enter a Person Responsible", "Warning Message", AppBoxIconError);
    return false;
}

class TNirUpload {
public:
    explicit TNirUpload(TUploadWizard& wizard) : wizard_(wizard), person_(wizard.Text("Person")) {}
    void Line(const std::string& line);

private:
    TSQLStatement& S() { return *pair_.Statement; }
    bool FindRawMaterial(const TNirLine& nir, std::string& name, bool& create);
    bool Stored(const TNirLine& nir, const std::string& rawName);
    void AddSupplier(const TNirLine& nir);
    bool CreateRawMaterial(const TNirLine& nir, std::string& name);
    void AddConstituent(const TNirLine& nir);
    void StoreResult(const TNirLine& nir, const std::string& rawName);

    TUploadWizard& wizard_;
    TStatementPair pair_;
    std::string person_;
};

// The raw material a sample belongs to: through its goods-received number, else its raw material number;
// when neither knows it, the name a new raw material would get (`create`).  Reads only.
bool TNirUpload::FindRawMaterial(const TNirLine& nir, std::string& name, bool& create) {
    create = false;
    const std::string grn = std::to_string(nir.Grn);
    TTextBuffer sql("select count(*) from Raw_Material_Received where Receive_Number=");
    AppendSqlLiteral(sql, grn.c_str());
    long receipts = wizard_.Count(S(), sql.GetText());
    if (receipts < 0)
        return false;
    if (receipts > 0) {
        // One delivery can bring several materials under its number (an order of several lines): the
        // line's own material among them first, else the first by name, the same on every upload.
        sql = "select r.Raw_Material_Name from Raw r, Raw_Material_Received rr where rr.Receive_Number=";
        AppendSqlLiteral(sql, grn.c_str());
        sql += " and rr.Raw_Material_Name=r.Raw_Material_Name";
        TTextBuffer own(sql.GetText());
        own += " and r.Raw_Material_No=";
        own += SqlNumber(nir.RawNo);
        if (wizard_.Lookup(S(), own.GetText(), name))
            return true;
        sql += " order by r.Raw_Material_Name";
        return wizard_.Lookup(S(), sql.GetText(), name);
    }
    if (wizard_.RawMaterialByNumber(S(), nir.RawNo, nir.RawName, name))
        return true;
    sql = "select count(*) from Raw where Raw_Material_Name=";
    AppendSqlLiteral(sql, nir.RawName.c_str());
    long named = wizard_.Count(S(), sql.GetText());
    if (named < 0)
        return false;
    name = named == 0 ? nir.RawName : nir.RawName + " - " + std::to_string(nir.RawNo);
    create = true;
    return true;
}

// The result is stored already: the same sample, date, supplier, constituent, and the raw material the
// row was stored under or the same goods-received number.
bool TNirUpload::Stored(const TNirLine& nir, const std::string& rawName) {
    TTextBuffer sql("select count(*) from NIR_Result where sample_id=");
    sql += SqlNumber(nir.SampleId);
    sql += " and Sample_Date=";
    AppendSqlLiteral(sql, nir.SampleDate.c_str());
    sql += " and Supplier_Code=";
    AppendSqlLiteral(sql, nir.SupplierCode.c_str());
    sql += " and Constituent=";
    AppendSqlLiteral(sql, nir.Constituent.c_str());
    // The receipt too: an upload made before a line was given its own material among its receipt's
    // stored the result under the receipt's first material.
    sql += " and (Raw_Material_Name=";
    AppendSqlLiteral(sql, rawName.c_str());
    if (nir.Grn > 0) {
        sql += " or GRN_No=";
        AppendSqlLiteral(sql, std::to_string(nir.Grn).c_str());
    }
    sql += ")";
    // A failed check counts as stored: nothing is stored twice on a guess.
    return !wizard_.Missing(S(), sql.GetText());
}

void TNirUpload::AddSupplier(const TNirLine& nir) {
    TTextBuffer sql("select count(*) from Supplier where Supplier_Code=");
    AppendSqlLiteral(sql, nir.SupplierCode.c_str());
    if (!wizard_.Missing(S(), sql.GetText()))
        return;
    sql = "insert into Supplier (Supplier_Name,Supplier_Code) values(";
    AppendSqlLiteral(sql, nir.SupplierName.c_str());
    sql += ",";
    AppendSqlLiteral(sql, nir.SupplierCode.c_str());
    sql += ")";
    wizard_.Insert(S(), sql.GetText());
}

// Creates the raw material under `name` and gives the name the number now has; false when it has none.
bool TNirUpload::CreateRawMaterial(const TNirLine& nir, std::string& name) {
    TTextBuffer sql(
        "insert into Raw (Raw_Material_Name,Raw_Material_No,No_Stock_Control,Units,Certified,archive) "
        "values(");
    AppendSqlLiteral(sql, name.c_str());
    sql += ",";
    sql += SqlNumber(nir.RawNo);
    sql += ",'Yes','kg','No','No')";
    wizard_.Insert(S(), sql.GetText());
    const std::string created = name;
    return wizard_.RawMaterialByNumber(S(), nir.RawNo, created, name);
}

void TNirUpload::AddConstituent(const TNirLine& nir) {
    TTextBuffer sql("select count(*) from Constituent where Constituent=");
    AppendSqlLiteral(sql, nir.Constituent.c_str());
    if (!wizard_.Missing(S(), sql.GetText()))
        return;
    sql = "insert into Constituent (Constituent) values(";
    AppendSqlLiteral(sql, nir.Constituent.c_str());
    sql += ")";
    wizard_.Insert(S(), sql.GetText());
}

void TNirUpload::StoreResult(const TNirLine& nir, const std::string& rawName) {
    // Record ids are drawn only for a row that is stored, from the shared sequence: two desks uploading at
    // once never get the same id.
    int recordId = NextSequenceNumber("NIR_Result");
    if (recordId < 1) {
        ++wizard_.Failed;
        const std::string cells[] = {"Line " + std::to_string(wizard_.LineNumber()),
                                     "no record id could be drawn; the result was not stored"};
        wizard_.LogRow(cells);
        return;
    }
    TTextBuffer sql("insert into NIR_Result (Record_Id,Sample_Id,Sample_Date,Sample_Id_No,Supplier_Name,"
                    "Supplier_Code,GRN_No,Raw_Material_Name,Constituent,R_Result,In_Tolerence,"
                    "Person_Responsible) values(");
    sql += SqlNumber(recordId);
    sql += ",";
    sql += SqlNumber(nir.SampleId);
    for (const std::string* text : {&nir.SampleDate, &nir.SampleIdNo, &nir.SupplierName, &nir.SupplierCode}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ",";
    AppendSqlLiteral(sql, std::to_string(nir.Grn).c_str());
    for (const std::string* text : {&rawName, &nir.Constituent}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ",";
    sql += SqlNumber(nir.Result, 2);
    for (const std::string* text : std::initializer_list<const std::string*>{&nir.InTolerance, &person_}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ")";
    wizard_.Insert(S(), sql.GetText());
}

void TNirUpload::Line(const std::string& line) {
    TNirLine nir;
    if (!wizard_.Accept(ReadNirLine(line, nir)))
        return;
    // The raw material is worked out anew for each line: a line whose material cannot be found is
    // listed, never stored under the material of the line before.
    std::string rawName;
    bool create = false;
    if (nir.RawSample) {
        if (!FindRawMaterial(nir, rawName, create)) {
            const std::string cells[] = {"Line " + std::to_string(wizard_.LineNumber()),
                                         "no raw material found for goods received no " +
                                             std::to_string(nir.Grn) + "; the result was not stored"};
            wizard_.LogRow(cells);
            return;
        }
        if (!create && Stored(nir, rawName))
            return;
    }
    AddSupplier(nir);
    if (nir.RawSample && create && !CreateRawMaterial(nir, rawName)) {
        const std::string cells[] = {"Line " + std::to_string(wizard_.LineNumber()),
                                     "raw material " + rawName +
                                         " could not be created; the result was not stored"};
        wizard_.LogRow(cells);
        AddConstituent(nir);
        return;
    }
    AddConstituent(nir);
    if (nir.RawSample)
        StoreResult(nir, rawName);
}

} // namespace

void UploadNIRData(HWND parent) {
    TUploadWizard wizard(parent, Texts);
    if (!wizard.Ask(OwnFields, PersonChosen, OwnColours))
        return;
    TNirUpload upload(wizard);
    std::string line;
    bool description = true;
    while (wizard.NextLine(line)) {
        if (description) {
            description = false;
            continue;
        }
        upload.Line(line);
    }
    wizard.Finish("NIR Results Data uploaded successfully", AppBoxIconWarning);
}

} // namespace report
