// The master product maintenance wizard's operations its design names: the rename of a product's family
// name or product size in one table, and the duplicate of a product under another key.  Each runs inside
// the wizard's unit of work, so that a failed statement takes the whole change back.
#pragma once

#include <string>

namespace report {
class TReportUnit;

// A master product's key as its rows hold it.
struct TMasterProductKey {
    std::string FamilyName, RecipeNo, FamilyType, ProductSize; // RecipeNo: already a SQL number
};
} // namespace report

// Sets the family name of the product's rows in `table` to `newFamilyName`; in Reuse_Production_Run also
// the family name of the rows that reused the product's runs, in Master_Order_Qty_Allocated that of the
// allocations from the product's runs.  False when a statement failed (the unit is then doomed).
bool ReplaceMasterProductFamilyName(report::TReportUnit& unit, const char* table,
                                    const report::TMasterProductKey& key, const std::string& newFamilyName);
// The same for the product size.  A change of both parts sets them together, table by table, as the
// product's key halfway between the old and the new one may be another product's.
bool ReplaceMasterProductSize(report::TReportUnit& unit, const char* table,
                              const report::TMasterProductKey& key, const std::string& newProductSize);
// Copies the product under `familyName` and/or `productSize` (an empty one keeps the product's): its
// Master_Product row, its latest product control version with that version's ingredients, its expense
// list, its specifications and the QC specification items the new key has not got yet.  False when a
// statement failed (the unit is then doomed).
bool DuplicateMasterProduct(report::TReportUnit& unit, const report::TMasterProductKey& key,
                            const std::string& familyName, const std::string& productSize);
