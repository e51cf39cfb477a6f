// What the accounting software import offers beside its entry: the amount cleaner its design names.
#pragma once

#include <windows.h>

// The amount text without any "$" and without any ",", as the database's replace() gives it back: one
// query takes out the "$", a second the "," of what the first gave.  Each runs on a connection and
// statement of the cleaner's own, the amount written as a quoted literal.  The result is in one static
// buffer of 128 bytes (a longer result is cut there) that the next call overwrites; a query that gives
// no row leaves the buffer as it was, and one that fails is logged with the owner window.  The second
// argument is not used.  No step of the import calls it: the import reads amounts by its own rule.
const char* CleanAmount(HWND owner, void* unused, const char* amount);
