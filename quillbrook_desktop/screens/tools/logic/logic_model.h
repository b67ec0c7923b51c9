#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace qb {
class SeededRandom;
}

namespace qb::logic {

// The seven gates, in the order of every list of gates in the tool.
enum class Gate { And, Or, Not, Nand, Nor, Xor, Xnor };

inline constexpr int kGateCount = 7;
const std::array<Gate, kGateCount>& allGates();

// "AND" ... "XNOR".
QString gateLabel(Gate gate);
// The lab key: "and" ... "xnor".
QString gateName(Gate gate);
std::optional<Gate> gateNamed(const QString& name);
// The output for inputs a and b; NOT looks at a only.
bool applyGate(Gate gate, bool a, bool b = false);
// Only NOT takes one input.
bool isSingle(Gate gate);
// X for each row of the gate's own table: 00, 01, 10, 11 (NOT: 0, 1).
std::vector<bool> gateColumn(Gate gate);
// A column as "0 1 1 0".
QString columnText(const std::vector<bool>& column);
// How tightly the gate's operator binds in an expression: OR 1, XOR 2, AND 3, NOT 4.
int gatePrecedence(Gate gate);
QString gateRule(Gate gate);
QString gateShape(Gate gate);

// One piece of an expression; consecutive barred pieces share one overbar.
struct Segment {
    QString text;
    bool barred = false;
    bool operator==(const Segment&) const = default;
};
using Segments = std::vector<Segment>;

// The same texts, every one barred.
Segments barred(const Segments& segments);
// The gate over expressions a and b (b ignored for NOT).
Segments gateExpression(Gate gate, const Segments& a, const Segments& b = {});
// The plain form: a barred run s becomes "NOT s" (one character) or "NOT (s)".
QString segText(const Segments& segments);

// One gate of a circuit: its output name, the gate and its one or two inputs
// (circuit inputs or outputs of earlier gates).
struct CircuitGate {
    QString name;
    Gate gate = Gate::And;
    QStringList inputs;

    // The gate over its own input names: for P = AND(A, B), A · B.
    Segments local() const;
};

// One row of a truth table: the inputs in input order, and the value of
// every input and gate output by name.
struct CircuitRow {
    std::vector<bool> inputs;
    QMap<QString, bool> values;
};

struct Circuit {
    QString title;
    QStringList inputs;
    std::vector<CircuitGate> gates;  // in evaluation order, the output X last
    QString note;                    // empty: none

    const CircuitGate& output() const { return gates.back(); }
    std::vector<CircuitGate> middle() const;
    // 2^n rows; the first input is the most significant bit.
    std::vector<CircuitRow> rows() const;
    // The whole circuit as one expression of its inputs, bracketed only
    // where the operators' binding needs it.
    Segments expression() const;
    // Every gate as "P = A · B", joined with ", ".
    QString gatesText() const;
};

// The eight built-in circuits (lab keys "c0" to "c7").
const std::vector<Circuit>& circuits();

// One quiz item: the gate to name, shown as its symbol or as its table.
struct WhichGate {
    Gate gate = Gate::And;
    bool bySymbol = true;
    bool operator==(const WhichGate&) const = default;

    // A gate drawn evenly, then the form; drawn again while both repeat the
    // previous item.
    static WhichGate random(SeededRandom& rng, std::optional<WhichGate> previous = std::nullopt);
    // The verdict on a pick.
    QString answer(Gate picked) const;
};

} // namespace qb::logic
