// Outside files (an import's input, an upload's data file, a dump being loaded) read line by line as
// bytes.  A text-mode read would end the file at a 0x1A byte, and a C string would end a line at a NUL
// and join what follows to the next line; files made on other systems end their lines with LF, CR LF or
// a lone CR.  Every reader of such a file takes its lines from here.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace korvel {

enum class TLineKind {
    Line,    // a line, without its end
    NulLine, // a line that holds a NUL byte: to be refused with its number, never cut or merged
    TooLong, // a line longer than the reader's limit (SetLineLimit): read over, its text not kept
    End,     // no more lines
    Failed,  // the file could not be read
};

class TLineReader {
public:
    TLineReader();
    ~TLineReader();
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    // Opens the file for reading as bytes; false when it cannot be opened.
    bool Open(const char* path);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    // The next line into `line` (its bytes as they stand, 0x1A and NUL included, without the line end).
    // A line ends at CR LF, LF or CR; the last line of the file needs no end.  Any length, unless a limit
    // is set.
    TLineKind Next(std::string& line);
    // Lines longer than `bytes` (0: no limit) are read to their end without their text being kept, and
    // given as TooLong with an empty `line`: one damaged line of a large file costs no more memory than
    // the limit, and the lines after it are read as ever.
    void SetLineLimit(size_t bytes) { limit_ = bytes; }
    // The number of the line Next gave last, from 1.
    long LineNumber() const { return number_; }
    // The bytes of the file taken as lines so far (for a progress bar).
    long long BytesRead() const { return filled_ - static_cast<long long>(end_ - at_); }

private:
    bool Fill();
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    size_t at_ = 0, end_ = 0;
    bool skipLf_ = false; // the last line ended at a CR that ended the buffer: an LF next belongs to it
    bool failed_ = false;
    size_t limit_ = 0;
    long number_ = 0;
    long long filled_ = 0; // bytes read from the file into the buffer
};

// The message for a refused line: "line N holds a NUL byte".
std::string NulLineText(long number);

// A fault seam for tests of the readers' callers: from now on a reader's file fails to read, as a disk or
// network error would, once `bytes` bytes of it have been read (the bytes before are read as they are).
// A negative number disarms it.
void LineReaderFaultArm(long long bytes);

} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
