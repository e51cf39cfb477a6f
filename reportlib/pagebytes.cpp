#include "pagebytes.h"

#include <cstdint>

#include "webtext.h"

namespace report {

namespace {
// The longest piece one character of a text can become: "&quot;".
constexpr size_t MaxPiece = TPageBytes::MaxHtmlPiece;
constexpr size_t Block = TPageBytes::Block;
using page_bytes_detail::NeedsCare;
} // namespace

void TPageBytes::MakeRoom(size_t n) {
    if (begin && !lost)
        BufFCommitFast(target, static_cast<size_t>(out - begin));
    size_t room = 0;
    char* at = target && !lost ? BufFWriteRoomFast(target, n, &room) : nullptr;
    if (!at) {
        lost = true;
        if (scratchSize < n) {
            scratchSize = n < 4096 ? 4096 : n;
            scratch.reset(new char[scratchSize]);
        }
        at = scratch.get();
        room = scratchSize;
    }
    begin = out = Bytes(at);
    end = begin + room;
}

// The loops below keep the write position in a local pointer, stored back once per block.  Room is made
// for a block of characters at a time, each of which can become at most MaxPiece bytes.

void TPageBytes::PutText(const char* text) {
    for (; text && *text;) {
        Reserve(Block * 2);
        char8_t* at = out;
        for (size_t i = 0; i < Block && *text; ++i, ++text) {
            if (*text == '\n' && crlf)
                *at++ = u8'\r';
            *at++ = static_cast<char8_t>(*text);
        }
        out = at;
    }
}

void TPageBytes::PutHtmlEscaped(const char* text) {
    for (; text && *text;) {
        Reserve(Block * MaxPiece);
        char8_t* at = out;
        for (size_t i = 0; i < Block && *text; ++i, ++text) {
            const char c = *text;
            // Every character that needs an entity or a CR comes before '?', and one test of a bit tells
            // them from the digits and signs there (a switch on them would jump through a table).
            if (static_cast<unsigned char>(c) >= 64 || !((NeedsCare >> static_cast<unsigned char>(c)) & 1)) {
                *at++ = static_cast<char8_t>(c);
            } else if (const char* entity = HtmlEntityOf(c)) {
                while (*entity)
                    *at++ = static_cast<char8_t>(*entity++);
            } else {
                if (c == '\n' && crlf)
                    *at++ = u8'\r';
                *at++ = static_cast<char8_t>(c);
            }
        }
        out = at;
    }
}

void TPageBytes::PutCsvField(const char* text) {
    // A value a spreadsheet would compute is shown as text (see SpreadsheetWouldCompute).
    if (SpreadsheetWouldCompute(text))
        PutLiteral("\"'");
    else
        PutLiteral("\"");
    for (; text && *text;) {
        Reserve(Block * 2);
        char8_t* at = out;
        for (size_t i = 0; i < Block && *text; ++i, ++text) {
            if (*text == '"' || (*text == '\n' && crlf))
                *at++ = *text == '"' ? u8'"' : u8'\r';
            *at++ = static_cast<char8_t>(*text);
        }
        out = at;
    }
    PutLiteral("\"");
}

void TPageBytes::PutCsvAndHtml(TPageBytes& csv, TPageBytes& html, const char* text) {
    while (text && *text) {
        csv.Reserve(Block * MaxCsvPiece);
        html.Reserve(Block * MaxHtmlPiece);
        text = CsvAndHtmlBlock(text, csv.out, html.out, csv.crlf, html.crlf);
    }
}

} // namespace report
