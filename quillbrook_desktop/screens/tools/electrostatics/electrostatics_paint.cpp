#include "quillbrook_desktop/screens/tools/electrostatics/electrostatics_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_layers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace qb::electrostatics {

namespace {

constexpr QRgb kInk = 0xFF1B1F3B;
constexpr QRgb kSlate = 0xFF64748B;
constexpr QRgb kRed = 0xFFDC2626;
constexpr QRgb kBlue = 0xFF2563EB;
constexpr QRgb kGrey = 0xFF94A3B8;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kGold = 0xFFD4A017;
constexpr QRgb kLeaf = 0xFFEAB308;
constexpr QRgb kBrown = 0xFFB45309;

// Room a drawing needs: a smaller canvas draws nothing.
constexpr double kMinWidth = 160;
constexpr double kMinHeight = 120;

QColor rgba(QRgb c) { return QColor::fromRgba(c); }

QColor faded(QRgb c, double opacity) {
    QColor colour = rgba(c);
    colour.setAlphaF(opacity);
    return colour;
}

bool roomFor(const QSizeF& size) {
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() >= kMinWidth &&
           size.height() >= kMinHeight;
}

void triangle(QPainter& p, const QPointF& a, const QPointF& b, const QPointF& c, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({a, b, c}));
}

// A text centred on x with its top at y.
void centredText(QPainter& p, const QString& text, const QColor& colour, double size, double x, double top,
                 int weight = 700) {
    const LabelPainter label = labelPainter(text, colour, size, weight);
    label.paint(p, QPointF(x - label.width() / 2, top));
}

// The caption of a drawing: centred at the top, 8 px down.
void caption(QPainter& p, const QSizeF& size, const QString& text, double px = 15) {
    centredText(p, text, rgba(kInk), px, size.width() / 2, 8);
}

} // namespace

void mark(QPainter& p, const QPointF& centre, int sign, double size) {
    p.setPen(strokePaint(rgba(sign < 1 ? kBlue : kRed), 2));
    p.drawLine(centre - QPointF(size, 0), centre + QPointF(size, 0));
    if (sign > 0) p.drawLine(centre - QPointF(0, size), centre + QPointF(0, size));
}

void paintCharges(QPainter& p, const QSizeF& size, double q1, double q2, double rCm, FieldCache& cache) {
    if (!roomFor(size)) return;
    const FieldPicture& field = cache.get(q1, q2, rCm, size);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // The lines at 80 % as one layer: they meet only under the discs.
    paintFaded(p, 0.8, [&field](QPainter& layer) {
        layer.setPen(strokePaint(rgba(kSlate), 1.5));
        layer.setBrush(Qt::NoBrush);
        for (const FieldLine& line : field.lines) drawSegments(layer, line.drawn);
    });
    // The arrowheads filled as one shape: they never overlap.
    QPainterPath heads;
    for (const FieldLine& line : field.lines) {
        if (!line.arrowAt) continue;
        const QPointF at = *line.arrowAt, u = line.arrowDirection, side(-u.y(), u.x());
        heads.addPolygon(QPolygonF({at + 5 * u, at - 4 * u + 4 * side, at - 4 * u - 4 * side}));
        heads.closeSubpath();
    }
    p.fillPath(heads, rgba(kSlate));

    for (std::size_t i = 0; i < 2; ++i) {
        const double q = field.charges[i];
        const QPointF c = field.centres[i];
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(q > 0 ? kRed : q < 0 ? kBlue : kGrey));
        p.drawEllipse(c, 15, 15);
        const LabelPainter sign = labelPainter(q > 0   ? QStringLiteral("+")
                                               : q < 0 ? QStringLiteral("\u2212")
                                                       : QStringLiteral("0"),
                                               Qt::white, 16);
        sign.paint(p, c - QPointF(sign.width() / 2, sign.height() / 2));
        centredText(p, chargeText(q), rgba(kInk), 13, c.x(), c.y() + 22);
    }

    const double f = coulomb(field.charges[0], field.charges[1], rCm / 100);
    if (f != 0) {
        const double length = safeClamp(14 * std::log(std::fabs(f) + 1) + 12, 12, 70);
        for (std::size_t i = 0; i < 2; ++i) {
            // Repulsion: q1 left, q2 right; attraction: each towards the other.
            const double outwards = i == 0 ? -1 : 1;
            const QPointF d(f > 0 ? outwards : -outwards, 0);
            const QPointF start = field.centres[i] - QPointF(0, 34);
            const QPointF end = start + length * d;
            p.setPen(strokePaint(rgba(kInk), 2.4));
            p.drawLine(start, end);
            triangle(p, end + 2 * d, end - 8 * d + QPointF(0, 4), end - 8 * d - QPointF(0, 4), rgba(kInk));
        }
    }

    const QString text = f == 0 ? QStringLiteral("No force: one charge is zero")
                                : sig(std::fabs(f)) + QStringLiteral(" N each way: ") +
                                      (f > 0 ? QStringLiteral("they repel") : QStringLiteral("they attract"));
    const LabelPainter label = labelPainter(text, rgba(kInk), 15);
    const QPointF topLeft(size.width() / 2 - label.width() / 2, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(topLeft - QPointF(10, 4), label.size() + QSizeF(20, 8)), 8, 8);
    label.paint(p, topLeft);
    p.restore();
}

void paintScope(QPainter& p, const QSizeF& size, const Electroscope& scope) {
    if (!roomFor(size)) return;
    const double w = size.width(), h = size.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    const QPointF jarCentre(0.45 * w, 0.62 * h);
    const QSizeF jarSize(0.36 * w, 0.42 * h);
    p.setPen(strokePaint(rgba(kSlate), 2));
    p.setBrush(QColor::fromRgba(0xFFF1F5F9));
    p.drawRoundedRect(QRectF(jarCentre - QPointF(jarSize.width() / 2, jarSize.height() / 2), jarSize), 18, 18);

    const QPointF cap(0.45 * w, 0.28 * h);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(kGold));
    p.drawRoundedRect(QRectF(cap - QPointF(45, 7), QSizeF(90, 14)), 4, 4);
    const QPointF pivot(0.45 * w, jarCentre.y() - 10);
    p.setPen(strokePaint(rgba(kGold), 6));
    p.drawLine(cap + QPointF(0, 7), pivot);

    const double alpha = 0.7 * scope.spread();
    const double d = 0.42 * jarSize.height();
    p.setPen(strokePaint(rgba(kLeaf), 5));
    for (int s : {-1, 1}) p.drawLine(pivot, pivot + QPointF(s * d * std::sin(alpha), d * std::cos(alpha)));

    const double leaves = scope.leaves();
    if (leaves != 0) {
        const int sign = leaves > 0 ? 1 : -1;
        for (int s : {-1, 1})
            for (double f : {0.45, 0.8})
                mark(p, pivot + QPointF(s * (f * d * std::sin(alpha) + 14), f * d * std::cos(alpha)), sign);
    }

    const double markY = cap.y() - 16;
    if (scope.rod != 0) {
        for (double dx : {-28.0, 0.0, 28.0}) mark(p, QPointF(cap.x() + dx, markY), -scope.rod);
        p.save();
        p.translate(cap + QPointF(70, -70));
        p.rotate(-0.5 * 180 / std::numbers::pi);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(scope.rod < 0 ? 0xFF93C5FD : 0xFFFCA5A5));
        p.drawRoundedRect(QRectF(-75, -8, 150, 16), 8, 8);
        for (double x : {-50.0, -25.0, 0.0, 25.0, 50.0}) mark(p, QPointF(x, 0), scope.rod, 4);
        p.restore();
    } else if (!scope.earthed && scope.charge != 0) {
        for (double dx : {-28.0, 28.0}) mark(p, QPointF(cap.x() + dx, markY), scope.charge);
    }

    if (scope.earthed) {
        const QPointF e = cap + QPointF(-60, 0);
        p.setPen(strokePaint(rgba(kBrown), 10));
        p.drawLine(e, cap + QPointF(-45, 0));
        p.setPen(strokePaint(rgba(kSlate), 1.6));
        p.drawLine(e, e + QPointF(0, 60));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(e.x() - 14 + 5 * i, e.y() + 60 + 6 * i), QPointF(e.x() + 14 - 5 * i, e.y() + 60 + 6 * i));
        centredText(p, QStringLiteral("earth"), rgba(kMuted), 12, e.x(), e.y() + 82, 600);
    }

    caption(p, size, QStringLiteral("The leaves are ") + scope.leavesText());
    p.restore();
}

namespace {

// One capacitor: its plates across the wire at `at`, and its three-line label.
void cap(QPainter& p, const QPointF& at, const QString& name, const QString& label) {
    p.setPen(strokePaint(rgba(kInk), 3));
    for (double dx : {-5.0, 5.0}) p.drawLine(QPointF(at.x() + dx, at.y() - 16), QPointF(at.x() + dx, at.y() + 16));
    centredText(p, name + u'\n' + label, rgba(kInk), 11.5, at.x(), at.y() + 22, 600);
}

} // namespace

void paintBank(QPainter& p, const QSizeF& size, const Bank& bank) {
    if (!roomFor(size)) return;
    const double w = size.width(), h = size.height();
    const double a = 0.12 * w, c = 0.88 * w, m = (a + c) / 2, b = 0.78 * h, r = 0.3 * h;
    const QPen wire = strokePaint(rgba(kInk), 2);
    auto line = [&](double x1, double y1, double x2, double y2) {
        p.setPen(wire);
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    line(a, b, m - 8, b);
    line(m + 8, b, c, b);
    p.setPen(strokePaint(rgba(kInk), 3));
    p.drawLine(QPointF(m - 8, b - 18), QPointF(m - 8, b + 18));
    p.setPen(strokePaint(rgba(kInk), 5));
    p.drawLine(QPointF(m + 8, b - 10), QPointF(m + 8, b + 10));
    centredText(p, n(bank.volts) + QStringLiteral(" V"), rgba(kInk), 13, m, b + 22);

    line(a, b, a, r);
    line(c, b, c, r);

    const auto each = bank.each();
    auto capAt = [&](int i, const QPointF& at) {
        const auto share = each[std::size_t(i)];
        cap(p, at, QStringLiteral("C") + QString::number(i + 1),
            n(bank.caps[std::size_t(i)]) + QStringLiteral(" \u03BCF\n") + sig(share.charge) + QStringLiteral(" \u03BCC, ") +
                sig(share.volts) + QStringLiteral(" V"));
    };
    switch (bank.joined) {
    case Joined::Series: {
        double from = a;
        for (int k = 1; k <= 3; ++k) {
            const double x = a + k * (c - a) / 4;
            line(from, r, x - 5, r);
            capAt(k - 1, QPointF(x, r));
            from = x + 5;
        }
        line(from, r, c, r);
        break;
    }
    case Joined::Parallel: {
        line(a, r, a, r - 60);
        line(c, r, c, r - 60);
        int i = 0;
        for (double y : {r - 60, r + 30, r + 120}) {
            line(a, y, m - 5, y);
            line(m + 5, y, c, y);
            capAt(i++, QPointF(m, y));
        }
        break;
    }
    case Joined::Mixed: {
        const double x1 = a + 0.28 * (c - a), pc = a + 0.66 * (c - a);
        line(a, r, x1 - 5, r);
        capAt(0, QPointF(x1, r));
        line(x1 + 5, r, pc - 70, r);
        line(pc + 70, r, c, r);
        int i = 1;
        for (double y : {r - 50, r + 50}) {
            line(pc - 70, y, pc - 5, y);
            line(pc + 5, y, pc + 70, y);
            capAt(i++, QPointF(pc, y));
        }
        line(pc - 70, r - 50, pc - 70, r + 50);
        line(pc + 70, r - 50, pc + 70, r + 50);
        break;
    }
    }

    caption(p, size, joinedLabel(bank.joined) + QStringLiteral(": C = ") + sig(bank.total()) +
                         QStringLiteral(" \u03BCF, Q = ") + sig(bank.charge()) + QStringLiteral(" \u03BCC"));
    p.restore();
}

void paintPlates(QPainter& p, const QSizeF& size, double areaCm2, double gapMm, const Dielectric& dielectric) {
    if (!roomFor(size) || !(areaCm2 >= 0) || !(gapMm >= 0)) return;
    const double W = size.width(), H = size.height();
    const QPointF o(W / 2, H / 2 + 10);
    const double g = 26 * gapMm + 20;
    const double len = 80 + 220 * std::sqrt(areaCm2 / 400);
    const double left = o.x() - len / 2, right = o.x() + len / 2;
    const QRectF top(left, o.y() - g / 2 - 12, len, 12);
    const QRectF bottom(left, o.y() + g / 2, len, 12);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    if (dielectric.permittivity > 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(faded(0xFFFDE68A, std::min(0.1 * dielectric.permittivity + 0.25, 1.0)));
        p.drawRect(QRectF(QPointF(left + 4, top.bottom()), QPointF(right - 4, bottom.top())));
    }

    for (double x = left + 16; x < right - 8; x += 26) {
        const QPointF from(x, top.bottom() + 3), to(x, bottom.top() - 3);
        p.setPen(strokePaint(rgba(kGrey), 1.2));
        p.drawLine(from, to - QPointF(0, 7));
        triangle(p, to, to - QPointF(3.5, 7), to - QPointF(-3.5, 7), rgba(kGrey));
    }

    p.setPen(Qt::NoPen);
    p.setBrush(faded(kRed, 0.85));
    p.drawRect(top);
    p.setBrush(faded(kBlue, 0.85));
    p.drawRect(bottom);

    for (double x = left + 14; x < right - 6; x += 22) {
        mark(p, QPointF(x, top.top() - 10), 1, 4);
        mark(p, QPointF(x, bottom.bottom() + 10), -1, 4);
    }

    const LabelPainter gap = labelPainter(QStringLiteral("d = ") + n(gapMm) + QStringLiteral(" mm"), rgba(kInk), 13);
    gap.paint(p, QPointF(right + 16, o.y() - gap.height() / 2));
    const LabelPainter area =
        labelPainter(QStringLiteral("A = ") + n(areaCm2) + QStringLiteral(" cm\u00B2"), rgba(kInk), 13);
    area.paint(p, QPointF(o.x() - area.width() / 2, top.top() - 40));
    const LabelPainter name = labelPainter(dielectric.name, rgba(kMuted), 12, 600);
    name.paint(p, QPointF(left - 14 - name.width(), o.y() - name.height() / 2));
    const double pF = plateCapacitance(dielectric.permittivity, areaCm2, gapMm) * 1e12;
    caption(p, size, QStringLiteral("C = ") + sig(pF) + QStringLiteral(" pF"), 16);
    p.restore();
}

void drawElectrostaticsTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF a(c.cx - 56, c.cy), b(c.cx + 56, c.cy);
    p.setPen(c.faint);
    p.setBrush(Qt::NoBrush);
    for (double k : {-1.6, -0.8, 0.8, 1.6}) {
        QPainterPath curve(QPointF(a.x() + 14, a.y()));
        curve.quadTo(QPointF(c.cx, c.cy + 34 * k), QPointF(b.x() - 14, b.y()));
        p.drawPath(curve);
    }
    p.drawLine(QPointF(a.x() + 14, a.y()), QPointF(b.x() - 14, b.y()));
    const QPen sign(QBrush(Qt::white), 3, Qt::SolidLine, Qt::RoundCap);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFFFD27A));
    p.drawEllipse(a, 15, 15);
    c.stroke(a - QPointF(7, 0), a + QPointF(7, 0), sign);
    c.stroke(a - QPointF(0, 7), a + QPointF(0, 7), sign);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(b, 15, 15);
    QPen minus = sign;
    minus.setColor(rgba(kBrown));
    c.stroke(b - QPointF(7, 0), b + QPointF(7, 0), minus);
    p.restore();
}

} // namespace qb::electrostatics
