// Cutting texts into tokens at a separator, and small in-place text repairs.  Command lines, menu
// files, field lists, delimited import files and parameter lists are all taken apart with these.
#pragma once

#include <cstddef>

// Copies `source` from `start` up to, not including, the first `separator` (0: to the end) into
// `destination`, which holds `destinationSize` characters with the terminator; a longer token is cut to
// fit and always terminated.  Returns the position where the token stopped (the separator's or the
// end's); the caller continues one past it.  A start beyond the end gives the empty token and the end.
int CopyToken(char* destination, size_t destinationSize, const char* source, char separator, int start);

// As CopyToken, but a double quote switches a quoted state on and off (and is copied itself); a
// separator inside quotes is copied like any other character.
int CopyQuotedToken(char* destination, size_t destinationSize, const char* source, char separator, int start);

// Removes a last character that is a double quote, then a first character that is one.
void StripQuotes(char* text);

// Removes leading and trailing blanks (only the blank character; tabs stay).
void TrimBlanks(char* text);

// Replaces every `character` of the text by `replacement`.
void ReplaceChar(char* text, char character, char replacement);
