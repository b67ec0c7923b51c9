#include "quillbrook_desktop/screens/tools/flowchart/flowchart_model.h"

#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace qb::flowchart {

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

[[noreturn]] void fail(const QString& what) { throw std::logic_error(what.toStdString()); }

FlowNode terminal(const char* key, const char* text, int col, double row, std::optional<QString> next = std::nullopt) {
    return {.key = s(key), .shape = NodeShape::terminal, .text = s(text), .col = col, .row = row, .next = std::move(next)};
}

FlowNode box(NodeShape shape, const char* key, const char* text, int col, double row, const char* next,
             std::function<void(FlowRun&)> action) {
    return {.key = s(key), .shape = shape, .text = s(text), .col = col, .row = row, .next = s(next), .action = std::move(action)};
}

FlowNode io(const char* key, const char* text, int col, double row, const char* next, std::function<void(FlowRun&)> action) {
    return box(NodeShape::io, key, text, col, row, next, std::move(action));
}

FlowNode process(const char* key, const char* text, int col, double row, const char* next, std::function<void(FlowRun&)> action) {
    return box(NodeShape::process, key, text, col, row, next, std::move(action));
}

FlowNode decision(const char* key, const char* text, int col, double row, const char* yes, const char* no,
                  std::function<bool(FlowRun&)> test) {
    return {.key = s(key), .shape = NodeShape::decision, .text = s(text), .col = col, .row = row, .yes = s(yes), .no = s(no),
            .test = std::move(test)};
}

FlowNode start(int col) { return terminal("start", "START", col, 0, s("in")); }
FlowNode stop(int col, double row) { return terminal("stop", "STOP", col, row); }

FlowEdge line(const char* from, char fromSide, const char* to, char toSide, std::vector<FlowVia> via = {},
              const char* label = nullptr) {
    FlowEdge e{.from = s(from), .fromSide = QChar(fromSide), .to = s(to), .toSide = QChar(toSide), .via = std::move(via)};
    if (label) e.label = s(label);
    return e;
}

FlowEdge labelled(const char* from, char fromSide, const char* to, char toSide, const char* label, std::vector<FlowVia> via = {}) {
    return line(from, fromSide, to, toSide, std::move(via), label);
}

// The remainder of x on dividing by d, never negative.
double modulo(double x, double d) {
    const double r = std::fmod(x, d);
    return r < 0 ? r + d : r;
}

bool sameValue(const FlowValue& a, const FlowValue& b) { return a == b; }

std::vector<FlowChart> makeCharts() {
    std::vector<FlowChart> charts;

    charts.push_back(FlowChart{
        .key = s("sum"),
        .title = s("Sum of 1 to N"),
        .about = s("Adds up the whole numbers from 1 to N with a loop: the decision sends it round again until I passes N."),
        .inputs = {s("n")},
        .columns = {s("N"), s("SUM"), s("I")},
        .nodes = {start(0), io("in", "INPUT N", 0, 1, "init", [](FlowRun& r) { r.read(s("N")); }),
                  process("init", "SUM = 0, I = 1", 0, 2, "test",
                          [](FlowRun& r) {
                              r.set(s("SUM"), 0.0);
                              r.set(s("I"), 1.0);
                          }),
                  decision("test", "IS I ≤ N?", 0, 3, "add", "out", [](FlowRun& r) { return r.n(s("I")) <= r.n(s("N")); }),
                  process("add", "SUM = SUM + I", 0, 4, "inc", [](FlowRun& r) { r.set(s("SUM"), r.n(s("SUM")) + r.n(s("I"))); }),
                  process("inc", "I = I + 1", 0, 5, "test", [](FlowRun& r) { r.set(s("I"), r.n(s("I")) + 1); }),
                  io("out", "OUTPUT SUM", 1, 3, "stop", [](FlowRun& r) { r.print(num(r.n(s("SUM")))); }), stop(1, 4)},
        .edges = {line("start", 'b', "in", 't'), line("in", 'b', "init", 't'), line("init", 'b', "test", 't'),
                  labelled("test", 'b', "add", 't', "Yes"), line("add", 'b', "inc", 't'),
                  line("inc", 'l', "test", 'l', {{0, 5, -1}, {0, 3, -1}}), labelled("test", 'r', "out", 'l', "No"),
                  line("out", 'b', "stop", 't')},
        .cols = 2,
        .rows = 6});

    charts.push_back(FlowChart{
        .key = s("largest"),
        .title = s("Largest of three"),
        .about = s("Finds the largest of three numbers with decisions inside decisions: compare two, then the winner with the third."),
        .inputs = {s("a"), s("b"), s("c")},
        .columns = {s("A"), s("B"), s("C")},
        .nodes = {start(1),
                  io("in", "INPUT A, B, C", 1, 1, "ab",
                     [](FlowRun& r) {
                         r.read(s("A"));
                         r.read(s("B"));
                         r.read(s("C"));
                     }),
                  decision("ab", "IS A > B?", 1, 2, "ac", "bc", [](FlowRun& r) { return r.n(s("A")) > r.n(s("B")); }),
                  decision("ac", "IS A > C?", 0, 3, "outA", "outC", [](FlowRun& r) { return r.n(s("A")) > r.n(s("C")); }),
                  decision("bc", "IS B > C?", 2, 3, "outB", "outC", [](FlowRun& r) { return r.n(s("B")) > r.n(s("C")); }),
                  io("outA", "OUTPUT A", 0, 4, "stop", [](FlowRun& r) { r.print(num(r.n(s("A")))); }),
                  io("outC", "OUTPUT C", 1, 4, "stop", [](FlowRun& r) { r.print(num(r.n(s("C")))); }),
                  io("outB", "OUTPUT B", 2, 4, "stop", [](FlowRun& r) { r.print(num(r.n(s("B")))); }), stop(1, 5)},
        .edges = {line("start", 'b', "in", 't'), line("in", 'b', "ab", 't'), labelled("ab", 'l', "ac", 't', "Yes", {{0, 2, 0}}),
                  labelled("ab", 'r', "bc", 't', "No", {{2, 2, 0}}), labelled("ac", 'b', "outA", 't', "Yes"),
                  labelled("ac", 'r', "outC", 't', "No", {{1, 3, 0}}), labelled("bc", 'b', "outB", 't', "Yes"),
                  labelled("bc", 'l', "outC", 't', "No", {{1, 3, 0}}), line("outA", 'b', "stop", 'l', {{0, 5, 0}}),
                  line("outC", 'b', "stop", 't'), line("outB", 'b', "stop", 'r', {{2, 5, 0}})},
        .cols = 3,
        .rows = 6});

    charts.push_back(FlowChart{
        .key = s("evenodd"),
        .title = s("Even or odd"),
        .about = s("Uses MOD, the remainder after dividing: an even number leaves 0 when divided by 2."),
        .inputs = {s("x")},
        .columns = {s("X"), s("R")},
        .nodes = {start(1), io("in", "INPUT X", 1, 1, "mod", [](FlowRun& r) { r.read(s("X")); }),
                  process("mod", "R = X MOD 2", 1, 2, "test", [](FlowRun& r) { r.set(s("R"), modulo(r.n(s("X")), 2)); }),
                  decision("test", "IS R = 0?", 1, 3, "even", "odd", [](FlowRun& r) { return r.n(s("R")) == 0; }),
                  io("even", "OUTPUT \"EVEN\"", 0, 4, "stop", [](FlowRun& r) { r.print(s("EVEN")); }),
                  io("odd", "OUTPUT \"ODD\"", 2, 4, "stop", [](FlowRun& r) { r.print(s("ODD")); }), stop(1, 5)},
        .edges = {line("start", 'b', "in", 't'), line("in", 'b', "mod", 't'), line("mod", 'b', "test", 't'),
                  labelled("test", 'l', "even", 't', "Yes", {{0, 3, 0}}), labelled("test", 'r', "odd", 't', "No", {{2, 3, 0}}),
                  line("even", 'b', "stop", 'l', {{0, 5, 0}}), line("odd", 'b', "stop", 'r', {{2, 5, 0}})},
        .cols = 3,
        .rows = 6});

    charts.push_back(FlowChart{
        .key = s("factorial"),
        .title = s("Factorial"),
        .about = s("Works out N! = N × (N − 1) × … × 1, counting N down in a loop."),
        .inputs = {s("n")},
        .columns = {s("N"), s("F")},
        .nodes = {start(0), io("in", "INPUT N", 0, 1, "init", [](FlowRun& r) { r.read(s("N")); }),
                  process("init", "F = 1", 0, 2, "test", [](FlowRun& r) { r.set(s("F"), 1.0); }),
                  decision("test", "IS N > 1?", 0, 3, "mul", "out", [](FlowRun& r) { return r.n(s("N")) > 1; }),
                  process("mul", "F = F × N", 0, 4, "dec", [](FlowRun& r) { r.set(s("F"), r.n(s("F")) * r.n(s("N"))); }),
                  process("dec", "N = N − 1", 0, 5, "test", [](FlowRun& r) { r.set(s("N"), r.n(s("N")) - 1); }),
                  io("out", "OUTPUT F", 1, 3, "stop", [](FlowRun& r) { r.print(num(r.n(s("F")))); }), stop(1, 4)},
        .edges = {line("start", 'b', "in", 't'), line("in", 'b', "init", 't'), line("init", 'b', "test", 't'),
                  labelled("test", 'b', "mul", 't', "Yes"), line("mul", 'b', "dec", 't'),
                  line("dec", 'l', "test", 'l', {{0, 5, -1}, {0, 3, -1}}), labelled("test", 'r', "out", 'l', "No"),
                  line("out", 'b', "stop", 't')},
        .cols = 2,
        .rows = 6});

    charts.push_back(FlowChart{
        .key = s("grade"),
        .title = s("Grade from a score"),
        .about = s("Turns a score into a grade with a ladder of decisions, tried from the top grade down."),
        .inputs = {s("s")},
        .columns = {s("S"), s("GRADE")},
        .nodes = {start(0), io("in", "INPUT S", 0, 1, "t70", [](FlowRun& r) { r.read(s("S")); }),
                  decision("t70", "IS S ≥ 70?", 0, 2, "a", "t60", [](FlowRun& r) { return r.n(s("S")) >= 70; }),
                  decision("t60", "IS S ≥ 60?", 0, 3, "b", "t50", [](FlowRun& r) { return r.n(s("S")) >= 60; }),
                  decision("t50", "IS S ≥ 50?", 0, 4, "c", "f", [](FlowRun& r) { return r.n(s("S")) >= 50; }),
                  process("a", "GRADE = \"A\"", 1, 2, "out", [](FlowRun& r) { r.set(s("GRADE"), s("A")); }),
                  process("b", "GRADE = \"B\"", 1, 3, "out", [](FlowRun& r) { r.set(s("GRADE"), s("B")); }),
                  process("c", "GRADE = \"C\"", 1, 4, "out", [](FlowRun& r) { r.set(s("GRADE"), s("C")); }),
                  process("f", "GRADE = \"F\"", 0, 5, "out", [](FlowRun& r) { r.set(s("GRADE"), s("F")); }),
                  io("out", "OUTPUT GRADE", 0, 6, "stop", [](FlowRun& r) { r.print(val(r.value(s("GRADE")))); }), stop(0, 7)},
        .edges = {line("start", 'b', "in", 't'), line("in", 'b', "t70", 't'), labelled("t70", 'r', "a", 'l', "Yes"),
                  labelled("t70", 'b', "t60", 't', "No"), labelled("t60", 'r', "b", 'l', "Yes"),
                  labelled("t60", 'b', "t50", 't', "No"), labelled("t50", 'r', "c", 'l', "Yes"),
                  labelled("t50", 'b', "f", 't', "No"), line("a", 'r', "out", 'r', {{1, 2, 1}, {1, 6, 1}}),
                  line("b", 'r', "out", 'r', {{1, 3, 1}, {1, 6, 1}}), line("c", 'r', "out", 'r', {{1, 4, 1}, {1, 6, 1}}),
                  line("f", 'b', "out", 't'), line("out", 'b', "stop", 't')},
        .cols = 2,
        .rows = 8});

    charts.push_back(FlowChart{
        .key = s("interest"),
        .title = s("Simple interest"),
        .about = s("A sequence with no decisions: the interest I = P × R × T ÷ 100, and the amount A = P + I."),
        .inputs = {s("p"), s("r"), s("t")},
        .columns = {s("P"), s("R"), s("T"), s("I"), s("A")},
        .nodes = {start(0),
                  io("in", "INPUT P, R, T", 0, 1, "i",
                     [](FlowRun& r) {
                         r.read(s("P"));
                         r.read(s("R"));
                         r.read(s("T"));
                     }),
                  process("i", "I = P × R × T ÷ 100", 0, 2, "a",
                          [](FlowRun& r) { r.set(s("I"), r.n(s("P")) * r.n(s("R")) * r.n(s("T")) / 100); }),
                  process("a", "A = P + I", 0, 3, "out", [](FlowRun& r) { r.set(s("A"), r.n(s("P")) + r.n(s("I"))); }),
                  io("out", "OUTPUT I, A", 0, 4, "stop", [](FlowRun& r) { r.print(num(r.n(s("I"))) + s(", ") + num(r.n(s("A")))); }),
                  stop(0, 5)},
        .edges = {line("start", 'b', "in", 't'), line("in", 'b', "i", 't'), line("i", 'b', "a", 't'), line("a", 'b', "out", 't'),
                  line("out", 'b', "stop", 't')},
        .cols = 1,
        .rows = 6});

    charts.push_back(FlowChart{
        .key = s("times"),
        .title = s("Times table"),
        .about = s("Prints the N times table from 1 to 12: a counting loop with an output inside it."),
        .inputs = {s("n")},
        .columns = {s("N"), s("I")},
        .nodes = {start(0), io("in", "INPUT N", 0, 1, "init", [](FlowRun& r) { r.read(s("N")); }),
                  process("init", "I = 1", 0, 2, "test", [](FlowRun& r) { r.set(s("I"), 1.0); }),
                  decision("test", "IS I ≤ 12?", 0, 3, "out", "stop", [](FlowRun& r) { return r.n(s("I")) <= 12; }),
                  io("out", "OUTPUT N × I", 0, 4, "inc",
                     [](FlowRun& r) {
                         const double n = r.n(s("N")), i = r.n(s("I"));
                         r.print(num(n) + s(" × ") + num(i) + s(" = ") + num(n * i));
                     }),
                  process("inc", "I = I + 1", 0, 5, "test", [](FlowRun& r) { r.set(s("I"), r.n(s("I")) + 1); }), stop(1, 3)},
        .edges = {line("start", 'b', "in", 't'), line("in", 'b', "init", 't'), line("init", 'b', "test", 't'),
                  labelled("test", 'b', "out", 't', "Yes"), line("out", 'b', "inc", 't'),
                  line("inc", 'l', "test", 'l', {{0, 5, -1}, {0, 3, -1}}), labelled("test", 'r', "stop", 'l', "No")},
        .cols = 2,
        .rows = 6});

    return charts;
}

} // namespace

const std::vector<FlowChart>& FlowChart::all() {
    static const std::vector<FlowChart> charts = makeCharts();
    return charts;
}

const FlowChart& FlowChart::byKey(const QString& key) {
    for (const FlowChart& chart : all())
        if (chart.key == key) return chart;
    fail(s("No flowchart has the key ") + key);
}

const FlowNode& FlowChart::node(const QString& key) const {
    for (const FlowNode& n : nodes)
        if (n.key == key) return n;
    fail(s("The flowchart ") + this->key + s(" has no box ") + key);
}

FlowRun::FlowRun(const FlowChart& chart, QMap<QString, double> inputs)
    : chart_(&chart), inputs_(std::move(inputs)), next_(chart.nodes.front().key) {}

void FlowRun::step() {
    if (!next_) return;
    const FlowNode& box = chart_->node(*next_);
    const FlowVars before = vars_;
    const qsizetype printedBefore = outputs_.size();
    std::optional<bool> answer;
    std::optional<QString> following;
    if (box.shape == NodeShape::decision) {
        answer = box.test(*this);
        following = *answer ? box.yes : box.no;
    } else {
        if (box.action) box.action(*this);
        following = box.next;
    }
    ++steps_;
    last_ = box.key;
    next_ = following;

    TraceRow row{.number = steps_, .box = &box, .vars = vars_, .answer = answer};
    for (const auto& [name, now] : vars_) {
        bool same = false;
        for (const auto& [was, value] : before)
            if (was == name) {
                same = sameValue(value, now);
                break;
            }
        if (!same) row.changed << name;
    }
    if (outputs_.size() > printedBefore) row.printed = outputs_.last();
    trace_.push_back(std::move(row));
}

void FlowRun::runAll() {
    while (next_ && steps_ < kStepLimit) step();
}

void FlowRun::runUntil(const QString& key, int count) {
    while (next_ && steps_ < kStepLimit && timesDone(key) < count) step();
}

int FlowRun::timesDone(const QString& key) const {
    int times = 0;
    for (const TraceRow& row : trace_) times += row.box->key == key ? 1 : 0;
    return times;
}

double FlowRun::read(const QString& name) {
    const auto found = inputs_.constFind(name.toLower());
    if (found == inputs_.constEnd()) fail(s("The run has no input ") + name.toLower());
    set(name, *found);
    return *found;
}

FlowValue FlowRun::set(const QString& name, FlowValue value) {
    for (auto& [key, held] : vars_)
        if (key == name) {
            held = value;
            return value;
        }
    vars_.emplace_back(name, value);
    return value;
}

double FlowRun::n(const QString& name) const {
    const auto held = value(name);
    if (!held || !std::holds_alternative<double>(*held)) fail(s("The variable ") + name + s(" holds no number"));
    return std::get<double>(*held);
}

std::optional<FlowValue> FlowRun::value(const QString& name) const {
    for (const auto& [key, held] : vars_)
        if (key == name) return held;
    return std::nullopt;
}

QString TraceRow::boxText() const {
    if (box->shape != NodeShape::decision) return box->text;
    return box->text + (answer.value_or(false) ? QStringLiteral(" YES") : QStringLiteral(" NO"));
}

QString TraceRow::changedText() const {
    QStringList parts;
    for (const QString& name : changed)
        for (const auto& [key, value] : vars)
            if (key == name) parts << name + QStringLiteral(" = ") + val(value);
    return parts.join(QStringLiteral(", "));
}

QString num(double x) {
    if (!std::isfinite(x)) return QString::number(x);
    if (x == std::round(x) && std::abs(x) < 9e15) return QString::number(qint64(x));
    static const QRegularExpression trailing(QStringLiteral(R"(\.?0+$)"));
    QString text = QString::number(x, 'f', 2);
    const auto match = trailing.match(text);
    if (match.hasMatch()) text.truncate(match.capturedStart());
    // A small negative rounds to "-0": it is written as zero.
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString val(const FlowValue& value) {
    if (const auto* number = std::get_if<double>(&value)) return num(*number);
    return std::get<QString>(value);
}

QString val(const std::optional<FlowValue>& value) { return value ? val(*value) : QString(); }

QString FlowSymbolInfo::shortName() const {
    const qsizetype cut = label.indexOf(QStringLiteral(" ("));
    return cut < 0 ? label : label.left(cut);
}

const std::array<FlowSymbolInfo, 6>& flowSymbols() {
    static const std::array<FlowSymbolInfo, 6> symbols{{
        {FlowSymbol::terminal, s("terminal"), s("Terminal (oval)"), s("Where the flowchart begins and ends: START and STOP."),
         s("starting or ending a flowchart")},
        {FlowSymbol::io, s("io"), s("Input/output (parallelogram)"),
         s("Data read in (INPUT, READ) or results given out (OUTPUT, PRINT)."), s("reading data in or giving results out")},
        {FlowSymbol::process, s("process"), s("Process (rectangle)"), s("A calculation or an assignment, such as SUM = SUM + I."),
         s("a calculation, such as SUM = SUM + I")},
        {FlowSymbol::decision, s("decision"), s("Decision (diamond)"),
         s("A question with a YES or NO answer: two flow lines leave it."), s("a question with a YES or a NO answer")},
        {FlowSymbol::connector, s("connector"), s("Connector (small circle)"),
         s("Joins one part of a flowchart to another, on the same page or the next, without a long line."),
         s("joining two parts of a flowchart without a long line")},
        {FlowSymbol::flowline, s("flowline"), s("Flow line (arrow)"), s("Shows the order in which the boxes are carried out."),
         s("showing the order in which the boxes are carried out")},
    }};
    return symbols;
}

const FlowSymbolInfo& symbolInfo(FlowSymbol symbol) { return flowSymbols()[std::size_t(symbol)]; }

double FlowInput::snap(double value) const {
    const double snapped = std::round(value / step) * step;
    return std::max(min, std::min(snapped, max));
}

const std::array<FlowInput, 9>& flowInputs() {
    static const std::array<FlowInput, 9> inputs{{
        {s("n"), s("Input N"), 1, 12, 1, 4},
        {s("x"), s("Input X"), 0, 99, 1, 17},
        {s("a"), s("Input A"), -20, 20, 1, 7},
        {s("b"), s("Input B"), -20, 20, 1, 12},
        {s("c"), s("Input C"), -20, 20, 1, 5},
        {s("s"), s("Input S"), 0, 100, 1, 64},
        {s("p"), s("Input P"), 100, 10000, 100, 5000},
        {s("r"), s("Input R"), 1, 20, 0.5, 5},
        {s("t"), s("Input T"), 1, 10, 1, 3},
    }};
    return inputs;
}

const FlowInput* findInput(const QString& key) {
    for (const FlowInput& input : flowInputs())
        if (input.key == key) return &input;
    return nullptr;
}

const FlowInput& flowInput(const QString& key) {
    if (const FlowInput* input = findInput(key)) return *input;
    fail(s("No flowchart input has the key ") + key);
}

QMap<QString, double> startInputs() {
    QMap<QString, double> inputs;
    for (const FlowInput& input : flowInputs()) inputs.insert(input.key, input.start);
    return inputs;
}

} // namespace qb::flowchart
