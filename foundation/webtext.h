// Texts made safe for the places a web page or a CSV file puts them.  Every text that comes from the
// database, a file or the user reaches a page through one of these: element content and attribute values
// are HTML-escaped, URL parts are percent-encoded, CSV fields are quoted with their quotes doubled
// (RFC 4180).  The report library's pages and the program's record export both write through them.
#pragma once

#include <string>

namespace korvel {

// The entity that stands for a character HTML text and attribute values must not carry as it is
// (& < > " '), or null for every other character.  Inline: writers that escape text byte by byte ask it
// for every byte.
inline const char* HtmlEntityOf(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    default:
        return nullptr;
    }
}
// Appends the text with & < > " ' written as entities.
void AppendHtmlEscaped(std::string& out, const char* text);
std::string HtmlEscaped(const char* text);
// Appends the text percent-encoded for a URL (only letters, digits and - . _ ~ stay; bytes as %XX).
// `keep` lists further characters to leave as they are (":/?=&@#" for a whole web address).
void AppendUrlEncoded(std::string& out, const char* text, const char* keep = "");
std::string UrlEncoded(const char* text, const char* keep = "");
// Whether a spreadsheet opening the text as a cell would take it for a formula: it begins with = + - @,
// a tab or a carriage return, and is not a plain signed number ("-12.50", "+1,234") or a lone sign.
bool SpreadsheetWouldCompute(const char* text);
// The text as one CSV field: in double quotes, each double quote inside doubled, and an apostrophe
// before a text a spreadsheet would compute, so that a value from the database is shown, never run.
std::string CsvField(const char* text);
void AppendCsvField(std::string& out, const char* text);
// The character set that a page's 8-bit texts are in (the ANSI code page), as HTML names it.
const char* PageCharset();

} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
