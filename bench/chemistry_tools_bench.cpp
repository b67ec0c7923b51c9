// One frame of each chemistry tool while its electrons turn: the atom
// builder with 20 protons, 30 neutrons and 20 electrons, and the periodic
// table with its shells spinning, each rendered whole at 1280 × 800 into an
// image with the animation advanced by one frame per iteration. The
// "budget" counter is the frame's share of a 16 ms frame measured in the
// same run (1 = the whole frame); the goal is under 8 ms, a share of 0.5.

#include "bench/widgets_bench_main.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/screens/tools/atom/atom_tool.h"
#include "quillbrook_desktop/screens/tools/periodic/periodic_tool.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/desktop_motion.h"
#include "testkit/fake_clock.h"
#include "testkit/manual_tickers.h"

#include <QImage>
#include <QVBoxLayout>

#include <chrono>

namespace qb {

// A tool in a 1280 × 800 window whose preferences allow motion, its frames
// on manual tickers and a fake clock.
struct ToolWindow {
    template <typename Tool>
    explicit ToolWindow(Tool* tool) : image(1280, 800, QImage::Format_ARGB32_Premultiplied) {
        tool->setFrames(tickers.factory(), &clock);
        PrefsScope::provide(&window, prefs.get());
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tool);
        window.resize(1280, 800);
        window.show();
        tool->markNeedsRebuild();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    // Advances the animation by one frame and renders the window.
    void frame() {
        clock.advance(FrameClock::kFrameMs);
        tickers.fire(FrameClock::kFrameMs);
        window.render(&image);
    }

    test::DesktopMotion desktop;
    test::MotionPrefs prefs{true};
    test::ManualTickers tickers;
    test::FakeClock clock;
    QWidget window;
    QImage image;
};

struct ChemistryFixture {
    ChemistryFixture() {
        loadFonts(fontsDirBesideProgram());
        auto* atomTool = new atom::AtomTool(7);
        atom = std::make_unique<ToolWindow>(atomTool);
        atomTool->labSet(QStringLiteral("protons"), 20);
        atomTool->labSet(QStringLiteral("neutrons"), 30);
        atomTool->labSet(QStringLiteral("electrons"), 20);
        table = std::make_unique<ToolWindow>(new periodic::PeriodicTool);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    std::unique_ptr<ToolWindow> atom;
    std::unique_ptr<ToolWindow> table;
};

std::unique_ptr<ChemistryFixture> fixture;

void runFrames(benchmark::State& state, ToolWindow& window) {
    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        window.frame();
        spent += Clock::now() - start;
    }
    const double msPerFrame = std::chrono::duration<double, std::milli>(spent).count() / double(state.iterations());
    state.counters["ms"] = msPerFrame;
    state.counters["budget"] = msPerFrame / 16.0;
}

void BM_AtomFrame(benchmark::State& state) { runFrames(state, *fixture->atom); }
BENCHMARK(BM_AtomFrame)->Unit(benchmark::kMillisecond);

void BM_PeriodicFrame(benchmark::State& state) { runFrames(state, *fixture->table); }
BENCHMARK(BM_PeriodicFrame)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
