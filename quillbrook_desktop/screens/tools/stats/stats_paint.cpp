#include "quillbrook_desktop/screens/tools/stats/stats_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/plot.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <bit>
#include <cmath>

namespace qb::stats {
namespace {

constexpr QRgb kGridInk = 0xFFEEF0F8;
constexpr QRgb kAxisInk = 0xFF3B4170;
constexpr QRgb kLabelInk = 0xFF5F6690;
constexpr QRgb kTealEven = 0xFF0E9384;
constexpr QRgb kTealOdd = 0xFF14B8A6;
constexpr QRgb kViolet = 0xFF7A5AF8;
constexpr QRgb kOrange = 0xFFFF9F1C;
constexpr QRgb kQuartileInk = 0xFFB54708;
constexpr double kDotRadius = 4.5;
// Grid loops stop here whatever the step: a guard, never reached by a
// step from freqStep.
constexpr int kMaxGridLines = 200;
// Room around a mark's geometry for antialiasing, a pen's half width and
// caps, and glyphs reaching past a label's line box.
constexpr double kSlack = 2;
constexpr double kLabelSlack = 4;
// Past this many changed areas the change is repainted as one rectangle.
constexpr qsizetype kMostAreas = 24;

// The plot box: from (34, 6), W − 42 wide and H − 30 high.
struct Box {
    double w = 0;
    double h = 0;
    double base() const { return 6 + h; }
    bool usable() const { return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0; }
};

Box boxOf(QSizeF size) { return {size.width() - 42, size.height() - 30}; }

bool scaleOk(double v) { return std::isfinite(v) && v > 0; }

QRectF around(QPointF a, QPointF b, double pad) {
    return QRectF(a, b).normalized().adjusted(-pad, -pad, pad, pad);
}

void hairline(ChartMarks& m, QRgb colour, QPointF a, QPointF b) { m.line(a, b, colour, 1, false); }

void axes(ChartMarks& m, const Box& box) {
    hairline(m, kAxisInk, QPointF(34, box.base()), QPointF(34 + box.w, box.base()));
    hairline(m, kAxisInk, QPointF(34, 6), QPointF(34, box.base()));
}

void chartLabel(ChartMarks& m, const QString& text, QPointF at, bool centre, QRgb colour, bool right,
                ValueLabels* kept = nullptr) {
    if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return;
    auto label = kept && colour == kLabelInk
                     ? kept->ofText(text)
                     : std::make_shared<const LabelPainter>(labelPainter(text, QColor::fromRgba(colour), 11, 400));
    double left = at.x();
    if (right) left -= label->width();
    else if (centre) left -= label->width() / 2;
    m.label(text, std::move(label), colour, QPointF(left, at.y()));
}

// Grid lines and their labels for 0, s, 2s, … ≤ top, y(f) given.
template <typename Y>
void freqGrid(ChartMarks& m, const Box& box, double step, double top, Y y, ValueLabels* labels) {
    if (!scaleOk(step) || !scaleOk(top)) return;
    for (int k = 0; k < kMaxGridLines; ++k) {
        const double f = k * step;
        if (f > top * (1 + 1e-12)) break;
        hairline(m, kGridInk, QPointF(34, y(f)), QPointF(34 + box.w, y(f)));
        chartLabel(m, axisLabel(f, step), QPointF(28, y(f) - 7), true, kLabelInk, true, labels);
    }
}

double greatestFrequency(const Stats& stats) {
    double top = 0;
    for (const FreqRow& r : stats.rows()) top = std::max(top, r.frequency);
    return top;
}

// Dashes 4 long every 8 from a to b, the last cut at b.
void dashed(ChartMarks& m, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (!std::isfinite(length) || length <= 0) return;
    const QPointF unit = d / length;
    for (double s = 0; s < length && s < 8 * 2000; s += 8)
        m.line(a + unit * s, a + unit * std::min(s + 4, length), kOrange, 1.6, true);
}

// A value under the base line, centred under `x` but kept within the
// canvas, so the last boundary at the box's right end shows whole.
void underLabel(ChartMarks& m, ValueLabels* labels, double value, double x, double y, double canvasWidth) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    ValueLabels fresh;
    const auto& [text, label] = (labels ? *labels : fresh).of(value);
    const double left = std::max(0.0, std::min(x - label->width() / 2, canvasWidth - label->width()));
    m.label(text, label, kLabelInk, QPointF(left, y));
}

// A label in the charts' grey, as the scales and values are written.
std::shared_ptr<const LabelPainter> greyLabel(const QString& text) {
    return std::make_shared<const LabelPainter>(labelPainter(text, QColor::fromRgba(kLabelInk), 11, 400));
}

} // namespace

const std::pair<QString, std::shared_ptr<const LabelPainter>>& ValueLabels::of(double value) {
    const quint64 key = std::bit_cast<quint64>(value);
    auto found = kept_.constFind(key);
    if (found != kept_.constEnd()) return *found;
    // A chart shows a few thousand values at most; more are from lists
    // typed since, and go.
    if (kept_.size() >= 8192) kept_.clear();
    QString text = fmt(value);
    auto label = greyLabel(text);
    return *kept_.insert(key, {std::move(text), std::move(label)});
}

const std::shared_ptr<const LabelPainter>& ValueLabels::ofText(const QString& text) {
    auto found = byText_.constFind(text);
    if (found != byText_.constEnd()) return *found;
    if (byText_.size() >= 256) byText_.clear();
    return *byText_.insert(text, greyLabel(text));
}

void paintChartLabel(QPainter& painter, const QString& text, QPointF at, bool centre, QRgb colour, bool right) {
    ChartMarks m;
    chartLabel(m, text, at, centre, colour, right);
    m.paint(painter);
}

bool ChartMarks::Mark::operator==(const Mark& o) const {
    return kind == o.kind && colour == o.colour && width == o.width && a == o.a && b == o.b;
}

void ChartMarks::line(QPointF a, QPointF b, QRgb colour, double width, bool stroke) {
    marks_.push_back({stroke ? Kind::Stroke : Kind::Line, colour, width, a, b, -1, around(a, b, width / 2 + kSlack)});
}

void ChartMarks::box(const QRectF& rect, QRgb colour) {
    marks_.push_back({Kind::Box, colour, 1.5, rect.topLeft(), rect.bottomRight(), -1,
                      rect.normalized().adjusted(-0.75 - kSlack, -0.75 - kSlack, 0.75 + kSlack, 0.75 + kSlack)});
}

void ChartMarks::bar(double left, double top, double width, double base, QRgb colour) {
    marks_.push_back({Kind::Bar, colour, width, QPointF(left, top), QPointF(0, base), -1,
                      around(QPointF(left, top), QPointF(left + width, base), kSlack)});
}

void ChartMarks::dot(QPointF centre, double radius, QRgb colour) {
    const QPointF r(radius, radius);
    marks_.push_back({Kind::Dot, colour, radius, centre, {}, -1, around(centre - r, centre + r, kSlack)});
}

void ChartMarks::label(const QString& text, std::shared_ptr<const LabelPainter> painter, QRgb colour, QPointF topLeft) {
    const QRectF bounds = QRectF(topLeft, painter->size()).adjusted(-kLabelSlack, -kLabelSlack, kLabelSlack, kLabelSlack);
    marks_.push_back({Kind::Label, colour, 0, topLeft, {}, int(labels_.size()), bounds});
    labels_.emplace_back(text, std::move(painter));
}

void ChartMarks::curve(std::vector<QPointF> points, bool smooth, QRgb colour, double width) {
    QRectF bounds;
    for (const QPointF& p : points) bounds |= around(p, p, width / 2 + kSlack);
    curve_ = std::move(points);
    smooth_ = smooth;
    curveWidth_ = width;
    marks_.push_back({Kind::Curve, colour, width, {}, {}, -1, bounds});
}

void ChartMarks::paint(QPainter& painter, const QRegion& exposed) const {
    for (const Mark& m : marks_) {
        if (!exposed.isEmpty() && !exposed.intersects(m.bounds.toAlignedRect())) continue;
        switch (m.kind) {
        case Kind::Line:
            painter.setPen(QPen(QColor::fromRgba(m.colour), m.width));
            painter.drawLine(m.a, m.b);
            break;
        case Kind::Stroke:
            painter.setPen(strokePaint(QColor::fromRgba(m.colour), m.width));
            painter.drawLine(m.a, m.b);
            break;
        case Kind::Box: {
            const QRectF rect(m.a, m.b);
            painter.fillRect(rect, QColor::fromRgba(m.colour));
            painter.setPen(QPen(Qt::white, m.width));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            break;
        }
        case Kind::Bar: {
            // A bar rounded at its top corners, as wide as it is and no
            // rounder than half its height.
            const double left = m.a.x(), yTop = m.a.y(), width = m.width, base = m.b.y();
            const double r = std::min({6.0, width / 2, (base - yTop) / 2});
            QPainterPath bar;
            bar.moveTo(left, base);
            if (r > 0) {
                bar.lineTo(left, yTop + r);
                bar.quadTo(left, yTop, left + r, yTop);
                bar.lineTo(left + width - r, yTop);
                bar.quadTo(left + width, yTop, left + width, yTop + r);
            } else {
                bar.lineTo(left, yTop);
                bar.lineTo(left + width, yTop);
            }
            bar.lineTo(left + width, base);
            bar.closeSubpath();
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(m.colour));
            painter.drawPath(bar);
            break;
        }
        case Kind::Dot:
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(m.colour));
            painter.drawEllipse(m.a, m.width, m.width);
            break;
        case Kind::Label:
            labels_[std::size_t(m.label)].second->paint(painter, m.a);
            break;
        case Kind::Curve: {
            const auto [from, to] = curveSpan(exposed);
            if (from >= to) break;
            QPainterPath line;
            line.moveTo(curve_[from]);
            for (std::size_t k = from + 1; k <= to; ++k) {
                const QPointF a = curve_[k - 1];
                const QPointF b = curve_[k];
                if (smooth_) {
                    const double mid = (a.x() + b.x()) / 2;
                    line.cubicTo(QPointF(mid, a.y()), QPointF(mid, b.y()), b);
                } else {
                    line.lineTo(b);
                }
            }
            painter.setPen(strokePaint(QColor::fromRgba(m.colour), m.width, true));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(line);
            break;
        }
        }
    }
}

std::pair<std::size_t, std::size_t> ChartMarks::curveSpan(const QRegion& exposed) const {
    const std::size_t n = curve_.size();
    if (n < 2) return {0, 0};
    if (exposed.isEmpty()) return {0, n - 1};
    // The segments whose stroke may reach the area, with one more at each
    // end: what the full line paints there comes from those segments and
    // the joins between them alone, and the ends' caps fall outside it.
    const double pad = curveWidth_ / 2 + kSlack;
    std::size_t first = n, last = 0;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (!exposed.intersects(around(curve_[k], curve_[k + 1], pad).toAlignedRect())) continue;
        first = std::min(first, k);
        last = k;
    }
    if (first == n) return {0, 0};
    return {first == 0 ? 0 : first - 1, std::min(n - 1, last + 2)};
}

QRegion ChartMarks::curveChange(const ChartMarks& b) const {
    // Each piece of the line's outline (a segment's two sides, the round
    // join or cap at a point) depends on the points at its ends only, and
    // the pixels of a filled outline change only where the outline moved.
    // So the change lies about the points that moved and their neighbours.
    QRegion out;
    const double pad = curveWidth_ / 2 + kSlack;
    const std::size_t n = curve_.size();
    std::size_t k = 0;
    while (k < n) {
        if (curve_[k] == b.curve_[k]) {
            ++k;
            continue;
        }
        std::size_t last = k;
        while (last + 1 < n && curve_[last + 1] != b.curve_[last + 1]) ++last;
        const std::size_t from = k == 0 ? 0 : k - 1;
        const std::size_t to = std::min(n - 1, last + 1);
        QRectF area;
        for (std::size_t i = from; i <= to; ++i) {
            area |= around(curve_[i], curve_[i], pad);
            area |= around(b.curve_[i], b.curve_[i], pad);
        }
        out |= area.toAlignedRect();
        k = last + 1;
    }
    return out;
}

QRegion ChartMarks::changed(const ChartMarks& a, const ChartMarks& b) {
    const QRect whole = QRectF(QPointF(0, 0), a.size_.expandedTo(b.size_)).toAlignedRect();
    if (a.size_ != b.size_ || a.marks_.size() != b.marks_.size()) return whole;
    std::vector<QRect> areas;
    const auto add = [&](const QRectF& r) { areas.push_back(r.toAlignedRect()); };
    for (std::size_t i = 0; i < a.marks_.size(); ++i) {
        const Mark& ma = a.marks_[i];
        const Mark& mb = b.marks_[i];
        if (ma.kind == Kind::Curve && mb.kind == Kind::Curve) {
            if (ma == mb && a.smooth_ == b.smooth_ && a.curve_.size() == b.curve_.size()) {
                for (const QRect& r : a.curveChange(b)) areas.push_back(r);
                continue;
            }
        } else if (ma == mb && (ma.kind != Kind::Label ||
                                a.labels_[std::size_t(ma.label)].first == b.labels_[std::size_t(mb.label)].first)) {
            continue;
        }
        add(ma.bounds);
        add(mb.bounds);
    }
    if (qsizetype(areas.size()) > kMostAreas) {
        QRect all;
        for (const QRect& r : areas) all |= r;
        return all & whole;
    }
    QRegion out;
    for (const QRect& r : areas) out |= r;
    return out & whole;
}

ChartMarks barsMarks(QSizeF size, const Stats& stats, ValueLabels* labels) {
    ChartMarks m(size);
    const Box box = boxOf(size);
    if (!box.usable() || stats.rows().empty()) return m;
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
            freqGrid(m, box, step, top, y, labels);
            const auto x = [&](double v) { return 34 + (v - lo) / (hi - lo) * box.w; };
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const QRectF bar(QPointF(x(stats.boundaryLower(i)), y(rows[i].frequency)),
                                 QPointF(x(stats.boundaryUpper(i)), box.base()));
                m.box(bar, i % 2 == 0 ? kTealEven : kTealOdd);
                underLabel(m, labels, stats.boundaryLower(i), bar.left(), box.base() + 6, size.width());
            }
            underLabel(m, labels, hi, 34 + box.w, box.base() + 6, size.width());
        }
    } else if (drawn) {
        freqGrid(m, box, step, top, y, labels);
        const double slot = box.w / double(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double left = 34 + slot * double(i) + slot * 0.18;
            const double width = slot * 0.64;
            m.bar(left, y(rows[i].frequency), width, box.base(), i % 2 == 0 ? kTealEven : kTealOdd);
            underLabel(m, labels, rows[i].lower, left + width / 2, box.base() + 6, size.width());
        }
    }
    axes(m, box);
    return m;
}

ChartMarks ogiveMarks(QSizeF size, const Stats& stats, ValueLabels* labels) {
    ChartMarks m(size);
    const Box box = boxOf(size);
    if (!box.usable() || stats.rows().empty()) return m;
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
        freqGrid(m, box, step, n, sy, labels);
        const auto screen = [&](QPointF w) { return QPointF(sx(w.x()), sy(w.y())); };
        std::vector<QPointF> line;
        line.reserve(pts.size());
        for (const QPointF& p : pts) line.push_back(screen(p));
        if (pts.size() > 1) m.curve(line, stats.isGrouped(), kViolet, 3.5);
        const std::size_t every = std::max<std::size_t>(1, (pts.size() + 5) / 6);
        for (std::size_t k = 0; k < pts.size(); ++k) {
            m.dot(line[k], kDotRadius, kViolet);
            if (k % every == 0 || k + 1 == pts.size())
                underLabel(m, labels, pts[k].x(), sx(pts[k].x()), box.base() + 6, size.width());
        }
        if (stats.isGrouped()) {
            const std::pair<double, const char*> marks[] = {{0.25, "Q1"}, {0.5, "median"}, {0.75, "Q3"}};
            for (const auto& [q, name] : marks) {
                const QPointF at(sx(stats.at(q)), sy(n * q));
                if (!std::isfinite(at.x()) || !std::isfinite(at.y())) continue;
                dashed(m, QPointF(34, at.y()), at);
                dashed(m, at, QPointF(at.x(), box.base()));
                chartLabel(m, QString::fromLatin1(name), QPointF(at.x() + 4, at.y() - 16), false, kQuartileInk, false);
            }
        }
    }
    axes(m, box);
    return m;
}

namespace {
void paintMarks(QPainter& painter, const ChartMarks& marks) {
    if (marks.empty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    marks.paint(painter);
    painter.restore();
}
} // namespace

void paintBars(QPainter& painter, QSizeF size, const Stats& stats) { paintMarks(painter, barsMarks(size, stats)); }

void paintOgive(QPainter& painter, QSizeF size, const Stats& stats) { paintMarks(painter, ogiveMarks(size, stats)); }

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
