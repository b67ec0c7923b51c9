// Frames of the graphing calculator at 1280 × 800 with four curves: a hover
// frame (the pointer moved each iteration; the grid and curves kept in the
// plot's StillLayer as on screen, the marker painted anew) and a zoom step
// as the screen makes it while a wheel turns (a wheel step each iteration,
// in and out by turns: the points worked out for the new view and the grid
// and curves painted straight), BM_ZoomStepWithPoints. BM_ZoomStep is the
// same step's painting alone and BM_PointsOfAStep its points alone, to show
// where the time goes. BM_EmptyFrame paints an empty frame of the same size
// in the same run. The "budget" counter is the frame's share of a 16 ms
// frame; the goal is under 4 ms, a share of 0.25, read as the ratio to the
// empty frame.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/graph/graph_paint.h"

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
    graph::StillLayer still;
    double x = 0;
    bench::runFrames(state, fixture->image, [&] { x = x >= 1270 ? 10 : x + 7; },
                     [&](QPainter& p, const QSizeF& size) {
                         graph::paintGraph(p, size, g.view(), g.visibleCurves(), QPointF(x, 400), &still, g.degrees());
                     });
}
BENCHMARK(BM_HoverFrame)->Unit(benchmark::kMillisecond);

// Wheel steps in and out by turns, each frame painted for the new view; with
// `points`, the points worked out too.
void zoomSteps(benchmark::State& state, bool points) {
    graph::GraphState g = fourCurves();
    graph::StillLayer still;
    bool in = true;
    bench::runFrames(state, fixture->image, {}, [&](QPainter& p, const QSizeF& size) {
        g.wheel(QPointF(640, 400), in ? -1 : 1);
        in = !in;
        if (points) benchmark::DoNotOptimize(g.points());
        graph::paintGraph(p, size, g.view(), g.visibleCurves(), QPointF(640, 400), &still, g.degrees());
    });
}

void BM_ZoomStep(benchmark::State& state) { zoomSteps(state, false); }
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

void BM_ZoomStepWithPoints(benchmark::State& state) { zoomSteps(state, true); }
BENCHMARK(BM_ZoomStepWithPoints)->Unit(benchmark::kMillisecond);

void BM_PointsOfAStep(benchmark::State& state) {
    graph::GraphState g = fourCurves();
    bool in = true;
    for (auto _ : state) {
        g.wheel(QPointF(640, 400), in ? -1 : 1);
        in = !in;
        benchmark::DoNotOptimize(g.points());
    }
}
BENCHMARK(BM_PointsOfAStep)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
