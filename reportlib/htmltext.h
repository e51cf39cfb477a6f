// Texts made safe for the places a report page puts them.  Every text that comes from the database, a
// file or the user reaches the page through one of these: element content and attribute values are
// HTML-escaped, URL parts are percent-encoded, CSV fields are quoted with their quotes doubled (RFC 4180).
// Markup that a report writes on purpose (its own "<b>...</b><br>") is passed as THtml and left as it is.
#pragma once

#include <string>

#include "webtext.h"

namespace report {

// A text that is markup already: written to the page as it stands.
struct THtml {
    const char* Text;
    explicit THtml(const char* text) : Text(text ? text : "") {}
};

// The safe-text helpers of the foundation (webtext.h), under the names the reports use.
using korvel::AppendCsvField;
using korvel::AppendHtmlEscaped;
using korvel::AppendUrlEncoded;
using korvel::CsvField;
using korvel::HtmlEscaped;
using korvel::PageCharset;
using korvel::UrlEncoded;

}  // namespace report
