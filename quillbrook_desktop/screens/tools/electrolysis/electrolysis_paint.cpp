#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_paint.h"

#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_geometry.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qb::electrolysis {

namespace {

constexpr double kIonRadius = 9;

QColor rgba(QRgb c) { return QColor::fromRgba(c); }

void paintStill(QPainter& p, const CellLayout& l, const Cell& cell, bool currentOn) {
    const double W = l.width;
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(QPointF(l.a, l.b + 30), QPointF(l.c, l.d)), rgba(electrolyteColour(cell)));

    QPainterPath beaker(QPointF(l.a, l.b));
    beaker.lineTo(l.a, l.d);
    beaker.lineTo(l.c, l.d);
    beaker.lineTo(l.c, l.b);
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(rgba(colours::ink), 3));
    p.drawPath(beaker);

    const QColor rod = rgba(cell.activeAnode ? 0xFFB45309 : 0xFF374151);
    p.fillRect(l.cathode, rod);
    p.fillRect(l.anode, rod);
    if (currentOn && !cell.cathodeGas) {
        QColor deposit = rgba(cell.cathodeProduct.startsWith(QStringLiteral("copper")) ? 0xFFC2410C : 0xFF9CA3AF);
        deposit.setAlphaF(0.8);
        p.fillRect(QRectF(QPointF(l.cathode.left() - 3, l.b + 34), QPointF(l.cathode.right() + 3, l.rodBottom())), deposit);
    }

    const double w = l.wire();
    const double cc = l.cathode.center().x(), ac = l.anode.center().x();
    QPainterPath circuit(QPointF(cc, l.rodTop()));
    circuit.lineTo(cc, w);
    circuit.lineTo(W / 2 - 8, w);
    circuit.moveTo(W / 2 + 8, w);
    circuit.lineTo(ac, w);
    circuit.lineTo(ac, l.rodTop());
    p.setPen(strokePaint(rgba(colours::ink), 2.5));
    p.drawPath(circuit);
    p.setPen(strokePaint(rgba(colours::ink), 6));
    p.drawLine(QPointF(W / 2 - 8, w - 8), QPointF(W / 2 - 8, w + 8));
    p.setPen(strokePaint(rgba(colours::ink), 2.5));
    p.drawLine(QPointF(W / 2 + 8, w - 16), QPointF(W / 2 + 8, w + 16));
    drawCentredText(p, QStringLiteral("\u2212"), QPointF(W / 2 - 22, w - 22), 16);
    drawCentredText(p, QStringLiteral("+"), QPointF(W / 2 + 22, w - 22), 16);

    drawCentredText(p, QStringLiteral("cathode (\u2212)"), QPointF(cc, l.rodTop() - 14), 12.5, rgba(colours::cathode));
    drawCentredText(p, QStringLiteral("anode (+)"), QPointF(ac, l.rodTop() - 14), 12.5, rgba(colours::anode));
    drawCentredText(p, cell.cathodeProduct, QPointF(cc, l.d + 18), 12.5, rgba(colours::cathode));
    drawCentredText(p, cell.anodeProduct, QPointF(ac, l.d + 18), 12.5, rgba(colours::anode));
}

} // namespace

void drawCentredText(QPainter& painter, const QString& text, const QPointF& centre, double size, QColor colour) {
    const LabelPainter label = labelPainter(text, colour, size, 700);
    label.paint(painter, centre - QPointF(label.width() / 2, label.height() / 2));
}

const QImage& CellPainter::ion(bool positive, qreal dpr) {
    QImage& sprite = positive ? plus_ : minus_;
    if (!sprite.isNull() && sprite.devicePixelRatioF() == dpr) return sprite;
    const double side = 2 * kIonRadius + 2;
    sprite = QImage(QSize(int(std::ceil(side * dpr)), int(std::ceil(side * dpr))), QImage::Format_ARGB32_Premultiplied);
    sprite.setDevicePixelRatio(dpr);
    sprite.fill(Qt::transparent);
    QPainter p(&sprite);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(positive ? 0xFF2563EB : 0xFFDC2626));
    const QPointF centre(side / 2, side / 2);
    p.drawEllipse(centre, kIonRadius, kIonRadius);
    drawCentredText(p, positive ? QStringLiteral("+") : QStringLiteral("\u2212"), centre, 12, Qt::white);
    return sprite;
}

void CellPainter::paint(QPainter& painter, const QSizeF& size, const Cell& cell, bool currentOn, double t) {
    const CellLayout l = cellLayout(size);
    if (!l.drawn) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QString key = cell.name + (currentOn ? QStringLiteral("|on") : QStringLiteral("|off"));
    still_.paint(painter, QRectF(QPointF(0, 0), size), key, [&](QPainter& p) { paintStill(p, l, cell, currentOn); });

    if (currentOn) {
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const double half = kIonRadius + 1;
        for (const Ion& i : ionsAt(l, t)) painter.drawImage(i.centre - QPointF(half, half), ion(i.positive, dpr));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(strokePaint(Qt::white, 1.5));
        const auto bubbles = [&](const QRectF& rod, std::uint64_t seed) {
            for (const Bubble& b : bubblesAt(l, rod, seed, t)) painter.drawEllipse(b.centre, b.radius, b.radius);
        };
        if (cell.cathodeGas) bubbles(l.cathode, 1);
        if (cell.anodeGas) bubbles(l.anode, 2);
    }
    painter.restore();
}

void drawElectrolysisTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double x = c.cx, H = c.h;
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(QPointF(x - 70, 62), QPointF(x + 70, H - 18)), c.ghost);
    QPainterPath beaker(QPointF(x - 70, 40));
    beaker.lineTo(x - 70, H - 18);
    beaker.lineTo(x + 70, H - 18);
    beaker.lineTo(x + 70, 40);
    p.setPen(c.line);
    p.setBrush(Qt::NoBrush);
    p.drawPath(beaker);
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(x - 42, 22, 12, H - 60), c.solid);
    p.fillRect(QRectF(x + 30, 22, 12, H - 60), c.solid);
    p.setBrush(c.gold);
    for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(i % 2 == 0 ? x + 26 : x + 46, H - 34 - 14 * i), 4, 4);
    p.restore();
}

} // namespace qb::electrolysis
