// The laboratory's data-entry wizard for one production run: a sample's NIR constituent results, the
// product's quality-control items pallet by pallet, and at the end the packing of the run's pallets.
// Every entry is also listed on the page "wzNIREntry", which the wizard offers to open at its end.
//
// Every statement runs on its own in autocommit: a failed one is reported and the wizard goes on.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "asciitext.h"
#include "buffile.h"
#include "dates.h"
#include "fielddialog.h"
#include "heapstr.h"
#include "library.h"
#include "quality/liststatus.h"
#include "quality/speccheck.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "seqnum.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "numbers.h"
#include "textbuffer.h"

namespace report {

namespace {

const char* const Title = "Lab / QC Production Data Entry Wizard";
const char* const VersionText = "3.15 31/05/2007";
// The counter's name as NextSequenceNumber takes it. WriteResultRow names the same counter in the
// text it logs when no number can be drawn.
const char* const RecordSequence = "NIR_Result";
const char* const RunReportQuestion =
    "Do you wish to run the Report ? clicking on Yes will display the report";
const char* const Warning = "Warning Message";
const char* const Information = "Information Message";

constexpr COLORREF Mandatory = RGB(0, 0, 0xCD); // #0000CD
constexpr COLORREF Optional = RGB(0, 0, 0);

const TReportDescription EntriesPage = {"NIRDataEntryWizard",
                                        "wzNIREntry",
                                        Title,
                                        VersionText,
                                        'A',
                                        0,
                                        0,
                                        0,
                                        {},
                                        {},
                                        "",
                                        nullptr,
                                        nullptr,
                                        nullptr};

// The first nine headings match the cells of StartEntriesRow, the next six are a result and its
// check for each name of FeedConstituents in that order, and the last three are written by
// EnterResults. WriteSampleHeading replaces the ninth by its index.
const char* const FeedHeadings[] = {
    "Sample Id",         "Sample Date",  "Supplier Name",   "Supplier Code",
    "Production Run No", "Product Code", "Production Name", "Version No",
    "Container No",      "Protein",      "Spec Result",     "Fat",
    "Spec Result",       "Moisture",     "Spec Result",     "Person Responsible",
    "Storage Location",  "Comment"};
const char* const ConstituentHeadings[] = {
    "Sample Id",    "Sample Date",        "Supplier Name",    "Supplier Code", "Production Run No",
    "Product Code", "Production Name",    "Version No",       "Container No",  "Constituent",
    "Spec Result",  "Person Responsible", "Storage Location", "Comment"};
// In the order in which WriteItemRow writes its eight cells.
const char* const QcHeadings[] = {"QC Item",      "Pallet No", "Result",    "Spec Result",
                                  "Target Value", "Min Value", "Max Value", "Comment"};
// Each name is used three ways: as the name of an edit field in the sample and next pallet
// dialogs, as the constituent stored with the result, and, by its place here, as the order of the
// columns on the page. Renaming one means changing the dialogs and the headings too.
const char* const FeedConstituents[] = {"Protein", "Fat", "Moisture"};

// The date a packing row of a run typed by hand takes: the run has none, and the column is part of the
// row's key.  It is the date an empty date reads as.
const char* const NoProductionDate = "1900-01-01";

// The most pallets the packing dialog takes: [Reports] MaxPalletsUsed of the INI file, 500 when it is not
// set or holds no whole number above 0.
long MostPalletsUsed() {
    // An empty INI path leaves the text empty, which falls back on the default like any text that
    // is no whole number. A setting of 250 gives 250; 0, -5 or abc give 500.
    constexpr long Default = 500;
    char text[32] = "";
    if (*LibraryIniPath())
        GetPrivateProfileStringA("Reports", "MaxPalletsUsed", "", text, sizeof text, LibraryIniPath());
    long most = 0;
    return TypedWholeNumber(text, most) && most > 0 ? most : Default;
}

// The pallet ("container") number as stored: single digits get a leading 0, and every number is kept in
// capitals so that "a7" and "A7" name one pallet on every database.
std::string PalletNumber(const char* typed) {
    std::string pallet = typed;
    // 5 becomes 05, while 0, 12 and A7 stay as they are.
    if (pallet.size() == 1 && pallet[0] >= '1' && pallet[0] <= '9')
        pallet.insert(0, "0");
    for (char& c : pallet)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return pallet;
}

// A date column's value: the date as a literal, NULL for none (PostgreSQL refuses '' in a date column).
void AppendDate(TTextBuffer& sql, const std::string& isoDate) {
    if (isoDate.empty())
        sql += "NULL";
    else
        AppendSqlLiteral(sql, isoDate.c_str());
}

// " and <column>=<date>", or " and <column> IS NULL" for none.
void AppendDateMatch(TTextBuffer& sql, const char* column, const std::string& isoDate) {
    // SQL treats a comparison with NULL as not true, so = NULL would find no row; an empty date
    // needs IS NULL to find the rows that AppendDate stored without one.
    sql += " and ";
    sql += column;
    if (isoDate.empty()) {
        sql += " IS NULL";
    } else {
        sql += "=";
        AppendSqlLiteral(sql, isoDate.c_str());
    }
}

// Labels need a name only if code refers to them later, as NextPallets does with PrevPalletNo.
void AddStatic(TFieldDialog& dialog, int x, int y, int cx, int cy, const char* text, COLORREF colour,
               const char* name = "") {
    dialog.AddField(FieldStatic, x, y, cx, cy, text, name, "", colour);
}

// Keeps the existing-run handler from running again while it refills the dialog.
bool ExistRunNoGuard = true;

// Choosing an existing run of the lab data fills in that run's supplier and product.
int OnExistRunNoChanged(TFieldDialog* dialog, HWND window, int eventKind, WPARAM, LPARAM) {
    // Other events, and changes raised by this handler's own refilling, are left alone with a
    // return of 0.
    if (eventKind != 1 || !ExistRunNoGuard)
        return 0;
    ExistRunNoGuard = false;
    std::string run = dialog->GetText("ExistRunNo");
    // Copying the run into RunNo also makes TakeProduct see a typed run, so it reads the product
    // from the fields and not from the list of production records.
    dialog->SetText("RunNo", run.c_str());
    TTextBuffer sql(
        "select top 1 Supplier_Name,Recipe_No,Family_Name,Product_Size FROM NIR_Result WHERE Prod_Run_No = ");
    AppendSqlLiteral(sql, run.c_str());
    // A free function has no access to the wizard's statement, so it opens a connection of its own
    // for the one query.
    TReportConnection connection(OpenReportConnection());
    {
        TSQLStatement statement(connection.get());
        int rc = statement.ExecDirect(sql.GetText());
        if (!statement.Succeeded()) {
            // 100 stands for no rows, which is an ordinary answer here: the other fields then keep
            // what they hold.
            if (rc != 100)
                LogSqlError(window, &statement, sql.GetText());
        } else if (IsFetchedRow(statement.Fetch())) {
            dialog->SetText("SupplierName", ColumnString(statement, "Supplier_Name").c_str());
            dialog->SetText("ProductCode", ColumnString(statement, "Recipe_No").c_str());
            dialog->SetText("FamilyName", ColumnString(statement, "Family_Name").c_str());
            dialog->SetText("PelletSize", ColumnString(statement, "Product_Size").c_str());
        }
        statement.CloseCursor();
    }
    dialog->FillControls(window);
    // Has to be reached on every path after the guard was lowered, or later choices in the combo
    // would be ignored; hence no early return in between.
    ExistRunNoGuard = true;
    return 1;
}

// How the quality-control items of a pallet ended.
enum class TItemsEnd {
    // The two cancels are kept apart because they lead to different places: after CancelOneDialog
    // no packing follows, while after CancelItemByItem the wizard still goes on towards the
    // packing.
    Done,             // entered (or the product has none)
    CancelItemByItem, // a Cancel in one of the item dialogs
    CancelOneDialog,  // a Cancel in the dialog of all items
};

// One row of the product's QC specification. Moisture comes from the joined Quality_Control_Item
// row and marks items whose result is also the run's moisture.
struct TQcItem {
    std::string Name;
    double Minimum = 0, Maximum = 0, Target = 0;
    bool Moisture = false;
};

// Run leads through the steps in order: sample dialog, staff and supplier, the first pallet's
// results and QC items, the further pallets, the packing, the end of the page. The steps pass data
// through the members: the run and product fields form the keys of the SQL, and the record id
// links QC results to their NIR_Result row. The queries share one statement, so a step has to copy
// its columns and call EndQuery before another query starts.
class TNirWizard {
public:
    explicit TNirWizard(HWND parent)
        : parent_(parent), run_(EntriesPage, parent), pagePath_(TEMP_STRING_SIZE) {}
    void Run();

private:
    TReportContext& Page() { return run_.Context; }
    void Html(const char* text) { BufFPutS(text, Page().HtmlFile); }
    // A page row has to be ended twice, by its closing tag in the HTML file and by this in the CSV
    // file.
    void CsvLineEnd() { BufFPutS("\n", Page().CsvFile); }
    void Cell(const std::string& text) { Page().WriteNextCell(text.c_str(), "center", 0); }

    // Statements on the wizard's own connection.
    bool Write(const TTextBuffer& sql);
    // The first column of the first row as a number; -1 when the query failed.
    long Count(const TTextBuffer& sql);
    // Runs a query and fetches its first row; false (a failure logged) when there is none.
    bool FirstRow(const TTextBuffer& sql);
    // Has to be called after FirstRow even when it found nothing, before the statement is used
    // again.
    void EndQuery() { statement_->CloseCursor(); }
    void Refuse(const char* text, unsigned icon = AppBoxIconError, const char* caption = Warning) {
        AppMessageBox(parent_, text, caption, icon);
    }

    void WriteSampleHeading(bool palletHeading);
    void BuildSampleDialog();
    bool AskSample();
    bool TakeProduct();
    void ReadProductionRecord();
    void GoOnUnderTheRunsRecord();
    void ShowSpecification();
    bool CheckTypedResults(TParamDialog& dialog);
    void KeepStaffAndSupplier();
    void StartEntriesRow();

    void EnterResults(TParamDialog& dialog, bool firstPallet);
    void EnterFeedResult(TParamDialog& dialog, const char* constituent, bool firstPallet);
    std::string AskStatus(const char* constituent, const char* typed);
    void LookUpSpecDate();
    void WriteResultRow(const char* constituent, double result, bool withComment);
    void KeepProductionQc(const char* constituent, double result);

    TItemsEnd EnterQcItems(bool firstPallet);
    std::vector<TQcItem> ReadQcItems();
    bool EnterItemByItem(const std::vector<TQcItem>& items, bool firstPallet);
    bool EnterInOneDialog(const std::vector<TQcItem>& items, bool firstPallet);
    void WriteItemRow(const TQcItem& item, double result, const char* status, int flags, const char* comment);
    void SetMoisture(double moisture);
    void StoreItemResult(const TQcItem& item, double result, const char* status, const char* comment);

    bool NextPallets(bool lastPallet);
    void Packing();
    void FinishPage(const char* caption);
    void End();

    HWND parent_;
    TReportRun run_;
    std::vector<char> pagePath_;
    TReportConnection connection_;
    // Declared after the connection so that it is destroyed before it.
    std::unique_ptr<TSQLStatement> statement_;
    std::unique_ptr<TFieldDialog> sample_;
    // Set by Run from the default family type before the heading and the dialogs are built, since
    // it decides which fields and columns they have.
    bool feed_ = false;
    // FinishPage can be reached twice; this keeps the second call from writing to files already
    // closed.
    bool pageFinished_ = false;

    // For a run typed by hand, prodDate_ holds NoProductionDate and the four after it stay empty.
    std::string runNo_, prodDate_, familyType_, packageSize_, createdDate_, createdTime_;
    std::string productCode_, productSize_, familyName_;
    long recipe_ = 0;
    // 0 means not known yet. It comes from the production record or from the sample dialog, and in
    // feed mode each further pallet replaces it.
    double palletWeight_ = 0;
    std::string supplierName_, supplierCode_, palletNo_;
    // Begins as the product's latest specification version and is then replaced by what each
    // specification check returns.
    int version_ = 0;
    int recordId_ = 0; // the last NIR_Result row written; 0 before the first
    // status_ is set only for the first pallet's feed results and is what KeepProductionQc stores.
    std::string specDate_, specTime_, status_;
    std::string sampleDate_, sampleIdNo_, person_, storage_;
};

// A statement that touches no row (100) counts as written: an update of a production record that a
// typed run does not have is no error.
bool TNirWizard::Write(const TTextBuffer& sql) {
    int rc = statement_->ExecDirect(sql.GetText());
    if (statement_->Succeeded() || rc == 100)
        return true;
    LogSqlError(parent_, statement_.get(), sql.GetText());
    return false;
}

// Callers rely on -1 being different from 0: tests for == 0 before an insert and for != 0 before
// leaving it out both make a failed count skip the insert, so a failure can't lead to a duplicate
// row.
long TNirWizard::Count(const TTextBuffer& sql) {
    long count = -1;
    if (FirstRow(sql))
        count = statement_->GetLong(0);
    EndQuery();
    return count;
}

// On true the cursor stands on the row, so the caller reads its columns before EndQuery or any
// other use of the statement.
bool TNirWizard::FirstRow(const TTextBuffer& sql) {
    int rc = statement_->ExecDirect(sql.GetText());
    if (!statement_->Succeeded()) {
        if (rc != 100)
            LogSqlError(parent_, statement_.get(), sql.GetText());
        return false;
    }
    return IsFetchedRow(statement_->Fetch());
}

void TNirWizard::WriteSampleHeading(bool palletHeading) {
    // After QC items the item table is still open, so the pallet heading closes it before opening
    // a new one.
    Html(palletHeading ? "</TABLE><TABLE WIDTH='100%'>\n<TR class='heading'>\n"
                       : "<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    std::vector<const char*> headings;
    if (feed_)
        headings.assign(std::begin(FeedHeadings), std::end(FeedHeadings));
    else
        headings.assign(std::begin(ConstituentHeadings), std::end(ConstituentHeadings));
    if (palletHeading)
        headings[8] = "Pallet No";
    WriteHeadingCells(Page(), headings);
    Html("</TR>\n");
    CsvLineEnd();
}

// Builds the dialog once; AskSample runs it again after each refusal. The field names are the
// contract: TakeProduct, AskSample, EnterResults and OnExistRunNoChanged read or fill the fields
// by name.
void TNirWizard::BuildSampleDialog() {
    sample_ = std::make_unique<TFieldDialog>(Title, "Version No : 3.15 31/05/2007");
    TFieldDialog& d = *sample_;
    d.SetSize(600, 300);
    AddStatic(d, 20, 10, 160, 10, "New Run No:", Optional);
    d.AddField(FieldEdit, 20, 20, 60, 12, "", "RunNo", "");
    AddStatic(d, 120, 10, 140, 10, "or Select existing Run No in Lab Data", Optional);
    // Run numbers are texts: by their length first, so that they stand in the order of their numbers.
    d.AddField(FieldCombo, 120, 20, 90, 60, "", "ExistRunNo",
               "select Prod_Run_No from nir_result group by Prod_Run_No order by len(Prod_Run_No),Prod_Run_No");
    d.SetChangeHandler("ExistRunNo", OnExistRunNoChanged);
    AddStatic(d, 260, 10, 150, 10, "or Select a Production Record:", Optional);
    // The order of the selected columns is fixed by TakeProduct, which reads cells 0 to 6 of the
    // chosen row as run, date, production name, product code, family type, product size and
    // package size.
    TDialogField* records =
        d.AddField(FieldList, 260, 20, 310, 140, "", "ProdRunNo",
                   "select prod_run_no,prod_date,Family_Name,Recipe_No,Family_Type,Product_Size,"
                   "Package_Size from Master_Product_Production order by prod_date desc");
    if (records) {
        records->SetItemData(0, 80);
        records->SetItemData(1, 80);
        records->SetItemData(2, 360);
    }
    AddStatic(d, 260, 165, 400, 10,
              "If selecting existing Production Record, You only need to select Sample Date, and Pallet No",
              Optional);
    AddStatic(d, 20, 40, 170, 10, "Sample Date: (Mandatory)", Mandatory);
    d.AddField(FieldDate, 20, 50, 160, 12, "", "SampleDate", "");
    AddStatic(d, 120, 40, 110, 10, "Sample Id No: (Mandatory)", Mandatory);
    d.AddField(FieldEdit, 120, 50, 60, 12, "1", "SampleIdNo", "");
    AddStatic(d, 20, 70, 180, 10, "Select Supplier Name", Optional);
    d.AddField(FieldCombo, 20, 80, 165, 60, "", "SupplierName",
               "select Supplier_Name from Supplier order by Supplier_Name");
    AddStatic(d, 20, 100, 180, 10, "Select Product Code (Mandatory)", Mandatory);
    d.AddField(FieldCombo, 20, 110, 100, 60, "", "ProductCode",
               "select Recipe_No from Recipe_No order by Recipe_No");
    AddStatic(d, 140, 100, 100, 10, "Product Size (Mandatory)", Mandatory);
    d.AddField(FieldCombo, 140, 110, 60, 60, "", "PelletSize",
               "select product_size from product_size order by product_size");
    AddStatic(d, 20, 130, 180, 10, "Select Production Name (Mandatory)", Mandatory);
    d.AddField(FieldCombo, 20, 140, 165, 60, "", "FamilyName",
               "select Family_Name from Family_Name order by Family_Name");
    AddStatic(d, 20, 160, 180, 10, "Pallet No: (Mandatory)", Mandatory);
    d.AddField(FieldEdit, 20, 170, 60, 12, "", "PalletNo", "");
    // The constituent fields are named as in FeedConstituents, and the weight and result fields
    // have the same names as in NextPallets, so that CheckTypedResults and EnterResults work on
    // both dialogs.
    if (feed_) {
        AddStatic(d, 20, 190, 60, 10, "Protein:", Optional);
        d.AddField(FieldEdit, 20, 200, 60, 12, "", "Protein", "");
        AddStatic(d, 100, 190, 60, 10, "Fat:", Optional);
        d.AddField(FieldEdit, 100, 200, 60, 12, "", "Fat", "");
        AddStatic(d, 180, 190, 60, 10, "Moisture:", Optional);
        d.AddField(FieldEdit, 180, 200, 60, 12, "", "Moisture", "");
        AddStatic(d, 260, 190, 100, 10, "Pallet Weight:", Mandatory);
        d.AddField(FieldEdit, 260, 200, 60, 12, "", "PalletWeight", "");
    } else {
        AddStatic(d, 20, 190, 180, 10, "Select a Constituent (Mandatory)", Mandatory);
        d.AddField(FieldCombo, 20, 200, 165, 60, "", "Constituent",
                   "select Constituent from Constituent order by Constituent");
        AddStatic(d, 220, 190, 60, 10, "Result:", Mandatory);
        d.AddField(FieldEdit, 220, 200, 60, 12, "", "Result", "");
    }
    AddStatic(d, 20, 220, 100, 10, "Select Person Responsible", Mandatory);
    d.AddField(FieldCombo, 20, 230, 120, 60, "", "Person", "select Name from Person order by Name");
    AddStatic(d, 160, 220, 60, 10, "Storage Location:", Optional);
    d.AddField(FieldCombo, 160, 230, 120, 60, "", "Storage", "select Name from Location order by Name");
    d.AddField(FieldDefaultButton, 160, 260, 60, 14, "&Process", "Process", "");
    d.AddField(FieldCancelButton, 240, 260, 60, 14, "&Cancel", "Cancel", "");
    // Is no way out of the dialog: AskSample shows the specification list and then runs the dialog
    // again.
    d.AddField(FieldButton, 320, 260, 80, 14, "View Constituent Spec", "ProductSpec", "");
}

// The run and product from the typed fields, or from the chosen production record.
bool TNirWizard::TakeProduct() {
    TFieldDialog& d = *sample_;
    std::string typedRun = d.GetText("RunNo"), existing = d.GetText("ExistRunNo");
    // AskSample calls this on each pass, so what an earlier choice left behind has to go first; a
    // run typed after a record was chosen would otherwise keep that record's family type and
    // package size.
    prodDate_.clear();
    familyType_.clear();
    packageSize_.clear();
    createdDate_.clear();
    createdTime_.clear();
    palletWeight_ = 0;
    // A typed run is enough by itself; an existing run counts only with product, size and name
    // filled in, and otherwise the chosen production record is used.
    bool fromFields = !typedRun.empty() || (!existing.empty() && *d.GetText("ProductCode") &&
                                            *d.GetText("PelletSize") && *d.GetText("FamilyName"));
    if (fromFields) {
        // A run typed by hand has no production date: its results take the date that stands for none, as
        // its packing does, so that the run's reports find its results and its packing under one run.
        prodDate_ = NoProductionDate;
        // Choosing an existing run also fills RunNo, so both can hold a value; the existing one is
        // taken.
        runNo_ = !existing.empty() ? existing : typedRun;
        productCode_ = d.GetText("ProductCode");
        productSize_ = d.GetText("PelletSize");
        familyName_ = d.GetText("FamilyName");
    } else {
        runNo_ = d.GetCell("ProdRunNo", 0);
        prodDate_ = d.GetCell("ProdRunNo", 1);
        familyName_ = d.GetCell("ProdRunNo", 2);
        productCode_ = d.GetCell("ProdRunNo", 3);
        familyType_ = d.GetCell("ProdRunNo", 4);
        productSize_ = d.GetCell("ProdRunNo", 5);
        packageSize_ = d.GetCell("ProdRunNo", 6);
    }
    // The reset keeps the number of an earlier choice from staying in place when the product code
    // is no whole number.
    recipe_ = 0;
    bool codeIsNumber = TypedWholeNumber(productCode_.c_str(), recipe_);
    // Three outcomes: a listed record is read in full, an existing lab run looks for its record,
    // and a run typed by hand reads nothing and keeps NoProductionDate.
    if (!fromFields && !runNo_.empty() && codeIsNumber)
        ReadProductionRecord();
    else if (fromFields && !existing.empty() && codeIsNumber)
        GoOnUnderTheRunsRecord();
    return codeIsNumber;
}

// A run chosen from the lab data that has its production record goes on under that record: its date,
// family type, package size and product control version, so that its next results and its packing stand
// with the run and the stock control wizard finds its pallets.  Of a run made on two dates, the one its
// results already stand under (else the latest).  The pallet weight stays the one the dialog was given.
// Without a record the run keeps the date that stands for none, as a run typed by hand does.
void TNirWizard::GoOnUnderTheRunsRecord() {
    TTextBuffer sql("select mp.prod_date,mp.Family_Type,mp.Package_Size,mp.Created_Date,mp.Created_Time from "
                    "Master_Product_Production as mp where mp.prod_run_no=");
    AppendSqlLiteral(sql, runNo_.c_str());
    sql += " and mp.Recipe_No=";
    sql += SqlNumber(static_cast<double>(recipe_));
    sql += " and mp.Family_Name=";
    AppendSqlLiteral(sql, familyName_.c_str());
    sql += " and mp.Product_size=";
    AppendSqlLiteral(sql, productSize_.c_str());
    // Only the first row is fetched, so the sort makes the choice. Dates that already have results
    // sort as 0 and come first: with results under the earlier of two dates the earlier is taken,
    // with results under neither or both the later.
    sql += " order by case when exists (select * from NIR_Result as nr where nr.Prod_Run_No=mp.prod_run_no "
           "and nr.Prod_Date=mp.prod_date) then 0 else 1 end, mp.prod_date desc";
    // Without a row the members keep what TakeProduct gave them: NoProductionDate and empty texts.
    if (FirstRow(sql)) {
        prodDate_ = ColumnString(*statement_, "prod_date");
        familyType_ = ColumnString(*statement_, "Family_Type");
        packageSize_ = ColumnString(*statement_, "Package_Size");
        createdDate_ = ColumnString(*statement_, "Created_Date");
        createdTime_ = ColumnString(*statement_, "Created_Time");
    }
    EndQuery();
}

// Adds to a run chosen from the list what the list does not show: the creation date and time,
// which the packing rows are matched by, and the default pallet weight.
void TNirWizard::ReadProductionRecord() {
    TTextBuffer sql("select Created_Date,Created_Time,TotalPallets,Qty_to_Produced from "
                    "Master_Product_Production WHERE Family_Name=");
    AppendSqlLiteral(sql, familyName_.c_str());
    AppendDateMatch(sql, "prod_date", prodDate_);
    sql += " AND prod_run_no=";
    AppendSqlLiteral(sql, runNo_.c_str());
    sql += " and Recipe_No=";
    sql += SqlNumber(static_cast<double>(recipe_));
    sql += " and Product_size=";
    AppendSqlLiteral(sql, productSize_.c_str());
    sql += " and Package_size=";
    sql += SqlNumber(std::strtod(packageSize_.c_str(), nullptr));
    if (FirstRow(sql)) {
        createdDate_ = ColumnString(*statement_, "Created_Date");
        createdTime_ = ColumnString(*statement_, "Created_Time");
        double pallets = statement_->GetDoubleByName("TotalPallets");
        double quantity = statement_->GetDoubleByName("Qty_to_Produced");
        // Guards the division, and leaves the weight at 0 when the record has no pallets, which
        // makes AskSample ask for it in feed mode. A quantity of 50 on 40 pallets gives 1.25.
        if (pallets > 0)
            palletWeight_ = quantity / pallets;
    }
    EndQuery();
}

// Works on the members, not on the dialog, so TakeProduct has to have run just before. The list is
// for reading only: the dialog's result is not used.
void TNirWizard::ShowSpecification() {
    if (productCode_.empty() || familyName_.empty() || productSize_.empty() || !recipe_) {
        Refuse("You must select a Product Record first", AppBoxIconInformation);
        return;
    }
    TTextBuffer filters(" WHERE Recipe_No = ");
    filters += SqlNumber(static_cast<double>(recipe_));
    filters += " AND Family_Name = ";
    AppendSqlLiteral(filters, familyName_.c_str());
    filters += " AND Product_Size = ";
    AppendSqlLiteral(filters, productSize_.c_str());
    TTextBuffer sql("select count(*) from Master_Product_Spec");
    sql += filters.GetText();
    // Also true for -1, so a failed count shows this message after its error was logged.
    if (Count(sql) <= 0) {
        Refuse("No Product Specification records found for this Product", AppBoxIconInformation);
        return;
    }
    TTextBuffer list("select Constituent,Min_Value,Max_Value from Master_Product_Spec");
    list += filters.GetText();
    list += " ORDER BY Version_No DESC";
    TFieldDialog dialog("Product Specification");
    dialog.SetSize(240, 220);
    AddStatic(dialog, 10, 10, 180, 10, "Product Spec List", Optional);
    dialog.AddField(FieldList, 10, 20, 220, 160, "", "ProdSpecList", list.GetText());
    dialog.AddField(FieldDefaultButton, 10, 200, 50, 14, "Ok", "Ok", "");
    dialog.AddField(FieldCancelButton, 80, 200, 50, 14, "Cancel", "Cancel", "");
    dialog.Run(parent_);
}

// Typed results are numbers before anything is written with them.
bool TNirWizard::CheckTypedResults(TParamDialog& dialog) {
    // Only checks; the numbers are read again when they are stored. A blank passes, since a
    // constituent may be left out. Both the sample and the next pallet dialog go through here,
    // which is why EnterFeedResult and EnterResults do not test the outcome of TypedNumber again.
    double value = 0;
    if (feed_) {
        for (const char* constituent : FeedConstituents) {
            const char* typed = dialog.GetText(constituent);
            if (*typed && !TypedNumber(typed, value)) {
                std::string text = std::string("You must enter a number for ") + constituent;
                Refuse(text.c_str());
                return false;
            }
        }
    } else if (*dialog.GetText("Result") && !TypedNumber(dialog.GetText("Result"), value)) {
        Refuse("You must enter a number for Result");
        return false;
    }
    return true;
}

// Repeats the dialog until the entries pass or the user cancels. Each refusal starts a new pass,
// so the checks further down may rely on the ones above. The sample's date, id, person and storage
// are taken only after the last check.
bool TNirWizard::AskSample() {
    TFieldDialog& d = *sample_;
    for (;;) {
        int pressed = d.Run(parent_);
        if (pressed == d.GetId("Cancel") || pressed == 0)
            return false;
        if (!*d.GetText("RunNo") && !*d.GetText("ExistRunNo") && !*d.GetCell("ProdRunNo", 0)) {
            Refuse("You must enter or Select a Run No");
            continue;
        }
        // Runs before the button is looked at because the specification list needs the product as
        // well, even when other fields are still empty.
        bool codeIsNumber = TakeProduct();
        if (pressed == d.GetId("ProductSpec")) {
            ShowSpecification();
            continue;
        }
        if (!*d.GetText("SampleDate")) {
            Refuse("You must select a Sample Date");
            continue;
        }
        if (!*d.GetText("SampleIdNo")) {
            Refuse("You must enter a Sample Id No");
            continue;
        }
        if (!*d.GetText("PalletNo")) {
            Refuse("You must enter a Pallet No");
            continue;
        }
        // The product's fields are mandatory too: without them no specification or SQL can be right.
        if (!codeIsNumber) {
            Refuse("You must select a Product Code");
            continue;
        }
        if (productSize_.empty()) {
            Refuse("You must select a Product Size");
            continue;
        }
        if (familyName_.empty()) {
            Refuse("You must select a Production Name");
            continue;
        }
        palletNo_ = PalletNumber(d.GetText("PalletNo"));
        // The weight is asked for only in feed mode and only when the production record gave none;
        // otherwise the field is not read.
        if (feed_ && palletWeight_ == 0) {
            const char* typed = d.GetText("PalletWeight");
            if (!*typed) {
                Refuse("You must enter a Pallet Weight default Weight was not found in Production Data.");
                continue;
            }
            if (!TypedNumber(typed, palletWeight_)) {
                palletWeight_ = 0;
                Refuse("You must enter a number for Pallet Weight");
                continue;
            }
        }
        if (!*d.GetText("Person")) {
            Refuse("You must enter a Person Responsible");
            continue;
        }
        if (!CheckTypedResults(d))
            continue;
        sampleDate_ = d.GetText("SampleDate");
        sampleIdNo_ = d.GetText("SampleIdNo");
        person_ = d.GetText("Person");
        storage_ = d.GetText("Storage");
        return true;
    }
}

// Adds the person to Staff and the supplier to Supplier when they are not there yet. Has to run
// before the first entries row, which shows the supplier's name and code as they are settled here.
void TNirWizard::KeepStaffAndSupplier() {
    // A person keyed in other letters is the staff member already there, not a second one, as the
    // plant's own database compared names.
    TTextBuffer sql("select count(*) from Staff where");
    AppendSameAnyCase(sql, "Name", person_.c_str());
    if (Count(sql) == 0) {
        sql = "insert into Staff (Name,Archive) VALUES(";
        AppendSqlLiteral(sql, person_.c_str());
        sql += ",'No')";
        Write(sql);
    }

    supplierName_ = sample_->GetText("SupplierName");
    supplierCode_.clear();
    if (supplierName_.empty()) {
        // No supplier chosen: the one marked report_by is taken.
        sql = "select Supplier_Code,Supplier_Name from Supplier where report_by='Yes'";
    } else {
        // A supplier keyed in other letters (or brought from an earlier sample so) is the supplier row
        // already there, with its code, not the plant's own company standing in for an unknown one.
        sql = "select Supplier_Code,Supplier_Name from Supplier where";
        AppendSameAnyCase(sql, "Supplier_Name", supplierName_.c_str());
    }
    // The stored spelling replaces the typed one, so that the results carry the name as the
    // supplier table has it.
    if (FirstRow(sql)) {
        supplierCode_ = ColumnString(*statement_, "Supplier_Code");
        supplierName_ = ColumnString(*statement_, "Supplier_Name");
    }
    EndQuery();
    if (supplierCode_.empty()) {
        // The plant's own company stands in for a sample without a known supplier.
        sql = "select name from company where report_by='Yes'";
        if (FirstRow(sql))
            supplierName_ = ColumnString(*statement_, "name");
        EndQuery();
        // The code is the first ten characters of the name: ABCDEFGHIJKL gives ABCDEFGHIJ, and a
        // shorter name is taken whole.
        supplierCode_ = supplierName_.substr(0, 10);
        sql = "select count(*) from Supplier where";
        AppendSameAnyCase(sql, "Supplier_Name", supplierName_.c_str());
        if (Count(sql) == 0) {
            sql = "insert into Supplier (Supplier_Code,Supplier_Name) VALUES(";
            AppendSqlLiteral(sql, supplierCode_.c_str());
            sql += ", ";
            AppendSqlLiteral(sql, supplierName_.c_str());
            sql += ")";
            Write(sql);
        }
    }
}

// The nine leading cells of an entries row.
void TNirWizard::StartEntriesRow() {
    // Leaves the row open: EnterResults adds the result cells and closes it. The version shown is
    // the one known before this pallet's results are checked.
    Html("<tr bgcolor='#EEEEEE'>\n");
    Page().WriteFirstCell(sampleIdNo_.c_str(), "center", 0);
    Cell(IsoToDisplayDate(sampleDate_.c_str()));
    Cell(supplierName_);
    Cell(supplierCode_);
    Cell(runNo_);
    Cell(productCode_);
    Cell(familyName_);
    Cell(FormatNumber(version_, ""));
    Cell(palletNo_);
}

// Reads the date and time of the specification named by version_, so it has to follow the check
// that sets it. Without a version or a row both stay empty, and the result is stored without a
// specification date.
void TNirWizard::LookUpSpecDate() {
    specDate_.clear();
    specTime_.clear();
    if (version_ <= 0)
        return;
    TTextBuffer sql("select Spec_Date,Spec_Time from Master_Product_Spec where Version_No=");
    sql += SqlNumber(version_);
    sql += " and Recipe_No=";
    sql += SqlNumber(static_cast<double>(recipe_));
    sql += " and Family_Name=";
    AppendSqlLiteral(sql, familyName_.c_str());
    sql += " and Product_size=";
    AppendSqlLiteral(sql, productSize_.c_str());
    if (FirstRow(sql)) {
        specDate_ = ColumnString(*statement_, "Spec_Date");
        specTime_ = ColumnString(*statement_, "Spec_Time");
    }
    EndQuery();
}

// One NIR_Result row under the next record id.  The id is drawn and the counter advanced in one step:
// when that fails no row is written, rather than one under an id already used.
void TNirWizard::WriteResultRow(const char* constituent, double result, bool withComment) {
    int id = NextSequenceNumber(RecordSequence);
    if (id < 0) {
        LogSqlError(parent_, nullptr, "select nextid from seqnum where tablename='NIR_Result'");
        // Marks that there is no row, so that StoreItemResult does not hang this pallet's QC
        // results on the record of an earlier one.
        recordId_ = 0;
        return;
    }
    recordId_ = id;
    TTextBuffer sql(TEMP_STRING_SIZE);
    sql = "INSERT INTO NIR_Result (Record_Id,Sample_Id,Sample_Date,Sample_Id_No,Supplier_Name,Supplier_Code,"
          "Prod_Run_No,Recipe_No,Family_Name,Family_Type,Product_Size,Person_Responsible,Storage_Location,"
          "Pallet_No,MP_Constituent,Result,Spec_Date,Spec_Time,Prod_Date,Version_No,";
    // The column and its value below hang on the same flag; one without the other would make the
    // statement fail.
    if (withComment)
        sql += "Comment,";
    sql += "Pallet_Weight) VALUES (";
    sql += SqlNumber(id);
    // Sample_Id is 1 in each row written here; StoreItemResult uses the same 1 to refer to them.
    sql += ",1,";
    AppendDate(sql, sampleDate_);
    // This loop and the next follow the order of the column list above; a column moved there has
    // to move here too.
    for (const std::string* text : {&sampleIdNo_, &supplierName_, &supplierCode_, &runNo_}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ",";
    sql += SqlNumber(static_cast<double>(recipe_));
    for (const std::string* text :
         {&familyName_, &familyType_, &productSize_, &person_, &storage_, &palletNo_}) {
        sql += ",";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ",";
    AppendSqlLiteral(sql, constituent);
    sql += ",";
    sql += SqlNumber(result, 2);
    sql += ",";
    AppendDate(sql, specDate_);
    sql += ",";
    AppendSqlLiteral(sql, specTime_.c_str());
    sql += ",";
    AppendDate(sql, prodDate_);
    sql += ",";
    sql += SqlNumber(version_);
    if (withComment)
        sql += ",''";
    sql += ",";
    sql += SqlNumber(palletWeight_, 2);
    sql += ")";
    Write(sql);
}

// Keeps one Production_QC row for each constituent of a run: the insert happens only when the
// count is exactly 0, so a later sample does not replace the first. Called for the first pallet
// only, after status_ was set.
void TNirWizard::KeepProductionQc(const char* constituent, double result) {
    TTextBuffer sql("select count(*) from Production_QC where Prod_Run_No=");
    AppendSqlLiteral(sql, runNo_.c_str());
    AppendDateMatch(sql, "Prod_Date", prodDate_);
    sql += " and Recipe_No=";
    sql += SqlNumber(static_cast<double>(recipe_));
    sql += " and Family_Name=";
    AppendSqlLiteral(sql, familyName_.c_str());
    sql += " and Product_size=";
    AppendSqlLiteral(sql, productSize_.c_str());
    sql += " and Package_size=";
    sql += SqlNumber(std::strtod(packageSize_.c_str(), nullptr));
    sql += " and Item_Name=";
    AppendSqlLiteral(sql, constituent);
    if (Count(sql) != 0)
        return; // the first sample's row stays
    sql =
        "INSERT INTO Production_QC (Prod_Run_No,Prod_Date,Recipe_No,Family_Name,Family_Type,Product_Size,"
        "Package_Size,Created_Date,Created_Time,Item_Name,Result_Value,Quality_Status,Person_Name) VALUES (";
    AppendSqlLiteral(sql, runNo_.c_str());
    sql += ", ";
    AppendDate(sql, prodDate_);
    sql += ", ";
    sql += SqlNumber(static_cast<double>(recipe_));
    for (const std::string* text : {&familyName_, &familyType_, &productSize_}) {
        sql += ", ";
        AppendSqlLiteral(sql, text->c_str());
    }
    sql += ", ";
    sql += SqlNumber(std::strtod(packageSize_.c_str(), nullptr));
    sql += ", ";
    AppendDate(sql, createdDate_);
    sql += ", ";
    AppendSqlLiteral(sql, createdTime_.c_str());
    sql += ", ";
    AppendSqlLiteral(sql, constituent);
    sql += ", ";
    sql += SqlNumber(result, 2);
    sql += ", ";
    AppendSqlLiteral(sql, status_.c_str());
    sql += ", ";
    AppendSqlLiteral(sql, person_.c_str());
    sql += ")";
    Write(sql);
}

// The status of a result without a specification, chosen by the user; "" when the dialog was closed.
std::string TNirWizard::AskStatus(const char* constituent, const char* typed) {
    TFieldDialog dialog("No Product Spec");
    dialog.SetSize(240, 140);
    AddStatic(dialog, 10, 10, 180, 10, "No Product Specification found", Mandatory);
    AddStatic(dialog, 10, 20, 180, 10, "Please choose a Status for this Constituent Tested", Mandatory);
    AddStatic(dialog, 10, 35, 80, 10, constituent, Mandatory);
    AddStatic(dialog, 100, 35, 80, 10, typed, Mandatory);
    // Fills the combo and is also what ListedStatus matches the typed text against, so froc comes
    // back as FROC. CHOOSE is there as a prompt and is refused as an answer; a text outside the
    // list is accepted as typed.
    const char* statuses = "CHOOSE;PASSED;HOLD;FROC;FAILED;RESIEVE;BLEED";
    dialog.AddField(FieldCombo, 10, 50, 120, 60, "", "SpecResult", statuses);
    dialog.AddField(FieldDefaultButton, 20, 70, 70, 14, "Ok", "Ok", "");
    for (;;) {
        if (dialog.Run(parent_) != dialog.GetId("Ok"))
            return "";
        std::string chosen = ListedStatus(statuses, dialog.GetText("SpecResult"));
        if (!chosen.empty() && !SameNoCase(chosen.c_str(), "CHOOSE"))
            return chosen;
        Refuse("You must select a Status option");
    }
}

// Handles one constituent of a feed sample: shows it, checks it, stores it. For the first pallet
// it also settles the status and updates the production record's moisture; further pallets only
// add their result row.
void TNirWizard::EnterFeedResult(TParamDialog& dialog, const char* constituent, bool firstPallet) {
    const char* typed = dialog.GetText(constituent);
    // Both cells have to be written to keep the columns under their headings; nothing is stored
    // for a blank.
    if (!*typed) {
        Cell("N/E");
        Cell("N/E");
        return;
    }
    double value = 0;
    TypedNumber(typed, value); // checked when the dialog was accepted
    if (firstPallet && std::strcmp(constituent, "Moisture") == 0) {
        TTextBuffer sql("UPDATE Master_Product_Production SET Moisture=");
        sql += SqlNumber(value, 2);
        sql += " where Prod_Run_No=";
        AppendSqlLiteral(sql, runNo_.c_str());
        AppendDateMatch(sql, "Prod_Date", prodDate_);
        sql += " and Family_Name=";
        AppendSqlLiteral(sql, familyName_.c_str());
        Write(sql);
    }
    Cell(typed);
    // Has to come after the result's own cell, since it writes the cell to the right of it. The
    // version it returns is the one that LookUpSpecDate and the result row use.
    version_ = WriteSpecCheckCell(&Page(), parent_, recipe_, familyName_.c_str(), productSize_.c_str(),
                                  constituent, value);
    if (firstPallet) {
        status_ = GetSpecStatus(&Page(), parent_, recipe_, familyName_.c_str(), productSize_.c_str(),
                                constituent, value);
        if (status_.empty())
            status_ = AskStatus(constituent, typed);
    }
    LookUpSpecDate();
    WriteResultRow(constituent, value, firstPallet);
    // Without a package size there is no production record behind the run, and so no Production_QC
    // row.
    if (firstPallet && !packageSize_.empty())
        KeepProductionQc(constituent, value);
}

void TNirWizard::EnterResults(TParamDialog& dialog, bool firstPallet) {
    // In feed mode the QC results hang on the row of the last constituent typed: with Protein and
    // Moisture typed, on Moisture's. Otherwise an extra row named QC RESULTS is written last, so
    // that recordId_ points to it.
    bool anyFeedResult = false;
    if (feed_) {
        for (const char* constituent : FeedConstituents) {
            anyFeedResult = anyFeedResult || *dialog.GetText(constituent);
            EnterFeedResult(dialog, constituent, firstPallet);
        }
        Cell(person_);
        Cell(storage_);
        Cell("");
    } else {
        std::string constituent = dialog.GetText("Constituent");
        if (!constituent.empty()) {
            const char* typed = dialog.GetText("Result");
            double value = 0;
            TypedNumber(typed, value);
            Cell(constituent);
            Cell(typed);
            version_ = WriteSpecCheckCell(&Page(), parent_, recipe_, familyName_.c_str(),
                                          productSize_.c_str(), constituent.c_str(), value);
            LookUpSpecDate();
            WriteResultRow(constituent.c_str(), value, firstPallet);
            Cell(person_);
            Cell(storage_);
        }
    }
    Html("</tr>\n");
    CsvLineEnd();
    // The row that the pallet's quality-control results hang on.
    if (!anyFeedResult)
        WriteResultRow("QC RESULTS", 0, true);
}

// The inner join leaves out specification items that have no Quality_Control_Item, so the list can
// be empty although EnterQcItems counted rows.
std::vector<TQcItem> TNirWizard::ReadQcItems() {
    // A specification item keyed in other letters than its QC item ('Ash' for ASH) is that item, as the
    // plant's own database joined them; it keeps the specification's spelling in the results.
    TTextBuffer sql(
        "select pq.Item_Name,pq.Min_Value,pq.Max_Value,pq.Target_Value,qc.Moisture from Product_QC_Spec as pq"
        " join Quality_Control_Item as qc on UPPER(qc.item_name) = UPPER(pq.item_name) where pq.Recipe_No=");
    sql += SqlNumber(static_cast<double>(recipe_));
    sql += " and pq.Family_Name=";
    AppendSqlLiteral(sql, familyName_.c_str());
    sql += " and pq.Product_size=";
    AppendSqlLiteral(sql, productSize_.c_str());
    sql += " order by qc.Order_Wizard";
    std::vector<TQcItem> items;
    int rc = statement_->ExecDirect(sql.GetText());
    if (!statement_->Succeeded() && rc != 100)
        LogSqlError(parent_, statement_.get(), sql.GetText());
    while (statement_->Succeeded() && IsFetchedRow(statement_->Fetch())) {
        TQcItem item;
        item.Name = ColumnString(*statement_, "Item_Name");
        item.Minimum = statement_->GetDoubleByName("Min_Value");
        item.Maximum = statement_->GetDoubleByName("Max_Value");
        item.Target = statement_->GetDoubleByName("Target_Value");
        item.Moisture = SameNoCase(ColumnString(*statement_, "Moisture").c_str(), "Yes");
        items.push_back(item);
    }
    EndQuery();
    return items;
}

void TNirWizard::WriteItemRow(const TQcItem& item, double result, const char* status, int flags,
                              const char* comment) {
    Html("<tr bgcolor='#EEEEEE'>\n");
    Page().WriteFirstCell(item.Name.c_str(), "left", 0);
    Cell(palletNo_);
    Cell(FormatNumber(result, "2"));
    Page().WriteNextCell(status, "center", flags);
    Cell(FormatNumber(item.Target, "2"));
    Cell(FormatNumber(item.Minimum, "2"));
    Cell(FormatNumber(item.Maximum, "2"));
    Page().WriteNextCell(comment, "left", 0);
    Html("</tr>\n");
    CsvLineEnd();
}

// Writes the moisture into the production record, where the moisture reconciliation reads it. A
// later call for the run replaces the value, so the last moisture item entered counts.
void TNirWizard::SetMoisture(double moisture) {
    TTextBuffer sql("UPDATE Master_Product_Production SET Moisture=");
    sql += SqlNumber(moisture, 2);
    sql += " where Prod_Run_No=";
    AppendSqlLiteral(sql, runNo_.c_str());
    AppendDateMatch(sql, "Prod_Date", prodDate_);
    sql += " and Family_Name=";
    AppendSqlLiteral(sql, familyName_.c_str());
    Write(sql);
}

void TNirWizard::StoreItemResult(const TQcItem& item, double result, const char* status,
                                 const char* comment) {
    if (recordId_ <= 0)
        return; // no NIR_Result row to hang it on
    // A result is stored once for each record, item and pallet; one that is already there is kept.
    TTextBuffer sql("select count(*) from QC_Results where Record_Id=");
    sql += SqlNumber(recordId_);
    sql += " and Sample_Id=1";
    AppendDateMatch(sql, "Sample_Date", sampleDate_);
    sql += " and Item_Name=";
    AppendSqlLiteral(sql, item.Name.c_str());
    sql += " and Pallet_No=";
    AppendSqlLiteral(sql, palletNo_.c_str());
    if (Count(sql) != 0)
        return;
    sql = "insert into QC_Results (Record_Id,Sample_Id,Sample_Date,Item_Name,Result_Value,Comment,Pallet_No,"
          "Min_Value,Max_Value,Target_Value,QC_Status,Pallet_Weight) VALUES(";
    sql += SqlNumber(recordId_);
    sql += ", 1, ";
    AppendDate(sql, sampleDate_);
    sql += ", ";
    AppendSqlLiteral(sql, item.Name.c_str());
    sql += ", ";
    sql += SqlNumber(result, 2);
    sql += ", ";
    AppendSqlLiteral(sql, comment);
    sql += ", ";
    AppendSqlLiteral(sql, palletNo_.c_str());
    // Same order as Min_Value, Max_Value and Target_Value in the column list.
    for (double value : {item.Minimum, item.Maximum, item.Target}) {
        sql += ", ";
        sql += SqlNumber(value, 2);
    }
    sql += ", ";
    AppendSqlLiteral(sql, status);
    sql += ",";
    sql += SqlNumber(palletWeight_, 2);
    sql += ")";
    Write(sql);
}

// The status of an item's result: a typed result outside the limits is "FROC" (also a typed 0), one
// that was not typed has no status.
TSpecStatus ItemStatus(double minimum, double maximum, double result, bool typed, bool noLimits) {
    // Missing limits have to be ruled out first, or the result would be compared with zeros. Both
    // limits belong to the passing range: with 5 to 10, a 5 and a 10 pass and a typed 10.1 is
    // FROC.
    if (noLimits)
        return {"CHECK SPEC", SpecCellYellow};
    if (result >= minimum && result <= maximum)
        return {"PASSED", SpecCellGreen};
    if (typed)
        return {"FROC", SpecCellYellow};
    return {"", 0};
}

// False when the user cancelled.
bool TNirWizard::EnterItemByItem(const std::vector<TQcItem>& items, bool firstPallet) {
    // Shows one dialog an item and stores each result before the next dialog is shown, so after a
    // cancel the items already entered stay stored.
    for (const TQcItem& item : items) {
        TFieldDialog dialog("Quality Control Wizard");
        dialog.SetSize(300, 170);
        AddStatic(dialog, 20, 10, 150, 10, "Quality Control Description", Mandatory);
        AddStatic(dialog, 20, 20, 150, 10, item.Name.c_str(), Optional);
        AddStatic(dialog, 20, 40, 80, 10, "Min Value", Mandatory);
        AddStatic(dialog, 20, 50, 150, 10, FormatNumber(item.Minimum, "2"), Optional);
        AddStatic(dialog, 120, 40, 80, 10, "Max Value", Mandatory);
        AddStatic(dialog, 120, 50, 150, 10, FormatNumber(item.Maximum, "2"), Optional);
        AddStatic(dialog, 220, 40, 80, 10, "Target Value", Mandatory);
        AddStatic(dialog, 220, 50, 150, 10, FormatNumber(item.Target, "2"), Optional);
        AddStatic(dialog, 20, 70, 150, 10, "Enter Result Value (Blank will skip this record)", Mandatory);
        dialog.AddField(FieldEdit, 20, 80, 60, 12, "", "ResultValue", "");
        AddStatic(dialog, 20, 100, 150, 10, "Enter Comment", Optional);
        dialog.AddField(FieldEdit, 20, 110, 220, 12, "", "Comment", "");
        dialog.AddField(FieldCheck, 20, 130, 160, 12, "Tick Here for ZERO Result", "ResultZero", "");
        dialog.AddField(FieldDefaultButton, 20, 150, 70, 14, "&Update / Skip", "Process", "");
        dialog.AddField(FieldCancelButton, 100, 150, 70, 14, "&Cancel", "Cancel", "");
        double result = 0;
        for (;;) {
            int pressed = dialog.Run(parent_);
            if (pressed == dialog.GetId("Cancel") || pressed == 0)
                return false;
            const char* typed = dialog.GetText("ResultValue");
            if (*typed && !TypedNumber(typed, result)) {
                Refuse("You must enter a number for the Result Value");
                continue;
            }
            break;
        }
        bool typed = *dialog.GetText("ResultValue");
        // A blank alone skips the item; a blank with the box ticked is a real result of 0.
        if (!typed && !dialog.GetCheck("ResultZero"))
            continue; // skipped
        if (!typed)
            result = 0;
        // On the first pallet a limit of 0 counts as not set, which gives CHECK SPEC; on later
        // pallets the limits are taken as they stand.
        TSpecStatus status = ItemStatus(item.Minimum, item.Maximum, result, typed,
                                        firstPallet && (item.Minimum == 0 || item.Maximum == 0));
        std::string comment = dialog.GetText("Comment");
        WriteItemRow(item, result, status.Text, status.Flags, comment.c_str());
        if (firstPallet && item.Moisture)
            SetMoisture(result);
        StoreItemResult(item, result, status.Text, comment.c_str());
    }
    return true;
}

// False when the user cancelled (nothing is stored then).
bool TNirWizard::EnterInOneDialog(const std::vector<TQcItem>& items, bool firstPallet) {
    // Checks the numbers of all items before it stores the first one, unlike the dialogs item by
    // item, so a mistyped number can't leave half the items stored.
    int count = static_cast<int>(items.size());
    TFieldDialog dialog("Quality Control Wizard");
    dialog.SetSize(460, count * 20 + 90);
    AddStatic(dialog, 10, 10, 70, 10, "Quality Control", Mandatory);
    AddStatic(dialog, 10, 20, 70, 10, "Description", Mandatory);
    AddStatic(dialog, 100, 10, 60, 10, "Min Value", Mandatory);
    AddStatic(dialog, 180, 10, 60, 10, "Max Value", Mandatory);
    AddStatic(dialog, 260, 10, 60, 10, "Target Value", Mandatory);
    AddStatic(dialog, 340, 10, 100, 10, "Enter Result Value", Mandatory);
    AddStatic(dialog, 340, 20, 100, 10, "(Blank will skip this record)", Mandatory);
    // n is the row on the dialog's grid of 20 and starts at 2 to leave room for the two heading
    // lines; the item is n - 2. With three items the rows lie at 40, 60 and 80, the comment at 100
    // and the buttons at 120, in a height of 150.
    for (int n = 2; n <= count + 1; ++n) {
        const TQcItem& item = items[n - 2];
        std::string nameField = "Item_Name" + std::to_string(n),
                    resultField = "ResultValue" + std::to_string(n);
        AddStatic(dialog, 10, n * 20, 100, 12, item.Name.c_str(), Optional, nameField.c_str());
        AddStatic(dialog, 100, n * 20, 60, 10, FormatNumber(item.Minimum, "2"), Optional);
        AddStatic(dialog, 180, n * 20, 60, 10, FormatNumber(item.Maximum, "2"), Optional);
        AddStatic(dialog, 260, n * 20, 60, 10, FormatNumber(item.Target, "2"), Optional);
        dialog.AddField(FieldEdit, 340, n * 20, 60, 12, "", resultField.c_str(), "");
    }
    int y = (count + 2) * 20;
    AddStatic(dialog, 20, y, 40, 10, "Comment:", Optional);
    dialog.AddField(FieldEdit, 70, y, 140, 12, "", "Comment", "");
    dialog.AddField(FieldDefaultButton, 20, y + 20, 70, 14, "&Update / Skip", "Process", "");
    dialog.AddField(FieldCancelButton, 100, y + 20, 70, 14, "&Cancel", "Cancel", "");

    std::vector<double> results(items.size(), 0.0);
    for (bool accepted = false; !accepted;) {
        int pressed = dialog.Run(parent_);
        if (pressed == dialog.GetId("Cancel") || pressed == 0)
            return false;
        accepted = true;
        for (int n = 2; n <= count + 1 && accepted; ++n) {
            const char* typed = dialog.GetText(("ResultValue" + std::to_string(n)).c_str());
            // Clears the number of a previous pass, in case the field has been emptied since.
            results[n - 2] = 0;
            if (*typed && !TypedNumber(typed, results[n - 2])) {
                std::string text = "You must enter a number for " + items[n - 2].Name;
                Refuse(text.c_str());
                accepted = false;
            }
        }
    }
    std::string comment = dialog.GetText("Comment");
    for (int n = 2; n <= count + 1; ++n) {
        const TQcItem& item = items[n - 2];
        bool typed = *dialog.GetText(("ResultValue" + std::to_string(n)).c_str());
        double result = results[n - 2];
        TSpecStatus status = ItemStatus(item.Minimum, item.Maximum, result, typed, false);
        // The dialog has one comment for all items: the page shows it once, beside the first item,
        // while it is stored with each typed result.
        WriteItemRow(item, result, status.Text, status.Flags, n == 2 ? comment.c_str() : "");
        // A blank item has its line on the page but no stored result.
        if (!typed)
            continue;
        if (firstPallet) {
            TTextBuffer sql("select count(*) from Quality_Control_Item where");
            AppendSameAnyCase(sql, "Item_Name", item.Name.c_str());
            sql += " and Moisture = 'Yes'";
            if (Count(sql) == 1)
                SetMoisture(result);
        }
        StoreItemResult(item, result, status.Text, comment.c_str());
    }
    return true;
}

// Runs the QC items of the current pallet. It relies on recordId_ and palletNo_, so EnterResults
// has to come first. Returns how the entry ended, which Run and NextPallets use to choose the next
// step.
TItemsEnd TNirWizard::EnterQcItems(bool firstPallet) {
    TTextBuffer sql("select count(*) from Product_QC_Spec where Recipe_No=");
    sql += SqlNumber(static_cast<double>(recipe_));
    sql += " and Family_Name=";
    AppendSqlLiteral(sql, familyName_.c_str());
    sql += " and Product_size=";
    AppendSqlLiteral(sql, productSize_.c_str());
    long count = Count(sql);
    std::vector<TQcItem> items;
    if (count > 0)
        items = ReadQcItems();
    if (items.empty()) {
        // Told only on the first pallet, and only when the count really was 0, not when it failed
        // or the join found no items.
        if (firstPallet && count == 0)
            Refuse("Sorry no Product Quality Control Records found for this Product", AppBoxIconWarning,
                   Information);
        return TItemsEnd::Done;
    }
    Html("</TABLE><TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    WriteHeadingCells(Page(), QcHeadings);
    Html("</tr>\n");
    CsvLineEnd();
    TItemsEnd end = TItemsEnd::Done;
    // The single dialog grows by 20 for each item, so fifteen items make it 390 high; from sixteen
    // on each item gets its own dialog.
    if (items.size() >= 16) {
        if (!EnterItemByItem(items, firstPallet))
            end = TItemsEnd::CancelItemByItem;
    } else if (!EnterInOneDialog(items, firstPallet)) {
        end = TItemsEnd::CancelOneDialog;
    }
    WriteSampleHeading(true);
    // After a cancelled single dialog on the first pallet Run returns at once, so the page has to
    // be finished here. The other ending finished here still goes on to the packing and End, where
    // FinishPage finds the page already closed.
    if (firstPallet && end == TItemsEnd::CancelOneDialog)
        FinishPage("Quality Control Results");
    else if (!firstPallet && end == TItemsEnd::CancelItemByItem)
        FinishPage("Run Report");
    return end;
}

// The page's end, both files closed, and the offer to open it.
void TNirWizard::FinishPage(const char* caption) {
    // A second call skips the closing tags and the closing of the files and only asks the question
    // again.
    if (!pageFinished_) {
        Page().Output(parent_, "Preparing Report please wait...");
        Html("</body>\n</html>\n");
        CloseReportFiles(Page());
        pageFinished_ = true;
    }
    if (AppMessageBox(parent_, RunReportQuestion, caption, MB_YESNO | AppBoxIconInformation) == IDYES)
        ShellOpenOrTell(parent_, pagePath_.data());
}

void TNirWizard::End() {
    FinishPage("Run Report");
}

// The further pallets; true when the packing dialog is to follow.
bool TNirWizard::NextPallets(bool lastPallet) {
    TFieldDialog d("Next Pallet No Wizard");
    d.SetSize(360, 160);
    AddStatic(d, 20, 10, 190, 10, "Next Pallet Number Data Entry Wizard", Mandatory);
    AddStatic(d, 20, 30, 160, 10, "Previous Pallet No: (Entered)", Mandatory);
    AddStatic(d, 20, 40, 60, 12, palletNo_.c_str(), Optional, "PrevPalletNo");
    AddStatic(d, 20, 60, 160, 10, "Next Pallet No: (Mandatory)", Mandatory);
    d.AddField(FieldEdit, 20, 70, 60, 12, "", "PalletNo", "");
    char weight[64];
    // Offers the previous pallet's weight with two decimals. What stands in the field is what gets
    // taken: 1.256 is shown as 1.26, and accepted unchanged it becomes 1.26.
    std::snprintf(weight, sizeof weight, "%.2f", palletWeight_);
    if (feed_) {
        AddStatic(d, 20, 90, 60, 10, "Protein:", Optional);
        d.AddField(FieldEdit, 20, 100, 60, 12, "", "Protein", "");
        AddStatic(d, 100, 90, 60, 10, "Fat:", Optional);
        d.AddField(FieldEdit, 100, 100, 60, 12, "", "Fat", "");
        AddStatic(d, 180, 90, 60, 10, "Moisture:", Optional);
        d.AddField(FieldEdit, 180, 100, 60, 12, "", "Moisture", "");
        AddStatic(d, 260, 90, 100, 10, "Pallet Weight: (Mandatory)", Mandatory);
        d.AddField(FieldEdit, 260, 100, 60, 12, weight, "PalletWeight", "");
    } else {
        AddStatic(d, 20, 90, 180, 10, "Select a Constituent (Mandatory)", Mandatory);
        d.AddField(FieldCombo, 20, 100, 165, 60, "", "Constituent",
                   "select Constituent from Constituent order by Constituent");
        AddStatic(d, 220, 90, 60, 10, "Result:", Mandatory);
        d.AddField(FieldEdit, 220, 100, 60, 12, "", "Result", "");
    }
    d.AddField(FieldCheck, 20, 120, 140, 10, "Tick for Last Pallet Tested", "LastPallet", "");
    d.AddField(FieldDefaultButton, 60, 140, 60, 14, "&Process", "Process", "");
    d.AddField(FieldCancelButton, 140, 140, 60, 14, "&Cancel", "Cancel", "");

    for (;;) {
        int pressed = d.Run(parent_);
        if (pressed == d.GetId("Cancel") || pressed == 0)
            return false;
        if (!*d.GetText("PalletNo")) {
            Refuse("You must enter a Pallet No");
            continue;
        }
        // Kept apart from palletWeight_ until the checks have passed, so a refused entry does not
        // change the weight in use. Outside feed mode there is no field and the weight stays the
        // same.
        double typedWeight = palletWeight_;
        if (feed_) {
            const char* typed = d.GetText("PalletWeight");
            if (!*typed) {
                Refuse("You must enter a Pallet Weight");
                continue;
            }
            if (!TypedNumber(typed, typedWeight)) {
                Refuse("You must enter a number for Pallet Weight");
                continue;
            }
        }
        if (!CheckTypedResults(d))
            continue;
        palletWeight_ = typedWeight;
        palletNo_ = PalletNumber(d.GetText("PalletNo"));
        // The members must hold the new pallet by now: the row, the result and the QC items below
        // take number and weight from them.
        StartEntriesRow();
        EnterResults(d, false);
        TItemsEnd end = EnterQcItems(false);
        if (end == TItemsEnd::CancelOneDialog)
            return false;
        // lastPallet is true only when the first pallet's item dialogs were cancelled; the user
        // then enters one further pallet and goes on to the packing.
        if (end == TItemsEnd::CancelItemByItem || lastPallet || d.GetCheck("LastPallet"))
            return true;
        // The same dialog serves the next pallet, so its number field is cleared, in feed mode
        // also the results, and the number just entered becomes the previous one.
        d.SetText("PrevPalletNo", palletNo_.c_str());
        d.SetText("PalletNo", "");
        if (feed_) {
            for (const char* constituent : FeedConstituents)
                d.SetText(constituent, "");
            std::snprintf(weight, sizeof weight, "%.2f", palletWeight_);
            d.SetText("PalletWeight", weight);
        }
    }
}

// Writes a packing row for each pallet number from 1 to the total typed, and the total itself on
// the production record. Nothing is written before the dialog has been accepted.
void TNirWizard::Packing() {
    TTextBuffer sql("select Pallet_Weight from NIR_Result where Prod_Run_No=");
    AppendSqlLiteral(sql, runNo_.c_str());
    AppendDateMatch(sql, "Prod_Date", prodDate_);
    double defaultWeight = 0;
    // The weight stored with the results is preferred; only when it is 0 is the packed quantity
    // shared out below.
    if (FirstRow(sql))
        defaultWeight = statement_->GetDouble(0);
    EndQuery();

    TFieldDialog d("Last Pallet");
    d.SetSize(420, 180);
    AddStatic(d, 15, 10, 80, 10, "Total Pallets Used", Mandatory);
    d.AddField(FieldEdit, 120, 10, 80, 12, "", "PalletsUsed", "");
    AddStatic(d, 15, 30, 80, 10, "Total Qty Packed", Mandatory);
    d.AddField(FieldEdit, 120, 30, 80, 12, "", "QtyPacked", "");
    AddStatic(d, 15, 50, 180, 10, "Pallet Nos with non default Weight", Mandatory);
    AddStatic(d, 15, 70, 80, 10, "Pallet No", Mandatory);
    AddStatic(d, 120, 70, 80, 10, "Pallet Weight", Mandatory);
    AddStatic(d, 220, 70, 80, 10, "Pallet No", Mandatory);
    AddStatic(d, 320, 70, 80, 10, "Pallet Weight", Mandatory);
    const int columns[] = {15, 120, 220, 320};
    // Two pairs of number and weight stand side by side on each of four lines: pair 3 goes to
    // columns 15 and 120 at height 95, pair 4 to 220 and 320 at the same height.
    for (int k = 1; k <= 8; ++k) {
        int y = 80 + (k - 1) / 2 * 15, x = (k - 1) % 2 * 2;
        d.AddField(FieldEdit, columns[x], y, 80, 12, "", ("Pallet" + std::to_string(k)).c_str(), "");
        d.AddField(FieldEdit, columns[x + 1], y, 80, 12, "", ("PalletW" + std::to_string(k)).c_str(), "");
    }
    d.AddField(FieldDefaultButton, 80, 160, 80, 14, "Save", "Save", "");
    d.AddField(FieldCancelButton, 185, 160, 60, 14, "&Cancel", "Cancel", "");

    long used = 0;
    double packed = 0;
    long overridePallet[8] = {};
    double overrideWeight[8] = {};
    for (bool accepted = false; !accepted;) {
        int pressed = d.Run(parent_);
        if (pressed == d.GetId("Cancel") || pressed == 0)
            return;
        auto refuse = [this](const char* text) { Refuse(text, AppBoxIconWarning, Information); };
        if (!*d.GetText("PalletsUsed")) {
            refuse("Sorry you must enter the Total Pallets Used");
            continue;
        }
        if (!*d.GetText("QtyPacked")) {
            refuse("Sorry you must enter the Total Qty Packed");
            continue;
        }
        // No pallets would divide the quantity by 0.
        if (!TypedWholeNumber(d.GetText("PalletsUsed"), used) || used <= 0) {
            refuse("Sorry the Total Pallets Used must be a whole number above 0");
            continue;
        }
        // A slip of the finger (100000 for 100) would write a packing row for every one of them.
        const long most = MostPalletsUsed();
        if (used > most) {
            std::string text = "Sorry the Total Pallets Used can not be more than " + std::to_string(most) +
                               " (setting [Reports] MaxPalletsUsed)";
            refuse(text.c_str());
            continue;
        }
        if (!TypedNumber(d.GetText("QtyPacked"), packed)) {
            refuse("Sorry the Total Qty Packed must be a number");
            continue;
        }
        accepted = true;
        for (int k = 1; k <= 8 && accepted; ++k) {
            const char* pallet = d.GetText(("Pallet" + std::to_string(k)).c_str());
            const char* weight = d.GetText(("PalletW" + std::to_string(k)).c_str());
            // Zero means no entry. Such a pair can't match below, where pallets count from 1 and a
            // weight has to be above 0.
            overridePallet[k - 1] = 0;
            overrideWeight[k - 1] = 0;
            if ((*pallet && !TypedWholeNumber(pallet, overridePallet[k - 1])) ||
                (*weight && !TypedNumber(weight, overrideWeight[k - 1]))) {
                refuse("Sorry a Pallet No must be a whole number and its Pallet Weight a number");
                accepted = false;
            }
        }
    }
    // The dialog loop has made sure that used is above 0. A quantity of 50 packed on 40 pallets
    // gives 1.25 for each.
    if (defaultWeight == 0)
        defaultWeight = packed / used;
    // A run typed by hand has no production date, but the packing row's date is part of its key and may
    // not be NULL: it takes the date that stands for none, as the empty date is read everywhere else.
    const std::string packingDate = prodDate_.empty() ? std::string(NoProductionDate) : prodDate_;

    // These conditions are built once and serve both the update and each pallet's count. match
    // holds the WHERE and so has to come first; record only adds further conditions to it.
    TTextBuffer match(" where Recipe_No=");
    match += SqlNumber(static_cast<double>(recipe_));
    match += " and Family_Name=";
    AppendSqlLiteral(match, familyName_.c_str());
    match += " and Product_size=";
    AppendSqlLiteral(match, productSize_.c_str());
    match += " and Prod_Run_No=";
    AppendSqlLiteral(match, runNo_.c_str());
    AppendDateMatch(match, "Prod_Date", packingDate);
    TTextBuffer record(" and Package_size=");
    record += SqlNumber(std::strtod(packageSize_.c_str(), nullptr));
    record += " and Family_Type=";
    AppendSqlLiteral(record, familyType_.c_str());
    AppendDateMatch(record, "Created_Date", createdDate_);
    record += " and Created_Time=";
    AppendSqlLiteral(record, createdTime_.c_str());

    sql = "update Master_Product_Production SET TotalPallets=";
    sql += SqlNumber(static_cast<double>(used));
    sql += match.GetText();
    sql += record.GetText();
    Write(sql);
    // One row a pallet, each committed on its own: the progress window shows how far it is, and closing
    // it stops the writing between two pallets.
    Page().Output(parent_, "Writing the packing of %ld pallets (close this window to stop)...", used);
    for (long n = 1; n <= used; ++n) {
        // Without this the closing of the window would not be noticed while the loop is busy.
        DispatchWaitingMessages();
        if (!Page().IsOutputWindowOpen()) {
            char text[160];
            // The check comes before pallet n is begun, so n - 1 are behind it: stopped at 5, it
            // reports 4.
            std::snprintf(text, sizeof text, "The packing was stopped: %ld of the %ld pallets were written.",
                          n - 1, used);
            Refuse(text, AppBoxIconWarning, Information);
            return;
        }
        sql = "select count(*) from Master_Product_Packing";
        sql += match.GetText();
        sql += " and Pallet_No=";
        sql += SqlNumber(static_cast<double>(n));
        sql += record.GetText();
        // A pallet that has its row already is left as it is, so saving again after a stop adds
        // only the missing ones. A failed count skips the pallet too.
        if (Count(sql) != 0)
            continue;
        double weight = defaultWeight;
        // The first filled pair for this pallet wins. With 7 and 0.8 typed, pallet 7 gets 0.8 and
        // the others the default.
        for (int k = 0; k < 8; ++k)
            if (overridePallet[k] == n && overrideWeight[k] > 0) {
                weight = overrideWeight[k];
                break;
            }
        sql = "insert into Master_Product_Packing "
              "(Prod_Run_No,Prod_Date,Pallet_No,Recipe_No,Family_Name,Family_Type,"
              "Product_Size,Package_Size,Created_Date,Created_Time,Date_Packed,Quality_Status,Pallet_Weight) "
              "VALUES(";
        AppendSqlLiteral(sql, runNo_.c_str());
        sql += ", ";
        AppendDate(sql, packingDate);
        sql += ", ";
        sql += SqlNumber(static_cast<double>(n));
        sql += ", ";
        sql += SqlNumber(static_cast<double>(recipe_));
        for (const std::string* text : {&familyName_, &familyType_, &productSize_}) {
            sql += ", ";
            AppendSqlLiteral(sql, text->c_str());
        }
        sql += ", ";
        sql += SqlNumber(std::strtod(packageSize_.c_str(), nullptr));
        sql += ", ";
        AppendDate(sql, createdDate_);
        sql += ", ";
        AppendSqlLiteral(sql, createdTime_.c_str());
        sql += ", ";
        // The sample date is stored as the date of packing.
        AppendDate(sql, sampleDate_);
        // New rows begin as PASSED, so the moisture reconciliation counts their weight as passed
        // as long as they keep that status.
        sql += ", 'PASSED', ";
        sql += SqlNumber(weight, 2);
        sql += ")";
        Write(sql);
    }
}

// Holds the order that the other methods depend on: the files are opened first because the steps
// write their rows to them, then the connection and its one statement, which the first query
// already needs.
void TNirWizard::Run() {
    if (!OpenReportFiles(run_, pagePath_.data()))
        return;
    connection_ = OpenReportConnection();
    statement_ = std::make_unique<TSQLStatement>(connection_.get());
    LoadReportingCompany(Page(), parent_);
    Page().WriteHtmlHead(0, Title, "<b>Wizard Data Entries</b>", "",
                         "<b> Version No :</b><br> 3.15 31/05/2007");

    TTextBuffer sql("SELECT Family_Type FROM Family_Type where is_default='Yes'");
    int rc = statement_->ExecDirect(sql.GetText());
    if (!statement_->Succeeded() && rc != 100)
        LogSqlError(parent_, statement_.get(), sql.GetText());
    std::string defaultType;
    while (statement_->Succeeded() && IsFetchedRow(statement_->Fetch()))
        defaultType = ColumnString(*statement_, "Family_Type"); // the last one read decides
    EndQuery();
    // The heading and the dialog below depend on it; without a default type the wizard asks for a
    // single constituent and its result.
    feed_ = SameNoCase(defaultType.c_str(), "FEED");

    WriteSampleHeading(false);
    BuildSampleDialog();
    // Nothing has been stored at this point, so a cancel only closes the files and makes no offer
    // to open the page.
    if (!AskSample()) {
        CloseReportFiles(Page());
        return;
    }
    KeepStaffAndSupplier();
    const char* versionOf = "QC RESULTS";
    // The version shown in the first row is looked up for the first constituent typed: with only
    // Fat and Moisture filled in, for Fat. Outside feed mode, or with none typed, QC RESULTS is
    // used.
    for (const char* constituent : FeedConstituents)
        if (feed_ && *sample_->GetText(constituent)) {
            versionOf = constituent;
            break;
        }
    version_ =
        GetLatestSpecVersion(&Page(), parent_, recipe_, familyName_.c_str(), productSize_.c_str(), versionOf);
    StartEntriesRow();
    EnterResults(*sample_, true);
    TItemsEnd end = EnterQcItems(true);
    if (end == TItemsEnd::CancelOneDialog)
        return; // the page was finished and offered
    // NextPallets returns false when its dialog or a pallet's single QC dialog is cancelled; the
    // packing is then left out, but the page is still finished.
    if (NextPallets(end == TItemsEnd::CancelItemByItem))
        Packing();
    End();
}

} // namespace

} // namespace report

void NIRDataEntryWizard(HWND parent) {
    // The run, the sample and the open files belong to this object and end with it, so each call
    // starts from empty fields.
    report::TNirWizard wizard(parent);
    wizard.Run();
}
