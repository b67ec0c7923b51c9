#include "quillbrook_desktop/screens/tools/motion/motion_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_layers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qb::motion {
namespace {

constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kAmber = 0xFFF59E0B;
constexpr QRgb kDark = 0xFF1B1F3B;

enum class Anchor { Centre, End, Start };

// A bold label centred vertically on `at`; horizontally centred on it, or
// ending or starting there.
void label(QPainter& p, const QString& text, QPointF at, QRgb colour, double size, Anchor anchor = Anchor::Centre) {
    const LabelPainter l = labelPainter(text, QColor::fromRgba(colour), size, 700);
    const double x = anchor == Anchor::Centre ? at.x() - l.width() / 2 : anchor == Anchor::End ? at.x() - l.width() : at.x();
    l.paint(p, QPointF(x, at.y() - l.height() / 2));
}

} // namespace

void paintMotion(QPainter& p, const QSizeF& size, const Journey3& j, double time) {
    const double W = size.width(), H = size.height();
    // The road needs W > 40 and the graph's axis must sit below its top.
    if (!(W > 104) || !(H > 150) || !(j.total() > 0)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const MotionLayout l{W, H};

    p.fillRect(QRectF(QPointF(20, 46), QPointF(W - 20, 72)), QColor::fromRgba(0xFF334155));
    p.setPen(strokePaint(Qt::white, 2));
    for (double x = 30; x < W - 30; x += 36) p.drawLine(QPointF(x, 59), QPointF(x + 18, 59));

    const double car = l.carLeft(j, time);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kAmber));
    p.drawRoundedRect(QRectF(QPointF(car, 28), QPointF(car + 44, 46)), 6, 6);
    p.drawRoundedRect(QRectF(QPointF(car + 10, 18), QPointF(car + 32, 30)), 4, 4);
    p.setBrush(QColor::fromRgba(kDark));
    p.drawEllipse(QPointF(car + 10, 47), 5, 5);
    p.drawEllipse(QPointF(car + 34, 47), 5, 5);

    label(p, QStringLiteral("0 m"), {30, 84}, kMuted, 11);
    label(p, g3(j.distance()) + QStringLiteral(" m"), {W - 30, 84}, kMuted, 11);

    auto at = [&](double t, double v) { return QPointF(l.timeX(j, t), l.speedY(v)); };
    const double base = H - 40;
    p.setPen(strokePaint(QColor::fromRgba(kDark), 2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(56, 104), QPointF(56, base));
    p.drawLine(QPointF(56, base), QPointF(W - 24, base));

    QPen hair(QColor::fromRgba(0xFFE3E7F7), 0);
    for (const int v : {10, 20, 30}) {
        p.setPen(hair);
        p.drawLine(QPointF(52, l.speedY(v)), QPointF(W - 24, l.speedY(v)));
        label(p, QString::number(v), {46, l.speedY(v)}, kMuted, 11, Anchor::End);
    }
    label(p, QStringLiteral("v (m/s)"), {60, 96}, kMuted, 11.5, Anchor::Start);
    label(p, QStringLiteral("t (s)"), {W - 24, H - 16}, kMuted, 11.5, Anchor::End);
    const double t12 = j.t1 + j.t2, T = j.total();
    for (const double t : {0.0, j.t1, t12, T}) label(p, g3(t), {l.timeX(j, t), base + 12}, kMuted, 11);

    const auto areas = j.areas();
    const std::array<std::vector<QPointF>, 3> corners{{
        {at(0, 0), at(j.t1, j.top), at(j.t1, 0)},
        {at(j.t1, 0), at(j.t1, j.top), at(t12, j.top), at(t12, 0)},
        {at(t12, 0), at(t12, j.top), at(T, 0)},
    }};
    // The areas at 20 %: each filled opaque and laid on at its opacity, as
    // Qt would lay on the one translucent shape, without handing its spans
    // to the thread pool.
    const QRgb fills[3] = {0xFF16A34A, 0xFF64748B, 0xFFDC2626};
    for (int i = 0; i < 3; ++i) {
        if (!(areas[std::size_t(i)] > 0)) continue;
        const auto& c = corners[std::size_t(i)];
        QPainterPath shape;
        shape.moveTo(c.front());
        QPointF mean(0, 0);
        for (const QPointF& q : c) {
            shape.lineTo(q);
            mean += q;
        }
        mean /= double(c.size());
        paintFaded(p, 0x33 / 255.0, [&](QPainter& layer) { layer.fillPath(shape, QColor::fromRgba(fills[i])); },
                   shape.boundingRect());
        label(p, g3(areas[std::size_t(i)]) + QStringLiteral(" m"), mean + QPointF(0, 10), 0xFF3B4170, 12);
    }

    QPainterPath line;
    line.moveTo(at(0, 0));
    line.lineTo(at(j.t1, j.top));
    line.lineTo(at(t12, j.top));
    line.lineTo(at(T, 0));
    p.strokePath(line, strokePaint(QColor::fromRgba(0xFF1D4ED8), 3));

    const QPointF first = (at(0, 0) + at(j.t1, j.top)) / 2;
    label(p, QStringLiteral("a = ") + g3(j.top / j.t1) + QStringLiteral(" m/s²"), first + QPointF(-8, -14), 0xFF15803D,
          11.5, Anchor::End);
    const QPointF last = (at(t12, j.top) + at(T, 0)) / 2;
    label(p, QStringLiteral("a = ") + g3(-j.top / j.t3) + QStringLiteral(" m/s²"), last + QPointF(8, -14), 0xFFB91C1C,
          11.5, Anchor::Start);

    if (time > 0) {
        const double x = l.timeX(j, time);
        p.setPen(strokePaint(QColor::fromRgba(kAmber), 2));
        p.drawLine(QPointF(x, 104), QPointF(x, base));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kAmber));
        p.drawEllipse(at(time, j.speedAt(time)), 6, 6);
    }
    p.restore();
}

void drawMotionTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath graph;
    graph.moveTo(c.cx - 96, c.h - 24);
    graph.lineTo(c.cx - 50, 34);
    graph.lineTo(c.cx + 44, 34);
    graph.lineTo(c.cx + 96, c.h - 24);
    QColor fill = QColor::fromRgba(0xFFFFD27A);
    fill.setAlphaF(0.45f);
    p.fillPath(graph, fill);
    p.strokePath(graph, strokePaint(Qt::white, 4, true));
    QPainterPath axes;
    axes.moveTo(c.cx - 104, 20);
    axes.lineTo(c.cx - 104, c.h - 24);
    axes.lineTo(c.cx + 104, c.h - 24);
    p.strokePath(axes, c.faint);
    p.restore();
}

} // namespace qb::motion
