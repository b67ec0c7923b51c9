// The two chemistry practicals' moving pictures at 1280 × 800, painted into
// an image with their time advanced each iteration: the electrolysis cell
// (acidified water, current on: twelve ions and sixteen bubbles moving) and
// the titration bench mid-titration (the tap open, A rising in the flask,
// the flash fading, the magnifier on a reading that changes every frame).
// BM_EmptyFrame paints an empty frame of the same size in the same run. The
// "budget" counter is the frame's share of a 16 ms frame; the goal is under
// 4 ms, a share of 0.25.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_paint.h"
#include "quillbrook_desktop/screens/tools/titration/titration_paint.h"

#include <functional>

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

void runFrames(benchmark::State& state, const std::function<void(QPainter&, const QSizeF&, int)>& paint) {
    bench::runNumberedFrames(state, fixture->image, paint);
}

void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, [](QPainter&, const QSizeF&, int) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_CellFrame(benchmark::State& state) {
    electrolysis::CellPainter painter;
    runFrames(state, [&](QPainter& p, const QSizeF& s, int frame) {
        painter.paint(p, s, electrolysis::cells()[0], true, 0.016 * frame);
    });
}
BENCHMARK(BM_CellFrame)->Unit(benchmark::kMillisecond);

void BM_BenchMidTitrationFrame(benchmark::State& state) {
    titration::BenchPainter painter;
    runFrames(state, [&](QPainter& p, const QSizeF& s, int frame) {
        titration::BenchPicture picture;
        picture.added = 1500 + frame % 800;
        picture.level = 120 + picture.added;
        picture.flask = 0xFFE35BB8;
        picture.flowing = true;
        picture.flash = 1 - (frame % 44) / 44.0;
        picture.magnify = true;
        painter.paint(p, s, picture);
    });
}
BENCHMARK(BM_BenchMidTitrationFrame)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
