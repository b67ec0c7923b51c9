// Two study-tool drawings at 1280 × 800, painted into an image each
// iteration: the photosynthesis tool's pond with 12 bubbles rising (the
// clock stepped 16 ms a frame; all but the bubbles kept in a CachedLayer as
// on screen), and the osmosis tool's tank with its 160 particle positions
// worked out afresh each frame (the time stepped 5 s a frame, 0 … 300 and
// round again). BM_EmptyFrame paints an empty frame of the same size in the
// same run. The "budget" counter is the frame's share of a 16 ms frame; the
// goal is under 4 ms, a share of 0.25.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/osmosis/osmosis_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/photosynthesis/photo_paint.h"

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

void BM_EmptyFrame(benchmark::State& state) {
    bench::runFrames(state, fixture->image, {}, [](QPainter&, const QSizeF&) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_PondFrame(benchmark::State& state) {
    // 10 cm, 2 % and 32 °C: 48 bubbles a minute, twelve bubbles.
    const photo::Pondweed plant{10, 2, 32};
    CachedLayer still;
    double seconds = 0;
    bench::runFrames(state, fixture->image, [&] { seconds += 0.016; },
                     [&](QPainter& p, const QSizeF& size) { photo::paintPond(p, size, plant, seconds, &still); });
}
BENCHMARK(BM_PondFrame)->Unit(benchmark::kMillisecond);

void BM_TankFrame(benchmark::State& state) {
    const osmosis::Diffusion cloud;
    double seconds = 0;
    bench::runFrames(state, fixture->image, [&] { seconds = seconds >= 300 ? 0 : seconds + 5; },
                     [&](QPainter& p, const QSizeF& size) { osmosis::paintTank(p, size, cloud.at(seconds, 40), seconds, 40); });
}
BENCHMARK(BM_TankFrame)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
