// The report page writer: the reporting company, the page head and the table cells of every report page
// with their CSV twins.  The texts are the system's own; what comes from the database or the user is
// escaped on the way in (htmltext.h).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "heapstr.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"

namespace report {

namespace {

// The names double as the keys the values are stored under, so a GetValue call must use the same
// spelling. Each name must also stand in the select list of LoadReportingCompany, where the
// columns are read by name and not by position.
const char* const CompanyColumns[] = {"REPORT_BY", "NAME",  "CONTACT",   "ADDRESS", "SUBURB",
                                      "STATE",     "POSTCODE", "PHONE", "FAX",     "EMAIL",
                                      "SALES_TAX", "ABN",   "ACN",       "WEB_SITE"};

// The rows of the company block and the lines of the hide script, in page order.
struct TCompanyRow {
    // Key for GetValue; one of CompanyColumns.
    const char* Column;
    // Used both as the id of the table row and as the element name in the hide script, so the two
    // cannot drift apart.
    const char* Id;
    // Put on the page unescaped, so it has to be valid HTML as it stands.
    const char* Label;
};
// NAME has no entry: its row has the fixed id "license" and is written even when the value is
// empty.
const TCompanyRow CompanyRows[] = {{"ADDRESS", "address", "Address: "},
                                   {"PHONE", "phone", "Phone: "},
                                   {"FAX", "fax", "Fax: "},
                                   {"EMAIL", "email", "Email: "},
                                   {"WEB_SITE", "website", "Web Site: "}};

// The cell-flag bits that add attributes, in the order they are written.
struct TCellClass {
    // A single bit inside CellClassMask; a bit outside the mask would be skipped before this table
    // is looked at.
    int Bit;
    const char* Attribute;
};
// The order matters when flags hold two class bits: both attributes are written, and a browser
// keeps the first of two attributes with the same name. With 0x40000 and 0x80000 together the cell
// is red, not yellow.
const TCellClass CellClasses[] = {{0x400, " nowrap"},
                                  {0x800, " class='heading'"},
                                  {0x10000, " class='headingv'"},
                                  {0x40000, " class='red'"},
                                  {0x80000, " class='yellowrow'"},
                                  {0x1000, " class='blank'"},
                                  {0x2000, " class='balance'"},
                                  {0x20000, " class='balanceLarge'"},
                                  {0x4000, " class='subheading'"},
                                  {0x8000, " class='bgselection'"},
                                  {0x100000, " class='leftborder'"},
                                  {0x200000, " class='green'"},
                                  {0x400000, " class='bluerow'"},
                                  {0x800000, " class='orange'"},
                                  {0x1000000, " class='white'"},
                                  {0x2000000, " class='pink'"}};

// The style sheet's rules: selector and the properties before the common border.
struct TStyleRule {
    const char* Selector;
    // Ends with a semicolon and without a closing brace, because BorderText follows directly and
    // closes the rule.
    const char* Properties;
};
const char* const BorderText = "border: thin; border-width: 1px; border-style: solid; border-color: #778899;}\n";
const TStyleRule Rules[] = {
    {"tr", "font-family:verdana;font-size:10;background-color:#EEEEEE;"},
    {"td", "font-family:verdana;font-size:10;background-color:#EEEEEE;"},
    {".heading", "background-color:#A6CAF0;"},
    {".headingv", "background-color:#A6CAF0;writing-mode:tb-rl;"},
    {".blank", "background-color:#FFFFFF;"},
    {".red", "background-color:#FF6347;"},
    {".balance", "font-size:8pt;background-color:#F5F5DC;"},
    {".balanceLarge", "font-size:10pt; background-color:#40E0D0;"},
    {".yellowrow", "background-color:#FFFF00;"},
    {".bluerow", "background-color:#6495ED;"},
    {".green", "background-color:#90EE90;"},
    {".orange", "background-color:#FFA500;"},
    {".white", "background-color:#F5F5F5;"},
    {".pink", "background-color:#FFC0FB;"},
    {".black", "font-family: Arial; font-size: 10px; color: #FFFFFF;background-color:#000000;"}};
// Rule order of the two blocks (indexes into Rules); the screen block has red after balanceLarge.
const int PrintOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// Each order holds every index of Rules once. The length 15 is part of PutStyleBlock's parameter
// type, so a new rule needs an entry in both orders and a new length there.
const int ScreenOrder[] = {0, 1, 2, 3, 4, 6, 7, 5, 8, 9, 10, 11, 12, 13, 14};

// Accepts "yes" in any mix of cases and nothing longer. The tests run left to right and stop at
// the first mismatch, so a shorter text is not read past its terminator; the text must not be
// null.
bool IsYes(const char* text) {
    return (text[0] == 'Y' || text[0] == 'y') && (text[1] == 'E' || text[1] == 'e') &&
           (text[2] == 'S' || text[2] == 's') && text[3] == '\0';
}

// The flag bits that give a cell a class or "nowrap" (CellClasses).
constexpr int CellClassMask = 0x3FFFC00;

// Each attribute text brings its own leading space, so this is called after the closing quote of
// align and before the '>'.
void PutCellAttributes(TPageBytes& out, int flags) {
    if (!(flags & CellClassMask))
        return;
    for (const TCellClass& cellClass : CellClasses)
        if (flags & cellClass.Bit)
            out.PutText(cellClass.Attribute);
}

// N counts the literal's terminator, so the whole text has to match: "centered" differs from
// "center" at index 6, where the literal has its '\0'. A shorter text differs at its own
// terminator, which ends the loop before anything behind it is read.
template <size_t N> bool SameText(const char* text, const char (&literal)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (text[i] != literal[i])
            return false;
    return true;
}

// The alignment of a cell: the three that every report uses as literals, any other text escaped.  The
// first letter picks the one literal to compare with (a cell is written a million times in a large page).
void PutAlign(TPageBytes& out, const char* align) {
    // The comparison is case-sensitive, so "CENTER" goes to the last branch.
    if (align[0] == 'c' && SameText(align, "center"))
        out.PutLiteral("center");
    else if (align[0] == 'l' && SameText(align, "left"))
        out.PutLiteral("left");
    else if (align[0] == 'r' && SameText(align, "right"))
        out.PutLiteral("right");
    else
        out.PutHtmlEscaped(align);
}

// The opening tag of a cell without class or attributes in one of the three alignments every report uses,
// written as one literal (most cells of a page are such); false for any other alignment.
bool PutCommonOpening(TPageBytes& out, const char* align) {
    // Nothing is written before a false is returned, so PutCellOpening can still write the whole
    // tag itself. An empty align falls to the default case.
    switch (align[0]) {
    case 'c':
        if (!SameText(align, "center"))
            return false;
        out.PutLiteral("<td align='center'>");
        return true;
    case 'l':
        if (!SameText(align, "left"))
            return false;
        out.PutLiteral("<td align='left'>");
        return true;
    case 'r':
        if (!SameText(align, "right"))
            return false;
        out.PutLiteral("<td align='right'>");
        return true;
    default:
        return false;
    }
}

// A rule is put together from three parts: index 2 gives ".heading{", then its background colour,
// then the common border with the closing brace.
void PutStyleBlock(std::string& page, const int (&order)[15]) {
    page += "body{font-family:verdana;font-size:10;}\n";
    for (int index : order) {
        page += Rules[index].Selector;
        page += "{";
        page += Rules[index].Properties;
        page += BorderText;
    }
}

}  // namespace

// Copies the company marked for reporting into the context, where WriteHtmlHead and
// PrintCompanyHeader pick the values up with GetValue. Returns 1 when a row was found; otherwise
// it sets no value, shows a warning over the owner window and returns 0.
int LoadReportingCompany(TReportContext& context, void* owner) {
    TReportConnection connection(OpenReportConnection());
    int found = 0;
    {
        // The inner block ends the statement's life before the message box below can open, and
        // while the connection it uses still exists.
        TSQLStatement statement(connection.get());
        statement.ExecDirect("select REPORT_BY,NAME,CONTACT,ADDRESS,SUBURB,STATE,POSTCODE,PHONE,FAX,EMAIL,"
                             "SALES_TAX,ABN,ACN,WEB_SITE from Company WHERE REPORT_BY = 'Yes'");
        // A Fetch result of 0 means a row was read. Only the first row is taken, even if several
        // companies are marked.
        if (statement.Succeeded() && statement.Fetch() == 0) {
            char* text = nullptr;
            // One borrowed buffer serves all the columns: each value is passed to SetValue before
            // the next read overwrites it, and the buffer is given back after the loop.
            TakeTempString(&text);
            for (const char* column : CompanyColumns) {
                statement.GetTextByName(column, text, TEMP_STRING_SIZE);
                context.SetValue(column, text);
            }
            ReleaseTempString(&text);
            found = 1;
        }
        statement.CloseCursor();
    }
    if (!found)
        AppMessageBox(owner, "No Default for Reporting by Company has been set up.", "Warning Message",
                      AppBoxIconWarning);
    return found;
}

// Does nothing when no page file is open. The text goes out as it is, so callers escape foreign
// values beforehand.
void TReportContext::WriteHtml(const char* text) {
    if (HtmlFile)
        BufFPutS(text, HtmlFile);
}

// Builds the head in one string and writes it in one go, leaving the body open for the rows that
// follow. The company values come from the context, so LoadReportingCompany has to run first. The
// four cells are put as ready HTML, so the caller must escape what they contain; Title and Heading
// are escaped here.
void TReportContext::WriteHtmlHead(int noScript, const char* cell1, const char* cell2, const char* cell3,
                                   const char* cell4, int csvLink, int landscape) {
    // Both start empty, so a failed query or an empty report_options table counts as "no": no
    // company block and no added title.
    char addTitle[64] = "", companyDetails[64] = "";
    TReportConnection connection(OpenReportConnection());
    TSQLStatement statement(connection.get());
    statement.ExecDirect(" select add_title,Company_Details from report_options");
    if (statement.Succeeded() && statement.Fetch() == 0) {
        statement.GetTextByName("add_title", addTitle, sizeof addTitle);
        statement.GetTextByName("Company_Details", companyDetails, sizeof companyDetails);
    }
    statement.CloseCursor();
    const bool showCompany = IsYes(companyDetails);

    std::string page = "<html>\n<head>\n";
    page += "<meta http-equiv='Content-Type' content='text/html; charset=";
    page += PageCharset();
    page += "'>\n<title>";
    AppendHtmlEscaped(page, Title);
    page += "</title>\n";
    // The function is written even when the company block is left out, but its button comes only
    // with the block, so the elements it names exist when the button is pressed.
    if (!noScript) {
        page += "<SCRIPT>\nfunction hrh() {\n    sitad.style.display='none';\n    license.style.display='none';\n";
        // Must skip the same empty values as the row loop further down. A line for an element that
        // is not on the page would raise a script error and leave the lines after it undone.
        for (const TCompanyRow& row : CompanyRows)
            if (*GetValue(row.Column))
                page += std::string("    ") + row.Id + ".style.display='none';\n";
        page += "    hr1.style.display='none';\n    hr2.style.display='none';\n    help.style.display='none';\n";
        // Tied to the same condition as the link with the id csv below, for the same reason.
        if (csvLink)
            page += "    csv.style.display='none';\n";
        page += "    info.style.display='none';\n    hide.style.display='none';\n}\n</SCRIPT>\n";
    }
    page += "<style type=\"text/css\">\n";
    page += landscape ? "@page {size: landscape; margin: 2cm;}\n" : "@page {size: auto; margin: 2cm;}\n";
    page += "@media print{\n";
    PutStyleBlock(page, PrintOrder);
    page += "}\n@media screen{\n";
    PutStyleBlock(page, ScreenOrder);
    page += "}\n</style>\n</head>\n <body>\n";
    // Without script the page gets only its head, styles and opening body tag; the company block,
    // heading table and links are all left out.
    if (noScript) {
        WriteHtml(page.c_str());
        return;
    }
    if (showCompany) {
        // The scheme is written here, so WEB_SITE is expected to hold the address without it. The
        // value is URL-encoded first and HTML-escaped second, because the browser undoes the
        // escaping of an attribute before it reads the link.
        page += " <A id=sitad HREF='http://";
        AppendHtmlEscaped(page, UrlEncoded(GetValue("WEB_SITE"), "/:?=&#@%+,;").c_str());
        page += "'><IMG alt='Web Site' src='sitad.jpg' style='LEFT: 657px; POSITION: absolute; TOP: 18px; "
                "Z-INDEX: 100'></a>\n\n<TABLE>\n <TR id=license class='blank'><TD class='blank'>\n  <p><B>Licensed "
                "to :";
        AppendHtmlEscaped(page, GetValue("NAME"));
        page += "</B></p>\n</TD></TR>\n";
        for (const TCompanyRow& row : CompanyRows) {
            const char* value = GetValue(row.Column);
            if (!*value)
                continue;
            page += std::string(" <TR id=") + row.Id + " class='blank'><TD class='blank'>\n  <p><B>" + row.Label;
            AppendHtmlEscaped(page, value);
            page += "</B></p>\n </TD></TR>\n";
        }
        page += "</TABLE>\n<HR id=hr1>\n";
    }
    page += "<TABLE width='100%'>\n <TR><TD align='CENTER'>\n  <p><B>";
    AppendHtmlEscaped(page, Heading);
    page += "</B></p>\n </Td>\n";
    // A null or empty cell leaves out its whole column, so the table has between two and six
    // columns: heading and date, plus up to four cells. The fourth comes after the date.
    for (const char* cell : {cell1, cell2, cell3}) {
        if (cell && *cell)
            page += std::string(" <TD align='CENTER'>\n<p>") + cell + "</p>\n</TD>\n";
    }
    TSystemTime now = LocalTimeNow();
    page += " <TD align='CENTER'>\n  <p><B>Report Date&nbsp; Time</b></br>";
    page += report::FormatSystemTime(&now, "dd/mm/yyyy HH24:mi");
    page += "</p>\n  </Td>\n";
    if (cell4 && *cell4)
        page += std::string(" <TD align='CENTER'>\n<p>") + cell4 + "</p>\n</TD>\n";
    page += "</TR>\n</TABLE>\n<HR id=hr2>\n";
    if (csvLink) {
        page += "<A id=csv HREF='";
        // The link is relative, so the CSV file has to lie beside the page under the same base
        // name.
        AppendHtmlEscaped(page, UrlEncoded(OutputBaseName).c_str());
        page += ".csv'>Download CSV File</a>\n";
    }
    page += "&nbsp;&nbsp;<A id=help href='mailto:";
    // Each part is encoded on its own so that the '?' and '=' between them stay separators.
    // Encoding the finished string instead would turn the "%20" in the literals into "%2520". HTML
    // escaping comes last and covers the whole attribute value.
    std::string mail = UrlEncoded(HelpEnquiryAddress, "@+");
    mail += "?Subject=Tarrow%20Enquiry%20from%20";
    AppendUrlEncoded(mail, GetValue("NAME"));
    mail += "%20:%20using%20Report%20:%20";
    AppendUrlEncoded(mail, Title);
    AppendHtmlEscaped(page, mail.c_str());
    page += "'>Email Help Enquiry to Norvane </a>\n";
    page += "&nbsp;&nbsp;<A href='#' onclick=self.close()>Close Report</A>\n"
            "&nbsp;&nbsp;<A href='#' onclick=window.open('calculator.htm',null,'height=200,width=350,status=no,"
            "toolbar=no,menubar=no,location=no,top=200,left=300')>Calculator</A>\n&nbsp;&nbsp;\n";
    if (showCompany)
        page += "<INPUT id=hide TYPE=button onclick='hrh()' VALUE='Hide Report Heading'>\n<p "
                "id=info>&nbsp;&nbsp;Click on Refresh button to restore</p>\n";
    else
        page += "<br><br>\n";
    // Puts the heading a second time, centred below the links, when add_title is "yes"; hrh() does
    // not hide this one.
    if (Heading && *Heading && IsYes(addTitle)) {
        page += "<p align=center><b><font size=2>";
        AppendHtmlEscaped(page, Heading);
        page += "</font></b></p>\n";
    }
    WriteHtml(page.c_str());
}

// When this follows WriteHtmlHead, its body rule overrides the earlier one because later rules of
// equal weight win.
void TReportContext::WriteFormStyles() {
    WriteHtml("<style>\n"
              "body{font-family:Arial;font-size:10pt;color:#000000;background-color:#FFFFFF}\n"
              "table{background-color:#CCCCCC;}\n"
              ".blank{background-color:#FFFFFF;}\n"
              ".textboxhead{font-family:Arial;font-size:10;}\n"
              ".textboxsmall{font-family:Arial;font-size:10;background-color:#FFFFFF;}\n"
              ".textboxheadbold{font-family:Arial;font-size:10;font-weight:bold;}\n"
              ".official{font-family:Arial;font-size:12;}\n"
              ".formheading{font-family:Arial;font-size:16;font-weight:bold;}\n"
              "</style>\n");
}

// Starts a CSV row. Commas are put in front of the later fields by WriteCsvNext, so no row ends in
// a stray comma; the line end is not written here.
void TReportContext::WriteCsvFirst(const char* text) {
    if (!CsvFile)
        return;
    cell.Start(CsvFile);
    cell.PutCsvField(text);
    cell.Finish();
}

void TReportContext::WriteCsvNext(const char* text) {
    if (!CsvFile)
        return;
    // The member cell serves the CSV file here and the page elsewhere, so each use must reach
    // Finish before the next Start.
    cell.Start(CsvFile);
    cell.PutLiteral(",");
    cell.PutCsvField(text);
    cell.Finish();
}

void TReportContext::PutCellOpening(const char* align, int flags, const char* attributes) {
    // The single-literal opening fits only a cell without class bits and with null attributes. An
    // empty attributes string is not null: it takes the long way and gives "<td align='left' >".
    if (attributes || (flags & CellClassMask) || !PutCommonOpening(cell, align ? align : "left")) {
        cell.PutLiteral("<td align='");
        PutAlign(cell, align ? align : "left");
        cell.PutLiteral("'");
        PutCellAttributes(cell, flags);
        if (attributes) {
            cell.PutLiteral(" ");
            cell.PutText(attributes);
        }
        cell.PutLiteral(">");
    }
    // PutCellEnd must get the same flags, or the bold tag is left unbalanced.
    if (flags & CellBoldMask)
        cell.PutLiteral("<b>");
}

void TReportContext::PutCellEnd(int flags) {
    if (flags & CellBoldMask)
        cell.PutLiteral("</b></td>");
    else
        cell.PutLiteral("</td>");
    cell.PutLineEnd();
}

// Writes the page cell only, with no CSV twin. With escape false the text must already be valid
// HTML, as numbers and THtml values are.
void TReportContext::WriteCellText(const char* text, bool escape, const char* align, int flags,
                                   const char* attributes) {
    if (!HtmlFile)
        return;
    cell.Start(HtmlFile);
    // Non-null attributes, even empty ones, make an empty text come out as "&nbsp;"; with null
    // attributes the cell stays empty.
    PutCellOpening(align, flags, attributes);
    if (attributes && (!text || !*text))
        cell.PutLiteral("&nbsp;");
    else if (escape)
        cell.PutHtmlEscaped(text);
    else
        cell.PutText(text);
    PutCellEnd(flags);
    cell.Finish();
}

// The quick way for a cell without class or bold: it writes straight into the buffers of both
// files. The caller makes sure that both files are open and align is not null. False means nothing
// was added to either file, so the caller can write the whole cell the general way; true means the
// cell is complete.
bool TReportContext::WritePlainTwinCell(const char* text, bool first, const char* align,
                                        const char* attributes) {
    TBufferedFile* const csvFile = CsvFile;
    TBufferedFile* const htmlFile = HtmlFile;
    // A value a spreadsheet would compute takes the general writer, which marks it as text.
    if (!csvFile->OwnBuffer || !htmlFile->OwnBuffer || csvFile->Unread || htmlFile->Unread ||
        SpreadsheetWouldCompute(text))
        return false;
    // Room for the field's quotes and comma, the cell's opening and end, and one block of the text;
    // nearly full buffers are left to the general writer, which writes them out.
    constexpr size_t CsvBlockRoom = TPageBytes::Block * TPageBytes::MaxCsvPiece + 1;
    // This sizeof counts five characters of "</td>", the two of the line end and the terminator,
    // so the closing fits after the last block without another check.
    constexpr size_t HtmlBlockRoom = TPageBytes::Block * TPageBytes::MaxHtmlPiece + sizeof "</td>\r\n";
    constexpr size_t LongestOpening = sizeof "<td align='center'>";
    // Attributes ("colspan=10") are short; longer ones are left to the general writer.
    constexpr size_t LongestAttributes = 64;
    // Counts up to 64 characters; a 65th makes the function give up before anything is written.
    size_t attributesLength = 0;
    if (attributes)
        for (; attributes[attributesLength]; ++attributesLength)
            if (attributesLength == LongestAttributes)
                return false;
    // The 2 on the CSV side is for the comma and the opening quote. On the page side attributes
    // count double because a '\n' may grow to "\r\n", plus one for the '>'. At worst 19 + 128 + 1
    // = 148 bytes go before the text, and 149 are reserved beyond the block.
    if (csvFile->OwnSize - csvFile->Pending < CsvBlockRoom + 2 ||
        htmlFile->OwnSize - htmlFile->Pending < HtmlBlockRoom + LongestOpening + 2 * LongestAttributes + 1)
        return false;
    // c and h are the write positions. The files' Pending counts change only when these are stored
    // back, so bytes put before a return of false do not count as written.
    char8_t* c = reinterpret_cast<char8_t*>(csvFile->OwnBuffer + csvFile->Pending);
    char8_t* h = reinterpret_cast<char8_t*>(htmlFile->OwnBuffer + htmlFile->Pending);
    // Each opening is put as a literal of its own: a copy of a known size takes a few moves, no call.
    if (align[0] == 'c' && SameText(align, "center")) {
        // 19 is the length of the tag without its terminator; the number must match the literal,
        // as 17 and 18 do below.
        __builtin_memcpy(h, "<td align='center'>", 19);
        h += 19;
    } else if (align[0] == 'l' && SameText(align, "left")) {
        __builtin_memcpy(h, "<td align='left'>", 17);
        h += 17;
    } else if (align[0] == 'r' && SameText(align, "right")) {
        __builtin_memcpy(h, "<td align='right'>", 18);
        h += 18;
    } else {
        // Another alignment needs escaping and goes to the general writer.
        return false;
    }
    if (attributes) {
        // The opening's '>' becomes the space before the attributes, put as they stand.
        h[-1] = u8' ';
        // In mode 2 a '\n' goes out as "\r\n". With "colspan=10" the left opening of 17 bytes
        // becomes "<td align='left' colspan=10>", 28 bytes.
        const bool crlf = htmlFile->Mode == 2;
        for (size_t i = 0; i < attributesLength; ++i) {
            if (attributes[i] == '\n' && crlf)
                *h++ = u8'\r';
            *h++ = static_cast<char8_t>(attributes[i]);
        }
        *h++ = u8'>';
    }
    if (!first)
        *c++ = u8',';
    *c++ = u8'"';
    const bool csvCrlf = csvFile->Mode == 2;
    const bool htmlCrlf = htmlFile->Mode == 2;
    const char8_t* const csvEnd = reinterpret_cast<char8_t*>(csvFile->OwnBuffer + csvFile->OwnSize);
    const char8_t* const htmlEnd = reinterpret_cast<char8_t*>(htmlFile->OwnBuffer + htmlFile->OwnSize);
    // Null or empty text skips the loop and gives "" in the CSV and an empty page cell. Empty text
    // with attributes does not come here, as WriteTwinCell handles it earlier.
    while (text && *text) {
        // The first pass cannot fail this test, since the room checked above covers the openings
        // and one block. Later passes can, when the text is long.
        if (static_cast<size_t>(csvEnd - c) < CsvBlockRoom ||
            static_cast<size_t>(htmlEnd - h) < HtmlBlockRoom) {
            // A long text filled a buffer: what is written is handed over and the general writer,
            // which empties full buffers, takes the rest of the cell.
            csvFile->Pending = static_cast<uint32_t>(reinterpret_cast<char*>(c) - csvFile->OwnBuffer);
            // Both counts are stored before the general writers start, so that they go on behind
            // the bytes already put.
            htmlFile->Pending = static_cast<uint32_t>(reinterpret_cast<char*>(h) - htmlFile->OwnBuffer);
            csvCell.Start(csvFile);
            cell.Start(htmlFile);
            // text now points at the part not yet written. The comma, opening quote and cell tag
            // are already in the buffers, so only the rest and the two closings follow.
            TPageBytes::PutCsvAndHtml(csvCell, cell, text);
            csvCell.PutLiteral("\"");
            csvCell.Finish();
            PutCellEnd(0);
            cell.Finish();
            // Must be true although the general writer finished the cell; false would make
            // WriteTwinCell write it a second time.
            return true;
        }
        // Converts one block for both files in a single reading and returns the place where the
        // text goes on.
        text = TPageBytes::CsvAndHtmlBlock(text, c, h, csvCrlf, htmlCrlf);
    }
    *c++ = u8'"';
    // The ending must stay the same bytes as PutCellEnd writes for flags 0, or quick and general
    // cells would differ.
    __builtin_memcpy(h, "</td>", 5);
    h += 5;
    if (htmlCrlf)
        *h++ = u8'\r';
    *h++ = u8'\n';
    // From here on the bytes count as part of the files.
    csvFile->Pending = static_cast<uint32_t>(reinterpret_cast<char*>(c) - csvFile->OwnBuffer);
    htmlFile->Pending = static_cast<uint32_t>(reinterpret_cast<char*>(h) - htmlFile->OwnBuffer);
    return true;
}

// Writes one value as a CSV field and as a page cell, reading the text once where it can. The
// quick way is tried first and the general writer takes what it refuses.
void TReportContext::WriteTwinCell(const char* text, bool first, const char* align, int flags,
                                   const char* attributes) {
    // Handled separately when a file is missing, since each of the two calls then checks its own
    // file, and for an empty text with attributes, where the page needs "&nbsp;" but the CSV field
    // must stay empty.
    if (!CsvFile || !HtmlFile || (attributes && (!text || !*text))) {
        if (first)
            WriteCsvFirst(text);
        else
            WriteCsvNext(text);
        WriteCellText(text, true, align, flags, attributes);
        return;
    }
    // Class and bold bits are sorted out here because WritePlainTwinCell is not given the flags.
    if (!(flags & (CellClassMask | CellBoldMask)) &&
        WritePlainTwinCell(text, first, align ? align : "left", attributes))
        return;
    csvCell.Start(CsvFile);
    if (!first)
        csvCell.PutLiteral(",");
    // The apostrophe goes inside the quotes and only into the CSV; the page shows the value
    // unchanged.
    if (SpreadsheetWouldCompute(text))
        csvCell.PutLiteral("\"'");
    else
        csvCell.PutLiteral("\"");
    // Both writers are open at once from here to the two Finish calls, which is why the CSV side
    // has csvCell of its own.
    cell.Start(HtmlFile);
    PutCellOpening(align, flags, attributes);
    TPageBytes::PutCsvAndHtml(csvCell, cell, text);
    csvCell.PutLiteral("\"");
    csvCell.Finish();
    PutCellEnd(flags);
    cell.Finish();
}

void TReportContext::WriteCell(const char* text, const char* align, int flags) {
    WriteCellText(text, true, align, flags, nullptr);
}

void TReportContext::WriteCell(const char* text, int flags) {
    WriteCellText(text, true, "left", flags, nullptr);
}

// Null attributes become "", so this overload shows "&nbsp;" for an empty text, unlike the ones
// without the parameter.
void TReportContext::WriteCell(const char* text, const char* align, int flags, const char* attributes) {
    WriteCellText(text, true, align, flags, attributes ? attributes : "");
}

// THtml marks text that is put unescaped; whoever builds it must have escaped foreign values.
void TReportContext::WriteCell(THtml html, const char* align, int flags) {
    WriteCellText(html.Text, false, align, flags, nullptr);
}

void TReportContext::WriteCell(THtml html, const char* align, int flags, const char* attributes) {
    WriteCellText(html.Text, false, align, flags, attributes ? attributes : "");
}

void TReportContext::WriteFirstCell(const char* text, const char* align, int flags) {
    WriteTwinCell(text, true, align, flags, nullptr);
}

void TReportContext::WriteFirstCell(const char* text, int flags) {
    WriteTwinCell(text, true, "left", flags, nullptr);
}

void TReportContext::WriteFirstCell(const char* text, const char* align, int flags, const char* attributes) {
    WriteTwinCell(text, true, align, flags, attributes ? attributes : "");
}

// Does not use WriteTwinCell, which would escape the markup. The same text goes to the CSV field,
// tags included.
void TReportContext::WriteFirstCell(THtml html, const char* align, int flags) {
    WriteCsvFirst(html.Text);
    WriteCell(html, align, flags);
}

void TReportContext::WriteNextCell(const char* text, const char* align, int flags) {
    WriteTwinCell(text, false, align, flags, nullptr);
}

void TReportContext::WriteNextCell(const char* text, int flags) {
    WriteTwinCell(text, false, "left", flags, nullptr);
}

void TReportContext::WriteNextCell(const char* text, const char* align, int flags, const char* attributes) {
    WriteTwinCell(text, false, align, flags, attributes ? attributes : "");
}

void TReportContext::WriteNextCell(THtml html, const char* align, int flags) {
    WriteCsvNext(html.Text);
    WriteCell(html, align, flags);
}

void TReportContext::WriteDoubleCell(double value, const char* align, int flags, const char* attributes) {
    // The largest double takes 309 digits in "%f", and with sign, point, six decimals and
    // terminator 318 bytes. A value of 1.5 comes out as "1.500000".
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    WriteCellText(text, false, align, flags, attributes);
}

void TReportContext::WriteLongCell(long value, const char* align, int flags, const char* attributes) {
    // A 64-bit long needs at most 20 characters and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    WriteCellText(text, false, align, flags, attributes);
}

// Like the long and double versions, writes to the page only; a report that needs the number in
// the CSV has to write that field separately.
void TReportContext::WriteIntCell(int value, const char* align, int flags, const char* attributes) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    WriteCellText(text, false, align, flags, attributes);
}

void TReportContext::WriteIntCell(int value, int flags) {
    WriteIntCell(value, "left", flags, nullptr);
}

}  // namespace report
