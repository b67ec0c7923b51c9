// Frames of the latitude and longitude tool's globe at 1280 × 800 in the
// parallels mode, as a drag repaints it: the view turned a little each
// iteration (spin and tilt change; only the sea, which does not turn, is
// kept in a CachedLayer as on screen).
// BM_EmptyFrame paints an empty frame of the same size in the same run. The
// "budget" counter is the frame's share of a 16 ms frame; the goal is under
// 4 ms, a share of 0.25, read as the ratio to the empty frame.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/globe/globe_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

void BM_EmptyFrame(benchmark::State& state) {
    bench::runFrames(state, fixture->image, {}, [](QPainter&, const QSizeF&) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_GlobeDragFrame(benchmark::State& state) {
    const globe::GlobeScene scene = globe::parallelsScene(30, 3, 33);
    double spin = 18, tilt = 18;
    CachedLayer sea;
    bench::runFrames(
        state, fixture->image,
        [&] {
            spin = globe::wrapLong(spin - 1.5);
            tilt = tilt >= 60 ? -60 : tilt + 0.5;
        },
        [&](QPainter& p, const QSizeF& size) { globe::paintGlobe(p, size, spin, tilt, scene, &sea); });
}
BENCHMARK(BM_GlobeDragFrame)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
