#include "quillbrook_desktop/screens/tools/separation/separation_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qb::separation {
namespace {

QColor argb(quint32 c) { return QColor::fromRgba(c); }

const QColor kDark = argb(0xFF1B1F3B);
const QColor kGrey = argb(0xFF5F6690);

bool roomFor(const QSizeF& size) {
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

// The part of the canvas a drawing's labels keep to, in the drawing's own
// units, 4 canvas pixels in from each side; empty: anywhere.
struct Inside {
    QRectF r{};
    static Inside canvas(const QSizeF& size) { return {QRectF(QPointF(0, 0), size).adjusted(4, 4, -4, -4)}; }
    // The canvas as seen from a drawing moved to `origin` and scaled by `scale`.
    static Inside scaled(const QSizeF& size, QPointF origin, double scale) {
        const QRectF c = canvas(size).r;
        return {QRectF((c.topLeft() - origin) / scale, (c.bottomRight() - origin) / scale)};
    }
    // The left edge a label of this width starting at x keeps to: moved in
    // from whichever side it runs past, when it fits at all.
    double left(double x, double width) const {
        if (r.isEmpty() || width > r.width()) return x;
        return std::clamp(x, r.left(), r.right() - width);
    }
};

// A text in 12 px, weight 600, centred vertically on the point; starting at
// it, or ending at it when `left`; moved in to stay on the canvas.
void label(QPainter& p, const QString& text, QPointF at, bool left = false, const QColor& colour = kDark, double size = 12,
           int weight = 600, const Inside& inside = {}) {
    const LabelPainter l = labelPainter(text, colour, size, weight, std::nullopt, Qt::AlignLeft);
    l.paint(p, {inside.left(left ? at.x() - l.width() : at.x(), l.width()), at.y() - l.height() / 2});
}

void centredText(QPainter& p, const QString& text, QPointF topCentre, const QColor& colour, double size, int weight) {
    const LabelPainter l = labelPainter(text, colour, size, weight);
    l.paint(p, {topCentre.x() - l.width() / 2, topCentre.y()});
}

// A line from start to end, then the label 4 px beyond the end. A label
// that would run past the canvas draws its line shorter (never back past
// 8 px beyond the start), and is then moved in whole.
void pointer(QPainter& p, const QString& text, QPointF start, QPointF end, const Inside& inside) {
    const bool right = end.x() >= start.x();
    if (!inside.r.isEmpty()) {
        const double width = labelPainter(text, kDark, 12, 600, std::nullopt, Qt::AlignLeft).width();
        if (right && end.x() + 4 + width > inside.r.right())
            end.setX(std::max(inside.r.right() - 4 - width, start.x() + 8));
        else if (!right && end.x() - 4 - width < inside.r.left())
            end.setX(std::min(inside.r.left() + 4 + width, start.x() - 8));
    }
    p.setPen(strokePaint(kGrey, 1));
    p.drawLine(start, end);
    label(p, text, {end.x() + (right ? 4 : -4), end.y()}, !right, kDark, 12, 600, inside);
}

// The bottom `fraction` of the rectangle filled, then an open outline.
void beaker(QPainter& p, const QRectF& r, const QColor& colour, double fraction) {
    p.fillRect(QRectF(r.left(), r.bottom() - r.height() * fraction, r.width(), r.height() * fraction), colour);
    p.setPen(strokePaint(argb(0xFF64748B), 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{r.topLeft(), r.bottomLeft(), r.bottomRight(), r.topRight()});
}

void burner(QPainter& p, QPointF at) {
    const double x = at.x(), y = at.y();
    QPainterPath flame({x - 8, y + 14});
    flame.quadTo({x - 10, y - 6}, {x, y - 18});
    flame.quadTo({x + 10, y - 6}, {x + 8, y + 14});
    flame.closeSubpath();
    p.fillPath(flame, argb(0xFFF59E0B));
    p.fillRect(QRectF(x - 20, y + 34 - 7, 40, 14), argb(0xFF94A3B8));
    p.fillRect(QRectF(x - 3, y + 56 - 22, 6, 44), argb(0xFF64748B));
}

// Simple or fractional distillation: flask, neck or column, thermometer,
// side arm with its Liebig condenser, receiver and burner.
void distillation(QPainter& p, bool fractional, const Inside& inside) {
    const QColor glass = argb(0xFF64748B), water = argb(0xFFCFE6F8);
    const double t = fractional ? -130 : -50;
    p.setPen(strokePaint(glass, 2));
    p.setBrush(water);
    p.drawEllipse(QPointF(-150, 50), 50, 50);
    p.fillRect(QRectF(QPointF(-160, t), QPointF(-140, 4)), Qt::white);
    p.drawLine(QPointF(-160, t), QPointF(-160, 4));
    p.drawLine(QPointF(-140, t), QPointF(-140, 4));
    if (fractional) {
        p.setPen(strokePaint(glass, 1.2));
        p.setBrush(Qt::NoBrush);
        for (double y = t + 20; y < -10; y += 16) p.drawEllipse(QPointF(-150, y), 5, 5);
    }
    p.setPen(strokePaint(kDark, 2));
    p.drawLine(QPointF(-150, t - 50), QPointF(-150, t + 16));
    p.setPen(Qt::NoPen);
    p.setBrush(argb(0xFFB91C1C));
    p.drawEllipse(QPointF(-150, t + 16), 4, 4);

    const QPointF a(-140, t + 16), b(110, 60);
    p.setPen(strokePaint(glass, 2.4));
    p.drawLine(a, b);
    const QLineF arm(a, b);
    const double length = arm.length();
    const QPointF along = (b - a) / length;
    const QPointF across(-along.y(), along.x());
    const QPointF j0 = a + along * 70, j1 = a + along * (length - 30);
    QPolygonF jacket{j0 + across * 14, j1 + across * 14, j1 - across * 14, j0 - across * 14};
    QColor jacketFill = argb(0xFFDBEAFE);
    jacketFill.setAlphaF(0.7);
    p.setBrush(jacketFill);
    p.setPen(strokePaint(glass, 2));
    p.drawPolygon(jacket);
    p.drawLine(j0 + across * 14, j0 + across * 30);
    p.drawLine(j1 - across * 14, j1 - across * 30);
    beaker(p, QRectF(QPointF(80, 70), QPointF(140, 140)), water, 0.4);
    burner(p, {-150, 120});

    pointer(p, QStringLiteral("thermometer at the side arm"), {-150, t - 30}, {-90, t - 40}, inside);
    if (fractional) pointer(p, QStringLiteral("fractionating column"), {-160, (50 + t) / 2 - 20}, {-180, t + 10}, inside);
    // From the jacket's upper edge, up and to the right: clear of the
    // receiver below the arm's end.
    const QPointF edge = (j0 + j1) / 2 - across * 14;
    pointer(p, QStringLiteral("Liebig condenser (cold water)"), edge, edge + QPointF(30, -46), inside);
    pointer(p, QStringLiteral("distillate"), {140, 120}, {170, 160}, inside);
}

} // namespace

void paintChromatogram(QPainter& p, const QSizeF& size, double front) {
    if (!roomFor(size)) return;
    const double W = size.width(), H = size.height();
    const double a = 0.12 * W, r = 0.88 * W, top = 40, bottom = H - 50;
    const double b = H - 90;
    const double k = (b - 70) / 12;
    if (k <= 0 || r <= a) return;
    front = safeClamp(front, 0, 12);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(a - 20, b + 12), QPointF(r + 20, H - 40)), argb(0xFFE0F2FE));
    p.fillRect(QRectF(QPointF(a, top), QPointF(r, bottom)), Qt::white);
    const double frontY = b - front * k;
    p.fillRect(QRectF(QPointF(a, frontY), QPointF(r, bottom)), argb(0xFFF0F9FF));
    p.setPen(strokePaint(argb(0xFFCBD5E1), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(QPointF(a, top), QPointF(r, bottom)));

    p.setPen(strokePaint(kDark, 1));
    p.drawLine(QPointF(a, b), QPointF(r, b));
    const Inside inside = Inside::canvas(size);
    label(p, QStringLiteral("base line (pencil)"), {r + 6, b}, false, kDark, 12, 600, inside);
    if (front > 0) {
        p.setPen(strokePaint(argb(0xFF2563EB), 1.6));
        p.drawLine(QPointF(a, frontY), QPointF(r, frontY));
        label(p, QStringLiteral("solvent front, ") + n(front) + QStringLiteral(" cm"), {r + 6, frontY}, false, kDark, 12, 600,
              inside);
    }
    for (int cm = 0; cm <= 12; cm += 2) {
        const double y = b - cm * k;
        p.setPen(strokePaint(argb(0xFF64748B), 1.2));
        p.drawLine(QPointF(a, y), QPointF(a + 8, y));
        label(p, QString::number(cm), {a - 12, y}, true, kGrey, 10.5, 600);
    }
    const QList<ChromaSample>& samples = chromaSamples();
    for (int i = 0; i < samples.size(); ++i) {
        const double x = a + (r - a) * (i + 1) / 7;
        const ChromaSample& s = samples[i];
        p.setPen(Qt::NoPen);
        if (front == 0) {
            p.setBrush(s.dyes.size() == 1 ? argb(s.dyes[0].colour) : argb(0xFF1F2937));
            p.drawEllipse(QPointF(x, b), 6, 6);
        } else {
            for (const Dye& d : s.dyes) {
                QColor c = argb(d.colour);
                c.setAlphaF(0.9);
                p.setBrush(c);
                const double h = 0.4 * front + 11;
                p.drawEllipse(QRectF(x - 8, b - d.rf * front * k - h / 2, 16, h));
            }
        }
        centredText(p, s.name, {x, b + 16}, kDark, 13, 700);
    }
    p.restore();
}

void paintHeatingCurve(QPainter& p, const QSizeF& size, double minutes) {
    if (!roomFor(size)) return;
    const double W = size.width(), H = size.height();
    const double left = 56, right = 0.66 * W, top = 30, b = H - 50;
    if (right <= left || b <= top) return;
    minutes = safeClamp(minutes, 0, 30);
    auto X = [&](double t) { return left + t * (right - left) / 30; };
    auto Y = [&](double T) { return b - (T - 20) * (b - top) / 90; };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int T = 20; T <= 110; T += 10) {
        p.setPen(strokePaint(argb(0xFFE3E7F7), 1));
        p.drawLine(QPointF(left, Y(T)), QPointF(right, Y(T)));
        label(p, QString::number(T), {left - 6, Y(T)}, true, kGrey, 10.5, 600);
    }
    for (int t = 0; t <= 30; t += 5) centredText(p, QString::number(t), {X(t), b + 6}, kGrey, 10.5, 600);
    p.setPen(strokePaint(kDark, 1.6));
    p.drawLine(QPointF(left, top), QPointF(left, b));
    p.drawLine(QPointF(left, b), QPointF(right, b));
    centredText(p, QStringLiteral("heating time (min)"), {(left + right) / 2, b + 24}, kDark, 12, 600);
    label(p, QStringLiteral("°C"), {22, 8});
    for (const auto& [T, text] : {std::pair{78.0, "ethanol boils, 78 °C"}, std::pair{100.0, "water boils, 100 °C"}}) {
        p.setPen(strokePaint(argb(0xFFCBD5E1), 1));
        p.drawLine(QPointF(left, Y(T)), QPointF(right, Y(T)));
        label(p, QString::fromUtf8(text), {right - 4, Y(T) - 10}, true);
    }
    QPainterPath curve({X(0), Y(25)});
    for (int i = 1; i <= 600 && i * 0.05 <= minutes + 1e-9; ++i) curve.lineTo(X(i * 0.05), Y(distilAt(i * 0.05).temperature));
    p.setPen(strokePaint(argb(0xFF7C3AED), 2.8, true));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    const DistilState now = distilAt(minutes);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(0xFFB91C1C));
    p.drawEllipse(QPointF(X(minutes), Y(now.temperature)), 6, 6);

    const struct {
        double x;
        double volume;
        quint32 colour;
        const char* name;
    } cylinders[] = {{0.72 * W, now.ethanol, 0xFFFDE68A, "ethanol"}, {0.72 * W + 70, now.water, 0xFFCFE6F8, "water"}};
    for (const auto& c : cylinders) {
        const double y0 = 0.35 * H, y1 = 0.75 * H;
        const double filled = (y1 - y0) * c.volume / 60;
        p.fillRect(QRectF(c.x, y1 - filled, 50, filled), argb(c.colour));
        p.setPen(strokePaint(argb(0xFF64748B), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{{c.x, y0}, {c.x, y1}, {c.x + 50, y1}, {c.x + 50, y0}});
        centredText(p, QString::fromLatin1(c.name) + u'\n' + n(c.volume) + QStringLiteral(" cm³"), {c.x + 25, y1 + 8}, kDark, 11.5,
                    600);
    }
    p.restore();
}

void paintTower(QPainter& p, const QSizeF& size) {
    if (!roomFor(size)) return;
    const double W = size.width(), H = size.height();
    const double x = 0.2 * W, w = 0.18 * W, top = 30, bottom = H - 50;
    if (bottom <= top || w <= 16) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient heat(0, bottom, 0, top);
    heat.setColorAt(0, argb(0xFFFCA5A5));
    heat.setColorAt(1, argb(0xFFDBEAFE));
    p.setBrush(heat);
    p.setPen(strokePaint(kDark, 2));
    p.drawRoundedRect(QRectF(x, top, w, bottom - top), 16, 16);
    const QList<Fraction>& fractions = crudeFractions();
    for (int i = 0; i < fractions.size(); ++i) {
        const double y = 30 + (H - 80) / 8 * (i + 0.8);
        p.setPen(strokePaint(Qt::white, 2));
        p.drawLine(QPointF(x + 8, y), QPointF(x + w - 8, y));
        p.setPen(strokePaint(kDark, 2));
        p.drawLine(QPointF(x + w, y), QPointF(x + w + 40, y));
        label(p, fractions[i].name + QStringLiteral(", ") + fractions[i].range, {x + w + 48, y}, false, kDark, 12, 600,
              Inside::canvas(size));
    }
    const LabelPainter crude = labelPainter(QStringLiteral("crude oil, heated\nto about 400 °C"), kDark, 12, 600, std::nullopt,
                                            Qt::AlignRight);
    crude.paint(p, {x - 16 - crude.width(), H - 90});
    p.setPen(strokePaint(kDark, 2.4));
    p.drawLine(QPointF(x - 16, H - 70), QPointF(x, H - 70));
    label(p, QStringLiteral("cooler"), {x - 8, 46}, true, kGrey);
    label(p, QStringLiteral("hotter"), {x - 8, H - 120}, true, kGrey);
    p.restore();
}

void paintApparatus(QPainter& p, const QSizeF& size, std::optional<SepMethod> method, const SepMixture& mixture) {
    // Too small to hold even the title: nothing.
    if (!roomFor(size) || size.width() < 32 || size.height() < 32) return;
    const double W = size.width(), H = size.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!method) {
        const LabelPainter l = labelPainter(QStringLiteral("Pick a method: its apparatus appears here."), kGrey, 15, 600, W);
        l.paint(p, {(W - l.width()) / 2, (H - l.height()) / 2});
        p.restore();
        return;
    }
    centredText(p, labelOf(*method), {W / 2, 6}, kDark, 16, 700);
    p.translate(W / 2, H / 2 + 14);
    const double scale = safeClamp(std::min(W / 640, H / 420), 0.55, 1.4);
    p.scale(scale, scale);
    const Inside inside = Inside::scaled(size, {W / 2, H / 2 + 14}, scale);
    const QColor glass = argb(0xFF64748B), water = argb(0xFFCFE6F8), sand = argb(0xFFC2A878), falling = argb(0xFF60A5FA);
    switch (*method) {
    case SepMethod::filtration: {
        p.setPen(Qt::NoPen);
        p.setBrush(argb(0xFFF8FAFC));
        p.drawPolygon(QPolygonF{{-70, -150}, {70, -150}, {10, -70}, {-10, -70}});
        p.setBrush(argb(0xFFE7E5E4));
        p.drawPolygon(QPolygonF{{-60, -142}, {60, -142}, {0, -80}});
        p.setBrush(sand);
        p.drawPolygon(QPolygonF{{-30, -98}, {30, -98}, {0, -80}});
        p.setPen(strokePaint(glass, 2.4));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{{-70, -150}, {-10, -70}, {-10, -30}});
        p.drawPolyline(QPolygonF{{70, -150}, {10, -70}, {10, -30}});
        p.fillRect(QRectF(QPointF(-66, 86), QPointF(66, 110)), water);
        p.drawPolyline(QPolygonF{{-16, -40}, {-16, 0}, {-80, 110}, {80, 110}, {16, 0}, {16, -40}});
        p.setPen(Qt::NoPen);
        p.setBrush(falling);
        for (double y = -24; y <= 66; y += 18) p.drawEllipse(QPointF(0, y), 2.5, 2.5);
        pointer(p, QStringLiteral("filter paper"), {45, -128}, {130, -128}, inside);
        pointer(p, QStringLiteral("residue (") + (mixture.key == QLatin1String("sand") ? QStringLiteral("sand") : QStringLiteral("solid")) +
                       QStringLiteral(")"),
                {0, -90}, {-130, -100}, inside);
        pointer(p, QStringLiteral("filtrate"), {40, 100}, {130, 100}, inside);
        break;
    }
    case SepMethod::evaporation:
    case SepMethod::crystallisation: {
        const bool copper = mixture.key == QLatin1String("copper");
        p.setPen(strokePaint(kDark, 3));
        p.drawLine(QPointF(-90, 0), QPointF(90, 0));
        p.drawLine(QPointF(-70, 0), QPointF(-90, 90));
        p.drawLine(QPointF(70, 0), QPointF(90, 90));
        QPainterPath dish({-70, -50});
        dish.quadTo({0, 30}, {70, -50});
        dish.closeSubpath();
        p.fillPath(dish, copper ? argb(0xFF93C5FD) : water);
        p.setPen(strokePaint(glass, 2));
        p.drawPath(dish);
        p.setPen(strokePaint(argb(0xFFCBD5E1), 2));
        for (int i = 0; i < 3; ++i) {
            QPainterPath wisp({24.0 * i - 24, -60});
            wisp.quadTo({24.0 * i - 34, -80}, {24.0 * i - 24, -100});
            p.drawPath(wisp);
        }
        burner(p, {0, 40});
        if (*method == SepMethod::crystallisation) {
            p.setPen(strokePaint(glass, 1));
            p.setBrush(copper ? argb(0xFF1D4ED8) : QColor(Qt::white));
            for (const QPointF c : {QPointF(-20, -22), QPointF(6, -16), QPointF(26, -26), QPointF(-6, -30)})
                p.drawPolygon(QPolygonF{{c.x(), c.y() - 7}, {c.x() + 6, c.y()}, {c.x(), c.y() + 7}, {c.x() - 6, c.y()}});
        }
        pointer(p, *method == SepMethod::crystallisation ? QStringLiteral("crystals form as it cools") : QStringLiteral("the solid is left"),
                {0, -24}, {150, -40}, inside);
        pointer(p, QStringLiteral("steam"), {0, -90}, {-150, -100}, inside);
        break;
    }
    case SepMethod::distillation:
    case SepMethod::fractional:
        distillation(p, *method == SepMethod::fractional, inside);
        break;
    case SepMethod::chromatography: {
        beaker(p, QRectF(QPointF(-110, -150), QPointF(110, 150)), argb(0xFFE0F2FE), 0.12);
        p.setPen(strokePaint(argb(0xFFCBD5E1), 1.4));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(QPointF(-80, -170), QPointF(80, 130)));
        p.setPen(strokePaint(kDark, 1));
        p.drawLine(QPointF(-80, 100), QPointF(80, 100));
        p.setPen(strokePaint(falling, 1.5));
        p.drawLine(QPointF(-80, -120), QPointF(80, -120));
        p.setPen(Qt::NoPen);
        for (const auto& [y, c] : {std::pair{-76.0, 0xFFDC2626u}, std::pair{-10.0, 0xFF2563EBu}, std::pair{34.0, 0xFFEAB308u}}) {
            p.setBrush(argb(c));
            p.drawEllipse(QRectF(-9, y - 6, 18, 12));
        }
        pointer(p, QStringLiteral("solvent front"), {80, -120}, {150, -120}, inside);
        pointer(p, QStringLiteral("pencil base line"), {80, 100}, {150, 100}, inside);
        pointer(p, QStringLiteral("the dyes, separated"), {-10, -40}, {-150, -40}, inside);
        pointer(p, QStringLiteral("solvent"), {-100, 130}, {-150, 160}, inside);
        break;
    }
    case SepMethod::decanting: {
        p.save();
        p.translate(-40, -20);
        p.rotate(-0.5 * 180 / M_PI);
        beaker(p, QRectF(QPointF(-50, -60), QPointF(50, 60)), water, 0.55);
        p.fillRect(QRectF(QPointF(-48.8, 44), QPointF(48.8, 58.8)), sand);
        p.restore();
        QPainterPath stream({20, -70});
        stream.quadTo({70, -60}, {80, 30});
        p.setPen(strokePaint(falling, 5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(stream);
        beaker(p, QRectF(QPointF(40, 30), QPointF(140, 130)), water, 0.3);
        pointer(p, QStringLiteral("solid left behind"), {-40, 30}, {-150, 90}, inside);
        pointer(p, QStringLiteral("the liquid poured off"), {90, 100}, {170, 60}, inside);
        break;
    }
    case SepMethod::centrifuge: {
        p.setPen(strokePaint(glass, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), 110, 110);
        p.setPen(Qt::NoPen);
        p.setBrush(kDark);
        p.drawEllipse(QPointF(0, 0), 12, 12);
        for (const double degrees : {45.0, 135.0, 225.0, 315.0}) {
            p.save();
            p.rotate(degrees - 90);
            QPainterPath tube;
            tube.moveTo(-12, 26);
            tube.lineTo(-12, 88);
            tube.arcTo(QRectF(-12, 76, 24, 24), 180, 180);
            tube.lineTo(12, 26);
            tube.closeSubpath();
            p.fillPath(tube, argb(0xFFFDE68A));
            p.save();
            p.setClipPath(tube);
            p.fillRect(QRectF(QPointF(-12, 74), QPointF(12, 100)), argb(0xFFB91C1C));
            p.restore();
            p.setPen(strokePaint(glass, 2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tube);
            p.restore();
        }
        p.setPen(strokePaint(kGrey, 2));
        p.drawArc(QRectF(-130, -130, 260, 260), int(1.2 * 180 / M_PI * 16), int(-0.9 * 180 / M_PI * 16));
        pointer(p, QStringLiteral("dense cells pushed to the bottom"), {62, 62}, {150, 140}, inside);
        pointer(p, QStringLiteral("plasma above"), {-36, -36}, {-150, -130}, inside);
        break;
    }
    case SepMethod::funnel: {
        QPainterPath body({-12, -170});
        body.lineTo(-12, -150);
        body.quadTo({-90, -60}, {-12, 40});
        body.lineTo(-6, 60);
        body.lineTo(-6, 110);
        body.lineTo(6, 110);
        body.lineTo(6, 60);
        body.lineTo(12, 40);
        body.quadTo({90, -60}, {12, -150});
        body.lineTo(12, -170);
        p.save();
        p.setClipPath(body);
        p.fillRect(QRectF(QPointF(-100, -110), QPointF(100, -40)), argb(0xFFFDE68A));
        p.fillRect(QRectF(QPointF(-100, -40), QPointF(100, 40)), water);
        p.restore();
        p.setPen(strokePaint(glass, 2.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(body);
        p.fillRect(QRectF(-5, 61, 10, 30), kDark);
        beaker(p, QRectF(QPointF(-40, 120), QPointF(40, 190)), water, 0.35);
        pointer(p, QStringLiteral("kerosene: less dense, on top"), {30, -80}, {150, -80}, inside);
        pointer(p, QStringLiteral("water: denser, run off first"), {30, 0}, {150, 0}, inside);
        pointer(p, QStringLiteral("tap"), {-15, 76}, {-150, 76}, inside);
        break;
    }
    case SepMethod::sublimation: {
        p.setPen(strokePaint(kDark, 3));
        p.drawLine(QPointF(-90, 0), QPointF(90, 0));
        QPainterPath dish({-70, -30});
        dish.quadTo({0, 30}, {70, -30});
        dish.closeSubpath();
        p.fillPath(dish, argb(0xFFF1F5F9));
        p.setPen(strokePaint(glass, 2));
        p.drawPath(dish);
        p.drawPolyline(QPolygonF{{-64, -34}, {-8, -110}, {-8, -150}});
        p.drawPolyline(QPolygonF{{64, -34}, {8, -110}, {8, -150}});
        p.setPen(strokePaint(glass, 1));
        p.setBrush(Qt::white);
        for (const QPointF c : {QPointF(-40, -48), QPointF(-28, -64), QPointF(30, -52), QPointF(20, -72), QPointF(-14, -86),
                                QPointF(12, -94)})
            p.drawEllipse(c, 4, 4);
        burner(p, {0, 40});
        pointer(p, QStringLiteral("solid forms on the cool funnel"), {30, -60}, {150, -90}, inside);
        pointer(p, QStringLiteral("salt stays in the dish"), {0, -12}, {-150, -10}, inside);
        break;
    }
    case SepMethod::magnet: {
        p.fillRect(QRectF(QPointF(-100, 40), QPointF(100, 80)), argb(0xFFFEF08A));
        SeededRandom rng(3);
        p.setPen(strokePaint(argb(0xFF475569), 1.2));
        for (int i = 0; i < 40; ++i) {
            const QPointF a(-90 + 180 * rng.nextDouble(), 50 + 24 * rng.nextDouble());
            const QPointF b(-90 + 180 * rng.nextDouble(), 50 + 24 * rng.nextDouble());
            p.drawLine(a, b);
        }
        p.fillRect(QRectF(QPointF(-40, -120), QPointF(40, -90)), argb(0xFFDC2626));
        p.fillRect(QRectF(QPointF(-40, -90), QPointF(40, -60)), argb(0xFF2563EB));
        p.setPen(strokePaint(argb(0xFF475569), 1.4));
        for (int i = 0; i < 18; ++i) p.drawLine(QPointF(4 * i - 36, -58), QPointF(4 * i - 34, -46 - 3 * (i % 3)));
        pointer(p, QStringLiteral("iron filings lifted"), {30, -50}, {150, -50}, inside);
        pointer(p, QStringLiteral("sulphur left behind"), {60, 60}, {150, 100}, inside);
        break;
    }
    }
    p.restore();
}

void drawSeparationTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    const double cx = c.cx, h = c.h;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c.ghost);
    p.drawPolygon(QPolygonF{{cx - 62, 18}, {cx + 62, 18}, {cx, 0.52 * h}});
    p.setBrush(c.gold);
    p.drawPolygon(QPolygonF{{cx - 26, 0.38 * h}, {cx + 26, 0.38 * h}, {cx, 0.52 * h}});
    p.setPen(c.line);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{cx - 70, 14}, {cx - 8, 0.55 * h}, {cx - 8, 0.7 * h}});
    p.drawPolyline(QPolygonF{{cx + 8, 0.7 * h}, {cx + 8, 0.55 * h}, {cx + 70, 14}});
    p.setPen(Qt::NoPen);
    p.setBrush(c.solid);
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(cx, 0.76 * h + 9 * i), 3, 3);
    p.setPen(c.goldLine);
    p.drawLine(QPointF(cx - 60, h - 12), QPointF(cx + 60, h - 12));
    p.restore();
}

} // namespace qb::separation
