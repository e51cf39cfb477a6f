// The sales by master product report: the net quantity sold on every finished-product delivery line,
// with the total net sales; narrowed by customer, product (exactly or by the start of its name), product
// size, package size and delivered dates.
#include <memory>
#include <string>

#include "heapstr.h"
#include "rptutil.h"
#include "salesrun.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

namespace report {

namespace {

const TParamField Fields[] = {
    {FieldStatic, 20, 10, 150, 10, "Select a Customer (or leave blank for all):", "", ""},
    {FieldList, 20, 20, 310, 80, "", "Customer", "select cust_no, name from customer order by cust_no"},
    {FieldStatic, 20, 120, 100, 10, "Select a Product:", "", ""},
    {FieldCombo, 20, 130, 140, 150, "", "Product",
     "select family_name from delivery_docket group by family_name order by family_name"},
    {FieldCheck, 20, 145, 100, 10, "Group by Product", "GroupByProduct", ""},
    {FieldStatic, 20, 160, 100, 10, "Select a Product Size:", "", ""},
    {FieldCombo, 20, 170, 140, 150, "", "Size",
     "select product_size from delivery_docket group by product_size order by product_size"},
    {FieldStatic, 20, 190, 100, 10, "Select a Package Size:", "", ""},
    {FieldCombo, 20, 200, 140, 150, "", "BagSize",
     "select package_size from delivery_docket group by package_size order by package_size"},
    {FieldGroup, 190, 125, 140, 90, "With Optional Date Range", "", ""},
    {FieldStatic, 220, 135, 80, 10, "Date From (dd/mm/yyyy)", "", ""},
    {FieldDate, 225, 150, 40, 12, "", "DateFrom", ""},
    {FieldStatic, 220, 170, 80, 10, "Date To (dd/mm/yyyy)", "", ""},
    {FieldDate, 225, 185, 40, 12, "", "DateTo", ""},
    {FieldCheck, 20, 240, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 100, 260, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 190, 260, 60, 14, "&Cancel", "Cancel", ""},
};

const char* const Headings[] = {"Customer Name", "Family Name", "Family Type", "Product Size", "Package Size",
                                "Net Sales"};

}  // namespace

extern const TReportDescription SalesByProductReport = {
    "MasterProductType", "MPPRODTYPE", "Sales by Master Product Report", "3.08 23/12/2004", 'C',
    RunNoStatusLine | RunDateRangeCheck | RunSampleOption, 350, 290, Fields, Headings,
    "Processing Current Records...", nullptr, nullptr, nullptr};

}  // namespace report

void MasterProductType(HWND parent) {
    using namespace report;
    TEntryRun entry(SalesByProductReport, parent);
    entry.VersionCell = "<b> Version No :</b><br>3.08 23/12/2004";
    if (!entry.OpenFiles())
        return;
    entry.LoadCompany();
    if (!entry.Ask())
        return;
    std::string customer = ChosenCustomerNumber(entry), product = entry.Text("Product"), size = entry.Text("Size");
    std::string bagSize = entry.Text("BagSize"), from = entry.Text("DateFrom"), to = entry.Text("DateTo");
    const bool grouped = entry.Check("GroupByProduct") != 0;
    TTextBuffer cells[3];
    AppendCustomerCell(entry, cells[0], "<b>Customer: </b><br>All");
    if (product.empty()) {
        cells[0] += "<br><b>Product: </b><br>All";
    } else {
        AppendSummary(cells[0], "<br><b>Product:</b><br>", product.c_str());
        if (grouped)
            cells[0] += "<br>(grouped by name)";
    }
    AppendSummary(cells[0], size.empty() ? "<br><b>Size: </b>" : "<br><b>Size:</b>", size.c_str());
    AppendSummary(cells[0], bagSize.empty() ? "<br><b>BagSize: </b>" : "<br><b>BagSize:</b>", bagSize.c_str());
    AppendBothDates(cells[1], from, to);
    AppendReportTime(cells[2]);
    entry.WriteHeadAndHeadings(cells);
    if (entry.Check("Sample")) {
        FinishShortSample(entry);
        return;
    }
    TReportContext& page = entry.Page();
    TTextBuffer sql(TEMP_STRING_SIZE);
    sql = "select cust.name,dd.family_name,dd.family_type,dd.product_size,dd.package_size,dd.qty_delivered,"
          "dd.qty_returned";
    sql += DocketsWithCustomers;
    sql += " where dd.cust_no is not null";
    // The chosen customer takes its lines keyed in any letter case, as the join gives them its name.
    if (!customer.empty())
        AppendMatchAnyCase(sql, "dd.cust_no", customer.c_str());
    // A chosen product and size take their lines in any letter case, as the plant's own database compares
    // them and as the grouped choice's LIKE does: a line keyed "Layer" is one of the LAYER lines.
    if (grouped && !product.empty())
        AppendCondition(sql, "dd.family_name", "like", (product + "%").c_str());
    else if (!product.empty())
        AppendMatchAnyCase(sql, "dd.family_name", product.c_str());
    if (!size.empty())
        AppendMatchAnyCase(sql, "dd.product_size", size.c_str());
    AppendCondition(sql, "dd.package_Size", "=", bagSize.c_str());
    if (!from.empty() && !to.empty()) {
        AppendCondition(sql, "dd.delivered_date", ">=", from.c_str());
        AppendCondition(sql, "dd.delivered_date", "<=", to.c_str());
    }
    // In the order of the dockets, so that every database gives one page.
    sql += " order by dd.delivered_date,dd.invoice_no,dd.inv_seq";
    double total = 0;
    {
        TReportConnection connection(OpenReportConnection());
        TSQLStatement statement(connection.get());
        page.Output(parent, "%s", "Processing Current Records...");
        int rc = statement.ExecDirect(sql.GetText());
        if (!statement.Succeeded() && rc != 100)
            LogSqlError(parent, &statement, sql.GetText());
        TReportRun& run = entry.Run;
        while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
            double net = run.Number(statement, "qty_delivered") - run.Number(statement, "qty_returned");
            total += net;
            BufFPutS("<tr bgcolor='#EEEEEE'>\n", page.HtmlFile);
            page.WriteFirstCell(run.Column(statement, "name"), "left");
            page.WriteNextCell(run.Column(statement, "family_name"), "left");
            page.WriteNextCell(run.Column(statement, "family_type"), "left");
            page.WriteNextCell(run.Column(statement, "product_size"), "center");
            page.WriteNextCell(run.Column(statement, "package_size"), "center");
            page.WriteNextCell(FormatNumber(net, "0"), "right");
            EndRow(page, "</TR>\n");
        }
        statement.CloseCursor();
    }
    // The total row is closed and its CSV line ended, as every other row.
    std::string text = FormatNumber(total, "0");
    BufFPutS("<tr><td colspan='5' align='right'><b>Total Net Sales</b></td>\n", page.HtmlFile);
    BufFPutS((std::string("<td align='right'><b>") + HtmlEscaped(text.c_str()) + "</b></td></tr>\n").c_str(),
             page.HtmlFile);
    page.WriteCsvFirst("Total Net Sales");
    for (int i = 0; i < 4; ++i)
        page.WriteCsvNext("");
    page.WriteCsvNext(text.c_str());
    BufFPutS("\n", page.CsvFile);
    entry.Finish();
}
