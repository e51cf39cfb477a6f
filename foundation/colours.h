// Colour texts of the data model: six hexadecimal digits RRGGBB, with or without a leading "#".
#pragma once

#include <cstdint>

// "0"-"9" give 0-9, "A"-"F" give 10-15; any other character (lower-case letters included) gives 0.
int HexDigitValue(char c);

// The colour in the Windows layout (red in the low byte).  Any number of leading "#" is skipped and the
// rest read without regard to case; a character that is not a hexadecimal digit, or a digit missing
// from a short text, counts as 0.
uint32_t ParseColour(const char* text);
