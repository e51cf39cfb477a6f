// A time limit for every benchmark program.  A benchmark that waits on something nothing will end (a lock,
// a driver's mutex, a message that never comes) would otherwise sit there for hours with nothing on the
// screen.  A watchdog thread ends the process when the limit passes, after printing the program's name,
// how long it ran and what it was doing then (the last step it noted; the rounds of bench_rounds.h note
// their contender and round themselves), with the exit status BenchTimeLimitExitCode.
//
//   int main(...) { StartBenchTimeLimit("entityform_bench", 3600); ... }
//
// The environment variable KORVEL_BENCH_LIMIT (seconds) replaces every program's own limit: a busy machine
// may need more, a check of the watchdog itself less.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

constexpr int BenchTimeLimitExitCode = 124; // as timeout(1) ends a command

namespace bench_time_limit {

struct TState {
    std::mutex lock;
    std::string doing = "starting";
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
};

inline TState& State() {
    static TState state;
    return state;
}

// Straight to the handle: the thread that hangs may hold the C library's lock of stdout.
inline void WriteOut(const std::string& text) {
#ifdef _WIN32
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
#else
    ssize_t ignored = write(1, text.data(), text.size());
    ignored = write(2, text.data(), text.size());
    (void)ignored;
#endif
}

[[noreturn]] inline void EndProcess() {
#ifdef _WIN32
    // Ends every thread where it stands, also one asleep in a driver: no DLL of the process is told.
    TerminateProcess(GetCurrentProcess(), BenchTimeLimitExitCode);
#endif
    std::_Exit(BenchTimeLimitExitCode);
}

} // namespace bench_time_limit

// Notes what the program does now; the watchdog names it when the limit passes.
inline void BenchDoing(const std::string& what) {
    auto& s = bench_time_limit::State();
    std::lock_guard<std::mutex> hold(s.lock);
    s.doing = what;
    s.since = std::chrono::steady_clock::now();
}

// Starts the watchdog: after `seconds` (or KORVEL_BENCH_LIMIT) the process ends with a message.  Output to
// stdout is unbuffered from here on, so nothing the program printed is lost when it is ended.
inline void StartBenchTimeLimit(const char* program, long seconds) {
    if (const char* limit = std::getenv("KORVEL_BENCH_LIMIT"); limit && std::atol(limit) > 0)
        seconds = std::atol(limit);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    auto start = std::chrono::steady_clock::now();
    std::string name = program;
    std::thread([name, seconds, start] {
        std::this_thread::sleep_until(start + std::chrono::seconds(seconds));
        auto& s = bench_time_limit::State();
        std::string doing;
        double stepSeconds = 0;
        {
            // The lock is only ever held to copy a text: a hung thread does not hold it.
            std::lock_guard<std::mutex> hold(s.lock);
            doing = s.doing;
            stepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.since).count();
        }
        char text[1024];
        std::snprintf(text, sizeof text,
                      "\n%s: TIME LIMIT of %ld s passed; ended while %s (for %.0f s). Raise the limit with "
                      "KORVEL_BENCH_LIMIT=<seconds> on a slow machine.\n",
                      name.c_str(), seconds, doing.c_str(), stepSeconds);
        bench_time_limit::WriteOut(text);
        bench_time_limit::EndProcess();
    }).detach();
}
