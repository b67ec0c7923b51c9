#include "quillbrook_desktop/screens/tools/spreadsheet/sheet.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using qb::spreadsheet::Sheet;

// A1 holds 1 and each of the 53 cells below adds the one above to itself:
// worked out naively, A54 would take 2^53 evaluations.
Sheet doublingChain() {
    Sheet::Cells cells{{QStringLiteral("A1"), QStringLiteral("1")}};
    for (int r = 2; r <= 54; ++r) cells[QStringLiteral("A%1").arg(r)] = QStringLiteral("=A%1+A%1").arg(r - 1);
    return Sheet(QStringLiteral("chain"), QStringLiteral("chain"), QString(), 1, 54, cells, 54);
}

QStringList addresses(const Sheet& sheet) {
    QStringList out;
    for (int r = 1; r <= sheet.rows(); ++r)
        for (int c = 0; c < sheet.cols(); ++c) out << QChar(u'A' + c) + QString::number(r);
    return out;
}

// Every cell's shown text in one request, as the grid paints them.
void gridOf(benchmark::State& state, const Sheet& sheet) {
    const QStringList cells = addresses(sheet);
    for (auto _ : state) {
        Sheet::Reading reading(sheet);
        for (const QString& a : cells) benchmark::DoNotOptimize(reading.shown(a));
    }
    state.SetItemsProcessed(state.iterations() * cells.size());
}

// Every cell's shown text, each its own request.
void eachOf(benchmark::State& state, const Sheet& sheet) {
    const QStringList cells = addresses(sheet);
    for (auto _ : state)
        for (const QString& a : cells) benchmark::DoNotOptimize(sheet.shown(a));
    state.SetItemsProcessed(state.iterations() * cells.size());
}

void BM_GridDoublingChain(benchmark::State& state) { gridOf(state, doublingChain()); }
void BM_GridScores(benchmark::State& state) { gridOf(state, Sheet::all().front()); }
void BM_EachDoublingChain(benchmark::State& state) { eachOf(state, doublingChain()); }
void BM_EachScores(benchmark::State& state) { eachOf(state, Sheet::all().front()); }

// Both grids in one run, timed alike: "chain_over_scores" is how many times
// longer the doubling chain takes than the scores sheet of as many cells.
// The goal is at most 4: the chain costs about what a real sheet costs.
void BM_ChainAgainstScores(benchmark::State& state) {
    const Sheet chain = doublingChain();
    const Sheet scores = Sheet::all().front();
    const QStringList chainCells = addresses(chain);
    const QStringList scoresCells = addresses(scores);
    double chainSeconds = 0, scoresSeconds = 0;
    auto timed = [](const Sheet& sheet, const QStringList& cells) {
        const auto start = std::chrono::steady_clock::now();
        Sheet::Reading reading(sheet);
        for (const QString& a : cells) benchmark::DoNotOptimize(reading.shown(a));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        chainSeconds += timed(chain, chainCells);
        scoresSeconds += timed(scores, scoresCells);
    }
    if (chainCells.size() != scoresCells.size()) state.SkipWithError("the two sheets hold other numbers of cells");
    state.counters["chain_over_scores"] = scoresSeconds > 0 ? chainSeconds / scoresSeconds : 0;
}

BENCHMARK(BM_ChainAgainstScores);
BENCHMARK(BM_GridDoublingChain);
BENCHMARK(BM_GridScores);
BENCHMARK(BM_EachDoublingChain);
BENCHMARK(BM_EachScores);

} // namespace

BENCHMARK_MAIN();
