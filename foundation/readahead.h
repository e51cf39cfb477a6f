// A statement's next block of rows fetched on a thread of its own while the row loop works through the
// current block.  The driver is never called from two threads at once: every other call of the SQL layer
// (SqlCall in sqlodbc.h) first waits for a fetch ahead in flight, so the driver meets the same calls in the
// same order as from one thread; only the fetch itself moves earlier, beside the row loop's own work.  One
// fetch ahead is in flight in the program at a time.  Where no thread can be made, and in a build without
// Windows threads, there is no reader and the caller fetches as before.
#pragma once

#include <atomic>

struct TReadAhead;

// The work the reader does: the fetch, with the calls that ready it.
using ReadAheadFn = void (*)(void* context);

// A reader with its thread; null when none can be made.
TReadAhead* MakeReadAhead();
// Starts `work(context)` on the reader's thread, after any fetch ahead still in flight has ended.
void StartReadAhead(TReadAhead* reader, ReadAheadFn work, void* context);
// Ends the reader's thread after its work; null is no reader.
void StopReadAhead(TReadAhead* reader);

namespace korvel {
// 1 while a fetch ahead is in flight; read by every call of the SQL layer.
extern std::atomic<int> ReadAheadInFlight;
// Waits until no fetch ahead is in flight.
void WaitForReadAhead();
// The layer's calls wait for a fetch ahead in flight.  The reader's own fetch calls the driver directly:
// through the layer it would wait for itself.
inline void SettleReadAhead() {
    if (ReadAheadInFlight.load(std::memory_order_acquire) != 0)
        WaitForReadAhead();
}
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
