// Frames of the probability and Venn tools at 1280 × 800: one tick of a
// 1000-trial run of two dice with its bar chart (the batch of 25 trials run
// and the chart painted, both timed; a finished run is started again between
// frames) and a three-set Venn diagram with every one of its eight regions
// shaded, numbered and titled, repainted at its size and at a new size each
// frame. BM_EmptyFrame paints an empty frame of the
// same size in the same run. The "budget" counter is the frame's share of a
// 16 ms frame; the goal is under a quarter of it, read as the ratio to the
// empty frame.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/probability/probability_paint.h"
#include "quillbrook_desktop/screens/tools/venn/venn_paint.h"

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

void BM_EmptyFrame(benchmark::State& state) {
    bench::runFrames(state, fixture->image, {}, [](QPainter&, const QSizeF&) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_TwoDiceTick(benchmark::State& state) {
    SeededRandom rng(2026);
    probability::TrialRun run(probability::Experiment::TwoDice);
    bench::runFrames(
        state, fixture->image,
        [&] {
            if (run.pending() == 0) run.start(1000);
        },
        [&](QPainter& p, const QSizeF& size) {
            run.step(rng);
            probability::paintBars(p, size, run.experiment(), run.counts());
        });
}
BENCHMARK(BM_TwoDiceTick)->Unit(benchmark::kMillisecond);

venn::VennDrawing allShaded() {
    venn::VennDrawing drawing;
    drawing.sets = 3;
    drawing.shaded = venn::regions(3);
    int n = 1;
    for (const venn::Region& r : drawing.shaded) drawing.values[r] = QString::number(n++);
    drawing.title = QStringLiteral("(A ∪ B ∪ C) ∪ (A ∪ B ∪ C)′");
    drawing.universe = 36;
    return drawing;
}

// The diagram repainted at its size, as a rebuild repaints it.
void BM_ThreeSetsAllShaded(benchmark::State& state) {
    const venn::VennDrawing drawing = allShaded();
    bench::runFrames(state, fixture->image, {},
                     [&](QPainter& p, const QSizeF& size) { venn::paintVenn(p, size, drawing); });
}
BENCHMARK(BM_ThreeSetsAllShaded)->Unit(benchmark::kMillisecond);

// The diagram at a new size every frame (a window being resized): its
// regions are worked out anew each time.
void BM_ThreeSetsAllShadedResized(benchmark::State& state) {
    const venn::VennDrawing drawing = allShaded();
    bool narrow = false;
    bench::runFrames(state, fixture->image, {}, [&](QPainter& p, const QSizeF& size) {
        narrow = !narrow;
        venn::paintVenn(p, narrow ? QSizeF(size.width() - 1, size.height()) : size, drawing);
    });
}
BENCHMARK(BM_ThreeSetsAllShadedResized)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
