#include "quillbrook_desktop/screens/tools/nerves/nerves_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qb::nerves {
namespace {

QColor hex(quint32 c) { return QColor::fromRgba(c); }

const QColor kRed = hex(0xFFDC2626);
const QColor kInk = hex(0xFF1B1F3B);
const QColor kSlate = hex(0xFF64748B);
const QColor kOrange = hex(0xFFF59E0B);
const QColor kTeal = hex(0xFF0F766E);
constexpr double kPi = std::numbers::pi;

bool hasRoom(const QSizeF& size) {
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

// This file's lines: round caps and round joins.
QPen pen(const QColor& colour, double width) { return strokePaint(colour, width, true); }

// A text on a white plate, centred on the point (or starting at it).
void plate(QPainter& p, const QString& text, QPointF at, const QColor& colour, double size = 12.5, bool left = false) {
    const LabelPainter l = labelPainter(text, colour, size, 600);
    const QRectF box(left ? at.x() : at.x() - l.width() / 2 - 4, at.y() - l.height() / 2 - 1, l.width() + 8, l.height() + 2);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(paintColour(0xFFFFFFFF, 0.9));
    p.drawRoundedRect(box, 4, 4);
    p.restore();
    l.paint(p, box.topLeft() + QPointF(4, 1));
}

// A red arrow from `from` to `to`; nothing when they meet.
void arrow(QPainter& p, QPointF from, QPointF to) {
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    if (!(len > 0)) return;
    const QPointF u = d / len, n(-u.y(), u.x());
    p.setPen(pen(kRed, 3));
    p.drawLine(from, to - 8 * u);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF{to, to - 12 * u + 6 * n, to - 12 * u - 6 * n});
}

// Dashes 5 px long every 9 px from `from`, the last cut at `to`.
void dashed(QPainter& p, QPointF from, QPointF to, const QPen& stroke) {
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    if (!(len >= 1)) return;
    const QPointF u = d / len;
    p.setPen(stroke);
    for (double s = 0; s < len; s += 9) p.drawLine(from + s * u, from + std::min(s + 5, len) * u);
}

// A spectacle lens centred at c: pinched in when concave, bulging when not.
void spectacles(QPainter& p, QPointF c, bool concave, double height) {
    const double a = concave ? -8 : 10;
    QPainterPath lens;
    lens.moveTo(c.x() - 5, c.y() - height / 2);
    lens.quadTo(c.x() - 5 - a, c.y(), c.x() - 5, c.y() + height / 2);
    lens.lineTo(c.x() + 5, c.y() + height / 2);
    lens.quadTo(c.x() + 5 + a, c.y(), c.x() + 5, c.y() - height / 2);
    lens.closeSubpath();
    p.setBrush(paintColour(0xFFCFFAFE, 0.9));
    p.setPen(pen(kTeal, 2));
    p.drawPath(lens);
}

// An arc about `centre` from angle a0 sweeping `sweep` (radians, turning
// towards +y as the screen's y points down).
QPainterPath arc(QPointF centre, double r, double a0, double sweep) {
    const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    QPainterPath path;
    const double deg = 180 / kPi;
    path.arcMoveTo(box, -a0 * deg);
    path.arcTo(box, -a0 * deg, -sweep * deg);
    return path;
}

QPointF polar(QPointF centre, double r, double angle) { return centre + r * QPointF(std::cos(angle), std::sin(angle)); }

struct Neurones {
    QPainterPath sensory, relay, motor;
    QPointF ganglion, cellBody;
};

struct ReflexParts {
    ReflexPose pose;
    QPointF shoulder, elbow, biceps;
    Neurones n;
};

ReflexParts reflexParts(const QSizeF& size, double position) {
    ReflexParts r;
    const double w = size.width(), h = size.height();
    const double p = safeClamp(std::isfinite(position) ? position : 0, 0, 7);
    const int s = int(std::floor(p));
    ReflexPose& pose = r.pose;
    pose.stage = std::min(s, 6);
    pose.radius = 0.17 * std::min(w, h);
    pose.centre = QPointF(0.74 * w, 0.42 * h);
    pose.lift = s < 6 ? 0 : 0.08 * h * (p >= 7 ? 1 : safeClamp(p - s, 0, 1));
    pose.hand = QPointF(0.08 * w, 0.68 * h - pose.lift);
    r.shoulder = QPointF(0.42 * w, 0.3 * h);
    r.elbow = QPointF(0.3 * w, 0.72 * h);
    r.biceps = r.shoulder + 0.45 * (r.elbow - r.shoulder) - QPointF(12, 0);
    const double R = pose.radius;
    const QPointF C = pose.centre;
    const QPointF G = C + QPointF(-1.55 * R, -0.85 * R), A = C + QPointF(-0.35 * R, -0.45 * R), M = C + QPointF(-0.3 * R, 0.5 * R);
    r.n.ganglion = G;
    r.n.cellBody = M;
    r.n.sensory.moveTo(0.08 * w + 10, pose.hand.y() - 6);
    r.n.sensory.quadTo(QPointF(0.22 * w, 0.2 * h), G);
    r.n.sensory.quadTo(QPointF(G.x() + 0.6 * R, G.y() - 0.1 * R), A);
    r.n.relay.moveTo(A);
    r.n.relay.quadTo(QPointF(C.x() + 0.15 * R, C.y()), M);
    r.n.motor.moveTo(M);
    r.n.motor.quadTo(QPointF(C.x() - 1.4 * R, C.y() + 1.3 * R), r.biceps + QPointF(6, 12));
    if (s == 1) pose.impulse = r.n.sensory.pointAtPercent(0);
    if (s == 2) pose.impulse = along(r.n.sensory, p - s);
    if (s == 3) pose.impulse = along(r.n.relay, p - s);
    if (s == 4) pose.impulse = along(r.n.motor, p - s);
    return r;
}

// Everything of the arc but the impulse.
void reflexStill(QPainter& p, const QSizeF& size, const ReflexParts& r) {
    const ReflexPose& pose = r.pose;
    const double R = pose.radius, w = size.width(), h = size.height();
    const QPointF C = pose.centre, P = pose.hand;
    const int k = pose.stage;
    const int s = pose.lift > 0 || k == 6 ? 6 : k;
    p.setRenderHint(QPainter::Antialiasing);

    p.setBrush(hex(0xFFF1F5F9));
    p.setPen(pen(hex(0xFF94A3B8), 2));
    p.drawEllipse(C, R, R);
    const double x = C.x(), y = C.y();
    QPainterPath grey;
    grey.moveTo(x - 0.55 * R, y - 0.55 * R);
    grey.quadTo(x - 0.1 * R, y - 0.1 * R, x - 0.08 * R, y);
    grey.quadTo(x - 0.1 * R, y + 0.1 * R, x - 0.5 * R, y + 0.6 * R);
    grey.quadTo(x, y + 0.3 * R, x + 0.5 * R, y + 0.6 * R);
    grey.quadTo(x + 0.1 * R, y + 0.1 * R, x + 0.08 * R, y);
    grey.quadTo(x + 0.1 * R, y - 0.1 * R, x + 0.55 * R, y - 0.55 * R);
    grey.quadTo(x, y - 0.25 * R, x - 0.55 * R, y - 0.55 * R);
    grey.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(hex(0xFFCBD5E1));
    p.drawPath(grey);
    p.setBrush(Qt::white);
    p.drawEllipse(C, 0.06 * R, 0.06 * R);
    plate(p, QStringLiteral("spinal cord"), C + QPointF(0, R + 16), kInk);
    plate(p, QStringLiteral("grey matter"), C + QPointF(1.05 * R, 0.15 * R), kSlate, 11.5, true);
    plate(p, QStringLiteral("white matter"), C + QPointF(0.85 * R, -0.95 * R), kSlate, 11.5, true);

    p.setPen(pen(hex(0xFFFED7AA), 22));
    p.drawLine(r.shoulder, r.elbow);
    p.setPen(pen(hex(0xFFFED7AA), 18));
    p.drawLine(r.elbow, P);

    const bool contracted = k == 5 || k == 6;
    const QPointF axis = r.elbow - r.shoulder;
    const double length = (contracted ? 0.82 : 1.0) * 0.26 * h, width = contracted ? 44 : 34;
    p.save();
    p.translate(r.biceps);
    p.rotate(std::atan2(axis.y(), axis.x()) * 180 / kPi);
    p.setPen(Qt::NoPen);
    p.setBrush(hex(contracted ? 0xFFF87171 : 0xFFFCA5A5));
    p.drawEllipse(QPointF(0, 0), length / 2, width / 2);
    p.restore();
    plate(p, QStringLiteral("biceps (effector)"), r.biceps + QPointF(-70, -10), contracted ? kRed : kInk);

    p.setBrush(hex(0xFFFED7AA));
    p.setPen(pen(hex(0xFFEA580C), 1.6));
    p.drawEllipse(P, 14, 14);

    const QPointF Q(0.08 * w, 0.68 * h + 66);
    QPainterPath flame;
    flame.moveTo(Q.x(), Q.y() - 42);
    flame.quadTo(Q.x() + 16, Q.y() - 14, Q.x(), Q.y());
    flame.quadTo(Q.x() - 16, Q.y() - 14, Q.x(), Q.y() - 42);
    flame.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(hex(0xFFF97316));
    p.drawPath(flame);
    p.setBrush(hex(0xFFFEF3C7));
    p.drawRect(QRectF(Q.x() - 7, Q.y(), 14, 26));
    plate(p, QStringLiteral("heat: the stimulus"), Q + QPointF(66, 10), k == 0 ? kRed : kInk);
    plate(p, QStringLiteral("receptor in the skin"), P + QPointF(56, -26), k == 1 ? kRed : kInk);

    if (s >= 6) {
        arrow(p, P + QPointF(26, 0), P + QPointF(26, -46));
        plate(p, QStringLiteral("hand pulled away"), P + QPointF(92, -40), kRed);
    }

    const struct {
        const QPainterPath* path;
        int stage;
        const char* label;
        double at;
        double above;
    } neurones[] = {{&r.n.sensory, 2, "sensory neurone", 0.35, 16},
                    {&r.n.relay, 3, "relay neurone", 0.5, 0},
                    {&r.n.motor, 4, "motor neurone", 0.55, 16}};
    p.setBrush(Qt::NoBrush);
    for (const auto& neurone : neurones) {
        const bool shown = k == neurone.stage;
        p.setPen(shown ? pen(kRed, 4) : pen(kOrange, 3));
        p.drawPath(*neurone.path);
    }
    for (const auto& neurone : neurones)
        plate(p, QString::fromLatin1(neurone.label), along(*neurone.path, neurone.at) - QPointF(0, neurone.above),
              k == neurone.stage ? kRed : kInk, 12);

    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawEllipse(r.n.ganglion, 9, 9);
    plate(p, QStringLiteral("dorsal root ganglion"), r.n.ganglion + QPointF(0, -24), kSlate, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawEllipse(r.n.cellBody, 7, 7);

    const LabelPainter title = labelPainter(reflexSteps()[k].name, kRed, 17, 800);
    title.paint(p, {w / 2 - title.width() / 2, 6});
}

} // namespace

QPointF along(const QPainterPath& path, double t) {
    if (path.elementCount() == 0) return {};
    const double length = path.length();
    if (!(length > 0)) return path.elementAt(0);
    const double f = safeClamp(std::isfinite(t) ? t : 0, 0, 1);
    return path.pointAtPercent(path.percentAtLength(f * length));
}

ReflexPose reflexPose(const QSizeF& size, double position) { return reflexParts(size, position).pose; }

void paintReflex(QPainter& p, const QSizeF& size, double position, CachedLayer* still) {
    if (!hasRoom(size)) return;
    const ReflexParts r = reflexParts(size, position);
    if (!(r.pose.radius > 0)) return;
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    const QRectF area(QPointF(0, 0), size);
    if (still) {
        still->paint(p, area, layerKey({size.width(), size.height(), double(r.pose.stage), r.pose.lift}),
                     [&](QPainter& q) { reflexStill(q, size, r); });
    } else {
        p.save();
        reflexStill(p, size, r);
        p.restore();
    }
    if (r.pose.impulse) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(paintColour(0xFFDC2626, 0.25));
        p.drawEllipse(*r.pose.impulse, 14, 14);
        p.setBrush(kRed);
        p.drawEllipse(*r.pose.impulse, 7, 7);
    }
    p.restore();
}

EyeLayout eyeLayout(const QSizeF& size, bool near, bool glasses, bool bright, Sight sight) {
    EyeLayout e;
    const double w = hasRoom(size) ? size.width() : 0, h = hasRoom(size) ? size.height() : 0;
    const double R = std::min(0.27 * w, 0.34 * h);
    e.radius = R;
    e.centre = QPointF(0.6 * w, 0.5 * h);
    e.lensX = e.centre.x() - 0.38 * R;
    e.lensHeight = 0.62 * R;
    e.lensWidth = (near ? 0.34 : 0.17) * R;
    e.pupilGap = 2 * (bright ? 0.1 : 0.26) * R;
    e.ratio = focusOf(sight, near, glasses).ratio;
    const double q = e.ratio == 1 ? 0.97 : e.ratio > 1 ? e.ratio - 0.03 : e.ratio;
    e.focus = QPointF(e.centre.x() + q * R, e.centre.y());
    e.retinaX = e.centre.x() + 0.97 * R;
    return e;
}

void paintEye(QPainter& p, const QSizeF& size, EyePart part, bool near, bool glasses, bool bright, Sight sight) {
    if (!hasRoom(size)) return;
    const EyeLayout e = eyeLayout(size, near, glasses, bright, sight);
    const double R = e.radius, w = size.width();
    if (!(R > 0)) return;
    const QPointF O = e.centre;
    const double lx = e.lensX;
    auto picked = [&](EyePart which) { return which == part; };
    auto stroke = [&](EyePart which, quint32 colour, double width, double wider) {
        return picked(which) ? pen(kRed, wider) : pen(hex(colour), width);
    };
    const bool corrected = glasses && sight != Sight::normal;

    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(hex(0xFFF0F9FF));
    p.drawEllipse(O, R, R);
    p.setBrush(Qt::NoBrush);
    p.setPen(stroke(EyePart::choroid, 0xFF78350F, 3, 5));
    p.drawPath(arc(O, R - 5, -1.95, 3.9));
    p.setPen(stroke(EyePart::retina, 0xFFF472B6, 4, 6));
    p.drawPath(arc(O, R - 9, -1.9, 3.8));
    p.setPen(stroke(EyePart::sclera, 0xFF94A3B8, 2, 4));
    p.drawPath(arc(O, R, -(kPi - 0.48), 2 * (kPi - 0.48)));
    p.setPen(stroke(EyePart::cornea, 0xFF38BDF8, 3, 5));
    p.drawPath(arc(QPointF(O.x() - 0.68 * R, O.y()), 0.5 * R, 0.62 * kPi, 0.76 * kPi));

    const QPointF fovea(O.x() + R - 9, O.y()), blind = polar(O, R - 9, 0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(picked(EyePart::fovea) ? kRed : hex(0xFFFACC15));
    p.drawEllipse(fovea, 6, 6);
    p.setBrush(picked(EyePart::blindSpot) ? kRed : hex(0xFF334155));
    p.drawEllipse(blind, 6, 6);
    p.setPen(stroke(EyePart::opticNerve, 0xFFF59E0B, 12, 16));
    p.drawLine(blind, blind + QPointF(0.55 * R, 0.2 * R));

    const double g = e.pupilGap / 2, ix = O.x() - 0.62 * R;
    p.setPen(stroke(EyePart::iris, 0xFF7C3AED, 7, 9));
    p.drawLine(QPointF(ix, O.y() - g), QPointF(ix, O.y() - 0.62 * R));
    p.drawLine(QPointF(ix, O.y() + g), QPointF(ix, O.y() + 0.62 * R));

    p.setBrush(paintColour(0xFFBAE6FD, 0.9));
    p.setPen(stroke(EyePart::lens, 0xFF0284C7, 2, 4));
    p.drawEllipse(QPointF(lx, O.y()), e.lensWidth / 2, e.lensHeight / 2);

    for (const double sign : {-1.0, 1.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(picked(EyePart::ciliary) ? kRed : hex(0xFFFB7185));
        p.drawEllipse(QPointF(lx, O.y() + sign * 0.74 * R), 0.08 * R, (near ? 0.07 : 0.05) * R);
        QPainterPath ligament;
        ligament.moveTo(lx, O.y() + sign * 0.69 * R);
        if (near) ligament.quadTo(lx + 0.1 * R, O.y() + sign * 0.525 * R, lx, O.y() + sign * 0.31 * R);
        else ligament.lineTo(lx, O.y() + sign * 0.31 * R);
        p.setBrush(Qt::NoBrush);
        p.setPen(stroke(EyePart::ligament, 0xFF94A3B8, 1.6, 3));
        p.drawPath(ligament);
    }

    const QPointF F = e.focus;
    const double xr = e.retinaX;
    const QPointF N(0.04 * w, O.y());
    const QPen ray = pen(hex(0xFFF97316), 2);
    for (const int v : {-1, 0, 1}) {
        const QPointF D(lx, O.y() + 0.186 * R * v);
        const QPointF source = near ? N : QPointF(0.02 * w, D.y());
        p.setPen(ray);
        if (corrected) {
            const double c = sight == Sight::longSight ? 0.38 : 0.2;
            const QPointF at(O.x() - 1.55 * R, O.y() + 0.62 * R * c * v);
            p.drawLine(source, at);
            p.drawLine(at, D);
        } else {
            p.drawLine(source, D);
        }
        const auto atRetina = [&](QPointF from, QPointF towards) {
            return from + (towards - from) * ((xr - from.x()) / (towards.x() - from.x()));
        };
        if (F.x() > xr + 1) {
            const QPointF cross = atRetina(D, F);
            p.drawLine(D, cross);
            dashed(p, cross, F, pen(paintColour(0xFFF97316, 0.6), 1.6));
        } else {
            p.drawLine(D, F);
            if (F.x() < xr - 1) p.drawLine(F, atRetina(D, F));
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(e.ratio == 1 ? hex(0xFF16A34A) : kRed);
    p.drawEllipse(F, 5, 5);

    if (near) {
        p.setPen(pen(kInk, 3));
        p.drawLine(N + QPointF(0, -18), N + QPointF(0, 18));
        plate(p, QStringLiteral("near object"), N + QPointF(30, -30), kInk, 11.5);
    } else {
        plate(p, QStringLiteral("light from far away"), QPointF(0.13 * w, O.y() - 0.341 * R), kInk, 11.5);
    }
    if (corrected) {
        const bool concave = sight == Sight::shortSight;
        spectacles(p, QPointF(O.x() - 1.55 * R, O.y()), concave, 0.589 * R);
        plate(p, concave ? QStringLiteral("concave (diverging) lens") : QStringLiteral("convex (converging) lens"),
              QPointF(O.x() - 1.55 * R, O.y() + 0.3844 * R), kTeal, 11.5);
    }

    const double lw = e.lensWidth;
    const std::array<std::tuple<EyePart, QPointF, QPointF>, 14> leaders{{
        {EyePart::iris, QPointF(O.x() - 0.62 * R, O.y() - 0.45 * R), O + QPointF(-1.12 * R, -0.98 * R)},
        {EyePart::sclera, polar(O, R, -2.4), O + QPointF(-0.74 * R, -1.24 * R)},
        {EyePart::ciliary, QPointF(lx, O.y() - 0.78 * R), O + QPointF(-0.32 * R, -1.24 * R)},
        {EyePart::ligament, QPointF(lx + 0.03 * R, O.y() - 0.55 * R), O + QPointF(0.12 * R, -1.1 * R)},
        {EyePart::choroid, polar(O, R - 5, -1.2), O + QPointF(0.5 * R, -1.24 * R)},
        {EyePart::retina, polar(O, R - 9, -0.75), O + QPointF(0.98 * R, -1.06 * R)},
        {EyePart::fovea, fovea, fovea + QPointF(0.3 * R, -0.32 * R)},
        {EyePart::opticNerve, blind + QPointF(0.45 * R, 0.16 * R), blind + QPointF(0.32 * R, 0.74 * R)},
        {EyePart::blindSpot, blind, blind + QPointF(-0.28 * R, 0.6 * R)},
        {EyePart::cornea, polar(O, R, 0.83 * kPi) + QPointF(-0.1 * R, 0), O + QPointF(-1.3 * R, 0.62 * R)},
        {EyePart::pupil, QPointF(O.x() - 0.62 * R, O.y() + 0.04 * R), O + QPointF(-1.02 * R, 0.94 * R)},
        {EyePart::aqueous, QPointF(O.x() - 0.83 * R, O.y() + 0.3 * R), O + QPointF(-0.7 * R, 1.2 * R)},
        {EyePart::lens, QPointF(lx + 0.3 * lw, O.y() + 0.248 * R), O + QPointF(-0.12 * R, 1.16 * R)},
        {EyePart::vitreous, O + QPointF(0.3 * R, -0.35 * R), O + QPointF(0.3 * R, -0.35 * R)},
    }};
    for (const auto& [which, anchor, at] : leaders) {
        p.setPen(pen(picked(which) ? kRed : hex(0xFFCBD5E1), 1.2));
        if (anchor != at) p.drawLine(anchor, at);
    }
    for (const auto& [which, anchor, at] : leaders) plate(p, labelOf(which), at, picked(which) ? kRed : kInk, 11.5);

    const QString banner = e.ratio == 1  ? QStringLiteral("In focus on the retina")
                           : e.ratio > 1 ? QStringLiteral("Focus behind the retina: blurred")
                                         : QStringLiteral("Focus in front of the retina: blurred");
    const LabelPainter l = labelPainter(banner, e.ratio == 1 ? hex(0xFF15803D) : kRed, 15, 800);
    l.paint(p, {w / 2 - l.width() / 2, 6});
    p.restore();
}

void drawNervesTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    const double cx = c.cx, cy = c.cy;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath eye;
    eye.moveTo(cx - 90, cy);
    eye.quadTo(cx, cy - 70, cx + 90, cy);
    eye.quadTo(cx, cy + 70, cx - 90, cy);
    eye.closeSubpath();
    p.setPen(c.line);
    p.setBrush(Qt::NoBrush);
    p.drawPath(eye);
    p.setPen(Qt::NoPen);
    p.setBrush(c.gold);
    p.drawEllipse(QPointF(cx, cy), 24, 24);
    p.setBrush(hex(0xFF1B1F3B));
    p.drawEllipse(QPointF(cx, cy), 10, 10);
    p.restore();
}

} // namespace qb::nerves
