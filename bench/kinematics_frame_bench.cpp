// One frame of the motion tool's graph mid-drive and of the projectile
// tool's field mid-launch (four kept paths and the partner), the time
// advancing each frame, painted at 1280 × 800 into an image, against an
// empty frame filled in the same run. "budget" is the share of the 16 ms
// frame one frame takes. Goal: under a quarter of the budget (4 ms).

#include "bench/widgets_bench_main.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/screens/tools/motion/motion_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/projectile/projectile_paint.h"

#include <QImage>
#include <QPainter>

#include <ctime>
#include <functional>

namespace qb {

struct KinematicsFixture {
    KinematicsFixture() : image(1280, 800, QImage::Format_ARGB32_Premultiplied) {
        loadFonts(fontsDirBesideProgram());
    }
    QImage image;
};

std::unique_ptr<KinematicsFixture> fixture;

namespace {

constexpr double kBudgetMs = 16;

// Processor time per frame, as the CPU column: a loaded machine stretches
// the wall clock but not the work a frame takes.
void frames(benchmark::State& state, const std::function<void(QPainter&, int)>& paint) {
    QImage& image = fixture->image;
    int frame = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        paint(p, frame++);
    }
    const double frameMs = 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC / double(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["budget"] = frameMs / kBudgetMs;
}

} // namespace

void BM_EmptyFrame(benchmark::State& state) {
    frames(state, [](QPainter&, int) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_MotionGraphMidDrive(benchmark::State& state) {
    const motion::Journey3 j{20, 5, 10, 4};
    frames(state, [&j](QPainter& p, int frame) {
        // 6 s of drive over 19 s of journey, 16 ms a frame, looping.
        const double time = std::fmod(frame * 0.016 * j.total() / 6, j.total());
        motion::paintMotion(p, QSizeF(1280, 800), j, time);
    });
}
BENCHMARK(BM_MotionGraphMidDrive)->Unit(benchmark::kMillisecond);

void BM_ProjectileLaunchMidFlight(benchmark::State& state) {
    const projectile::Flight f{20, 30, 0, 9.8};
    const std::vector<projectile::Flight> kept{{20, 15, 0, 9.8}, {20, 45, 0, 9.8}, {20, 70, 0, 9.8}, f};
    const auto partner = projectile::partnerOf(f);
    CachedLayer field;
    frames(state, [&](QPainter& p, int frame) {
        const double t = std::fmod(frame * 0.016, f.time());
        projectile::paintFlight(p, QSizeF(1280, 800), f, kept, t, partner, &field);
    });
}
BENCHMARK(BM_ProjectileLaunchMidFlight)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
