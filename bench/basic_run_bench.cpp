// One Run of a BASIC program as the runner's Run button does it on the UI
// thread, at the lab's bounds: a program of about 95,000 characters (the lab
// takes at most 100,000) read from its text, whose loop of arithmetic, text
// work, IF and READ executes 20,000 lines, the step limit. The budget is
// 100 ms of a blocked UI thread (goal: under 50 ms); "budget_share" is the
// time of one Run over that budget, measured in the same run.
#include "quillbrook_desktop/screens/tools/basic/basic.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace {

QString programAtTheBounds(int& executed) {
    static const QStringList body = {
        QStringLiteral("LET A = A + I * 3 - 1"),
        QStringLiteral("LET T$ = LEFT$(\"QUILLBROOK\", 1 + A MOD 9) + STR$(I)"),
        QStringLiteral("IF LEN(T$) > 6 THEN C = C + 1 ELSE C = C - 1"),
        QStringLiteral("READ D"),
        QStringLiteral("LET S = S + D / 2"),
    };
    const int bodyLines = 2854;
    // FOR, RESTORE, the body and NEXT each round; PRINT and END at the close.
    const int rounds = (qb::BasicProgram::kMaxSteps - 2 - 1) / (bodyLines + 2);
    QStringList lines;
    int number = 10;
    lines << QStringLiteral("%1 FOR I = 1 TO %2").arg(number++).arg(rounds);
    lines << QStringLiteral("%1 RESTORE").arg(number++);
    for (int i = 0; i < bodyLines; ++i) lines << QStringLiteral("%1 %2").arg(number++).arg(body[i % body.size()]);
    lines << QStringLiteral("%1 NEXT I").arg(number++);
    lines << QStringLiteral("%1 PRINT A; C; S; T$").arg(number++);
    lines << QStringLiteral("%1 END").arg(number++);
    for (int i = 0; i <= bodyLines / 5; i += 10)
        lines << QStringLiteral("%1 DATA 1, 2, 3, 4, 5, 6, 7, 8, 9, 10").arg(number++);
    executed = 1 + rounds * (bodyLines + 2) + 2;
    return lines.join(u'\n');
}

void BM_RunAtTheBounds(benchmark::State& state) {
    int executed = 0;
    const QString code = programAtTheBounds(executed);
    if (code.size() > qb::BasicProgram::kMaxSource) throw std::logic_error("the program is past the lab's bound");
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        qb::BasicProgram program(code, {});
        benchmark::DoNotOptimize(program.run());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (program.steps() != executed) state.SkipWithError("the program ran another number of lines");
    }
    state.counters["characters"] = double(code.size());
    state.counters["lines_run"] = executed;
    state.counters["budget_share"] = seconds / double(state.iterations()) / 0.100;
}
BENCHMARK(BM_RunAtTheBounds)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
