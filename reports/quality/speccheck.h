// Judging a lab result against the latest version of its product's specification (Master_Product_Spec):
// the rule, its status cell, and the lookups of the latest version that the data-entry wizard uses.
#pragma once

namespace report {

class TReportContext;
class TTextBuffer;

// Appends " AND <column> = <value>" comparing constituent names in any letter case, as the plant's
// original database did: the data-entry wizard writes "Protein", "Fat" and "Moisture" while a plant's
// constituent list, its specifications and the NIR files may spell them "PROTEIN", "FAT", "MOISTURE".
void AppendConstituentMatch(TTextBuffer& sql, const char* column, const char* value);

// "QC RESULTS" in any letter case: the name under which a sample's QC items stand for no single
// constituent.
bool IsQcResults(const char* constituent);

// One production run's pallet as its NIR_Result rows name it: the run number, the product (recipe
// number, family name, product size) and the pallet number.
struct TRunPallet {
    const char* RunNo;
    double RecipeNo;
    const char* FamilyName;
    const char* ProductSize;
    const char* PalletNo;
};

// "<prefix>Prod_Run_No=.. and <prefix>Recipe_No=.. and <prefix>Family_Name=.. and <prefix>Product_Size=..
// and <prefix>Pallet_No=..": the NIR_Result rows of the run's pallet (the texts as quoted literals).
void AppendRunPallet(TTextBuffer& sql, const char* prefix, const TRunPallet& pallet);

// " and <column> in (select the Record_Id of the run's pallet's NIR_Result rows)": the QC results of that
// pallet alone.  Pallet numbers start again with every run and the data-entry wizard writes every sample
// as Sample_Id 1, so a pallet number, sample id and sample date are shared by the pallets of every run
// sampled that day; the NIR result record a QC result hangs on is what tells the runs apart.
void AppendPalletRecords(TTextBuffer& sql, const char* column, const TRunPallet& pallet);

// A status and the cell flags it is drawn with (every status cell is centred and bold).
struct TSpecStatus {
    const char* Text;
    int Flags;
};

constexpr int SpecCellYellow = 0x802BC; // class yellowrow
constexpr int SpecCellGreen = 0x2002BC; // class green
constexpr int SpecCellRed = 0x402BC;    // class red

// The rule, in this order: a limit of 0 -> "CHECK SPEC"; min <= result <= max -> "PASSED"; a result of
// exactly 0 -> "CHECK DATA"; else "FROC".
TSpecStatus JudgeAgainstSpec(double minimum, double maximum, double result);
// The rule of the reports that read a whole specification row: only a row that is all 0 (or none) is
// "CHECK SPEC"; a minimum of 0 with a maximum is a range like any other.  Then as above.
TSpecStatus JudgeAgainstWholeSpec(double minimum, double maximum, double target, double result);

// The cell flags of the statuses the QC reports show besides those of the rule.
constexpr int SpecCellFailed = 0x40002BC; // bold, no colour class
constexpr int SpecCellOrange = 0x8002BC;  // class orange
constexpr int SpecCellWhite = 0x1000000;  // class white: no result

// The latest version's Version_No for the product and constituent, 0 when there is none.  The constituent
// "QC RESULTS" (any case) stands for the whole product: the latest version over all its constituents.
int GetLatestSpecVersion(TReportContext* context, void* owner, long recipeNo, const char* familyName,
                         const char* productSize, const char* constituent);

// Writes the status of `result` as the next cell of the context's current row and returns the version
// it judged by (0 without a specification row, which gives "CHECK SPEC").
int WriteSpecCheckCell(TReportContext* context, void* owner, long recipeNo, const char* familyName,
                       const char* productSize, const char* constituent, double result);

// The status of `result` by the rule above when the product has a specification row for the constituent,
// "" when it has none (the caller then asks the user).  The text stays valid until the next call.
const char* GetSpecStatus(TReportContext* context, void* owner, long recipeNo, const char* familyName,
                          const char* productSize, const char* constituent, double result);

} // namespace report
