// The record export: every row of a list view written as tab-delimited text, comma-separated text, or an
// HTML page with a comma-separated companion file, from the "&Report" button of the view and find lists.
//
// The writer is portable and writes through the buffered files in text mode (each line ends CR LF).  Every
// text from the database or the model is made safe for where it goes: CSV fields are quoted with their
// quotes doubled, HTML texts are escaped and the page names its character set.  The dialog
// (TOutputRecordsDlg) gathers the file name, format and options, fetches the rows and runs the writer.
#pragma once

#include <string>
#include <vector>

#include "buffile.h"

class TNamedValueList;

enum : int { OUTPUT_TAB = 0, OUTPUT_COMMA = 1, OUTPUT_HTML = 2, OUTPUT_NO_FORMAT = 3 };

namespace korvel {
// "Tab delimited text", "Comma seperated text", "HTML text" by number (0 to 2).
const char* OutputFormatName(int format);
// The number of a format's name (any case), or OUTPUT_NO_FORMAT for any other text.
int OutputFormatOf(const char* text);
// The file name with the format's extension (".txt", ".csv", ".htm"; none for OUTPUT_NO_FORMAT) in place
// of its own: the name is cut before the last "." of its last part, so a dot in a folder name stays.
std::string WithFormatExtension(const char* fileName, int format);
// The HTML page's comma-separated companion: the same name with ".csv".
std::string CompanionFileName(const char* fileName);
// Whether a page of that name and its companion would be one file (a page named "x.csv").
bool CompanionIsThePage(const char* fileName);
// The last part of a path (after the last "\" or "/").
const char* FileNamePart(const char* path);
} // namespace korvel

// One column of the export, in list order.
struct TExportColumn {
    std::string Label; // the attribute's label
    int Numeric;       // 1: a NUMERIC, DECIMAL or INTEGER attribute, right-aligned in the page
};

// What the HTML page's head and heading block show.
struct TExportPageHead {
    const char* ModelName;
    const char* EntityCaption;
    const char* CompanionLink;      // the companion's file name, as the page links to it
    const char* ReportDate;         // "DD/MM/YYYY"
    const char* Charset;            // the character set of the page's 8-bit texts
    const char* MakerAddress;       // the advertising link's target (a setting)
    const char* HelpAddress;        // the help link's e-mail address (a setting)
    const TNamedValueList* Company; // the reporting company's columns, or null when there is none
};

class TRecordWriter {
public:
    // `companion`: the HTML page's CSV companion, or null (the page is then written without one).
    TRecordWriter(TBufferedFile* output, TBufferedFile* companion, int format,
                  std::vector<TExportColumn> columns);

    // The page head and heading block, then the table's opening line (HTML only).
    void WritePageHead(const TExportPageHead& head);
    void WriteHeadingLine();
    // Row `index` (0 first) from its values, one a column; missing trailing values give no cells.  A value
    // stays one cell whatever it holds; in the tab-delimited text, which has no escape, a TAB or line
    // break inside a value is written as a blank.
    void WriteRow(int index, const std::vector<std::string>& values);
    // The end of the page (HTML only).
    void WritePageEnd();
    // The rows written so far: none for a format that writes no rows.
    long RowsWritten() const { return rowsWritten_; }

private:
    void Line(const std::string& text);
    void CompanionLine(const std::string& text);

    TBufferedFile* output_;
    TBufferedFile* companion_;
    int format_;
    std::vector<TExportColumn> columns_;
    long rowsWritten_ = 0;
};

#if defined(_WIN32)
class TRecListBox;
// The "&Report" button of a list dialog: runs the export dialog modal over `parent` for the list view.
void RunOutputRecords(void* parent, TRecListBox* listBox);
#endif

using namespace korvel;
