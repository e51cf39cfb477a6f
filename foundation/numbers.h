// Numbers printed by a number picture ("$2" money, "%1" percent, "2" plain with separators, "" a bare
// whole number) and typed money texts taken back to plain numbers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Prints `value` by `picture`; negatives are shown in parentheses.  Halves round away from zero.  The
// result is shared and overwritten by the next call.
const char* FormatNumber(double value, const char* picture);

// Removes every "$", "%" and "#" from the heap string `*text`, which receives a new heap copy of the
// result; returns the new text.  Only for a heap string (it frees the old text): a text held elsewhere
// takes EraseNumberSymbols.
const char* StripNumberSymbols(char** text);

// The decimal number at the start of a text: blanks, an optional sign, digits with an optional fraction and
// an optional exponent; what follows is ignored, and a text without digits there gives 0.  Only decimal
// notation counts: the C library would also read "inf", "nan" and hexadecimal ("0x10" as 16), which no
// user means when typing a quantity or an amount.  Every reading of a number typed as text goes through it.
double DecimalTextToReal(const char* text);

// The text without "$", ",", "%", "(" and ")" read as a decimal number (its leading numeric part,
// DecimalTextToReal), negated when the text begins with "(".
double ParseMoney(const char* text);

// "-" when the text begins with "(", then every character of the text except "$", ",", "%", "(" and
// ")".  The result is shared and overwritten by the next call.
const char* StripMoneyChars(const char* text);

namespace korvel {

// Erases every "$", "%" and "#" from `text` in place: the display symbols of a money or percent picture,
// which a number typed or shown with them carries and its value does not.
void EraseNumberSymbols(std::string& text);

// A number as a user types it into a field or a file holds it: the whole text is one decimal number
// (an optional sign, digits with an optional fraction, an optional exponent), with blanks or tabs around
// it allowed.  "1,500", "12abc", "1,5", "1.5.2", "abc", "inf" and "" are no number: reading them as their
// leading part would store 1 for "1,500" without a word.  On false `value` is left as it was.
bool TypedNumber(const char* text, double& value);
// The same for a whole number that fits a 32-bit integer column ("12.0" counts as 12).
bool TypedWholeNumber(const char* text, long& value);

// A NUMERIC or DECIMAL value as a database hands it out, written with exactly `scale` decimals the way
// SQL Server writes such a column ("25" and "25.0" of a column of scale 2 become "25.00", "10.125" becomes
// "10.13", halves rounding away from zero; scale 0 gives a whole number).  Drivers differ here: SQLite
// keeps such a column as a plain number and gives "25".  The digits are worked on as text, so a value
// wider than a double keeps every digit.  Returns false, leaving `out` alone, when the text already has
// that form or is not a plain decimal number (empty, or anything a person would have to read).
bool FixedScaleNumberText(const char* text, size_t length, int scale, std::string* out);

// A value sent to a NUMERIC or DECIMAL column (`sqlType`) of `scale` decimals, as the column holds it:
// without blanks around it and the display symbols "$", "%" and "#", rounded to the scale with halves
// away from zero, as SQL Server rounds.  SQL Server and PostgreSQL round so as they store or compare the
// value; SQLite keeps every digit it is sent, so that three amounts of 0.335 showed 0.34 each and totalled
// 1.00 there.  Every path that sends a column's values goes through it: a record's bound values, the rows
// an import or a load sends many to a statement, the demo plant's data.  True when `out` holds the text to
// send in place of `value`; false for any other type, for a text already in that form, and for one that is
// no plain decimal (an exponent too), which is sent as it is for the parameter's own check to judge.
bool ScaledDecimalText(int sqlType, int scale, std::string_view value, std::string* out);

} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
