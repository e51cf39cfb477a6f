// The sales by customer report: per customer the finished product delivered and returned, the net sales,
// the value of its orders, the production cost of the runs made for it and the profit, with grand totals.
#include <map>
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
    {FieldList, 20, 20, 240, 80, "", "Customer", "select cust_no, name from customer order by cust_no"},
    {FieldGroup, 70, 120, 140, 90, "With Optional Date Range", "", ""},
    {FieldStatic, 100, 130, 80, 10, "Date From (dd/mm/yyyy)", "", ""},
    {FieldDate, 105, 145, 40, 12, "", "DateFrom", ""},
    {FieldStatic, 100, 165, 80, 10, "Date To (dd/mm/yyyy)", "", ""},
    {FieldDate, 105, 180, 40, 12, "", "DateTo", ""},
    {FieldCheck, 20, 230, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 70, 250, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 150, 250, 60, 14, "&Cancel", "Cancel", ""},
};

// Sums of money carry their cents.
const char* const Money = "2";

const char* const Headings[] = {"Customer Name", "Customer No",           "Total Delivered",      "Total Returned",
                                "Net Sales",     "Total Sales Sell Cost", "Total Production Cost", "Profit"};

// The figures of every customer, each kind read once for all customers and kept by the customer number
// upper-cased by the database.  A customer's dockets, orders and runs are its own in any letter case of
// its number, as the plant's own database compares it: a docket keyed "c1" counts in customer C1's sales
// instead of in no customer's.  Grouped so, a table is read once a run; matched customer by customer in
// any case, it would be read whole once for every customer (no index serves such a match).
class TCustomerFigures {
public:
    TCustomerFigures(HWND parent, TLookup& lookup, const std::string& from, const std::string& to)
        : parent_(parent), lookup_(lookup), from_(from), to_(to) {}
    double Delivered = 0, Returned = 0, OrderValue = 0, ProductionCost = 0;
    // Reads the figures of every customer, or of the chosen one only.
    void ReadAll(const std::string& chosen);
    // Makes the figures above those of the customer whose upper-cased number is `key`.
    void Read(const std::string& key);

private:
    struct TSums {
        double Delivered = 0, Returned = 0, OrderValue = 0, ProductionCost = 0;
    };
    void AppendRange(TTextBuffer& sql, const char* column) const {
        if (!from_.empty() && !to_.empty()) {
            AppendCondition(sql, column, ">=", from_.c_str());
            AppendCondition(sql, column, "<=", to_.c_str());
        }
    }
    // Runs a statement whose rows are a key and `count` sums, adding each row's sums to `add`.
    void ReadGrouped(const char* sql, int count, void (*add)(TSums&, const double*));
    HWND parent_;
    TLookup& lookup_;
    std::string from_, to_;
    std::map<std::string, TSums> sums_;
};

void TCustomerFigures::ReadGrouped(const char* sql, int count, void (*add)(TSums&, const double*)) {
    TSQLStatement& statement = lookup_.Statement();
    int rc = statement.ExecDirect(sql);
    if (!statement.Succeeded() && rc != 100) {
        LogSqlError(parent_, &statement, sql);
        statement.CloseCursor();
        return;
    }
    while (IsFetchedRow(statement.Fetch())) {
        int length = 0;
        std::string key = statement.ColumnText(0, &length);
        double values[2] = {0, 0};
        for (int i = 0; i < count && i < 2; ++i)
            values[i] = statement.GetDouble(i + 1);
        add(sums_[key], values);
    }
    statement.CloseCursor();
}

void TCustomerFigures::ReadAll(const std::string& chosen) {
    sums_.clear();
    TTextBuffer sql(TEMP_STRING_SIZE);
    sql = "select UPPER(cust_no) as cust_key,COALESCE(sum(qty_delivered),0) as del,"
          "COALESCE(sum(qty_returned),0) as ret from delivery_docket where 1=1";
    if (!chosen.empty())
        AppendMatchAnyCase(sql, "cust_no", chosen.c_str());
    AppendRange(sql, "delivered_date");
    sql += " group by UPPER(cust_no)";
    ReadGrouped(sql.GetText(), 2, [](TSums& sums, const double* values) {
        sums.Delivered += values[0];
        sums.Returned += values[1];
    });

    sql = "select UPPER(cust_no) as cust_key,COALESCE(sum(Order_Price),0) as Order_Price "
          "from Master_Order_Items where 1=1";
    if (!chosen.empty())
        AppendMatchAnyCase(sql, "cust_no", chosen.c_str());
    AppendRange(sql, "Order_Date");
    sql += " group by UPPER(cust_no)";
    ReadGrouped(sql.GetText(), 1, [](TSums& sums, const double* values) { sums.OrderValue += values[0]; });

    // The runs made for each customer, each once: a run packed in several package sizes has a production
    // row for each, and a join with those rows would count every expense of the run once per row.
    TTextBuffer runs(" join (select distinct prod_date,prod_run_no,UPPER(cust_no) as cust_key from "
                     "master_product_production where 1=1");
    if (!chosen.empty())
        AppendMatchAnyCase(runs, "cust_no", chosen.c_str());
    runs += ") mpp";
    const struct {
        const char *Sum, *Table, *Alias;
    } costs[] = {{"COALESCE(sum(pe.Expense_Cost),0)", "Production_Expenses", "pe"},
                 {"COALESCE(sum(rm.Cost),0)", "Raw_Material_Expenses", "rm"}};
    for (const auto& cost : costs) {
        sql = "select mpp.cust_key,";
        sql += cost.Sum;
        sql += " from ";
        sql += cost.Table;
        sql += " ";
        sql += cost.Alias;
        sql += runs;
        sql += " on ";
        sql += cost.Alias;
        sql += ".prod_date=mpp.prod_date and ";
        sql += cost.Alias;
        sql += ".prod_run_no=mpp.prod_run_no where 1=1";
        AppendRange(sql, "mpp.prod_date");
        sql += " group by mpp.cust_key";
        ReadGrouped(sql.GetText(), 1,
                    [](TSums& sums, const double* values) { sums.ProductionCost += values[0]; });
    }
}

void TCustomerFigures::Read(const std::string& key) {
    auto found = sums_.find(key);
    const TSums sums = found != sums_.end() ? found->second : TSums{};
    Delivered = sums.Delivered;
    Returned = sums.Returned;
    OrderValue = sums.OrderValue;
    ProductionCost = sums.ProductionCost;
}

}  // namespace

extern const TReportDescription SalesByCustomerReport = {
    "MasterSalesByCustomer", "MPSALESCST", "Finished Product Sales By Customer", "3.07 20/03/2006", 'C',
    RunNoStatusLine | RunDateRangeCheck | RunSampleOption, 280, 280, Fields, Headings, "Processing...", nullptr,
    nullptr, nullptr};

}  // namespace report

void MasterSalesByCustomer(HWND parent) {
    using namespace report;
    TEntryRun entry(SalesByCustomerReport, parent);
    entry.VersionCell = "<b> Version No :</b><br>3.07 20/03/2006";
    if (!entry.OpenFiles())
        return;
    entry.LoadCompany();
    if (!entry.Ask())
        return;
    std::string customer = ChosenCustomerNumber(entry), from = entry.Text("DateFrom"), to = entry.Text("DateTo");
    TTextBuffer cells[3];
    AppendCustomerCell(entry, cells[0]);
    AppendBothDates(cells[1], from, to);
    AppendReportTime(cells[2]);
    entry.WriteHeadAndHeadings(cells);
    if (entry.Check("Sample")) {
        FinishHeadingsSample(entry);
        return;
    }
    TReportContext& page = entry.Page();
    TTextBuffer sql("select name,cust_no,UPPER(cust_no) as cust_key from customer where 1=1");
    AppendCondition(sql, "cust_no", "=", customer.c_str());
    // In the order of the customer numbers, so that every database gives one page.
    sql += " order by cust_no";
    double delivered = 0, returned = 0, net = 0, orderValue = 0, cost = 0;
    {
        TReportConnection connection(OpenReportConnection());
        TLookup lookup(parent);
        TSQLStatement statement(connection.get());
        page.Output(parent, "%s", "Processing...");
        int rc = statement.ExecDirect(sql.GetText());
        if (!statement.Succeeded() && rc != 100)
            LogSqlError(parent, &statement, sql.GetText());
        TCustomerFigures figures(parent, lookup, from, to);
        figures.ReadAll(customer);
        TReportRun& run = entry.Run;
        int counter = 0;
        while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
            std::string name = run.Column(statement, "name"), number = run.Column(statement, "cust_no");
            figures.Read(run.Column(statement, "cust_key"));
            orderValue += figures.OrderValue;
            cost += figures.ProductionCost;
            double customerNet = figures.Delivered - figures.Returned;
            if (figures.Delivered != 0 || figures.Returned != 0 || customerNet != 0) {
                BufFPutS("<tr bgcolor='#EEEEEE'>\n", page.HtmlFile);
                page.WriteFirstCell(name.c_str(), "center");
                page.WriteNextCell(number.c_str(), "center");
                page.WriteNextCell(FormatNumber(figures.Delivered, "0"), "right");
                page.WriteNextCell(FormatNumber(figures.Returned, "0"), "right");
                page.WriteNextCell(FormatNumber(customerNet, "0"), "right");
                page.WriteNextCell(FormatNumber(figures.OrderValue, Money), "right");
                page.WriteNextCell(FormatNumber(figures.ProductionCost, Money), "right");
                page.WriteNextCell(FormatNumber(figures.OrderValue - figures.ProductionCost, Money), "right");
                EndRow(page, "</TR>\n");
            }
            // Every customer of the list counts for the page break, shown or not.
            if (counter > RowsBeforeBreak) {
                entry.PageBreak();
                counter = 0;
            }
            ++counter;
            delivered += figures.Delivered;
            returned += figures.Returned;
            net += customerNet;
        }
        statement.CloseCursor();
    }
    BufFPutS("<TR class='heading'>\n", page.HtmlFile);
    page.WriteFirstCell("Grand Totals", "right", 0x202BC, "colspan=2");
    for (double total : {delivered, returned, net})
        page.WriteNextCell(FormatNumber(total, "0"), "right", 0x202BC);
    for (double total : {orderValue, cost, orderValue - cost})
        page.WriteNextCell(FormatNumber(total, Money), "right", 0x202BC);
    EndRow(page, "</TR>\n");
    entry.Finish();
}
