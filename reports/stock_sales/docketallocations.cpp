/*
 * Pure arithmetic on quantities, with no database or printing. CoveredOnDocket gives each line its
 * starting cover, and AllocationSteps walks the allocations with it. FirstAllocationSetAgainst
 * repeats that walk, so both callers agree.
 */
#include "docketallocations.h"

#include <cstddef>

namespace report {

std::vector<TAllocationStep> AllocationSteps(const std::vector<double>& allocations, double covered,
                                             double delivered) {
    std::vector<TAllocationStep> steps;
    double printed = 0;
    // With allocations 100, 50 and 80, 120 covered and 60 delivered: the first is covered, leaving
    // 20; the second prints 50; the third is cut to 60 and ends, as 130 passes 60.
    for (double quantity : allocations) {
        TAllocationStep& step = steps.emplace_back();
        if (covered >= quantity) {
            covered -= quantity;
            step.Covered = true;
            continue;
        }
        // What the other lines covered of this allocation is not taken off: it is printed whole.
        covered = 0;
        printed += quantity;
        step.Quantity = quantity > delivered ? delivered : quantity;
        if (printed > delivered) {
            step.Ends = true;
            break;
        }
    }
    return steps;
}

std::vector<double> CoveredOnDocket(double before, const std::vector<double>& delivered) {
    std::vector<double> covered;
    for (double quantity : delivered) {
        covered.push_back(before);
        before += quantity;
    }
    return covered;
}

int FirstAllocationSetAgainst(const std::vector<double>& allocations, double covered, double delivered) {
    const std::vector<TAllocationStep> steps = AllocationSteps(allocations, covered, delivered);
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (!steps[i].Covered)
            return static_cast<int>(i);
    return -1;
}

} // namespace report
