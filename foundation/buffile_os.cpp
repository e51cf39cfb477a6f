// The operating-system side of the buffered files: the Windows _lopen family, or POSIX calls in a
// native build.
#include "buffile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// The access value indexes the table, 0 for reading, 1 for writing and 2 for both, so a caller
// must pass one of these three.
int OsOpen(const char* path, int access) {
    static const int modes[] = {OF_READ, OF_WRITE, OF_READWRITE};
    return _lopen(path, modes[access]);
}
int OsCreate(const char* path) {
    return _lcreat(path, 0);
}
int OsRead(int handle, void* buffer, unsigned n) {
    UINT got = _lread(handle, buffer, n);
    // The count is unsigned, so a failure arrives as the largest UINT and is turned into -1 here,
    // as the POSIX branch reports it.
    return got == static_cast<UINT>(HFILE_ERROR) ? -1 : static_cast<int>(got);
}
int OsWrite(int handle, const void* data, unsigned n) {
    // _lwrite of 0 bytes would cut the file at the current position.
    if (n == 0)
        return 0;
    UINT put = _lwrite(handle, static_cast<const char*>(data), n);
    return put == static_cast<UINT>(HFILE_ERROR) ? -1 : static_cast<int>(put);
}
long OsSeek(int handle, long offset, int origin) {
    return _llseek(handle, offset, origin);
}
int OsClose(int handle) {
    return _lclose(handle) == HFILE_ERROR ? -1 : 0;
}
#else
int OsOpen(const char* path, int access) {
    static const int modes[] = {O_RDONLY, O_WRONLY, O_RDWR};
    return open(path, modes[access]);
}
int OsCreate(const char* path) {
    // O_TRUNC empties a file that already exists, and the process's umask still takes bits away
    // from 0666.
    return open(path, O_RDWR | O_CREAT | O_TRUNC, 0666);
}
int OsRead(int handle, void* buffer, unsigned n) {
    return static_cast<int>(read(handle, buffer, n));
}
int OsWrite(int handle, const void* data, unsigned n) {
    return static_cast<int>(write(handle, data, n));
}
long OsSeek(int handle, long offset, int origin) {
    return static_cast<long>(lseek(handle, offset, origin));
}
int OsClose(int handle) {
    return close(handle) == 0 ? 0 : -1;
}
#endif

} // namespace

// The functions are listed by position, so their order must follow the fields of TBufFileOsCalls.
// Both platform branches define the same six names, which lets this one table serve either build.
TBufFileOsCalls korvel::DefaultBufFileOsCalls() {
    return {OsOpen, OsCreate, OsRead, OsWrite, OsSeek, OsClose};
}
