#include "quillbrook_desktop/screens/tools/rates/rates_paint.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/script_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace qb::rates {

namespace {

// The rate picture's measures for a canvas of W × H.
struct RateFrame {
    double W, H;
    double L, cx, top, bottom, surface;
    double x0, y0, S;
    double axisTop, base;
    double ymax;

    RateFrame(const QSizeF& size, const RateRun& run, const std::vector<RateRun>& kept)
        : W(size.width()), H(size.height()) {
        L = std::min(0.3 * H, 170.0);
        cx = 0.18 * W;
        top = 0.04 * H;
        bottom = top + L;
        surface = top + 0.55 * L;
        y0 = top + 20;
        x0 = cx + 40;
        S = std::min(0.55 * W, 340.0);
        axisTop = bottom + 46;
        base = H - 34;
        ymax = volumeMax(run, kept);
    }
    // The graph needs width and height, the flask height.
    bool roomy() const { return W - 76 > 0 && base - axisTop > 0 && L > 0 && std::isfinite(W) && std::isfinite(H); }
    double x(double t) const { return 56 + t * (W - 76) / 300; }
    double y(double v) const { return base - v * (base - axisTop) / ymax; }
    QPainterPath flask() const {
        QPainterPath path(QPointF(cx - 12, top));
        path.lineTo(cx - 12, top + 0.35 * L);
        path.lineTo(cx - L / 2, bottom);
        path.lineTo(cx + L / 2, bottom);
        path.lineTo(cx + 12, top + 0.35 * L);
        path.lineTo(cx + 12, top);
        path.closeSubpath();
        return path;
    }
    QPainterPath curve(const RateRun& r, double step, double until) const {
        QPainterPath path(QPointF(x(0), y(0)));
        for (double t = step; t <= until + 1e-9; t += step) path.lineTo(x(t), y(r.volume(t)));
        return path;
    }
};

void label(QPainter& p, const QString& text, QRgb colour, double size, int weight, QPointF topLeft) {
    labelPainter(text, rgba(colour), size, weight).paint(p, topLeft);
}

constexpr std::array<QRgb, 3> kKeptColours{0xFF94A3B8, 0xFFA78BFA, 0xFF5EEAD4};

// Everything of the rate picture that stands still while the reaction runs.
void paintRateBackground(QPainter& p, const RateFrame& f, const RateRun& run, const std::vector<RateRun>& kept) {
    p.setRenderHint(QPainter::Antialiasing);
    // The acid, inside the flask.
    p.save();
    p.setClipPath(f.flask());
    p.fillRect(QRectF(QPointF(f.cx - f.L, f.surface), QPointF(f.cx + f.L, f.bottom)), rgba(0xFFDBEAFE));
    p.restore();
    label(p, QStringLiteral("dilute HCl"), colours::muted, 11.5, 600, {f.cx + f.L / 2 + 6, f.bottom - 18});

    // The delivery tube and the syringe's barrel with its scale.
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(rgba(colours::slate), 3));
    p.drawPolyline(QPolygonF{QPointF(f.cx, f.top), QPointF(f.cx, f.y0), QPointF(f.x0, f.y0)});
    p.setPen(strokePaint(rgba(colours::slate), 1.6));
    p.setBrush(rgba(0xFFF8FAFC));
    p.drawRoundedRect(QRectF(f.x0, f.y0 - 14, f.S, 28), 4, 4);
    p.setPen(strokePaint(rgba(colours::slate), 1));
    for (int v = 0; v <= 100; v += 10) {
        const double x = f.x0 + v * f.S / 100;
        p.drawLine(QPointF(x, f.y0 - 14), QPointF(x, f.y0 - 14 + (v % 50 == 0 ? 10 : 6)));
    }
    for (int v = 0; v <= 100; v += 20) {
        const LabelPainter number = labelPainter(QString::number(v), rgba(colours::muted), 10.5, 600);
        number.paint(p, {f.x0 + v * f.S / 100 - number.width() / 2, f.y0 + 16});
    }
    label(p, QStringLiteral("gas syringe, cm³"), colours::muted, 11.5, 600, {f.x0, f.y0 + 32});

    // The axes and their numbers.
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(rgba(colours::muted), 1.5));
    p.drawPolyline(QPolygonF{QPointF(56, f.axisTop), QPointF(56, f.base), QPointF(f.W - 20, f.base)});
    for (int t = 0; t <= 300; t += 60) {
        const LabelPainter number = labelPainter(QString::number(t), rgba(colours::muted), 11, 600);
        number.paint(p, {f.x(t) - number.width() / 2, f.H - 30});
    }
    label(p, QStringLiteral("time / s"), colours::muted, 11.5, 600, {f.W - 70, f.H - 18});
    for (int v = 0; v <= f.ymax + 1e-9; v += 20) {
        const LabelPainter number = labelPainter(QString::number(v), rgba(colours::muted), 11, 600);
        number.paint(p, {56 - 6 - number.width(), f.y(v) - number.height() / 2});
    }
    paintScript(p, QStringLiteral("volume of CO₂ / cm³"), {60, f.axisTop - 12}, rateStyle(colours::muted, 11.5), 1);

    // The kept curves with their labels, and the run's whole curve, faint.
    for (std::size_t j = 0; j < kept.size() && j < kKeptColours.size(); ++j) {
        p.setBrush(Qt::NoBrush);
        p.setPen(strokePaint(rgba(kKeptColours[j]), 2));
        p.drawPath(f.curve(kept[j], 2, 300));
        const LabelPainter name = labelPainter(kept[j].label(), rgba(kKeptColours[j]), 11, 700);
        name.paint(p, {f.W - 20 - name.width(), f.axisTop + 4 + 16 * double(j)});
    }
    QColor faint = rgba(colours::tool);
    faint.setAlphaF(0.25);
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(faint, 2));
    p.drawPath(f.curve(run, 2, 300));
}

} // namespace

TextStyle rateStyle(QRgb colour, double size) {
    TextStyle style;
    style.size = size;
    style.weight = 700;
    style.family = QStringLiteral("Lexend");
    style.color = rgba(colour);
    return style;
}

void paintRates(QPainter& p, const QSizeF& size, const RateRun& run, double time, const std::vector<RateRun>& kept,
                CachedLayer* still) {
    const RateFrame f(size, run, kept);
    if (!f.roomy()) return;
    time = safeClamp(time, 0, 300);
    p.save();
    if (still) {
        // The still parts change with the run and the kept runs only.
        QString key;
        for (const RateRun& r : kept) key += layerKey({r.conc, r.temp, r.mass, double(r.size)}) + u'|';
        key += layerKey({run.conc, run.temp, run.mass, double(run.size)});
        p.save();
        still->paint(p, QRectF(QPointF(), size), key, [&](QPainter& q) { paintRateBackground(q, f, run, kept); });
        p.restore();
    } else {
        paintRateBackground(p, f, run, kept);
    }
    p.setRenderHint(QPainter::Antialiasing);
    const double volume = run.volume(time);

    // Pieces and bubbles, inside the flask; the same places at every painting.
    SeededRandom rng(7);
    const QPainterPath flask = f.flask();
    p.save();
    p.setClipPath(flask);
    const ChipLook& look = chipLook(run.size);
    const double radius = pieceRadius(run, time);
    p.setPen(strokePaint(rgba(0xFFA8A29E), 1));
    p.setBrush(rgba(0xFFE7E5E4));
    for (int i = 0; i < look.pieces; ++i) {
        const double u1 = rng.nextDouble(), u2 = rng.nextDouble();
        if (radius > 0.6) p.drawEllipse(QPointF(f.cx + (u1 - 0.5) * 0.7 * f.L, f.bottom - 6 - u2 * 8), radius, radius);
    }
    p.setPen(strokePaint(rgba(0xFF1D4ED8), 1.2));
    p.setBrush(Qt::NoBrush);
    const int bubbles = bubbleCount(run, time);
    for (int i = 0; i < bubbles; ++i) {
        const double u1 = rng.nextDouble(), u2 = rng.nextDouble();
        p.drawEllipse(QPointF(f.cx + (u1 - 0.5) * 0.6 * f.L, f.surface + 4 + u2 * (f.bottom - f.surface - 14)), 2.4, 2.4);
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(rgba(colours::slate), 2));
    p.drawPath(flask);

    // The gas in the syringe and the plunger pushed out by it.
    const double plunger = f.x0 + std::min(volume, 100.0) * f.S / 100;
    p.fillRect(QRectF(QPointF(f.x0 + 1, f.y0 - 13), QPointF(plunger, f.y0 + 13)), rgba(0x332563EB));
    p.fillRect(QRectF(plunger, f.y0 - 13, 6, 26), rgba(0xFF1B1F3B));
    p.setPen(strokePaint(rgba(0xFF1B1F3B), 3));
    p.drawLine(QPointF(plunger + 6, f.y0), QPointF(plunger + 46, f.y0));

    // The part already run, to the last whole second, and the dot at the time.
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(rgba(colours::tool), 3));
    const double whole = std::floor(time);
    if (whole >= 1) p.drawPath(f.curve(run, 1, whole));
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(colours::tool));
    p.drawEllipse(QPointF(f.x(time), f.y(volume)), 5.5, 5.5);
    p.restore();
}

double EnergyLayout::y(double energy) const { return bottom - (bottom - 40) * (energy - lo) / (hi - lo); }

EnergyLayout energyLayout(const QSizeF& size, const EnergyProfile& e) {
    EnergyLayout l;
    const double W = size.width(), H = size.height();
    l.bottom = H - 50;
    const double p = W - 110;
    l.lo = e.lo();
    l.hi = e.hi();
    l.drawn = p > 0 && l.bottom - 40 > 0 && l.hi > l.lo && std::isfinite(W) && std::isfinite(H);
    if (!l.drawn) return l;
    l.x1 = 70 + 0.08 * p;
    l.x2 = 70 + 0.3 * p;
    l.x3 = 70 + 0.5 * p;
    l.x4 = 70 + 0.7 * p;
    l.x5 = 70 + 0.92 * p;
    l.ea = {{l.x2 - 4, l.y(0)}, {l.x2 - 4, l.y(e.ea)}};
    if (e.dh != 0) l.dh = EnergyLayout::Arrow{{l.x4 + 30, l.y(0)}, {l.x4 + 30, l.y(e.dh)}};
    if (e.catalyst) l.catalysedPeak = e.catalysedPeak();
    return l;
}

namespace {

QPainterPath hump(const EnergyLayout& l, double peak, double dh) {
    const double y0 = l.y(0), yp = l.y(peak), yh = l.y(dh);
    QPainterPath path(QPointF(l.x1, y0));
    path.lineTo(l.x2, y0);
    path.cubicTo(QPointF(l.x2 + 0.5 * (l.x3 - l.x2), y0), QPointF(l.x3 - 0.45 * (l.x3 - l.x2), yp), QPointF(l.x3, yp));
    path.cubicTo(QPointF(l.x3 + 0.45 * (l.x4 - l.x3), yp), QPointF(l.x4 - 0.5 * (l.x4 - l.x3), yh), QPointF(l.x4, yh));
    path.lineTo(l.x5, yh);
    return path;
}

// Pieces of `on` px every `period` px along each contour of the path.
void strokeDashed(QPainter& p, const QPainterPath& path, double on, double period) {
    for (const QPolygonF& contour : path.toSubpathPolygons()) {
        if (contour.size() < 2) continue;
        std::vector<double> at{0};
        for (qsizetype i = 1; i < contour.size(); ++i) at.push_back(at.back() + QLineF(contour[i - 1], contour[i]).length());
        const double length = at.back();
        // The segment holding distance s, and the point there.
        const auto locate = [&](double s) {
            const auto above = std::upper_bound(at.begin(), at.end(), s);
            const qsizetype i = std::clamp<qsizetype>(qsizetype(above - at.begin()) - 1, 0, contour.size() - 2);
            const double span = at[std::size_t(i + 1)] - at[std::size_t(i)];
            const double f = span > 0 ? safeClamp((s - at[std::size_t(i)]) / span, 0, 1) : 0;
            return std::pair{i, contour[i] + (contour[i + 1] - contour[i]) * f};
        };
        for (double s = 0; s < length; s += period) {
            const auto [i, a] = locate(s);
            const auto [j, b] = locate(std::min(s + on, length));
            QPolygonF piece{a};
            for (qsizetype k = i + 1; k <= j; ++k) piece << contour[k];
            piece << b;
            p.drawPolyline(piece);
        }
    }
}

void arrow(QPainter& p, QPointF from, QPointF to, QRgb colour) {
    p.setPen(strokePaint(rgba(colour), 2));
    p.drawLine(from, to);
    const double s = to.y() >= from.y() ? 1 : -1;
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(colour));
    p.drawPolygon(QPolygonF{to, to + QPointF(-5, -8 * s), to + QPointF(5, -8 * s)});
    p.setBrush(Qt::NoBrush);
}

} // namespace

void paintEnergy(QPainter& p, const QSizeF& size, const EnergyProfile& e) {
    const EnergyLayout l = energyLayout(size, e);
    if (!l.drawn) return;
    const double W = size.width();
    const double B = l.bottom;
    const double centre = (70 + W - 40) / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(rgba(colours::muted), 1.5));
    p.drawLine(QPointF(70, B), QPointF(W - 40, B));
    p.drawLine(QPointF(70, B), QPointF(70, 40));
    label(p, QStringLiteral("energy"), colours::muted, 12, 600, {14, 36});
    label(p, QStringLiteral("progress of the reaction"), colours::muted, 12, 600, {centre - 70, B + 8});

    p.setPen(strokePaint(rgba(colours::ink), 3));
    p.drawPath(hump(l, e.ea, e.dh));
    if (l.catalysedPeak) {
        QPen dash = strokePaint(rgba(colours::green), 3);
        dash.setCapStyle(Qt::RoundCap);
        p.setPen(dash);
        strokeDashed(p, hump(l, *l.catalysedPeak, e.dh), 7, 12);
        const LabelPainter with = labelPainter(QStringLiteral("with a catalyst"), rgba(colours::green), 12.5, 400);
        with.paint(p, {l.x3 - with.width() / 2, l.y(*l.catalysedPeak) + 6});
    }

    const LabelPainter reactants = labelPainter(QStringLiteral("reactants"), rgba(colours::ink), 13, 400);
    reactants.paint(p, {l.x1, l.y(0) - reactants.height() - 4});
    const LabelPainter products = labelPainter(QStringLiteral("products"), rgba(colours::ink), 13, 400);
    products.paint(p, {l.x5 - products.width(), l.y(e.dh) - products.height() - 4});

    arrow(p, l.ea.from, l.ea.to, colours::tool);
    label(p, QStringLiteral("Ea = ") + fixedText(e.ea, 0), colours::tool, 13, 400,
          {l.x2 - 4 - 92, (l.y(0) + l.y(e.ea)) / 2 - 8});
    p.setPen(strokePaint(rgba(0xFFE3E7F7), 1.2));
    p.drawLine(QPointF(l.x2, l.y(0)), QPointF(l.x4 + 40, l.y(0)));
    if (l.dh) {
        arrow(p, l.dh->from, l.dh->to, colours::blue);
        paintScript(p, QStringLiteral("ΔH = ") + fixedText(e.dh, 0) + QStringLiteral(" kJ/mol"),
                    {l.x4 + 40, (l.y(0) + l.y(e.dh)) / 2}, rateStyle(colours::blue, 13), 1);
    }
    const LabelPainter heading = labelPainter(e.heading(), rgba(colours::ink), 14, 400);
    heading.paint(p, {centre - heading.width() / 2, 8});
    p.restore();
}

QColor boxFill(const Equilibrium& e, const std::vector<int>& counts) {
    const auto between = [](QRgb a, QRgb b, double t) {
        t = safeClamp(t, 0, 1);
        const auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
        return QColor(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)), mix(qAlpha(a), qAlpha(b)));
    };
    if (e.name == QStringLiteral("Nitrogen dioxide") && counts.size() > 1) return between(0xFFFFFBEB, 0xFFD97706, counts[1] / 24.0);
    if (e.name == QStringLiteral("Hydrogen iodide") && counts.size() > 1) return between(0xFFF8FAFC, 0xFFC4B5FD, counts[1] / 10.0);
    return rgba(0xFFF8FAFC);
}

void paintEquilibrium(QPainter& p, const QSizeF& size, const Equilibrium& e, double position) {
    const double W = size.width(), H = size.height();
    const double B = 0.6 * H + 50;
    // The box needs width for its particles and must fit the canvas.
    if (!(W - 100 > 0 && H >= B) || e.species.empty()) return;
    position = safeClamp(position, 0, 1);
    const std::vector<int> counts = particleCounts(e, position);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(strokePaint(rgba(colours::slate), 2));
    p.setBrush(boxFill(e, counts));
    p.drawRoundedRect(QRectF(QPointF(30, 50), QPointF(W - 30, B)), 14, 14);

    SeededRandom rng(std::uint64_t(97 * e.name.size()));
    QColor rim = rgba(colours::ink);
    rim.setAlphaF(0.35);
    p.setPen(strokePaint(rim, 1));
    for (std::size_t i = 0; i < e.species.size(); ++i) {
        p.setBrush(rgba(e.species[i].colour));
        for (int k = 0; k < counts[i]; ++k) {
            const double u1 = rng.nextDouble(), u2 = rng.nextDouble();
            p.drawEllipse(QPointF(50 + u1 * (W - 100), 70 + u2 * (B - 90)), 7, 7);
        }
    }

    // The legend: each entry spaced by its text's width with subscripts as "0".
    double x = 30;
    for (std::size_t i = 0; i < e.species.size(); ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(e.species[i].colour));
        p.drawEllipse(QPointF(x + 8, B + 28), 7, 7);
        const QString text = e.species[i].formula + QStringLiteral(": ") + QString::number(counts[i]);
        paintScript(p, text, {x + 20, B + 28}, rateStyle(colours::ink, 13.5), 1);
        QString measured = text;
        for (QChar& c : measured)
            if (c.unicode() >= 0x2080 && c.unicode() <= 0x2089) c = u'0';
        x += labelPainter(measured, rgba(colours::ink), 13.5, 700).width() + 46;
    }

    // Where the equilibrium lies.
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(0xFFE2E8F0));
    p.drawRoundedRect(QRectF(QPointF(30, B + 56), QPointF(W - 30, B + 70)), 7, 7);
    p.setBrush(rgba(e.species.back().colour));
    p.drawRoundedRect(QRectF(QPointF(30, B + 56), QPointF(30 + (W - 60) * position, B + 70)), 7, 7);
    label(p, QStringLiteral("more reactants"), colours::muted, 12, 600, {30, B + 74});
    const LabelPainter more = labelPainter(QStringLiteral("more products"), rgba(colours::muted), 12, 600);
    more.paint(p, {W - 30 - more.width(), B + 74});

    paintScript(p, e.equation, {W / 2, 22}, rateStyle(colours::ink, 17), 0);
    p.restore();
}

void drawRatesTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF corner(c.cx - 100, c.h - 20);
    p.setBrush(Qt::NoBrush);
    p.setPen(c.faint);
    p.drawPolyline(QPolygonF{QPointF(c.cx + 100, c.h - 20), corner, QPointF(c.cx - 100, 18)});
    const auto curve = [&](double k) {
        QPainterPath path(corner);
        for (int i = 1; i <= 50; ++i) path.lineTo(c.cx - 100 + 4 * i, (c.h - 20) - 80 * (1 - std::exp(-k * 4 * i / 3)));
        return path;
    };
    p.setPen(c.line);
    p.drawPath(curve(0.09));
    p.setPen(c.goldLine);
    p.drawPath(curve(0.03));
    p.restore();
}

} // namespace qb::rates
