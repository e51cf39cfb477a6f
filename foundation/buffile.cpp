#include "buffile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "asciitext.h"
#include "seams.h"

TFilePool FilePool;

namespace {

constexpr int GUARD_SIZE = 4;
constexpr int PRINTF_BUFFER_SIZE = 8000;
constexpr uint8_t MODE_BINARY = 1;
constexpr uint8_t MODE_TEXT = 2;

TBufferedFile Files[BUF_FILE_SLOTS];
TBufFileOsCalls Os = DefaultBufFileOsCalls();

bool IsOpen(const TBufferedFile* file) {
    return file && file >= Files && file < Files + BUF_FILE_SLOTS && file->Mode != 0;
}

char* Share(TBufferedFile* file) {
    return file->OwnBuffer ? file->OwnBuffer : FilePool.CommonBuffer + GUARD_SIZE + file->ShareOffset;
}

uint32_t ShareSizeOf(const TBufferedFile* file) {
    return file->OwnBuffer ? file->OwnSize : FilePool.ShareSize;
}

// The guard words around the data bytes tell when anything has written past the buffer.
void CheckGuards() {
    const char* buffer = FilePool.CommonBuffer;
    if (!buffer)
        return;
    if (std::memcmp(buffer, "ABCD", GUARD_SIZE) != 0 ||
        std::memcmp(buffer + GUARD_SIZE + BUF_FILE_POOL_SIZE, "WXYZ", GUARD_SIZE) != 0)
        AppMessageBox(nullptr, "QRN File buffer overflow", "MEMORY ERROR", AppBoxSystemModal | AppBoxIconError);
}

uint32_t ShareSizeFor(int openFiles) {
    if (openFiles <= 0)
        return 0;
    if (openFiles == 1)
        return 8192;
    if (openFiles == 2)
        return 4096;
    if (openFiles <= 4)
        return 2048;
    if (openFiles <= 8)
        return 1024;
    return 512;
}

// Gives every open file, in slot order, the next share of the common buffer.  Callers flush first.
void BufDividePool() {
    if (!FilePool.CommonBuffer) {
        FilePool.CommonBuffer = new char[GUARD_SIZE + BUF_FILE_POOL_SIZE + GUARD_SIZE];
        std::memcpy(FilePool.CommonBuffer, "ABCD", GUARD_SIZE);
        std::memcpy(FilePool.CommonBuffer + GUARD_SIZE + BUF_FILE_POOL_SIZE, "WXYZ", GUARD_SIZE);
    }
    FilePool.ShareSize = ShareSizeFor(FilePool.OpenCount);
    uint32_t offset = 0;
    for (TBufferedFile& file : Files) {
        if (file.Mode == 0)
            continue;
        file.ShareOffset = offset;
        file.ReadPos = file.Unread = file.Pending = 0;
        offset += FilePool.ShareSize;
    }
}

// Writes the pending bytes.  On a short write the bytes not written move to the start of the share and
// stay pending, so nothing accepted is ever lost.
bool WritePending(TBufferedFile* file) {
    if (file->Pending == 0)
        return true;
    int written = Os.Write(file->OsHandle, Share(file), file->Pending);
    if (written == static_cast<int>(file->Pending)) {
        file->Pending = 0;
        return true;
    }
    if (written > 0) {
        std::memmove(Share(file), Share(file) + written, file->Pending - written);
        file->Pending -= written;
    }
    return false;
}

size_t BufReadBytes(TBufferedFile* file, char* buffer, size_t n) {
    if (n == 0 || file->Pending > 0)
        return 0;
    size_t delivered = 0;
    const uint32_t shareSize = ShareSizeOf(file);
    if (n < shareSize && file->Unread >= n) {
        std::memcpy(buffer, Share(file) + file->ReadPos, n);
        file->ReadPos += static_cast<uint32_t>(n);
        file->Unread -= static_cast<uint32_t>(n);
        delivered = n;
    } else {
        std::memcpy(buffer, Share(file) + file->ReadPos, file->Unread);
        delivered = file->Unread;
        file->ReadPos = file->Unread = 0;
        size_t rest = n - delivered;
        if (n < shareSize) {
            int got = Os.Read(file->OsHandle, Share(file), shareSize);
            size_t arrived = got > 0 ? static_cast<size_t>(got) : 0;
            size_t take = rest < arrived ? rest : arrived;
            std::memcpy(buffer + delivered, Share(file), take);
            delivered += take;
            file->ReadPos = static_cast<uint32_t>(take);
            file->Unread = static_cast<uint32_t>(arrived - take);
        } else {
            while (rest > 0) {
                unsigned chunk = rest > 0x40000000u ? 0x40000000u : static_cast<unsigned>(rest);
                int got = Os.Read(file->OsHandle, buffer + delivered, chunk);
                if (got <= 0)
                    break;
                delivered += static_cast<size_t>(got);
                rest -= static_cast<size_t>(got);
                if (static_cast<unsigned>(got) < chunk)
                    break;
            }
        }
    }
    CheckGuards();
    return delivered;
}

// Copies caller's bytes into a share.  A plain loop rather than memcpy: writers hand over a few bytes at a
// time (a report page is written cell by cell), and for such sizes the C runtime's memcpy, a call into
// another module (under Wine a slow one), costs many times the copy.
void CopyIntoShare(char* to, const char* from, size_t n) {
    for (size_t i = 0; i < n; ++i)
        to[i] = from[i];
}

// Returns the number of the caller's bytes accepted: buffered or written.  When the disk takes fewer
// bytes than given, the count says how many of the caller's bytes are safe, never less.
size_t BufWriteBytes(TBufferedFile* file, const char* data, size_t n) {
    if (n == 0 || file->Unread > 0)
        return 0;
    size_t accepted = 0;
    const uint32_t shareSize = ShareSizeOf(file);
    if (n < shareSize) {
        size_t room = shareSize - file->Pending;
        if (n <= room) {
            CopyIntoShare(Share(file) + file->Pending, data, n);
            file->Pending += static_cast<uint32_t>(n);
            accepted = n;
        } else {
            CopyIntoShare(Share(file) + file->Pending, data, room);
            file->Pending = shareSize;
            accepted = room;
            WritePending(file);
            // Whatever the disk took makes room for the rest (all of it when the write was whole).
            size_t rest = n - accepted;
            size_t fits = shareSize - file->Pending;
            size_t take = rest < fits ? rest : fits;
            CopyIntoShare(Share(file) + file->Pending, data + accepted, take);
            file->Pending += static_cast<uint32_t>(take);
            accepted += take;
        }
    } else if (WritePending(file)) {
        while (accepted < n) {
            size_t rest = n - accepted;
            unsigned chunk = rest > 0x40000000u ? 0x40000000u : static_cast<unsigned>(rest);
            int written = Os.Write(file->OsHandle, data + accepted, chunk);
            if (written <= 0)
                break;
            accepted += static_cast<size_t>(written);
            if (static_cast<unsigned>(written) < chunk)
                break;
        }
    }
    CheckGuards();
    return accepted;
}

// Moves the OS file position: read-ahead is dropped (a relative offset counts from what the caller has
// read), pending bytes are written first.  The new position, or -1.
long BufSeekPos(TBufferedFile* file, long offset, int origin) {
    if (file->Unread > 0) {
        if (origin == 1)
            offset -= static_cast<long>(file->Unread);
        file->ReadPos = file->Unread = 0;
    } else if (!WritePending(file)) {
        CheckGuards();
        return -1;
    }
    file->ReadPos = 0;
    CheckGuards();
    return Os.Seek(file->OsHandle, offset, origin);
}

int BufFlushAll() {
    int result = 0;
    for (TBufferedFile& file : Files) {
        if (file.Mode != 0 && BufSeekPos(&file, 0, 1) < 0)
            result = -1;
    }
    return result;
}

// Closes the OS file and frees the slot.  0, or -1 when the close failed or written bytes are left.
int CloseSlot(TBufferedFile* file) {
    bool lost = file->Pending > 0;
    int closed = Os.Close(file->OsHandle);
    delete[] file->OwnBuffer;
    *file = TBufferedFile();
    // The slot is free whatever the OS said, so the count follows it.
    --FilePool.OpenCount;
    return (closed != 0 || lost) ? -1 : 0;
}

enum class TOpenKind { None, ReadPlus, WritePlus, AppendPlus, Read, Write, Append };

TOpenKind OpenKindOf(const char* mode) {
    if (StartsWithNoCase(mode, "r+"))
        return TOpenKind::ReadPlus;
    if (StartsWithNoCase(mode, "w+"))
        return TOpenKind::WritePlus;
    if (StartsWithNoCase(mode, "a+"))
        return TOpenKind::AppendPlus;
    if (StartsWithNoCase(mode, "r"))
        return TOpenKind::Read;
    if (StartsWithNoCase(mode, "w"))
        return TOpenKind::Write;
    if (StartsWithNoCase(mode, "a"))
        return TOpenKind::Append;
    return TOpenKind::None;
}

// Creates (or empties) the file, closes it and opens it again for writing only.
int CreateForWriting(const char* path) {
    int handle = Os.Create(path);
    if (handle < 0)
        return -1;
    Os.Close(handle);
    return Os.Open(path, 1);
}

int OsOpenByKind(const char* path, TOpenKind kind) {
    switch (kind) {
    case TOpenKind::ReadPlus:
        return Os.Open(path, 2);
    case TOpenKind::WritePlus:
        return Os.Create(path);
    case TOpenKind::AppendPlus: {
        int handle = Os.Open(path, 2);
        return handle >= 0 ? handle : Os.Create(path);
    }
    case TOpenKind::Read:
        return Os.Open(path, 0);
    case TOpenKind::Write:
        return CreateForWriting(path);
    case TOpenKind::Append: {
        int handle = Os.Open(path, 1);
        return handle >= 0 ? handle : CreateForWriting(path);
    }
    case TOpenKind::None:
        break;
    }
    return -1;
}

} // namespace

TBufFileOsCalls korvel::SetBufFileOsCalls(const TBufFileOsCalls& calls) {
    TBufFileOsCalls previous = Os;
    Os = calls;
    return previous;
}

TBufferedFile* BufFOpen(const char* path, const char* mode) {
    if (!path || !mode)
        return nullptr;
    TBufferedFile* file = nullptr;
    for (TBufferedFile& slot : Files) {
        if (slot.Mode == 0) {
            file = &slot;
            break;
        }
    }
    if (!file)
        return nullptr;
    TOpenKind kind = OpenKindOf(mode);
    if (kind == TOpenKind::None)
        return nullptr;
    if (BufFlushAll() != 0)
        return nullptr;
    int handle = OsOpenByKind(path, kind);
    if (handle < 0)
        return nullptr;
    *file = TBufferedFile();
    file->OsHandle = handle;
    file->Mode = (std::strchr(mode, 'b') || std::strchr(mode, 'B')) ? MODE_BINARY : MODE_TEXT;
    ++FilePool.OpenCount;
    BufDividePool();
    if (kind == TOpenKind::Append || kind == TOpenKind::AppendPlus)
        Os.Seek(handle, 0, 2);
    return file;
}

int BufFClose(TBufferedFile* file) {
    if (!IsOpen(file))
        return -1;
    BufFlushAll();
    int result = CloseSlot(file);
    // When a flush failed, other files still hold unwritten bytes in their shares; they keep their
    // shares until a later open or close divides the buffer after a flush that succeeds.
    bool anyPending = false;
    for (const TBufferedFile& other : Files)
        anyPending = anyPending || (other.Mode != 0 && other.Pending > 0);
    if (!anyPending)
        BufDividePool();
    return result;
}

int BufFCloseAll() {
    BufFlushAll();
    int closed = 0;
    bool failed = false;
    for (TBufferedFile& file : Files) {
        if (file.Mode == 0)
            continue;
        if (CloseSlot(&file) == 0)
            ++closed;
        else
            failed = true;
    }
    return failed ? -1 : closed;
}

size_t BufFRead(void* buffer, size_t itemSize, size_t itemCount, TBufferedFile* file) {
    if (!IsOpen(file) || !buffer || itemSize == 0 || itemCount == 0 || itemCount > SIZE_MAX / itemSize)
        return 0;
    size_t n = itemSize * itemCount;
    char* out = static_cast<char*>(buffer);
    size_t delivered = 0;
    // A pushed-back character is the next one the caller reads, whichever call reads it.
    if (file->PushedBack) {
        file->PushedBack = 0;
        out[delivered++] = static_cast<char>(file->PushedChar);
    }
    return delivered + BufReadBytes(file, out + delivered, n - delivered);
}

size_t BufFWrite(const void* data, size_t itemSize, size_t itemCount, TBufferedFile* file) {
    if (!IsOpen(file) || !data || itemSize == 0 || itemCount == 0 || itemCount > SIZE_MAX / itemSize)
        return 0;
    return BufWriteBytes(file, static_cast<const char*>(data), itemSize * itemCount);
}

int BufFSeek(TBufferedFile* file, long offset, int origin) {
    if (!IsOpen(file))
        return 1;
    // A relative seek counts from the caller's position, before the pushed-back character.
    if (file->PushedBack) {
        file->PushedBack = 0;
        if (origin == 1)
            offset -= 1;
    }
    return BufSeekPos(file, offset, origin) < 0 ? 1 : 0;
}

long BufFTell(TBufferedFile* file) {
    if (!IsOpen(file))
        return -1;
    long position = BufSeekPos(file, 0, 1);
    if (position > 0 && file->PushedBack)
        --position;
    return position;
}

int BufFPutC(int c, TBufferedFile* file) {
    if (!IsOpen(file))
        return -1;
    char byte = static_cast<char>(c);
    if (file->Mode == MODE_TEXT && byte == '\n' && BufWriteBytes(file, "\r", 1) != 1)
        return -1;
    if (BufWriteBytes(file, &byte, 1) != 1)
        return -1;
    return static_cast<unsigned char>(byte);
}

int BufFSetBuffer(TBufferedFile* file, size_t size) {
    if (!IsOpen(file) || (size != 0 && (size < 512 || size > 0x40000000u)))
        return -1;
    if (BufSeekPos(file, 0, 1) < 0)
        return -1;
    delete[] file->OwnBuffer;
    file->OwnBuffer = size ? new char[size] : nullptr;
    file->OwnSize = static_cast<uint32_t>(size);
    file->ReadPos = file->Unread = file->Pending = 0;
    return 0;
}

char* BufFWriteRoom(TBufferedFile* file, size_t wanted, size_t* room) {
    if (!IsOpen(file) || file->Unread > 0)
        return nullptr;
    const uint32_t size = ShareSizeOf(file);
    if (wanted > size)
        return nullptr;
    if (size - file->Pending < wanted && (WritePending(file), size - file->Pending < wanted))
        return nullptr;
    *room = size - file->Pending;
    return Share(file) + file->Pending;
}

void BufFCommit(TBufferedFile* file, size_t n) {
    file->Pending += static_cast<uint32_t>(n);
    CheckGuards();
}

int BufFPutS(const char* text, TBufferedFile* file) {
    if (!IsOpen(file) || !text)
        return -1;
    if (file->Mode == MODE_BINARY) {
        size_t n = std::strlen(text);
        return BufWriteBytes(file, text, n) < n ? -1 : 0;
    }
    // Straight into the buffer with a CR before each LF: most texts are a few bytes (a row's "<tr>\n"),
    // and a copy through a piece of our own would cost as much again.
    size_t room = 0;
    while (char* out = BufFWriteRoomFast(file, 2, &room)) {
        size_t used = 0;
        for (; *text && used + 2 <= room; ++text) {
            if (*text == '\n')
                out[used++] = '\r';
            out[used++] = *text;
        }
        BufFCommitFast(file, used);
        if (!*text)
            return 0;
    }
    // No room can be made (a write failed): the rest goes through the writes that say what was taken.
    while (*text) {
        // One pass to the line feed or the end (two calls, strchr and strlen, cost more for short texts).
        size_t run = 0;
        while (text[run] && text[run] != '\n')
            ++run;
        const bool lineEnd = text[run] == '\n';
        if (run > 0 && BufWriteBytes(file, text, run) < run)
            return -1;
        text += run;
        if (lineEnd) {
            if (BufWriteBytes(file, "\r\n", 2) < 2)
                return -1;
            ++text;
        }
    }
    return 0;
}

int BufFGetC(TBufferedFile* file) {
    if (!IsOpen(file))
        return -1;
    if (file->PushedBack) {
        file->PushedBack = 0;
        return file->PushedChar;
    }
    for (;;) {
        char byte;
        if (BufReadBytes(file, &byte, 1) != 1)
            return -1;
        if (file->Mode == MODE_TEXT && byte == '\r')
            continue;
        file->PushedChar = static_cast<unsigned char>(byte);
        return file->PushedChar;
    }
}

char* BufFGetS(char* buffer, int n, TBufferedFile* file) {
    if (!IsOpen(file) || !buffer || n <= 0)
        return nullptr;
    if (n == 1) {
        buffer[0] = '\0';
        return buffer;
    }
    int stored = 0;
    bool lineEnded = false;
    // A pushed-back character is kept as it was given, even a CR in text mode; an LF given back still
    // ends the line it ended.
    if (file->PushedBack) {
        file->PushedBack = 0;
        char c = static_cast<char>(file->PushedChar);
        buffer[stored++] = c;
        lineEnded = c == '\n';
    }
    while (!lineEnded && stored < n - 2) {
        char byte;
        if (BufReadBytes(file, &byte, 1) != 1)
            break;
        if (file->Mode == MODE_TEXT && byte == '\r')
            continue;
        buffer[stored++] = byte;
        lineEnded = byte == '\n';
    }
    buffer[stored] = '\0';
    if (stored == 0) {
        file->PushedChar = -1;
        return nullptr;
    }
    file->PushedChar = static_cast<unsigned char>(buffer[stored - 1]);
    return buffer;
}

int BufUngetC(int c, TBufferedFile* file) {
    if (c == -1 || !IsOpen(file))
        return c;
    file->PushedChar = static_cast<unsigned char>(c);
    file->PushedBack = 1;
    return c;
}

int BufFEof(TBufferedFile* file) {
    int c = BufFGetC(file);
    if (c == -1)
        return 1;
    BufUngetC(c, file);
    return 0;
}

int BufFileNo(TBufferedFile* file) {
    if (!IsOpen(file))
        return -1;
    BufSeekPos(file, 0, 1);
    return file->OsHandle;
}

int BufFPrintf(TBufferedFile* file, const char* format, ...) {
    static char* formatBuffer = nullptr;
    if (!IsOpen(file) || !format)
        return -1;
    if (!formatBuffer)
        formatBuffer = new char[PRINTF_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(formatBuffer, PRINTF_BUFFER_SIZE, format, args);
    va_end(args);
    const char* text = formatBuffer;
    std::string longText;
    // A text that does not fit the shared buffer is formatted again at its full size, not cut.
    if (length >= PRINTF_BUFFER_SIZE) {
        longText.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(longText.data(), longText.size(), format, again);
        text = longText.c_str();
    }
    va_end(again);
    if (length < 0)
        return -1;
    return BufFPutS(text, file) != 0 ? -1 : length;
}
