#include "quillbrook_desktop/screens/tools/weather/weather_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/label_at.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <optional>
#include <algorithm>

namespace qb::weather {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTop = 45;  // every glass scale ends at 45 °C

constexpr QRgb kInk = 0xFF1B1F3B;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kGlass = 0xFF64748B;
constexpr QRgb kRed = 0xFFDC2626;
constexpr QRgb kBlue = 0xFF2563EB;
constexpr QRgb kSea = 0xFF0369A1;

QString n(double x, int places = 1) { return groupedFixedText(x, places); }

QColor colour(QRgb rgba, double opacity = 1) { return paintColour(rgba, opacity); }

void label(QPainter& p, const QString& text, QRgb rgba, double size, int weight, QPointF at, double ax, double ay) {
    paintLabelPlaced(p, text, at, rgba, size, weight, ax, ay);
}

void caption(QPainter& p, const QSizeF& size, const QString& text) {
    label(p, text, kInk, 15, 700, {size.width() / 2, 8}, 0.5, 0);
}

void line(QPainter& p, QPointF a, QPointF b, QRgb rgba, double width) {
    p.setPen(strokePaint(colour(rgba), width));
    p.drawLine(a, b);
}

void fillPolygon(QPainter& p, const QPolygonF& polygon, QRgb rgba) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour(rgba));
    p.drawPolygon(polygon);
}

struct Glass {
    double x, base, height, lowest;
    bool inverted = false;
};

// The name under a thermometer, centred on its tube.
void tubeLabel(QPainter& p, const Glass& g, const QString& name) { label(p, name, kInk, 12, 600, {g.x, g.base + 14}, 0.5, 0); }

// One glass thermometer: its glass, scale and liquid, then its name unless
// the caller writes the name itself (after drawing over the tube's foot).
void thermometer(QPainter& p, const Glass& g, std::optional<double> reading, const QString& name, QRgb liquid = kRed,
                 bool named = true) {
    if (!(g.height > 0)) return;
    auto y = [&](double v) { return thermometerY(v, g.base, g.height, g.lowest, g.inverted); };
    const QRectF glass(QPointF(g.x - 7, g.base - g.height - 12), QPointF(g.x + 7, g.base + 6));
    p.setPen(strokePaint(colour(kGlass), 1.6));
    p.setBrush(Qt::white);
    p.drawRoundedRect(glass, 7, 7);
    for (double v = g.lowest; v <= kTop + 1e-9; v += 5) {
        line(p, {g.x + 8, y(v)}, {g.x + 16, y(v)}, kInk, 1);
        label(p, n(v, 0), kMuted, 10, 600, {g.x + 19, y(v)}, 0, 0.5);
    }
    if (reading) {
        const double at = y(safeClamp(*reading, g.lowest, kTop));
        const QRectF bar = g.inverted ? QRectF(QPointF(g.x - 3, g.base - g.height - 8), QPointF(g.x + 3, at))
                                      : QRectF(QPointF(g.x - 3, at), QPointF(g.x + 3, g.base));
        p.fillRect(bar.normalized(), colour(liquid));
    }
    if (named) tubeLabel(p, g, name);
}

void paintSix(QPainter& p, const QSizeF& size, const InstrumentReading& r) {
    const double cx = size.width() / 2, a = 0.6 * size.height(), b = size.height() / 2 + a / 2;
    if (a > 0) {
        const Glass left{cx - 60, b, a, -5, true}, right{cx + 60, b, a, -5};
        thermometer(p, left, std::nullopt, {}, kRed, false);
        thermometer(p, right, std::nullopt, {}, kRed, false);
        // The bend joins the feet of the two tubes, over their glass; the
        // tubes' names come after it so that it hides none of their letters.
        QPainterPath bend;
        const QRectF circle(cx - 60, b + 6 - 60, 120, 120);
        bend.arcMoveTo(circle, 0);
        bend.arcTo(circle, 0, -180);  // the lower half, through the bottom
        p.setBrush(Qt::NoBrush);
        p.setPen(strokePaint(colour(kGlass), 14));
        p.drawPath(bend);
        p.setPen(strokePaint(colour(0xFF94A3B8), 6));
        p.drawPath(bend);
        tubeLabel(p, left, QStringLiteral("minimum"));
        tubeLabel(p, right, QStringLiteral("maximum"));
        const auto [maxY, minY] = sixIndexBottoms(size, r.max, r.min);
        p.fillRect(QRectF(cx + 60 - 4, maxY - 14, 8, 14), colour(kInk));
        p.fillRect(QRectF(cx - 60 - 4, minY - 14, 8, 14), colour(kInk));
        label(p, QStringLiteral("max ") + n(r.max) + QStringLiteral(" \u00B0C"), kRed, 13, 700, {cx + 106, maxY}, 0, 0.5);
        label(p, QStringLiteral("min ") + n(r.min) + QStringLiteral(" \u00B0C"), kBlue, 13, 700, {cx - 112, minY}, 1, 0.5);
    }
    caption(p, size, instrumentCaption(r));
}

void paintHygrometer(QPainter& p, const QSizeF& size, const InstrumentReading& r) {
    const double cx = size.width() / 2, a = 0.6 * size.height(), b = size.height() / 2 + a / 2;
    if (a > 0) {
        thermometer(p, {cx - 70, b, a, 0}, r.dry, QStringLiteral("dry bulb"), kRed);
        thermometer(p, {cx + 50, b, a, 0}, r.wet, QStringLiteral("wet bulb"), kBlue);
        p.setPen(Qt::NoPen);
        p.setBrush(colour(0xFFE0F2FE, 0.9));
        p.drawRoundedRect(QRectF(cx + 50 - 11, b + 2 - 11, 22, 22), 8, 8);
        line(p, {cx + 50, b + 12}, {cx + 50, b + 40}, 0xFF93C5FD, 3);
        p.fillRect(QRectF(cx + 50 - 10, b + 50 - 17, 20, 34), colour(0xFFBAE6FD));
    }
    caption(p, size, instrumentCaption(r));
}

void paintGauge(QPainter& p, const QSizeF& size, const InstrumentReading& r) {
    const double cx = size.width() / 2, a = 0.6 * size.height(), g = size.height() / 2 + 0.45 * a;
    if (a > 0) {
        p.fillRect(QRectF(QPointF(0, g), QPointF(size.width(), size.height())), colour(0xFFD6C29A, 0.5));
        p.setPen(strokePaint(colour(kInk), 1.6));
        p.setBrush(colour(0xFFE2E8F0));
        p.drawRect(QRectF(cx - 110, g - 70, 70, 150));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({{cx - 116, g - 70}, {cx - 34, g - 70}, {cx - 71, g - 30}, {cx - 79, g - 30}}));

        const GaugeCylinder c = gaugeCylinder(size, r.collected);
        if (c.water.height() > 0) p.fillRect(c.water, colour(0xFFBFDBFE));
        p.setPen(strokePaint(colour(kGlass), 2));
        p.drawPolyline(QPolygonF({c.walls.topLeft(), c.walls.bottomLeft(), c.walls.bottomRight(), c.walls.topRight()}));
        const double t = c.walls.top(), u = c.walls.bottom();
        for (int m = 0; m <= 50; m += 10) {
            const double y = u - m / 50.0 * (u - t);
            line(p, {cx + 76, y}, {cx + 84, y}, kInk, 1);
            label(p, QString::number(m), kMuted, 10, 600, {cx + 87, y}, 0, 0.5);
        }
        label(p, QStringLiteral("mm"), kMuted, 11, 600, {cx + 80, t - 18}, 0, 0);
    }
    caption(p, size, instrumentCaption(r));
}

QPointF polar(QPointF centre, double radius, double angle) {
    return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

void paintBarometer(QPainter& p, const QSizeF& size, const InstrumentReading& r) {
    const QPointF c(size.width() / 2, size.height() / 2);
    const double R = 0.32 * std::min(size.width(), size.height());
    if (R > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(c, R, R);
        p.setBrush(Qt::NoBrush);
        p.setPen(strokePaint(colour(kInk), 3));
        p.drawEllipse(c, R, R);
        for (int mb = 960; mb <= 1040; mb += 10) {
            const double th = dialAngle(mb);
            line(p, polar(c, std::max(0.0, R - 12), th), polar(c, R, th), kInk, 2);
            label(p, QString::number(mb), kMuted, 10.5, 600, polar(c, R - 28, th), 0.5, 0.5);
        }
        const std::array<std::pair<const char*, double>, 3> words{{{"RAIN", 975}, {"CHANGE", 1000}, {"FAIR", 1025}}};
        for (const auto& [word, mb] : words)
            label(p, QString::fromUtf8(word), kSea, 11, 700, polar(c, 0.55 * R, dialAngle(mb)), 0.5, 0.5);
        line(p, c, polar(c, std::max(0.0, R - 16), dialAngle(safeClamp(r.pressure, 960, 1040))), 0xFFB91C1C, 3.5);
        p.setPen(Qt::NoPen);
        p.setBrush(colour(kInk));
        p.drawEllipse(c, 6, 6);
    }
    caption(p, size, instrumentCaption(r));
}

void paintWind(QPainter& p, const QSizeF& size, const InstrumentReading& r) {
    const QPointF c(size.width() / 2, size.height() / 2);
    const double radius = 0.3 * std::min(size.width(), size.height());
    if (radius > 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(strokePaint(colour(0xFFCBD5E1), 1.4));
        p.drawEllipse(c, radius, radius);
        for (int k = 0; k < 8; ++k)
            label(p, windPoints()[std::size_t(k)].key, kInk, 12, 700, polar(c, radius + 16, k * kPi / 4 - kPi / 2), 0.5, 0.5);
        const WindVane v = windVane(size, r.windFrom);
        line(p, v.tail, v.tip, kInk, 3);
        fillPolygon(p, v.head, kInk);
        fillPolygon(p, v.fin, kSea);
        for (const QLineF& arrow : v.arrows) {
            line(p, arrow.p1(), arrow.p2(), 0xFF94A3B8, 2);
            const QPointF out = arrow.length() > 0 ? (arrow.p1() - arrow.p2()) / arrow.length() : QPointF();
            const QPointF across(-out.y(), out.x());
            fillPolygon(p, QPolygonF({arrow.p2(), arrow.p2() + 8 * out + 4 * across, arrow.p2() + 8 * out - 4 * across}),
                        0xFF94A3B8);
        }
    }
    caption(p, size, instrumentCaption(r));
}

void drawClimate(QPainter& p, const QSizeF& size, const Station& station) {
    const ClimateLayout l = climateLayout(size, station);
    if (l.plot.isEmpty()) return;
    const double W = size.width(), B = l.plot.bottom(), top = l.plot.top();
    for (int i = 0; i <= 5; ++i) {
        const double y = B - (B - top) * i / 5;
        line(p, {l.plot.left(), y}, {l.plot.right(), y}, 0xFFE3E7F7, 1);
        label(p, QString::number(i * 100), kSea, 10.5, 600, {l.plot.left() - 8, y}, 1, 0.5);
        label(p, QString::number(15 + 4 * i), kRed, 10.5, 600, {W - 48, y}, 0, 0.5);
    }
    for (std::size_t k = 0; k < 12; ++k) {
        if (l.bars[k].height() > 0 && l.bars[k].width() > 0) p.fillRect(l.bars[k], colour(0xFF7DD3FC));
        label(p, monthNames()[k].left(1), kMuted, 11, 600, {l.plot.left() + double(k) * l.slot + l.slot / 2, B + 6}, 0.5, 0);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour(kRed));
    for (const QPointF& point : l.points) p.drawEllipse(point, 3.5, 3.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(colour(kRed), 2.4));
    p.drawPolyline(l.points.data(), int(l.points.size()));
    p.setPen(strokePaint(colour(kInk), 1.4));
    p.drawRect(l.plot);
    label(p, QStringLiteral("mm"), kSea, 11, 700, {26, 18}, 0, 0);
    label(p, QStringLiteral("\u00B0C"), kRed, 11, 700, {W - 48, 18}, 0, 0);
    label(p, climateTitle(station), kInk, 14, 700, {W / 2, 8}, 0.5, 0);
}

} // namespace

double thermometerY(double v, double base, double height, double lowest, bool inverted) {
    const double span = kTop - lowest;
    if (!(span > 0)) return base;
    const double along = (v - lowest) / span * height;
    return inverted ? base - height + along : base - along;
}

std::pair<double, double> sixIndexBottoms(const QSizeF& size, double max, double min) {
    const double a = 0.6 * size.height(), b = size.height() / 2 + a / 2;
    return {thermometerY(max, b, a, -5), thermometerY(min, b, a, -5, true)};
}

double dialAngle(double mb) { return (mb - 960) / 80 * 1.5 * kPi + 0.75 * kPi; }

GaugeCylinder gaugeCylinder(const QSizeF& size, double collected) {
    const double cx = size.width() / 2, a = 0.6 * size.height();
    const double t = size.height() / 2 - 0.4 * a, u = t + 0.8 * a;
    const double f = safeClamp(rainfallMm(collected) / 50, 0, 1);
    const QRectF walls(QPointF(cx + 30, t), QPointF(cx + 76, std::max(t, u)));
    return {walls, QRectF(QPointF(cx + 30, u - f * (u - t)), QPointF(cx + 76, u)).normalized()};
}

WindVane windVane(const QSizeF& size, int from) {
    const QPointF c(size.width() / 2, size.height() / 2);
    const double r = 0.3 * std::min(size.width(), size.height());
    const double phi = std::clamp(from, 0, 7) * kPi / 4 - kPi / 2;
    const QPointF e(std::cos(phi), std::sin(phi)), across(-std::sin(phi), std::cos(phi));
    WindVane v;
    v.tail = c - (r - 10) * e;
    v.tip = c + (r - 10) * e;
    v.head = QPolygonF({v.tip + 6 * e, v.tip - 10 * e + 7 * across, v.tip - 10 * e - 7 * across});
    v.fin = QPolygonF({v.tail, v.tail + 20 * e + 14 * across, v.tail + 20 * e - 14 * across});
    const std::array<double, 3> offsets{-30, 0, 30};
    for (std::size_t i = 0; i < 3; ++i)
        v.arrows[i] = QLineF(c + (r + 60) * e + offsets[i] * across, c + (r + 30) * e + offsets[i] * across);
    return v;
}

ClimateLayout climateLayout(const QSizeF& size, const Station& station) {
    ClimateLayout l;
    const double W = size.width(), B = size.height() - 50;
    if (!(W - 112 > 0) || !(B - 40 > 0)) return l;
    l.plot = QRectF(QPointF(56, 40), QPointF(W - 56, B));
    l.slot = (W - 112) / 12;
    const double tall = B - 40;
    for (std::size_t k = 0; k < 12; ++k) {
        const double x = 56 + double(k) * l.slot;
        const double h = safeClamp(station.rain[k] / 500, 0, 1) * tall;
        l.bars[k] = QRectF(x + 4, B - h, std::max(0.0, l.slot - 8), h);
        l.points[k] = QPointF(x + l.slot / 2, B - safeClamp((station.temps[k] - 15) / 20, 0, 1) * tall);
    }
    return l;
}

QString instrumentCaption(const InstrumentReading& r) {
    switch (r.instrument) {
    case Instrument::six: return QStringLiteral("Six's thermometer: read the bottom of each index");
    case Instrument::hygrometer:
        return QStringLiteral("Relative humidity: ") + n(relativeHumidity(r.dry, r.wet), 0) + QStringLiteral("%");
    case Instrument::gauge: return QStringLiteral("Rainfall: ") + n(rainfallMm(r.collected)) + QStringLiteral(" mm");
    case Instrument::barometer: return QStringLiteral("Barometer: ") + n(r.pressure, 0) + QStringLiteral(" mb");
    case Instrument::wind: break;
    }
    const Beaufort b = beaufort(r.windKmh);
    return n(r.windKmh, 0) + QStringLiteral(" km/h: force ") + QString::number(b.force) + QStringLiteral(", ") + b.name;
}

QString climateTitle(const Station& station) { return station.name + QStringLiteral(": rainfall (bars) and temperature (line)"); }

void paintInstrument(QPainter& painter, const QSizeF& size, const InstrumentReading& reading) {
    if (!(size.width() > 0) || !(size.height() > 0)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (reading.instrument) {
    case Instrument::six: paintSix(painter, size, reading); break;
    case Instrument::hygrometer: paintHygrometer(painter, size, reading); break;
    case Instrument::gauge: paintGauge(painter, size, reading); break;
    case Instrument::barometer: paintBarometer(painter, size, reading); break;
    case Instrument::wind: paintWind(painter, size, reading); break;
    }
    painter.restore();
}

void paintClimate(QPainter& painter, const QSizeF& size, const Station& station, CachedLayer* layer, const QString& key) {
    if (climateLayout(size, station).plot.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (layer)
        layer->paint(painter, QRectF(QPointF(), size), key, [&](QPainter& p) { drawClimate(p, size, station); });
    else
        drawClimate(painter, size, station);
    painter.restore();
}

void drawWeatherTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = c.cx, h = c.h;
    QPen white = c.line;  // white, round caps and joins
    const QPointF top(cx - 30, 0.35 * h);
    white.setWidthF(4);
    c.stroke({cx - 30, h - 14}, top, white);
    white.setWidthF(3);
    for (double angle : {0.0, 2.1, 4.2}) {
        const QPointF end = top + QPointF(34 * std::cos(angle), 12 * std::sin(angle));
        c.stroke(top, end, white);
        p.setPen(Qt::NoPen);
        p.setBrush(c.gold);
        p.drawEllipse(end, 8, 8);
    }
    p.setPen(white);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(cx + 44, 18, 16, h - 40), 8, 8);
    c.stroke({cx + 52, 0.45 * h}, {cx + 52, h - 26}, c.goldLine);
    p.setPen(Qt::NoPen);
    p.setBrush(c.gold);
    p.drawEllipse(QPointF(cx + 52, h - 22), 9, 9);
    p.restore();
}

} // namespace qb::weather
