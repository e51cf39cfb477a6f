// The raw material stock take wizard's run: the first dialog and its passes, the stock-take carrier, the
// feed count (one figure per material), the rows every count writes, and the variance page.
#include "stocktake.h"

#include <iterator>
#include <cstdio>
#include <initializer_list>

#include "asciitext.h"
#include "fielddialog.h"
#include "htmltext.h"
#include "numbers.h"
#include "reportunit.h"
#include "rptutil.h"
#include "seams.h"
#include "seqnum.h"
#include "sqlstatement.h"
#include "stocktakecount.h"

namespace report {

namespace {

const char* const Title = "Raw Material Stock Take Wizard";
const char* const Status = "Version No : 3.09 02/05/2007";
const char* const CountCaption = "Raw Material for Stock Take";
const COLORREF Label = RGB(0, 0, 0xCD); // #0000CD
const COLORREF Value = RGB(0, 0, 0);

const char* const Headings[] = {"Raw Material",
                                "Container No",
                                "Qty On Hand",
                                "Stock take Adjustment",
                                "New Qty On Hand",
                                "Price Per Unit * <BR> Based on Current Price",
                                "Stock Value * <BR> Based on Current Price",
                                "Variance Value * <BR> Based on Current Price"};

constexpr int TotalFlags = 0x202BC; // bold, class balanceLarge

// The condition that picks the stock-take rows of the ledger.
const std::string StockTakeRows = " and " + StockTakeCondition("Supplier");

void Equals(TTextBuffer& sql, const char* joiner, const char* column, const std::string& value) {
    sql += joiner;
    sql += column;
    sql += "=";
    AppendSqlLiteral(sql, value.c_str());
}

// The values as literals separated by commas.
void AppendLiterals(TTextBuffer& sql, std::initializer_list<const char*> values) {
    bool first = true;
    for (const char* value : values) {
        if (!first)
            sql += ",";
        first = false;
        AppendSqlLiteral(sql, value);
    }
}

} // namespace

TStockTakeWizard::TStockTakeWizard(HWND parent) : parent_(parent), page_(parent, Title, Title) {}

TStockTakeWizard::~TStockTakeWizard() = default;

// A count of nothing is a figure the clerk entered or must see: quantities show 0.00 whatever the report
// option for zeros says.
const char* TStockTakeWizard::Quantity(double value) {
    return ::FormatNumber(value, "2");
}

bool TStockTakeWizard::Exec(TSQLStatement& statement, const std::string& sql) {
    return RunLogged(parent_, statement, sql.c_str());
}

double TStockTakeWizard::Figure(const std::string& sql) {
    return QueryFigure(parent_, *figure_.Statement, sql.c_str());
}

// The material's latest price per unit.  A price row that a stock take wrote without a price (as older
// versions did) is no price: taken as the latest, it would value the material at nothing from then on.
double TStockTakeWizard::LatestPrice(const std::string& material) {
    TTextBuffer sql("SELECT TOP 1 Price_Per_Unit FROM Supplier_Raw_Material");
    Equals(sql, " where ", "Raw_Material_Name", material);
    sql += " and (Supplier_Name <> 'STOCKTAKE' or Price_Per_Unit <> 0) ORDER BY Price_Date DESC";
    return Figure(sql.GetText());
}

void TStockTakeWizard::Run() {
    // A page without its CSV file ends the run here: nothing is written through the missing file.
    if (!page_.Open("wzRawStock", 'A'))
        return;
    LoadReportingCompany(page_.Context, parent_);
    first_ = std::make_unique<TFieldDialog>(Title, Status);
    TFieldDialog& d = *first_;
    d.SetSize(260, 220);
    d.AddField(FieldStatic, 20, 10, 150, 10, "Select a Stock Take Date:", "", "", Label);
    d.AddField(FieldDate, 20, 20, 160, 12, "", "StockTakeDate");
    d.AddField(FieldStatic, 20, 40, 150, 10, "Select Person Responsible:", "", "", Label);
    d.AddField(FieldCombo, 20, 50, 120, 150, "", "Person", "select Name from Person order by Name");
    d.AddField(FieldStatic, 20, 70, 150, 10, "Select Location:", "", "", Label);
    d.AddField(FieldCombo, 20, 80, 120, 150, "", "Location",
               "select distinct Location_Name from Raw_Material_Location order by Location_Name");
    d.AddField(FieldStatic, 20, 100, 150, 10, "Select Raw Material (Optional):", "", "", Value);
    d.AddField(FieldCombo, 20, 110, 220, 150, "", "Raw_Material_Name",
               "select Raw_Material_Name from Raw order by Raw_Material_Name");
    d.AddField(FieldDefaultButton, 20, 180, 70, 14, "&Process", "Process");
    d.AddField(FieldCancelButton, 100, 180, 70, 14, "&Cancel", "Cancel");
    while (AskFirstDialog()) {
        StartPass();
        if (!returnToFirst_)
            break;
    }
    Finish();
}

bool TStockTakeWizard::AskFirstDialog() {
    for (;;) {
        int result = first_->Run(parent_);
        if (result <= 0 || result == first_->GetId("Cancel"))
            return false;
        if (FirstDialogComplete())
            return true;
    }
}

bool TStockTakeWizard::FirstDialogComplete() {
    const char* missing = nullptr;
    if (!*first_->GetText("StockTakeDate"))
        missing = "Please select a Stock Take Date";
    else if (!*first_->GetText("Person"))
        missing = "Please select a Person Responsible";
    else if (!*first_->GetText("Location"))
        missing = "Please select a Location";
    if (missing)
        AppMessageBox(parent_, missing, "Warning Message", AppBoxIconError);
    return !missing;
}

void TStockTakeWizard::StartPass() {
    date_ = first_->GetText("StockTakeDate");
    person_ = first_->GetText("Person");
    location_ = first_->GetText("Location");
    material_ = first_->GetText("Raw_Material_Name");
    page_.Context.Output(parent_, "Processing data please stand by...");
    // Each pass counts one location, and its head says which.
    std::string where = "<b>Location:</b><br>" + HtmlEscaped(location_.c_str());
    page_.Context.WriteHtmlHead(0, Title, "Variance Report", where.c_str(), Status);
    page_.Html("<table border=0 width='100%'>\n<tr class='heading'>\n");
    // The headings break their lines on purpose; they are the wizard's own texts, never data.
    for (size_t i = 0; i < std::size(Headings); ++i)
        if (i == 0)
            page_.Context.WriteFirstCell(THtml(Headings[i]), "center", CellHeading);
        else
            page_.Context.WriteNextCell(THtml(Headings[i]), "center", CellHeading);
    page_.Html("</tr>\n");
    page_.CsvLineEnd();
    bool feed = SameNoCase(DefaultFamilyType().c_str(), "FEED");
    ChooseCarrier();
    Walk(feed);
}

std::string TStockTakeWizard::DefaultFamilyType() {
    TSQLStatement& s = *work_.Statement;
    std::string type;
    if (Exec(s, "SELECT Family_Type FROM Family_Type where is_default='Yes'"))
        while (IsFetchedRow(s.Fetch()))
            type = ColumnString(s, 0);
    s.CloseCursor();
    return type;
}

// The first pass on a plant without the stock-take carrier makes it and writes "INITIAL STOCKTAKE" rows;
// every later pass writes "STOCKTAKE" rows.
void TStockTakeWizard::ChooseCarrier() {
    TSQLStatement& s = *work_.Statement;
    bool initialThere = false;
    if (Exec(s, "select Name,Carrier_Code from carrier WHERE Name = 'INITIAL STOCKTAKE'"))
        initialThere = IsFetchedRow(s.Fetch());
    s.CloseCursor();
    if (!initialThere) {
        Exec(s, "insert into Carrier (Name,Carrier_Code) values('INITIAL STOCKTAKE','IS')");
        carrier_ = "INITIAL STOCKTAKE";
        return;
    }
    carrier_ = "STOCKTAKE";
    if (Figure("select count(*) from carrier WHERE Name = 'STOCKTAKE'") == 0)
        Exec(s, "insert into Carrier (Name,Carrier_Code) values('STOCKTAKE','ST')");
}

void TStockTakeWizard::Walk(bool feed) {
    TTextBuffer sql("select Raw_Material_Name,Units,Raw_Material_No from raw");
    if (!material_.empty())
        Equals(sql, " WHERE ", "Raw_Material_Name", material_);
    else {
        // The materials the location holds: a count elsewhere would write a row, and register the
        // material, at a place that never had it.  A material found in a new place is counted by name.
        sql += " WHERE Raw_Material_Name IS NOT NULL AND (Archive='No' or Archive IS NULL) and ";
        sql += StockKeptCondition("No_Stock_Control").c_str();
        sql += " and Raw_Material_Name in (select Raw_Material_Name from Raw_Material_Location";
        Equals(sql, " where ", "Location_Name", location_);
        sql += ") order by raw_material_name";
    }
    TSQLStatement& list = *list_.Statement;
    Exec(list, sql.GetText());
    while (list.Succeeded() && IsFetchedRow(list.Fetch())) {
        std::string name = ColumnString(list, 0), units = ColumnString(list, 1),
                    number = ColumnString(list, 2);
        bool goOn = feed ? CountMaterial(name, units, number) : CountContainers(name, units, number);
        if (!goOn)
            break;
    }
    list.CloseCursor();
}

bool TStockTakeWizard::CountMaterial(const std::string& material, const std::string& units,
                                     const std::string& number) {
    // The count is of the chosen location, so it is compared with what that location holds: compared with
    // the material's stock everywhere, its difference would write the other locations' stock off here.
    double onHand = HeldAtLocation(parent_, *figure_.Statement, material, location_);

    TFieldDialog d(CountCaption);
    d.SetSize(260, 190);
    d.AddField(FieldStatic, 20, 10, 150, 10, "Raw Material Name", "", "", Label);
    d.AddField(FieldStatic, 20, 20, 220, 10, material.c_str(), "", "", Value);
    d.AddField(FieldStatic, 20, 40, 150, 10, "Raw Material No", "", "", Label);
    d.AddField(FieldStatic, 20, 50, 220, 10, number.c_str(), "", "", Value);
    d.AddField(FieldStatic, 20, 70, 150, 10, "Current Qty", "", "", Label);
    d.AddField(FieldStatic, 20, 80, 150, 10, Quantity(onHand), "", "", Value);
    d.AddField(FieldStatic, 120, 70, 150, 10, "Units Measured in Stock", "", "", Label);
    d.AddField(FieldStatic, 120, 80, 150, 10, units.c_str(), "", "", Value);
    d.AddField(FieldStatic, 20, 90, 160, 10, "Enter Stock Take Qty (Blank will skip this record)", "", "",
               Label);
    d.AddField(FieldEdit, 20, 100, 60, 12, "", "StockTakeQty");
    d.AddField(FieldStatic, 20, 118, 150, 10, "Location", "", "", Label);
    d.AddField(FieldStatic, 20, 128, 220, 10, location_.c_str(), "", "", Value);
    d.AddField(FieldCheck, 20, 150, 160, 12, "Tick Here for ZERO Qty", "ZeroQty");
    d.AddField(FieldDefaultButton, 20, 170, 70, 14, "&Update / Skip", "Process");
    d.AddField(FieldCancelButton, 100, 170, 70, 14, "&Cancel", "Cancel");
    double counted = 0;
    for (;;) {
        int result = d.Run(parent_);
        if (result <= 0 || result == d.GetId("Cancel"))
            return false;
        if (ReadStockTakeCount(parent_, d.GetText("StockTakeQty"), counted))
            break;
    }
    if (!*d.GetText("StockTakeQty") && !d.GetCheck("ZeroQty"))
        return true;

    TCount count;
    count.Material = material;
    count.Units = units;
    count.Container = carrier_;
    count.OnHand = onHand;
    count.Counted = counted;
    TDayRow day = FindDayRow(count);
    // The row of the day holds the difference the count makes to the ledger, so the ledger's sum of the
    // material becomes the counted quantity; what this count changes is the counted less what was held.
    count.RowQuantity = day.Quantity + (count.Counted - onHand);
    count.Adjustment = count.Counted - onHand;
    BookCount(count, day);
    return true;
}

TStockTakeWizard::TDayRow TStockTakeWizard::FindDayRow(const TCount& count) {
    TTextBuffer sql("select Qty_Received,Received_Date,Received_Time from Raw_Material_Received");
    Equals(sql, " where ", "Raw_Material_Name", count.Material);
    Equals(sql, " and ", "Location_Name", location_);
    if (count.ContainerRow) {
        Equals(sql, " and ", "Container_No", count.Container);
        AppendMatchAnyCase(sql, "Internal_Batch_Code", count.InternalBatch.c_str());
    }
    Equals(sql, " and ", "Received_Date", date_);
    sql += StockTakeRows.c_str();
    TDayRow day;
    TSQLStatement& s = *figure_.Statement;
    if (Exec(s, sql.GetText())) {
        int rc = s.Fetch();
        std::string quantity, date, time;
        if (IsFetchedRow(rc) && ReadColumn(s, 0, quantity) && ReadColumn(s, 1, date) &&
            ReadColumn(s, 2, time) && (quantity.empty() || TypedNumber(quantity.c_str(), day.Quantity))) {
            day.Found = true;
            day.Date = date.substr(0, 10);
            day.Time = time;
        } else if (rc != 100) {
            // A row of the day that could not be read is taken for none, as a failed look-up is: the new
            // row then holds the difference from what the ledger holds with the unread row in it (a feed
            // count), or the container's count at a later moment.  Changed from a quantity read as
            // nothing, the row of the day would book the difference a second time.
            LogSqlError(parent_, &s, sql.GetText());
            day.Quantity = 0;
        }
    }
    s.CloseCursor();
    return day;
}

void TStockTakeWizard::BookCount(const TCount& count, const TDayRow& day) {
    if (!day.Found) {
        if (!WriteNewStockTake(count))
            return;
    } else {
        TReportUnit unit(parent_);
        UpdateStockTakeRow(unit, count, day);
        KeepStockFiguresInStep(unit, count.Material, location_);
        // A unit that failed has said so (its statement's box, or the commit's) and left nothing behind.
        if (!unit.Commit())
            return;
    }
    // Every count booked, a new row or the row of the day changed again, has its page row, and the
    // totals add up those rows: a count that was not booked is on neither.
    double price = LatestPrice(count.Material);
    WritePageRow(count, price);
    CountIntoTotals(count, price);
    ++rowsWritten_;
    if (count.ContainerRow && !day.Found)
        WritePriceRow(count.Material);
}

void TStockTakeWizard::UpdateStockTakeRow(TReportUnit& unit, const TCount& count, const TDayRow& day) {
    std::string comment = std::string("STOCKTAKE DATE : ") + IsoToDisplayDate(date_.c_str());
    comment += std::string(" Adjusted Qty Received from : ") + Quantity(day.Quantity);
    comment +=
        std::string(" to Stock Take Qty : ") + (count.Counted == 0 ? "0" : FormatNumber(count.Counted, "2"));
    comment += std::string(" a difference of : ") + Quantity(count.Counted - count.OnHand);
    TTextBuffer sql("update Raw_Material_Received set Qty_Received=");
    sql += SqlNumber(count.RowQuantity, 2);
    Equals(sql, ", ", "Comment", comment);
    Equals(sql, ", ", "Received_By", person_);
    Equals(sql, ", ", "Internal_Batch_Code", count.InternalBatch);
    Equals(sql, " where ", "Raw_Material_Name", count.Material);
    Equals(sql, " and ", "Location_Name", location_);
    Equals(sql, " and ", "Received_Date", day.Date);
    Equals(sql, " and ", "Received_Time", day.Time);
    sql += StockTakeRows.c_str();
    unit.Exec(sql.GetText());
}

void TStockTakeWizard::CountIntoTotals(const TCount& count, double price) {
    onHandTotal_ += count.OnHand;
    countedTotal_ += count.Counted;
    if (price <= 0)
        return;
    stockValueTotal_ += count.Counted * price;
    varianceTotal_ += count.Adjustment * price;
}

void TStockTakeWizard::WritePageRow(const TCount& count, double price) {
    TReportContext& out = page_.Context;
    page_.Html("<tr>\n");
    out.WriteFirstCell(count.Material.c_str(), "left");
    if (count.ContainerRow)
        out.WriteNextCell(count.Container.c_str(), "left");
    else
        out.WriteNextCell("", "right");
    out.WriteNextCell(Quantity(count.OnHand), "right");
    out.WriteNextCell(Quantity(count.Adjustment), "right");
    out.WriteNextCell(Quantity(count.Counted), "right");
    if (price > 0) {
        out.WriteNextCell(FormatNumber(price, "2"), "right");
        out.WriteNextCell(FormatNumber(count.Counted * price, "2"), "right");
        out.WriteNextCell(FormatNumber(count.Adjustment * price, "2"), "right");
    } else {
        out.WriteNextCell("", "center");
        out.WriteNextCell("No Price Record Found", "center");
        out.WriteNextCell("", "center");
    }
    page_.Html("</TR>\n");
    page_.CsvLineEnd();
}

bool TStockTakeWizard::WriteNewStockTake(const TCount& count) {
    TSQLStatement& s = *work_.Statement;
    // No two rows of a run share a received time.  The wait comes before the unit, which holds its locks
    // for its writes alone.
    Exec(s, "WAITFOR DELAY '00:00:02'");
    s.CloseCursor();
    TSystemTime now = LocalTimeNow();
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);

    // The ledger row, its pseudo order, the material's place at the location and the stored figures that
    // follow the ledger stand together or not at all: a figure left behind would disagree with the stock
    // reports, and a row without its place would be counted nowhere.
    TReportUnit unit(parent_);
    // The number is drawn and the sequence advanced in one step: no other desk can take the same one.
    // Drawn inside the unit, it is given back with a count that is not written.
    int order = NextSequenceNumber("Raw_Material_Order", TSequenceRow::HoldsNext);
    if (order < 1) {
        std::string text = "Could not take the next order number for the stock take of " + count.Material +
                           ": nothing was written for it.";
        AppMessageBox(parent_, text.c_str(), Title, AppBoxIconError);
        return false;
    }
    std::string reference = "IS" + std::to_string(order) + date_;
    std::string comment = std::string("STOCKTAKE DATE : ") + IsoToDisplayDate(date_.c_str());
    std::string quantity = SqlNumber(count.RowQuantity, 2);

    TTextBuffer receipt(
        "insert into Raw_Material_Received (Raw_Material_Name,Location_Name,Received_Date,Received_Time,"
        "Reference_Number,Container_No,Supplier,Qty_Received,Supplier_Batch_Code,Receive_Number,"
        "Internal_Batch_Code,Package_Condition,Carrier_Name,Archive,Comment,Received_By,Order_Date,"
        "Order_Raw_Material_Name) values (");
    AppendLiterals(receipt, {count.Material.c_str(), location_.c_str(), date_.c_str(), time,
                             reference.c_str(), count.Container.c_str(), carrier_.c_str()});
    receipt += ("," + quantity + ",").c_str();
    AppendLiterals(receipt,
                   {carrier_.c_str(), carrier_.c_str(), count.InternalBatch.c_str(), "ok", carrier_.c_str(),
                    "NO", comment.c_str(), person_.c_str(), date_.c_str(), count.Material.c_str()});
    receipt += ")";
    unit.Exec(receipt.GetText());

    TTextBuffer pseudoOrder(
        "insert into Raw_Material_Order (Order_No,Order_Date,Raw_Material_Name,Supplier_Name,"
        "Price_Date,Purchase_Size,Price_Supplier_Name,Qty_Ordered,Units,Cost,Freight_Cost,"
        "Status,Archive) values (");
    AppendLiterals(pseudoOrder, {reference.c_str(), date_.c_str(), count.Material.c_str(), carrier_.c_str(),
                                 date_.c_str(), "0", carrier_.c_str()});
    pseudoOrder += ("," + quantity + ",").c_str();
    AppendLiterals(pseudoOrder, {count.Units.c_str(), "0", "0", "Completed", "NO"});
    pseudoOrder += ")";
    unit.Exec(pseudoOrder.GetText());

    TTextBuffer registered("select count(*) from Raw_Material_Location");
    Equals(registered, " where ", "raw_material_name", count.Material);
    Equals(registered, " and ", "location_name", location_);
    double places = 0;
    if (unit.Number(registered.GetText(), places) && places == 0) {
        TTextBuffer insert(
            "insert into Raw_Material_Location (raw_material_name,location_name,Units,archive) values (");
        AppendSqlLiteral(insert, count.Material.c_str());
        insert += ",";
        AppendSqlLiteral(insert, location_.c_str());
        insert += ",'Kg','No')";
        std::string error;
        if (!unit.ExecTellingCaller(insert.GetText(), error)) {
            std::string text =
                std::string("Could not insert Raw Material Location record!  The error returned was:\n ") +
                error;
            AppMessageBox(parent_, text.c_str(), Title, AppBoxIconError);
        }
    }
    KeepStockFiguresInStep(unit, count.Material, location_);
    // A unit that failed has said so (its statement's box, or the commit's) and left nothing behind.
    return unit.Commit();
}

void TStockTakeWizard::Finish() {
    TReportContext& out = page_.Context;
    page_.Html("<tr>\n");
    out.WriteFirstCell("Grand Totals", "left", TotalFlags);
    out.WriteNextCell("", "right", TotalFlags);
    out.WriteNextCell(Quantity(onHandTotal_), "right", TotalFlags);
    // The total adjustment keeps its sign, as each row's does: a shortfall must not read as a gain.
    out.WriteNextCell(Quantity(countedTotal_ - onHandTotal_), "right", TotalFlags);
    out.WriteNextCell(Quantity(countedTotal_), "right", TotalFlags);
    out.WriteNextCell("", "right", TotalFlags);
    out.WriteNextCell(FormatNumber(stockValueTotal_, "2"), "right", TotalFlags);
    out.WriteNextCell(FormatNumber(varianceTotal_, "2"), "right", TotalFlags);
    page_.Html("</tr>\n</table>\n</body>\n</html>\n");
    page_.CsvLineEnd();
    if (rowsWritten_ > 0)
        page_.Finish();
    else
        CloseReportFiles(page_.Context);
}

void RawMaterialStockTakeWizard(HWND parent) {
    TStockTakeWizard wizard(parent);
    wizard.Run();
}

} // namespace report
