#include "quillbrook_desktop/screens/tools/sun/sun_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace qb::sun {

namespace {

constexpr QRgb kGold = 0xFFFBBF24;
constexpr QRgb kBlue = 0xFF2563EB;
constexpr QRgb kNight = 0xFF0F172A;
constexpr QRgb kPale = 0xFFCBD5E1;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr double kToRad = std::numbers::pi / 180;
constexpr double kLeast = 80;  // the smallest canvas side a drawing needs

bool roomFor(const QSizeF& size) { return size.width() >= kLeast && size.height() >= kLeast; }

double length(const QPointF& v) { return std::hypot(v.x(), v.y()); }
double dot(const QPointF& a, const QPointF& b) { return a.x() * b.x() + a.y() * b.y(); }

void disc(QPainter& p, const QPointF& c, double r, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
}

void line(QPainter& p, const QPointF& a, const QPointF& b, const QColor& colour, double width) {
    p.setPen(strokePaint(colour, width));
    p.drawLine(a, b);
}

void fill(QPainter& p, const QPolygonF& shape, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(shape);
}

// A label centred on `centre`.
void centredAt(QPainter& p, const QString& text, const QColor& colour, double size, const QPointF& centre, int weight = 700) {
    const LabelPainter l = labelPainter(text, colour, size, weight);
    l.paint(p, centre - QPointF(l.width() / 2, l.height() / 2));
}

// A label centred on x with its top at y.
void topCentred(QPainter& p, const QString& text, const QColor& colour, double size, double x, double y, int weight = 700) {
    const LabelPainter l = labelPainter(text, colour, size, weight);
    l.paint(p, QPointF(x - l.width() / 2, y));
}

// The night half of a disc: the side away from `towardsSun`, clipped to it.
void nightHalf(QPainter& p, const QPointF& c, double r, const QPointF& towardsSun) {
    const double l = length(towardsSun);
    if (!(l > 0)) return;
    const QPointF n = -towardsSun / l, q(-n.y(), n.x());
    p.save();
    QPainterPath round;
    round.addEllipse(c, r, r);
    p.setClipPath(round, Qt::IntersectClip);
    fill(p, QPolygonF{c + 2 * r * q, c + 2 * r * q + 2 * r * n, c - 2 * r * q + 2 * r * n, c - 2 * r * q},
         paintColour(kNight, 0.78));
    p.restore();
}

} // namespace

void glowSun(QPainter& p, const QPointF& c, double r) {
    if (!(r > 0)) return;
    disc(p, c, 1.6 * r, paintColour(kGold, 0.12));
    disc(p, c, 1.25 * r, paintColour(kGold, 0.25));
    disc(p, c, r, paintColour(kGold));
}

void earthDisc(QPainter& p, const QPointF& c, const QPointF& towardsSun, double r) {
    if (!(r > 0)) return;
    disc(p, c, r, paintColour(kBlue));
    nightHalf(p, c, r, towardsSun);
    const double tilt = kTilt * kToRad;
    const QPointF axis(-std::sin(tilt), -std::cos(tilt));
    line(p, c - 1.45 * r * axis, c + 1.45 * r * axis, paintColour(kWhite), 1.6);
    centredAt(p, QStringLiteral("N"), paintColour(kWhite), 11, c + (1.45 * r + 9) * axis);
    const QPointF equator(std::cos(tilt), -std::sin(tilt));
    line(p, c - r * equator, c + r * equator, paintColour(kWhite, 0.55), 1);
}

QRectF orbitDateLabel(const QSizeF& size, int day, const QSizeF& label) {
    const double w = size.width(), h = size.height(), m = std::min(w, h);
    const QPointF s(w / 2, 0.52 * h);
    const double phi = (90 - orbitAngle(day)) * kToRad;
    const QPointF d = s + QPointF(0.33 * w * std::cos(phi), 0.25 * h * std::sin(phi));
    const QPointF v = d - s;
    const double l = length(v);
    const QPointF u = l > 0 ? v / l : QPointF(0, 1);
    const QPointF centre = d + u * (1.5 * 0.06 * m + 12 + std::abs(u.x()) * label.width() / 2);
    // On a canvas taller than it is wide the side labels would run off its
    // edge: moved in just far enough to be read whole.
    const double left = safeClamp(centre.x() - label.width() / 2, 4, w - 4 - label.width());
    const double top = safeClamp(centre.y() - label.height() / 2, 4, h - 4 - label.height());
    return QRectF(QPointF(left, top), label);
}

void paintOrbit(QPainter& p, const QSizeF& size, int day) {
    if (!roomFor(size)) return;
    const double w = size.width(), h = size.height(), m = std::min(w, h);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(QRectF(QPointF(0, 0), size));
    const QPointF s(w / 2, 0.52 * h);
    const double ax = 0.33 * w, ay = 0.25 * h;
    p.setPen(strokePaint(paintColour(kPale, 0.5), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(s, ax, ay);
    glowSun(p, s, 0.07 * m);
    const auto at = [&](int d) {
        const double phi = (90 - orbitAngle(d)) * kToRad;
        return s + QPointF(ax * std::cos(phi), ay * std::sin(phi));
    };
    for (const KeyDate& k : keyDates) disc(p, at(k.day), 4, paintColour(kPale, 0.6));
    const QPointF earth = at(day);
    earthDisc(p, earth, s - earth, 0.06 * m);
    for (const KeyDate& k : keyDates) {
        const LabelPainter label = labelPainter(QString::fromUtf8(k.name), paintColour(kPale), 11.5, 600);
        label.paint(p, orbitDateLabel(size, k.day, label.size()).topLeft());
    }
    topCentred(p, dateName(day), paintColour(kWhite), 16, w / 2, 8);
    const double dec = declination(day);
    topCentred(p,
               std::abs(dec) < 0.05 ? QStringLiteral("neither pole leans towards the sun")
               : dec > 0            ? QStringLiteral("the north pole leans towards the sun")
                                    : QStringLiteral("the south pole leans towards the sun"),
               paintColour(kPale), 13, w / 2, 30, 500);
    p.restore();
}

void paintSide(QPainter& p, const QSizeF& size, double dec, double lat) {
    if (!roomFor(size) || !std::isfinite(dec) || !std::isfinite(lat)) return;
    const double w = size.width(), h = size.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(QRectF(QPointF(0, 0), size));
    const double r = std::min(0.3 * w, 0.38 * h);
    const QPointF c(0.42 * w, 0.52 * h);
    const double d = dec * kToRad, f = lat * kToRad;
    const QPointF s(std::cos(d), -std::sin(d)), q(std::sin(d), std::cos(d));

    for (int i = -4; i <= 4; ++i) {
        const double l = 0.22 * i * r;
        const QPointF hit = c + l * q + std::sqrt(std::max(0.0, r * r - l * l)) * s;
        line(p, hit + w * s, hit, paintColour(kGold, i == 0 ? 0.95 : 0.45), i == 0 ? 2.2 : 1.2);
    }
    disc(p, c, r, paintColour(kBlue));
    nightHalf(p, c, r, s);
    line(p, c - 1.12 * r * q, c + 1.12 * r * q, paintColour(kPale, 0.6), 1);
    for (const LatitudeCircle& circle : latitudeCircles) {
        const double psi = circle.lat * kToRad;
        const double y = c.y() - r * std::sin(psi), half = r * std::cos(psi);
        line(p, QPointF(c.x() - half, y), QPointF(c.x() + half, y), paintColour(kWhite, circle.lat == 0 ? 0.7 : 0.35), 1);
        const LabelPainter name = labelPainter(QString::fromUtf8(circle.name), paintColour(kPale, 0.9), 10.5, 500);
        name.paint(p, QPointF(c.x() - half + 6, y - name.height() - 1));
    }
    line(p, c - QPointF(0, 1.15 * r), c + QPointF(0, 1.15 * r), paintColour(kWhite), 1.4);

    const QPointF place = c + r * QPointF(std::cos(f), -std::sin(f));
    const double sun = middaySun(lat, dec);
    disc(p, place, 6, paintColour(sun > 0 ? 0xFFF97316 : kPale));
    const QPointF t(std::sin(f), std::cos(f));
    line(p, place - 46 * t, place + 46 * t, paintColour(kWhite), 2);
    if (sun > 0) {
        line(p, place, place + 70 * s, paintColour(kGold), 2.4);
        const QPointF ground = dot(t, s) >= 0 ? t : -t;
        const double from = std::atan2(ground.y(), ground.x());
        double sweep = std::atan2(s.y(), s.x()) - from;
        while (sweep > std::numbers::pi) sweep -= 2 * std::numbers::pi;
        while (sweep < -std::numbers::pi) sweep += 2 * std::numbers::pi;
        QPolygonF arc;
        for (int i = 0; i <= 24; ++i) {
            const double a = from + sweep * i / 24;
            arc << place + 30 * QPointF(std::cos(a), std::sin(a));
        }
        p.setPen(strokePaint(paintColour(kGold), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(arc);
        const double middle = from + sweep / 2;
        centredAt(p, plainFixed(sun) + QStringLiteral("°"), paintColour(kGold), 13,
                  place + 48 * QPointF(std::cos(middle), std::sin(middle)));
    }
    topCentred(p, "Overhead at " + latName(dec) + "; the place at " + latName(lat), paintColour(kWhite), 14, w / 2, 8);
    const double day = dayLength(lat, dec);
    const LabelPainter footer = labelPainter("Daylight " + plainFixed(day) + QStringLiteral(" h · night ") +
                                                 plainFixed(24 - day) + " h",
                                             paintColour(kPale), 13, 600);
    footer.paint(p, QPointF(w / 2 - footer.width() / 2, h - 6 - footer.height()));
    p.restore();
}

void paintEclipse(QPainter& p, const QSizeF& size, Eclipse eclipse) {
    if (!roomFor(size)) return;
    const double w = size.width(), h = size.height(), cy = 0.5 * h;
    const bool solar = eclipse == Eclipse::solar;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(QRectF(QPointF(0, 0), size));
    glowSun(p, QPointF(-0.1 * h, cy), 0.28 * h);
    const double earthX = solar ? 0.8 * w : 0.5 * w, g = 0.1 * h;
    const double moonX = solar ? 0.52 * w : 0.85 * w, k = 0.035 * h;
    const double cx = solar ? moonX : earthX, r = solar ? k : g;
    const double tipX = solar ? earthX - 0.5 * g : earthX + 2.2 * (moonX - earthX);
    const double far = 1.1 * w, spread = 0.25 * (far - cx);
    fill(p, QPolygonF{QPointF(cx, cy - r), QPointF(far, cy - r - spread), QPointF(far, cy + r + spread), QPointF(cx, cy + r)},
         paintColour(0xFF64748B, 0.28));
    fill(p, QPolygonF{QPointF(cx, cy - r), QPointF(tipX, cy), QPointF(cx, cy + r)}, paintColour(0xFF000000, 0.75));
    disc(p, QPointF(earthX, cy), g, paintColour(kBlue));
    if (solar) {
        p.setBrush(paintColour(0xFF000000, 0.8));
        p.drawEllipse(QPointF(earthX - 0.9 * g, cy), 0.175 * g, 0.25 * g);
    }
    disc(p, QPointF(moonX, cy), k, paintColour(solar ? 0xFF94A3B8 : 0xFFB45309));

    topCentred(p, QStringLiteral("Sun"), paintColour(kWhite), 13, 0.09 * h, cy + 10);
    topCentred(p, QStringLiteral("Earth"), paintColour(kWhite), 13, earthX, cy + g + 10);
    topCentred(p, solar ? QStringLiteral("Moon (new)") : QStringLiteral("Moon (full)"), paintColour(kWhite), 13, moonX,
               cy + k + 10);

    // The leaders point into the shadows only when the umbra has a length.
    const double reach = tipX - cx;
    const double nearEdge = solar ? earthX - g : moonX - k;
    const double xu = cx + 0.45 * (nearEdge - cx);
    const double umbraTop = cy + r + 0.25 * (xu - cx) + 22;
    topCentred(p, QStringLiteral("umbra (full shadow)"), paintColour(kWhite), 12, xu, umbraTop, 600);
    const double xp = xu + (solar ? 34 : 60);
    const double wp = r + 0.25 * (xp - cx);
    const LabelPainter penumbra = labelPainter(QStringLiteral("penumbra (part shadow)"), paintColour(kPale), 12, 600);
    penumbra.paint(p, QPointF(xp - penumbra.width() / 2, cy - wp - 22 - penumbra.height()));
    if (std::abs(reach) > 1e-9) {
        const QColor leader = paintColour(kWhite, 0.7);
        line(p, QPointF(xu, umbraTop - 4), QPointF(xu, cy + 0.4 * r * (1 - (xu - cx) / reach)), leader, 1);
        const double up = safeClamp(r * (1 - (xp - cx) / reach), 0, r);
        line(p, QPointF(xp, cy - wp - 18), QPointF(xp, cy - (up + wp) / 2), leader, 1);
    }
    topCentred(p,
               solar ? QStringLiteral("A solar eclipse: the moon between the sun and the earth")
                     : QStringLiteral("A lunar eclipse: the earth between the sun and the moon"),
               paintColour(kWhite), 15, w / 2, 8);
    const LabelPainter scale = labelPainter(QStringLiteral("Not to scale"), paintColour(kPale), 11, 500);
    scale.paint(p, QPointF(w - 6 - scale.width(), h - 4 - scale.height()));
    p.restore();
}

void drawSunTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    const double cx = c.cx, cy = 0.55 * c.h;
    if (!(c.h > 0)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(strokePaint(paintColour(kWhite, 0.45), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(cx, cy), 100, 0.3 * c.h);
    disc(p, QPointF(cx, cy), 20, paintColour(0xFFFFD27A));
    disc(p, QPointF(cx + 100, cy), 11, paintColour(kWhite));
    line(p, QPointF(cx + 94, cy - 16), QPointF(cx + 106, cy + 16), paintColour(kWhite), 2);
    disc(p, QPointF(cx - 100, cy), 11, paintColour(kWhite, 0.22));
    p.restore();
}

} // namespace qb::sun
