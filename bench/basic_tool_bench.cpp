// The BASIC runner at 1280 × 800 stepping a program that holds the most the
// lab lets it: fourteen texts of about 65,536 characters (the texts it holds
// in all) and 7,200 arrays of 100 elements each (most of the elements it
// holds). Timed: the lab's readings written as JSON (the pointer's ring reads
// them on every frame), the variables panel's rows worked out as a rebuild
// does, and one paint of the tool. The budget is 100 ms of a blocked UI
// thread; "budget_share" is a time over that budget.
#include "bench/share_of_budget.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook/core/json.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/screens/tools/basic/basic_tool.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <stdexcept>

namespace qb {

namespace {

QString programAtTheBounds() {
    QStringList lines = {QStringLiteral("10 A$ = \"X\""), QStringLiteral("20 A$ = A$ + A$"),
                         QStringLiteral("30 IF LEN(A$) < 65536 THEN 20")};
    int number = 40;
    for (int i = 0; i < 13; ++i) lines << QStringLiteral("%1 V%2$ = MID$(A$, %3)").arg(number++).arg(i).arg(i + 2);
    for (int line = 0; line < 40; ++line) {
        QString dim = QString::number(number++) + QStringLiteral(" DIM ");
        for (int i = 0; i < 180; ++i) dim += QStringLiteral("%1B%2(99)").arg(i ? ", " : "").arg(line * 180 + i);
        lines << dim;
    }
    lines << QString::number(number) + QStringLiteral(" END");
    return lines.join(u'\n');
}

} // namespace

struct BasicToolFixture {
    BasicToolFixture() {
        loadFonts(fontsDirBesideProgram());
        tool = std::make_unique<BasicTool>(56);
        tool->resize(1280, 800);
        const QString code = programAtTheBounds();
        if (code.size() > BasicProgram::kMaxSource) throw std::logic_error("the program is past the lab's bound");
        tool->setCode(code);
        tool->show();
        tool->stepProgram();
        while (tool->stepping() && tool->dueLine()) tool->stepProgram();
        if (!tool->stepping() || tool->program()->arrays().size() != 7200)
            throw std::logic_error("the program did not run to its END");
        QCoreApplication::processEvents();
    }
    std::unique_ptr<BasicTool> tool;
};

std::unique_ptr<BasicToolFixture> fixture;

template <typename F>
void timed(benchmark::State& state, F&& work) {
    bench::shareOfBudget(state, "budget_share", 0.100, work);
}

void BM_Readings(benchmark::State& state) {
    qsizetype size = 0;
    timed(state, [&] {
        Json all = Json::array();
        for (const LabReading& r : fixture->tool->labReadings()) all.push_back(r.toJson());
        size = dumpJson(all).size();
        benchmark::DoNotOptimize(size);
    });
    state.counters["json_bytes"] = double(size);
}
BENCHMARK(BM_Readings)->Unit(benchmark::kMillisecond);

void BM_VariableRows(benchmark::State& state) {
    std::size_t rows = 0;
    timed(state, [&] {
        rows = fixture->tool->variableRows().size();
        benchmark::DoNotOptimize(rows);
    });
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_VariableRows)->Unit(benchmark::kMillisecond);

void BM_Paint(benchmark::State& state) {
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    timed(state, [&] {
        image.fill(Qt::white);
        fixture->tool->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    });
}
BENCHMARK(BM_Paint)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
