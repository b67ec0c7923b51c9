#include "quillbrook_desktop/screens/tools/plot.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

namespace {

// The graphing tool marks where a curve crosses the axis: 601 samples and a
// bisection for each change of sign. sin x over [0, 100] crosses 32 times.
// The floor is the 601 samples alone, of the same function (goal: at most 5×).
const std::function<double(double)> kSine = [](double x) { return std::sin(x); };

void BM_ZerosOfSine(benchmark::State& state) {
    for (auto _ : state) {
        auto zeros = qb::zerosOf(kSine, 0, 100);
        benchmark::DoNotOptimize(zeros.data());
    }
}
BENCHMARK(BM_ZerosOfSine);

void BM_PlainSamples(benchmark::State& state) {
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i <= 600; ++i) sum += kSine(100.0 * i / 600);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainSamples);

} // namespace

BENCHMARK_MAIN();
