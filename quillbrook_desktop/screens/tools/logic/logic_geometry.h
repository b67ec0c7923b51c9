#pragma once

#include "quillbrook_desktop/screens/tools/logic/logic_model.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace qb::logic {

// Where a gate symbol drawn in a rectangle takes its inputs (one for NOT,
// else two, the upper first) and gives its output.
struct GatePins {
    std::vector<QPointF> inputs;
    QPointF output;
};
GatePins gatePins(Gate gate, const QRectF& box);
// Where the symbol's body ends: 10 px short of the right edge for the gates
// with an output bubble.
double gateBodyEnd(Gate gate, const QRectF& box);
bool hasBubble(Gate gate);

// The parts of a circuit diagram on a canvas of a size, from (0, 0).
struct CircuitLayout {
    struct Input {
        QString name;
        double x = 0;
    };
    struct Box {
        CircuitGate gate;
        QRectF box;
        GatePins pins;
    };
    std::vector<Input> inputs;
    double gx = 0;  // the column of the middle gates
    double ox = 0;  // the output gate's column
    std::vector<Box> middle;
    Box output;
    // Each wire as a polyline; the junction dots on the input lines.
    std::vector<std::vector<QPointF>> wires;
    std::vector<QPointF> dots;
};
CircuitLayout circuitLayout(const Circuit& circuit, const QSizeF& size);

} // namespace qb::logic
