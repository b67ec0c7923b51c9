#include "quillbrook_desktop/screens/tools/foodtests/foodtests_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qb::foodtests {
namespace {

QColor argb(quint32 c) { return QColor::fromRgba(c); }

const QColor kInk = argb(0xFF1B1F3B);
const QColor kMuted = argb(0xFF5F6690);
constexpr quint32 kLime = 0xFF65A30D;

bool roomFor(const QSizeF& size) {
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

// A text centred on x with its top at y.
void centred(QPainter& p, const QString& text, double x, double top, const QColor& colour, double size, int weight) {
    const LabelPainter l = labelPainter(text, colour, size, weight);
    l.paint(p, {x - l.width() / 2, top});
}

// A rectangle whose two bottom corners are rounded with radius r (held to
// what fits).
QPainterPath roundedBottom(const QRectF& r, double radius) {
    QPainterPath path;
    const double rad = std::max(0.0, std::min({radius, r.width() / 2, r.height()}));
    path.moveTo(r.topLeft());
    path.lineTo(r.left(), r.bottom() - rad);
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * rad, 2 * rad, 2 * rad), 180, 90);
    path.lineTo(r.right() - rad, r.bottom());
    path.arcTo(QRectF(r.right() - 2 * rad, r.bottom() - 2 * rad, 2 * rad, 2 * rad), 270, 90);
    path.lineTo(r.topRight());
    path.closeSubpath();
    return path;
}

// One test tube in `r`: its contents from 0.35 of its height down, the
// precipitate's darker band at the bottom, the red-stained layer on top.
void tube(QPainter& p, const QRectF& r, const QColor& colour, bool layer, bool precipitate) {
    const double h = r.height(), w = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(roundedBottom(QRectF(r.left(), r.top() + 0.35 * h, w, 0.65 * h), w / 2));
    if (precipitate) {
        const QColor dark = QColor::fromRgbF(colour.redF() * 0.8f, colour.greenF() * 0.8f, colour.blueF() * 0.8f, colour.alphaF());
        p.setBrush(dark);
        p.drawPath(roundedBottom(QRectF(r.left(), r.bottom() - 0.14 * h, w, 0.14 * h), w / 2));
    }
    if (layer) p.fillRect(QRectF(r.left() + 1, r.top() + 0.35 * h, w - 2, 0.1 * h), argb(0xFFDC2626));
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(argb(0xFF64748B), 2.4));
    p.drawPath(roundedBottom(r, w / 2));
}

QColor before(FoodTest test) {
    switch (test) {
    case FoodTest::iodine: return argb(0xFFB45309);
    case FoodTest::benedict:
    case FoodTest::nonReducing: return argb(0xFF2563EB);
    case FoodTest::biuret: return argb(0xFF60A5FA);
    case FoodTest::sudan: return argb(0xFFEFF6FF);
    case FoodTest::greaseSpot: return argb(0xFFFFFBEB);
    }
    return Qt::white;
}

bool heated(FoodTest test) { return test == FoodTest::benedict || test == FoodTest::nonReducing; }

// The microscope's parts in its own units, filled lit or slate.
void microscopeBody(QPainter& p, Part picked) {
    const QColor lit = argb(kLime), slate = argb(0xFF94A3B8);
    auto fill = [&](Part part) { p.setBrush(part == picked ? lit : slate); };
    p.setPen(Qt::NoPen);
    fill(Part::base);
    p.drawRoundedRect(QRectF(QPointF(-90, 170), QPointF(110, 196)), 8, 8);
    fill(Part::arm);
    QPainterPath arm;
    arm.moveTo(40, 170);
    arm.quadTo(110, 60, 60, -120);
    arm.lineTo(36, -110);
    arm.quadTo(78, 50, 14, 170);
    arm.closeSubpath();
    p.drawPath(arm);
    fill(Part::stage);
    p.drawRect(QRectF(QPointF(-90, 40), QPointF(60, 54)));
    p.drawRect(QRectF(QPointF(-74, 32), QPointF(-44, 40)));
    p.drawRect(QRectF(QPointF(-10, 32), QPointF(20, 40)));
    fill(Part::diaphragm);
    p.drawRect(QRectF(QPointF(-30, 54), QPointF(0, 62)));
    fill(Part::mirror);
    p.drawEllipse(QRectF(QPointF(-44, 100), QPointF(14, 126)));
    p.setBrush(argb(0xFFCBD5E1));
    p.drawRect(QRectF(QPointF(-34, -150), QPointF(-8, -20)));
    fill(Part::eyepiece);
    p.drawRect(QRectF(QPointF(-38, -190), QPointF(-4, -150)));
    fill(Part::nosepiece);
    p.drawRoundedRect(QRectF(QPointF(-50, -30), QPointF(8, -14)), 6, 6);
    fill(Part::objective);
    p.drawRect(QRectF(QPointF(-46, -14), QPointF(-34, 16)));
    p.drawRect(QRectF(QPointF(-26, -14), QPointF(-14, 26)));
    p.drawRect(QRectF(QPointF(-6, -14), QPointF(6, 12)));
    fill(Part::coarse);
    p.drawEllipse(QPointF(66, -40), 18, 18);
    fill(Part::fine);
    p.drawEllipse(QPointF(66, 4), 11, 11);
}

void fieldOfView(QPainter& p, const QSizeF& size, double magnification) {
    const double rho = fieldRadius(size);
    if (!(rho > 0)) return;
    const QPointF c(0.8 * size.width(), 0.4 * size.height());
    const double v = cellWidth(magnification), h = 0.45 * v;
    p.save();
    QPainterPath disc;
    disc.addEllipse(c, rho, rho);
    p.setClipPath(disc, Qt::IntersectClip);
    p.fillPath(disc, argb(0xFFFEFCE8));
    p.setPen(strokePaint(argb(kLime), 1));
    p.setBrush(Qt::NoBrush);
    const QColor nucleus = paintColour(0xFF7C3AED, 0.6);
    const bool nuclei = v > 22;
    for (double y = c.y() - rho; y < c.y() + rho; y += h) {
        const bool odd = std::llround(y / h) % 2 != 0;
        for (double x = c.x() - rho - (odd ? v / 2 : 0); x < c.x() + rho; x += v) {
            p.drawRect(QRectF(x, y, v, h));
            if (nuclei) {
                p.save();
                p.setPen(Qt::NoPen);
                p.setBrush(nucleus);
                p.drawEllipse(QPointF(x + 0.3 * v, y + h / 2), 0.18 * h, 0.18 * h);
                p.restore();
            }
        }
    }
    p.restore();
    p.setPen(strokePaint(kInk, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, rho, rho);
    centred(p, QStringLiteral("Onion cells at ×") + n(magnification), c.x(), c.y() + rho + 10, kInk, 13, 700);
}

} // namespace

double microscopeScale(const QSizeF& size) {
    return safeClamp(std::min(size.width() / 640, size.height() / 460), 0.55, 1.3);
}

double fieldRadius(const QSizeF& size) { return safeClamp(std::min(0.17 * size.width(), 110.0), 0, 110); }

double cellWidth(double magnification) { return 22 * std::log(std::max(0.0, magnification) / 20 + 1) + 6; }

QPointF partAnchor(Part part) {
    switch (part) {
    case Part::eyepiece: return {-21, -170};
    case Part::objective: return {-20, 10};
    case Part::nosepiece: return {-21, -22};
    case Part::coarse: return {66, -40};
    case Part::fine: return {66, 4};
    case Part::stage: return {-15, 47};
    case Part::diaphragm: return {-15, 58};
    case Part::mirror: return {-15, 113};
    case Part::arm: return {70, 40};
    case Part::base: return {10, 183};
    }
    return {};
}

bool labelledRight(Part part) { return partAnchor(part).x() >= 0; }

void paintBench(QPainter& p, const QSizeF& size, const Food& food, FoodTest test) {
    if (!roomFor(size)) return;
    const double w = size.width(), h = size.height();
    const FoodResult r = runTest(food, test);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(QRectF(QPointF(0, 0), size));
    centred(p, food.name + QStringLiteral(": ") + labelOf(test), w / 2, 8, kInk, 15, 700);
    if (test == FoodTest::greaseSpot) {
        const QRectF sheet(w / 4, h / 4, w / 2, h / 2);
        p.setBrush(argb(0xFFFFFBEB));
        p.setPen(strokePaint(argb(0xFFCBD5E1), 1.4));
        p.drawRect(sheet);
        if (r.spot) {
            p.setBrush(paintColour(0xFFFDE68A, 0.7));
            p.setPen(strokePaint(paintColour(0xFFD97706, 0.4), 1));
            p.drawEllipse(sheet.center(), 45, 32);
        }
        centred(p,
                r.spot ? QStringLiteral("A translucent spot: light shines through it")
                       : QStringLiteral("The damp patch has dried away"),
                sheet.center().x(), sheet.bottom() + 14, kInk, 13, 600);
        p.restore();
        return;
    }
    const QRectF first(0.3 * w - 23, 0.25 * h, 46, 0.5 * h), second(0.65 * w - 23, 0.25 * h, 46, 0.5 * h);
    tube(p, first, before(test), false, false);
    tube(p, second, argb(r.colour), r.layer, heated(test) && r.positive);

    const double y = 0.5 * h;
    const QPointF from(first.right() + 16, y), to(second.left() - 16, y);
    if (to.x() - from.x() > 9) {
        p.setPen(strokePaint(kMuted, 2));
        p.drawLine(from, to);
        p.setPen(Qt::NoPen);
        p.setBrush(kMuted);
        p.drawPolygon(QPolygonF{to, to + QPointF(-9, -5), to + QPointF(-9, 5)});
        if (heated(test)) centred(p, QStringLiteral("heat"), (from.x() + to.x()) / 2, y - 22, kMuted, 12, 600);
    }
    centred(p, QStringLiteral("at first"), first.center().x(), first.bottom() + 12, kInk, 13, 600);
    centred(p, r.positive ? QStringLiteral("positive") : QStringLiteral("negative"), second.center().x(), second.bottom() + 12, kInk,
            13, 600);
    p.restore();
}

void paintMicroscope(QPainter& p, const QSizeF& size, Part part, double magnification) {
    if (!roomFor(size)) return;
    const double s = microscopeScale(size);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.save();
    p.translate(0.32 * size.width(), size.height() / 2 + 10);
    p.scale(s, s);
    microscopeBody(p, part);
    const QPointF anchor = partAnchor(part);
    const bool right = labelledRight(part);
    const QPointF end(right ? 120 : -190, anchor.y());
    p.setPen(strokePaint(argb(kLime), 1.6));
    p.drawLine(anchor, end);
    const LabelPainter l = labelPainter(labelOf(part), argb(0xFF3F6212), 14, 700);
    l.paint(p, {right ? 126 : -196 - l.width(), anchor.y() - l.height() / 2});
    p.restore();
    fieldOfView(p, size, std::isfinite(magnification) ? magnification : 0);
    p.restore();
}

void drawFoodTestsTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    const double cx = c.cx, h = c.h;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto& [x, brush] : {std::pair{cx - 70, c.ghost}, std::pair{cx - 30, c.gold}}) {
        p.setPen(Qt::NoPen);
        p.setBrush(brush);
        p.drawPath(roundedBottom(QRectF(QPointF(x - 12, 0.45 * h), QPointF(x + 12, h - 22)), 12));
        QPen outline = c.line;
        outline.setWidthF(3);
        p.setPen(outline);
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedBottom(QRectF(QPointF(x - 12, 22), QPointF(x + 12, h - 22)), 12));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c.solid);
    p.drawRect(QRectF(cx + 30, h - 24, 70, 10));
    QPen white = c.line;
    white.setCapStyle(Qt::RoundCap);
    white.setWidthF(4);
    p.setPen(white);
    p.drawLine(QPointF(cx + 80, h - 24), QPointF(cx + 80, 0.3 * h));
    white.setWidthF(8);
    p.setPen(white);
    p.drawLine(QPointF(cx + 56, 0.2 * h), QPointF(cx + 56, 0.62 * h));
    white.setWidthF(3);
    p.setPen(white);
    p.drawLine(QPointF(cx + 36, 0.55 * h), QPointF(cx + 84, 0.55 * h));
    p.restore();
}

} // namespace qb::foodtests
