// The networks and files tool's three drawings at 1280 × 800, mid-progress,
// painted into an image with the progress moving each iteration: the mesh
// with its broken cable and the message on its detour, the same file in
// every unit with the transfer bar filling, and the indexed sequential file
// with its reads lit in turn. BM_EmptyFrame paints an empty frame of the
// same size in the same run. The "budget" counter is the frame's share of a
// 16 ms frame; the goal is under 4 ms, a share of 0.25.

#include "bench/frame_bench.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/screens/tools/networks/networks_paint.h"

#include <functional>

namespace qb {

std::unique_ptr<bench::FrameImage> fixture;

// A progress that sweeps 0.2 … 0.8 and back, never reaching its end.
double midway(int frame) { return 0.2 + 0.6 * double(frame % 100) / 100; }

void runFrames(benchmark::State& state, const std::function<void(QPainter&, const QSizeF&, int)>& paint) {
    bench::runNumberedFrames(state, fixture->image, paint);
}

void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, [](QPainter&, const QSizeF&, int) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_NetworkFrame(benchmark::State& state) {
    runFrames(state, [](QPainter& p, const QSizeF& s, int frame) {
        networks::NetworkPainter(networks::NetModel{networks::NetShape::mesh, networks::NetFault::cable}, QStringLiteral("D"),
                                 midway(frame))
            .paint(p, s);
    });
}
BENCHMARK(BM_NetworkFrame)->Unit(benchmark::kMillisecond);

void BM_SizesFrame(benchmark::State& state) {
    runFrames(state, [](QPainter& p, const QSizeF& s, int frame) {
        networks::SizesPainter(20971520, networks::linkSpeeds()[2], networks::storageMedia()[1], midway(frame)).paint(p, s);
    });
}
BENCHMARK(BM_SizesFrame)->Unit(benchmark::kMillisecond);

void BM_FileFrame(benchmark::State& state) {
    runFrames(state, [](QPainter& p, const QSizeF& s, int frame) {
        networks::FilePainter(networks::FileOrg::indexed, 2017, midway(frame)).paint(p, s);
    });
}
BENCHMARK(BM_FileFrame)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
