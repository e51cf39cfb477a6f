#include "standardrun.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "heapstr.h"
#include "paths.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"

namespace report {

namespace {

// The buffer of a report's page and of its CSV file, each.  A write call under Wine costs more than the
// copy it makes, so fewer and larger writes pay, while both buffers still fit the processor's cache: over
// 100,000 rows a quarter of a megabyte ran 3 % faster than 64 KB, a megabyte no faster than 64 KB.
constexpr size_t ReportFileBuffer = 256 * 1024;

struct TMessageSet {
    char Name;
    const char* PageMessage;  // with the page path
    const char* CsvMessage;   // with the CSV path without ".csv"; null: none is shown
    const char* Caption;
};
const TMessageSet MessageSets[] = {
    {'A', "Could not open the temporary output file %s.", nullptr, "Report: File creation error"},
    {'B', "Could not open HTML file '%s'", "Could not open CSV file '%s.csv'", "File Error"},
    {'C', "Could not open the output file '%s'.", "Could not open the output file '%s'.csv",
     "Report: File creation error"},
    {'D', "Could not open the output file %s.", "Could not open the output file %s.csv",
     "Report: File creation error"},
    {'E', "Could not open the output file", nullptr, "Report: File creation error"},
    {'F', "Could not open the output file %s", "Could not open the output file %s.csv", "Report: File creation error"},
    {'S', nullptr, nullptr, nullptr},  // silent: the report just ends
};

const TMessageSet& MessageSetOf(char name) {
    for (const TMessageSet& set : MessageSets)
        if (set.Name == name)
            return set;
    return MessageSets[0];
}

// Opens a report's output file for writing as a new file.  The file of the last run under this name is
// deleted first rather than cut to nothing by the open: the file system takes a file cut to nothing and
// written again for one being replaced in place, and writes all of it out to disk while it is closed (so
// that a crash cannot leave it empty), which for a page of tens of megabytes costs as much as writing the
// page did.  A new file is left to the cache like any other.  The old file is deleted only when nothing
// else has it open (the handle shares nothing): a file another program holds would only be marked for
// deletion, and the page written under its name would vanish when that program let go.  Then, and when it
// is read-only, the open truncates it or fails, as it always did.
TBufferedFile* OpenNewOutputFile(const char* path) {
    HANDLE old = CreateFileA(path, DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (old != INVALID_HANDLE_VALUE)
        CloseHandle(old);
    return BufFOpen(path, "w");
}

void ShowFileError(HWND parent, const char* format, const char* path, const char* caption) {
    char* text = nullptr;
    TakeTempString(&text);
    std::snprintf(text, TEMP_STRING_SIZE, format, path);
    AppMessageBox(parent, text, caption, AppBoxIconError);
    ReleaseTempString(&text);
}

}  // namespace

// The page and its CSV companion, in a folder no other running report of this name writes to.
bool OpenReportFiles(TReportRun& run, char* pagePath) {
    return OpenReportFiles(run.Context, run.Parent, run.Report.OutputCode, run.Report.MessageSet, pagePath);
}

bool OpenReportFiles(TReportContext& context, HWND parent, const char* outputCode, char messageSet,
                     char* pagePath) {
    const TMessageSet& messages = MessageSetOf(messageSet);
    context.SetOutputName(pagePath, outputCode);
    context.ClaimOutputPaths(pagePath);
    context.HtmlFile = OpenNewOutputFile(pagePath);
    if (!context.HtmlFile) {
        if (messages.PageMessage)
            ShowFileError(parent, messages.PageMessage, pagePath, messages.Caption);
        return false;
    }
    std::string csvBase = AbsolutePath(context.OutputBaseName, context.OutputDirectory);
    context.CsvFile = OpenNewOutputFile((csvBase + ".csv").c_str());
    if (!context.CsvFile) {
        if (messages.CsvMessage)
            ShowFileError(parent, messages.CsvMessage, csvBase.c_str(), messages.Caption);
        BufFClose(context.HtmlFile);
        context.HtmlFile = nullptr;
        return false;
    }
    // A page runs to tens of megabytes: written through a share of the common buffer it would take one
    // write call per few kilobytes, each of which costs more under Wine than filling the buffer.
    BufFSetBuffer(context.HtmlFile, ReportFileBuffer);
    BufFSetBuffer(context.CsvFile, ReportFileBuffer);
    return true;
}

void CloseReportFiles(TReportContext& context) {
    if (context.HtmlFile)
        BufFClose(context.HtmlFile);
    if (context.CsvFile)
        BufFClose(context.CsvFile);
    context.HtmlFile = nullptr;
    context.CsvFile = nullptr;
}

void WriteHeadingCells(TReportRun& run) {
    WriteHeadingCells(run.Context, run.Report.Headings);
}

void WriteHeadingCells(TReportContext& context, std::span<const char* const> headings, int flags) {
    bool first = true;
    for (const char* heading : headings) {
        if (first)
            context.WriteFirstCell(heading, "center", flags);
        else
            context.WriteNextCell(heading, "center", flags);
        first = false;
    }
}

void DispatchWaitingMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void WritePageBreak(TReportRun& run) {
    BufFPutFixed("<tr><td STYLE='page-break-after:always;'></td></tr>\n", run.Context.HtmlFile);
    WriteHeadingCells(run);
    BufFPutFixed("</TR>\n", run.Context.HtmlFile);
    BufFPutFixed("\n", run.Context.CsvFile);
}

namespace {

// Rows a driver call brings to the row loop (fewer for wide rows).
constexpr int RowsPerBlock = 256;

// The report's statement and one page row per result row.
void QueryAndRows(TReportRun& run, TTextBuffer& sql) {
    TReportContext& context = run.Context;
    const TReportDescription& report = run.Report;
    TReportConnection connection(OpenReportConnection());
    {
        TSQLStatement statement(connection.get());
        if (report.Query)
            report.Query(run, sql);
        const char* progress = report.ProgressText ? report.ProgressText : "Processing...";
        if (report.Variants & RunProgressBeforeQuery)
            context.Output(run.Parent, "%s", progress);
        int rc = statement.ExecDirect(sql.GetText());
        // Blocks of rows save the driver calls of every value a row function reads; a driver that
        // refused them after all closed the cursor, and the rows come one by one from a second run.
        // The next block is read while the row function makes the page's rows of this one.
        if (statement.Succeeded() && statement.ReadRowsInBlocks(RowsPerBlock, true, true) < 0)
            rc = statement.ExecDirect(sql.GetText());
        if (!statement.Succeeded() && rc != 100)
            LogSqlError(run.Parent, &statement, sql.GetText());
        if (!(report.Variants & RunProgressBeforeQuery))
            context.Output(run.Parent, "%s", progress);
        // The row's opening as the page file holds it, made once: written for every row, its line end
        // would otherwise be looked for in it row after row.
        std::string rowOpen;
        for (const char* c = report.RowOpen ? report.RowOpen : "<tr>\n"; *c; ++c) {
            if (*c == '\n' && context.HtmlFile && context.HtmlFile->Mode == 2)
                rowOpen += '\r';
            rowOpen += *c;
        }
        int rowCounter = 0;
        // Success with information is still a row: only no-data or an error ends the loop.  An error
        // (a row that could not be fetched, or a value of the last row that could not be read) ends it
        // too, but is told as a failed query is: the page then holds only part of the rows, and the
        // last of them may show a value it could not read.
        // A statement that did not run was told of above and has no row to read.
        const bool executed = statement.Succeeded();
        bool failed = false;
        while (executed) {
            if (!statement.Succeeded()) {
                failed = true;
                break;
            }
            int fetched = statement.Fetch();
            if (!IsFetchedRow(fetched)) {
                failed = fetched != 100;  // SQL_NO_DATA: every row was read
                break;
            }
            if (report.Variants & RunWatchProgress) {
                if (!context.IsOutputWindowOpen())
                    break;
                DispatchWaitingMessages();
            }
            BufFPutPrepared(rowOpen.data(), rowOpen.size(), context.HtmlFile);
            int extraRows = report.Row ? report.Row(run, statement) : 0;
            BufFPutFixed("</tr>\n", context.HtmlFile);
            BufFPutFixed("\n", context.CsvFile);
            rowCounter += extraRows;
            if (rowCounter > RowsBeforeBreak) {
                WritePageBreak(run);
                rowCounter = 0;
            }
            ++rowCounter;
        }
        if (failed)
            LogSqlError(run.Parent, &statement, sql.GetText());
        statement.CloseCursor();
    }
}

ParamDialogMaker paramDialogMaker = nullptr;

}  // namespace

ParamDialogMaker SetParamDialogMaker(ParamDialogMaker maker) {
    ParamDialogMaker previous = paramDialogMaker;
    paramDialogMaker = maker;
    return previous;
}

TParamDialog* MakeParamDialog(const char* caption, const char* statusText) {
    return paramDialogMaker ? paramDialogMaker(caption, statusText) : MakeLibraryParamDialog(caption, statusText);
}

TReportRun::TReportRun(const TReportDescription& report, HWND parent)
    : Report(report), Parent(parent), Context(report.Title, report.Title) {}

const char* TReportRun::Text(const char* field) {
    return Dialog ? Dialog->GetText(field) : "";
}

int TReportRun::Check(const char* field) {
    return Dialog ? Dialog->GetCheck(field) : 0;
}

int TReportRun::ColumnOf(TSQLStatement& statement, const char* name) {
    if (indexedStatement != &statement) {
        indexedStatement = &statement;
        columnIndexes.clear();
        nextLookup = 0;
    }
    // A row function asks for its columns in the same order row after row: the name after the last one
    // asked for is nearly always the one asked for now.
    size_t count = columnIndexes.size();
    for (size_t tried = 0, at = nextLookup < count ? nextLookup : 0; tried < count; ++tried) {
        if (columnIndexes[at].first == name) {
            nextLookup = at + 1 < count ? at + 1 : 0;
            return columnIndexes[at].second;
        }
        at = at + 1 < count ? at + 1 : 0;
    }
    int index = statement.ColumnIndex(name);
    columnIndexes.emplace_back(name, index);
    nextLookup = 0;
    return index;
}

const char* TReportRun::Column(TSQLStatement& statement, const char* name) {
    int length = 0;
    return statement.ColumnText(ColumnOf(statement, name), &length);
}

double TReportRun::Number(TSQLStatement& statement, const char* name) {
    return statement.GetDouble(ColumnOf(statement, name));
}

void AppendSummary(TTextBuffer& cell, const char* labelHtml, const char* value) {
    cell += labelHtml;
    cell += value && *value ? HtmlEscaped(value).c_str() : "All";
}

void AppendDateRange(TTextBuffer& cell, const char* isoFrom, const char* isoTo) {
    cell += "<b> Date Range From : </b><br> ";
    if (!isoFrom || !*isoFrom || !isoTo || !*isoTo) {
        cell += "All Dates";
        return;
    }
    cell += HtmlEscaped(IsoToDisplayDate(isoFrom)).c_str();
    cell += "<b> To : </b>";
    cell += HtmlEscaped(IsoToDisplayDate(isoTo)).c_str();
}

void AppendCondition(TTextBuffer& sql, const char* column, const char* op, const char* value) {
    if (!value || !*value)
        return;
    sql += " and ";
    sql += column;
    sql += " ";
    sql += op;
    sql += " ";
    AppendSqlLiteral(sql, value);
}

void AppendAfterMoment(TTextBuffer& sql, const char* dateColumn, const char* timeColumn, const char* date,
                       const char* time) {
    sql += " and (";
    sql += dateColumn;
    sql += " > ";
    AppendSqlLiteral(sql, date);
    sql += " or (";
    sql += dateColumn;
    sql += " = ";
    AppendSqlLiteral(sql, date);
    sql += " and ";
    sql += timeColumn;
    sql += " > ";
    AppendSqlLiteral(sql, time);
    sql += "))";
}

void AppendSameAnyCase(TTextBuffer& sql, const char* column, const char* value) {
    sql += " UPPER(";
    sql += column;
    sql += ") = UPPER(";
    AppendSqlLiteral(sql, value);
    sql += ")";
}

void AppendMatchAnyCase(TTextBuffer& sql, const char* column, const char* value) {
    sql += " AND";
    AppendSameAnyCase(sql, column, value);
}

void RunStandardReport(const TReportDescription& report, HWND parent) {
    TReportRunConnections connections;
    ForgetReportOptions();
    // The version texts of the page's head and the dialog's status line.
    std::string versionCell = std::string("<b> Version No :</b><br> ") + (report.Version ? report.Version : "");
    std::string versionStatus = std::string("Version No : ") + (report.Version ? report.Version : "");
    TReportRun run(report, parent);
    TReportContext& context = run.Context;
    char* pagePath = nullptr;
    TakeTempString(&pagePath);
    TTextBuffer sql(TEMP_STRING_SIZE);

    bool filesOpen = false;
    if (!(report.Variants & RunFilesAfterDialog)) {
        filesOpen = OpenReportFiles(run, pagePath);
        if (!filesOpen) {
            ReleaseTempString(&pagePath);
            return;
        }
    }
    LoadReportingCompany(context, parent);
    std::unique_ptr<TParamDialog> dialog(
        MakeParamDialog(report.Title, report.Variants & RunNoStatusLine ? nullptr : versionStatus.c_str()));
    run.Dialog = dialog.get();
    bool accepted = false;
    if (dialog) {
        dialog->SetSize(report.DialogWidth, report.DialogHeight);
        for (const TParamField& field : report.Fields) {
            dialog->AddField(field);
            if (field.Rule != NumberText)
                dialog->SetNumberField(field.Name, field.Label, field.Rule);
        }
        for (;;) {
            int result = dialog->Run(parent);
            // Cancel (or the close box, which acts as Cancel).
            if (result == dialog->GetId("Cancel") || result == 0)
                break;
            if (report.Variants & RunDateRangeCheck) {
                bool from = *dialog->GetText("DateFrom") != '\0';
                bool to = *dialog->GetText("DateTo") != '\0';
                if (from != to) {
                    AppMessageBox(parent, "Only 1 field in the Date Range is selected. Please select both fields",
                                  "Warning Message", AppBoxIconError);
                    continue;
                }
            }
            accepted = true;
            break;
        }
    }
    if (accepted && (report.Variants & RunFilesAfterDialog))
        accepted = filesOpen = OpenReportFiles(run, pagePath);
    if (accepted) {
        // The page's head and the table's heading row.
        TTextBuffer cells[3];
        if (report.HeadCells)
            report.HeadCells(run, cells);
        context.WriteHtmlHead(0, cells[0].GetText(), cells[1].GetText(), cells[2].GetText(), versionCell.c_str());
        BufFPutS(report.TableOpen ? report.TableOpen : "<TABLE WIDTH='100%'>\n", context.HtmlFile);
        BufFPutS("<TR class='heading'>\n", context.HtmlFile);
        WriteHeadingCells(run);
        BufFPutS("</TR>\n", context.HtmlFile);
        BufFPutS("\n", context.CsvFile);
        // The sample line, or the rows.
        if ((report.Variants & RunSampleOption) && dialog->GetCheck("Sample")) {
            BufFPutS("<p align=center><font size=4 color=red><b>SAMPLE REPORT COLUMNS</b></font></p>\n"
                     "</body>\n</html>\n",
                     context.HtmlFile);
        } else {
            QueryAndRows(run, sql);
            BufFPutS("</table>\n</body>\n</html>\n", context.HtmlFile);
        }
        CloseReportFiles(context);
        ShellOpenOrTell(parent, pagePath);
    }
    // A cancelled run leaves its empty files, each closed once.
    run.Dialog = nullptr;
    dialog.reset();
    CloseReportFiles(context);
    ReleaseTempString(&pagePath);
}

}  // namespace report
