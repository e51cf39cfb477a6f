// The bytes of one cell (or CSV field) exactly as the page's file will hold them, written straight into
// the file's buffer.  A report writes hundreds of thousands of cells; built from std::string appends, each
// cell made a dozen calls into the C runtime for a few bytes apiece (under Wine each such memcpy, memchr
// or strchr costs more than the copying itself), and a copy through a buffer of its own costs as much
// again.  So the pieces are put byte by byte, escaping and line ends included, where the file takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "buffile.h"
#include "webtext.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace report {

class TPageBytes {
public:
    // Starts a new cell for `file`: a line feed becomes CR LF when the file is in text mode, as BufFPutS
    // would write it.
    void Start(TBufferedFile* file) {
        target = file;
        crlf = file && file->Mode == 2;
        lost = false;
        size_t room = 0;
        begin = out = file ? Bytes(BufFWriteRoomFast(file, 0, &room)) : nullptr;
        end = out ? out + room : nullptr;
    }
    // A literal of the code, as it stands (it holds no line feed).
    template <size_t N> void PutLiteral(const char (&literal)[N]) {
        Reserve(N - 1);
        // A copy of a constant size is made by the compiler in a few wide moves, no call: a byte loop
        // here was stored byte by byte, and a cell's opening tag is nineteen bytes.
        __builtin_memcpy(out, literal, N - 1);
        out += N - 1;
    }
    // A text as it stands; null is empty.
    void PutText(const char* text);
    // A text with & < > " ' as entities; null is empty.
    void PutHtmlEscaped(const char* text);
    // A CSV field: the text in quotes, quotes inside doubled (RFC 4180); null is empty.
    void PutCsvField(const char* text);
    // The same text as a CSV field's inside (into `csv`, quotes doubled) and as HTML (into `html`, with
    // entities), in one pass: a report writes most cells to both files, and one loop over the text ends
    // once where two would each stop at its end.
    static void PutCsvAndHtml(TPageBytes& csv, TPageBytes& html, const char* text);
    // Characters PutCsvAndHtml copies between two checks of the room left, and the most bytes each of
    // them can become in either file (a quote doubled; "&quot;").
    static constexpr size_t Block = 64;
    static constexpr size_t MaxCsvPiece = 2;
    static constexpr size_t MaxHtmlPiece = 6;
    // One block of PutCsvAndHtml: at most Block characters of `text` into `csv` and `html`, which have
    // room for Block pieces each; returns where the text goes on.  Inline, so that a writer that holds
    // both files' positions in locals (a row cell, a million of them in a large page) keeps them there.
    static const char* CsvAndHtmlBlock(const char* text, char8_t*& csv, char8_t*& html, bool csvCrlf,
                                       bool htmlCrlf);
    // The line end of the file's mode.
    void PutLineEnd() {
        Reserve(2);
        if (crlf)
            *out++ = u8'\r';
        *out++ = u8'\n';
    }
    // Hands the cell to the file; false when the file could not take all of it.
    bool Finish() {
        if (begin && !lost)
            BufFCommitFast(target, static_cast<size_t>(out - begin));
        begin = out = end = nullptr;
        return !lost;
    }

private:
    void Reserve(size_t n) {
        if (static_cast<size_t>(end - out) < n)
            MakeRoom(n);
    }
    // Hands over what is written so far and asks the file for room for n more bytes; when it has none
    // (its disk failed), the rest of the cell goes to a scratch buffer and is lost, as a short write.
    void MakeRoom(size_t n);
    // The bytes are stored as char8_t: a store through a char pointer may change any object, the
    // positions below included, so the compiler would load them again after every byte; a char8_t is a
    // byte that aliases nothing else.
    static char8_t* Bytes(char* at) { return reinterpret_cast<char8_t*>(at); }
    TBufferedFile* target = nullptr;
    char8_t* begin = nullptr; // where this piece of the cell began in the file's buffer (or the scratch)
    char8_t* out = nullptr;   // the next byte
    char8_t* end = nullptr;   // the end of the room
    bool crlf = false;
    bool lost = false; // some bytes went to the scratch
    std::unique_ptr<char[]> scratch;
    size_t scratchSize = 0;
};

namespace page_bytes_detail {
// The characters below 64 that an HTML text cannot carry as they are, and the line feed.
constexpr uint64_t NeedsCare = (uint64_t{1} << '&') | (uint64_t{1} << '<') | (uint64_t{1} << '>') |
                               (uint64_t{1} << '"') | (uint64_t{1} << '\'') | (uint64_t{1} << '\n');

#if defined(__SSE2__)
// Sixteen characters of a text are looked at in one go when they lie in the page of memory where the text
// goes on: reading up to fifteen bytes past its end there cannot fault, as a read into the next page could.
// The bytes past the end are never used (the terminating zero stops the text), so the address checker is
// told to leave this read alone.
inline bool SixteenInPage(const char* text) {
    return (reinterpret_cast<uintptr_t>(text) & 4095) <= 4096 - 16;
}
__attribute__((no_sanitize_address)) inline __m128i LoadSixteen(const char* text) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
}
// A bit for each of the sixteen characters that ends the text or needs care (NeedsCare).
inline unsigned CareMask(__m128i bytes) {
    __m128i hit = _mm_cmpeq_epi8(bytes, _mm_setzero_si128());
    for (char special : {'&', '<', '>', '"', '\'', '\n'})
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(special)));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
}
#endif
} // namespace page_bytes_detail

inline const char* TPageBytes::CsvAndHtmlBlock(const char* text, char8_t*& csv, char8_t*& html, bool csvCrlf,
                                               bool htmlCrlf) {
    char8_t* c = csv;
    char8_t* h = html;
    size_t left = Block;
    while (left && *text) {
#if defined(__SSE2__)
        // Plain characters go sixteen at a time.  Both files have room for Block pieces and a character
        // makes at least one byte in each, so with sixteen characters of the block left there are sixteen
        // bytes of room: the whole load is stored, and the positions move on by the plain characters in it.
        if (left >= 16 && page_bytes_detail::SixteenInPage(text)) {
            const __m128i bytes = page_bytes_detail::LoadSixteen(text);
            const unsigned care = page_bytes_detail::CareMask(bytes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c), bytes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(h), bytes);
            const unsigned plain = care ? static_cast<unsigned>(__builtin_ctz(care)) : 16;
            c += plain;
            h += plain;
            text += plain;
            left -= plain;
            if (plain == 16)
                continue;
            if (!*text)
                break;
        }
#endif
        const char ch = *text++;
        --left;
        // The characters either file treats apart (a quote, a line feed) are among those HTML does.
        if (static_cast<unsigned char>(ch) >= 64 ||
            !((page_bytes_detail::NeedsCare >> static_cast<unsigned char>(ch)) & 1)) {
            *c++ = static_cast<char8_t>(ch);
            *h++ = static_cast<char8_t>(ch);
            continue;
        }
        if (ch == '"')
            *c++ = u8'"';
        else if (ch == '\n' && csvCrlf)
            *c++ = u8'\r';
        *c++ = static_cast<char8_t>(ch);
        if (const char* entity = HtmlEntityOf(ch)) {
            while (*entity)
                *h++ = static_cast<char8_t>(*entity++);
        } else {
            if (ch == '\n' && htmlCrlf)
                *h++ = u8'\r';
            *h++ = static_cast<char8_t>(ch);
        }
    }
    csv = c;
    html = h;
    return text;
}

} // namespace report
