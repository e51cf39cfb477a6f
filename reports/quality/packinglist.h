// The packing list of a production run as the QC reports print it: the run's pallets from
// Master_Product_Packing with the QC values recorded at packing, one row a pallet.
#pragma once

class TSQLStatement;

namespace report {

class TReportContext;

// The select list and table of the packing rows; the caller adds its WHERE and " ORDER BY Order_List".
extern const char* const PackingListSelect;
// "<TR class='heading'>", the 24 headings, "</TR>" and the CSV line end.
void WritePackingHeading(TReportContext& context);
// One pallet of the current row of a PackingListSelect statement, its row opening and end included.
void WritePackingRow(TReportContext& context, TSQLStatement& statement);

} // namespace report
