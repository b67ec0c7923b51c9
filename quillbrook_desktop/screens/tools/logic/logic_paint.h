#pragma once

#include "quillbrook_desktop/screens/tools/logic/logic_geometry.h"
#include "quillbrook_desktop/screens/tools/logic/logic_model.h"

#include <QColor>
#include <QRectF>
#include <QRgb>
#include <QSizeF>

#include <optional>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::logic {

namespace colours {
inline constexpr QRgb tool = 0xFF4338CA;
inline constexpr QRgb ink = 0xFF1B1F3B;
inline constexpr QRgb muted = 0xFF5F6690;
inline constexpr QRgb wire = 0xFF475467;
inline constexpr QRgb on = 0xFF16A34A;
inline constexpr QRgb lamp = 0xFFFDE047;
inline constexpr QRgb lampOff = 0xFFE5E7EB;
inline constexpr QRgb name = 0xFF3730A3;
} // namespace colours

struct GateStroke {
    QColor fill = Qt::white;
    QColor stroke = QColor::fromRgba(colours::ink);
    double width = 2.4;
};

// Draws the gate's symbol inside the box and returns its pins.
GatePins drawGate(QPainter& painter, Gate gate, const QRectF& box, const GateStroke& look = {});

// A bold label centred on a point.
void drawLogicLabel(QPainter& painter, const QString& text, const QPointF& at, QRgb colour = colours::ink,
                    double size = 14);

// The picture of one gate: its input wires and names, the output wire and
// (with input values) the lamp. Without values it is a quiz symbol.
struct GatePicture {
    Gate gate = Gate::And;
    std::optional<bool> a, b;
    bool showName = false;
    bool operator==(const GatePicture&) const = default;
};
void paintGatePicture(QPainter& painter, const QSizeF& size, const GatePicture& picture);

// A circuit's diagram: the input lines, the middle gates and the output gate.
void paintCircuit(QPainter& painter, const QSizeF& size, const Circuit& circuit);

// The catalogue tile: a NAND gate with its wires and an amber lamp.
void drawLogicTile(ToolArtCanvas& canvas);

} // namespace qb::logic
