#include "quillbrook_desktop/screens/tools/vernier/vernier_geometry.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <cmath>

namespace qb::vernier {

namespace {
bool room(double w, double h) { return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0; }
bool usable(const QRectF& r) { return r.width() > 0 && r.height() > 0; }
} // namespace

VernierScales vernierScales(const QRectF& rect, std::optional<int> aligned, double zv, double p, double m0) {
    VernierScales s;
    s.rect = rect;
    auto x = [&](double m) { return rect.left() + (m - m0) * p; };
    const double d = 0.48 * rect.height();
    const double yb = rect.top() + d;
    s.band = QRectF(rect.left(), rect.top(), rect.width(), d);
    const double last = m0 + rect.width() / p;
    for (long long m = std::max<long long>(std::llround(std::floor(m0)), 0); m <= last; ++m) {
        const double length = mod(m, 10) == 0 ? 0.5 * d : mod(m, 5) == 0 ? 0.36 * d : 0.24 * d;
        s.mainLines.push_back({QLineF(x(m), yb, x(m), yb - length), double(m)});
        if (mod(m, 10) == 0)
            s.texts.push_back({QString::number(m / 10), QPointF(x(m), rect.top() + 4), std::max(0.22 * d, 10.0)});
    }
    s.texts.push_back({QStringLiteral("cm"), QPointF(rect.right() - 26, rect.top() + 4), 11, false, false, 500, true});
    s.plate = QRectF(QPointF(x(zv - 1.6), yb), QPointF(x(zv + 10.6), rect.bottom()));
    const double plateHeight = rect.bottom() - yb;
    for (int i = 0; i <= 10; ++i) {
        const double at = x(zv + 0.9 * i);
        const bool major = i % 5 == 0;
        const double end = yb + (major ? 0.45 : 0.3) * plateHeight;
        const bool orange = aligned && *aligned == i;
        s.vernierLines.push_back({QLineF(at, yb, at, end), double(i), orange, orange ? 2.4 : 1.3});
        if (major)
            s.texts.push_back({QString::number(i), QPointF(at, end + 2), std::max(0.18 * plateHeight, 9.5), orange});
    }
    if (aligned) {
        const double at = x(zv + 0.9 * *aligned);
        s.meeting = ScaleLine{QLineF(at, yb - 0.5 * d, at, yb), zv + 0.9 * *aligned, true, 2.4};
    }
    return s;
}

MicrometerScales micrometerScales(const QRectF& rect, int nd, bool shown, double r, double p, double m0) {
    MicrometerScales s;
    s.rect = rect;
    auto x = [&](double m) { return rect.left() + (m - m0) * p; };
    const double yc = rect.center().y();
    const double e = 0.22 * rect.height();
    s.edge = x(r);
    s.sleeve = QRectF(QPointF(rect.left(), yc - e), QPointF(std::max(s.edge, rect.left()), yc + e));
    s.datum = QLineF(rect.left(), yc, std::max(s.edge, rect.left()), yc);
    const double hm = std::floor(2 * r) / 2;
    for (long long m = std::llround(std::floor(m0)); m <= r; ++m) {
        if (m < 0) continue;
        const bool fifth = mod(m, 5) == 0;
        const bool wholeOrange = shown && hm == double(m);
        s.sleeveLines.push_back({QLineF(x(m), yc, x(m), yc - (fifth ? 0.84 : 0.6) * e), double(m), wholeOrange,
                                 wholeOrange ? 2.4 : 1.3});
        if (fifth && x(m) < s.edge - 8)
            s.texts.push_back({QString::number(m), QPointF(x(m), yc - e - 16), 11.5});
        if (m + 0.5 <= r) {
            const bool halfOrange = shown && hm == m + 0.5;
            s.sleeveLines.push_back({QLineF(x(m + 0.5), yc, x(m + 0.5), yc + 0.6 * e), m + 0.5, halfOrange,
                                     halfOrange ? 2.4 : 1.3});
        }
    }
    s.texts.push_back({QStringLiteral("mm"), QPointF(rect.left() + 6, yc + e + 4), 11, false, false, 500, true});
    s.thimble = QRectF(QPointF(s.edge, rect.top() + 4), QPointF(std::min(rect.right(), s.edge + 230), rect.bottom() - 4));
    for (int j = -7; j <= 7; ++j) {
        const int number = mod(nd + j, 50);
        const double y = yc - j * (rect.height() - 8) / 15;
        const bool orange = shown && j == 0;
        const bool fifth = number % 5 == 0;
        s.thimbleLines.push_back({QLineF(s.edge, y, s.edge + (fifth ? 26 : 15), y), double(number), orange,
                                  orange ? 2.4 : 1.3});
        if (fifth) s.texts.push_back({QString::number(number), QPointF(s.edge + 32, y - 7), 11.5, orange, false});
    }
    return s;
}

VernierDrawing vernierDrawing(double w, double h, const Gauge& g, bool shown) {
    VernierDrawing v;
    if (!room(w, h) || w <= 40) return v;
    const int reading = g.shown();
    v.c = (w - 40) / 140;
    v.x0 = 20 + 8 * v.c;
    v.xv = v.x0 + v.c * reading / 10.0;
    v.jawEnd = 0.36 * h - 8;
    const bool zero = g.zeroError != 0;
    const double p = safeClamp(w / 34, 18, 30);
    const double top = 0.36 * h + 16;
    const double height = std::min(zero ? 170.0 : 230.0, h - 0.36 * h - (zero ? 150 : 30));
    const QRectF magnified(0, top, w, height);
    if (usable(magnified))
        v.magnified = vernierScales(magnified, shown ? std::optional<int>(mod(reading, 10)) : std::nullopt,
                                    reading / 10.0, p, reading / 10.0 - 0.32 * w / p);
    if (zero) {
        const double closedTop = top + std::max(height, 0.0) + 34;
        const double closedHeight = std::min(110.0, h - closedTop - 40);
        v.closedRect = QRectF(0.1 * w, closedTop, 0.8 * w, closedHeight);
        if (usable(v.closedRect)) {
            const double q = 0.85 * p;
            v.closed = vernierScales(v.closedRect, shown ? std::optional<int>(mod(g.zeroError, 10)) : std::nullopt,
                                     g.zeroError / 10.0, q, -0.3 * (0.8 * w) / q);
        }
    }
    v.drawn = true;
    return v;
}

MicrometerDrawing micrometerDrawing(double w, double h, const Gauge& g, bool shown) {
    MicrometerDrawing m;
    if (!room(w, h)) return m;
    const int reading = g.shown();
    m.c = 0.12 * w;
    m.d = 0.36 * h;
    m.axis = 0.45 * m.d;
    m.wireRadius = safeClamp(1.6 * reading / 100.0, 3, 24);
    const bool zero = g.zeroError != 0;
    const double p = safeClamp(w / 22, 26, 40);
    const double top = m.d + 10;
    const double height = std::min(zero ? 190.0 : 240.0, h - m.d - (zero ? 160 : 30));
    const QRectF magnified(0, top, w, height);
    const double r = reading / 100.0;
    if (usable(magnified))
        m.magnified = micrometerScales(magnified, mod(reading, 50), shown, r, p, std::max(r - (w - 190) / p + 0.4, -1.5));
    if (zero) {
        const double closedTop = top + std::max(height, 0.0) + 34;
        const double closedHeight = std::min(120.0, h - closedTop - 40);
        m.closedRect = QRectF(0.1 * w, closedTop, 0.8 * w, closedHeight);
        if (usable(m.closedRect))
            m.closed = micrometerScales(m.closedRect, mod(g.zeroError, 50), shown, g.zeroError / 100.0, p, -4);
    }
    m.drawn = true;
    return m;
}

} // namespace qb::vernier
