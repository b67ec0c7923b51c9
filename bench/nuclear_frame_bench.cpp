// The radioactivity tool's half-life picture mid-play at 1280 × 800,
// painted into an image with the time moved on by one 16 ms frame of the
// 9-second play each iteration: with its still parts and dots from the
// cache (as the tool paints) and with everything drawn anew, beside an
// empty frame of the same size painted in the same run. Each result carries
// "of_budget", its share of the 4 ms goal (under 1 meets it).

#include "bench/widgets_bench_main.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/screens/tools/nuclear/nuclear_paint.h"

#include <QImage>
#include <QPainter>

namespace qb {

namespace {

constexpr double kGoalMs = 4;
const QSizeF kSize(1280, 800);

} // namespace

struct NuclearFixture {
    NuclearFixture() : image(kSize.toSize(), QImage::Format_ARGB32_Premultiplied), sample(nuclear::Sample::ofIsotope(1)) {
        loadFonts(fontsDirBesideProgram());
    }
    QImage image;
    nuclear::Sample sample;
};

std::unique_ptr<NuclearFixture> fixture;

void counters(benchmark::State& state) {
    state.counters["of_budget"] = benchmark::Counter(double(state.iterations()) * kGoalMs / 1000,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EmptyFrame(benchmark::State& state) {
    for (auto _ : state) {
        fixture->image.fill(Qt::white);
        QPainter p(&fixture->image);
        p.setRenderHint(QPainter::Antialiasing);
    }
    counters(state);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// range(0): 1 with the tool's cache, 0 drawn anew each frame.
void BM_HalfLifeFrame(benchmark::State& state) {
    nuclear::DecayCache cache;
    const bool cached = state.range(0) == 1;
    const nuclear::Isotope& iodine = nuclear::isotopes()[1];
    // Mid-play: from 1.5 half-lives on, 6 half-lives in 9 s, one frame a step.
    double t = 1.5;
    for (auto _ : state) {
        t += 6.0 * 16 / 9000;
        if (t > 4.5) t = 1.5;
        fixture->image.fill(Qt::white);
        QPainter p(&fixture->image);
        nuclear::paintDecay(p, kSize, fixture->sample, t, iodine, cached ? &cache : nullptr);
    }
    counters(state);
}
BENCHMARK(BM_HalfLifeFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
