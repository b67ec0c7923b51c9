// Frames of the government tool at 1280 × 800, painted into an image as the
// drawings move: the bill's marker mid-slide (the amended, vetoed bill of
// fourteen stops, its progress moving on a thirtieth of a stop a frame) and
// the arms mid-morph (the executive sliding towards the legislature, a
// fiftieth a frame). BM_EmptyFrame paints an empty frame of the same size in
// the same run. The "budget" counter is the frame's share of a 16 ms frame;
// the goal is under 4 ms, a share of 0.25.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/government/government_paint.h"

#include <functional>

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

void runFrames(benchmark::State& state, double step, double end,
               const std::function<void(QPainter&, const QSizeF&, double)>& paint) {
    double at = 0;
    bench::runFrames(state, fixture->image, [&] { at = at + step > end ? 0 : at + step; },
                     [&](QPainter& p, const QSizeF& size) { paint(p, size, at); });
}

void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, 1, 1, [](QPainter&, const QSizeF&, double) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_BillMidSlide(benchmark::State& state) {
    government::Bill bill;
    bill.amended = true;
    bill.presidentSigns = false;
    bill.toEnd();
    runFrames(state, 1.0 / 30, 13,
              [&](QPainter& p, const QSizeF& size, double progress) { government::paintBill(p, size, bill, progress); });
}
BENCHMARK(BM_BillMidSlide)->Unit(benchmark::kMillisecond);

void BM_ArmsMidMorph(benchmark::State& state) {
    runFrames(state, 1.0 / 50, 1, [](QPainter& p, const QSizeF& size, double morph) {
        government::paintChecks(p, size, government::Arm::judiciary, morph);
    });
}
BENCHMARK(BM_ArmsMidMorph)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
