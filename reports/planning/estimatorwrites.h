// What the master product estimator writes once the user has decided: the run recorded as an estimate
// (a production item with the stock status 'Estimate', the raw materials and expenses it should take), or
// the product made (a production item 'Not Transferred', the raw materials and expenses it took, the
// remill it reuses, and the stock movements of every raw material).
//
// Each is one unit of work, the run number it draws included: a statement that fails is shown and logged,
// nothing of the run is written (no row, no stock moved, the number given back), and the user is told.
#pragma once

#include <string>
#include <vector>

#include "planning/estimatorstate.h"

namespace report {

class TReportContext;

// The sequence row of the production run numbers: it holds the last number handed out.
extern const char* const RunNumberSequence;
// The statement that moves that sequence up to a run number given by hand (typed, or a run renamed to
// it), so that the number is not handed out again; a sequence past it stays.
std::string RaiseRunNumberSequence(long runNo);
// The query whose one column Week_No is the week number of an ISO date ("yyyy-mm-dd"), as the
// production report selects runs by: weeks begin on Sunday and the week holding 1 January is week 1.
std::string WeekOfDateQuery(const std::string& isoDate);
// The largest run number a user may type.  The sequence's integer column goes on from a typed number,
// so the bound leaves it room for over a billion automatic numbers after it.
constexpr long MaxTypedRunNo = 999999999;

// Dialog values the writes take beyond the working state, and the moment the page was finished.
struct TEstimatorChoices {
    bool RunNoTyped = false; // the user typed the run number (else it is drawn from the sequence)
    std::string Person;      // Person responsible
    std::string Ticket;      // ticket colour chosen in the dialog
    std::string Instructions;
    std::string DespatchDate; // "yyyy-mm-dd" or empty
    std::string WeekNo;       // as typed (empty: worked out from the production date)
    long RunSeqNo = 0;
    std::string Today; // "yyyy-mm-dd"
    std::string Now;   // "hh:mm:ss"
};

// Quantity of a stock item that a run takes (its Qty_Used): the units quantity for an ingredient counted
// in "units", otherwise its quantity, in the ingredient's unit.
double QuantityTaken(const StockItem& item);
// Quantity making moves out of stock, in the raw material's stock unit: grams of a raw material kept in
// kilograms become kilograms; "units" ingredients move their units quantity.
double QuantityMovedOut(const StockItem& item);

// One negative receipt that making writes: the quantity drawn out of one container, in the stock unit.
struct TContainerDraw {
    std::string InternalBatchCode;
    std::string SupplierBatchCode;
    std::string ContainerNo;
    double Quantity = 0;
};
// Where making draws a stock item's quantity moved out from, so that each container's stock can be read
// back as its count less what was drawn from it.  An item whose batch code was settled draws all from it.
// An item left to choose among listed stock-take containers (its own code empty) draws from them, oldest
// count first, each up to what it holds; what is left beyond them all is one draw under no container and
// no batch code.  Without listed containers the whole quantity is one draw under the item's own codes.
std::vector<TContainerDraw> StockDraws(const StockItem& item, const std::vector<TRawListRow>& rawList);

// Records the run as an estimate.  A run number that was not typed is drawn from the sequence here and
// stored in state.RunNo.  False when it was not recorded (nothing of it was written).
bool RecordEstimate(void* owner, TEstimatorState& state, const TEstimatorChoices& choices);

// Makes the product: the run, its raw materials and expenses, and its draw on stock (the negative
// receipts, and each raw material's quantity at the default location and total as they follow from the
// ledger).  When the costing listed stock-take containers no raw material expense rows are written, and
// once the run stands the raw material list (already written into `list`, whose page is `listPagePath`)
// is closed and opened for the user to choose from.  Ends with one box naming the raw materials now below
// their reorder level, if any.  False when it was not made (nothing of it was written).
bool MakeProduct(void* owner, TEstimatorState& state, const TEstimatorChoices& choices, TReportContext& list,
                 const char* listPagePath);

} // namespace report
