// The statistics tool at 1280 × 800 holding a list of 2,000 numbers (1,248
// of them distinct, so the working table has as many rows): one
// keystroke at the end of the list, a digit typed and taken back in turn,
// with the rebuild, the layout and the window's repaint that follow it. The
// mean moves at each keystroke, so every row's last column changes.
// "of_frame" is one keystroke's share of a 16 ms frame (goal: at most 1).
// The first keystroke changes one value's row in place; the second kind
// adds a number, which moves most of the charts.
#include "bench/share_of_budget.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/screens/tools/stats/stats_tool.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>

namespace qb {

namespace {

// 2,000 numbers with one decimal place from 0 to 199.9, the same every run.
QString twoThousandNumbers() {
    quint32 state = 12345;
    QStringList out;
    for (int i = 0; i < 2000; ++i) {
        state = state * 1664525u + 1013904223u;
        out << QString::number(double((state >> 8) % 2000) / 10, 'f', 1);
    }
    return out.join(QStringLiteral(", "));
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace

struct StatsFixture {
    StatsFixture() {
        loadFonts(fontsDirBesideProgram());
        tool = std::make_unique<stats::StatsTool>();
        tool->resize(1280, 800);
        tool->show();
        (void)QTest::qWaitForWindowExposed(tool.get());
        tool->setList(twoThousandNumbers());
        settle();
        QPlainTextEdit* field = tool->listField();
        field->setFocus();
        field->moveCursor(QTextCursor::End);
        settle();
    }
    std::unique_ptr<stats::StatsTool> tool;
};

std::unique_ptr<StatsFixture> fixture;

void BM_StatsKeystroke(benchmark::State& state) {
    QPlainTextEdit* field = fixture->tool->listField();
    bool typed = false;
    bench::shareOfBudget(state, "of_frame", 0.016, [&] {
        QTest::keyClick(field, typed ? Qt::Key_Backspace : Qt::Key_7);
        typed = !typed;
        settle();
    });
    state.counters["rows"] = double(fixture->tool->workingTable()->body()->rows().size());
}
BENCHMARK(BM_StatsKeystroke)->Unit(benchmark::kMillisecond);

// A keystroke that adds a number (a 9 typed after a space at the end) and
// one that takes it back: the count of a value changes, so every later
// point of the cumulative frequency moves and the chart is drawn whole.
void BM_StatsKeystrokeAddingAValue(benchmark::State& state) {
    QPlainTextEdit* field = fixture->tool->listField();
    field->moveCursor(QTextCursor::End);
    QTest::keyClick(field, Qt::Key_Space);
    settle();
    bool typed = false;
    bench::shareOfBudget(state, "of_frame", 0.016, [&] {
        QTest::keyClick(field, typed ? Qt::Key_Backspace : Qt::Key_9);
        typed = !typed;
        settle();
    });
    if (typed) QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace);
    settle();
}
BENCHMARK(BM_StatsKeystrokeAddingAValue)->Unit(benchmark::kMillisecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
