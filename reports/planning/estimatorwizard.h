// The master product estimator: plans one production run of a master product from a product control
// record or from pending customer order items, writes the estimate page and the raw material list, and on
// the user's answers records the run as an estimate or makes the product.
#pragma once

#include <windows.h>

namespace report {

// True when every character of the text is a decimal digit '0' to '9' (the empty text too); any other
// character, a byte above 127 included, gives false.
bool IsAllDigits(const char* text);

// At most this many chosen order items make one run; more are refused.
constexpr int MaxOrderItems = 10;

} // namespace report

// The entry, reached by RunReport under its own name.
void MasterProductEstimateWizard(HWND parent);
