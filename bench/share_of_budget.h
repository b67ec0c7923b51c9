#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <utility>

namespace qb::bench {

// Runs `work` once per iteration and sets the counter `name` to the time of
// one run over `budgetSeconds`, measured in the same run.
template <typename Work>
void shareOfBudget(benchmark::State& state, const char* name, double budgetSeconds, Work&& work) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters[name] = seconds / double(state.iterations()) / budgetSeconds;
}

// The same, also with the calling thread's processor time over the budget
// as the counter `cpuName`: on a machine busy with other work the wall time
// includes the waits for a processor, the thread's own time does not.
// `after` runs after each timed run, outside both timings (closing what the
// run opened).
template <typename Work, typename After>
void shareOfBudget(benchmark::State& state, const char* name, const char* cpuName, double budgetSeconds, Work&& work,
                   After&& after) {
    const auto threadSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    double seconds = 0;
    double cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadSeconds();
        work();
        cpu += threadSeconds() - cpuStart;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        after();
        state.ResumeTiming();
    }
    state.counters[name] = seconds / double(state.iterations()) / budgetSeconds;
    state.counters[cpuName] = cpu / double(state.iterations()) / budgetSeconds;
}

template <typename Work>
void shareOfBudget(benchmark::State& state, const char* name, const char* cpuName, double budgetSeconds, Work&& work) {
    shareOfBudget(state, name, cpuName, budgetSeconds, std::forward<Work>(work), [] {});
}

} // namespace qb::bench
