// The state of one report run: the HTML page and its CSV companion, title and heading, the output name
// and folder, named text values (the reporting company, the fields of the calling record) and the
// progress window.  The page writer (pagewriter.cpp), the field-values reader and the SQL error log
// (fieldvalues.cpp) are operations of the same class.
//
// Every text that reaches the page from the database, a file or the user is escaped here: cell texts and
// head values are HTML-escaped, CSV fields have their quotes doubled, URLs are percent-encoded.  Markup
// that a report writes on purpose goes in as THtml (htmltext.h).
#pragma once

#include <cstddef>
#include <string>

#include "buffile.h"
#include "htmltext.h"
#include "lists.h"
#include "pagebytes.h"

class TSQLStatement;

namespace report {

struct TNamedValue : TListLink {
    char* Name;
    char* Value;
};

struct TOutputLine : TListLink {
    char* Text;
};

// The cell flags: bits that make the text bold, and the attribute each class bit adds.
constexpr int CellBoldMask = 0x2BC;
constexpr int CellHeading = 0xABC;  // class heading, bold: every report's column headings

class TReportContext {
public:
    // Heap copies of title and heading; every other text empty.
    TReportContext(const char* title, const char* heading);
    // Every text empty, the title unset (the SQL error log's context).
    TReportContext();
    // Frees texts, named values and lines, destroys the progress window; the files are the report's.
    ~TReportContext();
    TReportContext(const TReportContext&) = delete;
    TReportContext& operator=(const TReportContext&) = delete;

    // Named values; names match in any letter case and occur once.
    TNamedValue* FindValue(const char* name);
    void SetValue(const char* name, const char* value);
    void SetValueDouble(const char* name, double value);
    void SetValueLong(const char* name, long value);
    void SetValueInt(const char* name, int value);
    // The value, or the shared empty text when the name is absent.
    const char* GetValue(const char* name);
    // The value read as a number (0 when there is none), also stored into `value`.
    int GetValueInt(const char* name, int& value);
    long GetValueLong(const char* name, long& value);
    double GetValueDouble(const char* name, double& value);

    // Keeps the output name, then MakeOutputPaths.
    void SetOutputName(char* pathBuffer, const char* outputName);
    // Fills the output directory (the report folder, created when missing) and base name, and writes
    // the page's full path (".htm") into the buffer of TEMP_STRING_SIZE characters.
    void MakeOutputPaths(char* pathBuffer);
    // Before a run opens its page: when another report of this process that is still running holds the
    // same page, the output name gets "_2", "_3" ... so that neither truncates nor interleaves the
    // other's files.  The path in the buffer is made anew.
    void ClaimOutputPaths(char* pathBuffer);
    // The output base name made absolute against the output directory, followed by `extension`.
    const char* OutputPathWith(const char* extension);

    // Appends one formatted progress line and shows it in the progress window (made on first use).
    // Returns the count formatted, negative when formatting failed (nothing is added then).
    int Output(void* owner, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    bool IsOutputWindowOpen() const;
    // Appends one formatted line to <output base name>.log in the output directory.
    int AppendLog(void* owner, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;

    // The page head: title, script, style sheets, company block, title table with cells 1-4 (markup the
    // report built, its values escaped by the report), the report time and the links.
    void WriteHtmlHead(int noScript = 0, const char* cell1 = "", const char* cell2 = "", const char* cell3 = "",
                       const char* cell4 = "", int csvLink = 1, int landscape = 0);
    void WriteFormStyles();
    // CSV fields: the text quoted, quotes inside doubled.  The report writes the line end.
    void WriteCsvFirst(const char* text);
    void WriteCsvNext(const char* text);
    // One HTML cell.  A text is escaped; THtml is written as it stands.
    void WriteCell(const char* text, const char* align = "left", int flags = 0);
    void WriteCell(const char* text, int flags);
    void WriteCell(const char* text, const char* align, int flags, const char* attributes);
    void WriteCell(THtml html, const char* align = "left", int flags = 0);
    void WriteCell(THtml html, const char* align, int flags, const char* attributes);
    // The same text as a CSV field and as an HTML cell.
    void WriteFirstCell(const char* text, const char* align = "left", int flags = 0);
    void WriteFirstCell(const char* text, int flags);
    void WriteFirstCell(const char* text, const char* align, int flags, const char* attributes);
    void WriteFirstCell(THtml html, const char* align = "left", int flags = 0);
    void WriteNextCell(const char* text, const char* align = "left", int flags = 0);
    void WriteNextCell(const char* text, int flags);
    void WriteNextCell(const char* text, const char* align, int flags, const char* attributes);
    void WriteNextCell(THtml html, const char* align = "left", int flags = 0);
    // HTML-only number cells ("%f", "%ld", "%d").
    void WriteDoubleCell(double value, const char* align = "left", int flags = 0, const char* attributes = nullptr);
    void WriteLongCell(long value, const char* align = "left", int flags = 0, const char* attributes = nullptr);
    void WriteIntCell(int value, const char* align = "left", int flags = 0, const char* attributes = nullptr);
    void WriteIntCell(int value, int flags);

    // Reads "~FLDVALS.TMP" in the output directory into named values.  1 when its first line names
    // `table` (any table when empty) and, when `caller` is given, the file was written by that window
    // (its "HWINDOW" line): a file left by an earlier record of another form is refused.
    int ReadFieldValues(const char* table, void* caller = nullptr);
    // The "SQL Error" box (unless showBox is false) and an entry in this context's log.
    void ReportSqlError(void* owner, TSQLStatement* statement, const char* statementText,
                        bool showBox = true);

    void* OutputWindow = nullptr;
    TOutputLine* OutputLines = nullptr;
    TBufferedFile* CsvFile = nullptr;
    TBufferedFile* HtmlFile = nullptr;
    char* Title = nullptr;
    char* OutputName;
    char* Heading;
    char* OutputDirectory;
    char* OutputBaseName;
    TNamedValue* Values = nullptr;

private:
    void Clear();
    void ShowOutputLine(void* owner);
    void WriteCellText(const char* text, bool escape, const char* align, int flags, const char* attributes);
    // The cell's opening tag and, for bold flags, "<b>"; its end after the text.
    void PutCellOpening(const char* align, int flags, const char* attributes);
    void PutCellEnd(int flags);
    // A text as a CSV field (after a comma unless first) and as an HTML cell, both written in one pass.
    void WriteTwinCell(const char* text, bool first, const char* align, int flags, const char* attributes);
    // The same for a cell without class or bold in one of the alignments every report uses, with short
    // attributes or none (most cells of a page), written with both files' positions held in locals;
    // false, having written nothing, for any other cell or when either file lacks a buffer of its own
    // with room for it.
    bool WritePlainTwinCell(const char* text, bool first, const char* align, const char* attributes);
    void WriteHtml(const char* text);
    bool claimed = false;
    TPageBytes cell;     // the cell being written, reused for every cell
    TPageBytes csvCell;  // its CSV field, while a cell goes to both files at once
};

// The reporting company (Company.REPORT_BY = 'Yes') into named values; 1 when found, else a warning box
// and 0.
int LoadReportingCompany(TReportContext& context, void* owner);
// The "SQL Error" box and an entry in ERRORLOG.log in the report folder.  The statement may be null.
void LogSqlError(void* owner, TSQLStatement* statement, const char* statementText);
// The same entry in ERRORLOG.log without the box: for look-ups whose failure the run rides out.
void LogSqlErrorQuietly(TSQLStatement* statement, const char* statementText);

// Where report pages go: WIN.INI [Korvel] InstallPath, else the Windows temporary folder.  Replaceable so
// that tests running side by side each have a folder of their own; returns the previous source.
using ReportFolderFn = void (*)(char* buffer, size_t size);
ReportFolderFn SetReportFolderSource(ReportFolderFn source);
void ReportFolder(char* buffer, size_t size);

// The e-mail address behind every page's help link ([Reports] HelpEnquiryAddress of the model's INI
// file, read by InitLibrary). No address is built in: while it is empty every page still has the link,
// a "mailto:" with the subject and no address, for the user's mail program to ask one.
extern char HelpEnquiryAddress[128];

}  // namespace report
