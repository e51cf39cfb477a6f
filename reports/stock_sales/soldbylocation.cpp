// The sold by location report: the finished product allocated to customer orders, warehouse by
// warehouse, with a subtotal per product of a warehouse that sets what was sold against what was
// transferred into that warehouse.  A row names the product the customer ordered; its subtotal is the
// product of the run it was taken from (the RN_ columns), the one whose stock it lowered on every stock
// screen, so that a substitute is set against what the warehouse received of the substitute.
#include <memory>
#include <string>

#include "dates.h"
#include "heapstr.h"
#include "rptutil.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "stockrun.h"

namespace report {

namespace {

const TParamField Fields[] = {
    {FieldStatic, 10, 10, 150, 10, "Select a Location (or leave blank for all):", "", ""},
    {FieldCombo, 10, 20, 180, 80, "", "Location",
     "select distinct warehouse_name from Master_Order_Qty_Allocated order by warehouse_name"},
    {FieldGroup, 10, 40, 180, 90, "Date Range defaults to ALL", "", ""},
    {FieldStatic, 20, 60, 80, 10, "Date From (dd/mm/yyyy)", "", ""},
    {FieldDate, 25, 75, 40, 12, "", "DateFrom", ""},
    {FieldStatic, 20, 95, 80, 10, "Date To (dd/mm/yyyy)", "", ""},
    {FieldDate, 25, 110, 40, 12, "", "DateTo", ""},
    {FieldCheck, 10, 150, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 30, 170, 60, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 170, 60, 14, "&Cancel", "Cancel", ""},
};

const char* const Headings[] = {"Customer No", "Order No",    "Customer Name", "Date Allocated",
                                "Family Name", "Family Type", "Pellet",        "Package Size",
                                "Product Code", "Qty Sold ",  "Qty Remaining ", "Run No"};

// The product of a warehouse that a subtotal sums: the product of the runs the allocations were taken
// from.
struct TGroup {
    std::string Warehouse, FamilyName, FamilyType, ProductSize;
    double PackageSize = 0, RecipeNo = 0;
    bool SameAs(const TGroup& other) const {
        return SameText(Warehouse.c_str(), other.Warehouse.c_str()) &&
               SameText(FamilyName.c_str(), other.FamilyName.c_str()) &&
               SameText(FamilyType.c_str(), other.FamilyType.c_str()) &&
               SameText(ProductSize.c_str(), other.ProductSize.c_str()) && PackageSize == other.PackageSize &&
               RecipeNo == other.RecipeNo;
    }
};

class TSoldByLocation {
public:
    TSoldByLocation(TEntryRun& entry, TLookup& lookup) : entry_(entry), page_(entry.Page()), lookup_(lookup) {}
    void Rows(TSQLStatement& statement, bool oneWarehouse);
    void WriteSubtotal();

private:
    void End() {
        BufFPutS("</tr>\n", page_.HtmlFile);
        BufFPutS("\n", page_.CsvFile);
    }
    TEntryRun& entry_;
    TReportContext& page_;
    TLookup& lookup_;
    TGroup previous_;
    double sold_ = 0;
};

void TSoldByLocation::Rows(TSQLStatement& statement, bool oneWarehouse) {
    TReportRun& run = entry_.Run;
    bool first = true;
    while (statement.Succeeded() && IsFetchedRow(statement.Fetch())) {
        TGroup group;
        group.Warehouse = run.Column(statement, "Warehouse_Name");
        group.FamilyName = run.Column(statement, "RN_Family_Name");
        group.FamilyType = run.Column(statement, "RN_Family_Type");
        group.ProductSize = run.Column(statement, "RN_Product_Size");
        group.PackageSize = run.Number(statement, "RN_Package_Size");
        group.RecipeNo = run.Number(statement, "RN_Recipe_No");
        const bool warehouseChanged = !SameText(group.Warehouse.c_str(), previous_.Warehouse.c_str());
        // A row without a warehouse is a group of its own: only the first row has no group before it.
        if (!first) {
            if (!group.SameAs(previous_)) {
                WriteSubtotal();
                sold_ = 0;
            }
            if (warehouseChanged)
                BufFPutS("<tr bgcolor='#FFFFFF' class='blank'>\n<td class='blank' colspan=15>&nbsp;</td>\n</tr>\n",
                         page_.HtmlFile);
        }
        if (!oneWarehouse && (warehouseChanged || first)) {
            std::string line = "<tr bgcolor='#FFFFFF' class='blank'>\n<td colspan=14 bgcolor='#FFFFFF' "
                               "class='blank'><b><font size=2>Warehouse: " +
                               HtmlEscaped(group.Warehouse.c_str()) + "</font></b></td>\n</tr>\n";
            BufFPutS(line.c_str(), page_.HtmlFile);
        }
        first = false;
        double quantity = run.Number(statement, "Qty_to_Allocate");
        BufFPutS("<tr bgcolor='#EEEEEE'>\n", page_.HtmlFile);
        page_.WriteFirstCell(run.Column(statement, "Cust_no"), "center");
        page_.WriteNextCell(run.Column(statement, "Order_No"), "center");
        page_.WriteNextCell(run.Column(statement, "Name"), "center");
        page_.WriteNextCell(IsoToDisplayDate(run.Column(statement, "Date_Allocated")), "center");
        page_.WriteNextCell(run.Column(statement, "Family_Name"), "center");
        page_.WriteNextCell(run.Column(statement, "Family_Type"), "center");
        page_.WriteNextCell(run.Column(statement, "Product_Size"), "center");
        page_.WriteNextCell(FormatNumber(run.Number(statement, "Package_Size"), "2"), "center");
        page_.WriteNextCell(FormatNumber(run.Number(statement, "Recipe_No"), "0"), "center");
        page_.WriteNextCell(FormatNumber(quantity, "2"), "right");
        page_.WriteNextCell("", "center");
        page_.WriteNextCell(run.Column(statement, "Prod_Run_No"), "center");
        End();
        sold_ += quantity;
        previous_ = group;
    }
}

void TSoldByLocation::WriteSubtotal() {
    // What the warehouse received of the product; its numbers go into the statement as plain numbers,
    // never as the page shows them.  Only transfers of a run the stock screen lists count: one of no run
    // is stock on no screen, and would leave more remaining here than the warehouse shows.
    TTextBuffer sql("select COALESCE(sum(t.Qty_Transfered),0) from Master_Product_Transfer t where 1=1");
    AppendTextMatch(sql, "t.Warehouse_Name", previous_.Warehouse.c_str());
    AppendTextMatch(sql, "t.Family_Name", previous_.FamilyName.c_str());
    AppendTextMatch(sql, "t.Family_Type", previous_.FamilyType.c_str());
    AppendTextMatch(sql, "t.Product_Size", previous_.ProductSize.c_str());
    AppendNumberMatch(sql, "t.Package_Size", previous_.PackageSize);
    AppendNumberMatch(sql, "t.Recipe_No", previous_.RecipeNo);
    sql += OfListedRun("t").c_str();
    double remaining = lookup_.Number(sql.GetText()) - sold_;
    constexpr int flags = 0x22BC;
    BufFPutS("<tr>\n", page_.HtmlFile);
    page_.WriteFirstCell("Sub Total", "center", flags);
    for (int i = 0; i < 3; ++i)
        page_.WriteNextCell("", "center", flags);
    page_.WriteNextCell(previous_.FamilyName.c_str(), "center", flags);
    page_.WriteNextCell(previous_.FamilyType.c_str(), "center", flags);
    page_.WriteNextCell(previous_.ProductSize.c_str(), "center", flags);
    page_.WriteNextCell(FormatNumber(previous_.PackageSize, "2"), "center", flags);
    page_.WriteNextCell(FormatNumber(previous_.RecipeNo, "0"), "center", flags);
    page_.WriteNextCell(FormatNumber(sold_, "2"), "right", flags);
    page_.WriteNextCell(FormatNumber(remaining, "0"), "center", flags);
    page_.WriteNextCell("", "center", flags);
    End();
}

}  // namespace

extern const TReportDescription SoldByLocationReport = {
    "Master_Order_Qty_AllocatedReport", "finprods", "Finished Product Sold by Location Report", "3.03 20/12/2004",
    'A', RunDateRangeCheck | RunSampleOption | RunNoStatusLine, 200, 190, Fields, Headings, "Processing...",
    nullptr, nullptr, nullptr};

}  // namespace report

void Master_Order_Qty_AllocatedReport(HWND parent) {
    using namespace report;
    TEntryRun entry(SoldByLocationReport, parent);
    if (!entry.OpenFiles())
        return;
    entry.LoadCompany();
    if (!entry.Ask())
        return;
    std::string location = entry.Text("Location"), from = entry.Text("DateFrom"), to = entry.Text("DateTo");
    const bool dates = !from.empty() && !to.empty();
    TTextBuffer cells[3];
    if (location.empty())
        cells[0] = "<b> By Location : </b><br>All Locations ";
    else
        AppendSummary(cells[0], "<b> By Location : </b><br> ", location.c_str());
    if (dates)
        AppendDateRange(cells[1], from.c_str(), to.c_str());
    TReportContext& page = entry.Page();
    page.WriteHtmlHead(0, cells[0].GetText(), cells[1].GetText(), cells[2].GetText(), entry.VersionCell.c_str());
    BufFPutS("<TABLE WIDTH='100%'>\n<TR class='heading'>\n", page.HtmlFile);
    bool firstHeading = true;
    for (const char* heading : Headings) {
        std::string cell = std::string("<TD class='heading' align=center><b>") + heading + "</b></TD>\n";
        BufFPutS(cell.c_str(), page.HtmlFile);
        if (firstHeading)
            page.WriteCsvFirst(heading);
        else
            page.WriteCsvNext(heading);
        firstHeading = false;
    }
    BufFPutS("</TR>\n", page.HtmlFile);
    BufFPutS("\n", page.CsvFile);
    if (entry.Check("Sample")) {
        entry.WriteSampleLine();
        entry.Finish("</body>\n</html>\n");
        return;
    }

    TReportConnection connection(OpenReportConnection());
    TLookup lookup(parent);
    TSoldByLocation report(entry, lookup);
    {
        TSQLStatement statement(connection.get());
        // A default warehouse shows the allocations of every warehouse; any other narrows to its own.
        bool narrows = false;
        if (!location.empty()) {
            TTextBuffer sql("select is_default from Warehouse where Name=");
            AppendSqlLiteral(sql, location.c_str());
            std::string isDefault = lookup.Text(sql.GetText());
            narrows = isDefault.empty() || SameText(isDefault.c_str(), "No");
        }
        TTextBuffer sql(TEMP_STRING_SIZE);
        sql = "select Cust_no,Order_No,Name,Order_Date,Seq_Number,Inv_Seq,Family_Name,Family_Type,Product_Size,"
              "Package_Size,Recipe_No,Qty_to_Allocate,RN_Recipe_No,RN_Family_Name,RN_Family_Type,RN_Family_Size,"
              "RN_Additive_Name,RN_Product_Size,RN_Package_Size,Prod_Run_No,Date_Allocated,Time_Allocated,"
              "Warehouse_Name from Master_Order_Qty_Allocated where Cust_No is not null";
        if (narrows)
            AppendCondition(sql, "Warehouse_Name", "=", location.c_str());
        if (dates) {
            AppendCondition(sql, "Date_Allocated", ">=", from.c_str());
            AppendCondition(sql, "Date_Allocated", "<=", to.c_str());
        }
        // Rows of several warehouses come warehouse by warehouse, also for a default warehouse that lists
        // them all: a product's subtotal sets what one warehouse sold against what it received, so rows
        // of another warehouse between them would split it into parts that each count the whole receipt.
        sql += narrows
                   ? " order by RN_Family_Name,RN_Family_Type,RN_Product_Size,RN_Package_Size,RN_Recipe_No,"
                     "Prod_Run_No"
                   : " order by Warehouse_Name,RN_Family_Name,RN_Family_Type,RN_Product_Size,RN_Package_Size,"
                     "RN_Recipe_No,Prod_Run_No";
        // Allocations of one run follow their orders, so that every database gives one page.
        sql += ",Order_No,Seq_Number";
        int rc = statement.ExecDirect(sql.GetText());
        if (!statement.Succeeded() && rc != 100)
            LogSqlError(parent, &statement, sql.GetText());
        page.AppendLog(parent, "%s", sql.GetText());
        page.Output(parent, "%s", "Processing...");
        report.Rows(statement, narrows);
        statement.CloseCursor();
    }
    report.WriteSubtotal();
    entry.Finish();
}
