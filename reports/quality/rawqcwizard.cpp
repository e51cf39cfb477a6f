// The raw material QC data entry wizard: a laboratory user records the quality-control results of samples
// of received raw materials, one sample after another until Cancel.  Each sample gets an NIR_Result row
// (constituent "QC RESULTS") under a new record number; its QC items are then entered and judged
// (rawqcitems.cpp), or, for a material without a current specification, results are taken one by one.
// Its page and CSV file stay empty; everything is told in message boxes.  Every statement runs on its own
// in autocommit.
#include <cstdio>
#include <memory>
#include <string>

#include "dates.h"
#include "fielddialog.h"
#include "heapstr.h"
#include "quality/rawqc.h"
#include "rawmat_maint/rawpage.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "seqnum.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

namespace {

const char* const Title = "Raw Material Quality Control Data Entry Wizard";
const char* const Status = "Version No : 3.05 02/05/2007";
const char* const Warning = "Warning Message";
const char* const Information = "Information Message";
const char* const QcResults = "QC RESULTS";
constexpr COLORREF Mandatory = RGB(0, 0, 0xCD); // #0000CD
constexpr COLORREF Optional = RGB(0, 0, 0);

// Receipts of raw materials that have QC items, newest GRN first, without production's draws and the
// stock takes.  A receipt keyed in without a supplier is neither, so it is offered too.  A material is
// the same in any letter case: a receipt of 'Fish meal' is one of FISH MEAL.
const char* const Receipts =
    "select "
    "rmr.Receive_Number,rmr.Raw_Material_Name,rmr.Internal_Batch_Code,rmr.Received_Date,rmr.Received_Time,"
    "rmr.Location_Name,rmr.Supplier from Raw_Material_Received as rmr where rmr.Receive_Number IS NOT NULL "
    "AND "
    "UPPER(rmr.Raw_Material_Name) IN (SELECT UPPER(qc.Raw_Material_Name) FROM Raw_Mat_QC_Spec as qc where "
    "UPPER(qc.Raw_Material_Name) = "
    "UPPER(rmr.Raw_Material_Name) and (rmr.SUPPLIER IS NULL OR (rmr.SUPPLIER <> 'PRODUCT ESTIMATOR' AND "
    "rmr.SUPPLIER <> 'STOCKTAKE' AND rmr.SUPPLIER <> 'INITIAL STOCKTAKE'))) order by rmr.Receive_Number DESC";

void Equals(TTextBuffer& sql, const char* joiner, const char* column, const std::string& value) {
    sql += joiner;
    sql += column;
    sql += "=";
    AppendSqlLiteral(sql, value.c_str());
}

// The same test in any letter case, as the plant's own database compared names: a material or supplier
// keyed in other letters than its specification or supplier row still finds them.
void SameName(TTextBuffer& sql, const char* joiner, const char* column, const std::string& value) {
    sql += joiner;
    AppendSameAnyCase(sql, column, value.c_str());
}

class TRawQcWizard {
public:
    explicit TRawQcWizard(HWND parent) : parent_(parent), context_(Title, Title) {}
    void Run();

private:
    // A connection and its statement, kept for the whole run.
    struct TPair {
        TReportConnection Connection{OpenReportConnection()};
        std::unique_ptr<TSQLStatement> Statement{std::make_unique<TSQLStatement>(Connection.get())};
    };

    void BuildFirstDialog();
    // The first dialog until it is cancelled (false) or answered completely.
    bool AskSample();
    const char* Refusal();
    // One sample from its records to its results; false when the wizard ends with it.
    bool ProcessSample();
    bool WriteSampleRecords();
    std::string SpecItemTime(std::string& date);
    // The first dialog's item and result, when both are given; true when a row was stored.
    bool StoreFirstResult();
    bool StoreResult(const std::string& item, double result, const std::string& comment);
    // The path of a material without a current specification; false when the wizard ends.
    bool WithoutSpecification();
    double Figure(const std::string& sql) { return QueryFigure(parent_, *first_.Statement, sql.c_str()); }
    bool Write(const std::string& sql) {
        bool done = RunLogged(parent_, *first_.Statement, sql.c_str());
        first_.Statement->CloseCursor();
        return done;
    }

    HWND parent_;
    TReportContext context_;
    std::unique_ptr<TFieldDialog> dialog_;
    TPair first_, second_;
    std::string today_, startTime_;
    TRawQcSample sample_;
    std::string person_, grn_, supplierName_, supplierCode_;
    bool fromReceipt_ = false;
};

void TRawQcWizard::Run() {
    TSystemTime now = LocalTimeNow();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
    startTime_ = text;
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
    today_ = text;
    char* pagePath = nullptr;
    TakeTempString(&pagePath);
    // The two files stay empty; they are made so that a report folder that cannot be written is told.
    if (OpenReportFiles(context_, parent_, "wzRawQC", 'A', pagePath)) {
        LoadReportingCompany(context_, parent_);
        BuildFirstDialog();
        while (AskSample() && ProcessSample()) {
        }
        CloseReportFiles(context_);
    }
    ReleaseTempString(&pagePath);
}

void TRawQcWizard::BuildFirstDialog() {
    dialog_ = std::make_unique<TFieldDialog>(Title, Status);
    TFieldDialog& d = *dialog_;
    d.SetSize(580, 330);
    d.AddField(FieldStatic, 10, 10, 150, 10, "Select Date: (Mandatory)", "", "", Mandatory);
    d.AddField(FieldDate, 10, 20, 160, 12, "", "Date");
    d.AddField(FieldStatic, 110, 10, 150, 10, "Select Person Responsible: (Mandatory)", "", "", Mandatory);
    d.AddField(FieldCombo, 110, 20, 120, 150, "", "Person", "select Name from Person order by Name");
    d.AddField(FieldStatic, 260, 10, 110, 10, "Sample Id No: (Mandatory)", "", "", Mandatory);
    d.AddField(FieldEdit, 260, 20, 60, 12, "1", "SampleIdNo");
    d.AddField(FieldStatic, 10, 40, 240, 10,
               "Select Raw Material Received Record (Under QC Spec): (Mandatory)", "", "", Mandatory);
    d.AddField(FieldList, 10, 50, 560, 140, "", "RawGRN", Receipts);
    d.AddField(FieldStatic, 10, 200, 180, 10, "or Enter a new GRN No: (Non Mandatory)", "", "", Optional);
    d.AddField(FieldEdit, 10, 210, 60, 12, "", "NewGRN");
    d.AddField(FieldStatic, 180, 200, 180, 10, "Select Raw Material (Under QC Spec): (Non Mandatory)", "", "",
               Optional);
    d.AddField(FieldCombo, 180, 210, 120, 150, "", "RawQC",
               "select distinct Raw_Material_Name from Raw_Mat_QC_Spec order by Raw_Material_Name");
    d.AddField(FieldStatic, 10, 230, 190, 10, "Select Quality Control Item: (default QC Spec used if blank)",
               "", "", Optional);
    d.AddField(FieldCombo, 10, 240, 120, 150, "", "QCItem",
               "select Item_Name from Quality_Control_Item order by Item_Name");
    d.AddField(FieldStatic, 210, 230, 160, 10, "Enter Result (default QC Spec used if blank)", "", "",
               Optional);
    d.AddField(FieldEdit, 210, 240, 60, 12, "", "Result");
    d.SetNumberField("Result", "Result");
    d.AddField(FieldStatic, 370, 230, 180, 10, "Container No ie Pallet No: (Non Mandatory)", "", "",
               Optional);
    d.AddField(FieldEdit, 370, 240, 60, 12, "1", "PalletNo");
    d.AddField(FieldStatic, 10, 260, 160, 10, "Enter Storage Location (Non Mandatory)", "", "", Optional);
    d.AddField(FieldEdit, 10, 270, 120, 12, "", "Storage");
    d.AddField(FieldDefaultButton, 120, 290, 70, 14, "&Process", "Process");
    d.AddField(FieldCancelButton, 220, 290, 70, 14, "&Cancel", "Cancel");
}

const char* TRawQcWizard::Refusal() {
    TFieldDialog& d = *dialog_;
    bool receipt = *d.GetText("RawGRN") != '\0';
    bool newGrn = *d.GetText("NewGRN") != '\0';
    if (!*d.GetText("Date"))
        return "Please select a Date";
    if (!*d.GetText("Person"))
        return "Please select a Person";
    if (!receipt && !newGrn)
        return "Please select a Raw Material Received Record or enter a New GRN No";
    if (receipt && newGrn)
        return "You cannot select both Raw Material Received Record and New GRN No";
    if (newGrn && !*d.GetText("RawQC"))
        return "Please select a Raw Material Received Record or enter a New GRN No";
    if (*d.GetText("QCItem") && !*d.GetText("Result"))
        return "Please enter a Result";
    return nullptr;
}

bool TRawQcWizard::AskSample() {
    for (;;) {
        int pressed = dialog_->Run(parent_);
        if (pressed <= 0 || pressed == dialog_->GetId("Cancel"))
            return false;
        const char* refusal = Refusal();
        if (!refusal)
            return true;
        AppMessageBox(parent_, refusal, Warning, AppBoxIconInformation);
    }
}

std::string TRawQcWizard::SpecItemTime(std::string& date) {
    TTextBuffer sql("select Spec_Date,Spec_Time from Raw_Mat_Spec_Item");
    SameName(sql, " where", "Raw_Material_Name", sample_.Material);
    sql += " and Status = 'No Copy' and Constituent = 'QC RESULTS'";
    TSQLStatement& s = *first_.Statement;
    std::string time;
    date.clear();
    if (RunLogged(parent_, s, sql.GetText()) && IsFetchedRow(s.Fetch())) {
        date = ColumnString(s, 0).substr(0, 10);
        time = ColumnString(s, 1);
    }
    s.CloseCursor();
    return time;
}

bool TRawQcWizard::WriteSampleRecords() {
    TFieldDialog& d = *dialog_;
    // A person keyed in other letters is the staff member already there, not a second one.
    TTextBuffer staff("select count(*) from Staff");
    SameName(staff, " where", "Name", person_);
    if (Figure(staff.GetText()) == 0) {
        TTextBuffer insert("insert into Staff (Name,Archive) VALUES(");
        AppendSqlLiteral(insert, person_.c_str());
        insert += ",'No')";
        Write(insert.GetText());
    }
    // The number is drawn and the sequence advanced in one step: no other desk can take the same one,
    // and a failed read hands out none.
    int number = NextSequenceNumber("NIR_Result");
    if (number < 1) {
        AppMessageBox(parent_, "Could not take the next record number: the sample was not recorded.", Title,
                      AppBoxIconError);
        return false;
    }
    sample_.RecordId = number;

    TTextBuffer company;
    QueryText(parent_, *first_.Statement, "select name from company where report_by='Yes'", company);
    supplierName_ = company.GetText();
    // Without a reporting company the sample is booked to the receipt's own supplier.
    if (supplierName_.empty() && fromReceipt_)
        supplierName_ = d.GetCell("RawGRN", 6);
    TTextBuffer code("select Supplier_Code from Supplier");
    SameName(code, " where", "Supplier_Name", supplierName_);
    TTextBuffer codeText;
    QueryText(parent_, *first_.Statement, code.GetText(), codeText);
    supplierCode_ = *codeText.GetText() ? codeText.GetText() : "UNKNOWN";
    if (!supplierName_.empty()) {
        TTextBuffer known("select count(*) from Supplier");
        SameName(known, " where", "Supplier_Name", supplierName_);
        if (Figure(known.GetText()) == 0) {
            TTextBuffer insert("insert into Supplier (Supplier_Code,Supplier_Name) VALUES(");
            AppendSqlLiteral(insert, supplierCode_.c_str());
            insert += ", ";
            AppendSqlLiteral(insert, supplierName_.c_str());
            insert += ")";
            Write(insert.GetText());
        }
    }

    std::string specDate;
    std::string specTime = SpecItemTime(specDate);
    if (specDate.empty()) {
        TTextBuffer insert("insert into Raw_Mat_Spec_Item "
                           "(Spec_Date,Spec_Time,Raw_Material_Name,Constituent,Min_Value,Max_Value,"
                           "Target_Value,Tolerence,Units,Status) VALUES(");
        AppendSqlLiteral(insert, today_.c_str());
        insert += ", ";
        AppendSqlLiteral(insert, startTime_.c_str());
        insert += ", ";
        AppendSqlLiteral(insert, sample_.Material.c_str());
        insert += ", 'QC RESULTS', 0.00, 0.00, 0.00, 0.00, 'N/A', 'No Copy')";
        Write(insert.GetText());
        specTime = SpecItemTime(specDate);
    }

    TTextBuffer nir("INSERT INTO NIR_Result "
                    "(Record_Id,Sample_Id,Sample_Date,Sample_Id_No,Supplier_Name,Supplier_Code,GRN_No,"
                    "Raw_Material_Name,R_Spec_Date,R_Spec_Time,Constituent,Person_Responsible,Pallet_No,"
                    "Storage_Location) VALUES (");
    nir += SqlNumber(number);
    nir += ",1";
    for (const std::string& value : {sample_.Date, std::string(d.GetText("SampleIdNo")), supplierName_,
                                     supplierCode_, grn_, sample_.Material}) {
        nir += ",";
        AppendSqlLiteral(nir, value.c_str());
    }
    // A date column takes no empty text: a specification item that could not be read leaves it NULL.
    nir += ",";
    if (specDate.empty())
        nir += "NULL";
    else
        AppendSqlLiteral(nir, specDate.c_str());
    for (const std::string& value :
         {specTime, std::string(QcResults), person_, sample_.Pallet, std::string(d.GetText("Storage"))}) {
        nir += ",";
        AppendSqlLiteral(nir, value.c_str());
    }
    nir += ")";
    return Write(nir.GetText());
}

bool TRawQcWizard::StoreResult(const std::string& item, double result, const std::string& comment) {
    TTextBuffer count("select count(*) from QC_Results where Record_Id=");
    count += SqlNumber(static_cast<double>(sample_.RecordId));
    count += " and Sample_Id=1";
    Equals(count, " and ", "Sample_Date", sample_.Date);
    // An item typed in other letters ('Ash' after 'ash') is the result already there, not a second one.
    SameName(count, " and", "Item_Name", item);
    Equals(count, " and ", "Pallet_No", sample_.Pallet);
    if (Figure(count.GetText()) != 0)
        return false;
    TTextBuffer insert("insert into QC_Results "
                       "(Record_Id,Sample_Id,Sample_Date,Item_Name,Result_Value,Comment,Pallet_No) VALUES(");
    insert += SqlNumber(static_cast<double>(sample_.RecordId));
    insert += ", 1, ";
    AppendSqlLiteral(insert, sample_.Date.c_str());
    insert += ", ";
    AppendSqlLiteral(insert, item.c_str());
    insert += ", ";
    insert += SqlNumber(result, 2);
    insert += ", ";
    AppendSqlLiteral(insert, comment.c_str());
    insert += ", ";
    AppendSqlLiteral(insert, sample_.Pallet.c_str());
    insert += ")";
    return Write(insert.GetText());
}

bool TRawQcWizard::StoreFirstResult() {
    std::string item = dialog_->GetText("QCItem");
    if (item.empty() || !*dialog_->GetText("Result"))
        return false;
    return StoreResult(item, dialog_->GetDouble("Result"), "");
}

bool TRawQcWizard::WithoutSpecification() {
    if (StoreFirstResult())
        AppMessageBox(parent_, "Record added successfully", Information, AppBoxIconWarning);
    int answer =
        AppMessageBox(parent_,
                      "Do you wish to enter in additional Quality Control Results ? clicking on Yes will "
                      "display other Quality Control Items",
                      "Quality Control Results", MB_YESNO | AppBoxIconInformation);
    if (answer != IDYES)
        return false;
    // The other items: the one typed in the first dialog ('ash') is not offered again as ASH.
    TTextBuffer items("select Item_Name from Quality_Control_Item where UPPER(Item_Name) <> UPPER(");
    AppendSqlLiteral(items, dialog_->GetText("QCItem"));
    items += ") order by Item_Name";
    TFieldDialog d("Quality Control Wizard");
    d.SetSize(300, 140);
    d.AddField(FieldStatic, 20, 10, 150, 10, "Select Quality Control Item: (Mandatory)", "", "", Mandatory);
    d.AddField(FieldCombo, 20, 20, 120, 150, "", "QCItem", items.GetText());
    d.AddField(FieldStatic, 20, 40, 150, 10, "Enter Result Value (Blank will skip this record)", "", "",
               Mandatory);
    d.AddField(FieldEdit, 20, 50, 60, 12, "", "ResultValue");
    d.SetNumberField("ResultValue", "Result Value");
    d.AddField(FieldStatic, 20, 70, 150, 10, "Enter Comment", "", "", Optional);
    d.AddField(FieldEdit, 20, 80, 220, 12, "", "Comment");
    d.AddField(FieldCheck, 20, 100, 160, 12, "Tick Here for ZERO Result", "ResultZero");
    d.AddField(FieldDefaultButton, 20, 120, 70, 14, "&Save / Skip", "Process");
    d.AddField(FieldCancelButton, 100, 120, 70, 14, "&Cancel", "Cancel");
    for (;;) {
        int pressed = d.Run(parent_);
        if (pressed <= 0 || pressed == d.GetId("Cancel"))
            return false;
        std::string item = d.GetText("QCItem");
        if (item.empty()) {
            AppMessageBox(parent_, "Please select a Quality Control Item", Warning, AppBoxIconInformation);
            continue;
        }
        if (!*d.GetText("ResultValue") && !d.GetCheck("ResultZero"))
            continue;
        if (StoreResult(item, d.GetDouble("ResultValue"), d.GetText("Comment")))
            AppMessageBox(parent_, "Record added successfully", Information, AppBoxIconWarning);
        else
            AppMessageBox(parent_,
                          "This sample already has a result for that Quality Control Item: nothing was added",
                          Warning, AppBoxIconInformation);
        d.SetText("Comment", "");
        d.SetText("ResultValue", "");
        d.SetText("QCItem", "");
    }
}

bool TRawQcWizard::ProcessSample() {
    TFieldDialog& d = *dialog_;
    sample_ = TRawQcSample();
    fromReceipt_ = *d.GetText("RawGRN") != '\0';
    if (fromReceipt_) {
        grn_ = d.GetText("RawGRN");
        sample_.Material = d.GetCell("RawGRN", 1);
    } else {
        grn_ = d.GetText("NewGRN");
        sample_.Material = d.GetText("RawQC");
    }
    sample_.Date = d.GetText("Date");
    sample_.Pallet = d.GetText("PalletNo");
    person_ = d.GetText("Person");
    if (!WriteSampleRecords())
        return true;

    TTextBuffer current("select TOP 1 Spec_Date,Spec_Time,Raw_Material_Name from Raw_Material_Spec");
    SameName(current, " where", "Raw_Material_Name", sample_.Material);
    current += " and Archive='No'";
    TSQLStatement& s = *first_.Statement;
    std::string specDate, material;
    if (RunLogged(parent_, s, current.GetText()) && IsFetchedRow(s.Fetch())) {
        specDate = ColumnString(s, 0);
        material = ColumnString(s, 2);
    }
    s.CloseCursor();
    if (specDate.empty() || material.empty())
        return WithoutSpecification();
    sample_.Material = material;

    TTextBuffer count("select count(*) from Raw_Mat_QC_Spec");
    SameName(count, " where", "Raw_Material_Name", sample_.Material);
    sample_.Items = static_cast<int>(Figure(count.GetText()));
    if (sample_.Items == 0) {
        AppMessageBox(parent_,
                      "Sorry this Raw Material has no Quality Control or Constituent Specification Records ",
                      Warning, AppBoxIconInformation);
        return true;
    }
    switch (EnterRawQcItems(parent_, sample_, *first_.Statement, *second_.Statement)) {
    case TRawQcItemsEnd::ListDone:
        StoreFirstResult();
        return true;
    case TRawQcItemsEnd::ListCancelled:
        StoreFirstResult();
        return false;
    case TRawQcItemsEnd::ItemsDone:
        return true;
    }
    return true;
}

} // namespace

void RawMaterialQCWizard(HWND parent) {
    TRawQcWizard wizard(parent);
    wizard.Run();
}

} // namespace report
