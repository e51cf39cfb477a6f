#include "writebehind.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Writes all `n` bytes, going on after a short write; false when the system takes no more.
bool WriteAll(WriteBehindFn write, int handle, const char* data, uint32_t n) {
    while (n > 0) {
        int written = write(handle, data, n);
        if (written <= 0)
            return false;
        data += written;
        n -= static_cast<uint32_t>(written);
    }
    return true;
}

} // namespace

#ifdef _WIN32

// The slim lock and condition variable: under Wine they wait without a call to the server, which the
// C runtime's mutexes and conditions (kernel semaphores) make on every hand-over.
struct TWriteBehind {
    int Handle = -1;
    WriteBehindFn Write = nullptr;
    uint32_t Size = 0;
    HANDLE Thread = nullptr; // made when a buffer is first handed over well filled
    bool NoThread = false;   // none could be made: the caller writes
    SRWLOCK Lock = SRWLOCK_INIT;
    CONDITION_VARIABLE Changed = CONDITION_VARIABLE_INIT;
    char* Spare = nullptr; // the buffer the caller gets next; null while the writer writes it
    char* Job = nullptr;   // bytes handed over and not yet written
    uint32_t JobSize = 0;
    bool Failed = false;
    bool Stop = false;
};

namespace {

DWORD WINAPI WriterThread(void* parameter) {
    auto* writer = static_cast<TWriteBehind*>(parameter);
    AcquireSRWLockExclusive(&writer->Lock);
    for (;;) {
        while (!writer->Job && !writer->Stop)
            SleepConditionVariableSRW(&writer->Changed, &writer->Lock, INFINITE, 0);
        if (!writer->Job)
            break;
        char* job = writer->Job;
        uint32_t size = writer->JobSize;
        ReleaseSRWLockExclusive(&writer->Lock);
        bool written = WriteAll(writer->Write, writer->Handle, job, size);
        AcquireSRWLockExclusive(&writer->Lock);
        writer->Failed = writer->Failed || !written;
        writer->Job = nullptr;
        writer->Spare = job;
        WakeAllConditionVariable(&writer->Changed);
    }
    ReleaseSRWLockExclusive(&writer->Lock);
    return 0;
}

// With the lock held: waits until the writer has nothing left to write.
void WaitIdle(TWriteBehind* writer) {
    while (writer->Job)
        SleepConditionVariableSRW(&writer->Changed, &writer->Lock, INFINITE, 0);
}

// The writer's thread and second buffer; without a thread the caller writes from now on.
void MakeThread(TWriteBehind* writer) {
    writer->Spare = new char[writer->Size];
    writer->Thread = CreateThread(nullptr, 0, WriterThread, writer, 0, nullptr);
    if (writer->Thread)
        return;
    delete[] writer->Spare;
    writer->Spare = nullptr;
    writer->NoThread = true;
}

} // namespace

TWriteBehind* StartWriteBehind(int handle, WriteBehindFn write, uint32_t size) {
    auto* writer = new TWriteBehind();
    writer->Handle = handle;
    writer->Write = write;
    writer->Size = size;
    return writer;
}

bool HandOverToWriteBehind(TWriteBehind* writer, char** buffer, uint32_t n) {
    // Until a buffer comes at least half full (bytes are handed over when the next piece no longer fits)
    // the caller writes: a flush, the close of a small file.
    if (!writer->Thread && !writer->NoThread && n >= writer->Size / 2)
        MakeThread(writer);
    if (!writer->Thread) {
        if (writer->Failed)
            return false;
        writer->Failed = !WriteAll(writer->Write, writer->Handle, *buffer, n);
        return true;
    }
    AcquireSRWLockExclusive(&writer->Lock);
    WaitIdle(writer);
    const bool ok = !writer->Failed;
    if (ok) {
        writer->Job = *buffer;
        writer->JobSize = n;
        *buffer = writer->Spare;
        writer->Spare = nullptr;
        WakeAllConditionVariable(&writer->Changed);
    }
    ReleaseSRWLockExclusive(&writer->Lock);
    return ok;
}

bool FinishWriteBehind(TWriteBehind* writer) {
    if (!writer->Thread)
        return !writer->Failed;
    AcquireSRWLockExclusive(&writer->Lock);
    WaitIdle(writer);
    const bool ok = !writer->Failed;
    ReleaseSRWLockExclusive(&writer->Lock);
    return ok;
}

void StopWriteBehind(TWriteBehind* writer) {
    if (!writer)
        return;
    if (writer->Thread) {
        AcquireSRWLockExclusive(&writer->Lock);
        WaitIdle(writer);
        writer->Stop = true;
        WakeAllConditionVariable(&writer->Changed);
        ReleaseSRWLockExclusive(&writer->Lock);
        WaitForSingleObject(writer->Thread, INFINITE);
        CloseHandle(writer->Thread);
    }
    delete[] writer->Spare;
    delete writer;
}

#else

struct TWriteBehind {
    int Handle = -1;
    WriteBehindFn Write = nullptr;
    bool Failed = false;
};

TWriteBehind* StartWriteBehind(int handle, WriteBehindFn write, uint32_t) {
    auto* writer = new TWriteBehind();
    writer->Handle = handle;
    writer->Write = write;
    return writer;
}

bool HandOverToWriteBehind(TWriteBehind* writer, char** buffer, uint32_t n) {
    if (writer->Failed)
        return false;
    writer->Failed = !WriteAll(writer->Write, writer->Handle, *buffer, n);
    return true;
}

bool FinishWriteBehind(TWriteBehind* writer) {
    return !writer->Failed;
}

void StopWriteBehind(TWriteBehind* writer) {
    delete writer;
}

#endif
