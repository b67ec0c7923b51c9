#include "quillbrook_desktop/screens/tools/logic/logic_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/label_at.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

namespace qb::logic {

namespace {

QPainterPath bodyPath(Gate gate, const QRectF& r) {
    const double left = r.left(), top = r.top(), bottom = r.bottom(), cy = r.center().y();
    const double c = gateBodyEnd(gate, r);
    const double f = 0.28 * (c - left);
    QPainterPath path;
    switch (gate) {
    case Gate::And:
    case Gate::Nand: {
        const double radius = r.height() / 2;
        const double x0 = std::max(left, c - radius);
        path.moveTo(left, top);
        path.lineTo(x0, top);
        path.arcTo(QRectF(x0 - radius, top, 2 * radius, 2 * radius), 90, -180);
        path.lineTo(left, bottom);
        break;
    }
    case Gate::Not:
        path.moveTo(left, top);
        path.lineTo(c, cy);
        path.lineTo(left, bottom);
        break;
    default:
        path.moveTo(left, top);
        path.quadTo(left + 0.6 * (c - left), top, c, cy);
        path.quadTo(left + 0.6 * (c - left), bottom, left, bottom);
        path.quadTo(left + f, cy, left, top);
        break;
    }
    path.closeSubpath();
    return path;
}

QPen roundPen(QRgb colour, double width) { return strokePaint(paintColour(colour), width, true); }

void polyline(QPainter& p, const std::vector<QPointF>& points) {
    for (std::size_t i = 1; i < points.size(); ++i) p.drawLine(points[i - 1], points[i]);
}

} // namespace

GatePins drawGate(QPainter& p, Gate gate, const QRectF& box, const GateStroke& look) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(look.stroke, look.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(look.fill);
    p.drawPath(bodyPath(gate, box));
    if (gate == Gate::Xor || gate == Gate::Xnor) {
        const double c = gateBodyEnd(gate, box);
        QPainterPath back;
        back.moveTo(box.left() - 9, box.top());
        back.quadTo(box.left() - 9 + 0.28 * (c - box.left()), box.center().y(), box.left() - 9, box.bottom());
        p.setBrush(Qt::NoBrush);
        p.drawPath(back);
        p.setBrush(look.fill);
    }
    if (hasBubble(gate)) p.drawEllipse(QPointF(box.right() - 5, box.center().y()), 5, 5);
    p.restore();
    return gatePins(gate, box);
}

void drawLogicLabel(QPainter& p, const QString& text, const QPointF& at, QRgb colour, double size) {
    paintLabelAt(p, text, at, colour, size);
}

void paintGatePicture(QPainter& p, const QSizeF& size, const GatePicture& pic) {
    const double w = size.width(), h = size.height();
    if (!(w >= 120 && h >= 84)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(w / 2 - 60, h / 2 - 42, 120, 84);
    const GatePins pins = drawGate(p, pic.gate, box, {.width = 2.8});
    const bool valued = pic.a.has_value();
    const bool a = pic.a.value_or(false), b = pic.b.value_or(false);
    const bool values[2] = {a, b};
    const char* names[2] = {"A", "B"};
    for (std::size_t i = 0; i < pins.inputs.size(); ++i) {
        const QPointF pin = pins.inputs[i];
        const bool on = valued && values[i];
        p.setPen(roundPen(on ? colours::on : colours::wire, 3));
        p.drawLine(QPointF(box.left() - 100, pin.y()), pin);
        const QString name = QString::fromUtf8(names[i]);
        if (!valued) drawLogicLabel(p, name, {box.left() - 114, pin.y()});
        else
            drawLogicLabel(p, name + (values[i] ? QStringLiteral(" = 1") : QStringLiteral(" = 0")),
                           {box.left() - 132, pin.y()}, on ? colours::on : colours::ink);
    }
    const bool x = applyGate(pic.gate, a, b);
    const QPointF end = pins.output + QPointF(80, 0);
    p.setPen(roundPen(valued && x ? colours::on : colours::wire, 3));
    p.drawLine(pins.output, end);
    if (!valued) {
        drawLogicLabel(p, QStringLiteral("X"), end + QPointF(14, 0));
    } else {
        const QPointF lamp = end + QPointF(20, 0);
        p.setPen(Qt::NoPen);
        if (x) {
            p.setBrush(paintColour(colours::lamp, 0.35));
            p.drawEllipse(lamp, 30, 30);
        }
        p.setBrush(paintColour(x ? colours::lamp : colours::lampOff));
        p.setPen(QPen(paintColour(colours::ink), 2));
        p.drawEllipse(lamp, 18, 18);
        drawLogicLabel(p, x ? QStringLiteral("X = 1") : QStringLiteral("X = 0"), lamp + QPointF(0, 36),
                       x ? colours::on : colours::ink);
    }
    if (pic.showName) {
        const bool shifted = pic.gate == Gate::Nand || pic.gate == Gate::Nor || pic.gate == Gate::Xnor;
        const QPointF at = pic.gate == Gate::Not ? QPointF(box.left() + 34, box.center().y())
                                                 : box.center() - QPointF(shifted ? 8 : 0, 0);
        drawLogicLabel(p, gateLabel(pic.gate), at, colours::muted, 13);
    }
    p.restore();
}

void paintCircuit(QPainter& p, const QSizeF& size, const Circuit& circuit) {
    const double h = size.height();
    if (!(size.width() >= 60 && h >= 60)) return;
    const CircuitLayout layout = circuitLayout(circuit, size);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPen wire = strokePaint(paintColour(colours::wire), 2.2, true);
    for (const auto& in : layout.inputs) {
        drawLogicLabel(p, in.name, {in.x, 12});
        p.setPen(wire);
        p.drawLine(QPointF(in.x, 24), QPointF(in.x, h - 6));
    }
    p.setPen(wire);
    for (const auto& w : layout.wires) polyline(p, w);
    p.setPen(Qt::NoPen);
    p.setBrush(paintColour(colours::wire));
    for (const QPointF& dot : layout.dots) p.drawEllipse(dot, 3.5, 3.5);
    for (const auto& m : layout.middle) {
        drawGate(p, m.gate.gate, m.box);
        drawLogicLabel(p, m.gate.name, m.pins.output + QPointF(14, -12), colours::name, 13);
        drawLogicLabel(p, gateLabel(m.gate.gate), {m.box.center().x(), m.box.bottom() + 11}, colours::muted, 11);
    }
    const auto& out = layout.output;
    drawGate(p, out.gate.gate, out.box);
    drawLogicLabel(p, gateLabel(out.gate.gate), {out.box.center().x(), out.box.bottom() + 11}, colours::muted, 11);
    p.setPen(wire);
    p.drawLine(out.pins.output, out.pins.output + QPointF(46, 0));
    drawLogicLabel(p, QStringLiteral("X"), out.pins.output + QPointF(60, 0), colours::ink, 16);
    p.restore();
}

void drawLogicTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor ghost = Qt::white;
    ghost.setAlphaF(0.16f);
    const GatePins pins = drawGate(p, Gate::Nand, QRectF(c.cx - 4 - 46, c.cy - 32, 92, 64),
                                   {.fill = ghost, .stroke = Qt::white, .width = 4});
    for (const QPointF& pin : pins.inputs) c.stroke(QPointF(c.cx - 104, pin.y()), pin, c.line);
    c.stroke(pins.output, QPointF(c.cx + 78, pins.output.y()), c.line);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFFFD27A));
    p.drawEllipse(QPointF(c.cx + 94, pins.output.y()), 15, 15);
    c.text(QStringLiteral("A"), QPointF(c.cx - 126, pins.inputs[0].y() - 10), Qt::white, 15);
    c.text(QStringLiteral("B"), QPointF(c.cx - 126, pins.inputs[1].y() - 10), Qt::white, 15);
    p.restore();
}

} // namespace qb::logic
