// The delivery docket wizard on the older order tables: the waiting docket lines ("Invoice" rows) of the
// calling order printed with the runs they came from and, for the cash customer, their prices; then
// stamped with the docket number drawn from SEQNUM before it was shown, with the items' and the order's
// status and the customer's pallet balance brought up to date.
#include <windows.h>

#include <string>
#include <vector>

#include "docketlayout.h"
#include "docketrun.h"
#include "fielddialog.h"
#include "numbers.h"
#include "rptutil.h"
#include "seams.h"
#include "standardrun.h"

namespace report {

namespace {

const char* const Title = "Delivery Docket Wizard";

// One waiting row of Invoice. The created date and time stay as the text that was read, because
// PrintLine puts them back into its where clauses to find the matching stock and price rows.
struct TInvoiceLine {
    std::string CreatedDate, CreatedTime, ProductSize, PackageType, ProdName, PriceType, InvSeq;
    double PackageSize = 0, Delivered = 0, Returned = 0, Bags = 0;
    int PalletsIn = 0, PalletsOut = 0;
};

// Handed to AskDocketNumber as its insert step. The key has to be the one SeqnumDocketCounter
// looks for, or the draw that follows would not find the new row.
void InsertDocketSequence(TDocketRun& run, long number) {
    std::string sql = "insert into SEQNUM values ('DOCKET_NO'," + std::to_string(number) + ")";
    run.Write(sql.c_str());
}

// Serves one run only, since its sums start at zero and are not reset. Confirm shows the lines and
// on the way adds their pallets into the header and sets the return flag, so it has to come before
// the layout begins page 1. PrintLine then queues the update of each line, lays it out and adds to
// the total price, which is printed after the last item.
class TOrderDocket {
public:
    explicit TOrderDocket(HWND parent) : run_(parent, Title, "invoice1") {}
    void Run();

private:
    TDocketHeader& Header() { return run_.Header; }
    std::vector<std::string> ActiveItems();
    std::vector<TInvoiceLine> ActiveLines(const std::string& seq);
    bool Confirm(const std::vector<std::string>& items);
    void PrintLine(TDocketLayout& layout, const std::string& seq, const TInvoiceLine& line);

    TDocketRun run_;
    long docket_ = 0;
    bool returnFlag_ = false;
    // Stays 0 unless the customer is the cash customer, and with 0 the layout leaves out the
    // total-price line.
    double totalPrice_ = 0;
};

// Run calls this twice, once for the dialog and once for the printing.
std::vector<std::string> TOrderDocket::ActiveItems() {
    TTextBuffer sql("select Total_delivered,Seq_Number from Order_Item");
    run_.AppendOrder(sql);
    sql += " and Status='Active' order by Seq_Number";
    std::vector<std::string> items;
    for (const auto& row : run_.Rows(sql.GetText()))
        items.push_back(row[1]);
    return items;
}

// The row indices follow the select list, so a column put in the middle of it shifts those after
// it. The sequence number comes in as text and is turned back into a number for the comparison.
// Lines already laid out in this run still read as Active, because their updates are held until
// the printing ends.
std::vector<TInvoiceLine> TOrderDocket::ActiveLines(const std::string& seq) {
    TTextBuffer sql(
        "select Created_Date,Created_Time,Product_Size,Package_Size,Package_Type,Prod_Name,Qty_Delivered,"
        "Price_Type,Inv_Seq,No_Bags,Qty_Returned,Pallets_In,Pallets_Out from Invoice");
    run_.AppendOrder(sql);
    sql += " and Seq_Number=";
    sql += SqlNumber(NumberOf(seq));
    sql += " and Status='Active' order by Inv_Seq";
    std::vector<TInvoiceLine> lines;
    for (const auto& row : run_.Rows(sql.GetText())) {
        TInvoiceLine line;
        line.CreatedDate = row[0];
        line.CreatedTime = row[1];
        line.ProductSize = row[2];
        line.PackageSize = NumberOf(row[3]);
        line.PackageType = row[4];
        line.ProdName = row[5];
        line.Delivered = NumberOf(row[6]);
        line.PriceType = row[7];
        line.InvSeq = row[8];
        line.Bags = NumberOf(row[9]);
        line.Returned = NumberOf(row[10]);
        line.PalletsIn = static_cast<short>(NumberOf(row[11]));
        line.PalletsOut = static_cast<short>(NumberOf(row[12]));
        lines.push_back(line);
    }
    return lines;
}

bool TOrderDocket::Confirm(const std::vector<std::string>& items) {
    const int n = static_cast<int>(items.size());
    TFieldDialog dialog("Print these Order Items");
    // Height and buttons grow by 10 for each item: three items take rows at 40, 50 and 60, put the
    // buttons at 90 and give a height of 120.
    dialog.SetSize(430, 10 * n + 90);
    std::string number = "Docket Number: " + std::to_string(docket_);
    dialog.AddField(FieldStatic, 10, 10, 110, 10, number.c_str());
    const struct {
        int x, cx;
        const char* heading;
    } columns[] = {{10, 130, "Product Name"},
                   {140, 70, "Product Size"},
                   {210, 70, "Pack Size"},
                   {280, 70, "Pack Type"},
                   {350, 70, "Qty Delivered"}};
    for (const auto& column : columns)
        dialog.AddField(FieldStatic, column.x, 30, column.cx, 10, column.heading);
    int k = 0;
    for (const std::string& seq : items) {
        ++k;
        for (const TInvoiceLine& line : ActiveLines(seq)) {
            // These sums are printed in the header on page 1, before the loop that prints the
            // lines, so they have to be complete by the time this dialog closes.
            Header().PalletsIn += line.PalletsIn;
            Header().PalletsOut += line.PalletsOut;
            returnFlag_ = line.Returned != 0;
            const std::string texts[] = {line.ProdName, line.ProductSize, FormatNumber(line.PackageSize, ""),
                                         line.PackageType, FormatNumber(line.Delivered, "2")};
            for (int c = 0; c < 5; ++c)
                dialog.AddField(FieldEdit, columns[c].x, 30 + 10 * k, columns[c].cx, 10, texts[c].c_str());
        }
    }
    dialog.AddField(FieldDefaultButton, 140, 10 * n + 60, 70, 14, "&Print", "Print");
    dialog.AddField(FieldCancelButton, 220, 10 * n + 60, 70, 14, "&Cancel", "Cancel");
    int result = dialog.Run(run_.Parent);
    // A dialog that is closed or fails counts as Cancel, so only the Print button lets the docket
    // go on.
    return result > 0 && result != dialog.GetId("Cancel");
}

// Looks up the runs and, for the cash customer, the price, then queues the line's update and
// passes its text to the layout. The one buffer is refilled for each statement, which works
// because rows and held writes are copied out of it.
void TOrderDocket::PrintLine(TDocketLayout& layout, const std::string& seq, const TInvoiceLine& line) {
    const std::string packageText = FormatNumber(line.PackageSize, "0");
    TTextBuffer sql("select prod_run_no from stock_item");
    run_.AppendOrder(sql, "cust_no");
    sql += " and seq_number=";
    sql += SqlNumber(NumberOf(seq));
    sql += " and pr_name=";
    AppendSqlLiteral(sql, line.ProdName.c_str());
    sql += " and c_date=";
    AppendSqlLiteral(sql, line.CreatedDate.c_str());
    sql += " and c_time=";
    AppendSqlLiteral(sql, line.CreatedTime.c_str());
    std::string runs;
    for (const auto& row : run_.Rows(sql.GetText())) {
        if (!run_.Context.IsOutputWindowOpen())
            break;
        // Each run number gets a blank in front, the first one too: runs 101 and 102 give " 101
        // 102".
        runs += " " + row[0];
        run_.Pump();
    }
    // Only the cash customer's docket carries prices; a line whose product control row is missing has no
    // price, rather than the previous line's.
    double linePrice = -1;
    if (Header().CustomerNo == CASH_CUSTOMER) {
        sql = "select Tonne_Price,Mixed_Tonne_Price,Retail_Price from Product_Control where Prod_Name=";
        AppendSqlLiteral(sql, line.ProdName.c_str());
        sql += " and Created_Date=";
        AppendSqlLiteral(sql, line.CreatedDate.c_str());
        sql += " and Created_Time=";
        AppendSqlLiteral(sql, line.CreatedTime.c_str());
        sql += " and Product_Size=";
        AppendSqlLiteral(sql, line.ProductSize.c_str());
        sql += " and Package_Size=";
        sql += SqlNumber(line.PackageSize);
        sql += " and Package_Type=";
        AppendSqlLiteral(sql, line.PackageType.c_str());
        TRows prices = run_.Rows(sql.GetText());
        if (!prices.empty()) {
            // A package size of 0 would divide by zero, so such a line counts as 0 units and comes
            // to a price of 0.
            double units = line.PackageSize != 0 ? line.Delivered / line.PackageSize : 0;
            long type = 0;
            TypedWholeNumber(line.PriceType.c_str(), type);
            // The index follows the select list: price type 1 takes Mixed_Tonne_Price, 2 takes
            // Retail_Price, and other types take Tonne_Price.
            double price = NumberOf(prices[0][type == 1 ? 1 : type == 2 ? 2 : 0]);
            linePrice = units * price;
            totalPrice_ += linePrice;
        }
    }
    sql = "update Invoice set Status='Printed',Invoice_No='";
    sql += SqlNumber(docket_);
    sql += "'";
    // Both -1 (no price found) and a price of 0 leave the column out of the update, so Cost_Price
    // keeps what it held.
    if (linePrice > 0) {
        sql += ",Cost_Price=";
        sql += SqlNumber(linePrice, 6);
    }
    sql += " where Order_No=";
    AppendSqlLiteral(sql, Header().OrderNo.c_str());
    sql += " and Cust_no=";
    AppendSqlLiteral(sql, Header().CustomerNo.c_str());
    sql += " and Order_Date=";
    AppendSqlLiteral(sql, run_.OrderDate.c_str());
    // The order's keys alone would match all of its lines; the item sequence and the line sequence
    // narrow the update to this one.
    sql += " and Seq_Number=";
    sql += SqlNumber(NumberOf(seq));
    sql += " and Inv_Seq=";
    sql += SqlNumber(NumberOf(line.InvSeq));
    run_.Write(sql.GetText());
    // A recorded bag count wins; otherwise the units are worked out from the quantity. With no
    // bags, 10 delivered in packages of 0.5 print as 20 units, while a count of 18 bags prints as
    // 18.
    double units =
        line.Bags != 0 ? line.Bags : (line.PackageSize != 0 ? line.Delivered / line.PackageSize : 0);
    layout.Item(OrderItemLine(line.ProdName, line.ProductSize, runs, DocketUnits(units, false), packageText,
                              line.Delivered, line.Returned));
    run_.Pump();
}

// Checks come first, then the number, the dialog and the printing. Until the number is drawn, a
// return has nothing to undo. After that, each way out without a printed docket has to give the
// number back: the two returns before printing do it here, and FinishPrinting does it for the
// last.
void TOrderDocket::Run() {
    HWND parent = run_.Parent;
    TReportContext& context = run_.Context;
    // The order is read by field name: a record whose columns come in another order is still read right.
    if (!run_.ReadOrder("orders", false))
        return;
    TTextBuffer sql("select count(*) from Invoice");
    run_.AppendOrder(sql);
    sql += " and Status='Active'";
    // A count that could not be read is 0 as well, so the run also stops here when the query
    // failed.
    if (run_.Number(sql.GetText()) == 0) {
        AppMessageBox(parent, "No Delivery Dockets ready to print for this customer.", "Warning Message",
                      AppBoxIconError);
        return;
    }
    // Drawing a number updates an existing row, so a table without one first needs a number typed
    // by the user.
    if (run_.Number("select count(*) from SEQNUM where TABLENAME='DOCKET_NO'") == 0) {
        if (run_.AskDocketNumber("Docket No", nullptr, 250, 220, true, InsertDocketSequence) <= 0)
            return;
    }
    docket_ = run_.DrawDocketNumber(SeqnumDocketCounter);
    if (docket_ <= 0)
        return;
    run_.ChooseLocation("Docket No");
    run_.ReadCustomer();
    // The balance the customer's row keeps and this docket writes: the docket prints no other figure.
    Header().PalletsOwing = run_.PalletBalance();
    if (!Confirm(ActiveItems())) {
        run_.GiveBackDocketNumber(SeqnumDocketCounter, docket_);
        return;
    }

    context.Output(parent, "Printing...");
    // Read again because time has passed while the dialog stood open: the items printed are those
    // active now.
    std::vector<std::string> items = ActiveItems();
    if (!OpenDocketPrintJob(parent, OrderDocketStyle)) {
        run_.GiveBackDocketNumber(SeqnumDocketCounter, docket_);
        return;
    }
    // The layout keeps a reference to the sink, so the sink is declared first and outlives it.
    TPrintJobSink sink(parent);
    TDocketLayout layout(sink, OrderDocketStyle);
    layout.Begin(Header(), returnFlag_);
    // Has to stand before the first PrintLine, whose updates would otherwise mark lines as printed
    // before the printer has taken them.
    run_.HoldWrites();
    sql = "select Shipping_Carrier,Vessel_Name,Port_of_Discharge,E_T_A,Container_No,Seal_No from Invoice";
    run_.AppendOrder(sql);
    sql += " and Status='Active' and Shipping_Carrier is not null and Shipping_Carrier<>''";
    TRows shipping = run_.Rows(sql.GetText());
    for (const std::string& seq : items) {
        // Items not reached when the window is closed have no write queued, so their status stays
        // as it is.
        if (!context.IsOutputWindowOpen())
            break;
        context.Output(parent, "Processing Sequence Number %s", seq.c_str());
        for (const TInvoiceLine& line : ActiveLines(seq)) {
            if (!context.IsOutputWindowOpen())
                break;
            PrintLine(layout, seq, line);
        }
        sql = "select Total_Delivered,Qty_Ordered from Order_Item";
        run_.AppendOrder(sql);
        sql += " and Seq_Number=";
        sql += SqlNumber(NumberOf(seq));
        TRows item = run_.Rows(sql.GetText());
        // An item that cannot be read keeps its status.
        if (!item.empty()) {
            sql = "update Order_Item set Status=";
            // An item is done when the two figures are equal: 10 delivered of 10 ordered completes
            // it, while 8 of 10 leaves it Active for a later docket.
            sql += NumberOf(item[0][0]) == NumberOf(item[0][1]) ? "'Completed'" : "'Active'";
            run_.AppendOrder(sql);
            sql += " and Seq_Number=";
            sql += SqlNumber(NumberOf(seq));
            run_.Write(sql.GetText());
        }
        run_.Pump();
    }
    if (!shipping.empty()) {
        const auto& s = shipping[0];
        layout.Shipping(TShippingDetails{s[0], s[1], s[2], s[3], s[4], s[5]});
    }
    // Queued after the updates of the lines and items, so the database counts the balance once
    // those have been made.
    run_.WritePalletsOwing();
    layout.TotalPrice(totalPrice_);
    layout.Finish();
    // On false the number has already been given back and the clerk told, so nothing is left to
    // do. On true the held writes have been made, and Write works at once again for the order's
    // status below.
    if (!run_.FinishPrinting(SeqnumDocketCounter, docket_))
        return;
    // The whole order is compared by its sums over all items, not only those on this docket: items
    // of 10 and 5 with 10 and 3 delivered give 15 against 13, and the order stays open.
    sql = "select COALESCE(sum(Qty_Ordered),0),COALESCE(sum(Total_Delivered),0) from order_item";
    run_.AppendOrder(sql);
    TRows totals = run_.Rows(sql.GetText());
    if (!totals.empty() && NumberOf(totals[0][0]) == NumberOf(totals[0][1])) {
        sql = "update orders set Status='Completed'";
        run_.AppendOrder(sql, "Cust_no");
        run_.Write(sql.GetText());
    }
    // Comes last so that a failed update of the order's status is reported together with the
    // failures among the held writes.
    run_.SayFailedWrites();
}

} // namespace

} // namespace report

// Builds a new wizard for each call, so no pallet sums, price total or docket number carry over
// from an earlier docket.
void Invoice1(HWND parent) {
    report::TOrderDocket wizard(parent);
    wizard.Run();
}
