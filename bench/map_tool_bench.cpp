// The map reading tool: building the map's height grid and all its contour
// levels from nothing (what the first paint after start pays, since the
// caches are filled on first use), and painting the grid mode's map at
// 1280 × 800 with warm caches, the point moved one slider step (0.1 km) at
// each iteration as a drag of the easting slider does. Also the tool's frame
// after such a step as the program runs it: the tool shown at 1280 × 800,
// its event loop doing the rebuild and the backing store repainting what
// the step dirtied ("widgets" counts the widgets a frame paints). The paints carry their share of
// the 16 ms frame ("of_frame"); the whole tool's frame also its share of the
// 4 ms goal ("of_4ms", at most 1).

#include "bench/paint_counter.h"
#include "bench/share_of_budget.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/map/map_land.h"
#include "quillbrook_desktop/screens/tools/map/map_paint.h"
#include "quillbrook_desktop/screens/tools/map/map_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

namespace qb {

namespace {

constexpr double kFrameMs = 16;

void frameShare(benchmark::State& state) {
    state.counters["of_frame"] = benchmark::Counter(double(state.iterations()) * kFrameMs / 1000,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The easting of the i-th slider step, back and forth across the map.
double eastingAt(long i) { return 20 + 0.1 * double(i % 100); }

} // namespace

struct MapFixture {
    MapFixture() : image(1280, 800, QImage::Format_ARGB32_Premultiplied) {
        loadFonts(fontsDirBesideProgram());
        tool = std::make_unique<MapTool>(1);
        tool->resize(1280, 800);
        tool->show();
        tool->labSet(QStringLiteral("mode"), QStringLiteral("grid"));
        QCoreApplication::processEvents();
    }
    QImage image;
    std::unique_ptr<MapTool> tool;
};

std::unique_ptr<MapFixture> fixture;

void BM_MapColdGridAndContours(benchmark::State& state) {
    std::size_t pieces = 0;
    for (auto _ : state) {
        const map::HeightGrid grid = map::MapLand::buildGrid();
        for (int level : map::MapLand::levels()) pieces += map::MapLand::buildContour(grid, level).size();
        benchmark::DoNotOptimize(pieces);
    }
}
BENCHMARK(BM_MapColdGridAndContours)->Unit(benchmark::kMillisecond);

void BM_MapGridPaint(benchmark::State& state) {
    // Warm the caches as the tool's first paint does.
    for (int level : map::MapLand::levels()) map::MapLand::contour(level);
    long i = 0;
    for (auto _ : state) {
        QPainter p(&fixture->image);
        p.setRenderHint(QPainter::Antialiasing);
        map::paintMap(p, QRectF(0, 0, 1280, 800), QPointF(eastingAt(i++), 45.8), nullptr);
    }
    frameShare(state);
}
BENCHMARK(BM_MapGridPaint)->Unit(benchmark::kMillisecond);

void BM_MapGridToolFrame(benchmark::State& state) {
    long i = 0;
    bench::PaintCounter counter;
    bench::shareOfBudget(state, "of_4ms", 0.004, [&] {
        fixture->tool->labSet(QStringLiteral("east"), eastingAt(i++));
        QCoreApplication::processEvents();
    });
    state.counters["widgets"] = double(counter.paints) / double(state.iterations());
    frameShare(state);
}
BENCHMARK(BM_MapGridToolFrame)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
