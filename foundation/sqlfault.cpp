#include "sqlfault.h"

#include <atomic>
#include <cstring>

#include "sqlodbc.h"

namespace korvel {

namespace {
// Tests arm the seam from one thread; the atomics keep a worker thread of the program from tearing it.
std::atomic<bool> armed{false};
std::atomic<long> target{0};
std::atomic<long> calls{0};
std::atomic<bool> fired{false};
const char* firedCall = "";
// The injected SQLSTATE, readable by the next diagnostic read only.
char injectedState[6] = {};
std::atomic<bool> diagnosticPending{false};
} // namespace

void SqlFaultArm(long nth, const char* sqlState) {
    std::strncpy(injectedState, sqlState ? sqlState : "HY000", 5);
    injectedState[5] = '\0';
    calls = 0;
    fired = false;
    diagnosticPending = false;
    target = nth;
    armed = true;
}

void SqlFaultDisarm() {
    armed = false;
    fired = false;
    diagnosticPending = false;
}

bool SqlFaultFired() {
    return fired;
}

const char* SqlFaultCall() {
    return fired ? firedCall : "";
}

long SqlFaultCalls() {
    return calls;
}

bool SqlFaultDue(const char* call) {
    // An injected diagnostic belongs to the failed call alone: any later call forgets it.  Every ODBC call
    // of the program passes here (a report reads a million values): a store of the flag would lock the
    // bus each time, while a read costs nothing, so it is cleared only when it is set.
    if (diagnosticPending.load(std::memory_order_relaxed))
        diagnosticPending = false;
    if (!armed.load(std::memory_order_relaxed))
        return false;
    if (++calls != target)
        return false;
    fired = true;
    firedCall = call;
    diagnosticPending = true;
    return true;
}

bool TakeInjectedDiagnostic(char* sqlState, const char** message) {
    if (!diagnosticPending.exchange(false))
        return false;
    std::memcpy(sqlState, injectedState, sizeof injectedState);
    *message = "Injected fault";
    return true;
}

} // namespace korvel
