// The accounting software import: the accounting package FACT's customer file into Customer, and its
// purchase-order file into suppliers, raw materials, price records, raw material orders and receipts.
// It takes one file after another until Cancel; receipts at the default location whose raw material has a
// quality-control specification but no NIR result for the goods-received number are listed on its page,
// which is then opened.  Each statement runs and commits on its own; a failed one is logged and the line
// goes on.
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "accimport.h"
#include "asciitext.h"
#include "fielddialog.h"
#include "rawmat_maint/rawpage.h"
#include "reportunit.h"
#include "reportctx.h"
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

const char* const Title = "Accounting Software Interface Wizard";
const char* const Caption = "Upload Account Data";
// One heading for each of the three cells that QualityCheck writes for a receipt without a test
// result, in the same order; a column added here needs a cell there.
const char* const LogHeadings[] = {"GRN No", "Raw Material", "Comment"};

// The braces fill TUploadTexts by position, in the order in which its members are declared, so a
// member added or moved there shifts the values here. The members set by name below do not depend
// on that order.
TUploadTexts MakeTexts() {
    TUploadTexts texts = {Title,
                          "wzAccImport",
                          "Version No : 3.12",
                          "<b> Version No :</b><br> 3.12",
                          "Select file to upload :",
                          RGB(0, 0, 0),
                          "",
                          380,
                          140,
                          nullptr,
                          0,
                          0,
                          {},
                          Caption,
                          LogHeadings,
                          nullptr,
                          100};
    texts.ImportButton = "Process";
    texts.ImportAlwaysEnabled = true;
    texts.LogTitle = "";
    return texts;
}
const TUploadTexts Texts = MakeTexts();

// The keys FACTPO and FACTC are the ones AccountSoftwareImport asks for once the dialog is
// confirmed, so they must be spelled alike in both places. Both boxes may be ticked; each line is
// then handed to both readers.
const TParamField OwnFields[] = {
    {FieldCheck, 20, 80, 160, 12, "Tick Here to upload FACT Purchase Orders", "FACTPO", ""},
    {FieldCheck, 20, 90, 160, 12, "Tick Here to upload FACT Customers", "FACTC", ""},
};

// Values carried from line to line, and from file to file, for the whole wizard run.
struct TCarried {
    // Order number and quantity of the last purchase-order line that was worked through to its
    // end. The quantity is kept as the file gives it, before tons become kilograms, because the
    // next line's quantity is compared with it in that same form.
    std::string PreviousOrder;
    double PreviousQty = 0;
    long Receipts = 0;    // receipts inserted: each gets its own Received_Time
    long OrderLines = 0;  // order lines created
    bool Problem = false; // a receipt without a test result was listed
};

// Turns one file line at a time into rows. One object serves the whole wizard run, which is how
// Carried survives from file to file. The two Ensure methods have to run before the lines of a
// file, since receipts name the carrier, the person and possibly the location they provide.
class TAccountImport {
public:
    // The wizard is held by reference and must outlive this object; the caller declares it first,
    // so it is destroyed last.
    explicit TAccountImport(TUploadWizard& wizard) : wizard_(wizard) {}
    void EnsureReceiptMasters();
    void EnsureDefaultLocation();
    void Customer(const std::string& line);
    void PurchaseOrder(const std::string& line);
    TCarried Carried;

private:
    // One statement serves the import's own SQL, so values must be copied out of a row and its
    // cursor closed before the next text is run on it. The stock figures alone are refreshed
    // through a separate TReportUnit.
    TSQLStatement& S() { return *pair_.Statement; }
    // The raw material's name by its number; false (line passed over) when it has none and cannot get one.
    bool RawMaterial(const TPoLine& po, std::string& name);
    bool LocationName(const TPoLine& po, std::string& location);
    // purchaseSize goes in as the size the line's unit implies and comes back as the stored size
    // when a matching price record is found.
    void PriceRecord(const TPoLine& po, const std::string& name, double& purchaseSize);
    void QualityCheck(const TPoLine& po, const std::string& name, const std::string& location);

    TUploadWizard& wizard_;
    TStatementPair pair_;
};

// The purchase-order file names neither a carrier nor a receiver, so PurchaseOrder writes
// 'UNKNOWN' for both. These rows give that name something to refer to and are added only where
// they do not exist yet.
void TAccountImport::EnsureReceiptMasters() {
    if (wizard_.Missing(S(), "select count(*) from carrier where name='UNKNOWN'"))
        wizard_.Insert(S(), "insert into carrier (name,Carrier_Code,Archive) values('UNKNOWN','UNK','No')");
    if (wizard_.Missing(S(), "select count(*) from person where name='UNKNOWN'"))
        wizard_.Insert(S(), "insert into person (name) values('UNKNOWN')");
}

// Makes sure that LocationName has something to fall back on. It runs before each file, so a user
// who cancelled the question is asked again for the next one; without a default, lines whose stock
// point is unknown are skipped.
void TAccountImport::EnsureDefaultLocation() {
    std::string name;
    if (wizard_.Lookup(S(), "select name from location where Is_Default='Yes'", name))
        return;
    std::unique_ptr<TParamDialog> dialog(MakeParamDialog(Title, nullptr));
    if (!dialog)
        return;
    dialog->SetSize(200, 60);
    dialog->AddField({FieldStatic, 10, 10, 180, 10, "No Location Record found please enter one:", "", ""});
    dialog->AddField({FieldEdit, 10, 20, 120, 12, "", "Location", ""});
    dialog->AddField({FieldDefaultButton, 30, 40, 60, 14, "&Process", "Process", ""});
    dialog->AddField({FieldCancelButton, 110, 40, 60, 14, "&Cancel", "Cancel", ""});
    // The question comes back until a name is given or the dialog is left. Leaving it inserts
    // nothing and does not stop the import.
    for (;;) {
        int result = dialog->Run(wizard_.Parent);
        if (result <= 0 || result == dialog->GetId("Cancel"))
            return;
        std::string location = dialog->GetText("Location");
        if (location.empty()) {
            AppMessageBox(wizard_.Parent, "You must enter a Location Name", "Information Message",
                          AppBoxIconInformation);
            continue;
        }
        TTextBuffer sql("insert into Location (name,is_default,archive) values(");
        AppendSqlLiteral(sql, location.c_str());
        sql += ",'Yes','No')";
        wizard_.Insert(S(), sql.GetText());
        return;
    }
}

// Inserts or updates one customer, found by customer number. The number also serves as the account
// number and the name as the account name, so both pairs of columns must be kept equal in the
// insert and in the update.
void TAccountImport::Customer(const std::string& line) {
    TCustomerLine customer;
    if (!wizard_.Accept(ReadCustomerLine(line, customer)))
        return;
    TTextBuffer sql("select count(*) from customer where Cust_no=");
    AppendSqlLiteral(sql, customer.Number.c_str());
    long count = wizard_.Count(S(), sql.GetText());
    if (count < 0)
        return; // logged; neither an insert nor an update on a guess
    if (count == 0) {
        sql =
            "insert into Customer (Cust_no,Name,Address,Phone,Account_No,Account_Name,Feed_Manager,Archive) "
            "values(";
        // The values follow the column list above one for one, which is why the number and the
        // name each appear twice. Archive comes last as a fixed 'No'.
        for (const std::string* value : std::initializer_list<const std::string*>{
                 &customer.Number, &customer.Name, &customer.Address, &customer.Phone, &customer.Number,
                 &customer.Name, &customer.FeedManager}) {
            AppendSqlLiteral(sql, value->c_str());
            sql += ",";
        }
        sql += "'No')";
    } else {
        sql = "update Customer set Name=";
        AppendSqlLiteral(sql, customer.Name.c_str());
        sql += ",Address=";
        AppendSqlLiteral(sql, customer.Address.c_str());
        sql += ",Phone=";
        AppendSqlLiteral(sql, customer.Phone.c_str());
        sql += ",Account_No=";
        AppendSqlLiteral(sql, customer.Number.c_str());
        sql += ",Account_Name=";
        AppendSqlLiteral(sql, customer.Name.c_str());
        sql += ",Feed_Manager=";
        AppendSqlLiteral(sql, customer.FeedManager.c_str());
        // An archived customer that appears in the file becomes active again.
        sql += ",Archive='No' where Cust_no=";
        AppendSqlLiteral(sql, customer.Number.c_str());
    }
    wizard_.Insert(S(), sql.GetText());
}

// Finds the raw material by its inventory code and creates it when the code is new. With code 205
// and the name Maize, a new row is called "Maize", or "Maize - 205" when another code already uses
// that name, so that rows keyed by the name do not mix two materials.
bool TAccountImport::RawMaterial(const TPoLine& po, std::string& name) {
    TTextBuffer sql("select count(*) from Raw where Raw_Material_No=");
    sql += SqlNumber(po.RawNo);
    long numbered = wizard_.Count(S(), sql.GetText());
    if (numbered < 0)
        return false;
    // The code is new. Only here is a name in the file required; a known code passes with an empty
    // one.
    if (numbered == 0) {
        if (po.RawName.empty()) {
            wizard_.SkipLine("inventory code " + po.RawNoText +
                             " is a new raw material without a name; the line was not read");
            return false;
        }
        sql = "select count(*) from Raw where Raw_Material_Name=";
        AppendSqlLiteral(sql, po.RawName.c_str());
        long named = wizard_.Count(S(), sql.GetText());
        if (named < 0)
            return false;
        // A name another number has already gets the number after it.
        const std::string newName = named == 0 ? po.RawName : po.RawName + " - " + po.RawNoText;
        sql = "insert into Raw (raw_material_name,Raw_Material_No,No_Stock_Control,Units,Certified,archive) "
              "values(";
        AppendSqlLiteral(sql, newName.c_str());
        sql += ",";
        sql += SqlNumber(po.RawNo);
        sql += ",'Yes','kg','No','No')";
        wizard_.Insert(S(), sql.GetText());
    }
    // The name is read back from the table even after an insert, because the name in the file may
    // differ from the one stored. A failed insert also ends here, as a code without a name, and
    // the line is skipped before any stock row is written.
    if (!wizard_.RawMaterialByNumber(S(), po.RawNo, po.RawName, name) || name.empty()) {
        wizard_.SkipLine("no raw material with inventory code " + po.RawNoText + "; the line was not read");
        return false;
    }
    return true;
}

// The location of the line's stock point, else the default location; false (the line passed over) when
// neither names one: a receipt is never booked where an earlier line was.
bool TAccountImport::LocationName(const TPoLine& po, std::string& location) {
    // A location row with an empty name counts as not found, so the search goes on to the default.
    TTextBuffer sql("select name from location where loc_no=");
    AppendSqlLiteral(sql, po.LocNo.c_str());
    if (wizard_.Lookup(S(), sql.GetText(), location) && !location.empty())
        return true;
    if (wizard_.Lookup(S(), "select name from location where Is_Default='Yes'", location) &&
        !location.empty())
        return true;
    wizard_.SkipLine("stock point " + po.LocNo +
                     " is no location and there is no default location; the line "
                     "was not read");
    return false;
}

// Keeps one active price per raw material, supplier and received date. A new record takes the
// line's price; an existing one keeps its price unless that is 0. The caller needs the resulting
// purchaseSize for its order line, so this has to run first.
void TAccountImport::PriceRecord(const TPoLine& po, const std::string& name, double& purchaseSize) {
    // The same condition is used for the count, the read and the update, so all three mean the
    // same rows. An archived price does not match and does not stop a new one from being added.
    TTextBuffer match(" where Raw_Material_name=");
    AppendSqlLiteral(match, name.c_str());
    match += " and Supplier_Name=";
    AppendSqlLiteral(match, po.Supplier.c_str());
    match += " and Price_Date=";
    AppendSqlLiteral(match, po.ReceivedDate.c_str());
    match += " and Archive='No'";
    std::string sql = std::string("select count(*) from Supplier_Raw_Material") + match.GetText();
    long count = wizard_.Count(S(), sql.c_str());
    if (count < 0)
        return;
    if (count == 0) {
        // A ton at 300 with size 1000 gives 0.30 per kilogram, and a 25KG bag at 12.50 gives 0.50.
        // Without a positive price the record is stored with 0.00 per unit, and a later line can
        // still fill it in through the update below.
        const double perUnit = po.Price > 0 && purchaseSize > 0 ? po.Price / purchaseSize : 0.0;
        TTextBuffer insert("insert into Supplier_Raw_Material (Supplier_Name,Price_Date,Raw_Material_Name,"
                           "Purchase_Size,Purchase_Price,Units,Ingred_Units,Ingred_Price_Unit,Price_Per_Unit,"
                           "Archive) values(");
        AppendSqlLiteral(insert, po.Supplier.c_str());
        insert += ",";
        AppendSqlLiteral(insert, po.ReceivedDate.c_str());
        insert += ",";
        AppendSqlLiteral(insert, name.c_str());
        insert += ",";
        insert += SqlNumber(purchaseSize, 2);
        insert += ",";
        insert += SqlNumber(po.Price, 2);
        insert += ",";
        AppendSqlLiteral(insert, po.Units.c_str());
        insert += ",'KG',";
        insert += SqlNumber(perUnit, 2);
        insert += ",";
        insert += SqlNumber(perUnit, 2);
        insert += ",'No')";
        wizard_.Insert(S(), insert.GetText());
        return;
    }
    sql = std::string("select Purchase_Size,Purchase_Price from Supplier_Raw_Material") + match.GetText();
    // Stays at -1 when the row cannot be read. That is not 0, so the check after the read returns
    // and an unknown price is not overwritten.
    double storedPrice = -1;
    if (wizard_.Run(S(), sql.c_str()) && wizard_.FetchRow(S(), sql.c_str())) {
        // The stored size replaces the implied one, so the price per unit below and the caller's
        // order line both use the size this record has.
        purchaseSize = S().GetDouble(0);
        storedPrice = S().GetDouble(1);
    }
    S().CloseCursor();
    // A price already on the record stays as it is, even if this line brings another.
    if (storedPrice != 0)
        return;
    // A record without a price takes this line's; a purchase size of 0 gives no price per unit.
    const double perUnit = purchaseSize > 0 ? po.Price / purchaseSize : 0.0;
    TTextBuffer update("update Supplier_Raw_Material set Purchase_Price=");
    update += SqlNumber(po.Price, 2);
    update += ",Price_Per_Unit=";
    update += SqlNumber(perUnit, 2);
    update += ",Ingred_Price_Unit=";
    update += SqlNumber(perUnit, 2);
    update += match.GetText();
    wizard_.Insert(S(), update.GetText());
}

// Lists a receipt on the page when it lies at the default location, its material has a
// specification to meet, and no NIR result carries its goods-received number. It only reports: the
// receipt is already booked and stays so.
void TAccountImport::QualityCheck(const TPoLine& po, const std::string& name, const std::string& location) {
    std::string defaultLocation;
    // The comparison ignores case, so "main store" and "Main Store" are one location here. Without
    // a default location nothing is checked.
    if (!wizard_.Lookup(S(), "select name from location where Is_Default='Yes'", defaultLocation) ||
        !SameNoCase(defaultLocation.c_str(), location.c_str()))
        return;
    TTextBuffer sql("select count(*) from Raw_Mat_QC_Spec where Raw_Material_Name=");
    AppendSqlLiteral(sql, name.c_str());
    sql += " and Is_Constituent='No'";
    // Exactly one non-constituent specification row is required. None, several, or the negative
    // count of a failed query all end the check without a listing.
    if (wizard_.Count(S(), sql.GetText()) != 1)
        return;
    sql = "select count(*) from NIR_Result where Raw_Material_Name=";
    AppendSqlLiteral(sql, name.c_str());
    sql += " and GRN_No=";
    AppendSqlLiteral(sql, po.Grn.c_str());
    // One result or more settles the matter. A failed count is negative and also returns, so the
    // page does not claim a missing result that could not be looked up.
    if (wizard_.Count(S(), sql.GetText()) != 0)
        return;
    TReportContext& page = wizard_.Context;
    BufFPutS("<tr>\n", page.HtmlFile);
    page.WriteFirstCell(po.Grn.c_str(), "center");
    page.WriteNextCell(name.c_str(), "left");
    page.WriteNextCell("No NIR / Lab QC Test Result Matched for this GRN No", "left");
    BufFPutS("</tr>\n", page.HtmlFile);
    BufFPutS("\n", page.CsvFile);
    // Tells AccountSoftwareImport to announce and open the page after the file is finished.
    Carried.Problem = true;
}

// Works one line through in order of dependence: raw material and location, then supplier, stock
// row and unit, then the price record, the order line and last the receipt. Counts that fail for
// the order or the receipt end the line early, because inserting on a guess could book it twice.
// Rows added before that point stay, since each statement commits by itself.
void TAccountImport::PurchaseOrder(const std::string& line) {
    TPoLine po;
    // The verdict is kept for a moment so that the progress text can show the order number even of
    // a line that is then refused.
    const TLineVerdict verdict = ReadPoLine(line, po);
    if (!po.Order.empty())
        wizard_.Context.Output(wizard_.Parent, "Processing Order No : %s", po.Order.c_str());
    if (!wizard_.Accept(verdict))
        return;
    std::string name, location;
    // The material is settled first, so a new one may have been added to Raw even when the line is
    // then skipped for want of a location.
    if (!RawMaterial(po, name) || !LocationName(po, location))
        return;

    // Either the name or the account number is enough to recognise a supplier. A new one gets the
    // account number as its code too.
    TTextBuffer sql("select count(*) from Supplier where Supplier_Name=");
    AppendSqlLiteral(sql, po.Supplier.c_str());
    sql += " or Accounting_No=";
    AppendSqlLiteral(sql, po.Account.c_str());
    if (wizard_.Missing(S(), sql.GetText())) {
        sql = "insert into Supplier (Supplier_Name,Supplier_Code,Accounting_No) values(";
        AppendSqlLiteral(sql, po.Supplier.c_str());
        sql += ",";
        AppendSqlLiteral(sql, po.Account.c_str());
        sql += ",";
        AppendSqlLiteral(sql, po.Account.c_str());
        sql += ")";
        wizard_.Insert(S(), sql.GetText());
    }

    // The stock row joining this material to this location; the receipt below is booked under the
    // same pair of names.
    sql = "select count(*) from Raw_Material_Location where raw_material_name=";
    AppendSqlLiteral(sql, name.c_str());
    sql += " and location_name=";
    AppendSqlLiteral(sql, location.c_str());
    if (wizard_.Missing(S(), sql.GetText())) {
        sql = "insert into Raw_Material_Location (raw_material_name,location_name,Units,archive) values(";
        AppendSqlLiteral(sql, name.c_str());
        sql += ",";
        AppendSqlLiteral(sql, location.c_str());
        sql += ",'Kg','No')";
        wizard_.Insert(S(), sql.GetText());
    }

    if (!po.Units.empty()) {
        sql = "select count(*) from Units where Units=";
        AppendSqlLiteral(sql, po.Units.c_str());
        if (wizard_.Missing(S(), sql.GetText())) {
            sql = "insert into Units (Units) values(";
            AppendSqlLiteral(sql, po.Units.c_str());
            sql += ")";
            wizard_.Insert(S(), sql.GetText());
        }
    }

    // An order line is an order's line for one raw material (the table's key): an order of two materials
    // has two lines, and the second material's line is made as the first was, not taken as there.
    sql = "select count(*) from Raw_Material_Order where Order_No=";
    AppendSqlLiteral(sql, po.Order.c_str());
    sql += " and Raw_Material_Name=";
    AppendSqlLiteral(sql, name.c_str());
    const long orders = wizard_.Count(S(), sql.GetText());
    if (orders < 0)
        return;

    // Tons are ordered and received in kilograms; the price record keeps the ton.
    const bool tons = SameNoCase(po.Units.c_str(), "TON");
    // The size is the number of kilograms in one priced unit, as far as the unit tells: 1000, 25
    // or 20, and 1 for anything else, including an empty unit. Case does not matter.
    double purchaseSize = tons                                   ? 1000
                          : SameNoCase(po.Units.c_str(), "25KG") ? 25
                          : SameNoCase(po.Units.c_str(), "20KG") ? 20
                                                                 : 1;
    // An order of 3.5 TON at 300 becomes 3500 kg costing 1050, with its received quantity
    // multiplied by 1000 as well. For other units the quantities, the price and the unit name go
    // on as they were read.
    const double qty = tons ? po.Qty * 1000 : po.Qty;
    const double qtyRec = tons ? po.QtyRec * 1000 : po.QtyRec;
    const double cost = tons ? po.Price * po.Qty : po.Price;
    const std::string orderUnits = tons ? std::string("kg") : po.Units;
    // Has to come before the order line is written: that line stores purchaseSize, which this call
    // may replace with the size on the existing price record.
    PriceRecord(po, name, purchaseSize);

    // Material, location, date, order and goods-received number together identify a receipt. This
    // is what lets a file be read a second time: receipts found by these five are neither inserted
    // again nor allowed to raise the ordered quantity.
    TTextBuffer receiptMatch(" where Raw_Material_Name=");
    AppendSqlLiteral(receiptMatch, name.c_str());
    receiptMatch += " and Location_Name=";
    AppendSqlLiteral(receiptMatch, location.c_str());
    receiptMatch += " and Received_Date=";
    AppendSqlLiteral(receiptMatch, po.ReceivedDate.c_str());
    receiptMatch += " and Reference_Number=";
    AppendSqlLiteral(receiptMatch, po.Order.c_str());
    receiptMatch += " and Receive_Number=";
    AppendSqlLiteral(receiptMatch, po.Grn.c_str());
    const std::string receiptCount =
        std::string("select count(*) from Raw_Material_Received") + receiptMatch.GetText();
    // Counted before the order line is touched, so a failed count leaves the order as it was.
    const long receipts = wizard_.Count(S(), receiptCount.c_str());
    if (receipts < 0)
        return;

    if (orders == 0) {
        // The order line refers to the price record of its own line: same supplier, date and size.
        sql =
            "insert into Raw_Material_Order (Order_No,Order_Date,Raw_Material_name,Supplier_Name,Price_Date,"
            "Purchase_Size,Price_Supplier_Name,Qty_Ordered,Units,Cost,Supplier_Invoice_No,Freight_Cost,"
            "Status,"
            "Archive) values(";
        for (const std::string* value : std::initializer_list<const std::string*>{
                 &po.Order, &po.OrderDate, &name, &po.Supplier, &po.ReceivedDate}) {
            AppendSqlLiteral(sql, value->c_str());
            sql += ",";
        }
        sql += SqlNumber(purchaseSize, 2);
        sql += ",";
        AppendSqlLiteral(sql, po.Supplier.c_str());
        sql += ",";
        sql += SqlNumber(qty, 2);
        sql += ",";
        AppendSqlLiteral(sql, orderUnits.c_str());
        sql += ",";
        sql += SqlNumber(cost, 2);
        sql += ",'',0.00,'Active','No')";
        if (wizard_.Insert(S(), sql.GetText()))
            ++Carried.OrderLines;
    } else if (receipts == 0 && SameNoCase(Carried.PreviousOrder.c_str(), po.Order.c_str()) &&
               po.Qty != Carried.PreviousQty) {
        // A new receipt for the order of the previous line, but with a different quantity, adds to
        // what was ordered. Lines of 10, 10 and 4 kg for one order and material create 10, leave
        // it, then raise it to 14: the repeated 10 is read as a further receipt against the same
        // ordered quantity.
        sql = "update Raw_Material_Order set Qty_Ordered=Qty_Ordered+";
        sql += SqlNumber(qty, 2);
        sql += ",Cost=Cost+";
        sql += SqlNumber(cost, 2);
        sql += " where Order_No=";
        AppendSqlLiteral(sql, po.Order.c_str());
        sql += " and Raw_Material_Name=";
        AppendSqlLiteral(sql, name.c_str());
        sql += " and Order_Date=";
        AppendSqlLiteral(sql, po.OrderDate.c_str());
        wizard_.Insert(S(), sql.GetText());
    }

    if (receipts == 0) {
        // The number goes into Received_Time and keeps apart receipts that share material,
        // location and date. It rises before the insert, so a failed insert leaves a gap but no
        // number is used twice in a run.
        ++Carried.Receipts;
        const std::string receiptNo = std::to_string(Carried.Receipts);
        sql =
            "insert into Raw_Material_Received (Raw_Material_Name,Location_Name,Received_Date,Received_Time,"
            "Reference_Number,Container_No,Supplier,Qty_Received,Supplier_Batch_Code,Receive_Number,"
            "Supplier_Invoice_No,Internal_Batch_Code,Package_Condition,Carrier_Name,Received_By,Cost_"
            "Received,"
            "Archive,Order_Date,Order_Raw_Material_Name) values(";
        // The order number is written twice, as Reference_Number and as Container_No. The
        // goods-received number likewise fills Receive_Number and Internal_Batch_Code further
        // down, so the list must stay in step with the columns.
        for (const std::string* value : std::initializer_list<const std::string*>{
                 &name, &location, &po.ReceivedDate, &receiptNo, &po.Order, &po.Order, &po.Supplier}) {
            AppendSqlLiteral(sql, value->c_str());
            sql += ",";
        }
        sql += SqlNumber(qtyRec, 2);
        sql += ",";
        AppendSqlLiteral(sql, po.Batch.c_str());
        sql += ",";
        AppendSqlLiteral(sql, po.Grn.c_str());
        sql += ",'',";
        AppendSqlLiteral(sql, po.Grn.c_str());
        sql += ",'Ok','UNKNOWN','UNKNOWN',";
        sql += SqlNumber(po.CostRec, 2);
        sql += ",'No',";
        AppendSqlLiteral(sql, po.OrderDate.c_str());
        sql += ",";
        AppendSqlLiteral(sql, name.c_str());
        sql += ")";
        if (wizard_.Insert(S(), sql.GetText())) {
            // The location's and the material's stored figures follow the receipt, as they follow one
            // entered on the receipt form: the Raw form and the location screens show what the stock
            // reports show.  A refresh that fails leaves the receipt booked and is counted as a failure.
            TReportUnit unit(wizard_.Parent);
            if (!KeepStockFiguresInStep(unit, name, location) || !unit.Commit())
                ++wizard_.Failed;
            // Reached only for a receipt inserted by this line, so reading the same file again
            // does not list it a second time.
            QualityCheck(po, name, location);
        }
    }
    // Lines that returned earlier do not get here. The next line is therefore compared with the
    // last one that was worked through, not with a skipped one in between.
    Carried.PreviousOrder = po.Order;
    Carried.PreviousQty = po.Qty;
}

} // namespace

// Runs the wizard from its first question to Cancel. The wizard and the import object stay alive
// across files, while the ticks, the default location and the heading are dealt with afresh for
// each.
void AccountSoftwareImport(HWND parent) {
    TUploadWizard wizard(parent, Texts);
    TAccountImport import(wizard);
    while (wizard.Ask(OwnFields)) {
        const bool customers = wizard.Check("FACTC") != 0, orders = wizard.Check("FACTPO") != 0;
        import.EnsureReceiptMasters();
        import.EnsureDefaultLocation();
        std::string line;
        // The first line of each file holds column names and is passed over. The flag is set
        // inside the outer loop, so this applies to the second file as to the first.
        bool heading = true;
        while (wizard.NextLine(line)) {
            if (heading) {
                heading = false;
                continue;
            }
            if (customers)
                import.Customer(line);
            if (orders)
                import.PurchaseOrder(line);
        }
        // Comes before the page is opened below, so that the viewer gets the finished page.
        wizard.Finish(nullptr, 0);
        if (import.Carried.Problem) {
            AppMessageBox(
                parent, "GRN Nos have not been found in NIR / Lab QC Results Report is now being prepared...",
                "Warning Message", AppBoxIconInformation);
            ShellOpenOrTell(parent, wizard.PagePath());
        }
        const char* done = import.Carried.OrderLines > 0 ? "Account Data uploaded successfully"
                                                         : "Account Data import wizard has completed";
        // ClosingText may return something other than the plain message. The comparison is by
        // content, and only an unchanged text is shown as information; anything else is shown as a
        // warning.
        const std::string text = wizard.ClosingText(done);
        AppMessageBox(parent, text.c_str(), Caption,
                      text == done ? AppBoxIconInformation : AppBoxIconWarning);
    }
}

} // namespace report

// Each pass lets the database strip one symbol and feeds its result to the next. "$1,250.00"
// becomes "1,250.00" and then "1250.00". A null amount is treated as empty text.
const char* CleanAmount(HWND owner, void*, const char* amount) {
    using namespace report;
    // Static so that the returned pointer stays valid after the call. Callers must copy the text
    // before calling again, and two threads must not call this at once.
    static char cleaned[128];
    TStatementPair own;
    TSQLStatement& statement = *own.Statement;
    std::string text = amount ? amount : "";
    for (const char* symbol : {"$", ","}) {
        TTextBuffer sql("select replace(");
        AppendSqlLiteral(sql, text.c_str());
        sql += ",'";
        sql += symbol;
        sql += "','') as Amt";
        int rc = statement.ExecDirect(sql.GetText());
        if (!statement.Succeeded() && rc != 100)
            LogSqlError(owner, &statement, sql.GetText());
        else if (rc != 100 && IsFetchedRow(statement.Fetch())) {
            // The column is found by the alias given in the query, so "Amt" must be the same in
            // both places.
            std::string amt = ColumnString(statement, "Amt");
            std::snprintf(cleaned, sizeof cleaned, "%s", amt.c_str());
        }
        statement.CloseCursor();
        // The second pass reads from the buffer, so it already works on at most 127 characters.
        text = cleaned;
    }
    return cleaned;
}
