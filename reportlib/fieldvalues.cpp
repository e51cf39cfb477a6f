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
// One whole line of the file, however long, without its line feed (the text mode has dropped the CRs);
// false at the end of the file.  `piece` is a buffer of TEMP_STRING_SIZE characters.  The line is never
// split: the rest of a long memo read as a line of its own could end the record ("ENDREC") or name
// another window ("HWINDOW ").  A NUL ends the line's text, as C strings end it.
bool ReadWholeLine(TBufferedFile* file, char* piece, std::string* line) {
    line->clear();
    bool any = false, cut = false;
    while (BufFGetS(piece, TEMP_STRING_SIZE, file)) {
        any = true;
        size_t n = std::strlen(piece);
        // The last character BufFGetS read tells whether the line ended there or goes on; a piece shorter
        // than it reads held a NUL, and nothing after it belongs to the line's text.
        bool ended = file->PushedChar == '\n';
        if (!cut)
            line->append(piece, n);
        if (ended ? n == 0 || piece[n - 1] != '\n' : n < static_cast<size_t>(TEMP_STRING_SIZE - 2))
            cut = true;
        if (ended)
            break;
    }
    if (!any)
        return false;
    if (!line->empty() && line->back() == '\n')
        line->pop_back();
    return true;
}

// The window named by the "HWINDOW" line after "ENDREC", or 0 when the file has none.
unsigned long long WriterWindow(TBufferedFile* file, char* piece, std::string* line) {
    while (ReadWholeLine(file, piece, line))
        if (SameNoCase(line->c_str(), "HWINDOW ", 8))
            return std::strtoull(line->c_str() + 8, nullptr, 10);
    return 0;
}
}  // namespace

int TReportContext::ReadFieldValues(const char* table, void* caller) {
    char* piece = nullptr;
    TakeTempString(&piece);
    std::string line;
    TBufferedFile* file = BufFOpen(AbsolutePath("~FLDVALS.TMP", OutputDirectory), "r");
    int accepted = 0;
    if (file && ReadWholeLine(file, piece, &line)) {
        accepted = SameNoCase(line.c_str(), "TABLE ", 6) &&
                   (!table || !*table || SameNoCase(line.c_str() + 6, table));
        // A file written by another window belongs to another form's record: korvel rewrites it for every
        // report started from a form, so a caller that names its window only takes its own.
        if (accepted && caller) {
            TBufferedFile* again = BufFOpen(AbsolutePath("~FLDVALS.TMP", OutputDirectory), "r");
            std::string scanned;
            unsigned long long writer = again ? WriterWindow(again, piece, &scanned) : 0;
            if (again)
                BufFClose(again);
            accepted = writer == reinterpret_cast<uintptr_t>(caller);
        }
    }
    if (accepted) {
        while (ReadWholeLine(file, piece, &line)) {
            if (SameNoCase(line.c_str(), "ENDREC"))
                break;
            size_t equals = line.find('=');
            if (equals == std::string::npos || equals + 1 == line.size())
                continue;
            line[equals] = '\0';
            SetValue(line.c_str(), line.c_str() + equals + 1);
        }
    }
    if (file)
        BufFClose(file);
    ReleaseTempString(&piece);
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
