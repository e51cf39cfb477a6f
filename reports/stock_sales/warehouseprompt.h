// The prompt for a default warehouse, asked when the stock postings find neither a default warehouse
// nor a default location to make one from.
#pragma once

#include <windows.h>

#include <string>

namespace report {

// Shows "No Warehouse Record found please enter one:" until a name is typed ("You must enter a
// Warehouse Name" after an empty one).  The name as typed; "" when the prompt was cancelled or closed.
// The two postings show it with their own status line (null: none) and height.
std::string AskWarehouseName(HWND parent, const char* caption, const char* statusText, int height);
// The Warehouse row that makes `name` the default (is_default 'Yes', archive 'No').
std::string DefaultWarehouseInsert(const std::string& name);
// The name a typed warehouse goes by, on its Warehouse row and on the stock rows alike: letters a to z
// in capitals, everything else as typed.  One spelling for both, since SQLite and PostgreSQL compare
// names with their case: a row kept as typed would make every later posting and stock take name the
// warehouse differently from the stock already put there.
std::string WarehouseNameOnStock(std::string name);

} // namespace report
