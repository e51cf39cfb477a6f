// The standard report run: every report is the same sequence of steps (open the page and its CSV file,
// load the company, ask the parameters, write the head and the heading row, run the query, write a row
// per result row with page breaks, close and open the page) around what makes it this report: its SQL
// and its layout.  A report is therefore one const TReportDescription and a few small functions; the
// run does everything else, including escaping, quoting and the row loop.
#pragma once

#include <windows.h>

#include <span>
#include <utility>
#include <vector>

#include "paramdialog.h"
#include "reportctx.h"
#include "textbuffer.h"

class TSQLStatement;

namespace report {

// Variants of the run that a report takes (bits of TReportDescription::Variants).
enum TRunVariant : unsigned {
    RunFilesAfterDialog = 1,    // the page and CSV file are opened only once the dialog was accepted
    RunDateRangeCheck = 2,      // "DateFrom" and "DateTo": one without the other asks again
    RunSampleOption = 4,        // the check box "Sample": ticked gives the sample page, no database
    RunWatchProgress = 8,       // the row loop stops when the user closes the progress window
    RunNoStatusLine = 16,       // the older dialog without a status line
    RunProgressBeforeQuery = 32 // the progress line is written before the statement runs, not after
};

struct TReportRun;

struct TReportDescription {
    const char* Key;          // the name RunReport is called with
    const char* OutputCode;   // file name of the page, "FINAJUST" gives FINAJUST.htm and FINAJUST.csv
    const char* Title;        // title, heading and dialog caption
    const char* Version;      // version and date, "3.04 20/11/2006"
    char MessageSet;          // 'A' to 'F', or 'S': the texts of a failed file open
    unsigned Variants;        // TRunVariant bits
    int DialogWidth, DialogHeight;
    std::span<const TParamField> Fields;
    std::span<const char* const> Headings;
    const char* ProgressText;                  // "Processing..."
    // Summary cells 1 to 3 of the page head (markup; values through AppendSummary and friends).
    void (*HeadCells)(TReportRun& run, TTextBuffer (&cells)[3]);
    // The statement: its fixed SELECT, a condition per chosen parameter, its ORDER BY.
    void (*Query)(TReportRun& run, TTextBuffer& sql);
    // Writes the cells of one result row (the run writes the row's opening and end); returns the number
    // of extra rows it wrote after the data row.
    int (*Row)(TReportRun& run, TSQLStatement& statement);
    const char* TableOpen = nullptr;  // null: "<TABLE WIDTH='100%'>\n"
    const char* RowOpen = nullptr;    // null: "<tr>\n"
};

// What a report's functions work with during a run.
struct TReportRun {
    TReportRun(const TReportDescription& report, HWND parent);
    const TReportDescription& Report;
    HWND Parent;
    TReportContext Context;
    TParamDialog* Dialog = nullptr;

    // The dialog's values.
    const char* Text(const char* field);
    int Check(const char* field);
    // A column of the current row by name: its text (valid until the next column is read) or number.
    const char* Column(TSQLStatement& statement, const char* name);
    double Number(TSQLStatement& statement, const char* name);

private:
    // Column numbers of the names a row function asked for, by the name's address (row functions pass
    // the same literals row after row), for the statement they were found in.
    int ColumnOf(TSQLStatement& statement, const char* name);
    const TSQLStatement* indexedStatement = nullptr;
    std::vector<std::pair<const char*, int>> columnIndexes;
    size_t nextLookup = 0;  // where the search for the next name begins
};

// "<b>Customer:</b><br>" style label (markup) followed by the value escaped, or "All" when it is empty.
void AppendSummary(TTextBuffer& cell, const char* labelHtml, const char* value);
// "<b> Date Range From : </b><br> dd/mm/yyyy<b> To : </b>dd/mm/yyyy", or "... All Dates" when either is
// empty.
void AppendDateRange(TTextBuffer& cell, const char* isoFrom, const char* isoTo);
// " and <column> = '<value>'" when the value is not empty (quotes doubled).
void AppendCondition(TTextBuffer& sql, const char* column, const char* op, const char* value);
// " AND UPPER(<column>) = UPPER('<value>')", an empty value included: the column equal to the value in
// any letter case, as the database the plant's data comes from compares texts.  PostgreSQL, and SQLite
// without a NOCASE collation, compare them with their case.
void AppendMatchAnyCase(TTextBuffer& sql, const char* column, const char* value);
// The same comparison without the " AND", for a condition that opens a where clause or follows an OR:
// " UPPER(<column>) = UPPER('<value>')".
void AppendSameAnyCase(TTextBuffer& sql, const char* column, const char* value);

// " and (<dateColumn> > '<date>' or (<dateColumn> = '<date>' and <timeColumn> > '<time>'))": the rows
// written after a moment kept as a date and an "hh:mm:ss" time (as texts such times sort as the clock does),
// later on the same day too.
void AppendAfterMoment(TTextBuffer& sql, const char* dateColumn, const char* timeColumn, const char* date,
                       const char* time);

// A fetch that gave a row: SQL_SUCCESS, or SQL_SUCCESS_WITH_INFO (a warning, a truncated value, is still
// a row; ending the loop there would drop the rest of the report without a word).
inline bool IsFetchedRow(int rc) {
    return rc == 0 || rc == 1;
}

// Runs the report from its description; everything it made is gone when it returns except its files.
void RunStandardReport(const TReportDescription& report, HWND parent);

// The steps of the standard run that a report with an entry function of its own shares.
//
// Makes the output name from the report's output code, opens the page and its CSV file and keeps
// them in the context; false after the message of the report's message set (nothing left open).
bool OpenReportFiles(TReportRun& run, char* pagePath);
// The same for a report without a description: its output code and message set ('S': no message).
bool OpenReportFiles(TReportContext& context, HWND parent, const char* outputCode, char messageSet,
                     char* pagePath);
// Closes whichever of the two files is open, each once.
void CloseReportFiles(TReportContext& context);
// The table's heading cells (centred, heading flags unless others are given), to the page and the CSV
// file; the caller writes the row's opening and end.
void WriteHeadingCells(TReportRun& run);
void WriteHeadingCells(TReportContext& context, std::span<const char* const> headings, int flags = CellHeading);
// The page-break row and the report's heading cells again, "</TR>" and the CSV line end.
void WritePageBreak(TReportRun& run);
// Rows written after which a page breaks (the counter is compared after the extra rows).
constexpr int RowsBeforeBreak = 35;
// Removes, translates and dispatches every waiting window message.
void DispatchWaitingMessages();

}  // namespace report
