// One frame of the geometry tool's construction paper at 1280 × 800: the
// 45° construction with four steps finished and the fifth being drawn, its
// progress moved on every iteration. The grid and the finished steps come
// from the kept layer, as on screen. BM_EmptyFrame paints an empty frame of
// the same size in the same run (goal: the paper under 4 ms, a quarter of a
// 16 ms frame, read against that floor).
#include "bench/frame_bench.h"

#include "quillbrook_desktop/screens/tools/geometry/geometry_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"

#include <cmath>

namespace {

void BM_EmptyFrame(benchmark::State& state) {
    qb::bench::FrameImage frame;
    qb::bench::runFrames(state, frame.image, {}, [](QPainter&, const QSizeF&) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_GeometryPaperMidStep(benchmark::State& state) {
    qb::bench::FrameImage frame;
    const qb::geometry::Construction con = qb::geometry::Construction::make(qb::geometry::ConKind::a45, {});
    qb::CachedLayer still;
    double progress = 0;
    qb::bench::runFrames(
        state, frame.image, [&] { progress = std::fmod(progress + 0.013, 1.0); },
        [&](QPainter& p, const QSizeF& size) { qb::geometry::paintPaper(p, size, con, 5, progress, &still, QStringLiteral("a45|")); });
}
BENCHMARK(BM_GeometryPaperMidStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
