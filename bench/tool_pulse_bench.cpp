// One frame of the tool host's pulse while a script points at a reading of a
// 500-widget tool at 1280 × 800: finding the ring (a search of the tool's
// widgets for the reading's label) and painting the ring's layer, against
// painting the ring alone, the least a frame can cost. Goal: within 3× of
// the ring alone and under 8 ms.
#include "bench/widgets_bench_main.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/lab/lab_ring.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "testkit/fake_clock.h"
#include "testkit/lab_harness.h"

#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace qb {
namespace {

constexpr int kWidgets = 500;

// A tool of 500 widgets in sections, whose one reading is shown by the last
// of them (so the search walks them all).
class BusyTool : public View, public ToolLab {
public:
    BusyTool() : ToolLab(this) {
        auto* column = new QVBoxLayout(this);
        int made = 0;
        while (made < kWidgets - 12) {
            auto* section = new QWidget(this);
            auto* grid = new QGridLayout(section);
            ++made;
            for (int i = 0; i < 48 && made < kWidgets - 12; ++i, ++made)
                grid->addWidget(new QLabel(QStringLiteral("%1").arg(made), section), i / 12, i % 12);
            column->addWidget(section);
        }
        while (made < kWidgets - 2) {
            column->addWidget(new QLabel(QStringLiteral("tail"), this));
            ++made;
        }
        column->addWidget(new LabMark(QStringLiteral("Target"), new QLabel(QStringLiteral("42 kPa")), this));
        made += 2;
        count = made;
    }
    std::vector<LabControl> labControls() const override { return {}; }
    std::vector<LabReading> labReadings() const override {
        return {{.id = "target", .label = "Target", .value = "42 kPa"}};
    }
    std::vector<LabDemo> labDemos() const override { return {}; }
    int count = 0;
};

struct Fixture {
    test::FakeClock clock;
    test::LabTime time{clock};  // its waits are never resumed: the script stays on its first step
    QWidget window;
    ToolHost* host;
    BusyTool* tool;
    QImage canvas;

    Fixture() {
        window.resize(1280, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        tool = new BusyTool;
        host = new ToolHost(QStringLiteral("busy"), QStringLiteral("Busy"), tool);
        layout->addWidget(host);
        host->controller()->setSleeper(time.sleeper());
        window.show();
        QApplication::processEvents();
        LabStep step;
        step.point = QStringLiteral("target");
        step.wait = 10000;
        [](QCoro::Task<void> t) -> QCoro::Task<void> { co_await std::move(t); }(
            host->controller()->play({step}, QStringLiteral("Pulse")));
        QApplication::processEvents();
        if (!host->ring() || !host->ringLayer()->isVisible()) throw std::runtime_error("no ring to pulse");
        canvas = QImage(host->ringLayer()->size(), QImage::Format_ARGB32_Premultiplied);
    }
};

std::unique_ptr<Fixture> fixture;

// What the host does on each tick: the ring found again and its layer painted.
void BM_PulseFrame(benchmark::State& state) {
    Fixture& f = *fixture;
    for (auto _ : state) {
        f.host->pulseFrame();
        QPainter painter(&f.canvas);
        f.host->ringLayer()->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        benchmark::DoNotOptimize(f.canvas.bits());
    }
    state.counters["tool widgets"] = f.tool->count;
}
BENCHMARK(BM_PulseFrame)->Unit(benchmark::kMicrosecond);

// The limit: the ring alone painted on a canvas of the layer's size.
void BM_RingAlone(benchmark::State& state) {
    Fixture& f = *fixture;
    const QRectF ring = f.host->ring()->translated(-f.host->ringLayer()->pos());
    double pulse = 0;
    for (auto _ : state) {
        QPainter painter(&f.canvas);
        LabRing{.rect = ring, .pulse = pulse, .motion = true}.paint(painter);
        painter.end();
        benchmark::DoNotOptimize(f.canvas.bits());
        pulse += 0.01;
    }
}
BENCHMARK(BM_RingAlone)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
