/*
 * Looks up a report's row by name, then runs what the row holds, clearing the report options
 * first; a row that holds nothing to run gets the placeholder message.
 */
#include "asciitext.h"
#include "dispatch.h"

#include <memory>

#include "heapstr.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

const TReportKey* FindReport(std::span<const TReportKey> table, const char* name) {
    if (!name)
        return nullptr;
    for (const TReportKey& row : table)
        if (SameNoCase(row.Key, name))
            return &row;
    return nullptr;
}

void RunReportRow(const TReportKey& row, HWND parent) {
    TReportRunConnections connections;
    ForgetReportOptions();
    // Standard is tested first, so a row that fills both members runs its description and its
    // Entry is ignored.
    if (row.Standard)
        RunStandardReport(*row.Standard, parent);
    else if (row.Entry)
        row.Entry(parent);
    else
        UnderConstruction(parent);
}

void UnderConstruction(HWND parent) {
    TReportContext context("Under Construction", "");
    char* text = nullptr;
    TakeTempString(&text);
    TReportConnection connection(OpenReportConnection());
    {
        // The inner block destroys the statement before the connection it was made from is reset
        // below.
        TSQLStatement statement(connection.get());
        AppMessageBox(parent, "Program is under Construction", "Information Message", AppBoxIconError | AppBoxOk);
    }
    connection.reset();
    ReleaseTempString(&text);
}

}  // namespace report
