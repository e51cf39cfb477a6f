// The document's records written to a file: its text elements and tables, page by page (headers and
// footers are not exported), as tab-delimited text, comma-separated text, or an HTML page in the report
// library's page style with a CSV file beside it.
#pragma once

#include <windows.h>

#include <string>

class TReportDocument;

namespace korvel {

enum class TOutputFormat { None, Tab, Comma, Html };

struct TOutputFormatInfo {
    TOutputFormat Format;
    const char* Text;      // as the format list shows it
    const char* Extension; // with its full stop
};

// The three formats in the order the list shows them (alphabetical).
extern const TOutputFormatInfo OutputFormats[3];

// The format whose text equals `text` in any letter case; None (no extension) for any other text.
TOutputFormatInfo FindOutputFormat(const char* text);
// The file name with the extension of its last part (after the last "\", "/" or ":"; from its last full
// stop) replaced by `extension` (removed when empty); full stops in folder names are left alone.
std::string WithOutputExtension(const std::string& fileName, const char* extension);
// The file name with `extension` appended when its last part has no full stop.
std::string WithDefaultExtension(const std::string& fileName, const char* extension);

struct TOutputResult {
    bool Created = false; // false: the output file could not be created, nothing was written
    int Records = 0;      // body rows written
};

// Writes the document to `file` (HTML: also `file` + ".csv"; a CSV file that cannot be made is skipped).
// Text fields of the comma formats are quoted with their quotes doubled; HTML texts are escaped, the
// document's bold, italic, underline and line-break tags kept.  The HTML page's head and company block
// are those of every report page (the company is read for `owner`).  Heading rows go to the text formats
// only with `headings`; the HTML page always has them.
TOutputResult WriteDocumentOutput(TReportDocument& doc, TOutputFormat format, const std::string& file,
                                  bool headings, HWND owner);

} // namespace korvel
using namespace korvel;
