// How every benchmark measures: the contenders (the baseline first, then ours) run one after the other in
// each round, and each keeps its best time over the rounds.  A busy machine slows every contender of a
// round alike and rarely all rounds, so the best of interleaved rounds moves little with the load, where a
// single timing of each, taken at different moments, moves the ratio by tens of percent.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench_time_limit.h"

// Rounds of every benchmark unless its command line says otherwise.
constexpr int BenchDefaultRounds = 7;

// One contender: its name as printed and the work of one run, returning its own time in seconds (so a
// contender can leave set-up or checks out of its figure).
struct TBenchContender {
    const char* Name;
    std::function<double()> Run;
};

inline double BenchSeconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `rounds` rounds of every contender in turn; returns the best time of each, in the given order.
inline std::vector<double> BestOfInterleavedRounds(int rounds, const std::vector<TBenchContender>& contenders) {
    std::vector<double> best(contenders.size(), 1e300);
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < contenders.size(); ++i) {
            BenchDoing("timing round " + std::to_string(round + 1) + " of " + std::to_string(rounds) + ": " +
                       contenders[i].Name);
            double t = contenders[i].Run();
            if (t < best[i])
                best[i] = t;
        }
    return best;
}

// Prints one measurement: the baseline's figure, ours, and ours divided by the baseline.
inline void PrintBenchRatio(const char* what, const char* baselineName, double baseline, const char* oursName,
                            double ours, int rounds) {
    std::printf("%s (best of %d interleaved rounds)\n", what, rounds);
    std::printf("  baseline, %-40s %10.2f ms\n", baselineName, baseline * 1e3);
    std::printf("  ours,     %-40s %10.2f ms\n", oursName, ours * 1e3);
    std::printf("  ratio ours / baseline: %.2f\n", baseline > 0 ? ours / baseline : 0.0);
}
