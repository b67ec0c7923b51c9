#include "quillbrook_desktop/screens/tools/stats/stats_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/plot.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qb::stats {
namespace {

constexpr QRgb kGridInk = 0xFFEEF0F8;
constexpr QRgb kAxisInk = 0xFF3B4170;
constexpr QRgb kTealEven = 0xFF0E9384;
constexpr QRgb kTealOdd = 0xFF14B8A6;
constexpr QRgb kViolet = 0xFF7A5AF8;
constexpr QRgb kOrange = 0xFFFF9F1C;
constexpr QRgb kQuartileInk = 0xFFB54708;
// Grid loops stop here whatever the step: a guard, never reached by a
// step from freqStep.
constexpr int kMaxGridLines = 200;

// The plot box: from (34, 6), W − 42 wide and H − 30 high.
struct Box {
    double w = 0;
    double h = 0;
    double base() const { return 6 + h; }
    bool usable() const { return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0; }
};

Box boxOf(QSizeF size) { return {size.width() - 42, size.height() - 30}; }

bool scaleOk(double v) { return std::isfinite(v) && v > 0; }

void hairline(QPainter& p, QRgb colour, QPointF a, QPointF b) {
    p.setPen(QPen(QColor::fromRgba(colour), 1));
    p.drawLine(a, b);
}

void paintAxes(QPainter& p, const Box& box) {
    hairline(p, kAxisInk, QPointF(34, box.base()), QPointF(34 + box.w, box.base()));
    hairline(p, kAxisInk, QPointF(34, 6), QPointF(34, box.base()));
}

// Grid lines and their labels for 0, s, 2s, … ≤ top, y(f) given.
template <typename Y>
void paintFreqGrid(QPainter& p, const Box& box, double step, double top, Y y) {
    if (!scaleOk(step) || !scaleOk(top)) return;
    for (int k = 0; k < kMaxGridLines; ++k) {
        const double f = k * step;
        if (f > top * (1 + 1e-12)) break;
        hairline(p, kGridInk, QPointF(34, y(f)), QPointF(34 + box.w, y(f)));
        paintChartLabel(p, axisLabel(f, step), QPointF(28, y(f) - 7), true, 0xFF5F6690, true);
    }
}

double greatestFrequency(const Stats& stats) {
    double top = 0;
    for (const FreqRow& r : stats.rows()) top = std::max(top, r.frequency);
    return top;
}

// Dashes 4 long every 8 from a to b, the last cut at b.
void dashed(QPainter& p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (!std::isfinite(length) || length <= 0) return;
    const QPointF unit = d / length;
    for (double s = 0; s < length && s < 8 * 2000; s += 8) p.drawLine(a + unit * s, a + unit * std::min(s + 4, length));
}

// A value under the base line, centred under `x` but kept within the
// canvas, so the last boundary at the box's right end shows whole.
void paintUnderLabel(QPainter& p, const QString& text, double x, double y, double canvasWidth) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const LabelPainter label = labelPainter(text, QColor::fromRgba(0xFF5F6690), 11, 400);
    const double left = std::max(0.0, std::min(x - label.width() / 2, canvasWidth - label.width()));
    label.paint(p, QPointF(left, y));
}

} // namespace

void paintChartLabel(QPainter& painter, const QString& text, QPointF at, bool centre, QRgb colour, bool right) {
    if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return;
    const LabelPainter label = labelPainter(text, QColor::fromRgba(colour), 11, 400);
    double left = at.x();
    if (right) left -= label.width();
    else if (centre) left -= label.width() / 2;
    label.paint(painter, QPointF(left, at.y()));
}

void paintBars(QPainter& painter, QSizeF size, const Stats& stats) {
    const Box box = boxOf(size);
    if (!box.usable() || stats.rows().empty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double fmax = greatestFrequency(stats);
    const double step = freqStep(stats, fmax);
    const double top = std::ceil(fmax / step) * step;
    const auto y = [&](double f) { return (1 - f / top) * box.h + 6; };
    const auto& rows = stats.rows();
    bool drawn = scaleOk(top) && scaleOk(step);
    if (drawn && stats.isGrouped()) {
        const double lo = stats.boundaryLower(0);
        double hi = stats.boundaryUpper(rows.size() - 1);
        if (hi - lo == 0) hi = lo + 1;  // a histogram without span is widened as the ogive is
        drawn = std::isfinite(lo) && scaleOk(hi - lo);
        if (drawn) {
            paintFreqGrid(painter, box, step, top, y);
            const auto x = [&](double v) { return 34 + (v - lo) / (hi - lo) * box.w; };
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const QRectF bar(QPointF(x(stats.boundaryLower(i)), y(rows[i].frequency)),
                                 QPointF(x(stats.boundaryUpper(i)), box.base()));
                painter.fillRect(bar, QColor::fromRgba(i % 2 == 0 ? kTealEven : kTealOdd));
                painter.setPen(QPen(Qt::white, 1.5));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(bar);
                paintUnderLabel(painter, fmt(stats.boundaryLower(i)), bar.left(), box.base() + 6, size.width());
            }
            paintUnderLabel(painter, fmt(hi), 34 + box.w, box.base() + 6, size.width());
        }
    } else if (drawn) {
        paintFreqGrid(painter, box, step, top, y);
        const double slot = box.w / double(rows.size());
        painter.setPen(Qt::NoPen);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double left = 34 + slot * double(i) + slot * 0.18;
            const double width = slot * 0.64;
            const double yTop = y(rows[i].frequency);
            const double r = std::min({6.0, width / 2, (box.base() - yTop) / 2});
            QPainterPath bar;
            bar.moveTo(left, box.base());
            if (r > 0) {
                bar.lineTo(left, yTop + r);
                bar.quadTo(left, yTop, left + r, yTop);
                bar.lineTo(left + width - r, yTop);
                bar.quadTo(left + width, yTop, left + width, yTop + r);
            } else {
                bar.lineTo(left, yTop);
                bar.lineTo(left + width, yTop);
            }
            bar.lineTo(left + width, box.base());
            bar.closeSubpath();
            painter.setBrush(QColor::fromRgba(i % 2 == 0 ? kTealEven : kTealOdd));
            painter.drawPath(bar);
            paintUnderLabel(painter, fmt(rows[i].lower), left + width / 2, box.base() + 6, size.width());
        }
    }
    paintAxes(painter, box);
    painter.restore();
}

void paintOgive(QPainter& painter, QSizeF size, const Stats& stats) {
    const Box box = boxOf(size);
    if (!box.usable() || stats.rows().empty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& rows = stats.rows();
    const std::vector<double> cum = stats.cumulative();
    std::vector<QPointF> pts;  // world: (x, cumulative frequency)
    if (stats.isGrouped()) {
        pts.emplace_back(stats.boundaryLower(0), 0);
        for (std::size_t i = 0; i < rows.size(); ++i) pts.emplace_back(stats.boundaryUpper(i), cum[i]);
    } else {
        for (std::size_t i = 0; i < rows.size(); ++i) pts.emplace_back(rows[i].lower, cum[i]);
    }
    const double n = stats.n();
    const double x0 = pts.front().x();
    double x1 = pts.back().x();
    if (x1 == x0) x1 = x0 + 1;
    const double step = freqStep(stats, n);
    if (scaleOk(n) && scaleOk(step) && std::isfinite(x0) && scaleOk(x1 - x0)) {
        const auto sx = [&](double v) { return 34 + (v - x0) / (x1 - x0) * box.w; };
        const auto sy = [&](double c) { return (1 - c / n) * box.h + 6; };
        paintFreqGrid(painter, box, step, n, sy);
        const auto screen = [&](QPointF w) { return QPointF(sx(w.x()), sy(w.y())); };
        QPainterPath line;
        line.moveTo(screen(pts.front()));
        for (std::size_t k = 1; k < pts.size(); ++k) {
            const QPointF a = screen(pts[k - 1]);
            const QPointF b = screen(pts[k]);
            if (stats.isGrouped()) {
                const double mid = (a.x() + b.x()) / 2;
                line.cubicTo(QPointF(mid, a.y()), QPointF(mid, b.y()), b);
            } else {
                line.lineTo(b);
            }
        }
        if (pts.size() > 1) {
            painter.setPen(strokePaint(QColor::fromRgba(kViolet), 3.5, true));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(line);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kViolet));
        const std::size_t every = std::max<std::size_t>(1, (pts.size() + 5) / 6);
        for (std::size_t k = 0; k < pts.size(); ++k) {
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(screen(pts[k]), 4.5, 4.5);
            if (k % every == 0 || k + 1 == pts.size())
                paintUnderLabel(painter, fmt(pts[k].x()), sx(pts[k].x()), box.base() + 6, size.width());
        }
        if (stats.isGrouped()) {
            const std::pair<double, const char*> marks[] = {{0.25, "Q1"}, {0.5, "median"}, {0.75, "Q3"}};
            for (const auto& [q, name] : marks) {
                const QPointF at(sx(stats.at(q)), sy(n * q));
                if (!std::isfinite(at.x()) || !std::isfinite(at.y())) continue;
                painter.setPen(strokePaint(QColor::fromRgba(kOrange), 1.6));
                dashed(painter, QPointF(34, at.y()), at);
                dashed(painter, at, QPointF(at.x(), box.base()));
                paintChartLabel(painter, QString::fromLatin1(name), QPointF(at.x() + 4, at.y() - 16), false,
                                kQuartileInk);
            }
        }
    }
    paintAxes(painter, box);
    painter.restore();
}

void drawStatsTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = c.cx, h = c.h;
    const double heights[] = {0.25, 0.45, 0.7, 0.62, 0.38, 0.18};
    p.setPen(Qt::NoPen);
    p.setBrush(c.ghost);
    for (int i = 0; i < 6; ++i) {
        const double tall = 90 * heights[i];
        p.drawRoundedRect(QRectF(cx - 66 + 24 * i, h - 18 - tall, 18, tall), 3, 3);
    }
    QPainterPath bell(QPointF(cx - 80, h - 20));
    bell.cubicTo(QPointF(cx - 30, h - 20), QPointF(cx - 30, 18), QPointF(cx, 18));
    bell.cubicTo(QPointF(cx + 30, 18), QPointF(cx + 30, h - 20), QPointF(cx + 80, h - 20));
    p.setPen(c.line);
    p.setBrush(Qt::NoBrush);
    p.drawPath(bell);
    p.restore();
}

} // namespace qb::stats
