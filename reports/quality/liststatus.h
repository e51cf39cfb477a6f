// A quality status typed into a status combo's edit part, taken as the list spells it.
#pragma once

#include <string>

namespace report {

// A status typed in other letters ("froc") that is one of `items` (entries separated by ";") is that
// entry (FROC): the reports and the stock control wizard count pallets and results by the exact text.
// A text the list does not hold stays as typed.
std::string ListedStatus(const char* items, const std::string& typed);

} // namespace report
