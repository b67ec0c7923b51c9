// One Run of a BASIC program as the runner's Run button does it on the UI
// thread. The budget is 100 ms of a blocked UI thread; "budget_share" is the
// time of one Run over that budget, measured in the same run.
//
// BM_RunAtTheBounds: a program of about 95,000 characters (the lab takes at
// most 100,000) read from its text, whose loop of arithmetic, text work, IF
// and READ executes 20,000 lines, the step limit (goal: under 50 ms).
//
// BM_WorstCase: programs that do the most work or hold the most in few lines
// run until the lab stops them, each with its message (goal: each under
// 100 ms): a whole array made by every other line, the longest line dense
// with tokens, long texts copied or compared or read by VAL as often as a
// line allows, a FOR skipping to a NEXT 16,000 lines on, thousands of open
// loops, short statements of every kind for 20,000 lines, long runs of
// blanks in IF and FOR, and copies of a long text kept in an array or in
// variables. "work" is the units of work the run did, "steps" its lines.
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
    qb::BasicProgram once(code, {});
    once.run();
    state.counters["work_share"] = double(once.work()) / double(once.maxWork);
    state.counters["budget_share"] = seconds / double(state.iterations()) / 0.100;
}
BENCHMARK(BM_RunAtTheBounds)->Unit(benchmark::kMillisecond);

struct WorstCase {
    const char* name;
    QString code;
    QString message;  // how the run must end
};

const QString kForEver = QStringLiteral("The program runs for ever: it went past 20000 steps. Check the loop.");
const QString kNoRoom = QStringLiteral("The program needs more room than the lab gives it.");

// A line of `head` followed by `piece` as often as fits in `width` characters.
QString filled(const QString& head, const QString& piece, const QString& tail, int width) {
    QString line = head;
    while (line.size() + piece.size() + tail.size() <= width) line += piece;
    return line + tail;
}

std::vector<WorstCase> worstCases() {
    std::vector<WorstCase> cases;
    // A whole array made and dropped by every other line.
    cases.push_back({"dim_loop", QStringLiteral("10 DIM A(999990)\n20 GOTO 10"), kForEver});
    // The longest line the lab takes, dense with tokens, looped by GOTO.
    cases.push_back({"long_let_loop", filled("10 LET A = 1", "+1", "", 1980) + "\n20 GOTO 10", kForEver});
    // Calls that each copy a long text, as many as fit in a line.
    cases.push_back({"text_copies_loop",
                     "10 A$ = \"X\"\n20 A$ = A$ + A$\n30 IF LEN(A$) < 65536 THEN 20\n" +
                         filled("40 B = 0", " + LEN(LEFT$(A$, 65535))", "", 1990) + "\n50 GOTO 40",
                     kForEver});
    // Comparisons of the longest texts, as many as fit in a line.
    cases.push_back({"text_compare_loop",
                     "10 A$ = \"X\"\n20 A$ = A$ + A$\n30 IF LEN(A$) < 65536 THEN 20\n40 B$ = LEFT$(A$, 65535) + \"X\"\n" +
                         filled("50 C = 0", " + (A$ = B$)", "", 1990) + "\n60 GOTO 50",
                     kForEver});
    // A FOR that skips its body scans every line after it for its NEXT.
    {
        QString code = QStringLiteral("1 FOR I = 1 TO 0\n");
        int number = 2;
        while (code.size() < qb::BasicProgram::kMaxSource - 40) code += QString::number(number++) + u'\n';
        code += QString::number(number) + QStringLiteral(" NEXT I\n");
        code += QString::number(number + 1) + QStringLiteral(" GOTO 1");
        cases.push_back({"skip_scan", code, kForEver});
    }
    // Many loops open at once, each FOR and NEXT searching them.
    {
        QString code;
        int number = 1;
        for (int i = 0; code.size() < qb::BasicProgram::kMaxSource / 2 - 40; ++i)
            code += QStringLiteral("%1 FOR L%2 = 1 TO 2\n").arg(number++).arg(i);
        code += QStringLiteral("%1 GOTO 1").arg(number);
        cases.push_back({"open_loops", code, kForEver});
    }
    // Short statements of every kind, the most lines a run takes.
    cases.push_back({"short_statements_loop",
                     QStringLiteral("10 I = I + 1\n20 A(I MOD 10) = I\n30 B$ = \"X\"\n40 IF A(1) > 0 THEN C = C + 1\n"
                                    "50 READ D\n60 RESTORE\n70 PRINT \"\";\n80 GOTO 10\n90 DATA 1"),
                     kForEver});
    // VAL of the longest text of digits that is not a number.
    cases.push_back({"val_digits_loop",
                     "10 A$ = \"1\"\n20 A$ = A$ + A$\n30 IF LEN(A$) < 32768 THEN 20\n40 A$ = A$ + LEFT$(A$, 32767) + \"X\"\n" +
                         filled("50 B = 0", " + VAL(A$)", "", 1990) + "\n60 GOTO 50",
                     kForEver});
    // Blanks where the IF's pattern looks for THEN and ELSE.
    cases.push_back({"if_blanks_loop",
                     "10 IF 1" + QString(1900, u' ') + "= 1 THEN A = 1" + QString(60, u' ') + "+ 1\n20 GOTO 10",
                     kForEver});
    cases.push_back({"then_blanks_loop", "10 IF 1 THEN A = 1" + QString(1960, u' ') + "+ 1\n20 GOTO 10", kForEver});
    // Copies of a long text kept in an array.
    cases.push_back({"left_copies_array",
                     QStringLiteral("10 A$ = \"X\"\n"
                                    "20 A$ = A$ + A$\n"
                                    "30 IF LEN(A$) < 65536 THEN 20\n"
                                    "40 DIM B$(60000)\n"
                                    "50 FOR I = 0 TO 60000\n"
                                    "60 B$(I) = LEFT$(A$, 65535 - I MOD 7)\n"
                                    "70 NEXT I\n"
                                    "80 PRINT \"DONE\"\n"
                                    "90 END"),
                     kNoRoom});
    // Copies of a long text kept in simple variables, one a line.
    {
        QString code = QStringLiteral("10 A$ = \"X\"\n20 A$ = A$ + A$\n30 IF LEN(A$) < 65536 THEN 20\n");
        for (int i = 0; i < 24; ++i) code += QStringLiteral("%1 V%2$ = MID$(A$, %3)\n").arg(40 + i).arg(i).arg(i + 2);
        cases.push_back({"mid_copies_variables", code + "90 END", kNoRoom});
    }
    return cases;
}

void BM_WorstCase(benchmark::State& state) {
    const WorstCase c = worstCases()[std::size_t(state.range(0))];
    state.SetLabel(c.name);
    if (c.code.size() > qb::BasicProgram::kMaxSource) throw std::logic_error("the program is past the lab's bound");
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QString ended;
        try {
            qb::BasicProgram program(c.code, {});
            try {
                benchmark::DoNotOptimize(program.run());
            } catch (const qb::BasicError& e) {
                ended = e.message();
            }
            state.counters["work"] = double(program.work());
            state.counters["steps"] = program.steps();
        } catch (const qb::BasicError& e) {
            ended = e.message();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (ended != c.message) state.SkipWithError(("ended otherwise: " + ended).toStdString().c_str());
    }
    state.counters["budget_share"] = seconds / double(state.iterations()) / 0.100;
}
BENCHMARK(BM_WorstCase)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
