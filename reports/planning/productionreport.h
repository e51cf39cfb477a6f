// The production report's shared state: the run sheet (one table of runs in the FEED layout, a table per
// run in the product layout) and the sections written after a run or after the run table.  The report's
// own entry (productionreport.cpp) reads the runs; the sections (productionsections.cpp) read what hangs
// off them.
#pragma once

#include <windows.h>

#include <string>

#include "rawmat_maint/rawpage.h"
#include "textbuffer.h"

class TSQLStatement;

namespace report {

class TReportContext;
class TParamDialog;

// Cell flags of the run sheet and its sections.
constexpr int CellBold = 0x2BC;
constexpr int CellBalance = 0x22BC;
constexpr int CellBalanceLarge = 0x202BC;
constexpr int CellBlueRow = 0x4002BC;
constexpr int CellYellowRow = 0x802BC;
constexpr int CellRed = 0x402BC;
constexpr int CellOrange = 0x8002BC;
constexpr int CellGreen = 0x2002BC;
constexpr int CellWhite = 0x10002BC;
constexpr int CellPink = 0x20002BC;

// The fields of one run of Master_Product_Production that the sheet and its sections use.
struct TProductionRun {
    std::string ProdRunNo, ProdDate, DespatchDate, ProductBatchCode, FamilyName, FamilyType, ProductSize,
        CreatedDate, CreatedTime, LabelColour, Comment, Comments, PossibleConEvents, QtyUnits, StartTime,
        CustNo, Name, OrderNo, OrderDate, BlendStartTime, BlendEndTime, PackStartTime, PackEndTime,
        EmulsStartTime, EmulsEndTime;
    double VersionNo = 0, RecipeNo = 0, PackageSize = 0, BatchesReq = 0, QtyBatched = 0, QtyToProduced = 0,
           ActualProduced = 0, ActualWaste = 0, RejectActual = 0, RunHoursPlanned = 0, BlendTemp = 0,
           VolatileAddTemp = 0;
    double RunSeqNo = 0;
};

// What the sections work with: the page, the dialog's choices, the second statement (the run table's
// cursor stays open on the first), and the heading row the run table repeats after a section.
struct TProductionSheet {
    HWND Parent = nullptr;
    TReportContext* Page = nullptr;
    TSQLStatement* Outer = nullptr; // statement A: the run table's cursor, the closing lists' outer queries
    TSQLStatement* Inner = nullptr; // statement B: every query of one run, the closing lists' sums
    bool Costs = false, QualityControl = false;
    bool QualityAnswer = false; // the user's Yes to a run's quality control records, kept for later runs
    void (*RunHeadingRow)(TProductionSheet& sheet) = nullptr;
    bool FeedLayout = false;
};

// " where Family_Name='..' and ... and Prod_Date='..' ": one run's rows of a table keyed like a run.
std::string RunFilter(const TProductionRun& run);
// One run's part of the printed runs' filter: "'<run>' and Prod_Date=... and Product_Size='..'".
std::string RunListPart(const TProductionRun& run);

// The product layout's raw materials and production expenses of a run, ending "</table><br>".
void WriteRunRawMaterials(TProductionSheet& sheet, const TProductionRun& run);
void WriteRunExpenses(TProductionSheet& sheet, const TProductionRun& run);
// The run's quality control records and packed pallets, asked for when "QC" is not ticked.
void WriteRunQualityControl(TProductionSheet& sheet, const TProductionRun& run);
// After the run table: the actual raw material totals (FEED), the estimated raw materials and expenses.
// `runList` is the printed runs' filter, " where (...)"; empty when no run was printed (the lists then
// show their headings and zero totals only).
void WriteActualRawTotals(TProductionSheet& sheet, const std::string& runList);
void WriteEstimatedRawMaterials(TProductionSheet& sheet, const std::string& runList);
void WriteEstimatedExpenses(TProductionSheet& sheet, const std::string& runList);

} // namespace report
