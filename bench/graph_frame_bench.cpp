// Frames of the graphing calculator at 1280 × 800 with four curves: a hover
// frame (the pointer moved each iteration; the grid and curves kept in a
// CachedLayer as on screen, the marker painted anew) and a zoom step (a
// wheel step each iteration, in and out by turns: the points worth knowing
// worked out again and the still layer drawn afresh). BM_EmptyFrame paints
// an empty frame of the same size in the same run. The "budget" counter is
// the frame's share of a 16 ms frame; the goal is under 4 ms, a share of
// 0.25, read as the ratio to the empty frame.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/graph/graph_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

graph::GraphState fourCurves() {
    graph::GraphState g;
    g.add(QStringLiteral("sin(x)"));
    g.add(QStringLiteral("x^3 - 3x"));
    g.layout(QSizeF(1280, 800));
    return g;
}

void BM_EmptyFrame(benchmark::State& state) {
    bench::runFrames(state, fixture->image, {}, [](QPainter&, const QSizeF&) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_HoverFrame(benchmark::State& state) {
    graph::GraphState g = fourCurves();
    CachedLayer still;
    double x = 0;
    bench::runFrames(state, fixture->image, [&] { x = x >= 1270 ? 10 : x + 7; },
                     [&](QPainter& p, const QSizeF& size) {
                         graph::paintGraph(p, size, g.view(), g.visibleCurves(), QPointF(x, 400), &still, g.degrees());
                     });
}
BENCHMARK(BM_HoverFrame)->Unit(benchmark::kMillisecond);

void BM_ZoomStep(benchmark::State& state) {
    graph::GraphState g = fourCurves();
    CachedLayer still;
    bool in = true;
    bench::runFrames(state, fixture->image, {}, [&](QPainter& p, const QSizeF& size) {
        g.wheel(QPointF(640, 400), in ? -1 : 1);
        in = !in;
        benchmark::DoNotOptimize(g.points());
        graph::paintGraph(p, size, g.view(), g.visibleCurves(), QPointF(640, 400), &still, g.degrees());
    });
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
