#include "quillbrook_desktop/screens/tools/optics/optics_model.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <cmath>

namespace qb::optics {

const KindInfo& infoOf(OpticKind kind) {
    static const std::array<KindInfo, 4> infos{{
        {"converging", QStringLiteral("Converging lens"), true, true},
        {"diverging", QStringLiteral("Diverging lens"), true, false},
        {"concave", QStringLiteral("Concave mirror"), false, true},
        {"convex", QStringLiteral("Convex mirror"), false, false},
    }};
    return infos[std::size_t(kind)];
}

bool near(double a, double b) { return std::abs(a - b) < 0.000001 * std::max(std::abs(b), 1.0); }

double Optic::signedFocal() const { return infoOf(kind).converges ? focal : -focal; }

std::optional<double> Optic::v() const {
    const double f = signedFocal();
    if (std::abs(u - f) < 1e-9) return std::nullopt;
    return f * u / (u - f);
}

bool Optic::real() const {
    const auto d = v();
    return d && *d > 0;
}

std::optional<double> Optic::imageHeight() const {
    const auto d = v();
    if (!d) return std::nullopt;
    return -*d / u;
}

std::optional<double> Optic::imageX() const {
    const auto d = v();
    if (!d) return std::nullopt;
    return lens() ? *d : -*d;
}

std::optional<double> Optic::magnification() const {
    const auto d = v();
    if (!d) return std::nullopt;
    return std::abs(*d) / u;
}

std::optional<double> Optic::focusRayY() const {
    const double f = signedFocal();
    if (std::abs(u - f) < 1e-9) return std::nullopt;
    return -f / (u - f);
}

QString Optic::nature() const {
    const auto m = magnification();
    if (!m) return QStringLiteral("No image: the rays come out parallel");
    const QString size = near(*m, 1) ? QStringLiteral("the same size") : *m > 1 ? QStringLiteral("magnified") : QStringLiteral("diminished");
    return (real() ? QStringLiteral("Real, upside down") : QStringLiteral("Virtual, upright")) + QStringLiteral(", ") + size;
}

QString Optic::where() const {
    const auto d = v();
    if (!d) return QStringLiteral("At infinity");
    const double distance = std::abs(*d);
    const auto place = [&](const QString& two) {
        if (near(distance, 2 * focal)) return QStringLiteral("at ") + two;
        if (distance >= 2 * focal) return QStringLiteral("beyond ") + two;
        return QStringLiteral("between F and ") + two;
    };
    if (lens()) {
        if (!real())
            return kind == OpticKind::converging ? QStringLiteral("On the same side as the object, further from the lens")
                                                 : QStringLiteral("Between F and the lens, on the object's side");
        return place(QStringLiteral("2F")) + QStringLiteral(", on the far side of the lens");
    }
    if (!real())
        return kind == OpticKind::concave ? QStringLiteral("Behind the mirror") : QStringLiteral("Behind the mirror, between it and F");
    return place(QStringLiteral("C")) + QStringLiteral(", in front of the mirror");
}

std::optional<QString> Optic::use() const {
    const bool image = v().has_value();
    switch (kind) {
    case OpticKind::converging:
        if (!image) return QStringLiteral("A lamp at F gives a parallel beam.");
        if (u > 2 * focal && !near(u, 2 * focal)) return QStringLiteral("A camera and the eye work like this.");
        if (focal < u && u < 2 * focal && !near(u, 2 * focal)) return QStringLiteral("A projector works like this.");
        if (u < focal) return QStringLiteral("A magnifying glass works like this.");
        return std::nullopt;
    case OpticKind::diverging: return QStringLiteral("Spectacles for short sight use diverging lenses.");
    case OpticKind::concave:
        if (!image) return QStringLiteral("Torches and car headlamps put the bulb at F for a parallel beam.");
        if (u < focal) return QStringLiteral("A shaving or make-up mirror works like this.");
        return std::nullopt;
    case OpticKind::convex: return QStringLiteral("Driving mirrors and shop security mirrors: an upright view of a wide area.");
    }
    return std::nullopt;
}

RayLayout::RayLayout(const Optic& o, const QSizeF& s) : optic(o), size(s) {
    const double x = 1.15 * std::max(o.u, 2 * o.focal);
    xMin = -x;
    xMax = std::max(2.3 * o.focal, 0.45 * x);
    if (const auto ix = o.imageX()) {
        if (*ix > 0 && *ix < 3 * x) xMax = std::max(xMax, 1.15 * *ix);
        if (*ix < -x && *ix >= -3 * x) xMin = 1.1 * *ix;
    }
    const auto h = o.imageHeight();
    yMax = safeClamp(h ? 1.3 * std::abs(*h) : 1.3, 1.8, 4.5);
}

QPointF RayLayout::px(double x, double y) const {
    const double w = size.width(), h = size.height();
    return {(x - xMin) / (xMax - xMin) * w, h / 2 - y / yMax * (h / 2 - 24)};
}

double RayLayout::worldX(double screenX) const {
    const double w = size.width();
    return w > 0 ? xMin + screenX / w * (xMax - xMin) : xMin;
}

std::vector<Ray> raysOf(const RayLayout& layout) {
    const Optic& o = layout.optic;
    const QPointF tip(-o.u, 1);
    const auto v = o.v();
    const auto ix = o.imageX();
    const auto ih = o.imageHeight();
    const bool realImage = ix && (o.lens() ? *ix > 0 : *ix < 0);
    const std::optional<double> heights[] = {1.0, 0.0, o.focusRayY()};
    std::vector<Ray> rays;
    for (int i = 0; i < 3; ++i) {
        const auto y = heights[i];
        if (!y || !std::isfinite(*y) || std::abs(*y) > 3 * layout.yMax) continue;
        Ray ray{i + 1, tip, QPointF(0, *y), {}, std::nullopt};
        QPointF d;
        if (!v) d = o.lens() ? QPointF(o.u, -1) : QPointF(-o.u, -1);
        else if (realImage) d = QPointF(*ix, *ih - *y);
        else {
            d = QPointF(-*ix, *y - *ih);
            ray.back = QPointF(*ix, *ih);
        }
        const double length = std::hypot(d.x(), d.y());
        if (!(length > 0) || !std::isfinite(length)) continue;
        ray.direction = d / length;
        rays.push_back(ray);
    }
    return rays;
}

std::optional<double> dragU(const RayLayout& layout, double screenX) {
    if (!(layout.size.width() > 0) || !std::isfinite(screenX)) return std::nullopt;
    return safeClamp(std::round(-2 * layout.worldX(screenX)), 4, 120) / 2;
}

} // namespace qb::optics
