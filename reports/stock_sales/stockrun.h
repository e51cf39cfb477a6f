// What the stock reports with an entry function of their own share: the opening and closing steps of
// the standard run around their own row loops, and the one-value lookups they make per row.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "paramdialog.h"
#include "rptutil.h"
#include "standardrun.h"
#include "textbuffer.h"

class TSQLConnection;
class TSQLStatement;

namespace report {

// One run of a report with an entry function: its description gives key, output code, title, version,
// message set, variants (RunDateRangeCheck, RunNoStatusLine, RunFilesAfterDialog), dialog size, fields
// and headings; the entry function writes the rest.  Files still open when it ends are closed once.
class TEntryRun {
public:
    TEntryRun(const TReportDescription& report, HWND parent);
    ~TEntryRun();
    TEntryRun(const TEntryRun&) = delete;
    TEntryRun& operator=(const TEntryRun&) = delete;

    // The page and CSV files (false after the message of the report's set); the reporting company.
    bool OpenFiles();
    void LoadCompany();
    // The dialog, asked again after a one-sided date range when the report checks it;
    // false when it was cancelled.  The caption is the title unless one is given.  A second call runs
    // the same dialog again.
    bool Ask(const char* caption = nullptr);
    // The page's head with the three summary cells and the version cell, then the table's opening and the
    // heading row of the report's headings.
    void WriteHeadAndHeadings(const TTextBuffer (&cells)[3], const char* tableOpen = "<TABLE WIDTH='100%'>\n");
    // The red sample line.
    void WriteSampleLine();
    // The page's end (unless already written), both files closed, the page opened.
    void Finish(const char* pageEnd = "</table>\n</body>\n</html>\n");
    // One cell per text of the report's headings after a break, as WritePageBreak.
    void PageBreak() { WritePageBreak(Run); }

    const char* Text(const char* field) { return Run.Text(field); }
    int Check(const char* field) { return Run.Check(field); }
    TReportContext& Page() { return Run.Context; }

    TReportRun Run;
    std::string VersionCell;

private:
    char* pagePath_ = nullptr;
    std::unique_ptr<TParamDialog> dialog_;
};

// A connection and a statement on it, for the lookups a report makes inside its row loop.
class TLookup {
public:
    explicit TLookup(HWND parent);
    ~TLookup();
    // The first column of the first row as a number, 0 when there is no row or the query failed (a
    // failure is logged unless it is "no data").
    double Number(const char* sql);
    // The same as text, "" when there is none.
    std::string Text(const char* sql);
    // Look-ups whose failure the run rides out (a missing warehouse, a cost of 0): no box, only the
    // first failure of the run goes to the error log.
    double QuietNumber(const char* sql);
    std::string QuietText(const char* sql);
    TSQLStatement& Statement() { return *statement_; }
    HWND Parent() const { return parent_; }

private:
    bool Run(const char* sql, bool quiet = false);
    HWND parent_;
    bool quietFailureLogged_ = false;
    TReportConnection connection_;
    std::unique_ptr<TSQLStatement> statement_;
};

// " and <column>=<literal>" (text, quotes doubled) and " and <column>=<number>".
void AppendTextMatch(TTextBuffer& sql, const char* column, const char* value);
void AppendNumberMatch(TTextBuffer& sql, const char* column, double value);
// Which warehouse holds a run: the one its latest transfer went to.  Latest is by transfer date, then
// by transfer number for transfers of one day, an undated transfer last (PostgreSQL sorts NULL first
// when descending, SQLite last).  The stock screen and the stock take both charge what of a run carries
// no warehouse (returns, adjustments, re-use, allocations entered without one) to the warehouse that
// holds it, so that a run put into two warehouses has them counted once, and in the same place.
//   LatestTransferFirst: the ORDER BY list that puts a run's latest transfer first (no table alias).
//   AppendLaterTransfer: " and (...)" true when transfer `later` comes after transfer `earlier` by that
//   order (two aliases of Master_Product_Transfer).
extern const char* const LatestTransferFirst;
void AppendLaterTransfer(TTextBuffer& sql, const char* later, const char* earlier);
// Stock is counted by run: the stock screen lists the dated rows of Master_Product_Runs, and a transfer,
// return, adjustment or allocation is stock only through the run it names.  A row of no run (a transfer
// whose run row was never written, or was removed) then counts nowhere, rather than in the stock take
// alone, where a count would write off what the screen never showed.
//   SameRun: " and <a>.Prod_Run_No=<b>.Prod_Run_No and <a>.Recipe_No=<b>.Recipe_No ... and
//   <a>.Package_Size=<b>.Package_Size", the six values that name a run, for two aliases.
//   OfListedRun: " and exists (...)", true when the row under the alias names a run the stock screen
//   lists (one with a production date).
std::string SameRun(const char* a, const char* b);
std::string OfListedRun(const char* alias);
// A run made on several days has a Master_Product_Runs row per production date, and its transfers,
// allocations, returns, adjustments and re-use are the run's, not a day's: the reports count them on the
// first of its rows they list.  FirstOfRunColumn gives the select-list item "first_of_run", 1 on that row
// and 0 on the run's other rows, for a query over master_product_runs with the alias m.  `listed` is the
// query's own condition on the rows it lists, written for the alias o (" and o.prod_date>=..."; empty
// when it lists every day of a run): a filter that hides a run's first day then moves the run's figures
// onto its first day shown, instead of hiding them with that day.
std::string FirstOfRunColumn(const std::string& listed = "");
// An allocation lowers the stock of the run it was taken from, and that run's product is the one its RN_
// columns name; its own Recipe_No .. Package_Size are the product the customer ordered, which need not
// be the run's.  Every screen that counts a run's allocations matches them through the RN_ columns, so
// that one allocation counts on all of them or on none.  AllocatedFromProduct gives
// " and <alias>.RN_Recipe_No=<recipe> and <alias>.RN_Family_Name=<family> ... RN_Package_Size=<package>"
// for five SQL expressions (a run row's columns, or literals); an empty alias leaves the columns bare.
std::string AllocatedFromProduct(const char* alias, const char* recipe, const char* family, const char* type,
                                 const char* productSize, const char* packageSize);
// The same for one product's values, written as literals (bare columns).
std::string AllocatedFromProduct(double recipe, const std::string& family, const std::string& type,
                                 const std::string& productSize, double packageSize);
// Re-use lowers the stock of the run its own columns name, matched on the run number, family name and
// type, product size and package size, and not on its recipe number: a re-use row whose recipe number
// is not its run's still counts on that run.  Every screen that counts a run's re-use matches it so,
// that one re-use row counts on all of them or on none.  AppendReuseOfProduct gives " and
// Family_Name=<family> and Family_Type=<type> and Product_Size=<size> and Package_Size=<package>" (bare
// columns, literals); the caller adds the run number.
void AppendReuseOfProduct(TTextBuffer& sql, const std::string& family, const std::string& type,
                          const std::string& productSize, double packageSize);
// Stock that was put into no warehouse (a run that has no transfer yet, a transfer whose warehouse prompt
// was cancelled) lies in the default warehouse, where posting puts production: the stock screen shows
// it there and the stock take counts it there.  InWarehouse gives " and (<column>=<warehouse>)", with
// " or <column> is null or <column>=''" inside when the warehouse is the default one.
std::string InWarehouse(const char* column, const std::string& warehouse, bool isDefault);
// The is_default value of the Warehouse row of that name ("" when there is none or the query failed);
// IsDefaultWarehouse tells whether such a value marks the default (Yes, in any letter case).
std::string ReadWarehouseDefault(TSQLStatement& statement, const std::string& warehouse);
bool IsDefaultWarehouse(const std::string& isDefault);
// A whole number read as text (package sizes): its leading number, 0 when there is none.
double LeadingNumber(const char* text);
// True when the texts are equal in any letter case.
bool SameText(const char* a, const char* b);

}  // namespace report
