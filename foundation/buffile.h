// The program's own buffered files, in the manner of the C stdio functions: at most 16 open at a time,
// all sharing one 8192-byte buffer that is divided anew whenever a file opens or closes.  Text mode keeps
// CR LF on disk and LF in memory; binary mode passes bytes unchanged.  A file that is written in bulk (a
// report page) may be given a buffer of its own instead of its share (BufFSetBuffer): the same bytes reach
// the disk, in fewer and larger writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int BUF_FILE_SLOTS = 16;
constexpr int BUF_FILE_POOL_SIZE = 8192;

// One slot of the file table; its address is the handle callers hold (null means failure).
struct TBufferedFile {
    int32_t OsHandle = -1;     // -1 while the slot is free
    uint8_t Mode = 0;          // 0 free, 1 binary, 2 text
    uint8_t PushedBack = 0;    // a character is waiting from BufUngetC
    int32_t PushedChar = -1;   // that character; also the last one read by BufFGetC / BufFGetS
    uint32_t ShareOffset = 0;  // where this file's share of the common buffer begins
    uint32_t ReadPos = 0;      // next read-ahead byte not yet delivered
    uint32_t Unread = 0;       // read-ahead bytes not yet delivered
    uint32_t Pending = 0;      // written bytes not yet on disk
    char* OwnBuffer = nullptr; // a buffer of the file's own, used instead of its share; null: none
    uint32_t OwnSize = 0;
};

struct TFilePool {
    char* CommonBuffer = nullptr; // "ABCD", the data bytes, "WXYZ"; made on the first open
    uint32_t ShareSize = 0;
    int32_t OpenCount = 0;
};
extern TFilePool FilePool;

TBufferedFile* BufFOpen(const char* path, const char* mode);
// 0, or -1 when the file could not be closed or its last bytes could not be written.  The slot is freed
// in either case.
int BufFClose(TBufferedFile* file);
// The number of files closed, or -1 when any of them failed to close or to write its last bytes.
int BufFCloseAll();
// Both count bytes, not items.
size_t BufFRead(void* buffer, size_t itemSize, size_t itemCount, TBufferedFile* file);
size_t BufFWrite(const void* data, size_t itemSize, size_t itemCount, TBufferedFile* file);
// 0 on success, 1 on failure.  A pushed-back character is dropped: it no longer belongs after a seek.
int BufFSeek(TBufferedFile* file, long offset, int origin);
// The current position; a pushed-back character counts as not yet read.
long BufFTell(TBufferedFile* file);
// Gives the file a buffer of `size` bytes of its own (at least 512), or with 0 takes it back to its share of
// the common buffer.  Pending bytes are written and read-ahead is dropped first.  0, or -1 when the file
// is not open or its pending bytes could not be written.
int BufFSetBuffer(TBufferedFile* file, size_t size);
// Writing straight into the file's buffer, for writers that make many small pieces: BufFWriteRoom gives
// where the next bytes go and (in *room) how many fit, at least `wanted` (pending bytes are written to
// make room); the writer fills some of them and hands them over with BufFCommit.  The bytes go to the
// disk as they are (in text mode the writer adds the CR before each LF itself).  Null when the file is
// not open, holds read-ahead, or cannot make that much room (a write failed, or `wanted` is more than its
// buffer holds).
char* BufFWriteRoom(TBufferedFile* file, size_t wanted, size_t* room);
void BufFCommit(TBufferedFile* file, size_t n);
// The same, inline where the file has a buffer of its own with the room (the common case for a page
// written cell by cell): a call per cell would cost more than filling it.
inline char* BufFWriteRoomFast(TBufferedFile* file, size_t wanted, size_t* room) {
    if (file && file->OwnBuffer && file->Unread == 0 && file->OwnSize - file->Pending >= wanted) {
        *room = file->OwnSize - file->Pending;
        return file->OwnBuffer + file->Pending;
    }
    return BufFWriteRoom(file, wanted, room);
}
inline void BufFCommitFast(TBufferedFile* file, size_t n) {
    if (file->OwnBuffer)
        file->Pending += static_cast<uint32_t>(n);
    else
        BufFCommit(file, n);
}
int BufFPutC(int c, TBufferedFile* file);
int BufFPutS(const char* text, TBufferedFile* file);
// A literal, the same bytes and result as BufFPutS, put straight into the file's buffer: its size is known
// here, so a row's tags (written hundreds of thousands of times per page) take no call and no scan.
template <size_t N> inline int BufFPutFixed(const char (&text)[N], TBufferedFile* file) {
    size_t room = 0;
    if (char* out = BufFWriteRoomFast(file, 2 * (N - 1), &room)) {
        const bool crlf = file->Mode == 2; // text mode: CR before each LF
        size_t used = 0;
        // Unrolled, the loop over a literal folds into a few wide stores of its bytes and a test of the
        // mode per line feed; as a loop it would store byte by byte.
#pragma GCC unroll 128
        for (size_t i = 0; i < N - 1; ++i) {
            if (crlf && text[i] == '\n')
                out[used++] = '\r';
            out[used++] = text[i];
        }
        BufFCommitFast(file, used);
        return 0;
    }
    return BufFPutS(text, file);
}
// Bytes that already hold the file's line ends (a text prepared once for a text-mode file, CR LF and all),
// put straight into the buffer: a row's opening tag chosen at run time, written for every row.  0, or -1
// when the file could not take them.
inline int BufFPutPrepared(const char* bytes, size_t n, TBufferedFile* file) {
    size_t room = 0;
    if (char* out = BufFWriteRoomFast(file, n, &room)) {
        std::memcpy(out, bytes, n);
        BufFCommitFast(file, n);
        return 0;
    }
    return BufFWrite(bytes, 1, n, file) == n ? 0 : -1;
}
int BufFGetC(TBufferedFile* file);
// Reads one line, LF included, keeping at most n - 2 characters; null when nothing was read.
char* BufFGetS(char* buffer, int n, TBufferedFile* file);
int BufUngetC(int c, TBufferedFile* file);
int BufFEof(TBufferedFile* file);
int BufFileNo(TBufferedFile* file);
// The number of characters formatted (before any CR is added), or -1.
int BufFPrintf(TBufferedFile* file, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// The operating-system calls under the layer (the Windows _lopen family by default), replaceable so
// that a test can make a disk fill up or a close fail.
struct TBufFileOsCalls {
    int (*Open)(const char* path, int access); // access 0 read, 1 write, 2 read and write; -1 on failure
    int (*Create)(const char* path);           // creates or empties, open for reading and writing
    int (*Read)(int handle, void* buffer, unsigned n);      // bytes read, -1 on failure
    int (*Write)(int handle, const void* data, unsigned n); // bytes written, -1 on failure
    long (*Seek)(int handle, long offset, int origin);      // new position, -1 on failure
    int (*Close)(int handle);                               // 0, or -1 on failure
};
namespace korvel {
TBufFileOsCalls DefaultBufFileOsCalls();
// Installs `calls` and returns the ones they replace.
TBufFileOsCalls SetBufFileOsCalls(const TBufFileOsCalls& calls);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
