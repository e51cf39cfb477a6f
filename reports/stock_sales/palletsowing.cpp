// The pallets owing report: per customer the pallets taken less those returned, line by line or
// summarised, the total owing, and the balance per carrier.  A customer's figures are the balance its
// dockets print and its row keeps (AppendCustomersPallets), hand adjustments and lines keyed in other
// letters included.
#include <memory>
#include <string>

#include "dates.h"
#include "heapstr.h"
#include "palletbalance.h"
#include "rptutil.h"
#include "salesrun.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

namespace report {

namespace {

const TParamField Fields[] = {
    {FieldStatic, 20, 10, 150, 10, "Select a Customer (or leave blank for all):", "", ""},
    {FieldList, 20, 20, 240, 80, "", "Customer", "select cust_no, name from customer order by cust_no"},
    {FieldCheck, 20, 120, 100, 12, "Summarised", "Summarised", ""},
    {FieldGroup, 70, 140, 140, 90, "With Optional Date Range:", "", ""},
    {FieldStatic, 100, 150, 80, 10, "Date From (dd/mm/yyyy)", "", ""},
    {FieldDate, 105, 165, 40, 12, "", "DateFrom", ""},
    {FieldStatic, 100, 185, 80, 10, "Date To (dd/mm/yyyy)", "", ""},
    {FieldDate, 105, 200, 40, 12, "", "DateTo", ""},
    {FieldCheck, 20, 250, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 70, 270, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 150, 270, 60, 14, "&Cancel", "Cancel", ""},
};

const char* const LineHeadings[] = {"Customer No",      "Customer Name", "Delivered Date", "Carrier",
                                    "Pallets Returned", "Pallets Taken", "Balance"};
const char* const SummaryHeadings[] = {"Customer No", "Customer Name", "Pallets Returned", "Pallets Taken", "Balance"};

// The choices both tables are narrowed by.
struct TChoices {
    std::string Customer, From, To;
    bool Dates() const { return !From.empty() && !To.empty(); }
    void AppendDates(TTextBuffer& sql, const char* column) const {
        if (Dates()) {
            AppendCondition(sql, column, ">=", From.c_str());
            AppendCondition(sql, column, "<=", To.c_str());
        }
    }
    // The customers' pallets over the choices: the balance every docket prints and stores.
    void AppendCustomersPallets(TTextBuffer& sql) const {
        report::AppendCustomersPallets(sql, TPalletsCounted{Customer, From, To});
    }
};

// One customer row: line by line with its date and carrier cells.  A row where nothing moved is not
// written, and adds nothing.
void WritePalletsRow(TReportContext& page, const std::string& number, const std::string& name, bool lines,
                     const std::string& date, const std::string& carrier, int in, int out, int balance) {
    if (in == 0 && out == 0 && balance == 0)
        return;
    BufFPutS("<tr bgcolor='#EEEEEE'>\n", page.HtmlFile);
    page.WriteFirstCell(number.c_str(), "left");
    page.WriteNextCell(name.c_str(), "left");
    if (lines) {
        page.WriteNextCell(date.c_str(), "left");
        page.WriteNextCell(carrier.c_str(), "left");
    }
    page.WriteNextCell(FormatNumber(in, "0"), "right");
    page.WriteNextCell(FormatNumber(out, "0"), "right");
    page.WriteNextCell(FormatNumber(balance, "0"), "right");
    EndRow(page, "</TR>\n");
}

// Runs a query of the customer rows: true when it has rows to fetch; a failure is shown and logged.
bool RunRowsQuery(HWND parent, TSQLStatement& statement, const char* sql) {
    int rc = statement.ExecDirect(sql);
    if (!statement.Succeeded() && rc != 100)
        LogSqlError(parent, &statement, sql);
    return statement.Succeeded();
}

// The customer rows: adds every written row's balance to the total owing.  Each customer's rows add up to
// the balance its dockets print and its row keeps: summarised, that balance itself; line by line, its
// lines and then, apart, the pallets adjusted by hand, which carry no date or carrier.
void WriteCustomerRows(HWND parent, TReportContext& page, const TChoices& choices, const char* table, bool summarised,
                       int& totalOwing) {
    TTextBuffer sql(TEMP_STRING_SIZE);
    if (summarised) {
        sql = "select cust.cust_no,cust.Name,COALESCE(p.Pallets_In,0) as Pallets_In,"
              "COALESCE(p.Pallets_Out,0) as Pallets_Out,COALESCE(p.Balance,0) as Balance from customer cust "
              "left join ";
        choices.AppendCustomersPallets(sql);
        sql += " p on p.cust_key=UPPER(cust.cust_no) where cust.cust_no is not null";
        AppendCondition(sql, "cust.cust_no", "=", choices.Customer.c_str());
        sql += " order by cust.cust_no,cust.name";
    } else {
        // A line keyed with its customer's number in other letters is that customer's.
        sql = "select cust.cust_no,cust.Name,dd.Pallets_In,dd.Pallets_Out,dd.Delivered_Date,dd.Carrier_Name";
        sql += DocketsWithCustomers;
        sql += " where cust.cust_no is not null";
        choices.AppendDates(sql, "dd.delivered_date");
        AppendCondition(sql, "cust.cust_no", "=", choices.Customer.c_str());
        // Lines of one day follow their customers and dockets, so that every database gives one page.
        sql += " order by dd.delivered_date,cust.cust_no,dd.invoice_no,dd.inv_seq";
    }
    page.Output(parent, "Processing %s...", table);
    TReportConnection connection(OpenReportConnection());
    TSQLStatement statement(connection.get());
    int length = 0;
    if (RunRowsQuery(parent, statement, sql.GetText())) {
        while (IsFetchedRow(statement.Fetch())) {
            std::string number = statement.ColumnText(statement.ColumnIndex("cust_no"), &length);
            std::string name = statement.ColumnText(statement.ColumnIndex("Name"), &length);
            // A line's count fits 16 bits; the summarised form's sums of a customer's lines need not.
            int in =
                summarised ? statement.GetLongByName("Pallets_In") : statement.GetShortByName("Pallets_In");
            int out =
                summarised ? statement.GetLongByName("Pallets_Out") : statement.GetShortByName("Pallets_Out");
            int balance = summarised ? statement.GetLongByName("Balance") : out - in;
            totalOwing += balance;
            std::string date, carrier;
            if (!summarised) {
                const char* iso = statement.ColumnText(statement.ColumnIndex("Delivered_Date"), &length);
                date = IsoToDisplayDate(iso);
                carrier = statement.ColumnText(statement.ColumnIndex("Carrier_Name"), &length);
            }
            WritePalletsRow(page, number, name, !summarised, date, carrier, in, out, balance);
        }
    }
    statement.CloseCursor();
    if (summarised)
        return;
    sql = "select cust.cust_no,cust.Name,p.Adjusted from customer cust join ";
    choices.AppendCustomersPallets(sql);
    sql += " p on p.cust_key=UPPER(cust.cust_no) where p.Adjusted<>0";
    AppendCondition(sql, "cust.cust_no", "=", choices.Customer.c_str());
    sql += " order by cust.cust_no";
    if (RunRowsQuery(parent, statement, sql.GetText())) {
        while (IsFetchedRow(statement.Fetch())) {
            std::string number = statement.ColumnText(statement.ColumnIndex("cust_no"), &length);
            std::string name = statement.ColumnText(statement.ColumnIndex("Name"), &length);
            int adjusted = statement.GetLongByName("Adjusted");
            totalOwing += adjusted;
            WritePalletsRow(page, number, name, true, "", "Adjustment", 0, 0, adjusted);
        }
    }
    statement.CloseCursor();
}

void WriteCarrierRows(HWND parent, TReportContext& page, const TChoices& choices) {
    TTextBuffer sql(TEMP_STRING_SIZE);
    // A line keyed with its customer's number in other letters counts for its carrier as the customer's.
    sql = "select dd.Carrier_Name,COALESCE(sum(COALESCE(dd.Pallets_In,0)),0) as Pallets_In,"
          "COALESCE(sum(COALESCE(dd.Pallets_Out,0)),0) as Pallets_Out";
    sql += DocketsWithCustomers;
    sql += " where cust.cust_no is not null";
    AppendCondition(sql, "cust.cust_no", "=", choices.Customer.c_str());
    choices.AppendDates(sql, "dd.delivered_date");
    sql += " group by dd.carrier_name order by dd.carrier_name";
    TReportConnection connection(OpenReportConnection());
    TSQLStatement statement(connection.get());
    int rc = statement.ExecDirect(sql.GetText());
    // A carrier table the database could not give is told: left empty without a word, it would read as no
    // carrier holding pallets beside the customers' rows that show them.
    if (!statement.Succeeded() && rc != 100)
        LogSqlError(parent, &statement, sql.GetText());
    while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
        int length = 0;
        std::string carrier = statement.ColumnText(statement.ColumnIndex("Carrier_Name"), &length);
        // Sums of a carrier's lines: beyond what a 16-bit read holds on a busy plant.
        int balance = statement.GetLongByName("Pallets_Out") - statement.GetLongByName("Pallets_In");
        BufFPutS("<tr bgcolor='#EEEEEE'>\n", page.HtmlFile);
        page.WriteFirstCell(carrier.c_str(), "left");
        page.WriteNextCell(FormatNumber(balance, "0"), "right");
        EndRow(page, "</TR>\n");
    }
    statement.CloseCursor();
}

}  // namespace

extern const TReportDescription PalletsOwingReport = {
    "MasterPallets", "MPPALLETS", "Pallets Owing by Cutomer Report.", "3.08 203/12/2004", 'D',
    RunNoStatusLine | RunDateRangeCheck | RunSampleOption, 280, 300, Fields, LineHeadings, "", nullptr, nullptr,
    nullptr};

}  // namespace report

void MasterPallets(HWND parent) {
    using namespace report;
    const char* table = "delivery_docket";
    TEntryRun entry(PalletsOwingReport, parent);
    entry.VersionCell = "<b> Version No :</b><br>3.08 203/12/2004";
    if (!entry.OpenFiles())
        return;
    entry.LoadCompany();
    if (!entry.Ask())
        return;
    TChoices choices{ChosenCustomerNumber(entry), entry.Text("DateFrom"), entry.Text("DateTo")};
    const bool summarised = entry.Check("Summarised") != 0;
    TTextBuffer cells[3];
    AppendCustomerCell(entry, cells[0], "<b>Customer:</b><br>All");
    if (choices.Dates()) {
        cells[1] = "<b> Date Range From : </b><br/> ";
        cells[1] += IsoToDisplayDate(choices.From.c_str());
        cells[1] += "<b> To : </b>";
        cells[1] += IsoToDisplayDate(choices.To.c_str());
    }
    AppendReportTime(cells[2]);
    TReportContext& page = entry.Page();
    page.WriteHtmlHead(0, cells[0].GetText(), cells[1].GetText(), cells[2].GetText(), entry.VersionCell.c_str());
    BufFPutS("<TABLE WIDTH='100%'>\n<TR class='heading'>\n", page.HtmlFile);
    if (summarised)
        WriteHeadingCells(page, SummaryHeadings);
    else
        WriteHeadingCells(page, LineHeadings);
    EndRow(page, "</TR>\n");
    if (entry.Check("Sample")) {
        FinishShortSample(entry);
        return;
    }
    int totalOwing = 0;
    WriteCustomerRows(parent, page, choices, table, summarised, totalOwing);
    std::string total = FormatNumber(totalOwing, "0");
    std::string line = std::string("<tr><td colspan='") + (summarised ? "4" : "6") +
                       "' align='right'><b>Total Owing</b></td>\n<td align='right'><b>" +
                       HtmlEscaped(total.c_str()) + "</b></td></tr>";
    BufFPutS(line.c_str(), page.HtmlFile);
    page.WriteCsvFirst("Total Owing");
    for (int i = 0; i < (summarised ? 3 : 5); ++i)
        page.WriteCsvNext("");
    page.WriteCsvNext(total.c_str());
    BufFPutS("\n", page.CsvFile);
    BufFPutS("</table>\n", page.HtmlFile);
    BufFPutS("\n", page.CsvFile);

    const char* caption = choices.Dates() ? "Pallet Summary for Selected Period" : "Pallet Summary for All Dates";
    BufFPutS((std::string("<br><br>\n<table>\n<tr class='heading'><td class='heading' align=center colspan='2'><b>") +
              caption + "</b></td></tr>\n")
                 .c_str(),
             page.HtmlFile);
    page.WriteCsvFirst(caption);
    BufFPutS("\n", page.CsvFile);
    BufFPutS("<tr class='heading'><td class='heading' align=center><b>Carrier</b></td><td class='heading' "
             "align=center><b>Balance</b></td></tr>\n",
             page.HtmlFile);
    page.WriteCsvFirst("Carrier");
    page.WriteCsvNext("Balance");
    BufFPutS("\n", page.CsvFile);
    WriteCarrierRows(parent, page, choices);
    BufFPutS("<tr><td colspan='2'>&nbsp</td></tr>\n", page.HtmlFile);
    BufFPutS("\n", page.CsvFile);
    entry.Finish("</table>\n</body>\n</html>\n");
}
