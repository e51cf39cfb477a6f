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
// The name as stock rows record it: letters a to z in capitals, everything else as typed.
std::string WarehouseNameOnStock(std::string name);

} // namespace report
