// The electrostatics tool's charges drawing at 1280 × 800 into an image, for
// the busiest setting: 10 μC and 10 μC at 2 cm, 48 traced lines. Once traced
// anew on every frame, once from the trace cache, and an empty frame (the
// image filled, nothing drawn) for scale. Each result carries its share of
// the 16 ms frame ("of_frame") and its time over the empty frame measured
// in the same run ("x_empty").
// Goal: the traced frame under a quarter of the frame (4 ms).

#include "bench/widgets_bench_main.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/screens/tools/electrostatics/electrostatics_paint.h"

#include <QImage>
#include <QPainter>

#include <chrono>

namespace qb {

namespace {

constexpr double kFrameMs = 16;

using Clock = std::chrono::steady_clock;

} // namespace

struct StaticsFixture {
    StaticsFixture() : image(1280, 800, QImage::Format_ARGB32_Premultiplied) {
        loadFonts(fontsDirBesideProgram());
        // The empty frame, timed once for the whole run.
        constexpr int kRounds = 200;
        const auto start = Clock::now();
        for (int i = 0; i < kRounds; ++i) empty();
        emptyMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kRounds;
    }
    void empty() {
        image.fill(Qt::white);
        QPainter p(&image);
    }
    void charges(electrostatics::FieldCache& cache) {
        image.fill(Qt::white);
        QPainter p(&image);
        electrostatics::paintCharges(p, QSizeF(image.size()), 10, 10, 2, cache);
    }
    QImage image;
    double emptyMs = 0;
};

std::unique_ptr<StaticsFixture> fixture;

void report(benchmark::State& state, double totalMs) {
    const double perFrame = totalMs / double(state.iterations());
    state.counters["of_frame"] = perFrame / kFrameMs;
    state.counters["x_empty"] = fixture->emptyMs > 0 ? perFrame / fixture->emptyMs : 0;
}

void BM_EmptyFrame(benchmark::State& state) {
    const auto start = Clock::now();
    for (auto _ : state) fixture->empty();
    report(state, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_ChargesTracedAnew(benchmark::State& state) {
    const auto start = Clock::now();
    for (auto _ : state) {
        electrostatics::FieldCache cache;
        fixture->charges(cache);
    }
    report(state, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}
BENCHMARK(BM_ChargesTracedAnew)->Unit(benchmark::kMillisecond);

void BM_ChargesFromCache(benchmark::State& state) {
    electrostatics::FieldCache cache;
    fixture->charges(cache);
    const auto start = Clock::now();
    for (auto _ : state) fixture->charges(cache);
    report(state, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (cache.traces() != 1) state.SkipWithError("the cache traced again");
}
BENCHMARK(BM_ChargesFromCache)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
