// How a delivery docket line is set against its order item's allocations: the delivery docket wizard
// prints a line run by run from these steps, and the stock allocated report shows each delivery under the
// allocation where they begin, so that the two agree on which run a delivery came from and on what is
// still to deliver.
#pragma once

#include <vector>

namespace report {

// What a docket line does at one allocation.
struct TAllocationStep {
    // Taken whole by what the item's other lines already cover: nothing of this line is printed here.
    bool Covered = false;
    // Printed: the allocation's quantity, cut to the line's delivered quantity.
    double Quantity = 0;
    // The allocations printed so far pass the line's delivered quantity: no allocation after this one.
    bool Ends = false;
};

// The steps of a docket line through its item's allocations, given in the order they were made.
// `covered` is what covered the item's allocations before the line (CoveredOnDocket): it takes the
// first allocations whole; the first allocation it does not cover is printed whole (cut to `delivered`),
// and so is each one after it, until the allocations printed pass `delivered`.  One step per allocation
// reached; allocations after the last step are not reached.
std::vector<TAllocationStep> AllocationSteps(const std::vector<double>& allocations, double covered,
                                             double delivered);

// What covers the item's allocations before each of a docket's lines of one order item, the lines given
// in the order the docket prints them: `before` (what the item's lines on other dockets delivered, with
// everything the item returned) and what the docket's lines before it delivered.  A line the docket
// prints later is not yet delivered, so the docket's lines take the allocations one after the other
// instead of each counting the others as delivered before it.
std::vector<double> CoveredOnDocket(double before, const std::vector<double>& delivered);

// The allocation where a docket line begins, its first printed step; -1 when the allocations are all
// covered (or there are none).
int FirstAllocationSetAgainst(const std::vector<double>& allocations, double covered, double delivered);

} // namespace report
