// A frame of the rates tool's running reaction at 1280 × 800, painted into
// an image with the time advanced each iteration: powder, whose 60 pieces
// and 40 bubbles are the most the flask draws, with three kept curves. The
// still layers (the syringe's scale, the axes, the kept and faint curves)
// come from a kept layer, as on screen, and are painted once.
// BM_EmptyFrame paints an empty frame of the same size in the same run (the
// floor under every drawing). The "budget" counter is the frame's share of
// a 16 ms frame; the goal is under 4 ms, a share of 0.25.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/rates/rates_paint.h"

#include <functional>

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

void runFrames(benchmark::State& state, const std::function<void(QPainter&, const QSizeF&, double)>& paint) {
    double t = 0;
    bench::runFrames(
        state, fixture->image,
        [&] {
            // 300 s play in 8 s: a 16 ms frame moves the reaction 0.6 s on.
            t += 0.6;
            if (t > 300) t = 0;
        },
        [&](QPainter& p, const QSizeF& size) { paint(p, size, t); });
}

void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, [](QPainter&, const QSizeF&, double) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_RatesFrame(benchmark::State& state) {
    const rates::RateRun powder{1, 20, 0.25, rates::ChipSize::powder};
    const std::vector<rates::RateRun> kept{rates::RateRun{}, {0.5, 20, 0.25, rates::ChipSize::lumps},
                                           {2, 40, 0.4, rates::ChipSize::chips}};
    CachedLayer layers;
    runFrames(state, [&](QPainter& p, const QSizeF& s, double t) { rates::paintRates(p, s, powder, t, kept, &layers); });
}
BENCHMARK(BM_RatesFrame)->Unit(benchmark::kMillisecond);

// The same frame with every layer painted anew each time, for comparison.
void BM_RatesFrameUncached(benchmark::State& state) {
    const rates::RateRun powder{1, 20, 0.25, rates::ChipSize::powder};
    const std::vector<rates::RateRun> kept{rates::RateRun{}, {0.5, 20, 0.25, rates::ChipSize::lumps},
                                           {2, 40, 0.4, rates::ChipSize::chips}};
    runFrames(state, [&](QPainter& p, const QSizeF& s, double t) { rates::paintRates(p, s, powder, t, kept); });
}
BENCHMARK(BM_RatesFrameUncached)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
