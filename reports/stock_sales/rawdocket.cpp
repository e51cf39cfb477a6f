// The raw material sale docket wizard: the waiting docket lines of a customer's raw material order
// printed one per raw material, then stamped with the docket number drawn from Docket_No before it was
// shown, with the items' and the order's status and the customer's pallet balance brought up to date.
#include <windows.h>

#include <string>
#include <vector>

#include "docketlayout.h"
#include "docketrun.h"
#include "fielddialog.h"
#include "rptutil.h"
#include "seams.h"
#include "standardrun.h"

namespace report {

namespace {

// Turns the invoice lines still marked 'Active' for one customer order into a printed docket.
// TRawDocket::Run drives the steps: it checks that lines are waiting, draws a number, has the user
// confirm, prints and stamps line by line, then settles the item and order status. Confirm does
// more than ask: it adds the lines' pallets to the header that the layout prints, so it must run
// once, before the layout begins. A number drawn but not used is given back when the user cancels
// or the print job does not open.
const char* const Title = "Raw Material Sale Delivery Docket Wizard";

// The figures of one waiting Raw_Material_Invoice row; the material's name is kept by the caller
// that asked for the lines.
struct TRawLine {
    double Delivered = 0, Returned = 0;
    int PalletsIn = 0, PalletsOut = 0;
};

// Serves one docket: the pallet counts add up in the header and are not reset, so a second docket
// needs a new object.
class TRawDocket {
public:
    explicit TRawDocket(HWND parent) : run_(parent, Title, "deldoc") {}
    void Run();

private:
    TDocketHeader& Header() { return run_.Header; }
    std::vector<std::string> ActiveItems();
    std::vector<TRawLine> ActiveLines(const std::string& material);
    void AppendMaterial(TTextBuffer& sql, const std::string& material);
    bool Confirm(const std::vector<std::string>& items);

    TDocketRun run_;
    // First the next number as read from Docket_No or entered by the user, then the number
    // actually drawn, which is what gets printed and stamped. Zero or less stops the wizard.
    long docket_ = 0;
    bool returnFlag_ = false;
};

// Adds the order's where clause and the material, so callers pass a statement without a where and
// put further conditions after it with " and". It serves both the order items and the invoice
// lines.
void TRawDocket::AppendMaterial(TTextBuffer& sql, const std::string& material) {
    run_.AppendOrder(sql, "Cust_no");
    sql += " and Raw_Material_Name=";
    AppendSqlLiteral(sql, material.c_str());
}

// Called once for the confirmation and again for printing; the sorting by name gives both the same
// order.
std::vector<std::string> TRawDocket::ActiveItems() {
    TTextBuffer sql("select Raw_Material_Name from Cust_Raw_Order_Item");
    run_.AppendOrder(sql, "Cust_no");
    sql += " and Status='Active' order by Raw_Material_Name";
    std::vector<std::string> items;
    for (const auto& row : run_.Rows(sql.GetText()))
        items.push_back(row[0]);
    return items;
}

// Queries afresh on each call, so lines already stamped 'Printed' no longer come back. The values
// are taken by position and must follow the order of the select list.
std::vector<TRawLine> TRawDocket::ActiveLines(const std::string& material) {
    TTextBuffer sql("select Pallets_In,Pallets_Out,Qty_Delivered,Qty_Returned from Raw_Material_Invoice");
    AppendMaterial(sql, material);
    sql += " and Status='Active'";
    std::vector<TRawLine> lines;
    for (const auto& row : run_.Rows(sql.GetText())) {
        TRawLine line;
        // A pallet count is cut to a whole number within the 16-bit range, at most 32767; 2.7
        // would become 2.
        line.PalletsIn = static_cast<short>(NumberOf(row[0]));
        line.PalletsOut = static_cast<short>(NumberOf(row[1]));
        line.Delivered = NumberOf(row[2]);
        line.Returned = NumberOf(row[3]);
        lines.push_back(line);
    }
    return lines;
}

bool TRawDocket::Confirm(const std::vector<std::string>& items) {
    const int n = static_cast<int>(items.size());
    TFieldDialog dialog("Print these Order Items");
    // The height grows by 10 for each item. With three items the dialog is 120 high, the materials
    // stand at 40, 50 and 60 and the buttons at 90.
    dialog.SetSize(560, 10 * n + 90);
    std::string number = "Docket Number: " + std::to_string(docket_);
    dialog.AddField(FieldStatic, 10, 10, 110, 10, number.c_str());
    dialog.AddField(FieldStatic, 10, 30, 130, 10, "Raw Material Name");
    dialog.AddField(FieldStatic, 140, 30, 130, 10, "Qty Delivered");
    int k = 0;
    for (const std::string& material : items) {
        ++k;
        for (const TRawLine& line : ActiveLines(material)) {
            // Added while the dialog is being built, before the answer is known. A cancelled
            // docket does no harm by it, since Run then ends without using the header.
            Header().PalletsIn += line.PalletsIn;
            Header().PalletsOut += line.PalletsOut;
            returnFlag_ = line.Returned != 0;
            // Nothing typed into these fields is read back; printing takes the quantities from the
            // table again.
            dialog.AddField(FieldEdit, 10, 30 + 10 * k, 130, 10, material.c_str());
            dialog.AddField(FieldEdit, 140, 30 + 10 * k, 130, 10, FormatNumber(line.Delivered, "2"));
        }
    }
    dialog.AddField(FieldDefaultButton, 205, 10 * n + 60, 70, 14, "&Print", "Print");
    dialog.AddField(FieldCancelButton, 285, 10 * n + 60, 70, 14, "&Cancel", "Cancel");
    int result = dialog.Run(run_.Parent);
    return result > 0 && result != dialog.GetId("Cancel");
}

void TRawDocket::Run() {
    HWND parent = run_.Parent;
    TReportContext& context = run_.Context;
    if (!run_.ReadOrder("Cust_Raw_Order", true))
        return;
    TTextBuffer sql("select count(*) from Raw_Material_Invoice");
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
    // Zero means that no next number is on record, so the user is asked for one.
    if (docket_ == 0)
        docket_ = run_.AskDocketNumber("Docket No", nullptr, 250, 220, false, InsertDocketNo);
    if (docket_ <= 0)
        return;
    // Replaces the number shown above. From here on, an exit before printing has to hand the
    // number back.
    docket_ = run_.DrawDocketNumber(DocketNoCounter);
    if (docket_ <= 0)
        return;
    run_.ChooseLocation("Docket No");
    run_.ReadCustomer();
    // The balance the customer's row keeps and this docket writes: the docket prints no other figure.
    Header().PalletsOwing = run_.PalletBalance();
    if (!Confirm(ActiveItems())) {
        run_.GiveBackDocketNumber(DocketNoCounter, docket_);
        return;
    }

    context.Output(parent, "Printing...");
    // Read whole before the loop, because the loop changes the item status that this query selects
    // on.
    std::vector<std::string> items = ActiveItems();
    if (!OpenDocketPrintJob(parent, RawDocketStyle)) {
        run_.GiveBackDocketNumber(DocketNoCounter, docket_);
        return;
    }
    TPrintJobSink sink(parent);
    TDocketLayout layout(sink, RawDocketStyle);
    layout.Begin(Header(), returnFlag_);
    run_.HoldWrites();
    // The number consists of digits alone, so it can be put between quotes without escaping.
    const std::string stamp =
        "update Raw_Material_Invoice set Status='Printed',Invoice_No='" + std::to_string(docket_) + "'";
    for (const std::string& material : items) {
        if (!context.IsOutputWindowOpen())
            break;
        context.Output(parent, "Processing Raw Material Name %s", material.c_str());
        // The lines are fetched before the first is stamped, so marking them 'Printed' does not
        // cut the loop short.
        for (const TRawLine& line : ActiveLines(material)) {
            if (!context.IsOutputWindowOpen())
                break;
            sql = stamp.c_str();
            // The update names the material, not the single line: with two lines waiting, the
            // first pass stamps both and the second finds none left.
            AppendMaterial(sql, material);
            sql += " and Status='Active'";
            run_.Write(sql.GetText());
            layout.Item(RawItemLine(material, line.Delivered, line.Returned));
            run_.Pump();
        }
        sql = "select Qty_Ordered from Cust_Raw_Order_Item";
        AppendMaterial(sql, material);
        double ordered = 0, net = 0;
        const bool read = run_.Number(sql.GetText(), ordered);
        // No status is asked for, so earlier dockets count too. With 100 ordered, 60 delivered
        // before, 50 now and 10 returned, the net is 100 and the item is completed.
        sql = "select COALESCE(sum(qty_delivered),0)-COALESCE(sum(qty_returned),0) from Raw_Material_Invoice";
        AppendMaterial(sql, material);
        // Only the two figures read decide: a failed read (shown and logged) would compare 0 with 0 and
        // complete an item nobody delivered, so the item keeps its status.
        if (read && run_.Number(sql.GetText(), net)) {
            sql = "update Cust_Raw_Order_Item set Status=";
            sql += ordered == net ? "'Completed'" : "'Active'";
            AppendMaterial(sql, material);
            run_.Write(sql.GetText());
        }
        run_.Pump();
    }
    run_.WritePalletsOwing();
    layout.Finish();
    // A false result ends the wizard here, with the order's own status left as it was.
    if (!run_.FinishPrinting(DocketNoCounter, docket_))
        return;
    sql = "select COALESCE(sum(Qty_Ordered),0) from Cust_Raw_Order_Item";
    run_.AppendOrder(sql, "Cust_no");
    double ordered = 0, net = 0;
    const bool read = run_.Number(sql.GetText(), ordered);
    sql = "select COALESCE(sum(qty_delivered),0)-COALESCE(sum(qty_returned),0) from Raw_Material_Invoice";
    run_.AppendOrder(sql, "Cust_no");
    // As for an item: the order is completed only by the two totals read.
    if (read && run_.Number(sql.GetText(), net) && ordered == net) {
        // Unlike an item, an order whose totals differ is not written back as 'Active'; its status
        // is simply left alone.
        sql = "update Cust_Raw_Order set Status='Completed'";
        run_.AppendOrder(sql);
        run_.Write(sql.GetText());
    }
    run_.SayFailedWrites();
}

} // namespace

} // namespace report

void DeliveryDocket2(HWND parent) {
    report::TRawDocket wizard(parent);
    wizard.Run();
}
