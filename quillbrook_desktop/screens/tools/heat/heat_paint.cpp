#include "quillbrook_desktop/screens/tools/heat/heat_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qb::heat {

namespace {

constexpr QRgb kPaleRed = 0xFFFECACA;
constexpr QRgb kLight = 0xFFE3E7F7;
constexpr QRgb kWater = 0xFFBAE6FD;
constexpr QRgb kIce = 0xFFE0F2FE;
constexpr QRgb kSky = 0xFF38BDF8;
constexpr QRgb kSteam = 0xFF94A3B8;
constexpr QRgb kFlame = 0xFFF97316;
constexpr QRgb kCopper = 0xFFB45309;
constexpr QRgb kSlate = 0xFF94A3B8;
constexpr QRgb kLost = 0xFFF87171;
constexpr QRgb kGained = 0xFF60A5FA;

QColor rgba(QRgb c) { return QColor::fromRgba(c); }

// One line of bold text centred vertically on `at`: centred on it (align
// 0), ending at it (−1) or starting at it (1).
void text(QPainter& p, const QString& s, const QPointF& at, QRgb colour, double size, int align = 0) {
    const LabelPainter label = labelPainter(s, rgba(colour), size, 700);
    const double x = align == 0 ? at.x() - label.width() / 2 : align < 0 ? at.x() - label.width() : at.x();
    label.paint(p, QPointF(x, at.y() - label.height() / 2));
}

QString stagesKey(const std::vector<Stage>& stages, double power) {
    QString key = QString::number(power, 'g', 17);
    for (const Stage& s : stages)
        key += u'|' + QString::number(s.from, 'g', 17) + u',' + QString::number(s.to, 'g', 17) + u',' +
               QString::number(s.energy, 'g', 17);
    return key;
}

// The axes, their labels and the pale curve: what stays while heat goes in.
void paintCurveScale(QPainter& p, const CurveLayout& l, const std::vector<Stage>& stages, double power) {
    const double bottom = l.H - 40;
    p.setPen(strokePaint(rgba(colours::dark), 2));
    p.drawLine(QPointF(54, 24), QPointF(54, bottom));
    p.drawLine(QPointF(54, bottom), QPointF(l.xR, bottom));
    p.setPen(QPen(rgba(kLight), 1));
    p.drawLine(QPointF(54, l.y(0)), QPointF(l.xR, l.y(0)));
    p.setPen(QPen(rgba(colours::grey), 1));
    for (int t : {-20, 0, 50, 100, 150}) {
        if (t < l.tMin) continue;
        p.drawLine(QPointF(50, l.y(t)), QPointF(54, l.y(t)));
        // Written plainly, with the hyphen-minus.
        text(p, QString::number(t), QPointF(46, l.y(t)), colours::grey, 11, -1);
    }
    text(p, QStringLiteral("\u00B0C"), QPointF(54, 10), colours::grey, 11);
    text(p, QStringLiteral("heat supplied (or time, at ") + joules(power) + QStringLiteral(" W) \u2192"), QPointF(l.xR, l.H - 18),
         colours::grey, 11.5, -1);
    double e0 = 0;
    p.setPen(strokePaint(rgba(kPaleRed), 3));
    for (const Stage& s : stages) {
        const QPointF a(l.x(e0), l.y(s.from)), b(l.x(e0 + s.energy), l.y(s.to));
        p.drawLine(a, b);
        if (s.from == s.to)
            text(p, s.from == 0 ? QStringLiteral("melting") : QStringLiteral("boiling"), QPointF((a.x() + b.x()) / 2, a.y() - 14),
                 colours::tool, 12);
        e0 += s.energy;
    }
}

} // namespace

void paintCurve(QPainter& p, const QSizeF& size, const std::vector<Stage>& stages, double supplied, double power,
                CachedLayer* scale) {
    const CurveLayout l = curveLayout(size, stages, supplied);
    if (!l.drawn) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (scale)
        scale->paint(p, QRectF(QPointF(), size), stagesKey(stages, power), [&](QPainter& q) { paintCurveScale(q, l, stages, power); });
    else
        paintCurveScale(p, l, stages, power);

    // The curve fills in red as the heat goes in.
    double e0 = 0;
    p.setPen(strokePaint(rgba(colours::red), 3.5));
    for (const Stage& s : stages) {
        if (l.supplied > e0 && s.energy >= 0) {
            const double f = s.energy > 0 ? safeClamp((l.supplied - e0) / s.energy, 0, 1) : 1;
            const QPointF a(l.x(e0), l.y(s.from));
            const QPointF b(l.x(e0 + s.energy * f), l.y(s.from + (s.to - s.from) * f));
            p.drawLine(a, b);
        }
        e0 += s.energy;
    }
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(rgba(colours::red));
    p.drawEllipse(l.marker(), 7, 7);

    // The beaker.
    const QRectF& b = l.beaker;
    const double xb = b.left(), yt = b.top(), yb = b.bottom(), d = b.width(), cx = b.center().x();
    if (l.changes.melted > 0 && l.water > 0) p.fillRect(QRectF(xb, yb - l.water, d, l.water), rgba(kWater));
    p.setPen(QPen(rgba(kSky), 1.5));
    p.setBrush(rgba(kIce));
    for (const QRectF& cube : l.cubeRects) p.drawRoundedRect(cube, 4, 4);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::NoBrush);
    for (const auto& bubble : l.bubbles) p.drawEllipse(bubble.centre, bubble.radius, bubble.radius);
    if (l.steam) {
        p.setPen(strokePaint(rgba(kSteam), 2));
        for (double f : {0.25, 0.5, 0.75}) {
            const double x = xb + d * f;
            QPainterPath wisp(QPointF(x, yt - 4));
            wisp.cubicTo(QPointF(x - 10, yt - 20), QPointF(x + 10, yt - 34), QPointF(x, yt - 50));
            p.drawPath(wisp);
        }
    }
    QPainterPath outline(QPointF(xb, yt));
    outline.lineTo(xb, yb);
    outline.lineTo(xb + d, yb);
    outline.lineTo(xb + d, yt);
    p.setPen(strokePaint(rgba(colours::dark), 2.5));
    p.drawPath(outline);
    if (l.flame) {
        QPainterPath flame(QPointF(cx, yb + 4));
        flame.quadTo(QPointF(cx + 12, yb + 20), QPointF(cx, yb + 28));
        flame.quadTo(QPointF(cx - 12, yb + 20), QPointF(cx, yb + 4));
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(kFlame));
        p.drawPath(flame);
    }
    text(p, sig(l.temperature) + QStringLiteral(" \u00B0C"), QPointF(cx, yt - 66), colours::red, 16);
    p.restore();
}

void paintMix(QPainter& p, const QSizeF& size, const Mixture& mixture) {
    const MixLayout l = mixLayout(size, mixture);
    if (!l.drawn) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF& b = l.beaker;
    p.fillRect(l.waterRect, rgba(kWater));
    p.fillRect(l.block, rgba(mixture.metal.name == u"copper" ? kCopper : kSlate));
    QPainterPath outline(b.topLeft());
    outline.lineTo(b.bottomLeft());
    outline.lineTo(b.bottomRight());
    outline.lineTo(b.topRight());
    p.setPen(strokePaint(rgba(mixture.cup > 0 ? kCopper : colours::dark), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);

    // The thermometer: 100 °C reaches the top of its tube.
    const double xt = l.xt, yb = b.bottom(), yt = b.top();
    p.setPen(QPen(rgba(colours::dark), 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(QPointF(xt - 5, yt - 40), QPointF(xt + 5, yb - 16)), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(colours::red));
    p.drawRect(QRectF(QPointF(xt - 2.5, l.columnTop), QPointF(xt + 2.5, yb - 16)));
    p.drawEllipse(QPointF(xt, yb - 14), 8, 8);
    text(p, sig(l.settled) + QStringLiteral(" \u00B0C"), QPointF(xt + 14, l.columnTop), colours::red, 16, 1);

    if (l.bars) {
        const auto bar = [&](double y, double length, const QString& words, QRgb colour) {
            p.setPen(Qt::NoPen);
            p.setBrush(rgba(colour));
            if (length > 0) p.drawRoundedRect(QRectF(40, y, length, 22), 6, 6);
            const LabelPainter label = labelPainter(words, rgba(colours::ink), 12.5, 600);
            label.paint(p, QPointF(44, y + 34 - label.height() / 2));
        };
        bar(yb + 50, l.lostLength,
            QStringLiteral("Heat lost by the ") + mixture.metal.name + QStringLiteral(": ") + joules(mixture.heatLost()) + QStringLiteral(" J"),
            kLost);
        bar(yb + 110, l.gainedLength,
            QStringLiteral("Heat gained by the water") + (mixture.cup > 0 ? QStringLiteral(" and calorimeter") : QString()) +
                QStringLiteral(": ") + joules(mixture.heatGained()) + QStringLiteral(" J"),
            kGained);
    }
    p.restore();
}

void drawHeatTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double L = c.cx - 92, h = c.h;
    const QPointF points[] = {{L, h - 26}, {L + 22, h - 48}, {L + 58, h - 48}, {L + 96, h - 96}, {L + 160, h - 96}, {L + 184, h - 114}};
    QPen line = c.line;
    line.setWidthF(4);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points, 6);
    QPen amber(QColor::fromRgba(0xFFFFD27A), 5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(amber);
    p.drawLine(points[1], points[2]);
    p.drawLine(points[3], points[4]);
    c.stroke(QPointF(L - 8, 18), QPointF(L - 8, h - 20), c.faint);
    c.stroke(QPointF(L - 8, h - 20), QPointF(L + 190, h - 20), c.faint);
    p.restore();
}

} // namespace qb::heat
