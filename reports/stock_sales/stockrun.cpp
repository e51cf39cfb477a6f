/*
 * Supplies the stock reports with the steps around their row loops, the lookups made inside them
 * and the SQL fragments that tie rows to a run, product or warehouse. TEntryRun keeps the files
 * and dialog in its Run member, so OpenFiles must succeed before the head, sample line or page end
 * is written, and Finish comes last. TLookup reuses one statement, so its lookups close the cursor
 * before the next query. Fragments that start with " and " must follow an existing where
 * condition, even if that is only 1=1.
 */
#include "stockrun.h"

#include <cstdlib>
#include <string>

#include "asciitext.h"
#include "heapstr.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

namespace report {

TEntryRun::TEntryRun(const TReportDescription& report, HWND parent)
    : Run(report, parent), VersionCell(std::string("<b> Version No :</b><br> ") + report.Version) {
    ForgetReportOptions();
    // OpenFiles writes the page to this path and Finish opens it, so it is held until the
    // destructor.
    TakeTempString(&pagePath_);
}

TEntryRun::~TEntryRun() {
    // Run.Dialog only borrows the dialog that dialog_ owns, so it is cleared before the dialog is
    // destroyed.
    Run.Dialog = nullptr;
    dialog_.reset();
    // Covers a run that ends before Finish, such as one cancelled in the dialog.
    CloseReportFiles(Run.Context);
    ReleaseTempString(&pagePath_);
}

bool TEntryRun::OpenFiles() {
    return OpenReportFiles(Run, pagePath_);
}

void TEntryRun::LoadCompany() {
    LoadReportingCompany(Run.Context, Run.Parent);
}

bool TEntryRun::Ask(const char* caption) {
    const TReportDescription& report = Run.Report;
    // A report that asks again (after a one-sided date range it checks itself) runs the same dialog.
    if (!dialog_) {
        std::string status = std::string("Version No : ") + report.Version;
        dialog_.reset(MakeParamDialog(caption ? caption : report.Title,
                                      report.Variants & RunNoStatusLine ? nullptr : status.c_str()));
        // Set before the null test, so Run.Dialog is null too when no dialog could be made.
        Run.Dialog = dialog_.get();
        if (!dialog_)
            return false;
        dialog_->SetSize(report.DialogWidth, report.DialogHeight);
        // Fields are added only when the dialog is created; a second Ask would otherwise add them
        // twice.
        for (const TParamField& field : report.Fields)
            dialog_->AddField(field);
    }
    for (;;) {
        int result = dialog_->Run(Run.Parent);
        if (result == dialog_->GetId("Cancel") || result == 0)
            return false;
        if (report.Variants & RunDateRangeCheck) {
            bool from = *dialog_->GetText("DateFrom") != '\0';
            bool to = *dialog_->GetText("DateTo") != '\0';
            // Differs only when one date is filled. Two empty dates pass, so the report must cope
            // with having no range.
            if (from != to) {
                AppMessageBox(Run.Parent, "Only 1 field in the Date Range is selected. Please select both fields",
                              "Warning Message", AppBoxIconError);
                continue;
            }
        }
        return true;
    }
}

void TEntryRun::WriteHeadAndHeadings(const TTextBuffer (&cells)[3], const char* tableOpen) {
    TReportContext& page = Run.Context;
    page.WriteHtmlHead(0, cells[0].GetText(), cells[1].GetText(), cells[2].GetText(), VersionCell.c_str());
    BufFPutS(tableOpen, page.HtmlFile);
    BufFPutS("<TR class='heading'>\n", page.HtmlFile);
    WriteHeadingCells(Run);
    BufFPutS("</TR>\n", page.HtmlFile);
    // Ends the heading line of the CSV file, which has no row tags to do it.
    BufFPutS("\n", page.CsvFile);
}

void TEntryRun::WriteSampleLine() {
    BufFPutS("<p align=center><font size=4 color=red><b>SAMPLE REPORT COLUMNS</b></font></p>\n", Run.Context.HtmlFile);
}

void TEntryRun::Finish(const char* pageEnd) {
    if (pageEnd)
        BufFPutS(pageEnd, Run.Context.HtmlFile);
    // Closed before the page is opened, so that the viewer finds all of it on disk.
    CloseReportFiles(Run.Context);
    ShellOpenOrTell(Run.Parent, pagePath_);
}

TLookup::TLookup(HWND parent)
    : parent_(parent), connection_(OpenReportConnection()),
      statement_(std::make_unique<TSQLStatement>(connection_.get())) {}

TLookup::~TLookup() {
    // The statement was made on the connection, so it goes first.
    statement_.reset();
    connection_.reset();
}

// True only when a row was fetched. The cursor stays open in either case: the caller reads column
// 0 and then closes it.
bool TLookup::Run(const char* sql, bool quiet) {
    int rc = statement_->ExecDirect(sql);
    if (!statement_->Succeeded()) {
        if (rc != 100 && !quiet)
            LogSqlError(parent_, statement_.get(), sql);
        else if (rc != 100 && !quietFailureLogged_) {
            // A broken table fails every row's look-up alike: one entry tells it.
            LogSqlErrorQuietly(statement_.get(), sql);
            // Set once per TLookup and not cleared, so 500 failing quiet lookups leave one entry.
            // Failures of Number and Text neither set it nor heed it.
            quietFailureLogged_ = true;
        }
        return false;
    }
    return IsFetchedRow(statement_->Fetch());
}

double TLookup::Number(const char* sql) {
    double value = Run(sql) ? statement_->GetDouble(0) : 0;
    statement_->CloseCursor();
    return value;
}

std::string TLookup::Text(const char* sql) {
    std::string value;
    if (Run(sql)) {
        int length = 0;
        // Copied into value before the cursor is closed.
        value = statement_->ColumnText(0, &length);
    }
    statement_->CloseCursor();
    return value;
}

double TLookup::QuietNumber(const char* sql) {
    double value = Run(sql, true) ? statement_->GetDouble(0) : 0;
    statement_->CloseCursor();
    return value;
}

std::string TLookup::QuietText(const char* sql) {
    std::string value;
    if (Run(sql, true)) {
        int length = 0;
        value = statement_->ColumnText(0, &length);
    }
    statement_->CloseCursor();
    return value;
}

// A null value is compared as '', which in standard SQL does not match a NULL column.
void AppendTextMatch(TTextBuffer& sql, const char* column, const char* value) {
    sql += " and ";
    sql += column;
    sql += "=";
    AppendSqlLiteral(sql, value ? value : "");
}

void AppendNumberMatch(TTextBuffer& sql, const char* column, double value) {
    sql += " and ";
    sql += column;
    sql += "=";
    sql += SqlNumber(value);
}

// The case gives dated rows 0 and undated rows 1, so the result does not hang on how the database
// sorts NULL. Two transfers of one day numbered 7 and 9 and an undated 12 come out as 9, 7, 12.
const char* const LatestTransferFirst =
    "case when Transfer_Date is null then 1 else 0 end,Transfer_Date desc,Next_Seq_Num desc";

// Plain equality: a NULL in one of the six columns on either side makes the rows not match.
std::string SameRun(const char* a, const char* b) {
    std::string sql;
    for (const char* column :
         {"Prod_Run_No", "Recipe_No", "Family_Name", "Family_Type", "Product_Size", "Package_Size"})
        sql += std::string(" and ") + a + "." + column + "=" + b + "." + column;
    return sql;
}

// The subquery takes the alias lr for itself, so the outer row must go by another one.
std::string OfListedRun(const char* alias) {
    return " and exists (select 1 from Master_Product_Runs lr where lr.Prod_Date is not null" +
           SameRun("lr", alias) + ")";
}

// The row gets 1 when no listed row of its run has an earlier date. For days 3, 4 and 5 that gives
// 1, 0, 0; with a condition on o that starts at day 4, day 4 finds nothing earlier and gets 1.
std::string FirstOfRunColumn(const std::string& listed) {
    return "case when exists (select 1 from master_product_runs o where o.prod_date<m.prod_date" +
           SameRun("o", "m") + listed + ") then 0 else 1 end as first_of_run";
}

// Must agree with LatestTransferFirst. Of two transfers with the same date, or both undated, the
// higher number is later; with equal numbers neither is, so a "not exists a later one" test keeps
// both.
void AppendLaterTransfer(TTextBuffer& sql, const char* later, const char* earlier) {
    std::string l = later, e = earlier;
    std::string text = " and ((" + e + ".Transfer_Date is null and " + l + ".Transfer_Date is not null) or " +
                       l + ".Transfer_Date>" + e + ".Transfer_Date or ((" + l + ".Transfer_Date=" + e +
                       ".Transfer_Date or (" + l + ".Transfer_Date is null and " + e +
                       ".Transfer_Date is null)) and " + l + ".Next_Seq_Num>" + e + ".Next_Seq_Num))";
    sql += text.c_str();
}

// The five values are pasted in as SQL expressions, so text must arrive already quoted.
std::string AllocatedFromProduct(const char* alias, const char* recipe, const char* family, const char* type,
                                 const char* productSize, const char* packageSize) {
    const std::string prefix = *alias ? std::string(alias) + "." : std::string();
    std::string sql;
    const struct {
        const char* column;
        const char* value;
    } matches[] = {{"RN_Recipe_No", recipe},
                   {"RN_Family_Name", family},
                   {"RN_Family_Type", type},
                   {"RN_Product_Size", productSize},
                   {"RN_Package_Size", packageSize}};
    for (const auto& match : matches)
        sql += " and " + prefix + match.column + "=" + match.value;
    return sql;
}

std::string AllocatedFromProduct(double recipe, const std::string& family, const std::string& type,
                                 const std::string& productSize, double packageSize) {
    const std::string recipeText = SqlNumber(recipe);
    const std::string packageText = SqlNumber(packageSize);
    // The SqlLiteral temporaries live until this call returns, which keeps their c_str() pointers
    // valid.
    return AllocatedFromProduct("", recipeText.c_str(), SqlLiteral(family).c_str(), SqlLiteral(type).c_str(),
                                SqlLiteral(productSize).c_str(), packageText.c_str());
}

void AppendReuseOfProduct(TTextBuffer& sql, const std::string& family, const std::string& type,
                          const std::string& productSize, double packageSize) {
    AppendTextMatch(sql, "Family_Name", family.c_str());
    AppendTextMatch(sql, "Family_Type", type.c_str());
    AppendTextMatch(sql, "Product_Size", productSize.c_str());
    AppendNumberMatch(sql, "Package_Size", packageSize);
}

std::string InWarehouse(const char* column, const std::string& warehouse, bool isDefault) {
    // The bracket keeps the "or" parts together; without it they would override the caller's other
    // conditions.
    std::string sql = std::string(" and (") + column + "=" + SqlLiteral(warehouse);
    if (isDefault)
        sql += std::string(" or ") + column + " is null or " + column + "=''";
    return sql + ")";
}

std::string ReadWarehouseDefault(TSQLStatement& statement, const std::string& warehouse) {
    TTextBuffer sql("select is_default from Warehouse where Name=");
    AppendSqlLiteral(sql, warehouse.c_str());
    statement.ExecDirect(sql.GetText());
    std::string value;
    int length = 0;
    // A failed query is not logged here and reads like a missing row: "", which IsDefaultWarehouse
    // takes as not the default.
    if (statement.Succeeded() && IsFetchedRow(statement.Fetch()))
        value = statement.ColumnText(0, &length);
    statement.CloseCursor();
    return value;
}

bool IsDefaultWarehouse(const std::string& isDefault) {
    return SameText(isDefault.c_str(), "Yes");
}

double LeadingNumber(const char* text) {
    // Stops at the first character that is not a digit: "25.5" gives 25 and "kg" gives 0.
    return text ? std::strtol(text, nullptr, 10) : 0;
}

bool SameText(const char* a, const char* b) {
    // Null counts as empty text, so null and "" are equal.
    return SameNoCase(a ? a : "", b ? b : "");
}

}  // namespace report
