// The table of report names that RunReport walks: one row per report or wizard, in the order the names
// are compared.  A row names either a standard report (its description, standardrun.h) or an entry
// function of its own (a report whose run departs from the standard one); a row with neither is a report
// not built yet, answered by UnderConstruction.
#pragma once

#include <windows.h>

#include <span>

namespace report {

struct TReportDescription;
using ReportEntry = void (*)(HWND parent);

struct TReportKey {
    const char* Key;
    ReportEntry Entry;                     // or null
    const TReportDescription* Standard;    // or null
};

// The library's rows in dispatch order (reporttable.cpp, part of report.dll above the reports it names).
std::span<const TReportKey> ReportTable();
// The first row whose key equals the name as a whole, in any letter case; null when none does.
const TReportKey* FindReport(std::span<const TReportKey> table, const char* name);
// Runs the row: its standard report, its entry, or UnderConstruction.
void RunReportRow(const TReportKey& row, HWND parent);

// The placeholder of a report not written yet: "Program is under Construction".
void UnderConstruction(HWND parent);

}  // namespace report
