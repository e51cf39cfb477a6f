// A file's writes made on a thread of its own, so that the copy into the system's file cache (for a report
// page of tens of megabytes, tens of milliseconds) goes on while the caller makes the next bytes.  The
// file has two buffers: the caller fills one while the writer writes the other.  The thread is made when
// a buffer is first handed over at least half full, so a file that never fills one costs none.  Where no
// thread can be made, and in a build without Windows threads, the writes are made at once, in the caller's
// thread.
#pragma once

#include <cstdint>

struct TWriteBehind;

// The write call the writer makes: bytes written, -1 on failure.
using WriteBehindFn = int (*)(int handle, const void* data, unsigned n);

// A writer for the open file `handle` whose buffers hold `size` bytes.
TWriteBehind* StartWriteBehind(int handle, WriteBehindFn write, uint32_t size);
// Hands the `n` bytes in `*buffer` to the writer and gives the caller the other buffer in `*buffer` (the
// writer's previous bytes are written first).  False, with nothing handed over, when an earlier write
// failed: the bytes stay where they are.
bool HandOverToWriteBehind(TWriteBehind* writer, char** buffer, uint32_t n);
// Waits until every byte handed over is written; false when a write failed since the writer started.
bool FinishWriteBehind(TWriteBehind* writer);
// Waits for the writer, ends its thread and frees it with its spare buffer; the caller's buffer is its own.
void StopWriteBehind(TWriteBehind* writer);
