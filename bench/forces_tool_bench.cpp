// The forces tool rendered whole at 1280 × 800 into an image, in each drawing
// mode; the momentum mode mid-run, its run moved on one 16 ms frame at each
// iteration. Each result carries its share of the 16 ms frame ("of_frame").
// Goal: under 8 ms (half the frame).

#include "bench/widgets_bench_main.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/forces/forces_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

namespace qb {

namespace {

// A clock that moves only when the benchmark moves it.
class StepClock : public Clock {
public:
    QDateTime nowUtc() const override { return QDateTime::fromMSecsSinceEpoch(ms_, Qt::UTC); }
    qint64 monotonicMs() const override { return ms_; }
    void advance(qint64 ms) { ms_ += ms; }

private:
    qint64 ms_ = 0;
};

// Tickers that never fire: the benchmark drives the frames itself.
class StillTicker : public Ticker {
public:
    void start(int, std::function<void()>) override { active_ = true; }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }

private:
    bool active_ = false;
};

constexpr double kFrameMs = 16;
const char* const kModes[] = {"vectors", "newton", "momentum", "circle"};

} // namespace

struct ForcesFixture {
    ForcesFixture() : image(1280, 800, QImage::Format_ARGB32_Premultiplied) {
        loadFonts(fontsDirBesideProgram());
        tool = std::make_unique<ForcesTool>(
            ForcesToolSetup{.seed = 1, .clock = &clock, .tickers = [] { return std::make_unique<StillTicker>(); }});
        tool->resize(1280, 800);
        tool->show();
        QCoreApplication::processEvents();
    }
    void show(const char* mode) {
        tool->screen()->setMode(QString::fromLatin1(mode));
        QCoreApplication::processEvents();
    }
    StepClock clock;
    QImage image;
    std::unique_ptr<ForcesTool> tool;
};

std::unique_ptr<ForcesFixture> fixture;

void BM_ForcesFrame(benchmark::State& state) {
    const char* mode = kModes[state.range(0)];
    fixture->show(mode);
    const bool running = state.range(0) == 2;
    if (running) fixture->tool->play();
    for (auto _ : state) {
        if (running) {
            fixture->clock.advance(16);
            if (!fixture->tool->running()) fixture->tool->play();
            fixture->tool->screen()->refresh();
        }
        fixture->tool->render(&fixture->image);
    }
    state.SetLabel(mode);
    state.counters["of_frame"] =
        benchmark::Counter(double(state.iterations()) * kFrameMs / 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ForcesFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
