// Helpers shared by the date and picture code; not for use elsewhere.
#pragma once

#include <cstddef>

namespace dateinternal {

// Large enough for any year, month or day the texts can meaningfully hold, small enough that sums of a few
// of them never overflow an int.
constexpr int NumberCap = 99999999;

// The decimal number of the leading digits of text[pos, pos + count) (cut at the end of the text); 0 when
// the piece lies beyond the end or starts with no digit.  Larger numbers saturate at NumberCap.
int NumberAt(const char* text, size_t pos, size_t count = static_cast<size_t>(-1));

// Length of the month (1..12) in the year; 31 for a month outside the calendar.
int DaysInMonth(int year, int month);

// Whether text begins with word exactly.
bool StartsWith(const char* text, const char* word);

} // namespace dateinternal
