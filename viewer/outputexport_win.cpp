/*
 * Exports the body texts and tables of a document to one output file, plus a CSV file when the
 * format is HTML. WriteDocumentOutput opens the files in a report context and walks the body
 * elements in page order, and the table writers turn each row into a line and count the body rows.
 * The context's HtmlFile is the main output in every format, so the text formats write to it too.
 * Put skips a null file, which lets the HTML path run unchanged when the CSV file could not be
 * made.
 */
#include "outputexport.h"

#include <cstring>

#include "buffile.h"
#include "doctable.h"
#include "doctext.h"
#include "document.h"
#include "reportctx.h"
#include "webtext.h"
#include "asciitext.h"
#include "heapstr.h"

// The texts are also lookup keys: FindOutputFormat compares against them and the output dialog
// preselects "HTML text" by its wording, so a text changed here has to change there too.
const TOutputFormatInfo korvel::OutputFormats[3] = {{TOutputFormat::Comma, "Comma seperated text", ".csv"},
                                                    {TOutputFormat::Html, "HTML text", ".htm"},
                                                    {TOutputFormat::Tab, "Tab delimited text", ".txt"}};

TOutputFormatInfo korvel::FindOutputFormat(const char* text) {
    for (const TOutputFormatInfo& info : OutputFormats)
        if (text && SameNoCase(text, info.Text))
            return info;
    return TOutputFormatInfo{TOutputFormat::None, "", ""};
}

namespace {

// Where the last part of a path (the file's own name) begins.
size_t NameStart(const std::string& path) {
    // For "C:\out\a.txt" the last separator is at 6, so the name starts at 7. Without a separator
    // the whole path is the name.
    const size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? 0 : separator + 1;
}

} // namespace

std::string korvel::WithOutputExtension(const std::string& fileName, const char* extension) {
    const size_t start = NameStart(fileName);
    const size_t dot = fileName.rfind('.');
    // A full stop before the name belongs to a folder. "C:\v1.2\list" has its last one at 5 and
    // its name at 8, so the extension is only appended. "a.b.csv" loses just ".csv".
    return (dot == std::string::npos || dot < start ? fileName : fileName.substr(0, dot)) +
           (extension ? extension : "");
}

std::string korvel::WithDefaultExtension(const std::string& fileName, const char* extension) {
    // Any full stop in the name counts as an extension, so "sales 1.2" is returned unchanged.
    if (fileName.find('.', NameStart(fileName)) != std::string::npos)
        return fileName;
    return fileName + (extension ? extension : "");
}

namespace {

// Keeps the formatting tags in the text, for DocTextToHtml and the text formats; Plain leaves them
// out. A null cell gives the empty text in both.
std::string MarkedUp(TDocCell* cell) {
    std::string text;
    if (cell)
        cell->GetText(text, false);
    return text;
}

std::string Plain(TDocCell* cell) {
    std::string text;
    if (cell)
        cell->GetText(text, true);
    return text;
}

void Put(TBufferedFile* file, const std::string& text) {
    if (file)
        BufFPutS(text.c_str(), file);
}

// One row of a table in the text formats: cells separated, every further column of a cell's span an empty
// field.  Tab: marked-up texts as they are; comma: quoted, quotes doubled.
void PutTextRow(TBufferedFile* file, TDocRow* row, bool tab) {
    std::string line;
    bool first = true;
    // A cell "A" spanning two columns followed by "B" gives A, tab, tab, B in the tab format and
    // "A","","B" in the comma format, so later cells stay in their own columns.
    row->Cells().Each([&](TDocCell* cell) {
        if (!first)
            line += tab ? "\t" : ",";
        first = false;
        line += tab ? MarkedUp(cell) : CsvField(MarkedUp(cell).c_str());
        for (int extra = 1; extra < (cell ? cell->Span() : 1); ++extra)
            line += tab ? "\t" : ",\"\"";
    });
    Put(file, line + "\n");
}

// Counts columns, not cells: spans of 2 and 1 make 3. A null cell counts as one column, as it does
// where the rows are written.
int SpannedWidth(TDocRow* row) {
    int width = 0;
    row->Cells().Each([&](TDocCell* cell) { width += cell ? cell->Span() : 1; });
    return width;
}

// One row of the HTML page and its line of the CSV file.
void PutHtmlRow(report::TReportContext& context, TDocRow* row, bool heading, int padTo) {
    std::string html = "<tr>\n", csv;
    bool first = true;
    // Both lines are built in one walk over the cells, so the page and its CSV file agree. The
    // page takes the marked-up text, the CSV file the plain one.
    row->Cells().Each([&](TDocCell* cell) {
        const int span = cell ? cell->Span() : 1;
        const std::string text = DocTextToHtml(MarkedUp(cell));
        html += heading
                    ? "<th class='heading' colspan=" + std::to_string(span) + "><b>" + text + "</b></th>\n"
                    : "<td class='blank' colspan=" + std::to_string(span) + ">" + text + "</td>\n";
        if (!first)
            csv += ",";
        first = false;
        csv += CsvField(Plain(cell).c_str());
        for (int extra = 1; extra < span; ++extra)
            csv += ",\"\"";
    });
    const int width = SpannedWidth(row);
    // Under a heading five columns wide, a body row of three gets one filler cell spanning the
    // remaining two. The CSV line gets no such filler.
    if (!heading && width < padTo)
        html += "<td class='blank' colspan=" + std::to_string(padTo - width) + ">&nbsp;</td>\n";
    html += "</tr>\n";
    Put(context.HtmlFile, html);
    Put(context.CsvFile, csv + "\n");
}

int WriteHtmlTable(report::TReportContext& context, TDocTable* table) {
    Put(context.HtmlFile, "<p><table cellspacing=1 cellpadding=2 border=0 width=100%>\n");
    int widestHeading = 0, records = 0;
    // The heading rows go first because the widest of them sets the width the body rows are filled
    // up to. They are not counted as records.
    table->HeadingRows().Each([&](TDocRow* row) {
        if (!row)
            return;
        PutHtmlRow(context, row, true, 0);
        if (SpannedWidth(row) > widestHeading)
            widestHeading = SpannedWidth(row);
    });
    table->BodyRows().Each([&](TDocRow* row) {
        if (!row)
            return;
        PutHtmlRow(context, row, false, widestHeading);
        ++records;
    });
    Put(context.HtmlFile, "</table></p>\n");
    return records;
}

int WriteTextTable(TBufferedFile* file, TDocTable* table, bool tab, bool headings) {
    int records = 0;
    // Heading rows are written only on request and do not add to the count returned.
    if (headings)
        table->HeadingRows().Each([&](TDocRow* row) {
            if (row)
                PutTextRow(file, row, tab);
        });
    table->BodyRows().Each([&](TDocRow* row) {
        if (!row)
            return;
        PutTextRow(file, row, tab);
        ++records;
    });
    return records;
}

// Every body element of every page, in order.
template <class F> void EachBodyElement(TReportDocument& doc, F visit) {
    // PageAt gives null for an empty place in the page list, and such a page is passed over, as
    // are null items.
    for (int i = 0; i < doc.PageCount(); ++i)
        if (TDocPage* page = doc.PageAt(i))
            page->body.Each([&](TDocItem* item) {
                if (item)
                    visit(item);
            });
}

} // namespace

TOutputResult korvel::WriteDocumentOutput(TReportDocument& doc, TOutputFormat format, const std::string& file,
                                          bool headings, HWND owner) {
    TOutputResult result;
    report::TReportContext context(doc.title.c_str(), doc.title.c_str());
    // Opening for writing empties an existing file of that name. This happens before the format is
    // looked at, and a failure returns with Created still false.
    context.HtmlFile = BufFOpen(file.c_str(), "w");
    if (!context.HtmlFile)
        return result;
    result.Created = true;

    if (format == TOutputFormat::Html) {
        // The page links its CSV companion by the name beside it.
        const std::string name = file.substr(file.find_last_of("\\/:") + 1);
        // For "C:\out\list.htm" the base name is "list.htm" and the CSV file is
        // "C:\out\list.htm.csv". Without a separator npos + 1 wraps to 0, which takes the whole
        // name.
        AssignString(&context.OutputBaseName, name.c_str());
        context.CsvFile = BufFOpen((file + ".csv").c_str(), "w");
        // The company has to be in the context before WriteHtmlHead, which writes the company
        // block along with the head.
        report::LoadReportingCompany(context, owner);
        context.WriteHtmlHead(0, HtmlEscaped(doc.title.c_str()).c_str(), "", "",
                              "Version 1.00 2nd July 2003");
        EachBodyElement(doc, [&](TDocItem* item) {
            // Text elements are written but do not count as records; only table body rows do.
            if (item->Kind() == DocKindText) {
                auto* text = static_cast<TDocText*>(item);
                std::string marked, plain;
                text->GetText(marked, false);
                text->GetText(plain, true);
                Put(context.HtmlFile, "<p>" + DocTextToHtml(marked) + "</p>\n");
                Put(context.CsvFile, CsvField(plain.c_str()) + "\n");
            } else if (item->Kind() == DocKindTable) {
                result.Records += WriteHtmlTable(context, static_cast<TDocTable*>(item));
            }
        });
        Put(context.HtmlFile, "</body>\n</html>\n");
    } else {
        // Every format other than Html and Tab is written as comma text, including None, which is
        // what an unrecognised format text yields.
        const bool tab = format == TOutputFormat::Tab;
        EachBodyElement(doc, [&](TDocItem* item) {
            if (item->Kind() == DocKindText) {
                std::string text;
                static_cast<TDocText*>(item)->GetText(text, !tab);
                Put(context.HtmlFile, (tab ? text : CsvField(text.c_str())) + "\n");
            } else if (item->Kind() == DocKindTable) {
                result.Records +=
                    WriteTextTable(context.HtmlFile, static_cast<TDocTable*>(item), tab, headings);
            }
        });
    }
    if (context.CsvFile)
        BufFClose(context.CsvFile);
    BufFClose(context.HtmlFile);
    // The context lives until the return, so it must not go on holding pointers to closed files.
    context.CsvFile = context.HtmlFile = nullptr;
    return result;
}
