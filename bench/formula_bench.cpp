#include "quillbrook_desktop/screens/tools/expression.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A graph evaluates each curve at two samples per pixel on every repaint:
// 2,561 samples across a 1280-px canvas. The compiled formula is measured
// against the same expression written in C++, the floor it can approach.
constexpr int kSamples = 2 * 1280 + 1;

double sampleX(int i) { return -10.0 + 20.0 * i / (kSamples - 1); }

void BM_FormulaCurve(benchmark::State& state) {
    const qb::Formula f = qb::Formula::parse(QStringLiteral("sin(x)^2+3x/(x+1)"), false, 0, {QStringLiteral("x")});
    qb::Formula::Values values{{QStringLiteral("x"), 0.0}};
    double& x = values[QStringLiteral("x")];
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kSamples; ++i) {
            x = sampleX(i);
            sum += f.at(values);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_FormulaCurve);

void BM_LambdaCurve(benchmark::State& state) {
    auto f = [](double x) { return std::pow(std::sin(x), 2) + 3 * x / (x + 1); };
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kSamples; ++i) {
            double x = sampleX(i);
            benchmark::DoNotOptimize(x);
            sum += f(x);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_LambdaCurve);

} // namespace

BENCHMARK_MAIN();
