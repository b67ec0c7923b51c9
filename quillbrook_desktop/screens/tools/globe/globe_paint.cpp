#include "quillbrook_desktop/screens/tools/globe/globe_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_layers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace qb::globe {

namespace {

constexpr QRgb kInk = 0xFF1B1F3B;
constexpr QRgb kBlue = 0xFF0369A1;
constexpr QRgb kAmber = 0xFFB45309;
constexpr QRgb kRose = 0xFFBE123C;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr double kToRad = std::numbers::pi / 180;

// The runs of a line of places: the stretches with every point in front,
// and those with every point behind.
struct Halves {
    std::vector<std::vector<QPointF>> front, back;
};

void addRuns(Halves& out, const GlobeProjection& view, const std::vector<LatLong>& points) {
    std::vector<QPointF>* run = nullptr;
    GlobeProjection::Point last{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const GlobeProjection::Point now = view.at(points[i].lat, points[i].lon);
        if (i > 0 && last.visible == now.visible) {
            if (!run) {
                auto& side = now.visible ? out.front : out.back;
                side.push_back({last.at});
                run = &side.back();
            }
            run->push_back(now.at);
        } else {
            run = nullptr;
        }
        last = now;
    }
}

Halves halves(const GlobeProjection& view, const std::vector<LatLong>& points) {
    Halves out;
    addRuns(out, view, points);
    return out;
}

// Opaque runs through the line rasterizer; translucent ones through a
// scratch layer laid on at the colour's opacity, within the globe's square.
void stroke(QPainter& p, const std::vector<std::vector<QPointF>>& runs, const QColor& colour, double width,
            const QRectF& bounds) {
    if (runs.empty()) return;
    const auto draw = [&](QPainter& on, const QColor& ink) {
        on.setPen(strokePaint(ink, width, true));
        on.setBrush(Qt::NoBrush);
        for (const auto& run : runs) drawSegments(on, run);
    };
    if (colour.alphaF() >= 1) {
        draw(p, colour);
        return;
    }
    QColor solid = colour;
    solid.setAlphaF(1);
    paintFaded(p, colour.alphaF(), [&](QPainter& on) { draw(on, solid); }, bounds.adjusted(-width, -width, width, width));
}

// A line drawn in front, and behind as well when a back paint is given.
void line(QPainter& p, const GlobeProjection& view, const std::vector<LatLong>& points, const QColor& front,
          double width, std::optional<std::pair<QColor, double>> back = std::nullopt) {
    const Halves h = halves(view, points);
    const QRectF square(view.c - QPointF(view.r, view.r), QSizeF(2 * view.r, 2 * view.r));
    stroke(p, h.front, front, width, square);
    if (back) stroke(p, h.back, back->first, back->second, square);
}

std::vector<LatLong> meridian(double lon, double step) {
    std::vector<LatLong> out;
    for (double lat = -90; lat <= 90; lat += step) out.push_back({lat, lon});
    return out;
}

std::vector<LatLong> parallel(double lat, double step) {
    std::vector<LatLong> out;
    for (double lon = -180; lon <= 180; lon += step) out.push_back({lat, lon});
    return out;
}

void label(QPainter& p, const QString& text, QRgb colour, double size, const QPointF& topLeft, int weight = 700) {
    labelPainter(text, paintColour(colour), size, weight).paint(p, topLeft);
}

// A label centred on x with its top at y.
void centred(QPainter& p, const QString& text, QRgb colour, double size, double x, double y, int weight = 700) {
    const LabelPainter l = labelPainter(text, paintColour(colour), size, weight);
    l.paint(p, QPointF(x - l.width() / 2, y));
}

void place(QPainter& p, const GlobeProjection& view, const GlobeLayout& layout, const GlobePlace& place) {
    const auto at = view.at(place.lat, place.lon);
    p.setPen(Qt::NoPen);
    if (!at.visible) {
        p.setBrush(paintColour(kInk, 0.3));
        p.drawEllipse(at.at, 4, 4);
        return;
    }
    p.setBrush(paintColour(kInk));
    p.drawEllipse(at.at, 6.5, 6.5);
    const LabelPainter text = labelPainter(place.name + " (" + latText(place.lat) + ", " + longText(place.lon) + ")",
                                           paintColour(kInk), 12.5);
    const QPointF corner = layout.labelCorner(at.at, text.size());
    p.setBrush(paintColour(0xFFFFFFFF, 0.85));
    p.drawRoundedRect(QRectF(corner, text.size()).adjusted(-3, -3, 3, 3), 4, 4);
    text.paint(p, corner);
}

void clocks(QPainter& p, const QRectF& strip, double clockA, double clockB) {
    const double a = strip.width() / 2;
    const double b = std::min(a - 16, (strip.height() - 90) / 4 - 10);
    if (!(b > 0)) return;
    const double times[2] = {clockA, clockB};
    for (int i = 0; i < 2; ++i) {
        const QPointF o(strip.center().x(), strip.top() + 24 + b + i * (2 * b + 60));
        p.setPen(strokePaint(paintColour(kInk), 2));
        p.setBrush(Qt::white);
        p.drawEllipse(o, b, b);
        for (int k = 0; k < 12; ++k) {
            const double turn = k * 30 * kToRad;
            const QPointF dir(std::sin(turn), -std::cos(turn));
            p.setPen(strokePaint(paintColour(kInk), k % 3 == 0 ? 2.5 : 1.2));
            p.drawLine(o + dir * (b - 6), o + dir * b);
        }
        const double t = std::isfinite(times[i]) ? std::fmod(std::fmod(times[i], 24) + 24, 24) : 0;
        const auto hand = [&](double turns, double length, QRgb colour, double width) {
            const double angle = turns * 2 * std::numbers::pi;
            p.setPen(strokePaint(paintColour(colour), width));
            p.drawLine(o, o + QPointF(std::sin(angle), -std::cos(angle)) * length);
        };
        hand(std::fmod(t, 12) / 12, 0.5 * b, kInk, 4);
        hand(std::fmod(t, 1), 0.78 * b, kRose, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(paintColour(kInk));
        p.drawEllipse(o, 3.5, 3.5);
        centred(p, QString(i == 0 ? "A" : "B") + ": " + clockText(times[i]), kInk, 13, o.x(), o.y() + b + 6);
    }
}

void section(QPainter& p, const QRectF& strip, double alpha) {
    const double a = strip.width() / 2;
    const double b = std::min(a - 14, 70.0);
    if (!(b > 0)) return;
    centred(p, QStringLiteral("Cut through the poles"), kMuted, 12.5, strip.center().x(), strip.top() + 6, 600);
    const QPointF o(strip.center().x(), strip.top() + 40 + b);
    p.setPen(strokePaint(paintColour(kBlue), 1.6));
    p.setBrush(paintColour(0xFFE0F2FE));
    p.drawEllipse(o, b, b);
    p.setPen(strokePaint(paintColour(kBlue), 1.2));
    p.drawLine(o - QPointF(b, 0), o + QPointF(b, 0));
    const double rad = alpha * kToRad;
    const QPointF pt = o + QPointF(b * std::cos(rad), -b * std::sin(rad));
    const QPointF mirror = o + QPointF(-b * std::cos(rad), -b * std::sin(rad));
    p.setPen(strokePaint(paintColour(kAmber), 2.5));
    p.drawLine(mirror, pt);
    p.setPen(strokePaint(paintColour(kInk), 1.6));
    p.drawLine(o, pt);
    p.setPen(strokePaint(paintColour(kAmber), 4));
    p.drawLine(QPointF(o.x(), pt.y()), pt);
    p.setPen(strokePaint(paintColour(kRose), 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(o - QPointF(18, 18), QSizeF(36, 36)), 0, int(std::lround(alpha * 16)));
    const bool south = alpha < 0;
    label(p, QStringLiteral("α"), kRose, 12, o + QPointF(22, south ? 2 : -16));
    label(p, QStringLiteral("O"), kInk, 11.5, o + QPointF(-14, 2));
    label(p, QStringLiteral("R"), kInk, 12, (o + pt) / 2 + QPointF(-14, south ? 2 : -14));
    const LabelPainter r = labelPainter(QStringLiteral("r"), paintColour(kAmber), 12.5);
    r.paint(p, QPointF((o.x() + pt.x()) / 2 - r.width() / 2, south ? pt.y() + 4 : pt.y() - 18));
    const double top = strip.top() + 40 + 2 * b + 16;
    centred(p, QStringLiteral("r = R cos α"), kAmber, 13, o.x(), top);
    centred(p, QStringLiteral("= 6400 × cos ") + degText(std::abs(alpha)) + QStringLiteral("°"), kInk, 13, o.x(), top + 20);
    centred(p, "= " + kmText(Earth::parallelRadius(alpha)) + " km", kInk, 13, o.x(), top + 40);
}

} // namespace

void paintGlobe(QPainter& p, const QSizeF& size, double spin, double tilt, const GlobeScene& scene, CachedLayer* still) {
    const GlobeLayout layout(size, scene.side != GlobeSide::none);
    if (!(layout.r > 0) || !std::isfinite(spin) || !std::isfinite(tilt)) return;
    const GlobeProjection view{.spin = spin, .tilt = tilt, .c = layout.c, .r = layout.r};
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    const double r = layout.r;
    const auto disc = [&](QPainter& on) {
        QRadialGradient sea(layout.c + QPointF(-0.35 * r, -0.4 * r), r);
        sea.setColorAt(0, paintColour(0xFFE0F2FE));
        sea.setColorAt(0.5, paintColour(0xFFBAE6FD));
        sea.setColorAt(1, paintColour(0xFF7DD3FC));
        on.setPen(strokePaint(paintColour(kBlue), 2));
        on.setBrush(sea);
        on.drawEllipse(layout.c, r, r);
    };
    // The sea does not turn with the globe: kept as a picture while its size holds.
    const QRectF discArea(layout.c - QPointF(r + 2, r + 2), QSizeF(2 * r + 4, 2 * r + 4));
    if (still)
        still->paint(p, discArea, layerKey({layout.c.x(), layout.c.y(), r}), disc);
    else
        disc(p);

    // The graticule, front half only, in one faint set of runs and one strong one.
    const QRectF square(layout.c - QPointF(r, r), QSizeF(2 * r, 2 * r));
    Halves faint, strong;
    for (int lon = -180; lon <= 165; lon += 15) addRuns(lon == 0 ? strong : faint, view, meridian(lon, 3));
    for (int lat = -75; lat <= 75; lat += 15) addRuns(lat == 0 ? strong : faint, view, parallel(lat, 3));
    stroke(p, faint.front, paintColour(kBlue, 0.28), 1, square);
    stroke(p, strong.front, paintColour(kBlue), 1.8, square);

    if (const auto n = view.at(90, 0); n.visible) label(p, QStringLiteral("N"), kInk, 13, n.at + QPointF(-5, -18));
    if (const auto s = view.at(-90, 0); s.visible) label(p, QStringLiteral("S"), kInk, 13, s.at + QPointF(-4, 4));

    const std::pair<QColor, double> amberBack{paintColour(kAmber, 0.25), 1.5};
    if (scene.parallel) line(p, view, parallel(*scene.parallel, 2), paintColour(kAmber), 2.2, amberBack);
    for (const auto& m : {scene.meridianA, scene.meridianB})
        if (m) line(p, view, meridian(*m, 2), paintColour(kAmber), 2.2, amberBack);
    if (!scene.path.empty())
        line(p, view, scene.path, paintColour(kRose), 4, std::pair<QColor, double>{paintColour(kRose, 0.3), 2.5});

    if (scene.dashed && scene.places.size() == 2) {
        const GlobePlace& a = scene.places[0];
        const GlobePlace& b = scene.places[1];
        const std::vector<LatLong> arc = greatCirclePoints(a.lat, a.lon, b.lat, b.lon);
        Halves dashes;
        for (std::size_t i = 0; i + 1 < arc.size(); i += 2) addRuns(dashes, view, {arc[i], arc[i + 1]});
        stroke(p, dashes.front, paintColour(kInk), 2, square);
    }

    for (const GlobePlace& pl : scene.places) place(p, view, layout, pl);

    if (scene.side == GlobeSide::clocks) clocks(p, layout.strip, scene.clockA, scene.clockB);
    if (scene.side == GlobeSide::section) section(p, layout.strip, scene.parallel.value_or(0));
    p.restore();
}

void drawGlobeTile(ToolArtCanvas& c) {
    const double d = c.h / 2 - 14;
    if (!(d > 0)) return;
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF o(c.cx, c.cy);
    p.setPen(strokePaint(Qt::white, 3));
    p.setBrush(c.ghost);
    p.drawEllipse(o, d, d);
    p.setPen(c.goldLine);
    p.drawLine(o - QPointF(d, 0), o + QPointF(d, 0));
    p.setPen(strokePaint(paintColour(0xFFFFFFFF, 0.45), 2));
    p.setBrush(Qt::NoBrush);
    const double flat = 2 * d * std::sqrt(1 - 0.25);
    for (double y : {-0.5 * d, 0.5 * d}) p.drawEllipse(QRectF(o.x() - flat / 2, o.y() + y - 0.11 * d, flat, 0.22 * d));
    for (double w : {0.9 * d, 2 * d}) p.drawEllipse(QRectF(o.x() - w / 2, o.y() - d, w, 2 * d));
    p.drawLine(o - QPointF(0, d), o + QPointF(0, d));
    p.restore();
}

} // namespace qb::globe
