// One frame of the geometry tool's construction paper at 1280 × 800: the
// 45° construction with four steps finished and the fifth being drawn, its
// progress moved on every iteration. The grid and the finished steps come
// from the kept layer, as on screen. BM_EmptyFrame paints an empty frame of
// the same size in the same run (goal: the paper under 4 ms, a quarter of a
// 16 ms frame, read against that floor).
#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"

#include "quillbrook_desktop/screens/tools/geometry/geometry_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"

#include <cmath>

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

void BM_EmptyFrame(benchmark::State& state) { bench::runFrames(state, fixture->image, {}, [](QPainter&, const QSizeF&) {}); }
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_GeometryPaperMidStep(benchmark::State& state) {
    const geometry::Construction con = geometry::Construction::make(geometry::ConKind::a45, {});
    CachedLayer still;
    double progress = 0;
    bench::runFrames(
        state, fixture->image, [&] { progress = std::fmod(progress + 0.013, 1.0); },
        [&](QPainter& p, const QSizeF& size) { geometry::paintPaper(p, size, con, 5, progress, &still, QStringLiteral("a45|")); });
}
BENCHMARK(BM_GeometryPaperMidStep)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
