// The one rule for the pallets a customer holds, shared by the docket wizards, which print and store it,
// and the pallets owing report, which lists it, so that every screen and every docket shows one figure:
// pallets out less pallets in over every delivery docket line of the customer (any order, any status),
// with the pallets adjusted by hand.  A line or an adjustment keyed with the customer's number in other
// letters ("c1" beside C1) is the customer's, as the plant's own database compares customer numbers.
#pragma once

#include <string>

#include "textbuffer.h"

namespace report {

// What the pallets are counted over: one customer's (its number, matched in any letter case) or every
// customer's (empty), and the lines delivered in a period (both ISO dates, inclusive) or at any time.
struct TPalletsCounted {
    std::string Customer, From, To;
    bool Period() const { return !From.empty() && !To.empty(); }
};

// Appends a derived table (parenthesised, to be given an alias) of the customers' pallets, one row per
// customer number in upper case: cust_key, Pallets_In and Pallets_Out (sums of the delivery lines,
// NULL taken as 0), Adjusted (the hand adjustments) and Balance (Pallets_Out - Pallets_In + Adjusted).
// Summed by the database: a busy customer's counts run past what a line's 16-bit count holds.  Over a
// period the adjustments, which carry no date, are left out: the figure is the period's docket movement.
// A customer without lines or adjustments has no row.
void AppendCustomersPallets(TTextBuffer& sql, const TPalletsCounted& counted);

} // namespace report
