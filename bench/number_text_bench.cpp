#include "quillbrook/core/number_text.h"

#include <benchmark/benchmark.h>

namespace {

// Tools write every reading through these on each rebuild, so they must stay
// cheap next to painting.
void BM_NumberText(benchmark::State& state) {
    double v = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(qb::numberText(v));
        v += 1.37;
    }
}
BENCHMARK(BM_NumberText);

void BM_FixedText(benchmark::State& state) {
    double v = -12.345;
    for (auto _ : state) {
        benchmark::DoNotOptimize(qb::fixedText(v, 2));
        v += 0.731;
    }
}
BENCHMARK(BM_FixedText);

void BM_ReadNumber(benchmark::State& state) {
    const QString typed = QStringLiteral("\u2212\u20A61,234,567.25");
    for (auto _ : state) benchmark::DoNotOptimize(qb::readNumber(typed));
}
BENCHMARK(BM_ReadNumber);

} // namespace

BENCHMARK_MAIN();
