// How long the lab player takes to locate a reading's widget (rectOf) in a
// tool of 2,000 widgets, against the least any search can cost: a bare
// depth-first walk over QObject::children() to the same widget. Goal: rectOf
// within 2× of the bare walk.
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/lab_find.h"
#include "quillbrook_desktop/lab/lab_labelled.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/lab/tool_lab.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace qb {
namespace {

constexpr int kWidgets = 2000;

// A tool whose one reading is shown by the last of its 2,000 widgets.
class WideTool : public View, public ToolLab {
public:
    WideTool() : ToolLab(this) {
        auto* layout = new QVBoxLayout(this);
        int made = 0;
        // Sections of 39 labels each, so the tree has depth as well as width.
        while (made < kWidgets - 41) {
            auto* section = new QWidget(this);
            auto* column = new QVBoxLayout(section);
            ++made;
            for (int i = 0; i < 39 && made < kWidgets - 41; ++i, ++made) column->addWidget(new QLabel("value", section));
            layout->addWidget(section);
        }
        while (made < kWidgets - 2) {
            layout->addWidget(new QLabel("tail", this));
            ++made;
        }
        target = new LabMark("Target", new QLabel("42"), this);
        layout->addWidget(target);
        made += 2;
        count = made;
    }
    std::vector<LabControl> labControls() const override { return {}; }
    std::vector<LabReading> labReadings() const override {
        return {{.id = "target", .label = "Target", .value = "42"}};
    }
    std::vector<LabDemo> labDemos() const override { return {}; }

    QWidget* target = nullptr;
    int count = 0;
};

struct Scene {
    QWidget window;
    LabController* controller = new LabController(&window);
    WideTool* tool;
    Scene() {
        window.resize(1280, 800);
        LabScope::provide(&window, controller);
        auto* layout = new QVBoxLayout(&window);
        tool = new WideTool();
        layout->addWidget(tool);
        window.show();
        QApplication::processEvents();
    }
};

// Made on first use and left to the process's end: it must not outlive
// the application object in a static destructor.
Scene& scene() {
    static Scene* s = new Scene();
    return *s;
}

QObject* bareWalk(QObject* o, QObject* target) {
    for (QObject* child : o->children()) {
        if (!child->isWidgetType()) continue;
        if (child == target) return child;
        if (QObject* found = bareWalk(child, target)) return found;
    }
    return nullptr;
}

void BM_BareWalk(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) benchmark::DoNotOptimize(bareWalk(s.tool, s.tool->target));
    state.counters["widgets"] = s.tool->count;
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMicrosecond);

// The walk alone, without looking the reading up in the tool's lists.
void BM_FindLabWidget(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) benchmark::DoNotOptimize(findLabWidget(s.tool, LabLabelled::Reading, QStringLiteral("Target")));
}
BENCHMARK(BM_FindLabWidget)->Unit(benchmark::kMicrosecond);

void BM_RectOf(benchmark::State& state) {
    Scene& s = scene();
    if (!s.controller->rectOf("target")) state.SkipWithError("the reading was not found");
    for (auto _ : state) benchmark::DoNotOptimize(s.controller->rectOf("target"));
}
BENCHMARK(BM_RectOf)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace qb

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
