#pragma once

#include "quillbrook_desktop/screens/tools/circuit/network.h"

#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPainter;

namespace qb {

struct ToolArtCanvas;

// What the circuit drawing shows: the network, a label per resistor, the
// cell's text, the internal resistance's (none: no box, no dashed outline),
// the meters' readings (none: no meter) and the dot phases (none: no moving
// current). The callers write the numbers with sig3.
struct CircuitDrawing {
    Network network;
    QStringList labels{};
    QString cell{};
    std::optional<QString> internal{};
    std::optional<QString> ammeter{};
    std::optional<QString> voltmeter{};
    std::optional<QHash<QString, double>> phase{};
};

// The drawing's wiring, worked out from the canvas size: each run of wire
// (its key names its current in Network::flows) in the direction of the
// conventional current, the resistors, the junction dots and the ammeter's
// x. Every coordinate is finite for any finite size.
struct CircuitGeometry {
    struct Run {
        QString key;
        std::vector<QPointF> points;
    };
    struct Resistor {
        QPointF at;
        bool upright = false;
        int label = 0;
    };
    double c = 0;   // the cell's centre height, H / 2
    double bottom = 0;
    std::vector<Run> runs;
    std::vector<Resistor> resistors;
    std::vector<QPointF> junctions;
    double ammeterX = 0;
};

CircuitGeometry circuitGeometry(const Network& network, const QSizeF& size);

// The dots' places along a run for a phase: 22 px apart from phase mod 22.
std::vector<QPointF> dotsAlong(const std::vector<QPointF>& points, double phase);

// The schematic: wires, dots, the cell (and its internal resistance in a
// dashed box), resistors, junctions and meters, on a canvas of `size`.
void paintCircuit(QPainter& painter, const QSizeF& size, const CircuitDrawing& drawing);

// The metre bridge: the wire on its rule, R and X, the galvanometer whose
// needle leans with `offBalance` (cm past the balance point), the jockey and
// the driver cell. `xLabel` "?" or "X" keeps X hidden.
struct BridgeDrawing {
    double box = 5;
    double jockey = 50;
    QString xLabel = QStringLiteral("?");
    double offBalance = 0;
    bool balanced = false;
};

void paintBridge(QPainter& painter, const QSizeF& size, const BridgeDrawing& drawing);

// The catalogue tile: a cell, a resistor and a lamp on a loop of wire, with
// gold dots of current.
void drawCircuitTile(ToolArtCanvas& canvas);

} // namespace qb
