#include "quillbrook_desktop/screens/tools/magnet/magnet_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_layers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_polyline.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace qb::magnet {

namespace {

constexpr QRgb kInk = 0xFF1B1F3B;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kViolet = 0xFF7C3AED;
constexpr QRgb kRed = 0xFFDC2626;
constexpr QRgb kBlue = 0xFF2563EB;
constexpr QRgb kGreen = 0xFF16A34A;
constexpr QRgb kGrey = 0xFF94A3B8;
constexpr QRgb kLight = 0xFFCBD5E1;
constexpr QRgb kSlate = 0xFF475569;

QColor rgba(QRgb c) { return QColor::fromRgba(c); }
QColor faded(QRgb c, double opacity) {
    QColor colour = rgba(c);
    colour.setAlphaF(opacity);
    return colour;
}

// A filled triangle: its tip `ahead` px on from `at` along `dir`, its base
// `behind` px back, `wide` px across.
void arrowHead(QPainter& p, QPointF at, QPointF dir, double ahead, double behind, double wide, const QColor& colour) {
    const double l = std::hypot(dir.x(), dir.y());
    if (!(l > 0)) return;
    const QPointF u = dir / l, n(-u.y(), u.x());
    const QPointF tip = at + u * ahead, base = at - u * behind;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({tip, base + n * (wide / 2), base - n * (wide / 2)}));
}

void centredLabel(QPainter& p, const QString& text, const QColor& colour, double size, QPointF centre, int weight = 700) {
    const LabelPainter label = labelPainter(text, colour, size, weight);
    label.paint(p, centre - QPointF(label.width() / 2, label.height() / 2));
}

void conductor(QPainter& p, QPointF c, bool out, double radius, double ring, double dot, double cross) {
    p.setPen(QPen(rgba(kInk), ring));
    p.setBrush(Qt::white);
    p.drawEllipse(c, radius, radius);
    if (out) {
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(kInk));
        p.drawEllipse(c, dot, dot);
    } else {
        p.setPen(strokePaint(rgba(kInk), ring));
        p.drawLine(c + QPointF(-cross, -cross), c + QPointF(cross, cross));
        p.drawLine(c + QPointF(cross, -cross), c + QPointF(-cross, cross));
    }
}

// A bar over x1..x2 (world), split in two halves with their letters.
void bar(QPainter& p, const WorldView& view, double x1, double x2, bool northLeft) {
    const QPointF a = view.toScreen(x1 - 0.15, 0.35), b = view.toScreen(x2 + 0.15, -0.35);
    const QRectF whole(a, b);
    const QRectF left(whole.left(), whole.top(), whole.width() / 2, whole.height());
    const QRectF right(whole.center().x(), whole.top(), whole.width() / 2, whole.height());
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(northLeft ? kRed : kBlue));
    p.drawRect(left);
    p.setBrush(rgba(northLeft ? kBlue : kRed));
    p.drawRect(right);
    p.setPen(QPen(rgba(kInk), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(whole);
    centredLabel(p, northLeft ? QStringLiteral("N") : QStringLiteral("S"), Qt::white, 16, left.center());
    centredLabel(p, northLeft ? QStringLiteral("S") : QStringLiteral("N"), Qt::white, 16, right.center());
}

// A traced line on screen, with only the points that bend it by more than
// a quarter pixel.
std::vector<QPointF> onScreen(const WorldView& view, const Polyline& line) {
    std::vector<QPointF> screen;
    screen.reserve(line.size());
    for (const QPointF& w : line) screen.push_back(view.toScreen(w));
    return simplified(screen, 0.25);
}

// Lines of one translucent colour, as one layer: they meet only at poles,
// wires and the neutral point, all drawn over them.
void fadedLines(QPainter& p, const std::vector<std::vector<QPointF>>& lines, QRgb colour, double opacity, double width) {
    paintFaded(p, opacity, [&](QPainter& layer) {
        layer.setPen(strokePaint(rgba(colour), width));
        layer.setBrush(Qt::NoBrush);
        for (const auto& line : lines) drawSegments(layer, line);
    });
}

} // namespace

void paintFields(QPainter& p, const QSizeF& size, const MagneticField& field, FieldLineCache& cache) {
    const WorldView view = worldView(size);
    if (!view.drawn) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const FieldSource source = field.source();
    const bool out = field.currentOut();

    std::vector<std::vector<QPointF>> lines;
    constexpr double kInterior[] = {-0.44, -0.22, 0.0, 0.22, 0.44};
    if (source == FieldSource::solenoid)
        for (double y : kInterior) lines.push_back({view.toScreen(-1.6, y), view.toScreen(1.6, y)});
    for (const Polyline& line : cache.lines(field, size)) lines.push_back(onScreen(view, line));
    fadedLines(p, lines, kViolet, 0.75, 1.6);

    if (source == FieldSource::solenoid) {
        const QPointF dir(out ? -1 : 1, 0);
        for (double y : kInterior) arrowHead(p, view.toScreen(0, y), dir, 5, 5, 8, faded(kViolet, 0.75));
    }
    for (const Polyline& line : cache.lines(field, size)) {
        if (const auto arrow = arrowAlong(line)) {
            const QPointF from = view.toScreen(arrow->first), to = view.toScreen(arrow->second);
            arrowHead(p, to, to - from, 4, 5, 8, faded(kViolet, 0.75));
        }
    }

    switch (source) {
    case FieldSource::magnet: bar(p, view, -1.5, 1.5, false); break;
    case FieldSource::attract:
        bar(p, view, -4, -1, false);
        bar(p, view, 1, 4, false);
        break;
    case FieldSource::repel:
        bar(p, view, -4, -1, false);
        bar(p, view, 1, 4, true);
        break;
    default: break;
    }
    if (source == FieldSource::repel) {
        const QPointF o = view.toScreen(0, 0);
        centredLabel(p, QStringLiteral("X"), rgba(kInk), 18, o);
        labelPainter(QStringLiteral("neutral point"), rgba(kMuted), 12, 600).paint(p, o + QPointF(-36, 14));
    }
    for (const Current& c : field.currents()) conductor(p, view.toScreen(c.x, c.y), c.current > 0, 9, 2, 3, 5);
    if (source == FieldSource::solenoid) {
        centredLabel(p, out ? QStringLiteral("N") : QStringLiteral("S"), rgba(out ? kRed : kBlue), 20,
                     view.toScreen(-1.95, 0.95));
        centredLabel(p, out ? QStringLiteral("S") : QStringLiteral("N"), rgba(out ? kBlue : kRed), 20,
                     view.toScreen(1.95, 0.95));
    }
    for (const Compass& c : compasses(field)) {
        const QPointF at = view.toScreen(c.at);
        p.setPen(QPen(rgba(kLight), 1));
        p.setBrush(faded(0xFFFFFFFF, 0.9));
        p.drawEllipse(at, 10, 10);
        const double l = std::hypot(c.field.x(), c.field.y());
        const QPointF u(c.field.x() / l, -c.field.y() / l);
        p.setPen(strokePaint(rgba(kRed), 3));
        p.drawLine(at, at + u * 8);
        p.setPen(strokePaint(faded(kInk, 0.6), 3));
        p.drawLine(at, at - u * 8);
    }
    p.restore();
}

void paintForce(QPainter& p, const QSizeF& size, bool wireOut, double b, ForceLineCache& cache) {
    const WorldView view = worldView(size);
    if (!view.drawn) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF north(view.toScreen(-5.2, 2.6), view.toScreen(-4.0, -2.6));
    const QRectF south(view.toScreen(4.0, 2.6), view.toScreen(5.2, -2.6));
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(kRed));
    p.drawRect(north);
    p.setBrush(rgba(kBlue));
    p.drawRect(south);
    centredLabel(p, QStringLiteral("N"), Qt::white, 22, north.center());
    centredLabel(p, QStringLiteral("S"), Qt::white, 22, south.center());

    std::vector<std::vector<QPointF>> lines;
    for (const Polyline& line : cache.lines(b, wireOut)) lines.push_back(onScreen(view, line));
    fadedLines(p, lines, kViolet, 0.7, 1.5);

    const QPointF wire = view.toScreen(0, 0);
    conductor(p, wire, wireOut, 14, 2.5, 4.5, 7);

    // The arrow keeps its length and the wire its right angle at every
    // setting: only the numbers follow the angle and the current's size.
    const double s = wireOut ? -1 : 1;
    const QPointF from = wire + QPointF(0, s * 18), to = wire + QPointF(0, s * 1.9 * view.k);
    p.setPen(strokePaint(rgba(kGreen), 5));
    p.drawLine(from, to);
    arrowHead(p, to, to - from, 6, 8, 18, rgba(kGreen));
    labelPainter(QStringLiteral("force"), rgba(kGreen), 14).paint(p, to + QPointF(12, 4 * s - 9));

    const LabelPainter caption = labelPainter(forceCaption(wireOut), rgba(kInk), 14);
    caption.paint(p, QPointF(size.width() / 2 - caption.width() / 2, 6));
    p.restore();
}

void paintTransformer(QPainter& p, const QSizeF& size, const PowerTransformer& tf) {
    const TransformerLayout layout = transformerLayout(size.width(), size.height(), tf.np, tf.ns);
    if (!layout.drawn) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(kGrey));
    for (const QRectF& r : layout.bars) p.drawRect(r);
    p.setPen(QPen(faded(kSlate, 0.35), 1));
    p.setBrush(Qt::NoBrush);
    for (const QRectF& r : layout.laminations) p.drawRect(r);
    p.setPen(strokePaint(rgba(kRed), 2.5));
    for (const QRectF& r : layout.primary) p.drawEllipse(r);
    p.setPen(strokePaint(rgba(kBlue), 2.5));
    for (const QRectF& r : layout.secondary) p.drawEllipse(r);

    const QRectF& core = layout.core;
    const LabelPainter primary =
        labelPainter(QStringLiteral("primary\n") + groupedText(tf.np) + QStringLiteral(" turns\n") + groupedText(tf.vp) +
                         QStringLiteral(" V a.c."),
                     rgba(kRed), 13);
    primary.paint(p, QPointF(core.left() - 28 - primary.width(), core.center().y() - primary.height() / 2));
    const LabelPainter secondary =
        labelPainter(QStringLiteral("secondary\n") + groupedText(tf.ns) + QStringLiteral(" turns\n") +
                         groupedText(tf.vs()) + QStringLiteral(" V"),
                     rgba(kBlue), 13);
    secondary.paint(p, QPointF(core.right() + 28, core.center().y() - secondary.height() / 2));
    const LabelPainter heading = labelPainter(tf.heading(), rgba(kInk), 15);
    heading.paint(p, QPointF(size.width() / 2 - heading.width() / 2, 10));
    const LabelPainter caption = labelPainter(QStringLiteral("laminated soft-iron core"), rgba(kMuted), 12, 600);
    caption.paint(p, QPointF(core.center().x() - caption.width() / 2, core.bottom() + 8));
    p.restore();
}

void drawMagnetTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen oval(QColor(255, 255, 255, 115), 2.5);
    p.setPen(oval);
    p.setBrush(Qt::NoBrush);
    for (double d : {16.0, 30.0, 44.0}) {
        const double w = 1.6 * d + 150, h = 1.9 * d;
        for (double side : {-1.0, 1.0}) p.drawEllipse(QPointF(c.cx, c.cy + side * d), w / 2, h / 2);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c.gold);
    p.drawRect(QRectF(c.cx - 56, c.cy - 13, 56, 26));
    p.setBrush(c.solid);
    p.drawRect(QRectF(c.cx, c.cy - 13, 56, 26));
    p.restore();
}

} // namespace qb::magnet
