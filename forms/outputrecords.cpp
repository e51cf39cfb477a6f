/*
 * Turns rows of values into tab-delimited, comma-separated or HTML text, and holds the rules for
 * format names and file extensions. A TRecordWriter is fixed to one format when it is built and
 * expects its calls in page order: WritePageHead, WriteHeadingLine if wanted, WriteRow for the
 * rows, then WritePageEnd. In HTML the heading and the rows go out twice, as table cells to the
 * page and as CSV lines to the companion. The head and end calls do nothing in other formats, so a
 * caller need not ask which one is in use.
 */
#include "outputrecords.h"

#include <cstring>
#include <utility>

#include "asciitext.h"
#include "namedvalues.h"
#include "paths.h"
#include "webtext.h"

namespace {

const char* const FormatNames[] = {"Tab delimited text", "Comma seperated text", "HTML text"};
// One entry more than the names: the empty one at index 3 serves OUTPUT_NO_FORMAT and numbers out
// of range.
const char* const FormatExtensions[] = {".txt", ".csv", ".htm", ""};

// The page's style block, line by line.
const char* const StyleLines[] = {
    "<style type=\"text/css\">",
    "body{font-family:verdana;font-size:8pt;}",
    "td{font-family:verdana;",
    "   font-size:8pt}",
    "tr{font-family:verdana;font-size:8pt;}",
    ".blank{background-color:#FFFFFF;}",
    ".title{font-family:verdana;",
    "       background-color:#A6CAF0;",
    "       color:black;",
    "       font-weight:bold;",
    "       font-size:8pt}",
    ".even{font-family:verdana;",
    "       background-color:white;",
    "       color:black;",
    "       font-size:8pt}",
    ".odd{font-family:verdana;",
    "       background-color:#EEEEEE;",
    "       color:black;",
    "       font-size:8pt}",
    "</style>",
};

// The company rows of the heading block: column, element id, text before the value.
struct TCompanyLine {
    const char* Column;
    const char* Id;
    const char* Label;
};
const TCompanyLine CompanyLines[] = {
    {"ADDRESS", "address", "Address: "}, {"PHONE", "phone", "Phone: "},         {"FAX", "fax", "Fax: "},
    {"EMAIL", "email", "Email: "},       {"WEB_SITE", "website", "Web Site: "},
};

// Appends `part` to a line of parts separated by `separator`; `first` says whether it is the first part.
void AppendPart(std::string& line, bool first, const char* separator, const std::string& part) {
    if (!first)
        line.append(separator);
    line.append(part);
}

// Escapes a text for the page; null counts as empty, so page head fields may be left null.
std::string Html(const char* text) {
    return HtmlEscaped(text ? text : "");
}

} // namespace

const char* korvel::OutputFormatName(int format) {
    // Any other number, OUTPUT_NO_FORMAT included, gives an empty text and not null.
    return format >= 0 && format < 3 ? FormatNames[format] : "";
}

int korvel::OutputFormatOf(const char* text) {
    for (int n = 0; n < 3; n++)
        if (SameNoCase(text ? text : "", FormatNames[n]))
            return n;
    return OUTPUT_NO_FORMAT;
}

const char* korvel::FileNamePart(const char* path) {
    const char* part = path;
    // The part restarts after each separator, so a path ending in one gives an empty last part.
    // The result points into `path` and lives no longer than it does.
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            part = p + 1;
    return part;
}

std::string korvel::WithFormatExtension(const char* fileName, int format) {
    std::string name = fileName ? fileName : "";
    // The start of the last part decides whether the dot counts. In "c:\my.dir\list" the part
    // starts at 10 and the last dot is at 5, so nothing is cut and the CSV name is
    // "c:\my.dir\list.csv"; "list.old.txt" loses just ".txt" and becomes "list.old.csv".
    size_t partStart = static_cast<size_t>(FileNamePart(name.c_str()) - name.c_str());
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot >= partStart)
        name.erase(dot);
    return name + FormatExtensions[format >= 0 && format <= 3 ? format : 3];
}

std::string korvel::CompanionFileName(const char* fileName) {
    return WithFormatExtension(fileName, OUTPUT_COMMA);
}

bool korvel::CompanionIsThePage(const char* fileName) {
    // Compared as the file system names them: the page "x.csv " is the companion x.csv itself.
    return SameNoCase(FileSystemPath(CompanionFileName(fileName)).c_str(),
                      FileSystemPath(fileName ? fileName : "").c_str());
}

// The companion is dropped for formats other than HTML, which turns CompanionLine into a no-op.
// The writer closes neither file; that stays with the caller.
TRecordWriter::TRecordWriter(TBufferedFile* output, TBufferedFile* companion, int format,
                             std::vector<TExportColumn> columns)
    : output_(output), companion_(format == OUTPUT_HTML ? companion : nullptr), format_(format),
      columns_(std::move(columns)) {}

void TRecordWriter::Line(const std::string& text) {
    BufFPutS(text.c_str(), output_);
    BufFPutS("\n", output_);
}

void TRecordWriter::CompanionLine(const std::string& text) {
    if (!companion_)
        return;
    BufFPutS(text.c_str(), companion_);
    BufFPutS("\n", companion_);
}

void TRecordWriter::WritePageHead(const TExportPageHead& head) {
    if (format_ != OUTPUT_HTML)
        return;
    Line("<html>");
    Line("<head>");
    Line(std::string("<meta http-equiv='Content-Type' content='text/html; charset=") + Html(head.Charset) +
         "'>");
    Line("<title>" + Html(head.ModelName) + ": Output of records from the " + Html(head.EntityCaption) +
         " Table</title>");
    for (const char* line : StyleLines)
        Line(line);
    const TNamedValueList* company = head.Company;
    // Get returns the shared empty text for an absent column, so `name` is never built from null.
    std::string name = company ? company->Get("NAME") : "";
    if (company) {
        Line("<SCRIPT>");
        Line("function hrh() {");
        Line("    sitad.style.display='none';");
        Line("    license.style.display='none';");
        // The same emptiness test decides below whether the row is written, so the script names a
        // company row only when the page has an element of that id. Change both tests together.
        for (const TCompanyLine& row : CompanyLines)
            if (*company->Get(row.Column))
                Line(std::string("    ") + row.Id + ".style.display='none';");
        for (const char* id : {"hr1", "hr2", "help", "csv", "info", "hide"})
            Line(std::string("    ") + id + ".style.display='none';");
        Line("}");
        Line("</SCRIPT>");
    }
    Line("</head>");
    Line("<body>");
    if (company) {
        // Two layers in this order: the address is encoded as a URL first, then the result is
        // escaped for the HTML attribute around it.
        Line(" <A id=sitad HREF='" + Html(UrlEncoded(head.MakerAddress, "/:?=&#@%+,;~").c_str()) +
             "'><IMG alt='Norvane Web Site' src='sitad.jpg' style='LEFT: 657px; POSITION: absolute; TOP: "
             "18px; "
             "Z-INDEX: 100'></a>");
        Line("");
        Line("<TABLE>");
        Line(" <TR id=license class='blank'><TD class='blank'>");
        Line("  <p><B>Licensed to :" + Html(name.c_str()) + "</B></p>");
        Line("</TD></TR>");
        for (const TCompanyLine& row : CompanyLines) {
            // An empty column gives no row: a company without a FAX value has neither a "Fax: "
            // line nor an element with the id fax.
            const char* value = company->Get(row.Column);
            if (!*value)
                continue;
            Line(std::string(" <TR id=") + row.Id + " class='blank'><TD class='blank'>");
            Line(std::string("  <p><B>") + row.Label + Html(value) + "</B></p>");
            Line(" </TD></TR>");
        }
        Line("</TABLE>");
        Line("<HR id=hr1>");
        Line("<TABLE width='100%'>");
        Line(" <TR><TD align='CENTER' class='odd'>");
        Line("  <p><B>" + Html(head.ModelName) + ": Output of records from the " + Html(head.EntityCaption) +
             " Table</B></p>");
        Line(" </TD>");
        Line(" <TD align='CENTER' class='odd'>");
        Line("  <p><B>Report Date&nbsp;</b></br>" + Html(head.ReportDate) + "</p>");
        Line("  </Td>");
        Line("</TR>");
        Line("</TABLE>");
        Line("<HR id=hr2>");
        // A null link means that there is no companion file to offer.
        if (head.CompanionLink)
            Line("<A id=csv HREF='" + Html(UrlEncoded(head.CompanionLink).c_str()) +
                 "'>Download CSV File</a>");
        // The names are encoded one by one, because the text between them is already encoded: its
        // %20 would be spoiled by encoding the whole subject again. Html then escapes the finished
        // address for the attribute.
        std::string mail = UrlEncoded(head.HelpAddress, "@+") + "?Subject=Tarrow%20Enquiry%20from%20" +
                           UrlEncoded(name.c_str()) + "%20:%20using%20Standard%20Report%20on%20" +
                           UrlEncoded(head.EntityCaption);
        Line("&nbsp;&nbsp;<A id=help href='mailto:" + Html(mail.c_str()) +
             "'>Email Help Enquiry to Norvane </a>");
        Line("&nbsp;&nbsp;");
        Line("<INPUT id=hide TYPE=button onclick='hrh()' VALUE='Hide Report Heading'>");
        Line("<p id=info>&nbsp;&nbsp;Click on Refresh button to restore</p>");
    }
    // Written with or without a company, since the heading line and the rows need an open table
    // and WritePageEnd closes it.
    Line("<table cellspacing=1 cellpadding=2 border=0 width=100%>");
}

void TRecordWriter::WriteHeadingLine() {
    std::string line, csv;
    switch (format_) {
    case OUTPUT_TAB:
        for (size_t n = 0; n < columns_.size(); n++)
            AppendPart(line, n == 0, "\t", columns_[n].Label);
        Line(line);
        break;
    case OUTPUT_COMMA:
        for (size_t n = 0; n < columns_.size(); n++)
            AppendPart(line, n == 0, ",", CsvField(columns_[n].Label.c_str()));
        Line(line);
        break;
    case OUTPUT_HTML:
        Line("<tr class='title'>");
        for (const TExportColumn& column : columns_) {
            Line("<td class='title'><b>" + Html(column.Label.c_str()) + "</b></td>");
            // The loop has no index, so the first column is known by its address. front() is valid
            // here because the loop body runs only when there are columns.
            AppendPart(csv, &column == &columns_.front(), ",", CsvField(column.Label.c_str()));
        }
        Line("</tr>");
        CompanionLine(csv);
        break;
    default:
        // With no format the heading is one empty line, whatever the columns are.
        Line("");
        break;
    }
}

void TRecordWriter::WriteRow(int index, const std::vector<std::string>& values) {
    std::string line, csv;
    // The shorter of the two lists sets the cell count: 2 values for 3 columns give 2 cells, and 4
    // values give 3. This also keeps columns_[n] in range in the HTML case.
    const size_t count = values.size() < columns_.size() ? values.size() : columns_.size();
    const std::vector<std::string> tokens(values.begin(), values.begin() + static_cast<long>(count));
    switch (format_) {
    case OUTPUT_TAB:
        for (size_t n = 0; n < tokens.size(); n++) {
            std::string value = tokens[n];
            // Done before the spreadsheet test, so that the test sees the value as it will be
            // written.
            for (char& c : value)
                if (c == '\t' || c == '\r' || c == '\n')
                    c = ' ';
            // As in the CSV file: a value a spreadsheet would compute is shown as text.
            if (SpreadsheetWouldCompute(value.c_str()))
                value.insert(value.begin(), '\'');
            AppendPart(line, n == 0, "\t", value);
        }
        Line(line);
        break;
    case OUTPUT_COMMA: {
        for (size_t n = 0; n < tokens.size(); n++)
            AppendPart(line, n == 0, ",", CsvField(tokens[n].c_str()));
        Line(line);
        break;
    }
    case OUTPUT_HTML: {
        Line(index % 2 == 0 ? "<tr class='even'>" : "<tr class='odd'>");
        for (size_t n = 0; n < tokens.size(); n++) {
            const char* open = columns_[n].Numeric ? "<td class='odd' align='right'>" : "<td class='odd'>";
            Line(open + Html(tokens[n].c_str()) + "</td>");
            // The companion gets the value itself and not the escaped page text, with CsvField
            // doing the quoting.
            AppendPart(csv, n == 0, ",", CsvField(tokens[n].c_str()));
        }
        Line("</tr>");
        CompanionLine(csv);
        break;
    }
    default:
        return; // no format: nothing is written, so no row counts
    }
    // Reached by the three real formats alone; the dialog reports this count to the user.
    rowsWritten_++;
}

void TRecordWriter::WritePageEnd() {
    if (format_ != OUTPUT_HTML)
        return;
    // Closes the table, body and html elements that WritePageHead opened, innermost first.
    Line("</table>");
    Line("</body>");
    Line("</html>");
}
