#include "quillbrook_desktop/screens/tools/circuit/circuit_paint.h"

#include "quillbrook_desktop/screens/tools/circuit/bridge.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace qb {

namespace {
constexpr QRgb kWire = 0xFF334155;
constexpr QRgb kInk = 0xFF1B1F3B;
constexpr QRgb kAmber = 0xFFF59E0B;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kBlue = 0xFF1D4ED8;
constexpr QRgb kGreen = 0xFF15803D;
constexpr QRgb kRed = 0xFFDC2626;
constexpr QRgb kBrown = 0xFF92400E;
constexpr QRgb kRule = 0xFFFEF3C7;
constexpr QRgb kGold = 0xFFFFD27A;

QColor rgba(QRgb value) { return QColor::fromRgba(value); }

// A point of the drawing; debug builds stop on one that is not finite.
QPointF pt(double x, double y) {
    Q_ASSERT(std::isfinite(x) && std::isfinite(y));
    return {x, y};
}

// Text vertically centred on `at`: align −1 ends there, 1 starts there, 0
// centres on it.
void text(QPainter& p, const QString& words, const QPointF& at, int align = 0, QRgb colour = kInk, double size = 13,
          int weight = 700) {
    const LabelPainter label = labelPainter(words, rgba(colour), size, weight);
    const double x = align < 0 ? at.x() - label.width() : align > 0 ? at.x() : at.x() - label.width() / 2;
    label.paint(p, pt(x, at.y() - label.height() / 2));
}

void polyline(QPainter& p, const std::vector<QPointF>& points) {
    if (points.size() < 2) return;
    p.drawPolyline(points.data(), int(points.size()));
}

void box(QPainter& p, const QRectF& rect) {
    p.setPen(QPen(rgba(kInk), 2));
    p.setBrush(Qt::white);
    p.drawRect(rect);
}

void meter(QPainter& p, const QPointF& centre, const QString& letter, const QString& value) {
    p.setPen(QPen(rgba(kInk), 2));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, 25, 25);
    text(p, letter, pt(centre.x(), centre.y() - 10), 0, kMuted, 10);
    const double size = value == QStringLiteral("?") ? 16 : value.size() <= 6 ? 11.5 : 10;
    text(p, value, pt(centre.x(), centre.y() + 6), 0, kBlue, size);
}

// The edges of rect as 4-px dashes every 8 px, each edge from its start.
void dashed(QPainter& p, const QRectF& rect) {
    p.setPen(QPen(rgba(kMuted), 1.2));
    const QPointF corners[] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft(), rect.topLeft()};
    for (int e = 0; e < 4; ++e) {
        const QPointF a = corners[e], b = corners[e + 1];
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (!(length > 0)) continue;
        const QPointF unit = (b - a) / length;
        for (double s = 0; s < length; s += 8) p.drawLine(a + unit * s, a + unit * std::min(s + 4, length));
    }
}
} // namespace

CircuitGeometry circuitGeometry(const Network& network, const QSizeF& size) {
    const double w = size.width(), h = size.height();
    const double top = 40, bottom = h - 40, right = w - 40, left = 150;
    const double c = h / 2, f = right - left;
    const QPointF plus = pt(left, c - 34), minus = pt(left, c - 24);
    CircuitGeometry g;
    g.c = c;
    g.bottom = bottom;
    const int n = int(network.resistors().size());
    switch (network.layout()) {
    case Layout::Series: {
        const int m = n <= 1 ? 1 : n - 1;
        for (int i = 0; i < std::min(m, n); ++i)
            g.resistors.push_back({pt(190 + (right - 40 - 190) * (i + 1) / (m + 1), top), false, i});
        if (n > 1) g.resistors.push_back({pt(right, c), true, n - 1});
        g.runs.push_back({QStringLiteral("main"),
                          {plus, pt(left, top), pt(right, top), pt(right, bottom), pt(left, bottom), minus}});
        g.ammeterX = (right + left) / 2;
        break;
    }
    case Layout::Parallel: {
        const double x0 = left + 0.45 * f;
        auto xAt = [&](int k) { return n > 1 ? x0 + (right - x0) * k / (n - 1) : x0; };
        g.runs.push_back({QStringLiteral("main"), {plus, pt(left, top), pt(x0, top)}});
        for (int k = 0; k < n; ++k) {
            const double x = xAt(k);
            g.runs.push_back({QStringLiteral("b%1").arg(k), {pt(x, top), pt(x, bottom)}});
            g.resistors.push_back({pt(x, c), true, k});
        }
        for (int k = 1; k < n; ++k) {
            const QString key = QStringLiteral("span%1").arg(k);
            g.runs.push_back({key, {pt(xAt(k - 1), top), pt(xAt(k), top)}});
            g.runs.push_back({key, {pt(xAt(k), bottom), pt(xAt(k - 1), bottom)}});
        }
        for (int k = 0; k + 1 < n; ++k) {
            g.junctions.push_back(pt(xAt(k), top));
            g.junctions.push_back(pt(xAt(k), bottom));
        }
        g.runs.push_back({QStringLiteral("main"), {pt(x0, bottom), pt(left, bottom), minus}});
        g.ammeterX = (x0 + left) / 2;
        break;
    }
    case Layout::Mixed: {
        const double x = left + 0.72 * f;
        g.resistors.push_back({pt(left + 0.38 * f, top), false, 0});
        g.runs.push_back({QStringLiteral("main"), {plus, pt(left, top), pt(x, top)}});
        g.runs.push_back({QStringLiteral("b0"), {pt(x, top), pt(x, bottom)}});
        g.resistors.push_back({pt(x, c), true, 1});
        g.runs.push_back({QStringLiteral("b1"), {pt(right, top), pt(right, bottom)}});
        g.resistors.push_back({pt(right, c), true, 2});
        g.runs.push_back({QStringLiteral("span1"), {pt(x, top), pt(right, top)}});
        g.runs.push_back({QStringLiteral("span1"), {pt(right, bottom), pt(x, bottom)}});
        g.runs.push_back({QStringLiteral("main"), {pt(x, bottom), pt(left, bottom), minus}});
        g.junctions = {pt(x, top), pt(x, bottom)};
        g.ammeterX = (x + left) / 2;
        break;
    }
    }
    return g;
}

std::vector<QPointF> dotsAlong(const std::vector<QPointF>& points, double phase) {
    std::vector<QPointF> out;
    if (points.size() < 2) return out;
    std::vector<double> lengths;
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double length = std::hypot(points[i].x() - points[i - 1].x(), points[i].y() - points[i - 1].y());
        lengths.push_back(std::isfinite(length) ? length : 0);
        total += lengths.back();
    }
    for (double s = dots::wrap(phase); s < total; s += dots::kGap) {
        double remaining = s;
        std::size_t i = 0;
        while (i + 1 < lengths.size() && remaining > lengths[i]) remaining -= lengths[i++];
        const double t = lengths[i] > 0 ? remaining / lengths[i] : 0;
        out.push_back(points[i] + (points[i + 1] - points[i]) * t);
    }
    return out;
}

void paintCircuit(QPainter& p, const QSizeF& size, const CircuitDrawing& d) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const CircuitGeometry g = circuitGeometry(d.network, size);
    const double c = g.c;

    QPen wire(rgba(kWire), 2.6);
    wire.setJoinStyle(Qt::RoundJoin);
    p.setPen(wire);
    p.setBrush(Qt::NoBrush);
    for (const auto& run : g.runs) polyline(p, run.points);

    if (d.phase) {
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(kAmber));
        for (const auto& run : g.runs)
            for (const QPointF& dot : dotsAlong(run.points, d.phase->value(run.key, 0))) p.drawEllipse(dot, 3.3, 3.3);
    }

    // The cell.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(pt(128, c - 36), pt(172, c - 20)));
    QPen plate(rgba(kInk), 2.4);
    plate.setCapStyle(Qt::FlatCap);
    p.setPen(plate);
    p.drawLine(pt(130, c - 34), pt(170, c - 34));
    plate.setWidthF(6);
    p.setPen(plate);
    p.drawLine(pt(140, c - 24), pt(160, c - 24));
    text(p, QStringLiteral("+"), pt(120, c - 36), 0, kInk, 14);
    text(p, QStringLiteral("\u2212"), pt(130, c - 23), 0, kInk, 14);
    text(p, d.cell, pt(178, c - 29), 1);

    if (d.internal) {
        box(p, QRectF(pt(150 - 7, c + 20 - 16), QSizeF(14, 32)));
        text(p, *d.internal, pt(178, c + 20), 1);
        dashed(p, QRectF(pt(112, c - 46), pt(172, c + 46)));
    }

    for (const auto& r : g.resistors) {
        const QString label = d.labels.value(r.label);
        if (!r.upright) {
            box(p, QRectF(r.at.x() - 25, r.at.y() - 9, 50, 18));
            text(p, label, pt(r.at.x(), r.at.y() - 21));
        } else {
            box(p, QRectF(r.at.x() - 9, r.at.y() - 25, 18, 50));
            text(p, label, pt(r.at.x() - 15, r.at.y()), -1);
        }
    }

    p.setPen(Qt::NoPen);
    p.setBrush(rgba(kWire));
    for (const QPointF& j : g.junctions) p.drawEllipse(j, 4.5, 4.5);

    if (d.ammeter) meter(p, pt(g.ammeterX, g.bottom), QStringLiteral("A"), *d.ammeter);

    if (d.voltmeter) {
        QPen lead(rgba(kWire), 2);
        lead.setJoinStyle(Qt::RoundJoin);
        p.setPen(lead);
        p.setBrush(Qt::NoBrush);
        polyline(p, {pt(150, c - 54), pt(58, c - 54), pt(58, c)});
        polyline(p, {pt(58, c), pt(58, c + 54), pt(150, c + 54)});
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(kWire));
        p.drawEllipse(pt(150, c - 54), 4.5, 4.5);
        p.drawEllipse(pt(150, c + 54), 4.5, 4.5);
        meter(p, pt(58, c), QStringLiteral("V"), *d.voltmeter);
    }
    p.restore();
}

void paintBridge(QPainter& p, const QSizeF& size, const BridgeDrawing& d) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const double yw = 0.6 * h, yt = 0.14 * h, yc = 0.93 * h;
    const double span = w - 88;
    auto xOf = [&](double l) { return 44 + safeClamp(l, 0, 100) * span / 100; };
    const double xR = 44 + 0.25 * span, xX = 44 + 0.75 * span;
    const double xG = w / 2, yG = (yt + yw) / 2 - 4;

    // The metre rule.
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(kRule));
    p.drawRoundedRect(QRectF(pt(36, yw + 4), pt(w - 36, yw + 34)), 4, 4);
    p.setPen(QPen(rgba(kBrown), 1));
    for (int i = 0; i <= 100; ++i) {
        const double x = xOf(i);
        const double tick = i % 10 == 0 ? 12 : i % 5 == 0 ? 8 : 4;
        p.drawLine(pt(x, yw + 4), pt(x, yw + 4 + tick));
    }
    for (int i = 0; i <= 100; i += 10) text(p, QString::number(i), pt(xOf(i), yw + 25), 0, kBrown, 10, 600);

    // The wire and its ends.
    p.setPen(QPen(rgba(0xFF64748B), 2.4));
    p.drawLine(pt(44, yw), pt(w - 44, yw));
    text(p, QStringLiteral("A"), pt(26, yw));
    text(p, QStringLiteral("B"), pt(w - 26, yw));

    // The R–X branch.
    QPen branch(rgba(kBrown), 6);
    branch.setCapStyle(Qt::RoundCap);
    branch.setJoinStyle(Qt::RoundJoin);
    p.setPen(branch);
    p.setBrush(Qt::NoBrush);
    polyline(p, {pt(44, yw), pt(44, yt), pt(xR - 44, yt)});
    p.drawLine(pt(xR + 44, yt), pt(xX - 44, yt));
    polyline(p, {pt(xX + 44, yt), pt(w - 44, yt), pt(w - 44, yw)});
    p.setPen(QPen(rgba(kInk), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(xR - 44, yt - 16, 88, 32), 6, 6);
    p.drawRoundedRect(QRectF(xX - 44, yt - 16, 88, 32), 6, 6);
    text(p, QStringLiteral("R = ") + sig3(d.box) + QStringLiteral(" Ω"), pt(xR, yt));
    const bool hidden = d.xLabel == QStringLiteral("?") || d.xLabel == QStringLiteral("X");
    text(p, hidden ? QStringLiteral("X") : QStringLiteral("X = ") + d.xLabel, pt(xX, yt));

    // The galvanometer's leads, the second to the jockey.
    const double jx = xOf(d.jockey);
    p.setPen(QPen(rgba(kInk), 2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(pt(xG, yt), pt(xG, yG - 26));
    QPainterPath lead(pt(xG, yG + 26));
    lead.quadTo(pt(xG, yw - 30), pt(jx, yw - 14));
    p.drawPath(lead);

    // The dial.
    p.setPen(d.balanced ? QPen(rgba(kGreen), 3) : QPen(rgba(kInk), 2));
    p.setBrush(Qt::white);
    p.drawEllipse(pt(xG, yG), 26, 26);
    const QPointF hub = pt(xG, yG + 6);
    for (int i = -4; i <= 4; ++i) {
        const double a = -std::numbers::pi / 2 + 0.2 * i;
        p.setPen(QPen(rgba(i == 0 ? kInk : kMuted), 1.4));
        p.drawLine(hub + QPointF(std::cos(a), std::sin(a)) * 17, hub + QPointF(std::cos(a), std::sin(a)) * 21);
    }
    const double a = -std::numbers::pi / 2 + bridge::needleAngle(d.offBalance);
    QPen needle(rgba(kRed), 2);
    needle.setCapStyle(Qt::RoundCap);
    p.setPen(needle);
    p.drawLine(hub, hub + QPointF(std::cos(a), std::sin(a)) * 19);
    text(p, QStringLiteral("G"), pt(xG, yG + 15), 0, kMuted, 10);

    // The jockey and its length.
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(kInk));
    const QPointF tri[] = {pt(jx - 7, yw - 16), pt(jx + 7, yw - 16), pt(jx, yw - 1)};
    p.drawPolygon(tri, 3);
    text(p, QStringLiteral("l = ") + QString::number(d.jockey, 'f', 1) + QStringLiteral(" cm"),
         pt(safeClamp(jx, 84, w - 84), yw + 48), 0, kBrown, 12.5);

    // The driver cell, end A on its positive side.
    QPen driver(rgba(kInk), 2.2);
    driver.setJoinStyle(Qt::RoundJoin);
    p.setPen(driver);
    p.setBrush(Qt::NoBrush);
    polyline(p, {pt(44, yw), pt(44, yc), pt(xG - 6, yc)});
    polyline(p, {pt(xG + 6, yc), pt(w - 44, yc), pt(w - 44, yw)});
    QPen plate(rgba(kInk), 2.4);
    plate.setCapStyle(Qt::FlatCap);
    p.setPen(plate);
    p.drawLine(pt(xG - 6, yc - 14), pt(xG - 6, yc + 14));
    plate.setWidthF(6);
    p.setPen(plate);
    p.drawLine(pt(xG + 6, yc - 7), pt(xG + 6, yc + 7));
    const LabelPainter note = labelPainter(QStringLiteral("driver cell"), rgba(kMuted), 11, 600);
    note.paint(p, pt(xG + 20, yc - 14));
    p.restore();
}

void drawCircuitTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    const double cx = c.cx, cy = c.cy, h = c.h;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(c.line);
    const QPointF first[] = {{cx - 84, cy - 8}, {cx - 84, 30}, {cx - 26, 30}};
    p.drawPolyline(first, 3);
    const QPointF second[] = {{cx + 26, 30}, {cx + 84, 30}, {cx + 84, cy - 15}};
    p.drawPolyline(second, 3);
    const QPointF third[] = {{cx + 84, cy + 15}, {cx + 84, h - 30}, {cx - 84, h - 30}, {cx - 84, cy + 8}};
    p.drawPolyline(third, 4);
    p.drawRect(QRectF(QPointF(cx - 26, 21), QPointF(cx + 26, 39)));
    p.drawLine(QPointF(cx - 101, cy - 8), QPointF(cx - 67, cy - 8));
    QPen thick = c.line;
    thick.setWidthF(8);
    p.setPen(thick);
    p.drawLine(QPointF(cx - 92, cy + 8), QPointF(cx - 76, cy + 8));

    p.setPen(Qt::NoPen);
    p.setBrush(rgba(kGold));
    p.drawEllipse(QPointF(cx + 84, cy), 15, 15);
    QPen cross = c.line;
    cross.setWidthF(2.5);
    p.setPen(cross);
    p.drawLine(QPointF(cx + 75, cy - 9), QPointF(cx + 93, cy + 9));
    p.drawLine(QPointF(cx + 93, cy - 9), QPointF(cx + 75, cy + 9));

    p.setPen(Qt::NoPen);
    p.setBrush(rgba(kGold));
    for (int k = 0; k < 6; ++k) p.drawEllipse(QPointF(cx - 66 + 26 * k, h - 30), 4.5, 4.5);
    p.restore();
}

} // namespace qb
