// The equation balancer's work on the UI thread, each measured against the
// 16 ms of one frame at 60 Hz (the counter "of_frame" is the share of it one
// call takes): balancing the ionic example, the fat C57H110O6 and a
// generated equation of 40 substances, and one frame of the result area
// half-way through its change at 1280 × 800. Goal: each under 8 ms.
#include "bench/share_of_budget.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/balancer/balancer_tool.h"
#include "quillbrook_desktop/screens/tools/balancer/balancer_views.h"
#include "testkit/fake_clock.h"
#include "testkit/manual_tickers.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <chrono>

namespace qb {
namespace {

constexpr double kFrameSeconds = 0.016;

// Runs `work` once per iteration and reports its share of a frame.
template <typename Work>
void againstFrame(benchmark::State& state, Work&& work) {
    bench::shareOfBudget(state, "of_frame", kFrameSeconds, work);
}

// 39 elements combining into one compound: 40 substances in one equation.
QString fortySubstances() {
    QStringList left;
    QString compound;
    for (int i = 0; i < 39; ++i) {
        left << chem::massRows()[std::size_t(i)].symbol + QString::number(i % 3 + 1);
        compound += chem::massRows()[std::size_t(i)].symbol + QString::number(i % 4 + 2);
    }
    return left.join(QStringLiteral(" + ")) + QStringLiteral(" -> ") + compound;
}

struct Fixture {
    test::FakeClock clock;
    test::ManualTickers tickers;
    QWidget window;
    BalancerTool* tool;
    QImage canvas{1280, 800, QImage::Format_ARGB32_Premultiplied};
    QString forty = fortySubstances();

    Fixture() {
        window.resize(1280, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        tool = new BalancerTool;
        layout->addWidget(tool);
        window.show();
        QApplication::processEvents();
        tool->setAnimation(tickers.factory(), &clock, true);
        tool->field()->setText(QStringLiteral("MnO4^- + Fe^2+ + H^+ -> Mn^2+ + Fe^3+ + H2O"));
        tool->balanceNow();
        QApplication::processEvents();
        // Half-way through the change: the banner still growing, both
        // children fading.
        clock.advance(130);
        tickers.fire(BalancerResultArea::kFrameMs);
        QApplication::processEvents();
    }
};

std::unique_ptr<Fixture> fixture;

void BM_BalanceIonic(benchmark::State& state) {
    const QString text = QStringLiteral("MnO4^- + Fe^2+ + H^+ -> Mn^2+ + Fe^3+ + H2O");
    againstFrame(state, [&] { benchmark::DoNotOptimize(chem::balance(text)); });
}
BENCHMARK(BM_BalanceIonic);

void BM_BalanceFat(benchmark::State& state) {
    const QString text = QStringLiteral("C57H110O6 + O2 -> CO2 + H2O");
    againstFrame(state, [&] { benchmark::DoNotOptimize(chem::balance(text)); });
}
BENCHMARK(BM_BalanceFat);

void BM_BalanceFortySubstances(benchmark::State& state) {
    againstFrame(state, [&] { benchmark::DoNotOptimize(chem::balance(fixture->forty)); });
}
BENCHMARK(BM_BalanceFortySubstances);

void BM_ResultFrameMidChange(benchmark::State& state) {
    BalancerResultArea* area = fixture->tool->resultArea();
    if (!area->animating()) {
        state.SkipWithError("the result area is not changing");
        return;
    }
    againstFrame(state, [&] {
        QPainter painter(&fixture->canvas);
        area->render(&painter);
    });
}
BENCHMARK(BM_ResultFrameMidChange)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
