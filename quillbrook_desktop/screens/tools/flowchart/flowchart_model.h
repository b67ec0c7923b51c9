#pragma once

#include <QChar>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace qb::flowchart {

class FlowRun;

// The four box shapes, in this order.
enum class NodeShape { terminal, io, process, decision };

// A variable's value: a number or a text. Numbers compare by value alone.
using FlowValue = std::variant<double, QString>;

// One box of a chart. A decision has `yes` and `no` and a test; the others
// have `next` (absent on STOP) and, but for the terminals, an action.
struct FlowNode {
    QString key;
    NodeShape shape = NodeShape::process;
    QString text;
    int col = 0;
    double row = 0;
    std::optional<QString> next{};
    std::optional<QString> yes{};
    std::optional<QString> no{};
    std::function<void(FlowRun&)> action{};
    std::function<bool(FlowRun&)> test{};
};

// A bend point of a drawn line: the centre of grid cell (col, row), moved
// sideways by lane × (half a box width + 22).
struct FlowVia {
    int col = 0;
    double row = 0;
    int lane = 0;
};

// One drawn flow line; the runner never reads it. Sides are 't', 'b', 'l'
// and 'r'.
struct FlowEdge {
    QString from;
    QChar fromSide;
    QString to;
    QChar toSide;
    std::vector<FlowVia> via{};
    std::optional<QString> label{};
};

// One built-in chart: shared, read-only data.
struct FlowChart {
    QString key;
    QString title;
    QString about;
    QStringList inputs;   // lower-case input keys, in reading order
    QStringList columns;  // the trace table's variables, in order
    std::vector<FlowNode> nodes;  // the first is START
    std::vector<FlowEdge> edges;  // in drawing order
    int cols = 1;
    int rows = 1;

    // The seven charts: sum, largest, evenodd, factorial, grade, interest,
    // times.
    static const std::vector<FlowChart>& all();
    // The chart of that key; an unknown key is a programming error and
    // throws std::logic_error.
    static const FlowChart& byKey(const QString& key);
    // The box of that key; throws std::logic_error for an unknown key.
    const FlowNode& node(const QString& key) const;
};

using FlowVars = std::vector<std::pair<QString, FlowValue>>;  // in the order first set

// What one step did.
struct TraceRow {
    int number = 0;
    const FlowNode* box = nullptr;
    FlowVars vars;             // every variable just after the step
    QStringList changed;       // in the order of `vars`
    std::optional<bool> answer{};   // a decision's result
    std::optional<QString> printed{};

    // The box's text, with " YES" or " NO" after a decision's.
    QString boxText() const;
    // Each changed variable as "NAME = value", in order, joined by ", ".
    QString changedText() const;
};

// One run of a chart over its own copy of the input values.
class FlowRun {
public:
    static constexpr int kStepLimit = 400;

    FlowRun(const FlowChart& chart, QMap<QString, double> inputs);

    const FlowChart& chart() const { return *chart_; }
    const QMap<QString, double>& inputs() const { return inputs_; }
    const FlowVars& vars() const { return vars_; }
    const QStringList& outputs() const { return outputs_; }
    const std::vector<TraceRow>& trace() const { return trace_; }
    const std::optional<QString>& last() const { return last_; }
    const std::optional<QString>& next() const { return next_; }
    int steps() const { return steps_; }
    bool finished() const { return !next_; }

    // Carries out the next box; nothing once STOP has been carried out.
    void step();
    // Steps until the run stops or has taken 400 steps in all.
    void runAll();
    // Steps until the box `key` has been carried out `count` times (the
    // test comes before each step), the run stops, or 400 steps are taken.
    void runUntil(const QString& key, int count);
    int timesDone(const QString& key) const;

    // The actions' verbs. `read` sets the variable to the input under its
    // lower-case name; `n` gives a variable that must hold a number. A
    // missing input or variable is a programming error (std::logic_error).
    double read(const QString& name);
    FlowValue set(const QString& name, FlowValue value);
    double n(const QString& name) const;
    std::optional<FlowValue> value(const QString& name) const;
    void print(const QString& text) { outputs_ << text; }

private:
    const FlowChart* chart_;
    QMap<QString, double> inputs_;
    FlowVars vars_;
    QStringList outputs_;
    std::vector<TraceRow> trace_;
    std::optional<QString> last_;
    std::optional<QString> next_;
    int steps_ = 0;
};

// Every number the tool shows: a whole value in plain digits, otherwise two
// decimals with trailing zeros (and a bare point) dropped; the minus is the
// ASCII "-".
QString num(double x);
// "" for none, num of a number, a text as it stands.
QString val(const std::optional<FlowValue>& value);
QString val(const FlowValue& value);

// The six symbols the tool teaches, in this order.
enum class FlowSymbol { terminal, io, process, decision, connector, flowline };

struct FlowSymbolInfo {
    FlowSymbol symbol;
    QString name;   // its lab key
    QString label;  // "Terminal (oval)"
    QString use;    // what it is for
    QString role;   // completes "Which flowchart symbol is used for …?"
    // The label up to its first " (".
    QString shortName() const;
};
const std::array<FlowSymbolInfo, 6>& flowSymbols();
const FlowSymbolInfo& symbolInfo(FlowSymbol symbol);

// One input any chart reads: its slider, range, step and start value.
struct FlowInput {
    QString key;
    QString label;
    double min, max, step, start;
    // The value moved to the nearest whole number of steps from zero, then
    // held within the range.
    double snap(double value) const;
};
const std::array<FlowInput, 9>& flowInputs();
// The input of that key, or null when no input has it: what a caller with
// a key from outside checks first.
const FlowInput* findInput(const QString& key);
// The input of that key; throws std::logic_error for an unknown key.
const FlowInput& flowInput(const QString& key);
// Every input at its start value.
QMap<QString, double> startInputs();

} // namespace qb::flowchart
