#include "quillbrook_desktop/screens/tools/evolution/evolution_paint.h"

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QList>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qb::evolution {

namespace {

constexpr QRgb kAxis = 0xFF1B1F3B;
constexpr QRgb kGrid = 0xFFE2E8F0;
constexpr QRgb kMuted = 0xFF64748B;
constexpr QRgb kBar = 0xFF84CC16;
constexpr QRgb kBarLine = 0xFF3F6212;

constexpr double kLeft = 56;
constexpr double kTop = 56;

QColor tone(QRgb c, double opacity = 1) { return paintColour(c, opacity); }

// A label whose box is placed by one of its points: align (0, 0.5) is the
// left edge's middle, (1, 0.5) the right's, (0.5, 0) the top's middle.
void label(QPainter& p, const QString& text, QRgb colour, double size, int weight, const QPointF& at, double ax, double ay) {
    const LabelPainter l = labelPainter(text, tone(colour), size, weight);
    l.paint(p, QPointF(at.x() - ax * l.width(), at.y() - ay * l.height()));
}

void moth(QPainter& p, const QPointF& c, double k, const QColor& fill, const QColor& outline) {
    for (const int v : {-1, 1}) {
        QPainterPath wing(c);
        wing.quadTo(QPointF(c.x() + 16 * k * v, c.y() - 14 * k), QPointF(c.x() + 20 * k * v, c.y() + 4 * k));
        wing.quadTo(QPointF(c.x() + 10 * k * v, c.y() + 10 * k), QPointF(c.x(), c.y() + 4 * k));
        wing.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(wing);
        p.setPen(strokePaint(outline, 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wing);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    p.drawEllipse(QPointF(c.x(), c.y() + 2 * k), 2 * k, 6 * k);
}

} // namespace

int chartTop(const ClassTrait& trait) { return 2 * int(std::ceil(trait.largest() / 2.0)) + 2; }

std::vector<ChartBar> chartBars(const ClassTrait& trait, const QSizeF& size) {
    const double base = size.height() - 64;
    const double n = double(trait.counts.size());
    const double slot = n > 0 ? (size.width() - 24 - kLeft) / n : 0;
    if (!(base - kTop > 0) || !(slot > 0) || !std::isfinite(slot)) return {};
    const double top = chartTop(trait);
    const double inset = trait.continuous ? 0 : 0.15 * slot;
    const QString mode = trait.mode();
    std::vector<ChartBar> bars;
    for (std::size_t i = 0; i < trait.counts.size(); ++i) {
        const double y = base - trait.counts[i] * (base - kTop) / top;
        bars.push_back({QRectF(QPointF(kLeft + double(i) * slot + inset, y), QPointF(kLeft + double(i + 1) * slot - inset, base)),
                        trait.bins[qsizetype(i)] == mode});
    }
    return bars;
}

void paintChart(QPainter& p, const QSizeF& size, const ClassTrait& trait) {
    const std::vector<ChartBar> bars = chartBars(trait, size);
    if (bars.empty()) return;
    const double W = size.width();
    const double base = size.height() - 64;
    const double right = W - 24;
    const int top = chartTop(trait);
    const auto y = [&](double v) { return base - v * (base - kTop) / top; };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(strokePaint(tone(kAxis), 1.6));
    p.drawLine(QPointF(kLeft, base), QPointF(kLeft, kTop));
    p.drawLine(QPointF(kLeft, base), QPointF(right, base));
    for (int v = 0; v <= top; v += 2) {
        p.setPen(strokePaint(tone(kGrid), 1));
        p.drawLine(QPointF(kLeft, y(v)), QPointF(right, y(v)));
        label(p, QString::number(v), kMuted, 11, 500, QPointF(48, y(v)), 1, 0.5);
    }
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const ChartBar& bar = bars[i];
        p.setPen(strokePaint(tone(kBarLine), 1.2));
        p.setBrush(tone(kBar, bar.modal ? 1 : 0.7));
        p.drawRect(bar.rect);
        label(p, QString::number(trait.counts[i]), kAxis, 12, 600, QPointF(bar.rect.center().x(), bar.rect.top() - 2), 0.5, 1);
        label(p, trait.bins[qsizetype(i)], kAxis, 11.5, 500, QPointF(bar.rect.center().x(), base + 6), 0.5, 0);
    }
    label(p, QStringLiteral("number of students"), kMuted, 11.5, 600, QPointF(kLeft, kTop - 6), 0, 1);
    const QString axis = trait.unit.isEmpty() ? trait.name : trait.name + QStringLiteral(" (") + trait.unit + u')';
    label(p, axis, kAxis, 12.5, 600, QPointF((kLeft + right) / 2, base + 26), 0.5, 0);
    label(p, trait.continuous ? QStringLiteral("A histogram: continuous variation")
                              : QStringLiteral("A bar chart: discontinuous variation"),
          kBarLine, 15, 800, QPointF(W / 2, 6), 0.5, 0);
    p.restore();
}

std::vector<int> darkMoths(double fraction) {
    QList<int> order;
    for (int i = 0; i < 40; ++i) order.append(i);
    SeededRandom(13).shuffle(order);
    const int count = int(safeClamp(std::round(40 * (std::isfinite(fraction) ? fraction : 0)), 0, 40));
    return std::vector<int>(order.begin(), order.begin() + count);
}

std::vector<QPointF> curvePoints(const std::vector<double>& fractions, const QSizeF& size) {
    const double x0 = 0.62 * size.width();
    const double x1 = size.width() - 18;
    const double y0 = size.height() - 60;
    if (!(x1 > x0) || !(y0 > 70) || fractions.empty()) return {};
    const std::size_t m = fractions.size();
    const double divisor = m > 11 ? double(m - 1) : 10.0;
    std::vector<QPointF> points;
    for (std::size_t i = 0; i < m; ++i) {
        const double f = std::isfinite(fractions[i]) ? safeClamp(fractions[i], 0, 1) : 0;
        points.emplace_back(x0 + double(i) * (x1 - x0) / divisor, y0 - f * (y0 - 70));
    }
    return points;
}

void paintMoths(QPainter& p, const QSizeF& size, double dark, bool sooty, const std::vector<double>& fractions) {
    const double W = size.width();
    const double H = size.height();
    if (!(W > 0) || !(H - 56 > 0)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The tree, its patches and the moths, clipped to the trunk.
    const QRectF trunk(QPointF(0.04 * W, 40), QPointF(0.54 * W, H - 16));
    QPainterPath clip;
    clip.addRoundedRect(trunk, 18, 18);
    p.save();
    p.setClipPath(clip);
    p.fillPath(clip, tone(sooty ? 0xFF334155 : 0xFFD9E2C8));
    SeededRandom patches(7);
    p.setPen(Qt::NoPen);
    p.setBrush(sooty ? tone(0xFF1E293B, 0.7) : tone(0xFFB5C99A, 0.8));
    for (int i = 0; i < 70; ++i) {
        const double u1 = patches.nextDouble(), u2 = patches.nextDouble(), u3 = patches.nextDouble(), u4 = patches.nextDouble();
        p.drawEllipse(QPointF(0.04 * W + u1 * 0.5 * W, 40 + u2 * (H - 56)), (10 + 26 * u3) / 2, (6 + 12 * u4) / 2);
    }
    const double c = 0.1 * W;
    const double r = (H - 56) / 8;
    const double k = std::max(0.7, std::min(1.3, std::min(c, 1.6 * r) / 60));
    std::vector<bool> isDark(40, false);
    for (int i : darkMoths(dark)) isDark[std::size_t(i)] = true;
    SeededRandom jitter(11);
    for (int i = 0; i < 40; ++i) {
        const double j1 = jitter.nextDouble(), j2 = jitter.nextDouble();
        const QPointF centre(0.04 * W + ((i % 5) + 0.5 + (j1 - 0.5) * 0.45) * c, 40 + ((i / 5) + 0.5 + (j2 - 0.5) * 0.4) * r);
        if (isDark[std::size_t(i)]) moth(p, centre, k, tone(0xFF1F2937), tone(0xFF0F172A));
        else moth(p, centre, k, tone(0xFFF1F5F9), tone(0xFF94A3B8));
    }
    p.restore();
    label(p, sooty ? QStringLiteral("Sooty bark: the pale moths stand out")
                   : QStringLiteral("Clean bark with lichen: the dark moths stand out"),
          kAxis, 13, 700, QPointF(trunk.center().x(), 12), 0.5, 0);

    // The graph of the dark fraction.
    const std::vector<QPointF> points = curvePoints(fractions, size);
    if (!points.empty()) {
        const double x0 = 0.62 * W, x1 = W - 18, y0 = H - 60;
        p.setPen(strokePaint(tone(kAxis), 1.4));
        p.drawLine(QPointF(x0, y0), QPointF(x0, 70));
        p.drawLine(QPointF(x0, y0), QPointF(x1, y0));
        for (const int pct : {0, 50, 100}) {
            const double y = y0 - pct * (y0 - 70) / 100;
            p.setPen(strokePaint(tone(kGrid), 1));
            p.drawLine(QPointF(x0, y), QPointF(x1, y));
            label(p, QString::number(pct) + u'%', kMuted, 11, 500, QPointF(x0 - 6, y), 1, 0.5);
        }
        p.setPen(strokePaint(tone(0xFF1F2937), 2.6, true));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF(QList<QPointF>(points.begin(), points.end())));
        p.setPen(Qt::NoPen);
        p.setBrush(tone(0xFF65A30D));
        p.drawEllipse(points.back(), 5, 5);
        label(p, QStringLiteral("dark moths"), kMuted, 11.5, 600, QPointF(x0, 64), 0, 1);
        label(p, QStringLiteral("generations: ") + QString::number(points.size() - 1), kMuted, 11.5, 600, QPointF(x1, y0 + 8), 1, 0);
    }
    p.restore();
}

void drawEvolutionTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    c.fillRounded(QRectF(QPointF(c.cx - 34, 10), QPointF(c.cx + 34, c.h - 10)), 12, c.ghost);
    const auto wings = [&](double y, const QColor& colour) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (const int v : {-1, 1}) {
            QPainterPath wing(QPointF(c.cx, y));
            wing.quadTo(QPointF(c.cx + 22 * v, y - 18), QPointF(c.cx + 26 * v, y + 6));
            wing.quadTo(QPointF(c.cx + 12 * v, y + 12), QPointF(c.cx, y + 6));
            wing.closeSubpath();
            p.drawPath(wing);
        }
    };
    wings(0.36 * c.h, Qt::white);
    wings(0.68 * c.h, QColor::fromRgba(0xFFFFD27A));
    p.restore();
}

} // namespace qb::evolution
