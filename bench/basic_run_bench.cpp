// One Run of a BASIC program of 20,000 lines, as the runner's Run button does
// it on the UI thread: the program read from its text (10,000 DATA lines
// among them), then a loop over 9,997 lines of arithmetic, text work, IF and
// READ run twice, close to the 20,000-step limit. The budget is 100 ms of a
// blocked UI thread (goal: under 50 ms); "budget_share" is the time of one
// Run over that budget, measured in the same run.
#include "quillbrook_desktop/screens/tools/basic/basic.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

QString twentyThousandLines() {
    static const QStringList body = {
        QStringLiteral("LET A = A + I * 3 - 1"),
        QStringLiteral("LET T$ = LEFT$(\"QUILLBROOK\", 1 + A MOD 9) + STR$(I)"),
        QStringLiteral("IF LEN(T$) > 6 THEN C = C + 1 ELSE C = C - 1"),
        QStringLiteral("READ D"),
        QStringLiteral("LET S = S + D / 2"),
    };
    QStringList lines;
    int number = 1;
    lines << QStringLiteral("%1 FOR I = 1 TO 2").arg(number++);
    for (int i = 0; i < 9997; ++i) lines << QStringLiteral("%1 %2").arg(number++).arg(body[i % body.size()]);
    lines << QStringLiteral("%1 NEXT I").arg(number++);
    lines << QStringLiteral("%1 PRINT A; C; S; T$").arg(number++);
    lines << QStringLiteral("%1 END").arg(number++);
    for (; lines.size() < 20000; ++number) lines << QStringLiteral("%1 DATA %2, 7.5, 12").arg(number).arg(number % 97);
    return lines.join(u'\n');
}

void BM_RunTwentyThousandLines(benchmark::State& state) {
    const QString code = twentyThousandLines();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        qb::BasicProgram program(code, {});
        benchmark::DoNotOptimize(program.run());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["budget_share"] = seconds / double(state.iterations()) / 0.100;
}
BENCHMARK(BM_RunTwentyThousandLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
