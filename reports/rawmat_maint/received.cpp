// Raw material received: the purchase receipts of a period, oldest first, without the ledger's pseudo
// suppliers and without receipts of nothing.
#include <string>

#include "htmltext.h"
#include "rawpage.h"
#include "rptutil.h"
#include "sqlstatement.h"

namespace report {

// One quantity that can be cleared and added to another: the row's quantity and the run's total.
class TQtyAccumulator {
public:
    TQtyAccumulator() { Reset(); }
    virtual ~TQtyAccumulator() = default;
    virtual void Reset() { Value = 0; }
    virtual void Add(const TQtyAccumulator& other) { Value += other.Value; }
    double Value;
};

// A totals row over the received columns.  The report keeps its total but does not print it.
void WriteReceivedTotalsRow(TReportContext& context, const TQtyAccumulator& total, int flags) {
    int bold = flags | 0x2BC;
    BufFPutS("<TR>\n", context.HtmlFile);
    context.WriteFirstCell("Totals", "left", bold);
    for (int i = 0; i < 3; ++i)
        context.WriteNextCell("", "left", bold);
    context.WriteNextCell(FormatNumber(total.Value, "2"), "center", bold);
    for (int i = 0; i < 5; ++i)
        context.WriteNextCell("", "left", bold);
    BufFPutS("</TR>\n", context.HtmlFile);
    BufFPutS("\n", context.CsvFile);
}

namespace {

const TParamField Fields[] = {
    {FieldStatic, 15, 10, 180, 10, "Select Raw Material (Leave blank for ALL Raw Materials)", "", ""},
    {FieldCombo, 15, 20, 265, 60, "", "RawMaterial",
     "select distinct raw_material_name from Raw_Material_Received order by raw_material_name"},
    {FieldStatic, 15, 40, 180, 10, "or Select Internal Batch Code (blank is all)", "", ""},
    {FieldCombo, 15, 50, 160, 60, "", "InternalBatchCode",
     "select Internal_Batch_Code from Raw_Material_Received order by Internal_Batch_Code"},
    {FieldGroup, 15, 70, 160, 80, "Date Range (Non Mandatory)", "", ""},
    {FieldStatic, 25, 80, 70, 10, "Date From:", "", ""},
    {FieldDate, 25, 90, 160, 12, "", "DateFrom", ""},
    {FieldStatic, 25, 110, 70, 10, "Date To:", "", ""},
    {FieldDate, 25, 120, 160, 12, "", "DateTo", ""},
    {FieldCheck, 10, 150, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 40, 170, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 170, 60, 14, "&Cancel", "Cancel", ""},
};

const char* const Headings[] = {
    "Raw Material Name",   "Supplier",           "Container No",           "Received Date",
    "Qty Received",        "Units of Measure",   "Delivery Docket Number", "Purchase Order Number",
    "Supplier Batch Code", "Internal Batch Code"};

void RepeatedHeading(TRawPage& page) {
    page.HeadingCells(Headings);
    page.Html("</TR>\n");
    page.CsvLineEnd();
}

} // namespace

void RawMaterialReceived(HWND parent) {
    TRawPage page(parent, "Raw Material Received Report", "Raw Material Received Report");
    if (!page.Open("RAWMTREC", 'A'))
        return;
    LoadReportingCompany(page.Context, parent);
    if (!page.Ask(nullptr, 300, 190, Fields))
        return;

    std::string material = page.Text("RawMaterial");
    std::string batch = page.Text("InternalBatchCode");
    std::string from = page.Text("DateFrom"), to = page.Text("DateTo");
    bool dated = !from.empty() && !to.empty();
    std::string cell1;
    if (dated) {
        cell1 = "<b> Date Range From : </b><br> " + HtmlEscaped(IsoToDisplayDate(from.c_str()));
        cell1 += "<b> To : </b>" + HtmlEscaped(IsoToDisplayDate(to.c_str()));
    }
    std::string cell2 = material.empty() ? "<b> ALL Raw Material </b>"
                                         : "<b> Raw Material : </b><br> " + HtmlEscaped(material.c_str());
    std::string cell3 = batch.empty() ? "" : "<b>Internal Batch Code : </b><br>" + HtmlEscaped(batch.c_str());
    page.Context.WriteHtmlHead(0, cell1.c_str(), cell2.c_str(), cell3.c_str(),
                               "<b> Version No :</b><br>3.11 31/05/2006");
    page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    RepeatedHeading(page);

    if (page.Check("Sample")) {
        page.Html("<p align=center><font size=4 color=red><b>SAMPLE REPORT COLUMNS</b></font></p>\n");
        page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
        page.HeadingCells(Headings);
        page.Html("</TR></TABLE>\n");
        page.CsvLineEnd();
        page.Html("</body>\n</html>\n");
        page.Finish();
        return;
    }

    TStatementPair receipts, units;
    TTextBuffer sql(
        "SELECT Raw_Material_Name,Location_Name,Received_Date,Received_Time,Qty_Received,Receive_Number,"
        "Reference_Number,Supplier,Archive,Container_No,Supplier_Batch_Code,Internal_Batch_Code FROM "
        "Raw_Material_Received WHERE Raw_Material_Name IS NOT NULL");
    if (dated) {
        sql += " AND Received_Date >= ";
        AppendSqlLiteral(sql, from.c_str());
        sql += " AND Received_Date <= ";
        AppendSqlLiteral(sql, to.c_str());
    }
    sql += (" AND " + DeliveryCondition("Supplier") + " AND Qty_Received > 0").c_str();
    if (!material.empty()) {
        sql += " AND Raw_Material_Name=";
        AppendSqlLiteral(sql, material.c_str());
    }
    // A batch's code is typed by hand on receipts and written in capitals by a container count: the
    // batch chosen is found in whatever letters each receipt carries it.
    if (!batch.empty())
        AppendMatchAnyCase(sql, "Internal_Batch_Code", batch.c_str());
    // A day's deliveries in the order they came: by date alone the database may give them in any order.
    sql += " ORDER BY Received_Date, Received_Time, Raw_Material_Name, Location_Name";

    TSQLStatement& rows = *receipts.Statement;
    TSQLStatement& unit = *units.Statement;
    RunLogged(parent, rows, sql.GetText());
    page.Context.Output(parent, "Processing Report Data...");
    TQtyAccumulator quantity, total;
    auto column = [&rows](const char* name) { return ColumnString(rows, name); };
    while (rows.Succeeded() && IsFetchedRow(rows.Fetch())) {
        quantity.Value = rows.GetDouble(rows.ColumnIndex("Qty_Received"));
        std::string reference = column("Reference_Number");
        // The unit is that of the purchase order line the receipt refers to (the order's line of the
        // material received); the last order row found gives it.
        // The receipt's order number is typed by hand: it names its order in whatever letters.
        TTextBuffer unitSql("select units from raw_material_order where");
        AppendSameAnyCase(unitSql, "Order_No", reference.c_str());
        unitSql += " and Raw_Material_Name=";
        AppendSqlLiteral(unitSql, column("Raw_Material_Name").c_str());
        std::string units;
        if (RunLogged(parent, unit, unitSql.GetText()))
            while (IsFetchedRow(unit.Fetch())) {
                int length = 0;
                const char* text = unit.ColumnText(0, &length);
                units = text ? text : "";
            }
        unit.CloseCursor();

        TReportContext& out = page.Context;
        page.Html("<tr bgcolor='#EEEEEE'>\n");
        out.WriteFirstCell(column("Raw_Material_Name").c_str(), "left");
        out.WriteNextCell(column("Supplier").c_str(), "left");
        out.WriteNextCell(column("Container_No").c_str(), "center");
        out.WriteNextCell(IsoToDisplayDate(column("Received_Date").c_str()), "center");
        out.WriteNextCell(FormatNumber(quantity.Value, "2"), "center");
        out.WriteNextCell(units.c_str(), "center");
        out.WriteNextCell(column("Receive_Number").c_str(), "center");
        out.WriteNextCell(reference.c_str(), "center");
        out.WriteNextCell(column("Supplier_Batch_Code").c_str(), "center");
        out.WriteNextCell(column("Internal_Batch_Code").c_str(), "center");
        page.Html("</tr>\n");
        page.CsvLineEnd();
        page.CountRow(RepeatedHeading);
        total.Add(quantity);
    }
    rows.CloseCursor();
    page.Html("</table>\n</body>\n</html>\n");
    page.Finish();
}

} // namespace report
