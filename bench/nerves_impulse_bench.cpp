// One frame of the nerves tool's impulse at 1280 × 800: a tick moves the
// impulse on by one 16 ms frame of its 5600 ms run (round again at the end),
// then the reflex arc is painted into an image. The still parts of a stage
// are kept in a CachedLayer as on screen, so most frames paint the kept
// image and the moving dot; the response stage, whose hand rises every
// frame, paints them anew. BM_EmptyFrame paints an empty frame of the same
// size in the same run. The "budget" counter is the frame's share of a
// 16 ms frame; the goal is under 4 ms, a share of 0.25.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/nerves/nerves_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"

#include <functional>

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

void runFrames(benchmark::State& state, const std::function<void(QPainter&, const QSizeF&, double)>& paint) {
    double position = 0;
    bench::runFrames(state, fixture->image, [&] { position = position >= 7 ? 0 : position + 7.0 * 16 / 5600; },
                     [&](QPainter& p, const QSizeF& size) { paint(p, size, position); });
}

void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, [](QPainter&, const QSizeF&, double) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_ImpulseFrame(benchmark::State& state) {
    CachedLayer still;
    runFrames(state, [&](QPainter& p, const QSizeF& s, double at) { nerves::paintReflex(p, s, at, &still); });
}
BENCHMARK(BM_ImpulseFrame)->Unit(benchmark::kMillisecond);

// The same frame with every part painted anew, for comparison.
void BM_ImpulseFrameUncached(benchmark::State& state) {
    runFrames(state, [&](QPainter& p, const QSizeF& s, double at) { nerves::paintReflex(p, s, at); });
}
BENCHMARK(BM_ImpulseFrameUncached)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
