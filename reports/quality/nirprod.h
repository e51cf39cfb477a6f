// The production run report (NIR and lab QC): one production run's header, specification, pallet
// results, notes, QC summary, comments and packing list on one page.  The entry writes the header,
// specification and notes; each later section is a function of its own over the run values that the
// first two sections read.
#pragma once

#include <windows.h>

#include <string>

#include "textbuffer.h"

class TSQLStatement;

namespace report {

class TReportContext;

// Minimum, target and maximum of one constituent's specification; all 0 when none was found.
struct TSpecBounds {
    double Minimum = 0, Target = 0, Maximum = 0;
};

struct TNirProdRun {
    TNirProdRun(TReportContext& context, HWND parent) : Context(context), Parent(parent) {}
    TReportContext& Context;
    HWND Parent;
    // The chosen row of the dialog's list.
    std::string RunNo, ListRecipe, ListProdDate;
    // The run values, complete after the header and specification sections.
    std::string ProdDate, FamilyName, ProductSize, VersionNo;
    double Recipe = 0, QtyProduced = 0, TotalPallets = 0;
    std::string SpecDate, SampleDate, Person;
    long SpecCount = 0;
    TSpecBounds Protein, Fat, Moisture;
    bool SpecFound = false;
    // The main queries; the queries made for each of their rows; those made for each QC item of a row.
    TSQLStatement* Main = nullptr;
    TSQLStatement* PerRow = nullptr;
    TSQLStatement* PerItem = nullptr;

    void Html(const char* markup);
    void CsvLineEnd();
    // Runs a statement; a failure other than no data is logged.  True when there is a result to fetch.
    bool Run(TSQLStatement& statement, const TTextBuffer& sql);
    // The next row of a section's loop: waiting messages are handled first, and closing the progress
    // window ends every such loop.
    bool NextRow(TSQLStatement& statement);
    // The first column of the first row as a number (no window test); 0 without a row.
    double Figure(TSQLStatement& statement, const TTextBuffer& sql);
    // " where <prefix>Prod_Run_No='..' and <prefix>Recipe_No=<n> and <prefix>Prod_Date='..'": the run number
    // as text, and the recipe number and production date of the chosen list row.
    void AppendRunKey(TTextBuffer& sql, const char* prefix) const;
    // " where <prefix>Recipe_No=<n> and <prefix>Family_Name='..' and <prefix>Product_Size='..'" of the run
    // values.
    void AppendProduct(TTextBuffer& sql, const char* prefix) const;
    // The product's QC items in the wizard's order: Item_Name (trimmed when asked), Min_Value, Max_Value,
    // Target_Value and, when asked, Report_Decimal_Places.
    void QcItemQuery(TTextBuffer& sql, bool trimmedName, bool decimals) const;
};

// Section 3: one row per tested pallet; returns the number of pallets tested.
double WriteRunPalletResults(TNirProdRun& run);
// Sections 5, 6 and 7.
void WriteRunQcSummary(TNirProdRun& run, double palletsTested);
void WriteRunComments(TNirProdRun& run);
void WriteRunPackingList(TNirProdRun& run);

} // namespace report
