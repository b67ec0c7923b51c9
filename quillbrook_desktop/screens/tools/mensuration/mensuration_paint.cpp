#include "quillbrook_desktop/screens/tools/mensuration/mensuration_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <numbers>

namespace qb::mensuration {

namespace {

constexpr QRgb kEdge = 0xFF9D174D;
constexpr QRgb kFace = 0xFFFCE7F3;
constexpr QRgb kTop = 0xFFFBCFE8;
constexpr QRgb kLabel = 0xFF1B1F3B;
constexpr QRgb kCaption = 0xFF5F6690;
constexpr QRgb kKey = 0xFF3B4170;
constexpr double kPi = std::numbers::pi;

QPen edgePen() { return strokePaint(QColor::fromRgba(kEdge), 2.4, true); }
QPen hiddenPen() { return strokePaint(paintColour(kEdge, 0.45), 1.5); }

// The tool's label: Lexend 13 px bold, its centre on `at`, the font's own
// line height.
void text(QPainter& p, const QString& s, QPointF at, QRgb colour = kLabel) {
    QFont font(QStringLiteral("Lexend"));
    font.setFamilies({QStringLiteral("Lexend"), QStringLiteral("Segoe UI"), QStringLiteral("Arial"), QStringLiteral("Segoe UI Symbol")});
    font.setPixelSize(13);
    font.setWeight(QFont::Bold);
    const QFontMetricsF fm(font);
    p.save();
    p.setFont(font);
    p.setPen(QColor::fromRgba(colour));
    const double w = fm.horizontalAdvance(s);
    p.drawText(QPointF(at.x() - w / 2, at.y() - fm.height() / 2 + fm.ascent()), s);
    p.restore();
}

void dashed(QPainter& p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double L = std::hypot(d.x(), d.y());
    if (!(L > 0)) return;
    p.setPen(hiddenPen());
    for (double t = 0; t < L; t += 8) p.drawLine(a + d * (t / L), a + d * (std::min(t + 4, L) / L));
}

void fillPoly(QPainter& p, std::initializer_list<QPointF> pts, QRgb fill = kFace) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(fill));
    p.drawPolygon(QPolygonF(QList<QPointF>(pts)));
}

void lines(QPainter& p, std::initializer_list<QPointF> pts, bool closed = false) {
    p.setPen(edgePen());
    p.setBrush(Qt::NoBrush);
    QPolygonF poly{QList<QPointF>(pts)};
    if (closed) p.drawPolygon(poly);
    else p.drawPolyline(poly);
}

// Half an ellipse about c, w wide and h high: lower (0 to π, seen) or upper.
void halfEllipse(QPainter& p, QPointF c, double w, double h, bool lower, const QPen& pen) {
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF box(c.x() - w / 2, c.y() - h / 2, w, h);
    p.drawArc(box, 0, lower ? -180 * 16 : 180 * 16);
}

QPointF mid(QPointF a, QPointF b) { return (a + b) / 2; }

void piece(QPainter& p, const QRectF& r) {
    p.setBrush(QColor::fromRgba(kFace));
    p.setPen(edgePen());
    p.drawRect(r);
}

void drawNet(QPainter& p, QPointF C, double k, const Measure& m) {
    const auto& L = m.lengths;
    switch (m.solid) {
    case Solid::Cuboid: {
        const double l = 0.6 * L[0] * k, w = 0.6 * L[1] * k, h = 0.6 * L[2] * k;
        const QRectF base(C.x() - l / 2, C.y() - w / 2, l, w);
        for (const QRectF& r : {base, QRectF(base.left(), base.top() - h, l, h), QRectF(base.left(), base.bottom(), l, h),
                                QRectF(base.left() - h, base.top(), h, w), QRectF(base.right(), base.top(), h, w),
                                QRectF(base.right() + h, base.top(), l, w)})
            piece(p, r);
        text(p, QStringLiteral("Six rectangles, in three equal pairs"), C + QPointF(0, w / 2 + h + 26), kCaption);
        break;
    }
    case Solid::Cylinder: {
        const double R = 0.45 * L[0] * k, wide = 2 * kPi * R, high = 0.45 * L[1] * k;
        const QRectF body(C.x() - wide / 2, C.y() - high / 2, wide, high);
        piece(p, body);
        p.drawEllipse(QPointF(C.x(), body.top() - R), R, R);
        p.drawEllipse(QPointF(C.x(), body.bottom() + R), R, R);
        text(p, QStringLiteral("width 2πr = ") + twoPlaces(2 * piValue(m.pi) * L[0]), C, kKey);
        text(p, QStringLiteral("Two circles and a rectangle as long as the circle is round"),
             QPointF(C.x(), body.bottom() + 2 * R + 20), kCaption);
        break;
    }
    case Solid::Cone: {
        const double l = m.slant(), S = 0.5 * l * k, r = 0.5 * L[0] * k;
        const QPointF O = C - QPointF(0, 0.3 * S);
        const double phi = 360 * L[0] / l;
        QPainterPath sector(O);
        // Screen angles run clockwise from the right; Qt's run anticlockwise.
        sector.arcTo(QRectF(O.x() - S, O.y() - S, 2 * S, 2 * S), -(90 - phi / 2), -phi);
        sector.closeSubpath();
        p.setBrush(QColor::fromRgba(kFace));
        p.setPen(edgePen());
        p.drawPath(sector);
        p.drawEllipse(O + QPointF(0, S + r + 6), r, r);
        text(p, QStringLiteral("sector of angle ") + twoPlaces(phi) + QStringLiteral("° (360 × r ÷ l), radius l = ") + twoPlaces(l),
             O - QPointF(0, S + 18), kKey);
        break;
    }
    case Solid::Sphere: text(p, QStringLiteral("A sphere has no net: its surface cannot be laid flat."), C, kCaption); break;
    case Solid::Hemisphere:
        text(p, QStringLiteral("A hemisphere's curved surface cannot be laid flat; its flat face is a circle."), C, kCaption);
        break;
    case Solid::Pyramid: {
        text(p, QStringLiteral("The net: the base and its faces folded out."), QPointF(C.x(), 24), kCaption);
        const double a = 0.5 * L[0] * k, s = 0.5 * m.slant() * k;
        const QPointF c = C + QPointF(0, 40);
        const QRectF base(c.x() - a / 2, c.y() - a / 2, a, a);
        const std::array<std::array<QPointF, 3>, 4> faces{{
            {base.topLeft(), base.topRight(), QPointF(c.x(), base.top() - s)},
            {base.topRight(), base.bottomRight(), QPointF(base.right() + s, c.y())},
            {base.bottomRight(), base.bottomLeft(), QPointF(c.x(), base.bottom() + s)},
            {base.bottomLeft(), base.topLeft(), QPointF(base.left() - s, c.y())},
        }};
        piece(p, base);
        for (const auto& f : faces) {
            p.setBrush(QColor::fromRgba(kFace));
            p.drawPolygon(f.data(), 3);
        }
        break;
    }
    case Solid::Prism: {
        text(p, QStringLiteral("The net: the base and its faces folded out."), QPointF(C.x(), 24), kCaption);
        const double B = 0.5 * L[0] * k, T = 0.5 * L[1] * k, Ln = 0.5 * L[2] * k, Sn = std::sqrt(T * T + B * B / 4);
        const QPointF c = C + QPointF(0, 40);
        const QRectF base(c.x() - B / 2, c.y() - Ln / 2, B, Ln);
        piece(p, base);
        piece(p, QRectF(base.left() - Sn, base.top(), Sn, Ln));
        piece(p, QRectF(base.right(), base.top(), Sn, Ln));
        const std::array<QPointF, 3> top{base.topLeft(), base.topRight(), QPointF(c.x(), base.top() - T)};
        const std::array<QPointF, 3> bottom{base.bottomLeft(), base.bottomRight(), QPointF(c.x(), base.bottom() + T)};
        p.drawPolygon(top.data(), 3);
        p.drawPolygon(bottom.data(), 3);
        break;
    }
    }
}

void drawSolid(QPainter& p, QPointF C, double k, const Measure& m) {
    const auto& L = m.lengths;
    const QPointF u = QPointF(0.5, -0.5) / std::sqrt(2.0);
    switch (m.solid) {
    case Solid::Cuboid:
    case Solid::Prism: {
        const bool cuboid = m.solid == Solid::Cuboid;
        const QPointF d = (cuboid ? L[1] : L[2]) * k * u;
        const double wide = L[0] * k, high = (cuboid ? L[2] : L[1]) * k;
        const QPointF P0 = C + QPointF(-wide / 2 - d.x() / 2, high / 2 - d.y() / 2);
        const QPointF P1 = P0 + QPointF(wide, 0);
        if (cuboid) {
            const QPointF P2 = P0 + QPointF(wide, -high), P3 = P0 + QPointF(0, -high);
            const QPointF Q0 = P0 + d, Q1 = P1 + d, Q2 = P2 + d, Q3 = P3 + d;
            fillPoly(p, {P3, P2, Q2, Q3});
            fillPoly(p, {P1, Q1, Q2, P2});
            fillPoly(p, {P0, P1, P2, P3});
            lines(p, {P0, P1, P2, P3}, true);
            lines(p, {P3, Q3, Q2, Q1, P1});
            lines(p, {P2, Q2});
            dashed(p, Q0, Q1);
            dashed(p, Q0, Q3);
            dashed(p, Q0, P0);
            text(p, QStringLiteral("l = ") + twoPlaces(L[0]), mid(P0, P1) + QPointF(0, 16));
            text(p, QStringLiteral("h = ") + twoPlaces(L[2]), mid(P0, P3) - QPointF(34, 0));
            text(p, QStringLiteral("w = ") + twoPlaces(L[1]), mid(P1, Q1) + QPointF(34, 6));
        } else {
            const QPointF P2 = P0 + QPointF(wide / 2, -high);
            const QPointF Q0 = P0 + d, Q1 = P1 + d, Q2 = P2 + d;
            fillPoly(p, {P1, Q1, Q2, P2});
            fillPoly(p, {P0, P1, P2});
            lines(p, {P0, P1, P2}, true);
            lines(p, {P1, Q1});
            lines(p, {P2, Q2});
            lines(p, {Q1, Q2});
            dashed(p, P0, Q0);
            dashed(p, Q0, Q1);
            dashed(p, Q0, Q2);
            text(p, QStringLiteral("b = ") + twoPlaces(L[0]), mid(P0, P1) + QPointF(0, 16));
            text(p, QStringLiteral("t = ") + twoPlaces(L[1]), mid(P0, P2) - QPointF(34, 0));
            text(p, QStringLiteral("l = ") + twoPlaces(L[2]), mid(P1, Q1) + QPointF(30, 8));
        }
        break;
    }
    case Solid::Pyramid: {
        const double A = L[0] * k;
        const QPointF d = L[0] * k * u;
        const QPointF P0 = C + QPointF(-A / 2, L[1] * k / 2), P1 = P0 + QPointF(A, 0), P2 = P1 + d, P3 = P0 + d;
        const QPointF M = mid(P0, P2), X = M - QPointF(0, L[1] * k);
        fillPoly(p, {P0, P1, X});
        fillPoly(p, {P1, P2, X});
        lines(p, {P0, P1, P2});
        lines(p, {P0, X});
        lines(p, {P1, X});
        lines(p, {P2, X});
        dashed(p, P2, P3);
        dashed(p, P3, P0);
        dashed(p, P3, X);
        dashed(p, X, M);
        text(p, QStringLiteral("h = ") + twoPlaces(L[1]), mid(X, M) + QPointF(-40, 0));
        text(p, QStringLiteral("a = ") + twoPlaces(L[0]), mid(P0, P1) + QPointF(0, 16));
        break;
    }
    case Solid::Cylinder:
    case Solid::Cone: {
        const double R = L[0] * k;
        const QPointF T = C - QPointF(0, L[1] * k / 2), Bc = C + QPointF(0, L[1] * k / 2);
        const double eh = 0.64 * R;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kFace));
        if (m.solid == Solid::Cylinder) {
            p.drawRect(QRectF(T.x() - R, T.y(), 2 * R, Bc.y() - T.y()));
            p.drawEllipse(Bc, R, eh / 2);
            p.setBrush(QColor::fromRgba(kTop));
            p.setPen(edgePen());
            p.drawEllipse(T, R, eh / 2);
            lines(p, {QPointF(T.x() - R, T.y()), QPointF(T.x() - R, Bc.y())});
            lines(p, {QPointF(T.x() + R, T.y()), QPointF(T.x() + R, Bc.y())});
            halfEllipse(p, Bc, 2 * R, eh, true, edgePen());
            lines(p, {T, QPointF(T.x() + R, T.y())});
            halfEllipse(p, Bc, 2 * R, eh, false, hiddenPen());
            text(p, QStringLiteral("r = ") + twoPlaces(L[0]), T + QPointF(R / 2, -14));
        } else {
            fillPoly(p, {QPointF(Bc.x() - R, Bc.y()), T, QPointF(Bc.x() + R, Bc.y())});
            p.setPen(Qt::NoPen);
            p.drawEllipse(Bc, R, eh / 2);
            lines(p, {QPointF(Bc.x() - R, Bc.y()), T, QPointF(Bc.x() + R, Bc.y())});
            halfEllipse(p, Bc, 2 * R, eh, true, edgePen());
            lines(p, {Bc, QPointF(Bc.x() + R, Bc.y())});
            halfEllipse(p, Bc, 2 * R, eh, false, hiddenPen());
            dashed(p, Bc, T);
            text(p, QStringLiteral("r = ") + twoPlaces(L[0]), Bc + QPointF(R / 2, 14));
            text(p, QStringLiteral("l = ") + twoPlaces(m.slant()), mid(QPointF(Bc.x() + R, Bc.y()), T) + QPointF(34, 0), kCaption);
        }
        text(p, QStringLiteral("h = ") + twoPlaces(L[1]), C - QPointF(R + 40, 0));
        break;
    }
    case Solid::Sphere:
    case Solid::Hemisphere: {
        const double R = L[0] * k;
        const QRectF circle(C.x() - R, C.y() - R, 2 * R, 2 * R);
        if (m.solid == Solid::Sphere) {
            p.setBrush(QColor::fromRgba(kFace));
            p.setPen(edgePen());
            p.drawEllipse(circle);
        } else {
            QPainterPath dome(C);
            dome.arcTo(circle, 180, -180);
            dome.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(kFace));
            p.drawPath(dome);
            p.setBrush(QColor::fromRgba(kTop));
            p.drawEllipse(C, R, 0.32 * R);
            p.setPen(edgePen());
            p.setBrush(Qt::NoBrush);
            p.drawArc(circle, 0, 180 * 16);
        }
        halfEllipse(p, C, 2 * R, 0.64 * R, true, edgePen());
        halfEllipse(p, C, 2 * R, 0.64 * R, false, hiddenPen());
        lines(p, {C, C + QPointF(R, 0)});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kEdge));
        p.drawEllipse(C, 3.5, 3.5);
        text(p, QStringLiteral("r = ") + twoPlaces(L[0]), C + QPointF(R / 2, -14));
        break;
    }
    }
}

} // namespace

void paintSolid(QPainter& p, const QSizeF& size, const Measure& m, bool net) {
    const double W = size.width(), H = size.height();
    const double k = 0.55 * std::min(W, H) / (1.6 * m.largestUsed());
    if (!(k > 0) || !std::isfinite(k)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF C(W / 2, H / 2);
    if (net) drawNet(p, C, k, m);
    else drawSolid(p, C, k, m);
    p.restore();
}

void paintSector(QPainter& p, const QSizeF& size, const Sector& s) {
    const double W = size.width(), H = size.height();
    const double R = 0.36 * std::min(W, H);
    if (!(R > 0) || !std::isfinite(R)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF C(W / 2, H / 2);
    const double start = -90 - s.theta / 2;  // degrees, clockwise from the right on the screen
    const auto at = [&](double deg, double r) { return C + r * QPointF(std::cos(deg * kPi / 180), std::sin(deg * kPi / 180)); };
    const QRectF box(C.x() - R, C.y() - R, 2 * R, 2 * R);
    p.setPen(strokePaint(QColor::fromRgba(0xFFE3E7F7), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
    // Qt's angles run anticlockwise: a clockwise screen angle a is −a.
    QPainterPath sector(C);
    sector.arcTo(box, -start, -s.theta);
    sector.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kFace));
    p.drawPath(sector);
    if (s.hasChord()) {
        const QPointF E1 = at(start, R), E2 = at(start + s.theta, R);
        fillPoly(p, {C, E1, E2}, kTop);
        p.setPen(strokePaint(paintColour(kEdge, 0.6), 1.6));
        p.drawLine(E1, E2);
    }
    p.setPen(strokePaint(QColor::fromRgba(kLabel), 2, true));
    p.setBrush(Qt::NoBrush);
    p.drawPath(sector);
    p.setPen(strokePaint(QColor::fromRgba(kEdge), 5));
    p.drawArc(box, int(std::lround(-start * 16)), int(std::lround(-s.theta * 16)));
    p.setPen(strokePaint(QColor::fromRgba(kLabel), 1.6));
    p.drawArc(QRectF(C.x() - 26, C.y() - 26, 52, 52), int(std::lround(-start * 16)), int(std::lround(-s.theta * 16)));
    text(p, twoPlaces(s.theta) + QStringLiteral("°"), C + QPointF(0, 44));
    text(p, QStringLiteral("arc ") + twoPlaces(s.arc()) + QStringLiteral(" cm"), C + QPointF(0, -R - 18), kEdge);
    text(p, QStringLiteral("r = ") + twoPlaces(s.r), at(start, R / 2) + QPointF(-26, 0));
    p.restore();
}

void drawMensurationTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    const double cx = c.cx, H = c.h;
    p.setPen(Qt::NoPen);
    p.setBrush(c.ghost);
    p.drawRect(QRectF(QPointF(cx - 55, 34), QPointF(cx + 55, H - 34)));
    p.setBrush(QColor::fromRgba(0xFFFFD27A));
    p.setPen(c.line);
    p.drawEllipse(QPointF(cx, 34), 55, 15);
    p.drawLine(QPointF(cx - 55, 34), QPointF(cx - 55, H - 34));
    p.drawLine(QPointF(cx + 55, 34), QPointF(cx + 55, H - 34));
    const QRectF bottom(cx - 55, H - 34 - 15, 110, 30);
    p.setBrush(Qt::NoBrush);
    p.drawArc(bottom, 0, -180 * 16);
    QPen faint(QColor(255, 255, 255, 115), 2);
    p.setPen(faint);
    p.drawArc(bottom, 0, 180 * 16);
}

} // namespace qb::mensuration
