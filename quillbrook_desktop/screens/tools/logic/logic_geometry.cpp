#include "quillbrook_desktop/screens/tools/logic/logic_geometry.h"

#include <algorithm>

namespace qb::logic {

bool hasBubble(Gate gate) { return gate == Gate::Not || gate == Gate::Nand || gate == Gate::Nor || gate == Gate::Xnor; }

double gateBodyEnd(Gate gate, const QRectF& box) { return hasBubble(gate) ? box.right() - 10 : box.right(); }

GatePins gatePins(Gate gate, const QRectF& box) {
    const double cy = box.center().y();
    GatePins pins;
    pins.output = {box.right(), cy};
    if (isSingle(gate)) {
        pins.inputs = {{box.left(), cy}};
        return pins;
    }
    const double c = gateBodyEnd(gate, box);
    const bool orType = gate == Gate::Or || gate == Gate::Nor || gate == Gate::Xor || gate == Gate::Xnor;
    const double x = box.left() + (orType ? 0.11 * (c - box.left()) : 0);
    pins.inputs = {{x, box.top() + 0.28 * box.height()}, {x, box.bottom() - 0.28 * box.height()}};
    return pins;
}

CircuitLayout circuitLayout(const Circuit& circuit, const QSizeF& size) {
    const double w = size.width(), h = size.height();
    CircuitLayout out;
    for (int i = 0; i < circuit.inputs.size(); ++i) out.inputs.push_back({circuit.inputs[i], 30.0 + 34 * i});
    const auto inputX = [&](const QString& name) -> const double* {
        for (const auto& in : out.inputs)
            if (in.name == name) return &in.x;
        return nullptr;
    };
    const double lastX = out.inputs.empty() ? 30 : out.inputs.back().x;
    out.gx = std::max(lastX + 90, 0.42 * w);
    out.ox = std::max(out.gx + 150, 0.7 * w);

    const std::vector<CircuitGate> middle = circuit.middle();
    for (std::size_t k = 0; k < middle.size(); ++k) {
        const double cy = middle.size() == 1 ? 0.36 * h : (k == 0 ? 0.26 * h : 0.74 * h);
        const QRectF box(out.gx - 38, cy - 25, 76, 50);
        CircuitLayout::Box b{middle[k], box, gatePins(middle[k].gate, box)};
        for (int i = 0; i < int(b.pins.inputs.size()); ++i) {
            const QPointF pin = b.pins.inputs[std::size_t(i)];
            if (const double* x = inputX(middle[k].inputs.value(i))) {
                out.wires.push_back({{*x, pin.y()}, pin});
                out.dots.push_back({*x, pin.y()});
            }
        }
        out.middle.push_back(std::move(b));
    }

    const CircuitGate& last = circuit.output();
    const QRectF box(out.ox - 40, h / 2 - 28, 80, 56);
    out.output = {last, box, gatePins(last.gate, box)};
    for (int i = 0; i < int(out.output.pins.inputs.size()); ++i) {
        const QPointF pin = out.output.pins.inputs[std::size_t(i)];
        const QString name = last.inputs.value(i);
        const auto from = std::find_if(out.middle.begin(), out.middle.end(),
                                       [&](const CircuitLayout::Box& m) { return m.gate.name == name; });
        if (from != out.middle.end()) {
            const QPointF start = from->pins.output;
            const double elbow = start.x() + 0.55 * (pin.x() - start.x());
            out.wires.push_back({start, {elbow, start.y()}, {elbow, pin.y()}, pin});
        } else if (const double* x = inputX(name)) {
            out.wires.push_back({{*x, pin.y()}, pin});
            out.dots.push_back({*x, pin.y()});
        }
    }
    return out;
}

} // namespace qb::logic
