// The bytes of one cell (or CSV field) exactly as the page's file will hold them, assembled in one pass
// and handed to the file in one write.  A report writes hundreds of thousands of cells; built from
// std::string appends, each cell made a dozen calls into the C runtime for a few bytes apiece (under
// Wine each such memcpy, memchr or strchr costs more than the copying itself), and those calls were most
// of what a report run added to the fetch of its rows.  So the pieces are copied here byte by byte,
// escaping and line ends included, and only the finished cell goes to the file.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

#include "buffile.h"

namespace report {

class TPageBytes {
public:
    // Starts a new cell for `file`: a line feed becomes CR LF when the file is in text mode, as BufFPutS
    // would write it.
    void Start(const TBufferedFile* file) {
        used = 0;
        crlf = file && file->Mode == 2;
    }
    // A literal of the code, as it stands (it holds no line feed).
    template <size_t N> void PutLiteral(const char (&literal)[N]) {
        Reserve(N - 1);
        std::memcpy(data.get() + used, literal, N - 1); // a constant size: no call
        used += N - 1;
    }
    // A text as it stands; null is empty.
    void PutText(const char* text);
    // A text with & < > " ' as entities; null is empty.
    void PutHtmlEscaped(const char* text);
    // A CSV field: the text in quotes, quotes inside doubled (RFC 4180); null is empty.
    void PutCsvField(const char* text);
    // The line end of the file's mode.
    void PutLineEnd() {
        Reserve(2);
        PutChar('\n');
    }
    // Writes the cell to the file; false when the file did not take all of it.
    bool WriteTo(TBufferedFile* file) const {
        return used == 0 || BufFWrite(data.get(), 1, used, file) == used;
    }

    const char* Data() const { return data.get(); }
    size_t Size() const { return used; }

private:
    void Reserve(size_t n) {
        if (capacity - used < n)
            Grow(n);
    }
    void Grow(size_t n);
    // One character of a text, its line feed as the file's mode writes it.
    void PutChar(char c) {
        if (c == '\n' && crlf)
            data[used++] = '\r';
        data[used++] = c;
    }
    std::unique_ptr<char[]> data;
    size_t used = 0;
    size_t capacity = 0;
    bool crlf = false;
};

} // namespace report
