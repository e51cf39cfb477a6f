#include "readahead.h"

#ifdef _WIN32
#include <windows.h>
#endif

std::atomic<int> korvel::ReadAheadInFlight{0};

#ifdef _WIN32

namespace {

// The slim lock and condition variable wait without a call to Wine's server, which the C runtime's
// mutexes and conditions (kernel semaphores) make on every hand-over.  One lock for every reader: a fetch
// ahead is in flight in the program at a time.
SRWLOCK lock = SRWLOCK_INIT;
CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;

// The row loop and the reader hand a block to each other hundreds of times a report; a thread put to
// sleep takes a wake-up through the kernel each time (under a virtual machine, tens of microseconds or
// more), so each side first watches for the other for a short while (some tens of microseconds).
constexpr int SpinRounds = 4000;

} // namespace

struct TReadAhead {
    HANDLE Thread = nullptr;
    std::atomic<ReadAheadFn> Work{nullptr}; // the work to do; null while there is none
    void* Context = nullptr;
    std::atomic<bool> Stop{false};
};

namespace {

// The next work for the reader, or null when it is to stop.
ReadAheadFn NextWork(TReadAhead* reader) {
    for (int round = 0; round < SpinRounds; ++round) {
        if (ReadAheadFn work = reader->Work.load(std::memory_order_acquire))
            return work;
        if (reader->Stop.load(std::memory_order_relaxed))
            return nullptr;
        YieldProcessor();
    }
    AcquireSRWLockExclusive(&lock);
    while (!reader->Work.load(std::memory_order_relaxed) && !reader->Stop.load(std::memory_order_relaxed))
        SleepConditionVariableSRW(&changed, &lock, INFINITE, 0);
    ReleaseSRWLockExclusive(&lock);
    return reader->Work.load(std::memory_order_acquire);
}

DWORD WINAPI ReaderThread(void* parameter) {
    auto* reader = static_cast<TReadAhead*>(parameter);
    while (ReadAheadFn work = NextWork(reader)) {
        work(reader->Context);
        reader->Work.store(nullptr, std::memory_order_relaxed);
        AcquireSRWLockExclusive(&lock);
        // Released: a caller that sees 0 sees what the work wrote.
        ReadAheadInFlight.store(0, std::memory_order_release);
        WakeAllConditionVariable(&changed);
        ReleaseSRWLockExclusive(&lock);
    }
    return 0;
}

// With the lock held.
void WaitIdle() {
    while (ReadAheadInFlight.load(std::memory_order_relaxed) != 0)
        SleepConditionVariableSRW(&changed, &lock, INFINITE, 0);
}

} // namespace

TReadAhead* MakeReadAhead() {
    auto* reader = new TReadAhead();
    reader->Thread = CreateThread(nullptr, 0, ReaderThread, reader, 0, nullptr);
    if (reader->Thread)
        return reader;
    delete reader;
    return nullptr;
}

void StartReadAhead(TReadAhead* reader, ReadAheadFn work, void* context) {
    WaitForReadAhead();
    AcquireSRWLockExclusive(&lock);
    WaitIdle();
    reader->Context = context;
    ReadAheadInFlight.store(1, std::memory_order_release);
    reader->Work.store(work, std::memory_order_release);
    WakeAllConditionVariable(&changed);
    ReleaseSRWLockExclusive(&lock);
}

void korvel::WaitForReadAhead() {
    for (int round = 0; round < SpinRounds; ++round) {
        if (ReadAheadInFlight.load(std::memory_order_acquire) == 0)
            return;
        YieldProcessor();
    }
    AcquireSRWLockExclusive(&lock);
    WaitIdle();
    ReleaseSRWLockExclusive(&lock);
}

void StopReadAhead(TReadAhead* reader) {
    if (!reader)
        return;
    WaitForReadAhead();
    AcquireSRWLockExclusive(&lock);
    reader->Stop.store(true, std::memory_order_relaxed);
    WakeAllConditionVariable(&changed);
    ReleaseSRWLockExclusive(&lock);
    WaitForSingleObject(reader->Thread, INFINITE);
    CloseHandle(reader->Thread);
    delete reader;
}

#else

TReadAhead* MakeReadAhead() {
    return nullptr;
}

void StartReadAhead(TReadAhead*, ReadAheadFn work, void* context) {
    work(context);
}

void korvel::WaitForReadAhead() {}

void StopReadAhead(TReadAhead*) {}

#endif
