// One frame of the gas-laws tool's drawing and of the heat lab's curve part
// way through the heating, at 1280 × 800, painted into an image. The gas
// frame steps its 40 particles by one 16 ms frame per iteration; the curve
// frame moves the heat supplied on by one frame of its 10-second run.
// BM_EmptyFrame paints an empty frame of the same size in the same run (the
// floor under every drawing). The "budget" counter is the frame's share of
// a 16 ms frame; the goal is under 4 ms, a share of 0.25.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/gas/gas_paint.h"
#include "quillbrook_desktop/screens/tools/heat/heat_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"

#include <functional>

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

void runFrames(benchmark::State& state, const std::function<void(QPainter&, const QSizeF&)>& paint) {
    bench::runFrames(state, fixture->image, {}, paint);
}

void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, [](QPainter&, const QSizeF&) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_GasFrame(benchmark::State& state) {
    auto particles = gas::startingParticles();
    const gas::Gas g = gas::gasOf(gas::GasLaw::general, 0.8, 450);
    CachedLayer still;
    runFrames(state, [&](QPainter& p, const QSizeF& s) {
        gas::stepParticles(particles, 0.016, g.temperature);
        gas::paintGas(p, s, g, gas::GasLaw::general, particles, &still);
    });
}
BENCHMARK(BM_GasFrame)->Unit(benchmark::kMillisecond);

void BM_CurveFrame(benchmark::State& state) {
    const auto stages = heat::heatingCurve(0.5, -20, 120);
    double supplied = 0.55;  // in the boiling: flame, bubbles and steam
    CachedLayer scale;
    runFrames(state, [&](QPainter& p, const QSizeF& s) {
        supplied += 0.016 / 10;
        if (supplied > 0.95) supplied = 0.55;
        heat::paintCurve(p, s, stages, supplied, 2000, &scale);
    });
}
BENCHMARK(BM_CurveFrame)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
