// The quantity a clerk types as a stock take's count, read by the one rule every stock take keeps (the
// raw material feed and container counts and the finished product count): the whole text is a plain
// number not below 0, or the count is asked again.
#pragma once

#include <windows.h>

namespace report {

// The typed count into `counted`: true when the text is empty (0: the tick for a zero count) or wholly a
// plain number (digits with an optional fraction, blanks around them allowed).  Otherwise false after a
// box that says so, and the caller shows its dialog again with what was typed: read as far as it goes
// "1,200" would book 1, "12O" or "12,5" would book 0 and write the stock off, and a sign or an exponent
// is no count ("-1200" would book stock below nothing, "1e3" a thousand for a slip of the key).
bool ReadStockTakeCount(HWND parent, const char* typed, double& counted);

} // namespace report
