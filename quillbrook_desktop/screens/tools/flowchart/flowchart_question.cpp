#include "quillbrook_desktop/screens/tools/flowchart/flowchart_question.h"

#include <array>
#include <cmath>

namespace qb::flowchart {

namespace {

QString q8(const char* text) { return QString::fromUtf8(text); }
QString digits(int n) { return QString::number(n); }
QString quoted(const QString& text) { return u'"' + text + u'"'; }

FlowQuestion numeric(int kind, QString text, QStringList working, double answer, std::optional<QString> chart) {
    auto q = numericQuestion<FlowQuestion>(kind, std::move(text), std::move(working), answer, {});
    q.chart = std::move(chart);
    return q;
}

FlowQuestion choice(int kind, QString text, QStringList working, QStringList choices, QString correct,
                    std::optional<QString> chart = std::nullopt) {
    auto q = choiceQuestion<FlowQuestion>(kind, std::move(text), std::move(working), std::move(choices), std::move(correct));
    q.chart = std::move(chart);
    return q;
}

FlowQuestion outputKind(SeededRandom& rng) {
    const FlowChart& chart = FlowChart::byKey(pick(rng, {q8("sum"), q8("factorial"), q8("largest"), q8("interest")}));
    QMap<QString, double> inputs;
    inputs.insert(q8("n"), 3 + rng.nextInt(6));
    for (const char* key : {"a", "b", "c"}) inputs.insert(q8(key), -10 + int(rng.nextInt(30)));
    inputs.insert(q8("p"), pick(rng, {1000.0, 2500.0, 5000.0, 8000.0}));
    inputs.insert(q8("r"), pick(rng, {4.0, 5.0, 10.0, 12.0}));
    inputs.insert(q8("t"), pick(rng, {2.0, 3.0, 4.0}));
    FlowRun run(chart, inputs);
    run.runAll();

    const bool interest = chart.key == q8("interest");
    QStringList given;
    for (const QString& key : chart.inputs) given << key.toUpper() + q8(" = ") + num(inputs.value(key));
    const QString text = q8("Follow the flowchart ") + quoted(chart.title) + q8(". What ") + (interest ? q8("amount A") : q8("number")) +
                         q8(" does it output when ") + given.join(q8(", ")) + q8("?");
    const QString last = run.outputs().isEmpty() ? QString() : run.outputs().last();
    QStringList working;
    for (const TraceRow& row : run.trace())
        if (row.box->shape != NodeShape::terminal) working << traceLine(row);
    working << q8("Output: ") + last;
    const double answer = interest ? run.n(q8("A")) : last.toDouble();
    return numeric(0, text, working, answer, chart.key);
}

FlowQuestion timesKind(SeededRandom& rng) {
    struct Loop {
        const char* chart;
        const char* box;
        const char* text;
    };
    const Loop loop = pick(rng, {Loop{"sum", "add", "SUM = SUM + I"}, Loop{"factorial", "mul", "F = F × N"},
                                 Loop{"times", "out", "OUTPUT N × I"}});
    const FlowChart& chart = FlowChart::byKey(q8(loop.chart));
    const int n = 3 + int(rng.nextInt(7));
    FlowRun run(chart, {{q8("n"), double(n)}});
    run.runAll();
    const int t = run.timesDone(q8(loop.box));
    const int d = run.timesDone(q8("test"));
    const QString box = q8(loop.text);
    return numeric(1,
                   q8("In the flowchart ") + quoted(chart.title) + q8(" with N = ") + digits(n) + q8(", how many times is the box ") +
                       box + q8(" carried out?"),
                   {q8("The decision is asked ") + digits(d) + q8(" times: YES ") + digits(t) + q8(" times, then NO once."),
                    q8("Each YES goes round the loop once, through ") + box + q8("."),
                    q8("So it is carried out ") + digits(t) + q8(" times.")},
                   t, chart.key);
}

FlowQuestion partWayKind(SeededRandom& rng) {
    struct Loop {
        const char* chart;
        const char* box;
        const char* text;
        const char* variable;
    };
    const Loop loop = pick(rng, {Loop{"sum", "add", "SUM = SUM + I", "SUM"}, Loop{"factorial", "mul", "F = F × N", "F"}});
    const FlowChart& chart = FlowChart::byKey(q8(loop.chart));
    const int n = 5 + int(rng.nextInt(4));
    const int k = 2 + int(rng.nextInt(2));
    FlowRun run(chart, {{q8("n"), double(n)}});
    run.runUntil(q8(loop.box), k);
    const QString variable = q8(loop.variable);
    const double value = run.n(variable);
    QStringList working;
    for (const TraceRow& row : run.trace())
        if (row.box->shape == NodeShape::process) working << traceLine(row);
    working << variable + q8(" = ") + num(value);
    return numeric(2,
                   q8("In the flowchart ") + quoted(chart.title) + q8(" with N = ") + digits(n) + q8(", what is ") + variable +
                       q8(" just after ") + q8(loop.text) + q8(" has been carried out ") + digits(k) + q8(" times?"),
                   working, value, chart.key);
}

FlowQuestion gradeKind(SeededRandom& rng) {
    const int score = pick(rng, {45, 52, 58, 61, 66, 70, 74, 88, 39, 50, 60});
    const FlowChart& chart = FlowChart::byKey(q8("grade"));
    FlowRun run(chart, {{q8("s"), double(score)}});
    run.runAll();
    const QString grade = run.outputs().isEmpty() ? QString() : run.outputs().last();
    QStringList working;
    for (const TraceRow& row : run.trace())
        if (row.box->shape == NodeShape::decision) working << traceLine(row);
    working << q8("Output: ") + grade;
    return choice(3,
                  q8("In the flowchart ") + quoted(q8("Grade from a score")) + q8(", what grade is output when S = ") + digits(score) +
                      q8("?"),
                  working, {q8("A"), q8("B"), q8("C"), q8("F")}, grade, chart.key);
}

FlowQuestion symbolKind(SeededRandom& rng) {
    const FlowSymbolInfo& symbol = flowSymbols()[rng.nextInt(std::uint32_t(flowSymbols().size()))];
    QStringList others;
    for (const FlowSymbolInfo& other : flowSymbols())
        if (other.symbol != symbol.symbol) others << other.label;
    rng.shuffle(others);
    QStringList options{symbol.label};
    options << others.mid(0, 3);
    return choice(4, q8("Which flowchart symbol is used for ") + symbol.role + q8("?"), {symbol.use}, shuffledChoices(rng, options),
                  symbol.label);
}

FlowQuestion ideasKind(SeededRandom& rng) {
    struct Idea {
        const char* question;
        const char* right;
        std::array<const char*, 3> wrong;
        const char* why;
    };
    static const std::array<Idea, 6> ideas{{
        {"A step-by-step set of instructions for solving a problem is called", "an algorithm",
         {"a syntax error", "a compiler", "an operating system"},
         "An algorithm is the method; a flowchart or pseudocode writes it down, and a program carries it out."},
        {"Pseudocode is", "an algorithm written in structured English",
         {"a machine language", "a kind of flowchart symbol", "a type of computer virus"},
         "Pseudocode looks like a program but follows no one language: INPUT N, IF ... THEN ..., OUTPUT SUM."},
        {"A loop in a flowchart is made by", "a decision whose flow line leads back to an earlier box",
         {"two START symbols", "a connector with no flow line", "a process box with two exits"},
         "The decision tests a condition; while it holds, the flow goes back round."},
        {"How many flow lines leave a decision symbol?", "Two", {"One", "Three", "None"},
         "A decision has one way in and two ways out: YES and NO."},
        {"In a trace table, each row shows", "the values of the variables after a step",
         {"the cost of the program", "the symbols used", "the errors in the program"},
         "A trace table follows the algorithm step by step, writing down each variable as it changes."},
        {"The order in which the boxes of a flowchart are carried out is shown by", "flow lines",
         {"connectors", "terminals", "decisions"}, "Arrows (flow lines) join the boxes and show the order."},
    }};
    const Idea& idea = pick(rng, ideas);
    QStringList options{q8(idea.right)};
    for (const char* wrong : idea.wrong) options << q8(wrong);
    return choice(5, q8(idea.question), {q8(idea.why)}, shuffledChoices(rng, options), q8(idea.right));
}

FlowQuestion modKind(SeededRandom& rng) {
    const int x = 10 + int(rng.nextInt(90));
    const int d = pick(rng, {2, 3, 4, 5, 7, 10});
    const int q = x / d, r = x % d;
    return numeric(6, q8("MOD gives the remainder after dividing. What is ") + digits(x) + q8(" MOD ") + digits(d) + q8("?"),
                   {digits(x) + q8(" ÷ ") + digits(d) + q8(" = ") + digits(q) + q8(" remainder ") + digits(r),
                    q8("So ") + digits(x) + q8(" MOD ") + digits(d) + q8(" = ") + digits(r)},
                   r, std::nullopt);
}

} // namespace

FlowQuestion FlowQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kinds, previous), rng);
}

FlowQuestion FlowQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return outputKind(rng);
    case 1: return timesKind(rng);
    case 2: return partWayKind(rng);
    case 3: return gradeKind(rng);
    case 4: return symbolKind(rng);
    case 5: return ideasKind(rng);
    default: return modKind(rng);
    }
}

bool FlowQuestion::check(const QString& typed) const {
    if (isChoice()) return typed == correct;
    const auto value = readTypedAnswer(typed);
    if (!value || !answer) return false;
    return std::abs(*value - *answer) < std::abs(*answer) * 1e-9 + 1e-6;
}

QString FlowQuestion::answerText() const {
    if (isChoice()) return correct;
    return answer ? num(*answer) : QString();
}

QString traceLine(const TraceRow& row) {
    QString line = row.boxText();
    if (row.box->shape == NodeShape::decision) return line;
    if (!row.changed.isEmpty()) line += q8(": ") + row.changedText();
    if (row.printed) line += q8(": prints ") + *row.printed;
    return line;
}

} // namespace qb::flowchart
