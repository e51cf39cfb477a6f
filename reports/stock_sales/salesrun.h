// What the customer and sales reports share besides the standard run's steps: their row conventions
// (the blank row, a row's end), the report-time cell, the chosen customer's summary, and the two forms of
// the sample mode (the short one and the one that repeats the headings).
#pragma once

#include <string>

#include "reportctx.h"
#include "stockrun.h"
#include "textbuffer.h"

namespace report {

// "<tr class='blank'>", one empty centred cell per column (page and CSV), the row's end.
void WriteBlankRow(TReportContext& page, int columns);
// The row's end on the page ("</tr>\n" unless given) and the CSV line end.
void EndRow(TReportContext& page, const char* close = "</tr>\n");
// "<b>Report Time</b><br>" and the local time as "hh:mi AM".
void AppendReportTime(TTextBuffer& cell);
// The customer chosen in the dialog's "Customer" list: its number (first column) and name (second).
std::string ChosenCustomerNumber(TEntryRun& entry);
std::string ChosenCustomerName(TEntryRun& entry);
// The delivery lines (alias dd) with their customer (alias cust: its cust_no and name), " from
// delivery_docket dd join ...": a customer number is the customer's in any letter case, as the plant's own
// database compares it, so a docket keyed "c1" keeps customer C1's name and its place in the report
// instead of dropping out of the join.
extern const char* const DocketsWithCustomers;
// "<b>Customer:</b><br>" and the chosen customer's name, or `none` when no customer is chosen.
void AppendCustomerCell(TEntryRun& entry, TTextBuffer& cell, const char* none = "<b>Customer: <br>All</b>");
// With both dates: "<b> Date Range From : </b><br> from<b> To : </b>to"; otherwise nothing.
void AppendBothDates(TTextBuffer& cell, const std::string& from, const std::string& to);

// The short sample: the red line after the heading row, the page ended with its table left open.
void FinishShortSample(TEntryRun& entry);
// The sample that repeats the report's headings in a table of their own.
void FinishHeadingsSample(TEntryRun& entry);

}  // namespace report
