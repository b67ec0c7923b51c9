// Frames of the laboratory apparatus tool at 1280 × 800, painted into an
// image: the gas set-up collecting hydrogen over water with its animation
// advanced each iteration (the still part, generator, tubes, trough and
// labels, comes from a kept layer as on screen; the gas and the bubbles are
// painted each frame), and the gallery of 27 drawn pieces, from its kept
// layer as on screen and drawn anew for comparison. BM_EmptyFrame fills an
// empty frame of the same size in the same run (the floor under every
// drawing). The "budget" counter is the frame's share of a 16 ms frame; the
// goal is under 4 ms, a share of 0.25.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/apparatus/apparatus_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"

#include <functional>

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

void runFrames(benchmark::State& state, const std::function<void(QPainter&, const QSizeF&, double)>& paint) {
    double t = 0;
    bench::runFrames(
        state, fixture->image,
        [&] {
            // The 2400 ms fill: a 16 ms frame moves it 1/150 on.
            t += 1.0 / 150;
            if (t > 1) t = 0;
        },
        [&](QPainter& p, const QSizeF& size) { paint(p, size, t); });
}

void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, [](QPainter&, const QSizeF&, double) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_GasSetUpFrame(benchmark::State& state) {
    const apparatus::LabGas& hydrogen = apparatus::labGases().front();
    CachedLayer still;
    runFrames(state, [&](QPainter& p, const QSizeF& s, double t) { apparatus::paintGasFrame(p, s, hydrogen, false, t, still); });
}
BENCHMARK(BM_GasSetUpFrame)->Unit(benchmark::kMillisecond);

void BM_GalleryFrame(benchmark::State& state) {
    CachedLayer layer;
    runFrames(state, [&](QPainter& p, const QSizeF& s, double) { apparatus::paintGalleryFrame(p, s, 7, layer); });
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

// The gallery drawn anew each time (as after a pick or a resize), for comparison.
void BM_GalleryFrameUncached(benchmark::State& state) {
    runFrames(state, [&](QPainter& p, const QSizeF& s, double) { apparatus::paintGallery(p, s, 7); });
}
BENCHMARK(BM_GalleryFrameUncached)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
