// What every fuzz target shares: the message box answers at once and the fatal exit leaves the input
// instead of the process, so that a damaged input is one more case rather than the end of the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Thrown by the fatal-exit replacement; only a harness catches it.
struct FuzzFatalExit {
    int ExitCode;
};

// Installs the quiet seams (once per process) and a fixed clock, so a date that reads "today" is the same
// on every run.
void InstallFuzzSeams();

// The input as a terminated text (embedded zero bytes end it early, as they would in the program).
inline std::string FuzzText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
