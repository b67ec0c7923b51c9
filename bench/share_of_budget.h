#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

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

} // namespace qb::bench
