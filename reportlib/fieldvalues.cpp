// The field-values file that korvel writes before it calls a report from a form, and the SQL error log.
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>

#include "asciitext.h"
#include "heapstr.h"
#include "library.h"
#include "paths.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"

namespace report {

namespace {
void DropLineFeed(char* line) {
    size_t length = std::strlen(line);
    if (length && line[length - 1] == '\n')
        line[length - 1] = '\0';
}

// The window named by the "HWINDOW" line after "ENDREC", or 0 when the file has none.
unsigned long long WriterWindow(TBufferedFile* file, char* line) {
    while (BufFGetS(line, TEMP_STRING_SIZE, file)) {
        DropLineFeed(line);
        if (SameNoCase(line, "HWINDOW ", 8))
            return std::strtoull(line + 8, nullptr, 10);
    }
    return 0;
}
}  // namespace

int TReportContext::ReadFieldValues(const char* table, void* caller) {
    char* line = nullptr;
    TakeTempString(&line);
    TBufferedFile* file = BufFOpen(AbsolutePath("~FLDVALS.TMP", OutputDirectory), "r");
    int accepted = 0;
    if (file && BufFGetS(line, TEMP_STRING_SIZE, file)) {
        DropLineFeed(line);
        accepted = SameNoCase(line, "TABLE ", 6) && (!table || !*table || SameNoCase(line + 6, table));
        // A file written by another window belongs to another form's record: korvel rewrites it for every
        // report started from a form, so a caller that names its window only takes its own.
        if (accepted && caller) {
            TBufferedFile* again = BufFOpen(AbsolutePath("~FLDVALS.TMP", OutputDirectory), "r");
            unsigned long long writer = again ? WriterWindow(again, line) : 0;
            if (again)
                BufFClose(again);
            accepted = writer == reinterpret_cast<uintptr_t>(caller);
        }
    }
    if (accepted) {
        while (BufFGetS(line, TEMP_STRING_SIZE, file)) {
            DropLineFeed(line);
            if (SameNoCase(line, "ENDREC"))
                break;
            char* equals = std::strchr(line, '=');
            if (!equals || !equals[1])
                continue;
            *equals = '\0';
            SetValue(line, equals + 1);
        }
    }
    if (file)
        BufFClose(file);
    ReleaseTempString(&line);
    return accepted;
}

void TReportContext::ReportSqlError(void* owner, TSQLStatement* statement, const char* statementText,
                                    bool showBox) {
    // A diagnostic of a failed connect may quote the connection string: no password reaches the box or log.
    std::string message = WithoutPassword(statement ? statement->GetErrorMessage() : "");
    std::string query = WithoutPassword(statementText);
    int code = statement ? statement->GetReturnCode() : 0;
    char* text = nullptr;
    TakeTempString(&text);
    std::snprintf(text, TEMP_STRING_SIZE,
                  "SQL Error: \"%s\" For Query: \"%s\"        Please send errorlog.log file to Norvane.",
                  message.c_str(), query.c_str());
    if (showBox)
        AppMessageBox(owner, text, "SQL Error", AppBoxIconError);
    TSystemTime now = LocalTimeNow();
    AppendLog(owner, "%s\nQUERY:'%s'\nRETURN_CODE:'%i'\nERROR_MESSAGE:'%s'", report::SystemTimeToIso(&now, 3),
              query.c_str(), code, message.c_str());
    ReleaseTempString(&text);
}

namespace {
void WriteSqlError(void* owner, TSQLStatement* statement, const char* statementText, bool showBox) {
    char* path = nullptr;
    TakeTempString(&path);
    {
        TReportContext context;
        context.SetOutputName(path, "ERRORLOG");
        context.ReportSqlError(owner, statement, statementText, showBox);
    }
    ReleaseTempString(&path);
}
} // namespace

void LogSqlError(void* owner, TSQLStatement* statement, const char* statementText) {
    WriteSqlError(owner, statement, statementText, true);
}

void LogSqlErrorQuietly(TSQLStatement* statement, const char* statementText) {
    WriteSqlError(nullptr, statement, statementText, false);
}

}  // namespace report
