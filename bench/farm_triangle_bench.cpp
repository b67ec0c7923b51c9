// A frame of the farm tool's soil textural triangle at 1280 × 800, painted
// into an image as the sand slider drags (one per cent a frame, 0 … 60 and
// round again, silt held at 30). The twelve class areas, their names and
// the corner labels are kept in a CachedLayer as on screen; only the soil's
// point is painted every frame. BM_EmptyFrame paints an empty frame of the
// same size in the same run. The "budget" counter is the frame's share of a
// 16 ms frame; the goal is under 4 ms, a share of 0.25.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/farm/farm_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"

#include <functional>

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

void runFrames(benchmark::State& state, const std::function<void(QPainter&, const QSizeF&, double)>& paint) {
    double sand = 0;
    bench::runFrames(state, fixture->image, [&] { sand = sand >= 60 ? 0 : sand + 1; },
                     [&](QPainter& p, const QSizeF& size) { paint(p, size, sand); });
}

void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, [](QPainter&, const QSizeF&, double) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_TriangleFrame(benchmark::State& state) {
    CachedLayer areas;
    runFrames(state, [&](QPainter& p, const QSizeF& s, double sand) { farm::paintTriangle(p, s, sand, 30, 70 - sand, areas); });
}
BENCHMARK(BM_TriangleFrame)->Unit(benchmark::kMillisecond);

// The same frame with the areas painted anew each time, for comparison.
void BM_TriangleFrameUncached(benchmark::State& state) {
    runFrames(state, [&](QPainter& p, const QSizeF& s, double sand) {
        CachedLayer areas;
        farm::paintTriangle(p, s, sand, 30, 70 - sand, areas);
    });
}
BENCHMARK(BM_TriangleFrameUncached)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
