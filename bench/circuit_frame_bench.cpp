// The circuit lab's moving current: one frame of the circuit mode as the
// program runs it, the dots advanced by 16 ms by the frame ticker and the
// window's backing store repainting what that dirtied (the canvas only), the
// tool shown at 1280 × 800, in each layout. "widgets" counts the widgets a
// frame paints. Reported against the 16 ms frame budget of a 60 Hz screen
// ("budget" is the share of it one frame takes) and to the goal of 4 ms a
// frame ("of_4ms", at most 1).

#include "bench/paint_counter.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/screens/tools/circuit/circuit_tool.h"
#include "testkit/manual_tickers.h"


#include <ctime>

namespace qb {

namespace {
class StepClock : public Clock {
public:
    QDateTime nowUtc() const override { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }
    qint64 monotonicMs() const override { return ms; }
    qint64 ms = 0;
};
} // namespace

struct CircuitFixture {
    CircuitFixture() {
        loadFonts(fontsDirBesideProgram());
        tool = std::make_unique<CircuitTool>(CircuitToolSetup{.seed = 1, .clock = &clock, .tickers = tickers.factory()});
        tool->resize(1280, 800);
        tool->show();
        QApplication::processEvents();
    }
    StepClock clock;
    test::ManualTickers tickers;
    std::unique_ptr<CircuitTool> tool;
};

std::unique_ptr<CircuitFixture> fixture;

void BM_CircuitFrame(benchmark::State& state) {
    CircuitTool& tool = *fixture->tool;
    tool.labSet(QStringLiteral("layout"), layoutName(Layout(state.range(0))));
    QApplication::processEvents();
    bench::PaintCounter counter;
    // Processor time, as the CPU column: a loaded machine stretches the wall
    // clock but not the work a frame takes.
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        fixture->clock.ms += CircuitTool::kFrameMs;
        tool.tick();
        // The update the tick asked for, painted as the event loop does.
        QApplication::processEvents();
    }
    const double frameMs = 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC / double(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["budget"] = frameMs / CircuitTool::kFrameMs;
    state.counters["of_4ms"] = frameMs / 4;
    state.counters["widgets"] = double(counter.paints) / double(state.iterations());
    state.SetLabel(layoutName(Layout(state.range(0))).toStdString());
}
BENCHMARK(BM_CircuitFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
