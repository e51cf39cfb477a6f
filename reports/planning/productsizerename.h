// The product size renaming wizard's step its design names: the rename of one table column.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace report {
class TReportContext;
class TReportUnit;

// One table's line of the wizard's page: the table and the rows its column had under the old size.
struct TRenamedTable {
    std::string Table;
    double Rows = 0;
};
} // namespace report

// Renames `oldSize` to `newSize` in one column of one table, inside the rename's unit of work: shows the
// progress line "Processing Table <table> Records...", counts the rows that hold the old size and, when
// there are any, updates them and notes the table's result line in `renamed` (the page lists them once the
// whole rename stands).  True when the column's update failed, false otherwise, also when no row holds the
// old size; a failed count or update is shown and logged and dooms the unit, which then takes the whole
// rename back.
bool RenameProductSizeInTable(HWND owner, report::TReportContext& context, report::TReportUnit& unit,
                              const char* table, const char* column, const std::string& oldSize,
                              const std::string& newSize, std::vector<report::TRenamedTable>& renamed);
