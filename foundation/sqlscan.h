// Reading a statement text the way the database system will read it: where its literals, quoted names
// and comments begin and end, where one statement ends and the next begins, and where its "?" markers
// stand.  The expression language runs SQL texts and conditions that a model may build from field values;
// these tests let the caller refuse a text that would do more than the one statement or condition it was
// meant to be, before anything is sent.
//
// Each system quotes differently, and the differences are exactly where a text could hide a second
// statement from a reader that knows only SQL Server: PostgreSQL has E'...' strings with backslash
// escapes, $tag$...$tag$ bodies and nested block comments; SQLite has `...` names and block comments
// that do not nest.  The scanner follows the system it is given.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "sqldialect.h"

// The number of statements in the text: the stretches between ";" outside literals, names and comments
// that hold anything other than blanks and comments.  A text of one statement with a closing ";" is 1.
int SqlStatementCount(TSqlDialect dialect, const char* sql, size_t length);

// 1 when the text can stand inside brackets as one condition (or order) of a larger statement: every
// bracket it opens it closes and it closes none it did not open, it holds no ";", and it ends outside
// any literal, quoted name or comment.  Such a text, put in brackets, cannot reach past them.
int SqlFragmentEnclosed(TSqlDialect dialect, const char* sql, size_t length);

// The offsets of the "?" markers outside literals, names and comments, in order.
std::vector<size_t> SqlMarkerOffsets(TSqlDialect dialect, const char* sql, size_t length);

// The literals and quoted names, each from its opening to past its closing character, in order.
std::vector<std::pair<size_t, size_t>> SqlQuotedSpans(TSqlDialect dialect, const char* sql, size_t length);

// 1 when the text ends a statement of a script: its last character that is not blank is a ";" outside
// literals, names and comments, and it closes every BEGIN ... END block it opens (a trigger's body, whose
// statements end in ";" too; CASE ... END counts as a block, BEGIN TRANSACTION does not).
int SqlStatementComplete(TSqlDialect dialect, const char* sql, size_t length);
