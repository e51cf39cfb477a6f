/*
 * Judges a result against the newest product specification and builds SQL conditions that select
 * the records of one pallet. The version, cell and status functions all go through ReadLatestSpec,
 * which opens its own connection, runs one query and returns a plain row. The limits then go to
 * JudgeAgainstSpec, which deals with missing limits before JudgeInRange compares. The Append
 * functions only add text to the caller's buffer and run nothing.
 */
#include "speccheck.h"

#include <cstring>
#include <memory>

#include "reportctx.h"
#include "rptutil.h"
#include "standardrun.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "textbuffer.h"

namespace report {

// ReadLatestSpec puts no AND before this condition, so the joining word has to come from
// AppendMatchAnyCase.
void AppendConstituentMatch(TTextBuffer& sql, const char* column, const char* value) {
    AppendMatchAnyCase(sql, column, value);
}

// Adds five equalities that together name one pallet. The first has no joiner, so the caller must
// already have written "where" or "and". The prefix goes before each column name and includes its
// own dot, as in "nr.", which gives nr.Prod_Run_No=.
void AppendRunPallet(TTextBuffer& sql, const char* prefix, const TRunPallet& pallet) {
    auto column = [&](const char* joiner, const char* name) {
        sql += joiner;
        sql += prefix;
        sql += name;
        sql += "=";
    };
    column("", "Prod_Run_No");
    AppendSqlLiteral(sql, pallet.RunNo);
    column(" and ", "Recipe_No");
    sql += SqlNumber(pallet.RecipeNo);
    column(" and ", "Family_Name");
    AppendSqlLiteral(sql, pallet.FamilyName);
    column(" and ", "Product_Size");
    AppendSqlLiteral(sql, pallet.ProductSize);
    column(" and ", "Pallet_No");
    AppendSqlLiteral(sql, pallet.PalletNo);
}

// Starts with " and ", so the statement needs a condition before it. The column name is added
// unquoted and must come from code, not from data.
void AppendPalletRecords(TTextBuffer& sql, const char* column, const TRunPallet& pallet) {
    sql += " and ";
    sql += column;
    sql += " in (select nr.Record_Id from NIR_Result nr where ";
    AppendRunPallet(sql, "nr.", pallet);
    sql += ")";
}

namespace {

// What one lookup read of the latest version; all 0 when there was no row or the query failed.
struct TSpecRow {
    // Tells a specification whose values are 0 from no row at all, which the numbers alone cannot
    // show.
    bool Found = false;
    int Version = 0;
    double Minimum = 0, Maximum = 0, Target = 0;
};

// Sorting by Version_No downwards and taking one row gives the latest version. The column list
// must always contain Version_No, and Min_Value only together with Max_Value, because the reads
// below depend on them. Without the constituent filter, the newest version among all constituents
// of that recipe, family and size is found.
TSpecRow ReadLatestSpec(void* owner, const char* columns, long recipeNo, const char* familyName,
                        const char* productSize, const char* constituent, bool constituentFilter) {
    TTextBuffer sql("select TOP 1 ");
    sql += columns;
    sql += " from Master_Product_Spec WHERE Recipe_No = ";
    sql += SqlNumber(static_cast<double>(recipeNo));
    sql += " AND Family_Name = ";
    AppendSqlLiteral(sql, familyName);
    if (constituentFilter)
        AppendConstituentMatch(sql, "Constituent", constituent);
    sql += " AND Product_Size = ";
    AppendSqlLiteral(sql, productSize);
    sql += " ORDER BY Version_No DESC";

    TSpecRow row;
    TReportConnection connection(OpenReportConnection());
    {
        TSQLStatement statement(connection.get());
        int rc = statement.ExecDirect(sql.GetText());
        if (!statement.Succeeded()) {
            // A return code of 100 is not logged. Like every other failure it leaves the row at
            // its zeros, with Found false.
            if (rc != 100)
                LogSqlError(owner, &statement, sql.GetText());
        } else if (IsFetchedRow(statement.Fetch())) {
            row.Found = true;
            row.Version = statement.GetShortByName("Version_No");
            // Only columns named in the select list are read; the rest of the row stays 0.
            if (std::strstr(columns, "Min_Value")) {
                row.Minimum = statement.GetDoubleByName("Min_Value");
                row.Maximum = statement.GetDoubleByName("Max_Value");
            }
            if (std::strstr(columns, "Target_Value"))
                row.Target = statement.GetDoubleByName("Target_Value");
        }
        statement.CloseCursor();
    }
    return row;
}

} // namespace

namespace {

// The rule once the specification counts: inside the limits, a result of 0, or outside.
TSpecStatus JudgeInRange(double minimum, double maximum, double result) {
    // Both limits count as inside. The range is tested before the zero, so with limits -1 and 1 a
    // result of 0 is PASSED, while with 2 and 5 it is CHECK DATA and a result of 6 is FROC.
    if (result >= minimum && result <= maximum)
        return {"PASSED", SpecCellGreen};
    if (result == 0)
        return {"CHECK DATA", SpecCellYellow};
    return {"FROC", SpecCellRed};
}

} // namespace

// Compares without regard to case, for the letters a to z only. The loop also covers the closing
// zero, so a longer text such as "QC RESULTS 2" does not match, and a shorter one stops at its own
// end. The constituent must not be null.
bool IsQcResults(const char* constituent) {
    static const char Name[] = "QC RESULTS";
    for (size_t i = 0; i < sizeof Name; ++i) {
        char c = constituent[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != Name[i])
            return false;
        if (c == '\0')
            break;
    }
    return true;
}

// One limit of 0 is enough to count as no specification: limits 0 and 5 give CHECK SPEC for any
// result. A row that was not found ends here too, since its limits are 0.
TSpecStatus JudgeAgainstSpec(double minimum, double maximum, double result) {
    if (minimum == 0 || maximum == 0)
        return {"CHECK SPEC", SpecCellYellow};
    return JudgeInRange(minimum, maximum, result);
}

// Here all three values must be 0 before the specification counts as missing, so limits 0 and 5
// with a result of 3 give PASSED, where JudgeAgainstSpec gives CHECK SPEC.
TSpecStatus JudgeAgainstWholeSpec(double minimum, double maximum, double target, double result) {
    if (minimum == 0 && maximum == 0 && target == 0)
        return {"CHECK SPEC", SpecCellYellow};
    return JudgeInRange(minimum, maximum, result);
}

// For QC RESULTS the constituent filter is left out, so the version comes from whichever
// constituent has the newest one. Returns 0 when no row was read.
int GetLatestSpecVersion(TReportContext*, void* owner, long recipeNo, const char* familyName,
                         const char* productSize, const char* constituent) {
    return ReadLatestSpec(owner, "Version_No", recipeNo, familyName, productSize, constituent,
                          !IsQcResults(constituent))
        .Version;
}

// The cell is written even when no specification was found, then as CHECK SPEC, and the returned
// version is 0.
int WriteSpecCheckCell(TReportContext* context, void* owner, long recipeNo, const char* familyName,
                       const char* productSize, const char* constituent, double result) {
    TSpecRow row = ReadLatestSpec(owner, "Min_Value,Max_Value,Version_No", recipeNo, familyName, productSize,
                                  constituent, true);
    TSpecStatus status = JudgeAgainstSpec(row.Minimum, row.Maximum, result);
    context->WriteNextCell(status.Text, "center", status.Flags);
    return row.Version;
}

const char* GetSpecStatus(TReportContext*, void* owner, long recipeNo, const char* familyName,
                          const char* productSize, const char* constituent, double result) {
    // Shared by all calls: the next call overwrites the text, so a caller must use or copy it
    // first. A status text may have at most 15 characters to fit with its closing zero.
    static char status[16];
    TSpecRow row = ReadLatestSpec(owner, "Min_Value,Max_Value,Version_No,Target_Value", recipeNo, familyName,
                                  productSize, constituent, true);
    // Without a specification the wizard asks the user; with one the rule gives the status.
    std::strcpy(status, row.Found ? JudgeAgainstSpec(row.Minimum, row.Maximum, result).Text : "");
    return status;
}

} // namespace report
