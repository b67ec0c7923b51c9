// One frame of each of the waves tool's drawings at 1280 × 800, painted
// into an image with the clock advanced by one 16 ms frame per iteration:
// the transverse and the longitudinal wave, the standing wave of a closed
// pipe and the resonance tube at a resonance. BM_EmptyFrame paints an empty
// frame of the same size in the same run (the floor under every drawing).
// The "budget" counter is the frame's share of a 16 ms frame; the goal is
// under 4 ms, a share of 0.25.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/waves/waves_paint.h"

#include <functional>

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

void runFrames(benchmark::State& state, const std::function<void(QPainter&, const QSizeF&, double)>& paint) {
    double t = 0;
    bench::runFrames(state, fixture->image, [&] { t += 0.016; },
                     [&](QPainter& p, const QSizeF& size) { paint(p, size, t); });
}

void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, [](QPainter&, const QSizeF&, double) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_TransverseFrame(benchmark::State& state) {
    runFrames(state, [](QPainter& p, const QSizeF& s, double t) { waves::paintWave(p, s, {0.3, 1.6, 1}, false, t); });
}
BENCHMARK(BM_TransverseFrame)->Unit(benchmark::kMillisecond);

void BM_LongitudinalFrame(benchmark::State& state) {
    runFrames(state, [](QPainter& p, const QSizeF& s, double t) { waves::paintWave(p, s, {0.3, 0.5, 2}, true, t); });
}
BENCHMARK(BM_LongitudinalFrame)->Unit(benchmark::kMillisecond);

void BM_StandingFrame(benchmark::State& state) {
    runFrames(state, [](QPainter& p, const QSizeF& s, double t) {
        waves::paintHarmonic(p, s, {waves::Medium::closedPipe, 1.5, 340, 5}, t);
    });
}
BENCHMARK(BM_StandingFrame)->Unit(benchmark::kMillisecond);

void BM_TubeFrame(benchmark::State& state) {
    runFrames(state, [](QPainter& p, const QSizeF& s, double t) { waves::paintTube(p, s, {512, 340, 0.9}, 48.9, t); });
}
BENCHMARK(BM_TubeFrame)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
