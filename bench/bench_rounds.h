// How every benchmark measures: the contenders (the baseline first, then ours) run one after the other in
// each round, and each keeps its best time over the rounds.  A busy machine slows every contender of a
// round alike and rarely all rounds, so the best of interleaved rounds moves little with the load, where a
// single timing of each, taken at different moments, moves the ratio by tens of percent.
#pragma once

#include <algorithm>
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

// Each round's time of every contender, round after round (times[round][contender]).
using TRoundTimes = std::vector<std::vector<double>>;

// Runs `rounds` rounds of every contender in turn; returns the best time of each, in the given order, and
// with `times` every round's times.
inline std::vector<double> BestOfInterleavedRounds(int rounds, const std::vector<TBenchContender>& contenders,
                                                   TRoundTimes* times = nullptr) {
    std::vector<double> best(contenders.size(), 1e300);
    if (times)
        times->clear();
    for (int round = 0; round < rounds; ++round) {
        if (times)
            times->emplace_back(contenders.size(), 0.0);
        for (size_t i = 0; i < contenders.size(); ++i) {
            BenchDoing("timing round " + std::to_string(round + 1) + " of " + std::to_string(rounds) + ": " +
                       contenders[i].Name);
            double t = contenders[i].Run();
            if (t < best[i])
                best[i] = t;
            if (times)
                times->back()[i] = t;
        }
    }
    return best;
}

// The median over the rounds of contender `ours`'s time divided by the baseline's (contender 0) of the same
// round.  The two run one after the other, so a slow stretch of a shared machine that lasts a round slows
// both alike and leaves their ratio, where the best times of the two may come from different stretches.
inline double MedianRoundRatio(const TRoundTimes& times, size_t ours) {
    std::vector<double> ratios;
    for (const std::vector<double>& round : times)
        if (round.size() > ours && round[0] > 0)
            ratios.push_back(round[ours] / round[0]);
    if (ratios.empty())
        return 0;
    std::sort(ratios.begin(), ratios.end());
    const size_t half = ratios.size() / 2;
    return ratios.size() % 2 ? ratios[half] : (ratios[half - 1] + ratios[half]) / 2;
}

// Prints one measurement: the baseline's figure, ours, and ours divided by the baseline.
inline void PrintBenchRatio(const char* what, const char* baselineName, double baseline, const char* oursName,
                            double ours, int rounds) {
    std::printf("%s (best of %d interleaved rounds)\n", what, rounds);
    std::printf("  baseline, %-40s %10.2f ms\n", baselineName, baseline * 1e3);
    std::printf("  ours,     %-40s %10.2f ms\n", oursName, ours * 1e3);
    std::printf("  ratio ours / baseline: %.2f\n", baseline > 0 ? ours / baseline : 0.0);
}
