// The delivery docket printing wizard: the waiting docket lines of the calling customer order printed on
// the pre-numbered docket paper, one line per allocation of a run, then stamped with the docket number
// drawn from Docket_No before it was shown, with the order items' and the order's status and the
// customer's pallet balance brought up to date.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "docketallocations.h"
#include "docketlayout.h"
#include "docketrun.h"
#include "fielddialog.h"
#include "heapstr.h"
#include "rptutil.h"
#include "seams.h"
#include "standardrun.h"

namespace report {

namespace {

const char* const Title = "Delivery Docket Printing";
const char* const VersionStatus = "Version No : 3.10 20/11/2006";

// One docket line of the order, as read for the confirmation and the printing.
struct TDocketLine {
    // PackageText keeps the size as the database gave it, for printing; PackageSize below is the
    // same value as a number, for dividing and for matching allocations.
    std::string SeqNumber, InvSeq, FamilyName, FamilyType, ProductSize, PackageText;
    double RecipeNo = 0, PackageSize = 0, Delivered = 0, Returned = 0;
    int PalletsIn = 0, PalletsOut = 0;
};

// One run of the wizard for one customer order. Run drives the rest: Confirm shows the waiting
// lines and gathers the header's pallet figures, then for each item ActiveLines and CoveredBefore
// prepare the lines, PrintLine puts them on paper and UpdateItemStatus settles the item. The
// object keeps state between these steps, so it is meant for a single Run.
class TDeliveryDocket {
public:
    explicit TDeliveryDocket(HWND parent) : run_(parent, Title, "deldoc") {}
    void Run();

private:
    TDocketHeader& Header() { return run_.Header; }
    std::vector<std::string> ActiveItems();
    std::vector<TDocketLine> ActiveLines(const std::string& seq);
    bool Confirm(const std::vector<std::string>& items);
    std::vector<double> CoveredBefore(const std::string& seq, const std::vector<TDocketLine>& lines);
    void PrintLine(TDocketLayout& layout, const std::string& seq, const TDocketLine& line, double covered);
    void UpdateItemStatus(const std::string& seq);

    TDocketRun run_;
    // First holds the number read from the table or typed in, then the one really drawn. Zero or
    // less means there is no number, and the wizard stops.
    long docket_ = 0;
    // Set while Confirm reads the lines and handed to the layout's Begin, so the confirmation has
    // to come first.
    bool returnFlag_ = false;
};

std::vector<std::string> TDeliveryDocket::ActiveItems() {
    TTextBuffer sql("select Seq_Number from Master_Order_Items");
    // AppendOrder has to come straight after the table name, because the text added next already
    // begins with "and". The other statements in this class are built in the same way.
    run_.AppendOrder(sql);
    sql += " and Status='Active' order by Seq_Number";
    std::vector<std::string> items;
    for (const auto& row : run_.Rows(sql.GetText()))
        items.push_back(row[0]);
    return items;
}

// Returns the item's lines that still wait for a docket, in the order they will be printed. Once a
// line is stamped 'Printed' it no longer matches, so a caller that needs the lines must read them
// before stamping.
std::vector<TDocketLine> TDeliveryDocket::ActiveLines(const std::string& seq) {
    TTextBuffer sql(
        "select Recipe_No,Product_Size,Package_Size,Family_Type,Family_Name,Pallets_In,Pallets_Out,"
        "Qty_Delivered,Qty_Returned,Inv_Seq from Delivery_Docket");
    run_.AppendOrder(sql);
    sql += " and Seq_Number=";
    sql += SqlNumber(NumberOf(seq));
    sql += " and Status='Active' order by Inv_Seq";
    std::vector<TDocketLine> lines;
    // The values are taken by position: row[0] to row[9] follow the select list above, and a
    // column put in the middle of it moves all the later ones.
    for (const auto& row : run_.Rows(sql.GetText())) {
        TDocketLine line;
        line.SeqNumber = seq;
        line.RecipeNo = NumberOf(row[0]);
        line.ProductSize = row[1];
        line.PackageText = row[2];
        line.PackageSize = NumberOf(row[2]);
        line.FamilyType = row[3];
        line.FamilyName = row[4];
        // The cast drops any fraction, and the count must fit in a short.
        line.PalletsIn = static_cast<short>(NumberOf(row[5]));
        line.PalletsOut = static_cast<short>(NumberOf(row[6]));
        line.Delivered = NumberOf(row[7]);
        line.Returned = NumberOf(row[8]);
        line.InvSeq = row[9];
        lines.push_back(line);
    }
    return lines;
}

// More than a question: while filling the dialog it adds each line's pallets to the header. It
// must therefore run exactly once per docket, since a second call would count the same pallets
// twice.
bool TDeliveryDocket::Confirm(const std::vector<std::string>& items) {
    const int n = static_cast<int>(items.size());
    TFieldDialog dialog("Print these Order Items");
    // The height grows by 10 for each item. Three items give a height of 120, with the buttons at
    // 90, below the item rows at 40, 50 and 60.
    dialog.SetSize(560, 10 * n + 90);
    std::string number = "Docket Number: " + std::to_string(docket_);
    dialog.AddField(FieldStatic, 10, 10, 110, 10, number.c_str());
    const struct {
        int x, cx;
        const char* heading;
    } columns[] = {{10, 130, "Family Name"}, {140, 130, "Family Type"},  {270, 70, "Product Size"},
                   {340, 70, "Pack Size"},   {410, 70, "Additive Name"}, {480, 70, "Qty Delivered"}};
    for (const auto& column : columns)
        dialog.AddField(FieldStatic, column.x, 30, column.cx, 10, column.heading);
    int k = 0;
    for (const std::string& seq : items) {
        ++k;
        for (const TDocketLine& line : ActiveLines(seq)) {
            Header().PalletsIn += line.PalletsIn;
            Header().PalletsOut += line.PalletsOut;
            returnFlag_ = line.Returned != 0;
            // The six texts stand in the order of the columns above, and the loop below pairs them
            // by index. The additive has no value here, so its field is left empty.
            const std::string texts[] = {line.FamilyName,
                                         line.FamilyType,
                                         line.ProductSize,
                                         FormatNumber(line.PackageSize, ""),
                                         "",
                                         FormatNumber(line.Delivered, "2")};
            for (int c = 0; c < 6; ++c)
                dialog.AddField(FieldEdit, columns[c].x, 30 + 10 * k, columns[c].cx, 10, texts[c].c_str());
        }
    }
    dialog.AddField(FieldDefaultButton, 205, 10 * n + 60, 70, 14, "&Print", "Print");
    dialog.AddField(FieldCancelButton, 285, 10 * n + 60, 70, 14, "&Cancel", "Cancel");
    int result = dialog.Run(run_.Parent);
    // Only a positive result other than the Cancel button's counts as consent; closing the dialog
    // with zero or less is a refusal.
    return result > 0 && result != dialog.GetId("Cancel");
}

// What covers the item's first allocations before each of its lines on this docket: the item's deliveries
// on other dockets, all it returned, and the docket's lines of the item printed before the line.  0 for
// each when the sums cannot be read.
std::vector<double> TDeliveryDocket::CoveredBefore(const std::string& seq,
                                                   const std::vector<TDocketLine>& lines) {
    // The sums take in every line of the item whatever its status, so this docket's own lines are
    // in them too and have to be taken off again below. COALESCE turns the null sum of no rows
    // into 0.
    TTextBuffer sql(
        "select COALESCE(sum(Qty_Delivered),0),COALESCE(sum(Qty_Returned),0) from Delivery_Docket");
    run_.AppendOrder(sql);
    sql += " and Seq_Number=";
    sql += SqlNumber(NumberOf(seq));
    TRows sums = run_.Rows(sql.GetText());
    if (sums.empty())
        return std::vector<double>(lines.size(), 0);
    // Say the item has 100 delivered on other dockets, 20 returned, and lines of 30 and 50 on this
    // one. The sums are 180 and 20, which makes 200; taking off 30 and 50 leaves 120, and
    // CoveredOnDocket then gives 120 for the first line and 150 for the second.
    double before = NumberOf(sums[0][0]) + NumberOf(sums[0][1]);
    std::vector<double> delivered;
    for (const TDocketLine& line : lines) {
        delivered.push_back(line.Delivered);
        before -= line.Delivered;
    }
    return CoveredOnDocket(before, delivered);
}

// Prints one docket line in one of three ways: a pure return as a single line, a line without
// allocations as a single line, and otherwise one printed line for each allocation that the steps
// do not mark as covered. The covered figure must be the one CoveredBefore worked out for this
// same line.
void TDeliveryDocket::PrintLine(TDocketLayout& layout, const std::string& seq, const TDocketLine& line,
                                double covered) {
    TTextBuffer sql(TEMP_STRING_SIZE);
    // A package size of zero gives zero units instead of a division by zero. For example, 1000 in
    // packages of 25 makes 40 units.
    auto unitsOf = [&line](double quantity) {
        return DocketUnits(line.PackageSize != 0 ? quantity / line.PackageSize : 0, true);
    };
    // Nothing was delivered, so no run is looked up. The delivered quantity is passed as 0, which
    // leaves only the returned quantity, printed as a negative.
    if (line.Delivered == 0 && line.Returned > 0) {
        layout.Item(DeliveryItemLine(line.FamilyName, line.FamilyType, line.ProductSize, "",
                                     unitsOf(line.Returned), line.PackageText, 0, line.Returned));
        return;
    }
    sql = "select prod_run_no,qty_to_allocate from Master_Order_Qty_Allocated";
    run_.AppendOrder(sql, "Cust_no");
    sql += " and Seq_Number=";
    sql += SqlNumber(NumberOf(seq));
    sql += " and Family_Name=";
    AppendSqlLiteral(sql, line.FamilyName.c_str());
    sql += " and Family_Type=";
    AppendSqlLiteral(sql, line.FamilyType.c_str());
    sql += " and Product_Size=";
    AppendSqlLiteral(sql, line.ProductSize.c_str());
    sql += " and Package_Size=";
    sql += SqlNumber(line.PackageSize);
    sql += " and Recipe_No=";
    sql += SqlNumber(line.RecipeNo);
    // The order matters: AllocationSteps uses up the allocations from the oldest on, so another
    // order would put deliveries against other runs.
    sql += " order by date_allocated,time_allocated";
    TRows allocations = run_.Rows(sql.GetText());
    // A line without allocations is still on the paper it is stamped with: its delivered quantity with no
    // run number.
    if (allocations.empty()) {
        layout.Item(DeliveryItemLine(line.FamilyName, line.FamilyType, line.ProductSize, "",
                                     unitsOf(line.Delivered), line.PackageText, line.Delivered,
                                     line.Returned));
        return;
    }
    std::vector<double> quantities;
    for (const auto& allocation : allocations)
        quantities.push_back(NumberOf(allocation[1]));
    // There is at most one step per allocation and step i belongs to allocation i, so the same
    // index can be used for both. There may be fewer steps than allocations, which is why the loop
    // goes by the steps.
    const std::vector<TAllocationStep> steps = AllocationSteps(quantities, covered, line.Delivered);
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!run_.Context.IsOutputWindowOpen())
            break;
        if (steps[i].Covered) {
            run_.Pump();
            continue;
        }
        const double q = steps[i].Quantity;
        layout.Item(DeliveryItemLine(line.FamilyName, line.FamilyType, line.ProductSize, allocations[i][0],
                                     DocketUnits(q, true), line.PackageText, line.Delivered > 0 ? q : 0,
                                     line.Returned));
        if (steps[i].Ends)
            break;
        run_.Pump();
    }
}

// Compares what was ordered with deliveries less returns over all the item's dockets. With 500
// ordered, 520 delivered and 20 returned the item is 'Completed'; with 480 net it is 'Active'. It
// writes the status either way, so a completed item can become active again.
void TDeliveryDocket::UpdateItemStatus(const std::string& seq) {
    TTextBuffer sql("select Qty_Ordered from Master_Order_Items");
    run_.AppendOrder(sql);
    sql += " and Seq_Number=";
    sql += SqlNumber(NumberOf(seq));
    double ordered = 0;
    // Only the two figures read decide: a failed read (shown and logged) would compare 0 with 0 and
    // complete an item nobody delivered, so the item keeps its status.
    if (!run_.Number(sql.GetText(), ordered))
        return;
    sql = "select COALESCE(sum(qty_delivered),0)-COALESCE(sum(qty_returned),0) from delivery_docket";
    run_.AppendOrder(sql);
    sql += " and Seq_Number=";
    sql += SqlNumber(NumberOf(seq));
    double net = 0;
    if (!run_.Number(sql.GetText(), net))
        return;
    sql = "update Master_Order_Items set Status=";
    sql += ordered == net ? "'Completed'" : "'Active'";
    run_.AppendOrder(sql);
    sql += " and Seq_Number=";
    sql += SqlNumber(NumberOf(seq));
    run_.Write(sql.GetText());
}

// The order of the steps carries the rules. The docket number is drawn before the confirmation,
// which shows it, so a refusal or a print job that does not open has to give it back. The header
// must be complete before the layout begins, and statuses are written only once there is a print
// job.
void TDeliveryDocket::Run() {
    HWND parent = run_.Parent;
    TReportContext& context = run_.Context;
    if (!run_.ReadOrder("Master_Orders", true))
        return;
    context.Output(parent, "Checking for Delivery Dockets to Print..");
    TTextBuffer sql("select count(*) from Delivery_Docket");
    run_.AppendOrder(sql);
    sql += " and Status='Active'";
    if (run_.Number(sql.GetText()) == 0) {
        AppMessageBox(parent, "No Delivery Dockets ready to print for this customer.", "Warning Message",
                      AppBoxIconError);
        return;
    }
    context.Output(parent, "Checking Docket No Table..");
    docket_ = static_cast<long>(
        run_.Number("select max(Next_Docket_No) as Next_Docket_No from Docket_No WHERE Table_Name='DOCKET'"));
    context.Output(parent, "Next Docket No to use :%ld", docket_);
    // Without a usable number in the table the user is asked for one; if there is still none above
    // zero, the wizard ends before anything is drawn.
    if (docket_ == 0)
        docket_ = run_.AskDocketNumber(Title, VersionStatus, 240, 200, false, InsertDocketNo);
    if (docket_ <= 0)
        return;
    // The number read above was only a look at the table. From here on this drawn value is the one
    // shown, stamped on the lines and, if need be, given back.
    docket_ = run_.DrawDocketNumber(DocketNoCounter);
    if (docket_ <= 0)
        return;
    context.Output(parent, "Check for any customer Location records..");
    run_.ChooseLocation("Customer Location");
    context.Output(parent, "Getting Customer Details..");
    run_.ReadCustomer();
    context.Output(parent, "Get the Pallets owing from Delivery Docket Table..");
    context.Output(parent, "Get the Pallets Adjustments from Pallets Adjustment Table..");
    // One statement counts both: this docket prints the balance the customer's row keeps.
    Header().PalletsOwing = run_.PalletBalance();
    context.Output(parent, "Get the Order Items from Order Items Table..");
    if (!Confirm(ActiveItems())) {
        run_.GiveBackDocketNumber(DocketNoCounter, docket_);
        return;
    }

    context.Output(parent, "Printing...");
    // The items are read afresh after the confirmation, and their lines again in the loop, so
    // printing works from the rows as they stand now.
    std::vector<std::string> items = ActiveItems();
    if (!OpenDocketPrintJob(parent, DeliveryDocketStyle)) {
        run_.GiveBackDocketNumber(DocketNoCounter, docket_);
        return;
    }
    TPrintJobSink sink(parent);
    TDocketLayout layout(sink, DeliveryDocketStyle);
    // Begin keeps a copy of the header, so the pallet figures, customer and location must all be
    // filled in by now; later changes would not reach the paper.
    layout.Begin(Header(), returnFlag_);
    // Comes before the first Write of the run, which is the stamp in the loop below.
    run_.HoldWrites();
    // Read before the loop, because it looks for 'Active' lines and the stamps turn them into
    // 'Printed'. Only the first row found is printed.
    sql = "select Shipping_Carrier,Vessel_Name,Port_of_Discharge,E_T_A,Container_No,Seal_No from "
          "Delivery_Docket";
    run_.AppendOrder(sql);
    sql += " and Status='Active' and Shipping_Carrier is not null and Shipping_Carrier<>''";
    TRows shipping = run_.Rows(sql.GetText());

    const std::string stamp =
        "update Delivery_Docket set Status='Printed',Invoice_No='" + std::to_string(docket_) + "'";
    for (const std::string& seq : items) {
        if (!context.IsOutputWindowOpen())
            break;
        context.Output(parent, "Processing Sequence Number %s", seq.c_str());
        // Lines and cover figures are worked out together before any line of the item is stamped;
        // covered[i] belongs to lines[i].
        const std::vector<TDocketLine> lines = ActiveLines(seq);
        const std::vector<double> covered = CoveredBefore(seq, lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            const TDocketLine& line = lines[i];
            if (!context.IsOutputWindowOpen())
                break;
            PrintLine(layout, seq, line, covered[i]);
            // Started afresh from the stamp for each line, since the conditions are appended to
            // the same buffer.
            sql = stamp.c_str();
            run_.AppendOrder(sql);
            sql += " and Seq_Number=";
            sql += SqlNumber(NumberOf(seq));
            sql += " and Inv_Seq=";
            sql += SqlNumber(NumberOf(line.InvSeq));
            // A line that is no longer active is left alone and keeps the docket number it already
            // has.
            sql += " and Status='Active'";
            run_.Write(sql.GetText());
            run_.Pump();
        }
        // Only after all the item's lines have been dealt with, so that the status is settled once
        // per item.
        UpdateItemStatus(seq);
        run_.Pump();
    }
    if (!shipping.empty()) {
        const auto& s = shipping[0];
        layout.Shipping(TShippingDetails{s[0], s[1], s[2], s[3], s[4], s[5]});
    }
    // The customer's balance recomputed from all its dockets: never this docket's movement alone.
    run_.WritePalletsOwing();
    layout.Finish();
    // If finishing the print does not succeed, the order's own status is left untouched.
    if (!run_.FinishPrinting(DocketNoCounter, docket_))
        return;
    sql = "select COALESCE(sum(Qty_Ordered),0) from Master_Order_Items";
    run_.AppendOrder(sql);
    double ordered = 0, net = 0;
    // Kept so that the second total is read, and the two compared, only when the first was really
    // read; two failed reads would otherwise compare as equal zeros.
    const bool read = run_.Number(sql.GetText(), ordered);
    sql = "select COALESCE(sum(qty_delivered),0)-COALESCE(sum(qty_returned),0) from delivery_docket";
    run_.AppendOrder(sql);
    // As for an item: the order is completed only by the two totals read.
    if (read && run_.Number(sql.GetText(), net) && ordered == net) {
        sql = "update master_orders set Status='Completed'";
        run_.AppendOrder(sql);
        run_.Write(sql.GetText());
    }
    // Last of all, after the final Write, so that the order's update is included.
    run_.SayFailedWrites();
}

} // namespace

} // namespace report

// Each call builds a new wizard, so the docket number and the return flag start from zero and
// false.
void DeliveryDocket(HWND parent) {
    report::TDeliveryDocket wizard(parent);
    wizard.Run();
}
