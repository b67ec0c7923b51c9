// The electromagnetism tool's pictures painted at 1280 × 800 into an image:
// the fields picture of each source and the force picture, with their lines
// traced anew on every frame and then taken from the cache, beside an empty
// frame (the image filled, nothing drawn) painted in the same run, to which
// each time is compared. Each result carries "of_budget", its share of a
// quarter of the 16 ms frame (goal: under 1 for a traced frame).

#include "bench/widgets_bench_main.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/screens/tools/magnet/magnet_paint.h"

#include <QImage>
#include <QPainter>


namespace qb {

namespace {

constexpr double kBudgetMs = 16.0 / 4;
const QSizeF kSize(1280, 800);

} // namespace

struct MagnetFixture {
    MagnetFixture() : image(kSize.toSize(), QImage::Format_ARGB32_Premultiplied) {
        loadFonts(fontsDirBesideProgram());
    }
    void emptyFrame() {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
    }
    QImage image;
};

std::unique_ptr<MagnetFixture> fixture;

void counters(benchmark::State& state) {
    state.counters["of_budget"] = benchmark::Counter(double(state.iterations()) * kBudgetMs / 1000,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EmptyFrame(benchmark::State& state) {
    for (auto _ : state) fixture->emptyFrame();
    counters(state);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// range(0): the source; range(1): 1 traced anew each frame, 0 from the cache.
void BM_FieldsFrame(benchmark::State& state) {
    const magnet::MagneticField field(magnet::FieldSource(state.range(0)), true);
    const bool anew = state.range(1) == 1;
    magnet::FieldLineCache cache;
    for (auto _ : state) {
        if (anew) cache = {};
        fixture->image.fill(Qt::white);
        QPainter p(&fixture->image);
        magnet::paintFields(p, kSize, field, cache);
    }
    state.SetLabel((magnet::sourceKey(field.source()) + (anew ? QStringLiteral(" traced") : QStringLiteral(" cached")))
                       .toStdString());
    counters(state);
}
BENCHMARK(BM_FieldsFrame)->ArgsProduct({{0, 1, 2, 3, 4}, {1, 0}})->Unit(benchmark::kMillisecond);

void BM_ForceFrame(benchmark::State& state) {
    const bool anew = state.range(0) == 1;
    magnet::ForceLineCache cache;
    for (auto _ : state) {
        if (anew) cache = {};
        fixture->image.fill(Qt::white);
        QPainter p(&fixture->image);
        magnet::paintForce(p, kSize, true, 0.5, cache);
    }
    state.SetLabel(anew ? "force traced" : "force cached");
    counters(state);
}
BENCHMARK(BM_ForceFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
