#include "dispatch.h"

#include <memory>

#include "heapstr.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

namespace {

bool EqualsNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char ca = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a + 32) : *a;
        char cb = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b + 32) : *b;
        if (ca != cb)
            return false;
    }
    return *a == *b;
}
}  // namespace

const TReportKey* FindReport(std::span<const TReportKey> table, const char* name) {
    if (!name)
        return nullptr;
    for (const TReportKey& row : table)
        if (EqualsNoCase(row.Key, name))
            return &row;
    return nullptr;
}

void RunReportRow(const TReportKey& row, HWND parent) {
    ForgetReportOptions();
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
    std::unique_ptr<TSQLConnection> connection(OpenReportConnection());
    {
        TSQLStatement statement(connection.get());
        AppMessageBox(parent, "Program is under Construction", "Information Message", AppBoxIconError | AppBoxOk);
    }
    connection.reset();
    ReleaseTempString(&text);
}

}  // namespace report
