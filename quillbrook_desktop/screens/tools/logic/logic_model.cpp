#include "quillbrook_desktop/screens/tools/logic/logic_model.h"

#include "quillbrook/core/seeded_random.h"

namespace qb::logic {

namespace {

struct GateFacts {
    const char* label;
    const char* name;
    int precedence;
    const char* rule;
    const char* shape;
};

const GateFacts& facts(Gate gate) {
    static const GateFacts table[kGateCount] = {
        {"AND", "and", 3, "The output is 1 only when both inputs are 1.", "a D shape: a flat back and a round front"},
        {"OR", "or", 1, "The output is 1 when either input is 1, or both.", "a curved back and a pointed front"},
        {"NOT", "not", 4, "The output is the opposite of the input. It is also called an inverter.",
         "a triangle with a small circle (a bubble) at its point"},
        {"NAND", "nand", 3, "NOT AND: the output is 0 only when both inputs are 1.", "the AND shape with a bubble at the output"},
        {"NOR", "nor", 1, "NOT OR: the output is 1 only when both inputs are 0.", "the OR shape with a bubble at the output"},
        {"XOR", "xor", 2, "Exclusive OR: the output is 1 when the inputs are different.",
         "the OR shape with a second curved line at the back"},
        {"XNOR", "xnor", 2, "Exclusive NOR: the output is 1 when the inputs are the same.",
         "the XOR shape with a bubble at the output"},
    };
    return table[int(gate)];
}

Segments joined(const Segments& a, const char* op, const Segments& b) {
    Segments out = a;
    out.push_back({QString::fromUtf8(op), false});
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

Segments plain(const QString& text) { return {{text, false}}; }

const CircuitGate* gateOf(const Circuit& c, const QString& name) {
    for (const CircuitGate& g : c.gates)
        if (g.name == name) return &g;
    return nullptr;
}

// The expression for `name`, used by the gate `user` (none at the top).
Segments expand(const Circuit& c, const QString& name, std::optional<Gate> user) {
    const CircuitGate* g = gateOf(c, name);
    if (!g) return plain(name);
    const Segments a = expand(c, g->inputs.value(0), g->gate);
    const Segments b = isSingle(g->gate) ? Segments{} : expand(c, g->inputs.value(1), g->gate);
    Segments e = gateExpression(g->gate, a, b);
    const bool barredGate = g->gate == Gate::Not || g->gate == Gate::Nand || g->gate == Gate::Nor || g->gate == Gate::Xnor;
    if (!user || *user == Gate::Not || barredGate) return e;
    if (gatePrecedence(g->gate) < gatePrecedence(*user) || *user == Gate::Xor || *user == Gate::Xnor) {
        e.insert(e.begin(), {QStringLiteral("("), false});
        e.push_back({QStringLiteral(")"), false});
    }
    return e;
}

CircuitGate cg(const char* name, Gate gate, QStringList inputs) { return {QString::fromUtf8(name), gate, std::move(inputs)}; }

} // namespace

const std::array<Gate, kGateCount>& allGates() {
    static const std::array<Gate, kGateCount> gates{Gate::And, Gate::Or, Gate::Not, Gate::Nand, Gate::Nor, Gate::Xor, Gate::Xnor};
    return gates;
}

QString gateLabel(Gate gate) { return QString::fromUtf8(facts(gate).label); }
QString gateName(Gate gate) { return QString::fromUtf8(facts(gate).name); }

std::optional<Gate> gateNamed(const QString& name) {
    for (Gate g : allGates())
        if (gateName(g) == name) return g;
    return std::nullopt;
}

bool applyGate(Gate gate, bool a, bool b) {
    switch (gate) {
    case Gate::And: return a && b;
    case Gate::Or: return a || b;
    case Gate::Not: return !a;
    case Gate::Nand: return !(a && b);
    case Gate::Nor: return !(a || b);
    case Gate::Xor: return a != b;
    case Gate::Xnor: return a == b;
    }
    return false;
}

bool isSingle(Gate gate) { return gate == Gate::Not; }

std::vector<bool> gateColumn(Gate gate) {
    if (isSingle(gate)) return {applyGate(gate, false), applyGate(gate, true)};
    return {applyGate(gate, false, false), applyGate(gate, false, true), applyGate(gate, true, false),
            applyGate(gate, true, true)};
}

QString columnText(const std::vector<bool>& column) {
    QStringList out;
    for (bool x : column) out << (x ? QStringLiteral("1") : QStringLiteral("0"));
    return out.join(u' ');
}

int gatePrecedence(Gate gate) { return facts(gate).precedence; }
QString gateRule(Gate gate) { return QString::fromUtf8(facts(gate).rule); }
QString gateShape(Gate gate) { return QString::fromUtf8(facts(gate).shape); }

Segments barred(const Segments& segments) {
    Segments out = segments;
    for (Segment& s : out) s.barred = true;
    return out;
}

Segments gateExpression(Gate gate, const Segments& a, const Segments& b) {
    switch (gate) {
    case Gate::And: return joined(a, " · ", b);
    case Gate::Or: return joined(a, " + ", b);
    case Gate::Not: return barred(a);
    case Gate::Nand: return barred(joined(a, " · ", b));
    case Gate::Nor: return barred(joined(a, " + ", b));
    case Gate::Xor: return joined(a, " ⊕ ", b);
    case Gate::Xnor: return barred(joined(a, " ⊕ ", b));
    }
    return a;
}

QString segText(const Segments& segments) {
    QString out;
    for (std::size_t i = 0; i < segments.size();) {
        if (!segments[i].barred) {
            out += segments[i++].text;
            continue;
        }
        QString run;
        while (i < segments.size() && segments[i].barred) run += segments[i++].text;
        out += run.size() == 1 ? QStringLiteral("NOT ") + run : QStringLiteral("NOT (") + run + u')';
    }
    return out;
}

Segments CircuitGate::local() const {
    return gateExpression(gate, plain(inputs.value(0)), isSingle(gate) ? Segments{} : plain(inputs.value(1)));
}

std::vector<CircuitGate> Circuit::middle() const { return {gates.begin(), gates.end() - 1}; }

std::vector<CircuitRow> Circuit::rows() const {
    const int n = int(inputs.size());
    std::vector<CircuitRow> out;
    for (int i = 0; i < (1 << n); ++i) {
        CircuitRow row;
        for (int j = 0; j < n; ++j) {
            const bool v = (i >> (n - 1 - j)) & 1;
            row.inputs.push_back(v);
            row.values[inputs[j]] = v;
        }
        for (const CircuitGate& g : gates) {
            const bool a = row.values.value(g.inputs.value(0));
            const bool b = g.inputs.size() > 1 && row.values.value(g.inputs.value(1));
            row.values[g.name] = applyGate(g.gate, a, b);
        }
        out.push_back(std::move(row));
    }
    return out;
}

Segments Circuit::expression() const { return expand(*this, output().name, std::nullopt); }

QString Circuit::gatesText() const {
    QStringList parts;
    for (const CircuitGate& g : gates) parts << g.name + QStringLiteral(" = ") + segText(g.local());
    return parts.join(QStringLiteral(", "));
}

const std::vector<Circuit>& circuits() {
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const auto in = [](const char* x, const char* y = nullptr) {
        QStringList out{QString::fromUtf8(x)};
        if (y) out << QString::fromUtf8(y);
        return out;
    };
    static const std::vector<Circuit> list{
        {QStringLiteral("(A AND B) OR C"), abc, {cg("P", Gate::And, in("A", "B")), cg("X", Gate::Or, in("P", "C"))}, {}},
        {QStringLiteral("(A OR B) AND NOT C"), abc,
         {cg("P", Gate::Or, in("A", "B")), cg("Q", Gate::Not, in("C")), cg("X", Gate::And, in("P", "Q"))}, {}},
        {QStringLiteral("NOT (A AND B)"), ab, {cg("P", Gate::And, in("A", "B")), cg("X", Gate::Not, in("P"))},
         QStringLiteral("Look at X: it is the NAND gate's table. An AND followed by a NOT is a NAND.")},
        {QStringLiteral("NOT A OR B"), ab, {cg("P", Gate::Not, in("A")), cg("X", Gate::Or, in("P", "B"))},
         QStringLiteral("X is 0 in one row only: A = 1 and B = 0.")},
        {QStringLiteral("(A AND B) OR (A AND C)"), abc,
         {cg("P", Gate::And, in("A", "B")), cg("Q", Gate::And, in("A", "C")), cg("X", Gate::Or, in("P", "Q"))},
         QStringLiteral("A · B + A · C = A · (B + C): one AND and one OR give the same table.")},
        {QStringLiteral("(A NOR B) AND C"), abc, {cg("P", Gate::Nor, in("A", "B")), cg("X", Gate::And, in("P", "C"))},
         QStringLiteral("X is 1 in one row only: A = 0, B = 0 and C = 1.")},
        {QStringLiteral("(A XOR B) AND C"), abc, {cg("P", Gate::Xor, in("A", "B")), cg("X", Gate::And, in("P", "C"))}, {}},
        {QStringLiteral("(A OR B) AND (A NAND B)"), ab,
         {cg("P", Gate::Or, in("A", "B")), cg("Q", Gate::Nand, in("A", "B")), cg("X", Gate::And, in("P", "Q"))},
         QStringLiteral("Look at X: 0, 1, 1, 0 is the XOR gate's table. OR, NAND and AND together make an XOR.")},
    };
    return list;
}

WhichGate WhichGate::random(SeededRandom& rng, std::optional<WhichGate> previous) {
    WhichGate item;
    do {
        item.gate = allGates()[rng.nextInt(kGateCount)];
        item.bySymbol = rng.nextInt(2) == 0;
    } while (previous && item == *previous);
    return item;
}

QString WhichGate::answer(Gate p) const {
    const Gate c = gate;
    if (p == c) return QStringLiteral("Right: the ") + gateLabel(c) + QStringLiteral(" gate. ") + gateRule(c);
    if (bySymbol)
        return QStringLiteral("Not quite: this is the ") + gateLabel(c) + QStringLiteral(" gate, ") + gateShape(c) +
               QStringLiteral(". The ") + gateLabel(p) + QStringLiteral(" gate is ") + gateShape(p) + u'.';
    if (isSingle(p) == isSingle(c))
        return QStringLiteral("Not quite: ") + gateLabel(p) + QStringLiteral(" would give ") + columnText(gateColumn(p)) +
               QStringLiteral(". This table gives ") + columnText(gateColumn(c)) + QStringLiteral(": the ") +
               gateLabel(c) + QStringLiteral(" gate. ") + gateRule(c);
    return QStringLiteral("Not quite: this table has ") +
           (isSingle(c) ? QStringLiteral("one input") : QStringLiteral("two inputs")) + QStringLiteral(", so it is the ") +
           gateLabel(c) + QStringLiteral(" gate. ") + gateRule(c);
}

} // namespace qb::logic
