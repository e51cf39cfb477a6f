// What the traceability report takes as a production year.
#pragma once

namespace report {

// The year typed or chosen in the dialog goes into the statement as a number: true, with the year, only
// for a whole number from 1 to 9999 (blanks after it allowed).
bool ParseProductionYear(const char* text, long& year);

} // namespace report
