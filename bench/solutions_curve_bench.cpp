// A frame of the solutions tool's neutralisation curve at 1280 × 800,
// painted into an image with the volume of alkali stepped each iteration
// (0.5 cm³ a frame, 0 … 50 and round again) with phenolphthalein's band.
// The still part (band, grid, axes, end point and the 1000-point curve) is
// kept in a CachedLayer as on screen; the present point and the flask are
// painted every frame. BM_EmptyFrame paints an empty frame of the same size
// in the same run. The "budget" counter is the frame's share of a 16 ms
// frame; the goal is under 4 ms, a share of 0.25.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/solutions/solutions_paint.h"

#include <functional>

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

void runFrames(benchmark::State& state, const std::function<void(QPainter&, const QSizeF&, double)>& paint) {
    double added = 0;
    bench::runFrames(state, fixture->image, [&] { added = added >= 50 ? 0 : added + 0.5; },
                     [&](QPainter& p, const QSizeF& size) { paint(p, size, added); });
}

void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, [](QPainter&, const QSizeF&, double) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_CurveFrame(benchmark::State& state) {
    CachedLayer still;
    runFrames(state, [&](QPainter& p, const QSizeF& s, double v) {
        solutions::paintCurve(p, s, 0.1, v, solutions::PhIndicator::phenolphthalein, &still);
    });
}
BENCHMARK(BM_CurveFrame)->Unit(benchmark::kMillisecond);

// The same frame with the still part painted anew each time, for comparison.
void BM_CurveFrameUncached(benchmark::State& state) {
    runFrames(state, [&](QPainter& p, const QSizeF& s, double v) {
        solutions::paintCurve(p, s, 0.1, v, solutions::PhIndicator::phenolphthalein);
    });
}
BENCHMARK(BM_CurveFrameUncached)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
